/*
 * Reads single fields out of a GUI script by moving the position in a shared GuiScriptState. The
 * keyword parsers chain these readers, so where one stops decides what the next one sees: some
 * take the separator after their field and some leave it. Bad input ends the program through an
 * invariant in the token, number and rectangle readers, while the bool readers report it to the
 * caller. The tooltip readers differ only in how they expect the comma or closing parenthesis
 * before the tooltip.
 */
#include "ui/script/FieldReaders.h"

#include <charconv>

#include "foundation/Counter.h"
#include "foundation/FatalInvariant.h"
#include "ui/UiCounters.h"
#include "ui/widgets/GuiWidget.h"

namespace tdm::ui {
namespace {

foundation::Counter gScript(kCounterGuiScript);

constexpr char kUnterminated[] = "a number the reader rejects (an unterminated field)";
constexpr char kOutside[] = "a rectangle outside its parent (a script error)";

// Takes one separator at most: of ",," the second comma stays and reads as an empty field next.
void TakeSeparator(GuiScriptState& state) {
    if (state.Peek() == ',' || state.Peek() == ')') {
        ++state.pos;
    }
}

// Tabs and line ends are not in this set, so a number must be followed directly by a space, a
// comma or a closing parenthesis.
bool EndsNumber(char c) { return c == '\0' || c == ' ' || c == ')' || c == ','; }

// The digits of an integer field; false when a zero byte ends them.
bool ReadDigits(GuiScriptState& state, std::uint32_t& value) {
    SkipWhitespace(state);
    value = 0;
    while (!EndsNumber(state.Peek())) {
        // Builds the value from the left: "120," gives 1, 12, 120. With no digits before the
        // separator the value stays 0 and the read still succeeds.
        value = value * 10u + static_cast<std::uint32_t>(static_cast<unsigned char>(state.Peek()) - '0');
        ++state.pos;
    }
    // A number that runs up to the end of the text is refused even when its digits are complete,
    // because nothing closed it.
    if (state.Peek() == '\0') {
        return false;
    }
    SkipWhitespace(state);
    return true;
}

}  // namespace

bool IsScriptWhitespace(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

void SkipWhitespace(GuiScriptState& state) {
    while (!state.AtEnd() && IsScriptWhitespace(state.Peek())) {
        ++state.pos;
    }
}

bool ReadOpenParen(GuiScriptState& state) {
    gScript.Bump();
    if (state.Peek() != '(') {
        return false;
    }
    ++state.pos;
    SkipWhitespace(state);
    return true;
}

std::string ReadToken(GuiScriptState& state) {
    gScript.Bump();
    SkipWhitespace(state);
    const std::uint32_t start = state.pos;
    for (;;) {
        const char c = state.Peek();
        if (c == '\0') {
            foundation::FatalInvariant("ui.script-read-token", "a token the reader rejects (an unterminated field)");
        }
        // A "{" ends the token but is not taken by TakeSeparator, so ReadOpenBrace can still find
        // it. Spaces before the separator stay in the token: "a b ," gives "a b ".
        if (c == '\r' || c == '(' || c == ')' || c == ',' || c == '{') {
            break;
        }
        ++state.pos;
    }
    std::string token(state.text.substr(start, state.pos - start));
    SkipWhitespace(state);
    TakeSeparator(state);
    return token;
}

std::int32_t ReadInteger(GuiScriptState& state, bool separated) {
    gScript.Bump();
    std::uint32_t value = 0;
    if (!ReadDigits(state, value)) {
        foundation::FatalInvariant("ui.script-read-int", kUnterminated);
    }
    // Without `separated`, the comma or parenthesis stays at the position, where a reader such as
    // ReadTooltipCommaOrClose can test for it.
    if (separated) {
        TakeSeparator(state);
        SkipWhitespace(state);
    }
    return static_cast<std::int32_t>(value);
}

float ReadNumber(GuiScriptState& state) {
    gScript.Bump();
    SkipWhitespace(state);
    const std::uint32_t start = state.pos;
    while (!EndsNumber(state.Peek())) {
        ++state.pos;
    }
    if (state.Peek() == '\0') {
        foundation::FatalInvariant("ui.script-read-float", kUnterminated);
    }
    const std::string_view field = state.text.substr(start, state.pos - start);
    double value = 0.0;
    const char* first = field.data();
    // std::from_chars accepts a leading minus but no plus, so the plus is stepped over.
    if (!field.empty() && field.front() == '+') {
        ++first;
    }
    // The result code is not needed: on failure from_chars leaves `value` alone, so an empty or
    // unreadable field gives 0.
    std::from_chars(first, field.data() + field.size(), value);
    TakeSeparator(state);
    SkipWhitespace(state);
    return static_cast<float>(value);
}

foundation::Rect ReadRect(GuiScriptState& state, const GuiWidget* parent) {
    foundation::Rect rect;
    if (!TryReadRect(state, parent, rect)) {
        foundation::FatalInvariant("ui.script-read-bounds", kOutside);
    }
    return rect;
}

// On false `out` is untouched, but the position has already moved past what was read.
bool TryReadRect(GuiScriptState& state, const GuiWidget* parent, foundation::Rect& out) {
    gScript.Bump();
    SkipWhitespace(state);
    bool right = false, bottom = false, stretch = false, centre = false, middle = false;
    // Flag letters may come in any order and may repeat; the first other character ends them and
    // stays for the integers.
    for (;; ++state.pos) {
        const char c = state.Peek();
        if (c == 'R') {
            right = true;
        } else if (c == 'B') {
            bottom = true;
        } else if (c == 'S') {
            stretch = true;
        } else if (c == 'C') {
            centre = true;
        } else if (c == 'Y') {
            middle = true;
        } else if (c != 'L' && c != 'T') {
            break;
        }
    }
    std::int32_t side[4] = {};
    for (int k = 0; k < 4; ++k) {
        if (k > 0) {
            SkipWhitespace(state);
        }
        std::uint32_t value = 0;
        if (!ReadDigits(state, value)) {
            return false;
        }
        side[k] = static_cast<std::int32_t>(value);
        // Only a comma is taken, also after the fourth integer. The position then stands right
        // behind it, as ReadTooltipAfterComma expects, while a ")" is left for the caller.
        if (state.Peek() == ',') {
            ++state.pos;
        }
    }
    foundation::Rect r{side[0], side[1], side[2], side[3]};
    const std::int32_t w = state.screenWidth;
    const std::int32_t h = state.screenHeight;
    // Both values count from the right screen edge: at width 800, 200 and 50 become 600 and 750.
    if (right) {
        r.left = w - r.left;
        r.right = w - r.right;
    }
    if (bottom) {
        r.top = h - r.top;
        r.bottom = h - r.bottom;
    }
    // The right value becomes a margin from the screen's right edge. This runs after R, so with
    // both flags the second subtraction undoes the first for that side.
    if (stretch) {
        r.right = w - r.right;
    }
    // Only the difference of the two sides matters: a width of 200 on an 800 screen gives 300 to
    // 500.
    if (centre) {
        const std::int32_t width = r.right - r.left;
        r.left = w / 2 - width / 2;
        r.right = r.left + width;
    }
    if (middle) {
        const std::int32_t height = r.bottom - r.top;
        r.top = h / 2 - height / 2;
        r.bottom = r.top + height;
    }
    if (parent != nullptr) {
        const foundation::Rect& p = parent->rect;
        // A parent with no width or no height neither moves nor limits the rectangle.
        if (p.right - p.left != 0 && p.bottom - p.top != 0) {
            r = {r.left + p.left, r.top + p.top, r.right + p.left, r.bottom + p.top};
            // Touching the parent's edge is allowed: in a parent from 100 to 300, a right side of
            // 200 lands on 300 and passes, 201 fails.
            if (r.right > p.right || r.bottom > p.bottom) {
                return false;
            }
        }
    }
    out = r;
    return true;
}

void ReadTooltipAfterComma(GuiScriptState& state, GuiWidget& widget) {
    gScript.Bump();
    // Looks back one character: the previous reader must have stopped directly behind the comma,
    // or no tooltip is read.
    if (state.pos > 0 && state.At(state.pos - 1) == ',') {
        SkipWhitespace(state);
        widget.SetTooltip(ReadToken(state));
    }
}

void ReadTooltipCommaOrClose(GuiScriptState& state, GuiWidget& widget) {
    gScript.Bump();
    if (state.Peek() == ',') {
        ++state.pos;
        widget.SetTooltip(ReadToken(state));
        return;
    }
    if (state.Peek() == ')') {
        ++state.pos;
    }
    SkipWhitespace(state);
}

void ReadTooltipCloseOrTooltip(GuiScriptState& state, GuiWidget& widget) {
    gScript.Bump();
    if (state.Peek() == ')') {
        ++state.pos;
        return;
    }
    SkipWhitespace(state);
    widget.SetTooltip(ReadToken(state));
}

bool ReadOpenBrace(GuiScriptState& state) {
    gScript.Bump();
    SkipWhitespace(state);
    if (state.Peek() != '{') {
        return false;
    }
    ++state.pos;
    return true;
}

void SkipBlock(GuiScriptState& state) {
    // Starts at 1 because the opening brace has already been consumed: "a{b}c}" goes 1, 2, 1, 0
    // and ends behind the last brace.
    std::int32_t depth = 1;
    while (!state.AtEnd() && depth > 0) {
        const char c = state.Peek();
        depth += c == '{' ? 1 : (c == '}' ? -1 : 0);
        ++state.pos;
    }
}

}  // namespace tdm::ui
