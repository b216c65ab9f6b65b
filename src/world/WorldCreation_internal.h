// Helpers the world's creation and message files share.
#pragma once

#include <cstdint>
#include <string_view>

namespace tdm::world {

class World;

// Whether a scenery name counts as litter: it contains "Litter" in any letter case.
bool IsLitterName(std::string_view name);

// Posts a change-state message from the world (sender -2) to an object.
void PostChangeState(World& world, std::int32_t receiver, std::int32_t state);

}  // namespace tdm::world
