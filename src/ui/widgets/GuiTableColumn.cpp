// The table's columns: their cell kinds, row buttons and adjusters, the
// filter cell and the cells of each pass.
#include "ui/widgets/GuiTableColumn.h"

#include <array>
#include <string_view>

#include "building/Building.h"
#include "content/gui/GuiContent.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "object/Base.h"
#include "object/Manager.h"
#include "render/canvas/LiveCanvas.h"
#include "staff/Staff.h"
#include "ui/GuiHost.h"
#include "ui/UiCounters.h"
#include "ui/controls/GuiButton.h"
#include "ui/controls/GuiNumberAdjust.h"
#include "ui/variables/GuiVariable.h"
#include "ui/widgets/CellText.h"
#include "ui/widgets/GuiBar.h"
#include "ui/widgets/GuiTable.h"
#include "ui/widgets/TableObjects.h"

namespace tdm::ui {
namespace {

// Draws and runs one table column, with the table calling in row by row. A pass starts with
// BeginPass, which brings the row widgets to the shown count and rewinds the row cursor, then
// makes one cell call per row, followed by NextRow. The live, static and tick cells all find their
// place from that cursor, rowY and rowIndex, so they depend on this order. Buttons and adjusters
// exist once per shown row, while the picture and the filter bar are single widgets moved from row
// to row. The filter kind last applied is kept in the game context rather than in the column.
foundation::Counter gTables(kCounterGuiTables);

// What a row button looks like and how it behaves; sprite and tooltip are both indices for
// GuiContent::GetButton. The name is matched here to build the button and again in RunButton to
// act on it, so a new button needs an entry in both places.
struct ButtonRow {
    std::string_view name;
    std::int32_t sprite;
    std::int32_t tooltip;
    bool autoRepeat;
};
// The two staff hour buttons are the ones that repeat; the GOTO buttons act once per press.
constexpr std::array<ButtonRow, 5> kButtons = {{
    {"GOTO", 0, 1, false},
    {"GOTO_THOUGHT", 0, 5, false},
    {"GOTO_HOME", 0, 4, false},
    {"STAFF_HOUR_DEC", 7, 2, true},
    {"STAFF_HOUR_INC", 6, 3, true},
}};

// Ties a filter kind to the variable its cell shows. The kind is also the sort key of the browser
// tables, so kind 19 shows BUILDING_INCOMETODAY$ here and orders the rows by income_today in
// GuiTableSort.cpp; a kind changed in one place must be changed in the other.
struct FilterRow {
    std::int32_t kind;
    std::int32_t shows;
    const char* variable;
    std::int32_t colourMode;
};
// In the order the rows are searched.
constexpr std::array<FilterRow, 28> kFilters = {{
    {1, FilterCell::kBar, "GUEST_HAPPY_VALUE", 1},
    {3, FilterCell::kBar, "GUEST_HAPPY_VALUE", 1},
    {4, FilterCell::kBar, "GUEST_HAPPY_VALUE", 1},
    {2, FilterCell::kText, "GUEST_CASH", 0},
    {7, FilterCell::kBar, "GUEST_DRUNK", 2},
    {8, FilterCell::kBar, "GUEST_DESIRE_RELEIF", 2},
    {9, FilterCell::kBar, "GUEST_ILL", 2},
    {10, FilterCell::kBar, "GUEST_OPINION_PRICE", 1},
    {11, FilterCell::kBar, "GUEST_OPINION_SAFETY", 1},
    {12, FilterCell::kBar, "GUEST_OPINION_CROWDING", 1},
    {13, FilterCell::kBar, "GUEST_OPINION_BEAUTY", 1},
    {14, FilterCell::kBar, "GUEST_OPINION_CLEANLINESS", 1},
    {15, FilterCell::kBar, "GUEST_OPINION_TOTTY", 1},
    {16, FilterCell::kBar, "GUEST_OPINION_VARIETY", 1},
    {6, FilterCell::kBar, "GUEST_DESIRE_HEADACHE", 2},
    {5, FilterCell::kBar, "GUEST_SUNBURNT_LEVEL", 2},
    {17, FilterCell::kNothing, "BUILDING_REPAIRSTATE", 0},
    {23, FilterCell::kText, "BUILDING_POWER", 0},
    {18, FilterCell::kText, "BUILDING_REPAIRSTATE", 0},
    {28, FilterCell::kText, "BUILDING_NUMFAULTS", 0},
    {19, FilterCell::kText, "BUILDING_INCOMETODAY$", 0},
    {20, FilterCell::kText, "BUILDING_COSTTODAY$", 0},
    {21, FilterCell::kText, "BUILDING_PROFITTODAY$", 0},
    {22, FilterCell::kText, "BUILDING_AVERAGEPROFIT$", 0},
    {26, FilterCell::kText, "BUILDING_AGE", 0},
    {27, FilterCell::kText, "BUILDING_NUMVISITS", 0},
    {24, FilterCell::kText, "BUILDING_OPENHOURS", 0},
    {25, FilterCell::kText, "BUILDING_OPENHOURS", 0},
}};

// Null for a name that is not in the table; SetShownRows then builds no buttons, and the size
// checks in the cell operations skip the column.
const ButtonRow* FindButton(std::string_view name) {
    for (const ButtonRow& row : kButtons) {
        if (row.name == name) {
            return &row;
        }
    }
    return nullptr;
}

// Cuts the prefix off only on a match and otherwise leaves the name untouched, so the constructor
// can try one prefix after another on the same view. A name shorter than the prefix simply fails
// to match, as substr clamps its length.
bool StripPrefix(std::string_view& name, std::string_view prefix) {
    if (name.substr(0, prefix.size()) != prefix) {
        return false;
    }
    name.remove_prefix(prefix.size());
    return true;
}

// The buffer has a fixed capacity, and its last character is forced to zero so that the conversion
// to a string ends inside it whatever was written.
std::u16string VariableText(object::Base& object, const std::string& variable) {
    char16_t text[object::kVariableTextCapacity] = {};
    object.GetVariableText(variable.c_str(), text);
    text[object::kVariableTextCapacity - 1] = 0;
    return text;
}

void MoveRect(foundation::Rect& rect, std::int32_t dx, std::int32_t dy) {
    rect.left += dx;
    rect.right += dx;
    rect.top += dy;
    rect.bottom += dy;
}

}  // namespace

// Chooses the cell kind from the prefix and builds the widgets that do not depend on the row
// count; buttons and adjusters wait for the first pass, when the row height and the number of rows
// are known. "VARIMG_" can be tested after "VAR_" because its fourth character differs.
GuiTableColumn::GuiTableColumn(const foundation::Rect& rectangle, std::string_view column_name,
                               std::int32_t font_slot, std::int32_t rgb, std::int32_t column_flag,
                               std::int32_t content_x) {
    gTables.Bump();
    rect = rectangle;
    relativeRect = rectangle;
    kind = kKindTableColumn;
    font = font_slot;
    colour = rgb;
    flag = column_flag;
    contentX = content_x;
    std::string_view stripped = column_name;
    if (StripPrefix(stripped, "VAR_")) {
        cellKind = kCellText;
    } else if (StripPrefix(stripped, "VARIMG_")) {
        cellKind = kCellPicture;
    } else if (StripPrefix(stripped, "FILTER_")) {
        cellKind = kCellFilter;
    } else if (StripPrefix(stripped, "NUMADJ_")) {
        cellKind = kCellAdjuster;
    } else {
        cellKind = kCellButton;
        // Any four characters may stand before a button's name. The minimum keeps remove_prefix
        // within the view for a shorter name, which ends up empty and matches no button.
        stripped.remove_prefix(std::min<std::size_t>(4, stripped.size()));
    }
    name = stripped;
    if (cellKind == kCellPicture) {
        image = std::make_unique<GuiVariableImage>(
            foundation::Rect{rect.left + contentX, rect.top, rect.right, rect.bottom}, name);
    } else if (cellKind == kCellFilter) {
        filter = std::make_unique<FilterCell>();
        filter->builtRect = {rect.left + contentX, rect.top, rect.right, rect.top + 13};
        filter->rect = filter->builtRect;
        // Zero matches no filter row, so the first UpdateFilter that reads a non-zero kind sees a
        // difference and fills this new, still empty cell.
        game::GameContext::Get().browserFilterKind = 0;
    }
}

// Hiding first drops the row widgets while the column is still whole; the picture and the filter
// cell go afterwards with their owning pointers.
GuiTableColumn::~GuiTableColumn() {
    gTables.Bump();
    SetVisible(false);
}

// Grows or shrinks the row widgets from the end, so rows that stay shown keep their widgets and
// any state in them. Going from 5 rows to 3 destroys the widgets of rows 3 and 4; going back to 5
// builds two new ones. An unchanged count returns at once, which makes the call cheap at the start
// of every pass.
void GuiTableColumn::SetShownRows(std::int32_t n) {
    gTables.Bump();
    if (n == shownRows) {
        return;
    }
    shownRows = n;
    // A negative count is taken as zero before the cast, which would otherwise turn it into a huge
    // size.
    const auto wanted = static_cast<std::size_t>(std::max(n, 0));
    if (cellKind == kCellButton) {
        const ButtonRow* row = FindButton(name);
        const content::GuiContent& content = content::GuiContent::Process();
        while (row != nullptr && buttons.size() < wanted) {
            const auto i = static_cast<std::int32_t>(buttons.size());
            // Row i starts i row heights below the column's top: with top 100 and height 20, row 2
            // covers 140 to 160.
            const foundation::Rect at{rect.left + contentX, rect.top + i * rowHeight, rect.right,
                                      rect.top + i * rowHeight + rowHeight};
            const char* sprite = content.GetButton(row->sprite);
            auto button =
                std::make_unique<GuiButton>(at, sprite != nullptr ? sprite : "NONE", "None", "NONE", "NONE");
            button->autoRepeat = row->autoRepeat;
            if (const char* tooltip = content.GetButton(row->tooltip); tooltip != nullptr) {
                button->SetTooltip(tooltip);
            }
            // The column's own SetVisible does not reach the row widgets, so each is made visible
            // as it is built.
            button->SetVisible(true);
            buttons.push_back(std::move(button));
        }
        if (buttons.size() > wanted) {
            buttons.resize(wanted);
        }
    } else if (cellKind == kCellAdjuster) {
        while (adjusters.size() < wanted) {
            const auto i = static_cast<std::int32_t>(adjusters.size());
            const foundation::Rect at{rect.left, rect.top + i * rowHeight, rect.right,
                                      rect.top + i * rowHeight + rowHeight};
            // An adjuster's variable carries its row number, so row 2 of a column named "X" uses
            // "X_2".
            const std::string variable = name + "_" + std::to_string(i);
            auto adjuster =
                std::make_unique<GuiNumberAdjust>(at, flag == 0 ? 1 : 0, font, variable, false, false);
            adjuster->SetVisible(true);
            adjusters.push_back(std::move(adjuster));
        }
        if (adjusters.size() > wanted) {
            adjusters.resize(wanted);
        }
    }
}

// The widgets are matched to the row count before the cursor is rewound, so that the cell calls
// which follow can index them by rowIndex.
void GuiTableColumn::BeginPass(std::int32_t shown) {
    SetShownRows(shown);
    rowIndex = 0;
    rowY = 0;
}

// Must follow each row, including one whose object is gone; otherwise later cells would land on
// the wrong line and use the wrong row's widget. With height 20 the third row has rowY 40 and
// rowIndex 2.
void GuiTableColumn::NextRow() {
    rowY += rowHeight;
    ++rowIndex;
}

// Rebuilds the filter cell when the browser's kind has changed, and returns early otherwise, so it
// can be called for every cell. A column named neither "GUEST" nor "BUILDING" leaves both its cell
// and the shared kind alone.
void GuiTableColumn::UpdateFilter() {
    gTables.Bump();
    if (filter == nullptr) {
        return;
    }
    GuiHost* host = GetGuiHost();
    std::int32_t kind_now = 0;
    if (name == "GUEST") {
        kind_now = host != nullptr ? host->ScriptValue(1) : 0;
    } else if (name == "BUILDING") {
        kind_now = host != nullptr ? host->ScriptValue(2) : 0;
    } else {
        return;
    }
    // A reference into the game context: the assignment below stores the new kind for later calls.
    std::int32_t& current = game::GameContext::Get().browserFilterKind;
    if (kind_now == current) {
        return;
    }
    current = kind_now;
    // The cell is emptied before the search, so a kind without a filter row, such as 0, shows
    // nothing instead of the previous value.
    filter->bar.reset();
    filter->cellKind = FilterCell::kNothing;
    filter->variable.clear();
    for (const FilterRow& row : kFilters) {
        if (row.kind != kind_now) {
            continue;
        }
        filter->cellKind = row.shows;
        filter->variable = row.variable;
        if (row.shows == FilterCell::kBar) {
            filter->bar = std::make_unique<GuiBar>(filter->rect, 0.0f, 1.0f, row.variable, row.colourMode);
            // A bar made while the column is already shown gets no later SetVisible call, so it
            // takes the column's present state.
            filter->bar->SetVisible(visible);
        }
        break;
    }
}

// Draws the changing part of a cell. With one object per row the row is identified by the object;
// otherwise all rows share one object and the item number selects the variable, so item 3 of a
// column named "X" reads "X_3".
void GuiTableColumn::LiveCell(object::Base* object, bool per_object, std::int32_t item, bool selected) {
    gTables.Bump();
    const std::int32_t y = rect.top + rowY;
    const auto row = static_cast<std::size_t>(rowIndex);
    if (!per_object) {
        if (object == nullptr) {
            return;
        }
        if (cellKind == kCellText) {
            std::u16string text = VariableText(*object, name + "_" + std::to_string(item));
            // With flag 0 the text is fitted to the column's width; any other value draws it as it
            // came.
            if (flag == 0) {
                FitTextToWidth(text, font, rect.right - rect.left);
            }
            DrawCellText(font, colour, {rect.left, y, rect.right, y + rowHeight}, 0, 0, text);
        } else if (cellKind == kCellAdjuster && row < adjusters.size()) {
            adjusters[row]->Refresh();
        }
        return;
    }
    // The highlight is filled before the cell's content, which would otherwise be covered. It
    // stops one pixel above the next row, and it is drawn even when the row's object is gone.
    if (selected) {
        render::LiveCanvas canvas;
        canvas.FillRect(rect.left, y, rect.right, y + rowHeight - 1, PackScreenColour(26, 219, 123));
    }
    if (object == nullptr) {
        return;  // the row's object has left the world: an empty row until the next gather
    }
    switch (cellKind) {
        case kCellText: {
            std::u16string text = VariableText(*object, name);
            if (flag == 0) {
                FitTextToWidth(text, font, rect.right - rect.left);
            }
            DrawCellText(font, colour, {rect.left, y, rect.right, y + rowHeight}, contentX, 0, text);
            break;
        }
        case kCellPicture:
            // One picture widget serves all rows, so it is bound and moved for each row before it
            // is refreshed.
            image->boundObject = object;
            image->SetPosition(rect.left + contentX, y);
            image->Refresh();
            break;
        case kCellButton:
            // The highlight has just been painted over this row's button, so the button is
            // invalidated and drawn again on top.
            if (selected && row < buttons.size()) {
                buttons[row]->Invalidate();
                buttons[row]->Draw();
            }
            break;
        case kCellFilter:
            UpdateFilter();
            if (filter->cellKind == FilterCell::kText) {
                DrawCellText(font, 0, {filter->rect.left, y, filter->rect.right, y + 15}, 0, 0,
                             VariableText(*object, filter->variable));
            } else if (filter->cellKind == FilterCell::kBar && filter->bar != nullptr) {
                // The single bar is shared by the rows as well: position and object are set first,
                // and the invalidation makes it draw afresh for this row.
                filter->bar->SetPosition(filter->rect.left, y);
                filter->bar->object = object;
                filter->bar->Invalidate();
                filter->bar->Draw();
            }
            break;
        case kCellAdjuster:
            if (row < adjusters.size()) {
                adjusters[row]->target = object;
                if (selected) {
                    adjusters[row]->Invalidate();
                    adjusters[row]->Draw();
                }
                adjusters[row]->Refresh();
            }
            break;
        default:
            break;
    }
}

// Draws buttons, filter bars and adjusters; text and picture cells have nothing to do in this
// pass. A button is left out for a row whose object is gone.
void GuiTableColumn::StaticCell(object::Base* object, bool per_object, bool selected) {
    gTables.Bump();
    const auto row = static_cast<std::size_t>(rowIndex);
    if (cellKind == kCellButton && row < buttons.size()) {
        if (object != nullptr) {
            buttons[row]->Draw();
        }
    } else if (cellKind == kCellFilter && per_object) {
        UpdateFilter();
        if (object != nullptr && filter->cellKind == FilterCell::kBar && filter->bar != nullptr) {
            filter->bar->SetPosition(filter->rect.left, rect.top + rowY);
            filter->bar->object = object;
            filter->bar->Draw();
        }
    } else if (cellKind == kCellAdjuster && row < adjusters.size()) {
        if (selected) {
            adjusters[row]->Invalidate();
        }
        adjusters[row]->Draw();
    }
}

// Runs the row widgets' input. A button ticks even without an object, so that a press on an empty
// row is consumed here and cannot fire later for another object shown in that row.
void GuiTableColumn::TickCell(object::Base* object, bool per_object, std::int32_t item, float dt) {
    gTables.Bump();
    const auto row = static_cast<std::size_t>(rowIndex);
    if (cellKind == kCellButton && row < buttons.size()) {
        GuiButton& button = *buttons[row];
        button.Tick(dt);
        if (button.pressed) {
            // Cleared before the action runs, so one press leads to one action.
            button.pressed = false;
            if (object != nullptr) {  // a row whose object has left takes no click
                RunButton(name, *object, per_object, item);
            }
        }
    } else if (cellKind == kCellFilter && per_object) {
        UpdateFilter();
    } else if (cellKind == kCellAdjuster && row < adjusters.size()) {
        // The target is replaced on each tick, with null too, so an adjuster does not keep
        // pointing at an object that has left its row.
        adjusters[row]->target = object;
        if (object != nullptr) {
            adjusters[row]->Tick(dt);
        }
    }
}

// Carries out a pressed button by its name. Jumps go through SelectTableObject, and hour changes
// become commands through PushStaffShift, so the staff member is not modified here.
void GuiTableColumn::RunButton(const std::string& button, object::Base& object, bool per_object,
                               std::int32_t item) {
    const object::Manager* objects = game::GetObjectManager();
    if (button == "GOTO") {
        SelectTableObject(object);
    } else if (button == "GOTO_HOME") {
        const staff::Staff* member = staff::AsStaff(&object);
        // A home of -1 means none; a home id that no longer resolves also leaves the click without
        // effect.
        object::Base* home = member != nullptr && member->home != -1 && objects != nullptr
                                 ? objects->FindById(member->home)
                                 : nullptr;
        if (home != nullptr) {
            SelectTableObject(*home);
        }
    } else if (button == "STAFF_HOUR_DEC") {
        PushStaffShift(object, false);
    } else if (button == "STAFF_HOUR_INC") {
        PushStaffShift(object, true);
    } else if (button == "GOTO_THOUGHT" && !per_object) {
        const building::Building* building = building::AsBuilding(&object);
        // Here 0 stands for no thinker, unlike the -1 used for a home. The item number is the
        // thought's index in the building.
        const std::int32_t thinker = building != nullptr ? building->GetThoughtObjectId(item) : 0;
        object::Base* guest = thinker != 0 && objects != nullptr ? objects->FindById(thinker) : nullptr;
        if (guest != nullptr) {
            SelectTableObject(*guest);
        }
    }
}

void GuiTableColumn::SetVisible(bool on) {
    gTables.Bump();
    GuiLeaf::SetVisible(on);
    if (image != nullptr) {
        image->SetVisible(on);
    }
    if (on) {
        UpdateFilter();
        // UpdateFilter returns early when the kind is unchanged, so a bar kept from an earlier
        // showing has to be made visible here.
        if (filter != nullptr && filter->bar != nullptr) {
            filter->bar->SetVisible(true);
        }
    } else {
        buttons.clear();
        adjusters.clear();
        // The count must drop to zero together with the widgets. If it stayed at 5, the next pass
        // with 5 rows would return early from SetShownRows and the column would have no buttons.
        shownRows = 0;
    }
}

// The first widget that takes the event ends the search, so the event is handled once.
bool GuiTableColumn::MouseEvent(std::int32_t x, std::int32_t y, std::int32_t state) {
    gTables.Bump();
    for (const std::unique_ptr<GuiButton>& button : buttons) {
        if (button->MouseEvent(x, y, state)) {
            return true;
        }
    }
    for (const std::unique_ptr<GuiNumberAdjust>& adjuster : adjusters) {
        if (adjuster->MouseEvent(x, y, state)) {
            return true;
        }
    }
    return false;
}

void GuiTableColumn::SetParentOrigin(std::int32_t x, std::int32_t y) {
    gTables.Bump();
    GuiLeaf::SetParentOrigin(x, y);
    for (const std::unique_ptr<GuiButton>& button : buttons) {
        button->SetParentOrigin(x, y);
    }
    for (const std::unique_ptr<GuiNumberAdjust>& adjuster : adjusters) {
        adjuster->SetParentOrigin(x, y);
    }
    if (filter != nullptr) {
        // Starts again from the rectangle as built, so origins do not add up: with built left 10,
        // origin 100 gives 110 and a later origin 120 gives 130. The bar needs no move here, as
        // the cell passes position it before drawing.
        filter->rect = filter->builtRect;
        MoveRect(filter->rect, x, y);
    }
}

// Shifts by a distance from the present place, unlike SetParentOrigin; builtRect stays as it was,
// so the next SetParentOrigin discards this shift.
void GuiTableColumn::MoveBy(std::int32_t dx, std::int32_t dy) {
    gTables.Bump();
    GuiLeaf::MoveBy(dx, dy);
    for (const std::unique_ptr<GuiButton>& button : buttons) {
        button->MoveBy(dx, dy);
    }
    for (const std::unique_ptr<GuiNumberAdjust>& adjuster : adjusters) {
        adjuster->MoveBy(dx, dy);
    }
    if (filter != nullptr) {
        MoveRect(filter->rect, dx, dy);
        if (filter->bar != nullptr) {
            filter->bar->MoveBy(dx, dy);
        }
    }
}

void GuiTableColumn::Invalidate() {
    gTables.Bump();
    GuiLeaf::Invalidate();
    for (const std::unique_ptr<GuiButton>& button : buttons) {
        button->Invalidate();
    }
    for (const std::unique_ptr<GuiNumberAdjust>& adjuster : adjusters) {
        adjuster->Invalidate();
    }
}

}  // namespace tdm::ui
