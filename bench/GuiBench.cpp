// The GUI's drawing beside a memcpy of one 800 x 600 16-bit frame in the same
// run: 400 characters word-wrapped into 300 pixels, and a full redraw of the
// leaves test screen (background picture, texts in two fonts, sprites, bars).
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
#include "ui/fakes/FakeGuiHost.h"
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

}  // namespace
