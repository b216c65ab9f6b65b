/*
 * Walks the live widget graph, turns it into one JSON text and replaces the dump file with it.
 * GuiDumpCommand finds the manager and hands a fresh GuiDumpState to WriteGuiDump, which reads the
 * root lists and calls WriteWidgetTree on each root. The walk appends finished widget objects to
 * the state's string, and the surrounding document is put together only after the last read has
 * worked. A failing step logs its own line and returns false up the chain, so the file is not
 * touched. GuiDumpPath has to run before the command can write anything.
 */
#include "harness/gui/GuiDump.h"

#include <charconv>
#include <cinttypes>
#include <string_view>

#include "context/GameContext.h"
#include "foundation/FileReplace.h"
#include "foundation/Log.h"
#include "harness/gui/GuiReaders.h"
#include "harness/world/WorldParamsJsonWriter.h"
#include "render/Renderer.h"
#include "ui/containers/GuiDialog.h"
#include "ui/containers/GuiMainItem.h"
#include "ui/manager/GUIManager.h"
#include "ui/widgets/GuiWidget.h"

namespace tdm::test {
namespace {

// The closing NUL must lie within these bytes, so the longest text written has 511 characters; a
// longer one becomes null rather than being cut.
constexpr std::size_t kJsonTextLimit = 512;

// Built on first use and empty until GuiDumpPath sets it; the command takes an empty path as a
// failure to write.
std::filesystem::path& DumpPath() {
    static std::filesystem::path path;
    return path;
}

void Fail(const char* what) { foundation::LogPrint("autotest: FAILED gui-dump %s", what); }

// Decimal integers appended in place (no text made per number).
void AppendNumber(std::string& out, std::int64_t value) {
    // The longest 64-bit value, -9223372036854775808, has 20 characters, so to_chars cannot run
    // out of room and its error code needs no test. It writes no NUL, hence the length comes from
    // result.ptr.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

// The number is the identity that links the document: an address in a "children" list equals the
// "addr" of that widget's own object.
void AppendAddress(std::string& out, const void* p) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits,
                                      static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p)));
    out.append(digits, result.ptr);
}

template <typename List>
void AppendAddressList(std::string& out, const List& list) {
    out += '[';
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        AppendAddress(out, list[i]);
    }
    out += ']';
}

void AppendFour(std::string& out, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
    out += '[';
    AppendNumber(out, a);
    out += ',';
    AppendNumber(out, b);
    out += ',';
    AppendNumber(out, c);
    out += ',';
    AppendNumber(out, d);
    out += ']';
}

// The members of one JSON object, separated by commas, in the order written.
class Members {
public:
    // The braces follow the object's lifetime. A nested Members must be destroyed before the outer
    // one gets its next key, and this one before anything is appended behind the object, or the
    // closing brace lands in the wrong place.
    explicit Members(std::string& out) : out_(out) { out_ += '{'; }
    ~Members() { out_ += '}'; }
    Members(const Members&) = delete;
    Members& operator=(const Members&) = delete;

    // The key; the value is appended next.
    std::string& Key(std::string_view key) {
        // The comma goes before every key but the first, so no trailing comma has to be removed:
        // {"a":1,"b":2}. Keys are written unescaped and must therefore be plain literals.
        if (!first_) {
            out_ += ',';
        }
        first_ = false;
        out_ += '"';
        out_ += key;
        // Two characters, the closing quote and the colon.
        out_.append("\":", 2);
        return out_;
    }
    void Int(std::string_view key, std::int64_t value) { AppendNumber(Key(key), value); }
    void Flag(std::string_view key, bool on) { Key(key) += on ? '1' : '0'; }
    void Address(std::string_view key, const void* p) { AppendAddress(Key(key), p); }
    template <typename List>
    void Addresses(std::string_view key, const List& list) {
        AppendAddressList(Key(key), list);
    }
    void Four(std::string_view key, const foundation::Rect& r) {
        AppendFour(Key(key), r.left, r.top, r.right, r.bottom);
    }

private:
    std::string& out_;
    bool first_ = true;
};

// Expects a widget and child list that ReadWidgetChildren has already passed, since the fields of
// w are read here without asking again.
void WidgetObject(const GuiReaders& readers, const ui::GuiWidget& w, const std::vector<ui::GuiWidget*>& children,
                  const ui::GuiWidget* header, std::string& out) {
    Members m(out);
    m.Address("addr", &w);
    WriteJsonString(readers, w.ClassName(), m.Key("class"));
    m.Int("type", w.kind);
    m.Int("id", w.dialogNumber);
    m.Four("rect", w.rect);
    m.Four("base", w.relativeRect);
    m.Flag("visible", w.visible);
    m.Flag("hovered", w.hovered);
    m.Flag("held", w.held);
    m.Flag("clicked", w.pressed);
    m.Flag("dirty", w.dirty);
    WriteJsonString(readers, w.tooltipKey ? w.tooltipKey->c_str() : nullptr, m.Key("tooltip"));
    // Both the kind number and the real class must say dialog. The cast object is larger than the
    // GuiWidget checked earlier, so its whole extent is asked about before the dialog fields are
    // read.
    if (const auto* dialog = dynamic_cast<const ui::GuiDialog*>(&w);
        w.kind == ui::kKindDialog && dialog != nullptr && readers.Map().IsReadableObject(dialog)) {
        WriteJsonString(readers, dialog->name.c_str(), m.Key("name"));
        m.Int("dialogId", dialog->dialogId);
        m.Flag("modal", dialog->modal);
        m.Flag("draggable", dialog->movable);
        m.Flag("animating", dialog->sliding);
        m.Address("titleBar", dialog->dragBar.get());
    }
    // Present only for a table with a readable scroll bar; other widgets lack the key altogether.
    if (header != nullptr) {
        m.Address("header", header);
    }
    m.Addresses("children", children);
}

}  // namespace

void GuiDumpPath(const std::filesystem::path& directory) { DumpPath() = directory / "gui-dump.json"; }

const std::filesystem::path& GuiDumpFile() { return DumpPath(); }

// Appends to out without clearing it, so it can be used straight behind a key.
void WriteJsonString(const GuiReaders& readers, const char* text, std::string& out) {
    std::string_view bytes;
    if (!readers.ReadCString(text, kJsonTextLimit, bytes)) {
        out += "null";
        return;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char c : bytes) {
        // Plain char may be signed; without the cast a byte from 0x80 up would fail the range test
        // wrongly and give a negative index into kHex.
        const auto byte = static_cast<unsigned char>(c);
        // Tested before the range below, because both characters lie inside 0x20-0x7F and would
        // otherwise pass unescaped.
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte >= 0x20 && byte <= 0x7F) {
            out += c;
        } else {
            const char escaped[] = {'\\', 'u', '0', '0', kHex[byte >> 4], kHex[byte & 0xF]};
            out.append(escaped, sizeof escaped);
        }
    }
    out += '"';
}

bool WriteWidgetTree(GuiDumpState& state, const ui::GuiWidget* widget, std::int32_t depth) {
    // Roots have depth 0, so depth 64 is still written and 65 fails. This also bounds the
    // recursion.
    if (depth > kGuiDumpDeepest) {
        Fail("tree deeper than 64 levels");
        return false;
    }
    // Entered before the children are read, so a widget that contains itself, directly or through
    // others, ends the walk here instead of looping. A repeat counts as success.
    if (!state.written.insert(widget).second) {
        return true;
    }
    if (state.written.size() > kGuiListLimit) {
        Fail("too many widgets");
        return false;
    }
    std::vector<ui::GuiWidget*> children;
    const ui::GuiWidget* header = nullptr;
    // A null or unreadable widget fails here too, which is why the log line reads the kind only
    // after asking and prints -1 otherwise.
    if (!state.readers.ReadWidgetChildren(widget, children, header)) {
        foundation::LogPrint("autotest: FAILED gui-dump children of widget %p type %d unreadable",
                             static_cast<const void*>(widget),
                             state.readers.ReadableWidget(widget) ? widget->kind : -1);
        return false;
    }
    if (state.widgetCount > 0) {
        state.widgets += ',';
    }
    // Written before the recursion, which gives the pre-order; the children appear in it only as
    // addresses.
    WidgetObject(state.readers, *widget, children, header, state.widgets);
    ++state.widgetCount;
    for (const ui::GuiWidget* child : children) {
        if (!WriteWidgetTree(state, child, depth + 1)) {
            return false;
        }
    }
    // The header comes after all children, so a table's scroll bar follows its columns in the
    // output.
    return header == nullptr || WriteWidgetTree(state, header, depth + 1);
}

bool WriteGuiDump(GuiDumpState& state, const ui::GUIManager& manager, std::string& out) {
    const GuiReaders& readers = state.readers;
    std::vector<ui::GuiWidget*> flat;
    if (!readers.ManagerWidgets(manager, flat)) {
        Fail("widgets");
        return false;
    }
    state.flatCount = flat.size();
    // Room for a few hundred bytes a widget, the flat list being most of them.
    state.written.reserve(2 * flat.size() + 64);
    state.widgets.reserve(256 * (flat.size() + 16));
    std::vector<ui::GuiWidget*> dialogs;
    if (!readers.ManagerDialogs(manager, dialogs)) {
        Fail("dialogs");
        return false;
    }
    // A missing main container is allowed and is written as 0; only one that exists but cannot be
    // read fails the dump.
    const ui::GuiWidget* main = manager.Panel();
    if (main != nullptr && !readers.ReadableWidget(main)) {
        Fail("main container unreadable");
        return false;
    }
    // The order of roots fixes the order of the widget objects: flat list, dialogs, main
    // container. All share state.written, so a widget reachable from two roots stands where the
    // first one found it.
    for (const auto* list : {&flat, &dialogs}) {
        for (const ui::GuiWidget* root : *list) {
            if (!WriteWidgetTree(state, root, 0)) {
                return false;
            }
        }
    }
    if (main != nullptr && !WriteWidgetTree(state, main, 0)) {
        return false;
    }
    std::vector<const ui::DialogEntry*> entries;
    if (!readers.OpenEntries(manager, entries)) {
        Fail("open dialog entry unreadable");
        return false;
    }
    const render::Renderer* renderer = game::GetRenderer();
    // Reached only after all guarded reads succeeded, so a failed dump leaves the caller's string
    // as it was.
    out.clear();
    out.reserve(state.widgets.size() + 4096);
    {
        Members document(out);
        // Key returns the document string itself, so the raw appends below go directly behind the
        // key.
        std::string& render = document.Key("render");
        render += '[';
        AppendNumber(render, renderer != nullptr ? renderer->width : 0);
        render += ',';
        AppendNumber(render, renderer != nullptr ? renderer->height : 0);
        render += ']';
        {
            // The inner block ends this object before "flat" is added to the outer one.
            Members m(document.Key("manager"));
            m.Int("selection", GuiSelection(manager));
            m.Int("mode", manager.CurrentMode());
            m.Int("requestedMode", manager.RequestedMode());
            m.Address("provider", const_cast<ui::GUIManager&>(manager).CurrentOwner());
            m.Address("main", main);
            m.Address("modeObject", manager.Mode());
        }
        document.Addresses("flat", flat);
        document.Addresses("dialogs", dialogs);
        std::string& open = document.Key("open");
        open += '[';
        for (std::size_t i = 0; i < entries.size(); ++i) {
            open += i > 0 ? "," : "";
            // Destroyed at the end of each pass, which closes the brace before the next comma.
            Members m(open);
            m.Address("dialog", entries[i]->dialog);
            m.Int("state", entries[i]->state);
            m.Address("provider", entries[i]->owner);
            m.Flag("surface", entries[i]->surface != 0);
        }
        open += ']';
        std::string& widgets = document.Key("widgets");
        widgets += '[';
        widgets += state.widgets;
        widgets += ']';
    }
    // Follows the block above because the document's closing brace is appended when that block
    // ends.
    out += '\n';
    return true;
}

bool GuiDumpCommand(std::string_view name, const std::vector<std::string>& args) {
    if (name != "gui-dump") {
        return false;
    }
    // The memory map is loaded once here and serves the whole dump. The state keeps only a
    // reference, so the readers must outlive it.
    const GuiReaders readers;
    const ui::GUIManager* manager = GetGuiManagerSafe(readers);
    if (!args.empty() || manager == nullptr) {
        foundation::LogPrint("autotest: FAILED gui-dump needs a GUI manager and no arguments");
        return true;
    }
    GuiDumpState state(readers);
    std::string text;
    if (!WriteGuiDump(state, *manager, text)) {
        return true;
    }
    std::string error;
    if (DumpPath().empty() ||
        !foundation::ReplaceFileContents(DumpPath(), text, error, foundation::Durability::kUnsynced)) {
        foundation::LogPrint("autotest: FAILED gui-dump cannot write %s", PathText(DumpPath()).c_str());
        return true;
    }
    // The two counts may differ: flat is the length of the manager's list, widgets the number of
    // distinct widgets visited from all roots.
    foundation::LogPrint("autotest: gui-dump widgets=%zu flat=%zu bytes=%u", state.widgetCount, state.flatCount,
                         static_cast<unsigned>(text.size()));
    return true;
}

}  // namespace tdm::test
