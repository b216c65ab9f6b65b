// Dialogs on the fake host: dragging by the top 30 pixels (edges, the pointer
// off the window, children, modal and fixed dialogs), the slides of kinds
// 1-4 and of duration 0 against the python3 slide step of gui_models.py, and
// how a dialog places its children.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "ui/containers/GuiDefine.h"
#include "ui/containers/GuiDialog.h"
#include "ui/containers/GuiMainItem.h"
#include "ui/fakes/FakeGuiHost.h"
#include "ui/widgets/GuiText.h"

namespace tdm::ui {
namespace {

// Dialogs are built directly on a fake host, which records the positions, invalidations and
// closings they report. Pointer events and slide ticks are fed in by hand, and the tests then
// compare rectangles and flags with those records.
class DialogTest : public ::testing::Test {
protected:
    // Press at (x, y), hold through the points, release.
    void Drag(GuiDialog& dialog, std::int32_t x, std::int32_t y, const std::vector<std::pair<int, int>>& path) {
        dialog.MouseEvent(x, y, kPointerPressed);
        for (const auto& [px, py] : path) {
            dialog.MouseEvent(px, py, kPointerHeld);
        }
        // The release comes at the last point of the path, or at the press point when the path is
        // empty, so it adds no movement of its own.
        dialog.MouseEvent(path.empty() ? x : path.back().first, path.empty() ? y : path.back().second, kPointerUp);
    }

    fakes::FakeGuiHost host_;
};

TEST_F(DialogTest, ADragOnTheTopThirtyPixelsMovesTheDialogAndStopsAtTheScreenEdges) {
    GuiDialog dialog("d", {100, 100, 300, 250}, "NONE", 9, true);
    // Each held step moves the dialog by the distance from the last recorded point. From (150,
    // 110) to (160, 125) is +10, +15, which puts the corner at 110, 115. The point at -300 is not
    // recorded, so (170, 130) is measured from (160, 125) and adds +10, +5.
    Drag(dialog, 150, 110, {{150, 110}, {160, 125}, {-300, 40}, {170, 130}});
    // The first held step only records the point; the one off the window moves nothing.
    EXPECT_EQ(dialog.rect, (foundation::Rect{120, 120, 320, 270}));
    EXPECT_EQ(dialog.dragBar->rect, (foundation::Rect{120, 120, 320, 150}));
    EXPECT_FALSE(dialog.dragging);
    EXPECT_EQ(dialog.lastDragX, 0);
    // Only the two steps that moved the dialog are reported, each with the dialog's number and its
    // new corner.
    EXPECT_EQ(host_.positions, (std::vector<fakes::FakeGuiHost::Position>{{9, 110, 115}, {9, 120, 120}}));
    EXPECT_EQ(host_.invalidated, (std::vector<std::string>{"d", "d"}));
    // Against the right edge only the horizontal part stops: at least 20 pixels stay on screen.
    Drag(dialog, 130, 125, {{130, 125}, {800, 135}});
    // The step is +670, +10. A left edge of 790 would leave 10 pixels on a screen 800 wide, so
    // that part is dropped while the top still goes from 120 to 130.
    EXPECT_EQ(dialog.rect, (foundation::Rect{120, 130, 320, 280}));
    Drag(dialog, 130, 135, {{130, 135}, {130, 900}});
    // A step of -301 would put the right edge at 320 - 301 = 19, one pixel too few, so it is
    // refused.
    Drag(dialog, 130, 135, {{130, 135}, {-171, 135}});
    EXPECT_EQ(dialog.rect, (foundation::Rect{120, 130, 320, 280}));
    // One pixel less, -300, leaves the right edge at exactly 20, which is still allowed.
    Drag(dialog, 130, 135, {{130, 135}, {-170, 135}});
    EXPECT_EQ(dialog.rect.right, 20);
}

TEST_F(DialogTest, PressesOnChildrenOrOnFixedAndModalDialogsDoNotDrag) {
    GuiDialog dialog("d", {100, 100, 300, 250}, "NONE", 1, true);
    GuiMainItem child(100, 100, 150, 120, 0);
    dialog.AddChild(&child);
    // The point lies in the dialog's top 30 pixels too, so a drag would start here if the child
    // did not take the press first.
    EXPECT_TRUE(dialog.MouseEvent(110, 110, kPointerPressed));
    EXPECT_TRUE(child.pressed);
    EXPECT_FALSE(dialog.dragging);
    EXPECT_TRUE(dialog.MouseEvent(140, 115, kPointerHeld));
    EXPECT_TRUE(child.held);
    EXPECT_EQ(dialog.rect.left, 100);
    for (const bool modal : {true, false}) {
        GuiDialog fixed("f", {100, 100, 300, 250}, "NONE", 2, modal);  // modal and movable, or neither
        fixed.modal = modal;
        EXPECT_TRUE(fixed.MouseEvent(200, 110, kPointerPressed));  // swallowed over the dialog
        EXPECT_FALSE(fixed.dragging);
        // A press outside is not taken, even by the modal dialog.
        EXPECT_FALSE(fixed.MouseEvent(20, 20, kPointerPressed));
    }
}

TEST_F(DialogTest, DefinesAndTabWindowsTakeTheDialogsCornerOtherChildrenKeepTheirRectangles) {
    GuiDialog dialog("d", {40, 50, 300, 250}, "CLEAR", 1, true);
    GuiDefine define("group");
    GuiText inner({5, 6, 25, 16}, nullptr, 0, 0, 0);
    define.AddChild(&inner);
    GuiText direct({45, 55, 65, 75}, nullptr, 0, 0, 0);
    dialog.AddChild(&define);
    dialog.AddChild(&direct);
    dialog.MoveBy(10, 0);
    dialog.SetParentOrigin(0, 0);
    // The dialog's corner is now (50, 50), and the define's child counts from it: 5 + 50 = 55 and
    // 6 + 50 = 56. The direct child only shares the move of +10, from 45 to 55.
    EXPECT_EQ(inner.rect, (foundation::Rect{55, 56, 75, 66}));
    EXPECT_EQ(define.rect, (foundation::Rect{}));
    EXPECT_EQ(direct.rect, (foundation::Rect{55, 55, 75, 75}));
    // A slide state left over from before must be cleared when the dialog is shown. Visibility
    // passes through the define to its child, while the define itself stays unmarked.
    dialog.slideState = 1;
    dialog.SetVisible(true);
    EXPECT_EQ(dialog.slideState, 0);
    EXPECT_FALSE(define.visible);
    EXPECT_TRUE(inner.visible);
}

// One slide to compare. relative_left is the left edge the dialog is built with, left is where it
// stands when the slide starts, and steps are the tick lengths in seconds.
struct Slide {
    std::int32_t kind;
    float duration;
    std::int32_t offset, relative_left, left, screen_width;
    std::vector<float> steps;
};

TEST_F(DialogTest, SlidesStepAsThePythonCopy) {
    // Several rows tick on past their duration, such as five steps of 0.25 against 1.0, to cover
    // what happens after the end. Kind 7 lies outside the four known kinds.
    const std::vector<Slide> slides = {
        {1, 1.0f, 0, 100, 100, 800, {0.25f, 0.25f, 0.25f, 0.25f, 0.25f}},
        {1, 1.0f, 0, 100, 100, 640, {0.016f, 0.033f, 0.5f, 0.2f, 0.3f}},
        {2, 1.0f, 0, 100, 100, 800, {0.3f, 0.3f, 0.3f, 0.3f}},
        {2, 1.0f, 0, 100, 900, 800, {0.1f, 0.1f}},
        {3, 1.0f, 157, 300, 300, 800, {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f}},
        {4, 1.0f, 0, 300, 457, 800, {0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f}},
        {4, 0.7f, 0, 20, -500, 800, {0.05f, 0.3f, 0.01f, 0.6f}},
        {1, 0.0f, 0, 100, 100, 800, {0.016f, 0.016f}},
        {2, 0.0f, 0, 100, 100, 800, {0.016f}},
        {3, 0.0f, 157, 100, 100, 800, {0.016f}},
        {4, 0.0f, 0, 100, 300, 800, {0.016f}},
        {7, 0.5f, 0, 100, 100, 800, {0.25f, 0.25f, 0.25f}},
    };
    std::string cases;
    std::vector<std::string> answers;
    for (const Slide& s : slides) {
        host_.screen_width = s.screen_width;
        // All rows share host_, so a closing recorded for an earlier row would otherwise count for
        // this one.
        host_.closed.clear();
        GuiDialog dialog("slide", {s.relative_left, 50, s.relative_left + 200, 250}, "NONE", 3, true);
        // The move separates the standing position from the built one: the row with 20 and -500
        // moves by -520.
        dialog.MoveBy(s.left - s.relative_left, 0);
        dialog.StartSlide(s.kind, s.duration, s.offset);
        std::string line = std::to_string(s.kind) + " " + std::to_string(s.duration) + " " +
                           std::to_string(s.offset) + " " + std::to_string(s.relative_left) + " " +
                           std::to_string(s.left) + " " + std::to_string(s.screen_width);
        std::string answer;
        for (const float dt : s.steps) {
            char step[32];
            // Nine significant digits are enough to give back a float exactly, so both sides step
            // by the same amount.
            std::snprintf(step, sizeof step, " %.9g", dt);
            line += step;
            dialog.Tick(dt);
            // Each tick answers with the left edge and the sliding flag, as in 100/1.
            answer += (answer.empty() ? "" : " ") + std::to_string(dialog.rect.left) + "/" +
                      (dialog.sliding ? "1" : "0");
        }
        cases += line + "\n";
        // Only a single closing of this dialog reads as closed; a second one would make the lists
        // differ and read as open.
        answers.push_back(answer + (host_.closed == std::vector<std::string>{"slide"} ? " closed" : " open"));
    }
    tdm::test::ExpectProgramAnswers({TDM_PYTHON, TDM_GUI_MODELS, "slides"}, cases, answers, "slide");
}

TEST_F(DialogTest, ASlidingDialogGivesItsChildrenNoPressesAndCannotBeDragged) {
    GuiDialog dialog("d", {100, 100, 300, 250}, "NONE", 1, true);
    GuiMainItem child(100, 100, 150, 120, 0);
    dialog.AddChild(&child);
    // The slide has to start before the presses. The first press then hits the child, and the
    // second hits the top bar beside it, where a drag would otherwise begin.
    dialog.StartSlide(kSlideAside, 1.0f, 50);
    dialog.MouseEvent(110, 110, kPointerPressed);
    EXPECT_FALSE(child.pressed);
    dialog.MouseEvent(200, 110, kPointerPressed);
    EXPECT_FALSE(dialog.dragging);
}

}  // namespace
}  // namespace tdm::ui
