// Widening 16-bit frames into 32-bit texture pixels, against the colours SDL
// reads from the same pixels.
#include "platform/WidenFrame16.h"

#include <SDL3/SDL.h>

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace tdm::platform {
namespace {

// One conversion, named once in the terms of the code under test and once in SDL's. Both halves
// must describe the same layout, or the comparison would say nothing.
struct Case {
    Frame16Format format;
    SDL_PixelFormat sdl_source;
    Pixel32Order order;
    SDL_PixelFormat sdl_target;
};
// The SDL targets carry alpha in their top byte where the orders have an unused X. SdlConverted
// fills it with 255, so the widened pixels must have 0xFF there too.
constexpr Case kCases[] = {
    {Frame16Format::kRgb565, SDL_PIXELFORMAT_RGB565, Pixel32Order::kXrgb, SDL_PIXELFORMAT_ARGB8888},
    {Frame16Format::kRgb565, SDL_PIXELFORMAT_RGB565, Pixel32Order::kXbgr, SDL_PIXELFORMAT_ABGR8888},
    {Frame16Format::kXrgb1555, SDL_PIXELFORMAT_XRGB1555, Pixel32Order::kXrgb, SDL_PIXELFORMAT_ARGB8888},
    {Frame16Format::kXrgb1555, SDL_PIXELFORMAT_XRGB1555, Pixel32Order::kXbgr, SDL_PIXELFORMAT_ABGR8888},
};

// What SDL makes of `pixels` (a width x height frame of row step `pitch`
// pixels) when it reads their colours (SDL_GetRGB, as its generic blitter
// shows a 16-bit texture and as the presenter's check reads the frame).
std::vector<std::uint32_t> SdlConverted(const std::vector<std::uint16_t>& pixels, int width, int height, int pitch,
                                        const Case& c) {
    // SDL owns both descriptions, so they are not freed here.
    const SDL_PixelFormatDetails* source = SDL_GetPixelFormatDetails(c.sdl_source);
    const SDL_PixelFormatDetails* target = SDL_GetPixelFormatDetails(c.sdl_target);
    // The result has no padding: rows follow each other at a step of width, while the source is
    // read at a step of pitch.
    std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t r = 0, g = 0, b = 0;
            SDL_GetRGB(pixels[static_cast<std::size_t>(y) * pitch + x], source, nullptr, &r, &g, &b);
            // SDL stretches each short channel to eight bits before packing. The 565 pixel 0xF800
            // reads as red 255, green 0, blue 0 and becomes 0xFFFF0000 as ARGB8888 or 0xFF0000FF
            // as ABGR8888.
            out[static_cast<std::size_t>(y) * width + x] = SDL_MapRGBA(target, nullptr, r, g, b, 255);
        }
    }
    return out;
}

TEST(WidenFrame16Test, EveryPixelValueWidensAsSdlConvertsIt) {
    // All 65536 values (the top bit of a 1555 pixel included), as one run
    // and as runs of every length below the vector width at odd offsets.
    std::vector<std::uint16_t> all(65536);
    // Index and pixel value are the same, so a mismatch at position i concerns the pixel i.
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i] = static_cast<std::uint16_t>(i);
    }
    for (const Case& c : kCases) {
        const std::vector<std::uint32_t> expected = SdlConverted(all, 65536, 1, 65536, c);
        std::vector<std::uint32_t> got(all.size(), 0x12345678u);
        WidenPixels16(all.data(), got.data(), all.size(), c.format, c.order);
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < all.size(); ++i) {
            // The comparison covers the run and the single-pixel function together; the
            // conditional binds last, so a pixel that fails in both still counts once. Counting
            // gives one report for each format instead of up to 65536.
            wrong += got[i] != expected[i] || WidenPixel16(all[i], c.format, c.order) != expected[i] ? 1 : 0;
        }
        EXPECT_EQ(wrong, 0u) << "format " << static_cast<int>(c.format) << " order " << static_cast<int>(c.order);
        // The count starts at 0, a run that must write nothing at all.
        for (std::size_t count = 0; count < 20; ++count) {
            // One extra pixel at each end keeps the marker value, so a write before or after the
            // run shows up.
            std::vector<std::uint32_t> run(count + 2, 0xDEADBEEFu);
            // The source start moves with the count, so its alignment changes from run to run, and
            // the target starts one pixel in. For a count of 3 the first pixel read is number
            // 1004.
            WidenPixels16(all.data() + 1001 + count, run.data() + 1, count, c.format, c.order);
            EXPECT_EQ(run.front(), 0xDEADBEEFu);
            EXPECT_EQ(run.back(), 0xDEADBEEFu) << "nothing written past " << count << " pixels";
            for (std::size_t i = 0; i < count; ++i) {
                EXPECT_EQ(run[i + 1], expected[1001 + count + i]) << count;
            }
        }
    }
}

TEST(WidenFrame16Test, AFrameKeepsBothRowStepsAndLeavesThePaddingAlone) {
    // Both row steps exceed the width and differ from each other, leaving three unused pixels in
    // each source row and two in each target row. Mixing up the steps would shift every row after
    // the first.
    constexpr int kWidth = 13, kHeight = 5, kSourcePitch = 16, kTargetPitch = 15;
    std::vector<std::uint16_t> frame(static_cast<std::size_t>(kSourcePitch) * kHeight);
    for (std::size_t i = 0; i < frame.size(); ++i) {
        // The multiplication scatters the indices, so a pixel taken from the wrong place is
        // unlikely to have the right colour. Index 1 gives 1296111 after the shift, of which the
        // low 16 bits are 50927.
        frame[i] = static_cast<std::uint16_t>(i * 2654435761u >> 11);
    }
    for (const Case& c : kCases) {
        const std::vector<std::uint32_t> expected = SdlConverted(frame, kWidth, kHeight, kSourcePitch, c);
        std::vector<std::uint32_t> target(static_cast<std::size_t>(kTargetPitch) * kHeight, 0xDEADBEEFu);
        // The row steps are passed in bytes: 16 source pixels make 32 bytes and 15 target pixels
        // make 60.
        WidenFrame16(frame.data(), kSourcePitch * 2, target.data(), kTargetPitch * 4, kWidth, kHeight, c.format,
                     c.order);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kTargetPitch; ++x) {
                const std::uint32_t got = target[static_cast<std::size_t>(y) * kTargetPitch + x];
                if (x < kWidth) {
                    EXPECT_EQ(got, expected[static_cast<std::size_t>(y) * kWidth + x]) << x << "," << y;
                } else {
                    EXPECT_EQ(got, 0xDEADBEEFu) << "padding " << x << "," << y;
                }
            }
        }
        const std::vector<std::uint32_t> before = target;
        // The second frame has one value throughout, unlike the first, so that a stray write by
        // either call would change the target.
        std::vector<std::uint16_t> other(frame.size(), 0x7FFF);
        WidenFrame16(other.data(), kSourcePitch * 2, target.data(), kTargetPitch * 4, 0, kHeight, c.format, c.order);
        WidenFrame16(other.data(), kSourcePitch * 2, target.data(), kTargetPitch * 4, kWidth, -1, c.format, c.order);
        EXPECT_EQ(target, before) << "an empty size writes nothing";
    }
}

}  // namespace
}  // namespace tdm::platform
