#include "content/fonts/FontDescription.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "foundation/AsciiCase.h"
#include "foundation/DataPack.h"
#include "foundation/FileRead.h"
#include "image/PngReader.h"

namespace tdm::content {
namespace {

using foundation::CodePage;
using nlohmann::json;

constexpr std::uint8_t kQuestionMark = 63;
constexpr char32_t kUnassigned = U'\uFFFD';

bool IsFontNameChar(char c) {
    return (c >= '0' && c <= '9') || c == '_' || (c >= 'a' && c <= 'z');
}

std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path) {
    std::optional<std::vector<std::uint8_t>> bytes = foundation::ReadBinaryFile(path);
    if (!bytes) {
        throw std::runtime_error("cannot open (Import the game data again)");
    }
    return std::move(*bytes);
}

// The JSON library's own error for a value that should have been a number.
[[noreturn]] void ThrowNotANumber(const json& value) {
    throw json::type_error::create(302, std::string("type must be number, but is ") + value.type_name(),
                                   &value);
}

// A number's value truncated toward zero; none when it does not fit in 64 bits.
std::optional<std::int64_t> TruncatedNumber(const json& value) {
    if (value.is_number_unsigned()) {
        const std::uint64_t u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(u);
    }
    if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    }
    const double d = std::trunc(value.get<double>());
    // -2^63 and 2^63 are exact doubles; NaN fails both tests.
    if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(d);
}

// "size": a number or a boolean, as the JSON library converts it to an
// integer; none when a number does not fit 64 bits. Only a wrong type is
// raised here: the value is judged once "bold" has been read as well.
std::optional<std::int64_t> ReadFontSize(const json& value) {
    if (value.is_boolean()) {
        return value.get<bool>() ? 1 : 0;
    }
    if (!value.is_number()) {
        ThrowNotANumber(value);
    }
    return TruncatedNumber(value);
}

// A size of 0 is refused, and so is one outside 32 bits instead of wrapping.
std::int32_t CheckedFontSize(std::optional<std::int64_t> size) {
    if (!size || *size == 0 || *size < std::numeric_limits<std::int32_t>::min() ||
        *size > std::numeric_limits<std::int32_t>::max()) {
        throw std::runtime_error("invalid font size");
    }
    return static_cast<std::int32_t>(*size);
}

std::uint16_t ReadGlyphCoordinate(const json& value) {
    if (!value.is_number()) {
        ThrowNotANumber(value);
    }
    const std::optional<std::int64_t> n = TruncatedNumber(value);
    if (!n || *n < 0 || *n > 65535) {
        throw std::runtime_error("invalid glyph coordinate");
    }
    return static_cast<std::uint16_t>(*n);
}

// The glyph member names of the 256 bytes: "%04x" of each code point, empty
// for the bytes the code page leaves unassigned.
std::array<std::string, kFontGlyphCount> GlyphKeys(CodePage page) {
    std::array<std::string, kFontGlyphCount> keys;
    for (std::size_t b = 0; b < kFontGlyphCount; ++b) {
        const char32_t u = foundation::CodePageToUnicode(page, static_cast<std::uint8_t>(b));
        if (u == kUnassigned) {
            continue;
        }
        char text[16];
        std::snprintf(text, sizeof text, "%04x", static_cast<unsigned>(u));
        keys[b] = text;
    }
    return keys;
}

void ReadGlyphs(const json& glyphs, const std::array<std::string, kFontGlyphCount>& keys,
                FontDescription& font) {
    for (std::size_t b = 0; b < kFontGlyphCount; ++b) {
        if (keys[b].empty()) {
            continue;
        }
        const json& rect = glyphs.at(keys[b]);
        if (!rect.is_array() || rect.size() != 4) {
            throw std::runtime_error("invalid glyph rectangle");
        }
        font.glyphs[b] = {ReadGlyphCoordinate(rect[0]), ReadGlyphCoordinate(rect[1]),
                          ReadGlyphCoordinate(rect[2]), ReadGlyphCoordinate(rect[3])};
    }
    for (std::size_t b = 0; b < kFontGlyphCount; ++b) {
        if (keys[b].empty()) {
            font.glyphs[b] = font.glyphs[kQuestionMark];
        }
    }
}

std::uint8_t ByteOfGlyphKey(const json& value, const std::array<std::string, kFontGlyphCount>& keys) {
    const std::string& key = value.get_ref<const std::string&>();
    for (std::size_t b = 0; b < kFontGlyphCount; ++b) {
        if (!keys[b].empty() && keys[b] == key) {
            return static_cast<std::uint8_t>(b);
        }
    }
    throw std::runtime_error("kerning glyph missing from the font");
}

// "kerning": [first key, second key, delta] triples, walked as the JSON
// library iterates the value (null holds none). A later pair overwrites an
// earlier one.
void ReadKerning(const json& kerning, const std::array<std::string, kFontGlyphCount>& keys,
                 FontDescription& font) {
    for (const json& pair : kerning) {
        if (!pair.is_array() || pair.size() != 3) {
            throw std::runtime_error("invalid kerning pair");
        }
        if (!pair[0].is_string() || !pair[1].is_string()) {
            // The library's own type error for the first non-string.
            (void)(pair[0].is_string() ? pair[1] : pair[0]).get<std::string>();
        }
        const std::uint8_t first = ByteOfGlyphKey(pair[0], keys);
        const std::uint8_t second = ByteOfGlyphKey(pair[1], keys);
        const json& delta = pair[2];
        if (!delta.is_number()) {
            ThrowNotANumber(delta);
        }
        const double value = delta.get<double>();
        if (!(value >= -128.0 && value <= 127.0)) {
            throw std::runtime_error("invalid kerning delta");
        }
        font.kerning[KerningIndex(first, second)] = static_cast<std::int8_t>(std::trunc(value));
    }
}

// The atlas: 8-bit gray+alpha whose gray is a coverage level 0-3 and whose
// alpha is 255 exactly where the gray is not 0.
void ReadAtlas(const std::vector<std::uint8_t>& bytes, FontDescription& font) {
    render::PngImage image;
    std::string pngError;
    if (!render::ReadPng(bytes, image, pngError)) {
        throw std::runtime_error(pngError);
    }
    if (image.channels != 2 || image.bitDepth != 8) {
        throw std::runtime_error("font atlas must be gray+alpha8");
    }
    font.atlasWidth = image.width;
    font.atlasHeight = image.height;
    font.pixels.resize(image.pixels.size() / 2);
    for (std::size_t i = 0; i < font.pixels.size(); ++i) {
        const std::uint8_t gray = image.pixels[2 * i];
        const std::uint8_t alpha = image.pixels[2 * i + 1];
        if (gray > 3 || alpha != (gray != 0 ? 255 : 0)) {
            throw std::runtime_error("invalid font pixel bits");
        }
        font.pixels[i] = gray;
    }
    for (const GlyphRect& g : font.glyphs) {
        if (g.right < g.left || g.bottom < g.top || g.right > font.atlasWidth ||
            g.bottom > font.atlasHeight) {
            throw std::runtime_error("glyph outside atlas");
        }
    }
}

}  // namespace

foundation::CodePage FontCodePageOfName(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) {
        c = foundation::AsciiLower(c);
    }
    return lower.find("pol") != std::string::npos ? CodePage::Windows1250 : CodePage::Windows1252;
}

bool LoadFont(const std::filesystem::path& packRoot, std::string_view name, FontDescription& out,
              std::string& error) {
    std::string lower(name);
    for (char& c : lower) {
        c = foundation::AsciiLower(c);
        if (!IsFontNameChar(c)) {
            error = "invalid font name";
            return false;
        }
    }
    std::filesystem::path currentPath = foundation::ResolvePackPath(packRoot, "fonts/" + lower + ".json");
    try {
        const std::vector<std::uint8_t> documentBytes = ReadWholeFile(currentPath);
        const json document = json::parse(documentBytes.begin(), documentBytes.end());
        if (document.at("format") != "tdm.font" || document.at("version") != 1 ||
            document.at("name") != lower || document.at("atlas") != lower + ".png") {
            throw std::runtime_error("invalid font metadata");
        }
        FontDescription font;
        const std::optional<std::int64_t> size = ReadFontSize(document.at("size"));
        font.bold = document.at("bold").get<bool>() ? 1 : 0;
        font.size = CheckedFontSize(size);
        font.codePage = FontCodePageOfName(lower);
        const std::array<std::string, kFontGlyphCount> keys = GlyphKeys(font.codePage);
        ReadGlyphs(document.at("glyphs"), keys, font);
        font.kerning.assign(kFontKerningSize, 0);
        ReadKerning(document.at("kerning"), keys, font);

        currentPath = foundation::ResolvePackPath(packRoot, "fonts/" + lower + ".png");
        ReadAtlas(ReadWholeFile(currentPath), font);
        out = std::move(font);
        return true;
    } catch (const std::exception& e) {
        error = currentPath.string() + ": " + e.what();
        return false;
    }
}

}  // namespace tdm::content
