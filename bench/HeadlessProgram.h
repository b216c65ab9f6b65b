// The game program started in-process as the headless runner starts it, for
// the benchmarks that time headless ticks of the real game core.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "context/GameContext.h"
#include "foundation/InitSequence.h"
#include "headless/HarnessLink.h"
#include "tidemoor/GameCore.h"
#include "tidemoor/InitRows.h"

// Runs the program's start-up over a scratch game directory (named
// `name`-<pid> in the temporary directory) whose pack is a link to `pack`,
// builds the game core without a window and sets the fixed step; the core,
// or null when start-up failed. Once per process.
inline tdm::game::Game* StartHeadlessProgram(const char* name, const std::filesystem::path& pack,
                                             double fixed_dt) {
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory / "packs");
    std::filesystem::create_directory_symlink(pack, directory / "packs" / "base");
    std::filesystem::current_path(directory);
    const std::string run = (directory / "bench.replay").string();
    setenv("TDM_HEADLESS", run.c_str(), 1);
    unsetenv("TDM_SCRIPT");
    tdm::foundation::InitDirectory init{directory.u16string(), directory};
    if (tdm::program::RunInitSequence(init) != 0) {
        return nullptr;
    }
    static tdm::program::GameParametersHandle parameters = tdm::program::LoadGameParameters();
    tdm::program::CreateGameWithoutWindow();
    tdm::game::Game* created = tdm::game::GameContext::Get().game;
    const tdm::headless::HarnessLink* link = tdm::headless::GetHarnessLink();
    if (created == nullptr || link == nullptr) {
        return nullptr;
    }
    link->setFixedDt(fixed_dt);
    return created;
}
