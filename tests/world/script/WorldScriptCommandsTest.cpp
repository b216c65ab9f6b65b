// One-command programs against the recording world: the calls each opcode
// makes, the creation records, the saved-game build, and the two commands
// that end the program.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "foundation/GameRandom.h"
#include "support/TestSupport.h"
#include "world/fakes/FakeWorldScriptWorld.h"
#include "world/script/ScenarioResult.h"
#include "world/script/WorldScript.h"
#include "world/script/WorldScriptWorld.h"
#include "world/script/LoggedMessages.h"
#include "world/support/LogLines.h"

namespace tdm::world {
namespace {

using Calls = std::vector<std::string>;

// GameRand plays back `g_rand` in a loop.
std::vector<int> g_rand;
// Counts draws without wrapping back, so tests can also check how many random numbers a command
// used.
std::size_t g_rand_next = 0;
// The modulo makes the list repeat: with four values the fifth draw has index 4 % 4 = 0. `g_rand`
// must therefore hold at least one value.
int PlayedRand() {
    const int value = g_rand[g_rand_next % g_rand.size()];
    ++g_rand_next;
    return value;
}

// Copies the bytes out because the record is a plain byte array with no guarantee of alignment for
// T. `offset + sizeof(T)` must stay within 112.
template <typename T>
T Field(const std::array<std::uint8_t, 112>& record, std::size_t offset) {
    T value;
    std::memcpy(&value, record.data() + offset, sizeof value);
    return value;
}
// Reads up to the first NUL, so a text that filled its field without one would run on into the
// next field and fail the comparison.
std::string Text(const std::array<std::uint8_t, 112>& record, std::size_t offset) {
    return std::string(reinterpret_cast<const char*>(record.data() + offset));
}

// Gives each test a fresh fake world and a script with two named states, and plays back fixed
// random numbers through the global generator.
class ScriptCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The world is a global pointer, so the one found here is kept and put back in TearDown.
        previous_ = SetWorldScriptWorld(&world_);
        program_.state_count = 2;
        program_.names[0] = "STATE_WORLD_STARTUP";
        // The position matters: a change to "STATE_PLAY" is expected to post data 1, its index in
        // this table.
        program_.names[1] = "STATE_PLAY";
        world_.program = &program_;
        // One 0 is enough as a default, since the list repeats; an empty list would make
        // PlayedRand divide by zero.
        g_rand = {0};
        g_rand_next = 0;
        foundation::SetGameRandGenerator(&PlayedRand);
    }
    // Both installs are global and outlive the test, while `world_` is destroyed with the fixture,
    // so the pointer to it has to be replaced first.
    void TearDown() override {
        SetWorldScriptWorld(previous_);
        foundation::SetGameRandGenerator(nullptr);
    }

    // Runs one command and returns its lines. The payload travels as an untyped pointer and the
    // opcode decides how it is read, so the compiler cannot catch a payload that does not fit the
    // opcode. Only `calls` is cleared beforehand; typed lists such as `placements` keep growing
    // over several runs in one test.
    template <typename T>
    Calls Run(std::int32_t opcode, T& payload) {
        // The null link makes this a chain of one command.
        WorldScriptCommand node{nullptr, opcode, &payload};
        world_.calls.clear();
        program_.ExecuteCommand(&node);
        return world_.calls;
    }

    fakes::FakeWorldScriptWorld world_;
    WorldScript program_;
    WorldScriptWorld* previous_ = nullptr;
};

// Covers the commands whose whole effect can be read from the lines in `calls`. The table holds
// functions instead of results, so each command runs inside the loop, while the payloads captured
// by reference are still alive.
TEST_F(ScriptCommandsTest, EachOpcodeMakesItsCalls) {
    static char sample[] = "Splash";
    static char script[] = "GuestLogic";
    static char file[] = "guest.osc";
    static char menu[] = "TutorialMenu";
    static char value[] = "Page2";
    static char state[] = "STATE_PLAY";
    // Three tiles as column and row pairs: 10,11 then 12,13 then 14,15.
    std::array<std::int32_t, 6> points = {10, 11, 12, 13, 14, 15};

    // Number 7 is the one function here that must not reach CallScriptFunction; its expected list
    // is empty.
    FunctionPayload pause{0}, unlock{6}, debug{7};
    // A delay of 0 posts at once and 2.5 uses the delayed call; the message itself is the same in
    // both.
    ChangeStatePayload now{state, 0.0f}, later{state, 2.5f};
    TextPayload sound{sample};
    // The numbers are start column, start row, direction and count. Direction 2 leads from 10,10
    // to 11,10 and then to 12,11: the column grows at both steps, the row only at the second,
    // because the tiles are staggered.
    LinePayload path{10, 10, 2, 3}, grass{5, 127, 3, 2}, none{10, 10, 2, 0};
    TwoTextPayload load{script, file}, load_no_file{script, nullptr}, show{menu, value};
    // The first number selects beach (1) or sea (2), the second is the tile count. Of the eight
    // numbers in braces, the first two and the last two come out as the bounds, here [1 2 7 8].
    AreaPayload beach{1, 3, points.data(), {1, 2, 3, 4, 5, 6, 7, 8}};
    // With a count of 0 the tile pointer may be null.
    AreaPayload sea{2, 0, nullptr, {0, 0, 0, 0, 0, 0, 9, 9}};
    BoatPointPayload boat_point{100.5f, 200.0f, 0.0f, 2};
    // The 5 comes last in the payload but is passed before the second point, hence "1 2 0 5 3 4".
    // The same payload serves entry and exit.
    BoatEndPayload entry{1.0f, 2.0f, 0.0f, 3.0f, 4.0f, 5};
    // Here too the order changes: the circuit number is last in the payload and first in the call.
    CircuitPointPayload circuit{12, 34, 1};
    // Moving the camera takes two calls, and the comparison fixes their order: following is set to
    // -1 before the move.
    MoveCameraPayload camera{300.0f, 400.0f, 0.0f, 1.5f};

    struct Case {
        const char* name;
        std::function<Calls()> run;
        Calls expected;
    };
    const Case cases[] = {
        {"Function 0", [&] { return Run(kOpFunction, pause); }, {"CallScriptFunction 0"}},
        {"Function 6", [&] { return Run(kOpFunction, unlock); }, {"CallScriptFunction 6"}},
        {"Function 7 (Debug)", [&] { return Run(kOpFunction, debug); }, {}},
        {"ChangeState now", [&] { return Run(kOpChangeState, now); }, {"PostMessage -2 -2 3 0 1"}},
        {"ChangeState later", [&] { return Run(kOpChangeState, later); }, {"PostMessageDelayed -2 -2 3 0 1 after 2.5"}},
        {"PlaySound", [&] { return Run(kOpPlaySound, sound); }, {"PlaySampleAtVolume Splash 1 1 0"}},
        {"Path", [&] { return Run(kOpPath, path); },
         {"AddCellFlags 10 10 0x10000080", "DrawPathTile 10 10", "AddCellFlags 11 10 0x10000080",
          "DrawPathTile 11 10", "AddCellFlags 12 11 0x10000080", "DrawPathTile 12 11"}},
        // Direction 3 steps down a row; row 128 wraps to 0.
        {"Grass", [&] { return Run(kOpGrass, grass); },
         {"AddCellFlags 5 127 0x7000", "DrawPathTile 5 127", "AddCellFlags 5 0 0x7000", "DrawPathTile 5 0"}},
        {"Path of count 0", [&] { return Run(kOpPath, none); }, {}},
        {"LoadScript", [&] { return Run(kOpLoadScript, load); }, {"AddObjectScript GuestLogic guest.osc"}},
        {"LoadScript without file", [&] { return Run(kOpLoadScript, load_no_file); },
         {"AddObjectScript GuestLogic (none)"}},
        {"Area Beach", [&] { return Run(kOpArea, beach); }, {"AddBeachArea 3 [1 2 7 8] 10,11 12,13 14,15"}},
        {"Area Sea", [&] { return Run(kOpArea, sea); }, {"AddSeaArea 0 [0 0 9 9]"}},
        {"BoatPoint", [&] { return Run(kOpBoatPoint, boat_point); }, {"AddBoatPoint 100.5 200 0 2"}},
        {"BoatEntry", [&] { return Run(kOpBoatEntry, entry); }, {"SetBoatEntry 1 2 0 5 3 4"}},
        {"BoatExit", [&] { return Run(kOpBoatExit, entry); }, {"SetBoatExit 1 2 0 5 3 4"}},
        {"CircuitPoint", [&] { return Run(kOpCircuitPoint, circuit); }, {"AddCircuitPoint 1 12 34"}},
        {"MoveCamera", [&] { return Run(kOpMoveCamera, camera); },
         {"SetFollowedObject -1", "MoveCameraToPoint 300 400 0 1.5"}},
        {"ShowMenu", [&] { return Run(kOpShowMenu, show); }, {"OpenDialogWithValue TutorialMenu Page2 1"}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.run(), c.expected) << c.name;
}

// The null payload shows that these opcodes return without reading it. Opcode 26 is left out
// because it ends the program.
TEST_F(ScriptCommandsTest, OpcodesWithoutEffectDoNothing) {
    for (const std::int32_t opcode : {3, 5, 27, 1000, -1}) {
        WorldScriptCommand node{nullptr, opcode, nullptr};
        program_.ExecuteCommand(&node);
    }
    // Nothing is cleared between the runs, so this one check covers all five opcodes.
    EXPECT_TRUE(world_.calls.empty());
}

TEST_F(ScriptCommandsTest, ChangeStateToNoStateLogsAndPostsNothing) {
    // Has to exist before the command runs in order to collect its line.
    world::testing::LogLines log;
    static char missing[] = "STATE_NOWHERE";
    ChangeStatePayload change{missing, 0.0f};
    EXPECT_TRUE(Run(kOpChangeState, change).empty());
    // LoggedMessages strips the time and thread prefix, which differs from run to run.
    EXPECT_EQ(world::testing::LoggedMessages(log.lines), Calls{"world script: no state \"STATE_NOWHERE\""});
}

// Runs the same payload four times and changes only the delays and the random number. The operands
// lose their fraction (17.9 becomes 17), and the flags come from variable 2, where 0x105 is 261.
TEST_F(ScriptCommandsTest, MessageReadsItsOperandsAndFollowsTheDelayRule) {
    static const float receiver = 17.9f, data = -3.0f;
    world_.values.script_variables[2] = 0x105;
    // A variable operand points at the index of the variable, not at its value.
    static const std::int32_t two = 2;
    MessagePayload message{};
    message.message_id = 44;
    message.receiver = {kNumberOperand, const_cast<float*>(&receiver)};
    message.data = {kNumberOperand, const_cast<float*>(&data)};
    message.flags = {kVarOperand, const_cast<std::int32_t*>(&two)};
    EXPECT_EQ(Run(kOpMessage, message), Calls{"PostMessage -1 17 44 261 -3"});
    // `max_delay` is still 0, so no random part is added and the delay is exactly 2.
    message.delay = 2.0f;
    EXPECT_EQ(Run(kOpMessage, message), Calls{"PostMessageDelayed -1 17 44 261 -3 after 2"});
    message.max_delay = 4.0f;
    // The largest random number gives the upper end of the range: 2 + (4 - 2) * 32767 / 32767 = 4.
    // A draw of 0 gives the lower end, 2. The draw counter is not reset, which makes no difference
    // with a list of one.
    g_rand = {32767};
    EXPECT_EQ(Run(kOpMessage, message), Calls{"PostMessageDelayed -1 17 44 261 -3 after 4"});
    g_rand = {0};
    EXPECT_EQ(Run(kOpMessage, message), Calls{"PostMessageDelayed -1 17 44 261 -3 after 2"});
}

// The results are read from `values`, which the script changes through the pointers of
// ScriptFields; these opcodes are not checked through `calls`.
TEST_F(ScriptCommandsTest, ArithmeticAndSetWriteTheTarget) {
    static const std::int32_t one = 1;
    static const float two_point_seven = 2.7f;
    const WorldScriptOperand var{kVarOperand, const_cast<std::int32_t*>(&one)};
    const WorldScriptOperand number{kNumberOperand, const_cast<float*>(&two_point_seven)};
    ArithmeticPayload payload{var, number};
    struct Case {
        std::int32_t opcode;
        std::int32_t before;
        std::int32_t after;
    };
    // The number 2.7 is cut to 2 before the sum is done: 10 - 2.7 cut afterwards would give 7, not
    // 8. Division treats the bits as unsigned, so -10 is 4294967286, and half of that is
    // 2147483643.
    const Case cases[] = {
        {kOpAdd, 10, 12}, {kOpMinus, 10, 8}, {kOpMultiply, -3, -6}, {kOpDivide, -10, 2147483643},
        {kOpSet, 10, 2},
    };
    for (const Case& c : cases) {
        world_.values.script_variables[1] = c.before;
        Run(c.opcode, payload);
        EXPECT_EQ(world_.values.script_variables[1], c.after) << c.opcode;
    }
    // Dividing an integer by 0 keeps it.
    static const float zero = 0.0f;
    ArithmeticPayload by_zero{var, {kNumberOperand, const_cast<float*>(&zero)}};
    world_.values.script_variables[1] = 77;
    Run(kOpDivide, by_zero);
    EXPECT_EQ(world_.values.script_variables[1], 77);
}

// Compares variable 1 with 3 for "not equal": 4 takes the first branch and 3 the second.
TEST_F(ScriptCommandsTest, IfRunsOneBranch) {
    static const std::int32_t one = 1;
    static const float three = 3.0f;
    FunctionPayload then_call{1}, else_call{2};
    // The nodes are declared from last to first, because each one needs the address of its
    // successor. Two commands in this branch show that the whole chain runs, not just its head.
    WorldScriptCommand then_second{nullptr, kOpFunction, &then_call};
    WorldScriptCommand then_first{&then_second, kOpFunction, &then_call};
    WorldScriptCommand else_node{nullptr, kOpFunction, &else_call};
    IfPayload condition{&then_first, &else_node, {kVarOperand, const_cast<std::int32_t*>(&one)},
                        {kNumberOperand, const_cast<float*>(&three)}, kConditionNotEqual, 0};
    world_.values.script_variables[1] = 4;
    EXPECT_EQ(Run(kOpIf, condition), (Calls{"CallScriptFunction 1", "CallScriptFunction 1"}));
    world_.values.script_variables[1] = 3;
    EXPECT_EQ(Run(kOpIf, condition), Calls{"CallScriptFunction 2"});
}

// Calls the evaluation directly, without a command node. Texts compare without regard to case, but
// a trailing space counts. "Greater" is false for texts even where the alphabet would say
// otherwise, as with "hello" and "a".
TEST_F(ScriptCommandsTest, ConditionsOnTextsAndTruth) {
    static const char hello[] = "hello";
    struct Case {
        std::int32_t left_kind;
        const void* left;
        std::int32_t right_kind;
        const void* right;
        std::int32_t op;
        bool expected;
    };
    static const float minus_zero = -0.0f;
    static const std::int32_t five = 5;
    // Index and value are both 5, so the truth test on this variable sees a value other than 0.
    world_.values.script_variables[5] = 5;
    // Rows with kNoOperand test the left side alone. Minus zero is false, a text is false, and the
    // row with operator 99 shows that the operator plays no part there. The catalogue is empty,
    // where BeerId would end the program, so the "FOO" row must get its false without that call.
    const Case cases[] = {
        {kTextOperand, hello, kTextOperand, "HELLO", kConditionEqual, true},
        {kTextOperand, hello, kTextOperand, "hello ", kConditionEqual, false},
        {kTextOperand, hello, kTextOperand, "hello ", kConditionNotEqual, true},
        {kTextOperand, hello, kTextOperand, "a", kConditionGreater, false},
        {kTextOperand, hello, kTextOperand, "a", kConditionNotEqual, true},
        // A value that is no text reads as the empty text.
        {kVarOperand, &five, kTextOperand, "", kConditionEqual, true},
        {kNumberOperand, &minus_zero, kNoOperand, nullptr, 0, false},
        {kVarOperand, &five, kNoOperand, nullptr, 99, true},
        {kTextOperand, hello, kNoOperand, nullptr, 0, false},
        {kBeerActiveOperand, "FOO", kNoOperand, nullptr, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(program_.EvalConditionParts(c.left_kind, c.left, c.right_kind, c.right, c.op), c.expected)
            << c.left_kind << " " << c.op;
    }
}

// These commands pass on whole records, so the line in `calls` is a first check and the fields are
// compared through the typed lists.
TEST_F(ScriptCommandsTest, BoatEventDisasterAndWeatherHandTheirRecordsOver) {
    BoatEventPayload boat{};
    boat.time = 10.5f;
    boat.day = 3;
    boat.when_mode = 2;
    boat.guest_mode = 2;
    // Fills the field to its last byte, so the copy must cut the text to 63 characters to make
    // room for its NUL.
    std::memset(boat.guest_types[0].data(), 'k', boat.guest_types[0].size());  // 64 bytes, no NUL
    std::strcpy(boat.guest_types[1].data(), "Tourist");
    boat.guest_counts[1] = 12;
    boat.random_flags[1] = 1;
    boat.guest_number = 40;
    EXPECT_EQ(Run(kOpBoatEvent, boat), Calls{"AddBoatEvent 2"});
    const BoatEvent& b = world_.boats.back();
    EXPECT_EQ(b.guest_info, 2);
    EXPECT_EQ(b.guest_random[1], 1);
    EXPECT_EQ(std::string(b.guest_keywords[0].data()), std::string(63, 'k'));
    EXPECT_EQ(std::string(b.guest_keywords[1].data()), "Tourist");
    EXPECT_EQ(b.guest_counts[1], 12);
    EXPECT_EQ(b.guests, 40);
    EXPECT_EQ(b.time, 10.5f);
    EXPECT_EQ(b.day, 3u);
    EXPECT_EQ(b.time_flags, 2);

    static char target[] = "Bar";
    // Filled by position; the event built by name below shows where each number has to arrive.
    DisasterPayload disaster{4, {1, 2, 3, 4}, 2.5f, 14.0f, 6, 3, 0.75f, 1, 2, 0.25f, target};
    EXPECT_EQ(Run(kOpDisaster, disaster), Calls{"AddDisasterEvent 4"});
    DisasterEvent expected;
    expected.kind = 4;
    expected.area = {1, 2, 3, 4};
    expected.duration = 2.5f;
    expected.hour = 14.0f;
    expected.day = 6;
    expected.scale = 3;
    expected.value = 0.75f;
    expected.beer_type = 1;
    expected.replacement_beer = 2;
    expected.replacement_strength = 0.25f;
    expected.target = "Bar";
    EXPECT_EQ(world_.disasters.back(), expected);
    // A null target must become an empty optional, not an empty text.
    disaster.target = nullptr;
    Run(kOpDisaster, disaster);
    EXPECT_FALSE(world_.disasters.back().target.has_value());

    WeatherPayload weather{};
    weather.state = 5;
    weather.hour = 18.0f;
    weather.day = 2;
    weather.modifiers[3] = 0.5f;
    EXPECT_EQ(Run(kOpWeather, weather), Calls{"InsertWeatherEntry 5"});
    // Compares every byte of the payload, so WeatherEntry has to keep the same layout as
    // WeatherPayload; a reordered field in either one fails here.
    EXPECT_EQ(std::memcmp(&world_.weather_entries.back(), &weather, sizeof weather), 0);
}

// The outcome is global state, so it is reset before the run and again at the end, to keep it from
// showing up in other tests.
TEST_F(ScriptCommandsTest, ShowMenuRecordsTheScenarioOutcome) {
    ResetScenarioOutcome();
    static char won[] = "ScenarioWon";
    TwoTextPayload show{won, nullptr};
    EXPECT_EQ(Run(kOpShowMenu, show), Calls{"OpenDialogWithValue ScenarioWon (none) 1"});
    EXPECT_EQ(ScenarioOutcome(), 1);
    ResetScenarioOutcome();
}

// --- Create ---

CreatePayload MakeCreate(std::int32_t type, char* key, std::int32_t x, std::int32_t y, std::int32_t count) {
    // Fields not named here start at zero, and tests set the ones they need. `key` is stored as a
    // pointer, so the text must live until the command has run.
    CreatePayload p{};
    p.type = type;
    p.key = key;
    p.x = x;
    p.y = y;
    p.count = count;
    return p;
}

// A count of 3 still gives a single post for a building, while scenery and guests are posted once
// per piece.
TEST_F(ScriptCommandsTest, CreateBuildingPostsOneRecordWhateverTheNumber) {
    static char key[] = "Bar";
    CreatePayload p = MakeCreate(2, key, 10, 12, 3);
    p.detail = 3;
    p.prices = {-1.0f, 12.5f, -1.0f, -1.0f, 2.0f};
    p.beer_id = 2;
    p.beer_value = 0.75f;
    p.age = 40;
    p.broken = 1;
    EXPECT_EQ(Run(kOpCreate, p), Calls{"PostPlaceCommand -2 -2 0 0 2"});
    const auto& r = world_.placements.back().record;
    EXPECT_EQ(Text(r, 0), "Bar");
    EXPECT_EQ(Field<std::int32_t>(r, 64), 10);
    EXPECT_EQ(Field<std::int32_t>(r, 68), 12);
    // The five prices follow at 76 in steps of 4, so the second is at 80 and the fifth at 92.
    EXPECT_EQ(Field<std::int32_t>(r, 72), 3);
    EXPECT_EQ(Field<float>(r, 76), -1.0f);
    EXPECT_EQ(Field<float>(r, 80), 12.5f);
    EXPECT_EQ(Field<float>(r, 92), 2.0f);
    EXPECT_EQ(Field<std::int32_t>(r, 96), 2);
    EXPECT_EQ(Field<float>(r, 100), 0.75f);
    EXPECT_EQ(Field<std::int32_t>(r, 104), 40);
    EXPECT_EQ(r[108], 1);
    // The last three bytes come after the one-byte flag at 108 and must be zero, so leftover
    // memory in the record would be noticed.
    for (std::size_t i = 109; i < r.size(); ++i) EXPECT_EQ(r[i], 0) << i;
}

// Here the count is honoured: 2 gives two posts.
TEST_F(ScriptCommandsTest, CreateSceneryStoresItsTileRotationAndTexts) {
    static char key[] = "PalmTreeWithAVeryLongKeyBeyondThirtyOneChars";
    static char text[] = "Palm";
    CreatePayload p = MakeCreate(1, key, 20, 30, 2);
    p.scenery_text = text;
    p.detail = 0x102;  // rotation is the low byte: 2
    EXPECT_EQ(Run(kOpCreate, p), (Calls{"PostPlaceCommand -2 -2 0 0 1", "PostPlaceCommand -2 -2 0 0 1"}));
    const auto& r = world_.placements.back().record;
    // The key field is 32 bytes wide, with the next text starting at 32, so a long key is cut to
    // 31 characters and a NUL.
    EXPECT_EQ(Text(r, 0), std::string(key, 31));
    EXPECT_EQ(Text(r, 32), "Palm");
    EXPECT_EQ(Field<std::int32_t>(r, 64), 20);
    EXPECT_EQ(Field<std::int32_t>(r, 68), 30);
    // The rotation sits in the second byte and the lowest byte is 1: 2 * 256 + 1 = 513.
    EXPECT_EQ(Field<std::int32_t>(r, 72), 2 * 256 + 1);
    EXPECT_EQ(Field<std::int32_t>(r, 76), -2);
}

// One cell is suitable and one is not, and the played numbers hit the bad one first. Each guest
// therefore fails at tile 0,0 and succeeds at `far`: 2 draws * 2 attempts * 3 guests = 12.
TEST_F(ScriptCommandsTest, RandomCreatesDrawSuitableCells) {
    // Random numbers 0 give the point (1, 1) on tile (0, 0); 16383 and 16383
    // give about (2000, 4000).
    const object::TileCoord far = world_.PointToTile(static_cast<float>(1.0 + 16383.0 / 32767.0 * 3998.0),
                                                     static_cast<float>(1.0 + 16383.0 / 32767.0 * 7998.0));
    world_.cells[far.row * world_.columns + far.column] = 0x10000000u;  // path
    world_.cells[0] = 0x12u;  // terrain but blocked
    g_rand = {0, 0, 16383, 16383};
    static char key[] = "Tourist";
    CreatePayload guest = MakeCreate(3, key, -1, -1, 3);
    EXPECT_EQ(Run(kOpCreate, guest).size(), 3u);
    ASSERT_EQ(world_.placements.size(), 3u);
    for (const auto& placement : world_.placements) {
        // Guests store a point as two floats, while scenery stores a tile as two integers at the
        // same offsets. The point is turned back into a tile for the comparison.
        const float x = Field<float>(placement.record, 64);
        const float y = Field<float>(placement.record, 68);
        EXPECT_EQ(world_.PointToTile(x, y), far);
        EXPECT_EQ(placement.message.data, 3);
    }
    EXPECT_EQ(g_rand_next, 12u) << "two draws per attempt, two attempts per guest";

    // Run does not empty this list, so it is cleared by hand before the next case.
    world_.placements.clear();
    static char tree[] = "Tree";
    CreatePayload scenery = MakeCreate(1, tree, 5, -1, 1);  // only y below 0: the given place
    Run(kOpCreate, scenery);
    EXPECT_EQ(Field<std::int32_t>(world_.placements.back().record, 64), 5);
    EXPECT_EQ(Field<std::int32_t>(world_.placements.back().record, 68), -1);

    world_.placements.clear();
    // With both coordinates at -1 the tile is drawn. The 12 draws so far are a multiple of 4, so
    // the list is back at its start and offers tile 0,0 first again.
    scenery = MakeCreate(1, tree, -1, -1, 1);
    Run(kOpCreate, scenery);
    const auto& r = world_.placements.back().record;
    EXPECT_EQ(Field<std::int32_t>(r, 64), static_cast<std::int32_t>(far.column));
    EXPECT_EQ(Field<std::int32_t>(r, 68), static_cast<std::int32_t>(far.row));

    CreatePayload nothing = MakeCreate(3, key, -1, -1, 0);
    EXPECT_TRUE(Run(kOpCreate, nothing).empty());
}

// All cells are 0 and none is suitable. Each of the two guests gets its own attempts and its own
// log line; failing on the first does not stop the second.
TEST_F(ScriptCommandsTest, RandomCreateGivesUpOnAMapWithoutSuitableCells) {
    world::testing::LogLines log;
    static char key[] = "Tourist";
    CreatePayload guest = MakeCreate(3, key, -1, -1, 2);
    EXPECT_TRUE(Run(kOpCreate, guest).empty());
    EXPECT_EQ(world::testing::LoggedMessages(log.lines), (Calls{"world script: no cell for Create Tourist", "world script: no cell for Create Tourist"}));
    // 2 guests * 100000 attempts * 2 draws = 400000. This bound on the attempts keeps the command
    // from looping forever.
    EXPECT_EQ(g_rand_next, 400000u);
}

// Commands that would change the state or place things on the map are skipped, while a function
// call still goes through, as the last check shows.
TEST_F(ScriptCommandsTest, ABuildForASavedGameSkipsChangeStateCreatePathAndGrass) {
    world_.for_saved_game = true;
    static char state[] = "STATE_PLAY";
    static char key[] = "Bar";
    ChangeStatePayload change{state, 0.0f};
    CreatePayload create = MakeCreate(2, key, 1, 1, 1);
    // Kind 4 ends the program in a normal build. That it passes quietly here shows that the skip
    // comes before the check of the kind.
    CreatePayload bad_kind = MakeCreate(4, key, 1, 1, 1);
    LinePayload line{1, 1, 2, 4};
    FunctionPayload function{3};
    EXPECT_TRUE(Run(kOpChangeState, change).empty());
    EXPECT_TRUE(Run(kOpCreate, create).empty());
    EXPECT_TRUE(Run(kOpCreate, bad_kind).empty());
    EXPECT_TRUE(Run(kOpPath, line).empty());
    EXPECT_TRUE(Run(kOpGrass, line).empty());
    EXPECT_EQ(Run(kOpFunction, function), Calls{"CallScriptFunction 3"});
}

using ScriptCommandsDeathTest = ScriptCommandsTest;

// GoogleTest runs suites whose name ends in DeathTest before the others. The "threadsafe" style
// starts the test binary anew for each child process, so threads in the parent do not disturb it.
TEST_F(ScriptCommandsDeathTest, OpcodeTwentySixAndAnUnknownCreateKindEndTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The body runs in the child process, so sending the log to standard error there leaves the
    // parent alone. It is needed because EXPECT_EXIT matches its pattern against the child's
    // standard error.
    const auto unknown_opcode = [&] {
        test::LogToStandardError();
        WorldScriptCommand node{nullptr, 26, nullptr};
        program_.ExecuteCommand(&node);
    };
    // Both the exit code 5 and the text must fit; a crash or a different fatal error would fail
    // the check.
    EXPECT_EXIT(unknown_opcode(), ::testing::ExitedWithCode(5),
                test::LiteralPattern("FatalError: The world script ran an unrecognized command"));
    const auto unknown_kind = [&] {
        test::LogToStandardError();
        static char key[] = "Bus";
        // Kinds 1, 2 and 3 are used by the tests above; 4 is the first number past them.
        CreatePayload p = MakeCreate(4, key, 1, 1, 1);
        WorldScriptCommand node{nullptr, kOpCreate, &p};
        program_.ExecuteCommand(&node);
    };
    EXPECT_EXIT(unknown_kind(), ::testing::ExitedWithCode(5),
                test::LiteralPattern("FatalError: The world script asked to create an unrecognized kind of object"));
}

}  // namespace
}  // namespace tdm::world
