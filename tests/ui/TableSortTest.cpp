// The browser tables' sorts: the NaN-tolerant merge and the stable path
// against their python3 copy (sort_models.py) on random rows for every key,
// the counters each path bumps, and the name and title orders.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/Counter.h"
#include "foundation/Log.h"
#include "object/Base.h"
#include "support/TestScale.h"
#include "support/TestSupport.h"
#include "ui/UiCounters.h"
#include "ui/widgets/GuiTableDrivers.h"
#include "ui/widgets/GuiTableSort.h"

namespace tdm::ui {
namespace {

// Every ordered comparison with NaN is false, so a row holding it has no defined rank; that is
// what sends a sort down the merge instead of the stable path.
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

// A label with no counter reads as 0. The counts are running totals, so the tests take a reading
// before the call and check the difference.
std::uint64_t Calls(const char* label) {
    const foundation::Counter* counter = foundation::FindCounter(label);
    return counter != nullptr ? counter->calls.load() : 0;
}

// Passes the float as its exact bits, so NaN and fractions reach the Python side without decimal
// rounding. 1.0f becomes "3f800000" and 0.0f becomes "0", as %x writes no leading zeros.
std::string HexBits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    char text[16];
    std::snprintf(text, sizeof text, "%x", bits);
    return text;
}

// Writes the path taken and the row order as one text: rows 2, 0, 1 from the merge give "U|2 0 1".
// An empty order gives "-|" whatever the flag says, since neither path runs for it.
std::string Answer(const std::vector<std::size_t>& order, bool unordered) {
    if (order.empty()) {
        return "-|";
    }
    std::string out = unordered ? "U|" : "S|";
    for (std::size_t i = 0; i < order.size(); ++i) {
        out += (i == 0 ? "" : " ") + std::to_string(order[i]);
    }
    return out;
}

// Values with many ties (whole numbers 0-9, some negative) and a share of NaN.
float RandomValue(std::mt19937& random, double nan_share) {
    // The draw is at least 0, so a share of 0 gives no NaN at all.
    if (std::uniform_real_distribution<double>(0.0, 1.0)(random) < nan_share) {
        return kNan;
    }
    // The cast comes before the subtraction, so the remainders 0 and 1 become -1.0 and -0.5 in
    // signed arithmetic. The twelve results run from -1.0 to 4.5 in steps of 0.5, few enough that
    // long arrays must hold ties.
    return static_cast<float>(static_cast<std::int32_t>(random() % 12) - 2) * 0.5f;
}

// Each pass appends one guest case and one building case, and their answers in the same order, so
// line i of the cases belongs to answers[i]. The fixed seed repeats the same rows on each run, and
// the Python copy is asked once, after the loop.
TEST(TableSortTest, BothPathsAgreeWithTheirPythonCopyOnRandomRowsForEveryKey) {
    std::mt19937 random(146);
    const std::size_t arrays = tdm::test::ScaledCount(2000, 200);
    std::string cases;
    std::vector<std::string> answers;
    for (std::size_t a = 0; a < arrays; ++a) {
        // The first four arrays have 0, 1, 2 and 3 rows, so the smallest sizes are covered without
        // relying on chance; later ones have 0 to 300.
        const std::size_t n = a < 4 ? a : random() % 301;
        const double nan_share =
            (a % 3 == 0) ? 0.0 : std::uniform_real_distribution<double>(0.0, 0.5)(random);
        const bool reversed = a % 5 != 4;

        // Guest keys cycle through 0 to 17. As 18 and 5 share no factor, any 90 arrays in a row
        // pair each key with both values of reversed.
        const auto guest_key = static_cast<std::int32_t>(a % 18);
        std::vector<float> guests(n);
        std::string line = "g " + std::to_string(guest_key) + (reversed ? " 1|" : " 0|");
        for (std::size_t i = 0; i < n; ++i) {
            guests[i] = RandomValue(random, nan_share);
            line += (i == 0 ? "" : " ") + HexBits(guests[i]);
        }
        // The returned order does not tell which path made it, so the path is read from whether
        // this counter moves during the call.
        const std::uint64_t unordered_before = Calls(kCounterGuiSortUnordered);
        const std::vector<std::size_t> guest_order = SortGuestValues(guests, guest_key, reversed);
        cases += line + "\n";
        answers.push_back(Answer(guest_order, Calls(kCounterGuiSortUnordered) != unordered_before));

        // Building keys cycle through 18 to 28, which includes the signed, unsigned and name
        // kinds.
        const auto building_key = static_cast<std::int32_t>(18 + a % 11);
        std::vector<BuildingSortValue> buildings(n);
        line = "b " + std::to_string(building_key) + (reversed ? " 1|" : " 0|");
        for (std::size_t i = 0; i < n; ++i) {
            // Both fields are filled for each key and sent as "integer:bits", so a sort that reads
            // the wrong field for its key gives a different order.
            buildings[i].integer = static_cast<std::int64_t>(random() % 9) - 3;
            buildings[i].real = RandomValue(random, nan_share);
            line +=
                (i == 0 ? "" : " ") + std::to_string(buildings[i].integer) + ":" + HexBits(buildings[i].real);
        }
        const std::uint64_t before_building = Calls(kCounterGuiSortUnordered);
        const std::vector<std::size_t> building_order = SortBuildingValues(buildings, building_key, reversed);
        cases += line + "\n";
        answers.push_back(Answer(building_order, Calls(kCounterGuiSortUnordered) != before_building));
    }
    tdm::test::ExpectProgramAnswers({TDM_PYTHON, TDM_SORT_MODELS}, cases, answers, "sorted rows");
}

TEST(TableSortTest, IncomeWithNanTakesTheMergeAndPlainIncomeTheStableSort) {
    const std::uint64_t unordered = Calls(kCounterGuiSortUnordered);
    const std::uint64_t standard = Calls(kCounterGuiSortStandard);
    const std::vector<BuildingSortValue> with_nan = {{0, 5.0f}, {0, kNan}, {0, 3.0f}};
    // The numbers still descend, 5 before 3, but NaN comes first here and second in the guest rows
    // below (4, NaN, 2, 1): its place follows from the merge's comparisons, not from a fixed end.
    EXPECT_EQ(SortBuildingValues(with_nan, 19, true), (std::vector<std::size_t>{1, 0, 2}));
    EXPECT_EQ(Calls(kCounterGuiSortUnordered), unordered + 1);
    EXPECT_EQ(Calls(kCounterGuiSortStandard), standard);

    const std::vector<BuildingSortValue> ties = {{0, 5.0f}, {0, 3.0f}, {0, 5.0f}};
    EXPECT_EQ(SortBuildingValues(ties, 19, true), (std::vector<std::size_t>{0, 2, 1}))
        << "equal rows keep their order";
    EXPECT_EQ(Calls(kCounterGuiSortStandard), standard + 1);

    const std::vector<float> illness = {1.0f, 2.0f, kNan, 4.0f};
    EXPECT_EQ(SortGuestValues(illness, 9, true), (std::vector<std::size_t>{3, 2, 1, 0}));
    // Exactly two more than at the start also shows that the sort of the tied rows left the
    // merge's counter alone.
    EXPECT_EQ(Calls(kCounterGuiSortUnordered), unordered + 2);
}

TEST(TableSortTest, AnEmptyRangeBumpsOnlyTheSortsOwnCounterAndTheShared) {
    const std::uint64_t own = Calls(kCounterGuiSortRealGuests);
    const std::uint64_t shared = Calls(kCounterGuiSort);
    const std::uint64_t paths = Calls(kCounterGuiSortStandard) + Calls(kCounterGuiSortUnordered);
    std::vector<object::Base*> none;
    GuiSortRealGuests(none, 0, true);
    GuiSortRealStaff(none);
    EXPECT_EQ(Calls(kCounterGuiSortRealGuests), own + 1);
    EXPECT_EQ(Calls(kCounterGuiSort), shared + 2);
    // The two path counters are summed, so a bump of either one fails the check.
    EXPECT_EQ(Calls(kCounterGuiSortStandard) + Calls(kCounterGuiSortUnordered), paths);
}

TEST(TableSortTest, IntegerKeysCompareSignedOrUnsignedByKey) {
    // Key 18 is signed: with reversed set a repair state of -1 comes after 0.
    const std::vector<BuildingSortValue> repair = {{-1, 0.0f}, {0, 0.0f}};
    EXPECT_EQ(SortBuildingValues(repair, 18, true), (std::vector<std::size_t>{1, 0}));
    // Key 26 is unsigned: the age that reads as -1 is the largest.
    EXPECT_EQ(BuildingSortKeyKind(26), BuildingKeyKind::kUnsigned);
    // 0xFFFFFFFF has the 32 bits of -1 but is held here as 4294967295, so with reversed set it
    // precedes 5; a signed 32-bit reading would put it last.
    const std::vector<BuildingSortValue> ages = {{5, 0.0f}, {0xFFFFFFFFll, 0.0f}};
    EXPECT_EQ(SortBuildingValues(ages, 26, true), (std::vector<std::size_t>{1, 0}));
    // 17 and 29 lie just outside the building keys 18 to 28: a key without a number to compare
    // falls back to the name.
    for (const std::int32_t key : {17, 24, 25, 0, 29}) {
        EXPECT_EQ(BuildingSortKeyKind(key), BuildingKeyKind::kName) << key;
    }
}

// An object that answers one text variable.
struct NamedObject : object::Base {
    NamedObject(const char* variable, std::u16string text)
        : Base("named"), variable(variable), text(std::move(text)) {}
    // Writes the text and a terminating zero with no length check, so the caller's buffer must
    // hold both. Any other variable name gives an empty text.
    void GetVariableText(const char* name, char16_t* out) override {
        const std::u16string value = std::string_view(name) == variable ? text : u"";
        std::copy(value.begin(), value.end(), out);
        out[value.size()] = 0;
    }
    std::string variable;
    std::u16string text;
};

// The cast is unchecked: each row must be a NamedObject.
std::vector<std::u16string> Texts(const std::vector<object::Base*>& rows) {
    std::vector<std::u16string> out;
    for (object::Base* row : rows) {
        out.push_back(static_cast<NamedObject*>(row)->text);
    }
    return out;
}

TEST(TableSortTest, NamesSortByUnsignedUnitsAndTitlesKeepTheGatheredOrderOfEqualOnes) {
    NamedObject bar2("BUILDING_NAME", u"Bar 2"), bar("BUILDING_NAME", u"Bar"), lower("BUILDING_NAME", u"bar"),
        zoo("BUILDING_NAME", u"Zoo"), empty("BUILDING_NAME", u""), accent("BUILDING_NAME", u"\u00c9t\u00e9");
    for (const std::int32_t key : {24, 25, 17}) {
        // Rebuilt for each key because the sort reorders the vector in place. The expected order
        // is that of the code units: B (0x42), Z (0x5A), b (0x62), then the accented capital
        // (0xC9), with a prefix before the longer name.
        std::vector<object::Base*> rows = {&lower, &bar2, &accent, &zoo, &bar, &empty};
        GuiSortRealBuildings(rows, key, true);
        EXPECT_EQ(Texts(rows),
                  (std::vector<std::u16string>{u"", u"Bar", u"Bar 2", u"Zoo", u"bar", u"\u00c9t\u00e9"}))
            << key;
    }
    std::vector<object::Base*> rows = {&bar, &zoo, &empty};
    // For names reversed works the other way round from numbers: set gives ascending, cleared
    // descending.
    GuiSortRealBuildings(rows, 24, false);
    EXPECT_EQ(Texts(rows), (std::vector<std::u16string>{u"Zoo", u"Bar", u""})) << "cleared: descending";

    NamedObject mechanic1("STAFF_JOB_TITLE", u"Mechanic"), cleaner("STAFF_JOB_TITLE", u"Cleaner"),
        mechanic2("STAFF_JOB_TITLE", u"Mechanic");
    std::vector<object::Base*> staff = {&mechanic1, &cleaner, &mechanic2};
    const std::uint64_t standard = Calls(kCounterGuiSortStandard);
    GuiSortRealStaff(staff);
    // Compares pointers, not texts, as swapping the two equal mechanics would not show in their
    // titles.
    EXPECT_EQ(staff, (std::vector<object::Base*>{&cleaner, &mechanic1, &mechanic2}));
    EXPECT_EQ(Calls(kCounterGuiSortStandard), standard + 1);
}

TEST(TableSortTest, TheDriversLogTheirFailedLinesWithoutAWorldOrAManager) {
    std::vector<std::string> lines;
    foundation::SetLogRawHook([&lines](const char* message) { lines.emplace_back(message); });
    ASSERT_TRUE(InstallGuiSortDriver());
    ASSERT_TRUE(InstallGuiTableDrivers());
    // The order of the labels fixes the order of the expected lines. Both shift drivers log the
    // same text, so it appears twice.
    for (const char* label : {kCounterGuiSortTables, kCounterGuiTableShiftUp, kCounterGuiTableShiftDown}) {
        const foundation::Counter* counter = foundation::FindCounter(label);
        ASSERT_NE(counter, nullptr) << label;
        ASSERT_NE(counter->driver, nullptr) << label;
        counter->driver(1);
    }
    // The hook refers to the local vector, so it is removed before that vector goes away.
    foundation::SetLogRawHook({});
    EXPECT_EQ(lines, (std::vector<std::string>{"autotest: FAILED GuiSortTables requires gameplay",
                                               "autotest: FAILED GuiTable shift driver needs a staff id",
                                               "autotest: FAILED GuiTable shift driver needs a staff id"}));
}

}  // namespace
}  // namespace tdm::ui
