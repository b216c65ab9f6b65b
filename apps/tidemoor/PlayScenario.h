// A scenario played without a window on a fixed clock: the program's
// start-up over a game directory, the game core, the in-game state entered
// for one scenario and a number of frames of 1/30 s each, updated and drawn;
// each frame gives the world the game time a frame of the window at 30
// frames a second gives it.
// The `tdm-play` tool and the start-up benchmark run it; the report shows
// the world once per game hour.
//
// Main thread, once per process (the start-up runs once per process).
#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>

namespace tdm::program {

struct PlayRequest {
    // The index in the campaign's list, or in the sandbox list.
    std::int32_t scenario = 0;
    bool sandbox = false;
    // Frames after the switch into the in-game state; at least 1.
    std::int64_t frames = 1;
    // Writes a line per game hour when set.
    bool report = false;
};

// `game_directory` as OpenLogAndStart takes it. Returns the start-up's result
// when it fails, 6 when no world could be entered, else 0; the game core and
// the game parameters are released again.
std::int32_t PlayScenario(std::u16string_view game_directory, const PlayRequest& request, std::ostream& report);

}  // namespace tdm::program
