// Placing buildings and scenery and painting surfaces: the acceptance tests
// that say whether a catalogue entry may go at a tile, and the operations
// that pay for it and create the object or paint the tile. The placement
// modes, the command layer and the bots share them; the dozer's test and
// removal stand beside them.
//
// Every operation works on the world passed in: its grid, its object
// manager, its player's cash and its day's figures. Main thread only.
#pragma once

#include <cstdint>

#include "content/BuildingDefinition.h"
#include "content/SceneryDefinition.h"

namespace tdm::world {
class World;
}

namespace tdm::ui {

// Tile flag bits that surfaces read and write.
inline constexpr std::uint32_t kSurfaceBase = 0x80000001u;  // both: the tile takes a surface
inline constexpr std::uint32_t kGrassAnywhere = 0x40u;
inline constexpr std::uint32_t kGrassBits = 0x7000u;
inline constexpr std::uint32_t kPavementBit = 0x10000000u;
inline constexpr std::uint32_t kPavementMark = 0x80u;
inline constexpr std::uint32_t kDozerBlockingNeighbour = 0x10u;

// A scenery entry of category "paths" with a path flag is grass; without
// one it is pavement.
[[nodiscard]] bool IsGrassSurface(const content::SceneryDefinition& entry);

// The building footprint test of the entry at (x, y) with its size, its
// placement layer and its terrain mask, without a preview. False for a
// rotation above 3 or an entry without a footprint.
[[nodiscard]] bool CanPlaceBuildingAt(const world::World& world, const content::BuildingDefinition& entry,
                                      std::int32_t x, std::int32_t y, std::int32_t rotation);
// The first tile, row by row, where CanPlaceBuildingAt gives true (the
// search of FindBuildingPlace); false when there is none.
[[nodiscard]] bool FindBuildingPlaceFor(const world::World& world, const content::BuildingDefinition& entry,
                                        std::int32_t rotation, std::int32_t& x, std::int32_t& y);
// The scenery footprint test of the entry at (x, y).
[[nodiscard]] bool CanPlaceSceneryAt(const world::World& world, const content::SceneryDefinition& entry,
                                     std::int32_t x, std::int32_t y, std::int32_t direction);
// Grass needs both kSurfaceBase bits or kGrassAnywhere and neither grass nor
// pavement; pavement needs both kSurfaceBase bits and no pavement (grass
// under it is fine).
[[nodiscard]] bool CanTakeSurface(const world::World& world, const content::SceneryDefinition& entry, std::int32_t x,
                                  std::int32_t y);

// When the cash less the build price stays above zero: pays (cash, costs and
// construction costs of the day, one more building constructed) and posts
// the building's creation to the world; true. Otherwise false, nothing
// changed.
[[nodiscard]] bool PlaceBuildingAt(world::World& world, const content::BuildingDefinition& entry, std::int32_t x,
                                   std::int32_t y, std::int32_t rotation);
// When the cash covers the price (equal is enough): posts the item's
// creation, then pays (cash, costs and scenery costs of the day); true.
// Otherwise false, nothing changed.
[[nodiscard]] bool PlaceSceneryAt(world::World& world, const content::SceneryDefinition& entry, std::int32_t x,
                                  std::int32_t y, std::int32_t direction);
// Pays the entry's cost and paints the tile (grass or pavement), redrawing
// it. The caller has checked CanTakeSurface and the cash.
void PaintSurfaceTile(world::World& world, const content::SceneryDefinition& entry, std::int32_t x, std::int32_t y);

// Whether the building tree still locks the kind: only a kind that requires
// another building can be locked (the world's query also answers true for a
// kind that requires none, which would keep every such kind off the panels).
[[nodiscard]] bool BuildingKindLocked(const world::World& world, std::int32_t kind);

// With objects on the tile: whether one of them is removable scenery (class
// 1, its entry removable by the player, not waiting for death, state not 4).
// Without: grass, or pavement whose eight neighbours lack bit 0x10.
[[nodiscard]] bool DozerCanRemoveAt(const world::World& world, std::int32_t x, std::int32_t y);
// Removes the first removable scenery (income 0.75 x its cost, no cash), or
// else pavement or grass as DozerCanRemoveAt allows (income and cash 5);
// false when nothing applied.
bool DozerRemoveAt(world::World& world, std::int32_t x, std::int32_t y);

}  // namespace tdm::ui
