// The driver of the counter "GuiImageBarFrame": an image and fifteen bars
// (three colour styles, five values each) and two fills that start or end
// outside it are drawn into a small test frame of the real renderer, 256 x
// 192 pixels with a guard row above and below. The check wants the guards
// untouched (the renderer clipped everything), more than 1,000 pixels
// drawn, the image sprite in the top 25 rows, every sprite reference handed
// back and the frame written as captures/gui_image_bar_frame.png; it
// reports through the counter's Check and one "autotest:
// gui-image-bar-frame" line. The renderer is left as it was found. A script
// runs it with "call-drive GuiImageBarFrame <count>": count 2 draws the
// image "UI3_bp_thumb", any other positive count "UI3_bi_sideicon_queue",
// 0 or less nothing. Main thread.
#pragma once

#include <cstdint>

namespace tdm::test {

inline constexpr char kCounterGuiImageBarFrame[] = "GuiImageBarFrame";

// Installs GuiImageBarFrameDrive as the counter's driver; false when the
// counter is not registered.
bool InstallGuiImageBarFrameDriver();
void GuiImageBarFrameDrive(std::int32_t count);

}  // namespace tdm::test
