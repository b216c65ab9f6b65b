// A drop-down list (kind 2, the layout keyword ComboBox): a text area that
// shows the selected row, a drop button at its right end and, while open, a
// panel of rows below (or above) it with a scroll bar when there are more
// rows than maxRows.
//
// The list's name makes it one of thirteen kinds, which decide where the
// rows come from (the catalogue's browser lists, the display resolutions,
// the scenarios, the beers, the events of a show slot) and what a selection
// does: a GUI script value, a screen size, or a `set-beer` or `set-show`
// command for the building whose dialog is open (the host's current owner).
// The rows are filled at the first Tick after the list is shown; some kinds
// refill on every Tick. Containers draw kind-2 children last, so that an
// open panel lies over its neighbours.
//
// The list owns its rows, button, text area, panel and scroll bar. Main
// thread only; every operation bumps the counter "ui.gui-combo".
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/widgets/GuiWidget.h"

namespace tdm::object {
struct Base;
}  // namespace tdm::object

namespace tdm::ui {

class GuiButton;
class GuiMainItem;
class GuiScrollBar;

// The list kinds by name (case-insensitive); an unknown name is kind 0.
enum GuiListKind : std::int32_t {
    kListGuestFilter = 0,
    kListResolution = 1,
    kListCellPaint = 2,
    kListScenario = 3,
    kListBeer = 4,
    kListTest = 5,
    kListBuildingFilter = 6,
    kListStaffFilter = 7,
    kListStaffHire = 8,
    kListEventType0 = 9,
    kListEventType1 = 10,
    kListEventType2 = 11,
    kListCocktail = 12,
};
[[nodiscard]] std::int32_t GuiListKindOfName(std::string_view name);

// The value of the "in progress" row of an event list.
inline constexpr std::int32_t kEventInProgressValue = 6;

// One row: a separator has no text and the value -1.
struct GuiListRow {
    std::optional<std::u16string> text;
    std::int32_t value = 0;
};

class GuiListData : public GuiWidget {
public:
    using GuiWidget::GuiWidget;

    std::int32_t open = 0;
    std::int32_t listKind = kListGuestFilter;
    std::int32_t colourVariant = 0;
    std::int32_t fontSlot = 0;
    std::uint32_t textColour = 0;
    std::int32_t selected = 0;
    std::int32_t hoverRow = 0;
    std::unique_ptr<GuiScrollBar> scrollBar;
    std::unique_ptr<GuiMainItem> panel;
    std::unique_ptr<GuiMainItem> textArea;
    std::int32_t firstVisible = 0;
    std::int32_t rowHeight = 0;
    std::int32_t maxRows = 0;
    std::vector<GuiListRow> rows;
    std::unique_ptr<GuiButton> button;
    bool needsFill = true;
    std::int32_t dropUp = 0;
};

class GuiList final : public GuiLeaf<GuiListData> {
public:
    // The rectangle, the name, the row colour (0xRRGGBB), the font slot of
    // the rows, the rows shown at most, the colour variant 0-2 (button and
    // text-area sheets) and the drop-up flag.
    GuiList(const foundation::Rect& rectangle, std::string_view name, std::uint32_t text_colour,
            std::int32_t font_slot, std::int32_t max_rows, std::int32_t colour_variant, std::int32_t drop_up);
    ~GuiList() override;

    // A row of the text-table text of the key; value -1 makes a separator.
    void AddRow(const char* key, std::int32_t value);
    void AddWideRow(std::u16string_view text, std::int32_t value);
    void ClearRows();

    void Open();
    void Close();
    // The row under a screen y of the open panel (unsigned arithmetic, as the
    // panel's rows are counted from its top).
    [[nodiscard]] std::int32_t RowAt(std::int32_t y) const;
    // Selects a row: a resolution row asks for its screen size; every other
    // kind applies its action (ApplySelection).
    void Select(std::int32_t row);
    void ApplySelection(std::int32_t value);

    void Draw() override;
    void Refresh() override;
    void SetVisible(bool on) override;
    bool MouseEvent(std::int32_t x, std::int32_t y, std::int32_t state) override;
    bool MouseWheel(std::int32_t x, std::int32_t y, std::int32_t wheel) override;
    void Tick(float dt) override;
    void SetParentOrigin(std::int32_t x, std::int32_t y) override;
    void MoveBy(std::int32_t dx, std::int32_t dy) override;
    void Invalidate() override;
    const char* ClassName() const override { return "GuiList"; }

private:
    void Fill();
    void FillBrowser(std::int32_t list);
    void FillResolutions();
    void FillBeers();
    void FillEvents(std::int32_t slot);
    void SelectValue(std::int32_t value);
    void Hide();
};

// What a selection of the value does in a list of the kind: a script value,
// a screen size, or a command for the host's current owner.
void ApplyListSelection(std::int32_t list_kind, std::int32_t value);

// The beer and show selections for a building without the mouse, as a
// beer list and the slot-1 event list would make them: the first offered
// beer that is not the building's, the first available event other than
// slot 1's. Each logs "autotest: FAILED GuiList command driver ..." and
// changes nothing when it cannot.
void DriveBeerSelection(std::int32_t building_id);
void DriveShowSelection(std::int32_t building_id);
// Installs both on the counters "GuiListBeer" and "GuiListShow"; true.
bool InstallGuiListDrivers();

}  // namespace tdm::ui
