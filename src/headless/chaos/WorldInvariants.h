// The world invariants of a chaos run: what no sequence of gameplay commands
// may break. Counters that must not go negative, object lists within the
// object manager's slot ranges, grid cells that reference only listed
// objects, and buildings whose footprint is marked on the grid and nowhere
// else. Each broken invariant is one finding text; findings never fail a run.
// The check only reads the world. Main thread, between frames.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tdm::world {
class World;
}

namespace tdm::chaos {

// The slot ranges of the object manager's lists.
inline constexpr std::uint32_t kInvariantBuildingLimit = 500;
inline constexpr std::uint32_t kInvariantGuestLimit = 1500;
inline constexpr std::uint32_t kInvariantOtherLimit = 16500;

// The findings, in the order: the world's counters, list sizes, unlisted grid
// objects, per building (counters, no tiles, missing footprint cells), and
// orphan footprint cells.
[[nodiscard]] std::vector<std::string> CheckWorldInvariants(const world::World& world);

// "negative-counter <name>=<value>" when value is below 0.
void AppendNegativeCounter(std::vector<std::string>& findings, std::string_view name, std::int64_t value);
// "invalid-count <name>=<count>" when count is above limit.
void AppendInvalidCount(std::vector<std::string>& findings, std::string_view name, std::uint32_t count,
                        std::uint32_t limit);

}  // namespace tdm::chaos
