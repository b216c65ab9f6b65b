// The GUI manager's automatic-test drivers, run on the game core's manager
// by "call-drive": GuiManagerPanelsDrive (index 0-7: the load, save,
// options, music, build and scenery toggles, the pause box opened and
// closed) and GuiManagerDialogsLive (the open-dialog list checked against
// the queries, with the expected number of entries).
#pragma once

namespace tdm::ui {

// Start-up step: installs both drivers; true.
bool InstallGuiManagerDrivers();

}  // namespace tdm::ui
