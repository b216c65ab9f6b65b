// A guest in the water and a guest falling ill: swimming on to open sea,
// drowning with the lifeguards alarmed and the death reported, and the
// outbreak of food illness.
#include <cmath>
#include <vector>

#include "building/Building.h"
#include "content/GuestDefinition.h"
#include "content/text/TextTable.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "guest/Guest.h"
#include "guest/GuestBounds.h"
#include "guest/GuestHooks.h"
#include "guest/GuestPlaces.h"
#include "guest/GuestServices.h"
#include "guest/GuestSwimming.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/Message.h"
#include "world/World.h"

namespace tdm::guest {

namespace {

// Runs the steps of a guest who swims out, drowns or falls ill, mostly by posting messages that
// others act on. UpdateDrowning spends one oxygen a call and alarms the nearest lifeguard until
// the oxygen reaches 0, when the death is reported and the hotel place given back.
// DecideSwimAction posts a swim to a drawn open sea point, and StartBadGuts sends an ill guest to
// a random walk point. SetSwimHookDefaults makes these three reachable through the guest hooks.
foundation::Counter decide_swim_action_counter(counters::kDecideSwimAction);
foundation::Counter update_drowning_counter(counters::kUpdateDrowning);
foundation::Counter send_out_death_message_counter(counters::kSendOutDeathMessage);
foundation::Counter start_bad_guts_counter(counters::kStartBadGuts);

// The player message's value of a death.
constexpr std::int32_t kDeathTickerValue = 5;
// The reach of the death's spot opinions, in tiles.
constexpr std::int32_t kDeathSightRadius = 5;

// Counts the death, tells the player and sends the guests around the spot
// opinion of it.
void ReportDeath(Guest& guest) {
    // The state at the time of the call picks the statistic, the text and the spot kind alike; any
    // state but kBeingEaten counts as drowned.
    const bool eaten = guest.state == swim_states::kBeingEaten;
    if (world::World* world = game::GetWorld(); world != nullptr) {
        ++(eaten ? world->statistics.guests_eaten : world->statistics.guests_drowned);
    }
    GetGuestWorld().AddTickerText(content::LookupText(eaten ? "GUEST_EATEN" : "GUEST_DROWNED"), guest.id,
                                  kDeathTickerValue);
    const object::Manager* objects = game::GetObjectManager();
    // Without a manager the death is still counted and told to the player; only the spot opinions
    // are left out.
    if (objects == nullptr) {
        return;
    }
    const object::TileCoord tile = guest.GetTile();
    const std::int32_t kind = eaten ? spot_kinds::kEaten : spot_kinds::kDrowned;
    for (object::Base* person : objects->GetPeopleNearTile(static_cast<std::int32_t>(tile.column),
                                                           static_cast<std::int32_t>(tile.row), kDeathSightRadius)) {
        if (AsGuest(person) != nullptr) {
            guest.PostMove(codes::kSpotOpinion, 0, kind, person->id);
        }
    }
}

// The guest gives its place at the hotel back when it dies there.
void GiveBackHotelPlace(Guest& guest) {
    // Given back once, whether LeaveHotel or ReleaseHotel came first or not.
    guest.ReleaseHotelPlace();
}

bool DecideSwimActionDefault(Guest& guest) { return guest.DecideSwimAction(); }
bool UpdateDrowningDefault(Guest& guest) { return guest.UpdateDrowning(); }
bool StartBadGutsDefault(Guest& guest) { return guest.StartBadGuts(); }

}  // namespace

bool Guest::DecideSwimAction() {
    decide_swim_action_counter.Bump();
    object::Grid& grid = GridOf(counters::kDecideSwimAction);
    float x = pos.x;
    float y = pos.y;
    // x and y go in as the guest's position and are used as the drawn point after a success. A
    // failed draw posts nothing.
    if (!DrawPointAround(id, "the open sea draw", grid, Type().swim_distance, &cells::OpenSea, x, y)) {
        return false;
    }
    PostMove(moves::kSwimToPoint, Truncated(x), Truncated(y));
    return true;
}

bool Guest::UpdateDrowning() {
    update_drowning_counter.Bump();
    // A guest coming in with 1 dies in this call. The tests below ask for exactly 0, so later
    // calls, already below zero, don't report the death again.
    --oxygen;
    const object::Manager* objects = game::GetObjectManager();
    const std::vector<object::Base*> lifeguards =
        objects != nullptr ? objects->GetObjectsOfType(kLifeguardClass) : std::vector<object::Base*>{};
    const object::Base* nearest = nullptr;
    double best = 100000000.0;
    for (const object::Base* lifeguard : lifeguards) {
        // Every lifeguard gets the death notice, not just the nearest, which is why it is sent
        // inside the search loop.
        if (oxygen == 0) {
            PostMove(swim_codes::kDeathNotice, 0, 0, lifeguard->id);
        }
        const double dx = static_cast<double>(lifeguard->pos.x) - pos.x;
        const double dy = static_cast<double>(lifeguard->pos.y) - pos.y;
        const double dz = static_cast<double>(lifeguard->pos.z) - pos.z;
        const double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (distance < best) {
            best = distance;
            nearest = lifeguard;
        }
    }
    if (oxygen == 0) {
        // Set before the alarm test further down, so the call in which the guest dies sends no
        // drowning alarm.
        waiting_for_death = true;
        // ReportDeath is called directly here, so the count that SendOutDeathMessage would make is
        // made by hand.
        send_out_death_message_counter.Bump();
        ReportDeath(*this);
        GiveBackHotelPlace(*this);
    }
    if (nearest != nullptr && !waiting_for_death) {
        const std::int32_t area = GridOf(counters::kUpdateDrowning).GetSeaAreaOfPoint(pos);
        PostMove(swim_codes::kDrowningAlarm, 0, area, nearest->id);
    }
    return true;
}

// Only reports: marking the guest for death and giving back the hotel place are done in
// UpdateDrowning.
bool Guest::SendOutDeathMessage() {
    send_out_death_message_counter.Bump();
    ReportDeath(*this);
    return true;
}

bool Guest::StartBadGuts() {
    start_bad_guts_counter.Bump();
    if (!ill) {
        return false;
    }
    const object::WorldPoint point = GetGuestWorld().RandomWalkPoint();
    // The target is written before the state change is posted, so it is in place whenever that
    // message is handled. Only x and y change; z keeps its value.
    walk_points_of_guest[0].x = point.x;
    walk_points_of_guest[0].y = point.y;
    PostToSelf(object::kChangeState, swim_states::kBadGuts, 0.0f, false);
    AddThought("GUEST_THOUGHT_NOT_WELL");
    return true;
}

void SetSwimHookDefaults(GuestHooks& hooks) {
    hooks.decide_swim_action = &DecideSwimActionDefault;
    hooks.update_drowning = &UpdateDrowningDefault;
    hooks.start_bad_guts = &StartBadGutsDefault;
    // Carries on into the fight hooks, so one call fills both sets.
    SetFightHookDefaults(hooks);
}

}  // namespace tdm::guest
