// What the music player asks of the GUI that shows its panel "MP3Panel": the
// panel's list box "PlayList" and the buttons bound to the panel's actions.
//
// The GUI manager implements both interfaces and hands its host to the music
// player; tests use the shared fakes of tests/audio/fakes/. Main thread only.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tdm::audio {

// The list box's operations and fields that the panel uses. Rows are
// numbered from 0; a row is made of items, each started by AddTextRow with
// `new_row` set and continued by the items added to the same row number.
class MusicListBox {
public:
    virtual ~MusicListBox() = default;
    // Removes every row (the selection stays unless cleared too).
    virtual void Clear() = 0;
    virtual void ClearSelection() = 0;
    virtual void AddTextRow(std::int32_t row, std::int32_t x, std::int32_t width, std::int32_t height,
                            std::int32_t style, bool current, std::uint32_t colour, std::string_view text,
                            bool new_row) = 0;
    virtual void AddImageRow(std::int32_t row, std::int32_t x, std::string_view sprite) = 0;
    // Selects the row (clamped to the last row); `replace` drops the others.
    virtual void SelectRow(std::int32_t row, bool replace) = 0;
    // Makes `row` the first visible row.
    virtual void ScrollTo(std::int32_t row) = 0;
    // Scrolls as little as needed for the row to be visible.
    virtual void ScrollToRow(std::int32_t row) = 0;
    virtual void SetMultipleSelection(bool on) = 0;
    // The selected rows in ascending order.
    [[nodiscard]] virtual std::vector<std::int32_t> Selection() const = 0;
    [[nodiscard]] virtual std::int32_t FirstVisibleRow() const = 0;
    // Whether a row was clicked twice within 0.25 s since the last call; the
    // flag is cleared by reading it.
    [[nodiscard]] virtual bool TakeDoubleClick() = 0;

    // ---- The state the harness's music checks read and set.
    [[nodiscard]] virtual bool MultipleSelection() const = 0;
    [[nodiscard]] virtual std::int32_t VisibleRows() const = 0;
    // The rows started by AddTextRow with `new_row` since the last Clear.
    [[nodiscard]] virtual std::int32_t RowCount() const = 0;
    // Every text, picture and button item held.
    [[nodiscard]] virtual std::int32_t CellCount() const = 0;
    // A scroll bar is shown while the rows do not fit.
    [[nodiscard]] virtual bool HasScrollBar() const = 0;
    // The read position of a walk through the selection.
    [[nodiscard]] virtual std::int32_t SelectionCursor() const = 0;
    virtual void SetSelectionCursor(std::int32_t cursor) = 0;
    // A first click that waits for a second one.
    [[nodiscard]] virtual bool ClickPending() const = 0;
    virtual void SetClickPending(bool pending) = 0;
};

class MusicPanelHost {
public:
    virtual ~MusicPanelHost() = default;
    // The list box of that name among all widgets, or null.
    [[nodiscard]] virtual MusicListBox* FindListBox(std::string_view name) = 0;
    // Every button bound to the action back to normal, respectively disabled.
    virtual void EnableButton(std::string_view action) = 0;
    virtual void DisableButton(std::string_view action) = 0;
    // Closes the open dialog of that name; false when it is not open.
    virtual bool CloseDialog(std::string_view name) = 0;
};

}  // namespace tdm::audio
