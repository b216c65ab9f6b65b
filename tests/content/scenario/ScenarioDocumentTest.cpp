/*
 * Tests reading a scenario document together with the map document it names into one ScenarioData
 * record. Most cases start from the complete JSON built by the helpers, change or erase a member,
 * write both files to a scratch pack and call ReadScenario. The scenario is read first because its
 * map member decides which map.json to open. Failures must leave the record as it was, and the
 * errors found in a document begin with the scenario's path even when the map is at fault.
 */
#include "content/scenario/ScenarioDocument.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/TestSupport.h"

namespace tdm::content {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// A scenario with every member the reader takes.
Json FullScenario() {
    // The refusal cases rely on this document and Map() being valid as they stand, so that the
    // member a case edits is the one cause of its failure.
    return Json{
        {"format", "tdm.scenario"},
        {"version", 1},
        {"id", "s3"},
        {"kind", "campaign"},
        {"title", "SCEN3_TITLE"},
        {"description", "SCEN3_DESC"},
        {"objectives_title", "SCEN3_OBJ"},
        {"status_texts", {{"title", "ST_T"}, {"area", "ST_A"}, {"weather", "ST_W"}}},
        {"menu_texts", {{"title", "M_T"}, {"description", "M_D"}}},
        {"map", "island1"},
        {"start_view", {1200, -40}},
        {"catalog", "catalog/index.json"},
        {"guests", "beach_set"},
        {"available_buildings", {"bar", "hotel"}},
        {"objectives", {{{"text", "OBJ_1"}}, {{"text", "OBJ_2"}}}},
        {"messages", {"FEEDBACK_NO_BUILDERS"}},
        {"tilesets", {{"pavement", "stone"}}},
        {"radar", {{"image", "radar3"}, {"pos", {10, 20}}}},
        {"pictures", {{"large", {{"sprite", "pics"}, {"frame", 3}}}}},
        {"progress_dialog", "Progress3"},
        {"script", "world.wsc"},
    };
}

// Erases the members a scenario may leave out. What remains, such as title, map and start_view,
// still has to form a document the reader accepts.
Json MinimalScenario() {
    Json scenario = FullScenario();
    for (const char* member : {"description", "objectives_title", "status_texts", "menu_texts", "objectives",
                               "messages", "tilesets", "radar", "pictures", "progress_dialog"}) {
        scenario.erase(member);
    }
    return scenario;
}

Json Map() {
    // The depth offsets are fractional and of opposite sign on purpose of the check below: it
    // shows which way the reader rounds them.
    return Json{{"format", "tdm.map"},
                {"version", 2},
                {"size_px", {4096, 4096}},
                {"cell_px", 32},
                {"cells", {128, 128}},
                {"event_area", {2884, 5054, 3951, 6962}},
                {"terrain", "terrain.png"},
                {"terrain_types", {{{"index", 0}, {"type", "grass"}}, {{"index", 6}, {"type", "path"}}}},
                {"color", "color.png"},
                {"depth", "depth.png"},
                {"height_scale", 1.5},
                {"height", "height.png"},
                {"depth_plane_offset", 2.9},
                {"depth_slant_offset", -2.9},
                {"water_anim", "water/12"}};
}

// Holds a scratch pack laid out as packs/base, with a place beside packs where a mod directory can
// be put.
class ScenarioDocumentTest : public ::testing::Test {
protected:
    void WriteFile(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        test::WriteFileBytes(path, text);
    }
    void WriteScenario(const std::string& name, const Json& scenario, const Json& map) {
        WriteFile(ScenarioPath(name), scenario.dump(2));
        // The map is filed under the key the scenario itself names, so the two documents stay
        // linked. A scenario without a map member puts it under none.
        WriteFile(MapPath(scenario.value("map", std::string("none"))), map.dump(2));
    }
    fs::path ScenarioPath(const std::string& name) const { return pack_root / "scenarios" / name / "scenario.json"; }
    fs::path MapPath(const std::string& key) const { return pack_root / "maps" / key / "map.json"; }

    test::ScratchDirectory scratch{"scenario"};
    // Built from scratch.path(), so it has to be declared after scratch.
    const fs::path pack_root = scratch.path() / "packs" / "base";
};

TEST_F(ScenarioDocumentTest, FullScenarioFillsEveryMember) {
    WriteScenario("s3", FullScenario(), Map());
    ScenarioData data;
    // A leftover text must be cleared by a successful read, as the check for an empty string
    // shows.
    std::string error = "stale";
    ASSERT_TRUE(ReadScenario(pack_root, "s3", data, error)) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(data.name, "s3");
    EXPECT_EQ(data.title, "SCEN3_TITLE");
    EXPECT_EQ(data.description, "SCEN3_DESC");
    EXPECT_EQ(data.objectives_title, "SCEN3_OBJ");
    EXPECT_EQ(data.status_title, "ST_T");
    EXPECT_EQ(data.status_area, "ST_A");
    // status_texts has no temperature or hazards member, and both stay absent instead of becoming
    // empty strings.
    EXPECT_EQ(data.status_temperature, std::nullopt);
    EXPECT_EQ(data.status_weather, "ST_W");
    EXPECT_EQ(data.status_hazards, std::nullopt);
    EXPECT_EQ(data.objective_texts, (std::vector<std::string>{"OBJ_1", "OBJ_2"}));
    EXPECT_EQ(data.suppressed_messages, std::vector<std::string>{"FEEDBACK_NO_BUILDERS"});
    EXPECT_EQ(data.available_buildings, (std::vector<std::string>{"bar", "hotel"}));
    EXPECT_EQ(data.map, "island1");
    EXPECT_EQ(data.legacy_map_table_path, "data/Scenario/island1/island1.biz");
    // The old script path comes from the scenario name, s3 giving scenario3, while the table,
    // height and grid paths come from the map key.
    EXPECT_EQ(data.legacy_script_path, "data/Scenario/scenario3/scenario3.lgc");
    EXPECT_EQ(data.legacy_height_path, "data/Scenario/island1/island1height.tga");
    EXPECT_EQ(data.legacy_grid_path, "data/Scenario/island1/island1grid.dat");
    EXPECT_EQ(data.legacy_water_anim_path, "data/wateranims/WaterAnim12.bin");
    EXPECT_EQ(data.height_scale, 1.5f);
    // The offsets 2.9 and -2.9 lose their fraction toward zero; rounding down would have turned
    // the second into -3.
    EXPECT_EQ(data.depth_plane_offset, 2);
    EXPECT_EQ(data.depth_slant_offset, -2);
    EXPECT_EQ(data.start_view_x, 1200);
    EXPECT_EQ(data.start_view_y, -40);
    EXPECT_EQ(data.guests, "beach_set");
    EXPECT_EQ(data.pavement_tileset, "stone");
    // tilesets is present but names just the pavement, so its other member has to stay absent on
    // its own.
    EXPECT_EQ(data.beach_edge_tileset, std::nullopt);
    ASSERT_TRUE(data.radar.has_value());
    EXPECT_EQ(data.radar->image, "radar3");
    EXPECT_EQ(data.radar->x, 10);
    EXPECT_EQ(data.radar->y, 20);
    EXPECT_EQ(data.progress_dialog, "Progress3");
}

TEST_F(ScenarioDocumentTest, MinimalSandboxScenarioHasEmptyAndAbsentMembers) {
    Json scenario = MinimalScenario();
    scenario["id"] = "sandbox7";
    scenario["kind"] = "sandbox";
    WriteScenario("sandbox7", scenario, Map());
    ScenarioData data;
    std::string error;
    ASSERT_TRUE(ReadScenario(pack_root, "sandbox7", data, error)) << error;
    EXPECT_EQ(data.legacy_script_path, "data/Scenario/sandscenario7/sandscenario7.lgc");
    // Absence shows in two ways: description and objectives_title become empty strings, while the
    // status texts, tilesets, radar and progress dialog remain without a value.
    EXPECT_EQ(data.description, "");
    EXPECT_EQ(data.objectives_title, "");
    EXPECT_TRUE(data.objective_texts.empty());
    EXPECT_TRUE(data.suppressed_messages.empty());
    EXPECT_FALSE(data.status_title || data.status_area || data.status_temperature || data.status_weather ||
                 data.status_hazards);
    EXPECT_FALSE(data.pavement_tileset || data.beach_edge_tileset || data.radar || data.progress_dialog);
}

TEST_F(ScenarioDocumentTest, RefusedScenariosKeepTheRecordAndNameTheScenarioDocument) {
    const std::string path = ScenarioPath("s3").string();
    const std::string map_path = MapPath("island1").string();
    // A case edits the two documents through one function each; message is what must follow the
    // scenario's path and a colon.
    struct Case {
        const char* name;
        std::function<void(Json&)> scenario;
        std::function<void(Json&)> map;
        std::string message;
    };
    // Stands in for the document a case leaves unchanged.
    const auto same = [](Json&) {};
    const std::string missing = "[json.exception.out_of_range.403] key '";
    // Rule violations in the map carry its path after the scenario's, whereas absent engine
    // members such as water_anim give the JSON library's text with no map path. Number limits
    // follow the target type: 1e39 is beyond a float, whose largest value is about 3.4e38, and
    // 1e10 is beyond 32 bits. For the missing title the location is the document root, an empty
    // pointer, hence the two colons in a row.
    const Case cases[] = {
        {"no water_anim", same, [](Json& m) { m.erase("water_anim"); }, missing + "water_anim' not found"},
        {"no height_scale", same, [](Json& m) { m.erase("height_scale"); }, missing + "height_scale' not found"},
        {"no plane offset", same, [](Json& m) { m.erase("depth_plane_offset"); },
         missing + "depth_plane_offset' not found"},
        {"no slant offset", same, [](Json& m) { m.erase("depth_slant_offset"); },
         missing + "depth_slant_offset' not found"},
        {"water_anim elsewhere", same, [](Json& m) { m["water_anim"] = "waves/1"; },
         "water_anim waves/1 is not water/<n>"},
        {"map of another version", same, [](Json& m) { m["version"] = 1; },
         map_path + ": /version: expected 2, got 1"},
        {"three event coordinates", same, [](Json& m) { m["event_area"] = {0, 0, 4096}; },
         map_path + ": /event_area: fewer than 4 items"},
        {"terrain index beyond a byte", same, [](Json& m) { m["terrain_types"][0]["index"] = 256; },
         map_path + ": /terrain_types/0/index: value 256 above maximum 255"},
        {"height scale beyond a float", same, [](Json& m) { m["height_scale"] = 1e39; },
         "number outside engine range: 1e+39"},
        {"start view beyond 32 bits", [](Json& s) { s["start_view"] = {1e10, 0}; }, same,
         "number outside engine range: 10000000000.0"},
        {"map key outside the key form", [](Json& s) { s["map"] = "../island1"; }, same,
         path + ": /map: string \"../island1\" does not match ^[a-z0-9_]+$"},
        {"radar without pos", [](Json& s) { s["radar"].erase("pos"); }, same,
         path + ": /radar: missing property \"pos\""},
        {"negative frame", [](Json& s) { s["pictures"]["load"] = {{"sprite", "pics"}, {"frame", -1}}; }, same,
         path + ": /pictures/load: matches none of anyOf (first branch: /pictures/load: expected type string, got "
                "{\"frame\":-1,\"sprite\":\"pics\"})"},
        {"no title", [](Json& s) { s.erase("title"); }, same, path + ": : missing property \"title\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both documents are built anew per case, so edits do not add up from one case to the
        // next.
        Json scenario = FullScenario();
        Json map = Map();
        c.scenario(scenario);
        c.map(map);
        WriteFile(ScenarioPath("s3"), scenario.dump());
        WriteFile(MapPath("island1"), map.dump());
        ScenarioData data;
        // The marker must survive: a refused read may not write part of its result into the
        // caller's record.
        data.title = "kept";
        std::string error;
        EXPECT_FALSE(ReadScenario(pack_root, "s3", data, error));
        EXPECT_EQ(error, path + ": " + c.message);
        EXPECT_EQ(data.title, "kept");
    }
}

TEST_F(ScenarioDocumentTest, MissingOrCorruptDocumentsAreCleanErrors) {
    const std::string path = ScenarioPath("s3").string();
    ScenarioData data;
    std::string error;
    EXPECT_FALSE(ReadScenario(pack_root, "s3", data, error));
    // The path appears twice, once as the usual prefix and once in the open failure's own text.
    EXPECT_EQ(error, path + ": cannot open " + path);

    WriteFile(ScenarioPath("s3"), FullScenario().dump());
    EXPECT_FALSE(ReadScenario(pack_root, "s3", data, error));
    // With the scenario now readable, the read gets as far as the map it names, and the inner path
    // changes to that file.
    EXPECT_EQ(error, path + ": cannot open " + MapPath("island1").string());

    const std::string text = Map().dump();
    WriteFile(MapPath("island1"), text.substr(0, text.size() / 2));
    EXPECT_FALSE(ReadScenario(pack_root, "s3", data, error));
    EXPECT_EQ(error, path + ": " + MapPath("island1").string() + ": invalid JSON");

    // Both files are now broken. The error has to name the scenario, which is parsed before its
    // map is looked up.
    WriteFile(ScenarioPath("s3"), "{\"format\": \"tdm.scenario\",");
    EXPECT_FALSE(ReadScenario(pack_root, "s3", data, error));
    EXPECT_EQ(error, path + ": " + path + ": invalid JSON");
}

TEST_F(ScenarioDocumentTest, NamesThatAreNotContentKeysBuildNoPath) {
    // A scenario document that a traversal would reach must stay unread.
    WriteScenario("s3", FullScenario(), Map());
    // Slashes, capitals, spaces and the empty name are refused before a path exists, so the
    // message has no path in front and quotes the name as a JSON string.
    for (const char* name : {"../base/scenarios/s3", "S3", "", "s3/", "s 3", "/abs"}) {
        SCOPED_TRACE(name);
        ScenarioData data;
        std::string error;
        EXPECT_FALSE(ReadScenario(pack_root, name, data, error));
        EXPECT_EQ(error, "scenario name " + nlohmann::json(name).dump() + " is not a content key");
    }
}

TEST_F(ScenarioDocumentTest, ModOverlayCopiesOfBothDocumentsWin) {
    WriteScenario("s3", FullScenario(), Map());
    Json map = Map();
    map["water_anim"] = "water/7";
    // The mod directory lies beside packs, not inside it, and repeats the pack's layout below
    // maps. Only the map is copied there, so the scenario still comes from the pack while water/7
    // replaces the pack's water/12.
    WriteFile(scratch.path() / "mod" / "maps" / "island1" / "map.json", map.dump());
    ScenarioData data;
    std::string error;
    ASSERT_TRUE(ReadScenario(pack_root, "s3", data, error)) << error;
    EXPECT_EQ(data.legacy_water_anim_path, "data/wateranims/WaterAnim7.bin");
}

TEST(OptionalTextMemberTest, AbsentUnlessAnObjectHoldsTheMember) {
    EXPECT_EQ(OptionalTextMember(nlohmann::json{{"a", "x"}}, "a"), "x");
    EXPECT_EQ(OptionalTextMember(nlohmann::json{{"a", "x"}}, "b"), std::nullopt);
    // An array that contains the string a is not an object with a member a, so the result is
    // absent and nothing is thrown.
    EXPECT_EQ(OptionalTextMember(nlohmann::json::array({"a"}), "a"), std::nullopt);
    // A member that exists with the wrong type is an error, not an absent value. The cast to void
    // discards the result.
    EXPECT_THROW((void)OptionalTextMember(nlohmann::json{{"a", 1}}, "a"), nlohmann::json::type_error);
}

}  // namespace
}  // namespace tdm::content
