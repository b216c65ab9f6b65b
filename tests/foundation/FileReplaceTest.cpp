#include "foundation/FileReplace.h"

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/resource.h>

#include "support/TestSupport.h"

namespace tdm::foundation {
namespace {

namespace fs = std::filesystem;

class FileReplaceTest : public ::testing::Test {
protected:
    std::vector<std::string> FolderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(root_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    test::ScratchDirectory scratch_{"replace"};
    const fs::path root_ = scratch_.path();
};

TEST_F(FileReplaceTest, CreatesAndReplacesWithExactBytes) {
    const fs::path path = root_ / "progress.json";
    std::string error;
    const std::string binary("a\r\n\0\xff\rz", 7);
    ASSERT_TRUE(ReplaceFileContents(path, binary, error)) << error;
    EXPECT_EQ(test::ReadFileBytes(path), binary);

    ASSERT_TRUE(ReplaceFileContents(path, "shorter", error)) << error;
    EXPECT_EQ(test::ReadFileBytes(path), "shorter");
    ASSERT_TRUE(ReplaceFileContents(path, "", error)) << error;
    EXPECT_EQ(fs::file_size(path), 0u);
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"progress.json"});
}

TEST_F(FileReplaceTest, KeepsThePermissionBitsOfTheReplacedFile) {
    const fs::path path = root_ / "settings.ini";
    test::WriteFileBytes(path, "old");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    std::string error;
    ASSERT_TRUE(ReplaceFileContents(path, "new", error)) << error;
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(FileReplaceTest, WritesThroughASymbolicLinkAndKeepsTheLink) {
    fs::create_directory(root_ / "real");
    const fs::path target = root_ / "real" / "pack.json";
    test::WriteFileBytes(target, "old");
    const fs::path link = root_ / "pack.json";
    fs::create_symlink(target, link);

    std::string error;
    ASSERT_TRUE(ReplaceFileContents(link, "new", error)) << error;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(test::ReadFileBytes(target), "new");
}

TEST_F(FileReplaceTest, FailsCleanlyWhenTheFolderIsMissing) {
    const fs::path path = root_ / "missing" / "save.json";
    std::string error;
    EXPECT_FALSE(ReplaceFileContents(path, "data", error));
    EXPECT_NE(error.find(path.parent_path().string()), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(root_ / "missing"));
}

TEST_F(FileReplaceTest, FailsCleanlyWhenTheTargetIsADirectory) {
    const fs::path path = root_ / "save.json";
    fs::create_directory(path);
    test::WriteFileBytes(path / "inside", "kept");
    std::string error;
    EXPECT_FALSE(ReplaceFileContents(path, "data", error));
    EXPECT_NE(error.find("save.json"), std::string::npos) << error;
    EXPECT_EQ(test::ReadFileBytes(path / "inside"), "kept");
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"save.json"});

    EXPECT_FALSE(ReplaceFileContents(root_ / "", "data", error));
    EXPECT_FALSE(error.empty());
}

// A write that fails half-way (here: the file-size limit is hit) must leave the
// old file whole and take the partial temporary file away.
TEST_F(FileReplaceTest, FailedWriteLeavesTheOldFileWhole) {
    const fs::path path = root_ / "Lidoria.ini";
    test::WriteFileBytes(path, "[Old]\r\nKey=1\r\n");

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 4;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);

    std::string error;
    const bool written = ReplaceFileContents(path, std::string(4096, 'x'), error);

    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous_handler);

    EXPECT_FALSE(written);
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_EQ(test::ReadFileBytes(path), "[Old]\r\nKey=1\r\n");
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"Lidoria.ini"});
}

}  // namespace
}  // namespace tdm::foundation
