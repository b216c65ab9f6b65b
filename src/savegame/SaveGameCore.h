// What the save writer asks of the game core, which lies above it: the
// running game's scenario index and sandbox flag, the two header values the
// world does not hold.
//
// The game core implements the interface and installs itself with
// SetSaveGameCore while it exists (null when it goes); the save writer reads
// the slot on each save. Main thread only.
#pragma once

#include <cstdint>

namespace tdm::savegame {

class SaveGameCore {
public:
    virtual ~SaveGameCore() = default;
    // The scenario of the running game: its number minus 1.
    virtual std::int32_t ScenarioIndex() const = 0;
    // Whether the running game is a sandbox game.
    virtual bool Sandbox() const = 0;
};

// The installed game core, or null.
SaveGameCore* GetSaveGameCore();
// Installs `core` (null: none) and returns the one it replaced.
SaveGameCore* SetSaveGameCore(SaveGameCore* core);

}  // namespace tdm::savegame
