// The "moving" record of every mover's save entry: the steering state
// (position, velocity, forces, targets), following, walking in buildings,
// and the route the mover walks with its place on it. It follows the
// class's own records and comes before "base" (guests: "guest", "moving",
// "base"; vehicles "vehicle", "moving", "base"; ...).
//
// Members in written order, all under "moving.": last_time_remaining,
// moving, mass, position.x/.y, velocity.x/.y, steer_force.x/.y, max_force,
// max_velocity, target.x/.y, destination.x/.y/.z, destination_object,
// leaving_building, behaviour, group, following, follow_object,
// follow_distance, reached_follow_distance, path (only while the mover
// holds a route), walk_in_building, building, building_traversal,
// walk_points, current_walk_point, entered_sea, inside_building,
// move_to_entrance, control_direction, vehicle_path, position_offset,
// last_dir, anim_half_time, waiting_for_arrival, message_received,
// turn_type, target_tolerance. Flags are booleans except
// building_traversal, which keeps its byte as a number.
//
// The route ("moving.path"): time_stamp, ref_count, steps (a list of {x,
// y}), start {x, y}, stop {x, y}, type (by name), valid, then the holder's
// reverse and current_step. Routes shared between movers are written by
// each of them in full; reading gives every mover a route of its own and
// never joins routes.
//
// Messages and value forms are those of the entry writer and reader; only
// the first error of an entry stays. Main thread only.
#pragma once

#include <memory>
#include <string_view>

namespace tdm::object {

struct Mover;
struct RouteHolder;
class ObjectStateWriter;
class ObjectStateReader;

void WriteMovingState(const Mover& mover, ObjectStateWriter& writer);
// Reads the record into the mover. A missing "path" leaves the mover's
// route as it is.
void ReadMovingState(Mover& mover, ObjectStateReader& reader);

// The mover record followed by the base and sprite records, as the record
// rows of the mover classes end.
void WriteMovingAndBase(const Mover& mover, ObjectStateWriter& writer);
void ReadMovingAndBase(Mover& mover, ObjectStateReader& reader);

// Writes the route object at the label; nothing without a holder.
void WriteRoute(ObjectStateWriter& writer, std::string_view label, const RouteHolder* holder);
// Reads the route object at the label into a new route and a new holder,
// which replaces the slot's (the former one is released). Nothing at the
// label leaves the slot as it is. A value that is not an object fails with
// "not an object", "steps" that are not a list with "<label>.steps: not a
// list"; both make no route. "start" and "stop" report under their bare
// names: "not an integer" for a coordinate of another kind, "not an object"
// for a value that is not an object.
void ReadRoute(ObjectStateReader& reader, std::string_view label, std::unique_ptr<RouteHolder>& slot);

}  // namespace tdm::object
