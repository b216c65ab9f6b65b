// The scenario-outcome latch that the world script's ShowMenu command feeds:
// one process-wide value, 0 while the scenario runs, then the first outcome
// a menu name gives (1 won, 2 lost) until the bot runner resets it.
//
// The latch is read and written on the main thread; it is atomic only so
// that a watchdog may read it.
#pragma once

#include <cstdint>

namespace tdm::world {

// The outcome a menu name stands for: 1 for "ScenarioWon" and "GameWon", 2 for
// "ScenarioLost", 0 for any other name (exact comparison) and for null.
std::uint8_t MenuScenarioOutcome(const char* menu);
// "won" for 1, "lost" for 2, "running" otherwise.
const char* BotResultText(std::uint8_t outcome);

// Latches the menu's outcome when it is not 0 and nothing is latched yet, and
// logs "scenario: won|lost (ShowMenu <menu>)"; later outcomes change nothing.
// A null name does nothing.
void RecordScenarioResult(const char* menu);
std::uint8_t ScenarioOutcome();
void ResetScenarioOutcome();

}  // namespace tdm::world
