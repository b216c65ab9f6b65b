// The vehicle: every machine that carries guests (object class 4).
//
// The rental craft of a leisure building (jet ski, speed boat, pedalo,
// banana boat, fishing boat) and the two transports that bring guests to the
// island and take them away (bus and boat) share one class; the kind is
// chosen from the catalogue key when the vehicle is made. A vehicle belongs
// to an owner (a building id, or -2 for the world's transports), lists the
// ids of the guests aboard, and runs a state machine of eleven states driven
// by messages from its building, its guests and its own movement layer. It
// moves only by posting itself movement requests (codes 10, 11, 12, 15),
// which its Mover part turns into routes; the mover answers 22 on arrival
// and 18 at each bend of a code-12 path.
//
// A rental's life: state 1 registers with the building (76) and idles (65);
// the building serves guests to it (36), each boards (78, answered by 51);
// one second after the last boarding the vehicle departs on its circuit (68,
// jet ski and speed boat) or rides straight away (69, pedalo and fishing
// boat), returns (66), turns to its mooring (70), unloads one guest at a
// time (67: 79, answered by 52) and, empty, idles again and tells its
// building it is free (83). A transport sails in (71), drives to its unload
// point, unloads, waits for the guests of the stop, departs along its way
// points and sails out (72), after which it is deleted.
//
// The fields' names are the save document's keys of the vehicle record.
// The vehicle reads the current world parameters, the game context's grid,
// manager and message handler and the world's clock; what it asks of the
// layers above goes through VehicleServices.h. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "content/VehicleDefinition.h"
#include "object/GridGeometry.h"
#include "object/Mover.h"
#include "object/WorldPoint.h"

namespace tdm::world {
struct CircuitPoint;
struct VehicleCreation;
}  // namespace tdm::world

namespace tdm::building {

// The kinds, by catalogue key ("vehicle.vehicle_type").
enum VehicleKind : std::int32_t {
    kJetSki = 0,
    kSpeedBoat = 1,
    kTransportBoat = 2,
    kBananaBoat = 3,
    kPedalo = 4,
    kBus = 5,
    kFishingBoat = 6,
};

namespace vehicle_states {
inline constexpr std::uint32_t kSetup = 1;
inline constexpr std::uint32_t kIdle = 65;
inline constexpr std::uint32_t kReturn = 66;
inline constexpr std::uint32_t kUnload = 67;
inline constexpr std::uint32_t kDepart = 68;
inline constexpr std::uint32_t kRide = 69;
inline constexpr std::uint32_t kTurn = 70;
inline constexpr std::uint32_t kWait = 71;
inline constexpr std::uint32_t kRemove = 72;
inline constexpr std::uint32_t kFall = 73;
inline constexpr std::uint32_t kRemount = 74;
}  // namespace vehicle_states

namespace vehicle_codes {
inline constexpr std::int32_t kCreated = 1;
inline constexpr std::int32_t kStopTurn = 18;
inline constexpr std::int32_t kNearlyThere = 20;
inline constexpr std::int32_t kArrived = 22;
inline constexpr std::int32_t kServeGuest = 36;
inline constexpr std::int32_t kQuality = 50;
inline constexpr std::int32_t kGuestEnter = 51;
inline constexpr std::int32_t kGuestLeft = 52;
inline constexpr std::int32_t kPlayAnimation = 60;
inline constexpr std::int32_t kRegistered = 76;  // to the owner: the vehicle exists
inline constexpr std::int32_t kBoard = 78;       // to a guest: the boarding animation is over
inline constexpr std::int32_t kGetOff = 79;      // to a guest: the leaving animation is over
inline constexpr std::int32_t kServed = 83;      // to the owner: the vehicle is free
}  // namespace vehicle_codes

inline constexpr std::size_t kWayPointRoom = 64;
inline constexpr std::size_t kVehicleGuestRoom = 300;
inline constexpr std::uint8_t kNoDestroyPoint = 255;
inline constexpr std::int32_t kWorldOwner = -2;

// The kind of a catalogue key: "JETSKIVEHICLE" 0, "SPDBOAT" 1, "BOAT" 2,
// "BANANA" 3, "PEDALOE" 4, "BUS" 5, "FISHBOAT" 6 (ASCII case ignored);
// any other key 0.
VehicleKind VehicleKindOfKey(const char* key);

struct Vehicle : object::Mover {
    // The Mover part, the definition of the key (an unknown key ends the
    // program in the catalogue lookup) with its force, speed and mass, and
    // the kind's set-up: tolerance, direction control, the extra sprites.
    explicit Vehicle(const char* key);
    // A bare object (kBare): the default member values only; no counter,
    // draw, lookup or registration. Its destructor frees its own members only.
    explicit Vehicle(object::BareTag tag);
    // Clears the vehicle's cell marks, stops its loop sound and releases the
    // extra sprites.
    ~Vehicle() override;

    // True for 1 and 65-74.
    bool HasState(std::uint32_t state) override;
    bool OnEnterState(std::uint32_t state) override;
    // One tick: the movement, then the state's update; a failed movement
    // update ends the program.
    bool Update() override;
    // Leaving 67 tells the owner the vehicle is free (83).
    bool OnExitState() override;
    bool ReceiveMessage(const object::Message& message) override;
    // "VEHICLE_NAME" and "VEHICLE_STATE"; any other name ends the program.
    void GetVariableText(const char* name, char16_t* out) override;
    bool Draw() override;
    bool IsSelectable() override { return false; }

    // The creation by the world: owner, place, sprite of the definition,
    // direction and unload direction from the payload; then the towed
    // vehicle's creation request. A towed chain that comes back to a key in
    // it ends the program.
    void SetUpCreated(const world::VehicleCreation& payload);

    // Appends a way point; false, adding nothing, once 64 are held.
    bool RouteStop(float x, float y, float z);
    // Appends a guest id aboard; false, adding nothing, once 300 are held.
    bool AddGuest(std::int32_t guest);

    // --- Routes, circuits and lanes (Vehicle.Routes.cpp) ---
    void MarkMooring(object::TileCoord tile, std::int32_t direction, bool set);
    void BlockDepartLane(object::TileCoord tile, std::int32_t direction);
    void UnblockDepartLane(object::TileCoord tile, std::int32_t direction);
    void BlockReturnLane(object::TileCoord tile, std::int32_t direction);
    void UnblockReturnLane(object::TileCoord tile, std::int32_t direction);
    void SetNeighbourBlock(bool set);
    void ChooseCircuitStart();
    void ComputeTurnArea();
    void NextCircuitPoint();
    void RoamPoint();
    bool FishingPoint();
    void FaceOrMove(std::int32_t direction);
    void TurnArea();
    void EnterDepart();
    void EnterReturn();
    void RoamPointFromRoute();
    void UpdateFerryEntry();
    void UpdateFerryExit();
    // Posts itself a movement request with the point truncated to integers.
    void MoveRequest(std::int32_t code, float x, float y);
    void MoveToWayPoint(std::int32_t code, std::int32_t index);

    // --- Animation, turning and drawing (Vehicle.Animation.cpp) ---
    void IdleAnimation();
    void RideAnimation(float start);
    float BoardingAnimation(float start, bool boarding, bool second_guest);
    float CatchAnimation();
    void TurnAnimation();
    void TurnToDirection(std::int32_t target);
    void TurnTowardsPoint(float x, float y);
    void TurnStep(float now);
    void UpdateMoving(float now);
    void UpdateTurn(float now);
    void DrawPassengers(float t);

    // The main sprite's direction, 0 without a sprite or sprite service.
    std::int32_t SpriteDirection() const;

    const content::VehicleDefinition* definition = nullptr;
    std::int32_t vehicle_type = kJetSki;
    object::SpriteInstance* wake_sprite = nullptr;  // owned, like the three below and coach_sprite
    object::SpriteInstance* rod1_sprite = nullptr;
    object::SpriteInstance* rod2_sprite = nullptr;
    object::SpriteInstance* fisherman_sprite = nullptr;
    std::array<std::int32_t, kVehicleGuestRoom> guests{};
    std::uint32_t current_capacity = 0;
    float ride_time = 0.0f;
    std::uint32_t guests_to_wait_for = 0;
    std::int32_t owner_id = kWorldOwner;  // "vehicle.owner": the owning building, -2 the world
    std::uint8_t destroy_point = kNoDestroyPoint;
    std::uint8_t unload_point = 0;
    std::int32_t unload_dir = 0;
    std::array<object::WorldPoint, kWayPointRoom> way_points{};
    std::int32_t way_point_count = 0;
    std::int32_t current_way_point = 0;
    object::TileCoord turn_area;
    bool move_to_turn_point = false;
    bool fishing = false;
    object::WorldPoint roam_point;
    object::WorldPoint fish_point;
    bool turn_anim = false;
    bool turn_cw = false;
    std::int32_t turns = 0;
    float turn_anim_start_time = 0.0f;
    float turn_anim_length = 0.0f;
    std::int32_t circuit_point_count = 0;  // not saved
    std::int32_t start_circuit_point = 0;
    std::int32_t stop_circuit_point = 0;
    std::int32_t current_circuit_point = 0;
    const world::CircuitPoint* circuit_points = nullptr;  // not saved: the world's points (tiles) of the circuit
    bool wait_for_guest_to_board = false;
    object::SpriteInstance* coach_sprite = nullptr;
    bool playing_door_anim = false;
    object::WorldPoint ferry_entry_point;
    object::WorldPoint ferry_exit_point;
    foundation::Vector2f ferry_entry_offset;
    foundation::Vector2f ferry_exit_offset;
    std::int32_t ferry_entry_dir = 0;
    std::int32_t ferry_exit_dir = 0;
    bool got_grid = false;
    object::TileCoord grid_tile{0xFFFFFFFFu, 0xFFFFFFFFu};  // "vehicle.grid"

private:
    void Setup();
    void EnterUnload();
    void UpdateIdle(float now);
    void OnArrival(float now);
    void ReceiveServeGuest(const object::Message& message, float now);
    void ReceiveGuestEnter(const object::Message& message, float now);
    void ReceiveGuestLeft(const object::Message& message, float now);
    void DepartAfterDoors(float now);
    float StartBoarding(std::int32_t guest, bool second_guest);
    void NextUnloadStep(bool extra_delay);
    std::int32_t FreeAccommodation() const;
    void AdvanceWayPoint();

    // Posting: at once, after a delay, and the change of state to itself.
    void Post(std::int32_t receiver, std::int32_t code, std::int32_t flags = 0, std::int32_t data = 0);
    void PostAfter(std::int32_t receiver, std::int32_t code, float delay, std::int32_t data = 0);
    void ChangeState(std::uint32_t new_state);
    void ChangeStateAfter(std::uint32_t new_state, float delay);

    // Sprites, sounds and the guests aboard.
    float PlayOn(object::SpriteInstance* instance, const char* animation, float start, std::int32_t mode);
    void SetDirectionOf(object::SpriteInstance* instance, std::int32_t direction);
    void PlaySound(const char* sound);
    void StartLoop(const char* sound);
    void StopLoop();
    object::Mover* Guest(std::size_t index) const;
    object::Mover* LastGuest() const;
    void DrawGuest(object::Mover& guest, float t, object::WorldPoint at);
};

// The vehicle behind an object, or null when it is none.
Vehicle* AsVehicle(object::Base* object);
const Vehicle* AsVehicle(const object::Base* object);

// Installs the class: its object factory, its creator in the world's
// creation table and the buildings' view of their vehicles.
void InstallVehicleClass();

// Installs the automatic-test drives of the counters
// "objects.vehicle-route-driver" (fresh vehicles of every catalogue kind
// take 64 route stops and refuse a 65th), "objects.vehicle-state-driver"
// (they have exactly the states 1 and 65-74 of 0-256 and -1) and
// "objects.vehicle-presentation-live" (every live vehicle is drawn and its
// name and state texts are not empty); the argument repeats the drive.
// False when a counter is missing.
bool InstallVehicleTestDrivers();

}  // namespace tdm::building
