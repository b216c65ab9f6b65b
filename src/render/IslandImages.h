// The island's ground images in memory, and the map view's small cache of
// 128 x 128-pixel blocks cut from them.
//
// The importer writes two layers for every map under the pack root:
// maps/<key>/color.png (4096 x 4096 RGB8) and depth.png (4096 x 4096 16-bit
// gray). IslandLayers holds both, as 16-bit values, for the one island being
// shown (one record per process; a second map view of the same island reads
// no file, a view of another island replaces it). Each map view owns an
// IslandBlockCache of four slots, refilled round robin: a block pointer stays
// valid until the fourth miss after it. Colour blocks are RGB565, or RGB555
// when the game context's pixel format says so; depth blocks are never
// converted. In a headless run nothing is loaded or copied and every block is
// zeros.
//
// Main thread only; no locks.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "content/scenario/MapDocuments.h"

namespace tdm::render {

inline constexpr std::int32_t kIslandBlockSide = 128;
inline constexpr std::int32_t kIslandBlockPixels = kIslandBlockSide * kIslandBlockSide;
inline constexpr std::int32_t kIslandBlocksPerSide = 32;
// A block row as FillBlockRow writes it: for each of the 32 blocks its
// colour block and then its depth block (2 MiB).
inline constexpr std::size_t kIslandBlockRowValues = kIslandBlocksPerSide * 2 * kIslandBlockPixels;

struct IslandLayers {
    std::filesystem::path image_dir;  // set by InitIslandImageDir
    std::string map_key;              // empty when none is loaded
    content::MapImages layers;        // RGB565 colour and depth, 4096 rows of 4096, top row first
    bool loaded = false;
    std::string last_error;
};

// Start-up: the island images are looked up under game_dir joined with the
// active pack's root. Always true.
bool InitIslandImageDir(const std::filesystem::path& game_dir);

// Loads the island of a map .biz path (the key is its last component without
// ".biz"), unless that island is loaded already. False with the reason in
// the last error: "<map path>: not a map .biz path" (the loaded island then
// stays), or the reader's message (nothing is loaded afterwards).
[[nodiscard]] bool LoadIslandImages(std::string_view map_path);
// Empties the key, frees both layers, clears the loaded flag and the last error.
void ReleaseIslandImages();
// The layers while an island is loaded, else null.
const IslandLayers* LoadedIslandLayers();
// The reason of the last failed load.
const std::string& IslandImagesLastError();
// Whether colour blocks are handed out as RGB555 (the game context's pixel format).
bool IslandImagesUse555();

class IslandBlockCache {
public:
    IslandBlockCache() = default;

    // Loads the island of the map path (not in a headless run) and empties
    // the slots. A failed load ends the program: "Couldn't load the island
    // images of <map path>. <reason>".
    void Open(std::string_view map_path);
    // Releases the island's layers (not in a headless run).
    void Close();

    // The colour (or depth) block (bx, by): a slot that holds it, else the
    // next slot in turn, refilled from the layers. A block outside 0-31 is
    // handed out as zeros.
    const std::uint16_t* ColourBlock(std::int32_t bx, std::int32_t by);
    const std::uint16_t* DepthBlock(std::int32_t bx, std::int32_t by);
    // Writes block row `by` into `out` (kIslandBlockRowValues values): block
    // bx's colour at bx * 32768 and its depth at bx * 32768 + 16384. The
    // slots are not touched; headless, nothing is written.
    void FillBlockRow(std::int32_t by, std::uint16_t* out);
    // The slot 0-3 that holds block (bx, by), or -1.
    std::int32_t FindSlot(std::int32_t bx, std::int32_t by) const;

    std::int32_t next_slot() const { return next_slot_; }

private:
    struct Slot {
        std::int32_t block_x = -1;
        std::int32_t block_y = -1;
        std::array<std::uint16_t, kIslandBlockPixels> colour{};
        std::array<std::uint16_t, kIslandBlockPixels> depth{};
    };

    Slot& Fetch(std::int32_t bx, std::int32_t by);
    void EmptySlots();

    std::int32_t next_slot_ = 0;
    std::array<Slot, 4> slots_{};
};

}  // namespace tdm::render
