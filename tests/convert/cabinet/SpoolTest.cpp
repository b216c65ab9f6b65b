/*
 * Runs the same entry tests over a memory spool and a directory spool, then checks what only the
 * directory spool does with its files. The SpoolKinds fixture picks the kind from its bool
 * parameter, so a test states one contract for both. Entries have to be created before they can be
 * appended to or read. The directory tests look at the file names on disk while two spools share
 * one directory and are destroyed one after the other.
 */
#include "convert/cabinet/Spool.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "support/TestSupport.h"

namespace tdm::convert {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A directory that does not exist gives an empty set, because directory_iterator would throw on
// it.
std::set<std::string> FileNames(const std::filesystem::path& directory) {
    std::set<std::string> names;
    if (std::filesystem::exists(directory)) {
        for (const auto& entry : std::filesystem::directory_iterator(directory)) {
            names.insert(entry.path().filename().string());
        }
    }
    return names;
}

class SpoolKinds : public ::testing::TestWithParam<bool> {
protected:
    SpoolKinds() : scratch_("spool") {
        // The parameter true selects the directory spool, false the memory spool.
        spool_ = GetParam() ? OpenDirectorySpool(scratch_.path() / "out.spool") : OpenMemorySpool();
    }
    Bytes ReadBack(std::string_view name, std::uint64_t offset, std::size_t size, bool& ok) {
        // The size of the buffer is the size of the read. The 0xEE filling makes bytes that Read
        // left alone stand out in a comparison.
        Bytes bytes(size, 0xEE);
        ok = spool_->Read(name, offset, bytes);
        return bytes;
    }

    // Declared before spool_, so it is built first and destroyed last: the spool can still delete
    // its files while the scratch directory exists.
    tdm::test::ScratchDirectory scratch_;
    std::unique_ptr<Spool> spool_;
};

TEST_P(SpoolKinds, EntriesHoldWhatWasAppendedInOrder) {
    ASSERT_TRUE(spool_->Create("a"));
    ASSERT_TRUE(spool_->Append("a", Bytes{1, 2, 3}));
    ASSERT_TRUE(spool_->Append("a", Bytes{4, 5}));
    bool ok = false;
    EXPECT_EQ(ReadBack("a", 1, 3, ok), (Bytes{2, 3, 4}));
    EXPECT_TRUE(ok);
    // Appending after a read still goes to the end.
    ASSERT_TRUE(spool_->Append("a", Bytes{6}));
    EXPECT_EQ(ReadBack("a", 0, 6, ok), (Bytes{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(ok);
}

TEST_P(SpoolKinds, ReadsAreWholeOrNothing) {
    ASSERT_TRUE(spool_->Create("a"));
    ASSERT_TRUE(spool_->Append("a", Bytes{1, 2, 3}));
    struct Case {
        std::uint64_t offset;
        std::size_t size;
        bool ok;
    };
    // The entry holds 3 bytes. Offset 3 with size 0 touches the end and succeeds, 2 + 2 reaches
    // byte 4 and fails, and offset 4 fails even when no bytes are asked for.
    for (const Case c : {Case{3, 0, true}, Case{0, 3, true}, Case{2, 2, false}, Case{4, 0, false}, Case{4, 1, false}}) {
        bool ok = false;
        ReadBack("a", c.offset, c.size, ok);
        EXPECT_EQ(ok, c.ok) << "offset " << c.offset << " size " << c.size;
    }
}

TEST_P(SpoolKinds, UnknownNamesFailAndCreatingAgainEmptiesTheEntry) {
    // Starts as true so that the false expected below must come from Read.
    bool ok = true;
    EXPECT_FALSE(spool_->Append("never", Bytes{1}));
    ReadBack("never", 0, 0, ok);
    EXPECT_FALSE(ok);
    spool_->Remove("never");
    EXPECT_FALSE(spool_->HoldsInMemory("never"));

    ASSERT_TRUE(spool_->Create("a"));
    ASSERT_TRUE(spool_->Append("a", Bytes{1, 2, 3}));
    ASSERT_TRUE(spool_->Create("a"));
    // Reading one byte fails but reading none succeeds, which tells an existing empty entry from
    // an unknown one.
    ReadBack("a", 0, 1, ok);
    EXPECT_FALSE(ok);
    ReadBack("a", 0, 0, ok);
    EXPECT_TRUE(ok);

    spool_->Remove("a");
    EXPECT_FALSE(spool_->Append("a", Bytes{1}));
}

TEST_P(SpoolKinds, OnlyMemorySpoolsHoldTheirEntriesInMemory) {
    EXPECT_FALSE(spool_->HoldsInMemory("a"));
    ASSERT_TRUE(spool_->Create("a"));
    EXPECT_EQ(spool_->HoldsInMemory("a"), !GetParam());
    spool_->Remove("a");
    EXPECT_FALSE(spool_->HoldsInMemory("a"));
}

INSTANTIATE_TEST_SUITE_P(Spool, SpoolKinds, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Directory" : "Memory"; });

TEST(DirectorySpool, KeepsEachEntryInItsOwnPrefixedFileAndDeletesOnlyThose) {
    const tdm::test::ScratchDirectory scratch("spool");
    const auto directory = scratch.path() / "deep" / "out.spool";
    auto first = OpenDirectorySpool(directory);
    EXPECT_FALSE(std::filesystem::exists(directory)) << "opening a spool creates nothing";
    auto second = OpenDirectorySpool(directory);
    ASSERT_TRUE(first->Create("cabinet-4"));
    ASSERT_TRUE(first->Create("cabinet-5"));
    // The same entry name in a second spool over the same directory must get a file of its own.
    ASSERT_TRUE(second->Create("cabinet-4"));
    ASSERT_TRUE(first->Append("cabinet-4", Bytes{1}));
    ASSERT_TRUE(second->Append("cabinet-4", Bytes{2, 2}));
    tdm::test::WriteFileBytes(directory / "spool-1-cabinet-4", "left by an earlier run");

    const std::set<std::string> names = FileNames(directory);
    // Three created entries and the leftover file make four; a shared or overwritten file would
    // lower the count.
    ASSERT_EQ(names.size(), 4u);
    for (const std::string& name : names) {
        EXPECT_EQ(name.rfind("spool-", 0), 0u) << name;
    }
    bool ok = false;
    Bytes one(1);
    ok = first->Read("cabinet-4", 0, one);
    EXPECT_TRUE(ok);
    EXPECT_EQ(one, Bytes{1});

    first->Remove("cabinet-5");
    EXPECT_EQ(FileNames(directory).size(), 3u) << "a removed entry's file goes at once";
    // Destroying the first spool deletes its remaining file, cabinet-4, which leaves the second
    // spool's file and the leftover.
    first.reset();
    EXPECT_EQ(FileNames(directory).size(), 2u);
    second.reset();
    EXPECT_EQ(FileNames(directory), (std::set<std::string>{"spool-1-cabinet-4"}));
    EXPECT_TRUE(std::filesystem::is_directory(directory)) << "the directory itself stays";
}

TEST(DirectorySpool, AnEntryThatCannotBeCreatedFailsUntilRemoved) {
    const tdm::test::ScratchDirectory scratch("spool");
    tdm::test::WriteFileBytes(scratch.path() / "blocked", "a file where the directory should be");
    auto spool = OpenDirectorySpool(scratch.path() / "blocked");
    // Opening succeeded although the path is a regular file, so the failure first shows here.
    EXPECT_FALSE(spool->Create("cabinet-1"));
    EXPECT_FALSE(spool->Append("cabinet-1", Bytes{1}));
    // With an empty buffer a read at offset 0 would succeed on an existing empty entry, so its
    // failure shows that no such entry was left behind.
    Bytes none;
    EXPECT_FALSE(spool->Read("cabinet-1", 0, none));
    spool->Remove("cabinet-1");
}

}  // namespace
}  // namespace tdm::convert
