// The guest's update, states and messages: the timers of the update, the
// reception of messages, sending through the object script, and playing
// animations with their one-off return.
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/GameRandom.h"
#include "guest/Guest.h"
#include "guest/GuestAnimationRecorder.h"
#include "guest/fakes/GuestFakes.h"
#include "object/FatalExpectations.h"
#include "object/MessageHandler.h"
#include "object/ScriptStrings.h"
#include "object/script/ObjectScript.h"

namespace tdm::guest {
namespace {

using ::testing::ElementsAre;

// Every message posted, as the handler saw it (the hook lets it through).
std::vector<object::Message>& Posted() {
    // The hook lambdas capture nothing, so they reach their records through function-local
    // statics. These outlive a single test, which is why the fixture clears them at the start of
    // each one.
    static std::vector<object::Message> posted;
    return posted;
}
// When set, immediate posts are taken by the hook and never delivered.
bool& Swallow() {
    // The immediate hook returns this flag as its verdict: true keeps the message from the
    // handler, false lets it go on to its receiver.
    static bool swallow = false;
    return swallow;
}
// A delayed post as the second hook saw it: a copy of the message and the delay it was posted
// with, so a test can check a later event without advancing the clock.
struct PostedDelayed {
    object::Message message;
    float delay;
};
std::vector<PostedDelayed>& PostedLater() {
    static std::vector<PostedDelayed> posted;
    return posted;
}

// Runs each test in a fresh guest world with both message hooks installed. Immediate posts are
// recorded and, unless swallowed, still delivered, so a test sees both the message and its effect
// on the guest; delayed posts are recorded apart with their delay.
class GuestUpdateTest : public ::testing::Test {
protected:
    GuestUpdateTest() {
        script_program::ObjectScript::Construct(script_);
        Posted().clear();
        PostedLater().clear();
        Swallow() = false;
        object::MessageHandler::SetHooks(
            [](object::MessageHandler&, const object::Message& message) {
                Posted().push_back(message);
                return Swallow();
            },
            [](object::MessageHandler&, const object::Message& message, float delay) {
                PostedLater().push_back({message, delay});
                return false;
            });
    }
    ~GuestUpdateTest() override {
        // The hooks come off in the destructor body, before the members are destroyed, so nothing
        // posted while world_ takes its objects down is recorded, and the next user of the handler
        // starts without hooks.
        object::MessageHandler::SetHooks(nullptr, nullptr);
        script_program::ObjectScript::Destruct(script_);
    }

    // A guest with an (empty) object script, so that its sends are posted.
    Guest& Make(const char* key = "m025") {
        Guest& guest = world_.Make(key);
        // link1 holds the script's address as an integer. Guests made here share the fixture's one
        // script_, which has no handlers of its own.
        guest.link1 = reinterpret_cast<std::uintptr_t>(&script_);
        return guest;
    }

    fakes::GuestTestWorld world_;
    script_program::ObjectScript script_;
};

TEST_F(GuestUpdateTest, OnlyTimerClosingAndSpotMessagesLeaveTheLastUpdate) {
    Guest& guest = Make();
    struct Case {
        std::int32_t code;
        bool refreshes;
    };
    for (const Case c : {Case{63, false}, Case{45, false}, Case{73, false}, Case{38, true}, Case{100, true},
                         Case{64, true}}) {
        guest.last_update = 5.0f;
        // The time differs for each code, 88 for code 38 and 150 for code 100, so a refreshed
        // last_update can be mistaken neither for the 5 set above nor for the time of an earlier
        // case.
        world_.world.clock.game_time = 50.0f + static_cast<float>(c.code);
        object::Message message;
        message.type = c.code;
        message.receiver = guest.id;
        guest.ReceiveMessage(message);
        EXPECT_EQ(guest.last_update, c.refreshes ? world_.world.clock.game_time : 5.0f) << c.code;
        // The message is a local of this loop, so a pointer to it left in the guest after
        // ReceiveMessage would dangle.
        EXPECT_EQ(guest.current_message, nullptr) << c.code;
    }
}

TEST_F(GuestUpdateTest, ANewDayForgetsTheBestAndWorstSpots) {
    Guest& guest = Make();
    // All six fields start away from their reset values, so each expectation below fails if its
    // field is skipped. The spots go back to -2, not 0, while the scores go back to 0.
    guest.best = 7;
    guest.worst = 9;
    guest.best_score = 1.5f;
    guest.worst_score = -2.0f;
    guest.best_spot_opinion = guest.worst_spot_opinion = true;
    object::Message message;
    message.type = codes::kNewDay;
    guest.ReceiveMessage(message);
    EXPECT_EQ(guest.best, -2);
    EXPECT_EQ(guest.worst, -2);
    EXPECT_EQ(guest.best_score, 0.0f);
    EXPECT_EQ(guest.worst_score, 0.0f);
    EXPECT_FALSE(guest.best_spot_opinion || guest.worst_spot_opinion);
}

TEST_F(GuestUpdateTest, AChangeOfStateWithoutAScriptHandlerGoesToThePerson) {
    Guest& guest = Make();
    guest.state = 0;
    object::Message message;
    message.type = object::kChangeState;
    message.receiver = guest.id;
    // For a change of state, data carries the new state. The script has no handler for it, so the
    // message falls through to the person's own handling, which sets state 12 and reports the
    // message as handled.
    message.data = 12;
    EXPECT_TRUE(guest.ReceiveMessage(message));
    EXPECT_EQ(guest.state, 12u);
}

TEST_F(GuestUpdateTest, SignallingNaNsArriveQuietWithTheirOtherBitsKept) {
    struct Case {
        std::uint32_t in;
        std::uint32_t out;
    };
    // A signalling NaN has all exponent bits set, a nonzero fraction and the top fraction bit
    // clear. Quieting sets that bit, 0x00400000, and keeps the sign and payload: 0xFFA0BEEF
    // becomes 0xFFE0BEEF. The last four cases must pass unchanged: an already quiet NaN, infinity
    // (its fraction is zero), 1.0 and the smallest denormal.
    for (const Case c : {Case{0x7F800001u, 0x7FC00001u}, Case{0xFFA0BEEFu, 0xFFE0BEEFu}, Case{0x7FBFFFFFu, 0x7FFFFFFFu},
                         Case{0x7FC00000u, 0x7FC00000u}, Case{0x7F800000u, 0x7F800000u}, Case{0x3F800000u, 0x3F800000u},
                         Case{0x00000001u, 0x00000001u}}) {
        object::Message message;
        message.float_data = std::bit_cast<float>(c.in);
        // Compared as bits, because a NaN is unequal even to itself and a float comparison could
        // not show which payload arrived.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(QuietenedMessage(message).float_data), c.out) << std::hex << c.in;
        EXPECT_EQ(QuietenedMessage(message).type, message.type);
    }
}

TEST_F(GuestUpdateTest, TheIdleWatchdogSendsAStuckGuestBackToChoose) {
    Guest& guest = Make();
    guest.attached = world_.bank.NewInstance("balloon");
    struct Step {
        float now;
        std::uint32_t state;
        bool moving;
        bool posts;
        float last_update_after;
    };
    guest.last_update = 0.0f;
    Swallow() = true;  // the change of state stays undelivered, as in a paused world
    // The steps run in order on one guest, and last_update carries over from step to step. In the
    // last one the time since the refresh at 100.3 is 199.7, well over 100, yet a moving guest is
    // refreshed to 300 instead of being sent to choose.
    const Step steps[] = {
        {100.0f, states::kIdleWatched, false, false, 0.0f},   // 100 s is not more than 100
        {100.1f, states::kIdleWatched, false, true, 0.0f},    // posts, keeps the time
        {100.2f, states::kIdleWatched, false, true, 0.0f},    // and again until the state changes
        {100.3f, 40, false, false, 100.3f},                   // another state only refreshes
        {300.0f, states::kIdleWatched, true, false, 300.0f},  // moving refreshes
    };
    for (const Step& s : steps) {
        Posted().clear();
        world_.world.clock.game_time = s.now;
        guest.state = s.state;
        guest.moving = s.moving;
        guest.Update();
        guest.state = s.state;  // the change to 12 is not what this looks at
        // The list was cleared for this step, so front() is the first post of this very update;
        // the change to state 12 has to come before any other post.
        const bool posted = !Posted().empty() && Posted().front().type == object::kChangeState &&
                            Posted().front().data == 12 && Posted().front().receiver == guest.id;
        EXPECT_EQ(posted, s.posts) << s.now;
        EXPECT_EQ(guest.last_update, s.last_update_after) << s.now;
    }
    EXPECT_EQ(guest.attached, nullptr);
}

TEST_F(GuestUpdateTest, ADrunkWalkerIsSoberedAndToldSoTenToTwentySecondsLater) {
    Guest& guest = Make();
    struct Case {
        float drunk;
        std::uint32_t state;
        float after;
        bool told;
    };
    // Sobering needs both state 13 and a value above 0.75: 0.8 drops to 0.7, exactly 0.75 stays,
    // and 0.9 in state 12 stays.
    for (const Case c : {Case{0.8f, 13, 0.7f, true}, Case{0.75f, 13, 0.75f, false}, Case{0.9f, 12, 0.9f, false}}) {
        PostedLater().clear();
        guest.drunk = c.drunk;
        guest.state = c.state;
        foundation::GameSrand(77);
        // A private copy of the generator, started from the same seed, foretells the number the
        // update will draw. This works as long as the delay uses the first draw after GameSrand;
        // an earlier draw in Update would shift it.
        std::uint32_t lcg = 77;
        const int r = foundation::NextLcgRand(lcg);
        guest.Update();
        EXPECT_EQ(guest.drunk, c.after) << c.drunk;
        std::vector<float> sobered;
        for (const PostedDelayed& p : PostedLater()) {
            // The update may post other delayed messages, so the sobering one is picked out by its
            // code before the count is checked.
            if (p.message.type == codes::kSobered) sobered.push_back(p.delay);
        }
        if (c.told) {
            ASSERT_EQ(sobered.size(), 1u);
            // The draw is scaled to 10 up to 20 seconds, both ends included: r = 0 gives 10 and r
            // = 32767 gives 20. The sum is done in double and narrowed last.
            EXPECT_FLOAT_EQ(sobered[0], static_cast<float>(10.0 + 10.0 * r / 32767.0));
            EXPECT_GE(sobered[0], 10.0f);
            EXPECT_LE(sobered[0], 20.0f);
        } else {
            EXPECT_TRUE(sobered.empty()) << c.drunk;
        }
    }
}

TEST_F(GuestUpdateTest, TimersOfTheUpdate) {
    Guest& guest = Make();
    world_.world.day_length = 1200;
    // Each update passes 60 seconds of a 1200 second day, a twentieth of it. The cases below
    // expect a sunburn step of 0.1 for that, twice the fraction of the day.
    world_.world.clock.delta_time = 60.0f;
    world_.world.clock.game_time = 1000.0f;
    struct Case {
        float sunburn;
        std::uint32_t state;
        float after;
    };
    // Negative sunburn climbs towards zero and stops there: -0.5 becomes -0.4, while -0.05 would
    // reach 0.05 and is held at 0. Positive values stay as they are, in state 12 and in state 29
    // alike.
    for (const Case c : {Case{-0.5f, 12, -0.4f}, Case{-0.05f, 12, 0.0f}, Case{-0.5f, 29, -0.4f},
                         Case{0.5f, 29, 0.5f}, Case{0.5f, 12, 0.5f}}) {
        guest.sunburn = c.sunburn;
        guest.state = c.state;
        guest.Update();
        EXPECT_FLOAT_EQ(guest.sunburn, c.after) << c.sunburn << " in " << c.state;
    }
    guest.state = 12;
    // The icon time counts down by the 60 seconds of each update: 70 leaves 10, and the next
    // update stops at 0 instead of going to -50.
    guest.mood_icon_time = 70.0f;
    guest.Update();
    EXPECT_EQ(guest.mood_icon_time, 10.0f);
    guest.Update();
    EXPECT_EQ(guest.mood_icon_time, 0.0f);

    struct Memory {
        float since;
        bool littered_after;
        std::uint32_t offence_after;
    };
    // Both limits are strict. Littering is forgotten after more than 10 seconds and the offence
    // after more than 20, so exactly 10.0 and 20.0 still keep them. Halves are exact in a float,
    // so rounding cannot move a case across its limit.
    for (const Memory m : {Memory{10.0f, true, 2}, Memory{10.5f, false, 2}, Memory{20.0f, false, 2},
                           Memory{20.5f, false, 0}}) {
        guest.just_littered = true;
        guest.time_littered = 1000.0f - m.since;
        guest.offence_state = 2;
        guest.time_of_offence = 1000.0f - m.since;
        guest.debug_break = true;
        guest.Update();
        EXPECT_EQ(guest.just_littered, m.littered_after) << m.since;
        EXPECT_EQ(guest.offence_state, m.offence_after) << m.since;
        EXPECT_FALSE(guest.debug_break);
    }
}

TEST_F(GuestUpdateTest, AnimationNamesResolveThroughTheGuestsOwn) {
    Guest& guest = Make();
    auto& sprite = *static_cast<object::fakes::FakeSpriteInstance*>(guest.sprite);
    guest.pos = {31.0f, 62.0f, 0.0f};
    world_.world.clock.game_time = 7.5f;
    struct Case {
        const char* stand;
        const char* requested;
        const char* played;
    };
    // Requested names and the normal stand match whatever their case. A fidget of the normal stand
    // has a fixed name; for another stand the suffix is appended to the guest's own name. No walk
    // is set here, so the walk resolves to what a new guest has, and an unknown name such as Wave
    // is played as it is.
    const Case cases[] = {
        {"d_stand_normal", "FidgetAnimation1", "D_STAND_FIDGET1"},
        {"d_stand_sad", "fidgetanimation2", "d_stand_sad_FIDGET2"},
        {"D_STAND_NORMAL", "StandAnimation", "D_STAND_NORMAL"},
        {"x", "WalkAnimation", "D_WALK_NORMAL"},
        {"x", "Wave", "Wave"},
    };
    for (const Case& c : cases) {
        sprite.played.clear();
        guest.stand_animation = c.stand;
        guest.PlayGuestAnimation(c.requested, true, -1, true, nullptr);
        ASSERT_EQ(sprite.played.size(), 1u);
        EXPECT_EQ(sprite.played[0].name, c.played) << c.requested;
        EXPECT_EQ(sprite.played[0].now, 7.5f);  // at the world's time, its frame sounds where the guest is
        ASSERT_TRUE(sprite.played[0].point.has_value());
        EXPECT_EQ(sprite.played[0].point->x, 31.0f);
        EXPECT_EQ(sprite.played[0].point->y, 62.0f);
        EXPECT_EQ(guest.current_animation, c.played);
    }
    // MessData names the text of the current message's data.
    const std::uint32_t handle = object::ScriptStrings::Intern("Dance");
    object::Message message;
    // An interned string travels in the message as its handle, and the unsigned handle is stored
    // in the signed data field.
    message.data = static_cast<std::int32_t>(handle);
    guest.current_message = &message;
    sprite.played.clear();
    guest.PlayGuestAnimation("MessData", true, -1, true, nullptr);
    // Cleared by hand because the message was put there by hand, not by ReceiveMessage, and is a
    // local of this test.
    guest.current_message = nullptr;
    EXPECT_EQ(sprite.played.at(0).name, "Dance");
}

TEST_F(GuestUpdateTest, PlayModesAndTheOneOffReturn) {
    Guest& guest = Make();
    guest.state = 12;
    auto& sprite = *static_cast<object::fakes::FakeSpriteInstance*>(guest.sprite);
    // Every name plays the sprite's one animation: 5 frames at 2 a second.
    sprite.animations = {{"any", 8, 8, std::vector<std::pair<std::int16_t, std::int16_t>>(5)}};
    // The length returned is frames over rate, 5 / 2 = 2.5 seconds, which is also the delay
    // expected of the one-off's return below.
    sprite.frame_rate = 2.0f;
    EXPECT_EQ(guest.PlayGuestAnimation("Loop", true, -1, true, nullptr), 2.5f);
    EXPECT_EQ(sprite.play_mode, 1);
    EXPECT_EQ(guest.PlayGuestAnimation("Hold", false, -1, true, nullptr), 2.5f);
    EXPECT_EQ(sprite.play_mode, 0);
    EXPECT_TRUE(PostedLater().empty());

    // A one-off returning to the stand animation: into state 21 at once,
    // back into the leave state after the length.
    Posted().clear();
    guest.stand_animation = "d_stand_sad";
    EXPECT_EQ(guest.PlayGuestAnimation("Wave", false, 13, false, "StandAnimation"), 2.5f);
    EXPECT_EQ(sprite.play_mode, 2);
    // The return name is resolved when the one-off starts, so the guest keeps the real stand name
    // and not the alias StandAnimation.
    EXPECT_EQ(guest.return_animation, "d_stand_sad");
    EXPECT_EQ(guest.leave_state, 13);
    ASSERT_EQ(Posted().size(), 1u);
    EXPECT_EQ(Posted()[0].type, object::kChangeState);
    EXPECT_EQ(Posted()[0].data, 21);
    EXPECT_EQ(Posted()[0].flags, 0);
    // State 21 is reached during the call itself, since the hook lets the immediate change
    // through; the change back to 13 is still waiting in the delayed list.
    EXPECT_EQ(guest.state, states::kOneOffAnimation);
    ASSERT_EQ(PostedLater().size(), 1u);
    EXPECT_EQ(PostedLater()[0].message.data, 13);
    EXPECT_EQ(PostedLater()[0].message.flags, 1);
    EXPECT_EQ(PostedLater()[0].delay, 2.5f);

    // A one-off of length 0 without a return name, in the current state:
    // nothing to return to, one second long.
    PostedLater().clear();
    Posted().clear();
    guest.state = 12;
    sprite.animations[0].offsets.clear();  // no frames: length 0
    EXPECT_EQ(guest.PlayGuestAnimation("Nod", false, -1, false, nullptr), 1.0f);
    // A leave state of -1 stands for the current state, here 12. With no return name either, there
    // is nothing to go back to, so neither list gets a post.
    EXPECT_EQ(guest.leave_state, 12);
    EXPECT_TRUE(Posted().empty());
    EXPECT_TRUE(PostedLater().empty());
    // Length 0 with another leave state still returns after one second.
    EXPECT_EQ(guest.PlayGuestAnimation("Nod", false, 14, false, nullptr), 1.0f);
    ASSERT_EQ(PostedLater().size(), 1u);
    EXPECT_EQ(PostedLater()[0].delay, 1.0f);
    EXPECT_EQ(PostedLater()[0].message.data, 14);
}

TEST_F(GuestUpdateTest, TheScriptsAnimationCommandMapsOntoTheGuestsCall) {
    Guest& guest = Make();
    guest.state = 12;
    object::AnimationOptions options;
    options.reverse = false;
    // All bits set is -1 once read as signed, the value for no leave state. The result must match
    // the direct call with -1 in the test above: play mode 0 and no delayed return.
    options.exit_state = 0xFFFFFFFFu;
    options.not_looped = false;
    guest.PlayAnimation("Walk", options);  // looped unless NotLooped: kept
    EXPECT_EQ(static_cast<object::fakes::FakeSpriteInstance*>(guest.sprite)->play_mode, 0);
    EXPECT_TRUE(PostedLater().empty());
    // The finish name becomes the return animation and the exit state becomes the leave state;
    // not_looped turns the kept animation into a one-off.
    options.finish = "Stand";
    options.exit_state = 13;
    options.not_looped = true;
    guest.PlayAnimation("Walk", options);  // a one-off returning to Stand in 13
    EXPECT_EQ(guest.return_animation, "Stand");
    EXPECT_EQ(guest.leave_state, 13);
}

TEST_F(GuestUpdateTest, TheRecorderAnswersWithoutPlaying) {
    Guest& guest = Make();
    AnimationRecorder& recorder = GetAnimationRecorder();
    recorder.on = 1;
    recorder.list = 1;
    recorder.lists[1].clear();
    // While the recorder is on, the call answers a fixed 1.5 seconds instead of the sprite's
    // length and leaves the sprite untouched.
    EXPECT_EQ(guest.PlayGuestAnimation("Wave", true, 13, false, "Stand"), 1.5f);
    // The recorder is shared beyond this test, so it is switched off before the checks; left on,
    // it would keep later tests from playing anything.
    recorder.on = 0;
    EXPECT_TRUE(static_cast<object::fakes::FakeSpriteInstance*>(guest.sprite)->played.empty());
    EXPECT_THAT(recorder.lists[1], ElementsAre(RecordedAnimation{0, &guest, "Wave", true, 13, false, true}));
    EXPECT_TRUE(recorder.lists[0].empty());
    // The entry points to this test's guest, which goes with the fixture, so it must not stay in
    // the shared list.
    recorder.lists[1].clear();
}

TEST_F(GuestUpdateTest, AnAnimationWithoutASpriteStopsTheProgram) {
    // Made through the world directly, since the fixture's Make always adds a sprite. Playing
    // without one breaks an invariant and is fatal rather than quietly ignored.
    Guest& guest = world_.Make("m025", false);
    object::testing::FatalLog::ExpectInvariant([&] { guest.PlayGuestAnimation("Wave", false, -1, true, nullptr); },
                                               "objects.guest-play-animation", "the guest has no sprite");
}

}  // namespace
}  // namespace tdm::guest
