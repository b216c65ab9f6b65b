// The provider choice checks: the search and score observers, the forced
// provider cases and their report.
#include "harness/model/ProviderChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

#include "building/Building.h"
#include "building/BuildingEvents.h"
#include "building/Providers.h"
#include "content/BuildingDefinition.h"
#include "content/WorldParams.h"
#include "context/GameContext.h"
#include "foundation/AsciiCase.h"
#include "foundation/Log.h"
#include "harness/model/ModelChecks.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "world/World.h"

namespace tdm::test::model {

namespace {

using building::Building;
using building::ProviderEntry;
using building::Providers;

// The first two records are reset by each report, while the case counters run on through the whole
// process.
ProviderStats g_search;
ProviderStats g_score;
ProviderCaseCounters g_cases;

// One tile costs 1/256 of a point. With a slot score of 0, a distance of 512 tiles gives 1 - 2 +
// 0.001 = -0.999, still above the -1 limit; 513 tiles fall below it.
constexpr float kTileStep = 0.00390625f;
constexpr float kBias = 0.001f;
// The tolerance when the chosen score is held against the best one. It is smaller than one tile
// step, so a provider a whole tile worse than the best still fails the check.
constexpr float kJitter = 0.0009f;

Building* FindBuilding(std::int32_t id) {
    const object::Manager* objects = game::GameContext::Get().objects;
    return objects != nullptr ? building::AsBuilding(objects->FindById(id)) : nullptr;
}

// The catalogue commodity of a key (ASCII case ignored), -1 when the pack lacks it.
std::int32_t CommodityByKey(const content::WorldParams& params, std::string_view key) {
    // A negative count becomes 0 before the unsigned cast, which would otherwise turn it into a
    // huge bound. The vector's size limits the loop as well, and the first matching key wins.
    const auto count = static_cast<std::size_t>(std::max(params.commodity_count, 0));
    for (std::size_t i = 0; i < count && i < params.commodities.size(); ++i) {
        if (foundation::EqualsIgnoringAsciiCase(params.commodities[i].key, key)) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

// The commodity of the definition's slot; -1 for a slot it lacks.
std::int32_t DefinitionCommodity(const content::BuildingDefinition& definition, const content::WorldParams& params,
                                 std::int32_t slot) {
    // The slot must lie within both the definition's own count and the fixed slot limit before it
    // is used as an index; the id read from it is then tested against the catalogue in the same
    // way.
    if (slot < 0 || slot >= definition.commodity_count || slot >= static_cast<std::int32_t>(building::kCommoditySlots)) {
        return -1;
    }
    const std::int32_t commodity = definition.commodity_ids[static_cast<std::size_t>(slot)];
    return commodity >= 0 && commodity < params.commodity_count &&
                   static_cast<std::size_t>(commodity) < params.commodities.size()
               ? commodity
               : -1;
}

// The closed flags of every beach and sea area, to close, open and put back.
struct AreaFlags {
    std::vector<bool> beach;
    std::vector<bool> sea;

    // Flags are stored in list order, so Restore pairs them with areas by position; the area lists
    // must not be reordered in between.
    static AreaFlags Keep(const object::Grid& grid) {
        AreaFlags kept;
        for (const object::GridArea& area : grid.beach_areas()) {
            kept.beach.push_back(area.closed);
        }
        for (const object::GridArea& area : grid.sea_areas()) {
            kept.sea.push_back(area.closed);
        }
        return kept;
    }
    void Restore(object::Grid& grid) const {
        for (std::size_t i = 0; i < grid.beach_areas().size() && i < beach.size(); ++i) {
            grid.beach_areas()[i].closed = beach[i];
        }
        for (std::size_t i = 0; i < grid.sea_areas().size() && i < sea.size(); ++i) {
            grid.sea_areas()[i].closed = sea[i];
        }
    }
    // Sets beach and sea areas alike, so the previous flags are lost unless Keep ran first.
    static void SetAll(object::Grid& grid, bool closed) {
        for (object::GridArea& area : grid.beach_areas()) {
            area.closed = closed;
        }
        for (object::GridArea& area : grid.sea_areas()) {
            area.closed = closed;
        }
    }
};

// An entry that is open and usable, with the score the model gives it before any tolerance is
// taken off.
struct Candidate {
    std::int32_t building = 0;
    std::int32_t slot = 0;
    float score = 0.0f;
};

}  // namespace

ProviderStats& ProviderSearchStats() { return g_search; }
ProviderStats& ProviderScoreStats() { return g_score; }
const ProviderCaseCounters& ProviderCases() { return g_cases; }

// The forced cases depend on these hooks: many of them only trigger a search or a score and leave
// the comparison to the observers.
bool InstallProviderChecks() {
    Providers::SetFindProviderHook(&ObserveFindProvider);
    building::SetProviderScoreHook(&ObserveProviderScore);
    return true;
}

// A passing check leaves no trace here; the observers count calls themselves. Each failure is
// logged, but only the first label is kept for the report. The explicit length is needed because a
// string_view need not end in a null character.
void RecordProviderCheck(ProviderStats& stats, std::string_view label, bool ok) {
    if (ok) {
        return;
    }
    ++stats.bad;
    foundation::LogPrint("autotest: helper mismatch (%.*s)", static_cast<int>(label.size()), label.data());
    if (stats.first_failure.empty()) {
        stats.first_failure = "first bad (" + std::string(label) + ")";
    }
}

// The skipped figure is a constant 0, as ProviderStats has no such counter. The final reset makes
// the next report cover only the calls made after this one.
void PrintProviderStats(std::string_view name, ProviderStats& stats, std::string_view branch_names) {
    foundation::LogPrint("autotest: %.*s calls=%u skipped=%u bad=%u branches(%.*s)=%u/%u/%u %s",
                         static_cast<int>(name.size()), name.data(), stats.calls, 0u, stats.bad,
                         static_cast<int>(branch_names.size()), branch_names.data(), stats.branches[0],
                         stats.branches[1], stats.branches[2], stats.first_failure.c_str());
    foundation::LogPrint("autotest: %s %.*s", stats.bad == 0 ? "PASS" : "FAILED", static_cast<int>(name.size()),
                         name.data());
    stats = ProviderStats{};
}

// Rebuilds the outcome from the provider list and the present building states, then compares
// counters, winner and retry flag with the record. It judges the choice by score and does not
// demand one particular entry, so near ties are accepted.
void ObserveFindProvider(const building::ProviderSearchRecord& record) {
    if (record.providers == nullptr) {
        return;
    }
    // A family outside the range is clamped to the nearest valid one: -1 reads list 0, and a
    // number too large reads the last list.
    const auto family = static_cast<std::size_t>(
        std::clamp<std::int32_t>(record.family, 0, static_cast<std::int32_t>(building::kProviderFamilies) - 1));
    const std::vector<ProviderEntry> list = record.providers->List(family);
    ProviderStats& stats = g_search;
    ++stats.calls;
    if (list.empty()) {
        ++stats.branches[0];
        RecordProviderCheck(stats, "empty provider list outputs",
                            record.id == 0 && !record.found && !record.passed_over && record.always_zero == 0 &&
                                record.closed == 0 && record.beach_closed == 0);
        return;
    }
    // The closed and beach totals continue from the values the search was given, so closed_in = 2
    // and one closed building make 3. The broken count starts at 0.
    std::int32_t broken = 0;
    std::int32_t closed = record.closed_in;
    std::int32_t beach = record.beach_closed_in;
    bool retry = false;
    std::vector<Candidate> candidates;
    for (const ProviderEntry& entry : list) {
        Building* building = FindBuilding(entry.building);
        if (building == nullptr) {
            continue;  // the live search passes over a vanished building
        }
        // The excluded building is neither scored nor counted as a refusal; it only marks that a
        // retry may help.
        if (entry.building == record.pass_over) {
            retry = true;
            continue;
        }
        const bool usable = Providers::IsSlotUsable(entry.building, entry.slot);
        if (building->IsOpen() && usable) {
            const float distance =
                static_cast<float>(std::abs(record.column - entry.column) + std::abs(record.row - entry.row));
            // Distance is columns plus rows. A slot score of 0.5 at 64 tiles gives 0.5 + 1 - 0.25
            // + 0.001 = 1.251.
            const float score = static_cast<float>(building->GetProviderScore(entry.slot, record.sex != 0 ? 1 : 0)) +
                                1.0f - distance * kTileStep + kBias;
            candidates.push_back({entry.building, entry.slot, score});
        } else if (static_cast<float>(3 - building->repair_state) * 0.33f == 3.0f) {
            // Repair states 0 to 3 give about 0.99, 0.66, 0.33 and 0 in the test above, never 3,
            // so a building in these states is sorted by the tests that follow.
            ++broken;
        } else if (building->IsUserOrPowerClosedDuringHours()) {
            // The order of the tests decides the counter: a user or power closure during hours
            // counts here even if the slot's area is shut too.
            ++closed;
        } else if (usable) {
            // Closed for some other reason while the slot itself could serve, so a later attempt
            // may succeed. An unusable slot falls through to the beach count, whether or not the
            // building is open.
            retry = true;
        } else {
            ++beach;
        }
    }
    ++stats.branches[record.found ? 1 : 2];
    RecordProviderCheck(stats, "provider refusal counters",
                        broken == record.always_zero && closed == record.closed && beach == record.beach_closed);
    // If the reported building and slot are not among the candidates, chosen keeps this very low
    // value and the score check fails.
    double chosen = -1.0e9;
    double floor = -1.0;
    bool above_threshold = false;
    for (const Candidate& candidate : candidates) {
        if (candidate.building == record.id && candidate.slot == record.slot) {
            // One building and slot can stand in the list more than once, at different places, so
            // the best of its scores is taken.
            chosen = std::max(chosen, static_cast<double>(candidate.score));
        }
        floor = std::max(floor, static_cast<double>(candidate.score - kJitter));
        above_threshold = above_threshold || candidate.score > -1.0f;
    }
    // A found provider must reach the best score less the tolerance and lie above -1. A refusal is
    // right only if no candidate lies above -1 after the tolerance is taken off.
    RecordProviderCheck(stats, "provider score/filter",
                        record.found ? chosen >= floor - 1e-5 && chosen > -1.0 : !(floor > -1.0));
    RecordProviderCheck(stats, "provider success threshold", !record.found || above_threshold);
    // A successful search must leave the flag false, even when a building was passed over on the
    // way.
    RecordProviderCheck(stats, "provider retry flag", record.passed_over == (record.found ? false : retry));
}

// Derives the score from the building's own fields and compares it with the one reported. Any sex
// other than 0 takes the second value.
void ObserveProviderScore(const Building& building, std::int32_t slot, std::int32_t sex, double score) {
    const content::WorldParams* params = content::WorldParams::Get();
    // The expected score stays 0 for a slot out of range and for a show slot whose building has no
    // events.
    double expected = 0.0;
    std::size_t branch = sex == 0 ? 0 : 1;
    const std::int32_t commodity =
        params != nullptr && building.definition != nullptr ? DefinitionCommodity(*building.definition, *params, slot)
                                                            : -1;
    // A commodity of 0 or more implies that params is not null, so the range test must stay in
    // front of the catalogue access.
    if (commodity >= 0 &&
        foundation::EqualsIgnoringAsciiCase(params->commodities[static_cast<std::size_t>(commodity)].key, "LIVEVENT")) {
        branch = 2;
        if (building.events != nullptr) {
            const building::BuildingEvents::EventSlot& show = building.events->Current();
            expected = sex == 0 ? show.first_intensity : show.second_intensity;
        }
    } else if (slot >= 0 && static_cast<std::size_t>(slot) < building::kCommoditySlots) {
        expected = building.commodity_intensity[static_cast<std::size_t>(slot)][sex == 0 ? 0 : 1];
    }
    ProviderStats& stats = g_score;
    ++stats.branches[branch];
    ++stats.calls;
    RecordProviderCheck(stats, "provider slot score", NearlyEqual(score, expected));
}

// Works on the first entry of the first non-empty family other than the souvenir one. It saves
// each value before changing it, then runs the cases in an order where later ones rely on the
// opening hours set earlier. A new early return after the first change would leave the world
// altered.
void RunProviderCases(Providers& providers, std::int32_t guest) {
    const content::WorldParams* params = content::WorldParams::Get();
    object::Grid* grid = game::GameContext::Get().grid;
    // The family count serves as "none found", since valid indexes end one below it.
    std::size_t family = building::kProviderFamilies;
    for (std::size_t i = 0; i < building::kProviderFamilies; ++i) {
        if (i != building::kSouvenirFamily && !providers.List(i).empty()) {
            family = i;
            break;
        }
    }
    if (family == building::kProviderFamilies) {
        foundation::LogPrint("autotest: FAILED provider-force needs a provider");
        return;
    }
    // A copy, because ReplaceList overwrites the table's own list during the cases.
    const std::vector<ProviderEntry> kept_list = providers.List(family);
    const ProviderEntry e = kept_list.front();
    Building* found = FindBuilding(e.building);
    if (params == nullptr || grid == nullptr || found == nullptr) {
        foundation::LogPrint("autotest: FAILED provider-force needs a world");
        return;
    }
    Building& b = *found;
    // The definition is edited in place, so everything that refers to it sees the swapped
    // commodities until they are put back.
    auto& d = const_cast<content::BuildingDefinition&>(*b.definition);
    const auto family_index = static_cast<std::int32_t>(family);
    const std::int32_t kept_repair = b.repair_state;
    const std::int32_t kept_open = b.open_status;
    const bool kept_power = b.closed_for_power;
    const bool kept_user = b.user_closed;
    const std::int32_t kept_missed = providers.MissedDesires(family_index);
    const std::array<std::int32_t, 2> kept_entries{d.commodity_ids[0], d.commodity_ids[1]};
    // Price and area checks are recorded with the searches, so their failures appear in the
    // "provider" report.
    auto record = [](std::string_view label, bool ok) { RecordProviderCheck(g_search, label, ok); };
    auto missing = [](std::string_view key) {
        foundation::LogPrint("autotest: FAILED provider-force needs the commodity %.*s", static_cast<int>(key.size()),
                             key.data());
    };

    // The slot scores by slot and sex, each seen by the score observer.
    const auto kept_intensity = b.commodity_intensity;
    for (std::size_t n = 0; n < 8; ++n) {
        // Each slot and sex gets a value of its own, so a mix-up of indexes shows: n = 5 is slot
        // 2, second value, 0.75.
        b.commodity_intensity[n / 2][n % 2] = 0.125f * static_cast<float>(n + 1);
    }
    for (std::int32_t first = 0; first < 4; ++first) {
        for (std::int32_t second = 0; second < 2; ++second) {
            (void)b.GetProviderScore(first, second);
        }
    }
    b.commodity_intensity = kept_intensity;

    // The beer slot's reference price, without and with a beer.
    const std::int32_t alcohol_family = params->FindCommodityFamilyId("ALCOHOL");
    std::int32_t alcohol = -1;
    for (std::int32_t c = 0; c < params->commodity_count && static_cast<std::size_t>(c) < params->commodities.size();
         ++c) {
        // The test for a known family keeps a failed lookup from matching a commodity whose own
        // family is unknown.
        if (alcohol_family >= 0 && params->GetCommodityFamilyOf(c) == alcohol_family) {
            alcohol = c;
            break;
        }
    }
    if (alcohol >= 0) {
        const std::int32_t kept_beer = b.beer;
        const float kept_factor = b.commodity_price_factor[0];
        d.commodity_ids[0] = alcohol;
        b.beer = -1;
        b.commodity_price_factor[0] = 2.0f;
        // With no beer chosen the price must be exactly 0, even though the price factor is 2.
        record("no beer reference price", b.ComputeSlotReferencePrice(0) == 0.0);
        b.beer = 0;
        // The factor of 2 shows whether the slot's factor is applied: a beer priced 1.5 must give
        // 3.
        record("beer reference price",
               b.ComputeSlotReferencePrice(0) == 2.0 * static_cast<double>(params->BeerOrNone(0).price));
        d.commodity_ids[0] = kept_entries[0];
        b.beer = kept_beer;
        b.commodity_price_factor[0] = kept_factor;
    } else {
        missing("family ALCOHOL");
    }

    // The scores of a show slot follow the current event slot.
    const std::int32_t live_event = CommodityByKey(*params, "LIVEVENT");
    if (live_event >= 0) {
        // The building's real events are moved aside and a fresh set takes their place, so the
        // writes below never touch the real show plan.
        auto kept_events = std::exchange(b.events, decltype(b.events)(new building::BuildingEvents()));
        d.commodity_ids[0] = d.commodity_ids[1] = live_event;
        for (std::size_t j = 0; j < building::kShowSlots; ++j) {
            b.events->current_slot = static_cast<std::int32_t>(j);
            // The first value is twice the second and both grow with the slot, so a wrong slot or
            // sex gives another score: slot 2 holds about 0.6 and 0.3.
            b.events->slots[j].first_intensity = static_cast<float>(j + 1) * 0.2f;
            b.events->slots[j].second_intensity = static_cast<float>(j + 1) * 0.1f;
            for (std::int32_t second = 0; second < 2; ++second) {
                (void)b.GetProviderScore(0, second);
                ++g_cases.event_checks;
            }
        }
        b.events = std::move(kept_events);
        // Only slot 0 is put back here; slot 1 keeps the show commodity until after the opening
        // hours are set.
        d.commodity_ids[0] = kept_entries[0];
    } else {
        missing("LIVEVENT");
    }

    // Open all day, so that a player's closure counts as closed during hours.
    content::OpeningHours* hours =
        d.opening_hours >= 0 && static_cast<std::size_t>(d.opening_hours) < params->opening_hours.size()
            ? &const_cast<content::WorldParams*>(params)->opening_hours[static_cast<std::size_t>(d.opening_hours)]
            : nullptr;
    // The hours entry belongs to the world parameters and not to this building, so it has to be
    // put back at the end. With no valid entry, hours is null and nothing is changed.
    const content::OpeningHours kept_hours = hours != nullptr ? *hours : content::OpeningHours{};
    if (hours != nullptr) {
        hours->open = 0.0f;
        hours->close = 24.0f;
    }
    d.commodity_ids[1] = kept_entries[1];

    // Rentals serve only inside an open area; shows anywhere.
    const AreaFlags kept_areas = AreaFlags::Keep(*grid);
    for (const std::string_view key : {"LILOS", "SURFHIRE", "SURFBOARD", "BOATHIRE", "SNORKEL", "PEDHIRE", "LIVEVENT"}) {
        const std::int32_t commodity = CommodityByKey(*params, key);
        if (commodity < 0) {
            missing(key);
            continue;
        }
        d.commodity_ids[0] = commodity;
        for (const bool closed : {false, true}) {
            AreaFlags::SetAll(*grid, closed);
            // A rental must be usable exactly when the areas are open, and the show in both
            // states. With all the commodities present this makes 14 checks, seven keys with two
            // states each.
            record("rental sea area gate",
                   Providers::IsSlotUsable(b.id, 0) == (key == "LIVEVENT" || !closed));
            ++g_cases.rental_checks;
        }
    }
    // Areas and slot 0 go back before the searches, whose results depend on whether the entry's
    // slot is usable.
    kept_areas.Restore(*grid);
    d.commodity_ids[0] = kept_entries[0];

    // Searches from the entry's own tile, so an unmoved entry has distance 0 and a moved column is
    // the whole distance.
    auto search = [&](std::int32_t flag, std::int32_t pass_over) {
        building::ProviderSearch query;
        query.sex = flag;
        query.family = family_index;
        query.column = e.column;
        query.row = e.row;
        query.pass_over = pass_over;
        query.guest = guest;
        building::ProviderResult result;
        // The result starts with values no case expects, so an output the search fails to write is
        // noticed: case 4 wants always_zero to be 0 and not the 7 set here.
        result.slot = -777;
        result.always_zero = 7;
        providers.FindProvider(query, result);
        return result;
    };
    // The order must follow the case numbers of the switch below, since k indexes this array.
    std::uint32_t* counters[] = {&g_cases.empty,       &g_cases.excluded, &g_cases.distant,
                                 &g_cases.user_closed, &g_cases.broken,   &g_cases.ranking};
    for (std::int32_t k = 0; k < 6; ++k) {
        // Case 3 is closed by the user, case 4 is closed and broken without the user flag; the
        // other cases leave the building open. Each round sets all four fields, so nothing carries
        // over from the one before.
        b.open_status = k == 3 || k == 4 ? building::kClosed : building::kOpen;
        b.repair_state = k == 4 ? Building::kBroken : 0;
        b.user_closed = k == 3;
        b.closed_for_power = false;
        std::vector<ProviderEntry> list;
        if (k == 5) {
            // The same building stands in the list twice, the second time 100 columns further
            // away, which costs it about 0.39 points.
            list = {e, e};
            list[1].column = e.column + 100;
        } else if (k != 0) {
            list = {e};
            // 10000 columns cost about 39 points, which takes an ordinary slot score far below -1.
            list[0].column = k == 2 ? e.column + 10000 : e.column;
        }
        providers.ReplaceList(family, list);
        for (std::int32_t flag = 0; flag < 2; ++flag) {
            const building::ProviderResult result = search(flag, k == 1 ? b.id : -1);
            ++*counters[k];
            switch (k) {
            case 0:
                // Each search of an empty list adds one missed desire, so the first sex expects
                // one more than the saved count and the second two more. This case runs first,
                // before other searches could move the count.
                record("empty provider complaints", providers.MissedDesires(family_index) == kept_missed + flag + 1);
                break;
            case 1: record("excluded provider", !result.found && result.passed_over); break;
            case 2: record("distant provider below -1", !result.found && !result.passed_over); break;
            case 3:
                record("user closure counted during hours",
                       !result.found && result.closed == 1 && !result.passed_over);
                break;
            case 4:
                // The building is closed but not by the user, and its repair state adds nothing to
                // the broken count. It therefore ends in the retry branch and sets passed_over.
                record("broken branch unreachable for RepairState 3", result.always_zero == 0 && result.passed_over);
                break;
            default: record("nearer provider wins", result.found && result.id == b.id); break;
            }
        }
    }

    // A rental whose area is shut counts as beach closed.
    const std::int32_t lilos = CommodityByKey(*params, "LILOS");
    const auto slot_index = static_cast<std::size_t>(std::clamp<std::int32_t>(e.slot, 0, 3));
    // Slots 0 and 1 already hold their own commodities again, so the value saved here is the
    // original one.
    const std::int32_t kept_slot_entry = d.commodity_ids[slot_index];
    if (lilos >= 0) {
        d.commodity_ids[slot_index] = lilos;
        // The last round left the building open and in repair; setting the state again keeps this
        // case independent of that. Only the shut area may then refuse the entry.
        b.open_status = building::kOpen;
        b.repair_state = 0;
        b.user_closed = false;
        providers.ReplaceList(family, {e});
        AreaFlags::SetAll(*grid, true);
        for (std::int32_t flag = 0; flag < 2; ++flag) {
            const building::ProviderResult result = search(flag, -1);
            ++g_cases.beach_closed;
            // The refusal must appear in the beach count alone: exactly one there, none under
            // closed, and no retry flag.
            record("shut sea area counts as beach closed",
                   !result.found && !result.passed_over && result.beach_closed == 1 && result.closed == 0);
        }
    }

    kept_areas.Restore(*grid);
    d.commodity_ids[slot_index] = kept_slot_entry;
    providers.ReplaceList(family, kept_list);
    // The empty-list searches raised this count, so it is written back along with the list.
    providers.SetMissedDesires(family_index, kept_missed);
    b.repair_state = kept_repair;
    b.open_status = kept_open;
    b.closed_for_power = kept_power;
    b.user_closed = kept_user;
    if (hours != nullptr) {
        *hours = kept_hours;
    }
}

// The return value tells only whether the name was recognised. A forced run that cannot start
// still returns true and reports its failure in the log.
bool ProviderCommand(std::string_view name, const std::vector<std::string>&) {
    if (name == "provider-force") {
        const object::Manager* objects = game::GameContext::Get().objects;
        if (objects == nullptr || objects->guests().empty()) {
            foundation::LogPrint("autotest: FAILED provider-force needs a guest");
            return true;
        }
        world::World* world = game::GetWorld();
        // The world holds its providers through another type, so the cast may give null; that is
        // reported in the same way as having no world.
        auto* providers = world != nullptr ? dynamic_cast<Providers*>(world->providers()) : nullptr;
        if (providers == nullptr) {
            foundation::LogPrint("autotest: FAILED provider-force needs a world");
            return true;
        }
        RunProviderCases(*providers, objects->guests().front()->id);
        return true;
    }
    if (name == "provider-report") {
        // The case counters are printed but not reset, so a second report shows the sums of all
        // runs so far, while the two records printed after them start again from zero.
        const ProviderCaseCounters& c = g_cases;
        foundation::LogPrint(
            "autotest: provider-cases empty=%u excluded=%u distant=%u userClosed=%u broken=%u ranking=%u "
            "beachClosed=%u",
            c.empty, c.excluded, c.distant, c.user_closed, c.broken, c.ranking, c.beach_closed);
        foundation::LogPrint("autotest: provider-extra rentalChecks=%u eventChecks=%u", c.rental_checks,
                             c.event_checks);
        PrintProviderStats("provider-score", g_score, "first/second/event");
        PrintProviderStats("provider", g_search, "empty/found/refused");
        return true;
    }
    return false;
}

}  // namespace tdm::test::model
