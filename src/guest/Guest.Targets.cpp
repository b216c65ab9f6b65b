// Where a guest moves: the sea entry and the surfacing point, the swim back
// to the beach and the windsurf run, the beach wander, paths (getting onto
// one, walking along one), bins, a vehicle's unloading point, a windsurf
// hire, a dance floor and the place to stay.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "building/Building.h"
#include "building/Scenery.h"
#include "building/Vehicle.h"
#include "content/BuildingDefinition.h"
#include "content/GuestDefinition.h"
#include "content/SceneryDefinition.h"
#include "content/WorldParams.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/FatalInvariant.h"
#include "foundation/GameRandom.h"
#include "guest/Guest.h"
#include "guest/GuestBounds.h"
#include "guest/GuestPlaces.h"
#include "guest/GuestServices.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"
#include "object/SpriteInstance.h"
#include "object/TileFlags.h"

namespace tdm::guest {

namespace {

// Picks the next place a guest goes to and posts the move there, usually leaving the point in
// walk_points_of_guest[0]. Targets come from rays stepped tile by tile over the grid, from bounded
// random draws, or from the position of a bin, vehicle or building found through the object
// manager. Several methods also leave a result in action_state or read an object id set earlier in
// activity_person, destination_object or current. HeadForEntryPoint and IsEntryPointClear read the
// first walk point, so it has to be filled before they run.
foundation::Counter get_sea_entry_counter(counters::kGetSeaEntry);
foundation::Counter head_for_entry_point_counter(counters::kHeadForEntryPoint);
foundation::Counter goto_world_unload_point_counter(counters::kGotoWorldUnloadPoint);
foundation::Counter head_for_bin_counter(counters::kHeadForBin);
foundation::Counter walk_to_wind_surf_counter(counters::kWalkToWindSurf);
foundation::Counter wander_beach_counter(counters::kWanderBeach);
foundation::Counter goto_dance_point_counter(counters::kGotoDancePoint);
foundation::Counter geton_path_counter(counters::kGetonPath);
foundation::Counter surf_to_beach_counter(counters::kSurfToBeach);
foundation::Counter walk_along_path_counter(counters::kWalkAlongPath);
foundation::Counter wind_surf_straight_counter(counters::kWindSurfStraight);
foundation::Counter set_surface_point_counter(counters::kSetSurfacePoint);
foundation::Counter find_some_where_to_stay_counter(counters::kFindSomeWhereToStay);
foundation::Counter is_entry_point_clear_counter(counters::kIsEntryPointClear);

namespace tf = object::tile_flags;

// The order matters: when two rays meet ground in the same round, the one listed first wins.
constexpr std::int32_t kFirstDirections[] = {0, 2, 4, 6};
constexpr std::uint32_t kDanceFlag = tf::kBuilt;
// Turns a dance floor without a usable tile into a fatal invariant instead of an endless draw.
constexpr std::int32_t kDanceTries = 1000000;
// With four rays this allows up to 4 * 512 = 2048 tile tests before GetonPath gives up.
constexpr std::int32_t kRayLimit = 512;
constexpr std::int32_t kUnloadState = 41;
constexpr std::int32_t kTurnMessage = 67;
constexpr std::int32_t kTurnEnd = 57;
constexpr std::int32_t kTurnEndExtra = 61;
constexpr std::int32_t kWindsurfTurning = 5;

object::TileCoord Step(const object::Grid& grid, object::TileCoord tile, std::int32_t direction) {
    return object::UnpackTile(grid.StepInDirection(tile.column, tile.row, direction));
}

std::uint32_t FlagsOf(const object::Grid& grid, object::TileCoord tile) {
    return grid.GetTileFlags(tile.column, tile.row);
}

}  // namespace

// Moves four rays outward one tile a round, so the tile returned is the one met in the fewest
// steps. If direction 4 meets ground in round 3 and direction 0 in round 5, direction 4 wins. The
// start cell itself is never tested, unsuitable tiles don't stop a ray, and a reach of 0 gives
// nothing.
std::optional<object::TileCoord> StartPathWalk(const object::Grid& grid, object::TileCoord cell, std::int32_t reach) {
    std::array<object::TileCoord, 4> rays;
    rays.fill(cell);
    for (std::int32_t step = 0; step < reach; ++step) {
        for (std::size_t ray = 0; ray < rays.size(); ++ray) {
            rays[ray] = Step(grid, rays[ray], kFirstDirections[ray]);
            if (cells::ReachableGround(FlagsOf(grid, rays[ray]))) {
                return rays[ray];
            }
        }
    }
    return std::nullopt;
}

bool Guest::GetSeaEntry() {
    get_sea_entry_counter.Bump();
    const PlaceRecord* place = FindNearestSeaPoint(pos.x, pos.y);
    // The first walk point is the near end of the place found and the second its target; the third
    // is zeroed so no older point stays behind. Only the walk to the first is posted here.
    walk_points_of_guest[0].x = place->nearest.x;
    walk_points_of_guest[0].y = place->nearest.y;
    walk_points_of_guest[1].x = place->target.x;
    walk_points_of_guest[1].y = place->target.y;
    walk_points_of_guest[2].x = 0.0f;
    walk_points_of_guest[2].y = 0.0f;
    walk_point = 0;
    PostMove(moves::kOverGround, Truncated(walk_points_of_guest[0].x), Truncated(walk_points_of_guest[0].y));
    return true;
}

// Swims to whatever the first walk point holds, so a method such as GetSeaEntry must have filled
// it before.
bool Guest::HeadForEntryPoint() {
    head_for_entry_point_counter.Bump();
    PostMove(moves::kSwimToPoint, Truncated(walk_points_of_guest[0].x), Truncated(walk_points_of_guest[0].y));
    return true;
}

bool Guest::GotoWorldUnloadPoint() {
    object::Manager* objects = game::GetObjectManager();
    // activity_person holds the id of the object to unload here, not of a person.
    object::Base* target = objects != nullptr ? objects->FindById(activity_person) : nullptr;
    const building::Vehicle* vehicle = building::AsVehicle(target);
    // Only a bus needs a sprite, because its facing shifts the target below. An object that is no
    // vehicle at all passes as a non-bus.
    const bool coach = vehicle != nullptr && vehicle->vehicle_type == building::kBus;
    if (target == nullptr || (coach && target->sprite == nullptr)) {
        foundation::FatalInvariant(counters::kGotoWorldUnloadPoint, "no vehicle object or sprite");
    }
    goto_world_unload_point_counter.Bump();
    // Anything but a bus needs no walk: the message goes out without a target and carries the
    // unload state.
    if (!coach) {
        PostMove(moves::kNoTarget, 0, 0, -1, kUnloadState);
        return true;
    }
    object::WorldPoint point = vehicle->pos;
    const std::int32_t direction = vehicle->sprite->FacingDirection();
    // A bus at (500, 300) gives (437, 314) when facing 7 and (522, 372) when facing 5; any other
    // facing uses the bus's own position.
    if (direction == 7) {
        point.x -= 63.0f;
        point.y += 14.0f;
    } else if (direction == 5) {
        point.x += 22.0f;
        point.y += 72.0f;
    }
    PostMove(moves::kToPoint, Truncated(point.x), Truncated(point.y));
    return true;
}

bool Guest::HeadForBin() {
    head_for_bin_counter.Bump();
    object::Manager* objects = game::GetObjectManager();
    building::Scenery* nearest = nullptr;
    // Doubles as the search radius: the comparison is strict, so a bin exactly 160 away is already
    // too far.
    double best = 160.0;
    if (objects != nullptr) {
        for (object::Base* object : objects->GetObjectsNamed("Bin")) {
            building::Scenery* bin = building::AsScenery(object);
            // Vandalised and full bins are passed over, as are those without a definition, whose
            // capacity couldn't be read.
            if (bin == nullptr || bin->vandalised || bin->definition == nullptr ||
                bin->items >= bin->definition->capacity) {
                continue;
            }
            const double dx = static_cast<double>(bin->pos.x) - pos.x;
            const double dy = static_cast<double>(bin->pos.y) - pos.y;
            const double distance = std::sqrt(dx * dx + dy * dy);
            if (distance < best) {
                best = distance;
                nearest = bin;
            }
        }
    }
    if (nearest != nullptr) {
        // The random draw is made only with a bin in reach. With a litter value of 0.7, a draw of
        // 0.5 goes to the bin and a draw of 0.8 doesn't.
        if (Fraction() < static_cast<double>(Type().litter)) {
            activity_person = nearest->id;
            PostMove(moves::kToPoint, Truncated(nearest->pos.x), Truncated(nearest->pos.y));
            // Both outcomes return true, so action_state tells them apart: 2 for a bin being
            // walked to, 1 for none.
            action_state = 2;
            return true;
        }
    }
    action_state = 1;
    return true;
}

bool Guest::WalkToWindSurf() {
    object::Manager* objects = game::GetObjectManager();
    building::Building* hire = building::AsBuilding(objects != nullptr ? objects->FindById(activity_person) : nullptr);
    // -1 stands for a missing hire or sprite, so the range test below catches these together with
    // a facing past 3.
    const std::int32_t direction = hire != nullptr && hire->sprite != nullptr ? hire->sprite->FacingDirection() : -1;
    if (hire == nullptr || hire->definition == nullptr || direction < 0 || direction > 3) {
        foundation::FatalInvariant(counters::kWalkToWindSurf, "no building, sprite or a rotation past 3");
    }
    walk_to_wind_surf_counter.Bump();
    // Width and height go in as defined, without a swap for the facing; the direction is handed
    // over along with them.
    const object::TileCoord tile = hire->GetTile();
    const object::WorldPoint point = object::Grid::GetFootprintOffsetPoint(
        tile.column, tile.row, static_cast<std::uint32_t>(hire->definition->width),
        static_cast<std::uint32_t>(hire->definition->height), -95.0f, -63.0f, static_cast<std::uint32_t>(direction));
    PostMove(moves::kOverGround, Truncated(point.x), Truncated(point.y));
    return true;
}

bool Guest::WanderBeach() {
    object::Grid& grid = GridOf(counters::kWanderBeach);
    const std::vector<object::GridArea>& chains = grid.beach_areas();
    // The search below needs at least one tile: with the first chain filled, nearest and chain are
    // sure to be set after it.
    if (chains.empty() || chains.front().tiles.empty()) {
        foundation::FatalInvariant(counters::kWanderBeach, "no beach chain to walk");
    }
    wander_beach_counter.Bump();
    const object::TileCoord* nearest = nullptr;
    const object::GridArea* chain = nullptr;
    double best = 0.0;
    for (const object::GridArea& area : chains) {
        for (const object::TileCoord& tile : area.tiles) {
            const object::WorldPoint centre = grid.TileCentrePoint(tile.column, tile.row);
            const double dx = static_cast<double>(centre.x) - pos.x;
            const double dy = static_cast<double>(centre.y) - pos.y;
            // Beach tiles are taken at height 0. The term is the same for every tile, so it
            // doesn't change which one is nearest.
            const double dz = 0.0 - pos.z;
            const double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
            // The null test takes the first tile at whatever distance, so the starting 0.0 in best
            // is never compared.
            if (nearest == nullptr || distance < best) {
                best = distance;
                nearest = &tile;
                chain = &area;
            }
        }
    }
    // Starts as the nearest beach tile and is replaced only by a draw that lands on the beach.
    object::TileCoord drawn = *nearest;
    RepeatBounded(id, "the beach wander", kDrawTryLimit, [&] {
        // Draws from the box around the nearest chain. With x0 10, x1 20 and a fraction of 0.55
        // the column is 10 + trunc(5.5) = 15. The box can cover tiles that aren't beach, so the
        // flags are tested as well.
        const auto column =
            static_cast<std::int64_t>(chain->x0 + std::trunc((chain->x1 - chain->x0) * Fraction()));
        const auto row = static_cast<std::int64_t>(chain->y0 + std::trunc((chain->y1 - chain->y0) * Fraction()));
        // The range is tested before the casts to unsigned, where a negative column would turn
        // into a huge one.
        if (column < 0 || column > 127 || row < 0 || row > 127 ||
            !cells::Beach(grid.GetTileFlags(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row)))) {
            return false;
        }
        drawn = {static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row)};
        return true;
    });
    walk_points_of_guest[0] = grid.TileCentrePoint(drawn.column, drawn.row);
    // Comes after the whole point has been assigned, so the height from the tile centre doesn't
    // stay.
    walk_points_of_guest[0].z = 0.0f;
    walk_point = 0;
    PostMove(moves::kOverGround, Truncated(walk_points_of_guest[0].x), Truncated(walk_points_of_guest[0].y));
    return true;
}

bool Guest::GotoDancePoint() {
    object::Manager* objects = game::GetObjectManager();
    building::Building* floor =
        building::AsBuilding(objects != nullptr ? objects->FindById(destination_object) : nullptr);
    object::Grid* grid = game::GameContext::Get().grid;
    if (floor == nullptr || floor->sprite == nullptr || floor->definition == nullptr || grid == nullptr) {
        foundation::FatalInvariant(counters::kGotoDancePoint, "no dance floor or no reachable tile");
    }
    goto_dance_point_counter.Bump();
    const std::int32_t direction = floor->sprite->FacingDirection();
    // An even facing swaps the two sides: a floor defined 3 wide and 5 high gives w 5 and h 3 at
    // facing 0, but w 3 and h 5 at facing 1.
    const bool even = direction % 2 == 0;
    const std::int32_t w = even ? floor->definition->height : floor->definition->width;
    const std::int32_t h = even ? floor->definition->width : floor->definition->height;
    std::vector<object::TileCoord> tiles;
    object::TileCoord outer = floor->GetTile();
    // Lists the floor's tiles: each row runs up-right for h tiles, and the row starts move up-left
    // w times, so a 3 by 5 floor gives 15 tiles.
    for (std::int32_t i = 0; i < w; ++i) {
        object::TileCoord inner = outer;
        for (std::int32_t j = 0; j < h; ++j) {
            tiles.push_back(inner);
            inner = object::StepUpRight(grid->width(), grid->height(), inner);
        }
        outer = object::StepUpLeft(grid->width(), grid->height(), outer);
    }
    const object::TileCoord own = GetTile();
    // Compared as signed 64-bit values, because a draw near the map's edge can be negative.
    const auto on_floor = [&](std::int64_t column, std::int64_t row) {
        return std::any_of(tiles.begin(), tiles.end(), [&](const object::TileCoord& t) {
            return static_cast<std::int64_t>(t.column) == column && static_cast<std::int64_t>(t.row) == row;
        });
    };
    const auto draw = [&](std::int64_t& column, std::int64_t& row) {
        // The cast cuts off the fraction, so the offset runs from -8 to 7 for fractions from 0 up
        // to but not including 1: a guest at column 60 draws from 52 to 67.
        column = static_cast<std::int64_t>(own.column) + static_cast<std::int64_t>(16.0 * Fraction()) - 8;
        row = static_cast<std::int64_t>(own.row) + static_cast<std::int64_t>(16.0 * Fraction()) - 8;
    };
    std::int64_t column = 0;
    std::int64_t row = 0;
    draw(column, row);
    // Still false in the first pass, so the draw made above is never taken. Each pass judges the
    // draw of the pass before and then makes the next; dropping the first draw would shift the
    // random sequence.
    bool lay_on_floor = false;
    bool taken = false;
    for (std::int32_t attempt = 0; attempt < kDanceTries && !taken; ++attempt) {
        // A tile is taken only if it lies on the floor, carries the built flag and isn't the
        // guest's own, so the guest really moves. The column and row tests stand before the flag
        // read that depends on them.
        if (lay_on_floor && column >= 0 && column <= 127 && row >= 0 &&
            (grid->GetTileFlags(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row)) & kDanceFlag) !=
                0 &&
            !(static_cast<std::int64_t>(own.column) == column && static_cast<std::int64_t>(own.row) == row)) {
            taken = true;
            break;
        }
        draw(column, row);
        lay_on_floor = on_floor(column, row);
    }
    if (!taken) {
        foundation::FatalInvariant(counters::kGotoDancePoint, "no dance floor or no reachable tile");
    }
    const object::WorldPoint centre =
        grid->TileCentrePoint(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row));
    // Shifts the target by up to 10 units on each axis, so dancers on one tile don't share its
    // centre: a fraction of 0 gives -10 and 0.75 gives +5.
    const auto x = static_cast<std::int32_t>(centre.x + (20.0 * Fraction() - 10.0));
    const auto y = static_cast<std::int32_t>(centre.y + (20.0 * Fraction() - 10.0));
    PostMove(moves::kOverGround, x, y);
    return true;
}

bool Guest::GetonPath() {
    geton_path_counter.Bump();
    object::Grid& grid = GridOf(counters::kGetonPath);
    // The guest's own tile isn't tested, so even a guest standing on walkable ground is sent to
    // another tile.
    const std::optional<object::TileCoord> met = StartPathWalk(grid, GetTile(), kRayLimit);
    if (!met.has_value()) {
        foundation::FatalInvariant(counters::kGetonPath, "no ray meets a walkable tile");
    }
    walk_points_of_guest[0] = grid.TileCentrePoint(met->column, met->row);
    PostMove(moves::kToPoint, Truncated(walk_points_of_guest[0].x), Truncated(walk_points_of_guest[0].y));
    return true;
}

bool Guest::SurfToBeach() {
    surf_to_beach_counter.Bump();
    object::Grid& grid = GridOf(counters::kSurfToBeach);
    std::array<object::TileCoord, object::kTileDirections> rays;
    rays.fill(GetTile());
    // A ray that has ended stays ended; the sweeps go on until one meets the beach or all have
    // ended.
    std::array<bool, object::kTileDirections> ended{};
    const auto all_ended = [&] { return std::all_of(ended.begin(), ended.end(), [](bool e) { return e; }); };
    while (!all_ended()) {
        bool hit = false;
        for (std::int32_t ray = 0; ray < static_cast<std::int32_t>(rays.size()); ++ray) {
            const auto index = static_cast<std::size_t>(ray);
            if (ended[index]) {
                continue;
            }
            const object::TileCoord here = rays[index];
            // A ray on one of these edge tiles ends before its next step is looked up.
            if (here.column == 0 || here.column == 127 || here.row == 0) {
                ended[index] = true;
                continue;
            }
            const object::TileCoord next = Step(grid, here, ray);
            const std::uint32_t flags = FlagsOf(grid, next);
            // Obstacles are tested before the beach flag, so a beach tile that is blocked or built
            // on ends the ray instead of counting as a landing.
            if ((flags & (tf::kBlocked | tf::kBorder | tf::kBuilding)) != 0) {
                ended[index] = true;
                continue;
            }
            rays[index] = next;
            if ((flags & tf::kBeach) != 0) {
                // The swim goes to the last tile before the beach, kept in here, because
                // rays[index] has already moved onto the beach.
                const object::WorldPoint centre = grid.TileCentrePoint(here.column, here.row);
                PostMove(moves::kSwimToPoint, Truncated(centre.x), Truncated(centre.y));
                hit = true;
                // The sweep goes on with the last three rays.
                ray = std::max(ray, 4);
            }
        }
        if (hit) {
            return true;
        }
    }
    // Reached only when every ray has ended without meeting the beach.
    const PlaceRecord* place = FindNearestSeaPoint(pos.x, pos.y);
    PostMove(moves::kSwimToPoint, Truncated(place->nearest.x), Truncated(place->nearest.y));
    return true;
}

bool Guest::WalkAlongPath() {
    // One method serves two uses: a guest in the kWalkAlongPath state also gets a thought about
    // the missing path and loses variety opinion, while in other states it just walks.
    const bool lost = state == states::kWalkAlongPath;
    if (lost && link0 == nullptr) {
        foundation::FatalInvariant(counters::kWalkAlongPath, "the guest has no definition");
    }
    walk_along_path_counter.Bump();
    object::Grid& grid = GridOf(counters::kWalkAlongPath);
    action_state = lost && walk_animation == "D_WALK_DESPERATE" ? 1 : 0;
    const object::TileCoord own = GetTile();
    std::vector<std::int32_t> open;
    for (std::int32_t direction = 0; direction < static_cast<std::int32_t>(object::kTileDirections); ++direction) {
        if (cells::Walkable(FlagsOf(grid, Step(grid, own, direction)))) {
            open.push_back(direction);
        }
    }
    // Boxed in on all sides, the guest stands and sends itself a delayed message carrying its
    // present state. No walk point is set, and without a handler nothing is posted.
    if (open.empty()) {
        missed_purchase = true;
        AddThought("GUEST_THOUGHT_NO_PATH_ATALL");
        PlayGuestAnimation("StandAnimation", false, -1, true, nullptr);
        object::MessageHandler* handler = game::GetMessageHandler();
        if (handler != nullptr) {
            object::Message message;
            message.sender = id;
            message.receiver = id;
            message.type = moves::kNoTarget;
            message.extra = static_cast<std::int32_t>(state);
            handler->PostDelayed(message, 2.0f);
        }
    } else {
        const std::int32_t direction =
            open[static_cast<std::size_t>(foundation::GameRand() % static_cast<std::int32_t>(open.size()))];
        object::TileCoord tile = Step(grid, own, direction);
        // Walks straight on, storing each walkable tile's centre over the last, and stops at the
        // first that isn't walkable. With four walkable tiles ahead the target is the fourth. The
        // first was found walkable above, so one centre is sure to be stored.
        RepeatBounded(id, "the straight path walk", kStraightWalkLimit, [&] {
            if (!cells::Walkable(FlagsOf(grid, tile))) {
                return true;
            }
            walk_points_of_guest[0] = grid.TileCentrePoint(tile.column, tile.row);
            tile = Step(grid, tile, direction);
            return false;
        });
        walk_point = 0;
        if (lost) {
            missed_purchase = true;
            // With activity set, the slot chooses between the sea and beach texts; otherwise the
            // text is built from the key of the wanted building type.
            if (activity) {
                AddThought(desired_commodity_slot == 2 ? "GUEST_THOUGHT_NO_PATH_SEA" : "GUEST_THOUGHT_NO_PATH_BEACH");
            } else {
                const content::WorldParams* params = content::WorldParams::Get();
                std::string prefix = "GUEST_THOUGHT_NO_PATH_";
                // A type outside the table adds no key, so the bare prefix is used as the
                // thought's name.
                if (params != nullptr && current_type >= 0 &&
                    current_type < static_cast<std::int32_t>(params->buildings.size())) {
                    prefix += params->buildings[static_cast<std::size_t>(current_type)].key;
                }
                object::Manager* objects = game::GetObjectManager();
                building::Building* building =
                    building::AsBuilding(objects != nullptr ? objects->FindById(current) : nullptr);
                // When current still names a building, the thought is tied to it; otherwise only
                // the text is added.
                if (building != nullptr) {
                    AddBuildingThought(*building, prefix);
                } else {
                    AddThought(prefix.c_str());
                }
            }
        }
        PostMove(moves::kOverGround, Truncated(walk_points_of_guest[0].x), Truncated(walk_points_of_guest[0].y));
    }
    if (lost) {
        const content::GuestRange& variety = Type().opinion_effects[kVariety];
        // Held at 0 from below: an opinion of 3 with a high value of 5 becomes 0, not -2.
        opinion[kVariety] = static_cast<float>(std::max(0.0, static_cast<double>(opinion[kVariety]) - variety.high));
    }
    return true;
}

bool Guest::WindSurfStraight() {
    if (sprite == nullptr) {
        foundation::FatalInvariant(counters::kWindSurfStraight, "no sprite or board sprite");
    }
    wind_surf_straight_counter.Bump();
    object::Grid& grid = GridOf(counters::kWindSurfStraight);
    const std::int32_t direction = sprite->FacingDirection();
    const object::TileCoord own = GetTile();
    object::TileCoord tile = Step(grid, own, direction);
    std::int32_t count = 0;
    // Counts the unbroken open sea ahead, at most five tiles. The guest's own tile isn't part of
    // the count.
    while (count < 5 && cells::OpenSea(FlagsOf(grid, tile))) {
        ++count;
        tile = Step(grid, tile, direction);
    }
    if (count > 0) {
        // With a count of 3 this gives 1, 2 or 3 steps, so the target always lies within the tiles
        // just tested.
        const std::int32_t steps = foundation::GameRand() % count + 1;
        object::TileCoord target = own;
        for (std::int32_t i = 0; i < steps; ++i) {
            target = Step(grid, target, direction);
        }
        const object::WorldPoint centre = grid.TileCentrePoint(target.column, target.row);
        PostMove(moves::kSwimToPoint, Truncated(centre.x), Truncated(centre.y));
        return true;
    }
    // The board's sprite is needed only for the turn, so a straight run gets by without it.
    if (attached == nullptr) {
        foundation::FatalInvariant(counters::kWindSurfStraight, "no sprite or board sprite");
    }
    object::Message turn;
    turn.sender = id;
    turn.receiver = id;
    turn.type = kTurnMessage;
    turn.flags = 1;
    // Hands over the old action_state, so the message has to be built and sent before the turning
    // value replaces it.
    turn.data = action_state;
    SendMessage(turn);
    action_state = kWindsurfTurning;
    const float length = PlayGuestAnimation("D_WINDSURF_TURNL", false, -1, false, nullptr);
    if (object::MessageHandler* handler = game::GetMessageHandler(); handler != nullptr) {
        object::Message end;
        end.sender = id;
        end.receiver = id;
        end.type = kTurnEnd;
        end.extra = kTurnEndExtra;
        // The turn animation's length is the delay, which ties the end message to the animation
        // instead of a fixed time.
        handler->PostDelayed(end, length);
    }
    attached->SetPlayMode(2);
    const object::WorldPoint here = pos;
    attached->PlayAnimation("WINDSURF_TURNL", GetGuestWorld().GameTime(), &here);
    return true;
}

bool Guest::SetSurfacePoint() {
    set_surface_point_counter.Bump();
    object::Grid& grid = GridOf(counters::kSetSurfacePoint);
    float x = pos.x;
    float y = pos.y;
    const auto shallow = [](std::uint32_t flags) { return (flags & tf::kShallowWater) != 0; };
    // When no shallow tile is drawn the guest stays where it is, and the method still returns
    // true. The height is kept either way.
    if (DrawPointAround(id, "the surfacing point draw", grid, Type().swim_distance, shallow, x, y)) {
        Teleport(x, y, pos.z);
    }
    return true;
}

// Takes the first suitable block in the manager's order, not the emptiest. Blocks being built or
// demolished, closed or at capacity are passed over; no match gives null.
building::Building* FirstAccomBlockWithRoom() {
    object::Manager* objects = game::GetObjectManager();
    if (objects == nullptr) {
        return nullptr;
    }
    for (object::Base* object : objects->GetBuildingsOfKind(building::behaviours::kAccomBlock)) {
        building::Building* block = building::AsBuilding(object);
        if (block != nullptr && block->definition != nullptr && block->guests != block->definition->guest_capacity &&
            !block->HasBuildJob() && !block->HasDemolishJob() && block->IsOpen()) {
            return block;
        }
    }
    return nullptr;
}

bool Guest::FindSomeWhereToStay() {
    find_some_where_to_stay_counter.Bump();
    // Cleared first, so a guest who finds nothing ends up with no place instead of an old id.
    staying_at = -1;
    building::Building* stay = nullptr;
    object::Manager* objects = game::GetObjectManager();
    if (nights_to_stay != 0 && objects != nullptr) {
        const std::vector<object::Base*> hotels = objects->GetBuildingsOfKind(building::behaviours::kHotel);
        if (!hotels.empty()) {
            // Only the first hotel in the list is considered; if it is full, the search turns to
            // the accommodation blocks.
            building::Building* hotel = building::AsBuilding(hotels.front());
            if (hotel != nullptr && hotel->definition != nullptr &&
                hotel->guests != hotel->definition->guest_capacity) {
                stay = hotel;
            }
        }
        if (stay == nullptr) {
            stay = FirstAccomBlockWithRoom();
        }
    }
    if (stay != nullptr) {
        staying_at = stay->id;
        // Takes up one place in the building, and clearing hotel_released records that this place
        // hasn't been given back yet.
        ++stay->guests;
        hotel_released = false;
    } else {
        // A guest without a place becomes a day visitor: no nights left and a fixed time to leave.
        nights_to_stay = 0;
        time_to_leave = 21.0f;
    }
    return true;
}

bool Guest::IsEntryPointClear() {
    is_entry_point_clear_counter.Bump();
    const object::Grid& grid = GridOf(counters::kIsEntryPointClear);
    const object::TileCoord tile = grid.PointToTile(walk_points_of_guest[0].x, walk_points_of_guest[0].y);
    // The diagonal neighbours have to be free as well as the tile under the first walk point.
    return grid.IsTileAndDiagonalsFree(tile.column, tile.row);
}

}  // namespace tdm::guest
