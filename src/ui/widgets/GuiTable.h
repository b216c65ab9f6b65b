// A table (kind 7) shows game objects one per row, or the items of one
// object (a building's commodities or thoughts), with GuiTableColumn
// children (kind 15) built by the layout's COL commands.
//
// The table gathers its rows every 4 seconds of frame time, at once when it
// is shown and at its first tick; the guest and building browsers sort them
// by their filter kind, the staff list by job title or object id. Rows hold
// object ids, resolved with FindById at every pass: a row whose object has
// left the world draws empty and takes no click until the next gather. The
// selection (script value 12 holds its object id) and the scroll position
// survive a gather, kept in range; the rows do not survive hiding.
//
// The columns belong to the GUI manager's widget list, the table keeps a
// plain list of them; it owns its scroll bar. Main thread only; every
// operation bumps the counter "ui.gui-tables".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/widgets/GuiWidget.h"

namespace tdm::object {
struct Base;
}  // namespace tdm::object

namespace tdm::ui {

class GuiScrollBar;
class GuiTableColumn;

// Table kinds by table name.
enum TableKind : std::int32_t {
    kTableGuests = 0,
    kTableBuildings = 1,
    kTableCommodities = 2,
    kTableBuildingThoughts = 3,
    kTablePowerGenerators = 4,
    kTableClosedForPower = 5,
    kTableStaffList = 6,
    kTableDebugInfo = 7,
    kTableSentInfo = 8,
};

inline constexpr float kTableGatherPeriod = 4.0f;

class GuiTableData : public GuiWidget {
public:
    using GuiWidget::GuiWidget;

    std::string name;
    std::int32_t rowHeight = 0;
    std::int32_t scrollPos = 0;
    std::int32_t tableKind = kTableGuests;
    bool perObjectRows = false;
    std::int32_t rowCount = 0;
    std::unique_ptr<GuiScrollBar> scrollBar;
    std::int32_t maxRows = 0;
    std::vector<std::int32_t> rows;  // object ids (items of one object: its id alone)
    std::vector<GuiTableColumn*> columns;
    foundation::Rect scrollRect;
    foundation::Rect scrollRectRelative;
    std::int32_t visibleRows = 0;
    bool sortReversed = true;
    float refreshTimer = kTableGatherPeriod;
    bool selectable = false;
    std::int32_t selectedRow = -1;
};

class GuiTable final : public GuiLeaf<GuiTableData> {
public:
    GuiTable(const foundation::Rect& rectangle, const foundation::Rect& scroll_rect,
             std::string_view table_name, std::int32_t row_height, std::int32_t max_rows,
             bool selectable_rows);
    ~GuiTable() override;

    void Draw() override;
    void Refresh() override;
    void SetVisible(bool on) override;
    bool MouseEvent(std::int32_t x, std::int32_t y, std::int32_t state) override;
    bool MouseWheel(std::int32_t x, std::int32_t y, std::int32_t wheel) override;
    void Tick(float dt) override;
    void SetParentOrigin(std::int32_t x, std::int32_t y) override;
    void MoveBy(std::int32_t dx, std::int32_t dy) override;
    void Invalidate() override;
    // Appends a GuiTableColumn (other widgets are ignored) and gives it the row height.
    void AddChild(GuiWidget* child) override;
    void Prepare(GuiHost* host) override;
    const char* ClassName() const override { return "GuiTable"; }

    // The timed gather of the table's kind (every kind but 3, 7 and 8 waits
    // for 4 s of `dt`); Prepare passes 8.
    void Gather(float dt);
    // The object of shown row r: rows[r] with per-object rows, else rows[0];
    // null when it has left the world (or there is none).
    object::Base* RowObject(std::int32_t row) const;
    // The row's object id, -1 for none.
    std::int32_t RowId(std::int32_t row) const;

private:
    void StoreRows(const std::vector<object::Base*>& objects);
    void UpdateScroll();
    void KeepSelection();
    void PublishSelection();
};

// Shifts a staff member's hours one hour earlier or later as a
// "set-staff-shift" command: earlier, each hour h becomes h - 1 when
// 0 < h < 32, else 23; later, 23 becomes 0 and any other h + 1. Nothing for
// an object that is not staff.
void PushStaffShift(object::Base& member, bool later);
// One hour of PushStaffShift's step.
std::int32_t ShiftedStaffHour(std::int32_t hour, bool later);

}  // namespace tdm::ui
