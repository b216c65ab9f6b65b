/*
 * Checks the log from the bottom up: the line formatter with a fixed time and thread id, then
 * LogPrint through its hooks and its file, then the direct console output through replaced open,
 * write and prefix functions. The log is one process-wide object, so the LogTest fixture closes
 * the file and removes the hooks after each of its tests. Tests of the file write, have the log
 * closed, read the bytes back and take them apart with SplitLines and MessageOf.
 */
#include "foundation/Log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "foundation/Log_internal.h"
#include "support/TestSupport.h"

namespace tdm::foundation {
namespace {

namespace fs = std::filesystem;

// Every log line: time of day with milliseconds, the thread id right-aligned
// in at least five columns, one blank, the message.
const std::regex kLinePattern(R"(\[([01]\d|2[0-3]):[0-5]\d:[0-5]\d\.\d{3}\]\[( {4}\d| {3}\d\d| {2}\d{3}| \d{4}|\d{5,})\] .*)");

// A final newline adds no empty entry: "a\nb\n" gives "a" and "b", and an empty text gives no
// lines. An empty line in the middle is kept, so it shows up in the counts.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));  // an unterminated tail: never well-formed
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The message of a well-formed line, or nothing.
std::string MessageOf(const std::string& line) {
    // Finds the "][" between time and id first, then the "] " that ends the id, so a "] " within
    // the message does no harm. In "[09:05:03.007][   42] hello" these are at 13 and 20, and the
    // message starts at 22. Without "][" the inner search gives npos, the outer one then fails
    // too, and the result is empty.
    const std::size_t start = line.find("] ", line.find("]["));
    return start == std::string::npos ? std::string() : line.substr(start + 2);
}

// Captures of the direct-output hooks. The direct-output handle, once opened,
// stays for the life of the process, so these hooks ignore its value.
std::string g_console_bytes;
const char* g_console_prefix = "P> ";
// Set apart from the text on purpose: a test can have the prefix hook report a failure or a length
// it did not write.
int g_console_prefix_result = 3;

// Ignores its stream, which lets the tests open the console output with nullptr.
std::intptr_t TokenOpen(std::FILE*) { return 7; }
// Takes exactly length bytes, with no regard to a terminating zero, and reports them all as
// written.
int CaptureWrite(std::intptr_t, const void* bytes, std::uint32_t length) {
    g_console_bytes.append(static_cast<const char*>(bytes), length);
    return static_cast<int>(length);
}
int FixedPrefix(char* buffer, std::size_t capacity) {
    std::snprintf(buffer, capacity, "%s", g_console_prefix);
    return g_console_prefix_result;
}

// The log is process-wide: every test leaves it with no file and no hooks.
class LogTest : public ::testing::Test {
protected:
    // Many hooks capture locals of the test body by reference, and those are gone by now. Left in
    // place, such a hook would be called by the next test that logs.
    void TearDown() override {
        CloseLogFile();
        SetLogRawHook({});
        SetLogLineHook({});
        SetLogConsoleHooks({});
    }

    // The three members are initialised in this order, each from the one before, so the order must
    // stay.
    test::ScratchDirectory scratch_{"log-test"};
    const fs::path dir_ = scratch_.path();
    const fs::path log_path_ = dir_ / "tidemoor.log";
};

TEST(LogLineFormatTest, LaysOutTimeIdAndMessage) {
    struct Case {
        tdm::os::LocalClockTime time;
        std::uint32_t thread_id;
        const char* message;
        const char* expected;
    };
    // An id shorter than five digits is padded with blanks on the left; a longer one widens the
    // field and is not cut. An empty message still leaves the blank after the id.
    const Case cases[] = {
        {{9, 5, 3, 7}, 42, "hello", "[09:05:03.007][   42] hello\n"},
        {{23, 59, 59, 999}, 12345, "five digits", "[23:59:59.999][12345] five digits\n"},
        {{0, 0, 0, 0}, 123456, "six digits", "[00:00:00.000][123456] six digits\n"},
        {{12, 30, 0, 500}, 4294967295u, "", "[12:30:00.500][4294967295] \n"},
    };
    for (const Case& c : cases) {
        char buffer[128];
        const int result = FormatLogLineAt(buffer, sizeof buffer, c.time, c.thread_id, c.message);
        EXPECT_STREQ(buffer, c.expected);
        EXPECT_EQ(result, static_cast<int>(std::strlen(c.expected)));
    }
}

TEST(LogLineFormatTest, CutsToCapacityAndReportsFullLength) {
    char buffer[10];
    const int result = FormatLogLineAt(buffer, sizeof buffer, {9, 5, 3, 7}, 42, "hello");
    // The full length is 14 for the time, 7 for the id, 1 blank, 5 for the message and 1 newline,
    // 28 in all. The buffer of 10 holds the first nine characters and the terminating zero.
    EXPECT_EQ(result, 28);
    EXPECT_STREQ(buffer, "[09:05:03");
}

TEST(LogThreadIdTest, IsTheKernelThreadIdPerThread) {
    // The main thread's kernel id is the process id.
    EXPECT_EQ(LogThreadId(), static_cast<std::uint32_t>(::getpid()));
    std::uint32_t other = 0;
    // The join makes the other thread's write visible before it is read. The starting 0 would show
    // a thread that never stored an id.
    std::thread([&] { other = LogThreadId(); }).join();
    EXPECT_NE(other, 0u);
    EXPECT_NE(other, LogThreadId());

    char line[256];
    ASSERT_GT(FormatLogLine(line, sizeof line, "now"), 0);
    const std::string text(line);
    // The newline is taken off first, because the dot in the pattern does not match it and the
    // whole text has to match.
    EXPECT_TRUE(std::regex_match(text.substr(0, text.size() - 1), kLinePattern)) << text;
    char id_field[32];
    std::snprintf(id_field, sizeof id_field, "][%5lu] now\n", static_cast<unsigned long>(::getpid()));
    EXPECT_NE(text.find(id_field), std::string::npos) << text;
}

TEST_F(LogTest, HooksGetMessageAndLineWithoutAFile) {
    std::vector<std::string> raw;
    std::vector<std::string> lines;
    SetLogRawHook([&](const char* message) { raw.emplace_back(message); });
    SetLogLineHook([&](const char* line) { lines.emplace_back(line); });

    LogPrint("config: value %d of %s", 7, "seven");

    // Exactly one call per message; the assertion also keeps the index below within bounds.
    ASSERT_EQ(raw.size(), 1u);
    EXPECT_EQ(raw[0], "config: value 7 of seven");
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].back(), '\n');
    const std::string line = lines[0].substr(0, lines[0].size() - 1);
    EXPECT_TRUE(std::regex_match(line, kLinePattern)) << line;
    EXPECT_EQ(MessageOf(line), "config: value 7 of seven");
    // With no file opened, logging must not create one.
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(LogTest, LongMessageIsCutTo2047Bytes) {
    std::string raw;
    std::string line;
    SetLogRawHook([&](const char* message) { raw = message; });
    SetLogLineHook([&](const char* text) { line = text; });

    const std::string long_message(3000, 'x');
    LogPrint("%s", long_message.c_str());

    EXPECT_EQ(raw, std::string(2047, 'x'));
    // Guards the subtraction below, which would wrap for a shorter line.
    ASSERT_GT(line.size(), 2048u);
    // The tail is 1 blank, 2047 message bytes and the newline, 2049 in all: the cut applies to the
    // message and leaves the line end in place.
    EXPECT_EQ(line.substr(line.size() - 2049), " " + std::string(2047, 'x') + "\n");
}

TEST_F(LogTest, FileIsAppendedToAndKeptAcrossASecondOpen) {
    test::WriteFileBytes(log_path_, "earlier run\n");
    const fs::path other = dir_ / "other.log";

    OpenLogFile(log_path_);
    // Opening a second file while one is open has no effect: the lines keep going to the first,
    // and other.log is never made.
    OpenLogFile(other);
    LogPrint("first %d", 1);
    CloseLogFile();

    std::vector<std::string> after_close;
    SetLogRawHook([&](const char* message) { after_close.emplace_back(message); });
    LogPrint("after close");

    EXPECT_FALSE(fs::exists(other));
    // Read after the last LogPrint, so a count of two also shows that a message printed after the
    // close went to the hook alone.
    const std::vector<std::string> lines = SplitLines(test::ReadFileBytes(log_path_));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "earlier run");
    EXPECT_EQ(MessageOf(lines[1]), "first 1");
    EXPECT_EQ(after_close, std::vector<std::string>{"after close"});
}

TEST_F(LogTest, UnopenableFileIsSilentAndHooksStillWork) {
    std::string raw;
    SetLogRawHook([&](const char* message) { raw = message; });
    OpenLogFile(dir_ / "missing-folder" / "tidemoor.log");
    LogPrint("still here");
    EXPECT_EQ(raw, "still here");
    EXPECT_FALSE(fs::exists(dir_ / "missing-folder"));
}

TEST_F(LogTest, ThrowingHookLosesOnlyItsOwnOutput) {
    std::string line;
    // The exception must not leave LogPrint, and the line hook and the file must still receive the
    // message.
    SetLogRawHook([](const char*) { throw std::runtime_error("hook failure"); });
    SetLogLineHook([&](const char* text) { line = text; });
    OpenLogFile(log_path_);

    EXPECT_NO_THROW(LogPrint("survives"));
    CloseLogFile();

    EXPECT_EQ(MessageOf(line.substr(0, line.size() - 1)), "survives");
    const std::vector<std::string> lines = SplitLines(test::ReadFileBytes(log_path_));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(MessageOf(lines[0]), "survives");
}

TEST_F(LogTest, HookThatLogsHasItsNestedLineDroppedInsteadOfDeadlocking) {
    // Logging from within a hook calls LogPrint again on the same thread while the outer call is
    // still running.
    SetLogLineHook([](const char*) { LogPrint("nested"); });
    OpenLogFile(log_path_);
    LogPrint("outer");
    // The hook is removed before "next", so that this line shows the log works normally again
    // after a nested call was dropped.
    SetLogLineHook({});
    LogPrint("next");
    CloseLogFile();

    const std::vector<std::string> lines = SplitLines(test::ReadFileBytes(log_path_));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(MessageOf(lines[0]), "outer");
    EXPECT_EQ(MessageOf(lines[1]), "next");
}

TEST_F(LogTest, ProcessExitLogsItsLineAndClosesTheFile) {
    OpenLogFile(log_path_);
    LogProcessExit();
    LogPrint("too late");

    // There is no CloseLogFile before this read: LogProcessExit itself must have finished the
    // file, and the later message must not be in it.
    const std::vector<std::string> lines = SplitLines(test::ReadFileBytes(log_path_));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(MessageOf(lines[0]), "process exit");
}

TEST_F(LogTest, ConcurrentLinesStayWholeAndInOrderPerThread) {
    constexpr int kThreads = 8;
    constexpr int kLinesPerThread = 4000;
    OpenLogFile(log_path_);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            // Varying lengths, so that writes of many sizes meet in the file.
            const std::string padding(300, static_cast<char>('a' + t));
            for (int i = 0; i < kLinesPerThread; ++i) {
                LogPrint("worker %d line %d %.*s", t, i, (i * 7) % 300, padding.c_str());
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    CloseLogFile();

    const std::string text = test::ReadFileBytes(log_path_);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    // One digit and the letters a to h fit exactly the threads 0 to 7; more threads would need a
    // wider pattern.
    const std::regex message_pattern(R"(worker (\d) line (\d+) ([a-h]*))");
    std::vector<int> next(kThreads, 0);
    int malformed = 0;
    for (const std::string& line : SplitLines(text)) {
        std::smatch match;
        // Kept in a variable because match holds iterators into this string.
        const std::string message = MessageOf(line);
        if (!std::regex_match(line, kLinePattern) || !std::regex_match(message, match, message_pattern)) {
            ++malformed;
            continue;
        }
        const int t = std::stoi(match[1]);
        const int i = std::stoi(match[2]);
        const std::string padding = match[3];
        // Tests t first, since the pattern also lets 8 and 9 through and next[t] would then be out
        // of range. Lines of different threads may mix freely; only the order within a thread is
        // fixed.
        const bool whole = t < kThreads && i == next[t] &&
                           padding == std::string(static_cast<std::size_t>((i * 7) % 300), static_cast<char>('a' + t));
        if (!whole) {
            // next[t] is not advanced, so a single lost line makes the later lines of that thread
            // count as malformed as well.
            ++malformed;
            continue;
        }
        ++next[t];
    }
    EXPECT_EQ(malformed, 0);
    // Finds lines missing at the end of a thread's output, which leave no malformed line behind.
    EXPECT_EQ(next, std::vector<int>(kThreads, kLinesPerThread));
}

TEST_F(LogTest, ConsolePrintWritesPrefixAndMessageThroughTheHooks) {
    struct Case {
        bool with_prefix_hook;
        const char* prefix;
        int prefix_result;
        std::string expected;
    };
    // Has to outlive cases, whose last row keeps a pointer into it. That row expects the 2199
    // filler bytes alone, without message or newline.
    const std::string filler(2199, 'p');
    const Case cases[] = {
        {true, "P> ", 3, "P> crash 5\n"},
        {false, "", 0, "crash 5\n"},
        // A failing prefix writes nothing at all.
        {true, "P> ", -1, ""},
        // A prefix hook that claims more than fits leaves a line no longer
        // than the buffer, and no write beyond it.
        {true, filler.c_str(), 5000, filler},
    };
    for (const Case& c : cases) {
        // The prefix hook takes no argument for test data, so the row is handed to it through the
        // two globals.
        g_console_prefix = c.prefix;
        g_console_prefix_result = c.prefix_result;
        LogConsoleHooks hooks;
        hooks.open = TokenOpen;
        hooks.write = CaptureWrite;
        hooks.prefix = c.with_prefix_hook ? FixedPrefix : nullptr;
        SetLogConsoleHooks(hooks);
        OpenConsoleOutput(nullptr);
        // Cleared after the open, so that only the output of ConsolePrint is compared.
        g_console_bytes.clear();

        ConsolePrint("crash %d", 5);

        EXPECT_EQ(g_console_bytes, c.expected) << c.prefix_result;
    }
}

TEST_F(LogTest, ConsoleWriteNeedsAWriteHook) {
    LogConsoleHooks hooks;
    hooks.open = TokenOpen;
    hooks.write = CaptureWrite;
    SetLogConsoleHooks(hooks);
    OpenConsoleOutput(nullptr);
    g_console_bytes.clear();
    ConsoleWrite("abc", 3);
    EXPECT_EQ(g_console_bytes, "abc");

    // The output is still open here; taking away the write hook alone must be enough to drop the
    // bytes.
    hooks.write = nullptr;
    SetLogConsoleHooks(hooks);
    ConsoleWrite("def", 3);
    EXPECT_EQ(g_console_bytes, "abc");
}

}  // namespace
}  // namespace tdm::foundation
