// Where a vehicle goes: its way points, the world's circuits ridden by jet
// skis and speed boats, the cells it marks so that routes keep clear of
// moored craft and leave a mooring the right way, the pedalo's and the
// fishing boat's water searches, and the sailing in and out of the
// transports. Every movement is a request the vehicle posts itself.
#include <cmath>
#include <vector>

#include "building/BuildingWorld_internal.h"
#include "building/Vehicle.h"
#include "building/VehicleGeometry.h"
#include "foundation/Counter.h"
#include "foundation/GameRandom.h"
#include "object/Grid.h"
#include "object/Route.h"
#include "object/TileFlags.h"
#include "world/World.h"

namespace tdm::building {

namespace {

using foundation::Counter;
using object::TileCoord;
namespace vstates = vehicle_states;

Counter block_depart_counter("objects.vehicle-block-depart-lane");
Counter unblock_depart_counter("objects.vehicle-unblock-depart-lane");
Counter block_return_counter("objects.vehicle-block-return-lane");
Counter unblock_return_counter("objects.vehicle-unblock-return-lane");
Counter next_circuit_counter("objects.vehicle-next-circuit-point");
Counter roam_counter("objects.vehicle-roam-point");
Counter fishing_counter("objects.vehicle-fishing-point");
Counter turn_area_counter("objects.vehicle-turn-area");

// These codes go into MoveRequest as the message type and tell the mover how to work out its way
// to the target.
constexpr std::int32_t kDriveCode = 10;   // a route from the route finder
constexpr std::int32_t kSeaCode = 11;     // a sea route
constexpr std::int32_t kPathCode = 12;    // a vehicle path with turns at its bends
constexpr std::int32_t kRoadCode = 15;    // road movement
// ComputeTurnArea walks this many tiles from the mooring to find where the fishing boat turns
// round.
constexpr std::int32_t kTurnAreaSteps = 3;
// A leg between two circuit points that runs straight is ridden at 200, one with a bend at 100.
// NextCircuitPoint sets this for the jet ski but leaves the speed boat's own maximum alone.
constexpr float kStraightLegSpeed = 200.0f;
constexpr float kBentLegSpeed = 100.0f;
constexpr float kTurnAreaReach = 200.0f;
constexpr float kTurnTowardsTarget = 5.0f;

object::Grid* CurrentGrid() { return game::GameContext::Get().grid; }

// The mark is one bit in the cell, with no count of who set it. A single clear removes it however
// often it was set, so pairs of set and clear must not overlap on the same cells.
void SetBuildingFlag(object::GridCell& cell, bool set) {
    if (set) {
        cell.flags |= object::tile_flags::kBuilding;
    } else {
        cell.flags &= ~object::tile_flags::kBuilding;
    }
}

// MarkedNeighbours picks which of the surrounding cells belong to the mark for this direction, as
// indices into the neighbour list. Setting and clearing must be called with the same tile, mark
// and direction, or some cells stay marked.
void MarkCells(TileCoord tile, CellMark mark, std::int32_t direction, bool set) {
    object::Grid* grid = CurrentGrid();
    if (grid == nullptr) {
        return;
    }
    const auto neighbours = grid->GetNeighbourCells(tile.column, tile.row);
    for (const std::uint8_t index : MarkedNeighbours(mark, direction)) {
        SetBuildingFlag(*neighbours[index], set);
    }
}

TileCoord TileOf(const object::WorldPoint& point) {
    return object::UnpackTile(object::WorldPointToTile(point.x, point.y));
}

bool IsCircuitKind(std::int32_t kind) { return kind == kJetSki || kind == kSpeedBoat; }

}  // namespace

// Marks the mooring's own tile as well as the neighbours chosen for it, whereas the lane marks
// below touch neighbours only.
void Vehicle::MarkMooring(TileCoord tile, std::int32_t direction, bool set) {
    object::Grid* grid = CurrentGrid();
    if (grid == nullptr) {
        return;
    }
    SetBuildingFlag(grid->CellAt(tile), set);
    MarkCells(tile, CellMark::kMooring, direction, set);
}

// The lane is marked just while a route is being requested and is cleared straight after, so it
// shapes that one route without closing the water to others for longer.
void Vehicle::BlockDepartLane(TileCoord tile, std::int32_t direction) {
    block_depart_counter.Bump();
    MarkCells(tile, CellMark::kDepartLane, direction, true);
}

void Vehicle::UnblockDepartLane(TileCoord tile, std::int32_t direction) {
    unblock_depart_counter.Bump();
    MarkCells(tile, CellMark::kDepartLane, direction, false);
}

void Vehicle::BlockReturnLane(TileCoord tile, std::int32_t direction) {
    block_return_counter.Bump();
    MarkCells(tile, CellMark::kReturnLane, direction, true);
}

void Vehicle::UnblockReturnLane(TileCoord tile, std::int32_t direction) {
    unblock_return_counter.Bump();
    MarkCells(tile, CellMark::kReturnLane, direction, false);
}

// Works on the ring around grid_tile, the tile noted at the last update. Clear the old ring before
// grid_tile changes, or its cells stay marked behind the boat.
void Vehicle::SetNeighbourBlock(bool set) {
    object::Grid* grid = CurrentGrid();
    if (grid == nullptr) {
        return;
    }
    for (object::GridCell* cell : grid->GetNeighbourCells(grid_tile.column, grid_tile.row)) {
        SetBuildingFlag(*cell, set);
    }
}

// Picks the circuit point nearest to the vehicle as the start and the one before it as the stop,
// and moves way point 0 to the stop's tile. The ride then ends at the point where the loop closes.
// Without a world, a grid or points, the count becomes 0, which the riding methods take as a
// finished circuit.
void Vehicle::ChooseCircuitStart() {
    const world::World* world = detail::CurrentWorld();
    const object::Grid* grid = CurrentGrid();
    const auto circuit = static_cast<std::uint32_t>(vehicle_type);
    circuit_point_count = world != nullptr ? static_cast<std::int32_t>(world::World::CircuitPointCount(*world, circuit)) : 0;
    // The pointer refers to the world's own list and is not owned by the vehicle, so nothing here
    // frees it.
    circuit_points = world != nullptr ? world::World::CircuitPoints(*world, circuit).data() : nullptr;
    unload_point = 0;
    if (grid == nullptr || circuit_points == nullptr || circuit_point_count <= 0) {
        circuit_point_count = 0;
        start_circuit_point = stop_circuit_point = 0;
        return;
    }
    std::vector<TileCoord> tiles;
    for (std::int32_t i = 0; i < circuit_point_count; ++i) {
        tiles.push_back({static_cast<std::uint32_t>(circuit_points[i].x), static_cast<std::uint32_t>(circuit_points[i].y)});
    }
    start_circuit_point = NearestCircuitPoint(*grid, tiles, GetTile());
    // The point before the first one is the last.
    stop_circuit_point = (start_circuit_point + circuit_point_count - 1) % circuit_point_count;
    const TileCoord before = tiles[static_cast<std::size_t>(stop_circuit_point)];
    const object::WorldPoint centre = grid->TileCentrePoint(before.column, before.row);
    // Only x and y are replaced; the way point keeps the height it had.
    way_points[0].x = centre.x;
    way_points[0].y = centre.y;
}

void Vehicle::ComputeTurnArea() {
    const object::Grid* grid = CurrentGrid();
    TileCoord tile = GetTile();
    if (grid != nullptr) {
        // Adding 7 modulo 8 is one step back round the eight directions, without a negative value:
        // 5 becomes 4, and 0 becomes 7. Without a grid the turn area is simply the vehicle's own
        // tile.
        const auto direction = static_cast<std::uint32_t>((unload_dir + 7) % 8);
        for (std::int32_t i = 0; i < kTurnAreaSteps; ++i) {
            tile = grid->Neighbour(tile.column, tile.row, direction);
        }
    }
    turn_area = tile;
}

// The bus and the transport boat take the road to their current way point and return early, so the
// guest and roam point steps at the end apply to the other kinds alone.
void Vehicle::EnterDepart() {
    const float now = detail::GameTime();
    if (vehicle_type == kBus) {
        SetDirectionOf(sprite, unload_dir);
        PlaySound("coachrev");
        StartLoop("coachloop");
    }
    if (vehicle_type == kBus || vehicle_type == kTransportBoat) {
        MoveToWayPoint(kRoadCode, current_way_point);
        return;
    }
    RideAnimation(now);
    // Only the jet ski and the speed boat have a circuit; the other kinds
    // ride their way points whatever their move type says.
    if (IsCircuitKind(vehicle_type) &&
        definition->move_type == static_cast<std::uint8_t>(content::VehicleMoveType::Points)) {
        object::Grid* grid = CurrentGrid();
        const TileCoord tile = TileOf(way_points[unload_point]);
        StartLoop(vehicle_type == kJetSki ? "newjetskirev" : "newjetskirevlow");
        // The vehicle's own mooring marks must go before the route is asked for, because they
        // would stand in its way. The depart lane's marks go on in their place and are removed
        // again once the request has been made.
        MarkMooring(tile, unload_dir, false);
        BlockDepartLane(tile, unload_dir);
        if (grid != nullptr) {
            SetBuildingFlag(grid->CellAt(tile), false);
        }
        current_circuit_point = start_circuit_point;
        if (circuit_point_count <= 0 || grid == nullptr) {
            // A circuit without points is over before it starts.
            ChangeState(vstates::kReturn);
        } else {
            const world::CircuitPoint& point = circuit_points[current_circuit_point];
            const object::WorldPoint centre =
                grid->TileCentrePoint(static_cast<std::uint32_t>(point.x), static_cast<std::uint32_t>(point.y));
            MoveRequest(kSeaCode, centre.x, centre.y);
            // The path is read directly after the request, so this relies on the request having
            // been handled by then. With no route to the first circuit point, the vehicle stops
            // and lets its guests off at once.
            if (path == nullptr) {
                SetMoving(false);
                ChangeState(vstates::kUnload);
            }
        }
        UnblockDepartLane(tile, unload_dir);
    } else {
        MoveToWayPoint(kDriveCode, current_way_point);
    }
    // Brings the guests to the vehicle's position as the ride starts. Guest gives null for an id
    // that no longer leads to a mover, hence the check.
    for (std::size_t i = 0; i < current_capacity; ++i) {
        if (object::Mover* guest = Guest(i); guest != nullptr) {
            guest->Teleport(pos.x, pos.y, pos.z);
        }
    }
    RoamPointFromRoute();
    if (vehicle_type == kPedalo) {
        TurnTowardsPoint(roam_point.x, roam_point.y);
    }
}

// Goes on to the next circuit point that is not marked as built on. The index wraps, so the loop
// ends at the start point at the latest, even if every other point is blocked. With 6 points and
// start 4, the order is 5, 0, 1, 2, 3, and reaching 4 sends the vehicle home.
void Vehicle::NextCircuitPoint() {
    next_circuit_counter.Bump();
    const object::Grid* grid = CurrentGrid();
    if (circuit_point_count <= 0 || circuit_points == nullptr || grid == nullptr) {
        ChangeState(vstates::kReturn);
        return;
    }
    for (;;) {
        current_circuit_point = (current_circuit_point + 1) % circuit_point_count;
        if (current_circuit_point == start_circuit_point) {
            ChangeState(vstates::kReturn);
            break;
        }
        const world::CircuitPoint& point = circuit_points[current_circuit_point];
        const auto column = static_cast<std::uint32_t>(point.x);
        const auto row = static_cast<std::uint32_t>(point.y);
        if ((grid->CellAt(column, row).flags & object::tile_flags::kBuilding) != 0) {
            continue;
        }
        const object::WorldPoint centre = grid->TileCentrePoint(column, row);
        MoveRequest(kSeaCode, centre.x, centre.y);
        if (path != nullptr && vehicle_type != kSpeedBoat) {
            max_velocity = path->route->IsStraight() ? kStraightLegSpeed : kBentLegSpeed;
        }
        break;
    }
    // When the circuit is over, the index stands at the start point, so the roam point is then the
    // start's tile.
    const world::CircuitPoint& point = circuit_points[current_circuit_point];
    roam_point = grid->TileToWorld(static_cast<std::uint32_t>(point.x), static_cast<std::uint32_t>(point.y),
                                   object::kTileCentre);
}

void Vehicle::EnterReturn() {
    object::Grid* grid = CurrentGrid();
    // The fishing boat returns in two legs: first to the turn area, then, from OnArrival, to its
    // mooring. The flag move_to_turn_point tells OnArrival which leg has ended. The boat's own
    // ring is cleared around the request so that it does not block its own route.
    if (vehicle_type == kFishingBoat) {
        SetNeighbourBlock(false);
        const object::WorldPoint target =
            grid != nullptr ? grid->TileToWorld(turn_area.column, turn_area.row, object::kTileCentre)
                            : object::WorldPoint{};
        MoveRequest(kDriveCode, target.x, target.y);
        const float dx = target.x - pos.x;
        const float dy = target.y - pos.y;
        const float dz = target.z - pos.z;
        // Closer than 5 units to the target, the boat keeps its present heading rather than
        // turning towards a point it has practically reached.
        if (foundation::FastSqrt(dx * dx + dy * dy + dz * dz) >= kTurnTowardsTarget) {
            TurnTowardsPoint(target.x, target.y);
        }
        move_to_turn_point = true;
        SetNeighbourBlock(true);
        return;
    }
    if (vehicle_type == kBus || vehicle_type == kTransportBoat) {
        MoveToWayPoint(kRoadCode, unload_point);
        return;
    }
    const TileCoord tile = TileOf(way_points[unload_point]);
    if (IsCircuitKind(vehicle_type)) {
        BlockReturnLane(tile, unload_dir);
    }
    if (vehicle_type == kPedalo) {
        if (grid != nullptr) {
            // The mooring tile has to be free while the pedalo's path to it is worked out. It is
            // marked again further down, after the request.
            SetBuildingFlag(grid->CellAt(tile), false);
        }
        MoveToWayPoint(kPathCode, unload_point);
    } else {
        MoveToWayPoint(kSeaCode, unload_point);
    }
    if (IsCircuitKind(vehicle_type)) {
        UnblockReturnLane(tile, unload_dir);
    }
    if (grid != nullptr) {
        SetBuildingFlag(grid->CellAt(tile), true);
    }
    if (vehicle_type == kJetSki || vehicle_type == kPedalo) {
        RoamPointFromRoute();
    }
    if (vehicle_type == kPedalo) {
        TurnTowardsPoint(roam_point.x, roam_point.y);
    }
}

// Aims the roam point at the tile the current route step leads to. It has to run after the
// movement request, since it reads the path; without a usable route it falls back to the unload
// way point.
void Vehicle::RoamPointFromRoute() {
    const object::Grid* grid = CurrentGrid();
    if (path != nullptr && path->route != nullptr && path->current_step < path->route->steps.size() &&
        grid != nullptr) {
        const TileCoord step = path->route->steps[path->current_step];
        roam_point = grid->TileTopPoint(step.column, step.row);
        return;
    }
    roam_point = way_points[unload_point];
}

void Vehicle::RoamPoint() {
    roam_counter.Bump();
    const object::Grid* grid = CurrentGrid();
    // The cast to unsigned before the remainder keeps the first direction within 0 to 7 even for a
    // negative random number.
    const auto first = static_cast<std::int32_t>(static_cast<unsigned>(foundation::GameRand()) % 8u);
    const RoamResult found = grid != nullptr ? SearchRoamTile(*grid, GetTile(), first) : RoamResult{};
    // This check also covers a missing grid, because the empty result must count as no steps. The
    // grid is used below without another test.
    if (found.steps < 1) {
        ChangeState(vstates::kReturn);
        return;
    }
    SetMoving(false);
    roam_point = grid->TileToWorld(found.tile.column, found.tile.row, object::kTileCentre);
    // The sprite's direction number is one ahead of the search's, modulo 8: a find in direction 7
    // means facing 0.
    FaceOrMove((found.direction + 1) % 8);
}

// Searches for water in the direction after unload_dir and faces one further: with unload_dir 7 it
// searches 0 and faces 1. When nothing is found, the boat's ring stays clear until the next Update
// marks it again.
bool Vehicle::FishingPoint() {
    fishing_counter.Bump();
    SetNeighbourBlock(false);
    const object::Grid* grid = CurrentGrid();
    if (grid == nullptr) {
        return false;
    }
    const FishingResult found = SearchFishingTile(*grid, GetTile(), (unload_dir + 1) % 8);
    if (!found.found) {
        return false;
    }
    SetMoving(false);
    roam_point = grid->TileToWorld(found.tile.column, found.tile.row, object::kTileCentre);
    FaceOrMove((unload_dir + 2) % 8);
    SetNeighbourBlock(true);
    return true;
}

// Makes one request per call: a turn if the sprite faces elsewhere, otherwise the move to the roam
// point, which the caller must have set first.
void Vehicle::FaceOrMove(std::int32_t direction) {
    if (SpriteDirection() != direction) {
        TurnToDirection(direction);
    } else {
        MoveRequest(kDriveCode, roam_point.x, roam_point.y);
    }
}

void Vehicle::TurnArea() {
    turn_area_counter.Bump();
    const object::Grid* grid = CurrentGrid();
    const object::WorldPoint p = grid != nullptr ? grid->TileToWorld(turn_area.column, turn_area.row, object::kTileCentre)
                                                 : object::WorldPoint{};
    const float dx = p.x - pos.x;
    const float dy = p.y - pos.y;
    // Beyond the reach, the boat asks to move to where it already is instead of to the turn area.
    // Offsets of 90 and 120 give 150, so it goes; 180 and 240 give 300, so it stays.
    if (foundation::FastSqrt(dx * dx + dy * dy) < kTurnAreaReach) {
        MoveRequest(kDriveCode, p.x, p.y);
    } else {
        MoveRequest(kDriveCode, pos.x, pos.y);
    }
    move_to_turn_point = true;
}

// Shrinks the entry offset by the distance sailed in this frame, max_velocity times the frame
// time: 0.1 seconds at 50 gives 5 units. Once both axes are done, the vehicle is put exactly on
// way point 0 and starts its return. Without world services the step length is 0.
void Vehicle::UpdateFerryEntry() {
    const object::WorldServices* world = object::GetWorldServices();
    const float c = (world != nullptr ? world->DeltaTime() : 0.0f) * max_velocity;
    const foundation::Vector2f step = FerryStep(ferry_entry_dir, c);
    const foundation::Vector2f before = ferry_entry_offset;
    ferry_entry_offset.x -= step.x;
    // The offset from before the step is kept, since the end test compares it with the new one on
    // each axis.
    ferry_entry_offset.y -= step.y;
    if (FerryComponentDone(before.x, ferry_entry_offset.x) && FerryComponentDone(before.y, ferry_entry_offset.y)) {
        Teleport(way_points[0].x, way_points[0].y, way_points[0].z);
        ChangeState(vstates::kReturn);
    }
}

void Vehicle::UpdateFerryExit() {
    const object::WorldServices* world = object::GetWorldServices();
    const float c = (world != nullptr ? world->DeltaTime() : 0.0f) * max_velocity;
    const foundation::Vector2f step = FerryStep(ferry_exit_dir, c);
    const foundation::Vector2f before = ferry_exit_offset;
    ferry_exit_offset.x -= step.x;
    ferry_exit_offset.y -= step.y;
    if (FerryComponentDone(before.x, ferry_exit_offset.x) && FerryComponentDone(before.y, ferry_exit_offset.y)) {
        // The vehicle is flagged for removal instead of being deleted here, as its own update is
        // still running.
        waiting_for_death = true;
    }
}

}  // namespace tdm::building
