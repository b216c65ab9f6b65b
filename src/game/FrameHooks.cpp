#include "game/FrameHooks.h"

#include "context/GameClock.h"
#include "foundation/PlatformServices.h"
#include "render/FrameHooks.h"

namespace tdm::game {

namespace {

// The slots, all empty at start and each written at most once.
GameFrameHook g_update_hook = nullptr;
GameFrameHook g_draw_hook = nullptr;
GameClockHook g_clock_hook = nullptr;

// What the update and draw defaults run.
GameFrameHook g_update_target = nullptr;
GameFrameHook g_draw_target = nullptr;

void DefaultUpdate(Game* game) {
    GameCoreCalls().Bump();
    if (g_update_target != nullptr) {
        g_update_target(game);
    }
}

void DefaultDraw(Game* game) {
    GameCoreCalls().Bump();
    if (g_draw_target != nullptr) {
        g_draw_target(game);
    }
}

void DefaultClock(GameClock& clock, std::uint32_t now_ms) {
    GameCoreCalls().Bump();
    clock.Update(now_ms);
}

template <typename Hook>
bool Install(Hook& slot, Hook hook, Hook default_hook, Hook* default_out) {
    if (slot != nullptr) {
        return false;
    }
    slot = hook;
    if (default_out != nullptr) {
        *default_out = default_hook;
    }
    return true;
}

// The renderer's view of the draw slot. The renderer's hook and the default
// it chains to take the game core untyped; the two trampolines carry the
// pointer across. The slot is filled once, so one pair of statics serves.
render::GameDrawFunction g_render_draw_hook = nullptr;
GameFrameHook g_render_default_draw = nullptr;

void RunRenderDrawHook(Game* game) { g_render_draw_hook(game); }
void RunDefaultForRender(void* game) { g_render_default_draw(static_cast<Game*>(game)); }

class GameDrawHookSlot final : public render::DrawHookSlot {
public:
    bool InstallDrawHook(render::GameDrawFunction hook, render::GameDrawFunction* default_draw) override {
        GameFrameHook replaced = nullptr;
        if (!InstallGameDrawHook(&RunRenderDrawHook, &replaced)) {
            return false;
        }
        g_render_draw_hook = hook;
        g_render_default_draw = replaced;
        if (default_draw != nullptr) {
            *default_draw = &RunDefaultForRender;
        }
        return true;
    }
};

GameDrawHookSlot g_draw_hook_slot;

}  // namespace

bool InstallGameUpdateHook(GameFrameHook hook, GameFrameHook* default_out) {
    return Install(g_update_hook, hook, &DefaultUpdate, default_out);
}

bool InstallGameDrawHook(GameFrameHook hook, GameFrameHook* default_out) {
    return Install(g_draw_hook, hook, &DefaultDraw, default_out);
}

bool InstallGameClockHook(GameClockHook hook, GameClockHook* default_out) {
    return Install(g_clock_hook, hook, &DefaultClock, default_out);
}

GameFrameHook SetGameUpdateTarget(GameFrameHook update) {
    const GameFrameHook previous = g_update_target;
    g_update_target = update;
    return previous;
}

GameFrameHook SetGameDrawTarget(GameFrameHook draw) {
    const GameFrameHook previous = g_draw_target;
    g_draw_target = draw;
    return previous;
}

void RunGameUpdate(Game* game) { (g_update_hook != nullptr ? g_update_hook : &DefaultUpdate)(game); }

void RunGameDraw(Game* game) { (g_draw_hook != nullptr ? g_draw_hook : &DefaultDraw)(game); }

void RunGameClock(GameClock& clock) {
    const auto now_ms = static_cast<std::uint32_t>(foundation::SteadyMillis());
    (g_clock_hook != nullptr ? g_clock_hook : &DefaultClock)(clock, now_ms);
}

void RegisterDrawHookSlot() { render::SetDrawHookSlot(&g_draw_hook_slot); }

}  // namespace tdm::game
