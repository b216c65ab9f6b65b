#include "harness/gui/GuiDump.h"

#include <cinttypes>
#include <cstdio>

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

constexpr std::size_t kJsonTextLimit = 512;

std::filesystem::path& DumpPath() {
    static std::filesystem::path path;
    return path;
}

void Fail(const char* what) { foundation::LogPrint("autotest: FAILED gui-dump %s", what); }

std::string AddressText(const void* p) {
    return std::to_string(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p)));
}

template <typename List>
std::string AddressList(const List& list) {
    std::string text = "[";
    for (std::size_t i = 0; i < list.size(); ++i) {
        text += i > 0 ? "," : "";
        text += AddressText(list[i]);
    }
    return text + "]";
}

std::string Four(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
    return "[" + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + "," + std::to_string(d) +
           "]";
}

// The members of one JSON object, separated by commas, in the order written.
class Members {
public:
    explicit Members(std::string& out) : out_(out) { out_ += '{'; }
    ~Members() { out_ += '}'; }
    Members(const Members&) = delete;
    Members& operator=(const Members&) = delete;

    // The key; the value is appended next.
    std::string& Key(const char* key) {
        out_ += first_ ? "\"" : ",\"";
        first_ = false;
        out_ += key;
        out_ += "\":";
        return out_;
    }
    void Int(const char* key, std::int64_t value) { Key(key) += std::to_string(value); }
    void Flag(const char* key, bool on) { Key(key) += on ? '1' : '0'; }
    void Address(const char* key, const void* p) { Key(key) += AddressText(p); }
    void Raw(const char* key, const std::string& text) { Key(key) += text; }

private:
    std::string& out_;
    bool first_ = true;
};

void WidgetObject(const GuiReaders& readers, const ui::GuiWidget& w, const std::vector<ui::GuiWidget*>& children,
                  const ui::GuiWidget* header, std::string& out) {
    Members m(out);
    m.Address("addr", &w);
    WriteJsonString(readers, w.ClassName(), m.Key("class"));
    m.Int("type", w.kind);
    m.Int("id", w.dialogNumber);
    m.Raw("rect", Four(w.rect.left, w.rect.top, w.rect.right, w.rect.bottom));
    m.Raw("base", Four(w.relativeRect.left, w.relativeRect.top, w.relativeRect.right, w.relativeRect.bottom));
    m.Flag("visible", w.visible);
    m.Flag("hovered", w.hovered);
    m.Flag("held", w.held);
    m.Flag("clicked", w.pressed);
    m.Flag("dirty", w.dirty);
    WriteJsonString(readers, w.tooltipKey ? w.tooltipKey->c_str() : nullptr, m.Key("tooltip"));
    if (const auto* dialog = dynamic_cast<const ui::GuiDialog*>(&w);
        w.kind == ui::kKindDialog && dialog != nullptr && readers.Map().IsReadableObject(dialog)) {
        WriteJsonString(readers, dialog->name.c_str(), m.Key("name"));
        m.Int("dialogId", dialog->dialogId);
        m.Flag("modal", dialog->modal);
        m.Flag("draggable", dialog->movable);
        m.Flag("animating", dialog->sliding);
        m.Address("titleBar", dialog->dragBar.get());
    }
    if (header != nullptr) {
        m.Address("header", header);
    }
    m.Raw("children", AddressList(children));
}

}  // namespace

void GuiDumpPath(const std::filesystem::path& directory) { DumpPath() = directory / "gui-dump.json"; }

const std::filesystem::path& GuiDumpFile() { return DumpPath(); }

void WriteJsonString(const GuiReaders& readers, const char* text, std::string& out) {
    std::string bytes;
    if (!readers.ReadCString(text, kJsonTextLimit, bytes)) {
        out += "null";
        return;
    }
    out += '"';
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte >= 0x20 && byte <= 0x7F) {
            out += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(byte));
            out += escaped;
        }
    }
    out += '"';
}

bool WriteWidgetTree(GuiDumpState& state, const ui::GuiWidget* widget, std::int32_t depth) {
    if (depth > kGuiDumpDeepest) {
        Fail("tree deeper than 64 levels");
        return false;
    }
    if (!state.written.insert(widget).second) {
        return true;
    }
    if (state.written.size() > kGuiListLimit) {
        Fail("too many widgets");
        return false;
    }
    std::vector<ui::GuiWidget*> children;
    const ui::GuiWidget* header = nullptr;
    if (!state.readers.ReadWidgetChildren(widget, children, header)) {
        foundation::LogPrint("autotest: FAILED gui-dump children of widget %p type %d unreadable",
                             static_cast<const void*>(widget),
                             state.readers.ReadableWidget(widget) ? widget->kind : -1);
        return false;
    }
    if (state.widgetCount > 0) {
        state.widgets += ',';
    }
    WidgetObject(state.readers, *widget, children, header, state.widgets);
    ++state.widgetCount;
    for (const ui::GuiWidget* child : children) {
        if (!WriteWidgetTree(state, child, depth + 1)) {
            return false;
        }
    }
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
    std::vector<ui::GuiWidget*> dialogs;
    if (!readers.ManagerDialogs(manager, dialogs)) {
        Fail("dialogs");
        return false;
    }
    const ui::GuiWidget* main = manager.Panel();
    if (main != nullptr && !readers.ReadableWidget(main)) {
        Fail("main container unreadable");
        return false;
    }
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
    out.clear();
    {
        Members document(out);
        document.Raw("render", "[" + std::to_string(renderer != nullptr ? renderer->width : 0) + "," +
                                   std::to_string(renderer != nullptr ? renderer->height : 0) + "]");
        {
            Members m(document.Key("manager"));
            m.Int("selection", GuiSelection(manager));
            m.Int("mode", manager.CurrentMode());
            m.Int("requestedMode", manager.RequestedMode());
            m.Address("provider", const_cast<ui::GUIManager&>(manager).CurrentOwner());
            m.Address("main", main);
            m.Address("modeObject", manager.Mode());
        }
        document.Raw("flat", AddressList(flat));
        document.Raw("dialogs", AddressList(dialogs));
        std::string& open = document.Key("open");
        open += '[';
        for (std::size_t i = 0; i < entries.size(); ++i) {
            open += i > 0 ? "," : "";
            Members m(open);
            m.Address("dialog", entries[i]->dialog);
            m.Int("state", entries[i]->state);
            m.Address("provider", entries[i]->owner);
            m.Flag("surface", entries[i]->surface != 0);
        }
        open += ']';
        document.Raw("widgets", "[" + state.widgets + "]");
    }
    out += '\n';
    return true;
}

bool GuiDumpCommand(std::string_view name, const std::vector<std::string>& args) {
    if (name != "gui-dump") {
        return false;
    }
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
    foundation::LogPrint("autotest: gui-dump widgets=%zu flat=%zu bytes=%u", state.widgetCount, state.flatCount,
                         static_cast<unsigned>(text.size()));
    return true;
}

}  // namespace tdm::test
