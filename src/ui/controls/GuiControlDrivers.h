// The automatic-test drivers of the controls, run by "call-drive". The
// object drivers (GuiControlWage, GuiControlInterval, GuiControlPrice,
// GuiControlEventPrice, GuiControlVariable, GuiControlWeather,
// GuiControlToggle) take a live object's id, make it the GUI manager's
// current owner for the call and run a temporary control on it; without a
// world or such an object they log "autotest: FAILED GuiControl command
// driver needs gameplay and an object id". GuiControlSpeed writes the game
// speed variable. The check drivers (GuiRangeMusicVolume,
// GuiRangeEffectsVolume, GuiControlsSeaOn/Off, GuiControlsListOn/Off,
// GuiControlsMusicPanel) check, as often as their argument says, what a test
// script did through the real widgets just before.
//
// Main thread only.
#pragma once

namespace tdm::ui {

// Start-up step: installs every driver; true.
bool InstallGuiControlDrivers();

}  // namespace tdm::ui
