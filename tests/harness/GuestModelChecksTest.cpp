// The guest model checks on guests of the fixture guest set at the fixture
// catalogue's bar: the check records and their report, the reference
// computations, every visit, bed-time, leaving, purchase, spot, desire and
// weather check against the game's routines (all pass) and against
// stand-ins that each break one rule (exactly that check fails), the switch
// off, and the isolated run that leaves no trace.
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "building/Building.h"
#include "building/BuildingQueue.h"
#include "building/Scenery.h"
#include "content/GuestDefinition.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "guest/Guest.h"
#include "guest/GuestHooks.h"
#include "guest/GuestSnapshot.h"
#include "guest/fakes/ChoiceSupport.h"
#include "guest/fakes/GuestBuildings.h"
#include "guest/fakes/GuestFakes.h"
#include "guest/fakes/GuestPlacesWorld.h"
#include "harness/HarnessLog.h"
#include "harness/fakes/GuestRoutineFakes.h"
#include "harness/model/GuestChecks.h"
#include "harness/model/GuestIsolation.h"
#include "harness/model/MessageCapture.h"
#include "harness/model/ModelChecks.h"
#include "harness/model/ModelStats.h"
#include "object/Grid.h"
#include "object/MessageHandler.h"
#include "object/ObjectCounters.h"
#include "object/Route.h"
#include "object/TileFlags.h"
#include "object/fakes/FakeWorld.h"

namespace tdm::test::model {
namespace {

using guest::Guest;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::StartsWith;

const std::vector<std::string> kThoughtPrefixes = {
    "GUEST_THOUGHT_TOPLESS",      "GUEST_THOUGHT_VOMIT",       "GUEST_THOUGHT_EXSPENSIVE_burger",
    "GUEST_THOUGHT_CHEAP_burger", "GUEST_THOUGHT_LONG_burger", "GUEST_THOUGHT_UNSAFE_burger",
    "GUEST_THOUGHT_THIS_IS_CRAP", "GUEST_THOUGHT_NICE_burger", "GUEST_THOUGHT_EXCELLENT_burger",
    "GUEST_THOUGHT_HEAD_burger",  "GUEST_THOUGHT_NO_SPACE",    "GUEST_THOUGHT_GO_HOME",
    "GUEST_THOUGHT_TOILET_STENCH"};

// The live routine table, the message hooks, the records and the capture are shared by the whole
// process. The constructor saves the routines and sets the rest to a known start, and the
// destructor undoes it, so a test may replace a routine or fill a record without cleaning up
// itself.
class GuestModelChecksTest : public ::testing::Test {
public:
    // Members are built in the order of their declaration, not of this list: bar_ needs world_ to
    // exist already, and saved_ copies the routines before the body replaces them.
    GuestModelChecksTest()
        : bar_(guest::fakes::BuildingScope::Add(*world_.objects, "bar")), saved_(LiveRoutines()) {
        object::MessageHandler::SetHooks(&CaptureGuestPost, &CaptureGuestPostDelayed);
        LiveRoutines() = fakes::GameRoutines();
        Stats() = RoutineStats{};
        DesireStats() = DesireModelStats{};
        OpinionStats() = OpinionModelStats{};
        WeatherStats() = WeatherModifierStats{};
        SpotEvents().fill(0);
        SetModelChecksEnabled(true);
        // Messages the routines post outside a wrapper are not delivered.
        Capture().swallow = true;
    }
    // This body runs before the members are destroyed, so the capture hooks are gone by the time
    // the world and its guests are torn down.
    ~GuestModelChecksTest() override {
        Capture() = GuestMessageCapture{};
        SetModelChecksEnabled(false);
        LiveRoutines() = saved_;
        object::MessageHandler::SetHooks(nullptr, nullptr);
    }

    // Opinions start in the middle of their range, so a change in either direction shows before it
    // is clamped. The visit checks judge the destination building, hence the bar. Tests make a new
    // guest for each case, because a routine under check changes the one it is given.
    Guest& Make(const char* key = "m025") {
        Guest& guest = world_.Make(key);
        guest.opinion.fill(0.5f);
        guest.destination_object = bar_.id;
        guest.desired_commodity_slot = 0;
        guest.missed_purchase = false;
        return guest;
    }
    // The routes put back by isolated runs, each taking the guest's state
    // or with it held.
    void RunsPutTheRouteBack(bool held);
    // The guest keeps a pointer to the one message of the fixture, so a second call also changes
    // what an earlier guest sees through its pointer.
    void Receive(Guest& guest, std::int32_t data, float value = 0.0f) {
        message_.data = data;
        message_.float_data = value;
        guest.current_message = &message_;
    }
    // Tests call this repeatedly on the same bar with growing lengths and rely on CreateQueue to
    // start an empty queue; otherwise lengths 1, 2 and 4 would add up to 7. The capacity of 8
    // leaves room for the longest, 5. A failed assertion here leaves this helper, not the calling
    // test.
    void SetQueue(std::int32_t length) {
        world_.params->buildings[static_cast<std::size_t>(bar_.definition->id)].max_queue = 8;
        bar_.CreateQueue();
        for (std::int32_t i = 0; i < length; ++i) ASSERT_TRUE(bar_.queue->Enqueue(1000 + i, 0, false));
    }
    // An hour of 23 lies between a bed time of 22 and a wake time of 7 on the next morning, so the
    // guest is due for bed and the number of nights decides the branch.
    void Night(Guest& guest, std::int32_t nights) {
        world_.world.game_day = 1;
        world_.world.clock.day_time = 23.0f;
        guest.bed_time = 22.0f;
        guest.wake_time = 7.0f;
        guest.nights_to_stay = nights;
    }

    // This stays the first member: the bar is added to its object table, and members are destroyed
    // in reverse order, so it also outlives what refers to it.
    guest::fakes::GuestTestWorld world_;
    guest::fakes::BuildingScope buildings_;
    guest::fakes::KeyTexts texts_{kThoughtPrefixes};
    // A reference to the building that the initialiser list added to the world's objects; the
    // fixture does not hold a copy.
    building::Building& bar_;
    object::Message message_;
    guest::GuestHooks saved_;
};

// The record of a routine without model branches.
constexpr std::size_t kNoBranch = 3;

// One situation of a checked routine: how the guest is set up, the wrapper
// that runs, its record, and (for the stand-in) the live slot it replaces
// and the one label that must fail.
struct Situation {
    // Shown in the failure trace only, unlike the stats name below, which has to match a record.
    const char* name;
    std::function<void(GuestModelChecksTest&, Guest&)> setup;
    std::function<void(Guest&)> wrapper;
    // The key for FindHelperStats, whose result is dereferenced without a check, so a new row
    // needs a name that the lookup knows.
    const char* stats;
    // Index into the three branch counters of the record; kNoBranch is one past the last and tells
    // the test not to look.
    std::size_t branch;
    // A pointer to member rather than to a function, so that the test can replace this one slot in
    // whatever table is live and leave the others on the game's routines.
    guest::GuestOperation guest::GuestHooks::*slot;
    guest::GuestOperation fake;
    // Compared as whole text inside the parentheses of the report, so it must equal the label that
    // the wrapper uses.
    const char* failing;
};

std::vector<Situation> Situations() {
    using H = guest::GuestHooks;
    // Turns a wrapper into a call that drops its answer, since these rows look at the record and
    // not at the result.
    const auto run = [](auto wrapper) { return [wrapper](Guest& guest) { wrapper(guest); }; };
    return {
        {"queue ok",
         [](GuestModelChecksTest& t, Guest& g) {
             auto& s = t;
             // Tolerances 2 and 3 are the low and high bounds of the queue length, both still
             // counted as ok.
             g.tolerance[2] = 2.0f;
             g.tolerance[3] = 4.0f;
             s.SetQueue(4);  // exactly the high bound: ok, not long
         },
         run(&CheckAlterQueueOpinion), "queue-opinion", 1, &H::alter_queue_opinion,
         &fakes::QueueWithoutStateChange, "state"},
        {"safety good",
         [](GuestModelChecksTest& t, Guest& g) {
             auto& s = t;
             s.bar_.repair_state = 0;  // 0.99
             // The bar's 0.99 lies above the high bound of 0.9, which selects the good branch,
             // index 0.
             g.tolerance[12] = 0.5f;
             g.tolerance[13] = 0.9f;
             // Starting from a value other than zero keeps a score that is added to apart from one
             // that is replaced; from zero both would end the same.
             g.safety_score = 0.125f;
         },
         run(&CheckAlterSafetyOpinion), "safety-opinion", 0, &H::alter_safety_opinion,
         &fakes::SafetyScoreAdded, "safety score"},
        {"price dear",
         [](GuestModelChecksTest& t, Guest& g) {
             auto& s = t;
             // The message offers twice the reference price, which is above the bound of 1.5 and
             // so counts as dear. Make() cleared the missed flag, so a routine that does not set
             // it is noticed.
             g.tolerance[7] = 1.5f;
             s.Receive(g, 0, static_cast<float>(2.0 * s.bar_.GetSlotReferencePrice(0)));
         },
         run(&CheckAlterPriceOpinion), "price-opinion", 1, &H::alter_price_opinion,
         &fakes::DearPriceNotMissed, "missed flag"},
        {"price cheap",
         [](GuestModelChecksTest&, Guest& g) {
             g.tolerance[6] = 4.0f;
             // Again not zero, so that the result shows how the routine treats the score already
             // there.
             g.price_score = 0.25f;
         },
         run(&CheckUpdatePriceScore), "price-score", 1, &H::update_price_score, &fakes::CheapPriceAdded,
         "price score"},
        {"purchase normal",
         [](GuestModelChecksTest& t, Guest& g) {
             auto& s = t;
             // The guest is put inside the bar, with the building and its type agreeing, as it
             // would be while buying.
             g.current = s.bar_.id;
             g.current_type = s.bar_.definition->id;
             g.activity = false;
             g.queue_score = 0.1f;
             g.price_score = 0.05f;
             g.best_score = 0.0f;
             g.worst_score = 0.0f;
         },
         run(&CheckUpdatePurchaseOpinion), "purchase-opinion", 1, &H::update_purchase_opinion,
         &fakes::VisitScoreKept, "score reset"},
        {"spot topless", [](GuestModelChecksTest& t, Guest& g) { t.Receive(g, 4); }, run(&CheckDoSpotOpinion),
         "spot-opinion", kNoBranch, &H::do_spot_opinion, &fakes::UnclampedSpotOpinion, "opinions/records"},
        {"bed time at the hotel",
         [](GuestModelChecksTest& t, Guest& g) {
             auto& s = t;
             // Two nights leave one after this, so the branch is the ordinary night (1) and not
             // the last one (2).
             s.Night(g, 2);
             g.staying_at = s.bar_.id;
         },
         run(&CheckBedTime), "bed-time", 1, &H::check_bed_time, &fakes::NightNotCounted, "night used"},
        {"unhappy leaves", [](GuestModelChecksTest&, Guest& g) { g.happiness = 0.25f; },  // exactly the bound
         run(&CheckLeaveResort), "leave-resort", 0, &H::check_leave_resort, &fakes::LeavingAnswersFalse,
         "result"},
    };
}

// The healthy run shows that the setup passes by itself; only then does a failure in the second
// run speak for the replaced routine. One bad check in all means the other checks of that wrapper
// still agree.
TEST_F(GuestModelChecksTest, TheGameRoutinesPassEveryCheckAndEachStandInFailsExactlyItsOwn) {
    CapturedLog log;
    for (const Situation& s : Situations()) {
        SCOPED_TRACE(s.name);
        // A reference to the shared record itself, so that clearing it below clears what the
        // wrapper writes to.
        HelperStats& stats = *FindHelperStats(s.stats);
        for (const bool broken : {false, true}) {
            Guest& guest = Make();
            s.setup(*this, guest);
            LiveRoutines() = fakes::GameRoutines();
            if (broken) LiveRoutines().*s.slot = s.fake;
            stats = HelperStats{};
            // Discards what the setup or an earlier run logged, so a mismatch line found later
            // belongs to this call.
            log.Take();
            s.wrapper(guest);
            EXPECT_EQ(stats.calls, 1u);
            if (s.branch != kNoBranch) {
                EXPECT_EQ(stats.branches[s.branch], 1u);
            }
            if (!broken) {
                EXPECT_EQ(stats.bad, 0u) << stats.first_failure;
                EXPECT_EQ(stats.first_failure, "");
                continue;
            }
            EXPECT_EQ(stats.bad, 1u) << stats.first_failure;
            // The building in the report is the guest's destination, which Make() set to the bar.
            EXPECT_EQ(stats.first_failure, std::string("first bad (") + s.failing +
                                               "): guest=" + std::to_string(guest.id) +
                                               " building=" + std::to_string(bar_.id));
            EXPECT_THAT(log.Take(),
                        Contains(StartsWith(std::string("autotest: helper mismatch (") + s.failing +
                                            "): guest=" + std::to_string(guest.id) + " building=")));
        }
    }
}

TEST_F(GuestModelChecksTest, QueueAndSafetyBranchesAtTheirBounds) {
    struct QueueCase {
        std::int32_t length;
        std::size_t branch;  // short, ok, long
    };
    // With bounds 2 and 4 the lengths 1 and 5 fall just outside and 2 and 4 exactly on them, so
    // the table fixes both bounds as inclusive.
    for (const QueueCase c : {QueueCase{1, 0}, QueueCase{2, 1}, QueueCase{4, 1}, QueueCase{5, 2}}) {
        Guest& guest = Make();
        guest.tolerance[2] = 2.0f;
        guest.tolerance[3] = 4.0f;
        SetQueue(c.length);
        Stats().queue_opinion = HelperStats{};
        CheckAlterQueueOpinion(guest);
        EXPECT_EQ(Stats().queue_opinion.branches[c.branch], 1u) << c.length;
        EXPECT_EQ(Stats().queue_opinion.bad, 0u) << Stats().queue_opinion.first_failure;
    }
    struct SafetyCase {
        std::int32_t repair_state;
        bool hotel;
        std::size_t branch;  // good, ok, bad
    };
    // With bounds 0.1 and 0.9, repair state 0 is good, 1 lies between them and 3 falls below. The
    // last row repeats the bad case for a guest who is staying at the bar.
    for (const SafetyCase c : {SafetyCase{0, false, 0}, SafetyCase{1, false, 1}, SafetyCase{3, false, 2},
                               SafetyCase{3, true, 2}}) {
        Guest& guest = Make();
        guest.tolerance[12] = 0.1f;
        guest.tolerance[13] = 0.9f;
        // An id of -1 stands for no hotel, as it does for no destination below.
        guest.staying_at = c.hotel ? bar_.id : -1;
        bar_.repair_state = c.repair_state;
        Stats().safety_opinion = HelperStats{};
        CheckAlterSafetyOpinion(guest);
        EXPECT_EQ(Stats().safety_opinion.branches[c.branch], 1u) << c.repair_state;
        EXPECT_EQ(Stats().safety_opinion.bad, 0u) << Stats().safety_opinion.first_failure;
    }
    // Without a destination building the visit judgements count a skip.
    Guest& lost = Make();
    // The three judgements are about the destination building, so without one there is nothing to
    // compare: the record must show a skip and no call, rather than a pass.
    lost.destination_object = -1;
    Receive(lost, 0, 1.0f);
    // Clears all records at once, because the loops above left a call in two of the three looked
    // at below.
    Stats() = RoutineStats{};
    CheckAlterQueueOpinion(lost);
    CheckAlterSafetyOpinion(lost);
    CheckAlterPriceOpinion(lost);
    for (const HelperStats* s : {&Stats().queue_opinion, &Stats().safety_opinion, &Stats().price_opinion}) {
        EXPECT_EQ(s->skipped, 1u);
        EXPECT_EQ(s->calls, 0u);
    }
}

TEST_F(GuestModelChecksTest, BedTimeAndLeavingBranches) {
    struct Case {
        const char* name;
        std::int32_t nights;
        bool hotel;
        std::size_t branch;  // idle, night, last-night
    };
    // The hour is night in each case, so only the nights left and the hotel vary. Zero nights stay
    // idle even then, and a single night counts as the last one with or without a hotel.
    for (const Case c : {Case{"no nights left", 0, true, 0}, Case{"hotel", 3, true, 1},
                         Case{"last", 1, true, 2}, Case{"no hotel", 1, false, 2}}) {
        SCOPED_TRACE(c.name);
        Guest& guest = Make();
        Night(guest, c.nights);
        guest.staying_at = c.hotel ? bar_.id : -1;
        Stats().bed_time = HelperStats{};
        CheckBedTime(guest);
        EXPECT_EQ(Stats().bed_time.branches[c.branch], 1u);
        EXPECT_EQ(Stats().bed_time.bad, 0u) << Stats().bed_time.first_failure;
        // The idle branch must not only be counted but also leave the capture empty.
        if (c.branch == 0) {
            EXPECT_EQ(Capture().record_count, 0u);
        }
    }
    struct Leave {
        float happiness;
        std::int32_t nights;
        bool souvenir;
        std::size_t branch;  // unhappy, souvenirs, other
    };
    // Happiness 0.2 is below the 0.25 bound and leaves as unhappy whatever else holds. At 0.8 the
    // go-home flag decides between the souvenir branch and the other, and a guest with two nights
    // left falls into the other branch too.
    for (const Leave c : {Leave{0.2f, 0, false, 0}, Leave{0.8f, 0, true, 1}, Leave{0.8f, 0, false, 2},
                          Leave{0.8f, 2, false, 2}}) {
        Guest& guest = Make();
        // Noon is past the leaving time of 10 set below, so the guest is due to go unless another
        // condition keeps it.
        world_.world.clock.day_time = 12.0f;
        guest.time_to_leave = 10.0f;
        guest.happiness = c.happiness;
        guest.nights_to_stay = c.nights;
        guest.said_go_home = c.souvenir;
        guest.desires[guest::kSouvenir] = 0.3f;
        Stats().leave_resort = HelperStats{};
        CheckLeaveResort(guest);
        EXPECT_EQ(Stats().leave_resort.branches[c.branch], 1u) << c.happiness << " " << c.nights;
        EXPECT_EQ(Stats().leave_resort.bad, 0u) << Stats().leave_resort.first_failure;
    }
}

TEST_F(GuestModelChecksTest, SpotKindsAgainstTheModel) {
    // Every kind stores the score it is compared by (the vomit and the
    // drowning too); the female guest ignores kind 5 and a swimmer the kinds
    // below 8.
    struct Case {
        const char* key;
        std::int32_t kind;
        std::uint32_t state;
        std::size_t event;  // SpotOpinionEvents index
    };
    // Kinds that are taken count under their own index. Index 11 gathers those that are not: the
    // female guest with kind 5, the swimmer in state 22 with kind 3, and kind 12, which has no
    // event.
    const Case cases[] = {{"m025", 0, 0, 0},  {"m025", 1, 0, 1},   {"m025", 2, 0, 2},  {"m025", 3, 0, 3},
                          {"m025", 4, 0, 4},  {"m025", 6, 0, 6},   {"m025", 8, 0, 8},  {"m025", 10, 54, 10},
                          {"f026", 5, 0, 11}, {"m025", 3, 22, 11}, {"m025", 12, 0, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Guest& guest = Make(c.key);
        guest.SetState(c.state);
        // Any existing object will do as the one that was spotted, so the bar's id is used.
        guest.activity_person = bar_.id;
        Receive(guest, c.kind);
        Stats().spot_opinion = HelperStats{};
        // The event counters are not part of the helper record and need clearing separately, or an
        // event from the previous case would still be counted.
        SpotEvents().fill(0);
        CheckDoSpotOpinion(guest);
        EXPECT_EQ(SpotEvents()[c.event], 1u);
        EXPECT_EQ(Stats().spot_opinion.bad, 0u) << Stats().spot_opinion.first_failure;
    }
}

TEST_F(GuestModelChecksTest, DesireOpinionAndWeatherUpdatesAgainstTheModel) {
    Guest& guest = Make();
    // The updates scale with the frame time, so the test sets it itself; the mismatch report below
    // prints the same 0.5.
    world_.world.clock.delta_time = 0.5f;
    guest.person.fill(0.01f);
    guest.desires.fill(0.2f);
    guest.desires[guest::kSnacks] = 0.999f;  // reaches the cap
    guest.food_ill = 0.995f;                 // turns into illness
    CheckUpdateDesires(guest);
    EXPECT_EQ(DesireStats().calls, 1u);
    EXPECT_EQ(DesireStats().mismatches, 0u) << DesireStats().first_mismatch;
    EXPECT_GE(DesireStats().at_cap, 1u);
    EXPECT_TRUE(guest.ill);

    // The same guest goes on with a desire already pushed to its cap, where a routine that does
    // not stop at 1 has to part from the model.
    LiveRoutines().update_desires = &fakes::SnacksUncapped;
    CheckUpdateDesires(guest);
    EXPECT_EQ(DesireStats().mismatches, 1u);
    EXPECT_THAT(DesireStats().first_mismatch,
                StartsWith("first bad: guest=" + std::to_string(guest.id) + " dt=0.5"));
    // The mismatch is in a desire alone; the illness flag of the report still agrees with the
    // model.
    EXPECT_THAT(DesireStats().first_mismatch, HasSubstr("flagOk=1"));

    guest.opinion[guest::kVariety] = 0.5f;
    // Gives the beauty part something to judge, so that its own counter, and not just the number
    // of calls, proves it ran.
    world_.world.scenic_value = 100.0f;
    CheckUpdateOpinions(guest);
    EXPECT_EQ(OpinionStats().calls, 1u);
    EXPECT_EQ(OpinionStats().beauty_checked, 1u);
    EXPECT_EQ(OpinionStats().beauty_bad + OpinionStats().cleanliness_bad + OpinionStats().happiness_bad, 0u);

    // The weather check runs whether or not the switch is on; a modifier
    // that the cap at 1 swallows counts as a mismatch too.
    SetModelChecksEnabled(false);
    world_.world.modifiers.fill(0.0f);
    // A desire of 0.5 plus 0.25 stays below the cap at 1, so the whole modifier arrives and the
    // recorded delta is exactly 0.25. With all other modifiers at zero, nothing else can differ.
    world_.world.modifiers[guest::kSoftDrinks] = 0.25f;
    guest.desires[guest::kSoftDrinks] = 0.5f;
    CheckWeatherModifiers(guest, nullptr);
    EXPECT_EQ(WeatherStats().calls, 1u);
    EXPECT_EQ(WeatherStats().mismatches, 0u);
    EXPECT_FLOAT_EQ(WeatherStats().max_delta[guest::kSoftDrinks], 0.25f);
    LiveRoutines().apply_weather_modifiers = &fakes::WeatherIgnored;
    CheckWeatherModifiers(guest, nullptr);
    EXPECT_EQ(WeatherStats().mismatches, 1u);
}

// The wrappers sit in the game's own routine table, so with the checks off they must add nothing:
// one call to the live routine, its answer handed on, no record and no captured message.
TEST_F(GuestModelChecksTest, SwitchedOffTheWrappersOnlyPassTheLiveAnswerOn) {
    SetModelChecksEnabled(false);
    // Static, because the lambda below has to convert to a plain function pointer and so may not
    // capture; it can still use variables of static storage.
    static int calls = 0;
    static bool answer = false;
    guest::GuestHooks& live = LiveRoutines();
    using H = guest::GuestHooks;
    // Pairs each slot with its wrapper. A new wrapper needs a row here to be covered.
    const std::pair<guest::GuestOperation H::*, guest::GuestOperation> rows[] = {
        {&H::alter_queue_opinion, &CheckAlterQueueOpinion},
        {&H::alter_safety_opinion, &CheckAlterSafetyOpinion},
        {&H::update_price_score, &CheckUpdatePriceScore},
        {&H::alter_price_opinion, &CheckAlterPriceOpinion},
        {&H::update_purchase_opinion, &CheckUpdatePurchaseOpinion},
        {&H::do_spot_opinion, &CheckDoSpotOpinion},
        {&H::check_bed_time, &CheckBedTime},
        {&H::check_leave_resort, &CheckLeaveResort},
        {&H::update_drowning, &CheckUpdateDrowning},
        {&H::decide_swim_action, &CheckDecideSwimAction},
        {&H::start_bad_guts, &CheckStartBadGuts},
        {&H::look_for_vandal_item, &CheckLookForVandalItem},
        {&H::vandalise_bin, &CheckVandaliseBin},
        {&H::find_fight_point, &CheckFindFightPoint},
        {&H::find_fight_person, &CheckFindFightPerson},
        {&H::send_out_fighting_msgs, &CheckSendOutFightingMsgs},
    };
    Guest& guest = Make();
    Receive(guest, 4, 1.0f);
    for (const auto& [slot, wrapper] : rows) {
        // Both answers are tried, so a wrapper that returned a constant would fail one of the two.
        for (const bool value : {true, false}) {
            calls = 0;
            answer = value;
            // The live slot is replaced, not the wrapper, so the count below shows how often the
            // wrapper reached through to it.
            live.*slot = [](Guest&) {
                ++calls;
                return answer;
            };
            EXPECT_EQ(wrapper(guest), value);
            EXPECT_EQ(calls, 1);
        }
    }
    // The constructor cleared these records, so any count in them would come from the calls above.
    for (const char* name : {"queue-opinion", "safety-opinion", "price-opinion", "spot-opinion", "bed-time",
                             "leave-resort", "drowning", "fight-person"}) {
        const HelperStats& s = *FindHelperStats(name);
        EXPECT_EQ(s.calls + s.skipped + s.bad, 0u) << name;
    }
    EXPECT_EQ(Capture().record_count, 0u);
}

// A world that takes a message by running a checked routine of another
// guest, as a guest told to fight runs its state's entry list.
class NestedCheckWorld : public object::fakes::FakeWorld {
public:
    // Keeps a reference, so the guest must outlive this world; in the test both last until the
    // end.
    explicit NestedCheckWorld(Guest& guest) : guest_(guest) {}
    bool ReceiveMessage(const object::Message&, const void*) override {
        nested_checked = true;
        // The check runs while the outer post is still being delivered, which is the re-entry that
        // the capture has to survive.
        static_cast<void>(CheckStartBadGuts(guest_));
        return true;
    }
    Guest& guest_;
    bool nested_checked = false;
};

// The capture is one shared object, so a check started by a delivered message could overwrite the
// records of the one being observed. The test posts once before and once after such a nested check
// and expects both posts to be kept.
TEST_F(GuestModelChecksTest, ADeliveredMessageRunsANestedCheckOnACaptureOfItsOwn) {
    Guest& observed = Make();
    Guest& told = Make();
    // Gives the bad-guts check a guest with something to do, so that its record at the end is from
    // a real comparison.
    told.ill = true;
    NestedCheckWorld world(told);
    // The world and the grid below live on this test's stack, so the pointers to them are put back
    // before the first assertion that can leave the test early.
    object::WorldServices* previous = object::GetWorldServices();
    object::SetWorldServices(&world);
    object::Grid* previous_grid = game::GameContext::Get().grid;
    object::Grid grid(16, 16, 64);  // the checks need a grid: sand, every walk point is walkable
    for (object::GridCell& cell : grid.cells()) cell.flags = object::tile_flags::kSand;
    game::GameContext::Get().grid = &grid;
    // The fixture swallows messages outside a wrapper; here they must reach their receiver, or the
    // nested check would not start.
    Capture().swallow = false;
    // The observed routine's posts: one the receiver answers by running the
    // bad-guts check of another guest, then one more.
    ResetCapture(&observed);
    // Addressed to the world, so this is the post that sets off the nested check during its
    // delivery.
    observed.PostMove(77, 1, 2, object::kWorldId);
    // Without a receiver the message goes to the guest itself, as the expected record below shows.
    observed.PostMove(78, 3, 4);
    // Ends the recording for the observed guest, while the records themselves stay readable.
    Capture().current_guest = nullptr;
    object::SetWorldServices(previous);
    game::GameContext::Get().grid = previous_grid;
    ASSERT_TRUE(world.nested_checked);
    // The observed routine keeps both of its own posts and nothing else.
    EXPECT_EQ(Capture().record_count, 2u);
    EXPECT_TRUE(CapturedMessageSeen(observed.id, object::kWorldId, 77, 1, 2));
    EXPECT_TRUE(CapturedMessageSeen(observed.id, observed.id, 78, 3, 4));
    // The nested check saw the other guest's own state change.
    EXPECT_EQ(Stats().bad_guts.calls, 1u);
    EXPECT_EQ(Stats().bad_guts.bad, 0u) << Stats().bad_guts.first_failure;
    // Back at zero once each delivery has returned, nested ones included; a value left over would
    // make later posts look as if they were still inside one.
    EXPECT_EQ(Capture().delivering, 0u);
}

// One guest is set up so that each of the first three routines has a reason to post: an unsafe
// building, a last night at the hotel and a spotted event. Their effects must show in the capture
// while the guest and the real message queue stay as they were.
TEST_F(GuestModelChecksTest, TheIsolatedRunLeavesTheGuestAndTheQueueAsTheyWere) {
    Guest& guest = Make();
    Night(guest, 1);
    guest.staying_at = bar_.id;
    guest.tolerance[12] = 0.9f;  // unsafe: posts a state change
    bar_.repair_state = 3;
    Receive(guest, 6);
    guest.activity_person = bar_.id;
    const std::size_t queued = world_.messages->delayed().size();
    const std::vector<std::function<void(Guest&)>> routines = {
        [](Guest& g) { guest::Hooks().alter_safety_opinion(g); },
        [](Guest& g) { guest::Hooks().check_bed_time(g); },
        [](Guest& g) { guest::Hooks().do_spot_opinion(g); },
        [](Guest& g) { guest::Hooks().update_desires(g); },
    };
    for (std::size_t i = 0; i < routines.size(); ++i) {
        SCOPED_TRACE(i);
        const guest::GuestSnapshot before(guest);
        // The override is given as raw bits, and 0x3f000000 is the float 0.5. It lands in the
        // guest's own field for the run, so the comparison afterwards also proves that it was
        // taken back. The second entry is left empty.
        const std::array<FieldOverride, 2> overrides{FieldOverride{&guest.tolerance[13], 0x3f000000u},
                                                     FieldOverride{}};
        // The preparation step changes a field of its own, which has to be undone along with
        // whatever the routine changes.
        RunGuestIsolated(
            guest, overrides, [](Guest& g) { g.action_state = 9; }, routines[i], IsolatedKind::kLiveRoutine);
        EXPECT_TRUE(guest::GuestSnapshot(guest) == before);
        // The desire update, index 3, may post nothing, so it is let through; the other three must
        // have at least one captured message, or the run would prove little.
        EXPECT_GT(Capture().record_count + (i == 3 ? 1u : 0u), 0u);
        // A message that escaped the capture would lengthen the delayed queue.
        EXPECT_EQ(world_.messages->delayed().size(), queued);
    }
    // A changed field makes the snapshots differ.
    const guest::GuestSnapshot before(guest);
    // Shows that the comparison can fail at all; without this the equalities in the loop would
    // mean nothing.
    guest.opinion[guest::kSafety] += 0.125f;
    EXPECT_FALSE(guest::GuestSnapshot(guest) == before);
    before.Restore(guest);
    EXPECT_TRUE(guest::GuestSnapshot(guest) == before);
}

// Putting the guest back moves it through the grid as a MoveInGrid to the
// kept position would, whether the run left it in its cell or took it to
// another: the cells' lists end the same and the grid counts as many
// lookups.
TEST_F(GuestModelChecksTest, RestoreMovesTheGuestBackThroughTheGridAsMoveInGridWould) {
    object::Grid* previous_grid = game::GameContext::Get().grid;
    object::Grid grid(16, 16, 64);
    game::GameContext::Get().grid = &grid;
    Guest& guest = Make();
    const object::WorldPoint centre = grid.TileCentrePoint(5, 4);
    guest.MoveInGrid(centre.x, centre.y, 0.0f);
    // Read back from the guest after the move, so the comparisons use the position it really
    // holds.
    const object::WorldPoint kept = guest.pos;
    const guest::GuestSnapshot snapshot(guest);
    const foundation::Counter* queries = foundation::FindCounter(object::counters::kGridQueries);
    ASSERT_NE(queries, nullptr);
    // Counts the entries instead of just finding one, so a guest listed twice in its cell is
    // noticed as well.
    const auto listed = [&](float x, float y) {
        const std::vector<std::int32_t>& ids = grid.GetCellAtPoint(x, y).objects;
        return std::count(ids.begin(), ids.end(), guest.id);
    };
    const struct {
        float x;
        float y;
        bool same_cell;
    } cases[] = {{centre.x + 3.0f, centre.y - 2.0f, true}, {700.0f, 900.0f, false}, {40.0f, 20.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        // Checks the table against the grid itself, since a position in the wrong cell would test
        // the other path without anyone noticing.
        ASSERT_EQ(&grid.GetCellAtPoint(c.x, c.y) == &grid.GetCellAtPoint(kept.x, kept.y), c.same_cell);
        guest.MoveInGrid(c.x, c.y, 0.0f);
        // The counter only grows, so the cost is taken as a difference. First the plain move back
        // is measured, then the guest goes out again and Restore is measured from the same
        // starting place.
        std::uint64_t before = queries->calls.load();
        guest.MoveInGrid(kept.x, kept.y, kept.z);
        const std::uint64_t moved = queries->calls.load() - before;
        guest.MoveInGrid(c.x, c.y, 0.0f);
        before = queries->calls.load();
        snapshot.Restore(guest);
        // Equal lookups keep the grid's count independent of whether the checks ran, besides the
        // lists being right.
        EXPECT_EQ(queries->calls.load() - before, moved);
        EXPECT_EQ(guest.pos.x, kept.x);
        EXPECT_EQ(guest.pos.y, kept.y);
        EXPECT_EQ(guest.pos.z, kept.z);
        EXPECT_EQ(listed(kept.x, kept.y), 1);
        // Within one cell both positions share a list, where the guest rightly stands once, so the
        // absence is checked for the other cases alone.
        if (!c.same_cell) {
            EXPECT_EQ(listed(c.x, c.y), 0);
        }
        EXPECT_TRUE(guest::GuestSnapshot(guest) == snapshot);
    }
    game::GameContext::Get().grid = previous_grid;
}

// Putting the guest back writes every kept field of every layer, the first
// and the last of each run of fields copied whole among them, and leaves
// the members it does not keep (the owned instances) as the guest has them.
TEST_F(GuestModelChecksTest, RestorePutsBackEveryLayersFieldsAndNothingElse) {
    Guest& guest = Make();
    // At least one icon has to exist, otherwise letting go of the instances below would change
    // nothing and prove nothing.
    ASSERT_TRUE(guest.smile_icon != nullptr || guest.mood_icon != nullptr);
    const guest::GuestSnapshot kept(guest);
    // Each entry changes one field by a step or a flip, so the new value differs whatever the old
    // one was. The pointer put into current_message is merely stored and compared, not followed. A
    // field added to the snapshot can get a row here.
    const std::vector<std::pair<const char*, std::function<void(Guest&)>>> changes = {
        {"id", [](Guest& g) { g.id += 1; }},
        {"last_time_remaining", [](Guest& g) { g.last_time_remaining += 1.0f; }},
        {"reached_follow_distance", [](Guest& g) { g.reached_follow_distance = !g.reached_follow_distance; }},
        {"walk_in_building", [](Guest& g) { g.walk_in_building = !g.walk_in_building; }},
        {"target_tolerance", [](Guest& g) { g.target_tolerance += 1.0f; }},
        {"current_message",
         [](Guest& g) { g.current_message = reinterpret_cast<const object::Message*>(&g); }},
        {"hotel_released", [](Guest& g) { g.hotel_released = !g.hotel_released; }},
        {"tolerance", [](Guest& g) { g.tolerance[0] += 1.0f; }},
        {"cash", [](Guest& g) { g.cash += 1.0f; }},
        {"current_animation", [](Guest& g) { g.current_animation += "X"; }},
        {"leave_state", [](Guest& g) { g.leave_state += 1; }},
        {"event", [](Guest& g) { g.event += 1; }},
        {"has_sat_down", [](Guest& g) { g.has_sat_down = !g.has_sat_down; }},
        {"mood_icon_time", [](Guest& g) { g.mood_icon_time += 1.0f; }},
        {"mood_icon_frame", [](Guest& g) { g.mood_icon_frame += 1; }},
    };
    for (const auto& [field, change] : changes) {
        SCOPED_TRACE(field);
        change(guest);
        // Proves that the snapshot covers this field; without it, a field that is not kept would
        // pass the equality at the end unrestored.
        EXPECT_FALSE(guest::GuestSnapshot(guest) == kept);
        // The owned instances, let go of meanwhile, stay let go of.
        object::SpriteInstance* const attached = guest.attached;
        // The test holds the pointers while the guest has none, so that the same instances can be
        // handed back afterwards.
        object::SpriteInstance* const smile = guest.smile_icon;
        object::SpriteInstance* const mood = guest.mood_icon;
        guest.attached = nullptr;
        guest.smile_icon = nullptr;
        guest.mood_icon = nullptr;
        kept.Restore(guest);
        // Writing back the old pointers would revive instances that the guest may have released
        // since the snapshot was taken.
        EXPECT_EQ(guest.attached, nullptr);
        EXPECT_EQ(guest.smile_icon, nullptr);
        EXPECT_EQ(guest.mood_icon, nullptr);
        // Handed back before the next round, which starts again from a guest that owns its
        // instances.
        guest.attached = attached;
        guest.smile_icon = smile;
        guest.mood_icon = mood;
        EXPECT_TRUE(guest::GuestSnapshot(guest) == kept);
    }
}

TEST_F(GuestModelChecksTest, IsolatedRunsPutTheRouteBackAndKeepNoShareOfIt) {
    // A routine that drops the guest's route, one that walks another, and
    // one that does so inside a nested isolated run (which keeps a state of
    // its own), each taking the guest's state or with it held: afterwards
    // the guest holds its own route again at its step, and the only shares
    // of either route are the guest's and the test's (kept states hold none
    // once their runs end, a held one none once it goes).
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held state" : "state taken each run");
        RunsPutTheRouteBack(held);
    }
}

// Declared in the fixture and defined here, below the test that calls it. Each routine disturbs
// the route in another way, and the share counts after each run show whether a kept state still
// holds on to one.
void GuestModelChecksTest::RunsPutTheRouteBack(bool held) {
    Guest& guest = Make();
    const auto own = std::make_shared<object::path::Route>();
    // Three steps, so that the current step of 2 set below is a valid index, the last one.
    own->steps.assign(3, object::TileCoord{1, 1});
    const auto other = std::make_shared<object::path::Route>();
    guest.path = object::RouteHolder::OnRoute(own, false);
    guest.path->current_step = 2;
    // The old holder is released before the new one is put in its place, so the guest gives up its
    // share of its own route during the run.
    const std::function<void(Guest&)> walk_other = [&other](Guest& g) {
        object::ReleaseRouteHolder(std::move(g.path));
        g.path = object::RouteHolder::OnRoute(other, true);
    };
    const std::vector<std::function<void(Guest&)>> routines = {
        [](Guest& g) { object::ReleaseRouteHolder(std::move(g.path)); },
        walk_other,
        [&walk_other, &other](Guest& g) {
            walk_other(g);
            // Inside the outer run the guest walks the other route, so the inner run has to put
            // back that one and not the outer guest's original.
            RunGuestIsolated(
                g, {}, nullptr, [](Guest& inner) { object::ReleaseRouteHolder(std::move(inner.path)); },
                IsolatedKind::kWrapper);
            // A guest without a path compares as an empty pointer, which makes the expectation
            // fail instead of following null.
            EXPECT_EQ(g.path != nullptr ? g.path->route : std::shared_ptr<object::path::Route>(), other);
        },
    };
    std::optional<HeldGuestState> hold;
    if (held) {
        // Taken after the route and its step are set, since this is the state that the runs return
        // to.
        hold.emplace(guest);
    }
    for (std::size_t i = 0; i < routines.size(); ++i) {
        SCOPED_TRACE(i);
        RunGuestIsolated(guest, {}, nullptr, routines[i], IsolatedKind::kWrapper);
        ASSERT_NE(guest.path, nullptr);
        EXPECT_EQ(guest.path->route, own);
        EXPECT_EQ(guest.path->current_step, 2u);
        // One share is the test's own variable and one is the guest's; the held state adds the
        // third.
        EXPECT_EQ(own.use_count(), held ? 3 : 2);
        // Only the test's variable is left, so neither the guest nor a kept state still refers to
        // the route walked during the run.
        EXPECT_EQ(other.use_count(), 1);
    }
    // Letting go of the held state drops its share at once, from 3 to 2; releasing the guest's
    // holder then leaves the test's alone.
    hold.reset();
    EXPECT_EQ(own.use_count(), 2);
    object::ReleaseRouteHolder(std::move(guest.path));
    EXPECT_EQ(own.use_count(), 1);
}

TEST(GuestModelVandalLook, TheExpectedTargetIsTheNearestWithinTheRoutinesReach) {
    struct Case {
        const char* what;
        object::TileCoord bin;
        std::size_t branch;  // bin, bench-or-lamp, none
    };
    // The guest stands at (40, 40). The distance is cut to a whole number before it is compared:
    // (50, 44) is sqrt(116) = 10.77 away, scores 10 and is still in reach, while (51, 40) scores
    // 11 and is not.
    const Case cases[] = {
        {"three columns off", {43, 40}, 0},
        {"four rows off: the whole distance is 4", {40, 44}, 0},
        {"10.8 tiles off scores 10", {50, 44}, 0},
        {"eleven tiles off", {51, 40}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case, so that the bin added below is the only one the routine can
        // find.
        guest::fakes::GuestPlacesWorld world('p');
        object::MessageHandler::SetHooks(&CaptureGuestPost, &CaptureGuestPostDelayed);
        const guest::GuestHooks saved = LiveRoutines();
        LiveRoutines() = fakes::GameRoutines();
        SetModelChecksEnabled(true);
        Capture().swallow = true;
        Stats().vandal_look = HelperStats{};
        Guest& guest = world.Make("m025", {40, 40});
        guest.desires[guest::kVandal] = 0.5f;
        guest.desires[guest::kFight] = 0.25f;
        world.AddScenery("BIN", c.bin);
        CheckLookForVandalItem(guest);
        // The record is copied so that the shared state can be put back before the expectations,
        // which may fail.
        const HelperStats stats = Stats().vandal_look;
        Capture() = GuestMessageCapture{};
        SetModelChecksEnabled(false);
        LiveRoutines() = saved;
        EXPECT_EQ(stats.calls, 1u);
        EXPECT_EQ(stats.branches[c.branch], 1u);
        EXPECT_EQ(stats.bad, 0u) << stats.first_failure;
    }
}

// The vandal's damage in and outside the vandal states: the claim's note to
// the bin when it was not vandalised yet, the animation of a vandal state,
// nothing more outside them; a routine that also sends the all-zero
// message (to object 0) fails.
bool VandaliseThenZeroMessage(Guest& guest) {
    // The game's routine runs first and its answer is kept, so the extra message is the sole
    // difference from a passing run.
    const bool result = fakes::GameRoutines().vandalise_bin(guest);
    object::Message zero{};
    game::GameContext::Get().messages->Post(zero);
    return result;
}

TEST(GuestModelVandalise, OutsideTheVandalStatesNothingButTheClaimIsSent) {
    struct Case {
        std::int32_t action_state;
        bool vandalised;
        std::size_t branch;  // no-object, animation, unrecognized-state
        guest::GuestOperation routine;
        const char* failing;  // null: passes
    };
    const guest::GuestOperation game = fakes::GameRoutines().vandalise_bin;
    // Action state 3 is the one with an animation; 0, 1 and 7 fall into the unrecognised branch.
    // The last two rows repeat state 7 with the extra message, with and without the claim's note,
    // so that neither count can hide it.
    const Case cases[] = {
        {3, false, 1, game, nullptr},
        {3, true, 1, game, nullptr},
        {0, false, 2, game, nullptr},
        {1, true, 2, game, nullptr},
        {7, false, 2, game, nullptr},
        {7, false, 2, &VandaliseThenZeroMessage, "message count"},
        {7, true, 2, &VandaliseThenZeroMessage, "message count"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.action_state) + (c.vandalised ? " vandalised" : "") +
                     (c.failing != nullptr ? " with the zero message" : ""));
        guest::fakes::GuestPlacesWorld world('p');
        object::MessageHandler::SetHooks(&CaptureGuestPost, &CaptureGuestPostDelayed);
        const guest::GuestHooks saved = LiveRoutines();
        LiveRoutines() = fakes::GameRoutines();
        LiveRoutines().vandalise_bin = c.routine;
        SetModelChecksEnabled(true);
        Capture().swallow = true;
        Stats().vandalise_bin = HelperStats{};
        Guest& guest = world.Make("m025", {40, 40});
        building::Scenery& bin = world.AddScenery("BIN", {41, 40});
        bin.vandalised = c.vandalised;
        // The bin is reached through this id, so it has to be set before the check or the
        // no-object branch would be taken.
        guest.activity_person = bin.id;
        guest.action_state = c.action_state;
        CheckVandaliseBin(guest);
        const HelperStats stats = Stats().vandalise_bin;
        Capture() = GuestMessageCapture{};
        SetModelChecksEnabled(false);
        LiveRoutines() = saved;
        EXPECT_EQ(stats.calls, 1u);
        EXPECT_EQ(stats.branches[c.branch], 1u);
        if (c.failing == nullptr) {
            EXPECT_EQ(stats.bad, 0u) << stats.first_failure;
        } else {
            // The one extra message fails two checks, and the record keeps the label of the first.
            // The guest has no destination, hence building=-1.
            EXPECT_EQ(stats.bad, 2u) << stats.first_failure;
            EXPECT_EQ(stats.first_failure, std::string("first bad (") + c.failing +
                                               "): guest=" + std::to_string(guest.id) + " building=-1");
        }
    }
}

TEST(GuestModelRecords, ReportsPassFailAndResetTheirRecord) {
    CapturedLog log;
    HelperStats stats;
    // The same empty record is printed twice: with the last argument false it passes, with true it
    // fails although nothing is marked bad.
    PrintHelperStats("x", stats, "a/b/-", false);
    PrintHelperStats("x", stats, "a/b/-", true);
    EXPECT_EQ(log.Take(),
              (std::vector<std::string>{
                  "autotest: x calls=0 skipped=0 bad=0 branches(a/b/-)=0/0/0 ", "autotest: PASS x",
                  "autotest: x calls=0 skipped=0 bad=0 branches(a/b/-)=0/0/0 ", "autotest: FAILED x"}));
    stats.calls = 4;
    stats.branches = {1, 2, 1};
    // A passing check leaves the record alone, and a later failure adds to the count without
    // replacing the first text. With a null guest the text ends after the label.
    RecordHelperCheck(stats, "one", false, nullptr);
    RecordHelperCheck(stats, "two", false, nullptr);
    RecordHelperCheck(stats, "three", true, nullptr);
    EXPECT_EQ(stats.bad, 2u);
    EXPECT_EQ(stats.first_failure, "first bad (one)");
    PrintHelperStats("y", stats, "a/b/c", false);
    EXPECT_EQ(log.Take(),
              (std::vector<std::string>{"autotest: helper mismatch (one)", "autotest: helper mismatch (two)",
                                        "autotest: y calls=4 skipped=0 bad=2 branches(a/b/c)=1/2/1 "
                                        "first bad (one)",
                                        "autotest: FAILED y"}));
    // Printing clears the record, so the next report starts from zero.
    EXPECT_EQ(stats.calls + stats.bad + stats.branches[1], 0u);
    EXPECT_EQ(stats.first_failure, "");
}

TEST(GuestModelReference, NightDriftClampAndWalkableCells) {
    struct Night {
        float wake, bed, hour;
        bool first_day, night;
    };
    // With bed at 22 the night runs over midnight until 8, and its morning part does not count on
    // the first day. With bed at 2 it runs from 2 to 8, so 23 is still day. Equal times give no
    // night.
    for (const Night n :
         {Night{8, 22, 23, false, true}, Night{8, 22, 7, false, true}, Night{8, 22, 7, true, false},
          Night{8, 22, 12, false, false}, Night{8, 2, 3, false, true}, Night{8, 2, 3, true, false},
          Night{8, 2, 23, false, false}, Night{8, 8, 3, false, false}}) {
        EXPECT_EQ(IsNightTime(n.wake, n.bed, n.hour, n.first_day), n.night)
            << n.wake << " " << n.bed << " " << n.hour;
    }
    // The value drifts by a step when the input lies outside the bounds 1 and 2: 0.95 would pass 1
    // and is clamped, an input of 1.5 changes nothing, and the inverse form rises below the low
    // bound, from 0.5 to 0.6.
    EXPECT_EQ(DriftValue(0.95, 5, 1, 2, 0.1, 0.2), 1.0);
    EXPECT_DOUBLE_EQ(DriftValue(0.1, 0, 1, 2, 0.1, 0.2), 0.0);
    EXPECT_EQ(DriftValue(0.5, 1.5, 1, 2, 0.1, 0.2), 0.5);
    EXPECT_DOUBLE_EQ(DriftValueInverse(0.5, 0, 1, 2, 0.1, 0.2), 0.6);
    EXPECT_EQ(Clamp01(-0.5), 0.0);
    EXPECT_EQ(Clamp01(1.5), 1.0);
    // The two cases enclose the tolerance: a difference of 0.9e-5 is still equal, 2e-5 is not.
    EXPECT_TRUE(NearlyEqual(1.0, 1.0 + 0.9e-5));
    EXPECT_FALSE(NearlyEqual(1.0, 1.0 + 2e-5));
    // Some bits make a cell walkable and others take that away again: 0x8000 overrules 0x10000000,
    // and 0x10 overrules 0x2.
    EXPECT_TRUE(IsGuestWalkableCell(0x10000000u));
    EXPECT_FALSE(IsGuestWalkableCell(0x10008000u));
    EXPECT_TRUE(IsGuestWalkableCell(0x2u));
    EXPECT_FALSE(IsGuestWalkableCell(0x12u));
    EXPECT_TRUE(IsGuestWalkableCell(0x80u));
}

}  // namespace
}  // namespace tdm::test::model
