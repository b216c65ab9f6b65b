// The world tick over a headless world: the power totals and shedding, the
// day cycle, the update and deletion passes, the pause, the missing-staff
// check, and the camera, zoom, hotkeys and draw passes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content/WorldParams.h"
#include "content/tuning/FeedbackVocabulary.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/GameRandom.h"
#include "object/Base.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"
#include "world/World.h"
#include "world/WorldCounters.h"
#include "world/fakes/FakeBuildingPower.h"
#include "world/managers/FeedbackManager.h"
#include "world/managers/FerryManager.h"
#include "world/support/HeadlessWorld.h"

namespace tdm::world {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::CallLog;
using testing::FakeMapView;
using testing::HeadlessWorld;
using testing::ReceivedMessages;

// Random numbers a test scripts; the default generator when none are left.
std::deque<int>& ScriptedRandoms() {
    // Built on the first call and shared by the whole process, so numbers one test leaves unused
    // would reach the next; SetUp clears it for that reason.
    static std::deque<int> randoms;
    return randoms;
}
// Installed as the game's generator by SetUp. Each draw takes the front number, and an empty queue
// falls through to the default generator, so a test has to script only the draws whose outcome it
// checks.
int ScriptedRand() {
    if (ScriptedRandoms().empty()) {
        return foundation::DefaultGameRand();
    }
    const int next = ScriptedRandoms().front();
    ScriptedRandoms().pop_front();
    return next;
}

// What the recording objects saw, in order.
std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

// An object that records its updates and its exit actions, with the world's
// building count at the moment of the exit.
class TickObject : public testing::HeadlessObject {
public:
    using HeadlessObject::HeadlessObject;
    // Logs the id instead of doing any work, so the event list shows which objects an update pass
    // reached and in what order.
    bool Update() override {
        Events().push_back("update " + std::to_string(id));
        return true;
    }
    // Reads the building count through CurrentWorld() at the moment of the call. That makes the
    // order of bookkeeping and exit action visible: a count already lowered proves that the
    // bookkeeping ran first.
    bool OnExitState() override {
        const World* world = CurrentWorld();
        Events().push_back("exit " + std::to_string(id) + " buildings " + std::to_string(world->buildings));
        return true;
    }
    // Has the plain function form that SetObjectFactory takes, so one function can serve for every
    // class id.
    static std::unique_ptr<object::Base> Make(const char* name) { return std::make_unique<TickObject>(name); }
};

// The label must belong to a registered counter, as the lookup result is used without a null
// check. Counts carry over from earlier work in the process, so the tests compare against a
// reading taken beforehand and not against fixed numbers.
std::uint64_t Calls(const char* label) { return foundation::FindCounter(label)->calls.load(); }

// Gives each test the built s1 world with its three object lists emptied, so that a test knows
// every object in it by having added it.
class WorldTickTest : public ::testing::Test {
protected:
    // The order matters. Factories are set before the world is built, so that objects are made as
    // recording ones, and the logs are cleared last, so that neither the build nor the emptying
    // shows up in what a test reads.
    void SetUp() override {
        // The counter has eight bits, so this loop ends only while kMaxClassId is below 255; at
        // 255 the increment would wrap to 0.
        for (std::uint8_t class_id = 1; class_id <= object::kMaxClassId; ++class_id) {
            object::SetObjectFactory(class_id, &TickObject::Make);
        }
        world_ = &headless_.Build("s1");
        // The array holds copies of the three lists. Walking the manager's own vectors while
        // DestroyObject takes entries out of them would invalidate the iterators.
        const std::vector<object::Base*> lists[] = {world_->objects()->buildings(), world_->objects()->guests(),
                                                    world_->objects()->others()};
        for (const std::vector<object::Base*>& list : lists) {
            for (object::Base* object : list) {
                world_->objects()->DestroyObject(object->id);
            }
        }
        // Comes after the build, so the world is set up without drawing from the scripted queue.
        foundation::SetGameRandGenerator(&ScriptedRand);
        ScriptedRandoms().clear();
        Events().clear();
        CallLog().clear();
        ReceivedMessages().clear();
    }
    // Resets the state that outlives the fixture: the generator hook, the static recording switch
    // and the view flags in the global context. Without this, the flag set by the draw test would
    // darken the frames of later tests.
    void TearDown() override {
        foundation::SetGameRandGenerator(nullptr);
        FakeMapView::record_frames = false;
        game::GameContext::Get().view.flags = {};
    }

    // A building of the catalogue entry `index`, whose power and behaviour
    // the test sets.
    object::Base& AddBuilding(std::size_t index, std::int32_t power_value, std::int32_t behaviour = 0) {
        // This changes the world's own catalogue entry, not a copy, so two buildings of one index
        // share the last power and behaviour set. Tests use a new index for each different value.
        // Negative power marks a generator and positive power a consumer; at() throws for an index
        // outside the catalogue.
        content::BuildingDefinition& definition = world_->params()->buildings.at(index);
        definition.power = power_value;
        definition.behavior = behaviour;
        object::Base* building = world_->objects()->Create(definition.key.c_str(), object::kBuildingClass);
        building->SetType(object::kBuildingClass);
        return *building;
    }
    // The class id decides which of the manager's lists the object belongs to; the tests use 3 for
    // a guest and ids such as 6, 7 and 12 for the others.
    object::Base& AddObject(std::uint8_t class_id) {
        object::Base* object = world_->objects()->Create("object", class_id);
        object->SetType(class_id);
        return *object;
    }
    testing::ScopedFakeServices& services() { return headless_.services(); }
    // The cast is unchecked and relies on the headless world having a FakeMapView as its map view.
    FakeMapView& view() { return *static_cast<FakeMapView*>(world_->map_view()); }

    HeadlessWorld headless_;
    // Points into headless_, which owns the world, so it is valid only after SetUp and while the
    // fixture lives.
    World* world_ = nullptr;
    // Holds the output, the closed state and the job flags for each building. Tests write them
    // before a sum and read closed_for_power back to see what was shed. Being declared last, it is
    // destroyed before the headless world.
    testing::ScopedFakeBuildingPower power_;
};

// The table fixes what each total counts. Use adds every consumer, even a closed one; demand
// leaves closed ones out. Maximum adds the rated power of generators without a build or demolition
// job, and current adds what generators really give. With a closed 50 and an open 40, use is 90
// and demand 40; a generator rated 100 that gives 75 has maximum 100 and current 75.
TEST_F(WorldTickTest, TheFourTotalsOfTheBuildingSets) {
    // The last four fields go into the power fake in this order, while power goes into the
    // catalogue entry.
    struct Building {
        std::int32_t power;
        std::int32_t output;
        bool closed = false;
        bool build_job = false;
        bool demolish_job = false;
    };
    struct Case {
        const char* name;
        std::vector<Building> buildings;
        float use, max, current, demand;
    };
    const Case cases[] = {
        {"none", {}, 0, 0, 0, 0},
        {"sound generator and a consumer", {{-100, 100}, {40, 40}}, 40, 100, 100, 40},
        {"worn generator", {{-100, 75}, {50, 50}, {40, 40}}, 90, 100, 75, 90},
        {"closed consumer", {{-100, 100}, {50, 50, true}, {40, 40}}, 90, 100, 100, 40},
        {"demolition job", {{-100, 100, false, false, true}, {40, 40}}, 40, 0, 100, 40},
        {"build job", {{-100, 0, true, true}, {40, 40}}, 40, 0, 0, 40},
        {"no generator", {{0, 0}, {30, 30}}, 30, 0, 0, 30},
    };
    for (const Case& c : cases) {
        // Walks a copy, because DestroyObject changes the list behind buildings().
        for (object::Base* b : std::vector<object::Base*>(world_->objects()->buildings())) {
            world_->objects()->DestroyObject(b->id);
        }
        std::size_t index = 0;
        for (const Building& b : c.buildings) {
            // The index moves on with each building, so that one building's power does not
            // overwrite the catalogue entry of another in the same case.
            object::Base& building = AddBuilding(index++, b.power);
            power_[building] = {b.output, b.closed, b.build_job, b.demolish_job};
        }
        const Power totals = world_->SumBuildingPower(world_->objects()->buildings());
        EXPECT_EQ(totals.power_use, c.use) << c.name;
        EXPECT_EQ(totals.max_power, c.max) << c.name;
        EXPECT_EQ(totals.current_power, c.current) << c.name;
        EXPECT_EQ(totals.power_demand, c.demand) << c.name;
        // UpdateBuildingTotals may also shed a building, which would lower the demand under test.
        // The number 0 picks the first building, which in each filled case is a generator or has
        // zero power and is spared, so the totals stay as in the table. Using assign also drops a
        // number the last case did not draw.
        ScriptedRandoms().assign({0});
        world_->UpdateBuildingTotals();
        EXPECT_EQ(world_->power.power_demand, c.demand) << c.name;
        EXPECT_EQ(world_->power.max_power, c.max) << c.name;
    }
}

// The drawn number modulo the building count picks one candidate, and the result is its list
// index, or -1 if it is spared. With four buildings, 7 picks index 3, the one under demolition,
// and 6 picks index 2, the bar, which is closed. The generator at 0 and the behaviour 1 building
// at 1 are spared.
TEST_F(WorldTickTest, ScriptedPicksShedOrSpare) {
    constexpr std::int32_t kHotel = 1;
    object::Base& generator = AddBuilding(0, -100);
    power_[generator].output = 75;
    object::Base& hotel = AddBuilding(1, 30, kHotel);
    power_[hotel].output = 30;
    object::Base& bar = AddBuilding(2, 60);
    power_[bar].output = 60;
    // Reuses catalogue entry 2 with the same power of 60, so the bar's definition is unchanged.
    object::Base& demolished = AddBuilding(2, 60);
    power_[demolished].demolish_job = true;
    const struct {
        int random;
        std::int32_t result;
    } picks[] = {{0, -1}, {1, -1}, {4 + 3, -1}, {4 + 2, 2}, {2, -1}};
    // The order of the picks counts: 6 closes the bar, so the last pick, 2, lands on the same
    // building and gives -1 because it is already closed.
    for (const auto& pick : picks) {
        ScriptedRandoms().assign({pick.random});
        CallLog().clear();
        // ShedPowerLoad is called directly here, without UpdateBuildingTotals, so the stored
        // totals are refreshed by hand to reflect what the previous pick closed.
        world_->power = world_->SumBuildingPower(world_->objects()->buildings());
        const std::uint64_t before = foundation::GameRandCalls();
        EXPECT_EQ(world_->ShedPowerLoad(world_->objects()->buildings()), pick.result) << pick.random;
        // Exactly one draw even when the candidate is spared: a miss is not retried within the
        // call. This keeps the number of draws, and with it the random sequence, predictable.
        EXPECT_EQ(foundation::GameRandCalls(), before + 1);
        if (pick.result >= 0) {
            EXPECT_THAT(CallLog(), ElementsAre("shed " + std::to_string(bar.id)));
        } else {
            EXPECT_THAT(CallLog(), ElementsAre());
        }
    }
    // Every consumer closed: no demand, no number drawn.
    power_[hotel].closed_for_power = true;
    // The bar needs no line here, as the picks above have closed it.
    power_[demolished].closed_for_power = true;
    world_->power = world_->SumBuildingPower(world_->objects()->buildings());
    const std::uint64_t before = foundation::GameRandCalls();
    EXPECT_EQ(world_->ShedPowerLoad(world_->objects()->buildings()), -1);
    EXPECT_EQ(foundation::GameRandCalls(), before);
    // At full output nothing is shed however large the demand.
    world_->SetPowerTotals(500.0f, 100.0f, 100.0f);
    // SetPowerTotals takes only three values, so the demand is set separately.
    world_->power.power_demand = 500.0f;
    EXPECT_EQ(world_->ShedPowerLoad(world_->objects()->buildings()), -1);
    EXPECT_EQ(foundation::GameRandCalls(), before);
    // An empty list must return before any pick, since a modulo by its size would divide by zero.
    EXPECT_EQ(world_->ShedPowerLoad({}), -1);
}

// No numbers are scripted, so the picks come from the default generator and may land on the
// zero-power building or on one already closed. Fifty updates leave ample room for both consumers
// to be hit. The zero-power building stays open, and use stays at 20 + 5 = 25 while demand falls
// to 0.
TEST_F(WorldTickTest, WithoutGeneratorsEveryPoweredConsumerIsShedInTheEnd) {
    object::Base& zero = AddBuilding(0, 0);
    object::Base& first = AddBuilding(1, 20);
    object::Base& second = AddBuilding(2, 5);
    for (int tick = 0; tick < 50; ++tick) {
        world_->UpdateBuildingTotals();
    }
    EXPECT_FALSE(power_[zero].closed_for_power);
    EXPECT_TRUE(power_[first].closed_for_power);
    EXPECT_TRUE(power_[second].closed_for_power);
    EXPECT_EQ(world_->power.power_demand, 0.0f);
    EXPECT_EQ(world_->power.power_use, 25.0f);
}

// A day rolls over when the hour is lower than the previous one, as from 23.9 to 0.1; an hour
// changes when the whole parts differ, so 18.5 to 19.5 counts and 18.2 to 18.9 does not. A new day
// sends 38 to every object and then the hourly 85 to classes 7 and 12. Entering hour 19 or 7 also
// switches the music.
TEST_F(WorldTickTest, TheDayCycleTable) {
    object::Base& b1 = AddBuilding(0, 0);
    object::Base& b2 = AddBuilding(1, 0);
    object::Base& manager = AddObject(6);
    object::Base& lifeguard = AddObject(7);
    object::Base& rep = AddObject(12);
    object::Base& guest = AddObject(3);
    world_->clock.game_day = 5;
    const std::vector<std::string> new_day = {
        "38 " + std::to_string(b1.id),       "38 " + std::to_string(b2.id),        "38 " + std::to_string(manager.id),
        "38 " + std::to_string(lifeguard.id), "38 " + std::to_string(rep.id),       "38 " + std::to_string(guest.id),
        "85 " + std::to_string(lifeguard.id), "85 " + std::to_string(rep.id)};
    const std::vector<std::string> new_hour = {"85 " + std::to_string(lifeguard.id), "85 " + std::to_string(rep.id)};
    const struct {
        float before;
        float after;
        std::vector<std::string> messages;
        std::vector<std::string> calls;
        bool rolled;
    } cases[] = {
        {23.9f, 0.1f, new_day, {}, true},
        {18.5f, 19.5f, new_hour, {"music night"}, false},
        {18.2f, 18.9f, {}, {}, false},
        {6.5f, 7.5f, new_hour, {"music day"}, false},
        {24.0f, 0.01f, new_day, {}, true},
        // A NaN hour differs from every hour, and is below none.
        {std::numeric_limits<float>::quiet_NaN(), 3.0f, new_hour, {}, false},
    };
    for (const auto& c : cases) {
        ReceivedMessages().clear();
        CallLog().clear();
        // The day's figures start from nonzero values, so that a roll, which clears them, can be
        // told from no roll.
        world_->statistics.today_guest_arrivals = {4, 5};
        world_->statistics.today_guest_departures = {1, 2};
        world_->statistics.today_unhappy_departures = {3, 3};
        world_->finances.income_today = 100.0f;
        // Emptied before each case, because a roll is seen by the cursor having a value again.
        world_->ferry()->SetCursorIndex(std::nullopt);
        const std::uint64_t rolls = Calls(counters::kRollDailyStats);
        // Both times are written by hand, since UpdateDayCycle compares them and does not advance
        // the clock itself.
        world_->clock.previous_day_time = c.before;
        world_->clock.day_time = c.after;
        world_->UpdateDayCycle();
        // The full tick is not run here, so the handler is called directly to deliver anything
        // still queued before the log is read.
        world_->messages()->Update();
        std::vector<std::string> got;
        for (const testing::Received& r : ReceivedMessages()) {
            EXPECT_EQ(r.sender, -2);
            // The data of each message is the game day, set to 5 above.
            EXPECT_EQ(r.data, 5);
            got.push_back(std::to_string(r.type) + " " + std::to_string(r.receiver));
        }
        EXPECT_THAT(got, ElementsAreArray(c.messages)) << c.before << " " << c.after;
        EXPECT_THAT(CallLog(), ElementsAreArray(c.calls)) << c.before << " " << c.after;
        EXPECT_EQ(Calls(counters::kRollDailyStats), rolls + (c.rolled ? 1 : 0));
        EXPECT_EQ(world_->ferry()->CursorIndex().has_value(), c.rolled);
        EXPECT_EQ(world_->statistics.today_guest_arrivals[1], c.rolled ? 0 : 5);
        EXPECT_EQ(world_->statistics.today_guest_departures[0], c.rolled ? 0 : 1);
        EXPECT_EQ(world_->statistics.today_unhappy_departures[0], c.rolled ? 0 : 3);
        EXPECT_EQ(world_->finances.income_today, c.rolled ? 0.0f : 100.0f);
        // The stored time catches up in every case, including NaN. Otherwise the same change of
        // hour would be found again on the next call.
        EXPECT_EQ(world_->clock.previous_day_time, c.after);
    }
}

// An object marked waiting_for_death gets no more updates, but it stays in the world until
// ProcessDeletedObjects runs its exit action and removes it.
TEST_F(WorldTickTest, UpdatesWalkBackwardAndDeletionsRunExitActionsFirst) {
    object::Base& b1 = AddBuilding(0, 0);
    object::Base& b2 = AddBuilding(1, 0);
    object::Base& other = AddObject(6);
    object::Base& guest = AddObject(3);
    // Set by hand so that the drop from 2 to 1 can be read in the exit events.
    world_->buildings = 2;
    b1.waiting_for_death = true;
    world_->UpdateObjects();
    EXPECT_THAT(Events(), ElementsAre("update " + std::to_string(b2.id), "update " + std::to_string(other.id),
                                      "update " + std::to_string(guest.id)));
    Events().clear();
    CallLog().clear();
    guest.waiting_for_death = true;
    // The ids are copied first, because the references to both objects dangle once the deletions
    // have run.
    const std::int32_t b1_id = b1.id;
    const std::int32_t guest_id = guest.id;
    const std::uint64_t deleted = Calls(counters::kProcessDeletedObjectsDeleted);
    world_->ProcessDeletedObjects();
    // The counts drop in the bookkeeping, before the exit actions.
    EXPECT_THAT(Events(), ElementsAre("exit " + std::to_string(b1_id) + " buildings 1",
                                      "exit " + std::to_string(guest_id) + " buildings 1"));
    EXPECT_EQ(Calls(counters::kProcessDeletedObjectsDeleted), deleted + 2);
    EXPECT_EQ(world_->objects()->FindById(b1_id), nullptr);
    EXPECT_EQ(world_->objects()->FindById(guest_id), nullptr);
    EXPECT_EQ(world_->objects()->buildings().size(), 1u);
    EXPECT_THAT(CallLog(), ::testing::Contains("gui open-pending-dialogs"));
    CallLog().clear();
    // Nothing is left to delete in this second pass, so the pending dialogs are not opened: that
    // call belongs only to a pass that removed something.
    world_->ProcessDeletedObjects();
    EXPECT_THAT(CallLog(), ::testing::Not(::testing::Contains("gui open-pending-dialogs")));
}

// Speed level 2 turns a frame of 1 second into 4 seconds of game time. In a pause the delta is 0
// and no object updates, yet due messages, deletions, hotkeys and the clip reset still go on.
TEST_F(WorldTickTest, ATickAdvancesTheClockAndPausedOnlyClockAndUpdatesStand) {
    object::Base& building = AddBuilding(0, 0);
    world_->SetGameSpeedLevel(2);
    services().core.frame_delta = 1.0f;
    const float start = world_->clock.game_time;
    world_->Update();
    EXPECT_EQ(world_->clock.game_time, start + 4.0f);
    EXPECT_EQ(world_->clock.delta_time, 4.0f);
    EXPECT_THAT(Events(), ElementsAre("update " + std::to_string(building.id)));

    // A message due later, then paused with the clock past it.
    object::Message message;
    message.sender = -2;
    message.receiver = building.id;
    message.type = 99;
    building.SendMessageDelayed(message, 1.0f);
    // The message is due 1 second after sending and the clock is moved 2 seconds on, so it is
    // already due when the pause begins. A standing clock could not reach it.
    world_->clock.game_time += 2.0f;
    world_->clock.paused = true;
    object::Base& doomed = AddObject(6);
    doomed.waiting_for_death = true;
    // Kept because the object is gone by the time its id is checked.
    const std::int32_t doomed_id = doomed.id;
    services().input.pressed = {25};
    Events().clear();
    CallLog().clear();
    ReceivedMessages().clear();
    const float paused_time = world_->clock.game_time;
    world_->Update();
    EXPECT_EQ(world_->clock.game_time, paused_time);
    EXPECT_EQ(world_->clock.delta_time, 0.0f);
    EXPECT_THAT(Events(), ElementsAre("exit " + std::to_string(doomed_id) + " buildings " +
                                      std::to_string(world_->buildings)));
    EXPECT_EQ(world_->objects()->FindById(doomed_id), nullptr);
    ASSERT_EQ(ReceivedMessages().size(), 1u);
    EXPECT_EQ(ReceivedMessages()[0].type, 99);
    // Command 22 carries the pause state to change to, so it is 0 when the key is pressed in a
    // paused world.
    EXPECT_THAT(CallLog(), ::testing::Contains("command 22 0"));
    EXPECT_THAT(CallLog(), ::testing::Contains("gui close-pause-box"));
    EXPECT_EQ(services().renderer.clip.right, 800);
    EXPECT_EQ(services().renderer.clip.bottom, 600);

    // Suspended hotkeys are skipped; the debug cash key still works.
    CallLog().clear();
    world_->view_controls.hotkeys_suspended = true;
    services().input.held = {42, 56};
    services().input.pressed = {25, 5, 20};
    const float cash = world_->player()->cash;
    world_->Update();
    EXPECT_THAT(CallLog(), ::testing::Not(::testing::Contains("command 22 0")));
    EXPECT_EQ(world_->player()->cash, cash + 5000.0f);
    EXPECT_TRUE(world_->view_controls.debug_view);
}

TEST_F(WorldTickTest, TheTickCallsItsStepsInOrder) {
    // The map view logs its per-frame calls only while this is on; TearDown turns it off again.
    FakeMapView::record_frames = true;
    world_->Update();
    std::vector<std::string> frame;
    for (const std::string& line : CallLog()) {
        // A rfind from position 0 that returns 0 is a prefix test. Other log lines are dropped, so
        // only the order among the map view and provider steps is fixed.
        if (line.rfind("map-view", 0) == 0 || line.rfind("providers", 0) == 0) {
            frame.push_back(line);
        }
    }
    EXPECT_THAT(frame, ElementsAre("map-view apply-viewport", "providers rebuild", "map-view update-camera"));
}

TEST_F(WorldTickTest, TheMissingStaffCheckPicksACandidateAndMovesOnThreeHours) {
    // One game hour expressed in clock time, from which the three-hour wait is worked out.
    const float hour = static_cast<float>(world_->day_length) * (1.0f / 24.0f);
    world_->clock.game_time = 1000.0f;
    world_->clock.next_staff_feedback_time = 999.0f;
    // No staff at all: the scripted number picks the candidate r mod c.
    const std::size_t rows = content::FeedbackVocabulary::Get().missing_staff.size();
    ASSERT_GE(rows, 2u);
    // With no staff present every row is a candidate, so rows + 1 modulo rows leaves 1, the second
    // candidate. This shows the wrap and is why at least two rows are required.
    ScriptedRandoms().assign({static_cast<int>(rows + 1)});
    const std::uint64_t before = foundation::GameRandCalls();
    world_->CheckMissingStaffFeedback();
    EXPECT_EQ(foundation::GameRandCalls(), before + 1);
    EXPECT_EQ(world_->clock.next_staff_feedback_time, 1000.0f + 3.0f * hour);

    // Every listed class present: nothing drawn, the time still moves on.
    for (const content::MissingStaffRow& row : content::FeedbackVocabulary::Get().missing_staff) {
        AddObject(static_cast<std::uint8_t>(row.staff_class));
    }
    world_->clock.game_time = 2000.0f;
    world_->clock.next_staff_feedback_time = 1999.0f;
    world_->CheckMissingStaffFeedback();
    EXPECT_EQ(foundation::GameRandCalls(), before + 1);
    EXPECT_EQ(world_->clock.next_staff_feedback_time, 2000.0f + 3.0f * hour);

    // Not yet due, or NaN: nothing.
    world_->clock.next_staff_feedback_time = 2500.0f;
    world_->CheckMissingStaffFeedback();
    EXPECT_EQ(world_->clock.next_staff_feedback_time, 2500.0f);
    // A comparison with NaN is false, so the check counts as not due and leaves the next time
    // alone.
    world_->clock.game_time = std::numeric_limits<float>::quiet_NaN();
    world_->CheckMissingStaffFeedback();
    EXPECT_EQ(world_->clock.next_staff_feedback_time, 2500.0f);
}

// The drivers run the real code against the live world and so must put back what they change. The
// missing-staff drive makes 144 checks in one run, yet both clock values read the same afterwards.
TEST_F(WorldTickTest, TheMissingStaffDriveRunsTheGridAndRestoresBothTimes) {
    ASSERT_TRUE(World::InstallTickTestDrivers());
    world_->clock.game_time = 321.5f;
    world_->clock.next_staff_feedback_time = 300.0f;
    const std::uint64_t checks = Calls(counters::kCheckMissingStaffFeedback);
    foundation::FindCounter(counters::kCheckMissingStaffFeedbackDrive)->driver(1);
    EXPECT_EQ(Calls(counters::kCheckMissingStaffFeedback), checks + 144);
    EXPECT_EQ(world_->clock.game_time, 321.5f);
    EXPECT_EQ(world_->clock.next_staff_feedback_time, 300.0f);

    // The roll's drive restores the finances and the clock.
    world_->finances.income_today = 42.0f;
    world_->clock.game_day = 9;
    // A plain roll sets the day's income to 0, as the day cycle test shows, so the 42 still being
    // there proves that the finances were restored.
    foundation::FindCounter(counters::kRollDailyStats)->driver(1);
    EXPECT_EQ(world_->finances.income_today, 42.0f);
    EXPECT_EQ(world_->finances.profit_history[0], 0.0f);
    EXPECT_EQ(world_->clock.game_day, 9);
}

// The visible area doubles with each zoom step: 400 by 300, 800 by 600, 1600 by 1200. The origin
// moves so that the centre stays put: at zoom 1 it is 1000 + 400 = 1400, at zoom 0 it is 1200 +
// 200, and at zoom 2 it is 600 + 800.
TEST_F(WorldTickTest, ZoomChangesKeepTheMiddleOfTheScreen) {
    services().renderer.zoom = 1;
    view().camera_x = 1000;
    view().camera_y = 700;
    const struct {
        std::int32_t request;
        std::int64_t x;
        std::int64_t y;
    } steps[] = {{0, 1200, 850}, {1, 1000, 700}, {2, 600, 400}, {1, 1000, 700}, {2, 600, 400}, {0, 1200, 850}};
    // Each step starts from the camera the previous one left, so coming back to 1000, 700 also
    // shows that no rounding builds up. The last step jumps two levels at once.
    for (const auto& step : steps) {
        game::GameContext::Get().view.zoom = step.request;
        world_->ApplyZoomRequest();
        EXPECT_EQ(services().renderer.zoom, step.request);
        EXPECT_EQ(view().camera_x, step.x) << step.request;
        EXPECT_EQ(view().camera_y, step.y) << step.request;
    }
    // No change requested: nothing.
    CallLog().clear();
    // The renderer's zoom already equals the requested one, which is how the call knows that there
    // is nothing to do.
    world_->ApplyZoomRequest();
    EXPECT_THAT(CallLog(), ElementsAre());
    // An origin near 0 goes negative instead of wrapping.
    view().camera_x = 10;
    view().camera_y = 5;
    services().renderer.zoom = 1;
    game::GameContext::Get().view.zoom = 2;
    world_->ApplyZoomRequest();
    // The centre is at 10 + 400 = 410 and half the new width is 800, which gives -390; vertically,
    // 5 + 300 - 600 gives -295.
    EXPECT_EQ(view().camera_x, -390);
    EXPECT_EQ(view().camera_y, -295);
}

// Zoom requests and speed levels are held within 0 to 2. Key 13 at level 2 still sends command 21
// with 2, and key 12 at level 0 sends 0. The zoom keys change only the request in the context,
// which ApplyZoomRequest carries out. A forced pause makes the pause key do nothing.
TEST_F(WorldTickTest, HotkeysTable) {
    const struct {
        std::int32_t key;
        std::int32_t zoom;
        std::int32_t speed_level;
        bool paused;
        bool forced;
        std::vector<std::string> calls;
        std::int32_t requested;  // the zoom request afterwards
    } cases[] = {
        {201, 0, 0, false, false, {}, 0},
        {201, 1, 0, false, false, {}, 0},
        {201, 2, 0, false, false, {}, 1},
        {209, 0, 0, false, false, {}, 1},
        {209, 1, 0, false, false, {}, 2},
        {209, 2, 0, false, false, {}, 2},
        {13, 2, 2, false, false, {"command 21 2"}, 2},
        {13, 2, 0, false, false, {"command 21 1"}, 2},
        {12, 2, 0, false, false, {"command 21 0"}, 2},
        {12, 2, 2, false, false, {"command 21 1"}, 2},
        {25, 2, 0, false, false, {"command 22 1", "gui open-pause-box"}, 2},
        {25, 2, 0, true, false, {"command 22 0", "gui close-pause-box"}, 2},
        {25, 2, 0, true, true, {}, 2},
        {63, 2, 0, false, false, {"gui toggle load-menu"}, 2},
        {62, 2, 0, false, false, {"gui toggle save-menu"}, 2},
        {60, 2, 0, false, false, {"gui toggle options"}, 2},
        {50, 2, 0, false, false, {"gui toggle music"}, 2},
        {48, 2, 0, false, false, {"gui toggle build"}, 2},
        {31, 2, 0, false, false, {"gui toggle scenery"}, 2},
    };
    for (const auto& c : cases) {
        CallLog().clear();
        // Renderer and request start equal, so a difference afterwards comes from the key.
        services().renderer.zoom = c.zoom;
        game::GameContext::Get().view.zoom = c.zoom;
        world_->clock.speed_level = c.speed_level;
        world_->clock.paused = c.paused;
        world_->clock.forced_paused = c.forced;
        services().input.pressed = {c.key};
        world_->UpdateHotkeys();
        EXPECT_THAT(CallLog(), ElementsAreArray(c.calls)) << c.key;
        EXPECT_EQ(game::GameContext::Get().view.zoom, c.requested) << c.key;
    }
    // Both speed keys start from the level read first.
    CallLog().clear();
    world_->clock.speed_level = 1;
    services().input.pressed = {13, 12};
    world_->UpdateHotkeys();
    // Starting from level 1, the keys give 2 and 0. Had the second key worked on the result of the
    // first, it would have sent 1.
    EXPECT_THAT(CallLog(), ElementsAre("command 21 2", "command 21 0"));
}

// Keys and screen edges scroll by time, 150 per second, so a frame of 0.1 seconds gives 15. A drag
// scrolls by the mouse motion itself, whatever the frame time.
TEST_F(WorldTickTest, CameraInputScrollsFollowsAndDrags) {
    services().core.frame_delta = 0.1f;
    testing::FakeWorldInput& input = services().input;
    // An arrow key scrolls and drops the followed object.
    services().gui.followed = 77;
    input.held = {203};
    world_->UpdateCameraInput();
    EXPECT_FLOAT_EQ(view().scroll_x, -15.0f);
    EXPECT_EQ(services().gui.followed, -1);
    input.held = {};
    // Edge scrolling only with the nudge option.
    view().scroll_x = 0.0f;
    // Column 799 and row 0 touch the right and top edges of the 800 by 600 screen at once, so both
    // axes scroll in the same frame.
    input.cursor_x = 799;
    input.cursor_y = 0;
    world_->UpdateCameraInput();
    EXPECT_EQ(view().scroll_x, 0.0f);
    services().core.nudge = 1;
    world_->UpdateCameraInput();
    EXPECT_FLOAT_EQ(view().scroll_x, 15.0f);
    EXPECT_FLOAT_EQ(view().scroll_y, -15.0f);
    services().core.nudge = 0;

    // A drag that starts over a panel scrolls nothing and keeps the cursor.
    view().scroll_x = view().scroll_y = 0.0f;
    input.cursor_x = 400;
    input.cursor_y = 300;
    input.mouse_dx = 5;
    input.mouse_dy = -2;
    input.right = MouseButtonState::kHeld;
    services().gui.over_panel = true;
    CallLog().clear();
    world_->UpdateCameraInput();
    EXPECT_EQ(view().scroll_x, 0.0f);
    EXPECT_THAT(CallLog(), ElementsAre());
    EXPECT_FALSE(world_->view_controls.right_drag);
    // Off the panel: scrolls by the motion and starts the drag once.
    services().gui.over_panel = false;
    world_->UpdateCameraInput();
    // The second call with the button still held adds the motion again, 5 + 5 = 10 and -2 - 2 =
    // -4, but must not repeat the cursor calls.
    world_->UpdateCameraInput();
    EXPECT_FLOAT_EQ(view().scroll_x, 10.0f);
    EXPECT_FLOAT_EQ(view().scroll_y, -4.0f);
    EXPECT_THAT(CallLog(), ElementsAre("cursor shape 3", "cursor relative-drag on"));
    EXPECT_TRUE(world_->view_controls.right_drag);
    // Released: the drag ends.
    CallLog().clear();
    input.right = MouseButtonState::kUp;
    world_->UpdateCameraInput();
    EXPECT_THAT(CallLog(), ElementsAre("cursor shape 0", "cursor relative-drag off"));
    EXPECT_FALSE(world_->view_controls.right_drag);
}

// One building, two others and no guests give the lists different sizes, so the figures 1, 2, 0 in
// the log show the order in which they are drawn.
TEST_F(WorldTickTest, DrawAndOverlaysCallInOrder) {
    AddBuilding(0, 0);
    AddObject(6);
    AddObject(6);
    FakeMapView::record_frames = true;
    world_->Draw();
    EXPECT_THAT(CallLog(), ElementsAre("map-view apply-viewport", "map-view draw-sea", "map-view draw-objects 1",
                                       "map-view draw-objects 2", "map-view draw-objects 0"));
    CallLog().clear();
    game::GameContext::Get().view.flags[4] = 1;
    world_->Draw();
    // Darkening has to be the last call, so that it covers everything drawn before it.
    EXPECT_EQ(CallLog().back(), "map-view darken");
    CallLog().clear();
    world_->DrawObjectOverlays();
    // The overlay pass is switched on after the target is chosen and off after the last list, so
    // all three lists are drawn inside it.
    EXPECT_THAT(CallLog(), ElementsAre("renderer target 0", "renderer overlay-pass on", "map-view draw-overlays 1",
                                       "map-view draw-overlays 2", "map-view draw-overlays 0",
                                       "renderer overlay-pass off"));
}

}  // namespace
}  // namespace tdm::world
