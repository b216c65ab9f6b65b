// Tab windows and their tabs: switching by a press on another tab's button
// (with its click), SelectTab by number (past the last, on an empty
// window), a press on the current tab's empty spot applying its page, a
// define added as a tab, the wheel reaching a current tab never shown, the
// button's frame, and the TabWindow keyword with its TAB pages.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/UiTestSupport.h"
#include "ui/containers/GuiDefine.h"
#include "ui/containers/GuiTab.h"
#include "ui/fakes/FakeGuiSound.h"
#include "ui/script/GuiScriptState.h"

namespace tdm::ui {
namespace {

// A page widget that logs what reaches it and takes presses when told.
class PageWidget final : public GuiLeaf<GuiWidget> {
public:
    PageWidget(std::string name, std::vector<std::string>& log, foundation::Rect area)
        : GuiLeaf<GuiWidget>(area), name_(std::move(name)), log_(log) {}
    bool MouseEvent(std::int32_t, std::int32_t, std::int32_t state) override {
        log_.push_back(name_ + " mouse " + std::to_string(state));
        return take;
    }
    bool MouseWheel(std::int32_t, std::int32_t, std::int32_t wheel) override {
        log_.push_back(name_ + " wheel " + std::to_string(wheel));
        return true;
    }
    void Apply() override { log_.push_back(name_ + " apply"); }

    bool take = false;

private:
    std::string name_;
    std::vector<std::string>& log_;
};

class TabWindowTest : public ::testing::Test {
protected:
    TabWindowTest() { world_.host.sound = &sound_; }

    // Three tabs side by side over a window, each with one page widget.
    void Build() {
        for (int i = 0; i < 3; ++i) {
            tabs_.push_back(std::make_unique<GuiTab>(foundation::Rect{10 + 40 * i, 10, 45 + 40 * i, 30}, "ui_icons"));
            pages_.push_back(std::make_unique<PageWidget>("page" + std::to_string(i), log_,
                                                          foundation::Rect{10, 40, 200, 200}));
            tabs_.back()->AddChild(pages_.back().get());
            window_.AddChild(tabs_.back().get());
        }
        window_.SetVisible(true);
    }
    std::vector<bool> Selected() const {
        std::vector<bool> selected;
        for (const auto& tab : tabs_) {
            selected.push_back(tab->selected == 1 && tab->visible);
        }
        return selected;
    }

    test::ScreenWorld world_;
    fakes::FakeGuiSound sound_;
    std::vector<std::string> log_;
    GuiTabWindow window_{{0, 0, 300, 300}};
    std::vector<std::unique_ptr<GuiTab>> tabs_;
    std::vector<std::unique_ptr<PageWidget>> pages_;
};

TEST_F(TabWindowTest, APressOnAnotherTabsButtonSwitchesAndClicks) {
    Build();
    EXPECT_EQ(window_.current, tabs_[0].get()) << "the first tab added is current";
    EXPECT_EQ(Selected(), (std::vector<bool>{true, false, false}));
    // A press on tab 2's button: the current page is offered it first.
    EXPECT_TRUE(window_.MouseEvent(100, 20, 1));
    EXPECT_EQ(window_.current, tabs_[2].get());
    EXPECT_EQ(Selected(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(sound_.calls, (std::vector<std::string>{"sample ButtonClick 1.0"}));
    // A held pointer over tab 1 switches nothing.
    sound_.calls.clear();
    EXPECT_FALSE(window_.MouseEvent(60, 20, 2));
    EXPECT_EQ(window_.current, tabs_[2].get());
    EXPECT_TRUE(sound_.calls.empty());
    // State 3 (the pointer taken above) never hovers a tab.
    EXPECT_FALSE(window_.MouseEvent(60, 20, 3));
    EXPECT_EQ(window_.current, tabs_[2].get());
}

TEST_F(TabWindowTest, SelectTabCountsFromZeroAndIgnoresNumbersPastTheLast) {
    const struct {
        std::int32_t number;
        std::size_t current;
    } cases[] = {{1, 1}, {2, 2}, {3, 2}, {99, 2}, {0, 0}, {-5, 0}, {2, 2}};
    Build();
    for (const auto& c : cases) {
        window_.SelectTab(c.number);
        EXPECT_EQ(window_.current, tabs_[c.current].get()) << c.number;
        EXPECT_EQ(tabs_[c.current]->selected, 1) << c.number;
    }
    window_.ReceiveValue(1);
    EXPECT_EQ(window_.current, tabs_[1].get()) << "a value sent to the window selects";
    GuiTabWindow empty({0, 0, 10, 10});
    empty.SelectTab(0);
    EXPECT_EQ(empty.current, nullptr);
    EXPECT_FALSE(empty.MouseWheel(1, 1, 240));
    EXPECT_FALSE(empty.MouseEvent(1, 1, 1));
}

TEST_F(TabWindowTest, APressOnTheCurrentTabThatNoWidgetTakesAppliesItsPage) {
    Build();
    EXPECT_FALSE(window_.MouseEvent(20, 20, 1));
    EXPECT_EQ(log_, (std::vector<std::string>{"page0 mouse 1", "page0 apply"}));
    EXPECT_EQ(window_.current, tabs_[0].get());
    EXPECT_TRUE(sound_.calls.empty());
    log_.clear();
    pages_[0]->take = true;
    EXPECT_TRUE(window_.MouseEvent(20, 20, 1));
    EXPECT_EQ(log_, (std::vector<std::string>{"page0 mouse 1"})) << "a taken press applies nothing";
}

TEST_F(TabWindowTest, ADefineAddsItsFirstChildAsTheTabAndTheWheelReachesAnUnshownCurrentTab) {
    GuiDefine define("pages");
    GuiTab tab({0, 0, 20, 20}, "ui_logo");
    PageWidget page("page", log_, {0, 0, 10, 10});
    tab.AddChild(&page);
    define.AddChild(&tab);
    GuiDefine hollow("none");
    window_.AddChild(&hollow);
    EXPECT_TRUE(window_.tabs.empty()) << "an empty define adds nothing";
    window_.AddChild(&define);
    ASSERT_EQ(window_.tabs.size(), 1u);
    EXPECT_EQ(window_.current, &tab);
    EXPECT_EQ(tab.visible, false);
    EXPECT_TRUE(window_.MouseWheel(5, 5, -240));
    EXPECT_EQ(log_, (std::vector<std::string>{"page wheel -240"}));
}

// The pack's "ui_icons" has one direction of four frames, "ui_logo" one
// frame: the selected tab shows frame 1 of a picture with several frames,
// the single frame either way.
TEST_F(TabWindowTest, TheButtonShowsFrameSelectedCappedAtItsLastAndRepaintsOnlyOnChange) {
    const struct {
        const char* sprite;
        std::int32_t selected;
        std::int32_t frame;
    } cases[] = {{"ui_icons", 0, 0}, {"ui_icons", 1, 1}, {"ui_logo", 0, 0}, {"ui_logo", 1, 0}};
    for (const auto& c : cases) {
        GuiTab tab({0, 0, 20, 20}, c.sprite);
        ASSERT_NE(tab.button, nullptr);
        tab.SetVisible(c.selected == 1);
        tab.Draw();
        EXPECT_EQ(tab.drawnState, c.selected);
        EXPECT_EQ(tab.button->frame, c.frame) << c.sprite << " selected " << c.selected;
        tab.Invalidate();
        EXPECT_EQ(tab.drawnState, 3);
    }
}

TEST_F(TabWindowTest, TheKeywordBuildsAWindowWithItsTabPages) {
    GuiScriptState state;
    state.manager = &world_.host;
    ParseScript(state,
                "TabWindow (10,20,300,200, 0)\r\n{\r\n"
                "<TAB(10,20,40,40,ui_icons) >\r\n{\r\nImage(0,0,10,10,ui_logo)\r\n}\r\n"
                "<TAB(50,20,80,40,ui_icons) >\r\n{\r\nImage(0,0,10,10,ui_logo)\r\nImage(0,0,10,10,ui_logo)\r\n}\r\n"
                "}\r\n");
    ASSERT_FALSE(state.widgets.empty());
    auto* window = dynamic_cast<GuiTabWindow*>(state.widgets.front().get());
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->tabs.size(), 2u);
    EXPECT_EQ(window->tabs[0]->children.size(), 1u);
    EXPECT_EQ(window->tabs[1]->children.size(), 2u);
    EXPECT_EQ(window->current, window->tabs[0]);
    EXPECT_EQ(window->tabs[1]->rect, (foundation::Rect{50, 20, 80, 40}));
}

}  // namespace
}  // namespace tdm::ui
