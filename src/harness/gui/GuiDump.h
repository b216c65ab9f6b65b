// The "gui-dump" command: the whole live GUI as one JSON document,
// gui-dump.json in the game directory: the manager's state, its widget and
// dialog lists, the open dialogs and every widget reachable from them (in
// pre-order, each once, at its first visit) with its geometry, flags,
// tooltip and children. Widgets and objects are named by their addresses
// as unsigned decimal numbers (0 for none).
//
// The bytes are fixed: keys in their order, no white space, integers for
// flags, strings escaped byte by byte (quote and backslash get a backslash,
// bytes 0x20-0x7F stay, every other byte becomes \u00XX of its value) and
// null for a text that cannot be read within 512 bytes. Everything is read
// through the guarded readers: a tree deeper than 64 levels below a root,
// more than 65,536 widgets or anything unreadable gives one FAILED line and
// no file; an older dump stays whole (the file is replaced in one step).
// Main thread.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace tdm::ui {
class GUIManager;
class GuiWidget;
}  // namespace tdm::ui

namespace tdm::test {

class GuiReaders;

inline constexpr std::int32_t kGuiDumpDeepest = 64;

// One dump's progress.
struct GuiDumpState {
    explicit GuiDumpState(const GuiReaders& r) : readers(r) {}
    const GuiReaders& readers;
    std::unordered_set<const ui::GuiWidget*> written;
    std::string widgets;  // the widget objects so far, comma separated
    std::size_t widgetCount = 0;
    std::size_t flatCount = 0;
};

// Sets the dump file: `directory` / "gui-dump.json" (harness start-up).
void GuiDumpPath(const std::filesystem::path& directory);
const std::filesystem::path& GuiDumpFile();

// True for "gui-dump", whatever the outcome.
bool GuiDumpCommand(std::string_view name, const std::vector<std::string>& args);

// The document into out; false after logging the FAILED line.
bool WriteGuiDump(GuiDumpState& state, const ui::GUIManager& manager, std::string& out);
// The widget and, depth first, its subtree; false after logging.
bool WriteWidgetTree(GuiDumpState& state, const ui::GuiWidget* widget, std::int32_t depth);
// A text as a JSON string by the rules above (null when unreadable).
void WriteJsonString(const GuiReaders& readers, const char* text, std::string& out);

}  // namespace tdm::test
