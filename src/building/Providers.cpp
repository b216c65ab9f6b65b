// The commodity providers: the rebuild of the family lists, the search for a
// guest, the usable-slot test and the drivers of their counters.
#include "building/Providers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "building/Building.h"
#include "building/BuildingWorld_internal.h"
#include "building/StartupDrivers.h"
#include "content/WorldParams.h"
#include "content/text/TextTable.h"
#include "context/GameContext.h"
#include "foundation/AsciiCase.h"
#include "foundation/Counter.h"
#include "foundation/GameRandom.h"
#include "foundation/Log.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "world/World.h"

namespace tdm::building {

// The position in this table is the family index used by lists_, unserved_ and resolved_, so the
// order must hold: SOUVENIR sits at index 10, which kSouvenirFamily names. The lists under NONE
// look up the same key and so gather the same entries.
const std::array<std::string_view, kProviderFamilies> kProviderFamilyKeys = {
    "ACCOMDTN", "ALCOHOL",  "AMUSEMNT", "FIRSTAID", "PILLS",  "MEALS",  "PARTYFUN", "SHOWER", "SNACKS",
    "SOFTDRNK", "SOUVENIR", "SPORTFUN", "SUNBATHE", "SWIMFUN", "RELIEF", "WATERFUN", "STROLL", "LEAVE",
    "VANDAL",   "FIGHT",    "FLIRT",    "NONE",     "LOTION", "NONE",   "NONE",     "NONE"};

namespace {

foundation::Counter construct_counter("objects.providers-construct");
foundation::Counter destruct_counter("objects.providers-destruct");
// RegisterProviderTestDrives finds this counter by the same name string, as it does the usable
// counter, so a name has to change in both places.
foundation::Counter rebuild_counter("objects.providers-rebuild");
foundation::Counter find_counter("objects.providers-find-provider");
foundation::Counter usable_counter("objects.providers-is-slot-usable");

// One hook serves every table in the process; null means that nobody observes the searches.
FindProviderHook g_find_hook = nullptr;

constexpr std::uint64_t kFnvOffsetBasis = 0xcbf29ce484222325ull;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;
// The single-precision constants of the score, widened.
constexpr double kJitter = static_cast<double>(0.0009f);
// It is larger than kJitter, so jitter plus bias stays above zero: between about 0.0001 and 0.001.
constexpr double kBias = static_cast<double>(0.001f);
constexpr double kTileStep = 1.0 / 256.0;  // exact: d / 256 and d x 1/256 agree

const content::WorldParams* Params() { return content::WorldParams::Get(); }

// A missing table or an unknown key gives an empty string, so callers need no check of their own.
std::u16string Text(const std::string& key) {
    const content::TextTable* table = content::TextTable::Get();
    const char16_t* text = table != nullptr ? table->Lookup(key.c_str()) : nullptr;
    return text != nullptr ? std::u16string(text) : std::u16string();
}

// The thought key's last character: '1', '2' or '3'.
std::string WithDigit(std::string key) {
    // This takes a draw from the game's generator, so each thought shifts the draws of the entries
    // after it. FindProvider has to store the generator's state before a thought is made and read
    // it back afterwards.
    key.push_back(static_cast<char>('1' + foundation::GameRand() % 3));
    return key;
}

// The search's running result and the generator's state between the long
// way and ScanShortWay.
struct ShortWayScan {
    std::int32_t id = 0;
    std::int32_t slot = 0;
    bool found = false;
    bool passed_over = false;
    // An open entry is found only if its total beats this start value. With an intensity of 0, an
    // entry 512 tiles away still comes out just above -1, while one 513 tiles away falls below it
    // and is not chosen.
    float best = -1.0f;
    std::uint32_t rand_state = 0;
    std::uint64_t draws = 0;  // the draws, usable tests and scores made here
};

// The jitter of every draw r, r / 32767 x -kJitter, worked out once by the
// score's own operations: the same doubles to the bit.
struct JitterTable {
    JitterTable() {
        // Draw 0 gives zero and draw 32767 gives -kJitter, so the jitter can only lower a score.
        for (std::size_t r = 0; r < values.size(); ++r) {
            values[r] = static_cast<double>(r) / 32767.0 * -kJitter;
        }
    }
    std::array<double, 32768> values{};
};

// The table is built on the first call and lives until the program ends, so the pointer can be
// kept. ScanShortWay fetches it once, before its loop.
const double* Jitters() {
    static const JitterTable table;
    return table.values.data();
}

// The slots of a definition whose commodity is a rental or a show (bit per
// slot), as Building::SlotKindsIn reads them with these commodities and kinds.
std::uint32_t LongWaySlots(const content::BuildingDefinition& definition, std::int32_t commodity_count,
                           const std::vector<std::uint32_t>& kind_table) {
    constexpr std::uint32_t kLongWay = slot_kinds::kRental | slot_kinds::kLiveEvent;
    std::uint32_t slots = 0;
    // Both limits are needed: the definition's own count, and kCommoditySlots, which bounds the
    // slots an entry can name.
    for (std::int32_t at = 0;
         at < definition.commodity_count && at < static_cast<std::int32_t>(kCommoditySlots); ++at) {
        const std::int32_t commodity = definition.commodity_ids[static_cast<std::size_t>(at)];
        // An id outside the commodity count or the kind table sets no bit, so its slot counts as
        // neither rental nor show.
        if (commodity >= 0 && commodity < commodity_count &&
            static_cast<std::size_t>(commodity) < kind_table.size() &&
            (kind_table[static_cast<std::size_t>(commodity)] & kLongWay) != 0) {
            // Bit n stands for slot n: rentals in slots 0 and 2 give binary 101, which is 5.
            slots |= 1u << static_cast<std::uint32_t>(at);
        }
    }
    return slots;
}

// It has static storage, so entries can keep a pointer to it when their slot is out of range or
// their building is gone.
constexpr content::FloatPair kNoIntensity{};

// Visits the entries from `i` on while each is one the long way need not
// take (not gone, neither a rental nor a show) and either the one passed over
// or open with the definition it was looked up with (usable, scored by its
// own intensity): the search's steps with GameRand's default step on a copy
// of the state and the counts kept in `scan`. Returns the first entry that
// needs the long way, or `end`. Its own function, so that the scan's state
// stays in registers.
[[gnu::noinline]] std::size_t ScanShortWay(const ResolvedProvider* entries, std::size_t i, std::size_t end,
                                           const ProviderSearch& search, ShortWayScan& scan) {
    const std::size_t sex = search.sex == 0 ? 0 : 1;
    // The tile distance in doubles: exact, as every difference and sum of
    // two tile coordinates is.
    const auto column = static_cast<double>(search.column);
    const auto row = static_cast<double>(search.row);
    const std::int32_t pass_over = search.pass_over;
    const double* const jitters = Jitters();
    std::int32_t id = scan.id;
    std::int32_t slot = scan.slot;
    bool found = scan.found;
    bool passed_over = scan.passed_over;
    // The best score so far, widened as the comparison reads it. A better
    // total is kept rounded to float, which rounds it to no less than the
    // best (itself a float): the larger of the two is the new best, and the
    // loop does not branch on the comparison.
    double best = static_cast<double>(scan.best);
    // The draws advance this local copy. The game's generator sees them only when FindProvider
    // stores scan.rand_state back.
    std::uint32_t state = scan.rand_state;
    std::uint64_t draws = scan.draws;
    constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    std::size_t winner = kNone;  // the entry of the best score found here
    for (; i < end; ++i) {
        const ResolvedProvider& entry = entries[i];
        // This test must come first: Resolved leaves long_way set on an entry whose building is
        // null, and the code below reads through the building pointer.
        if (entry.long_way) {
            break;
        }
        if (entry.id == pass_over) {
            // The flag is raised only if nothing was found before this entry, either in an earlier
            // stretch (found) or in this one (winner).
            passed_over = passed_over || !(found || winner != kNone);
            continue;
        }
        const Building* building = entry.building;
        // A closed building or a changed definition stops the scan before a draw is made, so the
        // long way takes this entry with the generator exactly where it would have been.
        if (building->open_status != kOpen || building->definition != entry.definition) {
            break;
        }
        // Counted after the checks above, so the number equals the entries really scored.
        // FindProvider adds it to three counters at the end.
        ++draws;
        const double jitter = jitters[static_cast<std::size_t>(foundation::NextLcgRand(state))];
        // The distance is the sum of the column and row differences: from tile (10, 20) to (13,
        // 16) it is 3 + 4 = 7.
        const double d = std::abs(column - entry.column) + std::abs(row - entry.row);
        const double score = entry.intensity[sex];
        // The terms are added in the same order as in FindProvider's long way, because
        // floating-point sums depend on the order and both ways must agree. With draw 0, 64 tiles
        // and intensity 0.5 the total is 0 + 0.75 + 0.5 + 0.001 = 1.251.
        const double total = jitter + (1.0 - d * kTileStep) + score + kBias;
        // This must run before best is raised, or no entry could beat it. The strict comparison
        // keeps the earlier entry on a tie.
        winner = total > best ? i : winner;
        best = std::max(best, static_cast<double>(static_cast<float>(total)));
    }
    // Without a winner the incoming id and slot stay, which may name a closed building that the
    // long way noted earlier.
    if (winner != kNone) {
        id = entries[winner].id;
        slot = entries[winner].slot;
        found = true;
    }
    scan.id = id;
    scan.slot = slot;
    scan.found = found;
    scan.passed_over = passed_over;
    // best holds a float's value throughout, so narrowing it loses nothing and the next stretch
    // compares against the same number.
    scan.best = static_cast<float>(best);
    scan.rand_state = state;
    scan.draws = draws;
    return i;
}

Building* FindBuilding(std::int32_t id) {
    const object::Manager* objects = game::GameContext::Get().objects;
    return objects != nullptr ? AsBuilding(objects->FindById(id)) : nullptr;
}

}  // namespace

Providers::Providers() {
    construct_counter.Bump();
    // The table that was registered before is remembered, so tables can be stacked: a short-lived
    // one takes over and hands back when it goes.
    previous_ = world::SetManagerProviders(this);
}

Providers::~Providers() {
    destruct_counter.Bump();
    // Hands back only while this table is still the registered one. If another has taken its place
    // since, that registration is left alone.
    if (world::GetManagerProviders() == this) {
        world::SetManagerProviders(previous_);
    }
}

std::uint64_t Providers::HashBuildingList(const std::vector<object::Base*>& buildings) {
    // An empty list hashes to the offset basis. The ids are mixed in one after the other, so their
    // order counts as well as their values.
    std::uint64_t hash = kFnvOffsetBasis;
    for (const object::Base* building : buildings) {
        // The step through the 32-bit unsigned type keeps a negative id from filling the upper
        // half: -1 enters as 0xffffffff. A whole id is mixed in per step, not one byte at a time.
        hash ^= static_cast<std::uint64_t>(static_cast<std::uint32_t>(building->id));
        hash *= kFnvPrime;
    }
    return hash;
}

void Providers::Rebuild() {
    const world::World* world = detail::CurrentWorld();
    const std::int32_t count = world != nullptr ? world->buildings : 0;
    const object::Manager* objects = game::GameContext::Get().objects;
    static const std::vector<object::Base*> kNone;
    const std::vector<object::Base*>& buildings = objects != nullptr ? objects->buildings() : kNone;
    const std::uint64_t hash = HashBuildingList(buildings);
    // The hash catches what the count can't: one building removed and another added between two
    // calls leaves the count the same but changes the ids. built_ makes the first call go through
    // whatever the other two hold.
    if (built_ && stamp_ == count && hash_ == hash) {
        return;
    }
    built_ = true;
    hash_ = hash;
    // The key that Resolved compares says nothing of the lists' contents, so the look-ups have to
    // be dropped here. Otherwise entries of the old lists could be matched by index to the new
    // ones.
    for (ResolvedList& resolved : resolved_) {
        resolved.valid = false;
    }
    const content::WorldParams* params = Params();
    // Each building's tile and the family of each slot, once.
    struct Listed {
        std::int32_t id;
        object::TileCoord tile;
        std::array<std::int32_t, kCommoditySlots> families;
    };
    std::vector<Listed> listed;
    listed.reserve(buildings.size());
    for (object::Base* object : buildings) {
        const Building* building = AsBuilding(object);
        if (building == nullptr) {
            continue;
        }
        Listed entry{building->id, building->GetTile(), {}};
        for (std::int32_t slot = 0; slot < static_cast<std::int32_t>(kCommoditySlots); ++slot) {
            const std::int32_t commodity = building->SlotCommodity(slot);
            // An empty slot gets the smallest 32-bit value and not -1, so that it doesn't match a
            // family id of -1 below.
            entry.families[static_cast<std::size_t>(slot)] =
                commodity >= 0 ? params->GetCommodityFamilyOf(commodity) : std::numeric_limits<std::int32_t>::min();
        }
        listed.push_back(entry);
    }
    // Entries follow the order of the building list and then of the slots. The search keeps the
    // earlier of two equal totals, so this order settles ties.
    for (std::size_t family = 0; family < kProviderFamilies; ++family) {
        const std::int32_t family_id = params != nullptr ? params->GetCommodityFamilyId(kProviderFamilyKeys[family]) : -1;
        std::vector<ProviderEntry>& list = lists_[family];
        list.clear();
        for (const Listed& entry : listed) {
            for (std::size_t slot = 0; slot < kCommoditySlots; ++slot) {
                // A building gets one entry per matching slot, so one that sells two commodities
                // of a family is listed twice and scored twice.
                if (entry.families[slot] == family_id) {
                    list.push_back({entry.id, static_cast<std::int32_t>(slot), static_cast<std::int32_t>(entry.tile.column),
                                    static_cast<std::int32_t>(entry.tile.row)});
                }
            }
        }
    }
    // Only a changed count bumps the counter; a rebuild set off by the hash alone does not. The
    // test has to come before stamp_ is overwritten.
    if (stamp_ != count) {
        rebuild_counter.Bump();
    }
    stamp_ = count;
}

const std::vector<ResolvedProvider>& Providers::Resolved(std::size_t family, std::int32_t commodity_count,
                                                         const std::vector<std::uint32_t>& kind_table) {
    const object::Manager* objects = game::GameContext::Get().objects;
    // A difference in any of these values forces a new look-up. The count of destroyed buildings
    // matters most, as the entries hold raw pointers that must not outlive their buildings.
    const ResolvedKey key{objects, objects != nullptr ? objects->buildings().size() : 0,
                          objects != nullptr ? objects->next_id() : 0, DestroyedBuildingCount()};
    ResolvedList& resolved = resolved_[family];
    bool current = resolved.valid && resolved.key == key;
    // With the key unchanged no building was destroyed since the look-up:
    // each definition is read through the first building that had it, which
    // must still have it, with the same long-way slots.
    for (std::size_t d = 0; current && d < resolved.definitions.size(); ++d) {
        // known.entry leads to a building that was not null when it was recorded, since gone
        // buildings never reach the definitions list.
        const ResolvedDefinition& known = resolved.definitions[d];
        const content::BuildingDefinition* definition = resolved.entries[known.entry].building->definition;
        // The pointers are compared first, so LongWaySlots reads the definition only when it is
        // the recorded one, which is never null.
        current = definition == known.definition &&
                  LongWaySlots(*definition, commodity_count, kind_table) == known.long_way_slots;
    }
    if (!current) {
        const std::vector<ProviderEntry>& list = lists_[family];
        // Entry i here must match entry i of the family's list, because FindProvider reads both
        // with one index. Gone buildings therefore keep their place.
        resolved.entries.resize(list.size());
        resolved.definitions.clear();
        for (std::size_t i = 0; i < list.size(); ++i) {
            const ProviderEntry& entry = list[i];
            ResolvedProvider& out = resolved.entries[i];
            // Each entry starts with long_way true, so both early exits below leave it that way
            // and ScanShortWay won't touch it.
            out = {FindBuilding(entry.building),
                   nullptr,
                   kNoIntensity.data(),
                   static_cast<double>(entry.column),
                   static_cast<double>(entry.row),
                   entry.building,
                   entry.slot,
                   true};
            if (out.building == nullptr) {
                continue;
            }
            const bool in_range = entry.slot >= 0 && static_cast<std::size_t>(entry.slot) < kCommoditySlots;
            if (in_range) {
                // The pointer leads into the building itself, so a later change of its intensity
                // is seen without a new look-up.
                out.intensity =
                    out.building->commodity_intensity[static_cast<std::size_t>(entry.slot)].data();
            }
            out.definition = out.building->definition;
            if (out.definition == nullptr) {
                continue;  // the long way, as the building's own calls read it
            }
            auto known =
                std::find_if(resolved.definitions.begin(), resolved.definitions.end(),
                             [&](const ResolvedDefinition& d) { return d.definition == out.definition; });
            if (known == resolved.definitions.end()) {
                // The insertion may move the vector's storage, so known is taken anew from its
                // result. i is the first entry with this definition, through which later searches
                // check it.
                known = resolved.definitions.insert(
                    resolved.definitions.end(),
                    {out.definition, i, LongWaySlots(*out.definition, commodity_count, kind_table)});
            }
            // in_range guards the shift. With long_way_slots 5, slot 2 gives 5 >> 2 = 1 and goes
            // the long way, while slot 1 gives 2, whose low bit is 0, and goes the short way.
            out.long_way =
                in_range && ((known->long_way_slots >> static_cast<std::uint32_t>(entry.slot)) & 1u) != 0;
        }
        resolved.key = key;
        resolved.valid = true;
    }
    return resolved.entries;
}

std::int32_t Providers::FindProvider(const ProviderSearch& search, ProviderResult& result) {
    find_counter.BumpOnOneThread();
    // Both counts are copied now because the search changes them in place, and the hook reports
    // them as they came in.
    const std::int32_t closed_in = result.closed;
    const std::int32_t beach_closed_in = result.beach_closed;
    // An index out of range is drawn to the nearest end: -3 searches family 0 and 40 searches
    // family 25.
    const std::size_t family = static_cast<std::size_t>(std::clamp<std::int32_t>(search.family, 0, kProviderFamilies - 1));
    const std::vector<ProviderEntry>& list = lists_[family];
    if (list.empty()) {
        result.closed = result.beach_closed = 0;
        bool counts = true;
        if (family == kSouvenirFamily) {
            const world::World* world = detail::CurrentWorld();
            const content::WorldParams* params = Params();
            const std::int32_t kind = params != nullptr ? params->GetBuildingId("SOUVSHOP") : -1;
            // With no souvenir seller listed, the desire counts as missed only when the world
            // allows the shop to be built.
            counts = world != nullptr && world::World::BuildingAllowed(*world, kind);
        }
        if (counts) {
            ++unserved_[family];
        }
        result.id = 0;
        result.found = result.passed_over = false;
        result.always_zero = 0;
    } else {
        std::int32_t id = 0;
        std::int32_t slot = 0;
        bool found = false;
        bool passed_over = false;
        float best = -1.0f;
        const content::WorldParams* params = Params();
        const object::Grid* grid = game::GameContext::Get().grid;
        static const std::vector<std::uint32_t> kNoKinds;
        const std::vector<std::uint32_t>& kind_table = params != nullptr ? CommodityKindTable(*params) : kNoKinds;
        const std::int32_t commodity_count = params != nullptr ? params->commodity_count : 0;
        const std::vector<ResolvedProvider>& resolved = Resolved(family, commodity_count, kind_table);
        // While the default generator draws and no score hook watches, the
        // short-way entries are scored by ScanShortWay; the long way takes
        // the entries it stops at, with the generator's state stored before
        // and read back after each.
        const foundation::GameRandThreadState rand = foundation::DefaultGameRandState();
        // ScanShortWay neither calls GameRand nor reports to a score hook, so it may stand in for
        // the long way only when nobody could tell the difference.
        const bool short_way = rand.state != nullptr && GetProviderScoreHook() == nullptr;
        ShortWayScan scan;
        if (short_way) {
            scan.rand_state = *rand.state;
        }
        const std::size_t end = list.size();
        for (std::size_t i = 0; i < end; ++i) {
            if (short_way) {
                scan.id = id;
                scan.slot = slot;
                scan.found = found;
                scan.passed_over = passed_over;
                scan.best = best;
                // i moves on to the first entry the scan could not take. The long way handles that
                // one, and the loop's next turn resumes the scan after it.
                i = ScanShortWay(resolved.data(), i, end, search, scan);
                id = scan.id;
                slot = scan.slot;
                found = scan.found;
                passed_over = scan.passed_over;
                best = scan.best;
                // Leaves before list[i] would be read past its end. The last generator state is
                // stored after the loop.
                if (i == end) {
                    break;
                }
                *rand.state = scan.rand_state;
            }
            const ProviderEntry& entry = list[i];
            Building* building = resolved[i].building;
            if (building == nullptr) {
                continue;
            }
            // Only the flag changes, so the references held by this search stay good. The rest of
            // the turn reads the building's present definition.
            if (building->definition != resolved[i].definition) {
                resolved_[family].valid = false;  // looked up again by the next search
            }
            // This comes before the scoring, so the building passed over costs no draw and gets no
            // thought.
            if (entry.building == search.pass_over) {
                passed_over = passed_over || !found;
                continue;
            }
            const std::uint32_t kinds = params != nullptr ? building->SlotKindsIn(commodity_count, kind_table, entry.slot) : 0u;
            // Worked out for closed buildings too, since the branches below use it to tell a
            // closed beach from a building that is merely shut.
            const bool usable = UsableWithKinds(*building, kinds, grid);
            if (building->open_status == kOpen && usable) {
                const double jitter = static_cast<double>(foundation::GameRand()) / 32767.0 * -kJitter;
                const auto d = static_cast<double>(std::abs(search.column - entry.column) +
                                                   std::abs(search.row - entry.row));
                const double total = jitter + (1.0 - d * kTileStep) +
                                     building->ProviderScoreOfKinds(entry.slot, search.sex, kinds) + kBias;
                // The best total is kept as a float but compared as a double, just as in
                // ScanShortWay, so an entry wins or loses the same on either way.
                if (total > static_cast<double>(best)) {
                    id = entry.building;
                    slot = entry.slot;
                    found = true;
                    best = static_cast<float>(total);
                }
            } else if (building->IsUserOrPowerClosedDuringHours()) {
                // The id may name a closed building while found stays false. The last such
                // building stands until an open one is found.
                if (!found) {
                    id = entry.building;
                }
                ++result.closed;
                building->AddThought(Text(WithDigit("GUEST_THOUGHT_CLOSED_" + building->definition->key)),
                                     search.guest);
            } else if (usable) {
                // The building is shut for some other reason and its slot would serve. It gets no
                // thought and isn't counted, only the flag tells of it.
                passed_over = true;
            } else {
                // A closed beach ranks lowest: it names its building only while nothing was found
                // and no closed building was counted.
                if (!found && result.closed == 0) {
                    id = entry.building;
                    slot = entry.slot;
                }
                ++result.beach_closed;
                const std::int32_t commodity = building->SlotCommodity(entry.slot);
                const std::string key = commodity >= 0 ? params->GetCommodityName(commodity) : std::string();
                building->AddThought(Text(WithDigit("GUEST_THOUGHT_BEACH_CLOSED_" + key)), search.guest);
            }
            if (short_way) {
                // The long way may have drawn for the jitter or a thought, so the scan must go on
                // from the new state. The turns that end early made no draw, so their copy is
                // still right.
                scan.rand_state = *rand.state;
            }
        }
        if (short_way) {
            *rand.state = scan.rand_state;
            *rand.calls += scan.draws;
            // The scan bypassed the functions that count, so its draws, usable tests and scores
            // are added here in one go. A load and a store are enough in place of an atomic
            // addition because the searches run on one thread.
            usable_counter.calls.store(usable_counter.calls.load(std::memory_order_relaxed) + scan.draws,
                                       std::memory_order_relaxed);
            CountProviderScores(scan.draws);
        }
        // Being passed over matters only when the guest ends up with nothing.
        if (found) {
            passed_over = false;
        }
        result.id = id;
        result.slot = slot;
        result.found = found;
        result.passed_over = passed_over;
        result.always_zero = 0;
    }
    if (g_find_hook != nullptr) {
        // The values follow the field order of ProviderSearchRecord; many are plain integers, so a
        // swapped pair would still compile. The family is the one asked for, before clamping.
        g_find_hook({search.sex, search.family, &search, search.pass_over, search.guest, search.column, search.row,
                     closed_in, beach_closed_in, result.id, result.slot, result.closed, result.beach_closed,
                     result.always_zero, result.found, result.passed_over, this});
    }
    return result.id;
}

bool Providers::IsSlotUsable(std::int32_t building_id, std::int32_t slot) {
    const Building* building = FindBuilding(building_id);
    if (building == nullptr) {
        // UsableWithKinds does the counting for a building that exists, so a missing one is
        // counted here and each call counts once.
        usable_counter.Bump();
        return false;
    }
    return SlotUsable(*building, slot);
}

bool Providers::SlotUsable(const Building& building, std::int32_t slot) {
    return UsableWithKinds(building, building.SlotKinds(slot), game::GameContext::Get().grid);
}

bool Providers::UsableWithKinds(const Building& building, std::uint32_t kinds, const object::Grid* grid) {
    usable_counter.BumpOnOneThread();
    // Only rentals depend on the beach; any other slot is usable wherever its building stands.
    if ((kinds & slot_kinds::kRental) == 0) {
        return true;
    }
    if (grid == nullptr) {
        return false;
    }
    const std::int32_t area = grid->GetBeachAreaOfPoint(building.GetPosition());
    // The lower bound is tested before the cast, as a negative index would turn into a huge
    // unsigned one. A rental outside every beach area is not usable.
    return area >= 0 && static_cast<std::size_t>(area) < grid->beach_areas().size() &&
           !grid->beach_areas()[static_cast<std::size_t>(area)].closed;
}

void Providers::ReplaceList(std::size_t family, std::vector<ProviderEntry> list) {
    if (family < kProviderFamilies) {
        lists_[family] = std::move(list);
        // The look-up key doesn't change with the list, so it has to be dropped by hand. stamp_
        // and hash_ are left alone, and Rebuild therefore keeps the new list until the buildings
        // change.
        resolved_[family].valid = false;
    }
}

// Returns the hook that was set before, so a caller can put it back.
FindProviderHook Providers::SetFindProviderHook(FindProviderHook hook) { return std::exchange(g_find_hook, hook); }

std::int32_t Providers::MissedDesires(std::int32_t family) const {
    // An index out of range reads as 0 and is not clamped as in FindProvider, so it can't show
    // another family's count.
    return family >= 0 && static_cast<std::size_t>(family) < kProviderFamilies
               ? unserved_[static_cast<std::size_t>(family)]
               : 0;
}

void Providers::SetMissedDesires(std::int32_t family, std::int32_t count) {
    if (family >= 0 && static_cast<std::size_t>(family) < kProviderFamilies) {
        unserved_[static_cast<std::size_t>(family)] = count;
    }
}

namespace {

std::unique_ptr<world::WorldProviders> MakeProviders() {
    auto providers = std::make_unique<Providers>();
    providers->Rebuild();
    return providers;
}

Providers* WorldTable() {
    world::World* world = detail::CurrentWorld();
    // Null as well when the world's providers are of another class, so callers have one case to
    // check.
    return world != nullptr ? dynamic_cast<Providers*>(world->providers()) : nullptr;
}

// A full rebuild of the world's table from scratch, then back to the table as it was.
void DriveRebuild(std::int32_t) {
    Providers* table = WorldTable();
    if (table == nullptr) {
        foundation::LogPrint("autotest: FAILED call-drive commodity-providers-rebuild: no world");
        return;
    }
    // While it lives, this table is the managers' registered one; its destructor puts the former
    // back when the function ends. The world's own table is only read.
    Providers fresh;
    fresh.Rebuild();
    // With the buildings unchanged, the second call takes the early return, so both paths of
    // Rebuild are run.
    fresh.Rebuild();
    for (std::size_t family = 0; family < kProviderFamilies; ++family) {
        if (fresh.List(family).size() != table->List(family).size() && table->built()) {
            foundation::LogPrint("autotest: commodity-providers-rebuild: family %zu has %zu entries, the table %zu",
                                 family, fresh.List(family).size(), table->List(family).size());
        }
    }
}

// Every slot of every building, with each beach area closed and open in turn.
void DriveSlotUsable(std::int32_t) {
    const object::Manager* objects = game::GameContext::Get().objects;
    object::Grid* grid = game::GameContext::Get().grid;
    if (detail::CurrentWorld() == nullptr || objects == nullptr || objects->buildings().empty()) {
        foundation::LogPrint("autotest: FAILED call-drive commodity-providers-is-slot-usable: no world");
        return;
    }
    // The flags are saved by area index and put back by the same index, so the areas must not
    // change in number or order during the run.
    std::vector<bool> closed;
    if (grid != nullptr) {
        for (const object::GridArea& area : grid->beach_areas()) {
            closed.push_back(area.closed);
        }
    }
    // A rental's answer hangs on its area's flag, so each slot is asked once with the beaches open
    // and once with them closed.
    for (const bool state : {false, true}) {
        if (grid != nullptr) {
            for (object::GridArea& area : grid->beach_areas()) {
                area.closed = state;
            }
        }
        for (const object::Base* building : objects->buildings()) {
            for (std::int32_t slot = 0; slot < static_cast<std::int32_t>(kCommoditySlots); ++slot) {
                Providers::IsSlotUsable(building->id, slot);
            }
        }
    }
    if (grid != nullptr) {
        for (std::size_t i = 0; i < closed.size(); ++i) {
            grid->beach_areas()[i].closed = closed[i];
        }
    }
}

// Every slot's price and reference price, with prices and beers varied and put back.
void DriveSlotPrice(std::int32_t) {
    const object::Manager* objects = game::GameContext::Get().objects;
    if (detail::CurrentWorld() == nullptr || objects == nullptr || objects->buildings().empty()) {
        foundation::LogPrint("autotest: FAILED call-drive building-get-slot-price: no world");
        return;
    }
    const content::WorldParams* params = Params();
    for (object::Base* object : objects->buildings()) {
        Building* building = AsBuilding(object);
        if (building == nullptr) {
            continue;
        }
        // This is a copy, not a reference, so the loop can overwrite the prices and the copy can
        // restore them.
        const auto prices = building->commodity_price;
        const std::int32_t beer = building->beer;
        const std::int32_t beers = params != nullptr ? params->beer_count : 0;
        // The pass with beer -1 runs even without any beers. With five beers the passes are -1, 0
        // and 1, and the prices 1.5, 3.0 and 4.5.
        for (std::int32_t pass = -1; pass < std::min(beers, 2); ++pass) {
            building->beer = pass;
            for (std::size_t slot = 0; slot < kCommoditySlots; ++slot) {
                building->commodity_price[slot] = static_cast<float>(pass + 2) * 1.5f;
                building->GetSlotPrice(static_cast<std::int32_t>(slot));
                building->ComputeSlotReferencePrice(static_cast<std::int32_t>(slot));
            }
        }
        building->commodity_price = prices;
        building->beer = beer;
    }
}

}  // namespace

bool Providers::Install() {
    // The present set is read first and only its providers entry replaced, so factories installed
    // for other parts stay.
    world::WorldPartFactories factories = world::GetWorldPartFactories();
    factories.providers = &MakeProviders;
    world::SetWorldPartFactories(factories);
    return RegisterProviderTestDrives();
}

bool RegisterProviderTestDrives() {
    foundation::SetCounterDriver("objects.providers-rebuild", &DriveRebuild);
    foundation::SetCounterDriver("objects.providers-is-slot-usable", &DriveSlotUsable);
    foundation::SetCounterDriver("objects.building-get-slot-price", &DriveSlotPrice);
    return true;
}

}  // namespace tdm::building
