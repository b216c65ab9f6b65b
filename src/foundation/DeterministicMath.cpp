/*
 * Computes square roots, reciprocals, sines and arc cosines from fixed bit patterns and single
 * float or double steps, then builds direction vectors, facing sectors and a sine table on them.
 * Two points go through FastSqrt and FastReciprocal to a direction vector, and a vector goes
 * through Acos to a sector number. Sin folds its angle with ReduceHalfPi and hands the two-part
 * remainder to KernelSin or KernelCos. Casts, brackets and order are part of the result: an
 * algebraically equal rewrite can change the last bits.
 */
#include "foundation/DeterministicMath.h"

#include <array>
#include <bit>
#include <cmath>

namespace tdm::foundation {

namespace {

// The constants of fdlibm's e_acos.c, bit for bit.
const double kPi = std::bit_cast<double>(0x400921FB54442D18ull);
const double kPio2Hi = std::bit_cast<double>(0x3FF921FB54442D18ull);
const double kPio2Lo = std::bit_cast<double>(0x3C91A62633145C07ull);
const double kPS0 = std::bit_cast<double>(0x3FC5555555555555ull);
const double kPS1 = std::bit_cast<double>(0xBFD4D61203EB6F7Dull);
const double kPS2 = std::bit_cast<double>(0x3FC9C1550E884455ull);
const double kPS3 = std::bit_cast<double>(0xBFA48228B5688F3Bull);
const double kPS4 = std::bit_cast<double>(0x3F49EFE07501B288ull);
const double kPS5 = std::bit_cast<double>(0x3F023DE10DFDF709ull);
const double kQS1 = std::bit_cast<double>(0xC0033A271C8A2D4Bull);
const double kQS2 = std::bit_cast<double>(0x40002AE59C598AC8ull);
const double kQS3 = std::bit_cast<double>(0xBFE6066C1B8D0159ull);
const double kQS4 = std::bit_cast<double>(0x3FB3B8C5B12E9282ull);

// The constants of fdlibm's e_rem_pio2.c, k_sin.c and k_cos.c, bit for bit.
const double kInvPio2 = std::bit_cast<double>(0x3FE45F306DC9C883ull);
// The low bits of this part of pi/2 are zero, so its product with a count below 2^20 is exact.
// kPio2_2 and kPio2_3 are cut the same way.
const double kPio2_1 = std::bit_cast<double>(0x3FF921FB54400000ull);
const double kPio2_1t = std::bit_cast<double>(0x3DD0B4611A626331ull);
const double kPio2_2 = std::bit_cast<double>(0x3DD0B4611A600000ull);
const double kPio2_2t = std::bit_cast<double>(0x3BA3198A2E037073ull);
const double kPio2_3 = std::bit_cast<double>(0x3BA3198A2E000000ull);
const double kPio2_3t = std::bit_cast<double>(0x397B839A252049C1ull);
const double kS1 = std::bit_cast<double>(0xBFC5555555555549ull);
const double kS2 = std::bit_cast<double>(0x3F8111111110F8A6ull);
const double kS3 = std::bit_cast<double>(0xBF2A01A019C161D5ull);
const double kS4 = std::bit_cast<double>(0x3EC71DE357B1FE7Dull);
const double kS5 = std::bit_cast<double>(0xBE5AE5E68A2B9CEBull);
const double kS6 = std::bit_cast<double>(0x3DE5D93A5ACFD57Cull);
const double kC1 = std::bit_cast<double>(0x3FA555555555554Cull);
const double kC2 = std::bit_cast<double>(0xBF56C16C16C15177ull);
const double kC3 = std::bit_cast<double>(0x3EFA01A019CB1590ull);
const double kC4 = std::bit_cast<double>(0xBE927E4F809C52ADull);
const double kC5 = std::bit_cast<double>(0x3E21EE9EBDB4B1C4ull);
const double kC6 = std::bit_cast<double>(0xBDA8FAE9BE8838D4ull);
const double kQuietNan = std::bit_cast<double>(0x7FF8000000000000ull);

// pi/180 rounded to float (0x3C8EFA35), widened back: the table's step.
const double kDegreeFloat = std::bit_cast<double>(0x3F91DF46A0000000ull);

// 2 pi rounded to float, the full turn of the direction sectors.
constexpr double kTwoPiFloat = 6.2831854820251465;

std::int32_t HighWord(double x) {
    return static_cast<std::int32_t>(std::bit_cast<std::uint64_t>(x) >> 32);
}

std::uint32_t LowWord(double x) { return static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(x)); }

std::int32_t Exponent(double x) { return (HighWord(x) >> 20) & 0x7FF; }

double P(double z) { return z * (kPS0 + z * (kPS1 + z * (kPS2 + z * (kPS3 + z * (kPS4 + z * kPS5))))); }

double Q(double z) { return 1.0 + z * (kQS1 + z * (kQS2 + z * (kQS3 + z * kQS4))); }

// Both halves together cover arguments in [1, 4), whose roots lie in [1, 2), so the mantissa bits
// alone describe a root and FastSqrt supplies the exponent.
std::array<std::uint32_t, kSqrtMantissaCount> BuildSqrtTable() {
    std::array<std::uint32_t, kSqrtMantissaCount> table{};
    for (std::uint32_t i = 0; i < 32768; ++i) {
        const float even = std::bit_cast<float>(0x40000000u + i * 256u);
        const float odd = std::bit_cast<float>(0x3F800000u + i * 256u);
        table[i] = std::bit_cast<std::uint32_t>(static_cast<float>(std::sqrt(static_cast<double>(even)))) & 0x7FFFFFu;
        table[i + 32768] = std::bit_cast<std::uint32_t>(static_cast<float>(std::sqrt(static_cast<double>(odd)))) & 0x7FFFFFu;
    }
    return table;
}

}  // namespace

const std::array<std::uint32_t, kSqrtMantissaCount>& SqrtMantissaTable() {
    static const std::array<std::uint32_t, kSqrtMantissaCount> table = BuildSqrtTable();
    return table;
}

// The table's index is bits 8-23 of the argument: bit 23, the exponent's
// parity (set: [1, 2), clear: [2, 4)), chooses the half, bits 8-22 (the top 15
// mantissa bits) the entry.
float FastSqrt(float x) {
    const std::array<std::uint32_t, kSqrtMantissaCount>& table = SqrtMantissaTable();
    const std::uint32_t b = std::bit_cast<std::uint32_t>(x);
    // Without this test zero would give a tiny positive number.
    if (b == 0) {
        return 0.0f;
    }
    // Halves the unbiased exponent; the mask drops the bit that wraps in for arguments below 1.
    // For 9.0 (0x41100000) this gives 0x40000000, a scale of 2, and the index 4096 selects the
    // root of 2.25, so the result is 2 x 1.5 = 3.
    const std::uint32_t exponent = (((b - 0x3F800000u) >> 1) + 0x3F800000u) & 0x7F800000u;
    return std::bit_cast<float>(exponent | table[(b >> 8) & 0xFFFFu]);
}

// For 3.0 the first guess is 0.375 and the step gives (2 - 1.125) x 0.375 = 0.328125. The result
// falls short of 1 / v by up to about 1/64.
float FastReciprocal(float v) {
    const float r0 = std::bit_cast<float>(0x7F000000u - std::bit_cast<std::uint32_t>(v));
    return static_cast<float>((2.0 - static_cast<double>(v) * r0) * r0);
}

double Acos(double x) {
    const std::int32_t hx = HighWord(x);
    const std::int32_t ix = hx & 0x7FFFFFFF;
    if (ix >= 0x3FF00000) {
        if (((static_cast<std::uint32_t>(ix) - 0x3FF00000u) | LowWord(x)) == 0) {
            return hx > 0 ? 0.0 : kPi;
        }
        return std::bit_cast<double>(0x7FF8000000000000ull);
    }
    if (ix < 0x3FE00000) {
        if (ix <= 0x3C600000) {
            return kPio2Hi;
        }
        const double z = x * x;
        const double r = P(z) / Q(z);
        return kPio2Hi - (x - (kPio2Lo - x * r));
    }
    // Uses acos(x) = pi - 2 asin(sqrt((1 + x) / 2)), which keeps the argument of P and Q at 0.25
    // or less. For -0.5, z is 0.25, s is 0.5 and the result is 2 pi / 3.
    if (hx < 0) {
        const double z = (1.0 + x) * 0.5;
        const double s = std::sqrt(z);
        const double r = P(z) / Q(z);
        return kPi - 2.0 * (s + (r * s - kPio2Lo));
    }
    const double z = (1.0 - x) * 0.5;
    const double s = std::sqrt(z);
    // With the low word cleared, df * df is exact, so c recovers what s lost to rounding.
    const double df = std::bit_cast<double>(std::bit_cast<std::uint64_t>(s) & 0xFFFFFFFF00000000ull);
    const double c = (z - df * df) / (s + df);
    const double r = P(z) / Q(z);
    return 2.0 * (df + (r * s + c));
}

double KernelSin(double x, double y, int iy) {
    const std::int32_t ix = HighWord(x) & 0x7FFFFFFF;
    // Below 2^-27 the truncation of x to an integer is always 0.
    if (ix < 0x3E400000) {
        return x;
    }
    const double z = x * x;
    const double v = z * x;
    const double r = kS2 + z * (kS3 + z * (kS4 + z * (kS5 + z * kS6)));
    if (iy == 0) {
        return x + v * (kS1 + z * r);
    }
    // Adds the effect of the low part y, about y * (1 - z / 2), before the large term x so that
    // its bits survive.
    return x - ((z * (0.5 * y - v * r) - y) - v * kS1);
}

double KernelCos(double x, double y) {
    const std::int32_t ix = HighWord(x) & 0x7FFFFFFF;
    if (ix < 0x3E400000) {
        return 1.0;
    }
    const double z = x * x;
    const double r = z * (kC1 + z * (kC2 + z * (kC3 + z * (kC4 + z * (kC5 + z * kC6)))));
    if (ix < 0x3FD33333) {
        return 1.0 - (0.5 * z - (z * r - x * y));
    }
    // qx is about |x| / 4 (two off the exponent) with an empty low word, so 1 - qx is exact and
    // little is lost in the final subtraction. For 0.5, qx is 0.125, hz is 0 and a is 0.875.
    const double qx = ix > 0x3FE90000
                          ? 0.28125
                          : std::bit_cast<double>(static_cast<std::uint64_t>(static_cast<std::uint32_t>(ix - 0x00200000))
                                                  << 32);
    const double hz = 0.5 * z - qx;
    const double a = 1.0 - qx;
    return a - (hz - (z * r - x * y));
}

int ReduceHalfPi(double x, double y[2]) {
    const double t0 = std::fabs(x);
    // Rounds to the nearest multiple: 2.0 gives 1.27 + 0.5, so n is 1 and the remainder is about
    // 0.429.
    const int n = static_cast<int>(t0 * kInvPio2 + 0.5);
    const double fn = static_cast<double>(n);
    double r = t0 - fn * kPio2_1;
    double w = fn * kPio2_1t;
    y[0] = r - w;
    const std::int32_t j = Exponent(x);
    // A remainder whose exponent is far below that of x has lost its leading bits to cancellation,
    // so further parts of pi/2 are brought in.
    if (j - Exponent(y[0]) > 16) {
        double t = r;
        w = fn * kPio2_2;
        r = t - w;
        w = fn * kPio2_2t - ((t - r) - w);
        y[0] = r - w;
        if (j - Exponent(y[0]) > 49) {
            t = r;
            w = fn * kPio2_3;
            r = t - w;
            w = fn * kPio2_3t - ((t - r) - w);
            y[0] = r - w;
        }
    }
    y[1] = (r - y[0]) - w;
    // The work was done on |x|; negating both parts and n here is what makes Sin exactly odd.
    if (x < 0.0) {
        y[0] = -y[0];
        y[1] = -y[1];
        return -n;
    }
    return n;
}

double Sin(double x) {
    const std::int32_t ix = HighWord(x) & 0x7FFFFFFF;
    if (ix <= 0x3FE921FB) {
        return KernelSin(x, 0.0, 0);
    }
    // Written as a negated comparison so that a NaN is caught too. The bound also keeps n below
    // 2^20, as the exact products in ReduceHalfPi need.
    if (!(std::fabs(x) < 843314.0)) {
        return kQuietNan;
    }
    double y[2];
    const int n = ReduceHalfPi(x, y);
    // The mask also suits negative n: -1 & 3 is 3, so Sin(-2) is -KernelCos of about -0.429.
    switch (n & 3) {
        case 0:
            return KernelSin(y[0], y[1], 1);
        case 1:
            return KernelCos(y[0], y[1]);
        case 2:
            return -KernelSin(y[0], y[1], 1);
        default:
            return -KernelCos(y[0], y[1]);
    }
}

void FillSineTable(float table[kSineTableSize]) {
    for (int i = 0; i < kSineTableSize; ++i) {
        // Each angle comes from i itself, not from a running sum, so rounding errors do not build
        // up; entry 960 stands for 30 degrees.
        table[i] = static_cast<float>(Sin((static_cast<double>(i) * 0.03125) * kDegreeFloat));
    }
}

Vector2f NormalizedDirection(double x1, double y1, double x2, double y2) {
    const float dx = static_cast<float>(x1 - x2);
    const float dy = static_cast<float>(y1 - y2);
    // The x term is squared in float, while the y term multiplies the float dy by the unrounded
    // difference. Treating both alike would change result bits.
    const float s = static_cast<float>(static_cast<double>(dx * dx) + static_cast<double>(dy) * (y1 - y2));
    const float r = FastReciprocal(FastSqrt(s));
    return {static_cast<float>(static_cast<double>(r) * dx), static_cast<float>(static_cast<double>(r) * dy)};
}

std::int32_t DirectionFromVector(float x, float y, std::int32_t n) {
    if (n <= 0) {
        return 0;
    }
    float c = -y;
    // Rounding can push a component slightly past 1, for which Acos would return NaN.
    if (c < -1.0f) {
        c = -1.0f;
    } else if (c > 1.0f) {
        c = 1.0f;
    }
    double a = Acos(c);
    // Acos covers only the right half of the circle, so vectors pointing left take the mirrored
    // angle.
    if (!(x >= 0.0f)) {
        a = kTwoPiFloat - a;
    }
    const double sectors = a / (kTwoPiFloat / (2.0 * n));
    // A NaN or a quotient beyond the integer range counts as sector 0.
    const std::int64_t k = (sectors >= 0.0 && sectors < 2147483648.0) ? static_cast<std::int64_t>(sectors) : 0;
    // Counts half sectors and rounds odd ones up, which centres each direction. With n = 8, half
    // sector 3 gives 2, and half sector 15 gives 8, which the modulo wraps to 0.
    return static_cast<std::int32_t>((((k & 1) != 0 ? k + 1 : k) / 2) % n);
}

}  // namespace tdm::foundation
