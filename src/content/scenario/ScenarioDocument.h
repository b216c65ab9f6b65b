// One scenario as the world constructor needs it.
//
// A scenario is described by "scenarios/" + name + "/scenario.json"
// ("tdm.scenario": texts, objectives, the map, the guest set, the available
// buildings, the start view and optional GUI details) and by the document of
// its map, "maps/<map>/map.json" ("tdm.map"), of which only the water
// animation, the height scale and the two depth offsets are read here; the map
// document reader takes the rest. Both are validated against their embedded
// schemas and converted into one ScenarioData, which also carries the original
// game's file paths the world still uses as keys (LegacyScenarioPaths.h).
//
// The world constructor reads a scenario once per world; nothing is cached.
// Main thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tdm::content {

// The scenario's radar picture and its place on screen.
struct ScenarioRadar {
    std::string image;
    std::int32_t x = 0;
    std::int32_t y = 0;
};

struct ScenarioData {
    std::string name;  // the name the caller asked for (the directory), not the document's "id"
    std::string title;
    std::string description;       // empty when absent
    std::string objectives_title;  // empty when absent
    std::optional<std::string> status_title;
    std::optional<std::string> status_area;
    std::optional<std::string> status_temperature;
    std::optional<std::string> status_weather;
    std::optional<std::string> status_hazards;
    std::vector<std::string> objective_texts;
    std::vector<std::string> suppressed_messages;  // feedback message types silenced in this scenario
    std::vector<std::string> available_buildings;
    std::string map;
    std::string legacy_map_table_path;  // data/Scenario/<map>/<map>.biz
    std::string legacy_script_path;     // data/Scenario/<stem>/<stem>.lgc
    std::string legacy_height_path;     // data/Scenario/<map>/<map>height.tga
    std::string legacy_grid_path;       // data/Scenario/<map>/<map>grid.dat
    std::string legacy_water_anim_path; // data/wateranims/WaterAnim<n>.bin
    float height_scale = 0.0f;
    std::int32_t depth_plane_offset = 0;
    std::int32_t depth_slant_offset = 0;
    std::int32_t start_view_x = 0;
    std::int32_t start_view_y = 0;
    std::string guests;  // the key of guests/<key>.json
    std::optional<std::string> pavement_tileset;
    std::optional<std::string> beach_edge_tileset;
    std::optional<ScenarioRadar> radar;
    std::optional<std::string> progress_dialog;  // the name of a GUI dialog
};

// Reads the scenario `name` and its map from the pack (through the mod
// overlay). The name can come from a save, so it must be a content key (a-z,
// 0-9, '_') before any path is built from it. `error` is cleared on entry.
// True: `scenario` is replaced. False: `scenario` is untouched and `error` is
// "scenario name <quoted name> is not a content key", or the scenario
// document's path, ": " and the message (also when the map document failed;
// the message then names the map's path).
[[nodiscard]] bool ReadScenario(const std::filesystem::path& pack_root, std::string_view name, ScenarioData& scenario,
                                std::string& error);

// The conversion of a validated scenario document and its map document.
// Throws at the first problem: the JSON library's errors for a missing key, a
// wrong type or an index out of range (also for map members the schema leaves
// optional: water_anim, height_scale and the depth offsets are required
// here), LegacyWaterAnimPath's message, or "number outside engine range:
// <value>" for an integer that does not fit 32 bits or a height scale beyond
// the 32-bit float range.
ScenarioData ConvertScenarioDocuments(const nlohmann::json& scenario, const nlohmann::json& map, std::string_view name);

// Absent when `value` is not an object or lacks the member; else the member's
// text (a member that is not a string throws the JSON library's type error).
std::optional<std::string> OptionalTextMember(const nlohmann::json& value, const char* member);

}  // namespace tdm::content
