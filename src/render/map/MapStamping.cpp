/*
 * Writes run-coded frames into the block cache's 32-bit cells, which hold a depth in the high half
 * and a 16-bit colour in the low half; a pixel gets in only if its depth is at least the cell's.
 * The frame functions take ready positions and depths and hand WalkRuns a callback per pixel. The
 * instance functions at the end work those inputs out from the game context's map view and the
 * sprite, then call a frame function. Sprites and overlays use bytes of 6 colour bits and 2 blend
 * bits, while buildings use full palette indexes with a second plane for depth.
 */
#include "render/map/MapStamping.h"

#include <algorithm>
#include <cstdlib>

#include "context/GameContext.h"
#include "render/blit/Blit.h"
#include "render/map/MapBlockCache.h"
#include "render/map/MapView.h"
#include "render/map/SpriteDraw.h"
#include "render/sprite/SpriteAnim.h"
#include "render/sprite/SpriteBank.h"

namespace tdm::render {

namespace {

// The map's edge in cells, 32 blocks of 128. Clipping compares with this number and not with the
// cache's own size.
constexpr std::int32_t kMapSide = 4096;

// Walks the rows of a run frame, calling pixel(column, row, byte offset of
// the pixel's byte) for every opaque pixel.
template <typename Pixel>
void WalkRuns(const RunFrame& frame, Pixel&& pixel) {
    const std::uint8_t* p = frame.runs;
    for (std::int32_t row = 0; row < frame.height; ++row) {
        std::int32_t column = 0;
        while (column < frame.width) {
            // A negative count skips columns; a positive one is followed by that many pixel bytes.
            // With width 5, the bytes 253, 2, a, b skip columns 0 to 2 and give pixels at columns
            // 3 and 4 with offsets 2 and 3. Nothing marks the end of a row, so its runs must add
            // up to the width for the next row to begin on a count byte.
            const auto count = static_cast<std::int8_t>(*p++);
            if (count < 0) {
                column -= count;
                continue;
            }
            if (count == 0) {
                // Not a valid run: the frame is damaged; stop rather than loop.
                return;
            }
            for (std::int32_t i = 0; i < count; ++i) {
                pixel(column + i, row, static_cast<std::size_t>(p - frame.runs) + i);
            }
            p += count;
            column += count;
        }
    }
}

std::uint32_t CellDepth(std::uint32_t cell) { return cell >> 16; }

void WriteBuildingPixel(std::uint32_t* cell, std::uint16_t colour, std::int32_t depth_value) {
    // Building depths are stored odd: 1000 and 1001 both end up as 1001. The comparison uses the
    // same odd value, so at equal depth the later pixel wins. The mask also keeps only 16 bits, so
    // 65536 wraps to 0.
    const std::uint32_t d = static_cast<std::uint32_t>(depth_value) & 0xFFFEu;
    if ((d | 1u) >= CellDepth(*cell)) {
        *cell = colour | d << 16 | 0x10000u;
    }
}

}  // namespace

StampJob PrepareStampJob(std::int32_t map_x, std::int32_t map_y, std::int32_t width, std::int32_t height,
                         bool building) {
    StampJob job;
    job.right = width;
    job.bottom = height;
    bool clipped = false;
    // Left and top count the frame's columns and rows to drop, and the position moves to 0 to
    // match. A 160-wide frame at -10 gets left 10 and draws 150 columns from map column 0. At -200
    // left passes right, and the job comes out not valid.
    if (map_x < 0) {
        job.left = -map_x;
        map_x = 0;
        clipped = true;
    }
    if (map_y < 0) {
        job.top = -map_y;
        map_y = 0;
        clipped = true;
    }
    // Only sprites are cut at the far edges: at 4000, a 160-wide frame keeps 96 columns. A
    // building keeps its full right and bottom, and StampBuildingFrame leaves the far side to the
    // null check on each cell.
    if (!building) {
        if (map_x + (job.right - job.left) > kMapSide) {
            job.right = job.left + (kMapSide - map_x);
            clipped = true;
        }
        if (map_y + (job.bottom - job.top) > kMapSide) {
            job.bottom = job.top + (kMapSide - map_y);
            clipped = true;
        }
    }
    // The position can no longer be negative here. This matters because -10 / 128 is 0 and -10 %
    // 128 is -10 in C++, which would give an offset outside the block.
    job.block_column = map_x / 128;
    job.block_row = map_y / 128;
    job.x_in_block = map_x % 128;
    job.y_in_block = map_y % 128;
    job.valid = job.left < job.right && job.top < job.bottom;
    if (building) {
        job.route = clipped ? kStampClippedBuilding : kStampWholeBuilding;
    } else {
        job.route = clipped ? kStampClippedSprite : kStampWholeSprite;
    }
    return job;
}

std::uint16_t BlendColour64(std::uint32_t blend_class, std::uint16_t old_colour, std::uint16_t new_colour,
                            std::uint16_t half_mask, std::uint16_t quarter_mask) {
    // The masks have to clear the bits that a shift would push into the neighbouring channel. Each
    // part is rounded down, so the sums below can't carry: a 5-bit channel of 31 in both colours
    // gives 7 + 15 + 7 = 29 for class 1.
    const auto half = [half_mask](std::uint16_t c) { return static_cast<std::uint16_t>((c & half_mask) >> 1); };
    const auto quarter = [quarter_mask](std::uint16_t c) {
        return static_cast<std::uint16_t>((c >> 2) & (quarter_mask >> 2));
    };
    // The share of the new colour is three quarters for class 1, a half for class 2 and a quarter
    // for class 3; class 0 takes it whole.
    switch (blend_class) {
        case 1:
            return static_cast<std::uint16_t>(quarter(new_colour) + half(new_colour) + quarter(old_colour));
        case 2:
            return static_cast<std::uint16_t>(half(old_colour) + half(new_colour));
        case 3:
            return static_cast<std::uint16_t>(quarter(new_colour) + half(old_colour) + quarter(old_colour));
        default:
            return new_colour;
    }
}

bool TileMaskHolds(std::int32_t x, std::int32_t y) {
    if (x < 0 || y < 0 || x >= 62 || y >= 33 || y * 62 + x > 2045) {
        return false;
    }
    // A diamond, with coordinates doubled so that its centre can lie between columns 30 and 31 and
    // rows 15 and 16. Rows 0 and 31 hold columns 30 and 31 only, each row towards the middle adds
    // two columns per side, and rows 15 and 16 hold all 62. Row 32 is in range but holds nothing,
    // as 2 * 33 already exceeds 63.
    return std::abs(2 * x - 61) + 2 * std::abs(2 * y - 31) <= 63;
}

void StampFrame64(MapBlockCache& cache, const StampJob& job, const RunFrame& frame, std::int32_t hotspot_y,
                  const Palette64& palette, bool tile_mask) {
    if (!job.valid || frame.runs == nullptr || palette.colours == nullptr) {
        return;
    }
    // The hot spot is added to the point to find the frame's top, so a hot spot of -20 means that
    // 20 rows lie above the point.
    const std::int32_t above = -hotspot_y;
    const bool whole = job.route == kStampWholeSprite;
    const std::int32_t base_x = job.block_column * 128 + job.x_in_block;
    const std::int32_t base_y = job.block_row * 128 + job.y_in_block;
    WalkRuns(frame, [&](std::int32_t c, std::int32_t r, std::size_t offset) {
        if (c < job.left || c >= job.right || r < job.top || r >= job.bottom) {
            return;
        }
        const std::int32_t cx = whole ? c : c - job.left;
        const std::int32_t cy = whole ? r : r - job.top;
        // The mask is counted from the first column and row that the job draws, so mask_column and
        // mask_row belong to that cell and not to the frame's corner.
        if (tile_mask && !TileMaskHolds(job.mask_column + c - job.left, job.mask_row + r - job.top)) {
            return;
        }
        std::uint32_t* cell = cache.Cell(base_x + cx, base_y + cy);
        if (cell == nullptr) {
            return;
        }
        // Depth grows away from the point in both directions. With 20 rows above and a job depth
        // of 1001, row 19 has 1001, row 0 has 1153 and row 20 has 1017. The row is counted in the
        // whole frame, so clipping doesn't shift the depths.
        const std::int32_t row_depth = r < above ? job.depth + 8 * (above - r - 1) : job.depth + 16 * (r - above + 1);
        const auto depth16 = static_cast<std::uint32_t>(row_depth) & 0xFFFFu;
        if (depth16 < CellDepth(*cell)) {
            return;
        }
        const std::uint8_t byte = frame.runs[offset];
        const std::uint16_t colour = palette.colours[byte & 0x3F];
        const std::uint32_t blend_class = byte >> 6;
        // Only a class 0 pixel takes over the cell's depth. A blended one tints the colour and
        // leaves the depth, so what is stamped later is still compared with the surface
        // underneath.
        if (blend_class == 0) {
            *cell = depth16 << 16 | colour;
        } else {
            const auto old_colour = static_cast<std::uint16_t>(*cell);
            *cell = (*cell & 0xFFFF0000u) |
                    BlendColour64(blend_class, old_colour, colour, palette.half_mask, palette.quarter_mask);
        }
    });
}

void StampBuildingFrame(MapBlockCache& cache, const StampJob& job, const RunFrame& picture,
                        const std::uint8_t* depth_runs, const std::uint16_t* palette) {
    if (!job.valid || picture.runs == nullptr || depth_runs == nullptr || palette == nullptr) {
        return;
    }
    const std::int32_t base_x = job.block_column * 128 + job.x_in_block;
    const std::int32_t base_y = job.block_row * 128 + job.y_in_block;
    WalkRuns(picture, [&](std::int32_t c, std::int32_t r, std::size_t offset) {
        // No test against right and bottom, because PrepareStampJob doesn't cut a building there.
        if (c < job.left || r < job.top) {
            return;
        }
        std::uint32_t* cell = cache.Cell(base_x + c - job.left, base_y + r - job.top);
        if (cell == nullptr) {
            return;
        }
        // The depth plane must share the picture's run layout, since the offset comes from walking
        // the picture. A depth byte of 100 with slope 2.5 lifts the pixel by 250; the fraction is
        // dropped.
        const auto lift = static_cast<std::int32_t>(static_cast<float>(depth_runs[offset]) * job.slope);
        WriteBuildingPixel(cell, palette[picture.runs[offset]], job.depth + lift);
    });
}

void StampGroundFrame(MapBlockCache& cache, std::int32_t frame_x, std::int32_t frame_y,
                      const object::ScreenRect& clip, float slope, std::int32_t depth, const RunFrame& picture,
                      const std::uint8_t* depth_runs, const std::uint16_t* palette) {
    if (picture.runs == nullptr || depth_runs == nullptr || palette == nullptr) {
        return;
    }
    // Moves the clip into frame coordinates once, ahead of the walk. A frame at x 500 with a clip
    // from 480 to 542 gives -20 to 42, so columns 0 to 41 are drawn.
    const object::ScreenRect inside{clip.left - frame_x, clip.top - frame_y, clip.right - frame_x,
                                    clip.bottom - frame_y};
    WalkRuns(picture, [&](std::int32_t c, std::int32_t r, std::size_t offset) {
        if (c < inside.left || c >= inside.right || r < inside.top || r >= inside.bottom) {
            return;
        }
        std::uint32_t* cell = cache.Cell(frame_x + c, frame_y + r);
        if (cell == nullptr) {
            return;
        }
        const auto lift = static_cast<std::int32_t>(static_cast<float>(depth_runs[offset]) * slope);
        WriteBuildingPixel(cell, palette[picture.runs[offset]], depth + lift);
    });
}

void StampOverlayFrame(MapBlockCache& cache, std::int32_t map_x, std::int32_t map_y, std::uint16_t far_depth,
                       const RunFrame& frame, const Palette64& palette) {
    if (frame.runs == nullptr || palette.colours == nullptr) {
        return;
    }
    WalkRuns(frame, [&](std::int32_t c, std::int32_t r, std::size_t offset) {
        std::uint32_t* cell = cache.Cell(map_x + c, map_y + r);
        if (cell == nullptr) {
            return;
        }
        // Each row adds 16 to the depth, already shifted into the high half: far depth 8192 at row
        // 3 gives 8240. The low half stays zero on both sides of the test, so colour bits can't
        // affect it.
        const std::uint32_t row_depth = (static_cast<std::uint32_t>(far_depth) << 16) + (static_cast<std::uint32_t>(r) << 20);
        if (row_depth < (*cell & 0xFFFF0000u)) {
            return;
        }
        // The write below keeps the cell's depth for every blend class, class 0 included, so an
        // overlay recolours the ground without raising it.
        const std::uint8_t byte = frame.runs[offset];
        const std::uint16_t colour = palette.colours[byte & 0x3F];
        *cell = (*cell & 0xFFFF0000u) | BlendColour64(byte >> 6, static_cast<std::uint16_t>(*cell), colour,
                                                      palette.half_mask, palette.quarter_mask);
    });
}

}  // namespace tdm::render

// --- Sprite instances ---

namespace tdm::render {

namespace {

constexpr std::int32_t kBuildingKind = 5;

const std::uint16_t* Palette0(const SpriteInstance& instance) {
    // A null result is how a sprite without a usable first palette ends up drawing nothing: the
    // frame functions return on it.
    const Sprite* sprite = instance.sprite;
    return sprite != nullptr && !sprite->palettes.empty() && !sprite->palettes[0].empty() ? sprite->palettes[0].data()
                                                                                          : nullptr;
}

Palette64 Palette64Of(const SpriteInstance& instance) {
    return {Palette0(instance), Blit::GetMaskHalf(), Blit::GetMaskQuarter()};
}

SpriteAnim* AnimAt(const SpriteInstance& instance, std::int32_t index) {
    const Sprite* sprite = instance.sprite;
    if (sprite == nullptr || index < 0 || index >= static_cast<std::int32_t>(sprite->anims.size())) {
        return nullptr;
    }
    return sprite->anims[static_cast<std::size_t>(index)].get();
}

RunFrame FrameOf(SpriteAnim* anim, const SpriteInstance& instance) {
    if (anim == nullptr) {
        return {};
    }
    return {SpriteAnim::GetFramePixels(*anim, instance.frame, instance.direction), anim->width, anim->height};
}

// The map position of the frame's top-left corner at the point.
object::ScreenPoint FrameMapPosition(const MapView& view, const SpriteInstance& instance, object::WorldPoint point) {
    const object::ScreenPoint screen = view.WorldToScreen(point);
    const object::ScreenPoint origin = view.ScreenOrigin();
    // The current animation supplies the hot spot, so the building functions call PrepareBuilding
    // first; otherwise the picture could be placed by another animation's hot spot.
    const SpriteAnim* anim = instance.CurrentAnim();
    return {origin.x + screen.x + DrawOffsetX(instance), origin.y + screen.y + (anim != nullptr ? anim->hotspot_y : 0)};
}

std::uint8_t ExtentOf(const SpriteInstance& instance) {
    // With extents 0xC800140A, direction 1 gives 0x14, which is 20. A direction outside 0 to 3
    // gives 0. The sprite is not checked here, so callers go through PrepareBuilding first.
    const auto extents = static_cast<std::uint32_t>(instance.sprite->depth_extents);
    const std::int32_t d = instance.direction;
    return static_cast<std::uint8_t>(d >= 0 && d < 4 ? (extents >> (8 * d)) & 0xFF : 0);
}

// Kind 5 only: animation and frame back to 0 unless animation 0 is current.
bool PrepareBuilding(SpriteInstance& instance) {
    if (instance.sprite == nullptr || instance.sprite->kind != kBuildingKind) {
        return false;
    }
    // This changes the caller's instance and stays in force after the stamp.
    if (instance.animation != 0) {
        instance.animation = 0;
        instance.frame = 0;
    }
    return true;
}

// Writes to the sprite's animations even though the instance is const, so other instances of the
// same sprite see the new time too. Missing animations are passed over.
void MarkUsed(const SpriteInstance& instance, float now, std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) {
        if (SpriteAnim* anim = AnimAt(instance, i)) {
            anim->last_used = now;
        }
    }
}

}  // namespace

void StampSprite(MapBlockCache& cache, SpriteInstance& instance, object::WorldPoint point) {
    const MapView* view = game::GetMapView();
    SpriteAnim* anim = instance.CurrentAnim();
    if (view == nullptr || anim == nullptr) {
        return;
    }
    const object::ScreenPoint at = FrameMapPosition(*view, instance, point);
    StampJob job = PrepareStampJob(at.x, at.y, anim->width, anim->height, false);
    // An odd depth, like the ones WriteBuildingPixel stores.
    job.depth = view->GetDepth(point) | 1;
    StampFrame64(cache, job, FrameOf(anim, instance), anim->hotspot_y, Palette64Of(instance));
}

void StampBuilding(MapBlockCache& cache, SpriteInstance& instance, object::WorldPoint point, std::int32_t a,
                   std::int32_t b) {
    const MapView* view = game::GetMapView();
    if (view == nullptr || !PrepareBuilding(instance)) {
        return;
    }
    SpriteAnim* picture = AnimAt(instance, 0);
    SpriteAnim* plane = AnimAt(instance, 1);
    if (picture == nullptr || plane == nullptr) {
        return;
    }
    const object::ScreenPoint at = FrameMapPosition(*view, instance, point);
    StampJob job = PrepareStampJob(at.x, at.y, picture->width, picture->height, true);
    // The footprint's two sizes go in as b, then a, the reverse of this function's own parameter
    // order; DrawGroundScene and StampGroundOverlay do the same.
    const FootprintDepths depths = FootprintDepthRange(point, b, a);
    MarkUsed(instance, view->GameTime(), 2);
    job.slope = DepthSlopeOf(depths, ExtentOf(instance));
    job.depth = depths.far_depth;
    StampBuildingFrame(cache, job, FrameOf(picture, instance), FrameOf(plane, instance).runs, Palette0(instance));
}

void DrawGroundScene(MapBlockCache& cache, SpriteInstance& instance, const object::ScreenRect& clip,
                     object::WorldPoint point, std::int32_t a, std::int32_t b) {
    const MapView* view = game::GetMapView();
    if (view == nullptr || !PrepareBuilding(instance)) {
        return;
    }
    SpriteAnim* picture = AnimAt(instance, 0);
    SpriteAnim* plane = AnimAt(instance, 1);
    if (picture == nullptr || plane == nullptr) {
        return;
    }
    const object::ScreenPoint at = FrameMapPosition(*view, instance, point);
    const FootprintDepths depths = FootprintDepthRange(point, b, a);
    MarkUsed(instance, view->GameTime(), 2);
    // Slope and base depth come from the same sums as in StampBuilding, so a building drawn again
    // inside a clip gets matching depths and passes the test against its own earlier pixels.
    StampGroundFrame(cache, at.x, at.y, clip, DepthSlopeOf(depths, ExtentOf(instance)), depths.far_depth,
                     FrameOf(picture, instance), FrameOf(plane, instance).runs, Palette0(instance));
}

void StampInTile(MapBlockCache& cache, SpriteInstance& instance, const object::ScreenRect& clip,
                 object::WorldPoint point, std::int32_t mask_column, std::int32_t mask_row) {
    const MapView* view = game::GetMapView();
    SpriteAnim* anim = instance.CurrentAnim();
    if (view == nullptr || anim == nullptr) {
        return;
    }
    const object::ScreenPoint at = FrameMapPosition(*view, instance, point);
    // Raised by 8 and then made odd: 1000 and 1001 both become 1009.
    std::int32_t depth = view->GetDepth(point) + 8;
    if ((depth & 1) == 0) {
        depth += 1;
    }
    // The clip rectangle in frame coordinates, cut to the frame and the map.
    StampJob job;
    // The larger of two cuts: the clip's edge and the map's edge, both in frame columns. With the
    // frame at -10 and the clip at 0 both give 10; with the frame at 100 and the clip at 120 the
    // result is 20.
    job.left = std::max(clip.left - at.x, std::max(0, -at.x));
    job.top = std::max(clip.top - at.y, std::max(0, -at.y));
    job.right = std::min({clip.right - at.x, static_cast<std::int32_t>(anim->width), kMapSide - at.x});
    job.bottom = std::min({clip.bottom - at.y, static_cast<std::int32_t>(anim->height), kMapSide - at.y});
    job.valid = job.left < job.right && job.top < job.bottom;
    // Left is at least -at.x, so x can't be negative, and the division and remainder below give a
    // proper block and offset. The same holds for y.
    const std::int32_t x = at.x + job.left;
    const std::int32_t y = at.y + job.top;
    job.block_column = x / 128;
    job.block_row = y / 128;
    job.x_in_block = x % 128;
    job.y_in_block = y % 128;
    job.depth = depth;
    job.mask_column = mask_column;
    job.mask_row = mask_row;
    job.route = kStampClippedSprite;
    StampFrame64(cache, job, FrameOf(anim, instance), anim->hotspot_y, Palette64Of(instance), true);
}

void StampGroundOverlay(MapBlockCache& cache, SpriteInstance& instance, object::WorldPoint point, std::int32_t a,
                        std::int32_t b) {
    const MapView* view = game::GetMapView();
    SpriteAnim* picture = AnimAt(instance, 0);
    SpriteAnim* current = instance.CurrentAnim();
    if (view == nullptr || picture == nullptr || current == nullptr) {
        return;
    }
    const object::ScreenPoint screen = view->WorldToScreen(point);
    const object::ScreenPoint origin = view->ScreenOrigin();
    const FootprintDepths depths = FootprintDepthRange(point, b, a);
    MarkUsed(instance, view->GameTime(), 1);
    // The runs come from animation 0 but the size from the current animation, so the two must have
    // the same size for the rows to stay in step.
    const RunFrame frame{SpriteAnim::GetFramePixels(*picture, instance.frame, instance.direction), current->width,
                         current->height};
    // Placed at a fixed 31 columns left of the point and 32 rows above it; hot spots play no part
    // here.
    StampOverlayFrame(cache, screen.x + origin.x - 31, screen.y + origin.y - 32, depths.far_depth, frame,
                      Palette64Of(instance));
}

}  // namespace tdm::render
