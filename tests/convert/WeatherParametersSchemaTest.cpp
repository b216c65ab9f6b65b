// The weather parameters document's schema: 24 light keys of an hour and a
// colour, 14 state colours.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/JsonSchemaRegistry.h"

namespace tdm::json_schema {
namespace {

// Builds a document the schema accepts, as the base for the refused cases. The outer braces become
// a JSON object because each element is a pair that starts with a string, while an hour and its
// colour start with a number and become an array.
nlohmann::json WeatherDocument() {
    nlohmann::json keys = nlohmann::json::array();
    for (int hour = 0; hour < 24; ++hour) {
        keys.push_back({hour, hour >= 10 && hour <= 16 ? 16777215 : 4934500});
    }
    return {{"format", "tdm.weather_parameters"},
            {"version", 2},
            {"light_keys", keys},
            {"state_colors", {0, 0, 1579024, 3158048, 5263424, 0, 16777215, 16777215, 16777215, 16777215, 16777215,
                              16777215, 16777215, 16777215}}};
}

// The unchanged document has to pass first; otherwise the refusals below could come from something
// other than the one change each case makes.
TEST(WeatherParametersSchemaTest, HoldsExactly24LightKeysAnd14StateColours) {
    Registry registry;
    std::string error;
    ASSERT_TRUE(registry.AddEmbeddedSchemas(error)) << error;
    EXPECT_TRUE(registry.Validate("tdm.weather_parameters", WeatherDocument()).empty());
    struct Case {
        const char* name;
        void (*change)(nlohmann::json&);
    };
    // Each change steps just over one limit: erasing index 23 leaves 23 keys, hour 24 follows the
    // last valid hour 23, and 16777216 is 0xFFFFFF + 1.
    const Case refused[] = {
        {"23 light keys", [](nlohmann::json& d) { d["light_keys"].erase(23); }},
        {"25 light keys", [](nlohmann::json& d) { d["light_keys"].push_back({23, 0}); }},
        {"hour 24", [](nlohmann::json& d) { d["light_keys"][5][0] = 24; }},
        {"colour above 0xFFFFFF", [](nlohmann::json& d) { d["light_keys"][5][1] = 16777216; }},
        {"a key without its colour", [](nlohmann::json& d) { d["light_keys"][5] = {5}; }},
        {"a key with a third member", [](nlohmann::json& d) { d["light_keys"][5] = {5, 0, 0}; }},
        {"13 state colours", [](nlohmann::json& d) { d["state_colors"].erase(0); }},
        {"a negative state colour", [](nlohmann::json& d) { d["state_colors"][2] = -1; }},
        {"a colour as text", [](nlohmann::json& d) { d["state_colors"][2] = "white"; }},
    };
    for (const Case& test : refused) {
        SCOPED_TRACE(test.name);
        // A new document for each case keeps one change from hiding behind another.
        nlohmann::json document = WeatherDocument();
        test.change(document);
        EXPECT_FALSE(registry.Validate("tdm.weather_parameters", document).empty());
    }
}

}  // namespace
}  // namespace tdm::json_schema
