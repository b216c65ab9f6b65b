// The SDL input backend on a real game window (X11 under xvfb-run): SDL
// events pushed for the game window become key states, mouse records and the
// pointer in game coordinates; Alt+Enter, drags, the pointer override,
// confinement (also under a GUI manager's in-game options box) and hidden
// mode.
#include "ui/sdl/SdlInputBackend.h"

#include <SDL3/SDL.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/gui/GuiLayouts.h"
#include "context/GameContext.h"
#include "context/fakes/FakeGameCoreServices.h"
#include "foundation/LaunchOptions.h"
#include "platform/SdlWindow.h"
#include "support/TestSupport.h"
#include "ui/input/Input.h"
#include "ui/manager/GUIManager.h"
#include "ui/sdl/SdlCursors.h"
#include "ui/sdl/SdlTestWindow.h"
#include "world/World.h"

namespace tdm::ui::sdl {
namespace {

using test::LogCapture;
using test::PushButton;
using test::PushFinger;
using test::PushKey;
using test::PushMotion;
using test::PushWheel;
using test::PushWindowEvent;

// The tests push SDL scancodes, and the number beside each is the index in InputFrame::keys where
// the backend reports that key.
constexpr std::int32_t kScanA = SDL_SCANCODE_A;          // key code 30
constexpr std::int32_t kScanReturn = SDL_SCANCODE_RETURN;  // 28
constexpr std::int32_t kScanKeypadEnter = SDL_SCANCODE_KP_ENTER;  // 156

// Puts a backend on a real window and installs it as the process's input backend. Tests push SDL
// events and then read frame_ through Key and Poll, which stand for one frame's reads.
class SdlInputBackendTest : public ::testing::Test {
protected:
    // window_ is declared before backend_, so the window is open when the backend is created and
    // outlives it. Both variables are unset before that, so the environment of the test run does
    // not leak in.
    SdlInputBackendTest() : hidden_("TDM_HIDDEN"), script_("TDM_SCRIPT") {
        hidden_.Unset();
        script_.Unset();
        backend_ = std::make_unique<SdlInputBackend>();
        previous_ = SetInputBackend(backend_.get());
        backend_->Init();
        backend_->EventState();
        // The drag record is shared by the whole process, so a drag left by an earlier test would
        // otherwise carry over.
        ProcessRelativeDrag() = {};
    }
    ~SdlInputBackendTest() override {
        // The former backend goes back in first, while backend_ is still alive; its unique_ptr
        // deletes it only after this body.
        SetInputBackend(previous_);
        ProcessRelativeDrag() = {};
    }

    std::uint32_t id() const { return window_.id(); }
    // One frame's read of the keys.
    std::uint8_t Key(std::uint8_t code) {
        // Each call counts as a new frame for all keys: a key that is held reads 1 on the first
        // call and 2 on the next. To look at a second key of the same frame, read frame_.keys
        // instead of calling Key again.
        backend_->ReadKeys(frame_);
        return frame_.keys[code];
    }
    MousePoll Poll() { return backend_->PollMouse(frame_); }
    // The poll gives only the count; the records themselves are read from frame_. Call this before
    // the next Poll overwrites them.
    std::vector<std::pair<std::uint32_t, std::int32_t>> RecordsOf(const MousePoll& poll) const {
        std::vector<std::pair<std::uint32_t, std::int32_t>> out;
        for (std::int32_t i = 0; i < poll.count; ++i) {
            out.emplace_back(frame_.records[static_cast<std::size_t>(i)].offset,
                             frame_.records[static_cast<std::size_t>(i)].data);
        }
        return out;
    }

    tdm::test::ScopedEnv hidden_;
    tdm::test::ScopedEnv script_;
    test::SdlTestWindow window_;
    std::unique_ptr<SdlInputBackend> backend_;
    InputBackend* previous_ = nullptr;
    InputFrame frame_;
};

using RecordList = std::vector<std::pair<std::uint32_t, std::int32_t>>;

TEST_F(SdlInputBackendTest, KeyStatesReadPressedThenHeldThenUp) {
    ASSERT_TRUE(PushKey(kScanA, true, id()));
    EXPECT_EQ(Key(30), 1);
    EXPECT_EQ(Key(30), 2);
    // An auto-repeat changes nothing.
    ASSERT_TRUE(PushKey(kScanA, true, id(), true));
    EXPECT_EQ(Key(30), 2);
    ASSERT_TRUE(PushKey(kScanA, false, id()));
    EXPECT_EQ(Key(30), 0);
    // Pressed and released between two reads: 1 once.
    PushKey(kScanA, true, id());
    PushKey(kScanA, false, id());
    // Had the release simply cancelled the press, a tap shorter than a frame would be lost.
    EXPECT_EQ(Key(30), 1);
    EXPECT_EQ(Key(30), 0);
    // Scancodes without a key code are ignored.
    PushKey(SDL_SCANCODE_F16, true, id());
    backend_->ReadKeys(frame_);
    for (std::uint8_t v : frame_.keys) {
        ASSERT_EQ(v, 0);
    }
}

TEST_F(SdlInputBackendTest, EventsOfAnotherWindowAndFingersReachNothing) {
    // id() + 1 is not the id of the game window, so these events stand for another window's.
    PushKey(kScanA, true, id() + 1);
    PushButton(id() + 1, SDL_BUTTON_LEFT, true, 100, 100);
    PushMotion(id() + 1, 10, 10);
    PushWheel(id() + 1, 1.0f, false);
    PushFinger(SDL_EVENT_FINGER_DOWN);
    PushFinger(SDL_EVENT_FINGER_MOTION);
    PushFinger(SDL_EVENT_FINGER_UP);
    EXPECT_EQ(Key(30), 0);
    const MousePoll poll = Poll();
    EXPECT_TRUE(poll.valid);
    EXPECT_EQ(poll.count, 0);
    EXPECT_EQ(poll.x, kNoPosition) << "the foreign motion moved no pointer";
    // The finger events have been taken off SDL's queue although nothing used them, so they cannot
    // pile up there.
    EXPECT_FALSE(SDL_HasEvents(SDL_EVENT_FINGER_DOWN, SDL_EVENT_FINGER_CANCELED));
    // After a focus loss of the game window (seen by the drain), keys and
    // mouse of the game window are skipped until it is gained again.
    PushWindowEvent(SDL_EVENT_WINDOW_FOCUS_LOST, id());
    PushKey(kScanA, true, id());
    PushButton(id(), SDL_BUTTON_LEFT, true, 100, 100);
    EXPECT_EQ(Key(30), 0);
    EXPECT_EQ(Poll().count, 0);
    EXPECT_FALSE(backend_->IsActive()) << "the watch saw the loss";
    PushWindowEvent(SDL_EVENT_WINDOW_FOCUS_GAINED, id());
    PushKey(kScanA, true, id());
    // This reads 1, a new press. The key pushed during the focus loss was dropped and not held
    // back, or the read would be 2.
    EXPECT_EQ(Key(30), 1);
    EXPECT_TRUE(backend_->IsActive());
}

TEST_F(SdlInputBackendTest, ACloseRequestAfterThePumpWaitsForTheNextPump) {
    // The close request sits between press and release, so the read has to pick its events from
    // both sides of it.
    PushKey(kScanA, true, id());
    PushWindowEvent(SDL_EVENT_WINDOW_CLOSE_REQUESTED, id());
    PushKey(kScanA, false, id());
    EXPECT_EQ(Key(30), 1);
    // 0 here shows that the release behind the close request was read along with the press. Had
    // the read stopped at the request, the key would be held and give 2.
    EXPECT_EQ(Key(30), 0);
    SDL_Event left{};
    // SDL_PeepEvents does not pump, so this takes what the backend itself has left in the queue.
    ASSERT_EQ(SDL_PeepEvents(&left, 1, SDL_GETEVENT, SDL_EVENT_FIRST, SDL_EVENT_LAST), 1);
    EXPECT_EQ(left.type, SDL_EVENT_WINDOW_CLOSE_REQUESTED);
    EXPECT_EQ(left.window.windowID, id());
}

TEST_F(SdlInputBackendTest, ButtonsBecomeRecordsAndThePointerIsMappedIntoThePicture) {
    // 1000 x 600: the picture is 800 x 600 at x 100, bars left and right.
    window_.Resize(1000, 600);
    // The middle and X1 buttons are pushed among the others to show that they leave no gap: six
    // events give four records.
    PushButton(id(), SDL_BUTTON_LEFT, true, 500.7f, 300.2f);
    PushButton(id(), SDL_BUTTON_MIDDLE, true, 500, 300);
    PushButton(id(), SDL_BUTTON_X1, true, 500, 300);
    PushButton(id(), SDL_BUTTON_LEFT, false, 500, 300);
    PushButton(id(), SDL_BUTTON_RIGHT, true, 500, 300);
    PushButton(id(), SDL_BUTTON_RIGHT, false, 150, 20);
    MousePoll poll = Poll();
    // Offset 12 is the left button and 13 the right one; 128 is down and 0 is up.
    EXPECT_EQ(RecordsOf(poll), (RecordList{{12, 128}, {12, 0}, {13, 128}, {13, 0}}));
    EXPECT_EQ(frame_.records[1].sequence, frame_.records[0].sequence + 1);
    // No motion was pushed, so the position comes from the last button event: pixel 150 less the
    // bar of 100 is 50.
    EXPECT_EQ(poll.x, 50);
    EXPECT_EQ(poll.y, 20);
    // Pixels 100 to 899 map to 0 to 799. In the bars there is no position, except at the window's
    // outermost columns: pixel 0 snaps to game x 0 and pixel 999 to 799, so a pointer pushed
    // against the edge still counts as being at the picture's edge.
    const std::vector<std::pair<std::pair<float, float>, Point>> motions = {
        {{100, 0}, {0, 0}},        {{99, 10}, {kNoPosition, kNoPosition}},
        {{0, 10}, {0, 10}},        {{899, 599}, {799, 599}},
        {{999, 300}, {799, 300}},  {{900, 300}, {kNoPosition, kNoPosition}},
    };
    for (const auto& [at, expected] : motions) {
        PushMotion(id(), at.first, at.second);
        poll = Poll();
        EXPECT_EQ((Point{poll.x, poll.y}), expected) << at.first << "," << at.second;
        // Outside a drag a motion only moves the pointer and queues no record.
        EXPECT_EQ(poll.count, 0);
    }
    // The pointer leaving the window has no position.
    PushMotion(id(), 500, 300);
    PushWindowEvent(SDL_EVENT_WINDOW_MOUSE_LEAVE, id());
    EXPECT_EQ(Poll().x, kNoPosition);
}

TEST_F(SdlInputBackendTest, TheWheelQueues120ANotchAndCarriesFractions) {
    struct Case {
        float y;
        bool flipped;
        RecordList records;
    };
    // Offset 8 is the wheel, and the data is 120 times the turn, negated when the event is
    // flipped: -2.0 gives -240. Each row comes to whole units, so no fraction is left over for the
    // step after the loop.
    const std::vector<Case> cases = {
        {1.0f, false, {{8, 120}}},   {1.0f, true, {{8, -120}}}, {0.5f, false, {{8, 60}}},
        {-2.0f, false, {{8, -240}}}, {0.25f, false, {{8, 30}}},
    };
    for (const Case& c : cases) {
        PushWheel(id(), c.y, c.flipped);
        EXPECT_EQ(RecordsOf(Poll()), c.records) << c.y << (c.flipped ? " flipped" : "");
    }
    // 1/240 of a notch is half a unit: nothing until the second.
    PushWheel(id(), 1.0f / 240.0f, false);
    EXPECT_EQ(Poll().count, 0);
    PushWheel(id(), 1.0f / 240.0f, false);
    EXPECT_EQ(RecordsOf(Poll()), (RecordList{{8, 1}}));
}

TEST_F(SdlInputBackendTest, TheQueueKeepsTheNewest256AndAPollTakes60) {
    // Even steps queue the left button and odd ones the right. 300 records into 256 places drop
    // the oldest 44 (steps 0 to 43), so the front is step 44, a left button.
    for (int i = 0; i < 300; ++i) {
        backend_->InjectMouseButton(i % 2 == 1, true);
    }
    ASSERT_EQ(backend_->MouseQueue().size(), 256u);
    const std::uint32_t first = backend_->MouseQueue().front().sequence;
    EXPECT_EQ(backend_->MouseQueue().back().sequence, first + 255);
    MousePoll poll = Poll();
    EXPECT_EQ(poll.count, 60);
    EXPECT_EQ(frame_.records[0].sequence, first);
    EXPECT_EQ(frame_.records[0].offset, 12u) << "the 45th record was a left button";
    EXPECT_EQ(frame_.records[59].sequence, first + 59);
    // 256 less the 60 taken: a poll leaves the rest queued for later polls instead of dropping it.
    EXPECT_EQ(backend_->MouseQueue().size(), 196u);
    // Motion records go in a compaction, the others stay in order.
    backend_->Flush(false);
    ProcessRelativeDrag().active = true;
    backend_->PushRelativeMotion(3, -4);
    backend_->InjectMouseButton(false, true);
    backend_->PushRelativeMotion(0, 5);
    // The motion records on both sides of the button are removed, and the button survives.
    backend_->CompactMouseQueue();
    EXPECT_EQ(RecordsOf(Poll()), (RecordList{{12, 128}}));
    // While inactive nothing is queued.
    PushWindowEvent(SDL_EVENT_WINDOW_FOCUS_LOST, id());
    backend_->InjectMouseButton(false, true);
    EXPECT_TRUE(backend_->MouseQueue().empty());
}

TEST_F(SdlInputBackendTest, AltEnterTogglesTheDisplayModeAndNoReturnReachesTheGame) {
    tdm::test::ScratchDirectory scratch("alt-enter");
    foundation::LaunchOptions& options = foundation::GetLaunchOptions();
    // The options belong to the process and are copied back at the end. The checks in between are
    // EXPECTs, which do not leave the test early, so a failed one cannot skip that.
    const foundation::LaunchOptions saved = options;
    options.Windowed = true;
    options.Scale = 1.0;
    // The toggle saves the display mode, and this path keeps that write inside the scratch
    // directory.
    options.SettingsPath = scratch.path() / "tidemoor.ini";
    LogCapture log;
    struct Step {
        std::int32_t scancode;
        std::uint16_t mod;
        bool windowed_after;
        const char* line;
    };
    // The steps build on each other: the test starts in a window, the first step goes to full
    // screen and the second comes back. Each uses another Alt key and another Enter key.
    const std::vector<Step> steps = {
        {kScanReturn, SDL_KMOD_LALT, false, "input: Alt+Enter, fullscreen"},
        {kScanKeypadEnter, SDL_KMOD_RALT, true, "input: Alt+Enter, window"},
    };
    for (const Step& step : steps) {
        PushKey(step.scancode, true, id(), false, step.mod);
        // Held: the repeats toggle nothing.
        PushKey(step.scancode, true, id(), true, step.mod);
        PushKey(step.scancode, true, id(), true, step.mod);
        EXPECT_EQ(Key(28), 0);
        // Key(28) has just filled the whole frame, so the keypad's code is read from the same
        // frame. Both codes are checked for either key, as the press must not turn up under the
        // other one.
        EXPECT_EQ(frame_.keys[156], 0);
        PushKey(step.scancode, false, id(), false, step.mod);
        // The release is swallowed as well, so the game never sees half a key stroke.
        EXPECT_EQ(Key(28), 0);
        EXPECT_EQ(frame_.keys[156], 0);
        EXPECT_EQ(options.Windowed, step.windowed_after);
        EXPECT_TRUE(log.Holds(step.line)) << step.line;
        // Opened anew in each step, after the toggle, to read what has been saved by then.
        std::ifstream ini(options.SettingsPath);
        std::stringstream text;
        text << ini.rdbuf();
        EXPECT_NE(text.str().find(step.windowed_after ? "Windowed=1" : "Windowed=0"), std::string::npos)
            << text.str();
        // Re-placed: full screen covers the display, the window is 800 x 600 again.
        std::int32_t w = 0, h = 0;
        platform::GetGameWindowSize(window_.window(), w, h);
        SDL_Rect bounds{};
        SDL_GetDisplayBounds(SDL_GetPrimaryDisplay(), &bounds);
        EXPECT_EQ(w, step.windowed_after ? 800 : bounds.w);
        EXPECT_EQ(h, step.windowed_after ? 600 : bounds.h);
    }
    // Return without Alt is key 28.
    PushKey(kScanReturn, true, id());
    EXPECT_EQ(Key(28), 1);
    PushKey(kScanReturn, false, id());
    EXPECT_EQ(Key(28), 0);
    options = saved;
}

TEST_F(SdlInputBackendTest, TheOverrideHoldsThePointerUntilCleared) {
    window_.Resize(1000, 600);
    backend_->SetMouseOverride(400, 300);
    // A bar pixel at the left edge, a pixel in the picture and the right edge: none of them moves
    // the overridden pointer.
    for (const float x : {0.0f, 150.0f, 999.0f}) {
        PushMotion(id(), x, 10);
        const MousePoll poll = Poll();
        EXPECT_EQ((Point{poll.x, poll.y}), (Point{400, 300}));
    }
    // This form takes window pixels where SetMouseOverride takes game coordinates: 150 less the
    // bar of 100 is 50.
    backend_->SetMouseOverrideScreen(150, 20);
    MousePoll poll = Poll();
    EXPECT_EQ((Point{poll.x, poll.y}), (Point{50, 20})) << "window pixels are mapped";
    backend_->ClearMouseOverride();
    // No event is pushed after the clear. The motion to pixel 999 was still followed under the
    // override, and it now gives x 799.
    poll = Poll();
    EXPECT_EQ((Point{poll.x, poll.y}), (Point{799, 10})) << "the real pointer, snapped at the right edge";
}

// A drag: relative motion with its fractions carried, the pointer held, and
// the pointer put back at the window pixel of the anchor.
void RunDrag(SdlInputBackend& backend, test::SdlTestWindow& window, InputFrame& frame) {
    window.Resize(1000, 600);
    // The anchor, game point (200, 150), has to be set before the drag starts, since it is where
    // the pointer goes back to at the end.
    ProcessRelativeDrag() = {true, 200, 150};
    // A copy, so that it keeps the counts from before the drag. The checks compare differences and
    // do not depend on how many drags ran earlier.
    const RelativeDragState before = backend.GetRelativeDragState();
    ASSERT_TRUE(backend.BeginRelativeDrag()) << SDL_GetError();
    EXPECT_EQ(backend.GetRelativeDragState().active, 1);
    EXPECT_EQ(backend.GetRelativeDragState().starts, before.starts + 1);
    // The relative part is what counts in a drag. The position (10, 10) is the same in all three
    // events and must not show up afterwards.
    PushMotion(window.id(), 10, 10, 2.5f, -1.5f);
    PushMotion(window.id(), 10, 10, 2.5f, -0.5f);
    PushMotion(window.id(), 10, 10, 0.25f, 0.0f);
    backend.PollMouse(frame);
    std::vector<std::pair<std::uint32_t, std::int32_t>> records;
    for (std::int32_t i = 0; i < frame.count; ++i) {
        records.emplace_back(frame.records[static_cast<std::size_t>(i)].offset, frame.records[static_cast<std::size_t>(i)].data);
    }
    // Offset 0 is x and 4 is y. In x, 2.5 gives 2 and keeps 0.5, then 0.5 + 2.5 gives 3, and the
    // last 0.25 is too little. In y, -1.5 gives -1 and keeps -0.5, then -0.5 - 0.5 gives -1. A
    // zero step queues no record.
    EXPECT_EQ(records, (RecordList{{0, 2}, {4, -1}, {0, 3}, {4, -1}}));
    backend.EndRelativeDrag();
    const RelativeDragState& after = backend.GetRelativeDragState();
    EXPECT_EQ(after.active, 0);
    EXPECT_EQ(after.stops, before.stops + 1);
    EXPECT_EQ(after.warps, before.warps + 1);
    // Game (200, 150) in the 800 x 600 picture at x 100: pixel (300, 150).
    EXPECT_EQ(after.lastWarpX, 300);
    EXPECT_EQ(after.lastWarpY, 150);
    ProcessRelativeDrag().active = false;
    // The poll gives the anchor and not the (10, 10) of the motions, with no further motion pushed
    // by the test.
    const MousePoll poll = backend.PollMouse(frame);
    EXPECT_EQ((Point{poll.x, poll.y}), (Point{200, 150}));
    // A drag whose anchor has no position ends without putting anything back.
    ProcessRelativeDrag() = {true, kNoPosition, kNoPosition};
    ASSERT_TRUE(backend.BeginRelativeDrag());
    backend.EndRelativeDrag();
    EXPECT_EQ(backend.GetRelativeDragState().warps, before.warps + 1);
    ProcessRelativeDrag() = {};
}

TEST_F(SdlInputBackendTest, ADragQueuesRelativeMotionAndPutsThePointerBackAtItsAnchor) {
    RunDrag(*backend_, window_, frame_);
    EXPECT_FALSE(SDL_GetWindowRelativeMouseMode(window_.window())) << "relative mode ends with the drag";
}

TEST_F(SdlInputBackendTest, AFocusLossEndsADragWithoutPuttingThePointerBack) {
    Input input(800, 600, true);
    input.Open(nullptr, window_.window());
    ProcessRelativeDrag() = {true, 200, 150};
    ASSERT_TRUE(backend_->BeginRelativeDrag());
    // Taken after the start, so the stop counted below can only be the one caused by the focus
    // loss.
    const RelativeDragState before = backend_->GetRelativeDragState();
    PushWindowEvent(SDL_EVENT_WINDOW_FOCUS_LOST, id());
    EXPECT_EQ(backend_->GetRelativeDragState().active, 0) << "the watch ends the drag when the event is pushed";
    EXPECT_EQ(backend_->GetRelativeDragState().stops, before.stops + 1);
    // The anchor (200, 150) is a valid position, so it is the focus loss that keeps the pointer
    // from being put back, unlike the drag without an anchor in RunDrag.
    EXPECT_EQ(backend_->GetRelativeDragState().warps, before.warps);
    EXPECT_FALSE(ProcessRelativeDrag().active);
}

TEST_F(SdlInputBackendTest, WithoutAGameWindowNoDragStarts) {
    // The fixture has opened a window, so it is taken away first. window_ now holds a pointer to a
    // destroyed window, so neither window_.window() nor id() may be used in the rest of this test.
    platform::DestroyGameWindow();
    LogCapture log;
    EXPECT_FALSE(backend_->BeginRelativeDrag());
    EXPECT_TRUE(log.Holds("input: SDL relative drag could not start: no SDL game window"));
    EXPECT_EQ(backend_->GetRelativeDragState().active, 0);
}

TEST_F(SdlInputBackendTest, TheGameCursorSwitchReachesTheBackendBeforeAnyInputExists) {
    // The precondition of the test: the static switches below have no Input object to go through.
    ASSERT_EQ(game::GetInput(), nullptr);
    Input::DisableGameCursor();
    EXPECT_FALSE(IsGameCursorEnabled());
    Input::EnableGameCursor();
    EXPECT_TRUE(IsGameCursorEnabled());
    EXPECT_TRUE(IsLocalCursorActive());
}

// Adds what the confinement decision looks at: a game with fake core services, a world with a
// clock, and the ConfineMouse option. A test changes these and then asks Grabbed for the result.
class ConfinementTest : public SdlInputBackendTest {
protected:
    ConfinementTest() : world_(world::World::ProbeRecord()) {
        // Only the address of game_ is used, as a non-null game pointer. There is no Game object
        // behind it, so code run under this fixture must not read through it.
        game::SetGame(reinterpret_cast<game::Game*>(&game_), &core_);
        options_ = foundation::GetLaunchOptions();
        foundation::GetLaunchOptions().ConfineMouse = true;
    }
    // The process-wide pointers are cleared here, before world_ and core_ are destroyed. The base
    // fixture takes down its backend and window after that.
    ~ConfinementTest() override {
        game::SetWorld(nullptr);
        game::SetGame(nullptr, nullptr);
        foundation::GetLaunchOptions() = options_;
    }
    // Draining is what brings the grab up to date, so a change of state shows only after this
    // call. The backend's own record is compared with SDL's window flag each time, so the two
    // cannot drift apart unnoticed.
    bool Grabbed() {
        backend_->DrainInputEvents();
        const bool flag = (SDL_GetWindowFlags(window_.window()) & SDL_WINDOW_MOUSE_GRABBED) != 0;
        EXPECT_EQ(backend_->ConfinementApplied(), flag);
        return backend_->ConfinementApplied();
    }

    int game_ = 0;
    game::test::FakeGameCoreServices core_;
    std::unique_ptr<world::World> world_;
    foundation::LaunchOptions options_;
};

TEST_F(ConfinementTest, TheMouseIsConfinedOnlyWhileAWorldIsPlayed) {
    struct Case {
        const char* what;
        bool gameplay;
        bool paused;
        bool forced;
        bool confine_option;
        bool grabbed;
    };
    // The rows run in order on one backend, so they also test the changes between states: the last
    // row has to grab again after the option has released the mouse. A forced pause keeps the
    // mouse confined, whereas a plain pause frees it.
    const std::vector<Case> cases = {
        {"menus", false, false, false, true, false},
        {"playing", true, false, false, true, true},
        {"paused", true, true, false, true, false},
        {"paused by force", true, true, true, true, true},
        {"ConfineMouse=0", true, false, false, false, false},
        {"playing again", true, false, false, true, true},
    };
    // The world is there in every row, so the menus row is free because of the gameplay flag and
    // not for want of a world.
    game::SetWorld(world_.get());
    for (const Case& c : cases) {
        core_.in_gameplay = c.gameplay;
        world_->clock.paused = c.paused;
        world_->clock.forced_paused = c.forced;
        foundation::GetLaunchOptions().ConfineMouse = c.confine_option;
        EXPECT_EQ(Grabbed(), c.grabbed) << c.what;
        // Grabbed gives what was applied and this gives the decision; outside hidden mode they
        // have to agree.
        EXPECT_EQ(SdlInputBackend::ShouldConfineCursor(), c.grabbed) << c.what;
    }
}

// The in-game options box frees the mouse while it is in the manager's list
// of dialogs: from the moment it is opened until the Update after it is
// closed. Other dialogs leave the mouse confined.
TEST_F(ConfinementTest, TheInGameOptionsBoxReleasesTheMouseWhileItIsOpen) {
    ASSERT_TRUE(content::GuiLayouts::Process().Load(std::filesystem::path(TDM_GUI_PACK) / "game"));
    GUIManager gui(nullptr, nullptr);
    gui.SwitchScreen("test_in_game_options.gui");
    core_.gui_manager = &gui;
    game::SetWorld(world_.get());
    core_.in_gameplay = true;
    // The mouse has to be confined to begin with, or the steps could not show a release.
    ASSERT_TRUE(Grabbed());

    struct Step {
        const char* what;
        std::function<void()> act;
        bool options_open;
        bool grabbed;
    };
    // The steps are one sequence, each starting from the lists the one before has left. Opening
    // counts at once, but a closed dialog stays listed until the next Update, hence the extra rows
    // between closing and being confined again. ToggleDialog returns true when it opens the box
    // and false when it closes it.
    const std::vector<Step> steps = {
        {"another dialog opened", [&gui] { EXPECT_TRUE(gui.OpenDialog("info", nullptr, false)); }, false, true},
        {"another dialog shown", [&gui] { gui.Update(0.02f); }, false, true},
        {"options opened", [&gui] { EXPECT_TRUE(gui.OpenDialog("InGameOptions", nullptr, false)); }, true, false},
        {"options shown", [&gui] { gui.Update(0.02f); }, true, false},
        {"other dialog closed", [&gui] { EXPECT_TRUE(gui.CloseDialog("info")); }, true, false},
        {"options closed, still listed", [&gui] { EXPECT_TRUE(gui.CloseDialog("InGameOptions")); }, true, false},
        {"options removed", [&gui] { gui.Update(0.02f); }, false, true},
        {"options toggled open", [&gui] { EXPECT_TRUE(gui.ToggleDialog("InGameOptions", nullptr, false)); }, true,
         false},
        {"toggled options shown", [&gui] { gui.Update(0.02f); }, true, false},
        {"options toggled closed", [&gui] { EXPECT_FALSE(gui.ToggleDialog("InGameOptions", nullptr, false)); },
         true, false},
        {"toggled options removed", [&gui] { gui.Update(0.02f); }, false, true},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(gui.IsDialogOpen("InGameOptions"), step.options_open) << step.what;
        EXPECT_EQ(Grabbed(), step.grabbed) << step.what;
        EXPECT_EQ(SdlInputBackend::ShouldConfineCursor(), step.grabbed) << step.what;
    }

    // A new screen forgets the open box: the mouse is confined again.
    EXPECT_TRUE(gui.OpenDialog("InGameOptions", nullptr, false));
    EXPECT_FALSE(Grabbed());
    // No Update runs here: changing the screen is enough to drop the box from the list.
    gui.SwitchScreen("test_in_game_options.gui");
    EXPECT_TRUE(Grabbed());
    // gui is a local and core_ belongs to the fixture, so the pointer is cleared before gui is
    // destroyed.
    core_.gui_manager = nullptr;
}

TEST_F(ConfinementTest, HiddenModeLeavesGrabRelativeModeAndCursorAlone) {
    // Set before the second backend is created and initialised. The fixture's own backend was
    // started with the variable unset and cannot be used for this.
    hidden_.Set("1");
    SdlInputBackend hidden;
    InputBackend* before = SetInputBackend(&hidden);
    hidden.Init();
    game::SetWorld(world_.get());
    core_.in_gameplay = true;
    hidden.DrainInputEvents();
    // The decision is still to confine; hidden mode holds back only its effect on the window.
    EXPECT_TRUE(SdlInputBackend::ShouldConfineCursor());
    EXPECT_FALSE(hidden.ConfinementApplied());
    EXPECT_EQ(SDL_GetWindowFlags(window_.window()) & SDL_WINDOW_MOUSE_GRABBED, 0u);
    ProcessRelativeDrag() = {true, 10, 10};
    // The drag itself still starts and is reported as started, only SDL's relative mode stays off.
    ASSERT_TRUE(hidden.BeginRelativeDrag());
    EXPECT_FALSE(SDL_GetWindowRelativeMouseMode(window_.window()));
    hidden.EndRelativeDrag();
    ProcessRelativeDrag() = {};
    // Keys of window id 0 count in hidden mode.
    PushKey(kScanA, true, 0);
    hidden.ReadKeys(frame_);
    EXPECT_EQ(frame_.keys[30], 1);
    // hidden is a local, so the fixture's backend has to be back in place before it goes out of
    // scope.
    SetInputBackend(before);
}

}  // namespace
}  // namespace tdm::ui::sdl
