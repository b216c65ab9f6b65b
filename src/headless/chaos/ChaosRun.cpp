// The chaos run.
#include "headless/chaos/ChaosRun.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <utility>
#include <vector>
#include <system_error>

#include "context/GameContext.h"
#include "context/commands/CommandQueue.h"
#include "foundation/LaunchOptions.h"
#include "foundation/SafeRelativePath.h"
#include "foundation/SimPrint.h"
#include "foundation/GameRandom.h"
#include "foundation/TextConversion.h"
#include "game/Game.h"
#include "headless/HarnessLink.h"
#include "headless/bot/BotFiles.h"
#include "headless/bot/LiveQueries.h"
#include "headless/bot/WorldSnapshot.h"
#include "headless/chaos/CashLedger.h"
#include "headless/chaos/ChaosBot.h"
#include "headless/chaos/ChaosRunFile.h"
#include "headless/chaos/ReloadCompare.h"
#include "headless/chaos/TimedWorldHash.h"
#include "headless/chaos/TrickyProbe.h"
#include "headless/chaos/Watch.h"
#include "headless/chaos/WorldInvariants.h"
#include "headless/dump/WorldHash.h"
#include "headless/replay/Replay.h"
#include "headless/run/ComputeWorldHash.h"
#include "headless/run/HeadlessRunner.h"
#include "ui/manager/GUIManager.h"
#include "world/World.h"

namespace tdm::chaos {

namespace {

using Clock = std::chrono::steady_clock;

// Bounds the wait in SettleGameplay, so a world that never settles ends the run with an exit code
// instead of hanging it.
constexpr int kSettleFrameLimit = 10000;
// Relative to the working directory. The findings, the replay and the save all go here, named
// after the run file's stem, so two run files with the same stem overwrite each other's output.
const std::filesystem::path kChaosDirectory = "testlogs/chaos";

// Goes through UTF-16 because path.string() would use the platform's narrow encoding, which can
// garble a name that is not ASCII.
std::string Utf8(const std::filesystem::path& path) {
    return foundation::WideToUtf8(path.u16string());
}

// The text of a run or commands file, or nothing after the caller's message
// of why (`what` names the file in it).
std::optional<std::string> ReadRunText(const std::filesystem::path& path, std::string& why) {
    bot::BotFileError error = bot::BotFileError::kNone;
    auto text = bot::ReadBotFileText(path, error);
    if (!text) {
        // Written only on failure; every error other than the size limit shares one text.
        why = error == bot::BotFileError::kTooLarge ? "larger than 64 MiB" : "cannot read the file";
    }
    return text;
}

// The ready-to-open path of an output file: its directories created (errors
// show when the file is opened).
std::filesystem::path OutputPath(const std::string& name) {
    // The error_code overload keeps a failure from throwing, and a directory that already exists
    // is no error.
    std::error_code ignored;
    std::filesystem::create_directories(kChaosDirectory, ignored);
    return kChaosDirectory / name;
}

// Collects the soft findings of a run in three places at once: the file, the printed log and a
// counter. When the file cannot be opened the stream ignores the writes, so findings are still
// printed and counted.
class Findings {
public:
    explicit Findings(const std::filesystem::path& path) : path_(path), file_(path) {
        file_ << "tick\tfinding\n";
    }

    [[nodiscard]] bool Open() const { return file_.is_open(); }

    void Add(std::uint32_t tick, const std::string& finding) {
        file_ << tick << '\t' << finding << '\n';
        foundation::SimPrint("FINDING @%u %s", tick, finding.c_str());
        ++count_;
    }
    void AddAll(std::uint32_t tick, const std::vector<std::string>& findings) {
        for (const std::string& finding : findings) Add(tick, finding);
    }
    // Closes the file; false when any of it could not be written.
    bool Close() {
        file_.close();
        // The stream's fail state is sticky: a failed open, an earlier failed write and a failed
        // flush in close all show here. The file must therefore be closed before it is judged.
        return !file_.fail();
    }

    [[nodiscard]] std::uint32_t Count() const { return count_; }
    [[nodiscard]] const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
    std::ofstream file_;
    std::uint32_t count_ = 0;
};

bool WriteBinary(const std::filesystem::path& path, const std::string& text) {
    // Binary mode keeps line ends as they are in the text on every platform; text mode would turn
    // each into two characters on Windows.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.close();
    return !file.fail();
}

// Steps 1-5: the run file and its commands; nothing after the FAILED line.
struct LoadedRun {
    ChaosRunSpec spec;
    headless::ScenarioStart start;
    // Empty when the run file names no commands file; a bot then produces the commands.
    std::optional<headless::Replay> commands;
};

std::optional<LoadedRun> LoadRun(const std::filesystem::path& path) {
    const std::string name = Utf8(path);
    std::string why;
    const auto text = ReadRunText(path, why);
    // Stays empty both when the file cannot be read and when its text is invalid. Whichever step
    // failed has filled in the reason, so one message serves both.
    std::optional<ChaosRunSpec> spec;
    if (text) {
        spec = ReadChaosRunFile(*text, &why);
    }
    if (!spec) {
        foundation::SimPrint("FAILED chaos run %s: %s", name.c_str(), why.c_str());
        return std::nullopt;
    }
    // The parsed start is dereferenced without a test, so this relies on ReadChaosRunFile
    // accepting only a start that ParseScenarioStart can read. Keep the two in step when start
    // forms change.
    LoadedRun run{*spec, *headless::ParseScenarioStart(spec->start), std::nullopt};
    if (!spec->commands.empty()) {
        // The commands file comes from the run file: it stays below its folder.
        if (!foundation::IsSafeRelativePath(spec->commands)) {
            foundation::SimPrint("FAILED commands %s: not a relative path", spec->commands.c_str());
            return std::nullopt;
        }
        // The name is taken as UTF-8 through a u8string, since a path built from a plain string
        // would be read in the platform's narrow encoding. It is joined to the run file's folder,
        // not to the working directory.
        const std::filesystem::path joined =
            path.parent_path() / std::filesystem::path(std::u8string(spec->commands.begin(), spec->commands.end()));
        const auto replay_text = ReadRunText(joined, why);
        if (replay_text) {
            run.commands = headless::ParseReplay(*replay_text, &why);
        }
        if (!run.commands) {
            foundation::SimPrint("FAILED commands %s: %s", Utf8(joined).c_str(), why.c_str());
            return std::nullopt;
        }
    }
    return run;
}

}  // namespace

bool IsChaosRunFile(std::u16string_view path) {
    return headless::HeadlessRunKindOf(false, path) == headless::HeadlessRunKind::kChaos;
}

// Reads up to the first character that is not a hexadecimal digit: "1f-x" gives 31, and "x1f"
// gives 0.
std::uint64_t ParseHashValue(std::string_view text) {
    std::uint64_t value = 0;
    std::size_t digits = 0;
    for (const char c : text) {
        std::uint64_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<std::uint64_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<std::uint64_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<std::uint64_t>(c - 'A' + 10);
        } else {
            break;
        }
        // A set bit in the top four would be lost by the next shift. Sixteen digits of f still fit
        // and a seventeenth returns 0, while leading zeros cost nothing, so a 1 after twenty zeros
        // is still 1.
        if (value >> 60 != 0) {
            return 0;
        }
        value = value << 4 | digit;
        ++digits;
    }
    return digits == 0 ? 0 : value;
}

// Returns true with zero frames when gameplay is already settled. The loop asks for that before it
// tests the limit, so a world that settles on the last allowed frame still counts.
bool SettleGameplay(game::Game& game, int& frames) {
    frames = 0;
    while (!headless::GameplaySettled()) {
        if (frames >= kSettleFrameLimit) {
            break;
        }
        // With no state switch and no load pending, a frame is only ticked. It is drawn as well if
        // the tick itself changed the state or asked for a screen rebuild, which is why the state
        // is remembered beforehand.
        if (game.CurrentState() == game.NextState() && game.loadSlot == -1) {
            const game::GameState* before = game.CurrentState();
            headless::HeadlessTick(game);
            if (game.CurrentState() != before || game.screenRebuildRequested != 0) {
                headless::HeadlessDraw(game);
            }
        } else {
            // While a switch or a load is pending, every frame is both ticked and drawn.
            headless::HeadlessTick(game);
            headless::HeadlessDraw(game);
        }
        ++frames;
    }
    return headless::GameplaySettled();
}

bool ChaosTick(game::Game& game, std::uint32_t tick) {
    headless::HeadlessTick(game);
    // The report is read after the frame, so a good tick 0 shows a count of 1. A count that stood
    // still, jumped or restarted means the frame did not simply advance the same world.
    const game::CommandQueueReport report = game::CommandQueue::Get().GetReport();
    if (report.in_world && report.tick == tick + 1) {
        return true;
    }
    foundation::SimPrint("FAILED tick %u left gameplay (in-world=%d tick=%u)", tick, report.in_world ? 1 : 0,
                         report.tick);
    return false;
}

bool NewMessageShown() {
    const ui::GUIManager* gui = game::GetGuiManager();
    // Without a GUI no notice counts as shown, so the save in RunChaos does not wait for one.
    return gui != nullptr && !gui->CanShowNewMessage();
}

int RunChaos(game::Game& game) {
    const Clock::time_point run_start = Clock::now();
    // The harness link must be installed before this is called; it is dereferenced without a test.
    const headless::HarnessLink& link = *headless::GetHarnessLink();
    const std::filesystem::path launch(foundation::GetLaunchOptions().HeadlessFile);
    const std::optional<LoadedRun> loaded = LoadRun(launch);
    if (!loaded) {
        return headless::kHeadlessAborted;
    }
    const ChaosRunSpec& spec = loaded->spec;
    // The order of preference matches the loop below: a commands file wins over a tricky probe,
    // and the random bot runs when neither is named.
    const std::string source = !spec.commands.empty() ? spec.commands : !spec.tricky.empty() ? spec.tricky : "random";
    foundation::SimPrint("chaos start %s seed=%u fixed-dt=%g max-ticks=%u save-at=%s commands=%s",
                         spec.start.c_str(), spec.seed, static_cast<double>(spec.fixed_dt), spec.max_ticks,
                         spec.save_at ? std::to_string(*spec.save_at).c_str() : "none", source.c_str());

    // Seeding comes before the boot so that random draws made while the world loads also follow
    // the run's seed. The save point later counts draws from this seed, so nothing may reseed the
    // generator in between.
    if (!link.seedGameRandom(spec.seed)) {
        foundation::SimPrint("FAILED seed (RNG tape active)");
        return headless::kHeadlessAborted;
    }
    link.setFixedDt(static_cast<double>(spec.fixed_dt));
    link.bootGameplay(game, loaded->start.sandbox, loaded->start.number);
    int frames = 0;
    if (!SettleGameplay(game, frames)) {
        foundation::SimPrint("FAILED the world did not settle after %d frames", frames);
        return headless::kHeadlessAborted;
    }
    // The loop's time starts after the boot, so the ticks per second do not include loading.
    const Clock::time_point loop_start = Clock::now();
    foundation::SimPrint("boot frames=%d ms=%.0f", frames, headless::MillisecondsSince(run_start));

    // Set-up.
    headless::ReplayBuilder recording(headless::StartKind::kScenario, spec.start, spec.seed, spec.fixed_dt,
                                      headless::kWorldHashSchema);
    // The queue holds a pointer to this local and the watch holds one to the recording. Both must
    // outlive the loop, and the queue must be detached before they go out of scope.
    test::Watch watch;
    watch.recorder = &recording;
    watch.limit = spec.check_rejected;
    game::CommandQueue& queue = game::CommandQueue::Get();
    queue.SetSource(&watch);
    // The queue's counters are not reset for the run; the end line subtracts these starting
    // values.
    const game::CommandQueueReport at_start = queue.GetReport();
    ChaosBot chaos_bot(spec.seed);
    const std::unique_ptr<TrickyProbe> tricky_bot = spec.tricky.empty() ? nullptr : MakeTrickyBot(spec.tricky);
    std::optional<headless::ReplayCursor> cursor;
    if (loaded->commands) {
        cursor.emplace(*loaded->commands);
    }
    CashLedger ledger;
    KeptDumps dumps;
    const std::string stem = Utf8(launch.stem());
    Findings findings(OutputPath(stem + "-findings.tsv"));
    // A findings or replay file that cannot be written fails the run: no
    // pass with its evidence lost.
    bool evidence_lost = !findings.Open();
    if (evidence_lost) {
        foundation::SimPrint("FAILED cannot write %s", Utf8(findings.Path()).c_str());
    }

    // Keeps the hash text of the latest sample, and stays "none" if no hash could be taken.
    std::string run_hash = "none";
    std::uint32_t issued = 0;
    std::uint32_t samples = 0;
    bool in_gameplay = true;
    bool save_attempted = false;
    std::optional<ChaosSavePoint> save_point;
    std::vector<game::GameCommand> commands;
    const std::string save_path = kChaosDirectory.generic_string() + "/" + stem + ".tdm.save";

    // Sample i sees the world after i ticks, before the commands of tick i. With max_ticks 100,
    // checkpoint_every 40 and save_at 50, samples fall at 0, 40, 50, 80 and 100, while ticks 0 to
    // 99 run. The last pass only samples and leaves.
    for (std::uint32_t i = 0;; ++i) {
        const bool at_end = i == spec.max_ticks;
        // One condition for all three reasons, so a tick that meets several is sampled once.
        // checkpoint_every must not be 0, as it is a divisor.
        if (i % spec.checkpoint_every == 0 || at_end || (spec.save_at && i == *spec.save_at)) {
            const world::World* world = game::GameContext::Get().world;
            if (world != nullptr) {
                findings.AddAll(i, CheckWorldInvariants(*world));
                findings.AddAll(i, ledger.Check(*world));
            }
            // The dump's text is kept only from the save on, for the reload's
            // comparison.
            const bool keep_dump = spec.save_at && i >= *spec.save_at;
            // A hash that could not be taken adds no checkpoint and no dump, yet the sample is
            // still counted.
            if (auto hash = TimedWorldHash(keep_dump ? headless::DumpText::kWritten : headless::DumpText::kLeftOut);
                hash) {
                const headless::SectionHashes sections = hash->Sections();
                (void)recording.AddCheckpoint(i, ParseHashValue(hash->hash), &sections);
                run_hash = hash->hash;
                if (keep_dump) {
                    (void)dumps.Keep(i, std::move(hash->dump));
                }
            }
            ++samples;
            if (at_end) {
                break;
            }
        }
        // The save waits for a tick without a new-message notice and is tried once. With save_at
        // 50 and a notice up to tick 56, it happens at 57, and that tick goes into the save point.
        // It comes before the tick's commands are pushed, so the file holds the world those
        // commands act on.
        if (spec.save_at && !save_attempted && i >= *spec.save_at && !NewMessageShown()) {
            save_attempted = true;
            if (link.saveTdm != nullptr && link.saveTdm(save_path)) {
                const std::uint64_t draws = link.randomDraws != nullptr ? link.randomDraws() : 0;
                // The random state is derived by advancing the seed by the number of draws made so
                // far, so that the reload can continue the same sequence.
                save_point = ChaosSavePoint{i, save_path, foundation::AdvanceGameRandom(spec.seed, draws)};
            } else {
                foundation::SimPrint("FAILED save at tick %u: the world cannot be saved now", i);
            }
        }
        commands.clear();
        // A commands file is asked on every tick, while the bots act only on every tenth. Once its
        // commands run out, the run goes on without any until max_ticks.
        if (cursor) {
            for (const headless::TickCommand* command : cursor->TakeUpTo(i)) commands.push_back(command->command);
        } else if (i % ChaosBot::kChaosPeriod == 0) {
            const bot::WorldSnapshot snapshot = bot::TakeWorldSnapshot(i);
            if (tricky_bot) {
                tricky_bot->Act(snapshot, bot::GetLiveQueries(), commands);
                findings.AddAll(i, tricky_bot->Findings());
                // Emptied after each report, or the next call would report the same findings
                // again.
                tricky_bot->Findings().clear();
            } else {
                chaos_bot.Act(snapshot, bot::GetLiveQueries(), commands);
            }
        }
        for (const game::GameCommand& command : commands) queue.Push(command);
        issued += static_cast<std::uint32_t>(commands.size());
        if (!ChaosTick(game, i)) {
            // Leaving gameplay skips the final sample, so the end line shows the hash of the last
            // sample before it.
            in_gameplay = false;
            break;
        }
    }

    // End of the run.
    if (!findings.Close() && !evidence_lost) {
        evidence_lost = true;
        foundation::SimPrint("FAILED cannot write %s", Utf8(findings.Path()).c_str());
    }
    foundation::SimPrint("soft samples=%u findings=%u file=%s", samples, findings.Count(),
                         findings.Path().generic_string().c_str());
    // Detached before the reload installs a watch of its own.
    queue.SetSource(nullptr);
    // Taken before the reload, so the applied and rejected counts cover the run itself and not the
    // commands that are pushed again.
    const game::CommandQueueReport at_end = queue.GetReport();
    // A run cut short by a world switch ends its replay at the tick its
    // world was left, so that the replay plays what the run played.
    const std::uint32_t replay_end = watch.EndTick(at_end.tick);
    if (!recording.SetEnd(replay_end)) {
        evidence_lost = true;
        foundation::SimPrint("FAILED the replay cannot end at tick %u", replay_end);
    }
    // Stopped before the replay is written and the save reloaded, so neither slows the reported
    // speed.
    const double loop_ms = headless::MillisecondsSince(loop_start);
    const std::filesystem::path replay_path = OutputPath(stem + ".replay");
    // Written before the reload, so the replay is on disk whatever the comparison does.
    if (!WriteBinary(replay_path, headless::WriteReplay(recording.Finish()))) {
        evidence_lost = true;
        foundation::SimPrint("FAILED cannot write %s", Utf8(replay_path).c_str());
    }
    std::uint32_t checked = watch.checked;
    std::uint32_t changed = watch.changed;
    std::string reload = "none";
    // After gameplay was left there is nothing to compare; the result stays "none", and
    // in_gameplay alone fails the run.
    if (spec.save_at && in_gameplay) {
        if (save_point) {
            // A separate watch without a recorder: commands pushed again are still checked for
            // rejected changes, but are not added to the finished recording.
            test::Watch reload_watch;
            reload_watch.limit = spec.check_rejected;
            queue.SetSource(&reload_watch);
            // The callbacks capture locals by reference, so they may be used only during the call
            // below.
            ReloadWorld live;
            live.loadSave = [&link](const std::string& path) {
                return link.loadTdmSave != nullptr && link.loadTdmSave(path);
            };
            live.settle = [&game](int& settle_frames) { return SettleGameplay(game, settle_frames); };
            live.seed = [&link](std::uint32_t state) { return link.seedGameRandom(state); };
            live.hash = [] { return TimedWorldHash(); };
            live.push = [&queue](const game::GameCommand& command) { queue.Push(command); };
            live.tick = [&game](std::uint32_t n) { return ChaosTick(game, n); };
            const int compared = ReloadAndCompare(live, *save_point, recording.Finish(), dumps, replay_path);
            queue.SetSource(nullptr);
            // Added to the run's own counts, so a rejected command that changes the world during
            // the reload fails the run too.
            checked += reload_watch.checked;
            changed += reload_watch.changed;
            reload = compared < 0 ? "failed" : compared > 0 ? "MISMATCH" : "match";
        } else {
            // A save was asked for but none was made, because it failed or a notice was shown on
            // every tick it could have used.
            reload = "unsaved";
        }
    }
    const WorldHashStats stats = GetWorldHashStats();
    const std::uint32_t ticks = replay_end;
    // The speed is computed in floating point, so a long run cannot overflow it: 6000 ticks in
    // 1500 ms give 4000. A loop time of zero prints 0 instead of dividing.
    foundation::SimPrint(
        "end ticks=%u commands=%u applied=%u rejected=%u rejected-checked=%u rejected-changed=%u reload=%s hash=%s "
        "replay=%s hashes=%u hash-ms=%.0f ms=%.0f ticks-per-s=%.0f",
        ticks, issued, at_end.applied - at_start.applied, at_end.rejected - at_start.rejected, checked, changed,
        reload.c_str(), run_hash.c_str(), replay_path.generic_string().c_str(), stats.hashes, stats.milliseconds,
        loop_ms, loop_ms > 0.0 ? ticks * 1000.0 / loop_ms : 0.0);
    // The findings count is left out on purpose, as those are soft. A reload of "unsaved",
    // "failed" or "MISMATCH" fails the run; "none" passes because no comparison was asked for.
    const bool passed = in_gameplay && changed == 0 && (reload == "none" || reload == "match") && !evidence_lost;
    foundation::SimPrint("%s", passed ? "PASS" : "FAILED");
    return passed ? headless::kHeadlessPassed : headless::kHeadlessFailed;
}

}  // namespace tdm::chaos
