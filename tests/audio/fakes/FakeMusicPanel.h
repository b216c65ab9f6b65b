// The music panel's GUI for the music player's tests: a list box that keeps
// every row item it is given and a selection, and a host that records the
// button states and the dialogs closed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "audio/MusicPanelHost.h"

namespace tdm::audio::test {

// A row is made up of several items that share the same row number. AddTextRow fills this struct
// by position, so fields that change places here must change there too.
struct FakeRowItem {
    std::int32_t row = 0;
    std::int32_t x = 0;
    bool text = true;  // a text item, else an image
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t style = 0;
    bool current = false;
    std::uint32_t colour = 0;
    std::string value;  // the text or the sprite name
    // Marks the item that starts a row. RowCount counts these marks, and AddImageRow leaves it
    // false.
    bool newRow = false;
};

class FakeListBox final : public MusicListBox {
public:
    // Drops the items only. The selection, the cursor and the scroll position stay, so a test can
    // see whether the player resets them itself.
    void Clear() override { items.clear(); }
    void ClearSelection() override { selection.clear(); }
    void AddTextRow(std::int32_t row, std::int32_t x, std::int32_t width, std::int32_t height, std::int32_t style,
                    bool current, std::uint32_t colour, std::string_view text, bool new_row) override {
        // The text is copied, because a string_view may not outlive the call.
        items.push_back({row, x, true, width, height, style, current, colour, std::string(text), new_row});
    }
    void AddImageRow(std::int32_t row, std::int32_t x, std::string_view sprite) override {
        FakeRowItem item;
        item.row = row;
        item.x = x;
        item.text = false;
        item.value = std::string(sprite);
        items.push_back(item);
    }
    // Picks the nearest existing row: with rows 0 to 2, row 5 selects 2 and row -1 selects 0. On
    // an empty list nothing is selected, though replace still clears the old selection.
    void SelectRow(std::int32_t row, bool replace) override {
        if (replace) {
            selection.clear();
        }
        // Stays -1 for an empty list, which also keeps std::clamp from getting an upper bound
        // below its lower one.
        std::int32_t last = -1;
        for (const FakeRowItem& item : items) {
            last = std::max(last, item.row);
        }
        if (last >= 0) {
            selection.insert(std::clamp(row, 0, last));
        }
    }
    // Moves the first visible row and logs "to N", while ScrollToRow only logs "row N". Neither
    // checks that the row exists.
    void ScrollTo(std::int32_t row) override {
        firstVisible = row;
        scrolls.push_back("to " + std::to_string(row));
    }
    void ScrollToRow(std::int32_t row) override { scrolls.push_back("row " + std::to_string(row)); }
    void SetMultipleSelection(bool on) override { multiple = on; }
    // Ascending and without duplicates, whatever the order of selecting, because the rows are kept
    // in a set.
    std::vector<std::int32_t> Selection() const override { return {selection.begin(), selection.end()}; }
    std::int32_t FirstVisibleRow() const override { return firstVisible; }
    // Reads and clears in one step, so a double click set by a test is reported once.
    bool TakeDoubleClick() override { return std::exchange(doubleClick, false); }
    bool MultipleSelection() const override { return multiple; }
    std::int32_t VisibleRows() const override { return visibleRows; }
    std::int32_t RowCount() const override {
        // Counts starting items, not row numbers: a text item with newRow set and an image beside
        // it make one row but two cells.
        return static_cast<std::int32_t>(std::count_if(items.begin(), items.end(),
                                                       [](const FakeRowItem& item) { return item.newRow; }));
    }
    std::int32_t CellCount() const override { return static_cast<std::int32_t>(items.size()); }
    // With the default of 8 visible rows, the bar appears from the ninth row on.
    bool HasScrollBar() const override { return RowCount() > visibleRows; }
    std::int32_t SelectionCursor() const override { return cursor; }
    void SetSelectionCursor(std::int32_t value) override { cursor = value; }
    bool ClickPending() const override { return clickPending; }
    void SetClickPending(bool pending) override { clickPending = pending; }

    // The items of one row, in the order added.
    std::vector<FakeRowItem> Row(std::int32_t row) const {
        std::vector<FakeRowItem> out;
        for (const FakeRowItem& item : items) {
            if (item.row == row) {
                out.push_back(item);
            }
        }
        // These are copies, so they stay valid after a Clear.
        return out;
    }

    std::vector<FakeRowItem> items;
    std::set<std::int32_t> selection;
    std::int32_t firstVisible = 0;
    std::vector<std::string> scrolls;
    bool multiple = false;
    bool doubleClick = false;
    std::int32_t visibleRows = 8;
    std::int32_t cursor = 0;
    bool clickPending = false;
};

class FakeMusicPanelHost final : public MusicPanelHost {
public:
    MusicListBox* FindListBox(std::string_view name) override {
        // Recorded before the outcome is known, so failed lookups are listed too.
        lookups.emplace_back(name);
        // Wins even when hasListBox is false.
        if (other != nullptr) {
            return other;
        }
        return hasListBox ? &listBox : nullptr;
    }
    void EnableButton(std::string_view action) override {
        // The map keeps just the last state and buttonCalls the order and the repeats. An action
        // that was not touched is missing from the map, which differs from being disabled.
        enabled[std::string(action)] = true;
        buttonCalls.push_back("enable " + std::string(action));
    }
    void DisableButton(std::string_view action) override {
        enabled[std::string(action)] = false;
        buttonCalls.push_back("disable " + std::string(action));
    }
    bool CloseDialog(std::string_view name) override {
        closed.emplace_back(name);
        // Reports success for any name, open or not.
        return true;
    }

    FakeListBox listBox;
    bool hasListBox = true;
    // Not owned: the test must keep it alive while the host may hand it out.
    MusicListBox* other = nullptr;  // when set, found in place of listBox
    std::vector<std::string> lookups;
    std::map<std::string, bool> enabled;  // the last state set per action
    std::vector<std::string> buttonCalls;
    std::vector<std::string> closed;
};

}  // namespace tdm::audio::test
