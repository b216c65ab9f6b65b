// The list box by scripted input: selection with and without Ctrl, the
// double click and what ends a pending one, the wheel and ScrollToRow, Clear
// and the row buttons, and the cuts of bad sizes.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/UiTestSupport.h"
#include "ui/controls/GuiScrollBar.h"
#include "ui/fakes/ScriptedInputBackend.h"
#include "ui/input/Input.h"
#include "ui/input/InputBackend.h"
#include "ui/script/GuiScriptState.h"
#include "ui/widgets/GuiListBox.h"
#include "ui/widgets/GuiTable.h"
#include "ui/widgets/GuiTableColumn.h"
#include "ui/widgets/GuiText.h"

namespace tdm::ui {
namespace {

// Drives a list box of 15-pixel rows through presses, wheel turns and ticks, then reads its public
// fields. Frame queues one scripted input frame and updates the input state; Press runs it before
// the mouse event, because the event's arguments carry no key state and Ctrl has to be known by
// then. Time is fed in through Tick, which makes the double-click timing exact. The last test
// leaves the fixture aside, parses a dialog script and follows its numbers into the fields of the
// list box, the table and the columns.
constexpr std::int32_t kLeft = 100;
constexpr std::int32_t kTop = 50;
constexpr std::int32_t kRowHeight = 15;

class ListBoxTest : public ::testing::Test {
protected:
    // The backend is installed while previous_ is initialised; backend_ is declared before it and
    // so is already built. Open runs in the body, when input_ exists too. The destructor puts the
    // old backend back before the members go, so no pointer to backend_ stays installed.
    ListBoxTest() : previous_(SetInputBackend(&backend_)) { input_.Open(nullptr, nullptr); }
    ~ListBoxTest() override { SetInputBackend(previous_); }

    // A list box of `rows` text rows, five shown, made visible.
    std::unique_ptr<GuiListBox> Filled(std::int32_t rows, bool multi = false) {
        // Five rows of 15 pixels fill the 75-pixel box exactly, and the bar's rectangle begins 2
        // pixels to the right of it. The tests rely on this window of five when they work out
        // scroll positions.
        auto box = std::make_unique<GuiListBox>(
            foundation::Rect{kLeft, kTop, kLeft + 300, kTop + 5 * kRowHeight},
            foundation::Rect{kLeft + 302, kTop, kLeft + 316, kTop + 5 * kRowHeight}, "TestList", kRowHeight,
            5);
        box->SetVisible(true);
        box->multiSelect = multi;
        for (std::int32_t r = 0; r < rows; ++r) {
            box->AddTextRow(r, 5, 250, 15, 2, 0, 0x2A0FB2, ("row " + std::to_string(r)).c_str(), true);
        }
        return box;
    }

    // One input frame with the Ctrl key held or not.
    void Frame(bool ctrl) {
        fakes::ScriptedInputBackend::Frame frame;
        if (ctrl) {
            frame.keys.push_back({29, 2});
        }
        backend_.frames.push_back(frame);
        ASSERT_TRUE(input_.Update());
    }

    // A press on row r of the window (through the input state's Ctrl).
    bool Press(GuiListBox& box, std::int32_t r, bool ctrl = false) {
        Frame(ctrl);
        // The point lies 3 pixels below the top of window row r: row 2 is pressed at y = 50 + 30 +
        // 3 = 83. The row counts from the top of the window, so in a scrolled box it differs from
        // the row's index in the list.
        return box.MouseEvent(kLeft + 10, kTop + r * kRowHeight + 3, kPointerPressed);
    }

    fakes::ScriptedInputBackend backend_;
    InputBackend* previous_;
    test::ScreenWorld world_;
    Input input_{800, 600, false};
};

TEST_F(ListBoxTest, CtrlClicksToggleRowsKeepingTheOnlyOneAndTheOrder) {
    auto box = Filled(5, true);
    EXPECT_TRUE(Press(*box, 1));
    // The steps build on each other from the selection {1}: 3 and 0 are added and sorted in, then
    // both are taken out again, and the last click finds row 1 alone and leaves it. Reordering the
    // steps changes the expected lists.
    const std::vector<std::pair<std::int32_t, std::vector<std::int32_t>>> steps = {
        {3, {1, 3}}, {0, {0, 1, 3}}, {3, {0, 1}}, {0, {1}}, {1, {1}} /* the only row stays */};
    for (const auto& [row, expected] : steps) {
        EXPECT_TRUE(Press(*box, row, true));
        EXPECT_EQ(box->selection, expected) << "after a Ctrl-click on " << row;
        EXPECT_FALSE(box->clickPending);
    }
    // With false, SelectRow adds row 4 to the selection instead of replacing it. From cursor 0 the
    // first NextSelected gives the entry at index 1, which is 4, and the end of the list answers
    // -1.
    box->selectionCursor = 0;
    box->SelectRow(4, false);
    EXPECT_EQ(box->selection, (std::vector<std::int32_t>{1, 4}));
    EXPECT_EQ(box->NextSelected(), 4);
    EXPECT_EQ(box->NextSelected(), -1);

    auto single = Filled(5, false);
    EXPECT_TRUE(Press(*single, 1));
    EXPECT_TRUE(Press(*single, 3, true));
    EXPECT_EQ(single->selection, (std::vector<std::int32_t>{3})) << "one selection ignores Ctrl";
}

TEST_F(ListBoxTest, TwoPressesWithinAQuarterSecondAndNothingBetweenAreADoubleClick) {
    auto box = Filled(5);
    EXPECT_TRUE(Press(*box, 2));
    box->Tick(0.2f);
    EXPECT_TRUE(Press(*box, 2));
    EXPECT_TRUE(box->doubleClicked);
    box->MouseEvent(0, 0, kPointerUp);
    EXPECT_FALSE(box->doubleClicked) << "reset at the start of every left-button event";

    // A release frame between the presses ends the pending click.
    EXPECT_TRUE(Press(*box, 2));
    box->Tick(0.05f);
    // The point is the one Press uses for row 2 (33 = 2 * 15 + 3), so the release alone, and not a
    // moved pointer, ends the pending click. Only 0.05 s have passed, well inside the quarter
    // second.
    EXPECT_FALSE(box->MouseEvent(kLeft + 10, kTop + 33, kPointerUp));
    EXPECT_TRUE(Press(*box, 2));
    EXPECT_FALSE(box->doubleClicked);

    // Too slow: the pending click stays pending and no double click comes.
    box->Tick(0.3f);
    EXPECT_TRUE(Press(*box, 2));
    EXPECT_FALSE(box->doubleClicked);
    EXPECT_TRUE(box->clickPending);
}

TEST_F(ListBoxTest, DisplayOnlyRowsAndBadHeightsSelectNothing) {
    auto box = Filled(5);
    box->mouseSelect = false;
    EXPECT_FALSE(Press(*box, 2));
    EXPECT_TRUE(box->selection.empty());

    auto flat = std::make_unique<GuiListBox>(foundation::Rect{kLeft, kTop, kLeft + 300, kTop + 60},
                                             foundation::Rect{0, 0, 0, 0}, "Flat", 0, 4);
    flat->SetVisible(true);
    flat->AddTextRow(0, 0, 100, 15, 0, 0, 0, "only", true);
    EXPECT_FALSE(Press(*flat, 0)) << "a row height of 0 selects no row";
    EXPECT_TRUE(flat->selection.empty());

    GuiListBox empty({0, 0, 10, 10}, {0, 0, 0, 0}, "Empty", 15, 4);
    empty.SelectRow(2, true);
    EXPECT_TRUE(empty.selection.empty());
    box->SelectRow(40, true);
    EXPECT_EQ(box->selection, (std::vector<std::int32_t>{4})) << "beyond the last row selects the last";
}

TEST_F(ListBoxTest, TheWheelAndScrollToRowMoveTheWindowAndItsRows) {
    auto box = Filled(12);
    ASSERT_NE(box->scrollBar, nullptr);
    EXPECT_EQ(box->visibleCount, 5);
    EXPECT_FALSE(box->MouseWheel(700, 500, -1)) << "away from the box and its bar";
    EXPECT_TRUE(box->MouseWheel(kLeft + 10, kTop + 10, -1));
    box->Tick(0.0f);
    EXPECT_EQ(box->firstVisible, box->scrollBar->position);
    EXPECT_GT(box->firstVisible, 0);

    box->ScrollTo(0);
    // Scrolling down moves the window just far enough: row 8 becomes the last of five at 8 - 5 + 1
    // = 4. Scrolling up puts the row first, so row 2 gives 2. Row 30 is past the end and stops at
    // 12 - 5 = 7, the last full window.
    box->ScrollToRow(8);
    EXPECT_EQ(box->firstVisible, 4) << "row 8 becomes the last of the window";
    EXPECT_EQ(box->cells[8].widget->rect.top, kTop + 4 * kRowHeight);
    box->ScrollToRow(2);
    EXPECT_EQ(box->firstVisible, 2);
    box->ScrollToRow(30);
    EXPECT_EQ(box->firstVisible, 12 - 5);
    EXPECT_EQ(box->scrollBar->position, 7);
    EXPECT_TRUE(Press(*box, 0));
    EXPECT_EQ(box->selection, (std::vector<std::int32_t>{7})) << "rows count from the first visible";
}

TEST_F(ListBoxTest, ClearKeepsTheSelectionAndHidesTheButtonsUntilTheyAreAddedAgain) {
    auto box = Filled(8);
    // The second call for row 1 reuses the button and replaces its value, so eight text cells and
    // one button make nine. Without the reuse, a list refilled again and again would pile up
    // buttons.
    box->AddButtonCell(1, 260, "UI3_bar_message_goto", 41);
    box->AddButtonCell(1, 260, "UI3_bar_message_goto", 42);
    box->SelectRow(6, true);
    ASSERT_EQ(box->cells.size(), 9u) << "one button cell per row";
    box->Clear();
    EXPECT_EQ(box->selection, (std::vector<std::int32_t>{6}));
    EXPECT_EQ(box->rowCount, 0);
    EXPECT_EQ(box->scrollBar, nullptr);
    ASSERT_EQ(box->cells.size(), 1u);
    EXPECT_FALSE(box->cells[0].shown);
    box->ClearSelection();
    EXPECT_TRUE(box->selection.empty());

    std::int32_t value = 0;
    // The press is set while the button is hidden and has to survive the call that shows it again.
    // The click then reports 43, the value given last, and row 0, which has no button, reports
    // none.
    box->cells[0].widget->pressed = true;
    box->AddButtonCell(1, 260, "UI3_bar_message_goto", 43);
    EXPECT_TRUE(box->cells[0].shown);
    EXPECT_FALSE(box->TakeButtonClick(0, value));
    EXPECT_TRUE(box->TakeButtonClick(1, value));
    EXPECT_EQ(value, 43);
    EXPECT_FALSE(box->TakeButtonClick(1, value)) << "the click is taken once";

    box->SetVisible(false);
    EXPECT_TRUE(box->cells.empty()) << "hiding destroys every cell, buttons too";
}

TEST_F(ListBoxTest, OverlongRowTextsAreCut) {
    auto box = Filled(0);
    const std::u16string long_text(700, u'x');
    box->AddWideTextRow(0, 0, 100000, 15, 0, 0, 0, long_text, true);
    const std::string narrow(900, 'y');
    box->AddTextRow(1, 0, 100000, 15, 0, 0, 0, narrow.c_str(), true);
    // Both the 700-unit wide text and the 900-character narrow one must end at kListRowTextUnits -
    // 1. The cast to GuiText holds because this box received text rows and no button cells.
    for (const GuiListCell& cell : box->cells) {
        const auto& text = static_cast<const GuiText&>(*cell.widget).ownText;
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(text->size(), kListRowTextUnits - 1);
    }
}

TEST(ListScriptTest, ListBoxTableAndColumnStatementsBuildTheirWidgets) {
    test::ScreenWorld world;
    GuiScriptState state;
    state.manager = &world.host;
    ParseScript(state,
                "DialogItem d(0,0,400,300,NONE,1,0)\r\n{\r\n"
                "ListBox(10,20,210,95,212,20,226,95,SaveListBox,15,5)\r\n"
                "Table (20,100,380,250,382,100,396,250,GUESTS,15,10,1)\r\n{\r\n"
                "<COL (0,65280,VAR_GUEST_NAME,10,60,4,1)>\r\n"
                "<COL(1,0,FILTER_GUEST,60,160,2,0,FILTER_TIP)>\r\n"
                "<COL(0,0,BUT_GOTO,160,180,0,0)>\r\n"
                "}\r\n}\r\n");
    // Widgets are sorted by kind, which serves as the index, so the array needs one slot more than
    // the highest kind. The size checks come before element 0 is read.
    std::vector<GuiWidget*> of_kind[kLastWidgetKind + 1];
    for (const auto& widget : state.widgets) {
        of_kind[widget->kind].push_back(widget.get());
    }
    ASSERT_EQ(of_kind[kKindListBox].size(), 1u);
    const auto& list = static_cast<const GuiListBox&>(*of_kind[kKindListBox][0]);
    EXPECT_EQ(list.name, "SaveListBox");
    EXPECT_EQ(list.rowHeight, 15);
    EXPECT_EQ(list.visibleRows, 5);
    EXPECT_EQ(list.rect.left, 10);
    EXPECT_EQ(list.barRect.left, 212);

    ASSERT_EQ(of_kind[kKindTable].size(), 1u);
    auto& table = static_cast<GuiTable&>(*of_kind[kKindTable][0]);
    EXPECT_EQ(table.tableKind, kTableGuests);
    EXPECT_TRUE(table.perObjectRows);
    EXPECT_EQ(table.maxRows, 10);
    EXPECT_TRUE(table.selectable);
    ASSERT_EQ(table.columns.size(), 3u);
    const GuiTableColumn& name = *table.columns[0];
    EXPECT_EQ(name.cellKind, kCellText);
    EXPECT_EQ(name.name, "GUEST_NAME");
    // Column edges in the script count from the table's left edge: 10 and 60 in a table at x = 20
    // become 30 and 80. Top and bottom are the table's own. The VAR_, FILTER_ and BUT_ prefixes
    // choose the cell kind, and VAR_ and BUT_ are dropped from the name.
    EXPECT_EQ(name.rect.left, table.rect.left + 10);
    EXPECT_EQ(name.rect.right, table.rect.left + 60);
    EXPECT_EQ(name.rect.top, table.rect.top);
    EXPECT_EQ(name.rect.bottom, table.rect.bottom);
    EXPECT_EQ(name.colour, 65280);
    EXPECT_EQ(name.contentX, 4);
    EXPECT_EQ(name.flag, 1);
    EXPECT_EQ(name.rowHeight, 15);
    EXPECT_EQ(table.columns[1]->cellKind, kCellFilter);
    EXPECT_EQ(table.columns[1]->tooltipKey, "FILTER_TIP");
    EXPECT_EQ(table.columns[2]->cellKind, kCellButton);
    EXPECT_EQ(table.columns[2]->name, "GOTO");
}

}  // namespace
}  // namespace tdm::ui
