// The game-parameter table loaded from a game directory: the world fixture's
// rules/game_parameters.json, the mod overlay's copy, and the documents that
// end the program.
#include "game/GameParameters.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "content/tuning/GameParameterLookup.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/LaunchOptions.h"
#include "support/TestSupport.h"

namespace tdm::game {
namespace {

namespace fs = std::filesystem;

// The same relative path is used below a pack folder and below the mod folder, so the tests only
// change what stands before it.
constexpr const char* kDocument = "rules/game_parameters.json";

void* Allocate(std::size_t bytes) { return std::malloc(bytes); }

// Runs each test in a scratch game directory of its own, holding a copy of the fixture's document,
// because the table is looked up from the current directory. Tests can change or delete the
// document without touching the fixture.
class GameParametersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A pack chosen in the environment of the test run would be read instead of the base pack,
        // so the variable is removed first.
        pack_.Unset();
        fs::create_directories(scratch_.path() / "packs" / "base" / "rules");
        fs::copy_file(fs::path(TDM_WORLD_GAME_DIR) / "packs" / "base" / kDocument,
                      scratch_.path() / "packs" / "base" / kDocument);
        // The old directory must be noted before the change, as TearDown returns to it.
        previous_directory_ = fs::current_path();
        fs::current_path(scratch_.path());
    }
    void TearDown() override {
        fs::current_path(previous_directory_);
        // The registered slot is a local variable of the test. Clearing it here keeps the pointer
        // from outliving a test that did not reach its Release.
        SetGameParameters(nullptr);
    }

    void WritePackDocument(std::string_view text) { test::WriteFileBytes(scratch_.path() / "packs/base" / kDocument, text); }

    // Expects Load to end the program with `reason` in both lines.
    void ExpectLoadFails(const std::string& reason) {
        // The same reason is reported twice, first as a log line and then in the fatal error's
        // text with its advice.
        const std::string log_line = "game parameters: rules/game_parameters.json: " + reason + "\n";
        const std::string fatal_line =
            "FatalError: Cannot load rules/game_parameters.json (" + reason + ").\r\nImport the game data again\n";
        // The launch option is changed only in the death test's child process, so it needs no
        // restoring. The pattern between the two lines has to name the newline itself, since a dot
        // need not match one, and it lets other output stand between them.
        EXPECT_EXIT(
            {
                test::LogToStandardError();
                foundation::GetLaunchOptions().Headless = false;
                content::GameParameterSlot* head = nullptr;
                GameParameters::Load(&head);
            },
            ::testing::ExitedWithCode(5), test::LiteralPattern(log_line) + "(.|\n)*" + test::LiteralPattern(fatal_line))
            << reason;
    }

    test::ScratchDirectory scratch_{"game-parameters"};
    test::ScopedEnv pack_{"TDM_PACK"};
    fs::path previous_directory_;
};

TEST_F(GameParametersTest, LoadRegistersThePacksTableAndReleaseClearsIt) {
    foundation::Counter& calls = content::GameParameterCalls();
    // The counter is shared by the whole program, so the test compares a difference. Lookups that
    // find nothing count like the others, while appending a slot does not.
    const std::uint64_t before = calls.calls.load();
    // Load starts the table afresh: what the head held is neither read nor freed.
    content::GameParameterSlot* head = reinterpret_cast<content::GameParameterSlot*>(&calls);
    GameParameters::Load(&head);
    // Get gives the address of the caller's head and GetGameParameters the first slot it points
    // to. The variable must therefore stay alive until Release.
    EXPECT_EQ(GameParameters::Get(), &head);
    EXPECT_EQ(GetGameParameters(), head);
    ASSERT_NE(head, nullptr);

    std::int32_t seconds = 0;
    bool night_day = false;
    EXPECT_TRUE(content::GetInt(head, seconds, "iDAY_LENGTH_IN_SECONDS"));
    EXPECT_EQ(seconds, 600);
    EXPECT_TRUE(content::GetBool(head, night_day, "bNIGHT_DAY_ENABLED"));
    EXPECT_TRUE(night_day);

    // "b" and "i" names stay apart; an absent name keeps the caller's value.
    bool flag = true;
    std::int32_t integer = 9;
    const char* text = "Arial";
    EXPECT_FALSE(content::GetBool(head, flag, "bDAY_LENGTH_IN_SECONDS"));
    EXPECT_FALSE(content::GetInt(head, integer, "iNIGHT_DAY_ENABLED"));
    EXPECT_FALSE(content::GetString(head, text, "sDEBUGFONT_NAME"));
    EXPECT_TRUE(flag);
    EXPECT_EQ(integer, 9);
    EXPECT_STREQ(text, "Arial");

    // A later slot of a name the table has already does not change the answer
    // (and Release frees it with the others).
    const content::ParameterAllocator allocator{nullptr, &Allocate};
    content::AppendGameParameterSlot(head, "iDAY_LENGTH_IN_SECONDS", false, 5, 0.0f, "later", allocator);
    EXPECT_TRUE(content::GetInt(head, seconds, "iDAY_LENGTH_IN_SECONDS"));
    EXPECT_EQ(seconds, 600);

    GameParameters::Release(&head);
    EXPECT_EQ(head, nullptr);
    EXPECT_EQ(GameParameters::Get(), nullptr);
    EXPECT_EQ(GetGameParameters(), nullptr);
    // Load, six lookups and Release.
    EXPECT_EQ(calls.calls.load() - before, 8u);
}

TEST_F(GameParametersTest, TheModOverlaysDocumentWins) {
    fs::create_directories(scratch_.path() / "mod" / "rules");
    test::WriteFileBytes(scratch_.path() / "mod" / kDocument,
                         R"({"format": "tdm.game_parameters", "version": 1,
                             "parameters": {"day_length_in_seconds": 30, "debugfont_name": "Mono"}})");
    content::GameParameterSlot* head = nullptr;
    GameParameters::Load(&head);
    std::int32_t seconds = 0;
    const char* font = nullptr;
    bool night_day = false;
    EXPECT_TRUE(content::GetInt(head, seconds, "iDAY_LENGTH_IN_SECONDS"));
    EXPECT_EQ(seconds, 30);
    ASSERT_TRUE(content::GetString(head, font, "sDEBUGFONT_NAME"));
    EXPECT_STREQ(font, "Mono");
    // The base pack does define this name, as the test above shows. The mod's document replaces
    // the whole table and is not merged with the pack's.
    EXPECT_FALSE(content::GetBool(head, night_day, "bNIGHT_DAY_ENABLED"));
    GameParameters::Release(&head);
}

TEST_F(GameParametersTest, TheActivePacksDocumentIsRead) {
    // The base document stays in place, so finding play_movie shows that the variable chose the
    // pack.
    pack_.Set("other");
    fs::create_directories(scratch_.path() / "packs" / "other" / "rules");
    test::WriteFileBytes(scratch_.path() / "packs" / "other" / kDocument,
                         R"({"format": "tdm.game_parameters", "version": 1, "parameters": {"play_movie": true}})");
    content::GameParameterSlot* head = nullptr;
    GameParameters::Load(&head);
    bool movie = false;
    EXPECT_TRUE(content::GetBool(head, movie, "bPLAY_MOVIE"));
    EXPECT_TRUE(movie);
    GameParameters::Release(&head);
}

TEST_F(GameParametersTest, AReleaseWithoutATableClearsTheSlot) {
    content::GameParameterSlot* head = nullptr;
    // The slot is registered by hand, without Load. Release must clear the registration even when
    // it is given no table to free.
    SetGameParameters(&head);
    GameParameters::Release(nullptr);
    EXPECT_EQ(GameParameters::Get(), nullptr);
}

using GameParametersDeathTest = GameParametersTest;

// Each step overwrites the document of the one before. The file has to be removed before the last
// step, because a directory can only be made where no file of that name stands.
TEST_F(GameParametersDeathTest, MissingUnreadableAndRefusedDocumentsEndTheProgram) {
    WritePackDocument(R"({"format": "tdm.game_parameters", "version": 1, "parameters": {"a": tru}})");
    ExpectLoadFails("invalid JSON");
    // An empty file counts as broken JSON and not as a table without parameters.
    WritePackDocument("");
    ExpectLoadFails("invalid JSON");
    WritePackDocument(R"({"format": "tdm.game_parameters", "version": 2, "parameters": {}})");
    ExpectLoadFails("not an tdm.game_parameters version 1 document");
    WritePackDocument(R"({"format": "tdm.game_parameters", "version": 1, "parameters": {"Sound": true}})");
    ExpectLoadFails("parameter name 'Sound' is not lowercase snake_case");
    fs::remove(scratch_.path() / "packs" / "base" / kDocument);
    ExpectLoadFails("cannot open");
    // The path now exists but is a directory, and it must end the program with the same reason as
    // a missing file.
    fs::create_directory(scratch_.path() / "packs" / "base" / kDocument);
    ExpectLoadFails("cannot open");
}

}  // namespace
}  // namespace tdm::game
