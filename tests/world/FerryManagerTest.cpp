// The ferry manager's timetable, arrivals and departures: one table of
// scripted cases, each a sequence of clock moves and calls whose results
// are written into a trace and compared with the expected trace.
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/Counter.h"
#include "foundation/GameRandom.h"
#include "object/FatalExpectations.h"
#include "world/managers/FerryManager.h"
#include "world/managers/ManagerCounters.h"
#include "world/support/CodePageContexts.h"
#include "world/support/ManagerTestWorld.h"
#include "world/support/ScenarioTables.h"

namespace tdm::world {
namespace {

// Runs ferry managers against a fake clock, rating, buildings and guests, and checks which boats
// arrive, with whom, and which boat comes next. A script adds boats, moves the clock and asks for
// due boats; Run turns the answers into one string. The manager walks its timetable with a cursor,
// so the order of adding, resetting and popping decides the result. Later tests cover departures,
// the saved cursor, unknown guest types, call counts and loading a section. Random draws come from
// the shared game generator, which is seeded before use to keep the results fixed.
const world_save::ReadContext kCodePage = testing::CodePageReadContext();

// day matters for kBoatFromDay and kBoatOnDay boats, and the daily boats leave it at 0. The
// meaning of guests follows info: an exact number, a bound for a random one, or the base figure of
// a performance.
BoatEvent Boat(std::int32_t flags, std::int32_t info, float time, std::int32_t guests, std::uint32_t day = 0) {
    BoatEvent boat;
    boat.time_flags = flags;
    boat.guest_info = info;
    boat.time = time;
    boat.guests = guests;
    boat.day = day;
    return boat;
}

// Builds a daily boat whose guests come from named entries, so its own guests number stays 0.
// Entry i fills slot i of three parallel arrays; the caller keeps the list within the boat's
// slots, as nothing is checked here.
BoatEvent Listed(float time, const std::vector<std::tuple<const char*, std::int32_t, bool>>& entries) {
    BoatEvent boat = Boat(kBoatDaily, kBoatGuestList, time, 0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& [key, count, random] = entries[i];
        // One byte less than the array is copied, so the copy never writes the last byte, the
        // place of the terminator.
        std::strncpy(boat.guest_keywords[i].data(), key, kBoatGuestKeyBytes - 1);
        boat.guest_counts[i] = count;
        boat.guest_random[i] = random ? 1 : 0;
    }
    return boat;
}

// One step of a case.
struct Add { BoatEvent boat; };
// Moving the clock does not move the cursor; a script that starts a new day also needs Reset to
// see the earlier boats again.
struct Clock { std::uint32_t day; float hour; };
struct Pop {};
struct Reset {};
struct Next { bool today_only; };
// n counts from 0 among today's boats; a number past the last one, or -1, gives -1.
struct Today { std::int32_t n; };
struct Rating { std::uint32_t value; };
struct Leave { std::int32_t type; float happiness; };
using Step = std::variant<Add, Clock, Pop, Reset, Next, Today, Rating, Leave>;

// %g drops trailing zeros, so an hour of 7.0 reads "7" and a missing boat "-1" in the traces.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The performance at rating 60, traced: 50 x 60 x 0.01f falls just short of 30 and is cut to 29.
// The male share is 29 x 3 / 5 = 17.4, cut to 17, and B gets the other 12. The men split by
// average happiness, 0.3 for A to 0.1 for C, which is 12.75 and 4.25, cut to 12 and 4. So 28 of
// the 29 arrive.
struct FerryCase {
    const char* name;
    std::vector<Step> steps;
    const char* trace;  // the results of Pop, Next and Today, space-separated
    bool slots = false;  // arrivals list their slots (list boats; performances always do)
};

// Guest types: A (male), B (female), C (male).
const std::vector<FerryCase> kCases = {
    {"an empty timetable's reset cursor is at the end, so performances wait until a boat is added",
     {Clock{0, 12.0f}, Reset{}, Add{Boat(kBoatNow, kBoatFixedGuests, 0.0f, 2)}, Pop{},
      Add{Boat(kBoatDaily, kBoatFixedGuests, 20.0f, 1)}, Pop{}, Pop{}},
     "pop:no pop:2 pop:no"},
    {"a boat at 10 waits at 9.99 without moving the cursor and arrives at 10",
     {Add{Boat(kBoatDaily, kBoatFixedGuests, 10.0f, 1)}, Clock{0, 9.99f}, Pop{}, Clock{0, 10.0f}, Pop{}, Pop{}},
     "pop:no pop:1 pop:no"},
    {"a boat added at a listed hour goes before the listed one",
     {Add{Boat(kBoatDaily, kBoatFixedGuests, 8.0f, 1)}, Add{Boat(kBoatDaily, kBoatFixedGuests, 12.0f, 2)},
      Add{Boat(kBoatDaily, kBoatFixedGuests, 12.0f, 3)}, Clock{0, 13.0f}, Pop{}, Pop{}, Pop{}, Pop{}},
     "pop:1 pop:3 pop:2 pop:no"},
    {"a Day+ boat from day 5 is passed over on days 3 and 4 and arrives daily from day 5",
     {Add{Boat(kBoatFromDay, kBoatFixedGuests, 9.0f, 1, 5)}, Clock{3, 10.0f}, Reset{}, Pop{}, Pop{}, Clock{4, 10.0f},
      Reset{}, Pop{}, Clock{5, 10.0f}, Reset{}, Pop{}, Clock{6, 10.0f}, Reset{}, Pop{}},
     "pop:no pop:no pop:no pop:1 pop:1"},
    {"a Day boat of day 2 arrives on day 4 once its hour has passed and leaves the timetable",
     {Clock{4, 8.0f}, Add{Boat(kBoatOnDay, kBoatFixedGuests, 9.0f, 1, 2)}, Pop{}, Clock{4, 9.5f}, Pop{},
      Clock{5, 9.5f}, Reset{}, Pop{}, Today{0}},
     "pop:no pop:1 pop:no today:-1"},
    {"a random count of 1 brings one guest, of 0 one guest too",
     {Clock{0, 12.0f}, Add{Boat(kBoatDaily, kBoatRandomGuests, 1.0f, 1)}, Add{Boat(kBoatDaily, kBoatRandomGuests, 2.0f, 0)},
      Pop{}, Pop{}},
     "pop:1 pop:1"},
    {"a list naming a type twice keeps the second count in its slot and both in the total",
     {Clock{0, 12.0f}, Add{Listed(3.0f, {{"B", 4, false}, {"A", 1, false}, {"b", 2, false}})}, Pop{}},
     "pop:7[1,2,0]", true},
    {"a random list count with a bound of 0 brings nobody, an empty key is skipped",
     {Clock{0, 12.0f}, Add{Listed(3.0f, {{"A", 0, true}, {"", 9, false}, {"C", 2, false}})}, Pop{}},
     "pop:2[0,0,2]", true},
    {"a performance at rating 0 shares out 2 guests and may bring fewer",
     {Clock{0, 12.0f}, Rating{0}, Add{Boat(kBoatNow, kBoatPerformance, 0.0f, 50)},
      Add{Boat(kBoatDaily, kBoatFixedGuests, 13.0f, 0)}, Pop{}, Pop{}},
     "pop:P1[0,1,0] pop:no"},
    {"a performance at rating 60 shares whole(50 x 60 x 0.01f) = 29 by intensity, then by departures",
     {Clock{0, 12.0f}, Rating{60}, Add{Boat(kBoatDaily, kBoatFixedGuests, 20.0f, 0)},
      Add{Boat(kBoatNow, kBoatPerformance, 0.0f, 50)}, Leave{0, 0.6f}, Leave{2, 0.2f}, Leave{1, 0.5f}, Pop{}, Pop{}},
     "pop:P28[12,12,4] pop:no"},
    {"at 23:00 a daily boat at 7 is the next boat, tomorrow; today only it is none",
     {Add{Boat(kBoatDaily, kBoatFixedGuests, 7.0f, 1)}, Clock{3, 23.0f}, Next{false}, Next{true}},
     "next:7@4 next:-1@4"},
    {"a Day+ boat whose hour passed today is passed over, a one-day boat of a later day wins",
     {Add{Boat(kBoatFromDay, kBoatFixedGuests, 7.0f, 1, 1)}, Add{Boat(kBoatOnDay, kBoatFixedGuests, 9.0f, 1, 6)},
      Clock{3, 8.0f}, Next{false}, Clock{3, 6.0f}, Next{true}},
     "next:9@6 next:7@3"},
    {"a boat whose hour is not a number never arrives, holds the cursor, and is never the next boat",
     {Add{Boat(kBoatDaily, kBoatFixedGuests, std::numeric_limits<float>::quiet_NaN(), 1)},
      Add{Boat(kBoatDaily, kBoatFixedGuests, 5.0f, 1)}, Clock{0, 12.0f}, Pop{}, Pop{}, Next{false}, Today{1}},
     "pop:no pop:no next:5@1 today:5"},
    {"on day 4 the first boat of today skips a one-day boat of day 3",
     {Add{Boat(kBoatOnDay, kBoatFixedGuests, 9.0f, 1, 3)}, Add{Boat(kBoatDaily, kBoatFixedGuests, 15.0f, 1)},
      Clock{4, 1.0f}, Today{0}, Today{1}, Today{-1}, Clock{0xFFFFFFFFu, 1.0f}, Today{0}},
     "today:15 today:-1 today:-1 today:9"},
};

class FerryManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed makes the draws repeatable for the tests that do not seed again themselves.
        foundation::GameSrand(7);
        // Two buildings: male intensity 3 in all, female 2.
        auto& first = world.AddBuilding("Bar", 22, 200.0f, 200.0f);
        // first is read again after this call, so AddBuilding must leave references to earlier
        // buildings valid.
        auto& second = world.AddBuilding("Stage", 11, 600.0f, 200.0f);
        // The sums set how a performance splits: of n guests whole(n x 3 / 5) fall to the male
        // types and the rest to B. At rating 0, with 2 guests, that is one and one. With no
        // departures recorded for A or C the male guest goes to nobody, hence P1[0,1,0].
        world.fakes.buildings.records[first.id].male_intensity = 1.0;
        world.fakes.buildings.records[first.id].female_intensity = 1.5;
        world.fakes.buildings.records[second.id].male_intensity = 2.0;
        world.fakes.buildings.records[second.id].female_intensity = 0.5;
    }

    // Plays one case on a new manager and returns its trace. Day, hour and rating live in the
    // fixture's world and are not set back here, so a case that depends on one of them sets it
    // with its own Clock or Rating step.
    std::string Run(const FerryCase& test) {
        std::unique_ptr<FerryManager> ferry = FerryManager::Construct();
        std::string trace;
        auto record = [&trace](const std::string& item) { trace += (trace.empty() ? "" : " ") + item; };
        for (const Step& step : test.steps) {
            // Add, Clock, Reset, Rating and Leave write nothing to the trace; their effect shows
            // in a later Pop, Next or Today.
            if (const Add* add = std::get_if<Add>(&step)) {
                ferry->AddBoatEvent(add->boat);
            } else if (const Clock* clock = std::get_if<Clock>(&step)) {
                world.fakes.world.game_day = clock->day;
                world.fakes.world.day_time = clock->hour;
            } else if (std::holds_alternative<Pop>(step)) {
                BoatArrival arrival;
                // An impossible total, so that any write by a PopDueBoat that returns false is
                // noticed.
                arrival.total = -99;
                if (!ferry->PopDueBoat(arrival)) {
                    EXPECT_EQ(arrival.total, -99) << "a boat that did not arrive left the record alone";
                    record("pop:no");
                    // Skips the sums below, as there is no arrival to add up.
                    continue;
                }
                std::int32_t sum = 0;
                for (const std::int32_t count : arrival.counts) sum += count;
                // Cases with slots are left out because a list may name a type twice. With B 4, A
                // 1 and b 2 the total is 4 + 1 + 2 = 7, but slot B holds only the later 2, so the
                // slots add up to 3.
                if (!test.slots) {
                    EXPECT_EQ(sum, arrival.total) << test.name;
                }
                std::string item = std::string("pop:") + (arrival.performance ? "P" : "") +
                                   std::to_string(arrival.total);
                // Random slots are not shown; list and performance boats show theirs.
                if (arrival.performance || test.slots) {
                    item += "[";
                    // Three slots are enough, since the fixture defines three guest types.
                    for (std::size_t i = 0; i < 3; ++i) item += (i ? "," : "") + std::to_string(arrival.counts[i]);
                    item += "]";
                }
                record(item);
            } else if (std::holds_alternative<Reset>(step)) {
                ferry->ResetCursor();
            } else if (const Next* next = std::get_if<Next>(&step)) {
                // A marker for an unwritten day. The day is set even when no boat is found: at
                // 23:00 on day 3, asking for today only gives next:-1@4.
                std::uint32_t day = 12345;
                const double hour = ferry->GetNextBoatTime(next->today_only, day);
                record("next:" + Number(hour) + "@" + std::to_string(day));
            } else if (const Today* today = std::get_if<Today>(&step)) {
                record("today:" + Number(ferry->GetBoatTimeToday(today->n)));
            } else if (const Rating* rating = std::get_if<Rating>(&step)) {
                world.fakes.world.rating = rating->value;
            } else if (const Leave* leave = std::get_if<Leave>(&step)) {
                ferry->RecordDeparture(leave->type, leave->happiness, false);
            }
        }
        FerryManager::Destruct(std::move(ferry));
        return trace;
    }

    testing::ManagerTestWorld world;
    // The order fixes the slots: A is 0, B is 1 and C is 2. The flag marks the female type, and
    // list boats find their types here without regard to case.
    testing::ScenarioTables tables{{{"A", false}, {"B", true}, {"C", false}}};
};

TEST_F(FerryManagerTest, ScriptedTimetablesGiveTheExpectedArrivalsAndTimes) {
    for (const FerryCase& test : kCases) {
        // Seeded again for each case, so its draws do not depend on the cases before it.
        foundation::GameSrand(7);
        EXPECT_EQ(Run(test), test.trace) << test.name;
    }
}

TEST_F(FerryManagerTest, DeparturesAverageHappinessAndClearAtTheNextArrival) {
    std::unique_ptr<FerryManager> ferry = FerryManager::Construct();
    auto& guest = world.AddActor(object::kGuestClass, "Guest", 100.0f, 100.0f);
    // Type 1 with happiness 0.8: RecordGuestLeaving takes both from this record, where
    // RecordDeparture is given them directly.
    world.fakes.guests.records[guest.id] = {1, 0.8f, true};
    ferry->RecordGuestLeaving(guest);
    ferry->RecordDeparture(1, 0.4f, false);
    ferry->RecordDeparture(25, 0.9f, false);  // no such slot: only counted
    EXPECT_FLOAT_EQ(ferry->average_happiness[1], 0.4f);  // ((0 + 0.8) / 2 + 0.4) / 2
    // 0.4 counts as unhappy, 0.8 and 0.9 as happy. The guest of type 25 is in these totals
    // although no average exists for it.
    EXPECT_EQ(ferry->unhappy, 1u);
    EXPECT_EQ(ferry->happy, 2u);

    // The performance's female share goes to B by its average; the arrival clears the statistics.
    world.fakes.world.rating = 100;
    world.fakes.world.day_time = 10.0f;
    ferry->AddBoatEvent(Boat(kBoatNow, kBoatPerformance, 0.0f, 10));
    // A performance waits while the timetable is empty, so a listed boat is needed. At 10:00 the
    // one at 23 is not due, which leaves the performance as the only possible arrival.
    ferry->AddBoatEvent(Boat(kBoatDaily, kBoatFixedGuests, 23.0f, 1));
    BoatArrival arrival;
    ASSERT_TRUE(ferry->PopDueBoat(arrival));
    EXPECT_TRUE(arrival.performance);
    // The number of departures, 2 happy and 1 unhappy, is kept before the arrival clears the
    // statistics.
    EXPECT_EQ(ferry->departures_at_performance, 3);
    EXPECT_EQ(arrival.counts[1], 4);  // 10 - whole(10 x 3 / 5)
    EXPECT_EQ(ferry->performance_guests, arrival.total);
    EXPECT_EQ(ferry->happy + ferry->unhappy, 0u);
    EXPECT_EQ(ferry->average_happiness[1], 0.0f);
    FerryManager::Destruct(std::move(ferry));
}

TEST_F(FerryManagerTest, WithoutGuestTypesABoatBringsNobody) {
    // Replaces the fixture's three types with none, before the manager is built.
    tables.SetGuestTypes({});
    std::unique_ptr<FerryManager> ferry = FerryManager::Construct();
    world.fakes.world.day_time = 12.0f;
    ferry->AddBoatEvent(Boat(kBoatDaily, kBoatRandomGuests, 1.0f, 9));
    ferry->AddBoatEvent(Boat(kBoatDaily, kBoatFixedGuests, 2.0f, 9));
    // Compared after both arrivals: with no type to choose from, even the boat with a random count
    // must draw nothing, so the sequence for later draws is unchanged.
    const std::uint64_t draws = foundation::GameRandCalls();
    for (int i = 0; i < 2; ++i) {
        BoatArrival arrival;
        // The boats still arrive and leave their place at the cursor; only their guests are
        // missing.
        ASSERT_TRUE(ferry->PopDueBoat(arrival));
        EXPECT_EQ(arrival.total, 0);
    }
    EXPECT_EQ(foundation::GameRandCalls(), draws);
    FerryManager::Destruct(std::move(ferry));
}

TEST_F(FerryManagerTest, ACursorSavedAsAnIndexComesBackOnTheSameBoat) {
    std::unique_ptr<FerryManager> ferry = FerryManager::Construct();
    // An empty timetable has no index at all, which differs from a cursor at the end of a filled
    // one.
    EXPECT_FALSE(ferry->CursorIndex().has_value());
    ferry->AddBoatEvent(Boat(kBoatDaily, kBoatFixedGuests, 8.0f, 1));
    ferry->AddBoatEvent(Boat(kBoatDaily, kBoatFixedGuests, 12.0f, 2));
    EXPECT_EQ(ferry->CursorIndex(), 0u);
    // The timetable is 8, 12 and the cursor moves to the boat at 12. Adding one at 10 gives 8, 10,
    // 12, so the same boat now has index 2.
    ferry->SetCursorIndex(1);
    ferry->AddBoatEvent(Boat(kBoatDaily, kBoatFixedGuests, 10.0f, 3));  // before the cursor's boat
    EXPECT_EQ(ferry->CursorIndex(), 2u);
    // An index past the list is taken as its end: 7 becomes 3, the number of boats.
    ferry->SetCursorIndex(7);
    EXPECT_EQ(ferry->CursorIndex(), 3u);  // the end
    FerryManager::Destruct(std::move(ferry));
}

TEST_F(FerryManagerTest, AnUnknownGuestTypeEndsTheGameWhenItsBoatArrives) {
    object::testing::FatalLog fatal;
    fatal.ExpectFatal(
        [&] {
            // The manager is built inside the lambda, so nothing outside holds a ferry when the
            // fatal message cuts the script short.
            std::unique_ptr<FerryManager> ferry = FerryManager::Construct();
            world.fakes.world.day_time = 12.0f;
            // "Pirates" is none of A, B and C. The check belongs to the arrival, so the clock
            // stands at 12, past the boat's hour of 3.
            ferry->AddBoatEvent(Listed(3.0f, {{"Pirates", 2, false}}));
            BoatArrival arrival;
            ferry->PopDueBoat(arrival);
        },
        "Unrecognized guest type \"Pirates\" in the gameplay data");
}

TEST_F(FerryManagerTest, EveryOperationCountsOnce) {
    const auto calls = [](const char* label) { return foundation::FindCounter(label)->calls.load(); };
    // Read before the first call, since other tests in the process may have raised the same
    // counters; the checks below compare differences.
    const std::uint64_t before[] = {calls(counters::kFerryConstruct), calls(counters::kFerryAddBoatEvent),
                                    calls(counters::kFerryPopDueBoat), calls(counters::kFerryGetNextBoatTime),
                                    calls(counters::kFerryRecordGuestLeaving), calls(counters::kFerryDestruct)};
    std::unique_ptr<FerryManager> ferry = FerryManager::Construct();
    ferry->AddBoatEvent(Boat(kBoatDaily, kBoatFixedGuests, 8.0f, 1));
    BoatArrival arrival;
    // The result is ignored because the call counts whether or not a boat arrives.
    ferry->PopDueBoat(arrival);
    std::uint32_t day = 0;
    ferry->GetNextBoatTime(false, day);
    // Has no counter of its own in this test: it is counted under the label for a guest leaving.
    ferry->RecordDeparture(0, 1.0f, false);
    FerryManager::Destruct(std::move(ferry));
    // A null manager is accepted and still counted, so the Destruct counter rises by 2.
    FerryManager::Destruct(nullptr);
    EXPECT_EQ(calls(counters::kFerryConstruct), before[0] + 1);
    EXPECT_EQ(calls(counters::kFerryAddBoatEvent), before[1] + 1);
    EXPECT_EQ(calls(counters::kFerryPopDueBoat), before[2] + 1);
    EXPECT_EQ(calls(counters::kFerryGetNextBoatTime), before[3] + 1);
    EXPECT_EQ(calls(counters::kFerryRecordGuestLeaving), before[4] + 1);
    EXPECT_EQ(calls(counters::kFerryDestruct), before[5] + 2);
}

TEST_F(FerryManagerTest, LoadingASectionReplacesTheTimetableOrNamesTheFirstFault) {
    struct Case {
        // Holds its text by value because one section is put together at run time from a run of 64
        // letters.
        std::string section;
        const char* error;
    };
    // Every section has one fault, and the message names the member by its path. An empty boat
    // object is accepted, so the second section fails on next_boat. Whole numbers are demanded,
    // not rounded, hence the refusal of 1.5, and a boolean does not pass for an hour.
    const Case faults[] = {
        {R"({"boats": 5})", "FerryManager.boats: not a list"},
        {R"({"boats": [{}], "next_boat": "x"})", "FerryManager.next_boat: not an integer"},
        {R"({"next_boat": 1.5})", "FerryManager.next_boat: not an integer"},
        {R"({"boats": [{"guest_counts": [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]}]})",
         "FerryManager.guest_counts: not a list of 20"},
        {R"({"boats": [{"guest_keywords": [")" + std::string(64, 'K') + R"("]}]})",
         "FerryManager.guest_keywords[]: text of 64 bytes"},
        {R"({"boats": [{"time": true}]})", "FerryManager.time: not a float"},
        {R"({"departures": {"average_happiness": [1, 2]}})",
         "FerryManager.departures.average_happiness: not a list of 20"},
    };
    std::unique_ptr<FerryManager> ferry = FerryManager::Construct();
    // Gives the manager a timetable to keep while the faulty sections are refused.
    ferry->AddBoatEvent(Boat(kBoatDaily, kBoatFixedGuests, 3.0f, 1));
    for (const Case& test : faults) {
        std::string error;
        EXPECT_FALSE(ferry->Load(nlohmann::json::parse(test.section), &kCodePage, error)) << test.section;
        EXPECT_EQ(error, test.error) << test.section;
        EXPECT_EQ(ferry->boats.size(), 1u) << "a failed load leaves the manager as it was";
    }
    // The keyword list may be shorter than the 20 slots, unlike the counts and the averages. The
    // empty keyword skips its count of 9, so the second boat brings 3 + 2 = 5. Its hour is a float
    // given by its bits in hex, here 12.
    const nlohmann::json section = nlohmann::json::parse(R"({
        "boats": [
            {"guest_info": 1, "guests": 4, "time": 8.0, "day": 0, "time_flags": 1},
            {"guest_info": 2, "guest_keywords": ["B", "", "c"],
             "guest_counts": [3, 9, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0],
             "time": "f32:41400000", "day": 2, "time_flags": 2}],
        "next_boat": 1,
        "departures": {"average_happiness": [0.5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0],
                       "happy": 3, "unhappy": 1}})");
    std::string error;
    ASSERT_TRUE(ferry->Load(section, &kCodePage, error)) << error;
    // The cursor starts on the second boat, so the one at 8 is behind it and is not popped,
    // although its hour has also passed at 13:00.
    EXPECT_EQ(ferry->CursorIndex(), 1u);
    EXPECT_EQ(ferry->happy, 3u);
    EXPECT_EQ(ferry->average_happiness[0], 0.5f);
    world.fakes.world.game_day = 2;
    world.fakes.world.day_time = 13.0f;
    BoatArrival arrival;
    ASSERT_TRUE(ferry->PopDueBoat(arrival)) << "the cursor's boat: the list boat at 12";
    EXPECT_EQ(arrival.total, 5);
    // "B" goes to slot 1 and the lower-case "c" to slot 2, by type and not by place in the list.
    EXPECT_EQ(arrival.counts[1], 3);
    EXPECT_EQ(arrival.counts[2], 2);
    EXPECT_FALSE(ferry->PopDueBoat(arrival)) << "at the end of the timetable";
    // A second load replaces the first timetable instead of adding to it: one boat is left, so the
    // end is index 1.
    ASSERT_TRUE(ferry->Load(nlohmann::json::parse(R"({"boats": [{"time": 1.0}], "next_boat": -1})"), &kCodePage, error));
    EXPECT_EQ(ferry->CursorIndex(), 1u) << "-1 is the end";
    FerryManager::Destruct(std::move(ferry));
}

}  // namespace
}  // namespace tdm::world
