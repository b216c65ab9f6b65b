// The browser tables' sorts: the comparisons of each row kind, the counted
// dispatch and the fixed merge procedure used when a value is NaN.
#include "ui/widgets/GuiTableSort.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "building/Building.h"
#include "content/BuildingDefinition.h"
#include "foundation/Counter.h"
#include "guest/Guest.h"
#include "object/Base.h"
#include "ui/UiCounters.h"

namespace tdm::ui {
namespace {

foundation::Counter gSortBuildings(kCounterGuiSortRealBuildings);
foundation::Counter gSortGuests(kCounterGuiSortRealGuests);
foundation::Counter gSortStaff(kCounterGuiSortRealStaff);
foundation::Counter gSort(kCounterGuiSort);
foundation::Counter gSortStandard(kCounterGuiSortStandard);
foundation::Counter gSortUnordered(kCounterGuiSortUnordered);

constexpr std::size_t kInsertionRun = 7;

using Rows = std::span<std::size_t>;

// Insertion sort of one run: a row before the run's first goes to the front;
// otherwise it moves back past each row it is before.
void InsertionSortRun(Rows run, const RowOrder& before) {
    for (std::size_t i = 1; i < run.size(); ++i) {
        const std::size_t row = run[i];
        if (before.Before(row, run[0])) {
            std::copy_backward(run.begin(), run.begin() + static_cast<std::ptrdiff_t>(i),
                               run.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            run[0] = row;
            continue;
        }
        std::size_t j = i;
        while (j > 0 && before.Before(row, run[j - 1])) {
            run[j] = run[j - 1];
            --j;
        }
        run[j] = row;
    }
}

// Merges runs a (earlier) and b into out: b's next row is taken when it is
// before a's next row; the rest of the run left follows. Returns the end.
std::size_t* MergeRuns(Rows a, Rows b, std::size_t* out, const RowOrder& before) {
    auto ia = a.begin();
    auto ib = b.begin();
    while (ia != a.end() && ib != b.end()) {
        if (before.Before(*ib, *ia)) {
            *out++ = *ib++;
        } else {
            *out++ = *ia++;
        }
    }
    out = std::copy(ia, a.end(), out);
    return std::copy(ib, b.end(), out);
}

// Merges neighbouring pairs of runs of length `step` from `from` into `to`;
// at the end a run with a shorter partner is merged with it, a run without
// one is copied.
void MergePass(Rows from, std::size_t* to, std::size_t step, const RowOrder& before) {
    std::size_t at = 0;
    const std::size_t n = from.size();
    while (n - at >= 2 * step) {
        to = MergeRuns(from.subspan(at, step), from.subspan(at + step, step), to, before);
        at += 2 * step;
    }
    const std::size_t first = std::min(n - at, step);
    MergeRuns(from.subspan(at, first), from.subspan(at + first), to, before);
}

// One half sorted by itself with the buffer's first half.size() entries.
void SortHalf(Rows half, Rows buffer, const RowOrder& before) {
    for (std::size_t at = 0; at < half.size(); at += kInsertionRun) {
        InsertionSortRun(half.subspan(at, std::min(kInsertionRun, half.size() - at)), before);
    }
    const Rows scratch = buffer.first(half.size());
    for (std::size_t step = kInsertionRun; step < half.size();) {
        MergePass(half, scratch.data(), step, before);
        step *= 2;
        MergePass(scratch, half.data(), step, before);
        step *= 2;
    }
}

// Even n: the first half goes to the buffer and is merged from the front
// (the output never overtakes the second half's next row).
void MergeFromFront(Rows rows, std::size_t split, Rows buffer, const RowOrder& before) {
    std::copy(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(split), buffer.begin());
    MergeRuns(buffer.first(split), rows.subspan(split), rows.data(), before);
}

// Odd n: the second half goes to the buffer and is merged from the back.
void MergeFromBack(Rows rows, std::size_t split, Rows buffer, const RowOrder& before) {
    const std::size_t count = rows.size() - split;
    std::copy(rows.begin() + static_cast<std::ptrdiff_t>(split), rows.end(), buffer.begin());
    std::size_t first = split;  // rows of the first half left: [0, first)
    std::size_t kept = count;   // buffered rows left: [0, kept)
    std::size_t out = rows.size();
    while (first > 0 && kept > 0) {
        if (before.Before(buffer[kept - 1], rows[first - 1])) {
            rows[--out] = rows[--first];
        } else {
            rows[--out] = buffer[--kept];
        }
    }
    // The first half ran out: the rest of the buffer goes in front. The
    // buffer ran out: the first half's rows stay where they are.
    std::copy_backward(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(kept),
                       rows.begin() + static_cast<std::ptrdiff_t>(out));
}

class GuestOrder final : public RowOrder {
public:
    GuestOrder(std::span<const float> values, std::int32_t key, bool reversed)
        : values_(values), key_(key), reversed_(reversed) {}
    bool Before(std::size_t x, std::size_t y) const override {
        return GuestValueBefore(values_[x], values_[y], key_, reversed_);
    }

private:
    std::span<const float> values_;
    std::int32_t key_;
    bool reversed_;
};

class BuildingValueOrder final : public RowOrder {
public:
    BuildingValueOrder(std::span<const BuildingSortValue> values, std::int32_t key, bool reversed)
        : values_(values), key_(key), reversed_(reversed) {}
    bool Before(std::size_t x, std::size_t y) const override {
        return BuildingValueBefore(values_[x], values_[y], key_, reversed_);
    }

private:
    std::span<const BuildingSortValue> values_;
    std::int32_t key_;
    bool reversed_;
};

// Texts fetched afresh for every comparison, as the names and titles may
// come from any object's own variables.
class TextOrder final : public RowOrder {
public:
    // ascending: x is before y when x's text is the smaller; else the greater.
    TextOrder(std::span<object::Base* const> rows, const char* variable, bool ascending)
        : rows_(rows), variable_(variable), ascending_(ascending) {}
    bool Before(std::size_t x, std::size_t y) const override {
        char16_t a[object::kVariableTextCapacity] = {};
        char16_t b[object::kVariableTextCapacity] = {};
        rows_[x]->GetVariableText(variable_, a);
        rows_[y]->GetVariableText(variable_, b);
        a[object::kVariableTextCapacity - 1] = 0;
        b[object::kVariableTextCapacity - 1] = 0;
        const int c = CompareSortTexts(a, b);
        return ascending_ ? c < 0 : c > 0;
    }

private:
    std::span<object::Base* const> rows_;
    const char* variable_;
    bool ascending_;
};

std::vector<std::size_t> Positions(std::size_t n) {
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    return order;
}

// The dispatch after the counters: the chosen procedure, then its counter.
void SortCounted(Rows order, const RowOrder& before, bool unordered) {
    if (order.empty()) {
        return;
    }
    if (unordered) {
        SortRowsUnordered(order, before);
        gSortUnordered.Bump();
    } else {
        SortRowsStable(order, before);
        gSortStandard.Bump();
    }
}

void ApplyOrder(std::span<object::Base*> rows, std::span<const std::size_t> order) {
    const std::vector<object::Base*> gathered(rows.begin(), rows.end());
    for (std::size_t i = 0; i < order.size(); ++i) {
        rows[i] = gathered[order[i]];
    }
}

bool NanNeverBefore(std::int32_t key) {
    return key == 6 || key == 8 || (key >= 10 && key <= 16);
}

}  // namespace

void SortRowsUnordered(std::span<std::size_t> order, const RowOrder& before) {
    const std::size_t n = order.size();
    if (n < 2) {
        return;
    }
    std::vector<std::size_t> buffer(n);
    const std::size_t split = (n + 1) / 2;
    SortHalf(order.first(split), buffer, before);
    SortHalf(order.subspan(split), buffer, before);
    if (n % 2 == 0) {
        MergeFromFront(order, split, buffer, before);
    } else {
        MergeFromBack(order, split, buffer, before);
    }
}

void SortRowsStable(std::span<std::size_t> order, const RowOrder& before) {
    std::stable_sort(order.begin(), order.end(),
                     [&before](std::size_t x, std::size_t y) { return before.Before(x, y); });
}

BuildingKeyKind BuildingSortKeyKind(std::int32_t key) {
    switch (key) {
        case 18:
        case 23:
        case 27:
            return BuildingKeyKind::kSigned;
        case 26:
        case 28:
            return BuildingKeyKind::kUnsigned;
        case 19:
        case 20:
        case 21:
        case 22:
            return BuildingKeyKind::kFloat;
        default:
            return BuildingKeyKind::kName;
    }
}

bool GuestValueBefore(float x, float y, std::int32_t key, bool reversed) {
    if (!NanNeverBefore(key) && (std::isnan(x) || std::isnan(y))) {
        return true;
    }
    return reversed ? x > y : x < y;
}

bool BuildingValueBefore(const BuildingSortValue& x, const BuildingSortValue& y, std::int32_t key,
                         bool reversed) {
    switch (BuildingSortKeyKind(key)) {
        case BuildingKeyKind::kSigned:
        case BuildingKeyKind::kUnsigned:
            // The unsigned keys hold their 32-bit value widened without sign.
            return reversed ? x.integer > y.integer : x.integer < y.integer;
        case BuildingKeyKind::kFloat:
            if (std::isnan(x.real) || std::isnan(y.real)) {
                return true;
            }
            return reversed ? x.real > y.real : x.real < y.real;
        case BuildingKeyKind::kName:
            break;
    }
    return false;
}

int CompareSortTexts(const char16_t* a, const char16_t* b) {
    for (std::size_t i = 0;; ++i) {
        const auto ua = static_cast<std::uint16_t>(a[i]);
        const auto ub = static_cast<std::uint16_t>(b[i]);
        if (ua != ub) {
            return ua < ub ? -1 : 1;
        }
        if (ua == 0) {
            return 0;
        }
    }
}

std::vector<std::size_t> SortGuestValues(std::span<const float> values, std::int32_t key, bool reversed) {
    gSortGuests.Bump();
    gSort.Bump();
    std::vector<std::size_t> order = Positions(values.size());
    const bool unordered = std::any_of(values.begin(), values.end(), [](float v) { return std::isnan(v); });
    if (unordered || order.empty()) {
        SortCounted(order, GuestOrder(values, key, reversed), unordered);
        return order;
    }
    // Without NaN the comparison is the plain one: sorted inline, the
    // browser's hot path (1,500 guests).
    const auto larger_first = [&values](std::size_t x, std::size_t y) { return values[x] > values[y]; };
    const auto smaller_first = [&values](std::size_t x, std::size_t y) { return values[x] < values[y]; };
    if (reversed) {
        std::stable_sort(order.begin(), order.end(), larger_first);
    } else {
        std::stable_sort(order.begin(), order.end(), smaller_first);
    }
    gSortStandard.Bump();
    return order;
}

std::vector<std::size_t> SortBuildingValues(std::span<const BuildingSortValue> values, std::int32_t key,
                                            bool reversed) {
    gSortBuildings.Bump();
    gSort.Bump();
    std::vector<std::size_t> order = Positions(values.size());
    const bool unordered = BuildingSortKeyKind(key) == BuildingKeyKind::kFloat &&
                           std::any_of(values.begin(), values.end(),
                                       [](const BuildingSortValue& v) { return std::isnan(v.real); });
    SortCounted(order, BuildingValueOrder(values, key, reversed), unordered);
    return order;
}

float GuestSortValue(object::Base& object, std::int32_t key) {
    guest::Guest& guest = *guest::AsGuest(&object);
    switch (key) {
        case 2:
            return guest.cash;
        case 5:
            return guest.GetSunburnSeverity();
        case 6:
            return guest.desires[guest::kPills];
        case 7:
            return guest.drunk;
        case 8:
            return guest.desires[guest::kRelief];
        case 9:
            return guest.food_ill;
        case 10:
            return guest.opinion[guest::kPrice];
        case 11:
            return guest.opinion[guest::kSafety];
        case 12:
            return guest.opinion[guest::kCrowding];
        case 13:
            return guest.opinion[guest::kBeauty];
        case 14:
            return guest.opinion[guest::kCleanliness];
        case 15:
            return guest.opinion[guest::kAttractiveness];
        case 16:
            return guest.opinion[guest::kVariety];
        default:
            return guest.happiness;
    }
}

BuildingSortValue BuildingNumericValue(const object::Base& object, std::int32_t key) {
    const building::Building& b = *building::AsBuilding(&object);
    const auto unsigned32 = [](std::int32_t v) {
        return static_cast<std::int64_t>(static_cast<std::uint32_t>(v));
    };
    BuildingSortValue value;
    switch (key) {
        case 18:
            value.integer = b.repair_state;
            break;
        case 19:
            value.real = b.income_today;
            break;
        case 20:
            value.real = b.cost_today;
            break;
        case 21:
            value.real = b.profit_today;
            break;
        case 22:
            value.real = b.average_profit;
            break;
        case 23:
            value.integer = b.definition != nullptr ? b.definition->power : 0;
            break;
        case 26:
            value.integer = unsigned32(b.age);
            break;
        case 27:
            value.integer = b.visits_today;
            break;
        case 28:
            value.integer = unsigned32(b.faults);
            break;
        default:
            break;
    }
    return value;
}

void GuiSortRealGuests(std::span<object::Base*> rows, std::int32_t key, bool reversed) {
    std::vector<float> values(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        values[i] = GuestSortValue(*rows[i], key);
    }
    ApplyOrder(rows, SortGuestValues(values, key, reversed));
}

void GuiSortRealBuildings(std::span<object::Base*> rows, std::int32_t key, bool reversed) {
    if (BuildingSortKeyKind(key) != BuildingKeyKind::kName) {
        std::vector<BuildingSortValue> values(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            values[i] = BuildingNumericValue(*rows[i], key);
        }
        ApplyOrder(rows, SortBuildingValues(values, key, reversed));
        return;
    }
    gSortBuildings.Bump();
    gSort.Bump();
    std::vector<std::size_t> order = Positions(rows.size());
    SortCounted(order, TextOrder(rows, "BUILDING_NAME", reversed), false);
    ApplyOrder(rows, order);
}

void GuiSortRealStaff(std::span<object::Base*> rows) {
    gSortStaff.Bump();
    gSort.Bump();
    std::vector<std::size_t> order = Positions(rows.size());
    SortCounted(order, TextOrder(rows, "STAFF_JOB_TITLE", true), false);
    ApplyOrder(rows, order);
}

}  // namespace tdm::ui
