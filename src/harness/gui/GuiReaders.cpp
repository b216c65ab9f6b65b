/*
 * Reads GUI objects through a map of readable memory, so that a bad pointer ends in false or null
 * instead of a fault. GetGuiManagerSafe gives the starting point, the manager methods copy its
 * lists into vectors of checked widgets, and ReadWidgetChildren goes one level down from a widget.
 * Name search and the summary are built on those. All calls on one reader share the map it got at
 * construction. The rule throughout is to ask first, then read, and to ask again after a cast to a
 * larger class.
 */
#include "harness/gui/GuiReaders.h"

#include <algorithm>
#include <utility>

#include "context/GameContext.h"
#include "game/Game.h"
#include "render/Renderer.h"
#include "ui/containers/GuiDefine.h"
#include "ui/containers/GuiDialog.h"
#include "ui/containers/GuiMainItem.h"
#include "ui/containers/GuiTab.h"
#include "ui/controls/GuiRadioGroup.h"
#include "ui/controls/GuiScrollBar.h"
#include "ui/manager/GUIManager.h"
#include "ui/widgets/GuiTable.h"
#include "ui/widgets/GuiTableColumn.h"
#include "ui/widgets/GuiWidget.h"

namespace tdm::test {

// Each number equals the row's index and is what GuiWidgetClassType returns for the name.
const std::array<GuiWidgetClass, 23> kGuiWidgetClasses{{
    {"Button", 0},     {"CheckBox", 1},   {"ComboBox", 2},      {"Define", 3},       {"Dialog", 4},
    {"ScrollBar", 5},  {"Slider", 6},     {"Table", 7},         {"TabWindow", 8},    {"Tab", 9},
    {"Image", 10},     {"MainItem", 11},  {"Text", 12},         {"Variable", 13},    {"VariableImage", 14},
    {"Column", 15},    {"TGA", 16},       {"ImageList", 17},    {"Bar", 18},         {"NumberAdjust", 19},
    {"RadioGroup", 20}, {"RadioButton", 21}, {"ListBox", 22},
}};

namespace {

// Folds A-Z only and ignores the locale; bytes above 0x7F compare exactly.
char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsFolded(std::string_view a, std::string_view b) {
    // The size test must come first, because std::equal gets no end for b and would run past a
    // shorter one.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
}

// The NUL counts, so a dialog name can have at most 127 characters to be found.
constexpr std::size_t kDialogNameLimit = 128;

// The elements of a pointer vector inside a readable object appended to
// `out`, when its buffer can be read, it holds at most the list limit and
// each element is a readable widget.
template <typename Pointer>
bool AppendChildren(const GuiReaders& readers, const std::vector<Pointer>& list, std::vector<ui::GuiWidget*>& out) {
    // Comes before the buffer check: it rejects the huge size a damaged vector may report and
    // keeps the multiplication below from overflowing.
    if (list.size() > kGuiListLimit) {
        return false;
    }
    // An empty vector may have a null buffer, so the map is not asked about it.
    if (!list.empty() && !readers.Map().IsReadable(list.data(), list.size() * sizeof(Pointer))) {
        return false;
    }
    for (const Pointer& p : list) {
        // Gives a raw pointer for raw and smart pointer elements alike.
        ui::GuiWidget* child = &*p;
        if (!readers.ReadableWidget(child)) {
            return false;
        }
        // On a later failure the elements added so far stay in out; ReadWidgetChildren clears
        // them.
        out.push_back(child);
    }
    return true;
}

}  // namespace

// Ignores case, so "checkbox" gives 1; an unknown name gives -1.
std::int32_t GuiWidgetClassType(std::string_view name) {
    for (const GuiWidgetClass& c : kGuiWidgetClasses) {
        if (EqualsFolded(c.name, name)) {
            return c.type;
        }
    }
    return -1;
}

// The 32-bit FNV-1a step, xor before multiply. The hash is passed in and out, so successive calls
// chain and the caller supplies the start value.
void HashBytes(std::uint32_t& hash, const void* bytes, std::size_t count) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < count; ++i) {
        hash ^= p[i];
        hash *= 16777619u;
    }
}

void HashInt(std::uint32_t& hash, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    // Taken apart by shifts, low byte first, so the hash does not depend on the machine's byte
    // order: 1 is hashed as 1, 0, 0, 0.
    const unsigned char bytes[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                    static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    HashBytes(hash, bytes, 4);
}

GuiReaders::GuiReaders() { map_.Load(); }

GuiReaders::GuiReaders(platform::ReadableMemoryMap map) : map_(std::move(map)) {}

// The view points into the live text and is good only while that text stays unchanged. Without a
// NUL the result is false, yet out still holds the bytes that could be read.
bool GuiReaders::ReadCString(const char* text, std::size_t limit, std::string_view& out) const {
    // The bytes up to the limit or the first unreadable one; then the NUL.
    const std::string_view readable(text, map_.ReadablePrefix(text, limit));
    const std::size_t end = readable.find('\0');
    out = readable.substr(0, end);
    return end != std::string_view::npos;
}

// Copies the bytes, so the result no longer depends on the live text; it too is filled when the
// answer is false.
bool GuiReaders::ReadCString(const char* text, std::size_t limit, std::string& out) const {
    std::string_view view;
    const bool ended = ReadCString(text, limit, view);
    out.assign(view);
    return ended;
}

// Covers the GuiWidget part only. It must pass before a dynamic_cast, which reads the object
// itself, and the derived object needs its own check afterwards.
bool GuiReaders::ReadableWidget(const ui::GuiWidget* widget) const {
    return widget != nullptr && map_.IsReadableObject(widget);
}

// Checks the elements, not the list's buffer, so callers pass a local copy. One bad element fails
// the whole list, and out then holds those before it.
bool GuiReaders::ReadWidgetList(const std::vector<ui::GuiWidget*>& list, std::vector<ui::GuiWidget*>& out) const {
    out.clear();
    if (list.size() > kGuiListLimit) {
        return false;
    }
    for (ui::GuiWidget* widget : list) {
        if (!ReadableWidget(widget)) {
            return false;
        }
        out.push_back(widget);
    }
    return true;
}

bool GuiReaders::ReadWidgetChildren(const ui::GuiWidget* widget, std::vector<ui::GuiWidget*>& children,
                                    const ui::GuiWidget*& header) const {
    children.clear();
    header = nullptr;
    if (!ReadableWidget(widget)) {
        return false;
    }
    bool ok = true;
    // Each kind's child list, when the widget is an object of that kind
    // (a kind number on another class has no children).
    switch (widget->kind) {
        // Every case follows the same pattern: cast, check the full object, then read its list.
        // When the cast fails, ok stays true and the widget counts as having no children.
        case ui::kKindDefine:
            if (const auto* w = dynamic_cast<const ui::GuiDefine*>(widget); w != nullptr && map_.IsReadableObject(w)) {
                ok = AppendChildren(*this, w->children, children);
            }
            break;
        case ui::kKindMainItem:
            if (const auto* w = dynamic_cast<const ui::GuiMainItem*>(widget);
                w != nullptr && map_.IsReadableObject(w)) {
                ok = AppendChildren(*this, w->children, children);
            }
            break;
        case ui::kKindRadioGroup:
            if (const auto* w = dynamic_cast<const ui::GuiRadioGroup*>(widget);
                w != nullptr && map_.IsReadableObject(w)) {
                ok = AppendChildren(*this, w->buttons, children);
            }
            break;
        case ui::kKindDialog:
            if (const auto* w = dynamic_cast<const ui::GuiDialog*>(widget); w != nullptr && map_.IsReadableObject(w)) {
                ok = AppendChildren(*this, w->children, children);
            }
            break;
        case ui::kKindTable:
            if (const auto* w = dynamic_cast<const ui::GuiTable*>(widget); w != nullptr && map_.IsReadableObject(w)) {
                ok = AppendChildren(*this, w->columns, children);
                // The scroll bar is not in the column list, so it is returned separately as the
                // header. A missing or unreadable bar is simply left out and does not fail the
                // read.
                const ui::GuiWidget* bar = w->scrollBar.get();
                if (ReadableWidget(bar)) {
                    header = bar;
                }
            }
            break;
        case ui::kKindTabWindow:
            if (const auto* w = dynamic_cast<const ui::GuiTabWindow*>(widget);
                w != nullptr && map_.IsReadableObject(w)) {
                ok = AppendChildren(*this, w->tabs, children);
            }
            break;
        case ui::kKindTab:
            if (const auto* w = dynamic_cast<const ui::GuiTab*>(widget); w != nullptr && map_.IsReadableObject(w)) {
                ok = AppendChildren(*this, w->children, children);
            }
            break;
        // Kinds without a child list succeed with an empty result.
        default:
            break;
    }
    // Clears what AppendChildren had gathered, so a caller sees either the complete list or
    // nothing.
    if (!ok) {
        children.clear();
        header = nullptr;
        return false;
    }
    return true;
}

bool GuiReaders::ManagerWidgets(const ui::GUIManager& manager, std::vector<ui::GuiWidget*>& out) const {
    out.clear();
    // The manager is checked first, because the count is read from it; the limit then bounds the
    // copy below.
    if (!map_.IsReadableObject(&manager) || manager.WidgetCount() > kGuiListLimit) {
        return false;
    }
    std::vector<ui::GuiWidget*> list;
    for (std::size_t i = 0; i < manager.WidgetCount(); ++i) {
        list.push_back(manager.WidgetAt(i));
    }
    return ReadWidgetList(list, out);
}

bool GuiReaders::ManagerDialogs(const ui::GUIManager& manager, std::vector<ui::GuiWidget*>& out) const {
    out.clear();
    if (!map_.IsReadableObject(&manager)) {
        return false;
    }
    const std::vector<ui::GuiDialog*>& templates = manager.Templates();
    // The buffer is checked before the copy, since copying already reads every pointer in it.
    if (templates.size() > kGuiListLimit ||
        (!templates.empty() && !map_.IsReadable(templates.data(), templates.size() * sizeof(ui::GuiDialog*)))) {
        return false;
    }
    // Converts each GuiDialog pointer to its GuiWidget base, which is the element type
    // ReadWidgetList takes.
    const std::vector<ui::GuiWidget*> list(templates.begin(), templates.end());
    return ReadWidgetList(list, out);
}

bool GuiReaders::OpenEntries(const ui::GUIManager& manager, std::vector<const ui::DialogEntry*>& out) const {
    out.clear();
    if (!map_.IsReadableObject(&manager)) {
        return false;
    }
    for (const ui::DialogEntry& entry : manager.OpenDialogs()) {
        // The count test bounds the walk, so it ends even if the list does not. An entry is
        // checked before its dialog pointer is read.
        if (out.size() == kGuiListLimit || !map_.IsReadableObject(&entry) || !ReadableWidget(entry.dialog)) {
            return false;
        }
        // Entries are handed out by pointer, not copied, so use them before the open list changes.
        out.push_back(&entry);
    }
    return true;
}

// Ignores case and returns the first match in template order when names repeat. A dialog whose
// name cannot be read is skipped, but one unreadable widget in the list makes the whole search
// return null.
ui::GuiDialog* GuiReaders::FindDialogByName(const ui::GUIManager& manager, std::string_view name) const {
    std::vector<ui::GuiWidget*> dialogs;
    if (!ManagerDialogs(manager, dialogs)) {
        return nullptr;
    }
    for (ui::GuiWidget* widget : dialogs) {
        auto* dialog = dynamic_cast<ui::GuiDialog*>(widget);
        std::string text;
        if (dialog == nullptr || !map_.IsReadableObject(dialog) ||
            !ReadCString(dialog->name.c_str(), kDialogNameLimit, text)) {
            continue;
        }
        if (EqualsFolded(text, name)) {
            return dialog;
        }
    }
    return nullptr;
}

const ui::DialogEntry* GuiReaders::FindOpenEntry(const ui::GUIManager& manager, const ui::GuiWidget* dialog) const {
    if (!map_.IsReadableObject(&manager)) {
        return nullptr;
    }
    std::size_t walked = 0;
    for (const ui::DialogEntry& entry : manager.OpenDialogs()) {
        if (++walked > kGuiListLimit || !map_.IsReadableObject(&entry)) {
            return nullptr;
        }
        // Compares addresses only and never reads through dialog, so the argument need not be
        // readable. Null means either not open or not readable.
        if (entry.dialog == dialog) {
            return &entry;
        }
    }
    return nullptr;
}

// Adds to the counts and hash already in summary, so start with a fresh one and discard it on
// false, when it may be partly updated.
bool GuiReaders::SummarizeOpenDialogs(const ui::GUIManager& manager, OpenDialogSummary& summary) const {
    std::vector<const ui::DialogEntry*> entries;
    if (!OpenEntries(manager, entries)) {
        return false;
    }
    for (const ui::DialogEntry* entry : entries) {
        const auto* dialog = dynamic_cast<const ui::GuiDialog*>(entry->dialog);
        std::string name;
        if (dialog == nullptr || !map_.IsReadableObject(dialog) ||
            !ReadCString(dialog->name.c_str(), kDialogNameLimit, name)) {
            return false;
        }
        ++summary.entries;
        if (entry->state == ui::kDialogOpen) {
            ++summary.open;
        }
        if (dialog->sliding) {
            ++summary.animating;
        }
        // The NUL is hashed as well, which separates a name from the bytes that follow it.
        HashBytes(summary.hash, name.c_str(), name.size() + 1);
        HashInt(summary.hash, entry->state);
        // Only the presence of an owner enters the hash; its address would make equal states
        // differ.
        const unsigned char provider = entry->owner != nullptr ? 1 : 0;
        HashBytes(summary.hash, &provider, 1);
    }
    // The hash depends on this order: entries, mode, requested mode, selection, script values.
    // Moving or adding one changes the result for the same GUI.
    HashInt(summary.hash, manager.CurrentMode());
    HashInt(summary.hash, manager.RequestedMode());
    HashInt(summary.hash, GuiSelection(manager));
    for (std::int32_t i = 0; i < ui::kScriptValueCount; ++i) {
        HashInt(summary.hash, manager.ScriptValue(i));
    }
    return true;
}

// Each step is tested before the next is read from it: renderer, game, then the manager held by
// the game. The renderer is only a condition; nothing is read from it here.
ui::GUIManager* GetGuiManagerSafe(const GuiReaders& readers) {
    if (game::GetRenderer() == nullptr) {
        return nullptr;
    }
    game::Game* core = game::GetGame();
    if (core == nullptr || !readers.Map().IsReadableObject(core)) {
        return nullptr;
    }
    ui::GUIManager* manager = core->gui.get();
    return manager != nullptr && readers.Map().IsReadableObject(manager) ? manager : nullptr;
}

std::int32_t GuiSelection(const ui::GUIManager& manager) { return manager.FollowObject(); }

}  // namespace tdm::test
