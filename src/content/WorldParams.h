// The world parameter tables ("gameplay data"): every catalogue table of the
// active pack, the guest types of the scenario's guest set and the pools of
// guest names, in one block.
//
// A world builds its block once with WorldParams::Construct, owns it and frees
// it with WorldParams::Destroy. The module keeps one non-owning pointer to the
// current block, which WorldParams::Get returns to every simulation subsystem
// (null while no world exists). Blocks made with std::make_unique (the
// catalogue and guest-set readers' scratch blocks) start all zero and are
// never current unless Construct made them so.
//
// The block has four parts: thirteen table counts, a name table of 880 slots
// of 64 bytes, three name pool counts and fourteen definition lists whose
// index is each record's id. After a read every count equals its list's
// length. Moving one block into another copies the counts and the name table
// and hands the lists over.
//
// Key lookups fold ASCII case and search only the first `count` records of
// their table; an unknown key is a fatal error naming the table (scenery: id
// 0). Record getters take ids that come from lookups, records or saved worlds;
// an id outside 0 .. count - 1 stops the program through FatalInvariant with
// the getter's name instead of reading outside the table. Records are handed
// out by reference and stay valid until the block is cleared, destroyed or
// read into again. Main thread only; the counters are atomic.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/BuildingDefinition.h"
#include "content/CatalogRecords.h"
#include "content/GuestDefinition.h"
#include "content/SceneryDefinition.h"
#include "content/StaffDefinition.h"
#include "content/TableDefinition.h"
#include "content/VehicleDefinition.h"

namespace tdm::content {

// The name table: three pools of text-table keys, each slot a zero-terminated
// text of at most 63 bytes; slots beyond a pool's count are zero.
inline constexpr std::size_t kNameSlotCount = 880;
inline constexpr std::size_t kNameSlotBytes = 64;
inline constexpr std::size_t kMaleNameFirstSlot = 0;
inline constexpr std::size_t kMaleNameCapacity = 140;
inline constexpr std::size_t kFemaleNameFirstSlot = 140;
inline constexpr std::size_t kFemaleNameCapacity = 140;
inline constexpr std::size_t kSurnameFirstSlot = 280;
inline constexpr std::size_t kSurnameCapacity = 600;
using NameSlot = std::array<char, kNameSlotBytes>;

class WorldParams {
public:
    WorldParams();
    // Resets the current instance when this block is the current one.
    ~WorldParams();
    WorldParams(WorldParams&&) noexcept;
    WorldParams& operator=(WorldParams&&) noexcept;
    WorldParams(const WorldParams&) = delete;
    WorldParams& operator=(const WorldParams&) = delete;

    // Builds a block from the active pack's catalogue and the guest set `guest_set_key`
    // (the scenario's "guests" value) and makes it current before anything is
    // read. The key must be one of the fifteen known sets, or a non-empty text
    // of lower-case ASCII letters, digits, '-' and '_'. Every failure ends the
    // program through FatalError: "Building catalog: %s. Import the game data
    // again", "Unrecognized guest list: %s", "Guest set: %s. Import the game
    // data again". The catalogue is read before the key is looked at.
    [[nodiscard]] static std::unique_ptr<WorldParams> Construct(std::string_view guest_set_key);
    // The current block; null when none exists.
    static WorldParams* Get();
    // Makes `block` the current one (null: none) and returns the one it
    // replaced; a block freed while current still resets it. For tests that
    // build their own tables.
    static WorldParams* SetCurrent(WorldParams* block);
    // Bumps "world.params-destruct", then frees the block (null is allowed);
    // the current instance becomes null when it was this block.
    static void Destroy(std::unique_ptr<WorldParams> block);
    // Zeroes the counts, the name table and the pool counts and empties every list.
    static void Clear(WorldParams& block);

    // Key to id, case-insensitive for ASCII letters. Each bumps its counter;
    // an unknown key ends the program through FatalError with
    // "Unrecognized <table> \"<key>\" in the gameplay data".
    std::int32_t GetBeerId(std::string_view key) const;
    std::int32_t GetBuildingId(std::string_view key) const;
    std::int32_t GetCommodityFamilyId(std::string_view key) const;
    std::int32_t GetCommodityId(std::string_view key) const;
    std::int32_t GetEventId(std::string_view key) const;
    std::int32_t GetFineId(std::string_view key) const;
    std::int32_t GetGuestId(std::string_view key) const;
    // An unknown scenery key gives 0 (also the id of the first scenery
    // record), without a message: content relies on it.
    std::int32_t GetSceneryId(std::string_view key) const;
    std::int32_t GetStaffId(std::string_view key) const;
    std::int32_t GetTableId(std::string_view key) const;
    std::int32_t GetVehicleId(std::string_view key) const;

    // Record getters by id; each bumps its counter and stops the program
    // through FatalInvariant("WorldParams::<getter>", ...) for an id outside
    // 0 .. count - 1 of its table.
    const BeerDefinition& GetBeerDefinition(std::int32_t id) const;
    const BuildingDefinition& GetBuildingDef(std::int32_t id) const;
    const std::string& GetBuildingKey(std::int32_t id) const;
    const std::string& GetCommodityName(std::int32_t id) const;         // the key
    const std::string& GetCommodityDisplayName(std::int32_t id) const;  // the name
    std::int32_t GetCommodityFamilyOf(std::int32_t id) const;
    const EventDefinition& GetEventDefinition(std::int32_t id) const;
    const FineRecord& GetFineRecord(std::int32_t id) const;
    const GuestDefinition& GetGuestDefinition(std::int32_t id) const;
    const SceneryDefinition& GetSceneryDef(std::int32_t id) const;
    const StaffDefinition& GetStaffDefinition(std::int32_t id) const;
    const TableDefinition& GetTableDefinition(std::int32_t id) const;
    const VehicleDefinition& GetVehicleDefinition(std::int32_t id) const;

    // Lookups without an error: the id of the family with the key (ASCII
    // case ignored), -1 when none has it; the beer of an id, the all-zero
    // record for -1 (no beer). Other ids as the getters.
    std::int32_t FindCommodityFamilyId(std::string_view key) const;
    const BeerDefinition& BeerOrNone(std::int32_t id) const;
    // The record a creating constructor would take for the key (the getters'
    // id lookup and record), or null where they would end the program; no
    // counter moves.
    const BuildingDefinition* FindBuildingDef(std::string_view key) const;
    const TableDefinition* FindTableDef(std::string_view key) const;

    // The records by id for the simulation, which also changes the flags that
    // world scripts set (a beer's `offered`, an event's `available`). No
    // counter; the same id check as the getters.
    CommodityDefinition& CommodityAt(std::int32_t id);
    const CommodityDefinition& CommodityAt(std::int32_t id) const;
    BeerDefinition& BeerAt(std::int32_t id);
    const BeerDefinition& BeerAt(std::int32_t id) const;
    EventDefinition& EventAt(std::int32_t id);
    const EventDefinition& EventAt(std::int32_t id) const;

    // 1. Table counts. Desire slots have none.
    std::int32_t commodity_family_count = 0;
    std::int32_t commodity_count = 0;
    std::int32_t opening_hours_count = 0;
    std::int32_t building_count = 0;
    std::int32_t desire_count = 0;
    std::int32_t staff_count = 0;  // staff types
    std::int32_t guest_count = 0;  // guest types
    std::int32_t vehicle_count = 0;
    std::int32_t event_count = 0;
    std::int32_t beer_count = 0;
    std::int32_t fine_count = 0;
    std::int32_t table_count = 0;
    std::int32_t scenery_count = 0;

    // 2. The name table: male first names, female first names, surnames.
    std::array<NameSlot, kNameSlotCount> names{};

    // 3. Pool counts.
    std::int32_t male_name_count = 0;
    std::int32_t female_name_count = 0;
    std::int32_t surname_count = 0;

    // 4. Definition lists, indexed by id.
    std::vector<OpeningHours> opening_hours;
    std::vector<TableDefinition> tables;
    std::vector<StaffDefinition> staff;
    std::vector<GuestDefinition> guests;
    std::vector<EventDefinition> events;
    std::vector<BeerDefinition> beers;
    std::vector<FineRecord> fines;
    std::vector<CommodityFamily> commodity_families;
    std::vector<CommodityDefinition> commodities;
    std::vector<DesireDefinition> desires;
    std::vector<DesireSlot> desire_slots;
    std::vector<VehicleDefinition> vehicles;
    std::vector<SceneryDefinition> scenery;
    std::vector<BuildingDefinition> buildings;
};

// The test driver of the counter "world.params-get-building-id": with a
// current block, `passes` times (at least once) looks every record's key up
// again and calls every record getter for every id, to bump their counters.
void WorldParamsCallDriver(std::int32_t passes);

// Installs WorldParamsCallDriver on "world.params-get-building-id"; true.
bool InstallWorldParamsCallDriver();

}  // namespace tdm::content
