// A column of a table (kind 15): one cell per shown row, of one of five
// kinds chosen by the name's prefix: "VAR_" a variable text, "VARIMG_" a
// variable picture, "FILTER_" the browser's filter cell (a bar or a text of
// the value the filter kind names), "NUMADJ_" a number adjuster, anything
// else a button ("GOTO", "GOTO_THOUGHT", "GOTO_HOME", "STAFF_HOUR_DEC",
// "STAFF_HOUR_INC" after its first four characters).
//
// The table drives the column's passes: it hands each shown row's object
// (null when the object has left the world: the cell is left empty) to the
// cell operations below. The column owns its row buttons and adjusters (one
// per shown row), its picture widget and its filter cell.
//
// Main thread only; every operation bumps the counter "ui.gui-tables".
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

class GuiBar;
class GuiButton;
class GuiNumberAdjust;
class GuiVariableImage;

enum CellKind : std::int32_t {
    kCellText = 0,
    kCellPicture = 1,
    kCellButton = 2,
    kCellFilter = 3,
    kCellAdjuster = 4,
};

// The browser's filter cell: a bar, a text or nothing for the filter kind.
struct FilterCell {
    enum Shows : std::int32_t { kBar = 0, kText = 1, kNothing = 2 };
    std::unique_ptr<GuiBar> bar;
    foundation::Rect rect;
    foundation::Rect builtRect;
    std::int32_t cellKind = kNothing;
    std::string variable;
};

class GuiTableColumnData : public GuiWidget {
public:
    using GuiWidget::GuiWidget;

    std::string name;  // without its prefix
    std::int32_t rowHeight = 0;
    std::int32_t colour = 0;  // 0xRRGGBB
    std::int32_t font = 0;
    std::int32_t cellKind = kCellButton;
    std::unique_ptr<GuiVariableImage> image;
    std::vector<std::unique_ptr<GuiButton>> buttons;
    std::vector<std::unique_ptr<GuiNumberAdjust>> adjusters;
    std::int32_t shownRows = 0;
    std::int32_t rowY = 0;
    std::int32_t rowIndex = 0;
    std::unique_ptr<FilterCell> filter;
    std::int32_t flag = 0;
    std::int32_t contentX = 0;
};

class GuiTableColumn final : public GuiLeaf<GuiTableColumnData> {
public:
    GuiTableColumn(const foundation::Rect& rectangle, std::string_view column_name, std::int32_t font_slot,
                   std::int32_t rgb, std::int32_t column_flag, std::int32_t content_x);
    ~GuiTableColumn() override;

    void SetVisible(bool on) override;
    bool MouseEvent(std::int32_t x, std::int32_t y, std::int32_t state) override;
    void SetParentOrigin(std::int32_t x, std::int32_t y) override;
    void MoveBy(std::int32_t dx, std::int32_t dy) override;
    void Invalidate() override;
    const char* ClassName() const override { return "GuiTableColumn"; }

    // Builds or destroys row buttons and adjusters for n shown rows.
    void SetShownRows(std::int32_t n);
    // The start of a pass: SetShownRows(shown), rowIndex and rowY 0.
    void BeginPass(std::int32_t shown);
    // The end of one row: rowY grows by rowHeight, rowIndex by 1.
    void NextRow();

    // One cell of the live pass, the static pass and the tick, at the
    // current rowY; `item` is the row number (items of one object) and
    // `object` null for an object that has left the world.
    void LiveCell(object::Base* object, bool per_object, std::int32_t item, bool selected);
    void StaticCell(object::Base* object, bool per_object, bool selected);
    void TickCell(object::Base* object, bool per_object, std::int32_t item, float dt);

    // The filter cell follows the browser's filter kind (script value 1 for
    // a column named "GUEST", 2 for "BUILDING") when it differs from the
    // game context's current filter kind.
    void UpdateFilter();

private:
    void RunButton(const std::string& button, object::Base& object, bool per_object, std::int32_t item);
};

}  // namespace tdm::ui
