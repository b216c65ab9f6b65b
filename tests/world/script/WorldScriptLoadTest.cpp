/*
 * Takes world scripts from files on disk to compiled programs, inside a scratch copy of the
 * fixture game directory that serves as the current directory. The order matters: LoadVocabulary
 * registers the loader and reads the word tables, the catalogue adds beer and desire-slot names,
 * and only then can a scenario that uses those names compile. The vocabulary, the catalogue, the
 * last load's length, the counters and the scenario outcome outlive a single call, so tests
 * compare counters with earlier readings and reset the outcome themselves. The later tests check
 * the vocabulary's schema with two validators, the won-or-lost latch and the handles of script
 * texts.
 */
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/WorldParams.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/JsonSchemaRegistry.h"
#include "foundation/Log.h"
#include "foundation/SchemaSet.h"
#include "object/FatalExpectations.h"
#include "object/ScriptStrings.h"
#include "object/script/ScriptServices.h"
#include "object/script/WorldScriptHost.h"
#include "world/script/ScenarioResult.h"
#include "world/script/WorldScriptCounters.h"
#include "world/script/WorldScriptFixtures.h"
#include "world/script/WorldScriptLoading.h"

namespace tdm::world {
namespace {

namespace fs = std::filesystem;
using testing::DumpLines;
using testing::FixtureDir;
using testing::FixtureText;

// A script is named by its game path, not by its file: Scenario5 in such a path, for example,
// leads to scenarios/s5/world.wsc in the pack.
constexpr const char* kScenario1 = "Data/Scenario/Scenario1/Scenario1.lgc";

// The log messages written while it lives.
class LogCapture {
public:
    LogCapture() {
        // The hook holds `this`, so the object has to stay where it was built. Each message is
        // copied into a string and stays readable after the logging call has returned.
        foundation::SetLogRawHook([this](const char* message) { lines_.emplace_back(message); });
    }
    // Clears the hook and does not bring back an earlier one, so captures must follow one another
    // and not overlap; the tests give each its own scope.
    ~LogCapture() { foundation::SetLogRawHook(nullptr); }
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};

// The label must belong to a registered counter, since the result of the lookup is used directly.
// Counts run on through the whole process, so callers compare with a reading taken before.
std::uint64_t Calls(const char* label) { return foundation::FindCounter(label)->calls.load(); }

// A copy of the fixture game directory (catalogue, world vocabulary, the
// fixture scenarios) as the current directory, with the default pack.
class WorldScriptLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        game_ = scratch_.path() / "game";
        fs::copy(FixtureDir() / "game", game_, fs::copy_options::recursive);
        // With TDM_PACK set in the caller's environment the tests could read another pack; unset,
        // they get packs/base of the copy.
        pack_env_.Unset();
        previous_ = fs::current_path();
        fs::current_path(game_);
    }
    void TearDown() override {
        content::WorldParams::Destroy(std::move(params_));
        // Members are destroyed after TearDown, so the process has already left the copied
        // directory when scratch_ goes.
        fs::current_path(previous_);
    }

    fs::path Pack() const { return game_ / "packs" / "base"; }
    void UseVocabulary(const char* variant) {
        // The target may already exist, from the copied game or from an earlier case, and
        // copy_file reports an error for an existing file unless told to overwrite it.
        fs::copy_file(FixtureDir() / "vocab" / (std::string(variant) + ".json"),
                      Pack() / "scripts" / "world_vocabulary.json", fs::copy_options::overwrite_existing);
    }
    void WriteScenario(const char* id, const std::string& body) {
        fs::create_directories(Pack() / "scenarios" / id);
        // The first line marks the format and is not part of the script: loads report the length
        // of the body alone, so `State OTHER End` counts as 15.
        test::WriteFileBytes(Pack() / "scenarios" / id / "world.wsc", "#tdm-script 1 world\n" + body);
    }
    void LoadCatalogue() { params_ = content::WorldParams::Construct("sandbox_easy"); }

    test::ScratchDirectory scratch_{"world-script"};
    test::ScopedEnv pack_env_{"TDM_PACK"};
    fs::path game_;
    fs::path previous_;
    std::unique_ptr<content::WorldParams> params_;
};

struct ProgramDeleter {
    void operator()(WorldScript* program) const {
        // Destruct is the counterpart of the Construct call in NewProgram and needs the object
        // still alive, so it comes before the delete.
        WorldScript::Destruct(*program);
        delete program;
    }
};
using Program = std::unique_ptr<WorldScript, ProgramDeleter>;

Program NewProgram() {
    Program program(new WorldScript{});
    // Beyond what `new` does, this call counts one construction and zeroes the context's
    // worldScriptBlock, as the load test below checks.
    WorldScript::Construct(*program);
    return program;
}

TEST_F(WorldScriptLoadTest, TheVocabularyStepLogsItsOutcomeAndRegistersTheLoader) {
    const struct {
        const char* variant;  // null: no file
        const char* line;
    } cases[] = {
        {"messages107", "world script parser: vocabulary unavailable (incomplete or invalid vocabulary tables)"},
        {"messages109", "world script parser: vocabulary unavailable (incomplete or invalid vocabulary tables)"},
        {"id_float", "world script parser: vocabulary unavailable (incomplete or invalid vocabulary tables)"},
        {"version2", "world script parser: vocabulary unavailable (unsupported format/version)"},
        {"not_json", "world script parser: vocabulary unavailable (not valid JSON)"},
        {nullptr, "world script parser: vocabulary unavailable (not valid JSON)"},
        {"version1_0", "world script parser: vocabulary loaded ()"},
        {"good", "world script parser: vocabulary loaded ()"},
    };
    // Cleared once, before the first case. That case has an invalid vocabulary, so finding a
    // loader afterwards proves that it is registered even when the tables cannot be used.
    object::SetWorldScriptLoader(nullptr);
    for (const auto& c : cases) {
        if (c.variant != nullptr) {
            UseVocabulary(c.variant);
        } else {
            // A missing file gives the same line as one that is not JSON. The next case copies a
            // file into place again.
            fs::remove(Pack() / "scripts" / "world_vocabulary.json");
        }
        LogCapture log;
        // The return value is true for the failing variants as well; whether the tables are usable
        // is told by `loaded` and by the log line.
        EXPECT_TRUE(WorldScript::LoadVocabulary(game_));
        EXPECT_THAT(log.Lines(), ::testing::ElementsAre(c.line));
        // Success lines end in an empty reason, `loaded ()`, while failure lines have text inside
        // the brackets, so the ending alone tells them apart.
        EXPECT_EQ(LoadedWorldVocabulary().loaded, std::string(c.line).ends_with("()"));
        EXPECT_EQ(LoadedWorldVocabulary().script_root, game_ / "packs" / "base");
        EXPECT_NE(object::GetWorldScriptLoader(), nullptr);
    }
    // The state left by the last case, `good`. Beers are absent at this stage because they come
    // from the catalogue and not from the vocabulary file.
    EXPECT_EQ(LoadedWorldVocabulary().vocabulary.messages.size(), kWorldScriptMessageCount);
    EXPECT_TRUE(LoadedWorldVocabulary().vocabulary.beers.empty());
}

TEST_F(WorldScriptLoadTest, AModOverlayVocabularyWins) {
    fs::create_directories(game_ / "mod" / "scripts");
    // The overlay gets a variant that is refused while the base pack keeps its usable file, so the
    // failure line can only come from the overlay. It also shows that there is no falling back to
    // the base file.
    fs::copy_file(FixtureDir() / "vocab" / "version2.json", game_ / "mod" / "scripts" / "world_vocabulary.json");
    LogCapture log;
    WorldScript::LoadVocabulary(game_);
    EXPECT_THAT(log.Lines(),
                ::testing::ElementsAre("world script parser: vocabulary unavailable (unsupported format/version)"));
}

TEST_F(WorldScriptLoadTest, ALoadCompilesTheScenarioWithTheCataloguesNamesAndRecordsItsLength) {
    ASSERT_TRUE(WorldScript::LoadVocabulary(game_));
    LoadCatalogue();
    // Filled with a value other than zero, so that the zeros found after NewProgram must have been
    // written by Construct.
    game::GameContext::Get().worldScriptBlock.fill(7);
    const std::uint64_t constructed = Calls(kCounterScriptConstruct);
    const std::uint64_t loads = Calls(kCounterScriptLoad);
    Program program = NewProgram();
    EXPECT_EQ(Calls(kCounterScriptConstruct), constructed + 1);
    EXPECT_EQ(game::GameContext::Get().worldScriptBlock, (std::array<std::uint64_t, 10>{}));
    EXPECT_EQ(program->states[3].state_id, kWorldScriptUnset);

    const std::string body = FixtureText("scripts/scenario.wsc");
    EXPECT_EQ(WorldScript::Load(*program, kScenario1), body.size());
    EXPECT_EQ(Calls(kCounterScriptLoad), loads + 1);
    std::uint32_t length = 0;
    EXPECT_TRUE(WorldScript::LastLoadResult(length));
    EXPECT_EQ(length, body.size());

    // The generator's expectation: beer keys and desire-slot words from the catalogue.
    const std::string dump = DumpWorldScriptProgram(*program);
    // Compares parsed lines, so key order and spacing do not count here; the golden file below is
    // compared byte for byte.
    EXPECT_EQ(DumpLines(dump), DumpLines(FixtureText("scripts/scenario.dump")));
    const std::string golden = std::string(TDM_GOLDEN_DIR) + "/world_script_scenario.txt";
    // With TDM_UPDATE_GOLDEN set the golden file is rewritten first, so the comparison after it
    // reads back what was just written. The check against scenario.dump still holds the content in
    // place.
    if (std::getenv("TDM_UPDATE_GOLDEN") != nullptr) {
        test::WriteFileBytes(golden, dump);
    }
    EXPECT_EQ(dump, test::ReadFileBytes(golden));

    // A later load of another script updates the length.
    Program other = NewProgram();
    // The last result belongs to the process and not to a program: loading into `other` replaces
    // the length while `program` still exists.
    EXPECT_EQ(WorldScript::Load(*other, "Data/Scenario/Scenario4/Scenario4.lgc"), 30u);
    EXPECT_TRUE(WorldScript::LastLoadResult(length));
    EXPECT_EQ(length, 30u);
}

TEST_F(WorldScriptLoadTest, ReadAndCompileNamesTheCatalogueOnly) {
    ASSERT_TRUE(WorldScript::LoadVocabulary(game_));
    LoadCatalogue();
    const struct {
        const char* body;
        const char* error;
    } cases[] = {
        {"State STATE_WORLD_STARTUP OnEntry Weather Normal SlotWord2 1 ; End End", ""},
        // Odd slots have no script name.
        {"State STATE_WORLD_STARTUP OnEntry Weather Normal SlotWord1 1 ; End End",
         "unrecognized weather option: SlotWord1"},
        {"State STATE_WORLD_STARTUP OnEntry Create Building B 1 2 3 BeerType BEER_97 2 ; End End", ""},
        {"State OTHER End", "the world script has no state STATE_WORLD_STARTUP"},
        {"State STATE_WORLD_STARTUP Message MSG_NONE End End",
         "unrecognized message name in the world script: MSG_NONE"},
    };
    for (const auto& c : cases) {
        // Each case writes the same s6 script again, and a new program keeps the states of one
        // case out of the next.
        WriteScenario("s6", c.body);
        Program program = NewProgram();
        std::uint32_t length = 0;
        std::string error;
        const bool read = ReadAndCompileWorldScript(*program, "Data/Scenario/Scenario6/Scenario6.lgc",
                                                    HeapWorldScriptAllocator(), length, error);
        // An empty expected error stands for a successful read. The errors are the bare compiler
        // texts here; Load adds the script's path in brackets, as the fatal messages further down
        // show.
        EXPECT_EQ(read, *c.error == '\0') << c.body;
        EXPECT_EQ(error, c.error) << c.body;
        // The length is also set when compiling fails, since the body has been read by then.
        EXPECT_EQ(length, std::string(c.body).size());
    }
    Program program = NewProgram();
    std::uint32_t length = 0;
    std::string error;
    // The path has no folder of its own for the scenario, so it is refused by its form, with an
    // error that begins with the path itself.
    EXPECT_FALSE(ReadAndCompileWorldScript(*program, "Data/Scenario/Other.lgc", HeapWorldScriptAllocator(), length,
                                           error));
    EXPECT_EQ(error, "Data/Scenario/Other.lgc: not a script path of this kind");
}

TEST_F(WorldScriptLoadTest, TheHostBuildsAndReplacesItsProgramThroughTheLoader) {
    // Also registers the loader, which the host needs to build its program.
    ASSERT_TRUE(WorldScript::LoadVocabulary(game_));
    LoadCatalogue();
    const std::uint64_t destructed = Calls(kCounterScriptDestruct);
    object::WorldScriptHost* host = object::WorldScriptHost::Construct();
    EXPECT_EQ(host->LoadScript(kScenario1), FixtureText("scripts/scenario.wsc").size());
    ASSERT_NE(host->WorldScriptProgram(), nullptr);
    EXPECT_EQ(host->WorldScriptProgram()->names[0], "STATE_WORLD_STARTUP");
    EXPECT_EQ(host->LoadScript("Data/Scenario/Scenario4/Scenario4.lgc"), 30u);
    EXPECT_EQ(host->WorldScriptProgram()->state_count, 1);
    // One program has gone after two loads: the second LoadScript destructed the first program.
    // Destructing the host then takes the remaining one, which makes two.
    EXPECT_EQ(Calls(kCounterScriptDestruct), destructed + 1);
    object::WorldScriptHost::Destruct(host);
    EXPECT_EQ(Calls(kCounterScriptDestruct), destructed + 2);
}

TEST_F(WorldScriptLoadTest, FailedLoadsEndTheProgramNamingTheScript) {
    object::testing::FatalLog fatal;
    const std::string missing = (game_ / "packs" / "base" / "scenarios" / "s5" / "world.wsc").string();
    const struct {
        const char* vocabulary;
        const char* reference;
        std::string message;
    } cases[] = {
        {"messages107", kScenario1,
         "Cannot load scripts/world_vocabulary.json (incomplete or invalid vocabulary tables). Import the game data "
         "again"},
        {"good", "Data/Scenario/Scenario2/Scenario2.lgc",
         "unrecognized function in the world script: Dance (Data/Scenario/Scenario2/Scenario2.lgc)"},
        {"good", "Data/Scenario/Scenario3/Scenario3.lgc",
         "the world script has no state STATE_WORLD_STARTUP (Data/Scenario/Scenario3/Scenario3.lgc)"},
        {"good", "Data/Scenario/Scenario7/Scenario7.lgc",
         "If nested too deeply at line 203 (Data/Scenario/Scenario7/Scenario7.lgc)"},
        {"good", "Data/Scenario/Scenario5/Scenario5.lgc",
         missing + ": cannot open (Import the game data again) (Data/Scenario/Scenario5/Scenario5.lgc)"},
    };
    // The vocabulary is put in place before the guarded call, because a bad one ends the program
    // at Load and not when it is read. That message names the vocabulary file; the others end with
    // the script's path, and a missing script also gives the full file name in front.
    for (const auto& c : cases) {
        UseVocabulary(c.vocabulary);
        WorldScript::LoadVocabulary(game_);
        fatal.ExpectFatal(
            [&] {
                Program program = NewProgram();
                WorldScript::Load(*program, c.reference);
            },
            c.message);
    }
}

// ---- the vocabulary's schema ----

bool PythonAccepts(const fs::path& document) {
    const std::string command = std::string(TDM_PYTHON) + " " + TDM_WORLD_SCRIPT_VALIDATOR + " " + TDM_SCHEMA_DIR +
                                "/tdm.world_script_vocabulary.schema.json " + document.string();
    const int status = std::system(command.c_str());
    // Exit code 0 means accepted and 1 refused. Anything else, such as the shell's 127 for a
    // command it cannot find, means that the validator gave no verdict, and must not pass for a
    // refusal. WEXITSTATUS has a meaning only after WIFEXITED has been found true.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << command;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(WorldScriptVocabularySchema, TheRegistryAndPythonJsonschemaAgreeOnEachVariant) {
    const json_schema::Registry* registry = nullptr;
    std::string error;
    ASSERT_TRUE(json_schema::EmbeddedSchemaRegistry(registry, error)) << error;
    const struct {
        const char* variant;
        bool valid;
    } cases[] = {
        {"good", true},         {"version1_0", true},   {"id_negative", true},
        {"id_float", true},  // 3.0 is an integer to the schema; only the reader refuses it
        {"messages107", false}, {"messages109", false}, {"version2", false}, {"id_big", false},
    };
    for (const auto& c : cases) {
        const fs::path path = FixtureDir() / "vocab" / (std::string(c.variant) + ".json");
        const std::vector<std::string> problems =
            registry->Validate("tdm.world_script_vocabulary", nlohmann::json::parse(test::ReadFileBytes(path)));
        // Both validators are held to the same expected answer, so a failure shows which of them
        // departs from it. No problems means valid.
        EXPECT_EQ(problems.empty(), c.valid) << c.variant;
        EXPECT_EQ(PythonAccepts(path), c.valid) << c.variant;
    }
}

// ---- the scenario outcome and the text handles ----

TEST(ScenarioOutcomeLatch, TheFirstWonOrLostMenuIsKeptAndLoggedOnce) {
    // The outcome is kept for the whole process, so an earlier recording would otherwise block the
    // one expected here.
    ResetScenarioOutcome();
    {
        LogCapture log;
        // The cast gives the list one element type; a bare nullptr beside string literals would
        // stop the compiler from deducing it. Null, Dialog and the lower-case name leave the
        // outcome open, ScenarioWon sets it to 1, and the two names after it neither change it nor
        // log.
        for (const char* menu : {static_cast<const char*>(nullptr), "Dialog", "scenariowon", "ScenarioWon",
                                 "ScenarioLost", "GameWon"}) {
            RecordScenarioResult(menu);
        }
        EXPECT_EQ(ScenarioOutcome(), 1);
        EXPECT_THAT(log.Lines(), ::testing::ElementsAre("scenario: won (ShowMenu ScenarioWon)"));
    }
    const struct {
        const char* menu;
        std::uint8_t outcome;
        const char* line;  // null: none
    } cases[] = {
        {"ScenarioLost", 2, "scenario: lost (ShowMenu ScenarioLost)"},
        {"GameWon", 1, "scenario: won (ShowMenu GameWon)"},
        {"ScenarioLost ", 0, nullptr},
    };
    for (const auto& c : cases) {
        // Without a reset for each case the first outcome would stay: GameWon would still read 2
        // from ScenarioLost. The name with a trailing space shows that names must match exactly.
        ResetScenarioOutcome();
        LogCapture log;
        RecordScenarioResult(c.menu);
        EXPECT_EQ(ScenarioOutcome(), c.outcome) << c.menu;
        EXPECT_EQ(log.Lines().size(), c.line != nullptr ? 1u : 0u) << c.menu;
        // EXPECT_EQ does not stop the test, so the list may be empty here and is checked before it
        // is indexed.
        if (c.line != nullptr && !log.Lines().empty()) {
            EXPECT_EQ(log.Lines()[0], c.line);
        }
    }
    ResetScenarioOutcome();
    EXPECT_EQ(ScenarioOutcome(), 0);
    EXPECT_STREQ(BotResultText(0), "running");
}

// Runs in a fresh process, so that the table starts empty.
int HandleTableFailures() {
    int failures = 0;
    // A null text means that the handle must not resolve. The null check on the result comes
    // before the string is built, because std::string cannot be made from a null pointer.
    const auto expect = [&](std::uint32_t handle, const char* text) {
        const char* resolved = object::ResolveScriptText(handle);
        const bool ok = text == nullptr ? resolved == nullptr : resolved != nullptr && std::string(resolved) == text;
        if (!ok) {
            std::fprintf(stderr, "handle %08x gave %s\n", handle, resolved != nullptr ? resolved : "none");
            ++failures;
        }
    };
    // The handle that the first text will get, asked for too early: it must not resolve until that
    // text exists.
    expect(0x7E000001u, nullptr);  // nothing interned yet
    const char first[] = "first text";
    if (object::ScriptStrings::Intern(first) != 0x7E000001u) {
        std::fprintf(stderr, "the first text got another handle\n");
        ++failures;
    }
    const std::string second = "second text";
    const std::uint32_t second_handle = object::ScriptStrings::Intern(second.c_str());
    const struct {
        std::uint32_t handle;
        const char* text;
    } cases[] = {
        {0x7E000000u, nullptr}, {0x7E000001u, "first text"}, {second_handle, "second text"},
        {0x7E000003u, nullptr},  // one above the number of texts
        {0x7F000001u, nullptr}, {0x7DFFFFFFu, nullptr}, {0xFE000001u, nullptr}, {0u, nullptr},
    };
    // Handles count from 0x7E000001, so 0x7E000000 stands for no text, and with two texts
    // 0x7E000003 is past the end. The others differ in the top byte; 0xFE000001 is the first
    // handle with its highest bit set, and must not be taken for it.
    for (const auto& c : cases) {
        expect(c.handle, c.text);
    }
    return failures;
}

TEST(ScriptTextHandles, HandlesResolveToTheTextsTheyWereMadeFrom) {
    // The threadsafe style starts the test binary again for the child, so texts interned by
    // earlier tests are not there. A plain fork would inherit them, and the first text could get
    // another handle.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The number of failures becomes the exit code, so only a run without any passes; the details
    // go to the child's stderr.
    EXPECT_EXIT(std::exit(HandleTableFailures()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tdm::world
