// The init sequence's rows.
#include "tidemoor/InitRows.h"

#include <array>
#include <string>

#include "tidemoor/DisplayList.h"
#include "tidemoor/PlatformMain.h"
#include "audio/LoopSounds.h"
#include "audio/SampleBank.h"
#include "audio/ScriptedSound.h"
#include "building/PerformerClasses.h"
#include "building/StartupDrivers.h"
#include "content/WorldParams.h"
#include "content/fonts/BitmapFont.h"
#include "content/gui/GuiContent.h"
#include "content/gui/GuiLayouts.h"
#include "content/scenario/MapDocuments.h"
#include "content/text/TextTable.h"
#include "foundation/DataPack.h"
#include "game/GameCoreDrivers.h"
#include "game/SaveSlotDrivers.h"
#include "foundation/InstanceLock.h"
#include "foundation/LaunchConfig.h"
#include "foundation/LaunchOptions.h"
#include "foundation/Log.h"
#include "guest/Guest.h"
#include "harness/runner/HeadlessHarness.h"
#include "harness/runner/RunState.h"
#include "headless/run/HeadlessRunner.h"
#include "guest/GuestDrivers.h"
#include "object/script/ObjectScript.h"
#include "platform/HiddenMode.h"
#include "platform/InvariantHook.h"
#include "render/FrameLimiter.h"
#include "render/Image16.h"
#include "render/IslandImages.h"
#include "render/blit/Blit.h"
#include "render/map/MapSceneDrivers.h"
#include "render/sprite/PaletteModifiers.h"
#include "render/sprite/SpriteAnim.h"
#include "render/sprite/SpriteBank.h"
#include "ui/actions/GuiActionDrivers.h"
#include "ui/controls/GuiControlDrivers.h"
#include "ui/input/InputBackend.h"
#include "ui/manager/GuiManagerDrivers.h"
#include "ui/modes/GuiModeDrivers.h"
#include "ui/widgets/GuiList.h"
#include "ui/widgets/GuiTableDrivers.h"
#include "weather/Weather.h"
#include "world/World.h"
#include "world/WorldPostDrivers.h"
#include "world/managers/CleaningManager.h"
#include "world/managers/EventManager.h"
#include "world/managers/FeedbackManager.h"
#include "world/managers/FerryManager.h"
#include "world/managers/RepairManager.h"
#include "world/script/WorldScript.h"

namespace tdm::program {

namespace {

using foundation::InitDirectory;
using foundation::InitStep;
using foundation::InitStepKind;

// Short names for the two common kinds. The kind travels with the row and is read by RunInitSteps;
// the row functions know nothing of it. Only ValidatePack has a third kind, PackCheck.
constexpr InitStepKind kPlain = InitStepKind::Plain;
constexpr InitStepKind kGate = InitStepKind::Gate;

// The input backend of the run: none in a headless run, else the windowed one.
bool SelectInput(const InitDirectory&) { return ui::SelectInputBackend(); }

// Like the other row functions, this adapts an owner's call to the one signature the table stores:
// it takes the InitDirectory even when it has no use for it, and returns a bool. The definitions
// here are not in running order. This one stands near the top but runs as row 49; kSteps alone
// decides.
bool RegisterSaveSlotDriversRow(const InitDirectory&) { return game::SaveSlots::RegisterDrivers(); }

// Runs first, so the hooks are in place before any other set-up step. The fixed true means the row
// itself never reports a failure.
bool InstallInvariantHooksRow(const InitDirectory&) {
    platform::InstallInvariantHooks();
    return true;
}

// Runs second, ahead of the pack check and the content loads. Its result is fixed too, so a
// problem with the configuration does not reach the sequence through this row.
bool LoadProgramConfigRow(const InitDirectory& directory) {
    foundation::LoadProgramConfig(directory.path);
    return true;
}

// Headless runs do not echo the log to the debugger.
bool DropDebuggerEchoRow(const InitDirectory&) {
    if (foundation::GetLaunchOptions().Headless) {
        // An empty hook replaces the current one, so lines logged by later rows are not echoed.
        // Rows 1 and 2 have already run by then with the earlier hook. In a windowed run nothing
        // changes and the row still passes.
        foundation::SetLogLineHook({});
    }
    return true;
}

bool ValidatePackRow(const InitDirectory& directory) {
    // Only a bool goes back to the sequence, so the reason has to be logged here. In spite of the
    // logged prefix the row does not end the program itself: RunInitSteps receives the false
    // together with the row's PackCheck kind.
    std::string error;
    if (foundation::ValidatePack(directory.path, error)) {
        return true;
    }
    foundation::LogPrint("FatalError: pack: %s. Import the game data again", error.c_str());
    return false;
}

// Loads into the one process-wide object behind Process(). The row stands after ValidatePack,
// which checks the same directory; moved up, it would load from a pack that has not been checked
// yet. This row and the next are the only Plain rows that pass on their owner's result.
bool LoadGuiContentRow(const InitDirectory& directory) { return content::GuiContent::Process().Load(directory.path); }

bool LoadGuiLayoutsRow(const InitDirectory& directory) { return content::GuiLayouts::Process().Load(directory.path); }

bool InitInstanceLockPathRow(const InitDirectory& directory) {
    // Takes the directory's text form, where the loading rows take its path. It has to run before
    // WinMain, which opens the lock file as its first real step.
    foundation::InitInstanceLockPath(directory.text);
    return true;
}

// Calls the program's own function from PlatformMain.cpp, which installs the static-init report as
// well, so this one row covers two reports.
bool InstallPlatformMainReportRow(const InitDirectory&) { return InstallPlatformMainReport(); }
bool InstallHiddenModeRow(const InitDirectory&) { return platform::InstallHiddenMode(); }
bool InitDisplayResolutionsRow(const InitDirectory&) { return InitDisplayResolutions(); }
bool InstallBitmapFontDriverRow(const InitDirectory&) { return content::InstallBitmapFontDriver(); }
bool InstallFrameLimiterRow(const InitDirectory&) { return render::InstallFrameLimiter(); }
bool InstallWorldParamsCallDriverRow(const InitDirectory&) { return content::InstallWorldParamsCallDriver(); }
bool InstallTextFindKeyDriverRow(const InitDirectory&) { return content::InstallTextFindKeyDriver(); }
bool InstallImageDriversRow(const InitDirectory&) { return render::InstallImageDrivers(); }
bool InstallBlitDriversRow(const InitDirectory&) { return render::Blit::InstallVerificationDrivers(); }

// The grid's map readers load from the game directory's active pack.
bool InitGridDataRootRow(const InitDirectory& directory) {
    // Hands the directory over as the content code's pack root instead of as the argument of a
    // load. The GUI content and layouts were loaded earlier with the directory passed to them
    // directly, so their rows do not wait for this one.
    content::SetPackRootDirectory(directory.path);
    return true;
}

bool InitScriptedSoundRootRow(const InitDirectory& directory) {
    // Runs as row 15, just before the loop-sound driver and five rows before the sample backend,
    // so SetUp cannot count on the backend being there.
    audio::ScriptedSound::SetUp(directory.path);
    return true;
}
bool InstallLoopSoundDriverRow(const InitDirectory&) {
    audio::InstallLoopSoundDriver();
    return true;
}
bool InitSampleBackendRow(const InitDirectory& directory) {
    audio::InitSampleBackend(directory.path);
    return true;
}
bool InitIslandImageDirRow(const InitDirectory& directory) { return render::InitIslandImageDir(directory.path); }
bool RegisterProbeTestsRow(const InitDirectory&) { return world::World::RegisterProbeTests(); }
// Passes the owner's verdict through. A false for the animations reaches the sequence at row 25,
// before the sprite bank gets its turn at row 26.
bool InitSpriteAnimDirectoryRow(const InitDirectory& directory) {
    return render::SpriteAnim::InitDirectory(directory.path);
}
bool InitSpriteBankDirectoryRow(const InitDirectory& directory) {
    return render::SpriteBank::InitDirectory(directory.path);
}
// These drivers go in at row 27, ten rows before LoadWorldScriptVocabularyRow, so installing them
// must not need the vocabulary.
bool InstallWorldScriptDriversRow(const InitDirectory&) { return world::WorldScript::InstallTestDrivers(); }
bool RegisterGuestStartupRow(const InitDirectory&) { return guest::InstallGuestDrivers(); }
// A Gate row with a fixed true: the registration cannot fail the sequence through its result.
// InstallWeatherDriversRow works the same way.
bool RegisterPerformerFixtureRow(const InitDirectory&) {
    building::RegisterPerformerLifecycleFixture();
    return true;
}
// The label in kSteps is a free string that nothing ties to the function. This row is listed as
// "Furniture::InstallDrawHook", so follow the function pointer, not the label, when tracing a
// logged step back to its code.
bool InstallTableDrawHookRow(const InitDirectory&) { return building::InstallTableDrawDrive(); }
bool InstallDailyStatsDriverRow(const InitDirectory&) { return world::World::InstallDailyStatsTestDriver(); }
bool InstallPostDriversRow(const InitDirectory&) { return world::InstallPostTestDrivers(); }
bool InstallWeatherDriversRow(const InitDirectory&) {
    weather::Weather::InstallTestDrivers();
    return true;
}
bool RegisterSerialThoughtFixtureRow(const InitDirectory&) {
    return building::RegisterSerialThoughtFixture();
}
// Runs as row 35, directly before the three vocabulary loads.
bool RegisterGuestScriptFunctionsRow(const InitDirectory&) { return guest::Guest::RegisterScriptFunctions(); }
// The object script, world script and feedback vocabularies load in rows 36 to 38 from the same
// directory. Each has its own row and its own bool, so a false points at one of them.
bool LoadObjectScriptVocabularyRow(const InitDirectory& directory) {
    return script_program::ObjectScript::LoadVocabulary(directory.path);
}
bool LoadWorldScriptVocabularyRow(const InitDirectory& directory) {
    return world::WorldScript::LoadVocabulary(directory.path);
}
bool LoadFeedbackVocabularyRow(const InitDirectory& directory) {
    return world::FeedbackManager::LoadVocabulary(directory.path);
}
bool RegisterProviderDrivesRow(const InitDirectory&) { return building::RegisterProviderTestDrives(); }
bool InstallEventManagerDriversRow(const InitDirectory&) { return world::EventManager::InstallTestDrivers(); }
bool InstallFerryManagerDriversRow(const InitDirectory&) { return world::FerryManager::InstallTestDrivers(); }
bool InstallRepairManagerDriversRow(const InitDirectory&) { return world::RepairManager::InstallTestDrivers(); }
bool InstallCleaningManagerDriversRow(const InitDirectory&) { return world::CleaningManager::InstallTestDrivers(); }
bool InstallFeedbackManagerDriversRow(const InitDirectory&) { return world::FeedbackManager::InstallTestDrivers(); }
// World is called from three rows: the probe tests at 24, the daily statistics at 31 and this one
// at 45, which comes after the drivers of the five managers.
bool InstallWorldDriversRow(const InitDirectory&) { return world::World::InstallTestDrivers(); }
bool InstallGameCoreDriversRow(const InitDirectory&) { return game::InstallGameCoreDrivers(); }
// Runs as row 22, far ahead of the other GUI driver rows. Those sit at 47, 48 and 50 to 54, with
// the save-slot drivers between them at 49.
bool InstallGuiManagerDriversRow(const InitDirectory&) { return ui::InstallGuiManagerDrivers(); }
bool InstallPaletteModifiersDriverRow(const InitDirectory&) { return render::PaletteModifiers::InstallDriver(); }
bool InstallGuiControlDriversRow(const InitDirectory&) { return ui::InstallGuiControlDrivers(); }
bool InstallGuiActionDriversRow(const InitDirectory&) { return ui::InstallGuiActionDrivers(); }
bool InstallGuiModeDriversRow(const InitDirectory&) { return ui::InstallGuiModeDrivers(); }
bool InstallGuiListDriversRow(const InitDirectory&) { return ui::InstallGuiListDrivers(); }
bool InstallGuiPlaceModeDriversRow(const InitDirectory&) { return ui::InstallGuiPlaceModeDrivers(); }
bool InstallGuiSortDriverRow(const InitDirectory&) { return ui::InstallGuiSortDriver(); }
bool InstallGuiTableDriversRow(const InitDirectory&) { return ui::InstallGuiTableDrivers(); }
bool InstallSpriteSceneHooksRow(const InitDirectory&) { return render::InstallSpriteSceneHooks(); }
bool StartAutotestRow(const InitDirectory& directory) {
    // The harness goes in before the autotest starts, and only StartAutotest decides the row's
    // result. This is the one row that hands on the whole InitDirectory. As the last but one, it
    // starts with the drivers, fixtures and vocabularies of the earlier rows already set up.
    test::InstallHeadlessHarness();
    return test::StartAutotest(directory);
}
// Runs last. RunHeadless later runs the installed runner, and its result is 5 when there is none.
bool RegisterHeadlessRunnerRow(const InitDirectory&) { return headless::RegisterHeadlessRunner(); }

// The rows run from top to bottom, so a row's place is part of its meaning. The size is written
// out: a 59th row does not compile until the number is raised, while a row removed without
// lowering it leaves a value-initialized entry at the end. Keep the number equal to the count of
// rows.
constexpr std::array<InitStep, 58> kSteps{{
    {"InstallInvariantHooks", kPlain, &InstallInvariantHooksRow},
    {"LoadProgramConfig", kPlain, &LoadProgramConfigRow},
    {"DropDebuggerEchoWhenHeadless", kPlain, &DropDebuggerEchoRow},
    {"ValidatePack", InitStepKind::PackCheck, &ValidatePackRow},
    {"GuiContent::Load", kPlain, &LoadGuiContentRow},
    {"GuiLayouts::Load", kPlain, &LoadGuiLayoutsRow},
    {"InitInstanceLockPath", kPlain, &InitInstanceLockPathRow},
    {"InstallPlatformMainReport", kGate, &InstallPlatformMainReportRow},
    {"InstallHiddenMode", kGate, &InstallHiddenModeRow},
    {"SelectInputBackend", kGate, &SelectInput},
    {"InitDisplayResolutions", kGate, &InitDisplayResolutionsRow},
    {"InstallBitmapFontDriver", kGate, &InstallBitmapFontDriverRow},
    {"InstallFrameLimiter", kGate, &InstallFrameLimiterRow},
    {"InstallWorldParamsCallDriver", kGate, &InstallWorldParamsCallDriverRow},
    {"InitScriptedSoundRoot", kPlain, &InitScriptedSoundRootRow},
    {"InstallLoopSoundDriver", kPlain, &InstallLoopSoundDriverRow},
    {"InstallTextFindKeyDriver", kGate, &InstallTextFindKeyDriverRow},
    {"InstallImageDrivers", kGate, &InstallImageDriversRow},
    {"Blit::InstallVerificationDrivers", kGate, &InstallBlitDriversRow},
    {"InitSampleBackend", kPlain, &InitSampleBackendRow},
    {"InitGridDataRoot", kPlain, &InitGridDataRootRow},
    {"InstallGuiManagerDrivers", kGate, &InstallGuiManagerDriversRow},
    {"InitIslandImageDir", kGate, &InitIslandImageDirRow},
    {"World::RegisterProbeTests", kGate, &RegisterProbeTestsRow},
    {"SpriteAnim::InitDirectory", kGate, &InitSpriteAnimDirectoryRow},
    {"SpriteBank::InitDirectory", kGate, &InitSpriteBankDirectoryRow},
    {"WorldScript::InstallTestDrivers", kGate, &InstallWorldScriptDriversRow},
    {"InstallGuestDrivers", kGate, &RegisterGuestStartupRow},
    {"RegisterPerformerLifecycleFixture", kGate, &RegisterPerformerFixtureRow},
    {"Furniture::InstallDrawHook", kGate, &InstallTableDrawHookRow},
    {"World::InstallDailyStatsTestDriver", kGate, &InstallDailyStatsDriverRow},
    {"World::InstallPostTestDrivers", kGate, &InstallPostDriversRow},
    {"Weather::InstallTestDrivers", kGate, &InstallWeatherDriversRow},
    {"Building::RegisterSerialThoughtFixture", kGate, &RegisterSerialThoughtFixtureRow},
    {"Guest::RegisterScriptFunctions", kGate, &RegisterGuestScriptFunctionsRow},
    {"ObjectScript::LoadVocabulary", kGate, &LoadObjectScriptVocabularyRow},
    {"WorldScript::LoadVocabulary", kGate, &LoadWorldScriptVocabularyRow},
    {"FeedbackManager::LoadVocabulary", kGate, &LoadFeedbackVocabularyRow},
    {"Providers::RegisterTestDrives", kGate, &RegisterProviderDrivesRow},
    {"EventManager::InstallTestDrivers", kGate, &InstallEventManagerDriversRow},
    {"FerryManager::InstallTestDrivers", kGate, &InstallFerryManagerDriversRow},
    {"RepairManager::InstallTestDrivers", kGate, &InstallRepairManagerDriversRow},
    {"CleaningManager::InstallTestDrivers", kGate, &InstallCleaningManagerDriversRow},
    {"FeedbackManager::InstallTestDrivers", kGate, &InstallFeedbackManagerDriversRow},
    {"World::InstallTestDrivers", kGate, &InstallWorldDriversRow},
    {"InstallGameCoreDrivers", kGate, &InstallGameCoreDriversRow},
    {"InstallGuiModeDrivers", kGate, &InstallGuiModeDriversRow},
    {"InstallGuiSortDriver", kGate, &InstallGuiSortDriverRow},
    {"SaveSlots::RegisterDrivers", kGate, &RegisterSaveSlotDriversRow},
    {"InstallGuiPlaceModeDrivers", kGate, &InstallGuiPlaceModeDriversRow},
    {"InstallGuiActionDrivers", kGate, &InstallGuiActionDriversRow},
    {"InstallGuiControlDrivers", kGate, &InstallGuiControlDriversRow},
    {"InstallGuiListDrivers", kGate, &InstallGuiListDriversRow},
    {"InstallGuiTableDrivers", kGate, &InstallGuiTableDriversRow},
    {"PaletteModifiers::InstallDriver", kGate, &InstallPaletteModifiersDriverRow},
    {"InstallSpriteSceneHooks", kGate, &InstallSpriteSceneHooksRow},
    {"StartAutotest", kGate, &StartAutotestRow},
    {"RegisterHeadlessRunner", kGate, &RegisterHeadlessRunnerRow},
}};

}  // namespace

// Gives a read-only view, not a copy. The table is static constant data, so the span stays valid
// for the whole run.
std::span<const foundation::InitStep> ProgramInitSteps() { return kSteps; }

// Runs the same table that ProgramInitSteps shows, so a listing of the steps matches what is run.
// The result code comes back from RunInitSteps unchanged.
std::int32_t RunInitSequence(const foundation::InitDirectory& game_directory) {
    return foundation::RunInitSteps(kSteps, game_directory);
}

}  // namespace tdm::program
