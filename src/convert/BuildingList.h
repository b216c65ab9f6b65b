// The original game's building list, "Data/Script/BuildingList.lde": every
// thing that can be built, hired, sold or fined, read into twelve ordered
// lists of entries. The catalogue step writes the pack's catalogue from it;
// the footprints command and the map and scenario conversions read it through
// the same ReadBuildingList.
//
// The file stores every byte inverted. Decoded, it is a flat sequence of
// double-quoted strings (no escapes, no comments; everything between them is
// ignored): a keyword <prefix>_<field> followed by the values it takes. Texts
// are kept as the bytes between the quotes (the game's 8-bit code page);
// numbers are read the way C's atoi and atof read them, so a value that is
// not a number reads as 0 without an error. An index field holds the position
// of another entry of the same list; one that no line sets stays 0 and so
// names the first entry of its list.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "convert/source/ByteSource.h"

namespace tdm::convert {

struct PointF {
    float x = 0.0f;
    float y = 0.0f;
};

// The names of the enumerations, in the order of their values.
inline constexpr std::string_view kBeerEffectNames[] = {"FIGHT", "FLIRT", "VANDAL", "HAPPY", "SAD"};
inline constexpr std::string_view kBuildingCategoryNames[] = {"Hotel", "Food", "Leisure", "Other"};
inline constexpr std::string_view kSceneryCategoryNames[] = {"FURNITURE", "PATHS",  "PLANTS",    "ORNAMENTS",
                                                             "TREES",     "SHRUBS", "BILLBOARD", "OTHER"};
inline constexpr std::string_view kChairDirectionNames[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};

// Bits of a build-on mask.
inline constexpr std::int32_t kTerrainLand = 1;
inline constexpr std::int32_t kTerrainBeach = 2;
inline constexpr std::int32_t kTerrainShallowWater = 4;
inline constexpr std::int32_t kTerrainDeepSea = 8;
inline constexpr std::int32_t kTerrainPath = 128;  // scenery only

// A vehicle's move type: 0 when no MOVETYPE line sets it.
inline constexpr std::int32_t kMovePoints = 1;
inline constexpr std::int32_t kMoveBoundary = 2;

struct CommodityFamilyEntry {
    std::string key;
    std::string name;
};

struct CommodityEntry {
    std::string key;
    std::string name;
    std::int32_t family = 0;
};

struct OpeningHoursEntry {
    std::string key;
    float open = 0.0f;
    float close = 0.0f;
};

inline constexpr std::size_t kMaxDesireFamilies = 24;

struct DesireEntry {
    std::string key;
    std::string name;
    std::vector<std::int32_t> families;  // commodity family indices
};

struct StaffEntry {
    std::string key;
    std::string name;
    bool female = false;
    std::int32_t wage = 0;
    std::string sprite;
    std::string script;
    std::string menu;
    std::int32_t recommended_wage = 0;
    float scale = 0.0f;
    float expectation_growth = 0.0f;
    float initial_happiness = 0.0f;
    std::int32_t hours_first = 0;
    std::int32_t hours_second = 0;
};

struct EventEntry {
    std::string key;
    float cost = 0.0f;
    float default_price = 0.0f;
    float male_intensity = 0.0f;
    float female_intensity = 0.0f;
};

struct BeerEntry {
    std::string key;
    std::string brand;
    std::string cocktail;
    float base_cost = 0.0f;
    float strength_cost = 0.0f;
    float alcohol_strength = 0.0f;
    float price = 0.0f;
    std::int32_t effect = 0;  // index into kBeerEffectNames
};

struct FineEntry {
    std::string key;
    float cost = 0.0f;
};

inline constexpr std::size_t kMaxVehicleStaff = 2;

struct VehicleEntry {
    std::string key;
    std::string name;
    std::string sprite;
    std::int32_t grid_width = 0;
    std::int32_t grid_height = 0;
    std::int32_t capacity = 0;
    float max_speed = 0.0f;
    std::string towed;
    float force = 0.0f;
    float mass = 0.0f;
    std::int32_t move_type = 0;
    std::string anim_set;
    std::vector<std::int32_t> staff;  // staff indices
    PointF creation_point;
};

struct Chair {
    PointF position;
    std::int32_t direction = 0;  // index into kChairDirectionNames
    std::vector<std::int32_t> walk_list;
    PointF waiter_serve_point;
    bool has_serve_point = false;
};

struct TableEntry {
    std::string key;
    std::string name;
    std::string table_sprite;
    std::string chair_sprite;
    std::int32_t grid_width = 0;
    std::int32_t grid_height = 0;
    std::vector<PointF> walk_points;
    std::vector<Chair> chairs;  // built once the whole file is read
    std::string sit_down_anim;
    std::string get_up_anim;
    std::vector<std::string> sat_down_anims;
    bool serve_table = false;
    bool has_waiter = false;
    std::int32_t table_offset_x = 0;
    std::int32_t table_offset_y = 0;
    std::string waiter_sprite;
    std::string waiter_walk_anim;
    std::string waiter_serve_anim;
    std::string call_waiter_anim;
    std::string wait_waiter_anim;
};

struct SceneryEntry {
    std::string key;
    std::string name;
    std::string sprite;
    std::string anim;
    std::string menu;
    std::int32_t grid_width = 0;
    std::int32_t grid_height = 0;
    std::int32_t cost = 0;
    std::int32_t capacity = 0;
    std::int32_t icon = 0;
    std::int32_t category = 0;  // index into kSceneryCategoryNames
    std::int32_t path_flag = 0;
    std::int32_t build_on = 0;  // kTerrain* bits
    float rating = 0.0f;
    bool collide = false;
    bool clean = false;
    bool repair = false;
    bool burn = false;
    bool user_remove = false;
    bool vegetation = false;
    bool water = false;
};

struct CommodityLine {
    std::int32_t commodity = 0;  // commodity index
    float intensity[2] = {0.0f, 0.0f};
    float daily_intensity_factor = 0.0f;
    float price = 0.0f;
    float daily_price_factor = 0.0f;
    float cost = 0.0f;
};

struct AnimSpriteLine {
    std::string sprite;
    std::int32_t values[8] = {};  // four x, y pairs
    bool flag = false;
};

struct VehiclePlace {
    std::int32_t direction = 0;
    std::int32_t grid_x_offset = 0;
    std::int32_t grid_y_offset = 0;
};

struct TablePlace {
    std::int32_t table = 0;  // table index
    float x = 0.0f;
    float y = 0.0f;
};

// Bounds of a building's lists.
inline constexpr std::size_t kMaxBuildingAnims = 8;
inline constexpr std::size_t kMaxBuildingCommodities = 5;
inline constexpr std::size_t kMaxBuildingStaff = 10;
inline constexpr std::size_t kMaxBuildingVehicles = 5;
inline constexpr std::size_t kMaxBuildingEvents = 5;
inline constexpr std::size_t kMaxVehiclePlaces = 5;
inline constexpr std::size_t kMaxTablePlaces = 10;

struct BuildingEntry {
    std::string key;
    std::string name;
    std::string sprite;
    std::string requires_building;  // TREE
    std::string menu;
    std::string construction;
    std::string male_staff_file;
    std::string female_staff_file;
    bool has_construction = false;
    std::int32_t icon = 0;
    std::int32_t category = 0;  // index into kBuildingCategoryNames
    std::int32_t cost = 0;
    std::int32_t refund = 0;
    std::int32_t grid_width = 0;
    std::int32_t grid_height = 0;
    std::int32_t guest_capacity = 0;
    std::int32_t build_time = 0;
    std::int32_t demolish_time = 0;
    std::int32_t opening_hours = 0;  // opening-hours index
    std::int32_t max_instances = 0;
    std::int32_t attractor = 0;  // commodity family index
    std::int32_t max_queue = 0;
    std::int32_t max_staff = 0;
    std::int32_t power = 0;
    std::int32_t failure_percent = 0;
    std::int32_t failure_age = 0;
    std::int32_t max_builders = 0;
    float average_failure_time = 0.0f;
    std::int16_t serve_offset_x = 0;
    std::int16_t serve_offset_y = 0;
    std::int16_t staff_offset_x = 0;
    std::int16_t staff_offset_y = 0;
    std::int16_t entrance_offset_x = 0;
    std::int16_t entrance_offset_y = 0;
    std::int32_t build_on = 0;  // kTerrain* bits
    std::vector<CommodityLine> commodities;
    std::vector<std::int32_t> staff;     // staff indices
    std::vector<std::int32_t> vehicles;  // vehicle indices
    std::vector<std::int32_t> events;    // event indices, set once the whole file is read
    std::vector<std::int32_t> baseplates;
    std::vector<VehiclePlace> vehicle_places;
    std::vector<TablePlace> table_places;
    std::vector<AnimSpriteLine> anims;
    std::vector<PointF> walk_points;
};

struct BuildingList {
    std::vector<CommodityFamilyEntry> commodity_families;
    std::vector<CommodityEntry> commodities;
    std::vector<OpeningHoursEntry> opening_hours;
    std::vector<DesireEntry> desires;
    std::vector<StaffEntry> staff;
    std::vector<EventEntry> events;
    std::vector<BeerEntry> beers;
    std::vector<FineEntry> fines;
    std::vector<VehicleEntry> vehicles;
    std::vector<TableEntry> tables;
    std::vector<SceneryEntry> scenery;
    std::vector<BuildingEntry> buildings;
};

inline constexpr std::string_view kBuildingListPath = "Data/Script/BuildingList.lde";

// Finds the file (each path component exactly, else without regard to ASCII
// case), reads it, turns every byte b into 255 - b and parses it. False with
// one line in `error`; the list is untouched when the file cannot be found
// or read.
[[nodiscard]] bool ReadBuildingList(const ByteSource& source, BuildingList& list, std::string& error);

// Parses decoded text into `list`, which is emptied first; after an error it
// holds the entries read before it. Errors begin with "BuildingList.lde: ".
[[nodiscard]] bool ParseBuildingList(std::span<const std::uint8_t> text, BuildingList& list, std::string& error);

}  // namespace tdm::convert
