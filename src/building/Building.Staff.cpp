// A finished building populates itself: its initial staff, vehicles and
// tables through creation requests to the world, a beach hut's loungers on
// the sand around it; the player's hiring and dismissing; and the demolition
// step that waits for the last user and then removes what the building made.
#include <algorithm>
#include <array>
#include <bitset>
#include <cstdlib>
#include <string_view>

#include "building/Building.h"
#include "building/BuildingStaffServices.h"
#include "building/BuildingWorld_internal.h"
#include "content/WorldParams.h"
#include "foundation/AsciiCase.h"
#include "foundation/Counter.h"
#include "foundation/GameRandom.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "world/WorldCreation.h"

namespace tdm::building {

namespace {

// Each operation in this part bumps its counter on entry, before any early return, so these count
// calls and not successes. For dismissals the found counter is bumped separately; the gap between
// it and the dismiss counter is the number of calls with an id that was not in the list.
foundation::Counter spawn_staff_counter("objects.building-spawn-initial-staff");
foundation::Counter spawn_vehicles_counter("objects.building-spawn-vehicles");
foundation::Counter spawn_tables_counter("objects.building-spawn-tables");
foundation::Counter hire_counter("objects.building-hire-staff");
foundation::Counter dismiss_counter("objects.building-dismiss-staff");
foundation::Counter dismiss_found_counter("objects.building-dismiss-staff-found");
foundation::Counter dismiss_female_counter("objects.building-dismiss-staff-female");

// These ids are the classes handed to the creation request. The staff ones must agree with the
// class_id column of kStaffKinds, because SpawnInitialStaff and HireStaff compare the looked-up
// class with these names to choose a payload and a standing point.
constexpr std::int32_t kVehicleClass = 4;
constexpr std::int32_t kTableClass = 5;
constexpr std::int32_t kServiceStaffClass = 6;
constexpr std::int32_t kLifeguardClass = 7;
constexpr std::int32_t kRepClass = 9;
constexpr std::int32_t kBuilderClass = 10;
// Size of the set in which HireStaff marks the work numbers in use. Numbers at or above it are not
// tracked.
constexpr std::size_t kBuilderNumbers = 50;
constexpr std::int32_t kLoungers = 10;
constexpr std::int32_t kLoungerTries = 100;
constexpr std::int32_t kLoungerSpread = 20;
// A tile counts as sand when, of the three bits in this mask, just 0x0002 is set. Flags 0x0002 and
// 0x0003 pass, while 0x0012 and 0x8002 fail because another masked bit is set.
constexpr std::uint32_t kSandMask = 0x8012;
constexpr std::uint32_t kSand = 0x0002;
// All eight directions, the even ones first. PlaceLoungers needs every one of them to be sand, so
// the order affects how soon a bad tile is rejected and not the result.
constexpr std::uint32_t kNeighbourOrder[] = {0, 2, 4, 6, 1, 3, 5, 7};
constexpr float kRandomUnit = 1.0f / 32767.0f;

struct StaffKind {
    std::string_view script;
    std::int32_t class_id;
};
// Maps a staff definition's script name to its creation class. No row uses class 0, which lets
// StaffKindClass return 0 for an unknown script.
constexpr StaffKind kStaffKinds[] = {{"SERVE", 6}, {"LIFEGUARD", 7}, {"MECHANIC", 8},      {"REP", 9},
                                     {"BUILDER", 10}, {"CLEANER", 11}, {"SECURITYGUARD", 12}};

// Where the k-th builder stands beside the serve point, in world units.
constexpr std::array<std::array<float, 2>, 10> kBuilderOffsets = {{
    {0, 0}, {30, 0}, {0, 30}, {-30, 0}, {30, 30}, {-30, -30}, {-15, -25}, {-20, 25}, {25, 45}, {-50, -15}}};

// Builder 3 stands at x - 30, y + 0 from the given point. A number outside 0 to 9 has no offset
// and gets the point itself, so builders from the eleventh on share that spot.
object::WorldPoint BuilderPoint(object::WorldPoint point, std::int32_t k) {
    if (k >= 0 && static_cast<std::size_t>(k) < kBuilderOffsets.size()) {
        point.x += kBuilderOffsets[static_cast<std::size_t>(k)][0];
        point.y += kBuilderOffsets[static_cast<std::size_t>(k)][1];
    }
    return point;
}

// A template because the payload structs share the key, x, y and z fields but not a type. The
// sizeof is the capacity given to the text copy, so key has to be a real character array in each
// payload; a pointer would yield the size of the pointer.
template <typename Payload>
void Place(Payload& payload, std::string_view key, object::WorldPoint point) {
    world::CopyCreationText(payload.key, sizeof payload.key, key);
    payload.x = point.x;
    payload.y = point.y;
    payload.z = point.z;
}

// Builders need their own payload type because they also carry a work slot. For the other classes
// the number is ignored, so callers may pass anything there.
void RequestStaff(std::int32_t class_id, std::string_view key, object::WorldPoint point, std::int32_t home,
                  std::int32_t number) {
    if (class_id == kBuilderClass) {
        world::BuilderCreation payload;
        Place(payload, key, point);
        payload.home_building = home;
        payload.work_slot = number;
        detail::PostCreation(class_id, &payload);
        return;
    }
    world::StaffCreation payload;
    Place(payload, key, point);
    payload.home_building = home;
    detail::PostCreation(class_id, &payload);
}

object::Manager* Objects() { return game::GameContext::Get().objects; }

// Returns null both when there is no object manager and when the manager has no such id, so
// callers must test the result before using it.
object::Base* Find(std::int32_t id) {
    object::Manager* objects = Objects();
    return objects != nullptr ? objects->FindById(id) : nullptr;
}

// The neighbour of a tile unless the step leaves the grid (the grid wraps
// its steps round; a wrapped step jumps more than two tiles).
bool InsideNeighbour(const object::Grid& grid, object::TileCoord tile, std::uint32_t direction,
                     object::TileCoord& out) {
    out = grid.Neighbour(tile.column, tile.row, direction);
    // The coordinates are widened to signed 64 bits before subtracting, since an unsigned 0 - 1
    // would become a huge distance. On a grid 100 columns wide, a step from column 0 that wraps to
    // 99 gives 99 and is refused, while a real step to column 1 gives 1. The out tile is written
    // even when the answer is false.
    const auto dc = std::abs(static_cast<std::int64_t>(out.column) - static_cast<std::int64_t>(tile.column));
    const auto dr = std::abs(static_cast<std::int64_t>(out.row) - static_cast<std::int64_t>(tile.row));
    return dc <= 2 && dr <= 2;
}

bool IsSand(const object::Grid& grid, object::TileCoord tile) {
    return (grid.GetTileFlags(tile.column, tile.row) & kSandMask) == kSand;
}

}  // namespace

// The comparison ignores ASCII case, so "Builder" and "BUILDER" both give 10. The result 0 means
// no known kind: SpawnInitialStaff skips such an entry and HireStaff refuses it.
std::int32_t Building::StaffKindClass(std::string_view script) {
    for (const StaffKind& kind : kStaffKinds) {
        if (foundation::EqualsIgnoringAsciiCase(kind.script, script)) {
            return kind.class_id;
        }
    }
    return 0;
}

// Turns an offset defined for the building's footprint into a world point, with the current
// rotation applied by the grid helper, so callers pass the offsets from the definition unturned.
// The height is forced to ground level.
object::WorldPoint Building::FootprintPoint(float offset_a, float offset_b) const {
    const object::TileCoord tile = GetTile();
    object::WorldPoint point = object::Grid::GetFootprintOffsetPoint(
        tile.column, tile.row, static_cast<std::uint32_t>(definition->width),
        static_cast<std::uint32_t>(definition->height), offset_a, offset_b, static_cast<std::uint32_t>(Rotation()));
    point.z = 0.0f;
    return point;
}

// Posts one creation request for each staff type entry whose script is known. The staff list and
// the male and female counts are not changed here. ExitStateStep calls this when construction
// ends.
void Building::SpawnInitialStaff() {
    spawn_staff_counter.Bump();
    const content::WorldParams* params = content::WorldParams::Get();
    const content::BuildingDefinition& def = *definition;
    // The clamp turns a negative count into no staff and limits a large one to the room in the
    // staff list.
    const std::int32_t types = std::clamp<std::int32_t>(def.staff_type_count, 0, kStaffRoom);
    for (std::int32_t i = 0; i < types; ++i) {
        const content::StaffDefinition& type = params->GetStaffDefinition(def.staff_types[static_cast<std::size_t>(i)]);
        const std::int32_t class_id = StaffKindClass(type.script);
        switch (class_id) {
        case 0: break;
        case kServiceStaffClass:
            // Service staff stand at their own point inside the footprint, which turns with the
            // building; the other kinds start at or around the serve point.
            RequestStaff(class_id, type.key, FootprintPoint(def.staff_point[0], def.staff_point[1]), id, 0);
            break;
        case kLifeguardClass:
        case kRepClass:
            // The lowest random bit picks the male or the female file, so these two kinds take
            // their key from the building definition instead of the staff type.
            RequestStaff(class_id, (foundation::GameRand() & 1) != 0 ? def.male_staff_file : def.female_staff_file,
                         serve_point, id, 0);
            break;
        // The index in the type list serves as both the standing offset and the work slot. Three
        // builder entries in a row from the start get 0, 1 and 2. An entry of another kind between
        // them uses up an index, leaving a gap in the numbers.
        case kBuilderClass: RequestStaff(class_id, type.key, BuilderPoint(serve_point, i), id, i); break;
        default: RequestStaff(class_id, type.key, serve_point, id, 0); break;
        }
    }
}

// Finds the tile of a parking place given as steps a and b in the unrotated footprint, by walking
// from the building's own tile. Without a grid the building's own tile is the answer.
object::TileCoord Building::VehiclePlaceTile(std::int32_t a, std::int32_t b) const {
    object::TileCoord tile = GetTile();
    const object::Grid* grid = game::GameContext::Get().grid;
    if (grid == nullptr) {
        return tile;
    }
    const std::int32_t sx = definition->width;
    const std::int32_t sy = definition->height;
    // The walk changes the captured tile, so the second call in each case continues from where the
    // first one ended. Zero steps leave the tile alone.
    const auto walk = [&](std::int32_t steps, std::uint32_t direction) {
        for (std::int32_t s = 0; s < steps; ++s) {
            tile = grid->Neighbour(tile.column, tile.row, direction);
        }
    };
    // Rotation swaps the two walking directions and, for some sides, counts from the far edge.
    // With a width of 4 and a = 1, rotation 0 walks 1 step in direction 6, while rotation 1 walks
    // 4 - 1 - 1 = 2 steps in direction 0. Offsets that would give a negative number of steps are
    // held at zero.
    switch (Rotation()) {
    case 0:
        walk(std::max(a, 0), 6);
        walk(std::max(b, 0), 0);
        break;
    case 1:
        walk(std::max(sx - a - 1, 0), 0);
        walk(std::max(b, 0), 6);
        break;
    case 2:
        walk(std::max(sx - a - 1, 0), 6);
        walk(b < sy ? sy - b - 1 : 0, 0);
        break;
    case 3:
        walk(std::max(a, 0), 0);
        walk(b < sy ? sy - b - 1 : 0, 6);
        break;
    default: break;
    }
    return tile;
}

void Building::SpawnVehicles() {
    spawn_vehicles_counter.Bump();
    const content::WorldParams* params = content::WorldParams::Get();
    const content::BuildingDefinition& def = *definition;
    const object::Grid* grid = game::GameContext::Get().grid;
    const std::int32_t count = std::clamp<std::int32_t>(def.vehicle_count, 0, content::kBuildingVehicleSlots);
    for (std::int32_t i = 0; i < count; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const content::Int32Pair& place = def.vehicle_place_offsets[k];
        const object::TileCoord tile = VehiclePlaceTile(place[0], place[1]);
        world::VehicleCreation payload;
        // Without a grid the vehicle is still requested, at a default point.
        const object::WorldPoint centre =
            grid != nullptr ? grid->TileCentrePoint(tile.column, tile.row) : object::WorldPoint{};
        Place(payload, params->GetVehicleDefinition(def.vehicles[k]).key, centre);
        payload.owner_building = id;
        // There are eight directions, so each quarter turn of the building takes off two. The
        // added 8 keeps the left side of the remainder from going negative, since C++ would then
        // give a negative direction: direction 1 at rotation 2 gives (1 + 8 - 4) % 8 = 5, not -3.
        payload.direction = (def.vehicle_place_directions[k] + 8 - 2 * Rotation()) % 8;
        detail::PostCreation(kVehicleClass, &payload);
    }
}

void Building::SpawnTables() {
    spawn_tables_counter.Bump();
    const content::WorldParams* params = content::WorldParams::Get();
    const content::BuildingDefinition& def = *definition;
    const std::int32_t count = std::clamp<std::int32_t>(def.table_count, 0, content::kBuildingTableSlots);
    for (std::int32_t i = 0; i < count; ++i) {
        const auto k = static_cast<std::size_t>(i);
        world::TableCreation payload;
        // The position already has the rotation applied by FootprintPoint; the orientation sent
        // below is separate and turns the table itself.
        Place(payload, params->GetTableDefinition(def.tables[k]).key,
              FootprintPoint(def.table_positions[k][0], def.table_positions[k][1]));
        payload.building = id;
        payload.orientation = Rotation();
        detail::PostCreation(kTableClass, &payload);
    }
}

// Tries up to 100 random tiles for each of 10 loungers and returns how many were requested. A
// lounger that finds no fitting tile is left out, so on a beach with little sand the result can be
// below 10 or even 0.
std::int32_t Building::PlaceLoungers() {
    const object::Grid* grid = game::GameContext::Get().grid;
    if (grid == nullptr) {
        return 0;
    }
    const object::TileCoord home = GetTile();
    const auto width = static_cast<std::int64_t>(grid->width());
    const auto height = static_cast<std::int64_t>(grid->height());
    std::int32_t placed_count = 0;
    for (std::int32_t lounger = 0; lounger < kLoungers; ++lounger) {
        for (std::int32_t attempt = 0; attempt < kLoungerTries; ++attempt) {
            const std::int32_t r1 = foundation::GameRand();
            const std::int32_t r2 = foundation::GameRand();
            // Scales a random number to 0 to 20 and shifts it to -10 to 10 around the building. A
            // draw of 0 gives -10 and 16384 gives 327680 / 32767, cut to 10, so offset 0. Signed
            // 64-bit arithmetic lets a tile left of column 0 show up as negative for the check
            // below.
            const std::int64_t x = static_cast<std::int64_t>(home.column) +
                                   static_cast<std::int64_t>(static_cast<float>(r1 * kLoungerSpread) * kRandomUnit) - 10;
            const std::int64_t y = static_cast<std::int64_t>(home.row) +
                                   static_cast<std::int64_t>(static_cast<float>(r2 * kLoungerSpread) * kRandomUnit) - 10;
            // Tiles off the grid fail the try; they are never read.
            if (x < 0 || y < 0 || x >= width || y >= height) {
                continue;
            }
            const object::TileCoord candidate{static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)};
            // The tile and all eight neighbours must be sand, which keeps loungers at least one
            // tile from anything else. The loop stops at the first failure, and a neighbour across
            // the grid's edge counts as a failure.
            bool sand = IsSand(*grid, candidate);
            for (std::size_t d = 0; sand && d < std::size(kNeighbourOrder); ++d) {
                object::TileCoord neighbour;
                sand = InsideNeighbour(*grid, candidate, kNeighbourOrder[d], neighbour) && IsSand(*grid, neighbour);
            }
            if (!sand) {
                continue;
            }
            world::SceneryCreation payload;
            world::CopyCreationText(payload.type_key, sizeof payload.type_key, "Lounger");
            world::CopyCreationText(payload.name, sizeof payload.name, "Lounger");
            payload.column = static_cast<std::int32_t>(x);
            payload.row = static_cast<std::int32_t>(y);
            payload.owner_building = id;
            detail::PostCreation(object::kSceneryClass, &payload);
            ++placed_count;
            // Ends the tries for this lounger, so each one posts at most one request.
            break;
        }
    }
    return placed_count;
}

// Returns true when a creation request was posted. The new member is not yet in the staff list or
// the counts at that moment, as this method changes neither.
bool Building::HireStaff() {
    hire_counter.Bump();
    const content::BuildingDefinition& def = *definition;
    const std::int32_t serving = male_staff + female_staff;
    if (def.staff_type_count <= 0 || serving == def.staff_max) {
        return false;
    }
    // Hiring uses the first staff type alone, whatever other types the building started with.
    const content::StaffDefinition& type = content::WorldParams::Get()->GetStaffDefinition(def.staff_types[0]);
    const std::int32_t class_id = StaffKindClass(type.script);
    // Service staff cannot be hired by this route, and an unknown script has no class to request.
    if (class_id == 0 || class_id == kServiceStaffClass) {
        return false;
    }
    const std::string& name = female_staff < male_staff ? def.male_staff_file : def.female_staff_file;
    // The default is the number after the current members, kept when the search below finds no
    // gap.
    std::int32_t number = serving;
    if (class_id == kBuilderClass) {
        // Collects the numbers held by the current builders so that a gap left by a dismissal is
        // filled first. Members that cannot be found any more and numbers outside the set are
        // passed over; the range check matters because bitset::set throws on a bad position.
        std::bitset<kBuilderNumbers> taken;
        const BuildingStaff* services = GetBuildingStaff();
        const std::int32_t listed = std::clamp<std::int32_t>(serving, 0, kStaffRoom);
        for (std::int32_t i = 0; i < listed && services != nullptr; ++i) {
            if (const object::Base* member = Find(staff[static_cast<std::size_t>(i)]); member != nullptr) {
                const std::int32_t n = services->BuilderNumber(*member);
                if (n >= 0 && static_cast<std::size_t>(n) < kBuilderNumbers) {
                    taken.set(static_cast<std::size_t>(n));
                }
            }
        }
        // Takes the lowest free number below the current count. Three builders numbered 0, 2 and 3
        // give 1; with 0, 1 and 2 there is no gap and the default 3 stays.
        for (std::int32_t n = 0; n < serving && static_cast<std::size_t>(n) < kBuilderNumbers; ++n) {
            if (!taken.test(static_cast<std::size_t>(n))) {
                number = n;
                break;
            }
        }
        RequestStaff(class_id, name, BuilderPoint(serve_point, number), id, number);
        return true;
    }
    RequestStaff(class_id, name, serve_point, id, number);
    return true;
}

// Takes a member off the building's list, lowers the matching count and then sacks the object. An
// id that is not listed returns false and changes nothing.
bool Building::DismissStaff(std::int32_t member_id) {
    dismiss_counter.Bump();
    // Just the first male_staff + female_staff slots are in use, and the search stops there. This
    // keeps an id of 0 from matching the emptied slots behind them.
    const auto listed = static_cast<std::size_t>(std::clamp<std::int32_t>(male_staff + female_staff, 0, kStaffRoom));
    const auto at = static_cast<std::size_t>(std::find(staff.begin(), staff.begin() + listed, member_id) - staff.begin());
    if (at >= listed) {
        return false;
    }
    dismiss_found_counter.Bump();
    // Closes the gap in both arrays by the same shift, because staff_busy[i] belongs to staff[i].
    // Dismissing 9 from {7, 9, 4} leaves {7, 4, 0}. Copying forward over the overlap is allowed,
    // as the target starts before the source.
    std::copy(staff.begin() + at + 1, staff.begin() + listed, staff.begin() + at);
    std::copy(staff_busy.begin() + at + 1, staff_busy.begin() + listed, staff_busy.begin() + at);
    // Listed is at least 1 here, since the search found a match, so the index cannot wrap below
    // zero.
    staff[listed - 1] = 0;
    staff_busy[listed - 1] = false;
    object::Base* member = Find(member_id);
    BuildingStaff* services = GetBuildingStaff();
    // One of the two counts drops on either path, which keeps their sum equal to the number of
    // used slots.
    if (member != nullptr && services != nullptr && services->IsFemale(*member)) {
        --female_staff;
        dismiss_female_counter.Bump();
    } else {
        --male_staff;
    }
    if (member != nullptr && services != nullptr) {
        // Sacking comes last: the member is asked about its sex above, and nothing here touches it
        // afterwards.
        services->Sack(*member);
    }
    return true;
}

}  // namespace tdm::building
