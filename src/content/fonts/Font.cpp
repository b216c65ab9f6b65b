/*
 * Rewrites wide text into the byte codes that address a font's glyphs, copying it only when some
 * unit needs converting.
 */
#include "content/fonts/Font.h"

#include <algorithm>

namespace tdm::content {

const char16_t* Font::ToCodePageText(const Font* font, const char16_t* text, std::u16string& scratch) {
    if (text == nullptr) {
        return nullptr;
    }
    const std::u16string_view view(text);
    const auto needsConversion = [](char16_t unit) { return unit >= 256; };
    if (std::none_of(view.begin(), view.end(), needsConversion)) {
        return text;
    }
    const foundation::CodePage page = font ? font->codePage : foundation::CodePage::Windows1252;
    scratch.assign(view);
    // Units convert one by one and the length stays the same: in Windows-1252 the euro sign,
    // U+20AC, becomes 0x80.
    for (char16_t& unit : scratch) {
        if (needsConversion(unit)) {
            std::uint8_t byte = '?';
            if (!foundation::UnicodeToCodePage(page, unit, byte)) {
                byte = '?';
            }
            unit = byte;
        }
    }
    return scratch.c_str();
}

}  // namespace tdm::content
