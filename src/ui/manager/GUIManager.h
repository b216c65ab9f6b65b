// The GUI manager: the one object that owns the interface of the game
// program.
//
// It holds the widgets that the current screen's layout script built, the
// script's dialogs as closed templates, the screen's bottom panel, the ten
// font slots, the dialogs open over the island (front to back, each with an
// off-screen surface and an optional owner object), the current GUI mode,
// four off-screen surfaces (panel, cursor, radar, progress), the scrolling
// message notice, the tooltip box and the credits roll.
//
// Lifetimes. The game core owns the manager; while it exists the manager is
// the widgets' GuiHost and its font slots are the canvas's text layouts. A
// screen lives from one SwitchScreen to the next: the switch destroys every
// widget, forgets every open dialog without storing positions, and empties
// the font slots. A dialog opened during a frame shows from the next Update
// (pending, then open); one closed during a frame stays in the list, no
// longer drawn nor given input, until the next Update removes it. The mode
// number changes only at the top of an Update: requests in between overwrite
// each other.
//
// The frame: Update (mode switch, panel, dialogs, input routing, mode,
// pending resolution, tooltip grace time, music player, credits), then Draw
// (the GUI into its surfaces; in the menus straight into the frame), then,
// after the world is presented, Compose (the surfaces onto the back buffer,
// the notice, the cursor, the credits and the tooltip).
//
// The manager reaches the input state, the cursor, the renderer and the
// settings through the game context; the game core and the sound through
// the two small interfaces given at construction (either may be null:
// then the world counts as absent and the GUI is silent). Every operation
// bumps its counter. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/Pixel16.h"
#include "ui/GuiHost.h"
#include "ui/manager/CreditsRoll.h"
#include "ui/manager/GuiMode.h"
#include "ui/manager/Radar.h"
#include "ui/manager/TooltipBox.h"
#include "ui/text/FontSlots.h"

namespace tdm::foundation {
class Settings;
}  // namespace tdm::foundation
namespace tdm::render {
class Renderer;
}  // namespace tdm::render

namespace tdm::ui {

class GuiDialog;
class GuiGameCore;
class GuiMainItem;
class GuiSound;
class GuiText;
class GuiWidget;
class GuiManagerSlots;
class GuiMusicPanelHost;

// Dialog entry states.
inline constexpr std::int32_t kDialogPending = 0;
inline constexpr std::int32_t kDialogOpen = 1;
inline constexpr std::int32_t kDialogClosing = 2;

// One dialog on screen.
struct DialogEntry {
    GuiDialog* dialog = nullptr;  // a template of the screen; not owned
    std::int32_t surface = -1;    // the renderer surface it is drawn into; -1 without a renderer
    std::int32_t state = kDialogPending;
    object::Base* owner = nullptr;  // may be null
};

// The colour of the screen where neither the world nor the GUI draws.
inline constexpr std::uint16_t kScreenBackground = 0x0000;

// The number of script values, and the ones with fixed meanings.
inline constexpr std::int32_t kScriptValueCount = 13;

class GUIManager final : public GuiHost {
public:
    // Takes the game context's renderer, makes the four surfaces, registers
    // itself as the GUI host, its font slots as the canvas's text layouts
    // and its game-side services in their slots (GuiManagerSlots.h).
    GUIManager(GuiGameCore* core, GuiSound* sound);
    // Removes the open dialogs, the screen, the mode and the records, and
    // puts back the host, text layouts and slots it replaced.
    ~GUIManager() override;
    GUIManager(const GUIManager&) = delete;
    GUIManager& operator=(const GUIManager&) = delete;

    // ---- Screens and frame (GUIManager.cpp).
    // Tears the current screen down and builds the one of the converted
    // layout file (null: an empty screen). A file no layout lists ends the
    // program ("no layout for file ...").
    void SwitchScreen(const char* layout_file);
    void Update(float dt);
    void Draw();
    // The composition onto the back buffer (GUIManager.Compose.cpp).
    void Compose();
    // Takes effect at the next Update. 6 also sets the renderer's bottom
    // margin to 0 at once; 1, 7 and 8 bring a minimised scenery panel back.
    void RequestMode(std::int32_t number);
    void ShowGameCursor(bool shown);
    // A resolution change for the next Update, when the size differs.
    void RequestScreenSize(std::int32_t width, std::int32_t height);
    bool IsPointerInMapView() const;
    bool IsPointerOverPanel() const;
    bool IsPointerOverGui(bool with_radar) const;
    bool IsPointerOverRadar() const { return radar_.pointerOver; }
    void HideProgressPanel() { progress_.shown = false; }
    void ShowProgressPanel();
    void ApplyPanelHeight();
    void ApplyScreenLayout();
    void OpenInGameOptions();
    // Moves the camera onto the followed object (-1: none; an unknown id ends the following).
    void UpdateFollowCamera();
    void SetFollowObject(std::int32_t id) { followObject_ = id; }
    // The next composition saves the picture area as the camera's photo.
    void RequestCameraGrab() { cameraGrabRequest_ = true; }
    bool RadarShown() const { return radar_.shown; }
    void SetRadarShown(bool shown) { radar_.shown = shown; }
    // Whether a press on the minimap moves the camera (cleared during selection drags).
    bool RadarClicksEnabled() const { return radar_.clicksEnabled; }
    void SetRadarClicks(bool on) { radar_.clicksEnabled = on; }
    // The radar and the progress panel (Radar.h). BuildRadar is the world's
    // radar slot: the radar at (x, y) with the minimap image (none: no
    // picture); SetProgressContentName names the progress panel's widget.
    Radar& RadarPanel() { return radar_; }
    ProgressPanel& Progress() { return progress_; }
    void BuildRadar(std::int32_t x, std::int32_t y, const std::optional<std::string>& image);
    void SetProgressContentName(const std::optional<std::string>& name);
    // A pressed or held left button over the minimap centres the view there.
    void RadarJumpCamera(std::int32_t x, std::int32_t y, std::int32_t left);
    // The size toggles of the actions "ToggleRadarSize" and "ToggleProgressSize".
    void ToggleRadarSize() { radar_.Toggle(); }
    void ToggleProgressSize() { progress_.Toggle(); }
    // The camera's captured photo (a renderer surface), -1 when none; taking
    // it hands its surface to the caller.
    std::int32_t CapturedPhoto() const { return grabSurface_; }
    std::int32_t TakeCapturedPhoto() { return std::exchange(grabSurface_, -1); }
    bool ProgressShown() const { return progress_.shown; }
    // Draws the outline of the island tile in the colour onto the current
    // target: lines from the tile to its neighbours in directions 4 and 2
    // and from its neighbour 3 to both, each corner the tile's map pixel
    // less the camera origin (halved at half size). The lines are drawn
    // with the GUI-pass flag clear, which is set again afterwards. Nothing
    // without a renderer, a map view or a grid, or for a tile one of whose
    // neighbours lies off the map (GUIManager.Records.cpp).
    void DrawTileOutline(std::uint32_t column, std::uint32_t row, std::uint16_t colour);

    // ---- Buttons by action name (GUIManager.Records.cpp). Each applies to
    // every button of the screen bound to the action: a button is bound when
    // the action table has a row of exactly that name and the button's code
    // (so names that share a code reach each other's buttons); nothing when
    // none is bound.
    void EnableButton(std::string_view action);
    void DisableButton(std::string_view action);
    // Flashing on for a value whose low byte is non-zero.
    void SetButtonValue(std::string_view action, std::int32_t value);
    void SetButtonLatch(std::string_view action, bool on);
    // Only buttons that have an image take the new one.
    void SetButtonImage(std::string_view action, std::string_view sprite);
    void ShowButton(std::string_view action, bool on);
    // Staff class 7..12: the icon button shown and the browser button hidden
    // with staff present, the other way round without; both disabled when
    // the running scenario does not list the profession's building.
    void SelectStaffTab(std::int32_t class_id, bool present);
    // The "FerryPanel" buttons show the ship with a ferry building (type 12)
    // in the world, else the coach; "UI2_" names below 800 pixels.
    void RefreshFerryPanel();

    // ---- Staff (GUIManager.Records.cpp).
    // Clears every staff selection, then takes the last marked (needs
    // attention) object of the class, or the one after `position` (wrapping
    // to 0), stores its place in `position`, selects it (no dialog toggle,
    // camera centred), posts it message 101 from itself and returns its id.
    // 0, with the position unchanged, when no object of the class exists.
    std::int32_t CycleStaffOfClass(std::uint8_t class_id, std::int32_t& position);
    std::int32_t FollowObject() const { return followObject_; }

    // ---- Dialogs (GUIManager.Dialogs.cpp).
    // False for a name no template has (logged once per name and screen as
    // "gui: no dialog <name> in the layouts"); see the source for the rules.
    bool OpenDialog(std::string_view name, object::Base* owner, bool modal);
    bool OpenDialogWithValue(std::string_view name, std::intptr_t value, object::Base* owner, bool modal);
    bool OpenDialogWithData(std::string_view name, const void* data, object::Base* owner, bool modal);
    // Closes an open dialog (false), else opens it (true).
    bool ToggleDialog(std::string_view name, object::Base* owner, bool modal);
    bool CloseDialog(std::string_view name) override;
    // With no entry of that index every dialog closes and the answer is false.
    bool CloseDialogByIndex(std::int32_t index);
    bool CloseDialogsOfOwner(const object::Base* owner);
    void CloseAllDialogs();
    void CloseFrontDialog();
    void OpenPauseBox();
    void ClosePauseBox();
    bool IsDialogOpen(std::string_view name) const;
    // Whether the loaded dialog named exactly `name` holds a button bound to
    // "SellButton", searched depth first through its nested groups, tabs and
    // pages; false when no dialog has that name.
    bool DialogHasSellButton(std::string_view name) const;
    bool IsModalDialogOpen() const;
    std::int32_t CountOpenDialogs() const { return static_cast<std::int32_t>(open_.size()); }
    std::int32_t GetDialogSlideState(std::string_view name) const;
    void SetDialogSlideState(std::string_view name, std::int32_t value);
    void SlideDialog(std::string_view name, std::int32_t kind, float duration, std::int32_t offset);
    void SendToDialog(std::string_view name, std::int32_t value);
    void InvalidateDialog(std::string_view name, bool clear_surface);
    void InvalidateOpenDialogs(bool clear_surface);
    void RefreshOpenDialogs();
    // Index 0-12 (others are ignored); see the source for what follows.
    void SetScriptValue(std::int32_t index, std::int32_t value) override;
    std::int32_t ScriptValue(std::int32_t index) const override;
    // The first widget of kind 22 (list box) of that name; null when none.
    GuiWidget* FindListBox(std::string_view name) const;
    // The message list: shown, the list box "TickerListBox800" (screens 800
    // wide or more) or "TickerListBox640" takes display-only rows and is
    // rebuilt from the feedback manager's history; UpdateTickerList (every
    // frame of the manager's update while shown) rebuilds it and selects the
    // object of the first GOTO button clicked (GUIManager.TickerList.cpp).
    void ShowTickerList(bool shown);
    void UpdateTickerList();
    bool TickerListShown() const { return tickerListShown_; }
    std::int32_t TickerRowCount() const { return tickerRows_; }
    std::intptr_t DialogValue() const { return dialogValue_; }
    const void* DialogData() const { return dialogData_; }

    // Panel toggles; refused with "click_bad_01" under a modal dialog or in mode 2.
    void ToggleBuildPanel();
    void ToggleSceneryPanel();
    void ToggleInGameOptions();
    // Opening the load or the save menu closes the other, rescans the save
    // slots and fills its list (GuiSaveSlots; without registered slots the
    // menu opens with the list as it was), and logs "gui: load menu opened",
    // respectively "gui: save menu opened".
    void ToggleLoadMenu();
    void ToggleSaveMenu();
    void ToggleMusicPanel();

    // ---- The message notice and the credits (GUIManager.Notice.cpp).
    void ShowNewMessage(std::u16string_view text, std::int32_t passes);
    void ShowNewMessageByKey(const char* key, std::int32_t passes);
    bool CanShowNewMessage() const { return !noticeActive_; }
    void ClearNewMessage();
    void ScrollNewMessage(float dt);
    void StartCredits();
    void StopCredits();

    // ---- GuiHost.
    object::Base* CurrentOwner() override { return currentOwner_; }
    GuiGameCore* ControlCore() override { return core_; }
    GuiSound* ControlSound() override { return sound_; }
    float FrameTime() override;
    std::int32_t ScreenWidth() override;
    std::int32_t ScreenHeight() override;
    void ShowTooltip(GuiWidget* widget, std::int32_t x, std::int32_t y, std::string_view key) override;
    void HideTooltip(GuiWidget* widget) override;
    float TooltipDelay() override { return tooltipWarm_ > 0.0f ? 0.05f : 1.5f; }
    void InvalidateDialog(std::string_view name) override { InvalidateDialog(name, false); }
    void RememberDialogPosition(const foundation::Rect& rect, std::int32_t dialog_id) override;
    void InstallFont(std::int32_t slot, std::unique_ptr<content::BitmapFont> font,
                     std::unique_ptr<TextLayout> layout) override;
    void SetMainPanel(std::unique_ptr<GuiMainItem> panel) override;
    void SetTickerRect(const foundation::Rect& rect) override;
    // The action of the code (GuiActions::Perform) with the button's dialog number.
    void PerformAction(std::uint8_t code, std::int32_t argument) override;

    // ---- What the composition, the slots and the tests read.
    std::int32_t CurrentMode() const { return currentMode_; }
    std::int32_t RequestedMode() const { return requestedMode_; }
    GuiMode* Mode() const { return mode_.get(); }
    GuiMainItem* Panel() const { return panel_.get(); }
    const std::list<DialogEntry>& OpenDialogs() const { return open_; }
    const std::vector<GuiDialog*>& Templates() const { return templates_; }
    std::size_t WidgetCount() const { return widgets_.size(); }
    GuiWidget* WidgetAt(std::size_t index) const { return widgets_.at(index).get(); }
    std::int32_t PanelHeight() const { return panelHeight_; }
    std::int32_t PanelSurface() const { return panelSurface_; }
    std::int32_t CursorSurface() const { return cursorSurface_; }
    const GuiText* NoticeText() const { return noticeText_.get(); }
    bool NoticeActive() const { return noticeActive_; }
    std::int32_t NoticePasses() const { return noticePasses_; }
    const foundation::Rect& NoticeRect() const { return noticeRect_; }
    const TooltipBox& Tooltip() const { return tooltip_; }
    GuiWidget* TooltipOwner() const { return tooltipOwner_; }
    float TooltipWarmTime() const { return tooltipWarm_; }
    CreditsRoll* Credits() const { return credits_.get(); }
    FontSlots& Fonts() { return fonts_; }
    bool GameCursorShown() const { return gameCursorShown_; }
    GuiSound* Sound() const { return sound_; }
    GuiGameCore* Core() const { return core_; }
    void SetCurrentOwner(object::Base* owner) { currentOwner_ = owner; }

private:
    void ApplyRequestedMode();
    // Finds the progress panel's widget among the screen's and places it in the panel.
    void AttachProgressContent();
    void UpdateDialogs(float dt);
    void RouteInput();
    void ApplyPendingScreenSize();
    void ClearScreen();
    void RecreateSurfaces();
    // The entry closes: state 2, its position stored, its owner told.
    void CloseEntry(DialogEntry& entry, bool store_position);
    void RemoveEntry(DialogEntry& entry);
    DialogEntry* FindEntry(std::string_view name);
    const DialogEntry* FindEntry(std::string_view name) const;
    GuiDialog* FindTemplate(std::string_view name) const;
    // Logs "gui: no dialog <name> in the layouts" once per name and screen.
    void ReportMissingDialog(std::string_view name);
    // The camera mode or an open modal dialog refuses a panel toggle: the
    // sample "click_bad_01" and the line "gui: <panel> refused: <why>".
    bool PanelToggleBlocked(const char* panel);
    // The game core's options; null without a game core or options.
    foundation::Settings* Options() const;
    bool InMenus() const { return currentMode_ == kModeNone || requestedMode_ == kModeNone; }
    void PlaySample(std::string_view sample, float volume);
    void FreeSurface(std::int32_t& index);
    void ClearSurface(std::int32_t index);

    GuiGameCore* core_;
    GuiSound* sound_;
    render::Renderer* renderer_;
    FontSlots fonts_;
    std::array<std::int32_t, kScriptValueCount> scriptValues_{};
    std::vector<std::unique_ptr<GuiWidget>> widgets_;
    std::vector<GuiDialog*> templates_;
    // The names asked for that the screen's layouts lack, each logged once.
    std::vector<std::string> missingReported_;
    std::unique_ptr<GuiMainItem> panel_;
    object::Base* currentOwner_ = nullptr;
    std::int32_t followObject_ = -1;
    bool pendingSize_ = false;
    std::int32_t pendingWidth_ = 0;
    std::int32_t pendingHeight_ = 0;
    std::int32_t panelHeight_ = 94;
    std::int32_t panelSurface_ = -1;
    std::int32_t cursorSurface_ = -1;
    std::int32_t scannerSurface_ = -1;
    std::int32_t progressSurface_ = -1;
    std::list<DialogEntry> open_;
    bool gameCursorShown_ = true;
    std::intptr_t dialogValue_ = 0;
    const void* dialogData_ = nullptr;
    std::int32_t noticePasses_ = 0;
    std::unique_ptr<GuiText> noticeText_;
    bool noticeActive_ = false;
    foundation::Rect noticeRect_;
    std::unique_ptr<GuiMode> mode_;
    std::int32_t currentMode_ = kModeDefault;
    std::int32_t requestedMode_ = kModeNone;
    TooltipBox tooltip_;
    GuiWidget* tooltipOwner_ = nullptr;
    float tooltipWarm_ = 0.0f;
    bool cameraGrabRequest_ = false;
    std::int32_t grabSurface_ = -1;
    // The radar and the progress panel stay inert until their widgets exist.
    Radar radar_;
    ProgressPanel progress_;
    bool tickerListShown_ = false;
    std::int32_t tickerRows_ = 0;
    std::unique_ptr<CreditsRoll> credits_;
    GuiHost* previousHost_ = nullptr;
    gui_canvas::TextLayouts* previousLayouts_ = nullptr;
    std::unique_ptr<GuiManagerSlots> slots_;
    // The music player's panel host, from before the player is created to
    // after it is destroyed.
    std::unique_ptr<GuiMusicPanelHost> musicHost_;
};

// The GUI manager when it is the registered GUI host (while one exists it
// always is); null otherwise. For widgets and drivers that have no manager
// handed to them.
GUIManager* HostGuiManager();

// Draws the loading bar at the fraction (0-1) and presents the frame at
// once; nothing without a renderer.
void ShowLoadingProgress(float fraction);

// The answer a mode gets when it asks whether a widget keeps the pointer:
// none does (GUIManager.Records.cpp, with the writers below).
[[nodiscard]] bool NoWidgetWantsMode();
// Writes the bytes to the file (created or replaced); true when all of them
// were written, false when the file cannot be opened or written whole.
[[nodiscard]] bool WriteFileBytes(const char* path, const void* bytes, std::size_t count);
// Writes the 16-bit pixels (rows of the rectangle's width, 565 unless
// `is555`) as a JPEG file of the rectangle's size at `quality`; false for an
// empty rectangle or when the snapshot writer fails.
[[nodiscard]] bool WriteRectJpeg(const foundation::Rect& rect, const std::uint16_t* pixels, const char* path,
                                 bool is555, int quality);

}  // namespace tdm::ui
