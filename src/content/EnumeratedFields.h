// Enumerated save-document fields: the nine integer fields that a save
// document writes as readable names (weather states, building wear and
// opening, repair job types, builder status, route types, vehicle types and
// object states) and reads back from a name or a plain number.
//
// A field's kind selects its name list; kind 0 marks a field that is not
// enumerated. Object states (kind 8) have no list here: their names come from
// the object-script vocabulary and are passed in by the caller as an ordered
// map from state number to name, the form the save origin keeps them in.
// Names compare exactly (letter case counts). Every function is pure and may
// run on any thread.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tdm::content {

// Object-state number to the state's name ("STATE_..."), ascending by number.
using ObjectStateNames = std::map<std::int32_t, std::string>;

inline constexpr std::int32_t kEnumNotEnumerated = 0;
inline constexpr std::int32_t kEnumWeatherState = 1;
inline constexpr std::int32_t kEnumBuildingWear = 2;
inline constexpr std::int32_t kEnumBuildingOpen = 3;
inline constexpr std::int32_t kEnumRepairJobType = 4;
inline constexpr std::int32_t kEnumBuilderStatus = 5;
inline constexpr std::int32_t kEnumRouteType = 6;
inline constexpr std::int32_t kEnumVehicleType = 7;
inline constexpr std::int32_t kEnumObjectState = 8;

// A value read from a document; absent when the JSON value gives none.
struct EnumFieldValue {
    std::int32_t value = 0;
    bool present = false;

    friend bool operator==(const EnumFieldValue&, const EnumFieldValue&) = default;
};

// The kind of the field labelled exactly `field` ("Weather.state",
// "building.repair_state", "base.state", ...); 0 for any other text.
std::int32_t EnumKindOfField(std::string_view field);

// The names of a kind in value order from 0; empty for kinds 0 and 8 and any
// number outside the table.
std::span<const std::string_view> EnumNameList(std::int32_t kind);

// The JSON form of a value: its name when the kind's list (for kind 8 the
// passed state names, when there are any) has one for exactly this value,
// else the plain integer.
nlohmann::ordered_json EnumFieldToJson(std::int32_t kind, std::int32_t value, const ObjectStateNames* states);

// The value of a JSON form: an integer (not a floating-point number) from
// -2^31 to 2^32 - 1 is present with its 32 low bits; a name is present with
// its value (for kind 8 the lowest state number of that name) when the list
// holds it; everything else (other numbers, unknown names, a name of kind 8
// without state names, booleans, null, arrays, objects) is absent. The same
// for both JSON object types.
EnumFieldValue EnumFieldFromJson(std::int32_t kind, const nlohmann::json& value, const ObjectStateNames* states);
EnumFieldValue EnumFieldFromJson(std::int32_t kind, const nlohmann::ordered_json& value,
                                 const ObjectStateNames* states);

}  // namespace tdm::content
