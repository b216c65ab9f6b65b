// The world's read-mostly queries: the scenario's buildings and the build
// tree, building counts, the resort rating, the hour, a random walkable
// point, the browsing order of buildings and staff, and the two circuits.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "content/WorldParams.h"
#include "context/GameContext.h"
#include "foundation/AsciiCase.h"
#include "foundation/Counter.h"
#include "foundation/GameRandom.h"
#include "object/Base.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "world/World.h"
#include "world/WorldCounters.h"
#include "world/WorldCreation.h"

namespace tdm::world {

namespace {

foundation::Counter in_scenario_counter(counters::kBuildingInScenario);
foundation::Counter allowed_counter(counters::kBuildingAllowed);
foundation::Counter locked_counter(counters::kBuildingLockedByTree);
foundation::Counter count_counter(counters::kCountBuildings);
foundation::Counter finished_counter(counters::kCountFinishedBuildings);
foundation::Counter rating_counter(counters::kResortRating);
foundation::Counter hour_counter(counters::kHour);
foundation::Counter walk_counter(counters::kRandomWalkPoint);
foundation::Counter adjacent_building_counter(counters::kAdjacentBuilding);
foundation::Counter adjacent_staff_counter(counters::kAdjacentStaff);
foundation::Counter add_point_counter(counters::kAddCircuitPoint);
foundation::Counter point_count_counter(counters::kCircuitPointCount);
foundation::Counter points_counter(counters::kCircuitPoints);

// Cell bits of a walkable point: the terrain bit of value 2, around a
// building, or a path; and never on a building or a blocked cell.
constexpr std::uint32_t kWalkableBits = 0x10000082u;
constexpr std::uint32_t kUnwalkableBits = 0x8010u;
// A map without a walkable cell gives the last point drawn after this many
// draws instead of hanging the game.
constexpr std::int32_t kWalkPointDraws = 100000;

bool Finished(const object::Base& building) {
    const ClassCreator hooks = GetClassCreator(object::kBuildingClass);
    const bool build_job = hooks.has_build_job != nullptr && hooks.has_build_job(building);
    const bool demolish_job = hooks.has_demolish_job != nullptr && hooks.has_demolish_job(building);
    return !build_job && !demolish_job;
}

// The buildings whose name equals `name` (ASCII case-insensitive).
std::vector<object::Base*> BuildingsNamed(const World& world, std::string_view name) {
    std::vector<object::Base*> named;
    for (object::Base* building : world.objects()->buildings()) {
        if (building != nullptr && foundation::EqualsIgnoringAsciiCase(building->name, name)) {
            named.push_back(building);
        }
    }
    return named;
}

// A kind without a prerequisite names "none"; an empty text (a catalogue
// entry without "requires") means the same.
bool NoPrerequisite(const std::string& prerequisite) {
    return prerequisite.empty() || foundation::EqualsIgnoringAsciiCase(prerequisite, "none");
}

// The display name of the building's definition, found by its key; empty
// for a key the catalogue lacks.
const std::string& DefinitionName(const content::WorldParams& table, const object::Base& building) {
    static const std::string none;
    for (const content::BuildingDefinition& definition : table.buildings) {
        if (foundation::EqualsIgnoringAsciiCase(definition.key, building.name)) {
            return definition.name;
        }
    }
    return none;
}

bool Listed(const World& world, std::int32_t kind) {
    const auto end = world.available_buildings.begin() + world.available_building_count;
    return std::find(world.available_buildings.begin(), end, kind) != end;
}

// A value that fits 64 bits truncated toward zero, else 0.
std::int64_t TruncateOrZero(double value) {
    if (!(value > -9.2233720368547758e18 && value < 9.2233720368547758e18)) {
        return 0;
    }
    return static_cast<std::int64_t>(value);
}

// Bytes compared as unsigned; with `fold`, a-z compare as A-Z. A prefix sorts first.
bool NameBefore(const char* a, const char* b, bool fold) {
    for (;; ++a, ++b) {
        auto ca = static_cast<unsigned char>(*a);
        auto cb = static_cast<unsigned char>(*b);
        if (fold) {
            ca = static_cast<unsigned char>(ca >= 'a' && ca <= 'z' ? ca - 32 : ca);
            cb = static_cast<unsigned char>(cb >= 'a' && cb <= 'z' ? cb - 32 : cb);
        }
        if (ca != cb || ca == 0) {
            return ca < cb;
        }
    }
}

std::int32_t Neighbour(const std::vector<object::Base*>& sorted, std::int32_t id, bool forward) {
    const auto found = std::find_if(sorted.begin(), sorted.end(), [id](const object::Base* o) { return o->id == id; });
    if (found == sorted.end()) {
        return -1;
    }
    const auto index = static_cast<std::size_t>(found - sorted.begin());
    const std::size_t count = sorted.size();
    return sorted[forward ? (index + 1) % count : (index + count - 1) % count]->id;
}

}  // namespace

bool World::BuildingInScenario(const World& world, std::int32_t kind) {
    in_scenario_counter.Bump();
    return Listed(world, kind);
}

bool World::BuildingAllowed(const World& world, std::int32_t kind) {
    allowed_counter.Bump();
    if (!Listed(world, kind)) {
        return false;
    }
    const content::BuildingDefinition& definition = world.params()->buildings.at(static_cast<std::size_t>(kind));
    if (definition.max_instances == 1 && !BuildingsNamed(world, definition.key).empty()) {
        return false;
    }
    if (NoPrerequisite(definition.prerequisite)) {
        return true;
    }
    return !BuildingsNamed(world, definition.prerequisite).empty();
}

bool World::BuildingLockedByTree(const World& world, std::int32_t kind) {
    locked_counter.Bump();
    if (!Listed(world, kind)) {
        return false;
    }
    const content::BuildingDefinition& definition = world.params()->buildings.at(static_cast<std::size_t>(kind));
    if (definition.max_instances == 1 && !BuildingsNamed(world, definition.key).empty()) {
        return false;
    }
    if (NoPrerequisite(definition.prerequisite)) {
        return true;
    }
    const std::vector<object::Base*> required = BuildingsNamed(world, definition.prerequisite);
    return std::none_of(required.begin(), required.end(), [](const object::Base* b) { return Finished(*b); });
}

std::uint32_t World::CountBuildings(const World& world, std::int32_t kind) {
    count_counter.Bump();
    const std::string& key = world.params()->buildings.at(static_cast<std::size_t>(kind)).key;
    return static_cast<std::uint32_t>(BuildingsNamed(world, key).size());
}

std::uint32_t World::CountFinishedBuildings(const World& world, std::int32_t kind) {
    finished_counter.Bump();
    const std::string& key = world.params()->buildings.at(static_cast<std::size_t>(kind)).key;
    const std::vector<object::Base*> named = BuildingsNamed(world, key);
    return static_cast<std::uint32_t>(
        std::count_if(named.begin(), named.end(), [](const object::Base* b) { return Finished(*b); }));
}

std::int32_t World::ResortRating(const World& world) {
    rating_counter.Bump();
    return ComputeResortRating(world);
}

std::int32_t World::ComputeResortRating(const World& world) {
    const std::vector<object::Base*>& guests = world.objects()->guests();
    const auto happiness = GetClassCreator(object::kGuestClass).happiness;
    double sum = 0.0;
    std::size_t count = 0;
    for (const object::Base* guest : guests) {
        if (guest == nullptr) {
            continue;
        }
        sum += happiness != nullptr ? static_cast<double>(happiness(*guest)) : 0.0;
        ++count;
    }
    if (count == 0) {
        return 0;
    }
    const auto rating = static_cast<std::int32_t>(TruncateOrZero(sum / static_cast<double>(count) * 100.0));
    // Read unsigned, a negative mean would pass for the top band; it reads 0.
    if (rating < 0) {
        return 0;
    }
    return rating >= 96 ? 100 : rating;
}

std::int32_t World::Hour(const World& world) {
    hour_counter.Bump();
    return static_cast<std::int32_t>(TruncateOrZero(std::floor(static_cast<double>(world.clock.day_time))));
}

object::WorldPoint World::RandomWalkPoint() {
    walk_counter.Bump();
    const object::Grid& grid = *game::GameContext::Get().grid;
    const std::vector<object::GridCell>& cells = grid.cells();
    const std::uint32_t* held = object::HeldCellFlags::Of(grid);
    object::WorldPoint point;
    std::int32_t draws = 0;
    // Draws points until one lies on a walkable cell; `next` gives the x
    // number, then the y number of a draw.
    const auto search = [&](auto&& next) {
        while (draws < kWalkPointDraws) {
            ++draws;
            point.x = static_cast<float>(static_cast<double>(next()) / 32767.0 * 3998.0 + 1.0);
            point.y = static_cast<float>(static_cast<double>(next()) / 32767.0 * 7998.0 + 1.0);
            const std::size_t cell = grid.CellIndexAtPoint(point.x, point.y);
            const std::uint32_t word = held != nullptr ? held[cell] : cells[cell].flags;
            if ((word & kWalkableBits) != 0 && (word & kUnwalkableBits) == 0) {
                break;
            }
        }
    };
    const foundation::GameRandThreadState own = foundation::DefaultGameRandState();
    if (own.state != nullptr && own.calls != nullptr) {
        // Nothing else draws during the search: the thread's state is stepped
        // in a copy and stored back with the count of the numbers taken.
        std::uint32_t state = *own.state;
        search([&state] { return foundation::NextLcgRand(state); });
        *own.state = state;
        *own.calls += 2 * static_cast<std::uint64_t>(draws);
    } else {
        search([] { return foundation::GameRand(); });
    }
    // One point lookup a draw, as PointToTile counts them.
    grid.CountPointQueries(static_cast<std::uint64_t>(draws));
    point.z = 0.0f;
    return point;
}

std::int32_t World::AdjacentBuilding(std::int32_t id, bool forward) {
    adjacent_building_counter.Bump();
    World* world = CurrentWorld();
    if (world == nullptr) {
        return -1;
    }
    const content::WorldParams& table = *world->params();
    std::vector<object::Base*> sorted = world->objects()->buildings();
    std::erase(sorted, nullptr);
    const auto name_of = [&table](const object::Base* building) { return DefinitionName(table, *building).c_str(); };
    std::stable_sort(sorted.begin(), sorted.end(), [&name_of](const object::Base* a, const object::Base* b) {
        return NameBefore(name_of(a), name_of(b), false);
    });
    return Neighbour(sorted, id, forward);
}

std::int32_t World::AdjacentStaff(std::int32_t id, std::uint8_t class_id, bool forward) {
    adjacent_staff_counter.Bump();
    World* world = CurrentWorld();
    if (world == nullptr) {
        return -1;
    }
    std::vector<object::Base*> sorted;
    for (object::Base* other : world->objects()->others()) {
        if (other != nullptr && other->type == class_id) {
            sorted.push_back(other);
        }
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](const object::Base* a, const object::Base* b) {
        return NameBefore(a->name, b->name, true);
    });
    return Neighbour(sorted, id, forward);
}

void World::AddCircuitPoint(World& world, std::uint32_t circuit, std::int32_t x, std::int32_t y) {
    add_point_counter.Bump();
    if (circuit >= kCircuitCount || world.circuit_point_counts[circuit] >= kCircuitPointLimit) {
        return;
    }
    world.circuits[circuit][world.circuit_point_counts[circuit]++] = {x, y};
}

std::uint32_t World::CircuitPointCount(const World& world, std::uint32_t circuit) {
    point_count_counter.Bump();
    return circuit < kCircuitCount ? world.circuit_point_counts[circuit] : 0;
}

const std::array<CircuitPoint, kCircuitPointLimit>& World::CircuitPoints(const World& world, std::uint32_t circuit) {
    points_counter.Bump();
    return world.circuits[circuit < kCircuitCount ? circuit : 0];
}

}  // namespace tdm::world
