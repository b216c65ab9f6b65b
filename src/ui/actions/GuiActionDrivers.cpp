/*
 * Lets a counter's driver run one GUI action on a live object, as a button in that object's dialog
 * would. InstallGuiActionDrivers registers one DriveAt instance per table row; each passes its row
 * index to Drive, which looks the object up and leaves the call to RunForObject. RunForObject
 * lends the object to the GUI manager as owner and selection, calls GuiActions::Perform and puts
 * the old values back.
 */
#include "ui/actions/GuiActionDrivers.h"

#include <array>
#include <cstdint>
#include <utility>

#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/Log.h"
#include "object/Base.h"
#include "object/Manager.h"
#include "ui/actions/GuiActions.h"
#include "ui/manager/GUIManager.h"

namespace tdm::ui {
namespace {

struct Driver {
    // The name under which the driver is registered; it has to equal the label of the counter at
    // the same index of gCounters.
    const char* counter;
    std::uint8_t code;
};

// Selling is the special row: it has its own failure text, leaves script values 11 and 12 alone
// and bumps its counter in Drive.
constexpr std::uint8_t kConfirmSell = 62;
constexpr std::uint8_t kHireNewStaff = 80;

// A row's index is also its index in gCounters and the template argument of its DriveAt, so a new
// row needs a counter at the same place and a larger array size.
constexpr std::array<Driver, 16> kDrivers = {{
    {"GuiActionExitDialogResume", 30},
    {"GuiActionClosePause", 32},
    {"GuiActionConfirmSell", kConfirmSell},
    {"GuiActionBreakObject", 63},
    {"GuiActionCallRepair", 64},
    {"GuiActionCallCleaner", 65},
    {"GuiActionOpenBuilding", 66},
    {"GuiActionCloseBuilding", 67},
    {"GuiActionHireNewStaff", kHireNewStaff},
    {"GuiActionDismissConfirm", 82},
    {"GuiActionIncStaffHours", 88},
    {"GuiActionDecStaffHours", 89},
    {"GuiActionSetStaffWages", 90},
    {"GuiActionSetStaffShift", 91},
    {"GuiActionStaffSetAllWages", 92},
    {"GuiActionStaffSetAllShift", 93},
}};

// The drivers' counters, in the table's order.
foundation::Counter gCounters[kDrivers.size()] = {
    foundation::Counter("GuiActionExitDialogResume"), foundation::Counter("GuiActionClosePause"),
    foundation::Counter("GuiActionConfirmSell"),      foundation::Counter("GuiActionBreakObject"),
    foundation::Counter("GuiActionCallRepair"),       foundation::Counter("GuiActionCallCleaner"),
    foundation::Counter("GuiActionOpenBuilding"),     foundation::Counter("GuiActionCloseBuilding"),
    foundation::Counter("GuiActionHireNewStaff"),     foundation::Counter("GuiActionDismissConfirm"),
    foundation::Counter("GuiActionIncStaffHours"),    foundation::Counter("GuiActionDecStaffHours"),
    foundation::Counter("GuiActionSetStaffWages"),    foundation::Counter("GuiActionSetStaffShift"),
    foundation::Counter("GuiActionStaffSetAllWages"), foundation::Counter("GuiActionStaffSetAllShift"),
};

object::Base* LiveObject(std::int32_t id) {
    object::Manager* objects = game::GetObjectManager();
    return game::GetWorld() != nullptr && objects != nullptr ? objects->FindById(id) : nullptr;
}

// The action for the object as its dialog's button would run it, the GUI
// manager's owner and selections put back after.
void RunForObject(const Driver& driver, object::Base& object, std::int32_t argument) {
    const bool sell = driver.code == kConfirmSell;
    // The object is both owner and selection, so the actions that read the selected id (92 and 93)
    // find it as well. Profession -1 stands for none.
    GuiActionTarget target{&object, -1, object.id};
    GUIManager* gui = game::GetGuiManager();
    object::Base* saved_owner = gui != nullptr ? gui->CurrentOwner() : nullptr;
    const std::int32_t saved_profession = gui != nullptr ? gui->ScriptValue(11) : -1;
    const std::int32_t saved_selected = gui != nullptr ? gui->ScriptValue(12) : -1;
    if (gui != nullptr) {
        target.profession = saved_profession;
    }
    if (driver.code == kHireNewStaff) {
        // The argument does double duty here: with 3, object 3 must be alive and profession 3,
        // "Rep", is hired.
        target.profession = argument;
    }
    if (gui != nullptr) {
        // Perform takes the owner from `target`; the manager's own value is set too, for code that
        // asks the host during the action.
        gui->SetCurrentOwner(&object);
        if (!sell) {
            gui->SetScriptValue(11, target.profession);
            gui->SetScriptValue(12, object.id);
        }
    }
    // Code 62 closes dialogs by owner and doesn't read the dialog number, so the 0 passed for a
    // sale has no effect.
    GuiActions::Perform(gui, target, driver.code, sell ? 0 : -1);
    if (gui != nullptr) {
        gui->SetCurrentOwner(saved_owner);
        if (!sell) {
            gui->SetScriptValue(11, saved_profession);
            gui->SetScriptValue(12, saved_selected);
        }
    }
}

void Drive(std::size_t index, std::int32_t argument) {
    const Driver& driver = kDrivers[index];
    object::Base* object = LiveObject(argument);
    if (object == nullptr) {
        if (driver.code == kConfirmSell) {
            foundation::LogPrint("autotest: FAILED GuiActionConfirmSell needs gameplay and an object id");
        } else {
            foundation::LogPrint("autotest: FAILED GuiAction command driver needs gameplay and an object id");
        }
        // Returns before the bump, so a failed drive leaves the counter as it was.
        return;
    }
    RunForObject(driver, *object, argument);
    // RunForObject reports no result: the bump says that the sale was passed to Perform, not that
    // its gate accepted it.
    if (driver.code == kConfirmSell) {
        gCounters[index].Bump();
    }
}

// A driver receives just the argument, so the row index has to be part of the function itself;
// hence one instance per row.
template <std::size_t Index>
void DriveAt(std::int32_t argument) {
    Drive(Index, argument);
}

template <std::size_t... Index>
void InstallAll(std::index_sequence<Index...>) {
    (foundation::SetCounterDriver(kDrivers[Index].counter, &DriveAt<Index>), ...);
}

}  // namespace

// The index sequence is made from the table's size, so added rows are installed without a change
// here.
bool InstallGuiActionDrivers() {
    InstallAll(std::make_index_sequence<kDrivers.size()>{});
    return true;
}

}  // namespace tdm::ui
