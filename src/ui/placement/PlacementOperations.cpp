/*
 * Acceptance tests and the operations behind them for buildings, scenery, painted surfaces and the
 * dozer, all working on the world passed in. The tests pass a catalogue entry to the shared
 * footprint checks or read one tile's flag bits, and they change nothing. Buildings and scenery
 * are paid for here, but their creation is posted to the world as a command, while surfaces are
 * written straight into the grid cell. The operations check at most the cash, so a caller runs the
 * matching test first. Costs go to the player's cash and to the day's figures together, so the two
 * must be kept in step.
 */
#include "ui/placement/PlacementOperations.h"

#include <array>

#include "building/Scenery.h"
#include "content/WorldParams.h"
#include "foundation/AsciiCase.h"
#include "object/Base.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/Message.h"
#include "object/PathTiles.h"
#include "ui/placement/FootprintTests.h"
#include "world/World.h"
#include "world/WorldCreation.h"

namespace tdm::ui {

namespace {

constexpr std::uint8_t kSceneryClass = 1;
constexpr std::uint8_t kBuildingClass = 2;
// The state value that makes RemovableScenery pass over an item, so that one already leaving is
// not removed a second time.
constexpr std::uint32_t kSceneryBeingRemoved = 4;
// Earned for one surface tile, added both to the cash and to the day's demolition income.
constexpr float kDozerIncome = 5.0f;

// x is the column and y the row. A negative value wraps in the cast: -1 becomes 4294967295.
object::TileCoord Tile(std::int32_t x, std::int32_t y) {
    return {static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)};
}

// The creation message from the world to the world for a class id.
object::Message CreationMessage(std::uint8_t class_id) {
    object::Message message;
    message.sender = object::kWorldId;
    message.receiver = object::kWorldId;
    message.type = 0;
    message.flags = 0;
    message.data = class_id;
    return message;
}

// Every bit of `bits` must be set, not just one: flags 0x10000001 fail kSurfaceBase (0x80000001)
// because only its low bit is there.
bool HasBits(std::uint32_t flags, std::uint32_t bits) { return (flags & bits) == bits; }

// The pavement bit alone is not enough; both base bits must be set as well, so 0x90000001 is
// pavement and 0x10000001 is not.
bool IsPavement(std::uint32_t flags) { return HasBits(flags, kSurfaceBase) && (flags & kPavementBit) != 0; }

// One neighbour with bit 0x10 in any of the eight directions is enough. Only pavement removal asks
// this; grass and scenery go regardless of their neighbours.
bool NeighbourBlocksDozer(const object::Grid& grid, object::TileCoord tile) {
    for (std::uint32_t d = 0; d < 8; ++d) {
        const object::TileCoord next = object::StepTileInDirection(grid.width(), grid.height(), tile.column, tile.row, d);
        if ((grid.CellAt(next).flags & kDozerBlockingNeighbour) != 0) {
            return true;
        }
    }
    return false;
}

// The first removable scenery object on the tile, or null.
building::Scenery* RemovableScenery(const world::World& world, object::TileCoord tile) {
    // The cell holds ids, not pointers, so an id may no longer lead to an object and is then
    // skipped.
    for (const std::int32_t id : world.grid()->CellAt(tile).objects) {
        object::Base* object = world.objects()->FindById(id);
        if (object == nullptr || object->type != kSceneryClass || object->waiting_for_death ||
            object->state == kSceneryBeingRemoved) {
            continue;
        }
        // The cast relies on the class test above: anything that is not scenery has already been
        // skipped.
        auto* scenery = static_cast<building::Scenery*>(object);
        if (scenery->definition != nullptr && scenery->definition->user_remove != 0) {
            return scenery;
        }
    }
    return nullptr;
}

// Does not test the cash; callers do that first. The same price goes to all three figures, so
// scenery costs remain a part of the day's total costs.
void PayForScenery(world::World& world, float price) {
    world.player()->cash -= price;
    world.finances.costs_today += price;
    world.finances.scenery_cost_today += price;
}

// The footprint request of an entry placed without a preview.
BuildingFootprintRequest PlacementRequest(const content::BuildingDefinition& entry, std::int32_t rotation) {
    // The preview stays off, so the colours and the highlighter keep their defaults. The footprint
    // pointer is borrowed from the entry, which must outlive the request.
    BuildingFootprintRequest request;
    request.width = entry.width;
    request.height = entry.height;
    request.rotation = rotation;
    request.footprint = entry.footprint.get();
    request.placement = entry.build_on_mask;
    return request;
}

}  // namespace

bool IsGrassSurface(const content::SceneryDefinition& entry) { return entry.path_flag != 0; }

bool CanPlaceBuildingAt(const world::World& world, const content::BuildingDefinition& entry, std::int32_t x,
                        std::int32_t y, std::int32_t rotation) {
    return CheckBuildingFootprint(*world.grid(), *world.objects(), PlacementRequest(entry, rotation), Tile(x, y));
}

// x and y are written only when a place is found; on false the caller's values stay as they were.
bool FindBuildingPlaceFor(const world::World& world, const content::BuildingDefinition& entry,
                          std::int32_t rotation, std::int32_t& x, std::int32_t& y) {
    object::TileCoord found;
    if (!FindBuildingPlace(*world.grid(), *world.objects(), PlacementRequest(entry, rotation), found)) {
        return false;
    }
    x = static_cast<std::int32_t>(found.column);
    y = static_cast<std::int32_t>(found.row);
    return true;
}

bool CanPlaceSceneryAt(const world::World& world, const content::SceneryDefinition& entry, std::int32_t x,
                       std::int32_t y, std::int32_t direction) {
    return CheckSceneryFootprint(*world.grid(), *world.objects(), entry.width, entry.height, direction, entry.build_on,
                                 Tile(x, y));
}

bool CanTakeSurface(const world::World& world, const content::SceneryDefinition& entry, std::int32_t x,
                    std::int32_t y) {
    const std::uint32_t flags = world.grid()->CellAt(Tile(x, y)).flags;
    // Grass can go on a tile with flags 0x40 alone, but not on 0x1040, since one grass bit already
    // counts as grass.
    if (IsGrassSurface(entry)) {
        return (HasBits(flags, kSurfaceBase) || (flags & kGrassAnywhere) != 0) &&
               (flags & (kPavementBit | kGrassBits)) == 0;
    }
    // Grass bits are not looked at: 0x80007001 takes pavement, and the grass stays recorded
    // beneath it.
    return HasBits(flags, kSurfaceBase) && (flags & kPavementBit) == 0;
}

// Tests only the cash, not the footprint; CanPlaceBuildingAt answers that.
bool PlaceBuildingAt(world::World& world, const content::BuildingDefinition& entry, std::int32_t x, std::int32_t y,
                     std::int32_t rotation) {
    const auto price = static_cast<float>(entry.build_cost);
    world::Player& player = *world.player();
    // The balance must stay above zero: with a price of 500, a cash of 500 is refused and 501
    // leaves 1. PlaceSceneryAt differs and lets the cash reach exactly zero.
    if (!(player.cash - price > 0.0f)) {
        return false;
    }
    player.cash -= price;
    ++world.statistics.buildings_constructed;
    world.finances.costs_today += price;
    world.finances.construction_cost_today += price;
    world::BuildingCreation creation;
    world::CopyCreationText(creation.key, sizeof creation.key, entry.key);
    creation.column = x;
    creation.row = y;
    creation.rotation = rotation;
    world.PostPlaceCommand(CreationMessage(kBuildingClass), &creation);
    return true;
}

bool PlaceSceneryAt(world::World& world, const content::SceneryDefinition& entry, std::int32_t x, std::int32_t y,
                    std::int32_t direction) {
    const auto price = static_cast<float>(entry.cost);
    if (!(world.player()->cash - price >= 0.0f)) {
        return false;
    }
    world::SceneryCreation creation;
    world::CopyCreationText(creation.type_key, sizeof creation.type_key, entry.key);
    world::CopyCreationText(creation.name, sizeof creation.name, entry.name);
    creation.column = x;
    creation.row = y;
    creation.has_frame = true;
    // The direction travels as the item's frame in one byte, so only values from 0 to 255 survive
    // the cast.
    creation.frame = static_cast<std::uint8_t>(direction);
    creation.owner_building = world::kNoOwnerBuilding;
    world.PostPlaceCommand(CreationMessage(kSceneryClass), &creation);
    PayForScenery(world, price);
    return true;
}

void PaintSurfaceTile(world::World& world, const content::SceneryDefinition& entry, std::int32_t x, std::int32_t y) {
    PayForScenery(world, static_cast<float>(entry.cost));
    object::GridCell& cell = world.grid()->CellAt(Tile(x, y));
    // Bits are added and none cleared. Pavement laid on grass turns 0x80007001 into 0x90007081,
    // which lets the dozer uncover the grass again later.
    cell.flags |= IsGrassSurface(entry) ? kGrassBits : (kPavementBit | kPavementMark);
    // The cell's flags are written before the redraw is asked for. A world without path tiles
    // still gets its flags changed.
    if (object::PathTiles* tiles = world.path_tiles(); tiles != nullptr) {
        tiles->DrawTile(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), false);
    }
}

bool DozerCanRemoveAt(const world::World& world, std::int32_t x, std::int32_t y) {
    const object::Grid& grid = *world.grid();
    const object::TileCoord tile = Tile(x, y);
    const object::GridCell& cell = grid.CellAt(tile);
    // Once anything stands on the tile, its objects alone decide: grass under an object that can't
    // be removed gives false.
    if (!cell.objects.empty()) {
        return RemovableScenery(world, tile) != nullptr;
    }
    if ((cell.flags & kGrassBits) != 0) {
        return true;
    }
    return IsPavement(cell.flags) && !NeighbourBlocksDozer(grid, tile);
}

bool DozerRemoveAt(world::World& world, std::int32_t x, std::int32_t y) {
    object::Grid& grid = *world.grid();
    const object::TileCoord tile = Tile(x, y);
    if (building::Scenery* scenery = RemovableScenery(world, tile); scenery != nullptr) {
        // The item books its refund as it leaves (what it pays is what is
        // booked).
        scenery->Remove();
        // Returns before the flat surface income below, so an item's removal never earns that as
        // well.
        return true;
    }
    object::GridCell& cell = grid.CellAt(tile);
    object::PathTiles* tiles = world.path_tiles();
    // Pavement is tried before grass, so on a tile with both and no blocking neighbour one call
    // takes one layer: 0x90007081 becomes 0x80007001, and the next call clears the grass to
    // 0x80000001.
    if (IsPavement(cell.flags) && !NeighbourBlocksDozer(grid, tile)) {
        cell.flags &= ~(kPavementBit | kPavementMark);
        if (tiles != nullptr) {
            tiles->DrawTile(tile.column, tile.row, true);
        }
    } else if ((cell.flags & kGrassBits) != 0) {
        cell.flags &= ~kGrassBits;
        if (tiles != nullptr) {
            tiles->DrawTile(tile.column, tile.row, false);
        }
    } else {
        return false;
    }
    world.finances.demolition_income_today += kDozerIncome;
    world.player()->cash += kDozerIncome;
    return true;
}

bool BuildingKindLocked(const world::World& world, std::int32_t kind) {
    const auto& buildings = world.params()->buildings;
    // The negative test comes before the cast, which would turn -1 into a huge index. An unknown
    // kind counts as not locked.
    if (kind < 0 || static_cast<std::size_t>(kind) >= buildings.size()) {
        return false;
    }
    const std::string& prerequisite = buildings[static_cast<std::size_t>(kind)].prerequisite;
    // An empty prerequisite and "none" in any letter case both mean that no building is required,
    // and the tree is then not asked at all.
    const bool has_tree = !prerequisite.empty() && !foundation::EqualsIgnoringAsciiCase(prerequisite, "none");
    return has_tree && world::World::BuildingLockedByTree(world, kind);
}

}  // namespace tdm::ui
