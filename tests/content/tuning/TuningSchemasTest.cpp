// The embedded schemas of the two tuning documents the importer writes: the
// game parameters and the sound script (the game's readers check these
// documents themselves).
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/JsonSchemaRegistry.h"

namespace tdm::content {
namespace {

using Json = nlohmann::json;

// Builds a registry holding the embedded schemas, a new one for each test that calls it. A load
// failure is reported through EXPECT, so the test carries on and its own checks fail after the
// logged error.
json_schema::Registry Embedded() {
    json_schema::Registry registry;
    std::string error;
    EXPECT_TRUE(registry.AddEmbeddedSchemas(error)) << error;
    return registry;
}

TEST(TuningSchemasTest, GameParameterNamesAreKeysAndValuesScalars) {
    const json_schema::Registry registry = Embedded();
    // Wraps the parameters in a valid envelope, so that a refusal can come from the parameters
    // alone.
    const auto document = [](Json parameters) {
        return Json{{"format", "tdm.game_parameters"}, {"version", 1}, {"parameters", std::move(parameters)}};
    };
    EXPECT_EQ(registry.Validate("tdm.game_parameters",
                                document({{"sound_enabled", true}, {"day_length", 600}, {"gravity", 9.81},
                                          {"debugfont_name", "Arial"}})),
              std::vector<std::string>());
    // Pins the whole message: the path to the member, then the reason. The capital S is what
    // breaks the lower-case key pattern.
    EXPECT_EQ(registry.Validate("tdm.game_parameters", document({{"Sound", true}})),
              std::vector<std::string>{"/parameters/Sound: string \"Sound\" does not match ^[a-z0-9_]+$"});
    // Null and an array are not scalars, and the last of these three puts an array where the
    // parameter object belongs. Each must give exactly one error, not a chain of follow-up errors.
    EXPECT_EQ(registry.Validate("tdm.game_parameters", document({{"x", nullptr}})).size(), 1u);
    EXPECT_EQ(registry.Validate("tdm.game_parameters", document({{"x", Json::array()}})).size(), 1u);
    EXPECT_EQ(registry.Validate("tdm.game_parameters", document(Json::array())).size(), 1u);
}

TEST(TuningSchemasTest, SoundScriptShapes) {
    const json_schema::Registry registry = Embedded();
    const Json sound = {{"sample", "splash"}, {"volume", 1.0}};
    // An event may have an empty sound list, as "silence" does here, while the same empty list
    // under a sprite's animation is refused below.
    const Json full = {
        {"format", "tdm.sound_script"},
        {"version", 2},
        {"crowd", {{"max_number", 50.0}, {"max_volume", 0.75}, {"fade_time", 0.2}}},
        {"groups", {{"group_0", {{"limit", 2}}}}},
        {"sprite_sounds", {{"guest", {{"swim", {{"group", "group_0"}, {"sounds", {sound}}}}}}}},
        {"building_sounds", {{"bar", {{"sample", "bar_loop"}, {"volume", 0.5}, {"loop", true}}}}},
        {"events", {{"silence", {{"sounds", Json::array()}}}}},
    };
    EXPECT_EQ(registry.Validate("tdm.sound_script", full), std::vector<std::string>());
    // Format and version are enough: the crowd, the groups and the other sections are optional.
    EXPECT_EQ(registry.Validate("tdm.sound_script", Json{{"format", "tdm.sound_script"}, {"version", 2}}),
              std::vector<std::string>());

    // One change to the full document that must make it invalid.
    struct Case {
        const char* pointer;  // the member replaced
        Json value;
    };
    // A pointer to a missing member adds it: "Bar" and "bar-2" join "bar" as badly named keys,
    // "/crowd/volume" is an unknown member, and "/events/silence/sounds/0" turns the empty list
    // into one sound without a volume.
    const Case refused[] = {
        {"/version", 1},
        {"/version", 3},
        {"/sprite_sounds/guest/swim/sounds", Json::array()},
        {"/building_sounds/Bar", {{"sample", "bar_loop"}, {"volume", 0.5}, {"loop", true}}},
        {"/building_sounds/bar-2", {{"sample", "bar_loop"}, {"volume", 0.5}, {"loop", true}}},
        {"/building_sounds/bar/loop", 1},
        {"/groups/group_0", Json::object()},
        {"/groups/group_0/limit", -1},
        {"/groups/group_0/limit", 2.5},
        {"/crowd/volume", 1.0},
        {"/events/silence/sounds/0", {{"sample", "splash"}}},
    };
    for (const Case& c : refused) {
        // Starts from a new copy, so the changes do not pile up.
        Json document = full;
        document[Json::json_pointer(c.pointer)] = c.value;
        EXPECT_FALSE(registry.Validate("tdm.sound_script", document).empty()) << c.pointer << " " << c.value.dump();
    }
}

}  // namespace
}  // namespace tdm::content
