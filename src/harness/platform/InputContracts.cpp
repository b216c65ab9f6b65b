/*
 * Checks the game's input state against expected values in three self-contained runs. The keyboard
 * and mouse runs push synthetic SDL events, poll at once and compare key states, buttons, pointer
 * and wheel with what the events should give. Their checks share one input object and start from
 * whatever the check before left, so the order of calls matters. Focus cycles bracket the checks
 * because a lost focus is expected to clear held input. The object run builds an input in a raw
 * buffer and follows it from construction to shutdown. Each run joins its results into one verdict
 * line.
 */
#include "harness/platform/InputContracts.h"

#include <SDL3/SDL.h>

#include <array>
#include <cstring>
#include <new>

#include "context/GameContext.h"
#include "foundation/Log.h"
#include "harness/platform/ContractVerdict.h"
#include "harness/platform/InputCommand.h"
#include "harness/platform/SyntheticEvents.h"
#include "platform/SdlWindow.h"
#include "render/Renderer.h"
#include "ui/input/Input.h"
#include "ui/sdl/SdlInputBackend.h"

namespace tdm::test {

namespace {

// `code` is an index into the key-state array. The row {4, 30} is the A key: scancode 4 must set
// entry 30.
struct KeyPair {
    std::uint32_t scancode;
    std::uint8_t code;
};

// SDL scancode to the game's key code, in the order the contract checks them.
constexpr std::array<KeyPair, 23> kKeyPairs{{
    {4, 30},   {29, 44},  {30, 2},   {39, 11},  {40, 28},  {88, 156}, {96, 72},  {82, 200},
    {81, 208}, {80, 203}, {79, 205}, {225, 42}, {229, 54}, {224, 29}, {228, 157}, {226, 56},
    {230, 184}, {58, 59}, {69, 88},  {74, 199}, {76, 211}, {100, 86}, {72, 197},
}};

constexpr std::uint32_t kScanA = SDL_SCANCODE_A;
constexpr std::uint32_t kScanZ = SDL_SCANCODE_Z;
// Both codes must agree with the rows {4, 30} and {29, 44} of kKeyPairs.
constexpr std::uint8_t kCodeA = 30;
constexpr std::uint8_t kCodeZ = 44;

bool AllKeysZero(const ui::Input& input) {
    for (std::uint8_t state : input.keys()) {
        if (state != 0) {
            return false;
        }
    }
    return true;
}

// Only `code` is not 0.
bool OnlyKeySet(const ui::Input& input, std::uint8_t code) {
    // The entry at `code` itself is not looked at; the caller tests its value separately.
    for (std::size_t k = 0; k < input.keys().size(); ++k) {
        if (k != code && input.keys()[k] != 0) {
            return false;
        }
    }
    return true;
}

// The checks expect events pushed with window id 0 to count for the game window, unlike those with
// ForeignWindowId.
bool KeyDown(std::uint32_t scancode, bool repeat = false) { return PushSdlKeyEvent(scancode, true, repeat, 0); }
bool KeyUp(std::uint32_t scancode) { return PushSdlKeyEvent(scancode, false, false, 0); }

// Ends on focus gained, so the polls that follow work with a focused window.
void FocusCycle() {
    (void)PushGameWindowFocus(false);
    (void)PushGameWindowFocus(true);
}

// Pressed, held, a repeat that changes nothing, released: for each pair.
void CheckKeyPairs(ui::Input& keys, bool& mapping, bool& states) {
    for (const KeyPair& pair : kKeyPairs) {
        // A key's state is 1 on the poll that sees the press, 2 on later polls while it is down
        // and 0 after the release. Pushes and polls stand outside the `mapping` and `states`
        // chains, so every pair runs its full sequence even after a failure.
        bool pushed = KeyDown(pair.scancode);
        keys.PollKeys();
        mapping = mapping && pushed && keys.keys()[pair.code] == 1 && keys.WasKeyPressed(pair.code) &&
                  !keys.IsKeyHeld(pair.code) && OnlyKeySet(keys, pair.code);
        keys.PollKeys();
        bool held = keys.keys()[pair.code] == 2 && keys.IsKeyHeld(pair.code) && !keys.WasKeyPressed(pair.code);
        // A repeat taken for a new press would put the state back to 1.
        pushed = KeyDown(pair.scancode, true);
        keys.PollKeys();
        held = held && pushed && keys.keys()[pair.code] == 2;
        pushed = KeyUp(pair.scancode);
        keys.PollKeys();
        // The key must be up again before the next pair, or OnlyKeySet would find it there.
        states = states && held && pushed && keys.keys()[pair.code] == 0 && !keys.WasKeyPressed(pair.code) &&
                 !keys.IsKeyHeld(pair.code);
    }
}

// Press and release both arrive before one poll. The tap must not get lost: the state is 1 for
// that poll and 0 on the next, without another event.
bool CheckTap(ui::Input& keys) {
    const bool pushed = KeyDown(kScanA) && KeyUp(kScanA);
    keys.PollKeys();
    const bool first = keys.keys()[kCodeA] == 1;
    keys.PollKeys();
    return pushed && first && keys.keys()[kCodeA] == 0;
}

bool CheckModifiers(ui::Input& keys) {
    const bool pushed = KeyDown(SDL_SCANCODE_LCTRL) && KeyDown(SDL_SCANCODE_RALT) && KeyDown(SDL_SCANCODE_RSHIFT);
    keys.PollKeys();
    // Left Ctrl, right Alt and right Shift have the codes 29, 184 and 54 in kKeyPairs, and all
    // three must show a press in the same poll.
    const bool ok = pushed && keys.keys()[29] == 1 && keys.keys()[184] == 1 && keys.keys()[54] == 1;
    (void)(KeyUp(SDL_SCANCODE_LCTRL) && KeyUp(SDL_SCANCODE_RALT) && KeyUp(SDL_SCANCODE_RSHIFT));
    keys.PollKeys();
    return ok;
}

bool CheckKeyFocus(ui::Input& keys) {
    // A is pressed before and again after the loss, all read by one poll. Neither press may
    // survive.
    bool pushed = KeyDown(kScanA) && PushGameWindowFocus(false) && KeyDown(kScanA);
    keys.PollKeys();
    const bool cleared = pushed && AllKeysZero(keys);
    // A repeat after the focus returns belongs to a press made earlier, so it must not start a new
    // one. Only the real press that follows gives state 1.
    pushed = PushGameWindowFocus(true) && KeyDown(kScanA, true);
    keys.PollKeys();
    const bool repeat_ignored = pushed && keys.keys()[kCodeA] == 0;
    pushed = KeyDown(kScanA);
    keys.PollKeys();
    const bool fresh = pushed && keys.keys()[kCodeA] == 1;
    (void)KeyUp(kScanA);
    keys.PollKeys();
    return cleared && repeat_ignored && fresh;
}

// Works on the game's own input through its full Update, not on the contract's local object, and
// sends the focus events by window id. Without a game input the check fails.
bool CheckSdlKeyFocus(ui::Input* own) {
    if (own == nullptr) {
        return false;
    }
    const std::uint32_t id = platform::GameWindowId();
    bool pushed = KeyDown(kScanA);
    own->Update();
    pushed = pushed && PushSdlFocus(id, false);
    own->Update();
    const bool lost = pushed && own->keys()[kCodeA] == 0;
    // Z comes before the focus returns and must be dropped; A comes after it and must count,
    // although one Update reads all three events.
    pushed = KeyDown(kScanZ) && PushSdlFocus(id, true) && KeyDown(kScanA);
    own->Update();
    const bool regained = pushed && own->keys()[kCodeZ] == 0 && own->keys()[kCodeA] == 1;
    (void)KeyUp(kScanA);
    own->Update();
    return lost && regained;
}

bool CheckKeysIgnored(ui::Input& keys) {
    // Clears first, so that keys left by earlier checks cannot decide the all-zero test.
    FocusCycle();
    keys.PollKeys();
    // Three events that must set nothing: A in a foreign window, and the scancodes 0 and 115,
    // which have no row in kKeyPairs.
    const bool pushed = PushSdlKeyEvent(kScanA, true, false, ForeignWindowId()) && KeyDown(0) && KeyDown(115);
    keys.PollKeys();
    return pushed && AllKeysZero(keys);
}

// The mouse contract's picture: the letterbox rectangle and its centre.
struct Picture {
    // w and h are the renderer's size in game pixels; the other fields are window coordinates.
    // right and bottom are exclusive, and rw and rh are the rectangle's size there.
    std::int32_t w = 0;
    std::int32_t h = 0;
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    std::int32_t rw = 0;
    std::int32_t rh = 0;
    float cx = 0.0f;
    float cy = 0.0f;
};

// Events go in as window coordinates, results are read in game pixels. Pointer and buttons carry
// over between checks: Ignored expects the pointer at the centre and both buttons up, as Single
// leaves them. The input is held by reference and must outlive this object.
class MouseChecks {
public:
    MouseChecks(ui::Input& input, const Picture& picture) : input_(input), p_(picture) {}

    bool At(std::int32_t x, std::int32_t y) const { return input_.x() == x && input_.y() == y; }
    bool Off() const { return At(ui::kNoPosition, ui::kNoPosition); }
    bool Centred() const { return At(p_.w / 2, p_.h / 2); }
    bool Move(float x, float y) { return PushSdlMouseMotion(0, x, y); }
    bool MoveAndPoll(float x, float y) {
        const bool pushed = Move(x, y);
        // Polls even when the push failed, so the step still uses up its poll.
        return Poll() && pushed;
    }
    bool Poll() { return input_.PollMouse(); }
    bool Button(std::uint8_t button, bool down) { return PushSdlMouseButton(0, button, down, p_.cx, p_.cy); }
    // Any button but the left reads as the right one, so pass only these two.
    std::int32_t State(std::uint8_t button) const { return button == SDL_BUTTON_LEFT ? input_.left() : input_.right(); }
    std::int32_t Events() { return input_.frame().count; }

    bool Position() {
        bool ok = MoveAndPoll(p_.cx, p_.cy) && Centred();
        // The last pixel inside the rectangle, scaled back with integer division. With w = 800 and
        // rw = 1600 it is 1599 * 800 / 1600 = 799; with rw = 400 it is 399 * 800 / 400 = 798, so w
        // - 1 would be the wrong expectation for a shrunken picture.
        ok = MoveAndPoll(static_cast<float>(p_.right - 1), static_cast<float>(p_.bottom - 1)) && ok &&
             At((p_.rw - 1) * p_.w / p_.rw, (p_.rh - 1) * p_.h / p_.rh);
        return ok;
    }

    bool Bars() {
        // One point just outside each edge. right and bottom are used as they are because they
        // already lie outside. Without a bar on the left, the first point is at x = -1.
        const std::array<std::array<float, 2>, 4> points{{{static_cast<float>(p_.left - 1), p_.cy},
                                                           {static_cast<float>(p_.right), p_.cy},
                                                           {p_.cx, static_cast<float>(p_.top - 1)},
                                                           {p_.cx, static_cast<float>(p_.bottom)}}};
        bool ok = true;
        for (const auto& point : points) {
            ok = MoveAndPoll(point[0], point[1]) && Off() && ok;
        }
        return ok;
    }

    bool Buttons() {
        bool ok = MoveAndPoll(p_.cx, p_.cy);
        for (std::uint8_t button : {std::uint8_t{SDL_BUTTON_LEFT}, std::uint8_t{SDL_BUTTON_RIGHT}}) {
            // Same life as a key: 1 on the press, 2 on a poll without new events, 0 on the
            // release.
            ok = Button(button, true) && Poll() && State(button) == 1 && ok;
            ok = Poll() && State(button) == 2 && ok;
            ok = Button(button, false) && Poll() && State(button) == 0 && ok;
        }
        return ok;
    }

    bool Tap() {
        bool ok = true;
        for (std::uint8_t button : {std::uint8_t{SDL_BUTTON_LEFT}, std::uint8_t{SDL_BUTTON_RIGHT}}) {
            // Both events are read by one poll, which must still report the press; the empty poll
            // after it reports 0.
            ok = Button(button, true) && Button(button, false) && Poll() && State(button) == 1 && ok;
            ok = Poll() && State(button) == 0 && ok;
        }
        return ok;
    }

    bool Wheel() {
        struct Notch {
            std::uint32_t window;
            float x;
            float y;
            std::uint32_t direction;
            std::int32_t wheel;
        };
        const std::uint32_t foreign = ForeignWindowId();
        // One notch is 120 units, so y = -2 gives -240, and direction 1 (flipped) turns 0.5 into
        // -60. A y of 1/240 is half a unit: the first reads 0 and the second completes 1, so the
        // fraction must be carried over. These two rows must stay together and in this order.
        // Foreign-window and purely horizontal notches give 0.
        const Notch notches[] = {{0, 0.0f, 1.0f, 0, 120},          {0, 0.0f, -2.0f, 0, -240},
                                 {0, 0.0f, 0.5f, 1, -60},          {0, 0.0f, 1.0f / 240.0f, 0, 0},
                                 {0, 0.0f, 1.0f / 240.0f, 0, 1},   {foreign, 0.0f, 2.0f, 0, 0},
                                 {0, 2.0f, 0.0f, 0, 0}};
        bool ok = true;
        for (const Notch& notch : notches) {
            ok = PushSdlWheel(notch.window, notch.x, notch.y, notch.direction) && Poll() &&
                 input_.wheel() == notch.wheel && ok;
        }
        // The wheel value belongs to one poll: without a new event it is back at 0.
        return Poll() && input_.wheel() == 0 && ok;
    }

    // One event of each kind is one processed mouse record.
    bool Single() {
        bool ok = PushSdlWheel(0, 0.0f, 1.0f, 0) && Poll() && input_.wheel() == 120 && Events() == 1;
        ok = MoveAndPoll(p_.cx, p_.cy) && ok;
        ok = Button(SDL_BUTTON_LEFT, true) && Poll() && input_.left() == 1 && Events() == 1 && ok;
        ok = Button(SDL_BUTTON_LEFT, false) && Poll() && input_.left() == 0 && Events() == 1 && ok;
        return ok;
    }

    bool Ignored() {
        const std::uint32_t foreign = ForeignWindowId();
        // Motion and a left press in a foreign window, then a middle press in the game window: the
        // pointer stays at the centre, and no mouse record is counted.
        const bool pushed = PushSdlMouseMotion(foreign, 0.0f, 0.0f) &&
                            PushSdlMouseButton(foreign, SDL_BUTTON_LEFT, true, p_.cx, p_.cy) &&
                            PushSdlMouseButton(0, SDL_BUTTON_MIDDLE, true, p_.cx, p_.cy);
        return pushed && Poll() && Centred() && input_.left() == 0 && input_.right() == 0 && Events() == 0;
    }

    bool Leave() {
        const bool left = PushSdlMouseLeave(0) && Poll() && Off();
        // The pointer goes back to the centre even if the leave check failed, which also shows
        // that a new motion ends the off state.
        return MoveAndPoll(p_.cx, p_.cy) && Centred() && left;
    }

    bool Focus() {
        // Left is already held and right is pressed just before the loss; a left press and a wheel
        // notch follow it. None of them may remain, and regaining the focus must not bring a
        // button back.
        bool pushed = Button(SDL_BUTTON_LEFT, true) && Poll();
        pushed = Button(SDL_BUTTON_RIGHT, true) && PushGameWindowFocus(false) && Button(SDL_BUTTON_LEFT, true) &&
                 PushSdlWheel(0, 0.0f, 1.0f, 0) && pushed;
        input_.Update();
        const bool lost = pushed && input_.left() == 0 && input_.right() == 0 && input_.wheel() == 0;
        pushed = PushGameWindowFocus(true);
        input_.Update();
        return lost && pushed && input_.left() == 0 && input_.right() == 0;
    }

    bool SdlFocus() {
        const std::uint32_t id = platform::GameWindowId();
        // Loss and return fall into one update: left goes down before the loss, right during it.
        // Both must read 0 afterwards, though the window has its focus again.
        const bool pushed = Button(SDL_BUTTON_LEFT, true) && PushSdlFocus(id, false) &&
                            Button(SDL_BUTTON_RIGHT, true) && PushSdlFocus(id, true) && Move(p_.cx, p_.cy);
        input_.Update();
        const bool cleared = pushed && input_.left() == 0 && input_.right() == 0;
        // A fresh press must count again. It leaves the left button down at the end of the check.
        return Button(SDL_BUTTON_LEFT, true) && Poll() && input_.left() == 1 && cleared;
    }

private:
    ui::Input& input_;
    Picture p_;
};

Picture PictureOf(SDL_Window* window, const render::Renderer& renderer) {
    Picture p;
    p.w = renderer.width;
    p.h = renderer.height;
    const platform::LetterboxRect rect = platform::FitLetterboxRect(window, p.w, p.h);
    p.left = rect.left;
    p.top = rect.top;
    p.rw = rect.right - rect.left;
    p.rh = rect.bottom - rect.top;
    p.right = p.left + p.rw;
    p.bottom = p.top + p.rh;
    // The middle of the rectangle in whole window pixels: left = 100 and rw = 800 give (800 + 200)
    // / 2 = 500.
    p.cx = static_cast<float>((p.rw + 2 * p.left) / 2);
    p.cy = static_cast<float>((p.rh + 2 * p.top) / 2);
    return p;
}

}  // namespace

void InputObjectContract() {
    ui::Input* own = game::GetInput();
    alignas(ui::Input) unsigned char buffer[sizeof(ui::Input)];
    // The pattern makes a key state that the constructor leaves unset show up as nonzero.
    std::memset(buffer, 0xA5, sizeof(buffer));
    auto* input = new (buffer) ui::Input(800, 600, true);
    // The constructor enters the new object as the game's input, which is why `own` was saved
    // before it.
    bool ok = static_cast<void*>(input) == static_cast<void*>(buffer) && game::GetInput() == input &&
              input->width() == 800 && input->height() == 600 && input->strict_bounds() &&
              input->window() == nullptr && input->module() == nullptr && !input->has_mouse_source();
    ok = ok && AllKeysZero(*input);
    input->SetScreenSize(1280, 960);
    ok = ok && input->width() == 1280 && input->height() == 960;
    for (std::size_t code = 0; code < 256; ++code) {
        // The values 0 to 3 include one beyond held: 3 must count neither as pressed nor as held.
        for (std::uint8_t value = 0; value < 4; ++value) {
            input->frame().keys[code] = value;
            ok = ok && input->WasKeyPressed(static_cast<std::uint32_t>(code)) == (value == 1) &&
                 input->IsKeyHeld(static_cast<std::uint32_t>(code)) == (value == 2);
        }
        input->frame().keys[code] = 0;
    }
    // Open runs only if all tests so far passed and the game has an input to borrow module and
    // window from. Shutdown below runs in either case.
    ok = ok && own != nullptr && input->Open(own->module(), own->window()) && input->window() == own->window() &&
         input->module() == own->module() && input->has_mouse_source();
    input->Shutdown();
    ok = ok && game::GetInput() == nullptr && !input->has_mouse_source();
    // Shutdown has emptied the slot, so the saved input is put back. The destructor is called by
    // hand because an object made by placement new has no owner.
    game::SetInput(own);
    input->~Input();
    foundation::LogPrint("autotest: %s input-object-contract lifecycle/size/all-key-states", ContractVerdict(ok));
}

void KeyboardContract(SDL_Window* game_window) {
    if (game_window == nullptr || platform::GameWindowId() == 0) {
        foundation::LogPrint("autotest: FAILED keyboard-contract needs the SDL keyboard and a wrapped window");
        return;
    }
    ui::Input* own = game::GetInput();
    ui::Input keys(800, 600, true);  // registers itself: the game's input goes back at once
    // `keys` lives on the stack, so the slot must not still point at it when this function
    // returns.
    game::SetInput(own);
    FocusCycle();
    keys.PollKeys();
    bool mapping = true;
    bool states = true;
    CheckKeyPairs(keys, mapping, states);
    const bool tap = CheckTap(keys);
    const bool modifiers = CheckModifiers(keys);
    const bool focus = CheckKeyFocus(keys);
    const bool sdl_focus = CheckSdlKeyFocus(own);
    const bool ignored = CheckKeysIgnored(keys);
    // This input state has no keyboard-device field to stay empty: the game's input must exist.
    const bool no_device = own != nullptr;
    FocusCycle();
    keys.PollKeys();
    const bool pass = mapping && states && tap && modifiers && focus && sdl_focus && ignored && no_device;
    foundation::LogPrint(
        "autotest: %s keyboard-contract mapping=%d states=%d tap=%d modifiers=%d focus=%d sdl-focus=%d ignored=%d "
        "no-device=%d",
        ContractVerdict(pass), mapping, states, tap, modifiers, focus, sdl_focus, ignored, no_device);
}

void SdlMouseContract(SDL_Window* game_window) {
    ui::Input* own = game::GetInput();
    const render::Renderer* renderer = game::GetRenderer();
    if (game_window == nullptr || platform::GameWindowId() == 0 || own == nullptr || renderer == nullptr) {
        foundation::LogPrint("autotest: FAILED sdl-mouse-contract needs SDL mouse and a wrapped window");
        return;
    }
    ui::sdl::SdlInputBackend& backend = CurrentSdlBackend();
    MouseChecks checks(*own, PictureOf(game_window, *renderer));
    FocusCycle();
    // With an override in force, the pushed motions would not decide the pointer.
    backend.ClearMouseOverride();
    const bool position = checks.Position();
    const bool bars = checks.Bars();
    const bool buttons = checks.Buttons();
    const bool tap = checks.Tap();
    const bool wheel = checks.Wheel();
    const bool single = checks.Single();
    const bool ignored = checks.Ignored();
    const bool leave = checks.Leave();
    const bool focus = checks.Focus();
    const bool sdl_focus = checks.SdlFocus();
    // SdlFocus leaves the left button down; the focus loss in this cycle is there to end that
    // press.
    FocusCycle();
    backend.ClearMouseOverride();
    backend.SetMouseOverride(400, 300);
    const bool pass = position && bars && buttons && tap && wheel && single && ignored && leave && focus && sdl_focus;
    foundation::LogPrint(
        "autotest: %s sdl-mouse-contract position=%d bars=%d buttons=%d tap=%d wheel=%d single=%d ignored=%d "
        "leave=%d focus=%d sdl-focus=%d",
        ContractVerdict(pass), position, bars, buttons, tap, wheel, single, ignored, leave, focus, sdl_focus);
}

}  // namespace tdm::test
