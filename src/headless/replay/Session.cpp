// Record and replay sessions.
#include "headless/replay/Session.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <system_error>

#include "context/commands/CommandValues.h"
#include "foundation/FileRead.h"
#include "foundation/Log.h"
#include "foundation/PlatformServices.h"
#include "foundation/SafeRelativePath.h"
#include "headless/HarnessLink.h"
#include "headless/dump/WorldHash.h"
#include "headless/run/ReplayRun.h"

namespace tdm::test {

namespace {

// Used when a recording names no interval: checkpoints then fall on ticks 0, 100, 200 and so on.
constexpr std::uint32_t kDefaultEvery = 100;
// Caps how many steps ReplayFrame asks for in one call, so a long replay is spread over several
// frames.
constexpr std::uint32_t kMostStepsPerFrame = 1000;

// Goes through u8string so the bytes are UTF-8 whatever the platform's native path encoding is.
// The copy is needed because char8_t and char strings are different types.
std::string Utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The reverse of Utf8. Building the path from a plain char string would read the bytes in the
// native narrow encoding, which is not UTF-8 on every Windows setup.
std::filesystem::path PathOf(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// Loads a save as the harness's own commands do: a document through the
// save bridge, anything else through the old-save converter. The loader
// logs why it failed.
bool LoadSave(const std::string& name) {
    const headless::HarnessLink* link = headless::GetHarnessLink();
    if (link == nullptr) {
        foundation::LogPrint("autotest: FAILED load-tdm-save %s: no test harness", name.c_str());
        return false;
    }
    const std::filesystem::path path = PathOf(name);
    // Without the JSON test function the file is treated as an old save. In both branches a
    // missing loader counts as a failed load.
    if (link->looksLikeJsonFile != nullptr && link->looksLikeJsonFile(path)) {
        return link->loadTdmSave != nullptr && link->loadTdmSave(name);
    }
    return link->convertAndLoadOldSave != nullptr && link->convertAndLoadOldSave(path);
}

bool RunHarnessCommand(bool (*command)(std::string_view, const std::vector<std::string>&), std::string_view name,
                       std::vector<std::string> args) {
    // A missing command gives false, just like one that reports failure.
    return command != nullptr && command(name, args);
}

constexpr const char* kRecordUsage =
    "autotest: FAILED record (expected `record <file> [save <path>] [every N]` with N > 0, or `record end`)";
constexpr const char* kRecordNeeds =
    "autotest: FAILED record (needs `seed`, `fixed-dt <s>` and a scenario boot or save path, with no random "
    "draws since the seed)";

}  // namespace

// The queue holds a plain pointer to this object as its source, so it must be withdrawn before the
// session goes away.
Session::~Session() { Uninstall(); }

Session& Session::Instance() {
    // The queue first, so that it outlives the session it may still hold.
    (void)game::CommandQueue::Get();
    static Session session;
    return session;
}

void Session::InitDirectories(const std::filesystem::path& game_directory) {
    recordDirectory_ = game_directory;
    replayDirectory_ = game_directory;
    // A script named in the environment moves the replay directory alone; recordings keep going
    // below the game directory. If the path cannot be made absolute, replays stay there as well.
    const std::optional<std::string> script = foundation::GetEnvUtf8("TDM_SCRIPT");
    if (script && !script->empty()) {
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(PathOf(*script), error);
        if (!error) {
            replayDirectory_ = absolute.parent_path();
        }
    }
}

void Session::SetBaseDirectory(const std::filesystem::path& script) {
    replayDirectory_ = std::filesystem::absolute(script).parent_path();
    // Forgets the replay in progress, so the next ReplayFrame call takes its arguments as a new
    // replay instead of continuing the last one.
    replayStarted_ = false;
}

// Clears what belongs to one run and leaves the directories, the replay-started flag and the queue
// installation alone. The callers set the file, the mode and the armed state afterwards, because
// this would wipe them.
void Session::Reset() {
    state_ = State::kIdle;
    recording_ = false;
    file_.clear();
    builder_.reset();
    every_ = kDefaultEvery;
    cursor_.reset();
    replay_ = headless::Replay{};
    allowMismatch_ = false;
    checkpoints_ = 0;
    mismatches_ = 0;
    firstMismatchTick_ = 0;
    differingSections_ = 0;
    ignored_ = 0;
    ticks_ = 0;
    applied_ = 0;
    rejected_ = 0;
}

void Session::Install() {
    game::CommandQueue::Get().SetSource(this);
    installed_ = true;
}

// May be called repeatedly. The flag ensures that the queue's source is cleared only if this
// session had set it.
void Session::Uninstall() {
    if (installed_) {
        game::CommandQueue::Get().SetSource(nullptr);
        installed_ = false;
    }
}

std::string Session::FileName() const { return Utf8(file_.filename()); }

// The failed state, rather than idle, lets the next ReplayFrame or EndRecording call see what
// happened. Until then the listener methods do nothing, since they act only while armed or
// running.
void Session::Fail(const std::string& message) {
    foundation::LogPrint("autotest: FAILED %s %s: %s", Kind(), FileName().c_str(), message.c_str());
    Uninstall();
    state_ = State::kFailed;
}

// ---- Recording.

void Session::StartRecording(const std::vector<std::string>& args) {
    const std::size_t n = args.size();
    const bool shaped = n == 1 || (n == 3 && (args[1] == "save" || args[1] == "every")) ||
                        (n == 5 && args[1] == "save" && args[3] == "every");
    std::optional<std::string> save;
    std::uint32_t every = kDefaultEvery;
    bool every_ok = true;
    if (shaped && n >= 3) {
        if (args[1] == "save") {
            save = args[2];
        }
        // Counting from the back finds the word in both shapes: index 1 of three arguments and
        // index 3 of five.
        if (args[n - 2] == "every") {
            const std::optional<std::uint32_t> parsed = headless::ParseCheckpointInterval(args[n - 1]);
            every_ok = parsed.has_value();
            // The 0 never reaches a recording, because a failed parse is reported just below.
            every = parsed.value_or(0);
        }
    }
    if (!shaped || !every_ok) {
        foundation::LogPrint("%s", kRecordUsage);
        return;
    }
    // The file and the save come from the script: they stay below their directories.
    if (!foundation::IsSafeRelativePath(args[0]) || (save && !foundation::IsSafeRelativePath(*save))) {
        foundation::LogPrint("autotest: FAILED record (needs a relative path without ..)");
        return;
    }
    const headless::HarnessLink* link = headless::GetHarnessLink();
    const headless::HarnessLink::HarnessSeed seed =
        link != nullptr && link->getHarnessSeed != nullptr ? link->getHarnessSeed() : headless::HarnessLink::HarnessSeed{};
    const std::optional<float> step =
        RecordableFixedDt(link != nullptr && link->getFixedDt != nullptr ? link->getFixedDt() : 0.0);
    const std::int32_t scenario =
        link != nullptr && link->bootedScenarioNumber != nullptr ? link->bootedScenarioNumber() : 0;
    // When the count cannot be asked for, 1 stands in for it, so an unknown number of draws leads
    // to refusal.
    const std::uint64_t draws = link != nullptr && link->randomDraws != nullptr ? link->randomDraws() : 1;
    // The file stores the seed but not how far the generator has advanced. A draw made before
    // recording could not be repeated by the replay, so the count must still be 0. A save start
    // does without a booted scenario.
    if (!seed.set || !step || (!save && scenario == 0) || draws != 0) {
        foundation::LogPrint("%s", kRecordNeeds);
        return;
    }
    if (state_ == State::kArmed || state_ == State::kRunning) {
        foundation::LogPrint("autotest: FAILED record (a %s is already running)", recording_ ? "recording" : "replay");
        return;
    }
    // A scenario is stored as its bare number, such as "3", which ParseScenarioStart reads as a
    // start without sandbox.
    const std::string start = save ? *save : std::to_string(scenario);
    const std::filesystem::path file = ResolveReplayPath(recordDirectory_, args[0]);
    // Loading comes before Reset, so a save that fails to load leaves the session as it was.
    if (save && !LoadSave(*save)) {
        return;
    }
    foundation::LogPrint("autotest: record armed start=%s seed=%u every=%u file=%s", start.c_str(), seed.seed, every,
                         Utf8(file).c_str());
    Reset();
    recording_ = true;
    file_ = file;
    builder_.emplace(save ? headless::StartKind::kSave : headless::StartKind::kScenario, start, seed.seed, *step,
                     headless::kWorldHashSchema);
    every_ = every;
    // Armed rather than running: ticks are ignored until OnWorldEntered, so tick 0 of the file
    // belongs to the world that is entered next.
    state_ = State::kArmed;
    Install();
}

bool Session::RecordCheckpoint(std::uint32_t tick) {
    const std::optional<headless::TakenCheckpoint> taken = taker_(tick);
    if (!taken) {
        Fail("no world hash at tick " + std::to_string(tick));
        return false;
    }
    // The section hashes come from the same dump that was taken for the checkpoint, so both
    // describe one moment of the world.
    const headless::SectionHashes sections = headless::HashDumpBySection(taken->dump);
    if (!builder_->AddCheckpoint(tick, taken->hash, &sections)) {
        Fail("checkpoint at tick " + std::to_string(tick) + " out of order");
        return false;
    }
    return true;
}

void Session::EndRecording() {
    // An armed recording that has not seen a world lands here too and is dropped. Going back to
    // idle after an earlier failure allows a new recording.
    if (!recording_ || state_ != State::kRunning) {
        foundation::LogPrint("autotest: FAILED record end (no recording is running%s)",
                             recording_ && state_ == State::kFailed ? ": it failed earlier" : "");
        Uninstall();
        state_ = State::kIdle;
        return;
    }
    const std::uint32_t pending = game::CommandQueue::Get().GetReport().pending_count;
    // Commands enter the file when they run, through OnCommand. Those still waiting would be
    // missing from it, so the recording is failed rather than written incomplete.
    if (pending > 0) {
        Fail(std::to_string(pending) +
             " submitted command(s) have not run yet: step once more before `record end`");
        return;
    }
    // ticks_ is one more than the last tick seen, so this checkpoint describes the world after it.
    // With an interval of 100 and a last tick of 249, checkpoints lie at 0, 100, 200 and 250, and
    // the end is 250.
    if (!RecordCheckpoint(ticks_)) {
        return;
    }
    if (!builder_->SetEnd(ticks_)) {
        Fail("cannot end at tick " + std::to_string(ticks_));
        return;
    }
    const headless::Replay finished = builder_->Finish();
    std::error_code error;
    if (file_.has_parent_path()) {
        // The error is not examined, because opening the file below fails if the directory is
        // missing and that failure is reported.
        std::filesystem::create_directories(file_.parent_path(), error);
    }
    bool written = false;
    {
        // Binary mode keeps line feeds as single bytes on Windows.
        std::ofstream out(file_, std::ios::binary | std::ios::trunc);
        if (out) {
            const std::string text = headless::WriteReplay(finished);
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            // Closing explicitly before the test makes a failure to flush the last bytes count as
            // a failed write.
            out.close();
            written = !out.fail();
        }
    }
    if (!written) {
        Fail("cannot write " + Utf8(file_));
        return;
    }
    foundation::LogPrint("autotest: record ticks=%u commands=%zu checkpoints=%zu applied=%u rejected=%u file=%s",
                         ticks_, finished.commands.size(), finished.checkpoints.size(), applied_, rejected_,
                         Utf8(file_).c_str());
    Uninstall();
    state_ = State::kIdle;
}

// ---- Replaying.

bool Session::StartReplay(const std::vector<std::string>& args) {
    if (args.empty() || args.size() > 2 || (args.size() == 2 && args[1] != "allow-mismatch")) {
        foundation::LogPrint("autotest: FAILED replay (expected `replay <file> [allow-mismatch]`)");
        return false;
    }
    if (state_ == State::kArmed || state_ == State::kRunning) {
        foundation::LogPrint("autotest: FAILED replay (a %s is already running)", recording_ ? "recording" : "replay");
        return false;
    }
    if (!foundation::IsSafeRelativePath(args[0])) {
        foundation::LogPrint("autotest: FAILED replay (needs a relative path without ..)");
        return false;
    }
    const std::filesystem::path file = ResolveReplayPath(replayDirectory_, args[0]);
    const std::string name = Utf8(file.filename());
    // A replay file is read whole: one larger than any recording is refused,
    // and anything but a regular file (a FIFO, a device) is never waited on.
    foundation::FileReadFailure failure = foundation::FileReadFailure::kNone;
    const std::optional<std::string> read = foundation::ReadTextFile(file, headless::kReplayFileMax, failure);
    // Tested before the general read failure so that an oversized file gets its own message.
    if (failure == foundation::FileReadFailure::kTooLarge) {
        foundation::LogPrint("autotest: FAILED replay %s: larger than 64 MiB", name.c_str());
        return false;
    }
    if (!read) {
        foundation::LogPrint("autotest: FAILED replay (cannot read %s)", Utf8(file).c_str());
        return false;
    }
    const std::string& text = *read;
    std::string message;
    std::optional<headless::Replay> replay = headless::ParseReplay(text, &message);
    if (!replay) {
        foundation::LogPrint("autotest: FAILED replay %s: %s", name.c_str(), message.c_str());
        return false;
    }
    const std::optional<headless::ScenarioStart> scenario =
        replay->startKind == headless::StartKind::kScenario ? headless::ParseScenarioStart(replay->startName)
                                                            : std::nullopt;
    const bool start_ok = replay->startKind == headless::StartKind::kSave || scenario.has_value();
    // Hashes made under another schema are not comparable, and a replay with an end tick of 0 has
    // nothing to step through.
    if (!start_ok || replay->hashSchema != headless::kWorldHashSchema || !(replay->fixedDt > 0.0f) ||
        replay->endTick == 0) {
        foundation::LogPrint(
            "autotest: FAILED replay %s (needs a scenario or save start, hash-schema %d, fixed-dt > 0 and at least "
            "one tick)",
            name.c_str(), headless::kWorldHashSchema);
        return false;
    }
    // A save named by the file stays below the game directory, as a script's own paths do.
    if (replay->startKind == headless::StartKind::kSave && !foundation::IsSafeRelativePath(replay->startName)) {
        foundation::LogPrint("autotest: FAILED replay (needs a relative path without ..)");
        return false;
    }
    foundation::LogPrint("autotest: replay start=%s seed=%u ticks=%u file=%s", replay->startName.c_str(),
                         replay->seed, replay->endTick, Utf8(file).c_str());
    const headless::HarnessLink* link = headless::GetHarnessLink();
    // Seed and step are set before the world is loaded, matching StartRecording, which loads its
    // save with a seed that has had no draws. The results of both commands are discarded.
    const auto determinism = link != nullptr ? link->determinismCommand : nullptr;
    (void)RunHarnessCommand(determinism, "seed", {std::to_string(replay->seed)});
    (void)RunHarnessCommand(determinism, "fixed-dt", {game::FormatCommandFloat(replay->fixedDt)});
    if (replay->startKind == headless::StartKind::kSave) {
        // Returns before Reset, so the session's own state is unchanged, though the seed and step
        // commands above have already been issued.
        if (!LoadSave(replay->startName)) {
            return false;
        }
    } else {
        (void)RunHarnessCommand(link != nullptr ? link->bootCommand : nullptr, "boot-gameplay",
                                {scenario->sandbox ? "sandbox" : "scenario", std::to_string(scenario->number)});
    }
    Reset();
    recording_ = false;
    file_ = file;
    replay_ = std::move(*replay);
    // The cursor keeps a reference to the member, not to the local record that was just moved
    // from, so replay_ must stay in place and unchanged until the run ends.
    cursor_.emplace(replay_);
    allowMismatch_ = args.size() == 2;
    state_ = State::kArmed;
    Install();
    return true;
}

// Meant to be called again with the same arguments until it returns kFinished. The first call
// loads the file, and later ones wait for the world, ask for steps or close the run; the arguments
// count only in the first.
ReplayCommandResult Session::ReplayFrame(const std::vector<std::string>& args) {
    if (!replayStarted_) {
        if (!StartReplay(args)) {
            return {ReplayCommandResult::kFinished, 0};
        }
        replayStarted_ = true;
    }
    switch (state_) {
        case State::kIdle:
        case State::kArmed:
            return {ReplayCommandResult::kWait, 0};
        case State::kRunning:
            if (ticks_ < replay_.endTick) {
                // With an end tick of 2500 and every step carried out, successive calls ask for
                // 1000, 1000 and 500 steps.
                return {ReplayCommandResult::kStep,
                        static_cast<std::int32_t>(std::min(replay_.endTick - ticks_, kMostStepsPerFrame))};
            }
            // Ticks run from 0 to endTick - 1, so OnTick never reaches a checkpoint at the end
            // tick; it is compared here, after the last step.
            if (const headless::ReplayCheckpoint* last = headless::FindCheckpoint(replay_, replay_.endTick)) {
                CompareCheckpoint(*last);
            }
            FinishReplay();
            break;
        case State::kFailed:
            FinishReplay();
            break;
    }
    // Lets the next replay command load a file of its own.
    replayStarted_ = false;
    return {ReplayCommandResult::kFinished, 0};
}

void Session::CompareCheckpoint(const headless::ReplayCheckpoint& checkpoint) {
    const std::uint32_t tick = checkpoint.tick;
    ++checkpoints_;
    const std::optional<headless::TakenCheckpoint> taken = taker_(tick);
    // Equal whole-dump hashes settle the matter; the section hashes are worked out only after a
    // mismatch, to show where the worlds differ.
    if (taken && taken->hash == checkpoint.hash) {
        return;
    }
    // The old count is tested, so the tick is kept for the first mismatch alone.
    if (mismatches_++ == 0) {
        firstMismatchTick_ = tick;
    }
    const std::string expected = headless::FormatHash16(checkpoint.hash);
    // A dump that could not be taken counts as a mismatch and has no sections to compare.
    if (!taken) {
        foundation::LogPrint("autotest: replay mismatch tick=%u expected=%s actual=none", tick, expected.c_str());
        return;
    }
    const headless::SectionHashes actual = headless::HashDumpBySection(taken->dump);
    std::vector<headless::SectionDiff> diffs;
    if (checkpoint.hasSections) {
        diffs = headless::DiffSectionHashes(checkpoint.sections, actual);
    }
    // The list reads "none" when the whole hash differs but each section agrees, and
    // "unrecognized" when the file holds no section hashes to compare with.
    const std::string list = checkpoint.hasSections ? headless::ListSectionNames(diffs) : "unrecognized";
    foundation::LogPrint("autotest: replay mismatch tick=%u expected=%s actual=%s checkpoint=%u sections=%s", tick,
                         expected.c_str(), headless::FormatHash16(taken->hash).c_str(), taken->number, list.c_str());
    for (const headless::SectionDiff& diff : diffs) {
        foundation::LogPrint("autotest: replay section tick=%u name=%s expected=%s actual=%s", tick,
                             std::string(headless::SectionName(diff.section)).c_str(),
                             headless::FormatSectionHash(diff.first).c_str(),
                             headless::FormatSectionHash(diff.second).c_str());
    }
    if (!checkpoint.hasSections) {
        foundation::LogPrint("autotest: replay sections tick=%u actual=%s", tick,
                             headless::FormatSectionHashes(actual).c_str());
    }
    // Adds up over checkpoints, so the same three sections differing at two checkpoints count as
    // six.
    differingSections_ += static_cast<std::uint32_t>(diffs.size());
}

void Session::FinishReplay() {
    // Must be read before the state goes back to idle.
    const bool failed = state_ == State::kFailed;
    Uninstall();
    state_ = State::kIdle;
    const std::string name = FileName();
    foundation::LogPrint(
        "autotest: replay ticks=%u commands=%zu checkpoints=%u applied=%u rejected=%u ignored=%u mismatches=%u "
        "first-mismatch-tick=%lld differing-sections=%u file=%s",
        ticks_, replay_.commands.size(), checkpoints_, applied_, rejected_, ignored_, mismatches_,
        mismatches_ > 0 ? static_cast<long long>(firstMismatchTick_) : -1LL, differingSections_, name.c_str());
    // Fail has already logged the reason, so the summary above is enough and no second verdict is
    // printed.
    if (failed) {
        return;
    }
    // allow-mismatch excuses differing hashes but not ignored commands, which fail the replay in
    // either mode.
    if ((mismatches_ > 0 && !allowMismatch_) || ignored_ > 0) {
        foundation::LogPrint(
            "autotest: FAILED replay %s (%u mismatching checkpoint(s), first at tick %u; %u ignored command(s))",
            name.c_str(), mismatches_, firstMismatchTick_, ignored_);
    } else {
        foundation::LogPrint("autotest: PASS replay %s", name.c_str());
    }
}

// ---- The listener.

void Session::OnWorldEntered() {
    // Only an armed session reacts; entering a world while idle, running or failed changes
    // nothing.
    if (state_ == State::kArmed) {
        state_ = State::kRunning;
    }
}

void Session::OnWorldLeft(std::uint32_t tick) {
    if (state_ == State::kRunning) {
        Fail("the world was left at tick " + std::to_string(tick) + " before the end");
    }
}

void Session::OnTick(std::uint32_t tick, std::vector<game::GameCommand>& commands) {
    if (state_ != State::kRunning) {
        return;
    }
    // Holds the number of ticks begun rather than the current tick, which is the form that the end
    // tick and the last checkpoint need.
    ticks_ = tick + 1;
    if (recording_) {
        // The checkpoint is taken before the tick's commands are added through OnCommand, as the
        // builder requires. Tick 0 always gets one, since 0 is a multiple of any interval. every_
        // must not be 0 here.
        if (tick % every_ == 0) {
            (void)RecordCheckpoint(tick);
        }
        return;
    }
    if (!commands.empty()) {
        foundation::LogPrint("autotest: replay ignored %zu submitted command(s) at tick %u", commands.size(), tick);
        ignored_ += static_cast<std::uint32_t>(commands.size());
    }
    // While replaying, the file is the sole source of commands: whatever was submitted is counted,
    // dropped and replaced by the recorded commands of this tick.
    commands.clear();
    for (const headless::TickCommand* entry : cursor_->TakeUpTo(tick)) {
        commands.push_back(entry->command);
    }
    // The recorded commands are in the list by now but have not been carried out, so the world
    // compared is the one the recording saw at this point.
    if (const headless::ReplayCheckpoint* checkpoint = headless::FindCheckpoint(replay_, tick)) {
        CompareCheckpoint(*checkpoint);
    }
}

void Session::OnCommand(std::uint32_t tick, const game::GameCommand& command, bool applied) {
    if (state_ != State::kRunning) {
        return;
    }
    ++(applied ? applied_ : rejected_);
    // Rejected commands are recorded as well, so a replay submits them again. The builder exists
    // only while recording, which is why that test comes first.
    if (recording_ && !builder_->AddCommand(tick, command)) {
        Fail("command at tick " + std::to_string(tick) + " out of order");
    }
}

// ---- Free functions.

bool RecordCommand(std::string_view name, const std::vector<std::string>& args) {
    // False means the command is not this one. True means it was handled, even if the recording
    // was refused; the log tells which.
    if (name != "record") {
        return false;
    }
    if (args.size() == 1 && args[0] == "end") {
        Session::Instance().EndRecording();
    } else {
        Session::Instance().StartRecording(args);
    }
    return true;
}

ReplayCommandResult ReplayCommand(const std::vector<std::string>& args) {
    return Session::Instance().ReplayFrame(args);
}

void InitReplayDirectories(const std::filesystem::path& game_directory) {
    Session::Instance().InitDirectories(game_directory);
}

void SetReplayBaseDirectory(const std::filesystem::path& script) { Session::Instance().SetBaseDirectory(script); }

std::filesystem::path ResolveReplayPath(const std::filesystem::path& directory, std::string_view file) {
    // Drive letters and double slashes are recognised in the text itself, so such paths are kept
    // as they are even on platforms where the path class does not see them as absolute. The cast
    // is needed because isalpha is undefined for negative char values.
    const bool drive = file.size() >= 3 && std::isalpha(static_cast<unsigned char>(file[0])) != 0 &&
                       file[1] == ':' && (file[2] == '/' || file[2] == '\\');
    const bool share = file.size() >= 2 && (file[0] == '/' || file[0] == '\\') && (file[1] == '/' || file[1] == '\\');
    const std::filesystem::path path = PathOf(file);
    if (drive || share || path.is_absolute() || path.has_root_name()) {
        return path;
    }
    return directory / path;
}

std::optional<float> RecordableFixedDt(double fixed_dt) {
    // Written as a negation so that NaN is refused along with 0 and negative steps.
    if (!(fixed_dt > 0.0)) {
        return std::nullopt;
    }
    const float step = static_cast<float>(fixed_dt);
    const std::string text = game::FormatCommandFloat(step);
    double back = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), back);
    // The text is read back as a double and compared with the original, not with the narrowed
    // float. A step that loses precision on its way through the file is thus refused, since the
    // replay would run with a slightly different one.
    if (ec != std::errc() || end != text.data() + text.size() || back != fixed_dt) {
        return std::nullopt;
    }
    return step;
}

}  // namespace tdm::test
