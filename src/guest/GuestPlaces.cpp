// The cell tests, the last provider pick, the guests' movement posts and the
// nearest open bar that the targets, the places and the fights share.
#include "guest/GuestPlaces.h"

#include <cmath>

#include "building/Building.h"
#include "content/BuildingDefinition.h"
#include "content/WorldParams.h"
#include "context/GameContext.h"
#include "foundation/FatalInvariant.h"
#include "foundation/GameRandom.h"
#include "guest/Guest.h"
#include "guest/GuestBounds.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/Message.h"
#include "object/MessageHandler.h"
#include "object/TileFlags.h"

namespace tdm::guest {

namespace tf = object::tile_flags;

namespace cells {

bool Walkable(std::uint32_t flags) {
    return ((flags & (tf::kPath | tf::kAroundBuilding)) != 0 && (flags & tf::kBlocked) == 0) ||
           (flags & (tf::kBlocked | tf::kBuilding | tf::kSand)) == tf::kSand;
}

bool ReachableGround(std::uint32_t flags) {
    return (flags & (tf::kPath | tf::kAroundBuilding)) != 0 ||
           (flags & (tf::kBlocked | tf::kBuilding | tf::kSand)) == tf::kSand;
}

bool Beach(std::uint32_t flags) { return (flags & (tf::kBuilding | tf::kSand)) == tf::kSand; }

bool OpenSea(std::uint32_t flags) { return (flags & (tf::kBuilding | tf::kShallowWater)) == tf::kShallowWater; }

bool FreeBeach(std::uint32_t flags) {
    return (flags & (tf::kSand | tf::kBuilding | tf::kBeach | tf::kBlocked)) == tf::kSand;
}

}  // namespace cells

ProviderPick& LastProviderPick() {
    static ProviderPick pick;
    return pick;
}

bool IsWalkablePoint(float x, float y) {
    object::Grid* grid = game::GameContext::Get().grid;
    return grid != nullptr && cells::Walkable(grid->GetCellAtPoint(x, y).flags);
}

void Guest::PostMove(std::int32_t code, std::int32_t flags, std::int32_t data, std::int32_t receiver,
                     std::int32_t extra) {
    object::MessageHandler* handler = game::GetMessageHandler();
    if (handler == nullptr) {
        return;
    }
    object::Message message;
    message.sender = id;
    message.receiver = receiver == -1 ? id : receiver;
    message.type = code;
    message.flags = flags;
    message.data = data;
    message.extra = extra;
    handler->Post(message);
}

object::Grid& GridOf(const char* check) {
    object::Grid* grid = game::GameContext::Get().grid;
    if (grid == nullptr) {
        foundation::FatalInvariant(check, "no grid");
    }
    return *grid;
}

double Fraction() { return foundation::GameRand() / 32767.0; }

std::int32_t SlotCommodity(std::int32_t building_type, std::int32_t slot) {
    const content::WorldParams* params = content::WorldParams::Get();
    if (params == nullptr || building_type < 0 ||
        static_cast<std::size_t>(building_type) >= params->buildings.size()) {
        return -1;
    }
    const content::BuildingDefinition& def = params->buildings[static_cast<std::size_t>(building_type)];
    if (slot < 0 || slot >= def.commodity_count || static_cast<std::size_t>(slot) >= def.commodity_ids.size()) {
        return -1;
    }
    const std::int32_t commodity = def.commodity_ids[static_cast<std::size_t>(slot)];
    return commodity >= 0 && commodity < params->commodity_count ? commodity : -1;
}

namespace {

// Whether the building's type sells a commodity of the family.
bool SellsFamily(const building::Building& building, std::int32_t family) {
    const content::WorldParams* params = content::WorldParams::Get();
    if (building.definition == nullptr || params == nullptr || family < 0) {
        return false;
    }
    const content::BuildingDefinition& def = *building.definition;
    for (std::int32_t slot = 0; slot < def.commodity_count && slot < static_cast<std::int32_t>(def.commodity_ids.size());
         ++slot) {
        if (params->GetCommodityFamilyOf(def.commodity_ids[static_cast<std::size_t>(slot)]) == family) {
            return true;
        }
    }
    return false;
}

}  // namespace

building::Building* FindNearestOpenBar(object::TileCoord tile) {
    const object::Manager* objects = game::GetObjectManager();
    const content::WorldParams* params = content::WorldParams::Get();
    if (objects == nullptr || objects->buildings().empty()) {
        return nullptr;
    }
    const std::int32_t alcohol = params != nullptr ? params->GetCommodityFamilyId("ALCOHOL") : -1;
    building::Building* nearest = nullptr;
    double best = 50000.0;
    for (object::Base* object : objects->buildings()) {
        building::Building* building = building::AsBuilding(object);
        if (building == nullptr || !building->IsOpen() || !SellsFamily(*building, alcohol)) {
            continue;
        }
        const object::TileCoord at = building->GetTile();
        const double dc = static_cast<double>(at.column) - static_cast<double>(tile.column);
        const double dr = static_cast<double>(at.row) - static_cast<double>(tile.row);
        const double distance = std::sqrt(dc * dc + dr * dr);
        if (distance < best) {
            best = distance;
            nearest = building;
        }
    }
    return nearest != nullptr ? nearest : building::AsBuilding(objects->buildings().front());
}

std::optional<object::TileCoord> FindBarTile(Guest& guest, bool fall_back_on_bar) {
    const building::Building* bar = FindNearestOpenBar(guest.GetTile());
    const object::Grid* grid = game::GameContext::Get().grid;
    if (bar == nullptr || grid == nullptr) {
        return std::nullopt;
    }
    const object::TileCoord home = bar->GetTile();
    object::TileCoord found = home;
    const bool drawn = RepeatBounded(guest.id, "the bar tile draw", kDrawTryLimit, [&] {
        const std::int64_t column = static_cast<std::int64_t>(home.column) + foundation::GameRand() % 15 - 7;
        const std::int64_t row = static_cast<std::int64_t>(home.row) + foundation::GameRand() % 15 - 7;
        if (column < 0 || column > 127 || row < 0 || row > 127 ||
            !cells::Walkable(grid->GetTileFlags(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row)))) {
            return false;
        }
        found = {static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row)};
        return true;
    });
    if (!drawn && !fall_back_on_bar) {
        return std::nullopt;
    }
    return found;
}

}  // namespace tdm::guest
