// The widget model on the fake host's clock: tooltips (the 1.5 s rest, the
// 0.05 s delay for 2.5 s after a hide, moves, the 7 s end, buttons and
// taken pointers, hiding the widget, the right button), and the rectangle
// rules of the leaves.
#include <gtest/gtest.h>

#include "ui/fakes/FakeGuiHost.h"
#include "ui/widgets/GuiText.h"

namespace tdm::ui {
namespace {

class TooltipTest : public ::testing::Test {
protected:
    TooltipTest() {
        a_.SetTooltip("TIP_A");
        b_.SetTooltip("TIP_B");
    }

    // One frame of 0.25 s with the pointer at (x, y) over widget w.
    void Frame(GuiWidget& w, std::int32_t x, std::int32_t y, std::int32_t state = kPointerUp) {
        host_.Frame(0.25f);
        w.MouseEvent(x, y, state);
    }
    // Frames at (x, y) until the tooltip shows; how many it took (at most 100).
    int FramesUntilShown(GuiWidget& w, std::int32_t x, std::int32_t y) {
        for (int n = 1; n <= 100; ++n) {
            Frame(w, x, y);
            if (host_.tooltip_shown) {
                return n;
            }
        }
        return -1;
    }

    fakes::FakeGuiHost host_;
    GuiText a_{{10, 10, 50, 30}, nullptr, 0, 0, 0};
    GuiText b_{{100, 10, 150, 30}, nullptr, 0, 0, 0};
};

TEST_F(TooltipTest, ShowsAfterOneAndAHalfSecondsAtRestAndEndsAtSeven) {
    // The first frame sees a new position; six frames of rest reach 1.5 s.
    EXPECT_EQ(FramesUntilShown(a_, 20, 20), 7);
    EXPECT_EQ(host_.tooltip_owner, &a_);
    EXPECT_EQ(host_.tooltip_key, "TIP_A");
    EXPECT_EQ((std::pair{host_.tooltip_x, host_.tooltip_y}), (std::pair{20, 20}));
    // Moving inside the widget keeps it and its age; at 7 s it hides (5.5 s on screen).
    int shown_frames = 1;
    for (int n = 0; n < 40 && host_.tooltip_shown; ++n) {
        Frame(a_, 20 + n % 3, 20);
        shown_frames += host_.tooltip_shown;
    }
    EXPECT_FALSE(host_.tooltip_shown);
    EXPECT_EQ(shown_frames, 22);
    EXPECT_GE(a_.tooltipTimer, kTooltipSuppressed);
    // It stays hidden until the pointer leaves and comes back.
    for (int n = 0; n < 30; ++n) {
        Frame(a_, 22, 20);
    }
    EXPECT_FALSE(host_.tooltip_shown);
    Frame(a_, 5, 5);
    EXPECT_EQ(a_.tooltipTimer, 0.0f);
    EXPECT_GT(FramesUntilShown(a_, 20, 20), 0);
}

TEST_F(TooltipTest, AMoveBeforeTheDelayRestartsTheWait) {
    for (int n = 0; n < 5; ++n) {
        Frame(a_, 20, 20);
    }
    Frame(a_, 21, 20);
    EXPECT_EQ(a_.tooltipTimer, 0.0f);
    EXPECT_EQ(FramesUntilShown(a_, 21, 20), 6);
}

TEST_F(TooltipTest, AfterAHideTheNextTooltipShowsAfterAFrameForTwoAndAHalfSeconds) {
    ASSERT_GT(FramesUntilShown(a_, 20, 20), 0);
    Frame(a_, 200, 200);  // leaves: hidden, grace starts
    EXPECT_FALSE(host_.tooltip_shown);
    EXPECT_FLOAT_EQ(host_.TooltipDelay(), 0.05f);
    EXPECT_EQ(FramesUntilShown(b_, 120, 20), 2);
    EXPECT_EQ(host_.tooltip_owner, &b_);
    // Hidden again, then 2.5 s pass: the delay is 1.5 s again.
    b_.SetVisible(false);
    EXPECT_FALSE(host_.tooltip_shown);
    EXPECT_EQ(b_.tooltipTimer, 0.0f);
    for (int n = 0; n < 10; ++n) {
        host_.Frame(0.25f);
    }
    EXPECT_FLOAT_EQ(host_.TooltipDelay(), 1.5f);
    EXPECT_EQ(FramesUntilShown(a_, 30, 20), 7);
}

TEST_F(TooltipTest, ButtonsAndATakenPointerHideItUntilThePointerLeaves) {
    for (const std::int32_t state : {kPointerPressed, kPointerHeld, kPointerTaken}) {
        SCOPED_TRACE(state);
        host_.grace = 0.0f;
        Frame(a_, 5, 5);
        ASSERT_GT(FramesUntilShown(a_, 20, 20), 0);
        Frame(a_, 20, 20, state);
        EXPECT_FALSE(host_.tooltip_shown);
        EXPECT_EQ(a_.tooltipTimer, kTooltipSuppressed);
        Frame(a_, 20, 20);
        EXPECT_FALSE(host_.tooltip_shown);
    }
    // A press before the delay has passed changes nothing.
    host_.grace = 0.0f;
    Frame(a_, 5, 5);
    Frame(a_, 20, 20, kPointerPressed);
    EXPECT_LT(a_.tooltipTimer, 1.5f);
}

TEST_F(TooltipTest, TheRightButtonHidesAShownTooltip) {
    ASSERT_GT(FramesUntilShown(a_, 20, 20), 0);
    a_.RightMouseEvent(20, 20, kPointerUp);
    EXPECT_TRUE(host_.tooltip_shown);
    a_.RightMouseEvent(20, 20, kPointerHeld);
    EXPECT_FALSE(host_.tooltip_shown);
    EXPECT_EQ(a_.tooltipTimer, kTooltipSuppressed);
}

TEST_F(TooltipTest, AHideByAWidgetThatDoesNotOwnTheBoxDoesNothing) {
    ASSERT_GT(FramesUntilShown(a_, 20, 20), 0);
    b_.SetVisible(false);
    EXPECT_TRUE(host_.tooltip_shown);
    EXPECT_EQ(host_.grace, 0.0f);
}

TEST(WidgetTest, EdgesAreInsideAndOriginsRestoreTheLayoutRectangle) {
    GuiText text({10, 20, 30, 40}, nullptr, 0, 0, 0);
    EXPECT_TRUE(text.HitTest(30, 40));
    EXPECT_TRUE(text.HitTest(10, 20));
    EXPECT_FALSE(text.HitTest(31, 40));
    EXPECT_TRUE(text.hovered);  // a miss leaves it as it was
    text.MoveBy(5, 6);
    EXPECT_EQ(text.GetRect().left, 15);
    EXPECT_EQ(text.relativeRect.left, 10);
    text.SetParentOrigin(100, 200);
    EXPECT_EQ(text.rect, (foundation::Rect{110, 220, 130, 240}));
    text.SetPosition(0, 0);
    EXPECT_EQ(text.rect, (foundation::Rect{0, 0, 20, 20}));
    text.dirty = false;
    text.SetVisible(true);
    EXPECT_TRUE(text.dirty);
    EXPECT_STREQ(text.ClassName(), "GuiText");
    EXPECT_EQ(text.kind, kKindText);
}

}  // namespace
}  // namespace tdm::ui
