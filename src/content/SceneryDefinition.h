// The engine record of a path, plant, piece of furniture or other placeable
// scenery object (catalog/scenery/<key>.json) and its parser.
//
// Conventions of the catalogue records (id and key set by the loader, texts in
// the engine code page, required members, thrown one-line errors) as in
// CatalogRecords.h. Byte flags hold 1 for JSON true and 0 for false.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace tdm::content {

// The document's category names, by position.
enum class SceneryCategory : std::int32_t {
    Furniture = 0,
    Paths = 1,
    Plants = 2,
    Ornaments = 3,
    Trees = 4,
    Shrubs = 5,
    Billboard = 6,
    Other = 7,
};

struct SceneryDefinition {
    std::int32_t id = 0;
    std::string key;
    std::string name;
    std::string sprite;
    std::string anim;            // animation sprite key; empty: none
    std::int32_t category = 0;   // a SceneryCategory value
    std::int32_t width = 0;      // size[0], grid cells
    std::int32_t height = 0;     // size[1]
    std::int32_t cost = 0;       // price of placing one
    std::uint32_t build_on = 0;  // terrain mask (ParseTerrainMask)
    std::uint8_t collide = 0;
    std::int32_t capacity = 0;  // users at once
    std::string menu;           // its GUI dialog
    std::int32_t icon = 0;
    float rating = 0.0f;
    std::uint8_t clean = 0;
    std::uint8_t repair = 0;
    std::uint8_t water = 0;
    std::int32_t path_flag = 0;
    std::uint8_t burn = 0;
    std::uint8_t user_remove = 0;  // the player may remove it
    std::uint8_t vegetation = 0;
};

// Texts "/name", "/sprite", "/anim", "/menu"; `category`; `size`; `cost`,
// `icon`, `capacity`; `rating`; `path_flag`; `build_on`; the flags `collide`,
// `clean`, `repair`, `burn`, `user_remove`, `vegetation`, `water`, in this
// order (each must be a boolean).
void ParseSceneryRecord(SceneryDefinition& record, const nlohmann::json& entry);

}  // namespace tdm::content
