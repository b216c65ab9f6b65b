// The mover's movement commands: how each message code sets up the
// destination, the steering behaviour and the path, and how a route is asked
// of the route finder with its endpoints moved onto usable tiles.
#include <cmath>
#include <vector>

#include "context/GameContext.h"
#include "foundation/DeterministicMath.h"
#include "foundation/GameRandom.h"
#include "object/BuildingServices.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/MapViewServices.h"
#include "object/Mover.h"
#include "object/ObjectCounters_internal.h"
#include "object/Route.h"
#include "object/RouteFinder.h"
#include "object/SceneryServices.h"
#include "object/SpriteInstance.h"
#include "object/TileFlags.h"
#include "object/WorldServices.h"

namespace tdm::object {

namespace {

using namespace tile_flags;

// RequestByFlags compares its mask with this whole value to choose route mode 3 and to refuse
// blocked endpoints, so a caller that passes only some of these bits gets the ordinary treatment.
constexpr std::uint32_t kPavementMask = kPath | kAroundBuilding | kSand;  // 0x10000082
constexpr std::uint32_t kSeaMask = kFreeShallow | kFreeDeep;              // 0x60000000
// What a bare beach tile gets while a route is searched from or to it.
constexpr std::uint32_t kSearchMarks = kFreeLand | kFreeShallow | kAroundBuilding;  // 0xC0000080

// An absent manager and kNoObject both come back as null, so callers need a single test for "no
// object".
Base* FindObject(std::int32_t id) {
    if (id == kNoObject) {
        return nullptr;
    }
    const Manager* manager = game::GetObjectManager();
    return manager != nullptr ? manager->FindById(id) : nullptr;
}

TileCoord TileUnder(WorldPoint point) { return UnpackTile(WorldPointToTile(point.x, point.y)); }

bool IsBareBeach(std::uint32_t flags) { return (flags & kBeach) != 0 && (flags & kBuilding) == 0; }

// One shared bit with the mask is enough, but kBlocked rules a tile out whatever else is set on
// it.
bool Usable(std::uint32_t flags, std::uint32_t mask) { return (flags & mask) != 0 && (flags & kBlocked) == 0; }

// The tiles a route request marked for the search, with the words they had
// before, so that the marks can be taken back exactly.
class SearchMarks {
public:
    explicit SearchMarks(Grid& grid) : grid_(grid) {}
    // Restores newest first, because a tile can be marked twice: two bare beach endpoints two
    // tiles apart share a neighbour. Its word F is saved at the first mark and F with the marks at
    // the second; undoing backwards ends on F, while undoing forwards would leave the marks in the
    // grid.
    ~SearchMarks() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            grid_.CellAt(it->tile).flags = it->flags;
        }
    }
    // A copy would write the saved words back a second time, over whatever the cells hold by then.
    SearchMarks(const SearchMarks&) = delete;
    SearchMarks& operator=(const SearchMarks&) = delete;

    void Mark(TileCoord tile) {
        GridCell& cell = grid_.CellAt(tile);
        // The word has to be saved before the marks are set, or the destructor would restore the
        // marked value.
        saved_.push_back({tile, cell.flags});
        cell.flags |= kSearchMarks;
    }

    // Moves one endpoint onto a tile usable under `mask`; false when none is near.
    bool Adjust(TileCoord& tile, std::uint32_t mask) {
        const std::uint32_t flags = grid_.CellAt(tile).flags;
        if (Usable(flags, mask)) {
            return true;
        }
        // Off the beach the endpoint may only move to one of these four neighbours, and no flags
        // change. The first usable one wins, so the order of the list settles which tile is taken
        // when several would do.
        if (!IsBareBeach(flags)) {
            for (const std::uint32_t d : {kUpRight, kDownRight, kDownLeft, kUpLeft}) {
                const TileCoord next = grid_.Neighbour(tile.column, tile.row, d);
                if (Usable(grid_.CellAt(next).flags, mask)) {
                    tile = next;
                    return true;
                }
            }
            return false;
        }
        // A bare beach tile and its bare beach neighbours are opened for the search.
        Mark(tile);
        for (std::uint32_t d = 0; d < kTileDirections; ++d) {
            const TileCoord next = grid_.Neighbour(tile.column, tile.row, d);
            if (IsBareBeach(grid_.CellAt(next).flags)) {
                Mark(next);
            }
        }
        // The tile has just been marked, and kSearchMarks shares a bit with kFreeLand, kSeaMask
        // and kPavementMask alike, so this holds for the masks used below. kBlocked is not tested
        // here, unlike in Usable.
        return (grid_.CellAt(tile).flags & mask) != 0;
    }

    // Works on copies, so a failure at the second endpoint leaves both tiles as the caller gave
    // them. Marks already set for the first one stay until the SearchMarks object is destroyed.
    bool AdjustBoth(TileCoord& a, TileCoord& b, std::uint32_t mask) {
        TileCoord new_a = a;
        TileCoord new_b = b;
        if (!Adjust(new_a, mask) || !Adjust(new_b, mask)) {
            return false;
        }
        a = new_a;
        b = new_b;
        return true;
    }

private:
    struct Saved {
        TileCoord tile;
        std::uint32_t flags;
    };
    Grid& grid_;
    std::vector<Saved> saved_;
};

}  // namespace

// The codes listed here must match the cases of RunCommand: one missing here goes to ReceiveCommon
// instead, and one missing there falls into its default and returns false. The counter moves for
// the other messages only.
bool Mover::ReceiveMessage(const Message& message) {
    switch (message.type) {
        case 5: case 6: case 8: case 9: case 10: case 11: case 12: case 13: case 14: case 15: case 16:
        case 21: case 24: case 26: case 28: case 29:
            return RunCommand(message);
        default:
            detail::g_mover_receive_common.Bump();
            return ReceiveCommon(message);
    }
}

void Mover::PrepareToPoint(const Message& message) {
    behaviour = kSeek;
    position = {pos.x, pos.y};
    // The building being left is the one last headed for. It is noted here because PrepareToObject
    // overwrites destination_object a few steps after the same test; this method leaves
    // destination_object alone.
    if (inside_building) {
        leaving_building = destination_object;
    }
    ReleasePath();
    // The point travels as whole numbers, x in flags and y in data: flags 12 and data 30 give the
    // destination (12.0, 30.0). The height comes from the map view, or is 0 without one.
    destination.x = static_cast<float>(static_cast<std::uint32_t>(message.flags));
    destination.y = static_cast<float>(static_cast<std::uint32_t>(message.data));
    const MapViewServices* view = GetMapViewServices();
    destination.z = view != nullptr ? view->TerrainHeightAtTile(static_cast<std::int32_t>(destination.x),
                                                                static_cast<std::int32_t>(destination.y))
                                    : 0.0f;
}

bool Mover::StopIfAtDestination() {
    // Each axis is tested by itself, not the distance: offsets of 0.09 and 0.09 count as arrived
    // although the distance is about 0.13. Written as a negated "less than", the test also treats
    // a NaN coordinate as not arrived.
    if (!(std::fabs(destination.x - pos.x) < 0.1f && std::fabs(destination.y - pos.y) < 0.1f)) {
        return false;
    }
    velocity = {};
    steer_force = {};
    moving = false;
    SendSoon(SelfMessage(mover_codes::kArrived));
    // Undoes what MarkStarted sets. Callers return straight after a true result; going on to
    // MarkStarted would start the wait again for a move that is already over.
    waiting_for_arrival = false;
    message_received = 0.0f;
    return true;
}

// Returns false when the object does not exist. By then the old path is released, destination is
// zeroed, moving is true and start is filled in, but stop is untouched, so the caller must stop
// the mover itself.
bool Mover::PrepareToObject(const Message& message, TileCoord& start, TileCoord& stop) {
    behaviour = kSeek;
    position = {pos.x, pos.y};
    if (inside_building) {
        leaving_building = destination_object;
    }
    ReleasePath();
    destination_object = message.data;
    destination = {};
    moving = true;
    // Must use leaving_building: destination_object already names the new target at this point.
    // Outside a building the id is ignored.
    start = StartTile(leaving_building);
    const Base* object = FindObject(message.data);
    if (object == nullptr) {
        return false;
    }
    const BuildingServices* buildings = GetBuildingServices();
    const SceneryServices* scenery = GetSceneryServices();
    if (object->type == kBuildingClass && buildings != nullptr) {
        // The message's flags choose the spot at a building: nonzero for the serve position, 0 for
        // the tail of its queue.
        destination = message.flags != 0 ? buildings->GetServePosition(*object)
                                         : buildings->GetQueueTailPosition(*object);
        stop = StopTile();
    } else if (object->type == kSceneryClass && scenery != nullptr) {
        destination = scenery->GetUsePoint(*object);
        stop = StopTile();
    } else {
        // Also the way for buildings and scenery whose services are not installed. The stop tile
        // is then the object's own, not one worked out from destination.
        destination = object->pos;
        stop = object->GetTile();
    }
    return true;
}

// Inside a building the route starts at that building's serve position instead of the mover's own.
// If the building or the service is gone, the mover's position is used after all.
TileCoord Mover::StartTile(std::int32_t object_id) const {
    if (inside_building) {
        const Base* object = FindObject(object_id);
        const BuildingServices* buildings = GetBuildingServices();
        if (object != nullptr && buildings != nullptr) {
            return TileUnder(buildings->GetServePosition(*object));
        }
    }
    return TileUnder(pos);
}

TileCoord Mover::StopTile() const { return TileUnder(destination); }

// Stamps the start of the wait with the game time, or 0 without a world. In the point commands it
// comes after the StopIfAtDestination test, which clears both fields.
void Mover::MarkStarted() {
    waiting_for_arrival = true;
    const WorldServices* world = GetWorldServices();
    message_received = world != nullptr ? world->GameTime() : 0.0f;
}

// The low bit of the random number gives 1 or 2: a draw of 4 gives 1, a draw of 7 gives 2. Codes 8
// and 13 do not call this, and code 12 sets the offset to 0.
void Mover::PickSide() { position_offset = 1 + (foundation::GameRand() & 1); }

// Without a route finder path keeps its value, so commands release the old path before they ask.
// The finder's success flag is not passed on; callers judge the result by whether path is null.
void Mover::FindPath(std::uint32_t mode, bool shallow_or_land, TileCoord a, TileCoord b) {
    RouteFinder* finder = game::GameContext::Get().routeFinder;
    if (finder == nullptr) {
        return;
    }
    bool success = true;
    path = finder->FindRoute(static_cast<RouteMode>(mode), shallow_or_land, a.column, a.row, b.column, b.row,
                             success);
}

// Equal tiles ask for nothing and leave path as it was, which code 5 then reports as kNoRoute when
// path is null. If either endpoint is unfit for the kind, both are adjusted towards free land,
// whatever the kind was.
void Mover::RequestByKind(TileCoord a, TileCoord b, std::int32_t kind, std::uint32_t mode) {
    Grid* grid = game::GameContext::Get().grid;
    if (grid == nullptr || a == b) {
        return;
    }
    if (TileAllowedForKind(grid->CellAt(a).flags, kind) && TileAllowedForKind(grid->CellAt(b).flags, kind)) {
        FindPath(mode, false, a, b);
        return;
    }
    // The marks last until this object goes out of scope, so the search has to run inside the same
    // function; once it returns, the beach tiles have their own flags again.
    SearchMarks marks(*grid);
    if (marks.AdjustBoth(a, b, kFreeLand)) {
        FindPath(mode, false, a, b);
    }
}

void Mover::RequestByFlags(TileCoord a, TileCoord b, std::uint32_t mask) {
    Grid* grid = game::GameContext::Get().grid;
    if (grid == nullptr || a == b) {
        return;
    }
    const std::uint32_t mode = mask == kPavementMask ? 3 : 0;
    const std::uint32_t fa = grid->CellAt(a).flags;
    const std::uint32_t fb = grid->CellAt(b).flags;
    if ((fa & mask) != 0 && (fb & mask) != 0) {
        // Blocked endpoints matter for pavement only: a blocked paved tile at either end goes on
        // to the adjustment below, while for another mask a matching bit at both ends is enough to
        // search at once.
        if (mask != kPavementMask || ((fa | fb) & kBlocked) == 0) {
            FindPath(mode, false, a, b);
            return;
        }
    }
    SearchMarks marks(*grid);
    if (marks.AdjustBoth(a, b, mask)) {
        FindPath(mode, false, a, b);
    }
}

// Each end may be shallow or deep, independently of the other. Only when one of them is neither
// are the endpoints moved or beach tiles opened.
void Mover::RequestBySea(TileCoord a, TileCoord b) {
    Grid* grid = game::GameContext::Get().grid;
    if (grid == nullptr || a == b) {
        return;
    }
    if ((grid->CellAt(a).flags & kSeaMask) != 0 && (grid->CellAt(b).flags & kSeaMask) != 0) {
        FindPath(2, false, a, b);
        return;
    }
    SearchMarks marks(*grid);
    if (marks.AdjustBoth(a, b, kSeaMask)) {
        FindPath(2, false, a, b);
    }
}

// Decides whether a missing pavement route matters. The flags of both tiles are combined, so one
// paved tile of the two is enough, provided they are equal or neighbours; the mover then goes on
// without a path. Otherwise it is stopped and told so. Codes 8 and 9 call MarkStarted in both
// cases.
bool Mover::PavementFallback(TileCoord a, TileCoord b) {
    const Grid* grid = game::GameContext::Get().grid;
    const bool near = grid != nullptr && (a == b || grid->IsNeighbour(a.column, a.row, b.column, b.row));
    const bool paved = grid != nullptr && ((grid->CellAt(a).flags | grid->CellAt(b).flags) & kPavementMask) != 0;
    if (near && paved) {
        return true;
    }
    moving = false;
    SendNow(SelfMessage(mover_codes::kPavementStuck));
    return false;
}

bool Mover::RunCommand(const Message& message) {
    TileCoord start;
    TileCoord stop;
    switch (message.type) {
        case 5:  // move to a point over land
        case 13:  // the same, blocked tiles allowed
            PrepareToPoint(message);
            // Has to follow PrepareToPoint, which sets the destination it compares with, and to
            // come before moving is set, since a true result means the mover stays where it is.
            if (StopIfAtDestination()) {
                return true;
            }
            start = StartTile(leaving_building);
            stop = StopTile();
            moving = true;
            if (message.type == 5) {
                RequestByKind(start, stop, static_cast<std::int32_t>(RouteKind::kLand), 0);
                PickSide();
                // Only code 5 reports a missing route here; code 13 starts the wait without
                // looking at path.
                if (path == nullptr) {
                    SendNow(SelfMessage(mover_codes::kNoRoute));
                }
            } else {
                RequestByKind(start, stop, static_cast<std::int32_t>(RouteKind::kLandOrBlocked), 1);
            }
            MarkStarted();
            return true;
        case 6:   // move to an object over land
        case 9:   // on pavement
        case 14:  // blocked tiles allowed
            if (!PrepareToObject(message, start, stop)) {
                // No such object: stop rather than steer at the island's corner.
                moving = false;
                SendNow(SelfMessage(message.type == 9 ? mover_codes::kPavementStuck : mover_codes::kNoRoute));
                return true;
            }
            if (message.type == 6) {
                RequestByFlags(start, stop, kFreeLand);
                PickSide();
                // The wait is marked before kNoRoute is sent, the reverse of the order in code 5.
                MarkStarted();
                if (path == nullptr) {
                    SendNow(SelfMessage(mover_codes::kNoRoute));
                }
            } else if (message.type == 9) {
                RequestByFlags(start, stop, kPavementMask);
                PickSide();
                if (path == nullptr) {
                    PavementFallback(start, stop);
                }
                MarkStarted();
            } else {
                RequestByKind(start, stop, static_cast<std::int32_t>(RouteKind::kLandOrBlocked), 1);
                PickSide();
                MarkStarted();
            }
            return true;
        case 8:  // move to a point on pavement
            PrepareToPoint(message);
            if (StopIfAtDestination()) {
                return true;
            }
            start = StartTile(leaving_building);
            stop = StopTile();
            moving = true;
            RequestByFlags(start, stop, kPavementMask);
            if (path == nullptr) {
                PavementFallback(start, stop);
            }
            MarkStarted();
            return true;
        case 10:  // arrive at a point
        case 11:  // move to a point by sea
            PrepareToPoint(message);
            if (StopIfAtDestination()) {
                return true;
            }
            if (message.type == 10) {
                // PrepareToPoint has set kSeek, so this must come after it.
                behaviour = kArrive;
            }
            moving = true;
            // Names the same building as leaving_building would: PrepareToPoint copies
            // destination_object there when inside and does not change it.
            start = StartTile(destination_object);
            stop = StopTile();
            if (message.type == 10) {
                // Code 10 hands its tiles to the finder unchanged, with the shallow-or-land switch
                // on; no endpoint is checked or moved beforehand, as RequestBySea does for code
                // 11.
                FindPath(0, true, start, stop);
            } else {
                RequestBySea(start, stop);
            }
            MarkStarted();
            return false;
        case 12: {  // drive to a point by sea
            PrepareToPoint(message);
            if (StopIfAtDestination()) {
                return true;
            }
            moving = true;
            FindPath(2, false, TileUnder(pos), StopTile());
            // The first step is read just below, so an empty route must leave here. This exit does
            // not start the wait for arrival.
            if (path == nullptr || path->route->steps.empty()) {
                vehicle_path = false;
                return true;
            }
            const Grid* grid = game::GameContext::Get().grid;
            const TileCoord first = path->route->steps.front();
            const WorldPoint point = TileTopOf(grid != nullptr ? grid->cell_size() : kGridCellSize, first.column,
                                               first.row);
            // The starting heading is taken between the mover's position and the first tile of the
            // route, then rounded to one of 8 directions.
            const foundation::Vector2f to = foundation::NormalizedDirection(point.x, point.y, position.x, position.y);
            last_dir = foundation::DirectionFromVector(to.x, to.y, 8);
            position_offset = 0;
            control_direction = false;
            vehicle_path = true;
            behaviour = kSeek;
            turn_type = 1;
            MarkStarted();
            return false;
        }
        case 15:  // move straight to a point
            PrepareToPoint(message);
            if (!StopIfAtDestination()) {
                moving = true;
                MarkStarted();
            }
            return true;
        case 16: {  // head for an object directly
            if (StopIfAtDestination()) {
                return true;
            }
            moving = true;
            destination_object = message.data;
            destination = {};
            const Base* object = FindObject(message.data);
            const BuildingServices* buildings = GetBuildingServices();
            if (object != nullptr) {
                if (object->type == kBuildingClass && buildings != nullptr) {
                    destination = message.flags != 0 ? buildings->GetServePosition(*object)
                                                     : buildings->GetQueueTailPosition(*object);
                } else {
                    destination = object->pos;
                }
            }
            return true;
        }
        case 21:  // stop
            // Path and destination are kept, so code 24 can carry on by setting moving alone.
            // Following is not restored by it, as that flag and the behaviour are reset here.
            moving = false;
            following = false;
            behaviour = kSeek;
            return true;
        case 24:  // resume
            moving = true;
            return true;
        case 26: {  // follow an object
            reached_follow_distance = false;
            behaviour = kFollow;
            position = {pos.x, pos.y};
            if (inside_building) {
                leaving_building = destination_object;
                const Base* building = FindObject(destination_object);
                const BuildingServices* buildings = GetBuildingServices();
                if (building != nullptr && buildings != nullptr) {
                    // Out of the old cell first: the next Teleport files the id anew.
                    if (Grid* grid = game::GameContext::Get().grid) {
                        std::vector<std::int32_t>& ids = grid->GetCellAtPoint(pos.x, pos.y).objects;
                        std::erase(ids, id);
                    }
                    const WorldPoint serve = buildings->GetServePosition(*building);
                    SetPositionXYZ(serve.x, serve.y, serve.z);
                }
            }
            inside_building = false;
            entered_sea = false;
            ReleasePath();
            const Base* target = FindObject(message.data);
            destination = target != nullptr ? target->pos : WorldPoint{};
            moving = true;
            // When the mover has just been put at the serve position of its building, pos already
            // holds that place, so the route starts from there without StartTile.
            FindPath(0, true, TileUnder(pos), StopTile());
            follow_object = message.data;
            follow_distance = message.flags;
            following = true;
            MarkStarted();
            return true;
        }
        case 28: {  // walk a building's walk points
            building = message.data;
            const Base* object = FindObject(message.data);
            const BuildingServices* buildings = GetBuildingServices();
            const std::int32_t n = object != nullptr && object->type == kBuildingClass && buildings != nullptr
                                       ? buildings->WalkPointCount(*object)
                                       : 0;
            if (n > 0) {
                walk_points = n;
                moving = true;
                walk_in_building = true;
                building_traversal = message.flags != 0 ? 1 : 0;
                // Walking backwards starts at the last point: with 4 walk points, nonzero flags
                // give 3 and zero flags give 0.
                current_walk_point = building_traversal != 0 ? n - 1 : 0;
                MarkStarted();
            } else {
                // A missing object, one that is not a building, or a building without walk points
                // counts as walked through at once: the mover is halted and gets kArrived without
                // a wait being started.
                walk_points = 0;
                velocity = {};
                steer_force = {};
                SendSoon(SelfMessage(mover_codes::kArrived));
            }
            return true;
        }
        case 29: {  // face the sender
            if (follow_object != kNoObject) {
                follow_object = kNoObject;
            }
            moving = false;
            Base* sender = FindObject(message.sender);
            // Both sides turn, each sprite being given the other's position first and its own
            // second. Either may lack a sprite, so the two are tested separately.
            if (sender != nullptr) {
                if (sender->sprite != nullptr) {
                    sender->sprite->FaceTowards(pos, sender->pos);
                }
                if (sprite != nullptr) {
                    sprite->FaceTowards(sender->pos, pos);
                }
            }
            return true;
        }
        default:
            return false;
    }
}

}  // namespace tdm::object
