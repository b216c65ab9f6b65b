/*
 * Runs the engine number readers over small JSON texts and pins what is stored, what is refused
 * and with which message. The range tests go through CheckCases, which parses a text, hands it to
 * a reader together with a field, and inspects the field afterwards. Accepted results are compared
 * as doubles, which hold 8-, 16- and 32-bit integers and floats exactly. A refused value must
 * throw and leave the field as it was. The pair readers are called directly, because they fill two
 * fields one after the other.
 */
#include "content/EngineNumbers.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tdm::content {
namespace {

using ::testing::EndsWith;

// What a reader makes of one JSON text: the stored value, or the end of the
// error message.
struct NumberCase {
    const char* json;
    double stored;      // when error is null
    const char* error;  // ending of the message; null: accepted
};

// Field comes first because no argument reveals it, so each call names it; Reader is deduced from
// the function passed in.
template <typename Field, typename Reader>
void CheckCases(Reader read, std::initializer_list<NumberCase> cases) {
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.json);
        Field field{};
        const nlohmann::json value = nlohmann::json::parse(c.json);
        if (c.error == nullptr) {
            read(field, value);
            EXPECT_EQ(static_cast<double>(field), c.stored);
            continue;
        }
        // A start value other than zero exposes a reader that writes before it checks: 256 cut to
        // eight bits would leave 0 here, not 7.
        const Field untouched = 7;
        field = untouched;
        try {
            read(field, value);
            // This records the failure without throwing, so the field check below and the
            // remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const std::exception& failure) {
            // Type errors of the JSON library open with a bracketed exception id, so the cases
            // give just the ending of the message.
            EXPECT_THAT(failure.what(), EndsWith(c.error));
        }
        EXPECT_EQ(field, untouched);
    }
}

// The range is tested on the number before its fraction is cut: 32767.9 would become 32767 and
// fit, yet it is refused, while -2.9 is in range and becomes -2.
TEST(EngineNumbersTest, Int16AcceptsItsRangeAndCutsFractionsTowardZero) {
    CheckCases<std::int16_t>(ReadEngineInt16, {
                                                  {"-32768", -32768, nullptr},
                                                  {"32767", 32767, nullptr},
                                                  {"32767.9", 0, "number outside engine range: 32767.9"},
                                                  {"-2.9", -2, nullptr},
                                                  {"32768", 0, "number outside engine range: 32768"},
                                                  {"-32768.5", 0, "number outside engine range: -32768.5"},
                                                  {"true", 0, "type must be number, but is boolean"},
                                                  {"\"5\"", 0, "type must be number, but is string"},
                                              });
}

// Zero is a strict lower bound even for fractions: -0.5 would be cut to 0, but it is refused
// because it is already below the range.
TEST(EngineNumbersTest, UnsignedReadersAcceptTheirRangeOnly) {
    CheckCases<std::uint8_t>(ReadEngineUint8, {
                                                  {"0", 0, nullptr},
                                                  {"255", 255, nullptr},
                                                  {"255.9", 0, "number outside engine range: 255.9"},
                                                  {"-0.5", 0, "number outside engine range: -0.5"},
                                                  {"256", 0, "number outside engine range: 256"},
                                                  {"-1", 0, "number outside engine range: -1"},
                                                  {"true", 0, "type must be number, but is boolean"},
                                              });
    CheckCases<std::uint16_t>(ReadEngineUint16, {
                                                    {"65535", 65535, nullptr},
                                                    {"7.9", 7, nullptr},
                                                    {"65536", 0, "number outside engine range: 65536"},
                                                    {"-1", 0, "number outside engine range: -1"},
                                                    {"\"1\"", 0, "type must be number, but is string"},
                                                });
}

// Whole numbers in exponent form count as well, so 1e3 gives 1000. The value 18446744073709551615
// is 2^64 - 1 and must appear in the message with all its digits, which a detour through a double
// would lose.
TEST(EngineNumbersTest, Int32AcceptsItsRangeAndCutsFractionsTowardZero) {
    CheckCases<std::int32_t>(
        ReadEngineInt32, {
                             {"2147483647", 2147483647.0, nullptr},
                             {"-2147483648", -2147483648.0, nullptr},
                             {"3.9", 3, nullptr},
                             {"-3.9", -3, nullptr},
                             {"1e3", 1000, nullptr},
                             {"2147483647.5", 0, "number outside engine range: 2147483647.5"},
                             {"2147483648", 0, "number outside engine range: 2147483648"},
                             {"3000000000", 0, "number outside engine range: 3000000000"},
                             {"-2147483649", 0, "number outside engine range: -2147483649"},
                             {"18446744073709551615", 0, "number outside engine range: 18446744073709551615"},
                             {"false", 0, "type must be number, but is boolean"},
                             {"null", 0, "type must be number, but is null"},
                             {"[1]", 0, "type must be number, but is array"},
                         });
}

// 16777217 is 2^24 + 1 and lies halfway between two floats; the tie goes to the even one,
// 16777216. Both ends of the finite range are accepted, and 3.4028236e38, just above the largest
// float, is refused instead of becoming infinity.
TEST(EngineNumbersTest, FloatAcceptsTheFiniteFloatRangeAndRoundsToNearest) {
    CheckCases<float>(
        ReadEngineFloat,
        {
            {"0.1", static_cast<double>(0.1f), nullptr},
            {"-3.4028234663852886e38", -static_cast<double>(std::numeric_limits<float>::max()), nullptr},
            {"3.4028234663852886e38", static_cast<double>(std::numeric_limits<float>::max()), nullptr},
            {"16777217", 16777216.0, nullptr},
            {"1e39", 0, "number outside engine range: 1e+39"},
            {"-1e40", 0, "number outside engine range: -1e+40"},
            {"3.4028236e38", 0, "number outside engine range: 3.4028236e+38"},
            {"true", 0, "type must be number, but is boolean"},
            {"{}", 0, "type must be number, but is object"},
        });
}

TEST(EngineNumbersTest, PairsReadTheFirstTwoElementsAndIgnoreMore) {
    std::int16_t a = 0;
    std::int16_t b = 0;
    ReadEngineInt16Pair(a, b, nlohmann::json::parse("[-3, 4.7, 99]"));
    EXPECT_EQ(a, -3);
    EXPECT_EQ(b, 4);

    std::int32_t c = 0;
    std::int32_t d = 0;
    ReadEngineInt32Pair(c, d, nlohmann::json::parse("[2147483647, -2147483648]"));
    EXPECT_EQ(c, 2147483647);
    EXPECT_EQ(d, -2147483648);

    float e = 0;
    float f = 0;
    // The third element is a string, which the float reader would refuse, so this passes only if
    // elements after the second are never converted.
    ReadEngineFloatPair(e, f, nlohmann::json::parse("[0.5, 0.25, \"ignored\"]"));
    EXPECT_EQ(e, 0.5f);
    EXPECT_EQ(f, 0.25f);
}

TEST(EngineNumbersTest, PairOfOneElementFailsAtTheSecondAfterStoringTheFirst) {
    float first = 0;
    float second = 9;
    try {
        ReadEngineFloatPair(first, second, nlohmann::json::parse("[1.5]"));
        ADD_FAILURE() << "accepted";
    } catch (const nlohmann::json::out_of_range& failure) {
        EXPECT_THAT(failure.what(), EndsWith("array index 1 is out of range"));
    }
    // The first field keeps its new value although the call failed, so a caller must not treat a
    // pair as stored all or nothing.
    EXPECT_EQ(first, 1.5f);
    EXPECT_EQ(second, 9);

    std::int32_t x = 0;
    std::int32_t y = 0;
    // An object cannot be indexed by position, which is a type error of the library. In the next
    // line both elements exist but 1e10 exceeds 32 bits, so the range error is expected, a
    // std::runtime_error that the library's own exceptions do not derive from.
    EXPECT_THROW(ReadEngineInt32Pair(x, y, nlohmann::json::parse("{\"a\": 1}")), nlohmann::json::type_error);
    EXPECT_THROW(ReadEngineInt32Pair(x, y, nlohmann::json::parse("[1, 1e10]")), std::runtime_error);
}

}  // namespace
}  // namespace tdm::content
