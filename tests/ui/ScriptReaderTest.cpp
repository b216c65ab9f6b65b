// The script reader: rectangles against the python3 copy in gui_models.py
// (500 random ones on 640 and 800 pixel screens, flags, spacing, parents),
// then one table of scripts over the lexical rules (tokens, comments,
// braces, bracket commands, parentheses) and the keywords the library
// builds, each compared as a listing of the widgets read; and the game's own
// screens of the pack, which must read whole at both widths.
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/sprite/SpriteBank.h"
#include "support/TestSupport.h"
#include "ui/UiTestSupport.h"
#include "ui/containers/GuiDefine.h"
#include "ui/containers/GuiDialog.h"
#include "ui/script/FieldReaders.h"
#include "ui/script/GuiScriptState.h"
#include "ui/widgets/GuiBar.h"
#include "ui/widgets/GuiImage.h"
#include "ui/widgets/GuiText.h"
#include "ui/widgets/GuiTga.h"

namespace tdm::ui {
namespace {

// The seed is a constant, so repeated runs with the same standard library build the same scripts.
// Each round appends one input line to cases and one expected line to answers; the two stay in
// step by index, and the Python program is asked only after the loop.
TEST(ScriptReaderTest, RectanglesAgreeWithThePythonCopy) {
    std::mt19937 random(20261216);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const char* separators[] = {",", " ,", ", ", " , ", ",\t", ",\r\n "};
    std::string cases;
    std::vector<std::string> answers;
    for (int n = 0; n < 500; ++n) {
        // Even rounds use 800 x 600 and odd rounds 640 x 480, since the height is three quarters
        // of the width.
        const std::int32_t width = n % 2 == 0 ? 800 : 640;
        const std::int32_t height = width * 3 / 4;
        foundation::Rect parent;
        if (pick(0, 1) == 1) {
            // The parent grows from its corner, so its right edge can reach 900, past either
            // screen, and a size of 0 is possible too. In the other half of the rounds the parent
            // keeps its default rectangle.
            const int left = pick(0, 300), top = pick(0, 200);
            parent = {left, top, left + pick(0, 600), top + pick(0, 450)};
        }
        std::string text(static_cast<std::size_t>(pick(0, 2)), ' ');
        for (int k = pick(0, 3); k > 0; --k) {
            // Index 0 to 6 reaches the seven letters and stops short of the string's closing null.
            // Up to three are drawn independently, so a flag may repeat or stand next to one that
            // pulls the other way.
            text += "BCRSYLT"[pick(0, 6)];
        }
        text += pick(0, 3) == 0 ? " " : "";
        for (int k = 0; k < 4; ++k) {
            if (k > 0) {
                text += separators[pick(0, 5)];
            }
            // Values up to 900 go beyond both screen widths, and about one number in 31 gets a
            // minus sign, so the refusing branch of TryReadRect is exercised as well as the
            // accepting one.
            text += (pick(0, 30) == 0 ? "-" : "") + std::to_string(pick(0, 900));
        }
        const int end = pick(0, 9);
        // What follows the fourth number varies: a comma for 0 to 5, a closing parenthesis for 6
        // and 7, a space before the comma for 8, and the end of the text for 9.
        text += end < 6 ? "," : end < 8 ? ")" : end < 9 ? " ,x" : "";
        GuiWidget holder(parent);
        GuiScriptState state;
        state.text = text;
        state.screenWidth = width;
        state.screenHeight = height;
        foundation::Rect rect;
        // TryReadRect gets its position, text and screen size from the state and its offset from
        // the holder. When it returns false rect is not used; the word "outside" is the answer, so
        // the Python side must print that same word.
        answers.push_back(TryReadRect(state, &holder, rect) ? std::to_string(rect.left) + " " +
                                                                  std::to_string(rect.top) + " " +
                                                                  std::to_string(rect.right) + " " +
                                                                  std::to_string(rect.bottom)
                                                            : "outside");
        // Six numbers precede the bar: the screen's width and height, then the parent's four
        // edges. The script text follows the bar unquoted, because its spaces are part of what is
        // tested.
        cases += std::to_string(width) + " " + std::to_string(height) + " " + std::to_string(parent.left) + " " +
                 std::to_string(parent.top) + " " + std::to_string(parent.right) + " " +
                 std::to_string(parent.bottom) + "|";
        // A separator such as comma, carriage return, line feed would split a case over two input
        // lines and shift the answers after it. Both characters are therefore written as a
        // backslash and a letter; a tab passes through unchanged.
        for (const char c : text) {
            cases += c == '\n' ? std::string("\\n") : c == '\r' ? std::string("\\r") : std::string(1, c);
        }
        cases += "\n";
    }
    tdm::test::ExpectProgramAnswers({TDM_PYTHON, TDM_GUI_MODELS, "rects"}, cases, answers, "rectangle");
}

// One widget per line: class, rectangle, dialog number and what else tells it apart.
std::string Listing(const GuiScriptState& state) {
    // Widgets are listed in the order the state owns them, not as a tree. Nesting shows only
    // through the child counts, the dialog numbers and the offset rectangles.
    std::ostringstream out;
    for (const auto& owned : state.widgets) {
        const GuiWidget& w = *owned;
        out << w.ClassName() << " " << w.rect.left << "," << w.rect.top << "," << w.rect.right << ","
            << w.rect.bottom << " d" << w.dialogNumber;
        // The first cast that succeeds decides the line, so a class derived from another one in
        // this chain has to be tested before its base. A class without a branch still gets its
        // name, rectangle and dialog number.
        if (const auto* dialog = dynamic_cast<const GuiDialog*>(&w)) {
            out << " '" << dialog->name << "' " << dialog->children.size() << (dialog->transparent ? " clear" : "")
                << (dialog->background != nullptr ? " picture" : "") << (dialog->movable ? " movable" : "")
                << " id" << dialog->dialogId;
        } else if (const auto* define = dynamic_cast<const GuiDefine*>(&w)) {
            out << " '" << define->name << "' " << define->children.size();
        } else if (const auto* tga = dynamic_cast<const GuiTga*>(&w)) {
            out << " '" << tga->name << "'";
        } else if (const auto* text = dynamic_cast<const GuiText*>(&w)) {
            // The word "text" appears only when the key gave a non-empty string: MM_TITLE prints
            // it in the table below, while the key X does not.
            out << " f" << text->font << " c" << text->colour << " x" << text->flags
                << (text->text != nullptr && text->text[0] != 0 ? " text" : "");
        } else if (const auto* image = dynamic_cast<const GuiImage*>(&w)) {
            // A missing sprite instance is printed as frame -1, which keeps it distinct from the
            // valid frame 0.
            out << " '" << image->name << "' frame" << (image->instance != nullptr ? image->instance->frame : -1);
        } else if (const auto* bar = dynamic_cast<const GuiBar*>(&w)) {
            // The stream's default number format applies, so a bar written as 2.5,1e2 is listed as
            // 2.5..100.
            out << " " << bar->low << ".." << bar->high << " '" << bar->variable << "' m" << bar->colourMode;
        }
        if (w.tooltipKey) {
            out << " tip '" << *w.tooltipKey << "'";
        }
        out << "\n";
    }
    return out.str();
}

// The height is not stored, as the loop derives it from width. The listing is compared as a whole
// string, so each expected line needs its closing line feed.
struct ScriptCase {
    const char* what;
    std::int32_t width;
    std::string script;
    std::string listing;
};

// The block is left open, so a script that uses this must add its own closing brace. The corner
// 10,20 is what shifts the children: Text(5,5,100,50) is listed as 15,25,110,70. The final 4 and 1
// show up as id4 and movable.
constexpr char kDialog[] = "DialogItem d(10,20,210,220,NONE,4,1)\r\n{\r\n";

TEST(ScriptReaderTest, ScriptsReadAsTheyAreWritten) {
    test::ScreenWorld world;
    // Some expected rectangles worked out on 800 x 600: C 100..300 is 200 wide, so it starts at
    // (800 - 200) / 2 = 300 and ends at 500. R10 and R110 become 790 and 690, and the edges are
    // not swapped although left is then the larger. SY keeps 10 on the left, takes 30 off the
    // right edge for 770, and centres a height of 100 at 250. The shared badge is listed once, yet
    // counts as a child of both dialogs.
    const std::vector<ScriptCase> cases = {
        {"comments to the line end, a single slash too, and opening parentheses", 800,
         "// Text(0,0,1,1,K,0,0,0)\r\n/ TGA(\r\n(( (\r\n", ""},
        {"a dialog and its children, offset by its corner", 800,
         std::string(kDialog) + "TGA(0,0,100,100,title.tga)\r\nText(5,5,100,50,MM_TITLE,1,255,69)\r\n}\r\n",
         "GuiDialog 10,20,210,220 d1 'd' 2 movable id4\nGuiTga 10,20,110,120 d1 'title.tga'\n"
         "GuiText 15,25,110,70 d1 f1 c255 x69 text\n"},
        {"tokens keep inner and trailing spaces, and a space before the dialog's parenthesis", 800,
         "DialogItem  my dialog (0,0,100,100,ui_panel,2,0)\r\n{\r\nTGA(0,0,10,10,  back ground )\r\n}\r\n",
         "GuiDialog 0,0,100,100 d1 'my dialog ' 1 picture id2\nGuiTga 0,0,10,10 d1 'back ground '\n"},
        {"CLEAR and NONE in any letter case; a name that only begins with one is a sprite", 800,
         "DialogItem a(0,0,1,1,cLeAr,1,0)\r\n{\r\n}\r\nDialogItem b(0,0,1,1,none,2,0)\r\n{\r\n}\r\n"
         "DialogItem c(0,0,1,1,CLEARLY,3,0)\r\n{\r\n}\r\n",
         "GuiDialog 0,0,1,1 d1 'a' 0 clear id1\nGuiDialog 0,0,1,1 d2 'b' 0 id2\nGuiDialog 0,0,1,1 d3 'c' 0 picture id3\n"},
        {"braces close the innermost block; the widgets after a dialog carry its number", 800,
         "Define top\r\n{\r\n}\r\n" + std::string(kDialog) + "DialogItem e(0,0,50,50,NONE,5,0)\r\n{\r\n}\r\n"
         "Text(1,1,2,2,X,0,0,0)\r\n}\r\nDialogItem f(0,0,50,50,NONE,6,0)\r\n{\r\n}\r\n",
         "GuiDefine 0,0,0,0 d0 'top' 0\nGuiDialog 10,20,210,220 d1 'd' 2 movable id4\n"
         "GuiDialog 0,0,50,50 d2 'e' 0 id5\nGuiText 11,21,12,22 d2 f0 c0 x0\nGuiDialog 0,0,50,50 d3 'f' 0 id6\n"},
        {"one define under two parents, its children relative to it", 800,
         "Define badge\r\n{\r\nIcon(3,4,0,0,ui_icons,3)\r\n}\r\n" + std::string(kDialog) + "badge\r\n}\r\n" +
             "DialogItem e(0,0,50,50,NONE,5,0)\r\n{\r\nbadge\r\n}\r\n",
         "GuiDefine 0,0,0,0 d0 'badge' 1\nGuiImage 3,4,27,28 d0 'ui_icons' frame3\n"
         "GuiDialog 10,20,210,220 d1 'd' 1 movable id4\nGuiDialog 0,0,50,50 d2 'e' 1 id5\n"},
        {"images take their frame's size and the tooltip after a comma; bars their numbers", 800,
         std::string(kDialog) + "Image(1,2,100,100,ui_logo,TIP_LOGO)\r\nImage(1,2,0,0,ui_logo)\r\n"
                                "Bar(0,0,100,10, 2.5,1e2,MONEY,2)\r\n}\r\n",
         "GuiDialog 10,20,210,220 d1 'd' 3 movable id4\nGuiImage 11,22,43,54 d1 'ui_logo' frame0 tip 'TIP_LOGO'\n"
         "GuiImage 11,22,43,54 d1 'ui_logo' frame0\nGuiBar 10,20,110,30 d1 2.5..100 'MONEY' m2\n"},
        {"screen flags: C keeps the width, R counts from the right edge", 800,
         "DialogItem c(C 100,10,300,40,NONE,1,0)\r\n{\r\n}\r\nDialogItem r(R10,0,110,20,NONE,2,0)\r\n{\r\n}\r\n"
         "DialogItem y(SY 10,100,30,200,NONE,3,0)\r\n{\r\n}\r\n",
         "GuiDialog 300,10,500,40 d1 'c' 0 id1\nGuiDialog 790,0,690,20 d2 'r' 0 id2\n"
         "GuiDialog 10,250,770,350 d3 'y' 0 id3\n"},
        {"StartDebug ends the read; the open brace stays unmatched", 800,
         std::string(kDialog) + "StartDebug\r\nTGA(0,0,1,1,x)\r\n", "GuiDialog 10,20,210,220 d1 'd' 0 movable id4\n"},
        {"MainItem640 is skipped with its block on a wide screen; MainItem's children are not offset", 800,
         "MainItem640\r\n{\r\nTGA(0,0,1,1,a) { }\r\n}\r\nMainItem\r\n{\r\nTGA(7,8,9,10,b)\r\n}\r\n",
         "GuiTga 7,8,9,10 d0 'b'\n"},
        {"MainItem is skipped on a 640 screen, MainItem640 read", 640,
         "MainItem640\r\n{\r\nTGA(7,8,9,10,a)\r\n}\r\nMainItem\r\n{\r\nTGA(0,0,1,1,b)\r\n}\r\nTGA(1,1,2,2,c)\r\n",
         "GuiTga 7,8,9,10 d0 'a'\nGuiTga 1,1,2,2 d0 'c'\n"},
        {"a Font without its parenthesis is passed over", 800, "Font\r\nTGA(1,1,2,2,c)\r\n",
         "GuiTga 1,1,2,2 d0 'c'\n"},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The size must be in the host before ParseScript runs, because it selects between
        // MainItem and MainItem640 and feeds the screen flags. The state is new for each case, so
        // dialog numbers start again at 1.
        world.host.screen_width = c.width;
        world.host.screen_height = c.width * 3 / 4;
        GuiScriptState state;
        state.manager = &world.host;
        ParseScript(state, c.script);
        EXPECT_EQ(Listing(state), c.listing);
        // Cases that declare top or badge must end with this list empty too, although their
        // GuiDefine widgets are still owned by the state.
        EXPECT_TRUE(state.defines.empty());
    }
}

TEST(ScriptReaderTest, FontsFillTheSlotsInOrderAndTheTickerTakesItsRectangle) {
    test::ScreenWorld world;
    GuiScriptState state;
    state.manager = &world.host;
    // R and B count from the far edges, so on 800 x 600 the ticker spans 800 - 600 = 200 to 800 -
    // 200 = 600 across and 600 - 20 = 580 to 600 - 4 = 596 down. The repeated guisans still takes
    // a slot of its own.
    ParseScript(state, "Font(guisans)\r\nFont( guipol)\r\nFont(guisans)\r\nTickerText(RB 600,20,200,4)\r\n");
    EXPECT_EQ(world.host.fonts_installed, 3);
    ASSERT_NE(world.host.fonts.FontAt(0), nullptr);
    // The sizes tell the fonts apart: 10, 14, 10 proves the script's order, and the 14 also shows
    // that the space before guipol did no harm.
    EXPECT_EQ(world.host.fonts.FontAt(0)->size, 10);
    EXPECT_EQ(world.host.fonts.FontAt(1)->size, 14);
    EXPECT_EQ(world.host.fonts.FontAt(2)->size, 10);
    EXPECT_EQ(world.host.fonts.FontAt(3), nullptr);
    EXPECT_EQ(world.host.fonts.LayoutAt(1)->font(), world.host.fonts.FontAt(1));
    EXPECT_EQ(world.host.ticker.left, 200);
    EXPECT_EQ(world.host.ticker.top, 580);
    EXPECT_EQ(world.host.ticker.right, 600);
    EXPECT_EQ(world.host.ticker.bottom, 596);
}

TEST(ScriptReaderTest, TheGamesScreensReadWholeOnBothScreenWidths) {
    test::ScreenWorld world;
    for (const char* file : {"in_game.gui", "intro.gui", "main_menu.gui", "main_menu_pl.gui", "game_won.gui"}) {
        for (const std::int32_t width : {640, 800}) {
            SCOPED_TRACE(std::string(file) + " at " + std::to_string(width));
            world.host.screen_width = width;
            world.host.screen_height = width * 3 / 4;
            // The host outlives each state, so a main panel left by the previous file or width is
            // dropped before the next read.
            world.host.main_panel.reset();
            GuiScriptState state;
            state.manager = &world.host;
            ParseScript(state, test::ScreenWorld::LayoutText(file));
            // A script the reader rejects ends the process, so getting here already means no error
            // was raised. These checks add that something was built and, through the null parent,
            // that no block is still open at the end.
            EXPECT_FALSE(state.widgets.empty());
            EXPECT_FALSE(state.dialogs.empty());
            EXPECT_EQ(state.parent, nullptr);
        }
    }
}

}  // namespace
}  // namespace tdm::ui
