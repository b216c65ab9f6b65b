// A frame of the building placement mode beside a memcpy of the 800 x 600
// 16-bit frame in the same run: on the headless s1 world of the world's
// fixture pack, the mode's DrawWorld under the pointer at the picture's
// centre, which tests a 5 x 5 footprint (49 cells with its border, 25 of
// them placement cells) with a green or red highlight per cell and draws
// the 100 x 80 ghost over it. Target: under 1x the memcpy.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "CompareWithReference.h"
#include "building/Building.h"
#include "content/WorldParams.h"
#include "foundation/Settings.h"
#include "object/Grid.h"
#include "render/Renderer.h"
#include "render/map/MapView.h"
#include "render/map/MemorySprites.h"
#include "render/sprite/SpriteAnim.h"
#include "render/sprite/SpriteBank.h"
#include "ui/fakes/FakeGuiGameCore.h"
#include "ui/fakes/ScriptedInputBackend.h"
#include "ui/input/Cursor.h"
#include "ui/input/Input.h"
#include "ui/manager/GUIManager.h"
#include "ui/modes/GuiModeCommon.h"
#include "ui/modes/PlacementModes.h"
#include "world/World.h"
#include "world/support/HeadlessWorld.h"

namespace {

using namespace tdm;

// Prepares a headless world with one altered building definition, starts the placement mode
// through the GUI manager, and times the mode's world drawing against a copy of a frame. Camera,
// pointer and cleared land all share the tile at kCentre, so the footprint falls on cells whose
// flags are set here. The order matters: the world, renderer, input and sprites must stand before
// the mode is requested, and the mode must have started before it is timed. The input backend and
// the registered sprite bank are global and point at locals, so both are reset before those locals
// go.
constexpr std::uint32_t kCentre = 60;
constexpr std::int32_t kSide = 5;

void BM_BuildingModeFrame(benchmark::State& state) {
    building::InstallBuildingClass();
    world::testing::HeadlessWorld headless;
    world::World& world = headless.Build("s1");
    render::Renderer renderer;
    renderer.Construct(nullptr, 800, 600, 1);
    ui::fakes::ScriptedInputBackend backend;
    // The previous backend is kept to be put back at the end. The inner scope closes first, so the
    // Input object is destroyed while its own backend is still installed.
    ui::InputBackend* previous = ui::SetInputBackend(&backend);
    {
        ui::Input input(800, 600, true);
        input.Open(nullptr, nullptr);
        ui::Cursor cursor("data/cursor.tga", nullptr);
        render::MapView view;
        view.Construct(&renderer, "");
        const render::IntPair centre = view.TileToScreen(kCentre, kCentre);
        // Half the 800 x 600 picture is taken off, which brings the centre tile to pixel (400,
        // 300), the position of the scripted pointer below.
        view.camera.camera_x = centre.x - 400;
        view.camera.camera_y = centre.y - 300;
        // Open land around the centre but one refused column, so that both colours are drawn.
        for (std::uint32_t column = kCentre - 10; column < kCentre + 10; ++column) {
            for (std::uint32_t row = kCentre - 10; row < kCentre + 10; ++row) {
                // Columns and rows 50 to 69 are rewritten. Column 61 alone gets no flags and is
                // the refused one.
                world.grid()->CellAt(column, row).flags = column == kCentre + 1 ? 0u : 0x80000001u;
                world.grid()->CellAt(column, row).objects.clear();
            }
        }
        // A reference into the world's own parameters: the footprint, width and height set below
        // change the definition the world holds, and its sprite key names the ghost's sprite.
        content::BuildingDefinition& entry = world.params()->buildings.front();
        auto footprint = std::make_shared<tables::BuildingFootprint>();
        footprint->width = kSide;
        footprint->height = kSide;
        // Indices run from 1 to 5, not from 0, which leaves a free border row and column around
        // the placement cells.
        for (std::size_t i = 1; i <= kSide; ++i) {
            for (std::size_t j = 1; j <= kSide; ++j) {
                footprint->cells[tables::kFootprintPlacement][i][j] = 0x1;
            }
        }
        entry.footprint = footprint;
        entry.width = kSide;
        entry.height = kSide;

        render::SpriteAnim::InitDirectory(world::testing::WorldGameDir());
        render::SpriteBank::InitDirectory(world::testing::WorldGameDir());
        render::SpriteBank bank;
        bank.LoadFromDirectory(true);
        std::vector<std::vector<std::uint8_t>> picture;
        std::vector<std::vector<std::uint8_t>> depth;
        // Four picture frames filled with 40, 41, 42 and 43, and four depth frames filled with 8.
        // The frame count of 4 given to MakeSprite below must agree with this loop.
        for (std::uint8_t d = 0; d < 4; ++d) {
            picture.push_back(render::test::SolidFrame(100, 80, static_cast<std::uint8_t>(40 + d)));
            depth.push_back(render::test::SolidFrame(100, 80, 8));
        }
        bank.sprites.insert(bank.sprites.begin(),
                            render::test::MakeSprite(entry.sprite, 5,
                                                     {{"Image", 100, 80, -50, -80, 4, picture},
                                                      {"Depth", 100, 80, -50, -80, 4, depth}}));
        // The count is a separate field from the vector, so it has to be set again after the
        // insertion.
        bank.sprite_count = static_cast<std::int32_t>(bank.sprites.size());
        render::SpriteBank::Register(&bank);

        foundation::Settings settings;
        // Core and settings are declared before the GUI manager that uses them, so they are
        // destroyed after it.
        ui::fakes::FakeGuiGameCore core;
        core.world = true;
        core.settings = &settings;
        ui::InstallPlacementModes();
        {
            ui::GUIManager gui(&core, nullptr);
            gui.SwitchScreen(nullptr);
            gui.SetScriptValue(0, 0);
            gui.RequestMode(ui::kModePlaceBuilding);
            // One scripted frame puts the pointer at (400, 300). Input takes it up first, then the
            // cursor, then the GUI, whose update is the last step before the mode is checked.
            backend.frames.push_back({{}, {}, 400, 300});
            input.Update();
            cursor.Update();
            gui.Update(0.02f);
            ui::GuiMode* mode = gui.Mode();
            if (gui.CurrentMode() != ui::kModePlaceBuilding || mode == nullptr) {
                state.SkipWithError("the building mode did not start");
            } else {
                // Both buffers are allocated and filled before timing, so the reference is the
                // bare copy of 800 x 600 x 2 = 960,000 bytes.
                std::vector<std::uint16_t> from(800 * 600, 0x1234);
                std::vector<std::uint16_t> to(800 * 600);
                CompareWithReference(
                    state,
                    [mode, &renderer] {
                        mode->DrawWorld();
                        // Row 300, column 400 of the world buffer: returning a drawn pixel gives
                        // the timed call a result to hand on.
                        return renderer.worldBuffer[300 * 800 + 400];
                    },
                    [&from, &to] {
                        std::memcpy(to.data(), from.data(), from.size() * sizeof(std::uint16_t));
                        // Makes the compiler assume that the target memory is read, so it can't
                        // drop the copy.
                        benchmark::ClobberMemory();
                        return to[400];
                    },
                    1.0, "a building-mode frame under 1x a memcpy of the 800 x 600 frame");
            }
        }
        render::SpriteBank::Register(nullptr);
        view.Destroy();
    }
    ui::SetInputBackend(previous);
}
BENCHMARK(BM_BuildingModeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
