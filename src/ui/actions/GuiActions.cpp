/*
 * Carries out the GUI's actions by code. The short Perform takes owner and selections from the
 * registered GUI manager; the full one drops codes out of range, asks CanPerformAction, pushes the
 * hire command, then tries PerformGameplay and, when that doesn't know the code, PerformGui, which
 * hands saves and menus on. Changes to staff and buildings go through Push as commands and take
 * effect later, so hiring and dismissing arm a watch on the queue's tick, and
 * RefreshDialogsAfterCommand refreshes the open dialogs once the tick has moved. The watch and the
 * staff icons' cycle positions last between calls until Reset.
 */
#include "ui/actions/GuiActions.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "audio/MusicPlayer.h"
#include "audio/SoundSystem.h"
#include "building/Building.h"
#include "building/Scenery.h"
#include "content/WorldParams.h"
#include "content/text/TextTable.h"
#include "context/GameContext.h"
#include "context/commands/CommandQueue.h"
#include "foundation/AsciiCase.h"
#include "foundation/Counter.h"
#include "foundation/GameRandom.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "object/Base.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/Message.h"
#include "object/MessageHandler.h"
#include "render/Renderer.h"
#include "staff/Staff.h"
#include "ui/GuiGameCore.h"
#include "ui/GuiSaveSlots.h"
#include "ui/UiCounters.h"
#include "ui/actions/GuiActionTable.h"
#include "ui/containers/GuiDialog.h"
#include "ui/manager/GUIManager.h"
#include "ui/placement/PlacementOperations.h"
#include "world/World.h"

namespace tdm::ui {
namespace {

namespace cmd = game::commands;

foundation::Counter gActions(kCounterGuiActions);

// Also what HomeOf gives for an object that isn't staff, so one test covers both cases.
constexpr std::int32_t kNoHome = -1;
constexpr std::int32_t kWorldObject = -2;
// A message type, unrelated to action code 103, which quits.
constexpr std::int32_t kWorldMessage = 103;
constexpr float kDistanceStep = 5.0f;
// A tenth of the 0 to 1 range: from 0.5, five presses reach the top.
constexpr float kVolumeStep = 0.1f;

// The command watch: the world and the queue's tick when it was armed.
struct CommandWatch {
    // Compared but not dereferenced, so it may outlast its world. Null means that the watch isn't
    // armed.
    const void* world = nullptr;
    std::uint32_t tick = 0;
};
// There is one watch for all actions; arming it again replaces the earlier world and tick.
CommandWatch gWatch;

// The six staff icons' cycle positions.
std::array<std::int32_t, 6> gCyclePositions{};

// What hiring needs for one profession: the name sent with the command, the key its buildings are
// found by, and two text keys for the message box.
struct Profession {
    std::string_view name;
    std::string_view building;
    // Shown when such buildings exist but none can take another member; no_home is for when there
    // are none at all.
    const char* no_room;
    const char* no_home;
};
// The index is the profession number of script value 11. StaffBrowserPage writes code - 74 there,
// so the rows must keep the order of codes 74 to 79: code 77 gives 3, "Rep".
constexpr std::array<Profession, 6> kProfessions = {{
    {"Cleaner", "CLEANERSHACK", "STAFFB_NOSPACE_CLEANERS", "STAFFB_NOHOME_CLEANERS"},
    {"Builder", "BUILDERYARD", "STAFFB_NOSPACE_BUILDERS", "STAFFB_NOHOME_BUILDERS"},
    {"Mechanic", "HANDYMAN", "STAFFB_NOSPACE_MECHANICS", "STAFFB_NOHOME_MECHANICS"},
    {"Rep", "REP", "STAFFB_NOSPACE_REPS", "STAFFB_NOHOME_REPS"},
    {"Lifeguard", "BAYWATCH", "STAFFB_NOSPACE_LIFEGUARDS", "STAFFB_NOHOME_LIFEGUARDS"},
    {"SecurityGuard", "SECURITY_POST", "STAFFB_NOSPACE_SECURITY", "STAFFB_NOHOME_SECURITY"},
}};

// Ties a staff icon's action code to the object class it follows and to its slot in
// gCyclePositions.
struct StaffIcon {
    std::uint8_t code;
    std::uint8_t class_id;
    std::size_t position;
};
// The positions don't follow the row order, but each of 0 to 5 appears once, so no two classes
// share a cycle.
constexpr std::array<StaffIcon, 6> kStaffIcons = {{
    {94, 11, 0},
    {95, 10, 5},
    {96, 8, 3},
    {97, 9, 1},
    {98, 7, 2},
    {99, 12, 4},
}};

// The music player's action for codes 16..28 (-1: none).
constexpr std::array<std::int32_t, 13> kMusicActions = {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 15};

// Everything an action reaches, gathered once per call.
struct Scope {
    // Null when no GUI manager is registered; gameplay actions still run then, GUI ones don't.
    GUIManager* gui;
    GuiGameCore* core;
    // A reference to the caller's target, so a Scope must not outlive the Perform call that built
    // it.
    const GuiActionTarget& target;
    // The number of the dialog whose button was pressed, as CloseOwnDialog uses it.
    std::int32_t argument;
};

// Targets and staff homes hold ids that may belong to objects already gone, so callers look them
// up here and handle null.
object::Base* FindObject(std::int32_t id) {
    object::Manager* objects = game::GetObjectManager();
    return game::GetWorld() != nullptr && objects != nullptr ? objects->FindById(id) : nullptr;
}

bool ClassExists(std::uint8_t class_id) {
    object::Manager* objects = game::GetObjectManager();
    return game::GetWorld() != nullptr && objects != nullptr && objects->CountOfType(class_id) > 0;
}

// Null gives id 0, so a command can be built without an owner; the gate keeps the codes that need
// one from getting that far.
std::int32_t IdOf(const object::Base* object) { return object != nullptr ? object->id : 0; }

game::CommandObjectId CommandId(const object::Base* object) {
    return game::CommandObjectId::FromObject(IdOf(object));
}

// The cast passes null through, so AsStaff and HomeOf accept a null object.
staff::Staff* AsStaff(object::Base* object) { return dynamic_cast<staff::Staff*>(object); }

std::int32_t HomeOf(object::Base* object) {
    const staff::Staff* member = AsStaff(object);
    return member != nullptr ? member->home : kNoHome;
}

// Without a core the command goes straight to the shared queue. QueueReport picks its source by
// the same rule, so the tick it reads belongs to the queue that was pushed to.
void Push(const Scope& scope, game::GameCommand command) {
    if (scope.core != nullptr) {
        scope.core->PushCommand(std::move(command));
    } else {
        game::CommandQueue::Get().Push(std::move(command));
    }
}

// Selects the object as a click would: its dialog opened, the view centred.
void Select(object::Base& object) {
    if (auto* member = AsStaff(&object)) {
        member->OnSelect(true, true);
    } else if (auto* building = dynamic_cast<building::Building*>(&object)) {
        building->OnSelect(true, true);
    } else if (auto* scenery = dynamic_cast<building::Scenery*>(&object)) {
        scenery->OnSelect(true, true);
    } else {
        object.OnSelect();
    }
}

// The staff of the owner's class, in the object manager's order.
std::vector<object::Base*> StaffOfClass(const object::Base& owner) {
    object::Manager* objects = game::GetObjectManager();
    return objects != nullptr ? objects->GetObjectsOfType(owner.type) : std::vector<object::Base*>{};
}

// Relies on scope.argument being the button's dialog number; the test drivers pass -1, which
// closes every dialog.
void CloseOwnDialog(const Scope& scope) {
    if (scope.gui != nullptr) {
        scope.gui->CloseDialogByIndex(scope.argument);
    }
}

game::CommandQueueReport QueueReport(GuiGameCore* core) {
    return core != nullptr ? core->QueueReport() : game::CommandQueue::Get().GetReport();
}

// Notes the tick at which a command was waiting. Armed at tick 40, the watch fires at the first
// check that reads another tick, say 41.
void ArmWatch(const Scope& scope) {
    gWatch.world = game::GetWorld();
    gWatch.tick = QueueReport(scope.core).tick;
}

// The gate: false refuses the action.
bool CanPerformAction(const Scope& scope, std::uint8_t code) {
    object::Base* owner = scope.target.owner;
    if ((code >= 61 && code <= 69) || (code >= 82 && code <= 91)) {
        if (owner == nullptr) {
            return false;
        }
        // Confirming a dismissal and going to the home building both need a home that still
        // exists, not just a stored id.
        if (code == 82 || code == 87) {
            const std::int32_t home = HomeOf(owner);
            if (home == kNoHome || FindObject(home) == nullptr) {
                return false;
            }
        }
    }
    // These three work on the selected staff member instead of the dialog's owner, and the
    // selected id may be out of date.
    if (code == 81 || code == 92 || code == 93) {
        return FindObject(scope.target.selected) != nullptr;
    }
    // A staff icon does nothing while the world has no staff of its class.
    for (const StaffIcon& icon : kStaffIcons) {
        if (icon.code == code) {
            return ClassExists(icon.class_id);
        }
    }
    // Everything else passes, including hiring with a profession out of range; Perform and
    // CheckHireHome sort that out themselves.
    return true;
}

// ---- The GUI side of the actions; each needs the GUI manager.

// A menu button inside a modal dialog (the pause box's Save): the dialog
// gives way to the menu, which the modal dialog would refuse otherwise. The
// world's pause is left as it is.
void LeaveOwnModalDialog(const Scope& scope, GUIManager& gui, const char* menu) {
    // Looks for the one dialog that is open, modal and the button's own. A button outside a modal
    // dialog finds none, and nothing closes.
    for (const DialogEntry& entry : gui.OpenDialogs()) {
        if (entry.state == kDialogOpen && entry.dialog->modal && entry.dialog->dialogNumber == scope.argument) {
            // Logged before the close, while the dialog and its name are sure to exist.
            foundation::LogPrint("gui: %s closes for the %s", entry.dialog->name.c_str(), menu);
            gui.CloseDialogByIndex(scope.argument);
            // Leaving at once matters: the close may change the list that this loop is walking.
            return;
        }
    }
}

// A save that could not be written: the message box with its text, or, in
// layouts without the box, the same text as the scrolling notice.
constexpr const char* kSaveFailedText = "LOADSAVE_SAVE_FAILED";
// Used when the text table has no entry for the key, so that a failed save is reported in any
// case.
constexpr char16_t kSaveFailedFallback[] = u"The game could not be saved.";
constexpr std::int32_t kSaveFailedPasses = 2;

void ReportSaveFailed(GUIManager& gui) {
    // True means that the box opened; otherwise the text goes to the scrolling notice below.
    if (gui.OpenDialogWithData("MessageOKBox", kSaveFailedText, nullptr, true)) {
        return;
    }
    const char16_t* text = content::LookupText(kSaveFailedText);
    gui.ShowNewMessage(text != nullptr ? std::u16string_view(text) : std::u16string_view(kSaveFailedFallback),
                       kSaveFailedPasses);
}

void NoSaveSlots(const char* action) { foundation::LogPrint("gui actions: no save slots for %s", action); }

// Fetches the registered slots anew on each call and logs when there are none. An action that
// calls this twice, such as code 38, then logs twice.
template <typename Operation>
bool WithSaveSlots(const char* action, Operation operation) {
    GuiSaveSlots* slots = GetGuiSaveSlots();
    if (slots == nullptr) {
        NoSaveSlots(action);
        return false;
    }
    operation(*slots);
    return true;
}

void ToggleTicker(GUIManager& gui, std::string_view dialog, std::string_view action, std::string_view down,
                  std::string_view up) {
    // The state after the toggle decides both the button's picture and whether the list is shown,
    // so the three stay in step.
    const bool open = gui.ToggleDialog(dialog, nullptr, false);
    gui.SetButtonImage(action, open ? down : up);
    gui.ShowTickerList(open);
}

void TogglePanelSize(GUIManager& gui, bool radar) {
    // A hidden panel keeps its size; the button has no effect on it.
    if (radar ? !gui.RadarShown() : !gui.ProgressShown()) {
        return;
    }
    if (radar) {
        gui.ToggleRadarSize();
    } else {
        gui.ToggleProgressSize();
    }
}

void ToggleCamera(const Scope& scope, GUIManager& gui) {
    // The dialog's presence is the only record of camera mode here: closed means enter, open means
    // leave.
    if (!gui.IsDialogOpen("CameraControls")) {
        // Must come before the dialog is opened, or it would close that one too.
        gui.CloseAllDialogs();
        gui.OpenDialog("CameraControls", nullptr, false);
        gui.RequestMode(kModeCamera);
        return;
    }
    gui.CloseDialog("CameraControls");
    gui.RequestMode(kModeDefault);
    gui.SetRadarShown(true);
    // Without a core the game counts as no sandbox, so the progress panel comes back.
    if (scope.core == nullptr || !scope.core->IsSandbox()) {
        gui.ShowProgressPanel();
    }
}

// Zoom levels 0..2 (0 the smallest); the world tick applies the request.
void StepZoom(bool in) {
    const render::Renderer* renderer = game::GetRenderer();
    if (renderer == nullptr) {
        return;
    }
    const std::int32_t level = renderer->zoomLevel;
    // Zooming in lowers the level: from 1, in asks for 0 and out for 2, while in at 0 or out at 2
    // asks for nothing. A level outside 0 to 2 is left alone.
    if (in ? level > 0 && level <= 2 : level >= 0 && level < 2) {
        // Computed from the renderer's present level, so two presses before the world tick applies
        // the first ask for the same level and move one step.
        game::GameContext::Get().view.zoom = in ? level - 1 : level + 1;
    }
}

void ToggleSceneryPanelSize(GUIManager& gui) {
    // State 0 is the full panel and any other value the reduced one. The state is set by hand next
    // to each slide; without that the next press would slide the same way again.
    if (gui.GetDialogSlideState("SceneryPanel") == 0) {
        gui.SlideDialog("SceneryPanel", 3, 1.0f, 157);
        gui.SetDialogSlideState("SceneryPanel", 1);
        gui.SetButtonImage("MinSceneryPanel", "UI3_sc_out");
    } else {
        gui.SlideDialog("SceneryPanel", 4, 1.0f, 0);
        gui.SetDialogSlideState("SceneryPanel", 0);
        gui.SetButtonImage("MinSceneryPanel", "UI3_sc_in");
    }
}

// Both browser buttons toggle one dialog and clear the guest selection first. The guest button
// then sends the dialog 0, but not when the press has just closed it.
void ToggleBrowser(GUIManager& gui, bool guests) {
    if (object::Manager* objects = game::GetObjectManager()) {
        objects->ClearSelectionOfType(object::kGuestClass);
    }
    const bool open = gui.ToggleDialog("ObjectBrowser", nullptr, false);
    if (guests && open) {
        gui.SendToDialog("ObjectBrowser", 0);
    }
}

void MusicAction(std::int32_t action) {
    if (audio::MusicPlayer* player = game::GetMusicPlayer()) {
        player->DoAction(action);
    }
}

void StepMusicVolume(float step) {
    audio::SoundSystem* sound = game::GetSoundSystem();
    foundation::Settings* settings = game::GetSettings();
    // The sound system's volume comes first, then the stored option, then 0 when there is neither.
    const float current = sound != nullptr ? sound->GetMusicVolume() : settings != nullptr ? settings->MusicVolume : 0;
    // Clamped, so 0.95 raised by 0.1 gives 1 and 0.05 lowered by 0.1 gives 0.
    const float volume = std::clamp(current + step, 0.0f, 1.0f);
    if (sound != nullptr) {
        sound->SetMusicVolume(volume);
    }
    // The option gets the same value, so that the heard and the stored volume agree.
    if (settings != nullptr) {
        settings->MusicVolume = volume;
    }
}

void StepSoundDistance(float step) {
    if (audio::SoundSystem* sound = game::GetSoundSystem()) {
        // No limit is applied on this side; the sum goes to the sound system as it is.
        sound->SetMaximumDistance(sound->MaximumDistance() + step);
    }
}

// Changes the options in memory; writing them out is left to code 35.
void ResetVideoOptions() {
    if (foundation::Settings* settings = game::GetSettings()) {
        settings->NudgeScroll = 1;
        settings->SeaEffects = 1;
        settings->LightEffects = 1;
        settings->Keyline = 0;
    }
    if (render::Renderer* renderer = game::GetRenderer()) {
        // The sea has a live switch in the renderer besides its option, so both are set.
        renderer->SetSeaEnabled(true);
    }
}

void ResetAudioOptions() {
    if (foundation::Settings* settings = game::GetSettings()) {
        settings->MusicVolume = 0.5f;
        settings->EffectsVolume = 0.75f;
    }
    // The same two volumes as in the options above; change them in both places.
    if (audio::SoundSystem* sound = game::GetSoundSystem()) {
        sound->SetMusicVolume(0.5f);
        sound->SetEffectsVolume(0.75f);
    }
}

void PostWorldMessage() {
    if (object::MessageHandler* messages = game::GetMessageHandler()) {
        object::Message message;
        message.sender = kWorldObject;
        message.receiver = kWorldObject;
        message.type = kWorldMessage;
        messages->Post(message);
    }
}

// 51: the selected building kind, when the player can afford and build it.
void PlaceSelectedBuilding(const Scope& scope, GUIManager& gui) {
    const world::World* world = game::GetWorld();
    if (world == nullptr || world->params() == nullptr || world->player() == nullptr) {
        return;
    }
    // Script value 0 holds the chosen kind, which is used as an index into the world's building
    // definitions.
    const std::int32_t kind = gui.ScriptValue(0);
    const auto& buildings = world->params()->buildings;
    // The negative test comes first because the cast would turn -1 into a huge index.
    if (kind < 0 || static_cast<std::size_t>(kind) >= buildings.size()) {
        return;
    }
    const auto& definition = buildings[static_cast<std::size_t>(kind)];
    // The comparison is strict: a building that costs 500 needs more than 500 in cash.
    if (!(world->player()->cash > static_cast<float>(definition.build_cost)) ||
        !world::World::BuildingAllowed(*world, kind) || BuildingKindLocked(*world, kind)) {
        return;
    }
    CloseOwnDialog(scope);
    // A kind without a footprint doesn't enter placing mode here, but the cancel dialog opens for
    // it as well.
    if (definition.footprint) {
        gui.RequestMode(kModePlaceBuilding);
    }
    gui.OpenDialog("CancelBuildMode", nullptr, false);
}

// 80, after the hire command: whether a building of the profession has room.
void CheckHireHome(const Scope& scope) {
    const std::int32_t profession = scope.target.profession;
    if (profession < 0 || profession >= static_cast<std::int32_t>(kProfessions.size())) {
        return;
    }
    const Profession& row = kProfessions[static_cast<std::size_t>(profession)];
    object::Manager* objects = game::GetObjectManager();
    // The lookup takes a C string, and a string_view doesn't promise a closing null; the copy
    // does.
    const std::string key(row.building);
    const std::vector<object::Base*> homes =
        objects != nullptr ? objects->GetObjectsNamed(key.c_str()) : std::vector<object::Base*>{};
    for (object::Base* home : homes) {
        const auto* building = dynamic_cast<const building::Building*>(home);
        if (building == nullptr || building->definition == nullptr) {
            continue;
        }
        // Both sexes count against one limit: with staff_max 4, 2 + 1 leaves room and 2 + 2
        // doesn't. A building being built or demolished takes nobody, whatever its numbers.
        if (building->male_staff + building->female_staff < building->definition->staff_max &&
            !building->HasBuildJob() && !building->HasDemolishJob()) {
            // One building with room is enough, so the search ends here.
            ArmWatch(scope);
            return;
        }
    }
    if (scope.gui != nullptr) {
        // Buildings that exist but are full or under work give the no_room text; an empty list
        // gives no_home.
        scope.gui->OpenDialogWithData("MessageOKBox", homes.empty() ? row.no_home : row.no_room, nullptr, true);
    }
}

// 68, 69: the next building in the direction whose key is not "NONE".
void SelectAdjacentBuilding(const Scope& scope, bool forward) {
    // The ids already tried. They end the loop when the neighbours form a ring: if 7 and 9 both
    // have the key "NONE" and 7 comes up again, nothing is selected.
    std::vector<std::int32_t> visited;
    std::int32_t id = IdOf(scope.target.owner);
    for (;;) {
        const std::int32_t next = world::World::AdjacentBuilding(id, forward);
        if (next < 0 || std::find(visited.begin(), visited.end(), next) != visited.end()) {
            return;
        }
        visited.push_back(next);
        object::Base* object = FindObject(next);
        const auto* building = dynamic_cast<const building::Building*>(object);
        if (object == nullptr) {
            return;
        }
        // An object that isn't a building, or has no definition, has no key to test and is
        // selected as it is.
        if (building == nullptr || building->definition == nullptr ||
            !foundation::EqualsIgnoringAsciiCase(building->definition->key, "NONE")) {
            Select(*object);
            return;
        }
        // Goes on from the skipped building, not from the owner, which would give the same
        // neighbour again.
        id = next;
    }
}

void SelectAdjacentStaff(const Scope& scope, bool forward) {
    object::Base* owner = scope.target.owner;
    // The gate has made sure of the owner for codes 84 and 85.
    const std::int32_t next = world::World::AdjacentStaff(owner->id, owner->type, forward);
    object::Base* object = FindObject(next);
    // When the neighbour is the owner itself, its dialog isn't opened again.
    if (object != nullptr && object != owner) {
        Select(*object);
    }
}

void StepShift(const Scope& scope, bool later) {
    const staff::Staff* member = AsStaff(scope.target.owner);
    if (member == nullptr) {
        return;
    }
    // Steps one hour round the clock: later takes 23 to 0, earlier takes 0 to 23. A shift from 22
    // to 6 moved later becomes 23 to 7.
    const auto step = [later](std::int32_t hour) {
        if (later) {
            return hour == 23 ? 0 : hour + 1;
        }
        return hour >= 1 && hour <= 31 ? hour - 1 : 23;
    };
    // Both ends move together, so the shift keeps its length. The command carries the new hours
    // and not a step, so two presses before the queue runs both send the same hours.
    Push(scope, cmd::SetStaffShift{CommandId(member), step(member->start_time), step(member->end_time)});
}

// 90..93: the pattern's wage or shift copied onto every member of its class.
void CopyToClass(const Scope& scope, object::Base* pattern, bool wages) {
    const staff::Staff* source = AsStaff(pattern);
    // Also catches a null pattern, and so has to stay ahead of the dereference in the loop.
    if (source == nullptr) {
        return;
    }
    // One command per member. The values are read from the source now, so later changes to it
    // don't alter the commands already queued.
    for (object::Base* other : StaffOfClass(*pattern)) {
        if (wages) {
            Push(scope, cmd::CopyStaffWage{CommandId(other), source->wage});
        } else {
            Push(scope, cmd::SetStaffShift{CommandId(other), source->start_time, source->end_time});
        }
    }
}

void StaffBrowserPage(GUIManager& gui, std::int32_t page) {
    if (!gui.IsDialogOpen("StaffBrowser")) {
        gui.OpenDialog("StaffBrowser", nullptr, false);
    } else if (gui.ScriptValue(10) == page) {
        gui.CloseDialog("StaffBrowser");
    }
    // Value 10 is the page and 11 the profession that the hire button uses, so hiring follows the
    // page last chosen. Both are written even when the browser has just closed.
    gui.SetScriptValue(10, page);
    gui.SetScriptValue(11, page);
}

void FollowStaffIcon(GUIManager& gui, std::uint8_t code) {
    for (const StaffIcon& icon : kStaffIcons) {
        if (icon.code == code) {
            // Each class cycles with its own stored position, so changing between icons doesn't
            // disturb the others.
            const std::int32_t id = gui.CycleStaffOfClass(icon.class_id, gCyclePositions[icon.position]);
            // If the cycle gives the object already being followed, the view lets go of it; -1
            // stands for no object.
            gui.SetFollowObject(gui.FollowObject() == id ? -1 : id);
            return;
        }
    }
}

void EnterMenu(GUIManager& gui, std::string_view dialog) {
    // Closes first, since the new menu would otherwise be closed along with the rest.
    gui.CloseAllDialogs();
    gui.OpenDialog(dialog, nullptr, false);
}

// The actions that queue gameplay commands or act on the world only; true
// when `code` was one of them.
bool PerformGameplay(const Scope& scope, std::uint8_t code) {
    object::Base* owner = scope.target.owner;
    switch (code) {
        case 30:
            CloseOwnDialog(scope);
            if (scope.gui != nullptr) {
                scope.gui->CloseDialog("PauseBox");
            }
            Push(scope, cmd::ResumeGame{});
            return true;
        case 32:
            if (scope.gui != nullptr) {
                scope.gui->ClosePauseBox();
            }
            Push(scope, cmd::SetPaused{false});
            return true;
        case 62:
            if (scope.gui != nullptr) {
                // Closes every dialog of the object before the demolition is queued, so none still
                // shows it when the command runs.
                scope.gui->CloseDialogsOfOwner(owner);
            }
            Push(scope, cmd::Demolish{CommandId(owner)});
            return true;
        case 63:
            Push(scope, cmd::BreakObject{CommandId(owner)});
            return true;
        case 64:
            Push(scope, cmd::CallRepair{CommandId(owner)});
            return true;
        case 65:
            Push(scope, cmd::CallCleaner{CommandId(owner)});
            return true;
        case 66:
        case 67:
            // One command serves both codes: 66 sends true, 67 false.
            Push(scope, cmd::SetBuildingOpen{CommandId(owner), code == 66});
            return true;
        case 68:
        case 69:
            SelectAdjacentBuilding(scope, code == 68);
            return true;
        case 80:
            // The hire command itself was pushed in Perform, ahead of this call.
            CheckHireHome(scope);
            return true;
        case 82:
            // The command carries the id, so it doesn't depend on the owner pointer staying valid
            // until the queue runs.
            Push(scope, cmd::DismissStaff{CommandId(owner)});
            CloseOwnDialog(scope);
            if (scope.gui != nullptr) {
                scope.gui->CloseDialogsOfOwner(owner);
            }
            // Armed after the push and the closes, so that dialogs still open are refreshed once
            // the dismissal has had its tick.
            ArmWatch(scope);
            return true;
        case 84:
        case 85:
            SelectAdjacentStaff(scope, code == 84);
            return true;
        case 87:
            // The gate has found this home alive; the lookup here fetches the object itself.
            if (object::Base* home = FindObject(HomeOf(owner))) {
                Select(*home);
            }
            return true;
        case 88:
        case 89:
            StepShift(scope, code == 88);
            return true;
        case 90:
        case 91:
            CopyToClass(scope, owner, code == 90);
            return true;
        case 92:
        case 93:
            // Same copy as 90 and 91, but the pattern is the selected member of the staff browser,
            // not the dialog's owner.
            CopyToClass(scope, FindObject(scope.target.selected), code == 92);
            return true;
        case 52:
            if (const object::Grid* grid = game::GameContext::Get().grid) {
                grid->WriteTileMapFile();
            }
            return true;
        case 0:
        case 1:
            StepSoundDistance(code == 0 ? kDistanceStep : -kDistanceStep);
            return true;
        case 5:
        case 6:
            StepZoom(code == 5);
            return true;
        case 14:
        case 15:
            StepMusicVolume(code == 14 ? kVolumeStep : -kVolumeStep);
            return true;
        case 31:
            CloseOwnDialog(scope);
            PostWorldMessage();
            return true;
        case 36:
            ResetVideoOptions();
            return true;
        case 37:
            ResetAudioOptions();
            return true;
        case 103:
            if (scope.core != nullptr) {
                // Ends the frame loop with exit code 0; without a core the request is dropped.
                scope.core->RequestQuit(0);
            }
            return true;
        default:
            break;
    }
    if (code >= 16 && code <= 28) {
        // The offset makes code 16 the first entry. Code 20 gives index 4 and action 4; code 24
        // gives index 8 and action 10, as the numbers skip there.
        MusicAction(kMusicActions[code - 16]);
        return true;
    }
    // Tells Perform that the code is still open, so that PerformGui gets it.
    return false;
}

void PerformSaveLoad(const Scope& scope, GUIManager& gui, std::uint8_t code) {
    switch (code) {
        case 38:
            // Scanned before the dialog opens, so that the list is filled from the folder's
            // present state.
            WithSaveSlots("LoadGameMenu", [](GuiSaveSlots& slots) { slots.RescanSaveSlots(); });
            gui.CloseAllDialogs();
            gui.OpenDialog("LoadGameMenu", nullptr, true);
            // Has to follow OpenDialog, since the list box it fills belongs to that menu.
            WithSaveSlots("LoadGameMenu", [](GuiSaveSlots& slots) { slots.FillLoadList(); });
            break;
        case 39:
            // If the button sits in a modal dialog, that one must close first, or the menu would
            // be refused.
            LeaveOwnModalDialog(scope, gui, "load menu");
            gui.ToggleLoadMenu();
            break;
        case 40:
            LeaveOwnModalDialog(scope, gui, "save menu");
            gui.ToggleSaveMenu();
            break;
        case 41:
            WithSaveSlots("ExitLoadGame", [](GuiSaveSlots& slots) { slots.ClearSaveSlots(); });
            // Over a running world just the save and load dialogs close and play goes on; without
            // one there is nothing behind them, so the main menu opens.
            if (scope.core != nullptr && scope.core->WorldExists()) {
                gui.CloseDialog("SaveGameMenu");
                gui.CloseDialog("LoadGameMenu");
                gui.CloseDialog("SaveOKBox");
            } else {
                EnterMenu(gui, "MainMenu");
            }
            break;
        case 42: {
            // Without a selected slot nothing is loaded and the menu stays
            // open over the running game.
            bool requested = true;
            // With no slots registered the operation doesn't run and `requested` stays true, so
            // the dialogs close all the same.
            WithSaveSlots("LoadGame", [&requested](GuiSaveSlots& slots) { requested = slots.RequestLoadSelectedSave(); });
            if (requested) {
                gui.CloseAllDialogs();
            }
            break;
        }
        case 43:
        case 44: {
            GuiSaveSlots* slots = GetGuiSaveSlots();
            if (slots == nullptr) {
                NoSaveSlots(code == 43 ? "SaveGame" : "SaveGameConfirm");
                break;
            }
            // Code 43 asks before it overwrites a save. Code 44 is the answer to that question and
            // goes straight to writing.
            if (code == 43 && slots->IsExistingSaveSlotSelected()) {
                gui.OpenDialog("SaveOverBox", nullptr, true);
                break;
            }
            const bool written = slots->WriteSelectedSaveSlot();
            // Closed whether or not the write worked, so the result's message doesn't open over
            // the question.
            gui.CloseDialog("SaveOverBox");
            if (written) {
                gui.OpenDialog("SaveOKBox", nullptr, true);
            } else {
                ReportSaveFailed(gui);
            }
            break;
        }
        case 45:
            gui.OpenDialog("DeleteSaveConfirmBox", nullptr, true);
            break;
        case 46:
            gui.OpenDialog("DeleteLoadConfirmBox", nullptr, true);
            break;
        case 47:
            // The order counts: delete, close the question, refill the list without the deleted
            // save, then have the menu redrawn.
            WithSaveSlots("DeleteSaveGameConfirm", [](GuiSaveSlots& slots) { slots.DeleteSelectedSave(); });
            CloseOwnDialog(scope);
            WithSaveSlots("DeleteSaveGameConfirm", [](GuiSaveSlots& slots) { slots.FillSaveList(); });
            gui.InvalidateDialog("SaveGameMenu", true);
            break;
        case 48:
            WithSaveSlots("DeleteLoadGameConfirm", [](GuiSaveSlots& slots) { slots.DeleteSelectedLoad(); });
            CloseOwnDialog(scope);
            WithSaveSlots("DeleteLoadGameConfirm", [](GuiSaveSlots& slots) { slots.FillLoadList(); });
            gui.InvalidateDialog("LoadGameMenu", true);
            break;
        case 49:
            CloseOwnDialog(scope);
            WithSaveSlots("ExitSaveOK", [](GuiSaveSlots& slots) {
                // The save just written isn't among the scanned slots until the folder is read
                // again.
                slots.RescanSaveSlots();
                slots.FillSaveList();
            });
            gui.InvalidateDialog("SaveGameMenu", true);
            break;
        default:
            break;
    }
}

void PerformMenus(const Scope& scope, GUIManager& gui, std::uint8_t code) {
    GuiGameCore* core = scope.core;
    // Without a core a state request does nothing, but the dialogs around it still open.
    const auto state = [core](std::int32_t index) {
        if (core != nullptr) {
            core->RequestGameState(index);
        }
    };
    switch (code) {
        case 101:
            // The lowest bit of a random number picks one of two pictures. The game state changes
            // at the next update, so the screen is already open when loading starts.
            gui.OpenDialog((foundation::GameRand() & 1) != 0 ? "LoadingScreen2" : "LoadingScreen1", nullptr, false);
            state(5);
            break;
        case 102:
            // Same box as code 110, but opened with the dialog's owner.
            gui.OpenDialog("ExitConfirmBox", scope.target.owner, true);
            break;
        case 104:
            EnterMenu(gui, "MainMenu");
            break;
        case 105:
            EnterMenu(gui, "ExtrasScreen");
            gui.StopCredits();
            break;
        case 106:
        case 107:
            if (core != nullptr) {
                // Set before the screen opens, because this flag decides which scenarios its list
                // shows.
                core->SetSandboxMode(code == 107 ? 1 : 0);
            }
            EnterMenu(gui, "ScenarioScreen");
            break;
        case 108:
            gui.OpenDialog("ResetConfirmBox", nullptr, true);
            break;
        case 109:
            state(4);
            break;
        case 110:
            gui.OpenDialog("ExitConfirmBox", nullptr, true);
            break;
        case 111:
            if (core != nullptr && core->WorldExists()) {
                foundation::LogPrint("gui: the running game ends for the main menu");
            }
            state(1);
            break;
        case 112:
            state(6);
            break;
        case 113:
            EnterMenu(gui, "CreditsScreen");
            // Credits start with their screen and are stopped by code 105, which leads to the
            // extras screen.
            gui.StartCredits();
            break;
        case 114:
            gui.OpenDialog("ResetProgressConfirm", nullptr, true);
            break;
        case 115:
            CloseOwnDialog(scope);
            if (core != nullptr) {
                core->ResetAndSaveProgress();
            }
            break;
        default:
            break;
    }
}

// The actions that work on the GUI manager.
void PerformGui(const Scope& scope, GUIManager& gui, std::uint8_t code) {
    // May be null for codes outside the gate's ranges; code 4 therefore tests it, while 61, 83 and
    // 86 can rely on it.
    object::Base* owner = scope.target.owner;
    switch (code) {
        case 2:
            ToggleCamera(scope, gui);
            break;
        case 3:
            gui.RequestCameraGrab();
            break;
        case 4:
            if (owner != nullptr) {
                // A second press on the followed object lets it go.
                gui.SetFollowObject(gui.FollowObject() == owner->id ? -1 : owner->id);
            }
            break;
        case 7:
        case 8:
            TogglePanelSize(gui, code == 7);
            break;
        case 9:
            ToggleTicker(gui, "TickerList800", "ShowTickerList800", "UI3_bar_message_down", "UI3_bar_message_up");
            break;
        case 10:
            ToggleTicker(gui, "TickerList640", "ShowTickerList640", "UI2_bar_message_down", "UI2_bar_message_up");
            break;
        case 11:
            gui.ToggleMusicPanel();
            break;
        case 12:
            gui.CloseDialog("MP3RefreshConfirm");
            gui.OpenDialog("MP3Refreshing", nullptr, true);
            // Action 14 is the one missing from kMusicActions, as it has to come with the change
            // of dialogs above.
            MusicAction(14);
            break;
        case 13:
            gui.OpenDialog("MP3RefreshConfirm", nullptr, true);
            break;
        case 29:
            CloseOwnDialog(scope);
            break;
        case 33:
            // Without a core the objectives are shown, as for a campaign game.
            gui.ToggleDialog(scope.core != nullptr && scope.core->IsSandbox() ? "SandBoxPanel" : "Objectives",
                             nullptr, false);
            break;
        case 34:
            gui.ToggleInGameOptions();
            break;
        case 35:
            CloseOwnDialog(scope);
            if (foundation::Settings* settings = game::GetSettings()) {
                // The point at which changed options, including those from the two reset actions,
                // are saved.
                settings->Save();
            }
            break;
        case 50:
            gui.ToggleBuildPanel();
            break;
        case 51:
            PlaceSelectedBuilding(scope, gui);
            break;
        case 53:
            gui.CloseAllDialogs();
            gui.RequestMode(kModePaint);
            break;
        case 54:
            gui.CloseAllDialogs();
            gui.RequestMode(kModeDefault);
            break;
        case 55:
            gui.ToggleSceneryPanel();
            break;
        case 56:
            gui.SlideDialog("SceneryPanel", 2, 1.0f, 0);
            gui.RequestMode(kModeDefault);
            break;
        case 57:
            ToggleSceneryPanelSize(gui);
            break;
        case 58:
            gui.RequestMode(kModeDozer);
            gui.SetButtonLatch("SceneryDozer", true);
            break;
        case 59:
        case 60:
            ToggleBrowser(gui, code == 60);
            break;
        case 61:
            gui.OpenDialog("ConfirmDemolish", owner, true);
            break;
        case 70:
            gui.ToggleDialog("PowerPanel", nullptr, false);
            break;
        case 71:
            gui.ToggleDialog("MoneyPanel", nullptr, false);
            break;
        case 72:
            gui.ToggleDialog("IslandStatus", nullptr, false);
            break;
        case 73:
            gui.ToggleDialog("FerryPanel", nullptr, false);
            break;
        case 81:
            // Looked up from the selection and not the owner; the gate has already found it alive.
            gui.OpenDialog("ConfirmDismiss", FindObject(scope.target.selected), true);
            break;
        case 83:
            gui.OpenDialog("ConfirmDismiss", owner, true);
            break;
        case 86:
            gui.CloseAllDialogs();
            // Stored before the mode is requested, so that the mode finds whom to send. The owner
            // comes from the target, so closing the dialogs doesn't lose it.
            gui.SetScriptValue(9, owner->id);
            gui.RequestMode(kModeSendStaff);
            break;
        default:
            // Ranges that share a handler: 74 to 79 become pages 0 to 5. What no range takes goes
            // to PerformMenus, where unknown codes such as 100 do nothing.
            if (code >= 74 && code <= 79) {
                StaffBrowserPage(gui, code - 74);
            } else if (code >= 94 && code <= 99) {
                FollowStaffIcon(gui, code);
            } else if (code >= 38 && code <= 49) {
                PerformSaveLoad(scope, gui, code);
            } else {
                PerformMenus(scope, gui, code);
            }
            break;
    }
}

}  // namespace

void GuiActions::Perform(std::uint8_t code, std::int32_t argument) {
    // A host that isn't the GUI manager, such as a test's fake, gives null here and the target
    // keeps its defaults; the full Perform can still get a core from that host.
    auto* gui = dynamic_cast<GUIManager*>(GetGuiHost());
    GuiActionTarget target;
    if (gui != nullptr) {
        target.owner = gui->CurrentOwner();
        target.profession = gui->ScriptValue(11);
        target.selected = gui->ScriptValue(12);
    }
    Perform(gui, target, code, argument);
}

void GuiActions::Perform(GUIManager* gui, const GuiActionTarget& target, std::uint8_t code, std::int32_t argument) {
    // Tested first, so the code isn't counted and no handler sees it.
    if (code > kLastGuiActionCode) {
        return;
    }
    GuiHost* host = GetGuiHost();
    // The manager passed in comes first, then the registered host, then none, in which case Push
    // uses the shared queue.
    GuiGameCore* core = gui != nullptr ? gui->Core() : host != nullptr ? host->ControlCore() : nullptr;
    const Scope scope{gui, core, target, argument};
    if (!CanPerformAction(scope, code)) {
        return;
    }
    // Pushed before the dispatch, so CheckHireHome runs with the command already waiting.
    // Profession 3 sends "Rep"; a value outside 0 to 5 sends nothing.
    if (code == 80 && target.profession >= 0 && target.profession < static_cast<std::int32_t>(kProfessions.size())) {
        Push(scope, cmd::HireStaff{std::string(kProfessions[static_cast<std::size_t>(target.profession)].name)});
    }
    // Without a GUI manager the GUI's own codes do nothing, yet they are counted below.
    if (!PerformGameplay(scope, code) && gui != nullptr) {
        PerformGui(scope, *gui, code);
    }
    gActions.Bump();
}

// Made to be called repeatedly: it returns at once unless a hire or dismissal armed the watch, and
// refreshes once per arming.
void GuiActions::RefreshDialogsAfterCommand(GUIManager& gui) {
    if (gWatch.world == nullptr) {
        return;
    }
    const game::CommandQueueReport report = QueueReport(gui.Core());
    // The world has changed or ended, so the awaited command no longer matters and the watch is
    // dropped without a refresh.
    if (gWatch.world != game::GetWorld() || !report.in_world) {
        gWatch = {};
        return;
    }
    if (report.tick != gWatch.tick) {
        // Cleared before the refresh, so a watch armed during the refresh isn't wiped.
        gWatch = {};
        gui.RefreshOpenDialogs();
    }
}

bool GuiActions::WatchArmed() { return gWatch.world != nullptr; }

// Forgets a pending refresh and starts every staff icon's cycle from 0 again; the action counter
// is left alone.
void GuiActions::Reset() {
    gWatch = {};
    gCyclePositions.fill(0);
}

}  // namespace tdm::ui
