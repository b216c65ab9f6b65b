/*
 * Holds the gameplay tables of a world and answers queries on them by key and by id. Construct
 * makes a block, publishes it through g_current and fills it from the active data pack; the
 * destructor withdraws it. Queries go through the Table template, which binds one list to its
 * count and limits access to the visible records. Key lookups add an IdLookup, which counts the
 * call and decides what an unknown key does, while getters by id treat a bad id as a broken
 * invariant. A driver at the end walks the current block through the counted lookups and getters.
 */
#include "content/WorldParams.h"

#include <algorithm>
#include <string>
#include <utility>

#include "content/CatalogReader.h"
#include "content/ContentCounters.h"
#include "content/GuestSet.h"
#include "foundation/AsciiCase.h"
#include "foundation/Counter.h"
#include "foundation/DataPack.h"
#include "foundation/Fatal.h"
#include "foundation/FatalInvariant.h"

namespace tdm::content {

namespace {

using foundation::Counter;

// The block that WorldParams::Get returns; owned by the world.
WorldParams* g_current = nullptr;

// Construct and Destroy bump these two; the destructor does not, so a block that dies without
// Destroy is not counted as destructed.
Counter g_construct{counters::kWorldParamsConstruct};
Counter g_destruct{counters::kWorldParamsDestruct};

// Bumped through the pointer in each IdLookup, one per call to the matching key lookup, whether or
// not the key is found.
Counter g_get_beer_id{counters::kGetBeerId};
Counter g_get_building_id{counters::kGetBuildingId};
Counter g_get_commodity_family_id{counters::kGetCommodityFamilyId};
Counter g_get_commodity_id{counters::kGetCommodityId};
Counter g_get_event_id{counters::kGetEventId};
Counter g_get_fine_id{counters::kGetFineId};
Counter g_get_guest_id{counters::kGetGuestId};
Counter g_get_scenery_id{counters::kGetSceneryId};
Counter g_get_staff_id{counters::kGetStaffId};
Counter g_get_table_id{counters::kGetTableId};
Counter g_get_vehicle_id{counters::kGetVehicleId};

// Bumped by the getters themselves, before the id is checked. The Find functions and the
// CommodityAt, BeerAt and EventAt accessors do not touch them.
Counter g_get_beer_definition{counters::kGetBeerDefinition};
Counter g_get_building_def{counters::kGetBuildingDef};
Counter g_get_building_key{counters::kGetBuildingKey};
Counter g_get_commodity_name{counters::kGetCommodityName};
Counter g_get_commodity_display_name{counters::kGetCommodityDisplayName};
Counter g_get_commodity_family_of{counters::kGetCommodityFamilyOf};
Counter g_get_event_definition{counters::kGetEventDefinition};
Counter g_get_fine_record{counters::kGetFineRecord};
Counter g_get_guest_definition{counters::kGetGuestDefinition};
Counter g_get_scenery_def{counters::kGetSceneryDef};
Counter g_get_staff_definition{counters::kGetStaffDefinition};
Counter g_get_table_definition{counters::kGetTableDefinition};
Counter g_get_vehicle_definition{counters::kGetVehicleDefinition};

// One table of the block: its list and its count, by member pointer.
template <auto kList, auto kCount>
struct Table {
    // The records the lookups and getters see: the first `count`, never past the list.
    static std::size_t Visible(const WorldParams& block) {
        // A negative count is raised to 0 before the cast, which would otherwise turn it into a
        // huge number. With a list of 3 records, a count of 5 gives 3, a count of 2 gives 2 and a
        // count of -1 gives 0.
        return std::min<std::size_t>(static_cast<std::size_t>(std::max(block.*kCount, 0)),
                                     (block.*kList).size());
    }

    // The visible count in the signed type of the ids, so that callers can compare and loop
    // without casts.
    static std::int32_t Count(const WorldParams& block) { return static_cast<std::int32_t>(Visible(block)); }

    // Does no range check: the caller keeps index between 0 and Count - 1.
    static const std::string& KeyAt(const WorldParams& block, std::int32_t index) {
        return (block.*kList)[static_cast<std::size_t>(index)].key;
    }

    // The record's own id field of the first key match; -1 when none.
    static std::int32_t Find(const WorldParams& block, std::string_view key) {
        const auto& list = block.*kList;
        const std::size_t visible = Visible(block);
        // A linear scan in list order, so the first of several records with the same key wins.
        // Letter case is ignored for ASCII only.
        for (std::size_t i = 0; i < visible; ++i) {
            // Returns the stored id, not the position i; the two agree only as long as the loaded
            // ids follow the list order.
            if (foundation::EqualsIgnoringAsciiCase(list[i].key, key)) return list[i].id;
        }
        return -1;
    }

    // The record with this id, or a broken invariant naming `getter`.
    template <typename Block>
    static auto& At(Block& block, std::int32_t id, const char* getter) {
        // Here the id is used as a position in the list. The sign is tested before the cast,
        // because -1 would become a very large index.
        if (id < 0 || static_cast<std::size_t>(id) >= Visible(block)) {
            // For id 3 in a table of 3 records the text is "id 3 outside the table's 3 records".
            const std::string message = "id " + std::to_string(id) + " outside the table's " +
                                        std::to_string(Visible(block)) + " records";
            foundation::FatalInvariant(getter, message.c_str());
        }
        // Reached only with a valid id, which relies on FatalInvariant not returning. Block
        // decides the constness of the result, so one function serves both the const getters and
        // the mutable accessors.
        return (block.*kList)[static_cast<std::size_t>(id)];
    }
};

using BeerTable = Table<&WorldParams::beers, &WorldParams::beer_count>;
using BuildingTable = Table<&WorldParams::buildings, &WorldParams::building_count>;
using CommodityFamilyTable = Table<&WorldParams::commodity_families, &WorldParams::commodity_family_count>;
using CommodityTable = Table<&WorldParams::commodities, &WorldParams::commodity_count>;
using EventTable = Table<&WorldParams::events, &WorldParams::event_count>;
using FineTable = Table<&WorldParams::fines, &WorldParams::fine_count>;
using GuestTable = Table<&WorldParams::guests, &WorldParams::guest_count>;
using SceneryTable = Table<&WorldParams::scenery, &WorldParams::scenery_count>;
using StaffTable = Table<&WorldParams::staff, &WorldParams::staff_count>;
using TableTable = Table<&WorldParams::tables, &WorldParams::table_count>;
using VehicleTable = Table<&WorldParams::vehicles, &WorldParams::vehicle_count>;

// What the eleven key lookups share: the counter, the table's find, the noun
// of the failure message (null: an unknown key gives id 0), and the count and
// key-at functions the self-test driver walks.
struct IdLookup {
    Counter* counter;
    // Plain function pointers erase the table's type, so that lookups over different record types
    // fit in one array for the driver.
    std::int32_t (*find)(const WorldParams&, std::string_view);
    const char* noun;
    std::int32_t (*count)(const WorldParams&);
    const std::string& (*key_at)(const WorldParams&, std::int32_t);

    static std::int32_t Find(const IdLookup& lookup, const WorldParams& block, std::string_view key) {
        lookup.counter->Bump();
        const std::int32_t id = lookup.find(block, key);
        // Any negative id counts as not found, including one stored in a record.
        if (id >= 0) return id;
        if (lookup.noun == nullptr) return 0;
        // A string_view need not end in a null character, and %s needs one, so the key is copied
        // into a string first.
        const std::string text(key);
        // The last statement of a function that returns a value: it relies on FatalError not
        // returning.
        foundation::FatalError("Unrecognized %s \"%s\" in the gameplay data", lookup.noun, text.c_str());
    }
};

template <typename T>
constexpr IdLookup MakeLookup(Counter& counter, const char* noun) {
    // Taking the find, count and key-at functions from the same T keeps a lookup from mixing two
    // tables.
    return IdLookup{&counter, &T::Find, noun, &T::Count, &T::KeyAt};
}

// Each constant pairs a table with its own counter and noun. A counter passed to the wrong line
// would still compile and would count the calls under another lookup's name.
const IdLookup kBeerLookup = MakeLookup<BeerTable>(g_get_beer_id, "beer");
const IdLookup kBuildingLookup = MakeLookup<BuildingTable>(g_get_building_id, "building type");
const IdLookup kCommodityFamilyLookup =
    MakeLookup<CommodityFamilyTable>(g_get_commodity_family_id, "commodity family");
const IdLookup kCommodityLookup = MakeLookup<CommodityTable>(g_get_commodity_id, "commodity");
const IdLookup kEventLookup = MakeLookup<EventTable>(g_get_event_id, "event");
const IdLookup kFineLookup = MakeLookup<FineTable>(g_get_fine_id, "fine");
const IdLookup kGuestLookup = MakeLookup<GuestTable>(g_get_guest_id, "guest type");
// The one lookup without a noun: an unknown scenery key gives 0 instead of ending the program.
// Callers cannot tell that 0 from the id of a record numbered 0.
const IdLookup kSceneryLookup = MakeLookup<SceneryTable>(g_get_scenery_id, nullptr);
const IdLookup kStaffLookup = MakeLookup<StaffTable>(g_get_staff_id, "staff type");
const IdLookup kTableLookup = MakeLookup<TableTable>(g_get_table_id, "table type");
const IdLookup kVehicleLookup = MakeLookup<VehicleTable>(g_get_vehicle_id, "vehicle type");

// A guest-set key that cannot leave the guests folder: lower-case ASCII
// letters, digits, '-' and '_', not empty. The fifteen sets the campaign and
// the sandboxes name (campaign_01 .. campaign_12, sandbox_easy,
// sandbox_medium, sandbox_hard) are all of this form.
bool IsAcceptedGuestSetKey(std::string_view key) {
    // The empty test is needed because all_of is true for an empty range. "sandbox_easy" passes;
    // "Sandbox_easy" fails on its capital, and a key with a dot, slash or space fails as well.
    return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

}  // namespace

WorldParams::WorldParams() = default;

WorldParams::~WorldParams() {
    // Clears the pointer only if it still names this block, so destroying a temporary or a
    // replaced block leaves the current one in place.
    if (g_current == this) g_current = nullptr;
}

// Moves carry the tables but not the role of current block: g_current holds an address and still
// names the object it named before the move.
WorldParams::WorldParams(WorldParams&&) noexcept = default;
WorldParams& WorldParams::operator=(WorldParams&&) noexcept = default;

std::unique_ptr<WorldParams> WorldParams::Construct(std::string_view guest_set_key) {
    g_construct.Bump();
    auto block = std::make_unique<WorldParams>();
    // Published before anything is loaded, so code that calls Get during the reads below sees this
    // block, still being filled.
    g_current = block.get();
    // Clear assigns into the block, so its address, and with it g_current, stays valid.
    Clear(*block);

    const std::filesystem::path pack_root = foundation::ActivePackRoot();
    std::string error;
    // The catalogue comes first and the guest set is then read into the same block. The error text
    // is completed here with the advice to import the data again.
    if (!ReadBuildingCatalog(pack_root, *block, error)) {
        foundation::FatalError("Building catalog: %s. Import the game data again", error.c_str());
    }
    const std::string key(guest_set_key);
    // Checked before the key reaches ReadGuestSet. A rejected key ends the program with its own
    // message, even if the catalogue was read without trouble.
    if (!IsAcceptedGuestSetKey(key)) foundation::FatalError("Unrecognized guest list: %s", key.c_str());
    if (!ReadGuestSet(pack_root, key, *block, error)) {
        foundation::FatalError("Guest set: %s. Import the game data again", error.c_str());
    }
    return block;
}

// Null until a block is constructed or set, and again once the current one is destroyed. The
// pointer does not own the block.
WorldParams* WorldParams::Get() {
    return g_current;
}

WorldParams* WorldParams::SetCurrent(WorldParams* block) {
    // Hands back the previous block, so that a caller can install another one for a while and then
    // restore the first. Null is accepted and leaves no current block. Ownership does not change
    // on either side.
    return std::exchange(g_current, block);
}

// Takes ownership, so the caller's pointer is empty afterwards. The destructor that reset runs
// also clears g_current if it names this block. A null block is still counted.
void WorldParams::Destroy(std::unique_ptr<WorldParams> block) {
    g_destruct.Bump();
    block.reset();
}

void WorldParams::Clear(WorldParams& block) {
    // Every member gets its default value from a fresh block. The destructor of `empty` leaves
    // g_current alone, since that names another object.
    WorldParams empty;
    block = std::move(empty);
}

// This and the key lookups below differ only in the IdLookup they pass. Apart from scenery, an
// unknown key does not return, so their callers need no check for a missing id.
std::int32_t WorldParams::GetBeerId(std::string_view key) const {
    return IdLookup::Find(kBeerLookup, *this, key);
}
std::int32_t WorldParams::GetBuildingId(std::string_view key) const {
    return IdLookup::Find(kBuildingLookup, *this, key);
}
std::int32_t WorldParams::GetCommodityFamilyId(std::string_view key) const {
    return IdLookup::Find(kCommodityFamilyLookup, *this, key);
}
std::int32_t WorldParams::GetCommodityId(std::string_view key) const {
    return IdLookup::Find(kCommodityLookup, *this, key);
}
std::int32_t WorldParams::GetEventId(std::string_view key) const {
    return IdLookup::Find(kEventLookup, *this, key);
}
std::int32_t WorldParams::GetFineId(std::string_view key) const {
    return IdLookup::Find(kFineLookup, *this, key);
}
std::int32_t WorldParams::GetGuestId(std::string_view key) const {
    return IdLookup::Find(kGuestLookup, *this, key);
}
std::int32_t WorldParams::GetSceneryId(std::string_view key) const {
    return IdLookup::Find(kSceneryLookup, *this, key);
}
std::int32_t WorldParams::GetStaffId(std::string_view key) const {
    return IdLookup::Find(kStaffLookup, *this, key);
}
std::int32_t WorldParams::GetTableId(std::string_view key) const {
    return IdLookup::Find(kTableLookup, *this, key);
}
std::int32_t WorldParams::GetVehicleId(std::string_view key) const {
    return IdLookup::Find(kVehicleLookup, *this, key);
}

const BeerDefinition& WorldParams::GetBeerDefinition(std::int32_t id) const {
    g_get_beer_definition.Bump();
    return BeerTable::At(*this, id, "WorldParams::GetBeerDefinition");
}

const BuildingDefinition& WorldParams::GetBuildingDef(std::int32_t id) const {
    g_get_building_def.Bump();
    return BuildingTable::At(*this, id, "WorldParams::GetBuildingDef");
}

const std::string& WorldParams::GetBuildingKey(std::int32_t id) const {
    g_get_building_key.Bump();
    // The checked lookup runs first and the key is taken from its result, so a bad id is reported
    // under this getter's name and not as GetBuildingDef.
    return BuildingTable::At(*this, id, "WorldParams::GetBuildingKey").key;
}

const std::string& WorldParams::GetCommodityName(std::int32_t id) const {
    g_get_commodity_name.Bump();
    // Returns the record's key, the text that GetCommodityId accepts; the name field comes from
    // GetCommodityDisplayName.
    return CommodityTable::At(*this, id, "WorldParams::GetCommodityName").key;
}

const std::string& WorldParams::GetCommodityDisplayName(std::int32_t id) const {
    g_get_commodity_display_name.Bump();
    return CommodityTable::At(*this, id, "WorldParams::GetCommodityDisplayName").name;
}

std::int32_t WorldParams::GetCommodityFamilyOf(std::int32_t id) const {
    g_get_commodity_family_of.Bump();
    return CommodityTable::At(*this, id, "WorldParams::GetCommodityFamilyOf").family;
}

namespace {

// The record at the id the key's record names; null for no key or an id past the table.
template <typename T>
auto FindRecord(const WorldParams& block, std::string_view key) -> decltype(&T::At(block, 0, "")) {
    const std::int32_t id = T::Find(block, key);
    // T::Find returns a stored id that need not lie inside the table, so both ends are checked: -1
    // for no match, and for example id 7 in a table of 5 records, give null.
    if (id < 0 || id >= T::Count(block)) {
        return nullptr;
    }
    // The id is in range here, so the failure branch of At cannot run and the empty getter name is
    // never shown.
    return &T::At(block, id, "");
}

}  // namespace

// The quiet counterpart of GetBuildingId followed by GetBuildingDef: an unknown key gives null
// instead of ending the program, and no counter moves.
const BuildingDefinition* WorldParams::FindBuildingDef(std::string_view key) const {
    return FindRecord<BuildingTable>(*this, key);
}

const TableDefinition* WorldParams::FindTableDef(std::string_view key) const {
    return FindRecord<TableTable>(*this, key);
}

std::int32_t WorldParams::FindCommodityFamilyId(std::string_view key) const {
    const auto count = static_cast<std::size_t>(std::max(commodity_family_count, 0));
    // The same bounds as Table::Visible, with both limits tested in the loop: a count above the
    // list size stops at the end of the list. An unknown key gives -1, where GetCommodityFamilyId
    // would end the program.
    for (std::size_t i = 0; i < count && i < commodity_families.size(); ++i) {
        if (foundation::EqualsIgnoringAsciiCase(commodity_families[i].key, key)) {
            return commodity_families[i].id;
        }
    }
    return -1;
}

const BeerDefinition& WorldParams::BeerOrNone(std::int32_t id) const {
    // One default record shared by all calls, so the returned reference stays valid after the
    // function ends.
    static const BeerDefinition kNoBeer{};
    // Only -1 means no beer. Any other id takes the counted getter, where -2 or an id past the
    // table breaks the invariant.
    return id == -1 ? kNoBeer : GetBeerDefinition(id);
}

const EventDefinition& WorldParams::GetEventDefinition(std::int32_t id) const {
    g_get_event_definition.Bump();
    return EventTable::At(*this, id, "WorldParams::GetEventDefinition");
}

const FineRecord& WorldParams::GetFineRecord(std::int32_t id) const {
    g_get_fine_record.Bump();
    return FineTable::At(*this, id, "WorldParams::GetFineRecord");
}

const GuestDefinition& WorldParams::GetGuestDefinition(std::int32_t id) const {
    g_get_guest_definition.Bump();
    return GuestTable::At(*this, id, "WorldParams::GetGuestDefinition");
}

const SceneryDefinition& WorldParams::GetSceneryDef(std::int32_t id) const {
    g_get_scenery_def.Bump();
    return SceneryTable::At(*this, id, "WorldParams::GetSceneryDef");
}

const StaffDefinition& WorldParams::GetStaffDefinition(std::int32_t id) const {
    g_get_staff_definition.Bump();
    return StaffTable::At(*this, id, "WorldParams::GetStaffDefinition");
}

const TableDefinition& WorldParams::GetTableDefinition(std::int32_t id) const {
    g_get_table_definition.Bump();
    return TableTable::At(*this, id, "WorldParams::GetTableDefinition");
}

const VehicleDefinition& WorldParams::GetVehicleDefinition(std::int32_t id) const {
    g_get_vehicle_definition.Bump();
    return VehicleTable::At(*this, id, "WorldParams::GetVehicleDefinition");
}

// Gives write access to the record in place. Const and mutable versions share the range check and
// the reported name, and neither is counted.
CommodityDefinition& WorldParams::CommodityAt(std::int32_t id) {
    return CommodityTable::At(*this, id, "WorldParams::CommodityAt");
}
const CommodityDefinition& WorldParams::CommodityAt(std::int32_t id) const {
    return CommodityTable::At(*this, id, "WorldParams::CommodityAt");
}
BeerDefinition& WorldParams::BeerAt(std::int32_t id) {
    return BeerTable::At(*this, id, "WorldParams::BeerAt");
}
const BeerDefinition& WorldParams::BeerAt(std::int32_t id) const {
    return BeerTable::At(*this, id, "WorldParams::BeerAt");
}
EventDefinition& WorldParams::EventAt(std::int32_t id) {
    return EventTable::At(*this, id, "WorldParams::EventAt");
}
const EventDefinition& WorldParams::EventAt(std::int32_t id) const {
    return EventTable::At(*this, id, "WorldParams::EventAt");
}

void WorldParamsCallDriver(std::int32_t passes) {
    const WorldParams* block = WorldParams::Get();
    // Without a current block there is nothing to walk, and the driver returns without bumping a
    // counter.
    if (block == nullptr) return;
    static const IdLookup* const kLookups[] = {
        &kCommodityFamilyLookup, &kCommodityLookup, &kBuildingLookup,
        &kEventLookup,           &kBeerLookup,      &kFineLookup,
        &kStaffLookup,           &kGuestLookup,     &kVehicleLookup,
        &kTableLookup,           &kSceneryLookup,
    };
    // Calls with ids 0 to count - 1, which is exactly the range At accepts; a count of 0 makes no
    // call.
    const auto each = [](std::int32_t count, auto&& call) {
        for (std::int32_t id = 0; id < count; ++id) call(id);
    };
    // At least one pass runs, even for 0 or a negative number.
    for (std::int32_t pass = 0; pass < std::max(passes, 1); ++pass) {
        for (const IdLookup* lookup : kLookups) {
            // Each visible record's own key is looked up, so every search has a match and no
            // unknown-key failure can arise. The scan starts from the front each time, so a table
            // of 100 records with distinct keys costs 5050 comparisons per pass.
            each(lookup->count(*block),
                 [&](std::int32_t id) { (void)IdLookup::Find(*lookup, *block, lookup->key_at(*block, id)); });
        }
        // Counted once for the three commodity getters that follow; the loops change nothing in
        // the block.
        const std::int32_t commodities = CommodityTable::Count(*block);
        each(commodities, [&](std::int32_t id) { (void)block->GetCommodityName(id); });
        each(commodities, [&](std::int32_t id) { (void)block->GetCommodityFamilyOf(id); });
        each(commodities, [&](std::int32_t id) { (void)block->GetCommodityDisplayName(id); });
        each(FineTable::Count(*block), [&](std::int32_t id) { (void)block->GetFineRecord(id); });
        each(GuestTable::Count(*block), [&](std::int32_t id) { (void)block->GetGuestDefinition(id); });
        each(EventTable::Count(*block), [&](std::int32_t id) { (void)block->GetEventDefinition(id); });
        each(BeerTable::Count(*block), [&](std::int32_t id) { (void)block->GetBeerDefinition(id); });
        const std::int32_t buildings = BuildingTable::Count(*block);
        each(buildings, [&](std::int32_t id) { (void)block->GetBuildingDef(id); });
        each(buildings, [&](std::int32_t id) { (void)block->GetBuildingKey(id); });
        each(StaffTable::Count(*block), [&](std::int32_t id) { (void)block->GetStaffDefinition(id); });
        each(VehicleTable::Count(*block), [&](std::int32_t id) { (void)block->GetVehicleDefinition(id); });
        each(TableTable::Count(*block), [&](std::int32_t id) { (void)block->GetTableDefinition(id); });
        each(SceneryTable::Count(*block), [&](std::int32_t id) { (void)block->GetSceneryDef(id); });
    }
}

bool InstallWorldParamsCallDriver() {
    // Registers the driver under the building lookup's counter alone, although a run of it
    // exercises the other lookups and the getters too. The result is that of SetCounterDriver.
    return foundation::SetCounterDriver(counters::kGetBuildingId, &WorldParamsCallDriver);
}

}  // namespace tdm::content
