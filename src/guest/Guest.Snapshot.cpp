// The guest snapshot: every field of the Base, Mover, Person and Guest layers.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>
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
// The Mover layer: two runs of fields next to each other in the guest, on
// either side of the route holder (see the guest layer's runs below).
#define TDM_SNAPSHOT_MOVER_RUN_1(X) \
    X(last_time_remaining) X(moving) X(mass) X(position) X(velocity) X(steer_force) X(max_force) \
    X(max_velocity) X(target) X(destination) X(destination_object) X(leaving_building) X(behaviour) X(group) \
    X(following) X(follow_object) X(follow_distance) X(reached_follow_distance)
#define TDM_SNAPSHOT_MOVER_RUN_2(X) \
    X(walk_in_building) X(building) X(building_traversal) X(walk_points) X(current_walk_point) X(entered_sea) \
    X(inside_building) X(move_to_entrance) X(control_direction) X(vehicle_path) X(position_offset) X(last_dir) \
    X(anim_half_time) X(waiting_for_arrival) X(message_received) X(turn_type) X(target_tolerance)
#define TDM_SNAPSHOT_PERSON_FIELDS(X) \
    X(link0) X(link1) X(current_message)
// The guest layer: the fields copied one by one, and three runs of fields
// that lie next to each other in the guest. A run's fields are trivially
// copyable and the run is copied whole, keeping the guest's layout (checked
// below); a field added to the guest between two fields of a run belongs in
// the run.
#define TDM_SNAPSHOT_GUEST_FIELDS(X) \
    X(hotel_released) X(display_name) X(happiness) X(walk_animation) X(stand_animation) X(fidget) \
    X(current_animation) X(return_animation) X(leave_state)
#define TDM_SNAPSHOT_GUEST_RUN_1(X) \
    X(tolerance) X(person) X(desires) X(opinion) X(rides) X(inventory) X(desired_commodity_slot) X(vehicle) \
    X(activity) X(stop_action) X(walk_points_of_guest) X(walk_point) X(drunk) X(oxygen) X(cash)
#define TDM_SNAPSHOT_GUEST_RUN_2(X) \
    X(event) X(action_state) X(repeat_action) X(attached_offset_x) X(attached_offset_y) X(fight_person) \
    X(activity_person) X(just_littered) X(time_littered) X(staying_at) X(wake_time) X(bed_time) \
    X(nights_to_stay) X(time_to_leave) X(sunburn) X(lotion) X(day_arrived) X(time_arrived) X(applied_lotion) \
    X(food_ill) X(ill) X(best_spot_opinion) X(best) X(best_type) X(best_score) X(worst_spot_opinion) X(worst) \
    X(worst_type) X(worst_score) X(last_good) X(last_bad) X(current) X(current_type) X(current_score) \
    X(price_score) X(queue_score) X(safety_score) X(clean_score) X(missed_purchase) X(last_ids) \
    X(last_activity) X(array_pos) X(has_sat_down)
#define TDM_SNAPSHOT_GUEST_RUN_3(X) \
    X(mood_icon_time) X(leaving_early) X(topless) X(said_go_home) X(retrying_desire) X(retry_missed_desire) \
    X(times_blocked) X(offence_state) X(time_of_offence) X(last_update) X(thoughts) X(mood_icon_frame)
// The fields copied one by one.
#define TDM_SNAPSHOT_ALL_FIELDS(X) \
    TDM_SNAPSHOT_BASE_FIELDS(X) TDM_SNAPSHOT_PERSON_FIELDS(X) TDM_SNAPSHOT_GUEST_FIELDS(X)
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
[[gnu::noinline]] void Assign(std::basic_string<Char>& field, const std::basic_string<Char>& kept) {
    field = kept;
}
template <typename Char>
void Put(std::basic_string<Char>& field, const std::basic_string<Char>& kept) {
    // The comparison inline, the rare copy out of the way.
    if (field != kept) [[unlikely]] {
        Assign(field, kept);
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

#define TDM_SNAPSHOT_MEMBER(field) decltype(Guest::field) field{};

namespace {

// A run's fields as the guest lays them out, and where the run lies in the
// guest: from its first field to the end of its last.
struct MoverRun1 {
    TDM_SNAPSHOT_MOVER_RUN_1(TDM_SNAPSHOT_MEMBER)
};
struct MoverRun2 {
    TDM_SNAPSHOT_MOVER_RUN_2(TDM_SNAPSHOT_MEMBER)
};
struct GuestRun1 {
    TDM_SNAPSHOT_GUEST_RUN_1(TDM_SNAPSHOT_MEMBER)
};
struct GuestRun2 {
    TDM_SNAPSHOT_GUEST_RUN_2(TDM_SNAPSHOT_MEMBER)
};
struct GuestRun3 {
    TDM_SNAPSHOT_GUEST_RUN_3(TDM_SNAPSHOT_MEMBER)
};

struct RunSpan {
    std::size_t begin;
    std::size_t size;
};

// The guest is not of standard layout (it has virtual functions), but its
// layers are single, non-virtual bases: the offsets of its fields are known
// to the compiler.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#define TDM_SNAPSHOT_SPAN(first, last)                                                               \
    RunSpan {                                                                                        \
        offsetof(Guest, first), offsetof(Guest, last) + sizeof(Guest::last) - offsetof(Guest, first) \
    }
constexpr RunSpan kMoverRun1 = TDM_SNAPSHOT_SPAN(last_time_remaining, reached_follow_distance);
constexpr RunSpan kMoverRun2 = TDM_SNAPSHOT_SPAN(walk_in_building, target_tolerance);
constexpr RunSpan kRun1 = TDM_SNAPSHOT_SPAN(tolerance, cash);
constexpr RunSpan kRun2 = TDM_SNAPSHOT_SPAN(event, has_sat_down);
constexpr RunSpan kRun3 = TDM_SNAPSHOT_SPAN(mood_icon_time, mood_icon_frame);
#undef TDM_SNAPSHOT_SPAN
// Every field of a run lies as far from the run's start in the guest as in
// the run's copy, and each run ends where its copy's last field does.
#define TDM_SNAPSHOT_SAME_PLACE(run, span, field)                                       \
    static_assert(offsetof(Guest, field) - span.begin == offsetof(run, field), #field); \
    static_assert(std::is_trivially_copyable_v<decltype(Guest::field)>, #field);
#define TDM_SNAPSHOT_SAME_PLACE_M1(field) TDM_SNAPSHOT_SAME_PLACE(MoverRun1, kMoverRun1, field)
#define TDM_SNAPSHOT_SAME_PLACE_M2(field) TDM_SNAPSHOT_SAME_PLACE(MoverRun2, kMoverRun2, field)
#define TDM_SNAPSHOT_SAME_PLACE_1(field) TDM_SNAPSHOT_SAME_PLACE(GuestRun1, kRun1, field)
#define TDM_SNAPSHOT_SAME_PLACE_2(field) TDM_SNAPSHOT_SAME_PLACE(GuestRun2, kRun2, field)
#define TDM_SNAPSHOT_SAME_PLACE_3(field) TDM_SNAPSHOT_SAME_PLACE(GuestRun3, kRun3, field)
TDM_SNAPSHOT_MOVER_RUN_1(TDM_SNAPSHOT_SAME_PLACE_M1)
TDM_SNAPSHOT_MOVER_RUN_2(TDM_SNAPSHOT_SAME_PLACE_M2)
TDM_SNAPSHOT_GUEST_RUN_1(TDM_SNAPSHOT_SAME_PLACE_1)
TDM_SNAPSHOT_GUEST_RUN_2(TDM_SNAPSHOT_SAME_PLACE_2)
TDM_SNAPSHOT_GUEST_RUN_3(TDM_SNAPSHOT_SAME_PLACE_3)
static_assert(kMoverRun1.size ==
              offsetof(MoverRun1, reached_follow_distance) + sizeof(MoverRun1::reached_follow_distance));
static_assert(kMoverRun2.size == offsetof(MoverRun2, target_tolerance) + sizeof(MoverRun2::target_tolerance));
static_assert(kRun1.size == offsetof(GuestRun1, cash) + sizeof(GuestRun1::cash));
static_assert(kRun2.size == offsetof(GuestRun2, has_sat_down) + sizeof(GuestRun2::has_sat_down));
static_assert(kRun3.size == offsetof(GuestRun3, mood_icon_frame) + sizeof(GuestRun3::mood_icon_frame));
#undef TDM_SNAPSHOT_SAME_PLACE_M1
#undef TDM_SNAPSHOT_SAME_PLACE_M2
#undef TDM_SNAPSHOT_SAME_PLACE_1
#undef TDM_SNAPSHOT_SAME_PLACE_2
#undef TDM_SNAPSHOT_SAME_PLACE_3
#undef TDM_SNAPSHOT_SAME_PLACE
#pragma GCC diagnostic pop

// A run of the guest into its copy, and back.
template <typename Run>
void TakeRun(const Guest& guest, RunSpan span, Run& run) {
    std::memcpy(&run, reinterpret_cast<const unsigned char*>(&guest) + span.begin, span.size);
}
template <typename Run>
void PutRun(Guest& guest, RunSpan span, const Run& run) {
    std::memcpy(reinterpret_cast<unsigned char*>(&guest) + span.begin, &run, span.size);
}

}  // namespace

struct GuestSnapshotFields {
    TDM_SNAPSHOT_ALL_FIELDS(TDM_SNAPSHOT_MEMBER)
    MoverRun1 mover_run_1;
    MoverRun2 mover_run_2;
    GuestRun1 run_1;
    GuestRun2 run_2;
    GuestRun3 run_3;
    std::array<char, sizeof(Guest::name)> name{};
    std::optional<RouteCopy> route;
    std::array<std::optional<object::SpriteAnimationState>, 4> sprites;
};

#undef TDM_SNAPSHOT_MEMBER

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
    TakeRun(guest, kMoverRun1, f.mover_run_1);
    TakeRun(guest, kMoverRun2, f.mover_run_2);
    TakeRun(guest, kRun1, f.run_1);
    TakeRun(guest, kRun2, f.run_2);
    TakeRun(guest, kRun3, f.run_3);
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
    PutRun(guest, kMoverRun1, f.mover_run_1);
    PutRun(guest, kMoverRun2, f.mover_run_2);
    PutRun(guest, kRun1, f.run_1);
    PutRun(guest, kRun2, f.run_2);
    PutRun(guest, kRun3, f.run_3);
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
#define TDM_SNAPSHOT_SAME_M1(field) TDM_SNAPSHOT_SAME(mover_run_1.field)
#define TDM_SNAPSHOT_SAME_M2(field) TDM_SNAPSHOT_SAME(mover_run_2.field)
#define TDM_SNAPSHOT_SAME_1(field) TDM_SNAPSHOT_SAME(run_1.field)
#define TDM_SNAPSHOT_SAME_2(field) TDM_SNAPSHOT_SAME(run_2.field)
#define TDM_SNAPSHOT_SAME_3(field) TDM_SNAPSHOT_SAME(run_3.field)
    TDM_SNAPSHOT_ALL_FIELDS(TDM_SNAPSHOT_SAME)
    TDM_SNAPSHOT_MOVER_RUN_1(TDM_SNAPSHOT_SAME_M1)
    TDM_SNAPSHOT_MOVER_RUN_2(TDM_SNAPSHOT_SAME_M2)
    TDM_SNAPSHOT_GUEST_RUN_1(TDM_SNAPSHOT_SAME_1)
    TDM_SNAPSHOT_GUEST_RUN_2(TDM_SNAPSHOT_SAME_2)
    TDM_SNAPSHOT_GUEST_RUN_3(TDM_SNAPSHOT_SAME_3)
#undef TDM_SNAPSHOT_SAME_M1
#undef TDM_SNAPSHOT_SAME_M2
#undef TDM_SNAPSHOT_SAME_1
#undef TDM_SNAPSHOT_SAME_2
#undef TDM_SNAPSHOT_SAME_3
#undef TDM_SNAPSHOT_SAME
    return x.name == y.name && x.route == y.route && x.sprites == y.sprites;
}

}  // namespace tdm::guest
