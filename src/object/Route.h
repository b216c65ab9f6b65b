// Routes: the tiles a mover walks from one tile to another.
//
// A route is made by a search of the route finder and does not change after;
// it is held by shared pointer, so several movers may walk one route. Each
// mover keeps its own progress along it in a RouteHolder: which way it walks
// and which step it is at. Holders belong to their movers; routes live as
// long as some holder or other owner refers to them. Main thread only (the
// shared count itself is atomic).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "object/GridGeometry.h"

namespace tdm::object {

// What kind of ground a route may cross; the save document names them.
enum class RouteKind : std::int32_t {
    kPavement = 0,
    kLand = 1,
    kShallowOrLand = 2,
    kSea = 3,
    kLandOrBlocked = 4,
};
inline constexpr std::int32_t kRouteKinds = 5;

// The save document's name of a route kind ("pavement", "land",
// "shallow_or_land", "sea", "land_or_blocked"); null for any other value.
const char* RouteKindName(std::int32_t kind);

// Whether a tile with flag word `t` may be walked by a route of `kind`; any
// other kind answers false.
bool TileAllowedForKind(std::uint32_t t, std::int32_t kind);

namespace path {

// Fields in the order and under the names of the save document.
struct Route {
    float time_stamp = 0.0f;    // the world's game time when the route was found
    std::uint32_t ref_count = 0;  // 1 when made by a search
    std::vector<TileCoord> steps;  // from start to stop
    TileCoord start{0xFFFFFFFFu, 0xFFFFFFFFu};
    TileCoord stop{0xFFFFFFFFu, 0xFFFFFFFFu};
    std::int32_t type = 0;  // RouteKind
    bool valid = true;

    // True when the route has at least two steps and every step goes the same
    // way (RouteDirection with the cell size of the game context's grid, 64
    // without one).
    bool IsStraight() const;
};

}  // namespace path

// A mover's hold on a route.
struct RouteHolder {
    std::shared_ptr<path::Route> route;
    bool reverse = false;            // walk the steps from the last to the first
    std::uint32_t current_step = 0;  // index into the route's steps

    // A holder on an existing route, at its last step when walking it in
    // reverse, else at its first.
    static std::unique_ptr<RouteHolder> OnRoute(std::shared_ptr<path::Route> route, bool reverse);
};

// Drops the holder's share of its route and frees the holder (which may be null).
void ReleaseRouteHolder(std::unique_ptr<RouteHolder> holder);

// The screen direction from step a to step b, 0-7 clockwise from up (0 up,
// 2 right, 4 down, 6 left); not the neighbour numbering of the grid.
std::uint32_t RouteDirection(std::uint32_t cell_size, TileCoord a, TileCoord b);

}  // namespace tdm::object
