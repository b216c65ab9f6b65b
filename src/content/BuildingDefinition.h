// The building definition: the catalogue record of one placeable building
// type (a hotel, a bar, a toilet, a jetty ...), read from
// catalog/buildings/<key>.json by ParseBuildingRecord (BuildingParser.h).
//
// The records form the building list of the world parameter tables and are
// read by id everywhere else. Texts are engine text (one byte per character in
// the engine code page); ids are positions in the catalogue index lists of the
// kind named. The slot arrays have their full engine size from the start; the
// parser fills slots by index and the counts say how many are used. A record
// is a plain value: copying it shares the footprint, which never changes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/BuildingFootprint.h"

namespace tdm::content {

// Engine slot counts of a building.
inline constexpr std::size_t kBuildingCommoditySlots = 5;
inline constexpr std::size_t kBuildingStaffTypeSlots = 10;
inline constexpr std::size_t kBuildingVehicleSlots = 5;
inline constexpr std::size_t kBuildingVehiclePlaceSlots = 5;
inline constexpr std::size_t kBuildingEventSlots = 5;
inline constexpr std::size_t kBuildingTableSlots = 10;
inline constexpr std::size_t kBuildingAnimationSlots = 8;
inline constexpr std::size_t kBuildingAnimationPoints = 4;

// The categories by value: hotel 0, food 1, leisure 2, other 3.
inline constexpr std::array<std::string_view, 4> kBuildingCategoryNames = {"hotel", "food", "leisure", "other"};

// The service behaviours by value. The behaviour, not the key, selects a
// building's service logic.
inline constexpr std::array<std::string_view, 31> kBuildingBehaviorNames = {
    "none",          "hotel",          "accom_block",    "beach_hut",      "main_pool",     "lifeguard_post",
    "mechanic_home", "builder_home",   "cleaner_home",   "rep_office",     "security_post", "stage",
    "ship_stop",     "bus_stop",       "complaints_hut", "ice_stall",      "fast_food",     "water_cleaner",
    "toilet",        "jetski_hire",    "speedboat_hire", "equipment_hire", "bar",           "cocktail_bar",
    "dj_club_footprint", "dj_club_offset", "first_aid", "power_generator", "souvenir_shop", "general_store",
    "jetty"};

// One animation slot: a sprite drawn at four points (x[j], y[j]).
struct BuildingAnim {
    std::string sprite;  // no length limit
    std::array<std::int32_t, kBuildingAnimationPoints> x{};
    std::array<std::int32_t, kBuildingAnimationPoints> y{};
    bool flag = false;
};

using Int16Pair = std::array<std::int16_t, 2>;
using Int32Pair = std::array<std::int32_t, 2>;
using FloatPair = std::array<float, 2>;

// Field order and meaning as in the catalogue document; the upper bounds of
// the texts are their engine capacities less the terminating zero.
struct BuildingDefinition {
    std::int32_t id = 0;        // position in the index's buildings list
    std::string key;            // the entry's key
    std::string name;           // at most 127 bytes: display name or text key
    std::string sprite;         // at most 255 bytes: the finished building
    std::int32_t icon = 0;
    std::int32_t category = 0;  // kBuildingCategoryNames
    std::int32_t build_cost = 0;
    std::int32_t refund = 0;
    std::int32_t width = 0;     // tiles
    std::int32_t height = 0;    // tiles
    std::int32_t guest_capacity = 0;
    std::int32_t build_time = 0;
    std::int32_t demolish_time = 0;
    std::int32_t opening_hours = 0;  // id of an opening_hours entry
    std::int32_t max_instances = 0;
    std::int32_t attractor = 0;      // id of the commodity family that draws guests
    std::int32_t commodity_count = 0;
    std::int32_t max_queue = 0;
    std::array<std::int32_t, kBuildingCommoditySlots> commodity_ids{};  // commodities ids
    std::array<FloatPair, kBuildingCommoditySlots> commodity_intensities{};  // [men, women]
    std::array<float, kBuildingCommoditySlots> daily_intensity_factors{};
    std::array<float, kBuildingCommoditySlots> prices{};
    std::array<float, kBuildingCommoditySlots> daily_price_factors{};
    std::array<float, kBuildingCommoditySlots> commodity_costs{};
    std::int32_t staff_max = 0;
    std::int32_t staff_type_count = 0;
    std::array<std::int32_t, kBuildingStaffTypeSlots> staff_types{};  // staff ids
    std::int32_t vehicle_count = 0;
    std::array<std::int32_t, kBuildingVehicleSlots> vehicles{};  // vehicles ids
    std::int32_t vehicle_place_count = 0;
    std::array<Int32Pair, kBuildingVehiclePlaceSlots> vehicle_place_offsets{};
    std::array<std::int32_t, kBuildingVehiclePlaceSlots> vehicle_place_directions{};
    std::int32_t behavior = 0;  // kBuildingBehaviorNames
    Int16Pair serve_point{};
    Int16Pair staff_point{};
    // Terrain the building may stand on: land 0x01, beach 0x02, shallow
    // water 0x04, deep sea 0x08.
    std::uint32_t build_on_mask = 0;
    std::string prerequisite;  // "requires", at most 63 bytes: in the build tree
    std::string menu;          // at most 31 bytes: the building's GUI dialog
    std::int32_t animation_count = 0;
    // Exactly animation_count entries once parsed; eight empty slots before.
    std::vector<BuildingAnim> animations = std::vector<BuildingAnim>(kBuildingAnimationSlots);
    Int16Pair entrance{};
    std::array<std::int32_t, kBuildingEventSlots> events{};  // events ids, repeats allowed
    std::int32_t event_count = 0;
    bool has_construction_sprite = false;
    std::string construction_sprite;  // at most 50 bytes
    std::int32_t power = 0;
    float failure_average_time = 0.0f;
    std::int32_t failure_percent = 0;
    std::int32_t failure_age = 0;
    std::string male_staff_file;    // at most 63 bytes
    std::string female_staff_file;  // at most 63 bytes
    std::vector<FloatPair> walk_points;
    std::int32_t walk_point_count = 0;
    std::int32_t baseplate_count = 0;
    std::vector<std::int32_t> baseplates;  // base plate type of each plate
    float max_builders = 0.0f;
    std::array<std::int32_t, kBuildingTableSlots> tables{};  // tables ids
    std::array<FloatPair, kBuildingTableSlots> table_positions{};
    std::int32_t table_count = 0;
    // The beer a bar of this kind sells first; the world script sets it.
    std::int32_t default_beer = 0;
    // Null when the document has none.
    std::shared_ptr<const tables::BuildingFootprint> footprint;
};

}  // namespace tdm::content
