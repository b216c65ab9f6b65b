/*
 * Turns one building's JSON entry into a BuildingDefinition. ParseBuildingRecord runs a chain of
 * section readers that all write into the same record, while names of other catalogue entries
 * become ids through the CatalogReader. Required members are fetched with at(), which throws when
 * they are missing, whereas optional lists fall back to an empty value. Lists bound for fixed slot
 * arrays are measured before they are copied. An exception leaves the record partly filled, so a
 * caller should discard it, and the record passed in should be a fresh one because absent optional
 * parts are not reset.
 */
#include "content/BuildingParser.h"

#include <cstddef>
#include <stdexcept>
#include <string>

#include "content/EngineNumbers.h"
#include "content/FootprintParser.h"

namespace tdm::content {
namespace {

// Text capacities in bytes, the terminating zero included.
constexpr std::size_t kNameCapacity = 128;
constexpr std::size_t kSpriteCapacity = 256;
constexpr std::size_t kRequiresCapacity = 64;
constexpr std::size_t kMenuCapacity = 32;
constexpr std::size_t kConstructionSpriteCapacity = 51;
constexpr std::size_t kStaffFileCapacity = 64;

// An optional list member; absent counts as empty.
const nlohmann::json& OptionalList(const nlohmann::json& entry, const char* name) {
    // Static because the function returns a reference, which callers keep while they read the
    // list. A temporary would be gone by then.
    static const nlohmann::json empty = nlohmann::json::array();
    const auto member = entry.find(name);
    return member == entry.end() ? empty : *member;
}

// The same for a list that fills fixed id slots, where a null list is empty.
const nlohmann::json& OptionalReferences(const nlohmann::json& entry, const char* name) {
    // A default-constructed json value is null, so an absent member and an explicit null reach
    // ResolveCatalogReferences in the same form.
    static const nlohmann::json none;
    const auto member = entry.find(name);
    return member == entry.end() ? none : *member;
}

std::int32_t ReadInt32(const nlohmann::json& value) {
    // Starts at 0 so that the result is defined even if the reader leaves it unwritten.
    std::int32_t out = 0;
    ReadEngineInt32(out, value);
    return out;
}

float ReadFloat(const nlohmann::json& value) {
    float out = 0.0f;
    ReadEngineFloat(out, value);
    return out;
}

void ReadTexts(BuildingDefinition& record, const nlohmann::json& entry) {
    // The paths are JSON pointers from the entry's root, so the nested staff and construction
    // texts need no lookup of their own. Each capacity includes the terminating zero: 128 leaves
    // 127 bytes for the name.
    ReadBoundedEngineText(record.name, entry, "/name", kNameCapacity);
    ReadBoundedEngineText(record.sprite, entry, "/sprite", kSpriteCapacity);
    ReadBoundedEngineText(record.prerequisite, entry, "/requires", kRequiresCapacity);
    ReadBoundedEngineText(record.menu, entry, "/menu", kMenuCapacity);
    ReadBoundedEngineText(record.construction_sprite, entry, "/construction/anim", kConstructionSpriteCapacity);
    // Records that the member is present, not that its text is non-empty. A missing construction
    // object only gives false here, but ReadNumbers requires it and throws later.
    const auto construction = entry.find("construction");
    record.has_construction_sprite =
        construction != entry.end() && construction->is_object() && construction->contains("anim");
    ReadBoundedEngineText(record.male_staff_file, entry, "/staff_files/male", kStaffFileCapacity);
    ReadBoundedEngineText(record.female_staff_file, entry, "/staff_files/female", kStaffFileCapacity);
}

std::int32_t ParseBehavior(const nlohmann::json& value) {
    const std::string name = value.get<std::string>();
    // The position in the table is the stored value, so "none" gives 0, "hotel" 1 and "jetty" 30.
    // Inserting a name in the middle would renumber those after it. The match is exact, including
    // case, and a value that is not a string already throws in get.
    for (std::size_t i = 0; i < kBuildingBehaviorNames.size(); ++i) {
        if (kBuildingBehaviorNames[i] == name) {
            return static_cast<std::int32_t>(i);
        }
    }
    // An unknown name stops the parse instead of falling back to "none", which would silently give
    // the building other service logic.
    throw std::runtime_error("unrecognized behavior " + value.dump());
}

void ReadNumbers(BuildingDefinition& record, const nlohmann::json& entry) {
    record.icon = ReadInt32(entry.at("icon"));
    const nlohmann::json& cost = entry.at("cost");
    record.build_cost = ReadInt32(cost.at("build"));
    record.refund = ReadInt32(cost.at("refund"));
    const nlohmann::json& construction = entry.at("construction");
    record.build_time = ReadInt32(construction.at("build_time"));
    record.demolish_time = ReadInt32(construction.at("demolish_time"));
    record.max_builders = ReadFloat(construction.at("max_builders"));
    // The size is a list of width, then height. With fewer than two elements at() throws, and
    // further elements are ignored.
    const nlohmann::json& size = entry.at("size");
    record.width = ReadInt32(size.at(0));
    record.height = ReadInt32(size.at(1));
}

void ReadPoints(BuildingDefinition& record, const nlohmann::json& entry) {
    const nlohmann::json& points = entry.at("points");
    ReadEngineInt16Pair(record.serve_point[0], record.serve_point[1], points.at("serve"));
    ReadEngineInt16Pair(record.staff_point[0], record.staff_point[1], points.at("staff"));
    ReadEngineInt16Pair(record.entrance[0], record.entrance[1], points.at("entrance"));
    // The other three points are required, but the walk path is not. Without it the record keeps
    // its empty list and a count of 0.
    const auto walk = points.find("walk");
    if (walk == points.end()) {
        return;
    }
    record.walk_point_count = static_cast<std::int32_t>(walk->size());
    // Sized before the loop, because the elements are then written by index. The vector and
    // walk_point_count must agree.
    record.walk_points.assign(walk->size(), FloatPair{});
    for (std::size_t i = 0; i < walk->size(); ++i) {
        ReadEngineFloatPair(record.walk_points[i][0], record.walk_points[i][1], walk->at(i));
    }
}

void ReadBaseplates(BuildingDefinition& record, const nlohmann::json& entry) {
    const nlohmann::json& baseplates = OptionalList(entry, "baseplates");
    // The plates live in a vector, so unlike the slot lists this one has no upper limit to check.
    record.baseplate_count = static_cast<std::int32_t>(baseplates.size());
    record.baseplates.assign(baseplates.size(), 0);
    for (std::size_t i = 0; i < baseplates.size(); ++i) {
        ReadEngineInt32(record.baseplates[i], baseplates.at(i));
    }
}

void ReadOperation(const CatalogReader& reader, BuildingDefinition& record, const nlohmann::json& entry) {
    const nlohmann::json& operation = entry.at("operation");
    record.guest_capacity = ReadInt32(operation.at("guest_capacity"));
    record.max_instances = ReadInt32(operation.at("max_instances"));
    record.max_queue = ReadInt32(operation.at("max_queue"));
    record.power = ReadInt32(operation.at("power"));
    // These two members are names in the document and become ids in different catalogue lists, so
    // the list name passed must match the field's meaning.
    record.opening_hours = ResolveCatalogReference(reader, "opening_hours", operation.at("opening_hours"));
    record.attractor = ResolveCatalogReference(reader, "commodity_families", operation.at("attractor"));
    const nlohmann::json& staff = operation.at("staff");
    record.staff_max = ReadInt32(staff.at("max"));
    // Fills the type slots and their count together. The staff maximum above is a separate number,
    // not derived from how many types are listed.
    ResolveCatalogReferences(reader, record.staff_types, record.staff_type_count, "staff", staff.at("types"));
}

void ReadCommodities(const CatalogReader& reader, BuildingDefinition& record, const nlohmann::json& entry) {
    const nlohmann::json& commodities = OptionalList(entry, "commodities");
    // The slot arrays hold five elements and are indexed without a bounds check, so a sixth
    // commodity has to be refused before anything is written. Exactly five pass.
    if (commodities.size() > kBuildingCommoditySlots) {
        throw std::runtime_error("too many building commodities");
    }
    record.commodity_count = static_cast<std::int32_t>(commodities.size());
    for (std::size_t i = 0; i < commodities.size(); ++i) {
        const nlohmann::json& slot = commodities.at(i);
        // One list element is spread over six parallel arrays, and index i must mean the same
        // commodity in each of them. The slots keep the document's order.
        record.commodity_ids[i] = ResolveCatalogReference(reader, "commodities", slot.at("commodity"));
        const nlohmann::json& intensity = slot.at("intensity");
        // The men's value comes first, then the women's.
        ReadEngineFloat(record.commodity_intensities[i][0], intensity.at(0));
        ReadEngineFloat(record.commodity_intensities[i][1], intensity.at(1));
        ReadEngineFloat(record.daily_intensity_factors[i], slot.at("daily_intensity_factor"));
        ReadEngineFloat(record.prices[i], slot.at("price"));
        ReadEngineFloat(record.daily_price_factors[i], slot.at("daily_price_factor"));
        ReadEngineFloat(record.commodity_costs[i], slot.at("cost"));
    }
}

void ReadFailure(BuildingDefinition& record, const nlohmann::json& entry) {
    const nlohmann::json& failure = entry.at("failure");
    record.failure_average_time = ReadFloat(failure.at("average_time"));
    record.failure_percent = ReadInt32(failure.at("percent"));
    record.failure_age = ReadInt32(failure.at("age"));
}

void ReadVehiclePlaces(BuildingDefinition& record, const nlohmann::json& entry) {
    const nlohmann::json& places = OptionalList(entry, "vehicle_places");
    // Checked first for the same reason as the commodities: directions and offsets are fixed
    // arrays of five, written by index.
    if (places.size() > kBuildingVehiclePlaceSlots) {
        throw std::runtime_error("too many vehicle places");
    }
    record.vehicle_place_count = static_cast<std::int32_t>(places.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
        const nlohmann::json& place = places.at(i);
        ReadEngineInt32(record.vehicle_place_directions[i], place.at("dir"));
        ReadEngineInt32Pair(record.vehicle_place_offsets[i][0], record.vehicle_place_offsets[i][1],
                            place.at("offset"));
    }
}

void ReadTables(const CatalogReader& reader, BuildingDefinition& record, const nlohmann::json& entry) {
    const nlohmann::json& tables = OptionalList(entry, "tables");
    // Up to ten tables fit. Their ids and positions are parallel arrays that share the index.
    if (tables.size() > kBuildingTableSlots) {
        throw std::runtime_error("too many building tables");
    }
    record.table_count = static_cast<std::int32_t>(tables.size());
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const nlohmann::json& table = tables.at(i);
        record.tables[i] = ResolveCatalogReference(reader, "tables", table.at("table"));
        ReadEngineFloatPair(record.table_positions[i][0], record.table_positions[i][1], table.at("pos"));
    }
}

void ReadAnimations(BuildingDefinition& record, const nlohmann::json& entry) {
    const nlohmann::json& anims = OptionalList(entry, "anims");
    if (anims.size() > kBuildingAnimationSlots) {
        throw std::runtime_error("too many building animations");
    }
    record.animation_count = static_cast<std::int32_t>(anims.size());
    // Replaces the eight empty slots of a new record with exactly as many as the document lists.
    // After two animations only indices 0 and 1 exist, so readers must go by animation_count and
    // not by the slot constant.
    record.animations.assign(anims.size(), BuildingAnim{});
    for (std::size_t i = 0; i < anims.size(); ++i) {
        BuildingAnim& anim = record.animations[i];
        // The path is built per element, such as "/anims/2/sprite" for the third. This text is
        // read without a capacity, unlike the record's other sprite names.
        ReadEngineText(anim.sprite, entry, "/anims/" + std::to_string(i) + "/sprite");
        const nlohmann::json& points = anims.at(i).at("points");
        // All four points are needed, as at() throws on a shorter list. Points after the fourth
        // are ignored.
        for (std::size_t j = 0; j < kBuildingAnimationPoints; ++j) {
            ReadEngineInt32Pair(anim.x[j], anim.y[j], points.at(j));
        }
        // Must be a JSON boolean; get throws on a number such as 1.
        anim.flag = anims.at(i).at("flag").get<bool>();
    }
}

}  // namespace

void ParseBuildingRecord(const CatalogReader& reader, BuildingDefinition& record, const nlohmann::json& entry) {
    ReadTexts(record, entry);
    // Gives the position in the name table, so "food" becomes 1.
    record.category = ParseEnumIndex(entry.at("category"), kBuildingCategoryNames);
    record.behavior = ParseBehavior(entry.at("behavior"));
    ReadNumbers(record, entry);
    record.build_on_mask = ParseTerrainMask(entry.at("build_on"));
    ReadPoints(record, entry);
    ReadBaseplates(record, entry);
    ReadOperation(reader, record, entry);
    ReadCommodities(reader, record, entry);
    ReadFailure(record, entry);
    // Vehicles and events may be missing altogether, which is why they go through
    // OptionalReferences, while the staff types in ReadOperation are required.
    ResolveCatalogReferences(reader, record.vehicles, record.vehicle_count, "vehicles",
                             OptionalReferences(entry, "vehicles"));
    ResolveCatalogReferences(reader, record.events, record.event_count, "events", OptionalReferences(entry, "events"));
    ReadVehiclePlaces(record, entry);
    ReadTables(reader, record, entry);
    ReadAnimations(record, entry);
    // Without a footprint the shared pointer stays null, and users of the record must allow for
    // that. The call comes last, when width, height and the other fields are already filled in.
    if (entry.is_object() && entry.contains("footprint")) {
        ParseBuildingFootprint(reader, record, entry.at("footprint"));
    }
}

}  // namespace tdm::content
