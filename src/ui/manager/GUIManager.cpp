// The GUI manager's construction and teardown, the screen switch, the
// per-frame update with the routing of the mouse, the draw pass, the mode
// switch and the pointer tests.
#include "ui/manager/GUIManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/gui/GuiLayouts.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/Settings.h"
#include "object/Base.h"
#include "object/Manager.h"
#include "render/MapCamera.h"
#include "render/Renderer.h"
#include "render/map/MapView.h"
#include "render/sprite/SpriteBank.h"
#include "ui/GuiGameCore.h"
#include "ui/GuiSound.h"
#include "ui/UiCounters.h"
#include "ui/actions/GuiActions.h"
#include "ui/containers/GuiDialog.h"
#include "ui/containers/GuiMainItem.h"
#include "ui/controls/GuiButton.h"
#include "ui/input/Cursor.h"
#include "ui/input/Input.h"
#include "ui/manager/GuiManagerSlots.h"
#include "ui/manager/GuiMusicPanelHost.h"
#include "ui/script/GuiScriptState.h"
#include "ui/widgets/GuiText.h"
#include "weather/Weather.h"

namespace tdm::ui {
namespace {

// Owns the current screen, with its widgets, panel, dialogs and drawing surfaces, and runs it
// frame by frame. SwitchScreen empties it and rebuilds it from a layout script; Update applies
// what was requested, ticks the parts and hands out the mouse; Draw paints the result. Mode and
// size changes are only noted when asked for and carried out inside Update. open_ is ordered front
// to back: input walks it forwards, drawing backwards. currentOwner_ is set before a dialog is
// called, so that code run by the dialog can tell for whom it works.
foundation::Counter gFrame(kCounterGuiManagerFrame);
foundation::Counter gRecords(kCounterGuiRecords);

constexpr std::int32_t kNarrowScreen = 800;
constexpr std::int32_t kPanelHeightNarrow = 75;
constexpr std::int32_t kPanelHeightWide = 94;
constexpr std::int32_t kMarginNarrow = 70;
constexpr std::int32_t kMarginWide = 88;
constexpr std::int32_t kCursorSize = 32;
// HideTooltip loads this into tooltipWarm_, and Update counts it down by the frame time.
constexpr float kTooltipGrace = 2.5f;

// The frame size of a sprite of the bank (an instance is made, measured and
// released); 1 x 1 without a bank.
std::pair<std::int32_t, std::int32_t> SpriteFrameSize(const char* sprite) {
    render::SpriteBank* bank = render::SpriteBank::Get();
    if (bank == nullptr) {
        return {1, 1};
    }
    render::SpriteInstance* instance = bank->NewInstance(sprite);
    std::pair<std::int32_t, std::int32_t> size{1, 1};
    if (instance != nullptr) {
        // At least 1 in each direction, so a surface made from this size is never empty. The
        // numbers are copied out before the instance is given back.
        size = {std::max(1, static_cast<std::int32_t>(instance->FrameWidth())),
                std::max(1, static_cast<std::int32_t>(instance->FrameHeight()))};
        bank->ReleaseInstance(instance);
    }
    return size;
}

}  // namespace

// The manager makes itself the GUI host and installs its fonts first, keeping what was there
// before for the destructor to put back. The surfaces have to exist before progress_.Build, which
// is handed one of them. The music host must exist before the player that is created on it.
GUIManager::GUIManager(GuiGameCore* core, GuiSound* sound)
    : core_(core), sound_(sound), renderer_(game::GetRenderer()) {
    gFrame.Bump();
    scriptValues_[4] = -1;
    previousHost_ = SetGuiHost(this);
    previousLayouts_ = gui_canvas::SetTextLayouts(&fonts_);
    RecreateSurfaces();
    progress_.Build(ScreenWidth(), ScreenHeight(), progressSurface_);
    musicHost_ = std::make_unique<GuiMusicPanelHost>(*this);
    if (sound_ != nullptr) {
        sound_->CreateMusicPlayer(*musicHost_);
    }
    slots_ = std::make_unique<GuiManagerSlots>(*this);
}

// Undoes the constructor with the host and the text layouts restored last, so whatever runs during
// the teardown still finds this manager. Because the previous host is put back, managers that
// overlap must be destroyed in the reverse order of their creation.
GUIManager::~GUIManager() {
    gFrame.Bump();
    slots_.reset();
    // Done while the renderer's surfaces are still in place, since each entry has one of its own.
    for (DialogEntry& entry : open_) {
        RemoveEntry(entry);
    }
    open_.clear();
    currentOwner_ = nullptr;
    noticeText_.reset();
    tooltipOwner_ = nullptr;
    templates_.clear();
    widgets_.clear();
    panel_.reset();
    fonts_.Clear();
    if (mode_) {
        // The mode is told to leave before it is destroyed, as in ApplyRequestedMode.
        mode_->Exit();
        mode_.reset();
    }
    tooltip_.Destroy();
    if (sound_ != nullptr) {
        // The player was created on musicHost_, so it has to go before the host does.
        sound_->DestroyMusicPlayer();
    }
    musicHost_.reset();
    credits_.reset();
    FreeSurface(panelSurface_);
    FreeSurface(cursorSurface_);
    FreeSurface(scannerSurface_);
    FreeSurface(progressSurface_);
    FreeSurface(grabSurface_);
    gui_canvas::SetTextLayouts(previousLayouts_);
    SetGuiHost(previousHost_);
}

// ---- Surfaces and the panel height.

void GUIManager::FreeSurface(std::int32_t& index) {
    // Surface 0 is the picture that Draw returns to, not one created here, so it is never freed.
    // Setting the index to -1 makes a second call do nothing.
    if (renderer_ != nullptr && index > 0) {
        renderer_->FreeSurface(index);
    }
    index = -1;
}

void GUIManager::ClearSurface(std::int32_t index) {
    if (renderer_ != nullptr && index > 0) {
        renderer_->ClearSurface(index);
    }
}

void GUIManager::RecreateSurfaces() {
    // panelHeight_ gives the size and the origin of the panel surface, so it is settled first. The
    // indices below are overwritten without freeing, so surfaces made earlier must be freed before
    // another call.
    ApplyPanelHeight();
    if (renderer_ == nullptr) {
        return;
    }
    panelSurface_ = renderer_->CreateSurface(renderer_->width, panelHeight_);
    ClearSurface(panelSurface_);
    // The panel sits at the bottom of the screen: on a height of 768 with a panel of 94 it starts
    // at 674.
    renderer_->SetSurfaceOrigin(panelSurface_, 0, renderer_->height - panelHeight_);
    cursorSurface_ = renderer_->CreateSurface(kCursorSize, kCursorSize);
    ClearSurface(cursorSurface_);
    const auto scanner = SpriteFrameSize("ui3_scanner_paneldown");
    scannerSurface_ = renderer_->CreateSurface(scanner.first, scanner.second);
    ClearSurface(scannerSurface_);
    const auto progress = SpriteFrameSize("ui3_progress_paneldown");
    progressSurface_ = renderer_->CreateSurface(progress.first, progress.second);
    ClearSurface(progressSurface_);
}

void GUIManager::ApplyPanelHeight() {
    gFrame.Bump();
    // Mode kModeNone has set the renderer's panel height to 0; returning here keeps that.
    if (currentMode_ == kModeNone) {
        return;
    }
    const bool narrow = ScreenWidth() < kNarrowScreen;
    panelHeight_ = narrow ? kPanelHeightNarrow : kPanelHeightWide;
    if (renderer_ != nullptr) {
        // The renderer gets a smaller height than the surface has, 70 against 75 or 88 against 94,
        // so the panel picture reaches 5 or 6 pixels up over the map view.
        renderer_->SetPanelHeight(narrow ? kMarginNarrow : kMarginWide);
    }
}

void GUIManager::ApplyScreenLayout() {
    gFrame.Bump();
    if (renderer_ != nullptr) {
        render::WatchScreenHeight(panelSurface_);
    }
    ApplyPanelHeight();
    // The surface is resized under its old index, so the stored number stays valid. If that fails,
    // the origin and the contents of the surfaces are left as they were.
    if (renderer_ == nullptr || !renderer_->ResizeSurface(panelSurface_, renderer_->width, panelHeight_)) {
        return;
    }
    ClearSurface(panelSurface_);
    renderer_->SetSurfaceOrigin(panelSurface_, 0, renderer_->height - panelHeight_);
    ClearSurface(cursorSurface_);
    ClearSurface(scannerSurface_);
    ClearSurface(progressSurface_);
    for (DialogEntry& entry : open_) {
        ClearSurface(entry.surface);
    }
}

// ---- Screens.

void GUIManager::ClearScreen() {
    // The dialogs go first, while the templates, widgets and fonts of the old screen still exist.
    for (DialogEntry& entry : open_) {
        RemoveEntry(entry);
    }
    open_.clear();
    currentOwner_ = nullptr;
    if (sound_ != nullptr) {
        sound_->SetMusicPanelOpen(false);
    }
    ShowTickerList(false);
    if (tooltipOwner_ != nullptr) {
        tooltip_.Hide();
        tooltipOwner_ = nullptr;
    }
    templates_.clear();
    missingReported_.clear();
    // A plain pointer into widgets_, so it is dropped before the widgets are destroyed. The
    // tooltip's owner above is cleared for the same reason.
    progress_.content = nullptr;
    widgets_.clear();
    fonts_.Clear();
    panel_.reset();
}

void GUIManager::SwitchScreen(const char* layout_file) {
    gFrame.Bump();
    ClearScreen();
    // Done before the script is parsed, so parsing starts from these values. The other entries,
    // such as 4, which the constructor sets to -1, are not touched here.
    scriptValues_[0] = 0;
    scriptValues_[1] = 1;
    scriptValues_[2] = 17;
    scriptValues_[7] = 0;
    scriptValues_[10] = 2;
    scriptValues_[11] = 0;
    scriptValues_[12] = -1;

    std::string text;
    // Without a file the text stays empty and is still parsed, so the old screen is gone in that
    // case as well.
    if (layout_file != nullptr) {
        text = content::ReadLayoutText(layout_file);
    }
    GuiScriptState state;
    state.manager = this;
    ParseScript(state, text);
    // The parser gathers widgets and dialog templates in its own state, and they become the
    // manager's only now. Until this point widgets_ is empty and a search in it finds nothing.
    widgets_ = std::move(state.widgets);
    templates_ = std::move(state.dialogs);

    // ClearScreen emptied panel_, so a panel found here was set while the script was parsed.
    if (panel_) {
        panel_->SetVisible(true);
        panel_->Invalidate();
    }
    if (core_ != nullptr && core_->WorldExists()) {
        // The staff buttons by whether anyone of the class works here, and
        // the ferry panel by the resort's way of arrival.
        if (const object::Manager* objects = game::GetObjectManager()) {
            for (const std::int32_t class_id : {9, 11, 8, 7, 12, 10}) {
                // Anyone of the class at all makes the staff icon appear; a count of 0 shows the
                // browser button in its place.
                SelectStaffTab(class_id, objects->CountOfType(static_cast<std::uint8_t>(class_id)) > 0);
            }
        }
        RefreshFerryPanel();
    }
    ApplyScreenLayout();
    progress_.Relayout(ScreenWidth(), ScreenHeight());
    radar_.UpdateViewRect();
    // Has to follow both the move of the widgets, which it searches, and Relayout, which sets the
    // rectangle it places the content by.
    AttachProgressContent();
    noticeText_.reset();
    noticeActive_ = false;
}

// ---- The frame.

void GUIManager::RequestMode(std::int32_t number) {
    gFrame.Bump();
    // Only stored; the change happens in the next ApplyRequestedMode, and of several requests
    // before that the last one counts.
    requestedMode_ = number;
    // The three placing modes push an extended scenery panel back in, then set its slide state and
    // its button picture to match.
    if (number == kModePlaceScenery || number == kModePlacePavement || number == kModePlaceGrass) {
        if (IsDialogOpen("SceneryPanel") && GetDialogSlideState("SceneryPanel") == 1) {
            SlideDialog("SceneryPanel", kSlideBack, 1.0f, 0);
            SetDialogSlideState("SceneryPanel", 0);
            SetButtonImage("MinSceneryPanel", "UI3_sc_in");
        }
    }
    // Done at once, without waiting for the mode change itself.
    if (number == kModeNone && renderer_ != nullptr) {
        renderer_->SetPanelHeight(0);
    }
}

void GUIManager::ApplyRequestedMode() {
    if (requestedMode_ == currentMode_) {
        // An unchanged number is normally nothing to do. If no mode object exists yet, as at the
        // start, the code goes on and creates one. Number 3 and numbers out of range have no mode
        // object, so they return here and do not repeat the layout in each frame.
        if (mode_ || requestedMode_ == 3 || requestedMode_ < 0 || requestedMode_ >= kModeCount) {
            return;
        }
    } else if (mode_) {
        mode_->Exit();
        mode_.reset();
    }
    if (requestedMode_ >= 0 && requestedMode_ < kModeCount && requestedMode_ != 3) {
        mode_ = CreateGuiMode(requestedMode_, *this);
        if (requestedMode_ == kModeNone && renderer_ != nullptr) {
            renderer_->SetPanelHeight(0);
        }
    }
    // Set before Enter, so the new mode already sees itself as current, and before
    // ApplyScreenLayout, whose panel height depends on it.
    currentMode_ = requestedMode_;
    if (mode_) {
        mode_->Enter();
    }
    ApplyScreenLayout();
}

void GUIManager::UpdateDialogs(float dt) {
    // Closing dialogs are removed before anything is shown or ticked. erase returns the following
    // entry, which keeps the walk valid.
    for (auto it = open_.begin(); it != open_.end();) {
        if (it->state == kDialogClosing) {
            RemoveEntry(*it);
            it = open_.erase(it);
        } else {
            ++it;
        }
    }
    // A waiting dialog becomes visible and, through the next loop, gets its first tick in the same
    // frame.
    for (DialogEntry& entry : open_) {
        if (entry.state == kDialogPending) {
            currentOwner_ = entry.owner;
            entry.dialog->SetVisible(true);
            entry.state = kDialogOpen;
        }
    }
    for (DialogEntry& entry : open_) {
        // The state is read just before each tick, so a dialog marked as closing by an earlier
        // tick in this loop is passed over.
        if (entry.state == kDialogOpen) {
            currentOwner_ = entry.owner;
            entry.dialog->Tick(dt);
        }
    }
}

void GUIManager::RouteInput() {
    const Input* input = game::GetInput();
    // Without input the pointer has no position and the buttons read 0, so the code below needs no
    // further checks.
    const std::int32_t x = input != nullptr ? input->x() : kNoPosition;
    const std::int32_t y = input != nullptr ? input->y() : kNoPosition;
    const std::int32_t wheel = input != nullptr ? input->wheel() : 0;
    std::int32_t left = input != nullptr ? input->left() : 0;
    std::int32_t right = input != nullptr ? input->right() : 0;

    if (wheel != 0) {
        bool taken = false;
        // The wheel is offered to the front dialog alone, and to the mode if that dialog does not
        // take it.
        if (!open_.empty() && open_.front().state == kDialogOpen) {
            currentOwner_ = open_.front().owner;
            taken = open_.front().dialog->MouseWheel(x, y, wheel);
        }
        if (!taken && mode_) {
            mode_->OnWheel(x, y, wheel);
        }
    }

    bool modal_seen = false;
    auto taker = open_.end();
    for (auto it = open_.begin(); it != open_.end(); ++it) {
        if (it->state != kDialogOpen) {
            continue;
        }
        currentOwner_ = it->owner;
        if (it->dialog->modal) {
            modal_seen = true;
        }
        const bool took = it->dialog->MouseEvent(x, y, left);
        // A dialog under the pointer uses up both buttons for everything after it. So does a modal
        // one even when the pointer is elsewhere: with a modal dialog in front, a click beside it
        // reaches the second dialog as kPointerTaken.
        if (it->dialog->hovered || modal_seen) {
            left = kPointerTaken;
            right = kPointerTaken;
        }
        if (took) {
            taker = it;
            // Dialogs behind the one that took the event are not called in this frame.
            break;
        }
    }
    bool taken = taker != open_.end();
    if (taken && taker != open_.begin()) {
        // The dialog that took the event comes to the front unless some dialog is modal, which
        // keeps the order as it is.
        const bool any_modal = std::any_of(open_.begin(), open_.end(),
                                           [](const DialogEntry& entry) { return entry.dialog->modal; });
        if (!any_modal) {
            // splice relinks the list node without copying the entry, so iterators and references
            // to it stay valid.
            open_.splice(open_.begin(), open_, taker);
        }
    }

    if (currentMode_ != kModeCamera && panel_) {
        // The left button goes to the panel only if no dialog took it. The right button is always
        // passed on, as kPointerTaken when a dialog has used it up.
        if (!taken) {
            taken = panel_->MouseEvent(x, y, left);
        }
        panel_->RightMouseEvent(x, y, right);
    }

    if (radar_.HandlePointer(x, y, left)) {
        RadarJumpCamera(x, y, left);
        // Handling the radar ends the following of an object; otherwise UpdateFollowCamera would
        // pull the view back to it.
        followObject_ = -1;
    }
    progress_.HandlePointer(x, y, left);

    if (mode_ && !taken) {
        mode_->OnPointer(x, y, left, right);
    }
}

void GUIManager::ApplyPendingScreenSize() {
    if (!pendingSize_) {
        return;
    }
    // ApplyRequestedMode has already run in this frame, so the default mode takes over in the next
    // one.
    requestedMode_ = kModeDefault;
    if (core_ != nullptr) {
        core_->ChangeResolution(pendingWidth_, pendingHeight_);
    }
    if (foundation::Settings* settings = Options()) {
        settings->ResolutionWidth = pendingWidth_;
        settings->ResolutionHeight = pendingHeight_;
        // Stored positions were made for the old size and could lie outside the new screen.
        settings->ClearDialogPositions();
    }
    if (core_ != nullptr) {
        core_->RequestScreenRebuild();
    }
    // The drops are scattered over the map view of the new size.
    weather::Weather::RandomizeRainDrops();
    pendingSize_ = false;
}

// The order matters. The mode is settled first, so all that follows works with the new one;
// dialogs are opened before the mouse is handed out, so a new dialog can react in its first frame;
// the screen size changes only after the dialogs and the mode have finished with the old one.
void GUIManager::Update(float dt) {
    gFrame.Bump();
    GuiActions::RefreshDialogsAfterCommand(*this);
    ApplyRequestedMode();
    currentOwner_ = nullptr;
    if (panel_) {
        panel_->Tick(dt);
    }
    UpdateDialogs(dt);
    RouteInput();
    if (tickerListShown_) {
        UpdateTickerList();
    }
    if (mode_) {
        mode_->Update(dt);
    }
    ApplyPendingScreenSize();
    if (tooltipWarm_ > 0.0f) {
        // Held at 0, so a long frame cannot leave a negative remainder.
        tooltipWarm_ = std::max(0.0f, tooltipWarm_ - dt);
    }
    if (sound_ != nullptr) {
        sound_->UpdateMusicPlayer(dt);
    }
    // The panels' collapse buttons fire only from their ticks (they start
    // fired and a tick lets them go), as the progress content's own buttons.
    if (radar_.shown && radar_.Built()) {
        radar_.button->Tick(dt);
    }
    radar_.TrackCamera();
    if (progress_.shown) {
        if (progress_.button) {
            progress_.button->Tick(dt);
        }
        if (progress_.content != nullptr) {
            progress_.content->Tick(dt);
        }
    }
    if (credits_) {
        credits_->Update(dt);
        if (credits_->IsFinished()) {
            // The roll is dropped first, so this branch runs once. The open dialogs are then
            // closed and the extras screen is opened in their place.
            credits_.reset();
            for (DialogEntry& entry : open_) {
                CloseEntry(entry, !InMenus());
            }
            OpenDialog("ExtrasScreen", nullptr, false);
        }
    }
}

void GUIManager::Draw() {
    gFrame.Bump();
    if (renderer_ == nullptr) {
        return;
    }
    const bool world = core_ != nullptr && core_->WorldExists();
    if (!world) {
        // The menus draw their dialogs into the world's picture, which is
        // then presented whole: what they do not cover shows the screen's
        // background, not the island or a screen drawn before.
        renderer_->SetTarget(0);
        // Filled once in each of the two surface modes, so neither keeps anything from an earlier
        // picture.
        for (const std::uint8_t pass : {std::uint8_t{0}, std::uint8_t{1}}) {
            renderer_->surfaceMode = pass;
            renderer_->FillRect({0, 0, renderer_->width, renderer_->height}, kScreenBackground);
        }
    }
    if (world && currentMode_ != kModeNone && renderer_->panelHeight > 0) {
        // The strip below the map view, which the world leaves alone: the
        // screen's background again in every frame, before the GUI draws
        // there, so that nothing drawn before (the loading bar, outlines, an
        // older screen) stays.
        renderer_->SetTarget(0);
        renderer_->surfaceMode = 1;
        // With a height of 768 and a panel height of 88 this covers the rows from 680 to 768.
        renderer_->FillRect({0, renderer_->height - renderer_->panelHeight, renderer_->width, renderer_->height},
                            kScreenBackground);
    }
    renderer_->surfaceMode = world ? 1 : 0;
    if (mode_) {
        mode_->DrawWorld();
    }
    if (panel_) {
        renderer_->SetTarget(panelSurface_);
        panel_->Draw();
    }
    // Walked from the back so that the front dialog, the first in open_, is painted last and lies
    // on top.
    for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
        if (it->state != kDialogOpen) {
            continue;
        }
        currentOwner_ = it->owner;
        GuiDialog& dialog = *it->dialog;
        if (world) {
            renderer_->SetTarget(it->surface);
            // The origin is taken from the dialog's rectangle in each frame, so its surface
            // follows when the dialog moves.
            renderer_->SetSurfaceOrigin(it->surface, dialog.rect.left, dialog.rect.top);
            dialog.Draw();
        } else {
            renderer_->SetTarget(0);
            dialog.Draw();
            dialog.Refresh();
            // The fill above wipes the picture in each frame, so the dialog is marked again to be
            // drawn in full the next time.
            dialog.Invalidate();
        }
    }
    if (world && currentMode_ != kModeNone) {
        radar_.DrawPanel();
        progress_.Draw();
    }
    foundation::Settings* settings = Options();
    Cursor* cursor = game::GetCursor();
    // Missing settings count as the system's cursor, and then no cursor is drawn here.
    const bool system_cursor = settings == nullptr || settings->SystemCursor != 0;
    if (!system_cursor && cursor != nullptr && !cursor->hidden) {
        renderer_->ClearSurface(cursorSurface_);
        renderer_->SetTarget(cursorSurface_);
        renderer_->SetSurfaceOrigin(cursorSurface_, 0, 0);
        // Saved and put back, so drawing the cursor does not change the mode for the code around
        // it.
        const std::uint8_t mode = renderer_->surfaceMode;
        renderer_->surfaceMode = 1;
        cursor->Draw();
        renderer_->surfaceMode = mode;
    }
    renderer_->SetTarget(0);
    renderer_->surfaceMode = 0;
}

void GUIManager::ShowGameCursor(bool shown) {
    gFrame.Bump();
    gameCursorShown_ = shown;
    // Shown again as it was hidden: a state that hid the cursor while it
    // built its screen gives it back to the player.
    if (Cursor* cursor = game::GetCursor()) {
        cursor->SetHidden(!shown);
    }
}

void GUIManager::RequestScreenSize(std::int32_t width, std::int32_t height) {
    gFrame.Bump();
    // A size equal to the present one is not stored, which spares a needless rebuild of the
    // screen.
    if (width != ScreenWidth() || height != ScreenHeight()) {
        pendingSize_ = true;
        pendingWidth_ = width;
        pendingHeight_ = height;
    }
}

void GUIManager::ShowProgressPanel() {
    gFrame.Bump();
    // In a sandbox the panel is left as it is, not hidden. Without a core it is shown.
    if (core_ == nullptr || !core_->IsSandbox()) {
        progress_.shown = true;
    }
}

void GUIManager::BuildRadar(std::int32_t x, std::int32_t y, const std::optional<std::string>& image) {
    gFrame.Bump();
    radar_.Build(x, y, image, scannerSurface_);
}

void GUIManager::SetProgressContentName(const std::optional<std::string>& name) {
    gFrame.Bump();
    progress_.SetContentName(name);
    // During parsing the new widgets are not yet in widgets_, so this finds nothing then;
    // SwitchScreen attaches the content again once they are. A call made later takes effect at
    // once.
    AttachProgressContent();
}

void GUIManager::AttachProgressContent() {
    progress_.content = nullptr;
    if (progress_.contentName.empty()) {
        return;
    }
    for (const std::unique_ptr<GuiWidget>& widget : widgets_) {
        const auto* container = dynamic_cast<const GuiContainer*>(widget.get());
        const auto* dialog = dynamic_cast<const GuiDialog*>(widget.get());
        // Containers and dialogs are the two kinds that can be found by name; other widgets give
        // null and are skipped. The first match wins.
        const std::string* name = container != nullptr ? &container->name : dialog != nullptr ? &dialog->name : nullptr;
        if (name != nullptr && *name == progress_.contentName) {
            progress_.content = widget.get();
            break;
        }
    }
    if (progress_.content != nullptr) {
        // Moved with its children: a container's widgets keep their place
        // relative to it.
        const foundation::Rect& at = progress_.content->rect;
        // The content lands 5 to the right of and 6 below the panel's corner: with the panel at
        // 200 and the content at 30, it moves by 175 to 205.
        progress_.content->MoveBy(progress_.rect.left + 5 - at.left, progress_.rect.top + 6 - at.top);
        progress_.content->SetVisible(true);
    }
    progress_.dirty = true;
}

void GUIManager::RadarJumpCamera(std::int32_t x, std::int32_t y, std::int32_t left) {
    gFrame.Bump();
    if (left == kPointerPressed || left == kPointerHeld) {
        radar_.JumpCamera(x, y);
    }
}

void GUIManager::OpenInGameOptions() {
    gFrame.Bump();
    // The message is sent only if the dialog could be opened.
    if (OpenDialog("InGameOptions", nullptr, false)) {
        SendToDialog("InGameOptions", 1);
    }
}

void GUIManager::UpdateFollowCamera() {
    gFrame.Bump();
    if (followObject_ == -1) {
        return;
    }
    object::Manager* objects = game::GetObjectManager();
    object::Base* followed = objects != nullptr ? objects->FindById(followObject_) : nullptr;
    // The object is looked up by number in each call, so one that has been removed simply ends the
    // following.
    if (followed == nullptr) {
        followObject_ = -1;
        return;
    }
    render::MapView* view = game::GetMapView();
    // A zoom of 0 would divide by zero below.
    if (view == nullptr || renderer_ == nullptr || renderer_->zoomScale == 0.0f) {
        return;
    }
    const auto x = static_cast<std::int32_t>(std::lround(followed->pos.x));
    const auto y = static_cast<std::int32_t>(std::lround(followed->pos.y));
    const float zoom = renderer_->zoomScale;
    // The target is the view's top left corner, so half the visible map is taken off to centre the
    // object. At a width of 1024 that is 512 for zoom 1 and 1024 for zoom 0.5.
    view->SetCameraTarget(x - static_cast<std::int32_t>(static_cast<float>(renderer_->width) / (zoom * 2.0f)),
                          y - static_cast<std::int32_t>(static_cast<float>(renderer_->height) / (zoom * 2.0f)));
}

// ---- Pointer tests.

bool GUIManager::IsPointerInMapView() const {
    gFrame.Bump();
    // Camera mode tests the pointer against the camera's screen rectangle. In the other modes the
    // position is not looked at: the answer is simply whether the default mode is on.
    if (currentMode_ == kModeCamera) {
        const Cursor* cursor = game::GetCursor();
        const render::MapView* view = game::GetMapView();
        if (cursor == nullptr || view == nullptr) {
            return false;
        }
        const render::MapCamera& c = view->camera;
        return cursor->IsInRect(c.screen_x, c.screen_y, c.screen_width, c.screen_height);
    }
    return currentMode_ == kModeDefault;
}

bool GUIManager::IsPointerOverPanel() const {
    gFrame.Bump();
    // hovered is kept up to date by RouteInput, which passes no events to the panel in camera
    // mode; the value would be stale there, so it is ignored.
    return panel_ && currentMode_ != kModeCamera && panel_->hovered;
}

bool GUIManager::IsPointerOverGui(bool with_radar) const {
    gFrame.Bump();
    const bool over_dialog = std::any_of(open_.begin(), open_.end(), [](const DialogEntry& entry) {
        return entry.state == kDialogOpen && entry.dialog->hovered;
    });
    // The radar counts only if the caller asks for it, the progress panel in any case.
    return over_dialog || IsPointerOverPanel() || (with_radar && radar_.pointerOver) || progress_.pointerOver;
}

// ---- GuiHost.

foundation::Settings* GUIManager::Options() const { return core_ != nullptr ? core_->Settings() : nullptr; }


float GUIManager::FrameTime() { return core_ != nullptr ? core_->FrameTime() : 0.0f; }

// Without a renderer 800 by 600 is assumed, which the width tests treat as a wide screen.
std::int32_t GUIManager::ScreenWidth() { return renderer_ != nullptr ? renderer_->width : 800; }

std::int32_t GUIManager::ScreenHeight() { return renderer_ != nullptr ? renderer_->height : 600; }

void GUIManager::ShowTooltip(GuiWidget* widget, std::int32_t x, std::int32_t y, std::string_view key) {
    tooltipOwner_ = widget;
    // A string_view need not end in a zero, but SetText is given a C string, so the key is copied.
    const std::string text_key(key);
    tooltip_.SetText(text_key.c_str(), fonts_.LayoutAt(tooltip_.fontSlot));
    tooltip_.ShowAt(x, y, ScreenWidth(), ScreenHeight());
}

void GUIManager::HideTooltip(GuiWidget* widget) {
    // Only the widget that showed the tooltip can hide it. If a second widget has shown its own in
    // the meantime, a late call from the first does not remove it.
    if (widget == nullptr || widget != tooltipOwner_) {
        return;
    }
    tooltip_.Hide();
    tooltipOwner_ = nullptr;
    tooltipWarm_ = kTooltipGrace;
}

void GUIManager::InstallFont(std::int32_t slot, std::unique_ptr<content::BitmapFont> font,
                             std::unique_ptr<TextLayout> layout) {
    gFrame.Bump();
    fonts_.Install(slot, std::move(font), std::move(layout));
}

void GUIManager::SetMainPanel(std::unique_ptr<GuiMainItem> panel) { panel_ = std::move(panel); }

void ShowLoadingProgress(float fraction) {
    gRecords.Bump();
    if (render::Renderer* renderer = game::GetRenderer()) {
        renderer->DrawLoadingBar(fraction);
    }
}

void GUIManager::PerformAction(std::uint8_t code, std::int32_t argument) { GuiActions::Perform(code, argument); }

// Null when no host is set or the host is of another type, so callers have to check the result.
GUIManager* HostGuiManager() { return dynamic_cast<GUIManager*>(GetGuiHost()); }

}  // namespace tdm::ui
