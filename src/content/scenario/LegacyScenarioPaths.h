// The original game's file paths that a scenario still stands for.
//
// The world constructor keys the map, script and water data of a scenario by
// the paths the original game used ("data/Scenario/..." and
// "data/wateranims/..."), so the scenario reader derives them from the
// converted documents. The mixed case of "data/Scenario/" and "WaterAnim" is
// kept exactly; keys and names are inserted as they are. Pure functions.
#pragma once

#include <string>
#include <string_view>

namespace tdm::content {

// "data/Scenario/" + map + "/" + map + suffix: the suffix follows the map key
// without a separator ("island1height.tga").
std::string LegacyMapFilePath(std::string_view map, std::string_view suffix);

// The stem of the scenario's script directory: a name beginning with
// "sandbox" becomes "sandscenario" + the rest ("sandbox" alone gives
// "sandscenario"); any other name loses its first byte behind "scenario"
// ("s3" gives "scenario3").
std::string LegacyScenarioStem(std::string_view name);

// "data/Scenario/" + stem + "/" + stem + ".lgc" for the name's stem.
std::string LegacyScriptPath(std::string_view name);

// "data/wateranims/WaterAnim" + the rest after "water/" + ".bin", whatever the
// rest is (also nothing). Throws std::runtime_error "water_anim <value> is not
// water/<n>" for a value that does not begin with "water/".
std::string LegacyWaterAnimPath(std::string_view water_anim);

}  // namespace tdm::content
