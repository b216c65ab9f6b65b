// The GUI content: the object browser's lists, headings and buttons and the
// credits screens' rows, held for the whole run.
//
// Start-up loads the content once from the active pack's object-browser and
// credits documents and goes on whatever the result: a missing or broken
// document ends the program only when the GUI first asks for the content
// (Require). The loaded content is turned into the flat row lists the GUI
// walks, and the credit rows get the game's own six rows appended. Screens
// that must show something even without a pack use
// GetCreditRowsWithFallback, which never ends the program.
//
// The process keeps one GuiContent (Process()); rows point into it, and it
// lives until the process ends. Main thread only, except that the fallback
// rows are built once with thread-safe initialisation.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "content/gui/ObjectBrowserAndCredits.h"
#include "content/text/CreditRows.h"

namespace tdm::content {

// One row of a browser list: the entry's key text, or null for a separator;
// the entry's value (filter kind or value).
struct BrowserRow {
    const char* key_text = nullptr;
    std::int32_t value = 0;
};

// One column heading: its key text and its filter kind.
struct HeadingRow {
    const char* text = nullptr;
    std::int32_t filter_kind = 0;
};

class GuiContent {
public:
    GuiContent() = default;
    // Rows point into the object: it is never copied or moved.
    GuiContent(const GuiContent&) = delete;
    GuiContent& operator=(const GuiContent&) = delete;

    // The process's content.
    static GuiContent& Process();

    // Once loaded, true at once. Otherwise reads the documents of the active
    // pack below `game_directory`; on failure logs "gui content: <error>",
    // keeps the error and stays unloaded (a later call tries again); on
    // success builds the rows, logs "gui content: <n> headings, <m> credit
    // rows" (the six built-in rows counted) and returns true.
    bool Load(const std::filesystem::path& game_directory);

    // Returns only when the content is loaded; otherwise ends the program
    // through FatalError with "Cannot load remaster GUI data (<error>).\r\n
    // Import the game data again" ("not loaded" when no load was tried).
    void Require() const;

    // The rows of a browser list (0-5: guest, building, cell, staff, hire,
    // event), the headings, a button's text (0-7) and the credit rows; each
    // calls Require first. An index outside its range is a broken invariant.
    std::span<const BrowserRow> GetBrowserList(std::int32_t index) const;
    std::span<const HeadingRow> GetHeadings() const;
    const char* GetButton(std::int32_t index) const;
    std::span<const CreditRow> GetCreditRows() const;

    bool Loaded() const { return loaded_; }
    // "not loaded" before any load, the last error after a failed one, empty once loaded.
    const std::string& Error() const { return error_; }

private:
    GuiContentDocuments documents_;
    std::array<std::vector<BrowserRow>, kBrowserListCount> browser_rows_;
    std::vector<HeadingRow> heading_rows_;
    std::vector<CreditRow> credit_rows_;
    bool loaded_ = false;
    std::string error_ = "not loaded";
};

// The credit rows of `content` when it is loaded, else the six built-in rows
// (built once per process); never ends the program. Without an argument, of
// the process's content.
std::span<const CreditRow> GetCreditRowsWithFallback(const GuiContent& content);
std::span<const CreditRow> GetCreditRowsWithFallback();

}  // namespace tdm::content
