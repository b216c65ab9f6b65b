/*
 * Two counter drivers exercise the GUI manager held by the game context. One calls a panel
 * operation picked by index, the other compares the open-dialog list with the manager's own
 * queries. Both report through the two counters defined at file level, and
 * InstallGuiManagerDrivers must run first to bind them to their counter ids.
 */
#include "ui/manager/GuiManagerDrivers.h"

#include <string>

#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "ui/UiCounters.h"
#include "ui/containers/GuiDialog.h"
#include "ui/manager/GUIManager.h"

namespace tdm::ui {
namespace {

foundation::Counter gPanels(kCounterGuiManagerPanelsDrive);
foundation::Counter gLive(kCounterGuiManagerDialogsLive);

using Toggle = void (*)(GUIManager& gui);
constexpr Toggle kPanelToggles[] = {
    [](GUIManager& gui) { gui.ToggleLoadMenu(); },   [](GUIManager& gui) { gui.ToggleSaveMenu(); },
    [](GUIManager& gui) { gui.ToggleInGameOptions(); }, [](GUIManager& gui) { gui.ToggleMusicPanel(); },
    [](GUIManager& gui) { gui.ToggleBuildPanel(); }, [](GUIManager& gui) { gui.ToggleSceneryPanel(); },
    [](GUIManager& gui) { gui.OpenPauseBox(); },     [](GUIManager& gui) { gui.ClosePauseBox(); },
};

// The index is checked before the table is read, so -1 or 8 records a failed check and calls
// nothing. Without a manager a valid index still bumps the counter.
void DrivePanels(std::int32_t index) {
    GUIManager* gui = game::GetGuiManager();
    if (index < 0 || index >= static_cast<std::int32_t>(std::size(kPanelToggles))) {
        gPanels.Check(false, "index");
        return;
    }
    if (gui != nullptr) {
        kPanelToggles[index](*gui);
    }
    gPanels.Bump();
}

void DriveDialogsLive(std::int32_t expected) {
    GUIManager* gui = game::GetGuiManager();
    if (gui == nullptr) {
        gLive.Check(false, "entries=0");
        return;
    }
    bool ok = true;
    for (const DialogEntry& entry : gui->OpenDialogs()) {
        const std::string& name = entry.dialog->name;
        // If two open entries share a name, the slide state is compared with the first of them,
        // not with the outer loop's entry.
        const DialogEntry* first = nullptr;
        for (const DialogEntry& other : gui->OpenDialogs()) {
            if (other.dialog->name == name) {
                first = &other;
                break;
            }
        }
        ok = ok && gui->IsDialogOpen(name) == (first != nullptr);
        ok = ok && first != nullptr && gui->GetDialogSlideState(name) == first->dialog->slideState;
        ok = ok && name != "__missing_dialog__";
    }
    // The loop has ruled this name out of the list, so the query has to deny it.
    ok = ok && !gui->IsDialogOpen("__missing_dialog__");
    ok = ok && gui->CountOpenDialogs() == expected;
    const std::string detail = "entries=" + std::to_string(gui->CountOpenDialogs());
    gLive.Check(ok, detail.c_str());
}

}  // namespace

bool InstallGuiManagerDrivers() {
    foundation::SetCounterDriver(kCounterGuiManagerPanelsDrive, &DrivePanels);
    foundation::SetCounterDriver(kCounterGuiManagerDialogsLive, &DriveDialogsLive);
    return true;
}

}  // namespace tdm::ui
