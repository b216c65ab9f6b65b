// The harness's synthetic SDL input, counted cursor entries and input and
// window commands on a real game window (X11 under xvfb-run): what an SDL
// event watch sees of each pushed event, what the SDL input backend makes of
// the commands' events, and the commands' refusals.
#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness/platform/CursorCallCounters.h"
#include "harness/platform/CursorContracts.h"
#include "harness/platform/DisplayCommand.h"
#include "harness/platform/InputCommand.h"
#include "harness/platform/JpegCheck.h"
#include "harness/platform/PlatformProbes.h"
#include "harness/platform/SyntheticEvents.h"
#include "harness/platform/VirtualKeys.h"
#include "platform/ImportTable.h"
#include "platform/SdlWindow.h"
#include "platform/WindowEventPump.h"
#include "render/RenderTestSupport.h"
#include "render/Renderer.h"
#include "context/GameContext.h"
#include "support/TestSupport.h"
#include "ui/input/Input.h"
#include "ui/input/InputBackend.h"
#include "ui/sdl/SdlCursors.h"
#include "ui/sdl/SdlInputBackend.h"
#include "ui/sdl/SdlTestWindow.h"

namespace tdm::test {
namespace {

using ui::sdl::test::LogCapture;
using ui::sdl::test::SdlTestWindow;

// Copies of the events SDL hands its watchers while it lives.
class EventRecorder {
public:
    // SDL calls the watch while an event is being pushed, so the recorder sees it without taking
    // it off the queue. SDL identifies a watch by callback and user data together, so the
    // destructor must pass the same pair, and the object must stay at one address while
    // registered.
    EventRecorder() { SDL_AddEventWatch(&Record, this); }
    ~EventRecorder() { SDL_RemoveEventWatch(&Record, this); }
    const std::vector<SDL_Event>& events() const { return events_; }

private:
    static bool Record(void* self, SDL_Event* event) {
        // The event is copied because the pointer is good only during the callback. SDL ignores
        // what a watch returns, so true here neither keeps nor drops the event.
        static_cast<EventRecorder*>(self)->events_.push_back(*event);
        return true;
    }
    std::vector<SDL_Event> events_;
};

class PlatformInputTest : public ::testing::Test {
protected:
    // The backend is installed before Init and EventState run, and the one it replaces is kept for
    // the destructor. TDM_HIDDEN is unset first, so these tests do not set the backend up in
    // hidden mode.
    PlatformInputTest() : hidden_("TDM_HIDDEN") {
        hidden_.Unset();
        backend_ = std::make_unique<ui::sdl::SdlInputBackend>();
        previous_ = ui::SetInputBackend(backend_.get());
        backend_->Init();
        backend_->EventState();
        // The drag state belongs to the process, not to the backend. It is cleared here and again
        // in the destructor, because a test may leave it active, as the relative-motion test below
        // does.
        ui::ProcessRelativeDrag() = {};
    }
    ~PlatformInputTest() override {
        // The former backend goes back before the members are destroyed, so the process does not
        // keep a pointer to the backend that backend_ is about to delete.
        ui::SetInputBackend(previous_);
        ui::ProcessRelativeDrag() = {};
    }

    // True means that the name is a known input command, not that it succeeded: a refused command
    // logs its FAILED line and still returns true. Tests of refusals therefore have to look at the
    // log.
    bool Run(const std::string& name, std::vector<std::string> args) { return InputCommand(name, args); }

    ScopedEnv hidden_;
    SdlTestWindow window_;
    std::unique_ptr<ui::sdl::SdlInputBackend> backend_;
    ui::InputBackend* previous_ = nullptr;
};

TEST_F(PlatformInputTest, EachPushedEventCarriesItsTypeWindowAndFields) {
    // The pushes below pass 0 to mean the game window, so the id is fetched first to check what 0
    // was turned into. It must not be 0 itself, or those checks would pass with nothing filled in.
    const std::uint32_t id = window_.id();
    ASSERT_NE(id, 0u);
    EventRecorder recorder;
    ASSERT_TRUE(PushSdlKeyEvent(SDL_SCANCODE_A, true, true, 0, SDL_KMOD_LSHIFT));
    ASSERT_TRUE(PushSdlKeyEvent(SDL_SCANCODE_Z, false, false, id + 7));
    ASSERT_TRUE(PushSdlMouseMotion(0, 12.5f, 40.0f, -3.0f, 2.5f, SDL_BUTTON_LMASK));
    ASSERT_TRUE(PushSdlMouseButton(0, SDL_BUTTON_RIGHT, true, 5.0f, 6.0f));
    ASSERT_TRUE(PushSdlMouseButton(0, SDL_BUTTON_LEFT, false, 7.0f, 8.0f));
    ASSERT_TRUE(PushSdlWheel(0, 0.0f, -2.0f, 1));
    ASSERT_TRUE(PushGameWindowFocus(false));
    ASSERT_TRUE(PushSdlFocus(ForeignWindowId(), true));
    ASSERT_TRUE(PushSdlMouseLeave(0));
    const std::vector<SDL_Event>& seen = recorder.events();
    ASSERT_EQ(seen.size(), 9u);

    // The types are compared with literal numbers rather than SDL's names, which pins the values
    // themselves. The indexes follow the order of the pushes above, so a push added in the middle
    // shifts the checks after it.
    EXPECT_EQ(seen[0].type, 0x300u);
    EXPECT_EQ(seen[0].key.windowID, id);
    EXPECT_EQ(seen[0].key.scancode, SDL_SCANCODE_A);
    EXPECT_TRUE(seen[0].key.down);
    EXPECT_TRUE(seen[0].key.repeat);
    EXPECT_EQ(seen[0].key.mod, SDL_KMOD_LSHIFT);
    EXPECT_EQ(seen[1].type, 0x301u);
    // A window id other than 0 goes through unchanged, even when it names no window of this test.
    EXPECT_EQ(seen[1].key.windowID, id + 7);
    EXPECT_FALSE(seen[1].key.down);
    EXPECT_FALSE(seen[1].key.repeat);

    EXPECT_EQ(seen[2].type, 0x400u);
    EXPECT_EQ(seen[2].motion.windowID, id);
    EXPECT_EQ(seen[2].motion.x, 12.5f);
    EXPECT_EQ(seen[2].motion.y, 40.0f);
    EXPECT_EQ(seen[2].motion.xrel, -3.0f);
    EXPECT_EQ(seen[2].motion.yrel, 2.5f);
    EXPECT_EQ(seen[2].motion.state, SDL_BUTTON_LMASK);

    EXPECT_EQ(seen[3].type, 0x401u);
    EXPECT_EQ(seen[3].button.button, SDL_BUTTON_RIGHT);
    EXPECT_FALSE(seen[3].button.down);  // the type says it
    EXPECT_EQ(seen[3].button.x, 5.0f);
    EXPECT_EQ(seen[3].button.y, 6.0f);
    EXPECT_EQ(seen[4].type, 0x402u);
    EXPECT_EQ(seen[4].button.windowID, id);
    EXPECT_EQ(seen[4].button.button, SDL_BUTTON_LEFT);

    EXPECT_EQ(seen[5].type, 0x403u);
    EXPECT_EQ(seen[5].wheel.windowID, id);
    EXPECT_EQ(seen[5].wheel.x, 0.0f);
    EXPECT_EQ(seen[5].wheel.y, -2.0f);
    EXPECT_EQ(seen[5].wheel.direction, SDL_MOUSEWHEEL_FLIPPED);

    EXPECT_EQ(seen[6].type, 0x20Fu);
    EXPECT_EQ(seen[6].window.windowID, id);
    EXPECT_EQ(seen[7].type, 0x20Eu);
    // The foreign window's id is the game window's plus one, so an event can be addressed to a
    // window that is not the game's without opening a second one.
    EXPECT_EQ(seen[7].window.windowID, id + 1);
    EXPECT_EQ(seen[8].type, 0x20Du);
    EXPECT_EQ(seen[8].window.windowID, id);
    for (const SDL_Event& event : seen) {
        // SDL_PushEvent fills in a timestamp that is 0, so the push helpers can leave the field
        // alone.
        EXPECT_NE(event.common.timestamp, 0u) << "SDL stamps what is left 0";
    }
}

TEST_F(PlatformInputTest, PostedKeysReachTheKeyStatesThroughTheirScancodes) {
    struct Case {
        const char* code;
        std::uint8_t key;
    };
    // Each row pairs a virtual-key code, as the command's text argument, with the index of that
    // key in the frame's key array. The text may be hexadecimal or decimal: "13" is the same code
    // as 0x0D, the return key, and lands at index 28.
    const Case cases[] = {{"0x25", 203}, {"13", 28}, {"0x41", 30}, {"0x30", 11}, {"0x70", 59},
                          {"0x7B", 88},  {"0xA5", 184}, {"0x60", 82}, {"0x21", 201}, {"0x1B", 1}};
    // One frame serves all the cases, so the 0 expected after each release shows that ReadKeys
    // overwrites the earlier 1 and does not merely leave a fresh frame untouched.
    ui::InputFrame frame;
    for (const Case& c : cases) {
        ASSERT_TRUE(Run("posted-key", {c.code, "1"}));
        backend_->ReadKeys(frame);
        EXPECT_EQ(frame.keys[c.key], 1) << c.code;
        ASSERT_TRUE(Run("posted-key", {c.code, "0"}));
        backend_->ReadKeys(frame);
        EXPECT_EQ(frame.keys[c.key], 0) << c.code;
    }
}

TEST_F(PlatformInputTest, MisusedCommandsLogTheirLineAndPushNothing) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* line;
    };
    const char* key_line = "autotest: FAILED posted-key needs a virtual-key code, down=0|1 and a window";
    const char* sdl_key_line = "autotest: FAILED sdl-key needs an SDL scancode, down=0|1 and optionally a modifier";
    // The rows sit at the edges of what is accepted: an argument missing, a down value other than
    // 0 or 1, a code that is no number, a negative one, and scancodes 0 and 512 on either side of
    // the valid range, whose last value 511 is accepted further down.
    const std::vector<Case> cases = {
        {"posted-key", {"none", "1"}, key_line},
        {"posted-key", {"0x25"}, key_line},
        {"posted-key", {"0x25", "2"}, key_line},
        {"posted-key", {"0x07", "1"}, key_line},  // no key of the table
        {"posted-key", {"-5", "1"}, key_line},
        {"sdl-key", {"512", "1"}, sdl_key_line},
        {"sdl-key", {"0", "1"}, sdl_key_line},
        {"sdl-key", {"4"}, sdl_key_line},
        {"sdl-key", {"4", "yes"}, sdl_key_line},
        {"sdl-key", {}, sdl_key_line},
        {"posted-mouse-burst", {}, "autotest: FAILED posted-mouse-burst needs down=0|1 and a window"},
        {"posted-mouse-burst", {"2"}, "autotest: FAILED posted-mouse-burst needs down=0|1 and a window"},
        {"window-size", {"0", "600"}, "autotest: FAILED window-size needs a window and positive dimensions"},
        {"window-size", {"800"}, "autotest: FAILED window-size needs a window and positive dimensions"},
        {"window-place", {"800"},
         "autotest: FAILED window-place needs a window and either no arguments or <w> <h>"},
        {"window-place", {"800", "600", "1"},
         "autotest: FAILED window-place needs a window and either no arguments or <w> <h>"},
        {"move-client", {"center"}, "autotest: FAILED move-client needs x y and a window"},
        {"relative-motion", {"1"}, "autotest: FAILED relative-motion needs dx dy"},
        {"sdl-relative-motion", {"1"}, "autotest: FAILED sdl-relative-motion needs dx dy and a wrapped SDL window"},
        {"input-focus", {"2"}, "autotest: FAILED input-focus needs 0|1 and a window"},
        {"input-focus", {}, "autotest: FAILED input-focus needs 0|1 and a window"},
    };
    for (const Case& c : cases) {
        // The log and the recorder are made anew for each case, so a line or event from one
        // command cannot be taken for the next one's. Comparing the whole message list checks the
        // text and also that nothing else was logged.
        LogCapture log;
        EventRecorder recorder;
        EXPECT_TRUE(Run(c.name, c.args)) << c.name;
        EXPECT_EQ(log.messages(), std::vector<std::string>{c.line}) << c.name;
        EXPECT_TRUE(recorder.events().empty()) << c.name;
    }
    // An unknown name is the case that returns false, and this lets a caller offer the name to
    // another command family.
    EXPECT_FALSE(Run("posted-nothing", {}));
    // 511 is a scancode; it has no key code, so it reaches no key state.
    LogCapture log;
    EXPECT_TRUE(Run("sdl-key", {"511", "1", "0x40"}));
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(PlatformInputTest, WithoutTheGameWindowTheWindowCommandsRefuse) {
    // The commands find the window through this pointer. The arguments below are well formed, so
    // the absent window is the reason left for each refusal.
    window_.renderer.window = nullptr;
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"posted-key", {"0x25", "1"}}, {"posted-mouse-burst", {"1"}}, {"window-size", {"800", "600"}},
        {"window-place", {}},          {"move-client", {"1", "1"}},    {"sdl-relative-motion", {"1", "1"}},
        {"input-focus", {"1"}}};
    for (const auto& [name, args] : cases) {
        LogCapture log;
        EXPECT_TRUE(Run(name, args));
        ASSERT_EQ(log.messages().size(), 1u) << name;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The space after the name keeps a longer command name from passing as this one.
        EXPECT_EQ(log.messages()[0].rfind("autotest: FAILED " + name + " ", 0), 0u) << log.messages()[0];
    }
}

TEST_F(PlatformInputTest, ABurstIs1024MotionsAndOneButton) {
    for (const char* down : {"0", "1"}) {
        // The counters are running totals for the process, so the burst is measured as the
        // difference between two readings.
        const platform::EventCounters before = platform::GetPresenterStats();
        EventRecorder recorder;
        LogCapture log;
        ASSERT_TRUE(Run("posted-mouse-burst", {down}));
        EXPECT_TRUE(log.messages().empty());
        const platform::EventCounters after = platform::GetPresenterStats();
        EXPECT_EQ(after.mouseMotion - before.mouseMotion, 1024);
        EXPECT_EQ(after.mouseButtons - before.mouseButtons, 1);
        const std::vector<SDL_Event>& seen = recorder.events();
        ASSERT_EQ(seen.size(), 1025u);
        // The button sits in the middle of the burst: motions at 0 to 511, the button at 512 and
        // motions again from 513 to 1024, which makes 1025 events. The last motion is checked for
        // the button state because it comes after the press or release and has to carry its
        // result.
        EXPECT_EQ(seen[0].motion.x, 300.0f);
        EXPECT_EQ(seen[511].motion.x, 311.0f);
        EXPECT_EQ(seen[512].type, down[0] == '1' ? 0x401u : 0x402u);
        EXPECT_EQ(seen[512].button.x, 400.0f);
        EXPECT_EQ(seen[1024].motion.state, down[0] == '1' ? SDL_BUTTON_LMASK : 0u);
        // Unread events stay in SDL's queue, so it is emptied before the second pass pushes
        // another 1025.
        SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
    }
}

TEST_F(PlatformInputTest, WindowSizeMoveClientAndRelativeMotion) {
    ASSERT_TRUE(Run("window-size", {"1024", "768"}));
    // On X11 a resize is a request to the window system. Pumping lets SDL take in the answer
    // before the size is read back.
    SDL_PumpEvents();
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_.window(), &width, &height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    // (512, 767) of a 1024 x 768 client shows game point (400, 599).
    ASSERT_TRUE(Run("move-client", {"center", "max"}));
    ui::InputFrame frame;
    ui::MousePoll poll = backend_->PollMouse(frame);
    // The window is 1024 x 768 and the game space 800 x 600, so 512 * 800 / 1024 gives 400, and
    // 767 * 600 / 768 gives 599.2, read as 599.
    EXPECT_EQ(poll.x, 400);
    EXPECT_EQ(poll.y, 599);
    ASSERT_TRUE(Run("move-client", {"0", "10"}));
    poll = backend_->PollMouse(frame);
    EXPECT_EQ(poll.x, 0);
    // 10 * 600 / 768 is 7.8 and reads as 8; cutting off the fraction would give 7.
    EXPECT_EQ(poll.y, 8);
    // move-client leaves the pointer held by an override, which is lifted before the relative
    // steps so that they poll without it.
    backend_->ClearMouseOverride();
    // Without a drag a relative motion queues nothing; during one each axis
    // with motion is one record.
    LogCapture log;
    ASSERT_TRUE(Run("relative-motion", {"5", "0"}));
    EXPECT_EQ(backend_->PollMouse(frame).count, 0);
    // The flag is set by hand instead of through BeginRelativeDrag, so the queueing of motion
    // records is tested apart from starting a drag. The fixture's destructor clears it.
    ui::ProcessRelativeDrag().active = true;
    ASSERT_TRUE(Run("relative-motion", {"0", "0"}));
    EXPECT_EQ(backend_->PollMouse(frame).count, 0);
    ASSERT_TRUE(Run("relative-motion", {"5", "-3"}));
    poll = backend_->PollMouse(frame);
    // Both axes moved, so there are two records with x before y, and the sign of each delta
    // survives. With a motion of (5, 0) the y record would be left out, just as (0, 0) above left
    // out both.
    ASSERT_EQ(poll.count, 2);
    EXPECT_EQ(frame.records[0].offset, ui::kMouseMotionX);
    EXPECT_EQ(frame.records[0].data, 5);
    EXPECT_EQ(frame.records[1].offset, ui::kMouseMotionY);
    EXPECT_EQ(frame.records[1].data, -3);
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(PlatformInputTest, SdlVerifyAsksThePresenterAndSaysHowManyWereVerified) {
    LogCapture log;
    // The argument is there to show that the command takes no notice of it.
    ASSERT_TRUE(Run("sdl-verify", {"ignored"}));
    ASSERT_EQ(log.messages().size(), 1u);
    // The expected count is read after the command has run, so the match also needs the request
    // not to have changed the number by then: the line reports what was verified before it.
    EXPECT_EQ(log.messages()[0], "autotest: sdl-verify requested (verified so far: " +
                                     std::to_string(platform::GetPresenterStatus().verifies) + ")");
}

TEST(VirtualKeys, TheTableCoversItsKeyGroupsAndNothingElse) {
    struct Case {
        long code;
        std::uint32_t scancode;
    };
    // The groups are tested at their ends because the two numberings differ inside them.
    // Virtual-key codes put 0 before 1, while SDL puts it after 9, both in the digit row and on
    // the keypad, so a constant offset would map 1 to 9 correctly and 0 wrongly. Codes outside the
    // table, such as 0x7C just past F12, 0x100 and -1, have to give 0, SDL's unknown scancode.
    const Case cases[] = {{0x41, SDL_SCANCODE_A}, {0x5A, SDL_SCANCODE_Z},   {0x30, SDL_SCANCODE_0},
                          {0x31, SDL_SCANCODE_1}, {0x39, SDL_SCANCODE_9},   {0x70, SDL_SCANCODE_F1},
                          {0x7B, SDL_SCANCODE_F12}, {0x60, SDL_SCANCODE_KP_0}, {0x69, SDL_SCANCODE_KP_9},
                          {0x0D, SDL_SCANCODE_RETURN}, {0x08, SDL_SCANCODE_BACKSPACE}, {0xA1, SDL_SCANCODE_RSHIFT},
                          {0x00, 0}, {0x07, 0}, {0x7C, 0}, {0x100, 0}, {-1, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(ScancodeForVirtualKey(c.code), c.scancode) << c.code;
    }
}

// Recording stand-ins for the five cursor entries.
struct CursorCalls {
    // One count for each entry, plus the arguments of the latest call. Pointers are kept as
    // addresses for comparison and are not followed.
    int clip = 0;
    int warp = 0;
    int show = 0;
    int system = 0;
    int set = 0;
    int lastX = 0;
    int lastShow = 0;
    std::uint32_t lastId = 0;
    const platform::user32::Rect* lastRect = nullptr;
    void* lastCursor = nullptr;
};
CursorCalls calls;

int FakeClip(platform::user32::WindowHandle, const platform::user32::Rect* rect) {
    ++calls.clip;
    calls.lastRect = rect;
    return 11;
}
int FakeWarp(int x, int) {
    ++calls.warp;
    calls.lastX = x;
    return 12;
}
int FakeShow(int show) {
    ++calls.show;
    calls.lastShow = show;
    return 13;
}
int FakeSystem(void* cursor, std::uint32_t id) {
    ++calls.system;
    calls.lastCursor = cursor;
    calls.lastId = id;
    return 14;
}
void* FakeSet(void* cursor) {
    ++calls.set;
    calls.lastCursor = cursor;
    // An address that no caller passes in, so the result cannot be mistaken for the cursor
    // argument handed back.
    return &calls;
}

// The process's table with recording stand-ins in the five cursor entries,
// counted once for the whole binary before any test runs.
class CursorTableEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        using platform::AsImport;
        table_ = platform::user32::SdlImportTable();
        // The result of Find is used directly, so each name here must be an entry of the table.
        table_.Find("user32.dll", "ClipCursor")->address = AsImport(&FakeClip);
        table_.Find("user32.dll", "SetCursorPos")->address = AsImport(&FakeWarp);
        table_.Find("user32.dll", "ShowCursor")->address = AsImport(&FakeShow);
        table_.Find("user32.dll", "SetSystemCursor")->address = AsImport(&FakeSystem);
        table_.Find("user32.dll", "SetCursor")->address = AsImport(&FakeSet);
        previous_ = platform::SetGameImports(&table_);
        ASSERT_TRUE(InstallCursorCallCounters());
    }
    // The former table goes back while table_ still exists; googletest deletes the environment
    // after TearDown.
    void TearDown() override { platform::SetGameImports(previous_); }

private:
    platform::ImportTable table_;
    platform::ImportTable* previous_ = nullptr;
};
// Initialising this constant registers the environment before main runs the tests. Googletest
// takes ownership of the object, so nothing here deletes it.
const auto* const cursor_environment = ::testing::AddGlobalTestEnvironment(new CursorTableEnvironment);

TEST(CursorCallCounters, EachEntryCountsOnceAndCallsWhatItReplaced) {
    namespace user32 = platform::user32;
    // If a second install wrapped the entries again, one call would pass through two counters and
    // the differences below would be 2 instead of 1.
    EXPECT_TRUE(InstallCursorCallCounters()) << "a second install changes nothing";
    calls = {};
    const CursorCallCounts before = GetCursorCallCounts();
    const user32::Rect rect{1, 2, 3, 4};
    int token = 0;
    EXPECT_EQ(user32::ClipCursor(nullptr, &rect), 11);
    EXPECT_EQ(user32::SetCursorPos(77, 5), 12);
    EXPECT_EQ(user32::ShowCursor(0), 13);
    EXPECT_EQ(user32::SetSystemCursor(&token, 32512), 14);
    EXPECT_EQ(user32::SetCursor(&token), &calls);
    const CursorCallCounts after = GetCursorCallCounts();
    EXPECT_EQ(after.clip - before.clip, 1u);
    EXPECT_EQ(after.warp - before.warp, 1u);
    EXPECT_EQ(after.show - before.show, 1u);
    EXPECT_EQ(after.systemCursor - before.systemCursor, 1u);
    EXPECT_EQ(after.setCursor - before.setCursor, 1u);
    EXPECT_EQ(calls.clip, 1);
    EXPECT_EQ(calls.lastRect, &rect);
    EXPECT_EQ(calls.warp, 1);
    EXPECT_EQ(calls.lastX, 77);
    EXPECT_EQ(calls.show, 1);
    EXPECT_EQ(calls.lastShow, 0);
    EXPECT_EQ(calls.system, 1);
    EXPECT_EQ(calls.lastId, 32512u);
    EXPECT_EQ(calls.set, 1);
    // SetSystemCursor and SetCursor both write this field, so it holds what the later call,
    // SetCursor, passed.
    EXPECT_EQ(calls.lastCursor, &token);
}

}  // namespace
}  // namespace tdm::test

namespace tdm::test {
namespace {

// The SDL backend with one fault put in: it rewrites the SDL events it is
// about to read.
class MutatedBackend final : public ui::InputBackend {
public:
    // A fault is chosen to upset particular fields of a contract's result line: the lost fraction
    // the wheel field, the repeat as a press the states and focus fields.
    enum class Fault { kNone, kWheelFractionLost, kRepeatAsPress };
    // The inner backend is borrowed, so it must outlive the decorator.
    MutatedBackend(ui::sdl::SdlInputBackend& inner, Fault fault) : inner_(inner), fault_(fault) {}

    bool Init() override { return inner_.Init(); }
    bool HasFocus(ui::InputFrame& frame) override {
        // The queue is rewritten just before each of the three calls that look at input: the
        // focus, the keys and the mouse. The other methods pass straight through.
        Mutate();
        return inner_.HasFocus(frame);
    }
    void ReadKeys(ui::InputFrame& frame) override {
        Mutate();
        inner_.ReadKeys(frame);
    }
    void ReleaseKeys(void* module, SDL_Window* window) override { inner_.ReleaseKeys(module, window); }
    void* EventState() override { return inner_.EventState(); }
    ui::MousePoll PollMouse(ui::InputFrame& frame) override {
        Mutate();
        return inner_.PollMouse(frame);
    }
    void Close(ui::InputFrame& frame) override { inner_.Close(frame); }
    void Flush(bool pending) override { inner_.Flush(pending); }
    bool IsActive() override { return inner_.IsActive(); }
    void CompactMouseQueue() override { inner_.CompactMouseQueue(); }
    bool BeginRelativeDrag() override { return inner_.BeginRelativeDrag(); }
    void EndRelativeDrag() override { inner_.EndRelativeDrag(); }
    void SetGameCursorEnabled(bool on) override { inner_.SetGameCursorEnabled(on); }
    void SetCursorShape(ui::InputFrame& frame, std::int32_t shape) override { inner_.SetCursorShape(frame, shape); }

private:
    // A lost fraction: each wheel event keeps its whole notches only. A
    // repeat as a press: a key-up goes before each repeated key-down, which
    // then reads as a fresh press.
    void Mutate() {
        // SDL_GETEVENT takes the events off the queue, and the rewritten ones are put back at its
        // end. Their order is kept as long as no more than 4096 are waiting, since events beyond
        // that would stay in front. A result of -1 makes the loop run zero times.
        std::vector<SDL_Event> events(4096);
        const int count = SDL_PeepEvents(events.data(), static_cast<int>(events.size()), SDL_GETEVENT,
                                         SDL_EVENT_FIRST, SDL_EVENT_LAST);
        std::vector<SDL_Event> mutated;
        for (int i = 0; i < count; ++i) {
            SDL_Event event = events[static_cast<std::size_t>(i)];
            if (fault_ == Fault::kWheelFractionLost && event.type == SDL_EVENT_MOUSE_WHEEL) {
                // The conversion cuts toward zero: 1.5 becomes 1, and 0.5 or -0.5 becomes 0. Doing
                // it again changes nothing, which matters because an event that is still queued
                // passes through here on each of the three calls.
                event.wheel.y = static_cast<float>(static_cast<int>(event.wheel.y));
            }
            if (fault_ == Fault::kRepeatAsPress && event.type == SDL_EVENT_KEY_DOWN && event.key.repeat) {
                SDL_Event up = event;
                up.type = SDL_EVENT_KEY_UP;
                up.key.down = false;
                up.key.repeat = false;
                mutated.push_back(up);
                // Clearing the flag makes the key-down a fresh press and also keeps the next
                // rewrite from putting a second key-up in front of it.
                event.key.repeat = false;
            }
            mutated.push_back(event);
        }
        if (!mutated.empty()) {
            // SDL_ADDEVENT puts events in the queue without running the event watches, unlike
            // SDL_PushEvent. Watches therefore do not see the returned events a second time.
            SDL_PeepEvents(mutated.data(), static_cast<int>(mutated.size()), SDL_ADDEVENT, 0, 0);
        }
    }

    ui::sdl::SdlInputBackend& inner_;
    Fault fault_;
};

// The contracts on the game's own input, opened on the game window; hidden
// mode (the backend then answers the focus from SDL's focus events alone).
class InputContractTest : public ::testing::Test {
protected:
    // The order matters: hidden mode is set before the backend starts, and the backend is
    // installed and started before the Input is built and opened on the window.
    InputContractTest() : hidden_("TDM_HIDDEN") {
        hidden_.Set("1");
        previous_ = ui::SetInputBackend(&backend());
        backend().Init();
        backend().EventState();
        ui::ProcessRelativeDrag() = {};
        input_ = std::make_unique<ui::Input>(800, 600, true);
        input_->Open(nullptr, window_.window());
    }
    ~InputContractTest() override {
        // The Input is destroyed first, while the backend it was opened with is still installed.
        input_.reset();
        ui::SetInputBackend(previous_);
        ui::ProcessRelativeDrag() = {};
    }

    // The process's SDL backend: the one the contracts fall back to under a
    // decorator.
    static ui::sdl::SdlInputBackend& backend() { return ui::sdl::ProcessSdlInputBackend(); }

    // The one line a command logged.
    std::string Line(const std::string& name) {
        LogCapture log;
        // The name is offered to the input commands first and, when they do not know it, to the
        // cursor contracts, so one helper serves both families.
        EXPECT_TRUE(InputCommand(name, {}) || CursorContractCommand(name, {}));
        EXPECT_EQ(log.messages().size(), 1u) << name;
        // The count check above does not stop the function, so an empty log has to be handled
        // here; calling back() on an empty vector is undefined.
        return log.messages().empty() ? std::string() : log.messages().back();
    }

    ScopedEnv hidden_;
    SdlTestWindow window_;
    ui::InputBackend* previous_ = nullptr;
    std::unique_ptr<ui::Input> input_;
};

TEST_F(InputContractTest, EveryCheckHoldsOnTheSdlBackend) {
    // 800 x 600 is the game's own size, 1024 x 768 enlarges it in the same 4:3 shape, and 1280 x
    // 700 is wider than that shape, so the mapping from window to game points is tried unscaled,
    // scaled and with a different aspect.
    for (const auto& [width, height] : {std::pair{800, 600}, std::pair{1024, 768}, std::pair{1280, 700}}) {
        window_.Resize(width, height);
        EXPECT_EQ(Line("input-object-contract"), "autotest: PASS input-object-contract lifecycle/size/all-key-states");
        EXPECT_EQ(Line("keyboard-contract"),
                  "autotest: PASS keyboard-contract mapping=1 states=1 tap=1 modifiers=1 focus=1 sdl-focus=1 "
                  "ignored=1 no-device=1");
        EXPECT_EQ(Line("sdl-mouse-contract"),
                  "autotest: PASS sdl-mouse-contract position=1 bars=1 buttons=1 tap=1 wheel=1 single=1 ignored=1 "
                  "leave=1 focus=1 sdl-focus=1")
            << width << "x" << height;
        // Whatever input objects a contract makes for itself, the fixture's must be the game's
        // again afterwards.
        EXPECT_EQ(game::GetInput(), input_.get());
    }
    // The mouse contract leaves the pointer held at (400, 300).
    ui::InputFrame frame;
    const ui::MousePoll poll = backend().PollMouse(frame);
    EXPECT_EQ(poll.x, 400);
    EXPECT_EQ(poll.y, 300);
}

TEST_F(InputContractTest, AFaultyBackendFailsItsFieldsOnly) {
    MutatedBackend wheel(backend(), MutatedBackend::Fault::kWheelFractionLost);
    ui::SetInputBackend(&wheel);
    // The rest of the line has to stay at 1. This shows that the wheel field notices its own fault
    // and that the rewriting of the queue disturbs no other field.
    EXPECT_EQ(Line("sdl-mouse-contract"),
              "autotest: FAILED sdl-mouse-contract position=1 bars=1 buttons=1 tap=1 wheel=0 single=1 ignored=1 "
              "leave=1 focus=1 sdl-focus=1");
    MutatedBackend repeat(backend(), MutatedBackend::Fault::kRepeatAsPress);
    ui::SetInputBackend(&repeat);
    EXPECT_EQ(Line("keyboard-contract"),
              "autotest: FAILED keyboard-contract mapping=1 states=0 tap=1 modifiers=1 focus=0 sdl-focus=1 "
              "ignored=1 no-device=1");
    // Both decorators end with this body, before the fixture's destructor destroys the Input, so
    // the real backend must be back in place by then.
    ui::SetInputBackend(&backend());
}

TEST_F(InputContractTest, WithoutTheGameWindowTheContractsCheckNothing) {
    window_.renderer.window = nullptr;
    EXPECT_EQ(Line("keyboard-contract"),
              "autotest: FAILED keyboard-contract needs the SDL keyboard and a wrapped window");
    EXPECT_EQ(Line("sdl-mouse-contract"), "autotest: FAILED sdl-mouse-contract needs SDL mouse and a wrapped window");
}

}  // namespace
}  // namespace tdm::test

namespace tdm::test {
namespace {

double Probe(std::string_view name) {
    // The starting value is an unlikely answer, so a probe that returns true without writing a
    // result does not pass for a real 0 or 1.
    double value = -12345.0;
    EXPECT_TRUE(ReadPlatformProbe(name, value)) << name;
    return value;
}

bool Answered(std::string_view name) {
    double value = 0.0;
    return ReadPlatformProbe(name, value);
}

TEST_F(InputContractTest, ProbesAnswerFromTheInputTheWindowAndTheEventCounts) {
    ASSERT_TRUE(InputCommand("posted-key", {"0x25", "1"}));
    ASSERT_TRUE(InputCommand("sdl-key", {"4", "1"}));
    // The commands only push events. Update brings them into the input's key states, which the
    // probes read: code 0x25 appears as key 203, and SDL scancode 4, the A key, as key 30.
    input_->Update();
    EXPECT_EQ(Probe("key-203"), 1.0);
    EXPECT_EQ(Probe("key-30"), 1.0);
    EXPECT_EQ(Probe("key-0x1e"), 1.0);
    EXPECT_EQ(Probe("key-036"), 1.0);  // octal 30
    // These names must go unanswered: an index one past the last key 255, trailing text after the
    // number, no number at all, a negative one, and words that no probe knows.
    for (const char* name : {"key-256", "key-30x", "key-", "key--1", "mouse-z", "camera-speed",
                             "window-class-game", "sdl-nothing"}) {
        EXPECT_FALSE(Answered(name)) << name;
    }

    // Events pushed by earlier tests in the same process are in these totals, so the burst is
    // checked as an increase of 1024 and 1.
    const double motions = Probe("sdl-mouse-motion-events");
    const double buttons = Probe("sdl-mouse-button-events");
    ASSERT_TRUE(InputCommand("posted-mouse-burst", {"1"}));
    EXPECT_EQ(Probe("sdl-mouse-motion-events"), motions + 1024);
    EXPECT_EQ(Probe("sdl-mouse-button-events"), buttons + 1);

    ASSERT_TRUE(InputCommand("window-size", {"1024", "768"}));
    SDL_PumpEvents();
    int width = 0;
    int height = 0;
    // The probes are held to the size SDL reports, not to the size that was asked for, so the
    // check is about their agreement with the window.
    SDL_GetWindowSize(window_.window(), &width, &height);
    EXPECT_EQ(Probe("window-width"), width);
    EXPECT_EQ(Probe("window-height"), height);
    EXPECT_EQ(Probe("sdl-window-width"), width);
    EXPECT_EQ(Probe("sdl-window-height"), height);
    SDL_Rect bounds{};
    // The bounds are those of the display the window is on, which need not be the primary one.
    SDL_GetDisplayBounds(SDL_GetDisplayForWindow(window_.window()), &bounds);
    EXPECT_EQ(Probe("monitor-width"), bounds.w);
    EXPECT_EQ(Probe("monitor-height"), bounds.h);
    EXPECT_EQ(Probe("window-title-game"), 1.0);
    EXPECT_EQ(Probe("window-popup"), 0.0);
    EXPECT_EQ(Probe("sdl-wrapped"), 1.0);
    EXPECT_EQ(Probe("keyboard-device"), 0.0);

    // The window goes first and the input second, to tell two kinds of probe apart. Those that
    // need the missing object stop answering, while sdl-wrapped and keyboard-device go on
    // answering with 0.
    window_.renderer.window = nullptr;
    EXPECT_FALSE(Answered("window-width"));
    EXPECT_EQ(Probe("sdl-wrapped"), 0.0);
    input_.reset();
    EXPECT_FALSE(Answered("key-30"));
    EXPECT_FALSE(Answered("mouse-x"));
    EXPECT_EQ(Probe("keyboard-device"), 0.0);
}

}  // namespace
}  // namespace tdm::test

namespace tdm::test {
namespace {

// Confines the cursor with ClipCursor whenever a drag starts, as a platform
// layer that drags by clipping and re-centring would.
class ClippingBackend final : public ui::InputBackend {
public:
    explicit ClippingBackend(ui::sdl::SdlInputBackend& inner) : inner_(inner) {}

    bool Init() override { return inner_.Init(); }
    bool HasFocus(ui::InputFrame& frame) override { return inner_.HasFocus(frame); }
    void ReadKeys(ui::InputFrame& frame) override { inner_.ReadKeys(frame); }
    void ReleaseKeys(void* module, SDL_Window* window) override { inner_.ReleaseKeys(module, window); }
    void* EventState() override { return inner_.EventState(); }
    ui::MousePoll PollMouse(ui::InputFrame& frame) override { return inner_.PollMouse(frame); }
    void Close(ui::InputFrame& frame) override { inner_.Close(frame); }
    void Flush(bool pending) override { inner_.Flush(pending); }
    bool IsActive() override { return inner_.IsActive(); }
    void CompactMouseQueue() override { inner_.CompactMouseQueue(); }
    bool BeginRelativeDrag() override {
        const platform::user32::Rect rect{0, 0, 800, 600};
        platform::user32::ClipCursor(platform::GameWindow(), &rect);
        return inner_.BeginRelativeDrag();
    }
    void EndRelativeDrag() override { inner_.EndRelativeDrag(); }
    void SetGameCursorEnabled(bool on) override { inner_.SetGameCursorEnabled(on); }
    void SetCursorShape(ui::InputFrame& frame, std::int32_t shape) override { inner_.SetCursorShape(frame, shape); }

private:
    ui::sdl::SdlInputBackend& inner_;
};

// Puts the pointer back at the drag's anchor when the game window loses the
// focus, as a platform layer that ends a drag the same way on every path
// would: an SDL event filter (it runs before the backend's event watch)
// ends the drag through the backend while the window still counts as active.
class WarpOnFocusLossBackend final : public ui::InputBackend {
public:
    explicit WarpOnFocusLossBackend(ui::sdl::SdlInputBackend& inner) : inner_(inner) {
        // SDL has a single filter slot, so the filter already in it is remembered before this one
        // takes its place. The destructor puts it back.
        SDL_GetEventFilter(&previousFilter_, &previousData_);
        SDL_SetEventFilter(&Filter, this);
    }
    ~WarpOnFocusLossBackend() { SDL_SetEventFilter(previousFilter_, previousData_); }
    // SDL holds this object's address as the filter's data, and a copy's destructor would reset
    // the filter while the original is still in use, so copying is ruled out.
    WarpOnFocusLossBackend(const WarpOnFocusLossBackend&) = delete;
    WarpOnFocusLossBackend& operator=(const WarpOnFocusLossBackend&) = delete;

    bool Init() override { return inner_.Init(); }
    bool HasFocus(ui::InputFrame& frame) override { return inner_.HasFocus(frame); }
    void ReadKeys(ui::InputFrame& frame) override { inner_.ReadKeys(frame); }
    void ReleaseKeys(void* module, SDL_Window* window) override { inner_.ReleaseKeys(module, window); }
    void* EventState() override { return inner_.EventState(); }
    ui::MousePoll PollMouse(ui::InputFrame& frame) override { return inner_.PollMouse(frame); }
    void Close(ui::InputFrame& frame) override { inner_.Close(frame); }
    void Flush(bool pending) override { inner_.Flush(pending); }
    bool IsActive() override { return inner_.IsActive(); }
    void CompactMouseQueue() override { inner_.CompactMouseQueue(); }
    bool BeginRelativeDrag() override { return inner_.BeginRelativeDrag(); }
    void EndRelativeDrag() override { inner_.EndRelativeDrag(); }
    void SetGameCursorEnabled(bool on) override { inner_.SetGameCursorEnabled(on); }
    void SetCursorShape(ui::InputFrame& frame, std::int32_t shape) override { inner_.SetCursorShape(frame, shape); }

    // Counts the pointer returns that really happened, not the focus losses seen.
    int putBacks = 0;

private:
    static bool Filter(void* self, SDL_Event* event) {
        auto* backend = static_cast<WarpOnFocusLossBackend*>(self);
        // Losses of other windows and losses outside a drag are let through untouched.
        if (event->type == SDL_EVENT_WINDOW_FOCUS_LOST && event->window.windowID == platform::GameWindowId() &&
            backend->inner_.GetRelativeDragState().active != 0) {
            // Ending a drag need not move the pointer, so the backend's warp count is read before
            // and after, and the difference is added.
            const std::int32_t warps = backend->inner_.GetRelativeDragState().warps;
            backend->inner_.EndRelativeDrag();
            backend->putBacks += backend->inner_.GetRelativeDragState().warps - warps;
        }
        // The decision stays with the former filter when there was one, since a filter that
        // returns false makes SDL drop the event. Without one the event is kept.
        return backend->previousFilter_ == nullptr || backend->previousFilter_(backend->previousData_, event);
    }

    ui::sdl::SdlInputBackend& inner_;
    SDL_EventFilter previousFilter_ = nullptr;
    void* previousData_ = nullptr;
};

class CursorContractTest : public InputContractTest {
protected:
    // This runs once, before the first test of the suite. The interpreter and the script come from
    // build definitions, the script gets the current directory as its argument, and an exit status
    // other than 0 fails the set-up.
    static void SetUpTestSuite() {
        const std::string command = std::string(TDM_PYTHON) + " " + TDM_WINDOW_CURSORS + " .";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
};

TEST_F(CursorContractTest, TheCursorContractHoldsAndLeavesTheShapeAndSwitch) {
    // A chosen shape and a switched-off cursor are set up beforehand, so that the checks after the
    // loop can tell a contract that restores them from one that leaves its own settings behind.
    input_->SetSystemCursor(3);
    ui::Input::DisableGameCursor();
    // The counts are the process's since start-up (this binary's counter test
    // calls each entry once); the line passes only while both are 0.
    const CursorCallCounts counts = GetCursorCallCounts();
    // The expected line is built from the counts because it depends on which tests ran earlier.
    // With both at 0 it must say PASS; after the counter test alone, with both at 1, it must say
    // FAILED with show-calls=1 and system-calls=1.
    const std::string expected = std::string("autotest: ") +
                                 (counts.show == 0 && counts.systemCursor == 0 ? "PASS" : "FAILED") +
                                 " cursor-contract local=1 shapes=1 visibility=1 outside=1 hidden-untouched=1 "
                                 "show-calls=" + std::to_string(counts.show) +
                                 " system-calls=" + std::to_string(counts.systemCursor);
    for (const auto& [width, height] : {std::pair{800, 600}, std::pair{1280, 700}}) {
        window_.Resize(width, height);
        EXPECT_EQ(Line("cursor-contract"), expected) << width << "x" << height;
    }
    EXPECT_EQ(input_->system_cursor_shape(), 3);
    EXPECT_FALSE(ui::sdl::IsGameCursorEnabled());
    // The switch is not part of the fixture, so it is turned back on for the tests that follow.
    ui::Input::EnableGameCursor();
    // A ShowCursor call through the game's entry is seen.
    platform::user32::ShowCursor(1);
    // The expected number comes from the earlier reading plus one rather than from a new reading,
    // so a call that the counter missed would not match.
    EXPECT_EQ(Line("cursor-contract"),
              "autotest: FAILED cursor-contract local=1 shapes=1 visibility=1 outside=1 hidden-untouched=1 "
              "show-calls=" + std::to_string(counts.show + 1) + " system-calls=" + std::to_string(counts.systemCursor));
}

TEST_F(CursorContractTest, TheRelativeDragContractHoldsAndAClippingDragFailsItsCount) {
    for (const auto& [width, height] : {std::pair{800, 600}, std::pair{1024, 768}}) {
        window_.Resize(width, height);
        // The clip and warp numbers cover just the calls made during this contract, unlike
        // show-calls, which is a total: they have to be 0 here even when earlier tests have used
        // those entries.
        EXPECT_EQ(Line("sdl-relative-drag-contract"),
                  "autotest: PASS sdl-relative-drag-contract entry=1 anchor=1 deltas=1 fractions=1 capture=1 "
                  "buttons=1 ended=1 returned=1 focus=1 sdl-focus=1 cleanup=1 clip-calls=0 warp-calls=0")
            << width << "x" << height;
        EXPECT_EQ(game::GetInput(), input_.get());
        EXPECT_FALSE(ui::ProcessRelativeDrag().active);
    }
    ClippingBackend clipping(backend());
    ui::SetInputBackend(&clipping);
    // The decorator clips once for each drag that starts, so 4 means the contract starts four
    // drags. The other fields still hold, because the drag itself goes through the real backend.
    EXPECT_EQ(Line("sdl-relative-drag-contract"),
              "autotest: FAILED sdl-relative-drag-contract entry=1 anchor=1 deltas=1 fractions=1 capture=1 "
              "buttons=1 ended=1 returned=1 focus=1 sdl-focus=1 cleanup=1 clip-calls=4 warp-calls=0");
    ui::SetInputBackend(&backend());
}

// A put-back on focus loss: both focus steps see the return they must not
// (the pushed loss and SDL's own), every other field holds, and no game
// entry warped (the put-back is the backend's own, so warp-calls stays 0).
TEST_F(CursorContractTest, APutBackOnFocusLossFailsTheFocusFieldsOnly) {
    {
        // The inner block ends the decorator's life, and with it the filter, before the contract
        // is run again below.
        WarpOnFocusLossBackend warping(backend());
        ui::SetInputBackend(&warping);
        EXPECT_EQ(Line("sdl-relative-drag-contract"),
                  "autotest: FAILED sdl-relative-drag-contract entry=1 anchor=1 deltas=1 fractions=1 capture=1 "
                  "buttons=1 ended=1 returned=1 focus=0 sdl-focus=0 cleanup=1 clip-calls=0 warp-calls=0");
        // One put-back for each of the two focus steps. This ties the two failed fields to real
        // pointer returns and not to some other effect of the filter.
        EXPECT_EQ(warping.putBacks, 2);
        ui::SetInputBackend(&backend());
    }
    // The filter is gone with the decorator: the contract holds again.
    EXPECT_EQ(Line("sdl-relative-drag-contract"),
              "autotest: PASS sdl-relative-drag-contract entry=1 anchor=1 deltas=1 fractions=1 capture=1 "
              "buttons=1 ended=1 returned=1 focus=1 sdl-focus=1 cleanup=1 clip-calls=0 warp-calls=0");
}

TEST_F(CursorContractTest, WithoutInputTheContractsCheckNothing) {
    input_.reset();
    EXPECT_EQ(Line("cursor-contract"), "autotest: FAILED cursor-contract needs input and renderer");
    EXPECT_EQ(Line("sdl-relative-drag-contract"),
              "autotest: FAILED sdl-relative-drag-contract needs input, a wrapped SDL window and SDL relative drag");
    // The name is one letter longer than a real contract's and must be unknown, so names are
    // matched whole.
    EXPECT_FALSE(CursorContractCommand("cursor-contracts", {}));
}

}  // namespace
}  // namespace tdm::test

namespace tdm::test {
namespace {

// A renderer constructed on the game window, its back buffer a pattern of
// every channel.
class DisplayTest : public ::testing::Test {
protected:
    DisplayTest() {
        // The path is relative and lands in the pack's game directory, because cwd_ has already
        // changed the current directory by the time this body runs.
        std::filesystem::create_directories("captures");
        renderer_.Construct(window_.window(), 800, 600, 1);
        render::RenderSurface* back = renderer_.Surface(0);
        // A constructor cannot use the ASSERT macros, which return from the function, so a missing
        // surface is reported here and the fill is skipped by the test below.
        EXPECT_NE(back, nullptr);
        if (back != nullptr) {
            for (std::int32_t y = 0; y < back->height; ++y) {
                for (std::int32_t x = 0; x < back->width; ++x) {
                    // The divisors spread the 32 levels of a 5-bit channel over the picture: 799 /
                    // 25, 599 / 19 and (799 + 599) / 45 all come to 31. The mask keeps a larger
                    // surface from spilling into the next channel.
                    const auto red = static_cast<std::uint16_t>((x / 25) & 31);
                    const auto green = static_cast<std::uint16_t>((y / 19) & 31);
                    const auto blue = static_cast<std::uint16_t>(((x + y) / 45) & 31);
                    // Rows follow each other without padding, and a pixel holds red in bits 10 to
                    // 14, green in 5 to 9 and blue in 0 to 4. At (25, 19) red and green are 1 and
                    // blue is 44 / 45 = 0, which gives 0x0420.
                    back->pixels[static_cast<std::size_t>(y) * back->width + x] =
                        static_cast<std::uint16_t>(red << 10 | green << 5 | blue);
                }
            }
        }
    }
    ~DisplayTest() override {
        // A test may have destructed the renderer itself. It is then no longer the game's
        // renderer, and this check keeps it from being destructed twice.
        if (game::GetRenderer() == &renderer_) {
            renderer_.Destruct();
        }
    }

    static std::string Line(const std::string& name, std::vector<std::string> args = {}) {
        LogCapture log;
        EXPECT_TRUE(DisplayCommand(name, args));
        std::string line;
        for (const std::string& message : log.messages()) {
            // Other messages may appear in the log while a display command runs, so only lines
            // with the harness's prefix count, and a second one is an error. With none the result
            // is empty and matches no expected line.
            if (message.rfind("autotest: ", 0) == 0) {
                EXPECT_TRUE(line.empty()) << "a second line: " << message;
                line = message;
            }
        }
        return line;
    }

    // Declared first, so the directory changes before the window and the renderer are made and
    // changes back after they are gone.
    render::test::ScopedCurrentDirectory cwd_{std::filesystem::path(TDM_PLATFORM_PACK) / "game"};
    SdlTestWindow window_;
    render::Renderer renderer_;
};

TEST_F(DisplayTest, TheContractHoldsAtRgb555AndTheDestructionIsReported) {
    EXPECT_EQ(Line("display-contract"),
              "autotest: PASS display-contract modes=1 surface=1 format=1 window=1 buffers=1");
    renderer_.is555 = 0;
    EXPECT_EQ(Line("display-contract"),
              "autotest: FAILED display-contract modes=1 surface=1 format=0 window=1 buffers=1");
    // The pixel format is put right before the next field is spoiled, so each FAILED line shows a
    // single 0.
    renderer_.is555 = 1;
    renderer_.modeFlags[2] = 0;
    EXPECT_EQ(Line("display-contract"),
              "autotest: FAILED display-contract modes=0 surface=1 format=1 window=1 buffers=1");
    // The check has to be in place before Destruct, since it reports from the destruction itself.
    ASSERT_TRUE(InstallDisplayDestroyedCheck());
    LogCapture log;
    renderer_.Destruct();
    EXPECT_TRUE(log.Holds("autotest: PASS display-destroyed"));
    // With the renderer gone the command refuses, where before it reported fields.
    EXPECT_EQ(Line("display-contract"), "autotest: FAILED display-contract needs windowed renderer");
}

TEST_F(DisplayTest, TheJpegPathsReadBackAsDrawnAndLeaveTheRendererAsFound) {
    // A recognisable path and a cleared request are planted in the renderer, so the checks after
    // the command can tell whether it put both back.
    renderer_.pendingShot = 0;
    std::strcpy(renderer_.pendingShotPath.data(), "captures/kept.jpg");
    const std::size_t surfaces = renderer_.surfaces.size();
    std::filesystem::create_directories("photos");
    const auto photos_before = std::distance(std::filesystem::directory_iterator("photos"), {});
    EXPECT_EQ(Line("display-jpeg", {"t1"}),
              "autotest: PASS display-jpeg captures/t1_rect.jpg captures/t1_surface.jpg decoded "
              "crop/surface/bands/photo/BGR");
    for (const char* file : {"captures/t1_rect.jpg", "captures/t1_surface.jpg", "captures/t1_bands.jpg",
                             "captures/t1_bgr.jpg"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
    }
    // The command also tries the photo path, so an unchanged number of entries means that it
    // leaves no photo of its own behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("photos"), {}), photos_before);
    EXPECT_EQ(std::string(renderer_.pendingShotPath.data()), "captures/kept.jpg");
    EXPECT_EQ(renderer_.pendingShot, 0);
    EXPECT_EQ(renderer_.target, 0);
    // One more surface slot may remain after the command, but it must be free: the count below
    // finds a single surface in use.
    EXPECT_LE(renderer_.surfaces.size(), surfaces + 1);
    EXPECT_EQ(std::count_if(renderer_.surfaces.begin(), renderer_.surfaces.end(),
                            [](const auto& s) { return s != nullptr && s->inUse != 0; }),
              1);

    // The read-back compares pixels: a changed surface no longer matches.
    render::RenderSurface& back = *renderer_.Surface(0);
    // The same comparison succeeds before the pixels change, so the failure after the fill comes
    // from the fill.
    EXPECT_TRUE(JpegMatchesSurface("captures/t1_surface.jpg", back, {0, 0, 800, 600}, true));
    // This paints rows 0 to 299, the upper half, white: 0x7FFF has all three 5-bit channels full.
    std::fill(back.pixels.begin(), back.pixels.begin() + 800 * 300, std::uint16_t{0x7FFF});
    EXPECT_FALSE(JpegMatchesSurface("captures/t1_surface.jpg", back, {0, 0, 800, 600}, true));
    EXPECT_FALSE(JpegMatchesSurface("captures/t1_rect.jpg", back, {0, 0, 800, 600}, true));
    EXPECT_FALSE(JpegFileMatches("captures/t1_rect.jpg", 320, 240, true));  // no bands in it
    EXPECT_TRUE(JpegFileMatches("captures/t1_bgr.jpg", 35, 49, true));
    EXPECT_FALSE(JpegFileMatches("captures/missing.jpg", 35, 49, false));

    // RGB565: the 555 bands are not red and blue.
    renderer_.is555 = 0;
    // Only the start of the line is compared, so the test does not fix which parts of the check
    // fail.
    EXPECT_EQ(Line("display-jpeg", {"t565"}).rfind("autotest: FAILED display-jpeg ", 0), 0u);
}

TEST_F(DisplayTest, NamesThatAreNotSimpleAreRefusedBeforeAnyFile) {
    // The number of entries is compared before and after, so a file written ahead of the name
    // check would be noticed whatever it was called.
    const auto before = std::distance(std::filesystem::directory_iterator("captures"), {});
    // The first list is spelled out as a vector to give the braced lists after it their type. The
    // names cover an upper-case letter, a dot, a slash, a way out of the directory, and too few or
    // too many arguments.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"A"}, {"a.b"}, {"a/b"}, {}, {"a", "b"}, {"../x"}}) {
        EXPECT_EQ(Line("display-jpeg", args),
                  "autotest: FAILED display-jpeg needs renderer and a simple output name");
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("captures"), {}), before);
    EXPECT_EQ(Line("graphics-modules", {"ignored"}), "autotest: graphics-modules loaded=0 game-dir=0");
    EXPECT_FALSE(DisplayCommand("display-nothing", {}));
}

}  // namespace
}  // namespace tdm::test
