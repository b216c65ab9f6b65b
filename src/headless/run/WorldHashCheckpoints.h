// World-hash checkpoints of scripted runs: the "world-hash" command, the
// periodic checkpoint after every harness step, and the snapshot files
// ("checkpoint-<n>.tsv", the world dump byte for byte) beside the log lines.
// A periodic checkpoint that falls due while the game changes state waits
// for settled gameplay and is counted as deferred.
//
// One process-wide state; main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tdm::headless {

// A checkpoint interval: decimal digits only (the whole text), within 32
// bits, above 0; nothing otherwise.
[[nodiscard]] std::optional<std::uint32_t> ParseCheckpointInterval(std::string_view text);

// Writes a dump text to a file in binary mode (an existing one replaced);
// false when it cannot be opened or written.
bool WriteDumpFile(const std::filesystem::path& path, const std::string& dump);

// The snapshot directory: TDM_WORLD_HASH_DIR when set and not empty, else
// "world-hashes" in `base`. Not created here.
void WorldHashDirectory(const std::filesystem::path& base);
[[nodiscard]] const std::filesystem::path& WorldHashSnapshotDirectory();

// The previous hash, the interval, the counters and the pending checkpoint
// back at their start (a listed script starts); the directory stays.
void ResetWorldHashState();

// False for any word but "world-hash"; otherwise carries the command out and
// returns true (outcomes are log lines).
bool WorldHashCommand(std::string_view name, const std::vector<std::string>& args);

// After every simulated step; false stops the stepping (a refused hash or a
// snapshot that could not be written).
[[nodiscard]] bool WorldHashCheckpointTick();

// One checkpoint: hash, snapshot file, log line, then the expectation
// ("=<16 hex>", "expect-same", "expect-different" or empty). `dump_out`
// receives the dump when given.
bool WriteWorldHashCheckpoint(std::string_view expectation, std::uint64_t steps, std::string* dump_out);

struct TakenCheckpoint {
    std::uint64_t hash = 0;
    std::string dump;
    std::uint32_t number = 0;
};
// The directory created, then one checkpoint; nothing on failure.
[[nodiscard]] std::optional<TakenCheckpoint> TakeWorldHashCheckpoint(std::uint64_t steps);

struct CheckpointStats {
    std::uint32_t checkpoints = 0;
    std::uint32_t deferred = 0;
    bool pending = false;
};
[[nodiscard]] CheckpointStats WorldHashCheckpointStats();

}  // namespace tdm::headless
