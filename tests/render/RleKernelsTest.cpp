// The run-length kernels, the image kernels, the water rectangle and the
// blend against the independent transcription of tests/fixtures/rle_frames.py
// on hand-made and random frames; then the rules that matter most as a table
// of small hand-checked draws, and the frame check on damaged streams.
#include "render/RleKernels.h"

#include <array>
#include <bit>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "KernelCases.h"
#include "RenderTestSupport.h"
#include "support/GuardedPages.h"
#include "render/SpanKernels.h"

namespace tdm::render {
namespace {

using tdm::test::Change;
using tdm::test::KernelCase;
using tdm::test::Narrow;
using tdm::test::Widen;
using test::WidthPin;
using test::Widths;
using namespace tdm::test::kernel_ids;

constexpr const char* kKernelNames[] = {"BlendTranslucent16", "BlitRle16",     "BlitRleTop32",   "BlitRleType2",
                                        "BlitRleDepth32",     "BlitRleHeight32", "BlitShadow32", "BlitMaskClear8",
                                        "BlitRleMax8",        "BlitMax8",      "BlitImageKeyed16", "BlitImage32",
                                        "BlitWaterRect32"};

SpanRect SpanOf(const KernelCase& c) {
    return SpanRect{c.rect[0], c.rect[1], c.rect[2], c.rect[3], c.rect[4], c.rect[5], c.rect[6], c.rect[7], c.rect[8]};
}

ImageRect ImageOf(const KernelCase& c) {
    return ImageRect{c.rect[0], c.rect[1], c.rect[2], c.rect[3], c.rect[4], c.rect[5], c.rect[6], c.rect[7]};
}

CopyRect CopyOf(const KernelCase& c) {
    std::uint32_t f[8];
    for (int i = 0; i < 8; ++i) f[i] = static_cast<std::uint32_t>(c.rect[i]);
    return CopyRect{f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]};
}

// Runs one case; returns the changed entries of the destination and the
// second destination.
// With `with_runs` the depth kernel gets the frame's run index.
std::pair<std::vector<Change>, std::vector<Change>> RunCase(const tdm::test::KernelCaseFile& file,
                                                            const KernelCase& c, bool with_runs) {
    const std::vector<std::uint32_t> before = c.destination.Fill();
    const std::vector<std::uint32_t> source = c.source.Fill();
    const std::vector<std::uint32_t> second_before = c.second.Fill();
    const std::uint16_t* palette = file.palettes[c.palette].data();
    const std::uint8_t* frame = c.frame >= 0 ? file.frames[static_cast<std::size_t>(c.frame)].bytes.data() : nullptr;
    const bool translucent = (c.flags & kTranslucent) != 0;
    const bool half = (c.flags & kHalf) != 0;
    std::vector<std::uint32_t> after;
    std::vector<std::uint32_t> second_after = second_before;
    auto world = Narrow<std::uint32_t>(before);
    auto target = Narrow<std::uint16_t>(before);
    auto bytes = Narrow<std::uint8_t>(before);
    switch (c.kernel) {
        case kBlend:
            target[0] = BlendTranslucent16(static_cast<std::uint8_t>(c.depth_base), target[0], palette, c.masks);
            after = Widen(target);
            break;
        case kRle16:
            BlitRle16(target.data(), frame, palette, SpanOf(c), translucent, c.masks);
            after = Widen(target);
            break;
        case kTop32:
            BlitRleTop32(world.data(), frame, palette, SpanOf(c), translucent, c.masks);
            after = world;
            break;
        case kType2:
            BlitRleType2(world.data(), frame, palette, SpanOf(c));
            after = world;
            break;
        case kDepth32: {
            auto light = Narrow<std::uint8_t>(second_before);
            RleRunIndex runs;
            if (with_runs) {
                const std::vector<std::uint8_t>& bytes = file.frames[static_cast<std::size_t>(c.frame)].bytes;
                EXPECT_TRUE(IndexRleRuns(bytes.data(), bytes.size(), SpanOf(c).src_w, SpanOf(c).src_h, runs));
            }
            BlitRleDepth32(world.data(), frame, palette, SpanOf(c), c.depth_base, c.row_offset, c.masks,
                           static_cast<DepthMode>(c.mode), half, static_cast<std::uint16_t>(c.colour),
                           light.empty() ? nullptr : light.data(), c.light_pitch,
                           with_runs ? &runs : nullptr);
            after = world;
            second_after = Widen(light);
            break;
        }
        case kHeight32:
            BlitRleHeight32(world.data(), frame, file.frames[static_cast<std::size_t>(c.frame)].heights.data(),
                            palette, SpanOf(c), c.depth_base, c.height_scale, c.masks, translucent, half);
            after = world;
            break;
        case kShadow32:
            BlitShadow32(world.data(), frame, SpanOf(c), c.depth_base, c.masks, half);
            after = world;
            break;
        case kClear8:
            BlitMaskClear8(bytes.data(), frame, SpanOf(c));
            after = Widen(bytes);
            break;
        case kRleMax8:
            BlitRleMax8(bytes.data(), frame, SpanOf(c), half);
            after = Widen(bytes);
            break;
        case kMax8: {
            const auto image = Narrow<std::uint8_t>(source);
            BlitMax8(bytes.data(), image.data(), SpanOf(c));
            after = Widen(bytes);
            break;
        }
        case kKeyed16: {
            const auto image = Narrow<std::uint8_t>(source);
            BlitImageKeyed16(target.data(), image.data(), palette, ImageOf(c));
            after = Widen(target);
            break;
        }
        case kImage32: {
            const auto image = Narrow<std::uint8_t>(source);
            BlitImage32(world.data(), image.data(), palette, ImageOf(c), (c.flags & kSkipZero) != 0,
                        static_cast<std::uint16_t>(c.colour));
            after = world;
            break;
        }
        case kWater: {
            const auto codes = Narrow<std::uint8_t>(second_before);
            const HighlightTints tints = c.masks == kBlendMasks555 ? kHighlightTints555 : kHighlightTints565;
            BlitWaterRect32(world.data(), source.data(), (c.flags & kCodes) != 0 ? codes.data() : nullptr, CopyOf(c),
                            c.masks, tints, half);
            after = world;
            break;
        }
        default:
            ADD_FAILURE() << "unknown kernel " << int(c.kernel);
            after = before;
    }
    return {tdm::test::ChangesBetween(before, after), tdm::test::ChangesBetween(second_before, second_after)};
}

std::string Describe(const KernelCase& c, std::size_t n) {
    std::string s = "case " + std::to_string(n) + " " + kKernelNames[c.kernel < kKernelCount ? c.kernel : 0] +
                    " frame " + std::to_string(c.frame) + " rect";
    for (const std::int32_t v : c.rect) s += " " + std::to_string(v);
    s += " mode " + std::to_string(c.mode) + " flags " + std::to_string(c.flags) + " base " +
         std::to_string(c.depth_base) + " row offset " + std::to_string(c.row_offset);
    return s;
}

std::string FirstDifference(const std::vector<Change>& got, const std::vector<Change>& want) {
    for (std::size_t i = 0; i < got.size() || i < want.size(); ++i) {
        if (i >= got.size() || i >= want.size() || !(got[i] == want[i])) {
            auto text = [](const std::vector<Change>& v, std::size_t k) {
                return k < v.size() ? "[" + std::to_string(v[k].index) + "]=" + std::to_string(v[k].value)
                                    : std::string("nothing");
            };
            return "change " + std::to_string(i) + ": kernel wrote " + text(got, i) + ", expected " + text(want, i);
        }
    }
    return "";
}

// An ordinary or flat full-size depth draw of `frame` over a copy of `world`:
// by its count bytes (`runs` null) or through its run index, at `width`.
std::vector<std::uint32_t> DepthDraw(std::vector<std::uint32_t> world, const std::vector<std::uint8_t>& frame,
                                     const RleRunIndex* runs, KernelWidth width, const std::uint16_t* palette,
                                     const SpanRect& rect, std::int32_t base, std::int32_t offset, DepthMode mode) {
    const WidthPin pin(width);
    BlitRleDepth32(world.data(), frame.data(), palette, rect, base, offset, kBlendMasks565, mode, false, 0, nullptr,
                   0, runs);
    return world;
}

TEST(RleKernelsTest, AgreesWithTheTranscription) {
    tdm::test::KernelCaseFile file;
    std::string error;
    ASSERT_TRUE(tdm::test::ReadKernelCases(TDM_RLE_KERNEL_CASES, file, error)) << error;
    for (const KernelWidth width : Widths()) {
        for (const bool with_runs : {false, true}) {
            SCOPED_TRACE(width == KernelWidth::kWide ? "wide kernels" : "baseline kernels");
            SCOPED_TRACE(with_runs ? "with run indexes" : "without run indexes");
            const WidthPin pin(width);
            std::map<int, int> per_kernel;
            std::map<int, int> with_changes;
            std::size_t failures = 0;
            for (std::size_t n = 0; n < file.cases.size() && failures < 10; ++n) {
                const KernelCase& c = file.cases[n];
                const auto [changes, second] = RunCase(file, c, with_runs);
                ++per_kernel[c.kernel];
                with_changes[c.kernel] += changes.empty() ? 0 : 1;
                if (changes != c.destination_changes || second != c.second_changes) {
                    ++failures;
                    ADD_FAILURE() << Describe(c, n) << ": " << FirstDifference(changes, c.destination_changes)
                                  << FirstDifference(second, c.second_changes);
                }
            }
            // Every kernel ran on many cases, and most of them drew something.
            for (int k = 0; k < kKernelCount; ++k) {
                EXPECT_GE(per_kernel[k], 1000) << kKernelNames[k];
                EXPECT_GE(with_changes[k], per_kernel[k] / 4) << kKernelNames[k];
            }
        }
    }
}

// ---------------------------------------------------------------- hand-checked rules

// Frames written as the runs say, row after row.
std::vector<std::uint8_t> Frame(std::initializer_list<int> bytes) {
    std::vector<std::uint8_t> out;
    for (const int b : bytes) out.push_back(static_cast<std::uint8_t>(b));
    return out;
}

std::array<std::uint16_t, 256> IdentityPalette() {
    std::array<std::uint16_t, 256> p{};
    for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<std::uint16_t>(0x0100 + i);
    return p;
}

constexpr std::uint32_t kFar = 0x00010000u;  // depth 1, colour 0

TEST(RleKernelsTest, RulesOfTheFrameKernels) {
    const auto palette = IdentityPalette();
    // One row of 6: a zero count, two pixels, two transparent, two pixels.
    const auto row = Frame({0, 2, 10, 11, -2 & 0xFF, 2, 12, 13});
    const SpanRect whole{8, 1, 0, 6, 1, 0, 0, 6, 1};

    struct Case {
        const char* name;
        std::vector<std::uint32_t> (*draw)(const std::vector<std::uint8_t>&, const std::uint16_t*, SpanRect);
        SpanRect rect;
        std::vector<std::uint32_t> expected;  // 8 entries, starting from all kFar
    };
    const std::uint32_t F = kFar;
    auto top = [](const std::vector<std::uint8_t>& f, const std::uint16_t* p, SpanRect r) {
        std::vector<std::uint32_t> w(8, kFar);
        BlitRleTop32(w.data(), f.data(), p, r, false, 0);
        return w;
    };
    auto type2 = [](const std::vector<std::uint8_t>& f, const std::uint16_t* p, SpanRect r) {
        std::vector<std::uint32_t> w(8, kFar);
        BlitRleType2(w.data(), f.data(), p, r);
        return w;
    };
    const Case cases[] = {
        // The zero count consumes one byte and draws nothing.
        {"top, whole", top, whole, {F, 0xFFFF010A, 0xFFFF010B, F, F, 0xFFFF010C, 0xFFFF010D, F}},
        // Cut on the left without translucency: drawn from column clip_x0 on
        // at dst_x (the game drew nothing, losing every sprite at the left edge).
        {"top, left cut", top, SpanRect{8, 1, 0, 6, 1, 1, 0, 6, 1},
         {F, 0xFFFF010B, F, F, 0xFFFF010C, 0xFFFF010D, F, F}},
        // Cut on both sides: nothing at or past clip_x1.
        {"top, both cut", top, SpanRect{8, 1, 0, 6, 1, 1, 0, 5, 1}, {F, 0xFFFF010B, F, F, 0xFFFF010C, F, F, F}},
        // Run starts take the frame width as their colour; the zero count is a
        // colour run, so the first real pixel takes its palette colour.
        {"type2, whole", type2, whole, {F, 0x0001010A, 0x0001010B, F, F, 0x00010006, 0x0001010D, F}},
        {"type2, cut goes to the top draw", type2, SpanRect{8, 1, 0, 6, 1, 0, 0, 5, 1},
         {F, 0xFFFF010A, 0xFFFF010B, F, F, 0xFFFF010C, F, F}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.draw(row, palette.data(), c.rect), c.expected) << c.name;
    }

    // Without the zero count the first pixel of the row is a run start too.
    std::vector<std::uint32_t> w(8, kFar);
    BlitRleType2(w.data(), Frame({2, 10, 11, -2 & 0xFF, 2, 12, 13}).data(), palette.data(), whole);
    EXPECT_EQ(w, (std::vector<std::uint32_t>{F, 0x00010006, 0x0001010B, F, F, 0x00010006, 0x0001010D, F}));
}

TEST(RleKernelsTest, RulesOfTheDepthRamp) {
    std::array<std::uint16_t, 256> palette{};
    for (std::size_t i = 0; i < 64; ++i) palette[i] = static_cast<std::uint16_t>(0x1000 + i);
    // 3 x 2: row 0 three pixels (the middle one translucent at level 2), row 1
    // transparent, one pixel, transparent.
    const auto frame = Frame({3, 1, 0x82, 3, -1 & 0xFF, 1, 4, -1 & 0xFF});
    const SpanRect rect{3, 0, 0, 3, 2, 0, 0, 3, 2};
    const std::uint32_t masks = kBlendMasks565;
    const std::uint16_t white = 0xFFFF;

    // Flat: the bottom row lands exactly on the base; drawing again at the
    // same depth overwrites (equal depth passes).
    {
        std::vector<std::uint32_t> world(6, 0);
        BlitRleDepth32(world.data(), frame.data(), palette.data(), rect, 500, 0, masks, DepthMode::kFlat, false, white,
                       nullptr, 0);
        EXPECT_EQ(world[4], (500u << 16) | 0x1004);
        EXPECT_EQ(world[0], ((500u - 16) << 16) | 0x1001);
        world[4] = (500u << 16) | 0x0042;
        BlitRleDepth32(world.data(), frame.data(), palette.data(), rect, 500, 0, masks, DepthMode::kFlat, false, white,
                       nullptr, 0);
        EXPECT_EQ(world[4], (500u << 16) | 0x1004);
    }
    // Keylines: hidden run ends become the keyline colour at depth 0, the
    // hidden interior stays; a translucent pixel in the ordinary mode keeps
    // the depth under it.
    {
        const std::uint32_t near = 0x7000'0000u | 0x0555;
        std::vector<std::uint32_t> world(6, near);
        BlitRleDepth32(world.data(), frame.data(), palette.data(), rect, 100, 0, masks, DepthMode::kKeyline, false,
                       white, nullptr, 0);
        EXPECT_EQ(world, (std::vector<std::uint32_t>{white, near, white, near, white, near}));

        std::vector<std::uint32_t> under(6, 0x0001'0000u);
        BlitRleDepth32(under.data(), frame.data(), palette.data(), rect, 100, 0, masks, DepthMode::kOrdinary, false,
                       white, nullptr, 0);
        // Ramp: (100 - 0) + 16 in row 0.
        EXPECT_EQ(under[0], (116u << 16) | 0x1001);
        EXPECT_EQ(under[1], 0x0001'0000u | ((0x1002 & 0xF7DE) >> 1));
        EXPECT_EQ(under[4], (132u << 16) | 0x1004);
    }
    // Above the anchor the ramp falls by 8 a row; the select draw marks the
    // light buffer, 4 under run ends of an unclipped full-size frame.
    {
        std::vector<std::uint32_t> world(6, 0);
        std::vector<std::uint8_t> light(6, 9);
        BlitRleDepth32(world.data(), frame.data(), palette.data(), rect, 100, -2, masks, DepthMode::kSelect, false,
                       white, light.data(), 3);
        EXPECT_EQ(world[0] >> 16, 100u + 16 - 8);
        EXPECT_EQ(world[4] >> 16, 100u + 16 - 16);
        EXPECT_EQ(world[1] >> 16, 108u);  // no depth kept under translucency in the select draw
        EXPECT_EQ(light, (std::vector<std::uint8_t>{4, 2, 4, 9, 4, 9}));
    }
}

// The height and top draws read a palette no further than the largest
// pixel byte they draw: a character's palette of 64 colours ends where the
// memory ends (an inaccessible page follows), and every width draws the same
// from it. Runs of 1 to 70 pixels cross the wide kernels' steps of 16 and 32.
TEST(RleKernelsTest, DrawsReadThePaletteOnlyAsFarAsTheirLargestByte) {
    tdm::test::GuardedPages pages;
    auto* palette = reinterpret_cast<std::uint16_t*>(pages.Guard()) - 64;
    for (std::uint16_t i = 0; i < 64; ++i) palette[i] = static_cast<std::uint16_t>(0x2000 + 3 * i);

    for (const int width : {1, 15, 16, 17, 31, 32, 33, 63, 64, 70}) {
        SCOPED_TRACE("run of " + std::to_string(width));
        // One row: a run of `width` pixels whose bytes climb to 63 at its end.
        std::vector<std::uint8_t> frame{static_cast<std::uint8_t>(width)};
        std::vector<std::uint8_t> heights{0};
        for (int x = 0; x < width; ++x) {
            frame.push_back(static_cast<std::uint8_t>(63 - (width - 1 - x) % 64));
            heights.push_back(static_cast<std::uint8_t>(x * 7));
        }
        const SpanRect rect{width, 0, 0, width, 1, 0, 0, width, 1};
        std::vector<std::vector<std::uint32_t>> drawn;
        std::vector<std::vector<std::uint32_t>> tops;
        for (const KernelWidth kernels : Widths()) {
            const WidthPin pin(kernels);
            for (const bool translucent : {false, true}) {
                std::vector<std::uint32_t> world(static_cast<std::size_t>(width), 0x0100'1234u);
                if (width > 1) world[0] = 0xFFFF'0000u;  // nearer than the draw: kept
                BlitRleHeight32(world.data(), frame.data(), heights.data(), palette, rect, 300, 2.0f,
                                kBlendMasks565, translucent, false);
                drawn.push_back(world);
            }
            std::vector<std::uint32_t> top(static_cast<std::size_t>(width), 0);
            BlitRleTop32(top.data(), frame.data(), palette, rect, false, kBlendMasks565);
            EXPECT_EQ(top.back(), 0xFFFF'0000u | (0x2000u + 3 * 63));
            if (kernels != KernelWidth::kBaseline) {
                EXPECT_EQ(top, tops.front());
            }
            tops.push_back(top);
        }
        const std::size_t last = static_cast<std::size_t>(width) - 1;
        EXPECT_EQ(drawn[0][last] & 0xFFFFu, 0x2000u + 3 * 63);
        if (width > 1) {
            EXPECT_EQ(drawn[0][0], 0xFFFF'0000u);
        }
        for (std::size_t k = 2; k < drawn.size(); ++k) {
            EXPECT_EQ(drawn[k], drawn[k % 2]);
        }
    }
}

TEST(RleKernelsTest, RulesOfTheByteAndShadowKernels) {
    // Bytes of 24 and below never raise the buffer.
    {
        std::vector<std::uint8_t> frame = {25};
        for (int v = 0; v <= 24; ++v) frame.push_back(static_cast<std::uint8_t>(v));
        std::vector<std::uint8_t> bytes(25, 0);
        BlitRleMax8(bytes.data(), frame.data(), SpanRect{25, 0, 0, 25, 1, 0, 0, 25, 1}, false);
        EXPECT_EQ(bytes, std::vector<std::uint8_t>(25, 0));
        const auto higher = Frame({3, 30, 25, 200});
        std::vector<std::uint8_t> some = {5, 0, 100};
        BlitRleMax8(some.data(), higher.data(), SpanRect{3, 0, 0, 3, 1, 0, 0, 3, 1}, false);
        EXPECT_EQ(some, (std::vector<std::uint8_t>{6, 1, 176}));
    }
    // Covered pixels clear their bytes, inside the clip only.
    {
        const auto mask = Frame({2, -1 & 0xFF, 3});
        std::vector<std::uint8_t> bytes(6, 7);
        BlitMaskClear8(bytes.data(), mask.data(), SpanRect{6, 0, 0, 6, 1, 1, 0, 5, 1});
        EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0, 7, 0, 0, 7, 7}));
    }
    // Half-size shadows over odd-length covered runs: the odd rows are drawn
    // at half the place, and every run of each row is decoded, so row 3 still
    // starts at its own first run.
    {
        const auto mask = Frame({6, 3, -2 & 0xFF, 1, -6 & 0xFF, 1, -5 & 0xFF});
        const std::uint32_t light_grey = 0x0001'0000u | 0xF7DE;
        std::vector<std::uint32_t> world(8, light_grey);
        BlitShadow32(world.data(), mask.data(), SpanRect{4, 0, 0, 6, 4, 0, 0, 6, 4}, 200, kBlendMasks565, true);
        // The shadow's depth: 200 - 4 x 16, plus 16 a row.
        const std::uint32_t row1 = (168u << 16) | (0xF7DE >> 1);
        const std::uint32_t row3 = (200u << 16) | (0xF7DE >> 1);
        EXPECT_EQ(world, (std::vector<std::uint32_t>{row1, row1, light_grey, row1,  //
                                                     row3, light_grey, light_grey, light_grey}));
        // Nearer entries are not darkened.
        std::vector<std::uint32_t> near(24, 0x7000'0000u);
        BlitShadow32(near.data(), mask.data(), SpanRect{6, 0, 0, 6, 4, 0, 0, 6, 4}, 200, kBlendMasks565, false);
        EXPECT_EQ(near, std::vector<std::uint32_t>(24, 0x7000'0000u));
    }
}

// Damaged run data: the check names the row; the kernels never write past
// the frame's width when a run overshoots its row.
TEST(RleKernelsTest, CheckOfDamagedFrames) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::int32_t width, height;
        bool counts_only;
        std::size_t length;  // 0: refused
        const char* error;
    };
    const Case cases[] = {
        {"whole colour frame", Frame({2, 1, 2, -1 & 0xFF, 0, -3 & 0xFF}), 3, 2, false, 6, ""},
        {"next frame's bytes follow", Frame({-3 & 0xFF, 3, 9}), 3, 1, false, 1, ""},
        {"whole mask frame", Frame({2, 1, 3}), 3, 2, true, 3, ""},
        {"empty frame", Frame({}), 3, 0, false, 0, ""},
        {"run crosses the row end", Frame({2, 1, 2, 2, 1, 2}), 3, 2, false, 0,
         "run-length frame: a run crosses the end of row 0"},
        {"transparent run crosses", Frame({3, 1, 2, 3, -4 & 0xFF}), 3, 2, false, 0,
         "run-length frame: a run crosses the end of row 1"},
        {"ends inside the pixel bytes", Frame({3, 1, 2}), 3, 1, false, 0, "run-length frame ends inside row 0"},
        {"ends before the last row", Frame({3, 1, 2, 3}), 3, 2, false, 0, "run-length frame ends inside row 1"},
        {"zero counts only", Frame({0, 0, 0}), 3, 1, false, 0, "run-length frame ends inside row 0"},
        {"empty stream", Frame({}), 1, 1, true, 0, "run-length frame ends inside row 0"},
    };
    for (const Case& c : cases) {
        std::size_t length = 12345;
        std::string error;
        const bool ok = CheckRleFrame(c.bytes.data(), c.bytes.size(), c.width, c.height, c.counts_only, length, error);
        EXPECT_EQ(ok, std::string(c.error).empty()) << c.name;
        if (ok) {
            EXPECT_EQ(length, c.length) << c.name;
        } else {
            EXPECT_EQ(error, c.error) << c.name;
        }
    }

    // A 4-wide frame whose first run holds 5 pixels: every kernel stops at
    // the frame's width; the next row starts with the next run.
    const auto palette = IdentityPalette();
    const auto frame = Frame({5, 1, 2, 3, 4, 5, -2 & 0xFF, 2, 6, 7});
    const SpanRect rect{6, 0, 0, 4, 2, 0, 0, 4, 2};
    std::vector<std::uint32_t> world(12, kFar);
    BlitRleTop32(world.data(), frame.data(), palette.data(), rect, false, 0);
    const std::uint32_t F = kFar;
    EXPECT_EQ(world, (std::vector<std::uint32_t>{0xFFFF0101, 0xFFFF0102, 0xFFFF0103, 0xFFFF0104, F, F,  //
                                                 F, F, 0xFFFF0106, 0xFFFF0107, F, F}));
}

// ---------------------------------------------------------------- run indexes

TEST(RleKernelsTest, RunIndexOfFrames) {
    using Runs = std::vector<std::array<int, 3>>;    // x, count, offset
    using Pieces = std::vector<std::array<int, 4>>;  // row, x, count, offset
    struct Case {
        const char* name;
        std::vector<std::uint8_t> frame;
        std::int32_t width;
        std::int32_t height;
        bool ok;
        std::vector<std::uint32_t> row_starts;
        Runs runs;
        Pieces pieces;
    };
    std::vector<std::uint8_t> long_run{40};
    for (int i = 0; i < 40; ++i) long_run.push_back(static_cast<std::uint8_t>(i * 13 + 1));  // every level
    long_run.push_back(static_cast<std::uint8_t>(-2 & 0xFF));
    long_run.push_back(2);
    long_run.push_back(1);
    long_run.push_back(1);
    const Case cases[] = {
        {"clear, colour, zero and clear runs",
         Frame({-1 & 0xFF, 2, 7, 8, 0, -1 & 0xFF, 4, 1, 2, 3, 4}),
         4,
         2,
         true,
         {0, 1, 2},
         {{1, 2, 2}, {0, 4, 7}},
         {{0, 1, 2, 2}, {1, 0, 4, 7}}},
        {"a run past the row's end is cut there",
         Frame({3, 5, 6, 7, 2, 9, 9}),
         2,
         2,
         true,
         {0, 1, 2},
         {{0, 2, 1}, {0, 2, 5}},
         {{0, 0, 2, 1}, {1, 0, 2, 5}}},
        {"a transparent row", Frame({-3 & 0xFF, 1, 5, -2 & 0xFF}), 3, 2, true, {0, 0, 1}, {{0, 1, 2}}, {{1, 0, 1, 2}}},
        {"a long run in pieces of 16, taken two by two",
         long_run,
         44,
         1,
         true,
         {0, 2},
         {{0, 40, 1}, {42, 2, 43}},
         {{0, 0, 16, 1}, {0, 16, 16, 17}, {0, 32, 8, 33}, {0, 42, 2, 43}}},
        {"ends inside a row", Frame({2, 1, 2, 2, 1}), 2, 2, false, {}, {}, {}},
        {"ends before a run's pixels", Frame({3, 1}), 3, 1, false, {}, {}, {}},
        {"no width", Frame({}), 0, 1, false, {}, {}, {}},
        {"more than 65535 rows", std::vector<std::uint8_t>(65536, 0xFF), 1, 65536, false, {}, {}, {}},
    };
    for (const Case& c : cases) {
        RleRunIndex index;
        index.width = 99;  // whatever was there before goes
        EXPECT_EQ(IndexRleRuns(c.frame.data(), c.frame.size(), c.width, c.height, index), c.ok) << c.name;
        EXPECT_EQ(index.row_starts, c.row_starts) << c.name;
        Runs runs;
        for (const RleRun& r : index.runs) runs.push_back({r.x, r.count, static_cast<int>(r.offset)});
        EXPECT_EQ(runs, c.runs) << c.name;
        // The pairs' halves, in order, are the pieces: their bytes in their
        // lanes, zero elsewhere, and the level masks as the bytes say.
        Pieces pieces;
        for (const RlePiecePair& pair : index.pairs) {
            std::array<std::uint8_t, 32> lanes{};
            for (int half = 0; half < 2; ++half) {
                const int count = std::popcount(static_cast<unsigned>(pair.live[half]));
                EXPECT_EQ(pair.live[half], (1u << count) - 1u) << c.name;
                if (count == 0) {
                    continue;
                }
                const int piece = static_cast<int>(pieces.size());
                const int offset = piece < static_cast<int>(c.pieces.size()) ? c.pieces[piece][3] : 0;
                for (int i = 0; i < count && offset + i < static_cast<int>(c.frame.size()); ++i) {
                    lanes[8 * (i / 4) + 4 * half + i % 4] = c.frame[offset + i];
                }
                pieces.push_back({static_cast<int>(pair.row[half]), pair.x[half], count, offset});
            }
            std::uint32_t level1 = 0, level2 = 0, translucent = 0, level3 = 0;
            for (int k = 0; k < 32; ++k) {
                EXPECT_EQ(pair.pixels[k], lanes[k]) << c.name << " byte " << k;
                level1 |= (lanes[k] & 0x40) != 0 ? 1u << k : 0;
                level2 |= (lanes[k] & 0x80) != 0 ? 1u << k : 0;
                translucent |= (lanes[k] & 0xC0) != 0 ? 1u << k : 0;
                level3 |= (lanes[k] & 0xC0) == 0xC0 ? 1u << k : 0;
            }
            EXPECT_EQ((std::array<std::uint32_t, 4>{pair.level1, pair.level2, pair.translucent, pair.level3}),
                      (std::array<std::uint32_t, 4>{level1, level2, translucent, level3}))
                << c.name;
        }
        EXPECT_EQ(pieces, c.pieces) << c.name;
        EXPECT_EQ(index.width, c.ok ? c.width : 0) << c.name;
    }
}

// An index that does not fit the frame's size is not used: the draw walks
// the counts instead.
TEST(RleKernelsTest, RunIndexOfAnotherSizeIsIgnored) {
    std::array<std::uint16_t, 256> palette{};
    for (std::size_t i = 0; i < 64; ++i) palette[i] = static_cast<std::uint16_t>(0x1000 + i);
    const auto frame = Frame({2, 1, 2, 2, 3, 4});
    const auto other = Frame({1, 9, -1 & 0xFF, 1, 9, -1 & 0xFF});
    RleRunIndex wrong;
    ASSERT_TRUE(IndexRleRuns(other.data(), other.size(), 2, 2, wrong));
    wrong.width = 3;
    for (const KernelWidth width : Widths()) {
        const WidthPin pin(width);
        std::vector<std::uint32_t> plain(4, 0);
        std::vector<std::uint32_t> indexed(4, 0);
        const SpanRect rect{2, 0, 0, 2, 2, 0, 0, 2, 2};
        BlitRleDepth32(plain.data(), frame.data(), palette.data(), rect, 100, 0, kBlendMasks565,
                       DepthMode::kOrdinary, false, 0, nullptr, 0);
        BlitRleDepth32(indexed.data(), frame.data(), palette.data(), rect, 100, 0, kBlendMasks565,
                       DepthMode::kOrdinary, false, 0, nullptr, 0, &wrong);
        EXPECT_EQ(indexed, plain);
        EXPECT_EQ(plain[3], (132u << 16) | 0x1004);
    }
}

// The indexed draw finds each row's ramp depth from the row itself: at row
// offsets on both sides of the frame's rows and past 16 bits, and at depth
// bases about to wrap, it draws what the count walk draws, whole and cut.
TEST(RleKernelsTest, IndexedDepthRampAgreesAtEveryRowOffsetAndBase) {
    constexpr std::int32_t kW = 6;
    constexpr std::int32_t kH = 50;
    constexpr std::int32_t kPitch = 9;
    std::vector<std::uint8_t> frame;
    for (int row = 0; row < kH; ++row) {
        const int colour = row % 7 == 3 ? 5 : 3;
        frame.push_back(1);
        frame.push_back(static_cast<std::uint8_t>(row * 11 & 0x3F));
        frame.push_back(static_cast<std::uint8_t>(-(kW - 1 - colour) & 0xFF));
        frame.push_back(static_cast<std::uint8_t>(colour));
        for (int i = 0; i < colour; ++i) {
            frame.push_back(static_cast<std::uint8_t>(((row + i) & 0x3F) | (i % 3 == 1 ? 0x40 : 0) | (row % 4 == 0 ? 0x80 : 0)));
        }
    }
    RleRunIndex runs;
    ASSERT_TRUE(IndexRleRuns(frame.data(), frame.size(), kW, kH, runs));
    std::array<std::uint16_t, 256> palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<std::uint16_t>(0x0841 * (i % 31) + i);
    std::vector<std::uint32_t> start(static_cast<std::size_t>(kPitch) * (kH + 4));
    std::mt19937 rng(7);
    for (std::uint32_t& entry : start) entry = rng();
    const SpanRect rects[] = {{kPitch, 1, 2, kW, kH, 0, 0, kW, kH}, {kPitch, 1, 2, kW, kH, 2, 5, 5, 41}};
    int drawn = 0;
    int kept = 0;
    for (const KernelWidth width : Widths()) {
        for (const DepthMode mode : {DepthMode::kOrdinary, DepthMode::kFlat}) {
            for (const SpanRect& rect : rects) {
                for (const std::int32_t offset : {-100000, -65536, -65535, -51, -50, -49, -20, -1, 0, 1, 30, 70000}) {
                    for (const std::int32_t base : {0, 8, 0x3000, 0x7FF8, 0xFFF8, 0x1FFF0}) {
                        const std::vector<std::uint32_t> plain = DepthDraw(
                            start, frame, nullptr, KernelWidth::kBaseline, palette.data(), rect, base, offset, mode);
                        const std::vector<std::uint32_t> indexed =
                            DepthDraw(start, frame, &runs, width, palette.data(), rect, base, offset, mode);
                        ASSERT_EQ(indexed, plain) << "width " << static_cast<int>(width) << " mode "
                                                  << static_cast<int>(mode) << " clip " << rect.clip_x0
                                                  << " offset " << offset << " base " << base;
                        for (std::size_t i = 0; i < plain.size(); ++i) {
                            ++(plain[i] != start[i] ? drawn : kept);
                        }
                    }
                }
            }
        }
    }
    // The depth test went both ways.
    EXPECT_GT(drawn, 1000);
    EXPECT_GT(kept, 1000);
}

// Runs of sixteen pixels and more fill whole pieces, which the indexed draw
// writes without a lane mask: a frame of long runs, two pieces to a row and
// an odd piece left over, draws what the count walk draws, whole and cut, at
// row offsets below, across and above the frame's rows.
TEST(RleKernelsTest, IndexedDepthRampOfWholePiecesAgreesWithTheCountWalk) {
    constexpr std::int32_t kW = 40;
    constexpr std::int32_t kH = 12;
    constexpr std::int32_t kPitch = 48;
    std::vector<std::uint8_t> frame;
    for (int row = 0; row < kH; ++row) {
        const int run = row % 3 == 0 ? 16 : row % 3 == 1 ? 33 : 40;
        frame.push_back(static_cast<std::uint8_t>(run));
        for (int i = 0; i < run; ++i) {
            frame.push_back(static_cast<std::uint8_t>(((row * 5 + i) & 0x3F) | (i % 7 == 2 ? 0x40 : 0) |
                                                      (i % 5 == 1 ? 0x80 : 0)));
        }
        if (run < kW) {
            frame.push_back(static_cast<std::uint8_t>(-(kW - run) & 0xFF));
        }
    }
    RleRunIndex runs;
    ASSERT_TRUE(IndexRleRuns(frame.data(), frame.size(), kW, kH, runs));
    std::array<std::uint16_t, 256> palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<std::uint16_t>(0x1083 * (i % 29) + 3 * i);
    std::vector<std::uint32_t> start(static_cast<std::size_t>(kPitch) * (kH + 2));
    std::mt19937 rng(49);
    for (std::uint32_t& entry : start) entry = rng() & 0x00FFFFFFu;
    const SpanRect rects[] = {{kPitch, 3, 1, kW, kH, 0, 0, kW, kH}, {kPitch, 3, 1, kW, kH, 5, 2, 37, 9}};
    for (const KernelWidth width : Widths()) {
        for (const SpanRect& rect : rects) {
            for (const std::int32_t offset : {-12, -13, -5, 0, 4}) {
                const std::vector<std::uint32_t> plain = DepthDraw(start, frame, nullptr, KernelWidth::kBaseline,
                                                                   palette.data(), rect, 0x120, offset,
                                                                   DepthMode::kOrdinary);
                const std::vector<std::uint32_t> indexed = DepthDraw(start, frame, &runs, width, palette.data(), rect,
                                                                     0x120, offset, DepthMode::kOrdinary);
                ASSERT_EQ(indexed, plain) << "width " << static_cast<int>(width) << " clip " << rect.clip_x0
                                          << " offset " << offset;
                EXPECT_NE(indexed, start);
            }
        }
    }
}

TEST(RleKernelsTest, WidthIsPinnedOnlyWhereTheProcessorAllows) {
    const KernelWidth widest = WidestKernelWidth();
    const KernelWidth before = UseKernelWidth(KernelWidth::kBaseline);
    EXPECT_EQ(before, widest);  // chosen at start-up
    EXPECT_EQ(UseKernelWidth(KernelWidth::kWide), KernelWidth::kBaseline);
    EXPECT_EQ(UseKernelWidth(before), widest);  // kWide stays kBaseline on a processor without it
}

// A frame blitted into a destination smaller than the screen (a GUI surface
// of 5 x 4 pixels), after the clip to the destination: every source pixel
// that lands inside is written where it belongs and nothing else is; a
// block wholly outside writes nothing. The destination is exactly its
// pixels long, so a write past it is caught under the address sanitiser.
TEST(RleKernelsTest, BlocksClippedToTheDestinationWriteOnlyInsideIt) {
    constexpr std::int32_t kW = 4;
    constexpr std::int32_t kH = 3;
    constexpr std::int32_t kSurfaceW = 5;
    constexpr std::int32_t kSurfaceH = 4;
    // Each row one colour run of four bytes: pixel (x, y) has byte 1 + x + 4y.
    std::vector<std::uint8_t> frame;
    for (std::int32_t y = 0; y < kH; ++y) {
        frame.push_back(static_cast<std::uint8_t>(kW));
        for (std::int32_t x = 0; x < kW; ++x) {
            frame.push_back(static_cast<std::uint8_t>(1 + x + kW * y));
        }
    }
    std::array<std::uint16_t, 256> palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = static_cast<std::uint16_t>(0x100 + i);
    }
    const struct {
        std::int32_t x, y;            // where source pixel (0, 0) would land
        std::int32_t c0, r0, c1, r1;  // the screen clip's visible window
        bool any;
    } cases[] = {
        {1, 0, 0, 0, kW, kH, true},    // inside
        {-2, -1, 0, 0, kW, kH, true},  // off the top-left corner
        {3, 2, 0, 0, kW, kH, true},    // off the bottom-right corner
        {-1, 1, 1, 0, 3, kH, true},    // already narrowed, then off the left
        {-4, 0, 0, 0, kW, kH, false},  // wholly left
        {0, 4, 0, 0, kW, kH, false},   // wholly below
        {6, -9, 0, 0, kW, kH, false},  // far off
    };
    for (const auto& c : cases) {
        std::vector<std::uint16_t> surface(kSurfaceW * kSurfaceH, 0);
        SpanRect block{kSurfaceW, c.x + c.c0, c.y + c.r0, kW, kH, c.c0, c.r0, c.c1, c.r1};
        const bool any = ClipSpanToDestination(block, kSurfaceW, kSurfaceH);
        EXPECT_EQ(any, c.any) << c.x << "," << c.y;
        if (any) {
            BlitRle16(surface.data(), frame.data(), palette.data(), block, false, 0);
        }
        std::vector<std::uint16_t> expected(kSurfaceW * kSurfaceH, 0);
        for (std::int32_t sy = c.r0; sy < c.r1; ++sy) {
            for (std::int32_t sx = c.c0; sx < c.c1; ++sx) {
                const std::int32_t dx = c.x + sx;
                const std::int32_t dy = c.y + sy;
                if (dx >= 0 && dx < kSurfaceW && dy >= 0 && dy < kSurfaceH) {
                    expected[dx + kSurfaceW * dy] = palette[1 + sx + kW * sy];
                }
            }
        }
        EXPECT_EQ(surface, expected) << c.x << "," << c.y;
    }
}

}  // namespace
}  // namespace tdm::render
