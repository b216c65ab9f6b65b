// The GUI manager's operations on buttons by action name, on the buttons
// screen of the GUI pack: binding by exact name and shared action code,
// flashing, latching, images, and the staff tabs.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/gui/GuiLayouts.h"
#include "foundation/Settings.h"
#include "staff/StaffServices.h"
#include "ui/UiTestSupport.h"
#include "ui/actions/GuiActionTable.h"
#include "ui/controls/GuiButton.h"
#include "ui/fakes/FakeGuiGameCore.h"
#include "ui/fakes/FakeGuiSound.h"
#include "ui/manager/GUIManager.h"

namespace tdm::ui {
namespace {

// Builds a manager over a fake core and a fake sound, switches it to one screen and keeps pointers
// to that screen's buttons in widget order, which the tests then address by index. The layouts
// have to be loaded before the switch, since the screen is built from them. Each test acts through
// the manager by action name, or through the staff slot that the manager fills, and reads the
// result straight from the button fields. The pointers are collected once, so they hold only for
// this screen.
class GuiManagerButtonsTest : public ::testing::Test {
protected:
    GuiManagerButtonsTest() {
        // An ASSERT macro returns from its function and cannot stand in a constructor, so a failed
        // load is recorded and the set-up goes on.
        EXPECT_TRUE(content::GuiLayouts::Process().Load(test::GuiGame()));
        core_.settings = &settings_;
        gui_ = std::make_unique<GUIManager>(&core_, &sound_);
        gui_->SwitchScreen("test_buttons.gui");
        for (std::size_t i = 0; i < gui_->WidgetCount(); ++i) {
            // Widgets of other types are skipped, so an index in buttons_ counts buttons only and
            // can differ from the widget index.
            if (auto* button = dynamic_cast<GuiButton*>(gui_->WidgetAt(i))) {
                buttons_.push_back(button);
            }
        }
    }

    std::vector<std::int32_t> States() const {
        std::vector<std::int32_t> states;
        for (const GuiButton* button : buttons_) {
            states.push_back(button->state);
        }
        return states;
    }

    // Members are destroyed in reverse order: gui_ goes before the settings, sound, core and
    // screen it was built over.
    test::ScreenWorld world_{800, 600};
    fakes::FakeGuiGameCore core_;
    fakes::FakeGuiSound sound_;
    foundation::Settings settings_;
    std::unique_ptr<GUIManager> gui_;
    std::vector<GuiButton*> buttons_;
};

TEST_F(GuiManagerButtonsTest, TheScreenScriptBuildsItsButtonsWithTheirBindings) {
    ASSERT_EQ(buttons_.size(), 6u);
    EXPECT_EQ(buttons_[0]->variableName.value_or(""), "MM_TITLE");
    EXPECT_FALSE(buttons_[1]->variableName.has_value());
    EXPECT_EQ(buttons_[2]->imageName.value_or(""), "ui_logo");
    EXPECT_EQ(buttons_[2]->rect, (foundation::Rect{130, 10, 162, 42})) << "an image button takes its frame size";
    EXPECT_EQ(buttons_[2]->tooltipKey.value_or(""), "TIP_LOGO");
    EXPECT_TRUE(buttons_[5]->labelFromVariable);
    EXPECT_EQ(buttons_[5]->rightAction, FindGuiAction("ZoomOut"));
}

TEST_F(GuiManagerButtonsTest, OperationsReachEveryButtonOfTheActionsCodeByExactName) {
    ASSERT_EQ(buttons_.size(), 6u);
    struct Case {
        const char* what;
        void (*operation)(GUIManager&);
        std::vector<std::int32_t> states;
    };
    // The expected states run in the order of buttons_: 0 is normal, 1 fired and 3 disabled.
    const Case cases[] = {
        {"a name shared with another reaches both",
         [](GUIManager& gui) { gui.DisableButton("IncMinDist"); }, {3, 3, 0, 0, 0, 0}},
        {"letter case differs: nothing", [](GUIManager& gui) { gui.DisableButton("incmaxdist"); },
         {0, 0, 0, 0, 0, 0}},
        {"no button bound: nothing", [](GUIManager& gui) { gui.DisableButton("ExitGame"); }, {0, 0, 0, 0, 0, 0}},
        {"a latch holds the fired state", [](GUIManager& gui) { gui.SetButtonLatch("FerryPanel", true); },
         {0, 0, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The buttons outlive a case, so states left by the one before would spoil the comparison.
        // Only the state is reset, not the latch; the latching case comes last, and the check
        // after the loop looks at button 5 alone.
        for (GuiButton* button : buttons_) {
            button->state = kButtonNormal;
        }
        c.operation(*gui_);
        EXPECT_EQ(States(), c.states);
    }
    gui_->DisableButton("CameraMode");
    gui_->EnableButton("CameraMode");
    EXPECT_EQ(buttons_[5]->state, kButtonNormal);
}

TEST_F(GuiManagerButtonsTest, AValueFlashesOnItsLowByteAndImagesChangeOnlyOnImageButtons) {
    ASSERT_EQ(buttons_.size(), 6u);
    // 0x100 is not zero, but its low byte is 0x00, so nothing flashes; the value 1 below has low
    // byte 0x01.
    gui_->SetButtonValue("IncMaxDist", 0x100);
    EXPECT_FALSE(buttons_[0]->flashing) << "only the low byte counts";
    gui_->SetButtonValue("IncMaxDist", 1);
    EXPECT_TRUE(buttons_[0]->flashing);
    EXPECT_TRUE(buttons_[1]->flashing);
    gui_->SetButtonImage("FerryPanel", "ui_icons");
    EXPECT_EQ(buttons_[2]->imageName.value_or(""), "ui_icons");
    // Button 0 is bound to this action but has no image, and the call must not give it one.
    gui_->SetButtonImage("IncMaxDist", "ui_icons");
    EXPECT_FALSE(buttons_[0]->imageName.has_value());
}

TEST_F(GuiManagerButtonsTest, StaffTabsShowTheIconWithStaffAndTheBrowserWithout) {
    ASSERT_EQ(buttons_.size(), 6u);
    staff::StaffGui* slot = staff::GetStaffGui();
    ASSERT_NE(slot, nullptr) << "the manager fills the staff's slot";
    slot->SelectStaffTab(7, 1);
    EXPECT_TRUE(buttons_[3]->visible);
    EXPECT_FALSE(buttons_[4]->visible);
    gui_->SelectStaffTab(7, false);
    EXPECT_FALSE(buttons_[3]->visible);
    EXPECT_TRUE(buttons_[4]->visible);
    EXPECT_NE(buttons_[4]->sprite, nullptr) << "showing takes the sprite";
    // The icon is hidden at this point, so a call wrongly applied to this tab would make button 3
    // visible again.
    gui_->SelectStaffTab(13, true);
    gui_->SelectStaffTab(6, true);
    EXPECT_FALSE(buttons_[3]->visible) << "classes outside 7..12 change nothing";
    slot->SetButtonValue("LifeguardIcon", 1);
    EXPECT_TRUE(buttons_[3]->flashing);
}

}  // namespace
}  // namespace tdm::ui
