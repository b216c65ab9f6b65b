#include "foundation/InstanceLock.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/Log.h"
#include "support/TestSupport.h"

namespace tdm::foundation {
namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary directory, made the process's TMPDIR so the
// lock file lands there.
class InstanceLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        tmpdir_.Set(dir_.string());
        SetLogRawHook([this](const char* message) { messages_.emplace_back(message); });
    }
    void TearDown() override {
        ReleaseInstanceLock();
        SetLogRawHook({});
    }

    // Made before TMPDIR names it, removed after TMPDIR is put back.
    test::ScratchDirectory scratch_{"lock"};
    const fs::path dir_ = scratch_.path();
    test::ScopedEnv tmpdir_{"TMPDIR"};
    std::vector<std::string> messages_;
};

TEST(InstanceLockNameTest, FoldsAsciiCaseAndSlashesButNothingElse) {
    // FNV-1a of the single unit 'a' is the published value of the byte "a".
    EXPECT_EQ(InstanceLockFileName(u"a"), "Tidemoor-e40c292c.lock");
    EXPECT_EQ(InstanceLockFileName(u"A"), "Tidemoor-e40c292c.lock");
    EXPECT_EQ(InstanceLockFileName(u""), "Tidemoor-811c9dc5.lock");

    const std::u16string game = u"C:\\Games\\Lidoria\\";
    EXPECT_EQ(InstanceLockFileName(game), InstanceLockFileName(u"c:/GAMES/lidoria/"));
    EXPECT_NE(InstanceLockFileName(game), InstanceLockFileName(u"C:\\Games\\Lidoria"));
    EXPECT_NE(InstanceLockFileName(u"\u00C4"), InstanceLockFileName(u"\u00E4"));
    // Whole 16-bit units are hashed: U+0161 is not the bytes 0x01 0x61.
    EXPECT_NE(InstanceLockFileName(u"\u0161"), InstanceLockFileName(u"\u0001a"));
}

TEST_F(InstanceLockTest, PathLiesInTheTemporaryDirectoryOrBareWithoutOne) {
    InitInstanceLockPath(u"/games/lidoria/");
    const fs::path expected = dir_ / InstanceLockFileName(u"/games/lidoria/");
    EXPECT_EQ(InstanceLockPath(), expected);
    EXPECT_EQ(messages_, (std::vector<std::string>{"instance lock: '" + expected.string() + "'"}));

    tmpdir_.Set((dir_ / "missing").string());
    InitInstanceLockPath(u"/games/lidoria/");
    EXPECT_EQ(InstanceLockPath(), fs::path(InstanceLockFileName(u"/games/lidoria/")));
}

// Sends one byte over a pipe, or reads one.
void Send(int fd, char byte) { ASSERT_EQ(::write(fd, &byte, 1), 1); }
char Receive(int fd) {
    char byte = 0;
    return ::read(fd, &byte, 1) == 1 ? byte : '?';
}

TEST_F(InstanceLockTest, SecondProcessFindsTheLockHeldUntilTheFirstReleasesAndRemovesIt) {
    InitInstanceLockPath(u"/games/lidoria/");
    int to_child[2];
    int from_child[2];
    ASSERT_EQ(::pipe(to_child), 0);
    ASSERT_EQ(::pipe(from_child), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The first game: take the lock, hold it until told, release it.
        char reply = OpenInstanceLockFile() ? 'y' : 'n';
        (void)::write(from_child[1], &reply, 1);
        char order = 0;
        (void)::read(to_child[0], &order, 1);
        ReleaseInstanceLock();
        reply = 'r';
        (void)::write(from_child[1], &reply, 1);
        ::_exit(0);
    }
    ASSERT_EQ(Receive(from_child[0]), 'y');
    EXPECT_FALSE(OpenInstanceLockFile());
    // Releasing a lock this process does not hold leaves the holder's file alone.
    ReleaseInstanceLock();
    EXPECT_TRUE(fs::exists(InstanceLockPath()));
    EXPECT_FALSE(OpenInstanceLockFile());

    Send(to_child[1], 'g');
    EXPECT_EQ(Receive(from_child[0]), 'r');
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(fs::exists(InstanceLockPath()));

    EXPECT_TRUE(OpenInstanceLockFile());
    EXPECT_TRUE(OpenInstanceLockFile()) << "asking again while holding it";
    ReleaseInstanceLock();
    EXPECT_FALSE(fs::exists(InstanceLockPath()));
    // A holder is not reported as a failure.
    for (const std::string& message : messages_) {
        EXPECT_EQ(message.find("cannot"), std::string::npos) << message;
    }
    for (int fd : {to_child[0], to_child[1], from_child[0], from_child[1]}) {
        ::close(fd);
    }
}

TEST_F(InstanceLockTest, UnusableLockFileIsReportedAsSuchNotAsAHolder) {
    InitInstanceLockPath(u"/games/lidoria/");
    const fs::path target = dir_ / "elsewhere";
    fs::create_symlink(target, InstanceLockPath());
    messages_.clear();

    EXPECT_FALSE(OpenInstanceLockFile());
    EXPECT_FALSE(fs::exists(target)) << "the lock never follows a link";
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].rfind("instance lock: cannot open '" + InstanceLockPath().string() + "': ", 0), 0u)
        << messages_[0];
}

}  // namespace
}  // namespace tdm::foundation
