// The GUI canvas check: the recording canvas's edge cases, the check's scene
// against pipelines with one fault each, the live capture's recording,
// chaining and restoring of the observers, and the whole command on a real
// renderer and sprite bank (the GUI pack) with the real text layout.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "foundation/TextDrawObserver.h"
#include "harness/HarnessLog.h"
#include "harness/gui/GuiCanvasCheck.h"
#include "harness/gui/LiveCanvasCapture.h"
#include "render/FillObserver.h"
#include "render/canvas/LiveCanvas.h"
#include "render/canvas/RecordingCanvas.h"
#include "render/sprite/SpriteObserver.h"
#include "ui/UiTestSupport.h"
#include "ui/text/TextLayout.h"

namespace tdm::test {
namespace {

using gui_canvas::RecordedCanvasCall;
using gui_canvas::RecordedCanvasKind;
using gui_canvas::RecordingCanvas;
using gui_canvas::TextRendererState;

// ---- The recording canvas's edge cases.

struct CanvasCase {
    // Goes to SCOPED_TRACE, so a failure inside a captureless check still names its row.
    const char* what;
    void (*draw)(RecordingCanvas&);
    // Length of the record after draw. It is asserted before check runs, because the checks index
    // straight into Calls().
    std::size_t calls;
    // Instances created and not yet released, as LiveCount() gives it. Two creates without a
    // release make 2, and a create with two releases must still make 0.
    std::int64_t live;
    void (*check)(const RecordingCanvas&);
};

// Each row draws on a canvas of its own and then looks at what was recorded. The lambdas capture
// nothing, which is what lets them convert to the plain function pointers of CanvasCase.
const CanvasCase kCanvasCases[] = {
    {"a bank sprite released twice counts once",
     [](RecordingCanvas& c) {
         const std::int32_t i = c.CreateInstance("anything", 1);
         c.ReleaseInstance(i);
         // The second release must change neither count. A release adds no call of its own either,
         // so the create stays the one entry in the record.
         c.ReleaseInstance(i);
     },
     1, 0,
     [](const RecordingCanvas& c) {
         EXPECT_EQ(c.Calls()[0].kind, RecordedCanvasKind::kCreate);
         EXPECT_EQ(c.Calls()[0].bank, 1);
         EXPECT_EQ(c.CreatedCount(), 1u);
         EXPECT_EQ(c.ReleasedCount(), 1u);
     }},
    {"a clipped draw of index 5 among two sprites records nothing",
     [](RecordingCanvas& c) {
         c.CreateInstance("a", 0);
         c.CreateInstance("b", 0);
         // The two creates are the only instances, so 5 lies past the end and -1 before the start.
         // The expected count of 2 is the creates alone: a handle without an instance is ignored,
         // not recorded as a clipped draw.
         c.DrawInstance(5, 1, 2, 3, 4.0f);
         c.DrawInstance(-1, 1, 2, 3, 4.0f);
     },
     2, 2,
     [](RecordingCanvas const& c) {
         // InstanceMetrics is not const while a check gets a const canvas, hence the cast. An
         // unknown handle gives the default metrics.
         EXPECT_EQ(const_cast<RecordingCanvas&>(c).InstanceMetrics(-1), gui_canvas::SpriteMetrics{});
     }},
    {"a line on slot 12 keeps the slot and zero settings",
     [](RecordingCanvas& c) {
         c.SetTextBox(12, 1, 2, 3, 4);
         // Settings for a slot without a text renderer are dropped: the colour set here and the
         // box above must not turn up in the recorded line, although the line itself is kept with
         // its slot number.
         c.SetTextValue1(12, 0x123456);
         c.DrawTextLine(12, 5, 6, u"x");
     },
     1, 0,
     [](const RecordingCanvas& c) {
         const RecordedCanvasCall& t = c.Calls()[0];
         EXPECT_EQ(t.kind, RecordedCanvasKind::kText);
         EXPECT_EQ(t.renderer, 12);
         EXPECT_EQ(t.text_box, (std::array<std::int32_t, 4>{}));
         EXPECT_EQ(t.text_colour, 0u);
         EXPECT_EQ(t.outlined, 0);
         EXPECT_EQ(t.alignment, 0);
     }},
    {"a fill of negative size off the screen is recorded unchanged",
     [](RecordingCanvas& c) { c.FillRectWH(800, 600, -3, -2, 0xffff); }, 1, 0,
     [](const RecordingCanvas& c) {
         const RecordedCanvasCall& f = c.Calls()[0];
         EXPECT_EQ(f.rect, (std::array<std::int32_t, 4>{800, 600, -3, -2}));
         EXPECT_TRUE(f.xywh);
         EXPECT_EQ(f.fill_colour, 0xffff);
         // A fill belongs to no text slot, which the record marks with -1 and not 0, since 0 would
         // read as a slot.
         EXPECT_EQ(f.renderer, -1);
     }},
    {"a part draw of a released instance is still recorded",
     [](RecordingCanvas& c) {
         const std::int32_t i = c.CreateInstance("a", 0);
         c.SetPlayMode(i, 3);
         c.ReleaseInstance(i);
         // The handle keeps its settings after the release, so the draw still reports play mode 3
         // as its animation. Of the numbers passed, 1 and 2 are the position, 3 to 6 become rect
         // and 7 is the depth.
         c.DrawInstanceScreen(i, 1, 2, 3, 4, 5, 6, 7);
     },
     2, 0,
     [](const RecordingCanvas& c) {
         EXPECT_EQ(c.Calls()[1].kind, RecordedCanvasKind::kDraw);
         EXPECT_EQ(c.Calls()[1].animation, 3);
         EXPECT_EQ(c.Calls()[1].rect, (std::array<std::int32_t, 4>{3, 4, 5, 6}));
     }},
    {"without a metrics function every sprite measures zero",
     [](RecordingCanvas& c) {
         c.CreateInstance("UI3_STARS", 0);
         c.CreateInstance("dummy", 1);
     },
     2, 2,
     [](const RecordingCanvas& c) {
         for (const gui_canvas::SpriteInstanceRecord& s : c.Sprites()) {
             EXPECT_EQ(s.metrics, gui_canvas::SpriteMetrics{});
         }
     }},
};

TEST(GuiRecordingCanvas, EdgeCases) {
    for (const CanvasCase& test : kCanvasCases) {
        SCOPED_TRACE(test.what);
        RecordingCanvas canvas;
        test.draw(canvas);
        // An assertion and not an expectation: with too few calls the checks below would read past
        // the end of the record.
        ASSERT_EQ(canvas.Calls().size(), test.calls);
        EXPECT_EQ(canvas.LiveCount(), test.live);
        test.check(canvas);
    }
}

// ---- The scene against faulty pipelines.

// A canvas that records through a recording canvas with one fault.
enum class Fault { kNone, kDropOffScreenFill, kInnerLines, kExtraCall };

// Every call goes on to a real recording canvas, so a difference from the expected record can come
// only from the chosen fault. The inner canvas gets the same fixed metrics as the expected one in
// the test below; other sizes would change the part draw and show up as a second difference.
class FaultyCanvas final : public gui_canvas::Canvas {
public:
    explicit FaultyCanvas(Fault fault) : fault_(fault), inner_([](std::string_view) {
        return gui_canvas::SpriteMetrics{8, 30, 20};
    }) {}
    std::int32_t CreateInstance(std::string_view s, std::int32_t tag) override { return inner_.CreateInstance(s, tag); }
    gui_canvas::SpriteMetrics InstanceMetrics(std::int32_t h) override { return inner_.InstanceMetrics(h); }
    void SetPlayMode(std::int32_t h, std::int32_t v) override { inner_.SetPlayMode(h, v); }
    void SetFrame(std::int32_t h, std::int32_t v) override { inner_.SetFrame(h, v); }
    void SetDirection(std::int32_t h, std::int32_t v) override { inner_.SetDirection(h, v); }
    void DrawInstance(std::int32_t h, std::int32_t x, std::int32_t y, std::int32_t d, float t) override {
        inner_.DrawInstance(h, x, y, d, t);
    }
    void DrawInstanceScreen(std::int32_t h, std::int32_t x, std::int32_t y, std::int32_t a, std::int32_t b,
                            std::int32_t c, std::int32_t d, std::int32_t depth) override {
        inner_.DrawInstanceScreen(h, x, y, a, b, c, d, depth);
    }
    void ReleaseInstance(std::int32_t h) override { inner_.ReleaseInstance(h); }
    void SetTextBox(std::int32_t s, std::int32_t l, std::int32_t t, std::int32_t w, std::int32_t h) override {
        inner_.SetTextBox(s, l, t, w, h);
    }
    void SetTextValue1(std::int32_t s, std::int32_t v) override { inner_.SetTextValue1(s, v); }
    void SetTextValue2(std::int32_t s, std::int32_t v) override { inner_.SetTextValue2(s, v); }
    void SetTextAlign(std::int32_t s, std::int32_t a) override { inner_.SetTextAlign(s, a); }
    void DrawTextWrapped(std::int32_t s, std::int32_t x, std::int32_t y, std::u16string_view text) override {
        inner_.DrawTextWrapped(s, x, y, text);
        // The inner lines follow the wrapped call at once, so they land right after it in the
        // record and push the scene's later text calls back by two.
        if (fault_ == Fault::kInnerLines) {
            inner_.DrawTextLine(s, x, y, text.substr(0, 4));
            // substr(4) throws std::out_of_range on a text shorter than four characters, so the
            // wrapped texts of the scene must not be shorter than that. The split itself is
            // arbitrary, as is the 12 added to y.
            inner_.DrawTextLine(s, x, y + 12, text.substr(4));
        }
    }
    void DrawTextLine(std::int32_t s, std::int32_t x, std::int32_t y, std::u16string_view text) override {
        inner_.DrawTextLine(s, x, y, text);
    }
    void FillRect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b, std::uint16_t c) override {
        inner_.FillRect(l, t, r, b, c);
    }
    void FillRectWH(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::uint16_t c) override {
        // Only the form with a size is dropped, and only from x 800 on, which hits the scene's
        // fill at (800,600). Fills given by their edges pass through FillRect untouched.
        if (fault_ == Fault::kDropOffScreenFill && x >= 800) {
            return;
        }
        inner_.FillRectWH(x, y, w, h, c);
    }

    // Works on a copy, so the repeated last call never enters the inner record and asking twice
    // gives the same answer. With kExtraCall the scene has to be drawn first, as back() needs a
    // call to repeat.
    std::vector<RecordedCanvasCall> Calls() {
        std::vector<RecordedCanvasCall> calls = inner_.Calls();
        if (fault_ == Fault::kExtraCall) {
            calls.push_back(calls.back());
        }
        return calls;
    }

private:
    Fault fault_;
    RecordingCanvas inner_;
};

TEST(GuiCanvasCheckScene, FaultsNameTheFirstDifferingCall) {
    // Serves twice: as the state that slot 1 starts with and as the state the scene is told to put
    // back at its end.
    const TextRendererState saved{0, 0, 640, 480, 0xFFFFFF, 0, 0};
    RecordingCanvas expected([](std::string_view) { return gui_canvas::SpriteMetrics{8, 30, 20}; });
    // The faulty canvases below get no such start state, and the kNone row still expects equal
    // records.
    expected.SetTextLayout(1, saved);
    DrawCanvasCheckScene(expected, 1, saved);
    ASSERT_EQ(expected.Calls().size(), 13u);
    // By index: 0 and 1 create, 2 and 3 are clipped, 4 and 5 draw, 6 to 9 fill, 10 to 12 are
    // texts. The call numbers in the fault messages below count the same way, so a changed scene
    // needs both updated.
    const RecordedCanvasKind order[] = {RecordedCanvasKind::kCreate,  RecordedCanvasKind::kCreate,
                                        RecordedCanvasKind::kClipped, RecordedCanvasKind::kClipped,
                                        RecordedCanvasKind::kDraw,    RecordedCanvasKind::kDraw,
                                        RecordedCanvasKind::kFill,    RecordedCanvasKind::kFill,
                                        RecordedCanvasKind::kFill,    RecordedCanvasKind::kFill,
                                        RecordedCanvasKind::kText,    RecordedCanvasKind::kText,
                                        RecordedCanvasKind::kText};
    for (std::size_t i = 0; i < 13; ++i) {
        EXPECT_EQ(expected.Calls()[i].kind, order[i]) << i;
    }
    EXPECT_EQ(expected.LiveCount(), 0);
    // The scene sets up slot 1 for its own texts, so this holds only if it restores the state it
    // was handed.
    EXPECT_EQ(*expected.TextRendererAt(1), saved);
    // The second instance is drawn first, the first with direction 1 (eight
    // directions) and a part of half its width plus one.
    EXPECT_EQ(expected.Calls()[2].name, "no_such_sprite_for_gui_canvas_check");
    EXPECT_EQ(expected.Calls()[3].direction, 1);
    // The metrics above give a width of 30 and a height of 20: 30 / 2 + 1 = 16, with the height
    // taken whole.
    EXPECT_EQ(expected.Calls()[4].rect, (std::array<std::int32_t, 4>{0, 0, 16, 20}));

    struct Row {
        Fault fault;
        const char* starts;
    };
    // Dropping the fill at index 9 moves the first text into its place, so the message names call
    // 9 and not the shorter length. The inner lines leave the wrapped text at index 10 equal and
    // differ from 11 on. The repeated call leaves all 13 equal, so there only the length can tell.
    const Row rows[] = {
        {Fault::kNone, ""},
        {Fault::kDropOffScreenFill, "call 9 differs: expected [fill-xywh (800,600,-3,-2)"},
        {Fault::kInnerLines, "call 11 differs: expected [line renderer=1 at (12,101)"},
        {Fault::kExtraCall, "expected 13 calls, got 14; first unexpected ["},
    };
    for (const Row& row : rows) {
        FaultyCanvas faulty(row.fault);
        DrawCanvasCheckScene(faulty, 1, saved);
        const std::string message = gui_canvas::CompareCanvasCalls(expected.Calls(), faulty.Calls());
        // Every string starts with an empty prefix, so the row without a fault needs an exact
        // comparison or it could not fail.
        if (row.starts[0] == '\0') {
            EXPECT_EQ(message, "");
        } else {
            EXPECT_TRUE(message.starts_with(row.starts)) << message;
        }
    }
}

// ---- The live capture.

// Ten real text layouts without fonts: they report their draws and draw
// nothing.
class PlainLayouts final : public gui_canvas::TextLayouts {
public:
    // layouts_ is declared before previous_, so the array already exists, full of null pointers,
    // when this object is installed as the source of layouts. The loop then fills it before anyone
    // asks for a slot.
    PlainLayouts() : previous_(gui_canvas::SetTextLayouts(this)) {
        for (auto& layout : layouts_) {
            layout = std::make_unique<ui::TextLayout>(nullptr, nullptr);
        }
    }
    // Puts back the earlier source, so nested instances must end in reverse order, as locals do.
    // This is also what leaves slot 1 empty again for the test that needs it missing.
    ~PlainLayouts() override { gui_canvas::SetTextLayouts(previous_); }
    gui_canvas::TextLayout* LayoutAt(std::int32_t slot) override {
        // at() throws on a slot outside the array. A negative slot turns into a huge index in the
        // cast and throws as well.
        return layouts_.at(static_cast<std::size_t>(slot)).get();
    }

private:
    std::array<std::unique_ptr<ui::TextLayout>, gui_canvas::kTextLayoutCount> layouts_;
    gui_canvas::TextLayouts* previous_;
};

// Observers that were installed before a capture, counting what reaches them.
struct Earlier final : render::SpriteObserver, render::FillObserver {
    void SpriteCreated(std::int32_t, std::string_view, render::SpriteInstance&) override { ++sprites; }
    // Counts a fill whatever its form or size; the test only asks whether the call was passed on.
    void OnFillRect(const render::Renderer&, render::FillForm, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                    std::uint16_t) override {
        ++fills;
    }
    int sprites = 0;
    int fills = 0;
};
// At namespace scope because the hook is a lambda without captures. It outlives a test, so the
// test sets it to zero itself.
int g_earlier_lines = 0;
// Only the second hook is filled. It counts the DrawLine calls of the test, while its DrawWrapped
// calls leave the count alone.
const foundation::TextDrawHooks kEarlierHooks{nullptr, [](const void*, std::int32_t, std::int32_t,
                                                          std::u16string_view) { ++g_earlier_lines; }};

TEST(LiveCanvasCapture, RecordsChainsAndRestoresTheObservers) {
    PlainLayouts layouts;
    Earlier earlier;
    render::SetSpriteObserver(&earlier);
    render::SetFillObserver(&earlier);
    foundation::SetTextDrawHooks(&kEarlierHooks);
    g_earlier_lines = 0;

    BeginLiveCanvasCapture();
    EXPECT_TRUE(IsLiveCanvasCaptureOn());
    // A layout that sits in no slot. Its lines are captured too, but with renderer -1.
    ui::TextLayout outside(nullptr, nullptr);
    gui_canvas::TextLayout* slot3 = render::LiveCanvas::TextLayoutAt(3);
    slot3->SetBox(1, 2, 3, 4);
    slot3->SetValue1(0xABCDEF);
    slot3->SetValue2(7);
    slot3->SetAlign(2);
    slot3->DrawLine(5, 6, u"one");
    slot3->DrawWrapped(7, 8, u"two words");
    outside.DrawLine(9, 10, u"three");
    render::Renderer renderer;
    // Calls the installed observer directly, so no pixel has to be drawn. During a capture this is
    // the capture's own observer, which must record the fill and hand it on to the earlier one.
    render::GetFillObserver()->OnFillRect(renderer, render::FillForm::kCornerSize, 1, 2, 3, 4, 0x1234);
    // A second start ends the first (its saved observers come back first).
    BeginLiveCanvasCapture();
    // The calls made since the first start are gone: each start begins with an empty record.
    EXPECT_TRUE(LiveCanvasCalls().empty());
    EndLiveCanvasCapture();
    EXPECT_FALSE(IsLiveCanvasCaptureOn());
    // If the second start had saved the first capture's observer as the earlier one, that observer
    // would come back here in place of the test's.
    EXPECT_EQ(render::GetSpriteObserver(), &earlier);
    EXPECT_EQ(render::GetFillObserver(), &earlier);
    EXPECT_EQ(foundation::GetTextDrawHooks(), &kEarlierHooks);
    // The lines "one" and "three" make 2, each passed on once. The wrapped text does not count.
    EXPECT_EQ(g_earlier_lines, 2);
    EXPECT_EQ(earlier.fills, 1);

    // Once more, reading what one capture wrote.
    BeginLiveCanvasCapture();
    // Slot 3 still has the box, values and alignment set during the first capture. They belong to
    // the layout, and the capture reads them when the text is drawn.
    slot3->DrawWrapped(7, 8, u"two words");
    outside.DrawLine(9, 10, u"three");
    render::GetFillObserver()->OnFillRect(renderer, render::FillForm::kEdges, -1, -2, 3, 4, 0x4321);
    EndLiveCanvasCapture();
    // The record can still be read after the capture has ended; the next start clears it.
    const std::vector<RecordedCanvasCall>& calls = LiveCanvasCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_TRUE(calls[0].wrapped);
    EXPECT_EQ(calls[0].renderer, 3);
    EXPECT_EQ(calls[0].text_box, (std::array<std::int32_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(calls[0].text_colour, 0xABCDEFu);
    // SetValue2 was given 7, yet the record holds 1: it keeps a flag and not the number.
    EXPECT_EQ(calls[0].outlined, 1);
    EXPECT_EQ(calls[0].alignment, 2);
    EXPECT_EQ(calls[0].text, u"two words");
    EXPECT_FALSE(calls[1].wrapped);
    EXPECT_EQ(calls[1].renderer, -1);
    EXPECT_EQ(calls[2].kind, RecordedCanvasKind::kFill);
    EXPECT_FALSE(calls[2].xywh);
    EXPECT_EQ(calls[2].rect, (std::array<std::int32_t, 4>{-1, -2, 3, 4}));
    EXPECT_EQ(g_earlier_lines, 3);

    // The earlier observer is a local of this test, so a pointer left behind would dangle. Later
    // tests also expect to find no observers installed.
    render::SetSpriteObserver(nullptr);
    render::SetFillObserver(nullptr);
    foundation::SetTextDrawHooks(nullptr);
}

// ---- The command on a real renderer and sprite bank.

TEST(GuiCanvasCheckCommand, NeedsTheTextRendererOfSlotOne) {
    CapturedLog log;
    EXPECT_FALSE(GuiCanvasCheckCommand("gui-canvas-checks", {}));
    // True means that the name was this command's, not that the check passed; the failure is told
    // by the log line alone. The near miss above returns false and logs nothing.
    EXPECT_TRUE(GuiCanvasCheckCommand("gui-canvas-check", {}));
    EXPECT_EQ(log.Take(), std::vector<std::string>{"autotest: FAILED gui-canvas-check - no text renderer 1 yet"});
}

TEST(GuiCanvasCheckCommand, TheLivePipelineMatchesItsModelTwice) {
    // The scene's coordinates count on this size: the fill at (800,600) starts just outside an 800
    // by 600 screen.
    ui::test::ScreenWorld world(800, 600);
    PlainLayouts layouts;
    CapturedLog log;
    const TextRendererState before = SnapshotTextLayout(1);
    // The second run must give the same line, which it would not if the first had left references,
    // live instances or observers behind.
    for (int run = 0; run < 2; ++run) {
        EXPECT_TRUE(GuiCanvasCheckCommand("gui-canvas-check", {"ignored"}));
        // The counts add up: 6 sprite calls (two creates, two clipped, two draws), 4 fills and 3
        // texts make 13, and the texts are 2 wrapped and 1 line.
        EXPECT_EQ(log.Take(), std::vector<std::string>{
                                  "autotest: gui-canvas-check calls=13 sprites=6 text=3 wrapped=2 lines=1 mismatch=0 "
                                  "leaked=0 restored=1 live=0 fills=4"});
    }
    EXPECT_EQ(SnapshotTextLayout(1), before);
    EXPECT_FALSE(IsLiveCanvasCaptureOn());
    EXPECT_EQ(render::GetSpriteObserver(), nullptr);
    EXPECT_EQ(render::GetFillObserver(), nullptr);
}

// A sprite bank that keeps the fallback's reference: every live creation
// of the fallback takes one more.
TEST(GuiCanvasCheckCommand, AKeptReferenceShowsAsLeaked) {
    ui::test::ScreenWorld world(800, 600);
    PlainLayouts layouts;
    // One more reference on the fallback sprite, taken while the check's
    // capture watches, as a bank that forgets one release leaves it.
    struct Keeper final : render::SpriteObserver {
        void SpriteCreated(std::int32_t, std::string_view name, render::SpriteInstance& instance) override {
            // The name is the one asked for, while instance.sprite is the fallback that the bank
            // supplied. The null test takes one reference at most, to match leaked=1 and the
            // single decrement at the end.
            if (name == "no_such_sprite_for_gui_canvas_check" && extra == nullptr) {
                ++instance.sprite->ref_count;
                extra = instance.sprite;
            }
        }
        render::Sprite* extra = nullptr;
    } keeper;
    // Installed before the command starts, so that the capture finds it as the earlier observer
    // and passes the creations on to it.
    render::SetSpriteObserver(&keeper);
    CapturedLog log;
    EXPECT_TRUE(GuiCanvasCheckCommand("gui-canvas-check", {}));
    const std::vector<std::string> lines = log.Take();
    ASSERT_FALSE(lines.empty());
    // The spaces at both ends keep leaked=1 from matching a longer number. Everything but the leak
    // must still be in order.
    EXPECT_NE(lines[0].find(" mismatch=0 leaked=1 restored=1 live=0 "), std::string::npos) << lines[0];
    render::SetSpriteObserver(nullptr);
    ASSERT_NE(keeper.extra, nullptr);
    // Gives the extra reference back while the world, and with it the sprite, is still alive.
    --keeper.extra->ref_count;
}

}  // namespace
}  // namespace tdm::test
