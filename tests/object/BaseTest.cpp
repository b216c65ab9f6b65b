/*
 * Exercises the behaviour that game objects share: creation, messages, state changes, script
 * variables, grid membership, drawing order and destruction. The tests build objects in a fake
 * world, either through its Create, which gives them an id, or directly when no id is needed. They
 * then change the fake map, weather, renderer or clock and watch what the objects make of it.
 * Calls that must end the program run in a child process through FatalLog, so what they do to the
 * world is gone when the next check starts.
 */
#include "object/Base.h"

#include <algorithm>
#include <bit>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/GameRandom.h"
#include "object/FatalExpectations.h"
#include "object/Mover.h"
#include "object/PickTests.h"
#include "object/ScriptStrings.h"
#include "object/fakes/ObjectWorld.h"

namespace tdm::object {
namespace {

using fakes::FakeMover;
using fakes::FakeObject;
using fakes::FakeSpriteInstance;
using ::testing::ElementsAre;

// GoogleTest builds a new fixture for each test, so ids, grid cells and fake settings don't carry
// over from one test to another.
class BaseTest : public ::testing::Test {
protected:
    // The default sender 7 turns up in the expected fatal messages, so changing it means changing
    // those texts too.
    Message StateChange(std::int32_t to, std::int32_t sender = 7) const {
        Message m;
        m.type = kChangeState;
        m.data = to;
        m.sender = sender;
        return m;
    }
    // Returns the cell's own list rather than a copy, so a test can plant entries in it as well as
    // read it.
    std::vector<std::int32_t>& CellAt(float x, float y) { return world_.grid->GetCellAtPoint(x, y).objects; }

    fakes::ObjectWorld world_;
    testing::FatalLog fatal_;
};

TEST_F(BaseTest, ANewObjectHasOnlyItsNameAndNoId) {
    // 31 characters is the longest name accepted; the next test shows that 32 is fatal.
    const std::string longest(31, 'n');
    FakeObject object(longest.c_str());
    EXPECT_EQ(object.id, -1);
    EXPECT_TRUE(object.visible);
    EXPECT_EQ(object.type, 0);
    EXPECT_EQ(object.owner, 0);
    EXPECT_EQ(object.state, 0u);
    EXPECT_EQ(object.sprite, nullptr);
    EXPECT_FALSE(object.waiting_for_death || object.requires_attention || object.debug_break);
    EXPECT_EQ(object.pos, WorldPoint{});
    EXPECT_EQ(object.GetName(), longest);
}

TEST_F(BaseTest, FatalEndsOfTheBase) {
    const std::string too_long(32, 'n');
    fatal_.ExpectFatal([&] { FakeObject object(too_long.c_str()); }, "Object name is too long: \"" + too_long + "\"");
    fatal_.ExpectFatal(
        [] {
            FakeObject object("x");
            object.type = 5;
            object.GetVariableText("Happiness", nullptr);
        },
        "Script variable \"Happiness\" is not defined for objects of type 5");
    // An unsupported state ends the program before OnExitState runs: a failing
    // exit would otherwise end it with its own message first.
    fatal_.ExpectFatal(
        [this] {
            FakeObject object("x");
            object.type = 5;
            object.exit_result = false;
            object.ReceiveCommon(StateChange(9));
        },
        "State 9 is not supported (object type 5, sender 7)");
    // State 1 is one the fake supports, so the change gets past the support check and it is the
    // failing exit that ends it.
    fatal_.ExpectFatal(
        [this] {
            FakeObject object("x");
            object.exit_result = false;
            object.ReceiveCommon(StateChange(1));
        },
        "Leaving the current state failed");
    // Here the exit succeeds and the entry fails. The negative sender shows that the id is printed
    // as a signed number.
    fatal_.ExpectFatal(
        [this] {
            FakeObject object("x");
            object.type = 5;
            object.enter_result = false;
            object.ReceiveCommon(StateChange(1, -2));
        },
        "Entering state 1 failed (object type 5, sender -2)");
    // Owner 5 is refused here, while the owner changes to 6 and 255 further down are accepted.
    fatal_.ExpectFatal(
        [] {
            FakeObject object("x");
            Message m;
            m.type = kChangeOwner;
            m.data = 5;
            object.ReceiveCommon(m);
        },
        "An owner change named an object that cannot own others");
}

TEST_F(BaseTest, APureSlotStopsWithItsName) {
    const struct {
        const char* slot;
        // A plain function pointer only takes lambdas without captures, so each row gets its
        // object as the argument.
        void (*call)(Base&);
    } slots[] = {
        {"HasState", [](Base& b) { b.HasState(1); }},
        {"OnEnterState", [](Base& b) { b.OnEnterState(1); }},
        {"Update", [](Base& b) { b.Update(); }},
        {"OnExitState", [](Base& b) { b.OnExitState(); }},
        {"ReceiveMessage", [](Base& b) { b.ReceiveMessage(Message{}); }},
    };
    for (const auto& s : slots) {
        testing::FatalLog::ExpectInvariant(
            [&] {
                // The object is created inside the body, and so in the child process that the call
                // is going to abort.
                Base bare("bare");
                s.call(bare);
            },
            s.slot, "pure virtual slot called");
    }
}

TEST_F(BaseTest, CommonCodesChangeStateInOrderAndOwnerByTheLowByte) {
    FakeObject& object = world_.Create<FakeObject>(5);
    EXPECT_TRUE(object.ReceiveCommon(StateChange(2)));
    EXPECT_EQ(object.state, 2u);
    // The fake logs its calls, which pins the order: support is checked first, then the old state
    // is left, and only then is the new one entered.
    EXPECT_THAT(object.calls, ElementsAre("HasState 2", "OnExitState", "OnEnterState 2"));
    // Only the low byte counts: 0x106 is 262, but its low byte is 6. 255 stays 255, so the byte is
    // read as unsigned.
    for (const auto& [data, owner] : {std::pair{6, 6}, std::pair{0x106, 6}, std::pair{255, 255}}) {
        Message m;
        m.type = kChangeOwner;
        m.data = data;
        EXPECT_TRUE(object.ReceiveCommon(m));
        EXPECT_EQ(object.owner, owner);
    }
    // A type that is neither of the common codes returns false, which tells the caller that the
    // message wasn't handled, and leaves the state alone.
    Message other;
    other.type = 5;
    EXPECT_FALSE(object.ReceiveCommon(other));
    EXPECT_EQ(object.state, 2u);
}

// The script variables of Base and Mover, read and written as a script does.
TEST_F(BaseTest, ScriptVariablesOfBaseAndMover) {
    FakeObject& object = world_.Create<FakeObject>(5, "lamp");
    FakeMover& mover = world_.Create<FakeMover>(4, "cart");
    Base& building = world_.Create<FakeObject>(2, "hut");
    // The fractions are there to show truncation: 100.9 and 200.2 are read back further down as
    // 100 and 200.
    world_.buildings.records[building.id].serve = {100.9f, 200.2f, 0};
    world_.weather.kind = 4;
    world_.world.day_time = 13.5f;
    object.requires_attention = true;
    object.state = 7;
    const char* literal = "some text";
    const float number = 2.5f;
    // Operands are passed by address, so these values have to be variables that outlive the reads.
    const std::uint32_t zero = 0, seven = 7;

    const struct {
        Base* target;
        std::uint32_t variable;
        const void* operand;
        ScriptValue expected;
    } reads[] = {
        {&object, 88, nullptr, ScriptValue::Integer(4)},
        {&object, 89, nullptr, ScriptValue::Integer(3)},
        {&object, 184, nullptr, ScriptValue::Bool(true)},
        {&object, 225, nullptr, ScriptValue::Bool(true)},
        {&object, 226, nullptr, ScriptValue::Integer(object.id)},
        {&object, 228, &zero, ScriptValue::Bool(true)},  // N = 0: true
        {&object, 229, nullptr, ScriptValue::Integer(-1)},
        {&object, 230, nullptr, ScriptValue::Bool(true)},
        {&object, 231, nullptr, ScriptValue::Bool(false)},
        {&object, 232, &number, ScriptValue::Float(2.5f)},
        {&object, 233, nullptr, ScriptValue::Integer(7)},
        {&object, 234, nullptr, ScriptValue::Float(13.5f)},
        {&object, 243, nullptr, ScriptValue::Integer(0)},
        // A number no class handles reads as its own tag.
        {&object, 257, nullptr, ScriptValue::Make(257, 0)},
        {&object, 239, nullptr, ScriptValue::Make(239, 0)},
        {&mover, 239, nullptr, ScriptValue::Bool(false)},
        {&mover, 240, nullptr, ScriptValue::Integer(0)},
        {&mover, 241, nullptr, ScriptValue::Make(241, 0)},  // destination 0 is no building here
        {&mover, 84, nullptr, ScriptValue::Integer(0)},
        {&mover, 226, nullptr, ScriptValue::Integer(mover.id)},
    };
    for (const auto& r : reads) {
        // Comparing the whole word checks the tag and the payload together, so a right number
        // under the wrong tag fails as well.
        EXPECT_EQ(r.target->GetValue(r.variable, {r.operand}).word, r.expected.word) << "variable " << r.variable;
    }
    // A text literal interns its operand.
    const ScriptValue text = object.GetValue(54, {literal});
    EXPECT_EQ(text.Tag(), kTagText);
    EXPECT_STREQ(ScriptStrings::Resolve(text.Payload()), "some text");
    // The random forms draw one number per read, also when N is 0.
    foundation::GameSrand(42);
    // The counter is sampled after seeding, and the checks below count draws from this point.
    const std::uint64_t before = foundation::GameRandCalls();
    EXPECT_EQ(object.GetValue(227, {&zero}).word, ScriptValue::Integer(0).word);
    EXPECT_EQ(foundation::GameRandCalls(), before + 1);
    // Draws the number once directly, then seeds again so that the script read meets the same one;
    // with N = 7 it must return the remainder by 7.
    foundation::GameSrand(42);
    const int r = foundation::GameRand();
    foundation::GameSrand(42);
    EXPECT_EQ(object.GetValue(227, {&seven}).word, ScriptValue::Integer(r % 7).word);
    // The three draws are the read with N = 0, the direct call and the read with N = 7. Seeding
    // again doesn't reset the counter.
    EXPECT_EQ(foundation::GameRandCalls(), before + 3);
    EXPECT_EQ(object.GetValue(228, {&zero}).word, ScriptValue::Bool(true).word);
    EXPECT_EQ(foundation::GameRandCalls(), before + 4);

    // Writes: Base ignores the tag and reads the payload its own way.
    object.SetValue(74, {}, kTagInteger, 0x101);
    EXPECT_TRUE(object.waiting_for_death);
    // The flag was set to true at the start, so this write has a visible effect. 0x100 is nonzero
    // as a whole but still clears the flag, because the higher bits are not looked at.
    object.SetValue(184, {}, kTagByte, 0x100);
    EXPECT_FALSE(object.requires_attention);
    object.SetValue(500, {}, kTagInteger, 1);  // ignored
    // Once the destination is a building, 241 and 242 give its coordinates instead of their own
    // tags.
    mover.SetValue(240, {}, kTagInteger, static_cast<std::uint32_t>(building.id));
    EXPECT_EQ(mover.destination_object, building.id);
    EXPECT_EQ(mover.GetValue(241, {}).word, ScriptValue::Integer(100).word);
    EXPECT_EQ(mover.GetValue(242, {}).word, ScriptValue::Integer(200).word);
    // An entrance takes precedence over the serve point. -8.5 reads as -8, so the fraction is cut
    // towards zero; rounding down would give -9.
    world_.buildings.records[building.id].entrance = WorldPoint{7.5f, -8.5f, 0};
    EXPECT_EQ(mover.GetValue(242, {}).word, ScriptValue::Integer(-8).word);
    // The tag decides how the payload is read: a byte keeps 0xFF of 0x1FF, an integer is signed, a
    // float loses its fraction, and both NaN and text give 0.
    const struct {
        std::uint32_t tag, payload;
        std::int32_t destination;
    } destinations[] = {
        {kTagByte, 0x1FF, 255}, {kTagInteger, 0xFFFFFFFF, -1}, {kTagFloat, std::bit_cast<std::uint32_t>(12.9f), 12},
        {kTagFloat, std::bit_cast<std::uint32_t>(NAN), 0}, {kTagText, 5, 0},
    };
    for (const auto& d : destinations) {
        mover.SetValue(240, {}, d.tag, d.payload);
        EXPECT_EQ(mover.destination_object, d.destination) << d.tag;
    }
}

TEST_F(BaseTest, DrawOffsetsShiftTheCurrentFrameAndComeBack) {
    FakeObject& object = world_.Create<FakeObject>(5);
    auto* sprite = new FakeSpriteInstance();  // owned by the object, freed by the fake bank
    // Two frames with an x and a y offset each; frame 1, the current one, starts at (5, 6).
    sprite->animations = {{"walk", 10, 10, {{3, 4}, {5, 6}}}};
    sprite->current = 0;
    sprite->frame = 1;
    object.sprite = sprite;
    object.SetValue(244, {}, kTagFloat, std::bit_cast<std::uint32_t>(5.0f));
    EXPECT_EQ(object.draw_offset_y, 5);
    // The object's offset is subtracted from the frame's: 6 - 5 = 1.
    EXPECT_EQ(sprite->FrameDrawOffset(1), 1);
    // Going back to 0 has to restore the 6, so a new offset replaces the previous one instead of
    // adding to it.
    object.SetValue(244, {}, kTagFloat, std::bit_cast<std::uint32_t>(0.0f));
    EXPECT_EQ(object.draw_offset_y, 0);
    EXPECT_EQ(sprite->FrameDrawOffset(1), 6);
    // -2.7 is cut to -2, and subtracting that moves the frame's x from 5 to 7.
    object.SetValue(243, {}, kTagFloat, std::bit_cast<std::uint32_t>(-2.7f));
    EXPECT_EQ(object.draw_offset_x, -2);
    EXPECT_EQ(sprite->FrameDrawOffset(0), 7);
    EXPECT_EQ(object.GetValue(243, {}).word, ScriptValue::Integer(-2).word);
    // Without a frame only the field changes; a NaN reads as 0.
    sprite->frame = 5;
    object.SetValue(243, {}, kTagFloat, std::bit_cast<std::uint32_t>(NAN));
    EXPECT_EQ(object.draw_offset_x, 0);
}

TEST_F(BaseTest, PositionsKeepTheGridCellsCurrent) {
    FakeObject& object = world_.Create<FakeObject>(5);
    world_.map_view.terrain_height = 10;
    // The z of 99 is ignored in favour of the terrain height, which is set to another value so
    // that the two can be told apart.
    object.SetPosition(10, 10, 99);
    EXPECT_THAT(CellAt(10, 10), ElementsAre(object.id));
    EXPECT_EQ(object.pos, (WorldPoint{10, 10, 10}));  // z is the terrain's
    // A point in the same cell changes the position only.
    world_.map_view.terrain_height = 3;
    object.SetPosition(12, 11, 5);
    EXPECT_THAT(CellAt(10, 10), ElementsAre(object.id));
    EXPECT_EQ(object.pos, (WorldPoint{12, 11, 3}));
    // Setting WorldX moves it through SetPosition.
    object.SetValue(195, {}, kTagInteger, 1000);
    EXPECT_TRUE(CellAt(10, 10).empty());
    EXPECT_THAT(CellAt(1000, 11), ElementsAre(object.id));
    EXPECT_EQ(object.pos, (WorldPoint{1000, 11, 3}));
    object.SetValue(196, {}, kTagInteger, 3000);
    EXPECT_EQ(object.pos, (WorldPoint{1000, 3000, 3}));
    EXPECT_THAT(CellAt(1000, 3000), ElementsAre(object.id));
    // SetPositionXYZ leaves the grid alone.
    object.SetPositionXYZ(5, 5, 5);
    EXPECT_THAT(CellAt(1000, 3000), ElementsAre(object.id));
}

TEST_F(BaseTest, DestructionUnlistsEveryOccurrenceAndReleasesTheSprite) {
    FakeObject& object = world_.Create<FakeObject>(5);
    object.SetPosition(200, 200, 0);
    auto& cell = CellAt(200, 200);
    // Lists the id twice among strangers, so removing just the first match would fail, as would
    // disturbing the order of the rest.
    cell = {41, object.id, 42, object.id, 43};
    object.sprite = new FakeSpriteInstance();
    // The cell belongs to the grid, so `cell` can still be read after this call, whereas `object`
    // must not be used any more.
    EXPECT_TRUE(world_.manager->DestroyObject(object.id));
    EXPECT_THAT(cell, ElementsAre(41, 42, 43));
    EXPECT_EQ(world_.sprite_bank.released, 1);
}

TEST_F(BaseTest, SendingPostsACopyThroughTheHandler) {
    FakeObject& sender = world_.Create<FakeObject>(5);
    FakeObject& receiver = world_.Create<FakeObject>(5);
    world_.world.game_time = 50.0f;
    Message m;
    m.sender = sender.id;
    m.receiver = receiver.id;
    m.type = 77;
    // Differs from the world's clock at 50, so a stamp written into the caller's message instead
    // of the copy would show.
    m.time = 1.0f;
    sender.SendMessage(m);
    EXPECT_EQ(m.time, 1.0f);
    ASSERT_EQ(receiver.received.size(), 1u);
    EXPECT_EQ(receiver.received[0].time, 50.0f);
    // The delayed copy is stamped with the clock plus the delay, 50 + 2 = 52, and waits in the
    // handler's queue.
    sender.SendMessageDelayed(m, 2.0f);
    EXPECT_EQ(m.time, 1.0f);
    ASSERT_EQ(world_.handler->delayed().size(), 1u);
    EXPECT_EQ(world_.handler->delayed().front().time, 52.0f);
}

TEST_F(BaseTest, InFrontWhenLowerOnScreenOrAboveTheDepthBuffer) {
    FakeObject& a = world_.Create<FakeObject>(5);
    FakeObject& b = world_.Create<FakeObject>(5);
    a.SetPosition(100, 500, 0);
    b.SetPosition(100, 400, 0);
    EXPECT_TRUE(a.IsInFrontOf(b.id));
    // An id that belongs to no object gives false rather than a fatal end.
    EXPECT_FALSE(a.IsInFrontOf(12345));
    // Behind in y: the depth (y = 400 here) + cell height + 48 against the buffer.
    world_.renderer.depth_entry = static_cast<std::uint32_t>(448) << 16;
    EXPECT_TRUE(b.IsInFrontOf(a.id));
    world_.renderer.depth_entry = static_cast<std::uint32_t>(449) << 16;
    EXPECT_FALSE(b.IsInFrontOf(a.id));
}

TEST_F(BaseTest, FigureBoxBoundsAreExclusive) {
    // At scale 1 the figure stands at (100, 100), and a hit needs an x less than 25 away and a y
    // less than 25 above or 63 below. At scale 2 the points and the box both double: 74 becomes
    // 148, which is 48 away and inside 50, while 75 becomes 150 and misses.
    const struct {
        float scale;
        ScreenPoint test;
        bool hit;
    } cases[] = {
        {1, {124, 100}, true}, {1, {125, 100}, false}, {1, {76, 100}, true},   {1, {75, 100}, false},
        {1, {100, 76}, true},  {1, {100, 75}, false},  {1, {100, 162}, true}, {1, {100, 163}, false},
        {2, {74, 50}, true},   {2, {75, 50}, false},   {2, {50, 112}, true},  {2, {50, 113}, false},
    };
    for (const auto& c : cases) {
        world_.renderer.display_scale = c.scale;
        // Either figure scales to (100, 100), so the check on `figure.x` holds for every row.
        ScreenPoint figure = c.scale == 1 ? ScreenPoint{100, 100} : ScreenPoint{50, 50};
        // The hit test overwrites both of its points, so it gets a copy and the table row stays
        // intact for the messages and the check below.
        ScreenPoint test = c.test;
        EXPECT_EQ(HitTestFigureBox(figure, test), c.hit) << c.scale << " " << c.test.x << "," << c.test.y;
        EXPECT_EQ(figure.x, 100);  // overwritten with the scaled point
        EXPECT_EQ(test.x, static_cast<std::int32_t>(c.test.x * c.scale));
    }
}

}  // namespace
}  // namespace tdm::object
