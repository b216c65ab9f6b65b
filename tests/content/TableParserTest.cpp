/*
 * Runs variants of one table document through ParseTableRecord and checks the filled
 * TableDefinition or the exact error text. Parse turns a thrown error into a string, with the
 * empty string for success, and SchemaErrors puts a document before the embedded tdm.table schema.
 * Checking both shows which faults the schema already refuses and which are left to the parser,
 * such as indices that depend on the length of another list.
 */
#include "content/TableParser.h"

#include <array>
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
using Points = std::vector<std::array<float, 2>>;

// Four walk points; chairs 0 and 1 with serve points, chair 2 without.
constexpr const char* kBarTable = R"({
  "format": "tdm.table", "version": 2, "key": "bar_table", "name": "Bar table",
  "table_sprite": "bar_table", "chair_sprite": "bar_stool", "size": [2, 1],
  "walk_points": [[0.5, 1], [1.5, -1], [2, 2.5], [-3, 0]],
  "chairs": [
    {"pos": [0.25, 0.5], "dir": "ne", "walk_points": [2, 0, 3], "serve_point": [1, 2]},
    {"pos": [1, 1], "dir": "nw", "walk_points": [1], "serve_point": [3.5, 4]},
    {"pos": [2, -1], "dir": "s", "walk_points": [3, 1]}
  ],
  "sit_down_anim": "sit", "sat_down_anims": ["sat_a", "sat_b"], "get_up_anim": "get_up",
  "serve_table": true, "has_waiter": true, "table_offset": [-4, 9],
  "waiter": {"sprite": "waiter", "walk_anim": "w_walk", "serve_anim": "w_serve", "call_anim": "w_call",
             "wait_anim": "w_wait"}
})";

std::string Parse(const Json& entry, TableDefinition& record) {
    try {
        ParseTableRecord(CatalogReader{}, record, entry);
    } catch (const std::exception& failure) {
        return failure.what();
    }
    return "";
}

std::vector<std::string> SchemaErrors(const Json& entry) {
    // Built on the first call and shared by later ones. EXPECT_TRUE is used because an ASSERT
    // macro returns without a value, which a lambda that returns a Registry does not allow.
    static const json_schema::Registry registry = [] {
        json_schema::Registry schemas;
        std::string error;
        EXPECT_TRUE(schemas.AddEmbeddedSchemas(error)) << error;
        return schemas;
    }();
    return registry.Validate("tdm.table", entry);
}

TEST(TableParserTest, EveryMemberLandsInItsField) {
    const Json entry = Json::parse(kBarTable);
    // The field checks below mean little for a document the schema refuses, so a schema error
    // stops the test here.
    ASSERT_EQ(SchemaErrors(entry), std::vector<std::string>());
    TableDefinition t;
    ASSERT_EQ(Parse(entry, t), "");
    EXPECT_EQ(t.name, "Bar table");
    EXPECT_EQ(t.table_sprite, "bar_table");
    EXPECT_EQ(t.chair_sprite, "bar_stool");
    EXPECT_EQ(t.sit_down_anim, "sit");
    EXPECT_EQ(t.get_up_anim, "get_up");
    EXPECT_EQ(t.sat_down_anim_count, 2);
    EXPECT_EQ(t.sat_down_anims, (std::vector<std::string>{"sat_a", "sat_b"}));
    EXPECT_EQ(t.width, 2);
    EXPECT_EQ(t.height, 1);
    EXPECT_EQ(t.walk_point_count, 4);
    EXPECT_EQ(t.walk_points, (Points{{0.5f, 1.0f}, {1.5f, -1.0f}, {2.0f, 2.5f}, {-3.0f, 0.0f}}));
    EXPECT_EQ(t.chair_count, 3);
    EXPECT_EQ(t.chair_position_count, 3);
    EXPECT_EQ(t.chair_direction_count, 3);
    EXPECT_EQ(t.chair_walk_list_count, 3);
    EXPECT_EQ(t.chair_positions, (Points{{0.25f, 0.5f}, {1.0f, 1.0f}, {2.0f, -1.0f}}));
    // ne, nw and s become 1, 7 and 4, which fits eight directions counted clockwise from north at
    // 0.
    EXPECT_EQ(t.chair_directions, (std::vector<std::int32_t>{1, 7, 4}));
    // Each list starts with its own length: the document's [2, 0, 3] is stored as {3, 2, 0, 3}.
    EXPECT_EQ(t.chair_walk_lists, (std::vector<std::vector<std::int32_t>>{{3, 2, 0, 3}, {1, 1}, {2, 3, 1}}));
    // The length counts that leading number too: {2, 3, 1} has 3 entries, while the first chair's
    // list has 4.
    EXPECT_EQ(t.chair_walk_list_length, 3);  // from the last chair
    // Two chairs have serve points, yet the list is padded with zeros to one entry per chair, so
    // the count and not the list size tells how many are real.
    EXPECT_EQ(t.serve_point_count, 2);
    EXPECT_EQ(t.serve_points, (Points{{1.0f, 2.0f}, {3.5f, 4.0f}, {0.0f, 0.0f}}));
    EXPECT_TRUE(t.serve_table);
    EXPECT_TRUE(t.has_waiter);
    EXPECT_EQ(t.table_offset, (std::array<std::int32_t, 2>{-4, 9}));
    EXPECT_EQ(t.waiter_sprite, "waiter");
    EXPECT_EQ(t.waiter_walk_anim, "w_walk");
    EXPECT_EQ(t.waiter_serve_anim, "w_serve");
    EXPECT_EQ(t.waiter_call_anim, "w_call");
    EXPECT_EQ(t.waiter_wait_anim, "w_wait");
}

TEST(TableParserTest, AbsentOptionalMembersLeaveEmptyTextsFalseFlagsAndNoServePoints) {
    Json entry = Json::parse(kBarTable);
    for (const char* member : {"sit_down_anim", "sat_down_anims", "get_up_anim", "serve_table", "has_waiter",
                               "table_offset", "waiter"}) {
        entry.erase(member);
    }
    for (Json& chair : entry["chairs"]) {
        chair.erase("serve_point");
    }
    ASSERT_EQ(SchemaErrors(entry), std::vector<std::string>());
    TableDefinition t;
    ASSERT_EQ(Parse(entry, t), "");
    EXPECT_EQ(t.sit_down_anim, "");
    EXPECT_EQ(t.sat_down_anim_count, 0);
    EXPECT_TRUE(t.sat_down_anims.empty());
    EXPECT_FALSE(t.serve_table);
    EXPECT_FALSE(t.has_waiter);
    EXPECT_EQ(t.table_offset, (std::array<std::int32_t, 2>{0, 0}));
    EXPECT_EQ(t.waiter_sprite, "");
    EXPECT_EQ(t.waiter_wait_anim, "");
    EXPECT_EQ(t.serve_point_count, 0);
    // With no serve point on any chair the padding is left out as well: three chairs, but an empty
    // list.
    EXPECT_TRUE(t.serve_points.empty());

    entry["chairs"] = Json::array();
    TableDefinition bare;
    ASSERT_EQ(Parse(entry, bare), "");
    EXPECT_EQ(bare.chair_count, 0);
    // There is no last chair to take the length from, so it is 0.
    EXPECT_EQ(bare.chair_walk_list_length, 0);
}

// Each case changes one member of the bar table (null: removes it).
TEST(TableParserTest, BrokenChairsGiveTheirExactMessages) {
    struct Case {
        const char* pointer;
        Json value;
        std::string message;
        // True where the schema refuses the document as well; the parser's message is checked
        // either way.
        bool schema_refuses = false;
    };
    // Removing chair 0's serve point leaves chair 1's behind a gap, while adding one to chair 2
    // completes the row and is accepted. Index 3 is the last of four walk points and 4 is one too
    // far. The schema passes 4, since that bound depends on another member, but refuses -1.
    // 3000000000 lies beyond the signed 32-bit limit of 2147483647.
    const Case cases[] = {
        {"/chairs/0/serve_point", nullptr, "chair serve points must form a prefix"},
        {"/chairs/2/serve_point", {0, 0}, ""},
        {"/chairs/0/walk_points/1", 3, ""},
        // A walk list may only name the table's own walk points.
        {"/chairs/0/walk_points/1", 4, "chair 0: walk point index 4 not among the table's 4 walk points"},
        {"/chairs/2/walk_points/0", -1, "chair 2: walk point index -1 not among the table's 4 walk points", true},
        {"/walk_points", Json::array(), "chair 0: walk point index 2 not among the table's 0 walk points"},
        {"/chairs/1/walk_points/0", 3000000000u, "number outside engine range: 3000000000"},
        {"/chairs/1/dir", "up", "unrecognized enum value \"up\"", true},
        {"/chairs/1/pos", nullptr, "[json.exception.out_of_range.403] key 'pos' not found", true},
        {"/chairs", nullptr, "[json.exception.out_of_range.403] key 'chairs' not found", true},
        {"/has_waiter", 1, "[json.exception.type_error.302] type must be boolean, but is number", true},
        {"/sat_down_anims/1", 5, "[json.exception.type_error.302] type must be string, but is number", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pointer) + " = " + c.value.dump());
        // Parsed anew for each case, so one change does not carry into the next.
        Json entry = Json::parse(kBarTable);
        test::SetOrErase(entry, c.pointer, c.value);
        EXPECT_EQ(SchemaErrors(entry).empty(), !c.schema_refuses);
        TableDefinition record;
        EXPECT_EQ(Parse(entry, record), c.message);
    }
}

}  // namespace
}  // namespace tdm::content
