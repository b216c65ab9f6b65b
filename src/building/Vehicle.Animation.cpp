// The look of a vehicle: what its sprite, its extra sprites and the guests
// aboard play while it idles, rides, boards, unloads, fishes and turns; the
// turn on the spot in one-direction steps; the heading frame of a moving jet
// ski or speed boat; and the drawing of the vehicle with its passengers.
//
// The bus, the boat and the banana boat have no idle, ride or turn
// animations and the banana boat no boarding one: for them nothing plays,
// and a boarding, leaving or turn step they are asked for lasts 1.0 s.
#include <array>

#include "building/Building.h"
#include "building/BuildingWorld_internal.h"
#include "building/Vehicle.h"
#include "building/VehicleGeometry.h"
#include "building/VehicleServices.h"
#include "foundation/Counter.h"
#include "foundation/GameRandom.h"
#include "object/Manager.h"
#include "object/SpriteInstance.h"
#include "world/WorldServices.h"

namespace tdm::building {

namespace {

using foundation::Counter;
namespace vstates = vehicle_states;

Counter idle_counter("objects.vehicle-idle-animation");
Counter ride_counter("objects.vehicle-ride-animation");
Counter boarding_counter("objects.vehicle-boarding-animation");
Counter catch_counter("objects.vehicle-catch-animation");
Counter turn_animation_counter("objects.vehicle-turn-animation");
Counter turn_to_counter("objects.vehicle-turn-to-direction");
Counter turn_towards_counter("objects.vehicle-turn-towards-point");
Counter heading_counter("objects.vehicle-update.heading");
Counter draw_counter("objects.vehicle-draw");

// Used for turn steps of kinds without animations of their own. In BoardingAnimation the transport
// boat and the bus return earlier with their own lengths, so neither of them gets this value
// there.
constexpr float kUnnamedAnimationSeconds = 1.0f;
constexpr float kBoatBoardingSeconds = 0.5f;
constexpr std::int32_t kShoreStop = 12;  // the building kind the boat's guests step off at
constexpr std::int32_t kCloseZoom = 2;
// Added to y when the renderer reports zoom level 2. Only DrawPassengers applies it; a guest drawn
// during the fishing boat's clockwise turn goes to its own position without it.
constexpr float kCloseZoomPassengerDrop = 2.0f;

// The animations of one phase: the vehicle's own and its first two guests'
// (null: none plays).
struct PhaseRow {
    // Callers pass this name to PlayOn without a null test, unlike the guest names. A caller must
    // therefore rule out the kinds with an empty row through HasOwnAnimations first.
    const char* vehicle;
    const char* guest1;
    const char* guest2;
};

// Ride animations by kind (0 jet ski, 1 speed boat, 4 pedalo, 6 fishing boat).
constexpr PhaseRow kRide[] = {
    {"d_jetski_normal", "d_jetski_normal", nullptr}, {"boat_fast", "boat_driver_normal", "boat_pass_normal"},
    {}, {}, {"ride", "d_ped_ride_pass", "d_ped_ride"}, {}, {"boat_bob", "fish_man1_fidget", "fish_man2_fidget"},
};
// Turn animations right and left by kind.
constexpr PhaseRow kTurnRight[] = {
    {"d_jetski_turn_r", "d_jetski_turn_r", nullptr},
    {"boat_turn_right", "boat_driver_turn_right", "boat_pass_turn_right"},
    {}, {}, {"turn_r", "d_ped_turn_r_pass", "d_ped_turn_r"}, {}, {"boat_turn", "fish_man1_turn", "fish_man2_turn"},
};
// The fishing boat has the same row here as in kTurnRight. Its two directions differ only in the
// play mode that TurnAnimation picks, so a change to its clips has to be made in both tables.
constexpr PhaseRow kTurnLeft[] = {
    {"d_jetski_turn_l", "d_jetski_turn_l", nullptr},
    {"boat_turn_left", "boat_driver_turn_left", "boat_pass_turn_left"},
    {}, {}, {"turn_l", "d_ped_turn_l_pass", "d_ped_turn_l"}, {}, {"boat_turn", "fish_man1_turn", "fish_man2_turn"},
};

// The boarding (or leaving) animations of kinds 0, 1, 4 and 6.
PhaseRow BoardingRow(std::int32_t kind, bool boarding, bool second_guest) {
    // Only the fishing boat has separate clips for getting on and getting off. For the other kinds
    // `boarding` changes nothing here, and BoardingAnimation plays the same clip backwards when a
    // guest leaves.
    switch (kind) {
    case kJetSki: return {"d_stand_mount_jetski", "d_stand_mount_jetski", nullptr};
    case kSpeedBoat:
        return second_guest ? PhaseRow{"boat_mount", "boat_driver_pass_mount", "boat_pass_mount"}
                            : PhaseRow{"boat_mount", "boat_driver_mount", nullptr};
    case kPedalo:
        return second_guest ? PhaseRow{"climb_on", "d_ped_climb_on_pass", "d_ped_climb_on"}
                            : PhaseRow{"climb_across", "d_ped_climb_across", nullptr};
    case kFishingBoat:
        // With a second guest the first one is already in place and only fidgets, while the second
        // plays the on or off clip.
        if (second_guest) {
            return {"boat_bob", "fish_man1_fidget", boarding ? "fish_man2_onboat" : "fish_man2_outboat"};
        }
        return {"boat_bob", boarding ? "fish_man1_onboat" : "fish_man1_outboat", nullptr};
    default: return {};
    }
}

// Guards the phase tables as well as the clips. They are indexed directly by vehicle_type and end
// at the fishing boat's row (6), so this test has to come before any lookup in them.
bool HasOwnAnimations(std::int32_t kind) {
    return kind == kJetSki || kind == kSpeedBoat || kind == kPedalo || kind == kFishingBoat;
}

}  // namespace

// Plays the waiting look on the vehicle's own sprites and leaves the guests alone. Kinds without
// animations return before the random draw, so they take no number from the game's random
// sequence.
void Vehicle::IdleAnimation() {
    idle_counter.Bump();
    if (!HasOwnAnimations(vehicle_type)) {
        return;
    }
    const float now = detail::GameTime();
    // Delays the loop by 0 to 0.99 s, so vehicles that go idle together do not move in step: a
    // draw of 1237 leaves 37 and starts the loop 0.37 s from now. The unsigned cast keeps the
    // remainder from being negative.
    const float start = now + static_cast<float>(static_cast<unsigned>(foundation::GameRand()) % 100u) * 0.01f;
    switch (vehicle_type) {
    case kJetSki: PlayOn(sprite, "d_jetski_normal", start, kPlayLoop); break;
    case kSpeedBoat: PlayOn(sprite, "boat_normal", start, kPlayLoop); break;
    case kPedalo:
        PlayOn(sprite, "ride", now, kPlayForwards);
        PlayOn(sprite, "ride", start, kPlayLoop);
        break;
    case kFishingBoat:
        PlayOn(sprite, "boat_bob", start, kPlayLoop);
        PlayOn(rod1_sprite, "rod01_bob", start, kPlayLoop);
        PlayOn(rod2_sprite, "rod02_bob", start, kPlayLoop);
        PlayOn(fisherman_sprite, "fish_driver", start, kPlayLoop);
        break;
    default: break;
    }
}

// Also serves as the end of a turn. The turn fields are cleared before the test of the kind, so
// that a bus or banana boat leaves its turn too; TurnStep has no other way to clear turn_anim, and
// UpdateTurn waits for that.
void Vehicle::RideAnimation(float start) {
    ride_counter.Bump();
    turn_anim = false;
    turn_cw = false;
    turns = 0;
    turn_anim_start_time = 0.0f;
    turn_anim_length = 0.0f;
    if (!HasOwnAnimations(vehicle_type)) {
        return;
    }
    const PhaseRow& row = kRide[vehicle_type];
    PlayOn(sprite, row.vehicle, start, kPlayLoop);
    const std::array<const char*, 2> names = {row.guest1, row.guest2};
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (object::Mover* guest = Guest(i); guest != nullptr && names[i] != nullptr) {
            guest->Teleport(pos.x, pos.y, pos.z);
            PlayOn(guest->sprite, names[i], start, kPlayLoop);
        }
    }
    // The wake starts only with somebody aboard; an empty jet ski keeps whatever its wake sprite
    // played before.
    if (vehicle_type == kJetSki && current_capacity > 0) {
        PlayOn(wake_sprite, "d_wake_normal", start, kPlayLoop);
    }
    if (vehicle_type == kFishingBoat) {
        PlayOn(rod1_sprite, "rod01_bob", start, kPlayLoop);
        PlayOn(rod2_sprite, "rod02_bob", start, kPlayLoop);
        PlayOn(fisherman_sprite, "fish_driver", start, kPlayLoop);
    }
}

// Starts one boarding or leaving step and returns how long it lasts in seconds. The transport boat
// and the bus act on the last guest only; the other kinds play a row of clips on the vehicle and
// its first two guests together.
float Vehicle::BoardingAnimation(float start, bool boarding, bool second_guest) {
    boarding_counter.Bump();
    if (vehicle_type == kTransportBoat) {
        if (object::Mover* guest = LastGuest(); guest != nullptr) {
            if (!boarding) {
                // Fallback landing place: the vehicle's own position at height 0, kept when there
                // is no object manager or no building of the shore-stop kind. If there are several
                // such buildings, the first in the list is used.
                object::WorldPoint landing{pos.x, pos.y, 0.0f};
                const object::Manager* manager = game::GetObjectManager();
                const std::vector<object::Base*> stops =
                    manager != nullptr ? manager->GetBuildingsOfKind(kShoreStop) : std::vector<object::Base*>{};
                if (const Building* stop = stops.empty() ? nullptr : AsBuilding(stops.front()); stop != nullptr) {
                    landing = stop->GetWalkPoint(stop->WalkPointCount() - 1);
                    landing.z = 0.0f;
                }
                guest->SetPosition(landing.x, landing.y, landing.z);
            }
            // The transport boat has no boarding clip. A guest simply disappears when it boards
            // and reappears at the landing place when it leaves.
            guest->visible = !boarding;
        }
        return kBoatBoardingSeconds;
    }
    if (vehicle_type == kBus) {
        object::Mover* guest = LastGuest();
        // Without a guest there is nothing to wait for, so the step has length 0.
        if (guest == nullptr) {
            return 0.0f;
        }
        guest->Teleport(pos.x, pos.y, pos.z);
        guest->visible = true;
        const std::int32_t direction = SpriteDirection();
        SetDirectionOf(guest->sprite, direction);
        VehicleGuests* above = GetVehicleGuests();
        // The bag is null both for a guest without one and when the guest service is not
        // registered; either way the clips without a bag are played.
        object::SpriteInstance* bag = above != nullptr ? above->BagSprite(*guest) : nullptr;
        if (bag != nullptr) {
            SetDirectionOf(bag, direction);
            // One bag clip serves both ways and is reversed for boarding, while the guest has a
            // separate walk for each way, played forwards. The length returned is that of the
            // guest's walk, not the bag's.
            PlayOn(bag, "bags_offbus", start, boarding ? kPlayBackwards : kPlayForwards);
            return PlayOn(guest->sprite, boarding ? "d_walk_onbus" : "d_walk_offbus", start, kPlayForwards);
        }
        return PlayOn(guest->sprite, boarding ? "d_walk_onbus_nobag" : "d_walk_offbus_nobag", start, kPlayForwards);
    }
    if (!HasOwnAnimations(vehicle_type)) {
        return kUnnamedAnimationSeconds;
    }
    // Leaving reverses the mounting clip, so a lone pedalo guest climbs off with \"climb_across\"
    // played backwards. The fishing boat has its own leaving clips and plays forwards both ways.
    const std::int32_t mode = vehicle_type == kFishingBoat || boarding ? kPlayForwards : kPlayBackwards;
    const PhaseRow row = BoardingRow(vehicle_type, boarding, second_guest);
    // The length is overwritten as the step goes on: first the vehicle's clip, then the
    // fisherman's, then each animated guest's. With two guests on a speed boat, the second guest's
    // clip decides how long the step lasts.
    float length = PlayOn(sprite, row.vehicle, start, mode);
    if (vehicle_type == kFishingBoat) {
        PlayOn(rod1_sprite, "rod01_bob", start, mode);
        PlayOn(rod2_sprite, "rod02_bob", start, mode);
        length = PlayOn(fisherman_sprite, "fish_driver", start, mode);
    }
    const std::array<const char*, 2> names = {row.guest1, row.guest2};
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (object::Mover* guest = Guest(i); guest != nullptr && names[i] != nullptr) {
            guest->Teleport(pos.x, pos.y, pos.z);
            // Keeps the length found so far when the guest has no sprite to play on.
            if (guest->sprite != nullptr) {
                length = PlayOn(guest->sprite, names[i], start, mode);
            }
        }
    }
    return length;
}

// Plays a catch on the rods and on the guests that hold them. The result is the length of the
// first rod's clip, even if the second guest has a catch as well, and 0 with nobody aboard.
float Vehicle::CatchAnimation() {
    catch_counter.Bump();
    object::Mover* first = Guest(0);
    if (current_capacity == 0) {
        return 0.0f;
    }
    const float now = detail::GameTime();
    const bool first_b = static_cast<unsigned>(foundation::GameRand()) % 5u == 0;
    if (first != nullptr) {
        first->Teleport(pos.x, pos.y, pos.z);
        PlayOn(first->sprite, first_b ? "fish_man1_catch_b" : "fish_man1_catch_a", now, kPlayLoop);
    }
    const float length = PlayOn(rod1_sprite, first_b ? "rod01_catch_b" : "rod01_catch_a", now, kPlayLoop);
    if (current_capacity > 1) {
        // The rarer b clip comes up about one time in five for the first guest. The second can get
        // it only if the first did not, so both never show it at once; when the first has it, no
        // second random number is drawn.
        const bool second_b = !first_b && static_cast<unsigned>(foundation::GameRand()) % 5u == 0;
        if (object::Mover* second = Guest(1); second != nullptr) {
            second->Teleport(pos.x, pos.y, pos.z);
            PlayOn(second->sprite, second_b ? "fish_man2_catch_b" : "fish_man2_catch_a", now, kPlayLoop);
        }
        PlayOn(rod2_sprite, second_b ? "rod02_catch_b" : "rod02_catch_a", now, kPlayLoop);
    }
    return length;
}

// Starts one step of a turn and takes it off `turns`, which then holds the steps still to be
// started. The sprite keeps its old direction while the clip runs; TurnStep moves it on once
// turn_anim_length has passed.
void Vehicle::TurnAnimation() {
    turn_animation_counter.Bump();
    const float now = detail::GameTime();
    turn_anim_start_time = now;
    --turns;
    if (!HasOwnAnimations(vehicle_type)) {
        turn_anim_length = kUnnamedAnimationSeconds;
        return;
    }
    const PhaseRow& row = turn_cw ? kTurnRight[vehicle_type] : kTurnLeft[vehicle_type];
    // The fishing boat's single clip turns anticlockwise, so a clockwise step runs it backwards:
    // the clip that leads from direction 4 to 3 then leads from 3 to 4. Draw shows the boat one
    // direction ahead during such a step for this reason.
    const std::int32_t mode = vehicle_type == kFishingBoat && turn_cw ? kPlayBackwards : kPlayForwards;
    turn_anim_length = PlayOn(sprite, row.vehicle, now, mode);
    const std::array<const char*, 2> names = {row.guest1, row.guest2};
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (object::Mover* guest = Guest(i); guest != nullptr && names[i] != nullptr) {
            guest->Teleport(pos.x, pos.y, pos.z);
            PlayOn(guest->sprite, names[i], now, mode);
        }
    }
    if (vehicle_type == kJetSki) {
        PlayOn(wake_sprite, turn_cw ? "d_wake_turn_r" : "d_wake_turn_l", now, mode);
    } else if (vehicle_type == kFishingBoat) {
        PlayOn(rod1_sprite, "rod01_turn", now, mode);
        PlayOn(rod2_sprite, "rod02_turn", now, mode);
        PlayOn(fisherman_sprite, "fish_driver_turn", now, mode);
    }
}

// Turns on the spot by the planned number of steps, stopping the vehicle first. When it already
// faces the target, RideAnimation runs at once and leaves turn_anim false, so UpdateTurn goes
// straight on to unloading.
void Vehicle::TurnToDirection(std::int32_t target) {
    turn_to_counter.Bump();
    const float now = detail::GameTime();
    const TurnPlan plan = PlanTurn(SpriteDirection(), target);
    if (plan.steps == 0) {
        RideAnimation(now);
        return;
    }
    SetMoving(false);
    turn_anim = true;
    // Both fields must be set before TurnAnimation, which picks the clip from turn_cw and counts
    // `turns` down.
    turn_cw = plan.clockwise;
    turns = plan.steps;
    turn_anim_start_time = now;
    TurnAnimation();
}

void Vehicle::TurnTowardsPoint(float x, float y) {
    turn_towards_counter.Bump();
    const foundation::Vector2f v = foundation::NormalizedDirection(static_cast<double>(x + 1.0f),
                                                                   static_cast<double>(y + 1.0f), position.x,
                                                                   position.y);
    TurnToDirection(foundation::DirectionFromVector(v.x, v.y, 8));
}

// Does nothing until the current clip has run out, then commits its direction and either starts
// the next step or ends the turn. For a turn of two steps, TurnToDirection leaves `turns` at 1;
// the first expiry turns the sprite and starts step two, and the second turns it again and
// finishes.
void Vehicle::TurnStep(float now) {
    if (now < turn_anim_start_time + turn_anim_length) {
        return;
    }
    // A start time of 0 is what RideAnimation leaves behind and means that no step has been
    // played, so the direction stays as it is.
    if (turn_anim_start_time > 0.0f) {
        SetDirectionOf(sprite, TurnStepDirection(SpriteDirection(), turn_cw));
    }
    if (turns > 0) {
        turn_anim_start_time = now;
        TurnAnimation();
        return;
    }
    SetMoving(true);
    // TurnToDirection stopped the vehicle, so in the ride state the move to the roam point is
    // requested again. This comes before RideAnimation, which closes the turn.
    if (state == vstates::kRide) {
        MoveRequest(10, roam_point.x, roam_point.y);
    }
    RideAnimation(now);
}

void Vehicle::UpdateTurn(float now) {
    if (turn_anim) {
        TurnStep(now);
    }
    // A second test rather than an else: TurnStep may have just ended the turn, and the unloading
    // then begins in the same update.
    if (!turn_anim) {
        ChangeState(vstates::kUnload);
        AdvanceWayPoint();
    }
}

void Vehicle::UpdateMoving(float now) {
    // Skipped during a turn, when the sprite's clip and direction belong to TurnStep.
    if ((vehicle_type == kJetSki || vehicle_type == kSpeedBoat) && moving && !turn_anim) {
        heading_counter.Bump();
        // The sector is twice as fine as the sprite's directions. Its half gives the direction and
        // its parity the clip: sectors 4 and 5 both use direction 2, with 5 taking the in-between
        // clip.
        const std::int32_t h = HeadingSector(velocity, {target.x - position.x, target.y - position.y});
        const bool even = h % 2 == 0;
        const char* animation = vehicle_type == kJetSki ? (even ? "d_jetski_normal" : "d_jetski_normal_offset")
                                                        : (even ? "boat_normal" : "boat_fast_rot");
        // The start is a constant, so repeated calls ask for the same loop; the current time would
        // begin it afresh on each call.
        PlayOn(sprite, animation, 0.0f, kPlayLoop);
        SetDirectionOf(sprite, h / 2);
        if (vehicle_type == kJetSki) {
            SetDirectionOf(wake_sprite, h / 2);
        }
    }
    if (turn_anim) {
        TurnStep(now);
        return;
    }
    // Read after the heading has been set above, so that the guests face the vehicle's new
    // direction and not the previous one.
    const std::int32_t direction = SpriteDirection();
    for (std::size_t i = 0; i < current_capacity; ++i) {
        if (object::Mover* guest = Guest(i); guest != nullptr) {
            guest->Teleport(pos.x, pos.y, pos.z);
            SetDirectionOf(guest->sprite, direction);
        }
    }
}

bool Vehicle::Draw() {
    draw_counter.Bump();
    const float t = detail::GameTime();
    // At the ferry points the vehicle is drawn away from its own position, and the early return
    // means no passengers are drawn in these two states.
    if (state == vstates::kWait || state == vstates::kRemove) {
        const bool entry = state == vstates::kWait;
        const object::WorldPoint& point = entry ? ferry_entry_point : ferry_exit_point;
        const foundation::Vector2f& offset = entry ? ferry_entry_offset : ferry_exit_offset;
        const std::int32_t heading = entry ? ferry_entry_dir : ferry_exit_dir;
        // The offset is subtracted: a point at (40, 25) with an offset of (3, 2) draws at (37,
        // 23).
        const object::WorldPoint at{point.x - offset.x, point.y - offset.y, point.z};
        if (sprite != nullptr) {
            // Wraps the heading to the directions the clip really has; heading 6 on a clip with
            // four directions becomes 2.
            SetDirectionOf(sprite, heading % sprite->AnimationDirectionCount(0));
            const object::WorldServices* world = object::GetWorldServices();
            sprite->DrawAtWorld(at.x, at.y, at.z, world != nullptr ? world->DeltaTime() : 0.0f);
        }
        if (coach_sprite != nullptr) {
            SetDirectionOf(coach_sprite, SpriteDirection());
            coach_sprite->DrawAtWorld(at.x, at.y, at.z, t);
        }
        return true;
    }
    if (vehicle_type == kJetSki && (state == vstates::kReturn || state == vstates::kDepart) && wake_sprite != nullptr) {
        wake_sprite->DrawAtWorld(pos.x, pos.y, pos.z, t);
    }
    const std::int32_t d = SpriteDirection();
    if (vehicle_type == kFishingBoat && turn_anim && turn_cw) {
        // The reversed turn clip belongs to the direction being turned to, so everything is drawn
        // one direction on, with 7 wrapping to 0.
        const std::int32_t ahead = (d + 1) % 8;
        for (object::SpriteInstance* instance : {sprite, rod1_sprite, rod2_sprite, fisherman_sprite}) {
            if (instance != nullptr) {
                SetDirectionOf(instance, ahead);
                instance->DrawAtWorld(pos.x, pos.y, pos.z, t);
            }
        }
        // The vehicle's direction has to go back to d, because TurnStep has not committed the step
        // yet. Left ahead, it would move on by one more at every draw.
        SetDirectionOf(sprite, d);
        SetDirectionOf(rod1_sprite, d);
        SetDirectionOf(rod2_sprite, d);
        for (std::size_t i = 0; i < current_capacity; ++i) {
            if (object::Mover* guest = Guest(i); guest != nullptr) {
                SetDirectionOf(guest->sprite, ahead);
                if (!wait_for_guest_to_board) {
                    DrawGuest(*guest, t, guest->pos);
                }
                SetDirectionOf(guest->sprite, d);
            }
        }
    } else {
        Base::Draw();
        for (object::SpriteInstance* rod : {rod1_sprite, rod2_sprite}) {
            if (rod != nullptr) {
                SetDirectionOf(rod, d);
                rod->DrawAtWorld(pos.x, pos.y, pos.z, t);
            }
        }
        const Building* home = AsBuilding(game::GetObjectManager() != nullptr
                                              ? game::GetObjectManager()->FindById(owner_id)
                                              : nullptr);
        // The fisherman is missing only from an idle boat whose building is closed; an owner that
        // cannot be found counts as closed.
        if (fisherman_sprite != nullptr && ((home != nullptr && home->IsOpen()) || state != vstates::kIdle)) {
            SetDirectionOf(fisherman_sprite, d);
            fisherman_sprite->DrawAtWorld(pos.x, pos.y, pos.z, t);
        }
        // Drawn here because the turning branch above draws its guests itself. The list of kinds
        // further down leaves the fishing boat out, which keeps its guests from being drawn twice.
        if (vehicle_type == kFishingBoat && current_capacity > 0) {
            DrawPassengers(t);
        }
    }
    if (vehicle_type == kBus) {
        if (coach_sprite != nullptr) {
            SetDirectionOf(coach_sprite, d);
            coach_sprite->DrawAtWorld(pos.x, pos.y, pos.z, t);
        }
    } else if ((vehicle_type == kJetSki || vehicle_type == kSpeedBoat || vehicle_type == kBananaBoat ||
                vehicle_type == kPedalo) &&
               current_capacity > 0) {
        DrawPassengers(t);
    }
    return true;
}

void Vehicle::DrawPassengers(float t) {
    const world::WorldRenderer* renderer = world::GetWorldRenderer();
    const float drop = renderer != nullptr && renderer->ZoomLevel() == kCloseZoom ? kCloseZoomPassengerDrop : 0.0f;
    const std::int32_t d = SpriteDirection();
    for (std::size_t i = 0; i < current_capacity; ++i) {
        // While a guest is still boarding, only the first one is drawn here, even if two are
        // counted aboard.
        if (i > 0 && wait_for_guest_to_board) {
            break;
        }
        if (object::Mover* guest = Guest(i); guest != nullptr) {
            SetDirectionOf(guest->sprite, d);
            // Uses the vehicle's position rather than the guest's own, so a passenger stays with
            // the vehicle between updates.
            DrawGuest(*guest, t, {pos.x, pos.y + drop, pos.z});
        }
    }
}

void Vehicle::DrawGuest(object::Mover& guest, float t, object::WorldPoint at) {
    if (guest.sprite == nullptr) {
        return;
    }
    // Without the guest service the sprite is still drawn, with a tint and an illness of 0.
    const VehicleGuests* above = GetVehicleGuests();
    guest.sprite->DrawAtWorldEx(at, t, above != nullptr ? above->PaletteTone(guest) : 0.0f,
                                above != nullptr ? above->FoodIllness(guest) : 0.0f);
}

}  // namespace tdm::building
