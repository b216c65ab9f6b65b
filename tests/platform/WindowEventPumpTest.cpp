// The window event pump and SDL's event filter on SDL's offscreen video
// driver, with the game window made by the window layer.
#include "platform/WindowEventPump.h"

#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <string>
#include <vector>

#include "foundation/Log.h"
#include "platform/SdlWindow.h"
#include "platform/SystemServices.h"

namespace tdm::platform {
namespace {

// Gives each test a game window, an emptied event queue and a record of the log messages. The
// event counters are kept outside the fixture, which is why the filter test compares them with a
// snapshot instead of with zero.
class WindowEventPumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hint has to come before EnsureVideo, since SDL chooses the driver when video starts.
        SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "offscreen");
        ASSERT_TRUE(EnsureVideo()) << SDL_GetError();
        window_ = CreateGameWindow(800, 600, kGameWindowTitle);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        SDL_PumpEvents();
        // Events caused by making the window are dropped here, so that the tests see their own.
        SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
        foundation::SetLogRawHook([this](const char* message) { messages_.emplace_back(message); });
    }
    void TearDown() override {
        // The hook holds a pointer to this fixture, so it is removed before the fixture goes away;
        // messages from destroying the window are no longer recorded either.
        foundation::SetLogRawHook({});
        DestroyGameWindow();
    }

    // Only the type and the window id are filled in; the remaining fields stay zero.
    SDL_Event WindowEvent(SDL_EventType type, SDL_Window* window) const {
        SDL_Event event{};
        event.type = type;
        event.window.windowID = SDL_GetWindowID(window);
        return event;
    }

    SDL_Window* window_ = nullptr;
    std::vector<std::string> messages_;
};

TEST_F(WindowEventPumpTest, TheFilterKeepsTheWindowsLifeAndTheInputAndCountsEveryEvent) {
    // Each row names an event, whether the filter lets it into the queue, and the one counter that
    // it must raise, given as a pointer to member.
    struct Case {
        SDL_EventType type;
        bool kept;
        std::int64_t EventCounters::*counter;
    };
    const std::vector<Case> cases{
        {SDL_EVENT_QUIT, true, &EventCounters::other},
        {SDL_EVENT_WINDOW_MOUSE_LEAVE, true, &EventCounters::other},
        {SDL_EVENT_WINDOW_CLOSE_REQUESTED, true, &EventCounters::other},
        {SDL_EVENT_KEY_DOWN, true, &EventCounters::keyboard},
        {SDL_EVENT_KEY_UP, true, &EventCounters::keyboard},
        {SDL_EVENT_MOUSE_MOTION, true, &EventCounters::mouseMotion},
        {SDL_EVENT_MOUSE_BUTTON_DOWN, true, &EventCounters::mouseButtons},
        {SDL_EVENT_MOUSE_BUTTON_UP, true, &EventCounters::mouseButtons},
        {SDL_EVENT_MOUSE_WHEEL, true, &EventCounters::wheel},
        {SDL_EVENT_FINGER_CANCELED, true, &EventCounters::other},
        {SDL_EVENT_WINDOW_MOVED, false, &EventCounters::other},
        {SDL_EVENT_WINDOW_RESIZED, false, &EventCounters::other},
        {SDL_EVENT_TEXT_INPUT, false, &EventCounters::other},
        {SDL_EVENT_WINDOW_EXPOSED, false, &EventCounters::other},
    };
    for (const Case& c : cases) {
        // The snapshot is raised by one in the named counter and all five are then compared, so an
        // event counted twice or in the wrong place fails. Dropped events are counted as well.
        const EventCounters before = GetPresenterStats();
        SDL_Event event = WindowEvent(c.type, window_);
        // The filter is called directly, so none of these events enters SDL's queue.
        EXPECT_EQ(EventFilter(nullptr, &event), c.kept) << c.type;
        EventCounters expected = before;
        ++(expected.*c.counter);
        const EventCounters after = GetPresenterStats();
        EXPECT_EQ(after.keyboard, expected.keyboard) << c.type;
        EXPECT_EQ(after.mouseMotion, expected.mouseMotion) << c.type;
        EXPECT_EQ(after.mouseButtons, expected.mouseButtons) << c.type;
        EXPECT_EQ(after.wheel, expected.wheel) << c.type;
        EXPECT_EQ(after.other, expected.other) << c.type;
    }

    // The focus of the game window is followed; another window's is not.
    SDL_Window* other = SDL_CreateWindow("Settings", 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(other, nullptr) << SDL_GetError();
    // The rows build on each other: the game window gains focus, the other window's loss changes
    // nothing, the game window loses it, and the other window's gain changes nothing again.
    for (const auto& [type, window, active] :
         std::vector<std::tuple<SDL_EventType, SDL_Window*, bool>>{{SDL_EVENT_WINDOW_FOCUS_GAINED, window_, true},
                                                                   {SDL_EVENT_WINDOW_FOCUS_LOST, other, true},
                                                                   {SDL_EVENT_WINDOW_FOCUS_LOST, window_, false},
                                                                   {SDL_EVENT_WINDOW_FOCUS_GAINED, other, false}}) {
        SDL_Event event = WindowEvent(type, window);
        EXPECT_TRUE(EventFilter(nullptr, &event));
        // The focus event was shown to the filter but not queued, so the active state must come
        // from what the filter noted.
        EXPECT_EQ(PumpWindowEvents(false).active, active) << type;
    }
    SDL_DestroyWindow(other);
}

TEST_F(WindowEventPumpTest, AClosedGameWindowEndsTheLoopAndTheQuitStaysSet) {
    PumpResult result = PumpWindowEvents(false);
    EXPECT_TRUE(result.valid);
    EXPECT_FALSE(result.quit);
    EXPECT_FALSE(result.active) << "no focus event yet";

    // Another window's close request is taken out without effect.
    SDL_Window* other = SDL_CreateWindow("Settings", 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(other, nullptr) << SDL_GetError();
    SDL_Event other_close = WindowEvent(SDL_EVENT_WINDOW_CLOSE_REQUESTED, other);
    ASSERT_TRUE(SDL_PushEvent(&other_close));
    result = PumpWindowEvents(false);
    EXPECT_FALSE(result.quit);
    EXPECT_EQ(result.closeCount, 0u);
    // With no array and SDL_PEEKEVENT, SDL_PeepEvents counts the matching events without removing
    // them. Zero therefore shows that the pump itself took the request out.
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_EVENT_WINDOW_CLOSE_REQUESTED,
                             SDL_EVENT_WINDOW_CLOSE_REQUESTED),
              0);

    // The window is shown first, so that the hidden flag checked below can only come from handling
    // the close request.
    SDL_ShowWindow(window_);
    // This only queues the request; the quit, the count, the message and the hiding are expected
    // from the pump that follows.
    ASSERT_TRUE(CloseGameWindow());
    result = PumpWindowEvents(false);
    EXPECT_TRUE(result.quit);
    EXPECT_EQ(result.closeCount, 1u);
    // The list covers the whole test so far, so it also shows that the other window's request
    // logged nothing.
    EXPECT_EQ(messages_, std::vector<std::string>{"sdl window: close requested (1), quitting"});
    EXPECT_NE(SDL_GetWindowFlags(window_) & SDL_WINDOW_HIDDEN, 0u) << "the closed window is hidden";

    RequestQuit(3);
    result = PumpWindowEvents(false);
    EXPECT_TRUE(result.quit) << "the quit request is never cleared";
    // A later quit request still supplies the exit code, while the number of close requests stays
    // at one.
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.closeCount, 1u);
    SDL_DestroyWindow(other);
}

TEST_F(WindowEventPumpTest, AQuitEventSetsTheQuitRequest) {
    SDL_Event quit{};
    quit.type = SDL_EVENT_QUIT;
    // SDL_PushEvent returns false for an event that an installed filter drops, so success means
    // that the quit event was queued.
    ASSERT_TRUE(SDL_PushEvent(&quit));
    EXPECT_TRUE(PumpWindowEvents(false).quit);
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_EVENT_QUIT, SDL_EVENT_QUIT), 0);
}

}  // namespace
}  // namespace tdm::platform
