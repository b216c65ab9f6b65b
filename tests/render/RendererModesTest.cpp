// Which display widths the renderer supports: the scanned resolutions first,
// then the legacy mode flags. The resolution list is process-wide and scans
// only once, so the table runs in a fresh process of its own.
#include <cstdint>
#include <cstdlib>

#include <gtest/gtest.h>

#include "foundation/Counter.h"
#include "render/DisplayResolutions.h"
#include "render/RenderCounters.h"
#include "render/Renderer.h"
#include "render/SystemDisplay.h"

namespace tdm::render {
namespace {

std::uint64_t Calls(const char* label) {
    foundation::Counter* counter = foundation::FindCounter(label);
    return counter != nullptr ? counter->calls.load() : 0;
}

struct ModeCase {
    const char* name;
    std::int32_t width;
    std::int32_t clearedFlag;  // mode flag set to 0 first; -1: none
    bool supported;
    bool counted;  // answered from the flags
};

void CheckModes(Renderer& renderer, const ModeCase* cases, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const ModeCase& c = cases[i];
        renderer.modeFlags.fill(1);
        if (c.clearedFlag >= 0) {
            renderer.modeFlags[static_cast<std::size_t>(c.clearedFlag)] = 0;
        }
        const std::uint64_t before = Calls(kCounterRendererIsModeSupported);
        EXPECT_EQ(renderer.IsModeSupported(c.width), c.supported) << c.name;
        EXPECT_EQ(Calls(kCounterRendererIsModeSupported), before + (c.counted ? 1 : 0)) << c.name;
    }
}

// The whole table on a renderer after its display set-up; true when every
// row held.
bool RunModeTable() {
    Renderer renderer;
    renderer.initialised = 1;
    EXPECT_TRUE(SystemDisplayInit(renderer, nullptr, 1, 800, 600, 16));
    const ModeCase unscanned[] = {
        {"640 by its flag", 640, -1, true, true},
        {"800 by its flag", 800, -1, true, true},
        {"1024 by its flag", 1024, -1, true, true},
        {"1280 by its flag", 1280, -1, true, true},
        {"1366 has no flag", 1366, -1, false, true},
        {"1024 with its flag cleared", 1024, 2, false, true},
        {"0", 0, -1, false, true},
    };
    CheckModes(renderer, unscanned, std::size(unscanned));
    // 640x480, 800x600, 1280x720 and 1366x768: 1024x768 has the monitor's height.
    ScanDisplayResolutions(1366, 768);
    const ModeCase scanned[] = {
        {"1366 scanned", 1366, -1, true, false},
        {"1280 scanned despite its flag", 1280, 3, true, false},
        {"640 scanned despite its flag", 640, 0, true, false},
        {"1024 not scanned, by its flag", 1024, -1, true, true},
        {"1024 not scanned, flag cleared", 1024, 2, false, true},
        {"1920 neither", 1920, -1, false, true},
    };
    CheckModes(renderer, scanned, std::size(scanned));
    return !::testing::Test::HasFailure();
}

TEST(RendererModesTest, ScannedWidthsComeFirstThenTheLegacyFlags) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunModeTable() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tdm::render
