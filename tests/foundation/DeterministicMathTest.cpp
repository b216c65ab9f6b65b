/*
 * Pins the results of the math functions down to single bits, so that a change in rounding or in
 * the order of operations shows up. The first tests cover edges by hand: signed zeros, NaN, range
 * limits and ties between directions. The last reads a table of inputs and expected results,
 * mostly stored as hexadecimal bit patterns, and replays every line through the matching function.
 * Bits, F and D convert between numbers and those patterns.
 */
#include "foundation/DeterministicMath.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tdm::foundation {
namespace {

// Comparing patterns tells 0.0 from -0.0 and lets two NaNs match, neither of which == can do.
std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }
std::uint64_t Bits(double d) { return std::bit_cast<std::uint64_t>(d); }
float F(std::uint32_t b) { return std::bit_cast<float>(b); }
double D(std::uint64_t b) { return std::bit_cast<double>(b); }

TEST(DeterministicMathTest, SquareRootKeepsTheTopMantissaBitsOnly) {
    EXPECT_EQ(FastSqrt(4.0f), 2.0f);
    EXPECT_EQ(FastSqrt(0.25f), 0.5f);
    EXPECT_EQ(FastSqrt(2.0f), 1.4142135f);
    EXPECT_EQ(FastSqrt(0.0f), 0.0f);
    // The low mantissa bits are dropped before the root is taken.
    EXPECT_EQ(FastSqrt(std::nextafter(1.0f, 2.0f)), 1.0f);
}

TEST(DeterministicMathTest, ArcCosineEdgesAndBranches) {
    EXPECT_EQ(Bits(Acos(1.0)), 0u);
    // The patterns here and on the next line are pi and pi/2 as doubles.
    EXPECT_EQ(Bits(Acos(-1.0)), 0x400921FB54442D18u);
    EXPECT_EQ(Bits(Acos(0.0)), 0x3FF921FB54442D18u);
    // Input outside -1 to 1, like NaN itself, must give this one positive quiet NaN.
    EXPECT_EQ(Bits(Acos(1.0000001)), 0x7FF8000000000000u);
    EXPECT_EQ(Bits(Acos(std::nan(""))), 0x7FF8000000000000u);
    EXPECT_EQ(Bits(Acos(-INFINITY)), 0x7FF8000000000000u);
}

TEST(DeterministicMathTest, SineEdges) {
    EXPECT_EQ(Bits(Sin(0.0)), 0u);
    EXPECT_EQ(Bits(Sin(-0.0)), 0x8000000000000000u);
    // Just inside the accepted range; from 843314 on, either sign gives NaN.
    EXPECT_FALSE(std::isnan(Sin(843313.9)));
    for (const double x : {843314.0, -843314.0, static_cast<double>(INFINITY), -static_cast<double>(INFINITY), std::nan("")}) {
        EXPECT_EQ(Bits(Sin(x)), 0x7FF8000000000000u) << x;
    }
    // The reduction: x = n * pi/2 + y[0] + y[1].
    double y[2];
    // 3.0 is nearest to 2 * pi/2, so n is 2 and the remainder is 3 - pi, about -0.1416. For -3.0
    // both signs flip.
    EXPECT_EQ(ReduceHalfPi(3.0, y), 2);
    EXPECT_NEAR(y[0], 3.0 - M_PI, 1e-15);
    EXPECT_EQ(ReduceHalfPi(-3.0, y), -2);
    EXPECT_NEAR(y[0], M_PI - 3.0, 1e-15);
    EXPECT_EQ(KernelCos(0.0, 0.0), 1.0);
    // For so small an angle the cubic term is far below the last bit, so the sine is the angle
    // itself.
    EXPECT_EQ(KernelSin(1e-10, 0.0, 0), 1e-10);
}

TEST(DeterministicMathTest, SineTableHoldsTheShortenedDegreeSteps) {
    std::vector<float> table(kSineTableSize);
    FillSineTable(table.data());
    EXPECT_EQ(Bits(table[0]), 0u);
    // With 32 steps to a degree, index 2880 is 90 degrees and 5760 is 180. The sine is so flat
    // near its peak that the shortened step still rounds to 1.
    EXPECT_EQ(table[2880], 1.0f);
    // The step is a little short of a thirty-second of a degree: 180 degrees
    // is not yet reached.
    EXPECT_GT(table[5760], 0.0f);
    EXPECT_LT(table[5760], 1e-6f);
    // FNV-1a (32-bit) of the table's little-endian bytes, the value the
    // start-up table check reports.
    std::uint32_t hash = 0x811C9DC5u;
    for (const float v : table) {
        const std::uint32_t b = Bits(v);
        // Shifting takes the lowest byte first on any machine, so the hash does not depend on the
        // host's byte order.
        for (int k = 0; k < 4; ++k) {
            hash = (hash ^ ((b >> (8 * k)) & 0xFFu)) * 0x01000193u;
        }
    }
    EXPECT_EQ(hash, 3744480u);
}

TEST(DeterministicMathTest, DirectionsOfTheCompassPoints) {
    // Eight directions are 45 degrees apart, so pi/8, or 22.5 degrees, is the border between two
    // of them.
    const float s = static_cast<float>(std::sin(M_PI / 8));
    const float c = static_cast<float>(std::cos(M_PI / 8));
    // Direction 0 is (0, -1) and the numbers grow towards (1, 0), which is a quarter turn: 2 of 8
    // or 4 of 16. NaN components and a count of zero both give 0.
    const struct {
        float x, y;
        std::int32_t n, expected;
    } cases[] = {
        {0, -1, 8, 0}, {1, 0, 8, 2}, {0, 1, 8, 4}, {-1, 0, 8, 6}, {-0.7071f, -0.7071f, 8, 7},
        // Exactly between directions 0 and 1: the higher one.
        {s, -c, 8, 1}, {0, 1, 4, 2}, {1, 0, 16, 4}, {NAN, NAN, 8, 0}, {1, 0, 0, 0},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(DirectionFromVector(k.x, k.y, k.n), k.expected) << k.x << ", " << k.y << " n " << k.n;
    }
}

TEST(DeterministicMathTest, NormalizedDirectionPointsFromTheSecondPointToTheFirst) {
    // One Newton step from the bit-trick reciprocal leaves up to about 1.5%.
    const Vector2f v = NormalizedDirection(3.0, 4.0, 0.0, 0.0);
    // The difference (3, 4) has length 5, hence 0.6 and 0.8.
    EXPECT_NEAR(v.x, 0.6f, 0.015f);
    EXPECT_NEAR(v.y, 0.8f, 0.015f);
    const Vector2f w = NormalizedDirection(100.0, 40.0, 100.0, 50.0);
    // Exact despite the approximate length, because the difference in x is zero before it is
    // scaled.
    EXPECT_EQ(w.x, 0.0f);
    EXPECT_NEAR(w.y, -1.0f, 0.015f);
    EXPECT_NEAR(FastReciprocal(10.0f), 0.1f, 0.0015f);
}

// Every line of the Python transcription's table, bit for bit.
TEST(DeterministicMathTest, AgreesBitForBitWithTheTranscription) {
    std::ifstream in(TDM_DETERMINISTIC_MATH_TABLE);
    // A table that cannot be opened must fail here; otherwise the loop would not run at all.
    ASSERT_TRUE(in) << TDM_DETERMINISTIC_MATH_TABLE;
    std::string line;
    int checked = 0;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name;
        // std::hex stays in force for the later fields of the line until std::dec replaces it.
        fields >> name >> std::hex;
        if (name == "sqrt" || name == "recip") {
            std::uint32_t x = 0, expected = 0;
            fields >> x >> expected;
            const float got = name == "sqrt" ? FastSqrt(F(x)) : FastReciprocal(F(x));
            ASSERT_EQ(Bits(got), expected) << line;
        } else if (name == "acos") {
            std::uint64_t x = 0, expected = 0;
            fields >> x >> expected;
            ASSERT_EQ(Bits(Acos(D(x))), expected) << line;
        } else if (name == "sin") {
            std::uint64_t x = 0, expected = 0;
            fields >> x >> expected;
            ASSERT_EQ(Bits(Sin(D(x))), expected) << line;
            // Odd everywhere; out of range both signs give the one positive NaN.
            if (!std::isnan(Sin(D(x)))) {
                ASSERT_EQ(Bits(Sin(-D(x))), Bits(-Sin(D(x)))) << line;
                // Neighbouring doubles of one sign have neighbouring bit patterns, so the
                // difference counts the steps between the two results. At most one step from the
                // standard library's sine is allowed.
                const std::int64_t ulps = static_cast<std::int64_t>(Bits(Sin(D(x)))) -
                                          static_cast<std::int64_t>(Bits(std::sin(D(x))));
                ASSERT_LE(std::abs(ulps), 1) << line;
            }
        } else if (name == "sintable") {
            // Built once, at the first sintable line, and reused for the rest.
            static std::vector<float> table = [] {
                std::vector<float> t(kSineTableSize);
                FillSineTable(t.data());
                return t;
            }();
            int index = 0;
            std::uint32_t expected = 0;
            fields >> std::dec >> index >> std::hex >> expected;
            ASSERT_GE(index, 0);
            ASSERT_LT(index, kSineTableSize);
            ASSERT_EQ(Bits(table[static_cast<std::size_t>(index)]), expected) << line;
        } else if (name == "dir") {
            std::uint32_t x = 0, y = 0;
            std::int32_t n = 0, expected = 0;
            // The count and the expected direction are both decimal, as std::dec also stays in
            // force.
            fields >> x >> y >> std::dec >> n >> expected;
            ASSERT_EQ(DirectionFromVector(F(x), F(y), n), expected) << line;
        } else if (name == "norm") {
            std::uint64_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            std::uint32_t rx = 0, ry = 0;
            fields >> x1 >> y1 >> x2 >> y2 >> rx >> ry;
            const Vector2f v = NormalizedDirection(D(x1), D(y1), D(x2), D(y2));
            ASSERT_EQ(Bits(v.x), rx) << line;
            ASSERT_EQ(Bits(v.y), ry) << line;
        } else {
            // Blank lines end up here as well, since their name is empty.
            FAIL() << "unknown line: " << line;
        }
        // Reached only when the line's checks passed, as a failed ASSERT leaves the test. The
        // total below catches a table that was cut short.
        ++checked;
    }
    // The cases, 10,000 random inputs for each of the first five functions,
    // 100,000 sines and the whole sine table.
    EXPECT_GT(checked, 160000);
}

}  // namespace
}  // namespace tdm::foundation
