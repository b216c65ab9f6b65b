/*
 * Checks four map decoders: RefPack blocks into words, terrain grids, colour-mapped height TGAs
 * and water animations. No sample files are read: small builders assemble each input in memory, so
 * a test knows the expected output or the exact place of the damage. The builders stack, as when
 * MakeBlock joins a Header, some commands and the filler from RepeatLast. Each decoder has a test
 * of good inputs and one of damaged inputs that compares the whole error text, so rewording a
 * decoder's message breaks the tests here.
 */
#include "convert/maps/MapDecoders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tdm::convert::maps {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The sizes are 24-bit and big-endian, so the default header is 10 FB 01 00 00. The defaults give
// a header the decoder accepts; tests change one argument to reach the other forms.
Bytes Header(std::uint32_t declared = 65536, bool withCompressedSize = false, std::uint32_t compressed = 0) {
    Bytes out = {static_cast<std::uint8_t>(withCompressedSize ? 0x11 : 0x10), 0xFB};
    auto put24 = [&out](std::uint32_t v) {
        out.push_back(static_cast<std::uint8_t>(v >> 16));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
        out.push_back(static_cast<std::uint8_t>(v));
    };
    // The compressed size comes before the declared size, which moves the declared size from
    // offset 2 to offset 5 and makes the header 8 bytes long instead of 5.
    if (withCompressedSize) put24(compressed);
    put24(declared);
    return out;
}

void Append(Bytes& to, const Bytes& more) { to.insert(to.end(), more.begin(), more.end()); }

// A literal command of 4 to 112 bytes (a multiple of four).
Bytes Literals(const Bytes& data) {
    // The low bits hold the count as (size - 4) / 4: 4 bytes give 0xE0 and 112 give 0xFB. A longer
    // run would spill into 0xFC to 0xFF, which are the end commands.
    Bytes out = {static_cast<std::uint8_t>(0xE0 | ((data.size() - 4) >> 2))};
    Append(out, data);
    return out;
}

// Four-byte copies at distance 1 that repeat the last byte `count` (>= 5) times.
Bytes RepeatLast(std::size_t count) {
    Bytes out;
    while (count > 0) {
        std::size_t chunk = count < 1028 ? count : 1028;
        // A copy of this form cannot be shorter than 5 bytes, so a remainder of 1 to 4 is avoided
        // by shortening this chunk. With 1030 left, taking 1028 would strand 2; taking 1025 leaves
        // exactly 5.
        if (count - chunk > 0 && count - chunk < 5) chunk = count - 5;
        const std::size_t code = chunk - 5;
        // The length less 5 is a ten-bit number: its top two bits go into bits 2 and 3 of the
        // command and the rest into the last byte. The two zero bytes between are the distance
        // less 1. A chunk of 1028 gives code 1023, so CC 00 00 FF.
        Append(out, {static_cast<std::uint8_t>(0xC0 | ((code >> 8) << 2)), 0, 0, static_cast<std::uint8_t>(code)});
        count -= chunk;
    }
    return out;
}

// A whole block: the header, `commands` (producing `produced`), copies of its
// last byte up to 65536 bytes less `endLiterals`, and the end command with them.
struct Block {
    Bytes bytes;
    Bytes decoded;
};

// The caller must pass a `produced` that is exactly what `commands` decode to and is not empty,
// because its last byte becomes the filler. At most three end literals fit the end command.
Block MakeBlock(const Bytes& commands, const Bytes& produced, const Bytes& endLiterals = {},
                const Bytes& header = Header()) {
    Block block{header, produced};
    Append(block.bytes, commands);
    // The end literals count towards the 65536 bytes, so the filler stops short of them. The
    // result must be 0 or at least 5, the shortest copy RepeatLast can write: after ABCD and no
    // end literals it is 65532.
    const std::size_t fill = 65536 - produced.size() - endLiterals.size();
    Append(block.bytes, RepeatLast(fill));
    // Growing with the last produced byte gives the same bytes as the distance 1 copies just
    // written to the input.
    block.decoded.resize(65536 - endLiterals.size(), produced.back());
    block.bytes.push_back(static_cast<std::uint8_t>(0xFC | endLiterals.size()));
    Append(block.bytes, endLiterals);
    Append(block.decoded, endLiterals);
    return block;
}

// Values wrap at 256, so the byte at offset p of a run from 0 is p modulo 256. Expected copies can
// therefore be written as Counting(length, source offset).
Bytes Counting(std::size_t n, std::size_t from = 0) {
    Bytes out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(from + i);
    return out;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) Append(out, part);
    return out;
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

void ExpectDecodes(const Block& block) {
    std::vector<std::uint16_t> words;
    std::string error;
    ASSERT_TRUE(DecodeRefPackBlock(block.bytes, words, error)) << error;
    ASSERT_EQ(words.size(), 32768u);
    ASSERT_EQ(block.decoded.size(), 65536u);
    for (std::size_t i = 0; i < words.size(); ++i) {
        // Each word takes its low byte first: the bytes 41 42 become 0x4241. Stopping at the first
        // mismatch keeps one wrong copy from printing thousands of failures.
        ASSERT_EQ(words[i], block.decoded[2 * i] | (block.decoded[2 * i + 1] << 8)) << "word " << i;
    }
}

TEST(RefPackBlock, DecodesEachCommandForm) {
    // 336 counting bytes, for copies from far back.
    const Bytes far = Concat({Literals(Counting(112)), Literals(Counting(112, 112)), Literals(Counting(112, 224))});
    // Nine full literal commands give 1008 bytes, enough for a distance of 1000, which the 336
    // bytes of `far` could not serve.
    const Bytes kilo = [] {
        Bytes out;
        for (int i = 0; i < 9; ++i) Append(out, Literals(Counting(112, 112 * i)));
        return out;
    }();
    Bytes kiloCopied = Counting(1008);
    // A copy from 1000 back at position 1008 starts at offset 8, hence 600 counting bytes from 8.
    Append(kiloCopied, Counting(600, 8));

    // In a copy command the literals are output first and the distance is counted from the
    // position after them. Distances are stored less 1, and lengths less 3, 4 or 5 for the two-,
    // three- and four-byte forms. In the first copy below, 0A 03 means two literals, then 5 bytes
    // from 4 back: ABCD, EF, then CDEFC. Where the length exceeds the distance, the copy reads
    // bytes it has just written.
    const struct {
        const char* name;
        Bytes commands;
        Bytes produced;
        Bytes endLiterals;
        Bytes header;
    } cases[] = {
        {"shortest literal command", Literals(Text("ABCD")), Text("ABCD"), {}, Header()},
        {"longest literal command", Literals(Counting(112)), Counting(112), {}, Header()},
        {"two-byte copy with literals",
         Concat({Literals(Text("ABCD")), {static_cast<std::uint8_t>(((5 - 3) << 2) | 2), 3}, Text("EF")}),
         Text("ABCDEFCDEFC"), {}, Header()},
        {"two-byte copy distance high bits",
         Concat({far, {static_cast<std::uint8_t>(0x20 | ((4 - 3) << 2)), 299 - 256}}), Concat({Counting(336), Counting(4, 36)}),
         {}, Header()},
        {"three-byte copy with one literal",
         Concat({far, {0x80 | (4 - 4), (1 << 6) | (299 >> 8), 299 & 0xFF}, Text("Z")}),
         Concat({Counting(336), Text("Z"), Counting(4, 37)}), {}, Header()},
        {"four-byte copy of 600 from 1000 back", Concat({kilo, {0xC0 | 0x08, 999 >> 8, 999 & 0xFF, 595 - 512}}),
         kiloCopied, {}, Header()},
        {"overlapping copy at distance 1",
         Concat({{static_cast<std::uint8_t>(((10 - 3) << 2) | 1), 0}, Text("A"), Literals(Text("BCDE"))}),
         Text("AAAAAAAAAAABCDE"), {}, Header()},
        {"overlapping copy at distance 2", Concat({{static_cast<std::uint8_t>(((5 - 3) << 2) | 2), 1}, Text("AB")}),
         Text("ABABABA"), {}, Header()},
        {"end command with three literals", Literals(Text("ABCD")), Text("ABCD"), Text("xyz"), Header()},
        {"compressed-size field of any value", Literals(Text("WXYZ")), Text("WXYZ"), {}, Header(65536, true, 0xABCDEF)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The filler follows the commands under test, so a copy of the wrong length also shifts
        // the total away from 65536 and fails the block.
        ExpectDecodes(MakeBlock(c.commands, c.produced, c.endLiterals, c.header));
    }
}

TEST(RefPackBlock, NamesTheFirstFaultOfDamagedBlocks) {
    // The undamaged block serves as the base of the case with one byte too many.
    const Bytes good = MakeBlock(Literals(Text("ABCD")), Text("ABCD")).bytes;
    Bytes trailing = good;
    trailing.push_back(0);
    // 65535 bytes, then the end.
    Bytes shortOutput = Concat({Header(), Literals(Text("ABCD")), RepeatLast(65531), {0xFC}});
    // A full output, then more.
    const Bytes full = Concat({Header(), Literals(Text("ABCD")), RepeatLast(65532)});
    // This stops at 65534 bytes, leaving room for two: a 4-byte literal command or a 5-byte copy
    // then has valid input but too much output.
    const Bytes almostFull = Concat({Header(), Literals(Text("ABCD")), RepeatLast(65530)});

    // Most inputs are valid up to a single fault, and the message tells which check must catch it.
    // The wrong declared sizes are followed by an end command, yet the size message is expected,
    // so the header is judged before any command. In the case of 65537 back, 0xD0 sets the
    // distance's bit 16, one more than the 65536 bytes already written.
    const struct {
        const char* name;
        Bytes input;
        const char* message;
    } cases[] = {
        {"empty", {}, "invalid map RefPack header"},
        {"four bytes", {0x10, 0xFB, 0x01, 0x00}, "invalid map RefPack header"},
        {"wrong magic", {0x10, 0xFA, 0x01, 0x00, 0x00, 0xFC}, "invalid map RefPack header"},
        {"flag 0x80 set", {0x90, 0xFB, 0x01, 0x00, 0x00, 0xFC}, "invalid map RefPack header"},
        {"flags 0x01 alone", {0x01, 0xFB, 0x01, 0x00, 0x00, 0xFC}, "invalid map RefPack header"},
        {"long header cut short", {0x11, 0xFB, 0x00, 0x00, 0x00, 0x01, 0x00}, "truncated map RefPack header"},
        {"declares 65535 bytes", Concat({Header(65535), {0xFC}}), "map RefPack block must decode to 65536 bytes"},
        {"declares 65537 bytes", Concat({Header(65537, true), {0xFC}}), "map RefPack block must decode to 65536 bytes"},
        {"header alone", Header(), "missing RefPack end"},
        {"two-byte copy cut off", Concat({Header(), {0x00}}), "truncated RefPack command"},
        {"three-byte copy cut off", Concat({Header(), {0x80, 0x00}}), "truncated RefPack command"},
        {"four-byte copy cut off", Concat({Header(), {0xC0, 0x00, 0x00}}), "truncated RefPack command"},
        {"copy before the first byte", Concat({Header(), {0x00, 0x00}, {0xFC}}), "invalid RefPack backreference"},
        {"copy reaching one byte too far", Concat({Header(), {0x02, 0x02}, Text("AB"), {0xFC}}),
         "invalid RefPack backreference"},
        {"copy literals past the input", Concat({Header(), {0x03, 0x00}, Text("AB")}), "invalid RefPack backreference"},
        {"copy past the declared size", Concat({almostFull, {0x08, 0x00}, {0xFC}}), "invalid RefPack backreference"},
        {"copy literals past the declared size", Concat({full, {0x01, 0x00}, Text("A"), {0xFC}}),
         "invalid RefPack backreference"},
        {"copy from 65537 back", Concat({full, {0xD0, 0x00, 0x00, 0x00}, {0xFC}}), "invalid RefPack backreference"},
        {"literals past the input", Concat({Header(), {0xE0}, Text("ABC")}), "invalid RefPack literals"},
        {"literals past the declared size", Concat({almostFull, Literals(Text("ABCD")), {0xFC}}),
         "invalid RefPack literals"},
        {"stream ends after literals", Concat({Header(), Literals(Text("ABCD"))}), "missing RefPack end"},
        {"stream ends after a copy", Concat({Header(), Literals(Text("ABCD")), {0x00, 0x00}}), "missing RefPack end"},
        {"end after 65535 bytes", shortOutput, "invalid RefPack end"},
        {"a byte after the end", trailing, "invalid RefPack end"},
        {"end literals past the input", Concat({almostFull, {0xFF, 'A', 'B'}}), "invalid RefPack end"},
        {"end literals past the declared size", Concat({full, {0xFD, 'A'}}), "invalid RefPack end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint16_t> words;
        std::string error;
        EXPECT_FALSE(DecodeRefPackBlock(c.input, words, error));
        EXPECT_EQ(error, c.message);
    }
}

// Cuts one valid block at each possible length. The block uses the long header, a literal command,
// a three-byte and a four-byte copy and end literals, so the cuts fall inside each of these.
TEST(RefPackBlock, FailsAtEveryTruncation) {
    // The expected output of the commands above, before the filler: ABCD, EF,
    // six bytes from 4 back, then 261 + 16 = 277 bytes from 2 back.
    Bytes produced = Text("ABCDEFCDEFCD");
    // Each byte is read from the growing vector, as in an overlapping copy: from the final C and D
    // it continues C, D, C, D. The 277th is a C, which MakeBlock then repeats as filler.
    for (int i = 0; i < 277; ++i) produced.push_back(produced[produced.size() - 2]);
    const Block exact = MakeBlock(
        Concat({Literals(Text("ABCD")), {0x80 | 2, (2 << 6) | 0, 3}, Text("EF"), {0xC4, 0x00, 0x01, 0x10}}), produced,
        Text("xy"), Header(65536, true, 77));
    // The whole block must decode first; otherwise the failures below could come from a badly
    // built input instead of the cut.
    ExpectDecodes(exact);
    // The bound leaves out the full length. The block is only 281 bytes long, since 64 copy
    // commands cover the filler, so trying each prefix is cheap.
    for (std::size_t length = 0; length < exact.bytes.size(); ++length) {
        std::vector<std::uint16_t> words;
        std::string error;
        const std::span<const std::uint8_t> cut(exact.bytes.data(), length);
        EXPECT_FALSE(DecodeRefPackBlock(cut, words, error)) << "length " << length;
        // Only the presence of a message is checked, because the fault found differs with the
        // place of the cut.
        EXPECT_FALSE(error.empty()) << "length " << length;
    }
}

// One little-endian 32-bit word per cell, 65536 bytes in all, which is the exact size the decoder
// demands.
Bytes Grid(std::uint32_t fill) {
    Bytes out;
    for (int i = 0; i < 128 * 128; ++i) {
        for (int b = 0; b < 4; ++b) out.push_back(static_cast<std::uint8_t>(fill >> (8 * b)));
    }
    return out;
}

// The index counts words, not bytes. In the file's column order, cell (x, y) is word x * 128 + y.
void SetWord(Bytes& grid, std::size_t index, std::uint32_t word) {
    for (int b = 0; b < 4; ++b) grid[index * 4 + b] = static_cast<std::uint8_t>(word >> (8 * b));
}

TEST(MapGrid, ReadsTheFileColumnByColumn) {
    // The cells not overwritten below keep this value. The index is not simply the number of the
    // set bit: 0x20 gives 5, but 0x100 gives 4 and 0x80 gives 6.
    Bytes grid = Grid(0x00000020);  // index 5
    SetWord(grid, 0, 0x00000100);   // (0, 0)
    SetWord(grid, 1, 0x80000001);   // (0, 1)
    SetWord(grid, 128, 0x80000002); // (1, 0)
    SetWord(grid, 3 * 128 + 127, 0x40000004);
    SetWord(grid, 127 * 128 + 126, 0x20000008);
    SetWord(grid, 128 * 128 - 1, 0x00000080);
    std::vector<std::uint8_t> terrain;
    std::string error;
    ASSERT_TRUE(DecodeMapGrid(grid, terrain, error)) << error;
    ASSERT_EQ(terrain.size(), 16384u);
    const struct {
        // The last two cells were left at the fill. The others sit at corners and edges, where
        // swapping x and y would show: words 1 and 128 hold different values and must land at (0,
        // 1) and (1, 0).
        int x, y, index;
    } cells[] = {{0, 0, 4}, {0, 1, 0}, {1, 0, 1}, {3, 127, 2}, {127, 126, 3}, {127, 127, 6}, {5, 9, 5}, {0, 2, 5}};
    for (const auto& c : cells) {
        // The output is row by row while the file is column by column. Word 3 * 128 + 127 = 511 of
        // the file is cell (3, 127) and lands at 127 * 128 + 3 = 16259.
        EXPECT_EQ(terrain[c.y * 128 + c.x], c.index) << c.x << "," << c.y;
    }
}

TEST(MapGrid, RejectsWrongSizesAndUnknownWords) {
    Bytes zeroFirst = Grid(0x80000001);
    SetWord(zeroFirst, 0, 0);
    Bytes badLate = Grid(0x80000001);
    // Two bad words fix the scanning order. This one is at (3, 5), the next at (100, 0): column by
    // column (3, 5) comes first, while a scan by rows would name (100, 0).
    SetWord(badLate, 3 * 128 + 5, 0xFFFFFFFF);
    SetWord(badLate, 100 * 128, 0x12);
    Bytes twoFlags = Grid(0x80000001);
    // This word combines the bits of the accepted 0x80000001 and 0x80000002. It must be refused,
    // so a word has to match as a whole and not by one of its bits.
    SetWord(twoFlags, 127 * 128 + 127, 0x80000003);
    Bytes shortGrid = Grid(0x80000001);
    shortGrid.pop_back();
    Bytes longGrid = Grid(0x80000001);
    longGrid.insert(longGrid.end(), 4, 0);
    const struct {
        const char* name;
        Bytes input;
        const char* message;
    } cases[] = {
        {"empty", {}, "map grid must contain exactly 128 x 128 words"},
        {"one byte short", shortGrid, "map grid must contain exactly 128 x 128 words"},
        {"one word long", longGrid, "map grid must contain exactly 128 x 128 words"},
        {"word 0 first", zeroFirst, "unrecognized terrain flag 0 at 0,0"},
        {"first bad word named", badLate, "unrecognized terrain flag 4294967295 at 3,5"},
        {"two flags at once", twoFlags, "unrecognized terrain flag 2147483651 at 127,127"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> terrain;
        std::string error;
        EXPECT_FALSE(DecodeMapGrid(c.input, terrain, error));
        EXPECT_EQ(error, c.message);
    }
}

// A colour-mapped 8-bit TGA with a two-entry 24-bit map, rows stored bottom-up.
Bytes HeightTga(int type, int width, int height, const Bytes& data) {
    // The 18-byte TGA header: map type at offset 1, picture type at 2, first map entry at 3 and 4,
    // map length at 5 and 6, map entry size at 7, width and height from 12 on, pixel size at 16
    // and the row and column order at 17. All 16-bit fields are little-endian.
    Bytes out = {0,    1, static_cast<std::uint8_t>(type), 0, 0, 2, 0, 24, 0, 0, 0, 0,
                 static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(width >> 8),
                 static_cast<std::uint8_t>(height), static_cast<std::uint8_t>(height >> 8), 8, 0};
    Append(out, {1, 2, 3, 4, 5, 6});
    Append(out, data);
    return out;
}

// The heights are the stored pixel values themselves. Values such as 40 or 255 lie outside the
// two-entry map, so they must not be looked up in it.
TEST(HeightTga, GivesIndicesTopRowFirst) {
    // In the run-length case the packets expand to 5 5, 7 7 and 9 9. Split into rows of three, the
    // file holds 5 5 7 and then 7 9 9, and the bottom-up order puts 7 9 9 on top. The second run
    // crosses the row boundary.
    const struct {
        const char* name;
        Bytes file;
        int width, height;
        Bytes heights;
    } cases[] = {
        {"raw", HeightTga(1, 3, 2, {40, 50, 60, 10, 20, 30}), 3, 2, {10, 20, 30, 40, 50, 60}},
        {"run-length, a run across rows", HeightTga(9, 3, 2, {0x81, 5, 0x81, 7, 0x01, 9, 9}), 3, 2,
         {7, 9, 9, 5, 5, 7}},
        {"two by two", HeightTga(1, 2, 2, {0, 255, 128, 1}), 2, 2, {128, 1, 0, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> heights;
        std::string error;
        ASSERT_TRUE(DecodeHeightTga(c.file, width, height, heights, error)) << error;
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(heights, c.heights);
    }
}

TEST(HeightTga, RefusesOtherLayoutsAndDamagedPictures) {
    const Bytes good = HeightTga(1, 3, 2, {40, 50, 60, 10, 20, 30});
    // Changes one header byte of the good picture, so the refusal can only come from that field.
    auto with = [&good](std::size_t at, std::uint8_t value) {
        Bytes out = good;
        out[at] = value;
        return out;
    };
    // A complete 2 by 2 picture of 24-bit pixels with all its 12 data bytes, refused for its
    // layout and not for missing data.
    Bytes trueColour = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0};
    Append(trueColour, Bytes(12, 7));
    const struct {
        const char* name;
        Bytes input;
        const char* message;
    } cases[] = {
        {"17 bytes", Bytes(good.begin(), good.begin() + 17), "unsupported height TGA layout"},
        {"no colour map", with(1, 0), "unsupported height TGA layout"},
        {"true colour", trueColour, "unsupported height TGA layout"},
        {"type 2 with a map", with(2, 2), "unsupported height TGA layout"},
        {"type 10", with(2, 10), "unsupported height TGA layout"},
        {"map from entry 1", with(3, 1), "unsupported height TGA layout"},
        {"map from entry 256", with(4, 1), "unsupported height TGA layout"},
        {"16-bit map", with(7, 16), "unsupported height TGA layout"},
        {"16-bit pixels", with(16, 16), "unsupported height TGA layout"},
        {"rows top-down", with(17, 0x20), "unsupported height TGA layout"},
        {"columns right to left", with(17, 0x10), "unsupported height TGA layout"},
        {"one pixel wide", HeightTga(1, 1, 100, Bytes(100, 3)), "invalid height TGA"},
        {"one row high", HeightTga(1, 100, 1, Bytes(100, 3)), "invalid height TGA"},
        {"4097 pixels wide", HeightTga(1, 4097, 2, Bytes(8194, 3)), "invalid height TGA"},
        {"run-length run past the pixels", HeightTga(9, 3, 2, {0x81, 5, 0x81, 7}), "invalid height TGA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> heights;
        std::string error;
        EXPECT_FALSE(DecodeHeightTga(c.input, width, height, heights, error));
        EXPECT_EQ(error, c.message);
    }
    // The good file is 30 bytes: 18 of header, 6 of map and 6 of pixels. Below 18 bytes the layout
    // cannot be read; from 18 on it is accepted and the missing map or pixels are the fault.
    for (std::size_t length = 0; length < good.size(); ++length) {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> heights;
        std::string error;
        EXPECT_FALSE(DecodeHeightTga(std::span(good.data(), length), width, height, heights, error));
        EXPECT_EQ(error, length < 18 ? "unsupported height TGA layout" : "invalid height TGA") << "length " << length;
    }
}

// A water animation from 15 frames of run bytes, stored in order.
Bytes Water(const std::vector<Bytes>& frames) {
    Bytes payload;
    // The header is one 32-bit payload size, then 15 offsets from byte 4 and 15 lengths from byte
    // 64, so 4 + 60 + 60 = 124 bytes. More than 15 frames would write past its end.
    Bytes header(124, 0);
    auto put = [&header](std::size_t at, std::uint32_t v) {
        for (int b = 0; b < 4; ++b) header[at + b] = static_cast<std::uint8_t>(v >> (8 * b));
    };
    for (std::size_t f = 0; f < frames.size(); ++f) {
        // Offsets count from the start of the payload, not of the file, so the first frame has
        // offset 0. The offset must be taken before the frame is appended.
        put(4 + 4 * f, static_cast<std::uint32_t>(payload.size()));
        put(64 + 4 * f, static_cast<std::uint32_t>(frames[f].size()));
        Append(payload, frames[f]);
    }
    put(0, static_cast<std::uint32_t>(payload.size()));
    return Concat({header, payload});
}

// Patches a finished file. The header comes first, so the offsets are the same as those used in
// Water.
void SetField(Bytes& file, std::size_t at, std::uint32_t v) {
    for (int b = 0; b < 4; ++b) file[at + b] = static_cast<std::uint8_t>(v >> (8 * b));
}

// A run byte is a signed count: positive sets that many pixels to 255, negative clears them. 516 *
// 127 + 4 = 65536 pixels, exactly the four 128 by 128 masks of one frame.
Bytes FullFrame() {
    Bytes frame(516, 127);
    frame.push_back(4);
    return frame;
}

TEST(WaterAnimation, PlacesEachFrameInItsColumns) {
    std::vector<Bytes> frames(15, FullFrame());
    // Frame 2: 130 pixels clear (row 0 and two of row 1), zero runs that
    // cover nothing, then set to the end.
    frames[2] = {static_cast<std::uint8_t>(-128), 0, static_cast<std::uint8_t>(-2), 0, 126};
    for (int i = 0; i < 514; ++i) frames[2].push_back(127);
    frames[2].push_back(2);  // 256 + 514 * 127 + 2 = 65536
    // Frame 14: everything clear but the last pixel.
    frames[14].assign(516, static_cast<std::uint8_t>(-127));
    frames[14].push_back(static_cast<std::uint8_t>(-3));
    frames[14].push_back(1);
    std::vector<std::uint8_t> sheet;
    std::string error;
    ASSERT_TRUE(DecodeWaterAnimation(Water(frames), sheet, error)) << error;
    ASSERT_EQ(sheet.size(), 983040u);
    // The 15 frames stand side by side, each 128 columns wide and 512 rows high, so a sheet row is
    // 15 * 128 = 1920 bytes.
    auto at = [&sheet](int frame, int row, int column) { return sheet[row * 1920 + 128 * frame + column]; };
    EXPECT_EQ(at(0, 0, 0), 255);
    EXPECT_EQ(at(0, 511, 127), 255);
    EXPECT_EQ(at(2, 0, 127), 0);
    // Pixel 129 of the frame is the last clear one and pixel 130 the first set one; with 128
    // pixels to a row they are columns 1 and 2 of row 1.
    EXPECT_EQ(at(2, 1, 1), 0);
    EXPECT_EQ(at(2, 1, 2), 255);
    EXPECT_EQ(at(2, 511, 127), 255);
    // The frame to the right of frame 2 must stay set although frame 2's first row is clear, so a
    // run that ends a row continues in its own frame's next row.
    EXPECT_EQ(at(3, 0, 0), 255);
    EXPECT_EQ(at(14, 0, 0), 0);
    EXPECT_EQ(at(14, 511, 126), 0);
    EXPECT_EQ(at(14, 511, 127), 255);
    EXPECT_EQ(at(13, 511, 127), 255);
}

TEST(WaterAnimation, NamesTheFirstFaultOfDamagedFiles) {
    const std::vector<Bytes> good(15, FullFrame());
    Bytes wrongSize = Water(good);
    // The payload is the file size less 124, so subtracting 123 claims one byte too many.
    SetField(wrongSize, 0, static_cast<std::uint32_t>(wrongSize.size() - 123));
    Bytes offsetPast = Water(good);
    SetField(offsetPast, 4 + 4 * 3, static_cast<std::uint32_t>(offsetPast.size()));
    Bytes lengthPast = Water(good);
    // The last frame really has 517 bytes and ends with the payload, so 518 reaches exactly one
    // byte past it.
    SetField(lengthPast, 64 + 4 * 14, 518);
    Bytes hugeRange = Water(good);
    // In 32-bit arithmetic this offset plus the length 2 wraps to 1, which would look like a valid
    // end. The expected error holds the decoder to a range check that does not wrap.
    SetField(hugeRange, 4 + 4 * 1, 0xFFFFFFFF);
    SetField(hugeRange, 64 + 4 * 1, 2);
    std::vector<Bytes> zeros = good;
    zeros[5] = Bytes(40, 0);
    std::vector<Bytes> empty = good;
    empty[0].clear();
    std::vector<Bytes> shortFrame = good;
    // The frames from here on keep a correct header, because Water computes it from the changed
    // runs. With 3 as the last run the frame covers 65535 pixels, one too few; with 5 it covers
    // 65537.
    shortFrame[7].back() = 3;
    std::vector<Bytes> overflow = good;
    overflow[9].back() = 5;
    std::vector<Bytes> overflowNegative = good;
    // A clearing run has to respect the end of the frame as well, although it would write only
    // zeros.
    overflowNegative[9].back() = static_cast<std::uint8_t>(-5);
    std::vector<Bytes> longFrame = good;
    // The frame is already full here, so even a run of one pixel overflows.
    longFrame[4].push_back(1);
    const struct {
        const char* name;
        Bytes input;
        const char* message;
    } cases[] = {
        {"empty", {}, "invalid water animation size"},
        {"123 bytes", Bytes(123, 0), "invalid water animation size"},
        {"payload size off by one", wrongSize, "invalid water animation size"},
        {"offset past the payload", offsetPast, "invalid water frame range"},
        {"length past the payload", lengthPast, "invalid water frame range"},
        {"offset near 4 GiB", hugeRange, "invalid water frame range"},
        {"only zero runs", Water(zeros), "water frame does not fill four masks"},
        {"empty frame", Water(empty), "water frame does not fill four masks"},
        {"one pixel short", Water(shortFrame), "water frame does not fill four masks"},
        {"last run past the end", Water(overflow), "water frame overflows masks"},
        {"last clear run past the end", Water(overflowNegative), "water frame overflows masks"},
        {"a run after the end", Water(longFrame), "water frame overflows masks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> sheet;
        std::string error;
        EXPECT_FALSE(DecodeWaterAnimation(c.input, sheet, error));
        EXPECT_EQ(error, c.message);
    }
}

}  // namespace
}  // namespace tdm::convert::maps
