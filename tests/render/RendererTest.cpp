// The renderer headless at 800 x 600: construction and destruction with the
// game context, the surface table, fills and single pixels in both modes,
// the surface copies with their skips, resolution changes and the counters.
#include "render/Renderer.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "object/RendererServices.h"
#include "render/RenderTestSupport.h"
#include "render/SystemDisplay.h"
#include "render/fakes/FakeRenderServices.h"
#include "support/TestSupport.h"

namespace tdm::render {
namespace {

namespace fs = std::filesystem;
using foundation::Rect;
using foundation::SizeRect;

// Full green in RGB555 (31 << 5). Clearing a surface writes this colour and the surface copies
// skip it.
constexpr std::uint16_t kKey = 0x03E0;

// A label without a counter reads as 0. Counters are shared by the whole process, so the tests
// compare against a value taken beforehand instead of expecting an absolute count.
std::uint64_t Calls(const char* label) {
    foundation::Counter* counter = foundation::FindCounter(label);
    return counter != nullptr ? counter->calls.load() : 0;
}

// A copy of the generated pack with the six haze frames
// (tests/fixtures/render_pack.py) below a scratch directory, made the current
// directory while the fixture lives.
class RendererTest : public ::testing::Test {
protected:
    // The members are initialised before this body runs, so the scratch directory is already
    // current and a relative TDM_RENDER_PACK would be looked up there.
    RendererTest() {
        fs::copy(fs::path(TDM_RENDER_PACK) / "game/packs", dir_.path() / "packs", fs::copy_options::recursive);
    }

    // Kept out of the fixture's constructor so that a test can first read counters, start
    // collecting the log or set up a fake presenter.
    void Construct(SDL_Window* window = nullptr) { renderer_.Construct(window, 800, 600, 0); }

    // The order of these members matters: the renderer is destroyed first, then the former
    // directory comes back, and the scratch directory goes last, when it is no longer the current
    // one.
    tdm::test::ScratchDirectory dir_{"renderer"};
    test::ScopedCurrentDirectory cwd_{dir_.path()};
    Renderer renderer_;
};

// The destruct hook is a plain function without arguments, so it reports through globals.
int g_hookCalls = 0;
bool g_slotEmptyInHook = false;
// Notes whether the renderer's global slot was already empty when the hook ran, which fixes the
// order inside Destruct.
void RecordDestruct() {
    ++g_hookCalls;
    g_slotEmptyInHook = game::GetRenderer() == nullptr;
}

// Walks through one life of the renderer: the state Construct leaves, then what Destruct takes
// back. The counts are read first because other tests in the process may have raised them.
TEST_F(RendererTest, ConstructionRegistersTheRendererWithItsBuffersAndDestructionUndoesIt) {
    const std::uint64_t constructs = Calls("RendererConstruct");
    const std::uint64_t destructs = Calls("RendererDestruct");
    test::LogCollector log;
    Construct();

    EXPECT_EQ(game::GetRenderer(), &renderer_);
    EXPECT_EQ(Calls("RendererConstruct"), constructs + 1);
    // The complete log is compared, so an additional line fails too. Construct was given 0 as its
    // last argument and the line reports it changed to 1, the value SystemDisplayInit insists on.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"RendererConstruct(800x600, windowed 0 -> 1)",
                                                   "system display: 800x600 RGB555, surface 0"}));
    EXPECT_EQ(renderer_.systemDisplayOk, 1);
    EXPECT_EQ(renderer_.initialised, 1);
    EXPECT_EQ(renderer_.is555, 1);
    EXPECT_EQ(renderer_.keyColour, kKey);
    // -1 stands for no selected surface; the back buffer itself is surface 0.
    EXPECT_EQ(renderer_.target, -1);
    EXPECT_EQ(renderer_.zoomLevel, 1);
    EXPECT_EQ(renderer_.zoomScale, 1.0f);
    EXPECT_EQ(renderer_.panelHeight, 56);
    EXPECT_EQ(renderer_.redrawAll, 0);
    EXPECT_EQ(renderer_.recordDirty, 0);
    EXPECT_EQ(renderer_.clipRect, (SizeRect{0, 0, 800, 600}));
    EXPECT_EQ(renderer_.windowRect, (Rect{0, 0, 800, 600}));
    EXPECT_EQ(renderer_.modeFlags, (std::array<std::uint8_t, 4>{1, 1, 1, 1}));
    ASSERT_EQ(renderer_.surfaces.size(), 1u);
    const RenderSurface& back = *renderer_.Surface(0);
    EXPECT_EQ(back.inUse, 1);
    EXPECT_EQ(back.width, 800);
    EXPECT_EQ(back.height, 600);
    // The pitch is in bytes: 800 pixels of 2 bytes.
    EXPECT_EQ(back.pitch, 1600);
    EXPECT_EQ(back.x, 0);
    EXPECT_EQ(back.y, 0);
    EXPECT_EQ(back.pixels, std::vector<std::uint16_t>(800 * 600, 0));
    EXPECT_EQ(std::vector<std::uint32_t>(renderer_.worldBuffer.begin(), renderer_.worldBuffer.end()),
              std::vector<std::uint32_t>(800 * 600, 0));
    EXPECT_EQ(renderer_.lightBuffer, std::vector<std::uint8_t>(800 * 600, 0));
    // A reference, not a copy, so the check after Destruct sees the pointer being withdrawn from
    // the same context.
    const game::PixelFormat& format = game::GameContext::Get().pixelFormat;
    EXPECT_EQ(format.frameBuffer, renderer_.worldBuffer.data());
    EXPECT_EQ(format.frameWidth, 800u);
    EXPECT_EQ(format.is555, 1u);
    // 0x7BDE is 0x7FFF without the lowest bit of each 5-bit channel. A colour masked with it can
    // be shifted right by one without a bit spilling into the next channel.
    EXPECT_EQ(format.halfMask, 0x7BDE);
    for (const ImageHolder& haze : renderer_.hazeImages) {
        ASSERT_NE(haze, nullptr);
        EXPECT_EQ(haze->width, 32);
        EXPECT_EQ(haze->height, 24);
    }

    // The hook is process-wide. It is removed right after the explicit Destruct so that later
    // renderers don't call RecordDestruct.
    g_hookCalls = 0;
    SetRendererDestructHook(&RecordDestruct);
    renderer_.Destruct();
    SetRendererDestructHook(nullptr);
    EXPECT_EQ(game::GetRenderer(), nullptr);
    EXPECT_EQ(g_hookCalls, 1);
    EXPECT_TRUE(g_slotEmptyInHook);
    EXPECT_EQ(Calls("RendererDestruct"), destructs + 1);
    EXPECT_TRUE(renderer_.surfaces.empty());
    EXPECT_TRUE(renderer_.worldBuffer.empty());
    // The context must not keep pointing into the world buffer that has just been released.
    EXPECT_EQ(format.frameBuffer, nullptr);
}

// The object core reaches the renderer through a services view that exists from Construct to
// Destruct. The test takes the pointer once and changes the renderer behind it, so the view has to
// read current values instead of a snapshot.
TEST_F(RendererTest, TheObjectCoreSeesTheZoomAndTheWorldBufferWhileTheRendererIsConstructed) {
    EXPECT_EQ(object::GetRendererServices(), nullptr);
    Construct();
    const object::RendererServices* view = object::GetRendererServices();
    ASSERT_NE(view, nullptr);
    struct Case {
        std::int32_t zoom;
        float scale;
    };
    for (const Case c : {Case{0, 2.0f}, Case{1, 1.0f}, Case{2, 0.5f}}) {
        renderer_.SetZoom(c.zoom);
        EXPECT_EQ(view->ScaleMode(), c.zoom);
        EXPECT_EQ(view->DisplayScale(), c.scale);
    }
    EXPECT_EQ(view->DepthBufferWidth(), 800);
    EXPECT_EQ(view->DepthBufferHeight(), 600);
    // Entries are found at y * 800 + x: (3, 4) is entry 3203 and (799, 599) is entry 479,999, the
    // last one. Using different values for x and y would expose swapped arguments.
    renderer_.worldBuffer[4 * 800 + 3] = 0x12345678u;
    renderer_.worldBuffer[599 * 800 + 799] = 0x9ABCDEF0u;
    EXPECT_EQ(view->DepthBufferEntry(3, 4), 0x12345678u);
    EXPECT_EQ(view->DepthBufferEntry(799, 599), 0x9ABCDEF0u);
    // Coordinates just past an edge read as 0.
    EXPECT_EQ(view->DepthBufferEntry(800, 0), 0u);
    EXPECT_EQ(view->DepthBufferEntry(0, -1), 0u);
    renderer_.Destruct();
    EXPECT_EQ(object::GetRendererServices(), nullptr);
}

TEST_F(RendererTest, AWindowIsPlacedByTheDisplaySetUpAndAgainAfterConstruction) {
    // The presenter is not handed to the renderer, so it has to exist before Construct makes its
    // first placement.
    fakes::FakeFramePresenter presenter;
    presenter.screenX = 30;
    presenter.screenY = 40;
    // The address of an int serves as an opaque window handle. The test merely compares it, and no
    // SDL window is created.
    int window_storage = 0;
    SDL_Window* window = reinterpret_cast<SDL_Window*>(&window_storage);
    Construct(window);
    EXPECT_EQ(renderer_.window, window);
    // The rectangle holds edges, not a size: 30 + 800 and 40 + 600.
    EXPECT_EQ(renderer_.windowRect, (Rect{30, 40, 830, 640}));
    // Display set-up and the end of construction place the window once each; the resolution change
    // below adds the third placement.
    ASSERT_EQ(presenter.placements.size(), 2u);
    for (const auto& placement : presenter.placements) {
        EXPECT_EQ(placement.window, window);
        EXPECT_EQ(placement.width, 800);
        EXPECT_EQ(placement.height, 600);
    }
    ASSERT_TRUE(renderer_.ChangeResolution(1024, 768));
    ASSERT_EQ(presenter.placements.size(), 3u);
    EXPECT_EQ(presenter.placements.back().width, 1024);
    EXPECT_EQ(presenter.placements.back().height, 768);
}

// Calls the display set-up directly on renderers that were never constructed, with their state set
// by hand. Each row spoils one precondition: windowed, 16 bits, initialised, and a positive width
// and height. A call that isn't windowed is refused without a log line, the others with the same
// one.
TEST(SystemDisplayTest, RefusesAWrongStateWithItsLine) {
    struct Case {
        const char* name;
        std::uint8_t initialised;
        std::uint8_t windowed;
        std::int32_t width, height, bits;
        std::vector<std::string> lines;
    };
    const std::vector<std::string> invalid{"system display: invalid constructor state"};
    const Case cases[] = {
        {"not windowed", 1, 0, 800, 600, 16, {}},
        {"24 bits", 1, 1, 800, 600, 24, invalid},
        {"not initialised", 0, 1, 800, 600, 16, invalid},
        {"no width", 1, 1, 0, 600, 16, invalid},
        {"negative height", 1, 1, 800, -1, 16, invalid},
    };
    for (const Case& c : cases) {
        Renderer renderer;
        renderer.initialised = c.initialised;
        test::LogCollector log;
        EXPECT_FALSE(SystemDisplayInit(renderer, nullptr, c.windowed, c.width, c.height, c.bits)) << c.name;
        EXPECT_EQ(log.lines, c.lines) << c.name;
        // A refusal must come before the back buffer is made, so the surface table stays empty.
        EXPECT_TRUE(renderer.surfaces.empty()) << c.name;
    }
    // The back buffer has to be surface 0. With that slot already taken, the set-up's own surface
    // gets index 1 and the call fails.
    Renderer taken;
    taken.initialised = 1;
    taken.CreateSurface(2, 2);
    test::LogCollector log;
    EXPECT_FALSE(SystemDisplayInit(taken, nullptr, 1, 800, 600, 16));
    EXPECT_EQ(log.lines, std::vector<std::string>{"system display: first surface was 1 instead of 0"});
}

// Fills and single pixels change exactly the expected rectangle of the world
// buffer (colour half, depth kept) or of a GUI surface at (100, 50).
TEST_F(RendererTest, FillsAndPixelsChangeExactlyTheirRectangle) {
    // One drawing call and the rectangle it may change. Calls use screen coordinates while the
    // changed part is given in the written buffer: on the surface at (100, 50), a fill from (110,
    // 60) to (120, 65) changes (10, 10) to (20, 15). An empty rectangle means nothing changes.
    struct Case {
        const char* name;
        bool surface;
        std::function<void(Renderer&)> draw;
        Rect changed;  // in the coordinates of the buffer written
    };
    // Being constexpr, the colour can be used in the lambdas without a capture.
    constexpr std::uint16_t c = 0x1234;
    // Right and bottom edges are exclusive. FillRect takes edges and FillRectWH a corner and a
    // size, so {-5, 10, 20, 3} spans x -5 to 15 and y 10 to 13, of which x 0 to 15 remains after
    // clipping. The 40 x 30 surface covers x 100 to 139 and y 50 to 79 of the screen, so the fill
    // to (200, 60) ends at its column 40 and row 10.
    const Case cases[] = {
        {"edges", false, [](Renderer& r) { r.FillRect({10, 20, 30, 25}, c); }, {10, 20, 30, 25}},
        {"negative x", false, [](Renderer& r) { r.FillRectWH({-5, 10, 20, 3}, c); }, {0, 10, 15, 13}},
        {"negative y", false, [](Renderer& r) { r.FillRectWH({3, -2, 2, 4}, c); }, {3, 0, 5, 2}},
        {"past bottom right", false, [](Renderer& r) { r.FillRect({790, 595, 900, 700}, c); }, {790, 595, 800, 600}},
        {"clip rect ignored", false,
         [](Renderer& r) {
             // The fill lies wholly outside this clip rectangle and must still be drawn: fills are
             // bounded by the buffer, not by clipRect.
             r.SetClipRect({0, 0, 10, 10});
             r.FillRect({50, 50, 60, 52}, c);
         },
         {50, 50, 60, 52}},
        {"wholly outside", false, [](Renderer& r) { r.FillRect({900, 0, 950, 10}, c); }, {}},
        {"empty", false, [](Renderer& r) { r.FillRectWH({5, 5, 0, 7}, c); }, {}},
        {"surface", true, [](Renderer& r) { r.FillRect({110, 60, 120, 65}, c); }, {10, 10, 20, 15}},
        {"surface edges", true, [](Renderer& r) { r.FillRect({90, 40, 200, 60}, c); }, {0, 0, 40, 10}},
        {"beside surface", true, [](Renderer& r) { r.FillRect({0, 0, 100, 50}, c); }, {}},
        {"pixel", false, [](Renderer& r) { r.PutPixel(799, 599, c); }, {799, 599, 800, 600}},
        {"pixels outside", false,
         [](Renderer& r) {
             // Each point breaks one bound. Taken as a bare index, (-1, 5) would be 3999, the last
             // pixel of row 4, and (0, 600) would lie past the end of the buffer.
             r.PutPixel(800, 0, c);
             r.PutPixel(-1, 5, c);
             r.PutPixel(0, 600, c);
         },
         {}},
        {"surface pixel", true, [](Renderer& r) { r.PutPixel(139, 79, c); }, {39, 29, 40, 30}},
        {"surface pixels outside", true,
         [](Renderer& r) {
             // Just right of, left of and below the surface: 100 + 40, 100 - 1 and 50 + 30.
             r.PutPixel(140, 50, c);
             r.PutPixel(99, 60, c);
             r.PutPixel(120, 80, c);
         },
         {}},
    };
    Construct();
    const std::int32_t gui = renderer_.CreateSurface(40, 30);
    renderer_.SetSurfaceOrigin(gui, 100, 50);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Undoes the narrow clip rectangle that one of the cases leaves behind.
        renderer_.SetClipRect({0, 0, 800, 600});
        std::vector<std::uint32_t> before;
        std::int32_t w = 800;
        if (k.surface) {
            // With surfaceMode 1 the calls draw on the selected target, with 0 on the world
            // buffer. Clearing brings the surface back to the key colour whatever the previous
            // case drew.
            renderer_.surfaceMode = 1;
            renderer_.SetTarget(gui);
            renderer_.ClearSurface(gui);
            const RenderSurface& s = *renderer_.Surface(gui);
            // The 16-bit pixels are widened to 32 bits so that both modes share the comparison
            // below.
            before.assign(s.pixels.begin(), s.pixels.end());
            w = s.width;
        } else {
            renderer_.surfaceMode = 0;
            // Depth 0xABCD above colour 0x0101. A filled entry must become 0xABCD1234, so a fill
            // that touches the depth shows up.
            std::fill(renderer_.worldBuffer.begin(), renderer_.worldBuffer.end(), 0xABCD0101u);
            before.assign(renderer_.worldBuffer.begin(), renderer_.worldBuffer.end());
        }
        k.draw(renderer_);
        std::vector<std::uint32_t> after;
        if (k.surface) {
            const RenderSurface& s = *renderer_.Surface(gui);
            after.assign(s.pixels.begin(), s.pixels.end());
            // After a surface case no write is pending and the surface no longer counts as
            // cleared. This holds even for calls that missed it, such as the fill beside the
            // surface.
            EXPECT_EQ(renderer_.dirty, 0);
            EXPECT_EQ(s.clear, 0);
        } else {
            after.assign(renderer_.worldBuffer.begin(), renderer_.worldBuffer.end());
        }
        std::vector<std::uint32_t> expected = before;
        for (std::int32_t y = k.changed.top; y < k.changed.bottom; ++y) {
            for (std::int32_t x = k.changed.left; x < k.changed.right; ++x) {
                std::uint32_t& e = expected[static_cast<std::size_t>(y * w + x)];
                // Replaces the low half and keeps the high one. For a widened surface pixel the
                // high half is 0, so the result is just the colour.
                e = (e & 0xFFFF0000u) | c;
            }
        }
        EXPECT_TRUE(after == expected);
    }
    renderer_.surfaceMode = 0;
}

// The observer gets the arguments as the caller gave them, before clipping: -3 and 900 arrive
// unchanged. The second fill is reported as corner and size, not converted to edges.
TEST_F(RendererTest, FillObserverSeesEveryFillInItsOwnForm) {
    Construct();
    fakes::FakeFillObserver observer;
    renderer_.FillRect({-3, 4, 900, 6}, 0x0001);
    renderer_.FillRectWH({-5, 10, 20, 3}, 0x0002);
    using Fill = fakes::FakeFillObserver::Fill;
    EXPECT_EQ(observer.fills, (std::vector<Fill>{{&renderer_, FillForm::kEdges, -3, 4, 900, 6, 0x0001},
                                                 {&renderer_, FillForm::kCornerSize, -5, 10, 20, 3, 0x0002}}));
}

TEST_F(RendererTest, FreedSlotsAreReusedAndKeepTheirPosition) {
    Construct();
    // Numbering starts at 1 because the back buffer holds slot 0.
    EXPECT_EQ(renderer_.CreateSurface(4, 4), 1);
    EXPECT_EQ(renderer_.CreateSurface(4, 4), 2);
    EXPECT_EQ(renderer_.CreateSurface(4, 4), 3);
    renderer_.SetSurfaceOrigin(3, 7, 9);
    // Freeing releases the pixels and zeroes the size but leaves the slot in the table, so the
    // indices of other surfaces stay valid.
    renderer_.FreeSurface(3);
    const RenderSurface& freed = *renderer_.Surface(3);
    EXPECT_EQ(freed.inUse, 0);
    EXPECT_TRUE(freed.pixels.empty());
    EXPECT_EQ(freed.width, 0);
    EXPECT_EQ(freed.pitch, 0);
    renderer_.FreeSurface(3);  // a free slot stays as it is
    renderer_.FreeSurface(1);
    // The two free slots, 1 and 3, are used up before the table grows to index 4.
    EXPECT_EQ(renderer_.CreateSurface(5, 2), 1);
    EXPECT_EQ(renderer_.CreateSurface(6, 3), 3);
    EXPECT_EQ(renderer_.CreateSurface(1, 1), 4);
    const RenderSurface& reused = *renderer_.Surface(3);
    // The origin set before the slot was freed carries over to its next user, so a caller that
    // needs another position must set it. Size, pitch (6 * 2 bytes) and the 18 zeroed pixels are
    // new.
    EXPECT_EQ(reused.x, 7);
    EXPECT_EQ(reused.y, 9);
    EXPECT_EQ(reused.pitch, 12);
    EXPECT_EQ(reused.pixels, std::vector<std::uint16_t>(18, 0));
}

// Both calls return false when there was nothing to do. For ClearSurface that rests on the
// surface's clear mark, for ResizeSurface on its dimensions.
TEST_F(RendererTest, ResizeAndClearSayWhetherTheyDidAnything) {
    Construct();
    const std::int32_t s = renderer_.CreateSurface(3, 2);
    // A new surface is filled with 0, not with the key colour, so the first clear has work to do
    // and the second has none.
    EXPECT_TRUE(renderer_.ClearSurface(s));
    EXPECT_EQ(renderer_.Surface(s)->pixels, std::vector<std::uint16_t>(6, kKey));
    EXPECT_FALSE(renderer_.ClearSurface(s));
    renderer_.SetTarget(s);
    // LockTarget hands out the pixels for direct writing and sets dirty. After ClearDirty the
    // surface must not pass as cleared any more, or the next ClearSurface would skip it and leave
    // 0x1111 behind.
    renderer_.LockTarget()[0] = 0x1111;
    EXPECT_EQ(renderer_.dirty, 1);
    renderer_.ClearDirty();
    EXPECT_TRUE(renderer_.ClearSurface(s));
    EXPECT_EQ(renderer_.Surface(s)->pixels[0], kKey);

    // Asking for the present size changes nothing: the pixels and the clear mark survive.
    EXPECT_FALSE(renderer_.ResizeSurface(s, 3, 2));
    EXPECT_EQ(renderer_.Surface(s)->pixels, std::vector<std::uint16_t>(6, kKey));
    EXPECT_EQ(renderer_.Surface(s)->clear, 1);
    // 2 x 3 has as many pixels as 3 x 2 and still counts as a new size. The surface comes back
    // zeroed and not marked clear, with a pitch of 2 * 2 bytes.
    EXPECT_TRUE(renderer_.ResizeSurface(s, 2, 3));
    EXPECT_EQ(renderer_.Surface(s)->pixels, std::vector<std::uint16_t>(6, 0));
    EXPECT_EQ(renderer_.Surface(s)->clear, 0);
    EXPECT_EQ(renderer_.Surface(s)->pitch, 4);
}

// Copies of a 3 x 2 source with two key pixels; `changes` lists the target
// pixels that change, every other stays.
TEST_F(RendererTest, SurfaceCopiesSkipKeyPixelsAndWhatLiesOutside) {
    struct Change {
        std::int32_t x, y;
        std::uint16_t value;
    };
    // The copy gets the indices of the 8 x 6 target and of the source; cases that draw on the back
    // buffer ignore the target. into_back tells which of the two surfaces is compared.
    struct Case {
        const char* name;
        std::function<bool(Renderer&, std::int32_t target, std::int32_t source)> copy;
        bool result;
        bool into_back;
        std::vector<Change> changes;
    };
    // The source rows are 1, key, 3 and 4, 5, key. BlitSurface refuses a negative position but
    // accepts one beyond the right edge, where it copies nothing. BlitSurfaceRect clips instead:
    // with the source rectangle starting at x -1 and drawn at x 10, source column 0 lands at x 11,
    // and at y -1 the second source row lands in row 0. An empty rectangle succeeds without
    // drawing; a reversed one, or one with a negative right edge, is refused.
    const Case cases[] = {
        {"inside", [](Renderer& r, int t, int s) { return r.BlitSurface(2, 1, t, s); }, true, false,
         {{2, 1, 1}, {4, 1, 3}, {2, 2, 4}, {3, 2, 5}}},
        {"past the corner", [](Renderer& r, int t, int s) { return r.BlitSurface(6, 4, t, s); }, true, false,
         {{6, 4, 1}, {6, 5, 4}, {7, 5, 5}}},
        {"past the right", [](Renderer& r, int t, int s) { return r.BlitSurface(8, 0, t, s); }, true, false, {}},
        {"negative x", [](Renderer& r, int t, int s) { return r.BlitSurface(-1, 0, t, s); }, false, false, {}},
        {"negative y", [](Renderer& r, int t, int s) { return r.BlitSurface(0, -1, t, s); }, false, false, {}},
        {"to back", [](Renderer& r, int, int s) { return r.CopySurfaceToBack(798, 599, s); }, true, true,
         {{798, 599, 1}}},
        {"rect", [](Renderer& r, int, int s) { return r.BlitSurfaceRect(0, 0, {1, 0, 3, 2}, s); }, true, true,
         {{1, 0, 3}, {0, 1, 5}}},
        {"rect past the source", [](Renderer& r, int, int s) { return r.BlitSurfaceRect(798, 599, {1, 1, 10, 10}, s); },
         true, true, {{798, 599, 5}}},
        {"rect left of the source",
         [](Renderer& r, int, int s) { return r.BlitSurfaceRect(10, 10, {-1, 0, 1, 2}, s); }, true, true,
         {{11, 10, 1}, {11, 11, 4}}},
        {"rect above the screen",
         [](Renderer& r, int, int s) { return r.BlitSurfaceRect(0, -1, {0, 0, 3, 2}, s); }, true, true,
         {{0, 0, 4}, {1, 0, 5}}},
        {"empty rect", [](Renderer& r, int, int s) { return r.BlitSurfaceRect(0, 0, {0, 0, 0, 0}, s); }, true, true,
         {}},
        {"right before left", [](Renderer& r, int, int s) { return r.BlitSurfaceRect(0, 0, {2, 0, 1, 2}, s); }, false,
         true, {}},
        {"right negative", [](Renderer& r, int, int s) { return r.BlitSurfaceRect(0, 0, {-3, 0, -2, 2}, s); },
         false, true, {}},
        {"bottom above top", [](Renderer& r, int, int s) { return r.BlitSurfaceRect(0, 0, {0, 1, 2, 0}, s); }, false,
         true, {}},
    };
    Construct();
    const std::int32_t target = renderer_.CreateSurface(8, 6);
    const std::int32_t source = renderer_.CreateSurface(3, 2);
    renderer_.Surface(source)->pixels = {1, kKey, 3, 4, 5, kKey};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderSurface& into = *renderer_.Surface(c.into_back ? 0 : target);
        // 0x1111 occurs nowhere in the source, so a pixel that was skipped can be told from one
        // that was copied.
        std::fill(into.pixels.begin(), into.pixels.end(), std::uint16_t{0x1111});
        std::vector<std::uint16_t> expected = into.pixels;
        for (const Change& change : c.changes) {
            expected[static_cast<std::size_t>(change.y * into.width + change.x)] = change.value;
        }
        // Deselects any target, so the check below proves that the copy itself selected its
        // destination. After a refused copy the target is not checked.
        renderer_.SetTarget(-1);
        EXPECT_EQ(c.copy(renderer_, target, source), c.result);
        EXPECT_TRUE(into.pixels == expected);
        EXPECT_EQ(renderer_.dirty, 0);
        if (c.result) {
            EXPECT_EQ(renderer_.target, c.into_back ? 0 : target);
        }
    }
}

TEST_F(RendererTest, SavedRectangleHoldsTheBackBufferPartInsideIt) {
    Construct();
    std::vector<std::uint16_t>& back = renderer_.Surface(0)->pixels;
    for (std::int32_t y = 0; y < 600; ++y) {
        for (std::int32_t x = 0; x < 800; ++x) {
            // The largest value is 799 * 7 + 599 * 13 + 1 = 13381, so nothing wraps in 16 bits,
            // and neighbouring pixels differ both along a row and down a column.
            back[static_cast<std::size_t>(y * 800 + x)] = static_cast<std::uint16_t>(x * 7 + y * 13 + 1);
        }
    }
    auto at = [](std::int32_t x, std::int32_t y) { return static_cast<std::uint16_t>(x * 7 + y * 13 + 1); };
    // Right and bottom are exclusive, so this gives a 4 x 3 surface. Saving also selects the new
    // surface as the target.
    const std::int32_t inside = renderer_.SaveRectToNewSurface({10, 20, 14, 23});
    EXPECT_EQ(renderer_.target, inside);
    const RenderSurface& a = *renderer_.Surface(inside);
    ASSERT_EQ(a.width, 4);
    ASSERT_EQ(a.height, 3);
    EXPECT_EQ(a.pixels, (std::vector<std::uint16_t>{at(10, 20), at(11, 20), at(12, 20), at(13, 20),  //
                                                    at(10, 21), at(11, 21), at(12, 21), at(13, 21),  //
                                                    at(10, 22), at(11, 22), at(12, 22), at(13, 22)}));
    // The new surface keeps the full 4 x 3 size although just 2 x 2 pixels lie on the screen. The
    // rest holds the key colour, which the surface copies skip, so drawing it back leaves those
    // places alone.
    const std::int32_t corner = renderer_.SaveRectToNewSurface({798, 598, 802, 601});
    const RenderSurface& b = *renderer_.Surface(corner);
    EXPECT_EQ(b.pixels, (std::vector<std::uint16_t>{at(798, 598), at(799, 598), kKey, kKey,  //
                                                    at(798, 599), at(799, 599), kKey, kKey,  //
                                                    kKey, kKey, kKey, kKey}));
    EXPECT_EQ(renderer_.dirty, 0);
}

TEST_F(RendererTest, ResolutionChangeRebuildsTheBuffersAndLeavesOtherSurfaces) {
    const std::uint64_t changes = Calls("RendererChangeResolution");
    Construct();
    // Leaves a trace in each piece of state first: the GUI surface and the zoom must survive the
    // change, while the clip rectangle and the light buffer must be reset.
    const std::int32_t gui = renderer_.CreateSurface(5, 4);
    renderer_.Surface(gui)->pixels[3] = 0x4242;
    renderer_.SetClipRect({3, 3, 10, 10});
    renderer_.lightBuffer[17] = 9;
    renderer_.SetZoom(2);
    EXPECT_EQ(renderer_.zoomScale, 0.5f);
    // SetZoom has just set redrawAll and zeroed the counter. Both are put to other values here, so
    // that the checks below see what ChangeResolution does.
    renderer_.redrawAll = 0;
    renderer_.redrawCounter = 5;

    ASSERT_TRUE(renderer_.ChangeResolution(1024, 768));
    EXPECT_EQ(Calls("RendererChangeResolution"), changes + 1);
    EXPECT_EQ(renderer_.width, 1024);
    EXPECT_EQ(renderer_.height, 768);
    const RenderSurface& back = *renderer_.Surface(0);
    EXPECT_EQ(back.width, 1024);
    EXPECT_EQ(back.height, 768);
    EXPECT_EQ(back.pitch, 2048);
    EXPECT_EQ(back.pixels.size(), 1024u * 768u);
    // Only the back buffer is rebuilt; other surfaces keep their size and pixels, so fitting them
    // to the new screen is left to their owners.
    EXPECT_EQ(renderer_.Surface(gui)->width, 5);
    EXPECT_EQ(renderer_.Surface(gui)->pixels[3], 0x4242);
    EXPECT_EQ(renderer_.clipRect, (SizeRect{0, 0, 1024, 768}));
    EXPECT_EQ(std::vector<std::uint32_t>(renderer_.worldBuffer.begin(), renderer_.worldBuffer.end()),
              std::vector<std::uint32_t>(1024 * 768, 0));
    EXPECT_EQ(renderer_.lightBuffer, std::vector<std::uint8_t>(1024 * 768, 0));
    EXPECT_EQ(renderer_.redrawAll, 1);
    EXPECT_EQ(renderer_.redrawCounter, 0);
    EXPECT_EQ(renderer_.zoomLevel, 2);
    const game::PixelFormat& format = game::GameContext::Get().pixelFormat;
    // The context holds a raw pointer to the world buffer and its row length. Both must be
    // published again after the buffer is rebuilt, or users of the context would address the old
    // one.
    EXPECT_EQ(format.frameBuffer, renderer_.worldBuffer.data());
    EXPECT_EQ(format.frameWidth, 1024u);
    // Filling the new size reaches its last pixel.
    renderer_.FillRect({1020, 760, 2000, 2000}, 0x0777);
    // The whole entry equals the colour because the rebuilt buffer starts with depth 0 and a fill
    // leaves the depth alone.
    EXPECT_EQ(renderer_.worldBuffer.back(), 0x0777u);
}

TEST_F(RendererTest, ZoomLightAndPanelSettings) {
    Construct();
    struct Case {
        std::int32_t level;
        float scale;
    };
    // An unknown level keeps the scale it had.
    const Case cases[] = {{0, 2.0f}, {1, 1.0f}, {2, 0.5f}, {7, 0.5f}, {0, 2.0f}, {-1, 2.0f}};
    for (const Case& c : cases) {
        // Reset before each call, so that even a level that leaves the scale alone must be seen to
        // request a full redraw.
        renderer_.redrawAll = 0;
        renderer_.redrawCounter = 3;
        renderer_.SetZoom(c.level);
        EXPECT_EQ(renderer_.zoomLevel, c.level);
        EXPECT_EQ(renderer_.zoomScale, c.scale) << c.level;
        EXPECT_EQ(renderer_.redrawAll, 1);
        EXPECT_EQ(renderer_.redrawCounter, 0);
        // The free function takes no renderer and still has to report this one's level.
        EXPECT_EQ(GetZoomLevel(), c.level);
    }
    std::fill(renderer_.lightBuffer.begin(), renderer_.lightBuffer.end(), std::uint8_t{200});
    renderer_.redrawAll = 0;
    renderer_.ClearLightBuffer();
    EXPECT_EQ(renderer_.lightBuffer, std::vector<std::uint8_t>(800 * 600, 0));
    // Clearing the light buffer requests a full redraw as well.
    EXPECT_EQ(renderer_.redrawAll, 1);
    renderer_.SetPanelHeight(88);
    EXPECT_EQ(renderer_.panelHeight, 88);
    // 255 becomes 31 in a 5-bit red channel, which starts at bit 10 in RGB555 (0x7C00) and at bit
    // 11 in RGB565 (0xF800). PackRgb looks at is555 on each call, so changing the field is enough
    // to switch.
    EXPECT_EQ(renderer_.PackRgb(255, 0, 0), 0x7C00);
    renderer_.is555 = 0;
    EXPECT_EQ(renderer_.PackRgb(255, 0, 0), 0xF800);
}

}  // namespace
}  // namespace tdm::render
