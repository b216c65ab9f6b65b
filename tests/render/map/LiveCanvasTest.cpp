/*
 * Drives LiveCanvas against a small in-memory sprite bank and a 64 x 48 renderer, and checks what
 * comes out through the sprite, fill and text hooks. Those hooks are process-wide pointers, so
 * each helper here registers itself when built and unregisters when destroyed; a helper has to
 * outlive the drawing it watches. The first helpers turn the calls into text lines that a test
 * compares literally. LiveCalls turns them into canvas call records instead, and the last test
 * compares these with what RecordingCanvas notes for the same script.
 */
#include "render/canvas/LiveCanvas.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "context/GameContext.h"
#include "render/Renderer.h"
#include "render/fakes/FakeRenderServices.h"
#include "render/canvas/RecordingCanvas.h"
#include "render/map/MemorySprites.h"
#include "render/sprite/SpriteObserver.h"

namespace tdm::render {
namespace {

using gui_canvas::RecordedCanvasCall;
using gui_canvas::RecordedCanvasKind;
using gui_canvas::RecordingCanvas;
using test::AnimSpec;
using test::MakeSprite;
using test::SolidFrame;

// "Name a b c" from the numbers.
std::string Line(const char* name, std::initializer_list<std::int32_t> values) {
    // An empty list gives the bare name, and each value adds one space and its decimal digits, so
    // colours appear in decimal too.
    std::string out = name;
    for (const std::int32_t v : values) {
        out += " " + std::to_string(v);
    }
    return out;
}

// The text with every unit above 0x7F as '?'.
std::string Narrow(std::u16string_view text) {
    std::string out;
    for (const char16_t c : text) {
        // Works per UTF-16 unit: é is one unit and gives one '?', while a character stored as a
        // surrogate pair gives two.
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    }
    return out;
}

// A text layout that writes its calls as lines, prefixed with its slot.
class LineLayout : public gui_canvas::TextLayout {
public:
    // Keeps a reference to the caller's vector, which therefore has to outlive the layout.
    LineLayout(std::int32_t slot, std::vector<std::string>& out) : slot_(slot), out_(out) {}
    void SetBox(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) override {
        out_.push_back(Line("SetTextBox", {slot_, left, top, width, height}));
    }
    void SetValue1(std::int32_t value) override {
        out_.push_back(Line("SetTextValue1", {slot_, value}));
    }
    void SetValue2(std::int32_t value) override {
        out_.push_back(Line("SetTextValue2", {slot_, value}));
    }
    void SetAlign(std::int32_t alignment) override {
        out_.push_back(Line("SetTextAlign", {slot_, alignment}));
    }
    // Settings are not remembered here; the setters only leave lines, so this is the default state
    // whatever was set.
    gui_canvas::TextRendererState Settings() const override { return {}; }
    void DrawWrapped(std::int32_t x, std::int32_t y, std::u16string_view text) override {
        out_.push_back(Line("DrawTextWrapped", {slot_, x, y}) + " " +
                       Narrow(text));
    }
    void DrawLine(std::int32_t x, std::int32_t y, std::u16string_view text) override {
        out_.push_back(Line("DrawTextLine", {slot_, x, y}) + " " +
                       Narrow(text));
    }

private:
    std::int32_t slot_;
    std::vector<std::string>& out_;
};

// The game core's layouts: slots 0..9, slot 4 empty.
class LineLayouts : public gui_canvas::TextLayouts {
public:
    // Registration happens in the initialiser of previous_, after layouts_ exists but while its
    // entries are still null. Until the loop below has run, LayoutAt finds every slot empty.
    explicit LineLayouts(std::vector<std::string>& out) : previous_(gui_canvas::SetTextLayouts(this)) {
        for (std::int32_t slot = 0; slot < gui_canvas::kTextLayoutCount; ++slot) {
            // Slot 4 keeps its null pointer so that tests can reach a slot that is in range but
            // has no layout.
            if (slot != 4) {
                layouts_[static_cast<std::size_t>(slot)] = std::make_unique<LineLayout>(slot, out);
            }
        }
    }
    // Puts the earlier registration back before the layouts are destroyed, so no pointer to them
    // can be fetched afterwards.
    ~LineLayouts() override { gui_canvas::SetTextLayouts(previous_); }
    gui_canvas::TextLayout* LayoutAt(std::int32_t slot) override {
        // at() throws for a slot outside the array, and -1 becomes a huge index. The range test
        // must therefore be made by the canvas before it asks; a call that slips through fails
        // loudly here.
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
    // The destructor clears the observer instead of restoring an earlier one, unlike the fill and
    // layout helpers, so these observers do not nest.
    explicit LineObserver(std::vector<std::string>& out) : out_(out) { SetSpriteObserver(this); }
    ~LineObserver() override { SetSpriteObserver(nullptr); }
    // The name is the one asked for, even when the bank answers with the dummy sprite. The tag is
    // written as it is told.
    void SpriteCreated(std::int32_t tag, std::string_view requested, SpriteInstance&) override {
        out_.push_back("CreateInstance " + std::string(requested) + " " + std::to_string(tag));
    }
    void SpriteDrawn(SpriteInstance& instance, std::int32_t x, std::int32_t y, std::int32_t depth,
                     float now) override {
        // std::to_string writes six decimals, so a time of 2.5 ends the line as "2.500000".
        out_.push_back(Line("DrawInstance", {Handle(instance), x, y, depth}) + " " +
                       std::to_string(now));
    }
    void SpriteDrawnEx(SpriteInstance& instance, std::int32_t x, std::int32_t y, std::int32_t src_x,
                       std::int32_t src_y, std::int32_t visible_width, std::int32_t visible_height,
                       std::int32_t depth) override {
        out_.push_back(Line("DrawInstanceScreen", {Handle(instance), x, y, src_x, src_y,
                                                                    visible_width, visible_height, depth}));
    }
    // Null until a test points it at its canvas; meanwhile draws are written with handle -1.
    const LiveCanvas* canvas = nullptr;

private:
    // Finds the handle by comparing addresses. An instance that the canvas does not hold, or holds
    // at handle 16 or above, gives -1.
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

// Writes each fill as a line and also samples the world buffer at that moment, which lets a test
// tell whether the observer is called before or after the pixels change.
class FillLines : public FillObserver {
public:
    explicit FillLines(std::vector<std::string>& out) : out_(out), previous_(SetFillObserver(this)) {}
    ~FillLines() override { SetFillObserver(previous_); }
    void OnFillRect(const Renderer& renderer, FillForm form, std::int32_t a, std::int32_t b, std::int32_t c,
                    std::int32_t d, std::uint16_t colour) override {
        // The four numbers are passed on untouched; the form only picks the label, because the
        // last two mean edges in one form and a size in the other.
        out_.push_back(Line(form == FillForm::kEdges ? "FillRect" : "FillRectWH",
                                             {a, b, c, d, colour}));
        // Read while the observer is running, so it still shows the cell as the fill found it. A
        // renderer without a buffer counts as 0.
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
        // Sixteen frames, two for each of the 8 directions, each filled with its own number from 0
        // to 15.
        for (int i = 0; i < 8 * 2; ++i) {
            walk.frames.push_back(SolidFrame(24, 30, static_cast<std::uint8_t>(i)));
        }
        walker_ = &bank_.Add(MakeSprite("Walker", 3, {walk}));
        // The bank falls back to this sprite for names it does not know. Its size of 5 x 6 with
        // one direction differs from the walker's, so a fallback shows up in the metrics.
        dummy_ = &bank_.Add(MakeSprite("dummy", 1, {AnimSpec{"x", 5, 6, 0, 0, 1, {SolidFrame(5, 6, 1)}}}));
        renderer_.width = 64;
        renderer_.height = 48;
        renderer_.zoomLevel = 1;
        renderer_.zoomScale = 1.0f;
        renderer_.clipRect = {0, 0, 64, 48};
        // Both halves of the start value are non-zero and different. A fill that replaces only the
        // low 16 bits leaves 0x0001 on top, which the fill test relies on.
        renderer_.worldBuffer.assign(64 * 48, 0x00010002u);
        // The game context holds a bare pointer to a member of this fixture, so the destructor has
        // to clear it before the renderer goes.
        game::SetRenderer(&renderer_);
    }
    ~LiveCanvasTest() override { game::SetRenderer(nullptr); }

    test::MemoryBank bank_;
    Sprite* walker_ = nullptr;
    Sprite* dummy_ = nullptr;
    Renderer renderer_;
};

// Uses the sprites' reference counts to follow ownership: a handle made by CreateInstance is
// released with the canvas, while one passed to AddInstance stays with its owner.
TEST_F(LiveCanvasTest, HandlesCountUpAndTheCanvasReleasesOnlyWhatItCreated) {
    std::vector<std::string> lines;
    LineObserver observer(lines);
    SpriteInstance* outside = bank_.bank.NewInstance("walker");
    // Drops the line for the outside instance, which the bank reported when it was made above.
    lines.clear();
    {
        LiveCanvas canvas;
        EXPECT_EQ(canvas.CreateInstance("walker", 1), 0);
        // An added instance takes the next handle but is not reported as a creation, so the list
        // below has two lines for three handles.
        EXPECT_EQ(canvas.AddInstance(outside), 1);
        EXPECT_EQ(canvas.CreateInstance("nothing", 7), 2);
        // The unknown name was asked for with tag 7 yet is reported with tag 0, because the dummy
        // took its place.
        EXPECT_EQ(lines, (std::vector<std::string>{"CreateInstance walker 1", "CreateInstance nothing 0"}));
        // One reference is the outside instance and the other is handle 0.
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
    // The second release has to do nothing; if it counted, the reference count below would not be
    // 0.
    canvas.ReleaseInstance(handle);
    EXPECT_EQ(walker_->ref_count, 0);
    EXPECT_EQ(canvas.InstanceMetrics(handle), gui_canvas::SpriteMetrics{});
    EXPECT_EQ(canvas.CreateInstance("walker", 1), 1);  // never reused
    // Covers a negative handle, the released handle 0, the first handle not yet given out and one
    // far past the end. Handle 1 is the live one and is left out.
    for (const std::int32_t bad : {-1, 0, 2, 99}) {
        canvas.SetFrame(bad, 3);
        canvas.SetPlayMode(bad, 3);
        canvas.SetDirection(bad, 3);
        canvas.DrawInstance(bad, 0, 0, 0, 1.0f);
        canvas.DrawInstanceScreen(bad, 0, 0, 0, 0, 1, 1, 0);
        canvas.ReleaseInstance(bad);
        EXPECT_EQ(canvas.InstanceMetrics(bad), gui_canvas::SpriteMetrics{});
    }
    // None of the releases in the loop may have touched the live walker.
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
    // The bank stores "Walker", so the first two names also show that case does not matter, and
    // the last one takes the fallback.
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
        // The slot is found from the layout's address. The stranger below claims slot 3 as well,
        // but it is not registered and gives -1.
        EXPECT_EQ(LiveCanvas::TextLayoutSlot(LiveCanvas::TextLayoutAt(3)), 3);
        std::vector<std::string> elsewhere;
        LineLayout stranger(3, elsewhere);
        EXPECT_EQ(LiveCanvas::TextLayoutSlot(&stranger), -1);
        EXPECT_EQ(LiveCanvas::TextLayoutSlot(nullptr), -1);
        // One slot below the range, the empty one and the first above the range.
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
    // Both fills cover cell 0: here 2 and 2 are the right and bottom edges, in the next call a
    // width and height, and from a corner at 0, 0 that is the same square.
    canvas.FillRect(0, 0, 2, 2, 0x1234);
    canvas.FillRectWH(0, 0, 2, 2, 0x5678);
    EXPECT_EQ(lines, (std::vector<std::string>{"FillRect 0 0 2 2 4660", "FillRectWH 0 0 2 2 22136"}));
    // The first sample is the untouched start value. The second already shows 0x1234 from the
    // first fill but not yet 0x5678, so each notice comes before its own pixels.
    EXPECT_EQ(fills.first_cell_when_told, (std::vector<std::uint32_t>{0x00010002u, 0x00011234u}));
    EXPECT_EQ(renderer_.worldBuffer[0], 0x00015678u);
}

// What a widget does with its canvas: lays out by the sprite's metrics,
// draws, writes and fills.
void WidgetScript(gui_canvas::Canvas& canvas) {
    const std::int32_t figure = canvas.CreateInstance("walker", 1);
    // Asks for tag 0, the tag the live canvas reports for a name that falls back to the dummy, so
    // the fallback does not alter it.
    const std::int32_t icon = canvas.CreateInstance("missing", 0);
    const gui_canvas::SpriteMetrics size = canvas.InstanceMetrics(figure);
    canvas.SetDirection(figure, 2);
    canvas.SetPlayMode(figure, 3);
    canvas.SetFrame(figure, 1);
    // With the walker's 24 x 30 this fills 32 x 38. Positions below are derived from the same
    // metrics, so a canvas that reports another size draws elsewhere and the comparison notices.
    canvas.FillRectWH(0, 0, size.width + 8, size.height + 8, 0x0841);
    // Lands at x = 4 + 12 = 16 and y = 4 + 30 = 34.
    canvas.DrawInstance(figure, 4 + size.width / 2, 4 + size.height, 9, 2.5f);
    canvas.DrawInstanceScreen(icon, size.width + 10, 4, 1, 2, 3, 4, 7);
    canvas.SetTextBox(2, size.width + 10, 12, 40, 20);
    canvas.SetTextValue1(2, 5);
    canvas.SetTextValue2(2, -5);
    canvas.SetTextAlign(2, 2);
    canvas.DrawTextWrapped(2, size.width + 10, 12, u"Caf\u00e9 by the beach");
    // Slot 9 is the last valid slot and is drawn on without any settings, so it tests the defaults
    // as well.
    canvas.DrawTextLine(9, 0, 40, u"ok");
    canvas.DrawTextLine(4, 0, 40, u"empty slot");
    canvas.FillRect(1, 1, 3, 3, 0xFFFF);
    canvas.ReleaseInstance(icon);
    canvas.ReleaseInstance(figure);
}

// The live drawing as canvas call records, the way the GUI checks watch it:
// the sprite observer, the fill observer and ten text layouts (slot 4
// empty) that keep their settings and record their draws.
class LiveCalls : public SpriteObserver, public FillObserver, public gui_canvas::TextLayouts {
public:
    // The earlier fill observer and layouts are saved as this one is registered. No text may be
    // drawn before the loop has made the layouts.
    LiveCalls() : previous_fill_(SetFillObserver(this)), previous_layouts_(gui_canvas::SetTextLayouts(this)) {
        SetSpriteObserver(this);
        for (std::int32_t slot = 0; slot < gui_canvas::kTextLayoutCount; ++slot) {
            if (slot != 4) {
                layouts_[static_cast<std::size_t>(slot)] = std::make_unique<Layout>(slot, calls);
            }
        }
    }
    ~LiveCalls() override {
        SetSpriteObserver(nullptr);
        SetFillObserver(previous_fill_);
        gui_canvas::SetTextLayouts(previous_layouts_);
    }
    void SpriteCreated(std::int32_t tag, std::string_view requested, SpriteInstance& instance) override {
        // Remembers the requested name by address, since a draw only brings the instance, and for
        // an unknown name its sprite is the dummy.
        names_.emplace_back(&instance, std::string(requested));
        RecordedCanvasCall& call = calls.emplace_back();
        call.kind = RecordedCanvasKind::kCreate;
        call.bank = tag;
        call.name = std::string(requested);
    }
    void SpriteDrawn(SpriteInstance& instance, std::int32_t x, std::int32_t y, std::int32_t depth,
                     float now) override {
        RecordedCanvasCall& call = Sprite(RecordedCanvasKind::kClipped, instance, x, y, depth);
        call.time = now;
    }
    void SpriteDrawnEx(SpriteInstance& instance, std::int32_t x, std::int32_t y, std::int32_t src_x,
                       std::int32_t src_y, std::int32_t visible_width, std::int32_t visible_height,
                       std::int32_t depth) override {
        RecordedCanvasCall& call = Sprite(RecordedCanvasKind::kDraw, instance, x, y, depth);
        call.rect = {src_x, src_y, visible_width, visible_height};
    }
    void OnFillRect(const Renderer&, FillForm form, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
                    std::uint16_t colour) override {
        RecordedCanvasCall& call = calls.emplace_back();
        call.kind = RecordedCanvasKind::kFill;
        // Tells the two fill forms apart, as the same four numbers describe different rectangles:
        // edges when false, corner and size when true.
        call.xywh = form == FillForm::kCornerSize;
        call.rect = {a, b, c, d};
        call.fill_colour = colour;
    }
    gui_canvas::TextLayout* LayoutAt(std::int32_t slot) override {
        return layouts_.at(static_cast<std::size_t>(slot)).get();
    }

    std::vector<RecordedCanvasCall> calls;

private:
    // Setters only change the state kept here; each draw copies that state into its record. A
    // later SetBox therefore leaves earlier records as they were.
    class Layout : public gui_canvas::TextLayout {
    public:
        Layout(std::int32_t slot, std::vector<RecordedCanvasCall>& out) : slot_(slot), out_(out) {}
        void SetBox(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) override {
            box_ = {left, top, width, height};
        }
        void SetValue1(std::int32_t value) override { colour_ = static_cast<std::uint32_t>(value); }
        void SetValue2(std::int32_t value) override { outlined_ = value; }
        void SetAlign(std::int32_t alignment) override { align_ = alignment; }
        gui_canvas::TextRendererState Settings() const override {
            return {box_[0], box_[1], box_[2], box_[3], colour_, outlined_, align_};
        }
        void DrawWrapped(std::int32_t x, std::int32_t y, std::u16string_view text) override { Draw(true, x, y, text); }
        void DrawLine(std::int32_t x, std::int32_t y, std::u16string_view text) override { Draw(false, x, y, text); }

    private:
        void Draw(bool wrapped, std::int32_t x, std::int32_t y, std::u16string_view text) {
            RecordedCanvasCall& call = out_.emplace_back();
            call.kind = RecordedCanvasKind::kText;
            call.wrapped = wrapped;
            call.renderer = slot_;
            call.x = x;
            call.y = y;
            call.text_box = box_;
            call.text_colour = colour_;
            // Keeps the low 8 bits only, so the script's -5 is recorded as 251.
            call.outlined = static_cast<std::uint8_t>(outlined_);
            call.alignment = align_;
            call.text = std::u16string(text);
        }
        std::int32_t slot_;
        std::vector<RecordedCanvasCall>& out_;
        // All settings start at zero, which is what the draw on slot 9 records.
        std::array<std::int32_t, 4> box_{};
        std::uint32_t colour_ = 0;
        std::int32_t outlined_ = 0;
        std::int32_t align_ = 0;
    };

    // Adds a record with the fields both kinds of sprite draw share. The reference points into
    // calls and is valid only until the next record is added, so callers fill in the rest at once.
    RecordedCanvasCall& Sprite(RecordedCanvasKind kind, const SpriteInstance& instance, std::int32_t x,
                               std::int32_t y, std::int32_t depth) {
        RecordedCanvasCall& call = calls.emplace_back();
        call.kind = kind;
        // Runs through the whole list without stopping, so the last match wins: if a released
        // instance's address is used again, the newer name counts. An instance never reported
        // keeps an empty name.
        for (const auto& [known, name] : names_) {
            if (known == &instance) {
                call.name = name;
            }
        }
        // Play mode, frame and direction are read at the time of the draw. Their setters leave no
        // record of their own, so this is where they become visible.
        call.animation = instance.play_mode;
        call.frame = instance.frame;
        call.direction = instance.direction;
        call.x = x;
        call.y = y;
        call.depth = static_cast<std::uint32_t>(depth);
        return call;
    }

    FillObserver* previous_fill_;
    gui_canvas::TextLayouts* previous_layouts_;
    std::vector<std::pair<const SpriteInstance*, std::string>> names_;
    std::array<std::unique_ptr<Layout>, gui_canvas::kTextLayoutCount> layouts_;
};

TEST_F(LiveCanvasTest, AWidgetScriptGivesTheSameCallsOnTheLiveCanvasAndTheRecordingOne) {
    // Built before the canvas and outside its block, so it is still registered while the canvas is
    // destroyed.
    LiveCalls live_calls;
    {
        LiveCanvas live;
        WidgetScript(live);
    }

    // The recording canvas has no sprites, so it takes its metrics from the same bank; otherwise
    // the script would lay out differently.
    RecordingCanvas recorded([this](std::string_view name) { return bank_.bank.SpriteMetricsOf(name); });
    WidgetScript(recorded);
    // A live canvas draws nothing for a text on an empty slot.
    std::vector<RecordedCanvasCall> expected;
    for (const RecordedCanvasCall& call : recorded.Calls()) {
        if (!(call.kind == RecordedCanvasKind::kText && call.renderer == 4)) {
            expected.push_back(call);
        }
    }
    EXPECT_EQ(gui_canvas::CompareCanvasCalls(expected, live_calls.calls), "");
    // Two creations, two fills, two sprite draws and the texts on slots 2 and 9. Setters and
    // releases leave no record.
    EXPECT_EQ(expected.size(), 8u);
    EXPECT_EQ(recorded.CreatedCount(), 2u);
    EXPECT_EQ(recorded.LiveCount(), 0);
    // The script released both handles itself, so nothing was left for the canvas to give back.
    EXPECT_EQ(walker_->ref_count, 0);
    EXPECT_EQ(dummy_->ref_count, 0);

    // The comparison sees a play mode the live canvas did not get.
    std::vector<RecordedCanvasCall> changed = expected;
    // Turns the walker's play mode from 3 into 4 in a copy, to show that the comparison above
    // could have failed.
    for (RecordedCanvasCall& call : changed) {
        if (call.kind == RecordedCanvasKind::kClipped) {
            call.animation += 1;
        }
    }
    EXPECT_TRUE(gui_canvas::CompareCanvasCalls(changed, live_calls.calls).starts_with("call "));
}

}  // namespace
}  // namespace tdm::render
