// One sprite and its shadow drawn by every draw path 1-9 at zoom levels 0-2
// over a fixed world buffer; the colour halves, written as RGB PNG, must
// equal the pictures in tests/golden/kernels/ pixel for pixel (ImageMagick's
// `compare -metric AE` counts 0 differing pixels). The pictures were drawn by
// tests/fixtures/rle_frames.py's transcription ("golden" mode).
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ImageMagick.h"
#include "KernelCases.h"
#include "convert/graphics/PngEncoder.h"
#include "render/DrawPath.h"
#include "render/RleKernels.h"
#include "render/SpanKernels.h"

namespace tdm::render {
namespace {

// kBase is the depth handed to the kernels that take one, and kRowOffset is passed for path 4
// alone.
constexpr std::int32_t kWidth = 48, kHeight = 40, kX = 10, kY = 8, kBase = 1500, kRowOffset = -12;

// Packs depth into the upper 16 bits and a 5-6-5 colour into the lower 16. Depth runs from 900 at
// the top left to 900 + 30 * 47 + 7 * 39 = 2583 at the bottom right, so the buffer holds depths on
// both sides of kBase. Red grows with x and green with y, which makes a misplaced pixel show up in
// the picture.
std::vector<std::uint32_t> SceneWorld() {
    std::vector<std::uint32_t> out;
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            const std::uint32_t depth = (900 + 30 * x + 7 * y) & 0xFFFF;
            const std::uint32_t colour = ((x * 31 / kWidth) << 11) | ((y * 63 / kHeight) << 5) | 12;
            out.push_back(depth << 16 | colour);
        }
    }
    return out;
}

// Needs at least two frames, the sprite and then its shadow mask, and one palette; the test checks
// the frame count before calling.
std::vector<std::uint16_t> DrawPath(const test::KernelCaseFile& scene, std::int32_t path, std::int32_t zoom) {
    const test::KernelFrame& sprite = scene.frames[0];
    const std::uint8_t* colour = sprite.bytes.data();
    const std::uint8_t* mask = scene.frames[1].bytes.data();
    const std::uint16_t* palette = scene.palettes[0].data();
    const bool half = IsHalfSizePath(path, zoom);
    const SpanRect rect{kWidth, kX, kY, sprite.width, sprite.height, 0, 0, sprite.width, sprite.height};
    std::vector<std::uint32_t> world = SceneWorld();
    // Narrowing to 16 bits drops the depth and keeps the colour half. Path 2 draws on this 16-bit
    // copy and returns it directly, while the other paths draw on the 32-bit world.
    std::vector<std::uint16_t> colours(world.begin(), world.end());
    switch (path) {
        case 1:
            BlitRleTop32Plain(world.data(), colour, palette, rect);
            break;
        case 2:
            BlitRle16Plain(colours.data(), colour, palette, rect);
            return colours;
        case 3:
            BlitRleType2(world.data(), colour, palette, rect);
            break;
        case 4: {
            // One byte per world pixel for the kernel to use; its contents are not part of the
            // picture.
            std::vector<std::uint8_t> light(world.size());
            BlitRleDepth32(world.data(), colour, palette, rect, kBase, kRowOffset, kBlendMasks565,
                           zoom == 2 ? DepthMode::kOrdinary : DepthMode::kKeyline, half, 0xFFFF, light.data(), kWidth);
            break;
        }
        case 5:
        // Paths 5 and 6 make the same call and differ in the half-size flag from IsHalfSizePath.
        case 6:
            BlitShadow32(world.data(), mask, rect, kBase, kBlendMasks565, half);
            break;
        case 7:
            BlitRleTop32Translucent(world.data(), colour, palette, rect, kBlendMasks565);
            break;
        default:
            // Paths 8 and 9 land here. They share the kernel of path 4 but use flat depth, no row
            // offset and no light buffer.
            BlitRleDepth32(world.data(), colour, palette, rect, kBase + 258, 0, kBlendMasks565, DepthMode::kFlat, half,
                           0xFFFF, nullptr, kWidth);
            break;
    }
    return std::vector<std::uint16_t>(world.begin(), world.end());
}

std::vector<std::uint8_t> Rgb(const std::vector<std::uint16_t>& colours) {
    std::vector<std::uint8_t> out;
    for (const std::uint16_t c : colours) {
        const int r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
        // Repeating the top bits in the low ones spreads 5 bits over the full byte: 31 becomes 248
        // | 7 = 255, 0 stays 0, and 12 becomes 96 | 3 = 99. Green does the same from 6 bits.
        out.push_back(static_cast<std::uint8_t>(r << 3 | r >> 2));
        out.push_back(static_cast<std::uint8_t>(g << 2 | g >> 4));
        out.push_back(static_cast<std::uint8_t>(b << 3 | b >> 2));
    }
    return out;
}

TEST(DrawPathPicturesTest, EveryPathAtEveryZoomEqualsItsPicture) {
    if (!test::HaveImageMagick()) {
        GTEST_SKIP() << "ImageMagick is not installed";
    }
    test::KernelCaseFile scene;
    std::string error;
    ASSERT_TRUE(test::ReadKernelCases(TDM_RLE_KERNEL_CASES, scene, error)) << error;
    ASSERT_GE(scene.frames.size(), 2u);
    const std::filesystem::path out_dir = std::filesystem::path(TDM_KERNEL_PICTURES);
    std::filesystem::create_directories(out_dir);
    for (std::int32_t path = 1; path <= 9; ++path) {
        for (std::int32_t zoom = 0; zoom <= 2; ++zoom) {
            const std::string name = "path" + std::to_string(path) + "_zoom" + std::to_string(zoom) + ".png";
            const std::vector<std::uint8_t> png = convert::EncodePng(kWidth, kHeight, 3, Rgb(DrawPath(scene, path, zoom)));
            ASSERT_FALSE(png.empty()) << name;
            const std::filesystem::path drawn = out_dir / name;
            // The stream is a temporary, destroyed at the end of this statement, so the file is
            // flushed and closed before compare opens it.
            std::ofstream(drawn, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                         static_cast<std::streamsize>(png.size()));
            const std::filesystem::path golden = std::filesystem::path(TDM_KERNEL_GOLDEN) / name;
            ASSERT_TRUE(std::filesystem::exists(golden)) << golden;
            std::string output;
            // "null:" discards the difference image; what matters is the exit status and the
            // printed number of differing pixels.
            const bool same = test::RunProgram("compare", {"-metric", "AE", golden.string(), drawn.string(), "null:"},
                                               output, true);
            EXPECT_TRUE(same) << name << ": compare says " << output;
            // Requires the exact text 0, so any additional message from compare fails the test
            // too.
            EXPECT_EQ(output, "0") << name;
        }
    }
}

}  // namespace
}  // namespace tdm::render
