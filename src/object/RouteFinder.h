// The route finder: an A* search over the island grid's tiles.
//
// A search runs from the stop tile back to the start tile, so that the parent
// links run forward, over the tiles that pass the tile test of its mode:
//
//   mode 0 FindLandRoute           land             route kind 1  inner tiles
//   mode 1 FindLandOrBlockedRoute  land or blocked  route kind 4  inner tiles
//   mode 2 FindSeaRoute            sea              route kind 3  start and stop too
//   mode 3 FindPavementRoute       pavement         route kind 0  inner tiles
//
// Edge neighbours cost 2048, corner neighbours 4096, and the estimate is the
// squared distance in world units to the start tile's centre; beyond a few
// tiles the estimate leads the search, so a route found need not be the
// cheapest. The open list is a singly linked list sorted by total.
//
// The finder keeps one node per tile, allocated on the first search and never
// cleared: every search takes a new stamp, and a node counts as visited only
// when it carries the current one. A search is therefore deterministic
// whatever searches ran before it.
//
// One finder exists per world, made right after the grid and registered in
// the game context while it exists. Main thread only; not reentrant.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "object/Route.h"
#include "object/WorldPoint.h"

namespace tdm::object {

class Grid;

enum class RouteMode : std::uint32_t {
    kLand = 0,
    kLandOrBlocked = 1,
    kSea = 2,
    kPavement = 3,
};

class RouteFinder {
public:
    // A finder over `grid` (not owned; it must outlive the finder),
    // registered in the game context.
    explicit RouteFinder(Grid& grid);
    // Clears the game context's slot when it holds this finder.
    ~RouteFinder();
    RouteFinder(const RouteFinder&) = delete;
    RouteFinder& operator=(const RouteFinder&) = delete;

    // A route from (start_column, start_row) to (stop_column, stop_row) in
    // `mode`. None, with `success` set to false, when either end fails the
    // mode's tile test, when start and stop are the same tile, when the search
    // does not connect them, or (modes other than 2) when no tile lies between
    // them; on success `success` is left as it was. The route's time stamp is
    // the world's game time (0 without a world).
    std::unique_ptr<RouteHolder> FindRoute(RouteMode mode, bool shallow_or_land, std::uint32_t start_column,
                                           std::uint32_t start_row, std::uint32_t stop_column,
                                           std::uint32_t stop_row, bool& success);

    std::unique_ptr<RouteHolder> FindLandRoute(std::uint32_t start_column, std::uint32_t start_row,
                                               std::uint32_t stop_column, std::uint32_t stop_row, bool& success,
                                               bool shallow_or_land);
    std::unique_ptr<RouteHolder> FindLandOrBlockedRoute(std::uint32_t start_column, std::uint32_t start_row,
                                                        std::uint32_t stop_column, std::uint32_t stop_row,
                                                        bool& success, bool shallow_or_land);
    std::unique_ptr<RouteHolder> FindSeaRoute(std::uint32_t start_column, std::uint32_t start_row,
                                              std::uint32_t stop_column, std::uint32_t stop_row, bool& success);
    std::unique_ptr<RouteHolder> FindPavementRoute(std::uint32_t start_column, std::uint32_t start_row,
                                                   std::uint32_t stop_column, std::uint32_t stop_row,
                                                   bool& success);

    // The tile tests on the grid's tile (column, row), wrapped.
    bool IsLandTile(std::uint32_t column, std::uint32_t row) const;
    bool IsPavementTile(std::uint32_t column, std::uint32_t row) const;
    bool IsSeaTile(std::uint32_t column, std::uint32_t row) const;
    bool IsLandOrBlockedTile(std::uint32_t column, std::uint32_t row) const;
    // By route kind 0-4; any other kind answers false.
    bool TileAllowed(std::uint32_t column, std::uint32_t row, std::int32_t kind) const;
    // By the mode switches the last search set.
    bool TileAllowedInMode(std::uint32_t column, std::uint32_t row) const;

    // The same test as TileAllowedInMode on a bare flag word.
    static bool TileAllowedBySwitches(std::uint32_t t, bool shallow_or_land, bool sea, bool pavement);

private:
    struct Node {
        Node* parent = nullptr;
        Node* next = nullptr;  // in the open list
        std::uint32_t stamp = 0;
        std::uint32_t link_stamp = 0;  // stamp of the `next` link
        std::array<Node*, 8> successors{};
        bool closed = false;
        bool opened = false;
        std::int32_t total = 0;
        std::int32_t estimate = 0;
        std::int32_t cost = 0;
        std::uint32_t column = 0;
        std::uint32_t row = 0;
    };
    using TileTest = bool (*)(std::uint32_t flags);

    bool Search(TileTest test, std::uint32_t stop_column, std::uint32_t stop_row);
    void Relax(Node& parent, Node& neighbour, std::int32_t step_cost);
    void InsertOpen(Node& node);
    static void RecordSuccessor(Node& parent, Node& successor);
    Node& NodeAt(std::uint32_t column, std::uint32_t row);

    Grid& grid_;
    bool shallow_or_land_ = false;
    bool sea_ = false;
    bool pavement_ = false;
    std::uint32_t stamp_ = 0;
    std::uint32_t start_column_ = 0;
    std::uint32_t start_row_ = 0;
    WorldPoint target_;  // the centre of the start tile
    WorldPoint origin_;  // the centre of the stop tile
    Node open_head_;     // a sentinel: its `next` is the first open node
    Node* found_ = nullptr;
    std::vector<Node> nodes_;
};

// The world's finder over `grid`, registered in the game context.
std::unique_ptr<RouteFinder> CreateRouteFinder(Grid& grid);
// Frees the finder (which may be null) with its nodes and clears the slot.
void DestroyRouteFinder(std::unique_ptr<RouteFinder> finder);

}  // namespace tdm::object
