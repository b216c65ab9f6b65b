// The vehicle's record, its kinds, construction and destruction, the states
// with their entry, exit and update steps, and its message protocol.
#include "building/Vehicle.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "building/Building.h"
#include "building/BuildingWorld_internal.h"
#include "building/VehicleServices.h"
#include "content/WorldParams.h"
#include "foundation/AsciiCase.h"
#include "foundation/Counter.h"
#include "foundation/Fatal.h"
#include "foundation/TextConversion.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/SpriteBankServices.h"
#include "object/SpriteInstance.h"
#include "world/World.h"
#include "world/WorldCreation.h"
#include "world/managers/FeedbackManager.h"

namespace tdm::building {

namespace {

using foundation::Counter;
namespace vstates = vehicle_states;
namespace codes = vehicle_codes;

Counter construct_counter("objects.vehicle-construct");
Counter destroy_counter("objects.vehicle-destroy");
Counter route_stop_counter("objects.vehicle-route-stop");
Counter enter_counter("objects.vehicle-enter-state");
Counter exit_counter("objects.vehicle-exit-state");
Counter exit_served_counter("objects.vehicle-exit-state.guest-served");
Counter update_counter("objects.vehicle-update");
Counter receive_counter("objects.vehicle-receive");

// The states 65-74: their entry and update counters.
Counter enter_state_counters[] = {
    Counter("objects.vehicle-enter-state.idle"),   Counter("objects.vehicle-enter-state.return"),
    Counter("objects.vehicle-enter-state.unload"), Counter("objects.vehicle-enter-state.depart"),
    Counter("objects.vehicle-enter-state.ride"),   Counter("objects.vehicle-enter-state.turn"),
    Counter("objects.vehicle-enter-state.wait"),   Counter("objects.vehicle-enter-state.remove"),
    Counter("objects.vehicle-enter-state.fall"),   Counter("objects.vehicle-enter-state.remount"),
};
// Ends at the remove state, two entries short of the entry counters, so Update has to check the
// range before it uses this list.
Counter update_state_counters[] = {
    Counter("objects.vehicle-update.idle"),   Counter("objects.vehicle-update.return"),
    Counter("objects.vehicle-update.unload"), Counter("objects.vehicle-update.depart"),
    Counter("objects.vehicle-update.ride"),   Counter("objects.vehicle-update.turn"),
    Counter("objects.vehicle-update.wait"),   Counter("objects.vehicle-update.remove"),
};

// The codes the vehicle handles itself, with their receive counters.
struct HandledCode {
    std::int32_t code;
    Counter* counter;
};
Counter receive_created("objects.vehicle-receive.created");
Counter receive_stop_turn("objects.vehicle-receive.stop-turn");
Counter receive_nearly("objects.vehicle-receive.-");
Counter receive_arrived("objects.vehicle-receive.moveimhere");
Counter receive_serve("objects.vehicle-receive.serve-guest");
Counter receive_quality("objects.vehicle-receive.commod-quality");
Counter receive_enter("objects.vehicle-receive.guest-enter");
Counter receive_left("objects.vehicle-receive.guest-left");
Counter receive_play("objects.vehicle-receive.playanimation");
constexpr std::size_t kHandledCodes = 9;
// Messages with a code in this list stop at the vehicle; all others go on to Mover. A new case in
// ReceiveMessage does nothing until its code also stands here.
const std::array<HandledCode, kHandledCodes> kHandled = {{
    {codes::kCreated, &receive_created},
    {codes::kStopTurn, &receive_stop_turn},
    {codes::kNearlyThere, &receive_nearly},
    {codes::kArrived, &receive_arrived},
    {codes::kServeGuest, &receive_serve},
    {codes::kQuality, &receive_quality},
    {codes::kGuestEnter, &receive_enter},
    {codes::kGuestLeft, &receive_left},
    {codes::kPlayAnimation, &receive_play},
}};

// The kinds by key, with what their construction sets.
struct KindRow {
    // Compared without regard to ASCII case.
    const char* key;
    VehicleKind kind;
    float tolerance;  // 0: the mover's own
    // False makes the constructor switch off control_direction.
    bool own_direction_control;
};
// The constructor uses the kind's number as an index into this table, so the rows must stay in the
// order of the VehicleKind values.
constexpr std::array<KindRow, 7> kKinds = {{
    {"JETSKIVEHICLE", kJetSki, 10.0f, true},
    {"SPDBOAT", kSpeedBoat, 12.0f, true},
    {"BOAT", kTransportBoat, 12.0f, false},
    {"BANANA", kBananaBoat, 0.0f, true},
    {"PEDALOE", kPedalo, 0.0f, true},
    {"BUS", kBus, 8.0f, false},
    {"FISHBOAT", kFishingBoat, 0.0f, false},
}};

// A starting value for the bus; SetUpCreated replaces it with the direction from the creation
// request.
constexpr std::int32_t kBusUnloadDirection = 5;
constexpr std::int32_t kFishermanPalette = 42;
constexpr float kRideSeconds = 30.0f;
constexpr float kFishingRideSeconds = 7.0f;
constexpr float kDepartAfterBoarding = 1.0f;
constexpr float kUnloadExtraDelay = 0.5f;
// GetVariableText passes this on as the size of the caller's buffer, so that buffer must have room
// for 256 char16_t.
constexpr std::size_t kTextCapacity = 256;
constexpr std::int32_t kVehicleClass = 4;
constexpr std::int32_t kNoRoomsSubject = -2;

// The keys of the towed chain being created, outermost first.
std::vector<std::string>& TowChain() {
    // Static, so that the list outlives one call: creating a towed vehicle runs SetUpCreated again
    // inside the outer call, and the inner one must see the keys of the outer ones.
    static std::vector<std::string> chain;
    return chain;
}

// The ride, turn, wait, remove, fall and remount states have no text of their own and give the
// default.
const char* StateText(std::uint32_t state) {
    switch (state) {
    case vstates::kSetup: return "Startup";
    case vstates::kIdle: return "Waiting Guests";
    case vstates::kReturn: return "Heading Stop";
    case vstates::kUnload: return "Unloading Guests";
    case vstates::kDepart: return "Ride In Progress";
    default: return "Unrecognized State";
    }
}

// An empty entry and the word NONE in any case both mean that nothing is towed.
bool IsNone(const std::string& towed) { return towed.empty() || foundation::EqualsIgnoringAsciiCase(towed, "NONE"); }

object::Base* Find(std::int32_t id) {
    const object::Manager* manager = game::GetObjectManager();
    return manager != nullptr ? manager->FindById(id) : nullptr;
}

}  // namespace

// A key that is not in the table counts as a jet ski, so a misspelt key raises no error here.
VehicleKind VehicleKindOfKey(const char* key) {
    for (const KindRow& row : kKinds) {
        if (foundation::EqualsIgnoringAsciiCase(key, row.key)) {
            return row.kind;
        }
    }
    return kJetSki;
}

// Gives null for a null object, for one of another class and for one whose actual type is not
// Vehicle. The cheap class test comes first and spares most other objects the dynamic cast.
Vehicle* AsVehicle(object::Base* object) {
    return object != nullptr && object->type == kVehicleClass ? dynamic_cast<Vehicle*>(object) : nullptr;
}

const Vehicle* AsVehicle(const object::Base* object) {
    return object != nullptr && object->type == kVehicleClass ? dynamic_cast<const Vehicle*>(object) : nullptr;
}

Vehicle::Vehicle(object::BareTag tag) : Mover(tag) {
    // Zero where the declarations give the creating constructor's values.
    vehicle_type = 0;
    owner_id = 0;
    destroy_point = 0;
}

// Looks up the definition by key, copies the movement values from it, then applies what the table
// sets for the kind. The extra sprites are made here, while the main sprite has to wait for
// SetUpCreated.
Vehicle::Vehicle(const char* key) : Mover(key) {
    construct_counter.Bump();
    const content::WorldParams* params = content::WorldParams::Get();
    if (params == nullptr) {
        foundation::FatalError("Vehicle \"%s\" was made without world parameters", key);
    }
    definition = &params->GetVehicleDefinition(params->GetVehicleId(key));
    max_force = definition->force;
    max_velocity = definition->max_speed;
    mass = definition->mass;
    vehicle_type = VehicleKindOfKey(key);
    const KindRow& row = kKinds[static_cast<std::size_t>(vehicle_type)];
    // A tolerance of 0 leaves the mover's value in force: the bus gets 8, the pedalo keeps what
    // Mover set.
    if (row.tolerance > 0.0f) {
        target_tolerance = row.tolerance;
    }
    if (!row.own_direction_control) {
        control_direction = false;
    }
    object::SpriteBankServices* bank = object::GetSpriteBankServices();
    const float now = detail::GameTime();
    if (vehicle_type == kJetSki && bank != nullptr) {
        wake_sprite = bank->NewInstance("jetski_sprite");
        PlayOn(wake_sprite, "d_wake_normal", now, kPlayLoop);
    } else if (vehicle_type == kBus) {
        unload_dir = kBusUnloadDirection;
        if (bank != nullptr) {
            coach_sprite = bank->NewInstance("Coach");
            PlayOn(coach_sprite, "coach_doors_closed", now, kPlayLoop);
        }
    } else if (vehicle_type == kFishingBoat && bank != nullptr) {
        rod1_sprite = bank->NewInstance("fishboat");
        rod2_sprite = bank->NewInstance("fishboat");
        PlayOn(rod1_sprite, "rod01_bob", now, kPlayLoop);
        PlayOn(rod2_sprite, "rod02_bob", now, kPlayLoop);
        fisherman_sprite = bank->NewInstance("fishman");
        PlayOn(fisherman_sprite, "fish_driver", now, kPlayLoop);
        if (fisherman_sprite != nullptr) {
            const std::int32_t palettes = fisherman_sprite->PaletteCount();
            // Takes palette 42 if the sprite has it, otherwise the last one. With 43 palettes the
            // choice is 42, with 10 it is 9, and with none it is 0 instead of -1.
            fisherman_sprite->SetPalette(palettes > kFishermanPalette ? kFishermanPalette : std::max(palettes - 1, 0));
        }
    }
}

Vehicle::~Vehicle() {
    // A vehicle made with the bare tag has not gone through the keyed constructor, so none of the
    // clean-up below applies to it.
    if (bare) {
        return;
    }
    destroy_counter.Bump();
    // Before the first Update, grid_tile has not been set and no ring has been marked, so there is
    // nothing to clear.
    if (vehicle_type == kFishingBoat && got_grid) {
        SetNeighbourBlock(false);
    }
    if ((vehicle_type == kJetSki || vehicle_type == kSpeedBoat) && game::GameContext::Get().grid != nullptr) {
        MarkMooring(GetTile(), unload_dir, false);
    }
    if (vehicle_type == kJetSki || vehicle_type == kSpeedBoat || vehicle_type == kBus) {
        StopLoop();
    }
    // Gives back the five extra sprites; the main sprite is not among them.
    if (object::SpriteBankServices* bank = object::GetSpriteBankServices(); bank != nullptr) {
        for (object::SpriteInstance* instance : {wake_sprite, coach_sprite, rod1_sprite, rod2_sprite, fisherman_sprite}) {
            if (instance != nullptr) {
                bank->ReleaseInstance(instance);
            }
        }
    }
}

// Finishes the vehicle once it has its id: position, main sprite and direction, then the request
// for anything it tows. The direction given here also becomes the one it unloads in.
void Vehicle::SetUpCreated(const world::VehicleCreation& payload) {
    owner_id = payload.owner_building;
    Teleport(payload.x, payload.y, payload.z);
    if (object::SpriteBankServices* bank = object::GetSpriteBankServices(); bank != nullptr) {
        sprite = bank->NewInstance(definition->sprite);
    }
    SetDirectionOf(sprite, payload.direction);
    unload_dir = payload.direction;
    if (IsNone(definition->towed)) {
        return;
    }
    // The towed vehicle is asked for here, once this one has its id, so that
    // it can name its owner; a chain that comes back to a key in it would
    // otherwise create vehicles until the stack runs out.
    std::vector<std::string>& chain = TowChain();
    // The vehicle's own key goes in before the search, so a vehicle that tows itself is caught
    // too. For A towing B towing A, the call for B sees A and B in the list and stops at A.
    chain.emplace_back(name);
    for (const std::string& key : chain) {
        if (foundation::EqualsIgnoringAsciiCase(key, definition->towed)) {
            foundation::FatalError("Vehicle \"%s\": its towed chain comes back to \"%s\"", name,
                                   definition->towed.c_str());
        }
    }
    world::VehicleCreation towed;
    world::CopyCreationText(towed.key, sizeof towed.key, definition->towed);
    // Makes this vehicle the owner of the towed one, so the towed one's messages to its owner
    // arrive here.
    towed.owner_building = id;
    detail::PostCreation(kVehicleClass, &towed, id);
    // Removed only after the creation request, as the key has to stay listed while the towed
    // vehicles further along are being made.
    chain.pop_back();
}

// Adds a stop at the end of the way points. A full list, or a negative count, gives false and
// changes nothing.
bool Vehicle::RouteStop(float x, float y, float z) {
    route_stop_counter.Bump();
    if (way_point_count < 0 || static_cast<std::size_t>(way_point_count) >= kWayPointRoom) {
        return false;
    }
    way_points[static_cast<std::size_t>(way_point_count++)] = {x, y, z};
    return true;
}

// Guests are kept in boarding order and leave from the end, so the last one in is the first one
// out. When the list is full, the guest is turned away with false.
bool Vehicle::AddGuest(std::int32_t guest) {
    if (current_capacity >= kVehicleGuestRoom) {
        return false;
    }
    guests[current_capacity++] = guest;
    return true;
}

bool Vehicle::HasState(std::uint32_t value) {
    return value == vstates::kSetup || (value >= vstates::kIdle && value <= vstates::kRemount);
}

bool Vehicle::OnEnterState(std::uint32_t value) {
    enter_counter.Bump();
    if (value >= vstates::kIdle && value <= vstates::kRemount) {
        enter_state_counters[value - vstates::kIdle].Bump();
    }
    const float now = detail::GameTime();
    switch (value) {
    case vstates::kSetup: Setup(); break;
    case vstates::kIdle:
        IdleAnimation();
        playing_door_anim = false;
        if (vehicle_type == kJetSki || vehicle_type == kSpeedBoat) {
            // An idle jet ski or speed boat keeps its mooring marked. EnterDepart takes the marks
            // off before it asks for a route.
            MarkMooring(GetTile(), unload_dir, true);
        }
        break;
    case vstates::kReturn: EnterReturn(); break;
    case vstates::kUnload: EnterUnload(); break;
    case vstates::kDepart: EnterDepart(); break;
    case vstates::kRide:
        if (vehicle_type == kPedalo) {
            RoamPoint();
        } else if (vehicle_type == kFishingBoat) {
            TurnArea();
        }
        unload_point = 0;
        // During the ride, ride_time is the moment the ride ends. While idle or boarding, the same
        // field holds the moment boarding finished, so it has to be set anew on each change
        // between the two.
        ride_time = now + (vehicle_type == kFishingBoat ? kFishingRideSeconds : kRideSeconds);
        break;
    case vstates::kTurn:
        velocity = {-0.5f, -0.5f};
        TurnToDirection(unload_dir);
        break;
    case vstates::kWait:
        if (vehicle_type == kBus) {
            StartLoop("coachloop");
        }
        break;
    case vstates::kRemove:
        // The guests leave the world along with the transport. They are looked up by id, since one
        // may be gone already, and flagged rather than deleted.
        for (std::size_t i = 0; i < current_capacity; ++i) {
            if (object::Base* guest = Find(guests[i]); guest != nullptr) {
                guest->waiting_for_death = true;
            }
        }
        if (vehicle_type == kBus) {
            StopLoop();
        }
        break;
    case vstates::kFall: {
        PlayOn(sprite, "d_jetski_fall_off", now, kPlayForwards);
        float length = 0.0f;
        if (object::Mover* first = Guest(0); first != nullptr) {
            first->Teleport(pos.x, pos.y, pos.z);
            length = PlayOn(first->sprite, "d_jetski_fall_off", now, kPlayForwards);
        }
        // The wait lasts as long as the guest's fall animation. With no guest the length is 0 and
        // remounting follows without a delay.
        ChangeStateAfter(vstates::kRemount, length);
        break;
    }
    case vstates::kRemount:
        RideAnimation(now);
        SetState(vstates::kDepart);
        break;
    default: break;
    }
    return true;
}

// The owner hears of the vehicle before it goes idle, and the circuit or turn area is worked out
// before either, while the vehicle still stands at its mooring.
void Vehicle::Setup() {
    if (vehicle_type == kJetSki || vehicle_type == kSpeedBoat) {
        ChooseCircuitStart();
        SetDirectionOf(sprite, unload_dir);
    } else if (vehicle_type == kFishingBoat) {
        ComputeTurnArea();
    }
    Post(owner_id, codes::kRegistered);
    ChangeState(vstates::kIdle);
}

// Adds up the free beds of hotels and accommodation blocks, leaving out blocks being built or
// demolished. A hotel for 10 with 7 guests and a full block for 4 give 3. Without an object
// manager the result is 0, the same as when everything is full.
std::int32_t Vehicle::FreeAccommodation() const {
    const object::Manager* manager = game::GetObjectManager();
    if (manager == nullptr) {
        return 0;
    }
    std::int32_t free = 0;
    for (object::Base* object : manager->GetBuildingsOfKind(behaviours::kHotel)) {
        if (const Building* building = AsBuilding(object); building != nullptr) {
            free += building->definition->guest_capacity - building->guests;
        }
    }
    for (object::Base* object : manager->GetBuildingsOfKind(behaviours::kAccomBlock)) {
        if (const Building* building = AsBuilding(object);
            building != nullptr && !building->HasBuildJob() && !building->HasDemolishJob()) {
            free += building->definition->guest_capacity - building->guests;
        }
    }
    return free;
}

// Starts the unloading with the last guest. The others follow one at a time as ReceiveGuestLeft
// hears that the one before has gone. The message about missing rooms is for the two kinds that
// bring new guests.
void Vehicle::EnterUnload() {
    const float now = detail::GameTime();
    if (vehicle_type == kBus || vehicle_type == kTransportBoat) {
        if (FreeAccommodation() == 0) {
            if (world::World* world = detail::CurrentWorld(); world != nullptr && world->feedback() != nullptr) {
                world->feedback()->AddKey("TICKER_MSG_NO_ROOMS", kNoRoomsSubject, 1);
            }
        }
        if (vehicle_type == kTransportBoat) {
            PlaySound("ferryhoot");
        }
    }
    if (vehicle_type == kBus) {
        SetDirectionOf(sprite, unload_dir);
        StopLoop();
        PlaySound("doorhissopen");
        PlayOn(coach_sprite, "coach_doors", now, kPlayForwards);
    }
    if (vehicle_type == kJetSki || vehicle_type == kSpeedBoat) {
        StopLoop();
    }
    ride_time = now;
    object::Mover* last = LastGuest();
    // Nobody aboard means no guest will report having left, so the vehicle has to go idle by
    // itself.
    if (current_capacity == 0) {
        ChangeState(vstates::kIdle);
        return;
    }
    if (last != nullptr) {
        last->velocity = {};
        last->steer_force = {};
        if (last->sprite != nullptr) {
            // Half a turn in eight directions: a guest facing 6 faces (6 + 4) % 8 = 2 afterwards.
            last->sprite->SetDirectionClamped((last->sprite->FacingDirection() + 4) % 8);
        }
    }
    const float length = BoardingAnimation(now, false, current_capacity > 1);
    PostAfter(guests[current_capacity - 1], codes::kGetOff, length);
}

// The state field still holds the state being left. Leaving the unload state is what tells the
// owner that the vehicle has served, including when it arrived empty.
bool Vehicle::OnExitState() {
    exit_counter.Bump();
    if (state == vstates::kUnload) {
        exit_served_counter.Bump();
        Post(owner_id, codes::kServed);
    }
    return true;
}

bool Vehicle::Update() {
    update_counter.Bump();
    // The fishing boat lifts its own ring before it moves and puts it down again round the new
    // tile at the end, so its marks do not block its own movement. This clear relies on grid_tile
    // still holding the previous tile.
    if (vehicle_type == kFishingBoat && got_grid) {
        SetNeighbourBlock(false);
    }
    debug_break = false;
    if (!Mover::Update()) {
        foundation::FatalError("Movement update of vehicle \"%s\" failed", name);
    }
    // The fall and remount states lie past the end of the update counters and are left out here.
    if (state >= vstates::kIdle && state <= vstates::kRemove) {
        update_state_counters[state - vstates::kIdle].Bump();
    }
    const float now = detail::GameTime();
    switch (state) {
    case vstates::kIdle: UpdateIdle(now); break;
    case vstates::kReturn:
    case vstates::kDepart:
    case vstates::kRide: UpdateMoving(now); break;
    case vstates::kTurn: UpdateTurn(now); break;
    case vstates::kWait: UpdateFerryEntry(); break;
    case vstates::kRemove: UpdateFerryExit(); break;
    default: break;
    }
    // Goes by the key rather than the kind, and holds the sprite at direction 0 after whatever the
    // movement did to it.
    if (foundation::EqualsIgnoringAsciiCase(name, "BOAT")) {
        SetDirectionOf(sprite, 0);
    }
    grid_tile = object::UnpackTile(object::WorldPointToTile(pos.x, pos.y));
    if (vehicle_type == kFishingBoat) {
        // From here on grid_tile is valid and its ring is marked, so the next Update and the
        // destructor know they have something to clear.
        got_grid = true;
        SetNeighbourBlock(true);
    }
    return true;
}

void Vehicle::UpdateIdle(float now) {
    const bool transport = vehicle_type == kBus || vehicle_type == kTransportBoat;
    const std::uint8_t move_type = definition->move_type;
    if (!transport) {
        // Departs more than one second after ride_time: set to 20.0, it still waits at 21.0 and
        // goes at the first update after that. A guest on the way to the vehicle holds it back.
        if (current_capacity > 0 && now - ride_time > kDepartAfterBoarding && !wait_for_guest_to_board) {
            ChangeState(move_type == static_cast<std::uint8_t>(content::VehicleMoveType::Points) ? vstates::kDepart
                                                                                                   : vstates::kRide);
        }
        return;
    }
    // A transport that expects guests does not leave from here. ReceiveGuestEnter sends it off
    // when the last of them is in.
    if (guests_to_wait_for != 0 || move_type != static_cast<std::uint8_t>(content::VehicleMoveType::Points)) {
        return;
    }
    if (vehicle_type == kTransportBoat) {
        ChangeState(vstates::kDepart);
    } else {
        DepartAfterDoors(now);
    }
}

void Vehicle::DepartAfterDoors(float now) {
    // The idle update calls this again while the doors are still closing. The flag keeps one
    // departure from being posted many times and is reset when the vehicle next goes idle.
    if (playing_door_anim) {
        return;
    }
    PlaySound("doorhissopen");
    playing_door_anim = true;
    // The same door animation serves for opening and closing, played backwards here. The departure
    // is posted with its length as the delay.
    const float length = PlayOn(coach_sprite, "coach_doors", now, kPlayBackwards);
    ChangeStateAfter(vstates::kDepart, length);
}

bool Vehicle::ReceiveMessage(const object::Message& message) {
    receive_counter.Bump();
    const auto handled = std::find_if(kHandled.begin(), kHandled.end(),
                                      [&](const HandledCode& h) { return h.code == message.type; });
    if (handled == kHandled.end()) {
        return Mover::ReceiveMessage(message);
    }
    handled->counter->Bump();
    const float now = detail::GameTime();
    switch (message.type) {
    case codes::kStopTurn:
        if (vehicle_type != kJetSki && vehicle_type != kSpeedBoat) {
            // For this code the message's flags field carries the direction to turn to.
            TurnToDirection(message.flags);
        }
        break;
    case codes::kArrived: OnArrival(now); break;
    case codes::kServeGuest: ReceiveServeGuest(message, now); break;
    case codes::kQuality: Post(owner_id, codes::kServed); break;
    case codes::kGuestEnter: ReceiveGuestEnter(message, now); break;
    case codes::kGuestLeft: ReceiveGuestLeft(message, now); break;
    case codes::kPlayAnimation:
        if (vehicle_type == kBus) {
            DepartAfterDoors(now);
        } else {
            ChangeState(vstates::kDepart);
        }
        break;
    default: break;  // 1 and 20: nothing
    }
    return true;
}

void Vehicle::ReceiveServeGuest(const object::Message& message, float now) {
    if (vehicle_type == kBus || vehicle_type == kTransportBoat) {
        // For a transport the data is a number of guests to expect, added to those already
        // announced. For the other kinds it is the id of one guest.
        guests_to_wait_for += static_cast<std::uint32_t>(message.data);
        return;
    }
    // The guest is added first and the flag tested second, and this order matters: someone who
    // comes while another is boarding still gets a place in the list, and ReceiveGuestEnter calls
    // them later.
    if (!AddGuest(message.data) || wait_for_guest_to_board) {
        return;
    }
    const float length = StartBoarding(message.data, current_capacity > 1);
    wait_for_guest_to_board = true;
    ride_time = now + length;
}

void Vehicle::ReceiveGuestEnter(const object::Message& message, float now) {
    if (vehicle_type == kBus || vehicle_type == kTransportBoat) {
        if (!AddGuest(message.sender)) {
            return;
        }
        const float length = BoardingAnimation(now, true, true);
        ride_time = now;
        // The doors close once everyone announced is in: with 3 expected, the third entry makes
        // the counts equal. The message goes to the vehicle itself, delayed by the boarding
        // animation.
        if (current_capacity == guests_to_wait_for) {
            PostAfter(id, codes::kPlayAnimation, length);
        }
        return;
    }
    // The first guest is in and a second is in the list, so the second starts boarding now.
    // Setting ride_time ahead by the animation holds the departure back: at time 50 with a length
    // of 2 it becomes 52, and the vehicle goes after 53.
    if (wait_for_guest_to_board && current_capacity > 1) {
        const float length = StartBoarding(guests[1], true);
        wait_for_guest_to_board = false;
        ride_time = now + length;
        return;
    }
    wait_for_guest_to_board = false;
    ride_time = now;
}

// Takes one guest off the list, puts the leaver beside the vehicle or at the building, starts the
// next one and passes the news to the owner.
void Vehicle::ReceiveGuestLeft(const object::Message& message, float now) {
    ride_time = now;
    // A stray 52 with nobody aboard changes nothing but the time; the count
    // must not wrap round to an index far past the guest list.
    const bool aboard = current_capacity > 0;
    if (aboard) {
        --current_capacity;
    }
    object::Base* leaver = Find(message.sender);
    if (vehicle_type == kTransportBoat) {
        NextUnloadStep(false);
    } else if (vehicle_type == kBus) {
        if (leaver != nullptr) {
            float dx = 0.0f;
            float dy = 0.0f;
            // Just these two directions have an offset; in any other, the guest is set down at the
            // bus's own position.
            if (unload_dir == 7) {
                dx = -63.0f;
                dy = 14.0f;
            } else if (unload_dir == 5) {
                dx = 22.0f;
                dy = 72.0f;
            }
            leaver->SetPosition(pos.x + dx, pos.y + dy, pos.z);
        }
        NextUnloadStep(false);
    } else {
        if (aboard) {
            const Building* home = AsBuilding(Find(owner_id));
            // The count has already gone down, so this index is the slot of the guest who has just
            // left: from 2 aboard it is slot 1.
            auto* guest = dynamic_cast<object::Mover*>(Find(guests[current_capacity]));
            if (home != nullptr && guest != nullptr) {
                const object::WorldPoint serve = home->GetServePosition();
                guest->Teleport(serve.x, serve.y, serve.z);
            }
        }
        NextUnloadStep(true);
        if (vehicle_type == kJetSki || vehicle_type == kSpeedBoat) {
            velocity = {};
            steer_force = {};
        }
    }
    // Filled in by hand because Post would name the vehicle as sender. The owner gets the guest as
    // sender and the vehicle's id as data.
    object::Message left;
    left.sender = message.sender;
    left.receiver = owner_id;
    left.type = codes::kGuestLeft;
    left.data = id;
    detail::Post(left);
}

float Vehicle::StartBoarding(std::int32_t guest, bool second_guest) {
    const float length = BoardingAnimation(detail::GameTime(), true, second_guest);
    PostAfter(guest, codes::kBoard, length);
    return length;
}

// Calls the guest at the end of the list, or goes idle when nobody is left. The guest is told to
// get off after the animation, plus half a second if the extra delay is asked for.
void Vehicle::NextUnloadStep(bool extra_delay) {
    if (current_capacity == 0) {
        ChangeState(vstates::kIdle);
        return;
    }
    const float length = BoardingAnimation(detail::GameTime(), false, current_capacity > 1);
    PostAfter(guests[current_capacity - 1], codes::kGetOff, length + (extra_delay ? kUnloadExtraDelay : 0.0f));
}

void Vehicle::AdvanceWayPoint() {
    // Wraps round after the last way point: with 4 points, 3 is followed by 0. The test for an
    // empty list avoids a remainder by zero.
    current_way_point = way_point_count > 0 ? (current_way_point + 1) % way_point_count : 0;
}

void Vehicle::OnArrival(float now) {
    switch (state) {
    case vstates::kReturn:
        if (move_to_turn_point) {
            // The fishing boat has reached its turn area and now sets out for the mooring. Its
            // ring is lifted while that route is requested. With the flag cleared, the next
            // arrival goes on to unloading.
            SetNeighbourBlock(false);
            MoveToWayPoint(object::mover_codes::kShallowRoute, unload_point);
            SetNeighbourBlock(true);
            move_to_turn_point = false;
            TurnToDirection(unload_dir);
        } else if (vehicle_type == kJetSki || vehicle_type == kSpeedBoat || vehicle_type == kPedalo) {
            ChangeState(vstates::kTurn);
        } else {
            ChangeState(vstates::kUnload);
            AdvanceWayPoint();
        }
        break;
    case vstates::kDepart:
        if (vehicle_type == kJetSki || vehicle_type == kSpeedBoat) {
            NextCircuitPoint();
            break;
        }
        AdvanceWayPoint();
        // The index has just moved on, so this looks at the next stop. The unload point is tested
        // before the destroy point and wins if both are the same.
        if (current_way_point == unload_point) {
            ChangeState(vstates::kReturn);
        } else if (current_way_point == destroy_point) {
            ChangeState(vstates::kRemove);
        } else {
            MoveToWayPoint(vehicle_type == kBus || vehicle_type == kTransportBoat ? 15 : object::mover_codes::kSeaRoute,
                           current_way_point);
        }
        break;
    case vstates::kRide:
        if (vehicle_type == kPedalo) {
            RoamPoint();
        }
        if (vehicle_type == kFishingBoat) {
            // The first arrival looks for a fishing spot and sails there; the second finds fishing
            // set and plays the catch. If no spot is found, the catch is played where the boat is.
            // The return is posted after twice the animation's length.
            if (!fishing && FishingPoint()) {
                fishing = true;
                break;
            }
            const float length = CatchAnimation();
            ChangeStateAfter(vstates::kReturn, 2.0f * length);
            fishing = false;
            break;
        }
        // The roam search may have sent the pedalo home already.
        if (state == vstates::kRide && now > ride_time) {
            ChangeState(vstates::kReturn);
        }
        break;
    default: break;
    }
}

// Variable names must match exactly, including case, and an unknown one ends the program.
void Vehicle::GetVariableText(const char* variable, char16_t* out) {
    if (std::string_view(variable) == "VEHICLE_NAME") {
        foundation::EngineTextToWideBuffer(definition->name.c_str(), out, kTextCapacity);
    } else if (std::string_view(variable) == "VEHICLE_STATE") {
        foundation::EngineTextToWideBuffer(StateText(state), out, kTextCapacity);
    } else {
        foundation::FatalError("%s", "A script read an unrecognized vehicle variable");
    }
}

// --- Posting ---

void Vehicle::Post(std::int32_t receiver, std::int32_t code, std::int32_t flags, std::int32_t data) {
    object::Message message;
    message.sender = id;
    message.receiver = receiver;
    message.type = code;
    message.flags = flags;
    message.data = data;
    detail::Post(message);
}

void Vehicle::PostAfter(std::int32_t receiver, std::int32_t code, float delay, std::int32_t data) {
    object::Message message;
    message.sender = id;
    message.receiver = receiver;
    message.type = code;
    message.data = data;
    detail::PostDelayed(message, delay);
}

// The change is posted as a message to the vehicle itself and not made by a direct call, so it
// takes the same way as every other request.
void Vehicle::ChangeState(std::uint32_t new_state) {
    Post(id, object::kChangeState, 0, static_cast<std::int32_t>(new_state));
}

void Vehicle::ChangeStateAfter(std::uint32_t new_state, float delay) {
    PostAfter(id, object::kChangeState, delay, static_cast<std::int32_t>(new_state));
}

// The target travels in the flags and data fields as whole numbers, so fractions are cut off
// towards zero: 130.9 becomes 130.
void Vehicle::MoveRequest(std::int32_t code, float x, float y) {
    Post(id, code, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
}

// An index outside the list gives a default point instead of reading past the array.
void Vehicle::MoveToWayPoint(std::int32_t code, std::int32_t index) {
    const object::WorldPoint point =
        index >= 0 && static_cast<std::size_t>(index) < kWayPointRoom ? way_points[static_cast<std::size_t>(index)]
                                                                      : object::WorldPoint{};
    MoveRequest(code, point.x, point.y);
}

// --- Sprites, sounds and guests ---

float Vehicle::PlayOn(object::SpriteInstance* instance, const char* animation, float start, std::int32_t mode) {
    if (instance == nullptr) {
        return 0.0f;
    }
    const float length = instance->PlayAnimation(animation, start, nullptr);
    instance->SetPlayMode(mode);
    return length;
}

void Vehicle::SetDirectionOf(object::SpriteInstance* instance, std::int32_t direction) {
    if (instance != nullptr) {
        instance->SetDirectionClamped(direction);
    }
}

std::int32_t Vehicle::SpriteDirection() const { return sprite != nullptr ? sprite->FacingDirection() : 0; }

void Vehicle::PlaySound(const char* sound) {
    if (VehicleSounds* sounds = GetVehicleSounds(); sounds != nullptr) {
        sounds->Play3D(sound, {pos.x, pos.y, 0.0f}, 1.0f);
    }
}

void Vehicle::StartLoop(const char* sound) {
    // The loop is tied to the vehicle's id, and StopLoop uses the same id to end it.
    if (VehicleSounds* sounds = GetVehicleSounds(); sounds != nullptr) {
        sounds->StartLoop(sound, id, 1.0f, 1);
    }
}

void Vehicle::StopLoop() {
    if (VehicleSounds* sounds = GetVehicleSounds(); sounds != nullptr) {
        sounds->StopLoop(id);
    }
}

// Null for an index past those aboard, for an id that no longer exists and for an object that is
// not a mover, so callers have to check the result.
object::Mover* Vehicle::Guest(std::size_t index) const {
    return index < current_capacity ? dynamic_cast<object::Mover*>(Find(guests[index])) : nullptr;
}

object::Mover* Vehicle::LastGuest() const {
    return current_capacity > 0 ? Guest(current_capacity - 1) : nullptr;
}

}  // namespace tdm::building
