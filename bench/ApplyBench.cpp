// Applying 10,000 mixed gameplay commands through the command queue's frame
// (each checked, applied or rejected, and logged with its text form) on the
// world of the imported fixture pack's s1, beside LogPrint of 10,000 lines of
// the same length alone, in the same run. The queue's frame should stay
// within 3x of the logging it does.
//
// The program starts once, headless, in the start-up benchmark's game
// directory; the world is entered by the in-game state's switch.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "context/GameContext.h"
#include "context/commands/CommandQueue.h"
#include "foundation/Log.h"
#include "foundation/TextConversion.h"
#include "game/Game.h"
#include "game/GameCommands.h"
#include "tidemoor/GameCore.h"
#include "tidemoor/StartUp.h"
#include "world/World.h"

namespace {

namespace c = tdm::game::commands;
using tdm::game::CommandObjectId;
using tdm::game::GameCommand;

constexpr int kCommands = 10000;

// The game core with s1 entered, built once.
tdm::game::Game& BenchGame() {
    static tdm::game::Game* game = [] {
        ::setenv("TDM_HEADLESS", "bench.apply", 1);
        const std::filesystem::path directory = TDM_STARTUP_BENCH_GAME;
        if (tdm::program::OpenLogAndStart(tdm::foundation::Utf8ToWide(directory.string() + "/")) != 0) {
            std::abort();
        }
        std::filesystem::current_path(directory);
        static tdm::program::GameParametersHandle parameters = tdm::program::LoadGameParameters();
        tdm::program::CreateGameWithoutWindow();
        tdm::game::Game* made = tdm::game::GetGame();
        made->Scenarios().SetSelectedScenario(0);
        made->SetNextState(tdm::game::kStateInGame);
        for (int n = 0; n < 3; ++n) {
            made->Update();
        }
        if (tdm::game::GetWorld() == nullptr) {
            std::abort();
        }
        return made;
    }();
    return *game;
}

// Ten kinds in turn, applied and rejected ones, none of which leaves
// anything behind that grows from one run to the next.
std::vector<GameCommand> MixedCommands() {
    std::vector<GameCommand> commands;
    commands.reserve(kCommands);
    for (int n = 0; n < kCommands; ++n) {
        switch (n % 10) {
        case 0: commands.emplace_back(c::SetGameSpeed{n % 3}); break;
        case 1: commands.emplace_back(c::SetPaused{n % 4 == 1}); break;
        case 2: commands.emplace_back(c::ResumeGame{}); break;
        case 3: commands.emplace_back(c::BreakObject{CommandObjectId::FromObject(n % 6)}); break;
        case 4: commands.emplace_back(c::PlaceBuilding{"NO_SUCH_BUILDING", n % 128, n % 97, n % 4}); break;
        case 5: commands.emplace_back(c::PlaceScenery{"PALMTREE", -1, n % 128, n % 8}); break;
        case 6: commands.emplace_back(c::SetStaffWage{CommandObjectId::FromObject(n), 100}); break;
        case 7: commands.emplace_back(c::Dozer{n % 128, n % 128}); break;
        case 8: commands.emplace_back(c::SetPrice{CommandObjectId::FromObject(n % 6), 0, 2.5f}); break;
        default: commands.emplace_back(c::SetCleanerBins{CommandObjectId::FromObject(n % 6), 256}); break;
        }
    }
    return commands;
}

void BM_ApplyFrameOfTenThousandCommands(benchmark::State& state) {
    tdm::game::Game& game = BenchGame();
    const std::vector<GameCommand> commands = MixedCommands();
    tdm::game::CommandQueue& queue = tdm::game::CommandQueue::Get();
    for (auto _ : state) {
        state.PauseTiming();
        for (const GameCommand& command : commands) {
            queue.Push(command);
        }
        state.ResumeTiming();
        tdm::game::ApplyQueuedCommands(game, false);
    }
    state.counters["applied"] = static_cast<double>(queue.GetReport().applied);
    state.counters["rejected"] = static_cast<double>(queue.GetReport().rejected);
}
BENCHMARK(BM_ApplyFrameOfTenThousandCommands)->Unit(benchmark::kMillisecond);

void BM_LogPrintTenThousandLines(benchmark::State& state) {
    static_cast<void>(BenchGame());  // the same log file
    for (auto _ : state) {
        for (int n = 0; n < kCommands; ++n) {
            tdm::foundation::LogPrint("command: @%u rejected %s (%s)", static_cast<unsigned>(n),
                                      "place-building key=NO_SUCH_BUILDING x=12 y=40 dir=1", "no such building key");
        }
    }
}
BENCHMARK(BM_LogPrintTenThousandLines)->Unit(benchmark::kMillisecond);

}  // namespace
