/*
 * Finds a tile route by a best-first search over one node per grid cell. The search runs
 * backwards, from the stop tile to the start tile, so that following the parents from the start
 * yields the steps in walking order. Nodes persist between searches, and a stamp raised for each
 * search tells which of their contents are current. FindRoute checks the ends, runs Search, and
 * turns the parent chain into a shared route with a holder; the named finders only choose its
 * mode. The tile queries at the end read grid flags and leave the nodes alone.
 */
#include "object/RouteFinder.h"

#include <utility>

#include "context/GameContext.h"
#include "object/Grid.h"
#include "object/ObjectCounters_internal.h"
#include "object/TileFlags.h"
#include "object/WorldServices.h"

namespace tdm::object {

namespace {

using namespace tile_flags;

// A corner step costs as much as two edge steps, so cutting a corner gains nothing in cost.
constexpr std::int32_t kEdgeStepCost = 2048;
constexpr std::int32_t kCornerStepCost = 4096;
// Expansion visits the neighbours from up round to up-left.
constexpr std::array<std::uint32_t, kTileDirections> kExpansionOrder = {7, 0, 1, 2, 3, 4, 5, 6};

// keeps_ends says whether the start and stop tiles stay in the route's steps; otherwise only the
// tiles between them are kept.
struct ModeRow {
    RouteKind kind;  // the tile test and the kind stored in the route
    bool keeps_ends;
};
// One index picks from this table and from kModeTests, so their rows must stay in the same order.
constexpr std::array<ModeRow, 4> kModes = {{
    {RouteKind::kLand, false},
    {RouteKind::kLandOrBlocked, false},
    {RouteKind::kSea, true},
    {RouteKind::kPavement, false},
}};

// Binds the kind at compile time, giving Search a plain function pointer that takes only the
// flags.
template <RouteKind kKind>
bool KindTest(std::uint32_t flags) {
    return TileAllowedForKind(flags, static_cast<std::int32_t>(kKind));
}

constexpr std::array<bool (*)(std::uint32_t), 4> kModeTests = {
    &KindTest<RouteKind::kLand>, &KindTest<RouteKind::kLandOrBlocked>, &KindTest<RouteKind::kSea>,
    &KindTest<RouteKind::kPavement>};

}  // namespace

// The newest finder takes over the context slot. The grid is held by reference and must outlive
// the finder.
RouteFinder::RouteFinder(Grid& grid) : grid_(grid) { game::GameContext::Get().routeFinder = this; }

RouteFinder::~RouteFinder() {
    game::GameContext& context = game::GameContext::Get();
    // A finder that has since been replaced must not clear its successor's registration.
    if (context.routeFinder == this) {
        context.routeFinder = nullptr;
    }
}

std::unique_ptr<RouteFinder> CreateRouteFinder(Grid& grid) { return std::make_unique<RouteFinder>(grid); }

void DestroyRouteFinder(std::unique_ptr<RouteFinder> finder) { finder.reset(); }

// Returns null when no route is found. The success flag is only ever written as false, so a caller
// must set it to true beforehand to tell the outcomes apart by it.
std::unique_ptr<RouteHolder> RouteFinder::FindRoute(RouteMode mode, bool shallow_or_land,
                                                    std::uint32_t start_column, std::uint32_t start_row,
                                                    std::uint32_t stop_column, std::uint32_t stop_row,
                                                    bool& success) {
    detail::g_path_route.Bump();
    const WorldServices* world = GetWorldServices();
    const float game_time = world != nullptr ? world->GameTime() : 0.0f;
    // The remainder keeps the index inside the four rows whatever the mode's value.
    const auto mode_index = static_cast<std::size_t>(mode) % kModes.size();
    const ModeRow& row = kModes[mode_index];
    // These switches are what TileAllowedInMode reads; the search itself goes by the mode's test
    // function.
    shallow_or_land_ = mode == RouteMode::kLand || mode == RouteMode::kLandOrBlocked ? shallow_or_land : false;
    sea_ = mode == RouteMode::kSea;
    pavement_ = mode == RouteMode::kPavement;
    // Raising the stamp makes all nodes and list links of earlier searches stale at once, without
    // clearing them. It must happen before Search.
    ++stamp_;
    const TileTest test = kModeTests[mode_index];
    start_column_ = start_column;
    start_row_ = start_row;

    std::unique_ptr<RouteHolder> holder;
    // Search seeds the stop tile without testing it, so it has to be checked here. A forbidden
    // start could never be reached, and the search would visit everything connected to the stop
    // before giving up.
    const bool ends_allowed = test(grid_.CellAt(start_column, start_row).flags) &&
                              test(grid_.CellAt(stop_column, stop_row).flags);
    const bool same = TileCoord{start_column, start_row} == TileCoord{stop_column, stop_row};
    if (ends_allowed && !same && Search(test, stop_column, stop_row)) {
        // The chain from the start node along its parents to the stop node.
        std::vector<TileCoord> chain;
        for (const Node* node = found_; node != nullptr && node->stamp == stamp_; node = node->parent) {
            chain.push_back({node->column, node->row});
        }
        // A chain of A, B, C, D becomes B, C. Two neighbouring tiles leave nothing between them
        // and count as no route, except in the sea mode, which keeps both.
        if (!row.keeps_ends) {
            chain = chain.size() > 2 ? std::vector<TileCoord>(chain.begin() + 1, chain.end() - 1)
                                     : std::vector<TileCoord>{};
        }
        if (!chain.empty()) {
            auto route = std::make_shared<path::Route>();
            route->time_stamp = game_time;
            route->ref_count = 1;
            route->steps = std::move(chain);
            // The route keeps its true ends here even when they were cut from the steps.
            route->start = {start_column, start_row};
            route->stop = {stop_column, stop_row};
            route->type = static_cast<std::int32_t>(row.kind);
            route->valid = true;
            holder = RouteHolder::OnRoute(std::move(route), false);
        }
    }
    open_head_.next = nullptr;
    open_head_.link_stamp = 0;
    found_ = nullptr;
    // The other two switches keep their values until the next call.
    sea_ = false;
    if (holder == nullptr) {
        success = false;
    }
    return holder;
}

std::unique_ptr<RouteHolder> RouteFinder::FindLandRoute(std::uint32_t start_column, std::uint32_t start_row,
                                                        std::uint32_t stop_column, std::uint32_t stop_row,
                                                        bool& success, bool shallow_or_land) {
    return FindRoute(RouteMode::kLand, shallow_or_land, start_column, start_row, stop_column, stop_row, success);
}

std::unique_ptr<RouteHolder> RouteFinder::FindLandOrBlockedRoute(std::uint32_t start_column,
                                                                 std::uint32_t start_row,
                                                                 std::uint32_t stop_column, std::uint32_t stop_row,
                                                                 bool& success, bool shallow_or_land) {
    return FindRoute(RouteMode::kLandOrBlocked, shallow_or_land, start_column, start_row, stop_column, stop_row,
                     success);
}

std::unique_ptr<RouteHolder> RouteFinder::FindSeaRoute(std::uint32_t start_column, std::uint32_t start_row,
                                                       std::uint32_t stop_column, std::uint32_t stop_row,
                                                       bool& success) {
    return FindRoute(RouteMode::kSea, false, start_column, start_row, stop_column, stop_row, success);
}

std::unique_ptr<RouteHolder> RouteFinder::FindPavementRoute(std::uint32_t start_column, std::uint32_t start_row,
                                                            std::uint32_t stop_column, std::uint32_t stop_row,
                                                            bool& success) {
    return FindRoute(RouteMode::kPavement, false, start_column, start_row, stop_column, stop_row, success);
}

// Needs nodes_ to be sized for the grid, which Search does before its first use.
RouteFinder::Node& RouteFinder::NodeAt(std::uint32_t column, std::uint32_t row) {
    return nodes_[TileCellIndex(grid_.width(), grid_.height(), column, row)];
}

// On success found_ is the start node, whose parents lead to the stop. False means the open list
// ran empty.
bool RouteFinder::Search(TileTest test, std::uint32_t stop_column, std::uint32_t stop_row) {
    const std::uint32_t cell = grid_.cell_size();
    // As the search runs backwards, target_ is the centre of the route's start tile, and Relax
    // measures its estimate to that point.
    target_ = TileCentreOf(cell, start_column_, start_row_);
    origin_ = TileCentreOf(cell, stop_column, stop_row);
    const std::size_t count = std::size_t{grid_.width()} * grid_.height();
    // The nodes are laid out once, row by row, and again only when the number of cells changes.
    // They hold pointers to each other, so the vector must not be resized during a search.
    if (nodes_.size() != count) {
        nodes_.assign(count, Node{});
        for (std::size_t i = 0; i < count; ++i) {
            nodes_[i].column = static_cast<std::uint32_t>(i % grid_.width());
            nodes_[i].row = static_cast<std::uint32_t>(i / grid_.width());
        }
    }
    Node& stop = NodeAt(stop_column, stop_row);
    Node& start = NodeAt(start_column_, start_row_);
    // The stop node's estimate can be 0, because it is alone in the list and is taken first in any
    // case.
    stop.cost = 0;
    stop.estimate = 0;
    stop.total = 0;
    stop.parent = nullptr;
    stop.successors.fill(nullptr);
    stop.opened = true;
    stop.closed = false;
    stop.stamp = stamp_;
    stop.next = nullptr;
    stop.link_stamp = stamp_;
    open_head_.next = &stop;
    open_head_.link_stamp = stamp_;

    while (open_head_.link_stamp == stamp_ && open_head_.next != nullptr) {
        Node& node = *open_head_.next;
        // A link counts only if it was stamped in this search; a stale one marks the end of the
        // list.
        if (node.link_stamp == stamp_) {
            open_head_.next = node.next;
        } else {
            open_head_.next = nullptr;
        }
        node.closed = true;
        node.stamp = stamp_;
        // The search ends when the start is taken from the list, not when it is first reached, so
        // a cheaper parent can still be found for it while it waits.
        if (&node == &start) {
            found_ = &node;
            return true;
        }
        // The order affects the result: among neighbours with equal totals the one visited last is
        // expanded first, because InsertOpen puts it in front.
        for (const std::uint32_t d : kExpansionOrder) {
            const TileCoord tile = StepTileInDirection(grid_.width(), grid_.height(), node.column, node.row, d);
            // Only the tile stepped onto is tested; a corner step does not look at the tiles on
            // either side of it.
            if (!test(grid_.CellAt(tile).flags)) {
                continue;
            }
            Relax(node, NodeAt(tile.column, tile.row), (d & 1) != 0 ? kCornerStepCost : kEdgeStepCost);
        }
    }
    return false;
}

// A node not yet reached in this search is set up and put in the open list. One already reached
// only changes its parent when the new way is cheaper.
void RouteFinder::Relax(Node& parent, Node& neighbour, std::int32_t step_cost) {
    const std::int32_t g = parent.cost + step_cost;
    if (neighbour.stamp != stamp_ || (!neighbour.opened && !neighbour.closed)) {
        neighbour.parent = &parent;
        neighbour.cost = g;
        neighbour.opened = true;
        neighbour.closed = false;
        neighbour.successors.fill(nullptr);
        const float h = static_cast<float>(grid_.cell_size() / 2);
        const auto dx = static_cast<std::int32_t>(h * static_cast<float>(neighbour.column) - target_.x);
        const auto dy =
            static_cast<std::int32_t>(TileCentreOf(grid_.cell_size(), neighbour.column, neighbour.row).y - target_.y);
        // The estimate is the squared distance in world units: 96 across and 32 down give 9216 +
        // 1024 = 10240. Far from the start it outweighs the step costs, so the search presses
        // towards the start and the route found is not guaranteed to be the cheapest.
        neighbour.estimate = dx * dx + dy * dy;
        neighbour.total = neighbour.estimate + g;
        neighbour.stamp = stamp_;
        // The total must be set by now, as it decides the node's place in the list.
        InsertOpen(neighbour);
        RecordSuccessor(parent, neighbour);
        return;
    }
    RecordSuccessor(parent, neighbour);
    // Costs only ever fall, so a parent stays cheaper than its child and the chain FindRoute
    // follows cannot loop. The stop node costs 0 and thus never gains a parent. The node is not
    // inserted again and keeps its place in the list.
    if (g < neighbour.cost) {
        neighbour.parent = &parent;
        neighbour.cost = g;
        neighbour.total = neighbour.estimate + g;
    }
}

void RouteFinder::InsertOpen(Node& node) {
    // Before the first node whose total is not smaller, so that a new node
    // goes ahead of those with the same total.
    Node* previous = &open_head_;
    // Putting 20 into the totals 10, 20, 30 stops at 10, and the new node goes between 10 and the
    // old 20.
    while (previous->link_stamp == stamp_ && previous->next != nullptr && previous->next->total < node.total) {
        previous = previous->next;
    }
    // With no current link behind it, the new node becomes the last of the list.
    node.next = previous->link_stamp == stamp_ ? previous->next : nullptr;
    node.link_stamp = stamp_;
    previous->next = &node;
    previous->link_stamp = stamp_;
}

// Takes the first free slot; once all are taken, further successors are dropped without notice.
void RouteFinder::RecordSuccessor(Node& parent, Node& successor) {
    for (Node*& slot : parent.successors) {
        if (slot == nullptr) {
            slot = &successor;
            return;
        }
    }
}

// The first switch that is set wins, in the order of the parameters, and with none set the tile
// must be free land. The sea and land tests here are narrower than those of TileAllowedForKind:
// they do not accept a tile for kShallowWater or kAroundBuilding.
bool RouteFinder::TileAllowedBySwitches(std::uint32_t t, bool shallow_or_land, bool sea, bool pavement) {
    if (shallow_or_land) {
        return TileAllowedForKind(t, static_cast<std::int32_t>(RouteKind::kShallowOrLand));
    }
    if (sea) {
        return (t & (kFreeShallow | kFreeDeep)) != 0 && (t & kBuilding) == 0;
    }
    if (pavement) {
        return TileAllowedForKind(t, static_cast<std::int32_t>(RouteKind::kPavement));
    }
    return (t & kFreeLand) != 0 && (t & kBlocked) == 0;
}

// This and the queries for the other fixed kinds do not depend on the switches of the last search.
bool RouteFinder::IsLandTile(std::uint32_t column, std::uint32_t row) const {
    detail::g_land_tile.Bump();
    return TileAllowedForKind(grid_.CellAt(column, row).flags, static_cast<std::int32_t>(RouteKind::kLand));
}

bool RouteFinder::IsPavementTile(std::uint32_t column, std::uint32_t row) const {
    detail::g_pavement_tile.Bump();
    return TileAllowedForKind(grid_.CellAt(column, row).flags, static_cast<std::int32_t>(RouteKind::kPavement));
}

bool RouteFinder::IsSeaTile(std::uint32_t column, std::uint32_t row) const {
    detail::g_sea_tile.Bump();
    return TileAllowedForKind(grid_.CellAt(column, row).flags, static_cast<std::int32_t>(RouteKind::kSea));
}

bool RouteFinder::IsLandOrBlockedTile(std::uint32_t column, std::uint32_t row) const {
    return TileAllowedForKind(grid_.CellAt(column, row).flags, static_cast<std::int32_t>(RouteKind::kLandOrBlocked));
}

bool RouteFinder::TileAllowed(std::uint32_t column, std::uint32_t row, std::int32_t kind) const {
    detail::g_tile_allowed.Bump();
    return TileAllowedForKind(grid_.CellAt(column, row).flags, kind);
}

// The answer depends on the switches FindRoute left behind, so the same tile may be judged
// differently after another search.
bool RouteFinder::TileAllowedInMode(std::uint32_t column, std::uint32_t row) const {
    detail::g_tile_by_mode.Bump();
    return TileAllowedBySwitches(grid_.CellAt(column, row).flags, shallow_or_land_, sea_, pavement_);
}

}  // namespace tdm::object
