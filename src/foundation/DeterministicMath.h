// Arithmetic that gives the same bits on every machine and in every build.
//
// The simulation turns vectors into lengths and facing sectors many thousand
// times per tick, and replays and world hashes must not depend on the C
// library or on the optimiser. These functions are therefore built from single
// IEEE operations in a fixed order (the build forbids contraction into fused
// multiply-adds): a table square root that keeps only the top 15 mantissa bits
// of its argument, a reciprocal from a bit trick and one Newton step, the
// arc cosine and sine of the freely distributable fdlibm library (the sine
// without its large-argument reduction), the two helpers built on them, and
// the sine table the start-up tables hold.
//
// All functions are pure and may be called from any thread; the square-root
// table is built on first use under a thread-safe one-time initialisation.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tdm::foundation {

// The square root used by movers and sprites. 0 when the bits of x are 0.
// Otherwise the exponent is halved and the mantissa is the float square root
// of the argument's exponent parity and top 15 mantissa bits, so the result
// may differ from the exact root in the last bits (the float just above 1.0
// gives exactly 1.0). Only non-negative arguments are meaningful.
float FastSqrt(float x);

// The table behind FastSqrt: entry i (0 to 32767) holds the 23 mantissa bits
// of the float nearest to the square root (taken in double) of the float with
// the bit pattern 0x40000000 + i x 256, the values 2 x (1 + i/32768); entry
// 32768 + i the same for 0x3F800000 + i x 256, the values 1 + i/32768. Built
// on first use; the start-up tables build it before anything else runs.
inline constexpr std::size_t kSqrtMantissaCount = 65536;
const std::array<std::uint32_t, kSqrtMantissaCount>& SqrtMantissaTable();

// 1 / v from the bit pattern 0x7F000000 - bits(v) refined by one Newton step
// in double precision, rounded to float. Meaningful for positive finite v.
float FastReciprocal(float v);

// The arc cosine of fdlibm: +0 for 1, pi for -1, the quiet NaN
// 0x7FF8000000000000 for |x| > 1, infinities and NaNs.
double Acos(double x);

// The sine of fdlibm for |x| < 843314.0; the quiet NaN 0x7FF8000000000000
// beyond, and for infinities and NaNs. Sin(-x) is exactly -Sin(x).
double Sin(double x);

// fdlibm's kernels on |x| <= pi/4, y the low part of the argument: the sine
// (iy 0: y taken as 0) and the cosine.
double KernelSin(double x, double y, int iy);
double KernelCos(double x, double y);

// n with x = n * pi/2 + y[0] + y[1], by fdlibm's medium-size reduction (three
// parts of pi/2, the further parts taken by the exponent test). Meaningful for
// |x| below about 2^20 * pi/2.
int ReduceHalfPi(double x, double y[2]);

// The entries of the start-up sine table: entry i is the float nearest to
// Sin(i * 0.03125 * d), d being pi/180 rounded to float and widened back, so
// the angles run a little short of i/32 degree.
inline constexpr int kSineTableSize = 11520;
void FillSineTable(float table[kSineTableSize]);

// Truncation toward zero for -2^63 <= x < 2^63; 0 otherwise and for NaN.
inline std::int64_t DoubleToInt64OrZero(double x) {
    // 2^63 and -2^63 are exact doubles; NaN fails both tests.
    if (x >= -9223372036854775808.0 && x < 9223372036854775808.0) {
        return static_cast<std::int64_t>(x);
    }
    return 0;
}

// A float pair: a vector or a point in the plane.
struct Vector2f {
    float x = 0.0f;
    float y = 0.0f;
};

// The unit vector from (x2, y2) to (x1, y1): the differences in double,
// rounded to float, scaled by the fast reciprocal of their FastSqrt length.
// Two equal points give a non-finite vector (the reciprocal of 0 overflows).
Vector2f NormalizedDirection(double x1, double y1, double x2, double y2);

// The direction 0 to n-1 of a unit vector: 0 points to negative y (up on the
// screen) and the numbers grow clockwise; each direction covers the sector
// centred on it, a vector exactly between two directions taking the higher
// one. A NaN vector gives 0; n of 0 or less gives 0.
std::int32_t DirectionFromVector(float x, float y, std::int32_t n);

}  // namespace tdm::foundation
