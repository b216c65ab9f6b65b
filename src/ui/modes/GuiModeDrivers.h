// The automatic-test drivers of the GUI modes. The harness calls a counter's
// driver with one integer; each driver below needs gameplay (a GUI manager,
// and for the placement drivers a world) and logs an "autotest: FAILED"
// line when it is missing.
//
// Main thread only.
#pragma once

namespace tdm::ui {

// GuiModeSwitch (a mode number): requests that mode; the tool modes'
// GuiModeClickEnter, GuiModeClickFocus, GuiModeClickAim and GuiModeClickCheck
// (GuiModeClickDrivers.h).
bool InstallGuiModeDrivers();

// GuiModesPlaceLive (mode 1, 4, 5, 7, 8), GuiModesPlaceLiveWheel (1, 2, 3:
// wheel +240, -240, 0 on the current building or scenery mode),
// GuiModesPlaceClickEnter (mode 1, 5, 7, 8: the cheapest priced entries
// chosen, the mode requested) and GuiModesPlaceClickFocus (the current
// placement mode: the first accepting tile brought into view), with the
// click Aim and Check and the scenery pick of GuiModeClickDrivers.h.
bool InstallGuiPlaceModeDrivers();

}  // namespace tdm::ui
