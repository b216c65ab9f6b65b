/*
 * Checks the translation between enumerated field values and their JSON form in both directions. A
 * field name selects a kind, and the kind selects a fixed list of names in which the position is
 * the value. Object states differ: their names come from a table the caller passes, and without
 * one just numbers work. Writing falls back to the plain number when no name fits, and reading
 * reports through a flag whether a value was found.
 */
#include "content/EnumeratedFields.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tdm::content {
namespace {

using Json = nlohmann::json;
using Ordered = nlohmann::ordered_json;

// The table covers a negative number, gaps between numbers, and one name shared by two numbers,
// none of which a list indexed by position could express.
const ObjectStateNames kStates = {{-7, "STATE_LIMBO"}, {0, "STATE_IDLE"}, {12, "STATE_SWIM"}, {40, "STATE_SWIM"}};

// Both JSON object types answer alike.
EnumFieldValue ReadBoth(std::int32_t kind, const Json& value, const ObjectStateNames* states) {
    const EnumFieldValue plain = EnumFieldFromJson(kind, value, states);
    EXPECT_EQ(EnumFieldFromJson(kind, Ordered(value), states), plain) << value;
    return plain;
}

TEST(EnumeratedFieldsTest, FieldTable) {
    struct Case {
        const char* field;
        std::int32_t kind;
        std::size_t names;
    };
    // Field names are matched exactly, so a capital letter or a trailing space already makes a
    // field not enumerated. The object state kind is recognised but has no names of its own, hence
    // the size 0.
    const Case cases[] = {
        {"Weather.state", kEnumWeatherState, 6},        {"Weather.previous_state", kEnumWeatherState, 6},
        {"building.repair_state", kEnumBuildingWear, 4}, {"building.open_status", kEnumBuildingOpen, 2},
        {"RepairManager.type", kEnumRepairJobType, 4},  {"ConstructionManager.status", kEnumBuilderStatus, 2},
        {"moving.path.type", kEnumRouteType, 5},        {"vehicle.vehicle_type", kEnumVehicleType, 7},
        {"base.state", kEnumObjectState, 0},            {"Weather.State", kEnumNotEnumerated, 0},
        {"Weather.state ", kEnumNotEnumerated, 0},      {"", kEnumNotEnumerated, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EnumKindOfField(c.field), c.kind) << c.field;
        EXPECT_EQ(EnumNameList(c.kind).size(), c.names) << c.field;
    }
    // Kinds outside the known numbers, negative ones included, must give an empty list and not
    // index past a table.
    EXPECT_TRUE(EnumNameList(9).empty());
    EXPECT_TRUE(EnumNameList(-1).empty());
    EXPECT_EQ(EnumNameList(kEnumWeatherState)[5], "thunderstorm");
    EXPECT_EQ(EnumNameList(kEnumVehicleType)[6], "fishing_boat");
}

// Every name of every list is written for its value and read back to it, and
// so is the plain number.
TEST(EnumeratedFieldsTest, EveryNameRoundTripsByNameAndNumber) {
    for (std::int32_t kind = 1; kind <= 7; ++kind) {
        const auto names = EnumNameList(kind);
        for (std::size_t i = 0; i < names.size(); ++i) {
            const auto value = static_cast<std::int32_t>(i);
            const Ordered written = EnumFieldToJson(kind, value, nullptr);
            EXPECT_EQ(written, std::string(names[i]));
            // Reading the name back must give the same position, so this also fails if a list
            // holds one name twice.
            EXPECT_EQ(EnumFieldFromJson(kind, written, nullptr), (EnumFieldValue{value, true}));
            EXPECT_EQ(ReadBoth(kind, Json(value), nullptr), (EnumFieldValue{value, true}));
        }
        // The first value after the list and -1 are the nearest ones without a name; both must be
        // written as numbers. With six weather names, 5 is "thunderstorm" and 6 stays 6.
        const auto past = static_cast<std::int32_t>(names.size());
        EXPECT_EQ(EnumFieldToJson(kind, past, nullptr), past);
        EXPECT_EQ(EnumFieldToJson(kind, -1, nullptr), -1);
    }
    for (const auto& [number, name] : kStates) {
        const Ordered written = EnumFieldToJson(kEnumObjectState, number, &kStates);
        EXPECT_EQ(written, name);
        // STATE_SWIM names 12 and 40: the lower number wins.
        EXPECT_EQ(EnumFieldFromJson(kEnumObjectState, written, &kStates),
                  (EnumFieldValue{number == 40 ? 12 : number, true}));
    }
}

TEST(EnumeratedFieldsTest, WritingFallsBackToTheNumber) {
    EXPECT_EQ(EnumFieldToJson(kEnumWeatherState, 5, nullptr), "thunderstorm");
    EXPECT_EQ(EnumFieldToJson(kEnumWeatherState, 6, nullptr), 6);
    EXPECT_EQ(EnumFieldToJson(kEnumWeatherState, -1, nullptr), -1);
    EXPECT_EQ(EnumFieldToJson(kEnumNotEnumerated, 0, nullptr), 0);
    EXPECT_EQ(EnumFieldToJson(kEnumObjectState, 12, &kStates), "STATE_SWIM");
    EXPECT_EQ(EnumFieldToJson(kEnumObjectState, 13, &kStates), 13);
    EXPECT_EQ(EnumFieldToJson(kEnumObjectState, 12, nullptr), 12);
    // The library compares integers and floating-point numbers by value, so 12 would also equal
    // 12.0; the stored type needs its own check because reading refuses 3.0.
    EXPECT_TRUE(EnumFieldToJson(kEnumObjectState, 12, nullptr).is_number_integer());
}

TEST(EnumeratedFieldsTest, Reading) {
    // A default-constructed value stands for "nothing read" and is what each refused case must
    // return.
    const EnumFieldValue absent;
    struct Case {
        std::int32_t kind;
        Json value;
        const ObjectStateNames* states;
        EnumFieldValue expected;
    };
    // Names must match exactly and belong to the kind asked for, but numbers are not checked
    // against the list: 99 is accepted for four wear states. As a 32-bit pattern 4294967295 is
    // 0xFFFFFFFF, which read as signed is -1. 4294967296 appears twice because the library stores
    // signed and unsigned integers as different types, and both paths need the limit.
    const Case cases[] = {
        {kEnumBuildingWear, "broken", nullptr, {3, true}},
        {kEnumBuildingWear, "Broken", nullptr, absent},
        {kEnumBuildingWear, 3, nullptr, {3, true}},
        {kEnumBuildingWear, 3.0, nullptr, absent},
        {kEnumBuildingWear, 99, nullptr, {99, true}},
        {kEnumBuildingWear, "broken ", nullptr, absent},
        {kEnumBuildingWear, "", nullptr, absent},
        {kEnumNotEnumerated, "broken", nullptr, absent},
        {kEnumNotEnumerated, 4, nullptr, {4, true}},
        {kEnumWeatherState, "sound", nullptr, absent},
        {kEnumObjectState, "STATE_IDLE", &kStates, {0, true}},
        {kEnumObjectState, "STATE_LIMBO", &kStates, {-7, true}},
        {kEnumObjectState, "STATE_IDLE", nullptr, absent},
        {kEnumObjectState, "STATE_GONE", &kStates, absent},
        // Integers from -2^31 to 2^32 - 1 keep their 32 low bits; beyond, none.
        {kEnumRouteType, -2147483648LL, nullptr, {-2147483647 - 1, true}},
        {kEnumRouteType, 4294967295ULL, nullptr, {-1, true}},
        {kEnumRouteType, 2147483648LL, nullptr, {-2147483647 - 1, true}},
        {kEnumRouteType, 4294967296LL, nullptr, absent},
        {kEnumRouteType, 4294967296ULL, nullptr, absent},
        {kEnumRouteType, -2147483649LL, nullptr, absent},
        {kEnumRouteType, true, nullptr, absent},
        {kEnumRouteType, nullptr, nullptr, absent},
        {kEnumRouteType, Json::array({1}), nullptr, absent},
        {kEnumRouteType, Json::object({{"sea", 3}}), nullptr, absent},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadBoth(c.kind, c.value, c.states), c.expected) << c.kind << " " << c.value;
    }
}

}  // namespace
}  // namespace tdm::content
