/*
 * Checks the way from a font's JSON document and PNG atlas to a usable font: LoadFont fills a
 * FontDescription, BitmapFont::FromDescription turns that into a BitmapFont, and
 * Font::ToCodePageText converts text to the font's code page. The FontTest fixture writes a small
 * pack into a scratch directory, and the fault tests spoil a good font and compare the resulting
 * message. LoadFont judges the document before it reads the atlas, so document faults can be
 * tested without ImageMagick. Further tests cover the embedded schema, the program's end on a bad
 * font, the counter driver and GdiFont's cache size.
 */
#include "content/fonts/FontDescription.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/fonts/BitmapFont.h"
#include "content/fonts/Font.h"
#include "content/fonts/FontCounters.h"
#include "content/fonts/GdiFont.h"
#include "foundation/Counter.h"
#include "foundation/JsonSchemaRegistry.h"
#include "foundation/Log.h"
#include "render/ImageMagick.h"
#include "support/TestSupport.h"

namespace tdm::content {
namespace {

namespace fs = std::filesystem;
using foundation::CodePage;
using nlohmann::json;

// 16 cells of 4 pixels in each direction, enough for 256 bytes. WriteAtlas gives convert the size
// as the text 64x64, so the two must change together.
constexpr int kAtlasSide = 64;

// Every byte's glyph sits in a 4 x 4 cell of the 64 x 64 atlas (byte 255 at
// the bottom-right corner, so right and bottom reach the atlas edge).
GlyphRect CellOf(int byte) {
    // Byte 0x41 is 65: column 1, row 4, hence the rectangle {4, 16, 8, 20}. Right and bottom are
    // exclusive, so byte 255 ends at 64. The casts are needed because the sums are int and braces
    // do not allow narrowing.
    const auto left = static_cast<std::uint16_t>((byte % 16) * 4);
    const auto top = static_cast<std::uint16_t>((byte / 16) * 4);
    return {left, top, static_cast<std::uint16_t>(left + 4), static_cast<std::uint16_t>(top + 4)};
}

std::string KeyOf(char32_t codePoint) {
    char text[16];
    // At least four lower-case hex digits: A gives 0041 and the euro sign 20ac. The reader looks
    // glyphs up by this very text, so 20AC is a different key.
    std::snprintf(text, sizeof text, "%04x", static_cast<unsigned>(codePoint));
    return text;
}

// A font document as the importer writes it, for every assigned byte of the page.
json FontDocument(const std::string& name, CodePage page) {
    json glyphs = json::object();
    for (int b = 0; b < 256; ++b) {
        const char32_t u = foundation::CodePageToUnicode(page, static_cast<std::uint8_t>(b));
        // Unassigned bytes come back as the replacement character and get no entry; the reader has
        // to fill those glyphs itself.
        if (u != U'\uFFFD') {
            const GlyphRect r = CellOf(b);
            glyphs[KeyOf(u)] = {r.left, r.top, r.right, r.bottom};
        }
    }
    // The kerning list holds the pair A, V twice, with -2 and then -3, to show which one wins, and
    // -128 as the lowest delta a signed byte can hold.
    return {{"format", "tdm.font"},
            {"version", 1},
            {"name", name},
            {"size", 12},
            {"bold", true},
            {"atlas", name + ".png"},
            {"glyphs", glyphs},
            {"kerning", json::array({json::array({"0041", "0056", -2}), json::array({"0054", "006f", -128}),
                                     json::array({"0041", "0056", -3})})}};
}

// The coverage level of atlas pixel (x, y) in the good atlas.
std::uint8_t CoverageAt(int x, int y) {
    // Runs through 0 to 3 and differs between neighbours in both directions, (1, 0) giving 1 and
    // (0, 1) giving 2, so swapped axes or a shifted row show up.
    return static_cast<std::uint8_t>((x + 2 * y) % 4);
}

class FontTest : public testing::Test {
protected:
    // Members are initialised before this body runs, in the order of their declaration: scratch_,
    // then packRoot_, then fonts_. Each path builds on the one before it, so that order must stay.
    FontTest() { fs::create_directories(fonts_); }

    fs::path DocumentPath(const std::string& name) const { return fonts_ / (name + ".json"); }
    fs::path AtlasPath(const std::string& name) const { return fonts_ / (name + ".png"); }

    void WriteDocument(const std::string& name, const json& document) const {
        test::WriteFileBytes(DocumentPath(name), document.dump(2));
    }

    // The atlas through ImageMagick, from raw gray+alpha samples; `pixel`
    // gives (gray, alpha) of each pixel. `colourType` 4 is gray+alpha.
    void WriteAtlas(const std::string& name, const std::function<std::pair<int, int>(int, int)>& pixel,
                    int colourType = 4) const {
        // Two bytes for each pixel, row by row: 64 * 64 * 2 = 8192 bytes in all, the layout
        // convert expects for graya at depth 8.
        std::string raw;
        for (int y = 0; y < kAtlasSide; ++y) {
            for (int x = 0; x < kAtlasSide; ++x) {
                const auto [gray, alpha] = pixel(x, y);
                raw.push_back(static_cast<char>(gray));
                raw.push_back(static_cast<char>(alpha));
            }
        }
        const fs::path rawPath = scratch_.path() / "atlas.graya";
        test::WriteFileBytes(rawPath, raw);
        std::string output;
        // The colour type is forced, because ImageMagick may otherwise pick a different PNG layout
        // for such an image, and the reader accepts gray+alpha alone. A failed ASSERT ends this
        // helper and marks the test as failed.
        ASSERT_TRUE(test::RunConvert({"-size", "64x64", "-depth", "8", "graya:" + rawPath.string(), "-define",
                                      "png:color-type=" + std::to_string(colourType), "-define",
                                      "png:bit-depth=8", "PNG:" + AtlasPath(name).string()},
                                     output));
    }

    static std::pair<int, int> GoodPixel(int x, int y) {
        const int gray = CoverageAt(x, y);
        return {gray, gray != 0 ? 255 : 0};
    }

    test::ScratchDirectory scratch_{"font"};
    const fs::path packRoot_ = scratch_.path() / "packs" / "base";
    const fs::path fonts_ = packRoot_ / "fonts";
};

// A macro and not a function, since GTEST_SKIP returns from the function it stands in and has to
// leave the test body itself.
#define SKIP_WITHOUT_IMAGEMAGICK()                                \
    if (!test::HaveImageMagick()) {                               \
        GTEST_SKIP() << "ImageMagick's convert is not installed"; \
    }

TEST_F(FontTest, LoadsAnImageMagickAtlasWithItsGlyphsAndKerning) {
    SKIP_WITHOUT_IMAGEMAGICK();
    WriteDocument("arial12", FontDocument("arial12", CodePage::Windows1252));
    WriteAtlas("arial12", GoodPixel);

    FontDescription font;
    std::string error;
    // A request in capitals reads the file of the lower-cased name.
    ASSERT_TRUE(LoadFont(packRoot_, "Arial12", font, error)) << error;
    EXPECT_EQ(font.size, 12);
    EXPECT_EQ(font.bold, 1);
    EXPECT_EQ(font.codePage, CodePage::Windows1252);
    EXPECT_EQ(font.atlasWidth, kAtlasSide);
    EXPECT_EQ(font.atlasHeight, kAtlasSide);
    EXPECT_EQ(font.glyphs['A'], CellOf('A'));
    EXPECT_EQ(font.glyphs[0x80], CellOf(0x80));  // the euro sign, key "20ac"
    EXPECT_EQ(font.glyphs[0xFF], CellOf(0xFF));  // right and bottom on the atlas edge
    // Windows-1252 assigns no character to these five bytes; they borrow the rectangle of the
    // question mark.
    for (int unassigned : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        EXPECT_EQ(font.glyphs[unassigned], CellOf('?')) << unassigned;
    }
    ASSERT_EQ(font.kerning.size(), kFontKerningSize);
    // The table is indexed by first * 255 + second, here 65 * 255 + 86 = 16661. A stride of 256
    // would read another entry.
    EXPECT_EQ(font.kerning['A' * 255 + 'V'], -3);  // the later pair wins
    EXPECT_EQ(static_cast<std::uint8_t>(font.kerning['T' * 255 + 'o']), 0x80);
    // Three pairs in the document but two non-zero entries, as the pair A, V occurs twice and
    // shares one slot.
    EXPECT_EQ(std::count_if(font.kerning.begin(), font.kerning.end(), [](std::int8_t d) { return d != 0; }),
              2);
    ASSERT_EQ(font.pixels.size(), static_cast<std::size_t>(kAtlasSide * kAtlasSide));
    for (int y = 0; y < kAtlasSide; ++y) {
        for (int x = 0; x < kAtlasSide; ++x) {
            ASSERT_EQ(font.pixels[static_cast<std::size_t>(y * kAtlasSide + x)], CoverageAt(x, y))
                << x << "," << y;
        }
    }

    const std::unique_ptr<BitmapFont> bitmap = BitmapFont::FromDescription(font);
    EXPECT_EQ(bitmap->atlas.bitsPerPixel, 8);
    EXPECT_NE(bitmap->atlas.palette, nullptr);
    EXPECT_EQ(bitmap->atlas.pixelBytes, font.pixels);
    EXPECT_EQ(bitmap->glyphs, font.glyphs);
    EXPECT_EQ(bitmap->kerning, font.kerning);
    EXPECT_EQ(bitmap->size, 12);
    EXPECT_EQ(bitmap->bold, 1);
}

TEST_F(FontTest, PolishFontIsAddressedInWindows1250AndConvertsTextSo) {
    SKIP_WITHOUT_IMAGEMAGICK();
    // The pol in the name selects Windows-1250, so the document must carry the glyphs of that
    // page; the reader looks them up by its code points.
    json document = FontDocument("arialpol", CodePage::Windows1250);
    // Differs from the cell {12, 44, 16, 48} that CellOf gives byte 0xB3, so the check below
    // proves that the rectangle came from key 0142.
    document["glyphs"]["0142"] = {1, 2, 3, 4};  // l with stroke, byte 0xB3 in Windows-1250
    document["kerning"] = nullptr;              // no pairs
    WriteDocument("arialpol", document);
    WriteAtlas("arialpol", GoodPixel);
    FontDescription font;
    std::string error;
    ASSERT_TRUE(LoadFont(packRoot_, "ArialPol", font, error)) << error;
    EXPECT_EQ(font.codePage, CodePage::Windows1250);
    EXPECT_EQ(font.glyphs[0xB3], (GlyphRect{1, 2, 3, 4}));
    EXPECT_TRUE(std::all_of(font.kerning.begin(), font.kerning.end(), [](std::int8_t d) { return d == 0; }));

    const std::unique_ptr<BitmapFont> polish = BitmapFont::FromDescription(font);
    // A BitmapFont that was not loaded from a document works in Windows-1252, as the question mark
    // below shows: that page has no l with stroke.
    BitmapFont western;
    std::u16string scratch;
    const char16_t text[] = u"a\u0142b";
    EXPECT_EQ(std::u16string(Font::ToCodePageText(polish.get(), text, scratch)), u"a\u00B3b");
    EXPECT_EQ(std::u16string(Font::ToCodePageText(&western, text, scratch)), u"a?b");
}

TEST(FontCodePageTest, ToCodePageTextConvertsOnlyUnitsAbove255) {
    BitmapFont western;
    std::u16string scratch = u"untouched";
    const char16_t latin[] = u"caf\u00E9 \u0080";
    // Compares pointers: text with no unit above 255 is returned as it came, without touching
    // scratch. 0x80 passes too, since the test goes by value and not by the page's characters.
    EXPECT_EQ(Font::ToCodePageText(&western, latin, scratch), latin);
    EXPECT_EQ(scratch, u"untouched");
    EXPECT_EQ(Font::ToCodePageText(&western, nullptr, scratch), nullptr);
    // One unit above 255 starts the conversion: the euro sign becomes 0x80, and U+0142, which
    // Windows-1252 lacks, a question mark. A null font converts in the same way as a Windows-1252
    // one.
    const char16_t euro[] = u"\u20AC5 \u0142";
    EXPECT_EQ(std::u16string(Font::ToCodePageText(&western, euro, scratch)), u"\u00805 ?");
    EXPECT_EQ(std::u16string(Font::ToCodePageText(nullptr, euro, scratch)), u"\u00805 ?");
    EXPECT_EQ(FontCodePageOfName("TimesPOL"), CodePage::Windows1250);
    EXPECT_EQ(FontCodePageOfName("times"), CodePage::Windows1252);
}

TEST_F(FontTest, NamesOutsideTheKeyAlphabetAreRefusedBeforeAnyRead) {
    // This document exists so that fonts/good and the name with a trailing space fail for their
    // spelling and not for want of a file. Capitals alone are fine, as Arial12 shows above;
    // Bad-Name fails on its hyphen.
    WriteDocument("good", FontDocument("good", CodePage::Windows1252));
    for (const char* name : {"Bad-Name", "a.b", "fonts/good", "..", "good ", "g\xC3\xA9"}) {
        FontDescription font;
        std::string error;
        EXPECT_FALSE(LoadFont(packRoot_, name, font, error)) << name;
        EXPECT_EQ(error, "invalid font name") << name;
    }
}

// Document faults, in the order the reader meets them; all come before the
// atlas is read, so no atlas is needed.
TEST_F(FontTest, DocumentFaultsNameTheDocumentAndTheirCause) {
    struct Case {
        const char* what;
        std::function<void(json&)> change;
        std::string message;
    };
    const std::string typeError = "[json.exception.type_error.302] type must be ";
    // Some values are picked for what a plain integer conversion would do: 4294967308 is 2^32 + 12
    // and would shrink to a valid 12 in 32 bits, and 0.75 is cut to 0. Glyphs are looked up by
    // code point, so an absent one is reported under its key.
    const Case cases[] = {
        {"other kind", [](json& d) { d["format"] = "tdm.text"; }, "invalid font metadata"},
        {"other version", [](json& d) { d["version"] = 2; }, "invalid font metadata"},
        {"name not lower case", [](json& d) { d["name"] = "Face"; }, "invalid font metadata"},
        {"other atlas", [](json& d) { d["atlas"] = "other.png"; }, "invalid font metadata"},
        {"no atlas member", [](json& d) { d.erase("atlas"); },
         "[json.exception.out_of_range.403] key 'atlas' not found"},
        {"size 0", [](json& d) { d["size"] = 0; }, "invalid font size"},
        {"size truncating to 0", [](json& d) { d["size"] = 0.75; }, "invalid font size"},
        {"size beyond 32 bits", [](json& d) { d["size"] = 4294967308ull; }, "invalid font size"},
        {"size as text", [](json& d) { d["size"] = "12"; }, typeError + "number, but is string"},
        {"bold as number", [](json& d) { d["bold"] = 1; }, typeError + "boolean, but is number"},
        {"size 0 is judged after bold is read",
         [](json& d) {
             d["size"] = 0;
             d["bold"] = 1;
         },
         typeError + "boolean, but is number"},
        {"glyphs as array", [](json& d) { d["glyphs"] = json::array(); },
         "[json.exception.type_error.304] cannot use at() with array"},
        {"glyph missing", [](json& d) { d["glyphs"].erase("0041"); },
         "[json.exception.out_of_range.403] key '0041' not found"},
        {"euro glyph missing", [](json& d) { d["glyphs"].erase("20ac"); },
         "[json.exception.out_of_range.403] key '20ac' not found"},
        {"three coordinates",
         [](json& d) {
             d["glyphs"]["0041"] = {1, 2, 3};
         },
         "invalid glyph rectangle"},
        {"rectangle as object",
         [](json& d) {
             d["glyphs"]["0041"] = {{"l", 1}};
         },
         "invalid glyph rectangle"},
        {"negative coordinate",
         [](json& d) {
             d["glyphs"]["0041"] = {0, 0, -1, 0};
         },
         "invalid glyph coordinate"},
        {"coordinate 65536",
         [](json& d) {
             // Coordinates are 16 bits wide: 65535 is the largest, and 65536 would wrap to 0.
             d["glyphs"]["0041"] = {0, 0, 65536, 0};
         },
         "invalid glyph coordinate"},
        {"coordinate as boolean",
         [](json& d) {
             d["glyphs"]["0041"] = {0, true, 1, 1};
         },
         typeError + "number, but is boolean"},
        {"no kerning member", [](json& d) { d.erase("kerning"); },
         "[json.exception.out_of_range.403] key 'kerning' not found"},
        {"pair of two",
         [](json& d) {
             d["kerning"] = {{"0041", "0056"}};
         },
         "invalid kerning pair"},
        {"pair as text", [](json& d) { d["kerning"] = {"0041"}; }, "invalid kerning pair"},
        {"glyph key as number",
         [](json& d) {
             d["kerning"] = {{"0041", 86, 1}};
         },
         typeError + "string, but is number"},
        {"unassigned byte's code point",
         [](json& d) {
             // 0x81 is unassigned in Windows-1252, so U+0081 belongs to no byte, although that
             // entry of the glyph table holds the question mark's rectangle.
             d["kerning"] = {{"0041", "0081", 1}};
         },
         "kerning glyph missing from the font"},
        {"code point of no byte",
         [](json& d) {
             d["kerning"] = {{"0142", "0041", 1}};
         },
         "kerning glyph missing from the font"},
        {"key in capitals",
         [](json& d) {
             d["kerning"] = {{"20AC", "0041", 1}};
         },
         "kerning glyph missing from the font"},
        {"delta 128",
         [](json& d) {
             d["kerning"] = {{"0041", "0056", 128}};
         },
         "invalid kerning delta"},
        {"delta -129",
         [](json& d) {
             d["kerning"] = {{"0041", "0056", -129}};
         },
         "invalid kerning delta"},
        {"delta as text",
         [](json& d) {
             d["kerning"] = {{"0041", "0056", "1"}};
         },
         typeError + "number, but is string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json document = FontDocument("face", CodePage::Windows1252);
        c.change(document);
        WriteDocument("face", document);
        FontDescription font;
        // A mark that LoadFont would overwrite if it filled the caller's record before all checks
        // had passed.
        font.size = 99;
        std::string error;
        EXPECT_FALSE(LoadFont(packRoot_, "face", font, error));
        EXPECT_EQ(error, DocumentPath("face").string() + ": " + c.message);
        EXPECT_EQ(font.size, 99);  // untouched on failure
    }

    FontDescription font;
    std::string error;
    EXPECT_FALSE(LoadFont(packRoot_, "absent", font, error));
    EXPECT_EQ(error, DocumentPath("absent").string() + ": cannot open (Import the game data again)");
    test::WriteFileBytes(DocumentPath("broken"), "{\"format\": ");
    EXPECT_FALSE(LoadFont(packRoot_, "broken", font, error));
    EXPECT_TRUE(error.starts_with(DocumentPath("broken").string() + ": [json.exception.parse_error.101]"))
        << error;
}

TEST_F(FontTest, AtlasFaultsNameTheAtlas) {
    SKIP_WITHOUT_IMAGEMAGICK();
    struct Case {
        const char* what;
        std::function<std::pair<int, int>(int, int)> pixel;
        int colourType;
        std::function<void(json&)> change;
        const char* message;
    };
    // Spoils the single pixel (5, 9), whose good value is gray 3 with alpha 255, so checking a few
    // sample pixels would not be enough. The values are captured by copy, because the inner lambda
    // outlives this call.
    const auto withPixel = [](int gray, int alpha) {
        return [gray, alpha](int x, int y) {
            return x == 5 && y == 9 ? std::pair{gray, alpha} : GoodPixel(x, y);
        };
    };
    const auto noChange = [](json&) {};
    // Colour types are PNG's own numbers: 4 is gray+alpha, 6 RGBA and 0 gray. The rectangle cases
    // pass the document checks, where a coordinate need only fit 16 bits, and fail once the atlas
    // size is known; hence the message names the atlas.
    const Case cases[] = {
        {"gray 2, alpha 128", withPixel(2, 128), 4, noChange, "invalid font pixel bits"},
        {"gray 4", withPixel(4, 255), 4, noChange, "invalid font pixel bits"},
        {"gray 0, alpha 255", withPixel(0, 255), 4, noChange, "invalid font pixel bits"},
        {"gray 1, alpha 0", withPixel(1, 0), 4, noChange, "invalid font pixel bits"},
        {"RGBA atlas", GoodPixel, 6, noChange, "font atlas must be gray+alpha8"},
        {"gray atlas", GoodPixel, 0, noChange, "font atlas must be gray+alpha8"},
        {"right one past the edge", GoodPixel, 4,
         [](json& d) {
             // 64 would be accepted, as byte 255's cell shows; 65 is one past the atlas width.
             d["glyphs"]["0041"] = {60, 0, 65, 4};
         },
         "glyph outside atlas"},
        {"bottom one past the edge", GoodPixel, 4,
         [](json& d) {
             d["glyphs"]["0041"] = {0, 60, 4, 65};
         },
         "glyph outside atlas"},
        {"right left of left", GoodPixel, 4,
         [](json& d) {
             d["glyphs"]["0041"] = {4, 0, 3, 4};
         },
         "glyph outside atlas"},
        {"bottom above top", GoodPixel, 4,
         [](json& d) {
             d["glyphs"]["0041"] = {0, 4, 4, 3};
         },
         "glyph outside atlas"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json document = FontDocument("face", CodePage::Windows1252);
        c.change(document);
        WriteDocument("face", document);
        WriteAtlas("face", c.pixel, c.colourType);
        FontDescription font;
        std::string error;
        EXPECT_FALSE(LoadFont(packRoot_, "face", font, error));
        EXPECT_EQ(error, AtlasPath("face").string() + ": " + c.message);
    }
}

TEST_F(FontTest, UnreadableAtlasGivesTheReaderMessage) {
    // No ImageMagick is needed: the atlas is first absent and then six bytes of another format's
    // signature, so reading stops before any pixel.
    WriteDocument("face", FontDocument("face", CodePage::Windows1252));
    FontDescription font;
    std::string error;
    EXPECT_FALSE(LoadFont(packRoot_, "face", font, error));
    EXPECT_EQ(error, AtlasPath("face").string() + ": cannot open (Import the game data again)");
    test::WriteFileBytes(AtlasPath("face"), "GIF89a");
    EXPECT_FALSE(LoadFont(packRoot_, "face", font, error));
    EXPECT_EQ(error, AtlasPath("face").string() + ": not a PNG file");
}

TEST_F(FontTest, OverlayFontWinsOverThePacksOwn) {
    SKIP_WITHOUT_IMAGEMAGICK();
    WriteDocument("face", FontDocument("face", CodePage::Windows1252));
    WriteAtlas("face", GoodPixel);
    const fs::path overlay = scratch_.path() / "mod" / "fonts";
    fs::create_directories(overlay);
    json document = FontDocument("face", CodePage::Windows1252);
    // The size tells the two documents apart, 30 against 12. The overlay has no atlas of its own,
    // so the load succeeds with its document and the pack's atlas: each file is looked for
    // separately.
    document["size"] = 30;
    test::WriteFileBytes(overlay / "face.json", document.dump());
    FontDescription font;
    std::string error;
    ASSERT_TRUE(LoadFont(packRoot_, "face", font, error)) << error;
    EXPECT_EQ(font.size, 30);
}

// The embedded tdm.font schema accepts what the importer writes and refuses
// what the reader would refuse where a schema can tell.
TEST(FontSchemaTest, AcceptsImporterDocumentsAndRefusesMalformedMembers) {
    json_schema::Registry registry;
    std::string error;
    ASSERT_TRUE(registry.AddEmbeddedSchemas(error)) << error;
    EXPECT_EQ(registry.Validate("tdm.font", FontDocument("arialpol", CodePage::Windows1250)),
              std::vector<std::string>());
    struct Case {
        const char* what;
        std::function<void(json&)> change;
        std::vector<std::string> messages;
    };
    // Four digits, five without a leading zero, or 10 and four more, which ends at 10ffff. A code
    // point thus has one spelling: 0041 passes, while 41, 00041 and 20AC do not.
    const std::string codePoint = "^(?:[0-9a-f]{4}|[1-9a-f][0-9a-f]{4}|10[0-9a-f]{4})$";
    const Case cases[] = {
        {"scale and null kerning",
         [](json& d) {
             d["scale"] = 2;
             d["kerning"] = nullptr;
         },
         {}},
        {"five-digit code point",
         [](json& d) {
             // The schema takes 1f600 although Windows-1252 has no byte for it: it checks the form
             // of a key and not whether the font's page can use it.
             d["glyphs"]["1f600"] = {0, 0, 1, 1};
         },
         {}},
        {"name not a key",
         [](json& d) { d["name"] = "Arial"; },
         {"/name: string \"Arial\" does not match ^[a-z0-9_]+$"}},
        {"size 0", [](json& d) { d["size"] = 0; }, {"/size: value 0 below minimum 1"}},
        {"bold as number", [](json& d) { d["bold"] = 1; }, {"/bold: expected type boolean, got 1"}},
        {"short code point",
         [](json& d) {
             d["glyphs"]["41"] = {0, 0, 1, 1};
         },
         {"/glyphs/41: string \"41\" does not match " + codePoint}},
        {"padded code point",
         [](json& d) {
             d["glyphs"]["00041"] = {0, 0, 1, 1};
         },
         {"/glyphs/00041: string \"00041\" does not match " + codePoint}},
        {"upper-case code point",
         [](json& d) {
             d["glyphs"]["20AC"] = {0, 0, 1, 1};
         },
         {"/glyphs/20AC: string \"20AC\" does not match " + codePoint}},
        {"coordinate 65536",
         [](json& d) {
             d["glyphs"]["0041"] = {0, 0, 65536, 1};
         },
         {"/glyphs/0041/2: value 65536 above maximum 65535"}},
        {"three coordinates",
         [](json& d) {
             d["glyphs"]["0041"] = {0, 0, 1};
         },
         {"/glyphs/0041: fewer than 4 items"}},
        {"kerning delta 128",
         [](json& d) {
             d["kerning"] = {{"0041", "0056", 128}};
         },
         {"/kerning/0/2: value 128 above maximum 127"}},
        {"kerning pair of four",
         [](json& d) {
             d["kerning"] = {{"0041", "0056", 1, 2}};
         },
         {"/kerning/0: more than 3 items"}},
        {"unknown member", [](json& d) { d["colour"] = "red"; }, {"/colour: unrecognized property"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json document = FontDocument("arial12", CodePage::Windows1252);
        c.change(document);
        // The whole list is compared, so a second message for the same change would fail as well.
        EXPECT_EQ(registry.Validate("tdm.font", document), c.messages);
    }
}

// The name is refused before any read, so no pack is needed. The hook sends log lines to stderr,
// where EXPECT_EXIT looks for them, and it is set in the child so that the parent's log is
// unchanged.
TEST(BitmapFontDeathTest, ConstructEndsTheProgramWithTheLoadError) {
    EXPECT_EXIT(
        {
            foundation::SetLogRawHook([](const char* message) { std::fprintf(stderr, "%s\n", message); });
            (void)BitmapFont::Construct("no/such");
        },
        testing::ExitedWithCode(5), "FatalError: Font: invalid font name");
}

// The driver builds the active pack's fonts in turn. It reads the pack
// relative to the current directory, so it runs in a child process that
// changes into the scratch directory.
TEST_F(FontTest, DriverConstructsThePacksFontsAndEndsOnABadOne) {
    SKIP_WITHOUT_IMAGEMAGICK();
    test::ScopedEnv pack("TDM_PACK");
    pack.Unset();
    WriteDocument("alpha", FontDocument("alpha", CodePage::Windows1252));
    WriteAtlas("alpha", GoodPixel);
    WriteDocument("beta", FontDocument("beta", CodePage::Windows1252));
    WriteAtlas("beta", GoodPixel);
    ASSERT_TRUE(InstallBitmapFontDriver());
    foundation::Counter* counter = foundation::FindCounter(kCounterBitmapFontConstruct);
    ASSERT_NE(counter, nullptr);
    ASSERT_NE(counter->driver, nullptr);
    // Runs in the child alone. The counter is read before and after, as the child inherits the
    // parent's count. It has to end with exit(0), since EXPECT_EXIT wants the child to exit and
    // not to return.
    const auto drive = [&](std::int32_t cases) {
        ASSERT_EQ(::chdir(scratch_.path().c_str()), 0);
        foundation::SetLogRawHook([](const char* message) { std::fprintf(stderr, "%s\n", message); });
        const std::uint64_t before = counter->calls.load();
        counter->driver(cases);
        std::fprintf(stderr, "constructed %llu\n",
                     static_cast<unsigned long long>(counter->calls.load() - before));
        std::exit(0);
    };
    // Five constructions from two fonts: after the last font the driver starts again with the
    // first.
    EXPECT_EXIT(drive(5), testing::ExitedWithCode(0), "constructed 5");

    // An array is valid JSON but has no named members, so at() fails on it. Two cases are asked
    // for, so that beta is reached whichever font comes first.
    test::WriteFileBytes(DocumentPath("beta"), "[]");
    EXPECT_EXIT(drive(2), testing::ExitedWithCode(5),
                "FatalError: Font: packs/base/fonts/beta.json: \\[json.exception.type_error.304\\]");
}

TEST(GdiFontTest, CacheSideFollowsTheHeight) {
    // Heights from 0 to 20 get 256, up to 40 get 512 and larger ones 1024; -1 gets the largest
    // side as well. 20 and 21, 40 and 41 are the pairs around each limit.
    const std::pair<std::int32_t, std::int32_t> cases[] = {{0, 256},  {20, 256},  {21, 512},
                                                           {40, 512}, {41, 1024}, {-1, 1024}};
    for (const auto& [height, side] : cases) {
        const std::unique_ptr<GdiFont> font = GdiFont::Construct("Courier", height, 700);
        EXPECT_EQ(font->glyphCache.width, side) << height;
        EXPECT_EQ(font->glyphCache.height, side) << height;
        EXPECT_EQ(font->glyphCache.bitsPerPixel, 8);
        EXPECT_NE(font->glyphCache.palette, nullptr);
        EXPECT_EQ(font->height, height);
        EXPECT_EQ(font->weight, 700);
    }
}

}  // namespace
}  // namespace tdm::content
