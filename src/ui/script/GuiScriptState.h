// The GUI script reader: the text of a converted GUI layout becomes the
// widgets of a screen.
//
// A script is a sequence of statements: a keyword with its argument list
// (Keywords.h), the name of a Define block (which adds that container to the
// current parent), "}" closing the open table, else the open tab, else the
// current parent, "/" starting a comment to the end of the line, and the
// bracket commands "<TAB ...>" and "<COL ...>". The reader attaches every
// widget it builds to the open table, else the open tab, else the current
// parent, and collects them in `widgets` (which owns them) and the dialogs
// in `dialogs`; fonts, the main panel and the ticker rectangle go to the
// host. Every error ends the program, through FatalError with the read
// position as "file offset", or through FatalInvariant with a check name; no
// partial screen is ever used. A layout may come from a mod overlay, so the
// reader also refuses what would break the screen it builds: a MainItem block
// inside an open MainItem block (the new panel would replace the one still
// being filled), a defined item named inside its own block (a container that
// holds itself), and table columns whose edges leave the coordinate range.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Pixel16.h"

namespace tdm::ui {

class GuiHost;
class GuiWidget;
class GuiDefine;
class GuiDialog;

struct GuiScriptState {
    GuiHost* manager = nullptr;  // receives fonts, the main panel and the ticker rectangle
    std::uint32_t pos = 0;       // the "file offset" of the error messages
    std::string_view text;
    GuiWidget* parent = nullptr;
    GuiWidget* tab = nullptr;
    GuiWidget* table = nullptr;
    std::vector<GuiWidget*> savedParents;  // below the top of the stack, oldest first
    std::vector<GuiDefine*> defines;
    std::vector<GuiDialog*> dialogs;
    std::vector<std::unique_ptr<GuiWidget>> widgets;  // every attached widget, in order; owning
    GuiWidget* mainPanel = nullptr;  // the panel of the last MainItem block read
    std::int32_t dialogCount = 0;
    std::int32_t fontCount = 0;
    // The screen size the rectangle flags count from (the host's, at the start of the parse).
    std::int32_t screenWidth = 0;
    std::int32_t screenHeight = 0;
    bool stopped = false;  // StartDebug was read

    // The character at `at`, or 0 beyond the text (the end reads as a zero byte).
    char At(std::uint32_t at) const { return at < text.size() ? text[at] : '\0'; }
    char Peek() const { return At(pos); }
    bool AtEnd() const { return pos >= text.size(); }
    // Whether the widget is the current parent or one saved below it (an open block).
    bool IsOpenParent(const GuiWidget* widget) const;
};

// Resets every field but `manager` (and takes the screen size from it),
// parses the text and drops the define list; the text is not kept. The
// reader never looks past the text's length: the end reads as a zero byte
// (the game's manager handed over a copy one "." longer for the same reason).
// A null manager is a broken invariant.
void ParseScript(GuiScriptState& state, std::string_view text);

// The parent stack and attaching (counter ui.gui-script-state).
void PushParent(GuiScriptState& state, GuiWidget* widget);
// An unmatched closing brace is the invariant "ui.script-pop-parent".
void PopParent(GuiScriptState& state);
// Lists the widget (and the dialog), adds it to the open table, else the
// open tab, else the current parent, and gives it the dialog count; returns it.
GuiWidget* Attach(GuiScriptState& state, std::unique_ptr<GuiWidget> widget, bool is_dialog);

}  // namespace tdm::ui
