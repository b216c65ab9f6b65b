// The image and bar frame check on an offscreen renderer and the GUI pack's
// sprite bank: both images, the renderer left as it was, the PNG written
// (and overwritten), a reference kept by the bank seen as leaked, and a
// captures path that cannot be made reported as written=0.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/Counter.h"
#include "harness/HarnessLog.h"
#include "harness/gui/GuiImageBarFrame.h"
#include "render/sprite/SpriteObserver.h"
#include "render/RenderTestSupport.h"
#include "render/RendererState.h"
#include "support/TestSupport.h"
#include "ui/UiTestSupport.h"

namespace tdm::test {
namespace {

// The summary line of one drive. Mismatch stays 0 and restored stays 1 because every case here
// expects them so, even those that fail for another reason.
std::string Line(int guard, int changed, int written, int leaked, int sprite) {
    return "autotest: gui-image-bar-frame mismatch=0 guard=" + std::to_string(guard) +
           " changed=" + std::to_string(changed) + " written=" + std::to_string(written) +
           " restored=1 leaked=" + std::to_string(leaked) + " sprite=" + std::to_string(sprite);
}

class GuiImageBarFrame : public ::testing::Test {
protected:
    // The order of these members matters: cwd needs the path of scratch, and on the way out the
    // old working directory comes back before the scratch directory goes.
    ui::test::ScreenWorld world{800, 600};
    ScratchDirectory scratch{"gui-frame"};
    render::test::ScopedCurrentDirectory cwd{scratch.path()};
    CapturedLog log;
};

TEST_F(GuiImageBarFrame, DrawsInsideTheGuardsAndLeavesTheRendererAsItWas) {
    // The driver is attached to the counter by this call, so it has to come before the lookup
    // below asks for it.
    ASSERT_TRUE(InstallGuiImageBarFrameDriver());
    foundation::Counter* counter = foundation::FindCounter(kCounterGuiImageBarFrame);
    ASSERT_NE(counter, nullptr);
    ASSERT_NE(counter->driver, nullptr);
    world.renderer->worldBuffer[12345] = 0xCAFEF00Du;
    const render::RendererTargetState before = render::SaveRendererState(*world.renderer);
    const std::uint64_t failures = counter->failures;
    const std::filesystem::path png = scratch.path() / "captures" / "gui_image_bar_frame.png";
    // The second run finds the PNG of the first in place and must still report written=1.
    for (int run = 0; run < 2; ++run) {
        counter->driver(2);
        EXPECT_EQ(log.Take(), std::vector<std::string>{Line(1, 1, 1, 0, 1)});
        // A PNG file starts with one byte that is not text, followed by the letters PNG, hence the
        // offset of 1.
        EXPECT_EQ(ReadFileBytes(png).substr(1, 3), "PNG");
    }
    // The other image is none of the pack's: the bank's fallback stands in.
    counter->driver(1);
    const std::vector<std::string> lines = log.Take();
    ASSERT_EQ(lines.size(), 1u);
    // Compares only up to "sprite=", leaving the value after it open for the fallback.
    EXPECT_TRUE(lines[0].starts_with("autotest: gui-image-bar-frame mismatch=0 guard=1 changed=1 written=1 "
                                     "restored=1 leaked=0 sprite="))
        << lines[0];
    EXPECT_EQ(counter->failures, failures);
    const render::RendererTargetState after = render::SaveRendererState(*world.renderer);
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.height, before.height);
    EXPECT_EQ(after.clipRect.x, before.clipRect.x);
    EXPECT_EQ(after.clipRect.width, before.clipRect.width);
    EXPECT_EQ(after.clipRect.height, before.clipRect.height);
    EXPECT_EQ(after.zoomLevel, before.zoomLevel);
    EXPECT_EQ(after.is555, before.is555);
    EXPECT_EQ(after.worldBuffer, before.worldBuffer);
}

TEST_F(GuiImageBarFrame, AKeptSpriteReferenceIsLeaked) {
    // A bank that forgets to hand back the image's reference.
    struct Keeper final : render::SpriteObserver {
        void SpriteCreated(std::int32_t, std::string_view name, render::SpriteInstance& instance) override {
            if (name == "UI3_bp_thumb") {
                // Takes a reference at every creation of this image but remembers just one
                // pointer, and the test gives back one. That balances, and matches leaked=1, as
                // long as a drive creates the image once.
                ++instance.sprite->ref_count;
                kept = instance.sprite;
            }
        }
        render::Sprite* kept = nullptr;
    } keeper;
    render::SetSpriteObserver(&keeper);
    GuiImageBarFrameDrive(2);
    render::SetSpriteObserver(nullptr);
    ASSERT_NE(keeper.kept, nullptr);
    --keeper.kept->ref_count;
    const std::vector<std::string> lines = log.Take();
    ASSERT_EQ(lines.size(), 2u);
    // The failure comes before the summary line. The number after # is left unchecked, so only the
    // start and the end of the line are compared.
    EXPECT_TRUE(lines[0].starts_with("autotest: FAILED counter-check GuiImageBarFrame #")) << lines[0];
    EXPECT_TRUE(lines[0].ends_with(": pixels/depth/guards/frame PNG/sprite references")) << lines[0];
    EXPECT_EQ(lines[1], Line(1, 1, 1, 1, 1));
}

TEST_F(GuiImageBarFrame, ACapturesPathThatIsAFileGivesWrittenZero) {
    // A plain file under the name of the captures directory keeps the directory from being made.
    // The drive looks there because the fixture has made scratch the working directory.
    WriteFileBytes(scratch.path() / "captures", "not a directory");
    GuiImageBarFrameDrive(2);
    const std::vector<std::string> lines = log.Take();
    ASSERT_EQ(lines.size(), 2u);
    // Only written drops to 0; drawing, guards and references are still judged as usual.
    EXPECT_EQ(lines[1], Line(1, 1, 0, 0, 1));
}

}  // namespace
}  // namespace tdm::test
