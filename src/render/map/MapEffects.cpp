/*
 * Draws the visible ground and water of the map into the renderer's world buffer, and holds the
 * depth-based darkening, tile marker and water animation helpers that go with it. DrawSea turns
 * the camera view into a range of blocks, points one shared block image at each mapped block's
 * cells in turn and hands it to DrawWaterBlock, which clips it and picks the blit for the zoom
 * level. The ground cache must already have mapped the blocks in view, because drawing never maps
 * one. LoadWaterAnimation and UpdateWater feed the animation whose tile codes mask the sea blocks.
 */
#include "render/map/MapEffects.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/scenario/MapDocuments.h"
#include "foundation/Counter.h"
#include "foundation/Fatal.h"
#include "foundation/Log.h"
#include "render/Renderer.h"
#include "render/ViewProjection.h"
#include "render/WaterAnimation.h"
#include "render/blit/Blit.h"
#include "render/map/MapBlockCache.h"

namespace tdm::render {

namespace {

// Shared total, bumped by DrawSea, DarkenByDepth, DrawTileMarker and CountMapEffect; the water
// block and water update counters are kept apart from it.
foundation::Counter g_effects{kCounterMapEffects};
foundation::Counter g_drawSea{kCounterDrawSea};
foundation::Counter g_darken{kCounterDarkenByDepth};
foundation::Counter g_waterDraw{kCounterWaterDraw};
foundation::Counter g_waterUpdate{kCounterWaterUpdate};

// Block positions and the visible range use this constant and not the cache's block_size(), so a
// cache built with another size would be drawn in the wrong places.
constexpr std::int32_t kBlockSide = 128;

WaterBlockImage* g_water_image = nullptr;

void DestroyWaterBlockImage() {
    foundation::LogPrint("startup: exit handler destroys the water block image");
    delete g_water_image;
    g_water_image = nullptr;
}

// A name the pack may resolve: relative, without "..", without a drive or
// backslash root.
bool IsRelativeInsidePack(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\' ||
        (name.size() > 1 && name[1] == ':')) {
        return false;
    }
    // Compares whole path components, split at either slash: "a/../b" is refused while "a..b"
    // passes. A trailing slash leaves start equal to the size, which yields one empty component
    // and then ends the loop.
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) {
            end = name.size();
        }
        if (name.substr(start, end - start) == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

}  // namespace

BlockRange VisibleBlockRange(std::int32_t origin_x, std::int32_t origin_y, std::int32_t view_width,
                             std::int32_t view_height, float scale, std::int32_t columns, std::int32_t rows) {
    // A zero or negative scale counts as 1, which keeps the divisions below defined.
    const float s = scale > 0.0f ? scale : 1.0f;
    BlockRange range;
    range.column_begin = std::clamp(origin_x / kBlockSide, 0, columns);
    range.column_end =
        std::clamp((origin_x + static_cast<std::int32_t>(static_cast<float>(view_width) / s)) / kBlockSide + 1, 0,
                   columns);
    range.row_begin = std::clamp(origin_y / kBlockSide, 0, rows);
    range.row_end =
        std::clamp((origin_y + static_cast<std::int32_t>(static_cast<float>(view_height) / s)) / kBlockSide + 1, 0,
                   rows);
    return range;
}

WaterBlockImage& CreateWaterBlockImage() {
    if (g_water_image == nullptr) {
        g_water_image = new WaterBlockImage;
        // Registered only when the image is created, so the handler deletes it once; callers get a
        // reference and must not delete it.
        std::atexit(&DestroyWaterBlockImage);
    }
    return *g_water_image;
}

WaterBlockImage* GetWaterBlockImage() { return g_water_image; }

void DrawWaterBlock(Renderer& renderer, std::int32_t column, std::int32_t row, std::int32_t x, std::int32_t y,
                    std::int32_t source_x, std::int32_t source_y, std::int32_t source_width,
                    std::int32_t source_height, const WaterBlockImage& image, bool sea) {
    g_waterDraw.Bump();
    if (image.pixels == nullptr || renderer.worldBuffer.empty()) {
        return;
    }
    // A zero width or height selects the whole image, which is how DrawSea asks for a full block.
    if (source_width == 0 || source_height == 0) {
        source_x = 0;
        source_y = 0;
        source_width = image.width;
        source_height = image.height;
    }
    std::int32_t left = source_x;
    std::int32_t top = source_y;
    std::int32_t right = source_x + source_width;
    std::int32_t bottom = source_y + source_height;
    if (!renderer.ClipAndMarkDirty(x, y, left, top, right, bottom)) {
        return;
    }
    // Only what lies inside the block is read.
    if (left < 0) {
        // The target moves with the source edge so the remaining pixels keep their place: left =
        // -5 becomes 0 and x grows by 5.
        x -= left;
        left = 0;
    }
    if (top < 0) {
        y -= top;
        top = 0;
    }
    right = std::min(right, image.width);
    bottom = std::min(bottom, image.height);
    if (right <= left || bottom <= top) {
        return;
    }
    // Without the sea mark or a loaded animation the mask is null, and the blit gets no tile
    // codes.
    const std::uint8_t* mask =
        sea && renderer.water != nullptr ? renderer.water->TileCodes(column, row) : nullptr;
    if (renderer.zoomLevel == 2) {
        Blit::WaterHalf(image.pixels, image.width, renderer.worldBuffer.data(), renderer.width, left, top, x, y,
                        right - left, bottom - top, mask);
    } else {
        Blit::WaterFull(image.pixels, image.width, renderer.worldBuffer.data(), renderer.width, left, top, x, y,
                        right - left, bottom - top, mask);
    }
}

bool DrawSea(MapBlockCache& cache, Renderer& renderer, std::int32_t camera_x, std::int32_t camera_y,
             std::int32_t view_width, std::int32_t view_height) {
    g_effects.Bump();
    g_drawSea.Bump();
    WaterBlockImage& image = CreateWaterBlockImage();
    const BlockRange range = VisibleBlockRange(camera_x, camera_y, view_width, view_height, renderer.zoomScale,
                                               cache.columns(), cache.rows());
    for (std::int32_t row = range.row_begin; row < range.row_end; ++row) {
        for (std::int32_t column = range.column_begin; column < range.column_end; ++column) {
            const std::uint32_t* cells = cache.BlockCells(column, row);
            // An unmapped block is skipped, leaving whatever the world buffer held there.
            if (cells == nullptr) {
                continue;
            }
            image.pixels = cells;
            DrawWaterBlock(renderer, column, row, kBlockSide * column - camera_x, kBlockSide * row - camera_y, 0,
                           0, 0, 0, image, cache.IsWaterBlock(column, row));
        }
    }
    // Empties the whole list, including rectangles that were in it before this call.
    renderer.dirtyRects.clear();
    // The cells belong to the cache, which may unmap them later, so the shared image must not keep
    // the pointer.
    image.pixels = nullptr;
    return true;
}

void CountMapEffect() { g_effects.Bump(); }

bool DrawTileMarker(Renderer& renderer, const TileMarkerShape& shape, std::int32_t top_depth, std::uint16_t colour) {
    g_effects.Bump();
    FillTileMarker(renderer.worldBuffer.data(), renderer.width, renderer.height, shape, top_depth, renderer.zoomScale,
                   colour);
    return true;
}

// Halves the colour of each cell whose depth is at or below its row's threshold and leaves the
// depth word unchanged. Rows are width cells apart, without padding.
void DarkenByDepth(std::uint32_t* frame, std::int32_t width, std::int32_t height, std::int32_t camera_y,
                   std::int32_t depth_offset, std::int32_t depth_slope, std::uint16_t half_mask) {
    g_effects.Bump();
    g_darken.Bump();
    if (frame == nullptr || width <= 0 || height <= 0) {
        return;
    }
    for (std::int32_t r = 0; r < height; ++r) {
        // Cut to 16 bits to match the unsigned depth in the cell's high half.
        const auto threshold =
            static_cast<std::uint32_t>(static_cast<std::uint16_t>(RowDepth(camera_y + r, depth_offset, depth_slope, 0)));
        std::uint32_t* row = frame + static_cast<std::size_t>(r) * width;
        for (std::int32_t c = 0; c < width; ++c) {
            const std::uint32_t cell = row[c];
            if ((cell >> 16) <= threshold) {
                // The mask must clear the lowest bit of each colour channel, or the shift would
                // carry it into the channel below. With half_mask 0xF7DE, colour 0xFFFF becomes
                // 0x7BEF.
                row[c] = (cell & 0xFFFF0000u) | ((cell & half_mask) >> 1);
            }
        }
    }
}

void LoadWaterAnimation(WaterAnimation& animation, const std::filesystem::path& pack_root, std::string_view name) {
    // The view need not end in a null character, which the %s below requires.
    const std::string text(name);
    std::string error;
    std::vector<std::uint8_t> sheet;
    bool ok = false;
    // The name is checked before anything is read; each failing path leaves its reason in error
    // for the one fatal message below.
    if (!IsRelativeInsidePack(name)) {
        error = "not a relative path inside the pack";
    } else if (content::ReadWaterAnimation(pack_root, name, sheet, error)) {
        ok = animation.EncodeFrames(sheet);
        if (!ok) {
            error = "water sheet is not 1920 x 512";
        }
    }
    if (!ok) {
        animation.Reset();
        foundation::FatalError("Couldn't load the water animation %s. %s", text.c_str(), error.c_str());
    }
}

// Returns false when no animation is set, otherwise what the animation's own update reports.
bool UpdateWater(Renderer& renderer, double game_time) {
    g_waterUpdate.Bump();
    return renderer.water != nullptr && renderer.water->Update(game_time);
}

}  // namespace tdm::render
