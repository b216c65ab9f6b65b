// The GUI manager's dialogs: opening templates by name with an owner,
// closing them by name, index, owner or all at once, their order, their
// stored positions, slides, the script values and the panel toggles.
#include <algorithm>

#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "object/Base.h"
#include "render/Renderer.h"
#include "ui/GuiGameCore.h"
#include "ui/GuiSaveSlots.h"
#include "ui/GuiSound.h"
#include "ui/UiCounters.h"
#include "ui/containers/GuiDialog.h"
#include "ui/containers/GuiMainItem.h"
#include "ui/containers/GuiTab.h"
#include "ui/controls/GuiButton.h"
#include "ui/manager/GUIManager.h"

#include "ui/widgets/GuiListBox.h"

namespace tdm::ui {
namespace {

foundation::Counter gDialogs(kCounterGuiManagerDialogs);

constexpr std::string_view kPauseBox = "PauseBox";
constexpr std::string_view kSceneryPanel = "SceneryPanel";
constexpr std::string_view kBuildPanel = "BuildPanel";

// Dialogs opened without an owner have nobody to tell.
void TellOwner(object::Base* owner) {
    if (owner != nullptr) {
        owner->ReduceSelectionToHover();
    }
}

// The first button under `widgets` (depth first, in list order) bound to `action`.
bool HoldsButtonFor(const std::vector<GuiWidget*>& widgets, std::string_view action) {
    for (const GuiWidget* widget : widgets) {
        if (widget == nullptr) {
            continue;
        }
        if (const auto* button = dynamic_cast<const GuiButton*>(widget); button != nullptr && button->BoundTo(action)) {
            return true;
        }
        // Each of these classes has a child list of its own, so the concrete type decides which
        // one is walked. Widgets of other types leave the pointer null and end the branch.
        const std::vector<GuiWidget*>* children = nullptr;
        if (const auto* group = dynamic_cast<const GuiContainer*>(widget)) {
            children = &group->children;
        } else if (const auto* dialog = dynamic_cast<const GuiDialogData*>(widget)) {
            children = &dialog->children;
        } else if (const auto* item = dynamic_cast<const GuiMainItemData*>(widget)) {
            children = &item->children;
        } else if (const auto* tab = dynamic_cast<const GuiTabData*>(widget)) {
            children = &tab->children;
        } else if (const auto* window = dynamic_cast<const GuiTabWindowData*>(widget)) {
            // The tabs are copied into a list of plain widget pointers, the type the recursion
            // takes.
            const std::vector<GuiWidget*> tabs(window->tabs.begin(), window->tabs.end());
            if (HoldsButtonFor(tabs, action)) {
                return true;
            }
        }
        if (children != nullptr && HoldsButtonFor(*children, action)) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Looks at the template, so the dialog need not be open. An unknown name gives false and is not
// logged.
bool GUIManager::DialogHasSellButton(std::string_view name) const {
    const GuiDialog* dialog = FindTemplate(name);
    return dialog != nullptr && HoldsButtonFor(dialog->children, "SellButton");
}

GuiDialog* GUIManager::FindTemplate(std::string_view name) const {
    for (GuiDialog* dialog : templates_) {
        if (dialog->name == name) {
            return dialog;
        }
    }
    return nullptr;
}

void GUIManager::ReportMissingDialog(std::string_view name) {
    // Each missing name is logged once, however often a script or button asks for it.
    if (std::find(missingReported_.begin(), missingReported_.end(), name) != missingReported_.end()) {
        return;
    }
    missingReported_.emplace_back(name);
    // The length is passed along because a string_view need not end in a null character.
    foundation::LogPrint("gui: no dialog %.*s in the layouts", static_cast<int>(name.size()), name.data());
}

// Finds entries in any state, those marked as closing included. With several of one name the
// frontmost is returned, as new entries go to the front.
DialogEntry* GUIManager::FindEntry(std::string_view name) {
    for (DialogEntry& entry : open_) {
        if (entry.dialog->name == name) {
            return &entry;
        }
    }
    return nullptr;
}

const DialogEntry* GUIManager::FindEntry(std::string_view name) const {
    // Reuses the other overload, which only reads, and the result becomes const again on return.
    return const_cast<GUIManager*>(this)->FindEntry(name);
}

// Hides the dialog and gives up its surface, but the entry itself remains in open_; taking it out
// is up to the caller.
void GUIManager::RemoveEntry(DialogEntry& entry) {
    entry.dialog->SetVisible(false);
    FreeSurface(entry.surface);
}

// Only marks the entry. It stays in open_ with its surface, so the loops below can close entries
// while they walk the list, and FindEntry still finds it afterwards.
void GUIManager::CloseEntry(DialogEntry& entry, bool store_position) {
    entry.state = kDialogClosing;
    if (store_position) {
        RememberDialogPosition(entry.dialog->rect, entry.dialog->dialogId);
    }
    TellOwner(entry.owner);
}

bool GUIManager::OpenDialog(std::string_view name, object::Base* owner, bool modal) {
    gDialogs.Bump();
    GuiDialog* dialog = FindTemplate(name);
    if (dialog == nullptr) {
        ReportMissingDialog(name);
        return false;
    }
    // The same template for the same owner is not listed twice; the call succeeds and changes
    // nothing in the list. Calls without an owner skip this test and reach the replacement below.
    if (owner != nullptr) {
        for (const DialogEntry& entry : open_) {
            if (entry.dialog == dialog && entry.owner == owner) {
                return true;
            }
        }
    }
    // A listed dialog with the same id makes way for the new one. Its position is not stored here,
    // unlike in CloseEntry.
    for (DialogEntry& entry : open_) {
        if (entry.dialog->dialogId == dialog->dialogId) {
            entry.state = kDialogClosing;
            TellOwner(entry.owner);
            break;
        }
    }
    DialogEntry entry;
    entry.dialog = dialog;
    const std::int32_t width = dialog->rect.right - dialog->rect.left;
    const std::int32_t height = dialog->rect.bottom - dialog->rect.top;
    foundation::Settings* settings = Options();
    // Only movable, non-modal dialogs outside the menus return to the place the player left them.
    if (!modal && dialog->movable && !InMenus() && settings != nullptr) {
        std::int32_t x = 0;
        std::int32_t y = 0;
        // The stored place is used only if the dialog ends short of the right and bottom screen
        // edges. On a screen 800 wide, a dialog of width 200 is accepted at x 599 but not at 600,
        // and then keeps the place it has.
        if (settings->GetDialogPosition(dialog->dialogId, x, y) && x + width < ScreenWidth() &&
            y + height < ScreenHeight()) {
            // MoveBy takes a distance, so going from 100 to a stored 250 passes 150.
            dialog->MoveBy(x - dialog->rect.left, y - dialog->rect.top);
        }
    }
    // Made after the move, because the surface's origin is taken from the dialog's final
    // rectangle.
    if (renderer_ != nullptr) {
        entry.surface = renderer_->CreateSurface(width, height);
        ClearSurface(entry.surface);
        renderer_->SetSurfaceOrigin(entry.surface, dialog->rect.left, dialog->rect.top);
    }
    entry.owner = owner;
    // The front of the list is the topmost dialog: Compose draws from the back, and
    // CloseFrontDialog takes the first entry.
    open_.push_front(entry);
    dialog->Invalidate();
    dialog->SetParentOrigin(0, 0);
    dialog->modal = modal;
    return true;
}

bool GUIManager::OpenDialogWithValue(std::string_view name, std::intptr_t value, object::Base* owner, bool modal) {
    gDialogs.Bump();
    // Stored before the dialog opens, so that the value is in place during the opening. There is
    // one value for all dialogs: the next call replaces it, and it stays set when the opening
    // fails.
    dialogValue_ = value;
    return OpenDialog(name, owner, modal);
}

bool GUIManager::OpenDialogWithData(std::string_view name, const void* data, object::Base* owner, bool modal) {
    gDialogs.Bump();
    // Only the pointer is kept, so the data must outlive its use by the dialog.
    dialogData_ = data;
    return OpenDialog(name, owner, modal);
}

// The result tells which way the toggle went: false after closing, true after the request to open.
bool GUIManager::ToggleDialog(std::string_view name, object::Base* owner, bool modal) {
    gDialogs.Bump();
    if (IsDialogOpen(name)) {
        CloseDialog(name);
        return false;
    }
    OpenDialog(name, owner, modal);
    return true;
}

bool GUIManager::CloseDialog(std::string_view name) {
    gDialogs.Bump();
    DialogEntry* entry = FindEntry(name);
    if (entry == nullptr) {
        return false;
    }
    // In the menus the position is not stored, as the dialogs there do not return to one.
    CloseEntry(*entry, !InMenus());
    return true;
}

bool GUIManager::CloseDialogByIndex(std::int32_t index) {
    gDialogs.Bump();
    for (DialogEntry& entry : open_) {
        if (entry.dialog->dialogNumber == index) {
            CloseEntry(entry, !InMenus());
            return true;
        }
    }
    // An index that matches no listed dialog closes all of them, and the result is false.
    CloseAllDialogs();
    return false;
}

// A null owner matches the dialogs that were opened without one.
bool GUIManager::CloseDialogsOfOwner(const object::Base* owner) {
    gDialogs.Bump();
    bool closed = false;
    for (DialogEntry& entry : open_) {
        if (entry.owner == owner) {
            CloseEntry(entry, !InMenus());
            closed = true;
        }
    }
    return closed;
}

void GUIManager::CloseAllDialogs() {
    gDialogs.Bump();
    for (DialogEntry& entry : open_) {
        CloseEntry(entry, !InMenus());
    }
}

// Considers the topmost entry alone. If that one is closing, sliding or modal, nothing happens,
// and the dialogs behind it are not tried. The position is not stored.
void GUIManager::CloseFrontDialog() {
    gDialogs.Bump();
    if (open_.empty()) {
        return;
    }
    DialogEntry& front = open_.front();
    if (front.state == kDialogOpen && !front.dialog->sliding && !front.dialog->modal) {
        CloseEntry(front, false);
    }
}

void GUIManager::OpenPauseBox() {
    gDialogs.Bump();
    // The pause box does not open over the result of a scenario.
    if (FindEntry("ScenarioWon") == nullptr && FindEntry("ScenarioLost") == nullptr) {
        OpenDialog(kPauseBox, nullptr, true);
    }
}

void GUIManager::ClosePauseBox() {
    gDialogs.Bump();
    CloseDialog(kPauseBox);
}

// Also true for a dialog marked as closing, until its entry leaves the list.
bool GUIManager::IsDialogOpen(std::string_view name) const {
    gDialogs.Bump();
    return FindEntry(name) != nullptr;
}

// Unlike IsDialogOpen, this leaves out entries that are closing, so a modal dialog stops blocking
// as soon as it is told to close.
bool GUIManager::IsModalDialogOpen() const {
    gDialogs.Bump();
    return std::any_of(open_.begin(), open_.end(), [](const DialogEntry& entry) {
        return entry.state == kDialogOpen && entry.dialog->modal;
    });
}

std::int32_t GUIManager::GetDialogSlideState(std::string_view name) const {
    gDialogs.Bump();
    const DialogEntry* entry = FindEntry(name);
    // A dialog that is not listed reads 0, the same as one whose slide state is 0.
    return entry != nullptr ? entry->dialog->slideState : 0;
}

void GUIManager::SetDialogSlideState(std::string_view name, std::int32_t value) {
    gDialogs.Bump();
    if (DialogEntry* entry = FindEntry(name)) {
        entry->dialog->slideState = value;
    }
}

// Acts on a listed dialog only, so a dialog has to be opened before it can slide in.
void GUIManager::SlideDialog(std::string_view name, std::int32_t kind, float duration, std::int32_t offset) {
    gDialogs.Bump();
    if (DialogEntry* entry = FindEntry(name)) {
        entry->dialog->StartSlide(kind, duration, offset);
    }
}

void GUIManager::SendToDialog(std::string_view name, std::int32_t value) {
    gDialogs.Bump();
    if (DialogEntry* entry = FindEntry(name)) {
        entry->dialog->ReceiveValue(value);
    }
}

void GUIManager::InvalidateDialog(std::string_view name, bool clear_surface) {
    gDialogs.Bump();
    DialogEntry* entry = FindEntry(name);
    // A closing dialog is left as it is.
    if (entry == nullptr || entry->state != kDialogOpen) {
        return;
    }
    if (clear_surface) {
        ClearSurface(entry->surface);
    }
    entry->dialog->Invalidate();
}

// Reaches every listed dialog, the closing ones included, where InvalidateDialog and
// RefreshOpenDialogs skip those.
void GUIManager::InvalidateOpenDialogs(bool clear_surface) {
    gDialogs.Bump();
    for (DialogEntry& entry : open_) {
        if (clear_surface) {
            ClearSurface(entry.surface);
        }
        entry.dialog->Invalidate();
    }
}

void GUIManager::RefreshOpenDialogs() {
    gDialogs.Bump();
    // The loop sets the current owner to that of each dialog it refreshes. Putting the old one
    // back lets a caller that is in the middle of its own pass go on with the right owner.
    object::Base* const saved = currentOwner_;
    for (DialogEntry& entry : open_) {
        if (entry.state != kDialogOpen) {
            continue;
        }
        currentOwner_ = entry.owner;
        entry.dialog->Refresh();
        ClearSurface(entry.surface);
        entry.dialog->Invalidate();
    }
    currentOwner_ = saved;
}

void GUIManager::RememberDialogPosition(const foundation::Rect& rect, std::int32_t dialog_id) {
    gDialogs.Bump();
    // Checked here as well as in the closing methods, because other callers may store a position
    // directly.
    if (InMenus()) {
        return;
    }
    if (foundation::Settings* settings = Options()) {
        settings->SetDialogPosition(rect.left, rect.top, dialog_id);
    }
}

void GUIManager::SetScriptValue(std::int32_t index, std::int32_t value) {
    gDialogs.Bump();
    if (index < 0 || index >= kScriptValueCount) {
        return;
    }
    // Compared before the store, as the cases below need to know whether the value is new.
    const bool changed = scriptValues_[static_cast<std::size_t>(index)] != value;
    scriptValues_[static_cast<std::size_t>(index)] = value;
    switch (index) {
        // What follows a store depends on the index. 1, 2 and 10 refresh the open dialogs and 6
        // redraws one dialog, both only on a change; 7, 9 and 12 are just stored. Any other index
        // invalidates all listed dialogs, even when the value is the same: writing 5 to index 3
        // twice does so twice.
        case 1:
        case 2:
        case 10:
            if (changed) {
                RefreshOpenDialogs();
            }
            break;
        case 6:
            if (changed) {
                InvalidateDialog("ObjectBrowser", false);
            }
            break;
        case 7:
        case 9:
        case 12:
            break;
        default:
            for (DialogEntry& entry : open_) {
                entry.dialog->Invalidate();
            }
            break;
    }
}

std::int32_t GUIManager::ScriptValue(std::int32_t index) const {
    if (index < 0 || index >= kScriptValueCount) {
        // An index out of range reads 0, which a caller cannot tell from a stored 0.
        return 0;
    }
    return scriptValues_[static_cast<std::size_t>(index)];
}

GuiWidget* GUIManager::FindListBox(std::string_view name) const {
    gDialogs.Bump();
    for (const std::unique_ptr<GuiWidget>& widget : widgets_) {
        // Two unrelated classes can carry the list box kind, and each has its own name field,
        // hence the two casts below.
        if (widget->kind != kKindListBox) {
            continue;
        }
        if (const auto* container = dynamic_cast<const GuiContainer*>(widget.get());
            container != nullptr && container->name == name) {
            return widget.get();
        }
        if (const auto* list = dynamic_cast<const GuiListBox*>(widget.get()); list != nullptr && list->name == name) {
            return widget.get();
        }
    }
    return nullptr;
}

// ---- Panel toggles.

void GUIManager::PlaySample(std::string_view sample, float volume) {
    if (sound_ != nullptr) {
        sound_->PlaySample(sample, volume);
    }
}

// The toggles call this before they change anything, so a refused one leaves dialogs and mode
// alone. The player hears the refusal; the panel's name is used only for the log.
bool GUIManager::PanelToggleBlocked(const char* panel) {
    const bool camera = currentMode_ == kModeCamera;
    if (camera || IsModalDialogOpen()) {
        PlaySample("click_bad_01", 1.0f);
        foundation::LogPrint("gui: %s refused: %s", panel, camera ? "the camera is on" : "a modal dialog is open");
        return true;
    }
    return false;
}

void GUIManager::ToggleBuildPanel() {
    gDialogs.Bump();
    if (PanelToggleBlocked("build panel")) {
        return;
    }
    requestedMode_ = kModeDefault;
    // Taken before the closing, since a closing entry stays listed and the answer afterwards would
    // not show what the toggle has to do. Opening thus replaces all other dialogs, and a second
    // toggle leaves none open.
    const bool was_open = IsDialogOpen(kBuildPanel);
    CloseAllDialogs();
    if (!was_open) {
        OpenDialog(kBuildPanel, nullptr, false);
    }
}

void GUIManager::ToggleSceneryPanel() {
    gDialogs.Bump();
    if (PanelToggleBlocked("scenery panel")) {
        return;
    }
    if (IsDialogOpen(kSceneryPanel)) {
        // The panel slides out instead of being closed here, so its entry is still listed when
        // this returns.
        SlideDialog(kSceneryPanel, kSlideOut, 1.0f, 0);
        requestedMode_ = kModeDefault;
        return;
    }
    CloseDialog(kBuildPanel);
    SetButtonImage("MinSceneryPanel", "UI3_sc_in");
    OpenDialog(kSceneryPanel, nullptr, false);
    // Comes after OpenDialog because SlideDialog ignores a dialog that is not in the list.
    SlideDialog(kSceneryPanel, kSlideIn, 1.0f, 0);
}

void GUIManager::ToggleInGameOptions() {
    gDialogs.Bump();
    if (PanelToggleBlocked("options")) {
        return;
    }
    if (IsDialogOpen("InGameOptions")) {
        CloseDialog("InGameOptions");
        return;
    }
    OpenDialog("InGameOptions", nullptr, false);
    // Sent after the opening; a value for a dialog that is not listed is dropped.
    SendToDialog("InGameOptions", 0);
}

void GUIManager::ToggleLoadMenu() {
    gDialogs.Bump();
    if (PanelToggleBlocked("load menu")) {
        return;
    }
    if (IsDialogOpen("LoadGameMenu")) {
        CloseDialog("LoadGameMenu");
        return;
    }
    // The load and save menus replace each other.
    CloseDialog("SaveGameMenu");
    GuiSaveSlots* slots = GetGuiSaveSlots();
    // The slots are scanned before the menu opens, and the list is filled once the dialog is
    // there. Without save slots the menu still opens.
    if (slots != nullptr) {
        slots->RescanSaveSlots();
    }
    OpenDialog("LoadGameMenu", nullptr, false);
    if (slots != nullptr) {
        slots->FillLoadList();
    }
    foundation::LogPrint("gui: load menu opened");
}

void GUIManager::ToggleSaveMenu() {
    gDialogs.Bump();
    if (PanelToggleBlocked("save menu")) {
        return;
    }
    if (IsDialogOpen("SaveGameMenu")) {
        CloseDialog("SaveGameMenu");
        return;
    }
    // Same order as in ToggleLoadMenu: close the other menu, scan, open, then fill.
    CloseDialog("LoadGameMenu");
    GuiSaveSlots* slots = GetGuiSaveSlots();
    if (slots != nullptr) {
        slots->RescanSaveSlots();
    }
    OpenDialog("SaveGameMenu", nullptr, false);
    if (slots != nullptr) {
        slots->FillSaveList();
    }
    foundation::LogPrint("gui: save menu opened");
}

void GUIManager::ToggleMusicPanel() {
    gDialogs.Bump();
    if (PanelToggleBlocked("music panel")) {
        return;
    }
    // Kept in a variable because IsDialogOpen would still say true right after CloseDialog, and
    // the sound side would be told the wrong state.
    const bool was_open = IsDialogOpen("MP3Panel");
    if (was_open) {
        CloseDialog("MP3Panel");
    } else {
        OpenDialog("MP3Panel", nullptr, false);
    }
    if (sound_ != nullptr) {
        sound_->SetMusicPanelOpen(!was_open);
    }
}

}  // namespace tdm::ui
