// What the providers and the guests ask of a building slot: its attraction
// for a sex, its price and its reference price.
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "building/Building.h"
#include "building/BuildingEvents.h"
#include "content/WorldParams.h"
#include "foundation/AsciiCase.h"
#include "foundation/Counter.h"

namespace tdm::building {

namespace {

foundation::Counter score_counter("objects.building-get-provider-score");
foundation::Counter price_counter("objects.building-get-slot-price");
foundation::Counter reference_price_counter("objects.building-get-slot-reference-price");

// Null means no hook is installed, and scores are then returned as computed.
ProviderScoreHook g_score_hook = nullptr;

}  // namespace

namespace {

// The slot's commodity id in the catalogue; -1 for a slot the definition lacks.
std::int32_t CommodityOfSlot(const content::BuildingDefinition& definition, const content::WorldParams& params,
                             std::int32_t slot) {
    // The definition's count is capped at kCommoditySlots, so a larger count cannot lead the index
    // below past the array.
    if (slot < 0 || slot >= std::min<std::int32_t>(definition.commodity_count, static_cast<std::int32_t>(kCommoditySlots))) {
        return -1;
    }
    const std::int32_t commodity = definition.commodity_ids[static_cast<std::size_t>(slot)];
    // An id outside the catalogue gives -1 as well, so a result of 0 or more is a valid catalogue
    // id.
    return commodity >= 0 && commodity < params.commodity_count ? commodity : -1;
}

constexpr std::string_view kRentals[] = {"LILOS", "SURFHIRE", "SURFBOARD", "BOATHIRE", "SNORKEL", "PEDHIRE"};

}  // namespace

// Returns -1 also while the parameters are not loaded, so callers have a single value to test.
std::int32_t Building::SlotCommodity(std::int32_t slot) const {
    const content::WorldParams* params = content::WorldParams::Get();
    return params != nullptr ? CommodityOfSlot(*definition, *params, slot) : -1;
}

// Compares the commodity keys once per catalogue and keeps the result as bit flags, which spares
// the score queries the string comparisons. The table is rebuilt when the parameters' address or
// the commodity count changes; renaming a key in place does not refresh it.
const std::vector<std::uint32_t>& CommodityKindTable(const content::WorldParams& params) {
    static const content::WorldParams* cached = nullptr;
    static std::vector<std::uint32_t> kinds;
    // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
    // size.
    if (cached != &params || kinds.size() != static_cast<std::size_t>(std::max(params.commodity_count, 0))) {
        cached = &params;
        kinds.assign(static_cast<std::size_t>(std::max(params.commodity_count, 0)), 0u);
        // The loop ends at the shorter of the two lists. A commodity that is counted but has no
        // record keeps kind 0, neither live event nor rental.
        for (std::size_t i = 0; i < kinds.size() && i < params.commodities.size(); ++i) {
            const std::string& key = params.commodities[i].key;
            if (foundation::EqualsIgnoringAsciiCase(key, "LIVEVENT")) {
                kinds[i] |= slot_kinds::kLiveEvent;
            }
            for (const std::string_view rental : kRentals) {
                if (foundation::EqualsIgnoringAsciiCase(key, rental)) {
                    kinds[i] |= slot_kinds::kRental;
                }
            }
        }
    }
    return kinds;
}

// Without parameters the result is 0, so the slot is treated as an ordinary one.
std::uint32_t Building::SlotKinds(std::int32_t slot) const {
    const content::WorldParams* params = content::WorldParams::Get();
    return params != nullptr ? SlotKindsIn(params->commodity_count, CommodityKindTable(*params), slot) : 0u;
}

bool Building::IsLiveEventSlot(std::int32_t slot) const { return (SlotKinds(slot) & slot_kinds::kLiveEvent) != 0; }

// Null means the building has no events object. A non-null slot does not prove that an event is
// set, so its event_id must be checked before it is used as an index.
const BuildingEvents::EventSlot* Building::CurrentEventSlot() const {
    return events != nullptr ? &events->Current() : nullptr;
}

double Building::GetProviderScore(std::int32_t slot, std::int32_t sex) {
    return ProviderScoreOfKinds(slot, sex, SlotKinds(slot));
}

// Takes the kinds ready-made, so a caller that already has them skips the lookup done by
// GetProviderScore. Sex 0 reads the first value and any other number the second.
double Building::ProviderScoreOfKinds(std::int32_t slot, std::int32_t sex, std::uint32_t kinds) {
    score_counter.BumpOnOneThread();
    double score = 0.0;
    if ((kinds & slot_kinds::kLiveEvent) != 0) {
        // A live event slot in a building without events scores 0 and does not fall back to
        // commodity_intensity.
        if (const BuildingEvents::EventSlot* show = CurrentEventSlot(); show != nullptr) {
            score = sex == 0 ? show->first_intensity : show->second_intensity;
        }
    } else if (slot >= 0 && static_cast<std::size_t>(slot) < kCommoditySlots) {
        score = commodity_intensity[static_cast<std::size_t>(slot)][sex == 0 ? 0 : 1];
    }
    // The hook runs last, after the score is settled, and also for a slot out of range, whose
    // score is 0.
    if (g_score_hook != nullptr) {
        g_score_hook(*this, slot, sex, score);
    }
    return score;
}

double Building::GetSlotPrice(std::int32_t slot) {
    price_counter.Bump();
    // A show's price is kept with the current event, so commodity_price is not read for such a
    // slot.
    if (IsLiveEventSlot(slot)) {
        const BuildingEvents::EventSlot* show = CurrentEventSlot();
        return show != nullptr ? show->price : 0.0;
    }
    return slot >= 0 && static_cast<std::size_t>(slot) < kCommoditySlots ? commodity_price[static_cast<std::size_t>(slot)]
                                                                         : 0.0;
}

double Building::GetSlotReferencePrice(std::int32_t slot) {
    reference_price_counter.Bump();
    return ComputeSlotReferencePrice(slot);
}

// Does the work of GetSlotReferencePrice without touching its counter. The base price comes from
// the chosen beer, the current event or the definition, in that order, and is multiplied by the
// slot's factor: 1.5 on a base of 4 gives 6.
double Building::ComputeSlotReferencePrice(std::int32_t slot) const {
    const content::WorldParams* params = content::WorldParams::Get();
    const std::int32_t commodity = SlotCommodity(slot);
    // A commodity of 0 or more also proves that the slot is within range, so the arrays below are
    // indexed by it without another test.
    if (params == nullptr || commodity < 0) {
        return 0.0;
    }
    const double factor = commodity_price_factor[static_cast<std::size_t>(slot)];
    if (params->GetCommodityFamilyOf(commodity) == params->FindCommodityFamilyId("ALCOHOL")) {
        return factor * static_cast<double>(params->BeerOrNone(beer).price);
    }
    if (IsLiveEventSlot(slot)) {
        const BuildingEvents::EventSlot* show = CurrentEventSlot();
        if (show == nullptr) {
            return 0.0;
        }
        // An event id outside the catalogue, such as a negative one, gives a base of 0 and so a
        // reference price of 0.
        const float base = show->event_id >= 0 && show->event_id < params->event_count
                               ? params->GetEventDefinition(show->event_id).price
                               : 0.0f;
        return factor * static_cast<double>(base);
    }
    return factor * static_cast<double>(definition->prices[static_cast<std::size_t>(slot)]);
}

// Returns the hook that was set before, so a caller can put it back later. Null removes the hook.
ProviderScoreHook SetProviderScoreHook(ProviderScoreHook hook) { return std::exchange(g_score_hook, hook); }

ProviderScoreHook GetProviderScoreHook() { return g_score_hook; }

void CountProviderScores(std::uint64_t count) {
    // The load and the store are two separate steps, so the sum is right only while a single
    // thread writes this counter.
    score_counter.calls.store(score_counter.calls.load(std::memory_order_relaxed) + count, std::memory_order_relaxed);
}

}  // namespace tdm::building
