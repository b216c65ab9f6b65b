// The object-browser and credits documents of the pack's "gui" directory.
//
// "gui/object_browser.json" (kind "tdm.object_browser", version 2) lists what
// the in-game object browser offers: six lists (guest, building, cell, staff,
// hire, event), the column headings with their filters and the texts of its
// eight buttons. "gui/credits.json" (kind "tdm.credits", version 2) lists the
// rows of the credits screen. Both are validated against their embedded
// schemas and then checked for what a schema cannot say (which list takes
// filters and which takes values, the allowed values, the final credit row).
// Each read builds a registry of its own; nothing is kept between calls.
// Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/text/CreditRows.h"

namespace tdm::content {

inline constexpr std::size_t kBrowserListCount = 6;
inline constexpr std::size_t kBrowserButtonCount = 8;

// The names of the six lists, in list index order: guest, building, cell,
// staff, hire, event.
extern const std::array<const char*, kBrowserListCount> kBrowserListNames;

// One item of a browser list or one heading. A separator has the empty key
// and value -1; in the guest and building lists and in the headings the value
// is a filter kind, in the other lists the document's "value".
struct BrowserEntry {
    std::string key;
    std::int32_t value = 0;

    friend bool operator==(const BrowserEntry&, const BrowserEntry&) = default;
};

// What the two documents hold, in document order.
struct GuiContentDocuments {
    std::array<std::vector<BrowserEntry>, kBrowserListCount> lists;
    std::vector<BrowserEntry> headings;
    std::array<std::string, kBrowserButtonCount> buttons;
    std::vector<CreditRow> credit_rows;
};

// Reads "gui/" + `file_name` of `pack_root` (an overlay copy wins) into
// `document`. False with "cannot open <path>" or "invalid JSON in <path>".
[[nodiscard]] bool ReadGuiDocument(const std::filesystem::path& pack_root, std::string_view file_name,
                                   nlohmann::json& document, std::string& error);

// Reads "object_browser.json", then "credits.json" (stopping at the first
// failure), then checks and stores both through
// ReadObjectBrowserAndCreditsDocuments.
[[nodiscard]] bool ReadObjectBrowserAndCredits(const std::filesystem::path& pack_root, GuiContentDocuments& content,
                                               std::string& error);

// Validates both documents and fills `content`, which is assigned only on
// success and left as it was on failure. Clears `error` first. The errors:
// "tdm.object_browser" or "tdm.credits" followed directly by the validator's
// first message; "<list>: expected filter kind" (guest, building) or
// "<list>: expected value" (the others) for an item of the wrong form;
// "<list>: unrecognized or inappropriate filter kind"; "<list>: unsupported
// value" (staff 0-6, hire and event 0-5, cell any); "headings: unrecognized
// filter kind"; "credits: only the final row must have kind 1"; or the
// schema registry's message.
[[nodiscard]] bool ReadObjectBrowserAndCreditsDocuments(const nlohmann::json& object_browser,
                                                        const nlohmann::json& credits, GuiContentDocuments& content,
                                                        std::string& error);

}  // namespace tdm::content
