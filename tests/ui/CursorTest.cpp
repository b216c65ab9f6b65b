// The cursor over the input state and the scripted backend, drawn offscreen
// from the GUI pack's cursor sheet: its start, shapes and the system cursor,
// the drawn cell, the rectangle test, the zoomed position and the shapes
// that stop the program.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "context/GameContext.h"
#include "foundation/Fatal.h"
#include "support/TestSupport.h"
#include "ui/UiTestSupport.h"
#include "ui/fakes/ScriptedInputBackend.h"
#include "ui/input/Cursor.h"
#include "ui/input/Input.h"

namespace tdm::ui {
namespace {

// The scripted backend stands in for the real one during each test, and the cursor gets its
// position from it by way of the input state. Cursors are made inside the tests, once the backend,
// the screen world and the input exist.
class CursorTest : public ::testing::Test {
protected:
    CursorTest() : previous_(SetInputBackend(&backend_)) { input_.Open(nullptr, nullptr); }
    ~CursorTest() override { SetInputBackend(previous_); }

    fakes::ScriptedInputBackend backend_;
    // Members are initialised in the order they are declared: backend_ exists before it is handed
    // over here, and the swap is done before input_ is constructed.
    InputBackend* previous_;
    test::ScreenWorld world_{800, 600};
    Input input_{800, 600, true};
};

TEST_F(CursorTest, StartsAtTheCentreWithTheArrowAndSetsSystemShapesForSixOfItsShapes) {
    Cursor cursor("data/cursor.tga", nullptr);
    EXPECT_EQ(game::GetCursor(), &cursor);
    EXPECT_EQ((std::pair{cursor.x, cursor.y}), (std::pair{400, 300}));
    EXPECT_EQ(input_.system_cursor_shape(), 1);
    cursor.SetShape(7);
    // Shape 7 has no system shape of its own, so the 1 set at the start stays.
    EXPECT_EQ(input_.system_cursor_shape(), 1);
    cursor.SetShape(2);
    EXPECT_EQ(input_.system_cursor_shape(), 3);
    cursor.SetHidden(true);
    EXPECT_EQ(backend_.calls.back(), "GameCursor 0");
    backend_.frames = {{{}, {}, 30, 30}};
    // The scripted frame reaches the cursor in two steps: the input takes it first, then the
    // cursor reads the input.
    input_.Update();
    cursor.Update();
    // The last two arguments are a width and a height, and the far edge belongs to the rectangle:
    // 10 + 20 = 30 is inside, 31 is not.
    EXPECT_TRUE(cursor.IsInRect(10, 10, 20, 20));
    cursor.x = 31;
    EXPECT_FALSE(cursor.IsInRect(10, 10, 20, 20));
    cursor.x = 401;
    cursor.y = 300;
    world_.renderer->SetZoom(0);
    // At zoom 0 the position is halved in whole numbers, so 401 becomes 200.
    EXPECT_EQ(cursor.GetScaledPosition(), (std::pair{200, 150}));
}

TEST_F(CursorTest, DrawsTheShapesCellIntoTheTargetsCornerAndNothingWithoutAPosition) {
    render::Renderer& r = *world_.renderer;
    const std::int32_t surface = r.CreateSurface(32, 32);
    r.SetTarget(surface);
    r.surfaceMode = 1;
    Cursor cursor("data/cursor.tga", nullptr);
    cursor.x = kNoPosition;
    cursor.y = kNoPosition;
    EXPECT_TRUE(cursor.Draw());
    const std::vector<std::uint16_t>& pixels = r.Surface(surface)->pixels;
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0), 32 * 32);
    // y still holds kNoPosition, yet the cell is drawn, and it lands in the target's corner
    // instead of at x = 10.
    cursor.x = 10;
    cursor.SetShape(5);
    EXPECT_TRUE(cursor.Draw());
    r.surfaceMode = 0;
    // The sheet's figure of shape 5, frame 0 is colour 41; around it, colour 0 is skipped.
    const std::int32_t figure = static_cast<std::int32_t>(std::count(pixels.begin(), pixels.end(), pixels[0]));
    EXPECT_NE(pixels[0], 0);
    EXPECT_EQ(pixels[31], 0);
    EXPECT_GT(figure, 200);
    // Figure pixels and zeros together fill all 1024 pixels, so the cell brought in no third
    // colour.
    EXPECT_EQ(figure + std::count(pixels.begin(), pixels.end(), 0), 32 * 32);
}

TEST_F(CursorTest, ShapesOutsideTheSheetStopTheProgram) {
    for (const std::int32_t shape : {8, -1}) {
        // The statement runs in a child process, so its exit does not end the test run. The
        // message is matched against standard error, which is why the log is sent there first.
        // Writing shape directly leaves the range check to Draw.
        EXPECT_EXIT(
            {
                tdm::test::LogToStandardError();
                Cursor cursor("data/cursor.tga", nullptr);
                cursor.shape = shape;
                cursor.Draw();
            },
            ::testing::ExitedWithCode(foundation::kFatalExitCode),
            tdm::test::LiteralPattern("FatalError: Cursor: cursor shape " + std::to_string(shape) + " out of range"));
    }
}

}  // namespace
}  // namespace tdm::ui
