// The icon and cursor resources of executables built here: the resource
// directory walk and its bounds, the .ico and .cur files assembled from the
// groups, every refusal, and the command's files and count when it stops.
#include "convert/ResourceConversion.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "convert/MemorySink.h"
#include "convert/MemorySource.h"
#include "convert/executable/IconResources.h"
#include "convert/executable/TestPeImage.h"

namespace tdm::convert {
namespace {

using test::MemorySink;
using test::MemorySource;
using Bytes = std::vector<std::uint8_t>;

// Feeds the converter executables made from a short description. FullResources lists the
// resources, ResourceSection lays them out as a resource section, Executable wraps that in a PE
// image, and Parse or a MemorySource hands it to the code under test. The IconResources tests
// check the directory search and single files; the ResourceCommand tests run the whole command and
// look at the files and count it leaves. Where a resource is to be missing or malformed, the
// description is changed before the layout, so the offsets around it still fit.
constexpr std::uint32_t kImageBase = 0x400000;
// An address relative to the image base. Data entries hold such addresses rather than section
// offsets: data at section offset 0x200 is recorded as 0x3200.
constexpr std::uint32_t kRsrcAddress = 0x3000;

void U16(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void U32(Bytes& out, std::uint32_t value) {
    U16(out, value & 0xFFFF);
    U16(out, value >> 16);
}

struct Resource {
    std::uint32_t type;
    std::uint32_t id;
    std::vector<Bytes> languages;  // language 1033 first, then 1031, ...
};

// A resource section at `address`: the root with one named entry (whose
// name field holds a resource type number, which must be skipped), then
// the type, id and language directories, the data entries and the data.
Bytes ResourceSection(const std::vector<Resource>& resources, std::uint32_t address = kRsrcAddress) {
    std::vector<std::uint32_t> types;
    for (const Resource& r : resources) {
        if (std::find(types.begin(), types.end(), r.type) == types.end()) {
            types.push_back(r.type);
        }
    }
    // A directory header is 16 bytes: 12 that stay zero, then the counts of named and of numbered
    // entries.
    const auto directory = [](Bytes& out, std::uint32_t named, std::uint32_t numbered) {
        out.resize(out.size() + 12, 0);
        U16(out, named);
        U16(out, numbered);
    };
    // Offsets: the root, the type directories, the id directories, the
    // language directories, the data entries, then the data.
    std::uint32_t offset = 16 + 8 * (1 + static_cast<std::uint32_t>(types.size()));
    // All offsets are fixed before a byte is written, because entries point forward. For
    // FullResources, with four types, the root takes 16 + 8 * 5 = 56 bytes, so the first type
    // directory starts at 56; with its single id it takes 24, and the next starts at 80.
    std::map<std::uint32_t, std::uint32_t> type_offsets;
    for (const std::uint32_t type : types) {
        type_offsets[type] = offset;
        offset += 16 + 8 * static_cast<std::uint32_t>(std::count_if(
                               resources.begin(), resources.end(), [&](const Resource& r) { return r.type == type; }));
    }
    std::vector<std::uint32_t> id_offsets;
    for (const Resource& r : resources) {
        id_offsets.push_back(offset);
        offset += 16 + 8 * static_cast<std::uint32_t>(r.languages.size());
    }
    std::uint32_t entries = offset;
    for (const Resource& r : resources) {
        offset += 16 * static_cast<std::uint32_t>(r.languages.size());
    }
    std::uint32_t data = offset;

    Bytes out;
    directory(out, 1, static_cast<std::uint32_t>(types.size()));
    U32(out, kGroupIconResource);  // a named entry: skipped whatever it holds
    // The offset lies far outside the section, so a reader that followed this entry would find no
    // directory.
    U32(out, 0x80000000u | 0x7FFFFFF0u);
    for (const std::uint32_t type : types) {
        U32(out, type);
        // The high bit marks the target as a subdirectory; the other 31 bits are its offset from
        // the start of the section.
        U32(out, 0x80000000u | type_offsets[type]);
    }
    for (const std::uint32_t type : types) {
        std::uint32_t count = 0;
        for (const Resource& r : resources) {
            count += r.type == type;
        }
        directory(out, 0, count);
        for (std::size_t n = 0; n < resources.size(); ++n) {
            if (resources[n].type == type) {
                U32(out, resources[n].id);
                U32(out, 0x80000000u | id_offsets[n]);
            }
        }
    }
    std::uint32_t entry = entries;
    for (const Resource& r : resources) {
        directory(out, 0, static_cast<std::uint32_t>(r.languages.size()));
        for (std::size_t language = 0; language < r.languages.size(); ++language) {
            // The ids fall: 1033, then 1031. A reader that sorted languages by id would therefore
            // not start with the first one listed.
            U32(out, 1033 - 2 * static_cast<std::uint32_t>(language));
            U32(out, entry);
            entry += 16;
        }
    }
    for (const Resource& r : resources) {
        for (const Bytes& bytes : r.languages) {
            U32(out, address + data);
            U32(out, static_cast<std::uint32_t>(bytes.size()));
            U32(out, 0);
            U32(out, 0);
            data += static_cast<std::uint32_t>(bytes.size());
        }
    }
    // Must follow the same order as the entries above, whose addresses were added up from the
    // sizes in that order.
    for (const Resource& r : resources) {
        for (const Bytes& bytes : r.languages) {
            out.insert(out.end(), bytes.begin(), bytes.end());
        }
    }
    return out;
}

// A group: the head, then per entry its first 8 bytes as given, a byte count
// that is deliberately wrong, and its image id.
Bytes Group(std::uint32_t type, const std::vector<std::pair<Bytes, std::uint32_t>>& entries) {
    Bytes out;
    U16(out, 0);
    U16(out, type);
    U16(out, static_cast<std::uint32_t>(entries.size()));
    // An entry here takes 8 + 4 + 2 = 14 bytes. In the finished file it takes 16, as a four-byte
    // offset stands in place of the two-byte id.
    for (const auto& [head, id] : entries) {
        out.insert(out.end(), head.begin(), head.end());
        U32(out, 999999);
        U16(out, id);
    }
    return out;
}

// The height of a cursor in its group covers both masks, so 32 by 64 describes a cursor 32 high;
// the last two values are planes and bits per pixel.
Bytes CursorHead(std::uint32_t width, std::uint32_t height) {
    Bytes out;
    U16(out, width);
    U16(out, height);
    U16(out, 1);
    U16(out, 1);
    return out;
}

Bytes CursorImage(std::uint32_t x, std::uint32_t y, std::size_t size, std::uint8_t fill) {
    Bytes out;
    U16(out, x);
    U16(out, y);
    out.resize(4 + size, fill);
    return out;
}

Bytes Executable(const Bytes& rsrc, const std::string& name = ".rsrc") {
    return test::BuildPeImage(kImageBase, {{".text", 0x1000, 0, Bytes(16, 0x90)}, {name, kRsrcAddress, 0, rsrc}});
}

PeImage Parse(const Bytes& bytes) {
    std::string error;
    std::optional<PeImage> image = ParsePeImage(bytes, error);
    EXPECT_TRUE(image) << error;
    return std::move(*image);
}

std::uint32_t Read16(const Bytes& bytes, std::size_t at) { return bytes[at] | bytes[at + 1] << 8; }
std::uint32_t Read32(const Bytes& bytes, std::size_t at) { return Read16(bytes, at) | Read16(bytes, at + 2) << 16; }

// The program icon of three images in an order other than their ids', and
// the seven cursors, 108 in two languages.
std::vector<Resource> FullResources() {
    std::vector<Resource> resources = {
        {kGroupIconResource, 104,
         {Group(1, {{{16, 16, 16, 0, 1, 0, 4, 0}, 3}, {{32, 32, 0, 0, 1, 0, 8, 0}, 1}, {{48, 48, 0, 0, 1, 0, 32, 0}, 2}})}},
        {kIconImageResource, 1, {Bytes(30, 0x11)}},
        {kIconImageResource, 2, {Bytes(40, 0x22)}},
        {kIconImageResource, 3, {Bytes(20, 0x33)}},
    };
    // Icon images have ids 1 to 3 and cursor images 10 to 16, one for each group in turn: 101 gets
    // 10, 108 gets 15 and 111 gets 16.
    std::uint32_t image = 10;
    for (const std::uint32_t id : kCursorGroups) {
        resources.push_back({kGroupCursorResource, id, {Group(2, {{CursorHead(32, 64), image}})}});
        // The hotspot and fill come from the id, so a mixed-up cursor shows: 101 gives hotspot (5,
        // 3), 108 gives (12, 3).
        Bytes first = CursorImage(id % 32, id % 7, 12, static_cast<std::uint8_t>(id));
        if (id == 108) {
            // The second language differs in hotspot, size and fill, so taking it by mistake
            // cannot pass.
            resources.push_back({kCursorImageResource, image, {first, CursorImage(1, 1, 3, 0xEE)}});
        } else {
            resources.push_back({kCursorImageResource, image, {first}});
        }
        ++image;
    }
    return resources;
}

TEST(IconResources, IconFileKeepsGroupOrderAndTrueImageSizes) {
    const PeImage image = Parse(Executable(ResourceSection(FullResources())));
    Bytes file;
    std::string error;
    ASSERT_TRUE(BuildIconFile(image, 104, false, file, error)) << error;
    // 54 is the 6-byte head and three 16-byte entries. The image sizes differ, and none is the
    // 999999 that the group claims.
    ASSERT_EQ(file.size(), 54u + 20 + 30 + 40);
    EXPECT_EQ(Read16(file, 0), 0u);
    EXPECT_EQ(Read16(file, 2), 1u);
    EXPECT_EQ(Read16(file, 4), 3u);
    // In group order 3, 1, 2: the first image starts at 54, the next at 54 + 20 = 74 and the last
    // at 74 + 30 = 104.
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> sizes_and_offsets = {{20, 54}, {30, 74}, {40, 104}};
    for (std::size_t n = 0; n < 3; ++n) {
        const std::size_t entry = 6 + 16 * n;
        EXPECT_EQ(file[entry], std::vector<int>({16, 32, 48})[n]);
        EXPECT_EQ(file[entry + 2], n == 0 ? 16 : 0);  // the colour count copied
        EXPECT_EQ(Read16(file, entry + 6), std::vector<std::uint32_t>({4, 8, 32})[n]);
        EXPECT_EQ(Read32(file, entry + 8), sizes_and_offsets[n].first);
        EXPECT_EQ(Read32(file, entry + 12), sizes_and_offsets[n].second);
    }
    EXPECT_EQ(Bytes(file.begin() + 54, file.begin() + 74), Bytes(20, 0x33));
    EXPECT_EQ(Bytes(file.begin() + 74, file.begin() + 104), Bytes(30, 0x11));
    EXPECT_EQ(Bytes(file.begin() + 104, file.end()), Bytes(40, 0x22));
}

TEST(IconResources, CursorFileTakesTheHotspotAndTheFirstLanguage) {
    const PeImage image = Parse(Executable(ResourceSection(FullResources())));
    for (const std::uint32_t id : {101u, 108u}) {
        Bytes file;
        std::string error;
        ASSERT_TRUE(BuildIconFile(image, id, true, file, error)) << error;
        // One entry makes 6 + 16 = 22 bytes. The image resource has 16 bytes, but its 4 hotspot
        // bytes move into the entry, which leaves 12.
        ASSERT_EQ(file.size(), 22u + 12) << id;
        EXPECT_EQ(Read16(file, 2), 2u);
        EXPECT_EQ(Read16(file, 4), 1u);
        EXPECT_EQ(Bytes(file.begin() + 6, file.begin() + 10), (Bytes{32, 32, 0, 0}));
        // A cursor entry has the hotspot where an icon entry has planes and bits per pixel.
        EXPECT_EQ(Read16(file, 10), id % 32);
        EXPECT_EQ(Read16(file, 12), id % 7);
        EXPECT_EQ(Read32(file, 14), 12u);
        EXPECT_EQ(Read32(file, 18), 22u);
        EXPECT_EQ(Bytes(file.begin() + 22, file.end()), Bytes(12, static_cast<std::uint8_t>(id)));
    }
}

TEST(IconResources, LastRsrcSectionAndDirectoryBounds) {
    // Of two sections named .rsrc the last is read.
    const Bytes good = ResourceSection(FullResources(), 0x5000);
    // The first section is all zeros, a directory without entries, so reading it would find no
    // icon group. The second is built for 0x5000 because its data entries hold addresses that must
    // match where it lies.
    const Bytes two = test::BuildPeImage(kImageBase, {{".rsrc", 0x3000, 0, Bytes(64, 0)}, {".rsrc", 0x5000, 0, good}});
    Bytes file;
    std::string error;
    EXPECT_TRUE(BuildIconFile(Parse(two), 104, false, file, error)) << error;

    const Bytes view = ResourceSection(FullResources());
    EXPECT_TRUE(FindResourceData(view, kRsrcAddress, kIconImageResource, 2));
    EXPECT_FALSE(FindResourceData(view, kRsrcAddress, kIconImageResource, 4));
    EXPECT_FALSE(FindResourceData(view, kRsrcAddress, 7, 2));
    // An id naming a data entry directly is no directory.
    Bytes flat = view;
    // Past the root's header (16), the named entry (8) and the id of the first type entry (4),
    // byte 3 is the top byte of its little-endian offset.
    flat[16 + 8 + 4 + 3] &= 0x7F;  // the first type entry's subdirectory bit
    EXPECT_FALSE(FindResourceDirectory(flat, 0, kGroupIconResource));
    EXPECT_TRUE(FindResourceDirectory(view, 0, kGroupIconResource));
    // Entries are read only while whole ones lie in the view.
    EXPECT_FALSE(FindResourceDirectory(Bytes(view.begin(), view.begin() + 16 + 8 + 7), 0, kGroupIconResource));
    // Leaves 15 bytes from the offset to the end, one short of a directory header.
    EXPECT_FALSE(FindResourceDirectory(view, static_cast<std::uint32_t>(view.size() - 15), 1));
    // The data must lie inside the view: the section's address is its start.
    EXPECT_FALSE(FindResourceData(view, kRsrcAddress + 0x100000, kIconImageResource, 2));
    // Image 16 belongs to the last cursor, so its data ends the section, and cutting one byte
    // makes it run over.
    EXPECT_FALSE(FindResourceData(Bytes(view.begin(), view.end() - 1), kRsrcAddress, kCursorImageResource, 16));
}

// One damage of the resources and the message it gives.
TEST(IconResources, Refusals) {
    const auto replaced = [](std::uint32_t type, std::uint32_t id, std::vector<Bytes> languages) {
        std::vector<Resource> resources = FullResources();
        // The resource is taken out and, unless languages is empty, put back at the end with the
        // new content; ResourceSection then works out the offsets anew.
        std::erase_if(resources, [&](const Resource& r) { return r.type == type && r.id == id; });
        if (!languages.empty()) {
            resources.push_back({type, id, std::move(languages)});
        }
        return Executable(ResourceSection(resources));
    };
    struct Case {
        Bytes executable;
        std::uint32_t group;
        bool cursor;
        std::string error;
    };
    // The section name is matched with its case. A group of 5 bytes, one short of the head, or one
    // of the wrong type counts as no group at all; a group with no entries, or with 3 bytes where
    // its count of 2 needs 28, counts as truncated. A cursor image of 3 bytes cannot hold the
    // 4-byte hotspot and is reported as missing.
    const std::vector<Case> cases = {
        {Executable(ResourceSection(FullResources()), ".RSRC"), 104, false, "no .rsrc section"},
        {replaced(kGroupIconResource, 104, {}), 104, false, "no group icon resource 104"},
        {replaced(kGroupIconResource, 104, {Bytes{0, 0, 1, 0, 0}}), 104, false, "no group icon resource 104"},
        {replaced(kGroupIconResource, 104, {Group(2, {{{1, 1, 0, 0, 1, 0, 1, 0}, 1}})}), 104, false,
         "no group icon resource 104"},
        {replaced(kGroupCursorResource, 102, {Group(2, {})}), 102, true, "group cursor 102 is truncated"},
        {replaced(kGroupCursorResource, 102, {Bytes{0, 0, 2, 0, 2, 0, 1, 2, 3}}), 102, true,
         "group cursor 102 is truncated"},
        {replaced(kGroupCursorResource, 106, {Group(2, {{CursorHead(32, 64), 77}})}), 106, true,
         "group cursor 106 names the missing image 77"},
        {replaced(kCursorImageResource, 10, {Bytes{5, 0, 7}}), 101, true, "group cursor 101 names the missing image 10"},
        {replaced(kIconImageResource, 2, {}), 104, false, "group icon 104 names the missing image 2"},
    };
    for (const Case& c : cases) {
        Bytes file = {1};
        std::string error;
        EXPECT_FALSE(BuildIconFile(Parse(c.executable), c.group, c.cursor, file, error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

// In the order of the sink's map, by name, and not in the order of writing: icon.ico is written
// first but comes last here.
std::vector<std::string> Paths(const MemorySink& sink) {
    std::vector<std::string> paths;
    for (const auto& [path, bytes] : sink.files) {
        paths.push_back(path);
    }
    return paths;
}

TEST(ResourceCommand, WritesTheIconAndTheSevenCursors) {
    // The command looks for Lidoria.exe and must find it under this spelling too.
    MemorySource source({{"LIDORIA.EXE", Executable(ResourceSection(FullResources()))}});
    MemorySink sink;
    std::int32_t count = -1;
    std::string error;
    ASSERT_TRUE(ConvertResources(source, sink, count, error)) << error;
    EXPECT_EQ(count, 8);
    EXPECT_EQ(sink.order, (std::vector<std::string>{"icon.ico", "cursor_101.cur", "cursor_102.cur", "cursor_103.cur",
                                                    "cursor_106.cur", "cursor_107.cur", "cursor_108.cur",
                                                    "cursor_111.cur"}));
    Bytes expected;
    ASSERT_TRUE(BuildIconFile(Parse(source.At("LIDORIA.EXE")), 107, true, expected, error));
    EXPECT_EQ(sink.files.at("cursor_107.cur"), std::string(expected.begin(), expected.end()));
}

TEST(ResourceCommand, FailuresAndWhatTheyLeave) {
    std::vector<Resource> no_image = FullResources();
    for (Resource& r : no_image) {
        if (r.type == kGroupCursorResource && r.id == 106) {
            // Image 99 does not exist. Group 106 is the fourth cursor, so the icon and three
            // cursors are already written when the command stops.
            r.languages = {Group(2, {{CursorHead(32, 64), 99}})};
        }
    }
    std::vector<Resource> no_icon = FullResources();
    no_icon.erase(no_icon.begin());
    struct Case {
        std::vector<MemorySource::File> files;
        std::string error;
        std::vector<std::string> written;
    };
    // A failed lookup names the file as the command asks for it, a failed parse as the source
    // spells it. The two bytes MZ alone are refused like an empty file.
    const std::vector<Case> cases = {
        {{{"Data/x.txt", "x"}}, "Lidoria.exe not found in mem:", {}},
        {{{"lidoria.exe", "MZ"}}, "mem:lidoria.exe: not an MZ executable", {}},
        {{{"Lidoria.exe", ""}}, "mem:Lidoria.exe: not an MZ executable", {}},
        {{{"Lidoria.exe", Executable(ResourceSection(no_icon))}}, "no group icon resource 104", {}},
        {{{"Lidoria.exe", Executable(ResourceSection(no_image))}}, "group cursor 106 names the missing image 99",
         {"cursor_101.cur", "cursor_102.cur", "cursor_103.cur", "icon.ico"}},
    };
    for (const Case& c : cases) {
        const MemorySource source(c.files);
        MemorySink sink;
        // Starts at -1, so the expected 0 of a run that writes nothing has to be set by the
        // command.
        std::int32_t count = -1;
        std::string error;
        EXPECT_FALSE(ConvertResources(source, sink, count, error)) << c.error;
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(Paths(sink), c.written) << c.error;
        EXPECT_EQ(count, static_cast<std::int32_t>(c.written.size())) << c.error;
    }

    MemorySink failing;
    // icon.ico and cursor_101.cur come before this one, hence the count of 2.
    failing.failing_write = "cursor_102.cur";
    std::int32_t count = 0;
    std::string error;
    EXPECT_FALSE(ConvertResources(MemorySource({{"Lidoria.exe", Executable(ResourceSection(FullResources()))}}),
                                  failing, count, error));
    EXPECT_EQ(error, "mem:cursor_102.cur: cannot write");
    EXPECT_EQ(count, 2);
}

}  // namespace
}  // namespace tdm::convert
