// The automatic-test drivers of the tables and their sorts.
#pragma once

namespace tdm::ui {

// Start-up step: the drivers of "GuiTableShiftUp" (shift later) and
// "GuiTableShiftDown" (shift earlier). Each takes a staff member's object id
// and pushes its "set-staff-shift" command; without a world or such a
// member it logs "autotest: FAILED GuiTable shift driver needs a staff id".
// True.
bool InstallGuiTableDrivers();
// Start-up step: the driver of "GuiSortTables". It sets script values 1 = 1,
// 2 = 19 and 10 = 6; argument 1 opens "GuestPanel", "ObjectBrowser" and
// "StaffBrowser" and records on the counter whether each opened; any other
// argument sends 1 to the first "ObjectBrowser" template and refreshes the
// open dialogs. Without a GUI manager it logs "autotest: FAILED
// GuiSortTables requires gameplay". True.
bool InstallGuiSortDriver();

}  // namespace tdm::ui
