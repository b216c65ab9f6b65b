// The save and reload comparison.
#include "headless/chaos/ReloadCompare.h"

#include <algorithm>

#include "foundation/SimPrint.h"
#include "headless/run/WorldHashCheckpoints.h"

namespace tdm::chaos {

namespace {

// Checks that a saved game, once reloaded, develops as the recorded run did. ReloadAndCompare
// loads the save, lets the world settle, restores the random state and then steps through a copy
// of the recording whose ticks count from the save. At each checkpoint it compares section hashes
// before that tick's commands are pushed. Differences are counted, and the first one is written
// out with the run's own dump if KeptDumps still holds it.
std::string Utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// Writes both sides of the first mismatch beside the replay file and prints
// the failure line.
void ReportFirstMismatch(std::uint32_t t, const headless::WorldHashResult& reloaded,
                         const headless::ReplayCheckpoint& checkpoint,
                         const std::vector<headless::SectionDiff>& diffs, const KeptDumps& dumps,
                         const std::filesystem::path& replay_path) {
    // For a replay file "out/run7.txt" and a mismatch at tick 340, the dumps are
    // "out/run7-340-reload.tsv" and "out/run7-340-run.tsv".
    const std::string base = Utf8(replay_path.stem()) + "-" + std::to_string(t);
    const std::filesystem::path directory = replay_path.parent_path();
    (void)headless::WriteDumpFile(directory / (base + "-reload.tsv"), reloaded.dump);
    if (const std::string* run = dumps.Find(t)) {
        (void)headless::WriteDumpFile(directory / (base + "-run.tsv"), *run);
    }
    foundation::SimPrint("FAILED reload @%u hash=%s expected=%016llx sections=%s snapshots=%s-run.tsv,-reload.tsv", t,
                         reloaded.hash.c_str(), static_cast<unsigned long long>(checkpoint.hash),
                         headless::ListSectionNames(diffs).c_str(), base.c_str());
}

}  // namespace

bool KeptDumps::Keep(std::uint32_t tick, std::string dump) {
    // Compares with the room left instead of adding sizes, so the sum can't overflow. With a limit
    // of 100 and 70 bytes held, a dump of 30 is kept and one of 31 is dropped; a smaller one may
    // still fit later.
    if (dump.size() > limit_ - std::min(bytes_, limit_)) {
        return false;
    }
    // The size has to be read before the move below, which leaves the string's content
    // unspecified.
    bytes_ += dump.size();
    dumps_[tick] = std::move(dump);
    return true;
}

const std::string* KeptDumps::Find(std::uint32_t tick) const {
    const auto found = dumps_.find(tick);
    return found != dumps_.end() ? &found->second : nullptr;
}

// With `from` 300, a command at tick 299 is dropped, one at 300 moves to 0 and an end tick of 1000
// becomes 700. Ticks are unsigned, so each is compared with `from` before the subtraction, which
// would otherwise wrap; an end before `from` becomes 0.
headless::Replay RebaseReplay(const headless::Replay& recording, std::uint32_t from) {
    headless::Replay rebased;
    rebased.startKind = recording.startKind;
    rebased.startName = recording.startName;
    rebased.seed = recording.seed;
    rebased.fixedDt = recording.fixedDt;
    rebased.hashSchema = recording.hashSchema;
    for (const headless::TickCommand& entry : recording.commands) {
        if (entry.tick >= from) {
            rebased.commands.push_back({entry.tick - from, entry.command});
        }
    }
    for (const headless::ReplayCheckpoint& checkpoint : recording.checkpoints) {
        if (checkpoint.tick >= from) {
            headless::ReplayCheckpoint moved = checkpoint;
            moved.tick -= from;
            rebased.checkpoints.push_back(moved);
        }
    }
    rebased.endTick = recording.endTick >= from ? recording.endTick - from : 0;
    return rebased;
}

std::vector<headless::SectionDiff> DiffReloadSections(const headless::SectionHashes& recorded,
                                                      const headless::SectionHashes& current) {
    std::vector<headless::SectionDiff> diffs = headless::DiffSectionHashes(recorded, current);
    // A sample that differs in the random section alone yields an empty list and so counts as a
    // match.
    std::erase_if(diffs, [](const headless::SectionDiff& diff) {
        return diff.section == static_cast<std::int32_t>(headless::HashSection::kRng);
    });
    return diffs;
}

int ReloadAndCompare(ReloadWorld& world, const ChaosSavePoint& save, const headless::Replay& recording,
                     const KeptDumps& dumps, const std::filesystem::path& replay_path) {
    if (!world.loadSave(save.path)) {
        return -1;
    }
    int frames = 0;
    if (!world.settle(frames)) {
        foundation::SimPrint("FAILED the reloaded world did not settle after %d frames", frames);
        return -1;
    }
    const headless::Replay rebased = RebaseReplay(recording, save.tick);
    headless::ReplayCursor cursor(rebased);
    // Seeding follows settling, so the replay starts from the saved random state whatever the
    // settling frames drew.
    if (!world.seed(save.randomState)) {
        foundation::SimPrint("FAILED seed (RNG tape active)");
        return -1;
    }
    int mismatches = 0;
    for (std::uint32_t n = 0;; ++n) {
        if (const headless::ReplayCheckpoint* checkpoint = headless::FindCheckpoint(rebased, n)) {
            const std::optional<headless::WorldHashResult> hash = world.hash();
            if (!hash) {
                foundation::SimPrint("FAILED reload: no world hash at tick %u", save.tick + n);
                return -1;
            }
            const std::vector<headless::SectionDiff> diffs =
                DiffReloadSections(checkpoint->sections, hash->Sections());
            // The counter rises only for a sample with differences, and only the first is
            // reported: three differing samples give one report and a result of 3.
            if (!diffs.empty() && mismatches++ == 0) {
                ReportFirstMismatch(save.tick + n, *hash, *checkpoint, diffs, dumps, replay_path);
            }
        }
        // Tested after the comparison and before the commands, so the checkpoint at the end tick
        // is still checked but that tick is not run. With an end tick of 2, samples 0, 1 and 2 are
        // compared while ticks 0 and 1 run.
        if (n >= rebased.endTick) {
            return mismatches;
        }
        for (const headless::TickCommand* entry : cursor.TakeUpTo(n)) {
            world.push(entry->command);
        }
        // A frame that fails turns the result into -1, even if mismatches were already counted.
        if (!world.tick(n)) {
            return -1;
        }
    }
}

}  // namespace tdm::chaos
