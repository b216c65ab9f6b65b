// The small functions of a sprite instance's drawing: the facing direction of
// a unit vector, the animation clock step, the first marked run and the hit
// test of a run-length frame, the margins of a preview image, the depth
// ratio of a sprite's footprint and the bottom cut of a blit's rows.
//
// Frame streams are those of the span kernels: rows of runs, each starting
// with a signed count byte; in a colour frame a positive count is followed by
// that many pixel bytes, in a mask frame by none; a negative count is a
// transparent run, 0 an empty run. The readers here never read past the
// stream's `size` bytes: a stream that ends early ends the walk.
//
// Pure functions (the margins record is the caller's); any thread.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "render/ViewProjection.h"

namespace tdm::render {

// The facing 0 .. count - 1 of a unit vector: 0 points up the screen
// (negative y) and the indices grow clockwise. Straight down is 4, held to
// count - 1 (so 3 for four directions); count <= 0 gives 0.
std::int32_t DirectionIndex(float dx, float dy, std::int32_t count);

// One step of an animation clock.
struct AnimationStep {
    float start = 0.0f;
    std::int32_t frame = 0;
    bool finished = false;  // mode 3: the previous frame ran past the end
    bool wrapped = false;   // loop mode: the frame went back to the start
};

// elapsed mod frames for frames > 0 (C++ remainder, negative for negative
// elapsed). Elapsed counts from 0 to 2^32 - 1 take the 32-bit division, which
// gives the same remainder in fewer cycles.
inline std::int32_t LoopFrame(std::int64_t elapsed, std::int32_t frames) {
    if (static_cast<std::uint64_t>(elapsed) <= 0xFFFFFFFFu) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(elapsed) % static_cast<std::uint32_t>(frames));
    }
    return static_cast<std::int32_t>(elapsed % frames);
}

// The frame at `now` of an animation started at `start` (held to now) with
// `fps` frames per second and `frames` frames: mode 1 runs backwards and stops
// at the first frame, mode 2 forwards and stops at the last, mode 3 only
// reports that `previous` ran past the end, any other mode loops. Inline:
// every drawn figure steps its clock.
inline AnimationStep AnimationFrameStep(float start, float now, std::int32_t mode, float fps, std::int32_t previous,
                                        std::int32_t frames) {
    AnimationStep out;
    out.start = std::min(start, now);
    const std::int64_t elapsed =
        DoubleToInt64OrZero((static_cast<double>(now) - static_cast<double>(out.start)) * static_cast<double>(fps));
    out.frame = previous;
    switch (mode) {
        case 1:
            out.frame = frames - elapsed <= 0 ? 0 : static_cast<std::int32_t>(frames - elapsed - 1);
            break;
        case 2:
            out.frame = static_cast<std::int32_t>(std::min<std::int64_t>(elapsed, frames - 1));
            break;
        case 3:
            out.finished = previous >= frames && previous >= 0;
            break;
        default:
            out.frame = frames <= 0 ? 0 : LoopFrame(elapsed, frames);
            out.wrapped = out.frame < previous;
            break;
    }
    return out;
}

// The first colour run of a colour frame (width x rows) that is followed by a
// non-zero byte: true with x the row position after the run and y its row.
bool FirstMarkedRun(const std::uint8_t* stream, std::size_t size, std::int32_t width, std::int32_t rows,
                    std::int32_t& x, std::int32_t& y);

// Whether column x of row `row` of the frame falls in a covered run: the first
// colour (or covered) run of the row that reaches x gives true, reaching x in a
// transparent run false. False for x <= 0.
bool FrameHitTest(const std::uint8_t* stream, std::size_t size, std::int32_t width, std::int32_t x,
                  std::int32_t row, bool mask_frame);

// The margins a preview image keeps around its frames.
struct PreviewMargins {
    std::int64_t low = 0;    // the smallest low margin seen
    std::int64_t high = 0;   // the largest high margin seen
    std::int64_t total = 0;  // grows with every increase of the high margin
};
// v = trunc((x - 1) n), remembered when below the low margin; returns v.
std::int64_t PreviewMarginLow(PreviewMargins& margins, double x, std::int32_t n);
// b = trunc(x n); when n - b exceeds the high margin, the total grows by the
// difference and the high margin becomes n - b. Returns x n.
double PreviewMarginHigh(PreviewMargins& margins, double x, std::int32_t n);

// a / b in double.
double IntRatio(std::int32_t a, std::int32_t b);
bool IsPositive(float x);
// False only when a is 1.0 and b is not positive: the world draw then keeps
// its frame parameter.
bool FrameArgsActive(float a, float b);

// numerator / the divisor's low byte, divided once in double precision and
// rounded once to float; a zero byte gives +-infinity or NaN (no fault).
float ByteRatio(std::int32_t numerator, std::uint32_t divisor);

// The rows of one clipped sprite blit: from frame row sourceTop up to (not
// including) sourceEnd, the first landing on screen row destTop; nothing is
// drawn when sourceEnd is not above sourceTop.
struct SpriteRowSpan {
    std::int32_t destTop = 0;
    std::int32_t sourceTop = 0;
    std::int32_t sourceEnd = 0;

    // Draws at most the upper (1 - fraction) of a frame of `frame_height`
    // rows, counted from the frame's top row: sourceEnd becomes the cut
    // trunc((1 - fraction) x height) (double precision; 0 for NaN or out of
    // range) when it lies above it. Only sourceEnd changes.
    void CutBottom(float fraction, std::int32_t frame_height);
};

}  // namespace tdm::render
