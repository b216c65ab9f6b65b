#include "render/canvas/LiveCanvas.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "context/GameContext.h"
#include "render/Renderer.h"
#include "render/fakes/FakeRenderServices.h"
#include "render/fakes/RecordingCanvas.h"
#include "render/map/MemorySprites.h"
#include "render/sprite/SpriteObserver.h"

namespace tdm::render {
namespace {

using fakes::RecordingCanvas;
using test::AnimSpec;
using test::MakeSprite;
using test::SolidFrame;

// A text layout that writes its calls as lines, prefixed with its slot.
class LineLayout : public gui_canvas::TextLayout {
public:
    LineLayout(std::int32_t slot, std::vector<std::string>& out) : slot_(slot), out_(out) {}
    void SetBox(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) override {
        out_.push_back(RecordingCanvas::Line("SetTextBox", {slot_, left, top, width, height}));
    }
    void SetValue1(std::int32_t value) override {
        out_.push_back(RecordingCanvas::Line("SetTextValue1", {slot_, value}));
    }
    void SetValue2(std::int32_t value) override {
        out_.push_back(RecordingCanvas::Line("SetTextValue2", {slot_, value}));
    }
    void SetAlign(std::int32_t alignment) override {
        out_.push_back(RecordingCanvas::Line("SetTextAlign", {slot_, alignment}));
    }
    void DrawWrapped(std::int32_t x, std::int32_t y, std::u16string_view text) override {
        out_.push_back(RecordingCanvas::Line("DrawTextWrapped", {slot_, x, y}) + " " +
                       RecordingCanvas::Narrow(text));
    }
    void DrawLine(std::int32_t x, std::int32_t y, std::u16string_view text) override {
        out_.push_back(RecordingCanvas::Line("DrawTextLine", {slot_, x, y}) + " " +
                       RecordingCanvas::Narrow(text));
    }

private:
    std::int32_t slot_;
    std::vector<std::string>& out_;
};

// The game core's layouts: slots 0..9, slot 4 empty.
class LineLayouts : public gui_canvas::TextLayouts {
public:
    explicit LineLayouts(std::vector<std::string>& out) : previous_(gui_canvas::SetTextLayouts(this)) {
        for (std::int32_t slot = 0; slot < gui_canvas::kTextLayoutCount; ++slot) {
            if (slot != 4) {
                layouts_[static_cast<std::size_t>(slot)] = std::make_unique<LineLayout>(slot, out);
            }
        }
    }
    ~LineLayouts() override { gui_canvas::SetTextLayouts(previous_); }
    gui_canvas::TextLayout* LayoutAt(std::int32_t slot) override {
        return layouts_.at(static_cast<std::size_t>(slot)).get();
    }

private:
    std::array<std::unique_ptr<LineLayout>, gui_canvas::kTextLayoutCount> layouts_;
    gui_canvas::TextLayouts* previous_;
};

// The sprite observer writing creations and draws as canvas lines; handles
// are found through the canvas.
class LineObserver : public SpriteObserver {
public:
    explicit LineObserver(std::vector<std::string>& out) : out_(out) { SetSpriteObserver(this); }
    ~LineObserver() override { SetSpriteObserver(nullptr); }
    void SpriteCreated(std::int32_t tag, std::string_view requested, SpriteInstance&) override {
        out_.push_back("CreateInstance " + std::string(requested) + " " + std::to_string(tag));
    }
    void SpriteDrawn(SpriteInstance& instance, std::int32_t x, std::int32_t y, std::int32_t depth,
                     float now) override {
        out_.push_back(RecordingCanvas::Line("DrawInstance", {Handle(instance), x, y, depth}) + " " +
                       std::to_string(now));
    }
    void SpriteDrawnEx(SpriteInstance& instance, std::int32_t x, std::int32_t y, std::int32_t src_x,
                       std::int32_t src_y, std::int32_t visible_width, std::int32_t visible_height,
                       std::int32_t depth) override {
        out_.push_back(RecordingCanvas::Line("DrawInstanceScreen", {Handle(instance), x, y, src_x, src_y,
                                                                    visible_width, visible_height, depth}));
    }
    const LiveCanvas* canvas = nullptr;

private:
    std::int32_t Handle(const SpriteInstance& instance) const {
        for (std::int32_t h = 0; canvas != nullptr && h < 16; ++h) {
            if (canvas->InstanceAt(h) == &instance) {
                return h;
            }
        }
        return -1;
    }
    std::vector<std::string>& out_;
};

class FillLines : public FillObserver {
public:
    explicit FillLines(std::vector<std::string>& out) : out_(out), previous_(SetFillObserver(this)) {}
    ~FillLines() override { SetFillObserver(previous_); }
    void OnFillRect(const Renderer& renderer, FillForm form, std::int32_t a, std::int32_t b, std::int32_t c,
                    std::int32_t d, std::uint16_t colour) override {
        out_.push_back(RecordingCanvas::Line(form == FillForm::kEdges ? "FillRect" : "FillRectWH",
                                             {a, b, c, d, colour}));
        first_cell_when_told.push_back(renderer.worldBuffer.empty() ? 0 : renderer.worldBuffer[0]);
    }
    std::vector<std::uint32_t> first_cell_when_told;

private:
    std::vector<std::string>& out_;
    FillObserver* previous_;
};

// A bank of a walker (8 directions of 24 x 30) and the dummy, and a
// 64 x 48 renderer in world mode.
class LiveCanvasTest : public ::testing::Test {
protected:
    LiveCanvasTest() {
        AnimSpec walk{"walk_normal", 24, 30, -12, -30, 8, {}};
        for (int i = 0; i < 8 * 2; ++i) {
            walk.frames.push_back(SolidFrame(24, 30, static_cast<std::uint8_t>(i)));
        }
        walker_ = &bank_.Add(MakeSprite("Walker", 3, {walk}));
        dummy_ = &bank_.Add(MakeSprite("dummy", 1, {AnimSpec{"x", 5, 6, 0, 0, 1, {SolidFrame(5, 6, 1)}}}));
        renderer_.width = 64;
        renderer_.height = 48;
        renderer_.zoomLevel = 1;
        renderer_.zoomScale = 1.0f;
        renderer_.clipRect = {0, 0, 64, 48};
        renderer_.worldBuffer.assign(64 * 48, 0x00010002u);
        game::SetRenderer(&renderer_);
    }
    ~LiveCanvasTest() override { game::SetRenderer(nullptr); }

    test::MemoryBank bank_;
    Sprite* walker_ = nullptr;
    Sprite* dummy_ = nullptr;
    Renderer renderer_;
};

TEST_F(LiveCanvasTest, HandlesCountUpAndTheCanvasReleasesOnlyWhatItCreated) {
    std::vector<std::string> lines;
    LineObserver observer(lines);
    SpriteInstance* outside = bank_.bank.NewInstance("walker");
    lines.clear();
    {
        LiveCanvas canvas;
        EXPECT_EQ(canvas.CreateInstance("walker", 1), 0);
        EXPECT_EQ(canvas.AddInstance(outside), 1);
        EXPECT_EQ(canvas.CreateInstance("nothing", 7), 2);
        EXPECT_EQ(lines, (std::vector<std::string>{"CreateInstance walker 1", "CreateInstance nothing 0"}));
        EXPECT_EQ(walker_->ref_count, 2);
        EXPECT_EQ(dummy_->ref_count, 1);
        EXPECT_EQ(canvas.InstanceAt(2)->sprite, dummy_);
    }
    EXPECT_EQ(walker_->ref_count, 1);  // the outside instance stays
    EXPECT_EQ(dummy_->ref_count, 0);
    bank_.bank.ReleaseInstance(outside);
}

TEST_F(LiveCanvasTest, ReleasedHandlesStayEmptyAndInvalidHandlesAreIgnored) {
    LiveCanvas canvas;
    const std::int32_t handle = canvas.CreateInstance("walker", 1);
    EXPECT_EQ(canvas.InstanceMetrics(handle), (gui_canvas::SpriteMetrics{8, 24, 30}));
    canvas.ReleaseInstance(handle);
    canvas.ReleaseInstance(handle);
    EXPECT_EQ(walker_->ref_count, 0);
    EXPECT_EQ(canvas.InstanceMetrics(handle), gui_canvas::SpriteMetrics{});
    EXPECT_EQ(canvas.CreateInstance("walker", 1), 1);  // never reused
    for (const std::int32_t bad : {-1, 0, 2, 99}) {
        canvas.SetFrame(bad, 3);
        canvas.SetPlayMode(bad, 3);
        canvas.SetDirection(bad, 3);
        canvas.DrawInstance(bad, 0, 0, 0, 1.0f);
        canvas.DrawInstanceScreen(bad, 0, 0, 0, 0, 1, 1, 0);
        canvas.ReleaseInstance(bad);
        EXPECT_EQ(canvas.InstanceMetrics(bad), gui_canvas::SpriteMetrics{});
    }
    EXPECT_EQ(walker_->ref_count, 1);
    canvas.SetFrame(1, 5);
    canvas.SetPlayMode(1, 3);
    canvas.SetDirection(1, 6);
    const SpriteInstance* live = canvas.InstanceAt(1);
    EXPECT_EQ(live->frame, 5);
    EXPECT_EQ(live->play_mode, 3);
    EXPECT_EQ(live->direction, 6);
}

TEST_F(LiveCanvasTest, MetricsAgreeWithTheBanksByName) {
    LiveCanvas canvas;
    for (const char* name : {"walker", "WALKER", "dummy", "missing"}) {
        SCOPED_TRACE(name);
        const std::int32_t handle = canvas.CreateInstance(name, 0);
        EXPECT_EQ(canvas.InstanceMetrics(handle), bank_.bank.SpriteMetricsOf(name));
    }
    EXPECT_EQ(bank_.bank.SpriteMetricsOf("missing"), (gui_canvas::SpriteMetrics{1, 5, 6}));
}

TEST_F(LiveCanvasTest, TextSlotsOutsideTheTenOrEmptyAreIgnored) {
    std::vector<std::string> lines;
    LiveCanvas canvas;
    EXPECT_EQ(LiveCanvas::TextLayoutAt(0), nullptr);  // no layouts registered
    {
        LineLayouts layouts(lines);
        EXPECT_EQ(LiveCanvas::TextLayoutAt(10), nullptr);
        EXPECT_EQ(LiveCanvas::TextLayoutAt(-1), nullptr);
        EXPECT_EQ(LiveCanvas::TextLayoutAt(4), nullptr);
        ASSERT_NE(LiveCanvas::TextLayoutAt(3), nullptr);
        EXPECT_EQ(LiveCanvas::TextLayoutSlot(LiveCanvas::TextLayoutAt(3)), 3);
        std::vector<std::string> elsewhere;
        LineLayout stranger(3, elsewhere);
        EXPECT_EQ(LiveCanvas::TextLayoutSlot(&stranger), -1);
        EXPECT_EQ(LiveCanvas::TextLayoutSlot(nullptr), -1);
        for (const std::int32_t slot : {-1, 4, 10}) {
            canvas.SetTextBox(slot, 1, 2, 3, 4);
            canvas.SetTextAlign(slot, 2);
            canvas.DrawTextLine(slot, 0, 0, u"x");
        }
        EXPECT_TRUE(lines.empty());
    }
}

TEST_F(LiveCanvasTest, FillsReachTheFillObserverBeforeThePixels) {
    std::vector<std::string> lines;
    FillLines fills(lines);
    LiveCanvas canvas;
    canvas.FillRect(0, 0, 2, 2, 0x1234);
    canvas.FillRectWH(0, 0, 2, 2, 0x5678);
    EXPECT_EQ(lines, (std::vector<std::string>{"FillRect 0 0 2 2 4660", "FillRectWH 0 0 2 2 22136"}));
    EXPECT_EQ(fills.first_cell_when_told, (std::vector<std::uint32_t>{0x00010002u, 0x00011234u}));
    EXPECT_EQ(renderer_.worldBuffer[0], 0x00015678u);
}

// What a widget does with its canvas: lays out by the sprite's metrics,
// draws, writes and fills.
void WidgetScript(gui_canvas::Canvas& canvas) {
    const std::int32_t figure = canvas.CreateInstance("walker", 1);
    const std::int32_t icon = canvas.CreateInstance("missing", 0);
    const gui_canvas::SpriteMetrics size = canvas.InstanceMetrics(figure);
    canvas.SetDirection(figure, 2);
    canvas.SetPlayMode(figure, 3);
    canvas.SetFrame(figure, 1);
    canvas.FillRectWH(0, 0, size.width + 8, size.height + 8, 0x0841);
    canvas.DrawInstance(figure, 4 + size.width / 2, 4 + size.height, 9, 2.5f);
    canvas.DrawInstanceScreen(icon, size.width + 10, 4, 1, 2, 3, 4, 7);
    canvas.SetTextBox(2, size.width + 10, 12, 40, 20);
    canvas.SetTextValue1(2, 5);
    canvas.SetTextValue2(2, -5);
    canvas.SetTextAlign(2, 2);
    canvas.DrawTextWrapped(2, size.width + 10, 12, u"Caf\u00e9 by the beach");
    canvas.DrawTextLine(9, 0, 40, u"ok");
    canvas.DrawTextLine(4, 0, 40, u"empty slot");
    canvas.FillRect(1, 1, 3, 3, 0xFFFF);
    canvas.ReleaseInstance(icon);
    canvas.ReleaseInstance(figure);
}

TEST_F(LiveCanvasTest, AWidgetScriptGivesOneTraceOnTheLiveCanvasAndTheRecordingOne) {
    std::vector<std::string> live_lines;
    LineLayouts layouts(live_lines);
    LineObserver observer(live_lines);
    FillLines fills(live_lines);
    LiveCanvas live;
    observer.canvas = &live;
    WidgetScript(live);

    RecordingCanvas recorded([this](std::string_view name) { return bank_.bank.SpriteMetricsOf(name); });
    WidgetScript(recorded);
    std::vector<std::string> expected;
    for (const std::string& line : recorded.calls) {
        // What a live canvas shows nothing of: queries, instance settings,
        // releases and texts for an empty slot.
        const bool quiet = line.starts_with("InstanceMetrics") || line.starts_with("SetDirection") ||
                           line.starts_with("SetPlayMode") || line.starts_with("SetFrame") ||
                           line.starts_with("ReleaseInstance") || line.starts_with("DrawTextLine 4 ");
        if (!quiet) {
            expected.push_back(line);
        }
    }
    EXPECT_EQ(live_lines, expected);
    EXPECT_EQ(expected.size(), 12u);
    EXPECT_EQ(walker_->ref_count, 0);
    EXPECT_EQ(dummy_->ref_count, 0);
}

}  // namespace
}  // namespace tdm::render
