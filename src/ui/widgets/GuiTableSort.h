// The orders of the browser tables: the guest browser by the guest value of
// its filter kind, the building browser by the building value of its filter
// kind, and the staff list by job title.
//
// A sort sees its rows as positions 0..n-1 of the table's resolved objects
// and permutes a list of those positions. Two procedures order them: a
// standard stable sort while every compared value is an ordinary number,
// and a fixed merge procedure when a float value is NaN. With NaN the
// comparison stops being an order ("before" can hold both ways), so the
// merge is followed step by step and its result is fixed for every input.
//
// Every sort bumps its own counter, then "ui.gui-sort", and after a
// non-empty range the counter of the procedure it used ("GuiSortStandard" or
// "GuiSortUnordered"). Texts (building names, job titles) are fetched afresh
// from the objects on every comparison, 256 units each; nothing is cached.
//
// Main thread only (the sorts run inside a table's gather); the counters are
// atomic.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tdm::object {
struct Base;
}  // namespace tdm::object

namespace tdm::ui {

// Whether row x is before row y, by their positions.
class RowOrder {
public:
    virtual ~RowOrder() = default;
    virtual bool Before(std::size_t x, std::size_t y) const = 0;
};

// The fixed merge procedure over `order` (halves of ceil(n/2) and the rest,
// insertion runs of 7, pairwise merges into a buffer of n and back, and the
// final merge from the front for even n, from the back for odd n).
void SortRowsUnordered(std::span<std::size_t> order, const RowOrder& before);
// std::stable_sort over `order` by `before`.
void SortRowsStable(std::span<std::size_t> order, const RowOrder& before);

// The value a building row compares under a numeric key: `integer` for the
// integer keys (signed or unsigned by key), `real` for the float keys.
struct BuildingSortValue {
    std::int64_t integer = 0;
    float real = 0.0f;
};

// Key kinds of the building sort: 18, 23 and 27 signed, 26 and 28 unsigned,
// 19-22 float, every other key the building's name.
enum class BuildingKeyKind { kSigned, kUnsigned, kFloat, kName };
BuildingKeyKind BuildingSortKeyKind(std::int32_t key);

// The comparisons, exposed for their tests. Guests: keys 6, 8 and 10-16 let
// NaN compare as neither greater nor smaller; every other key puts x before y
// when either value is NaN.
bool GuestValueBefore(float x, float y, std::int32_t key, bool reversed);
bool BuildingValueBefore(const BuildingSortValue& x, const BuildingSortValue& y, std::int32_t key,
                         bool reversed);
// UTF-16 texts compared as unsigned units: a proper prefix is the smaller.
// Negative when `a` is smaller, 0 equal, positive greater.
int CompareSortTexts(const char16_t* a, const char16_t* b);

// The order of rows with those values, through the counted dispatch: the
// unordered test, then the merge procedure or the stable sort. Returns the
// positions in their new order; bumps the counters as the real sorts do.
std::vector<std::size_t> SortGuestValues(std::span<const float> values, std::int32_t key, bool reversed);
std::vector<std::size_t> SortBuildingValues(std::span<const BuildingSortValue> values, std::int32_t key,
                                            bool reversed);

// The guest value of a filter kind (2 cash, 5 sunburn severity, 6 headache,
// 7 drunkenness, 8 relief, 9 food illness, 10-16 the opinions; any other
// happiness), read straight from the guest. `guest` must be a guest.
float GuestSortValue(object::Base& guest, std::int32_t key);
// The numeric value of a building for a numeric key; `building` must be a building.
BuildingSortValue BuildingNumericValue(const object::Base& building, std::int32_t key);

// The sorts the tables call, in place over their resolved rows. Guests and
// buildings need rows of their class; name keys read "BUILDING_NAME" and the
// staff sort "STAFF_JOB_TITLE" through GetVariableText (any object).
void GuiSortRealGuests(std::span<object::Base*> rows, std::int32_t key, bool reversed);
void GuiSortRealBuildings(std::span<object::Base*> rows, std::int32_t key, bool reversed);
void GuiSortRealStaff(std::span<object::Base*> rows);

}  // namespace tdm::ui
