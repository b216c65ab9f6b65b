// The ferry, events and feedback managers' automatic-test drivers: their
// exact "autotest: FAILED ..." lines when what they need is missing, and long
// clean runs on the small test world (the sanitizer build runs them too).
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/scenario/MapDocuments.h"
#include "content/tuning/FeedbackVocabulary.h"
#include "foundation/Counter.h"
#include "foundation/FileRead.h"
#include "foundation/GameRandom.h"
#include "support/TestSupport.h"
#include "world/managers/EventManager.h"
#include "world/managers/FeedbackManager.h"
#include "world/managers/FerryManager.h"
#include "world/managers/ManagerCounters.h"
#include "world/support/EventTestWorld.h"
#include "world/support/LogLines.h"

namespace tdm::world {
namespace {

namespace fs = std::filesystem;

// Must return void, because the fatal ASSERT macros leave through a plain return. A failed assert
// therefore ends this helper alone; the calling test carries on, with the failure recorded under
// the label. The driver pointer has to be filled in by an InstallTestDrivers call before a label
// can be driven.
void Drive(const char* label, std::int32_t count) {
    foundation::Counter* counter = foundation::FindCounter(label);
    ASSERT_NE(counter, nullptr) << label;
    ASSERT_NE(counter->driver, nullptr) << label;
    counter->driver(count);
}

// Cuts each matching line from the marker to just before its last character, which drops whatever
// prefix the log puts in front and the newline at the end. Lines without the marker are ignored,
// so an empty result means no driver reported a failure.
std::vector<std::string> Failures(const testing::LogLines& log) {
    std::vector<std::string> failures;
    for (const std::string& line : log.lines) {
        const std::size_t at = line.find("autotest: FAILED");
        if (at != std::string::npos) failures.push_back(line.substr(at, line.size() - at - 1));
    }
    return failures;
}

class ManagerDriversTest : public ::testing::Test {
protected:
    // GoogleTest runs this once per suite, and the derived fixture below inherits it. When both
    // suites run in one process the drivers are installed twice, so a repeated install has to
    // return true as well.
    static void SetUpTestSuite() {
        ASSERT_TRUE(FerryManager::InstallTestDrivers());
        ASSERT_TRUE(EventManager::InstallTestDrivers());
        ASSERT_TRUE(FeedbackManager::InstallTestDrivers());
    }
};

TEST_F(ManagerDriversTest, WithoutAWorldEachDriverSaysWhatItNeeds) {
    struct Case {
        const char* label;
        const char* line;
    };
    const Case cases[] = {
        {counters::kFerryPopDueBoat, "autotest: FAILED ferry driver needs gameplay"},
        {counters::kEventsUpdate, "autotest: FAILED event driver needs gameplay"},
        {counters::kEventsLifecycleFixture, "autotest: FAILED event lifecycle driver needs scripted events"},
        {counters::kFeedbackAddKey, "autotest: FAILED call-drive feedback.manager-add-key: no world"},
    };
    for (const Case& test : cases) {
        // A fresh log for each case keeps an earlier driver's line out of the next comparison.
        testing::LogLines log;
        Drive(test.label, 3);
        // Comparing the whole vector demands exactly one failure line, although three steps were
        // asked for: a driver that complained once per step would fail here.
        EXPECT_EQ(Failures(log), std::vector<std::string>{test.line}) << test.label;
    }
}

class DriversInAWorldTest : public ManagerDriversTest {
protected:
    void SetUp() override {
        previous_dir_ = fs::current_path();
        fs::create_directories(game_.path() / "packs" / "base" / "maps" / "test");
        // The map has to be on disk under packs/base/maps/test before the pack root is pointed at
        // the scratch directory.
        test::WriteFileBytes(game_.path() / "packs" / "base" / "maps" / "test" / "map.json",
                             R"({"event_area": [640, 320, 2560, 1920]})");
        content::SetPackRootDirectory(game_.path());
        // The vocabulary is process-wide, so the one in force is copied before the golden one
        // replaces it, and TearDown installs the copy again.
        saved_vocabulary_ = content::FeedbackVocabulary::Get();
        const std::optional<std::string> vocabulary =
            foundation::ReadTextFile(fs::path(TDM_GOLDEN_DIR) / "feedback_vocabulary.json");
        ASSERT_TRUE(vocabulary.has_value());
        content::FeedbackVocabulary read;
        std::string error;
        ASSERT_TRUE(content::ReadFeedbackVocabulary(*vocabulary, read, error)) << error;
        content::FeedbackVocabulary::Install(std::move(read));
        feedback_ = FeedbackManager::Construct();
        // The fixture keeps ownership through feedback_; the global gets a plain pointer and hands
        // back the one it held, for TearDown to restore.
        previous_feedback_ = SetFeedbackManager(feedback_.get());
        events.world.Populate();
        events.AddBar(1, 900.0f, 900.0f, "POWERGEN");
        // Seeding comes last, so random numbers drawn while the world is built do not shift the
        // sequence a test sees.
        foundation::GameSrand(1);
    }
    // The global pointer is switched back before the manager is destroyed, so it never refers to a
    // dead object. The pack root goes to the working directory noted in SetUp.
    void TearDown() override {
        SetFeedbackManager(previous_feedback_);
        FeedbackManager::Destruct(std::move(feedback_));
        content::FeedbackVocabulary::Install(std::move(saved_vocabulary_));
        content::SetPackRootDirectory(previous_dir_);
    }

    test::ScratchDirectory game_{"manager-drivers"};
    fs::path previous_dir_;
    content::FeedbackVocabulary saved_vocabulary_;
    testing::EventTestWorld events;
    std::unique_ptr<FeedbackManager> feedback_;
    FeedbackManager* previous_feedback_ = nullptr;
};

TEST_F(DriversInAWorldTest, EachDriverNamesTheGameplayPieceItLacks) {
    {
        // No bar: no building serves a beer.
        events.world.fakes.buildings.records.clear();
        testing::LogLines log;
        Drive(counters::kEventsUpdate, 1);
        EXPECT_EQ(Failures(log), std::vector<std::string>{"autotest: FAILED event driver needs a bar"});
    }
    {
        // The world and the feedback manager are still in place here, so the vocabulary is the one
        // piece taken away. TearDown replaces the empty one.
        content::FeedbackVocabulary empty;
        content::FeedbackVocabulary::Install(std::move(empty));
        testing::LogLines log;
        Drive(counters::kFeedbackAddKey, 5);
        EXPECT_EQ(Failures(log),
                  std::vector<std::string>{"autotest: FAILED call-drive feedback.manager-add-key: no feedback vocabulary"});
    }
}

TEST_F(DriversInAWorldTest, TheBurstDriverRestoresItsManagerAndStartsAfterTheLastEvent) {
    struct Case {
        std::vector<std::uint32_t> schedule_days;  // of the scripted events already held
        std::uint32_t today;
        std::uint32_t burst_day;                   // the day its sharks are asked for
    };
    // The first burst falls on the later of today and the day after the last scheduled event. With
    // events on days 2 and 9 and today 5 that is 9 + 1 = 10; with days 1 and 3 and today 7, day 4
    // has already passed, so it is 7.
    const Case cases[] = {{{}, 5, 5}, {{2, 9}, 5, 10}, {{1, 3}, 7, 7}};
    // Driving zero bursts first makes sure the counter exists before the lookup is dereferenced.
    // The reference then serves all the cases.
    foundation::Counter& restored = [] () -> foundation::Counter& {
        Drive(counters::kEventsUpdate, 0);  // registers the restore counter
        return *foundation::FindCounter(counters::kEventsBurstRestored);
    }();
    for (const Case& test : cases) {
        EventManager::Destruct(std::move(events.events));
        events.events = EventManager::Construct();
        for (const std::uint32_t day : test.schedule_days) {
            DisasterEvent event;
            event.kind = kDisasterWaterContamination;
            event.day = day;
            event.hour = 8.0f;
            event.duration = 1.0f;
            events.events->AddEvent(event);
        }
        // A full copy taken before the drive, against which the event list and cursor are compared
        // afterwards.
        const EventManager before = *events.events;
        events.world.fakes.world.game_day = test.today;
        events.world.fakes.world.day_time = 17.25f;
        std::vector<std::uint32_t> shark_days;
        // Notes the clock's day at the moment each shark is placed. The driver moves game_day
        // while it runs, which is why the day and hour are checked again at the end.
        events.world.fakes.world.on_place = [&](const object::Message&, const void*) {
            shark_days.push_back(events.world.fakes.world.game_day);
        };
        // The failure count accumulates over the process, so the test compares it with its value
        // before the drive and not with zero.
        const std::uint64_t failures = restored.failures.load();
        testing::LogLines log;
        Drive(counters::kEventsUpdate, 2);
        EXPECT_TRUE(Failures(log).empty());
        EXPECT_EQ(restored.failures.load(), failures);
        // Two bursts of three sharks give six entries. This is fatal because indexes 0 and 3, the
        // first shark of each burst, are read next.
        ASSERT_EQ(shark_days.size(), 6u) << "three sharks a burst";
        EXPECT_EQ(shark_days[0], test.burst_day);
        EXPECT_EQ(shark_days[3], test.burst_day + 1) << "the second burst starts the day after the first";
        EXPECT_EQ(events.events->events, before.events);
        EXPECT_EQ(events.events->next_event, before.next_event);
        EXPECT_EQ(events.world.fakes.world.game_day, test.today);
        EXPECT_EQ(events.world.fakes.world.day_time, 17.25f);
        EXPECT_EQ(events.world.fakes.world.water_contamination, 0.0f);
    }
}

TEST_F(DriversInAWorldTest, TheLifecycleFixtureFillsFortyRunningSlots) {
    DisasterEvent shortage;
    shortage.kind = kDisasterBeerShortage;
    shortage.beer_type = 2;
    shortage.day = 1;
    events.events->AddEvent(shortage);
    DisasterEvent contamination;
    contamination.kind = kDisasterWaterContamination;
    contamination.day = 4;
    events.events->AddEvent(contamination);
    testing::LogLines log;
    Drive(counters::kEventsLifecycleFixture, 1);
    ASSERT_EQ(log.lines.size(), 1u);
    // The closing bracket of the log prefix and the newline pin both ends of the message, so extra
    // text on either side would fail.
    EXPECT_NE(log.lines[0].find("] autotest: event lifecycle fixture active=40 events=2 offset=3\n"), std::string::npos)
        << log.lines[0];
    const EventManager& manager = *events.events;
    ASSERT_EQ(manager.current_events.size(), 40u);
    // Slots hold indexes into the event list, so forty slots over two events must repeat them; the
    // last one refers to the contamination.
    EXPECT_EQ(manager.current_events[39], 1u);
    EXPECT_EQ(manager.current_event_count, 40u);
    EXPECT_EQ(manager.next_event, 2u);
    EXPECT_EQ(manager.day_offset, 2);
    EXPECT_EQ(manager.current_day_offset, 3);
    // Both days have moved by the offset of 3: the shortage from 1 to 4, the contamination from 4
    // to 7.
    EXPECT_EQ(manager.events[0].day, 4u);
    EXPECT_EQ(manager.events[1].day, 7u);
    // The running shortage names beer 2, so that beer must no longer be on offer.
    EXPECT_EQ(events.tables.params.beers[2].offered, 0);
}

// 20,000 steps of each driver: the feedback driver's random steps, the
// ferry driver's hourly steps (144 a pass) and the burst driver's ticks
// (8 a burst), all without a failure line (and, in the sanitizer build,
// without a sanitizer report).
TEST_F(DriversInAWorldTest, EachDriverRunsTwentyThousandStepsCleanly) {
    testing::LogLines log;
    Drive(counters::kFeedbackAddKey, 20000);
    // The division rounds down to 138 passes, or 19,872 steps, so one more is added to get past
    // 20,000: 139 passes make 20,016.
    Drive(counters::kFerryPopDueBoat, 20000 / 144 + 1);
    Drive(counters::kEventsUpdate, 20000 / 8);
    EXPECT_TRUE(Failures(log).empty());
    EXPECT_LE(feedback_->pending.size(), kFeedbackPendingLimit);
    EXPECT_LE(feedback_->history.size(), kFeedbackHistoryLimit);
    EXPECT_LE(feedback_->suppressed_count, kFeedbackSuppressedLimit);
    // Without a nonzero count the upper bounds above could hold simply because the run never
    // suppressed anything.
    EXPECT_GT(feedback_->suppressed_count, 0u);
    EXPECT_TRUE(events.events->events.empty()) << "the burst driver restored the manager";
}

}  // namespace
}  // namespace tdm::world
