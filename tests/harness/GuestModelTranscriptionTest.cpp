// The guest checks against the python transcription of the guest model
// (tests/fixtures/guest_check_models.py): on 1,000 random guest states each
// and the edge cases, every wrapper takes the branch the transcription
// gives, finds no mismatch in the game's routines, and leaves the guest as
// the transcription predicts; the reference computations agree case by case.
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "building/Building.h"
#include "building/BuildingQueue.h"
#include "content/GuestDefinition.h"
#include "foundation/GameRandom.h"
#include "context/GameContext.h"
#include "guest/Guest.h"
#include "guest/fakes/ChoiceSupport.h"
#include "guest/fakes/GuestBuildings.h"
#include "guest/fakes/GuestFakes.h"
#include "harness/fakes/GuestRoutineFakes.h"
#include "harness/model/GuestChecks.h"
#include "harness/model/MessageCapture.h"
#include "harness/model/ModelChecks.h"
#include "harness/model/ModelStats.h"
#include "object/Grid.h"
#include "object/MessageHandler.h"
#include "object/TileFlags.h"

namespace tdm::test::model {
namespace {

using guest::Guest;

// The file is parsed on the first call and the result is shared by the tests for the rest of the
// run. A missing or malformed file makes the parse throw; the static then stays unset and the next
// call tries again.
const nlohmann::json& Cases() {
    static const nlohmann::json cases = [] {
        std::ifstream in(std::string(TDM_GUEST_CHECK_MODELS) + "/guest_checks.json");
        return nlohmann::json::parse(in);
    }();
    return cases;
}

// Runs the check wrappers on guests filled in from the recorded cases. Each test copies a case
// into a fresh guest, zeroes the statistics of one routine, calls its wrapper, and then reads the
// branch tally, the mismatch count and in several tests the guest's new fields. The message hooks,
// the routine table, the statistics, the capture and the checks switch are process-wide, so the
// constructor sets them and the destructor puts back the hooks, table, capture and switch.
class GuestModelTranscriptionTest : public ::testing::Test {
protected:
    // The members are built in the order of their declaration, not of this list. world_ has to
    // come before bar_, which is added to its objects, and saved_ copies the live routines before
    // the body replaces them.
    GuestModelTranscriptionTest()
        : texts_({"GUEST_THOUGHT_LONG_burger", "GUEST_THOUGHT_UNSAFE_burger", "GUEST_THOUGHT_THIS_IS_CRAP",
                  "GUEST_THOUGHT_EXSPENSIVE_burger", "GUEST_THOUGHT_HEAD_burger", "GUEST_THOUGHT_NO_SPACE",
                  "GUEST_THOUGHT_GO_HOME"}),
          bar_(guest::fakes::BuildingScope::Add(*world_.objects, "bar")),
          saved_(LiveRoutines()) {
        object::MessageHandler::SetHooks(&CaptureGuestPost, &CaptureGuestPostDelayed);
        LiveRoutines() = fakes::GameRoutines();
        Stats() = RoutineStats{};
        DesireStats() = DesireModelStats{};
        SetModelChecksEnabled(true);
        Capture().swallow = true;
        // The limit sits in the parameters of the building type, found by the definition's id, and
        // is in place before a test creates the bar's queue.
        world_.params->buildings[static_cast<std::size_t>(bar_.definition->id)].max_queue = 8;
    }
    // This body runs before the members are destroyed, so saved_ can still be read and the world
    // is taken down with the former routines and no message hooks.
    ~GuestModelTranscriptionTest() override {
        Capture() = GuestMessageCapture{};
        SetModelChecksEnabled(false);
        LiveRoutines() = saved_;
        object::MessageHandler::SetHooks(nullptr, nullptr);
    }
    // Destroys the guest of the previous call before making the next, so a reference from an
    // earlier call is dead afterwards. A caller must finish with one guest before asking for
    // another, as the three parts of VisitJudgements do. The opinions start at 0.5, which leaves
    // room for a change in either direction.
    Guest& Fresh() {
        if (guest_ != nullptr) {
            world_.objects->DestroyObject(guest_->id);
        }
        guest_ = &world_.Make("m025");
        guest_->opinion.fill(0.5f);
        guest_->destination_object = bar_.id;
        guest_->missed_purchase = false;
        return *guest_;
    }

    // A guest type the cases vary; it outlives the guests that point to it.
    content::GuestDefinition type_;
    guest::fakes::GuestTestWorld world_;
    guest::fakes::BuildingScope buildings_;
    guest::fakes::KeyTexts texts_;
    building::Building& bar_;
    guest::GuestHooks saved_;
    Guest* guest_ = nullptr;
    object::Message message_;
};

TEST_F(GuestModelTranscriptionTest, VisitJudgements) {
    // The price ratio below is divided by this value, so the test stops here unless it is
    // positive.
    const double reference = bar_.GetSlotReferencePrice(0);
    ASSERT_GT(reference, 0.0);
    for (const nlohmann::json& c : Cases()["visits"]) {
        Guest& guest = Fresh();
        guest.tolerance[2] = c["crowd_low"].get<float>();
        guest.tolerance[3] = c["crowd_high"].get<float>();
        bar_.CreateQueue();
        // The ids count up from 1000, so no id is queued twice, and a refused entry stops the
        // test, since the queue would then be shorter than the case says.
        for (int i = 0; i < c["length"].get<int>(); ++i) ASSERT_TRUE(bar_.queue->Enqueue(1000 + i, 0, false));
        // With the statistics zeroed just before the call, a count of 1 in the expected branch
        // shows that this one call took it. The other tests rely on the same reset.
        Stats().queue_opinion = HelperStats{};
        CheckAlterQueueOpinion(guest);
        ASSERT_EQ(Stats().queue_opinion.branches[c["queue_branch"].get<std::size_t>()], 1u) << c.dump();
        ASSERT_EQ(Stats().queue_opinion.bad, 0u) << Stats().queue_opinion.first_failure << c.dump();

        Guest& safe = Fresh();
        safe.tolerance[12] = c["safety_low"].get<float>();
        safe.tolerance[13] = c["safety_high"].get<float>();
        bar_.repair_state = c["repair"].get<int>();
        Stats().safety_opinion = HelperStats{};
        CheckAlterSafetyOpinion(safe);
        ASSERT_EQ(Stats().safety_opinion.branches[c["safety_branch"].get<std::size_t>()], 1u) << c.dump();
        ASSERT_EQ(Stats().safety_opinion.bad, 0u) << Stats().safety_opinion.first_failure << c.dump();
        // The bar is shared by the cases, so its damage must not carry over into the price check
        // below or the next visit.
        bar_.repair_state = 0;

        Guest& buyer = Fresh();
        buyer.tolerance[7] = c["price_high"].get<float>();
        // The case gives a ratio, and the message carries a price: a ratio of 1.5 on a reference
        // of 10 is stored as 15.
        message_.float_data = static_cast<float>(c["price_ratio"].get<double>() * reference);
        buyer.current_message = &message_;
        Stats().price_opinion = HelperStats{};
        CheckAlterPriceOpinion(buyer);
        // Storing the price as a float can round it across the limit, so the expected branch is
        // worked out again from the stored value. The recorded answer is compared only when the
        // ratio is more than 1e-6 from the limit: 1.5 against 1.2 is compared, while a ratio equal
        // to the limit is left to the recomputed answer.
        const bool dear = message_.float_data / reference > buyer.tolerance[7];
        if (std::abs(message_.float_data / reference - buyer.tolerance[7]) > 1e-6) {
            ASSERT_EQ(dear, c["dear"].get<bool>()) << c.dump();
        }
        ASSERT_EQ(Stats().price_opinion.branches[dear ? 1 : 0], 1u);
        ASSERT_EQ(Stats().price_opinion.bad, 0u) << Stats().price_opinion.first_failure;
        // The message belongs to the fixture, so the guest lets go of it before the next Fresh
        // destroys the guest.
        buyer.current_message = nullptr;
    }
}

TEST_F(GuestModelTranscriptionTest, BedTimeAndLeaving) {
    for (const nlohmann::json& c : Cases()["nights"]) {
        Guest& guest = Fresh();
        guest.wake_time = c["wake"].get<float>();
        guest.bed_time = c["bed"].get<float>();
        guest.nights_to_stay = c["nights"].get<int>();
        // Even night counts give the guest the bar as its lodging and odd ones give none, so the
        // cases cover both situations without a field of their own.
        guest.staying_at = guest.nights_to_stay % 2 == 0 ? bar_.id : -1;
        world_.world.clock.day_time = c["hour"].get<float>();
        world_.world.game_day = c["day"].get<int>();
        // The night rule is compared by itself first, with its last argument telling whether this
        // is day 0. A wrong rule then shows up here and not as a wrong branch of the wrapper.
        ASSERT_EQ(IsNightTime(guest.wake_time, guest.bed_time, world_.world.clock.day_time,
                              world_.world.game_day == 0),
                  c["night"].get<bool>())
            << c.dump();
        Stats().bed_time = HelperStats{};
        CheckBedTime(guest);
        ASSERT_EQ(Stats().bed_time.branches[c["bed_branch"].get<std::size_t>()], 1u) << c.dump();
        ASSERT_EQ(guest.nights_to_stay, c["nights_after"].get<int>());
        ASSERT_EQ(Stats().bed_time.bad, 0u) << Stats().bed_time.first_failure << c.dump();
    }
    for (const nlohmann::json& c : Cases()["leaving"]) {
        Guest& guest = Fresh();
        guest.happiness = c["happiness"].get<float>();
        guest.nights_to_stay = c["nights"].get<int>();
        guest.time_to_leave = c["time_to_leave"].get<float>();
        guest.said_go_home = c["flag"].get<bool>();
        // A known starting value lets the check below tell whether the call changed the souvenir
        // desire.
        guest.desires[guest::kSouvenir] = 0.3f;
        world_.world.clock.day_time = c["hour"].get<float>();
        Stats().leave_resort = HelperStats{};
        ASSERT_EQ(CheckLeaveResort(guest), c["result"].get<bool>()) << c.dump();
        ASSERT_EQ(Stats().leave_resort.branches[c["branch"].get<std::size_t>()], 1u) << c.dump();
        ASSERT_EQ(Stats().leave_resort.bad, 0u) << Stats().leave_resort.first_failure << c.dump();
        // A null means that the case makes no prediction for the flag, and the souvenir desire is
        // then left unchecked too.
        if (!c["flag_after"].is_null()) {
            ASSERT_EQ(guest.said_go_home, c["flag_after"].get<bool>());
            ASSERT_NEAR(guest.desires[guest::kSouvenir], c["souvenir_after"].get<double>(), 1e-6);
        }
    }
}

TEST_F(GuestModelTranscriptionTest, DesireUpdates) {
    content::GuestDefinition& type = type_;
    // The definition is copied, so the decay rates can be changed for each case without touching
    // the one the guest was made with.
    type = Fresh().Type();
    for (const nlohmann::json& c : Cases()["desires"]) {
        Guest& guest = Fresh();
        type.flirt_decay = c["decay"]["flirt"].get<float>();
        type.fight_decay = c["decay"]["fight"].get<float>();
        type.vandalise_decay = c["decay"]["vandalise"].get<float>();
        type.drunk_decay = c["decay"]["drunk"].get<float>();
        type.ill_decay = c["decay"]["ill"].get<float>();
        // Fresh makes a guest that points to its own definition, so the link has to be redirected
        // for each new guest.
        guest.link0 = &type;
        world_.world.clock.delta_time = c["dt"].get<float>();
        for (std::size_t i = 0; i < guest::kDesireCount; ++i) guest.desires[i] = c["desires"][i].get<float>();
        for (std::size_t i = 0; i < 12; ++i) guest.person[i] = c["rates"][i].get<float>();
        guest.drunk = c["drunk"].get<float>();
        guest.food_ill = c["food_ill"].get<float>();
        guest.ill = c["ill"].get<bool>();
        DesireStats() = DesireModelStats{};
        CheckUpdateDesires(guest);
        // This first compares the routine with the wrapper's own model; the loop below then
        // compares the guest with the transcription, so an error shared by the first two is still
        // found.
        ASSERT_EQ(DesireStats().mismatches, 0u) << DesireStats().first_mismatch << c.dump();
        for (std::size_t i = 0; i < guest::kDesireCount; ++i) {
            // The guest stores floats and the transcription's values are read as doubles, hence
            // the tolerance: for a wanted 0.4, a result of 0.400005 passes and 0.40002 fails.
            ASSERT_NEAR(guest.desires[i], c["want_desires"][i].get<double>(), 1e-5) << i << c.dump();
        }
        ASSERT_NEAR(guest.drunk, c["want_drunk"].get<double>(), 1e-5);
        ASSERT_NEAR(guest.food_ill, c["want_food_ill"].get<double>(), 1e-5);
        ASSERT_EQ(guest.ill, c["want_ill"].get<bool>());
    }
}

// The transcription's outcome of the spot being handled, written by the
// stand-in below as if it were the routine.
const nlohmann::json* spot_case = nullptr;

// Stands in the routine table in place of the spot routine. The table's signature passes only the
// guest, so the case comes through spot_case, which must be set before the wrapper runs. Because
// it writes the predicted result, a mismatch reported by the wrapper means that the wrapper's
// expectation differs from the transcription.
bool TranscribedSpot(Guest& guest) {
    const nlohmann::json& c = *spot_case;
    for (std::size_t i = 0; i < guest::kOpinionCount; ++i)
        guest.opinion[i] = c["want_opinion"][i].get<float>();
    guest.best_spot_opinion = c["want_best"][0].get<bool>();
    guest.best = c["want_best"][1].get<int>();
    guest.best_score = c["want_best"][2].get<float>();
    guest.worst_spot_opinion = c["want_worst"][0].get<bool>();
    guest.worst = c["want_worst"][1].get<int>();
    guest.worst_score = c["want_worst"][2].get<float>();
    const int kind = c["kind"].get<int>();
    // The icon is set only for a kind from 0 to 10 that is not ignored. Kind 4 shows frame 0 and
    // posts nothing; kind 6 shows frame 1 and also posts a change to state 12; kind 11 leaves the
    // icon as it was.
    if (!c["ignored"].get<bool>() && kind >= 0 && kind <= 10) {
        guest.mood_icon_frame = kind == 4 || kind == 5 ? 0 : 1;
        guest.mood_icon_time = 2.0f;
        if (kind == 6 || kind == 7) guest.PostToSelf(object::kChangeState, 12, 0.0f, false);
    }
    return true;
}

TEST_F(GuestModelTranscriptionTest, SpotOpinions) {
    content::GuestDefinition& type = type_;
    type = Fresh().Type();
    for (const nlohmann::json& c : Cases()["spots"]) {
        for (const bool game : {false, true}) {
            Guest& guest = Fresh();
            type.gender = c["female"].get<bool>() ? 1 : 0;
            for (std::size_t i = 0; i < guest::kOpinionCount; ++i) {
                type.opinion_effects[i].low = c["effects"][i][0].get<float>();
                type.opinion_effects[i].high = c["effects"][i][1].get<float>();
                guest.opinion[i] = c["opinion"][i].get<float>();
            }
            guest.link0 = &type;
            guest.SetState(c["state"].get<std::uint32_t>());
            guest.best_spot_opinion = c["best"][0].get<bool>();
            guest.best = c["best"][1].get<int>();
            guest.best_score = c["best"][2].get<float>();
            guest.worst_spot_opinion = c["worst"][0].get<bool>();
            guest.worst = c["worst"][1].get<int>();
            guest.worst_score = c["worst"][2].get<float>();
            guest.activity_person = bar_.id;
            message_.data = c["kind"].get<int>();
            guest.current_message = &message_;
            // The pointer refers to an element of the static case data, so it stays valid after
            // the loop moves on.
            spot_case = &c;
            LiveRoutines().do_spot_opinion = game ? fakes::GameRoutines().do_spot_opinion : &TranscribedSpot;
            Stats().spot_opinion = HelperStats{};
            SpotEvents().fill(0);
            CheckDoSpotOpinion(guest);
            guest.current_message = nullptr;
            const int kind = c["kind"].get<int>();
            // Slots 0 to 10 count the kinds themselves and slot 11 takes the ignored and
            // out-of-range ones: kind 4 goes to slot 4, but to 11 when ignored, and kind -1 goes
            // to 11. Choosing 11 first also keeps a negative kind from being cast to a huge index.
            const bool counted = c["ignored"].get<bool>() || kind < 0 || kind > 10;
            ASSERT_EQ(SpotEvents()[counted ? 11 : static_cast<std::size_t>(kind)], 1u) << c.dump();
            // The wrapper's expectation is the transcription's, and the game's
            // routine meets it in every kind (the vomit and the drownings
            // store the score they were compared by).
            ASSERT_EQ(Stats().spot_opinion.bad, 0u) << (game ? "game: " : "transcription: ")
                                                    << Stats().spot_opinion.first_failure << c.dump();
        }
    }
    LiveRoutines() = fakes::GameRoutines();
}

TEST_F(GuestModelTranscriptionTest, PurchaseRecords) {
    // Turns a recorded flag, id and score into three numbers. The bar's id is known only at run
    // time, so the case file writes text in its place: true, some text and 0.5 become 1, the bar's
    // id and 0.5.
    const auto record = [this](const nlohmann::json& r) {
        return std::array<double, 3>{r[0].get<bool>() ? 1.0 : 0.0,
                                     r[1].is_string() ? static_cast<double>(bar_.id) : r[1].get<double>(),
                                     r[2].get<double>()};
    };
    for (const nlohmann::json& c : Cases()["purchases"]) {
        Guest& guest = Fresh();
        for (std::size_t i = 0; i < guest::kOpinionCount; ++i) guest.opinion[i] = c["opinion"][i].get<float>();
        guest.best_spot_opinion = c["best"][0].get<bool>();
        guest.best = c["best"][1].get<int>();
        guest.best_score = c["best"][2].get<float>();
        guest.worst_spot_opinion = c["worst"][0].get<bool>();
        guest.worst = c["worst"][1].get<int>();
        guest.worst_score = c["worst"][2].get<float>();
        guest.current_score = c["current_score"].get<float>();
        guest.clean_score = c["clean"].get<float>();
        guest.queue_score = c["queue"].get<float>();
        guest.price_score = c["price"].get<float>();
        guest.safety_score = c["safety"].get<float>();
        guest.missed_purchase = c["missed"].get<bool>();
        guest.activity = c["activity"].get<bool>();
        // The guest is placed at the bar, whose id is the one that the text in a wanted record
        // stands for.
        guest.current = bar_.id;
        guest.current_type = bar_.definition->id;
        guest.desired_commodity_slot = 0;
        Stats().purchase_opinion = HelperStats{};
        CheckUpdatePurchaseOpinion(guest);
        const HelperStats& stats = Stats().purchase_opinion;
        ASSERT_EQ(stats.branches[c["branch"].get<std::size_t>()], 1u) << c.dump();
        ASSERT_EQ(stats.bad, 0u) << stats.first_failure << c.dump();
        for (std::size_t i = 0; i < guest::kOpinionCount; ++i) {
            // No tolerance here: the wanted value is narrowed to float and must then equal the
            // stored opinion exactly, unlike the desires, which may differ by up to 1e-5.
            ASSERT_EQ(guest.opinion[i], c["want_opinion"][i].get<float>()) << i << c.dump();
        }
        const std::array<double, 3> best = record(c["want_best"]);
        const std::array<double, 3> worst = record(c["want_worst"]);
        ASSERT_EQ(guest.best_spot_opinion ? 1.0 : 0.0, best[0]) << c.dump();
        ASSERT_EQ(guest.best, static_cast<int>(best[1])) << c.dump();
        // The score went through a double in the record and is narrowed again, so that float is
        // compared with float.
        ASSERT_EQ(guest.best_score, static_cast<float>(best[2])) << c.dump();
        ASSERT_EQ(guest.worst_spot_opinion ? 1.0 : 0.0, worst[0]) << c.dump();
        ASSERT_EQ(guest.worst, static_cast<int>(worst[1])) << c.dump();
        ASSERT_EQ(guest.worst_score, static_cast<float>(worst[2])) << c.dump();
    }
}

TEST_F(GuestModelTranscriptionTest, SwimTargets) {
    object::Grid* previous = game::GameContext::Get().grid;
    {
        // An open sea everywhere: the first draw is taken.
        object::Grid sea(128, 128, 64);
        for (object::GridCell& cell : sea.cells()) cell.flags = object::tile_flags::kShallowWater;
        // The sea is local to this block, so the context may point to it only while the block
        // runs.
        game::GameContext::Get().grid = &sea;
        content::GuestDefinition& type = type_;
        type = Fresh().Type();
        for (const nlohmann::json& c : Cases()["swims"]) {
            Guest& guest = Fresh();
            // The position is overwritten directly below. It is kept here and put back at the end
            // of the case, so the guest is destroyed where it was made.
            const object::WorldPoint kept = guest.pos;
            guest.link0 = &type;
            type.swim_distance = c["range"].get<float>();
            guest.pos.x = c["x"].get<float>();
            guest.pos.y = c["y"].get<float>();
            // Seeding for each case makes the draw repeatable and independent of the cases before
            // it.
            foundation::GameSrand(c["seed"].get<std::uint32_t>());
            Stats().swim_action = HelperStats{};
            CheckDecideSwimAction(guest);
            const GuestMessageCapture& capture = Capture();
            ASSERT_EQ(capture.record_count, 1u) << c.dump();
            // In the captured message the target's x travels in flags and its y in data.
            ASSERT_EQ(capture.records[0].flags, c["tx"].get<int>()) << c.dump();
            ASSERT_EQ(capture.records[0].data, c["ty"].get<int>()) << c.dump();
            // The target is a whole number while the bounds can have fractions, so one unit of
            // slack is allowed on each side: with a lower bound of 10.6, a target of 10 passes
            // because the limit is 9.6.
            ASSERT_GE(capture.records[0].flags, c["low_x"].get<double>() - 1.0) << c.dump();
            ASSERT_LE(capture.records[0].flags, c["high_x"].get<double>() + 1.0) << c.dump();
            ASSERT_GE(capture.records[0].data, c["low_y"].get<double>() - 1.0) << c.dump();
            ASSERT_LE(capture.records[0].data, c["high_y"].get<double>() + 1.0) << c.dump();
            // The game's routine keeps to its bounds: the check passes it.
            ASSERT_EQ(Stats().swim_action.bad, 0u) << Stats().swim_action.first_failure << c.dump();
            guest.pos = kept;
        }
        // The last guest goes while the sea it was made on is still there.
        world_.objects->DestroyObject(guest_->id);
        // Without this a later Fresh would try to destroy the same guest again.
        guest_ = nullptr;
    }
    game::GameContext::Get().grid = previous;
}

// Needs no fixture, as these reference computations take plain numbers or a grid and involve no
// guest, message or live routine.
TEST(GuestModelReferenceTranscription, DriftAndMarkedCellPicks) {
    for (const nlohmann::json& c : Cases()["drift"]) {
        const double args[] = {c["value"], c["x"], c["low"], c["high"], c["up"], c["down"]};
        // Both sides are doubles, so the results may differ by no more than four units in the last
        // place. The inverse is checked with the same six arguments and not by feeding it the
        // first result.
        EXPECT_DOUBLE_EQ(DriftValue(args[0], args[1], args[2], args[3], args[4], args[5]),
                         c["drift"].get<double>());
        EXPECT_DOUBLE_EQ(DriftValueInverse(args[0], args[1], args[2], args[3], args[4], args[5]),
                         c["inverse"].get<double>());
    }
    object::Grid* previous = game::GameContext::Get().grid;
    {
        object::Grid grid(128, 128, 40);
        for (const nlohmann::json& c : Cases()["picks"]) {
            // One grid serves the whole list, so the marks of the previous case are wiped before
            // this one's cells are set.
            for (object::GridCell& cell : grid.cells()) cell.flags = 0;
            for (const nlohmann::json& b : c["built"]) {
                grid.CellAt(b[0].get<std::uint32_t>(), b[1].get<std::uint32_t>()).flags =
                    object::tile_flags::kBuilt;
            }
            const CellRectangle rect{c["rect"][0], c["rect"][1], c["rect"][2], c["rect"][3]};
            std::uint32_t state = c["seed"].get<std::uint32_t>();
            const CellPick pick =
                PickMarkedCellNear(grid, c["start_x"], c["start_y"], rect, state, c["tries"]);
            ASSERT_EQ(pick.found, c["found"].get<bool>()) << c.dump();
            // The generator's state is compared even when nothing was found. A pick that reaches
            // the right cell but uses a different number of draws fails here.
            ASSERT_EQ(state, c["state_after"].get<std::uint32_t>());
            // The coordinates are compared only for a successful pick.
            if (pick.found) {
                ASSERT_EQ(pick.x, c["x"].get<int>());
                ASSERT_EQ(pick.y, c["y"].get<int>());
            }
            // A limit of one try or fewer must end without a cell, whatever cells are marked.
            if (c["tries"].get<int>() <= 1) {
                ASSERT_FALSE(pick.found);
            }
        }
    }
    game::GameContext::Get().grid = previous;
}

}  // namespace
}  // namespace tdm::test::model
