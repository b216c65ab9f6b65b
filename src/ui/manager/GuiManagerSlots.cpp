/*
 * Small adapter objects implement the service interfaces of the world, object, building and staff
 * layers and pass their calls to the GUI manager, the input device, the cursor, the map view or
 * the renderer. A private Services object holds the adapters together with the services that were
 * registered before them. GuiManagerSlots registers the adapters when it is built and restores the
 * earlier services when it is destroyed. Apart from the manager, the targets are looked up again
 * on each call, and a missing one gives a neutral value or no action.
 */
#include "ui/manager/GuiManagerSlots.h"

#include "building/BuildingDrawServices.h"
#include "building/BuildingSelectionServices.h"
#include "building/SceneryServices.h"
#include "context/GameContext.h"
#include "object/Base.h"
#include "object/CursorServices.h"
#include "object/LoadingScreenServices.h"
#include "object/Manager.h"
#include "object/PersonDrawingServices.h"
#include "render/Renderer.h"
#include "render/map/BuildingDrawingService.h"
#include "render/map/MapView.h"
#include "staff/StaffServices.h"
#include "ui/input/Cursor.h"
#include "ui/input/Input.h"
#include "ui/manager/GUIManager.h"
#include "world/WorldServices.h"
#include <optional>
#include <string>
#include "world/managers/ManagerGui.h"

namespace tdm::ui {
namespace {

// A missing object manager and an unknown id both give null. The callers treat that differently:
// the ones that open a dialog pass the null on as the owner, while the ones that close dialogs
// stop there.
object::Base* ObjectById(std::int32_t id) {
    object::Manager* objects = game::GetObjectManager();
    return objects != nullptr ? objects->FindById(id) : nullptr;
}

// Holds a plain reference to the manager, so the manager must outlive the adapter. The calls go
// straight through, except that an owner's id is first turned into an object.
class WorldGuiSlot final : public world::WorldGui {
public:
    explicit WorldGuiSlot(GUIManager& gui) : gui_(gui) {}
    void CloseDialogsOfOwner(std::int32_t object_id) override {
        if (object::Base* owner = ObjectById(object_id)) {
            gui_.CloseDialogsOfOwner(owner);
        }
    }
    void InvalidateDialog(const char* dialog) override { gui_.InvalidateDialog(dialog, false); }
    // The text travels as its address packed into an integer, not as characters, so the receiver
    // has to read it as a pointer again. The last argument is not used.
    void OpenDialogWithValue(const char* dialog, const char* value, std::int32_t) override {
        gui_.OpenDialogWithValue(dialog, reinterpret_cast<std::intptr_t>(value), nullptr, false);
    }
    std::int32_t FollowedObject() const override { return gui_.FollowObject(); }
    void SetFollowedObject(std::int32_t id) override { gui_.SetFollowObject(id); }
    void OpenPendingDialogs() override { gui_.RefreshOpenDialogs(); }
    bool IsPointerOverPanel() const override { return gui_.IsPointerOverPanel(); }
    bool IsPointerInMapView() const override { return gui_.IsPointerInMapView(); }
    void OpenPauseBox() override { gui_.OpenPauseBox(); }
    void ClosePauseBox() override { gui_.ClosePauseBox(); }
    void ToggleLoadMenu() override { gui_.ToggleLoadMenu(); }
    void ToggleSaveMenu() override { gui_.ToggleSaveMenu(); }
    void ToggleInGameOptions() override { gui_.ToggleInGameOptions(); }
    void ToggleMusicPanel() override { gui_.ToggleMusicPanel(); }
    void ToggleBuildPanel() override { gui_.ToggleBuildPanel(); }
    void ToggleSceneryPanel() override { gui_.ToggleSceneryPanel(); }

private:
    GUIManager& gui_;
};

// Keeps no state of its own. Input and cursor are fetched on each call, so the adapter may be
// registered before either exists, and it follows a replaced one without being told.
class WorldInputSlot final : public world::WorldInput {
public:
    // Negative codes are refused before the cast, because -1 would otherwise become the key code
    // 4294967295.
    bool IsKeyHeld(std::int32_t code) const override {
        const Input* input = game::GetInput();
        return input != nullptr && code >= 0 && input->IsKeyHeld(static_cast<std::uint32_t>(code));
    }
    bool WasKeyPressed(std::int32_t code) const override {
        const Input* input = game::GetInput();
        return input != nullptr && code >= 0 && input->WasKeyPressed(static_cast<std::uint32_t>(code));
    }
    // Only 1 and 2 are translated, to pressed and held. Any other state, and a missing input,
    // reads as up.
    world::MouseButtonState RightButton() const override {
        const Input* input = game::GetInput();
        const std::int32_t state = input != nullptr ? input->right() : 0;
        return state == 1 ? world::MouseButtonState::kPressed
                          : state == 2 ? world::MouseButtonState::kHeld : world::MouseButtonState::kUp;
    }
    std::int32_t MouseDeltaX() const override {
        const Input* input = game::GetInput();
        return input != nullptr ? input->dx() : 0;
    }
    std::int32_t MouseDeltaY() const override {
        const Input* input = game::GetInput();
        return input != nullptr ? input->dy() : 0;
    }
    // Without a cursor the answer is the marker kNoPosition and not 0, since 0 is also a real
    // coordinate.
    std::int32_t CursorX() const override {
        const Cursor* cursor = game::GetCursor();
        return cursor != nullptr ? cursor->x : kNoPosition;
    }
    std::int32_t CursorY() const override {
        const Cursor* cursor = game::GetCursor();
        return cursor != nullptr ? cursor->y : kNoPosition;
    }
    // Left and top belong to the rectangle, right and bottom do not. With left 10 and right 20 the
    // columns 10 to 19 count, so two rectangles that share an edge never both contain the cursor.
    bool CursorInRect(const world::ScreenRect& rect) const override {
        const Cursor* cursor = game::GetCursor();
        return cursor != nullptr && cursor->x >= rect.left && cursor->x < rect.right && cursor->y >= rect.top &&
               cursor->y < rect.bottom;
    }
    void SetCursorShape(std::int32_t shape) override {
        if (Cursor* cursor = game::GetCursor()) {
            cursor->SetShape(shape);
        }
    }
    void SetRelativeDrag(bool on) override {
        if (Cursor* cursor = game::GetCursor()) {
            cursor->SetRelativeDrag(on);
        }
    }
};

// Here the owner arrives as an object pointer and needs no lookup by id. The integer at the end of
// OpenDialogWithData is dropped.
class ManagerGuiSlot final : public world::ManagerGui {
public:
    explicit ManagerGuiSlot(GUIManager& gui) : gui_(gui) {}
    bool CanShowNewMessage() const override { return gui_.CanShowNewMessage(); }
    void ShowNewMessage(const std::u16string& text, std::int32_t passes) override { gui_.ShowNewMessage(text, passes); }
    void ShowNewMessageByKey(const char* key, std::int32_t passes) override { gui_.ShowNewMessageByKey(key, passes); }
    void DismissNewMessage() override { gui_.ClearNewMessage(); }
    void OpenDialogWithData(const char* dialog, const void* data, object::Base* owner, std::int32_t) override {
        gui_.OpenDialogWithData(dialog, data, owner, false);
    }

private:
    GUIManager& gui_;
};

// The bar mode and bar switch are not stored in the adapter but in the public fields of
// GuiManagerSlots, so a change made through this interface or directly on the fields is seen by
// both sides at once.
class PersonGuiSlot final : public object::PersonGui {
public:
    PersonGuiSlot(GUIManager& gui, GuiManagerSlots& values) : gui_(gui), values_(values) {}
    std::int32_t BarMode() const override { return values_.barMode; }
    void SetBarMode(std::int32_t mode) override { values_.barMode = mode; }
    bool BarSwitch() const override { return values_.barSwitch; }
    void SetBarSwitch(bool on) override { values_.barSwitch = on; }
    void OpenDialog(const char* dialog, std::int32_t owner) override {
        gui_.OpenDialog(dialog, ObjectById(owner), false);
    }
    void CloseDialogsOfOwner(std::int32_t owner) override {
        if (object::Base* object = ObjectById(owner)) {
            gui_.CloseDialogsOfOwner(object);
        }
    }
    void SetFollowedObject(std::int32_t object_id) override { gui_.SetFollowObject(object_id); }

private:
    GUIManager& gui_;
    GuiManagerSlots& values_;
};

// Divides its work between three targets: dialogs and screen size go to the manager, camera and
// scrolling to the map view, and the tracked item to the field in GuiManagerSlots.
class BuildingSelectionSlot final : public building::BuildingSelection {
public:
    BuildingSelectionSlot(GUIManager& gui, GuiManagerSlots& values) : gui_(gui), values_(values) {}
    void OpenDialog(const char* dialog, std::int32_t owner) override {
        gui_.OpenDialog(dialog, ObjectById(owner), false);
    }
    // -1 is also the field's initial value, so a reset brings back the state after construction.
    void ResetTrackedItem() override { values_.trackedItem = -1; }
    std::uint32_t ScreenWidth() const override { return static_cast<std::uint32_t>(gui_.ScreenWidth()); }
    std::uint32_t ScreenHeight() const override { return static_cast<std::uint32_t>(gui_.ScreenHeight()); }
    float ZoomScale() const override {
        const render::Renderer* renderer = game::GetRenderer();
        // A scale of 1 leaves sizes unchanged for a caller that multiplies or divides by it, which
        // a 0 would not.
        return renderer != nullptr ? renderer->zoomScale : 1.0f;
    }
    void SetCameraTarget(std::int32_t x, std::int32_t y) override {
        if (render::MapView* view = game::GetMapView()) {
            view->SetCameraTarget(x, y);
        }
    }
    void StopScroll() override {
        if (render::MapView* view = game::GetMapView()) {
            view->StopScroll();
        }
    }

private:
    GUIManager& gui_;
    GuiManagerSlots& values_;
};

// The scenery's dialogs go to the manager; its scrolling and cache calls to
// the map view; its redraw request to the renderer; whether lights are
// drawn to the buildings' drawing service of the map view; its light frames
// into the renderer's light buffer.
class SceneryViewSlot final : public building::SceneryView {
public:
    explicit SceneryViewSlot(GUIManager& gui) : gui_(gui) {}
    void OpenDialog(std::string_view dialog, std::int32_t owner) override {
        gui_.OpenDialog(dialog, ObjectById(owner), false);
    }
    void StopScroll() override {
        if (render::MapView* view = game::GetMapView()) {
            view->StopScroll();
        }
    }
    void RestoreCacheRect(const object::ScreenRect& rect) override {
        render::MapView* view = game::GetMapView();
        // The cache has to report itself built before a rectangle is restored from it. Until then
        // the request is dropped.
        if (view != nullptr && view->cache().built()) {
            view->cache().RestoreRect(rect.left, rect.top, rect.right, rect.bottom);
        }
    }
    void RequestFullRedraw() override {
        if (render::Renderer* renderer = game::GetRenderer()) {
            // Nothing is drawn here. The request is left in these two renderer fields, and both
            // are written so that a counter already under way starts again from 0.
            renderer->redrawAll = 1;
            renderer->redrawCounter = 0;
        }
    }
    bool LightMaskEnabled() const override {
        const building::BuildingDrawing* drawing = building::GetBuildingDrawing();
        return drawing != nullptr && drawing->LightsOn();
    }
    std::int32_t ZoomLevel() const override {
        const render::Renderer* renderer = game::GetRenderer();
        // Level 1 is the fallback because it is the unscaled one: RadarZoomedRect returns its box
        // unchanged for it.
        return renderer != nullptr ? renderer->zoomLevel : 1;
    }
    bool DrawLightFrame(const object::SpriteInstance& instance, object::ScreenPoint top_left, bool half) override {
        return render::DecodeLightFrame(instance, top_left, half);
    }

private:
    GUIManager& gui_;
};

// Reads both coordinates from one cursor lookup, so the point is either wholly real or wholly the
// marker.
class CursorSlot final : public object::CursorServices {
public:
    object::ScreenPoint MousePosition() const override {
        const Cursor* cursor = game::GetCursor();
        return cursor != nullptr ? object::ScreenPoint{cursor->x, cursor->y}
                                 : object::ScreenPoint{kNoPosition, kNoPosition};
    }
};

class LoadingScreenSlot final : public object::LoadingScreenServices {
public:
    // The ui:: qualifier is needed. Without it the name would resolve to this method, which would
    // then call itself without end.
    void ShowLoadingProgress(float fraction) override { ui::ShowLoadingProgress(fraction); }
};

// The staff's browsers and buttons: a browser's list tab is its icon button
// (staff present), its hire tab the browser button.
class StaffGuiSlot final : public staff::StaffGui {
public:
    explicit StaffGuiSlot(GUIManager& gui) : gui_(gui) {}
    void SelectStaffTab(std::int32_t browser_kind, std::int32_t list) override {
        // Any non-zero list value selects the list tab, and 0 selects the hire tab.
        gui_.SelectStaffTab(browser_kind, list != 0);
    }
    void SetButtonValue(const char* action, std::int32_t value) override { gui_.SetButtonValue(action, value); }
    void SendToDialog(const char* dialog, std::int32_t value) override { gui_.SendToDialog(dialog, value); }

private:
    GUIManager& gui_;
};

// Building goes to the manager's radar, whereas SetName sets the content name of the progress
// panel. The optional strings are handed on as they are, so an absent name stays distinguishable
// from an empty one.
class WorldRadarSlot final : public world::WorldRadar {
public:
    explicit WorldRadarSlot(GUIManager& gui) : gui_(gui) {}
    void Build(std::int32_t x, std::int32_t y, const std::optional<std::string>& image) override {
        gui_.BuildRadar(x, y, image);
    }
    void SetName(const std::optional<std::string>& dialog) override { gui_.SetProgressContentName(dialog); }

private:
    GUIManager& gui_;
};

}  // namespace

// Holds the adapters by value in one heap object, so the addresses given to the service slots stay
// fixed for as long as GuiManagerSlots lives. The header only declares this type, which is why the
// destructor that frees it is defined in this source file.
struct GuiManagerSlots::Services {
    Services(GUIManager& gui, GuiManagerSlots& values)
        : worldGui(gui),
          managerGui(gui),
          personGui(gui, values),
          selection(gui, values),
          scenery(gui),
          staffGui(gui),
          radar(gui) {}

    WorldGuiSlot worldGui;
    WorldInputSlot worldInput;
    ManagerGuiSlot managerGui;
    PersonGuiSlot personGui;
    BuildingSelectionSlot selection;
    SceneryViewSlot scenery;
    CursorSlot cursor;
    LoadingScreenSlot loading;
    StaffGuiSlot staffGui;
    WorldRadarSlot radar;

    // What each slot held before registration, kept for the destructor. Null is an ordinary value
    // here: it means the slot was empty and is to be emptied again.
    world::WorldGui* previousWorldGui = nullptr;
    world::WorldInput* previousWorldInput = nullptr;
    world::ManagerGui* previousManagerGui = nullptr;
    object::PersonGui* previousPersonGui = nullptr;
    building::BuildingSelection* previousSelection = nullptr;
    building::SceneryView* previousScenery = nullptr;
    object::CursorServices* previousCursor = nullptr;
    object::LoadingScreenServices* previousLoading = nullptr;
    staff::StaffGui* previousStaffGui = nullptr;
    world::WorldRadar* previousRadar = nullptr;
};

// The adapters are fully built before the first one is registered. They receive *this while it is
// still under construction and only store the reference. The value fields are declared before
// services_, so they already have their defaults by then.
GuiManagerSlots::GuiManagerSlots(GUIManager& manager) : services_(std::make_unique<Services>(manager, *this)) {
    Services& s = *services_;
    s.previousWorldGui = world::SetWorldGui(&s.worldGui);
    s.previousWorldInput = world::SetWorldInput(&s.worldInput);
    s.previousManagerGui = world::SetManagerGui(&s.managerGui);
    s.previousPersonGui = object::SetPersonGui(&s.personGui);
    s.previousSelection = building::SetBuildingSelection(&s.selection);
    s.previousScenery = building::SetSceneryView(&s.scenery);
    // For the cursor and loading-screen services the old pointer is read with a separate getter,
    // and this must come before the setter. In the other order the adapter would be saved as its
    // own predecessor, and the destructor would put back a pointer to an object about to be freed.
    s.previousCursor = object::GetCursorServices();
    object::SetCursorServices(&s.cursor);
    s.previousLoading = object::GetLoadingScreenServices();
    object::SetLoadingScreenServices(&s.loading);
    s.previousStaffGui = staff::SetStaffGui(&s.staffGui);
    s.previousRadar = world::SetWorldRadar(&s.radar);
}

// Restores the slots in the reverse order of registration. The members are destroyed after this
// body, so no slot refers to an adapter any more when services_ frees them. If instances overlap,
// the one made last has to go first, because each puts back the pointer it found.
GuiManagerSlots::~GuiManagerSlots() {
    Services& s = *services_;
    world::SetWorldRadar(s.previousRadar);
    staff::SetStaffGui(s.previousStaffGui);
    object::SetLoadingScreenServices(s.previousLoading);
    object::SetCursorServices(s.previousCursor);
    building::SetSceneryView(s.previousScenery);
    building::SetBuildingSelection(s.previousSelection);
    object::SetPersonGui(s.previousPersonGui);
    world::SetManagerGui(s.previousManagerGui);
    world::SetWorldInput(s.previousWorldInput);
    world::SetWorldGui(s.previousWorldGui);
}

}  // namespace tdm::ui
