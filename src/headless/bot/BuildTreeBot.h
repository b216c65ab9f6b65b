// The "build-tree-s1" bot: places one building of every type the scenario
// allows, one type a call, near the middle of what already stands, so that a
// run shows every type can be placed, built and unlocked through the build
// tree before the scenario's deadline.
//
// Each call: the fastest speed once (asked again only if it was not already
// 2 the first time); then the first type in the snapshot's order that has
// no instance, is allowed and unlocked, was not placed in the last 100
// ticks, costs less than the cash and has a fitting tile (a ring search from
// the centre) gets one "place-building" with rotation 0.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "headless/bot/Bot.h"

namespace tdm::bot {

struct BotPlan;
struct BuildingTypeInfo;

// A tile of the ring search.
struct TileChoice {
    std::int32_t column = 0;
    std::int32_t row = 0;
};

class BuildTreeBot final : public Bot {
public:
    void Act(const WorldSnapshot& snapshot, Queries& queries,
             std::vector<game::GameCommand>& commands) override;

    // Ticks before a type whose placement came to nothing is tried again.
    static constexpr std::uint32_t kRetryTicks = 100;

private:
    [[nodiscard]] bool Eligible(const WorldSnapshot& snapshot, const BuildingTypeInfo& type) const;

    bool speedRequested_ = false;
    std::map<std::string, std::uint32_t> lastPlaced_;
};

// The search centre: the grid's middle on an empty island, else the mean
// tile of all buildings (truncated toward zero).
[[nodiscard]] TileChoice SearchCentre(const WorldSnapshot& snapshot);

// The first tile, ring by ring round the centre (rows top to bottom; full
// first and last rows, the two side columns between), where the building of
// `key` fits at rotation 0; none when no tile of the grid does.
[[nodiscard]] std::optional<TileChoice> FindBuildingTile(const WorldSnapshot& snapshot, Queries& queries,
                                                         std::string_view key);

// The registry's factory; the plan is not used.
[[nodiscard]] std::unique_ptr<Bot> MakeBuildTreeBot(const BotPlan& plan);

}  // namespace tdm::bot
