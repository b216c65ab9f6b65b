/*
 * Measures, wraps and draws text with a bitmap font, whose atlas cells carry flag bits rather than
 * colours. The constructor turns the atlas into cell lists and row masks once, and every draw
 * reads them. Public calls convert their text first; wrapping, counting and widest-line queries
 * then share WalkLines and differ in the callbacks they pass. DrawLine and DrawWrapped both end in
 * DrawConverted, which aligns the line, finds the target and writes each glyph whole when it lies
 * inside the clip, else row by row. Box, colour, two-tone mode and alignment are plain state read
 * at the time of the call.
 */
#include "ui/text/TextLayout.h"

#include <algorithm>
#include <functional>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "content/fonts/BitmapFont.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/Pixel16.h"
#include "foundation/TextDrawObserver.h"
#include "render/Renderer.h"
#include "render/RleKernels.h"
#include "ui/UiCounters.h"

namespace tdm::ui {
namespace {

foundation::Counter gCounter(kCounterTextLayout);

// Where a line's glyphs are written.
struct Target {
    // After FindTarget succeeds exactly one of pixels and entries is set, and the draw picks its
    // pixel type by testing pixels.
    std::uint16_t* pixels = nullptr;      // a locked GUI surface
    std::uint32_t* entries = nullptr;     // or the world buffer
    std::int32_t pitch = 0;               // in pixels
    std::int32_t width = 0;
    std::int32_t height = 0;
    // Subtracted from screen positions to get positions in the target; stays 0 for the world
    // buffer.
    std::int32_t origin_x = 0;
    std::int32_t origin_y = 0;
};

bool FindTarget(render::Renderer& renderer, Target& target) {
    if (renderer.surfaceMode != 0) {
        const render::RenderSurface* surface = renderer.Surface(renderer.target);
        target.pixels = renderer.LockTarget();
        if (target.pixels == nullptr || surface == nullptr) {
            return false;
        }
        renderer.GetSurfaceOrigin(target.origin_x, target.origin_y);
        // The pitch is halved because it comes in bytes and a pixel takes two: 1280 bytes are 640
        // pixels.
        target.pitch = renderer.GetTargetPitch() / 2;
        // Capped at the pitch, so a clipped row cannot run on into the next one.
        target.width = std::min(surface->width, target.pitch);
        target.height = surface->height;
        return true;
    }
    if (renderer.worldBuffer.empty()) {
        return false;
    }
    target.entries = renderer.worldBuffer.data();
    target.pitch = renderer.width;
    target.width = renderer.width;
    target.height = renderer.height;
    return true;
}

// Writes one glyph row: in normal mode cells with bit 0 take the colour, in
// two-tone mode bit 1 gives black and else bit 0 white; other cells keep the
// target. Branch-free, so the loop vectorises; in world-buffer entries only
// the colour half is written.
#if defined(__clang__)
#define TDM_VECTORISE_LOOPS
#else
#define TDM_VECTORISE_LOOPS __attribute__((optimize("tree-vectorize")))
#endif
template <typename Pixel>
TDM_VECTORISE_LOOPS void WriteGlyphRow(Pixel* target, const std::uint8_t* cells, std::int32_t count, std::uint16_t colour,
                   bool two_tone) {
    if (two_tone) {
        for (std::int32_t i = 0; i < count; ++i) {
            const std::uint32_t cell = cells[i];
            // Bit 1 wins over bit 0: cell 1 gives white, cells 2 and 3 black, cell 0 leaves the
            // target. The mask covers 16 bits at most, so its complement keeps the upper half of a
            // 32-bit entry.
            const std::uint32_t mask = (cell & 3u) != 0 ? 0xFFFFu : 0u;
            const std::uint32_t value = (cell & 2u) != 0 ? 0u : 0xFFFFu;
            target[i] = static_cast<Pixel>((target[i] & ~mask) | (value & mask));
        }
        return;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        // Turns bit 0 into a full mask without a branch: 0 - 1 wraps to all ones, cut to 0xFFFF,
        // while 0 - 0 stays 0 and keeps the target.
        const std::uint32_t mask = (0u - (cells[i] & 1u)) & 0xFFFFu;
        target[i] = static_cast<Pixel>((target[i] & ~mask) | (colour & mask));
    }
}

#if defined(__x86_64__)
#define TDM_WIDE_GLYPHS 1
#define TDM_WIDE_GLYPHS_TARGET __attribute__((target("avx512f,avx512bw,avx512vl,bmi2")))
// g++ 12's AVX-512 headers start some results from a self-initialised
// "undefined" register, which -Wmaybe-uninitialized reports once inlined.
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// The cells of each row's mask (bit dx) take `value`, a row in one masked
// store: in world-buffer entries the colour half only, the low word.
TDM_WIDE_GLYPHS_TARGET void WriteMaskedRows(std::uint32_t* origin, std::int32_t pitch, const std::uint16_t* masks,
                                            std::int32_t rows, std::uint16_t value) {
    const __m512i words = _mm512_set1_epi16(static_cast<std::int16_t>(value));
    for (std::int32_t dy = 0; dy < rows; ++dy) {
        if (masks[dy] != 0) {
            // An entry is two 16-bit words with the colour in the lower, so the deposit moves mask
            // bit dx to bit 2 x dx: mask 0b101 becomes 0x11, the low words of entries 0 and 2.
            // Sixteen entries fill the 512-bit register. Words outside the mask are neither
            // written nor able to fault, so the store may reach past the glyph or the end of the
            // buffer.
            _mm512_mask_storeu_epi16(origin + static_cast<std::ptrdiff_t>(dy) * pitch, _pdep_u32(masks[dy], 0x55555555u),
                                     words);
        }
    }
}
TDM_WIDE_GLYPHS_TARGET void WriteMaskedRows(std::uint16_t* origin, std::int32_t pitch, const std::uint16_t* masks,
                                            std::int32_t rows, std::uint16_t value) {
    const __m256i words = _mm256_set1_epi16(static_cast<std::int16_t>(value));
    for (std::int32_t dy = 0; dy < rows; ++dy) {
        if (masks[dy] != 0) {
            // Here a pixel is a single word, so the row mask selects the 16 lanes directly, with
            // no spreading.
            _mm256_mask_storeu_epi16(origin + static_cast<std::ptrdiff_t>(dy) * pitch, masks[dy], words);
        }
    }
}
#pragma GCC diagnostic pop
#endif

}  // namespace

// The callbacks of one wrap walk: a line that ends (its start and length; false
// stops the walk) and the last line (its start; the rest of the text).
struct TextLayout::Walk {
    std::function<bool(std::size_t, std::size_t)> line_end;
    std::function<void(std::size_t)> last_line;
};

TextLayout::TextLayout(const content::BitmapFont* font, const content::TextTable* texts)
    : font_(font), texts_(texts) {
    gCounter.Bump();
    // The index is built from the atlas this once; the font's cells and glyph rectangles must not
    // change afterwards, or whole glyphs would be drawn from stale lists. The font must also
    // outlive the layout, since measuring and clipped glyphs still read it.
    IndexGlyphCells();
    if (const render::Renderer* renderer = game::GetRenderer()) {
        // A copy of the clip rectangle as it is now: later clip changes cut the drawing but do not
        // move the box.
        box_left_ = renderer->clipRect.x;
        box_top_ = renderer->clipRect.y;
        box_width_ = renderer->clipRect.width;
        box_height_ = renderer->clipRect.height;
    }
}

// A glyph drawn whole (inside the clip and the buffer, the common case) writes
// only its listed cells; glyphs too large for the offsets are drawn row by row.
void TextLayout::IndexGlyphCells() {
    if (font_ == nullptr || font_->atlas.pixelBytes.empty()) {
        return;
    }
    glyph_cells_.resize(content::kFontGlyphCount);
    const std::uint8_t* atlas = font_->atlas.pixelBytes.data();
    for (std::size_t code = 0; code < content::kFontGlyphCount; ++code) {
        const content::GlyphRect& g = font_->glyphs[code];
        GlyphCells& cells = glyph_cells_[code];
        const std::int32_t width = g.right - g.left;
        const std::int32_t height = g.bottom - g.top;
        // Appends the offsets of the cells that pass the test, row by row from the glyph's top
        // left.
        const auto take = [&](auto wanted) {
            for (std::int32_t dy = 0; dy < height; ++dy) {
                for (std::int32_t dx = 0; dx < width; ++dx) {
                    const std::uint8_t cell =
                        atlas[static_cast<std::size_t>(g.top + dy) * font_->atlas.width + g.left + dx];
                    if (wanted(cell)) {
                        // Row in the high byte, column in the low: dy 3, dx 5 gives 773. With both
                        // sides at most 256 the largest is 255 x 256 + 255 = 65535, which just
                        // fits 16 bits.
                        cells_.push_back(static_cast<std::uint16_t>(dy * 256 + dx));
                    }
                }
            }
        };
        // An empty glyph counts as not indexed too; the row loop of the draw then finds no cells
        // to write.
        const bool small = width > 0 && height > 0 && width <= 256 && height <= 256;
        // The four marks bound three adjoining runs in cells_, so they must be taken in this
        // order. Starting at 100, a glyph with five bit-0 cells, two of them also with bit 1, and
        // one cell with bit 1 alone gets lit 100, black 105, white 108, end 111.
        cells.lit = static_cast<std::uint32_t>(cells_.size());
        if (small) {
            take([](std::uint8_t c) { return (c & 1) != 0; });
        }
        cells.black = static_cast<std::uint32_t>(cells_.size());
        if (small) {
            take([](std::uint8_t c) { return (c & 2) != 0; });
        }
        cells.white = static_cast<std::uint32_t>(cells_.size());
        if (small) {
            take([](std::uint8_t c) { return (c & 3) == 1; });
        }
        cells.end = static_cast<std::uint32_t>(cells_.size());
        cells.indexed = small;
        // Sixteen is the limit because a row's mask has 16 bits and the widest store covers 16
        // entries.
        if (small && width <= 16) {
            cells.narrow = true;
            // Three blocks of `rows` masks follow from here. For a 12-row glyph, lit is at masks,
            // black at masks + 12 and white at masks + 24, the offsets WriteGlyph counts on.
            cells.masks = static_cast<std::uint32_t>(row_masks_.size());
            cells.rows = height;
            // The unary plus turns each lambda into a plain function pointer, giving the three one
            // common type to loop over. Their order fixes the order of the blocks.
            for (const auto wanted : {+[](std::uint8_t c) { return (c & 1) != 0; },
                                      +[](std::uint8_t c) { return (c & 2) != 0; },
                                      +[](std::uint8_t c) { return (c & 3) == 1; }}) {
                for (std::int32_t dy = 0; dy < height; ++dy) {
                    std::uint16_t mask = 0;
                    for (std::int32_t dx = 0; dx < width; ++dx) {
                        if (wanted(atlas[static_cast<std::size_t>(g.top + dy) * font_->atlas.width + g.left + dx])) {
                            mask = static_cast<std::uint16_t>(mask | (1u << dx));
                        }
                    }
                    row_masks_.push_back(mask);
                }
            }
        }
    }
}

template <typename Pixel>
void TextLayout::WriteGlyph(Pixel* origin, std::int32_t pitch, const GlyphCells& cells, std::uint16_t colour) const {
#if defined(TDM_WIDE_GLYPHS)
    // Checked at each glyph, since the wide stores need the processor's AVX-512 support; otherwise
    // the cell lists below write the same cells. Neither way clips, so the caller must have shown
    // that the whole glyph lies inside the target.
    if (cells.narrow && render::CurrentKernelWidth() == render::KernelWidth::kWide) {
        const std::uint16_t* masks = row_masks_.data() + cells.masks;
        if (two_tone_) {
            // Black and white cells never overlap, so the order of the two passes does not matter.
            // The layout's colour is unused in two-tone mode.
            WriteMaskedRows(origin, pitch, masks + cells.rows, cells.rows, 0);
            WriteMaskedRows(origin, pitch, masks + 2 * cells.rows, cells.rows, 0xFFFF);
        } else {
            WriteMaskedRows(origin, pitch, masks, cells.rows, colour);
        }
        return;
    }
#endif
    const auto write = [&](std::uint32_t from, std::uint32_t to, std::uint16_t value) {
        for (std::uint32_t i = from; i < to; ++i) {
            const std::uint16_t at = cells_[i];
            // Undoes the packing of IndexGlyphCells: 773 is row 3, column 5.
            Pixel& pixel = origin[static_cast<std::ptrdiff_t>(at >> 8) * pitch + (at & 0xFF)];
            if constexpr (sizeof(Pixel) == 4) {
                // The upper half of a world-buffer entry is not colour and has to survive the
                // draw.
                pixel = (pixel & 0xFFFF0000u) | value;
            } else {
                pixel = value;
            }
        }
    };
    if (two_tone_) {
        write(cells.black, cells.white, 0);
        write(cells.white, cells.end, 0xFFFF);
    } else {
        write(cells.lit, cells.black, colour);
    }
}

void TextLayout::SetBox(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
    box_left_ = left;
    box_top_ = top;
    box_width_ = width;
    box_height_ = height;
}

// Any value other than 1 and 2 behaves as left, as AlignedX tests for just those two.
void TextLayout::SetAlign(std::int32_t alignment) { alignment_ = alignment; }
// Drawing reads the low 24 bits; the top byte has no effect.
void TextLayout::SetColour(std::uint32_t rgb) { colour_ = rgb; }
void TextLayout::SetTwoTone(bool on) { two_tone_ = on; }

gui_canvas::TextRendererState TextLayout::Settings() const {
    return {box_left_, box_top_, box_width_, box_height_, colour_, two_tone_ ? 1 : 0, alignment_};
}

std::u16string TextLayout::Convert(std::u16string_view text) const {
    const std::size_t end = text.find(u'\0');
    // The copy supplies the terminating zero that c_str() promises, which a view need not have.
    // Without a zero unit, find gives npos and substr takes the whole text.
    const std::u16string plain(text.substr(0, end));
    std::u16string scratch;
    // Copied into a string of its own before scratch is destroyed.
    return std::u16string(content::Font::ToCodePageText(font_, plain.c_str(), scratch));
}

std::int32_t TextLayout::Advance(char16_t c, char16_t next) const {
    if (font_ == nullptr) {
        return 0;
    }
    // Only the low byte picks the glyph, so the index stays within 256 whatever the unit is.
    const content::GlyphRect& glyph = font_->glyphs[c & 0xFF];
    // Kept in 16 bits, so sums wrap modulo 65536: a width of 8 with a kerning of -2 gives 6.
    std::uint16_t advance = static_cast<std::uint16_t>(glyph.right - glyph.left);
    // A next of 0 means there is no following character, and no kerning is added.
    if (next != 0) {
        const std::size_t index = content::KerningIndex(static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(next));
        // A kerning table that is short or empty counts as no kerning for the pairs it lacks.
        if (index < font_->kerning.size()) {
            advance = static_cast<std::uint16_t>(advance + font_->kerning[index]);
        }
    }
    return advance;
}

// Expects converted text. A piece is measured on its own, so its last character gets no kerning
// even if the full text goes on after it.
std::int32_t TextLayout::WidthOf(std::u16string_view converted) const {
    std::int32_t width = 0;
    for (std::size_t i = 0; i < converted.size(); ++i) {
        width += Advance(converted[i], i + 1 < converted.size() ? converted[i + 1] : u'\0');
    }
    return width;
}

std::int32_t TextLayout::TextWidth(std::u16string_view text) const { return WidthOf(Convert(text)); }

std::int32_t TextLayout::AlignedX(std::int32_t x, std::u16string_view text) const {
    if (alignment_ != 1 && alignment_ != 2) {
        return x;
    }
    // The space left in the box, added to x. Box 200 and text 60 leave 140: x 0 becomes 140 at the
    // right or 70 centred. Text wider than the box makes it negative and starts left of x: box 100
    // and text 130 give -30 or -15.
    const std::int32_t spare = box_width_ - WidthOf(Convert(text));
    return alignment_ == 1 ? x + spare : x + spare / 2;
}

// The game's wrap walk. Per character c (its successor n): the pen moves by
// c's advance; a non-space after a space starts a word; with forced breaks a
// "~" that is not the first character ends the line and is stepped over; a
// non-space that does not follow a "~" counts for the word. A line ends at a
// forced break, or once the pen has passed the width while the line holds
// more than the current word and the word does not start the line: its
// first (line count - word count) characters are the line, which leaves the
// space before the moved word out. The walk then restarts at the word.
void TextLayout::WalkLines(const std::u16string& text, std::int32_t pen_start, std::int32_t width,
                           bool forced_breaks, const Walk& walk) const {
    const std::size_t length = text.size();
    // Reads as 0 past the end, so the last character is measured without kerning and a final "~"
    // can be stepped over.
    const auto at = [&](std::size_t k) { return k < length ? text[k] : u'\0'; };
    std::size_t line_start = 0;
    std::size_t word_start = 0;
    std::int32_t line_count = 0;
    std::int32_t word_count = 0;
    std::int32_t pen = pen_start;
    std::size_t i = 0;
    while (i < length) {
        char16_t c = text[i];
        pen += Advance(c, at(i + 1));
        bool forced = false;
        if (i != 0) {
            // At a restart this fires again for the word that was moved down, which harmlessly
            // sets the same start.
            if (c != u' ' && text[i - 1] == u' ') {
                word_start = i;
                word_count = 0;
            }
            if (forced_breaks && c == u'~') {
                // Stepping over the "~" makes the next line start behind it. "ab~" ends "ab" and
                // leaves an empty last line; "a~~b" has an empty line in the middle.
                forced = true;
                ++i;
                word_start = i;
                word_count = 0;
                c = at(i);
            }
        }
        if (c != u' ' && (i == 0 || !forced_breaks || text[i - 1] != u'~')) {
            ++word_count;
        }
        // Take "ab cd" with 10 per character and width 35. At "c" the pen is 40, line_count is 3
        // and word_count 1, so the line is 2 characters, "ab", and the walk resumes at "c".
        // word_count already includes the current character and line_count does not yet, which is
        // what drops the space. A word that starts its line is never split, however wide, and a
        // lone leading space does not become an empty line.
        if (forced || (pen > width && word_count < line_count && word_start != line_start)) {
            if (!walk.line_end(line_start, static_cast<std::size_t>(line_count - word_count))) {
                return;
            }
            line_start = word_start;
            // Goes back to measure the moved word again from pen_start. The word starts after the
            // old line start, so every restart makes progress and the walk ends.
            i = word_start;
            line_count = 0;
            word_count = 0;
            pen = pen_start;
            continue;
        }
        ++line_count;
        ++i;
    }
    // Runs for empty text too, with start 0. The start may equal the length, for which substr
    // gives an empty string.
    walk.last_line(line_start);
}

std::vector<TextLayout::Line> TextLayout::WrapLines(std::int32_t x, std::int32_t y, std::u16string_view text) const {
    const std::u16string converted = Convert(text);
    std::vector<Line> lines;
    const std::int32_t h = font_ != nullptr ? font_->size : 0;
    // Truncated to whole pixels: size 20 gives 24, size 16 gives 19.
    const std::int32_t step = static_cast<std::int32_t>(h * static_cast<double>(1.2f));
    // At size 20 a box lower than 44 takes this way, and any "~" stays in the text as a character.
    if (box_height_ < h + step) {
        lines.push_back({x, y, converted});
        return lines;
    }
    Walk walk;
    walk.line_end = [&](std::size_t start, std::size_t count) {
        lines.push_back({x, y, converted.substr(start, count)});
        y += step;
        // Tests whether the next line would fit before it is made; false also skips last_line, so
        // the rest of the text is dropped. Size 20, y 0 and box height 100 give lines at 0, 26, 52
        // and 78, where the last ends at 98.
        if (box_height_ < y + h + 2) {
            return false;
        }
        y += 2;
        return true;
    };
    walk.last_line = [&](std::size_t start) { lines.push_back({x, y, converted.substr(start)}); };
    // The pen starts at x and is compared with the full box width, so an indented text wraps
    // earlier.
    WalkLines(converted, x, box_width_, true, walk);
    return lines;
}

std::int32_t TextLayout::CountLines(std::u16string_view text, std::int32_t width, std::int32_t start_x) const {
    std::int32_t ends = 0;
    Walk walk;
    walk.line_end = [&](std::size_t, std::size_t) {
        ++ends;
        return true;
    };
    walk.last_line = [](std::size_t) {};
    WalkLines(Convert(text), start_x, width, false, walk);
    // The last line has no line_end call, hence the one added; empty text counts as one line.
    return ends + 1;
}

std::int32_t TextLayout::WidestLine(std::u16string_view text, std::int32_t width, std::int32_t start_x) const {
    const std::u16string converted = Convert(text);
    // The callbacks cut views out of converted, which therefore has to live until the walk is
    // over.
    const std::u16string_view view = converted;
    std::int32_t widest = 0;
    Walk walk;
    walk.line_end = [&](std::size_t start, std::size_t count) {
        // Measured afresh rather than taken from the pen, so start_x and the space at the break
        // are not part of the width.
        widest = std::max(widest, WidthOf(view.substr(start, count)));
        return true;
    };
    walk.last_line = [&](std::size_t start) { widest = std::max(widest, WidthOf(view.substr(start))); };
    WalkLines(converted, start_x, width, false, walk);
    return widest;
}

void TextLayout::Ellipsize(std::u16string& text, std::int32_t max_width) const {
    std::u16string converted = Convert(text);
    if (WidthOf(converted) <= max_width) {
        // Even a text that fits comes back converted and cut at its first zero unit.
        text = std::move(converted);
        return;
    }
    const std::size_t length = converted.size();
    // The first try leaves out the last two characters. With 10 per character and no kerning, six
    // characters in 50 pixels are tried as 4, 3, then 2 plus the dots, and 2 fits. The index is
    // unsigned, so the loop must stop at 0 from inside, before the decrement.
    for (std::size_t i = length < 2 ? 0 : length - 2;; --i) {
        std::u16string candidate = converted.substr(0, i) + u"...";
        // Measured with the dots attached, since the kerning between the last kept character and
        // the first dot counts.
        if (WidthOf(candidate) <= max_width) {
            text = std::move(candidate);
            return;
        }
        if (i == 0) {
            break;
        }
    }
    // Reached when the dots alone are too wide, so this result may exceed max_width.
    text = u"...";
}

void TextLayout::DrawLine(std::int32_t x, std::int32_t y, std::u16string_view text) {
    // The observer is handed the canvas's view of the layout, so that it can
    // find its slot and read its settings.
    foundation::NotifyTextDraw(static_cast<const gui_canvas::TextLayout*>(this), x, y, text);
    // The observer above got the caller's own text and position, before conversion and alignment.
    DrawConverted(x, y, Convert(text));
}

void TextLayout::DrawWrapped(std::int32_t x, std::int32_t y, std::u16string_view text) {
    foundation::NotifyTextDrawOuter(static_cast<const gui_canvas::TextLayout*>(this), x, y, text);
    // The lines are drawn inside the nested draw, so the observer is not told
    // of them again; they are converted already.
    const foundation::NestedTextDrawScope nested;
    for (const Line& line : WrapLines(x, y, text)) {
        DrawConverted(line.x, line.y, line.text);
    }
}

void TextLayout::DrawConverted(std::int32_t x, std::int32_t y, std::u16string_view converted) const {
    render::Renderer* renderer = game::GetRenderer();
    if (renderer == nullptr || font_ == nullptr || font_->atlas.pixelBytes.empty()) {
        return;
    }
    // Moves the whole line once; from here on x is the pen.
    x = AlignedX(x, converted);
    Target target;
    if (!FindTarget(*renderer, target)) {
        return;
    }
    // Packed once a line, in the 16-bit layout the renderer currently uses.
    const std::uint16_t colour = foundation::PackRgb16(renderer->is555 != 0, (colour_ >> 16) & 0xFF,
                                                       (colour_ >> 8) & 0xFF, colour_ & 0xFF);
    const std::int32_t clip_left = renderer->clipRect.x;
    const std::int32_t clip_top = renderer->clipRect.y;
    const std::int32_t clip_right = clip_left + renderer->clipRect.width;
    const std::int32_t clip_bottom = clip_top + renderer->clipRect.height;
    const std::uint8_t* atlas = font_->atlas.pixelBytes.data();
    const std::int32_t atlas_pitch = font_->atlas.width;
    for (std::size_t i = 0; i < converted.size(); ++i) {
        const char16_t c = converted[i];
        const content::GlyphRect& glyph = font_->glyphs[c & 0xFF];
        // Box, pen and surface origin combine to a position in the target, the space in which the
        // clip rectangle is compared too.
        std::int32_t left = box_left_ + x - target.origin_x;
        std::int32_t top = box_top_ + y - target.origin_y;
        std::int32_t right = left + (glyph.right - glyph.left);
        std::int32_t bottom = top + (glyph.bottom - glyph.top);
        // The pen moves before the tests below, so a glyph that is skipped still takes its room in
        // the line.
        x += Advance(c, i + 1 < converted.size() ? converted[i + 1] : u'\0');
        if (left > clip_right || top > clip_bottom || right < clip_left || bottom < clip_top) {
            continue;
        }
        std::int32_t ax = glyph.left;
        std::int32_t ay = glyph.top;
        // Cut to the clip rectangle, then to the buffer written.
        const std::int32_t lo_x = std::max(clip_left, 0);
        const std::int32_t lo_y = std::max(clip_top, 0);
        const std::int32_t hi_x = std::min(clip_right, target.width);
        const std::int32_t hi_y = std::min(clip_bottom, target.height);
        // These four bounds are what lets WriteGlyph work without clipping; a glyph cut on any
        // side goes to the row loop.
        if (!glyph_cells_.empty() && left >= lo_x && top >= lo_y && right <= hi_x && bottom <= hi_y) {
            const GlyphCells& cells = glyph_cells_[c & 0xFF];
            const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(top) * target.pitch + left;
            // Glyphs without an index fall through to the row loop even when they are fully
            // visible.
            if (cells.indexed) {
                if (target.pixels != nullptr) {
                    WriteGlyph(target.pixels + at, target.pitch, cells, colour);
                } else {
                    WriteGlyph(target.entries + at, target.pitch, cells, colour);
                }
                continue;
            }
        }
        if (left < lo_x) {
            // The atlas column moves along with the cut: with left -3 and lo_x 0, drawing starts
            // at the glyph's fourth column.
            ax += lo_x - left;
            left = lo_x;
        }
        right = std::min(right, hi_x);
        if (top < lo_y) {
            ay += lo_y - top;
            top = lo_y;
        }
        bottom = std::min(bottom, hi_y);
        const std::int32_t count = right - left;
        // A glyph that only touches the clip edge passes the early test but has no columns or rows
        // left, and nothing is written.
        for (std::int32_t row = bottom - 1; row >= top && count > 0; --row) {
            // The atlas row follows from the distance to the cut top, to which ay has already been
            // adjusted.
            const std::uint8_t* cells = atlas + static_cast<std::ptrdiff_t>(ay + row - top) * atlas_pitch + ax;
            const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(row) * target.pitch + left;
            if (target.pixels != nullptr) {
                WriteGlyphRow(target.pixels + at, cells, count, colour, two_tone_);
            } else {
                WriteGlyphRow(target.entries + at, cells, count, colour, two_tone_);
            }
        }
    }
    // Follows a draw to a locked surface, even if all its glyphs were clipped away; world-buffer
    // draws skip it.
    if (target.pixels != nullptr) {
        renderer->ClearDirty();
    }
}

}  // namespace tdm::ui
