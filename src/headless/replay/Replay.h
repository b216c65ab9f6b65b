// Replay files: the text record of one deterministic game (how it starts,
// the seed, the fixed step, the hash schema, the gameplay commands by tick,
// the world hashes expected at chosen ticks, the end tick), its reader and
// writer, the builder that keeps the ordering rules, the command cursor of a
// run and the scenario designator shared by every run file.
//
// Format ("\n" lines, a "\r" before it ignored, each line trimmed; empty lines
// and "#" lines are comments anywhere):
//   TDM-replay 1
//   start scenario|save <percent-encoded name>
//   seed <u32>
//   fixed-dt <float above 0>
//   hash-schema <i32>
//   @<tick> hash <16 hex> [<section>=<8 hex>/<fields> ...]   (checkpoint)
//   @<tick> <command text>                                   (command)
//   end <tick>
// Several commands may share a tick; a checkpoint comes before the commands
// of its tick, two checkpoints never share one; the end lies after every
// command and at or after the last checkpoint. What WriteReplay writes,
// ParseReplay reads back into an equal record. Pure; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "context/commands/GameCommand.h"
#include "headless/dump/WorldHash.h"

namespace tdm::headless {

enum class StartKind : std::int32_t { kScenario = 0, kSave = 1 };

struct TickCommand {
    std::uint32_t tick = 0;
    game::GameCommand command;
};

struct ReplayCheckpoint {
    std::uint32_t tick = 0;
    std::uint64_t hash = 0;
    SectionHashes sections{};  // all zero without sections
    bool hasSections = false;
};

struct Replay {
    StartKind startKind = StartKind::kScenario;
    std::string startName;  // never empty
    std::uint32_t seed = 0;
    float fixedDt = 0.0f;   // above 0
    std::int32_t hashSchema = 0;
    std::vector<TickCommand> commands;
    std::vector<ReplayCheckpoint> checkpoints;
    std::uint32_t endTick = 0;
};

// Builds a replay in order; an operation that would break the ordering rules
// is refused (false) and changes nothing.
class ReplayBuilder {
public:
    ReplayBuilder(StartKind kind, std::string start_name, std::uint32_t seed, float fixed_dt,
                  std::int32_t hash_schema);

    bool AddCommand(std::uint32_t tick, const game::GameCommand& command);
    // `sections` null: a checkpoint without section hashes.
    bool AddCheckpoint(std::uint32_t tick, std::uint64_t hash, const SectionHashes* sections);
    bool SetEnd(std::uint32_t tick);
    [[nodiscard]] Replay Finish() const;

private:
    Replay replay_;
    std::uint32_t lastCommandTick_ = 0;
    bool hasCommand_ = false;
    std::uint32_t lastCheckpointTick_ = 0;
    bool hasCheckpoint_ = false;
    bool ended_ = false;
};

// The commands of a replay in file order, handed out by tick.
class ReplayCursor {
public:
    explicit ReplayCursor(const Replay& replay) : replay_(replay) {}
    // Every command not yet handed out whose tick is at most `tick`.
    [[nodiscard]] std::vector<const TickCommand*> TakeUpTo(std::uint32_t tick);

private:
    const Replay& replay_;
    std::size_t next_ = 0;
};

// The checkpoint of exactly that tick, or null (binary search).
[[nodiscard]] const ReplayCheckpoint* FindCheckpoint(const Replay& replay, std::uint32_t tick);

// The record, or nothing with "line <n>: <message>" in `error` (when given).
[[nodiscard]] std::optional<Replay> ParseReplay(std::string_view text, std::string* error);
[[nodiscard]] std::string WriteReplay(const Replay& replay);

struct ScenarioStart {
    bool sandbox = false;
    std::int32_t number = 0;
};
// "sandbox<n>", "s<n>" or "<n>": n a signed 32-bit decimal above 0 without
// a leading zero.
[[nodiscard]] std::optional<ScenarioStart> ParseScenarioStart(std::string_view text);

// Exactly 16 lower-case hex digits; the reader takes exactly 16 of either case.
[[nodiscard]] std::string FormatHash16(std::uint64_t value);
[[nodiscard]] std::optional<std::uint64_t> ParseHash16(std::string_view text);

}  // namespace tdm::headless
