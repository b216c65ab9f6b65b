// The object-browser lists, row buttons and credits of the original game.
//
// The lists, headings and buttons are built-in tables, their entries named by
// keys of the game's text table; the credits table is found in the original
// executable by its shape: a title record (line 999) followed without gap by
// records whose lines rise strictly from 0. Both reach the pack as
// "gui/object_browser.json" and "gui/credits.json".
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "convert/PackSink.h"
#include "convert/executable/PeImage.h"

namespace tdm::convert {

struct GuiTableEntry {
    std::string key;  // empty for a separator
    std::int32_t value = 0;
};

// One 20-byte credits record: five little-endian u32 in this order.
struct CreditRecord {
    std::uint32_t font = 0;
    std::int32_t line = 0;
    std::uint32_t color = 0;
    std::uint32_t long_spacing = 0;
    std::uint32_t kind = 0;
};

struct GuiTables {
    std::vector<GuiTableEntry> guest_filters;
    std::vector<GuiTableEntry> building_filters;
    std::vector<GuiTableEntry> cell_types;
    std::vector<GuiTableEntry> staff_filters;
    std::vector<GuiTableEntry> hire_types;
    std::vector<GuiTableEntry> events;
    std::vector<GuiTableEntry> headings;
    std::vector<std::string> buttons;
    std::vector<CreditRecord> credits;  // the title row first
};

// Replaces the seven lists with the built-in tables and appends the eight
// built-in buttons.
void SetBuiltInGuiLists(GuiTables& tables);

// The record at `offset` when 20 bytes fit and font <= 255, kind <= 255,
// color <= 0xFFFFFF and long_spacing <= 1.
std::optional<CreditRecord> DecodeCreditRecord(std::span<const std::uint8_t> bytes, std::uint64_t offset);

// Sets the credit rows from the one credits table of the image's sections;
// false with "two credits tables" or "no credits table (...)".
[[nodiscard]] bool FindCreditsTable(const PeImage& image, GuiTables& tables, std::string& error);

// The built-in lists and the executable's credits; on failure the tables are
// empty and `error` holds one message.
[[nodiscard]] bool ReadGuiTables(const PeImage& image, GuiTables& tables, std::string& error);

// Builds both documents (members sorted by name) and has the game's reader
// accept them; false with the reader's message.
[[nodiscard]] bool BuildGuiTableDocuments(const GuiTables& tables, nlohmann::json& object_browser,
                                          nlohmann::json& credits, std::string& error);

// Builds, validates against the embedded schemas and stores
// "gui/object_browser.json", then "gui/credits.json".
[[nodiscard]] bool WriteGuiTableDocuments(const GuiTables& tables, PackSink& sink, std::string& error);

}  // namespace tdm::convert
