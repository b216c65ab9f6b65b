// The GUI's drawing beside a memcpy of one 800 x 600 16-bit frame in the same
// run: 400 characters word-wrapped into 300 pixels, a full redraw of the
// leaves test screen (background picture, texts in two fonts, sprites, bars),
// and the GUI manager's Draw and Compose of the in-game test screen (panel,
// notice, three dialogs) in a steady frame and after every dialog was
// invalidated with its surface cleared.
//
// The manager's benchmarks time a memcpy of the 800 x 600 frame in every
// iteration beside their own work (thread CPU time, so that the shared
// machine's load counts less): ours_us, memcpy_us and x_memcpy, their ratio.
// The targets, in the label: under 2x the memcpy in a steady frame, under
// 20x after the invalidation. The options dialog's frame (its twelve
// controls ticked, the pointer routed over them and drawn) is to stay under
// 1x.
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "content/gui/GuiLayouts.h"
#include "content/text/TextTable.h"
#include "context/GameContext.h"
#include "object/Base.h"
#include "object/Manager.h"
#include "render/Renderer.h"
#include "render/map/MapView.h"
#include "render/sprite/SpriteAnim.h"
#include "render/sprite/SpriteBank.h"
#include "ui/containers/GuiDialog.h"
#include "ui/fakes/FakeGuiGameCore.h"
#include "ui/fakes/FakeGuiHost.h"
#include "ui/manager/GUIManager.h"
#include "ui/script/GuiScriptState.h"
#include "ui/text/TextLayout.h"
#include "ui/variables/GuiImageEnv.h"
#include "ui/variables/GuiVariableEnv.h"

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

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The reference of the manager's benchmarks: one frame copied, timed.
struct FrameCopy {
    double Time() {
        const double start = ThreadSeconds();
        std::memcpy(to.data(), from.data(), from.size() * sizeof(std::uint16_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        return ThreadSeconds() - start;
    }
    // The counters and the target of a run whose own work took `ours`.
    void Report(benchmark::State& state, double ours, bool invalidated) const {
        const double iterations = static_cast<double>(state.iterations());
        state.counters["ours_us"] = 1e6 * ours / iterations;
        state.counters["memcpy_us"] = 1e6 * copied / iterations;
        state.counters["x_memcpy"] = copied > 0.0 ? ours / copied : 0.0;
        state.SetLabel(invalidated ? "target: x_memcpy under 20" : "target: x_memcpy under 2");
    }

    std::vector<std::uint16_t> from = std::vector<std::uint16_t>(800 * 600, 0x1234);
    std::vector<std::uint16_t> to = std::vector<std::uint16_t>(800 * 600);
    double copied = 0.0;
};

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

// Times the manager's Draw (and Compose when `compose`) once per iteration,
// every open dialog invalidated first when the case's argument is 1, each
// beside one memcpy of the frame.
void TimeManagerFrames(benchmark::State& state, ManagerScreen& screen, bool compose) {
    FrameCopy copy;
    double ours = 0.0;
    const bool invalidate = state.range(0) != 0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        if (invalidate) {
            screen.gui->InvalidateOpenDialogs(true);
        }
        screen.gui->Draw();
        if (compose) {
            screen.gui->Compose();
        }
        benchmark::ClobberMemory();
        ours += ThreadSeconds() - start;
        state.PauseTiming();
        copy.copied += copy.Time();
        state.ResumeTiming();
    }
    copy.Report(state, ours, invalidate);
}

void BM_ManagerDraw(benchmark::State& state) {
    ManagerScreen screen;
    TimeManagerFrames(state, screen, false);
}
BENCHMARK(BM_ManagerDraw)->ArgName("invalidated")->Arg(0)->Arg(1);

void BM_ManagerCompose(benchmark::State& state) {
    ManagerScreen screen;
    FrameCopy copy;
    double ours = 0.0;
    const bool invalidate = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (invalidate) {
            screen.gui->InvalidateOpenDialogs(true);
            screen.gui->Draw();
        }
        copy.copied += copy.Time();
        state.ResumeTiming();
        const double start = ThreadSeconds();
        screen.gui->Compose();
        benchmark::ClobberMemory();
        ours += ThreadSeconds() - start;
    }
    copy.Report(state, ours, invalidate);
}
BENCHMARK(BM_ManagerCompose)->ArgName("invalidated")->Arg(0)->Arg(1);

// A guest for the radar's markers: a plain object at a place on the island.
class RadarGuest final : public object::Base {
public:
    explicit RadarGuest(const char* name) : object::Base(name) {}
};

std::unique_ptr<object::Base> MakeRadarGuest(const char* name) {
    return std::make_unique<RadarGuest>(name);
}

// The island under the radar: a map view of a 4096 x 2048 picture and 500
// guests spread over it, in the game context's slots while it lives.
struct RadarIsland {
    static constexpr std::uint8_t kGuestClass = 3;
    static constexpr std::int32_t kGuests = 500;

    explicit RadarIsland(render::Renderer& renderer) {
        previousFactory = object::GetObjectFactory(kGuestClass);
        object::SetObjectFactory(kGuestClass, &MakeRadarGuest);
        objects = object::Manager::Construct();
        for (std::int32_t i = 0; i < kGuests; ++i) {
            object::Base* guest = objects->Create("guest", kGuestClass);
            guest->SetType(kGuestClass);
            guest->SetPositionXYZ(static_cast<float>((i * 97) % 4096), static_cast<float>((i * 61) % 4096),
                                  0.0f);
        }
        view.Construct(&renderer, "");
        view.camera.map_width = 4096;
        view.camera.map_height = 2048;
        previousView = game::SetMapView(&view);
    }
    ~RadarIsland() {
        game::SetMapView(previousView);
        view.Destroy();
        object::Manager::Destruct(std::move(objects));
        object::SetObjectFactory(kGuestClass, previousFactory);
    }
    RadarIsland(const RadarIsland&) = delete;
    RadarIsland& operator=(const RadarIsland&) = delete;

    object::ObjectFactory previousFactory = nullptr;
    std::unique_ptr<object::Manager> objects;
    render::MapView view;
    render::MapView* previousView = nullptr;
};

// The whole in-game frame: the manager's Draw and Compose of the test screen
// with its three dialogs, the radar (built as a world builds it, with the
// markers of 500 guests over a map view) and the progress panel shown,
// steady (0) and with every dialog invalidated (1).
// Targets: x_memcpy under 3 steady, under 25 invalidated.
void BM_InGameFrame(benchmark::State& state) {
    ManagerScreen screen;
    RadarIsland island(screen.screen.renderer);
    screen.gui->BuildRadar(8, 8, std::string("minimap"));
    screen.gui->ShowProgressPanel();
    screen.gui->Update(0.0f);
    TimeManagerFrames(state, screen, true);
    state.SetLabel(state.range(0) != 0 ? "target: x_memcpy under 25" : "target: x_memcpy under 3");
}
BENCHMARK(BM_InGameFrame)->ArgName("invalidated")->Arg(0)->Arg(1);

// The options test screen's dialog open under the manager: buttons, check
// boxes, a radio group, sliders and an adjuster on game variables.
void BM_OptionsDialogFrame(benchmark::State& state) {
    Screen screen;
    ui::fakes::FakeGuiGameCore core;
    core.variables = {{"SEA_EFFECTS", u"1"},
                      {"CURSOR_FLAG", u"0"},
                      {"PLAYLIST_MODE", u"1"},
                      {"PLAYLIST_MODE_STATUS_0", u"1"},
                      {"PLAYLIST_MODE_STATUS_1", u"1"},
                      {"GAME_SPEED", u"1"},
                      {"SAVE_STATE", u"1"}};
    screen.host.core = &core;
    (void)content::GuiLayouts::Process().Load(TDM_GUI_BENCH_GAME);
    auto gui = std::make_unique<ui::GUIManager>(&core, nullptr);
    gui->SwitchScreen("test_options.gui");
    gui->RequestMode(6);
    gui->Update(0.0f);
    if (!gui->OpenDialog("Options", nullptr, false) || gui->OpenDialogs().empty()) {
        state.SkipWithError("the options dialog does not open");
        return;
    }
    ui::GuiDialog* dialog = gui->OpenDialogs().front().dialog;
    FrameCopy copy;
    double ours = 0.0;
    std::int32_t frame = 0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        // The pointer sweeps over the controls, pressing now and then.
        const std::int32_t x = dialog->rect.left + 10 + (frame * 7) % 300;
        const std::int32_t y = dialog->rect.top + 10 + (frame * 13) % 200;
        dialog->MouseEvent(x, y, frame % 20 == 0 ? ui::kPointerPressed : ui::kPointerUp);
        gui->Update(1.0f / 60.0f);
        gui->Draw();
        benchmark::ClobberMemory();
        ours += ThreadSeconds() - start;
        ++frame;
        state.PauseTiming();
        copy.copied += copy.Time();
        state.ResumeTiming();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["ours_us"] = 1e6 * ours / iterations;
    state.counters["memcpy_us"] = 1e6 * copy.copied / iterations;
    state.counters["x_memcpy"] = copy.copied > 0.0 ? ours / copy.copied : 0.0;
    state.SetLabel("target: x_memcpy under 1");
    screen.host.core = nullptr;
}
BENCHMARK(BM_OptionsDialogFrame);

// The status dialog of the variable texts and pictures: 40 texts (the table's
// rows in order) and 12 live pictures, refreshed once per iteration, beside
// one memcpy of the 800 x 600 frame. Target: x_memcpy under 1.
std::string StatusDialogScript() {
    std::string script = "Font(guisans)\r\nFont(guisans)\r\nDialogItem status(0,0,800,600,NONE,1,0)\r\n{\r\n";
    for (std::int32_t i = 0; i < 40; ++i) {
        script += "Variable(" + std::to_string(10 + (i % 2) * 400) + "," + std::to_string(10 + (i / 2) * 14) +
                  "," + std::to_string(400 + (i % 2) * 390) + "," + std::to_string(24 + (i / 2) * 14) + "," +
                  std::string(tdm::gui_variable::GuiVariableName(i)) + ",1,16777215,2)\r\n";
    }
    for (std::int32_t i = 0; i < 12; ++i) {
        script += "VariableImage(" + std::to_string(10 + i * 60) + ",500,60,20," +
                  std::string(tdm::gui_variable_image::LiveImageName(i)) + ")\r\n";
    }
    return script + "}\r\n";
}

void BM_StatusDialogRefresh(benchmark::State& state) {
    Screen screen;
    ui::GuiScriptState script;
    script.manager = &screen.host;
    ui::ParseScript(script, StatusDialogScript());
    ui::GuiDialog* dialog = script.dialogs.at(0);
    dialog->SetVisible(true);
    FrameCopy frame;
    double ours = 0.0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        dialog->Refresh();
        benchmark::ClobberMemory();
        ours += ThreadSeconds() - start;
        frame.copied += frame.Time();
    }
    frame.Report(state, ours, false);
    state.SetLabel("target: x_memcpy under 1");
}
BENCHMARK(BM_StatusDialogRefresh);

}  // namespace
