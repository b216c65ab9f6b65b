// What every font the GUI draws with has in common: the 8-bit code page its
// glyphs are addressed in, and the conversion of wide text into that code.
//
// Text tables already hold their characters as code-page bytes in UTF-16
// units 0-255 (the Polish table in Windows-1250, the others in Windows-1252);
// only units of 256 and above still need converting, and they are converted
// with the font's own code page. The code page travels with the font object
// itself, so a font's conversion can never be confused with that of another
// font that happens to reuse its storage.
#pragma once

#include <string>

#include "foundation/TextConversion.h"

namespace tdm::content {

struct Font {
    // Windows-1250 for Polish fonts, Windows-1252 for all others.
    foundation::CodePage codePage = foundation::CodePage::Windows1252;

    // The text in code-page units for `font`: null for a null text; the text
    // itself when no unit is 256 or above (the scratch string is then left
    // untouched); otherwise a copy in `scratch` in which every unit of 256 or
    // above became its byte in the font's code page, or '?' where the code
    // page has none, and the scratch buffer is returned (valid until the
    // scratch string changes). A null font counts as a Windows-1252 font.
    static const char16_t* ToCodePageText(const Font* font, const char16_t* text, std::u16string& scratch);
};

}  // namespace tdm::content
