// The PE image reader: header checks with their messages, address
// translation at section edges, and the fixture executable's section table
// against objdump's.
#include "convert/executable/PeImage.h"

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "convert/executable/TestPeImage.h"
#include "support/TestSupport.h"

namespace tdm::convert {
namespace {

using test::BuildPeImage;
using test::kPeHeaderOffset;
using test::kSectionTableOffset;
using test::PutU16;
using test::PutU32;

constexpr std::uint32_t kBase = 0x400000;

std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

std::vector<std::uint8_t> SoundImage() {
    return BuildPeImage(kBase, {{".text", 0x1000, 0, Bytes("code")}, {".data", 0x2000, 0x100, Bytes("data")}});
}

TEST(ParsePeImageTest, RefusesBrokenHeadersWithTheFirstFailingCheck) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* error;
    };
    std::vector<Case> cases;
    const auto patched = [](auto patch) {
        std::vector<std::uint8_t> bytes = SoundImage();
        patch(bytes);
        return bytes;
    };
    const std::vector<std::uint8_t> sound = SoundImage();
    cases.push_back({"63 bytes", std::vector<std::uint8_t>(sound.begin(), sound.begin() + 63), "not an MZ executable"});
    cases.push_back({"no MZ", patched([](auto& b) { b[1] = 'X'; }), "not an MZ executable"});
    {
        // Exactly 64 bytes, the header offset pointing at the end.
        std::vector<std::uint8_t> bytes(64);
        bytes[0] = 'M';
        bytes[1] = 'Z';
        PutU32(bytes, 0x3C, 64);
        cases.push_back({"64 bytes, header at 64", bytes, "no PE header"});
    }
    cases.push_back({"header offset past the end", patched([](auto& b) { PutU32(b, 0x3C, 0xFFFFFFF0); }),
                     "no PE header"});
    cases.push_back({"23 bytes from the header offset",
                     patched([](auto& b) { PutU32(b, 0x3C, static_cast<std::uint32_t>(b.size() - 23)); }),
                     "no PE header"});
    cases.push_back({"no PE signature", patched([](auto& b) { b[kPeHeaderOffset + 1] = 'X'; }), "no PE header"});
    cases.push_back({"x86-64", patched([](auto& b) { PutU16(b, kPeHeaderOffset + 4, 0x8664); }),
                     "not an i386 image"});
    cases.push_back({"optional header of 95 bytes", patched([](auto& b) { PutU16(b, kPeHeaderOffset + 20, 95); }),
                     "not a PE32 optional header or truncated section table"});
    cases.push_back({"PE32+ magic", patched([](auto& b) { PutU16(b, kPeHeaderOffset + 24, 0x020B); }),
                     "not a PE32 optional header or truncated section table"});
    cases.push_back({"section table past the end", patched([](auto& b) { PutU16(b, kPeHeaderOffset + 6, 0xFFFF); }),
                     "not a PE32 optional header or truncated section table"});
    cases.push_back({"raw offset past the end",
                     patched([](auto& b) { PutU32(b, kSectionTableOffset + 40 + 20, 0xFFFFFFFF); }),
                     "section .data lies outside the file"});
    // Offset and size that wrap in 32 bits still lie outside.
    cases.push_back({"raw size wrapping", patched([](auto& b) { PutU32(b, kSectionTableOffset + 16, 0xFFFFFFFF); }),
                     "section .text lies outside the file"});
    cases.push_back({"eight-byte name", patched([](auto& b) {
                         std::copy_n("ABCDEFGH", 8, b.begin() + kSectionTableOffset);
                         PutU32(b, kSectionTableOffset + 16, 0x10000);
                     }),
                     "section ABCDEFGH lies outside the file"});
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParsePeImage(c.bytes, error).has_value()) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
}

TEST(ParsePeImageTest, KeepsTheSectionTable) {
    std::string error;
    const std::optional<PeImage> image = ParsePeImage(SoundImage(), error);
    ASSERT_TRUE(image.has_value()) << error;
    EXPECT_EQ(image->image_base(), kBase);
    ASSERT_EQ(image->sections().size(), 2u);
    const PeSection& data = image->sections()[1];
    EXPECT_EQ(data.name, ".data");
    EXPECT_EQ(data.virtual_address, 0x2000u);
    EXPECT_EQ(data.virtual_size, 0x100u);
    EXPECT_EQ(data.raw_size, 4u);
    EXPECT_EQ(data.raw_offset, kSectionTableOffset + 80 + 4);
}

TEST(PeImageTest, TranslatesOnlyStoredBytes) {
    // .data stores 4 bytes and has a virtual tail up to 0x100; .empty stores
    // nothing; .late overlaps .data's tail and loses to it.
    std::vector<std::uint8_t> bytes =
        BuildPeImage(kBase, {{".text", 0x1000, 0, Bytes("ab\0cd")},
                             {".data", 0x2000, 0x100, Bytes("WXYZ")},
                             {".empty", 0x3000, 0x10, {}},
                             {".late", 0x2002, 0, Bytes("late")}});
    std::string error;
    const std::optional<PeImage> image = ParsePeImage(std::move(bytes), error);
    ASSERT_TRUE(image.has_value()) << error;
    const std::uint32_t data_offset = image->sections()[1].raw_offset;

    EXPECT_EQ(image->SectionOf(kBase + 0x2000)->name, ".data");
    EXPECT_EQ(image->SectionOf(kBase + 0x20FF)->name, ".data");  // in the virtual tail
    EXPECT_EQ(image->SectionOf(kBase + 0x2003)->name, ".data");  // overlap: the earlier entry wins
    EXPECT_EQ(image->SectionOf(kBase + 0x2100), nullptr);
    EXPECT_EQ(image->SectionOf(kBase - 1), nullptr);
    EXPECT_EQ(image->SectionOf(kBase + 0x3000)->name, ".empty");

    EXPECT_EQ(image->FileOffsetOf(kBase + 0x2003), data_offset + 3);
    EXPECT_FALSE(image->FileOffsetOf(kBase + 0x2004).has_value());  // tail: no file offset
    EXPECT_FALSE(image->FileOffsetOf(kBase + 0x3000).has_value());  // raw size 0
    EXPECT_EQ(image->VirtualAddressOf(data_offset + 1), kBase + 0x2001);
    EXPECT_FALSE(image->VirtualAddressOf(0).has_value());  // headers belong to no section
    EXPECT_FALSE(image->VirtualAddressOf(static_cast<std::uint32_t>(image->bytes().size())).has_value());

    EXPECT_EQ(image->U32At(kBase + 0x2000), 0x5A595857u);
    EXPECT_FALSE(image->U32At(kBase + 0x2001).has_value());  // 3 stored bytes left
    EXPECT_EQ(image->BytesAt(kBase + 0x2004, 0).size(), 0u);
    EXPECT_EQ(image->BytesAt(kBase + 0x2002, 2).size(), 2u);
    EXPECT_TRUE(image->BytesAt(kBase + 0x3000, 1).empty());
    EXPECT_TRUE(image->BytesAt(kBase + 0x2010, 1).empty());
}

TEST(PeImageTest, TheFirstSectionInTableOrderServesOverlappingRanges) {
    // .wide comes first and covers .inner, which lies inside it; .under
    // starts below .wide and ends inside it; .far stands alone.
    std::vector<std::uint8_t> bytes = BuildPeImage(kBase, {{".wide", 0x2000, 0x1000, Bytes("w")},
                                                           {".inner", 0x2800, 0x100, Bytes("i")},
                                                           {".under", 0x1800, 0x1000, Bytes("u")},
                                                           {".far", 0x9000, 0x10, Bytes("f")}});
    std::string error;
    const std::optional<PeImage> image = ParsePeImage(std::move(bytes), error);
    ASSERT_TRUE(image.has_value()) << error;
    const struct {
        std::uint32_t rva;
        const char* section;  // null: none
    } cases[] = {
        {0x17FF, nullptr}, {0x1800, ".under"}, {0x1FFF, ".under"}, {0x2000, ".wide"}, {0x2800, ".wide"},
        {0x2FFF, ".wide"}, {0x3000, nullptr},  {0x8FFF, nullptr},  {0x9000, ".far"},  {0x900F, ".far"},
        {0x9010, nullptr},
    };
    for (const auto& c : cases) {
        const PeSection* section = image->SectionOf(kBase + c.rva);
        EXPECT_EQ(section == nullptr ? std::string("none") : section->name,
                  c.section == nullptr ? std::string("none") : std::string(c.section))
            << std::hex << c.rva;
    }
}

TEST(PeImageTest, CStringsEndInsideTheLimitAndTheStoredBytes) {
    std::string error;
    const std::optional<PeImage> image = ParsePeImage(
        BuildPeImage(kBase, {{".rdata", 0x1000, 0, Bytes(std::string("abc\0\0xyz", 8))}}), error);
    ASSERT_TRUE(image.has_value()) << error;
    EXPECT_EQ(image->CStringAt(kBase + 0x1000, 3), "abc");  // exactly the limit
    EXPECT_FALSE(image->CStringAt(kBase + 0x1000, 2).has_value());
    EXPECT_EQ(image->CStringAt(kBase + 0x1004, 0), "");  // empty strings are strings
    EXPECT_FALSE(image->CStringAt(kBase + 0x1005, 96).has_value());  // runs into the end of the section
    EXPECT_FALSE(image->CStringAt(kBase + 0x1008, 96).has_value());
}

#ifdef TDM_FIXTURE_EXECUTABLE
// objdump -h of the fixture executable: "name vma file-offset" per section.
std::vector<std::string> ObjdumpSections(const std::string& path) {
    std::vector<std::string> rows;
    const std::string command = "objdump -h '" + path + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) {
        return rows;
    }
    char line[512];
    while (fgets(line, sizeof line, pipe.get()) != nullptr) {
        std::istringstream fields(line);
        std::string index, name, size, vma, lma, offset;
        if (fields >> index >> name >> size >> vma >> lma >> offset && !index.empty() &&
            std::isdigit(static_cast<unsigned char>(index[0]))) {
            rows.push_back(name + " " + vma + " " + offset);
        }
    }
    return rows;
}

TEST(PeImageTest, AgreesWithObjdumpOnTheFixtureExecutable) {
    const std::string path = TDM_FIXTURE_EXECUTABLE;
    const std::string file = test::ReadFileBytes(path);
    ASSERT_FALSE(file.empty()) << path;
    std::string error;
    const std::optional<PeImage> image = ParsePeImage(Bytes(file), error);
    ASSERT_TRUE(image.has_value()) << error;
    std::vector<std::string> ours;
    for (const PeSection& section : image->sections()) {
        char row[64];
        std::snprintf(row, sizeof row, " %08x %08x", image->image_base() + section.virtual_address,
                      section.raw_offset);
        ours.push_back(section.name + row);
    }
    const std::vector<std::string> theirs = ObjdumpSections(path);
    ASSERT_FALSE(theirs.empty()) << "objdump -h printed no sections (scripts/setup.sh installs binutils)";
    EXPECT_EQ(ours, theirs);
}
#endif

}  // namespace
}  // namespace tdm::convert
