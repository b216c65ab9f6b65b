// The script run: start-up, the run loop and the end of a run.
#include "harness/runner/RunState.h"

#include <array>
#include <string_view>
#include <system_error>
#include <utility>

#include "context/commands/CommandQueue.h"
#include "foundation/Counter.h"
#include "foundation/LaunchOptions.h"
#include "foundation/Log.h"
#include "foundation/PlatformServices.h"
#include "game/FrameHooks.h"
#include "game/Game.h"
#include "harness/drives/EventCommand.h"
#include "harness/drives/EventState.h"
#include "harness/drives/FailureDrives.h"
#include "harness/drives/SaveCommands.h"
#include "harness/drives/SerialDrives.h"
#include "harness/gui/GuiDump.h"
#include "harness/gui/GuiImageBarFrame.h"
#include "harness/platform/CursorCallCounters.h"
#include "harness/platform/DisplayCommand.h"
#include "harness/platform/ProgramScriptInput.h"
#include "harness/probes/LogWatch.h"
#include "harness/media/MusicPanelChecks.h"
#include "harness/runner/Determinism.h"
#include "harness/runner/Dispatcher.h"
#include "harness/runner/GoldenImages.h"
#include "harness/runner/HeadlessLinks.h"
#include "harness/runner/Stepping.h"
#include "harness/runner/Watchdog.h"
#include "harness/model/GuestChecks.h"
#include "harness/model/ProviderChecks.h"
#include "harness/world/ScriptsDump.h"
#include "harness/world/WorldParamsDump.h"
#include "platform/SystemServices.h"

namespace tdm::test {

namespace {

// Runs a script of commands from inside the game's update. StartAutotest takes the script from
// TDM_SCRIPT, parses it, runs the installers and hooks HarnessUpdate in; each update then calls
// RunScriptCommands, which serves the commands that may span frames from kLoopRows and passes the
// others to DispatchCommand. Progress lives in the one RunState behind Run(), whose per-script
// part BeginScript resets. For a script list, RunNextListedScript moves on to the next entry, and
// AutotestExitCode turns the final state into the process's exit code.
HarnessClock harness_clock = &foundation::SteadyMillis;
HeadlessLinks headless_links;

// The commands the run loop evaluates itself, each frame until it is done.
enum class LoopStep : std::uint8_t { Unserved, Waiting, Done, Aborted, RunSteps };

// `steps` has a meaning only with RunSteps. A default result is Unserved, which sends the command
// on to the dispatcher.
struct LoopResult {
    LoopStep step = LoopStep::Unserved;
    std::int32_t steps = 0;
};

using LoopCommand = LoopResult (*)(const ScriptCommand& command, std::int64_t now);

// Asks the replay service afresh at each call. Without a service the result is Unserved, so
// "replay" goes to the dispatcher like any other name.
LoopResult ReplayRow(const ScriptCommand& command, std::int64_t) {
    const auto replay = headless_links.replayScriptStep;
    if (replay == nullptr) {
        return {};
    }
    const ReplayStep step = replay(command.args);
    if (step.code == 0) {
        return {LoopStep::Waiting, 0};
    }
    if (step.code == 1) {
        return {LoopStep::RunSteps, step.steps};
    }
    return {LoopStep::Done, 0};
}

// Any result other than 0 and 1 aborts the rest of the script, not just this command.
LoopResult AwaitRow(const ScriptCommand& command, std::int64_t now) {
    switch (AwaitScriptCommand(command, now)) {
        case 0:
            return {LoopStep::Done, 0};
        case 1:
            return {LoopStep::Waiting, 0};
        default:
            return {LoopStep::Aborted, 0};
    }
}

// Called with the same arguments at each update until it reports done, so the progress of the wait
// is kept on the ExpectShotCommand side.
LoopResult ExpectShotRow(const ScriptCommand& command, std::int64_t) {
    return {ExpectShotCommand(command.args) ? LoopStep::Done : LoopStep::Waiting, 0};
}

LoopResult EventAwaitRow(const ScriptCommand& command, std::int64_t) {
    return {EventAwait(command.args) ? LoopStep::Done : LoopStep::Waiting, 0};
}

struct LoopRow {
    std::string_view name;
    LoopCommand command;  // null: not built yet; the name goes to the dispatcher
};

// "await", "expect-shot", "replay", "event-await".
constexpr std::array<LoopRow, 4> kLoopRows{{
    {"await", &AwaitRow},
    {"expect-shot", &ExpectShotRow},
    {"replay", &ReplayRow},
    {"event-await", &EventAwaitRow},
}};

LoopResult RunLoopRow(const ScriptCommand& command, std::int64_t now) {
    for (const LoopRow& row : kLoopRows) {
        if (row.command != nullptr && command.name == row.name) {
            return row.command(command, now);
        }
    }
    return {};
}

// Holds references to RunState's own paths, so those must be set before it is built and stay
// unchanged while the installers run.
struct StartDirectories {
    const std::filesystem::path& game;
    const std::filesystem::path& captures;
    const std::filesystem::path& firstScript;
};

// The start-up installers in their order; the first that fails stops the
// start-up. Null rows are those whose owners have not landed.
using Installer = bool (*)(const StartDirectories& directories);

// An absent service is not a failure: the row still returns true, so start-up goes on without the
// headless links.
bool WorldHashDirectoryRow(const StartDirectories& d) {
    if (headless_links.worldHashDirectory != nullptr) {
        headless_links.worldHashDirectory(d.game);
    }
    return true;
}
bool InitRecordReplayRow(const StartDirectories& d) {
    if (headless_links.initRecordReplay != nullptr) {
        headless_links.initRecordReplay(d.game);
    }
    return true;
}
bool ReplayBaseRow(const StartDirectories& d) {
    if (headless_links.setReplayBaseDirectory != nullptr) {
        headless_links.setReplayBaseDirectory(d.firstScript);
    }
    return true;
}
bool ScriptRandRow(const StartDirectories&) { return InstallScriptRandHook(); }
bool WorldParamsDumpPathRow(const StartDirectories& d) {
    WorldParamsDumpPath(d.game);
    return true;
}
bool GuiDumpPathRow(const StartDirectories& d) {
    GuiDumpPath(d.game);
    return true;
}
bool GuiImageBarFrameRow(const StartDirectories&) { return InstallGuiImageBarFrameDriver(); }
bool ScriptsDumpPathRow(const StartDirectories& d) {
    ScriptsDumpPath(d.game);
    return true;
}
// With the cursor entries' counters: the pointer and buttons of the basic
// script commands ("move", "down", "up", "res") through the SDL backend.
bool CursorCountersRow(const StartDirectories&) { return InstallCursorCallCounters() && InstallProgramScriptInput(); }
bool DisplayDestroyedRow(const StartDirectories&) { return InstallDisplayDestroyedCheck(); }
bool GoldenImagesRow(const StartDirectories& d) {
    InitGoldenImages(d.game, d.captures);
    return true;
}
bool WatchdogRow(const StartDirectories&) { return InstallCrashWatchdog(); }
bool FramePresentedRow(const StartDirectories&) {
    game::SetAfterPresentHook(&OnFramePresented);
    return true;
}
bool LogWatchRow(const StartDirectories&) {
    InstallAutotestLogWatch();
    return true;
}

bool AutotestHooksRow(const StartDirectories&) { return model::InstallAutotestHooks(); }
bool ProviderChecksRow(const StartDirectories&) { return model::InstallProviderChecks(); }
bool EventHooksRow(const StartDirectories&) { return InstallEventTestHooks(); }
bool MusicPanelDriveRow(const StartDirectories&) { return InstallMusicPanelDrive(); }

struct InstallerRow {
    std::string_view name;
    Installer installer;
};

// InitGoldenImages comes before SetFramePresentedHook, so the folders are set before a presented
// frame can reach OnFramePresented. MusicPanelDrive was already tried at the top of StartAutotest,
// where its result is dropped; here a failure stops the start-up. An array size above the number
// of rows would leave null installers, which the loop skips.
constexpr std::array<InstallerRow, 18> kInstallers{{
    {"MusicPanelDrive", &MusicPanelDriveRow},
    {"InitGoldenImages", &GoldenImagesRow},
    {"WorldHashDirectory", &WorldHashDirectoryRow},
    {"InitRecordReplay", &InitRecordReplayRow},
    {"SetReplayBaseDirectory", &ReplayBaseRow},
    {"WorldParamsDumpPath", &WorldParamsDumpPathRow},
    {"GuiDumpPath", &GuiDumpPathRow},
    {"ScriptsDumpPath", &ScriptsDumpPathRow},
    {"InstallAutotestLogWatch", &LogWatchRow},
    {"InstallCrashWatchdog", &WatchdogRow},
    {"SetFramePresentedHook", &FramePresentedRow},
    {"InstallScriptRandHook", &ScriptRandRow},
    {"InstallEventTestHooks", &EventHooksRow},
    {"InstallAutotestHooks", &AutotestHooksRow},
    {"InstallProviderChecks", &ProviderChecksRow},
    {"GuiImageBarFrameDriver", &GuiImageBarFrameRow},
    {"InstallDisplayDestroyedCheck", &DisplayDestroyedRow},
    {"InstallCursorCallCounters", &CursorCountersRow},
}};

// The per-script resets of a list moving on, in their order, after the
// counters.
using ListReset = void (*)(const std::filesystem::path& script);

void ResetCountersRow(const std::filesystem::path&) { ResetAutotestCounters(); }
void ResetWorldHashRow(const std::filesystem::path&) {
    if (headless_links.resetWorldHashState != nullptr) {
        headless_links.resetWorldHashState();
    }
}
// Moves the replay base to the script about to run; without this, the base would stay with the
// previous script of the list.
void ReplayBaseResetRow(const std::filesystem::path& script) {
    if (headless_links.setReplayBaseDirectory != nullptr) {
        headless_links.setReplayBaseDirectory(script);
    }
}
void ResetNamedCountersRow(const std::filesystem::path&) { foundation::ResetAllCounters(); }
void ResetDeterminismRow(const std::filesystem::path&) { ResetDeterminism(); }
void ResetAwaitStateRow(const std::filesystem::path&) { ResetAwaitState(); }
void SerialCleanupRow(const std::filesystem::path&) { SerialCleanup(); }
void ClearArmedBuildingsRow(const std::filesystem::path&) { ClearArmedBuildings(); }
void ResetSaveCommandStateRow(const std::filesystem::path&) { ResetSaveCommandState(); }
void ResetCommandQueueRow(const std::filesystem::path&) { game::CommandQueue::Get().ResetCounters(); }

// Run by RunNextListedScript before it parses the next script. The frame count has to restart
// together with the frame deadline that BeginScript zeroes, because RunScriptCommands compares the
// two.
constexpr std::array<ListReset, 10> kListResets{{
    &ResetCountersRow,       // passed and failed counts, last values, frame count
    &ResetDeterminismRow,    // ResetDeterminism
    &ResetAwaitStateRow,     // ResetAwaitState
    &ResetWorldHashRow,      // ResetWorldHashState
    &ReplayBaseResetRow,     // SetReplayBaseDirectory
    &SerialCleanupRow,       // SerialCleanup
    &ClearArmedBuildingsRow, // ClearArmedBuildings
    &ResetSaveCommandStateRow,  // ResetSaveCommandState
    &ResetCommandQueueRow,   // CommandQueue::ResetCounters
    &ResetNamedCountersRow,  // ResetAllCounters
}};

// Goes through a char8_t string so that the bytes are read as UTF-8 and not in the platform's
// narrow encoding.
std::filesystem::path PathFromUtf8(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

}  // namespace

RunState& Run() {
    static RunState run;
    return run;
}

// Returns the clock it replaces, so a caller can put it back. The clock must not be null:
// HarnessNow calls it unchecked.
HarnessClock SetHarnessClock(HarnessClock clock) { return std::exchange(harness_clock, clock); }
std::int64_t HarnessNow() { return harness_clock(); }

void SetHeadlessLinks(const HeadlessLinks& links) { headless_links = links; }
const HeadlessLinks& GetHeadlessLinks() { return headless_links; }

// Resets what belongs to one script. The script list and its index, the directories, `headless`
// and `setUp` belong to the run and stay as they are. Zero deadlines let the first command run at
// the next update.
void BeginScript(const std::filesystem::path& path, ParsedScript script) {
    RunState& run = Run();
    run.commands = std::move(script.commands);
    run.refused = std::move(script.refused);
    run.next = 0;
    run.waitDeadline = 0;
    run.frameDeadline = 0;
    run.pendingShot.clear();
    run.stepped = false;
    run.ended = false;
    run.completed = false;
    run.scriptName = PathToUtf8(path.filename());
}

// Returns true without setting anything up when TDM_SCRIPT is missing or empty; `setUp` then stays
// false and the exit code is 0. False means that a requested script could not be started.
bool StartAutotest(const foundation::InitDirectory& game_directory) {
    // The drive is there for "call-drive" in every start-up, with a script or not.
    (void)InstallMusicPanelDrive();
    const std::optional<std::string> variable = foundation::GetEnvUtf8("TDM_SCRIPT");
    if (!variable || variable->empty()) {
        return true;
    }
    RunState& run = Run();
    run.headless = foundation::GetLaunchOptions().Headless;
    const std::filesystem::path path = PathFromUtf8(*variable);
    run.scripts.clear();
    // The comparison is exact and case-sensitive: "all.list" is read as a list, "all.LIST" as a
    // single script.
    if (path.extension() == ".list") {
        if (!run.headless) {
            foundation::LogPrint("autotest: a script list runs only headless (--headless %s)", variable->c_str());
            return false;
        }
        if (!ReadScriptList(path, run.scripts)) {
            return false;
        }
    } else {
        run.scripts.push_back(path);
    }
    run.listIndex = 0;
    ParsedScript first;
    if (!ParseScriptFile(run.scripts[0], run.headless, first)) {
        return false;
    }
    BeginScript(run.scripts[0], std::move(first));
    run.gameDirectory = game_directory.path;
    // The empty last element ends the path in a separator, as in "game/captures/".
    run.captures = game_directory.path / "captures" / "";
    // An error here does not stop the start-up; a folder that could not be made shows up only when
    // something is written to it.
    std::error_code ignored;
    std::filesystem::create_directories(run.captures, ignored);
    const StartDirectories directories{run.gameDirectory, run.captures, run.scripts[0]};
    for (const InstallerRow& row : kInstallers) {
        if (row.installer != nullptr && !row.installer(directories)) {
            foundation::LogPrint("autotest: start-up step %.*s failed", static_cast<int>(row.name.size()),
                                 row.name.data());
            return false;
        }
    }
    // Hooked in last, so no script command runs before the installers above have succeeded.
    if (!game::InstallGameUpdateHook(&HarnessUpdate, &run.chained)) {
        foundation::LogPrint("autotest: another update hook is installed");
        return false;
    }
    run.setUp = true;
    return true;
}

void HarnessUpdate(game::Game* game) {
    RunState& run = Run();
    run.game = game;
    HarnessFrameTick();
    RunScriptCommands();
    // The flag holds back the chained update for this one call and is cleared at once, so the next
    // update passes through again unless it is set anew.
    if (run.stepped) {
        run.stepped = false;
        return;
    }
    if (run.chained != nullptr) {
        run.chained(game);
    }
}

void RunScriptCommands() {
    RunState& run = Run();
    // Read once, so the commands run in this update share one time.
    const std::int64_t now = HarnessNow();
    // Both deadlines must be reached, and reaching one exactly is enough: with waitDeadline 5000
    // the script goes on at 5000, not at 4999.
    if (now < run.waitDeadline || static_cast<std::int64_t>(AutotestFrameCount()) < run.frameDeadline) {
        return;
    }
    while (run.next < run.commands.size()) {
        // A copy, so the command stays valid even if its handler replaces the command list.
        const ScriptCommand command = run.commands[run.next];
        const LoopResult loop = RunLoopRow(command, now);
        switch (loop.step) {
            case LoopStep::Waiting:
                // `next` stays put, so the same command is asked again at the next update.
                return;
            case LoopStep::Done:
                ++run.next;
                // A finished command does not cost a frame: the one after it starts in this same
                // update.
                continue;
            case LoopStep::Aborted:
                foundation::LogPrint("autotest: aborted summary passed=%d failed=%d", AutotestPassedCount(),
                                     AutotestFailedCount());
                // Skips the remaining commands. EndAutotestRun sets `ended` but not `completed`,
                // so an aborted script that had not completed exits with 5.
                run.next = run.commands.size();
                EndAutotestRun();
                return;
            // Leaves `next` on the command, so it is asked again at the next update after its
            // steps. The made-up "step" carries the original script line.
            case LoopStep::RunSteps:
                (void)DispatchCommand({"step", {std::to_string(loop.steps)}, command.line}, now);
                return;
            case LoopStep::Unserved:
                break;
        }
        // Advanced before the dispatch, so a command is not repeated when DispatchCommand returns
        // false: if command 4 ends this update, the next one begins at command 5.
        run.next = run.next + 1;
        if (!DispatchCommand(command, now)) {
            return;
        }
    }
}

// With a window, closing it is part of ending the run. A headless run has none to close; its
// runner can read `ended` through the harness link.
void EndAutotestRun() {
    RunState& run = Run();
    run.ended = true;
    if (!run.headless) {
        (void)platform::CloseGameWindow();
    }
}

bool AutotestEnded() { return Run().ended; }
bool AutotestCompleted() { return Run().completed; }

// True when the commands have run out without the run being ended. The deadlines count too, so a
// wait at the end of a script lasts its full time: with waitDeadline 8000 this is false at 7999
// and true at 8000.
bool AutotestExhausted() {
    const RunState& run = Run();
    return !run.ended && run.next >= run.commands.size() && HarnessNow() >= run.waitDeadline &&
           static_cast<std::int64_t>(AutotestFrameCount()) >= run.frameDeadline;
}
std::size_t ScriptListSize() { return Run().scripts.size(); }

// Empty when no script was set up, since the index 0 then lies outside the empty list.
std::filesystem::path CurrentScriptPath() {
    const RunState& run = Run();
    return run.listIndex < run.scripts.size() ? run.scripts[run.listIndex] : std::filesystem::path();
}

// Returns false at the last entry and changes nothing. With three scripts the index goes 0, 1, 2
// and the third call returns false, as does a call on an empty list.
bool RunNextListedScript() {
    RunState& run = Run();
    if (run.listIndex + 1 >= run.scripts.size()) {
        return false;
    }
    ++run.listIndex;
    // A reference into the list, valid below because neither BeginScript nor parsing is given the
    // list to change.
    const std::filesystem::path& script = run.scripts[run.listIndex];
    // Begun empty first, so the resets and the parsing run with the old script's commands and
    // deadlines already gone.
    BeginScript(script, {});
    for (ListReset reset : kListResets) {
        if (reset != nullptr) {
            reset(script);
        }
    }
    ParsedScript parsed;
    if (!ParseScriptFile(script, run.headless, parsed)) {
        // An unreadable script does not end the list. It becomes a script without commands but
        // with one refused entry, which RefuseInHeadless then reports as a failure.
        parsed = {};
        parsed.refused.push_back("the unreadable script " + PathToUtf8(script));
    }
    BeginScript(script, std::move(parsed));
    return true;
}

// Returns 0 and leaves the run alone when nothing was refused. Otherwise it logs a failure for
// each entry and ends the run before its commands start; the summary counts the refused entries,
// not the check counters.
std::size_t RefuseInHeadless() {
    RunState& run = Run();
    if (run.refused.empty()) {
        return 0;
    }
    for (const std::string& entry : run.refused) {
        foundation::LogPrint(
            "autotest: FAILED headless refuses %s: input, frames, renderer state, GUI, audio and window need the "
            "hidden game",
            entry.c_str());
    }
    foundation::LogPrint("autotest: aborted summary passed=0 failed=%zu", run.refused.size());
    run.ended = true;
    return run.refused.size();
}

// 0 means no script was set up or it completed without failures, 5 that it did not complete, 6
// that it completed with failed checks. The 5 takes precedence: two failures followed by an abort
// give 5. For a list, `completed` speaks for the script begun last, as BeginScript clears it.
int AutotestExitCode() {
    const RunState& run = Run();
    if (!run.setUp) {
        return 0;
    }
    if (!run.completed) {
        return 5;
    }
    return AutotestFailedCount() > 0 ? 6 : 0;
}

}  // namespace tdm::test
