// The chaos run: the run kind of a ".chaos" headless file. It drives a
// headless game for a fixed number of ticks with the chaos bot's random
// commands (or a replay's commands) and checks, while it runs, that the
// simulation stays sound: world invariants and the cash ledger at every
// sample (soft findings, written to "testlogs/chaos/<stem>-findings.tsv"
// and printed as "FINDING @<tick> ..." lines, never failing the run), and
// rejected commands that changed the world (hard failures, Watch.h). Every
// run writes the replay of what happened to "testlogs/chaos/<stem>.replay",
// which replays headless with the same hashes at every sample.
//
// Exit codes: 0 PASS; 6 the run completed FAILED (a rejected command changed
// the world, gameplay was left, a findings or replay file could not be
// written); 5 when it cannot start (an unreadable or invalid chaos or
// commands file, a refused seed, a world that does not settle, a mode that
// is not built). Draws only while gameplay settles. Main thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tdm::game {
class Game;
}
namespace tdm::bot {
class Bot;
}
namespace tdm::headless {
class ReplayBuilder;
}

namespace tdm::chaos {

// The save of a chaos run: its tick, its file and the game random state then.
struct ChaosSavePoint {
    std::uint32_t tick = 0;
    std::string path;
    std::uint32_t randomState = 0;
};

// The parts of a chaos run that the tricky probes and the save-and-reload
// comparison provide; a run that needs a part left null ends with "FAILED
// <what> is not built yet" (5) before it boots.
struct ChaosRunParts {
    // The probe bot of a tricky kind, and the findings it gathered since the
    // last call (emptied by the call).
    std::unique_ptr<bot::Bot> (*makeTrickyBot)(std::string_view kind) = nullptr;
    std::vector<std::string> (*takeTrickyFindings)(bot::Bot& bot) = nullptr;
    // Loads the save, replays the recording's commands from its tick and
    // compares the dumps by tick: below 0 failed, 0 match, above 0 mismatch.
    int (*reloadAndCompare)(game::Game& game, const ChaosSavePoint& save, const headless::ReplayBuilder& recording,
                            const std::map<std::uint32_t, std::string>& dumps,
                            const std::filesystem::path& replay) = nullptr;
};
void SetChaosRunParts(const ChaosRunParts& parts);

// The path's last six characters are ".chaos", ASCII letters folded.
[[nodiscard]] bool IsChaosRunFile(std::u16string_view path);

// The leading hexadecimal digits of a hash text; 0 without a digit or when
// the value needs more than 64 bits.
[[nodiscard]] std::uint64_t ParseHashValue(std::string_view text);

// Runs frames (drawing around state switches) until gameplay settles, at
// most 10000; `frames` counts them. Whether it settled.
[[nodiscard]] bool SettleGameplay(game::Game& game, int& frames);

// One frame; false after its "FAILED tick %u left gameplay" line when the
// queue is out of a world or its tick is not `tick` + 1.
[[nodiscard]] bool ChaosTick(game::Game& game, std::uint32_t tick);

// The shown flag of the GUI's new-message notice.
[[nodiscard]] bool NewMessageShown();

// The run of the launch options' headless file.
int RunChaos(game::Game& game);

}  // namespace tdm::chaos
