// Loading a saved game into a world built with the loading flag.
#include <string>

#include "foundation/Counter.h"
#include "object/LoadingScreenServices.h"
#include "object/Manager.h"
#include "object/PathTiles.h"
#include "world/World.h"
#include "world/WorldCounters.h"
#include "world/WorldServices.h"
#include "world/script/WorldScript.h"

namespace tdm::world {

namespace {

foundation::Counter load_counter(counters::kLoad);

// The watchdog's hang limit while a save is read.
constexpr std::int32_t kLoadHangLimitMs = 120000;

}  // namespace

void World::Load() {
    load_counter.Bump();
    WorldPendingLoads* loads = GetWorldPendingLoads();
    if (loads == nullptr) {
        return;
    }
    const std::int32_t previous_limit = loads->SetHangLimit(kLoadHangLimitMs);
    const std::int32_t saved_state = loads->LoadPendingWorld(*this);
    if (script_ != nullptr) {
        if (saved_state < 0 || saved_state >= script_->state_count) {
            loads->FailPendingLoad("world: script_state " + std::to_string(saved_state) +
                                   " is not a state of the world script");
        }
        script_->SetState(saved_state);
        // The world's own record of the state, as a state change keeps it.
        state = saved_state;
    }
    loads->LoadPendingMap();
    if (path_tiles() != nullptr) {
        path_tiles()->RedrawAll();
    }
    objects()->ReadObjects();
    loads->LoadPendingPlayer(*this);
    for (const char* section : {"FerryManager", "EventManager", "RepairManager", "FeedbackManager", "MessageHandler"}) {
        loads->LoadPendingManager(section);
    }
    loads->LoadPendingView();
    for (const char* section : {"CleaningManager", "ConstructionManager", "Weather"}) {
        loads->LoadPendingManager(section);
    }
    if (object::LoadingScreenServices* screen = object::GetLoadingScreenServices()) {
        screen->ShowLoadingProgress(1.0f);
    }
    loads->SetHangLimit(previous_limit);
}

}  // namespace tdm::world
