/*
 * Runs LoadProgramConfig and StoreWindowedSetting against a scratch game directory and checks
 * three results: the process-wide LaunchOptions record, the captured "config: " log lines and the
 * bytes of tidemoor.ini. The ini file and the environment must be in place before
 * LoadProgramConfig is called, since a test can only look at what that call made of them. Tests
 * that load more than once call Reset in between, because options, variables, files and captured
 * lines would otherwise carry over from one run to the next.
 */
#include "foundation/LaunchConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/LaunchOptions.h"
#include "foundation/Log.h"
#include "support/TestSupport.h"

namespace tdm::foundation {
namespace {

namespace fs = std::filesystem;

constexpr const char* kVariables[] = {"TDM_SCRIPT",   "TDM_HEADLESS",  "TDM_SCALE",       "TDM_WINDOWED",
                                      "TDM_MAXFPS",   "TDM_PLAYMOVIE", "TDM_CONFINEMOUSE"};

// Gives every test a fresh launch-options record, an environment without the
// launcher's variables, an empty game directory and the "config: " log lines;
// everything is put back afterwards.
class LaunchConfigTest : public ::testing::Test {
protected:
    // The options are copied and the variables remembered before Reset overwrites both. Reset
    // comes last, so it also drops lines captured while the fixture was being set up.
    void SetUp() override {
        saved_options_ = GetLaunchOptions();
        for (const char* name : kVariables) {
            saved_env_.emplace_back(name);
        }
        SetLogRawHook([this](const char* message) {
            const std::string text(message);
            // Searching backwards from position 0 can only match at the very start, so this is a
            // prefix test: text with "config: " further in is ignored.
            if (text.rfind("config: ", 0) == 0) {
                const std::lock_guard<std::mutex> lock(mutex_);
                lines_.push_back(text);
            }
        });
        Reset();
    }

    // The hook captures this fixture and goes first, so that no later log line reaches a fixture
    // that is being torn down. Clearing saved_env_ destroys the ScopedEnv objects, which is what
    // restores the variables.
    void TearDown() override {
        SetLogRawHook({});
        saved_env_.clear();
        GetLaunchOptions() = saved_options_;
    }

    // The state before start-up: initial options, no launcher variables, an
    // empty game directory, no lines.
    void Reset() {
        GetLaunchOptions() = LaunchOptions{};
        for (test::ScopedEnv& variable : saved_env_) {
            variable.Unset();
        }
        // Removing the whole tree also gets rid of a tidemoor.ini that is a directory, as one of
        // the tests makes it.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const std::lock_guard<std::mutex> lock(mutex_);
        lines_.clear();
    }

    // Writes to the environment directly, past the ScopedEnv objects. Only names listed in
    // kVariables are unset by Reset and restored by TearDown, so a new variable must be added
    // there too. An empty value leaves the variable set but empty, which several cases tell apart
    // from unset.
    void SetEnv(const std::vector<std::pair<const char*, std::string>>& env) {
        for (const auto& [name, value] : env) {
            ::setenv(name, value.c_str(), 1);
        }
    }

    // Returns a copy made under the lock, so callers can walk the lines without holding the mutex.
    std::vector<std::string> Lines() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }

    // Compares whole lines, not parts of them: the expected text must match to the last character.
    bool Logged(const std::string& line) {
        const std::vector<std::string> lines = Lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    fs::path ini() const { return dir_ / "tidemoor.ini"; }

    // Must stay declared before dir_, which reads its path during member initialisation.
    test::ScratchDirectory scratch_{"launch"};
    const fs::path dir_ = scratch_.path();

private:
    LaunchOptions saved_options_;
    // One per launcher variable, put back when cleared.
    std::deque<test::ScopedEnv> saved_env_;
    // Guards lines_, which the log hook appends to and Reset and Lines use.
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

struct ConfigCase {
    const char* name;
    std::optional<std::string> ini;  // absent: no tidemoor.ini
    std::vector<std::pair<const char*, std::string>> env;
    std::string summary;                // the last "config: " line
    std::vector<std::string> logged;    // further lines that must appear
    std::vector<std::string> unlogged;  // lines that must not appear
};

const std::string kCreated = "config: created default tidemoor.ini";
const std::string kScript = "config: script mode, MaxFps=0 PlayMovie=0 unless overridden";
const std::string kHeadlessReplay = "config: headless mode (replay), MaxFps=0 PlayMovie=0";
const std::string kHeadlessScript = "config: headless mode (script), MaxFps=0 PlayMovie=0";
const std::string kInvalidScale = "config: invalid Scale, using 1";

// The atoi-like row shows the reading of overrides: " +2x" gives 2, which counts as Windowed=1; "
// -7abc" gives -7; "abc" gives 0; "-0x5" stops at the x and gives 0.
const std::vector<ConfigCase>& ConfigCases() {
    // The two long TDM_SCALE rows mark the length limit. "2." with 61 zeros is 63 bytes and is
    // read as 2; with 62 zeros it is 64 bytes and invalid, and the result is then 1, not the 3
    // from the file.
    static const std::vector<ConfigCase> cases = {
        {"no file, no environment", std::nullopt, {},
         "config: Windowed=1 ConfineMouse=1 Scale=1 MaxFps=60 PlayMovie=1", {kCreated}, {kScript, kInvalidScale}},
        {"file values, negative cap kept",
         "[Display]\r\nWindowed=0\r\nConfineMouse=0\r\nScale=2.5\r\nMaxFps=-1\r\n[Intro]\r\nPlayMovie=0\r\n", {},
         "config: Windowed=0 ConfineMouse=0 Scale=2.5 MaxFps=-1 PlayMovie=0", {}, {kCreated}},
        {"empty TDM_SCRIPT is script mode", std::nullopt, {{"TDM_SCRIPT", ""}},
         "config: Windowed=1 ConfineMouse=1 Scale=1 MaxFps=0 PlayMovie=0", {kScript}, {kHeadlessScript}},
        {"empty TDM_HEADLESS is no headless mode", std::nullopt, {{"TDM_HEADLESS", ""}},
         "config: Windowed=1 ConfineMouse=1 Scale=1 MaxFps=60 PlayMovie=1", {}, {kHeadlessReplay}},
        {"TDM_MAXFPS wins over script mode", std::nullopt, {{"TDM_SCRIPT", "a.script"}, {"TDM_MAXFPS", "30"}},
         "config: Windowed=1 ConfineMouse=1 Scale=1 MaxFps=30 PlayMovie=0", {kScript}, {}},
        {"TDM_PLAYMOVIE wins over headless mode", "[Display]\r\nMaxFps=120\r\n",
         {{"TDM_HEADLESS", "run.replay"}, {"TDM_PLAYMOVIE", "1"}},
         "config: Windowed=1 ConfineMouse=1 Scale=1 MaxFps=0 PlayMovie=1", {kHeadlessReplay}, {kScript}},
        {"headless script run", std::nullopt, {{"TDM_HEADLESS", "1"}, {"TDM_SCRIPT", "a.script"}},
         "config: Windowed=1 ConfineMouse=1 Scale=1 MaxFps=0 PlayMovie=0", {kScript, kHeadlessScript}, {}},
        {"overrides read like atoi", "[Display]\r\nWindowed=0\r\n",
         {{"TDM_WINDOWED", " +2x"}, {"TDM_MAXFPS", " -7abc"}, {"TDM_PLAYMOVIE", "abc"},
          {"TDM_CONFINEMOUSE", "-0x5"}},
         "config: Windowed=1 ConfineMouse=0 Scale=1 MaxFps=-7 PlayMovie=0", {}, {}},
        {"long TDM_SCALE voids a valid file Scale", "[Display]\r\nScale=3\r\n",
         {{"TDM_SCALE", "2." + std::string(62, '0')}},
         "config: Windowed=1 ConfineMouse=1 Scale=1 MaxFps=60 PlayMovie=1", {kInvalidScale}, {}},
        {"TDM_SCALE of 63 bytes replaces the file Scale", "[Display]\r\nScale=3\r\n",
         {{"TDM_SCALE", "2." + std::string(61, '0')}},
         "config: Windowed=1 ConfineMouse=1 Scale=2 MaxFps=60 PlayMovie=1", {}, {kInvalidScale}},
    };
    return cases;
}

TEST_F(LaunchConfigTest, SummaryLineReflectsFileEnvironmentAndRunMode) {
    for (const ConfigCase& c : ConfigCases()) {
        SCOPED_TRACE(c.name);
        Reset();
        if (c.ini) {
            test::WriteFileBytes(ini(), *c.ini);
        }
        SetEnv(c.env);

        LoadProgramConfig(dir_);

        const std::vector<std::string> lines = Lines();
        // Stops the test here when nothing was logged, since back() on an empty vector is
        // undefined. The summary is expected to be the last line of the load.
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), c.summary);
        for (const std::string& line : c.logged) {
            EXPECT_TRUE(Logged(line)) << line;
        }
        for (const std::string& line : c.unlogged) {
            EXPECT_FALSE(Logged(line)) << line;
        }
        // The path is recorded in every case, whether or not the file existed before the load,
        // because StoreWindowedSetting writes to it later.
        EXPECT_EQ(GetLaunchOptions().SettingsPath, ini());
    }
}

TEST_F(LaunchConfigTest, ScaleAcceptsOnlyWholeFiniteNumbersFromOneToFour) {
    struct ScaleCase {
        std::string file_value;
        std::optional<std::string> env;
        double expected;  // 0: the invalid-Scale line and 1
    };
    // Both ends of the range count: 4 is accepted, 4.01 is not. Double quotes around a number are
    // dropped, a leading blank is allowed (" 3") and a trailing one is not ("3 ", or '2 ' within
    // quotes). A set variable replaces the file value even when it is empty, so file 2 with an
    // empty TDM_SCALE is invalid.
    const ScaleCase cases[] = {
        {"4", std::nullopt, 4.0},      {"1.5", std::nullopt, 1.5},  {"\"2\"", std::nullopt, 2.0},
        {"1e0", std::nullopt, 1.0},    {"1", " 3", 3.0},            {"4.01", std::nullopt, 0},
        {"0.5", std::nullopt, 0},      {"2x", std::nullopt, 0},     {"nan", std::nullopt, 0},
        {"inf", std::nullopt, 0},      {"0x2", std::nullopt, 0},    {"2,5", std::nullopt, 0},
        {"'2 '", std::nullopt, 0},     {"", std::nullopt, 0},       {"2", "", 0},
        {"2", "3 ", 0},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE("file '" + c.file_value + "' env '" + c.env.value_or("(unset)") + "'");
        Reset();
        test::WriteFileBytes(ini(), "[Display]\r\nScale=" + c.file_value + "\r\n");
        if (c.env) {
            SetEnv({{"TDM_SCALE", *c.env}});
        }

        LoadProgramConfig(dir_);

        EXPECT_EQ(GetLaunchOptions().Scale, c.expected == 0 ? 1.0 : c.expected);
        // Checks both directions: the line must appear for a refused value and must be absent for
        // an accepted one, including an accepted 1, which the number alone could not tell from the
        // fallback.
        EXPECT_EQ(Logged(kInvalidScale), c.expected == 0);
    }
}

TEST_F(LaunchConfigTest, HeadlessRunsRecordTheirKindAndFile) {
    // The two UTF-8 bytes C3 A9 must arrive in HeadlessFile as the single UTF-16 unit U+00E9.
    SetEnv({{"TDM_HEADLESS", "bots/r\xC3\xA9sort.replay"}});
    LoadProgramConfig(dir_);
    const LaunchOptions& replay = GetLaunchOptions();
    EXPECT_TRUE(replay.Headless);
    EXPECT_FALSE(replay.HeadlessScript);
    EXPECT_EQ(replay.HeadlessFile, u"bots/r\u00E9sort.replay");
    EXPECT_EQ(replay.MaxFps, 0);
    EXPECT_FALSE(replay.PlayMovie);

    // Clears the replay name of the first run, so that the empty HeadlessFile below is not judged
    // against leftovers. With both variables set, the run is a script run and records no replay
    // file.
    Reset();
    SetEnv({{"TDM_HEADLESS", "bots/a.replay"}, {"TDM_SCRIPT", "tests/a.script"}});
    LoadProgramConfig(dir_);
    const LaunchOptions& script = GetLaunchOptions();
    EXPECT_TRUE(script.Headless);
    EXPECT_TRUE(script.HeadlessScript);
    EXPECT_TRUE(script.HeadlessFile.empty());
}

TEST_F(LaunchConfigTest, UnreadableSettingsGiveDefaultsAndAreNotReplaced) {
    fs::create_directory(ini());  // exists, but is no file that can be read
    GetLaunchOptions().Windowed = false;  // current values are the defaults of missing keys

    LoadProgramConfig(dir_);

    // An existing but unreadable path must not be taken for a missing file. Windowed=0 in the
    // summary comes from the option set before the load; the other values are the initial ones.
    EXPECT_FALSE(Logged(kCreated));
    EXPECT_EQ(Lines().back(), "config: Windowed=0 ConfineMouse=1 Scale=1 MaxFps=60 PlayMovie=1");
    EXPECT_TRUE(fs::is_directory(ini()));
}

TEST_F(LaunchConfigTest, StoreWindowedRewritesOnlyTheWindowedLine) {
    LoadProgramConfig(dir_);
    std::string expected = test::ReadFileBytes(ini());
    // The line end is part of the search, so only a complete value of 1 matches. The ten
    // characters replaced below are "Windowed=1" without the line end, and every other byte must
    // stay as it was.
    const std::size_t at = expected.find("Windowed=1\r\n");
    ASSERT_NE(at, std::string::npos);
    expected.replace(at, 10, "Windowed=0");

    StoreWindowedSetting(false);

    EXPECT_FALSE(GetLaunchOptions().Windowed);
    EXPECT_EQ(test::ReadFileBytes(ini()), expected);
    EXPECT_FALSE(Logged("config: could not store Windowed"));
}

TEST_F(LaunchConfigTest, StoreWindowedInScriptedRunLeavesFileUntouched) {
    SetEnv({{"TDM_SCRIPT", "tests/a.script"}});
    LoadProgramConfig(dir_);
    const std::string before = test::ReadFileBytes(ini());
    // The option has to start out true, or the check for false below would prove nothing.
    ASSERT_TRUE(GetLaunchOptions().Windowed);

    StoreWindowedSetting(false);

    EXPECT_FALSE(GetLaunchOptions().Windowed);
    EXPECT_EQ(test::ReadFileBytes(ini()), before);
}

TEST_F(LaunchConfigTest, StoreWindowedLogsAFailedWrite) {
    // Sets the path by hand instead of loading, so the write fails for want of the parent folder.
    // The option must change all the same, and the folder must not be created.
    GetLaunchOptions().SettingsPath = dir_ / "missing-folder" / "tidemoor.ini";

    StoreWindowedSetting(false);

    EXPECT_FALSE(GetLaunchOptions().Windowed);
    EXPECT_TRUE(Logged("config: could not store Windowed"));
    EXPECT_FALSE(fs::exists(dir_ / "missing-folder"));
}

}  // namespace
}  // namespace tdm::foundation
