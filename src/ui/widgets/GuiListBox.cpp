// The list box: its rows of text, picture and button cells, the selection,
// the scroll bar and the click handling.
#include "ui/widgets/GuiListBox.h"

#include <algorithm>
#include <string>
#include <utility>

#include "audio/MusicPanelHost.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/TextConversion.h"
#include "render/canvas/LiveCanvas.h"
#include "ui/UiCounters.h"
#include "ui/controls/GuiButton.h"
#include "ui/controls/GuiScrollBar.h"
#include "ui/input/Input.h"
#include "ui/widgets/CellText.h"
#include "ui/widgets/GuiImage.h"
#include "ui/widgets/GuiText.h"

namespace tdm::ui {
namespace {

// Keeps a flat collection of cells, each an owned widget tagged with its row number, and shows a
// window of visibleCount rows starting at firstVisible. Adding text rows grows rowCount, which
// decides whether a scroll bar exists; scrolling changes firstVisible and PlaceRows then moves the
// cells of the window into their screen slots. Mouse presses go to the scroll bar, then to button
// cells, then to row selection, and Tick carries the bar's position back to the rows. Callers poll
// for results: selected rows, button clicks and double clicks are stored until they are read or
// overwritten. Hiding the box destroys its cells, so they have to be added again before it can
// show rows.
foundation::Counter gLists(kCounterGuiLists);

constexpr std::uint32_t kLeftCtrl = 29;
constexpr std::uint32_t kRightCtrl = 157;
constexpr std::int32_t kScrollBarTag = 3;

bool CtrlHeld() {
    const Input* input = game::GetInput();
    // Without an Input object Ctrl counts as not held, so a click then replaces the selection.
    return input != nullptr && (input->IsKeyHeld(kLeftCtrl) || input->IsKeyHeld(kRightCtrl));
}

bool IsButton(const GuiListCell& cell) {
    return cell.widget->kind == kKindButton;
}

}  // namespace

// The music player's view of the box.
class GuiListBox::MusicRows final : public audio::MusicListBox {
public:
    explicit MusicRows(GuiListBox& box) : box_(box) {}

    void Clear() override { box_.Clear(); }
    void ClearSelection() override { box_.ClearSelection(); }
    void AddTextRow(std::int32_t row, std::int32_t x, std::int32_t width, std::int32_t height,
                    std::int32_t style, bool current, std::uint32_t colour, std::string_view text,
                    bool new_row) override {
        // A string_view need not end in a zero, while the box's AddTextRow takes a C string, so
        // the text is copied first.
        const std::string engine_text(text);
        // The current flag becomes the font slot: 1 for the current row, 0 for the others.
        box_.AddTextRow(row, x, width, height, static_cast<std::uint32_t>(style), current ? 1 : 0, colour,
                        engine_text.c_str(), new_row);
    }
    void AddImageRow(std::int32_t row, std::int32_t x, std::string_view sprite) override {
        box_.AddImageRow(row, x, sprite);
    }
    void SelectRow(std::int32_t row, bool replace) override { box_.SelectRow(row, replace); }
    void ScrollTo(std::int32_t row) override { box_.ScrollTo(row); }
    void ScrollToRow(std::int32_t row) override { box_.ScrollToRow(row); }
    void SetMultipleSelection(bool on) override { box_.multiSelect = on; }
    std::vector<std::int32_t> Selection() const override {
        // Sorts a copy, so the box's own selection keeps its order.
        std::vector<std::int32_t> rows = box_.selection;
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    std::int32_t FirstVisibleRow() const override { return box_.firstVisible; }
    // Reading clears the flag, so one double click is reported once.
    bool TakeDoubleClick() override { return std::exchange(box_.doubleClicked, false); }

    bool MultipleSelection() const override { return box_.multiSelect; }
    std::int32_t VisibleRows() const override { return box_.visibleRows; }
    std::int32_t RowCount() const override { return box_.rowCount; }
    std::int32_t CellCount() const override { return static_cast<std::int32_t>(box_.cells.size()); }
    bool HasScrollBar() const override { return box_.scrollBar != nullptr; }
    std::int32_t SelectionCursor() const override { return box_.selectionCursor; }
    void SetSelectionCursor(std::int32_t cursor) override { box_.selectionCursor = cursor; }
    bool ClickPending() const override { return box_.clickPending; }
    void SetClickPending(bool pending) override { box_.clickPending = pending; }

private:
    GuiListBox& box_;
};

// The adapter is created on first use and then kept by the box. It holds a reference back to the
// box, so the returned reference must not outlive the box.
audio::MusicListBox& GuiListBox::MusicList() {
    if (musicRows_ == nullptr) {
        musicRows_ = std::make_unique<MusicRows>(*this);
    }
    return *musicRows_;
}

GuiListBox::GuiListBox(const foundation::Rect& rectangle, const foundation::Rect& bar,
                       std::string_view list_name, std::int32_t row_height, std::int32_t visible_rows) {
    gLists.Bump();
    rect = rectangle;
    relativeRect = rectangle;
    kind = kKindListBox;
    // Kept even while there is no scroll bar, because UpdateScrollBar builds the bar from it once
    // the rows outgrow the box.
    barRect = bar;
    name = list_name;
    rowHeight = row_height;
    visibleRows = visible_rows;
}

GuiListBox::~GuiListBox() {
    gLists.Bump();
}

void GuiListBox::AddTextRow(std::int32_t row, std::int32_t x, std::int32_t width, std::int32_t height,
                            std::uint32_t text_flags, std::int32_t font_slot, std::uint32_t colour,
                            const char* text, bool new_row) {
    gLists.Bump();
    // Null text is treated as empty; the conversion is bounded by the size of this buffer.
    char16_t wide[kListRowTextUnits] = {};
    foundation::EngineTextToWideBuffer(text != nullptr ? text : "", wide, kListRowTextUnits);
    AddWideTextRow(row, x, width, height, text_flags, font_slot, colour, wide, new_row);
}

void GuiListBox::AddWideTextRow(std::int32_t row, std::int32_t x, std::int32_t width, std::int32_t /*height*/,
                                std::uint32_t text_flags, std::int32_t font_slot, std::uint32_t colour,
                                std::u16string_view text, bool new_row) {
    gLists.Bump();
    // Cut to the same limit as the narrow path, one unit less than kListRowTextUnits, before the
    // text is fitted to the cell width.
    std::u16string shown(text.substr(0, std::min(text.size(), kListRowTextUnits - 1)));
    FitTextToWidth(shown, font_slot, width);
    // Placed by absolute row, as if the list were scrolled to the top: with rect.top 100 and
    // rowHeight 20, row 3 starts at 160. PlaceRows corrects this after scrolling.
    const std::int32_t top = rect.top + row * rowHeight;
    auto leaf = std::make_unique<GuiText>(
        foundation::Rect{rect.left + x, top, rect.left + x + width, top + rowHeight}, nullptr, font_slot,
        colour, text_flags);
    leaf->ownText = std::move(shown);
    leaf->cached = false;
    cells.push_back({std::move(leaf), row, true, 0});
    // Pass false to put a further cell into a row already counted; counting it twice would
    // lengthen the scroll range.
    if (new_row) {
        ++rowCount;
    }
    UpdateScrollBar();
    visibleCount = std::min(visibleRows, rowCount);
    Invalidate();
}

// Does not raise rowCount, so the picture needs a text row with the same number that was added
// with new_row set.
void GuiListBox::AddImageRow(std::int32_t row, std::int32_t x, std::string_view sprite) {
    gLists.Bump();
    const std::int32_t top = rect.top + row * rowHeight;
    auto image = std::make_unique<GuiImage>(foundation::Rect{rect.left + x, top, rect.left + x, top}, sprite);
    cells.push_back({std::move(image), row, true, 0});
}

void GuiListBox::AddButtonCell(std::int32_t row, std::int32_t x, std::string_view image, std::int32_t value) {
    gLists.Bump();
    // A row has at most one button. One kept hidden by Clear is shown again with the new value,
    // and x and image matter only when a button is created.
    for (GuiListCell& cell : cells) {
        if (cell.row == row && IsButton(cell)) {
            cell.value = value;
            cell.shown = true;
            return;
        }
    }
    const std::int32_t top = rect.top + row * rowHeight;
    auto button = std::make_unique<GuiButton>(foundation::Rect{rect.left + x, top, rect.left + x, top}, image,
                                              "None", "NONE", "NONE");
    button->autoRepeat = false;
    button->SetVisible(true);
    cells.push_back({std::move(button), row, true, value});
}

// Consumes the press, so a click is returned once. When it returns false, value is left untouched.
bool GuiListBox::TakeButtonClick(std::int32_t row, std::int32_t& value) {
    gLists.Bump();
    for (GuiListCell& cell : cells) {
        if (cell.row == row && IsButton(cell) && cell.widget->pressed) {
            value = cell.value;
            cell.widget->pressed = false;
            return true;
        }
    }
    return false;
}

// With keep_buttons the button cells survive but are hidden until AddButtonCell claims them again;
// otherwise every cell goes. The selection is not touched, so old row numbers stay in it until
// ClearSelection or a new selection.
void GuiListBox::DestroyCells(bool keep_buttons) {
    std::erase_if(cells,
                  [keep_buttons](const GuiListCell& cell) { return !keep_buttons || !IsButton(cell); });
    for (GuiListCell& cell : cells) {
        cell.shown = false;
    }
    firstVisible = 0;
    visibleCount = 0;
    rowCount = 0;
}

void GuiListBox::Clear() {
    gLists.Bump();
    DestroyCells(true);
    scrollBar.reset();
    Invalidate();
}

void GuiListBox::ClearSelection() {
    gLists.Bump();
    selection.clear();
}

void GuiListBox::SelectRow(std::int32_t row, bool replace) {
    gLists.Bump();
    if (cells.empty()) {
        return;
    }
    // A row past the end becomes the last one: with 4 rows, row 6 selects row 3. Clicks in the
    // empty space below the rows rely on this.
    row = std::min(row, rowCount - 1);
    if (!multiSelect || replace) {
        selection.assign(1, row);
        return;
    }
    const auto at = std::find(selection.begin(), selection.end(), row);
    if (at != selection.end()) {
        // Toggling never empties the selection: from {2, 5}, toggling 5 leaves {2}, and toggling 2
        // again changes nothing.
        if (selection.size() > 1) {
            selection.erase(at);
        }
        return;
    }
    selection.push_back(row);
    // Sorted so that FirstSelected and NextSelected walk the rows from top to bottom.
    std::sort(selection.begin(), selection.end());
}

// Advances the cursor before reading, so it continues after FirstSelected: for {2, 5} the calls
// give 2, then 5, then -1. A cursor set to -1 makes the next call return the first selected row.
std::int32_t GuiListBox::NextSelected() {
    gLists.Bump();
    ++selectionCursor;
    if (selectionCursor < 0 || static_cast<std::size_t>(selectionCursor) >= selection.size()) {
        return -1;
    }
    return selection[static_cast<std::size_t>(selectionCursor)];
}

std::int32_t GuiListBox::FirstSelected() {
    gLists.Bump();
    selectionCursor = 0;
    return selection.empty() ? -1 : selection.front();
}

void GuiListBox::ScrollTo(std::int32_t row) {
    gLists.Bump();
    // Only the lower end is limited here; ScrollToRow works out the last page itself.
    firstVisible = std::max(row, 0);
    if (scrollBar != nullptr) {
        // The bar must be moved too, or the next Tick would see a different position and scroll
        // the rows back.
        scrollBar->SetPosition(firstVisible);
    }
    PlaceRows();
}

void GuiListBox::ScrollToRow(std::int32_t row) {
    gLists.Bump();
    if (row < firstVisible) {
        ScrollTo(row);
    }
    if (row >= firstVisible + visibleCount) {
        // Scrolls just far enough to make the row the last visible one: with 5 visible rows, row 7
        // gives a first row of 3. A row past the end shows the last page, and a negative result,
        // when the rows all fit, becomes 0 in ScrollTo.
        ScrollTo(row >= rowCount ? rowCount - visibleRows : row - visibleCount + 1);
    }
}

// Keeps the rule that a bar exists only while rowCount exceeds visibleRows. A new bar starts at
// the current firstVisible and takes over the box's visibility.
void GuiListBox::UpdateScrollBar() {
    if (rowCount > visibleRows) {
        if (scrollBar != nullptr) {
            scrollBar->SetTotal(rowCount);
        } else {
            scrollBar =
                std::make_unique<GuiScrollBar>(barRect, firstVisible, rowCount, visibleRows, kScrollBarTag);
            scrollBar->SetVisible(visible);
        }
    } else {
        scrollBar.reset();
    }
}

// Moves only cells inside the window and keeps their left edge. Rows outside it keep stale
// positions, which does not show because Refresh paints window rows only.
void GuiListBox::PlaceRows() {
    for (std::int32_t i = 0; i < visibleCount; ++i) {
        for (GuiListCell& cell : cells) {
            if (cell.row == firstVisible + i) {
                cell.widget->SetPosition(cell.widget->rect.left, rect.top + i * rowHeight);
            }
        }
    }
}

bool GuiListBox::IsSelected(std::int32_t row) const {
    return std::find(selection.begin(), selection.end(), row) != selection.end();
}

// Paints the scroll bar alone; the rows are painted by Refresh.
void GuiListBox::Draw() {
    gLists.Bump();
    if (scrollBar != nullptr) {
        scrollBar->Draw();
    }
}

void GuiListBox::Refresh() {
    gLists.Bump();
    if (scrollBar != nullptr) {
        scrollBar->Refresh();
    }
    for (std::int32_t r = firstVisible; r < firstVisible + visibleCount; ++r) {
        const bool selected = IsSelected(r);
        if (selected) {
            // The band is placed by screen slot, not by row number, and is filled before the cells
            // so that they lie on top of it.
            const std::int32_t band = rect.top + (r - firstVisible) * rowHeight;
            render::LiveCanvas canvas;
            canvas.FillRect(rect.left, band, rect.right, band + rowHeight, PackScreenColour(26, 219, 123));
        }
        for (GuiListCell& cell : cells) {
            if (cell.row != r) {
                continue;
            }
            GuiWidget& widget = *cell.widget;
            if (widget.kind == kKindImage) {
                // Picture cells show selection through their sprite: frame 1 when selected, frame
                // 0 otherwise.
                static_cast<GuiImage&>(widget).SetFrame(selected ? 1 : 0);
                widget.Draw();
            } else if (widget.kind != kKindButton) {
                widget.Refresh();
            } else if (cell.shown) {
                widget.Invalidate();
                widget.Draw();
            }
        }
    }
}

void GuiListBox::SetVisible(bool on) {
    gLists.Bump();
    visible = on;
    if (scrollBar != nullptr) {
        scrollBar->SetVisible(on);
    }
    // Hiding also drops the buttons that Clear would keep and resets the row counts and scroll
    // position.
    if (!on) {
        DestroyCells(false);
    }
}

bool GuiListBox::MouseEvent(std::int32_t x, std::int32_t y, std::int32_t state) {
    gLists.Bump();
    // A double click lasts only until the next mouse event, so it must be taken before then.
    doubleClicked = false;
    if (scrollBar != nullptr && scrollBar->MouseEvent(x, y, state)) {
        return true;
    }
    for (GuiListCell& cell : cells) {
        if (IsButton(cell) && cell.shown && cell.widget->MouseEvent(x, y, state)) {
            return true;
        }
    }
    if (!mouseSelect) {
        return false;
    }
    // A row height of 0 (a layout's) selects no row rather than divide by it.
    if (state != kPointerPressed || !HitTest(x, y) || rowHeight <= 0) {
        clickPending = false;
        return false;
    }
    // Turns the pointer into a row: with rect.top 100, rowHeight 20 and y 145, the offset is 45 /
    // 20 = 2, and with firstVisible 3 that is row 5.
    const auto offset = static_cast<std::uint32_t>(y - rect.top) / static_cast<std::uint32_t>(rowHeight);
    const std::int32_t row = firstVisible + static_cast<std::int32_t>(offset);
    // Ctrl toggles the row when multiSelect is on and otherwise selects it alone. It also drops a
    // pending click, so a Ctrl click never starts a double click.
    if (CtrlHeld()) {
        SelectRow(row, false);
        clickPending = false;
        return true;
    }
    SelectRow(row, true);
    // The first press starts the timer that Tick advances; a second press inside
    // kDoubleClickWindow sets doubleClicked and ends the pair.
    if (!clickPending) {
        clickPending = true;
        clickTimer = 0.0f;
    } else if (clickTimer < kDoubleClickWindow) {
        clickPending = false;
        doubleClicked = true;
    }
    return true;
}

bool GuiListBox::MouseWheel(std::int32_t x, std::int32_t y, std::int32_t wheel) {
    gLists.Bump();
    // The wheel works over the rows as well as over the bar, but without a bar there is nothing to
    // scroll and the event is left to others.
    if (scrollBar == nullptr || (!HitTest(x, y) && !scrollBar->HitTest(x, y))) {
        return false;
    }
    return scrollBar->MouseWheel(x, y, wheel);
}

void GuiListBox::Tick(float dt) {
    gLists.Bump();
    if (scrollBar != nullptr) {
        scrollBar->Tick(dt);
        // The bar changes its own position on mouse and wheel input; the rows follow here, at the
        // next Tick.
        if (scrollBar->position != firstVisible) {
            firstVisible = scrollBar->position;
            PlaceRows();
        }
    }
    for (GuiListCell& cell : cells) {
        cell.widget->Tick(dt);
    }
    if (clickPending) {
        clickTimer += dt;
    }
}

void GuiListBox::MoveBy(std::int32_t dx, std::int32_t dy) {
    gLists.Bump();
    GuiLeaf::MoveBy(dx, dy);
    // Moved along with the box so that a scroll bar created later appears at the new place.
    barRect.left += dx;
    barRect.right += dx;
    barRect.top += dy;
    barRect.bottom += dy;
    if (scrollBar != nullptr) {
        scrollBar->MoveBy(dx, dy);
    }
    for (GuiListCell& cell : cells) {
        cell.widget->MoveBy(dx, dy);
    }
}

void GuiListBox::Invalidate() {
    gLists.Bump();
    GuiLeaf::Invalidate();
    for (GuiListCell& cell : cells) {
        cell.widget->Invalidate();
    }
}

}  // namespace tdm::ui
