// The renderer's image draws by kind headless at 800 x 600: opaque and
// colour-keyed into the world buffer (the keyed bottom-row skip at y 589 and
// 590), masked, into the top-left corner of the target surface, clipped by
// the clip area of the zoom level, the image and the buffers, and counted.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/Counter.h"
#include "render/RenderCounters.h"
#include "render/RenderTestSupport.h"
#include "render/Renderer.h"

namespace tdm::render {
namespace {

using foundation::Rect;

// Counts run on from test to test, so only differences are compared; a label without a counter
// reads as 0.
std::uint64_t Calls(const char* label) {
    foundation::Counter* counter = foundation::FindCounter(label);
    return counter != nullptr ? counter->calls.load() : 0;
}

constexpr std::int32_t kImageWidth = 4;
constexpr std::int32_t kImageHeight = 10;
// The upper half must survive each draw, since image draws replace just the lower 16 bits of an
// entry.
constexpr std::uint32_t kWorldFill = 0xABCD0001u;
// Fills the GUI surface before a draw. The image's colours run from 0x8421 to 0x8ECB, so a pixel
// that was written cannot be mistaken for this fill.
constexpr std::uint16_t kKey = 0x03E0;

// Index (x + 4 y) mod 11: index 0 at (0, 0), (3, 2), (2, 5) and (1, 8).
std::uint8_t Index(std::int32_t x, std::int32_t y) { return static_cast<std::uint8_t>((x + kImageWidth * y) % 11); }
// Index 0 has a real colour, 0x8421, so an opaque draw that wrongly skipped it would show. The
// cast wraps for high indices, but the image uses only 0 to 10; index 10 gives 0x8421 + 0x0AAA =
// 0x8ECB.
std::uint16_t PaletteColour(std::uint8_t index) { return static_cast<std::uint16_t>(0x8421 + index * 0x0111); }

class RendererImagesTest : public ::testing::Test {
protected:
    RendererImagesTest() {
        Image::InitEmpty(image_, kImageWidth, kImageHeight, 8, true);
        for (std::int32_t y = 0; y < kImageHeight; ++y) {
            for (std::int32_t x = 0; x < kImageWidth; ++x) {
                image_.Pixels()[y * kImageWidth + x] = Index(x, y);
            }
        }
        // InitEmpty alone gives no palette, and without one an image is not drawn, so it is set up
        // here. All 256 entries are filled although the pixels use eleven.
        image_.palette16 = std::make_unique<std::array<std::uint16_t, 256>>();
        for (int i = 0; i < 256; ++i) {
            (*image_.palette16)[static_cast<std::size_t>(i)] = PaletteColour(static_cast<std::uint8_t>(i));
        }
        renderer_.Construct(nullptr, 800, 600, 1);
        gui_ = renderer_.CreateSurface(40, 20);
        // The origin is away from (0, 0) on purpose for the checks below: a surface draw lands in
        // the top-left corner whatever the origin or the draw point is.
        renderer_.SetSurfaceOrigin(gui_, 100, 50);
    }

    // The tests here write no files, so they run directly in the pack's game directory. It is
    // declared before renderer_ and so stays current for the renderer's whole life.
    test::ScopedCurrentDirectory cwd_{std::filesystem::path(TDM_RENDER_PACK) / "game"};
    Image image_;
    Renderer renderer_;
    std::int32_t gui_ = 0;
};

// Where one draw lands: w x h source pixels from (sx, sy) at (x, y) of the
// world buffer or the GUI surface.
struct Landing {
    std::int32_t x = 0, y = 0, sx = 0, sy = 0, w = 0, h = 0;
};

// Each case builds the expected world and GUI buffers pixel by pixel from its landing, then
// compares them whole, so a stray write anywhere fails, also in the buffer that the draw should
// not touch.
TEST_F(RendererImagesTest, EachKindDrawsItsPartOfTheImageIntoItsBuffer) {
    enum class Drawn { kNothing, kOpaque, kKeyed, kMasked, kSurface };
    struct Case {
        const char* name;
        std::int32_t zoom;
        std::int32_t x, y;
        Rect source;
        std::int32_t kind, flags;
        Drawn drawn;
        Landing landing;
    };
    constexpr std::uint16_t kMask = 0x7C1F;
    // A source whose right or bottom is 0 reaches to the image's edges: {0, 0, 0, 5} draws all 10
    // rows, not 5. Clipping on the left moves the source along: at x -2, source column 2 lands in
    // column 0. A keyed draw at y 589 ends at row 598 and is drawn; at 590 it would reach row 599,
    // and nothing is drawn. At zoom 0 the clip area is 400 wide, so x 396 still fits four columns
    // and 450 is outside.
    const Case cases[] = {
        {"opaque, whole image for right 0", 1, 10, 20, {0, 0, 0, 5}, 0, 0, Drawn::kOpaque, {10, 20, 0, 0, 4, 10}},
        {"bottom 0, from (1, 2) to the image edges", 1, 10, 20, {1, 2, 9, 0}, 0, 0, Drawn::kOpaque, {10, 20, 1, 2, 3, 8}},
        {"opaque part", 1, 100, 100, {1, 1, 3, 4}, 0, 0, Drawn::kOpaque, {100, 100, 1, 1, 2, 3}},
        {"keyed ending at row 598", 1, 30, 589, {0, 0, 0, 0}, 0, 1, Drawn::kKeyed, {30, 589, 0, 0, 4, 10}},
        {"keyed reaching the bottom row", 1, 30, 590, {0, 0, 0, 0}, 0, 1, Drawn::kNothing, {}},
        {"keyed with more flag bits", 1, 30, 40, {0, 0, 0, 0}, 0, 3, Drawn::kKeyed, {30, 40, 0, 0, 4, 10}},
        {"masked, cut at the bottom", 1, 50, 595, {0, 0, 0, 0}, 10, 0, Drawn::kMasked, {50, 595, 0, 0, 4, 5}},
        {"surface at its corner", 1, 300, 300, {1, 2, 3, 5}, 11, 0, Drawn::kSurface, {0, 0, 1, 2, 2, 3}},
        {"surface, clip point outside", 1, 900, 300, {1, 2, 3, 5}, 11, 0, Drawn::kNothing, {}},
        {"outside the clip area", 1, 900, 10, {0, 0, 0, 0}, 0, 0, Drawn::kNothing, {}},
        {"another kind", 1, 10, 10, {0, 0, 0, 0}, 7, 0, Drawn::kNothing, {}},
        {"zoom 0 halves the clip area", 0, 450, 10, {0, 0, 0, 0}, 0, 0, Drawn::kNothing, {}},
        {"zoom 0 inside the half", 0, 396, 10, {0, 0, 0, 0}, 0, 0, Drawn::kOpaque, {396, 10, 0, 0, 4, 10}},
        {"zoom 2 keeps the world buffer", 2, 798, 10, {0, 0, 0, 0}, 0, 0, Drawn::kOpaque, {798, 10, 0, 0, 2, 10}},
        {"source past the image", 1, 60, 70, {2, 8, 6, 12}, 0, 0, Drawn::kOpaque, {60, 70, 2, 8, 2, 2}},
        {"left of the screen", 1, -2, 70, {0, 0, 4, 2}, 0, 0, Drawn::kOpaque, {0, 70, 2, 0, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renderer_.SetZoom(c.zoom);
        renderer_.SetTarget(gui_);
        // Both buffers are refilled because the previous case's pixels would otherwise count as
        // stray writes.
        std::fill(renderer_.worldBuffer.begin(), renderer_.worldBuffer.end(), kWorldFill);
        RenderSurface& surface = *renderer_.Surface(gui_);
        std::fill(surface.pixels.begin(), surface.pixels.end(), kKey);
        std::vector<std::uint32_t> world(800 * 600, kWorldFill);
        std::vector<std::uint16_t> gui(40 * 20, kKey);
        const Landing& l = c.landing;
        for (std::int32_t row = 0; row < l.h && c.drawn != Drawn::kNothing; ++row) {
            for (std::int32_t column = 0; column < l.w; ++column) {
                const std::uint8_t index = Index(l.sx + column, l.sy + row);
                // Keyed, masked and surface draws leave the old pixel where the index is 0; the
                // opaque draw writes that colour too.
                if (index == 0 && c.drawn != Drawn::kOpaque) {
                    continue;
                }
                std::uint16_t colour = PaletteColour(index);
                if (c.drawn == Drawn::kSurface) {
                    gui[static_cast<std::size_t>((l.y + row) * 40 + l.x + column)] = colour;
                    continue;
                }
                if (c.drawn == Drawn::kMasked) {
                    // The mask acts on the colour, not on the index: index 1 is 0x8532, and with
                    // 0x7C1F it becomes 0x0412.
                    colour &= kMask;
                }
                world[static_cast<std::size_t>((l.y + row) * 800 + l.x + column)] = 0xABCD0000u | colour;
            }
        }
        // These are read just before the draw, in the order in which they are checked after it.
        const std::uint64_t counts[] = {
            Calls(kCounterRendererDrawImage),       Calls(kCounterRendererDrawImageOpaque),
            Calls(kCounterRendererDrawImageKeyed),  Calls(kCounterRendererDrawImageMasked),
            Calls(kCounterRendererDrawImageSurface),
        };
        renderer_.DrawImage(c.x, c.y, c.source, &image_, c.kind, c.flags, kMask);
        EXPECT_TRUE(std::vector<std::uint32_t>(renderer_.worldBuffer.begin(), renderer_.worldBuffer.end()) == world);
        EXPECT_EQ(surface.pixels, gui);
        EXPECT_EQ(renderer_.dirty, 0);
        EXPECT_EQ(Calls(kCounterRendererDrawImage), counts[0] + 1);
        // The comparison adds 1 for the kind that drew and 0 for the others. The general counter
        // rises even when nothing is drawn, while the counters by kind rise only for a real draw.
        EXPECT_EQ(Calls(kCounterRendererDrawImageOpaque), counts[1] + (c.drawn == Drawn::kOpaque));
        EXPECT_EQ(Calls(kCounterRendererDrawImageKeyed), counts[2] + (c.drawn == Drawn::kKeyed));
        EXPECT_EQ(Calls(kCounterRendererDrawImageMasked), counts[3] + (c.drawn == Drawn::kMasked));
        EXPECT_EQ(Calls(kCounterRendererDrawImageSurface), counts[4] + (c.drawn == Drawn::kSurface));
    }
}

TEST_F(RendererImagesTest, AnImageWithoutPixelsOrPaletteDrawsNothingButIsCounted) {
    Image no_palette;
    Image::InitEmpty(no_palette, 4, 4, 8, true);
    Image wide;
    Image::InitEmpty(wide, 4, 4, 24, false);
    wide.palette16 = std::make_unique<std::array<std::uint16_t, 256>>();
    // Three images that cannot be drawn: none at all, an 8-bit one without a palette, and a 24-bit
    // one that has a palette. The call is counted, but the opaque counter stays put.
    for (const Image* image : std::initializer_list<const Image*>{nullptr, &no_palette, &wide}) {
        const std::uint64_t draws = Calls(kCounterRendererDrawImage);
        const std::uint64_t opaque = Calls(kCounterRendererDrawImageOpaque);
        renderer_.DrawImage(0, 0, {0, 0, 0, 0}, image, 0, 0, 0xFFFF);
        EXPECT_EQ(Calls(kCounterRendererDrawImage), draws + 1);
        EXPECT_EQ(Calls(kCounterRendererDrawImageOpaque), opaque);
    }
    // This relies on Construct leaving the world buffer at zero, as nothing here fills it.
    EXPECT_TRUE(std::all_of(renderer_.worldBuffer.begin(), renderer_.worldBuffer.end(),
                            [](std::uint32_t e) { return e == 0; }));
}

// A sequence of fills, single pixels and image draws in both modes, zoom
// levels and targets (tests/fixtures/renderer_cases.py "draws") leaves the
// world buffer, the back buffer and a GUI surface as the transcription does.
TEST_F(RendererImagesTest, ADrawSequenceLeavesTheBuffersOfTheTranscription) {
    std::ifstream in(TDM_RENDERER_DRAW_CASES, std::ios::binary);
    ASSERT_TRUE(in) << TDM_RENDERER_DRAW_CASES;
    // Reads raw bytes in the machine's own byte order. A file that ends early makes the read fail,
    // and the assertion around it stops the test before half-filled data is used.
    const auto read = [&in](void* to, std::size_t bytes) {
        in.read(static_cast<char*>(to), static_cast<std::streamsize>(bytes));
        return static_cast<bool>(in);
    };
    std::uint32_t count = 0;
    ASSERT_TRUE(read(&count, 4));
    struct Op {
        std::uint32_t code;
        std::int32_t a[8];
    };
    std::vector<Op> ops(count);
    for (Op& op : ops) {
        // An operation takes 36 bytes: a code and eight arguments, with the unused ones present as
        // well.
        ASSERT_TRUE(read(&op.code, 4) && read(op.a, sizeof op.a));
    }
    std::uint32_t size[2] = {};
    ASSERT_TRUE(read(size, sizeof size));
    Image image;
    Image::InitEmpty(image, static_cast<std::int32_t>(size[0]), static_cast<std::int32_t>(size[1]), 8, true);
    image.palette16 = std::make_unique<std::array<std::uint16_t, 256>>();
    std::uint32_t mask = 0;
    // The && chain fixes the order of the reads, which must follow the file: pixels, 256 palette
    // colours of two bytes, then the mask in four bytes, of which the draw takes the lower 16
    // bits.
    ASSERT_TRUE(read(image.Pixels(), image.PixelByteCount()) && read(image.palette16->data(), 512) && read(&mask, 4));
    std::vector<std::uint32_t> world(800 * 600);
    std::vector<std::uint16_t> back(800 * 600);
    std::vector<std::uint16_t> gui(40 * 20);
    ASSERT_TRUE(read(world.data(), world.size() * 4) && read(back.data(), back.size() * 2) &&
                read(gui.data(), gui.size() * 2));

    // Zoom, target and surface mode stay in force for the operations after them, so the order of
    // the file must be kept. The buffers are compared only at the end: a failure names the buffer,
    // not the operation.
    for (const Op& op : ops) {
        const std::int32_t* a = op.a;
        switch (op.code) {
            case 1: renderer_.FillRect({a[0], a[1], a[2], a[3]}, static_cast<std::uint16_t>(a[4])); break;
            case 2: renderer_.FillRectWH({a[0], a[1], a[2], a[3]}, static_cast<std::uint16_t>(a[4])); break;
            case 3: renderer_.PutPixel(a[0], a[1], static_cast<std::uint16_t>(a[2])); break;
            case 4:
                renderer_.DrawImage(a[0], a[1], {a[2], a[3], a[4], a[5]}, &image, a[6], a[7],
                                    static_cast<std::uint16_t>(mask));
                break;
            case 5: renderer_.SetZoom(a[0]); break;
            // The file says 1 for the GUI surface, whose real index is known only at run time;
            // other values select the back buffer.
            case 6: renderer_.SetTarget(a[0] == 1 ? gui_ : 0); break;
            case 7: renderer_.surfaceMode = static_cast<std::uint8_t>(a[0]); break;
            // FAIL returns from the test, so an unknown code ends it before the buffers are
            // compared.
            default: FAIL() << "operation " << op.code;
        }
    }
    EXPECT_TRUE(std::vector<std::uint32_t>(renderer_.worldBuffer.begin(), renderer_.worldBuffer.end()) == world);
    EXPECT_TRUE(renderer_.Surface(0)->pixels == back);
    EXPECT_EQ(renderer_.Surface(gui_)->pixels, gui);
}

}  // namespace
}  // namespace tdm::render
