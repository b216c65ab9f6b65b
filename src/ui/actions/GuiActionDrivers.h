// The automatic-test drivers of the GUI actions, run by "call-drive". Each
// of the sixteen counters (GuiActionExitDialogResume, GuiActionClosePause,
// GuiActionConfirmSell, GuiActionBreakObject, GuiActionCallRepair,
// GuiActionCallCleaner, GuiActionOpenBuilding, GuiActionCloseBuilding,
// GuiActionHireNewStaff, GuiActionDismissConfirm, GuiActionIncStaffHours,
// GuiActionDecStaffHours, GuiActionSetStaffWages, GuiActionSetStaffShift,
// GuiActionStaffSetAllWages, GuiActionStaffSetAllShift) performs its action
// for the live object of the id it is given, as the object's dialog would,
// with -1 for the dialog number (every dialog closes where the action closes
// its own); GuiActionHireNewStaff's argument is the profession as well.
// Without a world or such an object they log "autotest: FAILED GuiAction
// command driver needs gameplay and an object id" (GuiActionConfirmSell:
// "autotest: FAILED GuiActionConfirmSell needs gameplay and an object id")
// and do nothing. The GUI manager's owner and script values 11 and 12 are
// put back after the call.
//
// Main thread only.
#pragma once

namespace tdm::ui {

// Start-up step: installs every driver; true.
bool InstallGuiActionDrivers();

}  // namespace tdm::ui
