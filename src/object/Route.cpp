/*
 * Decides which tile flags each route kind may cross, sets up a mover's place on a route and turns
 * a pair of tiles into a screen direction. IsStraight builds on RouteDirection by comparing every
 * step with the first. The tile rules work on a flag word alone and need no grid.
 */
#include "object/Route.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

#include "context/GameContext.h"
#include "foundation/DeterministicMath.h"
#include "object/Grid.h"
#include "object/TileFlags.h"

namespace tdm::object {

namespace {

using namespace tile_flags;

// Indexed by the value of RouteKind, so the order must follow the enum.
constexpr std::array<const char*, kRouteKinds> kRouteKindNames = {
    "pavement", "land", "shallow_or_land", "sea", "land_or_blocked"};

}  // namespace

const char* RouteKindName(std::int32_t kind) {
    return kind >= 0 && kind < kRouteKinds ? kRouteKindNames[static_cast<std::size_t>(kind)] : nullptr;
}

bool TileAllowedForKind(std::uint32_t t, std::int32_t kind) {
    const bool blocked = (t & kBlocked) != 0;
    switch (static_cast<RouteKind>(kind)) {
        case RouteKind::kPavement:
            // A path, bare sand (no building, not blocked), or ground around a building.
            return ((t & kPath) != 0 && !blocked) || (t & (kBlocked | kBuilding | kSand)) == kSand ||
                   ((t & kAroundBuilding) != 0 && !blocked);
        case RouteKind::kLand:
            return (t & (kFreeLand | kAroundBuilding)) != 0 && !blocked;
        // This kind does not look at kBlocked, unlike pavement and land.
        case RouteKind::kShallowOrLand:
            return (t & (kFreeLand | kFreeShallow)) != 0;
        case RouteKind::kSea:
            return (t & (kFreeShallow | kFreeDeep | kShallowWater)) != 0 && (t & kBuilding) == 0;
        case RouteKind::kLandOrBlocked:
            return (t & (kFreeLand | kBlocked | kAroundBuilding)) != 0;
    }
    return false;
}

// A route of exactly two steps is straight, since there is no second direction to compare.
bool path::Route::IsStraight() const {
    if (steps.size() < 2) {
        return false;
    }
    const Grid* grid = game::GameContext::Get().grid;
    const std::uint32_t cell_size = grid != nullptr ? grid->cell_size() : kGridCellSize;
    const std::uint32_t first = RouteDirection(cell_size, steps[0], steps[1]);
    for (std::size_t i = 2; i < steps.size(); ++i) {
        if (RouteDirection(cell_size, steps[i - 1], steps[i]) != first) {
            return false;
        }
    }
    return true;
}

std::unique_ptr<RouteHolder> RouteHolder::OnRoute(std::shared_ptr<path::Route> route, bool reverse) {
    auto holder = std::make_unique<RouteHolder>();
    // The count is taken before the pointer is moved away. A null or empty route gives step 0 even
    // in reverse, where steps - 1 would wrap round.
    const std::size_t steps = route != nullptr ? route->steps.size() : 0;
    holder->route = std::move(route);
    holder->reverse = reverse;
    holder->current_step = reverse && steps > 0 ? static_cast<std::uint32_t>(steps - 1) : 0;
    return holder;
}

void ReleaseRouteHolder(std::unique_ptr<RouteHolder> holder) { holder.reset(); }

// Columns lie half a cell apart and odd columns sit half a cell lower. With a cell of 64, going
// from column 2 to column 3 in the same row is 32 right and 32 down: 135 degrees, direction 3.
std::uint32_t RouteDirection(std::uint32_t cell_size, TileCoord a, TileCoord b) {
    const auto c = static_cast<float>(cell_size);
    const auto h = static_cast<float>(cell_size / 2);
    const auto centre_y = [&](TileCoord t) {
        return c * static_cast<float>(t.row) + ((t.column & 1) != 0 ? h : 0.0f);
    };
    const float dx = h * (static_cast<float>(b.column) - static_cast<float>(a.column));
    const float dy = centre_y(b) - centre_y(a);
    const float length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0.0f)) {
        return 0;  // the same tile: no direction of its own
    }
    const float dx_n = dx / length;
    const float dy_n = dy / length;
    constexpr float kPi = std::numbers::pi_v<float>;
    // The clamp keeps a rounding error just beyond 1 from reaching the arc cosine, which is
    // undefined there.
    auto angle = static_cast<float>(foundation::Acos(std::clamp(-dy_n, -1.0f, 1.0f)));
    // The arc cosine covers only the right half, so leftward steps are mirrored: 90 degrees
    // becomes 270.
    if (dx_n < 0.0f) {
        angle = 2.0f * kPi - angle;
    }
    // Counts steps of 22.5 degrees and raises odd counts, which rounds to the nearest 45 degrees.
    // An angle of 350 gives 15, then 16, and the remainder brings it back to 0, up.
    auto k = static_cast<std::uint32_t>(angle / (kPi / 8.0f));
    if ((k & 1) != 0) {
        ++k;
    }
    return (k / 2) % 8;
}

}  // namespace tdm::object
