// The object core's counters, shared by the files that bump them. Each is
// registered once, in ObjectCounters.cpp.
#pragma once

#include "foundation/Counter.h"

namespace tdm::object::detail {

// These are declarations only. Each name needs exactly one definition in the program, and using
// one without it fails at link time. The names follow the order of the labels in ObjectCounters.h,
// which makes a missing partner easy to spot: a new counter needs its label there, its declaration
// here and its definition in ObjectCounters.cpp.
extern foundation::Counter g_base_construct;
extern foundation::Counter g_base_destruct;
extern foundation::Counter g_base_accessors;
extern foundation::Counter g_base_get_value;
extern foundation::Counter g_base_draw;
extern foundation::Counter g_default_methods;
extern foundation::Counter g_static_object;

extern foundation::Counter g_mover_construct;
extern foundation::Counter g_mover_destruct;
extern foundation::Counter g_mover_update;
extern foundation::Counter g_mover_teleport;
extern foundation::Counter g_mover_get_value;
extern foundation::Counter g_mover_set_value;
extern foundation::Counter g_mover_receive_common;

// The variables carry the handler prefix, while their labels begin with "messages.".
extern foundation::Counter g_handler_construct;
extern foundation::Counter g_handler_destruct;
extern foundation::Counter g_handler_post;
extern foundation::Counter g_handler_post_delayed;
extern foundation::Counter g_handler_dispatch;
extern foundation::Counter g_handler_update;
extern foundation::Counter g_handler_clear_delayed;

extern foundation::Counter g_manager_construct;
extern foundation::Counter g_manager_lifecycle;
extern foundation::Counter g_manager_destruct;
extern foundation::Counter g_manager_queries;

// The groups from here on have labels that begin with "map.", though the variables live in the
// object core's namespace like the rest.
extern foundation::Counter g_grid_lifecycle;
extern foundation::Counter g_grid_queries;
extern foundation::Counter g_grid_areas;
extern foundation::Counter g_tile_to_world;
extern foundation::Counter g_grid_neighbour;

extern foundation::Counter g_path_route;
extern foundation::Counter g_land_tile;
extern foundation::Counter g_pavement_tile;
extern foundation::Counter g_sea_tile;
extern foundation::Counter g_tile_allowed;
extern foundation::Counter g_tile_by_mode;

extern foundation::Counter g_path_tiles_create;
extern foundation::Counter g_path_tiles_destroy;

}  // namespace tdm::object::detail
