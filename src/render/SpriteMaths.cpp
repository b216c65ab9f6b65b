/*
 * Turns directions, run-length frames and ratios into the small numbers that sprite drawing needs.
 * FirstMarkedRun and FrameHitTest walk a frame through RunReader, which holds the position in the
 * stream; rows vary in length, so a row is reached only by walking those before it. The remaining
 * functions are plain arithmetic, with DoubleToInt64OrZero doing the conversions to integers.
 */
#include "render/SpriteMaths.h"

#include <algorithm>

#include "foundation/DeterministicMath.h"
#include "render/ViewProjection.h"

namespace tdm::render {

namespace {

// 2 pi rounded to float, widened.
constexpr double kTwoPiFloat = 6.2831854820251465;

// A walker over the runs of a frame stream that stops at its end.
class RunReader {
public:
    RunReader(const std::uint8_t* stream, std::size_t size) : stream_(stream), size_(size) {}

    bool AtEnd() const { return at_ >= size_; }
    std::size_t at() const { return at_; }
    std::uint8_t Peek() const { return stream_[at_]; }
    // Reads without a bounds check, as Peek does, so callers test AtEnd first. The signed byte
    // limits a run to 127 pixels or 128 transparent ones.
    std::int32_t Count() { return static_cast<std::int8_t>(stream_[at_++]); }
    // n must not be negative: the cast would make it huge. A run longer than the remaining data
    // stops at the end.
    void Skip(std::int32_t n) { at_ = std::min(size_, at_ + static_cast<std::size_t>(n)); }

    // Consumes one row of `width` pixels; false when the stream ended first.
    bool SkipRow(std::int32_t width, bool mask_frame) {
        std::int32_t position = 0;
        while (position < width) {
            if (AtEnd()) {
                return false;
            }
            const std::int32_t n = Count();
            if (n > 0) {
                position += n;
                if (!mask_frame) {
                    Skip(n);
                }
            } else {
                // n is zero or negative here, so this moves forward by a transparent run; a zero
                // count uses up its byte and moves nothing.
                position -= n;
            }
        }
        return true;
    }

private:
    const std::uint8_t* stream_;
    std::size_t size_;
    std::size_t at_ = 0;
};

}  // namespace

std::int32_t DirectionIndex(float dx, float dy, std::int32_t count) {
    if (count <= 0) {
        return 0;
    }
    const float d = -dy;
    // Outside the open range, where rounding may put d and acos has no result, the angle becomes
    // 0. That includes straight down, which is put right below.
    double e = (d > -1.0f && d < 1.0f) ? foundation::Acos(d) : 0.0;
    if (dx < 0.0f) {
        e = kTwoPiFloat - e;
    }
    const std::int64_t g = DoubleToInt64OrZero(e / (kTwoPiFloat / (2.0 * count)));
    // g counts half sectors and odd values round up, so 3 and 4 both give facing 2. With eight
    // directions g = 15 gives 8, which the remainder turns back into 0.
    std::int64_t h = (((g & 1) != 0 ? g + 1 : g) / 2) % count;
    if (h == 0 && dy > 0.0f) {
        h = 4;
    } else if (h == 4 && dy < 0.0f) {
        h = 0;
    }
    return static_cast<std::int32_t>(std::min<std::int64_t>(h, count - 1));
}

bool FirstMarkedRun(const std::uint8_t* stream, std::size_t size, std::int32_t width, std::int32_t rows,
                    std::int32_t& x, std::int32_t& y) {
    RunReader reader(stream, size);
    for (std::int32_t row = 0; row < rows; ++row) {
        std::int32_t position = 0;
        while (position < width) {
            if (reader.AtEnd()) {
                return false;
            }
            const std::int32_t n = reader.Count();
            if (n <= 0) {
                position -= n;
                continue;
            }
            position += n;
            reader.Skip(n);
            // The byte looked at is the count of the next run, which belongs to the following row
            // if this run filled its own. Runs -1, 2, -1 in a row of width 4 give x = 3.
            if (!reader.AtEnd() && reader.Peek() != 0) {
                x = position;
                y = row;
                return true;
            }
        }
    }
    return false;
}

// Columns count from 1: with runs -2 and 3, x = 2 is reached by the transparent run and misses,
// while x = 3 to 5 hit.
bool FrameHitTest(const std::uint8_t* stream, std::size_t size, std::int32_t width, std::int32_t x,
                  std::int32_t row, bool mask_frame) {
    if (x <= 0) {
        return false;
    }
    RunReader reader(stream, size);
    for (std::int32_t skipped = 0; skipped < row; ++skipped) {
        if (!reader.SkipRow(width, mask_frame)) {
            return false;
        }
    }
    std::int32_t position = 0;
    while (position < width && !reader.AtEnd()) {
        const std::int32_t n = reader.Count();
        if (n < 0) {
            position -= n;
            if (position >= x) {
                return false;
            }
        } else if (n > 0) {
            position += n;
            if (!mask_frame) {
                reader.Skip(n);
            }
            if (position >= x) {
                return true;
            }
        }
    }
    return false;
}

std::int64_t PreviewMarginLow(PreviewMargins& margins, double x, std::int32_t n) {
    const std::int64_t v = DoubleToInt64OrZero((x - 1.0) * n);
    margins.low = std::min(margins.low, v);
    return v;
}

double PreviewMarginHigh(PreviewMargins& margins, double x, std::int32_t n) {
    const std::int64_t b = DoubleToInt64OrZero(x * n);
    const std::int64_t margin = static_cast<std::int64_t>(n) - b;
    if (margin > margins.high) {
        // x = 0.25 and n = 40 give a margin of 30; from zero, total and high both become 30, and a
        // later margin of 35 adds only 5.
        margins.total += margin - margins.high;
        margins.high = margin;
    }
    return x * n;
}

double IntRatio(std::int32_t a, std::int32_t b) { return static_cast<double>(a) / b; }

bool IsPositive(float x) { return x > 0.0f; }

// Written as a negated comparison so that a NaN b counts as not positive.
bool FrameArgsActive(float a, float b) { return !(a == 1.0f && !(b > 0.0f)); }

float ByteRatio(std::int32_t numerator, std::uint32_t divisor) {
    return static_cast<float>(static_cast<double>(numerator) / static_cast<double>(divisor & 0xFFu));
}

void SpriteRowSpan::CutBottom(float fraction, std::int32_t frame_height) {
    const double kept = (1.0 - static_cast<double>(fraction)) * static_cast<double>(frame_height);
    // Fraction 0.25 of 10 rows keeps 7.5, cut to 7. A fraction above 1 gives a negative cut, so no
    // rows remain.
    const auto cut = static_cast<std::int32_t>(static_cast<std::uint32_t>(DoubleToInt64OrZero(kept)));
    if (sourceEnd > cut) {
        sourceEnd = cut;
    }
}

}  // namespace tdm::render
