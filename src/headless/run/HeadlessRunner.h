// The headless runner: its start-up registration, the dispatch by the
// headless file, and the script run with its list loop and frame loop.
//
// A script or ".list" (TDM_SCRIPT set) runs through the harness: every
// frame is one update, drawn only around a state switch or a pending GUI
// screen; the run ends when the harness stops it ("quit", an aborted wait,
// refusals) or has nothing left to run. ".chaos" and ".bot" files go to
// their runners' slots; anything else is a replay run. Every result line
// goes through SimPrint ("tdm-sim: "). Exit codes: 0 passed, 5 not carried
// out or cut short, 6 failures found.
//
// Main thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>

namespace tdm::game {
class Game;
}

namespace tdm::headless {

inline constexpr int kHeadlessPassed = 0;
inline constexpr int kHeadlessAborted = 5;
inline constexpr int kHeadlessFailed = 6;

// Steady-clock milliseconds since `start` (nanoseconds / 1e6).
[[nodiscard]] double MillisecondsSince(std::chrono::steady_clock::time_point start);

// The kind of run a headless file asks for.
enum class HeadlessRunKind { kScript, kChaos, kBot, kReplay };
// The script flag first, then the ".chaos" and ".bot" endings (ASCII letters
// folded), else a replay.
[[nodiscard]] HeadlessRunKind HeadlessRunKindOf(bool script, std::u16string_view file);

// The runners of the bot and chaos runs, which their owners install; null:
// "FAILED no %s runner" (5).
using GameRunner = int (*)(game::Game& game);
void SetBotRunner(GameRunner runner);
void SetChaosRunner(GameRunner runner);

// The init step: installs DispatchHeadlessRun as the headless runner; for a
// headless run that is not a script, the crash watchdog (".chaos") and the
// script random and fixed-step hooks. False stops the start-up.
[[nodiscard]] bool RegisterHeadlessRunner();

// The exit code of the headless run (see the header comment).
int DispatchHeadlessRun();

// One update (the watchdog's heartbeat first) and one draw of the game core.
void HeadlessTick(game::Game& game);
void HeadlessDraw(game::Game& game);

int RunHeadlessScript(game::Game& game);
int RunHeadlessScriptList(game::Game& game);
// The intro state requested, one update and one draw, the clock restarted.
void ResetForNextScript(game::Game& game);

}  // namespace tdm::headless
