// The standalone host's road from a good start-up to the end of the process:
// the platform main, WinMain, the start-up loop (loop A) and the frame loop
// (loop B), and the shutdown.
//
// PlatformMain builds the static tables and checks them, then runs WinMain
// with the show command. WinMain takes the single-instance lock first (held
// elsewhere: a windowed host logs "platform-main: WinMain quits (another
// instance holds the lock)" and returns 0; a headless one also prints
// "tdm-sim: FAILED another instance holds the lock" and returns 5), runs the
// headless game instead of a window in headless runs, else loads the game
// parameters, opens the hidden "Lidoria" window, shows it, builds the game
// core and runs loop A and loop B until the pump reports a quit, shuts down
// and returns 0 (or the exit code a script run left).
//
// Main thread only.
#pragma once

#include <cstdint>

#include "tidemoor/GameCore.h"

namespace tdm::game {
class Game;
}

namespace tdm::program {

// The host's entry into the game; WinMain's result.
std::int32_t PlatformMain();

std::int32_t WinMain(std::int32_t show_command);

// One step of loop A; true while the loop goes on: while the intro movie
// plays (the step has waited 2 ms); else it finishes the game core's
// construction, hands the movie's result to the test harness and ends.
bool RunStartupStep();
// The intro movie's result into the test harness's record.
void CopyIntroMovieResult();

// One frame of loop B; false ends the loop.
bool RunFrame();

// Runs `entry` on the game between the frame-timing start and stop and stores
// the elapsed kilo-ticks in the game's timing slot.
void RunTimed(void (*entry)(game::Game*), game::Game* game, TimingSlot slot);

// Releases what WinMain created: the game core and its parameters, the
// window, the instance lock.
void PlatformShutdown();

// The exit code a script run leaves for WinMain to return after loop B
// (none: 0). Set by the test harness.
void SetScriptExitCode(std::int32_t code);

// The start-up step: installs PlatformMainReport as the driver of
// "PlatformMainCalls" and the static-init report; true.
bool InstallPlatformMainReport();

// Logs "autotest: platform-main cpp-entry=%u cpp-winmain=%u".
void PlatformMainReport(std::int32_t repeat);

}  // namespace tdm::program
