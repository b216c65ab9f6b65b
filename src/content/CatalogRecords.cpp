/*
 * Each parser here copies the members of one catalogue entry document into one engine record,
 * leaving the record's id and key alone. Text members go through the text readers with a "/member"
 * path on the whole entry, while numbers are fetched with entry.at, which throws when the member
 * is missing. References to commodity families are resolved through the catalogue reader and
 * stored as ids.
 */
#include "content/CatalogRecords.h"

#include <array>
#include <string_view>

#include "content/CatalogFieldReaders.h"
#include "content/EngineNumbers.h"

namespace tdm::content {

namespace {

constexpr std::string_view kCommodityFamilyKind = "commodity_families";

// The position is the stored number and must match BeerEffect: "vandalise" at index 2 is
// BeerEffect::Vandalise. Reordering the names would change the effect of every drink.
constexpr std::array<std::string_view, 5> kBeerEffectNames = {"fight", "flirt", "vandalise", "happy", "sad"};

}  // namespace

void ParseCommodityFamilyRecord(CommodityFamily& record, const nlohmann::json& entry) {
    ReadEngineText(record.name, entry, "/name");
}

void ParseCommodityRecord(const CatalogReader& reader, CommodityDefinition& record,
                          const nlohmann::json& entry) {
    ReadEngineText(record.name, entry, "/name");
    record.family = ResolveCatalogReference(reader, kCommodityFamilyKind, entry.at("family"));
}

void ParseOpeningHoursRecord(OpeningHours& record, const nlohmann::json& entry) {
    ReadEngineFloat(record.open, entry.at("open"));
    ReadEngineFloat(record.close, entry.at("close"));
}

void ParseDesireRecord(const CatalogReader& reader, DesireDefinition& record, const nlohmann::json& entry) {
    ReadEngineText(record.name, entry, "/name");
    const nlohmann::json& families = entry.at("families");
    // Set before any reference is resolved. If the third of three families fails, the count is 3
    // while the vector holds 2 ids.
    record.family_count = static_cast<std::int32_t>(families.size());
    for (const nlohmann::json& family : families) {
        // Appends without clearing, so the record must arrive with an empty list for the count and
        // the ids to agree.
        record.families.push_back(ResolveCatalogReference(reader, kCommodityFamilyKind, family));
    }
}

void ParseDesireSlotRecord(DesireSlot& record, const nlohmann::json& entry) {
    ReadEngineText(record.script_name, entry, "/script_name");
}

void ParseEventRecord(EventDefinition& record, const nlohmann::json& entry) {
    ReadEngineFloat(record.cost, entry.at("cost"));
    ReadEngineFloat(record.price, entry.at("price"));
    ReadEngineFloatPair(record.male_intensity, record.female_intensity, entry.at("intensity"));
}

void ParseFineRecord(FineRecord& record, const nlohmann::json& entry) {
    ReadEngineFloat(record.cost, entry.at("cost"));
}

void ParseBeerRecord(BeerDefinition& record, const nlohmann::json& entry) {
    ReadBoundedEngineText(record.brand, entry, "/brand");
    ReadBoundedEngineText(record.cocktail, entry, "/cocktail");
    ReadEngineFloat(record.base_cost, entry.at("base_cost"));
    ReadEngineFloat(record.strength_cost, entry.at("strength_cost"));
    ReadEngineFloat(record.alcohol_strength, entry.at("alcohol_strength"));
    ReadEngineFloat(record.price, entry.at("price"));
    record.effect = ParseEnumIndex(entry.at("effect"), kBeerEffectNames);
    // Set last, so a record whose parsing threw keeps the offered value it came with.
    record.offered = 1;
}

}  // namespace tdm::content
