/*
 * Keeps one process-wide pointer to the game core, which it neither owns nor deletes.
 */
#include "savegame/SaveGameCore.h"

namespace tdm::savegame {

namespace {

SaveGameCore* g_core = nullptr;

}  // namespace

SaveGameCore* GetSaveGameCore() { return g_core; }

SaveGameCore* SetSaveGameCore(SaveGameCore* core) {
    SaveGameCore* previous = g_core;
    g_core = core;
    return previous;
}

}  // namespace tdm::savegame
