// The translucent blend and the 8-bit image kernels on small hand-made
// buffers.
#include "render/SpanKernels.h"

#include <array>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace tdm::render {
namespace {

TEST(SpanKernelsTest, TranslucentLevels) {
    std::array<std::uint16_t, 256> palette{};
    palette[5] = 0xFFFF;  // white, RGB565
    const struct {
        std::uint8_t byte;
        std::uint16_t under;
        std::uint32_t masks;
        std::uint16_t expected;
    } cases[] = {
        {5, 0x0000, kBlendMasks565, 0xFFFF},
        // Three quarters white over black: quarter + half of white.
        {0x45, 0x0000, kBlendMasks565, 0x39E7 + 0x7BEF},
        {0x85, 0x0000, kBlendMasks565, 0x7BEF},
        {0xC5, 0x0000, kBlendMasks565, 0x39E7},
        // One quarter black over white: half + quarter of white.
        {0xC0, 0xFFFF, kBlendMasks565, 0x7BEF + 0x39E7},
        {0x85, 0x0000, kBlendMasks555, (0xFFFF & 0x7BDE) >> 1},
        {0x80, 0xF800, kBlendMasks565, 0x7800},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BlendTranslucent16(c.byte, c.under, palette.data(), c.masks), c.expected) << int(c.byte);
    }
}

TEST(SpanKernelsTest, MaxBytesKeepTheLargerWithinTheClip) {
    // A 4 x 3 source, columns 1-2 and rows 1-2 visible, landing at (5, 0) of
    // an 8-wide buffer.
    const std::uint8_t source[12] = {9, 9, 9, 9, 9, 1, 200, 9, 9, 50, 3, 9};
    std::vector<std::uint8_t> light(8 * 3, 10);
    BlitMax8(light.data(), source, SpanRect{8, 5, 0, 4, 3, 1, 1, 3, 3});
    const std::vector<std::uint8_t> expected = {10, 10, 10, 10, 10, 10, 200, 10,  //
                                                10, 10, 10, 10, 10, 50, 10, 10,   //
                                                10, 10, 10, 10, 10, 10, 10, 10};
    EXPECT_EQ(light, expected);
}

TEST(SpanKernelsTest, ImageDrawsKeyAndMask) {
    std::array<std::uint16_t, 256> palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<std::uint16_t>(0x1100 + i);
    // A 3 x 2 rectangle at (1, 1) of a 4-wide image.
    const std::uint8_t image[12] = {7, 7, 7, 7, 7, 0, 2, 3, 7, 4, 0, 5};
    const ImageRect rect{4, 0, 1, 1, 1, 0, 3, 2};

    // Keyed onto a 16-bit target: pitch in bytes, the destination row not applied.
    std::vector<std::uint16_t> target(5 * 3, 0xAAAA);
    ImageRect keyed = rect;
    keyed.dst_pitch = 10;
    keyed.dst_y = 2;
    BlitImageKeyed16(target.data(), image, palette.data(), keyed);
    const std::vector<std::uint16_t> expected_target = {0xAAAA, 0xAAAA, 0x1102, 0x1103, 0xAAAA,  //
                                                        0xAAAA, 0x1104, 0xAAAA, 0x1105, 0xAAAA,  //
                                                        0xAAAA, 0xAAAA, 0xAAAA, 0xAAAA, 0xAAAA};
    EXPECT_EQ(target, expected_target);

    // Into the world buffer: the depth half stays; index 0 is drawn only
    // without skip-zero, as palette[0] & mask.
    for (const bool skip_zero : {true, false}) {
        std::vector<std::uint32_t> world(4 * 3, 0x12340000u | 0xAAAA);
        ImageRect at = rect;
        at.dst_pitch = 4;
        at.dst_y = 1;
        BlitImage32(world.data(), image, palette.data(), at, skip_zero, 0xF0F0);
        const std::uint32_t zero = skip_zero ? 0x1234AAAAu : 0x12341000u;
        const std::vector<std::uint32_t> expected = {0x1234AAAA, 0x1234AAAA, 0x1234AAAA, 0x1234AAAA,  //
                                                     0x1234AAAA, zero,       0x12341000, 0x12341000,  //
                                                     0x1234AAAA, 0x12341000, zero,       0x12341000};
        EXPECT_EQ(world, expected) << skip_zero;
    }
}

TEST(SpanKernelsTest, WaterRectangle) {
    // Without codes at full size: a plain copy, safe onto an overlapping lower
    // place of the same buffer.
    std::vector<std::uint32_t> buffer(16);
    for (std::uint32_t i = 0; i < 16; ++i) buffer[i] = 0x10000u * i + i;
    const std::vector<std::uint32_t> original = buffer;
    BlitWaterRect32(buffer.data(), buffer.data(), nullptr, CopyRect{4, 0, 0, 3, 2, 4, 1, 1}, kBlendMasks565,
                    kHighlightTints565, false);
    for (std::uint32_t row = 0; row < 4; ++row) {
        for (std::uint32_t column = 0; column < 4; ++column) {
            const bool copied = row >= 1 && row <= 2 && column >= 1;
            EXPECT_EQ(buffer[row * 4 + column], copied ? original[(row - 1) * 4 + column - 1] : original[row * 4 + column])
                << row << "," << column;
        }
    }

    // Codes light entries whose bit 16 is clear; at half size every other
    // source entry lands on half the position and lit entries lose their depth.
    const std::vector<std::uint32_t> source = {0x0002'1234u, 0x0002'F7DEu, 0x0002'0842u, 0x0002'ABCDu,
                                               0x0003'1234u, 0x0002'0001u, 0x0002'FFFFu, 0x0002'5555u};
    const std::vector<std::uint8_t> codes = {4, 1, 2, 3, 4, 0, 9, 4};
    const std::uint32_t h = 0xF7DE, q = 0xE79C;
    std::vector<std::uint32_t> full(8, 0);
    BlitWaterRect32(full.data(), source.data(), codes.data(), CopyRect{4, 0, 0, 4, 2, 4, 0, 0}, kBlendMasks565,
                    kHighlightTints565, false);
    const std::vector<std::uint32_t> expected_full = {
        0x0002'FFFFu,
        0x0002'0000u | (((0xF7DE & q) >> 2) + ((0xF7DE & h) >> 1) + 0x39E7),
        0x0002'0000u | (((0x0842 & h) >> 1) + 0x7BEF),
        0x0002'0000u | (((0xABCD & q) >> 2) + 0xB5D6),
        0x0003'1234u,  // bit 16 set: unlit
        0x0002'0001u,  // code 0 keeps the colour
        0x0002'FFFFu,
        0x0002'FFFFu};
    EXPECT_EQ(full, expected_full);

    std::vector<std::uint32_t> half(4, 0xAAAA'AAAAu);
    BlitWaterRect32(half.data(), source.data(), codes.data(), CopyRect{4, 0, 0, 4, 2, 2, 0, 2}, kBlendMasks565,
                    kHighlightTints565, true);
    EXPECT_EQ(half, (std::vector<std::uint32_t>{0xAAAA'AAAAu, 0xAAAA'AAAAu, 0x0000'FFFFu,
                                                0x0000'0000u | (((0x0842 & h) >> 1) + 0x7BEF)}));

    // Nothing without a source or for an empty rectangle.
    std::vector<std::uint32_t> kept(4, 7);
    BlitWaterRect32(kept.data(), nullptr, codes.data(), CopyRect{2, 0, 0, 2, 2, 2, 0, 0}, kBlendMasks565,
                    kHighlightTints565, false);
    BlitWaterRect32(kept.data(), source.data(), codes.data(), CopyRect{4, 0, 0, 0, 2, 2, 0, 0}, kBlendMasks565,
                    kHighlightTints565, false);
    EXPECT_EQ(kept, std::vector<std::uint32_t>(4, 7));
}

// Rows of every width from 1 to 13 at odd offsets, in both pixel formats and
// in place, each entry lit as the rule says: the four-at-a-time rows and their
// ends give what entry-by-entry lighting gives.
TEST(SpanKernelsTest, LitWaterRowsOfAnyWidthLightEveryEntryByItsCode) {
    struct Format {
        std::uint32_t masks;
        HighlightTints tints;
    };
    for (const Format& format : {Format{kBlendMasks565, kHighlightTints565}, Format{kBlendMasks555, kHighlightTints555}}) {
        const std::uint32_t h = format.masks & 0xFFFF, q = format.masks >> 16;
        const auto lit = [&](std::uint32_t u, std::uint8_t code) -> std::uint32_t {
            if ((u & 0x10000u) != 0) {
                return u;
            }
            const std::uint32_t c = code == 1   ? ((u & q) >> 2) + ((u & h) >> 1) + format.tints[0]
                                    : code == 2 ? ((u & h) >> 1) + format.tints[1]
                                    : code == 3 ? ((u & q) >> 2) + format.tints[2]
                                    : code == 4 ? 0xFFFFu
                                                : u;
            return (u & 0xFFFF0000u) | (c & 0xFFFFu);
        };
        constexpr std::uint32_t kPitch = 17, kRows = 3;
        std::vector<std::uint32_t> source(kPitch * kRows);
        std::vector<std::uint8_t> codes(source.size());
        std::uint32_t seed = 12345;
        for (std::size_t i = 0; i < source.size(); ++i) {
            seed = seed * 1103515245u + 12345u;
            source[i] = seed;  // depth bit set in about half of them
            codes[i] = static_cast<std::uint8_t>((seed >> 24) % 6);
        }
        for (std::uint32_t width = 1; width <= 13; ++width) {
            std::vector<std::uint32_t> out(kPitch * kRows, 0xDEADBEEFu);
            BlitWaterRect32(out.data(), source.data(), codes.data(), CopyRect{kPitch, 3, 0, width, kRows, kPitch, 1, 0},
                            format.masks, format.tints, false);
            std::vector<std::uint32_t> in_place = source;
            BlitWaterRect32(in_place.data(), in_place.data(), codes.data(),
                            CopyRect{kPitch, 3, 0, width, kRows, kPitch, 3, 0}, format.masks, format.tints, false);
            for (std::uint32_t row = 0; row < kRows; ++row) {
                for (std::uint32_t column = 0; column < kPitch; ++column) {
                    const std::size_t at = row * kPitch + column;
                    const bool inside = column >= 1 && column < 1 + width;
                    const std::size_t from = row * kPitch + column + 2;
                    EXPECT_EQ(out[at], inside ? lit(source[from], codes[from]) : 0xDEADBEEFu)
                        << "width " << width << " at " << row << "," << column;
                    const bool inside_in_place = column >= 3 && column < 3 + width;
                    EXPECT_EQ(in_place[at], inside_in_place ? lit(source[at], codes[at]) : source[at])
                        << "in place, width " << width << " at " << row << "," << column;
                }
            }
        }
    }
}

}  // namespace
}  // namespace tdm::render
