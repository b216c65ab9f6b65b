// The placement questions a bot may ask of the world: whether a building or
// a scenery item fits at a tile, and which beach area a tile lies in. The
// runs pass the live implementation (LiveQueries.h); tests pass fakes
// (tests/headless/fakes/FakeQueries.h). Main thread.
#pragma once

#include <cstdint>
#include <string_view>

namespace tdm::bot {

class Queries {
public:
    virtual ~Queries() = default;

    // Whether the building of catalogue `key` fits with its origin at tile
    // (column, row) and `rotation` 0..3, by the command queue's own test.
    [[nodiscard]] virtual bool CanPlaceBuilding(std::string_view key, std::int32_t column, std::int32_t row,
                                                std::int32_t rotation) = 0;
    // Whether the scenery item of `key` (not a path) fits at the tile in
    // `direction` 0..7.
    [[nodiscard]] virtual bool CanPlaceScenery(std::string_view key, std::int32_t column, std::int32_t row,
                                               std::int32_t direction) = 0;
    // The beach-area index of the tile, -1 for none.
    [[nodiscard]] virtual std::int32_t BeachAreaOfCell(std::int32_t column, std::int32_t row) = 0;
};

}  // namespace tdm::bot
