// The game's tables, filled once per process before the first world is
// built: the object manager's factories of the class ids 1-20, the world's
// part factories (map view, construction manager, providers, scripted
// sound) and the answers each subsystem gives to the layers below it (the
// managers', the world script's, the tables', the vehicles', the benches',
// the weather's, the world's renderer and the construction sites' redraw).
//
// Every entry is put there by its owner's own installer; this is only the
// one place that calls them all, from the in-game state's constructor, so
// that tests and both run modes share it. Main thread only.
#pragma once

#include <string>
#include <vector>

namespace tdm::game {

// Runs the installers the first time; later calls do nothing.
void InstallGameTables();
// Whether InstallGameTables has run in this process.
bool GameTablesInstalled();
// The names of the slots of these tables that are empty now ("class 7",
// "part map_view", "answer ManagerGuests", ...); empty once they are filled.
std::vector<std::string> MissingGameTableSlots();

}  // namespace tdm::game
