// The default mode: the pick of guests and staff under the pointer, the
// selection rectangle dragged over the map, the end of camera following and
// Escape for the options.
#include <algorithm>
#include <cstdlib>
#include <optional>

#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/LaunchOptions.h"
#include "guest/Guest.h"
#include "object/Base.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/Message.h"
#include "object/Person.h"
#include "render/Renderer.h"
#include "render/map/MapView.h"
#include "ui/input/Cursor.h"
#include "ui/manager/GUIManager.h"
#include "ui/modes/ModeCounters.h"
#include "ui/modes/PlaceModeSupport_internal.h"
#include "ui/modes/PreviewGeometry.h"
#include "ui/modes/ToolModes.h"

namespace tdm::ui {
namespace {

foundation::Counter gDefaultUpdate(kCounterGuiModeUpdate);
foundation::Counter gDefaultMouse(kCounterGuiModeMouse);
foundation::Counter gDefaultLifecycle(kCounterGuiModeLifecycle);
foundation::Counter gDefaultDraw(kCounterGuiModeToolsDraw);
foundation::Counter gDefaultQuery(kCounterGuiModeQuery);

constexpr std::uint8_t kGuestClass = 3;
constexpr std::uint8_t kBuildingClass = 2;
constexpr std::int32_t kPickMessage = 101;
constexpr std::int32_t kDragThreshold = 5;
constexpr std::int32_t kCursorPick = 1;

// Both ends count: types 7 and 12 are staff, 6 and 13 are not. DriveToolClickEnter in
// GuiModeDrivers.cpp lists the same six numbers, so a new staff class has to be added in both
// places.
bool IsStaffClass(std::uint8_t type) {
    return type >= 7 && type <= 12;
}

// The object itself decides whether the screen point hits it, and true ends the pick in most
// passes. The type number is tested before the cast, so an object typed as a guest that is not a
// guest::Guest answers false and is not tried as a person.
bool AskToSelect(object::Base& candidate, std::int32_t x, std::int32_t y) {
    if (candidate.type == kGuestClass) {
        if (auto* guest = dynamic_cast<guest::Guest*>(&candidate)) {
            return guest->TrySelectAtScreenPoint(x, y);
        }
        return false;
    }
    if (auto* person = dynamic_cast<object::Person*>(&candidate)) {
        return person->TrySelectAtScreenPoint(x, y);
    }
    return false;
}

// One pass of the pick (Pass: 0 guests at level 1-2, 1 staff at 1-2, 2
// guests at level 0 not hidden behind the building, 3 the same for staff).
struct PickPass {
    bool guests;
    // Set, the pass takes select_level 0; clear, it takes levels 1 and 2.
    bool low_level;
    // The pass asks the neighbour cells without first asking the cell under the pointer.
    bool skip_own_tile;
    // Applies to the pointer's own cell only; Run hands false to the neighbour cells in every
    // pass.
    bool last_on_own_tile;
};
// The order is the priority, because PickAtCursor stops at the first pass that succeeds: a guest
// at level 1 wins over staff at level 1, and staff at level 1 win over a guest at level 0.
constexpr PickPass kPasses[] = {
    {true, false, true, false},
    {false, false, false, false},
    {true, true, false, true},
    {false, true, false, false},
};

class Picker {
public:
    Picker(object::Manager& objects, object::Grid& grid, object::TileCoord tile, std::int32_t x,
           std::int32_t y, std::int32_t building)
        : objects_(objects), grid_(grid), tile_(tile), x_(x), y_(y), building_(building) {}

    // Asks the pointer's own cell first, unless the pass skips it, then the neighbours until one
    // object accepts. A null neighbour entry is passed over.
    bool Run(const PickPass& pass) {
        if (!pass.skip_own_tile &&
            Tile(pass, grid_.CellAt(tile_.column, tile_.row).objects, pass.last_on_own_tile)) {
            return true;
        }
        for (object::GridCell* cell : grid_.GetNeighbourCells(tile_.column, tile_.row)) {
            if (cell != nullptr && Tile(pass, cell->objects, false)) {
                return true;
            }
        }
        return false;
    }

private:
    bool Candidate(const PickPass& pass, const object::Base& object) const {
        const bool kind = pass.guests ? object.type == kGuestClass : IsStaffClass(object.type);
        if (!kind) {
            return false;
        }
        // Levels outside 0 to 2 match neither branch, so such an object cannot be picked in any of
        // the four passes.
        if (!pass.low_level) {
            return object.select_level == 1 || object.select_level == 2;
        }
        return object.select_level == 0 && !HiddenBehindBuilding(object);
    }

    // With no building under the pointer (-1) nothing counts as hidden. A person whose y is equal
    // to or greater than the building's is visible at once; only a smaller y leads to the
    // IsInFrontOf test.
    bool HiddenBehindBuilding(const object::Base& person) const {
        if (building_ == -1) {
            return false;
        }
        const object::Base* building = objects_.FindById(building_);
        if (building == nullptr || person.pos.y >= building->pos.y) {
            return false;
        }
        return !person.IsInFrontOf(building_);
    }

    // `last_counts`: every candidate is asked and the last answer decides.
    bool Tile(const PickPass& pass, const std::vector<std::int32_t>& ids, bool last_counts) {
        bool answer = false;
        // The loop walks a copy, so it stays valid if a selection call changes the cell's own
        // list. Ids that no longer resolve to an object are skipped below.
        const std::vector<std::int32_t> copy = ids;
        for (const std::int32_t id : copy) {
            object::Base* object = objects_.FindById(id);
            if (object == nullptr || !Candidate(pass, *object)) {
                continue;
            }
            // With last_counts set, answers of true and then false give false, and Run goes on to
            // the neighbours. Without it, the first true returns and later ids are not asked.
            answer = AskToSelect(*object, x_, y_);
            if (answer && !last_counts) {
                return true;
            }
        }
        return answer;
    }

    // Borrowed references: a Picker lives only inside one PickAtCursor call and must not outlast
    // the manager or the grid.
    object::Manager& objects_;
    object::Grid& grid_;
    object::TileCoord tile_;
    std::int32_t x_;
    std::int32_t y_;
    std::int32_t building_;
};

}  // namespace

void GuiModeDefault::Enter() {
    gDefaultLifecycle.Bump();
    dragging = false;
    pressed = false;
    selectedCount = 0;
    // Drops the remembered pointer answer, so one from an earlier stay in this mode is not reused.
    lastAsk_ = {};
}

void GuiModeDefault::Exit() {
    gDefaultLifecycle.Bump();
    // A running drag switches radar clicks off, so leaving the mode in the middle of one must
    // switch them on again.
    manager_.SetRadarClicks(true);
}

void GuiModeDefault::Update(float dt) {
    gDefaultUpdate.Bump();
    manager_.ScrollNewMessage(dt);
    manager_.UpdateFollowCamera();
    // Escape ends camera following in either case, then does one thing: it closes the front
    // dialog, or opens the options if none was open. With two dialogs open, the options come up on
    // the third press.
    if (KeyState(kKeyEscape) == kPressed) {
        manager_.SetFollowObject(-1);
        if (manager_.CountOpenDialogs() > 0) {
            manager_.CloseFrontDialog();
        } else {
            manager_.OpenDialog("InGameOptions", nullptr, false);
        }
    }
}

// Tries the precise passes around the pointer's tile first and falls back to the first pickable
// object. True means that something took the pick, and OnPointer then starts no rectangle.
bool GuiModeDefault::PickAtCursor() {
    gDefaultQuery.Bump();
    object::Manager* objects = game::GetObjectManager();
    object::Grid* grid = game::GameContext::Get().grid;
    const Cursor* cursor = game::GetCursor();
    if (objects == nullptr || grid == nullptr || cursor == nullptr) {
        return false;
    }
    const auto [x, y] = cursor->GetScaledPosition();
    const std::vector<object::Base*> pickable = objects->GetPickableObjects();
    // The first building in the pickable list is the one the low-level passes test against; -1
    // stands for none.
    std::int32_t building = -1;
    for (const object::Base* object : pickable) {
        if (object->type == kBuildingClass) {
            building = object->id;
            break;
        }
    }
    // Without a tile the four passes are skipped, but the fallback below still runs.
    const std::optional<object::TileCoord> tile = ScaledPointToTile(x, y);
    if (tile) {
        Picker picker(*objects, *grid, *tile, x, y, building);
        for (const PickPass& pass : kPasses) {
            if (picker.Run(pass)) {
                return true;
            }
        }
    }
    if (pickable.empty()) {
        return false;
    }
    // The fallback takes the front of the list whatever its type. Only this path sends the pick
    // message, with the object as both sender and receiver; a pick made by a pass has already
    // returned.
    object::Base& first = *pickable.front();
    if (auto* guest = dynamic_cast<guest::Guest*>(&first)) {
        guest->OnSelect(true, false);
    } else {
        first.OnSelect();
    }
    object::Message message;
    message.sender = first.id;
    message.receiver = first.id;
    message.type = kPickMessage;
    first.SendMessage(message);
    return true;
}

// Replaces the guest selection with the guests inside the dragged rectangle. The corners are
// sorted because a drag can go in any direction: a press at (10, 4) and a release at (3, 9) ask
// for 3, 4 to 10, 9.
void GuiModeDefault::SelectInRectangle() {
    gDefaultQuery.Bump();
    object::Manager* objects = game::GetObjectManager();
    if (objects == nullptr) {
        return;
    }
    objects->ClearSelectionOfType(kGuestClass);
    const std::vector<object::Base*> inside = objects->GetObjectsInRect(
        kGuestClass, std::min(pressPoint.x, releasePoint.x), std::min(pressPoint.y, releasePoint.y),
        std::max(pressPoint.x, releasePoint.x), std::max(pressPoint.y, releasePoint.y));
    for (object::Base* object : inside) {
        if (auto* guest = dynamic_cast<guest::Guest*>(object)) {
            guest->OnSelect(false, false);
        }
    }
    selectedCount = static_cast<std::int32_t>(inside.size());
}

// In headless runs the answer is reused while the pointer rests on the same point, until a button
// is used or the mode is entered again. Otherwise valid is stored as false, so each call asks the
// object manager.
bool GuiModeDefault::PickableUnderPointer(std::int32_t x, std::int32_t y) {
    const bool headless = foundation::GetLaunchOptions().Headless;
    if (headless && lastAsk_.valid && lastAsk_.x == x && lastAsk_.y == y) {
        return lastAsk_.pickable;
    }
    const object::Manager* objects = game::GetObjectManager();
    const bool pickable = objects != nullptr && !objects->GetPickableObjects().empty();
    lastAsk_ = {headless, x, y, pickable};
    return pickable;
}

// Follows the left button through press, hold and release. A press on empty map sets pressed, a
// later hold turns that into dragging, and the release selects. It returns false on every path.
bool GuiModeDefault::OnPointer(std::int32_t x, std::int32_t y, std::int32_t left, std::int32_t right) {
    gDefaultMouse.Bump();
    if (left != 0 || right != 0) {
        lastAsk_.valid = false;  // a button in use: the next idle frame asks again
    }
    if (right == kPressed && !manager_.IsPointerOverPanel()) {
        manager_.SetFollowObject(-1);
    }
    const std::optional<object::WorldPoint> point = WindowPointToWorld(x, y);
    if (left == kPressed) {
        // PickAtCursor selects as a side effect, so the interface test must stand before it. Only
        // a press that picks nothing clears the selection and anchors a rectangle.
        if (!manager_.IsPointerOverGui(true) && !PickAtCursor()) {
            pressPoint = point.value_or(object::WorldPoint{});
            pressed = true;
            if (object::Manager* objects = game::GetObjectManager()) {
                objects->ClearAllSelections();
            }
            selectedCount = 0;
        }
    } else if (left == kHeld) {
        if (manager_.IsPointerOverGui(false)) {
            // Only dragging is cleared here. As pressed stays set, moving back onto the map with
            // the button still held resumes the drag from the same pressPoint.
            dragging = false;
            manager_.SetRadarClicks(true);
        } else {
            // A hold over the radar before any drag has begun cancels the press, while a drag
            // already running may cross the radar.
            if (manager_.IsPointerOverRadar() && !dragging) {
                pressed = false;
            }
            if (pressed) {
                dragging = true;
                manager_.SetRadarClicks(false);
            }
        }
    } else if (dragging) {
        releasePoint = point.value_or(object::WorldPoint{});
        dragging = false;
        pressed = false;
        // DrawOverlay sets rectangleShown, so the release selects guests only if the last overlay
        // drawn during the drag showed a rectangle. A tiny drag therefore selects nothing.
        if (rectangleShown) {
            SelectInRectangle();
        }
        manager_.SetRadarClicks(true);
    } else if (right != kHeld) {
        const bool pickable = PickableUnderPointer(x, y);
        SetCursorShape(!manager_.IsPointerOverGui(true) && !manager_.IsModalDialogOpen() && pickable
                           ? kCursorPick
                           : kCursorNormal);
    }
    // Runs after the button handling, so an open dialog also ends a drag that began in this same
    // call.
    if (manager_.CountOpenDialogs() > 0) {
        dragging = false;
        manager_.SetRadarClicks(true);
    }
    return false;
}

void GuiModeDefault::DrawOverlay(std::int32_t) {
    gDefaultDraw.Bump();
    render::Renderer* renderer = game::GetRenderer();
    const render::MapView* view = game::GetMapView();
    const Cursor* cursor = game::GetCursor();
    if (!dragging || renderer == nullptr || view == nullptr || cursor == nullptr) {
        return;
    }
    const float scale = renderer->zoomScale > 0.0f ? renderer->zoomScale : 1.0f;
    // The anchor is kept in world coordinates and projected again for each frame, so it stays on
    // its map spot when the camera moves. The scale brings it to the cursor's units: 200 at scale
    // 0.5 becomes 100.
    const object::ScreenPoint projected = view->WorldToScreen(pressPoint);
    const auto px = static_cast<std::int32_t>(static_cast<float>(projected.x) * scale);
    const auto py = static_cast<std::int32_t>(static_cast<float>(projected.y) * scale);
    const std::int32_t cx = cursor->x;
    const std::int32_t cy = cursor->y;
    // One axis is enough, and the limit itself does not count: a distance of 5 is still a click, 6
    // is a rectangle.
    const bool large = std::abs(px - cx) > kDragThreshold || std::abs(py - cy) > kDragThreshold;
    // The anchor must also lie strictly inside the picture. If it has scrolled out, nothing is
    // drawn and a release selects nothing.
    rectangleShown = large && px > 0 && px < renderer->width && py > 0 && py < renderer->height;
    if (!rectangleShown) {
        return;
    }
    const std::uint16_t white = renderer->PackRgb(255, 255, 255);
    renderer->DrawLine(px, py, cx, py, white);
    renderer->DrawLine(cx, py, cx, cy, white);
    renderer->DrawLine(cx, cy, px, cy, white);
    renderer->DrawLine(px, cy, px, py, white);
}

}  // namespace tdm::ui
