/*
 * Drives a canvas that draws nothing and instead keeps a list of calls, then checks that list, its
 * one-line text form and the comparison of two lists. Creates and draws append entries, while
 * setters change only the state that later draws copy into their entry, so the tests set first,
 * draw next and read the list last. Hand-written cases fix the rules for bad handles, slots,
 * escaping and equality. The last test replays calls and expected texts from a data file through
 * the parsing helpers above it.
 */
#include "render/canvas/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestScale.h"

namespace tdm::gui_canvas {
namespace {

using Kind = RecordedCanvasKind;

std::u16string Repeat(char16_t unit, std::size_t count) { return std::u16string(count, unit); }

// Handles count up from 0 in order of creation, so 0 and 1 are valid here and 2 is the first one
// past the end. The count taken before the loop already holds the two create entries.
TEST(RecordingCanvas, InvalidHandlesRecordNothingAndQueryAsZeros) {
    RecordingCanvas canvas([](std::string_view) { return SpriteMetrics{8, 24, 30}; });
    ASSERT_EQ(canvas.CreateInstance("walker", 1), 0);
    ASSERT_EQ(canvas.CreateInstance("icon", 0), 1);
    const std::size_t before = canvas.Calls().size();
    for (const std::int32_t bad : {-1, 2, 5, 99}) {
        SCOPED_TRACE(bad);
        canvas.SetPlayMode(bad, 3);
        canvas.SetFrame(bad, 3);
        canvas.SetDirection(bad, 3);
        canvas.DrawInstance(bad, 1, 2, 3, 4.0f);
        canvas.DrawInstanceScreen(bad, 1, 2, 3, 4, 5, 6, 7);
        canvas.ReleaseInstance(bad);
        EXPECT_EQ(canvas.InstanceMetrics(bad), SpriteMetrics{});
    }
    EXPECT_EQ(canvas.Calls().size(), before);
    EXPECT_EQ(canvas.ReleasedCount(), 0u);
    // The setters were given 3, so a bad handle that was clamped or wrapped onto a real instance
    // would show up here as a nonzero field.
    for (const SpriteInstanceRecord& sprite : canvas.Sprites()) {
        EXPECT_EQ(sprite.animation, 0);
        EXPECT_EQ(sprite.frame, 0);
        EXPECT_EQ(sprite.direction, 0);
    }
    // The metrics function does answer for a valid handle, so the zeros in the loop come from the
    // handle check.
    EXPECT_EQ(canvas.InstanceMetrics(1), (SpriteMetrics{8, 24, 30}));
}

// A release marks the instance but keeps its record: the name and state stay usable, and the
// setters still take effect on a released handle.
TEST(RecordingCanvas, ReleasingTwiceCountsOnceAndADrawAfterReleaseIsStillRecorded) {
    RecordingCanvas canvas;
    const std::int32_t handle = canvas.CreateInstance("anything", 1);
    canvas.ReleaseInstance(handle);
    canvas.ReleaseInstance(handle);
    EXPECT_EQ(canvas.CreatedCount(), 1u);
    EXPECT_EQ(canvas.ReleasedCount(), 1u);
    EXPECT_EQ(canvas.LiveCount(), 0);
    canvas.SetPlayMode(handle, 2);
    canvas.SetFrame(handle, 7);
    canvas.SetDirection(handle, 5);
    canvas.DrawInstanceScreen(handle, 10, 11, 1, 2, 3, 4, 9);
    // One create and one draw: neither the releases nor the three setters add an entry.
    ASSERT_EQ(canvas.Calls().size(), 2u);
    const RecordedCanvasCall& draw = canvas.Calls()[1];
    EXPECT_EQ(CanvasCallText(draw), "draw anything anim=2 frame=7 dir=5 at (10,11) depth=9 rect (1,2,3,4)");
    EXPECT_EQ(CanvasCallText(canvas.Calls()[0]), "create anything bank");
    EXPECT_EQ(canvas.InstanceMetrics(handle), SpriteMetrics{});  // no metrics function
}

// Slots 2, 0 and 7 exist, while 10 and 12 lie outside. Settings sent to an outside slot are
// dropped, but a line drawn through it is still recorded under its own number with zero settings.
TEST(RecordingCanvas, TextsTakeTheirRendererSettingsAndOutsideSlotsAreZero) {
    RecordingCanvas canvas;
    canvas.SetTextBox(2, 5, 6, 70, 80);
    canvas.SetTextValue1(2, 0xABCDEF);
    canvas.SetTextValue2(2, 0x101);  // the low byte is the outline flag
    canvas.SetTextAlign(2, 2);
    canvas.SetTextBox(12, 1, 1, 1, 1);
    canvas.DrawTextWrapped(2, 3, 4, u"Caf\u00e9");
    canvas.DrawTextLine(12, 0, 0, u"x");
    canvas.DrawTextLine(0, 1, 1, {});
    TextRendererState seeded{1, 2, 3, 4, 0x123456, 1, 1};
    canvas.SetTextLayout(7, seeded);
    // The free function takes any slot number too; for slot 10 it must store nothing, which the
    // null lookup at the end confirms.
    SetTextLayout(canvas, 10, seeded);
    canvas.DrawTextLine(7, 0, 0, u"a");

    struct Case {
        std::string text;
        std::int32_t renderer;
    };
    const std::vector<Case> cases{
        {"wrapped renderer=2 at (3,4) rect (5,6,70,80) color=abcdef outlined=1 align=2 \"Caf\\u00e9\"", 2},
        {"line renderer=12 at (0,0) rect (0,0,0,0) color=000000 outlined=0 align=0 \"x\"", 12},
        {"line renderer=0 at (1,1) rect (0,0,0,0) color=000000 outlined=0 align=0 \"\"", 0},
        {"line renderer=7 at (0,0) rect (1,2,3,4) color=123456 outlined=1 align=1 \"a\"", 7},
    };
    ASSERT_EQ(canvas.Calls().size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(canvas.Calls()[i].kind, Kind::kText);
        EXPECT_EQ(canvas.Calls()[i].renderer, cases[i].renderer);
        EXPECT_EQ(CanvasCallText(canvas.Calls()[i]), cases[i].text);
    }
    EXPECT_EQ(canvas.TextRendererAt(10), nullptr);
    EXPECT_EQ(*canvas.TextRendererAt(7), seeded);
}

// Negative sizes and positions off the screen must reach the list exactly as passed. The xywh flag
// alone tells which of the two forms was called, since both store their four numbers in the same
// rect.
TEST(RecordingCanvas, FillsAreRecordedUnclippedInBothForms) {
    RecordingCanvas canvas;
    canvas.FillRectWH(800, 600, -3, -2, 0xffff);
    canvas.FillRect(1, 2, 3, 4, 0x0841);
    ASSERT_EQ(canvas.Calls().size(), 2u);
    const RecordedCanvasCall& wh = canvas.Calls()[0];
    EXPECT_TRUE(wh.xywh);
    EXPECT_EQ(wh.rect, (std::array<std::int32_t, 4>{800, 600, -3, -2}));
    EXPECT_EQ(wh.fill_colour, 0xffff);
    // A fill belongs to no text slot, and 0 is a real slot, so the field holds -1.
    EXPECT_EQ(wh.renderer, -1);
    EXPECT_EQ(CanvasCallText(wh), "fill-xywh (800,600,-3,-2) color=ffff");
    EXPECT_EQ(CanvasCallText(canvas.Calls()[1]), "fill (1,2,3,4) color=0841");
}

TEST(RecordingCanvas, ClippedDrawsCarryTheInstanceStateAndTime) {
    RecordingCanvas canvas;
    const std::int32_t handle = canvas.CreateInstance("walker", 0);
    canvas.SetPlayMode(handle, 3);
    canvas.SetFrame(handle, 1);
    canvas.SetDirection(handle, 2);
    canvas.DrawInstance(handle, 16, 34, -1, 2.5f);
    ASSERT_EQ(canvas.Calls().size(), 2u);
    EXPECT_EQ(CanvasCallText(canvas.Calls()[0]), "create walker sprite");
    // The depth is stored unsigned, so the -1 passed in is printed as 2^32 - 1 = 4294967295.
    EXPECT_EQ(CanvasCallText(canvas.Calls()[1]),
              "clipped walker anim=3 frame=1 dir=2 at (16,34) depth=4294967295 time=2.5");
}

TEST(CanvasCallText, EscapesAndShortensDrawnTexts) {
    struct Case {
        std::u16string text;
        std::string escaped;
    };
    // Holds 81 characters, whatever its name says. Text is cut once the escaped output passes 80
    // characters, and the unit that crosses the limit is kept whole: 100 letters give 81 and the
    // dots, 80 letters give no dots, and 78 letters plus a six-character escape give 84 and the
    // dots. The dots appear even when nothing was left to drop, as with exactly 81 letters.
    const std::string hundred(81, 'a');
    const std::vector<Case> cases{
        {u"", ""},
        {u"plain text", "plain text"},
        {u"\u00e9", "\\u00e9"},
        {u"tab\there", "tab\\u0009here"},
        {u"\x7f~", "\\u007f~"},
        {Repeat(u'a', 100), hundred + "..."},
        {Repeat(u'a', 81), hundred + "..."},
        {Repeat(u'a', 80), std::string(80, 'a')},
        {Repeat(u'a', 78) + u"\u1234", std::string(78, 'a') + "\\u1234..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.escaped);
        EXPECT_EQ(EscapeCanvasText(c.text), c.escaped);
    }
    RecordedCanvasCall call;
    call.name = std::string(400, 'n');
    // The whole line is capped at 319 characters, separately from the limit on drawn text.
    EXPECT_EQ(CanvasCallText(call).size(), 319u);
}

RecordedCanvasCall FillCall(std::int32_t left) {
    RecordedCanvasCall call;
    call.kind = Kind::kFill;
    call.rect = {left, 0, 1, 1};
    return call;
}

// The first argument is the expected list. When one list is a prefix of the other, the message
// names the first extra call, as unexpected or missing depending on which side is longer.
TEST(CompareCanvasCalls, ReportsTheFirstDifferenceOrTheCounts) {
    const std::vector<RecordedCanvasCall> two{FillCall(1), FillCall(2)};
    std::vector<RecordedCanvasCall> three = two;
    three.push_back(FillCall(3));
    EXPECT_EQ(CompareCanvasCalls(two, two), "");
    EXPECT_EQ(CompareCanvasCalls(two, three), "expected 2 calls, got 3; first unexpected [fill (3,0,1,1) color=0000]");
    EXPECT_EQ(CompareCanvasCalls(three, two), "expected 3 calls, got 2; first missing [fill (3,0,1,1) color=0000]");
    EXPECT_EQ(CompareCanvasCalls({}, {}), "");
}

// Equality must look at every field, including those the printed line of a text call leaves out,
// such as fill_colour. A new field in the record needs an entry in this table.
TEST(CompareCanvasCalls, EverySingleFieldCounts) {
    RecordedCanvasCall base;
    base.kind = Kind::kText;
    // Must have at least two characters, because the last change overwrites text[1].
    base.text = u"abc";
    using Change = void (*)(RecordedCanvasCall&);
    const std::vector<std::pair<const char*, Change>> changes{
        {"kind", [](RecordedCanvasCall& c) { c.kind = Kind::kFill; }},
        {"xywh", [](RecordedCanvasCall& c) { c.xywh = true; }},
        {"fill_colour", [](RecordedCanvasCall& c) { c.fill_colour = 1; }},
        {"bank", [](RecordedCanvasCall& c) { c.bank = 1; }},
        {"name", [](RecordedCanvasCall& c) { c.name = "n"; }},
        {"animation", [](RecordedCanvasCall& c) { c.animation = 1; }},
        {"frame", [](RecordedCanvasCall& c) { c.frame = 1; }},
        {"direction", [](RecordedCanvasCall& c) { c.direction = 1; }},
        {"x", [](RecordedCanvasCall& c) { c.x = 1; }},
        {"y", [](RecordedCanvasCall& c) { c.y = 1; }},
        {"depth", [](RecordedCanvasCall& c) { c.depth = 1; }},
        {"time", [](RecordedCanvasCall& c) { c.time = 0.5f; }},
        {"rect", [](RecordedCanvasCall& c) { c.rect[3] = 1; }},
        {"wrapped", [](RecordedCanvasCall& c) { c.wrapped = true; }},
        {"renderer", [](RecordedCanvasCall& c) { c.renderer = 0; }},
        {"text_box", [](RecordedCanvasCall& c) { c.text_box[2] = 1; }},
        {"text_colour", [](RecordedCanvasCall& c) { c.text_colour = 1; }},
        {"outlined", [](RecordedCanvasCall& c) { c.outlined = 1; }},
        {"alignment", [](RecordedCanvasCall& c) { c.alignment = 1; }},
        {"text", [](RecordedCanvasCall& c) { c.text[1] = u'B'; }},
    };
    for (const auto& [field, change] : changes) {
        SCOPED_TRACE(field);
        RecordedCanvasCall other = base;
        change(other);
        EXPECT_FALSE(other == base);
        // An equal call in front puts the difference at index 1, which shows that calls are
        // numbered from 0.
        const std::string message = CompareCanvasCalls({FillCall(0), base}, {FillCall(0), other});
        EXPECT_TRUE(message.starts_with("call 1 differs: expected [")) << message;
    }
    // Times compare as float values, not as bits: NaN differs even from itself, and -0.0 equals
    // 0.0.
    RecordedCanvasCall nan_time = base;
    nan_time.time = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(nan_time == nan_time);
    RecordedCanvasCall negative_zero = base;
    negative_zero.time = -0.0f;
    EXPECT_TRUE(negative_zero == base);
}

// The transcription's lists, their call texts and comparisons.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        // On the last field tab is npos, and substr clamps the huge count to the end of the line.
        // Empty fields are kept, so "a", tab, tab, "b" gives three parts; the check for 21 fields
        // relies on this.
        parts.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) {
            return parts;
        }
        start = tab + 1;
    }
}

std::array<std::int32_t, 4> Four(const std::string& text) {
    std::istringstream in(text);
    // Starts at zero so that numbers missing from the text stay 0: "1 2" gives {1, 2, 0, 0}.
    std::array<std::int32_t, 4> out{};
    in >> out[0] >> out[1] >> out[2] >> out[3];
    return out;
}

RecordedCanvasCall ParseCall(const std::vector<std::string>& f) {
    // f[0] is the word "call" and the fields are f[1] to f[20], read without bounds checks, so the
    // caller must check the count first.
    RecordedCanvasCall c;
    // The file stores the kind as a number, so reordering the enumerators would change what
    // existing data means.
    c.kind = static_cast<Kind>(std::stoi(f[1]));
    c.xywh = f[2] == "1";
    c.fill_colour = static_cast<std::uint16_t>(std::stoul(f[3]));
    c.bank = std::stoi(f[4]);
    // Two hex digits make one byte, so "6162" becomes "ab"; hex keeps tabs and line breaks in a
    // name from splitting the record.
    for (std::size_t i = 0; i + 1 < f[5].size(); i += 2) {
        c.name.push_back(static_cast<char>(std::stoul(f[5].substr(i, 2), nullptr, 16)));
    }
    c.animation = std::stoi(f[6]);
    c.frame = std::stoi(f[7]);
    c.direction = std::stoi(f[8]);
    c.x = std::stoi(f[9]);
    c.y = std::stoi(f[10]);
    // Depths reach 4294967295, which std::stoi would reject by throwing.
    c.depth = static_cast<std::uint32_t>(std::stoul(f[11]));
    // The time is stored as the bits of the float in hex and copied, not converted, so 40200000
    // becomes exactly 2.5 and NaN or -0.0 survive.
    const std::uint32_t bits = static_cast<std::uint32_t>(std::stoul(f[12], nullptr, 16));
    std::memcpy(&c.time, &bits, 4);
    c.rect = Four(f[13]);
    c.wrapped = f[14] == "1";
    c.renderer = std::stoi(f[15]);
    c.text_box = Four(f[16]);
    c.text_colour = static_cast<std::uint32_t>(std::stoul(f[17]));
    c.outlined = static_cast<std::uint8_t>(std::stoul(f[18]));
    c.alignment = std::stoi(f[19]);
    // Four hex digits make one UTF-16 unit, so 00e9 is a single character and a surrogate pair
    // takes eight digits.
    for (std::size_t i = 0; i + 3 < f[20].size(); i += 4) {
        c.text.push_back(static_cast<char16_t>(std::stoul(f[20].substr(i, 4), nullptr, 16)));
    }
    return c;
}

// Each "text" line gives the expected form of the call just before it, and a "compare" line closes
// a pair of lists with the expected message, which is empty when they are equal.
TEST(CanvasCallText, AgreesWithTheTranscriptionOnRandomLists) {
    std::ifstream in(TDM_CANVAS_CALLS);
    ASSERT_TRUE(in) << TDM_CANVAS_CALLS;
    const std::size_t wanted = test::ScaledCount(500, 20);
    std::size_t pairs = 0;
    std::size_t calls = 0;
    std::vector<RecordedCanvasCall> lists[2];
    int current = 0;
    std::string line;
    while (pairs < wanted && std::getline(in, line)) {
        if (line.starts_with("list ")) {
            current = line[5] == 'A' ? 0 : 1;
            // The two lists are reused for each pair, so calls left from the previous pair must
            // go.
            lists[current].clear();
        } else if (line.starts_with("call\t")) {
            // Stops before ParseCall can index past the end of a short line.
            ASSERT_EQ(SplitTabs(line).size(), 21u) << line;
            lists[current].push_back(ParseCall(SplitTabs(line)));
        } else if (line.starts_with("text\t")) {
            ASSERT_FALSE(lists[current].empty());
            ASSERT_LE(line.size() - 5, 319u);
            EXPECT_EQ(CanvasCallText(lists[current].back()), line.substr(5));
            ++calls;
        } else if (line.starts_with("compare\t")) {
            EXPECT_EQ(CompareCanvasCalls(lists[0], lists[1]), line.substr(8)) << "pair " << pairs;
            ++pairs;
        }
    }
    // A file with too few pairs ends the loop early and fails here instead of passing on less
    // data.
    EXPECT_EQ(pairs, wanted);
    // Ensures that call texts were really compared, since pairs of empty lists would satisfy the
    // count above on their own.
    EXPECT_GT(calls, wanted);
}

}  // namespace
}  // namespace tdm::gui_canvas
