/*
 * Turns a GUI script into widgets, held in the GuiScriptState that every parser shares.
 * ParseScript resets that state and picks a handler from the first character of each item; a
 * statement goes to its keyword's parser or else names an earlier define. New widgets go through
 * Attach, which hangs them in the innermost open table, tab or parent block. PushParent and
 * PopParent keep the open blocks nested, and closing braces undo them one level at a time.
 */
#include <algorithm>

#include "foundation/Counter.h"
#include "foundation/Fatal.h"
#include "foundation/FatalInvariant.h"
#include "ui/GuiHost.h"
#include "ui/UiCounters.h"
#include "ui/containers/GuiDefine.h"
#include "ui/containers/GuiDialog.h"
#include "ui/script/FieldReaders.h"
#include "ui/script/GuiScriptState.h"
#include "ui/script/Keywords.h"

namespace tdm::ui {
namespace {

foundation::Counter gParse(kCounterGuiScriptParse);
foundation::Counter gState(kCounterGuiScriptState);

constexpr std::size_t kMaxWord = 32;

// Up to a "(", a carriage return, or a character followed by a space; at
// most 32 characters. The position stays on what ended the word.
std::string ReadStatementWord(GuiScriptState& state) {
    std::string word;
    // A word is cut at 32 characters; what follows is left at the position.
    while (!state.AtEnd() && word.size() < kMaxWord) {
        const char c = state.Peek();
        if (c == '(' || c == '\r') {
            break;
        }
        // The character is added before the look ahead for a space, so the space itself is neither
        // in the word nor consumed.
        word += c;
        ++state.pos;
        if (state.Peek() == ' ') {
            break;
        }
    }
    return word;
}

// Adds the define itself, not a copy, so a define named in two places is the same widget under
// both parents. The first define with the name wins.
void ReadDefinedItem(GuiScriptState& state, const std::string& word) {
    if (state.parent == nullptr) {
        foundation::FatalError("GUI_Parse - No parent for defined item at file offset - %u", state.pos);
    }
    for (GuiDefine* define : state.defines) {
        if (define->name == word) {
            // Only an open block gains children, and every block open under
            // a define is above it on the parent stack: a define that is not
            // open cannot reach the parent, so adding it makes no cycle.
            if (state.IsOpenParent(define)) {
                foundation::FatalError(
                    "GUI_Parse - Defined item inside its own block at file offset - %u string %s", state.pos,
                    word.c_str());
            }
            state.parent->AddChild(define);
            return;
        }
    }
    foundation::FatalError("GUI_Parse - Invalid Command/Defined item at file offset - %u string %s", state.pos,
                           word.c_str());
}

void ReadStatement(GuiScriptState& state) {
    const std::string word = ReadStatementWord(state);
    const Keyword* keyword = FindKeyword(word);
    // A keyword listed without a parser is treated like an unknown word and looked up among the
    // defines.
    if (keyword == nullptr || keyword->parser == nullptr) {
        ReadDefinedItem(state, word);
        return;
    }
    // The parser runs in every case; its false stops the program only when the keyword names a
    // check.
    if (!keyword->parser(state) && keyword->check != nullptr) {
        foundation::FatalInvariant(keyword->check, "an argument list the parser does not handle");
    }
}

// One brace closes one level, in the reverse of the order in which Attach prefers them: with a
// table open in a tab, the first brace ends the table, the second the tab and the third the parent
// block.
void CloseBrace(GuiScriptState& state) {
    ++state.pos;
    if (state.table != nullptr) {
        state.table = nullptr;
    } else if (state.tab != nullptr) {
        state.tab = nullptr;
    } else {
        PopParent(state);
    }
}

// Starts at a single "/" and stops on the line feed, which the main loop then skips as whitespace.
void SkipComment(GuiScriptState& state) {
    while (!state.AtEnd() && state.Peek() != '\n') {
        ++state.pos;
    }
}

}  // namespace

bool GuiScriptState::IsOpenParent(const GuiWidget* widget) const {
    // The null test matters: outside every block `parent` is null too and would match a null
    // widget. The current parent is not in savedParents, so both places are searched.
    return widget != nullptr && (parent == widget || std::find(savedParents.begin(), savedParents.end(), widget) !=
                                                         savedParents.end());
}

void PushParent(GuiScriptState& state, GuiWidget* widget) {
    gState.Bump();
    // Only a real outer parent is saved. Pushing A and then B leaves B current and A saved, and
    // two pops give A and then null.
    if (state.parent != nullptr) {
        state.savedParents.push_back(state.parent);
    }
    state.parent = widget;
}

void PopParent(GuiScriptState& state) {
    gState.Bump();
    if (state.parent == nullptr) {
        foundation::FatalInvariant("ui.script-pop-parent", "an unmatched closing brace");
    }
    // A current parent with nothing saved is the outermost block, so closing it returns to the top
    // level.
    if (state.savedParents.empty()) {
        state.parent = nullptr;
        return;
    }
    state.parent = state.savedParents.back();
    state.savedParents.pop_back();
}

GuiWidget* Attach(GuiScriptState& state, std::unique_ptr<GuiWidget> widget, bool is_dialog) {
    gState.Bump();
    GuiWidget* attached = widget.get();
    if (is_dialog) {
        // The cast is unchecked: `is_dialog` may be true only for a widget that really is a
        // GuiDialog.
        state.dialogs.push_back(static_cast<GuiDialog*>(attached));
    }
    // The state's list takes ownership here; the dialog list and the parents work with the raw
    // pointer, which was taken before the move emptied `widget`.
    state.widgets.push_back(std::move(widget));
    if (state.table != nullptr) {
        state.table->AddChild(attached);
    } else if (state.tab != nullptr) {
        state.tab->AddChild(attached);
    } else if (state.parent != nullptr) {
        state.parent->AddChild(attached);
    }
    attached->dialogNumber = state.dialogCount;
    return attached;
}

void ParseScript(GuiScriptState& state, std::string_view text) {
    gParse.Bump();
    GuiHost* manager = state.manager;
    if (manager == nullptr) {
        foundation::FatalInvariant("ui.gui-script-parse", "a script read without a GUI manager");
    }
    // Drops everything the state held from an earlier script, widgets included. The manager is
    // carried over in a local because the reset clears it as well.
    state = GuiScriptState{};
    state.manager = manager;
    state.text = text;
    state.screenWidth = manager->ScreenWidth();
    state.screenHeight = manager->ScreenHeight();
    while (!state.AtEnd() && !state.stopped) {
        SkipWhitespace(state);
        // Trailing whitespace may have reached the end; going on would read an empty word and stop
        // the program as an invalid item.
        if (state.AtEnd()) {
            break;
        }
        switch (state.Peek()) {
            case '<':
                ReadBracketCommand(state);
                break;
            case '}':
                CloseBrace(state);
                break;
            case '/':
                SkipComment(state);
                break;
            case '(':
                // Must be stepped over here: ReadStatementWord stops at "(" without consuming it
                // and would give an empty word.
                ++state.pos;
                break;
            default:
                ReadStatement(state);
                break;
        }
    }
    state.defines.clear();
    // The text is only a view of the caller's buffer, which need not outlive this call, so no view
    // of it is kept.
    state.text = {};
}

}  // namespace tdm::ui
