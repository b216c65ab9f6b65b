// The dialogs' number forms: money texts against python3's decimal module
// and "%.2f" against printf(1), for 10,000 seeded f32 values each, and the
// values that are not finite.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/TextConversion.h"
#include "foundation/WideNumberText.h"
#include "support/TestSupport.h"

namespace tdm::foundation {
namespace {

constexpr int kValues = 10000;

float FromBits(std::uint32_t bits) {
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Seeded f32 values: finite random bit patterns, amounts of whole and half
// cents (eighths of a dollar are exact halves), and small random amounts.
std::vector<float> SeededValues() {
    std::vector<float> values;
    std::uint32_t state = 39937;
    // A linear congruential step whose unsigned overflow wraps modulo 2^32. The fixed seed gives
    // both tests the same values in the same order.
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state;
    };
    while (static_cast<int>(values.size()) < kValues) {
        const std::uint32_t r = next();
        float value = 0.0f;
        // The kind follows the number of values kept, not the number of draws, so a value that is
        // not finite is drawn again for the same kind and each kind ends with 2,500 values.
        switch (values.size() % 4) {
        case 0: value = FromBits(r); break;
        // The cast to a signed type comes before the subtraction, which would wrap for small
        // unsigned remainders. A remainder of 1 gives -99999 / 8 = -12499.875, a tie at the third
        // decimal.
        case 1: value = static_cast<float>(static_cast<std::int32_t>(r % 200001) - 100000) / 8.0f; break;
        case 2: value = static_cast<float>(static_cast<std::int32_t>(r % 2000001) - 1000000) / 100.0f; break;
        default: value = static_cast<float>(static_cast<std::int32_t>(r)) * 1e-6f; break;
        }
        if (std::isfinite(value)) {
            values.push_back(value);
        }
    }
    return values;
}

// Returns the command's standard output. A pipe that cannot be opened gives an empty string and
// the exit status is dropped, so a failure shows only as a text that differs from the expected
// one.
std::string RunCommand(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return output;
    }
    char chunk[4096];
    std::size_t read = 0;
    while ((read = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) {
        output.append(chunk, read);
    }
    pclose(pipe);
    return output;
}

TEST(DialogNumberFormsTest, MoneyTextsAgreeWithDecimalRounding) {
    test::ScratchDirectory scratch("tdm-money");
    std::string lines;
    for (const float value : SeededValues()) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        char hex[16];
        std::snprintf(hex, sizeof hex, "%08x", bits);
        lines += std::string(hex) + " " + WideToUtf8(WideMoney(value)) + "\n";
    }
    const std::filesystem::path input = scratch.path() / "money.txt";
    test::WriteFileBytes(input, lines);
    EXPECT_EQ(RunCommand(std::string(TDM_PYTHON) + " " + TDM_MONEY_MODEL_SCRIPT + " " + input.string()),
              "checked " + std::to_string(kValues) + "\n");
}

TEST(DialogNumberFormsTest, TwoDecimalsAgreeWithPrintf) {
    test::ScratchDirectory scratch("tdm-fixed");
    std::string values;
    std::string expected;
    for (const float value : SeededValues()) {
        char exact[48];
        std::snprintf(exact, sizeof exact, "%a\n", static_cast<double>(value));  // exact, in hexadecimal
        values += exact;
        expected += WideToUtf8(WideFixed(value, 2)) + "\n";
    }
    const std::filesystem::path input = scratch.path() / "values.txt";
    test::WriteFileBytes(input, values);
    // xargs passes many values to one printf, which repeats its format for each argument, so the
    // output has one line per value in input order. The C locale keeps the decimal separator a
    // point.
    EXPECT_EQ(RunCommand("LC_ALL=C xargs /usr/bin/printf '%.2f\\n' < " + input.string()), expected);
}

TEST(DialogNumberFormsTest, EdgeAmountsAndValuesThatAreNotFinite) {
    struct Case {
        double value;
        const char16_t* money;
        const char16_t* fixed2;
    };
    // Money rounds a tie away from zero and drops the sign of an amount that rounds to zero; the
    // fixed form rounds an exact tie to even and keeps the sign. So 0.125 gives $0.13 but 0.12,
    // and -0.004 gives $0.00 but -0.00. The double nearest to 0.005 lies just above it, so it is
    // no tie and both forms round it up.
    const Case cases[] = {
        {0.0, u"$0.00", u"0.00"},
        {-0.0, u"$0.00", u"-0.00"},
        {-0.004, u"$0.00", u"-0.00"},
        {0.005, u"$0.01", u"0.01"},
        {0.125, u"$0.13", u"0.12"},
        {-0.125, u"-$0.13", u"-0.12"},
        {12.5, u"$12.50", u"12.50"},
        {-0.25, u"-$0.25", u"-0.25"},
        {1e20, u"$100000000000000000000.00", u"100000000000000000000.00"},
        {static_cast<double>(3.4028234663852886e38f), u"$340282346638528859811704183484516925440.00",
         u"340282346638528859811704183484516925440.00"},
        {std::nan(""), u"$0.00", u"nan"},
        {-std::nan(""), u"$0.00", u"-nan"},
        {-INFINITY, u"$0.00", u"-inf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(WideMoney(c.value), c.money);
        EXPECT_EQ(WideFixed(c.value, 2), c.fixed2);
    }
    EXPECT_EQ(WideFixed(0.4, 6), u"0.400000");
    EXPECT_EQ(WidePercent(-7), u"-7%");
    EXPECT_EQ(WideDecimal(INT64_MIN), u"-9223372036854775808");
}

}  // namespace
}  // namespace tdm::foundation
