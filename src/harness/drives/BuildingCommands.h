// The building commands ("building-list", "-visits", "-age", "-price",
// "-demolish", "-hire-staff", "-dismiss-staff", "-poll-flag", "-state") and
// the probe family "building-state-<digit>". Number words are read with the
// standard conversions, which throw. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tdm::building {
struct Building;
}

namespace tdm::test {

// A text of digits only is an object id; anything else (the empty text
// included) a name compared exactly. The first match in object-manager
// order; null for none.
[[nodiscard]] building::Building* FindBuilding(const std::string& text);
// Every non-empty entry of the object manager's building list.
[[nodiscard]] std::vector<building::Building*> CollectBuildings();
// An empty filter, or the same length and equal with A-Z folded only.
[[nodiscard]] bool BuildingNameMatches(const building::Building& building, std::string_view filter);

// True for the nine names whatever their arguments.
bool BuildingCommand(std::string_view name, const std::vector<std::string>& args);

// "building-state-" and one character c: the buildings in state c - '0'.
bool ReadBuildingStateProbe(std::string_view name, double& value);

}  // namespace tdm::test
