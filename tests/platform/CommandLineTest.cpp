#include "platform/CommandLine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/GameDirectory.h"
#include "platform/HostEnvironment.h"
#include "platform/Launcher.h"
#include "platform/fakes/FakeProcessCalls.h"
#include "support/TestSupport.h"

namespace tdm::platform {
namespace {

using Json = nlohmann::ordered_json;

const std::vector<std::string> kHostVariables = {"TDM_HIDDEN",  "TDM_KEEP_SAVES", "TDM_SCRIPT",
                                                 "TDM_HEADLESS", "TDM_MAXFPS",     "TDM_PLAYMOVIE"};

// Runs the current directory elsewhere for one test.
class ScopedCurrentDirectory {
public:
    explicit ScopedCurrentDirectory(const std::filesystem::path& path) : saved_(std::filesystem::current_path()) {
        std::filesystem::current_path(path);
    }
    ~ScopedCurrentDirectory() { std::filesystem::current_path(saved_); }

private:
    std::filesystem::path saved_;
};

// One case of the table: the arguments after the program name and the
// variables set beforehand (all others of kHostVariables and TDM_PACK unset).
struct Case {
    std::vector<std::string> argv;
    std::map<std::string, std::string> env;
};

const std::vector<Case> kCases = {
    // No arguments: the default game directory, which holds no pack here.
    {{}, {}},
    // The settings window is offered for an imported pack as ShowSettings says, or when forced.
    {{"--game-dir", "imported"}, {}},
    {{"--game-dir", "quiet"}, {}},
    {{"--game-dir", "quiet", "--settings"}, {}},
    {{"--game-dir", "empty", "--settings"}, {}},
    {{"--game-dir", "dirpack", "--settings"}, {}},
    // Every suppressor wins over --settings.
    {{"--game-dir", "imported", "--settings", "--no-settings"}, {}},
    {{"--settings", "--game-dir", "imported", "--hidden"}, {}},
    {{"--game-dir", "imported", "--settings", "--no-entry"}, {}},
    {{"--game-dir", "imported", "--settings", "--script", "run.txt"}, {}},
    {{"--game-dir", "imported", "--settings", "--headless", "a.replay"}, {}},
    // The environment suppresses only with a non-empty value.
    {{"--game-dir", "imported"}, {{"TDM_SCRIPT", ""}}},
    {{"--game-dir", "imported"}, {{"TDM_SCRIPT", "x"}}},
    {{"--game-dir", "imported"}, {{"TDM_HIDDEN", "1"}}},
    {{"--game-dir", "imported"}, {{"TDM_HEADLESS", "h"}}},
    {{"--game-dir", "imported"}, {{"TDM_HEADLESS", ""}, {"TDM_HIDDEN", ""}}},
    // The active pack decides which pack.json counts.
    {{"--game-dir", "imported", "--settings"}, {{"TDM_PACK", "Bad!"}}},
    {{"--game-dir", "imported", "--settings"}, {{"TDM_PACK", "extra"}}},
    {{"--game-dir", "other", "--settings"}, {{"TDM_PACK", "extra"}}},
    {{"--game-dir", "other", "--settings"}, {{"TDM_PACK", ""}}},
    // Failures: a value-taking option last, a bare word, a case mismatch, both modes.
    {{"--game-dir"}, {}},
    {{"--max-fps"}, {}},
    {{"--hidden", "--script"}, {}},
    {{"save1.dat"}, {}},
    {{"--GAME-DIR", "x"}, {}},
    {{"-no-wait"}, {}},
    {{"--script", "a.txt", "--headless", "b.list"}, {}},
    {{"--headless", "b.list", "--script", "a.txt", "--no-settings"}, {}},
    // Headless files: replays, bots and chaos runs alone; scripts also as TDM_SCRIPT.
    {{"--headless", "run.REPLAY"}, {}},
    {{"--headless", "set.list"}, {}},
    {{"--headless", "/abs/plan.Bot"}, {}},
    {{"--headless", "storm.chaos"}, {{"TDM_SCRIPT", "kept"}}},
    {{"--headless", "x.chaos.txt"}, {}},
    // Values pass unchanged or made absolute; a later value replaces an earlier one.
    {{"--max-fps", "fast", "--movie", "--hidden", "--keep-saves", "--no-wait"}, {}},
    {{"--script", "s1", "--script", "dir/s2"}, {}},
    {{"--script", "/tmp/../x"}, {}},
    {{"--script", ""}, {{"TDM_SCRIPT", "from-user"}}},
    {{"--max-fps", "--movie"}, {}},
    {{}, {{"TDM_MAXFPS", "99"}, {"TDM_HIDDEN", "0"}}},
    // Game arguments and their quoting.
    {{"--", "x", "y z"}, {}},
    {{"--", "a\\\"b"}, {}},
    {{"--", "c d\\"}, {}},
    {{"--", "", "tab\there", "\"", "\\\\", "plain\\path", "caf\xc3\xa9 au lait"}, {}},
    {{"--no-entry", "--", "--game-dir", "q", "--hidden"}, {}},
    {{"--"}, {}},
    // The host's own command line and game directories in their forms.
    {{"--standalone-host", "--game-dir", "/srv/game", "--no-entry", "--", "p"}, {}},
    {{"--game-dir", "imported/"}, {}},
    {{"--game-dir", "a//"}, {}},
    {{"--game-dir", "/"}, {}},
    {{"--game-dir", "./rel/../g", "--no-wait"}, {}},
    // Help, alone or among other options; not in another case and never with a stray word.
    {{"--help"}, {}},
    {{"--game-dir", "imported", "-h"}, {}},
    {{"--help", "--bogus"}, {}},
    {{"--HELP"}, {}},
    {{"-help"}, {}},
};

// The record's fields, the window decision, the host's variables after the
// export and the host's argument vector, in the transcription's order.
Json Answer(const Case& c) {
    std::vector<const char*> argv{"Tidemoor"};
    for (const std::string& argument : c.argv) {
        argv.push_back(argument.c_str());
    }
    fakes::CapturedConsole console;
    CommandLineOptions options;
    if (!ParseLaunchOptions(static_cast<int>(argv.size()), argv.data(), options, console.Streams().err)) {
        return Json{{"ok", false}, {"stderr", console.Err()}};
    }
    EXPECT_EQ(console.Err(), "");
    Json answer{{"ok", true}};
    answer["options"] = Json{{"game_dir", options.game_dir},
                             {"game_args", options.game_args},
                             {"wait", options.wait},
                             {"hidden", options.hidden},
                             {"keep_saves", options.keep_saves},
                             {"script", options.script},
                             {"max_fps", options.max_fps},
                             {"movie", options.movie},
                             {"headless", options.headless},
                             {"standalone_host", options.standalone_host},
                             {"entry", options.entry},
                             {"settings", options.settings},
                             {"no_settings", options.no_settings},
                             {"help", options.help}};
    answer["show"] = ShouldShowSettingsWindow(options);
    ExportHostOptions(options);
    Json exports = Json::array();
    for (const std::string& name : kHostVariables) {
        const char* value = std::getenv(name.c_str());
        exports.push_back(Json::array({name, value != nullptr ? Json(value) : Json(nullptr)}));
    }
    answer["exports"] = exports;
    answer["host"] = HostArguments("EXE", options);
    return answer;
}

// The parser, the quoting, the exports, the settings-window decision and the
// host's arguments against an independent transcription, over one table.
TEST(CommandLineTest, EqualsTheTranscriptionOverTheCaseTable) {
    test::ScratchDirectory scratch("command-line");
    const std::filesystem::path root = scratch.path();
    std::filesystem::create_directories(root / "imported/packs/base");
    test::WriteFileBytes(root / "imported/packs/base/pack.json", "{}");
    test::WriteFileBytes(root / "imported/tidemoor.ini", "[Launcher]\r\nShowSettings=1\r\n");
    std::filesystem::create_directories(root / "imported/packs/extra");  // a pack directory without pack.json
    std::filesystem::create_directories(root / "quiet/packs/base");
    test::WriteFileBytes(root / "quiet/packs/base/pack.json", "{}");
    test::WriteFileBytes(root / "quiet/tidemoor.ini", "; edited\r\n[Launcher]\r\nShowSettings = 0\r\n");
    std::filesystem::create_directories(root / "other/packs/extra");
    test::WriteFileBytes(root / "other/packs/extra/pack.json", "{}");
    std::filesystem::create_directories(root / "dirpack/packs/base/pack.json");  // a directory, not a file
    std::filesystem::create_directories(root / "empty");

    const ScopedCurrentDirectory cwd(root);
    std::vector<std::unique_ptr<test::ScopedEnv>> saved;
    for (const std::string& name : kHostVariables) {
        saved.push_back(std::make_unique<test::ScopedEnv>(name));
    }
    saved.push_back(std::make_unique<test::ScopedEnv>("TDM_PACK"));

    Json world{{"cwd", std::filesystem::current_path().string()},
               {"default_game_dir", DefaultGameDirectory()},
               {"fallback", kFallbackGameDirectory},
               {"dirs",
                {{"imported", {{"packs", {"base"}}, {"show", 1}}},
                 {"quiet", {{"packs", {"base"}}, {"show", 0}}},
                 {"other", {{"packs", {"extra"}}, {"show", 1}}},
                 {"dirpack", {{"packs", Json::array()}, {"show", 1}}},
                 {"empty", {{"packs", Json::array()}, {"show", 1}}}}}};
    std::string cases = world.dump() + "\n";
    std::vector<std::string> answers;
    for (const Case& c : kCases) {
        for (auto& variable : saved) {
            variable->Unset();
        }
        for (const auto& [name, value] : c.env) {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
        Json line{{"argv", c.argv}, {"env", c.env}};
        cases += line.dump() + "\n";
        answers.push_back(Answer(c).dump());
    }
    test::ExpectProgramAnswers({TDM_PYTHON, TDM_PROCESS_ENTRY_SCRIPT}, cases, answers, "case");
}

TEST(CommandLineTest, QuotingFollowsTheBackslashRule) {
    const struct {
        const char* text;
        const char* quoted;
    } cases[] = {
        {"plain", "plain"},
        {"", "\"\""},
        {"y z", "\"y z\""},
        {"a\\\"b", "\"a\\\\\\\"b\""},    // a, 3 backslashes, quote, b
        {"c d\\", "\"c d\\\\\""},        // the trailing backslash doubled before the closing quote
        {"back\\slash", "back\\slash"},  // nothing to quote: unchanged
        {"in\\ side", "\"in\\ side\""},  // a backslash before a blank stays single
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QuoteCommandLineArgument(c.text), c.quoted) << c.text;
    }
}

TEST(CommandLineTest, DefaultGameDirectoryPrefersDataThenUserdataThenTheFallback) {
    test::ScratchDirectory scratch("default-game-dir");
    const std::string base = scratch.path().string() + "/";
    EXPECT_EQ(DefaultGameDirectoryFor(std::nullopt), kFallbackGameDirectory);
    EXPECT_EQ(DefaultGameDirectoryFor(base), kFallbackGameDirectory);
    // A file named userdata is not the release layout.
    test::WriteFileBytes(scratch.path() / "userdata", "");
    EXPECT_EQ(DefaultGameDirectoryFor(base), kFallbackGameDirectory);
    std::filesystem::remove(scratch.path() / "userdata");
    std::filesystem::create_directory(scratch.path() / "userdata");
    EXPECT_EQ(DefaultGameDirectoryFor(base), base + "userdata");
    // The original game's Data, in the case it was installed with, wins.
    std::filesystem::create_directory(scratch.path() / "DATA");
    EXPECT_EQ(DefaultGameDirectoryFor(base), base);
}

}  // namespace
}  // namespace tdm::platform
