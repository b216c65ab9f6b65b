// The base of every object that walks, swims or drives.
//
// Mover adds to Base a steering model (mass, velocity, steering force and
// their limits), a destination, an optional route from the route finder that
// it follows tile by tile, the walk points of a building, following another
// object, and the self-addressed messages with which it tells its own object
// script how the movement goes (22 arrived, 25 path end, 23 entered the sea,
// 18 turned, 20 nearly there, 27 follow distance reached, and the re-planning
// codes 5, 8, 10, 11). It advances in fixed steps of 0.02 game seconds and
// carries the rest of each tick's time to the next one.
//
// The square roots, reciprocals and directions come from the deterministic
// maths of the foundation, and the number of random draws is part of the
// behaviour (one per constructed mover, two per wander step), so a seeded run
// repeats bit for bit. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/DeterministicMath.h"
#include "object/Base.h"

namespace tdm::object {

struct RouteHolder;

// Steering behaviours.
enum MoverBehaviour : std::int32_t {
    kSeek = 1,
    kArrive = 2,
    kWander = 3,
    kFollow = 4,
};

// Codes a mover sends itself.
namespace mover_codes {
inline constexpr std::int32_t kMoveToPoint = 5;
inline constexpr std::int32_t kNoRoute = 7;
inline constexpr std::int32_t kPavementRoute = 8;
inline constexpr std::int32_t kShallowRoute = 10;
inline constexpr std::int32_t kSeaRoute = 11;
inline constexpr std::int32_t kPavementStuck = 17;
inline constexpr std::int32_t kTurned = 18;
inline constexpr std::int32_t kHalfTime = 20;
inline constexpr std::int32_t kArrived = 22;
inline constexpr std::int32_t kEnteredSea = 23;
inline constexpr std::int32_t kPathEnd = 25;
inline constexpr std::int32_t kFollowReached = 27;
}  // namespace mover_codes

// The script variable numbers that Mover answers.
namespace variables {
inline constexpr std::uint32_t kDestDir = 84;
inline constexpr std::uint32_t kMoving = 239;
inline constexpr std::uint32_t kDestObject = 240;
inline constexpr std::uint32_t kDestObjectEntranceX = 241;
inline constexpr std::uint32_t kDestObjectEntranceY = 242;
}  // namespace variables

// The step of the movement in game seconds.
inline constexpr float kMoverStep = 0.02f;

// The constant pair a mover keeping to side 1 adds to every path point
// (+15, 0); any other side (-15, 0).
foundation::Vector2f GetSideOffset(std::int32_t side);

struct Mover : Base {
    // The Base part, then the defaults; draws one random number for max_velocity.
    explicit Mover(const char* name);
    // A bare object (kBare): the default member values only; no counter,
    // draw, lookup or registration. Its destructor frees its own members only.
    explicit Mover(BareTag tag);
    // Releases the route, then the Base part.
    ~Mover() override;

    // Slot 3: StepMovement; always true.
    bool Update() override;
    // Slot 5: the movement commands (codes 5, 6, 8-16, 21, 24, 26, 28 and
    // 29, in Mover.Commands.cpp); every other code goes to the common codes
    // 3 and 4 (ReceiveCommon).
    bool ReceiveMessage(const Message& message) override;
    // Slots 8 and 9: nothing; classes with an object script give their own.
    void SendMessage(Message message) override;
    void SendMessageDelayed(Message message, float delay) override;
    ScriptValue GetValue(std::uint32_t variable, ScriptOperand operand) override;
    void SetValue(std::uint32_t variable, ScriptOperand target, std::uint32_t tag, std::uint32_t payload) override;
    // Slot 23: position = (x, y), then Base::SetPosition.
    virtual void Teleport(float x, float y, float z);

    void SetMoving(bool value) { moving = value; }

    // One tick of movement (the body of Update).
    void StepMovement();
    void UpdateTarget();
    // Steers and moves by dt; returns whether the target was reached.
    bool Integrate(float dt);
    void AdvancePath();
    void CheckAnimHalfTime();

    float last_time_remaining = 0.0f;
    bool moving = false;
    float mass = 5.0f;
    foundation::Vector2f position;
    foundation::Vector2f velocity;
    foundation::Vector2f steer_force;
    float max_force = 15.0f;
    float max_velocity = 0.0f;
    foundation::Vector2f target;
    WorldPoint destination;
    std::int32_t destination_object = 0;
    std::int32_t leaving_building = 0;
    std::int32_t behaviour = kSeek;
    std::int32_t group = 0;
    bool following = false;
    std::int32_t follow_object = -1;
    std::int32_t follow_distance = 0;
    bool reached_follow_distance = false;
    std::unique_ptr<RouteHolder> path;
    bool walk_in_building = false;
    std::int32_t building = 0;
    std::uint8_t building_traversal = 0;
    std::int32_t walk_points = 0;
    std::int32_t current_walk_point = 0;
    bool entered_sea = false;
    bool inside_building = false;
    bool move_to_entrance = false;
    bool control_direction = true;
    bool vehicle_path = false;
    std::int32_t position_offset = 0;
    std::int32_t last_dir = 0;
    float anim_half_time = 0.0f;
    bool waiting_for_arrival = false;
    float message_received = 0.0f;
    std::int32_t turn_type = 0;
    float target_tolerance = 1.5f;

private:
    struct RouteRequest;
    bool RunCommand(const Message& message);
    void PrepareToPoint(const Message& message);
    bool StopIfAtDestination();
    bool PrepareToObject(const Message& message, TileCoord& start, TileCoord& stop);
    TileCoord StartTile(std::int32_t object_id) const;
    TileCoord StopTile() const;
    void MarkStarted();
    void PickSide();
    void RequestByKind(TileCoord a, TileCoord b, std::int32_t kind, std::uint32_t mode);
    void RequestByFlags(TileCoord a, TileCoord b, std::uint32_t mask);
    void RequestBySea(TileCoord a, TileCoord b);
    void FindPath(std::uint32_t mode, bool shallow_or_land, TileCoord a, TileCoord b);
    bool PavementFallback(TileCoord a, TileCoord b);

    // A self-addressed message of the code, extra = the state.
    Message SelfMessage(std::int32_t code) const;
    void SendNow(Message message);
    // Delayed by 0.01 s: through slot 9 for a guest, else the handler.
    void SendSoon(Message message);
    void ReleasePath();
    // The world point of a route step (without the side offset).
    foundation::Vector2f StepPoint(std::uint32_t column, std::uint32_t row) const;
    void Steer(bool seek, bool allow_default_radius);
    void ClampSteering();
};

}  // namespace tdm::object
