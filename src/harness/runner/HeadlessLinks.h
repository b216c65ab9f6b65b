// What the harness calls of the headless simulation, which the program links
// in beside it: record and replay, the world-hash checkpoints. The program
// fills the record at start-up; a null entry means the service is absent
// (its commands are then unrecognised, its start-up and reset steps skipped).
// Main thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tdm::test {

// One frame of a scripted replay: 0 wait for the next frame, 1 run `steps`
// game steps now, 2 finished.
struct ReplayStep {
    std::int32_t code = 2;
    std::int32_t steps = 0;
};

using HeadlessCommand = bool (*)(std::string_view name, const std::vector<std::string>& args);

struct HeadlessLinks {
    // The world-hash checkpoint counters.
    struct CheckpointStats {
        std::uint32_t taken = 0;
        std::uint32_t deferred = 0;
        std::uint8_t pending = 0;
    };

    void (*initRecordReplay)(const std::filesystem::path& game_directory) = nullptr;
    void (*setReplayBaseDirectory)(const std::filesystem::path& script) = nullptr;
    void (*worldHashDirectory)(const std::filesystem::path& game_directory) = nullptr;
    void (*resetWorldHashState)() = nullptr;
    ReplayStep (*replayScriptStep)(const std::vector<std::string>& args) = nullptr;
    HeadlessCommand worldHashCommand = nullptr;  // "world-hash"
    HeadlessCommand recordCommand = nullptr;     // "record"
    // After every step of "step": false stops the step loop early. Null:
    // every step runs.
    bool (*worldHashCheckpointTick)() = nullptr;
    // Null: nothing taken, deferred or pending.
    CheckpointStats (*worldHashCheckpointStats)() = nullptr;
};

void SetHeadlessLinks(const HeadlessLinks& links);
[[nodiscard]] const HeadlessLinks& GetHeadlessLinks();

}  // namespace tdm::test
