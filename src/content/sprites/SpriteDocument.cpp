/*
 * Turns a converted sprite's JSON document, and on request its palette PNG, into a SpriteDocument.
 * ReadSpriteDocument finds and loads the file, ReadDocument checks the format, kind and palette
 * data, and ReadSpriteAnimation then works out each animation's sheet layout and frame map. The
 * helpers report problems by throwing, and ReadSpriteDocument catches these and builds the error
 * text. The pixel sheets are not opened here: their names are checked and their number is compared
 * with the page count that the layout gives.
 */
#include "content/sprites/SpriteDocument.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

#include "content/EngineNumbers.h"
#include "foundation/DataPack.h"
#include "foundation/Pixel16.h"
#include "image/PngReader.h"

namespace tdm::content {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr const char* kImportAgain = " (Import the game data again)";

struct SpriteKindRow {
    std::int32_t kind;
    std::string_view name;  // empty: the kind has no document name
    std::int32_t palette_colors;
};

// SpriteKindFromName and SpritePaletteSize both search this table, so a kind without a row can
// neither be named by a document nor be given a palette size.
constexpr SpriteKindRow kSpriteKinds[] = {
    {kSpriteKindUi, "ui", 256},
    {kSpriteKindSpecial, "special", 256},
    {kSpriteKindCharacter, "character", 64},
    {kSpriteKindBuilding, "building", 256},
    {kSpriteKindObjectVariants, "object_variants", 64},
    {kSpriteKindUnnamed, "", 256},
};

// A failure whose text already names its own file: the document reader
// reports it without putting the document path in front.
class OwnPathError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The list of a member that must be a JSON array, with the library's own
// type error otherwise (iterating an object or a number would not fail).
const Json::array_t& ArrayOf(const Json& value) {
    if (!value.is_array()) {
        throw Json::type_error::create(302, std::string("type must be array, but is ") + value.type_name(), &value);
    }
    return value.get_ref<const Json::array_t&>();
}

// The fallback stands only for a missing key. A member that is present, even as null, goes through
// the number conversion.
std::int32_t Int32Member(const Json& object, const char* key, std::int32_t absent) {
    std::int32_t value = absent;
    if (object.contains(key)) {
        ReadEngineInt32(value, object.at(key));
    }
    return value;
}

std::uint16_t Uint16Of(const Json& value) {
    std::uint16_t out = 0;
    ReadEngineUint16(out, value);
    return out;
}

// A missing member or one that is not a string gives false and does not throw, so the caller can
// answer with its own message about the format.
bool IsTheText(const Json& document, const char* key, std::string_view text) {
    const auto member = document.find(key);
    return member != document.end() && member->is_string() && member->get_ref<const std::string&>() == text;
}

// A document path from outside data must stay under the sprite directory.
void RequireRelative(const std::string& path, const std::string& prefix) {
    std::string message;
    if (!foundation::CheckPackRelativePath(path, message)) {
        throw std::runtime_error(prefix + message);
    }
}

void ReadAutotile(const Json& autotile, SpriteDocument& out) {
    out.autotile_masks.fill(0);
    out.autotile_full = 0;
    out.has_autotile = true;
    const Json::array_t& masks = ArrayOf(autotile.at("masks"));
    // The size is checked first because the loop below indexes the list directly, without a bounds
    // check.
    if (masks.size() != out.autotile_masks.size()) {
        throw std::runtime_error("autotile requires 256 masks");
    }
    // Every mask is read before any is range-checked.
    std::array<std::int32_t, 256> frames{};
    for (std::size_t i = 0; i < frames.size(); ++i) {
        ReadEngineInt32(frames[i], masks[i]);
    }
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (frames[i] < -1 || frames[i] > 255) {
            throw std::runtime_error("autotile mask frame outside -1..255");
        }
        // -1 (no frame) is kept as 255.
        out.autotile_masks[i] = static_cast<std::uint8_t>(frames[i]);
    }
    ReadEngineInt32(out.autotile_full, autotile.at("full"));
    if (out.autotile_full < 0 || out.autotile_full > 255) {
        throw std::runtime_error("autotile full frame outside 0..255");
    }
}

std::uint32_t ReadDepthExtents(const Json& extents) {
    std::uint32_t packed = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        std::uint8_t extent = 0;
        ReadEngineUint8(extent, extents.at(i));
        // The first extent lands in the lowest byte: 1, 2, 3, 4 become 0x04030201. The widening
        // cast comes before the shift so that the fourth extent is shifted as an unsigned 32-bit
        // value.
        packed |= static_cast<std::uint32_t>(extent) << (8 * i);
    }
    return packed;
}

// The palette PNG beside the document: palette_colors pixels wide, one palette
// per row.
void ReadPalettes(const fs::path& directory, const Json& document, std::int32_t palette_colors, bool rgb555,
                  SpriteDocument& out) {
    const std::string name = document.at("palettes").get<std::string>();
    // The name comes from the document, so it is checked before any path is built from it.
    RequireRelative(name, "");
    const fs::path path = foundation::ResolvePackPathBeside(directory, name);
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!ReadWholeFile(path, bytes, error)) {
        // The text from ReadWholeFile already names the palette file, and OwnPathError keeps the
        // document's path from being put in front of it.
        throw OwnPathError(error);
    }
    render::PngImage image;
    if (!render::ReadPng(bytes, image, error)) {
        throw OwnPathError(path.string() + ": " + error);
    }
    // Three 8-bit channels and the exact width are what make the byte offsets below valid. The
    // height is left open, since it gives the number of palettes.
    if (image.channels != 3 || image.bitDepth != 8 || image.width != palette_colors) {
        throw std::runtime_error(path.string() + ": not an RGB palette of " + std::to_string(palette_colors) +
                                 " colors");
    }
    // Zero means that the document gave no count, and the PNG's height is then taken as it is. A
    // count that was given must agree with it.
    if (out.palette_count != 0 && out.palette_count != image.height) {
        throw std::runtime_error("palette_count does not match the palette PNG");
    }
    out.palette_count = image.height;
    const auto row_bytes = static_cast<std::size_t>(palette_colors) * 3;
    out.palettes.reserve(static_cast<std::size_t>(image.height));
    for (std::int32_t row = 0; row < image.height; ++row) {
        // With 64 colours a row takes 192 bytes, so palette 2 starts at byte 384.
        const std::uint8_t* rgb = image.pixels.data() + static_cast<std::size_t>(row) * row_bytes;
        std::vector<std::uint16_t>& palette = out.palettes.emplace_back(static_cast<std::size_t>(palette_colors));
        for (std::size_t c = 0; c < palette.size(); ++c) {
            palette[c] = foundation::PackRgb16(rgb555, rgb[3 * c], rgb[3 * c + 1], rgb[3 * c + 2]);
        }
    }
}

void ReadDocument(const fs::path& directory, const Json& document, bool rgb555, bool load_palettes,
                  SpriteDocument& out) {
    // The iterator is looked up only on an object, and the condition below tests for an object and
    // for a found member before it dereferences. The version must be an integer, so 1.0 is
    // refused.
    const auto version = document.is_object() ? document.find("version") : document.end();
    if (!document.is_object() || !IsTheText(document, "format", "tdm.sprite") || version == document.end() ||
        !version->is_number_integer() || *version != 1) {
        throw std::runtime_error("not an tdm.sprite version 1 document");
    }
    if (!IsTheText(document, "pixels", "indexed")) {
        throw std::runtime_error("only indexed sprites are supported");
    }
    // The output is reset only after the format tests, so a document refused above leaves it
    // alone, while a later failure leaves it partly filled.
    out = SpriteDocument{};
    out.name = document.at("name").get<std::string>();
    out.kind = SpriteKindFromName(document.at("kind").get<std::string>());
    if (out.kind == 0) {
        throw std::runtime_error("unrecognized kind");
    }
    out.tone_group = Int32Member(document, "tone_group", 0);
    if (document.contains("autotile")) {
        ReadAutotile(document.at("autotile"), out);
    }
    if (document.contains("depth_extents")) {
        out.depth_extents = ReadDepthExtents(document.at("depth_extents"));
    }
    std::int32_t palette_colors = 0;
    ReadEngineInt32(palette_colors, document.at("palette_colors"));
    // The document repeats a size that the kind already fixes. The two must agree, because this
    // number also sets the width demanded of the palette PNG.
    if (palette_colors != SpritePaletteSize(out.kind)) {
        throw std::runtime_error("palette_colors does not fit the kind");
    }
    out.palette_count = Int32Member(document, "palette_count", 0);
    // Without the palettes there is no PNG height to supply the count, so the document has to
    // state it. When they are loaded, zero is accepted and filled in by ReadPalettes.
    if (out.palette_count < 0 || (!load_palettes && out.palette_count == 0)) {
        throw std::runtime_error(std::string("metadata requires a positive palette_count") + kImportAgain);
    }
    if (load_palettes) {
        ReadPalettes(directory, document, palette_colors, rgb555, out);
    }
    for (const Json& animation : ArrayOf(document.at("animations"))) {
        ReadSpriteAnimation(animation, out.animations.emplace_back());
    }
}

[[noreturn]] void ThrowAnimation(const SpriteDocumentAnimation& animation, const std::string& what) {
    throw std::runtime_error("animation " + animation.name + ": " + what);
}

}  // namespace

std::int32_t SpriteKindFromName(std::string_view name) {
    for (const SpriteKindRow& row : kSpriteKinds) {
        // Rows without a name are skipped, so an empty kind text in a document does not match the
        // unnamed kind. The result 0 stands for no match.
        if (!row.name.empty() && row.name == name) {
            return row.kind;
        }
    }
    return 0;
}

std::int32_t SpritePaletteSize(std::int32_t kind) {
    for (const SpriteKindRow& row : kSpriteKinds) {
        if (row.kind == kind) {
            return row.palette_colors;
        }
    }
    throw std::runtime_error("unsupported sprite type");
}

bool ListConvertedSprites(const fs::path& directory, std::vector<std::string>& names, std::string& error) {
    names.clear();
    // A directory written with a trailing separator has an empty last component: "pack/sprites/"
    // is first cut to "pack/sprites", which then splits into "pack" and "sprites" for the listing.
    const fs::path listed = directory.has_filename() ? directory : directory.parent_path();
    for (std::string& stem : foundation::ListPackFileStems(listed.parent_path(), listed.filename(), ".json")) {
        // The toning tables' metadata lies in the same directory and is a JSON file too, but it is
        // not a sprite.
        if (stem != "palette_modifiers") {
            names.push_back(std::move(stem));
        }
    }
    // Tested after the filter, so a directory that holds only the toning metadata also counts as
    // empty.
    if (names.empty()) {
        error = directory.string() + ": no converted sprites" + kImportAgain;
        return false;
    }
    std::sort(names.begin(), names.end());
    return true;
}

bool ReadSpriteDocument(const fs::path& directory, std::string_view name, bool rgb555, SpriteDocument& out,
                        std::string& error, bool load_palettes) {
    const std::string file_name = std::string(name) + ".json";
    if (!foundation::CheckPackRelativePath(file_name, error)) {
        return false;
    }
    const fs::path path = foundation::ResolvePackPathBeside(directory, file_name);
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, error)) {
        return false;
    }
    try {
        ReadDocument(directory, Json::parse(bytes.begin(), bytes.end()), rgb555, load_palettes, out);
    } catch (const OwnPathError& failure) {
        error = failure.what();
        return false;
    } catch (const std::exception& failure) {
        error = path.string() + ": " + failure.what();
        return false;
    }
    return true;
}

void ReadSpriteAnimation(const Json& object, SpriteDocumentAnimation& out) {
    // The name is read first because the messages from ThrowAnimation include it.
    out.name = object.at("name").get<std::string>();
    out.plane = object.contains("plane") ? object.at("plane").get<std::string>() : std::string();
    ReadEngineUint16(out.frames, object.at("frames"));
    ReadEngineUint8(out.directions, object.at("directions"));
    const Json& size = object.at("size");
    ReadEngineUint16(out.width, size.at(0));
    ReadEngineUint16(out.height, size.at(1));
    ReadEngineInt16Pair(out.hotspot_x, out.hotspot_y, object.at("hotspot"));
    ReadEngineUint16(out.unique_frames, object.at("unique_frames"));
    ReadEngineInt32(out.columns, object.at("columns"));
    out.run_length = Int32Member(object, "run_length", kDefaultRunLength);
    out.sheets = object.at("sheets").get<std::vector<std::string>>();

    // Columns must be positive before they serve as a divisor below, and the run length must lie
    // between 1 and kDefaultRunLength.
    if (out.frames == 0 || out.directions == 0 || out.width == 0 || out.height == 0 || out.unique_frames == 0 ||
        out.columns < 1 || out.run_length < 1 || out.run_length > kDefaultRunLength) {
        ThrowAnimation(out, "empty or out-of-range counts");
    }
    // In 64 bits, so that a page of more than 2^31 frames is refused rather
    // than wrapped into a size that could pass the sheet check.
    const std::int64_t rows = object.contains("rows")
                                  ? Int32Member(object, "rows", 0)
                                  : (std::int64_t{out.unique_frames} + out.columns - 1) / out.columns;
    const std::int64_t per_page = std::int64_t{out.columns} * rows;
    // Catches a "rows" member that is zero or negative, before the page size is used as a divisor.
    if (per_page <= 0) {
        ThrowAnimation(out, "empty sheet page");
    }
    if (per_page > std::numeric_limits<std::int32_t>::max()) {
        ThrowAnimation(out, "empty or out-of-range counts");
    }
    out.frames_per_page = static_cast<std::int32_t>(per_page);
    const std::int64_t pages = (std::int64_t{out.unique_frames} + per_page - 1) / per_page;
    if (static_cast<std::int64_t>(out.sheets.size()) != pages) {
        ThrowAnimation(out, std::to_string(out.sheets.size()) + " sheets for " + std::to_string(pages) + " pages");
    }
    for (const std::string& sheet : out.sheets) {
        RequireRelative(sheet, "animation " + out.name + ": ");
    }

    // One map entry is needed for each frame of each direction. The product is taken as size_t,
    // since 255 directions of 65535 frames would not fit 16 bits.
    const std::size_t count = std::size_t{out.directions} * out.frames;
    out.frame_map.clear();
    if (object.contains("frame_map")) {
        const Json::array_t& map = ArrayOf(object.at("frame_map"));
        out.frame_map.reserve(map.size());
        for (const Json& entry : map) {
            out.frame_map.push_back(Uint16Of(entry));
        }
        if (out.frame_map.size() != count) {
            ThrowAnimation(out, "frame_map size");
        }
        // Each entry selects a unique frame, so with 10 unique frames the valid values are 0 to 9.
        if (std::any_of(out.frame_map.begin(), out.frame_map.end(),
                        [&](std::uint16_t frame) { return frame >= out.unique_frames; })) {
            ThrowAnimation(out, "frame_map outside the unique frames");
        }
    } else {
        // Without a map each frame stands for itself, which works only if there are exactly as
        // many unique frames as entries: 8 directions of 5 frames need 40. The equality also keeps
        // the index within 16 bits for the cast below.
        if (count != out.unique_frames) {
            ThrowAnimation(out, "no frame_map, but frames differ");
        }
        out.frame_map.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            out.frame_map[i] = static_cast<std::uint16_t>(i);
        }
    }
}

}  // namespace tdm::content
