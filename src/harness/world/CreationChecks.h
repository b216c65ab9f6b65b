// The world creation rule checks of the test harness: payloads with chosen
// values go through the world's creation path, and each rule the new
// objects must follow is logged as one labelled PASS or FAILED line
// ("autotest: PASS world-create-building <label>").
//
// "world-create-building" makes four bars in the four rotations (the
// footprint, sprite direction, age, power, serve point, queue direction,
// price and beer overrides, the broken start and the building list's
// order), then a generator, a cafe and checks the scenario's hotels.
// "world-create-props" makes benches, litter up to the cap, a cafe table
// and a jet-ski (rating, owner, direction clamps, the litter cap, stored
// fields). Both need settled gameplay and no arguments. Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "content/BuildingDefinition.h"
#include "object/WorldPoint.h"

namespace tdm::world {
struct BuildingCreation;
}

namespace tdm::test {

void LogWorldCreateBuilding(bool pass, std::string_view label);
void LogWorldCreateProps(bool pass, std::string_view label);

// Logs whether `point` is the footprint offset point of `offset` for the
// payload's tile and rotation and the definition's size, at the terrain
// height of that point's tile (floats compared exactly).
void CheckFootprintPoint(object::WorldPoint point, const world::BuildingCreation& payload,
                         const content::BuildingDefinition& definition, const content::Int16Pair& offset,
                         std::string_view label);

// The handlers: false for any name but their own, else true.
[[nodiscard]] bool WorldCreateBuildingCheck(std::string_view name, const std::vector<std::string>& args);
[[nodiscard]] bool WorldCreatePropsCheck(std::string_view name, const std::vector<std::string>& args);

}  // namespace tdm::test
