/*
 * Lets scripts drive GUI dialogs and read GUI values. GuiDialogCommand carries out the commands
 * and logs their outcome, while ReadGuiProbe hands back a single number and logs nothing itself.
 * Both build their readers anew on each call and obtain the GUI manager through them, stopping
 * when there is none. Commands that act on one dialog share a single lookup by name before they
 * branch.
 */
#include "harness/gui/GuiDialogCommand.h"

#include <cstdlib>

#include "foundation/Log.h"
#include "harness/gui/GuiReaders.h"
#include "harness/gui/WidgetSelector.h"
#include "harness/runner/ScriptInput.h"
#include "ui/containers/GuiDialog.h"
#include "ui/manager/GUIManager.h"
#include "ui/modes/ToolModes.h"

namespace tdm::test {
namespace {

// The limit itself is still accepted: 1000 photos are reported, 1001 make the probe fail.
constexpr std::size_t kCameraPhotoLimit = 1000;

// Has to match the branches of GuiDialogCommand. A name added here without a branch of its own
// would end in the last else and run as gui-move.
bool IsDialogCommand(std::string_view name) {
    return name == "gui-open" || name == "gui-close" || name == "gui-move" || name == "gui-state" ||
           name == "gui-animate" || name == "gui-close-all";
}

void StateCommand(const GuiReaders& readers, ui::GUIManager& manager, const std::vector<std::string>& args) {
    OpenDialogSummary summary;
    // Everything below depends on the summary, so an unreadable list ends the command with no
    // state line at all.
    if (!readers.SummarizeOpenDialogs(manager, summary)) {
        foundation::LogPrint("autotest: FAILED gui-state - open-dialogs list unreadable");
        return;
    }
    foundation::LogPrint(
        "autotest: gui-state entries=%d open=%d animating=%d mode=%d requested=%d selection=%d hash=%u ctx0=%d "
        "ctx5=%d ctx9=%d ctx10=%d ctx11=%d ctx12=%d",
        static_cast<int>(summary.entries), static_cast<int>(summary.open), static_cast<int>(summary.animating),
        manager.CurrentMode(), manager.RequestedMode(), GuiSelection(manager), summary.hash, manager.ScriptValue(0),
        manager.ScriptValue(5), manager.ScriptValue(9), manager.ScriptValue(10), manager.ScriptValue(11),
        manager.ScriptValue(12));
    // The dialog name is optional. By now the general line is out, so an unknown name adds a
    // FAILED line after it.
    if (args.empty()) {
        return;
    }
    const ui::GuiDialog* dialog = readers.FindDialogByName(manager, args[0]);
    if (dialog == nullptr) {
        foundation::LogPrint("autotest: FAILED gui-state no dialog named %s", args[0].c_str());
        return;
    }
    // A dialog can be known by name yet have no open entry. It is then logged with entry=0,
    // state=-1 and provider=0, while visible still comes from the dialog itself.
    const ui::DialogEntry* entry = readers.FindOpenEntry(manager, dialog);
    foundation::LogPrint("autotest: gui-state-dialog %s entry=%d state=%d visible=%d provider=%d", args[0].c_str(),
                         entry != nullptr ? 1 : 0, entry != nullptr ? entry->state : -1, dialog->visible ? 1 : 0,
                         entry != nullptr && entry->owner != nullptr ? 1 : 0);
}

void MoveCommand(const GuiReaders& readers, ui::GuiDialog* dialog, const std::vector<std::string>& args) {
    // Needs at least one argument, which the caller has checked. The first word is the dialog, and
    // the rest form the widget selector: "gui-move shop a b" selects with "a b".
    const std::vector<std::string> selector(args.begin() + 1, args.end());
    std::string error;
    const ui::GuiWidget* widget = ResolveWidgetSelector(readers, dialog, selector, error);
    if (widget == nullptr) {
        foundation::LogPrint("autotest: FAILED gui-move %s: %s", args[0].c_str(), error.c_str());
        return;
    }
    const auto [x, y] = WidgetCentre(*widget);
    ScriptInput* input = GetScriptInput();
    if (input == nullptr) {
        foundation::LogPrint("autotest: FAILED gui-move %s: no input yet", args[0].c_str());
        return;
    }
    // Sets the position only; no button is pressed here.
    input->SetMouseOverride(x, y);
    foundation::LogPrint("autotest: gui-move %s x=%d y=%d type=%d", args[0].c_str(), x, y, widget->kind);
}

// The camera mode's photo thumbnails, -1 outside the camera mode; false
// past the limit.
bool CameraPhotos(const GuiReaders& readers, const ui::GUIManager& manager, double& value) {
    const auto* camera = dynamic_cast<const ui::GuiModeCamera*>(manager.Mode());
    // The cast gives null for any other mode object. The mode number, the cast and the readability
    // test must all pass before the photo strip is touched.
    if (manager.CurrentMode() != ui::kModeCamera || camera == nullptr || !readers.Map().IsReadableObject(camera)) {
        // Being outside the camera mode is a valid reading, so this returns true with -1, unlike
        // the limit below, which returns false and leaves value alone.
        value = -1;
        return true;
    }
    if (camera->photoStrip.size() > kCameraPhotoLimit) {
        return false;
    }
    value = static_cast<double>(camera->photoStrip.size());
    return true;
}

}  // namespace

bool GuiDialogCommand(std::string_view name, const std::vector<std::string>& args) {
    if (!IsDialogCommand(name)) {
        return false;
    }
    // A copy that ends in a zero, as the %s of the log lines needs.
    const std::string command(name);
    const GuiReaders readers;
    ui::GUIManager* manager = GetGuiManagerSafe(readers);
    if (manager == nullptr) {
        foundation::LogPrint("autotest: FAILED %s - no GUI manager yet", command.c_str());
        return true;
    }
    // This and gui-close-all are handled ahead of the argument test because they work without a
    // dialog name.
    if (name == "gui-state") {
        StateCommand(readers, *manager, args);
        return true;
    }
    if (name == "gui-close-all") {
        manager->CloseAllDialogs();
        foundation::LogPrint("autotest: gui-close-all");
        return true;
    }
    if (args.empty()) {
        foundation::LogPrint("autotest: FAILED %s needs a dialog name", command.c_str());
        return true;
    }
    // One lookup for open, close, animate and move, so an unknown name is reported in one place
    // and the branches below can rely on a dialog.
    ui::GuiDialog* dialog = readers.FindDialogByName(*manager, args[0]);
    if (dialog == nullptr) {
        foundation::LogPrint("autotest: FAILED %s no dialog named %s", command.c_str(), args[0].c_str());
        return true;
    }
    if (name == "gui-open") {
        // Only the exact word "modal" counts; any other second word opens the dialog as not modal.
        const bool modal = args.size() > 1 && args[1] == "modal";
        const bool result = manager->OpenDialog(args[0], nullptr, modal);
        foundation::LogPrint("autotest: gui-open %s modal=%d result=%d", args[0].c_str(), modal ? 1 : 0,
                             result ? 1 : 0);
    } else if (name == "gui-close") {
        const bool result = manager->CloseDialog(args[0]);
        foundation::LogPrint("autotest: gui-close %s result=%d", args[0].c_str(), result ? 1 : 0);
    } else if (name == "gui-animate") {
        if (args.size() < 3) {
            foundation::LogPrint("autotest: FAILED gui-animate needs <dialog> <type> <seconds> [delay]");
            return true;
        }
        // Text that does not start with a number reads as 0 here, as do the seconds and the delay,
        // so a mistyped value is not reported as an error.
        const auto type = static_cast<std::int32_t>(std::strtol(args[1].c_str(), nullptr, 10));
        const auto seconds = static_cast<float>(std::strtod(args[2].c_str(), nullptr));
        const auto delay = args.size() > 3 ? static_cast<std::int32_t>(std::strtol(args[3].c_str(), nullptr, 10)) : 0;
        manager->SlideDialog(args[0], type, seconds, delay);
        // Seconds are logged as the script wrote them, not as the parsed float, so "0.10" stays
        // "0.10".
        foundation::LogPrint("autotest: gui-animate %s type=%d seconds=%s delay=%d", args[0].c_str(), type,
                             args[2].c_str(), delay);
    } else {
        // The one name left at this point is gui-move.
        MoveCommand(readers, dialog, args);
    }
    return true;
}

bool ReadGuiProbe(std::string_view name, double& value) {
    if (!name.starts_with("gui-")) {
        return false;
    }
    const GuiReaders readers;
    const ui::GUIManager* manager = GetGuiManagerSafe(readers);
    OpenDialogSummary summary;
    // The summary is made for every probe, so an unreadable dialog list also fails those that do
    // not use it, such as gui-mode.
    if (manager == nullptr || !readers.SummarizeOpenDialogs(*manager, summary)) {
        return false;
    }
    if (name == "gui-entries") {
        value = summary.entries;
    } else if (name == "gui-open-dialogs") {
        value = summary.open;
    } else if (name == "gui-animating") {
        value = summary.animating;
    } else if (name == "gui-mode") {
        value = manager->CurrentMode();
    } else if (name == "gui-photos-composed") {
        // A static count, so it can be read in any mode and needs no camera object.
        value = ui::GuiModeCamera::AlbumComposeCount();
    } else if (name == "gui-camera-photos") {
        return CameraPhotos(readers, *manager, value);
    } else if (name == "gui-mode-requested") {
        value = manager->RequestedMode();
    } else if (name == "gui-selection") {
        value = GuiSelection(*manager);
    } else if (name == "gui-hash") {
        value = summary.hash;
    } else if (name.starts_with("gui-context-")) {
        // The prefix "gui-context-" is 12 characters long, so "gui-context-10" leaves "10" and
        // reads script value 10.
        const std::string rest(name.substr(12));
        const long index = std::strtol(rest.c_str(), nullptr, 10);
        // Checked while still a long, before the narrowing cast, so a huge number cannot wrap into
        // the valid range. A rest without digits reads as index 0.
        if (index < 0 || index >= ui::kScriptValueCount) {
            return false;
        }
        value = manager->ScriptValue(static_cast<std::int32_t>(index));
    } else {
        return false;
    }
    return true;
}

}  // namespace tdm::test
