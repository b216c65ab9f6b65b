// The renderer's world features over the generated game directory
// (tests/fixtures/render_pack.py): lines in both modes, the water layer and
// its sea switch, the day-night present with the weather's tables and the
// haze frames, and album photos numbered after the files in "photos".
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "context/GameContext.h"
#include "context/fakes/FakeGameCoreServices.h"
#include "foundation/Counter.h"
#include "foundation/Settings.h"
#include "object/WorldServices.h"
#include "object/fakes/FakeWorld.h"
#include "render/DayNightPresent.h"
#include "render/RenderCounters.h"
#include "render/RenderTestSupport.h"
#include "render/Renderer.h"
#include "support/TestSupport.h"
#include "weather/Weather.h"

namespace tdm::render {
namespace {

namespace fs = std::filesystem;
using foundation::Rect;

const fs::path kPack = TDM_RENDER_PACK;

std::uint64_t Calls(const char* label) {
    foundation::Counter* counter = foundation::FindCounter(label);
    return counter != nullptr ? counter->calls.load() : 0;
}

// The renderer constructed at 800 x 600 in the generated game directory.
class RendererWorldTest : public ::testing::Test {
protected:
    RendererWorldTest() { renderer_.Construct(nullptr, 800, 600, 1); }

    test::ScopedCurrentDirectory cwd_{kPack / "game"};
    Renderer renderer_;
};

TEST_F(RendererWorldTest, TheHazeFramesOfThePackAreLoadedInOrder) {
    for (std::size_t i = 0; i < renderer_.hazeImages.size(); ++i) {
        const Image* haze = renderer_.hazeImages[i].get();
        ASSERT_NE(haze, nullptr);
        ASSERT_EQ(haze->width, 32);
        ASSERT_EQ(haze->height, 24);
        ASSERT_EQ(haze->bitsPerPixel, 8);
        // (x + 2 y + 5 i) mod 7, as the fixture writes them.
        EXPECT_EQ(haze->Pixels()[3 + 32 * 2], (3 + 4 + 5 * i) % 7) << i;
    }
}

// Lines: which pixels change, in the world buffer (depth kept) and on a GUI
// surface at (100, 50) of 40 x 20, which bounds the points besides the screen.
TEST_F(RendererWorldTest, LinesChangeTheirPointsInTheWorldOrOnTheTargetSurface) {
    struct Point {
        std::int32_t x, y;
    };
    struct Case {
        const char* name;
        bool surface;
        std::int32_t x0, y0, x1, y1;
        std::vector<Point> points;  // in the coordinates of the buffer written
    };
    const auto row = [](std::int32_t y, std::int32_t from, std::int32_t to) {
        std::vector<Point> points;
        for (std::int32_t x = from; x <= to; ++x) points.push_back({x, y});
        return points;
    };
    const auto column = [](std::int32_t x, std::int32_t from, std::int32_t to) {
        std::vector<Point> points;
        for (std::int32_t y = from; y <= to; ++y) points.push_back({x, y});
        return points;
    };
    const Case cases[] = {
        {"world row", false, 10, 20, 30, 20, row(20, 10, 30)},
        {"world diagonal", false, 5, 5, 8, 8, {{5, 5}, {6, 6}, {7, 7}, {8, 8}}},
        {"ending at row 0 is dropped", false, 10, 5, 100, 0, {}},
        {"starting at row 0 is drawn", false, 100, 0, 97, 3, {{97, 3}, {98, 2}, {99, 1}, {100, 0}}},
        {"right of the clip box", false, 800, 5, 900, 9, {}},
        {"surface row past both ends", true, 90, 55, 200, 55, row(5, 0, 38)},
        {"surface column down past its bottom", true, 110, 40, 110, 300, column(10, 0, 19)},
    };
    constexpr std::uint16_t c = 0x2345;
    const std::int32_t gui = renderer_.CreateSurface(40, 20);
    renderer_.SetSurfaceOrigin(gui, 100, 50);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        for (std::uint32_t& entry : renderer_.worldBuffer) entry = 0xABCD0000u;
        RenderSurface& surface = *renderer_.Surface(gui);
        std::fill(surface.pixels.begin(), surface.pixels.end(), std::uint16_t{0});
        renderer_.surfaceMode = k.surface ? 1 : 0;
        renderer_.SetTarget(gui);
        const std::uint64_t lines = Calls(kCounterLineDraw);
        renderer_.DrawLine(k.x0, k.y0, k.x1, k.y1, c);
        EXPECT_EQ(Calls(kCounterLineDraw), lines + 1);
        EXPECT_EQ(renderer_.dirty, 0);

        std::vector<std::uint32_t> world(800 * 600, 0xABCD0000u);
        std::vector<std::uint16_t> pixels(40 * 20, 0);
        for (const Point& p : k.points) {
            if (k.surface) {
                pixels[static_cast<std::size_t>(p.y * 40 + p.x)] = c;
            } else {
                world[static_cast<std::size_t>(p.y * 800 + p.x)] = 0xABCD0000u | c;
            }
        }
        EXPECT_EQ(std::vector<std::uint32_t>(renderer_.worldBuffer.begin(), renderer_.worldBuffer.end()), world);
        EXPECT_EQ(surface.pixels, pixels);
    }
    renderer_.surfaceMode = 0;

    // A clip box off the origin drops lines by its right and bottom edges.
    renderer_.SetClipRect({600, 400, 100, 100});
    for (std::uint32_t& entry : renderer_.worldBuffer) entry = 0xABCD0000u;
    renderer_.DrawLine(650, 480, 660, 480, c);  // past the box's width from 0, inside its right edge
    EXPECT_EQ(renderer_.worldBuffer[480 * 800 + 655], 0xABCD0000u | c);
    renderer_.DrawLine(700, 5, 710, 9, c);  // at the right edge: dropped
    EXPECT_EQ(renderer_.worldBuffer[5 * 800 + 700], 0xABCD0000u);
    renderer_.SetClipRect({0, 0, 800, 600});
}

TEST_F(RendererWorldTest, TheWaterLayerLivesWithTheRendererAndTheSeaSwitchReachesIt) {
    ASSERT_NE(renderer_.water, nullptr);
    EXPECT_FALSE(renderer_.water->loaded());
    EXPECT_EQ(renderer_.water->current_frame(), -1);
    EXPECT_TRUE(renderer_.water->enabled());
    renderer_.SetSeaEnabled(false);
    EXPECT_FALSE(renderer_.water->enabled());
    renderer_.SetSeaEnabled(true);
    EXPECT_TRUE(renderer_.water->enabled());
    renderer_.Destruct();
    EXPECT_EQ(renderer_.water, nullptr);
}

// The day-night present with a weather: the mode by the weather state and the
// lights setting, the haze frame by the game time, the weather's tables, and
// the light buffer cleared (with a full redraw) only when the mode asks.
class DayNightWiringTest : public RendererWorldTest {
protected:
    DayNightWiringTest() {
        weather_ = weather::Weather::Construct(TDM_WEATHER_PACK);
        for (std::size_t level = 0; level < weather_->light_tables.size(); ++level) {
            for (std::size_t i = 0; i < weather_->light_tables[level].size(); ++i) {
                weather_->light_tables[level][i] = static_cast<std::uint16_t>((level * 977 + i * 131) & 0x7FFF);
            }
        }
        // The settings are handed out only while a game core is registered.
        game::SetGame(reinterpret_cast<game::Game*>(&game_), &core_);
        previous_settings_ = game::SetSettings(&settings_);
        object::SetWorldServices(&world_);
        for (std::size_t i = 0; i < renderer_.worldBuffer.size(); ++i) {
            renderer_.worldBuffer[i] = 0x12340000u | static_cast<std::uint32_t>((i * 7919) & 0x7FFF);
        }
    }
    ~DayNightWiringTest() override {
        object::SetWorldServices(nullptr);
        game::SetSettings(previous_settings_);
        game::SetGame(nullptr, nullptr);
        weather::Weather::Destruct(std::move(weather_));
    }
    void FillLight() {
        for (std::size_t i = 0; i < renderer_.lightBuffer.size(); ++i) {
            renderer_.lightBuffer[i] = static_cast<std::uint8_t>(i % 18);
        }
    }

    std::unique_ptr<weather::Weather> weather_;
    int game_ = 0;
    game::test::FakeGameCoreServices core_;
    foundation::Settings settings_;
    foundation::Settings* previous_settings_ = nullptr;
    object::fakes::FakeWorld world_;
};

TEST_F(DayNightWiringTest, TheWeatherTheLightsSettingAndTheGameTimeChooseWhatLightsTheFrame) {
    struct Case {
        const char* name;
        std::uint32_t state;
        bool lights;
        std::int32_t zoom;
        float time;
        std::int32_t mode;
        std::int32_t haze;  // -1: none
        bool cleared;
    };
    const Case cases[] = {
        {"haze", 0, true, 1, 0.1f, 0, 1, false},
        {"haze later", 0, true, 1, 0.35f, 0, 5, false},
        {"haze wraps", 0, false, 1, 0.5f, 0, 1, false},
        {"haze doubled", 0, true, 0, 0.2f, 0, 2, true},
        {"lamps", 3, true, 1, 0.1f, 1, -1, true},
        {"lamps doubled", 1, true, 0, 0.1f, 1, -1, true},
        {"no lamps", 3, false, 1, 0.1f, 2, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        weather_->state = c.state;
        settings_.LightEffects = c.lights ? 1 : 0;
        renderer_.SetZoom(c.zoom);
        renderer_.redrawAll = 0;
        world_.game_time = c.time;
        FillLight();
        const std::vector<std::uint8_t> light = renderer_.lightBuffer;

        DayNightFrame frame;
        frame.mode = c.mode;
        frame.width = 800;
        frame.height = 600;
        frame.panel_height = 56;
        frame.rgb555 = 1;
        frame.doubled = c.zoom == 0 ? 1 : 0;
        frame.world = renderer_.worldBuffer.data();
        frame.light = light.data();
        frame.lighting = weather_->light_tables.front().data();
        frame.haze = c.haze >= 0 ? renderer_.hazeImages[static_cast<std::size_t>(c.haze)]->Pixels() : nullptr;
        std::vector<std::uint16_t> expected(800 * 600, 0x1111);
        PresentDayNight(frame, expected.data(), 1600);

        std::vector<std::uint16_t>& back = renderer_.Surface(0)->pixels;
        std::fill(back.begin(), back.end(), std::uint16_t{0x1111});
        const std::uint64_t presents = Calls(kCounterDayNightPresent);
        renderer_.PresentDayNight();
        EXPECT_EQ(Calls(kCounterDayNightPresent), presents + 1);
        EXPECT_EQ(renderer_.dirty, 0);
        EXPECT_TRUE(back == expected);
        if (c.cleared) {
            EXPECT_EQ(renderer_.lightBuffer, std::vector<std::uint8_t>(800 * 600, 0));
            EXPECT_EQ(renderer_.redrawAll, 1);
        } else {
            EXPECT_EQ(renderer_.lightBuffer, light);
            EXPECT_EQ(renderer_.redrawAll, 0);
        }
        if (c.haze >= 0) {
            // Another haze frame would have shifted the rows differently.
            frame.haze = renderer_.hazeImages[static_cast<std::size_t>((c.haze + 1) % 6)]->Pixels();
            std::vector<std::uint16_t> other(800 * 600, 0x1111);
            PresentDayNight(frame, other.data(), 1600);
            EXPECT_FALSE(other == expected);
        }
    }
}

// A back buffer that cannot be locked (no pixels) or does not match the
// frame's size takes nothing from the present, while a mode that clears the
// light buffer still clears it; a line meant for such a target is dropped
// rather than drawn into the world buffer.
TEST_F(DayNightWiringTest, WithoutALockableTargetNothingIsWrittenButTheLightStillClears) {
    weather_->state = 3;  // lamps: the light buffer is cleared after the present
    settings_.LightEffects = 1;
    renderer_.SetZoom(1);
    const WorldBuffer world = renderer_.worldBuffer;

    renderer_.Surface(0)->pixels.clear();
    FillLight();
    renderer_.redrawAll = 0;
    const std::uint64_t presents = Calls(kCounterDayNightPresent);
    renderer_.PresentDayNight();
    EXPECT_EQ(Calls(kCounterDayNightPresent), presents + 1);
    EXPECT_TRUE(renderer_.Surface(0)->pixels.empty());
    EXPECT_EQ(renderer_.lightBuffer, std::vector<std::uint8_t>(800 * 600, 0));
    EXPECT_EQ(renderer_.redrawAll, 1);

    renderer_.surfaceMode = 1;
    renderer_.SetTarget(0);
    renderer_.DrawLine(10, 10, 300, 200, 0xFFFF);
    EXPECT_TRUE(renderer_.Surface(0)->pixels.empty());
    EXPECT_TRUE(renderer_.worldBuffer == world);
    renderer_.surfaceMode = 0;

    ASSERT_TRUE(renderer_.ResizeSurface(0, 400, 300));
    std::vector<std::uint16_t>& small = renderer_.Surface(0)->pixels;
    std::fill(small.begin(), small.end(), std::uint16_t{0x1111});
    FillLight();
    renderer_.PresentDayNight();
    EXPECT_EQ(small, std::vector<std::uint16_t>(400 * 300, 0x1111));
    EXPECT_EQ(renderer_.lightBuffer, std::vector<std::uint8_t>(800 * 600, 0));
    EXPECT_TRUE(renderer_.worldBuffer == world);
}

TEST_F(RendererWorldTest, WithoutAWeatherTheDayNightPresentLeavesTheFrame) {
    ASSERT_EQ(game::GetWeather(), nullptr);
    std::vector<std::uint16_t>& back = renderer_.Surface(0)->pixels;
    std::fill(back.begin(), back.end(), std::uint16_t{0x1111});
    renderer_.PresentDayNight();
    EXPECT_EQ(back, std::vector<std::uint16_t>(800 * 600, 0x1111));
}

// Album photos in copies of the generated photo folders: each gets the name
// that follows the files there, or nothing once the numbers are used up.
TEST_F(RendererWorldTest, AlbumPhotosFollowTheSnapshotsInThePhotosFolder) {
    std::ifstream in(kPack / "photos.json");
    const nlohmann::json cases = nlohmann::json::parse(in);
    ASSERT_EQ(cases.size(), 8u);
    for (const auto& [name, next] : cases.items()) {
        SCOPED_TRACE(name);
        tdm::test::ScratchDirectory scratch("render-photos");
        fs::copy(kPack / "photos" / name, scratch.path(), fs::copy_options::recursive);
        std::vector<std::string> before;
        for (const fs::directory_entry& entry : fs::directory_iterator(scratch.path() / "photos")) {
            before.push_back(entry.path().filename().string());
        }
        test::ScopedCurrentDirectory cwd(scratch.path());
        test::LogCollector log;
        CapturePhoto(0);
        std::vector<std::string> added;
        for (const fs::directory_entry& entry : fs::directory_iterator(scratch.path() / "photos")) {
            const std::string file = entry.path().filename().string();
            if (std::find(before.begin(), before.end(), file) == before.end()) {
                added.push_back(file);
            }
        }
        const std::string expected = next.get<std::string>();
        if (expected.empty()) {
            EXPECT_TRUE(added.empty());
            EXPECT_EQ(log.lines, std::vector<std::string>{"photos: no snapshot number left"});
        } else {
            EXPECT_EQ(added, std::vector<std::string>{expected});
            EXPECT_TRUE(log.lines.empty());
        }
    }
}

}  // namespace
}  // namespace tdm::render
