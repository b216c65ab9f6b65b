// The guarded GUI readers and what rests on them: texts that run into a
// guard page, the open-dialog hash, widget selectors on widget trees built
// in memory, the GUI dump's widget tree (depth and size limits, escapes,
// pre-order, a widget reachable twice) and the commands and probes without
// a GUI.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "harness/HarnessLog.h"
#include "harness/gui/GuiDialogCommand.h"
#include "harness/gui/GuiDump.h"
#include "harness/gui/GuiImageBarFrame.h"
#include "harness/gui/GuiReaders.h"
#include "harness/gui/WidgetSelector.h"
#include "support/GuardedPages.h"
#include "ui/containers/GuiDefine.h"
#include "ui/widgets/GuiWidget.h"

namespace tdm::test {
namespace {

TEST(GuiReaders, TextsStopAtTheGuardPageTheLimitOrTheirEnd) {
    GuardedPages open_pages;
    GuardedPages ended_pages;
    // Without a closing NUL the next byte after the text is already on the guard page, so reading
    // one byte too many would fault.
    const char* open = open_pages.AtEnd("Pause", false);
    const char* ended = ended_pages.AtEnd("Tip", true);
    const GuiReaders readers;  // loaded once both pages exist, as a mapping list needs
    struct Row {
        const char* text;
        std::size_t limit;
        bool ok;
        std::string out;
    };
    // The limit counts the NUL as well: "Tip" needs 4, and with 3 the read fails although all its
    // letters were seen.
    const Row rows[] = {
        {ended, 4, true, "Tip"},
        {ended, 3, false, "Tip"},      // no NUL within the limit
        {open, 100, false, "Pause"},   // runs into the guard page
        {nullptr, 10, false, ""},
    };
    for (const Row& row : rows) {
        // The old content must be gone in every row. A failed read leaves the characters it got,
        // and a null pointer leaves an empty string.
        std::string out = "old";
        EXPECT_EQ(readers.ReadCString(row.text, row.limit, out), row.ok) << row.out;
        EXPECT_EQ(out, row.out);
    }
}

TEST(GuiReaders, HashesAreFnv1aWithIntegersLowByteFirst) {
    struct Row {
        const char* bytes;
        std::uint32_t hash;
    };
    // The first row shows that no bytes leave the hash at its start value. HashBytes carries on
    // from the hash it is given, so the caller sets that start.
    const Row rows[] = {{"", 2166136261u}, {"a", 0xe40c292cu}, {"foobar", 0xbf9cf968u}};
    for (const Row& row : rows) {
        std::uint32_t hash = 2166136261u;
        HashBytes(hash, row.bytes, std::strlen(row.bytes));
        EXPECT_EQ(hash, row.hash) << row.bytes;
    }
    std::uint32_t by_int = 2166136261u;
    std::uint32_t by_bytes = 2166136261u;
    HashInt(by_int, -2);
    // In two's complement -2 is 0xFFFFFFFE, so its low byte fe comes first.
    const unsigned char bytes[] = {0xfe, 0xff, 0xff, 0xff};
    HashBytes(by_bytes, bytes, 4);
    EXPECT_EQ(by_int, by_bytes);
}

TEST(GuiReaders, ClassNamesFoldAsciiCaseOnly) {
    EXPECT_EQ(GuiWidgetClassType("Button"), 0);
    EXPECT_EQ(GuiWidgetClassType("bUTTON"), 0);
    EXPECT_EQ(GuiWidgetClassType("tga"), 16);
    EXPECT_EQ(GuiWidgetClassType("ListBox"), 22);
    EXPECT_EQ(GuiWidgetClassType("Widget"), -1);
    // The whole name has to match; a known name with more letters behind it is unknown.
    EXPECT_EQ(GuiWidgetClassType("Buttons"), -1);
}

// ---- Widget trees in memory.

// Widgets of the tests; defines hold children.
class Tree {
public:
    // The tree owns each widget through a unique_ptr, so the raw pointers handed out stay good
    // when the vectors grow. Without a tooltip the key keeps its default.
    ui::GuiWidget* Leaf(std::int32_t kind, foundation::Rect rect = {}, const char* tooltip = nullptr) {
        auto widget = std::make_unique<ui::GuiWidget>(rect);
        widget->kind = kind;
        if (tooltip != nullptr) {
            widget->tooltipKey = tooltip;
        }
        leaves_.push_back(std::move(widget));
        return leaves_.back().get();
    }
    // Children have to exist first, so trees are built from the bottom up. They are held as plain
    // pointers, and one widget may therefore sit under two defines.
    ui::GuiDefine* Define(std::vector<ui::GuiWidget*> children = {}) {
        defines_.push_back(std::make_unique<ui::GuiDefine>("define"));
        defines_.back()->children = std::move(children);
        return defines_.back().get();
    }

private:
    std::vector<std::unique_ptr<ui::GuiWidget>> leaves_;
    std::vector<std::unique_ptr<ui::GuiDefine>> defines_;
};

TEST(GuiReaders, WidgetsOnGuardedOrUnmappedPagesAreRefused) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    GuardedPages pages;
    void* gone = mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(gone, MAP_FAILED);
    // Readable is a question of memory, not of content: this fresh page holds no widget and still
    // passes. The temporary reader is gone before the page is unmapped.
    EXPECT_TRUE(GuiReaders().ReadableWidget(static_cast<ui::GuiWidget*>(gone)));
    ASSERT_EQ(munmap(gone, page), 0);  // after an earlier command found it readable

    Tree tree;
    ui::GuiWidget* good = tree.Leaf(ui::kKindButton);
    auto* guarded = reinterpret_cast<ui::GuiWidget*>(pages.Guard());
    auto* straddling = reinterpret_cast<ui::GuiWidget*>(pages.Guard() - 8);  // runs into the guard page
    // Built after the munmap, so its list of mappings no longer has the page. An answer remembered
    // from the earlier reader would wrongly let it through.
    const GuiReaders readers;
    struct Row {
        const ui::GuiWidget* widget;
        bool readable;
    };
    const Row rows[] = {
        {good, true}, {guarded, false}, {straddling, false}, {static_cast<ui::GuiWidget*>(gone), false}};
    for (const Row& row : rows) {
        EXPECT_EQ(readers.ReadableWidget(row.widget), row.readable) << row.widget;
    }
    std::vector<ui::GuiWidget*> out;
    EXPECT_TRUE(readers.ReadWidgetList({good}, out));
    // One widget that cannot be read refuses the whole list.
    EXPECT_FALSE(readers.ReadWidgetList({good, guarded}, out));

    ui::GuiDefine* define = tree.Define({good, straddling});
    // Both outputs start filled, to show that a failed read clears them and leaves no half-read
    // list behind.
    std::vector<ui::GuiWidget*> children{good};
    const ui::GuiWidget* header = good;
    EXPECT_FALSE(readers.ReadWidgetChildren(define, children, header));
    EXPECT_TRUE(children.empty());
    EXPECT_EQ(header, nullptr);
    CapturedLog log;
    GuiDumpState state(readers);
    EXPECT_FALSE(WriteWidgetTree(state, define, 0));
    const std::vector<std::string> lines = log.Take();
    ASSERT_EQ(lines.size(), 1u);
    // The type is that of the define whose children could not be read, not of the bad child. The
    // address in the middle of the line varies and is not compared.
    EXPECT_TRUE(lines[0].ends_with(" type 3 unreadable")) << lines[0];
}

TEST(WidgetSelector, PicksByClassAndNumberOrByTooltip) {
    Tree tree;
    ui::GuiWidget* b0 = tree.Leaf(ui::kKindButton, {10, 20, 31, 41}, "OK");
    ui::GuiWidget* b1 = tree.Leaf(ui::kKindButton, {}, "Cancel");
    ui::GuiWidget* b2 = tree.Leaf(ui::kKindButton);
    ui::GuiWidget* text = tree.Leaf(ui::kKindText, {}, "ok");
    // Pre-order: b0, the inner define (b1, b2), then the text.
    ui::GuiDefine* root = tree.Define({b0, tree.Define({b1, b2}), text});
    const GuiReaders readers;
    struct Row {
        std::vector<std::string> words;
        const ui::GuiWidget* found;
        const char* error;
    };
    const Row rows[] = {
        {{"Button", "0"}, b0, ""},
        {{"button", "2"}, b2, ""},
        {{"Define", "1"}, nullptr, ""},  // filled below: the inner define
        {{"Define", "0"}, root, ""},     // the root counts
        {{"Text", "x"}, text, ""},       // no digits read as 0
        {{"tip", "Cancel"}, b1, ""},
        {{"TIP", "ok"}, text, ""},  // exact case: "OK" is not "ok"
        {{"Button"}, nullptr, "selector must be `<Class> <n>` or `tip <KEY>`"},
        {{"Widget", "0"}, nullptr, "selector must be `<Class> <n>` or `tip <KEY>`"},
        {{"Button", "0", "1"}, nullptr, "selector must be `<Class> <n>` or `tip <KEY>`"},
        {{"tip", "NOKEY"}, nullptr, "no widget with tooltip NOKEY"},
        {{"Button", "3"}, nullptr, "dialog has no Button number 3"},
        {{"bar", "-1"}, nullptr, "dialog has no bar number -1"},
    };
    for (const Row& row : rows) {
        std::string error;
        const ui::GuiWidget* found = ResolveWidgetSelector(readers, root, row.words, error);
        SCOPED_TRACE(row.words[0] + (row.words.size() > 1 ? " " + row.words[1] : ""));
        // The inner define was made inside the root's child list and has no name here, so it is
        // known by its kind and by not being the root.
        if (row.words == std::vector<std::string>{"Define", "1"}) {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->kind, ui::kKindDefine);
            EXPECT_NE(found, root);
        } else {
            EXPECT_EQ(found, row.found);
        }
        EXPECT_EQ(error, row.error);
    }
    // The rect holds edges, not a size: (10 + 31) / 2 and (20 + 41) / 2 are 20 and 30 with the
    // halves cut off.
    EXPECT_EQ(WidgetCentre(*b0), std::make_pair(20, 30));
    ui::GuiWidget* negative = tree.Leaf(ui::kKindButton, {-11, -3, 0, 0});
    // Division rounds toward zero: -11 / 2 gives -5 and -3 / 2 gives -1. A right shift would give
    // -6 and -2.
    EXPECT_EQ(WidgetCentre(*negative), std::make_pair(-5, -1));
}

nlohmann::json ParseWidgets(const GuiDumpState& state) {
    // The state holds the widgets as objects with commas between them but no brackets, so they are
    // added to make an array.
    return nlohmann::json::parse("[" + state.widgets + "]");
}

TEST(GuiDumpTree, WritesEachWidgetOnceInPreOrderWithItsEscapes) {
    Tree tree;
    ui::GuiWidget* quoted = tree.Leaf(ui::kKindButton, {1, 2, 3, 4}, "say \"hi\" \\ now");
    ui::GuiWidget* accented = tree.Leaf(ui::kKindText, {}, "caf\xE9\x7F\x01");
    ui::GuiWidget* bare = tree.Leaf(ui::kKindImage);
    ui::GuiDefine* inner = tree.Define({accented, quoted});
    // `quoted` is reachable twice: below the root and below the inner define.
    ui::GuiDefine* root = tree.Define({quoted, inner, bare});
    const GuiReaders readers;
    GuiDumpState state(readers);
    ASSERT_TRUE(WriteWidgetTree(state, root, 0));
    ASSERT_TRUE(WriteWidgetTree(state, inner, 0));  // a second root already written adds nothing
    // Root, quoted, inner, accented and bare. The second way to reach quoted adds no entry, and
    // its place in the order is that of the first visit.
    EXPECT_EQ(state.widgetCount, 5u);
    const nlohmann::json widgets = ParseWidgets(state);
    const auto addr = [](const void* p) { return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p)); };
    const std::vector<std::uint64_t> order{addr(root), addr(quoted), addr(inner), addr(accented), addr(bare)};
    ASSERT_EQ(widgets.size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(widgets[i]["addr"].get<std::uint64_t>(), order[i]) << i;
    }
    // Children are listed by address, which is how a reader of the dump joins the flat list back
    // into a tree.
    EXPECT_EQ(widgets[0]["children"], nlohmann::json::array({addr(quoted), addr(inner), addr(bare)}));
    EXPECT_EQ(widgets[0]["class"], "GuiDefine");
    EXPECT_EQ(widgets[1]["rect"], nlohmann::json::array({1, 2, 3, 4}));
    EXPECT_EQ(widgets[1]["visible"], 0);
    EXPECT_EQ(widgets[1]["dirty"], 1);
    // A widget without a tooltip gets a JSON null, not an empty string.
    EXPECT_EQ(widgets[4]["tooltip"], nullptr);
    // The bytes of the escapes.
    EXPECT_NE(state.widgets.find(R"("tooltip":"say \"hi\" \\ now")"), std::string::npos);
    // The byte E9 is written as the escape for code 00e9 and the control byte 01 as 0001, while 7F
    // stays as it is. Each byte thus counts as one character of that code, and the parser below
    // returns E9 as the two UTF-8 bytes C3 A9.
    EXPECT_NE(state.widgets.find("\"tooltip\":\"caf\\u00e9\x7F\\u0001\""), std::string::npos);
    EXPECT_EQ(widgets[3]["tooltip"].get<std::string>(), "caf\xC3\xA9\x7F\x01");
}

TEST(GuiDumpTree, DepthSixtyFourIsWrittenAndSixtyFiveFails) {
    // The root has depth 0, so 65 levels put the leaf at depth 64, the last one allowed, and 66
    // put it at 65.
    for (const std::size_t levels : {65u, 66u}) {
        Tree tree;
        ui::GuiWidget* top = tree.Leaf(ui::kKindButton);
        for (std::size_t i = 1; i < levels; ++i) {
            top = tree.Define({top});
        }
        CapturedLog log;
        const GuiReaders readers;
        GuiDumpState state(readers);
        const bool ok = WriteWidgetTree(state, top, 0);
        EXPECT_EQ(ok, levels == 65u) << levels;
        if (ok) {
            EXPECT_EQ(state.widgetCount, 65u);
            EXPECT_TRUE(log.Take().empty());
        } else {
            EXPECT_EQ(log.Take(), std::vector<std::string>{"autotest: FAILED gui-dump tree deeper than 64 levels"});
        }
    }
}

TEST(GuiDumpTree, ListsAndTreesStopPastTheLimit) {
    Tree tree;
    std::vector<ui::GuiWidget*> many;
    // One widget more than a list may hold; the first kGuiListLimit of them are used below to show
    // that the limit itself still passes.
    for (std::size_t i = 0; i < kGuiListLimit + 1; ++i) {
        many.push_back(tree.Leaf(ui::kKindButton));
    }
    const GuiReaders readers;
    std::vector<ui::GuiWidget*> out;
    EXPECT_FALSE(readers.ReadWidgetList(many, out));
    const std::vector<ui::GuiWidget*> exactly(many.begin(), many.begin() + kGuiListLimit);
    EXPECT_TRUE(readers.ReadWidgetList(exactly, out));
    EXPECT_EQ(out.size(), kGuiListLimit);
    std::vector<ui::GuiWidget*> with_null{many[0], nullptr};
    // A null entry makes the list unreadable; it is not skipped.
    EXPECT_FALSE(readers.ReadWidgetList(with_null, out));

    // A child list past the limit is unreadable; two halves make too many widgets.
    CapturedLog log;
    ui::GuiDefine* wide = tree.Define(many);
    GuiDumpState state(readers);
    EXPECT_FALSE(WriteWidgetTree(state, wide, 0));
    const std::vector<std::string> lines = log.Take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("autotest: FAILED gui-dump children of widget 0x")) << lines[0];
    EXPECT_TRUE(lines[0].ends_with(" type 3 unreadable")) << lines[0];

    // Each half stays within the limit for one list, so the child lists can all be read and only
    // the total number of widgets goes too far.
    const std::size_t half = many.size() / 2;
    ui::GuiDefine* both = tree.Define({tree.Define({many.begin(), many.begin() + half}),
                                       tree.Define({many.begin() + half, many.end()})});
    // Their child lists were allocated after the first map was read.
    const GuiReaders later;
    GuiDumpState second(later);
    EXPECT_FALSE(WriteWidgetTree(second, both, 0));
    EXPECT_EQ(log.Take(), std::vector<std::string>{"autotest: FAILED gui-dump too many widgets"});
}

// ---- Without a GUI.

TEST(GuiCommands, WithoutAGuiManagerFailOrReadNothing) {
    CapturedLog log;
    // False hands the name back as not one of this command's, and nothing is logged. The names in
    // the loop are its own, so they return true even though they fail.
    EXPECT_FALSE(GuiDialogCommand("gui-dump", {}));
    EXPECT_FALSE(GuiDialogCommand("gui-opened", {"PauseBox"}));
    for (const char* name : {"gui-open", "gui-close", "gui-move", "gui-state", "gui-animate", "gui-close-all"}) {
        EXPECT_TRUE(GuiDialogCommand(name, {"PauseBox"}));
        EXPECT_EQ(log.Take(), std::vector<std::string>{std::string("autotest: FAILED ") + name + " - no GUI manager yet"});
    }
    EXPECT_FALSE(GuiDumpCommand("gui-dumps", {}));
    EXPECT_TRUE(GuiDumpCommand("gui-dump", {}));
    EXPECT_EQ(log.Take(), std::vector<std::string>{"autotest: FAILED gui-dump needs a GUI manager and no arguments"});
    // A probe that cannot be read must leave the value alone, so 42 has to survive every name in
    // the loop.
    double value = 42;
    for (const char* name : {"gui-entries", "gui-hash", "gui-context-0", "gui-context-13", "hash"}) {
        EXPECT_FALSE(ReadGuiProbe(name, value)) << name;
    }
    EXPECT_EQ(value, 42);
    // A drive with zero or a negative number does nothing at all, not even log a summary line.
    GuiImageBarFrameDrive(0);
    GuiImageBarFrameDrive(-3);
    EXPECT_TRUE(log.Take().empty());
}

}  // namespace
}  // namespace tdm::test
