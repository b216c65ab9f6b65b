/*
 * Gives tests their own scratch directories, whole-file access, restored environment variables and
 * a comparison with answers computed by another program. ExpectProgramAnswers joins the file
 * parts: it makes a ScratchDirectory, writes the cases into it, runs the program on two file paths
 * and reads the second file back. WriteFileBytes records a test failure by itself, while
 * RunProgram answers -1 and ReadFileBytes an empty string, so their callers have to check.
 */
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include "foundation/Log.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <utility>

extern char** environ;

namespace tdm::test {
namespace {

namespace fs = std::filesystem;

// `name` with everything but ASCII letters, digits, '-' and '_' made '_', so
// that it stays one path component (parameterised names hold '/').
std::string PathComponent(const char* name) {
    std::string out = name != nullptr ? name : "none";
    for (char& c : out) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '_';
        if (!kept) {
            c = '_';
        }
    }
    return out;
}

}  // namespace

ScratchDirectory::ScratchDirectory(std::string_view prefix) {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string suite = PathComponent(info != nullptr ? info->test_suite_name() : nullptr);
    const std::string test = PathComponent(info != nullptr ? info->name() : nullptr);
    // The pid keeps parallel processes apart, the suite and test names the tests of one process.
    // Two live objects with the same prefix in one test share a path, and the second empties the
    // first one's directory.
    path_ = fs::temp_directory_path() /
            ("tdm-" + std::string(prefix) + "-" + std::to_string(::getpid()) + "-" + suite + "-" + test);
    // These overloads throw on failure, so a test does not start on leftovers of an earlier run.
    fs::remove_all(path_);
    fs::create_directories(path_);
}

ScratchDirectory::~ScratchDirectory() {
    // A destructor is noexcept by default, so an exception from remove_all would end the process;
    // the error_code overload does not report errors that way.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {};
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a write that fails late still shows in the stream state
    // tested next.
    out.close();
    if (!out) {
        ADD_FAILURE() << "cannot write " << path.string();
    }
}

ScopedEnv::ScopedEnv(std::string name) : name_(std::move(name)) {
    if (const char* value = std::getenv(name_.c_str())) {
        // Copied at once, because a later setenv may invalidate the pointer getenv returned.
        saved_ = value;
    }
}

ScopedEnv::~ScopedEnv() {
    if (saved_) {
        ::setenv(name_.c_str(), saved_->c_str(), 1);
    } else {
        ::unsetenv(name_.c_str());
    }
}

void ScopedEnv::Set(std::string_view value) {
    ::setenv(name_.c_str(), std::string(value).c_str(), 1);
}

void ScopedEnv::Unset() {
    ::unsetenv(name_.c_str());
}

void LogToStandardError() {
    foundation::SetLogRawHook([](const char* message) { std::fprintf(stderr, "%s\n", message); });
}

std::string LiteralPattern(std::string_view text) {
    std::string pattern;
    for (const char c : text) {
        // The backslash is in the set too: `a.b` becomes `a\.b`, and a single backslash becomes
        // two.
        if (std::string_view(".[]{}()\\*+?^$|").find(c) != std::string_view::npos) {
            pattern.push_back('\\');
        }
        pattern.push_back(c);
    }
    return pattern;
}

int RunProgram(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        // The pointers borrow from `arguments`, which outlives the spawn and the wait.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    // posix_spawn does not search PATH, so the first argument has to be a path to the program.
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

void ExpectProgramAnswers(std::vector<std::string> program, std::string_view cases,
                          const std::vector<std::string>& answers, std::string_view what) {
    ScratchDirectory scratch("program-answers");
    const std::filesystem::path in = scratch.path() / "cases.txt";
    const std::filesystem::path out = scratch.path() / "answers.txt";
    WriteFileBytes(in, cases);
    program.push_back(in.string());
    program.push_back(out.string());
    // ASSERT leaves this function only; the calling test goes on after it.
    ASSERT_EQ(RunProgram(program), 0);
    std::istringstream expected(ReadFileBytes(out));
    std::string line;
    std::size_t i = 0;
    for (; std::getline(expected, line); ++i) {
        ASSERT_LT(i, answers.size()) << "the program gave more answers than there are cases";
        ASSERT_EQ(answers[i], line) << what << " " << i;
    }
    // The loop ends with the program's last line, so this catches a program that gave too few
    // answers.
    EXPECT_EQ(i, answers.size());
}

}  // namespace tdm::test
