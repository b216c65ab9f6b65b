// The system cursors over the game window (X11 under xvfb-run): the shapes'
// cursor files, a file that is missing or broken, the cursor chosen over
// the picture and the bars, and what reaches SDL.
#include "ui/sdl/SdlCursors.h"

#include <SDL3/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/ImportTable.h"
#include "render/RenderTestSupport.h"
#include "support/TestSupport.h"
#include "ui/sdl/SdlTestWindow.h"

namespace tdm::ui::sdl {
namespace {

// The game's SetCursor entry, counting the cursors that reach SDL.
std::vector<void*> g_set_cursor_calls;

// Stands in for SetCursor in the import table of this fixture. It notes the cursor first and then
// passes it on to SDL, so a test can check both the calls made and the state SDL ends up in.
void* CountingSetCursor(void* cursor) {
    g_set_cursor_calls.push_back(cursor);
    SDL_SetCursor(static_cast<SDL_Cursor*>(cursor));
    return nullptr;
}

// Runs each test in a scratch directory that holds generated cursor files, with the counting
// SetCursor installed and a real game window open. The cursor code keeps its state per process, so
// the constructor puts that state back to a known start.
class SdlCursorsTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the window already exists when StartLocalCursor
    // is called.
    SdlCursorsTest()
        : scratch_("cursors"),
          table_({{platform::user32::kModule, "SetCursor", platform::AsImport(&CountingSetCursor)}}),
          hidden_("TDM_HIDDEN") {
        // The script fills the remaster directory under the scratch path. A failure is an EXPECT
        // because gtest's ASSERT macros cannot be used in a constructor.
        const std::string command = std::string(TDM_PYTHON) + " " + TDM_WINDOW_CURSORS + " " + scratch_.path().string();
        EXPECT_EQ(std::system(command.c_str()), 0);
        // Cursor files are named by relative paths such as remaster/cursor_103.cur, so the working
        // directory decides which files are found.
        cwd_ = std::make_unique<render::test::ScopedCurrentDirectory>(scratch_.path());
        previous_table_ = platform::SetGameImports(&table_);
        hidden_.Unset();
        StartLocalCursor();
        SetCursorDragging(false);
        SetGameCursorEnabled(true);
        // Cleared last, so that cursors set during the setup are not counted by a test.
        g_set_cursor_calls.clear();
    }
    // The game's table pointer is put back before table_ is destroyed, and the working directory
    // is left before scratch_ goes.
    ~SdlCursorsTest() override {
        platform::SetGameImports(previous_table_);
        cwd_.reset();
    }

    tdm::test::ScratchDirectory scratch_;
    platform::ImportTable table_;
    platform::ImportTable* previous_table_ = nullptr;
    tdm::test::ScopedEnv hidden_;
    std::unique_ptr<render::test::ScopedCurrentDirectory> cwd_;
    test::SdlTestWindow window_;
};

// First in this file: the cache keeps what loaded for the process's life.
TEST_F(SdlCursorsTest, ShapesLoadTheirFilesAndAMissingFileKeepsTheLastCursor) {
    const std::filesystem::path remaster = scratch_.path() / "remaster";
    // Shape 4 maps to id 103, so moving this file away gives the missing case. The file is kept
    // under another name to be put back later.
    std::filesystem::rename(remaster / "cursor_103.cur", remaster / "kept.cur");
    // Shape 3 maps to id 102, which now has the contents of 999, a file that does not load.
    std::filesystem::copy_file(remaster / "cursor_999.cur", remaster / "cursor_102.cur",
                               std::filesystem::copy_options::overwrite_existing);
    test::LogCapture log;
    SetGameCursorShape(2);
    SDL_Cursor* arrow_101 = CurrentGameCursor();
    // A first cursor has to be loaded, or the checks below for keeping the last one would compare
    // null with null.
    ASSERT_NE(arrow_101, nullptr);
    EXPECT_EQ(arrow_101, CursorForId(101));
    SetGameCursorShape(4);
    EXPECT_TRUE(log.Holds("cursor: remaster/cursor_103.cur not loaded, import the game data again"));
    EXPECT_EQ(CurrentGameCursor(), arrow_101) << "a missing file keeps the last cursor";
    SetGameCursorShape(3);
    EXPECT_TRUE(log.Holds("cursor: remaster/cursor_102.cur not loaded, import the game data again"));
    EXPECT_EQ(CurrentGameCursor(), arrow_101) << "so does a broken one";
    // Shapes outside 1-7 change nothing.
    SetGameCursorShape(0);
    SetGameCursorShape(8);
    EXPECT_EQ(CurrentGameCursor(), arrow_101);

    // The files are looked for again at the next request.
    std::filesystem::rename(remaster / "kept.cur", remaster / "cursor_103.cur");
    std::filesystem::remove(remaster / "cursor_102.cur");
    std::filesystem::copy_file(remaster / "cursor_101.cur", remaster / "cursor_102.cur");
    // Each shape with the id of its file. The numbers do not run in step (shape 1 is 106, shape 2
    // is 101), so the table has to be spelled out.
    const std::vector<std::pair<std::int32_t, std::int32_t>> shapes = {{1, 106}, {2, 101}, {3, 102}, {4, 103},
                                                                       {5, 107}, {6, 108}, {7, 111}};
    std::set<SDL_Cursor*> seen;
    for (const auto& [shape, id] : shapes) {
        EXPECT_EQ(CursorIdForShape(shape), id);
        SetGameCursorShape(shape);
        EXPECT_NE(CurrentGameCursor(), nullptr) << shape;
        EXPECT_EQ(CurrentGameCursor(), CursorForId(id)) << shape;
        seen.insert(CurrentGameCursor());
    }
    // Seven different pointers: no two shapes share a cursor, and none has merely kept the cursor
    // of the shape before it.
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(CursorForId(999), nullptr);
}

// A cursor file that is no regular file of a cursor's size is not loaded,
// and at once: a FIFO is never waited on, a device never read without end.
TEST_F(SdlCursorsTest, HostileCursorFilesAreNotLoaded) {
    const std::filesystem::path remaster = scratch_.path() / "remaster";
    struct Case {
        const char* what;
        std::int32_t id;
    };
    std::filesystem::remove(remaster / "cursor_901.cur");
    // Nobody writes to this FIFO, so a plain blocking open for reading would hang the test instead
    // of failing it.
    ASSERT_EQ(::mkfifo((remaster / "cursor_901.cur").c_str(), 0600), 0);
    std::filesystem::remove(remaster / "cursor_902.cur");
    std::filesystem::create_symlink("/dev/zero", remaster / "cursor_902.cur");
    // A good cursor followed by more than 1 MiB of nothing.
    std::filesystem::copy_file(remaster / "cursor_101.cur", remaster / "cursor_903.cur",
                               std::filesystem::copy_options::overwrite_existing);
    // The size becomes 1,048,577 bytes, one more than 1 MiB. The start is still the readable
    // cursor 101, so a loader that looked at the contents alone would accept it.
    std::filesystem::resize_file(remaster / "cursor_903.cur", (std::uintmax_t{1} << 20) + 1);
    const Case cases[] = {{"fifo", 901}, {"link to a device", 902}, {"past 1 MiB", 903}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::LogCapture log;
        // LoadCursorFile is called directly, so neither a shape nor the last cursor can hide a
        // failed load.
        EXPECT_EQ(LoadCursorFile(c.id), nullptr);
        EXPECT_TRUE(log.Holds("cursor: remaster/cursor_" + std::to_string(c.id) +
                              ".cur not loaded, import the game data again"));
    }
}

TEST_F(SdlCursorsTest, ThePictureGivesTheGameCursorAndTheBarsTheArrow) {
    // The picture stays 800 wide and is centred: (1000 - 800) / 2 leaves a bar of 100 pixels on
    // each side. Pixels 99 and 900 are therefore the bar pixels next to the picture.
    window_.Resize(1000, 600);  // the picture spans x 100 to 899
    SetGameCursorShape(1);
    SDL_Cursor* game = CurrentGameCursor();
    ASSERT_NE(game, nullptr);
    SDL_Cursor* arrow = SystemDefaultCursor();
    ASSERT_NE(arrow, nullptr);
    struct Case {
        const char* what;
        bool enabled;
        bool dragging;
        std::int32_t x;
        bool check;
        SDL_Cursor* expected;
    };
    // The rows also fix which rule wins. A drag gives no cursor even over a bar, while a disabled
    // game cursor gives none over the picture only. With check false the arrow comes back even at
    // x 500, where the game cursor would be due.
    const std::vector<Case> cases = {
        {"picture", true, false, 500, true, game},      {"left edge", true, false, 100, true, game},
        {"right edge", true, false, 899, true, game},   {"left bar", true, false, 99, true, arrow},
        {"right bar", true, false, 900, true, arrow},   {"disabled", false, false, 500, true, nullptr},
        {"disabled bar", false, false, 50, true, arrow}, {"drag", true, true, 500, true, nullptr},
        {"drag bar", true, true, 50, true, nullptr},    {"unchecked", true, false, 500, false, arrow},
    };
    for (const Case& c : cases) {
        // Both switches are set for every row, because they keep their values from one row to the
        // next.
        SetGameCursorEnabled(c.enabled);
        SetCursorDragging(c.dragging);
        EXPECT_EQ(ChooseCursorForPoint(c.x, 300, c.check), c.expected) << c.what;
    }
}

TEST_F(SdlCursorsTest, ARepeatedCursorReachesSdlOnce) {
    SetGameCursorShape(5);
    SDL_Cursor* game = CurrentGameCursor();
    ASSERT_NE(game, nullptr);
    // Applying none first makes sure the game cursor is a change. Had it been the last one applied
    // already, the count below would be 0 instead of 1.
    ApplySystemCursor(nullptr);
    g_set_cursor_calls.clear();
    ApplySystemCursor(game);
    ApplySystemCursor(game);
    EXPECT_EQ(g_set_cursor_calls, (std::vector<void*>{game}));
    EXPECT_TRUE(SDL_CursorVisible());
    ApplySystemCursor(nullptr);
    ApplySystemCursor(nullptr);
    EXPECT_FALSE(SDL_CursorVisible()) << "none hides the cursor";
    ApplySystemCursor(SystemDefaultCursor());
    // The count was 1 after the game cursor and is 2 after the arrow, so hiding the cursor in
    // between did not go through SetCursor.
    EXPECT_EQ(g_set_cursor_calls.size(), 2u);
    EXPECT_TRUE(SDL_CursorVisible());
}

TEST_F(SdlCursorsTest, ThePointerOverTheWindowGetsItsCursorUnlessHidden) {
    // The pointer must really be over the window here, unlike in the tests above, which pass in a
    // point or a cursor themselves.
    ASSERT_TRUE(window_.PointerInto(400, 300)) << "SDL gives the game window the mouse focus";
    SetGameCursorShape(6);
    ApplySystemCursor(nullptr);
    g_set_cursor_calls.clear();
    RefreshCursor();
    ASSERT_EQ(g_set_cursor_calls.size(), 1u) << "the game cursor, or the arrow without the keyboard focus";
    EXPECT_TRUE(g_set_cursor_calls[0] == CursorForId(108) || g_set_cursor_calls[0] == SystemDefaultCursor());

    hidden_.Set("");
    // The local cursor is started again after TDM_HIDDEN changes, so that the calls below run
    // under the new setting.
    StartLocalCursor();
    ApplySystemCursor(nullptr);
    g_set_cursor_calls.clear();
    SetGameCursorShape(7);
    SetGameCursorEnabled(true);
    // Shape, enable switch, drag start, drag end and refresh are all tried, since each could
    // otherwise bring a new cursor to SDL.
    SetCursorDragging(true);
    SetCursorDragging(false);
    RefreshCursor();
    EXPECT_TRUE(g_set_cursor_calls.empty()) << "TDM_HIDDEN: the SDL cursor is never changed";
    EXPECT_FALSE(SDL_CursorVisible());
    hidden_.Unset();
    StartLocalCursor();
    EXPECT_TRUE(IsLocalCursorActive());
}

}  // namespace
}  // namespace tdm::ui::sdl
