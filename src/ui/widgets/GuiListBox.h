// A list box (kind 22): rows of fixed height, of which a window of
// `visibleRows` is on screen, with a vertical scroll bar while there are more
// rows. Owners fill it row by row with texts, pictures and small buttons (the
// save and load slot lists, the play list, the message list with its GOTO
// buttons) and read back the selection; the GUI manager finds list boxes by
// name (GUIManager::FindListBox).
//
// A row may hold several cells; rowCount counts the text cells added with
// the newRow flag. The list box owns its cells and its scroll bar. Clear
// destroys the non-button cells and hides the buttons; the selection is the
// owner's to clear. A pending click ends with every left-button event but a
// press over the box, so a double click is two presses in a row within
// 0.25 s of Tick time.
//
// The music player sees the box through MusicList (the panel's "PlayList"):
// a row's style is the text's alignment and its current flag the font slot
// (1 for the current track).
//
// Main thread only; every operation bumps the counter "ui.gui-lists".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/widgets/GuiWidget.h"

namespace tdm::audio {
class MusicListBox;
}

namespace tdm::ui {

class GuiScrollBar;

// Texts of rows are built in this many UTF-16 units, the terminator included;
// longer ones are cut.
inline constexpr std::size_t kListRowTextUnits = 512;
inline constexpr float kDoubleClickWindow = 0.25f;

struct GuiListCell {
    std::unique_ptr<GuiWidget> widget;  // a GuiText, a GuiImage or a GuiButton
    std::int32_t row = 0;
    bool shown = true;
    std::int32_t value = 0;  // button cells: what TakeButtonClick hands back
};

class GuiListBoxData : public GuiWidget {
public:
    using GuiWidget::GuiWidget;

    foundation::Rect barRect;
    std::string name;
    bool multiSelect = false;
    bool mouseSelect = true;
    std::int32_t rowHeight = 0;
    std::int32_t visibleRows = 0;
    std::int32_t firstVisible = 0;
    std::int32_t visibleCount = 0;
    std::vector<GuiListCell> cells;
    std::vector<std::int32_t> selection;  // ascending with multiSelect
    std::int32_t selectionCursor = 0;
    std::int32_t rowCount = 0;
    std::unique_ptr<GuiScrollBar> scrollBar;  // while rowCount > visibleRows
    float clickTimer = 0.0f;
    bool clickPending = false;
    bool doubleClicked = false;
};

class GuiListBox final : public GuiLeaf<GuiListBoxData> {
public:
    GuiListBox(const foundation::Rect& rectangle, const foundation::Rect& bar, std::string_view name,
               std::int32_t row_height, std::int32_t visible_rows);
    ~GuiListBox() override;

    // A text in the engine's 8-bit code page (converted to UTF-16) or in
    // UTF-16, cut to 511 units, shortened with "..." to `width` in the font
    // of `font_slot`, as a live GuiText at (left + x, top + row x rowHeight)
    // with the alignment `text_flags`. `height` plays no part. new_row adds
    // one to rowCount. Then the scroll bar follows rowCount.
    void AddTextRow(std::int32_t row, std::int32_t x, std::int32_t width, std::int32_t height,
                    std::uint32_t text_flags, std::int32_t font_slot, std::uint32_t colour, const char* text,
                    bool new_row);
    void AddWideTextRow(std::int32_t row, std::int32_t x, std::int32_t width, std::int32_t height,
                        std::uint32_t text_flags, std::int32_t font_slot, std::uint32_t colour,
                        std::u16string_view text, bool new_row);
    // A picture at (left + x, top + row x rowHeight); rowCount is not touched.
    void AddImageRow(std::int32_t row, std::int32_t x, std::string_view sprite);
    // The row's button cell gets the value and is shown again; without one a
    // button of the image is added at (left + x, top + row x rowHeight).
    void AddButtonCell(std::int32_t row, std::int32_t x, std::string_view image, std::int32_t value);
    // For the first button cell of the row that was clicked: its value,
    // the click taken back, true. Otherwise false.
    bool TakeButtonClick(std::int32_t row, std::int32_t& value);
    void Clear();
    void ClearSelection();
    // Nothing without cells; the row is limited to rowCount - 1. Replace (or
    // single selection): just that row. Otherwise a selected row is removed
    // unless it is the only one, another is added; the selection stays sorted.
    void SelectRow(std::int32_t row, bool replace);
    // The selected row after the cursor (the cursor advances first); -1 past
    // the end.
    std::int32_t NextSelected();
    // The first selected row, the cursor reset to it; -1 without a selection.
    std::int32_t FirstSelected();
    void ScrollTo(std::int32_t row);
    // Scrolls just far enough to show the row (at the bottom when below).
    void ScrollToRow(std::int32_t row);

    void Draw() override;
    void Refresh() override;
    void SetVisible(bool on) override;
    bool MouseEvent(std::int32_t x, std::int32_t y, std::int32_t state) override;
    bool MouseWheel(std::int32_t x, std::int32_t y, std::int32_t wheel) override;
    void Tick(float dt) override;
    void MoveBy(std::int32_t dx, std::int32_t dy) override;
    void Invalidate() override;
    const char* ClassName() const override { return "GuiListBox"; }

    // The box as the music player's play list; it lives as long as the box.
    audio::MusicListBox& MusicList();

private:
    class MusicRows;

    void UpdateScrollBar();
    void PlaceRows();
    bool IsSelected(std::int32_t row) const;
    void DestroyCells(bool keep_buttons);

    std::unique_ptr<MusicRows> musicRows_;
};

}  // namespace tdm::ui
