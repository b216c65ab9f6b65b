// The blit operations with the real kernels against the independent
// transcription of tests/fixtures/rle_frames.py: every kernel case that one
// of the operations can express is drawn through that operation, with the
// pixel format and the renderer's light buffer set as the case needs, and
// must change exactly the entries the transcription changed. Then the byte
// rules that callers rely on, on hand-made frames.
#include "render/blit/Blit.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "KernelCases.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "render/Renderer.h"

namespace tdm::render {
namespace {

using test::Change;
using test::KernelCase;
using test::Narrow;
using test::Widen;
using namespace test::kernel_ids;

// Registers an empty renderer for each test. Its light buffer and width are filled in where they
// are needed, so a test that reads the light buffer must set both first.
class BlitTranscription : public ::testing::Test {
protected:
    void SetUp() override {
        saved_format_ = game::GameContext::Get().pixelFormat;
        previous_ = game::SetRenderer(&renderer_);
    }
    // The registered renderer is a member of this fixture, so the context must let go of it before
    // it is destroyed.
    void TearDown() override {
        game::SetRenderer(previous_);
        game::GameContext::Get().pixelFormat = saved_format_;
    }

    // Draws the case through its operation; false when no operation draws
    // that variant (the kernel's other callers cover it).
    bool Run(const test::KernelCaseFile& file, const KernelCase& c, std::vector<Change>& changes,
             std::vector<Change>& second_changes);

    Renderer renderer_;
    Renderer* previous_ = nullptr;
    game::PixelFormat saved_format_;
};

// Sets up the context and working buffers from the case, picks the operation by kernel, flags and
// mode, and reports what changed as differences to the buffers at the start. The two lists are
// filled only when it returns true.
bool BlitTranscription::Run(const test::KernelCaseFile& file, const KernelCase& c, std::vector<Change>& changes,
                            std::vector<Change>& second_changes) {
    const bool translucent = (c.flags & kTranslucent) != 0;
    const bool half = (c.flags & kHalf) != 0;
    // The 16-bit and top kernels need the masks only when translucent. Their opaque cases, and the
    // kernels not named here, can run whatever masks the case holds.
    const bool uses_masks = c.kernel == kDepth32 || c.kernel == kHeight32 || c.kernel == kShadow32 ||
                            c.kernel == kWater || ((c.kernel == kRle16 || c.kernel == kTop32) && translucent);
    // The operations take their masks from the context, which knows only the pairs of the two
    // formats. A case with some other pair cannot be asked for through them.
    if (uses_masks && c.masks != kBlendMasks565 && c.masks != kBlendMasks555) {
        return false;
    }
    // Masks other than the RGB555 pair select RGB565, which includes the cases that do not use
    // masks.
    game::SetPixelFormat(c.masks == kBlendMasks555, nullptr, 0);
    const game::PixelFormat& format = game::GameContext::Get().pixelFormat;

    // These stay untouched as the reference for the comparison; the drawing is done on the copies
    // made below.
    const std::vector<std::uint32_t> before = c.destination.Fill();
    const std::vector<std::uint32_t> source = c.source.Fill();
    const std::vector<std::uint32_t> second_before = c.second.Fill();
    const std::uint16_t* palette = file.palettes[c.palette].data();
    // A negative index means the case has no frame, and f is then null. The image and water
    // kernels draw from the source buffer instead.
    const test::KernelFrame* frame = c.frame >= 0 ? &file.frames[static_cast<std::size_t>(c.frame)] : nullptr;
    const std::uint8_t* f = frame != nullptr ? frame->bytes.data() : nullptr;
    // Up to nine values whose order is the kernel's own, which is why the calls below do not all
    // pass them in the same sequence.
    const std::int32_t* r = c.rect;
    // The case file holds entries as 32-bit values, so the destination is prepared in all three
    // widths. Each kernel draws on the one it takes, and the result is widened again for the
    // comparison.
    auto world = Narrow<std::uint32_t>(before);
    auto target = Narrow<std::uint16_t>(before);
    auto bytes = Narrow<std::uint8_t>(before);
    std::vector<std::uint32_t> after;
    // Starts equal to the input, so cases that do not touch the light buffer report no second
    // changes.
    std::vector<std::uint32_t> second_after = second_before;
    switch (c.kernel) {
        case kRle16:
            (translucent ? Blit::RleToSurface16Translucent : Blit::RleToSurface16)(
                target.data(), f, palette, r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]);
            after = Widen(target);
            break;
        case kTop32:
            (translucent ? Blit::RleToFrame32Translucent : Blit::RleToFrame32)(
                world.data(), f, palette, r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]);
            after = world;
            break;
        case kType2:
            Blit::RleType2(world.data(), f, palette, r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]);
            after = world;
            break;
        case kDepth32: {
            using Op = decltype(&Blit::RleDepth);
            // Stays null when mode 2 has already drawn, because those operations lack the row
            // parameter and do not fit this pointer type.
            Op op = nullptr;
            switch (c.mode) {
                case 0:
                    op = half ? &Blit::RleDepthHalf : &Blit::RleDepth;
                    break;
                case 1:
                    // The keyline operation exists at full size only and takes its colour from the
                    // format's white, so half size or another colour has no operation to draw it.
                    if (half || c.colour != format.white) {
                        return false;
                    }
                    op = &Blit::RleDepthKeyline;
                    break;
                case 2:
                    // The ground-aligned ramp ignores the row parameter.
                    (half ? Blit::RleDepthBottomAnchoredHalf : Blit::RleDepthBottomAnchored)(
                        world.data(), f, palette, r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], c.depth_base);
                    break;
                // The light mode uses the case's second buffer as the renderer's light buffer and
                // the case's light pitch as the renderer's width, since the operation takes both
                // from there and not from its arguments.
                default:
                    op = half ? &Blit::RleDepthLitHalf : &Blit::RleDepthLit;
                    renderer_.lightBuffer = Narrow<std::uint8_t>(second_before);
                    renderer_.width = c.light_pitch;
                    break;
            }
            if (op != nullptr) {
                op(world.data(), f, palette, r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], c.depth_base,
                   c.row_offset);
            }
            after = world;
            // The light buffer is read back after drawing, so changes made to it count as part of
            // the result.
            if (c.mode == 3) {
                second_after = Widen(renderer_.lightBuffer);
            }
            break;
        }
        case kHeight32:
            // The table index is 1 for translucent plus 2 for half size: an opaque half-size case
            // uses entry 2, a translucent one entry 3. The heights are a second stream kept with
            // the frame, so these cases need a frame.
            DepthRampBlitTable[(translucent ? 1 : 0) + (half ? 2 : 0)](world.data(), f, frame->heights.data(),
                                                                       palette, r[0], r[1], r[2], r[3], r[4], r[5],
                                                                       r[6], r[7], r[8], c.depth_base, c.height_scale);
            after = world;
            break;
        case kShadow32:
            (half ? Blit::RleShadowHalf : Blit::RleShadow)(world.data(), f, nullptr, r[0], r[1], r[2], r[3], r[4],
                                                           r[5], r[6], r[7], r[8], c.depth_base);
            after = world;
            break;
        case kClear8:
            // This operation takes the clip as one braced rectangle, not as four separate
            // arguments, and has no palette.
            Blit::RleCopy32Rect(bytes.data(), f, r[0], r[1], r[2], r[3], r[4], {r[5], r[6], r[7], r[8]});
            after = Widen(bytes);
            break;
        case kRleMax8:
            (half ? Blit::RleToBytes8ZoomOut : Blit::RleToBytes8)(bytes.data(), f, nullptr, r[0], r[1], r[2], r[3],
                                                                  r[4], r[5], r[6], r[7], r[8]);
            after = Widen(bytes);
            break;
        case kMax8: {
            const auto image = Narrow<std::uint8_t>(source);
            Blit::MaxBytes8(bytes.data(), image.data(), nullptr, r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7],
                            r[8]);
            after = Widen(bytes);
            break;
        }
        case kKeyed16: {
            const auto image = Narrow<std::uint8_t>(source);
            // Here the first two values are the source and destination pitches, each passed right
            // after its own buffer, and the remaining six place the rectangle.
            Blit::Image8To16Keyed(image.data(), r[0], target.data(), r[1], r[2], r[3], r[4], r[5], r[6], r[7],
                                  palette);
            after = Widen(target);
            break;
        }
        case kImage32: {
            const auto image = Narrow<std::uint8_t>(source);
            const bool skip_zero = (c.flags & kSkipZero) != 0;
            // The opaque operation has no colour argument, so an opaque case with a colour other
            // than 0xFFFF cannot be expressed.
            if (!skip_zero && c.colour != 0xFFFF) {
                return false;
            }
            if (!skip_zero) {
                Blit::Image8To32Opaque(image.data(), r[0], world.data(), r[1], r[2], r[3], r[4], r[5], r[6], r[7],
                                       palette);
            } else if (c.colour == 0xFFFF) {
                Blit::Image8To32Keyed(image.data(), r[0], world.data(), r[1], r[2], r[3], r[4], r[5], r[6], r[7],
                                      palette);
            } else {
                Blit::Image8To32Masked(image.data(), r[0], world.data(), r[1], r[2], r[3], r[4], r[5], r[6], r[7],
                                       palette, static_cast<std::uint16_t>(c.colour));
            }
            after = world;
            break;
        }
        case kWater: {
            // The destination pitch is the sixth value here, and the width and height come after
            // the two values that follow it. The codes are optional, and null is passed when the
            // case has none.
            const auto codes = Narrow<std::uint8_t>(second_before);
            (half ? Blit::WaterHalf : Blit::WaterFull)(source.data(), r[0], world.data(), r[5], r[1], r[2], r[6],
                                                       r[7], r[3], r[4],
                                                       (c.flags & kCodes) != 0 ? codes.data() : nullptr);
            after = world;
            break;
        }
        default:
            return false;
    }
    // Both lists compare whole buffers, so a write outside the intended rectangle but inside the
    // buffer appears as an extra change.
    changes = test::ChangesBetween(before, after);
    second_changes = test::ChangesBetween(second_before, second_after);
    return true;
}

// Draws each case that an operation can express and compares the changed entries with the expected
// ones, for the destination and the light buffer alike.
TEST_F(BlitTranscription, OperationsDrawWhatTheTranscriptionDraws) {
    test::KernelCaseFile file;
    std::string error;
    ASSERT_TRUE(test::ReadKernelCases(TDM_RLE_KERNEL_CASES, file, error)) << error;
    std::map<int, int> per_kernel;
    std::map<bool, int> per_format;
    int failures = 0;
    // Stops after ten mismatches to keep the output readable. The totals below may then fall short
    // as well, as a result of the early stop.
    for (std::size_t n = 0; n < file.cases.size() && failures < 10; ++n) {
        const KernelCase& c = file.cases[n];
        std::vector<Change> changes;
        std::vector<Change> second;
        // Skipped cases are not counted, so the minimums below measure what was really drawn.
        if (!Run(file, c, changes, second)) {
            continue;
        }
        ++per_kernel[c.kernel];
        ++per_format[c.masks == kBlendMasks555];
        if (changes != c.destination_changes || second != c.second_changes) {
            ++failures;
            ADD_FAILURE() << "case " << n << " kernel " << int(c.kernel) << " mode " << c.mode << " flags "
                          << c.flags << ": " << changes.size() << " changes, expected "
                          << c.destination_changes.size() << "; light " << second.size() << ", expected "
                          << c.second_changes.size();
        }
    }
    // Without these minimums, a Run that rejected nearly everything would pass unnoticed. The loop
    // relies on the kernel ids being consecutive from kRle16 to kWater, and a kernel that never
    // ran reads as 0.
    for (int k = kRle16; k <= kWater; ++k) {
        EXPECT_GE(per_kernel[k], 1000) << "kernel " << k;
    }
    EXPECT_GE(per_format[true], 2000);
    EXPECT_GE(per_format[false], 2000);
}

// Frames written as the runs say.
std::vector<std::uint8_t> Frame(std::initializer_list<int> bytes) {
    // The list is of int so that tests can write plain numbers; each one is then cut to a byte. In
    // the frames below a row starts with its count of opaque pixels, followed by their bytes.
    std::vector<std::uint8_t> out;
    for (const int b : bytes) out.push_back(static_cast<std::uint8_t>(b));
    return out;
}

// A frame byte counts for its value less 24, but not below 0, and the map keeps the larger of that
// and what it holds. So 200 gives 176 and 90 gives 66, while 25 gives 1 and loses against 50.
TEST_F(BlitTranscription, ByteMapsAreOnlyRaised) {
    // One row of five pixels: bytes 0, 24, 25, 200 and 90 over a map of 50s.
    const std::vector<std::uint8_t> frame = Frame({5, 0, 24, 25, 200, 90});
    std::vector<std::uint8_t> map(5, 50);
    Blit::RleToBytes8(map.data(), frame.data(), nullptr, 5, 0, 0, 5, 1, 0, 0, 5, 1);
    EXPECT_EQ(map, (std::vector<std::uint8_t>{50, 50, 50, 176, 66}));
    // A map of zeros shows the reduced values themselves: 24 still gives 0, and 25 is the first to
    // leave a mark.
    std::vector<std::uint8_t> zeros(5, 0);
    Blit::RleToBytes8(zeros.data(), frame.data(), nullptr, 5, 0, 0, 5, 1, 0, 0, 5, 1);
    EXPECT_EQ(zeros, (std::vector<std::uint8_t>{0, 0, 1, 176, 66}));

    // An empty source rectangle changes nothing; a full one raises only.
    const std::vector<std::uint8_t> source = {9, 1, 7, 3};
    std::vector<std::uint8_t> destination = {5, 5, 5, 5};
    // The clip's left and right edges are both 1, so no column is visible even though the rows run
    // from 0 to 2.
    Blit::MaxBytes8(destination.data(), source.data(), nullptr, 2, 0, 0, 2, 0, 1, 0, 1, 2);
    EXPECT_EQ(destination, (std::vector<std::uint8_t>{5, 5, 5, 5}));
    Blit::MaxBytes8(destination.data(), source.data(), nullptr, 2, 0, 0, 2, 0, 0, 0, 2, 2);
    // Each entry is the larger of 5 and the source byte: 9 and 7 win, 1 and 3 lose.
    EXPECT_EQ(destination, (std::vector<std::uint8_t>{9, 5, 7, 5}));
}

// The byte rules on frames wider than their map (cut by the clip) and on
// one-column sources.
TEST_F(BlitTranscription, WideAndOneColumnSourcesStayInsideTheirMaps) {
    // Six opaque pixels onto a map four wide: the clip keeps the first four.
    const std::vector<std::uint8_t> wide = Frame({6, 30, 40, 50, 60, 70, 80});
    // The four kept pixels give 30 - 24 = 6, then 16, 26 and 36. Without the clip, 70 and 80 would
    // be written past the end of the map.
    std::vector<std::uint8_t> map(4, 0);
    Blit::RleToBytes8(map.data(), wide.data(), nullptr, 4, 0, 0, 6, 1, 0, 0, 4, 1);
    EXPECT_EQ(map, (std::vector<std::uint8_t>{6, 16, 26, 36}));

    // A one-column frame at half size keeps its even rows only.
    const std::vector<std::uint8_t> column = Frame({1, 100, 1, 200, 1, 124});
    // Rows 0 and 2 hold 100 and 124, which become 76 and 100. Row 1 would have given 176, so its
    // absence shows that it was skipped and not merged. Three source rows thus need two map
    // entries.
    std::vector<std::uint8_t> half(2, 0);
    Blit::RleToBytes8ZoomOut(half.data(), column.data(), nullptr, 1, 0, 0, 1, 3, 0, 0, 1, 3);
    EXPECT_EQ(half, (std::vector<std::uint8_t>{76, 100}));

    // A one-column source raises one column of the destination.
    const std::vector<std::uint8_t> source = {7, 2, 9};
    // The map is two wide and the column goes to x = 1, so entries 1, 3 and 5 are the ones
    // addressed. The middle one stays 5 because the source has only 2 there.
    std::vector<std::uint8_t> destination(6, 5);
    Blit::MaxBytes8(destination.data(), source.data(), nullptr, 2, 1, 0, 1, 0, 0, 0, 1, 3);
    EXPECT_EQ(destination, (std::vector<std::uint8_t>{5, 7, 5, 5, 5, 9}));
}

TEST_F(BlitTranscription, LightImagesRaiseTheRenderersLightBuffer) {
    renderer_.width = 4;
    renderer_.lightBuffer = {5, 5, 5, 5,  //
                             5, 5, 5, 5,  //
                             5, 5, 5, 5};
    // A 2 x 2 image in rows of 3 bytes onto columns 1-2 of rows 1-2.
    const std::vector<std::uint8_t> image = {9, 1, 77, 3, 8, 77};
    const std::uint64_t calls = foundation::FindCounter("ui.blit-calls-max-bytes8")->calls.load();
    // The rectangle's right and bottom edges are exclusive, so 1 to 3 covers two columns and two
    // rows. With a width of 4 the image lands on entries 5, 6, 9 and 10, where only 9 and 8 exceed
    // the 5 already there.
    MaxIntoLightBuffer(image.data(), 3, foundation::Rect{1, 1, 3, 3});
    EXPECT_EQ(renderer_.lightBuffer, (std::vector<std::uint8_t>{5, 5, 5, 5, 5, 9, 5, 5, 5, 5, 8, 5}));
    EXPECT_EQ(foundation::FindCounter("ui.blit-calls-max-bytes8")->calls.load(), calls + 1);
    // The width stays 4 while the buffer is empty, so the call has to notice the empty buffer
    // itself. Getting through without touching memory is all that is tested.
    renderer_.lightBuffer.clear();
    MaxIntoLightBuffer(image.data(), 3, foundation::Rect{1, 1, 3, 3});  // nothing to raise
}

TEST_F(BlitTranscription, KeyedImageKeepsEveryDepth) {
    game::SetPixelFormat(false, nullptr, 0);
    std::vector<std::uint16_t> palette(256);
    // Index times 257 repeats the index in both bytes, so 4 becomes 0x0404. Each colour is
    // therefore distinct, and one with swapped bytes would look the same.
    for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<std::uint16_t>(i * 257);
    const std::vector<std::uint8_t> image = {0, 1, 2, 0, 3, 4};
    std::vector<std::uint32_t> world(6);
    // The high halves run from 0x1111 to 0x6666 as the depths to be kept, and the low half starts
    // as 0x55, which none of the palette colours equals.
    for (std::size_t i = 0; i < world.size(); ++i) world[i] = static_cast<std::uint32_t>((i + 1) * 0x11110000u) | 0x55;
    const std::vector<std::uint32_t> before = world;
    Blit::Image8To32Keyed(image.data(), 3, world.data(), 3, 0, 0, 0, 0, 3, 2, palette.data());
    for (std::size_t i = 0; i < world.size(); ++i) {
        EXPECT_EQ(world[i] >> 16, before[i] >> 16) << i;
        // Index 0 is transparent, so pixels 0 and 3 keep their 0x55. The others take the palette
        // colour in the low half alone.
        EXPECT_EQ(world[i] & 0xFFFF, image[i] == 0 ? 0x55u : palette[image[i]]) << i;
    }
}

}  // namespace
}  // namespace tdm::render
