// The renderer's frames at 800 x 600 against an independent python3
// transcription (tests/fixtures/renderer_cases.py): the world present at
// zoom levels 0-2, the screen fade at levels 0-4 and the loading bar at 1.0
// and 0.001 (with no GUI panel). The back buffer must equal the transcription bit for bit, and
// written as RGB PNG it must equal the pictures in tests/golden/renderer/
// (drawn by the transcription's "golden" mode) pixel for pixel.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "context/GameContext.h"
#include "convert/graphics/PngEncoder.h"
#include "render/ImageMagick.h"
#include "render/RenderTestSupport.h"
#include "render/Renderer.h"
#include "render/Snapshots.h"

namespace tdm::render {
namespace {

namespace fs = std::filesystem;

// Draw fills the back buffer with this value first, so a pixel the renderer leaves alone keeps
// 0x0421 and must carry the same value in the transcription's frame.
constexpr std::uint16_t kBackFill = 0x0421;

struct FrameCase {
    std::string name;
    std::vector<std::uint16_t> back;
};

// Contents of the fixture file. The world holds one 32-bit entry per pixel and a case's back
// buffer one 16-bit colour, both row by row, so pixel (x, y) is entry y * width + x.
struct FrameCases {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> world;
    std::vector<FrameCase> cases;
    std::vector<std::uint16_t> barColours;
};

// Reads raw values in the host's byte order. The vector is sized before the read, so after a short
// read it still has count elements and only the false result tells. An earlier failure of the
// stream is reported here too, even for a count of 0.
template <typename T>
bool ReadValues(std::ifstream& in, std::vector<T>& values, std::size_t count) {
    values.resize(count);
    in.read(reinterpret_cast<char*>(values.data()), static_cast<std::streamsize>(count * sizeof(T)));
    return static_cast<bool>(in);
}

// File layout: width, height and case count as 32-bit values, the world, then for each case a
// 32-byte name and its back buffer, and last a colour count with the bar colours. At 800 x 600 the
// world takes 1,920,000 bytes and a case 32 + 960,000.
bool ReadFrameCases(FrameCases& out) {
    std::ifstream in(TDM_RENDERER_FRAME_CASES, std::ios::binary);
    std::uint32_t header[3] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) {
        return false;
    }
    out.width = static_cast<std::int32_t>(header[0]);
    out.height = static_cast<std::int32_t>(header[1]);
    const std::size_t pixels = std::size_t{header[0]} * header[1];
    if (!ReadValues(in, out.world, pixels)) {
        return false;
    }
    for (std::uint32_t i = 0; i < header[2]; ++i) {
        // The 33rd byte stays zero, which ends a name that fills all 32 bytes.
        char name[33] = {};
        in.read(name, 32);
        FrameCase c{name, {}};
        // Also catches a failed read of the name, because the stream stays failed.
        if (!ReadValues(in, c.back, pixels)) {
            return false;
        }
        out.cases.push_back(std::move(c));
    }
    std::uint32_t colours = 0;
    in.read(reinterpret_cast<char*>(&colours), sizeof colours);
    return ReadValues(in, out.barColours, colours);
}

class RendererPicturesTest : public ::testing::Test {
protected:
    RendererPicturesTest() { renderer_.Construct(nullptr, 800, 600, 1); }
    // The screen fade lives in the process-wide context and a fade case leaves it active, so it is
    // reset for whatever test runs next.
    ~RendererPicturesTest() override { game::GameContext::Get().screenFade = {}; }

    // Runs the case of that name on the transcription's world.
    void Draw(const std::string& name, const std::vector<std::uint32_t>& world) {
        // One renderer serves all cases in turn, so world, back buffer, fade and panel height are
        // set anew before drawing.
        std::copy(world.begin(), world.end(), renderer_.worldBuffer.begin());
        std::vector<std::uint16_t>& back = renderer_.Surface(0)->pixels;
        std::fill(back.begin(), back.end(), kBackFill);
        game::GameContext::Get().screenFade = {};
        renderer_.SetPanelHeight(56);
        if (name.starts_with("present_zoom")) {
            // The last character is the level: "present_zoom2" gives '2' - '0' = 2. This works for
            // single digits only.
            renderer_.SetZoom(name.back() - '0');
            renderer_.PresentWorld();
        } else if (name.starts_with("fade_level")) {
            renderer_.SetZoom(1);
            renderer_.PresentWorld();
            // The fade is switched on after PresentWorld has filled the back buffer and before
            // Present, the call that has to apply it.
            foundation::ScreenFlash& fade = game::GameContext::Get().screenFade;
            fade.active = true;
            fade.level = name.back() - '0';
            renderer_.Present();
        } else {
            // The loading screen shows no GUI panel.
            renderer_.SetZoom(1);
            renderer_.SetPanelHeight(0);
            renderer_.DrawLoadingBar(name == "bar_full" ? 1.0f : 0.001f);
        }
    }

    // Declared before the renderer, so the pack directory is already current when the constructor
    // body calls Construct.
    test::ScopedCurrentDirectory cwd_{fs::path(TDM_RENDER_PACK) / "game"};
    Renderer renderer_;
};

TEST_F(RendererPicturesTest, FramesEqualTheTranscriptionAndTheGoldenPictures) {
    FrameCases scene;
    ASSERT_TRUE(ReadFrameCases(scene)) << TDM_RENDERER_FRAME_CASES;
    ASSERT_EQ(scene.width, 800);
    ASSERT_EQ(scene.height, 600);
    // Three zoom levels, five fade levels and two loading bars.
    ASSERT_EQ(scene.cases.size(), 10u);
    const bool magick = tdm::test::HaveImageMagick();
    const fs::path out_dir = fs::path(TDM_RENDERER_PICTURES);
    fs::create_directories(out_dir);
    for (const FrameCase& c : scene.cases) {
        SCOPED_TRACE(c.name);
        Draw(c.name, scene.world);
        const std::vector<std::uint16_t>& back = renderer_.Surface(0)->pixels;
        // Mismatches are counted so that a bad frame gives one number instead of up to 480,000
        // failures.
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < back.size(); ++i) {
            wrong += back[i] != c.back[i];
        }
        EXPECT_EQ(wrong, 0u);
        if (!magick) {
            continue;
        }
        const std::vector<std::uint8_t> rgb = Rgb16ToRgb24(back.data(), 800, 800, 600, true);
        const std::vector<std::uint8_t> png = convert::EncodePng(800, 600, 3, rgb);
        ASSERT_FALSE(png.empty());
        const fs::path drawn = out_dir / (c.name + ".png");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // compare opens it.
        std::ofstream(drawn, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        const fs::path golden = fs::path(TDM_RENDERER_GOLDEN) / (c.name + ".png");
        ASSERT_TRUE(fs::exists(golden)) << golden;
        std::string output;
        // The AE metric is the number of differing pixels, so equal pictures give "0"; "null:"
        // discards the difference image.
        const bool same =
            tdm::test::RunProgram("compare", {"-metric", "AE", golden.string(), drawn.string(), "null:"}, output, true);
        EXPECT_TRUE(same) << "compare says " << output;
        EXPECT_EQ(output, "0");
    }
    // Skipping waits until after the loop, so the buffer comparisons have run for all cases.
    if (!magick) {
        GTEST_SKIP() << "ImageMagick is not installed: the buffers were compared, the pictures not";
    }
}

// The bar's 697 columns hold the transcription's colours (single-precision
// steps summed in double precision) as whole entries, depth 0, in rows 551 to
// 570 from x 51 to 747; the world around them is unchanged.
TEST_F(RendererPicturesTest, TheLoadingBarHoldsTheColoursOfTheDoubleSums) {
    FrameCases scene;
    ASSERT_TRUE(ReadFrameCases(scene)) << TDM_RENDERER_FRAME_CASES;
    ASSERT_EQ(scene.barColours.size(), 697u);
    Draw("bar_full", scene.world);
    // Starting from the untouched world makes the comparison cover the surroundings as well as the
    // bar.
    std::vector<std::uint32_t> expected = scene.world;
    for (std::size_t row = 551; row <= 570; ++row) {
        for (std::size_t k = 1; k <= 697; ++k) {
            // k counts from 1, so k = 1 is x 51 and k = 697 is x 747. The whole entry is replaced,
            // which sets its depth half to 0.
            expected[row * 800 + 50 + k] = scene.barColours[k - 1];
        }
    }
    EXPECT_TRUE(std::vector<std::uint32_t>(renderer_.worldBuffer.begin(), renderer_.worldBuffer.end()) == expected);
    // The end colours are also checked against plain RGB values, independently of the fixture
    // file.
    EXPECT_EQ(scene.barColours.front(), renderer_.PackRgb(11, 105, 150));
    EXPECT_EQ(scene.barColours.back(), renderer_.PackRgb(244, 255, 255));
}

}  // namespace
}  // namespace tdm::render
