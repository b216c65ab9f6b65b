/*
 * Runs compiled object scripts against a test object that answers value reads from a map and
 * records the calls and messages the runtime makes. A test compiles a short script, runs one list
 * for a state, and compares the recording with what is expected. Services for sound, the world,
 * random numbers and script loading are installed through global setters, so each test has to take
 * its own out again before the local object behind it is gone. The later tests cover fatal load
 * errors, the host that owns the scripts, and a long seeded run whose log must equal a stored
 * file.
 */
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/GameRandom.h"
#include "object/Base.h"
#include "object/ScriptStrings.h"
#include "object/WorldServices.h"
#include "object/FatalExpectations.h"
#include "object/script/Runtime.h"
#include "object/script/ScriptServices.h"
#include "object/script/WorldScriptHost.h"
#include "object/script/ScriptFixtures.h"
#include "support/TestSupport.h"

namespace tdm::object {
namespace {

using script_program::ObjectScript;
using script_program::ObjectScriptOperand;
using testing::Compile;
using testing::FixtureVocabulary;

// An object that answers the script variables it was given, records every
// call the runtime makes and keeps the messages it sends.
class ScriptObject : public Base {
public:
    // The default id 7 is what appears as sender and as receiver "Me" in the expected messages
    // below.
    explicit ScriptObject(std::int32_t object_id = 7) : Base("ScriptObject") { id = object_id; }

    ScriptValue GetValue(std::uint32_t variable, ScriptOperand operand) override {
        // The read is counted before the lookup, so variables the test never set are counted as
        // well. Tests use this to show that an operand is read once, or not at all.
        ++reads[variable];
        const auto found = values.find(variable);
        return found != values.end() ? found->second : Base::GetValue(variable, operand);
    }
    void SetValue(std::uint32_t variable, ScriptOperand, std::uint32_t tag, std::uint32_t payload) override {
        // The new value is kept, not just noted, so a later command in the same script reads what
        // an earlier one wrote.
        values[variable] = ScriptValue::Make(tag, payload);
        Note("set " + std::to_string(variable) + " " + std::to_string(tag) + ":" + std::to_string(payload));
    }
    void CallFunction(std::uint32_t function) override { Note("function " + std::to_string(function)); }
    float PlayAnimation(const char* name, const AnimationOptions& options) override {
        Note(std::string("animation ") + name + " finish " + (options.finish != nullptr ? options.finish : "-") +
             " exit " + std::to_string(options.exit_state) + (options.not_looped ? " once" : " looped") +
             (options.reverse ? " reverse" : ""));
        // The returned length matters to the runtime: it becomes the delay of an animation's
        // EndMessage.
        return animation_length;
    }
    void SendMessage(Message message) override {
        // The -1 tells a message sent at once from one sent with a delay of 0, since a real delay
        // would be recorded as it is.
        sent.push_back({message, -1.0f});
        Note("send " + Describe(message));
    }
    void SendMessageDelayed(Message message, float delay) override {
        sent.push_back({message, delay});
        char text[32];
        std::snprintf(text, sizeof text, " after %.6g", delay);
        Note("send " + Describe(message) + text);
    }

    // This text is part of both the expected lists and the stored log of the seeded run, so
    // changing the format means renewing that file.
    static std::string Describe(const Message& m) {
        char text[128];
        std::snprintf(text, sizeof text, "%d->%d type %d flags %d data %d extra %d float %.6g", m.sender, m.receiver,
                      m.type, m.flags, m.data, m.extra, m.float_data);
        return text;
    }
    void Note(const std::string& line) { calls.push_back(line); }

    struct Sent {
        Message message;
        float delay;  // -1: at once
    };
    std::map<std::uint32_t, ScriptValue> values;
    std::map<std::uint32_t, int> reads;
    std::vector<std::string> calls;
    std::vector<Sent> sent;
    float animation_length = 0.75f;
};

// These ids must equal those of Happiness and Cash in the fixture vocabulary, because scripts name
// the values while the tests fill the map by id.
constexpr std::uint32_t kHappiness = 44;
constexpr std::uint32_t kCash = 10;

ObjectScriptOperand Value(std::uint32_t kind) { return {kind, nullptr}; }

// ---- conditions ----

TEST(ObjectScriptRuntime, ConditionsFollowTheirOperatorRules) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::uint32_t beer = ScriptStrings::Intern("BEER");
    const std::uint32_t other = ScriptStrings::Intern("wine");
    // This handle does not come from Intern, and the last row expects it to read as the empty text
    // instead of failing.
    const ScriptValue bad_text = ScriptValue::Text(0x7E7FFFFF);
    // The left value picks the rules. Floats are equal within a small tolerance, but != is exact,
    // so 1.000005 and 1.0 satisfy both. With an integer on the left, the right side is truncated
    // and both compare as unsigned: -1 counts as 4294967295 and is >= 50. A NaN on the left
    // behaves as greater and equal at once, so >, >= and == hold while the others fail. For &&,
    // 0.5 truncates to 0 and is false.
    const struct {
        ScriptValue left;
        ScriptValue right;
        std::uint32_t op;
        bool result;
        const char* what;
    } cases[] = {
        {ScriptValue::Float(1.000005f), ScriptValue::Float(1.0f), script_program::kEqual, true, "near == holds"},
        {ScriptValue::Float(1.000005f), ScriptValue::Float(1.0f), script_program::kNotEqual, true, "near != holds"},
        {ScriptValue::Float(1.0001f), ScriptValue::Float(1.0f), script_program::kEqual, false, "far =="},
        {ScriptValue::Integer(-1), ScriptValue::Float(50.0f), script_program::kGreaterOrEqual, true, "unsigned >="},
        {ScriptValue::Integer(-1), ScriptValue::Float(50.0f), script_program::kLessOrEqual, false, "unsigned <="},
        {ScriptValue::Integer(5), ScriptValue::Float(5.9f), script_program::kEqual, true, "integer == truncates"},
        {ScriptValue::Integer(5), ScriptValue::Float(5.0f), script_program::kNotEqual, false, "integer !="},
        {ScriptValue::Float(nan), ScriptValue::Float(1.0f), script_program::kGreater, true, "NaN >"},
        {ScriptValue::Float(nan), ScriptValue::Float(1.0f), script_program::kLess, false, "NaN <"},
        {ScriptValue::Float(nan), ScriptValue::Float(1.0f), script_program::kEqual, true, "NaN =="},
        {ScriptValue::Float(nan), ScriptValue::Float(1.0f), script_program::kNotEqual, false, "NaN !="},
        {ScriptValue::Float(nan), ScriptValue::Float(1.0f), script_program::kLessOrEqual, false, "NaN <="},
        {ScriptValue::Float(nan), ScriptValue::Float(1.0f), script_program::kGreaterOrEqual, true, "NaN >="},
        {ScriptValue::Float(2.0f), ScriptValue::Float(2.0f), script_program::kGreaterOrEqual, true, "float >="},
        {ScriptValue::Float(2.0f), ScriptValue::Float(2.0f), script_program::kLessOrEqual, true, "float <="},
        {ScriptValue::Byte(3), ScriptValue::Float(2.0f), script_program::kGreater, true, "byte >"},
        {ScriptValue::Byte(0), ScriptValue::Integer(1), script_program::kOr, true, "||"},
        {ScriptValue::Byte(1), ScriptValue::Float(0.5f), script_program::kAnd, false, "&& truncates"},
        {ScriptValue::Text(beer), ScriptValue::Text(ScriptStrings::Intern("beer")), script_program::kEqual, true,
         "texts ignore case"},
        {ScriptValue::Text(beer), ScriptValue::Text(other), script_program::kNotEqual, true, "texts differ"},
        {bad_text, ScriptValue::Text(ScriptStrings::Intern("")), script_program::kEqual, true, "bad handle is empty"},
    };
    for (const auto& c : cases) {
        // The ids 1 and 2 serve only as keys for the two operands. A new object per row starts the
        // read counts at 0.
        ScriptObject object;
        object.values[1] = c.left;
        object.values[2] = c.right;
        EXPECT_EQ(script_program::EvalScriptCondition(object, Value(1), Value(2), c.op), c.result) << c.what;
        // Each side must be asked exactly once, even for || and &&; a second read could give
        // another answer when the operand is a random draw.
        EXPECT_EQ(object.reads[1], 1) << c.what;
        EXPECT_EQ(object.reads[2], 1) << c.what;
    }
}

TEST(ObjectScriptRuntime, OneOperandTextLiteralAndDefaultConditions) {
    // Without a second operand the value itself decides. A float is not truncated here, so 0.5 is
    // true although && treats it as 0. NaN, texts and values with an unknown tag are false.
    const struct {
        ScriptValue value;
        bool result;
    } single[] = {
        {ScriptValue::Byte(2), true},  {ScriptValue::Integer(0), false},
        {ScriptValue::Float(0.5f), true}, {ScriptValue::Float(std::numeric_limits<float>::quiet_NaN()), false},
        {ScriptValue::Text(ScriptStrings::Intern("x")), false}, {ScriptValue::Make(77, 1), false},
    };
    for (const auto& c : single) {
        ScriptObject object;
        object.values[1] = c.value;
        EXPECT_EQ(script_program::EvalScriptCondition(object, Value(1), Value(272), 0), c.result) << c.value.word;
    }
    char literal[] = "Beer";
    ScriptObject object;
    object.values[1] = ScriptValue::Text(ScriptStrings::Intern("bEER"));
    // Kind 54 carries the characters themselves in its payload, not a handle, so the comparison
    // has to look up the text behind the left value's handle first.
    const ObjectScriptOperand text{54, literal};
    EXPECT_TRUE(script_program::EvalScriptCondition(object, Value(1), text, script_program::kEqual));
    EXPECT_FALSE(script_program::EvalScriptCondition(object, Value(1), text, script_program::kNotEqual));
    // Texts have no order: operators other than == and != give false.
    EXPECT_FALSE(script_program::EvalScriptCondition(object, Value(1), text, script_program::kGreater));
    object.values[1] = ScriptValue::Integer(12345);  // no text handle: the empty text
    EXPECT_TRUE(script_program::EvalScriptCondition(object, Value(1), text, script_program::kNotEqual));
    object.reads.clear();
    // A Default operand makes the condition true without looking at the operator, and the empty
    // read list shows that the object was not even asked for the left value.
    EXPECT_TRUE(script_program::EvalScriptCondition(object, Value(1), Value(235), script_program::kLess));
    EXPECT_TRUE(object.reads.empty());
}

// ---- commands ----

TEST(ObjectScriptRuntime, MessageDelaysFollowTheDrawnNumber) {
    // The generator is a lambda without captures, so the number it returns has to be static for
    // the test to change it between runs.
    static int draw = 0;
    foundation::SetGameRandGenerator([] { return draw; });
    // The draws are the lowest, one in between and the highest, so both ends of the delay range
    // are covered.
    for (const int r : {0, 12345, 32767}) {
        draw = r;
        ScriptObject object;
        // The state is set because a sent message carries it in extra unless the script gives a
        // State option: the first message has 2, the third has 12.
        object.state = 2;
        const auto program = Compile(
            "State STATE_WALK OnEntry\n"
            "Message Msg9 Me 4 5.9 Time 1 MaxTime 3 ;\n"
            "Message Msg9 Me 0 0 Time 1 MaxTime 0 ;\n"
            "Message Msg9 7 0 0 FloatData 2.5 State 12 SendFrom 99 ;\n"
            "End End\n");
        ObjectScript::RunOnEntry(*program, object, 2);
        ASSERT_EQ(object.sent.size(), 3u);
        // The draw is scaled to 0..1 and spread over Time to MaxTime. For 12345 that is 1 + 2 *
        // 0.37675, about 1.7535; 0 gives 1 and 32767 gives about 3. The sum is made in double and
        // rounded to float once, and the check is exact, so reordering the arithmetic could break
        // it.
        const float expected = static_cast<float>(1.0 + 2.0 * (r * 3.0518509447574615e-05));
        EXPECT_EQ(object.sent[0].delay, expected) << r;
        EXPECT_EQ(object.sent[0].message.type, 9);
        EXPECT_EQ(object.sent[0].message.receiver, 7);
        EXPECT_EQ(object.sent[0].message.sender, 7);
        EXPECT_EQ(object.sent[0].message.data, 4);
        // Flags are whole numbers, so the 5.9 in the script is cut to 5 and not rounded up.
        EXPECT_EQ(object.sent[0].message.flags, 5);
        EXPECT_EQ(object.sent[0].message.extra, 2);
        // MaxTime 0 lies below Time, so there is no range to draw from and the delay stays at Time
        // for every draw.
        EXPECT_EQ(object.sent[1].delay, 1.0f);
        // With no Time option the message goes through SendMessage, not SendMessageDelayed, which
        // is what the -1 stands for.
        EXPECT_EQ(object.sent[2].delay, -1.0f);
        EXPECT_EQ(object.sent[2].message.float_data, 2.5f);
        EXPECT_EQ(object.sent[2].message.extra, 12);
        EXPECT_EQ(object.sent[2].message.sender, 99);
    }
    // The generator is global; left in place, it would feed the last fixed number to the tests
    // that follow.
    foundation::SetGameRandGenerator(nullptr);
}

TEST(ObjectScriptRuntime, RandomSwitchesRunExactlyOneCase) {
    static int draw = 0;
    foundation::SetGameRandGenerator([] { return draw; });
    // Random4 is true when the draw divides by 4, and RandDWORD3 gives the remainder by 3. Cash is
    // 2 and matches no numbered Case, so the third Switch falls to Default.
    const auto program = Compile(
        "State STATE_START OnEntry\n"
        "Switch (Random4) Case true: Function Lit ; Case false: Function UnLit ; End\n"
        "Switch (RandDWORD3) Case 0: Function SetVisible ; Case 1: Function SetInvisible ; "
        "Case 2: Function FaceCamera ; End\n"
        "Switch (Cash) Case 1: Function KillMe ; Case Default: Function Debug ; Function Sunburn ; End\n"
        "End End\n");
    // Twelve draws cover every pairing of the remainders by 4 and by 3.
    for (draw = 0; draw < 12; ++draw) {
        ScriptObject object;
        object.values[kCash] = ScriptValue::Integer(2);
        const std::uint64_t before = foundation::GameRandCalls();
        ObjectScript::RunOnEntry(*program, object, 1);
        // Two draws per run, one for each random Switch. If the value were drawn again for every
        // Case, a run could match two cases or none, and this count would rise.
        EXPECT_EQ(foundation::GameRandCalls() - before, 2u);
        // For a draw of 5, 5 % 4 is 1 and gives UnLit (29), and 5 % 3 is 2 and gives FaceCamera
        // (170). The closing 44 is Sunburn; Debug stands before it in the script but never reaches
        // CallFunction.
        const std::vector<std::string> expected{
            draw % 4 == 0 ? "function 30" : "function 29",
            "function " + std::to_string(draw % 3 == 0 ? 12 : draw % 3 == 1 ? 11 : 170), "function 44"};
        EXPECT_EQ(object.calls, expected) << draw;
    }
    foundation::SetGameRandGenerator(nullptr);
}

TEST(ObjectScriptRuntime, ArithmeticOnIntegersWrapsAndDivisionByZeroKeepsTheTarget) {
    using script_program::ApplyScriptArithmetic;
    // The target's type decides how to calculate and what comes out. Integers work unsigned in 32
    // bits: -2 / 2 is 4294967294 / 2 = 0x7FFFFFFF, and 0x10000 * 0x10000 wraps to 0. A float
    // source is truncated first, so 9 + -2.7 is 9 - 2 = 7, and dividing by 0.5 is dividing by 0,
    // which leaves 9. Other targets are calculated as floats, even a text value, whose bits are
    // read as 2.0.
    const struct {
        std::uint32_t kind;
        ScriptValue target;
        ScriptValue source;
        ScriptValue result;
    } cases[] = {
        {script_program::kAdd, ScriptValue::Integer(-1), ScriptValue::Integer(2), ScriptValue::Integer(1)},
        {script_program::kMinus, ScriptValue::Integer(0), ScriptValue::Integer(1), ScriptValue::Integer(-1)},
        {script_program::kMultiply, ScriptValue::Integer(0x10000), ScriptValue::Integer(0x10000),
         ScriptValue::Integer(0)},
        {script_program::kDivide, ScriptValue::Integer(-2), ScriptValue::Integer(2), ScriptValue::Integer(0x7FFFFFFF)},
        {script_program::kDivide, ScriptValue::Integer(9), ScriptValue::Integer(0), ScriptValue::Integer(9)},
        {script_program::kDivide, ScriptValue::Integer(9), ScriptValue::Float(0.5f), ScriptValue::Integer(9)},
        {script_program::kAdd, ScriptValue::Integer(9), ScriptValue::Float(-2.7f), ScriptValue::Integer(7)},
        {script_program::kAdd, ScriptValue::Float(1.5f), ScriptValue::Integer(2), ScriptValue::Float(3.5f)},
        {script_program::kMinus, ScriptValue::Float(1.5f), ScriptValue::Float(0.25f), ScriptValue::Float(1.25f)},
        {script_program::kDivide, ScriptValue::Float(1.0f), ScriptValue::Float(0.0f),
         ScriptValue::Float(std::numeric_limits<float>::infinity())},
        {script_program::kMultiply, ScriptValue::Text(std::bit_cast<std::uint32_t>(2.0f)), ScriptValue::Float(3.0f),
         ScriptValue::Float(6.0f)},
    };
    for (const auto& c : cases) {
        // Whole words are compared, so the tag has to match along with the bits of the number.
        EXPECT_EQ(ApplyScriptArithmetic(c.kind, c.target, c.source).word, c.result.word) << c.kind;
    }
    ScriptObject object;
    object.values[kCash] = ScriptValue::Integer(9);
    object.values[kHappiness] = ScriptValue::Float(2.0f);
    // The same rules are checked through a script, where the result also has to be written back to
    // the object.
    ObjectScript::RunOnEntry(*Compile("State STATE_START OnEntry Divide Cash 0 ; Divide Happiness 0 ; "
                                      "Set Drunk Cash ; End End\n"),
                             object, 1);
    EXPECT_EQ(object.values[kCash].word, ScriptValue::Integer(9).word);
    // Only integer division guards against 0; a float target becomes infinite.
    EXPECT_TRUE(std::isinf(std::bit_cast<float>(object.values[kHappiness].Payload())));
    // Id 9 is Drunk, and the Integer 9 it now holds came from Cash. Set copies type and value, so
    // Drunk becomes an integer too.
    EXPECT_EQ(object.values[9].word, ScriptValue::Integer(9).word);
}

TEST(ObjectScriptRuntime, ChangeStateAnimationsAndFunctions) {
    const auto program = Compile(
        "State STATE_START OnEntry\n"
        "ChangeState STATE_WALK Time 0 ;\n"
        "ChangeState STATE_REST Time 0.5 ;\n"
        "PlayAnimation Walk ;\n"
        "PlayAnimation Walk NotLooped Reverse ;\n"
        "PlayAnimation Jump ExitState STATE_REST EndMessage Msg8 ;\n"
        "PlayAnimation Sit Finish Stand ;\n"
        "Function Debug ;\n"
        "End End\n");
    ScriptObject object;
    object.state = 1;
    ObjectScript::RunOnEntry(*program, object, 1);
    // Time 0 sends the state change at once, while 0.5 goes through the delayed call. An animation
    // without options is looped and has 4294967295, which is -1 as unsigned, as its exit state.
    // ExitState or Finish turns looping off without NotLooped being given. The EndMessage is sent
    // after 0.75, the length PlayAnimation returned, and carries the object's state 1 in extra.
    // Debug, the last command, leaves no entry.
    EXPECT_EQ(object.calls,
              (std::vector<std::string>{
                  "send 7->7 type 3 flags 0 data 2 extra 0 float 0",
                  "send 7->7 type 3 flags 0 data 3 extra 0 float 0 after 0.5",
                  "animation Walk finish - exit 4294967295 looped",
                  "animation Walk finish - exit 4294967295 once reverse",
                  "animation Jump finish - exit 3 once",
                  "send 7->7 type 8 flags 0 data 0 extra 1 float 0 after 0.75",
                  "animation Sit finish Stand exit 0 once",
              }));
}

class RecordingSound : public ScriptSoundServices {
public:
    std::int32_t PlaySample3D(const char* name, float x, float y, float z, std::uint32_t flags,
                              std::int32_t tag) override {
        char text[96];
        std::snprintf(text, sizeof text, "%s %g %g %g %u %d", name, x, y, z, flags, tag);
        played.push_back(text);
        return 16;
    }
    std::vector<std::string> played;
};

TEST(ObjectScriptRuntime, PlaySoundUsesTheObjectsPosition) {
    RecordingSound sound;
    // The setter stores the address of a local object, so it has to be reset before this test
    // returns.
    SetScriptSoundServices(&sound);
    ScriptObject object;
    object.pos = {1.5f, 2.0f, 3.0f};
    ObjectScript::RunOnEntry(*Compile("State STATE_START OnEntry PlaySound Splash ; End End\n"), object, 1);
    SetScriptSoundServices(nullptr);
    // Besides the position, the runtime passes flags 1 and tag -1 with every sound played this
    // way.
    EXPECT_EQ(sound.played, (std::vector<std::string>{"Splash 1.5 2 3 1 -1"}));
}

// ---- state lookups ----

TEST(ObjectScriptRuntime, StatesAndHandlersAreFoundAsOrdered) {
    // The script has doubles on purpose: two handlers for Msg4 in one record, and two records for
    // STATE_START. They show which one is taken when several fit.
    const auto program = Compile(
        "State STATE_START\n"
        "  Message Msg4 OnSend Function Lit ; End End\n"
        "  Message Msg4 OnReceipt Function UnLit ; End OnSend Function KillMe ; End End\n"
        "  Message Msg5 OnReceipt End End\n"
        "End\n"
        "State STATE_START OnEntry Function Sunburn ; End Message Msg6 OnReceipt Function FaceCamera ; End End End\n");
    ScriptObject object;
    object.state = 1;
    Message message;
    message.type = 4;
    // The first Msg4 handler is chosen although it has no OnReceipt list. The result is true
    // because a handler exists, and UnLit in the second handler never runs.
    EXPECT_TRUE(ObjectScript::RunOnReceipt(*program, object, message));
    EXPECT_TRUE(object.calls.empty());
    message.type = 5;
    EXPECT_TRUE(ObjectScript::RunOnReceipt(*program, object, message));
    message.type = 6;  // in the second record of the state
    EXPECT_TRUE(ObjectScript::RunOnReceipt(*program, object, message));
    EXPECT_EQ(object.calls, (std::vector<std::string>{"function 170"}));
    // No record of the state handles this message, and only then is the result false.
    message.type = 9;
    EXPECT_FALSE(ObjectScript::RunOnReceipt(*program, object, message));

    object.calls.clear();
    message.type = 4;
    EXPECT_FALSE(ObjectScript::SendMessage(*program, object, message));  // no message handler registered
    // Sending picks the first Msg4 handler as well, so Lit (30) runs and KillMe does not.
    EXPECT_EQ(object.calls, (std::vector<std::string>{"function 30"}));
    object.calls.clear();
    ObjectScript::RunOnEntry(*program, object, 1);
    // A state that the program does not contain is passed over silently, without an error.
    ObjectScript::RunOnEntry(*program, object, 3);
    EXPECT_TRUE(object.calls.empty());  // the first record of state 1 has no entry list
}

class PausedWorld : public WorldServices {
public:
    float GameTime() const override { return 0; }
    float DeltaTime() const override { return 0; }
    float DayTime() const override { return 0; }
    bool Paused() const override { return true; }
    bool StartingUp() const override { return false; }
    bool ReceiveMessage(const Message&, const void*) override { return true; }
};

TEST(ObjectScriptRuntime, UpdatesWaitWhileTheWorldIsPaused) {
    const auto program = Compile("State STATE_START OnUpdate Function Lit ; End End\n");
    ScriptObject object;
    PausedWorld world;
    SetWorldServices(&world);
    const foundation::Counter* counter = foundation::FindCounter("objects.script-run-on-update");
    ASSERT_NE(counter, nullptr);
    // The counter runs on across tests, so only its change can be checked.
    const std::uint64_t before = counter->calls.load();
    ObjectScript::RunOnUpdate(*program, object, 1);
    SetWorldServices(nullptr);
    EXPECT_TRUE(object.calls.empty());
    // The paused call is counted even though no command ran, so the counter shows calls to
    // RunOnUpdate, not updates carried out.
    EXPECT_EQ(counter->calls.load(), before + 1);
    // With no world services installed, nothing reports a pause and the list runs.
    ObjectScript::RunOnUpdate(*program, object, 1);
    EXPECT_EQ(object.calls, (std::vector<std::string>{"function 30"}));
}

// ---- loading ----

TEST(ObjectScriptRuntimeDeathTest, LoadFailuresEndTheProgram) {
    // The vocabulary has to be usable at the start, or the later cases would stop at the
    // vocabulary error and never get to their scripts.
    FixtureVocabulary();
    testing::FatalLog fatal;
    fatal.ExpectFatal(
        [] {
            // The record is spoiled by hand inside the lambda. The cases below expect script
            // errors, so they rely on this change not reaching them.
            ObjectScriptVocabularyRecord().usable = false;
            ObjectScriptVocabularyRecord().error = "file not found";
            auto program = testing::NewProgram();
            ObjectScript::Load(*program, "Data/Script/Object/GuestLogic.lgc");
        },
        "Cannot load scripts/object_vocabulary.json (file not found).\r\nImport the game data again");
    fatal.ExpectFatal(
        [] {
            auto program = testing::NewProgram();
            // An error in the script's text gets the reference added in brackets, since the
            // parser's own message does not say which script it was reading.
            ObjectScript::Load(*program, "Data/Script/Object/Broken.lgc");
        },
        "unrecognized command: Jump (Data/Script/Object/Broken.lgc)");
    fatal.ExpectFatal(
        [] {
            auto program = testing::NewProgram();
            ObjectScript::Load(*program, "Data/Script/Object/Nested.lgc");
        },
        "If nested too deeply at line 203 (Data/Script/Object/Nested.lgc)");
    fatal.ExpectFatal(
        [] {
            auto program = testing::NewProgram();
            ObjectScript::Load(*program, "Data/Script/Object/Missing.lgc");
        },
        (testing::FixturePack() / "scripts/object/missing.obs").string() +
            ": cannot open (Import the game data again) (Data/Script/Object/Missing.lgc)");
    fatal.ExpectFatal(
        [] {
            auto program = testing::NewProgram();
            // A null reference is handled like an empty one, so both places in the message where
            // the name would stand are blank.
            ObjectScript::Load(*program, nullptr);
        },
        ": not a script path of this kind ()");
    fatal.ExpectFatal(
        [] {
            // The command is built by hand, because unknown command words are already refused
            // while compiling and do not get as far as a program.
            script_program::ObjectScriptCommand command{nullptr, script_program::kUnrecognized, nullptr};
            ScriptObject object;
            script_program::ExecuteScriptCommands(&command, object);
        },
        "An object script ran an unrecognized command");
}

// ---- the script host ----

class RecordingLoader : public WorldScriptLoader {
public:
    world::WorldScript* Construct() override {
        ++made;
        calls.push_back("construct " + std::to_string(made));
        // The pointer really leads to an int holding the program's number. Nothing but this loader
        // may look behind it; the host can only pass it around.
        return reinterpret_cast<world::WorldScript*>(new int(made));
    }
    void Destruct(world::WorldScript* program) override {
        int* number = reinterpret_cast<int*>(program);
        calls.push_back("destruct " + std::to_string(*number));
        delete number;
    }
    std::uint32_t Load(world::WorldScript* program, const char* reference) override {
        calls.push_back("load " + std::to_string(*reinterpret_cast<int*>(program)) + " " + reference);
        // The number depends on how many programs were made, so the test can see that LoadScript
        // hands back the loader's own result.
        return 1000u + static_cast<std::uint32_t>(made);
    }
    int made = 0;
    std::vector<std::string> calls;
};

TEST(WorldScriptHost, KeepsScriptsByNameAndReplacesTheWorldScript) {
    FixtureVocabulary();
    RecordingLoader loader;
    // The loader has to be in place before the host loads a world script and until the host is
    // destroyed, because both steps call it.
    SetWorldScriptLoader(&loader);
    WorldScriptHost* host = WorldScriptHost::Construct();
    // Construct also enters the host in the game context, and the last check of this test shows
    // that Destruct takes it out again.
    EXPECT_EQ(game::GameContext::Get().worldScriptHost, host);
    host->AddObjectScript("GuestLogic", "Data/Script/Object/GuestLogic.lgc");
    host->AddObjectScript("GuestLogic", "Data/Script/Object/AllCommands.lgc");
    host->AddObjectScript("Empty", "Data/Script/Object/States60.lgc");
    script_program::ObjectScript* first = host->FindObjectScript("GuestLogic");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->state_count, 3u);
    // Names here must match exactly, in case and in full, although the references to script files
    // ignore case.
    EXPECT_EQ(host->FindObjectScript("guestlogic"), nullptr);
    EXPECT_EQ(host->FindObjectScript("Guest"), nullptr);
    EXPECT_EQ(host->FindObjectScript("Empty")->state_count, 60u);

    EXPECT_EQ(host->LoadScript("Data/Scenario/Scenario1/Scenario1.lgc"), 1001u);
    // There is room for one world script. The call list below shows that the old one is destroyed
    // before the new one is constructed, so two never exist together.
    EXPECT_EQ(host->LoadScript("Data/Scenario/Scenario2/Scenario2.lgc"), 1002u);
    // Destroying the host also destroys the world script it still holds, which is why this comes
    // before the loader is removed.
    WorldScriptHost::Destruct(host);
    SetWorldScriptLoader(nullptr);
    EXPECT_EQ(loader.calls, (std::vector<std::string>{
                                "construct 1", "load 1 Data/Scenario/Scenario1/Scenario1.lgc", "destruct 1",
                                "construct 2", "load 2 Data/Scenario/Scenario2/Scenario2.lgc", "destruct 2"}));
    EXPECT_EQ(game::GameContext::Get().worldScriptHost, nullptr);
}

// ---- a seeded run ----

// Twenty objects run the fixture's guest script for 600 ticks of 0.1 s: their
// updates, entry and exit lists and the messages they send to themselves,
// delivered when due. Every call is logged.
TEST(ObjectScriptRuntime, SeededRunMatchesTheGoldenLog) {
    FixtureVocabulary();
    RecordingSound sound;
    SetScriptSoundServices(&sound);
    auto program = testing::NewProgram();
    std::string body = testing::FixtureBody(testing::FixturePack() / "scripts/object/guestlogic.obs");
    const std::string text = body + ".";
    script_program::CompileObjectScript(*program, text, body.size(), FixtureVocabulary(),
                                        script_program::HeapScriptAllocator());
    // A fixed seed makes the draws repeat from run to run. The log then depends on the order of
    // all draws, so a draw added or moved in the runtime changes everything after it.
    foundation::GameSrand(20240611u);

    std::vector<std::unique_ptr<ScriptObject>> objects;
    for (int i = 0; i < 20; ++i) {
        objects.push_back(std::make_unique<ScriptObject>(i));
        // The lengths go from 0.2 to 1.0 in steps of 0.2 and repeat every five objects, so end
        // messages of different objects fall due at different times.
        objects.back()->animation_length = 0.2f * static_cast<float>(i % 5 + 1);
    }
    struct Pending {
        double due;
        // A running number that settles which of two messages due at the same time comes first.
        std::uint64_t order;
        Message message;
    };
    std::vector<Pending> queue;
    std::uint64_t order = 0;
    std::ostringstream out;
    double now = 0.0;
    // The calls of one step are logged and its messages queued, then both lists are cleared so
    // that nothing is logged or delivered twice. A delay of -1 is raised to 0, which makes the
    // message due now.
    const auto collect = [&](ScriptObject& object, int tick) {
        for (const std::string& call : object.calls) {
            out << tick << " " << object.id << " " << call << "\n";
        }
        object.calls.clear();
        for (const ScriptObject::Sent& sent : object.sent) {
            queue.push_back({now + std::max(0.0f, sent.delay), order++, sent.message});
        }
        object.sent.clear();
    };
    for (auto& object : objects) {
        object->state = 1;
        ObjectScript::RunOnEntry(*program, *object, 1);
        collect(*object, 0);
    }
    for (int tick = 1; tick <= 600; ++tick) {
        // The time is calculated from the tick instead of being added up, so rounding errors do
        // not grow over 600 ticks.
        now = tick * 0.1;
        std::stable_sort(queue.begin(), queue.end(), [](const Pending& a, const Pending& b) {
            // No two order numbers are equal, so the result is fully determined and the log cannot
            // vary between standard libraries.
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        // The due messages are moved out first because delivering one adds to the queue, which
        // could invalidate a loop over it. It also means that a message sent during this tick
        // waits for the next one, even with no delay.
        std::vector<Pending> due;
        // The 1e-9 absorbs rounding in double but not in float: 0.2f is about 0.200000003, so a
        // message sent with that delay at tick 0 misses tick 2 and arrives at tick 3.
        while (!queue.empty() && queue.front().due <= now + 1e-9) {
            due.push_back(queue.front());
            queue.erase(queue.begin());
        }
        for (const Pending& pending : due) {
            // Scripts may address ids that are not among the twenty objects; these have to be
            // dropped before the id is used as an index.
            if (pending.message.receiver < 0 || pending.message.receiver >= 20) {
                continue;
            }
            ScriptObject& object = *objects[static_cast<std::size_t>(pending.message.receiver)];
            out << tick << " " << object.id << " receive " << ScriptObject::Describe(pending.message) << "\n";
            if (pending.message.type == kChangeState) {
                // The exit list must run while the object still has its old state, and the entry
                // list only after the new one is set, since messages sent from a list carry the
                // object's state.
                ObjectScript::RunOnExit(*program, object, object.state);
                object.state = static_cast<std::uint32_t>(pending.message.data);
                ObjectScript::RunOnEntry(*program, object, object.state);
            } else {
                ObjectScript::RunOnReceipt(*program, object, pending.message);
            }
            collect(object, tick);
        }
        for (auto& object : objects) {
            // Updates come after the tick's messages, so an object that has just changed state is
            // already updated in the new one.
            ObjectScript::RunOnUpdate(*program, *object, object->state);
            collect(*object, tick);
        }
    }
    // The sound recorder knows no ticks, so its lines are added after the run, in the order the
    // sounds were played.
    for (const std::string& played : sound.played) {
        out << "sound " << played << "\n";
    }
    SetScriptSoundServices(nullptr);
    const std::string golden = std::string(TDM_GOLDEN_DIR) + "/object_script_run.txt";
    // Setting the variable, to whatever value, overwrites the stored log before it is read back,
    // so the check below then passes for any output. Look through the changed file before keeping
    // it.
    if (std::getenv("TDM_UPDATE_GOLDEN") != nullptr) {
        test::WriteFileBytes(golden, out.str());
    }
    EXPECT_EQ(out.str(), test::ReadFileBytes(golden));
}

}  // namespace
}  // namespace tdm::object
