// The headless replay run: the scenario or save a replay file names, played
// tick by tick with its recorded commands, hashed at tick 0, at every
// checkpoint and at the end tick, and compared with the recorded hashes.
// Lines go through SimPrint; 0 without mismatch, 6 with mismatches, 5 for
// every "FAILED" line that ends the run early. Never draws.
//
// TDM_HEADLESS_DUMP names a directory that receives "tick-<j>.tsv", the
// dump each hashed tick's hash was computed from. Main thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "headless/replay/Replay.h"

namespace tdm::game {
class Game;
}

namespace tdm::headless {

// The largest replay file read, in bytes.
inline constexpr std::uintmax_t kReplayFileMax = 64u * 1024u * 1024u;

// The replay of a file, or nothing after its one FAILED line.
[[nodiscard]] std::optional<Replay> ReadHeadlessReplay(const std::filesystem::path& path);

// Queues the save the start name names (a path relative to the game
// directory, never leaving it); false after its FAILED line.
[[nodiscard]] bool StartFromSave(const std::string& name);

// The run of the launch options' headless file.
int RunHeadlessReplay(game::Game& game);

}  // namespace tdm::headless
