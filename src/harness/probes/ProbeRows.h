// The readers of the probe table's rows, by the part of the game they read:
// the world (clock, power, finances, guests, objectives, world script, the
// object manager's lists), the view (map view, block cache, renderer, the
// loading fade) and the game core with its settings, sound, weather, intro
// movie and the harness's own counters. ProbeRegistry.cpp puts each reader
// in its row by name.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "harness/probes/ProbeRegistry.h"

namespace tdm::render {
class MapBlockCache;
}

namespace tdm::test {

using ProbeRowReaders = std::vector<std::pair<std::string_view, ProbeReader>>;

[[nodiscard]] ProbeRowReaders WorldProbeRows();
[[nodiscard]] ProbeRowReaders ViewProbeRows();
[[nodiscard]] ProbeRowReaders CoreProbeRows();

// The block cache's summary: kind 0 the number of built blocks (mapped, with
// cells), 1 the 32-bit FNV-1a hash of each built block's index (4 bytes,
// little-endian) and cells (side x side x 4 bytes) in index order, 2 its low
// and 3 its high 16 bits. False when the cache is not set up, has no blocks
// or its block side is not positive.
[[nodiscard]] bool MapBlockHash(const render::MapBlockCache& cache, std::int32_t kind, double& value);

// The same over `blocks` block slots of side `side`; `cells(i)` gives the
// cells of a built block i, else null.
template <typename Cells>
std::uint32_t HashBlocks(std::int32_t blocks, std::int32_t side, Cells cells, bool with_cells,
                         std::uint32_t& built) {
    std::uint32_t h = 2166136261u;
    built = 0;
    const auto feed = [&h](const unsigned char* bytes, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            h = (h ^ bytes[i]) * 16777619u;
        }
    };
    const std::size_t cell_bytes = static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 4u;
    for (std::int32_t i = 0; i < blocks; ++i) {
        const std::uint32_t* block = cells(i);
        if (block == nullptr) {
            continue;
        }
        ++built;
        const auto index = static_cast<std::uint32_t>(i);
        const unsigned char index_bytes[4] = {static_cast<unsigned char>(index), static_cast<unsigned char>(index >> 8),
                                              static_cast<unsigned char>(index >> 16),
                                              static_cast<unsigned char>(index >> 24)};
        feed(index_bytes, 4);
        if (with_cells) {
            feed(reinterpret_cast<const unsigned char*>(block), cell_bytes);
        }
    }
    return h;
}

// The fade level a world built from a script of `bytes` bytes hands its map
// view: 0.5 with the flag, else max(0.5, 1 - bytes x k x 0.5) in double, to
// float, k the float nearest 1/145489.
[[nodiscard]] float ExpectedWorldFade(std::uint32_t bytes, bool flag);

// What the intro movie left behind; all zero until a movie has finished.
// The program's movie player fills it.
struct IntroMovieResult {
    std::int32_t player = 0;  // 1 once a movie ran and finished
    bool complete = false;
    bool skipped = false;
    std::uint32_t frames = 0;
    double seconds = 0.0;
    double duration = 0.0;
    bool audio = false;
    bool audioClock = false;
    double audioSeconds = 0.0;
    bool audioOpen = false;
    std::uint32_t destructed = 0;
};
[[nodiscard]] IntroMovieResult& IntroMovieRecord();

}  // namespace tdm::test
