// The GUI's drawing beside a memcpy of one 800 x 600 16-bit frame in the same
// run: 400 characters word-wrapped into 300 pixels, a full redraw of the
// leaves test screen (background picture, texts in two fonts, sprites, bars),
// and the GUI manager's Draw and Compose of the in-game test screen (panel,
// notice, three dialogs) in a steady frame and after every dialog was
// invalidated with its surface cleared.
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "content/gui/GuiLayouts.h"
#include "content/text/TextTable.h"
#include "object/Base.h"
#include "render/Renderer.h"
#include "render/sprite/SpriteAnim.h"
#include "render/sprite/SpriteBank.h"
#include "ui/containers/GuiDialog.h"
#include "ui/fakes/FakeGuiGameCore.h"
#include "ui/fakes/FakeGuiHost.h"
#include "ui/manager/GUIManager.h"
#include "ui/script/GuiScriptState.h"
#include "ui/text/TextLayout.h"

namespace {

namespace fs = std::filesystem;
using namespace tdm;

class Gauge final : public object::Base {
public:
    Gauge() : object::Base("gauge") {}
    void GetVariableText(const char*, char16_t* out) override { std::memcpy(out, u"50", 6); }
};

// The GUI pack's game directory with the renderer, bank and texts up.
struct Screen {
    Screen() {
        fs::current_path(TDM_GUI_BENCH_GAME);
        renderer.Construct(nullptr, 800, 600, 1);
        render::SpriteAnim::InitDirectory(TDM_GUI_BENCH_GAME);
        render::SpriteBank::InitDirectory(TDM_GUI_BENCH_GAME);
        bank.LoadFromDirectory(false);
        render::SpriteBank::Register(&bank);
        texts = content::TextTable::Construct("en", fs::path(TDM_GUI_BENCH_GAME) / "packs" / "base");
        host.owner = &gauge;
    }
    ~Screen() { render::SpriteBank::Register(nullptr); }

    ui::fakes::FakeGuiHost host;
    render::Renderer renderer;
    render::SpriteBank bank;
    content::TextTableHolder texts;
    Gauge gauge;
};

void BM_MemcpyFrame(benchmark::State& state) {
    std::vector<std::uint16_t> from(800 * 600, 0x1234);
    std::vector<std::uint16_t> to(800 * 600);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(std::uint16_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyFrame);

void BM_Wrap400CharactersInto300Pixels(benchmark::State& state) {
    Screen screen;
    ui::GuiScriptState script;
    script.manager = &screen.host;
    ui::ParseScript(script, "Font(guisans)\r\n");
    ui::TextLayout* layout = screen.host.fonts.LayoutAt(0);
    std::u16string text;
    while (text.size() < 400) {
        text += u"The tide comes in over the warm sand ";
    }
    text.resize(400);
    layout->SetBox(20, 20, 300, 580);
    for (auto _ : state) {
        layout->DrawWrapped(0, 0, text);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Wrap400CharactersInto300Pixels);

void BM_RedrawLeavesScreen(benchmark::State& state) {
    Screen screen;
    ui::GuiScriptState script;
    script.manager = &screen.host;
    const content::LayoutFile entry{"test_leaves.gui", false};
    std::string text;
    std::string error;
    if (!content::ReadConvertedLayout(fs::path(TDM_GUI_BENCH_GAME) / "packs" / "base", entry, text, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    ui::ParseScript(script, text);
    ui::GuiDialog* dialog = script.dialogs.at(0);
    dialog->SetVisible(true);
    for (auto _ : state) {
        dialog->Invalidate();
        dialog->Draw();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RedrawLeavesScreen);

// The in-game test screen under the GUI manager with three dialogs open.
struct ManagerScreen {
    ManagerScreen() {
        (void)content::GuiLayouts::Process().Load(TDM_GUI_BENCH_GAME);
        gui = std::make_unique<ui::GUIManager>(&core, nullptr);
        gui->SwitchScreen("test_manager.gui");
        gui->RequestMode(4);
        gui->Update(0.0f);
        for (const char* name : {"info", "stats", "clear"}) {
            gui->OpenDialog(name, nullptr, false);
        }
        gui->ShowNewMessage(u"Welcome to the island", 2);
        gui->Update(0.0f);
        gui->Draw();
    }

    Screen screen;
    ui::fakes::FakeGuiGameCore core;
    std::unique_ptr<ui::GUIManager> gui;
};

void BM_ManagerDraw(benchmark::State& state) {
    ManagerScreen screen;
    const bool invalidate = state.range(0) != 0;
    for (auto _ : state) {
        if (invalidate) {
            screen.gui->InvalidateOpenDialogs(true);
        }
        screen.gui->Draw();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ManagerDraw)->ArgName("invalidated")->Arg(0)->Arg(1);

void BM_ManagerCompose(benchmark::State& state) {
    ManagerScreen screen;
    const bool invalidate = state.range(0) != 0;
    for (auto _ : state) {
        if (invalidate) {
            state.PauseTiming();
            screen.gui->InvalidateOpenDialogs(true);
            screen.gui->Draw();
            state.ResumeTiming();
        }
        screen.gui->Compose();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ManagerCompose)->ArgName("invalidated")->Arg(0)->Arg(1);

}  // namespace
