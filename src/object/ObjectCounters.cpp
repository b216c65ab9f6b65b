/*
 * Defines the counters that the object code bumps as it runs, each tied to its constant from the
 * counters namespace. They are shared globals, so a count covers all objects together and not a
 * single one.
 */
#include "object/ObjectCounters.h"

#include "object/ObjectCounters_internal.h"

namespace tdm::object::detail {

using foundation::Counter;

Counter g_base_construct{counters::kBaseConstruct};
Counter g_base_destruct{counters::kBaseDestruct};
Counter g_base_accessors{counters::kBaseAccessors};
Counter g_base_get_value{counters::kBaseGetValue};
Counter g_base_draw{counters::kBaseDraw};
// Shared by several methods: Mover::SendMessage and Mover::SendMessageDelayed both bump it, so the
// count does not tell them apart.
Counter g_default_methods{counters::kDefaultMethods};
Counter g_static_object{counters::kStaticObject};

// Bare movers bump neither this counter nor the destruct one, so the difference between the two
// gives the number of ordinary movers still alive.
Counter g_mover_construct{counters::kMoverConstruct};
Counter g_mover_destruct{counters::kMoverDestruct};
// Counts calls of Mover::Update, including those for movers standing still, and not the fixed
// steps taken inside.
Counter g_mover_update{counters::kMoverUpdate};
// Rises once per moving tick through StepMovement, besides direct calls of Mover::Teleport.
Counter g_mover_teleport{counters::kMoverTeleport};
Counter g_mover_get_value{counters::kMoverGetValue};
Counter g_mover_set_value{counters::kMoverSetValue};
Counter g_mover_receive_common{counters::kMoverReceiveCommon};

Counter g_handler_construct{counters::kHandlerConstruct};
Counter g_handler_destruct{counters::kHandlerDestruct};
Counter g_handler_post{counters::kHandlerPost};
Counter g_handler_post_delayed{counters::kHandlerPostDelayed};
Counter g_handler_dispatch{counters::kHandlerDispatch};
Counter g_handler_update{counters::kHandlerUpdate};
Counter g_handler_clear_delayed{counters::kHandlerClearDelayed};

Counter g_manager_construct{counters::kManagerConstruct};
Counter g_manager_lifecycle{counters::kManagerLifecycle};
Counter g_manager_destruct{counters::kManagerDestruct};
Counter g_manager_queries{counters::kManagerQueries};

Counter g_grid_lifecycle{counters::kGridLifecycle};
Counter g_grid_queries{counters::kGridQueries};
Counter g_grid_areas{counters::kGridAreas};
Counter g_tile_to_world{counters::kTileToWorld};
Counter g_grid_neighbour{counters::kGridNeighbour};

Counter g_path_route{counters::kPathRoute};
Counter g_land_tile{counters::kLandTile};
Counter g_pavement_tile{counters::kPavementTile};
Counter g_sea_tile{counters::kSeaTile};
Counter g_tile_allowed{counters::kTileAllowed};
Counter g_tile_by_mode{counters::kTileByMode};

Counter g_path_tiles_create{counters::kPathTilesCreate};
Counter g_path_tiles_destroy{counters::kPathTilesDestroy};

}  // namespace tdm::object::detail
