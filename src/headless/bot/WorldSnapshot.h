// WorldSnapshot: the value copy of the world that a bot is given at one
// tick. It owns its strings and lists; later changes of the world do not
// change it. Without a world every field is zero, false or empty except the
// tick. TakeWorldSnapshot runs on the main thread between two frames.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tdm::content {
struct BuildingDefinition;
struct SceneryDefinition;
}  // namespace tdm::content

namespace tdm::bot {

// One available building type of the running scenario.
struct BuildingTypeInfo {
    std::string key;
    std::int32_t category = 0;  // 0 hotel, 1 food, 2 leisure, 3 other
    std::int32_t cost = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint32_t buildOnMask = 0;
    std::int32_t power = 0;
    std::int32_t maxInstances = 0;
    std::string prerequisite;  // the build-tree prerequisite, empty for none
    bool allowed = false;
    bool lockedByTree = false;
    // Buildings of this key in the snapshot without a build or demolish job.
    std::int32_t finished = 0;
    // All buildings of this key in the snapshot.
    std::int32_t instances = 0;
    std::int32_t staffMax = 0;
};

// One live building.
struct BuildingInfo {
    std::int32_t id = -1;
    std::string key;  // the definition's key, else the object's name
    std::int32_t column = 0;
    std::int32_t row = 0;
    bool hasBuildJob = false;
    bool hasDemolishJob = false;
    bool builtByUser = false;
    std::int32_t repairState = 0;
    std::int32_t influenceArea = -1;
    std::int32_t guests = 0;
    bool closed = false;
    std::vector<float> prices;           // one per commodity slot, at most 5
    std::vector<float> referencePrices;  // as prices
    float averageMaleIntensity = 0.0f;
    float averageFemaleIntensity = 0.0f;
};

// The six staff classes of a snapshot, in this order.
enum StaffClassIndex : std::size_t {
    kCleaners = 0,
    kBuilders,
    kMechanics,
    kReps,
    kLifeguards,
    kSecurityGuards,
    kStaffClassCount
};
// Their class ids: 11, 10, 8, 9, 7, 12.
inline constexpr std::array<std::uint8_t, kStaffClassCount> kSnapshotStaffClasses{11, 10, 8, 9, 7, 12};

inline constexpr std::size_t kSnapshotObjectives = 4;
inline constexpr std::size_t kSnapshotSlotLimit = 5;
inline constexpr std::size_t kSnapshotSceneryLimit = 94;
inline constexpr std::size_t kSnapshotBeerLimit = 5;
inline constexpr std::size_t kSnapshotEventLimit = 20;

struct WorldSnapshot {
    std::uint32_t tick = 0;
    std::int32_t day = 0;
    float hour = 0.0f;
    float cash = 0.0f;
    float income = 0.0f;
    float maxPower = 0.0f;
    float currentPower = 0.0f;
    float powerDemand = 0.0f;
    float scenic = 0.0f;
    float safety = 0.0f;
    std::int32_t guests = 0;
    std::int32_t rating = 0;
    std::int32_t maleGuests = 0;
    std::int32_t femaleGuests = 0;
    float beauty = 0.0f;
    std::int32_t drunk = 0;
    bool paused = false;
    std::int32_t speedLevel = 0;
    std::int32_t gridWidth = 0;
    std::int32_t gridHeight = 0;
    std::int32_t objectiveCount = 0;
    std::array<std::int32_t, kSnapshotObjectives> objectiveStatus{};
    std::uint8_t outcome = 0;  // 0 running, 1 won, 2 lost
    std::vector<BuildingTypeInfo> buildingTypes;
    std::vector<BuildingInfo> buildings;
    std::array<std::int32_t, kStaffClassCount> staffCounts{};
    std::int32_t beachAreas = 0;
    std::array<std::vector<std::int32_t>, kStaffClassCount> staffIds;
    std::vector<std::string> sceneryKeys;
    std::vector<std::string> pathKeys;
    std::vector<std::string> beerKeys;
    std::vector<std::string> eventKeys;

    // The first type whose key equals `key` exactly, or null.
    [[nodiscard]] const BuildingTypeInfo* FindBuildingType(std::string_view key) const;
    // The first building whose id is `id`, or null.
    [[nodiscard]] const BuildingInfo* FindBuilding(std::int32_t id) const;
};

// The snapshot of the live world (the game context's) at `tick`.
[[nodiscard]] WorldSnapshot TakeWorldSnapshot(std::uint32_t tick);

// Counts `finished` and `instances` of each type over `snapshot.buildings`
// (exact key comparison).
void CountBuildingInstances(WorldSnapshot& snapshot);

// The first building or scenery definition of the current world parameters
// whose key equals `key` with ASCII letters folded; null when none or there
// is no catalogue.
[[nodiscard]] const content::BuildingDefinition* FindBuildingDefinition(std::string_view key);
[[nodiscard]] const content::SceneryDefinition* FindSceneryDefinition(std::string_view key);

}  // namespace tdm::bot
