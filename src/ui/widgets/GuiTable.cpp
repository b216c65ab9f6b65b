// The table: its gathers by kind, the scroll bar, the selection and the
// passes it drives through its columns.
#include "ui/widgets/GuiTable.h"

#include <algorithm>
#include <array>

#include "building/Building.h"
#include "content/BuildingDefinition.h"
#include "content/GuestDefinition.h"
#include "context/GameContext.h"
#include "context/commands/CommandQueue.h"
#include "context/commands/GameCommand.h"
#include "foundation/Counter.h"
#include "guest/Guest.h"
#include "object/Base.h"
#include "object/Manager.h"
#include "staff/Staff.h"
#include "ui/GuiGameCore.h"
#include "ui/GuiHost.h"
#include "ui/UiCounters.h"
#include "ui/controls/GuiScrollBar.h"
#include "ui/widgets/GuiTableColumn.h"
#include "ui/widgets/GuiTableSort.h"

namespace tdm::ui {
namespace {

foundation::Counter gTables(kCounterGuiTables);

// perObject decides how `rows` is read. When true it holds one object id per row; when false it
// holds just the owner's id, and rowCount comes from that owner's data.
struct KindRow {
    std::string_view name;
    std::int32_t kind;
    bool perObject;
};
// The constructor looks a table up here by its exact name. A name without an entry leaves
// tableKind and perObjectRows at their declared defaults.
constexpr std::array<KindRow, 9> kKinds = {{
    {"GUESTS", kTableGuests, true},
    {"BUILDINGS", kTableBuildings, true},
    {"COMMODITIES", kTableCommodities, false},
    {"DEBUG_INFO", kTableDebugInfo, false},
    {"SENT_INFO", kTableSentInfo, false},
    {"BUILDING_THOUGHTS", kTableBuildingThoughts, false},
    {"POWER_GENERATORS", kTablePowerGenerators, true},
    {"BUILDINGS_CLOSED_POWER", kTableClosedForPower, true},
    {"STAFF_LIST", kTableStaffList, true},
}};

// The class ids of the staff pages 0-5 (page 6 is all staff).
constexpr std::array<std::uint8_t, 6> kStaffPageClasses = {11, 10, 8, 9, 7, 12};
constexpr std::int32_t kAllStaffPage = 6;
constexpr std::int32_t kPowerGeneratorBehaviour = 27;
// Handed to the scroll bar's constructor when UpdateScroll makes one.
constexpr std::int32_t kScrollBarTag = 3;

// Script values are how the table talks to the interface script: 1 and 2 hold the guest and
// building filters, 10 the staff page, 6 receives the row count and 12 the selected id. Without a
// host the result is 0, which means no filter and no sort for guests and buildings, but page 0 for
// staff.
std::int32_t ScriptValue(std::int32_t index) {
    const GuiHost* host = GetGuiHost();
    return host != nullptr ? host->ScriptValue(index) : 0;
}

void SetScriptValue(std::int32_t index, std::int32_t value) {
    if (GuiHost* host = GetGuiHost()) {
        host->SetScriptValue(index, value);
    }
}

// An object waiting for death can still be found in the manager, so the gathers and RowObject both
// treat it as absent.
bool Live(const object::Base* object) {
    return object != nullptr && !object->waiting_for_death;
}

// Null for an owner that is not a building; the commodities gather then shows zero rows.
const content::BuildingDefinition* DefinitionOf(const object::Base* object) {
    const building::Building* building = building::AsBuilding(object);
    return building != nullptr ? building->definition : nullptr;
}

// The guest browser's rows for filter f: 3 men only, 4 women only.
std::vector<object::Base*> GatherGuests(const object::Manager& objects, std::int32_t f) {
    std::vector<object::Base*> out;
    for (object::Base* object : objects.guests()) {
        const guest::Guest* guest = guest::AsGuest(object);
        if (!Live(object) || guest == nullptr) {
            continue;
        }
        // Any gender value other than 0 counts as female. Filters other than 3 and 4 drop nobody
        // here, but Gather still passes them on to the sort.
        const bool female = guest->Type().gender != 0;
        if ((f == 3 && female) || (f == 4 && !female)) {
            continue;
        }
        out.push_back(object);
    }
    return out;
}

// The building browser's rows for filter f (19-25 filter, others keep all).
std::vector<object::Base*> GatherBuildings(const object::Manager& objects, std::int32_t f) {
    std::vector<object::Base*> out;
    for (object::Base* object : objects.buildings()) {
        const building::Building* building = building::AsBuilding(object);
        if (!Live(object) || building == nullptr) {
            continue;
        }
        const content::BuildingDefinition* type = building->definition;
        bool keep = true;
        // Filter 23 accepts a power of exactly 0 and rejects negative values. Filter 20 has no
        // case of its own and keeps every live building. A building without a definition fails 23,
        // 19, 21 and 22, yet can pass 24 and 25, which look only at whether it is open.
        switch (f) {
            case 23:
                keep = type != nullptr && type->power >= 0;
                break;
            case 24:
                keep = building->IsOpen();
                break;
            case 25:
                keep = !building->IsOpen();
                break;
            case 19:
            case 21:
            case 22:
                keep = type != nullptr && type->commodity_count >= 1;
                break;
            default:
                break;
        }
        if (keep) {
            out.push_back(object);
        }
    }
    return out;
}

// Sacked staff are left out of every page. Pages 0-5 keep one class and come out in ascending id
// order, so rows hold their places between gathers; page 6 keeps all classes and leaves the order
// to GuiSortRealStaff.
std::vector<object::Base*> GatherStaff(const object::Manager& objects, std::int32_t page) {
    std::vector<object::Base*> out;
    for (object::Base* object : objects.GetStaff()) {
        const staff::Staff* member = staff::AsStaff(object);
        if (!Live(object) || member == nullptr || member->sacked != 0) {
            continue;
        }
        // The range tests must stay ahead of the array access, since the page comes from a script
        // value. Page 2 keeps objects of type 8; a page such as -1 or 7 keeps nobody.
        if (page != kAllStaffPage &&
            (page < 0 || page >= static_cast<std::int32_t>(kStaffPageClasses.size()) ||
             object->type != kStaffPageClasses[static_cast<std::size_t>(page)])) {
            continue;
        }
        out.push_back(object);
    }
    if (page == kAllStaffPage) {
        GuiSortRealStaff(out);
    } else if (!out.empty()) {
        std::sort(out.begin(), out.end(),
                  [](const object::Base* a, const object::Base* b) { return a->id < b->id; });
    }
    return out;
}

}  // namespace

// Moves one hour around the clock: later turns 23 into 0, earlier turns 0 into 23. Going earlier,
// negative hours and those from 32 up also become 23.
std::int32_t ShiftedStaffHour(std::int32_t hour, bool later) {
    if (later) {
        return hour == 23 ? 0 : hour + 1;
    }
    return hour > 0 && hour < 32 ? hour - 1 : 23;
}

// Moves both ends of the shift by an hour, so its length stays the same: 16 to 23 becomes 17 to 0
// when later. The staff member is not written here; the new hours travel in a command, computed
// from the hours held at the time of the call.
void PushStaffShift(object::Base& object, bool later) {
    const staff::Staff* member = staff::AsStaff(&object);
    if (member == nullptr) {
        return;
    }
    game::GameCommand command = game::commands::SetStaffShift{game::CommandObjectId::FromObject(object.id),
                                                              ShiftedStaffHour(member->start_time, later),
                                                              ShiftedStaffHour(member->end_time, later)};
    // The control core takes the command when there is one; the global queue is the fallback. Just
    // one branch runs, so the command is moved from once.
    GuiHost* host = GetGuiHost();
    if (GuiGameCore* core = host != nullptr ? host->ControlCore() : nullptr) {
        core->PushCommand(std::move(command));
    } else {
        game::CommandQueue::Get().Push(std::move(command));
    }
}

// The rectangles start out equal to their relative copies. SetParentOrigin later rebuilds the
// absolute scroll rectangle from the relative one, which therefore has to stay unmoved.
GuiTable::GuiTable(const foundation::Rect& rectangle, const foundation::Rect& scroll_rect,
                   std::string_view table_name, std::int32_t row_height, std::int32_t max_rows,
                   bool selectable_rows) {
    gTables.Bump();
    rect = rectangle;
    relativeRect = rectangle;
    kind = kKindTable;
    name = table_name;
    rowHeight = row_height;
    maxRows = max_rows;
    selectable = selectable_rows;
    scrollRect = scroll_rect;
    scrollRectRelative = scroll_rect;
    for (const KindRow& row : kKinds) {
        if (row.name == table_name) {
            tableKind = row.kind;
            perObjectRows = row.perObject;
        }
    }
}

GuiTable::~GuiTable() {
    gTables.Bump();
}

// The id is looked up again on each call instead of keeping a pointer, so an object that died
// since the last gather gives null rather than a dangling pointer. Columns must therefore accept a
// null object for a row.
object::Base* GuiTable::RowObject(std::int32_t row) const {
    const std::int32_t id = RowId(row);
    const object::Manager* objects = game::GetObjectManager();
    object::Base* object = id >= 0 && objects != nullptr ? objects->FindById(id) : nullptr;
    return Live(object) ? object : nullptr;
}

// Returns -1 for no row. In an owner table each row answers with the same id: with `rows` holding
// just 42, rows 0 and 5 both give 42, and the row is not checked against rowCount. Per-object
// tables check the upper bound.
std::int32_t GuiTable::RowId(std::int32_t row) const {
    if (rows.empty() || row < 0) {
        return -1;
    }
    if (!perObjectRows) {
        return rows[0];
    }
    return static_cast<std::size_t>(row) < rows.size() ? rows[static_cast<std::size_t>(row)] : -1;
}

// For per-object kinds only, where rowCount equals the number of ids. The owner kinds set rowCount
// themselves.
void GuiTable::StoreRows(const std::vector<object::Base*>& objects) {
    rows.clear();
    for (const object::Base* object : objects) {
        rows.push_back(object->id);
    }
    rowCount = static_cast<std::int32_t>(rows.size());
}

// Rebuilds `rows` and rowCount for the table's kind. Both are emptied before the switch, so a
// missing manager or owner leaves an empty table instead of stale rows.
void GuiTable::Gather(float dt) {
    gTables.Bump();
    if (tableKind == kTableDebugInfo || tableKind == kTableSentInfo ||
        (tableKind == kTableGuests && !perObjectRows)) {
        return;  // these kinds gather nothing
    }
    // Building thoughts are gathered on every call. The other kinds wait until the summed dt
    // reaches the period, and the timer then restarts at 0, dropping any excess.
    if (tableKind != kTableBuildingThoughts) {
        refreshTimer += dt;
        if (refreshTimer < kTableGatherPeriod) {
            return;
        }
        refreshTimer = 0.0f;
    }
    const object::Manager* objects = game::GetObjectManager();
    GuiHost* host = GetGuiHost();
    object::Base* owner = host != nullptr ? host->CurrentOwner() : nullptr;
    rows.clear();
    rowCount = 0;
    switch (tableKind) {
        case kTableGuests: {
            const std::int32_t f = ScriptValue(1);
            std::vector<object::Base*> found =
                objects != nullptr ? GatherGuests(*objects, f) : std::vector<object::Base*>{};
            // Filter 0 skips the sort, so rows keep the order in which the manager lists them and
            // sortReversed has no effect.
            if (f != 0) {
                GuiSortRealGuests(found, f, sortReversed);
            }
            // The order matters: StoreRows sets the rowCount that UpdateScroll works from, and the
            // script then gets the same count.
            StoreRows(found);
            UpdateScroll();
            SetScriptValue(6, rowCount);
            break;
        }
        case kTableBuildings: {
            const std::int32_t f = ScriptValue(2);
            std::vector<object::Base*> found =
                objects != nullptr ? GatherBuildings(*objects, f) : std::vector<object::Base*>{};
            if (f != 0) {
                GuiSortRealBuildings(found, f, sortReversed);
            }
            StoreRows(found);
            UpdateScroll();
            SetScriptValue(6, rowCount);
            break;
        }
        case kTableCommodities:
            if (owner != nullptr) {
                // One id stands for all rows here. A building with 4 commodities gives one entry
                // in `rows` and a rowCount of 4, so `rows` can be non-empty while rowCount is 0.
                rows.assign(1, owner->id);
                const content::BuildingDefinition* type = DefinitionOf(owner);
                rowCount = type != nullptr ? type->commodity_count : 0;
            }
            UpdateScroll();
            break;
        // This kind does not go through UpdateScroll, so it gets no scroll bar; Tick and Prepare
        // limit the shown rows to maxRows.
        case kTableBuildingThoughts:
            if (owner != nullptr) {
                rows.assign(1, owner->id);
                const building::Building* building = building::AsBuilding(owner);
                rowCount = building != nullptr ? static_cast<std::int32_t>(building->thoughts.size()) : 0;
            }
            break;
        case kTablePowerGenerators:
        case kTableClosedForPower: {
            std::vector<object::Base*> found;
            if (objects != nullptr) {
                for (object::Base* object : objects->buildings()) {
                    const building::Building* building = building::AsBuilding(object);
                    if (!Live(object) || building == nullptr) {
                        continue;
                    }
                    const bool keep = tableKind == kTableClosedForPower
                                          ? building->closed_for_power
                                          : building->definition != nullptr &&
                                                building->definition->behavior == kPowerGeneratorBehaviour;
                    if (keep) {
                        found.push_back(object);
                    }
                }
            }
            StoreRows(found);
            UpdateScroll();
            break;
        }
        case kTableStaffList:
            StoreRows(objects != nullptr ? GatherStaff(*objects, ScriptValue(10))
                                         : std::vector<object::Base*>{});
            UpdateScroll();
            // The selection is a row index, and a new gather can put another person in that row,
            // so the id is published again each time.
            PublishSelection();
            break;
        default:
            break;
    }
}

// Keeps a scroll bar only while there are more rows than fit: with maxRows 10, the 11th row
// creates it and falling back to 10 removes it. Needs an up-to-date rowCount, and ends by fitting
// the selection to it.
void GuiTable::UpdateScroll() {
    if (maxRows < rowCount) {
        if (scrollBar != nullptr) {
            scrollBar->SetTotal(rowCount);
            // Read back after SetTotal so that the table follows the bar's position, whatever the
            // new total made of it.
            scrollPos = scrollBar->position;
        } else {
            scrollPos = 0;
            scrollBar = std::make_unique<GuiScrollBar>(scrollRect, 0, rowCount, maxRows, kScrollBarTag);
            scrollBar->SetVisible(visible);
        }
    } else if (scrollBar != nullptr) {
        // With all rows fitting, the view must return to the top; a leftover offset would make the
        // passes start beyond the first rows.
        scrollBar.reset();
        scrollPos = 0;
        visibleRows = rowCount;
    }
    KeepSelection();
}

// The order of the three steps matters. A selectable table without a selection takes row 0, a row
// past the end moves to the last one (7 of 5 rows becomes 4), and an empty table ends at -1 even
// though the first step may just have chosen 0.
void GuiTable::KeepSelection() {
    if (selectable && selectedRow < 0) {
        selectedRow = 0;
    }
    if (selectedRow >= rowCount) {
        selectedRow = rowCount - 1;
    }
    if (rowCount <= 0) {
        selectedRow = -1;
    }
}

void GuiTable::PublishSelection() {
    SetScriptValue(12, selectedRow >= 0 ? RowId(selectedRow) : -1);
}

// Each column runs a whole pass before the next one starts. NextRow follows each cell, also for a
// null object, so that the column's place stays in step with r.
void GuiTable::Draw() {
    gTables.Bump();
    if (rows.empty()) {
        return;
    }
    for (GuiTableColumn* column : columns) {
        column->BeginPass(visibleRows);
        for (std::int32_t r = scrollPos; r < scrollPos + visibleRows; ++r) {
            column->StaticCell(RowObject(r), perObjectRows, selectable && r == selectedRow);
            column->NextRow();
        }
    }
}

void GuiTable::Refresh() {
    gTables.Bump();
    if (rows.empty()) {
        return;
    }
    if (scrollBar != nullptr) {
        scrollBar->Refresh();
    }
    for (GuiTableColumn* column : columns) {
        column->BeginPass(visibleRows);
        for (std::int32_t r = scrollPos; r < scrollPos + visibleRows; ++r) {
            // Unlike StaticCell, LiveCell also gets r, the row's index in the whole table and not
            // its place on screen: with scrollPos 4 the top row is 4.
            column->LiveCell(RowObject(r), perObjectRows, r, selectable && r == selectedRow);
            column->NextRow();
        }
    }
}

// Gather comes first because visibleRows is derived from its rowCount, and the bar ticks before
// the columns so that they already work with the new scrollPos. There is no early return for an
// empty table: columns still get BeginPass with 0 rows.
void GuiTable::Tick(float dt) {
    gTables.Bump();
    Gather(dt);
    visibleRows = std::min(rowCount, maxRows);
    if (scrollBar != nullptr) {
        scrollBar->Tick(dt);
        scrollPos = scrollBar->position;
    }
    for (GuiTableColumn* column : columns) {
        column->BeginPass(visibleRows);
        for (std::int32_t r = scrollPos; r < scrollPos + visibleRows; ++r) {
            column->TickCell(RowObject(r), perObjectRows, r, dt);
            column->NextRow();
        }
    }
}

// The scroll bar is asked first, then the columns, and only an event none of them took can select
// a row. The result is false on every path, even when something took the event.
bool GuiTable::MouseEvent(std::int32_t x, std::int32_t y, std::int32_t state) {
    gTables.Bump();
    if (scrollBar != nullptr && scrollBar->MouseEvent(x, y, state)) {
        return false;
    }
    for (GuiTableColumn* column : columns) {
        if (column->MouseEvent(x, y, state)) {
            return false;
        }
    }
    // A row height of 0 from a layout selects no row rather than divide by it.
    if (!selectable || rows.empty() || state != kPointerPressed || rowHeight <= 0 || !HitTest(x, y)) {
        return false;
    }
    // The offset from the top gives the row on screen, and scrollPos makes it a table row: with
    // top 100, height 20 and scrollPos 4, a press at y 165 is 65 / 20 = 3, plus 4, so row 7.
    // Presses below the last row select the last one. With an owner but a rowCount of 0 this gives
    // -1, hence the check before RowId.
    const std::int32_t row = std::min((y - rect.top) / rowHeight + scrollPos, rowCount - 1);
    selectedRow = row;
    SetScriptValue(12, row >= 0 ? RowId(row) : -1);
    return false;
}

// The wheel works over the table as well as over the bar, and does nothing without a bar.
// scrollPos follows the bar at the next Tick or gather.
bool GuiTable::MouseWheel(std::int32_t x, std::int32_t y, std::int32_t wheel) {
    gTables.Bump();
    if (scrollBar == nullptr || (!HitTest(x, y) && !scrollBar->HitTest(x, y))) {
        return false;
    }
    return scrollBar->MouseWheel(x, y, wheel);
}

void GuiTable::SetVisible(bool on) {
    gTables.Bump();
    GuiLeaf::SetVisible(on);
    if (scrollBar != nullptr) {
        scrollBar->SetVisible(on);
    }
    for (GuiTableColumn* column : columns) {
        column->SetVisible(on);
    }
    if (on) {
        // Showing the table gathers at once; hiding emptied it, and the periodic gather could
        // otherwise leave it blank for up to a whole period.
        Prepare(GetGuiHost());
        Invalidate();
    } else {
        // With no rows, Draw and Refresh return early. The selection and the scroll bar are kept.
        visibleRows = 0;
        rowCount = 0;
        rows.clear();
    }
}

void GuiTable::Prepare(GuiHost*) {
    gTables.Bump();
    // Twice the period is enough to pass the timer test whatever has built up so far, so this
    // gather is never postponed.
    Gather(2.0f * kTableGatherPeriod);
    visibleRows = std::min(rowCount, maxRows);
    for (GuiTableColumn* column : columns) {
        column->SetShownRows(visibleRows);
    }
    Invalidate();
}

// Children that are not columns are ignored. The table keeps a plain pointer and does not delete
// the column in its destructor, so a column must stay alive as long as the table uses it. It takes
// over the table's row height, keeping cells in line with the row computed from a press.
void GuiTable::AddChild(GuiWidget* child) {
    gTables.Bump();
    if (auto* column = dynamic_cast<GuiTableColumn*>(child)) {
        columns.push_back(column);
        column->rowHeight = rowHeight;
    }
}

void GuiTable::SetParentOrigin(std::int32_t x, std::int32_t y) {
    gTables.Bump();
    GuiLeaf::SetParentOrigin(x, y);
    for (GuiTableColumn* column : columns) {
        column->SetParentOrigin(x, y);
    }
    if (scrollBar == nullptr) {
        // Built from the relative rectangle, so a second call replaces the origin instead of
        // adding to it: a relative left of 10 with x 100 gives 110 each time.
        scrollRect = {scrollRectRelative.left + x, scrollRectRelative.top + y, scrollRectRelative.right + x,
                      scrollRectRelative.bottom + y};
    }
}

void GuiTable::MoveBy(std::int32_t dx, std::int32_t dy) {
    gTables.Bump();
    GuiLeaf::MoveBy(dx, dy);
    // The rectangle moves even while a bar exists, because UpdateScroll uses it to place the next
    // bar it creates.
    scrollRect = {scrollRect.left + dx, scrollRect.top + dy, scrollRect.right + dx, scrollRect.bottom + dy};
    for (GuiTableColumn* column : columns) {
        column->MoveBy(dx, dy);
    }
    if (scrollBar != nullptr) {
        scrollBar->MoveBy(dx, dy);
    }
}

// Passed on to the bar and the columns, as they are separate widgets that the base call is not
// given.
void GuiTable::Invalidate() {
    gTables.Bump();
    GuiLeaf::Invalidate();
    if (scrollBar != nullptr) {
        scrollBar->Invalidate();
    }
    for (GuiTableColumn* column : columns) {
        column->Invalidate();
    }
}

}  // namespace tdm::ui
