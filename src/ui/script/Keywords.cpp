/*
 * Turns the statements of a GUI script into widgets: a table pairs each keyword with a parser
 * function, and a separate entry handles the bracket commands. A parser reads its arguments in
 * script order, which moves the shared position, builds its object and in most cases hands it to
 * Attach. Statements that open a block then push the new widget as the parent, so what follows
 * lands inside it; tables and tabs are instead remembered in s.table and s.tab. A parser returns
 * false when it refuses its argument list, and serious script errors stop the program on the spot.
 * Apart from one counter, the parsers share no state but the GuiScriptState passed to them.
 */
#include "ui/script/Keywords.h"

#include <algorithm>
#include <memory>
#include <string>

#include "content/fonts/BitmapFont.h"
#include "content/text/TextTable.h"
#include "foundation/Counter.h"
#include "foundation/Fatal.h"
#include "foundation/FatalInvariant.h"
#include "ui/GuiHost.h"
#include "ui/UiCounters.h"
#include "ui/containers/GuiDefine.h"
#include "ui/controls/GuiButton.h"
#include "ui/controls/GuiCheckBox.h"
#include "ui/controls/GuiNumberAdjust.h"
#include "ui/controls/GuiRadioGroup.h"
#include "ui/controls/GuiSlider.h"
#include "ui/containers/GuiDialog.h"
#include "ui/containers/GuiImageList.h"
#include "ui/containers/GuiMainItem.h"
#include "ui/containers/GuiTab.h"
#include "ui/script/FieldReaders.h"
#include "ui/text/FontSlots.h"
#include "ui/text/TextLayout.h"
#include "ui/variables/GuiVariable.h"
#include "ui/widgets/GuiBar.h"
#include "ui/widgets/GuiImage.h"
#include "ui/widgets/GuiList.h"
#include "ui/widgets/GuiListBox.h"
#include "ui/widgets/GuiTable.h"
#include "ui/widgets/GuiTableColumn.h"
#include "ui/widgets/GuiText.h"
#include "ui/widgets/GuiTga.h"

namespace tdm::ui {
namespace {

// Bumped on entry, before the argument list is checked, so refused statements and skipped MainItem
// blocks count too. TickerText, StartDebug and TAB do not touch it.
foundation::Counter gLeaves(kCounterGuiScriptLeaves);

// Bounds the word ReadBracketCommand collects, so a "<" followed by a long run without a delimiter
// cannot gather the rest of the text.
constexpr std::size_t kMaxCommandWord = 32;

// The largest distance from the screen's origin a table column's edge may
// take: far beyond any screen, and far enough below the int32 range that
// moving a dialog or adding a row height cannot overflow.
constexpr std::int64_t kCoordinateLimit = std::int64_t{1} << 24;

// Text(rectP, key, font, colour, flags)
bool ParseText(GuiScriptState& s) {
    gLeaves.Bump();
    if (!ReadOpenParen(s)) {
        return false;
    }
    // Here and in the parsers below, each argument is read into its own local before the widget is
    // built. The readers move s.pos, and C++ leaves the evaluation order of function arguments
    // open, so reading inside the make_unique call could mix the arguments up. The rectangle
    // counts from s.parent even when Attach will give the widget to an open table or tab.
    const foundation::Rect rect = ReadRect(s, s.parent);
    const std::string key = ReadToken(s);
    const std::int32_t font = ReadInteger(s, true);
    const std::int32_t colour = ReadInteger(s, true);
    const std::int32_t flags = ReadInteger(s, true);
    // The casts keep the bit pattern of the signed values: -1 arrives as 4294967295.
    Attach(s, std::make_unique<GuiText>(rect, key.c_str(), font, static_cast<std::uint32_t>(colour),
                                        static_cast<std::uint32_t>(flags)),
           false);
    return true;
}

// Variable(rectP, name, font, colour, alignment flags[, tooltip])
bool ParseVariable(GuiScriptState& s) {
    gLeaves.Bump();
    if (!ReadOpenParen(s)) {
        return false;
    }
    const foundation::Rect rect = ReadRect(s, s.parent);
    std::string name = ReadToken(s);
    const std::int32_t font = ReadInteger(s, true);
    const std::int32_t colour = ReadInteger(s, true);
    // An integer that ends the fixed arguments and is read with false goes with
    // ReadTooltipCommaOrClose; NumberAdjust and COL use the same pair. Slider and ComboBox read
    // theirs with true and use ReadTooltipCloseOrTooltip. Change the flag and the tooltip reader
    // together.
    const std::int32_t align = ReadInteger(s, false);
    GuiWidget* variable = Attach(s, std::make_unique<GuiVariable>(rect, std::move(name), font, colour, align), false);
    ReadTooltipCommaOrClose(s, *variable);
    return true;
}

// VariableImage(rectP, name[, tooltip])
bool ParseVariableImage(GuiScriptState& s) {
    gLeaves.Bump();
    if (!ReadOpenParen(s)) {
        return false;
    }
    const foundation::Rect rect = ReadRect(s, s.parent);
    std::string name = ReadToken(s);
    GuiWidget* image = Attach(s, std::make_unique<GuiVariableImage>(rect, std::move(name)), false);
    // Where the last fixed argument is a token, the tooltip is read with ReadTooltipAfterComma. It
    // comes after Attach because the widget must exist to receive it; the pointer Attach returns
    // stays good, since s.widgets holds the widget itself through a unique_ptr.
    ReadTooltipAfterComma(s, *image);
    return true;
}

// TGA(rectP, image name)
bool ParseTga(GuiScriptState& s) {
    gLeaves.Bump();
    if (!ReadOpenParen(s)) {
        return false;
    }
    const foundation::Rect rect = ReadRect(s, s.parent);
    const std::string name = ReadToken(s);
    Attach(s, std::make_unique<GuiTga>(rect, name), false);
    return true;
}

// Image(rectP, sprite[, tooltip])
bool ParseImage(GuiScriptState& s) {
    gLeaves.Bump();
    if (!ReadOpenParen(s)) {
        return false;
    }
    const foundation::Rect rect = ReadRect(s, s.parent);
    const std::string sprite = ReadToken(s);
    GuiWidget* image = Attach(s, std::make_unique<GuiImage>(rect, sprite), false);
    ReadTooltipAfterComma(s, *image);
    return true;
}

// Button(rectP, sprite, variable, left action, right action[, tooltip])
bool ParseButton(GuiScriptState& s) {
    gLeaves.Bump();
    if (!ReadOpenParen(s)) {
        return false;
    }
    const foundation::Rect rect = ReadRect(s, s.parent);
    const std::string sprite = ReadToken(s);
    const std::string variable = ReadToken(s);
    const std::string left = ReadToken(s);
    const std::string right = ReadToken(s);
    // Four strings in a row: swapping two of them still compiles, so keep the reads and the
    // constructor call in step.
    GuiWidget* button = Attach(s, std::make_unique<GuiButton>(rect, sprite, variable, left, right), false);
    ReadTooltipAfterComma(s, *button);
    return true;
}

// CheckBox(rectP, image, variable[, tooltip])
bool ParseCheckBox(GuiScriptState& s) {
    gLeaves.Bump();
    if (!ReadOpenParen(s)) {
        return false;
    }
    const foundation::Rect rect = ReadRect(s, s.parent);
    // Image before variable here, but variable before image in RadioGroup. Both are strings, so
    // the compiler will not notice a mix-up.
    const std::string image = ReadToken(s);
    const std::string variable = ReadToken(s);
    GuiWidget* box = Attach(s, std::make_unique<GuiCheckBox>(rect, image, variable), false);
    ReadTooltipAfterComma(s, *box);
    return true;
}

// RadioGroup(rectP, variable, image) then an optional block of radio buttons.
bool ParseRadioGroup(GuiScriptState& s) {
    gLeaves.Bump();
    if (!ReadOpenParen(s)) {
        return false;
    }
    const foundation::Rect rect = ReadRect(s, s.parent);
    const std::string variable = ReadToken(s);
    const std::string image = ReadToken(s);
    GuiWidget* group = Attach(s, std::make_unique<GuiRadioGroup>(rect, variable, image), false);
    // Pushed only when a block really opens. A group without a brace must not go on the stack, or
    // the "}" of the enclosing block would pop the group and leave that block open.
    if (ReadOpenBrace(s)) {
        PushParent(s, group);
    }
    return true;
}

// RadioButton(rectP, image, font, option value, label[, tooltip]): listed
// and given to the current parent only (no table, tab or dialog number).
bool ParseRadioButton(GuiScriptState& s) {
    gLeaves.Bump();
    if (!ReadOpenParen(s)) {
        return false;
    }
    const foundation::Rect rect = ReadRect(s, s.parent);
    const std::string image = ReadToken(s);
    const std::int32_t font = ReadInteger(s, true);
    const std::int32_t option = ReadInteger(s, true);
    const std::string label = ReadToken(s);
    // The script gives the label last, while the constructor takes it before the font and the
    // option.
    auto button = std::make_unique<GuiRadioButton>(rect, image, label, font, option);
    // Taken before the move, which leaves `button` null; the object itself does not move, so the
    // pointer holds as long as s.widgets keeps it.
    GuiWidget* held = button.get();
    s.widgets.push_back(std::move(button));
    // Without a parent the button is still owned by s.widgets but belongs to no container.
    if (s.parent != nullptr) {
        s.parent->AddChild(held);
    }
    ReadTooltipAfterComma(s, *held);
    return true;
}

// NumberAdjust(rectP, mode, font, variable, wrap[, tooltip])
bool ParseNumberAdjust(GuiScriptState& s) {
    gLeaves.Bump();
    if (!ReadOpenParen(s)) {
        return false;
    }
    const foundation::Rect rect = ReadRect(s, s.parent);
    const std::int32_t mode = ReadInteger(s, true);
    const std::int32_t font = ReadInteger(s, true);
    const std::string variable = ReadToken(s);
    const std::int32_t wrap = ReadInteger(s, false);
    // Any nonzero wrap counts as true. The final true is fixed here and cannot be set from the
    // script.
    GuiWidget* adjust = Attach(s, std::make_unique<GuiNumberAdjust>(rect, mode, font, variable, wrap != 0, true), false);
    ReadTooltipCommaOrClose(s, *adjust);
    return true;
}

// Slider(rectP, variable, number, number, knob frame[, tooltip])
bool ParseSlider(GuiScriptState& s) {
    gLeaves.Bump();
    if (!ReadOpenParen(s)) {
        return false;
    }
    const foundation::Rect rect = ReadRect(s, s.parent);
    const std::string variable = ReadToken(s);
    // The two numbers are read as floats, but the slider takes integers: the casts below drop the
    // fraction towards zero, so 2.9 becomes 2 and -2.9 becomes -2.
    const float first = ReadNumber(s);
    const float second = ReadNumber(s);
    const std::int32_t frame = ReadInteger(s, true);
    GuiWidget* slider = Attach(s, std::make_unique<GuiSlider>(rect, variable, static_cast<std::int32_t>(first),
                                                              static_cast<std::int32_t>(second), frame),
                               false);
    ReadTooltipCloseOrTooltip(s, *slider);
    return true;
}

// ComboBox(rectP, name, max rows, colour, font slot, colour variant, drop up[, tooltip])
bool ParseComboBox(GuiScriptState& s) {
    gLeaves.Bump();
    if (!ReadOpenParen(s)) {
        return false;
    }
    const foundation::Rect rect = ReadRect(s, s.parent);
    const std::string name = ReadToken(s);
    // The script order is rows, colour, font, but the constructor takes colour, font, rows. All
    // are integers, so a slip here gives a wrong list rather than a compile error.
    const std::int32_t max_rows = ReadInteger(s, true);
    const std::int32_t colour = ReadInteger(s, true);
    const std::int32_t font = ReadInteger(s, true);
    const std::int32_t variant = ReadInteger(s, true);
    const std::int32_t drop_up = ReadInteger(s, true);
    GuiWidget* list = Attach(
        s, std::make_unique<GuiList>(rect, name, static_cast<std::uint32_t>(colour), font, max_rows, variant, drop_up),
        false);
    ReadTooltipCloseOrTooltip(s, *list);
    return true;
}

// Icon(rectP, sprite, frame)
bool ParseIcon(GuiScriptState& s) {
    gLeaves.Bump();
    if (!ReadOpenParen(s)) {
        return false;
    }
    const foundation::Rect rect = ReadRect(s, s.parent);
    const std::string sprite = ReadToken(s);
    const std::int32_t frame = ReadInteger(s, true);
    auto image = std::make_unique<GuiImage>(rect, sprite);
    // An icon is an ordinary GuiImage with a chosen frame. The frame has to be set before the move
    // below empties `image`.
    image->SetFrame(frame);
    Attach(s, std::move(image), false);
    return true;
}

// Bar(rectP, low, high, variable, colour mode)
bool ParseBar(GuiScriptState& s) {
    gLeaves.Bump();
    if (!ReadOpenParen(s)) {
        return false;
    }
    const foundation::Rect rect = ReadRect(s, s.parent);
    // Unlike the slider's numbers, these keep their fractions.
    const float low = ReadNumber(s);
    const float high = ReadNumber(s);
    const std::string variable = ReadToken(s);
    const std::int32_t mode = ReadInteger(s, true);
    Attach(s, std::make_unique<GuiBar>(rect, low, high, variable, mode), false);
    return true;
}

// Font(name): only with "(" right after the word. The slots end at ten: an
// eleventh font stops the program rather than writing past them.
bool ParseFont(GuiScriptState& s) {
    gLeaves.Bump();
    // No whitespace is skipped first, so "Font (" with a space installs nothing. The statement
    // then succeeds with the position unmoved, and whatever follows is left for the reader.
    if (s.Peek() != '(') {
        return true;
    }
    if (!ReadOpenParen(s)) {
        return false;
    }
    // fontCount is the next free slot. With ten slots, the tenth font sees 9 and goes into slot 9;
    // the next one sees 10 and stops here, before anything is built.
    if (s.fontCount >= FontSlots::kCount) {
        foundation::FatalError("GUI_Parse - Too many fonts at file offset - %u", s.pos);
    }
    const std::string name = ReadToken(s);
    std::unique_ptr<content::BitmapFont> font = content::BitmapFont::Construct(name);
    // The layout takes the raw font pointer, so it must be built before the font is moved to the
    // host. Moving the unique_ptr does not move the font, so the layout's pointer stays valid.
    auto layout = std::make_unique<TextLayout>(font.get(), content::TextTable::Get());
    s.manager->InstallFont(s.fontCount, std::move(font), std::move(layout));
    // Raised only after the install, since the old value is the slot number.
    ++s.fontCount;
    return true;
}

// TickerText(rectP): the rectangle, then one character (the closing parenthesis).
bool ParseTickerText(GuiScriptState& s) {
    if (!ReadOpenParen(s)) {
        // The keyword table holds no check name for TickerText, so it raises its own invariant
        // instead of returning false.
        foundation::FatalInvariant("ui.script-parse-command", "TickerText without its parenthesis (a script error)");
    }
    const foundation::Rect rect = ReadRect(s, s.parent);
    SkipWhitespace(s);
    // The character is stepped over whatever it is; the test keeps the position from passing the
    // end of the text.
    if (!s.AtEnd()) {
        ++s.pos;
    }
    s.manager->SetTickerRect(rect);
    return true;
}

// Only raises the flag: it neither moves the position nor ends the parse by itself.
bool ParseStartDebug(GuiScriptState& s) {
    s.stopped = true;
    return true;
}

// DialogItem name (rectN, background, id, movable) {
bool ParseDialogItem(GuiScriptState& s) {
    gLeaves.Bump();
    const std::uint32_t start = s.pos;
    SkipWhitespace(s);
    const std::string name = ReadToken(s);
    SkipWhitespace(s);
    if (s.Peek() != '(') {
        // Goes back to before the name, so a refusal leaves the position where the statement's
        // arguments began.
        s.pos = start;
        return false;
    }
    ++s.pos;
    SkipWhitespace(s);
    const foundation::Rect rect = ReadRect(s, nullptr);
    const std::string background = ReadToken(s);
    const std::int32_t id = ReadInteger(s, true);
    const std::int32_t movable = ReadInteger(s, true);
    // Raised before Attach, which stamps the count on the widget. The first dialog therefore gets
    // 1, and so does what is attached after it until the next DialogItem; widgets ahead of any
    // dialog get 0.
    ++s.dialogCount;
    GuiWidget* dialog = Attach(s, std::make_unique<GuiDialog>(name, rect, background, id, movable != 0), true);
    if (!ReadOpenBrace(s)) {
        foundation::FatalError("GUIManager::process_dialog_box - Script Error \r\nNo open brace found at file offset - %u",
                               s.pos);
    }
    // Pushed after Attach, so the dialog is added to the enclosing container and not to itself.
    PushParent(s, dialog);
    return true;
}

// MainItem { ... } on screens of 800 pixels and wider, MainItem640 on 640
// pixels; otherwise the block is skipped.
bool ParseMainPanel(GuiScriptState& s, bool active) {
    gLeaves.Bump();
    // An inactive block still has to be consumed, or its statements would be read as part of the
    // surrounding block. SkipBlock is called with the opening brace already passed. Without a
    // brace only whitespace is skipped.
    if (!active) {
        SkipWhitespace(s);
        if (s.Peek() == '{') {
            ++s.pos;
            SkipBlock(s);
        }
        return true;
    }
    // The manager keeps one panel: a new one frees the old, which must not
    // be a block still being read.
    if (s.IsOpenParent(s.mainPanel)) {
        foundation::FatalError(
            "GUIManager::process_main - Script Error \r\nMainItem inside an open MainItem at file offset - %u", s.pos);
    }
    // The panel does not go through Attach: the host owns it, it is not listed in s.widgets and it
    // gets no dialog count. The state keeps only raw pointers to it.
    auto panel = std::make_unique<GuiMainItem>(0, 0, 0, 0, 0);
    GuiMainItem* held = panel.get();
    // Must follow each replacement: the test above compares this pointer with the open blocks, and
    // the host keeps only the newest panel.
    s.mainPanel = held;
    s.manager->SetMainPanel(std::move(panel));
    if (!ReadOpenBrace(s)) {
        foundation::FatalError("GUIManager::process_main - Script Error \r\nNo open brace found at file offset - %u",
                               s.pos);
    }
    PushParent(s, held);
    return true;
}

// A width of 1024 reads MainItem only, 640 reads MainItem640 only, and a width such as 720 skips
// both.
bool ParseMainItem(GuiScriptState& s) { return ParseMainPanel(s, s.screenWidth >= 800); }
bool ParseMainItem640(GuiScriptState& s) { return ParseMainPanel(s, s.screenWidth == 640); }

// Define name { ... }
bool ParseDefine(GuiScriptState& s) {
    gLeaves.Bump();
    SkipWhitespace(s);
    const std::string name = ReadToken(s);
    if (!ReadOpenBrace(s)) {
        foundation::FatalError("GUIManager::process_define - Script Error \r\nNo open bracket found at file offset - %u",
                               s.pos);
    }
    auto define = std::make_unique<GuiDefine>(name);
    GuiDefine* held = define.get();
    // The container is also attached where its definition stands, and that gives it its owner; the
    // entry in s.defines is a plain pointer.
    Attach(s, std::move(define), false);
    PushParent(s, held);
    // Listed as soon as the block opens, not when it closes, so the name is already known inside
    // its own block. That is why the reader has to refuse a container that names itself.
    s.defines.push_back(held);
    return true;
}

// The "(" after optional whitespace, and whitespace after it; without it
// the position goes back and the parser fails.
bool ReadSpacedOpenParen(GuiScriptState& s) {
    // With two spaces, "(" and two more spaces from position 20, the parenthesis is at 22 and the
    // reader ends at 25; without a parenthesis it is back at 20.
    const std::uint32_t start = s.pos;
    SkipWhitespace(s);
    if (s.Peek() != '(') {
        s.pos = start;
        return false;
    }
    ++s.pos;
    SkipWhitespace(s);
    return true;
}

// The shared head of ListBox and Table: two rectangles against the current
// parent, a name and two integers.
struct RowsHead {
    foundation::Rect rect;
    // Counted from the parent like `rect`, not from `rect` itself.
    foundation::Rect bar;
    std::string name;
    std::int32_t rowHeight = 0;
    std::int32_t rows = 0;
};

// Leaves the position after the second integer, so Table can go on to read its extra argument.
RowsHead ReadRowsHead(GuiScriptState& s) {
    RowsHead head;
    head.rect = ReadRect(s, s.parent);
    head.bar = ReadRect(s, s.parent);
    head.name = ReadToken(s);
    head.rowHeight = ReadInteger(s, true);
    head.rows = ReadInteger(s, true);
    return head;
}

// ListBox(rectP, bar rectP, name, row height, visible rows)
bool ParseListBox(GuiScriptState& s) {
    gLeaves.Bump();
    if (!ReadOpenParen(s)) {
        return false;
    }
    const RowsHead head = ReadRowsHead(s);
    // A list box does not become s.table, so it cannot take COL commands.
    Attach(s, std::make_unique<GuiListBox>(head.rect, head.bar, head.name, head.rowHeight, head.rows), false);
    return true;
}

// Table (rectP, scroll bar rectP, name, row height, rows, selectable) [{]:
// the table stays open for its COL commands until its closing brace.
bool ParseTable(GuiScriptState& s) {
    gLeaves.Bump();
    if (!ReadSpacedOpenParen(s)) {
        return false;
    }
    const RowsHead head = ReadRowsHead(s);
    const std::int32_t selectable = ReadInteger(s, true);
    // Attach runs before the assignment, so the new table goes to whatever was open until now and
    // never to itself.
    s.table = Attach(s,
                     std::make_unique<GuiTable>(head.rect, head.bar, head.name, head.rowHeight, head.rows,
                                                selectable != 0),
                     false);
    SkipWhitespace(s);
    // The brace is optional and pushes no parent: s.table alone marks the table as open.
    // Rectangles read inside it therefore still count from the enclosing parent.
    if (s.Peek() == '{') {
        ++s.pos;
    }
    return true;
}

// Whether every edge the column and its rows can take stays within
// +-kCoordinateLimit: its sides, the content's left side, and the rows from
// the table's top to its last row's bottom (the rows are linear in their
// number, so both ends bound them). 64-bit sums: each term is an int32.
bool ColumnFitsCoordinates(const GuiTable& table, std::int32_t left, std::int32_t right, std::int32_t content_x) {
    // Both limits are allowed: 16777216 passes, 16777217 does not.
    const auto fits = [](std::int64_t v) { return v >= -kCoordinateLimit && v <= kCoordinateLimit; };
    const std::int64_t origin = table.rect.left;
    const std::int64_t top = table.rect.top;
    const std::int64_t row_height = table.rowHeight;
    // A negative row count is taken as 0, which leaves just the table's top and one row height to
    // check.
    const std::int64_t rows = std::max<std::int64_t>(table.maxRows, 0);
    // A table at top 100 with 10 rows of height 20 is checked at 100, 120 and 100 + 200 + 20 =
    // 320. The product of two int32 values stays within 2^62 in size, so the sums cannot overflow
    // 64 bits.
    return fits(origin) && fits(top) && fits(origin + left) && fits(origin + right) &&
           fits(origin + left + content_x) && fits(top + row_height) && fits(top + rows * row_height + row_height);
}

// <COL (font, colour, name, left, right, content x, flag[, tooltip])>: a
// column of the open table spanning its height from its left + left to its
// left + right.
bool ParseColumn(GuiScriptState& s) {
    gLeaves.Bump();
    // The table is tested first, so without an open one nothing is read and the position stays
    // put.
    if (s.table == nullptr || !ReadSpacedOpenParen(s)) {
        return false;
    }
    const std::int32_t font = ReadInteger(s, true);
    const std::int32_t colour = ReadInteger(s, true);
    const std::string name = ReadToken(s);
    const std::int32_t left = ReadInteger(s, true);
    const std::int32_t right = ReadInteger(s, true);
    const std::int32_t content_x = ReadInteger(s, true);
    const std::int32_t flag = ReadInteger(s, false);
    SkipWhitespace(s);
    const foundation::Rect table = s.table->rect;
    // Has to come before the rectangle below, whose int32 sums are only known not to overflow once
    // this passes. The downcast holds because ParseTable, which sets s.table, stores a GuiTable
    // there.
    if (!ColumnFitsCoordinates(*static_cast<const GuiTable*>(s.table), left, right, content_x)) {
        foundation::FatalError(
            "GUIManager::process_col - Script Error \r\nColumn outside the coordinate range at file offset - %u",
            s.pos);
    }
    // With a table at left 50, a column from 10 to 90 spans 60 to 140. As s.table is still set,
    // Attach adds the column to the table.
    GuiWidget* column = Attach(s,
                               std::make_unique<GuiTableColumn>(
                                   foundation::Rect{table.left + left, table.top, table.left + right, table.bottom},
                                   name, font, colour, flag, content_x),
                               false);
    ReadTooltipCommaOrClose(s, *column);
    // No whitespace is skipped here between the tooltip reader and ">", whereas ParseTab skips it.
    if (s.Peek() != '>') {
        foundation::FatalError("GUIManager::process_col - Script Error \r\nNo close symbol at file offset - %u", s.pos);
    }
    ++s.pos;
    SkipWhitespace(s);
    return true;
}

// ImageList(rectP, gap x, gap y, category key, highlight sprite)
bool ParseImageList(GuiScriptState& s) {
    gLeaves.Bump();
    if (!ReadOpenParen(s)) {
        return false;
    }
    const foundation::Rect rect = ReadRect(s, s.parent);
    // The gaps come first in the script but last in the constructor.
    const std::int32_t gap_x = ReadInteger(s, true);
    const std::int32_t gap_y = ReadInteger(s, true);
    const std::string category = ReadToken(s);
    const std::string highlight = ReadToken(s);
    Attach(s, std::make_unique<GuiImageList>(rect, category, highlight, gap_x, gap_y), false);
    return true;
}

// TabWindow (rectN, unused integer) then an optional block of TAB pages.
bool ParseTabWindow(GuiScriptState& s) {
    gLeaves.Bump();
    const std::uint32_t start = s.pos;
    SkipWhitespace(s);
    if (s.Peek() != '(') {
        s.pos = start;
        return false;
    }
    ++s.pos;
    const foundation::Rect rect = ReadRect(s, nullptr);
    // Read only to move past it; the value is dropped.
    ReadInteger(s, true);
    GuiWidget* window = Attach(s, std::make_unique<GuiTabWindow>(rect), false);
    // The window becomes the parent, so its TAB pages attach to it. As with RadioGroup, it is
    // pushed only if a block opens.
    if (ReadOpenBrace(s)) {
        PushParent(s, window);
    }
    return true;
}

// <TAB(rectN, button sprite[, tooltip]) > { ... }: the page's widgets join
// the tab until its closing brace.
bool ParseTab(GuiScriptState& s) {
    if (!ReadOpenParen(s)) {
        return false;
    }
    const foundation::Rect rect = ReadRect(s, nullptr);
    const std::string sprite = ReadToken(s);
    // s.tab is still null here, because ReadBracketCommand refuses a TAB while one is open. The
    // page therefore goes to the open table or the current parent, normally its TabWindow.
    GuiWidget* tab = Attach(s, std::make_unique<GuiTab>(rect, sprite), false);
    ReadTooltipAfterComma(s, *tab);
    SkipWhitespace(s);
    if (s.Peek() != '>') {
        foundation::FatalError("GUI_Parse::process_tab - Script Error \r\nNo close symbol at file offset - %u", s.pos);
    }
    ++s.pos;
    // Unlike TabWindow, a page must have a block: s.tab stays set until a "}" closes it, and
    // without a brace of its own it would take the next one from another block.
    if (!ReadOpenBrace(s)) {
        foundation::FatalError("GUI_Parse::process_tab - Script Error \r\nNo open brace at file offset - %u", s.pos);
    }
    // Set last, once the header is complete. The page is not pushed as a parent, so rectangles
    // inside it count from the parent around it.
    s.tab = tab;
    return true;
}

// Words are compared whole, so MainItem ahead of MainItem640 does no harm, and as no word occurs
// twice the order does not change the result. To add a keyword, raise the array size here and in
// KeywordTable: with too few entries the rest would be empty words with null parsers. Give a null
// check name only to a parser that never returns false, like TickerText and StartDebug.
const std::array<Keyword, 25> kKeywords = {{
    {"CheckBox", ParseCheckBox, "GUI script CheckBox"},
    {"DialogItem", ParseDialogItem, "ui.script-parse-dialog-item"},
    {"MainItem", ParseMainItem, "GUI script MainItem"},
    {"MainItem640", ParseMainItem640, "GUI script MainItem640"},
    {"TabWindow", ParseTabWindow, "GUI script TabWindow"},
    {"Table", ParseTable, "GUI script Table"},
    {"Define", ParseDefine, "GUI script Define"},
    {"Button", ParseButton, "GUI script Button"},
    {"Slider", ParseSlider, "GUI script Slider"},
    {"Text", ParseText, "GUI script Text"},
    {"Variable", ParseVariable, "GUI script Variable"},
    {"ComboBox", ParseComboBox, "GUI script ComboBox"},
    {"VariableImage", ParseVariableImage, "GUI script VariableImage"},
    {"Image", ParseImage, "GUI script Image"},
    {"Font", ParseFont, "GUI script Font"},
    {"TGA", ParseTga, "GUI script Tga"},
    {"TickerText", ParseTickerText, nullptr},
    {"ImageList", ParseImageList, "GUI script ImageList"},
    {"Icon", ParseIcon, "GUI script Icon"},
    {"Bar", ParseBar, "GUI script Bar"},
    {"NumberAdjust", ParseNumberAdjust, "GUI script NumberAdjust"},
    {"RadioGroup", ParseRadioGroup, "GUI script RadioGroup"},
    {"RadioButton", ParseRadioButton, "GUI script RadioButton"},
    {"ListBox", ParseListBox, "GUI script ListBox"},
    {"StartDebug", ParseStartDebug, nullptr},
}};

}  // namespace

// Hands out the one static table, so the reference stays valid after the call.
const std::array<Keyword, 25>& KeywordTable() { return kKeywords; }

// A linear scan; the result points into the static table and must not be freed. A prefix or
// another case does not match: "Tex" and "text" both give null.
const Keyword* FindKeyword(std::string_view word) {
    for (const Keyword& keyword : kKeywords) {
        if (keyword.word == word) {
            return &keyword;
        }
    }
    return nullptr;
}

// Expects the position on the "<" and steps over it without checking. After COL the closing ">" is
// consumed as well; after TAB the position is just inside the page's block.
void ReadBracketCommand(GuiScriptState& s) {
    ++s.pos;
    SkipWhitespace(s);
    std::string word;
    while (!s.AtEnd() && word.size() < kMaxCommandWord) {
        const char c = s.Peek();
        // Neither ">" nor a tab character ends the word, so "<TAB>" yields "TAB>". The character
        // that does end it is left for the parser.
        if (c == ' ' || c == '(' || c == '\r' || c == '\n') {
            break;
        }
        word += c;
        ++s.pos;
    }
    // Only the first three letters decide, but the whole word has been consumed: "<COLUMN(" runs
    // ParseColumn with the position on the parenthesis. A shorter word gives a shorter view and
    // matches nothing.
    const std::string_view command = std::string_view(word).substr(0, 3);
    // Tested before ParseTab runs, because that would overwrite s.tab and lose track of the page
    // still being filled.
    if (command == "TAB" && s.tab != nullptr) {
        foundation::FatalError("GUI_Parse - Only one tab can be defined at a time, file offset - %u", s.pos);
    }
    if (command == "TAB") {
        if (!ParseTab(s)) {
            foundation::FatalInvariant("GUI script Tab", "an argument list the parser does not handle");
        }
        return;
    }
    if (command == "COL") {
        // A COL without an open table ends here too, since ParseColumn refuses it.
        if (!ParseColumn(s)) {
            foundation::FatalInvariant("GUI script Column", "an argument list the parser does not handle");
        }
        return;
    }
    // Also reached when the text ends right after "<", as the word is then empty.
    foundation::FatalError("GUI_Parse - Invalid command at file offset - %u", s.pos);
}

}  // namespace tdm::ui
