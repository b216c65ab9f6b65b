/*
 * Runs ParseBuildingRecord on JSON building entries and compares the resulting record, or the text
 * of the exception, with exact expectations. The fixture stands in for a loaded catalogue: it
 * gives the reader short lists of keys, so that references in an entry resolve to known positions.
 * Most tests start from the complete entry kCafe, change some members, and pass the result to
 * SchemaErrors and to Parse. Running both shows which limits the schema leaves to the parser.
 * Parse turns an exception into a string, so one test can go through many failing entries.
 */
#include "content/BuildingParser.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/CatalogReader.h"
#include "foundation/JsonSchemaRegistry.h"
#include "support/JsonEdit.h"

namespace tdm::content {
namespace {

using Json = nlohmann::json;

// A building that uses every member; "Caf\u00e9" is four bytes in the engine
// code page.
constexpr const char* kCafe = R"({
  "format": "tdm.building", "version": 2, "key": "cafe", "name": "Caf\u00e9", "sprite": "cafe_sprite",
  "icon": 7, "category": "food", "behavior": "cocktail_bar", "menu": "cafe_menu", "requires": "tree_cafe",
  "cost": {"build": 1500, "refund": -20},
  "construction": {"build_time": 40, "demolish_time": 8, "max_builders": 3, "anim": "cafe_build"},
  "size": [2, 3], "build_on": ["land", "deep_sea"], "baseplates": [4, 0],
  "points": {"serve": [1, -2], "staff": [3, 4], "entrance": [-32768, 32767], "walk": [[0.5, 1.5], [2.25, -3]]},
  "operation": {"guest_capacity": 12, "max_instances": 2, "max_queue": 5, "power": -7,
                "opening_hours": "late", "attractor": "drinks", "staff": {"types": ["barman", "cleaner"], "max": 3}},
  "commodities": [{"commodity": "cola", "intensity": [0.5, 0.75], "daily_intensity_factor": 1.5, "price": 2.5,
                   "daily_price_factor": 0.5, "cost": 1.25}],
  "failure": {"average_time": 90.5, "percent": 15, "age": 4},
  "vehicles": ["boat"], "vehicle_places": [{"dir": 3, "offset": [-1, 2]}],
  "tables": [{"table": "round", "pos": [1.5, 2.5]}],
  "events": ["party", "party"],
  "anims": [{"sprite": "cafe_sign", "points": [[1, 2], [3, 4], [5, 6], [7, 8]], "flag": true}],
  "staff_files": {"male": "barman_m", "female": "barman_f"}
})";

// GoogleTest builds a new fixture for each test, so neither the lists in reader_ nor the schemas
// in registry_ carry over from one test to the next.
class BuildingParserTest : public ::testing::Test {
protected:
    BuildingParserTest() {
        // Fills one kind with entries that have nothing but a key, which is all these tests need
        // to resolve a reference. The position in the list is the id that the parser must store.
        const auto kind = [this](const char* name, std::vector<const char*> keys) {
            std::vector<Json>& list = reader_.documents[name];
            for (const char* key : keys) {
                list.push_back({{"key", key}});
            }
        };
        // The keys used by kCafe stand second wherever a kind has two. They resolve to 1, which
        // can't be mistaken for a slot left at zero.
        kind("opening_hours", {"early", "late"});
        // "food" is at position 0 here, while the category "food" of kCafe must give 1. The two
        // lookups therefore can't be swapped unnoticed.
        kind("commodity_families", {"food", "drinks"});
        kind("staff", {"cleaner", "barman"});
        kind("commodities", {"chips", "cola"});
        kind("vehicles", {"boat"});
        kind("events", {"show", "party"});
        kind("tables", {"square", "round"});
    }

    // The parsed record, or the failure's text in `error`.
    BuildingDefinition Parse(const Json& entry, std::string& error) {
        // The id isn't part of the JSON entry, so it is set before parsing, and the first test
        // checks that the parser keeps it. After a failure the returned record may be partly
        // filled, and the callers then look at the error alone.
        BuildingDefinition record;
        record.id = 4;
        record.key = "cafe";
        // Callers pass the same string to several calls. Without this, a successful parse would
        // still show the message of an earlier failure.
        error.clear();
        try {
            ParseBuildingRecord(reader_, record, entry);
        } catch (const std::exception& failure) {
            error = failure.what();
        }
        return record;
    }

    // Returns the schema's complaints about the entry, with an empty list for a valid one. The
    // embedded schemas are added on the first call of a test, and Find keeps later calls from
    // adding them again.
    std::vector<std::string> SchemaErrors(const Json& entry) {
        std::string error;
        if (!registry_.Find("tdm.building")) {
            EXPECT_TRUE(registry_.AddEmbeddedSchemas(error)) << error;
        }
        return registry_.Validate("tdm.building", entry);
    }

    CatalogReader reader_;
    json_schema::Registry registry_;
};

TEST_F(BuildingParserTest, EveryMemberLandsInItsField) {
    const Json entry = Json::parse(kCafe);
    // The schema goes first: the expectations below would mean little if kCafe itself weren't a
    // valid document.
    ASSERT_EQ(SchemaErrors(entry), std::vector<std::string>());
    std::string error;
    const BuildingDefinition b = Parse(entry, error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(b.id, 4);
    EXPECT_EQ(b.key, "cafe");
    // The two UTF-8 bytes of the accented letter become the single byte E9.
    EXPECT_EQ(b.name, "Caf\xE9");
    EXPECT_EQ(b.sprite, "cafe_sprite");
    EXPECT_EQ(b.icon, 7);
    EXPECT_EQ(b.category, 1);
    EXPECT_EQ(b.behavior, 23);
    EXPECT_EQ(b.prerequisite, "tree_cafe");
    EXPECT_EQ(b.menu, "cafe_menu");
    EXPECT_EQ(b.build_cost, 1500);
    EXPECT_EQ(b.refund, -20);
    EXPECT_EQ(b.build_time, 40);
    EXPECT_EQ(b.demolish_time, 8);
    EXPECT_EQ(b.max_builders, 3.0f);
    EXPECT_TRUE(b.has_construction_sprite);
    EXPECT_EQ(b.construction_sprite, "cafe_build");
    EXPECT_EQ(b.width, 2);
    EXPECT_EQ(b.height, 3);
    // "land" is 0x01 and "deep_sea" is 0x08, which combine to 0x09.
    EXPECT_EQ(b.build_on_mask, 0x09u);
    EXPECT_EQ(b.baseplate_count, 2);
    EXPECT_EQ(b.baseplates, (std::vector<std::int32_t>{4, 0}));
    EXPECT_EQ(b.serve_point, (Int16Pair{1, -2}));
    EXPECT_EQ(b.staff_point, (Int16Pair{3, 4}));
    // Both ends of the 16-bit range are accepted, so the limits are inclusive.
    EXPECT_EQ(b.entrance, (Int16Pair{-32768, 32767}));
    EXPECT_EQ(b.walk_point_count, 2);
    EXPECT_EQ(b.walk_points, (std::vector<FloatPair>{{0.5f, 1.5f}, {2.25f, -3.0f}}));
    EXPECT_EQ(b.guest_capacity, 12);
    EXPECT_EQ(b.max_instances, 2);
    EXPECT_EQ(b.max_queue, 5);
    EXPECT_EQ(b.power, -7);
    EXPECT_EQ(b.opening_hours, 1);
    EXPECT_EQ(b.attractor, 1);
    EXPECT_EQ(b.staff_max, 3);
    EXPECT_EQ(b.staff_type_count, 2);
    // The entry lists barman before cleaner, at catalogue positions 1 and 0, so the order of the
    // entry is kept. The braces give two of the ten values and C++ sets the rest to zero, so this
    // also checks that the unused slots are untouched.
    EXPECT_EQ(b.staff_types, (std::array<std::int32_t, 10>{1, 0}));
    EXPECT_EQ(b.commodity_count, 1);
    EXPECT_EQ(b.commodity_ids, (std::array<std::int32_t, 5>{1}));
    EXPECT_EQ(b.commodity_intensities[0], (FloatPair{0.5f, 0.75f}));
    EXPECT_EQ(b.commodity_intensities[1], (FloatPair{0.0f, 0.0f}));
    // The commodity arrays run in parallel: index 0 of the ids, intensities, factors, prices and
    // costs describes the same commodity.
    EXPECT_EQ(b.daily_intensity_factors, (std::array<float, 5>{1.5f}));
    EXPECT_EQ(b.prices, (std::array<float, 5>{2.5f}));
    EXPECT_EQ(b.daily_price_factors, (std::array<float, 5>{0.5f}));
    EXPECT_EQ(b.commodity_costs, (std::array<float, 5>{1.25f}));
    EXPECT_EQ(b.failure_average_time, 90.5f);
    EXPECT_EQ(b.failure_percent, 15);
    EXPECT_EQ(b.failure_age, 4);
    // "boat" resolves to 0, the same value as an empty slot, so the count is what proves that it
    // was read.
    EXPECT_EQ(b.vehicle_count, 1);
    EXPECT_EQ(b.vehicles, (std::array<std::int32_t, 5>{0}));
    EXPECT_EQ(b.event_count, 2);
    // Repeated references aren't merged: "party" twice fills two slots, both with 1.
    EXPECT_EQ(b.events, (std::array<std::int32_t, 5>{1, 1}));
    EXPECT_EQ(b.vehicle_place_count, 1);
    EXPECT_EQ(b.vehicle_place_directions, (std::array<std::int32_t, 5>{3}));
    EXPECT_EQ(b.vehicle_place_offsets[0], (Int32Pair{-1, 2}));
    EXPECT_EQ(b.table_count, 1);
    EXPECT_EQ(b.tables, (std::array<std::int32_t, 10>{1}));
    EXPECT_EQ(b.table_positions[0], (FloatPair{1.5f, 2.5f}));
    // A new record starts with eight animations, so the parser must also cut the list down to the
    // one that is listed. Both size checks are fatal because animations[0] is read next.
    ASSERT_EQ(b.animation_count, 1);
    ASSERT_EQ(b.animations.size(), 1u);
    EXPECT_EQ(b.animations[0].sprite, "cafe_sign");
    // The four [x, y] points are split by axis: [1, 2], [3, 4], [5, 6], [7, 8] give x = 1, 3, 5, 7
    // and y = 2, 4, 6, 8.
    EXPECT_EQ(b.animations[0].x, (std::array<std::int32_t, 4>{1, 3, 5, 7}));
    EXPECT_EQ(b.animations[0].y, (std::array<std::int32_t, 4>{2, 4, 6, 8}));
    EXPECT_TRUE(b.animations[0].flag);
    EXPECT_EQ(b.male_staff_file, "barman_m");
    EXPECT_EQ(b.female_staff_file, "barman_f");
    // kCafe has no footprint member, and a null pointer is how the record says so.
    EXPECT_EQ(b.footprint, nullptr);
}

TEST_F(BuildingParserTest, DefaultRecordHasFullZeroSlotsAndEightEmptyAnimations) {
    // No parser runs here. This pins the state that ParseBuildingRecord starts from, on which the
    // checks for unused slots rely.
    const BuildingDefinition b;
    EXPECT_EQ(b.animations.size(), 8u);
    EXPECT_EQ(b.animations[7].sprite, "");
    EXPECT_EQ(b.commodity_ids.size(), 5u);
    EXPECT_EQ(b.table_positions.size(), 10u);
    EXPECT_EQ(b.staff_types, (std::array<std::int32_t, 10>{}));
    EXPECT_TRUE(b.walk_points.empty());
    EXPECT_TRUE(b.baseplates.empty());
    EXPECT_EQ(b.footprint, nullptr);
}

TEST_F(BuildingParserTest, AbsentOptionalMembersLeaveDefaults) {
    Json entry = Json::parse(kCafe);
    for (const char* member : {"name", "menu", "requires", "baseplates", "commodities", "vehicles", "vehicle_places",
                               "tables", "events", "anims", "staff_files"}) {
        entry.erase(member);
    }
    // These two sit inside other objects, and erase removes a direct member only, so they can't
    // join the list above.
    entry["construction"].erase("anim");
    entry["points"].erase("walk");
    // The schema insists on a name, while the parser below reads a missing one as empty text.
    // Nothing precedes the colon because the complaint concerns the root of the document.
    ASSERT_EQ(SchemaErrors(entry), (std::vector<std::string>{": missing property \"name\""}));
    std::string error;
    const BuildingDefinition b = Parse(entry, error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(b.name, "");
    EXPECT_EQ(b.menu, "");
    EXPECT_EQ(b.prerequisite, "");
    EXPECT_FALSE(b.has_construction_sprite);
    EXPECT_EQ(b.construction_sprite, "");
    EXPECT_EQ(b.male_staff_file, "");
    EXPECT_EQ(b.walk_point_count, 0);
    EXPECT_TRUE(b.walk_points.empty());
    EXPECT_EQ(b.baseplate_count, 0);
    EXPECT_EQ(b.commodity_count, 0);
    EXPECT_EQ(b.vehicle_count, 0);
    EXPECT_EQ(b.event_count, 0);
    EXPECT_EQ(b.vehicle_place_count, 0);
    EXPECT_EQ(b.table_count, 0);
    EXPECT_EQ(b.animation_count, 0);
    // An absent list gives no animations at all, rather than the eight empty ones of a default
    // record.
    EXPECT_TRUE(b.animations.empty());
    EXPECT_EQ(b.footprint, nullptr);
}

// Each case changes one member of the cafe (null: removes it); the message is
// the parser's error, empty when the entry loads. Every changed entry still
// passes the schema unless `schema_refuses` says so, which proves that the
// parser, not the schema, guards these limits.
TEST_F(BuildingParserTest, LimitsAndErrorsGiveTheirExactMessages) {
    // Builds a JSON array of count copies, used to reach a capacity exactly and then to exceed it
    // by one.
    const auto repeat = [](const Json& element, int count) { return Json(std::vector<Json>(count, element)); };
    const Json commodity = Json::parse(kCafe)["commodities"][0];
    const Json place = {{"dir", 1}, {"offset", {0, 0}}};
    const Json table = {{"table", "square"}, {"pos", {0, 0}}};
    const Json anim = Json::parse(kCafe)["anims"][0];
    // A row that omits the last member claims that the schema accepts the changed entry.
    struct Case {
        const char* pointer;
        Json value;
        std::string message;
        bool schema_refuses = false;
    };
    // List limits come in pairs: the full capacity loads and one more fails. Lists of references
    // are refused under the name of the catalogue kind, so "/operation/staff/types" reports
    // "staff". Number limits follow the field: 2147483647 fits an animation point and 3000000000
    // doesn't, while 40000 is already too large for a 16-bit serve point.
    const Case cases[] = {
        {"/commodities", repeat(commodity, 5), ""},
        {"/commodities", repeat(commodity, 6), "too many building commodities"},
        {"/vehicles", repeat("boat", 5), ""},
        {"/vehicles", repeat("boat", 6), "vehicles: engine slot capacity exceeded"},
        {"/events", repeat("show", 5), ""},
        {"/events", repeat("show", 6), "events: engine slot capacity exceeded"},
        {"/vehicle_places", repeat(place, 5), ""},
        {"/vehicle_places", repeat(place, 6), "too many vehicle places"},
        {"/tables", repeat(table, 10), ""},
        {"/tables", repeat(table, 11), "too many building tables"},
        {"/operation/staff/types", repeat("cleaner", 10), ""},
        {"/operation/staff/types", repeat("cleaner", 11), "staff: engine slot capacity exceeded"},
        {"/anims", repeat(anim, 8), ""},
        {"/anims", repeat(anim, 9), "too many building animations"},
        {"/anims/0/points/3/1", 2147483647, ""},
        {"/anims/0/points/3/1", 3000000000u, "number outside engine range: 3000000000"},
        {"/anims/0/flag", 1, "[json.exception.type_error.302] type must be boolean, but is number", true},
        {"/behavior", "castle", "unrecognized behavior \"castle\"", true},
        {"/behavior", 3, "[json.exception.type_error.302] type must be string, but is number", true},
        {"/category", "Food", "unrecognized enum value \"Food\"", true},
        {"/operation/power", nullptr, "[json.exception.out_of_range.403] key 'power' not found"},
        {"/operation", nullptr, "[json.exception.out_of_range.403] key 'operation' not found"},
        {"/failure", nullptr, "[json.exception.out_of_range.403] key 'failure' not found"},
        {"/icon", nullptr, "[json.exception.out_of_range.403] key 'icon' not found"},
        {"/operation/attractor", "tea", "missing commodity_families reference \"tea\""},
        {"/tables/0/table", "bench", "missing tables reference \"bench\""},
        {"/points/serve/0", 40000, "number outside engine range: 40000"},
        {"/points/entrance", Json::array({1}), "[json.exception.out_of_range.401] array index 1 is out of range",
         true},
        {"/build_on", Json::array({"path"}), "", true},
        {"/name", "\u0100", "/name: text is not representable in the engine code page"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pointer) + " = " + c.value.dump());
        // Parsed again for each case, because SetOrErase changes the entry in place and the
        // changes would otherwise add up.
        Json entry = Json::parse(kCafe);
        test::SetOrErase(entry, c.pointer, c.value);
        // Checked in both directions. The parser can also be the more lenient side: "path" under
        // build_on is refused by the schema, yet it parses without an error.
        EXPECT_EQ(SchemaErrors(entry).empty(), !c.schema_refuses);
        std::string error;
        (void)Parse(entry, error);
        EXPECT_EQ(error, c.message);
    }
}

// At most capacity - 1 bytes in the engine code page fit a text field.
TEST_F(BuildingParserTest, TextsFitTheirFieldsUpToOneByteBelowCapacity) {
    // Each field is paired with its size in the engine, which differs from field to field. The
    // pointer also serves as the start of the expected message.
    const std::pair<const char*, std::size_t> fields[] = {
        {"/name", 128},    {"/sprite", 256},           {"/requires", 64},          {"/menu", 32},
        {"/construction/anim", 51}, {"/staff_files/male", 64}, {"/staff_files/female", 64},
    };
    for (const auto& [pointer, capacity] : fields) {
        // Tries both sides of the limit: for the name, 127 bytes load and 128 fail.
        for (const std::size_t length : {capacity - 1, capacity}) {
            SCOPED_TRACE(std::string(pointer) + " " + std::to_string(length));
            Json entry = Json::parse(kCafe);
            entry[Json::json_pointer(pointer)] = std::string(length, 'a');
            std::string error;
            (void)Parse(entry, error);
            EXPECT_EQ(error, length < capacity ? "" : std::string(pointer) + ": engine string capacity exceeded");
        }
    }
    // The limit counts engine bytes: 127 accented letters are 254 bytes of UTF-8.
    Json entry = Json::parse(kCafe);
    std::string accented;
    for (int i = 0; i < 127; ++i) {
        // C3 A9 is the UTF-8 form of the letter that the engine code page stores as E9.
        accented += "\xC3\xA9";
    }
    entry["name"] = accented;
    std::string error;
    // The result has 127 bytes, one below the capacity of 128. A limit applied to the UTF-8 text
    // would have refused it.
    EXPECT_EQ(Parse(entry, error).name, std::string(127, '\xE9'));
    EXPECT_EQ(error, "");
}

TEST_F(BuildingParserTest, FootprintMemberIsParsedIntoTheRecord) {
    Json entry = Json::parse(kCafe);
    // A footprint of size 1 x 1 needs 3 x 3 cells in each layer, since the border is part of the
    // data. Json(3, value) makes an array of three copies, so Json(3, Json(3, 0)) is a whole layer
    // of zeros.
    entry["footprint"] = {{"size", {1, 1}},
                          {"layers",
                           {{"placement", Json::array({{Json::object(), {{"margin", 1}}, Json::object()},
                                                       {Json::object(), {{"building", 1}}, Json::object()},
                                                       {Json::object(), Json::object(), Json::object()}})},
                            {"work", Json(3, Json(3, Json::object()))},
                            {"depth", Json(3, Json(3, 0))},
                            {"body", Json::array({{0, 0, 0}, {0, 4294967295u, 0}, {0, 0, 0}})}}}};
    ASSERT_EQ(SchemaErrors(entry), std::vector<std::string>());
    std::string error;
    const BuildingDefinition b = Parse(entry, error);
    ASSERT_EQ(error, "");
    ASSERT_NE(b.footprint, nullptr);
    EXPECT_EQ(b.footprint->width, 1);
    // The first index is the row: "margin" stands in the top row, middle column, and becomes
    // 0x200. "building" in the centre becomes 0x10.
    EXPECT_EQ(b.footprint->cells[tables::kFootprintPlacement][0][1], 0x200u);
    EXPECT_EQ(b.footprint->cells[tables::kFootprintPlacement][1][1], 0x10u);
    // 4294967295 exceeds the signed 32-bit range, so body cells have to be read as unsigned
    // numbers.
    EXPECT_EQ(b.footprint->cells[tables::kFootprintBody][1][1], 0xFFFFFFFFu);

    // A height of 2 needs four rows with the border, but the layers still have three. Parse clears
    // the error first, so the message comes from this call.
    entry["footprint"]["size"] = {1, 2};
    (void)Parse(entry, error);
    EXPECT_EQ(error, "footprint rows");
}

}  // namespace
}  // namespace tdm::content
