// The values of a save document that are restored only once every section of
// a loaded world is in: some guest and staff fields, the tail and standing
// points of the buildings' guest queues, the construction jobs' work-point
// owners, the commodity complaint counters and the shared beer round.
//
// ReadDeferredLoadState copies them out of a checked, completed document in
// the flat form when the load is queued; the queued game load's `finish`
// applies them with ApplyDeferredLoadState after the world load and the
// in-game state's set-up after a load. A value absent from the document
// leaves the live value as the world's construction and the section readers
// made it. Neither function reports failure: they rely on the document's
// checks. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "save/CommoditiesAndBeer.h"

namespace tdm::world {
class ManagerProviders;
}

namespace tdm::savegame {

inline constexpr std::size_t kSavedWorkPoints = 10;

struct DeferredLoadState {
    // Copies of the entries' "guest", "staff" and "building"."queue"
    // records by the entry's id (a later entry of an id replaces an earlier).
    std::map<std::int32_t, nlohmann::json> guest_states;
    std::map<std::int32_t, nlohmann::json> staff_states;
    // managers.commodities.complaints; a short list is filled with 0.
    std::optional<std::array<std::int32_t, save::kCommodityFamilyCount>> complaints;
    // One element per managers.construction.jobs entry: its
    // "work_point_owners" (a short list filled with -1), none when absent.
    std::vector<std::optional<std::array<std::int32_t, kSavedWorkPoints>>> job_work_point_owners;
    // managers.beer.served.
    std::optional<std::int32_t> beer_served;
    std::map<std::int32_t, nlohmann::json> building_queues;
};

// The deferred state of a completed save document in the flat form.
DeferredLoadState ReadDeferredLoadState(const nlohmann::json& document);

// Applies the state to the running game: guest fields to the object
// manager's guests only, staff fields to its staff only (each by id; other
// ids are skipped), the queues' tails and points through
// BuildingQueue::ApplySavedPlaces (a points list whose length is not the
// queue's standing-point count is left out), job i's owners to the world's
// construction job i, the beer round to GameContext::purchaseStepCount and
// the complaints to WorldProviders. A record that a live object refuses is
// logged ("tdm.save load: object <id>: <reason>") and the load goes on.
void ApplyDeferredLoadState(const DeferredLoadState& state);

// The providers of the world registered in the game context; null without a world.
world::ManagerProviders* WorldProviders();

}  // namespace tdm::savegame
