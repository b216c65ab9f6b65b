// The building's states: what entering and leaving each one does, the tick
// by state with the working step, the construction manager's jobs, the
// lifeguard post's flag and the feedback lines.
//
// Each operation runs a step that returns its outcome flags; the operation
// bumps its own counter and then the counter of every outcome that is set.
#include <algorithm>
#include <array>
#include <cstdint>

#include "building/Building.h"
#include "building/BuildingDrawServices.h"
#include "building/BuildingEvents.h"
#include "building/BuildingServices.h"
#include "content/WorldParams.h"
#include "content/text/TextTable.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/Fatal.h"
#include "foundation/TextTemplate.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/Message.h"
#include "object/MessageHandler.h"
#include "object/SpriteInstance.h"
#include "object/WorldServices.h"
#include "world/World.h"
#include "world/WorldServices.h"
#include "world/managers/CleaningManager.h"
#include "world/managers/FeedbackManager.h"
#include "world/managers/RepairManager.h"

namespace tdm::building {

namespace {

foundation::Counter has_state_counter("objects.building-has-state");
foundation::Counter enter_counter("objects.building-on-enter-state");
foundation::Counter exit_counter("objects.building-on-exit-state");
foundation::Counter update_counter("objects.building-update");
foundation::Counter has_build_job_counter("objects.building-has-build-job");
foundation::Counter has_demolish_job_counter("objects.building-has-demolish-job");

// An outcome flag and the counter it bumps.
struct Outcome {
    std::uint32_t flag;
    foundation::Counter* counter;
};

// A flag may be set several times within a step and still gives one bump. A bit without a row in
// the table is ignored, so a new outcome needs a flag, a counter, a row and a larger array size.
template <std::size_t N>
void BumpOutcomes(std::uint32_t flags, const std::array<Outcome, N>& outcomes) {
    for (const Outcome& outcome : outcomes) {
        if ((flags & outcome.flag) != 0) {
            outcome.counter->Bump();
        }
    }
}

namespace enter {
// The bits are numbered anew in each of the three namespaces. The startup flag is bit 3 here, bit
// 0 in leave and bit 1 in tick, so a step's result must go to the table of its own namespace.
constexpr std::uint32_t kBeachHut = 1u << 0;
constexpr std::uint32_t kPool = 1u << 1;
constexpr std::uint32_t kWorking = 1u << 2;
constexpr std::uint32_t kStartup = 1u << 3;
constexpr std::uint32_t kNoBuilders = 1u << 4;
constexpr std::uint32_t kDemolish = 1u << 5;
constexpr std::uint32_t kDemolished = 1u << 6;
constexpr std::uint32_t kAreaOpened = 1u << 7;
foundation::Counter beach_hut("objects.building-enter-state-beach-hut");
foundation::Counter pool("objects.building-enter-state-pool");
foundation::Counter working("objects.building-enter-state-working");
foundation::Counter startup("objects.building-enter-state-startup");
foundation::Counter no_builders("objects.building-enter-state-no-builders");
foundation::Counter demolish("objects.building-enter-state-demolish");
foundation::Counter demolished("objects.building-enter-state-demolished");
foundation::Counter area_opened("objects.building-enter-state-area-opened");
const std::array<Outcome, 8> kOutcomes = {{{kBeachHut, &beach_hut},
                                           {kPool, &pool},
                                           {kWorking, &working},
                                           {kStartup, &startup},
                                           {kNoBuilders, &no_builders},
                                           {kDemolish, &demolish},
                                           {kDemolished, &demolished},
                                           {kAreaOpened, &area_opened}}};
}  // namespace enter

namespace leave {
constexpr std::uint32_t kStartup = 1u << 0;
constexpr std::uint32_t kSwimmingArea = 1u << 1;
constexpr std::uint32_t kReselected = 1u << 2;
constexpr std::uint32_t kFinished = 1u << 3;
constexpr std::uint32_t kShed = 1u << 4;
constexpr std::uint32_t kStage = 1u << 5;
constexpr std::uint32_t kInspection = 1u << 6;
foundation::Counter startup("objects.building-exit-state-startup");
foundation::Counter swimming_area("objects.building-exit-state-swimming-area");
foundation::Counter reselected("objects.building-exit-state-reselected");
foundation::Counter finished("objects.building-exit-state-finished");
foundation::Counter shed("objects.building-exit-state-shed");
foundation::Counter stage("objects.building-exit-state-stage");
foundation::Counter inspection("objects.building-exit-state-inspection");
const std::array<Outcome, 7> kOutcomes = {{{kStartup, &startup},
                                           {kSwimmingArea, &swimming_area},
                                           {kReselected, &reselected},
                                           {kFinished, &finished},
                                           {kShed, &shed},
                                           {kStage, &stage},
                                           {kInspection, &inspection}}};
}  // namespace leave

namespace tick {
constexpr std::uint32_t kWorking = 1u << 0;
constexpr std::uint32_t kStartup = 1u << 1;
constexpr std::uint32_t kCleaning = 1u << 2;
constexpr std::uint32_t kFlies = 1u << 3;
constexpr std::uint32_t kHireIdle = 1u << 4;
foundation::Counter working("objects.building-update-working");
foundation::Counter startup("objects.building-update-startup");
foundation::Counter cleaning("objects.building-update-cleaning");
foundation::Counter flies("objects.building-update-flies");
foundation::Counter hire_idle("objects.building-update-hire-idle");
const std::array<Outcome, 5> kOutcomes = {{{kWorking, &working},
                                           {kStartup, &startup},
                                           {kCleaning, &cleaning},
                                           {kFlies, &flies},
                                           {kHireIdle, &hire_idle}}};
}  // namespace tick

// The same value as the in-use state of props. UpdateStep treats it like the working state, and
// HasState takes it as the highest valid state.
constexpr std::uint32_t kCleanedState = object::kPropInUseState;
constexpr std::int32_t kInspectionJob = 0;
constexpr std::int32_t kFeedbackPriority = 4;
constexpr float kLoopVolume = 0.6f;
// Where the pool's ball starts, as a footprint offset. EnterStateStep passes it through the grid
// helper, so it turns with the building.
constexpr float kBallOffsetX = -208.0f;
constexpr float kBallOffsetY = -496.0f;

// Without world services the answer is false, so the building behaves as in a running game.
bool StartingUp() {
    const object::WorldServices* world = object::GetWorldServices();
    return world != nullptr && world->StartingUp();
}

float GameTime() {
    const object::WorldServices* world = object::GetWorldServices();
    return world != nullptr ? world->GameTime() : 0.0f;
}

// The building is both sender and receiver. Without a message handler the message is dropped
// silently.
void PostToSelf(std::int32_t id, std::int32_t type) {
    object::MessageHandler* messages = game::GameContext::Get().messages;
    if (messages != nullptr) {
        object::Message message;
        message.sender = id;
        message.receiver = id;
        message.type = type;
        messages->Post(message);
    }
}

// The lifeguard posts of the world that watch the beach area.
std::int32_t CountPostsOfArea(std::int32_t area) {
    const object::Manager* objects = game::GameContext::Get().objects;
    if (objects == nullptr) {
        return 0;
    }
    std::int32_t posts = 0;
    for (object::Base* object : objects->buildings()) {
        const Building* other = AsBuilding(object);
        if (other != nullptr && other->definition->behavior == behaviours::kLifeguardPost &&
            other->influence_area == area) {
            ++posts;
        }
    }
    return posts;
}

}  // namespace

// The candidate is unsigned, so one upper bound covers the whole range and a negative value
// converted to it is refused as too large.
bool Building::HasState(std::uint32_t candidate) {
    has_state_counter.Bump();
    return candidate <= object::kPropInUseState;
}

// Asks the construction manager each time and keeps no copy of the answer. Without that manager
// there is no job. Each call bumps a counter, so an extra call changes the statistics.
bool Building::HasBuildJob() const {
    has_build_job_counter.Bump();
    const BuildingConstruction* construction = GetBuildingConstruction();
    return construction != nullptr && construction->IsUnderConstruction(id);
}

bool Building::HasDemolishJob() const {
    has_demolish_job_counter.Bump();
    const BuildingConstruction* construction = GetBuildingConstruction();
    return construction != nullptr && construction->IsUnderDemolition(id);
}

// The work is in EnterStateStep; this wrapper counts it and reports success whatever the outcome
// was.
bool Building::OnEnterState(std::uint32_t entered) {
    enter_counter.Bump();
    BumpOutcomes(EnterStateStep(entered), enter::kOutcomes);
    return true;
}

// Does the work of entering a state and returns the enter flags. Four states have something to do;
// any other returns 0 without touching the building.
std::uint32_t Building::EnterStateStep(std::uint32_t entered) {
    std::uint32_t outcome = 0;
    BuildingConstruction* construction = GetBuildingConstruction();
    switch (entered) {
    case states::kWorking:
        if (definition->behavior == behaviours::kBeachHut) {
            PlaceLoungers();
            // The flag says that the building is a beach hut. It does not say that a lounger found
            // room, as the number PlaceLoungers returns is not used.
            outcome |= enter::kBeachHut;
        }
        if (definition->behavior == behaviours::kMainPool) {
            const std::int32_t frame = Rotation();
            const object::TileCoord tile = GetTile();
            const object::WorldPoint point = object::Grid::GetFootprintOffsetPoint(
                tile.column, tile.row, static_cast<std::uint32_t>(definition->width),
                static_cast<std::uint32_t>(definition->height), kBallOffsetX, kBallOffsetY,
                static_cast<std::uint32_t>(frame));
            ball_position = {point.x, point.y, 0.0f};
            outcome |= enter::kPool;
        }
        if (BuildingSound* sound = GetBuildingSound(); sound != nullptr) {
            sound->StartObjectLoop(*this);
        }
        // Set even without a sound service, so it records that the loop should be running.
        // FollowOpenStateWithSound compares it with the open status later.
        sound_playing = true;
        outcome |= enter::kWorking;
        break;
    case states::kUnderConstruction: {
        outcome |= enter::kStartup;
        const BuildingSprites* sprites = GetBuildingSprites();
        // All three offsets go back to -1 first, so that without a sprite or a sprite service no
        // layer from an earlier sprite stays in use.
        shadow_offset = pick_offset = light_map_offset = -1;
        if (sprites != nullptr && sprite != nullptr) {
            shadow_offset = sprites->FindLayer(*sprite, "shadow");
            pick_offset = sprites->FindLayer(*sprite, "pick");
            light_map_offset = sprites->FindLayer(*sprite, "lightmap");
        }
        StartAnimationsAtOwnFrame();
        // While the world is starting up, the open state is refreshed and the player gets no
        // message. In a running game, a missing construction manager or a lack of available
        // builders is reported.
        if (StartingUp()) {
            UpdateOpenState();
        } else if (construction == nullptr || construction->CountAvailableBuilders() == 0) {
            SendFeedback("FEEDBACK_NO_BUILDERS");
            outcome |= enter::kNoBuilders;
        }
        anim_time = GameTime();
        // The job is started even if no builder is available; the shortage above leads to a
        // message and does not stop construction. The builder count is read before this call, so
        // it does not yet reflect the new job.
        if (construction != nullptr) {
            construction->StartConstruction(id);
        }
        break;
    }
    case states::kBeingDemolished:
        // ExitStateStep sets this when a building is finished during play; demolition takes it
        // back.
        built_by_user = false;
        if (construction != nullptr) {
            construction->StartDemolition(id);
        }
        outcome |= enter::kDemolish;
        break;
    case states::kDemolished:
        if (construction != nullptr) {
            construction->SetUpDemolitionWork(id);
        }
        outcome |= enter::kDemolished;
        // An influence area of -1 means the building watches none. A count of 1 is this post
        // itself if it is still listed, so the areas change when no other post watches them. With
        // two posts on the area the count is 2 and nothing happens.
        if (influence_area != -1 && CountPostsOfArea(influence_area) <= 1) {
            if (object::Grid* grid = game::GameContext::Get().grid; grid != nullptr) {
                // The beach and the sea area share one index and are switched together.
                grid->SetAreaClosed(object::kBeachAreaKind, influence_area);
                grid->SetAreaClosed(object::kSeaAreaKind, influence_area);
                outcome |= enter::kAreaOpened;
            }
        }
        break;
    default: break;
    }
    return outcome;
}

// Sets each animation sprite to the frame that matches the direction of the building's main
// sprite. Without a drawing service or main sprite the direction counts as 0.
void Building::StartAnimationsAtOwnFrame() {
    const BuildingSprites* sprites = GetBuildingSprites();
    if (sprites == nullptr) {
        return;
    }
    const BuildingDrawing* drawing = GetBuildingDrawing();
    const std::int32_t own = drawing != nullptr && sprite != nullptr ? drawing->Direction(*sprite) : 0;
    for (object::SpriteInstance* animation : animation_sprites) {
        if (animation == nullptr) {
            continue;
        }
        const std::int32_t first = sprites->FrameCount(*animation, 0);
        // The direction is wrapped by the length of animation 0, with a check against dividing by
        // zero, and then limited to the animation being shown. Direction 5 with 4 frames gives 1;
        // if the current animation has a single frame, that becomes 0. An empty current animation
        // gives min(1, -1) = -1, which max lifts to 0.
        std::int32_t frame = first != 0 ? own % first : 0;
        const std::int32_t current = sprites->FrameCount(*animation, animation->CurrentAnimation());
        frame = std::max(0, std::min(frame, current - 1));
        animation->SetFrame(frame);
    }
}

// Must run while the state field still holds the state being left, because ExitStateStep decides
// by that field.
bool Building::OnExitState() {
    exit_counter.Bump();
    BumpOutcomes(ExitStateStep(), leave::kOutcomes);
    return true;
}

// Turns a construction site into a usable building: it requests staff, vehicles and tables,
// creates the queue and checks the power. Leaving any other state does nothing, so this setup is
// tied to the end of construction.
std::uint32_t Building::ExitStateStep() {
    if (state != states::kUnderConstruction) {
        return 0;
    }
    std::uint32_t outcome = leave::kStartup;
    const bool startup = StartingUp();
    if (definition->behavior == behaviours::kLifeguardPost) {
        // The area is looked up first because UpdateLifeguardFlag gives up while influence_area is
        // -1. It also needs the area to know which flag to show.
        if (const object::Grid* grid = game::GameContext::Get().grid; grid != nullptr) {
            influence_area = grid->GetBeachAreaOfPoint(pos);
            UpdateLifeguardFlag();
        }
        outcome |= leave::kSwimmingArea;
    }
    SpawnInitialStaff();
    SpawnVehicles();
    SpawnTables();
    if (select_level == 1) {
        // The job dialog gives way to the building's own one.
        CloseOwnDialogs();
        // Selecting comes after closing. The dialogs are closed by owner id, so the other order
        // would close the building's new dialog as well.
        OnSelect(true, false);
        outcome |= leave::kReselected;
    }
    // Buildings that already stand when the world starts have their construction work set up here.
    // The flag is set even if there is no construction manager.
    if (startup) {
        if (BuildingConstruction* construction = GetBuildingConstruction(); construction != nullptr) {
            construction->SetUpConstructionWork(id);
        }
        outcome |= leave::kFinished;
    }
    CreateQueue();
    if (CheckPowerAtConstructionEnd()) {
        outcome |= leave::kShed;
    }
    if (definition->behavior == behaviours::kStage) {
        // From here on WorkingStep finds events that are not null and ticks them.
        CreateEvents();
        outcome |= leave::kStage;
    }
    // A building finished during play counts as the player's and, if it can fail at all, gets an
    // inspection job. One that was there at startup gets neither.
    if (!startup) {
        built_by_user = true;
        if (definition->failure_percent != 0) {
            if (world::World* world = game::GameContext::Get().world; world != nullptr && world->repair() != nullptr) {
                world->repair()->AddJob(id, kInspectionJob);
            }
            outcome |= leave::kInspection;
        }
    }
    return outcome;
}

// Runs the end-of-construction setup for a building that did not go through construction. The
// state is set first because ExitStateStep returns at once for any state but kUnderConstruction.
// Whatever the result, the building ends up in the working state.
bool Building::RunStartupExit() {
    SetState(states::kUnderConstruction);
    const bool result = OnExitState();
    SetState(states::kWorking);
    return result;
}

// The base class updates first, and its failure is treated as fatal, so the building's own step
// can rely on a completed prop update.
bool Building::Update() {
    update_counter.Bump();
    if (!object::Prop::Update()) {
        foundation::FatalError("Update of building \"%s\" failed", name);
    }
    BumpOutcomes(UpdateStep(), tick::kOutcomes);
    return true;
}

// Does one tick for the current state and returns the tick flags. Wear, profit and the working
// step belong to the working and cleaned states; a site under construction asks for its next
// hoarding instead.
std::uint32_t Building::UpdateStep() {
    std::uint32_t outcome = 0;
    switch (state) {
    case states::kWorking:
    case kCleanedState:
        if (select_level == 1) {
            CloseOwnDialogs();
        }
        // Profit is worked out afresh each tick from the two totals, so a value written to it
        // elsewhere would be lost. Income 120 and cost 45 give 75.
        profit_today = income_today - cost_today;
        WearStep();
        outcome |= WorkingStep() | tick::kWorking;
        break;
    case states::kUnderConstruction:
        if (BuildingConstruction* construction = GetBuildingConstruction(); construction != nullptr) {
            construction->PlaceNextHoarding(id);
        }
        outcome |= tick::kStartup;
        break;
    case states::kBeingDemolished: DemolitionStep(); break;
    default: break;
    }
    // Placed after the switch so that it runs in every state and sees the open status as the
    // state's own step left it.
    FollowOpenStateWithSound();
    return outcome;
}

// One tick of an open or closed working building: events, open state, the call for cleaning and
// the sounds that depend on its kind.
std::uint32_t Building::WorkingStep() {
    std::uint32_t outcome = 0;
    if (events != nullptr) {
        events->Tick();
    }
    UpdateOpenState();
    const std::int32_t behaviour = definition->behavior;
    // Calls a cleaner for a toilet once its visits go above the limit; a count equal to the limit
    // is not enough. The called_cleaning flag stops the job from being filed again on the next
    // tick. The job queries stand behind the cheap tests, so short-circuiting avoids them, and
    // their counter bumps, on most ticks of a clean toilet.
    if (!called_cleaning && visits_since_cleaned > kCleaningVisits && !HasBuildJob() && !HasDemolishJob() &&
        !IsCleaningAssigned() && behaviour == behaviours::kToilet) {
        PostToSelf(id, kLookAroundMessage);
        if (world::World* world = game::GameContext::Get().world; world != nullptr && world->cleaning() != nullptr) {
            world->cleaning()->AddJob(id);
        }
        called_cleaning = true;
        outcome |= tick::kCleaning;
    }
    BuildingSound* sound = GetBuildingSound();
    if (behaviour == behaviours::kToilet) {
        // The flies have a limit of their own, apart from the one that calls the cleaner. At or
        // below it the loop is stopped on each tick by the building's id, so the sound ends once
        // the visit count has dropped.
        if (visits_since_cleaned > kFliesVisits) {
            if (sound != nullptr) {
                sound->StartLoop("flies", id, kLoopVolume, true);
            }
            outcome |= tick::kFlies;
        } else if (sound != nullptr) {
            sound->StopLoop(id);
        }
    } else if (sound_playing && sound != nullptr) {
        sound->StartObjectLoop(*this);
    }
    if (behaviour == behaviours::kJetskiHire || behaviour == behaviours::kSpeedboatHire) {
        // Just the slots of vehicles the building really has are looked at. With a count of 3 and
        // use flags {true, true, false} one is idle. A count of 0 gives an empty range, for which
        // any_of is false, so a hire without vehicles has no engine sound.
        const auto count = static_cast<std::size_t>(std::clamp<std::int32_t>(vehicle_count, 0, kVehicleRoom));
        const bool idle = std::any_of(vehicle_in_use.begin(), vehicle_in_use.begin() + static_cast<std::ptrdiff_t>(count),
                                      [](bool in_use) { return !in_use; });
        if (open_status == kOpen && idle) {
            if (sound != nullptr) {
                sound->StartLoop("newjetskiidle", id, kLoopVolume, true);
            }
            outcome |= tick::kHireIdle;
        } else if (sound != nullptr) {
            sound->StopLoop(id);
        }
    }
    return outcome;
}

// Acts when the sound flag and the open status disagree, so the loop is started or stopped once
// per change and not on each tick. A status that is neither kOpen nor kClosed leaves the sound as
// it is. The flag changes even without a sound service.
void Building::FollowOpenStateWithSound() {
    BuildingSound* sound = GetBuildingSound();
    if (!sound_playing && open_status == kOpen) {
        if (sound != nullptr) {
            sound->StartObjectLoop(*this);
        }
        sound_playing = true;
    } else if (sound_playing && open_status == kClosed) {
        if (sound != nullptr) {
            sound->StopObjectLoop(*this);
        }
        sound_playing = false;
    }
}

void Building::CloseOwnDialogs() {
    if (world::WorldGui* gui = world::GetWorldGui(); gui != nullptr) {
        // Closes by owner id, so this covers whatever dialogs are registered for this building.
        gui->CloseDialogsOfOwner(id);
    }
}

// Shows animation 0 while the sea area is open and 1 while it is not. Returns true when the
// picture changed, and false also when there is no area, grid or flag sprite. The flag is the
// first animation sprite.
bool Building::UpdateLifeguardFlag() {
    const object::Grid* grid = game::GameContext::Get().grid;
    object::SpriteInstance* flag = animation_sprites[0];
    if (influence_area == -1 || grid == nullptr || flag == nullptr) {
        return false;
    }
    const std::int32_t shown = grid->IsAreaOpen(object::kSeaAreaKind, influence_area) ? 0 : 1;
    // Leaving early when the right animation is already shown means the sprite is not set again on
    // each call.
    if (flag->CurrentAnimation() == shown) {
        return false;
    }
    flag->SetCurrentAnimation(shown);
    return true;
}

// Shows animation 1 at frame 3 and tells the building, by a message to itself, that the area has
// changed. Without an area or a flag sprite it returns false and posts nothing.
bool Building::PollFlag() {
    object::SpriteInstance* flag = animation_sprites[0];
    if (influence_area == -1 || flag == nullptr) {
        return false;
    }
    flag->SetCurrentAnimation(1);
    // The frame is set after the animation, since it is meant as a frame of animation 1.
    flag->SetFrame(3);
    PostToSelf(id, kAreaChangedMessage);
    return true;
}

// Puts the building's display name into the feedback line. The name has its own text entry, found
// by joining a prefix and the definition's key: a key of "POOL" would look up
// "BUILDING_NAME_POOL".
std::u16string Building::FormatBuildingFeedback(const char* key) const {
    const std::string name_key = "BUILDING_NAME_" + definition->key;
    // Kept in a local variable so that the text stays alive while the template argument refers to
    // it.
    const std::u16string display_name = content::LookupText(name_key.c_str());
    return foundation::FormatTextTemplate(std::u16string_view(content::LookupText(key)),
                                          {foundation::TemplateArgument::WideText(display_name)});
}

// Without a world or a feedback manager the line is dropped before any text is looked up. The
// building's id goes along with the text.
void Building::SendFeedback(const char* key) const {
    world::World* world = game::GameContext::Get().world;
    if (world == nullptr || world->feedback() == nullptr) {
        return;
    }
    world->feedback()->AddText(FormatBuildingFeedback(key), id, kFeedbackPriority);
}

}  // namespace tdm::building
