/*
 * Draws one scene through two canvases and compares what each was asked to draw. The text layout
 * of the check slot is saved first; it is what the scene restores at its end, what the recording
 * canvas starts from and what the final restored test compares with. The live pass runs between
 * the begin and end of the capture, and its call list is the one that is counted. The recording
 * pass supplies the expected list.
 */
#include "harness/gui/GuiCanvasCheck.h"

#include "foundation/Log.h"
#include "harness/gui/LiveCanvasCapture.h"
#include "render/canvas/LiveCanvas.h"
#include "render/canvas/RecordingCanvas.h"
#include "render/sprite/SpriteBank.h"

namespace tdm::test {
namespace {

// One slot for the snapshot, both drawing passes and the restored test; they have to agree or the
// comparison means nothing.
constexpr std::int32_t kCheckSlot = 1;
constexpr std::int32_t kDepth = 0xFFFF;
constexpr float kTime = 999999.0f;

// Gives the recording canvas its sprite sizes from the loaded bank. Without a bank it gets default
// metrics.
gui_canvas::SpriteMetrics SpriteMetricsByName(std::string_view name) {
    const render::SpriteBank* bank = render::SpriteBank::Get();
    return bank != nullptr ? bank->SpriteMetricsOf(name) : gui_canvas::SpriteMetrics{};
}

}  // namespace

void DrawCanvasCheckScene(gui_canvas::Canvas& canvas, std::int32_t slot, const gui_canvas::TextRendererState& saved) {
    const std::int32_t i = canvas.CreateInstance("UI3_STARS", 0);
    const std::int32_t j = canvas.CreateInstance("no_such_sprite_for_gui_canvas_check", 1);
    // Sizes come from the canvas itself and feed the direction and the partial draws below, so
    // canvases that disagree on them produce different calls.
    const gui_canvas::SpriteMetrics m = canvas.InstanceMetrics(i);
    canvas.SetPlayMode(i, 3);
    canvas.SetFrame(i, 0);
    // Direction 1 is used only where the sprite has more than one; otherwise 0, so the index stays
    // in range.
    canvas.SetDirection(i, m.directions > 1 ? 1 : 0);
    canvas.SetPlayMode(j, 3);
    canvas.SetFrame(j, 0);
    canvas.SetDirection(j, 0);
    canvas.DrawInstance(j, 40, 30, kDepth, kTime);
    canvas.DrawInstance(i, 10, 20, kDepth, kTime);
    // The division is between integers, so a sprite 31 wide passes 16 here.
    canvas.DrawInstanceScreen(i, 60, 50, 0, 0, m.width / 2 + 1, m.height, kDepth);
    // Released between two draws of the other instance, so the scene also covers drawing after a
    // neighbour is gone.
    canvas.ReleaseInstance(j);
    canvas.DrawInstanceScreen(i, 80, 50, 1, 0, m.width, m.height, 0xFFFE);
    canvas.ReleaseInstance(i);
    // FillRect takes edges, here x from -5 to 21 and y from 8 to 15, while FillRectWH takes a
    // width and height.
    canvas.FillRect(-5, 8, 21, 15, 0x9ABC);
    canvas.FillRectWH(30, 20, 11, 3, 0xDEF0);
    canvas.FillRect(20, 25, 20, 25, 0x1234);
    canvas.FillRectWH(800, 600, -3, -2, 0xFFFF);
    canvas.SetTextBox(slot, 10, 100, 90, 60);
    canvas.SetTextValue1(slot, 0x40FF20);
    canvas.SetTextValue2(slot, 1);
    canvas.DrawTextWrapped(slot, 0, 0, u"A rather long sentence that has to wrap over several lines inside the rectangle");
    canvas.SetTextAlign(slot, 1);
    canvas.DrawTextLine(slot, 12, 101, u"centred line");
    canvas.SetTextAlign(slot, 2);
    canvas.DrawTextWrapped(slot, 0, 0, u"Pol\u0105ski \u017C\u00F3\u0142w \u015Bwiat");
    // These four settings are the ones the scene changes, so they must be put back last, after all
    // text is drawn. A new setting used above needs its own line here.
    canvas.SetTextBox(slot, saved.left, saved.top, saved.width, saved.height);
    canvas.SetTextValue1(slot, static_cast<std::int32_t>(saved.colour));
    canvas.SetTextValue2(slot, saved.outlined);
    canvas.SetTextAlign(slot, saved.alignment);
}

bool GuiCanvasCheckCommand(std::string_view name, const std::vector<std::string>&) {
    if (name != "gui-canvas-check") {
        return false;
    }
    // Tested before anything is drawn, because the snapshot and the text calls need this slot's
    // layout.
    if (render::LiveCanvas::TextLayoutAt(kCheckSlot) == nullptr) {
        foundation::LogPrint("autotest: FAILED gui-canvas-check - no text renderer %d yet", kCheckSlot);
        return true;
    }
    const gui_canvas::TextRendererState saved = SnapshotTextLayout(kCheckSlot);
    BeginLiveCanvasCapture();
    {
        render::LiveCanvas live;
        DrawCanvasCheckScene(live, kCheckSlot, saved);
    }
    EndLiveCanvasCapture();

    gui_canvas::RecordingCanvas recording(&SpriteMetricsByName);
    // Starts the recording from the layout the live pass began with, so the two passes do not
    // differ by their starting settings.
    recording.SetTextLayout(kCheckSlot, saved);
    DrawCanvasCheckScene(recording, kCheckSlot, saved);

    const std::vector<gui_canvas::RecordedCanvasCall>& calls = LiveCanvasCalls();
    int sprites = 0;
    int fills = 0;
    int wrapped = 0;
    int lines = 0;
    for (const gui_canvas::RecordedCanvasCall& call : calls) {
        switch (call.kind) {
            case gui_canvas::RecordedCanvasKind::kCreate:
            case gui_canvas::RecordedCanvasKind::kClipped:
            case gui_canvas::RecordedCanvasKind::kDraw:
                ++sprites;
                break;
            case gui_canvas::RecordedCanvasKind::kFill:
                ++fills;
                break;
            case gui_canvas::RecordedCanvasKind::kText:
                // The conditional yields the counter itself, so exactly one of the two goes up.
                // The text figure in the log is their sum.
                ++(call.wrapped ? wrapped : lines);
                break;
        }
    }
    // An empty message means the lists agree; otherwise it is the text of the FAILED line below.
    const std::string message = gui_canvas::CompareCanvasCalls(recording.Calls(), calls);
    const int mismatch = message.empty() ? 0 : 1;
    const int restored = SnapshotTextLayout(kCheckSlot) == saved ? 1 : 0;
    foundation::LogPrint(
        "autotest: gui-canvas-check calls=%zu sprites=%d text=%d wrapped=%d lines=%d mismatch=%d leaked=%d "
        "restored=%d live=%d fills=%d",
        calls.size(), sprites, wrapped + lines, wrapped, lines, mismatch, CountLeakedSpriteReferences(), restored,
        static_cast<int>(recording.LiveCount()), fills);
    if (mismatch != 0) {
        foundation::LogPrint("autotest: FAILED gui-canvas-check %s", message.c_str());
    }
    return true;
}

}  // namespace tdm::test
