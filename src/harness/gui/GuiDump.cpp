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

void Address(std::string& out, const void* p) {
    out += std::to_string(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p)));
}

void Int(std::string& out, std::int64_t value) { out += std::to_string(value); }

void Key(std::string& out, const char* key) {
    out += '"';
    out += key;
    out += "\":";
}

void Four(std::string& out, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
    out += '[';
    Int(out, a);
    out += ',';
    Int(out, b);
    out += ',';
    Int(out, c);
    out += ',';
    Int(out, d);
    out += ']';
}

template <typename List>
void AddressList(std::string& out, const List& list) {
    out += '[';
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        Address(out, list[i]);
    }
    out += ']';
}

void WidgetObject(const GuiReaders& readers, const ui::GuiWidget& w, const std::vector<ui::GuiWidget*>& children,
                  const ui::GuiWidget* header, std::string& out) {
    out += '{';
    Key(out, "addr");
    Address(out, &w);
    out += ',';
    Key(out, "class");
    WriteJsonString(readers, w.ClassName(), out);
    out += ',';
    Key(out, "type");
    Int(out, w.kind);
    out += ',';
    Key(out, "id");
    Int(out, w.dialogNumber);
    out += ',';
    Key(out, "rect");
    Four(out, w.rect.left, w.rect.top, w.rect.right, w.rect.bottom);
    out += ',';
    Key(out, "base");
    Four(out, w.relativeRect.left, w.relativeRect.top, w.relativeRect.right, w.relativeRect.bottom);
    const std::pair<const char*, bool> flags[] = {
        {"visible", w.visible}, {"hovered", w.hovered}, {"held", w.held}, {"clicked", w.pressed}, {"dirty", w.dirty}};
    for (const auto& [name, on] : flags) {
        out += ',';
        Key(out, name);
        Int(out, on ? 1 : 0);
    }
    out += ',';
    Key(out, "tooltip");
    WriteJsonString(readers, w.tooltipKey ? w.tooltipKey->c_str() : nullptr, out);
    if (const auto* dialog = dynamic_cast<const ui::GuiDialog*>(&w);
        w.kind == ui::kKindDialog && dialog != nullptr && readers.Map().IsReadableObject(dialog)) {
        out += ',';
        Key(out, "name");
        WriteJsonString(readers, dialog->name.c_str(), out);
        out += ',';
        Key(out, "dialogId");
        Int(out, dialog->dialogId);
        const std::pair<const char*, bool> bytes[] = {
            {"modal", dialog->modal}, {"draggable", dialog->movable}, {"animating", dialog->sliding}};
        for (const auto& [name, on] : bytes) {
            out += ',';
            Key(out, name);
            Int(out, on ? 1 : 0);
        }
        out += ',';
        Key(out, "titleBar");
        Address(out, dialog->dragBar.get());
    }
    if (header != nullptr) {
        out += ',';
        Key(out, "header");
        Address(out, header);
    }
    out += ',';
    Key(out, "children");
    AddressList(out, children);
    out += '}';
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
    out += '{';
    Key(out, "render");
    out += '[';
    Int(out, renderer != nullptr ? renderer->width : 0);
    out += ',';
    Int(out, renderer != nullptr ? renderer->height : 0);
    out += "],";
    Key(out, "manager");
    out += '{';
    Key(out, "selection");
    Int(out, GuiSelection(manager));
    out += ',';
    Key(out, "mode");
    Int(out, manager.CurrentMode());
    out += ',';
    Key(out, "requestedMode");
    Int(out, manager.RequestedMode());
    out += ',';
    Key(out, "provider");
    Address(out, const_cast<ui::GUIManager&>(manager).CurrentOwner());
    out += ',';
    Key(out, "main");
    Address(out, main);
    out += ',';
    Key(out, "modeObject");
    Address(out, manager.Mode());
    out += "},";
    Key(out, "flat");
    AddressList(out, flat);
    out += ',';
    Key(out, "dialogs");
    AddressList(out, dialogs);
    out += ',';
    Key(out, "open");
    out += '[';
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ui::DialogEntry& entry = *entries[i];
        out += i > 0 ? ",{" : "{";
        Key(out, "dialog");
        Address(out, entry.dialog);
        out += ',';
        Key(out, "state");
        Int(out, entry.state);
        out += ',';
        Key(out, "provider");
        Address(out, entry.owner);
        out += ',';
        Key(out, "surface");
        Int(out, entry.surface != 0 ? 1 : 0);
        out += '}';
    }
    out += "],";
    Key(out, "widgets");
    out += '[';
    out += state.widgets;
    out += "]}\n";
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
