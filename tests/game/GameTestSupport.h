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

}  // namespace tdm::game::test
