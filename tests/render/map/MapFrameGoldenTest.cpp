// Whole frames of an island: the map view's block cache filled from a smooth
// generated island (sea, beach and lawn in tiles, ground depth by row), the
// sea pass, walking figures drawn through the blit layer, then the renderer's
// plain or day-night present into its 16-bit back buffer (800 x 600, no
// window), compared as PNG with tests/golden/map/ (ImageMagick's compare, AE
// 0): three camera spots, 12:00, 22:00 with and without lamps, the heat wave
// and the darkening by depth.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "context/GameContext.h"
#include "context/fakes/FakeGameCoreServices.h"
#include "foundation/Pixel16.h"
#include "foundation/Settings.h"
#include "object/fakes/FakeWorld.h"
#include "render/ImageMagick.h"
#include "render/RenderTestSupport.h"
#include "render/Renderer.h"
#include "render/map/MapBlockCache.h"
#include "render/map/MapView.h"
#include "render/map/MemorySprites.h"
#include "render/map/SpriteDraw.h"
#include "support/TestSupport.h"
#include "weather/Weather.h"

namespace tdm::render {
namespace {

namespace fs = std::filesystem;

// The goldens are whole frames of this size, and ExpectGolden also spells it out as "800x600" for
// the converter, so a change here has to be made there too and needs new goldens.
constexpr int kW = 800;
constexpr int kH = 600;
constexpr int kBlock = 128;
constexpr int kBlockWords = kBlock * kBlock;

// A round island in the middle of the map: lawn tiles inside, a beach ring,
// sea outside; the ground depth is 16 per map row, as a row's ground depth.
class RoundIsland final : public IslandSource {
public:
    // Each column takes two blocks in out, colour first and its depth right behind, so the stride
    // is 2 * 16384 words: column 3 starts at word 98304. The caller's buffer must hold 32 such
    // pairs, 1048576 words.
    void FillBlockRow(std::int32_t row, std::uint16_t* out) override {
        for (std::int32_t column = 0; column < 32; ++column) {
            std::uint16_t* colour = out + static_cast<std::size_t>(column) * 2 * kBlockWords;
            Fill(column, row, colour, colour + kBlockWords);
        }
    }
    // Returns a pointer into a member buffer that DepthBlock and later calls fill again, so the
    // contents last until the next request for a different block.
    const std::uint16_t* ColourBlock(std::int32_t column, std::int32_t row) override {
        Fill(column, row, colour_.data(), depth_.data());
        return colour_.data();
    }
    const std::uint16_t* DepthBlock(std::int32_t column, std::int32_t row) override {
        Fill(column, row, colour_.data(), depth_.data());
        return depth_.data();
    }
    // Uses the same 1500 limit as the sea branch in Fill. The two must move together, or the
    // blocks marked as water no longer match the painted sea.
    static bool IsSea(std::int32_t x, std::int32_t y) { return Distance(x, y) > 1500.0; }

private:
    // The centre 2048 is half of 32 * 128. Stretching y by 1.6 flattens the island: the sea starts
    // 1500 pixels from the centre sideways but 937.5 up or down.
    static double Distance(std::int32_t x, std::int32_t y) { return std::hypot(x - 2048.0, (y - 2048.0) * 1.6); }
    // The result depends on the map position alone, so a block comes out the same whether it was
    // asked for singly or as part of a row.
    static void Fill(std::int32_t column, std::int32_t row, std::uint16_t* colour, std::uint16_t* depth) {
        for (std::int32_t i = 0; i < kBlockWords; ++i) {
            const std::int32_t x = column * kBlock + i % kBlock;
            const std::int32_t y = row * kBlock + i / kBlock;
            const double d = Distance(x, y);
            // A checkerboard of 32 x 16 tiles. Pixel (40, 20) has tile numbers 1 and 1, whose sum
            // is even, so it takes the darker shade.
            const bool odd_tile = ((x / 32) + (y / 16)) % 2 != 0;
            std::uint8_t r = 0, g = 0, b = 0;
            if (d > 1500.0) {
                r = 20, g = static_cast<std::uint8_t>(70 + (y % 64)), b = 160;
            } else if (d > 1350.0) {
                r = 220, g = 200, b = static_cast<std::uint8_t>(odd_tile ? 140 : 120);
            } else {
                r = 40, g = static_cast<std::uint8_t>(odd_tile ? 150 : 130), b = 50;
            }
            colour[i] = foundation::PackRgb16(false, r, g, b);
            // The last map row is 4095 and gives 65520, which just fits 16 bits. A taller map
            // would wrap the depth.
            depth[i] = static_cast<std::uint16_t>(16 * y);
        }
    }

    std::vector<std::uint16_t> colour_ = std::vector<std::uint16_t>(kBlockWords);
    std::vector<std::uint16_t> depth_ = std::vector<std::uint16_t>(kBlockWords);
};

// A walking figure of 8 directions: a coloured body of 12 x 28 per direction.
std::unique_ptr<Sprite> Walker() {
    test::AnimSpec walk{"walk_normal", 12, 28, -6, -28, 8, {}};
    for (int d = 0; d < 8; ++d) {
        std::vector<std::uint8_t> frame;
        for (int row = 0; row < 28; ++row) {
            const int width = row < 8 ? 6 : 10;
            const int left = (12 - width) / 2;
            // A row is coded as a skip, a run and a skip: a negative byte passes over pixels, and
            // a positive one gives the number of palette indices that follow. A head row is -3, 6,
            // six indices, -3, and a body row is -1, 10, ten indices, -1. Each adds up to the
            // width of 12.
            frame.push_back(static_cast<std::uint8_t>(-left));
            frame.push_back(static_cast<std::uint8_t>(width));
            for (int i = 0; i < width; ++i) {
                // The head has index 2 in every direction. Each direction's body has three indices
                // of its own, 10 to 12 for direction 0 and 31 to 33 for direction 7, so a wrongly
                // chosen direction shows up as a wrong colour.
                frame.push_back(static_cast<std::uint8_t>(row < 8 ? 2 : 10 + d * 3 + (i % 3)));
            }
            frame.push_back(static_cast<std::uint8_t>(-(12 - left - width)));
        }
        walk.frames.push_back(frame);
    }
    auto sprite = test::MakeSprite("walker", 3, {walk});
    for (std::size_t i = 0; i < 256; ++i) {
        // The casts keep the low 8 bits, which spreads the colours: index 10 gives v = 90 and so
        // red 14 (270 - 256), green 90, blue 165.
        const auto v = static_cast<int>(i * 9);
        sprite->palettes[0][i] = foundation::PackRgb16(false, static_cast<std::uint8_t>(v * 3), static_cast<std::uint8_t>(v),
                                                       static_cast<std::uint8_t>(255 - v));
    }
    return sprite;
}

class MapFrameGoldenTest : public ::testing::Test {
protected:
    MapFrameGoldenTest() {
        object::SetWorldServices(&world_);
        // game_ is a plain int that lends a non-null address. No Game object lies behind it, so
        // nothing run here may read Game's members.
        game::SetGame(reinterpret_cast<game::Game*>(&game_), &core_);
        previous_settings_ = game::SetSettings(&settings_);
        renderer_.Construct(nullptr, kW, kH, 1);
        weather_ = weather::Weather::Construct(TDM_WEATHER_PACK);
        renderer_.SetPanelHeight(0);
        renderer_.SetZoom(1);
        // The world buffer belongs to the renderer, so this has to follow Construct. The false
        // here, is555 = 0, the false given to PackRgb16 and the 5-6-5 unpacking in ExpectGolden
        // all have to agree.
        game::SetPixelFormat(false, renderer_.worldBuffer.data(), kW);
        renderer_.is555 = 0;
        view_.Construct(&renderer_);
        view_.UseIslandSource(&island_);
        view_.SetUpMap(32, 32, kBlock, 1.0f);
        view_.ApplyViewport();
        for (std::int32_t r = 0; r < 32; ++r) {
            for (std::int32_t c = 0; c < 32; ++c) {
                // 127 is kBlock - 1, so the two samples are the block's top-left and bottom-right
                // pixels. Blocks are numbered row by row: column 5 of row 2 is 69.
                if (RoundIsland::IsSea(c * kBlock, r * kBlock) && RoundIsland::IsSea(c * kBlock + 127, r * kBlock + 127)) {
                    view_.MarkWaterBlock(static_cast<std::uint32_t>(c + 32 * r));
                }
            }
        }
        sprite_ = Walker();
        for (int i = 0; i < 60; ++i) {
            figures_.push_back(std::make_unique<SpriteInstance>(*sprite_, "walker"));
            figures_.back()->direction = i % 8;
        }
    }
    // Takes things down against the order of building: the figures before their sprite, the view
    // before the renderer it was constructed with. The global settings, game and world pointers
    // are put back last, while the members they point to are still alive.
    ~MapFrameGoldenTest() override {
        figures_.clear();
        view_.Destroy();
        weather::Weather::Destruct(std::move(weather_));
        renderer_.Destruct();
        MapBlockCache::CloseProcessMapping();
        game::SetSettings(previous_settings_);
        game::SetGame(nullptr, nullptr);
        object::SetWorldServices(nullptr);
    }

    // The world at the camera spot: sea pass, then the figures in rows around the view's middle.
    void DrawWorld(std::int32_t camera_x, std::int32_t camera_y) {
        view_.SetCameraTarget(camera_x, camera_y);
        // The clock moves on by 1 with each call and Present hands it to ComputeLighting, so
        // adding or reordering cases changes the time at which later frames are drawn.
        world_.game_time += 1.0f;
        view_.UpdateCamera();
        view_.DrawSea();
        renderer_.drawingWorld = 1;
        for (std::size_t i = 0; i < figures_.size(); ++i) {
            const float x = static_cast<float>(camera_x + 60 + 68 * (i % 10));
            // World y is twice the map row. Figure 23 is in column 3 of row 2, so it stands 264
            // right of the camera spot and 220 map rows below it, with a world y of 2 * (camera_y
            // + 220).
            const float y = static_cast<float>(2 * (camera_y + 60 + 80 * (i / 10)));
            DrawAtWorld(*figures_[i], {x, y, 0.0f}, 0.0f);
        }
        renderer_.drawingWorld = 0;
    }

    // The back buffer as PNG against the golden of the name.
    void ExpectGolden(const std::string& name) {
        const fs::path pictures = TDM_MAP_PICTURES;
        fs::create_directories(pictures);
        const std::vector<std::uint16_t>& pixels = renderer_.Surface(0)->pixels;
        std::string rgb;
        for (const std::uint16_t p : pixels) {
            const int r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
            // Copying the top bits into the low ones stretches 5 or 6 bits over the full 8-bit
            // range: 31 becomes 255 and 16 becomes 132. A plain shift would end at 248.
            rgb.push_back(static_cast<char>((r << 3) | (r >> 2)));
            rgb.push_back(static_cast<char>((g << 2) | (g >> 4)));
            rgb.push_back(static_cast<char>((b << 3) | (b >> 2)));
        }
        const fs::path raw = pictures / (name + ".rgb");
        const fs::path png = pictures / (name + ".png");
        tdm::test::WriteFileBytes(raw, rgb);
        std::string output;
        // A failed ASSERT leaves just this helper. The test goes on with its next frame, so one
        // run can report several pictures.
        ASSERT_TRUE(tdm::test::RunConvert({"-size", "800x600", "-depth", "8", "rgb:" + raw.string(), png.string()},
                                          output))
            << output;
        const std::string golden = std::string(TDM_GOLDEN_DIR) + "/map/" + name + ".png";
        EXPECT_TRUE(tdm::test::RunProgram("compare", {"-metric", "AE", png.string(), golden, "null:"}, output, true))
            << name << " differs from " << golden << ": " << output;
    }

    // The weather's light of the hour; kind 0 is the heat wave.
    void Present(std::uint32_t weather_state, float hour, bool lights) {
        // The state has to be set before ComputeLighting reads the weather, and both before the
        // present. LightEffects is written on each call, so no case inherits it from the one
        // before.
        weather_->state = weather_state;
        weather_->ComputeLighting(hour, world_.game_time, false);
        settings_.LightEffects = lights ? 1 : 0;
        renderer_.PresentDayNight();
    }

    // Lamps: discs of light levels in the light buffer.
    void LightLamps() {
        for (const auto& [cx, cy] : {std::pair{200, 300}, std::pair{520, 180}, std::pair{640, 450}}) {
            for (int y = cy - 60; y < cy + 60; ++y) {
                for (int x = cx - 60; x < cx + 60; ++x) {
                    const double d = std::hypot(x - cx, y - cy);
                    if (d < 60.0) {
                        // The level falls from 17 at the centre to 1 at the rim: at distance 30,
                        // 8.5 is cut to 8 and leaves 9. There is no bounds check, so a lamp must
                        // lie at least 60 pixels inside the frame.
                        renderer_.lightBuffer[static_cast<std::size_t>(y) * kW + x] =
                            static_cast<std::uint8_t>(17 - static_cast<int>(d / 60.0 * 17.0));
                    }
                }
            }
        }
    }

    // Declared first, so the working directory is set before the other members are built and stays
    // until they are gone. In the same way island_ stands before view_ and sprite_ before
    // figures_, each outliving its user.
    render::test::ScopedCurrentDirectory cwd_{fs::path(TDM_RENDER_PACK) / "game"};
    object::fakes::FakeWorld world_;
    int game_ = 0;
    game::test::FakeGameCoreServices core_;
    foundation::Settings settings_;
    foundation::Settings* previous_settings_ = nullptr;
    std::unique_ptr<weather::Weather> weather_;
    Renderer renderer_;
    RoundIsland island_;
    MapView view_;
    std::unique_ptr<Sprite> sprite_;
    std::vector<std::unique_ptr<SpriteInstance>> figures_;
};

TEST_F(MapFrameGoldenTest, IslandFramesAtThreeSpotsByDayAndNightInTheHeatAndDarkened) {
    if (!tdm::test::HaveImageMagick()) {
        GTEST_SKIP() << "ImageMagick is not installed";
    }
    const struct Spot {
        // The name is also the file name of both the written picture and the golden, so it must be
        // unique among all the cases.
        const char* name;
        std::int32_t x, y;
    } spots[] = {{"island_centre", 1650, 1800}, {"island_shore", 3150, 1700}, {"island_sea", 100, 300}};
    for (const Spot& spot : spots) {
        SCOPED_TRACE(spot.name);
        DrawWorld(spot.x, spot.y);
        renderer_.PresentWorld();
        ExpectGolden(spot.name);
    }
    const struct Light {
        const char* name;
        std::uint32_t state;
        float hour;
        bool lights;
        // lamps fills the light buffer, while lights is the player's setting. night_no_lamps has
        // the discs in the buffer with the setting off, so its golden shows what the setting alone
        // does.
        bool lamps;
    } lights[] = {{"noon", weather::kNormal, 12.0f, true, false},
                  {"night_lamps", weather::kNormal, 22.0f, true, true},
                  {"night_no_lamps", weather::kNormal, 22.0f, false, true},
                  {"heat_wave", weather::kHeatWave, 12.0f, true, false}};
    for (const Light& light : lights) {
        SCOPED_TRACE(light.name);
        // The four light cases share one spot, which leaves the lighting and the clock as the
        // differences between their pictures.
        DrawWorld(2700, 2300);
        if (light.lamps) {
            LightLamps();
        }
        Present(light.state, light.hour, light.lights);
        ExpectGolden(light.name);
    }
    DrawWorld(2700, 2300);
    // Works on the drawn world, so it belongs between DrawWorld and the plain present.
    view_.DarkenByDepth();
    renderer_.PresentWorld();
    ExpectGolden("darken");
}

}  // namespace
}  // namespace tdm::render
