/*
 * Builds the functions that turn a save document's UTF-8 text and catalogue keys into engine bytes
 * and list positions. MakeReadContext picks the code page, has BuildTable invert it once, and
 * wraps ToEngineText and CatalogPosition in closures. These hold the table and the index by shared
 * pointer, so they stay usable after the call returns.
 */
#include "save/SaveReadContext.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/TextConversion.h"

namespace tdm::save {

namespace {

// UTF-16 code unit to engine byte.
using CodePageTable = std::map<char16_t, std::uint8_t>;

std::shared_ptr<const CodePageTable> BuildTable(foundation::CodePage page) {
    auto table = std::make_shared<CodePageTable>();
    // The counter is wider than a byte because an 8-bit one would wrap from 255 to 0 and never end
    // the loop.
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
        const auto b = static_cast<std::uint8_t>(byte);
        char32_t unit = b < 0x80 ? char32_t{b} : foundation::CodePageToUnicode(page, b);
        if (unit == U'\uFFFD') {
            unit = b;
        }
        table->emplace(static_cast<char16_t>(unit), b);  // an earlier byte keeps its entry
    }
    return table;
}

bool ToEngineText(const CodePageTable& table, std::string_view utf8, std::string& out) {
    out.clear();
    for (const char16_t unit : foundation::Utf8ToWide(utf8)) {
        const auto found = table.find(unit);
        if (found == table.end()) {
            // The bytes converted before the failing character remain in out.
            return false;
        }
        out.push_back(static_cast<char>(found->second));
    }
    return true;
}

std::int32_t CatalogPosition(const nlohmann::json* index, const char* member, std::string_view key) {
    if (index == nullptr || !index->is_object()) {
        return -1;
    }
    const auto list = index->find(member);
    if (list == index->end() || !list->is_array()) {
        return -1;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& entry = (*list)[i];
        if (entry.is_string() && entry.get_ref<const std::string&>() == key) {
            // Skipped entries still count towards the position: in [7, "a"] the key "a" is at 1.
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

}  // namespace

world_save::ReadContext MakeReadContext(const SaveOrigin& origin, SharedCatalogIndex catalog_index) {
    // The match is exact, so "PL" selects Windows-1252.
    const foundation::CodePage page =
        origin.language == "pl" ? foundation::CodePage::Windows1250 : foundation::CodePage::Windows1252;
    world_save::ReadContext context;
    context.object_states = origin.object_states;
    context.to_engine_text = [table = BuildTable(page)](std::string_view utf8, std::string& out) {
        return ToEngineText(*table, utf8, out);
    };
    const auto lookup = [&catalog_index](const char* member) {
        // The outer lambda's reference to catalog_index is used only during this call; the
        // returned one copies the pointer, and member is a string literal, so neither can dangle.
        return [index = catalog_index, member](std::string_view key) {
            return CatalogPosition(index.get(), member, key);
        };
    };
    context.building_index = lookup("buildings");
    context.beer_index = lookup("beers");
    context.event_index = lookup("events");
    return context;
}

}  // namespace tdm::save
