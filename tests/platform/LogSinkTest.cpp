/*
 * Checks that LogPrint and ConsolePrint can write to one log file from many threads without
 * tearing or losing lines, and that console lines still arrive after the log is closed. The first
 * test installs the sink, opens the log, lets the threads write, then reads the file back and
 * sorts each line by printer and thread. The other tests exercise the stream and handle functions
 * of tdm::os directly. Log and hooks belong to the process, so the fixture resets them after each
 * test.
 */
#include "platform/LogSink.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/Log.h"
#include "os/FileHandle.h"
#include "support/TestSupport.h"

namespace tdm::platform {
namespace {

namespace fs = std::filesystem;
using tdm::foundation::CloseLogFile;
using tdm::foundation::ConsolePrint;
using tdm::foundation::LogPrint;
using tdm::foundation::OpenLogFile;
using tdm::foundation::SetLogConsoleHooks;

// Time of day, thread id in at least five columns, message.
const std::regex kLinePattern(R"(\[([01]\d|2[0-3]):[0-5]\d:[0-5]\d\.\d{3}\]\[ *(\d+)\] (.*))");

class LogSinkTest : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so the log is closed while the scratch directory
    // object still exists.
    void TearDown() override {
        CloseLogFile();
        SetLogConsoleHooks({});
    }

    // Must stay above dir_, whose initializer calls scratch_.path().
    test::ScratchDirectory scratch_{"log-sink-test"};
    const fs::path dir_ = scratch_.path();
};

// The direct output is opened once per process and then stays, so everything
// that needs it going to this test's file is checked in this one test.
TEST_F(LogSinkTest, ConsoleLinesShareTheLogFileWholeAndOutliveItsClosing) {
    const fs::path log_path = dir_ / "tidemoor.log";
    InstallLogSink();
    OpenLogFile(log_path);

    constexpr int kThreads = 8;
    constexpr int kLinesPerThread = 1000;
    std::vector<std::thread> threads;
    // Sized before the threads start: each writes only its own element, so no lock is needed, and
    // the elements are read after the joins.
    std::vector<unsigned long> thread_ids(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &thread_ids] {
            thread_ids[t] = tdm::foundation::LogThreadId();
            for (int i = 0; i < kLinesPerThread; ++i) {
                // Even numbers go to the log and odd ones to the console, 500 each per thread and
                // 8000 lines in all, so both printers compete within and between threads.
                if (i % 2 == 0) {
                    LogPrint("log %d %d", t, i);
                } else {
                    ConsolePrint("console %d %d", t, i);
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // The close separates the two printers: the console line below must still reach the file, the
    // log line must not.
    CloseLogFile();
    ConsolePrint("after close %d", 1);
    LogPrint("not in the file");

    std::istringstream text(test::ReadFileBytes(log_path));
    std::string line;
    std::map<std::string, int> per_thread;
    int malformed = 0;
    bool after_close_seen = false;
    const std::regex message_pattern(R"((log|console) (\d) (\d+))");
    while (std::getline(text, line)) {
        std::smatch match;
        if (!std::regex_match(line, match, kLinePattern)) {
            ++malformed;
            continue;
        }
        const unsigned long id = std::stoul(match[2]);
        const std::string message = match[3];
        if (message == "after close 1") {
            after_close_seen = true;
            // On Linux the main thread's id equals the process id.
            EXPECT_EQ(id, static_cast<unsigned long>(::getpid()));
            continue;
        }
        std::smatch parts;
        // The line pattern accepts any message, so two lines run together could pass it. This full
        // match catches them.
        if (!std::regex_match(message, parts, message_pattern)) {
            ++malformed;
            continue;
        }
        const int t = std::stoi(parts[2]);
        // Both printers put the writing thread's own id in the prefix.
        if (t >= kThreads || id != thread_ids[t]) {
            ++malformed;
            continue;
        }
        ++per_thread[std::string(parts[1]) + " " + std::to_string(t)];
    }
    EXPECT_EQ(malformed, 0);
    EXPECT_TRUE(after_close_seen);
    for (int t = 0; t < kThreads; ++t) {
        // A key that was never counted is created as 0 by the map, so a missing group fails here
        // too.
        EXPECT_EQ(per_thread["log " + std::to_string(t)], kLinesPerThread / 2) << t;
        EXPECT_EQ(per_thread["console " + std::to_string(t)], kLinesPerThread / 2) << t;
    }
    EXPECT_EQ(test::ReadFileBytes(log_path).find("not in the file"), std::string::npos);
}

TEST_F(LogSinkTest, DuplicatedHandleAppendsAndIsNotInherited) {
    const fs::path path = dir_ / "file.log";
    test::WriteFileBytes(path, "start\n");
    std::FILE* stream = std::fopen(path.c_str(), "ab");
    ASSERT_NE(stream, nullptr);
    // The duplicate has to survive the fclose below. It shares the stream's append mode, which is
    // why "more" lands after "start".
    const std::intptr_t handle = tdm::os::DuplicateStreamHandle(stream);
    std::fclose(stream);
    ASSERT_GE(handle, 0);

    // With this flag a program started through exec does not receive the descriptor.
    EXPECT_NE(::fcntl(static_cast<int>(handle), F_GETFD) & FD_CLOEXEC, 0);
    EXPECT_EQ(tdm::os::WriteHandle(handle, "more\n", 5), 5);
    tdm::os::CloseHandle(handle);
    EXPECT_EQ(test::ReadFileBytes(path), "start\nmore\n");
}

TEST_F(LogSinkTest, InvalidHandlesAndStreamsAreRefused) {
    // A refusal is reported as -1, the same value that stands for an invalid handle.
    EXPECT_EQ(tdm::os::DuplicateStreamHandle(nullptr), -1);
    EXPECT_EQ(tdm::os::WriteHandle(-1, "x", 1), -1);
    // A descriptor number that is not open.
    EXPECT_EQ(tdm::os::WriteHandle(1 << 20, "x", 1), -1);
}

}  // namespace
}  // namespace tdm::platform
