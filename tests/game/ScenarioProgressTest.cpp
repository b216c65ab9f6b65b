// The scenario list and progress against the cases of progress_files.py: its
// game directories (campaigns of 1, 2 and 12 positions, progress.json and
// sp.bin variants) and the tables its transcription expects.
#include "game/ScenarioProgress.h"

#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/LaunchOptions.h"
#include "foundation/Log.h"
#include "support/TestSupport.h"

namespace tdm::game {
namespace {

namespace fs = std::filesystem;

// Replays a table of expected results against ScenarioProgress, then checks single rules of
// saving, parsing and listing by hand. ReadCases turns expected.txt into Case records, and the
// fixture gives each run its own copy of a game directory, because completing and unlocking
// rewrite progress.json there. Each case goes through load, selection, completion and unlocking in
// that order, and every step builds on the state the one before it left. The remaining tests cover
// the exact file layout, refused documents, name order, a write that fails and a campaign that
// cannot be read.
const fs::path kFixtures = TDM_PROGRESS_FIXTURE_DIR;

// The bytes of a regular file; empty for a missing file or a directory.
std::string FileBytes(const fs::path& path) { return fs::is_regular_file(path) ? test::ReadFileBytes(path) : ""; }

// Reads comma-separated integers into the table from the front. Entries the text does not reach
// stay 0, and values past the table's size are ignored, so "2,1" gives 2, 1 and then zeros.
ProgressTable ParseTable(const std::string& text) {
    ProgressTable table{};
    std::istringstream in(text);
    std::string value;
    for (std::size_t i = 0; i < table.size() && std::getline(in, value, ','); ++i) {
        table[i] = std::stoi(value);
    }
    return table;
}

// Asks one flag query, passed as a member pointer, for the indexes -1 to 12 and returns 14
// characters. Character k answers for index k - 1, so the first and last show what an index just
// outside the twelve table entries gives.
std::string Flags(const ScenarioProgress& progress, bool (ScenarioProgress::*flag)(std::int32_t) const) {
    std::string flags;
    for (std::int32_t index = -1; index <= 12; ++index) {
        flags.push_back((progress.*flag)(index) ? '1' : '0');
    }
    return flags;
}

// One line of expected.txt.
struct Case {
    // Zero-based line number in expected.txt; it also names the case's expected files, so case 7
    // is compared with 7.complete.json and 7.unlock.json.
    std::size_t number = 0;
    std::string game;
    std::int32_t sandbox = 0;
    std::string selection;  // "-": the loaded one
    std::map<std::string, std::string> items;
};

// A missing expected.txt gives an empty list rather than an error; the size check in the test that
// uses the list catches that.
std::vector<Case> ReadCases() {
    std::vector<Case> cases;
    std::ifstream in(kFixtures / "expected.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        Case c;
        c.number = cases.size();
        words >> c.game >> c.sandbox >> c.selection;
        std::string item;
        while (words >> item) {
            // The split is at the first equals sign, so "load=2,1" becomes the key "load" with the
            // value "2,1". Items are separated by blanks, so a value cannot hold one.
            const std::size_t equals = item.find('=');
            c.items[item.substr(0, equals)] = item.substr(equals + 1);
        }
        cases.push_back(std::move(c));
    }
    return cases;
}

class ScenarioProgressTest : public ::testing::Test {
protected:
    void SetUp() override { pack_.Unset(); }

    // A fresh copy of the fixture's game directory.
    fs::path CopyGame(const std::string& game) {
        const fs::path directory = scratch_.path() / game;
        // Several cases may name the same game, and a run changes its files. Without the removal,
        // a progress.json written by an earlier case would be what the next one loads.
        fs::remove_all(directory);
        fs::copy(kFixtures / "games" / game, directory, fs::copy_options::recursive);
        return directory;
    }

    test::ScratchDirectory scratch_{"progress"};
    test::ScopedEnv pack_{"TDM_PACK"};
};

TEST_F(ScenarioProgressTest, EveryCaseGivesTheTranscriptionsTables) {
    const std::vector<Case> cases = ReadCases();
    // With no cases the loop below would pass without checking anything.
    ASSERT_GT(cases.size(), 300u);
    for (const Case& c : cases) {
        SCOPED_TRACE("line " + std::to_string(c.number) + ": " + c.game + " sandbox " + std::to_string(c.sandbox) +
                     " selection " + c.selection);
        const fs::path game = CopyGame(c.game);
        // Must be read before the run touches the directory; a lost scenario is later required to
        // leave exactly these bytes.
        const std::string original = FileBytes(game / "progress.json");
        ScenarioProgress progress(game);
        progress.SetSandbox(c.sandbox);
        EXPECT_EQ(progress.Sandbox(), c.sandbox);
        // No LoadProgress call comes first: the table and the selection are expected to be loaded
        // without one.
        EXPECT_EQ(progress.Progress(), ParseTable(c.items.at("load")));
        EXPECT_EQ(progress.SelectedScenario(), std::stoi(c.items.at("sel")));
        EXPECT_EQ(Flags(progress, &ScenarioProgress::ScenarioHasFlag4), c.items.at("flag4"));
        EXPECT_EQ(Flags(progress, &ScenarioProgress::ScenarioHasFlag8), c.items.at("flag8"));

        // "-" keeps the selection checked just above, so completion then acts on the loaded
        // scenario.
        if (c.selection != "-") {
            progress.SetSelectedScenario(std::stoi(c.selection));
        }
        const bool won = c.items.at("won") == "1";
        EXPECT_EQ(progress.CompleteScenario(), won);
        EXPECT_EQ(progress.Progress(), ParseTable(c.items.at("complete")));
        const std::string number = std::to_string(c.number);
        // A directory in the file's place cannot be replaced (and stays).
        const bool writable = !fs::is_directory(game / "progress.json");
        if (writable) {
            // Only a won scenario may write. After a loss the file must equal the original, and a
            // file that was missing compares as empty on both sides.
            EXPECT_EQ(FileBytes(game / "progress.json"),
                      won ? FileBytes(kFixtures / "expected" / (number + ".complete.json")) : original);
        }

        // Unlocking works on the table that completion left, so its expected table and file hold
        // only when this step comes second.
        progress.UnlockAllScenarios();
        EXPECT_EQ(progress.Progress(), ParseTable(c.items.at("unlock")));
        if (writable) {
            EXPECT_EQ(FileBytes(game / "progress.json"), FileBytes(kFixtures / "expected" / (number + ".unlock.json")));
        } else {
            // The entry within the directory must survive too, which shows that the failed
            // replacement did not empty it.
            EXPECT_TRUE(fs::is_directory(game / "progress.json" / "inside"));
        }
        // The checks above do not stop the loop themselves; this ends it after the first case that
        // fails.
        if (HasFailure()) {
            break;
        }
    }
}

TEST_F(ScenarioProgressTest, AFreshTableIsWrittenInEighteenLines) {
    const fs::path game = CopyGame("first-none");
    ScenarioProgress progress(game);
    progress.LoadProgress();
    ASSERT_TRUE(progress.SaveProgress());
    // Twelve values on a line each, with three lines before them and three after, make the
    // eighteen. The comparison is byte for byte, so key order, indentation and the final newline
    // are all part of the format.
    EXPECT_EQ(test::ReadFileBytes(game / "progress.json"),
              "{\n"
              "  \"format\": \"tdm.progress\",\n"
              "  \"scenarios\": [\n"
              "    2,\n    1,\n    1,\n    1,\n    1,\n    1,\n    1,\n    1,\n    1,\n    1,\n    1,\n    1\n"
              "  ],\n"
              "  \"version\": 1\n"
              "}\n");
    // What is written reads back as the same table.
    ProgressTable table{};
    ASSERT_TRUE(ParseProgressJson(test::ReadFileBytes(game / "progress.json"), table));
    EXPECT_EQ(table, progress.Progress());
}

TEST_F(ScenarioProgressTest, ARefusedDocumentLeavesTheTableAlone) {
    ProgressTable table;
    // A value none of the documents below contains, so even a partial store would show.
    table.fill(3);
    const ProgressTable before = table;
    // In the last document eleven acceptable zeros come before the 16 that is refused, so the
    // parser may not store entries as it reads them.
    for (const char* text : {"", "null", "{\"format\": \"tdm.progress\", \"version\": 1}",
                             "{\"format\": 1, \"version\": 1, \"scenarios\": [0,0,0,0,0,0,0,0,0,0,0,0]}",
                             "{\"format\": \"tdm.progress\", \"version\": 1, \"scenarios\": [0,0,0,0,0,0,0,0,0,0,0,16]}"}) {
        EXPECT_FALSE(ParseProgressJson(text, table)) << text;
        EXPECT_EQ(table, before) << text;
    }
}

TEST_F(ScenarioProgressTest, NamesComeInByteOrder) {
    ScenarioProgress progress(CopyGame("twelve-none"));
    progress.BuildScenarioList();
    // Digits compare as characters: "Scenario10" precedes "Scenario2" because '1' is below '2'.
    // The Sand names lead because 'a' is below 'c'.
    const std::vector<std::u16string> expected = {
        u"SandScenario1", u"SandScenario10", u"SandScenario11", u"SandScenario12", u"SandScenario2",
        u"SandScenario3", u"SandScenario4",  u"SandScenario5",  u"SandScenario6",  u"SandScenario7",
        u"SandScenario8", u"SandScenario9",  u"Scenario1",      u"Scenario10",     u"Scenario11",
        u"Scenario12",    u"Scenario2",      u"Scenario3",      u"Scenario4",      u"Scenario5",
        u"Scenario6",     u"Scenario7",      u"Scenario8",      u"Scenario9"};
    ASSERT_EQ(progress.ScenarioCount(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(progress.ScenarioAt(static_cast<std::int32_t>(i)), expected[i]) << i;
    }
    EXPECT_TRUE(progress.ScenarioAt(-1).empty());
    EXPECT_TRUE(progress.ScenarioAt(24).empty());

    // A new list replaces the old one.
    progress.LoadScenarioList(2, 1);
    ASSERT_EQ(progress.ScenarioCount(), 3u);
    EXPECT_EQ(progress.ScenarioAt(0), u"SandScenario1");
    EXPECT_EQ(progress.ScenarioAt(2), u"Scenario2");
}

// The file-size limit makes the write fail half-way.
TEST_F(ScenarioProgressTest, AFailedWriteKeepsTheOldFileAndLogsOnce) {
    const fs::path game = CopyGame("twelve-json");
    const std::string old_file = test::ReadFileBytes(game / "progress.json");
    ScenarioProgress progress(game);
    progress.LoadProgress();
    std::vector<std::string> lines;
    foundation::SetLogRawHook([&lines](const char* message) { lines.emplace_back(message); });

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process when a write passes the limit; ignored, it lets the
    // write return an error instead.
    const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Only the soft limit is lowered, so the process may raise it again afterwards. The document
    // is longer than 16 bytes, so it cannot be written whole.
    limited.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The result is kept and checked only after the limit, the signal handler and the log hook are
    // restored, since the limit applies to every file the process writes, including redirected
    // test output. The hook also refers to the local list of lines.
    const bool recorded = progress.CompleteScenario();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous_handler);
    foundation::SetLogRawHook(nullptr);

    // The win still counts although it could not be saved.
    EXPECT_TRUE(recorded);
    EXPECT_EQ(test::ReadFileBytes(game / "progress.json"), old_file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("progress: cannot write progress.json: ", 0), 0u) << lines[0];
    // The old progress.json and one other entry of the fixture make two; a leftover temporary file
    // would be a third.
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(game), fs::directory_iterator()).size(), 2u)
        << "a temporary file was left behind";
}

using ScenarioProgressDeathTest = ScenarioProgressTest;

TEST_F(ScenarioProgressDeathTest, AnUnreadableCampaignEndsTheProgram) {
    const fs::path game = CopyGame("two-none");
    test::WriteFileBytes(game / "packs" / "base" / "scenarios" / "campaign.json", "{");
    // The statement runs in a child process, so its exit and its change to the launch options do
    // not reach the other tests. The log has to go to standard error because that is the text the
    // pattern is matched against.
    EXPECT_EXIT(
        {
            test::LogToStandardError();
            foundation::GetLaunchOptions().Headless = false;
            ScenarioProgress progress(game);
            progress.LoadProgress();
        },
        ::testing::ExitedWithCode(5), "FatalError: Campaign: .*campaign\\.json: .*\\. Import the game data again");
}

}  // namespace
}  // namespace tdm::game
