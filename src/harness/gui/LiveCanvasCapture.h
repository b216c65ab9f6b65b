// The live capture of the GUI canvas check: while it is on, the sprite
// observer, the text-draw hooks and the fill observer of the live pipeline
// report to it, and it writes every reported call down as a
// RecordedCanvasCall, field for field as a recording canvas would write the
// same operation, then passes the call on to the observer that was
// installed before it. Beginning while on ends the first capture; ending
// puts the saved observers back. The calls stay readable until the next
// begin.
//
// It also keeps, for every instance creation, the instance's sprite and that
// sprite's reference count right after the creation, so that
// CountLeakedSpriteReferences tells how many sprites hold more (or fewer)
// references than before the first of their instances existed. Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/canvas/RecordedCanvasCall.h"
#include "render/canvas/RecordingCanvas.h"

namespace tdm::render {
class SpriteInstance;
}  // namespace tdm::render

namespace tdm::test {

void BeginLiveCanvasCapture();
void EndLiveCanvasCapture();
bool IsLiveCanvasCaptureOn();
const std::vector<gui_canvas::RecordedCanvasCall>& LiveCanvasCalls();

// The name an instance was created with while the capture was on, else the
// instance's own name.
std::string LiveInstanceName(const render::SpriteInstance& instance);

// The settings of the live text layout of a slot; zeros without one.
gui_canvas::TextRendererState SnapshotTextLayout(std::int32_t slot);

// Sprites whose reference count now differs from before their first
// captured instance.
std::int32_t CountLeakedSpriteReferences();

}  // namespace tdm::test
