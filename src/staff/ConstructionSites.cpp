// A building site on the island grid: the cells taken when the construction
// starts, the built cells stamped when it finishes, the footprint cleared
// when a demolition finishes, and the litter swept off covered cells.
#include "building/Building.h"
#include "context/GameContext.h"
#include "foundation/AsciiCase.h"
#include "foundation/GameRandom.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/Message.h"
#include "object/MessageHandler.h"
#include "object/PathTiles.h"
#include "object/TileFlags.h"
#include "staff/ConstructionManager.h"
#include "staff/ConstructionSites_internal.h"
#include "world/World.h"
#include "world/managers/CleaningManager.h"

namespace tdm::staff {

namespace {

namespace tf = object::tile_flags;

// A placement value equal to this marks a cell beside the building: it is neither taken nor later
// cleared. Combined with other bits, as in 0x201, the cell is taken and still gets the margin
// treatment.
constexpr std::uint32_t kMargin = 0x200;
constexpr std::uint32_t kKeepsFree = 1u << 27;  // a placement cell that leaves the free bits alone
// Compared with the whole body layer value, so a cell with further bits set does not count as
// body.
constexpr std::uint32_t kBody = 1;
constexpr std::uint8_t kCleanerClass = 11;
constexpr std::int32_t kChangeState = 3;
constexpr std::int32_t kLitterGone = 3;
constexpr std::int32_t kLetGo = 44;

// Redraws a tile; with the neighbour update the tile also leaves its
// neighbours' path masks.
void Redraw(object::TileCoord tile, bool neighbour_update) {
    // Without path tiles nothing is drawn; the cell flags set by the callers stand on their own.
    if (object::PathTiles* tiles = game::GameContext::Get().pathTiles; tiles != nullptr) {
        tiles->DrawTile(tile.column, tile.row, neighbour_update);
    }
}

// Puts the base plate on the tile (the path tiles do it when they exist).
void SetSurface(object::Grid& grid, object::TileCoord tile, std::uint32_t surface) {
    if (object::PathTiles* tiles = game::GameContext::Get().pathTiles; tiles != nullptr) {
        tiles->SetSurface(tile.column, tile.row, surface);
        return;
    }
    object::GridCell& cell = grid.CellAt(tile);
    // The old surface bits go first, or the two numbers would be merged. The low four bits of the
    // new one are kept, so 18 would be stored as 2.
    cell.flags = (cell.flags & ~tf::kSurface) | ((surface & 0xFu) << tf::kSurfaceShift);
}

// Walks cell by cell in one direction. A count of zero or less returns the tile unchanged, which a
// building one cell wide or high relies on.
object::TileCoord Steps(const object::Grid& grid, object::TileCoord tile, std::uint32_t direction,
                        std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) {
        tile = grid.Neighbour(tile.column, tile.row, direction);
    }
    return tile;
}

// Either both pointers are set or both are null, so callers test the building alone before using
// the grid. Neither object is owned here.
struct Site {
    building::Building* building = nullptr;
    object::Grid* grid = nullptr;
};

// The building with its definition and sprite, and the grid; none when one is missing.
Site FindSite(std::int32_t id) {
    Site site{detail::FindSiteBuilding(id), game::GameContext::Get().grid};
    if (site.building == nullptr || site.building->definition == nullptr || site.building->sprite == nullptr ||
        site.grid == nullptr) {
        return {};
    }
    return site;
}

}  // namespace

// Takes the cells through the footprint table when the definition has one, otherwise as a plain
// rectangle with a ring of path around it. Both ways then open the serve tile and set the
// building's top position.
void ConstructionManager::MarkSite(std::int32_t building) {
    const Site site = FindSite(building);
    if (site.building == nullptr) {
        return;
    }
    object::Grid& grid = *site.grid;
    const content::BuildingDefinition& definition = *site.building->definition;
    const object::TileCoord anchor = site.building->GetTile();
    const std::int32_t rotation = site.building->Rotation();
    const bool odd = (rotation & 1) != 0;
    // A quarter turn swaps the sides: a building 3 wide and 2 high at rotation 1 is walked as 2
    // rows of 3 cells.
    const std::int32_t across = odd ? definition.height : definition.width;
    const std::int32_t along = odd ? definition.width : definition.height;
    const bool footprint = definition.footprint != nullptr;
    if (footprint) {
        // Phase 0 with kind 2 is the pass that takes the cells; the stamp looks the site up again
        // by id.
        StampFootprint(anchor, 0, 2, building);
    } else {
        object::TileCoord row_start = anchor;
        for (std::int32_t i = 0; i < across; ++i) {
            if (i > 0) {
                row_start = grid.Neighbour(row_start.column, row_start.row, object::kUpLeft);
            }
            object::TileCoord tile = row_start;
            for (std::int32_t k = 0; k < along; ++k) {
                if (k > 0) {
                    tile = grid.Neighbour(tile.column, tile.row, object::kUpRight);
                }
                object::GridCell& cell = grid.CellAt(tile);
                // The free land bit has to go along with the taking, so that a cell does not read
                // as both occupied and free.
                cell.flags = (cell.flags | tf::kBuilding) & ~tf::kFreeLand;
                if ((cell.flags & tf::kGrass) != 0) {
                    cell.flags |= tf::kAroundBuilding;
                }
            }
        }
    }
    // Width and height go in unswapped here, unlike in the loops above, because the rotation is
    // handed over with them.
    const object::WorldPoint serve = object::Grid::GetFootprintOffsetPoint(
        anchor.column, anchor.row, static_cast<std::uint32_t>(definition.width),
        static_cast<std::uint32_t>(definition.height), static_cast<float>(definition.serve_point[0]),
        static_cast<float>(definition.serve_point[1]), static_cast<std::uint32_t>(rotation));
    // Must follow the marking above, which strips the free land bit: if the serve tile lies inside
    // the building it gets the bit back while staying marked as building.
    grid.CellAt(grid.PointToTile(serve.x, serve.y)).flags |= tf::kFreeLand | tf::kAroundBuilding;
    if (!footprint) {
        // Starts on the ring's corner diagonally below the anchor. Each step moves before it
        // marks, so this corner is marked last, when the fourth side closes the ring.
        object::TileCoord tile = Steps(grid, Steps(grid, anchor, object::kDownRight, 1), object::kDownLeft, 1);
        const std::uint32_t sides[4] = {object::kUpLeft, object::kUpRight, object::kDownRight, object::kDownLeft};
        // One step more than the building's side, to turn each corner. For 2 by 3 cells the sides
        // are 3, 4, 3 and 4 steps, 14 cells in all: the 4 by 5 outline less the 6 inside.
        const std::int32_t lengths[4] = {across + 1, along + 1, across + 1, along + 1};
        for (std::size_t side = 0; side < 4; ++side) {
            for (std::int32_t step = 0; step < lengths[side]; ++step) {
                tile = grid.Neighbour(tile.column, tile.row, sides[side]);
                object::GridCell& cell = grid.CellAt(tile);
                if ((cell.flags & tf::kGrass) != 0) {
                    cell.flags |= tf::kPath | tf::kAroundBuilding;
                    Redraw(tile, false);
                }
            }
        }
    }
    // The anchor is the lowest corner, so the top one lies one step less than the size away on
    // both axes; a building of one cell keeps the anchor.
    const object::TileCoord top = Steps(grid, Steps(grid, anchor, object::kUpRight, site.building->grid_h - 1),
                                        object::kUpLeft, site.building->grid_w - 1);
    site.building->SetTopWorldPosition(grid.TileToWorld(top.column, top.row, object::kTileTop));
}

// Applies the footprint layers cell by cell. Phase 0 with kind 2 takes the site, phase 1 with kind
// 2 adds the built bits, and phase 1 with kind 3 releases the body cells. Other pairs change no
// cell.
void ConstructionManager::StampFootprint(object::TileCoord anchor, std::int32_t phase, std::int32_t kind,
                                         std::int32_t building) {
    const Site site = FindSite(building);
    if (site.building == nullptr || site.building->definition->footprint == nullptr) {
        return;
    }
    object::Grid& grid = *site.grid;
    const content::BuildingDefinition& definition = *site.building->definition;
    const tables::BuildingFootprint& footprint = *definition.footprint;
    std::uint32_t baseplate = 0;
    if (!definition.baseplates.empty()) {
        // Drawn once before the walk so that the whole site shares one plate. The draw is made for
        // each phase and kind, so moving it changes how many random numbers are used. With 3
        // plates a draw of 7 picks index 1.
        const auto draw = static_cast<std::uint32_t>(foundation::GameRand());
        baseplate = static_cast<std::uint32_t>(definition.baseplates[draw % definition.baseplates.size()]);
    }
    detail::WalkSite(grid, definition, anchor, site.building->Rotation(), [&](const detail::SiteCell& at) {
        const auto layer = [&](std::size_t index) { return footprint.cells[index][at.layer_row][at.layer_column]; };
        const std::uint32_t p = layer(tables::kFootprintPlacement);
        const std::uint32_t w = layer(tables::kFootprintWork);
        const std::uint32_t d = layer(tables::kFootprintDepth);
        const std::uint32_t b = layer(tables::kFootprintBody);
        object::GridCell& cell = grid.CellAt(at.tile);
        // The path and terrain tests below read this copy, so they see the cell as it was before
        // this pass changed it.
        const std::uint32_t before = cell.flags;
        if (phase == 1 && kind == 2) {
            // Just the built bits of the work layer are added; whatever else that layer holds is
            // ignored in this phase.
            cell.flags |= w & tf::kBuilt;
            return;
        }
        if (phase == 1 && kind == 3) {
            if (b == kBody) {
                cell.flags &= ~tf::kBuilding;
                // Free land comes back on grass and sand alone; on other ground the cell merely
                // loses its building bit.
                if ((before & (tf::kGrass | tf::kSand)) != 0) {
                    cell.flags |= tf::kFreeLand;
                }
            }
            return;
        }
        if (phase != 0 || kind != 2) {
            return;
        }
        if ((b & tf::kSurface) != 0) {
            if ((before & tf::kPath) != 0) {
                cell.flags &= ~(tf::kPath | tf::kAroundBuilding);
                // The neighbour update is needed here because a path disappears and the adjoining
                // paths must stop connecting to it.
                Redraw(at.tile, true);
            }
            // Cleared on sand too, where no new plate is laid further down, so such a cell ends up
            // with no surface.
            cell.flags &= ~tf::kSurface;
            Redraw(at.tile, false);
            RemoveLitterOnTile(at.tile.column, at.tile.row);
        }
        // Zero and the bare margin value leave the cell untaken. A value with bit 27 takes the
        // cell but keeps its free bits.
        if (p != 0 && p != kMargin) {
            cell.flags |= tf::kBuilding;
            if ((p & kKeepsFree) == 0) {
                cell.flags &= ~(tf::kFreeDeep | tf::kFreeShallow | tf::kFreeLand);
            }
        }
        // Zero means no depth given and keeps the present height; otherwise the low 16 bits are
        // stored.
        if (d != 0) {
            cell.height = static_cast<std::uint16_t>(d & 0xFFFFu);
        }
        // Has to come after the free bits are stripped above, so that a taken cell can still be
        // opened where the work layer asks for it.
        cell.flags |= w & (tf::kFreeShallow | tf::kFreeLand);
        // A bit test, not the equality used above: 0x201 passes both, so on grass that cell is
        // taken and also opened as path.
        if ((p & kMargin) != 0 && (before & tf::kGrass) != 0) {
            cell.flags |= tf::kFreeLand | tf::kPath | tf::kAroundBuilding;
            Redraw(at.tile, false);
        }
        // Grass outside the body turns into path; body cells and other ground get the around bit
        // without a path.
        if ((w & tf::kFreeLand) != 0) {
            if ((before & tf::kGrass) != 0 && b != kBody) {
                cell.flags |= tf::kPath | tf::kAroundBuilding;
                Redraw(at.tile, false);
            } else {
                cell.flags |= tf::kAroundBuilding;
            }
        }
        if ((b & tf::kSurface) != 0 && (before & tf::kSand) == 0) {
            // The plate goes in before the redraw, so the tile is drawn with its new surface.
            SetSurface(grid, at.tile, baseplate);
            Redraw(at.tile, false);
        }
        if (b == kBody) {
            // Kept last so that the body wins: it withdraws any free land the work layer or the
            // margin has just granted.
            cell.flags = (cell.flags | tf::kBuilding) & ~tf::kFreeLand;
        }
    });
}

// Needs the building to be still findable by id with its definition and sprite, so it has to run
// before the building is removed. Without a footprint table the grid stays as it is.
void ConstructionManager::ClearSite(std::int32_t building) {
    const Site site = FindSite(building);
    if (site.building == nullptr || site.building->definition->footprint == nullptr) {
        return;
    }
    object::Grid& grid = *site.grid;
    const tables::BuildingFootprint& footprint = *site.building->definition->footprint;
    detail::WalkSite(grid, *site.building->definition, site.building->GetTile(), site.building->Rotation(),
                     [&](const detail::SiteCell& at) {
                         const std::uint32_t p =
                             footprint.cells[tables::kFootprintPlacement][at.layer_row][at.layer_column];
                         // Skips the cells the stamp did not take: 0 and 0x200 both mask to 0,
                         // while 0x201 leaves 1 and is cleared.
                         if ((p & ~kMargin) == 0) {
                             return;
                         }
                         object::GridCell& cell = grid.CellAt(at.tile);
                         // Copied before the clearing; the terrain decides which free bit the cell
                         // gets back.
                         const std::uint32_t terrain = cell.flags;
                         cell.flags &= ~(tf::kBuilding | tf::kAroundBuilding | tf::kBuilt | tf::kSurface |
                                         tf::kFreeShallow | tf::kFreeLand);
                         cell.height = 0;
                         Redraw(at.tile, false);
                         // At most one free bit is returned, with land tested first, then shallow
                         // water, then deep sea. A cell with none of these stays without one.
                         if ((terrain & (tf::kGrass | tf::kSand)) != 0) {
                             cell.flags |= tf::kFreeLand;
                         } else if ((terrain & tf::kShallowWater) != 0) {
                             cell.flags |= tf::kFreeShallow;
                         } else if ((terrain & tf::kDeepSea) != 0) {
                             cell.flags |= tf::kFreeDeep;
                         }
                     });
}

// Tells each litter object on the tile to go and the cleaners to drop it. Does nothing without a
// grid, object manager or message handler, but a missing world or cleaning manager just skips the
// check for running jobs.
void ConstructionManager::RemoveLitterOnTile(std::uint32_t column, std::uint32_t row) {
    const object::TileCoord tile{column, row};
    object::Grid* grid = game::GameContext::Get().grid;
    object::Manager* objects = game::GetObjectManager();
    object::MessageHandler* handler = game::GetMessageHandler();
    if (grid == nullptr || objects == nullptr || handler == nullptr) {
        return;
    }
    world::World* world = game::GetWorld();
    world::CleaningManager* cleaning = world != nullptr ? world->cleaning() : nullptr;
    // A copy: the messages may move objects between cells.
    const std::vector<std::int32_t> ids = grid->CellAt(tile).objects;
    for (const std::int32_t id : ids) {
        object::Base* litter = objects->FindById(id);
        // An id whose object is gone is passed over, as is anything not named exactly "Litter",
        // upper or lower case aside.
        if (litter == nullptr || !foundation::EqualsIgnoringAsciiCase(litter->name, "Litter")) {
            continue;
        }
        // Litter a cleaner is already working on is left to that job.
        if (cleaning != nullptr && cleaning->GetJobStatus(id) == world::CleaningJobStatus::Cleaning) {
            continue;
        }
        object::Message gone;
        gone.sender = id;
        // The litter is both sender and receiver, so the state change reaches the object itself.
        gone.receiver = id;
        gone.type = kChangeState;
        gone.data = kLitterGone;
        handler->Post(gone);
        litter->waiting_for_death = true;
        object::Message let_go;
        // The sender tells the cleaners which litter is meant; no receiver is set because the
        // message goes to the whole class.
        let_go.sender = id;
        let_go.type = kLetGo;
        world::World::PostMessageToClass(*handler, kCleanerClass, let_go);
    }
}

}  // namespace tdm::staff
