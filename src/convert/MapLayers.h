// The image layers of a converted map and its water shimmer sheets, each made
// from one file of the installation.
//
// A map lives in the pack under maps/<map>/: terrain.png (128 x 128, one
// palette index per cell, the seven terrain colours), height.png (the height
// picture's size, 8-bit gray; only for maps with one), color.png (4096 x
// 4096 RGB, the 5-6-5 colours widened) and depth.png (4096 x 4096, 16-bit
// gray). A water key k gives maps/water/<k>.png (1920 x 512 gray, 0 or 255).
//
// Each converter is a work unit of the map writer: it reads only the
// installation, keeps no state and may run on any thread. Its result names
// its files by their paths under "maps/" ("<map>/terrain.png",
// "water/<k>.png"); a failed converter names no file and one line of error.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "convert/UnitExchange.h"
#include "convert/source/ByteSource.h"

namespace tdm::convert::maps {

// The largest installation file a map conversion reads.
inline constexpr std::uint64_t kMapSourceLimit = 67108864;

// The terrain types in palette order, and their colours (RGB triples).
inline constexpr std::array<const char*, 7> kTerrainTypeNames = {"grass",     "sand", "shallow_water", "deep_sea",
                                                                 "shoreline", "rock", "path"};
inline constexpr std::array<std::uint8_t, 21> kTerrainPalette = {65,  130, 55,  235, 210, 140, 65, 175, 205, 20, 60,
                                                                 145, 210, 190, 130, 90,  90,  90, 200, 40,  200};

// The file at a normalised installation path, resolved component by
// component (a ".", ".." or empty component, and so an absolute path, finds
// nothing). False with "missing map source: <path>" when it does not
// resolve, or ByteSource::ReadFile's message (more than kMapSourceLimit
// bytes, unreadable).
[[nodiscard]] bool ReadMapSource(const ByteSource& source, std::string_view path, std::vector<std::uint8_t>& bytes,
                                 std::string& error);

// <mapDirectory>terrain.png from the map grid; `mapDirectory` is "<map>/".
[[nodiscard]] ConversionUnitResult ConvertTerrainLayer(const ByteSource& source, std::string_view gridPath,
                                                       std::string_view mapDirectory);

// <mapDirectory>height.png from the height picture.
[[nodiscard]] ConversionUnitResult ConvertHeightLayer(const ByteSource& source, std::string_view heightPath,
                                                      std::string_view mapDirectory);

// The bands of the colour and depth images (128 rows each).
inline constexpr std::uint64_t kColorDepthBands = 32;

// The working memory of colour/depth bands, lent out and given back, so that
// the bands of later maps reuse the memory of earlier ones instead of
// mapping fresh pages for each. With a limit of `most` sets (about 5 MiB
// each; 0: none), Take waits while that many are lent, so that no more bands
// than that convert at once over all units, and the waiting Take with the
// lowest `turn` goes first (equal turns in no set order). The map writer
// numbers the bands of its units in plan order, so an earlier map's bands
// finish before a later one's take the threads: the earlier unit is handed
// over, and its budget freed for the next map, as soon as it can be. Only the
// waiter whose turn it is is woken (dozens wait at once, and waking them all
// for every set given back costs each a trip through the scheduler). The
// sets are kept until the record is destroyed. Any thread.
class LayerBandBuffers {
public:
    explicit LayerBandBuffers(int most = 0) : most_(most) {}

    struct Set {
        std::vector<std::uint8_t> colour;
        std::vector<std::uint16_t> depth;
        std::vector<std::uint8_t> scanlines;
    };
    [[nodiscard]] std::unique_ptr<Set> Take(std::uint64_t turn = 0);
    void Give(std::unique_ptr<Set> set);
    // The Takes waiting now.
    [[nodiscard]] std::size_t Waiting();

private:
    // Wakes the lowest waiting turn when a set is free for it; mutex_ held.
    void WakeNext();

    const int most_;
    int lent_ = 0;
    std::mutex mutex_;
    // The waiting Takes by turn, each with its own condition variable (equal
    // turns in the order they came).
    std::multimap<std::uint64_t, std::condition_variable*> waiting_;
    std::vector<std::unique_ptr<Set>> free_;
};

// <mapDirectory>color.png and depth.png, together or not at all, from the map
// image: 1024 block offsets, 1024 block lengths (32-bit little-endian), then
// the compressed blocks, block row * 32 + column holding the 128 x 128 tile
// at that place, 16384 colours then 16384 depths. Both images are converted
// in 32 bands of one block row (PngBand), on up to `jobs` threads of the
// unit's own (RunConversionUnits' rule for `jobs`); the bytes are the same
// for every `jobs`. Errors, the first in block order: "truncated BIZ tables",
// "invalid BIZ block range", the block decoder's.
// `buffers`, when not null, lends the bands their working memory (see
// LayerBandBuffers), band b taking its turn `turn` + b.
[[nodiscard]] ConversionUnitResult ConvertColorDepthLayers(const ByteSource& source, std::string_view mapPath,
                                                           std::string_view mapDirectory, int jobs,
                                                           LayerBandBuffers* buffers = nullptr,
                                                           std::uint64_t turn = 0);

// water/<waterKey>.png from a water animation.
[[nodiscard]] ConversionUnitResult ConvertWaterSheet(const ByteSource& source, std::string_view animationPath,
                                                     std::string_view waterKey);

}  // namespace tdm::convert::maps
