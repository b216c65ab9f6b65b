// The automatic-test drivers of the tables and their sorts.
#include "ui/widgets/GuiTableDrivers.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/Log.h"
#include "object/Base.h"
#include "object/Manager.h"
#include "ui/UiCounters.h"
#include "ui/containers/GuiDialog.h"
#include "ui/manager/GUIManager.h"
#include "ui/widgets/GuiTable.h"

namespace tdm::ui {
namespace {

// Lets automatic tests exercise staff shifts and browser sorting by object id or argument, without
// mouse input. The install functions register the drivers with their counters; a driver then looks
// up the running game's managers on each call and logs a failure when what it needs is absent.
foundation::Counter gShiftUp(kCounterGuiTableShiftUp);
foundation::Counter gShiftDown(kCounterGuiTableShiftDown);
foundation::Counter gSortTables(kCounterGuiSortTables);

// Both ends belong to the staff range: types 7 and 12 pass, 6 and 13 are refused.
constexpr std::uint8_t kFirstStaffClass = 7;
constexpr std::uint8_t kLastStaffClass = 12;

// PushStaffShift does nothing for an object that is not staff, so the type is checked here first
// to turn a wrong id into a logged failure.
void Shift(std::int32_t id, bool later) {
    const object::Manager* objects = game::GetObjectManager();
    object::Base* member =
        game::GetWorld() != nullptr && objects != nullptr ? objects->FindById(id) : nullptr;
    if (member == nullptr || member->type < kFirstStaffClass || member->type > kLastStaffClass) {
        foundation::LogPrint("autotest: FAILED GuiTable shift driver needs a staff id");
        return;
    }
    PushStaffShift(*member, later);
}

void ShiftUpDriver(std::int32_t id) {
    Shift(id, true);
}
void ShiftDownDriver(std::int32_t id) {
    Shift(id, false);
}

void SortTablesDriver(std::int32_t argument) {
    GUIManager* gui = game::GetGuiManager();
    if (gui == nullptr) {
        foundation::LogPrint("autotest: FAILED GuiSortTables requires gameplay");
        return;
    }
    // Set before any dialog opens or refreshes, so the filter columns read guest kind 1 and
    // building kind 19, today's income.
    gui->SetScriptValue(1, 1);
    gui->SetScriptValue(2, 19);
    gui->SetScriptValue(10, 6);
    if (argument == 1) {
        for (const char* dialog : {"GuestPanel", "ObjectBrowser", "StaffBrowser"}) {
            gSortTables.Check(gui->OpenDialog(dialog, nullptr, false), dialog);
        }
        return;
    }
    for (GuiDialog* dialog : gui->Templates()) {
        if (dialog->name == "ObjectBrowser") {
            dialog->ReceiveValue(1);
            // Later templates of the same name are left alone.
            break;
        }
    }
    gui->RefreshOpenDialogs();
}

}  // namespace

bool InstallGuiTableDrivers() {
    foundation::SetCounterDriver(kCounterGuiTableShiftUp, &ShiftUpDriver);
    foundation::SetCounterDriver(kCounterGuiTableShiftDown, &ShiftDownDriver);
    return true;
}

bool InstallGuiSortDriver() {
    foundation::SetCounterDriver(kCounterGuiSortTables, &SortTablesDriver);
    return true;
}

}  // namespace tdm::ui
