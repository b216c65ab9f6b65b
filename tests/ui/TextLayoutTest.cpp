// The text layout against the python3 copy in gui_models.py: 60 texts and
// boxes in both fonts of the GUI pack (kerned pairs, "~" inside and first,
// an overlong word, units the code page lacks, boxes 21 and 22 pixels high at
// size 10), compared as the wrapped draw's lines, the measures and the
// shortening; then the pixels a line leaves in the world buffer and in a GUI
// surface, the clip and the text-draw observer.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/fonts/BitmapFont.h"
#include "foundation/TextDrawObserver.h"
#include "render/Renderer.h"
#include "render/RleKernels.h"
#include "support/TestSupport.h"
#include "ui/UiTestSupport.h"
#include "ui/text/TextLayout.h"

namespace tdm::ui {
namespace {

// Gives the code units as lowercase hex with a space between them, so u"a~" becomes "61 7e". Empty
// text becomes "-", which keeps a field in its place on a case line that is split at spaces; a
// space inside the text travels as "20" for the same reason.
std::string Hex(std::u16string_view units) {
    if (units.empty()) {
        return "-";
    }
    std::ostringstream out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        out << (i ? " " : "") << std::hex << static_cast<unsigned>(units[i]);
    }
    return out.str();
}

struct Box {
    std::int32_t width, height, align, x, y;
};

TEST(TextLayoutTest, WrapsMeasuresAndShortensAsThePythonCopy) {
    const test::ScopedCurrentDirectory cwd(test::GuiGame());
    const std::unique_ptr<content::BitmapFont> sans = content::BitmapFont::Construct("guisans");
    const std::unique_ptr<content::BitmapFont> pol = content::BitmapFont::Construct("guipol");
    const std::vector<std::u16string> texts = {
        u"Hello world",
        u"ab~cd",
        u"~ab cd",
        u"AVAV To you, the sea",
        u"Supercalifragilisticexpialidocious is long",
        u"The quick brown fox jumps over the lazy dog again and again",
        u"one  two   three    four",
        u"Ala ma kota \u0104 \u20ac \u4e00 z",
        u"",
        u"a~~b~ ~c",
        u"words ending in a tilde~",
        u"  leading spaces and a very narrow box",
    };
    const std::vector<Box> boxes = {
        {200, 40, 0, 0, 0}, {60, 22, 1, 3, 0}, {60, 21, 2, 0, 2}, {35, 200, 0, 5, 5}, {500, 100, 2, -4, 0}};
    std::string cases;
    std::vector<std::string> answers;
    int n = 0;
    for (const std::u16string& text : texts) {
        for (const Box& box : boxes) {
            // Every third case takes the Polish font. With five boxes to a text the turn shifts
            // from text to text, so over the run both fonts meet each box and each text.
            const bool polish = ++n % 3 == 0;
            TextLayout layout(polish ? pol.get() : sans.get(), nullptr);
            // The origin 7,9 is not written into the case line. The answers can only match if
            // lines, alignment and measures are relative to the box.
            layout.SetBox(7, 9, box.width, box.height);
            layout.SetAlign(box.align);
            // The measures get a start offset of 0 to 6 and a width up to 4 more than the box,
            // apart from the box used for wrapping. The first case, n = 1, measures from 1 in a
            // width of 201.
            const std::int32_t start_x = n % 7;
            const std::int32_t width = box.width + n % 5;
            cases += std::string(polish ? "guipol " : "guisans ") + std::to_string(box.width) + " " +
                     std::to_string(box.height) + " " + std::to_string(box.align) + " " + std::to_string(box.x) +
                     " " + std::to_string(box.y) + " " + std::to_string(start_x) + " " + std::to_string(width) +
                     " " + Hex(text) + "\n";
            std::string lines;
            // Lines are joined with ";" and written as x,y,hex. The x is taken after alignment,
            // since WrapLines is followed here by AlignedX for the same line.
            for (const TextLayout::Line& line : layout.WrapLines(box.x, box.y, text)) {
                lines += (lines.empty() ? "" : ";") + std::to_string(layout.AlignedX(line.x, line.text)) + "," +
                         std::to_string(line.y) + "," + Hex(line.text);
            }
            // Ellipsize changes its argument in place, so it works on a copy and the measures
            // below still see the whole text.
            std::u16string shortened = text;
            layout.Ellipsize(shortened, width);
            answers.push_back(lines + " lines=" + std::to_string(layout.CountLines(text, width, start_x)) +
                              " widest=" + std::to_string(layout.WidestLine(text, width, start_x)) +
                              " ellipsized=" + Hex(shortened) + " width=" + std::to_string(layout.TextWidth(text)));
        }
    }
    // 12 texts times 5 boxes; a text or box added above needs this number changed too.
    ASSERT_EQ(answers.size(), 60u);
    tdm::test::ExpectProgramAnswers({TDM_PYTHON, TDM_GUI_MODELS, "text"}, cases, answers, "text case");
}

TEST(TextLayoutTest, LinesAreFontSizeTimesOnePointTwoPlusTwoApartAndStopAtTheBoxHeight) {
    const test::ScopedCurrentDirectory cwd(test::GuiGame());
    const std::unique_ptr<content::BitmapFont> sans = content::BitmapFont::Construct("guisans");
    // The heights below are worked out for size 10: lines are 10 * 1.2 + 2 = 14 pixels apart, at
    // 0, 14 and 28. Another font size would make them meaningless.
    ASSERT_EQ(sans->size, 10);
    TextLayout layout(sans.get(), nullptr);
    // A box 1 pixel wide forces a break after every word once wrapping happens, so from here on
    // only the height decides how many lines come back.
    layout.SetBox(0, 0, 1, 21);
    EXPECT_EQ(layout.WrapLines(0, 0, u"aa bb cc").size(), 1u);  // 21 < 10 + 12: one unwrapped line
    layout.SetBox(0, 0, 1, 22);
    EXPECT_EQ(layout.WrapLines(0, 0, u"aa bb cc").size(), 1u);  // wrapped, but the second line does not fit
    layout.SetBox(0, 0, 1, 37);
    const std::vector<TextLayout::Line> lines = layout.WrapLines(0, 0, u"aa bb cc");
    ASSERT_EQ(lines.size(), 2u);  // 37 < 26 + 10 + 2: the third is not drawn
    EXPECT_EQ(lines[1], (TextLayout::Line{0, 14, u"bb"}));
}

// Draws with a real font into an 800 by 600 world buffer and reads the pixels back. The expected
// pixels come from the font's own atlas, so the tests hold for whatever glyph shapes the pack has.
class TextDrawTest : public ::testing::Test {
protected:
    TextDrawTest() : world_(800, 600), font_(content::BitmapFont::Construct("guisans")), layout_(font_.get(), nullptr) {}

    // The low half of a world buffer entry is the colour and the high half the depth; the cast
    // keeps the colour. The row length 800 must match the width given to world_, and the point is
    // not range checked.
    std::uint16_t At(std::int32_t x, std::int32_t y) const {
        return static_cast<std::uint16_t>(world_.renderer->worldBuffer[static_cast<std::size_t>(y) * 800 + x]);
    }
    // The atlas cell of glyph c at (dx, dy) of its rectangle.
    std::uint8_t Cell(char16_t c, std::int32_t dx, std::int32_t dy) const {
        const content::GlyphRect& g = font_->glyphs[c];
        return font_->atlas.pixelBytes[static_cast<std::size_t>(g.top + dy) * font_->atlas.width + g.left + dx];
    }

    // layout_ is built from font_.get(), so font_ has to stay declared before it.
    test::ScreenWorld world_;
    std::unique_ptr<content::BitmapFont> font_;
    TextLayout layout_;
};

TEST_F(TextDrawTest, GlyphPixelsTakeTheColourOrBlackAndWhiteAndKeepTheDepthHalf) {
    // The depth half is 0xABCD and the colour half 0x0421, a colour that is neither black, white
    // nor red, so an untouched pixel can be told from a drawn one.
    std::fill(world_.renderer->worldBuffer.begin(), world_.renderer->worldBuffer.end(), 0xABCD0421u);
    layout_.SetBox(100, 50, 200, 40);
    layout_.SetColour(0xFF0000);
    layout_.DrawLine(0, 0, u"A");
    layout_.SetTwoTone(true);
    // The colour is still red here, yet white and black are expected below: two-tone drawing
    // ignores the set colour. The line goes 20 pixels lower, to row 70, clear of the first.
    layout_.DrawLine(0, 20, u"A");
    const content::GlyphRect& g = font_->glyphs['A'];
    const std::uint16_t red = world_.renderer->PackRgb(255, 0, 0);
    std::size_t coloured = 0;
    for (std::int32_t dy = 0; dy < g.bottom - g.top; ++dy) {
        for (std::int32_t dx = 0; dx < g.right - g.left; ++dx) {
            // Bit 0 of a cell marks a pixel of the glyph. Bit 1 matters only in two-tone, where it
            // gives black and wins over bit 0, so a cell of 3 is red in the plain draw and black
            // in the other.
            const std::uint8_t cell = Cell(u'A', dx, dy);
            EXPECT_EQ(At(100 + dx, 50 + dy), (cell & 1) ? red : 0x0421) << dx << "," << dy;
            EXPECT_EQ(At(100 + dx, 70 + dy), (cell & 2) ? 0 : (cell & 1) ? 0xFFFF : 0x0421) << dx << "," << dy;
            coloured += (cell & 1) != 0;
        }
    }
    // Without this a blank atlas or an empty glyph rectangle would pass the loop above.
    EXPECT_GT(coloured, 0u);
    EXPECT_EQ(world_.renderer->worldBuffer[50 * 800 + 100] >> 16, 0xABCDu);
}

// The wide draw of narrow glyphs (a row in one masked store) leaves every
// pixel as the draw of their listed cells does: random lines in both fonts,
// plain and two-tone, into the world buffer and into a GUI surface.
TEST_F(TextDrawTest, EveryKernelWidthLeavesTheSamePixels) {
    render::Renderer& r = *world_.renderer;
    const std::unique_ptr<content::BitmapFont> polish = content::BitmapFont::Construct("guipol");
    const std::int32_t surface = r.CreateSurface(320, 200);
    r.SetSurfaceOrigin(surface, 40, 30);
    // Repeats the same 200 draws with the given kernel width and returns the resulting pixels. The
    // previous width is put back before returning, as the setting is shared beyond this test.
    const auto draw_all = [&](render::KernelWidth width) {
        const render::KernelWidth before = render::UseKernelWidth(width);
        // The generator is seeded anew in each call; both widths must draw the same sequence or
        // the comparison means nothing.
        std::mt19937 random(77);
        std::fill(r.worldBuffer.begin(), r.worldBuffer.end(), 0x12345678u);
        std::vector<std::uint16_t>& pixels = r.Surface(surface)->pixels;
        std::fill(pixels.begin(), pixels.end(), 0x0842);
        for (int n = 0; n < 200; ++n) {
            TextLayout layout(n % 2 == 0 ? font_.get() : polish.get(), nullptr);
            std::u16string text;
            for (std::uint32_t k = random() % 24; k > 0; --k) {
                text += static_cast<char16_t>(32 + random() % 224);
            }
            // The left edge runs from -20 to 679 and the top from -10 to 549, so some lines start
            // outside the screen and others can run over its right edge.
            layout.SetBox(static_cast<std::int32_t>(random() % 700) - 20, static_cast<std::int32_t>(random() % 560) - 10,
                          300, 40);
            layout.SetColour(random() & 0xFFFFFF);
            layout.SetTwoTone(random() % 3 == 0);
            r.surfaceMode = n % 4 == 0 ? 1 : 0;
            // The mode and the target have to change together: surface drawing goes with the
            // created surface, world drawing with target 0.
            r.SetTarget(r.surfaceMode != 0 ? surface : 0);
            layout.DrawLine(0, 0, text);
        }
        r.surfaceMode = 0;
        r.SetTarget(0);
        render::UseKernelWidth(before);
        // World buffer and surface are put into one vector, so a single comparison covers both.
        std::vector<std::uint32_t> both(r.worldBuffer.begin(), r.worldBuffer.end());
        both.insert(both.end(), pixels.begin(), pixels.end());
        return both;
    };
    const std::vector<std::uint32_t> baseline = draw_all(render::KernelWidth::kBaseline);
    // Shows that the draws left a mark. Surface pixels have 16 bits and cannot equal the 32-bit
    // background, so an untouched world buffer would count exactly 800 * 600.
    EXPECT_NE(std::count(baseline.begin(), baseline.end(), 0x12345678u), 800 * 600);
    // On a machine without the wide kernels only the baseline draw runs and there is nothing to
    // compare it with.
    if (render::WidestKernelWidth() == render::KernelWidth::kWide) {
        EXPECT_EQ(draw_all(render::KernelWidth::kWide), baseline);
    }
}

TEST_F(TextDrawTest, AlignmentMovesTheLineAndTheClipCutsGlyphs) {
    layout_.SetBox(100, 50, 40, 20);
    const std::int32_t w = layout_.TextWidth(u"AVAVAVAV");
    layout_.SetAlign(2);
    // A text wider than the box gets a negative offset: with w = 50 this is -5, and the right
    // alignment below gives -10.
    EXPECT_EQ(layout_.AlignedX(0, u"AVAVAVAV"), (40 - w) / 2);
    layout_.SetAlign(1);
    EXPECT_EQ(layout_.AlignedX(0, u"AVAVAVAV"), 40 - w);
    layout_.SetAlign(0);
    // The line starts at x 100, left of the clip, so its first glyph is cut. Columns 102 to 105
    // are left out of the check; around them the buffer must still hold its starting 0.
    world_.renderer->SetClipRect({102, 0, 3, 600});
    layout_.DrawLine(0, 0, u"AAAA");
    for (std::int32_t y = 40; y < 80; ++y) {
        for (std::int32_t x = 90; x < 140; ++x) {
            if (x < 102 || x > 105) {
                EXPECT_EQ(At(x, y), 0) << x << "," << y;
            }
        }
    }
}

TEST_F(TextDrawTest, AGuiSurfaceTargetTakesTheLineAtItsOriginAndNothingPastItsEdge) {
    render::Renderer& r = *world_.renderer;
    const std::int32_t surface = r.CreateSurface(16, 12);
    r.SetSurfaceOrigin(surface, 200, 100);
    r.SetTarget(surface);
    r.surfaceMode = 1;
    // The ten glyphs begin at x 196 and are wider together than the 16 pixels of the surface, so
    // the line crosses both its left and its right edge.
    layout_.SetBox(196, 100, 100, 40);
    layout_.DrawLine(0, 0, u"AAAAAAAAAA");
    r.surfaceMode = 0;
    const std::vector<std::uint16_t>& pixels = r.Surface(surface)->pixels;
    const content::GlyphRect& g = font_->glyphs['A'];
    // No colour was set on this layout, so white is also the check of its default.
    const std::uint16_t white = r.PackRgb(255, 255, 255);
    // The first glyph starts 4 pixels left of the surface.
    for (std::int32_t dy = 0; dy < std::min(12, g.bottom - g.top); ++dy) {
        // Column 4 of the glyph lands in column 0 of the surface; the first four have no pixel
        // there to compare.
        for (std::int32_t dx = 4; dx < g.right - g.left; ++dx) {
            EXPECT_EQ(pixels[static_cast<std::size_t>(dy) * 16 + dx - 4], (Cell(u'A', dx, dy) & 1) ? white : 0)
                << dx << "," << dy;
        }
    }
    // Drawing into a surface must not mark the renderer as dirty.
    EXPECT_EQ(r.dirty, 0);
}

// The hooks are free functions that ignore their first argument, so they record here. The list
// outlives a test and has to be cleared before use.
std::vector<std::string> gSeen;
void SeeOuter(const void*, std::int32_t x, std::int32_t y, std::u16string_view text) {
    gSeen.push_back("outer " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(text.size()));
}
void SeeLine(const void*, std::int32_t x, std::int32_t y, std::u16string_view text) {
    gSeen.push_back("line " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(text.size()));
}

TEST_F(TextDrawTest, TheObserverHearsOfAWrappedDrawOnceAndOfEachLineDraw) {
    const foundation::TextDrawHooks hooks{SeeOuter, SeeLine};
    // The installed hooks point at a local, so the earlier ones must be back before this test
    // returns.
    const foundation::TextDrawHooks* saved = foundation::GetTextDrawHooks();
    foundation::SetTextDrawHooks(&hooks);
    gSeen.clear();
    layout_.SetBox(0, 0, 30, 100);
    layout_.DrawWrapped(1, 2, u"aa bb cc dd");
    layout_.DrawLine(3, 4, u"ab");
    foundation::SetTextDrawHooks(saved);
    // The wrapped draw is reported once, with all 11 units and the position as passed in; the
    // lines it breaks into do not show up as line draws.
    EXPECT_EQ(gSeen, (std::vector<std::string>{"outer 1,2 11", "line 3,4 2"}));
}

}  // namespace
}  // namespace tdm::ui
