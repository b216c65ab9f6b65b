// How the player picks a guest: hovering, selecting with its "GuestPanel"
// dialog and the camera, reducing and clearing, the picking at a screen
// point, and the selection self-test with the clear-selection hook that
// keeps the other guests alone while it runs.
#include <cmath>
#include <cstdint>
#include <limits>

#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/FatalInvariant.h"
#include "guest/Guest.h"
#include "guest/GuestCounters.h"
#include "guest/GuestDrawingServices.h"
#include "object/Manager.h"
#include "object/PersonDrawingServices.h"
#include "object/PickTests.h"
#include "object/ScriptValue.h"
#include "object/SpriteInstance.h"

namespace tdm::guest {

namespace {

// Moves a guest's select_level between 0, 1 and 2 and keeps its sprite's keyline in step, unless
// the manager's own keyline setting is on. OnSelect does most of the work: a hover call lifts 0 to
// 1, a select call lifts 0 or 1 to 2, and a select call at 2 drops back to 0.
// TrySelectAtScreenPoint feeds into it after a hit test, while ReduceSelectionToHover and
// ClearSelection only lower the level. SelectionSelfTest runs them all on one guest under the
// shared g_self_test flag, then puts that guest's level and keyline back.
foundation::Counter on_select_counter(counters::kOnSelect);
foundation::Counter reduce_counter(counters::kReduceSelectionToHover);
foundation::Counter clear_counter(counters::kClearSelection);
foundation::Counter try_select_counter(counters::kTrySelectAtScreenPoint);

constexpr const char* kGuestPanel = "GuestPanel";
constexpr std::int32_t kFarAway = -100000;

// True only while SelectionSelfTest makes its calls. OnSelect then works without dialogs or
// camera, and the skip hook answers true.
bool g_self_test = false;

// The object manager's keyline setting: when on, every guest's sprite has
// its keyline already and the selection leaves it alone.
bool KeylineSetting() {
    const object::Manager* objects = game::GetObjectManager();
    return objects != nullptr && objects->keyline();
}

std::int32_t Truncate(double value) { return static_cast<std::int32_t>(object::TruncateToInt64(value)); }

// A world coordinate rounded to an integer, saturated at the 32-bit range
// (NaN gives 0).
std::int32_t RoundSaturated(float value) {
    // A NaN compares false with both limits below and would reach the cast, whose result is then
    // undefined.
    if (std::isnan(value)) {
        return 0;
    }
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. The limits are compared as doubles,
    // which hold every 32-bit integer exactly.
    const double rounded = std::round(static_cast<double>(value));
    if (rounded <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(rounded);
}

bool SkipClearWhileSelfTest() { return g_self_test; }

}  // namespace

bool GuestSelectionSelfTestRunning() { return g_self_test; }

void Guest::OnSelect(bool select, bool centre) {
    on_select_counter.Bump();
    if (sprite == nullptr) {
        foundation::FatalInvariant(counters::kOnSelect, "guest without a sprite");
    }
    const bool keyline_setting = KeylineSetting();
    object::PersonGui* gui = g_self_test ? nullptr : object::GetPersonGui();
    // Hovering only lifts level 0 to 1; a guest already at 1 or 2 is left alone, so hovering never
    // undoes a selection.
    if (!select) {
        if (select_level == 0) {
            select_level = 1;
            if (!keyline_setting) {
                sprite->SetKeyline(1);
            }
        }
        return;
    }
    // Selecting a selected guest works as a toggle: its dialogs close and it goes back to level 0,
    // with the other guests untouched.
    if (select_level == 2) {
        if (gui != nullptr) {
            gui->CloseDialogsOfOwner(id);
        }
        select_level = 0;
        if (!keyline_setting) {
            sprite->SetKeyline(0);
        }
        return;
    }
    if (select_level != 0 && select_level != 1) {
        return;
    }
    // Clearing every guest clears this one too: the level it had decides
    // the camera.
    const bool was_unselected = select_level == 0;
    // Has to run before level 2 is set below, or the clearing would wipe the new selection as
    // well.
    if (const object::Manager* objects = game::GetObjectManager(); objects != nullptr) {
        objects->ClearSelectionOfType(object::kGuestClass);
    }
    if (gui != nullptr) {
        gui->OpenDialog(kGuestPanel, id);
    }
    select_level = 2;
    if (!keyline_setting) {
        sprite->SetKeyline(1);
    }
    // A guest that was hovered (level 1) is selected without moving the camera; only a jump from 0
    // with centre set goes on.
    if (!was_unselected || !centre || g_self_test) {
        return;
    }
    if (gui != nullptr) {
        gui->SetFollowedObject(-1);
    }
    object::PersonDrawing* drawing = object::GetPersonDrawing();
    if (drawing == nullptr) {
        return;
    }
    // Half the view in world units, taken off the guest's position to centre it. At width 800 and
    // scale 2 the half is 200, so a guest at x 1000.4 gives a target x of 800.
    const float z = drawing->Scale();
    const std::int32_t half_width = Truncate(static_cast<double>(static_cast<float>(drawing->Width()) / (2.0f * z)));
    const std::int32_t half_height =
        Truncate(static_cast<double>(static_cast<float>(drawing->Height()) / (2.0f * z)));
    drawing->SetCameraTarget(RoundSaturated(pos.x) - half_width, RoundSaturated(pos.y) - half_height);
    drawing->StopScroll();
}

// The keyline needs no change, as levels 1 and 2 both show it.
void Guest::ReduceSelectionToHover() {
    reduce_counter.Bump();
    if (select_level == 2) {
        select_level = 1;
    }
}

void Guest::ClearSelection() {
    clear_counter.Bump();
    // With the global keyline on, the sprite isn't touched, so a guest without one is accepted
    // here and nowhere else in the selection.
    if (KeylineSetting()) {
        select_level = 0;
        return;
    }
    if (sprite == nullptr) {
        foundation::FatalInvariant(counters::kClearSelection, "no sprite and no global keyline: the old code crashed");
    }
    select_level = 0;
    sprite->SetKeyline(0);
}

bool Guest::TrySelectAtScreenPoint(std::int32_t x, std::int32_t y) {
    try_select_counter.Bump();
    if (sprite == nullptr) {
        foundation::FatalInvariant(counters::kTrySelectAtScreenPoint, "guest without a sprite");
    }
    object::ScreenPoint anchor;
    if (!ScreenAnchor(anchor)) {
        return false;
    }
    object::ScreenPoint point{x, y};
    if (!object::HitTestFigureBox(anchor, point)) {
        return false;
    }
    // A hit on a selected guest deselects it through the toggle and still returns true: the result
    // tells of the hit, not of the new level.
    OnSelect(true, false);
    return true;
}

void Guest::SelectionSelfTest() {
    const object::Manager* objects = game::GetObjectManager();
    Guest* guest = nullptr;
    if (objects != nullptr) {
        for (object::Base* object : objects->guests()) {
            guest = AsGuest(object);
            if (guest != nullptr && guest->sprite != nullptr) {
                break;
            }
            guest = nullptr;
        }
    }
    if (guest == nullptr) {
        return;
    }
    const std::int32_t level = guest->select_level;
    const std::uint8_t keyline = guest->sprite->Keyline();
    g_self_test = true;
    // Starting from 0 makes the calls below pass through the levels 1, 2, 1 and 0 whatever the
    // guest's level was.
    guest->select_level = 0;
    guest->OnSelect(false, false);
    guest->OnSelect(true, false);
    guest->ReduceSelectionToHover();
    guest->ClearSelection();
    guest->TrySelectAtScreenPoint(kFarAway, kFarAway);
    g_self_test = false;
    guest->sprite->SetKeyline(keyline);
    guest->select_level = level;
}

void InstallGuestSelectionHook() { object::Manager::SetSelectionSkipHook(&SkipClearWhileSelfTest); }

}  // namespace tdm::guest
