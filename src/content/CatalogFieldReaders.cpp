/*
 * Turns single members of parsed entry documents into engine values: ids, texts, enum positions
 * and terrain masks. References are looked up in the reader's map of parsed documents rather than
 * in finished records, so they can be resolved before the target kind has been loaded. Enum names
 * and terrain names share one exact string comparison and one error text. The text readers build
 * on each other, the fixed-field one adding only the copy and zero padding to the capacity check
 * of the string one.
 */
#include "content/CatalogFieldReaders.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

#include "content/CatalogReader.h"
#include "foundation/TextConversion.h"

namespace tdm::content {

namespace {

struct TerrainBit {
    std::string_view name;
    std::uint32_t bit;
};

// The grid's terrain bits: path is 0x80, not the next free bit 0x10.
constexpr std::array<TerrainBit, 5> kTerrainBits = {{
    {"land", 0x01},
    {"beach", 0x02},
    {"shallow_water", 0x04},
    {"deep_sea", 0x08},
    {"path", 0x80},
}};

// Equality as JSON values, without building a JSON value for the name.
bool EqualsName(const nlohmann::json& value, std::string_view name) {
    // The type test must come first, because get_ref throws the JSON library's type error on a
    // value that is not a string; this way a number or null simply compares unequal. The match is
    // exact, including letter case.
    return value.is_string() && value.get_ref<const std::string&>() == name;
}

[[noreturn]] void ThrowUnrecognizedEnum(const nlohmann::json& value) {
    throw std::runtime_error("unrecognized enum value " + value.dump());
}

std::uint32_t TerrainBitOf(const nlohmann::json& element) {
    for (const TerrainBit& terrain : kTerrainBits) {
        if (EqualsName(element, terrain.name)) return terrain.bit;
    }
    // ThrowUnrecognizedEnum is marked noreturn, so no return value is needed here. For the string
    // lava the text ends in "lava" with its quotes, since dump writes JSON.
    ThrowUnrecognizedEnum(element);
}

}  // namespace

std::int32_t ResolveCatalogReference(const CatalogReader& reader, std::string_view kind,
                                     const nlohmann::json& value) {
    const auto found = reader.documents.find(kind);
    // A kind that was read with an empty list is present in the map and passes this test; its
    // references then fail with the "missing" text below.
    if (found == reader.documents.end()) {
        throw std::out_of_range("no catalogue documents of kind " + std::string(kind));
    }
    const std::vector<nlohmann::json>& entries = found->second;
    for (std::size_t id = 0; id < entries.size(); ++id) {
        const auto key = entries[id].find("key");
        // The position returned here equals the id that the kind's loader gives the record,
        // because both count through the same document list. An entry without a "key" member is
        // skipped rather than reported.
        if (key != entries[id].end() && *key == value) return static_cast<std::int32_t>(id);
    }
    throw std::runtime_error("missing " + std::string(kind) + " reference " + value.dump());
}

void ResolveCatalogReferences(const CatalogReader& reader, std::span<std::int32_t> slots, std::int32_t& count,
                              std::string_view kind, const nlohmann::json& list) {
    if (list.is_null()) {
        count = 0;
        return;
    }
    // With 4 slots, 4 elements pass and 5 throw; the loop below relies on this check, since
    // indexing a span has no bounds check of its own.
    if (list.size() > slots.size()) {
        throw std::runtime_error(std::string(kind) + ": engine slot capacity exceeded");
    }
    count = static_cast<std::int32_t>(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        // A key listed twice fills two slots with the same id. Slots from count onwards are not
        // touched, so a reader of the slots has to stop at count.
        slots[i] = ResolveCatalogReference(reader, kind, list.at(i));
    }
}

void ReadEngineText(std::string& destination, const nlohmann::json& document, std::string_view pointer) {
    destination = foundation::ToEngineCodePage(document, pointer);
}

void ReadBoundedEngineText(std::string& destination, const nlohmann::json& document, std::string_view pointer,
                           std::size_t capacity) {
    std::string text = foundation::ToEngineCodePage(document, pointer);
    // The size is taken after conversion, so it counts bytes in the engine code page. With a
    // capacity of 32, a text of 31 bytes fits and one of 32 throws, which keeps one byte for the
    // terminating zero.
    if (text.size() >= capacity) {
        throw std::runtime_error(std::string(pointer) + ": engine string capacity exceeded");
    }
    destination = std::move(text);
}

void ReadBoundedEngineText(std::span<char> field, const nlohmann::json& document, std::string_view pointer) {
    std::string text;
    ReadBoundedEngineText(text, document, pointer, field.size());
    // std::copy returns the position after the last byte written, and the fill starts there. In a
    // field of 8, "abc" takes 3 bytes and 5 zeros follow.
    std::fill(std::copy(text.begin(), text.end(), field.begin()), field.end(), '\0');
}

// The order of `names` defines the numbers: with land, beach, path the value "path" gives 2.
// Reordering a caller's list therefore changes the stored values.
std::int32_t ParseEnumIndex(const nlohmann::json& value, std::span<const std::string_view> names) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (EqualsName(value, names[i])) return static_cast<std::int32_t>(i);
    }
    ThrowUnrecognizedEnum(value);
}

std::uint32_t ParseTerrainMask(const nlohmann::json& list) {
    if (list.is_null()) return 0;
    // A lone value goes through the same lookup as a list element. Null has to be handled before
    // this, as it is not an array and would be thrown as an unrecognized name.
    if (!list.is_array()) return TerrainBitOf(list);
    std::uint32_t mask = 0;
    for (const nlohmann::json& element : list) {
        // Bits are combined with OR, so land and path give 0x01 | 0x80 = 0x81, and naming land
        // twice still gives 0x01.
        mask |= TerrainBitOf(element);
    }
    return mask;
}

}  // namespace tdm::content
