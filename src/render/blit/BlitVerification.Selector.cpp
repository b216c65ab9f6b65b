// The drivers of "ui.blit-selector-verified" (the actor select on one fixed
// frame at every zoom level, pixel format and byte combination) and
// "ui.blit-actor-select" (the select, translucent, run-start and byte
// operations with the layer's three contracts).
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/Counter.h"
#include "render/RenderCounters.h"
#include "render/blit/Blit.h"
#include "render/blit/BlitVerification_internal.h"

namespace tdm::render::detail {

namespace {

// The driver sits on the counter it bumps per case.
foundation::Counter g_selectorVerified{kCounterBlitSelectorVerified};
// DriveExtra is installed on kCounterBlitActorSelect but bumps this counter, so its tally of
// finished cases stays apart from the counter that starts it.
foundation::Counter g_extraVerified{kCounterBlitExtraVerified};

// 10 x 4 pixels: opaque and translucent runs, transparent runs and a blank row.
constexpr std::int32_t kFixedWidth = 10;
constexpr std::int32_t kFixedHeight = 4;
// A count byte up to 127 is followed by that many pixel bytes; a higher one is a negative count
// with no pixels, so 0xFE skips 2. The runs of each row must add up to kFixedWidth (2 + 4 + 4 in
// the first), and the array size is the sum of the rows, 7 + 12 + 7 + 2 bytes. Any changed byte
// also changes the golden "selector" digest.
constexpr std::array<std::uint8_t, 28> kFixedFrame = {
    0xFE, 4,    1,    2,    3,    4,    0xFC,                          // -2, 4 opaque, -4
    3,    0x45, 0x86, 0xC7, 0xFF, 6,    8,    9, 10, 11, 12, 13,       // 3 translucent, -1, 6 opaque
    0xFB, 5,    20,   21,   22,   23,   24,                            // -5, 5 opaque
    0xFB, 0xFB,                                                      // -5, -5
};

// Every select combination of one frame: zoom levels 0-2, both pixel
// formats, the eight combinations of the mark, unread and keyline bytes.
template <typename Draw>
void ForEachSelectCombination(Renderer& renderer, Draw draw) {
    // This makes 3 x 2 x 8 = 48 calls of draw. The nesting order is part of the digest, since the
    // callers fold after each call.
    for (std::int32_t zoom = 0; zoom < 3; ++zoom) {
        renderer.zoomLevel = zoom;
        for (const bool is555 : {false, true}) {
            renderer.is555 = is555 ? 1 : 0;
            // The renderer's flag and the context's format words are set together, so that a draw
            // reading both sees one pixel format.
            UseFormat(is555, true);
            for (std::uint8_t bits = 0; bits < 8; ++bits) {
                // Bit 0 is mark, bit 1 unread and bit 2 keyline: bits = 5 gives mark 1, unread 0,
                // keyline 1.
                draw(static_cast<std::uint8_t>(bits & 1), static_cast<std::uint8_t>(bits >> 1 & 1),
                     static_cast<std::uint8_t>(bits >> 2 & 1));
            }
        }
    }
}

}  // namespace

// Uses no random draws: every input follows from the case number, so case n is the same whatever
// count is asked for.
void DriveSelector(std::int32_t count) {
    DriverScope scope;
    Digest digest;
    constexpr std::int32_t kWidth = 31;
    constexpr std::int32_t kHeight = 12;
    // The light buffer has longer rows than the target, 37 against 31, so stepping through one
    // with the other's width reaches different cells.
    constexpr std::int32_t kLightWidth = 37;
    std::vector<std::uint16_t> palette(256);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        // Repeats the index in both bytes, 0x12 giving 0x1212. Each index gets its own colour, and
        // 255 gives 65535, the largest value that fits.
        palette[i] = static_cast<std::uint16_t>(i * 257);
    }
    std::vector<std::uint32_t> target(static_cast<std::size_t>(kWidth) * kHeight);
    scope.renderer.width = kLightWidth;
    scope.renderer.height = kHeight;
    scope.renderer.lightBuffer.assign(static_cast<std::size_t>(kLightWidth) * kHeight, 0);
    for (std::int32_t n = 0; n < count; ++n) {
        // Position, clip, depth and row parameter follow the case number.
        const std::int32_t x = 2 + n % 5;
        // With x at most 6 and y at most 4, the 10 x 4 frame ends by column 16 and row 8, inside
        // the 31 x 12 target.
        const std::int32_t y = 1 + n % 4;
        // Case 0 passes the full frame (0, 0, 10, 4), while case 1 cuts all four sides and passes
        // (1, 1, 9, 3).
        const std::int32_t left = n % 3 != 0 ? 1 : 0;
        const std::int32_t top = n % 4 != 0 ? 1 : 0;
        const std::int32_t right = n % 5 != 0 ? kFixedWidth - 1 : kFixedWidth;
        const std::int32_t bottom = n % 6 != 0 ? kFixedHeight - 1 : kFixedHeight;
        const std::int32_t depth = 5000 + 16 * n;
        const std::int32_t row = -(n % 4);
        ForEachSelectCombination(scope.renderer, [&](std::uint8_t mark, std::uint8_t unread, std::uint8_t keyline) {
            // Both buffers are reset before each combination, so no draw builds on the one before.
            // They are folded whole, so a stray write outside the clip changes the digest too.
            std::fill(target.begin(), target.end(), 0x10012345u);
            std::fill(scope.renderer.lightBuffer.begin(), scope.renderer.lightBuffer.end(), std::uint8_t{77});
            Blit::ActorSelect(target.data(), kFixedFrame.data(), palette.data(), kWidth, x, y, kFixedWidth,
                              kFixedHeight, left, top, right, bottom, depth, row, mark, unread, keyline);
            digest.Fold(target);
            digest.Fold(scope.renderer.lightBuffer);
        });
        // One bump stands for all 48 combinations of the case.
        g_selectorVerified.Bump();
    }
    FinishDigest("selector", count, digest.value());
}

// Each case takes its random values in a fixed sequence. Adding, dropping or moving a draw shifts
// every later value and with it the golden "extra" digest.
void DriveExtra(std::int32_t count) {
    DriverScope scope;
    CaseRandom random(137);
    Digest digest;
    constexpr std::int32_t kWidth = 48;
    constexpr std::int32_t kHeight = 24;
    const std::size_t cells = static_cast<std::size_t>(kWidth) * kHeight;
    std::vector<std::uint16_t> palette(256);
    random.Fill(palette);
    Renderer& renderer = scope.renderer;
    renderer.width = kWidth;
    renderer.height = kHeight;
    renderer.lightBuffer.assign(cells, 0);
    // The target surface is two pixels wider and taller and lies at (-2, -1),
    // so that the frame's position lands inside it.
    renderer.surfaces.push_back(std::make_unique<RenderSurface>());
    RenderSurface& surface = *renderer.surfaces.back();
    surface.inUse = 1;
    surface.width = kWidth + 2;
    surface.height = kHeight + 2;
    // The pitch is in bytes, 50 pixels x 2 = 100, while the pixels vector is sized in 16-bit
    // elements.
    surface.pitch = surface.width * 2;
    surface.x = -2;
    surface.y = -1;
    surface.pixels.assign(static_cast<std::size_t>(surface.width) * surface.height, 0);
    std::vector<std::uint16_t> held_pixels;
    std::vector<std::uint32_t> target(cells);
    std::vector<std::uint8_t> map(cells);
    std::vector<std::uint8_t> map_source(cells);
    std::vector<std::uint8_t> source_copy;
    RandomFrame frame;
    for (std::int32_t n = 0; n < count; ++n) {
        // The buffers are refilled once per case, not per step, so later operations draw over the
        // results of earlier ones and the order of the steps matters.
        random.Fill(target);
        random.Fill(renderer.lightBuffer);
        random.Fill(surface.pixels);
        random.Fill(map);
        random.Fill(map_source);
        frame.Make(random, random.Between(1, 40), random.Between(1, 20));
        const std::int32_t w = frame.width;
        const std::int32_t h = frame.height;
        const CaseClip clip = MakeClip(random, n, w, h);
        // The + 1 allows the last position that still fits: a frame 40 wide gets x from 0 to 8,
        // and 8 + 40 = 48. The frame therefore stays inside the target before any clipping.
        const std::int32_t x = random.Below(kWidth - w + 1);
        const std::int32_t y = random.Below(kHeight - h + 1);
        // Depth and row share one index and come as fixed pairs. The pattern of cut sides repeats
        // every 60 cases and the pairs every 7, so 420 consecutive cases meet each pattern with
        // each pair.
        const std::int32_t depth = kDepthBases[static_cast<std::size_t>(n % 7)];
        const std::int32_t row = kRowParameters[static_cast<std::size_t>(n % 7)];
        const std::uint8_t* f = frame.colour.data();

        // 1. The select operations.
        ForEachSelectCombination(renderer, [&](std::uint8_t mark, std::uint8_t unread, std::uint8_t keyline) {
            Blit::ActorSelect(target.data(), f, palette.data(), kWidth, x, y, w, h, clip.left, clip.top, clip.right,
                              clip.bottom, depth, row, mark, unread, keyline);
            digest.Fold(target);
            digest.Fold(renderer.lightBuffer);
        });
        for (std::int32_t zoom = 0; zoom < 3; ++zoom) {
            renderer.zoomLevel = zoom;
            for (const bool is555 : {false, true}) {
                UseFormat(is555, true);
                Blit::DepthLitSelect(target.data(), f, palette.data(), kWidth, x, y, w, h, clip.left, clip.top,
                                     clip.right, clip.bottom, depth, row);
                digest.Fold(target);
                digest.Fold(renderer.lightBuffer);
            }
        }
        // The loops above end on RGB555. This makes even cases use RGB555 and odd ones RGB565 for
        // the remaining steps.
        UseFormat(n % 2 == 0, true);

        // 2. The translucent select locks the target surface only in surface
        // mode, and leaves the frame dirty only when the surface has no pixels.
        for (std::int32_t k = 0; k < 3; ++k) {
            // k = 0 draws without surface mode, k = 1 with it, and k = 2 with it but with the
            // surface's pixels taken away.
            renderer.surfaceMode = k != 0 ? 1 : 0;
            renderer.dirty = 0;
            // 7 is a marker: if it is still there after the draw, the surface was not locked.
            surface.clear = 7;
            if (k == 2) {
                // Swapping with the empty vector leaves the surface without pixels and copies
                // nothing. The second swap must come before the fold, which reads surface.pixels.
                held_pixels.swap(surface.pixels);
            }
            Blit::TranslucentSelect(target.data(), f, palette.data(), kWidth, x, y, w, h, clip.left, clip.top,
                                    clip.right, clip.bottom);
            if (k == 2) {
                held_pixels.swap(surface.pixels);
            }
            // Expected results: k = 0 leaves dirty at 0 and clear at 7, k = 1 leaves dirty at 0
            // and changes clear, k = 2 sets dirty and changes clear.
            if ((renderer.dirty != 0) != (k == 2) || (surface.clear == 7) != (k == 0)) {
                ContractFailed("translucent selector lock/handed-out contract");
            }
            digest.Fold(target);
            digest.Fold(surface.pixels);
        }
        // Puts surface mode off again for the run-start draw and for the next case's selects.
        renderer.surfaceMode = 0;
        renderer.dirty = 0;

        // 3. The run-start draw.
        Blit::RleType2(target.data(), f, palette.data(), kWidth, x, y, w, h, clip.left, clip.top, clip.right,
                       clip.bottom);
        digest.Fold(target);

        // 4. The byte operations leave their sources as they were.
        for (const auto op : {&Blit::RleToBytes8, &Blit::RleToBytes8ZoomOut}) {
            // The operation reads a fresh copy, so frame.colour stays as the reference for the
            // comparison and as intact input for the second operation.
            source_copy.assign(frame.colour.begin(), frame.colour.end());
            op(map.data(), source_copy.data(), nullptr, kWidth, x, y, w, h, clip.left, clip.top, clip.right,
               clip.bottom);
            if (source_copy != frame.colour) {
                ContractFailed("byte blitter changed its source");
            }
            digest.Fold(map);
        }
        const std::int32_t left = random.Below(kWidth);
        // Right may equal left, which gives an empty rectangle. The target position leaves room
        // for the size: columns 10 to 30 are 20 wide, so to_x is at most 28.
        const std::int32_t right = random.Between(left, kWidth);
        const std::int32_t top = random.Below(kHeight);
        const std::int32_t bottom = random.Between(top, kHeight);
        const std::int32_t to_x = random.Below(kWidth - (right - left) + 1);
        const std::int32_t to_y = random.Below(kHeight - (bottom - top) + 1);
        source_copy.assign(map_source.begin(), map_source.end());
        Blit::MaxBytes8(map.data(), source_copy.data(), nullptr, kWidth, to_x, to_y, kWidth, n, left, top, right,
                        bottom);
        if (source_copy != map_source) {
            ContractFailed("byte blitter changed its source");
        }
        digest.Fold(map);

        // 5. Clearing under a count-only frame.
        Blit::RleCopy32Rect(map.data(), frame.counts.data(), kWidth, x, y, w, h,
                            foundation::Rect{clip.left, clip.top, clip.right, clip.bottom});
        digest.Fold(map);

        // 6. The mask getters give the context's words.
        const game::PixelFormat& format = game::GameContext::Get().pixelFormat;
        // The words compared are those UseFormat set for this case, so two consecutive cases cover
        // both formats.
        if (Blit::GetMaskHalf() != format.halfMask || Blit::GetMaskQuarter() != format.quarterMask) {
            ContractFailed("mask getter differs from the global");
        }
        g_extraVerified.Bump();
    }
    FinishDigest("extra", count, digest.value());
}

}  // namespace tdm::render::detail
