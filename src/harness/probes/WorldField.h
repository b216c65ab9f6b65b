// Probe readers of one field of the running world's clock, power or
// finances: false while no world exists, else the field widened to double.
#pragma once

#include "context/GameContext.h"
#include "harness/probes/ProbeRegistry.h"
#include "world/World.h"

namespace tdm::test {

template <typename Part>
Part& WorldPart(world::World& world);
template <>
inline world::Clock& WorldPart<world::Clock>(world::World& world) {
    return world.clock;
}
template <>
inline world::Power& WorldPart<world::Power>(world::World& world) {
    return world.power;
}
template <>
inline world::Finances& WorldPart<world::Finances>(world::World& world) {
    return world.finances;
}

template <typename Part, typename Value>
ProbeReader WorldField(Value Part::*member) {
    return ObjectProbe<world::World>(&game::GetWorld, [member](world::World& world, double& value) {
        value = static_cast<double>(WorldPart<Part>(world).*member);
        return true;
    });
}

}  // namespace tdm::test
