// The standalone host's start-up: the init sequence's table, and
// OpenLogAndStart on a small game directory, each run in a child process of
// its own (the start-up installs process-wide hooks and state).
#include "tidemoor/StartUp.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestSupport.h"
#include "foundation/Counter.h"
#include "foundation/TextConversion.h"
#include "platform/DebuggerEcho.h"
#include "foundation/InstanceLock.h"
#include "tidemoor/InitRows.h"
#include "tidemoor/PlatformMain.h"

namespace tdm::program {
namespace {

using foundation::InitStepKind;

// Checks the order and kinds of the start-up steps, then runs the start-up itself and judges it by
// exit code and log text. ExpectStart runs OpenLogAndStart in a child process, so the hooks and
// environment it changes vanish with the child; the parent learns the outcome from the exit status
// and from two files, the program's log and a copy of the debugger echo. The helpers cut those
// files into lines, strip the prefix and search for messages by their beginning. The lock test
// goes one step further and runs PlatformMain in the child while the parent holds the instance
// lock.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The message of a log line, without its time and thread prefix.
std::string Message(const std::string& line) {
    // The search starts at the "][" between the two brackets, so "[12:34:56.789][ 123] init done"
    // gives "init done", and a later "] " inside the message does no harm. A line without the
    // prefix finds nothing and is returned whole.
    const std::size_t end = line.find("] ", line.find("]["));
    return end == std::string::npos ? line : line.substr(end + 2);
}

std::vector<std::string> Messages(const std::filesystem::path& log) {
    std::vector<std::string> messages;
    for (const std::string& line : Lines(test::ReadFileBytes(log))) {
        messages.push_back(Message(line));
    }
    return messages;
}

bool Holds(const std::vector<std::string>& messages, const std::string& prefix) {
    for (const std::string& message : messages) {
        // rfind with position 0 can match only at the start, so this is a prefix test that does
        // not scan the rest of the message.
        if (message.rfind(prefix, 0) == 0) {
            return true;
        }
    }
    return false;
}

TEST(InitRowsTest, TheTablePinsTheStepsNamesOrderAndKinds) {
    // Order matters to the other tests too: the configuration comes before the pack check, that
    // before the two Gui loads, and Providers::RegisterTestDrives directly follows
    // FeedbackManager::LoadVocabulary, which ExpectStart uses to tell how far a start got.
    const std::vector<std::string_view> expected{
        "InstallInvariantHooks", "LoadProgramConfig", "DropDebuggerEchoWhenHeadless", "ValidatePack",
        "GuiContent::Load", "GuiLayouts::Load", "InitInstanceLockPath", "InstallPlatformMainReport",
        "InstallHiddenMode", "SelectInputBackend", "InitDisplayResolutions", "InstallBitmapFontDriver",
        "InstallFrameLimiter", "InstallWorldParamsCallDriver", "InitScriptedSoundRoot", "InstallLoopSoundDriver",
        "InstallTextFindKeyDriver", "InstallImageDrivers", "Blit::InstallVerificationDrivers", "InitSampleBackend",
        "InitGridDataRoot", "InstallGuiManagerDrivers", "InitIslandImageDir", "World::RegisterProbeTests",
        "SpriteAnim::InitDirectory", "SpriteBank::InitDirectory", "WorldScript::InstallTestDrivers",
        "InstallGuestDrivers", "RegisterPerformerLifecycleFixture", "Furniture::InstallDrawHook",
        "World::InstallDailyStatsTestDriver", "World::InstallPostTestDrivers", "Weather::InstallTestDrivers",
        "Building::RegisterSerialThoughtFixture", "Guest::RegisterScriptFunctions", "ObjectScript::LoadVocabulary",
        "WorldScript::LoadVocabulary", "FeedbackManager::LoadVocabulary", "Providers::RegisterTestDrives",
        "EventManager::InstallTestDrivers", "FerryManager::InstallTestDrivers", "RepairManager::InstallTestDrivers",
        "CleaningManager::InstallTestDrivers", "FeedbackManager::InstallTestDrivers", "World::InstallTestDrivers",
        "InstallGameCoreDrivers", "InstallGuiModeDrivers", "InstallGuiSortDriver", "SaveSlots::RegisterDrivers",
        "InstallGuiPlaceModeDrivers", "InstallGuiActionDrivers", "InstallGuiControlDrivers",
        "InstallGuiListDrivers", "InstallGuiTableDrivers", "PaletteModifiers::InstallDriver",
        "InstallSpriteSceneHooks", "StartAutotest", "RegisterHeadlessRunner"};
    const std::span<const foundation::InitStep> steps = ProgramInitSteps();
    EXPECT_EQ(foundation::InitStepNames(steps), expected);

    // The first seven are the configuration and content steps (the pack check
    // the only one with a result); of the 51 after them, 47 are gates.
    for (std::size_t i = 0; i < 7; ++i) {
        // Index 3 is ValidatePack, counting from 0.
        EXPECT_EQ(steps[i].kind, i == 3 ? InitStepKind::PackCheck : InitStepKind::Plain) << steps[i].name;
    }
    // Gathers whatever is not a gate, so a row of another kind appears by name in the failure.
    // With 58 rows, 58 - 7 - 4 leaves the 47 gates.
    std::vector<std::string_view> plain;
    for (std::size_t i = 7; i < steps.size(); ++i) {
        if (steps[i].kind != InitStepKind::Gate) {
            plain.emplace_back(steps[i].name);
        }
    }
    EXPECT_EQ(plain, (std::vector<std::string_view>{"InitScriptedSoundRoot", "InstallLoopSoundDriver",
                                                   "InitSampleBackend", "InitGridDataRoot"}));
}

// A game directory with a pack holding only the feedback vocabulary, and a
// child process that runs the start-up in it.
class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        game_ = scratch_.path() / "game";
        std::filesystem::create_directories(game_ / "packs" / "base" / "scripts");
        // An empty JSON object is enough for the pack check to pass.
        test::WriteFileBytes(game_ / "packs" / "base" / "pack.json", "{}");
        // The start ends with 4 when this file is absent, so a good start needs a real vocabulary
        // here.
        std::filesystem::copy_file(TDM_GOLDEN_FEEDBACK_VOCABULARY,
                                   game_ / "packs" / "base" / "scripts" / "feedback_vocabulary.json");
    }

    // Runs OpenLogAndStart in a child with the environment `variables`
    // (name, value); the child exits with 10 x the result, plus 1 when the
    // drivers of the row after the feedback vocabulary were installed.
    void ExpectStart(const std::vector<std::pair<const char*, const char*>>& variables, int expected) {
        // The trailing slash is part of the directory text, and the log checks expect it.
        const std::string directory = game_.string() + "/";
        // Lies beside the game directory, not in it. The sink appends, so repeated starts in one
        // test add to the same file.
        const std::filesystem::path echo = scratch_.path() / "echo.txt";
        EXPECT_EXIT(
            {
                for (const auto& [name, value] : variables) {
                    ::setenv(name, value, 1);
                }
                platform::SetDebuggerEchoSink([echo](const char* line) {
                    // The stream is a temporary that closes at the end of the statement, so each
                    // line has reached the file before the child goes on or exits.
                    std::ofstream(echo, std::ios::app | std::ios::binary) << line;
                });
                const std::int32_t result = OpenLogAndStart(foundation::Utf8ToWide(directory));
                const foundation::Counter* providers = foundation::FindCounter("objects.providers-rebuild");
                std::exit(result * 10 + (providers != nullptr && providers->driver != nullptr ? 1 : 0));
            },
            ::testing::ExitedWithCode(expected), "");
    }

    std::vector<std::string> LogMessages() const { return Messages(game_ / "tidemoor.log"); }
    std::vector<std::string> Echoed() const { return Messages(scratch_.path() / "echo.txt"); }

    test::ScratchDirectory scratch_{"program-start"};
    std::filesystem::path game_;
};

TEST_F(StartUpTest, AGoodStartLogsBannerProcessLineConfigurationAndInitDone) {
    // The 30 set here has to come back twice below, in the configuration line and in the frame
    // limiter's line.
    ExpectStart({{"TDM_MAXFPS", "30"}}, 1);
    const std::vector<std::string> lines = Lines(test::ReadFileBytes(game_ / "tidemoor.log"));
    ASSERT_GE(lines.size(), 4u);
    // The thread number may be padded with spaces, and so may a day below 10.
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(\[\d\d:\d\d:\d\d\.\d{3}\]\[ *\d+\] ==== Tidemoor started )"
                                                      R"(\(built [A-Z][a-z]{2} [ 1-3]\d \d{4} \d\d:\d\d:\d\d\) ====)")))
        << lines[0];
    // The child runs the same executable as this process, so its own path is the one the log must
    // name.
    const std::string host = std::filesystem::read_symlink("/proc/self/exe").string();
    EXPECT_TRUE(std::regex_match(Message(lines[1]), std::regex("pid \\d+, game directory " + game_.string() +
                                                               "/, host " + host)))
        << lines[1];
    const std::vector<std::string> messages = LogMessages();
    EXPECT_TRUE(Holds(messages, "config: created default tidemoor.ini"));
    EXPECT_TRUE(Holds(messages, "config: Windowed=1 ConfineMouse=1 Scale=1 MaxFps=30 PlayMovie=1"));
    EXPECT_TRUE(Holds(messages, "instance lock: '"));
    EXPECT_TRUE(Holds(messages, "frame limiter: 30 FPS (SDL time)"));
    EXPECT_TRUE(Holds(messages, "feedback vocabulary loaded"));
    // Fatal, because the next line subtracts 2 from the size.
    ASSERT_GE(messages.size(), 2u);
    // The exit line comes last, which leaves "init done" second from the end.
    EXPECT_EQ(messages[messages.size() - 2], "init done");
    EXPECT_EQ(messages.back(), "process exit");
    EXPECT_TRUE(Holds(Echoed(), "init done")) << "a windowed host echoes every line";
}

TEST_F(StartUpTest, AnUnusablePackEndsTheStartWithEightBeforeTheGuiContent) {
    struct Case {
        const char* pack;
        std::string error;
    };
    // The first value breaks the rule for pack ids; the second is a well-formed id whose directory
    // does not exist, so it gets as far as the search for pack.json.
    const std::vector<Case> cases{
        {"Bad!", "TDM_PACK \"Bad!\" is not a pack id (lowercase letters, digits, _ and -)"},
        {"other", "no pack.json in " + game_.string() + "/packs/other"},
    };
    for (const Case& c : cases) {
        // Both cases share one game directory; lines left by the first could otherwise satisfy the
        // checks of the second.
        std::filesystem::remove(game_ / "tidemoor.log");
        ExpectStart({{"TDM_PACK", c.pack}}, 80);
        const std::vector<std::string> messages = LogMessages();
        EXPECT_TRUE(Holds(messages, "FatalError: pack: " + c.error + ". Import the game data again")) << c.pack;
        // The configuration is loaded two rows before the pack check, so its line is present even
        // though the start fails.
        EXPECT_TRUE(Holds(messages, "config: Windowed="));
        EXPECT_FALSE(Holds(messages, "gui content:")) << c.pack;
        EXPECT_FALSE(Holds(messages, "gui layouts:")) << c.pack;
        EXPECT_FALSE(Holds(messages, "init done")) << c.pack;
    }
}

TEST_F(StartUpTest, WithoutTheFeedbackVocabularyTheStartStopsAtItsRowWithFour) {
    // Only the vocabulary goes; pack.json stays, so the pack check still passes and the start
    // reaches the later row.
    std::filesystem::remove(game_ / "packs" / "base" / "scripts" / "feedback_vocabulary.json");
    ExpectStart({{"TDM_MAXFPS", "0"}}, 40);
    const std::vector<std::string> messages = LogMessages();
    // The object and world script vocabularies are the two rows just before the failing one; their
    // messages show that the start got there.
    EXPECT_TRUE(Holds(messages, "object script: "));
    EXPECT_TRUE(Holds(messages, "world script parser: vocabulary "));
    EXPECT_TRUE(Holds(messages, "feedback vocabulary unavailable (cannot open)"));
    EXPECT_FALSE(Holds(messages, "init done"));
}

TEST_F(StartUpTest, AHeadlessRunEchoesNoLineToTheDebuggerAfterItsConfiguration) {
    // No file of this name is created, yet the start must succeed: at this stage the variable only
    // has to select the headless mode.
    ExpectStart({{"TDM_HEADLESS", "a.replay"}}, 1);
    const std::vector<std::string> echoed = Echoed();
    ASSERT_FALSE(echoed.empty());
    EXPECT_EQ(echoed.front().rfind("pid ", 0), 0u) << "the hook is installed after the banner";
    // The configuration row logs this line and the next row drops the echo, so it must be the last
    // one echoed.
    EXPECT_EQ(echoed.back().rfind("config: Windowed=1 ConfineMouse=1 Scale=1 MaxFps=0 PlayMovie=0", 0), 0u)
        << echoed.back();
    // The log file goes on after the echo has stopped.
    EXPECT_TRUE(Holds(LogMessages(), "init done"));
    EXPECT_TRUE(Holds(LogMessages(), "config: headless mode (replay), MaxFps=0 PlayMovie=0"));
}

// Another process holds the instance lock: the platform main builds and
// checks the static tables, WinMain quits at once, and the two reports give
// one entry, one WinMain and one static-table build.
TEST_F(StartUpTest, APlatformMainWithTheLockHeldElsewhereQuitsAndReportsOneRun) {
    const std::string directory = game_.string() + "/";
    // The lock's name is made from the directory text, so parent and child must pass the same
    // string, slash included, to meet at one file.
    const std::filesystem::path lock_path = std::filesystem::temp_directory_path() /
                                            foundation::InstanceLockFileName(foundation::Utf8ToWide(directory));
    const int holder = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(holder, 0);
    // An flock belongs to the open file description, so the child's own open of the path conflicts
    // with this one. LOCK_NB makes the test fail rather than hang if the lock is already taken.
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    EXPECT_EXIT(
        {
            ::setenv("TDM_MAXFPS", "0", 1);
            if (OpenLogAndStart(foundation::Utf8ToWide(directory)) != 0) {
                // A separate code, so that a failed start is not taken for the result of
                // PlatformMain, which must be 0.
                std::exit(2);
            }
            const std::int32_t result = PlatformMain();
            for (const char* label : {"PlatformMainCalls", "StaticInit"}) {
                // Called after PlatformMain has returned, so the reports show the final counts:
                // one entry, one WinMain, one table build.
                foundation::FindCounter(label)->driver(1);
            }
            std::exit(result);
        },
        ::testing::ExitedWithCode(0), "");
    ::close(holder);
    // The lock file lies in the system's temporary directory, outside the scratch directory, so it
    // has to be removed by hand. EXPECT_EXIT has waited for the child by now, so the lock was held
    // throughout its run.
    std::filesystem::remove(lock_path);
    const std::vector<std::string> messages = LogMessages();
    EXPECT_TRUE(Holds(messages, "platform-main: WinMain quits (another instance holds the lock)"));
    EXPECT_TRUE(Holds(messages, "platform-main: WinMain returned 0"));
    EXPECT_TRUE(Holds(messages, "autotest: platform-main cpp-entry=1 cpp-winmain=1"));
    EXPECT_TRUE(Holds(messages, "autotest: static-init cpp-init=1 snapshot=1 hash="));
    EXPECT_FALSE(Holds(messages, "sdl window:")) << "no window is made";
}

TEST(ModuleFilePathTest, IsTheProgramsOwnPath) {
    // Compared as UTF-8, because the function returns wide text while the link is read as bytes.
    EXPECT_EQ(foundation::WideToUtf8(ModuleFilePath()), std::filesystem::read_symlink("/proc/self/exe").string());
}

}  // namespace
}  // namespace tdm::program
