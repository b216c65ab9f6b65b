// The directory sink: writes, reads, removals and listings of pack files, the
// paths it refuses, and spellings that differ only in case.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "convert/PackSink.h"

namespace tdm::convert {
namespace {

// Runs the sink on a directory of its own for each test and compares its answers with the disk,
// mostly through the test helpers and std::filesystem, so that a wrong read cannot cover up a
// wrong write. The fixture opens the sink on a subdirectory of the scratch directory, which leaves
// room beside the pack for a file that no pack path may reach. Bytes returns a view, not a copy:
// the text must live until the sink call returns, as a literal does.
std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

class PackSinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = scratch_.path() / "pack";
        std::filesystem::create_directories(root_);
        sink_ = OpenDirectorySink(root_);
    }

    std::vector<std::string> Listed() {
        std::vector<std::string> paths;
        std::string error;
        EXPECT_TRUE(sink_->ListFiles(paths, error)) << error;
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    // Declared first and so destroyed last, after the sink that works inside it.
    test::ScratchDirectory scratch_{"convert-sink"};
    std::filesystem::path root_;
    std::unique_ptr<PackSink> sink_;
};

TEST_F(PackSinkTest, WritesCreateDirectoriesAndReplaceContent) {
    // A successful write must leave the error string alone, which a preset text shows.
    std::string error = "untouched";
    ASSERT_TRUE(sink_->Write("maps/m01/terrain.png", Bytes("first, longer"), error));
    // The second text is shorter than the first, so bytes left over from the old content would
    // show in the comparison.
    ASSERT_TRUE(sink_->Write("maps/m01/terrain.png", Bytes("new"), error));
    EXPECT_EQ(error, "untouched");
    EXPECT_EQ(test::ReadFileBytes(root_ / "maps/m01/terrain.png"), "new");
    ASSERT_TRUE(sink_->Write("empty.bin", {}, error));
    // An empty file gives an empty vector, a different answer from the nullopt of a missing one.
    const std::optional<std::vector<std::uint8_t>> empty = sink_->ReadFile("empty.bin");
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
    EXPECT_EQ(sink_->ReadFile("maps/m01/terrain.png"), (std::vector<std::uint8_t>{'n', 'e', 'w'}));
}

TEST_F(PackSinkTest, AWriteBelowAFileFailsNamingTheFile) {
    std::string error;
    ASSERT_TRUE(sink_->Write("text", Bytes("a file"), error));
    EXPECT_FALSE(sink_->Write("text/en.json", Bytes("{}"), error));
    EXPECT_EQ(error, (root_ / "text/en.json").string() + ": cannot write");
}

TEST_F(PackSinkTest, ReadsAndRemovesOnlyRegularFiles) {
    std::filesystem::create_directories(root_ / "dir");
    EXPECT_FALSE(sink_->ReadFile("dir").has_value());
    EXPECT_FALSE(sink_->ReadFile("missing").has_value());
    // Removing what is not there counts as success, unlike a refused path, for which RemoveFile
    // returns false.
    EXPECT_TRUE(sink_->RemoveFile("missing"));
    test::WriteFileBytes(root_ / "gone.txt", "x");
    EXPECT_TRUE(sink_->RemoveFile("gone.txt"));
    EXPECT_FALSE(std::filesystem::exists(root_ / "gone.txt"));
}

TEST_F(PackSinkTest, ListsEveryRegularFileWithForwardSlashes) {
    std::string error;
    for (const char* path : {"pack.json", "text/en.json", "sprites/a/b.png"}) {
        ASSERT_TRUE(sink_->Write(path, Bytes("x"), error));
    }
    // Neither a directory without files nor a link whose target does not exist may appear in the
    // list.
    std::filesystem::create_directories(root_ / "empty/deeper");
    std::filesystem::create_symlink(root_ / "nowhere", root_ / "dangling");
    EXPECT_EQ(Listed(), (std::vector<std::string>{"pack.json", "sprites/a/b.png", "text/en.json"}));

    // The old element shows that ListFiles replaces the caller's list. A root that does not exist
    // is an empty pack, not an error.
    std::vector<std::string> paths{"stale"};
    const std::unique_ptr<PackSink> missing = OpenDirectorySink(scratch_.path() / "none");
    ASSERT_TRUE(missing->ListFiles(paths, error));
    EXPECT_TRUE(paths.empty());
}

TEST_F(PackSinkTest, RefusesPathsThatCouldLeaveThePack) {
    test::WriteFileBytes(scratch_.path() / "victim.txt", "keep");
    // Joining an absolute path to the root with std::filesystem drops the root, so this would name
    // the file beside the pack.
    const std::string absolute = (scratch_.path() / "victim.txt").string();
    // a/../../victim.txt goes into a, back to the pack and out to the same file. The last path is
    // given its length, 3, because a plain C string would end at the zero byte and arrive as the
    // name a.
    for (const std::string& path : {std::string(""), absolute, std::string("/etc/x"), std::string("../victim.txt"),
                                   std::string("a/../../victim.txt"), std::string("a\\..\\..\\victim.txt"),
                                   std::string("./a"), std::string("a/./b"), std::string("a//b"),
                                   std::string("a/"), std::string("a\0b", 3)}) {
        std::string error;
        EXPECT_FALSE(sink_->Write(path, Bytes("bad"), error)) << path;
        EXPECT_EQ(error, path + ": not a relative path inside the pack");
        EXPECT_FALSE(sink_->ReplaceFile(path, Bytes("bad"), error)) << path;
        EXPECT_FALSE(sink_->ReadFile(path).has_value()) << path;
        EXPECT_FALSE(sink_->RemoveFile(path)) << path;
    }
    EXPECT_EQ(test::ReadFileBytes(scratch_.path() / "victim.txt"), "keep");
    EXPECT_TRUE(Listed().empty());
}

TEST_F(PackSinkTest, ASpellingDifferingOnlyInCaseIsAnError) {
    std::string error;
    ASSERT_TRUE(sink_->Write("sprites/Beach/towel.png", Bytes("one"), error));
    // Two components differ in case, a directory and the file name; the message must still give
    // the stored spelling in full.
    EXPECT_FALSE(sink_->Write("sprites/beach/Towel.png", Bytes("two"), error));
    EXPECT_NE(error.find("differs only in letter case from sprites/Beach/towel.png"), std::string::npos) << error;
    EXPECT_TRUE(sink_->Write("sprites/Beach/towel.png", Bytes("three"), error));
    EXPECT_EQ(Listed(), (std::vector<std::string>{"sprites/Beach/towel.png"}));
    EXPECT_EQ(test::ReadFileBytes(root_ / "sprites/Beach/towel.png"), "three");
}

TEST_F(PackSinkTest, ReplaceLeavesTheOldFileWhenItFails) {
    std::string error;
    ASSERT_TRUE(sink_->ReplaceFile("pack.json", Bytes("old\n"), error));
    ASSERT_TRUE(sink_->ReplaceFile("pack.json", Bytes("new\n"), error));
    EXPECT_EQ(test::ReadFileBytes(root_ / "pack.json"), "new\n");
    // A directory in the way cannot be replaced by a file: the rename fails.
    std::filesystem::create_directories(root_ / "taken" / "child");
    EXPECT_FALSE(sink_->ReplaceFile("taken", Bytes("file"), error));
    EXPECT_EQ(error, (root_ / "taken").string() + ": cannot write");
    EXPECT_TRUE(std::filesystem::is_directory(root_ / "taken" / "child"));
    // Also shows that the failed replacement left no temporary file behind, since any regular file
    // would be listed.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"pack.json"}));
}

TEST_F(PackSinkTest, NativePathNamesTheMappedFile) {
    EXPECT_EQ(sink_->NativePath(""), root_.string());
    EXPECT_EQ(sink_->NativePath("text/en.json"), (root_ / "text/en.json").string());
}

}  // namespace
}  // namespace tdm::convert
