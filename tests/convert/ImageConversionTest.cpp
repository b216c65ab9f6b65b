/*
 * Runs the image conversion over a small installation held in memory and checks the files written,
 * their order, the count and the exact error. A test loads the fixture into a source, edits it,
 * and passes it through Convert to a sink that records each write. The conversion stores the
 * palette table first, then the cursor, the screens and the haze, so the count of a failed run
 * tells how far it came. Written documents are checked against schemas, which must be loaded into
 * the registry before a conversion starts. The last test calls the validating store directly,
 * without an installation.
 */
#include "convert/ImageConversion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "convert/MemorySink.h"
#include "convert/MemorySource.h"
#include "foundation/SchemaSet.h"
#include "image/PngReader.h"
#include "support/TestSupport.h"

namespace tdm::convert {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The fixture installation (tests/fixtures/installation.py), put into `source`.
void LoadFixture(test::MemorySource& source) {
    test::PutDirectory(TDM_IMAGES_INSTALLATION, source);
}

// Gives each test a registry filled with the embedded schemas and one call that converts a source
// into a new sink.
class ImageConversion : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // A fatal failure here keeps the test body from running, so no conversion is tried with a
        // registry that lacks its schemas.
        ASSERT_TRUE(registry_.AddEmbeddedSchemas(error)) << error;
    }

    // What one conversion returned, together with the sink it wrote to. The count starts at -1
    // because 0 is a valid outcome: a run that never sets it cannot pass for one that stored
    // nothing.
    struct Result {
        bool ok = false;
        int count = -1;
        std::string error;
        test::MemorySink sink;
    };
    // `failingWrite`: a pack path whose write the sink refuses.
    std::unique_ptr<Result> Convert(const test::MemorySource& source, std::string failingWrite = "") {
        auto result = std::make_unique<Result>();
        // Has to be set before the conversion starts, as the sink refuses the write while it runs.
        result->sink.failing_write = std::move(failingWrite);
        result->ok = ConvertImages(source, result->sink, registry_, result->count, result->error);
        return result;
    }

    json_schema::Registry registry_;
};

// The contents of the fixture's screens folder: six screens and one file that is none. The tests
// below empty or move the folder by this list, so a screen added to the fixture must be added here
// too, or it stays behind and changes their results. The names a1 and a_1 test the sorting, the
// others mixed letter case.
const std::vector<std::string> kScreens = {"Data/Screens/Title.TGA", "Data/Screens/loading_1.tga",
                                           "Data/Screens/Loading_2.TGA", "Data/Screens/Backdrop.TGA",
                                           "Data/Screens/a1.tga", "Data/Screens/a_1.tga",
                                           "Data/Screens/readme.txt"};

TEST_F(ImageConversion, WritesTheSixteenFilesInOrderWithScreensByKey) {
    test::MemorySource source;
    LoadFixture(source);
    const auto result = Convert(source);
    ASSERT_TRUE(result->ok) << result->error;
    // Two files for the palette table, two for the cursor, six screens and six haze images.
    EXPECT_EQ(result->count, 16);
    // Screens come in the order of their lower-case keys, not of the listing: "a1" precedes "a_1"
    // because the digit sorts before the underscore. An image is stored ahead of the document that
    // describes it.
    EXPECT_EQ(result->sink.order,
              (std::vector<std::string>{"sprites/palette_modifiers.png", "sprites/palette_modifiers.json",
                                        "images/cursor.png", "images/cursor.json", "images/screens/a1.png",
                                        "images/screens/a_1.png", "images/screens/backdrop.png",
                                        "images/screens/loading_1.png", "images/screens/loading_2.png",
                                        "images/screens/title.png", "images/haze/0.png",
                                        "images/haze/1.png", "images/haze/2.png", "images/haze/3.png",
                                        "images/haze/4.png", "images/haze/5.png"}));
    // The colour-mapped cursor is the game's decode: indexed, 256 entries,
    // no transparency chunk.
    render::PngImage cursor;
    std::string error;
    const std::string& png = result->sink.files.at("images/cursor.png");
    ASSERT_TRUE(render::ReadPng(Bytes(png.begin(), png.end()), cursor, error)) << error;
    EXPECT_TRUE(cursor.indexed);
    // 256 entries of three bytes each.
    EXPECT_EQ(cursor.palette.size(), 768u);
    EXPECT_EQ(png.find("tRNS"), std::string::npos);
}

// The game draws 8-bit screens only: a true-colour one is converted as it is
// and the report names it, in the order of the screens' keys.
TEST_F(ImageConversion, ScreensTheGameDoesNotDrawAreReported) {
    test::MemorySource source;
    LoadFixture(source);
    test::MemorySink sink;
    int count = 0;
    std::string error;
    // The old line must be gone afterwards: the report is cleared and not added to.
    std::vector<std::string> report = {"left from before"};
    ASSERT_TRUE(ConvertImages(source, sink, registry_, count, error, &report)) << error;
    // A warning does not hold anything back; both reported screens are among the 16 files.
    EXPECT_EQ(count, 16);
    EXPECT_EQ(report, (std::vector<std::string>{
                          "warning: " + source.NativePath("Data/Screens/a1.tga") +
                              ": a 32-bit screen, which the game does not draw (it draws 8-bit screens only)",
                          "warning: " + source.NativePath("Data/Screens/Backdrop.TGA") +
                              ": a 24-bit screen, which the game does not draw (it draws 8-bit screens only)",
                      }));
}

TEST_F(ImageConversion, NamesDifferingInLetterCaseConvertTheSame) {
    test::MemorySource source;
    LoadFixture(source);
    // Converted before the renames, because the loop below changes the same source.
    const auto reference = Convert(source);
    const std::map<std::string, std::string> renames = {
        {"Data/cursor.tga", "DATA/cursor.TGA"},
        {"Data/Haze/wibble_00.tif", "DATA/haze/WIBBLE_00.TIF"},
        {"Data/Sprites/PaletteModifiers.bin", "DATA/SPRITES/palettemodifiers.BIN"},
    };
    for (const auto& [from, to] : renames) {
        // The bytes are copied before the entry is erased; a reference into the source would not
        // outlive it.
        Bytes bytes = source.At(from);
        source.Erase(from);
        source.Put(to, bytes);
    }
    // Every other Data file moves under DATA/ too, so that one folder holds them.
    test::MemorySource moved;
    for (const char* path : {"DATA/cursor.TGA", "DATA/haze/WIBBLE_00.TIF", "DATA/SPRITES/palettemodifiers.BIN"}) {
        moved.Put(path, source.At(path));
    }
    for (const std::string& path : kScreens) {
        // Cuts off the five characters of "Data/", so "Data/Screens/Title.TGA" becomes
        // "DATA/Screens/Title.TGA".
        moved.Put("DATA/" + path.substr(5), source.At(path));
    }
    // Starts at 01, since wibble_00 has already moved under its new name above.
    for (const std::string name : {"WIBBLE_01.TIF", "wibble_02.tif", "Wibble_03.tif", "wibble_04.TIF", "wibble_05.tif"}) {
        moved.Put("DATA/haze/" + name, source.At("Data/Haze/" + name));
    }
    const auto result = Convert(moved);
    ASSERT_TRUE(result->ok) << result->error;
    // Compares names and contents of all files, so the spelling in the installation must not show
    // anywhere in the output.
    EXPECT_EQ(result->sink.files, reference->sink.files);
}

TEST_F(ImageConversion, ScreenIndexCasesGiveTheirExactMessages) {
    struct Case {
        std::vector<std::string> names;  // in listing order; every .tga is the fixture's a1.tga
        std::string error;               // empty: success
        std::vector<std::string> written;
    };
    // The key is the file name without its extension, in lower case. "title.tga" and "TITLE.tga"
    // therefore collide, and a hyphen or a further dot makes a key invalid. Names without a .tga
    // extension are passed over, and so is a bare ".tga". A folder with no screens and a missing
    // folder give different errors.
    const Case cases[] = {
        {{"Title.TGA"}, "", {"images/screens/title.png"}},
        {{"a_1.tga", "a1.tga"}, "", {"images/screens/a1.png", "images/screens/a_1.png"}},
        {{"readme.txt", "back.bmp", ".tga", "noext", "x.TgA"}, "", {"images/screens/x.png"}},
        {{"title.tga", "TITLE.tga"}, "invalid or duplicate screen key", {}},
        {{"menu-1.tga"}, "invalid or duplicate screen key", {}},
        {{"a.b.tga"}, "invalid or duplicate screen key", {}},
        {{"readme.txt"}, "no TGA screens found", {}},
        {{}, "missing Data/Screens directory", {}},
    };
    for (const Case& c : cases) {
        // Successful cases are named by their first file, so each of them must list at least one.
        SCOPED_TRACE(c.error.empty() ? c.written.front() : c.error);
        test::MemorySource source;
        LoadFixture(source);
        // Taken as a copy before the loop erases the screen it comes from.
        const Bytes screen = source.At("Data/Screens/a1.tga");
        for (const std::string& path : kScreens) {
            source.Erase(path);
        }
        for (const std::string& name : c.names) {
            source.Put("Data/Screens/" + name, screen);
        }
        const auto result = Convert(source);
        EXPECT_EQ(result->ok, c.error.empty());
        EXPECT_EQ(result->error, c.error);
        std::vector<std::string> screens;
        for (const std::string& path : result->sink.order) {
            if (path.starts_with("images/screens/")) {
                screens.push_back(path);
            }
        }
        EXPECT_EQ(screens, c.written);
        // Success gives four files before the screens and six haze images after them, so two
        // screens make 12. A refused index leaves just the first four: names are checked before
        // any screen is stored.
        EXPECT_EQ(result->count, c.error.empty() ? 10 + static_cast<int>(c.written.size()) : 4);
    }
}

// A TGA header and pixels: 2 x 2, 24-bit raw unless changed.
Bytes Tga(std::uint8_t type, std::uint8_t depth, std::uint8_t descriptor, bool mapped = false, std::uint16_t first = 0) {
    // The 18 bytes of a TGA header, with 16-bit fields stored low byte first. The high byte of the
    // first map index is fixed at 0, so that index must stay below 256. A mapped file has four map
    // entries of 24 bits.
    Bytes file = {0, static_cast<std::uint8_t>(mapped), type, static_cast<std::uint8_t>(first), 0,
                  static_cast<std::uint8_t>(mapped ? 4 : 0), 0, static_cast<std::uint8_t>(mapped ? 24 : 0), 0, 0, 0, 0, 2, 0, 2, 0, depth, descriptor};
    if (mapped) {
        // Four map entries of three bytes, then one index byte for each of the four pixels. The
        // indexes count from the map's first index, for example 16 to 19, so they all lie within
        // the map. This fits a depth of 8 only.
        file.insert(file.end(), 12, 0x40);
        for (int k = 0; k < 4; ++k) {
            file.push_back(static_cast<std::uint8_t>(first + k));
        }
    } else {
        // Four pixels of depth / 8 bytes: 12 bytes at 24 bits, 8 at 16 bits.
        file.insert(file.end(), 4u * depth / 8, 0x33);
    }
    return file;
}

TEST_F(ImageConversion, ScreensTheGameCannotReadAreRefusedWithTheirPath) {
    // Each file is complete and differs from a readable one in its layout alone. In the
    // descriptor, 0x20 puts the first row at the top and 0x10 stores the pixels from right to
    // left.
    const std::pair<const char*, Bytes> cases[] = {
        {"16-bit pixels", Tga(2, 16, 0)},
        {"first row at the top", Tga(2, 24, 0x20)},
        {"stored right to left", Tga(2, 24, 0x10)},
        {"colour map from index 16", Tga(1, 8, 0, true, 16)},
    };
    for (const auto& [what, file] : cases) {
        test::MemorySource source;
        LoadFixture(source);
        source.Put("Data/Screens/a1.tga", file);
        const auto result = Convert(source);
        EXPECT_FALSE(result->ok) << what;
        EXPECT_EQ(result->error, "mem:Data/Screens/a1.tga: unsupported engine image layout") << what;
        EXPECT_EQ(result->count, 4) << what;  // a1 sorts first: the table and the cursor are stored
    }
    // A damaged screen names its file and the strict reader's fault.
    test::MemorySource source;
        LoadFixture(source);
    // Ten bytes are fewer than the 18 of the header, so reading stops before any layout could be
    // judged.
    source.Put("Data/Screens/Title.TGA", Bytes(10, 0));
    const auto result = Convert(source);
    EXPECT_EQ(result->error, "mem:Data/Screens/Title.TGA: truncated TGA header");
}

// Breaks one input, or one write, per case. Nothing is rolled back: files stored before the fault
// stay in the sink, and the count must agree with them.
TEST_F(ImageConversion, TableCursorAndHazeFaultsKeepWhatWasStored) {
    struct Case {
        const char* what;
        void (*edit)(test::MemorySource&);
        std::string error;
        int count;
        std::string failingWrite = "";
    };
    // The counts are written as sums of the stages: 4 for table and cursor, 6 for the screens,
    // then the haze images stored before the fault. Haze images are handled one at a time, so a
    // missing wibble_05 still leaves five. Cutting wibble_02 to 9 bytes keeps the 8-byte TIFF
    // header but loses the directory it points to.
    const Case cases[] = {
        {"table of 2303 bytes", [](test::MemorySource& s) { s.At("Data/Sprites/PaletteModifiers.bin").pop_back(); },
         "PaletteModifiers.bin must contain 2304 bytes", 0},
        {"table of 2305 bytes", [](test::MemorySource& s) { s.At("Data/Sprites/PaletteModifiers.bin").push_back(1); },
         "PaletteModifiers.bin must contain 2304 bytes", 0},
        {"no table", [](test::MemorySource& s) { s.Erase("Data/Sprites/PaletteModifiers.bin"); },
         "missing installation file: Data/Sprites/PaletteModifiers.bin", 0},
        {"true-colour cursor", [](test::MemorySource& s) { s.Put("Data/cursor.tga", Tga(2, 24, 0)); },
         "unsupported TGA layout", 2},
        {"no wibble_05", [](test::MemorySource& s) { s.Erase("Data/Haze/wibble_05.tif"); },
         "Data/Haze/wibble_05.tif: missing installation file: Data/Haze/wibble_05.tif", 4 + 6 + 5},
        {"a refused write", [](test::MemorySource&) {}, "Data/Haze/wibble_03.tif: mem:images/haze/3.png: cannot write",
         4 + 6 + 3, "images/haze/3.png"},
        {"haze without strips", [](test::MemorySource& s) { s.At("Data/Haze/wibble_02.tif").resize(9); },
         "Data/Haze/wibble_02.tif: truncated TIFF IFD", 4 + 6 + 2},
    };
    for (const Case& c : cases) {
        test::MemorySource source;
        LoadFixture(source);
        c.edit(source);
        const auto result = Convert(source, c.failingWrite);
        EXPECT_FALSE(result->ok) << c.what;
        EXPECT_EQ(result->error, c.error) << c.what;
        EXPECT_EQ(result->count, c.count) << c.what;
        // The refused write is neither counted nor recorded, so the two numbers agree in that case
        // as well.
        EXPECT_EQ(result->sink.order.size(), static_cast<std::size_t>(c.count)) << c.what;
    }
}

TEST_F(ImageConversion, StoreValidatedDocumentChecksTheSchemaItsFormatNames) {
    int count = 0;
    test::MemorySink sink;
    // One writer serves all the cases below, so the count adds up over them.
    const FileWriter write = CountingFileWriter(sink, count);
    // Builds a valid document and then applies the extra members. A known key keeps its place and
    // gets the new value, a new key goes to the end; the text compared below depends on that
    // order.
    const auto document = [](nlohmann::ordered_json extra) {
        nlohmann::ordered_json d = {{"format", "tdm.image"}, {"version", 1}, {"image", "cursor.png"}};
        for (auto& [key, value] : extra.items()) {
            d[key] = value;
        }
        return d;
    };
    struct Case {
        nlohmann::ordered_json document;
        bool valid;
    };
    // The refused documents each break one rule: the image is a plain lower-case file name without
    // a path, the hotspot is a pair of whole numbers, the scale is above 0, the version is 1, and
    // unknown members are not allowed.
    const Case cases[] = {
        {document({{"hotspot", {3, 4}}}), true},
        {document({{"scale", 0.5}}), true},
        {document({{"image", "Cursor.png"}}), false},
        {document({{"image", "../cursor.png"}}), false},
        {document({{"hotspot", {3}}}), false},
        {document({{"hotspot", {3, 4.5}}}), false},
        {document({{"scale", 0}}), false},
        {document({{"extra", 1}}), false},
        {document({{"version", 2}}), false},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(StoreValidatedDocument(registry_, c.document, "images/x.json", write, error), c.valid)
            << c.document.dump();
        if (!c.valid) {
            EXPECT_TRUE(error.starts_with("tdm.image schema:\n  ")) << error;
        }
    }
    // Only the two valid documents reached the writer; the refused ones were stopped before it.
    EXPECT_EQ(count, 2);
    // Both valid documents went to the same path, so the text is that of the second one, with the
    // scale.
    EXPECT_EQ(sink.files.at("images/x.json"),
              "{\n  \"format\": \"tdm.image\",\n  \"version\": 1,\n  \"image\": \"cursor.png\",\n  \"scale\": 0.5\n}\n");

    std::string error;
    nlohmann::ordered_json numbered = document({});
    // The format member selects the schema and is read as a string before any validation. A number
    // there raises the JSON library's exception instead of filling the error, so callers must
    // supply a string.
    numbered["format"] = 5;
    EXPECT_THROW((void)StoreValidatedDocument(registry_, numbered, "x.json", write, error), nlohmann::json::type_error);
}

}  // namespace
}  // namespace tdm::convert
