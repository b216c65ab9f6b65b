// The "gui-canvas-check" command: one fixed scene (two sprite instances, one
// of a name no sprite has, drawn whole and in parts; four fills, one left of
// the screen, an empty one and one off it with a negative size; three texts,
// two of them wrapped, one with letters outside Windows-1252) is drawn
// through the live canvas under the live capture and then through a
// recording canvas, and the two call lists must be equal. The line also
// shows the sprite references the live scene left behind (leaked), whether
// the text layout of slot 1 got its settings back (restored) and the
// recorded instances never released (live); only a mismatch fails the
// command by itself. Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "render/canvas/Canvas.h"

namespace tdm::test {

// The scene through any canvas, text on `slot`, whose settings end as `saved`.
void DrawCanvasCheckScene(gui_canvas::Canvas& canvas, std::int32_t slot, const gui_canvas::TextRendererState& saved);

// True for "gui-canvas-check" (arguments are ignored).
bool GuiCanvasCheckCommand(std::string_view name, const std::vector<std::string>& args);

}  // namespace tdm::test
