/*
 * Checks how the program ends on a fatal error, a normal exit, a test access violation and a
 * broken invariant, and how message boxes and code addresses are presented. EXPECT_EXIT forks a
 * child that makes the call under test; the parent then compares the exit code or signal and,
 * where StartChild was used, the log and standard output left in the scratch directory. Message
 * box backend, hidden flag and address symbolizer are process-wide: settings made in a child
 * vanish with it, while those made in the parent have to be undone.
 */
#include "foundation/Fatal.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/FatalInvariant.h"
#include "foundation/LaunchOptions.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "support/TestSupport.h"

namespace tdm::foundation {
namespace {

namespace fs = std::filesystem;
using ::testing::ExitedWithCode;
using ::testing::KilledBySignal;

// Each fatal path runs in a child process (a death test) that opens its own
// log in the test's directory and registers the log's exit-list entry as
// start-up does, so the log shows whether the exit list ran.
class FatalTest : public ::testing::Test {
protected:
    // Undoes in the parent what the message box test sets there, so that the next test starts
    // without a backend and with boxes shown.
    void TearDown() override {
        SetMessageBoxBackend(nullptr);
        SetMessageBoxesHidden(false);
    }

    // Runs first inside the child.
    void StartChild(bool headless) const {
        // A forked child inherits the parent's log state, so that log is closed before the child
        // opens its own.
        CloseLogFile();
        OpenLogFile(dir_ / "tidemoor.log");
        std::atexit(LogProcessExit);
        GetLaunchOptions().Headless = headless;
        // Text still in the buffer belongs to the old standard output. The file must hold nothing
        // but the child's own output, because it is compared as a whole.
        std::fflush(stdout);
        if (std::freopen(StdoutPath().c_str(), "w", stdout) == nullptr) {
            // No test expects code 100, so a failed redirection shows up as a wrong exit code.
            // _Exit also skips the exit list.
            std::_Exit(100);
        }
    }

    fs::path StdoutPath() const { return dir_ / "stdout.txt"; }

    // The log's messages without their time and thread prefix.
    std::vector<std::string> LogMessages() const {
        std::vector<std::string> messages;
        std::istringstream lines(test::ReadFileBytes(dir_ / "tidemoor.log"));
        for (std::string line; std::getline(lines, line);) {
            // Finds the "][" between the two bracketed parts and then the first "] " after it, so
            // a later "] " inside the message does no harm: "[a][b] x] y" gives "x] y". A line
            // without such a prefix is kept whole, since a search starting at npos finds nothing.
            const std::size_t end_of_prefix = line.find("] ", line.find("]["));
            messages.push_back(end_of_prefix == std::string::npos ? line : line.substr(end_of_prefix + 2));
        }
        return messages;
    }

    // Must stay ahead of dir_, which is initialised from it. Ending the child by an exit call does
    // not unwind the stack, so the fixture's copy there is not destroyed and the files stay for
    // the parent to read.
    test::ScratchDirectory scratch_{"fatal"};
    const fs::path dir_ = scratch_.path();
};

using Lines = std::vector<std::string>;

TEST_F(FatalTest, FatalErrorInHeadlessRunPrintsItsFailureLineAndExitsWithFive) {
    EXPECT_EXIT(
        {
            StartChild(true);
            FatalError("pack %s has %d holes", "base", 7);
        },
        ExitedWithCode(5), "");
    // A headless run logs its failure line where a windowed one logs "game exit". The final
    // "process exit" comes from LogProcessExit and proves that the exit list ran.
    EXPECT_EQ(LogMessages(), (Lines{"FatalError: pack base has 7 holes",
                                    "tdm-sim: FAILED fatal-error pack base has 7 holes", "process exit"}));
    EXPECT_EQ(test::ReadFileBytes(StdoutPath()), "tdm-sim: FAILED fatal-error pack base has 7 holes\n");
}

TEST_F(FatalTest, FatalErrorInWindowedRunEndsThroughGameExitWithFiveAndCutsTheMessage) {
    // Of the 600 letters 511 are kept. The text is passed as an argument of "%s", never as the
    // format itself.
    const std::string long_text(600, 'x');
    EXPECT_EXIT(
        {
            StartChild(false);
            FatalError("%s", long_text.c_str());
        },
        ExitedWithCode(5), "");
    EXPECT_EQ(LogMessages(), (Lines{"FatalError: " + std::string(511, 'x'),
                                    "game exit: code 5 (C++ FatalError)", "process exit"}));
    EXPECT_EQ(test::ReadFileBytes(StdoutPath()), "");
}

TEST_F(FatalTest, ExitGameForANormalEndExitsWithZeroThroughTheExitList) {
    EXPECT_EXIT(
        {
            StartChild(false);
            ExitGame("ExitGameState");
        },
        ExitedWithCode(0), "");
    EXPECT_EQ(LogMessages(), (Lines{"game exit: code 0 (C++ ExitGameState)", "process exit"}));
}

TEST_F(FatalTest, ShowErrorAndExitShowsAndLogsAtMost511BytesWithoutSplittingACharacter) {
    struct Case {
        std::u16string message;
        std::string kept;
    };
    std::string e_acute_255;
    for (int i = 0; i < 255; ++i) {
        // U+00E9 in UTF-8, two bytes each; the message is handed over in UTF-16.
        e_acute_255 += "\xC3\xA9";
    }
    const Case cases[] = {
        {std::u16string(600, u'x'), std::string(511, 'x')},
        // 300 two-byte characters: byte 511 is the middle of one, so 255 remain (510 bytes).
        {std::u16string(300, u'\u00E9'), e_acute_255},
    };
    // The pattern on standard error covers only the first 20 bytes of the text, which for the
    // second case are ten whole characters. The full length is checked in the log.
    for (const Case& c : cases) {
        // Keeps a case from reading lines that the child of the previous one left behind.
        fs::remove(dir_ / "tidemoor.log");
        // Without a display backend the box's caption and text go to standard error.
        EXPECT_EXIT(
            {
                StartChild(false);
                ShowErrorAndExit(nullptr, c.message);
            },
            ExitedWithCode(5), "^Tidemoor error: " + c.kept.substr(0, 20));
        EXPECT_EQ(LogMessages(), (Lines{"ShowErrorAndExit: " + c.kept,
                                        "game exit: code 5 (C++ ShowErrorAndExit)", "process exit"}));
    }
}

// Ends the child with 42 when it got the error box for the window below, else 43.
int g_owner_window = 0;
// Ends the child inside the backend, before ShowErrorAndExit can exit by itself. The code thus
// tells the outcomes apart: 42 for the right box, 43 for a wrong one, and 5 when no box was shown.
void ExitFromErrorBox(void* window, const char* text, const char* caption, MessageBoxIcon icon) {
    const bool expected = window == &g_owner_window && std::strcmp(text, "no renderer") == 0 &&
                          std::strcmp(caption, "Tidemoor error") == 0 && icon == MessageBoxIcon::Error;
    std::_Exit(expected ? 42 : 43);
}

TEST_F(FatalTest, ShowErrorAndExitOwnsTheBoxByTheWindowAndShowsNoneInHiddenMode) {
    struct Case {
        bool hidden;
        int exit_code;
    };
    for (const Case c : {Case{false, 42}, Case{true, 5}}) {
        EXPECT_EXIT(
            {
                StartChild(false);
                SetMessageBoxBackend(&ExitFromErrorBox);
                SetMessageBoxesHidden(c.hidden);
                ShowErrorAndExit(&g_owner_window, u"no renderer");
            },
            ExitedWithCode(c.exit_code), "")
            << "hidden " << c.hidden;
    }
}

// Holds copies of the texts, as the pointers given to a backend need not outlive the call.
struct ShownBox {
    int count = 0;
    std::string text;
    std::string caption;
    MessageBoxIcon icon = MessageBoxIcon::None;
};
ShownBox g_shown;
void RecordBox(void* /*window*/, const char* text, const char* caption, MessageBoxIcon icon) {
    ++g_shown.count;
    g_shown.text = text;
    g_shown.caption = caption;
    g_shown.icon = icon;
}

TEST_F(FatalTest, ShowMessageBoxPicksTheIconByFlagAndIsSuppressedInHiddenMode) {
    // Runs in the test process itself, since nothing here exits. The record is global and is
    // therefore cleared before the first box.
    SetMessageBoxBackend(&RecordBox);
    g_shown = {};
    ShowMessageBox(nullptr, "Unable to start the sprite renderer.", "Tidemoor", false);
    EXPECT_EQ(g_shown.count, 1);
    EXPECT_EQ(g_shown.text, "Unable to start the sprite renderer.");
    EXPECT_EQ(g_shown.caption, "Tidemoor");
    EXPECT_EQ(g_shown.icon, MessageBoxIcon::None);

    ShowMessageBox(nullptr, "notice", "Tidemoor", true);
    EXPECT_EQ(g_shown.count, 2);
    EXPECT_EQ(g_shown.icon, MessageBoxIcon::Information);

    // The count staying at 2 shows that the backend is not called at all.
    SetMessageBoxesHidden(true);
    ShowMessageBox(nullptr, "hidden", "Tidemoor", true);
    EXPECT_EQ(g_shown.count, 2);
}

void ExitOnSegv(int signal_number, siginfo_t* info, void*) {
    // raise() delivers a user-sent signal; a fault of our own would carry a kernel code.
    std::_Exit(signal_number == SIGSEGV && info->si_code == SI_TKILL ? 77 : 78);
}
// Returning lets execution continue after the raised signal, which is how the abort behind it is
// reached.
void ReturnFromSegv(int, siginfo_t*, void*) {}

void InstallSegvHandler(void (*handler)(int, siginfo_t*, void*)) {
    struct sigaction action {};
    action.sa_sigaction = handler;
    // With this flag the system calls the three-argument handler and fills in siginfo_t, whose
    // si_code ExitOnSegv reads.
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGSEGV, &action, nullptr);
}

TEST_F(FatalTest, RaiseTestAccessViolationDeliversSegvAndAbortsWhenAHandlerReturns) {
    EXPECT_EXIT(
        {
            InstallSegvHandler(&ExitOnSegv);
            RaiseTestAccessViolation();
        },
        ExitedWithCode(77), "");
    EXPECT_EXIT(
        {
            InstallSegvHandler(&ReturnFromSegv);
            RaiseTestAccessViolation();
        },
        KilledBySignal(SIGABRT), "");
}

// Standard error is unbuffered, so the line gets out although abort() flushes nothing.
void ReportAndReturn(const char* check, const char* message) {
    std::fprintf(stderr, "hook saw %s (%s)\n", check, message);
}

TEST_F(FatalTest, FatalInvariantHandsBothTextsToTheHookAndAbortsEvenWhenItReturns) {
    EXPECT_EXIT(FatalInvariant("world.script-find-state", "the script has no states"), KilledBySignal(SIGABRT),
                "");
    // The second member is the hook and the first, the symbolizer, stays null. Dot and parentheses
    // are escaped because the expected output is a regular expression.
    EXPECT_EXIT(
        {
            SetAddressSymbolizer({nullptr, &ReportAndReturn});
            FatalInvariant("world.script-find-state", "the script has no states");
        },
        KilledBySignal(SIGABRT), "hook saw world\\.script-find-state \\(the script has no states\\)");
}

void NameEveryAddress(std::string& text, const void*) { text = "named"; }

TEST_F(FatalTest, DescribeCodeAddressUsesTheSymbolizerElseHexadecimal) {
    const void* address = reinterpret_cast<const void*>(std::uintptr_t{0x7f12ab});
    // Plain lower-case digits, without "0x" or padding.
    EXPECT_EQ(DescribeCodeAddress(address), "7f12ab");
    SetAddressSymbolizer({&NameEveryAddress, nullptr});
    EXPECT_EQ(DescribeCodeAddress(address), "named");
    // Set in the test process and not covered by TearDown, so it is reset here.
    SetAddressSymbolizer({});
}

}  // namespace
}  // namespace tdm::foundation
