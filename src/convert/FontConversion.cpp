/*
 * Turns each installed font, a metrics file with a kerning table and a TIFF atlas, into a PNG
 * atlas and a JSON description in the pack. ConvertFonts finds the fonts by their metrics files,
 * pairs each with its two companions and passes the bytes to ConvertFont. That checks the sizes,
 * decodes the atlas, rekeys glyphs and kerning from code page bytes to Unicode, and writes only
 * once the document has passed its schema. Failures travel up as false with a message, and the
 * first one ends the whole conversion.
 */
#include "convert/FontConversion.h"

#include <array>
#include <cstdio>
#include <exception>
#include <map>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/fonts/FontDescription.h"
#include "convert/graphics/IndexedTiff.h"
#include "convert/graphics/PngEncoder.h"
#include "foundation/AsciiCase.h"
#include "foundation/TextConversion.h"

namespace tdm::convert {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kFontsDirectory = "Data/Fonts";
constexpr std::string_view kMetricsSuffix = "texcoord.dat";
constexpr std::size_t kGlyphCount = 256;
constexpr std::size_t kGlyphTableOffset = 8;
constexpr char32_t kUnassigned = 0xFFFD;

// Little-endian: bytes 34 12 give 0x1234. The caller must make sure that `at` + 1 is inside the
// span; nothing is checked here.
std::uint16_t Read16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

std::uint32_t Read32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return Read16(bytes, at) | (static_cast<std::uint32_t>(Read16(bytes, at + 2)) << 16);
}

// Lower-case hex padded to four digits, so U+0041 becomes "0041". Glyphs and kerning pairs must
// use the same form to match each other.
std::string CodePointKey(char32_t code_point) {
    char text[16];
    std::snprintf(text, sizeof text, "%04x", static_cast<unsigned>(code_point));
    return text;
}

bool Fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

// Gray = the coverage level, alpha opaque for every level but 0.
bool GrayAlphaPixels(const std::vector<std::uint8_t>& levels, std::vector<std::uint8_t>& pixels) {
    pixels.clear();
    pixels.reserve(levels.size() * 2);
    for (const std::uint8_t level : levels) {
        // Levels stay 0 to 3 in the gray channel and are not stretched to 255: levels {0, 2}
        // become the bytes {0, 0, 2, 255}.
        if (level > 3) {
            return false;
        }
        pixels.push_back(level);
        pixels.push_back(level != 0 ? 255 : 0);
    }
    return true;
}

}  // namespace

bool ConvertFont(std::string_view name, std::span<const std::uint8_t> metrics, std::span<const std::uint8_t> kerning,
                 std::span<const std::uint8_t> tiff, const json_schema::Registry& registry, const FileWriter& write,
                 std::string& error) {
    // The sizes are tested first, so the two header reads cannot run past a short file. The loops
    // below index without checks of their own and rest on these exact sizes: the last glyph
    // rectangle ends at 8 + 256 x 8 = 2056, and the last kerning index is 255 x 255 + 255 = 65280.
    // The header holds a size that must not be 0 and a bold flag of 0 or 1.
    if (metrics.size() != kFontMetricsSize || kerning.size() != kFontKerningTableSize || Read32(metrics, 0) == 0 ||
        Read32(metrics, 4) > 1) {
        return Fail(error, "invalid font metrics or kerning size");
    }
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> levels;
    if (!DecodeFontTiff(tiff, width, height, levels, error)) {
        return false;
    }
    std::vector<std::uint8_t> pixels;
    if (!GrayAlphaPixels(levels, pixels)) {
        return Fail(error, "unsupported font pixel bits");
    }
    // The game's font loader addresses the glyphs in the same code page.
    const foundation::CodePage page = content::FontCodePageOfName(name);

    std::array<std::optional<std::string>, kGlyphCount> keys;
    Json glyphs = Json::object();
    for (std::size_t code = 0; code < kGlyphCount; ++code) {
        const char32_t code_point = foundation::CodePageToUnicode(page, static_cast<std::uint8_t>(code));
        // A byte without a character gets no key and no glyph, and its rectangle is not checked.
        // The empty key also keeps it out of the kerning list.
        if (code_point == kUnassigned) {
            continue;
        }
        // Each glyph takes four 16-bit edges, so code 65 starts at 8 + 8 x 65 = 528 and its bottom
        // edge is at 534.
        const std::size_t at = kGlyphTableOffset + 8 * code;
        const std::uint16_t left = Read16(metrics, at);
        const std::uint16_t top = Read16(metrics, at + 2);
        const std::uint16_t right = Read16(metrics, at + 4);
        const std::uint16_t bottom = Read16(metrics, at + 6);
        // Empty rectangles pass, and so do edges equal to the atlas width or height.
        if (right < left || bottom < top || right > width || bottom > height) {
            return Fail(error, "font rectangle outside atlas");
        }
        keys[code] = CodePointKey(code_point);
        glyphs[*keys[code]] = Json::array({left, top, right, bottom});
    }
    // The game's kerning rows overlap: the pair (i, j) sits at i x 255 + j.
    Json pairs = Json::array();
    for (std::size_t first = 0; first < kGlyphCount; ++first) {
        for (std::size_t second = 0; second < kGlyphCount; ++second) {
            // Because of the overlap, byte 255 serves both (0, 255) and (1, 0), and one value can
            // yield two pairs. The cast makes it signed: a byte of 254 is an offset of -2.
            const auto offset = static_cast<std::int8_t>(kerning[first * 255 + second]);
            // Zero offsets are left out, so a pair absent from the list means no adjustment.
            if (offset != 0 && keys[first] && keys[second]) {
                pairs.push_back(Json::array({*keys[first], *keys[second], offset}));
            }
        }
    }

    // The ordered JSON type keeps the members in the order they are set here.
    Json document;
    document["format"] = "tdm.font";
    document["version"] = 1;
    document["name"] = std::string(name);
    document["size"] = Read32(metrics, 0);
    document["bold"] = Read32(metrics, 4) == 1;
    document["atlas"] = std::string(name) + ".png";
    document["glyphs"] = std::move(glyphs);
    document["kerning"] = std::move(pairs);
    // Checked before the atlas is encoded and anything is written, so a refused document leaves no
    // file of this font behind.
    if (!ValidateDocument(registry, document, error)) {
        return false;
    }
    // Two channels per pixel, matching the gray and alpha bytes GrayAlphaPixels pushed. An empty
    // result is how a failed encoding shows.
    const std::vector<std::uint8_t> png =
        EncodePng(static_cast<int>(width), static_cast<int>(height), 2, pixels);
    if (png.empty()) {
        return Fail(error, "cannot encode font atlas");
    }
    const std::string stem = "fonts/" + std::string(name);
    // The description is stored only after its atlas was written. If storing it fails, the atlas
    // stays.
    return write(stem + ".png", png, error) && StoreDocument(document, stem + ".json", write, error);
}

// Converts the fonts one after another and stops at the first that fails; files written for
// earlier fonts are not taken back.
bool ConvertFonts(const ByteSource& source, PackSink& sink, const json_schema::Registry& registry, int& count,
                  std::string& error) {
    count = 0;
    try {
        const std::optional<std::string> directory = ResolveInstallPath(source, kFontsDirectory);
        const auto entries = directory ? source.List(*directory) : std::nullopt;
        if (!entries) {
            return Fail(error, "missing installation " + std::string(kFontsDirectory));
        }
        // The map makes the conversion order follow the names, whatever order the directory is
        // listed in.
        std::map<std::string, std::string> fonts;  // name -> metrics path
        for (const ByteSource::Entry& entry : *entries) {
            const std::string lower = foundation::AsciiLowerText(entry.name);
            if (entry.is_directory || lower.size() < kMetricsSuffix.size() || !lower.ends_with(kMetricsSuffix)) {
                continue;
            }
            // "SmallTexCoord.dat" gives the name "small"; the path stored with it keeps the listed
            // spelling, which the later read needs.
            const std::string name = lower.substr(0, lower.size() - kMetricsSuffix.size());
            // Two files whose names differ only in case fold to one name and would write the same
            // pack files, so the second is refused.
            if (!fonts.emplace(name, *directory + "/" + entry.name).second) {
                return Fail(error, "ambiguous font name");
            }
        }
        if (fonts.empty()) {
            return Fail(error, "no font metrics found");
        }
        const FileWriter write = CountingFileWriter(sink, count);
        for (const auto& [name, metrics_path] : fonts) {
            // For "small" the companions are small.dat (kerning) and small.tiff (atlas). Both must
            // resolve before any of the three files is read.
            const std::string stem = std::string(kFontsDirectory) + "/" + name;
            const std::optional<std::string> kerning_path = ResolveInstallPath(source, stem + ".dat");
            const std::optional<std::string> atlas_path = ResolveInstallPath(source, stem + ".tiff");
            if (!kerning_path || !atlas_path) {
                return Fail(error, "missing font companion: " + name);
            }
            std::vector<std::uint8_t> metrics;
            std::vector<std::uint8_t> kerning;
            std::vector<std::uint8_t> atlas;
            // Collects the failure of whichever read or conversion step stops the chain below, so
            // that the font's name can be put in front of it.
            std::string message;
            if (!source.ReadFile(metrics_path, kFontMetricsSize, metrics, message) ||
                !source.ReadFile(*kerning_path, kFontKerningTableSize, kerning, message) ||
                !source.ReadFile(*atlas_path, kFontAtlasLimit, atlas, message) ||
                !ConvertFont(name, metrics, kerning, atlas, registry, write, message)) {
                return Fail(error, name + ": " + message);
            }
        }
        return true;
    } catch (const std::exception& e) {
        // Exceptions derived from std::exception end here as an ordinary failure, so callers see
        // false and a message.
        return Fail(error, e.what());
    }
}

}  // namespace tdm::convert
