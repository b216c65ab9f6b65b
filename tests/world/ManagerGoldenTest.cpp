// Golden runs on the small test world (TDM_UPDATE_GOLDEN=1 rewrites the
// files): the feedback driver's 5,000 seeded steps with the manager's lists
// printed every 250 steps, and thirty days of disasters and boats from
// GameRand seed 1 printing every start, end, shark asked for, beer switched
// and arrival with its guests per type.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "content/tuning/FeedbackVocabulary.h"
#include "foundation/FileRead.h"
#include "foundation/GameRandom.h"
#include "support/TestSupport.h"
#include "world/managers/EventManager.h"
#include "world/managers/FeedbackManager.h"
#include "world/managers/FerryManager.h"
#include "world/support/EventTestWorld.h"

namespace tdm::world {
namespace {

namespace fs = std::filesystem;

// Only the exact value 1 switches rewriting on. The comparison still runs after a rewrite, reading
// the file back, so a write that did not take effect shows up as a failure.
void ExpectGolden(const std::string& name, const std::string& text) {
    const fs::path golden = fs::path(TDM_GOLDEN_DIR) / name;
    if (const char* update = std::getenv("TDM_UPDATE_GOLDEN"); update != nullptr && std::string(update) == "1") {
        test::WriteFileBytes(golden, text);
    }
    EXPECT_EQ(text, test::ReadFileBytes(golden)) << name;
}

// A wide message is printed as its text in quotes, each character narrowed to a char; any other is
// printed as its bare key. The quotes keep the two kinds apart in the golden file.
std::string Message(const FeedbackMessage& message) {
    return message.wide ? "\"" + std::string(message.text.begin(), message.text.end()) + "\"" : message.key;
}

// Callback for RunFeedbackDriver. The context is the string stream handed to that call, so the
// cast holds only as long as both sides agree on std::ostringstream.
void PrintFeedback(std::int32_t step, const FeedbackManager& manager, void* context) {
    std::ostringstream& out = *static_cast<std::ostringstream*>(context);
    char head[160];
    std::snprintf(head, sizeof head, "step %d: world=%d objects=%d last=%.3f suppressed=", step,
                  manager.suppress_world ? 1 : 0, manager.suppress_objects ? 1 : 0,
                  static_cast<double>(manager.last_missed_desires_check));
    out << head;
    // Only the first suppressed_count entries are in use, so the loop stops there and not at the
    // end of the array.
    for (std::uint32_t i = 0; i < manager.suppressed_count; ++i) out << (i ? "," : "") << manager.suppressed[i];
    // The staff fields are printed in hexadecimal. The stream keeps that mode, so it is set back
    // to decimal before the object numbers; otherwise these and every later step would come out in
    // hexadecimal too.
    out << "\n  staff lifeguard=" << std::hex << manager.lifeguard_messages << " cleaner=" << manager.cleaner_messages
        << " security=" << manager.security_guard_messages << " mechanic=" << manager.mechanic_messages
        << " rep=" << manager.rep_messages << " builder=" << manager.builder_messages
        << " service=" << manager.staff_messages << std::dec << "\n  pending";
    for (const FeedbackPendingEntry& entry : manager.pending) out << " " << entry.object << ":" << Message(entry.message);
    out << "\n  history";
    for (const FeedbackHistoryEntry& entry : manager.history) {
        char when[48];
        std::snprintf(when, sizeof when, "%d@%.3f", entry.day, static_cast<double>(entry.hour));
        out << " " << entry.object << ":" << when << ":" << Message(entry.message);
    }
    out << "\n";
}

TEST(ManagerGoldenTest, FeedbackDriverStepsMatchTheGolden) {
    testing::ManagerTestWorld world;
    world.Populate();
    const content::FeedbackVocabulary saved = content::FeedbackVocabulary::Get();
    content::FeedbackVocabulary vocabulary;
    std::string error;
    ASSERT_TRUE(content::ReadFeedbackVocabulary(
        *foundation::ReadTextFile(fs::path(TDM_GOLDEN_DIR) / "feedback_vocabulary.json"), vocabulary, error));
    content::FeedbackVocabulary::Install(std::move(vocabulary));
    std::unique_ptr<FeedbackManager> manager = FeedbackManager::Construct();
    FeedbackManager* previous = SetFeedbackManager(manager.get());
    // Seeded right before the run, so the golden steps do not depend on how many random numbers
    // the setup used.
    foundation::GameSrand(1);
    std::ostringstream out;
    ASSERT_TRUE(RunFeedbackDriver(5000, &PrintFeedback, 250, &out));
    out << "notices shown " << world.fakes.gui.shown.size() << "\n";
    // The manager is taken out of the global before it is destroyed, and the vocabulary is put
    // back before the golden comparison.
    SetFeedbackManager(previous);
    FeedbackManager::Destruct(std::move(manager));
    // The saved vocabulary is const and cannot be moved from, so Install is given a copy.
    content::FeedbackVocabulary copy = saved;
    content::FeedbackVocabulary::Install(std::move(copy));
    ExpectGolden("feedback_driver.txt", out.str());
}

// Fields not passed in, such as the guest keywords and their counts, keep the defaults of
// BoatEvent; a caller that needs a guest list fills them in afterwards.
BoatEvent Boat(std::int32_t flags, std::int32_t info, std::uint32_t day, float time, std::int32_t guests) {
    BoatEvent boat;
    boat.time_flags = flags;
    boat.guest_info = info;
    boat.day = day;
    boat.time = time;
    boat.guests = guests;
    return boat;
}

// Sets what every kind of disaster here shares. Scale, area, beer, target and value stay at their
// defaults until the caller sets the ones its kind uses.
DisasterEvent Disaster(std::int32_t kind, std::uint32_t day, float hour, float duration) {
    DisasterEvent event;
    event.kind = kind;
    event.day = day;
    event.hour = hour;
    event.duration = duration;
    return event;
}

TEST(ManagerGoldenTest, ThirtyDaysOfDisastersAndBoatsMatchTheGolden) {
    testing::EventTestWorld test;
    test.world.Populate();
    const std::int32_t lager_bar = test.AddBar(0, 900.0f, 900.0f).id;
    const std::int32_t stout_bar = test.AddBar(2, 1500.0f, 900.0f).id;
    test.AddBar(0, 2100.0f, 900.0f, "POWERGEN");
    for (const std::int32_t id : test.world.props) {
        const object::Base* prop = test.world.objects.manager->FindById(id);
        if (prop->type != object::kBuildingClass) continue;
        // Derives varied but repeatable intensities from the id, both between 0 and 1. Building 7
        // gets 0.25 * 2 = 0.5 for male and 0.5 * 1 = 0.5 for female guests.
        test.world.fakes.buildings.records[id].male_intensity = 0.25 * (id % 5);
        test.world.fakes.buildings.records[id].female_intensity = 0.5 * (id % 3);
    }
    // Follows the world setup, so the golden log depends on the draws made from here on.
    foundation::GameSrand(1);
    auto& clock = test.world.fakes.world;
    EventManager& events = *test.events;
    const std::array<std::int32_t, 4> sea = {640, 320, 2560, 1920};

    // The six disasters are added in order of day and hour, from day 1 to day 6.
    DisasterEvent sharks = Disaster(kDisasterSharks, 1, 10.0f, 3.0f);
    sharks.scale = 3;
    sharks.area = sea;
    events.AddEvent(sharks);
    DisasterEvent shortage = Disaster(kDisasterBeerShortage, 2, 14.0f, 24.0f);
    shortage.beer_type = 0;
    shortage.replacement_beer = 1;
    events.AddEvent(shortage);
    DisasterEvent storm = Disaster(kDisasterLightning, 3, 20.0f, 2.0f);
    storm.scale = 5;
    storm.area = sea;
    events.AddEvent(storm);
    DisasterEvent strike = Disaster(kDisasterStrike, 3, 21.0f, 0.0f);
    strike.target = "POWERGEN";
    events.AddEvent(strike);
    DisasterEvent contamination = Disaster(kDisasterWaterContamination, 4, 9.0f, 30.0f);
    contamination.value = 0.6f;
    events.AddEvent(contamination);
    DisasterEvent narrow = Disaster(kDisasterSharks, 6, 12.0f, 1.5f);
    narrow.scale = 2;
    narrow.area = {700, 700, 700, 900};
    events.AddEvent(narrow);
    events.day_offset = 7;

    std::unique_ptr<FerryManager> ferry = FerryManager::Construct();
    ferry->AddBoatEvent(Boat(kBoatDaily, kBoatRandomGuests, 0, 8.0f, 12));
    ferry->AddBoatEvent(Boat(kBoatDaily, kBoatFixedGuests, 0, 13.5f, 6));
    // This boat passes zero guests because its load comes from the list filled in below: 4 for A,
    // 6 for B with the random mark set, and 2 for c.
    BoatEvent listed = Boat(kBoatFromDay, kBoatGuestList, 5, 17.0f, 0);
    std::strcpy(listed.guest_keywords[0].data(), "A");
    listed.guest_counts[0] = 4;
    std::strcpy(listed.guest_keywords[1].data(), "B");
    listed.guest_counts[1] = 6;
    listed.guest_random[1] = 1;
    std::strcpy(listed.guest_keywords[2].data(), "c");
    listed.guest_counts[2] = 2;
    ferry->AddBoatEvent(listed);
    ferry->AddBoatEvent(Boat(kBoatOnDay, kBoatPerformance, 10, 11.0f, 40));

    std::ostringstream out;
    // These variables hold what was last printed, so the loop logs changes and not the state of
    // every tick. The -1 lets a first strike on any valid building id count as a change.
    std::set<std::uint32_t> running;
    std::int32_t offset = 0;
    std::size_t sharks_asked = 0;
    std::size_t dialogs = 0;
    std::int32_t struck = -1;
    float water = 0.0f;
    std::int32_t thunder = 0;
    std::map<std::int32_t, std::int32_t> beers;
    // A tick is a quarter of an hour, 96 to a day. Tick 100 is day 1 at 4 * 0.25 = 1.0 hours, and
    // game_time advances 900 seconds a tick.
    for (std::uint32_t tick = 0; tick < 30 * 96; ++tick) {
        const std::uint32_t day = tick / 96;
        const float hour = static_cast<float>(tick % 96) * 0.25f;
        clock.game_day = day;
        clock.day_time = hour;
        clock.game_time = static_cast<float>(tick) * 900.0f;
        // The rating climbs from 40 on day 0 to 98 on day 29, so the boats meet a different rating
        // each day.
        clock.rating = 40 + day * 2;
        char when[32];
        std::snprintf(when, sizeof when, "%2u %05.2f", day, static_cast<double>(hour));
        // The cursor is reset at midnight, before the tick's boat is asked for.
        if (tick % 96 == 0) ferry->ResetCursor();
        // Tick 48 is noon. The boat is added ahead of this tick's PopDueBoat call, so it can
        // already be considered there.
        if (day == 15 && tick % 96 == 48) ferry->AddBoatEvent(Boat(kBoatNow, kBoatPerformance, 0, 0.0f, 30));

        events.Update();
        // Copying into a set sorts the indexes and drops duplicates, which makes the print order
        // independent of the slot order. An event that stopped and started again within one Update
        // would be in both sets and print nothing.
        const std::set<std::uint32_t> now(events.current_events.begin(), events.current_events.end());
        for (const std::uint32_t index : running) {
            if (!now.contains(index)) out << when << " end " << index << "\n";
        }
        for (const std::uint32_t index : now) {
            if (!running.contains(index)) {
                out << when << " start " << index << " kind " << events.events[index].kind << " day "
                    << events.events[index].day << "\n";
            }
        }
        running = now;
        if (events.current_day_offset != offset) {
            offset = events.current_day_offset;
            out << when << " repeat offset " << offset << "\n";
        }
        // The recorded lists only need their new tail printed, so each cursor keeps its place from
        // tick to tick. This relies on the lists growing and not being cleared during the run.
        for (; sharks_asked < test.sharks.size(); ++sharks_asked) {
            const SharkPlacement& shark = test.sharks[sharks_asked].placement;
            out << when << " shark for " << shark.owner << " at " << shark.position[0] << "," << shark.position[1] << "\n";
        }
        for (; dialogs < test.world.fakes.gui.dialogs.size(); ++dialogs) {
            out << when << " notice " << static_cast<const char*>(test.world.fakes.gui.dialogs[dialogs].data) << "\n";
        }
        for (const std::int32_t bar : {lager_bar, stout_bar}) {
            const auto& record = test.world.fakes.buildings.records[bar];
            // A bar not seen yet reads as 0 from the map. Adding 100 keeps beer 0 distinct from
            // that, so the first tick prints both bars. A change of strength alone is not printed.
            if (beers[bar] != record.beer_type + 100) {
                beers[bar] = record.beer_type + 100;
                out << when << " bar " << bar << " serves " << record.beer_type << " at " << record.beer_strength << "\n";
            }
        }
        // The building is compared only once a strike has happened. A second strike on the same
        // building in a row adds no line.
        if (test.weather->strikes && test.weather->strike_building != struck) {
            struck = test.weather->strike_building;
            out << when << " strike aimed at " << struck << "\n";
        }
        if (clock.water_contamination != water || test.weather->strike_level != thunder) {
            water = clock.water_contamination;
            thunder = test.weather->strike_level;
            out << when << " water " << water << " thunder " << thunder << "\n";
        }

        BoatArrival arrival;
        // At most one boat is taken per tick; if another is due as well, it has to wait for the
        // next quarter hour.
        if (ferry->PopDueBoat(arrival)) {
            out << when << " boat" << (arrival.performance ? " performance" : "") << " guests " << arrival.total
                << " =";
            for (std::size_t i = 0; i < 3; ++i) out << " " << arrival.counts[i];
            out << "\n";
        }
        std::uint32_t next_day = 0;
        // Tick 76 is 19:00, after the last daily boat at 13:30 and the listed one at 17:00.
        if (tick % 96 == 76) {
            const double next = ferry->GetNextBoatTime(false, next_day);
            out << when << " next boat " << next << " on " << next_day << " today's second " << ferry->GetBoatTimeToday(1)
                << "\n";
            // Three guests leave each evening.
            for (std::int32_t g = 0; g < 3; ++g) {
                // Type, happiness and the unhappy flag rotate with the day. On day 4 the first
                // guest is type 1 with happiness 0.4 and unhappy, since 4 divides by 4; the second
                // is type 2 with 0.5 and not unhappy. They are recorded after this tick's boat, so
                // they can affect later ones only.
                ferry->RecordDeparture((static_cast<std::int32_t>(day) + g) % 3, 0.1f * static_cast<float>((day + g) % 10),
                                       (day + g) % 4 == 0);
            }
        }
    }
    FerryManager::Destruct(std::move(ferry));
    ExpectGolden("disasters_and_boats.txt", out.str());
}

}  // namespace
}  // namespace tdm::world
