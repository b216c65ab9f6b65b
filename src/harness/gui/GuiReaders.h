// The guarded readers through which the harness looks into the live GUI.
//
// A script may look at the GUI at any moment, also while a screen is torn
// down or built, so no reader follows a pointer of the GUI without finding
// the memory it reads readable first (one ReadableMemoryMap per command or
// probe), no list is walked past 65,536 entries and texts are read with a
// length limit. A GUI that cannot be read makes the reader answer false or
// null; it never stops the game.
//
// The widget class table gives the class names that selectors use and the
// kind numbers of the widgets (ui::WidgetKind). The open-dialog summary
// counts the open-dialog entries and hashes them with the manager's mode,
// requested mode, selection and context values (32-bit FNV-1a, integers
// least significant byte first). Main thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ReadableMemoryMap.h"

namespace tdm::ui {
class GUIManager;
class GuiDialog;
class GuiWidget;
struct DialogEntry;
}  // namespace tdm::ui

namespace tdm::test {

// The most entries any list walk takes.
inline constexpr std::size_t kGuiListLimit = 65536;

struct GuiWidgetClass {
    std::string_view name;
    std::int32_t type;
};
// Class names and kind numbers 0-22, in kind order.
extern const std::array<GuiWidgetClass, 23> kGuiWidgetClasses;
// The kind of a class name (ASCII case ignored); -1 when none has it.
std::int32_t GuiWidgetClassType(std::string_view name);

// What the manager's state reads as: the manager's own fields as the
// readers see them.
struct OpenDialogSummary {
    std::uint32_t entries = 0;
    std::uint32_t open = 0;
    std::uint32_t animating = 0;
    std::uint32_t hash = 2166136261u;
};

// 32-bit FNV-1a steps.
void HashBytes(std::uint32_t& hash, const void* bytes, std::size_t count);
void HashInt(std::uint32_t& hash, std::int32_t value);

class GuiReaders {
public:
    // Starts a loaded memory map: pages are checked as the readers reach them.
    GuiReaders();
    // Uses the given map (tests).
    explicit GuiReaders(platform::ReadableMemoryMap map);

    const platform::ReadableMemoryMap& Map() const { return map_; }

    // Empties out, then appends the bytes of text up to its NUL; true when
    // the NUL came within `limit` bytes, false for null, an unreadable byte
    // or no NUL within the limit (out then holds what was read).
    bool ReadCString(const char* text, std::size_t limit, std::string& out) const;
    // The same as a view of the bytes where they lie (valid while they are).
    bool ReadCString(const char* text, std::size_t limit, std::string_view& out) const;
    // A widget whose object can be read.
    bool ReadableWidget(const ui::GuiWidget* widget) const;
    // The entries of a list of widget pointers: each non-null and readable,
    // at most kGuiListLimit of them; false at the first failure.
    bool ReadWidgetList(const std::vector<ui::GuiWidget*>& list, std::vector<ui::GuiWidget*>& out) const;
    // The children of the widget's kind in order, and a header (none here:
    // a table's columns are its children); false when a child list cannot
    // be read. Widgets of the other kinds have no children.
    bool ReadWidgetChildren(const ui::GuiWidget* widget, std::vector<ui::GuiWidget*>& children,
                            const ui::GuiWidget*& header) const;

    // The manager's widget list and dialog list as plain pointer lists;
    // false when the manager or a list cannot be read.
    bool ManagerWidgets(const ui::GUIManager& manager, std::vector<ui::GuiWidget*>& out) const;
    bool ManagerDialogs(const ui::GUIManager& manager, std::vector<ui::GuiWidget*>& out) const;
    // The open-dialog entries in list order; false past the limit or for an
    // unreadable entry or dialog.
    bool OpenEntries(const ui::GUIManager& manager, std::vector<const ui::DialogEntry*>& out) const;

    // The first dialog of the dialog list whose name equals `name` with A-Z
    // folded (names unreadable within 128 bytes are skipped); null when none.
    ui::GuiDialog* FindDialogByName(const ui::GUIManager& manager, std::string_view name) const;
    // The first readable open-dialog entry of the dialog; null when none.
    const ui::DialogEntry* FindOpenEntry(const ui::GUIManager& manager, const ui::GuiWidget* dialog) const;
    bool SummarizeOpenDialogs(const ui::GUIManager& manager, OpenDialogSummary& summary) const;

private:
    platform::ReadableMemoryMap map_;
};

// The GUI manager of the game core, or null: null without a renderer or a
// game core, or when the manager cannot be read.
ui::GUIManager* GetGuiManagerSafe(const GuiReaders& readers);

// The selection the dump and the summary report: the object the GUI
// follows (-1 for none).
std::int32_t GuiSelection(const ui::GUIManager& manager);

}  // namespace tdm::test
