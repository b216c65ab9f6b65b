// Where a guest carries out its desire: the place to consume (a seated
// friend, a bench, a free spot), the first-aid post, the huddles at the
// complaints hut and the wharf, a flirting partner, walking hand in hand,
// the litter dropped, the consumption repeats, and the searches for a place
// on the beach and in the sea.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "building/Building.h"
#include "building/Scenery.h"
#include "content/GuestDefinition.h"
#include "content/SceneryDefinition.h"
#include "context/GameContext.h"
#include "foundation/AsciiCase.h"
#include "foundation/Counter.h"
#include "foundation/FatalInvariant.h"
#include "foundation/GameRandom.h"
#include "guest/Guest.h"
#include "guest/GuestBounds.h"
#include "guest/GuestHooks.h"
#include "guest/GuestPlaces.h"
#include "guest/GuestServices.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"
#include "object/Route.h"
#include "object/SpriteInstance.h"
#include "object/TileFlags.h"
#include "world/World.h"
#include "world/WorldCreation.h"

namespace tdm::guest {

namespace {

foundation::Counter get_consume_point_counter(counters::kGetConsumePoint);
foundation::Counter create_litter_counter(counters::kCreateLitter);
foundation::Counter look_for_totty_counter(counters::kLookForTotty);
foundation::Counter move_action_person_counter(counters::kMoveActionPerson);
foundation::Counter look_for_bench_counter(counters::kLookForBench);
foundation::Counter look_for_ill_point_counter(counters::kLookForIllPoint);
foundation::Counter huddle_complaints_office_counter(counters::kHuddleComplaintsOffice);
foundation::Counter huddle_wharf_counter(counters::kHuddleWharf);
foundation::Counter set_repeat_action_counter(counters::kSetRepeatAction);
foundation::Counter find_sunbathe_point_counter(counters::kFindSunbathePoint);
foundation::Counter find_nearest_sea_point_counter(counters::kFindNearestSeaPoint);
foundation::Counter find_swim_point_counter(counters::kFindSwimPoint);

namespace tf = object::tile_flags;

// The unsigned constants are compared with an object's state field, while the signed ones are sent
// as message data. The busy bench state is used both ways and is cast where it is posted.
constexpr std::uint32_t kSeatedState = 45;
constexpr std::uint32_t kBenchBusyState = 4;
constexpr std::int32_t kSitDownState = 53;
constexpr std::int32_t kGoHomeState = 41;
constexpr std::int32_t kFlirtedState = 35;
constexpr std::uint32_t kHandInHandState = 39;
constexpr std::int32_t kStopMessage = 21;
constexpr double kBenchReach = 5.0;
constexpr std::int32_t kHuddleTestedCandidates = 1000;
constexpr std::int32_t kBeachDraws = 1000;
// The largest rectangle whose cells a beach search remembers (a whole map),
// and the draws it makes before it surveys the rectangle.
constexpr std::int64_t kLargestKnownArea = 128 * 128;
constexpr std::int32_t kDrawsBeforeSurvey = 16;
constexpr std::int32_t kFirstDirections[] = {0, 2, 4, 6};

// The top corner of a cell, as the place searches measure it (z 0).
object::WorldPoint CellPoint(const object::Grid& grid, const object::TileCoord& cell) {
    return object::TileTopOf(grid.cell_size(), cell.column, cell.row);
}

// Works in double and leaves out z, so height plays no part in which cell counts as nearest.
double PlaneDistance(const object::WorldPoint& a, float x, float y) {
    const double dx = static_cast<double>(a.x) - x;
    const double dy = static_cast<double>(a.y) - y;
    return std::sqrt(dx * dx + dy * dy);
}

// A draw of a cell inside the area's bounding rectangle (u1 the column, u2 the row).
object::TileCoord DrawCell(const object::GridArea& area, SearchDraws& draws) {
    // The column is drawn before the row in a statement of its own, which fixes the order in which
    // the random numbers are used. With x0 10 and x1 20, a fraction of 0.37 gives column 13. The
    // step through a 64-bit integer keeps a negative value defined, since converting a negative
    // double straight to unsigned is not.
    const auto column =
        static_cast<std::int64_t>(area.x0 + std::trunc(draws.NextFraction() * (area.x1 - area.x0)));
    const auto row =
        static_cast<std::int64_t>(area.y0 + std::trunc(draws.NextFraction() * (area.y1 - area.y0)));
    return {static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row)};
}

// Each step returns a packed tile that has to be unpacked before the next step can start from it.
object::TileCoord StepFrom(const object::Grid& grid, object::TileCoord tile, std::int32_t direction,
                           std::int32_t times = 1) {
    for (std::int32_t i = 0; i < times; ++i) {
        tile = object::UnpackTile(grid.StepInDirection(tile.column, tile.row, direction));
    }
    return tile;
}

// The nearest usable bench within five tiles (the later one on a tie);
// benches without a scenery type are never used.
building::Scenery* NearestBench(const Guest& guest) {
    object::Manager* objects = game::GetObjectManager();
    if (objects == nullptr) {
        return nullptr;
    }
    const object::TileCoord own = guest.GetTile();
    building::Scenery* nearest = nullptr;
    double best = kBenchReach;
    for (object::Base* object : objects->GetObjectsNamed("BENCH")) {
        building::Scenery* bench = building::AsScenery(object);
        // Callers read the bench's definition for its capacity without a check of their own, so a
        // bench without one must be dropped here. The busy state is the one a guest posts to a
        // bench it has picked, which keeps the next guest from choosing the same bench.
        if (bench == nullptr || bench->definition == nullptr || bench->vandalised ||
            bench->GetFreePlaces() <= 0 || bench->state == kBenchBusyState) {
            continue;
        }
        const object::TileCoord at = bench->GetTile();
        // Tile coordinates are unsigned, so one side is made a double before subtracting; a bench
        // to the left would otherwise wrap to a huge distance. A bench 3 columns and 4 rows away
        // is at exactly 5.0 and still qualifies.
        const double dc = static_cast<double>(at.column) - own.column;
        const double dr = static_cast<double>(at.row) - own.row;
        const double distance = std::sqrt(dc * dc + dr * dr);
        if (distance <= best) {
            best = distance;
            nearest = bench;
        }
    }
    return nearest;
}

// Asks the receiver to change state by message instead of writing its state field. The receiver
// may be the sending guest itself. Without a message handler the request is dropped silently.
void PostChangeState(const Guest& from, std::int32_t receiver, std::int32_t state) {
    object::MessageHandler* handler = game::GetMessageHandler();
    if (handler == nullptr) {
        return;
    }
    object::Message message;
    message.sender = from.id;
    message.receiver = receiver;
    message.type = object::kChangeState;
    message.data = state;
    handler->Post(message);
}

// The square a huddle draws from and the cells it accepts. The spread is the full width and half
// is taken off again, which centres the square on the serve position. A cell needs at least one
// flag of any_of and must have none of none_of.
struct HuddleShape {
    float spread;
    float half;
    std::uint32_t any_of;
    std::uint32_t none_of;
};
constexpr HuddleShape kComplaintsHuddle{100.0f, 50.0f, tf::kPath | tf::kAroundBuilding,
                                        tf::kBlocked | tf::kBuilding};
// Twice as wide as the complaints huddle, it also takes sand and does not refuse building cells.
constexpr HuddleShape kWharfHuddle{200.0f, 100.0f, tf::kPath | tf::kAroundBuilding | tf::kSand, tf::kBlocked};

constexpr float kMapWidth = 4096.0f;
constexpr float kMapHeight = 8192.0f;

// The upper limits are excluded: x 4095.5 is on the map, 4096 is not.
bool OnMap(float x, float y) {
    return x >= 0.0f && x < kMapWidth && y >= 0.0f && y < kMapHeight;
}

bool HuddleCell(std::uint32_t flags, const HuddleShape& shape) {
    return (flags & shape.any_of) != 0 && (flags & shape.none_of) == 0;
}

// Whether some point of the map in the huddle's square round `serve` (a
// unit wider each way than the draws reach) lies in a cell the huddle takes.
// A point's cell (Grid::GetCellAtPoint) is at the column of its half-cell
// square or the next, and at the row of its half-cell row pair or the next
// pair's: every such cell of the square is looked at, a few dozen.
bool HuddleCellInReach(const object::Grid& grid, const object::WorldPoint& serve, const HuddleShape& shape) {
    // The square is cut to the map, since draws off the map are refused anyway. A complaints
    // huddle served at x 500 looks at 449 to 551.
    const double x0 = std::max(0.0, static_cast<double>(serve.x) - shape.half - 1.0);
    const double y0 = std::max(0.0, static_cast<double>(serve.y) - shape.half - 1.0);
    const double x1 = std::min(static_cast<double>(kMapWidth),
                               static_cast<double>(serve.x) - shape.half + shape.spread + 1.0);
    const double y1 = std::min(static_cast<double>(kMapHeight),
                               static_cast<double>(serve.y) - shape.half + shape.spread + 1.0);
    const std::uint32_t half = grid.cell_size() / 2;
    // An inverted range means that no point of the square is on the map. If instead the grid has
    // no size, cells cannot be looked up and the divisions below would be by zero, so the answer
    // is only whether the square touches the map.
    if (x0 > x1 || y0 > y1 || half == 0 || grid.width() == 0 || grid.height() == 0) {
        return x0 <= x1 && y0 <= y1;
    }
    // With a cell size of 64 the half is 32, so x from 449 to 551 gives columns 14 to 18. The same
    // range in y gives half rows 14 to 18, which are grid rows 7 to 9 once halved.
    const auto first_column = static_cast<std::uint32_t>(x0) / half;
    const auto last_column = static_cast<std::uint32_t>(x1) / half + 1;
    const auto first_row = static_cast<std::uint32_t>(y0) / half;
    const auto last_row = static_cast<std::uint32_t>(y1) / half + 1;
    for (std::uint32_t row = first_row; row <= last_row; ++row) {
        for (std::uint32_t column = first_column; column <= last_column; ++column) {
            // The remainders keep the indices inside the grid when the extra column or row runs
            // past its edge.
            if (HuddleCell(grid.CellAt(column % grid.width(), (row / 2) % grid.height()).flags, shape)) {
                return true;
            }
        }
    }
    return false;
}

// Picks a standing point round the building's serve position and sends the guest there over
// ground. Up to 1000 draws are tested for a cell that fits the shape, and the serve position is
// the starting value of the point.
void Huddle(Guest& guest, const building::Building& building, const HuddleShape& shape) {
    object::Grid& grid = GridOf(counters::kHuddleComplaintsOffice);
    const object::WorldPoint serve = building.GetServePosition();
    const auto draw = [&] {
        // x is drawn before y, and each takes one fraction. For a complaints huddle served at x
        // 500, a fraction of 0.25 gives 500 + 25 - 50 = 475.
        const float x = static_cast<float>(serve.x + Fraction() * shape.spread - shape.half);
        const float y = static_cast<float>(serve.y + Fraction() * shape.spread - shape.half);
        return object::WorldPoint{x, y, 0.0f};
    };
    object::WorldPoint point{serve.x, serve.y, 0.0f};
    bool found = false;
    // Where no cell in reach qualifies, none of the draws can: the random
    // numbers they would take are taken in one step.
    const bool possible = HuddleCellInReach(grid, serve, shape);
    // 1000 candidates of two numbers each make 2000 to skip, so later draws see the same random
    // sequence as if the loop had run. The single draw after the loop is still made and is not
    // part of this count.
    if (!possible) {
        SkipRandomNumbers(2 * static_cast<std::uint64_t>(kHuddleTestedCandidates));
    }
    for (std::int32_t i = 0; i < kHuddleTestedCandidates && possible && !found; ++i) {
        const object::WorldPoint candidate = draw();
        // A candidate off the map uses up one of the 1000 tries. The test has to come before the
        // cell lookup, which should only see points on the map.
        if (!OnMap(candidate.x, candidate.y)) {
            continue;
        }
        if (HuddleCell(grid.GetCellAtPoint(candidate.x, candidate.y).flags, shape)) {
            point = candidate;
            found = true;
        }
    }
    if (!found) {
        const object::WorldPoint candidate = draw();
        if (!OnMap(candidate.x, candidate.y)) {
            RepeatBounded(guest.id, "the huddle draw", kDrawTryLimit, [&] {
                const object::WorldPoint later = draw();
                if (!OnMap(later.x, later.y)) {
                    return false;
                }
                point = later;
                return true;
            });
        }
    }
    // The point becomes the first entry of the guest's walk points and the index goes back to it,
    // while the move message carries the same point in whole units.
    guest.walk_points_of_guest[0] = point;
    guest.walk_point = 0;
    guest.PostMove(moves::kOverGround, Truncated(point.x), Truncated(point.y));
}

// These adapters give the members the plain signature the guest hooks hold, with the guest as the
// first argument.
std::int32_t SetRepeatActionDefault(Guest& guest, std::int32_t desire, float factor) {
    return guest.SetRepeatAction(desire, factor);
}
const PlaceRecord* FindSunbathePointDefault(Guest& guest) {
    return guest.FindSunbathePoint();
}
const PlaceRecord* FindSwimPointDefault(Guest& guest, float x, float y) {
    return guest.FindSwimPoint(x, y);
}

// The shared sea search; null when `open_only` finds no open area.
const PlaceRecord* SearchSea(Guest& guest, float x, float y, bool open_only, PlaceRecord& record,
                             const char* check) {
    const object::Grid& grid = GridOf(check);
    const std::vector<object::GridArea>& areas = grid.sea_areas();
    // With open_only, closed areas are passed over everywhere below, both when choosing the start
    // and when comparing distances.
    const auto usable = [&](std::size_t index) { return !open_only || !areas[index].closed; };
    constexpr const char* kRanOut = "the sea search ran out";
    std::size_t first = 0;
    while (first < areas.size() && !usable(first)) {
        ++first;
    }
    // Finding no area is an ordinary result only for the open search, which returns null. For the
    // other search it is a broken invariant, reported under the caller's name in check.
    if (first == areas.size()) {
        if (open_only) {
            return nullptr;
        }
        foundation::FatalInvariant(check, kRanOut);
    }
    if (areas[first].tiles.empty()) {
        foundation::FatalInvariant(check, kRanOut);
    }
    const auto free_cell = [&](const object::TileCoord& cell) {
        return grid.IsTileAndDiagonalsFree(cell.column, cell.row);
    };
    // The start cell: the first free cell of the first area that has one.
    std::size_t area = first;
    std::size_t start = 0;
    // The nearest search needs a free cell to measure against, so this walks each usable area's
    // tiles until it meets one. An area without a free cell passes the search on to the next
    // usable one; reaching the end, or an area with no tiles at all, is fatal.
    for (;;) {
        const std::vector<object::TileCoord>& tiles = areas[area].tiles;
        start = 0;
        while (start < tiles.size() && !free_cell(tiles[start])) {
            ++start;
        }
        if (start < tiles.size()) {
            break;
        }
        do {
            ++area;
        } while (area < areas.size() && !usable(area));
        if (area == areas.size() || areas[area].tiles.empty()) {
            foundation::FatalInvariant(check, kRanOut);
        }
    }
    std::size_t nearest_area = area;
    object::TileCoord nearest = areas[area].tiles[start];
    double best = PlaneDistance(CellPoint(grid, nearest), x, y);
    // Areas before the start area need no second look, because their usable ones were found to
    // have no free cell.
    for (std::size_t a = area; a < areas.size(); ++a) {
        if (a != area && !usable(a)) {
            continue;
        }
        const std::vector<object::TileCoord>& tiles = areas[a].tiles;
        // In the start area the tiles up to the start cell are already known to be taken or are
        // the start itself, so the scan begins one after it.
        for (std::size_t t = a == area ? start + 1 : 0; t < tiles.size(); ++t) {
            const double distance = PlaneDistance(CellPoint(grid, tiles[t]), x, y);
            // The distance is compared first, so the grid is asked about free tiles only for cells
            // that would win. The strict comparison keeps the earlier cell on a tie.
            if (distance < best && free_cell(tiles[t])) {
                best = distance;
                nearest = tiles[t];
                nearest_area = a;
            }
        }
    }
    // Accepts a shallow cell without a building that has water, shallow or deep, two steps away in
    // directions 0, 2 and 4. In direction 6 the distance is last_steps, which is how the caller
    // makes the test looser. Only the end tile of each walk is tested, not those passed on the
    // way.
    const auto sea_test = [&](const object::TileCoord& cell, std::int32_t last_steps) {
        const std::uint32_t flags = grid.GetTileFlags(cell.column, cell.row);
        if ((flags & tf::kShallowWater) == 0 || (flags & tf::kBuilding) != 0) {
            return false;
        }
        for (const std::int32_t direction : kFirstDirections) {
            const object::TileCoord away = StepFrom(grid, cell, direction, direction == 6 ? last_steps : 2);
            if ((grid.GetTileFlags(away.column, away.row) & (tf::kShallowWater | tf::kDeepSea)) == 0) {
                return false;
            }
        }
        return true;
    };
    // The target comes from the rectangle round the area holding the nearest cell. That rectangle
    // can include cells that are not sea, which is why each draw has to pass the sea test.
    const object::GridArea& target_area = areas[nearest_area];
    // Nothing else draws during the draws (the sea test reads flags).
    SearchDraws draws;
    object::TileCoord target = DrawCell(target_area, draws);
    // The first draw must have water two steps away in direction 6 as well; the repeats ask for
    // one step. The nearest cell is put in before the repeats start, so it remains the target if
    // none of them passes.
    if (!sea_test(target, 2)) {
        target = nearest;
        RepeatBounded(guest.id, "the loose sea draw", kDrawTryLimit, [&] {
            const object::TileCoord cell = DrawCell(target_area, draws);
            if (!sea_test(cell, 1)) {
                return false;
            }
            target = cell;
            return true;
        });
    }
    const float half = static_cast<float>(grid.cell_size() / 2);
    record.nearest = CellPoint(grid, nearest);
    // Only the nearest point is moved down by half a cell; the target stays at the cell's top
    // corner. The beach search moves both.
    record.nearest.y += half;
    record.target = CellPoint(grid, target);
    return &record;
}

}  // namespace

// Points the three place hooks at the members of this class through the adapters above.
void SetPlaceHookDefaults(GuestHooks& hooks) {
    hooks.set_repeat_action = &SetRepeatActionDefault;
    hooks.find_sunbathe_point = &FindSunbathePointDefault;
    hooks.find_swim_point = &FindSwimPointDefault;
}

bool Guest::TryBenchToConsume() {
    building::Scenery* bench = NearestBench(*this);
    if (bench == nullptr) {
        return false;
    }
    // The random number is drawn as soon as a bench is found, even if the bench turns out to be
    // full, because the capacity is tested second. One draw in ten goes on to use the bench.
    if (foundation::GameRand() % 10 != 0 || bench->items >= bench->definition->capacity) {
        return false;
    }
    // The bench is told it is busy before the guest sets off, so it is claimed during the walk and
    // not only on arrival.
    action_state = 20;
    PostChangeState(*this, bench->id, static_cast<std::int32_t>(kBenchBusyState));
    PostMove(moves::kToObject, 0, bench->id);
    return true;
}

bool Guest::GetConsumePoint() {
    get_consume_point_counter.Bump();
    object::Manager* objects = game::GetObjectManager();
    // A seated guest looks for another seated guest within five tiles whose action_state is 2. Any
    // other guest tries a bench instead. Both fall through to the random spot below when nothing
    // suits.
    if (state == kSeatedState && objects != nullptr) {
        const object::TileCoord own = GetTile();
        for (object::Base* person : objects->GetPeopleNearTile(static_cast<std::int32_t>(own.column),
                                                               static_cast<std::int32_t>(own.row), 5)) {
            const Guest* friend_guest = AsGuest(person);
            if (person == this || friend_guest == nullptr || person->state != kSeatedState ||
                friend_guest->action_state != 2) {
                continue;
            }
            // These are set before the spot is tested. If none of the friends' spots is walkable,
            // action_state goes back to 0 before the fallback move.
            action_state = 1;
            activity_person = person->id;
            const float x = person->pos.x - 20.0f;
            const float y = person->pos.y;
            if (IsWalkablePoint(x, y)) {
                PostMove(moves::kOverGround, Truncated(x), Truncated(y));
                return true;
            }
        }
    } else if (state != kSeatedState && TryBenchToConsume()) {
        return true;
    }
    float x = pos.x;
    float y = pos.y;
    // Every draw is measured from where the guest stands, not from the last refused candidate, so
    // repeated draws cannot drift away.
    const float home_x = pos.x;
    const float home_y = pos.y;
    const bool found = RepeatBounded(id, "the consume spot draw", kDrawTryLimit, [&] {
        // Remainders 0 to 499 become offsets of -250 to 249. A guest at x 100 with a remainder of
        // 30 gets 100 - 220 = -120, which is refused as off the map.
        const float cx = home_x + static_cast<float>(foundation::GameRand() % 500 - 250);
        const float cy = home_y + static_cast<float>(foundation::GameRand() % 500 - 250);
        if (!(cx >= 0.0f && cx < 4096.0f && cy >= 0.0f && cy < 8192.0f) || !IsWalkablePoint(cx, cy)) {
            return false;
        }
        x = cx;
        y = cy;
        return true;
    });
    // When the tries run out, the guest is sent to its own position, so a move is posted in every
    // case.
    if (!found) {
        x = home_x;
        y = home_y;
    }
    if (state == kSeatedState) {
        action_state = 0;
    }
    PostMove(moves::kOverGround, Truncated(x), Truncated(y));
    return true;
}

bool Guest::LookForBench() {
    look_for_bench_counter.Bump();
    // A guest takes a bench this way once. The flag is set only after a bench has been claimed, so
    // an unsuccessful search can be made again on a later call.
    if (has_sat_down) {
        return true;
    }
    building::Scenery* bench = NearestBench(*this);
    if (bench == nullptr || bench->items >= bench->definition->capacity) {
        return true;
    }
    PostChangeState(*this, bench->id, static_cast<std::int32_t>(kBenchBusyState));
    // The two person fields hold object ids here: activity_person keeps the guest's current
    // destination and fight_person the bench. Code that reads either field has to allow for ids
    // that are not people.
    activity_person = destination_object;
    fight_person = bench->id;
    PostChangeState(*this, id, kSitDownState);
    PostMove(moves::kToObject, 0, bench->id);
    has_sat_down = true;
    return true;
}

bool Guest::LookForIllPoint() {
    look_for_ill_point_counter.Bump();
    object::Manager* objects = game::GetObjectManager();
    const std::vector<object::Base*> posts =
        objects != nullptr ? objects->GetObjectsNamed("FIRSTAID") : std::vector<object::Base*>{};
    if (!posts.empty()) {
        // One post is drawn and only that one is tried. If it is closed the guest does not look at
        // the others but goes on to the fallback below.
        object::Base* post =
            posts[static_cast<std::size_t>(foundation::GameRand() % static_cast<std::int32_t>(posts.size()))];
        const building::Building* building = building::AsBuilding(post);
        if (building != nullptr && building->IsOpen()) {
            PostMove(moves::kToObject, 1, post->id);
            return true;
        }
    }
    // An id of -1 means the guest has no building to stay at. It is then marked as leaving early
    // and told to go home; otherwise it walks to that building.
    if (staying_at != -1) {
        PostMove(moves::kToObject, 1, staying_at);
    } else {
        leaving_early = true;
        PostChangeState(*this, id, kGoHomeState);
    }
    return true;
}

bool Guest::HuddleComplaintsOffice() {
    object::Manager* objects = game::GetObjectManager();
    const std::vector<object::Base*> huts =
        objects != nullptr ? objects->GetBuildingsOfKind(building::behaviours::kComplaintsHut)
                           : std::vector<object::Base*>{};
    const building::Building* hut = huts.empty() ? nullptr : building::AsBuilding(huts.front());
    // The first complaints hut in the list is used. The pointer is null both when there is no hut
    // and when the object is not a building, so one check covers both before it is dereferenced
    // below.
    if (hut == nullptr) {
        foundation::FatalInvariant(counters::kHuddleComplaintsOffice, "no complaints hut");
    }
    huddle_complaints_office_counter.Bump();
    Huddle(*this, *hut, kComplaintsHuddle);
    return true;
}

bool Guest::HuddleWharf() {
    object::Manager* objects = game::GetObjectManager();
    const building::Building* wharf = nullptr;
    if (objects != nullptr) {
        // Ship stops come first, and a bus stop is used only when there is no ship stop at all.
        // The first kind with any entry ends the search.
        for (const std::int32_t kind : {building::behaviours::kShipStop, building::behaviours::kBusStop}) {
            const std::vector<object::Base*> stops = objects->GetBuildingsOfKind(kind);
            if (!stops.empty()) {
                wharf = building::AsBuilding(stops.front());
                break;
            }
        }
    }
    if (wharf == nullptr) {
        foundation::FatalInvariant(counters::kHuddleWharf, "no wharf");
    }
    huddle_wharf_counter.Bump();
    Huddle(*this, *wharf, kWharfHuddle);
    return true;
}

bool Guest::LookForTotty() {
    look_for_totty_counter.Bump();
    object::Manager* objects = game::GetObjectManager();
    const object::TileCoord own = GetTile();
    const std::vector<object::Base*> people =
        objects != nullptr ? objects->GetPeopleNearTile(static_cast<std::int32_t>(own.column),
                                                        static_cast<std::int32_t>(own.row), 2)
                           : std::vector<object::Base*>{};
    if (!people.empty()) {
        // One person within two tiles is drawn, and it may be this guest itself or someone who is
        // no guest. Such a draw is not repeated; the code goes on to the bar.
        object::Base* candidate = people[static_cast<std::size_t>(foundation::GameRand() %
                                                                  static_cast<std::int32_t>(people.size()))];
        Guest* other = AsGuest(candidate);
        const float x = candidate->pos.x - 20.0f;
        const float y = candidate->pos.y;
        // The order of the tests matters: other and its definition have to be known to exist
        // before its type is read. The match runs one way, comparing this guest's preference with
        // the other's attractiveness and not the reverse.
        if (candidate != this && other != nullptr && other->link0 != nullptr && other->Type().gender == 1 &&
            Type().gender == 0 && (other->state == states::kWalkToDesire || other->state == 34) &&
            Type().attractiveness_preference == other->Type().attractiveness && IsWalkablePoint(x, y)) {
            action_state = 1;
            activity_person = other->id;
            // The partner is stopped and turned towards this guest, then loses its route, before
            // its new state is requested. Otherwise it would still hold a path to its old
            // destination.
            PostMove(kStopMessage, 0, 0, other->id);
            if (other->sprite != nullptr) {
                other->sprite->FaceTowards(pos, other->pos);
            }
            object::ReleaseRouteHolder(std::move(other->path));
            // The reset leaves the path empty whether or not the call above took it over.
            other->path.reset();
            PostChangeState(*this, other->id, kFlirtedState);
            PostMove(moves::kOverGround, Truncated(x), Truncated(y));
            return true;
        }
    }
    // With some wish to flirt left, the guest heads for the centre of a bar tile. Without one, or
    // when no such tile is found, it goes back to searching for a desire.
    if (desires[kFlirt] > 0.0f) {
        if (const std::optional<object::TileCoord> tile = FindBarTile(*this); tile.has_value()) {
            const object::WorldPoint centre =
                GridOf(counters::kLookForTotty).TileToWorld(tile->column, tile->row, object::kTileCentre);
            PostMove(moves::kOverGround, Truncated(centre.x), Truncated(centre.y));
            return true;
        }
    }
    PostChangeState(*this, id, static_cast<std::int32_t>(states::kSearchDesire));
    return true;
}

bool Guest::MoveActionPerson() {
    move_action_person_counter.Bump();
    object::Manager* objects = game::GetObjectManager();
    object::Base* partner = objects != nullptr ? objects->FindById(activity_person) : nullptr;
    // The partner is looked up by id on each call, so one that has since been removed ends the
    // step here without an error.
    if (partner == nullptr) {
        return true;
    }
    struct Offset {
        float dx;
        float dy;
        bool left;
    };
    // Indexed by the facing direction: where the partner stands relative to this guest, and which
    // hand-holding animation applies. A guest at (300, 400) facing direction 1 puts the partner at
    // (312, 410).
    static constexpr Offset kOffsets[8] = {{18, 0, true},  {12, 10, true},  {0, 18, false}, {12, -12, false},
                                           {18, 0, false}, {12, 10, false}, {0, 18, true},  {12, -12, true}};
    const std::int32_t direction = sprite != nullptr ? sprite->FacingDirection() : 0;
    if (partner->sprite != nullptr) {
        partner->sprite->SetDirectionClamped(direction);
    }
    // Masking with 7 keeps the index inside the eight entries for any direction value.
    Offset offset = kOffsets[static_cast<std::size_t>(direction & 7)];
    // In this state the partner is placed on the guest's exact position and neither animation is
    // touched.
    if (state == kHandInHandState) {
        offset.dx = 0.0f;
        offset.dy = 0.0f;
    } else {
        const char* mine = offset.left ? "D_WALK_HOLDHAND_LEFT" : "D_WALK_HOLDHAND_RIGHT";
        const char* other = offset.left ? "D_WALK_HOLDHAND_RIGHT" : "D_WALK_HOLDHAND_LEFT";
        // The pair swaps sides only when the guest is playing the animation named by the table. In
        // direction 0 a guest playing the left one changes to the right one and the partner gets
        // the left. On the next call the names no longer match, so the animations are not
        // restarted at every step.
        if (current_animation == mine) {
            PlayGuestAnimation(other, false, -1, true, nullptr);
            if (Guest* partner_guest = AsGuest(partner); partner_guest != nullptr) {
                partner_guest->PlayGuestAnimation(mine, false, -1, true, nullptr);
            }
        }
    }
    partner->SetPosition(pos.x + offset.dx, pos.y + offset.dy, pos.z);
    return true;
}

bool Guest::CreateLitter() {
    create_litter_counter.Bump();
    const auto is = [this](const char* name) {
        return foundation::EqualsIgnoringAsciiCase(current_animation, name);
    };
    const char* litter = nullptr;
    // The animation being played decides the litter. Only the drink cases draw a random number
    // here, and they do so before it is known whether litter is allowed.
    if (is("D_STAND_DROPDRINK") || is("D_WALK_DRINK")) {
        litter = foundation::GameRand() % 2 != 0 ? "Littercancrush" : "Littercanstand";
    } else if (is("D_STAND_DROPICE")) {
        litter = "Littericesplat";
    } else if (is("D_STAND_DROPBURGER") || is("D_WALK_BURGER")) {
        litter = "Litterburger";
    } else if (is("D_STAND_VOMIT")) {
        litter = "LitterPuke";
    }
    world::World* world = game::GetWorld();
    if (litter == nullptr || world == nullptr || !world->litter_allowed) {
        return true;
    }
    const object::TileCoord tile = GetTile();
    // The number is drawn once and its remainder by 8 picks frame 0 to 7 of the new scenery. Calls
    // that left above do not draw it.
    const std::int32_t r = foundation::GameRand();
    const float now = GetGuestWorld().GameTime();
    // Littering is recorded both as such and as an offence, with one reading of the clock so the
    // two times agree.
    just_littered = true;
    time_littered = now;
    offence_state = 1;
    time_of_offence = now;
    world::SceneryCreation payload;
    world::CopyCreationText(payload.type_key, sizeof payload.type_key, litter);
    world::CopyCreationText(payload.name, sizeof payload.name, "Litter");
    payload.column = static_cast<std::int32_t>(tile.column);
    payload.row = static_cast<std::int32_t>(tile.row);
    payload.has_frame = true;
    payload.frame = static_cast<std::uint8_t>(r % 8);
    payload.owner_building = world::kNoOwnerBuilding;
    object::Message message;
    // The litter is requested from the world as a placement command, with the world as both sender
    // and receiver. It is not owned by a building.
    message.sender = object::kWorldId;
    message.receiver = object::kWorldId;
    message.type = 0;
    message.data = object::kSceneryClass;
    world->PostPlaceCommand(message, &payload);
    return true;
}

std::int32_t Guest::SetRepeatAction(std::int32_t desire, float factor) {
    set_repeat_action_counter.Bump();
    // The range test protects the index into the maxima. The four desires left out keep the repeat
    // count they already have.
    const bool scaled = desire >= 0 && desire < 21 && desire != kPills && desire != kSunbathe &&
                        desire != kSwimFun && desire != kStroll;
    if (scaled) {
        const float product = static_cast<float>(Type().maxima[static_cast<std::size_t>(desire)]) * factor;
        // The fraction is cut off, and a result of zero is raised to one: a maximum of 3 with
        // factor 0.5 gives 1, and with 0.2 gives 0, which becomes 1.
        repeat_action = static_cast<std::int32_t>(product);
        if (repeat_action == 0) {
            repeat_action = 1;
        }
    } else if (repeat_action == 0) {
        repeat_action = 1;
    }
    // The return value is a constant; the count itself is left in repeat_action.
    return 1;
}

const PlaceRecord* Guest::FindSunbathePoint() {
    find_sunbathe_point_counter.Bump();
    // The record outlives the call, but the next beach search by any guest writes over it, so a
    // caller has to use the result before then.
    static PlaceRecord record;
    object::Grid& grid = GridOf(counters::kFindSunbathePoint);
    const std::vector<object::GridArea>& areas = grid.beach_areas();
    if (areas.empty() || areas.front().tiles.empty()) {
        foundation::FatalInvariant(counters::kFindSunbathePoint, "the beach redraw loop ran out");
    }
    const object::GridArea* area = &areas.front();
    object::TileCoord nearest = areas.front().tiles.front();
    double best = PlaneDistance(CellPoint(grid, nearest), pos.x, pos.y);
    // The area is kept along with the nearest cell, since the draws below use that area's
    // rectangle. Unlike in the sea search, the nearest cell is not tested for being free.
    for (const object::GridArea& candidate_area : areas) {
        for (const object::TileCoord& cell : candidate_area.tiles) {
            const double distance = PlaneDistance(CellPoint(grid, cell), pos.x, pos.y);
            if (distance < best) {
                best = distance;
                nearest = cell;
                area = &candidate_area;
            }
        }
    }
    // A cell passes only if it and its neighbour in every tile direction are free beach, so a
    // target has room on all sides.
    const auto free_all_round = [&](const object::TileCoord& cell) {
        if (!cells::FreeBeach(grid.GetTileFlags(cell.column, cell.row))) {
            return false;
        }
        for (std::int32_t direction = 0; direction < static_cast<std::int32_t>(object::kTileDirections);
             ++direction) {
            const object::TileCoord next = StepFrom(grid, cell, direction);
            if (!cells::FreeBeach(grid.GetTileFlags(next.column, next.row))) {
                return false;
            }
        }
        return true;
    };
    // The draws repeat cells of the rectangle: each cell's answer is worked
    // out once per search (the grid does not change during it). When a
    // survey of the whole rectangle after the first draws finds no cell free
    // all round, no later draw can be taken: the random numbers the draws
    // and the last pair would take are skipped in one step.
    const std::int64_t across = static_cast<std::int64_t>(area->x1) - area->x0 + 1;
    const std::int64_t down = static_cast<std::int64_t>(area->y1) - area->y0 + 1;
    const bool rememberable =
        area->x0 >= 0 && area->y0 >= 0 && across > 0 && down > 0 && across * down <= kLargestKnownArea;
    std::vector<std::int8_t> own;
    HeldBeachCells* held = rememberable ? HeldBeachCells::Current() : nullptr;
    // The remembered answers live in the held store when there is one and in the local vector
    // otherwise. The lambdas below use this reference, so neither may go away before the draws
    // end.
    std::vector<std::int8_t>& known = held != nullptr
                                          ? held->CellsOf(grid, area->x0, area->y0, area->x1, area->y1,
                                                          static_cast<std::size_t>(across * down))
                                          : own;
    const auto answer = [&](const object::TileCoord& cell) {
        const std::int64_t dc = static_cast<std::int64_t>(cell.column) - area->x0;
        const std::int64_t dr = static_cast<std::int64_t>(cell.row) - area->y0;
        // Cells that have no place in the table are tested directly, without being remembered.
        if (!rememberable || dc < 0 || dr < 0 || dc >= across || dr >= down) {
            return free_all_round(cell);
        }
        if (known.empty()) {
            known.assign(static_cast<std::size_t>(across * down), 0);
        }
        // The table is stored row by row: with 10 across, row offset 2 and column offset 3 give
        // entry 23. An entry of 0 means not tested yet, 1 free all round and -1 not.
        std::int8_t& found = known[static_cast<std::size_t>(dr * across + dc)];
        if (found == 0) {
            found = free_all_round(cell) ? 1 : -1;
        }
        return found > 0;
    };
    // The survey stops at the first free cell. The answers it worked out stay in the table, so
    // later draws of those cells are mere lookups.
    const auto none_free = [&] {
        for (std::int64_t row = area->y0; row <= area->y1; ++row) {
            for (std::int64_t column = area->x0; column <= area->x1; ++column) {
                if (answer({static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row)})) {
                    return false;
                }
            }
        }
        return true;
    };
    object::TileCoord target = nearest;
    bool accepted = false;
    bool skipped = false;
    // Nothing else draws during the draws (the answers read flags).
    SearchDraws draws;
    for (std::int32_t draw = 0; draw < kBeachDraws && !accepted; ++draw) {
        if (draw == kDrawsBeforeSurvey && rememberable && none_free()) {
            // At draw 16 there are 984 draws to go plus the last pair, so 985 pairs or 1970
            // numbers are skipped. The flag then stops the last pair from being drawn again.
            draws.Skip(2 * static_cast<std::uint64_t>(kBeachDraws - draw + 1));
            skipped = true;
            break;
        }
        const object::TileCoord cell = DrawCell(*area, draws);
        if (answer(cell)) {
            target = cell;
            accepted = true;
        }
    }
    if (!accepted && !skipped) {
        // One more pair is drawn and tested; the nearest cell stays the target.
        static_cast<void>(free_all_round(DrawCell(*area, draws)));
    }
    const float half = static_cast<float>(grid.cell_size() / 2);
    record.nearest = CellPoint(grid, nearest);
    record.nearest.y += half;
    record.target = CellPoint(grid, target);
    record.target.y += half;
    return &record;
}

// Measures from the point passed in, not from the guest's position, and also considers closed
// areas. It has no null result, as a map without a usable sea cell breaks an invariant.
const PlaceRecord* Guest::FindNearestSeaPoint(float x, float y) {
    find_nearest_sea_point_counter.Bump();
    static PlaceRecord record;
    return SearchSea(*this, x, y, false, record, counters::kFindNearestSeaPoint);
}

// Looks at open areas only and returns null when there is none, so callers have to check. Its
// record is separate from that of FindNearestSeaPoint, so the two results can be held side by
// side.
const PlaceRecord* Guest::FindSwimPoint(float x, float y) {
    find_swim_point_counter.Bump();
    static PlaceRecord record;
    return SearchSea(*this, x, y, true, record, counters::kFindSwimPoint);
}

}  // namespace tdm::guest
