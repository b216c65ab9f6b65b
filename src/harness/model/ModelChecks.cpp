// The switch, the check records and the reference computations.
#include "harness/model/ModelChecks.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "building/Building.h"
#include "content/BuildingDefinition.h"
#include "context/GameContext.h"
#include "foundation/Log.h"
#include "guest/Guest.h"
#include "harness/model/ModelStats.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/TileFlags.h"

namespace tdm::test::model {

namespace {

namespace flags = object::tile_flags;

// Holds what the checking wrappers share: an on/off switch, the counters they write to, and plain
// recomputations of what the guest model requires. A wrapper reads the switch, takes its record
// from Stats(), works out the wanted values and hands each comparison to RecordHelperCheck.
// PrintHelperStats later logs a record and empties it, so the counters cover the time since the
// last report. The switch and the records are process-wide and have no lock. The computations only
// read the grid and the objects, except that PickMarkedCellNear advances its caller's generator.
bool checks_enabled = false;

// Brings a negative index into range too: % keeps the sign of the dividend, so -1 with size 128
// stays -1, and adding the size gives 127. The size must not be 0, so callers test the grid's
// extents first.
std::uint32_t WrapIndex(std::int64_t value, std::uint32_t size) {
    const std::int64_t m = static_cast<std::int64_t>(size);
    return static_cast<std::uint32_t>(((value % m) + m) % m);
}

}  // namespace

bool ModelChecksEnabled() {
    return checks_enabled;
}
void SetModelChecksEnabled(bool enabled) {
    checks_enabled = enabled;
}

void RecordHelperCheck(HelperStats& stats, std::string_view label, bool ok, const guest::Guest* guest) {
    if (ok) {
        return;
    }
    ++stats.bad;
    // The view need not end in a null character, which %s relies on, so the label is copied.
    const std::string text(label);
    if (guest == nullptr) {
        foundation::LogPrint("autotest: helper mismatch (%s)", text.c_str());
        if (stats.first_failure.empty()) {
            stats.first_failure = "first bad (" + text + ")";
        }
        return;
    }
    foundation::LogPrint(
        "autotest: helper mismatch (%s): guest=%d building=%d actionState=%d missed=%d crowding=%g "
        "queueScore=%g "
        "cur=%g safety=%g",
        text.c_str(), guest->id, guest->destination_object, guest->action_state,
        guest->missed_purchase ? 1 : 0, static_cast<double>(guest->opinion[guest::kCrowding]),
        static_cast<double>(guest->queue_score), static_cast<double>(guest->current_score),
        static_cast<double>(guest->safety_score));
    if (stats.first_failure.empty()) {
        stats.first_failure = "first bad (" + text + "): guest=" + std::to_string(guest->id) +
                              " building=" + std::to_string(guest->destination_object);
    }
}

void PrintHelperStats(std::string_view name, HelperStats& stats, std::string_view branch_names,
                      bool require_calls) {
    const std::string n(name);
    const std::string b(branch_names);
    foundation::LogPrint("autotest: %s calls=%u skipped=%u bad=%u branches(%s)=%u/%u/%u %s", n.c_str(),
                         stats.calls, stats.skipped, stats.bad, b.c_str(), stats.branches[0],
                         stats.branches[1], stats.branches[2], stats.first_failure.c_str());
    // Formed before the reset below clears the counters. Skipped calls play no part, so a record
    // with nothing but skips fails when calls are required.
    const bool pass = stats.bad == 0 && !(require_calls && stats.calls == 0);
    foundation::LogPrint("autotest: %s %s", pass ? "PASS" : "FAILED", n.c_str());
    stats = HelperStats{};
}

// NaN passes through unchanged and then fails in NearlyEqual, where a comparison with it is false.
double Clamp01(double x) {
    return x < 0.0 ? 0.0 : std::min(x, 1.0);
}

bool NearlyEqual(double a, double b) {
    return std::fabs(a - b) <= 1e-5;
}

// Only the end the value moves towards is limited, and x equal to a bound causes no drift. With
// high 0.7 and up 0.1, an x of 0.8 takes 0.95 to 1.0, while 0.7 leaves it at 0.95.
double DriftValue(double value, double x, double low, double high, double up, double down) {
    if (x > high) {
        return std::min(1.0, value + up);
    }
    if (x < low) {
        return std::max(0.0, value - down);
    }
    return value;
}

double DriftValueInverse(double value, double x, double low, double high, double up, double down) {
    if (x < low) {
        return std::min(1.0, value + up);
    }
    if (x > high) {
        return std::max(0.0, value - down);
    }
    return value;
}

// With bed 1 and wake 8 only the hours between them are night. With bed 22 and wake 7 the night
// spans midnight: 23 counts even on the first day, 5 only on later days. The bounds themselves are
// not night, and equal times give no night.
bool IsNightTime(float wake, float bed, float hour, bool first_day) {
    if (bed < wake) {
        return bed < hour && hour < wake && !first_day;
    }
    if (wake < bed) {
        return hour > bed || (hour < wake && !first_day);
    }
    return false;
}

// Blocked rules out both cases. The building bit matters for sand only; a path cell stays walkable
// with it.
bool IsGuestWalkableCell(std::uint32_t word) {
    if ((word & (flags::kPath | flags::kAroundBuilding)) != 0 && (word & flags::kBlocked) == 0) {
        return true;
    }
    return (word & (flags::kBlocked | flags::kBuilding | flags::kSand)) == flags::kSand;
}

bool IsOpenSeaCell(const object::Grid& grid, std::uint32_t column, std::uint32_t row, int mode) {
    if (column >= grid.width() || row >= grid.height()) {
        return false;
    }
    const std::uint32_t word = grid.CellAt(column, row).flags;
    if ((word & (flags::kShallowWater | flags::kBuilding)) != flags::kShallowWater) {
        return false;
    }
    for (const std::uint32_t direction : {0u, 2u, 4u, 6u}) {
        // Only the cell reached last is tested; one stepped over on the way may hold anything.
        object::TileCoord cell = grid.Neighbour(column, row, direction);
        if (direction != 6 || mode == 2) {
            cell = grid.Neighbour(cell.column, cell.row, direction);
        }
        if (cell.column >= grid.width() || cell.row >= grid.height()) {
            return false;
        }
        if ((grid.CellAt(cell).flags & (flags::kShallowWater | flags::kDeepSea)) == 0) {
            return false;
        }
    }
    return true;
}

building::Building* DestinationBuilding(const guest::Guest& guest) {
    const object::Manager* objects = game::GetObjectManager();
    if (objects == nullptr || guest.destination_object == -1) {
        return nullptr;
    }
    object::Base* object = objects->FindById(guest.destination_object);
    // Tested before the conversion, so an id of another kind of object gives null.
    if (object == nullptr || object->type != object::kBuildingClass) {
        return nullptr;
    }
    return building::AsBuilding(object);
}

building::Building* FindBuildingByQueueFlag(bool want_queue) {
    const object::Manager* objects = game::GetObjectManager();
    if (objects == nullptr) {
        return nullptr;
    }
    for (object::Base* object : objects->buildings()) {
        building::Building* building = building::AsBuilding(object);
        // A building without a definition matches neither value of want_queue.
        if (building != nullptr && building->definition != nullptr &&
            (building->definition->max_queue != 0) == want_queue) {
            return building;
        }
    }
    return nullptr;
}

// The rectangle's cells wrap round the grid's edges but (x, y) does not, so a point outside the
// grid is never contained.
bool RectangleContains(const object::Grid& grid, const CellRectangle& rectangle, std::int32_t x,
                       std::int32_t y) {
    const std::uint32_t width = grid.width();
    const std::uint32_t height = grid.height();
    if (width == 0 || height == 0) {
        return false;
    }
    std::int64_t x0 = WrapIndex(rectangle.x0, width);
    std::int64_t y0 = WrapIndex(rectangle.y0, height);
    for (std::int32_t r = 0; r < rectangle.rows; ++r) {
        std::int64_t cx = x0;
        std::int64_t cy = y0;
        for (std::int32_t c = 0; c < rectangle.columns; ++c) {
            if (cx == x && cy == y) {
                return true;
            }
            // The shift depends on the parity of the column being left, so cy must change before
            // cx. From (4, 10) the walk goes to (5, 9), (6, 9) and (7, 8).
            cy = WrapIndex(cy - ((cx % 2 == 0) ? 1 : 0), height);
            cx = WrapIndex(cx + 1, width);
        }
        // Rows start one column further left by the same rule: (4, 10), (3, 9), (2, 9), (1, 8).
        y0 = WrapIndex(y0 - ((x0 % 2 == 0) ? 1 : 0), height);
        x0 = WrapIndex(x0 - 1, width);
    }
    return false;
}

// Each pass tests the cell drawn before it, then draws another. The first pass tests nothing and
// the last draw stays untested, so 10 tries test at most 9 cells. The generator moves twice before
// the loop and twice in each pass without a find; changing that order changes the cells picked.
CellPick PickMarkedCellNear(const object::Grid& grid, std::int32_t start_x, std::int32_t start_y,
                            const CellRectangle& rectangle, std::uint32_t& state, std::int32_t tries) {
    const auto draw = [&state](std::int32_t start) {
        state = state * 1664525u + 1013904223u;
        // These 15 bits become an offset of -8 to +7: 0 gives start - 8, 16384 gives d = -8 and so
        // the start itself, 32767 gives d = -15 and so start + 7.
        const std::uint32_t u = state >> 17;
        const auto d = static_cast<std::int32_t>(static_cast<double>(u) * 3.0518509447574615e-05 * -16.0);
        return start - d - 8;
    };
    CellPick pick;
    if (grid.width() == 0 || grid.height() == 0) {
        return pick;
    }
    std::int32_t x = draw(start_x);
    std::int32_t y = draw(start_y);
    bool first = true;
    bool inside = false;
    for (std::int32_t i = 0; i < tries; ++i) {
        if (!first) {
            const std::uint32_t word =
                grid.CellAt(WrapIndex(x, grid.width()), WrapIndex(y, grid.height())).flags;
            // The unsigned cast refuses a negative x together with one above 127; only the grid
            // read above uses wrapped coordinates.
            if ((word & flags::kBuilt) != 0 && (x != start_x || y != start_y) && inside &&
                static_cast<std::uint32_t>(x) <= 127u && y >= 0) {
                pick.found = true;
                pick.x = x;
                pick.y = y;
                return pick;
            }
        }
        first = false;
        x = draw(start_x);
        y = draw(start_y);
        inside = RectangleContains(grid, rectangle, x, y);
    }
    return pick;
}

}  // namespace tdm::test::model

namespace tdm::test::model {

namespace {

struct NamedStats {
    std::string_view name;
    HelperStats RoutineStats::*member;
};

// The size must equal the number of rows: a spare row would hold a null member pointer, which
// FindHelperStats must not follow.
constexpr std::array<NamedStats, 19> kNamedStats{{
    {"queue-opinion", &RoutineStats::queue_opinion},
    {"safety-opinion", &RoutineStats::safety_opinion},
    {"price-opinion", &RoutineStats::price_opinion},
    {"price-score", &RoutineStats::price_score},
    {"purchase-opinion", &RoutineStats::purchase_opinion},
    {"spot-opinion", &RoutineStats::spot_opinion},
    {"bed-time", &RoutineStats::bed_time},
    {"leave-resort", &RoutineStats::leave_resort},
    {"drowning", &RoutineStats::drowning},
    {"swim-action", &RoutineStats::swim_action},
    {"bad-guts", &RoutineStats::bad_guts},
    {"fight-point", &RoutineStats::fight_point},
    {"fight-person", &RoutineStats::fight_person},
    {"fight-msgs", &RoutineStats::fight_msgs},
    {"vandal-look", &RoutineStats::vandal_look},
    {"vandalise-bin", &RoutineStats::vandalise_bin},
    {"repeat-action", &RoutineStats::repeat_action},
    {"sunbathe-point", &RoutineStats::sunbathe_point},
    {"swim-point", &RoutineStats::swim_point},
}};

}  // namespace

// Built on the first call and never moved, so pointers from FindHelperStats stay valid; a report
// resets the contents in place.
RoutineStats& Stats() {
    static RoutineStats stats;
    return stats;
}

HelperStats* FindHelperStats(std::string_view name) {
    for (const NamedStats& row : kNamedStats) {
        if (row.name == name) {
            return &(Stats().*row.member);
        }
    }
    return nullptr;
}

}  // namespace tdm::test::model
