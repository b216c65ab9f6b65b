// The save and reload comparison of chaos runs. A run that saved the game at
// one tick loads that save into the same process after its loop, restores
// the game random generator to its state at the save, replays every command
// it issued from the save tick on, and checks at each recorded sample that
// the reloaded world hashes the same, section by section (all but "rng",
// whose draw counter reseeding restarts), as the run itself did. The first
// difference is reported with both world dumps written beside the run's
// replay file.
//
// What the comparison does to the live game goes through ReloadWorld, so it
// can run against a fake world. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "context/commands/GameCommand.h"
#include "headless/chaos/ChaosRun.h"
#include "headless/dump/WorldHash.h"
#include "headless/replay/Replay.h"
#include "headless/run/ComputeWorldHash.h"

namespace tdm::chaos {

// The world dumps of a run's samples by tick, kept for the comparison's run
// side. Texts are kept only while their total stays within the byte limit:
// a run that samples every tick would otherwise keep a whole dump per tick
// until memory ran out. A later sample then has its section hashes only,
// and a mismatch there names its run snapshot without writing it.
class KeptDumps {
public:
    static constexpr std::size_t kDefaultLimit = std::size_t{256} << 20;

    explicit KeptDumps(std::size_t limit = kDefaultLimit) : limit_(limit) {}

    // Keeps the text of `tick` when it fits; false when it was dropped.
    bool Keep(std::uint32_t tick, std::string dump);
    // The kept text of `tick`, or null.
    [[nodiscard]] const std::string* Find(std::uint32_t tick) const;
    [[nodiscard]] std::size_t bytes() const { return bytes_; }

private:
    std::map<std::uint32_t, std::string> dumps_;
    std::size_t bytes_ = 0;
    std::size_t limit_;
};

// The live game as the comparison drives it.
struct ReloadWorld {
    // Queues the save for loading; false when refused (the loader logs why).
    std::function<bool(const std::string& path)> loadSave;
    // Runs frames until gameplay is settled; false when it gave up. `frames`
    // receives the number of frames run.
    std::function<bool(int& frames)> settle;
    // Seeds the game random generator; false while a random tape is active.
    std::function<bool(std::uint32_t state)> seed;
    // The world hash now, or nothing.
    std::function<std::optional<headless::WorldHashResult>()> hash;
    // Pushes one command to the command queue.
    std::function<void(const game::GameCommand& command)> push;
    // One frame of relative tick n; false when it left gameplay (it printed why).
    std::function<bool(std::uint32_t n)> tick;
};

// The commands and checkpoints of `recording` from `from` on, their ticks
// less `from`, in order; end tick = recording end - from.
[[nodiscard]] headless::Replay RebaseReplay(const headless::Replay& recording, std::uint32_t from);

// The section differences without the "rng" section, order kept.
[[nodiscard]] std::vector<headless::SectionDiff> DiffReloadSections(const headless::SectionHashes& recorded,
                                                                    const headless::SectionHashes& current);

// -1 when the comparison could not be carried out (a save that does not
// load, a world that does not settle, an active random tape, a checkpoint
// without a hash, a frame that left gameplay); else the number of
// checkpoints whose sections differed (0: the reload matched). Lines go out
// through SimPrint.
[[nodiscard]] int ReloadAndCompare(ReloadWorld& world, const ChaosSavePoint& save, const headless::Replay& recording,
                                   const KeptDumps& dumps, const std::filesystem::path& replay_path);

}  // namespace tdm::chaos
