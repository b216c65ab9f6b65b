/*
 * Reads the object browser and credits JSON into one GuiContentDocuments. Both documents are
 * parsed and then checked against their schemas before lists, headings, buttons and credit rows
 * are read, in that order; the first failure stops the work with its message in error. Rules that
 * depend on an item's list or a row's position are checked here on top of the schemas. The results
 * gather in a fresh object that replaces the caller's only at the end, so a failed read leaves the
 * content unchanged.
 */
#include "content/gui/ObjectBrowserAndCredits.h"
#include "content/gui/ObjectBrowserAndCredits_internal.h"

#include <limits>
#include <optional>
#include <utility>

#include "content/gui/ObjectBrowserFilter.h"
#include "foundation/DataPack.h"
#include "foundation/EmbeddedSchemas.h"
#include "foundation/FileRead.h"
#include "foundation/IniFile.h"
#include "foundation/JsonSchemaRegistry.h"
#include "foundation/SchemaSet.h"

namespace tdm::content {

// The position is the list index shared with kListRules and GuiContentDocuments::lists, so the
// orders must agree or a list is read by another's rule. The names also serve as the JSON member
// names and begin the error messages.
const std::array<const char*, kBrowserListCount> kBrowserListNames = {"guest", "building", "cell",
                                                                      "staff", "hire",     "event"};

namespace {

namespace fs = std::filesystem;

constexpr const char* kObjectBrowserKind = "tdm.object_browser";
constexpr const char* kCreditsKind = "tdm.credits";

// How a list's items are read: as filters of a kind range, or as values of a
// range (any 32-bit value for the cell list).
struct ListRule {
    // When true, an item must carry "filter" and its kind is tested against the bounds; when
    // false, its "value" is tested instead. Both bounds are inclusive.
    bool filters;
    std::int32_t low;
    std::int32_t high;
};

// Follows the order of kBrowserListNames: guest and building take filters, the other four take
// values, such as 0 to 6 for staff. The cell bounds span the whole of int32, so its range test
// cannot fail.
constexpr std::array<ListRule, kBrowserListCount> kListRules = {{
    {true, kFirstGuestFilterKind, kLastGuestFilterKind},
    {true, kFirstBuildingFilterKind, kLastBuildingFilterKind},
    {false, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()},
    {false, 0, 6},
    {false, 0, 5},
    {false, 0, 5},
}};

bool Validate(const json_schema::Registry& registry, const char* kind, const nlohmann::json& document,
              std::string& error) {
    // However many errors the schema check finds, only the first one reaches the caller.
    const std::vector<std::string> errors = registry.Validate(kind, document);
    if (errors.empty()) {
        return true;
    }
    error = kind + errors.front();
    return false;
}

// One list item into an entry; false with the list's message.
bool ReadListItem(const nlohmann::json& item, std::size_t list, BrowserEntry& entry, std::string& error) {
    const std::string name = kBrowserListNames[list];
    // Separators may stand in each of the lists, so they are settled before the rule is consulted,
    // and their -1 skips the range test.
    if (item.contains("separator")) {
        entry = {"", -1};
        return true;
    }
    const ListRule& rule = kListRules[list];
    // One comparison catches both mismatches: a guest item without "filter" gives "expected filter
    // kind", a staff item with one gives "expected value".
    if (item.contains("filter") != rule.filters) {
        error = name + ": expected " + (rule.filters ? "filter kind" : "value");
        return false;
    }
    std::int32_t value = 0;
    if (rule.filters) {
        value = ObjectBrowserFilterKind(item.at("filter").get<std::string>());
        // A filter name that is known is still refused when its kind lies outside this list's
        // range.
        if (value < rule.low || value > rule.high) {
            error = name + ": unrecognized or inappropriate filter kind";
            return false;
        }
    } else {
        value = item.at("value").get<std::int32_t>();
        if (value < rule.low || value > rule.high) {
            error = name + ": unsupported value";
            return false;
        }
    }
    entry = {item.at("key").get<std::string>(), value};
    return true;
}

bool ReadLists(const nlohmann::json& lists, GuiContentDocuments& content, std::string& error) {
    for (std::size_t list = 0; list < kBrowserListCount; ++list) {
        for (const nlohmann::json& item : lists.at(kBrowserListNames[list])) {
            BrowserEntry entry;
            if (!ReadListItem(item, list, entry, error)) {
                return false;
            }
            content.lists[list].push_back(std::move(entry));
        }
    }
    return true;
}

bool ReadHeadings(const nlohmann::json& headings, GuiContentDocuments& content, std::string& error) {
    for (const nlohmann::json& heading : headings) {
        const std::int32_t kind = ObjectBrowserFilterKind(heading.at("filter").get<std::string>());
        // Headings belong to no single list, so a kind is accepted from 1 upwards without the
        // per-list bounds.
        if (kind < 1) {
            error = "headings: unrecognized filter kind";
            return false;
        }
        content.headings.push_back({heading.at("key").get<std::string>(), kind});
    }
    return true;
}

bool ReadCreditRows(const nlohmann::json& rows, GuiContentDocuments& content, std::string& error) {
    for (const nlohmann::json& row : rows) {
        content.credit_rows.push_back({row.at("font").get<std::int32_t>(), row.at("line").get<std::int32_t>(),
                                       row.at("color").get<std::int32_t>(), row.at("long_spacing").get<bool>(),
                                       row.at("kind").get<std::int32_t>()});
    }
    // The rule depends on which row is last, so it is checked once all rows are in: three rows
    // need the kinds 0, 0, 1. With no rows the loop does not run and the check passes.
    for (std::size_t i = 0; i < content.credit_rows.size(); ++i) {
        const bool last = i + 1 == content.credit_rows.size();
        if (content.credit_rows[i].kind != (last ? 1 : 0)) {
            error = "credits: only the final row must have kind 1";
            return false;
        }
    }
    return true;
}

}  // namespace

bool ReadGuiDocument(const fs::path& pack_root, std::string_view file_name, nlohmann::json& document,
                     std::string& error) {
    const fs::path path = foundation::ResolvePackPath(pack_root, fs::path("gui") / std::string(file_name));
    const std::optional<std::string> bytes = foundation::ReadTextFile(path);
    if (!bytes) {
        error = "cannot open " + path.string();
        return false;
    }
    // Parse exceptions are off, so a syntax error shows up as a discarded value.
    document = nlohmann::json::parse(*bytes, nullptr, false);
    if (document.is_discarded()) {
        error = "invalid JSON in " + path.string();
        return false;
    }
    return true;
}

bool ReadObjectBrowserAndCredits(const fs::path& pack_root, GuiContentDocuments& content, std::string& error) {
    nlohmann::json object_browser;
    nlohmann::json credits;
    // The second file is not opened when the first fails, so error names the first file at fault.
    if (!ReadGuiDocument(pack_root, "object_browser.json", object_browser, error) ||
        !ReadGuiDocument(pack_root, "credits.json", credits, error)) {
        return false;
    }
    return ReadObjectBrowserAndCreditsDocuments(object_browser, credits, content, error);
}

bool ReadObjectBrowserAndCreditsDocuments(const nlohmann::json& object_browser, const nlohmann::json& credits,
                                          GuiContentDocuments& content, std::string& error) {
    // The reader validates with the very texts the programs carry for these
    // two kinds.
    return detail::ReadObjectBrowserAndCreditsDocuments(object_browser, credits, json_schema::EmbeddedSchemaTexts,
                                                        content, error);
}

namespace detail {

bool ReadObjectBrowserAndCreditsDocuments(const nlohmann::json& object_browser, const nlohmann::json& credits,
                                          std::span<const char* const> schema_texts, GuiContentDocuments& content,
                                          std::string& error) {
    error.clear();
    json_schema::Registry registry;
    // Both schemas must be registered before Validate can look them up by the same kind strings.
    if (!json_schema::AddSchemaTextById(registry, schema_texts, kObjectBrowserKind, error) ||
        !json_schema::AddSchemaTextById(registry, schema_texts, kCreditsKind, error)) {
        return false;
    }
    if (!Validate(registry, kObjectBrowserKind, object_browser, error) ||
        !Validate(registry, kCreditsKind, credits, error)) {
        return false;
    }
    // The schemas have fixed every type, so the typed reads below cannot fail.
    GuiContentDocuments fresh;
    if (!ReadLists(object_browser.at("lists"), fresh, error) ||
        !ReadHeadings(object_browser.at("headings"), fresh, error)) {
        return false;
    }
    const nlohmann::json& buttons = object_browser.at("buttons");
    // Reads exactly kBrowserButtonCount texts; at throws past the end of the array, so the
    // document must hold at least that many.
    for (std::size_t i = 0; i < kBrowserButtonCount; ++i) {
        fresh.buttons[i] = buttons.at(i).get<std::string>();
    }
    if (!ReadCreditRows(credits.at("rows"), fresh, error)) {
        return false;
    }
    content = std::move(fresh);
    return true;
}

}  // namespace detail

}  // namespace tdm::content
