// What every blit operation hands its kernel, through the recording kernel
// table: one table of operations over zoom levels 0-2 and both pixel formats
// (kernel, mode, half size, masks, whites, block fields, light buffer and
// counter), the translucent select's surface contract, and the context words.
#include "render/blit/Blit.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "render/RenderCounters.h"
#include "render/Renderer.h"
#include "render/fakes/RecordingBlitKernels.h"

namespace tdm::render {
namespace {

using fakes::KernelCall;
using Block = std::array<std::int64_t, 9>;

// The arguments every row passes: a frame rectangle, a depth and a row parameter.
constexpr std::int32_t kPitch = 101, kX = -3, kY = 7, kW = 13, kH = 11, kCl = 1, kCt = 2, kCr = 12, kCb = 10;
// The depth fits in 16 bits and the row parameter is negative, so a value passed in the other's
// place, or with its sign lost, shows up in the comparison.
constexpr std::int32_t kDepth = 4660, kRow = -5;
// The block that the run-length operations should pass on unchanged: pitch, x, y, width, height,
// then the clip as left, top, right, bottom. The nine values all differ, so two swapped arguments
// cannot compare equal.
constexpr Block kRle = {kPitch, kX, kY, kW, kH, kCl, kCt, kCr, kCb};

// Four elements are enough because the rows compare addresses and nothing is drawn here. A real 13
// x 11 blit at pitch 101 would run far past the end of these arrays.
std::uint32_t g_frame32[4];
std::uint16_t g_surface16[4];
std::uint8_t g_map8[4];
const std::uint8_t g_frame[4] = {};
const std::uint8_t g_depthBytes[4] = {};
const std::uint8_t g_source8[4] = {};
const std::uint32_t g_source32[4] = {};
const std::uint8_t g_waterMask[4] = {};
const std::uint16_t g_palette[4] = {};

// A label that is not found counts as zero calls, so the later check against before + 1 also holds
// for a counter that first appears during the call under test.
std::uint64_t Calls(const char* label) {
    const foundation::Counter* counter = foundation::FindCounter(label);
    return counter != nullptr ? counter->calls.load() : 0;
}

// A renderer registered in the game context for the test, with a light
// buffer and one target surface; the pixel format is restored afterwards.
class BlitLayer : public ::testing::Test {
protected:
    // The renderer's 37 serves as the light pitch and differs from the frame pitch of 101, so
    // taking one for the other is noticed. The surface is 8 pixels wide with a pitch of 16, two
    // bytes per 16-bit pixel. The surface test expects that pitch to reach the kernel as 8.
    void SetUp() override {
        saved_format_ = game::GameContext::Get().pixelFormat;
        renderer_.width = 37;
        renderer_.height = 5;
        renderer_.lightBuffer.assign(37 * 5, 0);
        renderer_.surfaces.push_back(std::make_unique<RenderSurface>());
        RenderSurface& surface = *renderer_.surfaces.back();
        surface.inUse = 1;
        surface.width = 8;
        surface.height = 4;
        surface.pitch = 16;
        surface.x = 30;
        surface.y = -20;
        surface.pixels.assign(32, 0);
        // Registration returns the renderer that was set before, which TearDown needs. It comes
        // last, so the context never points at a half-filled renderer.
        previous_ = game::SetRenderer(&renderer_);
    }
    // The context holds a plain pointer to a member of this fixture, so the old renderer has to go
    // back before the fixture is destroyed. This also undoes a test that set the renderer to null.
    void TearDown() override {
        game::SetRenderer(previous_);
        game::GameContext::Get().pixelFormat = saved_format_;
    }
    void Format(bool is555) { game::SetPixelFormat(is555, nullptr, 0); }

    Renderer renderer_;
    Renderer* previous_ = nullptr;
    game::PixelFormat saved_format_;
    // Take has to hand over the recorded calls and leave the log empty, because the tests take
    // once per operation and then expect exactly one entry.
    fakes::RecordingBlitKernels kernels_;
};

// One operation with the arguments bound in, and what its kernel should receive. The mode and half
// arrays are indexed by the zoom level, so a select operation that changes its variant with zoom
// still needs just one row.
struct Row {
    const char* name;
    // The call is deferred because the pixel format and zoom level are set in the test loops, and
    // the operation must read them when it runs.
    std::function<void()> call;
    const char* kernel;
    std::array<std::int32_t, 3> mode;  // by zoom level; -1: the kernel has none
    std::array<bool, 3> half;          // by zoom level
    // Separate from the translucent flag: the depth, shadow and water rows expect the masks even
    // where they are not translucent, while the top and 16-bit rows expect them only together with
    // it.
    bool masks;                        // the blend masks reach the kernel (else 0)
    bool translucent;
    bool light;                        // the renderer's light buffer and width reach the kernel
    const char* counter;               // null: none
    // The meaning of the nine values depends on the kernel. Run-length rows start with one pitch,
    // image rows start with the source and destination pitches and end with an unused 0, and water
    // has the destination pitch in sixth place.
    Block block;
    const void* destination;
};

// Short form for the three modes at zoom levels 0, 1 and 2. M(1, 1, 0) means mode 1 at the first
// two levels and mode 0 at the last.
constexpr std::array<std::int32_t, 3> M(std::int32_t a, std::int32_t b, std::int32_t c) { return {a, b, c}; }
constexpr std::array<bool, 3> kFull = {false, false, false};
constexpr std::array<bool, 3> kHalf = {true, true, true};
// For the operations that pick their size themselves: full size at zoom levels 0 and 1, half size
// at level 2. The other two arrays are for operations whose size is fixed whatever the zoom.
constexpr std::array<bool, 3> kZoomed = {false, false, true};
constexpr std::array<std::int32_t, 3> kNoMode = {-1, -1, -1};

// Spells out the nine values of kRle as separate arguments, which an array cannot do in a call. A
// change to one must be made in the other too.
#define RLE kPitch, kX, kY, kW, kH, kCl, kCt, kCr, kCb

// Builds the table of calls and expectations. The lambdas outlive this function, so they copy the
// local pointers f and p; a capture by reference would dangle as soon as the table is returned.
std::vector<Row> Rows() {
    const std::uint8_t* f = g_frame;
    const std::uint16_t* p = g_palette;
    // Full-size water reads only the low halves of five fields.
    // Both sizes keep only the low 16 bits of the source pitch, x, y, width and height.
    const Block water_full = {0xAD, 3, 2, 0x5678, 9, 192, 4, 5, 0};
    // Half size is expected to pass the same block as full size. The halving reaches the kernel as
    // its own flag and is not worked into the coordinates or the width.
    const Block water_half = water_full;
    // Makes one ActorSelect call per combination of its three bytes. The rows below fix their
    // priority: a set mark gives the light mode 3 at every zoom, even with the keyline set; the
    // keyline alone gives mode 1 at zoom 0 and 1 but mode 0 at zoom 2; the middle byte changes
    // nothing.
    auto actor = [=](std::uint8_t mark, std::uint8_t unread, std::uint8_t keyline) {
        return [=] { Blit::ActorSelect(g_frame32, f, p, RLE, kDepth, kRow, mark, unread, keyline); };
    };
    // In the ramp table rows, bit 0 of the index selects translucent and bit 1 half size, so index
    // 3 is both. The TranslucentSelect row takes the frame path because the fixture leaves the
    // surface mode alone; the surface path has its own test below.
    return {
        {"ActorSelect", actor(0, 0, 0), "BlitRleDepth32", M(0, 0, 0), kZoomed, true, false, false,
         kCounterBlitCallsActorSelect, kRle, g_frame32},
        {"ActorSelect unread byte", actor(0, 1, 0), "BlitRleDepth32", M(0, 0, 0), kZoomed, true, false, false,
         kCounterBlitCallsActorSelect, kRle, g_frame32},
        {"ActorSelect keyline", actor(0, 0, 1), "BlitRleDepth32", M(1, 1, 0), kZoomed, true, false, false,
         kCounterBlitCallsActorSelect, kRle, g_frame32},
        {"ActorSelect mark", actor(1, 0, 0), "BlitRleDepth32", M(3, 3, 3), kZoomed, true, false, true,
         kCounterBlitCallsActorSelect, kRle, g_frame32},
        {"ActorSelect mark and keyline", actor(1, 1, 1), "BlitRleDepth32", M(3, 3, 3), kZoomed, true, false, true,
         kCounterBlitCallsActorSelect, kRle, g_frame32},
        {"DepthLitSelect", [=] { Blit::DepthLitSelect(g_frame32, f, p, RLE, kDepth, kRow); }, "BlitRleDepth32",
         M(3, 3, 3), kZoomed, true, false, true, kCounterBlitCallsDepthLitSelect, kRle, g_frame32},
        {"RleDepth", [=] { Blit::RleDepth(g_frame32, f, p, RLE, kDepth, kRow); }, "BlitRleDepth32", M(0, 0, 0),
         kFull, true, false, false, nullptr, kRle, g_frame32},
        {"RleDepthHalf", [=] { Blit::RleDepthHalf(g_frame32, f, p, RLE, kDepth, kRow); }, "BlitRleDepth32",
         M(0, 0, 0), kHalf, true, false, false, nullptr, kRle, g_frame32},
        {"RleDepthKeyline", [=] { Blit::RleDepthKeyline(g_frame32, f, p, RLE, kDepth, kRow); }, "BlitRleDepth32",
         M(1, 1, 1), kFull, true, false, false, nullptr, kRle, g_frame32},
        {"RleDepthLit", [=] { Blit::RleDepthLit(g_frame32, f, p, RLE, kDepth, kRow); }, "BlitRleDepth32",
         M(3, 3, 3), kFull, true, false, true, nullptr, kRle, g_frame32},
        {"RleDepthLitHalf", [=] { Blit::RleDepthLitHalf(g_frame32, f, p, RLE, kDepth, kRow); }, "BlitRleDepth32",
         M(3, 3, 3), kHalf, true, false, true, nullptr, kRle, g_frame32},
        {"RleDepthBottomAnchored", [=] { Blit::RleDepthBottomAnchored(g_frame32, f, p, RLE, kDepth); },
         "BlitRleDepth32", M(2, 2, 2), kFull, true, false, false, nullptr, kRle, g_frame32},
        {"RleDepthBottomAnchoredHalf", [=] { Blit::RleDepthBottomAnchoredHalf(g_frame32, f, p, RLE, kDepth); },
         "BlitRleDepth32", M(2, 2, 2), kHalf, true, false, false, nullptr, kRle, g_frame32},
        {"DepthRampBlitTable[0]", [=] { DepthRampBlitTable[0](g_frame32, f, g_depthBytes, p, RLE, kDepth, 2.5f); },
         "BlitRleHeight32", kNoMode, kFull, true, false, false, nullptr, kRle, g_frame32},
        {"DepthRampBlitTable[1]", [=] { DepthRampBlitTable[1](g_frame32, f, g_depthBytes, p, RLE, kDepth, 2.5f); },
         "BlitRleHeight32", kNoMode, kFull, true, true, false, nullptr, kRle, g_frame32},
        {"DepthRampBlitTable[2]", [=] { DepthRampBlitTable[2](g_frame32, f, g_depthBytes, p, RLE, kDepth, 2.5f); },
         "BlitRleHeight32", kNoMode, kHalf, true, false, false, nullptr, kRle, g_frame32},
        {"DepthRampBlitTable[3]", [=] { DepthRampBlitTable[3](g_frame32, f, g_depthBytes, p, RLE, kDepth, 2.5f); },
         "BlitRleHeight32", kNoMode, kHalf, true, true, false, nullptr, kRle, g_frame32},
        {"RleShadow", [=] { Blit::RleShadow(g_frame32, f, p, RLE, kDepth); }, "BlitShadow32", kNoMode, kFull, true,
         false, false, nullptr, kRle, g_frame32},
        {"RleShadowHalf", [=] { Blit::RleShadowHalf(g_frame32, f, p, RLE, kDepth); }, "BlitShadow32", kNoMode, kHalf,
         true, false, false, nullptr, kRle, g_frame32},
        {"RleToFrame32", [=] { Blit::RleToFrame32(g_frame32, f, p, RLE); }, "BlitRleTop32", kNoMode, kFull, false,
         false, false, nullptr, kRle, g_frame32},
        {"RleToFrame32Translucent", [=] { Blit::RleToFrame32Translucent(g_frame32, f, p, RLE); }, "BlitRleTop32",
         kNoMode, kFull, true, true, false, nullptr, kRle, g_frame32},
        {"RleToSurface16", [=] { Blit::RleToSurface16(g_surface16, f, p, RLE); }, "BlitRle16", kNoMode, kFull, false,
         false, false, nullptr, kRle, g_surface16},
        {"RleToSurface16Translucent", [=] { Blit::RleToSurface16Translucent(g_surface16, f, p, RLE); }, "BlitRle16",
         kNoMode, kFull, true, true, false, nullptr, kRle, g_surface16},
        {"TranslucentSelect into the frame", [=] { Blit::TranslucentSelect(g_frame32, f, p, RLE); }, "BlitRleTop32",
         kNoMode, kFull, true, true, false, kCounterBlitCallsTranslucentSelect, kRle, g_frame32},
        {"RleType2", [=] { Blit::RleType2(g_frame32, f, p, RLE); }, "BlitRleType2", kNoMode, kFull, false, false,
         false, kCounterBlitCallsType2, kRle, g_frame32},
        {"RleToBytes8", [=] { Blit::RleToBytes8(g_map8, f, p, RLE); }, "BlitRleMax8", kNoMode, kFull, false, false,
         false, kCounterBlitCallsRleToBytes8, kRle, g_map8},
        {"RleToBytes8ZoomOut", [=] { Blit::RleToBytes8ZoomOut(g_map8, f, p, RLE); }, "BlitRleMax8", kNoMode, kHalf,
         false, false, false, kCounterBlitCallsRleToBytes8ZoomOut, kRle, g_map8},
        {"RleCopy32Rect", [=] { Blit::RleCopy32Rect(g_map8, f, kPitch, kX, kY, kW, kH, {kCl, kCt, kCr, kCb}); },
         "BlitMaskClear8", kNoMode, kFull, false, false, false, kCounterBlitCallsRleCopy32, kRle, g_map8},
        {"MaxBytes8", [=] { Blit::MaxBytes8(g_map8, g_source8, p, 40, 2, 3, 17, 99, 4, 5, 6, 7); }, "BlitMax8",
         kNoMode, kFull, false, false, false, kCounterBlitCallsMaxBytes8, Block{40, 2, 3, 17, 99, 4, 5, 6, 7}, g_map8},
        {"Image8To16Keyed", [=] { Blit::Image8To16Keyed(g_source8, 80, g_surface16, 160, 4, 3, 5, 7, 9, 6, p); },
         "BlitImageKeyed16", kNoMode, kFull, false, false, false, nullptr, Block{80, 160, 4, 3, 5, 7, 9, 6, 0},
         g_surface16},
        {"Image8To32Keyed", [=] { Blit::Image8To32Keyed(g_source8, 80, g_frame32, 81, 4, 3, 5, 7, 9, 6, p); },
         "BlitImage32", kNoMode, kFull, false, false, false, nullptr, Block{80, 81, 4, 3, 5, 7, 9, 6, 0}, g_frame32},
        {"Image8To32Masked",
         [=] { Blit::Image8To32Masked(g_source8, 80, g_frame32, 81, 4, 3, 5, 7, 9, 6, p, 0xF81F); }, "BlitImage32",
         kNoMode, kFull, false, false, false, nullptr, Block{80, 81, 4, 3, 5, 7, 9, 6, 0}, g_frame32},
        {"Image8To32Opaque", [=] { Blit::Image8To32Opaque(g_source8, 80, g_frame32, 81, 4, 3, 5, 7, 9, 6, p); },
         "BlitImage32", kNoMode, kFull, false, false, false, nullptr, Block{80, 81, 4, 3, 5, 7, 9, 6, 0}, g_frame32},
        {"WaterFull",
         [=] {
             // The high halves are filled with junk to show that they are dropped: 0x123400AD
             // arrives as 0xAD, 0xABCD0003 as 3, 0x56780002 as 2 and 0x12345678 as 0x5678. The
             // cast is there because 0xABCD0003 does not fit a positive 32-bit signed value.
             Blit::WaterFull(g_source32, 0x123400AD, g_frame32, 192, static_cast<std::int32_t>(0xABCD0003), 0x56780002,
                             4, 5, 0x12345678, 9, g_waterMask);
         },
         "BlitWaterRect32", kNoMode, kFull, true, false, false, nullptr, water_full, g_frame32},
        {"WaterHalf",
         [=] {
             // The same arguments as for full size, so the two rows can differ in the half flag
             // alone.
             Blit::WaterHalf(g_source32, 0x123400AD, g_frame32, 192, static_cast<std::int32_t>(0xABCD0003), 0x56780002,
                             4, 5, 0x12345678, 9, g_waterMask);
         },
         "BlitWaterRect32", kNoMode, kHalf, true, false, false, nullptr, water_half, g_frame32},
    };
}

#undef RLE

// Runs the whole table for both formats at each zoom level. A row passes when its operation makes
// one kernel call whose fields match the row, and the fields that depend on the format match the
// context.
TEST_F(BlitLayer, EveryOperationHandsItsKernelTheBlockVariantAndContextWords) {
    for (const bool is555 : {false, true}) {
        Format(is555);
        const game::PixelFormat& format = game::GameContext::Get().pixelFormat;
        // The quarter mask goes in the high half and the half mask in the low one, which makes
        // 0xE79CF7DE for RGB565. The cast comes before the shift because a 16-bit value would be
        // promoted to int, and 0xE79C shifted by 16 overflows it.
        const std::uint32_t masks = static_cast<std::uint32_t>(format.quarterMask) << 16 | format.halfMask;
        for (std::int32_t zoom = 0; zoom < 3; ++zoom) {
            renderer_.zoomLevel = zoom;
            for (const Row& row : Rows()) {
                // Names the row, format and zoom in a failure message, since all the combinations
                // share the same expectation lines.
                SCOPED_TRACE(std::string(row.name) + (is555 ? " RGB555" : " RGB565") + " zoom " +
                             std::to_string(zoom));
                // Read before the call because the counters keep their totals from row to row, so
                // only the difference tells something.
                const std::uint64_t before = row.counter != nullptr ? Calls(row.counter) : 0;
                row.call();
                const std::vector<KernelCall> calls = kernels_.Take();
                // An assertion rather than an expectation, since the next line reads the first
                // entry. It also catches an operation that draws twice or not at all.
                ASSERT_EQ(calls.size(), 1u);
                const KernelCall& c = calls[0];
                EXPECT_EQ(c.kernel, row.kernel);
                EXPECT_EQ(c.destination, row.destination);
                EXPECT_EQ(c.block, row.block);
                // Kernels without a mode are expected to be recorded with -1, so an operation that
                // went to a kernel with modes would fail here too.
                EXPECT_EQ(c.mode, row.mode[zoom]);
                EXPECT_EQ(c.half, row.half[zoom]);
                EXPECT_EQ(c.masks, row.masks ? masks : 0u);
                EXPECT_EQ(c.translucent, row.translucent);
                // The format's white is expected in all modes of this kernel, not just with the
                // keyline, so the light and plain modes must pass it as well.
                if (c.kernel == "BlitRleDepth32") {
                    EXPECT_EQ(c.white, format.white);
                    EXPECT_EQ(c.depth, kDepth);
                    // The bottom-anchored operations, mode 2, take no row parameter, and the
                    // kernel must then see 0. The other modes must pass -5 through.
                    EXPECT_EQ(c.row_parameter, c.mode == 2 ? 0 : kRow);
                    EXPECT_EQ(c.palette, g_palette);
                }
                // The second pointer carries the depth bytes that go with the frame, and the scale
                // arrives as the exact 2.5f that was given, with no conversion on the way.
                if (c.kernel == "BlitRleHeight32") {
                    EXPECT_EQ(c.second, g_depthBytes);
                    EXPECT_EQ(c.depth, kDepth);
                    EXPECT_EQ(c.scale, 2.5f);
                }
                if (c.kernel == "BlitShadow32") {
                    EXPECT_EQ(c.depth, kDepth);
                }
                // Three operations share this kernel and are told apart by two fields. The opaque
                // one draws index 0 as well, and the masked one replaces the neutral 0xFFFF with
                // the caller's colour 0xF81F.
                if (c.kernel == "BlitImage32") {
                    EXPECT_EQ(c.skip_zero, std::string(row.name) != "Image8To32Opaque");
                    EXPECT_EQ(c.white, std::string(row.name) == "Image8To32Masked" ? 0xF81F : 0xFFFF);
                }
                // For water the second pointer is the mask, and the three greys must come in
                // rising order: quarter, half, three quarters.
                if (c.kernel == "BlitWaterRect32") {
                    EXPECT_EQ(c.second, g_waterMask);
                    EXPECT_EQ(c.whites, (HighlightTints{format.grey25, format.grey50, format.grey75}));
                }
                // The buffer and its pitch go together: a row without light must pass both null
                // and 0, so a stray light pointer in an unlit mode is caught too.
                EXPECT_EQ(c.light, row.light ? renderer_.lightBuffer.data() : nullptr);
                EXPECT_EQ(c.light_pitch, row.light ? renderer_.width : 0);
                // Rows without a counter skip this check, so the table says nothing about whether
                // those operations count.
                if (row.counter != nullptr) {
                    EXPECT_EQ(Calls(row.counter), before + 1);
                }
            }
        }
    }
}

// The mode comes from the operation and not from the renderer, so it stays 3 without one. Only the
// zoom and the light buffer fall back to defaults.
TEST_F(BlitLayer, SelectModeWithoutRendererPassesNoLightBuffer) {
    Format(false);
    game::SetRenderer(nullptr);
    Blit::DepthLitSelect(g_frame32, g_frame, g_palette, kPitch, kX, kY, kW, kH, kCl, kCt, kCr, kCb, kDepth, kRow);
    const std::vector<KernelCall> calls = kernels_.Take();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].mode, 3);
    EXPECT_FALSE(calls[0].half);  // zoom level 1 without a renderer
    EXPECT_EQ(calls[0].light, nullptr);
    EXPECT_EQ(calls[0].light_pitch, 0);
}

// The surface mode: the target surface is locked; with pixels the frame goes
// into it at the position less the surface's screen position with its pitch
// in pixels, the visible window narrowed to the surface's 8 x 4 pixels, and
// the frame is left clean; without pixels nothing is drawn and the frame
// stays dirty.
TEST_F(BlitLayer, TranslucentSelectIntoTheTargetSurface) {
    // With RGB555 the masks are 0x739C and 0x7BDE, the values written out in the check below.
    Format(true);
    RenderSurface& surface = *renderer_.surfaces[0];
    // Source pixel (1, 2) lands at (3, -1) of the surface: its first row and
    // the columns from 6 on fall outside.
    surface.x = -6;
    // The frame position is (-3, 7), so subtracting the surface position (-6, 8) gives (3, -1).
    // That point is where the first visible source pixel lands, not the corner of the unclipped
    // image.
    surface.y = 8;
    // One way through the select and the state it leaves. In both surface cases the clear field
    // goes from 7 to 0, even when there are no pixels to draw on, while the frame case must leave
    // it at 7.
    struct Case {
        const char* name;
        std::uint8_t surface_mode;
        bool pixels;
        const char* kernel;  // null: nothing drawn
        bool dirty_after;
        std::uint8_t clear_after;
    };
    const Case cases[] = {
        {"frame", 0, true, "BlitRleTop32", false, 7},
        {"surface", 1, true, "BlitRle16", false, 0},
        {"surface without pixels", 1, false, nullptr, true, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        renderer_.surfaceMode = k.surface_mode;
        // Starting from 0 makes the expected 1 in the last case proof that the call itself set it.
        // The 7 in the clear field does the same for the change to 0.
        renderer_.dirty = 0;
        surface.clear = 7;
        // Assigning zero elements gives a surface with a size but no pixels. The vector is
        // refilled for each case, so its address is taken only after the call.
        surface.pixels.assign(k.pixels ? 32 : 0, 0);
        const std::uint64_t before = Calls(kCounterBlitCallsTranslucentSelect);
        Blit::TranslucentSelect(g_frame32, g_frame, g_palette, kPitch, kX, kY, kW, kH, kCl, kCt, kCr, kCb);
        const std::vector<KernelCall> calls = kernels_.Take();
        // Checked ahead of the early exit, because a call that draws nothing must still be
        // counted.
        EXPECT_EQ(Calls(kCounterBlitCallsTranslucentSelect), before + 1);
        EXPECT_EQ(renderer_.dirty, k.dirty_after ? 1 : 0);
        EXPECT_EQ(surface.clear, k.clear_after);
        if (k.kernel == nullptr) {
            EXPECT_TRUE(calls.empty());
            continue;
        }
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].kernel, k.kernel);
        EXPECT_TRUE(calls[0].translucent);
        EXPECT_EQ(calls[0].masks, 0x739Cu << 16 | 0x7BDEu);
        if (k.surface_mode != 0) {
            EXPECT_EQ(calls[0].destination, surface.pixels.data());
            // Source column 1 lands at x = 3, which leaves 8 - 3 = 5 columns, so the right edge
            // drops from 12 to 1 + 5 = 6. Row 2 would land at y = -1, so the top moves to 3 and y
            // to 0. Four rows then fit, and the bottom becomes 3 + 4 = 7. Width and height stay
            // those of the whole image.
            EXPECT_EQ(calls[0].block, (Block{8, 3, 0, kW, kH, kCl, kCt + 1, 6, 7}));
        } else {
            EXPECT_EQ(calls[0].destination, g_frame32);
            // In frame mode the surface plays no part, so neither the position nor the clip
            // changes.
            EXPECT_EQ(calls[0].block, kRle);
        }
    }
}

// Checks the words derived from the pixel format, and that the two mask getters count their calls
// separately.
TEST_F(BlitLayer, ContextWordsAndMaskGetters) {
    struct Case {
        bool is555;
        std::uint16_t half, quarter, white, q, h, t;
    };
    // The shades follow from the masks. For RGB565, 0xE79C >> 2 = 0x39E7 is a quarter, 0xF7DE >> 1
    // = 0x7BEF is a half, and their sum 0xB5D6 is three quarters. The masks clear the low bits of
    // each channel so that the shift carries nothing into the next channel.
    for (const Case& k : {Case{false, 0xF7DE, 0xE79C, 0xFFFF, 0x39E7, 0x7BEF, 0xB5D6},
                          Case{true, 0x7BDE, 0x739C, 0x7FFF, 0x1CE7, 0x3DEF, 0x5AD6}}) {
        Format(k.is555);
        const std::uint64_t half_calls = Calls(kCounterBlitCallsGetMaskHalf);
        const std::uint64_t quarter_calls = Calls(kCounterBlitCallsGetMaskQuarter);
        EXPECT_EQ(Blit::GetMaskHalf(), k.half);
        EXPECT_EQ(Calls(kCounterBlitCallsGetMaskHalf), half_calls + 1);
        // After one getter the other's counter must stand still, which shows that they do not
        // share one.
        EXPECT_EQ(Calls(kCounterBlitCallsGetMaskQuarter), quarter_calls);
        EXPECT_EQ(Blit::GetMaskQuarter(), k.quarter);
        EXPECT_EQ(Calls(kCounterBlitCallsGetMaskHalf), half_calls + 1);
        EXPECT_EQ(Calls(kCounterBlitCallsGetMaskQuarter), quarter_calls + 1);
        EXPECT_EQ(Blit::BlendMasks(), static_cast<std::uint32_t>(k.quarter) << 16 | k.half);
        EXPECT_EQ(Blit::WhiteShades(), (HighlightTints{k.q, k.h, k.t}));
        // These return pointers to the words. They are fetched again for each format, so the test
        // does not claim that a pointer kept from before a format change stays current.
        EXPECT_EQ(*Blit::QuarterMaskWord(), k.quarter);
        EXPECT_EQ(*Blit::WhiteWord(), k.white);
        EXPECT_EQ(*Blit::QuarterWhiteWord(), k.q);
        EXPECT_EQ(*Blit::HalfWhiteWord(), k.h);
        EXPECT_EQ(*Blit::ThreeQuarterWhiteWord(), k.t);
    }
}

}  // namespace
}  // namespace tdm::render
