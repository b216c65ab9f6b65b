/*
 * Reads a map's images and document from the data pack into the arrays the game works with. Most
 * readers take a legacy grid path: MapKeyFromPath reduces it to a key, MapGridPath turns the key
 * into a file under "maps", and the file's bytes are then decoded and checked for size and
 * content. The colour and depth layers take the key directly and are decoded row by row on two
 * threads, because they are by far the largest. Failures come back as false with a message that
 * names the path. The pack root kept here is only stored and handed out; the readers use the root
 * passed to them.
 */
#include "content/scenario/MapDocuments.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <thread>

#include <nlohmann/json.hpp>

#include "foundation/AsciiCase.h"
#include "foundation/DataPack.h"
#include "image/PngReader.h"

namespace tdm::content {

namespace {

// Appended where a file could be decoded but does not have the content the import should have
// produced.
constexpr const char* kImportAgain = " (Import the game data again)";

// Tile flag word of each terrain index of terrain.png: grass, sand, shallow
// water, deep sea, shoreline, rock, path.
constexpr std::uint32_t kTerrainLegend[] = {0x80000001u, 0x80000002u, 0x40000004u, 0x20000008u,
                                            0x100u,      0x20u,       0x80u};

std::filesystem::path& PackRootStorage() {
    // A local static is created at the first call, so the root can be used whatever the order in
    // which other globals are initialised.
    static std::filesystem::path root;
    return root;
}

bool IsKeyByte(char c) {
    // Leaves out dots and separators, so a key made of these bytes stays a single directory name
    // below "maps". Capitals are missing because the key is lowered before the test.
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The map file's bytes through its grid path: MapGridPath, then ReadPackFileBytes.
bool ReadGridFile(const std::filesystem::path& pack_root, std::string_view grid_path, std::string_view file_name,
                  std::filesystem::path& path, std::vector<std::uint8_t>& bytes, std::string& error) {
    // The path is resolved before the read, so callers can name it in their own messages about the
    // content.
    return MapGridPath(pack_root, grid_path, file_name, path, error) && ReadPackFileBytes(path, bytes, error);
}

bool DecodeIndexed(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes, std::int32_t& width,
                   std::int32_t& height, std::vector<std::uint8_t>& pixels, std::string& error) {
    std::string message;
    if (!render::ReadPngIndexed(bytes, width, height, pixels, message)) {
        error = path.string() + ": " + message;
        return false;
    }
    return true;
}

bool IsMapImage(const render::PngImage& image, std::int32_t channels, std::int32_t bit_depth) {
    // An indexed image is refused even when its channels and depth match, since its samples would
    // be palette indices rather than colours or heights.
    return image.width == kMapImageSide && image.height == kMapImageSide && image.channels == channels &&
           image.bitDepth == bit_depth && !image.indexed;
}

// One map layer's PNG file decoded a row at a time into `out`
// (kMapImageSide rows of kMapImageSide values, top row first) through
// `convert`, once the header has the layer's form; no decoded image is held
// on the way. `out` keeps its storage when it has the layer's size already.
template <typename Convert>
bool ReadMapLayer(const std::filesystem::path& path, std::int32_t channels, std::int32_t bit_depth,
                  const char* wrong_form, Convert convert, std::vector<std::uint16_t>& out, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!ReadPackFileBytes(path, bytes, error)) {
        return false;
    }
    constexpr std::size_t kCount = static_cast<std::size_t>(kMapImageSide) * kMapImageSide;
    // Tells a refusal by `start` apart from a decoding error, as both make ReadPngRows answer
    // false.
    bool form_refused = false;
    const auto start = [&](const render::PngImage& header) {
        if (!IsMapImage(header, channels, bit_depth)) {
            form_refused = true;
            return false;
        }
        // Clearing before the resize avoids copying old values into new storage. When the size
        // already fits, old values stay until their rows are overwritten, so a decoding error can
        // leave a mixture in `out`.
        if (out.size() != kCount) {
            out.clear();
            out.resize(kCount);
        }
        return true;
    };
    const auto row = [&](std::int32_t y, const std::uint8_t* samples) {
        // Each row lands at its own offset, so row 2 starts at value 8192.
        convert(samples, out.data() + static_cast<std::size_t>(y) * kMapImageSide);
    };
    std::string message;
    if (!render::ReadPngRows(bytes, start, row, message)) {
        error = path.string() + (form_refused ? std::string(wrong_form) + kImportAgain : ": " + message);
        return false;
    }
    return true;
}

// The four coordinates of "event_area"; throws with the message after
// "invalid event_area: ".
EventArea ParseEventArea(const std::vector<std::uint8_t>& bytes) {
    const nlohmann::json document = nlohmann::json::parse(bytes.begin(), bytes.end());
    // A missing member and malformed JSON both throw here; ReadMapEventArea turns these into its
    // message.
    const nlohmann::json& area = document.at("event_area");
    if (!area.is_array() || area.size() != 4) {
        throw std::runtime_error("expected four coordinates");
    }
    std::int32_t values[4] = {};
    for (std::size_t i = 0; i < 4; ++i) {
        const nlohmann::json& value = area[i];
        if (!value.is_number_integer()) {
            throw std::runtime_error("expected integer coordinates");
        }
        // The library keeps unsigned and signed integers apart. Reading 18446744073709551615 as
        // signed would give -1 and pass, so unsigned values are compared as unsigned first.
        const bool fits = value.is_number_unsigned()
                              ? value.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
                              : value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                    value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
        if (!fits) {
            throw std::runtime_error("coordinate out of range");
        }
        values[i] = static_cast<std::int32_t>(value.get<std::int64_t>());
    }
    // The first pair is the lower corner and the second the upper one. Equal values are accepted,
    // so an area may be a single point.
    if (values[0] > values[2] || values[1] > values[3]) {
        throw std::runtime_error("reversed bounds");
    }
    return EventArea{values[0], values[1], values[2], values[3]};
}

}  // namespace

const std::filesystem::path& PackRootDirectory() {
    return PackRootStorage();
}

void SetPackRootDirectory(const std::filesystem::path& game_dir) {
    // The active root is asked for at this call; a later change to it does not reach the stored
    // path until this is called again.
    PackRootStorage() = game_dir / foundation::ActivePackRoot();
}

std::string MapKeyFromPath(std::string_view path, std::string_view suffix) {
    // Accepts both kinds of slash. "data/Scenario/Island1/Island1grid.dat" with the suffix
    // "grid.dat" gives "island1".
    const std::size_t separator = path.find_last_of("/\\");
    std::string key(separator == std::string_view::npos ? path : path.substr(separator + 1));
    key = foundation::AsciiLowerText(key);
    // Equal lengths are refused too, as a bare suffix would leave an empty key. The suffix must be
    // in lower case, because it is compared with the lowered name.
    if (key.size() <= suffix.size() || !std::string_view(key).ends_with(suffix)) {
        return {};
    }
    key.resize(key.size() - suffix.size());
    if (!std::all_of(key.begin(), key.end(), IsKeyByte)) {
        return {};
    }
    return key;
}

std::string MapKeyFromBizPath(std::string_view path) {
    return MapKeyFromPath(path, ".biz");
}

bool MapGridPath(const std::filesystem::path& pack_root, std::string_view grid_path, std::string_view file_name,
                 std::filesystem::path& out, std::string& error) {
    const std::string key = MapKeyFromPath(grid_path, "grid.dat");
    if (key.empty()) {
        error = std::string(grid_path) + ": not a map grid path";
        return false;
    }
    out = foundation::ResolvePackPath(pack_root, std::filesystem::path("maps") / key / file_name);
    return true;
}


bool ReadMapHasHeight(const std::filesystem::path& pack_root, std::string_view grid_path, bool& has_height,
                      std::string& error) {
    std::filesystem::path path;
    std::vector<std::uint8_t> bytes;
    if (!ReadGridFile(pack_root, grid_path, "map.json", path, bytes, error)) {
        return false;
    }
    // Parsing without exceptions yields a discarded value for malformed text, which is not an
    // object either, so the one test below covers both cases.
    const nlohmann::json document = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (!document.is_object()) {
        error = path.string() + ": not a map document" + kImportAgain;
        return false;
    }
    // Only the member's presence counts, whatever its value.
    has_height = document.contains("height");
    return true;
}

bool ReadMapHeightImage(const std::filesystem::path& pack_root, std::string_view grid_path, HeightImage& out,
                        std::string& error) {
    std::filesystem::path path;
    std::vector<std::uint8_t> bytes;
    return ReadGridFile(pack_root, grid_path, "height.png", path, bytes, error) &&
           DecodeIndexed(path, bytes, out.width, out.height, out.pixels, error);
}

bool ReadMapTerrain(const std::filesystem::path& pack_root, std::string_view grid_path,
                    std::vector<std::uint32_t>& out, std::string& error) {
    std::filesystem::path path;
    std::vector<std::uint8_t> bytes;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> pixels;
    if (!ReadGridFile(pack_root, grid_path, "terrain.png", path, bytes, error) ||
        !DecodeIndexed(path, bytes, width, height, pixels, error)) {
        return false;
    }
    // Has to come before the loops, which index the pixels on the assumption of this size.
    if (width != kMapTerrainSide || height != kMapTerrainSide) {
        error = path.string() + ": terrain is not 128 x 128" + kImportAgain;
        return false;
    }
    out.assign(static_cast<std::size_t>(kMapTerrainSide) * kMapTerrainSide, 0u);
    for (std::int32_t y = 0; y < kMapTerrainSide; ++y) {
        for (std::int32_t x = 0; x < kMapTerrainSide; ++x) {
            const std::uint8_t index = pixels[static_cast<std::size_t>(y) * kMapTerrainSide + x];
            // The legend has seven entries, so an index of 7 or more would read past it. By then
            // `out` is already resized and partly filled, and it stays so on this failure.
            if (index >= std::size(kTerrainLegend)) {
                error = path.string() + ": terrain index " + std::to_string(index) + " has no legend entry" +
                        kImportAgain;
                return false;
            }
            // The image is stored row by row but the result column by column: the pixel at x 2, y
            // 5 is read from 642 and written to 261.
            out[static_cast<std::size_t>(x) * kMapTerrainSide + y] = kTerrainLegend[index];
        }
    }
    return true;
}

bool ReadMapEventArea(const std::filesystem::path& pack_root, std::string_view grid_path, EventArea& out,
                      std::string& error) {
    std::filesystem::path path;
    std::vector<std::uint8_t> bytes;
    if (!ReadGridFile(pack_root, grid_path, "map.json", path, bytes, error)) {
        return false;
    }
    try {
        // Assigned only once parsing has returned, so an exception leaves `out` unchanged.
        out = ParseEventArea(bytes);
    } catch (const std::exception& e) {
        error = path.string() + ": invalid event_area: " + e.what();
        return false;
    }
    return true;
}

bool ReadMapColorAndDepth(const std::filesystem::path& pack_root, std::string_view map_key, MapImages& out,
                          std::string& error) {
    // The key is used as given; it does not pass through MapKeyFromPath and so must already be in
    // the form of a directory name.
    const std::filesystem::path directory = std::filesystem::path("maps") / std::string(map_key);
    constexpr std::size_t kSide = kMapImageSide;
    // RGB8 rows become 5-6-5 pixels.
    const auto colour = [](const std::uint8_t* rgb, std::uint16_t* pixels) {
        for (std::size_t x = 0; x < kSide; ++x) {
            const std::uint8_t* p = rgb + 3 * x;
            // Keeps the top 5, 6 and 5 bits of red, green and blue: 255, 128, 8 becomes 0xFC01.
            pixels[x] = static_cast<std::uint16_t>(((p[0] >> 3) << 11) | ((p[1] >> 2) << 5) | (p[2] >> 3));
        }
    };
    // 16-bit samples come high byte first.
    const auto depth = [](const std::uint8_t* samples, std::uint16_t* values) {
        for (std::size_t x = 0; x < kSide; ++x) {
            values[x] = static_cast<std::uint16_t>((samples[2 * x] << 8) | samples[2 * x + 1]);
        }
    };
    // Both paths are resolved on the calling thread, before the second one starts.
    const std::filesystem::path colour_path = foundation::ResolvePackPath(pack_root, directory / "color.png");
    const std::filesystem::path depth_path = foundation::ResolvePackPath(pack_root, directory / "depth.png");
    // The two files are independent: the depth layer is decoded on a second
    // thread while this one decodes the colour layer. The colour's error is
    // reported first, as when they are read one after the other.
    std::string depth_error;
    bool depth_read = false;
    std::exception_ptr depth_failure;
    const auto read_depth = [&] {
        // An exception that left the thread's function would end the program, so it is stored and
        // rethrown on the calling thread.
        try {
            depth_read = ReadMapLayer(depth_path, 1, 16, ": depth is not 4096 x 4096 16-bit gray", depth, out.depth,
                                      depth_error);
        } catch (...) {
            depth_failure = std::current_exception();
        }
    };
    std::thread depth_reader;
    // The constructor throws when no thread can be started. The depth layer has not been touched
    // then, so calling the function directly reads it exactly once.
    try {
        depth_reader = std::thread(read_depth);
    } catch (const std::system_error&) {
        read_depth();  // no second thread: one after the other
    }
    bool colour_read = false;
    std::exception_ptr colour_failure;
    // Caught rather than let through, because leaving the function with a joinable std::thread
    // ends the program, and the other thread still uses these locals.
    try {
        colour_read = ReadMapLayer(colour_path, 3, 8, ": colour is not 4096 x 4096 RGB8", colour, out.color, error);
    } catch (...) {
        colour_failure = std::current_exception();
    }
    // Not joinable when the depth layer was already read on this thread.
    if (depth_reader.joinable()) {
        depth_reader.join();
    }
    // Both of the colour's outcomes are settled before the depth's are looked at, so the same
    // failure is reported whichever thread finishes first. `out.depth` may have been filled even
    // when the colour failed.
    if (colour_failure != nullptr) {
        std::rethrow_exception(colour_failure);
    }
    if (!colour_read) {
        return false;
    }
    if (depth_failure != nullptr) {
        std::rethrow_exception(depth_failure);
    }
    if (!depth_read) {
        error = depth_error;
        return false;
    }
    return true;
}

bool ReadWaterAnimation(const std::filesystem::path& pack_root, std::string_view water_path,
                        std::vector<std::uint8_t>& out, std::string& error) {
    constexpr std::string_view kPrefix = "wateranim";
    const std::string key = MapKeyFromPath(water_path, ".bin");
    // The name must have something after the prefix: "WaterAnim3.bin" gives the key "wateranim3"
    // and the file "maps/water/3.png", while "WaterAnim.bin" is refused.
    if (key.size() <= kPrefix.size() || !key.starts_with(kPrefix)) {
        error = std::string(water_path) + ": not a water animation path";
        return false;
    }
    const std::string name = key.substr(kPrefix.size());
    const std::filesystem::path path =
        foundation::ResolvePackPath(pack_root, std::filesystem::path("maps") / "water" / (name + ".png"));
    std::vector<std::uint8_t> bytes;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> pixels;
    if (!ReadPackFileBytes(path, bytes, error) || !DecodeIndexed(path, bytes, width, height, pixels, error)) {
        return false;
    }
    if (width != kWaterSheetWidth || height != kWaterSheetHeight) {
        error = path.string() + ": water sheet is not 1920 x 512" + kImportAgain;
        return false;
    }
    // Moved only after the size test, so a failure leaves the caller's `out` as it was.
    out = std::move(pixels);
    return true;
}

}  // namespace tdm::content
