// Script files and script lists as the runner reads them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "HarnessLog.h"
#include "harness/runner/ScriptParser.h"

namespace tdm::test {
namespace {

// Log lines name the full path, so the expected texts below are put together from this folder.
const std::filesystem::path kScripts = TDM_HARNESS_SCRIPT_DIR;

TEST(ScriptParser, LogsTheCountAfterExpansionOrRefusalAndFailsOnAMissingFile) {
    CapturedLog log;
    ParsedScript shorthands;
    ASSERT_TRUE(ParseScriptFile(kScripts / "shorthands.txt", false, shorthands));
    ParsedScript refused;
    // The second argument turns on headless refusal. Parsing still succeeds when commands are
    // refused; they go to the refused list and the logged count is what remains, here 0.
    ASSERT_TRUE(ParseScriptFile(kScripts / "refusals.txt", true, refused));
    ParsedScript missing;
    EXPECT_FALSE(ParseScriptFile(kScripts / "nothing.txt", false, missing));
    const std::string dir = PathToUtf8(kScripts);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{
                              "autotest: 31 commands from " + dir + "/shorthands.txt",
                              "autotest: 0 commands from " + dir + "/refusals.txt",
                              "autotest: cannot open script " + dir + "/nothing.txt",
                          }));
    // Six shorthands of five commands and the click without coordinates, kept whole.
    ASSERT_EQ(shorthands.commands.size(), 31u);
    EXPECT_EQ(shorthands.commands.back(), (ScriptCommand{"click", {"7"}, 7}));
    // A refusal is stored as ready text, the command in backquotes and its line. The headless
    // failure message carries it in this same form after "headless refuses".
    EXPECT_EQ(refused.refused.front(), "`shot` (line 2)");
}

TEST(ScriptParser, ListsJoinEntriesToTheirFolderAndRefuseEscapes) {
    CapturedLog log;
    std::vector<std::filesystem::path> two;
    ASSERT_TRUE(ReadScriptList(kScripts / "two.list", two));
    // Order is kept, each entry is joined to the list's own folder, and an entry in a subfolder is
    // allowed.
    EXPECT_EQ(two, (std::vector<std::filesystem::path>{kScripts / "pass.txt", kScripts / "sub/inner.txt"}));
    std::vector<std::filesystem::path> missing_second;
    ASSERT_TRUE(ReadScriptList(kScripts / "missing_second.list", missing_second));
    // Reading a list does not check that its scripts exist. The absent file still counts as an
    // entry and logs nothing here; it is reported when the runner comes to it.
    EXPECT_EQ(missing_second.size(), 3u);
    std::vector<std::filesystem::path> none;
    // Three different refusals, each with one log line in this order: a list without entries, an
    // entry that climbs out of the folder, and a list file that cannot be opened.
    EXPECT_FALSE(ReadScriptList(kScripts / "empty.list", none));
    EXPECT_FALSE(ReadScriptList(kScripts / "unsafe.list", none));
    EXPECT_FALSE(ReadScriptList(kScripts / "absent.list", none));
    const std::string dir = PathToUtf8(kScripts);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{
                              "autotest: script list " + dir + "/empty.list names no script",
                              "autotest: script list " + dir +
                                  "/unsafe.list line 2: ../pass.txt is not a path below the list's folder",
                              "autotest: cannot open script list " + dir + "/absent.list",
                          }));
}

}  // namespace
}  // namespace tdm::test
