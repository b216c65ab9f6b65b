// The display checks of scripts: the state the renderer's display set-up
// leaves, the graphics libraries in the process, and the JPEG paths.
//
// "display-contract" logs "autotest: PASS|FAILED display-contract modes=%d
// surface=%d format=%d window=%d buffers=%d" (modes: the four display mode
// flags set; surface: surface 0 in use with the renderer's size, pitch
// 2 x width and position (0, 0); format: RGB555 with green mask 0x03E0;
// window: the renderer's window is the game window; buffers: the world's
// 32-bit and the light's 8-bit buffers exist), and from then on every
// renderer destruction logs "autotest: PASS|FAILED display-destroyed" by
// whether the game context's renderer slot is empty at that moment.
//
// "graphics-modules" reports which of four graphics libraries of the original
// platform are loaded; none of them exists here, so the line is
// "autotest: graphics-modules loaded=0 game-dir=0" (a report, not a check).
//
// "display-jpeg <name>" (name of a-z, 0-9 and "_", possibly empty) writes
// "captures/<name>_rect.jpg", "_surface.jpg", "_bands.jpg" and "_bgr.jpg"
// through the renderer's crop, surface and blue-green-red writers and one
// photo under the next free snapshot name in "photos" (deleted again), reads
// them back and logs "autotest: PASS|FAILED display-jpeg <rect> <surface>
// decoded crop/surface/bands/photo/BGR". The renderer is left as found: the
// pending shot request, the extra surface freed, target 0. A bad name is
// refused before any file is touched. Listing "photos" goes through the
// checked directory listing; a failure fails "photo".
//
// Main thread, inside the game core's update.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tdm::test {

// True for "display-contract", "graphics-modules" and "display-jpeg".
bool DisplayCommand(std::string_view name, const std::vector<std::string>& args);

// Installs the renderer-destruct hook of "display-destroyed"; true. Called
// by the script runner's start-up.
bool InstallDisplayDestroyedCheck();

}  // namespace tdm::test
