// The C-library number readers of the original game's scripts: clamped atoi
// and decimal-only atof, with their float narrowing.
#include "foundation/NumberText.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include <gtest/gtest.h>

namespace tdm::foundation {
namespace {

TEST(ClampedIntTest, ReadsTheLeadingNumberAndClampsAt32Bits) {
    struct Case {
        std::string_view text;
        std::int32_t value;
    };
    // Leading blanks and one sign are accepted, but a blank after the sign ends the number, so "-
    // 5" is 0. "0x10" stops at the x. One step past either limit, such as 2147483648, gives the
    // limit itself.
    const Case cases[] = {
        {"12abc", 12},
        {"-3", -3},
        {"  +7", 7},
        {"abc", 0},
        {"", 0},
        {"- 5", 0},
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},
        {"99999999999999999999", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"-2147483649", INT32_MIN},
        {"-99999999999999999999", INT32_MIN},
        {"0x10", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseClampedInt(c.text), c.value) << c.text;
    }
}

TEST(LeadingDecimalTest, ReadsDecimalFormsOnly) {
    struct Case {
        std::string_view text;
        double value;
    };
    // An exponent counts only when digits follow: "1e3" is 1000, while "1e" and "1e+" fall back to
    // 1. "0x1p3" is the 0 before the x.
    const Case cases[] = {
        {" 2.5", 2.5},
        {"17.5h", 17.5},
        {"-.5", -0.5},
        {"3.", 3.0},
        {"1e3", 1000.0},
        {"1e", 1.0},
        {"1e+", 1.0},
        {"2E-1x", 0.2},
        {"abc", 0.0},
        {".", 0.0},
        {"inf", 0.0},
        {"nan", 0.0},
        {"0x1p3", 0.0},
        {"-", 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseLeadingDecimal(c.text), c.value) << c.text;
    }
    // Too large a value becomes an infinity with its sign, unlike the clamped integer reader.
    EXPECT_EQ(ParseLeadingDecimal("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ParseLeadingDecimal("-1e400"), -std::numeric_limits<double>::infinity());
}

TEST(LeadingDecimalTest, NarrowsToFloatWithInfinityPastItsRange) {
    EXPECT_EQ(ParseLeadingFloat("0.1"), 0.1f);
    // This text lies just below the largest float and rounds to it, so it must not turn into
    // infinity.
    EXPECT_EQ(ParseLeadingFloat("3.4028234e38"), std::numeric_limits<float>::max());
    EXPECT_EQ(ParseLeadingFloat("1e39"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(ParseLeadingFloat("-1e39"), -std::numeric_limits<float>::infinity());
    // Far below the smallest float above zero, so narrowing gives 0.
    EXPECT_EQ(ParseLeadingFloat("1e-50"), 0.0f);
}

}  // namespace
}  // namespace tdm::foundation
