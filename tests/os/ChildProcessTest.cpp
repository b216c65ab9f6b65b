/*
 * Starts real system programs as child processes and checks what the wrapper reports about their
 * exit, start failure, timeout and ownership. Tests of exits mostly go through two helpers, one
 * building a /bin/sh command and one starting a command and waiting without a limit. Tests of
 * timing and lifetime hold the ChildProcess themselves or use RunChild, which folds start, limited
 * wait and kill into one result. The cases need a POSIX system with sh, sleep and test at the
 * paths given, and some change process-wide state such as the SIGCHLD action or the environment.
 */
#include "os/ChildProcess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <sys/wait.h>

#include "support/TestSupport.h"

namespace tdm::os {
namespace {

using namespace std::chrono_literals;

// The error starts at -1, so the check for 0 also proves that a successful start writes it. A
// failed start is recorded without ending the test, and the caller gets a default ChildExit.
ChildExit RunToEnd(ChildCommand command) {
    int error = -1;
    std::optional<ChildProcess> child = ChildProcess::Start(command, error);
    EXPECT_TRUE(child) << "start error " << error;
    EXPECT_EQ(error, 0);
    return child ? child->Wait() : ChildExit{};
}

// The first argument is the program's own name, argv[0], so the script is what follows -c. The
// empty last member leaves the child in the parent's working directory.
ChildCommand Shell(const char* script) {
    return {"/bin/sh", {"sh", "-c", script}, {}};
}

TEST(ChildProcessTest, ExitStatusAndSignalsGiveTheShellsExitCodes) {
    const struct {
        const char* script;
        bool signalled;
        int status;
        int exit_code;
    } cases[] = {
        {"exit 0", false, 0, 0},
        {"exit 7", false, 7, 7},
        {"exit 255", false, 255, 255},
        {"kill -TERM $$", true, SIGTERM, 128 + SIGTERM},
        {"kill -USR1 $$", true, SIGUSR1, 128 + SIGUSR1},
    };
    for (const auto& c : cases) {
        const ChildExit exit = RunToEnd(Shell(c.script));
        EXPECT_EQ(exit.signalled, c.signalled) << c.script;
        EXPECT_EQ(exit.status, c.status) << c.script;
        EXPECT_EQ(exit.ExitCode(), c.exit_code) << c.script;
    }
}

// With SIGCHLD ignored the system reaps children itself and waitpid fails:
// the exit says so, whichever wait met it.
TEST(ChildProcessTest, AWaitThatFailsIsToldApartFromAnExit) {
    // The action is process-wide, so it is put back before the results are checked; otherwise
    // later waits in this process would fail too.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous {};
    ASSERT_EQ(::sigaction(SIGCHLD, &ignore, &previous), 0);
    const ChildExit waited = RunToEnd(Shell("exit 3"));
    const ChildRun run = RunChild(Shell("exit 3"), 60s);
    ASSERT_EQ(::sigaction(SIGCHLD, &previous, nullptr), 0);
    EXPECT_TRUE(waited.wait_failed);
    EXPECT_TRUE(run.started);
    EXPECT_FALSE(run.timed_out);
    EXPECT_TRUE(run.exit.wait_failed);
    // A child that is reaped is no failed wait.
    EXPECT_FALSE(RunToEnd(Shell("exit 3")).wait_failed);
    EXPECT_EQ(RunToEnd(Shell("exit 3")).ExitCode(), 3);
}

TEST(ChildProcessTest, ArgumentsReachTheProgramVerbatimWithoutAShell) {
    test::ScratchDirectory scratch("child-arguments");
    // Either touch in the argument would create this file if a shell expanded it, so its absence
    // at the end shows that none did.
    const std::string trap = (scratch.path() / "made").string();
    // test(1) compares its arguments; a shell would have split or expanded them.
    const std::string tricky = "a b \"c\" $(touch " + trap + ") `touch " + trap + "` *; \\";
    EXPECT_EQ(RunToEnd({"/usr/bin/test", {"test", tricky, "=", tricky}, {}}).ExitCode(), 0);
    EXPECT_EQ(RunToEnd({"/usr/bin/test", {"test", "", "=", ""}, {}}).ExitCode(), 0);
    // Unequal texts must give 1, which shows that the zeros above come from a real comparison.
    EXPECT_EQ(RunToEnd({"/usr/bin/test", {"test", "x", "=", "y"}, {}}).ExitCode(), 1);
    EXPECT_FALSE(std::filesystem::exists(trap));
}

TEST(ChildProcessTest, TheChildRunsInItsDirectoryWithTheParentsEnvironment) {
    test::ScratchDirectory scratch("child-directory");
    test::WriteFileBytes(scratch.path() / "marker", "");
    // The same command runs twice and only the directory changes: 1 without the marker in sight,
    // then 0 beside it.
    ChildCommand in_directory = Shell("test -f marker");
    EXPECT_EQ(RunToEnd(in_directory).ExitCode(), 1);
    in_directory.working_directory = scratch.path();
    EXPECT_EQ(RunToEnd(in_directory).ExitCode(), 0);

    test::ScopedEnv variable("TDM_CHILD_PROCESS_TEST");
    variable.Set("inherited value");
    EXPECT_EQ(RunToEnd(Shell("test \"$TDM_CHILD_PROCESS_TEST\" = 'inherited value'")).ExitCode(), 0);
}

TEST(ChildProcessTest, StartFailuresGiveTheSystemsErrorNumber) {
    test::ScratchDirectory scratch("child-start");
    test::WriteFileBytes(scratch.path() / "not-executable", "#!/bin/sh\nexit 0\n");
    const struct {
        ChildCommand command;
        int error;
    } cases[] = {
        {{scratch.path() / "missing", {}, {}}, ENOENT},
        {{scratch.path() / "not-executable", {}, {}}, EACCES},
        {{"/bin/sh", {"sh", "-c", "exit 0"}, scratch.path() / "no-such-directory"}, ENOENT},
        // The program is never searched for in PATH.
        {{"sh", {"sh", "-c", "exit 0"}, {}}, ENOENT},
    };
    for (const auto& c : cases) {
        // Starts at 0 so that the expected number can only come from Start. A missing directory
        // and a missing program both give ENOENT.
        int error = 0;
        EXPECT_FALSE(ChildProcess::Start(c.command, error)) << c.command.program;
        EXPECT_EQ(error, c.error) << c.command.program;
    }
}

TEST(ChildProcessTest, ATimedWaitKillsTheChildOnlyWhenAsked) {
    int error = 0;
    std::optional<ChildProcess> child = ChildProcess::Start({"/bin/sleep", {"sleep", "30"}, {}}, error);
    ASSERT_TRUE(child);
    const auto start = std::chrono::steady_clock::now();
    // An empty result means the time ran out; the child is left running and still owned, so Kill
    // can follow.
    EXPECT_FALSE(child->WaitFor(50ms));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);
    // Still running: killing it reports SIGKILL.
    const ChildExit killed = child->Kill();
    EXPECT_TRUE(killed.signalled);
    EXPECT_EQ(killed.ExitCode(), 128 + SIGKILL);

    // A child that ends in time is reaped by the timed wait.
    std::optional<ChildProcess> quick = ChildProcess::Start(Shell("exit 3"), error);
    ASSERT_TRUE(quick);
    const std::optional<ChildExit> exit = quick->WaitFor(10s);
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->ExitCode(), 3);

    // Unlike WaitFor, RunChild kills at the limit by itself, giving 128 + 9 = 137.
    const ChildRun over = RunChild({"/bin/sleep", {"sleep", "30"}, {}}, 30ms);
    EXPECT_TRUE(over.started);
    EXPECT_TRUE(over.timed_out);
    EXPECT_EQ(over.exit.ExitCode(), 128 + SIGKILL);
    const ChildRun in_time = RunChild(Shell("exit 4"), 10s);
    EXPECT_FALSE(in_time.timed_out);
    EXPECT_EQ(in_time.exit.ExitCode(), 4);
    const ChildRun missing = RunChild({"/nonexistent/program", {}, {}}, 10s);
    EXPECT_FALSE(missing.started);
    EXPECT_EQ(missing.start_error, ENOENT);
}

TEST(ChildProcessTest, AReleasedChildRunsOnAndAForgottenOneIsKilled) {
    int error = 0;
    pid_t released_pid = -1;
    {
        // The short sleep keeps the child alive past the end of the scope, so a kill by the
        // destructor would show as a signal instead of exit code 9.
        std::optional<ChildProcess> child = ChildProcess::Start(Shell("sleep 0.1; exit 9"), error);
        ASSERT_TRUE(child);
        released_pid = child->Id();
        child->Release();
    }
    int status = 0;
    // Release gives up the handle, but the process is still this one's child and has to be reaped
    // here.
    ASSERT_EQ(::waitpid(released_pid, &status, 0), released_pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 9);

    pid_t forgotten_pid = -1;
    {
        std::optional<ChildProcess> child = ChildProcess::Start({"/bin/sleep", {"sleep", "30"}, {}}, error);
        ASSERT_TRUE(child);
        // The id is copied out because the handle is gone when the scope ends. WNOHANG below keeps
        // the test from blocking for the 30 seconds if the child were still running.
        forgotten_pid = child->Id();
    }
    // Already killed and reaped by the destructor.
    EXPECT_EQ(::waitpid(forgotten_pid, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

}  // namespace
}  // namespace tdm::os
