/*
 * Drives hidden mode through an import table of fakes that record calls in g_calls, and compares
 * what callers passed with what reached the fakes and the log. The fixture puts its table in place
 * of the current one, resets the mode and hooks the log; a test then sets TDM_HIDDEN and calls
 * InstallHiddenMode, which redirects table entries to the hidden:: functions. Calls through
 * user32:: use whichever table is set, so the table must be in place before the install. The last
 * test replaces the fakes with a table over real SDL windows.
 */
#include "platform/HiddenMode.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "support/TestSupport.h"

namespace tdm::platform {
namespace {

using namespace user32;

// What the fake user-interface functions were asked to do.
struct Created {
    // The styles are those the fake received, after hidden mode had its chance to change them.
    std::uint32_t ex_style;
    std::string name;
    std::uint32_t style;
    WindowHandle parent;
    // Null when the creation was told to fail; such a call is recorded all the same.
    WindowHandle handle;
};
struct Shown {
    WindowHandle window;
    int command;
};
struct Placed {
    WindowHandle window;
    WindowHandle insert_after;
    int x, y, width, height;
    std::uint32_t flags;
};
// SetUp assigns a fresh one before each fixture test, so indexes such as created[0] start over and
// no style or failure flag carries across.
struct Calls {
    std::vector<Created> created;
    std::vector<Shown> shown;
    std::vector<Placed> placed;
    std::vector<std::string> boxes;
    // Filled by FakeSetLong and by tests that seed a window. FakeCreate does not touch it, and
    // looking up an unknown window inserts and returns 0.
    std::map<WindowHandle, std::int32_t> ex_styles;
    int next_handle = 0;
    bool fail_creation = false;
};
Calls g_calls;

WindowHandle FakeCreate(std::uint32_t ex_style, const char*, const char* name, std::uint32_t style, int, int, int,
                        int, WindowHandle parent, void*, void*, void*) {
    // Handles are made-up distinct numbers that are compared and never dereferenced: the first is
    // 0x1010, the second 0x1020. A failed creation gives null and does not advance the counter.
    // The handles written out in the tests, such as 0x42 and 0x5000, lie outside the few values
    // reached here.
    WindowHandle handle =
        g_calls.fail_creation ? nullptr : reinterpret_cast<WindowHandle>(std::uintptr_t{0x1000} + 16 * ++g_calls.next_handle);
    // A std::string must not be built from a null pointer, and one test creates a window without a
    // title.
    g_calls.created.push_back({ex_style, name != nullptr ? name : "(null)", style, parent, handle});
    return handle;
}
int FakeShow(WindowHandle window, int command) {
    g_calls.shown.push_back({window, command});
    // The fakes answer with unusual values, 7 here and 9 in FakePlace, so a test can tell that the
    // result came from the table's function and was handed back unchanged.
    return 7;
}
int FakePlace(WindowHandle window, WindowHandle after, int x, int y, int width, int height, std::uint32_t flags) {
    g_calls.placed.push_back({window, after, x, y, width, height, flags});
    return 9;
}
int FakeBox(WindowHandle, const char* text, const char*, std::uint32_t) {
    g_calls.boxes.emplace_back(text);
    // Not IDOK, so the answer alone shows whether a box reached this fake or was suppressed before
    // it.
    return 2;
}
std::int32_t FakeGetLong(WindowHandle window, int index) {
    // Only the extended style is modelled; another index reads as -1 and, in FakeSetLong, stores
    // nothing.
    return index == GWL_EXSTYLE ? g_calls.ex_styles[window] : -1;
}
std::int32_t FakeSetLong(WindowHandle window, int index, std::int32_t value) {
    // Read before the store, because the function returns the former value as the Windows one
    // does.
    const std::int32_t before = FakeGetLong(window, index);
    if (index == GWL_EXSTYLE) {
        g_calls.ex_styles[window] = value;
    }
    return before;
}

// The fake table with every entry, less the ones named in `missing`.
ImportTable FakeTable(const std::vector<std::string>& missing = {}) {
    // The module is spelt in capitals here while the tests ask for it in lower case, so each
    // successful lookup also relies on module names being compared without case.
    std::vector<ImportEntry> entries = {
        {"USER32.dll", "CreateWindowExA", AsImport(&FakeCreate)},
        {"USER32.dll", "ShowWindow", AsImport(&FakeShow)},
        {"USER32.dll", "SetWindowPos", AsImport(&FakePlace)},
        {"USER32.dll", "MessageBoxA", AsImport(&FakeBox)},
        {"USER32.dll", "GetWindowLongW", AsImport(&FakeGetLong)},
        {"USER32.dll", "SetWindowLongW", AsImport(&FakeSetLong)},
    };
    // Compares text, not pointers, since the names in the list are std::string. A name that
    // matches no entry removes nothing.
    std::erase_if(entries, [&](const ImportEntry& e) {
        return std::find(missing.begin(), missing.end(), e.function) != missing.end();
    });
    return ImportTable(std::move(entries));
}

// Formats the expected line with the same %p conversion, so the comparison does not depend on how
// the platform's library writes a pointer.
std::string PointerText(const char* format, WindowHandle handle) {
    char text[160];
    std::snprintf(text, sizeof text, format, handle);
    return text;
}

// Goes through the user32:: wrapper and so through the installed table, not straight to
// FakeCreate. The defaults describe a visible top-level window with a taskbar style, which becomes
// the game window when the mode is on, the name is "Lidoria" and none is known yet.
WindowHandle Create(const char* name, std::uint32_t style = WS_VISIBLE, std::uint32_t ex_style = WS_EX_APPWINDOW,
                    WindowHandle parent = nullptr) {
    return user32::CreateWindowExA(ex_style, "class", name, style, 10, 20, 800, 600, parent, nullptr, nullptr,
                                   nullptr);
}

// Gives each test a full fake table, hidden mode off and an empty log. Hidden mode, the table
// pointer, the log hook and the message-box flag are process-wide, so TearDown has to put back all
// four.
class HiddenModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls = Calls{};
        ResetHiddenMode();
        // The table is held by address, so the former one is kept here and must be set again
        // before table_ is destroyed.
        previous_table_ = SetGameImports(&table_);
        // Hooked last, so whatever the steps above might log stays out of the lines a test
        // compares.
        foundation::SetLogRawHook([this](const char* message) { log.emplace_back(message); });
    }
    void TearDown() override {
        // The hook captures this and must be gone before the fixture is.
        foundation::SetLogRawHook(nullptr);
        SetGameImports(previous_table_);
        ResetHiddenMode();
        // This flag lives in foundation, and the test with the unset variable expects to find it
        // false.
        foundation::SetMessageBoxesHidden(false);
    }
    // Switches hidden mode on over the fake table; the log starts empty after it.
    void SwitchOn() {
        variable_.Set("1");
        ASSERT_TRUE(InstallHiddenMode());
        // Drops the "on" line and the four redirection lines, so a test can compare the whole log
        // with just what it caused.
        log.clear();
    }

    ImportTable table_ = FakeTable();
    ImportTable* previous_table_ = nullptr;
    test::ScopedEnv variable_{"TDM_HIDDEN"};
    std::vector<std::string> log;
};

TEST_F(HiddenModeTest, AnUnsetVariableLeavesEverythingAlone) {
    variable_.Unset();
    // True means that nothing went wrong, not that the mode is on: with the variable unset there
    // is nothing to redirect, and HiddenModeOn tells the two apart.
    EXPECT_TRUE(InstallHiddenMode());
    EXPECT_FALSE(HiddenModeOn());
    EXPECT_FALSE(foundation::MessageBoxesHidden());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(table_.Address(kModule, "MessageBoxA"), AsImport(&FakeBox));

    // The 2 is FakeBox's own answer; with the mode on it would be IDOK.
    EXPECT_EQ(user32::MessageBoxA(nullptr, "text", "caption", 0), 2);
    WindowHandle window = Create("Lidoria");
    ASSERT_EQ(g_calls.created.size(), 1u);
    EXPECT_EQ(g_calls.created[0].ex_style, WS_EX_APPWINDOW);
    // Has no effect while the mode is off: no placement follows, and no game window is remembered.
    KeepWindowAtBottom(window);
    EXPECT_EQ(user32::ShowWindow(window, 5), 7);
    // Passed on as 5, where a game window in hidden mode would get 4.
    EXPECT_EQ(g_calls.shown[0].command, 5);
    EXPECT_TRUE(g_calls.placed.empty());
    EXPECT_EQ(g_calls.boxes, std::vector<std::string>{"text"});
    EXPECT_EQ(HiddenGameWindow(), nullptr);
    EXPECT_TRUE(log.empty());
}

TEST_F(HiddenModeTest, AnEmptyVariableSwitchesItOnAndRedirectsTheFourInOrder) {
    // Being set is what counts, not the value: an empty string switches the mode on just as "1"
    // does in SwitchOn.
    variable_.Set("");
    EXPECT_TRUE(InstallHiddenMode());
    EXPECT_TRUE(HiddenModeOn());
    EXPECT_TRUE(foundation::MessageBoxesHidden());
    const std::vector<std::string> expected = {
        "hidden mode: on (TDM_HIDDEN)",
        "import user32.dll!CreateWindowExA redirected",
        "import user32.dll!ShowWindow redirected",
        "import user32.dll!SetWindowPos redirected",
        "import user32.dll!MessageBoxA redirected",
    };
    // Compares the full list, so the order of the redirections is part of what is fixed here; the
    // next test depends on it.
    EXPECT_EQ(log, expected);
    EXPECT_EQ(table_.Address(kModule, "CreateWindowExA"), AsImport(&hidden::CreateWindowExA));
    EXPECT_EQ(table_.Address(kModule, "MessageBoxA"), AsImport(&hidden::MessageBoxA));
    // The style functions are not among the four and keep their entries, so hidden mode itself can
    // use them to change a window that already exists.
    EXPECT_EQ(table_.Address(kModule, "GetWindowLongW"), AsImport(&FakeGetLong));
}

TEST_F(HiddenModeTest, AMissingEntryStopsTheRedirectionsThere) {
    // Takes out the third of the four, so that two redirections come before the gap and one would
    // come after it.
    ImportTable partial = FakeTable({"SetWindowPos"});
    SetGameImports(&partial);
    variable_.Set("");
    EXPECT_FALSE(InstallHiddenMode());
    const std::vector<std::string> expected = {
        "hidden mode: on (TDM_HIDDEN)",
        "import user32.dll!CreateWindowExA redirected",
        "import user32.dll!ShowWindow redirected",
        "import user32.dll!SetWindowPos: not imported by the game, nothing to redirect",
    };
    EXPECT_EQ(log, expected);
    // MessageBoxA is next after the missing entry and was never reached, so its fake is still in
    // place.
    EXPECT_EQ(partial.Address(kModule, "MessageBoxA"), AsImport(&FakeBox));
}

TEST_F(HiddenModeTest, OnlyTheFirstTopLevelLidoriaWindowIsTheGameWindow) {
    SwitchOn();
    // The game window loses WS_EX_APPWINDOW and gains the two other styles. The 0x100 bit is
    // passed in and must come out again, which shows that unrelated bits are kept.
    const std::uint32_t hidden_ex = WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW | 0x100;
    WindowHandle parent = reinterpret_cast<WindowHandle>(std::uintptr_t{0x42});
    // Each of the first four rows breaks one condition: no WS_CHILD, no parent, and the exact
    // title, with its case and not null. The fifth meets them all. The order matters, since the
    // last row repeats the fifth and is refused only because a game window is already known.
    const struct {
        const char* name;
        std::uint32_t style;
        WindowHandle parent;
        // What the fake is expected to receive; the caller passes WS_EX_APPWINDOW | 0x100 in every
        // row.
        std::uint32_t ex_style_given;
        bool game_window;
    } cases[] = {
        {"Lidoria", WS_VISIBLE | WS_CHILD, nullptr, WS_EX_APPWINDOW | 0x100, false},
        {"Lidoria", WS_VISIBLE, parent, WS_EX_APPWINDOW | 0x100, false},
        {"lidoria", WS_VISIBLE, nullptr, WS_EX_APPWINDOW | 0x100, false},
        {nullptr, WS_VISIBLE, nullptr, WS_EX_APPWINDOW | 0x100, false},
        {"Lidoria", WS_VISIBLE, nullptr, hidden_ex, true},
        {"Lidoria", WS_VISIBLE, nullptr, WS_EX_APPWINDOW | 0x100, false},  // a second one is left alone
    };
    WindowHandle game = nullptr;
    for (const auto& c : cases) {
        // Counted before the creation, so that exactly one added placement is required for the
        // game window and none for the others.
        const std::size_t placed = g_calls.placed.size();
        WindowHandle window = Create(c.name, c.style, WS_EX_APPWINDOW | 0x100, c.parent);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window, g_calls.created.back().handle);
        EXPECT_EQ(g_calls.created.back().ex_style, c.ex_style_given) << (c.name ? c.name : "null");
        EXPECT_EQ(g_calls.created.back().style, c.style);
        EXPECT_EQ(g_calls.created.back().parent, c.parent);
        if (c.game_window) {
            game = window;
            ASSERT_EQ(g_calls.placed.size(), placed + 1);
            const Placed& p = g_calls.placed.back();
            EXPECT_EQ(p.window, window);
            EXPECT_EQ(p.insert_after, HWND_BOTTOM);
            EXPECT_EQ(p.x + p.y + p.width + p.height, 0);
            // With SWP_NOSIZE and SWP_NOMOVE the four zero coordinates are ignored: only the
            // z-order changes, and without activation.
            EXPECT_EQ(p.flags, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
        } else {
            EXPECT_EQ(g_calls.placed.size(), placed);
        }
    }
    EXPECT_EQ(HiddenGameWindow(), game);
    EXPECT_EQ(log, std::vector<std::string>{
                       PointerText("hidden mode: game window %p kept at the bottom of the z-order", game)});
    // Too late for the SDL window: a game window is known.
    KeepWindowAtBottom(reinterpret_cast<WindowHandle>(std::uintptr_t{0x9000}));
    EXPECT_EQ(HiddenGameWindow(), game);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(HiddenModeTest, AFailedCreationNamesNoGameWindow) {
    SwitchOn();
    g_calls.fail_creation = true;
    // The null handle must not be remembered as the first match, or the real window created next
    // would be left alone.
    EXPECT_EQ(Create("Lidoria"), nullptr);
    g_calls.fail_creation = false;
    WindowHandle window = Create("Lidoria");
    EXPECT_EQ(HiddenGameWindow(), window);
    // Index 1, because the failed attempt was recorded as created[0].
    EXPECT_EQ(g_calls.created[1].ex_style, WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW);
    // One placement for two creations: none was tried on the null handle.
    EXPECT_EQ(g_calls.placed.size(), 1u);
}

TEST_F(HiddenModeTest, TheGameWindowIsShownAndPlacedWithoutActivation) {
    SwitchOn();
    WindowHandle game = Create("Lidoria");
    WindowHandle other = Create("Editor");
    // Creating the game window placed it once already; without this the count at the end would be
    // one too high.
    g_calls.placed.clear();
    // For the game window command 0 goes through and the others tried here, 1, 4 and 5, arrive as
    // 4. Another window's command is untouched, so 5 stays 5.
    const struct {
        WindowHandle window;
        int command;
        int passed;
    } shows[] = {{game, 0, 0}, {game, 1, 4}, {game, 5, 4}, {game, 4, 4}, {other, 5, 5}, {other, 0, 0}};
    for (const auto& s : shows) {
        EXPECT_EQ(user32::ShowWindow(s.window, s.command), 7);
        EXPECT_EQ(g_calls.shown.back().window, s.window);
        EXPECT_EQ(g_calls.shown.back().command, s.passed) << s.command;
    }
    // A call that moves the game window gets HWND_BOTTOM, loses SWP_NOZORDER, which would make
    // Windows ignore that position, and gains SWP_NOACTIVATE; other flags stay. So SWP_NOZORDER |
    // SWP_NOSIZE becomes SWP_NOSIZE | SWP_NOACTIVATE. The last row shows that only the window
    // being moved counts: placing another window behind the game window is passed on unchanged.
    const struct {
        WindowHandle window;
        WindowHandle after;
        std::uint32_t flags;
        WindowHandle after_passed;
        std::uint32_t flags_passed;
    } places[] = {
        {game, HWND_TOP, SWP_NOZORDER | SWP_NOSIZE, HWND_BOTTOM, SWP_NOSIZE | SWP_NOACTIVATE},
        {game, other, 0, HWND_BOTTOM, SWP_NOACTIVATE},
        {game, HWND_TOP, SWP_NOMOVE | SWP_FRAMECHANGED, HWND_BOTTOM, SWP_NOMOVE | SWP_FRAMECHANGED | SWP_NOACTIVATE},
        {other, HWND_TOP, SWP_NOZORDER, HWND_TOP, SWP_NOZORDER},
        {other, game, 0, game, 0},
    };
    for (const auto& p : places) {
        EXPECT_EQ(user32::SetWindowPos(p.window, p.after, 3, 4, 640, 480, p.flags), 9);
        const Placed& got = g_calls.placed.back();
        EXPECT_EQ(got.window, p.window);
        EXPECT_EQ(got.insert_after, p.after_passed);
        EXPECT_EQ(got.flags, p.flags_passed);
        EXPECT_EQ(got.x, 3);
        EXPECT_EQ(got.y, 4);
        EXPECT_EQ(got.width, 640);
        EXPECT_EQ(got.height, 480);
    }
    // One recorded placement for each call: the redirected function changes the arguments and adds
    // no call of its own.
    EXPECT_EQ(g_calls.placed.size(), std::size(places));
}

TEST_F(HiddenModeTest, BoxesAnswerOkAndLeaveOnlyTheLogLine) {
    SwitchOn();
    EXPECT_EQ(user32::MessageBoxA(nullptr, "Disk full", "Lidoria", MB_ICONERROR), IDOK);
    // Null text and caption are allowed and are logged as empty strings.
    EXPECT_EQ(user32::MessageBoxA(nullptr, nullptr, nullptr, 0), IDOK);
    EXPECT_TRUE(g_calls.boxes.empty());
    const std::vector<std::string> expected = {
        "hidden mode: suppressed MessageBoxA caption='Lidoria' text='Disk full'",
        "hidden mode: suppressed MessageBoxA caption='' text=''",
    };
    EXPECT_EQ(log, expected);
}

TEST_F(HiddenModeTest, KeepWindowAtBottomTakesTheFirstWindowOnly) {
    WindowHandle sdl_window = reinterpret_cast<WindowHandle>(std::uintptr_t{0x5000});
    // This window was not made through CreateWindowExA, so its style is seeded here and has to be
    // changed afterwards through the get and set functions.
    g_calls.ex_styles[sdl_window] = static_cast<std::int32_t>(WS_EX_APPWINDOW | 0x200);
    KeepWindowAtBottom(sdl_window);  // hidden mode is off
    EXPECT_EQ(g_calls.ex_styles[sdl_window], static_cast<std::int32_t>(WS_EX_APPWINDOW | 0x200));
    EXPECT_TRUE(g_calls.placed.empty());

    SwitchOn();
    KeepWindowAtBottom(sdl_window);
    // WS_EX_APPWINDOW is cleared, the two hidden styles are added and the 0x200 bit survives, the
    // same rule as at creation.
    EXPECT_EQ(g_calls.ex_styles[sdl_window], static_cast<std::int32_t>(WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW | 0x200));
    EXPECT_EQ(HiddenGameWindow(), sdl_window);
    ASSERT_EQ(g_calls.placed.size(), 1u);
    EXPECT_EQ(g_calls.placed[0].insert_after, HWND_BOTTOM);
    // SWP_FRAMECHANGED comes on top of the flags used after a creation: Windows applies a style
    // changed on an existing window only after such a call.
    EXPECT_EQ(g_calls.placed[0].flags, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    EXPECT_EQ(log, std::vector<std::string>{PointerText(
                       "hidden mode: SDL game window %p kept at the bottom of the z-order", sdl_window)});

    // The game window is known: a later "Lidoria" window and a second call change nothing.
    Create("Lidoria");
    EXPECT_EQ(g_calls.created.back().ex_style, WS_EX_APPWINDOW);
    KeepWindowAtBottom(reinterpret_cast<WindowHandle>(std::uintptr_t{0x6000}));
    EXPECT_EQ(HiddenGameWindow(), sdl_window);
    EXPECT_EQ(g_calls.placed.size(), 1u);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(HiddenModeTest, RedirectImportMatchesTheModuleWithoutCaseAndTheFunctionExactly) {
    // Serves only as an address to recognise; the test never calls through the redirected entries,
    // so its signature need not match theirs.
    const ImportFunction replacement = AsImport(&FakeShow);
    // The out pointer decides how a missing entry is treated. With one, the call fails and the out
    // is set to null; without one, the same miss is logged but counts as success. The log line
    // repeats the module and function as the caller wrote them, hence UsEr32.DlL. The ".dll" is
    // part of the name: "user32" matches nothing.
    const struct {
        const char* module;
        const char* function;
        bool with_previous;
        bool ok;
        ImportFunction previous;  // what the out receives
        const char* line;
    } cases[] = {
        {"user32.dll", "MessageBoxA", true, true, AsImport(&FakeBox), "import user32.dll!MessageBoxA redirected"},
        {"UsEr32.DlL", "GetWindowLongW", false, true, nullptr, "import UsEr32.DlL!GetWindowLongW redirected"},
        {"user32.dll", "messageboxa", true, false, nullptr,
         "import user32.dll!messageboxa: not imported by the game, nothing to redirect"},
        {"user32.dll", "messageboxa", false, true, nullptr,
         "import user32.dll!messageboxa: not imported by the game, nothing to redirect"},
        {"kernel32.dll", "ShowWindow", true, false, nullptr,
         "import kernel32.dll!ShowWindow: not imported by the game, nothing to redirect"},
        {"user32", "ShowWindow", false, true, nullptr,
         "import user32!ShowWindow: not imported by the game, nothing to redirect"},
    };
    for (const auto& c : cases) {
        log.clear();
        ImportFunction previous = AsImport(&FakePlace);  // overwritten whenever an out is given
        EXPECT_EQ(RedirectImport(c.module, c.function, replacement, c.with_previous ? &previous : nullptr), c.ok)
            << c.module << "!" << c.function;
        if (c.with_previous) {
            EXPECT_EQ(previous, c.previous) << c.function;
        }
        EXPECT_EQ(log, std::vector<std::string>{c.line});
    }
    EXPECT_EQ(table_.Address(kModule, "MessageBoxA"), replacement);
    EXPECT_EQ(table_.Address(kModule, "GetWindowLongW"), replacement);
    EXPECT_EQ(table_.Address(kModule, "ShowWindow"), AsImport(&FakeShow));
    EXPECT_EQ(table_.Address(kModule, "SetWindowPos"), AsImport(&FakePlace));

    // A second redirection hands back the first replacement: replacements chain.
    ImportFunction previous = nullptr;
    EXPECT_TRUE(RedirectImport(kModule, "MessageBoxA", AsImport(&FakeGetLong), &previous));
    EXPECT_EQ(previous, replacement);
}

TEST(SdlWindowFlagsTest, StylesGiveTheirSdlFlags) {
    // Each style bit maps by itself and the results are joined. WS_EX_APPWINDOW adds nothing,
    // while a missing WS_VISIBLE adds SDL_WINDOW_HIDDEN, which is why the all-zero row does not
    // give 0.
    const struct {
        std::uint32_t style;
        std::uint32_t ex_style;
        std::uint64_t flags;
    } cases[] = {
        {WS_VISIBLE, WS_EX_APPWINDOW, 0},
        {WS_VISIBLE, WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, SDL_WINDOW_NOT_FOCUSABLE | SDL_WINDOW_UTILITY},
        {WS_VISIBLE, WS_EX_NOACTIVATE, SDL_WINDOW_NOT_FOCUSABLE},
        {WS_VISIBLE | WS_POPUP, WS_EX_TOOLWINDOW, SDL_WINDOW_UTILITY | SDL_WINDOW_BORDERLESS},
        {0, 0, SDL_WINDOW_HIDDEN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SdlWindowFlags(c.style, c.ex_style), c.flags) << c.style << " " << c.ex_style;
    }
}

// The process's own table on SDL's offscreen driver: the hidden game window is
// made unfocusable and a utility window, and reads back with those styles.
TEST(SdlImportTableTest, TheHiddenGameWindowIsNotFocusableAndAUtilityWindow) {
    // SDL picks the video driver inside SDL_Init, so the hint has to come first.
    SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "offscreen");
    if (!SDL_Init(SDL_INIT_VIDEO)) {
        GTEST_SKIP() << "no offscreen video driver: " << SDL_GetError();
    }
    ImportTable table = SdlImportTable();
    // There is no fixture here: the table and the log vector are locals, and the process-wide
    // state that refers to them is put back by hand at the end.
    ImportTable* previous = SetGameImports(&table);
    ResetHiddenMode();
    test::ScopedEnv variable("TDM_HIDDEN");
    variable.Set("");
    std::vector<std::string> log;
    foundation::SetLogRawHook([&](const char* message) { log.emplace_back(message); });
    ASSERT_TRUE(InstallHiddenMode());

    // Style 0 lacks WS_VISIBLE, so both windows start hidden, which the ShowWindow check below
    // needs. "Editor" is created first to show that the title decides and not the order alone.
    WindowHandle other = Create("Editor", 0, WS_EX_APPWINDOW);
    WindowHandle game = Create("Lidoria", 0, WS_EX_APPWINDOW);
    ASSERT_NE(game, nullptr);
    ASSERT_NE(other, nullptr);
    // With this table a window handle is the SDL_Window pointer itself.
    const SDL_WindowFlags flags = SDL_GetWindowFlags(static_cast<SDL_Window*>(game));
    EXPECT_NE(flags & SDL_WINDOW_NOT_FOCUSABLE, 0u);
    EXPECT_NE(flags & SDL_WINDOW_UTILITY, 0u);
    EXPECT_EQ(SDL_GetWindowFlags(static_cast<SDL_Window*>(other)) & (SDL_WINDOW_NOT_FOCUSABLE | SDL_WINDOW_UTILITY),
              0u);
    EXPECT_EQ(static_cast<std::uint32_t>(user32::GetWindowLongW(game, GWL_EXSTYLE)),
              WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW);
    EXPECT_EQ(static_cast<std::uint32_t>(user32::GetWindowLongW(other, GWL_EXSTYLE)), WS_EX_APPWINDOW);
    EXPECT_EQ(user32::ShowWindow(game, 5), 0);  // it was hidden
    EXPECT_EQ(SDL_GetWindowFlags(static_cast<SDL_Window*>(game)) & SDL_WINDOW_HIDDEN, 0u);
    EXPECT_EQ(SDL_GetHint(SDL_HINT_WINDOW_ACTIVATE_WHEN_SHOWN), nullptr);  // put back as it was
    EXPECT_EQ(user32::MessageBoxA(nullptr, "text", "caption", 0), IDOK);
    EXPECT_EQ(log.back(), "hidden mode: suppressed MessageBoxA caption='caption' text='text'");

    // The hook captures the local log and the imports point to the local table, so both are
    // released before the function returns. The windows go before SDL_Quit.
    foundation::SetLogRawHook(nullptr);
    SetGameImports(previous);
    ResetHiddenMode();
    foundation::SetMessageBoxesHidden(false);
    SDL_DestroyWindow(static_cast<SDL_Window*>(game));
    SDL_DestroyWindow(static_cast<SDL_Window*>(other));
    SDL_Quit();
}

}  // namespace
}  // namespace tdm::platform
