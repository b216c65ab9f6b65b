// The "build-tree-s1" bot.
#include "headless/bot/BuildTreeBot.h"

#include <algorithm>

#include "headless/bot/Queries.h"
#include "headless/bot/WorldSnapshot.h"

namespace tdm::bot {

namespace {

constexpr std::int32_t kTreeFastestSpeed = 2;

}  // namespace

TileChoice SearchCentre(const WorldSnapshot& snapshot) {
    // Also keeps the division by the building count below from dividing by zero.
    if (snapshot.buildings.empty()) {
        return {snapshot.gridWidth / 2, snapshot.gridHeight / 2};
    }
    // Sums are 64-bit so that many buildings cannot overflow them. Buildings at (3,4), (6,8) and
    // (7,8) sum to 16 and 20, which gives the centre (5,6).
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
    // From a centre on the grid, no tile is farther away than the longer side less one: on a 10 by
    // 6 grid, rings 0 to 9 reach every tile.
    const std::int32_t rings = std::max(snapshot.gridWidth, snapshot.gridHeight);
    if (snapshot.gridWidth <= 0 || snapshot.gridHeight <= 0) {
        return std::nullopt;
    }
    const std::int64_t last_column = snapshot.gridWidth - 1;
    const std::int64_t last_row = snapshot.gridHeight - 1;
    // Tiles off the grid never fit, so each ring is walked only where it
    // crosses the grid (the same tiles in the same order), and the walk ends
    // once a ring lies wholly outside it.
    const auto fits = [&](std::int64_t column, std::int64_t row) {
        // Rotation 0 has to match the one Act puts in its command, or the tile found might not fit
        // the building placed.
        return queries.CanPlaceBuilding(key, static_cast<std::int32_t>(column),
                                        static_cast<std::int32_t>(row), 0);
    };
    for (std::int32_t ring = 0; ring < rings; ++ring) {
        const std::int64_t top = static_cast<std::int64_t>(centre.row) - ring;
        const std::int64_t bottom = static_cast<std::int64_t>(centre.row) + ring;
        const std::int64_t left = static_cast<std::int64_t>(centre.column) - ring;
        const std::int64_t right = static_cast<std::int64_t>(centre.column) + ring;
        // All four sides lie off the grid, and larger rings would too. On a 4 by 4 grid with
        // centre (1,1), ring 2 still touches row 3 and column 3, while ring 3 ends the walk.
        if (top < 0 && bottom > last_row && left < 0 && right > last_column) {
            break;
        }
        const std::int64_t first_row = std::max<std::int64_t>(top, 0);
        const std::int64_t end_row = std::min(bottom, last_row);
        const std::int64_t first_column = std::max<std::int64_t>(left, 0);
        const std::int64_t end_column = std::min(right, last_column);
        for (std::int64_t row = first_row; row <= end_row; ++row) {
            // Compared with the unclamped edges: when top is -1 the walk starts at row 0, but that
            // row is not the ring's edge and only its side columns are new. The tiles between them
            // were tried in smaller rings.
            if (row == top || row == bottom) {
                for (std::int64_t column = first_column; column <= end_column; ++column) {
                    if (fits(column, row)) {
                        return TileChoice{static_cast<std::int32_t>(column), static_cast<std::int32_t>(row)};
                    }
                }
                continue;
            }
            if (left >= 0 && left <= last_column && fits(left, row)) {
                return TileChoice{static_cast<std::int32_t>(left), static_cast<std::int32_t>(row)};
            }
            if (right >= 0 && right <= last_column && right != left && fits(right, row)) {
                return TileChoice{static_cast<std::int32_t>(right), static_cast<std::int32_t>(row)};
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
    // A type sent at tick 200 is held back through tick 299 and may be tried again at 300. This
    // gives the command time to show up as an instance before another one is sent.
    if (placed != lastPlaced_.end() && snapshot.tick - placed->second < kRetryTicks) {
        return false;
    }
    // The cost must be strictly below the cash, so a type that would use up exactly everything
    // waits.
    return static_cast<float>(type.cost) < snapshot.cash;
}

void BuildTreeBot::Act(const WorldSnapshot& snapshot, Queries& queries,
                       std::vector<game::GameCommand>& commands) {
    // Added ahead of any placement, so it is pushed first. The flag is never cleared, so the bot
    // sends this at most once.
    if (snapshot.speedLevel != kTreeFastestSpeed && !speedRequested_) {
        commands.emplace_back(game::commands::SetGameSpeed{kTreeFastestSpeed});
        speedRequested_ = true;
    }
    for (const BuildingTypeInfo& type : snapshot.buildingTypes) {
        if (!Eligible(snapshot, type)) {
            continue;
        }
        const std::optional<TileChoice> tile = FindBuildingTile(snapshot, queries, type.key);
        // No time is recorded for a type without a fitting tile, so it is searched again on the
        // next call, and the types after it still get their turn now.
        if (!tile) {
            continue;
        }
        commands.emplace_back(game::commands::PlaceBuilding{type.key, tile->column, tile->row, 0});
        // Records the sending, not the success, since the bot is not told whether the command was
        // applied.
        lastPlaced_[type.key] = snapshot.tick;
        // Stopping after one placement lets the next call see its effect; a second search in this
        // call could choose the same tile, as nothing has been built yet.
        return;
    }
}

std::unique_ptr<Bot> MakeBuildTreeBot(const BotPlan& /*plan*/) {
    return std::make_unique<BuildTreeBot>();
}

}  // namespace tdm::bot
