// A bitmap font bound to a box on the screen, a colour, a two-tone mode and
// an alignment: how every text of the interface is measured and drawn.
//
// Texts are UTF-16 and are converted into the font's 8-bit code page before
// every measurement and draw (content::Font::ToCodePageText); a text ends at
// its first zero unit. The advance of a character is its glyph's width plus
// the kerning of the pair with the next character (kerning table index first
// x 255 + second), summed as a 16-bit unsigned value as the game does; the
// last character advances by its width alone.
//
// Draws go to the renderer's current target: the locked GUI surface when one
// is selected (positions moved by its origin), else the colour half of the
// world buffer entries, as the renderer's fills do. Glyphs are clipped to the
// renderer's clip rectangle and, beyond what the game did, to the buffer
// written, so a clip rectangle larger than a surface never writes past it.
//
// The layout does not own its font or the text table. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "render/canvas/Canvas.h"

namespace tdm::content {
struct BitmapFont;
class TextTable;
}  // namespace tdm::content

namespace tdm::ui {

class TextLayout final : public gui_canvas::TextLayout {
public:
    // One line of a wrapped draw: where DrawLine is asked to draw it (before
    // the alignment moves it) and its code-page text.
    struct Line {
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::u16string text;

        friend bool operator==(const Line&, const Line&) = default;
    };

    // The box starts as the renderer's clip rectangle (empty without a
    // renderer); colour white, no two-tone, left-aligned.
    TextLayout(const content::BitmapFont* font, const content::TextTable* texts);

    void SetBox(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) override;
    // The canvas's two text values: the colour (0xRRGGBB) and the two-tone flag.
    void SetValue1(std::int32_t value) override { SetColour(static_cast<std::uint32_t>(value)); }
    void SetValue2(std::int32_t value) override { SetTwoTone(value != 0); }
    // 0 left, 1 right, 2 centred.
    void SetAlign(std::int32_t alignment) override;
    void SetColour(std::uint32_t rgb);
    gui_canvas::TextRendererState Settings() const override;
    void SetTwoTone(bool on);

    // Tells the text-draw observer (line entry), then draws the text as one
    // line at (x, y) in the box.
    void DrawLine(std::int32_t x, std::int32_t y, std::u16string_view text) override;
    // Tells the observer (outer entry) once, then draws WrapLines' lines.
    void DrawWrapped(std::int32_t x, std::int32_t y, std::u16string_view text) override;

    // The lines a wrapped draw at (x, y) draws: the whole text as one line
    // when the box cannot hold two lines; otherwise the text broken before
    // the words that pass the box width and at each "~" (except a leading
    // one), lines font size x 1.2 + 2 pixels apart, stopping at the first
    // line that would not fit the box height.
    std::vector<Line> WrapLines(std::int32_t x, std::int32_t y, std::u16string_view text) const;

    // Width in pixels of the converted text.
    std::int32_t TextWidth(std::u16string_view text) const;
    // The same wrap without forced breaks or height limit, the pen starting
    // at start_x: the number of lines, and the widest line's width.
    std::int32_t CountLines(std::u16string_view text, std::int32_t width, std::int32_t start_x) const;
    std::int32_t WidestLine(std::u16string_view text, std::int32_t width, std::int32_t start_x) const;
    // Shortens the text in place to at most max_width pixels: unchanged when
    // it fits, else its longest prefix that fits followed by "...", at worst
    // "..." alone. The result is in the font's code page.
    void Ellipsize(std::u16string& text, std::int32_t max_width) const;

    // Where a line drawn at x starts once aligned in the box.
    std::int32_t AlignedX(std::int32_t x, std::u16string_view text) const;

    const content::BitmapFont* font() const { return font_; }
    const content::TextTable* texts() const { return texts_; }
    std::int32_t box_left() const { return box_left_; }
    std::int32_t box_top() const { return box_top_; }
    std::int32_t box_width() const { return box_width_; }
    std::int32_t box_height() const { return box_height_; }
    std::uint32_t colour() const { return colour_; }
    bool two_tone() const { return two_tone_; }
    std::int32_t alignment() const { return alignment_; }

private:
    struct Walk;
    // The cells of one glyph that a draw writes, as offsets dy x 256 + dx in
    // cells_: those with bit 0 (normal mode), with bit 1 (black in two-tone
    // mode) and with bit 0 but not bit 1 (white in two-tone mode).
    struct GlyphCells {
        std::uint32_t lit = 0, black = 0, white = 0, end = 0;
        bool indexed = false;  // false: too large for the offsets, drawn row by row
        // Glyphs up to 16 cells wide also have one mask of their lit, black
        // and white cells a row (bit dx), the rows of each in turn in
        // row_masks_ from `masks`: the wide draw writes a row at once.
        bool narrow = false;
        std::uint32_t masks = 0;
        std::int32_t rows = 0;
    };
    void IndexGlyphCells();
    template <typename Pixel>
    void WriteGlyph(Pixel* origin, std::int32_t pitch, const GlyphCells& cells, std::uint16_t colour) const;
    // The text in code-page units, up to its first zero unit.
    std::u16string Convert(std::u16string_view text) const;
    std::int32_t Advance(char16_t c, char16_t next) const;
    std::int32_t WidthOf(std::u16string_view converted) const;
    // The wrap walk over converted text; see the source.
    void WalkLines(const std::u16string& text, std::int32_t pen_start, std::int32_t width, bool forced_breaks,
                   const Walk& walk) const;
    void DrawConverted(std::int32_t x, std::int32_t y, std::u16string_view converted) const;

    std::int32_t box_left_ = 0;
    std::int32_t box_top_ = 0;
    std::int32_t box_width_ = 0;
    std::int32_t box_height_ = 0;
    std::uint32_t colour_ = 0xFFFFFFFFu;
    bool two_tone_ = false;
    std::int32_t alignment_ = 0;
    const content::BitmapFont* font_ = nullptr;
    const content::TextTable* texts_ = nullptr;
    std::vector<std::uint16_t> cells_;
    std::vector<GlyphCells> glyph_cells_;
    std::vector<std::uint16_t> row_masks_;
};

}  // namespace tdm::ui
