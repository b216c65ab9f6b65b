/*
 * Reads one island's colour and depth layers into a process-wide record and hands out 128 x 128
 * blocks of them. InitIslandImageDir comes before the first load, since it sets the folder
 * LoadIslandImages reads from. A cache then goes through Open, its block calls and Close; a block
 * call tags a slot with the block's coordinates, so a repeated call finds it without copying
 * again. The layers stay RGB565, and conversion to RGB555 is done on the copies. A headless run
 * skips loading and copying but still counts calls and takes slots in turn.
 */
#include "render/IslandImages.h"

#include <algorithm>
#include <cstring>

#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/DataPack.h"
#include "foundation/Fatal.h"
#include "foundation/LaunchOptions.h"
#include "render/RenderCounters.h"

namespace tdm::render {

namespace {

// Goes up once per Open, Close, ColourBlock, DepthBlock and FillBlockRow, on slot hits and in
// headless runs too.
foundation::Counter g_mapCache{kCounterMapCache};

IslandLayers& Layers() {
    static IslandLayers layers;
    return layers;
}

bool Headless() { return foundation::GetLaunchOptions().Headless; }

// Empties the layers; `keep_storage` keeps them as they are for the island
// read right after, which writes every value (the layers of every island
// have the same size), so that no read clears or maps their memory again.
void ResetLayers(IslandLayers& layers, bool keep_storage) {
    layers.map_key.clear();
    if (!keep_storage) {
        layers.layers.color = {};
        layers.layers.depth = {};
    }
    layers.loaded = false;
}

bool InsideMap(std::int32_t bx, std::int32_t by) {
    return bx >= 0 && bx < kIslandBlocksPerSide && by >= 0 && by < kIslandBlocksPerSide;
}

// Copies block (bx, by) of both layers: row r of the block is layer row
// 128 by + r, columns 128 bx .. 128 bx + 127.
void CopyIslandBlock(const IslandLayers& layers, std::int32_t bx, std::int32_t by, std::uint16_t* colour,
                     std::uint16_t* depth) {
    const std::size_t side = content::kMapImageSide;
    for (std::int32_t r = 0; r < kIslandBlockSide; ++r) {
        // Block (2, 1), row 3: (1 * 128 + 3) * 4096 + 2 * 128 = 536832. Both coordinates must be
        // 0-31, because a negative one would turn into a huge offset; the callers check this
        // first.
        const std::size_t from = (static_cast<std::size_t>(by) * kIslandBlockSide + r) * side +
                                 static_cast<std::size_t>(bx) * kIslandBlockSide;
        std::memcpy(colour + r * kIslandBlockSide, layers.layers.color.data() + from,
                    kIslandBlockSide * sizeof(std::uint16_t));
        std::memcpy(depth + r * kIslandBlockSide, layers.layers.depth.data() + from,
                    kIslandBlockSide * sizeof(std::uint16_t));
    }
}

// Red moves down one bit, the lowest green bit is dropped, blue stays.
void Rgb565To555(std::uint16_t* pixels, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint16_t p = pixels[i];
        // The mask also removes the bits the shift pushes into blue's place: 0xF81F gives 0x7C00 |
        // 0x1F = 0x7C1F. Run it once per fresh copy, as a second pass would shift red and green
        // again.
        pixels[i] = static_cast<std::uint16_t>(((p >> 1) & 0x7FE0u) | (p & 0x1Fu));
    }
}

}  // namespace

bool InitIslandImageDir(const std::filesystem::path& game_dir) {
    Layers().image_dir = game_dir / foundation::ActivePackRoot();
    return true;
}

bool LoadIslandImages(std::string_view map_path) {
    IslandLayers& layers = Layers();
    const std::string key = content::MapKeyFromBizPath(map_path);
    if (key.empty()) {
        layers.last_error = std::string(map_path) + ": not a map .biz path";
        return false;
    }
    if (layers.loaded && key == layers.map_key) {
        return true;
    }
    // The key and the loaded flag go before the read, so the record never claims an island while
    // its layers are being overwritten.
    ResetLayers(layers, true);
    layers.last_error.clear();
    if (content::ReadMapColorAndDepth(layers.image_dir, key, layers.layers, layers.last_error)) {
        layers.map_key = key;
        layers.loaded = true;
        return true;
    }
    // Drops whatever the failed read left in the layers. ResetLayers does not touch last_error, so
    // the reader's message survives for Open to report.
    ResetLayers(layers, false);
    return false;
}

void ReleaseIslandImages() {
    IslandLayers& layers = Layers();
    // image_dir is kept, so a later load needs no new InitIslandImageDir.
    ResetLayers(layers, false);
    layers.last_error.clear();
}

const IslandLayers* LoadedIslandLayers() {
    const IslandLayers& layers = Layers();
    return layers.loaded ? &layers : nullptr;
}

const std::string& IslandImagesLastError() { return Layers().last_error; }

bool IslandImagesUse555() { return game::GameContext::Get().pixelFormat.is555 != 0; }

void IslandBlockCache::EmptySlots() {
    for (Slot& slot : slots_) {
        slot.block_x = -1;
        slot.block_y = -1;
    }
    next_slot_ = 0;
}

void IslandBlockCache::Open(std::string_view map_path) {
    g_mapCache.Bump();
    // Fetch writes no pixels in a headless run, so the zeros set here are what the block calls
    // return.
    if (Headless()) {
        for (Slot& slot : slots_) {
            slot.colour.fill(0);
            slot.depth.fill(0);
        }
        EmptySlots();
        return;
    }
    if (!LoadIslandImages(map_path)) {
        // A string_view need not end in a null character, which %s relies on, hence the copy.
        const std::string path(map_path);
        foundation::FatalError("Couldn't load the island images of %s. %s", path.c_str(),
                               IslandImagesLastError().c_str());
    }
    // Tags left from the previous island would match the same coordinates and return its pixels.
    EmptySlots();
}

void IslandBlockCache::Close() {
    g_mapCache.Bump();
    if (!Headless()) {
        ReleaseIslandImages();
    }
}

std::int32_t IslandBlockCache::FindSlot(std::int32_t bx, std::int32_t by) const {
    for (std::int32_t s = 0; s < static_cast<std::int32_t>(slots_.size()); ++s) {
        if (slots_[static_cast<std::size_t>(s)].block_x == bx && slots_[static_cast<std::size_t>(s)].block_y == by) {
            return s;
        }
    }
    return -1;
}

IslandBlockCache::Slot& IslandBlockCache::Fetch(std::int32_t bx, std::int32_t by) {
    const std::int32_t hit = FindSlot(bx, by);
    if (hit >= 0) {
        return slots_[static_cast<std::size_t>(hit)];
    }
    Slot& slot = slots_[static_cast<std::size_t>(next_slot_)];
    // Only a miss moves the turn (0, 1, 2, 3, 0). A hit does not protect its slot, so a block in
    // steady use is overwritten too when its turn comes.
    next_slot_ = (next_slot_ + 1) % static_cast<std::int32_t>(slots_.size());
    if (!Headless()) {
        if (!InsideMap(bx, by)) {
            // Outside the island there is nothing to copy: a zero block, never
            // another block's pixels.
            slot.colour.fill(0);
            slot.depth.fill(0);
        } else if (const IslandLayers* layers = LoadedIslandLayers()) {
            CopyIslandBlock(*layers, bx, by, slot.colour.data(), slot.depth.data());
            if (IslandImagesUse555()) {
                Rgb565To555(slot.colour.data(), slot.colour.size());
            }
        }
    }
    // Tagged in headless runs as well, so hits, misses and next_slot_ follow the same course
    // there.
    slot.block_x = bx;
    slot.block_y = by;
    return slot;
}

const std::uint16_t* IslandBlockCache::ColourBlock(std::int32_t bx, std::int32_t by) {
    g_mapCache.Bump();
    return Fetch(bx, by).colour.data();
}

const std::uint16_t* IslandBlockCache::DepthBlock(std::int32_t bx, std::int32_t by) {
    g_mapCache.Bump();
    // Fetch fills both layers at once, so asking for the depth right after the colour of the same
    // block is a hit.
    return Fetch(bx, by).depth.data();
}

void IslandBlockCache::FillBlockRow(std::int32_t by, std::uint16_t* out) {
    g_mapCache.Bump();
    if (Headless()) {
        return;
    }
    if (by < 0 || by >= kIslandBlocksPerSide) {
        std::fill(out, out + kIslandBlockRowValues, std::uint16_t{0});
        return;
    }
    const IslandLayers* layers = LoadedIslandLayers();
    if (layers == nullptr) {
        return;
    }
    const bool to555 = IslandImagesUse555();
    for (std::int32_t bx = 0; bx < kIslandBlocksPerSide; ++bx) {
        // Block 3 puts its colour at 3 * 32768 = 98304 and its depth at 114688. Only the colour
        // half goes through Rgb565To555 below.
        std::uint16_t* colour = out + static_cast<std::size_t>(bx) * 2 * kIslandBlockPixels;
        CopyIslandBlock(*layers, bx, by, colour, colour + kIslandBlockPixels);
        if (to555) {
            Rgb565To555(colour, kIslandBlockPixels);
        }
    }
}

}  // namespace tdm::render
