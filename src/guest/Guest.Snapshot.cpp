// The guest snapshot: every field of the Base, Mover, Person and Guest layers.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "context/GameContext.h"
#include "guest/Guest.h"
#include "guest/GuestSnapshot.h"
#include "object/Grid.h"
#include "object/Route.h"
#include "object/SpriteInstance.h"

namespace tdm::guest {

// The fields copied by value, layer by layer (the sprite pointers, the name
// array and the route holder are handled on their own).
// clang-format off
#define TDM_SNAPSHOT_BASE_FIELDS(X) \
    X(waiting_for_death) X(requires_attention) X(id) X(type) X(owner) X(pos) X(state) X(visible) \
    X(draw_offset_x) X(draw_offset_y) X(debug_break) X(select_level) X(bare)
#define TDM_SNAPSHOT_MOVER_FIELDS(X) \
    X(last_time_remaining) X(moving) X(mass) X(position) X(velocity) X(steer_force) X(max_force) \
    X(max_velocity) X(target) X(destination) X(destination_object) X(leaving_building) X(behaviour) X(group) \
    X(following) X(follow_object) X(follow_distance) X(reached_follow_distance) X(walk_in_building) \
    X(building) X(building_traversal) X(walk_points) X(current_walk_point) X(entered_sea) X(inside_building) \
    X(move_to_entrance) X(control_direction) X(vehicle_path) X(position_offset) X(last_dir) X(anim_half_time) \
    X(waiting_for_arrival) X(message_received) X(turn_type) X(target_tolerance)
#define TDM_SNAPSHOT_PERSON_FIELDS(X) \
    X(link0) X(link1) X(current_message)
#define TDM_SNAPSHOT_GUEST_FIELDS(X) \
    X(hotel_released) X(tolerance) X(person) X(desires) X(opinion) X(rides) X(inventory) \
    X(desired_commodity_slot) X(vehicle) X(activity) X(stop_action) X(walk_points_of_guest) X(walk_point) \
    X(drunk) X(oxygen) X(cash) X(display_name) X(happiness) X(walk_animation) X(stand_animation) X(fidget) \
    X(current_animation) X(return_animation) X(leave_state) X(event) X(action_state) X(repeat_action) \
    X(attached_offset_x) X(attached_offset_y) X(fight_person) X(activity_person) X(just_littered) \
    X(time_littered) X(staying_at) X(wake_time) X(bed_time) X(nights_to_stay) X(time_to_leave) X(sunburn) \
    X(lotion) X(day_arrived) X(time_arrived) X(applied_lotion) X(food_ill) X(ill) X(best_spot_opinion) X(best) \
    X(best_type) X(best_score) X(worst_spot_opinion) X(worst) X(worst_type) X(worst_score) X(last_good) \
    X(last_bad) X(current) X(current_type) X(current_score) X(price_score) X(queue_score) X(safety_score) \
    X(clean_score) X(missed_purchase) X(last_ids) X(last_activity) X(array_pos) X(has_sat_down) \
    X(mood_icon_time) X(leaving_early) X(topless) X(said_go_home) X(retrying_desire) X(retry_missed_desire) \
    X(times_blocked) X(offence_state) X(time_of_offence) X(last_update) X(thoughts) X(mood_icon_frame)
#define TDM_SNAPSHOT_ALL_FIELDS(X) \
    TDM_SNAPSHOT_BASE_FIELDS(X) TDM_SNAPSHOT_MOVER_FIELDS(X) TDM_SNAPSHOT_PERSON_FIELDS(X) TDM_SNAPSHOT_GUEST_FIELDS(X)
// clang-format on

namespace {

bool Same(const foundation::Vector2f& a, const foundation::Vector2f& b) {
    return a.x == b.x && a.y == b.y;
}
bool Same(const RideRing& a, const RideRing& b) {
    return a.last == b.last && a.start == b.start && a.end == b.end;
}
template <typename T>
bool Same(const T& a, const T& b) {
    return a == b;
}

// A kept field written back; a text only when it differs (most runs leave
// the texts alone, and a comparison is cheaper than a copy).
template <typename T>
void Put(T& field, const T& kept) {
    field = kept;
}
template <typename Char>
void Put(std::basic_string<Char>& field, const std::basic_string<Char>& kept) {
    if (field != kept) {
        field = kept;
    }
}

struct RouteCopy {
    std::shared_ptr<object::path::Route> route;
    bool reverse = false;
    std::uint32_t current_step = 0;

    friend bool operator==(const RouteCopy&, const RouteCopy&) = default;
};

// The holder's route into `kept` (none without a holder), in place.
void TakeRoute(const object::RouteHolder* holder, std::optional<RouteCopy>& kept) {
    if (holder == nullptr) {
        kept.reset();
        return;
    }
    if (!kept) {
        kept.emplace();
    }
    kept->route = holder->route;
    kept->reverse = holder->reverse;
    kept->current_step = holder->current_step;
}

// Whether the holder holds the kept route (both none counts), compared where
// they lie instead of through a copy of the holder's share.
bool HoldsRoute(const object::RouteHolder* holder, const std::optional<RouteCopy>& kept) {
    if (holder == nullptr || !kept) {
        return holder == nullptr && !kept;
    }
    return holder->route == kept->route && holder->reverse == kept->reverse &&
           holder->current_step == kept->current_step;
}

// The animation state of an instance (a default one without), made where
// the caller keeps it.
object::SpriteAnimationState StateOf(const object::SpriteInstance* instance) {
    return instance != nullptr ? instance->AnimationState() : object::SpriteAnimationState{};
}

// The animation states of a guest's four owned instances, as asked of them,
// and which instances there are.
struct SpriteStates {
    std::array<object::SpriteAnimationState, 4> states;
    std::array<bool, 4> taken;
};

SpriteStates TakeStates(const Guest& guest) {
    return {
        {StateOf(guest.sprite), StateOf(guest.attached), StateOf(guest.smile_icon), StateOf(guest.mood_icon)},
        {guest.sprite != nullptr, guest.attached != nullptr, guest.smile_icon != nullptr,
         guest.mood_icon != nullptr}};
}

bool Listed(const std::vector<std::int32_t>& ids, std::int32_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void PutState(object::SpriteInstance* instance, const std::optional<object::SpriteAnimationState>& state) {
    if (instance != nullptr && state) {
        instance->SetAnimationState(*state);
    }
}

}  // namespace

struct GuestSnapshotFields {
#define TDM_SNAPSHOT_MEMBER(field) decltype(Guest::field) field{};
    TDM_SNAPSHOT_ALL_FIELDS(TDM_SNAPSHOT_MEMBER)
#undef TDM_SNAPSHOT_MEMBER
    std::array<char, sizeof(Guest::name)> name{};
    std::optional<RouteCopy> route;
    std::array<std::optional<object::SpriteAnimationState>, 4> sprites;
};

GuestSnapshot::GuestSnapshot(const Guest& guest) : fields_(std::make_unique<GuestSnapshotFields>()) {
    Retake(guest);
}

void GuestSnapshot::Retake(const Guest& guest) {
    GuestSnapshotFields& f = *fields_;
    // The instances' states first and into the snapshot last: a state an
    // instance has just written a field at a time and is read back whole at
    // once waits for the writes to land (a stall of every take).
    const SpriteStates taken = TakeStates(guest);
#define TDM_SNAPSHOT_TAKE(field) f.field = guest.field;
    TDM_SNAPSHOT_ALL_FIELDS(TDM_SNAPSHOT_TAKE)
#undef TDM_SNAPSHOT_TAKE
    std::memcpy(f.name.data(), guest.name, f.name.size());
    TakeRoute(guest.path.get(), f.route);
    for (std::size_t i = 0; i < f.sprites.size(); ++i) {
        if (taken.taken[i]) {
            f.sprites[i] = taken.states[i];
        } else {
            f.sprites[i].reset();
        }
    }
}

void GuestSnapshot::DropRoute() {
    fields_->route.reset();
}

GuestSnapshot::~GuestSnapshot() = default;

GuestSnapshot::GuestSnapshot(const GuestSnapshot& other)
    : fields_(std::make_unique<GuestSnapshotFields>(*other.fields_)) {}

GuestSnapshot& GuestSnapshot::operator=(const GuestSnapshot& other) {
    if (this != &other) {
        *fields_ = *other.fields_;
    }
    return *this;
}

void GuestSnapshot::Restore(Guest& guest) const {
    const GuestSnapshotFields& f = *fields_;
    // Through the grid first, so the cells' lists follow the kept position.
    // A guest already listed in the kept position's cell (most runs leave
    // it there) is left as MoveInGrid leaves it, its one lookup counted; the
    // height MoveInGrid sets gives way to the kept position below.
    object::Grid* grid = game::GameContext::Get().grid;
    if (grid != nullptr &&
        Listed(grid->cells()[grid->CellIndexAtPoint(f.pos.x, f.pos.y)].objects, guest.id)) {
        grid->CountPointQueries(1);
    } else {
        guest.MoveInGrid(f.pos.x, f.pos.y, f.pos.z);
    }
#define TDM_SNAPSHOT_PUT(field) Put(guest.field, f.field);
    TDM_SNAPSHOT_ALL_FIELDS(TDM_SNAPSHOT_PUT)
#undef TDM_SNAPSHOT_PUT
    std::memcpy(guest.name, f.name.data(), f.name.size());
    if (!HoldsRoute(guest.path.get(), f.route)) {
        object::ReleaseRouteHolder(std::move(guest.path));
        if (f.route) {
            guest.path = std::make_unique<object::RouteHolder>();
            guest.path->route = f.route->route;
            guest.path->reverse = f.route->reverse;
            guest.path->current_step = f.route->current_step;
        }
    }
    PutState(guest.sprite, f.sprites[0]);
    PutState(guest.attached, f.sprites[1]);
    PutState(guest.smile_icon, f.sprites[2]);
    PutState(guest.mood_icon, f.sprites[3]);
}

bool operator==(const GuestSnapshot& a, const GuestSnapshot& b) {
    const GuestSnapshotFields& x = *a.fields_;
    const GuestSnapshotFields& y = *b.fields_;
#define TDM_SNAPSHOT_SAME(field) \
    if (!Same(x.field, y.field)) return false;
    TDM_SNAPSHOT_ALL_FIELDS(TDM_SNAPSHOT_SAME)
#undef TDM_SNAPSHOT_SAME
    return x.name == y.name && x.route == y.route && x.sprites == y.sprites;
}

}  // namespace tdm::guest
