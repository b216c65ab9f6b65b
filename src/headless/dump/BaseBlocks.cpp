/*
 * Hands the fields that many kinds of world object have in common to a collector, as pairs of a
 * dotted name and a value. Each function takes a plain base reference. The static and moving
 * blocks find out at run time whether the object is a Prop or a Mover and record nothing if it is
 * not, so a caller need not know the kind. The objects are only read and no state is kept between
 * calls, so the sequence of collector calls alone fixes the order of the fields.
 */
#include "headless/dump/Visitors_internal.h"
#include "headless/dump/WorldFieldCollector.h"
#include "object/Mover.h"
#include "object/Prop.h"
#include "object/Route.h"

namespace tdm::headless::dump {

void VisitBaseBlock(WorldFieldCollector& c, const object::Base& object) {
    c.Flag("base.waiting_for_death", object.waiting_for_death);
    c.Flag("base.requires_attention", object.requires_attention);
    // sizeof gives the full size of the buffer only while the name is an array member; for a
    // pointer it would give the pointer's size.
    c.RecordFixedText("base.name", object.name, sizeof object.name);
    c.I32("base.id", object.id);
    c.U8("base.type", object.type);
    c.U8("base.owner", object.owner);
    c.F32("base.position.x", object.pos.x);
    c.F32("base.position.y", object.pos.y);
    c.F32("base.position.z", object.pos.z);
    c.I32("base.state", static_cast<std::int32_t>(object.state));
}

void VisitStaticBlock(WorldFieldCollector& c, const object::Base& object) {
    const auto* prop = dynamic_cast<const object::Prop*>(&object);
    if (prop == nullptr) {
        return;
    }
    c.U8("static.grid_w", prop->grid_w);
    c.U8("static.grid_h", prop->grid_h);
    c.Flag("static.cleaner_claimed", prop->cleaner_claimed);
    c.Flag("static.mechanic_claimed", prop->mechanic_claimed);
    c.Flag("static.called_cleaning", prop->called_cleaning);
    c.Flag("static.called_repairing", prop->called_repairing);
    c.Flag("static.urgent_cleaning", prop->urgent_cleaning);
    c.Flag("static.urgent_repairing", prop->urgent_repairing);
}

void VisitMovingBlock(WorldFieldCollector& c, const object::Base& object) {
    const auto* mover = dynamic_cast<const object::Mover*>(&object);
    if (mover == nullptr) {
        return;
    }
    c.Flag("moving.moving", mover->moving);
    c.F32("moving.mass", mover->mass);
    c.F32("moving.position.x", mover->position.x);
    c.F32("moving.position.y", mover->position.y);
    c.F32("moving.velocity.x", mover->velocity.x);
    c.F32("moving.velocity.y", mover->velocity.y);
    c.F32("moving.steer_force.x", mover->steer_force.x);
    c.F32("moving.steer_force.y", mover->steer_force.y);
    c.F32("moving.max_force", mover->max_force);
    c.F32("moving.max_velocity", mover->max_velocity);
    c.F32("moving.target.x", mover->target.x);
    c.F32("moving.target.y", mover->target.y);
    c.F32("moving.destination.x", mover->destination.x);
    c.F32("moving.destination.y", mover->destination.y);
    c.F32("moving.destination.z", mover->destination.z);
    c.I32("moving.destination_object", mover->destination_object);
    c.I32("moving.leaving_building", mover->leaving_building);
    c.U32("moving.behaviour", static_cast<std::uint32_t>(mover->behaviour));
    const object::RouteHolder* holder = mover->path.get();
    // Either the holder or the route inside it may be absent, and both cases count as having no
    // route.
    const object::path::Route* route = holder != nullptr ? holder->route.get() : nullptr;
    // Recorded before the early return, so a mover without a route still leaves a 0. Below the
    // return the holder is known to exist too, since the route came from it.
    c.U32("moving.path", route != nullptr ? 1u : 0u);
    if (route == nullptr) {
        return;
    }
    c.F32("moving.path.time_stamp", route->time_stamp);
    // The steps share the same two names without an index, so their order and this count are what
    // tell them apart: two steps give 2, then x, y, x, y.
    c.Count("moving.path.steps", route->steps.size());
    for (const object::TileCoord& step : route->steps) {
        c.U32("moving.path.steps[].x", step.column);
        c.U32("moving.path.steps[].y", step.row);
    }
    c.U32("moving.path.start.x", route->start.column);
    c.U32("moving.path.start.y", route->start.row);
    c.U32("moving.path.stop.x", route->stop.column);
    c.U32("moving.path.stop.y", route->stop.row);
    c.U32("moving.path.type", static_cast<std::uint32_t>(route->type));
    c.Flag("moving.path.valid", route->valid);
    c.Flag("moving.path.reverse", holder->reverse);
    c.U32("moving.path.current_step", holder->current_step);
}

}  // namespace tdm::headless::dump
