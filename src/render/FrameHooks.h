// What the renderer's frame pacing needs of the game core above it: the
// per-frame draw hook slot. The game core implements DrawHookSlot and stores
// itself in the game context while it exists; null means there is no game
// core (tests, the importer).
#pragma once

namespace tdm::render {

// The per-frame draw of the game core; `game` is the game core, opaque here.
using GameDrawFunction = void (*)(void* game);

class DrawHookSlot {
public:
    virtual ~DrawHookSlot() = default;
    // Installs `hook` as the per-frame draw and writes the draw it replaces
    // into `default_draw`. False, changing nothing, when a draw hook is
    // already installed. Hooks are never removed. Main thread.
    virtual bool InstallDrawHook(GameDrawFunction hook, GameDrawFunction* default_draw) = 0;
};

DrawHookSlot* GetDrawHookSlot();
// Stores `slot` and hands back the one it replaces.
DrawHookSlot* SetDrawHookSlot(DrawHookSlot* slot);

}  // namespace tdm::render
