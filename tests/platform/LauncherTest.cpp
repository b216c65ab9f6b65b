/*
 * Runs the program's entry point, RunProcessMain, with made-up command lines and checks the exit
 * code, the console text and the host launch that comes out. Starting the host, the console and
 * the host's own start-up are reached through one ProcessCalls table, which the fixture fills with
 * fakes that record what they were asked. The last test leaves the table aside and starts /bin/sh
 * through StartHostProcess. The environment stays the real one: the launcher exports options into
 * it, so what one run exports is still there for the next run in the same test.
 */
#include "platform/Launcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CommandLine.h"
#include "platform/ProcessEntry.h"
#include "platform/fakes/FakeProcessCalls.h"
#include "support/TestSupport.h"

namespace tdm::platform {
namespace {

using Arguments = std::vector<std::string>;

// Tests change starter_.outcome after the constructor has stored starter_.Starter() in calls_, so
// the stored callable works on the live fake. calls_ is declared last and therefore destroyed
// first, before the fakes it reaches into.
class LauncherTest : public ::testing::Test {
protected:
    LauncherTest() {
        // A TDM_HIDDEN left over from the calling shell would suppress the settings window and
        // change what the tests see, so each one starts with these variables unset.
        for (test::ScopedEnv* variable : {&hidden_, &script_, &headless_, &pack_, &keep_saves_}) {
            variable->Unset();
        }
        calls_.launcher.start_host = starter_.Starter();
        calls_.launcher.executable = "/opt/game/Tidemoor";
        calls_.launcher.console = console_.Streams();
        // The host's side is tied to the fixture's console here. A test that puts a local console
        // into calls_.launcher.console redirects the launcher's output only.
        calls_.host = startup_.Calls(console_);
    }

    // Puts the program name in front, so Run({"--help"}) passes argc 2. The pointers refer to the
    // strings in arguments, which outlive the call, and the list has no closing null pointer: argc
    // alone bounds it.
    int Run(const Arguments& arguments) {
        std::vector<const char*> argv{"Tidemoor"};
        for (const std::string& argument : arguments) {
            argv.push_back(argument.c_str());
        }
        return RunProcessMain(static_cast<int>(argv.size()), argv.data(), calls_);
    }

    // The presence of this file is what makes the settings window due in these tests; an empty
    // JSON object is enough.
    void ImportPack() {
        std::filesystem::create_directories(scratch_.path() / "packs/base");
        test::WriteFileBytes(scratch_.path() / "packs/base/pack.json", "{}");
    }

    test::ScratchDirectory scratch_{"launcher"};
    test::ScopedEnv hidden_{"TDM_HIDDEN"};
    test::ScopedEnv script_{"TDM_SCRIPT"};
    test::ScopedEnv headless_{"TDM_HEADLESS"};
    test::ScopedEnv pack_{"TDM_PACK"};
    test::ScopedEnv keep_saves_{"TDM_KEEP_SAVES"};
    fakes::CapturedConsole console_;
    fakes::FakeHostStarter starter_;
    fakes::FakeStartup startup_;
    ProcessCalls calls_;
};

TEST_F(LauncherTest, TheHostIsTheSameProgramInTheGameDirectoryAndItsCodeIsPassedOn) {
    const std::string game = scratch_.path().string();
    // An outcome is the start error followed by the exit code. 137 is 128 plus signal 9, which the
    // launcher returns unchanged and prints as 0x89.
    const struct {
        HostOutcome outcome;
        int exit_code;
        const char* printed;
    } cases[] = {
        {{0, 0}, 0, "standalone host exited with code 0 (0x00000000)\n"},
        {{0, 4}, 4, "standalone host exited with code 4 (0x00000004)\n"},
        // A host killed by SIGKILL.
        {{0, 137}, 137, "standalone host exited with code 137 (0x00000089)\n"},
    };
    for (const auto& c : cases) {
        // A new console for each case, so the whole output can be compared instead of a growing
        // text.
        fakes::CapturedConsole console;
        calls_.launcher.console = console.Streams();
        starter_.outcome = c.outcome;
        EXPECT_EQ(Run({"--game-dir", game + "/", "--no-settings", "--no-entry", "--", "a b", "c"}), c.exit_code);
        EXPECT_EQ(console.Out(), c.printed);
        EXPECT_EQ(console.Err(), "");
    }
    ASSERT_EQ(starter_.launches.size(), 3u);
    const HostLaunch& launch = starter_.launches.back();
    EXPECT_EQ(launch.program, "/opt/game/Tidemoor");
    // The game directory has lost the trailing slash it was given with, and --no-settings is gone
    // because it concerns the launcher alone. "a b" stays one argument without added quotes.
    EXPECT_EQ(launch.arguments, (Arguments{"/opt/game/Tidemoor", "--standalone-host", "--game-dir", game,
                                           "--no-entry", "--", "a b", "c"}));
    EXPECT_EQ(launch.working_directory, game);
    EXPECT_TRUE(launch.wait);
}

TEST_F(LauncherTest, WithoutWaitingTheLauncherReturnsZeroAtOnce) {
    // A code other than zero, so that a launcher which looked at the outcome would return 4 and
    // fail the check.
    starter_.outcome = {0, 4};
    EXPECT_EQ(Run({"--game-dir", scratch_.path().string(), "--no-wait"}), 0);
    ASSERT_EQ(starter_.launches.size(), 1u);
    EXPECT_FALSE(starter_.launches[0].wait);
    // The four are the program, --standalone-host, --game-dir and the directory; --no-wait is not
    // handed on.
    EXPECT_EQ(starter_.launches[0].arguments.size(), 4u);  // nothing after the game directory
    EXPECT_EQ(console_.Out(), "");
}

TEST_F(LauncherTest, AHostThatCannotStartGivesOne) {
    // With a start error set, the exit code beside it is ignored: the result is 1 and no "exited
    // with code" line is printed.
    starter_.outcome = {ENOENT, 0};
    EXPECT_EQ(Run({"--game-dir", scratch_.path().string()}), 1);
    EXPECT_EQ(console_.Err(), "error: standalone: posix_spawn (host) failed: No such file or directory\n");
    EXPECT_EQ(console_.Out(), "");
}

TEST_F(LauncherTest, TheOptionsAreInTheEnvironmentWhenTheHostStarts) {
    std::optional<std::string> seen_hidden, seen_script, seen_headless;
    // Reads the variables at the moment of the launch. Looking after Run would not show that they
    // were set before the host started.
    calls_.launcher.start_host = [&](const HostLaunch&) {
        const auto get = [](const char* name) -> std::optional<std::string> {
            const char* value = std::getenv(name);
            return value ? std::optional<std::string>(value) : std::nullopt;
        };
        seen_hidden = get("TDM_HIDDEN");
        seen_script = get("TDM_SCRIPT");
        seen_headless = get("TDM_HEADLESS");
        return HostOutcome{};
    };
    EXPECT_EQ(Run({"--game-dir", scratch_.path().string(), "--hidden", "--headless", "/runs/a.list"}), 0);
    EXPECT_EQ(seen_hidden, "1");
    EXPECT_EQ(seen_script, "/runs/a.list");
    // --headless with a path sets both variables to that path, so the script variable needs no
    // --script.
    EXPECT_EQ(seen_headless, "/runs/a.list");
}

TEST_F(LauncherTest, BadCommandLinesEndWithOneAndStartNothing) {
    // The last case shows that --help does not excuse an unknown option after it: the usage goes
    // to standard error and the code is 1, not 0.
    const struct {
        Arguments arguments;
        std::string err_start;
    } cases[] = {
        {{"--script", "a", "--headless", "b.replay"}, "error: --script and --headless exclude each other\n"},
        {{"--unknown"}, "Usage: Tidemoor [options] [-- <game arguments>]\n"},
        {{"--no-settings", "--game-dir"}, "Usage: Tidemoor [options] [-- <game arguments>]\n"},
        {{"--help", "--bogus"}, "Usage: Tidemoor [options] [-- <game arguments>]\n"},
    };
    for (const auto& c : cases) {
        fakes::CapturedConsole console;
        calls_.launcher.console = console.Streams();
        EXPECT_EQ(Run(c.arguments), 1);
        // rfind from position 0 gives 0 only when the text begins with err_start; the rest of the
        // usage is left open.
        EXPECT_EQ(console.Err().rfind(c.err_start, 0), 0u) << console.Err();
    }
    EXPECT_TRUE(starter_.launches.empty());
    EXPECT_TRUE(startup_.game_directories.empty());
}

TEST_F(LauncherTest, HelpPrintsTheUsageOnStandardOutputAndStartsNothing) {
    // The third case has a valid game directory, which would otherwise start a host.
    for (const Arguments& arguments : {Arguments{"--help"}, Arguments{"-h"},
                                       Arguments{"--game-dir", scratch_.path().string(), "--help"}}) {
        fakes::CapturedConsole console;
        calls_.launcher.console = console.Streams();
        EXPECT_EQ(Run(arguments), 0) << arguments.back();
        EXPECT_EQ(console.Out().rfind("Usage: Tidemoor [options] [-- <game arguments>]\n", 0), 0u) << console.Out();
        EXPECT_EQ(console.Err(), "") << arguments.back();
    }
    EXPECT_TRUE(starter_.launches.empty());
    EXPECT_TRUE(startup_.game_directories.empty());
}

TEST_F(LauncherTest, TheUsageNamesEveryOptionOnALineOfItsOwn) {
    fakes::CapturedConsole console;
    PrintUsage(console.Streams().out);
    const std::string usage = console.Out();
    const std::vector<std::string_view> names = CommandLineOptionNames();
    // The player's options, the settings window's two included.
    for (const std::string_view name : {"--game-dir", "--settings", "--no-settings", "--no-entry", "--keep-saves",
                                        "--help", "-h"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
    // The host switch is accepted on the command line, but it is the launcher's own and stays out
    // of the listed names.
    EXPECT_EQ(std::find(names.begin(), names.end(), "--standalone-host"), names.end());
    // A name counts as documented if it begins a line after two spaces or follows a comma as the
    // second name. A line "  --help, -h " covers both. The character after the match must be a
    // space or comma, so a name that is merely the beginning of a longer option does not pass;
    // only the first match is looked at.
    for (const std::string_view name : names) {
        const std::string line_start = "\n  " + std::string(name);
        const std::string second_name = ", " + std::string(name) + " ";
        const std::size_t at = usage.find(line_start);
        const char after = at == std::string::npos ? '\0' : usage[at + line_start.size()];
        EXPECT_TRUE(after == ' ' || after == ',' || usage.find(second_name) != std::string::npos)
            << name << " is not in\n" << usage;
    }
}

TEST_F(LauncherTest, AGameDirectoryThatIsNoFolderIsNamedAndNothingStarts) {
    const std::filesystem::path missing = scratch_.path() / "missing";
    const std::filesystem::path file = scratch_.path() / "a-file";
    test::WriteFileBytes(file, "x");
    const struct {
        std::filesystem::path directory;
        const char* reason;
    } cases[] = {
        {missing, "no such folder (see --game-dir)"},
        {file, "it is not a folder"},
    };
    for (const auto& c : cases) {
        fakes::CapturedConsole console;
        calls_.launcher.console = console.Streams();
        EXPECT_EQ(Run({"--game-dir", c.directory.string(), "--no-settings"}), 1);
        EXPECT_EQ(console.Err(), "error: no game directory " + c.directory.string() + ": " + c.reason + "\n");
        EXPECT_EQ(console.Out(), "");
    }
    EXPECT_TRUE(starter_.launches.empty());
}

TEST_F(LauncherTest, TheHostRoadRunsTheHostAndExportsNothing) {
    startup_.lines = {"init done"};
    EXPECT_EQ(Run({"--standalone-host", "--game-dir", scratch_.path().string(), "--hidden", "--no-entry", "--",
                   "x", "y z"}),
              0);
    EXPECT_TRUE(starter_.launches.empty());
    // The constructor unset this variable, so a value here could only come from this run.
    EXPECT_EQ(std::getenv("TDM_HIDDEN"), nullptr);
    ASSERT_EQ(startup_.game_directories.size(), 1u);
    // Unlike the launcher's argument for the host, the directory reaches the start-up with a
    // closing slash.
    EXPECT_EQ(startup_.game_directories[0], scratch_.path().string() + "/");
    EXPECT_NE(console_.Out().find("standalone host: ready, game arguments [ x \"y z\"] (--no-entry)\n"),
              std::string::npos);
}

TEST_F(LauncherTest, TheSettingsWindowRunsWhenDueAndItsQuitStartsNothing) {
    int window_runs = 0;
    int window_result = kSettingsWindowQuit;
    // window_result is captured by reference, so assigning to it below changes the answer of the
    // next window.
    calls_.run_settings_window = [&](const CommandLineOptions&) {
        ++window_runs;
        return window_result;
    };
    const std::string game = scratch_.path().string();
    // No imported pack: the window is not due.
    EXPECT_EQ(Run({"--game-dir", game}), 0);
    EXPECT_EQ(window_runs, 0);
    EXPECT_EQ(starter_.launches.size(), 1u);

    ImportPack();
    EXPECT_EQ(Run({"--game-dir", game}), 0);
    EXPECT_EQ(window_runs, 1);
    EXPECT_EQ(starter_.launches.size(), 1u);  // the user quit

    window_result = 0;  // the user chose to play
    EXPECT_EQ(Run({"--game-dir", game, "--hidden"}), 0);
    EXPECT_EQ(window_runs, 1);  // suppressed
    hidden_.Unset();            // which the launcher exported for its host
    EXPECT_EQ(Run({"--game-dir", game}), 0);
    EXPECT_EQ(window_runs, 2);
    // The three launches are the run without a pack, the hidden run and the run where the user
    // chose to play. The quit added none.
    EXPECT_EQ(starter_.launches.size(), 3u);
}

TEST_F(LauncherTest, TheRealStarterRunsTheProgramAndReportsSignals) {
    test::ScratchDirectory scratch("launcher-real");
    // The argument list includes the program's own name first, hence "sh" after the path.
    const HostOutcome exited = StartHostProcess({"/bin/sh", {"sh", "-c", "exit 5"}, scratch.path(), true});
    EXPECT_EQ(exited.start_error, 0);
    EXPECT_EQ(exited.exit_code, 5);
    const HostOutcome killed = StartHostProcess({"/bin/sh", {"sh", "-c", "kill -KILL $$"}, {}, true});
    EXPECT_EQ(killed.exit_code, 137);
    // An interrupt sent to the launcher while it waits leaves it waiting.
    const HostOutcome interrupted =
        StartHostProcess({"/bin/sh", {"sh", "-c", "kill -INT $PPID; sleep 0.05; exit 6"}, {}, true});
    // $PPID is this test process, so an interrupt that took its default effect during the wait
    // would end the whole test run. Getting 6 shows that the wait went on to the child's real
    // exit.
    EXPECT_EQ(interrupted.exit_code, 6);
    // /bin/sh exists, but the working directory does not; that is reported as a start error, not
    // as an exit code of the child.
    const HostOutcome missing = StartHostProcess({"/bin/sh", {"sh"}, scratch.path() / "gone", true});
    EXPECT_EQ(missing.start_error, ENOENT);
}

}  // namespace
}  // namespace tdm::platform
