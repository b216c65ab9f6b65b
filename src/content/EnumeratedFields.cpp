/*
 * Translates enumerated save fields between stored integers and readable names. A field label
 * selects a kind, the kind selects a name list, and a name's position in that list is its value.
 * Object states instead use the map passed by the caller. Writing falls back to the plain integer
 * when no name fits, and reading accepts integers for every kind, so unnamed values survive a
 * round trip.
 */
#include "content/EnumeratedFields.h"

#include <array>
#include <iterator>
#include <limits>

namespace tdm::content {

namespace {

using namespace std::string_view_literals;

// In this list and those below, position is the saved value: "overcast" is 2. Inserting or
// reordering names would change the meaning of existing documents, so new names belong at the end.
constexpr std::array kWeatherStates = {"heat_wave"sv, "normal"sv, "overcast"sv,
                                       "light_rain"sv, "heavy_rain"sv, "thunderstorm"sv};
constexpr std::array kBuildingWear = {"sound"sv, "worn"sv, "very_worn"sv, "broken"sv};
constexpr std::array kBuildingOpen = {"open"sv, "closed"sv};
constexpr std::array kRepairJobTypes = {"inspection"sv, "scenery"sv, "breakdown"sv, "watering"sv};
constexpr std::array kBuilderStatus = {"available"sv, "unavailable"sv};
constexpr std::array kRouteTypes = {"pavement"sv, "land"sv, "shallow_or_land"sv, "sea"sv, "land_or_blocked"sv};
constexpr std::array kVehicleTypes = {"jetski"sv, "speedboat"sv, "ferry"sv,       "banana"sv,
                                      "pedaloe"sv, "coach"sv,    "fishing_boat"sv};

struct FieldRow {
    std::string_view field;
    std::int32_t kind;
};

// Several labels may share a kind, as the two weather fields do. A label not listed here is
// treated as not enumerated.
constexpr FieldRow kFields[] = {
    {"Weather.state", kEnumWeatherState},
    {"Weather.previous_state", kEnumWeatherState},
    {"building.repair_state", kEnumBuildingWear},
    {"building.open_status", kEnumBuildingOpen},
    {"RepairManager.type", kEnumRepairJobType},
    {"ConstructionManager.status", kEnumBuilderStatus},
    {"moving.path.type", kEnumRouteType},
    {"vehicle.vehicle_type", kEnumVehicleType},
    {"base.state", kEnumObjectState},
};

// Indexed by kind; kinds 0 and 8 have no list of their own.
constexpr std::array<std::span<const std::string_view>, 9> kNameLists = {
    std::span<const std::string_view>(), kWeatherStates, kBuildingWear, kBuildingOpen, kRepairJobTypes,
    kBuilderStatus,                       kRouteTypes,    kVehicleTypes, std::span<const std::string_view>(),
};

// A template because json and ordered_json are distinct types with the same interface; both public
// overloads forward here. The kind matters only for names, so a number is accepted even for kind
// 0.
template <typename Json>
EnumFieldValue FromJson(std::int32_t kind, const Json& value, const ObjectStateNames* states) {
    if (value.is_number_unsigned()) {
        const auto number = value.template get<std::uint64_t>();
        if (number > std::numeric_limits<std::uint32_t>::max()) {
            return {};
        }
        // Keeps the 32 low bits, so 4294967295 and -1 both read as -1. This lets a document carry
        // a 32-bit field in signed or unsigned form.
        return {static_cast<std::int32_t>(static_cast<std::uint32_t>(number)), true};
    }
    if (value.is_number_integer()) {
        const auto number = value.template get<std::int64_t>();
        if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::uint32_t>::max()) {
            return {};
        }
        return {static_cast<std::int32_t>(static_cast<std::uint32_t>(number)), true};
    }
    if (!value.is_string()) {
        return {};
    }
    const std::string& name = value.template get_ref<const std::string&>();
    if (kind == kEnumObjectState) {
        if (states != nullptr) {
            // The map is walked in ascending order, so the lowest number wins when states share a
            // name: with 5 and 9 named alike, the result is 5.
            for (const auto& [number, state] : *states) {
                if (state == name) {
                    return {number, true};
                }
            }
        }
        return {};
    }
    // Empty for kind 0 or an unknown kind, so the loop does not run and the name reads as absent.
    const std::span<const std::string_view> names = EnumNameList(kind);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            return {static_cast<std::int32_t>(i), true};
        }
    }
    return {};
}

}  // namespace

std::int32_t EnumKindOfField(std::string_view field) {
    for (const FieldRow& row : kFields) {
        if (row.field == field) {
            return row.kind;
        }
    }
    return kEnumNotEnumerated;
}

std::span<const std::string_view> EnumNameList(std::int32_t kind) {
    // The sign is tested before the cast, which would turn a negative kind into a huge index.
    if (kind < 0 || static_cast<std::size_t>(kind) >= kNameLists.size()) {
        return {};
    }
    return kNameLists[static_cast<std::size_t>(kind)];
}

nlohmann::ordered_json EnumFieldToJson(std::int32_t kind, std::int32_t value, const ObjectStateNames* states) {
    if (kind == kEnumObjectState) {
        if (states != nullptr) {
            const auto state = states->find(value);
            if (state != states->end()) {
                return state->second;
            }
        }
        // Reached without a state map or for a state it does not name; the number is written so
        // that the value is not lost.
        return value;
    }
    const std::span<const std::string_view> names = EnumNameList(kind);
    // Checks both ends before indexing: a weather value of 6 or -1 has no name and is written as a
    // number.
    if (value >= 0 && static_cast<std::size_t>(value) < names.size()) {
        return std::string(names[static_cast<std::size_t>(value)]);
    }
    return value;
}

EnumFieldValue EnumFieldFromJson(std::int32_t kind, const nlohmann::json& value, const ObjectStateNames* states) {
    return FromJson(kind, value, states);
}

EnumFieldValue EnumFieldFromJson(std::int32_t kind, const nlohmann::ordered_json& value,
                                 const ObjectStateNames* states) {
    return FromJson(kind, value, states);
}

}  // namespace tdm::content
