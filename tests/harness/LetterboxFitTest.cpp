// The letterbox fit and the logical-point-to-pixel rule of the window layer
// against their python transcription (tests/fixtures/harness_models.py), and
// the cases the contracts lean on.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <SDL3/SDL_rect.h>

#include "platform/SdlWindow.h"

namespace tdm::test {
namespace {

using platform::LetterboxRect;
using platform::WindowPoint;

TEST(LetterboxFit, AgreesWithTheTranscriptionOnRandomSizes) {
    std::ifstream file(std::string(TDM_HARNESS_MODEL_DIR) + "/letterbox_cases.txt");
    ASSERT_TRUE(file) << "model cases missing";
    std::string line;
    int cases = 0;
    while (std::getline(file, line)) {
        std::istringstream in(line);
        std::int32_t w, h, cw, ch, left, top, right, bottom, x, y, px, py;
        ASSERT_TRUE(in >> w >> h >> cw >> ch >> left >> top >> right >> bottom >> x >> y >> px >> py) << line;
        SCOPED_TRACE(line);
        const LetterboxRect rect = platform::LetterboxForSize(w, h, cw, ch);
        EXPECT_EQ(rect.left, left);
        EXPECT_EQ(rect.top, top);
        EXPECT_EQ(rect.right, right);
        EXPECT_EQ(rect.bottom, bottom);
        EXPECT_EQ(platform::LogicalToWindowPoint(x, y, w, h, rect), (WindowPoint{px, py}));
        ++cases;
    }
    EXPECT_GE(cases, 2000);
}

TEST(LetterboxFit, KnownSizesAndTheForeignWindow) {
    struct Case {
        std::int32_t w, h, cw, ch;
        LetterboxRect rect;
    };
    const Case cases[] = {
        {800, 600, 1920, 1080, {240, 0, 1680, 1080}},
        {800, 600, 800, 700, {0, 50, 800, 650}},
        {800, 600, 800, 600, {0, 0, 800, 600}},
        {800, 600, 801, 600, {0, 0, 800, 600}},   // the spare pixel's half truncates
        {0, 0, 800, 600, {100, 0, 700, 600}},     // 0 x 0 counts as 1 x 1
        {800, 600, 0, 0, {0, 0, 1, 1}},
        {2879, 2, 4000, 1, {1280, 0, 2720, 1}},   // 1439.5 wide rounds to 1440
    };
    for (const Case& c : cases) {
        const LetterboxRect got = platform::LetterboxForSize(c.w, c.h, c.cw, c.ch);
        EXPECT_EQ(got.left, c.rect.left) << c.w << "x" << c.h << " in " << c.cw << "x" << c.ch;
        EXPECT_EQ(got.top, c.rect.top);
        EXPECT_EQ(got.right, c.rect.right);
        EXPECT_EQ(got.bottom, c.rect.bottom);
    }
    // A window that is not the game window has no size: the 1 x 1 fit.
    const LetterboxRect foreign = platform::FitLetterboxRect(nullptr, 800, 600);
    EXPECT_EQ(foreign.left, 0);
    EXPECT_EQ(foreign.top, 0);
    EXPECT_EQ(foreign.right, 1);
    EXPECT_EQ(foreign.bottom, 1);
    // The presenter's rectangle is the same rule.
    const SDL_FRect present = platform::FitPresentRect(800, 600, 1920, 1080);
    EXPECT_EQ(present.x, 240.0f);
    EXPECT_EQ(present.w, 1440.0f);
    EXPECT_EQ(present.h, 1080.0f);
}

TEST(LetterboxFit, LogicalPointsLandOnThePixelThatShowsThem) {
    const LetterboxRect wide{240, 0, 1680, 1080};
    EXPECT_EQ(platform::LogicalToWindowPoint(0, 0, 800, 600, wide), (WindowPoint{240, 0}));
    EXPECT_EQ(platform::LogicalToWindowPoint(400, 300, 800, 600, wide), (WindowPoint{960, 540}));
    EXPECT_EQ(platform::LogicalToWindowPoint(799, 599, 800, 600, wide), (WindowPoint{1679, 1079}));
    EXPECT_EQ(platform::LogicalToWindowPoint(5, 5, 0, 0, LetterboxRect{0, 0, 1, 1}), (WindowPoint{5, 5}));
}

}  // namespace
}  // namespace tdm::test
