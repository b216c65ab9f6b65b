/*
 * Turns each grid cell's flag word into burned pixels in the map view's cache and keeps the
 * neighbour masks that shape path edges. DrawTile is the centre: DrawRect and RedrawAll feed it
 * tiles, and it hands over to UpdateNeighbourMasks, which calls back into DrawTile for neighbours
 * that are not paths. The grid, map view, scenery and sprite bank are fetched anew on each use and
 * may be absent, so drawing and mask keeping are guarded separately. The tileset's mask table and
 * full frame are loaded once in Create, before the tiles reach the caller.
 */
#include "object/PathTiles.h"

#include <algorithm>
#include <cctype>

#include "content/scenario/MapDocuments.h"
#include "content/sprites/SpriteDocument.h"
#include "context/GameContext.h"
#include "foundation/AsciiCase.h"
#include "foundation/Fatal.h"
#include "foundation/Log.h"
#include "object/Grid.h"
#include "object/LoadingScreenServices.h"
#include "object/MapViewServices.h"
#include "object/ObjectCounters_internal.h"
#include "object/SceneryServices.h"
#include "object/SpriteBankServices.h"
#include "object/SpriteInstance.h"
#include "object/TileFlags.h"

namespace tdm::object {

namespace {

constexpr const char* kDefaultPavement = "PathTile_10";
constexpr const char* kDefaultBeachEdge = "PathTile_10b";
constexpr const char* kGrassSprite = "Grass08";
// The paving surfaces 1-9 in surface-number order.
constexpr std::array<const char*, kPathSurfaceCount> kSurfaceSprites = {
    "DarkSquares", "PaleSquares", "Tarmac", "PaleHerring", "DarkHerring",
    "BlueHerring", "Grass08",     "QuadSand", "QuadBase"};
constexpr std::int32_t kStillFrame = 3;
// The tile's place in the cache lies this far left of and above its bottom corner.
constexpr std::int32_t kDiamondLeft = 31;
constexpr std::int32_t kDiamondTop = 32;
constexpr std::uint32_t kLastTile = 127;
// Neighbours are told in this order of directions.
constexpr std::array<std::uint32_t, kTileDirections> kNeighbourOrder = {4, 5, 6, 7, 0, 1, 2, 3};

// Gives null without a sprite bank; the drawing code therefore tests its sprite pointers before
// use.
SpriteInstance* NewInstance(const std::string& name) {
    SpriteBankServices* bank = GetSpriteBankServices();
    return bank != nullptr ? bank->NewInstance(name) : nullptr;
}

// Takes the pointer by reference so that it ends up null, which makes a second call harmless. An
// instance goes back only while a bank is registered, so the bank has to outlive the path tiles.
void Release(SpriteInstance*& instance) {
    SpriteBankServices* bank = GetSpriteBankServices();
    if (instance != nullptr && bank != nullptr) {
        bank->ReleaseInstance(instance);
    }
    instance = nullptr;
}

// Create carries on after its checks as if the table had been read, so this must not return.
[[noreturn]] void ExitWithTilesetError(const std::string& name, const std::string& error) {
    foundation::LogPrint("FatalError: path tiles %s: %s", name.c_str(), error.c_str());
    foundation::ExitNow(1);
}

}  // namespace

std::unique_ptr<PathTiles> PathTiles::Create(const std::optional<std::string>& pavement_name,
                                             const std::optional<std::string>& beach_edge_name) {
    std::unique_ptr<PathTiles> tiles(new PathTiles());
    // The slot holds a plain pointer; ownership stays with the returned unique_ptr. A second
    // Create simply takes the slot over.
    game::GameContext::Get().pathTiles = tiles.get();
    tiles->pavement_name_ = pavement_name.value_or(kDefaultPavement);
    tiles->grass_name_ = kGrassSprite;
    tiles->pavement_ = NewInstance(tiles->pavement_name_);
    tiles->grass_ = NewInstance(tiles->grass_name_);
    tiles->beach_edge_ = NewInstance(beach_edge_name.value_or(kDefaultBeachEdge));
    for (SpriteInstance* still : {tiles->pavement_, tiles->grass_, tiles->beach_edge_}) {
        if (still != nullptr) {
            still->SetPlayMode(kStillFrame);
        }
    }

    // The beach-edge tileset shares the path tileset's table.
    content::SpriteDocument document;
    std::string error;
    const std::filesystem::path sprites = content::PackRootDirectory() / "sprites";
    // The document is looked up by the lower-case name, "pathtile_10" for the default, while the
    // sprite instance was requested with the name as given.
    if (!content::ReadSpriteDocument(sprites, foundation::AsciiLowerText(tiles->pavement_name_), false, document,
                                     error, false)) {
        ExitWithTilesetError(tiles->pavement_name_, error);
    }
    if (!document.has_autotile) {
        ExitWithTilesetError(tiles->pavement_name_, "missing autotile table");
    }
    tiles->autotile_masks_ = document.autotile_masks;
    tiles->full_frame_ = static_cast<std::uint32_t>(document.autotile_full);

    for (std::uint32_t i = 0; i < kPathSurfaceCount; ++i) {
        tiles->surfaces_[i] = NewInstance(kSurfaceSprites[i]);
    }
    tiles->surface_count_ = static_cast<std::int32_t>(kPathSurfaceCount);
    detail::g_path_tiles_create.Bump();
    return tiles;
}

// A null pointer is accepted and still counted.
void PathTiles::Destroy(std::unique_ptr<PathTiles> tiles) {
    tiles.reset();
    detail::g_path_tiles_destroy.Bump();
}

PathTiles::~PathTiles() {
    Release(pavement_);
    Release(grass_);
    Release(beach_edge_);
    for (SpriteInstance*& surface : surfaces_) {
        Release(surface);
    }
    game::GameContext& context = game::GameContext::Get();
    // Tests for itself first, so that destroying older path tiles leaves the slot of newer ones
    // alone.
    if (context.pathTiles == this) {
        context.pathTiles = nullptr;
    }
}

void PathTiles::BurnFrame(SpriteInstance* sprite, std::int32_t frame, WorldPoint point) {
    if (sprite != nullptr) {
        sprite->SetFrame(frame);
        sprite->Burn(point);
    }
}

// The flag word is copied before any neighbour changes, and the layers are chosen from that copy.
// Without a map view every burn is skipped, but the mask updates still run, so the grid stays
// correct for a later redraw.
void PathTiles::DrawTile(std::uint32_t column, std::uint32_t row, bool remove) {
    Grid* grid = game::GameContext::Get().grid;
    if (grid == nullptr || column > kLastTile || row < 1 || row > kLastTile) {
        return;
    }
    const std::uint32_t flags = grid->CellAt(column, row).flags;
    const WorldPoint bottom = grid->TileToWorld(column, row, kTileBottom);
    MapViewServices* view = GetMapViewServices();
    std::optional<ScreenPoint> cache_point;
    if (view != nullptr) {
        const ScreenPoint screen = view->WorldToScreen(bottom);
        const ScreenPoint scroll = view->ScrollOffset();
        // The corner of the tile's place, as opposed to the bottom point kept in cache_point. With
        // screen (100, 50) and scroll (400, 200) the bottom is (500, 250) and the corner (469,
        // 218).
        const ScreenPoint place{screen.x + scroll.x - kDiamondLeft, screen.y + scroll.y - kDiamondTop};
        if (place.x < 0 || place.y < 0) {
            return;
        }
        cache_point = ScreenPoint{screen.x + scroll.x, screen.y + scroll.y};
        // The ground has to come back first, because burns stay in the cache and old edges would
        // otherwise show through. Grass, paving surface and path or edges follow in that order,
        // each over the one before.
        if (pavement_ != nullptr) {
            view->RestoreGround(place.x, place.y, pavement_->FramePixels(0, static_cast<std::int32_t>(full_frame_)));
        }
        if ((flags & tile_flags::kGrassLayer) != 0) {
            BurnFrame(grass_, 0, bottom);
        }
        const std::uint32_t surface = (flags & tile_flags::kSurface) >> tile_flags::kSurfaceShift;
        // Surface 0 means none, and numbers 1-9 map to indices 0-8. The four-bit field can also
        // hold 10-15, which the count test keeps out of the array.
        if (surface != 0 && static_cast<std::int32_t>(surface - 1) < surface_count_) {
            BurnFrame(surfaces_[surface - 1], 0, bottom);
        }
    }
    if ((flags & tile_flags::kPath) != 0) {
        if (view != nullptr) {
            BurnFrame(pavement_, static_cast<std::int32_t>(full_frame_), bottom);
        }
        // Setting the bits again on every redraw is harmless, since they are OR-ed in.
        UpdateNeighbourMasks(*grid, column, row, true);
    } else {
        const std::uint32_t mask = (flags & tile_flags::kNeighbours) >> tile_flags::kNeighboursShift;
        if (mask != 0 && view != nullptr) {
            // A mask entry of 255 (no frame) is burned too: the sprite shows its last frame.
            BurnFrame((flags & tile_flags::kSand) != 0 ? beach_edge_ : pavement_, autotile_masks_[mask], bottom);
        }
    }
    // The caller should have cleared the path bit already. If it is still set, the branch above
    // burns the full path frame and adds the bits that this call then takes out.
    if (remove) {
        UpdateNeighbourMasks(*grid, column, row, false);
    }
    // Comes last because the burns above may have covered scenery that stands over the tile.
    if (cache_point) {
        ReburnScenery(*cache_point);
    }
}

void PathTiles::UpdateNeighbourMasks(Grid& grid, std::uint32_t column, std::uint32_t row, bool add) {
    for (const std::uint32_t d : kNeighbourOrder) {
        // For d = 6 the bit is 16 + (6 + 4) % 8 = 18, the neighbour's direction 2.
        const TileCoord tile = grid.Neighbour(column, row, d);
        // The neighbour sees this tile in the opposite direction.
        const std::uint32_t bit = 1u << (tile_flags::kNeighboursShift + (d + 4) % kTileDirections);
        GridCell& cell = grid.CellAt(tile);
        cell.flags = add ? (cell.flags | bit) : (cell.flags & ~bit);
        // A path shows its full frame whatever its mask, so only other tiles need redrawing. This
        // also ends the recursion: a tile without the path bit, drawn with remove false, updates
        // no masks.
        if ((cell.flags & tile_flags::kPath) == 0) {
            DrawTile(tile.column, tile.row, false);
        }
    }
}

void PathTiles::ReburnScenery(ScreenPoint cache_point) {
    SceneryServices* scenery = GetSceneryServices();
    if (scenery == nullptr || pavement_ == nullptr) {
        return;
    }
    const std::int32_t left = cache_point.x + pavement_->FrameDrawOffset(0).value_or(0);
    const std::int32_t top = cache_point.y + pavement_->FrameDrawOffset(1).value_or(0);
    // The pavement frame's rectangle in cache coordinates, standing for the area the tile's burns
    // may have touched.
    const ScreenRect box{left, top, left + pavement_->FrameWidth(), top + pavement_->FrameHeight()};
    scenery->ForEachStandingScenery([&box](const BurnedScenery& item) {
        const ScreenRect overlap{std::max(box.left, item.screen_rect.left), std::max(box.top, item.screen_rect.top),
                                 std::min(box.right, item.screen_rect.right),
                                 std::min(box.bottom, item.screen_rect.bottom)};
        // Rectangles that merely touch give an empty overlap and are skipped. For a box from (100,
        // 100) to (164, 132) and an item from (140, 90) to (200, 120), the overlap runs from (140,
        // 100) to (164, 120), at offset (40, 0) in the box.
        if (overlap.left < overlap.right && overlap.top < overlap.bottom && item.sprite != nullptr) {
            item.sprite->BurnClipped(overlap, item.position, {overlap.left - box.left, overlap.top - box.top});
        }
    });
}

void PathTiles::DrawRect(const ScreenRect& rect) {
    const Grid* grid = game::GameContext::Get().grid;
    if (grid == nullptr) {
        return;
    }
    const TileRange range = grid->VisibleTileRange(rect.left, rect.top, rect.right, rect.bottom);
    for (std::int32_t row = range.first_row; row < range.first_row + range.rows; ++row) {
        for (std::int32_t column = range.first_column; column < range.first_column + range.columns; ++column) {
            // A negative coordinate becomes a huge unsigned value, -1 turning into 4294967295, and
            // DrawTile's range test rejects it.
            DrawTile(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row), false);
        }
    }
}

void PathTiles::RedrawAll() {
    const Grid* grid = game::GameContext::Get().grid;
    if (grid == nullptr) {
        return;
    }
    LoadingScreenServices* loading = GetLoadingScreenServices();
    for (std::uint32_t column = 1; column <= kLastTile; ++column) {
        for (std::uint32_t row = 1; row <= kLastTile; ++row) {
            // Paths set mask bits in tiles visited earlier too; those are redrawn through
            // UpdateNeighbourMasks, so one pass is enough.
            if (grid->CellAt(column, row).flags != 0) {
                DrawTile(column, row, false);
            }
        }
        if (column % 4 == 0 && loading != nullptr) {
            // Runs from 4 / 256 + 0.5 = 0.515625 to 0.984375 at column 124, so this work fills the
            // second half of the progress range.
            loading->ShowLoadingProgress(static_cast<float>(column) / 256.0f + 0.5f);
        }
    }
}

std::uint32_t PathTiles::SetSurface(std::uint32_t column, std::uint32_t row, std::uint32_t surface) {
    Grid* grid = game::GameContext::Get().grid;
    if (grid == nullptr) {
        return 0;
    }
    GridCell& cell = grid->CellAt(column, row);
    // Other flags, including path and mask bits, are kept. A surface of 18 is stored as 2. The
    // coordinates go to the grid unchecked here, so the caller must pass valid ones.
    cell.flags = (cell.flags & ~tile_flags::kSurface) | ((surface & 0xF) << tile_flags::kSurfaceShift);
    return cell.flags;
}

std::int32_t PathTiles::GetVariantNumber() const {
    std::int32_t number = 0;
    // Stops at the first character that is not a digit: "PathTile_7b" gives 7. A name shorter than
    // ten characters gives 0.
    for (std::size_t i = 9; i < 11 && i < pavement_name_.size(); ++i) {
        // The cast matters because isdigit is undefined for negative char values.
        const auto c = static_cast<unsigned char>(pavement_name_[i]);
        if (!std::isdigit(c)) {
            break;
        }
        number = number * 10 + (c - '0');
    }
    return number;
}

}  // namespace tdm::object
