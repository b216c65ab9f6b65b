// The mover's record in a save document and the route it walks.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "content/EnumeratedFields.h"
#include "object/Mover.h"
#include "object/MoverRecord.h"
#include "object/ObjectRecords.h"
#include "object/ObjectStateReader.h"
#include "object/ObjectStateWriter.h"
#include "object/RecordFields.h"
#include "object/Route.h"
#include "save/JsonFloatCodec.h"

namespace tdm::object {

namespace {

// Adapts WriteRoute to the custom entry of the table below. A mover without a path passes null,
// and then no member is written.
void WritePath(const Mover& mover, std::string_view label, ObjectStateWriter& writer) {
    WriteRoute(writer, label, mover.path.get());
}

void ReadPath(Mover& mover, std::string_view label, ObjectStateReader& reader) {
    ReadRoute(reader, label, mover.path);
}

using F = FieldForm;

// The one table serves both writing and reading, so a field added here is covered in both
// directions. The labels are the keys in the document: renaming one cuts it off from saves already
// written. The size must follow the number of rows, since too few rows would leave empty entries
// at the end, and too many do not compile. The path has no accessor and goes through its own pair
// of functions.
constexpr std::array<RecordField<Mover>, 42> kMovingFields = {{
    {"moving.last_time_remaining", F::kFloat, [](Mover& m) { return FieldRef(m.last_time_remaining); }},
    {"moving.moving", F::kBool, [](Mover& m) { return FieldRef(m.moving); }},
    {"moving.mass", F::kFloat, [](Mover& m) { return FieldRef(m.mass); }},
    {"moving.position.x", F::kFloat, [](Mover& m) { return FieldRef(m.position.x); }},
    {"moving.position.y", F::kFloat, [](Mover& m) { return FieldRef(m.position.y); }},
    {"moving.velocity.x", F::kFloat, [](Mover& m) { return FieldRef(m.velocity.x); }},
    {"moving.velocity.y", F::kFloat, [](Mover& m) { return FieldRef(m.velocity.y); }},
    {"moving.steer_force.x", F::kFloat, [](Mover& m) { return FieldRef(m.steer_force.x); }},
    {"moving.steer_force.y", F::kFloat, [](Mover& m) { return FieldRef(m.steer_force.y); }},
    {"moving.max_force", F::kFloat, [](Mover& m) { return FieldRef(m.max_force); }},
    {"moving.max_velocity", F::kFloat, [](Mover& m) { return FieldRef(m.max_velocity); }},
    {"moving.target.x", F::kFloat, [](Mover& m) { return FieldRef(m.target.x); }},
    {"moving.target.y", F::kFloat, [](Mover& m) { return FieldRef(m.target.y); }},
    {"moving.destination.x", F::kFloat, [](Mover& m) { return FieldRef(m.destination.x); }},
    {"moving.destination.y", F::kFloat, [](Mover& m) { return FieldRef(m.destination.y); }},
    {"moving.destination.z", F::kFloat, [](Mover& m) { return FieldRef(m.destination.z); }},
    {"moving.destination_object", F::kInt, [](Mover& m) { return FieldRef(m.destination_object); }},
    {"moving.leaving_building", F::kInt, [](Mover& m) { return FieldRef(m.leaving_building); }},
    {"moving.behaviour", F::kUnsigned, [](Mover& m) { return FieldRef(m.behaviour); }},
    {"moving.group", F::kInt, [](Mover& m) { return FieldRef(m.group); }},
    {"moving.following", F::kBool, [](Mover& m) { return FieldRef(m.following); }},
    {"moving.follow_object", F::kInt, [](Mover& m) { return FieldRef(m.follow_object); }},
    {"moving.follow_distance", F::kUnsigned, [](Mover& m) { return FieldRef(m.follow_distance); }},
    {"moving.reached_follow_distance", F::kBool,
     [](Mover& m) { return FieldRef(m.reached_follow_distance); }},
    {"moving.path", F::kCustom, nullptr, &WritePath, &ReadPath},
    {"moving.walk_in_building", F::kBool, [](Mover& m) { return FieldRef(m.walk_in_building); }},
    {"moving.building", F::kInt, [](Mover& m) { return FieldRef(m.building); }},
    {"moving.building_traversal", F::kFlag, [](Mover& m) { return FieldRef(m.building_traversal); }},
    {"moving.walk_points", F::kUnsigned, [](Mover& m) { return FieldRef(m.walk_points); }},
    {"moving.current_walk_point", F::kUnsigned, [](Mover& m) { return FieldRef(m.current_walk_point); }},
    {"moving.entered_sea", F::kBool, [](Mover& m) { return FieldRef(m.entered_sea); }},
    {"moving.inside_building", F::kBool, [](Mover& m) { return FieldRef(m.inside_building); }},
    {"moving.move_to_entrance", F::kBool, [](Mover& m) { return FieldRef(m.move_to_entrance); }},
    {"moving.control_direction", F::kBool, [](Mover& m) { return FieldRef(m.control_direction); }},
    {"moving.vehicle_path", F::kBool, [](Mover& m) { return FieldRef(m.vehicle_path); }},
    {"moving.position_offset", F::kUnsigned, [](Mover& m) { return FieldRef(m.position_offset); }},
    {"moving.last_dir", F::kUnsigned, [](Mover& m) { return FieldRef(m.last_dir); }},
    {"moving.anim_half_time", F::kFloat, [](Mover& m) { return FieldRef(m.anim_half_time); }},
    {"moving.waiting_for_arrival", F::kBool, [](Mover& m) { return FieldRef(m.waiting_for_arrival); }},
    {"moving.message_received", F::kFloat, [](Mover& m) { return FieldRef(m.message_received); }},
    {"moving.turn_type", F::kUnsigned, [](Mover& m) { return FieldRef(m.turn_type); }},
    {"moving.target_tolerance", F::kFloat, [](Mover& m) { return FieldRef(m.target_tolerance); }},
}};

// The route a holder without one writes: the values of a new route.
const path::Route& EmptyRoute() {
    // Built once, at the first call, and shared from then on; it is const because every later
    // caller sees the same object.
    static const path::Route route;
    return route;
}

// Writing reserves the members it will add: routes are the bulk of a save's
// movers, and each growth of a JSON object or list is an allocation.
nlohmann::ordered_json Tile(TileCoord tile) {
    nlohmann::ordered_json node = nlohmann::ordered_json::object();
    // Reserving works because an ordered_json object is stored as a vector of pairs; the plain
    // json type keeps a map, which has no reserve.
    node.get_ref<nlohmann::ordered_json::object_t&>().reserve(2);
    node["x"] = tile.column;
    node["y"] = tile.row;
    return node;
}

// Gives a pointer into the document, valid only while that document lives unchanged. A missing
// member gives null, but a member holding JSON null gives a pointer to it, which is why ReadTile
// tests for both.
const nlohmann::json* Member(const nlohmann::json& object, const char* name) {
    const auto it = object.find(name);
    return it != object.end() ? &*it : nullptr;
}

// A tile object under its bare name ("start", "stop"): missing members and
// a missing or null object give 0.
TileCoord ReadTile(ObjectStateReader& reader, const char* name, const nlohmann::json& route) {
    const nlohmann::json* tile = Member(route, name);
    if (tile == nullptr || tile->is_null()) {
        return {0, 0};
    }
    if (!tile->is_object()) {
        reader.Fail(name, "not an object");
        return {0, 0};
    }
    // Both coordinates are read under the tile's bare name, so a message about either says "start"
    // or "stop" and not which of the two it was.
    const auto x = static_cast<std::uint32_t>(reader.ReadInteger(name, Member(*tile, "x")));
    const auto y = static_cast<std::uint32_t>(reader.ReadInteger(name, Member(*tile, "y")));
    return {x, y};
}

}  // namespace

void WriteMovingState(const Mover& mover, ObjectStateWriter& writer) {
    nlohmann::ordered_json& record = writer.Child("moving");
    // The object is created only when nothing is there yet, so members already written under
    // "moving" are kept. It has to happen before WriteFields, or the reserved space would come too
    // late to save allocations.
    if (record.is_null()) {
        record = nlohmann::ordered_json::object();
        record.get_ref<nlohmann::ordered_json::object_t&>().reserve(kMovingFields.size());
    }
    WriteFields<Mover>(kMovingFields, mover, writer);
}

void ReadMovingState(Mover& mover, ObjectStateReader& reader) {
    ReadFields<Mover>(kMovingFields, mover, reader);
}

void WriteMovingAndBase(const Mover& mover, ObjectStateWriter& writer) {
    WriteMovingState(mover, writer);
    WriteBase(mover, writer);
}

// Reads in the order WriteMovingAndBase writes: the moving fields first, then the base.
void ReadMovingAndBase(Mover& mover, ObjectStateReader& reader) {
    ReadMovingState(mover, reader);
    ReadBase(mover, reader);
}

// A null holder and a holder without a route are different cases: the first writes nothing, the
// second a full record with the values of a new route. As ReadRoute leaves its slot alone when the
// label is missing, a mover saved without a path comes back without one only if its slot was empty
// before.
void WriteRoute(ObjectStateWriter& writer, std::string_view label, const RouteHolder* holder) {
    if (holder == nullptr) {
        return;
    }
    const path::Route& route = holder->route != nullptr ? *holder->route : EmptyRoute();
    nlohmann::ordered_json& node = writer.Child(label);
    node = nlohmann::ordered_json::object();
    // Nine is the number of members added below; keep it in step when one is added. With the space
    // reserved, adding members does not move those already there, such as the one steps refers to.
    node.get_ref<nlohmann::ordered_json::object_t&>().reserve(9);
    save::FloatToJson(node["time_stamp"], route.time_stamp);
    node["ref_count"] = route.ref_count;
    nlohmann::ordered_json& steps = node["steps"];
    steps = nlohmann::ordered_json::array();
    steps.get_ref<nlohmann::ordered_json::array_t&>().reserve(route.steps.size());
    for (const TileCoord step : route.steps) {
        steps.push_back(Tile(step));
    }
    node["start"] = Tile(route.start);
    node["stop"] = Tile(route.stop);
    // The kind of enumeration is looked up by the field's full label, for example
    // "moving.path.type" when the label is "moving.path".
    node["type"] =
        content::EnumFieldToJson(content::EnumKindOfField(std::string(label) + ".type"), route.type, nullptr);
    node["valid"] = route.valid;
    // These two belong to the holder, not to the route, but are stored side by side with the
    // route's members; ReadRoute separates them again.
    node["reverse"] = holder->reverse;
    node["current_step"] = holder->current_step;
}

// The tiles of the 128 x 128 island grid.
constexpr std::size_t kMaxRouteSteps = 128 * 128;

// Everything is read into local objects and the slot is replaced only at the end, so a missing
// label, a value that is not an object or an unusable step list leaves the previous route in
// place.
void ReadRoute(ObjectStateReader& reader, std::string_view label, std::unique_ptr<RouteHolder>& slot) {
    const nlohmann::json* value = reader.Find(label);
    if (value == nullptr) {
        return;
    }
    const std::string prefix(label);
    if (!value->is_object()) {
        reader.Fail(prefix, "not an object");
        return;
    }
    // Each read makes a route of its own; two records with equal contents do not end up sharing
    // one.
    auto route = std::make_shared<path::Route>();
    route->time_stamp = reader.ReadFloat(prefix + ".time_stamp", Member(*value, "time_stamp"));
    route->ref_count =
        static_cast<std::uint32_t>(reader.ReadInteger(prefix + ".ref_count", Member(*value, "ref_count")));
    // A record without "steps" is accepted and gives a route with no steps.
    if (const nlohmann::json* steps = Member(*value, "steps"); steps != nullptr) {
        if (!steps->is_array()) {
            reader.Fail(prefix + ".steps", "not a list");
            return;
        }
        // A route steps onto each tile of the island grid at most once.
        if (steps->size() > kMaxRouteSteps) {
            reader.Fail(prefix + ".steps", "more than " + std::to_string(kMaxRouteSteps) + " steps");
            return;
        }
        const std::string x_label = prefix + ".steps[].x";
        const std::string y_label = prefix + ".steps[].y";
        // Reserved only after the size test: a list of 16384 steps gets here, one of 16385 has
        // already been refused, so a document cannot ask for more memory than a full grid needs.
        route->steps.reserve(steps->size());
        for (std::size_t i = 0; i < steps->size(); ++i) {
            // The index is not part of the label, so which element is meant is left to the reader.
            // Each label is looked up once per pass; an extra lookup or a skipped one could put x
            // and y out of step.
            const auto x = static_cast<std::uint32_t>(reader.ReadInteger(x_label, reader.Find(x_label)));
            const auto y = static_cast<std::uint32_t>(reader.ReadInteger(y_label, reader.Find(y_label)));
            route->steps.push_back({x, y});
        }
    }
    route->start = ReadTile(reader, "start", *value);
    route->stop = ReadTile(reader, "stop", *value);
    const std::string type_label = prefix + ".type";
    route->type = reader.ReadIntOrState(type_label, Member(*value, "type"));
    route->valid = reader.ReadByte(prefix + ".valid", Member(*value, "valid")) != 0;
    // Read before the holder is made, because OnRoute needs the direction. A nonzero byte counts
    // as true.
    const bool reverse = reader.ReadByte(prefix + ".reverse", Member(*value, "reverse")) != 0;
    const auto current_step = static_cast<std::uint32_t>(
        reader.ReadInteger(prefix + ".current_step", Member(*value, "current_step")));
    std::unique_ptr<RouteHolder> holder = RouteHolder::OnRoute(std::move(route), reverse);
    // Set after OnRoute, so that the saved step has the last word over whatever the new holder
    // starts with.
    holder->current_step = current_step;
    // The old holder must go through ReleaseRouteHolder; assigning over the slot directly would
    // destroy it without that call.
    ReleaseRouteHolder(std::move(slot));
    slot = std::move(holder);
}

}  // namespace tdm::object
