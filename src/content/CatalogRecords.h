// The engine records of eight small catalogue kinds, and their parsers:
// commodity families, commodities, opening hours, desires, desire slots,
// events, fines and beers.
//
// Each catalogue entry document (catalog/<kind>/<key>.json) becomes one record
// of its kind's list in the world parameter tables, at the index that is the
// entry's id. Every record begins with that id and the entry's key, which the
// kind loader sets before the parser runs; references to other kinds are
// stored as their ids. Texts are byte strings in the engine code page; a fixed
// text is an array of kFixedTextBytes bytes holding at most 63 bytes and a
// terminating zero. A default-constructed record is all zero and empty.
//
// The parsers read the members of an already schema-checked document in a
// fixed order, so the first failing member decides the error. A text member
// may be absent (the empty text); every other member they read is required,
// also where the kind's schema leaves it optional. They throw one line of
// text on failure (the JSON library's own message for a missing member or a
// wrong type) and leave the fields set before the failure in the record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tdm::content {

struct CatalogReader;

// The size of a fixed engine text field, terminating zero included.
inline constexpr std::size_t kFixedTextBytes = 64;
using FixedText = std::array<char, kFixedTextBytes>;

// A group of commodities that guests desire and buildings attract with.
struct CommodityFamily {
    std::int32_t id = 0;
    std::string key;
    std::string name;  // display name or text-table key
};

// A product that a building sells.
struct CommodityDefinition {
    std::int32_t id = 0;
    std::string key;
    std::string name;
    std::int32_t family = 0;  // CommodityFamily id
};

// A named opening time range in game hours (fractions allowed).
struct OpeningHours {
    std::int32_t id = 0;
    std::string key;
    float open = 0.0f;
    float close = 0.0f;
};

// A guest desire and the commodity families that satisfy it.
struct DesireDefinition {
    std::int32_t id = 0;
    std::string key;
    std::string name;
    std::int32_t family_count = 0;       // elements of the document's list
    std::vector<std::int32_t> families;  // CommodityFamily ids, duplicates kept
};

// One guest desire slot; the kind always has 26 entries, in slot order.
struct DesireSlot {
    std::int32_t id = 0;
    std::string key;
    // The world-script word (matched exactly) that names this slot as a
    // weather modifier; empty when the slot has none.
    std::string script_name;
};

// A show that a building can hold.
struct EventDefinition {
    std::int32_t id = 0;
    std::string key;
    // Set per event by world scripts; the catalogue leaves it 0, and a show
    // whose flag is 0 cannot be put on a building's slot.
    std::uint8_t available = 0;
    float price = 0.0f;  // default price
    float cost = 0.0f;
    float male_intensity = 0.0f;
    float female_intensity = 0.0f;
    std::int32_t reserved = 0;  // never set by the catalogue
};

// A fine that the player can be charged.
struct FineRecord {
    std::int32_t id = 0;
    std::string key;
    float cost = 0.0f;
};

// What a drink does to a guest.
enum class BeerEffect : std::int32_t { Fight = 0, Flirt = 1, Vandalise = 2, Happy = 3, Sad = 4 };

// A drink brand; bars take the price and the cost of their alcohol from it.
// Note the field order: price before alcohol_strength, the reverse of the
// order in which the parser reads them.
struct BeerDefinition {
    std::int32_t id = 0;
    std::string key;
    FixedText brand{};
    FixedText cocktail{};
    // One serving costs base_cost + strength_cost x the bar's strength setting.
    float base_cost = 0.0f;
    float strength_cost = 0.0f;
    float price = 0.0f;
    float alcohol_strength = 0.0f;
    std::int32_t effect = 0;   // a BeerEffect value
    std::uint8_t offered = 0;  // 1 for every catalogue beer; world scripts may change it
};

// "/name".
void ParseCommodityFamilyRecord(CommodityFamily& record, const nlohmann::json& entry);
// "/name"; `family` as a commodity_families reference.
void ParseCommodityRecord(const CatalogReader& reader, CommodityDefinition& record,
                          const nlohmann::json& entry);
// `open`, `close`.
void ParseOpeningHoursRecord(OpeningHours& record, const nlohmann::json& entry);
// "/name"; `families`: the count first, then each element as a
// commodity_families reference (a failing one leaves the count set).
void ParseDesireRecord(const CatalogReader& reader, DesireDefinition& record, const nlohmann::json& entry);
// "/script_name".
void ParseDesireSlotRecord(DesireSlot& record, const nlohmann::json& entry);
// `cost`, `price`, `intensity` [men, women]; `available` stays 0.
void ParseEventRecord(EventDefinition& record, const nlohmann::json& entry);
// `cost`.
void ParseFineRecord(FineRecord& record, const nlohmann::json& entry);
// "/brand", "/cocktail" (fixed texts), `base_cost`, `strength_cost`,
// `alcohol_strength`, `price`, `effect` ("fight", "flirt", "vandalise",
// "happy", "sad"); then `offered` = 1.
void ParseBeerRecord(BeerDefinition& record, const nlohmann::json& entry);

}  // namespace tdm::content
