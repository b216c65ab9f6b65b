// The bound on the guests' repeated searches.
//
// Several guest searches draw random points or walk straight lines until the
// grid gives them what they want. On an island that has no such place, or a
// ring of walkable tiles round the wrapping map, that would never end; every
// such loop runs through RepeatBounded instead, which stops after a fixed
// number of failed attempts, logs one line, and leaves the fallback to the
// caller.
//
// Main thread only.
#pragma once

#include <cstdint>

namespace tdm::object {
class Grid;
}

namespace tdm::guest {

// Failed random draws a search makes before it gives up.
inline constexpr std::int32_t kDrawTryLimit = 10000;
// Tiles a straight walk takes before it gives up (the map's width).
inline constexpr std::int32_t kStraightWalkLimit = 128;

// Logs "guest <id>: <what> gave up after <tries> tries".
void LogGaveUp(std::int32_t guest, const char* what, std::int32_t tries);

// Calls `attempt` until it returns true, at most `limit` times; true when an
// attempt succeeded. When all `limit` attempts failed it logs once through
// LogGaveUp and returns false: the caller then takes its fallback.
template <typename Attempt>
bool RepeatBounded(std::int32_t guest, const char* what, std::int32_t limit, Attempt&& attempt) {
    for (std::int32_t i = 0; i < limit; ++i) {
        if (attempt()) {
            return true;
        }
    }
    LogGaveUp(guest, what, limit);
    return false;
}

// The swimmers' point draw: from (x, y) on entry, points up to `distance`
// away on each axis (two game random numbers a try, clamped to 10-4000 and
// 10-8000) until `accept` takes the flags of the grid cell under one, at most
// kDrawTryLimit tries through RepeatBounded (logged as `what`). True with the
// accepted point in (x, y); false with the last point drawn.
bool DrawPointAround(std::int32_t guest, const char* what, object::Grid& grid, double distance,
                     bool (*accept)(std::uint32_t flags), float& x, float& y);

}  // namespace tdm::guest
