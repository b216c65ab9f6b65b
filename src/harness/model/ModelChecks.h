// The guest model checks: what every checking wrapper shares.
//
// While a script runs, a checking wrapper stands in front of each guest
// routine whose outcome the guest model pins down (InstallAutotestHooks puts
// them into the routine slots). A wrapper runs the live routine, recomputes
// from the inputs it saw what the model requires, and records one labelled
// check per required outcome in the routine's HelperStats. The switch
// ModelChecksEnabled gates them all: while it is off a wrapper only calls its
// live routine and records nothing.
//
// The reports ("opinion-helpers-report" and its neighbours) print and reset
// the records. Everything here is process-wide plain data used on the main
// thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tdm::building {
struct Building;
}
namespace tdm::guest {
struct Guest;
}
namespace tdm::object {
class Grid;
}

namespace tdm::test::model {

// The results of one checked guest routine.
struct HelperStats {
    std::uint32_t calls = 0;    // checked calls
    std::uint32_t skipped = 0;  // calls with nothing to compare
    std::uint32_t bad = 0;      // failed labelled checks
    std::array<std::uint32_t, 3> branches{};
    std::string first_failure;  // empty until the first failed check
};

// The switch every wrapper reads first; false at start.
[[nodiscard]] bool ModelChecksEnabled();
void SetModelChecksEnabled(bool enabled);

// Records one labelled check: nothing when `ok`; otherwise `bad` + 1, the
// mismatch line (with the guest's state after the call when a guest is
// given) and, the first time, the first-failure text.
void RecordHelperCheck(HelperStats& stats, std::string_view label, bool ok, const guest::Guest* guest);

// Logs the report of one record (its counters, then PASS or FAILED: FAILED
// with a failed check, or with no calls when `require_calls`), then resets
// it. `branch_names` are three names joined by "/".
void PrintHelperStats(std::string_view name, HelperStats& stats, std::string_view branch_names,
                      bool require_calls);

// The record of a report name ("queue-opinion", "bed-time" ...); null for a
// name no wrapper owns.
[[nodiscard]] HelperStats* FindHelperStats(std::string_view name);

// --- reference computations of the guest model ---------------------------

// 0 below 0, else the smaller of x and 1.
[[nodiscard]] double Clamp01(double x);
// |a - b| at most 1e-5: the tolerance of every value check.
[[nodiscard]] bool NearlyEqual(double a, double b);
// Above `high`: min(1, value + up); below `low`: max(0, value - down); else value.
[[nodiscard]] double DriftValue(double value, double x, double low, double high, double up, double down);
// The inverse drift (a high x lowers): below `low` min(1, value + up), above
// `high` max(0, value - down), else value.
[[nodiscard]] double DriftValueInverse(double value, double x, double low, double high, double up,
                                       double down);
// Whether `hour` is night for a guest waking at `wake` and going to bed at
// `bed`; nights before waking never count on the first day.
[[nodiscard]] bool IsNightTime(float wake, float bed, float hour, bool first_day);
// Path or around-building without blocked, or plain sand.
[[nodiscard]] bool IsGuestWalkableCell(std::uint32_t flags);
// Shallow water without a building whose neighbours two cells away in the
// directions 0, 2, 4 and 6 (one in direction 6 unless mode is 2) are water.
[[nodiscard]] bool IsOpenSeaCell(const object::Grid& grid, std::uint32_t column, std::uint32_t row, int mode);
// The object of the guest's destination_object when it is a building; null otherwise.
[[nodiscard]] building::Building* DestinationBuilding(const guest::Guest& guest);
// The first building whose definition has a queue exactly when `want_queue`.
[[nodiscard]] building::Building* FindBuildingByQueueFlag(bool want_queue);

// A staggered cell rectangle: origin, row count, column count.
struct CellRectangle {
    std::int32_t x0 = 0;
    std::int32_t y0 = 0;
    std::int32_t rows = 0;
    std::int32_t columns = 0;
};
struct CellPick {
    bool found = false;
    std::int32_t x = 0;
    std::int32_t y = 0;
};
// Random cells within 8 of the start until one is built over, inside the
// rectangle and not the start; `state` is the caller's generator.
[[nodiscard]] CellPick PickMarkedCellNear(const object::Grid& grid, std::int32_t start_x,
                                          std::int32_t start_y, const CellRectangle& rectangle,
                                          std::uint32_t& state, std::int32_t tries);
// Whether (x, y) is one of the rectangle's cells.
[[nodiscard]] bool RectangleContains(const object::Grid& grid, const CellRectangle& rectangle, std::int32_t x,
                                     std::int32_t y);

}  // namespace tdm::test::model
