// The bot run: the run kind of a ".bot" headless file. It reads the run file
// and its plan, seeds the game random generator, sets the fixed step, boots
// the scenario and waits for settled gameplay; then, tick by tick for up to
// max-ticks, it lets the registered bot act every period on a fresh world
// snapshot, prints and pushes the bot's commands, and stops early once the
// world script has shown the scenario's outcome. It prints progress every
// 5000 ticks, one sample per game hour, the end line with the world hash,
// and "PASS" when the outcome is the expected one.
//
// Exit codes: 0 PASS, 6 FAILED with another outcome, 5 for every failure
// before the end line. Never draws. Main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tdm::game {
class Game;
}

namespace tdm::bot {

// The code whose result text ("running", "won", "lost") is `text`, exactly.
[[nodiscard]] std::optional<std::uint8_t> ParseOutcome(std::string_view text);

// The hour-sample state of a run: the last (day, whole hour) printed.
struct HourSample {
    std::int32_t day = -1;
    std::int32_t hour = -1;
};

// One "sample ..." line when the live world's (day, whole hour) differs from
// `state` (then stored), followed by the guest diagnostics; nothing without
// a world or a player.
void PrintHourlySample(std::uint32_t tick, HourSample& state);

// The world state hash text of the live world, "none" when it fails.
[[nodiscard]] std::string WorldHashText();

// The run of the launch options' headless file.
int RunBot(game::Game& game);

}  // namespace tdm::bot
