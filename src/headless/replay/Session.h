// Record and replay sessions of test scripts.
//
// `record <file> [save <path>] [every N]` ... `record end` turns a played
// game into a replay file: from the next world entry on, every gameplay
// command the command queue applies or rejects is written down with its
// tick, and a world-hash checkpoint is taken every N ticks (100 unless given)
// and at the end. `replay <file> [allow-mismatch]` sets the seed and the
// fixed step of a replay file, boots its scenario or loads its save, feeds
// the recorded commands at their ticks from the next world entry on
// (discarding anything else submitted), compares the world hash at every
// recorded checkpoint and ends with a verdict line.
//
// Both are carried by one tick listener, Session, which the command queue
// notifies while it is installed (exactly while a session is armed or
// running). States: idle -> armed (a command started it) -> running (the
// queue entered a world) -> idle (the recording was written, the replay
// finished) or failed (world left, out of order, no hash, cannot write,
// commands pending at `record end`) -> idle (the replay's end, or the failed
// `record end`). A failed session keeps its counters until the next arm.
//
// Files: a record file names a file below the record directory (the game
// directory), a replay file one below the replay directory (the running
// script's directory); both, and a save path, must be relative paths that
// stay below it (no "..", no root), else the command fails with "needs a
// relative path without ..".
//
// Every line goes to the log; verdict lines begin "autotest: PASS " or
// "autotest: FAILED ". The harness is reached through HarnessLink (seed,
// fixed step, boot, save loading). Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "context/commands/CommandQueue.h"
#include "headless/replay/Replay.h"
#include "headless/run/WorldHashCheckpoints.h"

namespace tdm::test {

// The answer of ReplayCommand for one frame of a waiting `replay`.
struct ReplayCommandResult {
    enum Action : std::int32_t { kWait = 0, kStep = 1, kFinished = 2 };
    std::int32_t action = kFinished;
    std::int32_t steps = 0;  // frames to run first (kStep), at most 1000
};

class Session final : public game::TickListener {
public:
    enum class State : std::uint8_t { kIdle = 0, kArmed = 1, kRunning = 2, kFailed = 3 };

    // The world-hash checkpoint of a tick: snapshot file, hash, dump and
    // number, or nothing (the reason logged).
    using CheckpointTaker = std::optional<headless::TakenCheckpoint> (*)(std::uint64_t tick);

    explicit Session(CheckpointTaker taker = &headless::TakeWorldHashCheckpoint) : taker_(taker) {}
    ~Session() override;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The process-wide session the harness commands use.
    static Session& Instance();

    // ---- The harness side.
    // The record directory and the replay directory (see the header).
    void InitDirectories(const std::filesystem::path& game_directory);
    // The replay directory becomes the script's directory (absolute; a
    // conversion error is thrown as std::filesystem::filesystem_error) and
    // the next `replay` starts afresh.
    void SetBaseDirectory(const std::filesystem::path& script);
    void StartRecording(const std::vector<std::string>& args);
    void EndRecording();
    // One frame of the `replay` command (its first call starts it).
    ReplayCommandResult ReplayFrame(const std::vector<std::string>& args);

    // ---- The command queue's listener.
    void OnWorldEntered() override;
    void OnWorldLeft(std::uint32_t tick) override;
    void OnTick(std::uint32_t tick, std::vector<game::GameCommand>& commands) override;
    void OnCommand(std::uint32_t tick, const game::GameCommand& command, bool applied) override;

    // ---- Read by tests and reports.
    [[nodiscard]] State state() const { return state_; }
    [[nodiscard]] bool recording() const { return recording_; }
    [[nodiscard]] std::uint32_t ticks() const { return ticks_; }
    [[nodiscard]] std::uint32_t checkpoints() const { return checkpoints_; }
    [[nodiscard]] std::uint32_t mismatches() const { return mismatches_; }
    [[nodiscard]] std::uint32_t ignored() const { return ignored_; }
    [[nodiscard]] const std::filesystem::path& recordDirectory() const { return recordDirectory_; }
    [[nodiscard]] const std::filesystem::path& replayDirectory() const { return replayDirectory_; }

private:
    void Reset();
    void Install();
    void Uninstall();
    void Fail(const std::string& message);
    bool RecordCheckpoint(std::uint32_t tick);
    void CompareCheckpoint(const headless::ReplayCheckpoint& checkpoint);
    bool StartReplay(const std::vector<std::string>& args);
    void FinishReplay();
    [[nodiscard]] const char* Kind() const { return recording_ ? "record" : "replay"; }
    [[nodiscard]] std::string FileName() const;

    CheckpointTaker taker_;
    std::filesystem::path recordDirectory_;
    std::filesystem::path replayDirectory_;
    bool replayStarted_ = false;
    bool installed_ = false;

    State state_ = State::kIdle;
    bool recording_ = false;
    std::filesystem::path file_;
    std::optional<headless::ReplayBuilder> builder_;
    std::uint32_t every_ = 100;
    headless::Replay replay_;
    std::optional<headless::ReplayCursor> cursor_;
    bool allowMismatch_ = false;
    std::uint32_t checkpoints_ = 0;
    std::uint32_t mismatches_ = 0;
    std::uint32_t firstMismatchTick_ = 0;
    std::uint32_t differingSections_ = 0;
    std::uint32_t ignored_ = 0;
    std::uint32_t ticks_ = 0;
    std::uint32_t applied_ = 0;
    std::uint32_t rejected_ = 0;
};

// The harness's entries to the process-wide session.
// False for any word but "record"; "record end" ends a recording, any other
// arguments start one. True whatever the outcome (log lines).
bool RecordCommand(std::string_view name, const std::vector<std::string>& args);
ReplayCommandResult ReplayCommand(const std::vector<std::string>& args);
void InitReplayDirectories(const std::filesystem::path& game_directory);
void SetReplayBaseDirectory(const std::filesystem::path& script);

// An absolute argument (a root, a drive letter with a colon and a separator,
// a root name such as a network share) stands for itself; anything else is
// joined to `directory`.
[[nodiscard]] std::filesystem::path ResolveReplayPath(const std::filesystem::path& directory,
                                                      std::string_view file);

// The harness's fixed step as a float, when it is above 0 and its shortest
// float text reads back as exactly the same double.
[[nodiscard]] std::optional<float> RecordableFixedDt(double fixed_dt);

}  // namespace tdm::test
