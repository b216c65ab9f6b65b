#include "render/TileMarker.h"

#include <algorithm>
#include <cstdint>

#include "render/RleKernels.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define TDM_WIDE_MARKER 1
#define TDM_WIDE_MARKER_TARGET __attribute__((target("avx512f,avx512bw,avx512vl,bmi2")))
#endif

namespace tdm::render {

namespace {

// The x of the edge from a to b, row after row from a first row on (a.y <=
// y <= b.y), rounded toward a: a.x + dx (y - a.y) / dy with the division
// truncated, found with one division at the first row and then by adding
// the quotient and remainder of |dx| / dy a row.
class EdgeWalk {
public:
    EdgeWalk(MarkerPoint a, MarkerPoint b, std::int32_t y) {
        if (b.y == a.y) {
            flat_ = true;
            origin_ = b.x;
            return;
        }
        const std::int64_t dx = static_cast<std::int64_t>(b.x) - a.x;
        dy_ = static_cast<std::int64_t>(b.y) - a.y;
        negative_ = dx < 0;
        const std::int64_t run = negative_ ? -dx : dx;
        origin_ = a.x;
        const std::int64_t product = run * (static_cast<std::int64_t>(y) - a.y);
        quotient_ = product / dy_;
        remainder_ = product % dy_;
        step_ = run / dy_;
        step_remainder_ = run % dy_;
    }
    [[nodiscard]] std::int32_t x() const {
        if (flat_) {
            return static_cast<std::int32_t>(origin_);
        }
        return static_cast<std::int32_t>(negative_ ? origin_ - quotient_ : origin_ + quotient_);
    }
    void Step() {
        quotient_ += step_;
        remainder_ += step_remainder_;
        if (remainder_ >= dy_) {
            remainder_ -= dy_;
            ++quotient_;
        }
    }

private:
    bool flat_ = false;
    bool negative_ = false;
    std::int64_t origin_ = 0;
    std::int64_t dy_ = 1;
    std::int64_t quotient_ = 0;
    std::int64_t remainder_ = 0;
    std::int64_t step_ = 0;
    std::int64_t step_remainder_ = 0;
};

// The edge through a middle corner: top to middle down to the middle's row,
// middle to bottom below it; rows are asked for in order, one at a time.
class SideWalk {
public:
    SideWalk(const TileMarkerShape& s, MarkerPoint middle, std::int32_t first)
        : bottom_(s.bottom), middle_(middle), y_(first),
          edge_(first <= middle.y ? EdgeWalk(s.top, middle, first) : EdgeWalk(middle, s.bottom, first)),
          upper_(first <= middle.y) {}
    [[nodiscard]] std::int32_t x() const { return edge_.x(); }
    void Step() {
        ++y_;
        if (upper_ && y_ > middle_.y) {
            upper_ = false;
            edge_ = EdgeWalk(middle_, bottom_, y_);
            return;
        }
        edge_.Step();
    }

private:
    MarkerPoint bottom_;
    MarkerPoint middle_;
    std::int32_t y_;
    EdgeWalk edge_;
    bool upper_;
};

// The cells of one row from `x` to `right` (both included, x on the written
// parity) two apart take the colour where their depth is at most `depth`
// (0 to 65535).
void MarkRowPlain(std::uint32_t* row, std::int32_t x, std::int32_t right, std::uint32_t depth, std::uint16_t colour) {
    for (; x <= right; x += 2) {
        const std::uint32_t cell = row[x];
        if ((cell >> 16) <= depth) {
            row[x] = (cell & 0xFFFF0000u) | colour;
        }
    }
}

#if defined(TDM_WIDE_MARKER)
// g++ 12's AVX-512 headers start some results from a self-initialised
// "undefined" register, which -Wmaybe-uninitialized reports once inlined.
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// The same, sixteen cells (eight written) a step.
TDM_WIDE_MARKER_TARGET void MarkRowWide(std::uint32_t* row, std::int32_t x, std::int32_t right, std::uint32_t depth,
                                        std::uint16_t colour) {
    const __m512i limit = _mm512_set1_epi32(static_cast<int>(depth));
    const __m512i high = _mm512_set1_epi32(static_cast<int>(0xFFFF0000u));
    const __m512i paint = _mm512_set1_epi32(colour);
    for (; x <= right; x += 16) {
        const std::int32_t left = right - x + 1;
        const auto lanes = static_cast<__mmask16>(left >= 16 ? 0x5555u : _bzhi_u32(0x5555u, static_cast<unsigned>(left)));
        std::uint32_t* at = row + x;
        const __m512i cells = _mm512_maskz_loadu_epi32(lanes, at);
        const __mmask16 drawn = _mm512_mask_cmple_epu32_mask(lanes, _mm512_srli_epi32(cells, 16), limit);
        _mm512_mask_storeu_epi32(at, drawn, _mm512_or_si512(_mm512_and_si512(cells, high), paint));
    }
}
#pragma GCC diagnostic pop
#endif

}  // namespace

void FillTileMarker(std::uint32_t* frame, std::int32_t width, std::int32_t height, const TileMarkerShape& shape,
                    std::int32_t top_depth, float scale, std::uint16_t colour) {
    if (frame == nullptr || width <= 0 || height <= 0 || shape.bottom.y < shape.top.y) {
        return;
    }
    const std::int32_t step = scale > 0.0f ? static_cast<std::int32_t>(16.0f / scale) : 16;
    const std::int32_t first = std::max(shape.top.y, 0);
    const std::int32_t last = std::min(shape.bottom.y, height - 1);
    if (first > last) {
        return;
    }
    auto mark_row = &MarkRowPlain;
#if defined(TDM_WIDE_MARKER)
    if (CurrentKernelWidth() == KernelWidth::kWide) {
        mark_row = &MarkRowWide;
    }
#endif
    const auto mark = [&](std::int32_t y, std::int32_t left_x, std::int32_t right_x) {
        const std::int32_t r = y - shape.top.y;
        const std::int64_t depth = static_cast<std::int64_t>(top_depth) + 16 + static_cast<std::int64_t>(step) * r;
        if (depth < 0) {
            return;  // every cell's depth lies above it
        }
        const std::int32_t left = std::max(left_x, 0);
        const std::int32_t right = std::min(right_x, width - 1);
        // The first written pixel of the row has the parity of top.x + r.
        std::int32_t x = left;
        if (((x - shape.top.x - r) & 1) != 0) {
            ++x;
        }
        if (x <= right) {
            std::uint32_t* row = frame + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
            mark_row(row, x, right, static_cast<std::uint32_t>(std::min<std::int64_t>(depth, 0xFFFF)), colour);
        }
    };
    SideWalk left_side(shape, shape.left, first);
    SideWalk right_side(shape, shape.right, first);
    for (std::int32_t y = first;; ++y) {
        mark(y, left_side.x(), right_side.x());
        if (y == last) {
            break;
        }
        left_side.Step();
        right_side.Step();
    }
}

}  // namespace tdm::render
