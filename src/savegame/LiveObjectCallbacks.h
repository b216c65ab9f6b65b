// The callback set through which the object readers act on the running game
// while a saved world loads: positions on the grid, sprite instances from
// the sprite bank, the world's vehicle circuits, the scenery's behaviour and
// footprint, the game-wide staff class values, the island's beach areas and
// a building's event slots, guest queue and thoughts.
//
// The members capture nothing: each looks up the game context (world, grid)
// or the sprite bank when called, so a set stays usable while those are
// registered. Main thread only.
#pragma once

#include "object/ObjectLoadCallbacks.h"

namespace tdm::savegame {

// A new set with all eleven members bound to the running game:
// - set_position moves the object through its SetPosition (the grid's cell
//   lists follow) and then gives it back its saved height, which the move
//   replaced by the terrain's;
// - new_sprite gives the bank's answer unchanged (the bank gives its stand-in
//   for a name it lacks, null only without a bank);
// - set_class_value stores the six class values of the staff records
//   (object::FindClassCounter) and ignores any other name;
// - area gives the beach area of the index, null outside the list or without
//   a world;
// - the building members end the load ("tdm.save load: object <id>: ...")
//   when the building refuses the record, which the document checks rule out.
world_save::ObjectLoadCallbacks LiveObjectCallbacks();

}  // namespace tdm::savegame
