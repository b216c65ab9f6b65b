// Case-insensitive resolution and whole-file reads over any source, and the
// directory source over the file system.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "convert/MemorySource.h"
#include "convert/SparseSource.h"
#include "convert/source/ByteSource.h"
#include "convert/source/DirectorySource.h"

namespace tdm::convert {
namespace {

using test::MemorySource;

struct ResolveCase {
    const char* request;
    std::optional<std::string> expected;
};

TEST(ResolveInstallPathTest, FollowsTheListingOrderAndPrefersExactNames) {
    // "data" is listed before "DATA" and "Data"; a file sits at "Lidoria.exe".
    const MemorySource source({
        {"data/x", "1"},
        {"DATA/x", "2"},
        {"Data/Maps/m.biz", "3"},
        {"Lidoria.exe", "exe"},
        {"\xC3\x89t\xC3\xA9/a", "4"},  // "Été/a": the accented capital folds to nothing
    });
    const std::vector<ResolveCase> cases = {
        {"DATA/x", "DATA/x"},             // exact wins although "data" is listed first
        {"dAtA/x", "data/x"},             // first case-insensitive match in listing order
        {"data/maps/M.BIZ", std::nullopt},  // "data" matched first has no "maps": no second try
        {"Data/Maps/", "Data/Maps"},      // one trailing slash is ignored
        {"Data//Maps", std::nullopt},     // an empty component never matches
        {"/Data", std::nullopt},
        {"LIDORIA.EXE", "Lidoria.exe"},
        {"Lidoria.exe/x", std::nullopt},  // below a file: listing the file fails
        {"\xC3\x89t\xC3\xA9/a", "\xC3\x89t\xC3\xA9/a"},
        {"\xC3\xA9t\xC3\xA9/a", std::nullopt},
        {"missing", std::nullopt},
    };
    for (const ResolveCase& c : cases) {
        EXPECT_EQ(ResolveInstallPath(source, c.request), c.expected) << c.request;
    }
}

TEST(ResolveInstallPathTest, DotComponentsAreMissingEvenWhenListed) {
    // A source may list entries named "." or ".." (the CD view lists what its
    // cabinet declares); a path through them is never resolved.
    const MemorySource source({
        {"Data/../secret", "1"},
        {"Data/./x", "2"},
        {"Data/Maps/m.map", "3"},
    });
    for (const char* request : {"Data/../secret", "Data/./x", "data/../Data/Maps/m.map", "./Data/Maps/m.map",
                                "Data/Maps/../Maps/m.map"}) {
        EXPECT_EQ(ResolveInstallPath(source, request), std::nullopt) << request;
    }
    EXPECT_EQ(ResolveInstallPath(source, "data/maps/M.MAP"), std::optional<std::string>("Data/Maps/m.map"));
}

TEST(ResolveInstallPathTest, EmptyPathResolvesWithoutListing) {
    const MemorySource source(std::vector<MemorySource::File>{{"a", "1"}});
    EXPECT_EQ(ResolveInstallPath(source, ""), std::optional<std::string>(""));
    EXPECT_EQ(source.ListCount(), 0);
}

TEST(ReadSourceFileTest, ReadsWholeFilesAndFailsForDirectories) {
    const MemorySource source({{"empty", ""}, {"dir/file", "abc"}});
    EXPECT_EQ(ReadSourceFile(source, "dir/file"), (std::vector<std::uint8_t>{'a', 'b', 'c'}));
    const std::optional<std::vector<std::uint8_t>> empty = ReadSourceFile(source, "empty");
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
    EXPECT_FALSE(ReadSourceFile(source, "dir").has_value());
    EXPECT_FALSE(ReadSourceFile(source, "nothing").has_value());
}

// A file that says it has `size` bytes but cannot be read: one that shrank
// between the size query and the read.
class ShrunkFileSource final : public ByteSource {
public:
    explicit ShrunkFileSource(std::uint64_t size) : size_(size) {}
    std::optional<std::vector<Entry>> List(std::string_view) const override { return std::nullopt; }
    std::optional<std::uint64_t> Stat(std::string_view) const override { return size_; }
    bool Read(std::string_view, std::uint64_t, std::span<std::uint8_t> bytes) const override {
        return bytes.empty();
    }
    std::string NativePath(std::string_view path) const override { return "shrunk:" + std::string(path); }

private:
    std::uint64_t size_;
};

TEST(ByteSourceReadFileTest, ReadsUpToTheLimitAndWordsEachFailure) {
    const MemorySource source({{"four", "abcd"}, {"empty", ""}, {"dir/file", "x"}});
    struct Case {
        std::string path;
        std::uint64_t limit;
        bool ok;
        std::string content_or_error;
    };
    const std::vector<Case> cases = {
        {"four", 4, true, "abcd"},  // exactly the limit
        {"four", 3, false, "mem:four: larger than 3 bytes"},
        {"empty", 0, true, ""},
        {"dir", 100, false, "cannot read mem:dir"},
        {"missing", 100, false, "cannot read mem:missing"},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = {'s', 't', 'a', 'l', 'e'};
        std::string error;
        EXPECT_EQ(source.ReadFile(c.path, c.limit, bytes, error), c.ok) << c.path;
        if (c.ok) {
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.content_or_error) << c.path;
            EXPECT_TRUE(error.empty()) << c.path;
        } else {
            EXPECT_TRUE(bytes.empty()) << c.path;
            EXPECT_EQ(error, c.content_or_error) << c.path;
        }
    }

    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(ShrunkFileSource(8).ReadFile("f", 8, bytes, error));
    EXPECT_EQ(error, "cannot read shrunk:f");
    EXPECT_TRUE(bytes.empty());
    // A size the limit refuses is never allocated.
    EXPECT_FALSE(ShrunkFileSource(~std::uint64_t{0}).ReadFile("huge", 4194304, bytes, error));
    EXPECT_EQ(error, "shrunk:huge: larger than 4194304 bytes");
}

TEST(ByteSourceReadFileTest, RefusesHugeFilesBeforeReadingThem) {
    constexpr std::uint64_t kFiveGiB = 5ull << 30;
    test::SparseSource source;
    source.Put("Lidoria.exe", kFiveGiB, {'M', 'Z'});
    source.Put("edge", kWholeFileLimit);
    source.Put("small", 3, {'a', 'b', 'c'});
    std::string error;
    std::vector<std::uint8_t> bytes;
    EXPECT_FALSE(source.ReadFile("Lidoria.exe", kWholeFileLimit, bytes, error));
    EXPECT_EQ(error, "sparse:Lidoria.exe: larger than 256 MiB");
    EXPECT_EQ(CheckSourceFile(source, "edge", kWholeFileLimit, error), kWholeFileLimit);
    EXPECT_FALSE(CheckSourceFile(source, "edge", kWholeFileLimit - 1, error));
    EXPECT_EQ(source.BytesRead(), 0u);
    EXPECT_FALSE(source.ReadFile("missing", kWholeFileLimit, bytes, error));
    EXPECT_EQ(error, "cannot read sparse:missing");
    ASSERT_TRUE(source.ReadFile("small", kWholeFileLimit, bytes, error));
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{'a', 'b', 'c'}));
#ifndef __SANITIZE_ADDRESS__
    // More than any machine has: the allocation fails and says so. (The
    // address sanitizer ends the process on such a request instead.)
    source.Put("absurd", 1ull << 62);
    EXPECT_FALSE(source.ReadFile("absurd", 1ull << 62, bytes, error));
    EXPECT_EQ(error, "sparse:absurd: not enough memory for 4611686018427387904 bytes");
#endif
}

class DirectorySourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = scratch_.path() / "install";
        std::filesystem::create_directories(root_ / "Data" / "Empty");
        test::WriteFileBytes(root_ / "Data" / "a.bin", "0123456789");
        test::WriteFileBytes(root_ / "Data" / "b.bin", "bb");
        test::WriteFileBytes(scratch_.path() / "outside.txt", "secret");
        source_ = OpenDirectorySource(root_);
    }

    test::ScratchDirectory scratch_{"convert-source"};
    std::filesystem::path root_;
    std::unique_ptr<ByteSource> source_;
};

TEST_F(DirectorySourceTest, ListsTellEmptyFromMissing) {
    const std::optional<std::vector<ByteSource::Entry>> data = source_->List("Data");
    ASSERT_TRUE(data.has_value());
    ASSERT_EQ(data->size(), 3u);
    EXPECT_EQ((*data)[0].name, "a.bin");
    EXPECT_FALSE((*data)[0].is_directory);
    EXPECT_EQ((*data)[2].name, "Empty");
    EXPECT_TRUE((*data)[2].is_directory);

    const std::optional<std::vector<ByteSource::Entry>> empty = source_->List("Data/Empty");
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
    EXPECT_FALSE(source_->List("Missing").has_value());
    EXPECT_FALSE(source_->List("Data/a.bin").has_value());
}

TEST_F(DirectorySourceTest, StatGivesSizesOfRegularFilesOnly) {
    EXPECT_EQ(source_->Stat("Data/a.bin"), std::optional<std::uint64_t>(10));
    EXPECT_FALSE(source_->Stat("Data").has_value());
    EXPECT_FALSE(source_->Stat("Data/none").has_value());
}

TEST_F(DirectorySourceTest, CheckSaysWhyAFileCannotBeRead) {
    ASSERT_EQ(::mkfifo((root_ / "Data" / "pipe").c_str(), 0600), 0);
    struct Case {
        const char* path;
        std::optional<std::uint64_t> size;
        std::string reason;
    };
    const Case cases[] = {
        {"Data/a.bin", 10, ""},
        {"Data/pipe", std::nullopt, "not a regular file"},  // opened without waiting for a writer
        {"Data", std::nullopt, "not a regular file"},
        {"Data/none", std::nullopt, "cannot open (No such file or directory)"},
        {"../outside.txt", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        std::string reason = "stale";
        EXPECT_EQ(source_->Check(c.path, reason), c.size) << c.path;
        EXPECT_EQ(reason, c.reason) << c.path;
    }
    std::vector<std::uint8_t> one(1);
    EXPECT_FALSE(source_->Read("Data/pipe", 0, one));
    // The file Check opened serves the next read.
    std::string reason;
    ASSERT_TRUE(source_->Check("Data/b.bin", reason));
    EXPECT_TRUE(source_->Read("Data/b.bin", 1, one));
    EXPECT_EQ(one[0], 'b');
}

TEST_F(DirectorySourceTest, ReadsExactRangesOnly) {
    std::vector<std::uint8_t> four(4);
    ASSERT_TRUE(source_->Read("Data/a.bin", 6, four));
    EXPECT_EQ(std::string(four.begin(), four.end()), "6789");
    EXPECT_FALSE(source_->Read("Data/a.bin", 7, four));  // three bytes left: a short read fails
    std::vector<std::uint8_t> none;
    EXPECT_TRUE(source_->Read("Data/a.bin", 10, none));   // an empty span at the end
    EXPECT_FALSE(source_->Read("Data/a.bin", 11, none));  // past the end
    ASSERT_TRUE(source_->Read("Data/a.bin", 0, four));    // the failed read left nothing stuck
    EXPECT_EQ(std::string(four.begin(), four.end()), "0123");
    EXPECT_FALSE(source_->Read("Data/none", 0, none));
    EXPECT_FALSE(source_->Read("Data", 0, none));
    EXPECT_FALSE(source_->Read("Data", 0, four));
}

TEST_F(DirectorySourceTest, KeepsTheLastFileOpenUntilAnotherIsRead) {
    std::vector<std::uint8_t> two(2);
    ASSERT_TRUE(source_->Read("Data/a.bin", 0, two));
    // The open stream outlives the name: the same path reads on from it...
    std::filesystem::remove(root_ / "Data" / "a.bin");
    EXPECT_TRUE(source_->Read("Data/a.bin", 2, two));
    EXPECT_EQ(std::string(two.begin(), two.end()), "23");
    // ...until another file replaces it, after which the path must be reopened.
    ASSERT_TRUE(source_->Read("Data/b.bin", 0, two));
    EXPECT_FALSE(source_->Read("Data/a.bin", 0, two));
}

TEST_F(DirectorySourceTest, RefusesPathsLeavingTheRoot) {
    std::vector<std::uint8_t> bytes(6);
    for (const char* path : {"../outside.txt", "Data/../../outside.txt", "./Data/a.bin", "Data//a.bin"}) {
        EXPECT_FALSE(source_->Stat(path).has_value()) << path;
        EXPECT_FALSE(source_->Read(path, 0, bytes)) << path;
        EXPECT_FALSE(source_->List(path).has_value()) << path;
    }
    const std::string absolute = (scratch_.path() / "outside.txt").string();
    EXPECT_FALSE(source_->Stat(absolute).has_value());
    EXPECT_TRUE(source_->List("Data/").has_value());
}

TEST_F(DirectorySourceTest, NamesFilesByTheirMappedPath) {
    EXPECT_EQ(source_->NativePath(""), root_.string());
    EXPECT_EQ(source_->NativePath("Data/a.bin"), (root_ / "Data/a.bin").string());
    const std::unique_ptr<ByteSource> missing = OpenDirectorySource(scratch_.path() / "none");
    EXPECT_FALSE(ResolveInstallPath(*missing, "Lidoria.exe").has_value());
}

}  // namespace
}  // namespace tdm::convert
