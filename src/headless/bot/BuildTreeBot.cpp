// The "build-tree-s1" bot.
#include "headless/bot/BuildTreeBot.h"

#include <algorithm>

#include "headless/bot/Queries.h"
#include "headless/bot/WorldSnapshot.h"

namespace tdm::bot {

namespace {

constexpr std::int32_t kTreeFastestSpeed = 2;

bool OnSnapshotGrid(const WorldSnapshot& snapshot, std::int32_t column, std::int32_t row) {
    return column >= 0 && row >= 0 && column < snapshot.gridWidth && row < snapshot.gridHeight;
}

}  // namespace

TileChoice SearchCentre(const WorldSnapshot& snapshot) {
    if (snapshot.buildings.empty()) {
        return {snapshot.gridWidth / 2, snapshot.gridHeight / 2};
    }
    std::int64_t columns = 0;
    std::int64_t rows = 0;
    for (const BuildingInfo& building : snapshot.buildings) {
        columns += building.column;
        rows += building.row;
    }
    const auto count = static_cast<std::int64_t>(snapshot.buildings.size());
    return {static_cast<std::int32_t>(columns / count), static_cast<std::int32_t>(rows / count)};
}

std::optional<TileChoice> FindBuildingTile(const WorldSnapshot& snapshot, Queries& queries,
                                           std::string_view key) {
    const TileChoice centre = SearchCentre(snapshot);
    const std::int32_t rings = std::max(snapshot.gridWidth, snapshot.gridHeight);
    const auto fits = [&](std::int32_t column, std::int32_t row) {
        return OnSnapshotGrid(snapshot, column, row) && queries.CanPlaceBuilding(key, column, row, 0);
    };
    for (std::int32_t ring = 0; ring < rings; ++ring) {
        const std::int64_t top = static_cast<std::int64_t>(centre.row) - ring;
        const std::int64_t bottom = static_cast<std::int64_t>(centre.row) + ring;
        const std::int64_t left = static_cast<std::int64_t>(centre.column) - ring;
        const std::int64_t right = static_cast<std::int64_t>(centre.column) + ring;
        for (std::int64_t row = top; row <= bottom; ++row) {
            const auto r = static_cast<std::int32_t>(row);
            if (row == top || row == bottom) {
                for (std::int64_t column = left; column <= right; ++column) {
                    if (fits(static_cast<std::int32_t>(column), r)) {
                        return TileChoice{static_cast<std::int32_t>(column), r};
                    }
                }
            } else {
                if (fits(static_cast<std::int32_t>(left), r)) {
                    return TileChoice{static_cast<std::int32_t>(left), r};
                }
                if (fits(static_cast<std::int32_t>(right), r)) {
                    return TileChoice{static_cast<std::int32_t>(right), r};
                }
            }
        }
    }
    return std::nullopt;
}

bool BuildTreeBot::Eligible(const WorldSnapshot& snapshot, const BuildingTypeInfo& type) const {
    if (type.instances != 0 || !type.allowed || type.lockedByTree) {
        return false;
    }
    const auto placed = lastPlaced_.find(type.key);
    if (placed != lastPlaced_.end() && snapshot.tick - placed->second < kRetryTicks) {
        return false;
    }
    return static_cast<float>(type.cost) < snapshot.cash;
}

void BuildTreeBot::Act(const WorldSnapshot& snapshot, Queries& queries,
                       std::vector<game::GameCommand>& commands) {
    if (snapshot.speedLevel != kTreeFastestSpeed && !speedRequested_) {
        commands.emplace_back(game::commands::SetGameSpeed{kTreeFastestSpeed});
        speedRequested_ = true;
    }
    for (const BuildingTypeInfo& type : snapshot.buildingTypes) {
        if (!Eligible(snapshot, type)) {
            continue;
        }
        const std::optional<TileChoice> tile = FindBuildingTile(snapshot, queries, type.key);
        if (!tile) {
            continue;
        }
        commands.emplace_back(game::commands::PlaceBuilding{type.key, tile->column, tile->row, 0});
        lastPlaced_[type.key] = snapshot.tick;
        return;
    }
}

std::unique_ptr<Bot> MakeBuildTreeBot(const BotPlan& /*plan*/) {
    return std::make_unique<BuildTreeBot>();
}

}  // namespace tdm::bot
