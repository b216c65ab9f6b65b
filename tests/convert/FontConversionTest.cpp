// The fonts step on fonts built here: file discovery in any letter case, the
// glyphs by code point of each code page, the overlapping kerning rows, the
// gray+alpha atlas, the game's font reader on what is written, and every
// refusal's message.
#include "convert/FontConversion.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/fonts/FontDescription.h"
#include "convert/MemorySink.h"
#include "convert/MemorySource.h"
#include "support/TestSupport.h"

namespace tdm::convert {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Json = nlohmann::ordered_json;
using test::MemorySink;
using test::MemorySource;

constexpr int kAtlasWidth = 64;
constexpr int kAtlasHeight = 32;

void Put16(Bytes& bytes, std::size_t at, unsigned value) {
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    Put16(bytes, at, value & 0xFFFF);
    Put16(bytes, at + 2, value >> 16);
}

// A cell of 4 x 2 pixels per byte code, 16 codes to a row of the atlas.
struct Rect {
    unsigned left, top, right, bottom;
};

Rect CellOf(unsigned code) {
    const unsigned left = (code % 16) * 4;
    const unsigned top = (code / 16) * 2;
    return {left, top, left + 4, top + 2};
}

Bytes Metrics(std::uint32_t size, std::uint32_t bold) {
    Bytes bytes(kFontMetricsSize);
    Put32(bytes, 0, size);
    Put32(bytes, 4, bold);
    for (unsigned code = 0; code < 256; ++code) {
        const Rect cell = CellOf(code);
        const std::size_t at = 8 + 8 * code;
        Put16(bytes, at, cell.left);
        Put16(bytes, at + 2, cell.top);
        Put16(bytes, at + 4, cell.right);
        Put16(bytes, at + 6, cell.bottom);
    }
    return bytes;
}

void SetRect(Bytes& metrics, unsigned code, Rect rect) {
    const std::size_t at = 8 + 8 * code;
    Put16(metrics, at, rect.left);
    Put16(metrics, at + 2, rect.top);
    Put16(metrics, at + 4, rect.right);
    Put16(metrics, at + 6, rect.bottom);
}

std::uint8_t LevelAt(int x, int y) {
    return static_cast<std::uint8_t>((x * 3 + y * 5) % 4);
}

// A little-endian TIFF of one uncompressed strip of 8-bit indices.
Bytes Tiff(int width, int height, const Bytes& indices) {
    Bytes bytes(8 + indices.size(), 0);
    bytes[0] = 'I';
    bytes[1] = 'I';
    bytes[2] = 42;
    std::copy(indices.begin(), indices.end(), bytes.begin() + 8);
    if (bytes.size() % 2 != 0) {
        bytes.push_back(0);
    }
    const std::size_t ifd = bytes.size();
    Put32(bytes, 4, static_cast<std::uint32_t>(ifd));
    const std::uint32_t tags[][3] = {{256, 3, static_cast<std::uint32_t>(width)},
                                     {257, 3, static_cast<std::uint32_t>(height)},
                                     {258, 3, 8},
                                     {262, 3, 3},
                                     {273, 4, 8},
                                     {279, 4, static_cast<std::uint32_t>(indices.size())}};
    bytes.resize(ifd + 2 + 12 * std::size(tags) + 4);
    Put16(bytes, ifd, std::size(tags));
    for (std::size_t i = 0; i < std::size(tags); ++i) {
        const std::size_t at = ifd + 2 + 12 * i;
        Put16(bytes, at, tags[i][0]);
        Put16(bytes, at + 2, tags[i][1]);
        Put32(bytes, at + 4, 1);
        Put32(bytes, at + 8, tags[i][2]);
    }
    return bytes;
}

Bytes Atlas() {
    Bytes levels;
    for (int y = 0; y < kAtlasHeight; ++y) {
        for (int x = 0; x < kAtlasWidth; ++x) {
            levels.push_back(LevelAt(x, y));
        }
    }
    return Tiff(kAtlasWidth, kAtlasHeight, levels);
}

Bytes Kerning() {
    Bytes kerning(kFontKerningTableSize, 0);
    kerning['A' * 255 + 'V'] = static_cast<std::uint8_t>(-3);
    kerning[255] = 2;                   // the pair (0, 255), and also (1, 0)
    kerning[0x81 * 255 + 'A'] = 5;      // 0x81 has no character in either code page
    kerning['T' * 255 + 0x8C] = 0x80;   // -128, to a code-page letter
    kerning[65535] = 9;                 // past every row
    return kerning;
}

class FontSteps : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(registry_.AddEmbeddedSchemas(error)) << error;
    }

    void PutFont(const std::string& metrics_name, const std::string& kerning_name, const std::string& atlas_name,
                 Bytes metrics = Metrics(12, 1), Bytes kerning = Kerning(), Bytes atlas = Atlas()) {
        source_.Put("Data/Fonts/" + metrics_name, std::move(metrics));
        source_.Put("Data/Fonts/" + kerning_name, std::move(kerning));
        source_.Put("Data/Fonts/" + atlas_name, std::move(atlas));
    }

    bool Convert() { return ConvertFonts(source_, sink_, registry_, count_, error_); }

    Json Document(const std::string& name) const { return Json::parse(sink_.files.at("fonts/" + name + ".json")); }

    json_schema::Registry registry_;
    MemorySource source_;
    MemorySink sink_;
    int count_ = -1;
    std::string error_;
};

TEST_F(FontSteps, FontsOfEitherCodePageBecomeDocumentsAndAtlases) {
    PutFont("ArialTEXCOORD.DAT", "Arial.DAT", "ARIAL.tiff");
    PutFont("polish12texcoord.dat", "Polish12.dat", "polish12.TIFF", Metrics(9, 0), Bytes(kFontKerningTableSize));
    source_.Put("Data/Fonts/xtexcoord.dat/readme.txt", Bytes{'x'});  // a folder, not a font
    ASSERT_TRUE(Convert()) << error_;
    EXPECT_EQ(count_, 4);
    EXPECT_EQ(sink_.order, (std::vector<std::string>{"fonts/arial.png", "fonts/arial.json", "fonts/polish12.png",
                                                     "fonts/polish12.json"}));

    const Json arial = Document("arial");
    EXPECT_EQ(arial.at("name"), "arial");
    EXPECT_EQ(arial.at("size"), 12);
    EXPECT_EQ(arial.at("bold"), true);
    EXPECT_EQ(arial.at("atlas"), "arial.png");
    const Json& glyphs = arial.at("glyphs");
    EXPECT_EQ(glyphs.size(), 256u - 5u);
    EXPECT_EQ(glyphs.at("0041"), Json::array({4, 8, 8, 10}));
    EXPECT_EQ(glyphs.at("0152"), Json::array({48, 16, 52, 18}));  // byte 0x8C
    EXPECT_FALSE(glyphs.contains("015a"));
    EXPECT_EQ(glyphs.at("00ff"), Json::array({60, 30, 64, 32}));  // right and bottom on the atlas edge
    std::vector<std::string> order;
    for (const auto& [key, rect] : glyphs.items()) {
        order.push_back(key);
    }
    const auto euro = std::find(order.begin(), order.end(), "20ac");
    ASSERT_NE(euro, order.end());
    EXPECT_EQ(*(euro - 1), "007f");
    EXPECT_EQ(*(euro + 1), "201a");
    EXPECT_EQ(arial.at("kerning"), Json::parse(R"([["0000","00ff",2],["0001","0000",2],["0041","0056",-3],)"
                                               R"(["0054","0152",-128]])"));

    const Json polish = Document("polish12");
    EXPECT_EQ(polish.at("bold"), false);
    EXPECT_EQ(polish.at("glyphs").at("015a"), Json::array({48, 16, 52, 18}));  // byte 0x8C
    EXPECT_EQ(polish.at("glyphs").at("20ac"), Json::array({0, 16, 4, 18}));    // byte 0x80
    EXPECT_EQ(polish.at("glyphs").size(), 256u - 5u);
    EXPECT_EQ(polish.at("kerning"), Json::array());

    // The game's reader takes both back from a pack on disk.
    test::ScratchDirectory pack("fontpack");
    for (const auto& [path, bytes] : sink_.files) {
        std::filesystem::create_directories((pack.path() / path).parent_path());
        test::WriteFileBytes(pack.path() / path, bytes);
    }
    content::FontDescription font;
    std::string error;
    ASSERT_TRUE(content::LoadFont(pack.path(), "arial", font, error)) << error;
    EXPECT_EQ(font.size, 12);
    EXPECT_EQ(font.bold, 1);
    EXPECT_EQ(font.atlasWidth, kAtlasWidth);
    EXPECT_EQ(font.atlasHeight, kAtlasHeight);
    EXPECT_EQ(font.glyphs[0x8C], (content::GlyphRect{48, 16, 52, 18}));
    EXPECT_EQ(font.kerning[content::KerningIndex('A', 'V')], -3);
    EXPECT_EQ(font.kerning[content::KerningIndex(1, 0)], 2);
    EXPECT_EQ(font.kerning[content::KerningIndex('T', 0x8C)], -128);
    EXPECT_EQ(font.kerning[content::KerningIndex(0x81, 'A')], 0);
    ASSERT_EQ(font.pixels.size(), static_cast<std::size_t>(kAtlasWidth * kAtlasHeight));
    for (int y = 0; y < kAtlasHeight; ++y) {
        for (int x = 0; x < kAtlasWidth; ++x) {
            ASSERT_EQ(font.pixels[static_cast<std::size_t>(y * kAtlasWidth + x)], LevelAt(x, y)) << x << "," << y;
        }
    }
    ASSERT_TRUE(content::LoadFont(pack.path(), "polish12", font, error)) << error;
    EXPECT_EQ(font.codePage, foundation::CodePage::Windows1250);
}

TEST_F(FontSteps, StepFailuresNameTheirCause) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, Bytes>> files;
        std::string error;
    };
    const Bytes metrics = Metrics(12, 0);
    const Bytes kerning = Kerning();
    const Bytes atlas = Atlas();
    const std::vector<Case> cases = {
        {"no font folder", {{"Data/Other/x", Bytes{1}}}, "missing installation Data/Fonts"},
        {"no metrics", {{"Data/Fonts/arial.dat", kerning}, {"Data/Fonts/texcoord.da", Bytes{1}}},
         "no font metrics found"},
        {"two metrics of one name",
         {{"Data/Fonts/Arialtexcoord.dat", metrics}, {"Data/Fonts/ARIALtexcoord.dat", metrics}},
         "ambiguous font name"},
        {"no kerning table", {{"Data/Fonts/Atexcoord.dat", metrics}, {"Data/Fonts/a.tiff", atlas}},
         "missing font companion: a"},
        {"no atlas", {{"Data/Fonts/Atexcoord.dat", metrics}, {"Data/Fonts/a.dat", kerning}},
         "missing font companion: a"},
        {"metrics above the limit",
         {{"Data/Fonts/atexcoord.dat", Bytes(kFontMetricsSize + 1)},
          {"Data/Fonts/a.dat", kerning},
          {"Data/Fonts/a.tiff", atlas}},
         "a: mem:Data/Fonts/atexcoord.dat: larger than 2056 bytes"},
        {"metrics too short",
         {{"Data/Fonts/atexcoord.dat", Bytes(metrics.begin(), metrics.end() - 1)},
          {"Data/Fonts/a.dat", kerning},
          {"Data/Fonts/a.tiff", atlas}},
         "a: invalid font metrics or kerning size"},
        {"a name that is no content key",
         {{"Data/Fonts/a-btexcoord.dat", metrics}, {"Data/Fonts/a-b.dat", kerning}, {"Data/Fonts/a-b.tiff", atlas}},
         "a-b: tdm.font schema:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemorySource source;
        for (const auto& [path, bytes] : c.files) {
            source.Put(path, bytes);
        }
        MemorySink sink;
        int count = -1;
        std::string error;
        EXPECT_FALSE(ConvertFonts(source, sink, registry_, count, error));
        EXPECT_EQ(error.substr(0, c.error.size()), c.error);
        EXPECT_EQ(count, 0);
        EXPECT_TRUE(sink.files.empty());
    }
}

TEST_F(FontSteps, FontsWrittenBeforeAFailureStay) {
    PutFont("atexcoord.dat", "a.dat", "a.tiff");
    PutFont("btexcoord.dat", "b.dat", "b.tiff", Metrics(12, 2));
    EXPECT_FALSE(Convert());
    EXPECT_EQ(error_, "b: invalid font metrics or kerning size");
    EXPECT_EQ(count_, 2);
    EXPECT_EQ(sink_.order, (std::vector<std::string>{"fonts/a.png", "fonts/a.json"}));

    MemorySink failing;
    failing.failing_write = "fonts/a.png";
    EXPECT_FALSE(ConvertFonts(source_, failing, registry_, count_, error_));
    EXPECT_EQ(error_, "a: mem:fonts/a.png: cannot write");
    EXPECT_TRUE(failing.files.empty());  // no document without its atlas
    EXPECT_EQ(count_, 0);
}

TEST_F(FontSteps, FontRefusalsNameTheirCause) {
    const FileWriter write = [](std::string_view, std::span<const std::uint8_t>, std::string&) { return true; };
    Bytes four_level = {0, 1, 2, 3, 4, 0, 1, 2};
    struct Case {
        const char* name;
        Bytes metrics;
        Bytes kerning;
        Bytes atlas;
        const char* error;  // null: accepted
    };
    Bytes zero_rect = Metrics(12, 0);
    SetRect(zero_rect, 'A', {5, 5, 5, 5});
    Bytes right_edge = Metrics(12, 0);
    SetRect(right_edge, 'A', {0, 0, kAtlasWidth + 1, 2});
    Bytes bottom_edge = Metrics(12, 0);
    SetRect(bottom_edge, 0x80, {0, 0, 1, kAtlasHeight + 1});
    Bytes inverted = Metrics(12, 0);
    SetRect(inverted, 'B', {4, 0, 3, 2});
    Bytes unassigned_outside = Metrics(12, 0);
    SetRect(unassigned_outside, 0x81, {0, 0, 999, 999});  // no glyph: not checked
    const std::vector<Case> cases = {
        {"point size 0", Metrics(0, 0), Kerning(), Atlas(), "invalid font metrics or kerning size"},
        {"bold flag 2", Metrics(12, 2), Kerning(), Atlas(), "invalid font metrics or kerning size"},
        {"short kerning", Metrics(12, 0), Bytes(kFontKerningTableSize - 1), Atlas(),
         "invalid font metrics or kerning size"},
        {"big-endian atlas", Metrics(12, 0), Kerning(), Bytes{'M', 'M', 0, 42, 0, 0, 0, 8},
         "unsupported TIFF header"},
        {"pixel value 4", Metrics(1, 0), Kerning(), Tiff(4, 2, four_level), "unsupported font pixel bits"},
        {"zero-size rectangle", zero_rect, Kerning(), Atlas(), nullptr},
        {"unassigned byte outside", unassigned_outside, Kerning(), Atlas(), nullptr},
        {"right past the atlas", right_edge, Kerning(), Atlas(), "font rectangle outside atlas"},
        {"bottom past the atlas", bottom_edge, Kerning(), Atlas(), "font rectangle outside atlas"},
        {"right before left", inverted, Kerning(), Atlas(), "font rectangle outside atlas"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const bool ok = ConvertFont("f", c.metrics, c.kerning, c.atlas, registry_, write, error);
        if (c.error == nullptr) {
            EXPECT_TRUE(ok) << error;
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(error, c.error);
        }
    }
}

}  // namespace
}  // namespace tdm::convert
