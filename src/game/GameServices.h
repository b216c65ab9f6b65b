// What the game core registers for the layers below it: the game context's
// reads through the game core (context/GameContext.h) and the world's view
// of it (world/WorldServices.h) and the save writer's (savegame/SaveGameCore.h). Owned by the game core, registered with it
// in Game::Create and withdrawn when it is destroyed. Main thread only.
#pragma once

#include <cstdint>
#include <string_view>

#include "context/GameContext.h"
#include "savegame/SaveGameCore.h"
#include "world/WorldServices.h"

namespace tdm::game {

class Game;

class GameServices : public GameCoreServices, public world::WorldGameCore, public savegame::SaveGameCore {
public:
    explicit GameServices(Game& game) : game_(game) {}

    // ---- The game context's reads.
    GameClock* Clock() override;
    ui::GUIManager* GuiManager() override;
    audio::MusicPlayer* MusicPlayer() override;
    std::int32_t MusicMode() override;
    std::int32_t SpeedLevel() override;
    bool IsInGameplayState() override;
    // Destroys the game core without its teardown; the destructor withdraws
    // the registrations.
    void DestroyAtExit() override;

    // ---- The world's.
    float GameClockSeconds() const override;
    float FrameDelta() const override;
    // Kinds 21 (set-game-speed, the value a level) and 22 (set-paused, the
    // value a flag) become their command records on the queue; the world
    // pushes no other kind.
    void PushCommand(std::int32_t kind, std::int32_t value) override;
    // The game variable's value, 0 when it has none.
    std::int32_t GameVariable(std::string_view name) const override;
    void CompleteScenario() override;
    // Also the save writer's sandbox flag.
    bool Sandbox() const override;

    // ---- The save writer's: the selected scenario of the list.
    std::int32_t ScenarioIndex() const override;

private:
    Game& game_;
};

}  // namespace tdm::game
