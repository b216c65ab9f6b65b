/*
 * Compiles short world scripts and fixture files, then checks the result through its dump, node
 * counts, comparison, allocator figures or error text. In the table tests InEntry wraps bare
 * commands into the entry list of the first state, NodeAt compiles the text and picks one dump
 * line by its path, and ExpectFields compares the listed fields with that line. A Compiled keeps
 * the program together with its allocator and the record of written options, and its Add compiles
 * more text into the same program. The rollback tests depend on that order: fill, note the live
 * blocks and the dump, let an Add throw, then check that both are unchanged. The closing tests
 * read vocabulary documents and look up names without compiling.
 */
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "world/script/WorldScriptFixtures.h"
#include "world/script/WorldScriptParser_internal.h"

namespace tdm::world {
namespace {

using testing::Compile;
using testing::Compiled;
using testing::CompileError;
using testing::CountingAllocator;
using testing::DumpLines;
using testing::FixtureText;
using testing::TestVocabulary;
using Json = nlohmann::json;

// ---- errors ----

TEST(WorldScriptCompileErrors, EachFixtureBodyRaisesItsMessage) {
    // The key picks a fixture under errors/, and the message is the complete text expected,
    // including the offending word where the parser quotes one. Several keys may share a message,
    // because different inputs can end in the same refusal.
    const struct {
        const char* key;
        const char* message;
    } cases[] = {
        {"ends_inside", "script ends inside a command"},
        {"ends_after_state", "script ends inside a command"},
        {"must_start", "the world script must start with a State"},
        {"too_many_states", "too many states"},
        {"state_command", "unrecognized command in a world script state: ;"},
        {"too_many_handlers", "too many message handlers"},
        {"message_name", "unrecognized message name in the world script: NO_SUCH_MSG"},
        {"handler_command", "unrecognized command in a world script message handler: OnEntry"},
        {"else_without_if", "Else without If"},
        {"unterminated_if_open", "unterminated If condition"},
        {"unterminated_if_close", "unterminated If condition"},
        {"if_operator", "unrecognized If operator in the world script: >>"},
        {"name", "unrecognized name in the world script: Mystery"},
        {"function", "unrecognized function in the world script: Dance"},
        {"change_state", "ChangeState in the world script expects Time"},
        {"direction", "unrecognized direction: UP"},
        {"area_type", "unrecognized area type in the world script"},
        {"area_count", "invalid Area point count"},
        {"area_count_large", "invalid Area point count"},
        {"create_type", "unrecognized Create type in the world script: Vehicle"},
        {"create_option", "unrecognized Create option in the world script: Age"},
        {"create_option_building", "unrecognized Create option in the world script: Set"},
        {"create_prices", "too many Create Prices"},
        {"boat_guests_many", "too many or oversized BoatEvent guest types"},
        {"boat_guests_long", "too many or oversized BoatEvent guest types"},
        {"disaster_type", "unrecognized disaster type: Flood"},
        {"disaster_option", "unrecognized disaster option: Size"},
        {"beer_resolver", "Beer resolver unavailable"},
        {"weather_type", "unrecognized weather type: Snow"},
        {"weather_option", "unrecognized weather option: sunword"},
    };
    for (const auto& c : cases) {
        // CompileError gives an empty string for a text that compiles, so a fixture that is
        // wrongly accepted fails here as well. The key is appended because rows with equal
        // messages could not be told apart otherwise.
        EXPECT_EQ(CompileError(FixtureText(std::string("errors/") + c.key + ".wsc")), c.message) << c.key;
    }
}

TEST(WorldScriptCompileErrors, IfBlocksNestedPastTheLimitAreAParseErrorNamingTheLine) {
    EXPECT_EQ(CompileError(FixtureText("nested/ifs200.wsc")), "");
    // Two lines open the entry list; each If takes one line.
    EXPECT_EQ(CompileError(FixtureText("nested/ifs201.wsc")), "If nested too deeply at line 203");
}

TEST(WorldScriptCompileErrors, ACommandForAListThatDoesNotExistIsRefused) {
    // The grammar never selects another list; a program left in that state does.
    CountingAllocator allocator;
    WorldScript program;
    // The reset has to come before list_kind is overwritten, so that the bad selector is the one
    // thing that differs from an empty program.
    ResetWorldScriptProgram(program);
    program.list_kind = 5;
    const WorldScriptBeerResolver none;
    try {
        // The parser gets an empty text because nothing is parsed here: AddCommand is called
        // directly, which is the way to reach this refusal with a selector of 5.
        WorldScriptParser parser(program, "", TestVocabulary(), allocator, none, nullptr);
        parser.AddCommand(kOpFunction, nullptr);
        ADD_FAILURE() << "no error";
    } catch (const world_script_parse::ParseError& error) {
        EXPECT_STREQ(error.what(), "command added to a list that does not exist");
    }
    // The refused command must leave no block behind, and the next check shows that the parser
    // does not repair the selector but leaves it at 5.
    EXPECT_EQ(allocator.Live(), 0u);
    EXPECT_EQ(program.list_kind, 5);
}

// ---- the language ----

// The fields of one node of a compiled text, found by path in its dump.
Json NodeAt(const std::string& text, const std::string& path) {
    // Finds the node by comparing the "path" field of the dump lines, so a test can address a
    // nested node without walking pointers. When no line matches, the result is a null Json, which
    // ExpectFields reports as a missing node.
    const Compiled compiled = Compile(text);
    for (const Json& line : DumpLines(DumpWorldScriptProgram(*compiled.program))) {
        if (line.value("path", "") == path) {
            return line;
        }
    }
    return Json();
}

// Every field of `expected` must equal the node's.
void ExpectFields(const Json& node, const char* expected, const std::string& where) {
    // A fatal assertion in a helper returns from the helper alone, so the calling test still goes
    // on to its next row.
    ASSERT_TRUE(node.is_object()) << where << ": no node";
    const Json fields = Json::parse(expected);
    // The check runs over the expected fields, so a row may name just the fields it cares about
    // and extra fields in the node are ignored. A field absent from the node reads as null; an
    // expected null therefore accepts both a null field and a missing one.
    for (const auto& [key, value] : fields.items()) {
        EXPECT_EQ(node.value(key, Json()), value) << where << " field " << key << " in " << node.dump();
    }
}

// The two closing words end the entry list and the state. A command text must bring its own End
// for an If, or it would use up one of these and the script would end too early.
std::string InEntry(const std::string& commands) { return "State S OnEntry " + commands + " End End"; }

TEST(WorldScriptLanguage, TokensConditionsAndOperands) {
    // A path reads as state index, list, and position in the list, with further steps into the
    // branches of an If. The lists are numbered 0 for OnEntry, 1 for OnExit and 2 for OnUpdate,
    // while handler lists appear as send or receipt with the handler's index. Thus "state 0/list
    // 0/0/else/0/then/0" is the first command in the then-branch of an If that itself comes first
    // in an else-branch.
    const struct {
        // A quoted operand loses its first and last character without a check that the last one is
        // a quote. So "Hello" with both quotes gives Hello, the same word without the closing
        // quote gives Hell, and a lone quote gives the empty text.
        std::string text;
        // Most rows look at the first command of the first list. That also proves skipping: in the
        // row with the stray ';' and Wobble, position 0 is already the Function, so the skipped
        // words took no node.
        const char* path;
        // A prefixed name carries the rest of the token as its argument, read as a number or kept
        // as text depending on the prefix. Flag3 gives 3, Random-2 gives -2, and Flagx gives 0
        // because x is no number; BuildingCountBar keeps the text Bar. A condition with one
        // operand has kind 272 on the right and condition 0.
        const char* fields;
    } cases[] = {
        // GuestCount in any case is value 185; > is code 2; 10 a number literal.
        {InEntry("If (GuestCount > 10) End"), "state 0/list 0/0",
         R"({"opcode": 4, "left": {"kind": 185}, "condition": 2, "right": {"kind": 232, "value": 10.0}})"},
        {InEntry("If (guestcount   =<   5) End"), "state 0/list 0/0",
         R"({"left": {"kind": 185}, "condition": 5, "right": {"kind": 232, "value": 5.0}})"},
        {InEntry("If (Flag3) End"), "state 0/list 0/0",
         R"({"left": {"kind": 188, "value": 3}, "right": {"kind": 272}, "condition": 0})"},
        // Whatever stands before the '(' is skipped, across lines.
        {InEntry("If when\n(  Var2 != \"Hello\" ) Set Var1 1 ; End"), "state 0/list 0/0",
         R"({"left": {"kind": 194, "value": 2}, "condition": 7, "right": {"kind": 54, "value": "Hello"}})"},
        {InEntry("If (Var2 == \"Hello) End"), "state 0/list 0/0", R"({"right": {"kind": 54, "value": "Hell"}})"},
        {InEntry("Set Var1 \" ;"), "state 0/list 0/0", R"({"right": {"kind": 54, "value": ""}})"},
        // The prefixes, their arguments and their order.
        {InEntry("Set RandDWORD7 Random-2 ;"), "state 0/list 0/0",
         R"({"left": {"kind": 227, "value": 7}, "right": {"kind": 228, "value": -2}})"},
        {InEntry("Set Var Flagx ;"), "state 0/list 0/0",
         R"({"left": {"kind": 194, "value": 0}, "right": {"kind": 188, "value": 0}})"},
        {InEntry("Set ScenarioObj12 BuildingCountBar ;"), "state 0/list 0/0",
         R"({"left": {"kind": 198, "value": 12}, "right": {"kind": 212, "value": "Bar"}})"},
        {InEntry("Add BeerActiveLager DefaultBeer ;"), "state 0/list 0/0",
         R"({"opcode": 6, "left": {"kind": 210, "value": "Lager"}, "right": {"kind": 211, "value": ""}})"},
        {InEntry("Minus EventActiveShow me ;"), "state 0/list 0/0",
         R"({"opcode": 7, "left": {"kind": 213, "value": "Show"}, "right": {"kind": 226}})"},
        // A ';' ends a token; a '/' inside a token belongs to it.
        {InEntry("Set Var1 5;/ note\n"), "state 0/list 0/0", R"({"right": {"kind": 232, "value": 5.0}})"},
        {InEntry("Set Var1 5/x ;"), "state 0/list 0/0", R"({"right": {"kind": 232, "value": 5.0}})"},
        {InEntry("Set Var1 2.5e1 ;"), "state 0/list 0/0", R"({"right": {"kind": 232, "value": 25.0}})"},
        // If(Flag1) is one token and no keyword: skipped, the list goes on.
        {InEntry("If(Flag1) Set Var1 1 ;"), "state 0/list 0/0", R"({"opcode": 10})"},
        // A stray ';' and unknown words inside a list are passed over.
        {InEntry("; Wobble ; Function pausegame ;"), "state 0/list 0/0", R"({"opcode": 0, "function": 0})"},
        // Nested Ifs: the inner one goes to the outer's else-branch.
        {InEntry("If (Flag1) Else If (Flag2) Set Var1 1 ; End End"), "state 0/list 0/0/else/0/then/0",
         R"({"opcode": 10})"},
        {InEntry("If (Flag1) Else Else Set Var1 1 ; End"), "state 0/list 0/0/else/0", R"({"opcode": 10})"},
        {"State S OnExit Function Debug ; End OnUpdate Function LockMap ; End End", "state 0/list 2/0",
         R"({"function": 2})"},
        {"State S Message WORLD_MSG_005 OnSend PlaySound a ; End OnReceipt PlaySound b ; End End End",
         "state 0/receipt 0/0", R"({"sample": "b"})"},
    };
    for (const auto& c : cases) {
        ExpectFields(NodeAt(c.text, c.path), c.fields, c.text);
    }
}

TEST(WorldScriptLanguage, ConditionWordErrors) {
    // Flag3 > with nothing after it: the missing word is the empty name.
    EXPECT_EQ(CompileError(InEntry("If (Flag3 >) End")), "unrecognized name in the world script: ");
    // With nothing between the parentheses the left word is empty too, so the message ends right
    // after the colon and space.
    EXPECT_EQ(CompileError(InEntry("If () End")), "unrecognized name in the world script: ");
    // Names with a numeric argument are matched with their exact case, unlike guestcount in the
    // test above, which is found in any case.
    EXPECT_EQ(CompileError(InEntry("Set var3 1 ;")), "unrecognized name in the world script: var3");
    // A leading minus does not start a number literal, although Random-2 accepts a negative
    // argument after its prefix.
    EXPECT_EQ(CompileError(InEntry("Set Var1 -5 ;")), "unrecognized name in the world script: -5");
    // A tab does not separate the words of a condition. The left word is therefore Flag1 together
    // with the tab and the >, and the 2 moves into the operator's place, which is why the message
    // quotes 2.
    EXPECT_EQ(CompileError(InEntry("If (Flag1\t> 2) End")), "unrecognized If operator in the world script: 2");
}

TEST(WorldScriptLanguage, BlockStructure) {
    // A comment runs to the end of its line, so the ';' and End inside it are not read, and a text
    // of comments and blanks counts as an empty script with no states.
    EXPECT_EQ(Compile("  \n/ only a comment ; End\n\t/ and another").program->state_count, 0);
    EXPECT_EQ(Compile("").program->state_count, 0);
    // The texts stop at different depths: before a name, inside a state, inside a list, and after
    // a handler or an If has been closed. In the last text the single End closes the If, so the
    // list and the state are both still open.
    for (const char* text : {"State", "State S", "State S OnEntry", "State S Message WORLD_MSG_001",
                             "State S Message WORLD_MSG_001 OnReceipt End", "State S OnEntry If (Flag1) End"}) {
        EXPECT_EQ(CompileError(text), "script ends inside a command") << text;
    }
    // The same ';' is skipped inside a list but refused at state level.
    EXPECT_EQ(CompileError("State S OnEntry Set Var1 1 ; ; End End"), "");
    EXPECT_EQ(CompileError("State S OnEntry End ; End"), "unrecognized command in a world script state: ;");
    // The first End closes the state, so the second one stands where a new State is expected.
    EXPECT_EQ(CompileError("State S End End"), "the world script must start with a State");
    // The eleventh State fails before its name is read.
    std::string ten;
    for (int i = 0; i < 10; ++i) {
        ten += "State S" + std::to_string(i) + " End ";
    }
    EXPECT_EQ(Compile(ten).program->state_count, 10);
    // A lone State is otherwise reported as a script that ends inside a command, so this message
    // shows that the count is checked before the missing name is noticed.
    EXPECT_EQ(CompileError(ten + "State"), "too many states");
    // Five handlers, then a sixth.
    std::string handlers = "State S ";
    for (int i = 0; i < 5; ++i) {
        // The index stays below ten, which keeps the names in the three-digit form that the
        // vocabulary uses, here WORLD_MSG_000 to WORLD_MSG_004.
        handlers += "Message WORLD_MSG_00" + std::to_string(i) + " End ";
    }
    // The string leaves the state open on purpose: this line closes it at five handlers, while the
    // next one adds a sixth before closing.
    EXPECT_EQ(Compile(handlers + "End").program->states[0].handler_count, 5);
    EXPECT_EQ(CompileError(handlers + "Message WORLD_MSG_009 End End"), "too many message handlers");
}

TEST(WorldScriptLanguage, HandlersTakeTheFirstIdOfAName) {
    const Compiled compiled = Compile("State S Message WORLD_MSG_005 End Message WORLD_MSG_005 End End");
    const WorldScriptState& state = compiled.program->states[0];
    // Two handlers for the same message are kept side by side and not merged, so a repeated name
    // still uses up a handler slot.
    ASSERT_EQ(state.handler_count, 2);
    EXPECT_EQ(state.handlers[0].message_id, 38);  // not the later entry's 9999
    EXPECT_EQ(state.handlers[1].message_id, 38);
    // The slot behind the last handler keeps the unset value, and so does the state's id, since
    // compiling a text does not assign one.
    EXPECT_EQ(state.handlers[2].message_id, kWorldScriptUnset);
    EXPECT_EQ(state.state_id, kWorldScriptUnset);
}

TEST(WorldScriptLanguage, ARepeatedStateNameContinuesThatState) {
    const Compiled compiled = Compile(
        "State A OnEntry PlaySound a1 ; End Message WORLD_MSG_001 End End "
        "State B OnEntry PlaySound b1 ; End End "
        "State A OnEntry PlaySound a2 ; End Message WORLD_MSG_002 End End");
    const WorldScript& program = *compiled.program;
    // The third block reuses the slot of the first, so the count is 2 and the third name stays
    // empty. Names are thus unique within a program, and a state's index is the place of its first
    // appearance.
    EXPECT_EQ(program.state_count, 2);
    EXPECT_EQ(program.names[1], "B");
    EXPECT_EQ(program.names[2], "");
    EXPECT_EQ(program.states[0].handler_count, 2);
    WorldScriptStatistics statistics;
    // The entry list has one node from the first block and one from the third, which gives the
    // total of 2.
    CountWorldScriptNodes(statistics, program.states[0].entry);
    EXPECT_EQ(statistics.Total(), 2u);
    // The later block is appended behind the earlier one, so a2 is the second node. The cast
    // relies on that node being a PlaySound, whose payload is a TextPayload.
    EXPECT_STREQ(static_cast<TextPayload*>(program.states[0].entry->next->payload)->text, "a2");
    // The handler limit holds across the repetitions.
    std::string five = "State A ";
    for (int i = 0; i < 3; ++i) {
        five += "Message WORLD_MSG_001 End ";
    }
    // Three handlers in the first block and three in the second make 6, one over the limit of
    // five, so the error comes at the last Message although neither block is too long on its own.
    EXPECT_EQ(CompileError(five + "End " + five + "End"), "too many message handlers");
}

// ---- commands ----

TEST(WorldScriptCommands, ArgumentsFillTheirFields) {
    // Numbers go to fields by position, which differs between commands: the third number of Path
    // is its length, of BoatEntry its n, and of MoveCamera its c, while z stays 0. BoatExit shows
    // that n is cut to a whole number, 3.9 giving 3. An Area reads its count, then that many
    // points, then four fixed points, so a count of 2 is followed by 4 + 8 = 12 numbers.
    const struct {
        // Some texts test what is tolerated. An unknown name in a Message command compiles to
        // message 0, whereas the same name on a message handler is an error. A repeated Target
        // keeps the last one, and a guest type of 63 characters still fits.
        std::string commands;
        // Unwritten parts show their defaults here: prices are filled up to five with -1, an
        // unresolved beer is -1, and replacement_strength is 0.5. Random stands for both
        // coordinates of a Create, which become -1, so the number after it is already the detail.
        // In a BoatEvent guest entry the last value is 1 if Random was written before the number
        // and 0 if not.
        const char* fields;
    } cases[] = {
        {"Function NoLitter ;", R"({"opcode": 0, "function": 8})"},
        {"Message NO_SUCH 1 2 3 ;",
         R"({"opcode": 1, "message": 0, "spare": [{"kind": 272}, {"kind": 272}, {"kind": 272}], "delay": 0.0})"},
        {"Message WORLD_MSG_002 Me Var1 \"x\" Time 1.5 Other MaxTime 4 ;",
         R"({"message": 17, "receiver": {"kind": 226}, "data": {"kind": 194, "value": 1}, "delay": 1.5,
             "max_delay": 4.0})"},
        {"ChangeState STATE_B ;", R"({"opcode": 2, "state": "STATE_B", "delay": 0.0})"},
        {"ChangeState STATE_B Time 2.25 ;", R"({"delay": 2.25})"},
        {"Divide Var1 3 ;", R"({"opcode": 8})"},
        {"Multiply Var1 3 ;", R"({"opcode": 9})"},
        {"PlaySound Splash ;", R"({"opcode": 11, "sample": "Splash"})"},
        {"Path 3 4 5 sw ;", R"({"opcode": 13, "x": 3, "y": 4, "direction": 5, "length": 5})"},
        {"Grass -1 x 2 NW ;", R"({"opcode": 14, "x": -1, "y": 0, "direction": 7, "length": 2})"},
        {"LoadScript SharkLogic ; ;", R"({"opcode": 15, "name": "SharkLogic", "reference": ";"})"},
        {"ShowMenu Dialog ;", R"({"opcode": 25, "menu": "Dialog", "value": null})"},
        {"ShowMenu Dialog Value ; Function Debug ;", R"({"opcode": 25, "menu": "Dialog", "value": "Value"})"},
        {"AREA sEA 0 1 2 3 4 5 6 7 8 ;",
         R"({"opcode": 16, "type": 2, "count": 0, "points": [], "fixed": [[1, 2], [3, 4], [5, 6], [7, 8]]})"},
        {"Area Beach 2 1 2 3 4 5 6 7 8 9 10 11 12 ;",
         R"({"type": 1, "count": 2, "points": [[1, 2], [3, 4]], "fixed": [[5, 6], [7, 8], [9, 10], [11, 12]]})"},
        {"BoatPoint 1.5 2 destroy x UNLOAD ;", R"({"opcode": 17, "x": 1.5, "y": 2.0, "z": 0.0, "kind": 1})"},
        {"BoatEntry 1 2 3 4 5 ;", R"({"opcode": 18, "x": 1.0, "y": 2.0, "z": 0.0, "c": 4.0, "d": 5.0, "n": 3})"},
        {"BoatExit 1 2 3.9 4 5 ;", R"({"opcode": 19, "n": 3})"},
        {"CircuitPoint powerboat 5 6 ;", R"({"opcode": 21, "x": 5, "y": 6, "power_boat": 1})"},
        {"CircuitPoint Jetski 5 6 ;", R"({"power_boat": 0})"},
        {"MoveCamera 1 2 3 ;", R"({"opcode": 24, "a": 1.0, "b": 2.0, "z": 0.0, "c": 3.0})"},
        // Create.
        {"Create Building Bar 10 12 0 Prices 1.5 2 ; Broken ;",
         R"({"opcode": 12, "type": 2, "key": "Bar", "x": 10, "y": 12, "detail": 0, "count": 1,
             "prices": [1.5, 2.0, -1.0, -1.0, -1.0], "beer": -1, "broken": 1})"},
        {"Create Building Bar Random 7 Prices 1 2 BeerType lager 3 ; Age 4 ;",
         R"({"x": -1, "y": -1, "detail": 7, "prices": [1.0, 2.0, 3.0, -1.0, -1.0], "beer": 0, "beer_value": 3.0,
             "age": 4})"},
        {"Create Building Bar 1 1 0 BeerType Mead 2.5 ;", R"({"beer": -1, "beer_value": 2.5})"},
        {"Create Building Bar 1 1 0 Prices 1 2 3 4 5 ; ;", R"({"prices": [1.0, 2.0, 3.0, 4.0, 5.0]})"},
        {"Create Scenery Palm Random Number 4 tall leafy ;",
         R"({"type": 1, "x": -1, "detail": 0, "count": 4, "scenery_text": "leafy"})"},
        {"Create Scenery Palm 3 4 9 Number 2 ;", R"({"x": 3, "y": 4, "detail": 9, "count": 2, "scenery_text": null})"},
        {"Create Guest Tourist 5 6 Number 12 ;", R"({"type": 3, "key": "Tourist", "x": 5, "y": 6, "count": 12})"},
        // BoatEvent.
        {"BoatEvent Day+ 2 Guests Surfer Random 5 Family 3 ;",
         R"({"opcode": 20, "when": 2, "day": 2, "guest_mode": 2, "guests": [["Surfer", 5, 1], ["Family", 3, 0]]})"},
        {"BoatEvent ;", R"({"when": 1, "guest_mode": 0, "guests": []})"},
        {"BoatEvent Now Time 9.5 Performance 4 ;", R"({"when": 3, "time": 9.5, "guest_mode": 3, "guest_number": 4})"},
        {"BoatEvent Day 6 12 ;", R"({"when": 0, "day": 6, "guest_mode": 1, "guest_number": 12})"},
        {"BoatEvent Guests " + std::string(63, 'G') + " 1 ;", R"({"guest_mode": 2})"},
        // Disaster.
        {"Disaster Strike Target a Target b ;",
         R"({"opcode": 22, "type": 4, "target": "b", "replacement_strength": 0.5})"},
        {"Disaster BeerShortage Day 3 Time 4.5 Duration 2 BeerType stout ReplacementBeer Cider "
         "ReplacementStrength 0.25 DisasterValue 7 ;",
         R"({"type": 2, "day": 3, "time": 4.5, "duration": 2.0, "beer": 1, "replacement_beer": 2,
             "replacement_strength": 0.25, "value": 7.0})"},
        {"Disaster Lightning Scale 3 Rect 1 2 3 4 ;", R"({"type": 3, "scale": 3, "rect": [1, 2, 3, 4]})"},
        // Weather: desire-slot words exactly.
        {"Weather ThunderStorm Day 4 Time 13.5 SwimWord 0.75 LastWord -2 ;",
         R"({"opcode": 23, "type": 5, "day": 4, "hour": 13.5})"},
    };
    for (const auto& c : cases) {
        // The wrapped text holds the command under test first, so position 0 is right even for
        // rows with further commands behind it, such as ShowMenu followed by a Function.
        ExpectFields(NodeAt(InEntry(c.commands), "state 0/list 0/0"), c.fields, c.commands);
    }
    const Json weather = NodeAt(InEntry("Weather Normal SwimWord 0.75 LastWord -2 ;"), "state 0/list 0/0");
    // Indexing a const Json that is not an object throws, so a missing node has to stop the test
    // here.
    ASSERT_TRUE(weather.is_object());
    // SwimWord fills slot 2 and LastWord slot 25, both by exact name. Slot 0 was not written and
    // has to stay at zero.
    EXPECT_EQ(weather["modifiers"][2], 0.75);
    EXPECT_EQ(weather["modifiers"][25], -2.0);
    EXPECT_EQ(weather["modifiers"][0], 0.0);
}

TEST(WorldScriptCommands, OptionErrors) {
    // A Create whose last option is Prices needs its second ';'.
    EXPECT_EQ(CompileError(InEntry("Create Building Bar 10 12 0 Prices 1.5 2 ; End")),
              "unrecognized Create option in the world script: End");
    // Five prices are accepted in the table above, so the sixth is the first one refused, and the
    // error comes before any closing ';' is needed.
    EXPECT_EQ(CompileError(InEntry("Create Building Bar 1 1 0 Prices 1 2 3 4 5 6")), "too many Create Prices");
    // The same option compiles through Compile, which can resolve Lager. CompileError raises this
    // message instead, so the error depends on the resolver and not on the text.
    EXPECT_EQ(CompileError(InEntry("Disaster Sharks BeerType Lager ;")), "Beer resolver unavailable");
    // The word takes the ';' as its real; the list's End is then read as an option.
    EXPECT_EQ(CompileError(InEntry("Weather Normal ShadeWord ;")), "unrecognized weather option: End");
    EXPECT_EQ(CompileError(InEntry("Path 1 2 3 North ;")), "unrecognized direction: North");
    // The two closing Ends added by InEntry are consumed as arguments of the Create, so the text
    // runs out inside the command instead of reporting a wrong word.
    EXPECT_EQ(CompileError(InEntry("Create Scenery Palm")), "script ends inside a command");
}

TEST(WorldScriptCommands, GivenPartsRecordTheOptionsWritten) {
    Compiled compiled;
    // The options are recorded in the Compiled and not in the nodes, under the address of the
    // command's payload. The test therefore needs the Compiled itself and not just a dump.
    compiled.Add(InEntry("BoatEvent Day+ 2 Guests Surfer Random 5 Family 3 ; "
                         "Disaster Sharks Day 1 Time 2 Duration 3 Scale 4 Rect 1 2 3 4 DisasterValue 5 BeerType Lager "
                         "ReplacementBeer Stout ; Weather Normal Time 3 ; BoatEvent Now ;"));
    const WorldScriptCommand* node = compiled.program->states[0].entry;
    // The values follow the order of the commands in the text. Day+ and Guests give 1 | 4 = 5 for
    // the first BoatEvent, the eight options of the Disaster fill eight bits, which is 255, and
    // the Time of the Weather alone is 2. Now leaves no bit, but its entry must still exist.
    const std::uint32_t expected[] = {1 | 4, 255, 2, 0};
    for (const std::uint32_t bits : expected) {
        ASSERT_NE(node, nullptr);
        // The count is checked first because at throws for a payload without an entry, which would
        // hide which command lacked its record.
        ASSERT_EQ(compiled.given.count(node->payload), 1u);
        EXPECT_EQ(compiled.given.at(node->payload), bits) << node->opcode;
        node = node->next;
    }
}

// ---- the generated scripts ----

class GeneratedScript : public ::testing::TestWithParam<const char*> {};

TEST_P(GeneratedScript, DumpCountsAndComparisonMatchTheGenerator) {
    // The parameter is the stem of four fixtures: the script, its expected dump, its expected
    // counts, and the same script with other blanks and comments.
    const std::string name = GetParam();
    const Compiled plain = Compile(FixtureText("scripts/" + name + ".wsc"));
    const std::vector<Json> dump = DumpLines(DumpWorldScriptProgram(*plain.program));
    const std::vector<Json> expected = DumpLines(FixtureText("scripts/" + name + ".dump"));
    // Equal sizes must be settled first, since the loop uses one index for both vectors.
    ASSERT_EQ(dump.size(), expected.size());
    for (std::size_t i = 0; i < dump.size(); ++i) {
        // The lines are compared as parsed Json, so spacing and the order of keys do not matter.
        // The assertion stops at the first difference, because later lines would mostly repeat it
        // after an inserted or lost node.
        ASSERT_EQ(dump[i], expected[i]) << "line " << i;
    }

    WorldScriptStatistics statistics;
    WorldScriptProgramStatistics(statistics, *plain.program);
    std::istringstream counts(FixtureText("scripts/" + name + ".counts"));
    for (std::size_t i = 0; i < statistics.counts.size(); ++i) {
        // The zero matters when the counts fixture is shorter than the table: the failed read at
        // its end leaves count alone, so the missing entries are taken as 0.
        std::uint32_t count = 0;
        counts >> count;
        EXPECT_EQ(statistics.counts[i], count) << "counter " << i;
    }

    // Other blanks and comments: an equal program, counted as it is compared.
    const Compiled blanks = Compile(FixtureText("scripts/" + name + ".blanks.wsc"));
    WorldScriptStatistics compared;
    // One call does two jobs: it compares the programs and fills compared on the way, so equal
    // counts on the next line show that the comparison visited the same nodes as the plain count.
    // The given map is that of the second program.
    EXPECT_EQ(CompareWorldScriptPrograms(*plain.program, *blanks.program, &compared, &blanks.given), "");
    EXPECT_EQ(compared.counts, statistics.counts);
    // Both extra arguments may be null, in which case nothing is counted and unwritten options are
    // judged without a record.
    EXPECT_EQ(CompareWorldScriptPrograms(*plain.program, *plain.program, nullptr, nullptr), "");
}

// A new name in this list needs all four fixtures of that stem.
INSTANTIATE_TEST_SUITE_P(Fixtures, GeneratedScript,
                         ::testing::Values("every_command", "nested", "handlers", "keywords"));

TEST(WorldScriptComparison, AChangedFieldGivesItsPath) {
    for (const char* name : {"update", "receipt", "opcode", "length"}) {
        const Compiled base = Compile(FixtureText(std::string("changed/") + name + ".base.wsc"));
        const Compiled changed = Compile(FixtureText(std::string("changed/") + name + ".wsc"));
        std::string path = FixtureText(std::string("changed/") + name + ".path");
        // The last character of the .path text is removed before comparing, so the fixture has to
        // end in exactly one line break.
        path.pop_back();
        EXPECT_EQ(CompareWorldScriptPrograms(*base.program, *changed.program, nullptr, nullptr), path) << name;
    }
    // The other differences of a state.
    const struct {
        // The rows go from the outside in: state count, name, handlers, message id, then the
        // lists. A list that is too short is reported at the first position where one side has no
        // node, and a difference inside a branch gives the path of the inner node. An If with an
        // empty Else differs from one without it, and this counts as a difference of the If's own
        // payload.
        const char* a;
        const char* b;
        const char* path;
    } cases[] = {
        {"State A End", "State A End State B End", "state count"},
        {"State A End", "State B End", "state 0: name"},
        {"State A Message WORLD_MSG_001 End End", "State A End", "state 0: handler count or state id"},
        {"State A Message WORLD_MSG_001 End End", "State A Message WORLD_MSG_002 End End", "state 0: message id"},
        {"State A OnEntry PlaySound a ; End End", "State A OnEntry End End", "state 0/list 0/0: list length"},
        {"State A Message WORLD_MSG_001 OnSend PlaySound a ; End End End",
         "State A Message WORLD_MSG_001 OnSend PlaySound b ; End End End", "state 0/send 0/0: payload of opcode 11"},
        {"State A OnExit If (Flag1) Else Set Var1 1 ; End End End",
         "State A OnExit If (Flag1) Else Set Var1 2 ; End End End", "state 0/list 1/0/else/0: payload of opcode 10"},
        {"State A OnExit If (Flag1) End End End", "State A OnExit If (Flag1) Else End End End",
         "state 0/list 1/0: payload of opcode 4"},
    };
    for (const auto& c : cases) {
        const Compiled a = Compile(c.a);
        const Compiled b = Compile(c.b);
        EXPECT_EQ(CompareWorldScriptPrograms(*a.program, *b.program, nullptr, nullptr), c.path) << c.a;
    }
}

TEST(WorldScriptComparison, OptionsNotWrittenAreComparedOnlyWhenGiven) {
    const Compiled a = Compile(InEntry("Disaster Strike Day 1 Time 2 Rect 1 2 3 4 ;"));
    const Compiled b = Compile(InEntry("Disaster Strike Day 1 Time 2 Rect 5 6 7 8 ;"));
    // Without an entry a strike compares day and time only.
    EXPECT_EQ(CompareWorldScriptPrograms(*a.program, *b.program, nullptr, nullptr), "");
    // The record of b says that Rect was written, so the rectangles are now compared and the
    // difference shows up at the Disaster, opcode 22.
    EXPECT_EQ(CompareWorldScriptPrograms(*a.program, *b.program, nullptr, &b.given),
              "state 0/list 0/0: payload of opcode 22");
    const struct {
        const char* a;
        const char* b;
        // The rows contrast cases where the same field counts or does not. DisasterValue is
        // ignored for Sharks but compared for WaterContamination, and the number after BeerType
        // matters for Lager but not for Unknown. Without a given map this depends on the values in
        // the payload alone.
        bool equal;
    } cases[] = {
        {"BoatEvent Day 3 Now ;", "BoatEvent Day 4 Now ;", true},  // when-mode 3 ignores the day
        {"BoatEvent Day 3 ;", "BoatEvent Day 4 ;", false},
        {"Weather Normal Day 1 ;", "Weather Normal Day 2 ;", false},
        {"Disaster Sharks DisasterValue 1 ;", "Disaster Sharks DisasterValue 2 ;", true},
        {"Disaster WaterContamination DisasterValue 1 ;", "Disaster WaterContamination DisasterValue 2 ;", false},
        {"Create Building B 1 2 3 BeerType Unknown 4 ;", "Create Building B 1 2 3 BeerType Unknown 5 ;", true},
        {"Create Building B 1 2 3 BeerType Lager 4 ;", "Create Building B 1 2 3 BeerType Lager 5 ;", false},
    };
    for (const auto& c : cases) {
        const Compiled x = Compile(InEntry(c.a));
        const Compiled y = Compile(InEntry(c.b));
        // The comparison returns a path or an empty string, so empty means equal.
        EXPECT_EQ(CompareWorldScriptPrograms(*x.program, *y.program, nullptr, nullptr).empty(), c.equal) << c.a;
    }
}

// ---- the program ----

TEST(WorldScriptProgram, StatisticsCountIfBranchesUnderTheirOwnOpcodes) {
    const Compiled compiled = Compile(InEntry(
        "If (Flag1) PlaySound a ; PlaySound b ; Set Var1 2 ; Else Function Debug ; Function Debug ; End"));
    WorldScriptStatistics statistics;
    WorldScriptProgramStatistics(statistics, *compiled.program);
    // The If counts once, its first branch adds two PlaySound and one Set, and its second adds two
    // Function: 1 + 3 + 2 = 6. Both branches are counted, although just one of them can run.
    EXPECT_EQ(statistics.Total(), 6u);
    EXPECT_EQ(statistics.Of(kOpIf), 1u);
    EXPECT_EQ(statistics.Of(kOpPlaySound), 2u);
    EXPECT_EQ(statistics.Of(kOpSet), 1u);
    EXPECT_EQ(statistics.Of(kOpFunction), 2u);
}

// The areas a loaded game's start-up adds: Area commands of the start-up
// state's entry list only, an If by its smaller and its larger branch.
TEST(WorldScriptProgram, StartupAreaRangeCountsTheStartupEntryWithEitherBranch) {
    // The zero is the count of variable points, so the eight numbers behind it are the four fixed
    // points. The trailing blank lets the pieces be joined without running two words together.
    const std::string beach = "Area Beach 0 1 2 3 4 5 6 7 8 ; ";
    const std::string sea = "Area Sea 0 1 2 3 4 5 6 7 8 ; ";
    // In the second row one area stands outside the If and the branches hold 2 and 1, so the range
    // is 1 + 1 = 2 to 1 + 2 = 3. In the third row a missing Else counts as a branch with no areas,
    // so the nested Ifs give 0 to 1. The start-up state is found by its name, wherever it stands
    // in the script.
    const struct {
        std::string text;
        std::int64_t fewest;
        std::int64_t most;
    } cases[] = {
        {"State STATE_WORLD_STARTUP OnEntry " + beach + sea + beach + "End End", 3, 3},
        {"State STATE_WORLD_STARTUP OnEntry " + beach + "If (Flag1) " + sea + sea + "Else " + beach + "End End End",
         2, 3},
        {"State STATE_WORLD_STARTUP OnEntry If (Flag1) If (Flag2) " + sea + "End End End End", 0, 1},
        {"State STATE_WORLD_STARTUP OnExit " + beach + "End OnUpdate " + beach + "End End", 0, 0},
        {"State OTHER OnEntry " + beach + "End End State STATE_WORLD_STARTUP OnEntry " + sea + "End End", 1, 1},
        {"State OTHER OnEntry " + beach + "End End", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Compiled compiled = Compile(c.text);
        const WorldScriptAreaRange range = StartupAreaRange(*compiled.program);
        EXPECT_EQ(range.fewest, c.fewest);
        EXPECT_EQ(range.most, c.most);
    }
}

TEST(WorldScriptProgram, FreeingAndClearingReturnEveryBlock) {
    CountingAllocator allocator;
    WorldScript program;
    ResetWorldScriptProgram(program);
    // Freeing a program that has just been reset must be harmless and return nothing to the
    // allocator.
    FreeWorldScriptProgram(program, allocator);
    EXPECT_EQ(allocator.Freed(), 0);

    std::string ten;
    for (int i = 0; i < 10; ++i) {
        ten += "State S" + std::to_string(i) + " OnEntry End Message WORLD_MSG_001 End End ";
    }
    const std::string keywords = FixtureText("scripts/every_command.wsc");
    const WorldScriptBeerResolver beers = testing::TestBeers();
    CompileWorldScript(program, ten.data(), ten.size(), TestVocabulary(), allocator, beers, nullptr);
    // Ten states, each with a handler but without a command, take no block: names, states and
    // handlers have their place inside the program, and the allocator is used for commands.
    EXPECT_EQ(allocator.Allocated(), 0);
    // The program is full at ten states, so it has to be emptied before the next script can bring
    // its own.
    ClearWorldScriptProgram(program, allocator);
    EXPECT_EQ(program.state_count, 0);
    CompileWorldScript(program, keywords.data(), keywords.size(), TestVocabulary(), allocator, beers, nullptr);
    // This keeps the check after the clear meaningful, since a live count of 0 would prove nothing
    // if the script had allocated nothing.
    EXPECT_GT(allocator.Live(), 0u);
    ClearWorldScriptProgram(program, allocator);
    EXPECT_EQ(allocator.Live(), 0u);
    EXPECT_EQ(program.names[0], "");
    EXPECT_EQ(program.states[0].entry, nullptr);
    // Cleared, it takes a compile again.
    CompileWorldScript(program, keywords.data(), keywords.size(), TestVocabulary(), allocator, beers, nullptr);
    FreeWorldScriptProgram(program, allocator);
    EXPECT_EQ(allocator.Live(), 0u);
    // The two totals run over the whole test, including the compile that was cleared and the one
    // that was freed.
    EXPECT_EQ(allocator.Allocated(), allocator.Freed());
}

// A failed compile into a program that already holds lists: the program
// equals its copy, and every block of the failed compile came back.
TEST(WorldScriptProgram, AFailedCompileLeavesTheProgramAsItWas) {
    const std::string three = FixtureText("scripts/every_command.wsc");  // three states
    Compiled filled;
    // Both programs come from the same text with separate allocators, so the copy is an
    // independent reference for the state before the failure.
    filled.Add(three);
    Compiled copy;
    copy.Add(three);
    const long live = static_cast<long>(filled.allocator->Live());
    const std::string dump = DumpWorldScriptProgram(*filled.program);

    // Appends to the existing states' lists, then fails in the last new state.
    const std::string failing = "State STATE_WORLD_STARTUP OnEntry PlaySound extra ; End "
                                "Message WORLD_MSG_001 OnReceipt Set Var1 2 ; End End End "
                                "State NEW OnEntry Set Var1 1 ; End OnUpdate Create Building B 1 2 3 Prices ; "
                                "Function Dance ; End End";
    const long before = filled.allocator->Allocated();
    EXPECT_THROW(filled.Add(failing), world_script_parse::ParseError);
    // The allocated total keeps growing while the live one can fall again. A higher total shows
    // that the failing text had really built nodes before it threw, so the unchanged live count is
    // due to the rollback.
    EXPECT_GT(filled.allocator->Allocated(), before);
    EXPECT_EQ(static_cast<long>(filled.allocator->Live()), live);
    EXPECT_EQ(CompareWorldScriptPrograms(*filled.program, *copy.program, nullptr, nullptr), "");
    // Without a given map the comparison passes over some options, so the dump is checked as well.
    EXPECT_EQ(DumpWorldScriptProgram(*filled.program), dump);
    // The filled program has three states at indexes 0 to 2. The failed script had started a
    // fourth, whose name must be gone from index 3.
    EXPECT_EQ(filled.program->names[3], "");

    // The same for the eleventh state of a program that has ten.
    Compiled ten;
    ten.Add(FixtureText("scripts/handlers.wsc"));
    // The next Add must fail on the state limit, which holds only if this fixture really fills all
    // ten places.
    ASSERT_EQ(ten.program->state_count, 10);
    const std::string ten_dump = DumpWorldScriptProgram(*ten.program);
    const std::size_t ten_live = ten.allocator->Live();
    EXPECT_THROW(ten.Add("State X End"), world_script_parse::ParseError);
    EXPECT_EQ(ten.allocator->Live(), ten_live);
    EXPECT_EQ(DumpWorldScriptProgram(*ten.program), ten_dump);
}

TEST(WorldScriptProgram, AnAllocationFailureRollsBackLikeAParseError) {
    const std::string text = FixtureText("scripts/nested.wsc");
    const Compiled reference = Compile(text);
    // The cost of the whole script is measured in a fresh program, which gives the loop a budget
    // that is just enough.
    const long needed = reference.allocator->Allocated();
    for (const long limit : {0L, 1L, needed / 2, needed - 1}) {
        Compiled compiled;
        // The kept state gives the rollback something to preserve; with an empty program a
        // complete wipe would pass too.
        compiled.Add("State KEEP OnEntry PlaySound kept ; End End");
        const long live = static_cast<long>(compiled.allocator->Live());
        // The limit applies to the running total, so what the kept state has already used is added
        // first. With 0 the script gets nothing at all, and with needed - 1 it fails right at the
        // end, when nearly the whole script has to be undone.
        compiled.allocator->SetLimit(compiled.allocator->Allocated() + limit);
        EXPECT_THROW(compiled.Add(text), std::bad_alloc) << limit;
        EXPECT_EQ(static_cast<long>(compiled.allocator->Live()), live) << limit;
        EXPECT_EQ(compiled.program->state_count, 1);
        // The kept list must still end after its one node, with no link left to a node that has
        // been freed.
        EXPECT_EQ(compiled.program->states[0].entry->next, nullptr);
    }
}

TEST(WorldScriptProgram, TheLargeScriptKeepsEveryBlockOfItsLists) {
    const std::string text = FixtureText("large.wsc");
    // Guards the purpose of the test: a fixture cut down by accident would no longer exercise a
    // long script.
    ASSERT_GT(text.size(), 290000u);
    const Compiled compiled = Compile(text);
    EXPECT_EQ(compiled.program->state_count, 10);
    WorldScriptStatistics statistics;
    WorldScriptProgramStatistics(statistics, *compiled.program);
    std::uint32_t sum = 0;
    for (std::int32_t opcode = 0; opcode < kWorldScriptOpcodeCount; ++opcode) {
        sum += statistics.Of(opcode);
    }
    // The total has to agree with the sum over the valid opcodes, so no node may be counted
    // outside that range.
    EXPECT_EQ(sum, statistics.Total());
    EXPECT_GT(statistics.Total(), 4000u);
    // The thirty OnEntry blocks of a state form one list.
    std::size_t entries = 0;
    // Walks the top level of the last state's list and does not enter branches. More than 150
    // nodes from thirty blocks cannot be reached if an append drops the blocks before it.
    for (const WorldScriptCommand* node = compiled.program->states[9].entry; node != nullptr; node = node->next) {
        ++entries;
    }
    EXPECT_GT(entries, 150u);
}

// ---- the vocabulary ----

TEST(WorldScriptVocabularyDocument, VariantsAreReadOrRefusedWithTheirReason) {
    const struct {
        const char* file;
        const char* error;  // "" when it reads
    } cases[] = {
        {"good", ""},
        {"version1_0", ""},
        {"id_negative", ""},
        {"messages107", "incomplete or invalid vocabulary tables"},
        {"messages109", "incomplete or invalid vocabulary tables"},
        {"id_float", "incomplete or invalid vocabulary tables"},
        {"id_big", "incomplete or invalid vocabulary tables"},
        {"version2", "unsupported format/version"},
        {"not_json", "not valid JSON"},
    };
    for (const auto& c : cases) {
        WorldScriptVocabulary vocabulary;
        // The vocabulary and the error text start with old content, so the checks below show that
        // both are replaced, on success as well as on refusal.
        vocabulary.beers.push_back({1, "left over"});
        std::string error = "previous";
        const bool read = ReadWorldScriptVocabulary(FixtureText(std::string("vocab/") + c.file + ".json"), vocabulary,
                                                    error);
        EXPECT_EQ(read, *c.error == '\0') << c.file;
        EXPECT_EQ(error, c.error) << c.file;
        EXPECT_TRUE(vocabulary.beers.empty());
        // A refused document leaves the tables empty instead of half filled, so a caller cannot go
        // on with part of a vocabulary.
        EXPECT_EQ(vocabulary.messages.size(), read ? kWorldScriptMessageCount : 0u) << c.file;
        EXPECT_EQ(vocabulary.values.size(), read ? 35u : 0u) << c.file;
        EXPECT_EQ(vocabulary.functions.size(), read ? 9u : 0u) << c.file;
    }
    WorldScriptVocabulary vocabulary;
    std::string error;
    // These cover an empty text, a document that is not an object, one without a version, and one
    // whose version is a boolean. Just the refusal is checked, not its reason.
    for (const char* text : {"", "[]", R"({"format": "tdm.world_script_vocabulary"})",
                             R"({"format": "tdm.world_script_vocabulary", "version": true, "messages": []})"}) {
        EXPECT_FALSE(ReadWorldScriptVocabulary(text, vocabulary, error)) << text;
    }
}

TEST(WorldScriptVocabularyDocument, LookupsFoldOnlyTheLettersAToZ) {
    // The table holds two names that differ in case alone, an entry whose id is -1, and a name
    // with accented letters in UTF-8, so that each lookup rule has a case that would break it.
    const WorldScriptTable table = {{4, "Alpha"}, {-1, "Minus"}, {9, "alpha"}, {12, "\xc3\x89t\xc3\xa9"}};
    const struct {
        // With any case allowed the first matching entry wins, so ALPHA gives 4, while the exact
        // alpha gives 9. In the accented name the plain T matches t, but the bytes c3 89 and c3 a9
        // stay different, so a changed accented letter is not found.
        const char* token;
        bool any_case;
        std::int32_t id;
    } cases[] = {
        {"Alpha", false, 4}, {"alpha", false, 9}, {"ALPHA", true, 4}, {"ALPHA", false, -1},
        {"Alph", true, -1},  {"Minus", false, -1}, {"\xc3\x89T\xc3\xa9", true, 12}, {"\xc3\xa9t\xc3\xa9", true, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindVocabularyName(table, c.token, c.any_case), c.id) << c.token;
    }
    // FindVocabularyName returns -1 both for a missing name and for an entry whose id is -1.
    // FindVocabularyEntry keeps them apart: an entry gives its id, even -1, and a missing name
    // gives no value.
    EXPECT_EQ(FindVocabularyEntry(table, "Minus", false), -1);
    EXPECT_EQ(FindVocabularyEntry(table, "Nothing", false), std::nullopt);
    EXPECT_EQ(FindVocabularyName(WorldScriptValueTable(), "guestcount", true), 185);
    EXPECT_EQ(FindVocabularyName(WorldScriptFunctionTable(), "unlocknextscenario", true), 6);
}

}  // namespace
}  // namespace tdm::world
