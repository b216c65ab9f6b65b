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

}  // namespace
}  // namespace tdm::render
