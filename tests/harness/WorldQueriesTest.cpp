// The gameplay queries and the manager fixtures: the lenient number readers
// they share, the shedding rule's edge cases, and the commands on the
// headless fixture world (recording objects), where the fixtures' requests
// land in the world's own managers.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "harness/HarnessLog.h"
#include "harness/world/ArgumentReaders.h"
#include "harness/world/CreationChecks.h"
#include "harness/world/GameplayQueries.h"
#include "harness/world/ManagerReports.h"
#include "harness/world/WorldCommand.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "world/World.h"
#include "world/WorldCreation.h"
#include "world/managers/CleaningManager.h"
#include "world/managers/FeedbackManager.h"
#include "world/managers/RepairManager.h"
#include "world/support/HeadlessWorld.h"

namespace tdm::test {
namespace {

using Args = std::vector<std::string>;

// One table drives both integer readers, so each row shows where they part: text with no leading
// number gives 0 from ReadUnsigned32 but nothing from ReadLenientInt, and 2147483648 fits the
// first and not the second.
TEST(LenientReaders, ReadLikeTheCLibraryAndStopAtTheFirstOtherByte) {
    // Expected for two unlike texts. -1 is negated modulo 2^64 and the overlong number saturates
    // at the largest 64-bit value; both have their low 32 bits all set.
    constexpr std::uint32_t kMost = std::numeric_limits<std::uint32_t>::max();
    struct Case {
        const char* text;
        std::uint32_t unsigned_value;         // the C unsigned conversion taken as 32 bits
        std::optional<std::int32_t> integer;  // nothing: no leading number or out of range
    };
    // The signed limits are tested on both sides. -2147483648 is still in range, and its unsigned
    // reading is 2^64 - 2^31, whose low 32 bits are 2147483648.
    const Case cases[] = {
        {"12", 12, 12},
        {"  7x", 7, 7},
        {"+5", 5, 5},
        {"-1", kMost, -1},
        {"x", 0, std::nullopt},
        {"", 0, std::nullopt},
        {"-", 0, std::nullopt},
        {"4294967296", 0, std::nullopt},  // the low 32 bits of the C library's value
        {"2147483647", 2147483647u, 2147483647},
        {"2147483648", 2147483648u, std::nullopt},
        {"-2147483648", 2147483648u, std::numeric_limits<std::int32_t>::min()},
        {"99999999999999999999999", kMost, std::nullopt},  // past 64 bits
    };
    // The text is quoted in the failure message so that the empty case and leading blanks stay
    // visible.
    for (const Case& c : cases) {
        EXPECT_EQ(ReadUnsigned32(c.text), c.unsigned_value) << "'" << c.text << "'";
        EXPECT_EQ(ReadLenientInt(c.text), c.integer) << "'" << c.text << "'";
    }
    // 1.5 and -40 have exact float representations, so plain equality is enough here.
    EXPECT_EQ(ReadLenientFloat("1.5x"), 1.5f);
    EXPECT_EQ(ReadLenientFloat(" -40"), -40.0f);
    EXPECT_EQ(ReadLenientFloat("x1"), std::nullopt);
    // 1e99 is a well-formed number but lies past the largest float, about 3.4e38; the reader must
    // give nothing, not infinity.
    EXPECT_EQ(ReadLenientFloat("1e99"), std::nullopt);
}

// The arguments after the name are power, use, maximum and output. Most rows keep use 50 above
// output 40, the shortage that makes shedding possible, and change one thing at a time.
TEST(StartupShed, OnlyPoweredBuildingsShedAndTheHandymanWhileTheMaximumCovers) {
    EXPECT_FALSE(ExpectStartupShed("POWERGEN", -100, 50.0f, 100.0f, 40.0f)) << "a generator never sheds";
    // The handyman is spared because the maximum of 100 exceeds the output of 40. BAR2 below sheds
    // on the same numbers.
    EXPECT_FALSE(ExpectStartupShed("HANDYMAN", 10, 50.0f, 100.0f, 40.0f));
    EXPECT_TRUE(ExpectStartupShed("handyman", 10, 50.0f, 100.0f, 40.0f)) << "the name is compared exactly";
    EXPECT_TRUE(ExpectStartupShed("BAR2", 10, 50.0f, 100.0f, 40.0f));
    EXPECT_TRUE(ExpectStartupShed("HANDYMAN", 10, 50.0f, 40.0f, 40.0f))
        << "the maximum must exceed the output";
    EXPECT_FALSE(ExpectStartupShed("BAR2", 10, 40.0f, 100.0f, 40.0f)) << "use equal to the output";
    EXPECT_FALSE(ExpectStartupShed("BAR2", 0, 50.0f, 100.0f, 40.0f)) << "power below 1";
}

// GoogleTest makes a new fixture object for each test, so jobs and scenery added by one test do
// not reach the next. The command handlers are passed no world; the tests show that they act on
// this one by reading its managers and objects afterwards.
class HeadlessQueries : public ::testing::Test {
protected:
    void SetUp() override { world_ = &headless_.Build("sandbox1"); }

    // Scenery of the world's first scenery kind bearing `name`.
    object::Base* Scenery(const char* name, std::int32_t column) {
        world::SceneryCreation payload;
        world::CopyCreationText(payload.type_key, sizeof payload.type_key,
                                world_->params()->scenery.front().key);
        world::CopyCreationText(payload.name, sizeof payload.name, name);
        // Callers pass a different column for each object within a test, since the row is fixed.
        payload.column = column;
        payload.row = 5;
        // Type 1 goes with SceneryCreation, as type 2 goes with BuildingCreation in the repair
        // test; number and payload must change together. Callers check the result for null.
        return world_->CreateObjectOfType(1, &payload);
    }

    // Returns just the lines that one command logged. A true result from the handler means that it
    // took the command, not that it succeeded: refusals logged as FAILED also return true.
    std::vector<std::string> Run(bool (*handler)(std::string_view, const Args&), const char* name,
                                 const Args& args) {
        // Drops what was logged earlier, for instance while objects were created, so that whole
        // vectors can be compared.
        log_.Take();
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns one.
        EXPECT_TRUE(handler(name, args)) << name;
        return log_.Take();
    }

    world::testing::HeadlessWorld headless_;
    // Not owned: it is the address of the reference Build returns, and is set before each test
    // body runs.
    world::World* world_ = nullptr;
    CapturedLog log_;
};

TEST_F(HeadlessQueries, CleaningFixtureQueuesEachObjectOnceWhateverItsRepeats) {
    // The world may hold bins of its own, so the test counts the increase and not the total.
    const std::size_t bins_before = ObjectsOfCleaningKind(world::cleaning_kind::kBin).size();
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(Scenery("Bin", 10 + i), nullptr);
    }
    ASSERT_NE(Scenery("bIN", 20), nullptr) << "names are compared without case";
    ASSERT_NE(Scenery("Bin2", 21), nullptr) << "a longer name is no bin";
    const std::size_t bins = ObjectsOfCleaningKind(world::cleaning_kind::kBin).size();
    // Four "Bin" and one "bIN" make five; "Bin2" was created too but must not count.
    ASSERT_EQ(bins, bins_before + 5);
    const std::size_t litter = ObjectsOfCleaningKind(world::cleaning_kind::kLitter).size();
    const std::size_t toilets = ObjectsOfCleaningKind(world::cleaning_kind::kToilet).size();
    world::CleaningManager& cleaning = *world_->cleaning();
    const std::size_t waiting = cleaning.jobs.size();
    ASSERT_EQ(waiting, 0u) << "the fixture world starts with no cleaning job";

    EXPECT_EQ(Run(&CleaningReportCommand, "cleaning-fixture", {"0"}),
              std::vector<std::string>{"autotest: cleaning-fixture queued=0 pending=0"});
    // Two calls of three: the second repeats the first three of each kind.
    const auto first = [&](std::size_t n, std::size_t size) { return std::min(n, size); };
    // A kind with fewer objects than asked for gives all it has. With 5 bins and no litter or
    // toilets, three is 3 and six is 5.
    const std::size_t three = first(3, bins) + first(3, litter) + first(3, toilets);
    const std::size_t six = first(6, bins) + first(6, litter) + first(6, toilets);
    EXPECT_EQ(Run(&CleaningReportCommand, "cleaning-fixture", {"3"}),
              std::vector<std::string>{"autotest: cleaning-fixture queued=" + std::to_string(three) +
                                       " pending=" + std::to_string(three)});
    // Up to three of each kind are already waiting from the call before, yet queued is expected to
    // equal pending: neither counts an object twice.
    EXPECT_EQ(Run(&CleaningReportCommand, "cleaning-fixture", {}),
              std::vector<std::string>{"autotest: cleaning-fixture queued=" + std::to_string(six) +
                                       " pending=" + std::to_string(six)});
    EXPECT_EQ(Run(&CleaningReportCommand, "cleaning-fixture", {"x"}),
              std::vector<std::string>{"autotest: FAILED cleaning-fixture invalid arguments"});
    EXPECT_EQ(cleaning.jobs.size(), six) << "an unreadable count changes nothing";
}

TEST_F(HeadlessQueries, FeedbackFixtureOfOneAddsTheNoCleanersKeyAboutTheWorld) {
    world::FeedbackManager& feedback = *world_->feedback();
    // Both lists are emptied first so that the sizes checked below come from this one command.
    feedback.pending.clear();
    feedback.history.clear();
    const std::vector<std::string> lines = Run(&FeedbackReportCommand, "feedback-fixture", {"1"});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              "autotest: feedback-fixture added=1 pending=" + std::to_string(feedback.pending.size()) +
                  " history=" + std::to_string(feedback.history.size()));
    // Headless there is no notice to show it in, so it waits.
    ASSERT_EQ(feedback.pending.size(), 1u);
    EXPECT_EQ(feedback.pending.front().object, -2);
    EXPECT_EQ(feedback.pending.front().message.key, "FEEDBACK_NO_CLEANERS");
    EXPECT_FALSE(feedback.pending.front().message.wide);
}

TEST_F(HeadlessQueries, RepairFixtureSplitsBuildingAndSceneryJobs) {
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(Scenery("Plant", 30 + i), nullptr);
    }
    for (int i = 0; i < 2; ++i) {
        world::BuildingCreation payload;
        world::CopyCreationText(payload.key, sizeof payload.key, world_->params()->buildings.front().key);
        payload.column = 50 + 4 * i;
        payload.row = 50;
        ASSERT_NE(world_->CreateObjectOfType(2, &payload), nullptr);
    }
    world::RepairManager& repair = *world_->repair();
    // The report gives the size of each whole queue, so both must start empty for the exact counts
    // below.
    repair.building_jobs.clear();
    repair.scenery_jobs.clear();
    EXPECT_EQ(
        Run(&RepairReportCommand, "repair-fixture", {"0", "0"}),
        std::vector<std::string>{"autotest: repair-fixture queued=0 pending_building=0 pending_scenery=0"});
    const std::size_t buildings = 2;
    const std::size_t scenery = 3;
    // The building count comes first, then scenery. Queued is 5 although building 1 is asked for
    // twice, because a repeat adds no job.
    const std::vector<std::string> lines = Run(&RepairReportCommand, "repair-fixture", {"2", "3"});
    EXPECT_EQ(lines, std::vector<std::string>{
                         "autotest: repair-fixture queued=" + std::to_string(buildings + scenery) +
                         " pending_building=" + std::to_string(buildings) +
                         " pending_scenery=" + std::to_string(scenery)});
    // Building 0 gets an inspection; building 1 asked for a breakdown
    // twice: one waiting job, called again.
    ASSERT_EQ(repair.building_jobs.size(), 2u);
    EXPECT_EQ(repair.building_jobs.front().type, 0);
    // Calls counts the repeats after the first request: 0 for a job asked for once, 1 for one
    // asked for twice.
    EXPECT_EQ(repair.building_jobs.front().calls, 0u);
    EXPECT_EQ(repair.building_jobs.back().type, 2);
    EXPECT_EQ(repair.building_jobs.back().calls, 1u);
}

TEST_F(HeadlessQueries, QueriesReportTheirFormsAndTheMapsEdges) {
    const std::uint32_t width = world_->grid()->width();
    // Columns run from 0 to width - 1, so width itself is the first one off the map.
    EXPECT_EQ(
        Run(&GameplayCommandCommands, "tile-report", {std::to_string(width), "0"}),
        std::vector<std::string>{"autotest: FAILED tile-report " + std::to_string(width) + " 0 off the map"});
    // The column is read as unsigned, so -1 becomes 2^32 - 1 and is refused as too large; the
    // message shows the converted value.
    EXPECT_EQ(Run(&GameplayCommandCommands, "tile-report", {"-1", "0"}),
              std::vector<std::string>{"autotest: FAILED tile-report 4294967295 0 off the map"});
    const std::uint32_t flags = world_->grid()->GetTileFlags(1, 2);
    // Each mask needs all its bits. Flags of 0x3000 share two bits with 0x7000 but still report
    // grass=0.
    EXPECT_EQ(Run(&GameplayCommandCommands, "tile-report", {"1", "2"}),
              std::vector<std::string>{"autotest: tile-report flags=" + std::to_string(flags) +
                                       " grass=" + ((flags & 0x7000u) == 0x7000u ? "1" : "0") +
                                       " path=" + ((flags & 0x10000080u) == 0x10000080u ? "1" : "0")});
    EXPECT_EQ(Run(&GameplayCommandCommands, "object-report", {}),
              std::vector<std::string>{"autotest: FAILED object-report <id>"});
    // An id that no object has is an answer, exists=0, and not a failure. This one is also above
    // the signed 32-bit maximum.
    EXPECT_EQ(Run(&GameplayCommandCommands, "object-report", {"4000000000"}),
              std::vector<std::string>{"autotest: object-report exists=0"});

    const std::size_t guests = world_->objects()->guests().size();
    const std::string count = " count=" + std::to_string(guests);
    // With no guests, index 0 is already past the end, and the expected id is -1.
    const std::string first_id = guests == 0 ? "-1" : std::to_string(world_->objects()->guests().front()->id);
    EXPECT_EQ(Run(&GameplayCommandCommands, "object-find", {"guest", "*", "0"}),
              std::vector<std::string>{"autotest: object-find id=" + first_id + count});
    // Indexes start at 0, so the guest count is one past the last; the id is -1 but the count is
    // still reported.
    EXPECT_EQ(Run(&GameplayCommandCommands, "object-find", {"guest", "*", std::to_string(guests)}),
              std::vector<std::string>{"autotest: object-find id=-1" + count});
    EXPECT_EQ(Run(&GameplayCommandCommands, "object-find", {"staff", "cleaner"}),
              std::vector<std::string>{"autotest: FAILED object-find unrecognized staff class cleaner"});
    EXPECT_EQ(Run(&GameplayCommandCommands, "object-find", {"staff", "ServiceStaff"}),
              std::vector<std::string>{"autotest: FAILED object-find unrecognized staff class ServiceStaff"});
    const object::Base* bin = Scenery("Bin", 40);
    ASSERT_NE(bin, nullptr);
    const std::vector<object::Base*> bins = world_->objects()->GetObjectsNamed("bin");
    // The newest bin is expected at the last index, and "BIN" must find the same objects as the
    // "bin" lookup above.
    EXPECT_EQ(
        Run(&GameplayCommandCommands, "object-find", {"scenery", "BIN", std::to_string(bins.size() - 1)}),
        std::vector<std::string>{"autotest: object-find id=" + std::to_string(bin->id) +
                                 " count=" + std::to_string(bins.size())});
    EXPECT_EQ(Run(&GameplayCommandCommands, "object-find", {"building", "BIN"}),
              std::vector<std::string>{"autotest: object-find id=-1 count=0"})
        << "only buildings of that name";
    // Called directly because Run expects true. A name in another case is not taken at all.
    EXPECT_FALSE(GameplayCommandCommands("Object-find", {}));
}

TEST_F(HeadlessQueries, CommandQueuesOnlyWhatParses) {
    // rfind from position 0 can match only at the start, so a result of 0 means the line begins
    // with this text.
    EXPECT_EQ(Run(&GameplayCommandCommands, "command", {}).front().rfind("autotest: FAILED command : ", 0),
              0u);
    const std::vector<std::string> lines =
        Run(&GameplayCommandCommands, "command", {"place-building", "key=bar", "x=3", "y=4", "dir=0"});
    EXPECT_EQ(lines, std::vector<std::string>{"autotest: command place-building key=bar x=3 y=4 dir=0"});
    const std::vector<std::string> report = Run(&GameplayCommandCommands, "command-report", {"ignored"});
    ASSERT_EQ(report.size(), 1u);
    // One pending command shows that the empty one queued nothing. The space after the 1 keeps a
    // count such as 10 from matching.
    EXPECT_NE(report[0].find(" pending=1 "), std::string::npos) << report[0];
}

TEST_F(HeadlessQueries, PowerAndCreationChecksRefuseWithoutTheirPreconditions) {
    // Too few arguments make the handler return false, while three with an unreadable number, as
    // below, are taken and logged as FAILED.
    EXPECT_FALSE(StartupPowerCommand("startup-power", {"A", "1"})) << "fewer than three arguments";
    EXPECT_EQ(Run(&StartupPowerCommand, "startup-power", {"BAR", "x", "1"}),
              std::vector<std::string>{"autotest: FAILED startup-power invalid arguments"});
    // Headless there is no game core: not settled gameplay.
    EXPECT_EQ(Run(&WorldCreateBuildingCheck, "world-create-building", {}),
              std::vector<std::string>{
                  "autotest: FAILED world-create-building requires settled gameplay and no arguments"});
    EXPECT_EQ(Run(&WorldCreatePropsCheck, "world-create-props", {"now"}),
              std::vector<std::string>{
                  "autotest: FAILED world-create-props requires settled gameplay and no arguments"});
    // Each check answers only to its own command name, even when the other name is a valid one.
    EXPECT_FALSE(WorldCreatePropsCheck("world-create-building", {}));
}

}  // namespace
}  // namespace tdm::test
