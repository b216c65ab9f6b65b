// The embedded schemas of the sprite documents and the palette toning tables:
// every generated document passes, and each refused member is refused (the
// readers keep their own checks; these guard what the importer writes).
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/FileRead.h"
#include "foundation/JsonSchemaRegistry.h"
#include "support/JsonEdit.h"

namespace tdm::content {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Validates the importer's generated JSON against the schemas embedded in the program, then
// damages good documents one member at a time to see that the schema notices. Each test loads its
// own registry through Embedded, and Validate returns a list of messages in which an empty list
// means the document passed. The table tests copy a good fixture, let SetOrErase change or remove
// the member at a JSON pointer, and compare the outcome with the accepted flag.
const fs::path kFixtures = TDM_SPRITE_FIXTURE_DIR;

json_schema::Registry Embedded() {
    json_schema::Registry registry;
    std::string error;
    EXPECT_TRUE(registry.AddEmbeddedSchemas(error)) << error;
    return registry;
}

Json ReadJson(const fs::path& path) {
    const auto text = foundation::ReadTextFile(path);
    EXPECT_TRUE(text) << path;
    // A file that could not be read is parsed as JSON null, so the failure is recorded without
    // touching an empty optional. Malformed text still throws from parse.
    return Json::parse(text.value_or("null"));
}

TEST(SpriteSchemasTest, GeneratedDocumentsPass) {
    const json_schema::Registry registry = Embedded();
    const fs::path sprites = kFixtures / "sprites/packs/base/sprites";
    for (const char* name : {"hero", "tower", "pathtile_sand", "grid", "nocount"}) {
        // Comparing with an empty list, not just asking for empty(), makes a failure print the
        // schema's messages.
        EXPECT_EQ(registry.Validate("tdm.sprite", ReadJson(sprites / (std::string(name) + ".json"))),
                  std::vector<std::string>())
            << name;
    }
    // This document has to satisfy the schema like the others, although it lives in the damaged
    // tree.
    EXPECT_EQ(registry.Validate("tdm.sprite", ReadJson(kFixtures / "damaged/packs/base/sprites/base.json")),
              std::vector<std::string>());
    EXPECT_EQ(registry.Validate("tdm.palette_modifiers", ReadJson(sprites / "palette_modifiers.json")),
              std::vector<std::string>());
}

TEST(SpriteSchemasTest, SpriteMembersOutsideTheirFormsAreRefused) {
    const json_schema::Registry registry = Embedded();
    const Json tower = ReadJson(kFixtures / "sprites/packs/base/sprites/tower.json");
    const Json sand = ReadJson(kFixtures / "sprites/packs/base/sprites/pathtile_sand.json");
    // The document is held by pointer, so tower and sand must outlive the table. Since null stands
    // for removal, a case cannot set a member to JSON null.
    struct Case {
        const Json* document;
        const char* pointer;
        Json value;  // null: the member is taken away
        bool accepted;
    };
    // Built from a vector because the list is too long to write out; the case using it expects 255
    // entries to be refused.
    const Json masks255(std::vector<int>(255, 0));
    // Several members appear on both sides of a limit, such as run_length with 127 accepted and
    // 128 refused; 127 is also the largest positive count a signed byte can hold. Braced lists
    // become JSON arrays, but empty ones need Json::array(), because plain braces would give null
    // and remove the member.
    const Case cases[] = {
        {&tower, "/scale", 0.5, true},
        {&tower, "/scale", 0, false},
        {&tower, "/pixels", "rgba", true},
        {&tower, "/pixels", "gray", false},
        {&tower, "/kind", "Building", false},
        {&tower, "/name", "Tower", false},
        {&tower, "/tone_group", 0, true},
        {&tower, "/tone_group", -1, false},
        {&tower, "/palette_colors", 128, false},
        {&tower, "/palette_colors", nullptr, false},
        {&tower, "/palettes", nullptr, false},
        {&tower, "/palettes", "../tower.png", false},
        {&tower, "/palette_count", 0, false},
        {&tower, "/depth_extents", {1, 2, 3}, false},
        {&tower, "/depth_extents", {1, 2, 3, 256}, false},
        {&tower, "/animations", Json::array(), false},
        {&tower, "/colour", 1, false},
        {&tower, "/animations/0/plane", "image", false},
        {&tower, "/animations/0/plane", nullptr, true},
        {&tower, "/animations/0/directions", 0, false},
        {&tower, "/animations/0/rows", 0, false},
        {&tower, "/animations/0/columns", nullptr, false},
        {&tower, "/animations/0/size", {0, 8}, false},
        {&tower, "/animations/0/hotspot", {-5, -3}, true},
        {&tower, "/animations/0/hotspot", {1.5, 0}, false},
        {&tower, "/animations/0/sheets", Json::array(), false},
        {&tower, "/animations/0/sheets", {"Tower/image.png"}, false},
        {&tower, "/animations/0/run_length", 127, true},
        {&tower, "/animations/0/run_length", 128, false},
        {&tower, "/animations/0/frame_map", {0, 11}, true},
        {&tower, "/animations/0/frame_map", {-1}, false},
        {&tower, "/animations/0/speed", 1, false},
        {&sand, "/autotile/full", 256, false},
        {&sand, "/autotile/full", nullptr, false},
        {&sand, "/autotile/masks/3", -2, false},
        {&sand, "/autotile/masks", masks255, false},
        {&sand, "/autotile/extra", 1, false},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps edits from piling up, so a refusal comes from this one
        // change.
        Json document = *c.document;
        test::SetOrErase(document, c.pointer, c.value);
        EXPECT_EQ(registry.Validate("tdm.sprite", document).empty(), c.accepted) << c.pointer << " " << c.value;
    }
    // True-colour sprites need no palettes.
    Json rgba = tower;
    rgba["pixels"] = "rgba";
    rgba.erase("palettes");
    rgba.erase("palette_colors");
    EXPECT_EQ(registry.Validate("tdm.sprite", rgba), std::vector<std::string>());
}

TEST(SpriteSchemasTest, PaletteModifierMembers) {
    const json_schema::Registry registry = Embedded();
    const Json good = ReadJson(kFixtures / "sprites/packs/base/sprites/palette_modifiers.json");
    // As in the sprite table, a null value removes the member, which is how the missing image is
    // tested.
    struct Case {
        const char* pointer;
        Json value;
        bool accepted;
    };
    // Whole numbers may be written as floats, so 64.0 passes for colors while 1.5 tables is
    // refused. An image may sit in a subfolder but may not climb out with two dots.
    const Case cases[] = {
        {"/tables", 13, true},     {"/tables", 0, false},          {"/tables", 1.5, false},
        {"/colors", 64.0, true},   {"/colors", 63, false},         {"/image", "tables/p.png", true},
        {"/image", "../p.png", false}, {"/image", nullptr, false}, {"/version", 2, false},
        {"/extra", true, false},
    };
    for (const Case& c : cases) {
        Json document = good;
        test::SetOrErase(document, c.pointer, c.value);
        EXPECT_EQ(registry.Validate("tdm.palette_modifiers", document).empty(), c.accepted)
            << c.pointer << " " << c.value;
    }
}

}  // namespace
}  // namespace tdm::content
