// The GUI manager's message list: rows from the feedback manager's history,
// GOTO buttons only for real object ids, and a GOTO click selecting its
// object; the drawn list against its golden picture.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "content/gui/GuiLayouts.h"
#include "content/text/TextTable.h"
#include "object/Base.h"
#include "object/Manager.h"
#include "ui/UiTestSupport.h"
#include "ui/fakes/FakeGuiGameCore.h"
#include "ui/fakes/FakeGuiSound.h"
#include "ui/fakes/ScriptedInputBackend.h"
#include "ui/input/Input.h"
#include "ui/input/InputBackend.h"
#include "ui/manager/GUIManager.h"
#include "ui/widgets/GuiListBox.h"
#include "ui/widgets/GuiText.h"
#include "world/managers/FeedbackManager.h"

namespace tdm::ui {
namespace {

// Fills the feedback history, lets the GUI manager turn it into list rows, and checks texts,
// buttons and clicks. The fixture installs its own backend, object factory, object manager and
// feedback manager before it makes the GUI manager, and takes them down starting with the GUI
// manager. Clicks are simulated by setting a button cell's pressed flag, which the next
// UpdateTickerList consumes. This counter records the OnSelect calls that result; it outlives a
// single test, so it is set to 0 before it is relied on.
int g_selected = 0;

struct Selectable : object::Base {
    explicit Selectable(const char* name) : Base(name) {}
    void OnSelect() override { ++g_selected; }
};

std::unique_ptr<object::Base> MakeSelectable(const char* name) {
    return std::make_unique<Selectable>(name);
}

class MessageListTest : public ::testing::Test {
protected:
    MessageListTest() : previous_backend_(SetInputBackend(&backend_)) {
        EXPECT_TRUE(content::GuiLayouts::Process().Load(test::GuiGame()));
        input_.Open(nullptr, nullptr);
        // The factory is registered under number 1, the same number the tests pass to Create, so
        // their targets are Selectable objects that count their selections. The destructor clears
        // that slot again, because the registration is not tied to this fixture's lifetime.
        object::SetObjectFactory(1, &MakeSelectable);
        objects_ = object::Manager::Construct();
        previous_feedback_ = world::SetFeedbackManager(feedback_.get());
        gui_ = std::make_unique<GUIManager>(&core_, &sound_);
        gui_->SwitchScreen("test_lists.gui");
    }
    ~MessageListTest() override {
        // The GUI manager goes first, while the feedback manager, the objects and the input
        // backend it was created among are still in place. The previous managers are put back
        // after that.
        gui_.reset();
        world::SetFeedbackManager(previous_feedback_);
        object::Manager::Destruct(std::move(objects_));
        object::SetObjectFactory(1, nullptr);
        SetInputBackend(previous_backend_);
    }

    test::ScreenWorld world_{800, 600};
    fakes::ScriptedInputBackend backend_;
    InputBackend* previous_backend_;
    Input input_{800, 600, true};
    fakes::FakeGuiGameCore core_;
    fakes::FakeGuiSound sound_;
    std::unique_ptr<object::Manager> objects_;
    std::unique_ptr<world::FeedbackManager> feedback_ = world::FeedbackManager::Construct();
    world::FeedbackManager* previous_feedback_ = nullptr;
    std::unique_ptr<GUIManager> gui_;
};

TEST_F(MessageListTest, HistoryRowsGetGotoButtonsForRealIdsAndAClickSelectsTheObject) {
    object::Base* target = objects_->Create("target", 1);
    feedback_->AppendHistoryText(u"Bar opened", target->id);
    feedback_->AppendHistoryText(u"World news", -2);
    feedback_->AppendHistoryText(u"Nobody", -1);
    // Day 2 is shown as 3, since the text counts days from one. Hour 13.6 is 13 hours and 36
    // minutes, and the row shows 13:30, so the minutes are cut down and not rounded up. The second
    // message keeps its untouched day and hour and reads 1: 00:00.
    feedback_->history[0].day = 2;
    feedback_->history[0].hour = 13.6f;

    auto* list = dynamic_cast<GuiListBox*>(gui_->FindListBox("TickerListBox800"));
    ASSERT_NE(list, nullptr);
    gui_->ShowTickerList(true);
    EXPECT_FALSE(list->mouseSelect);
    EXPECT_EQ(gui_->TickerRowCount(), 3);
    EXPECT_EQ(list->rowCount, 3);
    std::vector<std::u16string> texts;
    int buttons = 0;
    for (const GuiListCell& cell : list->cells) {
        if (cell.widget->kind == kKindButton) {
            ++buttons;
            EXPECT_EQ(cell.row, 0);
            EXPECT_EQ(cell.value, target->id);
            EXPECT_EQ(cell.widget->rect.left, list->rect.left + 410);
        } else {
            texts.push_back(*static_cast<const GuiText&>(*cell.widget).ownText);
        }
    }
    EXPECT_EQ(buttons, 1) << "no GOTO for the world (-2) and for none (-1)";
    const char16_t* day = content::LookupText("TICKER_DAY");
    const std::u16string prefix = day != nullptr ? std::u16string(day) : u"";
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], prefix + u" 3: 13:30 - Bar opened");
    EXPECT_EQ(texts[1], prefix + u" 1: 00:00 - World news");

    // The rebuild of every frame keeps one button, and its click selects the object once.
    gui_->UpdateTickerList();
    // Three texts and one button make four cells, so the rebuild replaced the rows and kept the
    // button instead of adding another. The later click depends on this: a button remade on each
    // frame would lose its pressed flag before it was read.
    EXPECT_EQ(list->cells.size(), 4u);
    for (GuiListCell& cell : list->cells) {
        if (cell.widget->kind == kKindButton) {
            cell.widget->pressed = true;
        }
    }
    g_selected = 0;
    gui_->UpdateTickerList();
    EXPECT_EQ(g_selected, 1);
    gui_->UpdateTickerList();
    EXPECT_EQ(g_selected, 1) << "the click was taken";

    // A GOTO whose object has left selects nothing.
    for (GuiListCell& cell : list->cells) {
        if (cell.widget->kind == kKindButton) {
            cell.widget->pressed = true;
        }
    }
    // The button still holds the id when its object is destroyed, so the next update has to cope
    // with an id that no longer finds an object. The counter stays at the 1 left by the earlier
    // click.
    ASSERT_TRUE(objects_->DestroyObject(target->id));
    gui_->UpdateTickerList();
    EXPECT_EQ(g_selected, 1);
}

// The list as the manager draws it straight into the frame (no world): of
// eight messages the history keeps the last six, which fill the window, and
// every row that names a real object has its GOTO button.
TEST_F(MessageListTest, TheDrawnListEqualsItsGoldenPicture) {
    object::Base* target = objects_->Create("target", 1);
    for (int i = 0; i < 8; ++i) {
        // Messages 0, 3 and 6 name the target and the rest carry -2. The history keeps 2 to 7, so
        // the picture shows two GOTO buttons, on the rows of messages 3 and 6.
        feedback_->AppendHistoryText(i % 3 == 0 ? u"Bar opened on the beach" : u"World news", i % 3 == 0 ? target->id : -2);
        feedback_->history.back().day = i;
        feedback_->history.back().hour = 8.3f + static_cast<float>(i);
    }
    ASSERT_TRUE(gui_->OpenDialog("TickerList800", nullptr, false));
    gui_->ShowTickerList(true);
    auto* list = dynamic_cast<GuiListBox*>(gui_->FindListBox("TickerListBox800"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->rowCount, 6);
    EXPECT_EQ(list->scrollBar, nullptr);
    core_.world = false;
    backend_.frames.push_back({});
    ASSERT_TRUE(input_.Update());
    gui_->Update(0.02f);
    gui_->Draw();
    // The world buffer is presented before Compose, so the interface lands on top of it, and the
    // picture is taken from the back buffer after both. Swapping the two would cover the list.
    world_.renderer->PresentWorld();
    gui_->Compose();
    const std::filesystem::path drawn = std::filesystem::path(TDM_GUI_PICTURES) / "message_list.png";
    std::filesystem::create_directories(drawn.parent_path());
    ASSERT_TRUE(test::WriteBackBufferPicture(*world_.renderer, drawn));
    test::ExpectGoldenPicture(drawn, "message_list");
}

}  // namespace
}  // namespace tdm::ui
