/*
 * Drives a walking, swimming or driving object towards a target in fixed time steps and reports
 * its progress through messages addressed to itself. StepMovement turns tick time into steps; in
 * each one UpdateTarget picks the point to head for, Integrate steers and moves, AdvancePath runs
 * when that point was reached, and CheckAnimHalfTime looks at the time left. The steps work on
 * position, and Teleport carries the result into the grid once per moving tick. While a route is
 * held its tiles set the target; once it is released, the mover heads for destination, and
 * reaching that ends the movement.
 */
#include "object/Mover.h"

#include <bit>
#include <cmath>

#include "context/GameContext.h"
#include "foundation/GameRandom.h"
#include "object/BuildingServices.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"
#include "object/ObjectCounters_internal.h"
#include "object/Route.h"
#include "object/SpriteInstance.h"
#include "object/WorldServices.h"

namespace tdm::object {

namespace {

using foundation::FastReciprocal;
using foundation::FastSqrt;

// Tile flag bits the movement reads.
constexpr std::uint32_t kBuildingBit = 0x10u;
constexpr std::uint32_t kBlockedBit = 0x8000u;
// Used by AdvancePath: a tile with this bit and without the building bit counts as entering the
// sea.
constexpr std::uint32_t kShallowBit = 0x40000000u;
constexpr std::uint32_t kFreeLandBit = 0x80000000u;
// Routes of this kind are never dropped by the tile check in UpdateTarget, even when they are
// invalid.
constexpr std::int32_t kLandOrBlockedRoute = 4;

// StepMovement clamps position to these limits before the grid sees it.
constexpr float kIslandWidth = 4096.0f;
constexpr float kIslandHeight = 8192.0f;

// May be null. The callers here then read tile flags as 0 and take a cell size of 64.
Grid* CurrentGrid() { return game::GameContext::Get().grid; }

Base* Find(std::int32_t id) {
    const Manager* manager = game::GetObjectManager();
    return manager != nullptr ? manager->FindById(id) : nullptr;
}

// A missing object, or one that is no Mover, counts as standing still, because dynamic_cast gives
// null for both. A follower whose leader has vanished can therefore finish its movement.
bool IsMoving(const Base* object) {
    const auto* mover = dynamic_cast<const Mover*>(object);
    return mover != nullptr && mover->moving;
}

// Goes through 64 bits first, so a value beyond the 32-bit range keeps its low 32 bits instead of
// being converted directly, which would be undefined.
std::int32_t TruncateToInt32(float v) { return static_cast<std::int32_t>(TruncateToInt64(v)); }

float Length(float x, float y) { return FastSqrt(x * x + y * y); }

// The re-planning command of a route's kind.
std::int32_t ReplanCode(std::int32_t route_kind) {
    // A result of 0 means that the kind has no command; UpdateTarget then drops the route without
    // sending anything.
    switch (route_kind) {
        case 0:
            return mover_codes::kPavementRoute;
        case 1:
            return mover_codes::kMoveToPoint;
        case 2:
            return mover_codes::kShallowRoute;
        case 3:
            return mover_codes::kSeaRoute;
        default:
            return 0;
    }
}

}  // namespace

foundation::Vector2f GetSideOffset(std::int32_t side) { return side == 1 ? foundation::Vector2f{15.0f, 0.0f} : foundation::Vector2f{-15.0f, 0.0f}; }

Mover::Mover(BareTag tag) : Base(tag) {
    // Zero where the declarations give the creating constructor's values.
    mass = 0.0f;
    max_force = 0.0f;
    // Behaviour 0 matches no case in Integrate, so such an object is neither steered nor reported
    // as having reached its target until a behaviour is set.
    behaviour = 0;
    follow_object = 0;
    control_direction = false;
    target_tolerance = 0.0f;
}

Mover::Mover(const char* text) : Base(text) {
    detail::g_mover_construct.Bump();
    // For a non-negative draw the result lies between 15 and 54: a draw of 47 leaves 7, and 35 + 7
    // - 20 gives 22. The single draw must stay, since one more or less would shift every later
    // random number of a seeded run.
    max_velocity = static_cast<float>(35 + (foundation::GameRand() % 40) - 20);
}

Mover::~Mover() {
    // A bare object was not counted at construction, so it is not counted here either, and its
    // route holder is simply destroyed with the member.
    if (bare) {
        return;
    }
    detail::g_mover_destruct.Bump();
    ReleasePath();
}

void Mover::ReleasePath() {
    if (path != nullptr) {
        ReleaseRouteHolder(std::move(path));
    }
}

bool Mover::Update() {
    detail::g_mover_update.Bump();
    StepMovement();
    return true;
}

// Movement commands arrive here as well once their classes add them; the
// mover itself answers the two common codes.
void Mover::SendMessage(Message) { detail::g_default_methods.Bump(); }

void Mover::SendMessageDelayed(Message, float) { detail::g_default_methods.Bump(); }

// Keeps the two coordinates in step: position, which the steering advances, and the place in the
// grid. Setting only one of them would let the next moving tick pull the object back to the old
// position.
void Mover::Teleport(float x, float y, float z) {
    detail::g_mover_teleport.Bump();
    position = {x, y};
    MoveInGrid(x, y, z);
}

// Callers that must not pass the state on overwrite extra with 0 afterwards; path end, entered sea
// and arrived leave it in.
Message Mover::SelfMessage(std::int32_t code) const {
    Message message;
    message.sender = id;
    message.receiver = id;
    message.type = code;
    message.extra = static_cast<std::int32_t>(state);
    return message;
}

void Mover::SendNow(Message message) {
    if (MessageHandler* handler = game::GetMessageHandler()) {
        handler->Post(message);
    }
}

void Mover::SendSoon(Message message) {
    // The call is virtual, so a guest class with its own override decides how the message travels.
    if (type == kGuestClass) {
        SendMessageDelayed(message, 0.01f);
        return;
    }
    if (MessageHandler* handler = game::GetMessageHandler()) {
        handler->PostDelayed(message, 0.01f);
    }
}

// Columns lie half a cell apart and odd columns sit half a cell lower. With a cell size of 64,
// column 3 and row 2 give x = 3 * 32 = 96 and y = 2 * 64 + 32 = 160.
foundation::Vector2f Mover::StepPoint(std::uint32_t column, std::uint32_t row) const {
    const Grid* grid = CurrentGrid();
    const float size = grid != nullptr ? static_cast<float>(grid->cell_size()) : 64.0f;
    const float half = size / 2.0f;
    return {static_cast<float>(column) * half, static_cast<float>(row) * size + ((column & 1u) != 0 ? half : 0.0f)};
}

void Mover::StepMovement() {
    debug_break = false;
    if (!moving) {
        return;
    }
    const WorldServices* world = GetWorldServices();
    // Time left from earlier ticks is added first. With 0.005 left and a tick of 0.05, the loop
    // takes two steps and keeps about 0.015.
    last_time_remaining = (world != nullptr ? world->DeltaTime() : 0.0f) + last_time_remaining;
    if (last_time_remaining > kMoverStep) {
        do {
            last_time_remaining -= kMoverStep;
            UpdateTarget();
            if (Integrate(kMoverStep)) {
                AdvancePath();
            }
            // Runs after AdvancePath, which may just have released the route, so it has to test
            // path again.
            CheckAnimHalfTime();
        } while (moving && last_time_remaining > kMoverStep);
    }
    // Written as a negated comparison so that NaN also ends up at 0; a plain "less than" would let
    // it through to the grid.
    if (!(position.x >= 0.0f)) {
        position.x = 0.0f;
    } else if (position.x > kIslandWidth) {
        position.x = kIslandWidth;
    }
    if (!(position.y >= 0.0f)) {
        position.y = 0.0f;
    } else if (position.y > kIslandHeight) {
        position.y = kIslandHeight;
    }
    Teleport(position.x, position.y, 0.0f);
    // Tests moving again because the steps above may have ended the movement; a mover that has
    // stopped keeps its last facing.
    if (moving && control_direction && sprite != nullptr) {
        const float r = FastReciprocal(Length(velocity.x, velocity.y));
        sprite->SetFacingFromVector(velocity.x * r, velocity.y * r);
    }
}

void Mover::UpdateTarget() {
    if (path != nullptr && path->route != nullptr && path->current_step < path->route->steps.size()) {
        const path::Route& route = *path->route;
        const TileCoord step = route.steps[path->current_step];
        target = StepPoint(step.column, step.row);
        if (position_offset != 0) {
            const foundation::Vector2f side = GetSideOffset(position_offset);
            target.x += side.x;
            target.y += side.y;
        }
        Grid* grid = CurrentGrid();
        const std::uint32_t flags = grid != nullptr ? grid->CellAt(step).flags : 0u;
        // Reads the tile under pos, the Base coordinate, which the steps in Integrate do not
        // change.
        const std::uint32_t here = grid != nullptr ? grid->GetCellAtPoint(pos.x, pos.y).flags : 0u;
        const bool unusable =
            ((flags & kBuildingBit) != 0 && (flags & kFreeLandBit) == 0) || (flags & kBlockedBit) != 0 || !route.valid;
        // A bad tile ahead only drops the route while the mover stands on free land; an invalid
        // route drops it anywhere. For example, 0x8000 ahead and 0x80000000 here on a route of
        // kind 0 releases it and sends command 8 with the destination.
        if (unusable && ((here & kFreeLandBit) != 0 || !route.valid) && !vehicle_path &&
            route.type != kLandOrBlockedRoute) {
            // The code must be taken before ReleasePath, because route refers into the holder that
            // is given up there. Releasing before sending also ensures that a route planned in
            // answer is not the one dropped.
            const std::int32_t code = ReplanCode(route.type);
            ReleasePath();
            if (code != 0) {
                Message message = SelfMessage(code);
                message.flags = TruncateToInt32(destination.x);
                message.data = TruncateToInt32(destination.y);
                message.extra = 0;
                SendNow(message);
            }
            return;
        }
        // Vehicles skip the check above and react only to a building on the tile. They ask for a
        // new route after 3 seconds and head straight for destination from the next step on.
        if (vehicle_path && (flags & kBuildingBit) != 0) {
            ReleasePath();
            Message message = SelfMessage(mover_codes::kShallowRoute);
            message.flags = TruncateToInt32(destination.x);
            message.data = TruncateToInt32(destination.y);
            message.extra = 0;
            if (MessageHandler* handler = game::GetMessageHandler()) {
                handler->PostDelayed(message, 3.0f);
            }
        }
        return;
    }
    // Walk points take precedence over following. Both overwrite destination itself, so the
    // earlier destination is lost; if neither applies, it stays as it was.
    const Base* walked = walk_in_building ? Find(building) : nullptr;
    const BuildingServices* buildings = GetBuildingServices();
    if (walked != nullptr && walked->type == kBuildingClass && buildings != nullptr && current_walk_point >= 0 &&
        buildings->WalkPointCount(*walked) > current_walk_point) {
        const WorldPoint point = buildings->GetWalkPoint(*walked, current_walk_point);
        destination.x = point.x;
        destination.y = point.y;
    } else if (behaviour == kFollow) {
        const Base* followed = Find(follow_object);
        destination = followed != nullptr ? followed->pos : WorldPoint{};
    }
    target = {destination.x, destination.y};
}

void Mover::ClampSteering() {
    const float m = Length(steer_force.x, steer_force.y);
    if (m > max_force) {
        // Scales both parts alike, so the direction is kept. A force of (30, 40) has length 50;
        // with max_force 15 it becomes about (9, 12).
        const float r = FastReciprocal(m / max_force);
        steer_force = {steer_force.x * r, steer_force.y * r};
    }
}

void Mover::Steer(bool seek, bool allow_default_radius) {
    const float dx = target.x - position.x;
    const float dy = target.y - position.y;
    const float dist = Length(dx, dy);
    if (!(dist > 0.001f)) {
        // At the target: seek stops steering; arrive brakes (steering by the
        // formula would divide by the distance).
        steer_force = seek ? foundation::Vector2f{} : foundation::Vector2f{-velocity.x, -velocity.y};
        // The braking force equals the whole current velocity and may exceed max_force, whereas
        // the zero force of seek needs no limit.
        if (!seek) {
            ClampSteering();
        }
        return;
    }
    if (seek) {
        const float r = FastReciprocal(dist);
        // The force is the wanted velocity, full speed towards the target, minus the current one,
        // so sideways drift is corrected too.
        steer_force = {dx * r * max_velocity - velocity.x, dy * r * max_velocity - velocity.y};
    } else {
        float radius = static_cast<float>(follow_distance);
        if (allow_default_radius && follow_distance == 0) {
            radius = 0.2f * max_velocity;
        }
        // Speed falls in proportion to distance inside the radius. With max_velocity 40 and the
        // default radius of 8, a distance of 2 gives 10, and 20 gives 100, capped to 40. A
        // follower with distance 0 gets no default radius: the division yields infinity and the
        // cap gives full speed.
        const float ramped = dist / radius * max_velocity;
        const float speed = ramped < max_velocity ? ramped : max_velocity;
        steer_force = {dx * speed / dist - velocity.x, dy * speed / dist - velocity.y};
    }
    ClampSteering();
}

bool Mover::Integrate(float dt) {
    switch (behaviour) {
        case kSeek:
            Steer(true, false);
            break;
        case kArrive:
            Steer(false, true);
            break;
        case kWander: {
            // Each draw has its own statement so that x always takes the first and y the second.
            // The change adds to the force of earlier steps: a draw of 350 leaves 150 and adds
            // 0.5.
            const int rx = foundation::GameRand();
            steer_force.x += static_cast<float>((rx % 200) - 100) * 0.01f;
            const int ry = foundation::GameRand();
            steer_force.y += static_cast<float>((ry % 200) - 100) * 0.01f;
            ClampSteering();
            break;
        }
        case kFollow:
            // Along a route a follower seeks each tile at full speed; without one it slows down
            // near the followed object.
            Steer(path != nullptr, false);
            break;
        default:
            break;
    }
    const float inverse_mass = FastReciprocal(mass);
    // The force is not multiplied by dt: with mass 5, a force of 15 adds about 3 to the velocity
    // per step, whatever its length. Changing kMoverStep would therefore change how quickly movers
    // accelerate.
    velocity.x += steer_force.x * inverse_mass;
    velocity.y += steer_force.y * inverse_mass;
    const float squared = velocity.x * velocity.x + velocity.y * velocity.y;
    if (std::bit_cast<std::uint32_t>(squared) != 0) {
        const float speed = FastSqrt(squared);
        if (speed > 0.0f) {
            if (!(speed <= max_velocity)) {
                // Shortens the velocity without turning it: (36, 48) has speed 60, and with
                // max_velocity 40 it is divided by 1.5 to give (24, 32).
                const float over = speed / max_velocity;
                velocity = {velocity.x / over, velocity.y / over};
            }
            position.x += velocity.x * dt;
            position.y += velocity.y * dt;
        }
    }
    // Measured after the move, so a step that lands within tolerance counts at once.
    const float dist = Length(target.x - position.x, target.y - position.y);
    if (behaviour >= kSeek && behaviour <= kWander) {
        return !(dist >= target_tolerance);
    }
    if (behaviour != kFollow) {
        return false;
    }
    if (path != nullptr) {
        return dist < 1.5f;
    }
    if (dist >= static_cast<float>(follow_distance)) {
        return false;
    }
    // The flag limits the message to the first time within range, although this point is passed
    // again in each step while the followed object keeps moving.
    if (!reached_follow_distance) {
        reached_follow_distance = true;
        Message message = SelfMessage(mover_codes::kFollowReached);
        message.extra = 0;
        SendNow(message);
    }
    return !IsMoving(Find(follow_object));
}

void Mover::AdvancePath() {
    if (path != nullptr && path->route != nullptr) {
        const std::int64_t count = static_cast<std::int64_t>(path->route->steps.size());
        // Signed, because walking in reverse from step 0 must give -1, which an unsigned index
        // could not show.
        const std::int64_t step = static_cast<std::int64_t>(path->current_step) + (path->reverse ? -1 : 1);
        if (step == count || step < 0 || step > count) {
            // Leaves moving set: the next UpdateTarget finds no route and aims at destination, and
            // reaching that leads to the arrival code below.
            ReleasePath();
            return;
        }
        path->current_step = static_cast<std::uint32_t>(step);
        const TileCoord tile = path->route->steps[static_cast<std::size_t>(step)];
        // Going forward, the end is announced on turning to the last tile but one: with 5 steps,
        // at index 3. In reverse it is announced at index 0.
        const bool last = step == (path->reverse ? 0 : count - 2);
        if (vehicle_path && turn_type == 1) {
            const foundation::Vector2f point = StepPoint(tile.column, tile.row);
            const foundation::Vector2f unit =
                foundation::NormalizedDirection(point.x, point.y, position.x, position.y);
            const std::int32_t heading = foundation::DirectionFromVector(unit.x, unit.y, 8);
            if (heading != last_dir) {
                // Ends the step loop in StepMovement; the mover stays put until something sets
                // moving again. Storing the heading below keeps the next tile in the same
                // direction from stopping it again.
                moving = false;
                Message message = SelfMessage(mover_codes::kTurned);
                message.flags = heading;
                message.extra = 0;
                if (MessageHandler* handler = game::GetMessageHandler()) {
                    handler->PostDelayed(message, 0.01f);
                }
            }
            last_dir = heading;
        }
        if (last) {
            // From here on the tile points are used without the side shift.
            position_offset = 0;
            SendSoon(SelfMessage(mover_codes::kPathEnd));
        } else if (!entered_sea) {
            const Grid* grid = CurrentGrid();
            const std::uint32_t flags = grid != nullptr ? grid->CellAt(tile).flags : 0u;
            if ((flags & kShallowBit) != 0 && (flags & kBuildingBit) == 0) {
                entered_sea = true;
                Message message = SelfMessage(mover_codes::kEnteredSea);
                message.flags = TruncateToInt32(position.x);
                message.data = TruncateToInt32(position.y);
                SendSoon(message);
            }
        }
        return;
    }
    if (path != nullptr) {
        ReleasePath();
        return;
    }
    // Forward, the walk ends when the index equals walk_points, so 3 points are visited as 0, 1
    // and 2. With building_traversal set, it counts down and ends below 0.
    if (walk_in_building) {
        current_walk_point += building_traversal != 0 ? -1 : 1;
        const bool remain = building_traversal != 0 ? current_walk_point >= 0 : current_walk_point != walk_points;
        if (remain) {
            return;
        }
        last_time_remaining = 0.0f;
        walk_in_building = false;
        moving = false;
    } else {
        last_time_remaining = 0.0f;
        if (following) {
            // While the followed object moves there is no arrival; the follower only loses its
            // leftover time and carries on.
            if (IsMoving(Find(follow_object))) {
                return;
            }
            moving = false;
            following = false;
            follow_object = -1;
            behaviour = kSeek;
        } else {
            moving = false;
        }
    }
    // Clears the motion so that the next movement starts from rest and does not drift on with the
    // old velocity.
    velocity = {};
    steer_force = {};
    SendSoon(SelfMessage(mover_codes::kArrived));
    waiting_for_arrival = false;
    message_received = 0.0f;
}

void Mover::CheckAnimHalfTime() {
    if (turn_type != 0 || !vehicle_path || !(anim_half_time > 0.0f) || path == nullptr || path->route == nullptr) {
        return;
    }
    const TileCoord stop = path->route->stop;
    const foundation::Vector2f point = StepPoint(stop.column, stop.row);
    const float d = Length(point.x - position.x, point.y - position.y);
    const float v = Length(velocity.x, velocity.y);
    // Estimates the time left from the straight line to the stop tile at the current speed: 30
    // units at speed 40 make 0.75 seconds, which triggers an anim_half_time of 1. Setting that to
    // 0 afterwards makes the message a single one.
    if (d / v < anim_half_time) {
        Message message = SelfMessage(mover_codes::kHalfTime);
        message.extra = 0;
        SendNow(message);
        anim_half_time = 0.0f;
    }
}

ScriptValue Mover::GetValue(std::uint32_t variable, ScriptOperand operand) {
    detail::g_mover_get_value.Bump();
    switch (variable) {
        case variables::kDestDir: {
            // Looked up by id on each read, so a destination object that no longer exists gives 0
            // instead of a stale pointer.
            const Base* object = Find(destination_object);
            return ScriptValue::Integer(object != nullptr && object->sprite != nullptr ? object->sprite->FacingDirection()
                                                                                       : 0);
        }
        case variables::kMoving:
            return ScriptValue::Bool(moving);
        case variables::kDestObject:
            return ScriptValue::Integer(destination_object);
        case variables::kDestObjectEntranceX:
        case variables::kDestObjectEntranceY: {
            const Base* object = Find(destination_object);
            const BuildingServices* buildings = GetBuildingServices();
            if (object == nullptr || object->type != kBuildingClass || buildings == nullptr) {
                return ScriptValue::Make(variable, 0);
            }
            // The serve position stands in when the building has no entrance point; being an
            // argument, it is computed in either case.
            const WorldPoint point = buildings->EntrancePoint(*object).value_or(buildings->GetServePosition(*object));
            const float coordinate = variable == variables::kDestObjectEntranceX ? point.x : point.y;
            return ScriptValue::Integer(TruncateToInt32(coordinate));
        }
        default:
            return Base::GetValue(variable, operand);
    }
}

void Mover::SetValue(std::uint32_t variable, ScriptOperand target_operand, std::uint32_t tag, std::uint32_t payload) {
    detail::g_mover_set_value.Bump();
    if (variable != variables::kDestObject) {
        Base::SetValue(variable, target_operand, tag, payload);
        return;
    }
    // The payload is raw bits read according to the tag: a byte keeps the low 8 bits, so 0x1FF
    // gives 255, and the integer 0xFFFFFFFF becomes -1. Other tags reset the destination object to
    // 0.
    switch (tag) {
        case kTagByte:
            destination_object = static_cast<std::int32_t>(payload & 0xFFu);
            break;
        case kTagInteger:
            destination_object = static_cast<std::int32_t>(payload);
            break;
        case kTagFloat:
            destination_object = TruncateFloatPayload(payload);
            break;
        default:
            destination_object = 0;
            break;
    }
}

}  // namespace tdm::object
