/*
 * Produces the object browser and credits documents from constant lists and a credits table found
 * by searching a PE image. GuiTables carries the data between the stages: ReadGuiTables clears it,
 * fills in the constant lists and then looks for the credits. BuildGuiTableDocuments turns it into
 * JSON and checks the pair with the content reader. WriteGuiTableDocuments calls that builder,
 * validates both results against their schemas and only then writes, so a rejected document leaves
 * the sink untouched.
 */
#include "convert/GuiTables.h"

#include <array>
#include <string_view>

#include "content/gui/ObjectBrowserAndCredits.h"
#include "content/gui/ObjectBrowserFilter.h"
#include "foundation/JsonSchemaRegistry.h"
#include "foundation/SchemaSet.h"

namespace tdm::convert {

namespace {

// Five 32-bit fields of four bytes each: font, line, color, long spacing and kind.
constexpr std::uint64_t kCreditRecordSize = 20;
// The line number that marks a title row. It is also the exclusive upper limit for the rows after
// it.
constexpr std::int32_t kTitleLine = 999;

struct FilterRow {
    std::string_view key;     // empty: a separator
    std::string_view filter;
};

struct ValueRow {
    std::string_view key;
    // Unsigned so that values such as 0x80000001 can be written as they are; ValueList turns that
    // one into -2147483647.
    std::uint32_t number;  // held as a signed 32-bit value
};

// Row order is the order of the list in the document, and the empty rows become separators at
// those places.
constexpr std::array<FilterRow, 19> kGuestFilters = {{
    {"OB_GF_HAPPY", "guest_happiness"}, {"OB_GF_SUNBURN", "guest_sunburn"},
    {"OB_GF_HEADACHE", "guest_headache"}, {"OB_GF_DRUNK", "guest_drunk"},
    {"OB_GF_BLADDER", "guest_bladder"}, {"OB_GF_ILL", "guest_illness"},
    {"", ""},
    {"OB_GF_PRICE", "guest_price"}, {"OB_GF_SAFETY", "guest_safety"},
    {"OB_GF_QUEUING", "guest_crowding"}, {"OB_GF_BEAUTY", "guest_beauty"},
    {"OB_GF_CLEANLINESS", "guest_cleanliness"}, {"OB_GF_TOTTY", "guest_attractiveness"},
    {"OB_GF_VARIETY", "guest_variety"},
    {"", ""},
    {"OB_GF_CASH", "guest_cash"},
    {"", ""},
    {"OB_GF_MALE", "guest_male"}, {"OB_GF_FEMALE", "guest_female"},
}};

constexpr std::array<FilterRow, 16> kBuildingFilters = {{
    {"OB_BF_ALL", "building_all"},
    {"", ""},
    {"OB_BF_REPAIR", "building_repair"}, {"OB_BF_FAULTS", "building_faults"},
    {"OB_BF_AGE", "building_age"}, {"OB_BF_POWER", "building_power"},
    {"", ""},
    {"OB_BF_INCOME", "building_income"}, {"OB_BF_COSTS", "building_cost"},
    {"OB_BF_PROFIT", "building_profit"}, {"OB_BF_AVPROFIT", "building_average_profit"},
    {"", ""},
    {"OB_BF_CUSTOMERS_TODAY", "building_visits"},
    {"", ""},
    {"OB_BF_OPEN", "building_open"}, {"OB_BF_CLOSED", "building_closed"},
}};

constexpr std::array<ValueRow, 9> kCellTypes = {{
    {"CELL_LAND_TEXT", 0x80000001}, {"CELL_SHALLOW_SEA_TEXT", 0x40000004}, {"CELL_DEEP_SEA_TEXT", 0x20000008},
    {"CELL_STRUCTURE_TEXT", 0x10}, {"CELL_ROCK_TEXT", 0x20}, {"CELL_PLANT_TEXT", 0x8040},
    {"CELL_PATH_TEXT", 0x80}, {"CELL_BEACH_TEXT", 0x80000002}, {"SEA_EDGE_TEXT", 0x100},
}};

// The list order is not the numeric order, so the rows must not be sorted by number. The numbers
// of the single roles agree with those in kHireTypes; 6 occurs only here.
constexpr std::array<ValueRow, 7> kStaffFilters = {{
    {"STAFFB_FILTER_ALL", 6}, {"STAFFB_FILTER_BUILDERS", 1}, {"STAFFB_FILTER_CLEANERS", 0},
    {"STAFFB_FILTER_LIFEGUARD", 4}, {"STAFFB_FILTER_MECHANICS", 2}, {"STAFFB_FILTER_REP", 3},
    {"STAFFB_FILTER_SECURITY", 5},
}};

constexpr std::array<ValueRow, 6> kHireTypes = {{
    {"STAFFB_TITLE_BUILDER", 1}, {"STAFFB_TITLE_CLEANER", 0}, {"STAFFB_TITLE_LIFEGUARD", 4},
    {"STAFFB_TITLE_MECHANIC", 2}, {"STAFFB_TITLE_REP", 3}, {"STAFFB_TITLE_SECURITY", 5},
}};

constexpr std::array<ValueRow, 6> kEvents = {{
    {"BI_EVENT_SINGING", 0}, {"BI_EVENT_CABARET", 1}, {"BI_EVENT_WETTSHIRT", 2},
    {"BI_EVENT_LIFTING", 3}, {"BI_EVENT_CATWALK", 4}, {"BI_EVENT_AEROBICS", 5},
}};

// Keys repeat here: OB_GF_HAPPY heads three filters and OB_BH_HOURS two. The filter therefore
// identifies a row, not the key. Every filter of the two lists above has a row except
// building_all.
constexpr std::array<FilterRow, 27> kHeadings = {{
    {"OB_GF_HAPPY", "guest_happiness"}, {"OB_GF_SUNBURN", "guest_sunburn"},
    {"OB_GF_HEADACHE", "guest_headache"}, {"OB_GF_DRUNK", "guest_drunk"},
    {"OB_GF_BLADDER", "guest_bladder"}, {"OB_GF_ILL", "guest_illness"},
    {"OB_GF_CASH", "guest_cash"}, {"OB_GF_HAPPY", "guest_male"}, {"OB_GF_HAPPY", "guest_female"},
    {"OB_GF_PRICE", "guest_price"}, {"OB_GF_SAFETY", "guest_safety"},
    {"OB_GF_QUEUING", "guest_crowding"}, {"OB_GF_BEAUTY", "guest_beauty"},
    {"OB_GF_CLEANLINESS", "guest_cleanliness"}, {"OB_GF_TOTTY", "guest_attractiveness"},
    {"OB_GF_VARIETY", "guest_variety"}, {"OB_BF_REPAIR", "building_repair"},
    {"OB_BF_INCOME", "building_income"}, {"OB_BF_COSTS", "building_cost"},
    {"OB_BF_PROFIT", "building_profit"}, {"OB_BF_AVPROFIT", "building_average_profit"},
    {"OB_BF_POWER", "building_power"}, {"OB_BH_HOURS", "building_open"},
    {"OB_BH_HOURS", "building_closed"}, {"OB_BF_AGE", "building_age"},
    {"OB_BF_CUSTOMERS_TODAY", "building_visits"}, {"OB_BF_FAULTS", "building_faults"},
}};

constexpr std::array<std::string_view, 8> kButtons = {
    "UI3_ob_goto", "MENU_TIPTEXT_MOREINFO", "STAFFB_TIPTEXT_HOURS_DOWN", "STAFFB_TIPTEXT_HOURS_UP",
    "STAFFB_TIPTEXT_GOTO_HOME", "MENU_TIPTEXT_THOUGHTINFO", "UI3_inc_flat", "UI3_dec_flat",
};

// Replaces each filter name with its number from ObjectBrowserFilterKind. A separator gets -1
// without a lookup; later code recognises it by its empty key, not by that value.
template <std::size_t N>
std::vector<GuiTableEntry> FilterList(const std::array<FilterRow, N>& rows) {
    std::vector<GuiTableEntry> list;
    for (const FilterRow& row : rows) {
        list.push_back({std::string(row.key), row.key.empty() ? -1 : content::ObjectBrowserFilterKind(row.filter)});
    }
    return list;
}

template <std::size_t N>
std::vector<GuiTableEntry> ValueList(const std::array<ValueRow, N>& rows) {
    std::vector<GuiTableEntry> list;
    for (const ValueRow& row : rows) {
        list.push_back({std::string(row.key), static_cast<std::int32_t>(row.number)});
    }
    return list;
}

// Reads a little-endian value: the bytes E7 03 00 00 give 999. There is no bounds check, so the
// caller must make sure that four bytes follow. Each byte is widened before the shift, which keeps
// a high top byte out of signed arithmetic.
std::uint32_t U32(std::span<const std::uint8_t> bytes, std::uint64_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

void Clear(GuiTables& tables) { tables = GuiTables{}; }

// The reverse of FilterList: numbers go back to names, so the document holds no filter numbers. A
// number without a name gives an empty string, because a null pointer cannot be made into a JSON
// string.
nlohmann::json FilterElements(const std::vector<GuiTableEntry>& list) {
    nlohmann::json elements = nlohmann::json::array();
    for (const GuiTableEntry& entry : list) {
        if (entry.key.empty()) {
            elements.push_back({{"separator", true}});
        } else {
            const char* name = content::ObjectBrowserFilterName(entry.value);
            elements.push_back({{"filter", name != nullptr ? name : ""}, {"key", entry.key}});
        }
    }
    return elements;
}

nlohmann::json ValueElements(const std::vector<GuiTableEntry>& list) {
    nlohmann::json elements = nlohmann::json::array();
    for (const GuiTableEntry& entry : list) {
        if (entry.key.empty()) {
            elements.push_back({{"separator", true}});
        } else {
            elements.push_back({{"key", entry.key}, {"value", entry.value}});
        }
    }
    return elements;
}

// Indents by two spaces, keeps non-ASCII text as UTF-8 and ends with a line feed. nlohmann::json
// sorts object keys, so equal documents give equal bytes.
std::vector<std::uint8_t> DocumentBytes(const nlohmann::json& document) {
    const std::string text = document.dump(2, ' ', false) + "\n";
    return {text.begin(), text.end()};
}

}  // namespace

// The lists are replaced but the buttons are appended, so the tables must be cleared first, as
// ReadGuiTables does.
void SetBuiltInGuiLists(GuiTables& tables) {
    tables.guest_filters = FilterList(kGuestFilters);
    tables.building_filters = FilterList(kBuildingFilters);
    tables.cell_types = ValueList(kCellTypes);
    tables.staff_filters = ValueList(kStaffFilters);
    tables.hire_types = ValueList(kHireTypes);
    tables.events = ValueList(kEvents);
    tables.headings = FilterList(kHeadings);
    tables.buttons.insert(tables.buttons.end(), kButtons.begin(), kButtons.end());
}

std::optional<CreditRecord> DecodeCreditRecord(std::span<const std::uint8_t> bytes, std::uint64_t offset) {
    // The offset is compared first so that the subtraction cannot wrap. An offset exactly at the
    // end passes the first test and fails the second.
    if (offset > bytes.size() || bytes.size() - offset < kCreditRecordSize) {
        return std::nullopt;
    }
    CreditRecord record;
    record.font = U32(bytes, offset);
    record.line = static_cast<std::int32_t>(U32(bytes, offset + 4));
    record.color = U32(bytes, offset + 8);
    record.long_spacing = U32(bytes, offset + 12);
    record.kind = U32(bytes, offset + 16);
    // These limits are what lets the search tell a record from unrelated data. The line number is
    // not limited here because its valid range depends on the row's place in the table, which
    // FindCreditsTable checks.
    if (record.font > 255 || record.kind > 255 || record.color > 0xFFFFFF || record.long_spacing > 1) {
        return std::nullopt;
    }
    return record;
}

bool FindCreditsTable(const PeImage& image, GuiTables& tables, std::string& error) {
    std::optional<std::vector<CreditRecord>> found;
    for (const PeSection& section : image.sections()) {
        const std::span<const std::uint8_t> stored = image.bytes().subspan(section.raw_offset, section.raw_size);
        // Steps by four bytes, not by a whole record, because the table may start at any multiple
        // of four within the section.
        for (std::uint64_t d = 0; d + kCreditRecordSize <= stored.size(); d += 4) {
            const std::optional<CreditRecord> title = DecodeCreditRecord(stored, d);
            if (!title || title->line != kTitleLine) {
                continue;
            }
            std::vector<CreditRecord> candidate = {*title};
            std::int64_t previous = -1;
            for (std::uint64_t at = d + kCreditRecordSize;; at += kCreditRecordSize) {
                const std::optional<CreditRecord> row = DecodeCreditRecord(stored, at);
                if (!row || row->line <= previous || row->line >= kTitleLine) {
                    break;
                }
                candidate.push_back(*row);
                previous = row->line;
            }
            if (candidate.size() < 2 || candidate[1].line != 0) {
                continue;
            }
            // Nothing in the data tells which of two matches is the real one, so neither is
            // chosen.
            if (found) {
                error = "two credits tables";
                return false;
            }
            found = std::move(candidate);
        }
    }
    if (!found) {
        error = "no credits table (a title row, then rows of rising line numbers from 0)";
        return false;
    }
    tables.credits = std::move(*found);
    return true;
}

bool ReadGuiTables(const PeImage& image, GuiTables& tables, std::string& error) {
    Clear(tables);
    error.clear();
    SetBuiltInGuiLists(tables);
    if (!FindCreditsTable(image, tables, error)) {
        // Also drops the constant lists filled in above, so a failed read leaves empty tables
        // rather than half-filled ones.
        Clear(tables);
        return false;
    }
    return true;
}

bool BuildGuiTableDocuments(const GuiTables& tables, nlohmann::json& object_browser, nlohmann::json& credits,
                            std::string& error) {
    // A braced list whose items are all pairs starting with a string becomes a JSON object, which
    // is how the nested lists below get their form.
    nlohmann::json browser = {
        {"format", "tdm.object_browser"},
        {"version", 2},
        {"provenance", "converted"},
        {"lists",
         {{"building", FilterElements(tables.building_filters)},
          {"cell", ValueElements(tables.cell_types)},
          {"event", ValueElements(tables.events)},
          {"guest", FilterElements(tables.guest_filters)},
          {"hire", ValueElements(tables.hire_types)},
          {"staff", ValueElements(tables.staff_filters)}}},
        {"headings", FilterElements(tables.headings)},
        {"buttons", tables.buttons},
    };
    // The title stays the first row, with its line number 999. Long spacing, limited to 0 or 1
    // when decoded, becomes a boolean.
    nlohmann::json rows = nlohmann::json::array();
    for (const CreditRecord& row : tables.credits) {
        rows.push_back({{"color", row.color},
                        {"font", row.font},
                        {"kind", row.kind},
                        {"line", row.line},
                        {"long_spacing", row.long_spacing != 0}});
    }
    nlohmann::json credit_document = {
        {"format", "tdm.credits"}, {"version", 2}, {"provenance", "converted"}, {"rows", std::move(rows)}};
    // Only a target for the trial read. Its content is discarded; what matters is whether the
    // reader accepts the two documents together.
    content::GuiContentDocuments scratch;
    if (!content::ReadObjectBrowserAndCreditsDocuments(browser, credit_document, scratch, error)) {
        return false;
    }
    // Assigned only after the check, so the caller's documents are unchanged on failure.
    object_browser = std::move(browser);
    credits = std::move(credit_document);
    return true;
}

bool WriteGuiTableDocuments(const GuiTables& tables, PackSink& sink, std::string& error) {
    nlohmann::json object_browser;
    nlohmann::json credits;
    if (!BuildGuiTableDocuments(tables, object_browser, credits, error)) {
        return false;
    }
    json_schema::Registry registry;
    if (!registry.AddEmbeddedSchemas(error)) {
        return false;
    }
    // The validator is given ordered copies; the documents written below remain the sorted ones.
    // Both are checked before the first write.
    if (!json_schema::ValidateAgainstSchema(registry, "tdm.object_browser", nlohmann::ordered_json(object_browser), error) ||
        !json_schema::ValidateAgainstSchema(registry, "tdm.credits", nlohmann::ordered_json(credits), error)) {
        return false;
    }
    // If the first write fails, the second is not attempted and the error is that of the first.
    return sink.Write("gui/object_browser.json", DocumentBytes(object_browser), error) &&
           sink.Write("gui/credits.json", DocumentBytes(credits), error);
}

}  // namespace tdm::convert
