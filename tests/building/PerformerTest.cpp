// The performers on a stage: refused states, visibility and facings by the
// stage's rotation, the solo shows from the walk-in to the report back
// stage, the script slots, and a performer whose building is gone.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "building/EnsembleShow.h"
#include "building/Performer.h"
#include "building/PerformerClasses.h"
#include "building/fakes/PerformerStage.h"
#include "object/Person.h"
#include "foundation/GameRandom.h"
#include "support/TestSupport.h"

namespace tdm::building {
namespace {

using ::testing::ElementsAre;
using fakes::PerformerStage;
using fakes::TimedMessage;

// Game random numbers from a list, then 0.
std::vector<int>& Scripted() {
    // The generator is a plain function without state of its own, so its numbers wait in a static
    // list that a test fills directly.
    static std::vector<int> numbers;
    return numbers;
}
// Takes the numbers from the front, one per draw. Once the list is used up every draw gives 0, so
// a test needs to list only the draws that matter to it.
int NextScripted() {
    if (Scripted().empty()) {
        return 0;
    }
    const int value = Scripted().front();
    Scripted().erase(Scripted().begin());
    return value;
}

class PerformerTest : public ::testing::Test {
protected:
    // The generator is global, so it is taken off here, where it also happens when an assertion
    // ends the test early.
    ~PerformerTest() override { foundation::SetGameRandGenerator(nullptr); }

    // Hands the message straight to the performer, past the message handler. Its effect is there
    // when the call returns, and the delivery itself leaves nothing in the trace. A negative
    // sender means that the performer sends to itself; data and extra keep their defaults.
    static void Deliver(object::Base& performer, std::int32_t type, std::int32_t sender = -1) {
        object::Message message;
        message.sender = sender < 0 ? performer.id : sender;
        message.receiver = performer.id;
        message.type = type;
        performer.ReceiveMessage(message);
    }
    // Picks the messages of one type and keeps the order in which they were traced.
    static std::vector<TimedMessage> Of(const std::vector<TimedMessage>& trace, std::int32_t type) {
        std::vector<TimedMessage> found;
        std::copy_if(trace.begin(), trace.end(), std::back_inserter(found),
                     [type](const TimedMessage& m) { return m.message.type == type; });
        return found;
    }
};

using PerformerDeathTest = PerformerTest;

TEST_F(PerformerDeathTest, RefusedStatesEndTheProgram) {
    // The statement runs in a child process, so the whole stage is built inside it and the exit
    // does not touch the test's own process. The log goes to standard error because that is where
    // the pattern is looked for. In the expected text, 20 is the aerobic class and -2 is kWorldId,
    // the sender set here.
    EXPECT_EXIT(
        {
            test::LogToStandardError();
            PerformerStage stage;
            Aerobic& aerobic = stage.Spawn<Aerobic>(kAerobicClass, "Aerobic", 0);
            object::Message message;
            message.sender = object::kWorldId;
            message.receiver = aerobic.id;
            message.type = object::kChangeState;
            message.data = 2;
            aerobic.ReceiveMessage(message);
        },
        ::testing::ExitedWithCode(5),
        test::LiteralPattern("FatalError: State 2 is not supported (object type 20, sender -2)"));
    // Every class with a leaving state stays in it.
    struct Case {
        std::uint8_t class_id;
        const char* name;
    };
    // The cabaret dancer is not in the list because it goes without a leaving state, which its own
    // test below checks.
    for (const Case c : {Case{kAerobicClass, "Aerobic"}, Case{kSingerClass, "Singer"}, Case{kCatwalkClass, "Catwalk"},
                         Case{kWeightLifterClass, "WeightLifter"}, Case{kWetTShirtClass, "WetTShirt"}}) {
        SCOPED_TRACE(c.name);
        // The first change to kLeaving has to be accepted; it is the second one, back to kAtPlace,
        // that ends the program. The pattern tells the two apart, since it names a failure to
        // leave the current state.
        EXPECT_EXIT(
            {
                test::LogToStandardError();
                PerformerStage stage;
                object::Base& performer = stage.Spawn<object::Base>(c.class_id, c.name, 1);
                performer::ChangeState(performer.id, performer.id, performer_states::kLeaving);
                performer::ChangeState(performer.id, performer.id, performer_states::kAtPlace);
            },
            ::testing::ExitedWithCode(5), test::LiteralPattern("FatalError: Leaving the current state failed"));
    }
}

TEST_F(PerformerTest, StagesTurnedOneOrTwoHideTheirPerformers) {
    struct Case {
        std::uint8_t class_id;
        const char* name;
    };
    const Case classes[] = {{kAerobicClass, "Aerobic"},           {kCabaretClass, "Cabaret"},
                            {kCatwalkClass, "Catwalk"},           {kSingerClass, "Singer"},
                            {kWeightLifterClass, "WeightLifter"}, {kWetTShirtClass, "WetTShirt"}};
    for (std::int32_t rotation = 0; rotation < 4; ++rotation) {
        for (const Case& c : classes) {
            SCOPED_TRACE(std::string(c.name) + " at rotation " + std::to_string(rotation));
            // The rotation is given when the stage is made, so every pair of class and rotation
            // gets a stage of its own before the performer is spawned.
            PerformerStage stage(rotation);
            const object::Base& performer = stage.Spawn<object::Base>(c.class_id, c.name, 1);
            EXPECT_EQ(performer.visible, rotation == 0 || rotation == 3);
        }
    }
}

TEST_F(PerformerTest, TheAudienceFacingIsClampedToTheAnimationsDirections) {
    struct Case {
        std::int32_t rotation;
        std::int32_t directions;
        std::int32_t facing;
    };
    // With eight directions the rotations 0 to 3 give the facings 3, 1, 7 and 5. With fewer, the
    // last direction is the limit: rotation 2 wants 7 but gets 3 out of four directions, and
    // rotation 3 wants 5 but gets 0 when there is only one.
    for (const Case c : {Case{0, 8, 3}, Case{1, 8, 1}, Case{2, 8, 7}, Case{3, 8, 5}, Case{2, 4, 3}, Case{0, 2, 1},
                         Case{3, 1, 0}}) {
        // The trace number reads as rotation and directions: 28 is rotation 2 with eight
        // directions.
        SCOPED_TRACE(c.rotation * 10 + c.directions);
        PerformerStage stage(c.rotation);
        // The count has to be set before the arrival is delivered, because the facing read below
        // is the one chosen on arrival.
        stage.sprites.direction_count = c.directions;
        Aerobic& aerobic = stage.Spawn<Aerobic>(kAerobicClass, "Aerobic", 0);
        Deliver(aerobic, performer_codes::kArrived);
        EXPECT_EQ(static_cast<object::fakes::FakeSpriteInstance*>(aerobic.sprite)->facing, c.facing);
    }
}

TEST_F(PerformerTest, TheAerobicsInstructorStandsUpOnceAfterTheShowAndReportsBackStage) {
    PerformerStage stage;
    // The moves are told to the members of the audience, so without this one there would be no
    // cues to look at.
    stage.stage->events->AddAudience(9001);
    Aerobic& aerobic = stage.Spawn<Aerobic>(kAerobicClass, "Aerobic", 1);
    // The id is copied now because the performer is deleted later in the test; from then on the
    // reference must not be used.
    const std::int32_t id = aerobic.id;
    EXPECT_EQ(aerobic.state, performer_states::kAtPlace);
    stage.Run(30.0f);
    // Every move goes to the audience with its number and extra 64.
    std::vector<TimedMessage> trace = PerformerStage::Take();
    const std::vector<TimedMessage> moves = Of(trace, performer_codes::kCue);
    ASSERT_GT(moves.size(), 3u);
    for (const TimedMessage& move : moves) {
        EXPECT_EQ(move.message.receiver, 9001);
        EXPECT_EQ(move.message.sender, id);
        EXPECT_EQ(move.message.extra, 64);
        // During the show the moves carry the numbers 0 to 2. The stand-up has the number 4 and
        // may come only after the show is over.
        EXPECT_GE(move.message.data, 0);
        EXPECT_LE(move.message.data, 2);
    }
    object::Message over;
    over.sender = stage.stage->id;
    over.receiver = id;
    over.type = performer_codes::kShowOver;
    // This one goes through the handler, as a stage would send it, so it takes effect while the
    // stage runs. The minute that follows covers the rest of the move, the stand-up and the walk
    // back.
    stage.world.objects.handler->Post(over);
    stage.Run(60.0f);
    trace = PerformerStage::Take();
    ASSERT_EQ(stage.world.objects.manager->FindById(id), nullptr) << "deleted back stage";
    const std::vector<std::string> plays = stage.sprites.PlaysOn("Shaz");
    EXPECT_EQ(std::count(plays.begin(), plays.end(), "Aerobic_To_Stand"), 1);
    // The stand-up is the last move told; the change to 6 follows one step later.
    const std::vector<TimedMessage> told = Of(trace, performer_codes::kCue);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back().message.data, 4);
    std::vector<TimedMessage> reports;
    for (const TimedMessage& m : trace) {
        // The stage's own message to the performer has the same type, so the receiver decides:
        // only what reaches the stage is a report.
        if (m.message.type == performer_codes::kShowOver && m.message.receiver == stage.stage->id) {
            reports.push_back(m);
        }
    }
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].message.sender, id);
}

TEST_F(PerformerTest, TheSingerReadsTheShowOverFlagOnlyBackAtPhaseZero) {
    PerformerStage stage;
    Singer& singer = stage.Spawn<Singer>(kSingerClass, "Singer", 0);
    // Set after the spawn, so the draws made there do not use the script. The list is still empty,
    // which makes the first steps draw 0.
    foundation::SetGameRandGenerator(&NextScripted);
    Deliver(singer, performer_codes::kArrived);  // the wave
    Deliver(singer, performer_codes::kNextStep);  // phase 0: a plain figure
    EXPECT_EQ(singer.action_state, 1);
    // The show ends while the singer is in phase 1. That message alone changes nothing visible:
    // the phases below run on as they would without it until the figure is back at 0.
    Deliver(singer, performer_codes::kShowOver);
    // Phase 1 may repeat (0), then a lift (2) runs through phases 4 and 5
    // back to 0, where the flag makes it bow; the step after the bow leaves.
    Scripted() = {0, 0, 2};
    // Six steps, and the singer stays at its place through all of them. The flag is acted on only
    // in the step from phase 0, which goes to 8, the bow, instead of 1.
    for (const std::int32_t phase : {1, 1, 4, 5, 0, 8}) {
        Deliver(singer, performer_codes::kNextStep);
        EXPECT_EQ(singer.action_state, phase);
        EXPECT_EQ(singer.state, performer_states::kAtPlace);
    }
    Deliver(singer, performer_codes::kNextStep);
    EXPECT_EQ(singer.state, performer_states::kLeaving);
    // One entry for the walk-in, one for the wave, one for the first figure, six for the steps of
    // the loop and the walk out: ten in all. The lift takes three of them, up, held and down
    // again.
    EXPECT_THAT(stage.sprites.PlaysOn("Stage_Events"),
                ElementsAre("SING_WALK", "SING_WAVE", "SING_NORM", "SING_NORM", "SING_NORM", "SING_NORM_LIFT",
                            "SING_LIFT", "SING_LIFT_NORM", "SING_NORM_BOW", "SING_WALK"));
    // Eight plays stand against the singer's ten, so the microphone does not start an animation
    // anew with every figure.
    EXPECT_THAT(stage.sprites.PlaysOn("Stage_Mic"),
                ElementsAre("SINGMIC_STILL", "SINGMIC_STILL", "SINGMIC_STILL", "SINGMIC_STILL", "SINGMIC_STILL",
                            "SINGMIC_LIFT", "SINGMIC_LIFT_NORM", "SINGMIC_STILL"));
}

TEST_F(PerformerTest, TheCabaretDancerChangesCostumesUntilTheShowEndsAndGoesAtTheExit) {
    PerformerStage stage;
    Cabaret& dancer = stage.Spawn<Cabaret>(kCabaretClass, "Cabaret", 0);
    // Kept for the checks after the run, when the dancer no longer exists.
    const std::int32_t id = dancer.id;
    EXPECT_EQ(dancer.max_velocity, 60.0f);
    EXPECT_EQ(dancer.max_force, 20.0f);
    stage.Run(120.0f);
    const std::vector<std::string>& made = stage.sprites.created;
    // Costumes are counted by the sprites created under the two names, so at least three such
    // sprites must have been made in the two minutes.
    EXPECT_GT(std::count_if(made.begin(), made.end(), [](const std::string& s) { return s == "GAIL" || s == "SHAZ"; }),
              2) << "new costumes";
    object::Message over;
    over.sender = stage.stage->id;
    over.receiver = id;
    over.type = performer_codes::kShowOver;
    stage.world.objects.handler->Post(over);
    // Drops the messages of the first two minutes together with the one just posted, so the count
    // below sees only what follows the end of the show.
    PerformerStage::Take();
    stage.Run(60.0f);
    EXPECT_EQ(stage.world.objects.manager->FindById(id), nullptr);
    std::int32_t reports = 0;
    for (const TimedMessage& m : PerformerStage::Take()) {
        reports += m.message.type == performer_codes::kShowOver && m.message.receiver == stage.stage->id ? 1 : 0;
        // State 6 is the leaving state of the other performers. No message of this trace may ask
        // for it: the dancer reports and is deleted without passing through it.
        EXPECT_FALSE(m.message.type == object::kChangeState && m.message.data == 6) << "no leaving state";
    }
    EXPECT_EQ(reports, 1);
}

TEST_F(PerformerTest, ScriptSlots) {
    PerformerStage stage;
    Aerobic& aerobic = stage.Spawn<Aerobic>(kAerobicClass, "Aerobic", 0);
    Cabaret& dancer = stage.Spawn<Cabaret>(kCabaretClass, "Cabaret", 0);
    auto* sprite = static_cast<object::fakes::FakeSpriteInstance*>(aerobic.sprite);
    // PlayAnimation: the mode by the flags, the length or 1.0, and never a state change.
    stage.sprites.lengths = {{"zero", 0.0f}, {"nan", std::nanf("")}, {"long", 2.5f}};
    struct Case {
        const char* name;
        bool reverse;
        bool not_looped;
        std::int32_t mode;
        float length;
    };
    // Reverse wins over not_looped: both together give mode 1, not_looped alone 2, neither 0. A
    // length of zero or NaN is replaced by 1.0, while 2.5 comes back unchanged.
    for (const Case c : {Case{"long", true, true, 1, 2.5f}, Case{"zero", false, false, 0, 1.0f},
                         Case{"nan", false, true, 2, 1.0f}}) {
        SCOPED_TRACE(c.name);
        object::AnimationOptions options;
        options.reverse = c.reverse;
        options.not_looped = c.not_looped;
        // An exit state is asked for on purpose. The run after the loop lasts 5 seconds, twice the
        // longest animation, and the state must still be kAtPlace.
        options.exit_state = 6;
        EXPECT_EQ(aerobic.PlayAnimation(c.name, options), c.length);
        EXPECT_EQ(sprite->play_mode, c.mode);
    }
    stage.Run(5.0f);
    EXPECT_EQ(aerobic.state, performer_states::kAtPlace);
    // SetValue: only the dancer's reaches the mover's variables.
    aerobic.destination_object = 5;
    dancer.destination_object = 5;
    // Both start from 5 and are told 77, so the aerobic performer's unchanged 5 shows that the
    // value was ignored, not that it happened to match.
    aerobic.SetValue(object::variables::kDestObject, {}, object::kTagInteger, 77);
    dancer.SetValue(object::variables::kDestObject, {}, object::kTagInteger, 77);
    EXPECT_EQ(aerobic.destination_object, 5);
    EXPECT_EQ(dancer.destination_object, 77);
    // GetValue: 272 is unknown to performers, the mover's variables are answered.
    EXPECT_EQ(aerobic.GetValue(object::variables::kPersonUnanswered, {}).word,
              object::UnknownVariableValue(object::variables::kPersonUnanswered).word);
    // Reads back the 77 that SetValue wrote above, so the dancer's two script calls reach the same
    // variable.
    EXPECT_EQ(dancer.GetValue(object::variables::kDestObject, {}).AsNumber(), 77.0);
}

TEST_F(PerformerTest, APerformerWhoseBuildingIsGoneDeletesItselfAndSendsNothing) {
    PerformerStage stage;
    WeightLifter& lifter = stage.Spawn<WeightLifter>(kWeightLifterClass, "WeightLifter", 1);
    Aerobic& aerobic = stage.Spawn<Aerobic>(kAerobicClass, "Aerobic", 0);
    ASSERT_TRUE(stage.world.objects.manager->DestroyObject(stage.stage->id));
    // Taken after the building is destroyed, so messages posted by its removal do not count
    // against the performers.
    PerformerStage::Take();
    // The two performers get different messages, an arrival and a step, so the missing building is
    // noticed on both paths.
    Deliver(lifter, performer_codes::kArrived);
    Deliver(aerobic, performer_codes::kNextStep);
    // The performers are only marked for deletion at this point. They still exist, which is why
    // their fields can be read through the references.
    EXPECT_TRUE(lifter.waiting_for_death);
    EXPECT_TRUE(aerobic.waiting_for_death);
    EXPECT_FALSE(aerobic.moving);
    EXPECT_TRUE(PerformerStage::Take().empty());
}

TEST_F(PerformerTest, TheAttachedSpritesAreDrawnAtTheActionPointAndTheFixtureSwapsTheBarbell) {
    PerformerStage stage;
    Singer& singer = stage.Spawn<Singer>(kSingerClass, "Singer", 0);
    WeightLifter& waiting = stage.Spawn<WeightLifter>(kWeightLifterClass, "WeightLifter", 1);
    auto* microphone = static_cast<object::fakes::FakeSpriteInstance*>(singer.attached);
    ASSERT_NE(microphone, nullptr);
    // A single Draw() has to draw the performer's own sprite and the attached one once each.
    EXPECT_TRUE(singer.Draw());
    EXPECT_EQ(microphone->draws, 1);
    EXPECT_EQ(static_cast<object::fakes::FakeSpriteInstance*>(singer.sprite)->draws, 1);
    // The test fixture gives every lifter a barbell (bit 0 set) or takes it away.
    ASSERT_EQ(waiting.attached, nullptr);
    // The count before the fixture runs is kept, since the check at the end is about the
    // difference alone.
    const int released = stage.sprites.released;
    DrivePerformerLifecycleFixture(1);
    ASSERT_NE(waiting.attached, nullptr);
    EXPECT_TRUE(waiting.Draw());
    EXPECT_EQ(static_cast<object::fakes::FakeSpriteInstance*>(waiting.attached)->draws, 1);
    // With bit 0 clear the barbell is taken away. Exactly one more sprite is released, so the
    // barbell is given back and the singer's microphone is left alone.
    DrivePerformerLifecycleFixture(0);
    EXPECT_EQ(waiting.attached, nullptr);
    EXPECT_EQ(stage.sprites.released, released + 1);
}

}  // namespace
}  // namespace tdm::building
