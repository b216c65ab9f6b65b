// The game-parameter table of the running game.
//
// At start-up, before the window exists (and in the headless start), the
// process loads the pack's rules/game_parameters.json once into a chain of
// slots (content::ReadGameParameters) and registers the address of the
// chain's head pointer in the game context, where the game core, the world,
// guests, staff and the test harness look values up by engine name
// (content/tuning/GameParameterLookup.h). The head pointer belongs to the
// start-up code; the slots belong to the table and are freed by Release. A
// document that is missing, is not JSON or is refused by the reader ends the
// program. Main thread; the table does not change after loading.
#pragma once

#include "content/tuning/GameParameters.h"

namespace tdm::game {

class GameParameters {
public:
    GameParameters() = delete;

    // Counts one call on "GameParameters.calls", registers `table` (not null)
    // in the game context's parameters slot, sets the head to null and reads
    // rules/game_parameters.json of the active pack (the mod overlay's copy
    // when there is one) into it. A table the head held before is not freed.
    // On failure logs "game parameters: rules/game_parameters.json: <reason>"
    // ("cannot open", "invalid JSON" or the reader's message) and ends the
    // program through FatalError with "Cannot load rules/game_parameters.json
    // (<reason>).\r\nImport the game data again"; it returns only on success.
    static void Load(content::GameParameterSlot** table);

    // The head pointer's address in the game context; null before loading and
    // after Release.
    static content::GameParameterSlot** Get();

    // Counts one call, frees every slot of the chain (its text first) in chain
    // order, sets the head to null and clears the game context's slot. The
    // head pointer itself stays its owner's. A null `table` only clears the slot.
    static void Release(content::GameParameterSlot** table);
};

}  // namespace tdm::game
