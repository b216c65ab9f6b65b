// The fixture sprites drawn into an 800 x 600 world frame through the map
// view and the real blit layer and presented into the renderer's 16-bit back
// buffer, at each zoom level in both pixel formats, compared as PNG with
// tests/golden/sprites/ (ImageMagick's compare, AE 0).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "context/GameContext.h"
#include "convert/graphics/PngEncoder.h"
#include "foundation/Pixel16.h"
#include "object/Grid.h"
#include "object/fakes/FakeWorld.h"
#include "render/ImageMagick.h"
#include "render/RenderTestSupport.h"
#include "render/Renderer.h"
#include "render/map/MapView.h"
#include "render/map/MemorySprites.h"
#include "render/map/SpriteDraw.h"
#include "render/sprite/PaletteModifiers.h"
#include "support/TestSupport.h"

namespace tdm::render {
namespace {

using test::AnimSpec;
using test::MakeSprite;

constexpr int kW = 800;
constexpr int kH = 600;

// A colour frame of width x height: per row a clear run, an opaque run of
// levelled bytes (every fifth a translucency level) and a clear run, the
// shape leaning with the row and the direction.
std::vector<std::uint8_t> Figure(int width, int height, int seed, bool levelled) {
    std::vector<std::uint8_t> out;
    for (int row = 0; row < height; ++row) {
        const int left = (row * 3 + seed) % (width / 3) + 1;
        const int run = width / 2;
        const int right = width - left - run;
        out.push_back(static_cast<std::uint8_t>(-left));
        out.push_back(static_cast<std::uint8_t>(run));
        for (int i = 0; i < run; ++i) {
            const int index = (seed * 7 + row + i) & 0x3F;
            const int level = levelled && i % 5 == 4 ? ((row + seed) % 3 + 1) << 6 : 0;
            out.push_back(static_cast<std::uint8_t>(index | level));
        }
        out.push_back(static_cast<std::uint8_t>(-right));
    }
    return out;
}

// A count-only frame: a diamond.
std::vector<std::uint8_t> Diamond(int width, int height) {
    std::vector<std::uint8_t> out;
    for (int row = 0; row < height; ++row) {
        const int half = (row < height / 2 ? row : height - 1 - row) * width / height + 1;
        const int left = width / 2 - half;
        out.push_back(static_cast<std::uint8_t>(-left));
        out.push_back(static_cast<std::uint8_t>(2 * half));
        out.push_back(static_cast<std::uint8_t>(-(width - left - 2 * half)));
    }
    return out;
}

// A depth plane: one byte per covered pixel, rising towards the bottom.
std::vector<std::uint8_t> DepthPlane(int width, int height) {
    std::vector<std::uint8_t> out;
    for (int row = 0; row < height; ++row) {
        const int left = (row * 3) % (width / 3) + 1;
        const int run = width / 2;
        out.push_back(static_cast<std::uint8_t>(-left));
        out.push_back(static_cast<std::uint8_t>(run));
        for (int i = 0; i < run; ++i) {
            out.push_back(static_cast<std::uint8_t>(row + i / 4));
        }
        out.push_back(static_cast<std::uint8_t>(-(width - left - run)));
    }
    return out;
}

void FillPalettes(Sprite& sprite, bool rgb555) {
    for (std::size_t p = 0; p < sprite.palettes.size(); ++p) {
        for (std::size_t i = 0; i < sprite.palettes[p].size(); ++i) {
            const auto v = static_cast<int>(i * 4 + p * 40);
            sprite.palettes[p][i] = foundation::PackRgb16(rgb555, static_cast<std::uint8_t>(v),
                                                          static_cast<std::uint8_t>(255 - v),
                                                          static_cast<std::uint8_t>((v * 37) & 255));
        }
    }
}

std::string Rgb(const std::vector<std::uint16_t>& pixels, bool rgb555) {
    std::string rgb;
    for (const std::uint16_t p : pixels) {
        const int r = rgb555 ? (p >> 10) & 31 : (p >> 11) & 31;
        const int g = rgb555 ? (p >> 5) & 31 : (p >> 5) & 63;
        const int b = p & 31;
        rgb.push_back(static_cast<char>((r << 3) | (r >> 2)));
        rgb.push_back(static_cast<char>(rgb555 ? (g << 3) | (g >> 2) : (g << 2) | (g >> 4)));
        rgb.push_back(static_cast<char>((b << 3) | (b >> 2)));
    }
    return rgb;
}

// The scene in one pixel format at the renderer's zoom level.
void DrawScene(Renderer& renderer, bool rgb555) {
    game::SetPixelFormat(rgb555, renderer.worldBuffer.data(), static_cast<std::uint32_t>(renderer.width));
    renderer.is555 = rgb555 ? 1 : 0;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const bool dark = ((x / 20) + (y / 20)) % 2 != 0;
            renderer.worldBuffer[static_cast<std::size_t>(y) * kW + x] =
                foundation::PackRgb16(rgb555, dark ? 40 : 90, dark ? 90 : 140, dark ? 40 : 60);
        }
    }
    object::Grid grid(128, 128, 64);
    MapView view;
    view.Construct(&renderer);
    view.SetMapSize(4096, 4096);
    view.camera.camera_x = 1000;
    view.camera.camera_y = 800;

    // The building: picture, depth plane, pick plane and light map in four
    // directions; no depth extent in direction 0, 40 in direction 1.
    std::vector<AnimSpec> hut_anims;
    AnimSpec image{"image", 72, 60, -36, -60, 4, {}};
    AnimSpec depth{"depth", 72, 60, -36, -60, 4, {}};
    AnimSpec pick{"pick", 72, 60, -36, -60, 4, {}};
    AnimSpec lightmap{"LightMap", 72, 60, -36, -60, 4, {}};
    for (int d = 0; d < 4; ++d) {
        image.frames.push_back(Figure(72, 60, d * 5, false));
        depth.frames.push_back(DepthPlane(72, 60));
        pick.frames.push_back(Diamond(72, 60));
        lightmap.frames.push_back(Figure(72, 60, d, false));
    }
    const auto hut = MakeSprite("hut", 5, {image, depth, pick, lightmap}, 1, 40 << 8);
    FillPalettes(*hut, rgb555);

    // The walker: eight directions of four frames, palettes 0..10, tone group 1.
    AnimSpec walk{"walk_normal", 24, 40, -12, -40, 8, {}};
    for (int i = 0; i < 32; ++i) {
        walk.frames.push_back(Figure(24, 40, i, true));
    }
    const auto walker = MakeSprite("walker", 3, {walk}, 11);
    walker->tone_group = 1;
    FillPalettes(*walker, rgb555);
    // A shadow (count-only) and a flat ground sprite drawn from its bottom row.
    const auto shadow =
        MakeSprite("shadow", 4, {AnimSpec{"s_shadow", 30, 16, -15, -12, 1, {Diamond(30, 16)}}});
    const auto mark =
        MakeSprite("mark", 12, {AnimSpec{"mark", 32, 20, -16, -20, 1, {Figure(32, 20, 3, true)}}}, 1);
    FillPalettes(*mark, rgb555);

    PaletteModifierTable table{};
    for (std::size_t i = 0; i < kPaletteModifierScratch; ++i) {
        table[i] = foundation::PackRgb16(rgb555, static_cast<std::uint8_t>(255 - (i % 64) * 2),
                                         static_cast<std::uint8_t>((i / 64) * 20),
                                         static_cast<std::uint8_t>(i % 64 * 4));
    }
    PaletteModifiers::SetTable(&table);

    const auto at = [](float sx, float sy) {
        return object::WorldPoint{1000.0f + sx, 2.0f * (800.0f + sy), 0.0f};
    };
    // Buildings: whole (direction 1 opaque, direction 0 translucent) and the
    // two construction cuts.
    const struct {
        float x;
        float y;
        std::int32_t direction;
        int kind;  // 0 opaque, 1 translucent, 2 cut from the top, 3 revealed from the bottom
        float fraction;
    } buildings[] = {{50, 90, 1, 0, 0},     {130, 90, 0, 1, 0},    {210, 90, 2, 2, 0.3f},
                     {290, 90, 3, 3, 0.7f}, {370, 90, 1, 2, 0.7f}, {50, 170, 0, 3, 0.3f}};
    for (const auto& b : buildings) {
        SpriteInstance instance(*hut, "hut");
        instance.direction = b.direction;
        if (b.kind < 2) {
            DrawPreview(instance, at(b.x, b.y), 2, 2, b.kind == 1);
        } else {
            DrawPreviewAt(instance, at(b.x, b.y), 2, 2, b.fraction, b.kind == 3);
        }
    }
    // Eight walkers in their directions, then the keyline, the select mark,
    // the two tones, a shadow and a ground mark overlapping them.
    for (int d = 0; d < 8; ++d) {
        SpriteInstance figure(*walker, "walker");
        figure.direction = d;
        figure.frame = d % 4;
        figure.play_mode = 3;
        DrawAtWorld(figure, at(20.0f + 20.0f * d, 260.0f), 1.0f);
    }
    const struct {
        float x;
        std::uint8_t keyline;
        std::uint8_t mark;
        float tone;
    } people[] = {
        {200, 1, 0, 1.0f}, {230, 0, 1, 1.0f}, {260, 0, 0, 0.5f}, {290, 0, 0, 1.5f}, {320, 1, 0, 1.5f}};
    for (const auto& p : people) {
        SpriteInstance figure(*walker, "walker");
        figure.play_mode = 3;
        figure.keyline = p.keyline;
        figure.mark = p.mark;
        figure.palette = 10;
        DrawAtWorldEx(figure, at(p.x, 260.0f), 1.0f, p.tone, 0.0f);
    }
    SpriteInstance ground(*mark, "mark");
    DrawAtWorld(ground, at(240.0f, 265.0f), 1.0f);
    SpriteInstance dark(*shadow, "shadow");
    DrawAtWorld(dark, at(265.0f, 264.0f), 1.0f);
    DrawAtWorld(dark, at(60.0f, 80.0f), 1.0f);
    PaletteModifiers::SetTable(nullptr);
}

TEST(SpriteGoldenTest, FixtureSpritesDrawAsTheGoldenFrames) {
    if (!tdm::test::HaveImageMagick()) {
        GTEST_SKIP() << "ImageMagick is not installed";
    }
    // A renderer constructed without a window over a pack holding the six
    // haze frames; the world frame is presented into its 16-bit back buffer.
    tdm::test::ScratchDirectory dir("sprite-golden");
    std::filesystem::create_directories(dir.path() / "packs/base/images/haze");
    const std::vector<std::uint8_t> haze(2 * 2 * 3, 0x40);
    for (int i = 0; i < 6; ++i) {
        const std::vector<std::uint8_t> png = convert::EncodePng(2, 2, 3, haze);
        tdm::test::WriteFileBytes(dir.path() / "packs/base/images/haze" / (std::to_string(i) + ".png"),
                                  std::string(png.begin(), png.end()));
    }
    test::ScopedCurrentDirectory cwd(dir.path());
    object::fakes::FakeWorld world;
    object::SetWorldServices(&world);
    Renderer renderer;
    renderer.Construct(nullptr, kW, kH, 1);
    renderer.SetPanelHeight(0);
    renderer.SetClipRect({0, 0, kW, kH});
    ASSERT_NE(renderer.Surface(0), nullptr);
    const std::filesystem::path pictures = TDM_SPRITE_PICTURES;
    std::filesystem::create_directories(pictures);
    for (const bool rgb555 : {false, true}) {
        for (const std::int32_t zoom : {0, 1, 2}) {
            const std::string name =
                std::string(rgb555 ? "rgb555" : "rgb565") + "_zoom" + std::to_string(zoom);
            SCOPED_TRACE(name);
            renderer.SetZoom(zoom);
            DrawScene(renderer, rgb555);
            renderer.PresentWorld();
            const std::filesystem::path raw = pictures / (name + ".rgb");
            const std::filesystem::path png = pictures / (name + ".png");
            tdm::test::WriteFileBytes(raw, Rgb(renderer.Surface(0)->pixels, rgb555));
            std::string output;
            ASSERT_TRUE(tdm::test::RunConvert(
                {"-size", "800x600", "-depth", "8", "rgb:" + raw.string(), png.string()}, output))
                << output;
            const std::string golden = std::string(TDM_GOLDEN_DIR) + "/sprites/" + name + ".png";
            EXPECT_TRUE(tdm::test::RunProgram("compare", {"-metric", "AE", png.string(), golden, "null:"},
                                              output, true))
                << name << " differs from " << golden << ": " << output;
        }
    }
    renderer.Destruct();
    object::SetWorldServices(nullptr);
}

}  // namespace
}  // namespace tdm::render
