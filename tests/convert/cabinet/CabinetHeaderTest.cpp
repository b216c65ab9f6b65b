/*
 * Checks how a cabinet header is parsed: which entries come out, with what path, group and fields,
 * and which error text a spoiled header gives. Most cases build a sound header with BuildCabinet,
 * overwrite bytes through the offsets that TestCabinet records, and open the result from an
 * in-memory source. Tests on the fixture disc compare against its manifest or cut its header
 * short. Error texts are compared together with their source prefix, such as "mem:" or "sparse:",
 * so a change of wording in the parser has to be made here too.
 */
#include "convert/cabinet/Cabinet.h"

#include <gtest/gtest.h>

#include <functional>

#include "CabinetTestSupport.h"
#include "convert/SparseSource.h"
#include "convert/graphics/Md5.h"
#include "support/TestSupport.h"

namespace tdm::convert {
namespace {

using test::Bytes;
using test::BuildCabinet;
using test::MemorySource;
using test::TestCabinet;
using test::TestEntry;

std::optional<Cabinet> OpenBuilt(const TestCabinet& built, MemorySource& source, std::string& error) {
    built.PutInto(source);
    return OpenCabinet(source, "data1.hdr", error);
}

// For headers that must be refused: a successful open is itself reported as a test failure, and
// the error text goes back to the caller to compare. The header is stored without volumes, so the
// refusal has to come from the header alone.
std::string OpenError(const Bytes& header) {
    MemorySource source;
    source.Put("data1.hdr", header);
    std::string error;
    EXPECT_FALSE(OpenCabinet(source, "data1.hdr", error).has_value());
    return error;
}

// Files 0-5 in "Data Files", file 6 in "Help Files".
std::vector<TestEntry> SevenFiles() {
    // The seven entries share one directory, so the built header has one directory name and two
    // groups. The damage cases below count on this: directory index 1 and file index 7 are the
    // first invalid ones.
    std::vector<TestEntry> entries;
    for (int i = 0; i < 7; ++i) {
        entries.push_back(TestEntry{.directory = "Data",
                                    .name = "f" + std::to_string(i),
                                    .group = i < 6 ? "Data Files" : "Help Files",
                                    .content = test::ToBytes("file " + std::to_string(i))});
    }
    return entries;
}

Bytes FixtureHeader() {
    const std::string text = tdm::test::ReadFileBytes(test::CdRootFixture() / "cd" / "data1.hdr");
    return Bytes(text.begin(), text.end());
}

TEST(CabinetHeader, ReadsTheFixtureFileTableWithGroupsPathsAndFields) {
    std::string error;
    const auto cabinet = OpenCabinetFile(test::CdRootFixture() / "cd" / "data1.hdr", error);
    ASSERT_TRUE(cabinet) << error;
    EXPECT_EQ(cabinet->Directory(), "");
    const auto manifest = test::ReadManifest();
    // The two lists are compared position by position, so the order of Files() is checked as well
    // as its values. This check stops the test on a mismatch, as the loop would otherwise index
    // past the end of a shorter file list.
    ASSERT_EQ(cabinet->Files().size(), manifest.size());
    for (std::size_t i = 0; i < manifest.size(); ++i) {
        const CabinetFile& file = cabinet->Files()[i];
        const test::ManifestLine& line = manifest[i];
        EXPECT_EQ(file.index, line.index);
        EXPECT_EQ(file.path, line.path);
        EXPECT_EQ(file.group, line.group) << line.path;
        EXPECT_EQ(file.expanded_size, line.size) << line.path;
        EXPECT_EQ(Md5Hex(file.md5), line.md5) << line.path;
        EXPECT_EQ(IsStoredInCabinet(file), line.stored) << line.path;
        EXPECT_EQ((file.flags & kCabinetFileCompressed) != 0, line.compressed) << line.path;
        EXPECT_EQ(file.volume, line.volume) << line.path;
        EXPECT_EQ(file.data_offset, line.offset) << line.path;
    }
    // The unused entry at index 2, whose name is unreadable, is left out.
    ASSERT_GE(manifest.size(), 3u);
    // Position 2 holds header index 3: an index is the entry's place in the header's own table and
    // keeps its number when an earlier entry is left out.
    EXPECT_EQ(manifest[2].index, 3u);
}

// Opens every proper prefix of the header, from 0 bytes to one short of the full size. Losing just
// the last byte must fail too, so the fixture header may not end in spare bytes.
TEST(CabinetHeader, EveryTruncationOfTheFixtureHeaderFailsCleanly) {
    const Bytes header = FixtureHeader();
    ASSERT_FALSE(header.empty());
    for (std::size_t size = 0; size < header.size(); ++size) {
        const std::string error = OpenError(Bytes(header.begin(), header.begin() + static_cast<std::ptrdiff_t>(size)));
        // With start position 0, rfind can match only at the beginning, so this is a prefix test.
        // Which message follows depends on where the cut falls and is not checked.
        ASSERT_EQ(error.rfind("mem:data1.hdr: ", 0), 0u) << size << " bytes: " << error;
    }
}

// Some cases also fix the order of the checks: their damage would upset more than one step, and
// the expected message tells which step has to come first.
TEST(CabinetHeader, DamagedFieldsGiveTheMessageOfTheTableBeingRead) {
    struct Case {
        const char* what;
        std::function<void(TestCabinet&)> damage;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"three bytes", [](TestCabinet& c) { c.header.resize(3); }, "not an InstallShield cabinet header"},
        {"wrong signature", [](TestCabinet& c) { c.header[3] ^= 1; }, "not an InstallShield cabinet header"},
        {"other version", [](TestCabinet& c) { test::PutU32(c.header, 4, 0x0100600D); },
         "unsupported InstallShield version (only that of the Lidoria CDs is read)"},
        {"no version", [](TestCabinet& c) { c.header.resize(6); },
         "unsupported InstallShield version (only that of the Lidoria CDs is read)"},
        {"descriptor inside the common header", [](TestCabinet& c) { test::PutU32(c.header, 12, 12); },
         "truncated cab descriptor"},
        {"descriptor past the end", [](TestCabinet& c) { test::PutU32(c.header, 12, 0x100000); },
         "truncated cab descriptor"},
        {"file count beyond what the header holds",
         [](TestCabinet& c) {
             // Growing the header first leaves the count as what is wrong: 80000 bytes hold the
             // whole built header, yet 1000 entries of 87 bytes would take 87000.
             c.header.resize(80000, 0);
             test::PutU32(c.header, c.descriptor + 40, 1000);  // 80000 / 87 = 919
             test::PutU32(c.header, c.file_table, 0x7FFFFFF0);   // checked before any directory
         },
         "truncated file table"},
        {"directory name outside", [](TestCabinet& c) { test::PutU32(c.header, c.file_table, 0x7FFFFFF0); },
         "bad directory name 0"},
        {"group slots cut off",
         [](TestCabinet& c) {
             // No files, no directories and the first slots empty: slot 9 is
             // the first one read that the cut header no longer holds.
             test::PutU32(c.header, c.descriptor + 28, 0);
             // The zero counts let the steps before the groups pass with nothing to read.
             // Otherwise the cut would already be met in the file table, which starts at
             // descriptor + 352.
             test::PutU32(c.header, c.descriptor + 40, 0);
             test::PutU32(c.header, c.descriptor + 62, 0);
             test::PutU32(c.header, c.descriptor + 66, 0);
             // The cut leaves slots 0 to 8, which end at 62 + 36 = 98, and two bytes of slot 9.
             // Slots 0 and 1 had to be cleared because the list entries they point to are cut away
             // too.
             c.header.resize(c.descriptor + 100);
         },
         "truncated file group table"},
        {"group list entry outside",
         [](TestCabinet& c) { test::PutU32(c.header, c.descriptor + 62, 0x7FFFFFF0); }, "bad file group list"},
        {"group descriptor outside",
         [](TestCabinet& c) { test::PutU32(c.header, c.group_lists[0] + 4, 0x7FFFFFF0); },
         "bad file group descriptor"},
        {"group first after last",
         [](TestCabinet& c) {
             // Group 0 covers files 0 to 5, so 4 and 3 are both valid indexes; it is their order
             // that is refused.
             test::PutU32(c.header, c.group_descriptors[0] + 22, 4);
             test::PutU32(c.header, c.group_descriptors[0] + 26, 3);
         },
         "bad file group descriptor"},
        {"group last beyond the files", [](TestCabinet& c) { test::PutU32(c.header, c.group_descriptors[1] + 26, 7); },
         "bad file group descriptor"},
        {"group name outside",
         [](TestCabinet& c) { test::PutU32(c.header, c.group_descriptors[0], 0x7FFFFFF0); },
         "bad file group descriptor"},
        {"two groups list file 5",
         [](TestCabinet& c) { test::PutU32(c.header, c.group_descriptors[1] + 22, 5); }, "file 5 is in two groups"},
        {"a named group's list loops back to itself",
         [](TestCabinet& c) {
             // Offset 8 of a list entry holds the link to the next one. Slot 0 already holds this
             // entry's own offset, relative to the descriptor, so copying it here makes a loop of
             // one entry. The second visit claims file 0 again, and that ends the walk.
             test::PutU32(c.header, c.group_lists[0] + 8, test::GetU32(c.header, c.descriptor + 62));
         },
         "file 0 is in two groups"},
        {"an unnamed group's list loops back to itself",
         [](TestCabinet& c) {
             // Point the group's name at the NUL ending the first group name.
             const std::uint32_t name = test::GetU32(c.header, c.group_descriptors[0]);
             // "Data Files" has ten characters, so name + 10 reads as an empty name. A group
             // without a name claims no files, so the check for doubly claimed files cannot end
             // this loop; the different message shows that the list walk has a stop of its own.
             test::PutU32(c.header, c.group_descriptors[0], name + 10);
             test::PutU32(c.header, c.group_lists[0] + 8, test::GetU32(c.header, c.descriptor + 62));
         },
         "bad file group list"},
        {"file entries past the end", [](TestCabinet& c) { test::PutU32(c.header, c.descriptor + 44, 0x100000); },
         "truncated file table"},
        {"file name outside", [](TestCabinet& c) { test::PutU32(c.header, c.entries + 87 + 58, 0x7FFFFFF0); },
         "bad name of file 1"},
        {"directory index beyond the directories",
         [](TestCabinet& c) { test::PutU16(c.header, c.entries + 87 + 62, 1); }, "bad name of file 1"},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so that damage does not carry over into the next one.
        TestCabinet built = BuildCabinet(SevenFiles());
        c.damage(built);
        EXPECT_EQ(OpenError(built.header), "mem:data1.hdr: " + c.message) << c.what;
    }
}

TEST(CabinetHeader, UnreadableHeaderIsNamedByItsNativePath) {
    MemorySource source;
    // The preset text shows that a failed open replaces the error rather than leaving or extending
    // it.
    std::string error = "stale";
    EXPECT_FALSE(OpenCabinet(source, "disk1/data1.hdr", error));
    EXPECT_EQ(error, "cannot read mem:disk1/data1.hdr");

    error = "stale";
    const auto missing = OpenCabinetFile(test::CdRootFixture() / "absent" / "data1.hdr", error);
    EXPECT_FALSE(missing);
    // The full native path depends on where the fixture lies, so the test looks just at the
    // beginning and at the directory name that does not exist.
    EXPECT_EQ(error.rfind("cannot read ", 0), 0u) << error;
    EXPECT_NE(error.find("absent"), std::string::npos) << error;
}

// The source reports 5 GiB but is given at most eight bytes of content. The first case fails on
// its signature; the second has the signature and version that BuildCabinet writes, so its size is
// what refuses it. Four bytes read in both cases means that the signature is judged first and the
// size next, before the rest of the header is loaded.
TEST(CabinetHeader, AHugeHeaderIsRefusedAfterItsFirstFourBytes) {
    struct Case {
        std::vector<std::uint8_t> start;
        std::string message;
    };
    const Case cases[] = {
        {{}, "not an InstallShield cabinet header"},
        {{0x49, 0x53, 0x63, 0x28, 0x0C, 0x60, 0x00, 0x01}, "larger than 256 MiB"},
    };
    for (const Case& c : cases) {
        tdm::test::SparseSource source;
        source.Put("data1.hdr", 5ull << 30, c.start);
        std::string error;
        EXPECT_FALSE(OpenCabinet(source, "data1.hdr", error));
        EXPECT_EQ(error, "sparse:data1.hdr: " + c.message);
        EXPECT_EQ(source.BytesRead(), 4u) << c.message;
    }
}

TEST(CabinetHeader, NamesBecomeSlashSeparatedUtf8Paths) {
    std::vector<TestEntry> entries = {
        {.directory = "Data\\Sprites", .name = "a.hdr", .group = "g"},
        {.directory = "", .name = "root.ini", .group = "g"},
        {.directory = "Euro", .name = "\x80-\x81.txt", .group = "g"},
        {.directory = "", .name = "unused", .group = "g", .flags = kCabinetFileUnused},
        {.directory = "", .name = std::string(260, 'n'), .group = "g"},
    };
    TestCabinet built = BuildCabinet(entries);
    // An unused entry is skipped even when its name cannot be read.
    test::PutU32(built.header, built.entries + 3 * 87 + 58, 0x7FFFFFF0);
    MemorySource source;
    std::string error;
    auto cabinet = OpenBuilt(built, source, error);
    ASSERT_TRUE(cabinet) << error;
    std::vector<std::string> paths;
    for (const CabinetFile& file : cabinet->Files()) {
        paths.push_back(file.path);
    }
    // Backslashes become slashes and an empty directory adds no leading slash. Name bytes are
    // converted from Windows-1252: 0x80 is the euro sign, E2 82 AC in UTF-8, while 0x81 has no
    // character there and becomes U+FFFD, EF BF BD.
    EXPECT_EQ(paths, (std::vector<std::string>{"Data/Sprites/a.hdr", "root.ini", "Euro/\xE2\x82\xAC-\xEF\xBF\xBD.txt",
                                               std::string(260, 'n')}));
    // The skipped entry had index 3, so the fourth path in the list belongs to header index 4.
    EXPECT_EQ(cabinet->Files()[3].index, 4u);

    // Names longer than a Windows path can be come only from damage.
    entries[4].name = std::string(261, 'n');
    // 260 characters passed above and 261 fail here, which pins the limit from both sides.
    MemorySource longer;
    EXPECT_FALSE(OpenBuilt(BuildCabinet(entries), longer, error));
    EXPECT_EQ(error, "mem:data1.hdr: bad name of file 4");
}

TEST(CabinetHeader, AGroupWithoutANameOwnsNothing) {
    TestCabinet built = BuildCabinet(SevenFiles());
    // Group 0 loses its name; group 1 then also lists files 0-5 and takes them.
    const std::uint32_t name = test::GetU32(built.header, built.group_descriptors[0]);
    test::PutU32(built.header, built.group_descriptors[0], name + 10);
    // The last index stays 6, so group 1 now spans files 0 to 6. Had group 0 kept its claim,
    // opening would fail with file 0 in two groups.
    test::PutU32(built.header, built.group_descriptors[1] + 22, 0);
    MemorySource source;
    std::string error;
    const auto cabinet = OpenBuilt(built, source, error);
    ASSERT_TRUE(cabinet) << error;
    for (const CabinetFile& file : cabinet->Files()) {
        EXPECT_EQ(file.group, "Help Files") << file.path;
    }
}

TEST(CabinetHeader, FindFoldsOnlyAsciiLettersAndRefusesAmbiguity) {
    const std::vector<TestEntry> entries = {
        {.directory = "Data\\Sprites", .name = "LDSprite.hdr", .group = "Data Files"},
        {.directory = "", .name = "\xC9t\xE9.txt", .group = "Data Files"},
        {.directory = "Data", .name = "Twice.txt", .group = "Data Files"},
        {.directory = "data", .name = "twice.txt", .group = "Extra Files"},
    };
    MemorySource source;
    std::string error;
    const auto cabinet = OpenBuilt(BuildCabinet(entries), source, error);
    ASSERT_TRUE(cabinet) << error;

    const CabinetFile* found = cabinet->Find("data/sprites/ldsprite.HDR", error);
    ASSERT_NE(found, nullptr) << error;
    EXPECT_EQ(found->path, "Data/Sprites/LDSprite.hdr");
    // The stored byte C9 is a capital E with acute, C3 89 in UTF-8, and is found by that same
    // letter. The small letter, C3 A9, is not found below, as case is folded for ASCII alone.
    EXPECT_NE(cabinet->Find("\xC3\x89t\xC3\xA9.txt", error), nullptr) << error;

    EXPECT_EQ(cabinet->Find("\xC3\xA9t\xC3\xA9.txt", error), nullptr);
    EXPECT_EQ(error, "\xC3\xA9t\xC3\xA9.txt is not in the cabinet");
    EXPECT_EQ(cabinet->Find("DATA/TWICE.TXT", error), nullptr);
    // The two stored paths differ by case alone, so the folded lookup matches both and has to
    // refuse instead of picking one.
    EXPECT_EQ(error, "DATA/TWICE.TXT is in more than one file group (Data Files, Extra Files)");
}

}  // namespace
}  // namespace tdm::convert
