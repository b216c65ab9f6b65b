#pragma once

// Scaffolding shared by the tests: a scratch directory per test, whole-file
// reads and writes, and environment variables restored after a test.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tdm::test {

// A fresh, empty directory owned by one test of one process:
// temp_directory_path() / "tdm-<prefix>-<pid>-<suite>-<test>", where suite and
// test are the running GoogleTest test's names with every character other
// than a letter, a digit, '-' or '_' replaced by '_'. Whatever was at that
// path before is removed first; the directory and everything in it is removed
// when the object is destroyed (errors there are ignored). Construct it while
// a test runs (as a fixture member, in SetUp or in a test body); outside a
// test the suite and test names are "none".
class ScratchDirectory {
public:
    explicit ScratchDirectory(std::string_view prefix);
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    // The directory's path, fixed for the object's life.
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The whole content of the file at `path`, byte for byte (no line-end
// translation); empty when the file is missing or cannot be read.
std::string ReadFileBytes(const std::filesystem::path& path);

// Creates or truncates the file at `path` and writes exactly `bytes` to it (no
// line-end translation). Parent directories are not created. A file that
// cannot be opened or written is reported as a non-fatal test failure.
void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes);

// Remembers an environment variable's value, or that it is unset, when
// constructed, and puts exactly that back when destroyed. Constructing it
// changes nothing; Set and Unset change the variable as often as wanted.
class ScopedEnv {
public:
    explicit ScopedEnv(std::string name);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

    // Gives the variable `value` (which may be empty).
    void Set(std::string_view value);
    // Removes the variable from the environment.
    void Unset();

private:
    std::string name_;
    std::optional<std::string> saved_;
};

// Sends every log message to standard error, for death tests that match it.
void LogToStandardError();

// Runs a program with its arguments (no shell) and returns its exit status,
// -1 when it cannot be started or does not exit normally.
int RunProgram(const std::vector<std::string>& arguments);

// Runs `program` (for example python3 and a transcription script) with a
// file holding `cases` and a file for its answers, and expects the answers
// to equal `answers` line by line; the first differing line stops the test,
// named by `what` and its number.
void ExpectProgramAnswers(std::vector<std::string> program, std::string_view cases,
                          const std::vector<std::string>& answers, std::string_view what = "answer");

// A regular expression that matches exactly the text (for death tests).
std::string LiteralPattern(std::string_view text);

}  // namespace tdm::test
