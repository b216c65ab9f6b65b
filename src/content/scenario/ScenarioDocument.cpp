/*
 * Loads a scenario in two stages: ReadScenario checks the name, opens the scenario document, takes
 * the map key from it and opens that map's document, then ConvertScenarioDocuments turns the pair
 * into one ScenarioData. The map file cannot be located until the scenario document has been read.
 * Failures travel as exceptions from the conversion and its helpers up to ReadScenario, which
 * turns them into the error text and a false return.
 */
#include "content/scenario/ScenarioDocument.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include "content/CatalogReader.h"
#include "content/EngineNumbers.h"
#include "content/scenario/LegacyScenarioPaths.h"
#include "foundation/ContentKey.h"
#include "foundation/DataPack.h"
#include "foundation/SchemaSet.h"

namespace tdm::content {

namespace {

std::vector<std::string> Texts(const nlohmann::json& list) {
    std::vector<std::string> texts;
    for (const nlohmann::json& element : list) {
        texts.push_back(element.get<std::string>());
    }
    return texts;
}

}  // namespace

bool ReadScenario(const std::filesystem::path& pack_root, std::string_view name, ScenarioData& scenario,
                  std::string& error) {
    error.clear();
    if (!foundation::IsContentKey(name)) {
        error = "scenario name " + nlohmann::json(std::string(name)).dump() + " is not a content key";
        return false;
    }
    const std::string relative = "scenarios/" + std::string(name) + "/scenario.json";
    const std::filesystem::path path = foundation::ResolvePackPath(pack_root, relative);
    try {
        // One registry serves both reads, so the schemas are set up once per call and not once per
        // document.
        const json_schema::Registry registry = json_schema::BuildCatalogSchemaRegistry();
        const nlohmann::json document = ReadCatalogDocument(path, "tdm.scenario", registry);
        // The schema holds "map" to the key form, so it names one directory under maps/.
        const std::string map_key = document.at("map").get<std::string>();
        const std::filesystem::path map_path =
            foundation::ResolvePackPath(pack_root, std::filesystem::path("maps") / map_key / "map.json");
        const nlohmann::json map = ReadCatalogDocument(map_path, "tdm.map", registry);
        // The conversion can throw halfway through, for example on a map without water_anim.
        // Building into a local and moving it over afterwards is what keeps the caller's scenario
        // whole.
        ScenarioData read = ConvertScenarioDocuments(document, map, name);
        scenario = std::move(read);
        return true;
    } catch (const std::exception& e) {
        error = path.string() + ": " + e.what();
        return false;
    }
}

ScenarioData ConvertScenarioDocuments(const nlohmann::json& s, const nlohmann::json& m, std::string_view name) {
    ScenarioData data;
    data.name = std::string(name);
    data.title = s.at("title").get<std::string>();
    // value() supplies the empty default only when the key is missing; a member of the wrong type
    // still throws.
    data.description = s.value("description", std::string());
    data.objectives_title = s.value("objectives_title", std::string());
    if (s.contains("status_texts")) {
        const nlohmann::json& status = s.at("status_texts");
        data.status_title = OptionalTextMember(status, "title");
        data.status_area = OptionalTextMember(status, "area");
        data.status_temperature = OptionalTextMember(status, "temperature");
        data.status_weather = OptionalTextMember(status, "weather");
        data.status_hazards = OptionalTextMember(status, "hazards");
    }
    if (s.contains("objectives")) {
        for (const nlohmann::json& objective : s.at("objectives")) {
            data.objective_texts.push_back(objective.at("text").get<std::string>());
        }
    }
    if (s.contains("messages")) {
        data.suppressed_messages = Texts(s.at("messages"));
    }
    data.available_buildings = Texts(s.at("available_buildings"));

    // The map key has to be in place before the legacy paths are built from it: the key "isla"
    // gives data/Scenario/isla/isla.biz for the table and data/Scenario/isla/islagrid.dat for the
    // grid. The script path is derived from the scenario's own name instead, so it does not follow
    // the map.
    data.map = s.at("map").get<std::string>();
    data.legacy_map_table_path = LegacyMapFilePath(data.map, ".biz");
    data.legacy_script_path = LegacyScriptPath(name);
    data.legacy_height_path = LegacyMapFilePath(data.map, "height.tga");
    data.legacy_grid_path = LegacyMapFilePath(data.map, "grid.dat");
    data.legacy_water_anim_path = LegacyWaterAnimPath(m.at("water_anim").get<std::string>());
    // A boolean counts as 0 or 1; a number beyond the float range is refused
    // rather than converted, which would be undefined.
    const nlohmann::json& height_scale = m.at("height_scale");
    if (height_scale.is_boolean()) {
        data.height_scale = height_scale.get<bool>() ? 1.0f : 0.0f;
    } else {
        ReadEngineFloat(data.height_scale, height_scale);
    }
    ReadEngineInt32(data.depth_plane_offset, m.at("depth_plane_offset"));
    ReadEngineInt32(data.depth_slant_offset, m.at("depth_slant_offset"));

    // Both coordinates are taken with at(), so a list of fewer than two elements throws.
    const nlohmann::json& start_view = s.at("start_view");
    ReadEngineInt32(data.start_view_x, start_view.at(0));
    ReadEngineInt32(data.start_view_y, start_view.at(1));
    data.guests = s.at("guests").get<std::string>();
    if (s.contains("tilesets")) {
        const nlohmann::json& tilesets = s.at("tilesets");
        data.pavement_tileset = OptionalTextMember(tilesets, "pavement");
        data.beach_edge_tileset = OptionalTextMember(tilesets, "beach_edge");
    }
    if (s.is_object() && s.contains("radar")) {
        const nlohmann::json& radar = s.at("radar");
        // The record is filled locally and stored only once the image and both coordinates have
        // been read, so a radar that is present is also complete.
        ScenarioRadar record;
        record.image = radar.at("image").get<std::string>();
        const nlohmann::json& pos = radar.at("pos");
        ReadEngineInt32(record.x, pos.at(0));
        ReadEngineInt32(record.y, pos.at(1));
        data.radar = std::move(record);
    }
    data.progress_dialog = OptionalTextMember(s, "progress_dialog");
    return data;
}

// An explicit null counts as present and so throws when it is converted to text; only a missing
// key, or a value that is not an object, gives nullopt.
std::optional<std::string> OptionalTextMember(const nlohmann::json& value, const char* member) {
    if (!value.is_object() || !value.contains(member)) {
        return std::nullopt;
    }
    return value.at(member).get<std::string>();
}

}  // namespace tdm::content
