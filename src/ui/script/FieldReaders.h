// The field readers of the GUI script language. Each reads from the state's
// position, leaves it after what it consumed and bumps ui.gui-script once.
// Whitespace is tab, line feed, carriage return and space; the end of the
// text reads as a zero byte, which leaves a field unterminated.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Pixel16.h"
#include "ui/script/GuiScriptState.h"

namespace tdm::ui {

class GuiWidget;

bool IsScriptWhitespace(char c);
void SkipWhitespace(GuiScriptState& state);

// "(" exactly at the position: consumed, whitespace after it skipped, true;
// anything else leaves the position and gives false.
[[nodiscard]] bool ReadOpenParen(GuiScriptState& state);

// Skips whitespace, then everything up to a zero byte, carriage return, "(",
// ")", "," or "{" (spaces and line feeds inside belong to the token); then
// whitespace and one "," or ")". A zero byte ends the program with the
// invariant "ui.script-read-token".
std::string ReadToken(GuiScriptState& state);

// Decimal digits up to a zero byte, space, ")" or ",", accumulated modulo
// 2^32 (other characters are not validated), then whitespace; the separated
// form also takes one "," or ")" and the whitespace after it. A zero byte is
// the invariant "ui.script-read-int".
std::int32_t ReadInteger(GuiScriptState& state, bool separated);

// The characters up to a zero byte, space, ")" or "," as a C-locale decimal
// number in single precision (0 when they are none), then one "," or ")" and
// whitespace. A zero byte is the invariant "ui.script-read-float".
float ReadNumber(GuiScriptState& state);

// Flag letters B C R S Y (L and T: the defaults), four integers, the flags
// applied against the screen size (R, B, S, C, Y in that order), then, with
// a parent whose rectangle has width and height, moved by its corner and
// kept inside it. An unterminated integer or a rectangle past its parent is
// the invariant "ui.script-read-bounds".
foundation::Rect ReadRect(GuiScriptState& state, const GuiWidget* parent);
// ReadRect's reading without the stop: false where ReadRect stops the program.
[[nodiscard]] bool TryReadRect(GuiScriptState& state, const GuiWidget* parent, foundation::Rect& out);

// The three tooltip forms; each sets the widget's tooltip key when it reads one.
void ReadTooltipAfterComma(GuiScriptState& state, GuiWidget& widget);
void ReadTooltipCommaOrClose(GuiScriptState& state, GuiWidget& widget);
void ReadTooltipCloseOrTooltip(GuiScriptState& state, GuiWidget& widget);

// Skips whitespace and consumes "{" when it comes; whether it did.
[[nodiscard]] bool ReadOpenBrace(GuiScriptState& state);
// From just after a "{": to the matching "}" (nothing else interpreted), or
// to the end of the text when the braces do not balance.
void SkipBlock(GuiScriptState& state);

}  // namespace tdm::ui
