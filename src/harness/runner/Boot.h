// The commands that move the game core where a test wants it:
// "boot-gameplay" (a sandbox or campaign island, or a saved slot),
// "next-state", "world-script-change", and the game speed commands
// "speed-table", "speed" and "speed-level". Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tdm::game {
class Game;
}

namespace tdm::test {

// False for any name but the six.
bool BootCommand(std::string_view name, const std::vector<std::string>& args);

// The settled count reset, sandbox or campaign scenarios selected, the
// island's index (island - 1) selected and the load-game state requested;
// the load runs in the following updates.
void BootGameplay(game::Game& game, bool sandbox, std::int32_t island);

// The campaign number of the last "boot-gameplay scenario", 0 after a
// sandbox boot and when a script starts.
[[nodiscard]] std::int32_t BootedScenarioNumber();
void ResetBootedScenarioNumber();

// The slot form of "boot-gameplay" (a slot number or "last"), which the save
// and load commands provide (BootSavedSlot unless replaced); null: that form
// fails with its line. Returns the one replaced.
using SlotBoot = void (*)(const std::string& slot);
SlotBoot SetSlotBoot(SlotBoot boot);

}  // namespace tdm::test
