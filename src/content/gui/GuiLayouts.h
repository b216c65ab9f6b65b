// GUI layouts: which converted GUI script each screen uses in each language,
// and the reading of those scripts.
//
// The pack's "gui/layouts.json" (kind "tdm.gui_layouts") maps each layout
// name ("main_menu", "in_game", ...) to one file below "gui/" per language
// key, with "*" as the fallback every layout must have. A layout file starts
// with the line "#tdm-gui 1" (line feed only) followed by UTF-8 text; reading
// it converts that text into the 8-bit code page of its language
// (Windows-1250 for the key "pl", else Windows-1252). The script grammar
// itself belongs to the GUI.
//
// The process keeps one GuiLayouts (Process()), loaded once at start-up;
// start-up goes on whatever the result, and the first use of an unloaded
// list, of a layout without a file for the language, of a file no layout
// lists, or of a file that fails its checks ends the program. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace tdm::content {

// A layout file: its name relative to "gui/", and whether it was listed
// under the language key "pl" (it is then read as Windows-1250).
struct LayoutFile {
    std::string file_name;
    bool polish = false;

    friend bool operator==(const LayoutFile&, const LayoutFile&) = default;
};

// Layout name to language key to file, both in byte order.
using LayoutLanguages = std::map<std::string, LayoutFile>;
using LayoutMap = std::map<std::string, LayoutLanguages>;

// The language key of a language index: "fr", "it", "de", "es", "pl" for 1-5,
// "*" for any other index (English included). Static text.
const char* LayoutLanguageKey(std::int32_t index);

// Reads "gui/layouts.json" below `pack_directory` (an overlay copy wins) and
// validates it; replaces `map` only on success. Clears `error` first; on
// failure one of "cannot open <path>", "<path>: invalid JSON", "<path>:
// <first schema error>" or the schema registry's message.
[[nodiscard]] bool LoadGuiLayouts(const std::filesystem::path& pack_directory, LayoutMap& map, std::string& error);

// The whole file as raw bytes into `text`; false with "cannot open <path>".
[[nodiscard]] bool OpenLayoutFile(const std::filesystem::path& path, std::string& text, std::string& error);

// Reads "gui/" + the entry's file name below `pack_directory` (an overlay copy
// wins) and converts the text after the first line into the entry's code
// page. Clears `error` first; on failure "<file>: not a relative path inside
// the pack", "cannot open <path>", "<path>: not a converted GUI layout
// (missing #tdm-gui 1)" or "<path>: a character the code page does not have".
[[nodiscard]] bool ReadConvertedLayout(const std::filesystem::path& pack_directory, const LayoutFile& entry,
                                       std::string& text, std::string& error);

class GuiLayouts {
public:
    GuiLayouts() = default;
    // File names handed out point into the object: it is never copied or moved.
    GuiLayouts(const GuiLayouts&) = delete;
    GuiLayouts& operator=(const GuiLayouts&) = delete;

    // The process's layouts.
    static GuiLayouts& Process();

    // Once loaded, true at once. Otherwise sets the pack directory to
    // `game_directory` joined with the active pack root and loads the list;
    // on failure logs "gui layouts: <error>" and stays unloaded with an empty
    // list (a later call tries again); on success logs "gui layouts: <n>
    // layouts" and returns true.
    bool Load(const std::filesystem::path& game_directory);

    // The file of a layout in a language: the language's key, else "*"; null
    // when the layout is absent or has neither.
    static const LayoutFile* FindFile(const LayoutMap& map, std::string_view name, std::int32_t index);

    // The file name of a layout in a language; null for a null name (also
    // before loading). Ends the program through FatalError with "Cannot load
    // remaster GUI layouts (<reason>).\r\nImport the game data again" when the
    // list is not loaded (the load error) or has no file for the layout ("no
    // file for layout <name>").
    const char* GetLayoutFile(const char* name, std::int32_t index) const;

    // The converted text of a listed file: the first entry naming it (layouts
    // in name order, language keys in order) decides its code page. Ends the
    // program as GetLayoutFile does when the list is not loaded, when no
    // layout lists the file ("no layout for file <name>") or when the file
    // fails its checks (ReadConvertedLayout's error).
    std::string ReadLayoutText(const char* file_name) const;

    bool Loaded() const { return loaded_; }
    // "not loaded" before any load, the last error after a failed one, empty once loaded.
    const std::string& Error() const { return error_; }
    const LayoutMap& Layouts() const { return map_; }

private:
    [[noreturn]] void Fail(const std::string& reason) const;

    std::filesystem::path pack_directory_;
    LayoutMap map_;
    bool loaded_ = false;
    std::string error_ = "not loaded";
};

// GuiLayouts::GetLayoutFile and GuiLayouts::ReadLayoutText of the process's layouts.
const char* GetLayoutFile(const char* name, std::int32_t index);
std::string ReadLayoutText(const char* file_name);

}  // namespace tdm::content
