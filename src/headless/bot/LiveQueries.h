// The placement questions over the live world of the game context: the
// footprint tests that the command queue applies to placements, and the
// beach area of a tile. Live has no state; one instance lives for the whole
// process. Main thread (only its creation is guarded).
#pragma once

#include "headless/bot/Queries.h"

namespace tdm::test {

class Live final : public bot::Queries {
public:
    // False without a grid, for an unknown key (ASCII case ignored), a
    // definition without footprint, a rotation outside 0..3 or a tile off
    // the grid; else the command queue's footprint test.
    [[nodiscard]] bool CanPlaceBuilding(std::string_view key, std::int32_t column, std::int32_t row,
                                        std::int32_t rotation) override;
    // False without a grid, for an unknown key, a path (paths are painted),
    // a direction outside 0..7 or a tile off the grid; else the footprint test.
    [[nodiscard]] bool CanPlaceScenery(std::string_view key, std::int32_t column, std::int32_t row,
                                       std::int32_t direction) override;
    // -1 without a grid or off the grid; else the beach area of the tile's
    // bottom corner.
    [[nodiscard]] std::int32_t BeachAreaOfCell(std::int32_t column, std::int32_t row) override;
};

}  // namespace tdm::test

namespace tdm::bot {

// The process-wide Live instance.
[[nodiscard]] Queries& GetLiveQueries();

}  // namespace tdm::bot
