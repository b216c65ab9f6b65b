// The game core's tests on the imported fixture pack: a game directory per
// test, holding a copy of the pack changed by one variant of
// tests/fixtures/game_pack.py, made the current directory for the test, with
// what the start-up steps load before the game core (game parameters, GUI
// layouts and content, the sprite, animation, island-image and pack
// directories, the script and feedback vocabularies) loaded from it. Runs are
// headless (no window, no settings saved).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "game/Game.h"
#include "game/WorldTestState.h"
#include "game/fakes/RecordingFrontEnd.h"
#include "support/TestSupport.h"

namespace tdm::game::test {

class GameDirectory {
public:
    // Writes the directory for the variant ("plain" for the pack as
    // imported), enters it and loads the start-up content.
    explicit GameDirectory(std::string_view variant = "plain");
    ~GameDirectory();
    GameDirectory(const GameDirectory&) = delete;
    GameDirectory& operator=(const GameDirectory&) = delete;

    const std::filesystem::path& path() const { return scratch_.path(); }

private:
    tdm::test::ScratchDirectory scratch_;
    std::filesystem::path previous_;
    tdm::test::ScopedEnv headless_;
};

// Log messages, collected from construction to destruction.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    const std::vector<std::string>& lines() const { return *lines_; }
    // Whether a message contains the text.
    bool Contains(std::string_view text) const;

private:
    std::shared_ptr<std::vector<std::string>> lines_;
};

// Enters the in-game state of `game` as the game core's switch does (the
// current state's Exit, then the state's Enter) for the scenario `index` of
// the current list, building the world for loading when `load` is set.
// Fails the test and ends it when the state table has no in-game state.
WorldTestState& EnterInGame(Game& game, std::int32_t index = 0, bool load = false);

// Campaign scenario 1 from seed 1 with three buildings and ten arriving
// guests, played for 600 ticks of 1/30 s on the test clock: the world of the
// golden played save. Returns the in-game state.
WorldTestState& PlayCampaignResort(Game& game);
// Updates the state once per tick from `first` to `last`, the test clock at
// tick * 1000 / 30 ms.
void TickInGame(WorldTestState& state, std::uint32_t first, std::uint32_t last);

// A game core on the recording front end, in a game directory of the
// imported pack: the test clock installed and at 0 ms, the game clock reset.
// The game is destroyed after each test.
class RecordedGameTest : public ::testing::Test {
protected:
    // The game directory of a game_pack.py variant.
    explicit RecordedGameTest(std::string_view variant = "plain") : directory_(variant) {}
    void SetUp() override;
    void TearDown() override;

    GameDirectory directory_;
    Game* game_ = nullptr;
    RecordingFrontEnd* front_ = nullptr;  // owned by the game
};

}  // namespace tdm::game::test
