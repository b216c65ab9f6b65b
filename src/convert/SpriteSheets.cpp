/*
 * Turns one sprite record into image files and a JSON document. ConvertSprite writes the palettes
 * image first, then for each animation reads its block and lets DecodeAnimationBlock pass the
 * frames to SheetBuilder::Place. Place copies them into the current sheet and, on that sheet's
 * last frame, encodes it and gives it to the SpriteWriter shared by the whole sprite. Only one
 * sheet's pixels are held at a time, so frames have to arrive in ascending order. The document is
 * filled in alongside and is complete only when ConvertSprite returns true.
 */
#include "convert/SpriteSheets.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>

#include "convert/ConversionUnits.h"
#include "convert/SpriteFrameDecoder.h"
#include "convert/graphics/PngEncoder.h"
#include "foundation/AsciiCase.h"
#include "foundation/ContentKey.h"

namespace tdm::convert {

namespace {

constexpr std::uint64_t kSheetSide = 4096;
// ConvertSprite leaves "run_length" out of the document when the decoder reports this value.
constexpr std::uint32_t kUnsplitRunLength = 127;

// Division rounded up; b must be above 0. CeilDiv(10, 4) is 13 / 4 = 3.
std::uint64_t CeilDiv(std::uint64_t a, std::uint64_t b) {
    return (a + b - 1) / b;
}

// Sheets of more pixel bytes than 4096 x 1024 gray + alpha are encoded in
// bands of 512 rows (PngBand), on up to the conversion's `jobs` threads;
// smaller ones as one image. The split depends on the sheet alone, so the
// bytes are the same for every `jobs`.
constexpr std::uint64_t kBandedSheetBytes = 8388608;
constexpr int kSheetBandRows = 512;

std::vector<std::uint8_t> EncodeSheet(int width, int height, std::span<const std::uint8_t> pixels, int jobs) {
    if (pixels.size() <= kBandedSheetBytes) {
        return EncodePng(width, height, 2, pixels);
    }
    const std::size_t row_bytes = static_cast<std::size_t>(width) * 2;
    // Rounded up so that a short last band counts: 1100 rows give 1611 / 512 = 3 bands, of 512,
    // 512 and 76 rows.
    const auto bands = static_cast<std::uint64_t>((height + kSheetBandRows - 1) / kSheetBandRows);
    // Sized in advance, so each band is stored at its own index and JoinPngBands gets them from
    // top to bottom.
    std::vector<PngBand> encoded(bands);
    const std::function<std::uint64_t(std::uint64_t)> cost = [](std::uint64_t) -> std::uint64_t { return 1; };
    const std::function<PngBand(std::uint64_t)> produce = [&](std::uint64_t band) {
        const int first = static_cast<int>(band) * kSheetBandRows;
        const int rows = std::min(kSheetBandRows, height - first);
        PngBand out;
        if (!EncodePngBand(width, rows, 2,
                           pixels.subspan(static_cast<std::size_t>(first) * row_bytes,
                                          static_cast<std::size_t>(rows) * row_bytes),
                           band == 0, band + 1 == bands, out)) {
            out = {};  // a band that cannot be encoded leaves the joined file empty
        }
        return out;
    };
    const std::function<bool(std::uint64_t, PngBand&)> consume = [&](std::uint64_t band, PngBand& out) {
        encoded[band] = std::move(out);
        return true;
    };
    if (!RunConversionUnits<PngBand>(bands, jobs, bands, cost, produce, consume)) {
        return {};
    }
    return JoinPngBands(width, height, 2, 8, encoded);
}

// Everything one ConvertSprite call writes, with the names it used.
class SpriteWriter {
public:
    // The file writer is kept by reference and must outlive this object.
    SpriteWriter(std::string name, const SpriteFileWriter& write) : name_(std::move(name)), write_(write) {}

    bool WritePng(const std::string& file, const std::vector<std::uint8_t>& bytes, std::string& error) {
        // Empty bytes are taken as a failed encoding; EncodeSheet returns them when its bands
        // could not be run.
        if (bytes.empty()) {
            error = "sprite " + name_ + ": cannot encode " + file;
            return false;
        }
        // Different animations can still arrive at one file name: the second sheet of "a" and the
        // first sheet of an animation called "a_p1" are both "a_p1.png". Refusing the second keeps
        // it from replacing the first.
        if (!written_.insert(file).second) {
            error = "sprite " + name_ + ": two files named " + file;
            return false;
        }
        return write_(file, bytes, error);
    }

private:
    std::string name_;
    const SpriteFileWriter& write_;
    std::set<std::string> written_;
};

// Places an animation's decoded frames on its sheets and writes each sheet
// as soon as its last frame is in.
class SheetBuilder {
public:
    // The layout divides by width, height and a column count taken from the unique frames, so all
    // three must be above 0 here; ConvertSprite checks them first.
    SheetBuilder(const SpriteAnimRecord& animation, const std::string& folder_key, SpriteWriter& writer, int jobs)
        : jobs_(jobs),
          width_(animation.width),
          height_(animation.height),
          unique_(animation.unique_frames),
          layout_(SpriteSheetLayout(animation.width, animation.height, animation.unique_frames)),
          folder_key_(folder_key),
          writer_(writer) {}

    // Finds the frame's sheet s, its slot j there and the number n of frames that sheet holds.
    // With 10 frames of 1000 x 1500 a sheet takes 8, so frame 9 has s = 1, j = 1 and n = 2; it
    // lands at left 1000, top 0 of a 4000 x 1500 sheet and completes it.
    bool Place(int frame, std::span<const std::uint8_t> pixels, std::string& error) {
        const std::uint64_t v = static_cast<std::uint64_t>(frame);
        const std::uint64_t s = v / layout_.per_sheet;
        const std::uint64_t j = v - s * layout_.per_sheet;
        const std::uint64_t n = std::min(unique_ - s * layout_.per_sheet, layout_.per_sheet);
        const std::uint64_t sheet_width = layout_.columns * width_;
        const std::uint64_t sheet_height = CeilDiv(n, layout_.columns) * height_;
        // The buffer is made at slot 0 only, so a sheet's first frame must come before its others.
        // The zero fill leaves slots without a frame transparent.
        if (j == 0) {
            sheet_.assign(sheet_width * sheet_height * 2, 0);
        }
        const std::uint64_t left = (j % layout_.columns) * width_;
        const std::uint64_t top = (j / layout_.columns) * height_;
        // Copied row by row, because a sheet row is wider than a frame row once there are several
        // columns. The factor 2 is the index byte and the alpha byte.
        for (std::uint64_t y = 0; y < height_; ++y) {
            std::memcpy(sheet_.data() + ((top + y) * sheet_width + left) * 2, pixels.data() + y * width_ * 2,
                        width_ * 2);
        }
        // The sheet is written when its last slot is filled, which relies on no frame being
        // skipped or arriving late.
        if (j + 1 < n) {
            return true;
        }
        const std::string file = folder_key_ + (s >= 1 ? "_p" + std::to_string(s) : std::string()) + ".png";
        sheets.push_back(file);
        const std::vector<std::uint8_t> png =
            EncodeSheet(static_cast<int>(sheet_width), static_cast<int>(sheet_height), sheet_, jobs_);
        // Gives up the raw pixels before the file is handed on; from here only the encoded bytes
        // are needed.
        sheet_.clear();
        sheet_.shrink_to_fit();
        failed = !writer_.WritePng(file, png, error);
        return !failed;
    }

    // File names in sheet order, as the document lists them.
    std::vector<std::string> sheets;
    // Set when writing a sheet failed. The message is then already complete, and ConvertSprite
    // must not prefix it again.
    bool failed = false;

private:
    int jobs_;
    std::uint64_t width_;
    std::uint64_t height_;
    std::uint64_t unique_;
    SheetLayout layout_;
    std::string folder_key_;
    SpriteWriter& writer_;
    std::vector<std::uint8_t> sheet_;
};

// True when frame k is stored frame k throughout and nothing is repeated. The size test matters:
// {0, 1, 0} over 2 stored frames counts up at first but still has to be written out.
bool IsIdentityMap(const std::vector<std::uint16_t>& frame_map, std::uint64_t unique) {
    if (frame_map.size() != unique) {
        return false;
    }
    for (std::size_t k = 0; k < frame_map.size(); ++k) {
        if (frame_map[k] != k) {
            return false;
        }
    }
    return true;
}

}  // namespace

// For 10 frames of 1000 x 1500: 4096 / 1000 gives 4 columns, 3 rows are needed, 4096 / 1500 allows
// 2 of them, so 8 frames fit a sheet and 2 sheets result.
SheetLayout SpriteSheetLayout(std::uint64_t width, std::uint64_t height, std::uint64_t unique_frames) {
    SheetLayout layout;
    // At least one column, so a frame 5000 wide, where 4096 / 5000 is 0, gets a sheet of its own
    // width; at most one column per frame, so a short animation leaves no empty ones.
    layout.columns = std::min(unique_frames, std::max<std::uint64_t>(1, kSheetSide / width));
    layout.rows_needed = CeilDiv(unique_frames, layout.columns);
    layout.rows = std::min(layout.rows_needed, std::max<std::uint64_t>(1, kSheetSide / height));
    layout.per_sheet = layout.columns * layout.rows;
    layout.sheets = CeilDiv(unique_frames, layout.per_sheet);
    return layout;
}

int PaletteColorCount(const SpriteRecord& record) {
    return record.type == static_cast<std::uint32_t>(SpriteType::Character) ||
                   record.type == static_cast<std::uint32_t>(SpriteType::ObjectVariants)
               ? 64
               : 256;
}

std::string_view SpritePlaneName(std::string_view animation) {
    if (animation == "image") {
        return "color";
    }
    if (animation == "depth") {
        return "depth";
    }
    if (animation == "lightmap") {
        return "light";
    }
    if (animation == "pick") {
        return "pick";
    }
    if (animation == "shadow") {
        return "shadow";
    }
    return {};
}

bool ConvertSprite(const SpriteRecord& record, const AnimationBlockReader& read_block,
                   const SpriteFileWriter& write_file, nlohmann::ordered_json& document, std::string& error,
                   std::int32_t tone_group, int jobs) {
    // The lower-cased name becomes part of every file name, so it is checked before anything is
    // written.
    const std::string name = foundation::AsciiLowerText(record.name);
    if (!foundation::IsContentKey(name)) {
        error = "sprite \"" + record.name + "\": the name is not a content key";
        return false;
    }
    if (record.palettes.empty()) {
        error = "sprite " + name + ": no palette";
        return false;
    }
    const bool building = record.type == static_cast<std::uint32_t>(SpriteType::Building);
    document = nlohmann::ordered_json::object();
    document["format"] = "tdm.sprite";
    document["version"] = 1;
    document["name"] = name;
    document["kind"] = SpriteKindWord(record.type);
    if (tone_group != 0) {
        document["tone_group"] = tone_group;
    }
    document["pixels"] = "indexed";

    SpriteWriter writer(name, write_file);
    const int colors = PaletteColorCount(record);
    std::vector<std::uint8_t> palette_rows;
    palette_rows.reserve(record.palettes.size() * colors * 3);
    for (const SpritePalette& palette : record.palettes) {
        // Only the leading colours are kept: with 64 colours, 192 of a palette's 768 bytes.
        palette_rows.insert(palette_rows.end(), palette.begin(), palette.begin() + colors * 3);
    }
    const std::string palettes_file = name + ".palettes.png";
    if (!writer.WritePng(palettes_file,
                         EncodePng(colors, static_cast<int>(std::min<std::size_t>(record.palettes.size(), INT32_MAX)),
                                   3, palette_rows),
                         error)) {
        return false;
    }
    document["palettes"] = palettes_file;
    document["palette_colors"] = colors;
    document["palette_count"] = record.palettes.size();
    if (building) {
        nlohmann::ordered_json extents = nlohmann::ordered_json::array();
        for (const std::uint8_t extent : record.depth_extents) {
            extents.push_back(extent);
        }
        document["depth_extents"] = std::move(extents);
    }

    nlohmann::ordered_json animations = nlohmann::ordered_json::array();
    std::set<std::string> keys;
    std::vector<std::uint8_t> block;
    for (std::size_t i = 0; i < record.animations.size(); ++i) {
        const SpriteAnimRecord& animation = record.animations[i];
        const std::string aname = foundation::AsciiLowerText(animation.name);
        if (!foundation::IsContentKey(aname)) {
            error = "sprite " + name + ": animation \"" + animation.name + "\" is not a content key";
            return false;
        }
        // Plane names count for buildings only; an animation called "image" in another sprite gets
        // no "plane".
        const std::string_view plane = building ? SpritePlaneName(aname) : std::string_view();
        const bool count_only = plane == "pick" || plane == "shadow";
        // The suffix is the animation's position, not a count of repeats: "walk" at 0 and again at
        // 3 gives "walk" and "walk_3".
        const std::string key = keys.insert(aname).second ? aname : aname + "_" + std::to_string(i);
        // Must come before the layout below, which would otherwise divide by zero.
        if (animation.width == 0 || animation.height == 0 || animation.unique_frames == 0) {
            error = "sprite " + name + ": animation " + aname + " has no size or no frames";
            return false;
        }
        // Computed from the same three values as the builder's own layout, so the columns and rows
        // in the document match the sheets.
        const SheetLayout layout = SpriteSheetLayout(animation.width, animation.height, animation.unique_frames);
        SheetBuilder sheets(animation, name + "/" + key, writer, jobs);
        std::vector<std::uint16_t> frame_map;
        std::uint32_t run_length = 0;
        std::string reason;
        // The buffer is shared by all animations to reuse its memory, so the previous block is
        // dropped first.
        block.clear();
        if (!read_block(animation, block, reason)) {
            error = "sprite " + name + ": " + reason;
            return false;
        }
        const bool decoded = DecodeAnimationBlock(
            animation, block, count_only, frame_map, run_length,
            [&sheets](int frame, std::span<const std::uint8_t> pixels, std::string& sink_error) {
                return sheets.Place(frame, pixels, sink_error);
            },
            reason);
        if (!decoded) {
            // A failed sheet's message comes from SpriteWriter, or unchanged from the file writer
            // behind it; other decoding errors do not name the sprite yet.
            error = sheets.failed ? reason : "sprite " + name + ": " + reason;
            return false;
        }

        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        object["name"] = aname;
        if (!plane.empty()) {
            object["plane"] = plane;
        }
        object["directions"] = animation.directions;
        object["frames"] = animation.frames;
        object["size"] = {animation.width, animation.height};
        object["hotspot"] = {animation.hotspot_x, animation.hotspot_y};
        object["sheets"] = sheets.sheets;
        object["columns"] = layout.columns;
        // Written only when the frames need more rows than one sheet takes, that is, when there
        // are further sheets.
        if (layout.rows < layout.rows_needed) {
            object["rows"] = layout.rows;
        }
        object["unique_frames"] = animation.unique_frames;
        if (run_length != kUnsplitRunLength) {
            object["run_length"] = run_length;
        }
        if (!IsIdentityMap(frame_map, animation.unique_frames)) {
            object["frame_map"] = frame_map;
        }
        animations.push_back(std::move(object));
    }
    document["animations"] = std::move(animations);
    return true;
}

}  // namespace tdm::convert
