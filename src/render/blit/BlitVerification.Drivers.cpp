// The drivers of the frame, image, depth, lit, depth-ramp, shadow and water
// blit families.
#include <array>
#include <cstdint>
#include <vector>

#include "foundation/Counter.h"
#include "foundation/Log.h"
#include "render/RenderCounters.h"
#include "render/blit/Blit.h"
#include "render/blit/BlitVerification_internal.h"

namespace tdm::render::detail {

namespace {

// These count finished cases, not draws: a family's driver bumps its counter once after all the
// draws of a case. The alias counter is the exception and goes up per draw, so one water case adds
// 1 to the water counter and 2 sizes x 7 targets = 14 to the alias counter.
foundation::Counter g_depthVerified{kCounterBlitDepthVerified};
foundation::Counter g_litVerified{kCounterBlitLitVerified};
foundation::Counter g_rampVerified{kCounterBlitRampVerified};
foundation::Counter g_shadowVerified{kCounterBlitShadowVerified};
foundation::Counter g_waterVerified{kCounterBlitWaterVerified};
foundation::Counter g_waterAliasVerified{kCounterBlitWaterAliasVerified};

// Values chosen by the case number modulo 7.
constexpr std::array<float, 7> kDepthScales = {0.0f, 1.0f, -1.0f, 0.1f, -0.1f, 257.125f, -257.125f};
// Indexed without a bounds check by n % 7, so the length and the modulus in the drivers must
// change together.
constexpr std::array<std::uint16_t, 7> kColourMasks = {0xFFFF, 0xF81F, 0x07E0, 0x001F, 0x7BEF, 0x0000, 0xAAAA};

// The 32-bit scratch target of the depth families.
constexpr std::int32_t kTargetWidth = 192;
// Frames of the depth, shadow and ramp drivers are at most 60 x 20, which leaves room in 192 x 40
// for varied positions.
constexpr std::int32_t kTargetHeight = 40;

// The 256 entries cover every value of a pixel byte. The colours come from the caller's generator,
// so moving this call among the other draws changes the values that follow and with them the
// digest.
std::vector<std::uint16_t> RandomPalette(CaseRandom& random) {
    std::vector<std::uint16_t> palette(256);
    random.Fill(palette);
    return palette;
}

// A frame of up to max_width x max_height with its clip, placed so that what
// it draws stays inside a target of target_width x target_height.
struct PlacedFrame {
    RandomFrame frame;
    CaseClip clip;
    std::int32_t x = 0;
    std::int32_t y = 0;

    // Needs max_width and max_height no larger than the target's sides, or the ranges for x and y
    // are empty. The order of the random calls is part of the test sequence: swapping two of them
    // gives other cases and another digest.
    void Make(CaseRandom& random, std::int32_t number, std::int32_t max_width, std::int32_t max_height,
              std::int32_t target_width, std::int32_t target_height) {
        const std::int32_t width = random.Between(1, max_width);
        const std::int32_t height = random.Between(1, max_height);
        frame.Make(random, width, height);
        clip = MakeClip(random, number, width, height);
        // The + 1 admits the last position that still fits: a frame 60 wide in a target 192 wide
        // gets x from 0 to 132, and 132 + 60 = 192. A frame as wide as the target gets x = 0.
        x = random.Below(target_width - width + 1);
        y = random.Below(target_height - height + 1);
    }
};

using DepthOp = decltype(&Blit::RleDepth);
using FlatOp = decltype(&Blit::RleDepthBottomAnchored);

// Runs either the two lit operations or the five unlit ones on each case. Buffers are refilled per
// case, not per draw, so each later draw meets the depths and colours the earlier ones left, and
// the order of the draws affects the digest.
void RunDepthFamily(std::int32_t count, bool lit) {
    DriverScope scope;
    CaseRandom random(19);
    Digest digest;
    const std::vector<std::uint16_t> palette = RandomPalette(random);
    std::vector<std::uint32_t> target(static_cast<std::size_t>(kTargetWidth) * kTargetHeight);
    // The lit family's light buffer is narrower than the target, as the
    // renderer's light buffer follows the renderer's width.
    constexpr std::int32_t kLightWidth = 179;
    // The select mode takes the light buffer from the renderer and uses the renderer's width as
    // its pitch, so width and buffer size must agree. With unequal pitches the two offsets differ:
    // x = 10, row 2 is cell 2 x 192 + 10 = 394 of the target but byte 2 x 179 + 10 = 368 of the
    // light buffer.
    if (lit) {
        scope.renderer.width = kLightWidth;
        scope.renderer.height = kTargetHeight;
        scope.renderer.lightBuffer.assign(static_cast<std::size_t>(kLightWidth) * kTargetHeight, 0);
    }
    PlacedFrame f;
    for (std::int32_t n = 0; n < count; ++n) {
        // The format alternates while the value tables repeat every 7 cases. As 2 and 7 share no
        // factor, it takes 14 cases to meet each table entry under both settings.
        UseFormat(n % 2 == 0, true);
        random.Fill(target);
        if (lit) {
            random.Fill(scope.renderer.lightBuffer);
        }
        // A lit frame is placed by the narrower light buffer because the same x applies to both
        // buffers. A frame 60 wide then stops at x = 119 instead of 132, which keeps its marks
        // inside their row.
        f.Make(random, n, 60, 20, lit ? kLightWidth : kTargetWidth, kTargetHeight);
        const std::int32_t depth = kDepthBases[static_cast<std::size_t>(n % 7)];
        const std::int32_t row = kRowParameters[static_cast<std::size_t>(n % 7)];
        const std::uint8_t* frame = f.frame.colour.data();
        // Folding after each draw, not once per case, keeps a difference visible even when a later
        // draw paints over it.
        auto draw = [&](DepthOp op) {
            op(target.data(), frame, palette.data(), kTargetWidth, f.x, f.y, f.frame.width, f.frame.height,
               f.clip.left, f.clip.top, f.clip.right, f.clip.bottom, depth, row);
            digest.Fold(target);
            if (lit) {
                digest.Fold(scope.renderer.lightBuffer);
            }
        };
        if (lit) {
            draw(&Blit::RleDepthLit);
            draw(&Blit::RleDepthLitHalf);
            g_litVerified.Bump();
            continue;
        }
        draw(&Blit::RleDepth);
        draw(&Blit::RleDepthKeyline);
        draw(&Blit::RleDepthHalf);
        // These two take no row parameter, so their signature does not fit the lambda above and
        // they are called and folded here.
        for (const FlatOp op : {&Blit::RleDepthBottomAnchored, &Blit::RleDepthBottomAnchoredHalf}) {
            op(target.data(), frame, palette.data(), kTargetWidth, f.x, f.y, f.frame.width, f.frame.height,
               f.clip.left, f.clip.top, f.clip.right, f.clip.bottom, depth);
            digest.Fold(target);
        }
        g_depthVerified.Bump();
    }
    FinishDigest(lit ? "lit" : "depth", count, digest.value());
}

}  // namespace

// Draws run-length frames first and image rectangles over them, on a 16-bit and a 32-bit target
// that keep their contents through the case. Unlike the other drivers it bumps no counter and logs
// its digest itself.
void DriveUi32(std::int32_t count) {
    DriverScope scope;
    CaseRandom random(7);
    Digest digest;
    constexpr std::int32_t kWidth = 80;
    constexpr std::int32_t kHeight = 32;
    const std::vector<std::uint16_t> palette = RandomPalette(random);
    std::vector<std::uint16_t> target16(static_cast<std::size_t>(kWidth) * kHeight);
    std::vector<std::uint32_t> target32(target16.size());
    std::vector<std::uint8_t> source(target16.size());
    PlacedFrame f;
    for (std::int32_t n = 0; n < count; ++n) {
        UseFormat(n % 2 == 0, true);
        random.Fill(target16);
        random.Fill(target32);
        // Purely random bytes would be 0 only about once in 256, too seldom to exercise the keyed
        // operations' skipping.
        for (std::uint8_t& byte : source) {
            // Every fourth byte the transparent index.
            byte = random.Below(4) == 0 ? 0 : static_cast<std::uint8_t>(random.Next());
        }
        f.Make(random, n, 40, 20, kWidth, kHeight);
        const std::uint8_t* frame = f.frame.colour.data();
        for (const auto op : {&Blit::RleToSurface16, &Blit::RleToSurface16Translucent}) {
            op(target16.data(), frame, palette.data(), kWidth, f.x, f.y, f.frame.width, f.frame.height, f.clip.left,
               f.clip.top, f.clip.right, f.clip.bottom);
            digest.Fold(target16);
        }
        for (const auto op : {&Blit::RleToFrame32, &Blit::RleToFrame32Translucent}) {
            op(target32.data(), frame, palette.data(), kWidth, f.x, f.y, f.frame.width, f.frame.height, f.clip.left,
               f.clip.top, f.clip.right, f.clip.bottom);
            digest.Fold(target32);
        }
        // Image rectangles from (4, 3) of the source to (5, 7).
        const std::int32_t width = random.Between(1, kWidth - 5);
        // The destination offset sets both limits, being larger than the source offset. The
        // greatest width is 75, ending at 5 + 75 = 80 in the target and 4 + 75 = 79 in the source;
        // the greatest height is 25, ending at 7 + 25 = 32 and 3 + 25 = 28.
        const std::int32_t height = random.Between(1, kHeight - 7);
        // This operation's destination pitch is in bytes, hence 80 x 2 = 160, while the run-length
        // draws into the same surface pass 80 pixels.
        Blit::Image8To16Keyed(source.data(), kWidth, target16.data(), kWidth * 2, 4, 3, 5, 7, width, height,
                              palette.data());
        digest.Fold(target16);
        for (const auto op : {&Blit::Image8To32Opaque, &Blit::Image8To32Keyed}) {
            op(source.data(), kWidth, target32.data(), kWidth, 4, 3, 5, 7, width, height, palette.data());
            digest.Fold(target32);
        }
        Blit::Image8To32Masked(source.data(), kWidth, target32.data(), kWidth, 4, 3, 5, 7, width, height,
                               palette.data(), kColourMasks[static_cast<std::size_t>(n % 7)]);
        digest.Fold(target32);
    }
    foundation::LogPrint("autotest: blit-drive hash=%u cases=%d", digest.value(), count);
}

void DriveDepth32(std::int32_t count) { RunDepthFamily(count, false); }

void DriveDepthLit32(std::int32_t count) { RunDepthFamily(count, true); }

void DriveDepthRamp32(std::int32_t count) {
    DriverScope scope;
    CaseRandom random(37);
    Digest digest;
    const std::vector<std::uint16_t> palette = RandomPalette(random);
    std::vector<std::uint32_t> target(static_cast<std::size_t>(kTargetWidth) * kTargetHeight);
    std::vector<std::uint8_t> depth_bytes;
    PlacedFrame f;
    for (std::int32_t n = 0; n < count; ++n) {
        UseFormat(n % 2 == 0, true);
        random.Fill(target);
        f.Make(random, n, 60, 20, kTargetWidth, kTargetHeight);
        // The encoded length differs from frame to frame, so the size is set before the fill, and
        // the data pointer is taken only after both.
        depth_bytes.resize(f.frame.colour.size());
        random.Fill(depth_bytes);
        const std::int32_t base = kDepthBases[static_cast<std::size_t>(n % 7)];
        const float scale = kDepthScales[static_cast<std::size_t>(n % 7)];
        // Table order is translucent + 2 x half size: opaque, translucent, opaque half,
        // translucent half. All four draw over one target, so reordering the table changes this
        // digest.
        for (const DepthRampBlit op : DepthRampBlitTable) {
            op(target.data(), f.frame.colour.data(), depth_bytes.data(), palette.data(), kTargetWidth, f.x, f.y,
               f.frame.width, f.frame.height, f.clip.left, f.clip.top, f.clip.right, f.clip.bottom, base, scale);
            digest.Fold(target);
        }
        g_rampVerified.Bump();
    }
    FinishDigest("ramp", count, digest.value());
}

void DriveShadow32(std::int32_t count) {
    DriverScope scope;
    CaseRandom random(37);
    Digest digest;
    std::vector<std::uint32_t> target(static_cast<std::size_t>(kTargetWidth) * kTargetHeight);
    PlacedFrame f;
    for (std::int32_t n = 0; n < count; ++n) {
        UseFormat(n % 2 == 0, true);
        random.Fill(target);
        f.Make(random, n, 60, 20, kTargetWidth, kTargetHeight);
        const std::int32_t base = kDepthBases[static_cast<std::size_t>(n % 7)];
        for (const auto op : {&Blit::RleShadow, &Blit::RleShadowHalf}) {
            // Shadows take the count-only stream of the frame, not the colour stream, and may be
            // given a null palette because the shadow kernel does not read one.
            op(target.data(), f.frame.counts.data(), nullptr, kTargetWidth, f.x, f.y, f.frame.width, f.frame.height,
               f.clip.left, f.clip.top, f.clip.right, f.clip.bottom, base);
            digest.Fold(target);
        }
        g_shadowVerified.Bump();
    }
    FinishDigest("shadow", count, digest.value());
}

// Each case first draws from a separate source, then repeats the operation with the frame as both
// source and destination, where the order in which cells are read and written can show in the
// result.
void DriveWater(std::int32_t count) {
    DriverScope scope;
    CaseRandom random(43);
    Digest digest;
    constexpr std::int32_t kSourceWidth = 173;
    std::vector<std::uint32_t> source(static_cast<std::size_t>(kSourceWidth) * kTargetHeight);
    std::vector<std::uint32_t> frame(static_cast<std::size_t>(kTargetWidth) * kTargetHeight);
    std::vector<std::uint8_t> mask(source.size());
    for (std::size_t i = 0; i < mask.size(); ++i) {
        mask[i] = static_cast<std::uint8_t>(i % 5);
    }
    // The alias cases' destinations; the last two read from (4, 4) with the
    // source's pitch and from the frame shifted by one cell.
    constexpr std::array<std::array<std::int32_t, 2>, 7> kAliasTargets = {
        {{4, 4}, {5, 4}, {3, 4}, {4, 5}, {4, 3}, {4, 4}, {4, 4}}};
    for (std::int32_t n = 0; n < count; ++n) {
        UseFormat(n % 2 == 0, true);
        for (std::uint32_t& cell : source) {
            cell = random.Next() * 257u;
        }
        random.Fill(frame);
        // Empty blocks are forced at regular cases: width 0 at n = 0, 17, 34, height 0 at n = 0,
        // 19, 38, and both at once at n = 0 and next at 323. A forced zero takes no value from the
        // generator.
        const std::int32_t width = n % 17 == 0 ? 0 : random.Between(1, 131);
        const std::int32_t height = n % 19 == 0 ? 0 : random.Between(1, 23);
        // Four successive cases step through the destinations (4, 4), (5, 4), (4, 5) and (5, 5),
        // covering even and odd positions on both axes.
        const std::int32_t x = 4 + (n & 1);
        const std::int32_t y = 4 + ((n >> 1) & 1);
        const std::uint8_t* codes = n % 3 == 0 ? nullptr : mask.data();
        for (const bool half : {false, true}) {
            if (half) {
                // Half size gets plain values. The full-size call passes the same ones under
                // filled high halves: 0x123400AD keeps 0x00AD = 173, the source width, and the
                // positions keep 3 and 2.
                Blit::WaterHalf(source.data(), kSourceWidth, frame.data(), kTargetWidth, 3, 2, x, y, width, height,
                                codes);
            } else {
                // Only the low halves of the source pitch and position count.
                Blit::WaterFull(source.data(), static_cast<std::int32_t>(0x123400ADu), frame.data(), kTargetWidth,
                                static_cast<std::int32_t>(0xABCD0003u), static_cast<std::int32_t>(0x56780002u), x, y,
                                width, height, codes);
            }
            digest.Fold(frame);
            const auto op = half ? &Blit::WaterHalf : &Blit::WaterFull;
            // The frame is not refilled between these draws, so each one reads what the previous
            // ones wrote.
            for (std::size_t a = 0; a < kAliasTargets.size(); ++a) {
                // In the last case the source starts one cell on, so its (4, 4) is the frame's (5,
                // 4), read while (4, 4) is written.
                const std::uint32_t* from = frame.data() + (a == 6 ? 1 : 0);
                // With pitch 173 the source and destination rows drift apart: the first source
                // cell is 4 x 173 + 4 = 696, the first destination cell at full size 4 x 192 + 4 =
                // 772, and the gap grows by 19 each row.
                const std::int32_t pitch = a == 5 ? kSourceWidth : kTargetWidth;
                // Only the destination is doubled for half size, (5, 4) being passed as (10, 8);
                // the source position stays (4, 4).
                const std::int32_t scale = half ? 2 : 1;
                op(from, pitch, frame.data(), kTargetWidth, 4, 4, kAliasTargets[a][0] * scale,
                   kAliasTargets[a][1] * scale, width, height, codes);
                digest.Fold(frame);
                g_waterAliasVerified.Bump();
            }
        }
        g_waterVerified.Bump();
    }
    FinishDigest("water", count, digest.value());
}

}  // namespace tdm::render::detail
