/*
 * Checks the path an object script takes before it can run: names and ids are loaded from a
 * vocabulary document, a script reference is mapped to a converted file whose first line is
 * checked, and the body is compiled into linked lists of commands that can be compared with
 * another program. The loaded vocabulary sits in one record shared by the whole process, so a test
 * that spoils it has to bring the fixture back. Expected ids, such as 44 for Happiness or 30 for
 * Lit, come from the fixture vocabulary; changing that document breaks tests far from the
 * vocabulary ones. Errors are compared as exact text, so rewording a parser message means editing
 * the tables here.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/JsonSchemaRegistry.h"
#include "foundation/Log.h"
#include "foundation/SchemaSet.h"
#include "object/script/ObjectScript.h"
#include "object/script/ScriptFiles.h"
#include "object/script/Vocabulary.h"
#include "object/script/ScriptFixtures.h"
#include "support/TestSupport.h"

namespace tdm::object {
namespace {

using script_program::ObjectScript;
using testing::Compile;
using testing::CompileError;
using testing::FixtureBody;
using testing::FixtureDir;
using testing::FixturePack;
using testing::FixtureVocabulary;
using ::testing::HasSubstr;

// ---- vocabulary ----

std::string LoadVocabularyLog(const std::filesystem::path& game_directory) {
    std::string lines;
    // The hook appends to a local string captured by reference, so it may only stay installed
    // while this function runs.
    foundation::SetLogLineHook([&](const char* line) { lines += line; });
    // A load that finds no usable document still returns true here; the callers learn of the
    // failure from the log line and the shared record.
    EXPECT_TRUE(ObjectScript::LoadVocabulary(game_directory));
    // Without this reset, the next log line would write into a string that no longer exists.
    foundation::SetLogLineHook({});
    return lines;
}

TEST(ObjectScriptVocabulary, StartUpLogsTheLoadedCountsOrWhyItIsNotUsable) {
    // The variable is taken out of the environment first, so a pack chosen in the shell of whoever
    // runs the tests cannot influence which vocabulary is loaded.
    test::ScopedEnv pack("TDM_PACK");
    pack.Unset();
    EXPECT_THAT(LoadVocabularyLog(FixtureDir()),
                HasSubstr("object script: 3 states, 100 messages, 179 functions, 223 values loaded"));
    EXPECT_TRUE(ObjectScriptVocabularyRecord().usable);
    EXPECT_EQ(ObjectScriptVocabularyRecord().error, "");

    // Loading from a directory without the document replaces the good result of the first load:
    // the record turns unusable and its value list is emptied, so no names from the earlier load
    // stay behind.
    test::ScratchDirectory empty("vocabulary-missing");
    EXPECT_THAT(LoadVocabularyLog(empty.path()),
                HasSubstr("object script: scripts/object_vocabulary.json not usable (file not found) - the script "
                          "parser cannot run"));
    EXPECT_FALSE(ObjectScriptVocabularyRecord().usable);
    EXPECT_TRUE(ObjectScriptVocabularyRecord().vocabulary.values.empty());
    // The record is shared and was just left unusable, so the fixture vocabulary is asked for
    // again before other tests compile scripts with it.
    FixtureVocabulary();
}

TEST(ObjectScriptVocabulary, BrokenDocumentsGiveTheirErrorAndEmptyLists) {
    // Each key names a document under vocab, and the errors show how the checks differ: a wrong
    // version is reported as such, a short list names the list and its minimum, and a bad row
    // names the list and the row shape.
    const struct {
        const char* file;
        const char* error;
    } cases[] = {
        {"messages99", "messages: expected at least 100 entries"},
        {"version2", "unsupported format/version"},
        {"id_float", "states: expected {id, name} rows"},
        {"name_empty", "messages: expected {id, name} rows"},
        {"not_json", "not valid JSON"},
        {"states_missing", "states: expected at least 1 entries"},
    };
    for (const auto& c : cases) {
        const std::string text = test::ReadFileBytes(FixtureDir() / "vocab" / (std::string(c.file) + ".json"));
        ObjectScriptVocabulary vocabulary;
        std::string error;
        EXPECT_FALSE(ReadObjectScriptVocabulary(text, vocabulary, error)) << c.file;
        EXPECT_EQ(error, c.error) << c.file;
        // A failed read must leave all four lists empty, even when an early list was fine and a
        // later one broke, so a caller can never work with half a vocabulary.
        EXPECT_TRUE(vocabulary.states.empty() && vocabulary.messages.empty() && vocabulary.functions.empty() &&
                    vocabulary.values.empty())
            << c.file;
    }
    ObjectScriptVocabulary vocabulary;
    std::string error;
    // An array is well-formed JSON, yet it gets the same error as unreadable text, because the
    // document has to be an object.
    EXPECT_FALSE(ReadObjectScriptVocabulary("[1, 2]", vocabulary, error));
    EXPECT_EQ(error, "not valid JSON");
    // The format name alone is not enough: a missing version is refused with the same text as a
    // wrong one.
    EXPECT_FALSE(ReadObjectScriptVocabulary(R"({"format": "tdm.object_script_vocabulary"})", vocabulary, error));
    EXPECT_EQ(error, "unsupported format/version");
}

TEST(ObjectScriptVocabulary, IdsWrapAndLookupsFollowTheirCaseRules) {
    std::string text = test::ReadFileBytes(FixturePack() / "scripts/object_vocabulary.json");
    // Ids are cut to 32 bits: 4294967297 is 2^32 + 1, so it comes back as 1 and STATE_START is
    // still found under its usual id. The comma in the search text keeps it from matching ids such
    // as 10 or 100, and the 8 is the length of that text.
    text.replace(text.find("\"id\": 1,"), 8, "\"id\": 4294967297,");
    ObjectScriptVocabulary vocabulary;
    std::string error;
    ASSERT_TRUE(ReadObjectScriptVocabulary(text, vocabulary, error)) << error;
    EXPECT_EQ(vocabulary.FindState("STATE_START"), 1u);
    // State and message names must match in case, unlike value names, which the loop further down
    // finds in three spellings.
    EXPECT_EQ(vocabulary.FindState("state_start"), std::nullopt);
    EXPECT_EQ(vocabulary.FindMessage("Msg42"), 42u);
    EXPECT_EQ(vocabulary.FindMessage("msg42"), std::nullopt);
    // Two different names lead to the same function id, so an id cannot be turned back into one
    // certain name.
    EXPECT_EQ(vocabulary.FindFunction("FnMove2SeaEntry"), 139u);
    EXPECT_EQ(vocabulary.FindFunction("move2seaentrypoint"), 139u);
    for (const char* name : {"happiness", "HAPPINESS", "Happiness"}) {
        EXPECT_EQ(vocabulary.FindValue(name), 44u) << name;
    }
    // One letter short finds nothing; a lookup needs the whole name and does not settle for a
    // beginning.
    EXPECT_EQ(vocabulary.FindValue("Happines"), std::nullopt);
}

TEST(ObjectScriptVocabulary, TheSchemaTakesTheFixtureAndRefusesBrokenRows) {
    const json_schema::Registry* registry = nullptr;
    std::string error;
    ASSERT_TRUE(json_schema::EmbeddedSchemaRegistry(registry, error)) << error;
    // Validate returns the list of problems found, so an empty result means the document was
    // accepted.
    const auto validate = [&](const std::filesystem::path& path) {
        return registry->Validate("tdm.object_script_vocabulary", nlohmann::json::parse(test::ReadFileBytes(path)));
    };
    EXPECT_THAT(validate(FixturePack() / "scripts/object_vocabulary.json"), ::testing::IsEmpty());
    // An "id" of 3.0 is an integer to the schema; only the reader refuses it.
    EXPECT_THAT(validate(FixtureDir() / "vocab/id_float.json"), ::testing::IsEmpty());
    // not_json is left out on purpose: json::parse throws on it before the schema is asked.
    // id_float is absent because the schema accepts it, as checked above.
    for (const char* broken : {"messages99", "version2", "name_empty", "states_missing"}) {
        EXPECT_THAT(validate(FixtureDir() / "vocab" / (std::string(broken) + ".json")), ::testing::Not(::testing::IsEmpty()))
            << broken;
    }
}

// ---- converted script files ----

TEST(ConvertedScriptFiles, ReferencesMapToPackPaths) {
    // An empty path stands for a refused reference. Case is folded, backslashes count as slashes,
    // and doubled or trailing slashes are dropped, so "Data//Script/Object/A.lgc/" becomes
    // scripts/object/a.obs. Kind 0 accepts only object scripts and kind 1 only scenarios, which is
    // why the last two rows fail although their paths are well formed. For a scenario, the folder
    // must end in digits and the file must bear the folder's name.
    const struct {
        const char* reference;
        int kind;
        const char* path;
    } cases[] = {
        {"Data/Script/Object/GuestLogic.lgc", 0, "scripts/object/guestlogic.obs"},
        {"\\data\\SCRIPT\\object\\GUESTLOGIC.LGC", 0, "scripts/object/guestlogic.obs"},
        {"Data//Script/Object/A.lgc/", 0, "scripts/object/a.obs"},
        {"Data/Scenario/Scenario3/Scenario3.lgc", 1, "scenarios/s3/world.wsc"},
        {"Data/Scenario/SandScenario01/sandscenario01.lgc", 1, "scenarios/sandbox01/world.wsc"},
        {"Data/Scenario/Scenario3/Other.lgc", 1, ""},
        {"Data/Scenario/Scenario/Scenario.lgc", 1, ""},
        {"Data/Scenario/Scenario3a/Scenario3a.lgc", 1, ""},
        {"Data/Script/Object/.lgc", 0, ""},
        {"Data/Script/Object/A.txt", 0, ""},
        {"Extra/Data/Script/Object/A.lgc", 0, ""},
        {"Data/Script/Object/GuestLogic.lgc", 1, ""},
        {"Data/Scenario/Scenario3/Scenario3.lgc", 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScriptPathOfKind(c.reference, c.kind), c.path) << c.reference;
    }
    // The digits are carried over as text, so leading zeros survive: 007 gives sandbox007, not
    // sandbox7. A folder without digits has no id.
    EXPECT_EQ(ScenarioIdOfFolder("SANDSCENARIO007"), "sandbox007");
    EXPECT_EQ(ScenarioIdOfFolder("sandscenario"), std::nullopt);
    EXPECT_EQ(ScriptFirstLine(0), "#tdm-script 1 object\n");
    // The kind 5 shows that a number other than 0 can still give the world header; the function
    // does not insist on 1.
    EXPECT_EQ(ScriptFirstLine(5), "#tdm-script 1 world\n");
}

TEST(ConvertedScriptFiles, FileErrorsNameThePathOrTheReference) {
    test::ScratchDirectory dir("script-files");
    // The files differ in where the carriage return stands: crlf.wsc has it in the header line and
    // is refused, while good.obs has it in the body and is accepted. only.wsc has a correct header
    // with nothing after it, which is an error of its own.
    const std::filesystem::path crlf = dir.path() / "crlf.wsc";
    const std::filesystem::path only = dir.path() / "only.wsc";
    const std::filesystem::path good = dir.path() / "good.obs";
    test::WriteFileBytes(crlf, "#tdm-script 1 world\r\nState A End\n");
    test::WriteFileBytes(only, "#tdm-script 1 world\n");
    test::WriteFileBytes(good, "#tdm-script 1 object\nState A\r\nEnd\n");
    const struct {
        std::filesystem::path path;
        int kind;
        std::string error;
    } cases[] = {
        {crlf, 1, crlf.string() + ": first line is not #tdm-script 1 world (Import the game data again)"},
        {only, 1, only.string() + ": script is empty (Import the game data again)"},
        {good, 1, good.string() + ": first line is not #tdm-script 1 world (Import the game data again)"},
        {dir.path() / "none.obs", 0, (dir.path() / "none.obs").string() + ": cannot open (Import the game data again)"},
    };
    for (const auto& c : cases) {
        // The preset text shows that a refused file leaves the caller's string alone, so a caller
        // cannot tell failure from the text and must look at the result.
        std::string text = "kept";
        std::string error;
        EXPECT_FALSE(CheckScriptFile(c.path, c.kind, text, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(text, "kept");
    }
    std::string text;
    std::string error = "untouched";
    ASSERT_TRUE(CheckScriptFile(good, 0, text, error));
    // Only the header line is removed; the rest comes back byte for byte, including its carriage
    // return. Line numbers in parse errors therefore count from the line after the header.
    EXPECT_EQ(text, "State A\r\nEnd\n");
    EXPECT_EQ(error, "untouched");

    // A reference that maps to no path fails before a file is opened, so the error begins with the
    // reference as written and not with a path on disk.
    EXPECT_FALSE(ReadScriptText(FixturePack(), "Data/Script/Object/.lgc", 0, text, error));
    EXPECT_EQ(error, "Data/Script/Object/.lgc: not a script path of this kind");
    ASSERT_TRUE(ReadScriptText(FixturePack(), "DATA\\script\\Object\\GuestLogic.LGC", 0, text, error)) << error;
    EXPECT_THAT(text, HasSubstr("State STATE_WALK"));
}

// ---- compiler ----

TEST(ObjectScriptCompiler, EveryErrorTextComesFromItsFixtureBody) {
    // Some rows look alike but test different rules. "If (Happiness>50)" fails as an unknown name
    // because the parts of a condition need spaces between them, so the whole text is looked up as
    // one operand. ".5" and "+5" fail because a number may not begin with a point or a plus. "end"
    // fails because keywords must match in case.
    const struct {
        const char* key;
        const char* error;
    } cases[] = {
        {"top_level", "unrecognized top-level command in the object script: Banana"},
        {"ends_inside", "script ends inside a command"},
        {"ends_without_line_feed", "script ends inside a command"},
        {"too_many_states", "too many states"},
        {"state_name", "unrecognized state name: STATE_NONE"},
        {"state_command", "unrecognized command in a state: Jump"},
        {"too_many_handlers", "too many message handlers in one state"},
        {"message_name", "unrecognized message name: NoSuch"},
        {"handler_command", "unrecognized command in a message handler: OnWhat"},
        {"command", "unrecognized command: Jump"},
        {"lower_case_end", "unrecognized command: end"},
        {"function", "unrecognized function in the object script: NoFunc"},
        {"send_message", "unrecognized message for SendMessage: NoMsg"},
        {"message_option", "unrecognized command after a message: Delay"},
        {"change_state_option", "unrecognized ChangeState option: Later"},
        {"animation", "unrecognized animation command: Backwards"},
        {"if_operator", "unrecognized If operator: ~"},
        {"if_operator_no_space", "unrecognized If operator: >)"},
        {"if_no_spaces", "unrecognized name in the object script: Happiness>50"},
        {"operand", "unrecognized name in the object script: Banana"},
        {"operand_point", "unrecognized name in the object script: .5"},
        {"operand_plus", "unrecognized name in the object script: +5"},
        {"state_operand", "unrecognized state name: STATE_NONE"},
        {"else", "Else without If"},
        {"case_colon", "Case without ':' in 3"},
        {"case_outside", "Case outside a Switch"},
        {"switch_case", "Switch without a Case"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompileError(FixtureBody(FixtureDir() / "errors" / (std::string(c.key) + ".obs"))), c.error)
            << c.key;
    }
}

TEST(ObjectScriptCompiler, StateAndHandlerLimits) {
    // Each limit is tested on both sides: 60 states and 30 handlers still compile, one more gives
    // the error. The numbers belong to the fixed arrays of a program, so raising a limit needs new
    // fixtures too.
    const std::filesystem::path dir = FixturePack() / "scripts/object";
    EXPECT_EQ(Compile(FixtureBody(dir / "states60.obs"))->state_count, 60u);
    EXPECT_EQ(CompileError(FixtureBody(dir / "states61.obs")), "too many states");
    EXPECT_EQ(Compile(FixtureBody(dir / "handlers30.obs"))->states[0].handler_count, 30u);
    EXPECT_EQ(CompileError(FixtureBody(dir / "handlers31.obs")), "too many message handlers in one state");
}

TEST(ObjectScriptCompiler, BlocksNestedPastTheLimitAreAParseErrorNamingTheLine) {
    const std::filesystem::path dir = FixtureDir() / "nested";
    // An empty error text means that the body compiled, so 200 open blocks are still allowed and
    // the 201st is the first one refused.
    EXPECT_EQ(CompileError(FixtureBody(dir / "if200.obs")), "");
    EXPECT_EQ(CompileError(FixtureBody(dir / "switch200.obs")), "");
    // Two lines open the entry list; each If takes one line, each Switch two.
    EXPECT_EQ(CompileError(FixtureBody(dir / "if201.obs")), "If nested too deeply at line 203");
    EXPECT_EQ(CompileError(FixtureBody(dir / "switch201.obs")), "Switch nested too deeply at line 403");
}

TEST(ObjectScriptCompiler, WordsCommentsAndTheEndOfTheBody) {
    // A body with nothing but comments and white space is a valid program without states, just
    // like an empty one.
    EXPECT_EQ(Compile(" / only a comment\n\t/ another\r\n  ")->state_count, 0u);
    EXPECT_EQ(Compile("")->state_count, 0u);
    // The last word needs a separator after it. Here End touches the end of the body, so it does
    // not count as finished; with a line feed behind it, as in the next script, it does.
    EXPECT_EQ(CompileError("State STATE_START End"), "script ends inside a command");
    // A slash opens a comment only at the start of a word. If the one in "a/b" did so too, both
    // End words on that line would be swallowed and the script would end inside a command.
    const auto program = Compile("State STATE_WALK / a comment\n/ more\nOnEntry Function Lit a/b End End\n");
    ASSERT_EQ(program->state_count, 1u);
    EXPECT_EQ(program->states[0].state, 2u);
    const script_program::ObjectScriptCommand* command = program->states[0].on_entry;
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->kind, script_program::kFunction);
    // The payload of a Function command is the function's id, 30 for Lit; the name itself is not
    // needed after compiling.
    EXPECT_EQ(*static_cast<const std::uint32_t*>(command->payload), 30u);
    EXPECT_EQ(command->next, nullptr);
    // Records beyond the count keep the empty mark.
    EXPECT_EQ(program->states[1].state, script_program::kEmptyMark);
}

TEST(ObjectScriptCompiler, OperandWords) {
    const auto& vocabulary = FixtureVocabulary();
    const auto allocator = script_program::HeapScriptAllocator();
    // The kind decides what the payload holds. A state name becomes a plain number, so STATE_REST
    // is kind 232 with 3.0. Numbers are read as far as they go: "2.5x" gives 2.5 and a lone "-"
    // gives 0. The digits after Random are limited to 2147483647 instead of wrapping, and
    // RandDWORD without digits holds 0. A single quote mark is an empty text.
    const struct {
        const char* word;
        std::uint32_t kind;
        float number;
        std::int32_t integer;
        const char* text;
    } cases[] = {
        {"happiness", 44, 0, 0, nullptr},
        {"Default", 235, 0, 0, nullptr},
        {"\"Hello\"", 54, 0, 0, "Hello"},
        {"\"", 54, 0, 0, ""},
        {"RandDWORD", 227, 0, 0, nullptr},
        {"RandDWORD10", 227, 0, 10, nullptr},
        {"Random50", 228, 0, 50, nullptr},
        {"Random99999999999", 228, 0, 2147483647, nullptr},
        {"STATE_REST", 232, 3.0f, 0, nullptr},
        {"-3", 232, -3.0f, 0, nullptr},
        {"2.5x", 232, 2.5f, 0, nullptr},
        {"-", 232, 0.0f, 0, nullptr},
    };
    for (const auto& c : cases) {
        // A payload comes from the allocator passed in and belongs to the caller, so each one is
        // released at the end of the loop through that same allocator.
        script_program::ObjectScriptOperand operand = script_program::ParseOperandWord(c.word, vocabulary, allocator);
        EXPECT_EQ(operand.kind, c.kind) << c.word;
        if (c.kind == 232) {
            EXPECT_EQ(*static_cast<const float*>(operand.payload), c.number) << c.word;
        } else if (c.kind == 227 || c.kind == 228) {
            EXPECT_EQ(*static_cast<const std::int32_t*>(operand.payload), c.integer) << c.word;
        } else if (c.text != nullptr) {
            EXPECT_STREQ(static_cast<const char*>(operand.payload), c.text) << c.word;
        } else {
            // Kinds that carry no data of their own, such as a value the object is asked for or
            // Default, must have a null payload.
            EXPECT_EQ(operand.payload, nullptr) << c.word;
        }
        if (operand.payload != nullptr) {
            allocator.release(operand.payload);
        }
    }
}

// Payloads are untyped pointers, so the kind is checked before the cast. It is an EXPECT because
// gtest's ASSERT macros only work in functions that return void.
const script_program::IfCommand& IfOf(const script_program::ObjectScriptCommand* command) {
    EXPECT_EQ(command->kind, script_program::kIf);
    return *static_cast<const script_program::IfCommand*>(command->payload);
}

TEST(ObjectScriptCompiler, IfConditionsAndOptionDefaults) {
    // The lines after the plain comparison are tolerated oddities: a second Else, a spare word
    // after the right operand, an unknown target state, an unknown EndMessage, a Time that is no
    // number, and options given twice. None is a compile error, and the checks below pin what each
    // one turns into.
    const auto program = Compile(
        "State STATE_START OnEntry\n"
        "If (Happiness > 50) Else Else End\n"
        "If (Drunk) End\n"
        "If (Cash =< \"Rich\" ignored) End\n"
        "ChangeState STATE_NOWHERE ;\n"
        "ChangeState STATE_WALK Time 2 ; \n"
        "PlayAnimation Walk Finish Stand EndMessage NoSuch ;\n"
        "Message Msg1 Me 0 0 Time x MaxTime 1 MaxTime 3 FloatData 1 FloatData 2 ;\n"
        "End End\n");
    const script_program::ObjectScriptCommand* command = program->states[0].on_entry;
    const auto& greater = IfOf(command);
    EXPECT_EQ(greater.left.kind, 44u);
    EXPECT_EQ(greater.op, script_program::kGreater);
    EXPECT_EQ(greater.right.kind, 232u);
    EXPECT_EQ(*static_cast<const float*>(greater.right.payload), 50.0f);
    EXPECT_TRUE(greater.else_flag);
    // The cursor moves to the next command inside the call, so these checks depend on each other:
    // they must stay in the order of the script lines, one step per line.
    const auto& one = IfOf(command = command->next);
    EXPECT_EQ(one.left.kind, 9u);
    // With a single operand, the right side carries the absent mark and the operator stays 0, so
    // code that runs the condition can tell it from a comparison.
    EXPECT_EQ(one.right.kind, script_program::kAbsentOperand);
    EXPECT_EQ(one.op, 0u);
    const auto& text = IfOf(command = command->next);
    EXPECT_EQ(text.op, script_program::kLessOrEqual);
    EXPECT_EQ(text.right.kind, 54u);
    EXPECT_STREQ(static_cast<const char*>(text.right.payload), "Rich");

    const auto* lost = static_cast<const script_program::ChangeStateCommand*>((command = command->next)->payload);
    // A state name that is not in the vocabulary becomes 0 here, whereas the same mistake in an
    // operand stops the compilation.
    EXPECT_EQ(lost->state, 0u);
    const auto* later = static_cast<const script_program::ChangeStateCommand*>((command = command->next)->payload);
    EXPECT_EQ(later->state, 2u);
    EXPECT_EQ(later->time, 2.0f);
    const auto* animation = static_cast<const script_program::PlayAnimationCommand*>((command = command->next)->payload);
    EXPECT_STREQ(animation->name, "Walk");
    EXPECT_STREQ(animation->finish, "Stand");
    EXPECT_EQ(animation->end_message, 108u);
    const auto* message = static_cast<const script_program::MessageCommand*>((command = command->next)->payload);
    // "Time x" reads as 0 because x has no leading number. MaxTime and FloatData appear twice and
    // the last one wins, giving 3 and 2.
    EXPECT_EQ(message->time, 0.0f);
    EXPECT_EQ(message->max_time, 3.0f);
    EXPECT_EQ(*static_cast<const float*>(message->float_data.payload), 2.0f);
    EXPECT_EQ(message->state.kind, script_program::kAbsentOperand);
    EXPECT_EQ(command->next, nullptr);
    // A tab does not separate the parts of a condition.
    EXPECT_EQ(CompileError("State STATE_START OnEntry If (Happiness\t>\t50) End End End\n"),
              "unrecognized name in the object script: Happiness\t>\t50");
}

TEST(ObjectScriptCompiler, NestedSwitchesAndIfsAppendWhereTheOpenBlocksSay) {
    // The script opens a new Case of the outer Switch while an If is still open. Commands go to
    // the innermost open block, but a Case goes to the innermost open Switch, so the two kinds of
    // nesting have to be tracked separately.
    const auto program = Compile(
        "State STATE_START OnEntry\n"
        "Switch (Happiness)\n"
        "  Case 3: Function Lit ;\n"
        "    Switch (Cash) Case Default: Function UnLit ; End\n"
        "    Function SetVisible ;\n"
        "  If (Drunk) Case 4: Function SetInvisible ; End\n"
        "  Function FaceCamera ;\n"
        "End\n"
        "End End\n");
    const auto& outer = *static_cast<const script_program::SwitchCommand*>(program->states[0].on_entry->payload);
    EXPECT_EQ(outer.value.kind, 44u);
    const script_program::SwitchCase* first = outer.cases;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(*static_cast<const float*>(first->value.payload), 3.0f);
    std::vector<std::uint32_t> kinds;
    for (auto* c = first->commands; c != nullptr; c = c->next) {
        kinds.push_back(c->kind);
    }
    // The first Case holds Lit, the inner Switch, SetVisible and the If, in that order. FaceCamera
    // is missing from it, although it follows the If in the text.
    EXPECT_EQ(kinds, (std::vector<std::uint32_t>{0, 5, 0, 4}));
    const auto& inner = *static_cast<const script_program::SwitchCommand*>(first->commands->next->payload);
    EXPECT_EQ(inner.cases->value.kind, 235u);
    EXPECT_EQ(inner.cases->next, nullptr);
    // The Case inside the If belongs to the outer Switch, the If's command to the If.
    const script_program::SwitchCase* second = first->next;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(*static_cast<const float*>(second->value.payload), 4.0f);
    ASSERT_NE(second->commands, nullptr);
    // 170 is FaceCamera. Once the If has closed, commands go to the newest Case of the outer
    // Switch, which is the Case 4 that was opened inside the If.
    EXPECT_EQ(*static_cast<const std::uint32_t*>(second->commands->payload), 170u);
    const auto& condition = IfOf(first->commands->next->next->next);
    // 11 is SetInvisible. It stands after "Case 4:" in the text but still belongs to the If, the
    // innermost block open at that point.
    EXPECT_EQ(*static_cast<const std::uint32_t*>(condition.then_list->payload), 11u);
    EXPECT_EQ(second->next, nullptr);
}

// ---- compiled program ----

TEST(CompiledObjectScript, ComparisonFindsTheFirstDifference) {
    const std::string body = FixtureBody(FixturePack() / "scripts/object/allcommands.obs");
    const auto a = Compile(body);
    EXPECT_EQ(script_program::CompareObjectScripts(*a, *a), "");
    std::string reformatted;
    for (const char c : body) {
        // Every line feed becomes a comment, a tab and a blank line. The programs must still be
        // equal, so neither layout nor comments may leave a trace in the compiled form.
        reformatted += c == '\n' ? std::string(" / note\n\t\r\n") : std::string(1, c);
    }
    EXPECT_EQ(script_program::CompareObjectScripts(*a, *Compile(reformatted)), "");

    std::string changed = body;
    changed.replace(changed.find("\"Rich\""), 6, "\"Poor\"");
    // The difference is given as a path from the state inwards. Numbers in brackets count from 0
    // within their list, so "Case[0][0]" is the first command of the first Case, while a closing
    // "Case[0]" means the Case's own value.
    EXPECT_EQ(script_program::CompareObjectScripts(*a, *Compile(changed)),
              "state 1 (id 2)/OnEntry[0]/then[0]/then[0]/Case[0][0]/Case[0]: text differs");
    const std::string cases =
        "State STATE_START OnEntry Switch (Cash) Case 1: Case \"a\": End End End\n";
    // Only the second Case value differs, so the path has to end in Case[1]; the equal, empty
    // first Case must be passed over.
    std::string other = cases;
    other.replace(other.find("\"a\""), 3, "\"b\"");
    EXPECT_EQ(script_program::CompareObjectScripts(*Compile(cases), *Compile(other)),
              "state 0 (id 1)/OnEntry[0]/Case[1]: text differs");
    std::string value = cases;
    value.replace(value.find("(Cash)"), 6, "(Drunk)");
    // A difference in the Switch operand is reported before the cases are looked at, with the two
    // value kinds, here 10 for Cash and 9 for Drunk.
    EXPECT_EQ(script_program::CompareObjectScripts(*Compile(cases), *Compile(value)),
              "state 0 (id 1)/OnEntry[0] value: value kind 10 vs 9");

    // Each row differs in one thing, and the text shows the level at which the comparison stopped.
    // Counts and ids are compared before contents. The ChangeState text prints only the two target
    // states, so a row that differs in Time alone reads "2 vs 2".
    const struct {
        const char* a;
        const char* b;
        const char* difference;
    } table[] = {
        {"State STATE_START End\n", "", "state count 1 vs 0"},
        {"State STATE_START End\n", "State STATE_WALK End\n", "state 0: id 1 vs 2"},
        {"State STATE_START Message Msg1 End End\n", "State STATE_START End\n", "state 0 (id 1): handler count 1 vs 0"},
        {"State STATE_START Message Msg1 End End\n", "State STATE_START Message Msg2 End End\n",
         "state 0 (id 1)/Message[0]: message 1 vs 2"},
        {"State STATE_START Message Msg1 OnSend Function Lit ; End End End\n",
         "State STATE_START Message Msg1 OnSend Function UnLit ; End End End\n",
         "state 0 (id 1)/Message[0]/OnSend[0]: function 30 vs 29"},
        {"State STATE_START OnExit Function Lit ; End End\n", "State STATE_START OnExit End End\n",
         "state 0 (id 1)/OnExit[0]: list length differs"},
        {"State STATE_START OnUpdate Set Cash 1 ; End End\n", "State STATE_START OnUpdate Add Cash 1 ; End End\n",
         "state 0 (id 1)/OnUpdate[0]: opcode 10 vs 6"},
        {"State STATE_START OnEntry Set Cash 1 ; End End\n", "State STATE_START OnEntry Set Cash 2 ; End End\n",
         "state 0 (id 1)/OnEntry[0] source: number differs"},
        {"State STATE_START OnEntry Message Msg1 Me 0 0 Time 1 ; End End\n",
         "State STATE_START OnEntry Message Msg1 Me 0 0 ; End End\n",
         "state 0 (id 1)/OnEntry[0]: Time/MaxTime differ"},
        {"State STATE_START OnEntry ChangeState STATE_WALK Time 1 ; End End\n",
         "State STATE_START OnEntry ChangeState STATE_WALK ; End End\n", "state 0 (id 1)/OnEntry[0]: ChangeState 2 vs 2"},
        {"State STATE_START OnEntry PlayAnimation A Reverse ; End End\n",
         "State STATE_START OnEntry PlayAnimation A ; End End\n", "state 0 (id 1)/OnEntry[0]: animation options differ"},
        {"State STATE_START OnEntry PlayAnimation A ; End End\n",
         "State STATE_START OnEntry PlayAnimation A Finish B ; End End\n",
         "state 0 (id 1)/OnEntry[0]: animation names differ"},
        {"State STATE_START OnEntry If (Cash > 1) End End End\n", "State STATE_START OnEntry If (Cash < 1) End End End\n",
         "state 0 (id 1)/OnEntry[0]: operator 2 vs 3"},
        {"State STATE_START OnEntry If (Cash) Else End End End\n", "State STATE_START OnEntry If (Cash) End End End\n",
         "state 0 (id 1)/OnEntry[0]: else flag differs"},
        {"State STATE_START OnEntry Switch (Cash) Case 1: End End End\n",
         "State STATE_START OnEntry Switch (Cash) End End End\n", "state 0 (id 1)/OnEntry[0]: case count differs"},
        {"State STATE_START OnEntry PlaySound A ; End End\n", "State STATE_START OnEntry PlaySound B ; End End\n",
         "state 0 (id 1)/OnEntry[0]: sound name differs"},
    };
    for (const auto& row : table) {
        EXPECT_EQ(script_program::CompareObjectScripts(*Compile(row.a), *Compile(row.b)), row.difference) << row.a;
    }
}

TEST(CompiledObjectScript, ConstructedProgramsAreEmptyAndDestructCleanly) {
    auto program = testing::NewProgram();
    EXPECT_EQ(program->state_count, 0u);
    for (const auto& record : program->states) {
        EXPECT_EQ(record.state, script_program::kEmptyMark);
        // Index 29 is the last of the 30 handler slots, so the whole array must have been marked
        // empty and not just its first entry.
        EXPECT_EQ(record.handlers[29].message, script_program::kEmptyMark);
        EXPECT_EQ(record.on_entry, nullptr);
    }
    ObjectScript::Destruct(*program);
    // A failed compilation keeps what it built; destructing frees it (checked under the sanitizers).
    for (const auto& entry : std::filesystem::directory_iterator(FixtureDir() / "errors")) {
        // A new program is needed for each file, since a failed compilation leaves the part it has
        // built inside the program.
        auto partial = testing::NewProgram();
        const std::string body = FixtureBody(entry.path());
        // The length passed on leaves out the added dot, so the text goes on beyond the body. The
        // compiler must stop at the given length and not at the end of the string.
        const std::string text = body + ".";
        EXPECT_THROW(script_program::CompileObjectScript(*partial, text, body.size(), FixtureVocabulary(),
                                                         script_program::HeapScriptAllocator()),
                     script_program::ParseError)
            << entry.path();
    }
}

}  // namespace
}  // namespace tdm::object
