// The labels of the object core's instrumentation counters.
#pragma once

namespace tdm::object::counters {

// Every label is a lowercase name behind a dotted group prefix: "objects.", "messages." or "map.".
// No label occurs twice in this list, and a new one must keep that so that its counts can be told
// from the others. Being inline, each constant is one entity for the whole program, however many
// files include the header.
inline constexpr const char* kBaseConstruct = "objects.base-construct";
inline constexpr const char* kBaseDestruct = "objects.base-destruct";
inline constexpr const char* kBaseAccessors = "objects.base-accessors";
inline constexpr const char* kBaseGetValue = "objects.base-get-value";
inline constexpr const char* kBaseDraw = "objects.base-draw";
inline constexpr const char* kDefaultMethods = "objects.default-methods";
// The static-object base of buildings, scenery and furniture.
inline constexpr const char* kStaticObject = "objects.static-object";

// The constants say Mover where the label text says "moving", so a search for a label seen in
// output must use the text, not the constant's name.
inline constexpr const char* kMoverConstruct = "objects.moving-construct";
inline constexpr const char* kMoverDestruct = "objects.moving-destruct";
inline constexpr const char* kMoverUpdate = "objects.moving-update";
inline constexpr const char* kMoverTeleport = "objects.moving-teleport";
inline constexpr const char* kMoverGetValue = "objects.moving-get-value";
inline constexpr const char* kMoverSetValue = "objects.moving-set-value";
inline constexpr const char* kMoverReceiveCommon = "objects.moving-receive-common";

// The message handler's labels have their own prefix, "messages.", although they stand among those
// of the object core.
inline constexpr const char* kHandlerConstruct = "messages.handler-construct";
inline constexpr const char* kHandlerDestruct = "messages.handler-destruct";
inline constexpr const char* kHandlerPost = "messages.handler-post";
inline constexpr const char* kHandlerPostDelayed = "messages.handler-post-delayed";
inline constexpr const char* kHandlerDispatch = "messages.handler-dispatch";
inline constexpr const char* kHandlerUpdate = "messages.handler-update";
// The label ends in "-for-receiver", which neither this constant nor the counter
// g_handler_clear_delayed repeats.
inline constexpr const char* kHandlerClearDelayed = "messages.handler-clear-delayed-for-receiver";

inline constexpr const char* kManagerConstruct = "objects.manager-construct";
inline constexpr const char* kManagerLifecycle = "objects.manager-lifecycle";
inline constexpr const char* kManagerDestruct = "objects.manager-destruct";
// Unlike its three neighbours, this label reads "object-manager-", so a filter on
// "objects.manager-" does not catch it.
inline constexpr const char* kManagerQueries = "objects.object-manager-queries";

// The island grid, its geometry and areas.
inline constexpr const char* kGridLifecycle = "map.grid-lifecycle";
inline constexpr const char* kGridQueries = "map.grid-queries";
inline constexpr const char* kGridAreas = "map.grid-areas";
inline constexpr const char* kTileToWorld = "map.tile-to-world";
inline constexpr const char* kGridNeighbour = "map.grid-neighbour";

// The route finder and its tile tests.
inline constexpr const char* kPathRoute = "map.path-route";
// The tile tests have separate labels, so their counts can be read apart from those of the route
// finder that shares their prefix.
inline constexpr const char* kLandTile = "map.land-tile";
inline constexpr const char* kPavementTile = "map.pavement-tile";
inline constexpr const char* kSeaTile = "map.sea-tile";
inline constexpr const char* kTileAllowed = "map.tile-allowed";
inline constexpr const char* kTileByMode = "map.tile-by-mode";

// The path tiles.
inline constexpr const char* kPathTilesCreate = "map.path-tiles-create";
inline constexpr const char* kPathTilesDestroy = "map.path-tiles-destroy";

}  // namespace tdm::object::counters
