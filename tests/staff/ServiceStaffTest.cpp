// Service staff and snooty figures in the headless fixture world: their
// places at their home against the python3 reading, the DJ's dance, the
// barman's glasses, the drinks and food sequences, and the figures' answers.
#include <bit>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "building/Building.h"
#include "context/GameContext.h"
#include "object/ScriptStrings.h"
#include "object/fakes/FakeSprites.h"
#include "staff/StaffKinds.h"
#include "staff/support/StaffWorld.h"
#include "support/TestSupport.h"
#include "world/World.h"
#include "world/support/LogLines.h"

namespace tdm::staff {
namespace {

using testing::HeldMessages;
using testing::StaffWorld;

// The eight digits are the float's bit pattern, so two values match only when they are bit for bit
// equal, and 0.0 and -0.0 differ. For example, 1.0f gives 3f800000. The ninth byte of the buffer
// holds the closing null.
std::string Hex(float value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", std::bit_cast<std::uint32_t>(value));
    return text;
}

// The cast is unchecked, so it holds only for an object whose sprite is set and came from the
// fakes.
const object::fakes::FakeSpriteInstance& Fake(const object::Base& object) {
    return *static_cast<const object::fakes::FakeSpriteInstance*>(object.sprite);
}

// The fields of a held message that the tests compare as a whole. The sender and float_data are
// left out, so a test that cares about them must look into HeldMessages() itself. Delays are
// compared exactly, without a tolerance.
struct Sent {
    std::int32_t receiver, type, flags, data;
    float delay;
    bool operator==(const Sent&) const = default;
};

// Copies the queue in sending order and then empties it, so an expected list checks the order of
// the sends too, and the next call sees only what was sent after this one.
std::vector<Sent> TakeHeld() {
    std::vector<Sent> sent;
    for (const testing::HeldMessage& held : HeldMessages()) {
        sent.push_back({held.message.receiver, held.message.type, held.message.flags, held.message.data, held.delay});
    }
    HeldMessages().clear();
    return sent;
}

// Data comes before flags here, while Sent lists flags before data. To(m, 60, 1) therefore sets
// data 1 and leaves flags at 0.
object::Message To(const Staff& member, std::int32_t type, std::int32_t data = 0, std::int32_t flags = 0) {
    object::Message message;
    message.sender = object::kWorldId;
    message.receiver = member.id;
    message.type = type;
    message.data = data;
    message.flags = flags;
    return message;
}

// Each member adds one line to cases and one to answers in the same pass, so the two lists stay in
// step for the script. The order is building, rotation, member, which puts an answer at building *
// 10 + rotation * 2 + (0 for the DJ, 1 for the chef).
TEST(ServiceStaffTest, DjsAndCooksTakeTheirPlacesAsTheTranscriptionSays) {
    StaffWorld world;
    fakes::FakeStaffSprites sprites;
    std::ostringstream cases;
    std::vector<std::string> answers;
    for (const char* key : {"disco_offset", "disco_plain", "bar", "restaurant"}) {
        building::Building& home = world.MakeBuilding(key);
        ASSERT_NE(home.sprite, nullptr);
        // At height 0: a teleport takes the terrain's height whatever it is given.
        home.SetPositionXYZ(2000.5f, 3000.25f, 0.0f);
        for (std::int32_t r = 0; r <= 4; ++r) {
            // The rotation must be set before SetHome, because the member's place and facing are
            // worked out from it at that moment.
            static_cast<object::fakes::FakeSpriteInstance*>(home.sprite)->facing = r;
            for (const char* member_key : {"dj", "chef"}) {
                auto* member = dynamic_cast<ServiceStaff*>(world.Hire(kServiceStaffClass, member_key));
                ASSERT_NE(member, nullptr);
                // Drops whatever hiring has queued, and what the previous chef left behind, as the
                // chef's branch does not empty the queue.
                HeldMessages().clear();
                member->SetHome(home.id);
                const bool dj = std::string(member_key) == "dj";
                if (dj) {
                    cases << "dj " << Hex(home.pos.x) << ' ' << Hex(home.pos.y) << ' ' << r << ' '
                          << home.definition->behavior << '\n';
                    // Taking a home makes the DJ send itself message 57 without delay, the same
                    // message that drives each step of its dance.
                    EXPECT_EQ(TakeHeld(), (std::vector<Sent>{{member->id, 57, 0, 0, 0.0f}}));
                } else {
                    // The chef's case carries the height of the home, while the DJ's carries the
                    // behaviour of the building instead, so the two line formats are not
                    // interchangeable.
                    cases << "chef " << Hex(home.pos.x) << ' ' << Hex(home.pos.y) << ' ' << Hex(home.pos.z) << ' ' << r
                          << '\n';
                }
                answers.push_back("place " + Hex(member->pos.x) + ' ' + Hex(member->pos.y) + ' ' +
                                  Hex(member->pos.z) + ' ' + std::to_string(member->sprite->FacingDirection()));
                // The member goes once its answer is recorded, so the 40 hires of these loops do
                // not pile up in the world.
                world.objects().DestroyObject(member->id);
            }
        }
    }
    // Two of the documented places.
    EXPECT_EQ(answers[2 * 2], "place " + Hex(2000.5f + 108.0f) + ' ' + Hex(3000.25f - 332.0f) + ' ' + Hex(0.0f) + " 6");
    // Index 13 is the second building, disco_plain, at rotation 1, with the chef. The check above
    // reads index 4: disco_offset at rotation 2, with the DJ.
    EXPECT_EQ(answers[10 + 2 * 1 + 1], "place " + Hex(2000.5f - 12.0f) + ' ' + Hex(3000.25f - 148.0f) + ' ' +
                                           Hex(0.0f) + " 1");
    test::ExpectProgramAnswers({TDM_PYTHON, TDM_SERVICE_STAFF_SCRIPT}, cases.str(), answers);

    // Any other member turns towards the serve position.
    building::Building& bar = world.MakeBuilding("bar");
    Staff* barman = world.Hire(kServiceStaffClass, "barman");
    // Turns recorded during hiring are dropped, so the single entry expected below can only come
    // from SetHome.
    static_cast<object::fakes::FakeSpriteInstance*>(barman->sprite)->faced.clear();
    barman->SetHome(bar.id);
    ASSERT_EQ(Fake(*barman).faced.size(), 1u);
    EXPECT_EQ(Fake(*barman).faced[0].first.x, bar.GetServePosition().x);
}

TEST(ServiceStaffTest, TheDjDancesThroughItsFourteenRows) {
    StaffWorld world;
    fakes::FakeStaffSprites sprites;
    sprites.lengths = {{"Stand_dance1", 2.5f}, {"Stand_mix", 0.75f}, {"Stand_to_mic", 1.25f}};
    auto* dj = dynamic_cast<ServiceStaff*>(world.Hire(kServiceStaffClass, "dj"));
    ASSERT_NE(dj, nullptr);
    std::ostringstream cases;
    // The script gets the same three lengths as bit patterns, so both sides work out the delays
    // from identical floats.
    cases << "dance 30 Stand_dance1=" << Hex(2.5f) << " Stand_mix=" << Hex(0.75f) << " Stand_to_mic=" << Hex(1.25f)
          << '\n';
    std::vector<std::string> answers;
    for (std::int32_t step = 0; step < 30; ++step) {
        // The row is read before the message is sent, because handling it moves action_state on to
        // the next row.
        const std::int32_t row = dj->action_state;
        HeldMessages().clear();
        sprites.plays.clear();
        EXPECT_TRUE(dj->ReceiveMessage(To(*dj, 57)));
        const std::vector<Sent> sent = TakeHeld();
        // Each step must queue exactly one message, the one that brings on the next step after
        // sent[0].delay. These two checks also guard the [0] accesses below.
        ASSERT_EQ(sent.size(), 1u);
        ASSERT_EQ(sprites.plays.size(), 1u);
        answers.push_back("row " + std::to_string(row) + ' ' + std::to_string(Fake(*dj).play_mode) + ' ' +
                          sprites.plays[0].name + ' ' + Hex(sent[0].delay));
    }
    // Row 13 is followed by row 0, so 30 steps go twice round the table and end at row 2.
    EXPECT_EQ(dj->action_state, 30 % 14);
    test::ExpectProgramAnswers({TDM_PYTHON, TDM_SERVICE_STAFF_SCRIPT}, cases.str(), answers);
    // Past the table nothing happens.
    dj->action_state = 14;
    // Row 14 is the first one past the table. The message still counts as handled, but no
    // follow-up is queued, so the dance does not go on by itself.
    HeldMessages().clear();
    EXPECT_TRUE(dj->ReceiveMessage(To(*dj, 57)));
    EXPECT_TRUE(TakeHeld().empty());
}

TEST(ServiceStaffTest, BarStaffCollectGlassesAndServeDrinks) {
    StaffWorld world;
    fakes::FakeStaffSprites sprites;
    sprites.lengths = {{"pick_up_glass", 1.5f}, {"serve_drink", 2.0f}, {"replace_glass", 0.5f}};
    Staff* home = world.Hire(kSnootyStaffClass, "snooty");  // a staff member, so its messages are held
    auto* barman = dynamic_cast<ServiceStaff*>(world.Hire(kServiceStaffClass, "barman"));
    auto* barwoman = dynamic_cast<ServiceStaff*>(world.Hire(kServiceStaffClass, "barwoman"));
    auto* dj = dynamic_cast<ServiceStaff*>(world.Hire(kServiceStaffClass, "dj"));
    ASSERT_TRUE(home && barman && barwoman && dj);
    // The home is assigned directly instead of through SetHome, so nobody is moved or turned and
    // no arrival messages are sent.
    for (ServiceStaff* member : {barman, barwoman, dj}) {
        member->home = home->id;
    }
    HeldMessages().clear();
    EXPECT_TRUE(barman->OnEnterState(1));
    // Entering state 1 sends message 3 to the barman itself, reports 37 to the home and starts the
    // glass round with an 84 due in 20 seconds. The barwoman below gets no 84, so only the barman
    // of the two has a glass round.
    EXPECT_EQ(TakeHeld(), (std::vector<Sent>{{barman->id, 3, 0, 75, 0.0f},
                                              {home->id, 37, 0, 0, 0.0f},
                                              {barman->id, 84, 0, 0, 20.0f}}));
    EXPECT_TRUE(barwoman->OnEnterState(1));
    EXPECT_EQ(TakeHeld(), (std::vector<Sent>{{barwoman->id, 3, 0, 75, 0.0f}, {home->id, 37, 0, 0, 0.0f}}));
    EXPECT_TRUE(dj->OnEnterState(0));
    EXPECT_TRUE(dj->OnEnterState(1));
    // Both DJ calls are collected together. State 0 gives only the first message and nothing for
    // the home; state 1 gives the other two, and its 37 carries data 1 where the bar staff send 0.
    EXPECT_EQ(TakeHeld(), (std::vector<Sent>{{dj->id, 3, 0, 1, 0.0f}, {dj->id, 3, 0, 75, 0.0f}, {home->id, 37, 0, 1, 0.0f}}));

    // The glass round: idle picks up a glass, busy does not; always again in 20 s.
    barman->action_state = 0;
    barman->ReceiveMessage(To(*barman, 84));
    EXPECT_EQ(barman->action_state, 3);
    // The delay of 1.5 is the length given to pick_up_glass above, so step 3 of the drinks
    // sequence starts when that animation ends.
    EXPECT_EQ(TakeHeld(), (std::vector<Sent>{{barman->id, 60, 0, 3, 1.5f}, {barman->id, 84, 0, 0, 20.0f}}));
    barman->action_state = 1;
    barman->ReceiveMessage(To(*barman, 84));
    EXPECT_EQ(barman->action_state, 1);
    EXPECT_EQ(TakeHeld(), (std::vector<Sent>{{barman->id, 84, 0, 0, 20.0f}}));

    // The drinks steps 1, 3, 4, 5, with a 4 out of turn doing nothing.
    struct Step {
        // The step number arrives as message data, while state_before is what the barwoman is
        // doing at that moment. Whether a step is carried out can depend on both.
        std::int32_t data, state_before;
        const char* played;  // null: nothing
        std::int32_t state_after;
        std::int32_t next;   // -1: no next step sent
    };
    // The seed is set after the hiring, so draws made there cannot shift the sequence. A new draw
    // ahead of step 3 would change which animation is expected.
    foundation::GameSrand(1);  // the first draw, 41, is odd: the glass is blown
    // In turn, step 3 leaves state 4 and asks for step 4, which leaves state 5 and asks for step
    // 5, which stands and returns to state 0. Step 4 is ignored in state 3. Step 7 ends the round
    // just as step 5 does.
    for (const Step s : {Step{1, 0, "serve_drink", 1, 2}, Step{4, 3, nullptr, 3, -1}, Step{3, 3, "blow_glass", 4, 4},
                         Step{4, 4, "replace_glass", 5, 5}, Step{5, 5, "stand", 0, -1}, Step{7, 4, "stand", 0, -1}}) {
        barwoman->action_state = s.state_before;
        sprites.plays.clear();
        EXPECT_TRUE(barwoman->ReceiveMessage(To(*barwoman, 60, s.data)));
        EXPECT_EQ(barwoman->action_state, s.state_after) << s.data;
        EXPECT_EQ(sprites.plays.empty() ? std::string("-") : sprites.plays[0].name, s.played ? s.played : "-")
            << s.data;
        const std::vector<Sent> sent = TakeHeld();
        EXPECT_EQ(sent.empty() ? -1 : sent[0].data, s.next) << s.data;
    }
    // A DJ moves through no serving step.
    sprites.plays.clear();
    // The message still counts as handled, although it plays nothing.
    EXPECT_TRUE(dj->ReceiveMessage(To(*dj, 60, 1)));
    EXPECT_TRUE(sprites.plays.empty());

    // The new day takes the wage from the cash once and changes no day total.
    world::World& w = world.world();
    const float cash = w.player()->cash;
    const float costs = w.finances.costs_today;
    EXPECT_TRUE(barman->ReceiveMessage(To(*barman, 38)));
    // The wage comes off the player's cash directly; the unchanged costs_today below shows that it
    // is not booked as a cost of the day.
    EXPECT_EQ(w.player()->cash, cash - static_cast<float>(barman->wage));
    EXPECT_EQ(w.finances.costs_today, costs);
    EXPECT_TRUE(barman->ReceiveMessage(To(*barman, 50)));
    // The queue was last emptied in the steps loop, so this also shows that neither the DJ's step
    // nor the wage message queued anything.
    EXPECT_EQ(TakeHeld(), (std::vector<Sent>{{home->id, 83, 0, 0, 0.0f}}));
}

TEST(ServiceStaffTest, ServingAGuestHandsItOverAfterTheAnimation) {
    StaffWorld world;
    fakes::FakeStaffSprites sprites;
    sprites.frames = {{"catch_burger", 9}};
    sprites.frame_rate = 12.0f;
    // A staff member plays the guest, so the message meant for the guest lands in the queue and
    // can be examined.
    Staff* guest_stand_in = world.Hire(kSnootyStaffClass, "snooty");
    auto* barman = dynamic_cast<ServiceStaff*>(world.Hire(kServiceStaffClass, "barman"));
    auto* chef = dynamic_cast<ServiceStaff*>(world.Hire(kServiceStaffClass, "chef"));
    ASSERT_TRUE(guest_stand_in && barman && chef);
    struct Case {
        ServiceStaff* member;
        std::int32_t state_before;
        float delay;
        bool stand;
    };
    // The chef's delay comes from catch_burger: 9 frames at 12 a second is 0.75, plus 1 second,
    // gives 1.75. The barman waits the plain second. The chef, found in state 2, first goes back
    // to "stand", which the barman in state 0 does not.
    for (const Case c : {Case{barman, 0, 1.0f, false}, Case{chef, 2, 9.0f / 12.0f + 1.0f, true}}) {
        c.member->action_state = c.state_before;
        sprites.plays.clear();
        HeldMessages().clear();
        // Data names the guest to serve, and the flags and float_data are passed on unchanged in
        // message 48.
        object::Message serve = To(*c.member, 36, guest_stand_in->id, 4);
        serve.float_data = 3.5f;
        EXPECT_TRUE(c.member->ReceiveMessage(serve));
        EXPECT_EQ(c.member->action_state, 1);
        EXPECT_EQ(!sprites.plays.empty() && sprites.plays[0].name == "stand", c.stand);
        // The order matters below: entry 0 is the 48 to the guest, entry 1 is the member's own
        // step message 60, which carries float_data along as well.
        ASSERT_EQ(HeldMessages().size(), 2u);
        const object::Message& served = HeldMessages()[0].message;
        EXPECT_EQ(served.receiver, guest_stand_in->id);
        EXPECT_EQ(served.type, 48);
        EXPECT_EQ(served.flags, 4);
        EXPECT_EQ(served.float_data, 3.5f);
        EXPECT_EQ(HeldMessages()[0].delay, c.delay);
        EXPECT_EQ(HeldMessages()[1].message.type, 60);
        EXPECT_EQ(HeldMessages()[1].message.data, 1);
        EXPECT_EQ(HeldMessages()[1].message.float_data, 3.5f);
        EXPECT_EQ(HeldMessages()[1].delay, 1.0f);
    }
    // The food steps.
    for (const auto& [data, played, next] :
         std::vector<std::tuple<std::int32_t, std::string, std::int32_t>>{{0, "serve_burger", 2}, {1, "catch_burger", 0}, {2, "stand", -1}}) {
        sprites.plays.clear();
        HeldMessages().clear();
        // The step numbers do not follow the order of play: serving starts at step 1 (catch),
        // which asks for 0 (serve), which asks for 2 (stand), and that ends the sequence.
        chef->ReceiveMessage(To(*chef, 60, data));
        ASSERT_EQ(sprites.plays.size(), 1u);
        EXPECT_EQ(sprites.plays[0].name, played);
        const std::vector<Sent> sent = TakeHeld();
        EXPECT_EQ(sent.empty() ? -1 : sent[0].data, next);
    }
    // A female cook under the longer spelling stands from the start and serves food.
    auto* cook = dynamic_cast<ServiceStaff*>(world.Hire(kServiceStaffClass, "cook_f"));
    ASSERT_NE(cook, nullptr);
    EXPECT_EQ(Fake(*cook).CurrentAnimation(), 1);  // "stand"
    sprites.plays.clear();
    cook->ReceiveMessage(To(*cook, 60, 0));
    ASSERT_EQ(sprites.plays.size(), 1u);
    EXPECT_EQ(sprites.plays[0].name, "serve_burger");
    // The result is 1 for those who serve drinks, 2 for those who serve food and 0 for anyone
    // else. Letter case makes no difference, and both spellings of the female cook must give 2.
    EXPECT_EQ(ServiceStaff::ServeKind("barWoman"), 1);
    EXPECT_EQ(ServiceStaff::ServeKind("cheffette"), 2);
    EXPECT_EQ(ServiceStaff::ServeKind("CHEFFFETTE"), 2);
    EXPECT_EQ(ServiceStaff::ServeKind("DJ"), 0);
}

TEST(SnootyStaffTest, TheFigureAnswersItsHomeAndPlaysWhatItIsTold) {
    StaffWorld world;
    fakes::FakeStaffSprites sprites;
    sprites.lengths = {{"d_bow", 2.25f}};
    Staff* home = world.Hire(kSnootyStaffClass, "snooty");
    auto* figure = dynamic_cast<SnootyStaff*>(world.Hire(kSnootyStaffClass, "Waiter"));
    ASSERT_TRUE(home && figure);
    HeldMessages().clear();
    figure->SetHome(home->id);
    EXPECT_EQ(TakeHeld(), (std::vector<Sent>{{home->id, 30, 0, 0, 0.0f}}));
    EXPECT_TRUE(figure->ReceiveMessage(To(*figure, 22)));
    // The figure passes message 22 on to its home instead of dealing with it alone.
    EXPECT_EQ(TakeHeld(), (std::vector<Sent>{{home->id, 22, 0, 0, 0.0f}}));
    // Message data is a 32-bit integer, so the animation's name is interned and its id travels in
    // place of the text.
    const auto bow = static_cast<std::int32_t>(object::ScriptStrings::Intern("d_bow"));
    EXPECT_TRUE(figure->ReceiveMessage(To(*figure, 60, bow, 0)));
    EXPECT_EQ(Fake(*figure).play_mode, 2);
    // Plays are not cleared in this test, so a count of one also shows that nothing was played
    // before the bow.
    ASSERT_EQ(sprites.plays.size(), 1u);
    EXPECT_EQ(sprites.plays[0].name, "d_bow");
    // The home hears 83 only after 2.25 seconds, the length of the bow. With flags 1, as in the
    // next call, no report is sent at all.
    EXPECT_EQ(TakeHeld(), (std::vector<Sent>{{home->id, 83, 0, 0, 2.25f}}));
    EXPECT_TRUE(figure->ReceiveMessage(To(*figure, 60, bow, 1)));
    EXPECT_TRUE(TakeHeld().empty());

    world::testing::LogLines log;
    // The fixture reports through the log, so its lines are caught and searched for its failure
    // word.
    SnootyStaff::LifecycleFixture(2);
    for (const std::string& line : log.lines) {
        EXPECT_EQ(line.find("FAILED"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace tdm::staff
