// The member rules of the catalogue index and of the small entry kinds'
// schemas, which the catalogue read applies before any parser runs.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/EmbeddedSchemas.h"
#include "foundation/JsonSchemaRegistry.h"
#include "foundation/SchemaSet.h"

namespace tdm::json_schema {
namespace {

using nlohmann::json;

// `base` with the members of `patch` replaced (null removes one).
json With(const json& base, const json& patch) {
    // Used on the members before Entry wraps them, because removal depends on merge patch: the
    // update call in Entry would store a null as a value instead of dropping the member.
    json result = base;
    result.merge_patch(patch);
    return result;
}

json Entry(const char* kind, json members) {
    // The format text has the same form as the name passed to Validate in the loop below. Members
    // given by the caller are applied last and would replace one of these three if they used its
    // name.
    json document = {{"format", std::string("tdm.") + kind}, {"version", 2}, {"key", "k"}};
    document.update(members);
    return document;
}

TEST(CatalogSchemasTest, EntryMembersFollowTheirDocumentRules) {
    Registry registry;
    std::string error;
    // The registry must hold the schemas before anything is validated, so a failure here ends the
    // test instead of letting each case fail after it.
    ASSERT_TRUE(AddSchemaTexts(registry, CatalogSchemaTexts, error)) << error;

    const json staff = {{"name", "Guard"},         {"gender", "m"},        {"sprite", "guard"},
                        {"script", "guard"},       {"menu", "guard_menu"}, {"wage", 10},
                        {"recommended_wage", 12},  {"scale", 1},           {"expectation_growth", 0.5},
                        {"initial_happiness", 50}, {"hours", {8, 18}}};
    // A capacity of 0 is the lowest allowed value. Staff, towed and max_speed are absent and the
    // entry still passes, although the vehicle parser itself insists on max_speed.
    const json vehicle = {
        {"name", "Ferry"}, {"sprite", "ferry"}, {"size", {2, 1}}, {"capacity", 0}, {"move_type", "points"}};
    // The schema accepts this cost, while the scenery parser refuses 3000000000 as outside the
    // engine's range; that limit is not a schema rule. An empty build_on passes as well.
    const json scenery = {{"name", "Palm"}, {"category", "trees"}, {"sprite", "palm"},
                          {"size", {1, 1}}, {"cost", 3000000000},  {"build_on", json::array()}};
    // An empty error list means that the document is accepted. Repeats are judged by member:
    // desire families and vehicle staff may name the same key twice, but build_on may not. The
    // case with staff repeated and towed empty therefore expects only the towed error.
    const struct {
        const char* kind;
        json document;
        std::vector<std::string> errors;
    } cases[] = {
        {"commodity_family", Entry("commodity_family", {{"name", "Snacks"}}), {}},
        {"commodity_family", Entry("commodity_family", {{"name", ""}}), {"/name: string shorter than 1"}},
        {"commodity",
         Entry("commodity", {{"name", "Ice"}, {"family", "Snacks"}}),
         {"/family: string \"Snacks\" does not match ^[a-z0-9_]+$"}},
        {"opening_hours",
         Entry("opening_hours", {{"open", 9}, {"close", "17"}}),
         {"/close: expected type number, got \"17\""}},
        {"desire", Entry("desire", {{"name", "Hunger"}, {"families", {"a", "a"}}}), {}},
        {"desire_slot", Entry("desire_slot", json::object()), {}},
        {"desire_slot", Entry("desire_slot", {{"script_name", ""}}), {"/script_name: string shorter than 1"}},
        {"staff", Entry("staff", staff), {}},
        {"staff",
         Entry("staff", With(staff, {{"hours", nullptr}, {"gender", "x"}})),
         {": missing property \"hours\"", "/gender: value \"x\" is not one of [\"m\",\"f\"]"}},
        {"event",
         Entry("event", {{"cost", 1}, {"price", 2}, {"intensity", {0.5}}}),
         {"/intensity: fewer than 2 items"}},
        {"beer",
         Entry("beer", {{"base_cost", 1}, {"price", 2}, {"effect", "Fight"}}),
         {"/effect: value \"Fight\" is not one of [\"fight\",\"flirt\",\"vandalise\",\"happy\",..."}},
        {"beer",
         Entry("beer", {{"base_cost", 1}, {"price", 2}, {"effect", "sad"}, {"brand", ""}}),
         {"/brand: string shorter than 1"}},
        {"fine", Entry("fine", {{"cost", true}}), {"/cost: expected type number, got true"}},
        {"vehicle", Entry("vehicle", vehicle), {}},
        {"vehicle",
         Entry("vehicle", With(vehicle, {{"capacity", -1}, {"move_type", "fly"}})),
         {"/capacity: value -1 below minimum 0",
          "/move_type: value \"fly\" is not one of [\"points\",\"boundary\"]"}},
        {"vehicle",
         Entry("vehicle", With(vehicle, {{"staff", {"a", "a"}}, {"towed", ""}})),
         {"/towed: string shorter than 1"}},
        {"scenery", Entry("scenery", scenery), {}},
        {"scenery",
         Entry("scenery", With(scenery, {{"build_on", {"land", "land"}}})),
         {"/build_on: items 0 and 1 are equal"}},
        {"scenery",
         Entry("scenery", With(scenery, {{"size", {0, 1}}, {"collide", 1}})),
         {"/collide: expected type boolean, got 1", "/size/0: value 0 below minimum 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document.dump());
        // The whole list is compared, so an extra, missing or reordered error fails the case.
        // Validation goes on after the first problem: a staff entry without hours and with gender
        // "x" reports both, the missing property first.
        EXPECT_EQ(registry.Validate(std::string("tdm.") + c.kind, c.document), c.errors);
    }
}

}  // namespace
}  // namespace tdm::json_schema
