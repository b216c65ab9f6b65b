/*
 * Checks that ReplaceFileContents gives a path its new bytes through a second file and a rename,
 * keeps permission bits and symbolic links, and on failure reports an error and leaves what was
 * there untouched. Each test runs once for each Durability, taken from GetParam, in its own
 * scratch directory. Several finish by listing that directory with FolderNames, which shows that
 * no temporary file stayed behind.
 */
#include "foundation/FileReplace.h"

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/TestSupport.h"

namespace tdm::foundation {
namespace {

namespace fs = std::filesystem;

// Every case runs with the synced replace of the user's files and the unsynced
// one of test output: both replace whole or not at all.
class FileReplaceTest : public ::testing::TestWithParam<Durability> {
protected:
    std::vector<std::string> FolderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(root_)) {
            names.push_back(entry.path().filename().string());
        }
        // The order of a directory iteration is unspecified, so the names are sorted to be
        // comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

    test::ScratchDirectory scratch_{"replace"};
    const fs::path root_ = scratch_.path();
};

TEST_P(FileReplaceTest, CreatesAndReplacesWithExactBytes) {
    const fs::path path = root_ / "progress.json";
    std::string error;
    // Seven bytes with a NUL, a 0xFF and a lone carriage return: newline conversion or treatment
    // as a C string would change them.
    const std::string binary("a\r\n\0\xff\rz", 7);
    ASSERT_TRUE(ReplaceFileContents(path, binary, error, GetParam())) << error;
    EXPECT_EQ(test::ReadFileBytes(path), binary);

    // Shorter than the bytes before it, so a remainder of the old contents would show. The empty
    // contents after it must give an empty file, not a removed one.
    ASSERT_TRUE(ReplaceFileContents(path, "shorter", error, GetParam())) << error;
    EXPECT_EQ(test::ReadFileBytes(path), "shorter");
    ASSERT_TRUE(ReplaceFileContents(path, "", error, GetParam())) << error;
    EXPECT_EQ(fs::file_size(path), 0u);
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"progress.json"});
}

TEST_P(FileReplaceTest, KeepsThePermissionBitsOfTheReplacedFile) {
    const fs::path path = root_ / "settings.ini";
    test::WriteFileBytes(path, "old");
    // Mode 0640 differs from the 0644 that a new file gets under the common umask 022, so the bits
    // have to be carried over from the old file.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    std::string error;
    ASSERT_TRUE(ReplaceFileContents(path, "new", error, GetParam())) << error;
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_P(FileReplaceTest, WritesThroughASymbolicLinkAndKeepsTheLink) {
    fs::create_directory(root_ / "real");
    const fs::path target = root_ / "real" / "pack.json";
    test::WriteFileBytes(target, "old");
    const fs::path link = root_ / "pack.json";
    fs::create_symlink(target, link);

    std::string error;
    ASSERT_TRUE(ReplaceFileContents(link, "new", error, GetParam())) << error;
    // A rename onto the link's own path would put a regular file in its place, so the link has to
    // be resolved to its target first.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(test::ReadFileBytes(target), "new");
}

TEST_P(FileReplaceTest, FailsCleanlyWhenTheFolderIsMissing) {
    const fs::path path = root_ / "missing" / "save.json";
    std::string error;
    EXPECT_FALSE(ReplaceFileContents(path, "data", error, GetParam()));
    // The message has to name the missing folder and fit on one line. The folder itself must not
    // be created on the way.
    EXPECT_NE(error.find(path.parent_path().string()), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(root_ / "missing"));
}

TEST_P(FileReplaceTest, FailsCleanlyWhenTheTargetIsADirectory) {
    const fs::path path = root_ / "save.json";
    fs::create_directory(path);
    // A file inside makes any removal or replacement of the directory visible.
    test::WriteFileBytes(path / "inside", "kept");
    std::string error;
    EXPECT_FALSE(ReplaceFileContents(path, "data", error, GetParam()));
    EXPECT_NE(error.find("save.json"), std::string::npos) << error;
    EXPECT_EQ(test::ReadFileBytes(path / "inside"), "kept");
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"save.json"});

    // Appending an empty path leaves a trailing separator, so this path has no file name.
    EXPECT_FALSE(ReplaceFileContents(root_ / "", "data", error, GetParam()));
    EXPECT_FALSE(error.empty());
}

// A write that fails half-way (here: the file-size limit is hit) must leave the
// old file whole and take the partial temporary file away.
TEST_P(FileReplaceTest, FailedWriteLeavesTheOldFileWhole) {
    const fs::path path = root_ / "Lidoria.ini";
    test::WriteFileBytes(path, "[Old]\r\nKey=1\r\n");

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The default action of SIGXFSZ ends the process. When it is ignored, the write beyond the
    // limit fails with an error that the function can report.
    const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Only the soft limit is lowered; an unprivileged process could not raise a lowered hard limit
    // again. Four of the 4096 bytes fit, so the write really does break off part-way.
    limited.rlim_cur = 4;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);

    std::string error;
    // The result is kept and checked after limit and handler are restored, because both hold for
    // the whole process, including files the test framework may write.
    const bool written = ReplaceFileContents(path, std::string(4096, 'x'), error, GetParam());

    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous_handler);

    EXPECT_FALSE(written);
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_EQ(test::ReadFileBytes(path), "[Old]\r\nKey=1\r\n");
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"Lidoria.ini"});
}

// A reader that opened the old file before the replace keeps reading the old
// bytes whole: the new content arrives under a new file by rename, never by
// rewriting the old one in place.
TEST_P(FileReplaceTest, AReaderOfTheOldFileKeepsItsBytes) {
    const fs::path path = root_ / "frame.png";
    const std::string old_bytes(70000, 'o');
    test::WriteFileBytes(path, old_bytes);
    const int reader = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    struct stat before {};
    ASSERT_EQ(::fstat(reader, &before), 0);

    std::string error;
    // The new contents are shorter than the 70000 old bytes, so truncating or overwriting in place
    // would show in what the open descriptor reads.
    const bool written = ReplaceFileContents(path, std::string(50000, 'n'), error, GetParam());
    // One byte more than the old size, so that a file that had grown would give a count of 70001
    // instead of 70000.
    std::string seen(old_bytes.size() + 1, '\0');
    const ssize_t got = ::pread(reader, seen.data(), seen.size(), 0);
    ::close(reader);

    // The assertions follow the close, so one that returns early leaves no descriptor open.
    ASSERT_TRUE(written) << error;
    ASSERT_EQ(got, static_cast<ssize_t>(old_bytes.size()));
    seen.resize(static_cast<std::size_t>(got));
    EXPECT_EQ(seen, old_bytes);
    EXPECT_EQ(test::ReadFileBytes(path), std::string(50000, 'n'));
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    // The numbers cannot match through reuse: the open descriptor still held the old inode when
    // the new file was created.
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"frame.png"});
}

INSTANTIATE_TEST_SUITE_P(Durabilities, FileReplaceTest,
                         ::testing::Values(Durability::kSynced, Durability::kUnsynced),
                         [](const ::testing::TestParamInfo<Durability>& info) {
                             // Becomes the last part of the test's name, where GoogleTest accepts
                             // only letters, digits and underscores.
                             return info.param == Durability::kSynced ? std::string("Synced")
                                                                      : std::string("Unsynced");
                         });

}  // namespace
}  // namespace tdm::foundation
