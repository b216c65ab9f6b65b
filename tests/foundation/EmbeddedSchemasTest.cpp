/*
 * Checks the JSON schema texts compiled into the program: they equal the schema files of the
 * source tree, the two tables list them in a fixed order, and each kind states the expected
 * members and shared definitions. The last tests load the texts into a Registry and validate
 * documents and single values, comparing the exact messages. The tests share no state: each parses
 * the texts anew and recognises a text by its "$id" through IdOf, not by its place in a table. The
 * expected values are literal tables, so a changed schema needs its rows here changed too.
 */
#include "foundation/EmbeddedSchemas.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/JsonSchemaRegistry.h"
#include "support/TestSupport.h"

namespace tdm::json_schema {
namespace {

namespace fs = std::filesystem;

// The schema files the texts are compiled from, in the source tree.
fs::path SchemaSourceDirectory() { return fs::path(TDM_SCHEMA_SOURCE_DIR); }

// Throws when the text is not JSON, has no "$id", or has one that is not a string. GoogleTest
// reports the exception as a failure of the calling test, so callers need no check of their own.
std::string IdOf(const char* text) {
    return nlohmann::json::parse(text).at("$id").get<std::string>();
}

TEST(EmbeddedSchemasTest, TextsAreTheSchemaFilesByteForByte) {
    std::map<std::string, std::string> files;
    // The iterator does not descend and yields every entry of the folder, so a stray file fails
    // the count below, whatever its extension.
    for (const fs::directory_entry& entry : fs::directory_iterator(SchemaSourceDirectory())) {
        const std::string name = entry.path().filename().string();
        files[name] = test::ReadFileBytes(entry.path());
    }
    // Together with the lookup of each text below, equal counts make the match one to one,
    // provided no id occurs twice. The order test ensures that by asking for a strict ascent.
    ASSERT_EQ(files.size(), kEmbeddedSchemaCount);
    for (const char* text : EmbeddedSchemaTexts) {
        // The expected file name comes from the id inside the text: "tdm.beer" is looked up as
        // "tdm.beer.schema.json". A file whose name and "$id" disagree therefore fails here.
        const std::string name = IdOf(text) + ".schema.json";
        ASSERT_EQ(files.count(name), 1u) << name;
        // The string is compared with the text up to its terminating NUL, so one additional byte
        // at the end of the file, such as a newline, is a difference.
        EXPECT_EQ(files[name], text) << name;
    }
}

TEST(EmbeddedSchemasTest, TablesListTheirTextsInTheirOrder) {
    std::vector<std::string> ids;
    for (const char* text : EmbeddedSchemaTexts) {
        ids.push_back(IdOf(text));
    }
    // Looks for the first neighbouring pair whose left id is greater than or equal to the right
    // one. Both a swapped pair and a duplicate count as a find, and reaching the end means that
    // every id is smaller than its successor. "tdm.commodity" before "tdm.commodity_family" is
    // right, since a prefix sorts first.
    EXPECT_TRUE(std::adjacent_find(ids.begin(), ids.end(), std::greater_equal<>()) == ids.end())
        << "not strictly ascending by $id";

    // Unlike the full table, this one is not alphabetical: "tdm.common" leads and
    // "tdm.gui_layouts" ends it. The whole sequence is compared, so an added, dropped or moved
    // entry fails.
    const std::vector<std::string> catalog_order = {
        "tdm.common", "tdm.catalog_index", "tdm.commodity_family", "tdm.commodity", "tdm.opening_hours",
        "tdm.desire", "tdm.desire_slot",   "tdm.staff",            "tdm.event",     "tdm.beer",
        "tdm.fine",   "tdm.vehicle",       "tdm.table",            "tdm.scenery",   "tdm.building",
        "tdm.guest_set", "tdm.map",        "tdm.scenario",         "tdm.campaign",  "tdm.text",
        "tdm.gui_layouts"};
    std::vector<std::string> catalog;
    // The search below compares pointers, because the elements are const char*. Equal text at
    // another address would not be found.
    for (const char* text : CatalogSchemaTexts) {
        catalog.push_back(IdOf(text));
        // The very same constant, not a copy.
        EXPECT_NE(std::find(EmbeddedSchemaTexts.begin(), EmbeddedSchemaTexts.end(), text), EmbeddedSchemaTexts.end());
    }
    EXPECT_EQ(catalog, catalog_order);
}

// What every text states at its top level: the document kind, its version and
// the members a document of it must have.
TEST(EmbeddedSchemasTest, EachKindFixesFormatVersionAndRequiredMembers) {
    // One expected row. An empty required string means that format and version are the only
    // required members, as for tdm.sound_script.
    struct Kind {
        const char* id;
        const char* title;  // null: none
        int version;
        const char* required;  // besides format and version, blank-separated
    };
    // The order of the rows is free, since each is looked up by its id. The order of the words in
    // required is not: they are compared as an array, so "cost key" would fail for tdm.fine.
    const Kind kinds[] = {
        {"tdm.beer", "Beer (catalog/beers/<key>.json)", 2, "key base_cost price effect"},
        {"tdm.building", "Building (catalog/buildings/<key>.json)", 2, "key name sprite cost size build_on"},
        {"tdm.campaign", "Campaign (scenarios/campaign.json)", 1, "campaign unlock"},
        {"tdm.catalog_index", "Catalog order (catalog/index.json)", 2,
         "commodity_families commodities opening_hours desires desire_slots staff events beers fines vehicles "
         "tables scenery buildings"},
        {"tdm.commodity", "Commodity (catalog/commodities/<key>.json)", 2, "key name family"},
        {"tdm.commodity_family", "Commodity family (catalog/commodity_families/<key>.json)", 2, "key name"},
        {"tdm.credits", nullptr, 2, "provenance rows"},
        {"tdm.desire", "Desire (catalog/desires/<key>.json)", 2, "key name families"},
        {"tdm.desire_slot", "Desire slot (catalog/desire_slots/<key>.json)", 2, "key"},
        {"tdm.event", "Event (catalog/events/<key>.json)", 2, "key cost price intensity"},
        {"tdm.fine", "Fine (catalog/fines/<key>.json)", 2, "key cost"},
        {"tdm.font", "Bitmap font (fonts/<name>.json)", 1, "name size bold atlas glyphs"},
        {"tdm.game_parameters", "Game parameters (rules/game_parameters.json)", 1, "parameters"},
        {"tdm.guest_set", "Guest set (guests/<set>.json)", 2, "types names"},
        {"tdm.gui_layouts", "GUI layout choice (gui/layouts.json)", 1, "layouts"},
        {"tdm.image", "Metadata of a single image (images/cursor.json)", 1, "image"},
        {"tdm.map", "Map (maps/<map>/map.json)", 2,
         "size_px cell_px cells terrain terrain_types color depth event_area"},
        {"tdm.map_props", "Map prop lookup (maps/props.json)", 1, "props"},
        {"tdm.object_browser", nullptr, 2, "provenance lists headings buttons"},
        {"tdm.object_script_vocabulary", "Object-script vocabulary (scripts/object_vocabulary.json)", 1,
         "states messages"},
        {"tdm.opening_hours", "Opening hours (catalog/opening_hours/<key>.json)", 2, "key open close"},
        {"tdm.pack", "Pack manifest (pack.json)", 2, "id title content_version provenance files"},
        {"tdm.palette_modifiers", "Palette toning tables (sprites/palette_modifiers.json)", 1, "image colors tables"},
        {"tdm.save", "Saved world", 2, "header world map objects managers"},
        {"tdm.scenario", "Scenario (scenarios/<id>/scenario.json)", 1,
         "id kind title map start_view catalog guests available_buildings script"},
        {"tdm.scenery", "Scenery object (catalog/scenery/<key>.json)", 2, "key name category sprite size cost build_on"},
        {"tdm.sound_script", "Sound script (sounds/sound_script.json)", 2, ""},
        {"tdm.sprite", "Sprite (sprites/<name>.json)", 1, "name kind pixels animations"},
        {"tdm.staff", "Staff type (catalog/staff/<key>.json)", 2,
         "key name gender sprite script menu wage recommended_wage scale expectation_growth initial_happiness hours"},
        {"tdm.table", "Table (catalog/tables/<key>.json)", 2,
         "key name table_sprite chair_sprite size walk_points chairs"},
        {"tdm.text", "Text table of one language (text/<lang>.json)", 1, "language entries"},
        {"tdm.vehicle", "Vehicle (catalog/vehicles/<key>.json)", 2, "key name sprite size capacity move_type"},
        {"tdm.water_anim", "Water shimmer animation (maps/water/<k>.json)", 1,
         "sheet mask_size frames masks_per_frame rate"},
        {"tdm.weather_parameters", "Weather lighting parameters", 2, "light_keys state_colors"},
        {"tdm.world_script_vocabulary", "World-script vocabulary (scripts/world_vocabulary.json)", 1, "messages"},
    };
    std::map<std::string, nlohmann::json> schemas;
    for (const char* text : EmbeddedSchemaTexts) {
        // A second text with the same id would overwrite the first, leaving the map one entry
        // short for the size check below.
        schemas[IdOf(text)] = nlohmann::json::parse(text);
        // The text form: ASCII, two-space indentation, "$schema" then "$id".
        const std::string_view view(text);
        // Without the cast a byte such as 0xC3 is negative where char is signed, and would pass as
        // smaller than 0x80. The head of the text is checked on the raw bytes too, because
        // nlohmann::json sorts the members of an object and a parsed schema no longer shows which
        // came first.
        EXPECT_TRUE(std::all_of(view.begin(), view.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
        EXPECT_TRUE(view.starts_with("{\n  \"$schema\": \"https://json-schema.org/draft/2020-12/schema\",\n  \"$id\": \""));
    }
    // A schema added without a row in kinds stops the test here, before the loop that would not
    // notice it.
    ASSERT_EQ(std::size(kinds) + 1, schemas.size());  // and tdm.common

    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.id);
        // Has to come before the lookup by operator[], which would insert a null schema for an
        // unknown id and let the at() calls below throw.
        ASSERT_EQ(schemas.count(kind.id), 1u);
        const nlohmann::json& schema = schemas[kind.id];
        // A schema without a title yields a null value, which is what a null kind.title is turned
        // into. The condition also keeps a null pointer from being made into a JSON string.
        EXPECT_EQ(schema.value("title", nlohmann::json()), kind.title ? nlohmann::json(kind.title) : nlohmann::json());
        EXPECT_EQ(schema.at("type"), "object");
        // This is what makes a document with an unknown member fail, as "colour" does in
        // DocumentOfAnotherKindVersionOrMemberIsRefused.
        EXPECT_EQ(schema.at("additionalProperties"), false);
        // The brace list becomes the object {"const": "tdm.beer"} for the first row. Comparing the
        // whole object means that no other keyword may stand beside const.
        EXPECT_EQ(schema.at("properties").at("format"), nlohmann::json({{"const", kind.id}}));
        EXPECT_EQ(schema.at("properties").at("version"), nlohmann::json({{"const", kind.version}}));
        std::vector<std::string> required = {"format", "version"};
        std::istringstream words(kind.required);
        // Splits at blanks, with {} as the end-of-stream iterator; an empty string adds nothing.
        // For tdm.fine the result is format, version, key, cost.
        std::copy(std::istream_iterator<std::string>(words), {}, std::back_inserter(required));
        EXPECT_EQ(schema.at("required"), nlohmann::json(required));
        // A required name that is no property could never be satisfied: with additionalProperties
        // false, a document would be refused both with the member and without it.
        for (const std::string& name : required) {
            EXPECT_TRUE(schema.at("properties").contains(name)) << name;
        }
    }
    // tdm.common describes no document and so has neither a row above nor a type; it only holds
    // the definitions the other schemas refer to.
    const nlohmann::json& common = schemas["tdm.common"];
    EXPECT_EQ(common.at("title"), "Shared definitions of the Tidemoor data formats");
    // The cases of SharedDefinitionsAcceptAndRefuseTheirValues name 18 definitions too, but
    // nothing ties the two together: a new definition gets a probe there, yet no value is tried on
    // it until a case is added.
    EXPECT_EQ(common.at("$defs").size(), 18u);
    EXPECT_FALSE(common.contains("type"));
}

TEST(EmbeddedSchemasTest, WholeSetAndCatalogSetAddAndResolve) {
    Registry all;
    std::string error;
    for (const char* text : EmbeddedSchemaTexts) {
        // The texts come in ascending order of id, so tdm.beer is added before the tdm.common it
        // refers to. Add has to accept a reference whose target is still to come, which is why
        // unresolved references are asked for only after the loop.
        ASSERT_TRUE(all.Add(nlohmann::json::parse(text), error)) << error;
    }
    EXPECT_EQ(all.UnresolvedReferences(), std::vector<std::string>());

    // A registry of its own, so that the catalog set has to be complete by itself. A reference to
    // a schema that only the full table holds would remain unresolved here, though it resolves
    // above.
    Registry catalog;
    for (const char* text : CatalogSchemaTexts) {
        ASSERT_TRUE(catalog.Add(nlohmann::json::parse(text), error)) << error;
    }
    EXPECT_EQ(catalog.UnresolvedReferences(), std::vector<std::string>());
}

// The shared definitions each kind refers to, and no others: a pair, a key or
// a path is checked by the one definition of "tdm.common".
TEST(EmbeddedSchemasTest, KindsReferToTheirSharedDefinitions) {
    // An empty string states that the kind refers to no shared definition. A kind without a row is
    // skipped instead: tdm.common, tdm.save and the two script vocabularies are not checked by
    // this test.
    const std::map<std::string, std::string> uses = {
        {"tdm.beer", "key"},
        {"tdm.building", "key key_list size2 vec2 vec2i"},
        {"tdm.campaign", "key key_list path"},
        {"tdm.catalog_index", "key_list"},
        {"tdm.commodity", "key"},
        {"tdm.commodity_family", "key"},
        {"tdm.credits", ""},
        {"tdm.desire", "key key_list"},
        {"tdm.desire_slot", "key"},
        {"tdm.event", "key vec2"},
        {"tdm.fine", "key"},
        {"tdm.font", "key path rect"},
        {"tdm.game_parameters", "key"},
        {"tdm.guest_set", "byte gender key range text_key"},
        {"tdm.gui_layouts", "key path"},
        {"tdm.image", "path vec2i"},
        {"tdm.map", "byte path size2"},
        {"tdm.map_props", "key"},
        {"tdm.object_browser", ""},
        {"tdm.opening_hours", "key"},
        {"tdm.pack", "pack_id path sha256 tier"},
        {"tdm.palette_modifiers", "path"},
        {"tdm.scenario", "key key_list path text_key vec2i"},
        {"tdm.scenery", "key size2 terrain"},
        {"tdm.sound_script", "key"},
        {"tdm.sprite", "key path size2 vec2i"},
        {"tdm.staff", "gender key vec2i"},
        {"tdm.table", "direction key key_list size2 vec2 vec2i"},
        {"tdm.text", ""},
        {"tdm.vehicle", "key key_list size2 vec2"},
        {"tdm.water_anim", "path size2"},
        {"tdm.weather_parameters", ""},
    };
    const std::string prefix = "tdm.common#/$defs/";
    std::size_t checked = 0;
    for (const char* text : EmbeddedSchemaTexts) {
        const auto use = uses.find(IdOf(text));
        if (use == uses.end()) {
            continue;
        }
        std::set<std::string> found;
        const std::string_view view(text);
        // Searches the raw text, so references are found at any depth of the schema. The prefix is
        // 18 characters long and the name runs from there to the closing quote:
        // "tdm.common#/$defs/key" gives "key". Repeated references collapse in the set, and going
        // on at at + 1 is enough not to meet the same match again.
        for (std::size_t at = view.find(prefix); at != std::string_view::npos; at = view.find(prefix, at + 1)) {
            const std::size_t begin = at + prefix.size();
            found.insert(std::string(view.substr(begin, view.find('"', begin) - begin)));
        }
        std::istringstream words(use->second);
        const std::set<std::string> expected{std::istream_iterator<std::string>(words), {}};
        EXPECT_EQ(found, expected) << use->first;
        ++checked;
    }
    // Catches a row whose id belongs to no text, such as a misspelt one, which the loop would pass
    // over in silence.
    EXPECT_EQ(checked, uses.size());
}

// Messages at the top level of a document kind.
TEST(EmbeddedSchemasTest, DocumentOfAnotherKindVersionOrMemberIsRefused) {
    Registry registry;
    std::string error;
    ASSERT_TRUE(registry.AddEmbeddedSchemas(error)) << error;
    // The valid document the variants below are copied from. Since it yields no message itself,
    // whatever they report comes from their own change.
    const nlohmann::json fine = {{"format", "tdm.fine"}, {"version", 2}, {"key", "litter"}, {"cost", 50}};
    EXPECT_TRUE(registry.Validate("tdm.fine", fine).empty());

    nlohmann::json other = fine;
    other["format"] = "tdm.beer";
    EXPECT_EQ(registry.Validate("tdm.fine", other),
              std::vector<std::string>{"/format: expected \"tdm.fine\", got \"tdm.beer\""});
    nlohmann::json newer = fine;
    newer["version"] = 3;
    EXPECT_EQ(registry.Validate("tdm.fine", newer), std::vector<std::string>{"/version: expected 2, got 3"});
    nlohmann::json extra = fine;
    // Two faults in one document: validation has to go on after the first and report both, here
    // with /colour ahead of /key.
    extra["colour"] = "red";
    extra["key"] = "Litter";
    EXPECT_EQ(registry.Validate("tdm.fine", extra),
              (std::vector<std::string>{"/colour: unrecognized property",
                                        "/key: string \"Litter\" does not match ^[a-z0-9_]+$"}));
    // A message starts with the path of the value at fault, which is empty for the document
    // itself, hence the leading colon. The missing members come in the order of the schema's
    // required list, key before cost.
    nlohmann::json bare = {{"format", "tdm.fine"}, {"version", 2}};
    EXPECT_EQ(registry.Validate("tdm.fine", bare),
              (std::vector<std::string>{": missing property \"key\"", ": missing property \"cost\""}));
}

// Each shared definition, through a probe schema that refers to it.
TEST(EmbeddedSchemasTest, SharedDefinitionsAcceptAndRefuseTheirValues) {
    Registry registry;
    std::string error;
    ASSERT_TRUE(registry.AddEmbeddedSchemas(error)) << error;
    // This reference points into the registry while the loop below adds to it, so Add must leave
    // the schemas already stored where they are.
    const nlohmann::json& definitions = registry.Find("tdm.common")->at("$defs");
    for (const auto& [name, definition] : definitions.items()) {
        // The probe for key is {"$id": "probe.key", "$ref": "tdm.common#/$defs/key"}, so a value
        // is checked through a reference, just as in the document kinds.
        ASSERT_TRUE(registry.Add({{"$id", "probe." + name}, {"$ref", "tdm.common#/$defs/" + name}}, error)) << error;
    }
    // The lookahead refuses a segment that is exactly "." or "..": in "a/../b" the dots stand
    // between two slashes. "..a" passes, because a letter follows the dots instead of a slash or
    // the end. The rest demands at least one character in each segment, which refuses "a//b", "/a"
    // and "a/".
    const std::string path_pattern = "^(?!.*(^|/)\\.\\.?(/|$))[a-z0-9_.-]+(/[a-z0-9_.-]+)*$";
    // Wrong digests are longer than 40 bytes, so the 37 bytes kept are the opening quote and 36
    // digits, and the closing quote is lost. The messages for 63 and for 65 letters are therefore
    // identical.
    const std::string digits64(64, 'a');
    // Instances longer than 40 bytes when serialised are cut to 37 bytes and "...".
    const auto cut = [](char digit) { return ": string \"" + std::string(36, digit) + "... does not match ^[0-9a-f]{64}$"; };
    // An empty list of messages means that the value is accepted.
    struct Case {
        const char* definition;
        nlohmann::json instance;
        std::vector<std::string> messages;
    };
    // Some accepted values show what is not checked or how values compare: 1.0 is a tier because
    // numbers compare by value, a range may run from 5.0 down to 1.0, and a key_list may repeat a
    // key. The list of allowed values in a message is cut like an instance: the terrain list ends
    // after 37 bytes, at "deep, while the direction list is 37 bytes long in full and stays whole.
    const Case cases[] = {
        {"key", "cafe_2", {}},
        {"key", "Cafe", {": string \"Cafe\" does not match ^[a-z0-9_]+$"}},
        {"key", "ca fe", {": string \"ca fe\" does not match ^[a-z0-9_]+$"}},
        {"key", "ca-fe", {": string \"ca-fe\" does not match ^[a-z0-9_]+$"}},
        {"pack_id", "9a_b-c", {}},
        {"pack_id", "_base", {": string \"_base\" does not match ^[a-z0-9][a-z0-9_-]*$"}},
        {"pack_id", "-base", {": string \"-base\" does not match ^[a-z0-9][a-z0-9_-]*$"}},
        {"text_key", "Menu.Title 2-b_c", {}},
        {"text_key", "a/b", {": string \"a/b\" does not match ^[A-Za-z0-9_. -]+$"}},
        {"path", "a.b_c-d/e.f-g_h", {}},
        {"path", "..a", {}},
        {"path", "a/../b", {": string \"a/../b\" does not match " + path_pattern}},
        {"path", "./a", {": string \"./a\" does not match " + path_pattern}},
        {"path", "a/.", {": string \"a/.\" does not match " + path_pattern}},
        {"path", "a//b", {": string \"a//b\" does not match " + path_pattern}},
        {"path", "/a", {": string \"/a\" does not match " + path_pattern}},
        {"path", "a/", {": string \"a/\" does not match " + path_pattern}},
        {"path", "Text/en.json", {": string \"Text/en.json\" does not match " + path_pattern}},
        {"sha256", digits64, {}},
        {"sha256", std::string(63, 'a'), {cut('a')}},
        {"sha256", std::string(65, 'a'), {cut('a')}},
        {"sha256", std::string(64, 'A'), {cut('A')}},
        {"tier", 1.0, {}},
        {"tier", 3, {": value 3 is not one of [0,1,2]"}},
        {"vec2i", {1, -2}, {}},
        {"vec2i", {1, 2.5}, {"/1: expected type integer, got 2.5"}},
        {"size2", {0, 5}, {"/0: value 0 below minimum 1"}},
        {"size2", {1, 2, 3}, {": more than 2 items"}},
        {"vec2", {0.5}, {": fewer than 2 items"}},
        {"range", {5.0, 1.0}, {}},
        {"rect", {0, 0, 4, 5}, {}},
        {"rect", {0, 0, -1, 5}, {"/2: value -1 below minimum 0"}},
        {"direction", "nw", {}},
        {"direction", "up", {": value \"up\" is not one of [\"n\",\"ne\",\"e\",\"se\",\"s\",\"sw\",\"w\",\"nw\"]"}},
        {"gender", "x", {": value \"x\" is not one of [\"m\",\"f\"]"}},
        {"by_gender", {{"m", 1}, {"f", 0.5}}, {}},
        {"by_gender", {{"m", 1}, {"x", 2}}, {": missing property \"f\"", "/x: unrecognized property"}},
        {"terrain", "shallow_water", {}},
        {"terrain", "lava", {": value \"lava\" is not one of [\"land\",\"beach\",\"shallow_water\",\"deep..."}},
        {"key_list", {"a", "a", "b"}, {}},
        {"key_list", {"a", "B"}, {"/1: string \"B\" does not match ^[a-z0-9_]+$"}},
        {"byte", 255, {}},
        {"byte", 256, {": value 256 above maximum 255"}},
        {"version", 0, {": value 0 below minimum 1"}},
    };
    for (const Case& c : cases) {
        // Names the row in a failure, which the line number alone would not do in a loop.
        SCOPED_TRACE(std::string(c.definition) + " " + c.instance.dump());
        EXPECT_EQ(registry.Validate(std::string("probe.") + c.definition, c.instance), c.messages);
    }
}

}  // namespace
}  // namespace tdm::json_schema
