// Applying 10,000 mixed gameplay commands through the command queue's frame
// (each checked, applied or rejected, and logged with its text form) on the
// world of the imported fixture pack's s1, beside LogPrint of the frame's own
// 10,000 lines alone, in the same iteration. The queue's frame should stay
// within 3x of the logging it does.
//
// The program starts once, headless, in the start-up benchmark's game
// directory; the world is entered by the in-game state's switch.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "context/GameContext.h"
#include "context/commands/CommandQueue.h"
#include "context/commands/CommandText.h"
#include "foundation/Log.h"
#include "foundation/TextConversion.h"
#include "game/ApplyCommand.h"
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

// The queue's frame of the 10,000 commands, then, as the reference,
// LogPrint of the very lines that frame logged (each command's text form and
// its outcome), both timed in the same iteration. Counters: the frame's and
// the reference's milliseconds and their ratio; the target is a ratio of at
// most 3.
void BM_ApplyFrameBesideLogPrint(benchmark::State& state) {
    tdm::game::Game& game = BenchGame();
    const std::vector<GameCommand> commands = MixedCommands();
    tdm::game::CommandQueue& queue = tdm::game::CommandQueue::Get();
    // The frame's own lines: each command applied once on its own to learn
    // its outcome (the mix leaves nothing behind that changes one).
    std::vector<std::string> lines;
    std::vector<bool> applied;
    lines.reserve(commands.size());
    for (const GameCommand& command : commands) {
        const tdm::game::CommandResult result = tdm::game::ApplyCommand(command);
        applied.push_back(result.ok);
        lines.push_back(result.ok ? tdm::game::FormatCommand(command)
                                  : tdm::game::FormatCommand(command) + " (" + result.message + ")");
    }
    queue.ResetCounters();
    double frame_seconds = 0.0;
    double log_seconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        for (const GameCommand& command : commands) {
            queue.Push(command);
        }
        const std::uint32_t tick = queue.GetReport().tick;
        state.ResumeTiming();
        const auto frame_start = std::chrono::steady_clock::now();
        tdm::game::ApplyQueuedCommands(game, false);
        const auto log_start = std::chrono::steady_clock::now();
        for (std::size_t n = 0; n < lines.size(); ++n) {
            tdm::foundation::LogPrint(applied[n] ? "command: @%u applied %s" : "command: @%u rejected %s", tick,
                                      lines[n].c_str());
        }
        const auto log_end = std::chrono::steady_clock::now();
        frame_seconds += std::chrono::duration<double>(log_start - frame_start).count();
        log_seconds += std::chrono::duration<double>(log_end - log_start).count();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = 1000.0 * frame_seconds / iterations;
    state.counters["logprint_ms"] = 1000.0 * log_seconds / iterations;
    state.counters["ratio"] = log_seconds > 0.0 ? frame_seconds / log_seconds : 0.0;
    state.counters["applied"] = static_cast<double>(queue.GetReport().applied) / iterations;
    state.counters["rejected"] = static_cast<double>(queue.GetReport().rejected) / iterations;
    state.SetLabel("target: ratio (frame / LogPrint of its lines) at most 3");
}
BENCHMARK(BM_ApplyFrameBesideLogPrint)->Unit(benchmark::kMillisecond);

}  // namespace
