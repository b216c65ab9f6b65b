// The events manager: scripted schedules ticked through the world clock,
// each case's state after every tick written into a trace and compared with
// the expected one; the effects of every kind; and loading the saved cursor.
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/Counter.h"
#include "foundation/GameRandom.h"
#include "object/fakes/FakeObject.h"
#include "world/managers/EventManager.h"
#include "world/managers/ManagerCounters.h"
#include "world/support/EventTestWorld.h"

namespace tdm::world {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Builds the event most schedules here use: its effect is a single number, the water level, which
// is easy to read back from a trace.
DisasterEvent Contamination(std::uint32_t day, float hour, float duration, float level) {
    DisasterEvent event;
    event.kind = kDisasterWaterContamination;
    event.day = day;
    event.hour = hour;
    event.duration = duration;
    event.value = level;
    return event;
}

// Gives the same timing to another kind. What that kind needs besides, such as scale, area, target
// or beer type, is set by the caller.
DisasterEvent Of(std::int32_t kind, std::uint32_t day, float hour, float duration) {
    DisasterEvent event = Contamination(day, hour, duration, 0.0f);
    event.kind = kind;
    return event;
}

// %g keeps six significant digits, so 0.1f, which is not exactly 0.1, still prints as 0.1 and can
// be compared as text.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Only a Tick moves the clock, updates the manager and adds to the trace; the other two steps
// change the schedule between ticks.
struct AddEvent { DisasterEvent event; };
struct Tick { std::uint32_t day; float hour; };
struct Repeat { std::int32_t days; };
using Step = std::variant<AddEvent, Tick, Repeat>;

struct EventCase {
    const char* name;
    std::vector<Step> steps;
    // After every tick: the running indices, the cursor, the repeat offset,
    // the water level, the thunder level and the schedule's days; ticks
    // separated by " | ".
    const char* trace;
};

// Start and end must both be strictly passed: 10:00 plus 16 hours is 02:00 on day 4, and a tick at
// exactly 2.0 still shows the event running. In the sorting case the second day 2 event goes in at
// index 1, where the cursor stands, so the cursor moves to 2 and that event never starts. The day
// 1 event then lifts the running index from 0 to 1 and the cursor to 3. The last tick there ends
// one event and starts another, and the water must show the new level, not the reset.
const std::vector<EventCase> kCases = {
    {"a 16-hour event from day 3 10:00 still runs at day 4 02:00 and ends at the first tick after",
     {AddEvent{Contamination(3, 10.0f, 16.0f, 0.25f)}, Tick{3, 10.5f}, Tick{4, 2.0f}, Tick{4, 2.01f}},
     "run=[0] next=1 off=0 water=0.25 thunder=0 days=3 | run=[0] next=1 off=0 water=0.25 thunder=0 days=3 | "
     "run=[] next=1 off=0 water=0 thunder=0 days=3"},
    {"an event whose duration is not a number ends at the first tick after it started",
     {AddEvent{Contamination(0, 1.0f, kNaN, 0.5f)}, Tick{0, 1.5f}, Tick{0, 1.5f}},
     "run=[0] next=1 off=0 water=0.5 thunder=0 days=0 | run=[] next=1 off=0 water=0 thunder=0 days=0"},
    {"two events of one day and hour start in the order added, once the hour has passed",
     {AddEvent{Contamination(1, 6.0f, 1.0f, 0.1f)}, AddEvent{Contamination(1, 6.0f, 1.0f, 0.2f)}, Tick{1, 6.0f},
      Tick{1, 6.5f}},
     "run=[] next=0 off=0 water=0 thunder=0 days=1,1 | run=[0,1] next=2 off=0 water=0.2 thunder=0 days=1,1"},
    {"a schedule repeats two days on in the tick its last event ends, and not while one runs",
     {Repeat{2}, AddEvent{Contamination(1, 10.0f, 1.0f, 0.1f)}, AddEvent{Contamination(2, 10.0f, 1.0f, 0.2f)},
      Tick{1, 10.5f}, Tick{1, 11.5f}, Tick{2, 10.5f}, Tick{2, 11.5f}, Tick{2, 12.0f}, Tick{3, 10.5f}},
     "run=[0] next=1 off=0 water=0.1 thunder=0 days=1,2 | run=[] next=1 off=0 water=0 thunder=0 days=1,2 | "
     "run=[1] next=2 off=0 water=0.2 thunder=0 days=1,2 | run=[] next=0 off=2 water=0 thunder=0 days=3,4 | "
     "run=[] next=0 off=2 water=0 thunder=0 days=3,4 | run=[0] next=1 off=2 water=0.1 thunder=0 days=3,4"},
    {"an event out of order is sorted in after its equals; the cursor and running indices at or after move up",
     {AddEvent{Contamination(2, 8.0f, 5.0f, 0.1f)}, AddEvent{Contamination(3, 8.0f, 1.0f, 0.2f)}, Tick{2, 9.0f},
      AddEvent{Contamination(2, 8.0f, 1.0f, 0.3f)}, AddEvent{Contamination(1, 0.0f, 1.0f, 0.4f)}, Tick{2, 9.5f},
      Tick{3, 9.0f}},
     "run=[0] next=1 off=0 water=0.1 thunder=0 days=2,3 | run=[1] next=3 off=0 water=0.1 thunder=0 days=1,2,2,3 | "
     "run=[3] next=4 off=0 water=0.2 thunder=0 days=1,2,2,3"},
    {"a storm sets the thunder level and ends it; a strike never runs",
     {AddEvent{[] { DisasterEvent e = Of(kDisasterLightning, 0, 5.0f, 2.0f); e.scale = 4; return e; }()},
      AddEvent{Of(kDisasterStrike, 0, 5.0f, 9.0f)}, Tick{0, 6.0f}, Tick{0, 7.5f}},
     "run=[0] next=2 off=0 water=0 thunder=4 days=0,0 | run=[] next=2 off=0 water=0 thunder=0 days=0,0"},
};

class EventManagerTest : public ::testing::Test {
protected:
    std::string State() {
        const EventManager& events = *test_world.events;
        std::string text = "run=[";
        for (std::size_t i = 0; i < events.current_events.size(); ++i) {
            text += (i ? "," : "") + std::to_string(events.current_events[i]);
        }
        text += "] next=" + std::to_string(events.next_event) + " off=" + std::to_string(events.current_day_offset) +
                " water=" + Number(test_world.world.fakes.world.water_contamination) +
                " thunder=" + std::to_string(test_world.weather->strike_level) + " days=";
        for (std::uint32_t i = 0; i < events.event_count; ++i) text += (i ? "," : "") + std::to_string(events.events[i].day);
        // Checked at every tick of every script: the separate count has to follow the list.
        EXPECT_EQ(events.current_event_count, events.current_events.size());
        return text;
    }

    void Clock(std::uint32_t day, float hour) {
        test_world.world.fakes.world.game_day = day;
        test_world.world.fakes.world.day_time = hour;
    }

    testing::EventTestWorld test_world;
};

TEST_F(EventManagerTest, ScriptedSchedulesRunThroughTheirTicks) {
    for (const EventCase& test : kCases) {
        // The old manager goes to Destruct before the next is constructed, because both calls
        // write the one events slot in the game context, and a late Destruct could clear the slot
        // of the new manager.
        EventManager::Destruct(std::move(test_world.events));
        test_world.events = EventManager::Construct();
        // The fake world outlives the managers, so water left by one case would show in the next
        // trace.
        test_world.world.fakes.world.water_contamination = 0.0f;
        std::string trace;
        for (const Step& step : test.steps) {
            if (const AddEvent* add = std::get_if<AddEvent>(&step)) {
                test_world.events->AddEvent(add->event);
            } else if (const Repeat* repeat = std::get_if<Repeat>(&step)) {
                test_world.events->day_offset = repeat->days;
            } else if (const Tick* tick = std::get_if<Tick>(&step)) {
                Clock(tick->day, tick->hour);
                test_world.events->Update();
                trace += (trace.empty() ? "" : " | ") + State();
            }
        }
        EXPECT_EQ(trace, test.trace) << test.name;
    }
}

TEST_F(EventManagerTest, EndTimesCarryWholeDaysAndStopAtTheLastDay) {
    struct Case {
        float hour;
        float duration;
        std::uint32_t day;
        std::uint32_t end_day;
        double end_hour;  // NaN: not a number
    };
    // Hour plus duration is split into whole days and a rest: 23.5 + 0.5 gives hour 0 of the next
    // day, and 72.25 gives three days and 0.25. A negative sum is not carried back, so 12 - 30
    // stays on day 5 at hour -18. The day stops at 4294967295 instead of wrapping, while the rest
    // is still taken: 1 + 48 hours on that day leaves hour 1. A NaN duration adds no days;
    // infinity goes to the last day.
    const Case cases[] = {
        {10.0f, 16.0f, 3, 4, 2.0},
        {23.5f, 0.5f, 0, 1, 0.0},
        {0.0f, 72.25f, 7, 10, 0.25},
        {12.0f, -30.0f, 5, 5, -18.0},
        {20.0f, 1e30f, 4294967290u, 4294967295u, std::nan("")},
        {1.0f, 48.0f, 4294967295u, 4294967295u, 1.0},
        {1.0f, kNaN, 9, 9, std::nan("")},
        {1.0f, std::numeric_limits<float>::infinity(), 9, 4294967295u, std::nan("")},
    };
    for (const Case& test : cases) {
        const DisasterEnd end = EndOfDisaster(Contamination(test.day, test.hour, test.duration, 0.0f));
        EXPECT_EQ(end.day, test.end_day) << test.hour << " + " << test.duration;
        if (std::isnan(test.end_hour)) {
            // A huge duration leaves a remainder of rounding only; infinity and NaN leave NaN.
            if (std::isinf(test.duration) || std::isnan(test.duration)) {
                EXPECT_TRUE(std::isnan(end.hour));
            } else {
                // For 1e30 the rest depends on how the float rounds, so just its upper limit is
                // checked.
                EXPECT_LT(end.hour, 24.0);
            }
        } else {
            EXPECT_DOUBLE_EQ(end.hour, test.end_hour) << test.hour << " + " << test.duration;
        }
    }
}

TEST_F(EventManagerTest, SharksArePlacedInTheirAreaAndToldWhenTheAttackEnds) {
    DisasterEvent attack = Of(kDisasterSharks, 0, 5.0f, 1.0f);
    attack.scale = 3;
    attack.area = {100, 200, 104, 200};  // a height of 0: every shark on y0
    // Takes index 0, so the attack gets index 1, the number expected below as the sharks' owner. A
    // default of 0 could not pass for it.
    test_world.events->AddEvent(Contamination(0, 1.0f, 0.5f, 0.0f));
    test_world.events->AddEvent(attack);
    foundation::GameSrand(11);
    const std::uint64_t draws = foundation::GameRandCalls();
    Clock(0, 5.5f);
    test_world.events->Update();
    // Three sharks with two coordinates each make 6 draws. Drawing for an empty height too keeps
    // the number of draws independent of the area's shape.
    EXPECT_EQ(foundation::GameRandCalls(), draws + 6) << "two draws per shark, also for an empty height";
    ASSERT_EQ(test_world.sharks.size(), 3u);
    // Turns the recorded placements into objects. This has to come before the second tick, whose
    // closing message needs objects to receive it.
    test_world.SpawnSharks();
    for (const auto& shark : test_world.sharks) {
        EXPECT_STREQ(shark.placement.name.data(), "Shark");
        EXPECT_EQ(shark.placement.owner, 1);
        EXPECT_EQ(shark.placement.area, attack.area);
        EXPECT_GE(shark.placement.position[0], 100.0f);
        EXPECT_LT(shark.placement.position[0], 104.0f);
        EXPECT_EQ(shark.placement.position[1], 200.0f);
    }
    for (const auto& placed : test_world.world.fakes.world.placed) {
        EXPECT_EQ(placed.message.sender, -2);
        EXPECT_EQ(placed.message.receiver, -2);
        EXPECT_EQ(placed.message.type, 0);
        EXPECT_EQ(placed.message.data, 13);
    }
    Clock(0, 6.5f);
    test_world.events->Update();
    for (const auto& shark : test_world.sharks) {
        // The cast is unchecked and relies on the spawned sharks being FakeMover objects, which
        // record what they receive. Exactly one message means that the start of the attack sent
        // them none.
        const auto* mover = static_cast<object::fakes::FakeMover*>(test_world.world.objects.manager->FindById(shark.id));
        ASSERT_EQ(mover->received.size(), 1u);
        EXPECT_EQ(mover->received[0].type, 2);
        EXPECT_EQ(mover->received[0].sender, 1);
        EXPECT_EQ(mover->received[0].data, 1);
    }
}

TEST_F(EventManagerTest, ABeerShortageSwitchesItsBarsAndTellsThePlayerBothWays) {
    // The shortage is of beer 0, so the second bar, with beer 1, shows that other beers are left
    // alone.
    object::Prop& lager_bar = test_world.AddBar(0, 200.0f, 200.0f);
    object::Prop& ale_bar = test_world.AddBar(1, 600.0f, 200.0f);
    DisasterEvent shortage = Of(kDisasterBeerShortage, 0, 8.0f, 2.0f);
    shortage.beer_type = 0;
    shortage.replacement_beer = 2;
    shortage.replacement_strength = 0.75f;
    test_world.events->AddEvent(shortage);
    auto& bars = test_world.world.fakes.buildings.records;
    auto& dialogs = test_world.world.fakes.gui.dialogs;

    Clock(0, 9.0f);
    test_world.events->Update();
    EXPECT_EQ(bars[lager_bar.id].beer_type, 2);
    EXPECT_EQ(bars[lager_bar.id].beer_strength, 0.75f);
    EXPECT_EQ(bars[ale_bar.id].beer_type, 1);
    EXPECT_EQ(test_world.tables.params.beers[0].offered, 0);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].name, "MessageOKBox");
    // data is an untyped pointer, read here as a text key. It is read after Update has returned,
    // so the text must outlive that call.
    EXPECT_STREQ(static_cast<const char*>(dialogs[0].data), "BEER_SHORTAGE_TYPE_LAGER");
    EXPECT_EQ(dialogs[0].owner, nullptr);
    EXPECT_EQ(dialogs[0].placement, 1);

    Clock(0, 10.5f);
    test_world.events->Update();
    EXPECT_EQ(test_world.tables.params.beers[0].offered, 1);
    EXPECT_EQ(bars[lager_bar.id].beer_type, 2) << "the bars keep the replacement";
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_STREQ(static_cast<const char*>(dialogs[1].data), "BEER_RESTORED_TYPE_LAGER");
}

TEST_F(EventManagerTest, AStrikeHitsItsTargetAndOneWithoutTargetIsSkipped) {
    // A building that is not the target, so that a strike on just any building would be noticed.
    test_world.world.AddBuilding("Shed", 0, 900.0f, 900.0f);
    const object::Prop& generator = test_world.AddBar(-1, 200.0f, 200.0f, "POWERGEN");
    DisasterEvent strike = Of(kDisasterStrike, 0, 5.0f, 1.0f);
    test_world.events->AddEvent(Of(kDisasterStrike, 0, 4.0f, 1.0f));  // no target
    // The building is named in capitals and the target in small letters, so the match has to
    // ignore case.
    strike.target = "powergen";
    test_world.events->AddEvent(strike);
    // Only the first strike is due by now. Skipping it must still move the cursor on, or the
    // strike at 5 would never have its turn.
    Clock(0, 4.5f);
    test_world.events->Update();
    EXPECT_FALSE(test_world.weather->strikes);
    Clock(0, 5.5f);
    test_world.events->Update();
    EXPECT_TRUE(test_world.weather->strikes);
    EXPECT_EQ(test_world.weather->strike_building, generator.id);
    // A strike is over at once and is not listed as running, despite its duration of 1 hour.
    EXPECT_TRUE(test_world.events->current_events.empty());
}

// The saved count of 7 disagrees with the list of one; after loading, the count follows the list.
// A cursor of 2 in a schedule of 2 is allowed and means that no event is left to start.
constexpr const char* kFullSection = R"({"event_count": 2, "next_event": 2, "current_event_count": 7,
    "current_events": [0], "day_offset": 3, "current_day_offset": 6})";

TEST_F(EventManagerTest, LoadingPutsTheCursorBackOrNamesTheFirstFaultAndChangesNothing) {
    // For a failing section the last two fields repeat the state set up before the load: cursor 1
    // and event 0 running. An empty object does load, and absent entries then count as zero or
    // empty.
    struct Case {
        const char* section;
        const char* error;  // empty: loads
        std::uint32_t next_event;
        std::vector<std::uint32_t> running;
    };
    // A running index must be below event_count, while the cursor may equal it. Some sections put
    // good entries before the bad one, to show that nothing is kept from a load that fails part of
    // the way.
    const Case cases[] = {
        {kFullSection, "", 2, {0}},
        {R"({})", "", 0, {}},
        {R"([])", "EventManager.section is not an object", 1, {0}},
        {R"({"next_event": "soon"})", "EventManager.next_event: no state soon", 1, {0}},
        {R"({"event_count": 3})", "EventManager.event_count: beyond the schedule", 1, {0}},
        {R"({"event_count": 2, "next_event": 3})", "EventManager.next_event: beyond the schedule", 1, {0}},
        {R"({"event_count": 2, "next_event": -1})", "EventManager.next_event: beyond the schedule", 1, {0}},
        {R"({"event_count": 2, "next_event": 1, "current_events": [0, 2]})",
         "EventManager.current_events[]: beyond the schedule", 1, {0}},
        {R"({"event_count": 2, "next_event": 1, "current_events": [0, 1.5]})",
         "EventManager.current_events[]: not an integer", 1, {0}},
        {R"({"event_count": 2, "current_events": 4})", "EventManager.current_events: not a list", 1, {0}},
        {R"({"event_count": 2, "day_offset": 2.5, "current_day_offset": 6})", "EventManager.day_offset: not an integer",
         1, {0}},
    };
    for (const Case& test : cases) {
        EventManager::Destruct(std::move(test_world.events));
        test_world.events = EventManager::Construct();
        EventManager& events = *test_world.events;
        DisasterEvent shortage = Of(kDisasterBeerShortage, 1, 8.0f, 50.0f);
        shortage.beer_type = 1;
        events.AddEvent(shortage);
        events.AddEvent(Contamination(2, 8.0f, 1.0f, 0.5f));
        // A running state the load replaces: the shortage started.
        events.next_event = 1;
        events.current_events = {0};
        events.current_event_count = 1;
        // The parameter tables outlast the managers, and a successful load takes beer 1 off offer,
        // so it is put back before each load.
        test_world.tables.params.beers[1].offered = 1;

        events.day_offset = 4;
        events.current_day_offset = 9;
        // A copy by value: its days would differ from the manager's if a failed load had already
        // shifted the schedule.
        const std::vector<DisasterEvent> schedule = events.events;

        // Starts out filled because a successful load must also clear the text.
        std::string error = "stale";
        const bool loaded = events.Load(nlohmann::json::parse(test.section), error);
        EXPECT_EQ(error, test.error) << test.section;
        EXPECT_EQ(loaded, error.empty());
        if (!loaded) {
            // A failed load leaves every field, the schedule's days and the beers as they were.
            EXPECT_EQ(events.events, schedule) << test.section;
            EXPECT_EQ(events.event_count, 2u) << test.section;
            EXPECT_EQ(events.day_offset, 4) << test.section;
            EXPECT_EQ(events.current_day_offset, 9) << test.section;
            EXPECT_EQ(test_world.tables.params.beers[1].offered, 1) << test.section;
        }
        EXPECT_EQ(events.next_event, test.next_event) << test.section;
        EXPECT_EQ(events.current_events, test.running) << test.section;
        EXPECT_EQ(events.current_event_count, events.current_events.size()) << test.section;
        for (std::uint32_t index : events.current_events) EXPECT_LT(index, events.event_count) << test.section;
    }
    // The first case in full: the schedule moves six days on and the running shortage's beer is out again.
    EventManager::Destruct(std::move(test_world.events));
    test_world.events = EventManager::Construct();
    DisasterEvent shortage = Of(kDisasterBeerShortage, 1, 8.0f, 50.0f);
    shortage.beer_type = 1;
    test_world.events->AddEvent(shortage);
    test_world.events->AddEvent(Contamination(2, 8.0f, 1.0f, 0.5f));
    std::string error;
    // The section holds no events, only the place in them, so the schedule has to be added before
    // loading.
    ASSERT_TRUE(test_world.events->Load(nlohmann::json::parse(kFullSection), error)) << error;
    // The shift is current_day_offset: 1 + 6 = 7 and 2 + 6 = 8. day_offset 3 is the step for a
    // later repeat and does not move the days now.
    EXPECT_EQ(test_world.events->events[0].day, 7u);
    EXPECT_EQ(test_world.events->events[1].day, 8u);
    EXPECT_EQ(test_world.events->day_offset, 3);
    // The shortage is listed as running, so its effect on the offer must be put in force again by
    // the load.
    EXPECT_EQ(test_world.tables.params.beers[1].offered, 0);
}

TEST_F(EventManagerTest, ConstructAndDestructHoldTheEventsSlotAndCountAfterTheirWork) {
    EXPECT_EQ(game::GameContext::Get().events, test_world.events.get());
    const auto calls = [](const char* label) { return foundation::FindCounter(label)->calls.load(); };
    const std::uint64_t added = calls(counters::kEventsAddEvent);
    const std::uint64_t updated = calls(counters::kEventsUpdate);
    const std::uint64_t loads = calls(counters::kEventsLoad);
    test_world.events->AddEvent(Contamination(0, 1.0f, 1.0f, 0.1f));
    test_world.events->Update();
    // The section below is an array, which Load refuses; the refused call counts all the same.
    std::string error;
    (void)test_world.events->Load(nlohmann::json::array(), error);
    EXPECT_EQ(calls(counters::kEventsAddEvent), added + 1);
    EXPECT_EQ(calls(counters::kEventsUpdate), updated + 1);
    EXPECT_EQ(calls(counters::kEventsLoad), loads + 1);
    EventManager::Destruct(std::move(test_world.events));
    EXPECT_EQ(game::GameContext::Get().events, nullptr);
    EventManager::Destruct(nullptr);
    // Gives the fixture a manager again, so that it is taken down in the same state as after the
    // other tests.
    test_world.events = EventManager::Construct();
}

}  // namespace
}  // namespace tdm::world
