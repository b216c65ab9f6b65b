// The placement questions over the live world.
#include "headless/bot/LiveQueries.h"

#include <string>

#include "content/BuildingDefinition.h"
#include "content/SceneryDefinition.h"
#include "content/WorldParams.h"
#include "context/GameContext.h"
#include "headless/bot/WorldSnapshot.h"
#include "object/Grid.h"
#include "ui/placement/PlacementOperations.h"

namespace tdm::test {

namespace {

// Answers placement questions by first refusing what can be ruled out cheaply and then asking the
// shared placement test. The two placement methods take the same path: the game context must hold
// a grid and a world, the key must name a definition, and the rotation or direction and the tile
// must be in range. Only then is the ui test called, so it gets a real definition and a tile on
// the grid. The building lookup goes through a one-entry memo held in static variables; the
// scenery lookup searches the catalogue at every call.
constexpr std::int32_t kLivePathsCategory = 1;

// Valid tiles run from 0 to width - 1 and 0 to height - 1: on a grid 64 wide, column 63 passes and
// column 64 fails. The signs are tested first, so the casts to unsigned see no negative number.
bool OnGrid(const object::Grid& grid, std::int32_t column, std::int32_t row) {
    return column >= 0 && row >= 0 && static_cast<std::uint32_t>(column) < grid.width() &&
           static_cast<std::uint32_t>(row) < grid.height();
}

// The definition of the key that the last building question named: a bot's
// tile search asks about one key for many tiles in a row. A pure memo of
// FindBuildingDefinition, refreshed when the catalogue block changes.
const content::BuildingDefinition* BuildingDefinitionOf(std::string_view key) {
    // These three variables are shared by all callers and written without a lock, which relies on
    // the main-thread rule of the header.
    static const content::WorldParams* memo_params = nullptr;
    static std::string memo_key;
    static const content::BuildingDefinition* memo_entry = nullptr;
    const content::WorldParams* params = content::WorldParams::Get();
    // The key is compared exactly although the search behind it folds case, so another spelling of
    // the same key costs a new search but finds the same entry. A key that was not found is
    // remembered too, as null.
    if (params != memo_params || key != memo_key) {
        memo_params = params;
        memo_key = std::string(key);
        memo_entry = bot::FindBuildingDefinition(key);
    }
    return memo_entry;
}

}  // namespace

bool Live::CanPlaceBuilding(std::string_view key, std::int32_t column, std::int32_t row,
                            std::int32_t rotation) {
    const game::GameContext& context = game::GameContext::Get();
    if (context.grid == nullptr || context.world == nullptr) {
        return false;
    }
    const content::BuildingDefinition* entry = BuildingDefinitionOf(key);
    // The order matters: the entry must be known to be non-null before its footprint is read.
    if (entry == nullptr || entry->footprint == nullptr || rotation < 0 || rotation > 3 ||
        !OnGrid(*context.grid, column, row)) {
        return false;
    }
    return ui::CanPlaceBuildingAt(*context.world, *entry, column, row, rotation);
}

bool Live::CanPlaceScenery(std::string_view key, std::int32_t column, std::int32_t row,
                           std::int32_t direction) {
    const game::GameContext& context = game::GameContext::Get();
    if (context.grid == nullptr || context.world == nullptr) {
        return false;
    }
    const content::SceneryDefinition* entry = bot::FindSceneryDefinition(key);
    // Unlike a building, which has rotations 0..3, a scenery item may take directions 0..7.
    if (entry == nullptr || entry->category == kLivePathsCategory || direction < 0 || direction > 7 ||
        !OnGrid(*context.grid, column, row)) {
        return false;
    }
    return ui::CanPlaceSceneryAt(*context.world, *entry, column, row, direction);
}

std::int32_t Live::BeachAreaOfCell(std::int32_t column, std::int32_t row) {
    const object::Grid* grid = game::GameContext::Get().grid;
    // Only the grid is needed here, so this question can be answered even while the context has no
    // world.
    if (grid == nullptr || !OnGrid(*grid, column, row)) {
        return -1;
    }
    // The bounds test above makes both casts value-preserving.
    return grid->GetBeachAreaOfPoint(grid->TileToWorld(static_cast<std::uint32_t>(column),
                                                       static_cast<std::uint32_t>(row), object::kTileBottom));
}

}  // namespace tdm::test

namespace tdm::bot {

Queries& GetLiveQueries() {
    // A function-local static: created once, thread-safe, kept to the end.
    static test::Live live;
    return live;
}

}  // namespace tdm::bot
