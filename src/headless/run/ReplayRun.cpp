// The headless replay run.
#include "headless/run/ReplayRun.h"

#include <SDL3/SDL_init.h>

#include <chrono>
#include <system_error>

#include "context/commands/CommandQueue.h"
#include "foundation/FileRead.h"
#include "foundation/LaunchOptions.h"
#include "foundation/PlatformServices.h"
#include "foundation/SafeRelativePath.h"
#include "foundation/SimPrint.h"
#include "foundation/TextConversion.h"
#include "game/Game.h"
#include "headless/HarnessLink.h"
#include "headless/dump/WorldHash.h"
#include "headless/run/ComputeWorldHash.h"
#include "headless/run/HeadlessRunner.h"
#include "headless/run/WorldHashCheckpoints.h"

namespace tdm::headless {

namespace {

// Plays a replay file against the game and judges it by world hashes. The run parses the file,
// checks the scenario name and the hash schema before it touches the game, then seeds, sets the
// fixed step and boots the scenario or queues the save. Updates without commands follow until
// gameplay has settled; from there tick 0 counts. The tick loop hashes the world first, then
// pushes the commands due and updates once, so a hash for tick N shows the world after N updates.
// The harness link must be installed beforehand, as it is used without a null test.
constexpr int kBootTickLimit = 10000;

using Clock = std::chrono::steady_clock;

// The dump of a hashed tick into TDM_HEADLESS_DUMP; a file that cannot be
// written is skipped.
void WriteTickDump(std::uint32_t tick, const std::string& dump) {
    const auto directory = foundation::GetEnvUtf8("TDM_HEADLESS_DUMP");
    if (!directory) {
        return;
    }
    // The bytes go through std::u8string so that the path is read as UTF-8 whatever the platform's
    // narrow encoding; tick 120 gives "tick-120.tsv".
    const std::filesystem::path path =
        std::filesystem::path(std::u8string(directory->begin(), directory->end())) /
        ("tick-" + std::to_string(tick) + ".tsv");
    (void)WriteDumpFile(path, dump);
}

void PrintSectionDifferences(std::uint32_t tick, const ReplayCheckpoint& checkpoint, const std::string& dump) {
    // The actual section hashes come from the dump text already at hand, so the world isn't hashed
    // a second time to find the differing sections.
    const SectionHashes actual = HashDumpBySection(dump);
    if (!checkpoint.hasSections) {
        foundation::SimPrint("@%u sections=unrecognized actual=%s", tick, FormatSectionHashes(actual).c_str());
        return;
    }
    const std::vector<SectionDiff> diffs = DiffSectionHashes(checkpoint.sections, actual);
    foundation::SimPrint("@%u sections=%s", tick, ListSectionNames(diffs).c_str());
    for (const SectionDiff& diff : diffs) {
        foundation::SimPrint("@%u section %s expected=%s actual=%s", tick,
                             std::string(SectionName(diff.section)).c_str(), FormatSectionHash(diff.first).c_str(),
                             FormatSectionHash(diff.second).c_str());
    }
}

}  // namespace

std::optional<Replay> ReadHeadlessReplay(const std::filesystem::path& path) {
    const std::string name = foundation::WideToUtf8(path.u16string());
    foundation::FileReadFailure failure = foundation::FileReadFailure::kNone;
    const auto text = foundation::ReadTextFile(path, kReplayFileMax, failure);
    // Size is tested ahead of the missing text so that an oversized file gets its own message and
    // not the general read failure.
    if (failure == foundation::FileReadFailure::kTooLarge) {
        foundation::SimPrint("FAILED replay %s: larger than 64 MiB", name.c_str());
        return std::nullopt;
    }
    if (!text) {
        foundation::SimPrint("FAILED cannot read the replay file %s", name.c_str());
        return std::nullopt;
    }
    std::string message;
    auto replay = ParseReplay(*text, &message);
    if (!replay) {
        foundation::SimPrint("FAILED replay %s: %s", name.c_str(), message.c_str());
    }
    return replay;
}

// Chooses the loader by looksLikeJsonFile: a file it accepts goes to loadTdmSave by name, any
// other to convertAndLoadOldSave by path. A loader the link leaves null counts as a refusal, and
// without looksLikeJsonFile the file takes the old-save way.
bool StartFromSave(const std::string& name) {
    // The name comes from the replay file: it stays under the game directory.
    if (!foundation::IsSafeRelativePath(name)) {
        foundation::SimPrint("FAILED start save %s: not a relative path", name.c_str());
        return false;
    }
    const std::filesystem::path path(std::u8string(name.begin(), name.end()));
    std::error_code error;
    // The non-throwing overload reports trouble through `error`, so a path that can't be examined
    // ends in the same FAILED line as a missing file or a directory.
    if (!std::filesystem::is_regular_file(path, error) || error) {
        foundation::SimPrint("FAILED start save %s: no such file", name.c_str());
        return false;
    }
    const HarnessLink& link = *GetHarnessLink();
    if (link.looksLikeJsonFile != nullptr && link.looksLikeJsonFile(path)) {
        if (link.loadTdmSave == nullptr || !link.loadTdmSave(name)) {
            foundation::SimPrint("FAILED start save %s: the tdm.save bridge refused it", name.c_str());
            return false;
        }
        return true;
    }
    if (link.convertAndLoadOldSave == nullptr || !link.convertAndLoadOldSave(path)) {
        foundation::SimPrint("FAILED start save %s: cannot read it", name.c_str());
        return false;
    }
    return true;
}

int RunHeadlessReplay(game::Game& game) {
    const Clock::time_point run_start = Clock::now();
    const HarnessLink& link = *GetHarnessLink();
    const auto read = ReadHeadlessReplay(std::filesystem::path(foundation::GetLaunchOptions().HeadlessFile));
    if (!read) {
        return kHeadlessAborted;
    }
    const Replay& replay = *read;
    ScenarioStart scenario;
    if (replay.startKind == StartKind::kScenario) {
        const auto parsed = ParseScenarioStart(replay.startName);
        if (!parsed) {
            foundation::SimPrint(
                "FAILED start scenario %s: only `start scenario s<n>|sandbox<n>` or `start save <path>` is "
                "supported",
                replay.startName.c_str());
            return kHeadlessAborted;
        }
        scenario = *parsed;
    }
    if (replay.hashSchema != kWorldHashSchema) {
        foundation::SimPrint("FAILED hash-schema %d (this build hashes schema %d)", replay.hashSchema,
                             kWorldHashSchema);
        return kHeadlessAborted;
    }
    foundation::SimPrint("start %s%s seed=%u fixed-dt=%g end=%u commands=%zu checkpoints=%zu",
                         replay.startKind == StartKind::kSave ? "save " : "", replay.startName.c_str(), replay.seed,
                         static_cast<double>(replay.fixedDt), replay.endTick, replay.commands.size(),
                         replay.checkpoints.size());
    // Seed and fixed step come before the boot or load, so that the start already runs under the
    // replay's values; set later, random numbers drawn in between would not follow the recorded
    // seed.
    if (!link.seedGameRandom(replay.seed)) {
        foundation::SimPrint("FAILED seed (RNG tape active)");
        return kHeadlessAborted;
    }
    link.setFixedDt(static_cast<double>(replay.fixedDt));
    if (replay.startKind == StartKind::kScenario) {
        link.bootGameplay(game, scenario.sandbox, scenario.number);
    } else if (!StartFromSave(replay.startName)) {
        return kHeadlessAborted;
    }

    int boot_ticks = 0;
    while (!GameplaySettled() && boot_ticks < kBootTickLimit) {
        HeadlessTick(game);
        ++boot_ticks;
    }
    // Asked again because the loop also ends at the limit: a world that settles on frame 10000
    // still passes.
    if (!GameplaySettled()) {
        foundation::SimPrint("FAILED the world did not settle after %d frames", kBootTickLimit);
        return kHeadlessAborted;
    }
    const Clock::time_point boot_end = Clock::now();
    foundation::SimPrint("boot frames=%d ms=%.0f", boot_ticks, MillisecondsSince(run_start));
    game::CommandQueue& queue = game::CommandQueue::Get();
    // The queue's counts at this point are subtracted at the end, so the totals cover the replay
    // alone: 2 applied here and 12 at the end print applied=10.
    const game::CommandQueueReport at_boot = queue.GetReport();

    ReplayCursor cursor(replay);
    std::int32_t hashed = 0;
    std::int32_t mismatches = 0;
    std::string last_hash;
    // The loop has no condition of its own and leaves by a return. With an end tick of 3 and a
    // checkpoint at 2, it hashes at 0, 2 and 3 and updates three times.
    for (std::uint32_t tick = 0;; ++tick) {
        const ReplayCheckpoint* checkpoint = FindCheckpoint(replay, tick);
        if (checkpoint != nullptr || tick == 0 || tick >= replay.endTick) {
            WorldHashResult result;
            std::string error;
            if (!result.Compute(error)) {
                foundation::SimPrint("FAILED world hash at tick %u: %s", tick, error.c_str());
                return kHeadlessAborted;
            }
            last_hash = result.hash;
            WriteTickDump(tick, result.dump);
            if (checkpoint != nullptr) {
                const std::string expected = FormatHash16(checkpoint->hash);
                const bool match = expected == result.hash;
                foundation::SimPrint("@%u hash=%s fields=%zu expected=%s %s", tick, result.hash.c_str(),
                                     static_cast<std::size_t>(result.fields), expected.c_str(),
                                     match ? "match" : "MISMATCH");
                // A mismatch is counted and the run goes on, so later checkpoints are still
                // reported; the exit code is settled at the end tick.
                if (!match) {
                    ++mismatches;
                    PrintSectionDifferences(tick, *checkpoint, result.dump);
                }
            } else {
                foundation::SimPrint("@%u hash=%s fields=%zu", tick, result.hash.c_str(),
                                     static_cast<std::size_t>(result.fields));
            }
            ++hashed;
            // Tested after the hash and before the push, so the end tick is hashed but neither
            // takes commands nor updates.
            if (tick >= replay.endTick) {
                const game::CommandQueueReport at_end = queue.GetReport();
                // Boot time is left out of the rate: 3000 ticks in 1500 ms print 2000 ticks per
                // second, and a zero time prints 0 instead of dividing by it.
                const double ms = MillisecondsSince(boot_end);
                foundation::SimPrint(
                    "end ticks=%u hash=%s checkpoints=%d mismatches=%d applied=%u rejected=%u ms=%.0f "
                    "ticks-per-s=%.0f sdl-subsystems=%#x",
                    replay.endTick, last_hash.c_str(), hashed, mismatches, at_end.applied - at_boot.applied,
                    at_end.rejected - at_boot.rejected, ms, ms > 0.0 ? replay.endTick * 1000.0 / ms : 0.0,
                    static_cast<unsigned>(SDL_WasInit(0)));
                foundation::SimPrint("%s", mismatches == 0 ? "PASS" : "FAILED");
                return mismatches == 0 ? kHeadlessPassed : kHeadlessFailed;
            }
        }
        for (const TickCommand* entry : cursor.TakeUpTo(tick)) {
            queue.Push(entry->command);
        }
        HeadlessTick(game);
        const game::CommandQueueReport report = queue.GetReport();
        // The queue's tick must move in step with the loop: after the update for tick 0 it has to
        // read 1. Any other value would put later commands and hashes on the wrong tick, so the
        // run stops.
        if (!report.in_world || report.tick != tick + 1) {
            foundation::SimPrint("FAILED tick %u left gameplay (in-world=%d tick=%u)", tick, report.in_world ? 1 : 0,
                                 report.tick);
            return kHeadlessAborted;
        }
    }
}

}  // namespace tdm::headless
