// The per-frame replacement points of the game core: three process-wide hook
// slots for the update, the draw and the clock step.
//
// Each slot starts empty and can be filled once in a process; filling it
// hands back the default the hook replaces, and a hook chains by calling that
// default (the frame limiter draws through it, then paces). Hooks are never
// removed. The frame loop reaches the slots through RunGameUpdate,
// RunGameDraw and RunGameClock: the installed hook when there is one, else
// the default.
//
// The defaults count one call on "GameCoreCalls" each. The clock's default
// steps the clock (GameClock::Update); the update's and the draw's run the
// game core's own update and draw, which the game core names as their
// targets when it exists (SetGameUpdateTarget, SetGameDrawTarget); without a
// target they only count.
//
// The renderer's frame limiter, which lies below the game core, installs its
// draw hook through render::DrawHookSlot; RegisterDrawHookSlot puts this
// library's draw slot there. The program calls it before its start-up steps.
//
// Main thread only.
#pragma once

#include <cstdint>

namespace tdm::game {

class Game;
struct GameClock;

// Replaces the per-frame update or draw of the game core `game`.
using GameFrameHook = void (*)(Game* game);
// Replaces the clock step at the millisecond value `now_ms`.
using GameClockHook = void (*)(GameClock& clock, std::uint32_t now_ms);

// When the slot holds a hook already: false, and nothing changes. Otherwise
// stores `hook`, writes the default it replaces into `*default_out` (when
// not null) and returns true.
bool InstallGameUpdateHook(GameFrameHook hook, GameFrameHook* default_out);
bool InstallGameDrawHook(GameFrameHook hook, GameFrameHook* default_out);
bool InstallGameClockHook(GameClockHook hook, GameClockHook* default_out);

// The game core's own update and draw, run by the defaults; null: none.
// Each returns the target it replaces.
GameFrameHook SetGameUpdateTarget(GameFrameHook update);
GameFrameHook SetGameDrawTarget(GameFrameHook draw);

// One frame's update, draw or clock step through the slot: the installed
// hook, else the default. RunGameClock passes the low 32 bits of the
// current steady milliseconds.
void RunGameUpdate(Game* game);
void RunGameDraw(Game* game);
void RunGameClock(GameClock& clock);

// Stores this library's draw-hook slot as the renderer's
// (render::SetDrawHookSlot), so that the frame limiter's install reaches the
// draw slot above. Once, before the start-up steps; a repeated call changes
// nothing.
void RegisterDrawHookSlot();

}  // namespace tdm::game
