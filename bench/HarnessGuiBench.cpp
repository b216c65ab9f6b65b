// The GUI probes and the GUI dump on the game's in-game screen (the GUI
// pack's in_game layout under the GUI manager, the pause box and the info
// dialog open) beside one tick of the s1 resort with 200 real guests: the
// open-dialog summary behind "gui-hash" (the guarded walk and the hash)
// against a twentieth of a tick, the whole gui-dump document against five
// ticks.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "CompareWithReference.h"
#include "ResortGuests.h"
#include "content/gui/GuiLayouts.h"
#include "content/text/TextTable.h"
#include "harness/gui/GuiDump.h"
#include "harness/gui/GuiReaders.h"
#include "render/Renderer.h"
#include "render/sprite/SpriteAnim.h"
#include "render/sprite/SpriteBank.h"
#include "ui/fakes/FakeGuiGameCore.h"
#include "ui/manager/GUIManager.h"
#include "world/World.h"
#include "world/support/HeadlessWorld.h"

namespace {

namespace fs = std::filesystem;
using namespace tdm;

// Works in the GUI pack's game directory and goes back to the one it came
// from: the game core of this program's other benchmarks reads its pack
// relative to that one, up to its destruction at exit.
struct InGameScreen {
    InGameScreen() : previous(fs::current_path()) {
        fs::current_path(TDM_GUI_BENCH_GAME);
        renderer.Construct(nullptr, 800, 600, 1);
        render::SpriteAnim::InitDirectory(TDM_GUI_BENCH_GAME);
        render::SpriteBank::InitDirectory(TDM_GUI_BENCH_GAME);
        bank.LoadFromDirectory(false);
        render::SpriteBank::Register(&bank);
        texts = content::TextTable::Construct("en", fs::path(TDM_GUI_BENCH_GAME) / "packs" / "base");
        (void)content::GuiLayouts::Process().Load(TDM_GUI_BENCH_GAME);
        gui = std::make_unique<ui::GUIManager>(&core, nullptr);
        gui->SwitchScreen("in_game.gui");
        gui->Update(0.0f);
        gui->OpenDialog("PauseBox", nullptr, true);
        gui->OpenDialog("info", nullptr, false);
        gui->Update(0.0f);
    }
    ~InGameScreen() {
        gui.reset();
        render::SpriteBank::Register(nullptr);
        fs::current_path(previous);
    }

    fs::path previous;
    render::Renderer renderer;
    render::SpriteBank bank;
    content::TextTableHolder texts;
    ui::fakes::FakeGuiGameCore core;
    std::unique_ptr<ui::GUIManager> gui;
};

// Times `ours` on the in-game screen beside `ticks` ticks of the resort,
// `ratio` the target of ours over the ticks; also shows how many kernel
// calls the readers' memory checks make each time.
template <typename Ours>
void BesideTicks(benchmark::State& state, int ticks, double ratio, std::string_view target, Ours ours) {
    InGameScreen screen;
    world::testing::HeadlessWorld headless;
    world::World& world = ResortWithGuests(headless, 200);
    std::size_t kernel_calls = 0;
    CompareWithReference(
        state, [&] { return ours(*screen.gui, kernel_calls); },
        [&] {
            for (int i = 0; i < ticks; ++i) {
                world.Update();
            }
            return world.clock.game_time;
        },
        ratio, target);
    state.counters["kernel_calls"] = static_cast<double>(kernel_calls);
}

void BM_GuiHashBesideATwentiethOfATick(benchmark::State& state) {
    BesideTicks(state, 1, 0.05, "gui-hash under 1/20 of a world tick", [](const ui::GUIManager& gui, std::size_t& kernel_calls) {
        const test::GuiReaders readers;
        test::OpenDialogSummary summary;
        benchmark::DoNotOptimize(readers.SummarizeOpenDialogs(gui, summary));
        kernel_calls = readers.Map().KernelCalls();
        return summary.hash;
    });
}
BENCHMARK(BM_GuiHashBesideATwentiethOfATick)->Unit(benchmark::kMicrosecond);

void BM_GuiDumpBesideFiveTicks(benchmark::State& state) {
    BesideTicks(state, 5, 1.0, "gui-dump under 5 world ticks", [](const ui::GUIManager& gui, std::size_t& kernel_calls) {
        const test::GuiReaders readers;
        test::GuiDumpState dump(readers);
        std::string text;
        benchmark::DoNotOptimize(test::WriteGuiDump(dump, gui, text));
        kernel_calls = readers.Map().KernelCalls();
        return text;
    });
}
BENCHMARK(BM_GuiDumpBesideFiveTicks)->Unit(benchmark::kMicrosecond);

}  // namespace
