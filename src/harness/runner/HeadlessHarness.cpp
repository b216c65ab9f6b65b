// The harness's side of the headless runs.
#include "harness/runner/HeadlessHarness.h"

#include "harness/drives/SaveCommands.h"
#include "harness/probes/LogWatch.h"
#include "harness/runner/Boot.h"
#include "harness/runner/Determinism.h"
#include "harness/runner/HeadlessLinks.h"
#include "harness/runner/Heartbeat.h"
#include "harness/runner/RunState.h"
#include "harness/runner/Watchdog.h"
#include "headless/replay/Session.h"
#include "headless/run/WorldHashCheckpoints.h"

namespace tdm::test {

namespace {

// Connects the two sides of a headless run through two records of function pointers. The first is
// built once during static initialisation and gives the headless runner the harness's script,
// boot, determinism and save functions. The second gives the harness the world-hash, record and
// replay services, which the start-up rows, list resets and loop rows in RunState.cpp look up when
// they run. InstallHeadlessHarness publishes both and has to come before StartAutotest, because a
// start-up row that finds a null entry skips its step.
HeadlessLinks::CheckpointStats CheckpointStatsRow() {
    const headless::CheckpointStats stats = headless::WorldHashCheckpointStats();
    return {stats.checkpoints, stats.deferred, static_cast<std::uint8_t>(stats.pending ? 1 : 0)};
}

const headless::HarnessLink kLink = [] {
    headless::HarnessLink link;
    link.watchdogHeartbeat = &WatchdogHeartbeat;
    link.currentScriptPath = &CurrentScriptPath;
    link.scriptListSize = &ScriptListSize;
    link.refuseInHeadless = &RefuseInHeadless;
    link.autotestEnded = &AutotestEnded;
    link.autotestExhausted = &AutotestExhausted;
    link.autotestCompleted = &AutotestCompleted;
    link.autotestPassedCount = &AutotestPassedCount;
    link.autotestFailedCount = &AutotestFailedCount;
    link.runNextListedScript = &RunNextListedScript;
    link.seedGameRandom = &SeedGameRandom;
    link.setFixedDt = &SetFixedDt;
    link.randomDraws = [] { return ScriptRandState().draws; };
    link.getFixedDt = &GetFixedDt;
    // An absent seed travels as the value 0 with a false flag, so the flag, not the value, tells
    // an unset seed from a real seed of 0.
    link.getHarnessSeed = [] {
        const std::optional<std::uint32_t> seed = GetHarnessSeed();
        return headless::HarnessLink::HarnessSeed{seed.value_or(0), seed.has_value()};
    };
    link.bootedScenarioNumber = &BootedScenarioNumber;
    link.bootCommand = &BootCommand;
    link.determinismCommand = &DeterminismCommand;
    link.bootGameplay = &BootGameplay;
    link.loadTdmSave = [](const std::string& path) { return LoadTdmSave(path); };
    link.looksLikeJsonFile = &LooksLikeJsonFile;
    link.convertAndLoadOldSave = &ConvertAndLoadOldSave;
    link.saveTdm = [](const std::string& path) { return SaveTdmCommand(path); };
    link.installCrashWatchdog = &InstallCrashWatchdog;
    link.installScriptRandHook = &InstallScriptRandHook;
    return link;
}();

}  // namespace

const headless::HarnessLink& HeadlessHarnessLink() { return kLink; }

void InstallHeadlessHarness() {
    headless::SetHarnessLink(&kLink);
    // Works on a copy: the harness's own record changes only when SetHeadlessLinks stores the
    // finished one below.
    HeadlessLinks links = GetHeadlessLinks();
    links.worldHashDirectory = &headless::WorldHashDirectory;
    links.resetWorldHashState = &headless::ResetWorldHashState;
    links.worldHashCommand = &headless::WorldHashCommand;
    links.worldHashCheckpointTick = &headless::WorldHashCheckpointTick;
    links.worldHashCheckpointStats = &CheckpointStatsRow;
    links.initRecordReplay = &InitReplayDirectories;
    links.setReplayBaseDirectory = &SetReplayBaseDirectory;
    links.recordCommand = &RecordCommand;
    // The action code passes through unchanged and ReplayRow interprets it: action 1 with 3 steps
    // ends up as a dispatched "step 3".
    links.replayScriptStep = [](const std::vector<std::string>& args) {
        const ReplayCommandResult result = ReplayCommand(args);
        return ReplayStep{result.action, result.steps};
    };
    SetHeadlessLinks(links);
}

}  // namespace tdm::test
