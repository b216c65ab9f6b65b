// The ensemble shows on a stage: turns passing 0, 1, 2, 0 within one
// building, the whole ensemble leaving with one report, a missing next
// variant, the weight lifters' barbell and audience messages, and the wet
// T-shirt contest's cues and walks.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "building/EnsembleShow.h"
#include "building/Performer.h"
#include "building/fakes/PerformerStage.h"
#include "foundation/GameRandom.h"

namespace tdm::building {
namespace {

using fakes::PerformerStage;
using fakes::TimedMessage;

// One row per ensemble the turn test loops over. The class id and name go to Spawn, and members
// says how many variants are made, numbered from 0.
struct Ensemble {
    std::uint8_t class_id;
    const char* name;
    std::int32_t members;
};
// The contest has a fourth member, variant 3, which takes no turn on the stage: the turn check
// expects only variants 0 to 2, and the report is expected from variant 3.
constexpr Ensemble kEnsembles[] = {
    {kCatwalkClass, "Catwalk", 3}, {kWeightLifterClass, "WeightLifter", 3}, {kWetTShirtClass, "WetTShirt", 4}};

// Each class is tried by cast because the building is read from the concrete class. An ensemble
// added to kEnsembles needs a line here and in VariantOf, or EndShow would send its messages from
// building -1.
std::int32_t BuildingOf(const object::Base& performer) {
    if (const auto* m = dynamic_cast<const Catwalk*>(&performer); m != nullptr) return m->owner_building;
    if (const auto* m = dynamic_cast<const WeightLifter*>(&performer); m != nullptr) return m->owner_building;
    if (const auto* m = dynamic_cast<const WetTShirt*>(&performer); m != nullptr) return m->owner_building;
    return -1;
}

std::int32_t VariantOf(const object::Base& performer) {
    if (const auto* m = dynamic_cast<const Catwalk*>(&performer); m != nullptr) return m->performer_type;
    if (const auto* m = dynamic_cast<const WeightLifter*>(&performer); m != nullptr) return m->performer_type;
    if (const auto* m = dynamic_cast<const WetTShirt*>(&performer); m != nullptr) return m->performer_type;
    return -1;
}

class EnsembleShowTest : public ::testing::Test {
protected:
    // Runs after each test of the fixture, passed or failed, so that no generator set during one
    // test stays in place for the next.
    ~EnsembleShowTest() override { foundation::SetGameRandGenerator(nullptr); }

    // Spawns in ascending order, so the index in the returned vector is the member's variant.
    static std::vector<object::Base*> SpawnShow(PerformerStage& stage, const Ensemble& e, Building* building = nullptr) {
        std::vector<object::Base*> members;
        for (std::int32_t v = 0; v < e.members; ++v) {
            members.push_back(&stage.Spawn<object::Base>(e.class_id, e.name, v, building));
        }
        return members;
    }
    // Posts the end of the show through the handler with the owning building as sender, so the
    // stage has to run afterwards for the members to leave. The pointers are read here, so every
    // member must still exist.
    static void EndShow(PerformerStage& stage, const std::vector<object::Base*>& members) {
        for (object::Base* member : members) {
            object::Message over;
            over.sender = BuildingOf(*member);
            over.receiver = member->id;
            over.type = performer_codes::kShowOver;
            stage.world.objects.handler->Post(over);
        }
    }
    // Calls the performer directly instead of going through the handler, so the change of state
    // can be checked as soon as this returns.
    static void Deliver(object::Base& performer, std::int32_t type, std::int32_t sender) {
        object::Message message;
        message.sender = sender;
        message.receiver = performer.id;
        message.type = type;
        performer.ReceiveMessage(message);
    }
};

TEST_F(EnsembleShowTest, TurnsPassByVariantWithinEachStageAndTheEnsembleLeavesWithOneReport) {
    for (const Ensemble& e : kEnsembles) {
        for (const std::int32_t rotation : {0, 1}) {
            SCOPED_TRACE(std::string(e.name) + " at rotation " + std::to_string(rotation));
            // The same seed for every case makes a failing combination of ensemble and rotation
            // repeatable.
            foundation::GameSrand(1);
            PerformerStage stage(rotation);
            // Two shows of the same class run in one world, so a member that looked for the next
            // variant without regard to its building could hand the turn to the wrong stage.
            Building& second = stage.AddStage(rotation, 40, 40);
            stage.stage->events->AddAudience(9001);
            std::vector<object::Base*> members = SpawnShow(stage, e);
            std::vector<object::Base*> others = SpawnShow(stage, e, &second);
            // Building and variant are noted by id before the run, because the members are deleted
            // by the time the messages are examined and can no longer be asked.
            std::map<std::int32_t, std::int32_t> building_of;
            std::map<std::int32_t, std::int32_t> variant_of;
            for (const object::Base* m : members) {
                building_of[m->id] = stage.stage->id;
                variant_of[m->id] = VariantOf(*m);
            }
            for (const object::Base* m : others) {
                building_of[m->id] = second.id;
                variant_of[m->id] = VariantOf(*m);
            }
            // The barbell of a weight lifter exists exactly in state 4.
            std::int32_t barbell_checks = 0;
            const auto check_barbells = [&] {
                for (object::Base* object : stage.world.objects.manager->others()) {
                    if (const auto* lifter = dynamic_cast<const WeightLifter*>(object); lifter != nullptr) {
                        EXPECT_EQ(lifter->attached != nullptr, lifter->state == performer_states::kOnStage);
                        // Counted so that the barbell check cannot pass merely because no lifter
                        // was ever found.
                        ++barbell_checks;
                    }
                }
            };
            stage.Run(150.0f, check_barbells);
            // The first run lets turns build up, and the second gives the members time to leave.
            // The end must be posted between them, while the member pointers are still valid.
            EndShow(stage, members);
            EndShow(stage, others);
            stage.Run(150.0f, check_barbells);
            EXPECT_EQ(stage.CountOfClass(e.class_id), 0) << "every member deleted";


            if (e.class_id == kWeightLifterClass) {
                // Six lifters are spawned, so one callback adds at most six checks. More than 1000
                // therefore needs at least 167 callbacks.
                EXPECT_GT(barbell_checks, 1000);
            }

            std::map<std::int32_t, std::vector<std::int32_t>> turns;  // by building: the variants given the stage
            std::map<std::int32_t, std::int32_t> reports;             // by building
            // Nothing was taken since the stage was made, so this holds the messages of both runs.
            for (const TimedMessage& m : PerformerStage::Take()) {
                const auto from = building_of.find(m.message.sender);
                // Skips senders that are not members. This also keeps the show-over messages that
                // EndShow sends in a building's name from being counted as the ensemble's reports.
                if (from == building_of.end()) {
                    continue;
                }
                // A turn is a change to state 4 sent to another member. Changes a member sends to
                // itself are not turns and are left out.
                if (m.message.type == object::kChangeState && m.message.receiver != m.message.sender &&
                    m.message.data == 4) {
                    ASSERT_EQ(building_of.at(m.message.receiver), from->second) << "turns stay at their stage";
                    turns[from->second].push_back(variant_of.at(m.message.receiver));
                }
                if (m.message.type == performer_codes::kShowOver) {
                    EXPECT_EQ(m.message.receiver, from->second);
                    EXPECT_EQ(variant_of.at(m.message.sender), e.class_id == kWetTShirtClass ? 3 : 0);
                    ++reports[m.message.receiver];
                }
            }
            for (const std::int32_t building : {stage.stage->id, second.id}) {
                // A building without any report gets a 0 from the map here, so a missing report
                // fails just as a second one does.
                EXPECT_EQ(reports[building], 1);
                const std::vector<std::int32_t>& given = turns[building];
                ASSERT_GE(given.size(), 3u) << "a few turns passed";
                for (std::size_t i = 0; i < given.size(); ++i) {
                    // Variant 0 opens the show without being handed the stage, so the first turn
                    // given goes to variant 1: i = 0, 1, 2, 3 gives 1, 2, 0, 1.
                    EXPECT_EQ(given[i], static_cast<std::int32_t>((i + 1) % 3));
                }
            }
        }
    }
}

// Only variants 0 and 2 are spawned, so variant 0 finds no successor when its turn ends.
TEST_F(EnsembleShowTest, WithoutTheNextVariantTheMemberOnStageGoesBackAndTheStageStaysEmpty) {
    PerformerStage stage;
    Catwalk& first = stage.Spawn<Catwalk>(kCatwalkClass, "Catwalk", 0);
    Catwalk& third = stage.Spawn<Catwalk>(kCatwalkClass, "Catwalk", 2);
    ASSERT_EQ(first.state, performer_states::kOnStage);
    // Puts the member into the phase where the next step ends its turn, without running the whole
    // act. The Take after it discards the messages of spawning, so only the answer to the step is
    // examined.
    first.action_state = 3;
    PerformerStage::Take();
    Deliver(first, performer_codes::kNextStep, first.id);
    std::vector<std::int32_t> changes;
    for (const TimedMessage& m : PerformerStage::Take()) {
        if (m.message.type == object::kChangeState) {
            EXPECT_EQ(m.message.receiver, first.id);
            changes.push_back(m.message.data);
        }
    }
    // Both changes go to the first member itself and carry state 0. None goes to variant 2, so the
    // missing variant is not skipped over.
    EXPECT_EQ(changes, (std::vector<std::int32_t>{0, 0}));
    EXPECT_EQ(first.state, performer_states::kAtPlace);
    EXPECT_EQ(third.state, performer_states::kAtPlace);
}

TEST_F(EnsembleShowTest, LiftersTellTheAudienceOnlyOfTheLiftOrTheBigLiftersJoy) {
    PerformerStage stage;
    stage.stage->events->AddAudience(9001);
    std::map<std::int32_t, std::int32_t> variant_of;
    for (std::int32_t v = 0; v < 3; ++v) {
        variant_of[stage.Spawn<WeightLifter>(kWeightLifterClass, "WeightLifter", v).id] = v;
    }
    stage.Run(200.0f);
    std::map<std::int32_t, std::vector<std::int32_t>> told;  // by variant
    for (const TimedMessage& m : PerformerStage::Take()) {
        if (m.message.type == performer_codes::kCue && m.message.receiver == 9001) {
            EXPECT_EQ(m.message.extra, 62);
            told[variant_of.at(m.message.sender)].push_back(m.message.data);
        }
    }
    for (std::int32_t v = 0; v < 3; ++v) {
        SCOPED_TRACE(v);
        // all_of is true for an empty list, so a lifter that told the audience nothing has to be
        // caught first.
        ASSERT_FALSE(told[v].empty());
        // Variant 2 may send only data 2, and variants 0 and 1 only data 1. A single message of
        // the other kind fails the test.
        EXPECT_TRUE(std::all_of(told[v].begin(), told[v].end(), [v](std::int32_t data) { return data == (v == 2 ? 2 : 1); }));
    }
}

TEST_F(EnsembleShowTest, ContestantsWalkBackWetAndLeaveDry) {
    PerformerStage stage;
    std::vector<WetTShirt*> members;
    for (std::int32_t v = 0; v < 4; ++v) {
        members.push_back(&stage.Spawn<WetTShirt>(kWetTShirtClass, "WetTShirt", v));
    }
    stage.Run(90.0f);
    std::vector<std::string> plays = stage.sprites.PlaysOn("wts");
    EXPECT_NE(std::find(plays.begin(), plays.end(), "WTS_WALK_WET"), plays.end()) << "back from the stage wet";
    std::vector<object::Base*> all(members.begin(), members.end());
    EndShow(stage, all);
    // Forgets the plays from before the end of the show, so the walks gathered below belong to the
    // leaving alone.
    stage.sprites.plays.clear();
    stage.Run(200.0f);
    EXPECT_EQ(stage.CountOfClass(kWetTShirtClass), 0);
    // The last walk of each sprite is its walk back stage.
    std::map<std::string, std::string> last_walk;
    for (const auto& play : stage.sprites.plays) {
        // Keeps plain walks and drops the waits before them: WTS_WAIT_TO_WALK_DRY also contains
        // WALK_ but is ruled out by _TO_. Later plays overwrite earlier ones, which leaves the
        // last walk for each sprite.
        if (play.animation.find("WALK_") != std::string::npos && play.animation.find("_TO_") == std::string::npos) {
            last_walk[play.sprite] = play.animation;
        }
    }
    EXPECT_EQ(last_walk["wts"], "WTS_WALK_DRY");
    EXPECT_EQ(last_walk["wtsc"], "WTSC_WALK_NB");
}

TEST_F(EnsembleShowTest, CuesOutsideTheirPhasesWaitAndAWaitingContestantTakesItsOwnForTheCompere) {
    PerformerStage stage;
    WetTShirt& contestant = stage.Spawn<WetTShirt>(kWetTShirtClass, "WetTShirt", 0);
    WetTShirt& compere = stage.Spawn<WetTShirt>(kWetTShirtClass, "WetTShirt", 3);
    for (const std::int32_t phase : {6, 7, 9}) {
        compere.action_state = phase;
        // Empties the record in every pass, so the check for no messages below sees only what the
        // cue itself caused.
        PerformerStage::Take();
        Deliver(compere, performer_codes::kCue, contestant.id);
        EXPECT_EQ(compere.action_state, phase);
        EXPECT_EQ(compere.contestant, 0);
        EXPECT_TRUE(PerformerStage::Take().empty());
    }
    // One cue was held in each of the three passes. Repeated cues from the same contestant are
    // kept as separate entries, not merged.
    EXPECT_EQ(compere.held_cues, (std::vector<std::int32_t>{contestant.id, contestant.id, contestant.id}));
    ASSERT_EQ(contestant.state, performer_states::kOnStage);
    contestant.action_state = 1;
    // The contestant is the sender of its own cue here, and in phase 1 that is enough to move it
    // on to phase 2.
    Deliver(contestant, performer_codes::kCue, contestant.id);
    EXPECT_EQ(contestant.action_state, 2);
}

// A contestant's cue that reaches the busy compère is kept, not lost: a
// long throw makes the next contestant's ready cue come in phase 9, a long
// first walk cue makes a contestant react before the compère has the
// bucket. Without the kept cues the contest would wait for ever.
TEST_F(EnsembleShowTest, TheContestKeepsCuesThatReachTheBusyCompereAndGoesOn) {
    struct Case {
        const char* what;
        std::map<std::string, float> lengths;
    };
    const Case cases[] = {{"a long throw", {{"WTSC_THROW", 20.0f}}},
                          {"a late entry cue and a long pickup", {{"WTS_WAIT_TO_WALK_DRY", 10.0f}, {"WTSC_PICKUP", 15.0f}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        foundation::GameSrand(1);
        PerformerStage stage;
        for (const auto& [animation, length] : c.lengths) {
            stage.sprites.lengths[animation] = length;
        }
        std::vector<WetTShirt*> members;
        for (std::int32_t v = 0; v < 4; ++v) {
            members.push_back(&stage.Spawn<WetTShirt>(kWetTShirtClass, "WetTShirt", v));
        }
        const WetTShirt& compere = *members[3];
        std::map<std::int32_t, std::int32_t> turns;  // by contestant id
        // An id not seen yet reads as 0, so a member already on stage at the first callback counts
        // as having entered.
        std::map<std::int32_t, std::uint32_t> was;
        std::size_t kept = 0;
        stage.Run(600.0f, [&] {
            for (const WetTShirt* member : members) {
                // Counts entries to the stage, not the steps spent there, by comparing with the
                // state at the previous callback.
                if (member->state == performer_states::kOnStage && was[member->id] != performer_states::kOnStage) {
                    ++turns[member->id];
                }
                was[member->id] = member->state;
            }
            // The largest number is recorded during the run, because a cue that is held and later
            // used would no longer show at the end.
            kept = std::max(kept, compere.held_cues.size());
        });
        EXPECT_GE(kept, 1u) << "the case keeps a cue";
        for (std::int32_t v = 0; v < 3; ++v) {
            // A second turn for each contestant shows that the contest went on past the held cue
            // instead of stopping there.
            EXPECT_GE(turns[members[static_cast<std::size_t>(v)]->id], 2) << "variant " << v;
        }
        std::vector<object::Base*> all(members.begin(), members.end());
        EndShow(stage, all);
        PerformerStage::Take();
        stage.Run(600.0f);
        // From here on members and compere refer to deleted objects, so only the recorded messages
        // may be used.
        EXPECT_EQ(stage.CountOfClass(kWetTShirtClass), 0) << "the show ends";
        std::int32_t reports = 0;
        for (const TimedMessage& m : PerformerStage::Take()) {
            reports += m.message.type == performer_codes::kShowOver && m.message.receiver == stage.stage->id ? 1 : 0;
        }
        EXPECT_EQ(reports, 1);
    }
}

}  // namespace
}  // namespace tdm::building
