// The commodity providers: for each of the 26 commodity families a guest can
// desire, the building slots that sell a commodity of that family, and the
// search that picks one of them for a guest.
//
// The world owns one table (its part 0), rebuilds it at once and calls
// Rebuild every tick; a rebuild only happens when the world's building count
// or the object manager's building list (hashed by id) changed, so entries
// keep the tile their building had when the lists were built. The search
// scores the open providers by the building's attraction for the guest's sex,
// the tile distance and a small random jitter, and makes the closed ones it
// passes think so. While it exists the table is also the managers' view of
// the searches that found nobody (ManagerProviders). Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "world/WorldParts.h"
#include "world/managers/ManagerProviders.h"

namespace tdm::content {
struct BuildingDefinition;
}

namespace tdm::object {
struct Base;
class Grid;
class Manager;
}

namespace tdm::building {

struct Building;

inline constexpr std::size_t kProviderFamilies = 26;
inline constexpr std::size_t kSouvenirFamily = 10;
// The family keys of the lists, by index; four lists take family NONE.
extern const std::array<std::string_view, kProviderFamilies> kProviderFamilyKeys;

struct ProviderEntry {
    std::int32_t building = 0;
    std::int32_t slot = 0;
    std::int32_t column = 0;
    std::int32_t row = 0;
};

// A list entry as the search reads it: the building (null when it is gone)
// with the definition it had when it was looked up, where its slot's
// attraction is kept, the entry's tile as the score reads it, and whether
// the long way takes the entry: its building is gone, or the slot's kinds
// make it a rental or a show (the building's own calls score it).
struct ResolvedProvider {
    Building* building = nullptr;
    const content::BuildingDefinition* definition = nullptr;
    const float* intensity = nullptr;  // the slot's attraction [men, women]; zeros for a slot out of range
    double column = 0.0;
    double row = 0.0;
    std::int32_t id = 0;
    std::int32_t slot = 0;
    bool long_way = true;
};

// A guest's search: its sex (0 male, other female), the family index 0-25,
// its tile, the building it passes over and its own id (the thinker).
struct ProviderSearch {
    std::int32_t sex = 0;
    std::int32_t family = 0;
    std::int32_t column = 0;
    std::int32_t row = 0;
    std::int32_t pass_over = 0;
    std::int32_t guest = 0;
};

// What a search found. The caller sets the two counts to 0; `slot` stays as
// the caller set it when the family has no provider.
struct ProviderResult {
    std::int32_t id = 0;
    std::int32_t slot = 0;
    bool found = false;
    bool passed_over = false;
    std::int32_t closed = 0;
    std::int32_t beach_closed = 0;
    std::int32_t always_zero = 0;
};

// The observer's record of one search, inputs then outputs.
struct ProviderSearchRecord {
    std::int32_t sex = 0;
    std::int32_t family = 0;
    const ProviderSearch* tile = nullptr;  // the guest tile (column, row) of the search
    std::int32_t pass_over = 0;
    std::int32_t guest = 0;
    std::int32_t column = 0;
    std::int32_t row = 0;
    std::int32_t closed_in = 0;
    std::int32_t beach_closed_in = 0;
    std::int32_t id = 0;
    std::int32_t slot = 0;
    std::int32_t closed = 0;
    std::int32_t beach_closed = 0;
    std::int32_t always_zero = 0;
    bool found = false;
    bool passed_over = false;
    const class Providers* providers = nullptr;  // the table that searched
};
using FindProviderHook = void (*)(const ProviderSearchRecord& record);

class Providers final : public world::WorldProviders, public world::ManagerProviders {
public:
    // Empty and not built; registered as the managers' providers.
    Providers();
    ~Providers() override;
    Providers(const Providers&) = delete;
    Providers& operator=(const Providers&) = delete;

    // Brings the lists up to date with the world's buildings. An unknown
    // family key of the fixed table is the world parameters' fatal error.
    void Rebuild() override;
    // The provider's id (0 when the family has none; it may name a closed
    // building: read `found`).
    std::int32_t FindProvider(const ProviderSearch& search, ProviderResult& result);
    // Whether the slot of a building can serve now: rentals only inside an
    // open beach area. A building that no longer exists: false.
    static bool IsSlotUsable(std::int32_t building, std::int32_t slot);
    static bool SlotUsable(const Building& building, std::int32_t slot);
    static FindProviderHook SetFindProviderHook(FindProviderHook hook);

    // The FNV-1a hash of a building list by id.
    static std::uint64_t HashBuildingList(const std::vector<object::Base*>& buildings);

    std::int32_t MissedDesires(std::int32_t family) const override;
    void SetMissedDesires(std::int32_t family, std::int32_t count) override;

    const std::vector<ProviderEntry>& List(std::size_t family) const { return lists_[family]; }
    // Puts a list in place of a family's own until the next rebuild (the
    // test harness's provider cases); its buildings are looked up again.
    void ReplaceList(std::size_t family, std::vector<ProviderEntry> list);
    bool built() const { return built_; }
    std::int32_t building_count_stamp() const { return stamp_; }
    std::uint64_t building_list_hash() const { return hash_; }

    // Installs the world part factory of the providers and the drivers of
    // their counters; true.
    static bool Install();

private:
    // The buildings of a list's entries, looked up by id again only when the
    // lists were rebuilt, a building was destroyed, or the object manager,
    // its building count or its next id changed since the last look-up (and
    // when a definition's long-way slots changed: ResolvedDefinition).
    struct ResolvedKey {
        const object::Manager* objects = nullptr;
        std::size_t buildings = 0;
        std::uint32_t next_id = 0;
        std::uint64_t destroyed = 0;
        bool operator==(const ResolvedKey&) const = default;
    };
    // A definition of the list's buildings, the first entry whose building
    // has it and the slots whose kinds send its entries the long way (bit
    // per slot): every search reads the definition through that building
    // and works the slots out again from its commodities and the kind table.
    struct ResolvedDefinition {
        const content::BuildingDefinition* definition = nullptr;
        std::size_t entry = 0;
        std::uint32_t long_way_slots = 0;
    };
    struct ResolvedList {
        ResolvedKey key;
        bool valid = false;
        std::vector<ResolvedProvider> entries;
        std::vector<ResolvedDefinition> definitions;
    };
    const std::vector<ResolvedProvider>& Resolved(std::size_t family, std::int32_t commodity_count,
                                                  const std::vector<std::uint32_t>& kind_table);
    static bool UsableWithKinds(const Building& building, std::uint32_t kinds, const object::Grid* grid);

    std::int32_t stamp_ = 0;
    std::uint64_t hash_ = 0;
    bool built_ = false;
    std::array<std::vector<ProviderEntry>, kProviderFamilies> lists_{};
    std::array<std::int32_t, kProviderFamilies> unserved_{};
    std::array<ResolvedList, kProviderFamilies> resolved_{};
    world::ManagerProviders* previous_ = nullptr;
};

}  // namespace tdm::building
