// The game core of the benchmarks that need a whole game: built once, headless,
// on a scratch game directory whose pack is the game tests' imported fixture
// pack (TDM_IMPORTED_PACK), which becomes the working directory.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "audio/SampleBank.h"
#include "content/gui/GuiContent.h"
#include "content/gui/GuiLayouts.h"
#include "foundation/LaunchOptions.h"
#include "game/Game.h"
#include "game/GameParameters.h"
#include "render/sprite/SpriteBank.h"

namespace tdm::bench {

// Makes the scratch game directory "tdm-bench-<name>-<pid>" over the imported
// pack, enters it, turns headless on and loads what the game core reads at its
// construction: the game parameters into `parameters`, the GUI layouts and
// content, the sprite bank and the sample backend. Returns the directory.
inline std::filesystem::path PrepareImportedPackDirectory(const char* name,
                                                          tdm::content::GameParameterSlot** parameters) {
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("tdm-bench-" + std::string(name) + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory / "packs");
    std::filesystem::create_directory_symlink(TDM_IMPORTED_PACK, directory / "packs" / "base");
    std::filesystem::current_path(directory);
    setenv("TDM_HEADLESS", "1", 1);
    tdm::foundation::GetLaunchOptions().Headless = true;
    tdm::game::GameParameters::Load(parameters);
    tdm::content::GuiLayouts::Process().Load(directory);
    tdm::content::GuiContent::Process().Load(directory);
    tdm::render::SpriteBank::InitDirectory(directory);
    tdm::audio::InitSampleBackend(directory);
    return directory;
}

inline tdm::game::Game& BenchGame() {
    static tdm::content::GameParameterSlot* parameters = nullptr;
    static tdm::game::Game* game = [] {
        (void)PrepareImportedPackDirectory("game", &parameters);
        return tdm::game::CreateGame(nullptr, nullptr);
    }();
    return *game;
}

}  // namespace tdm::bench
