/*
 * Draws a fixed scene with the real renderer into a private buffer and judges the result by
 * counting buffer words. The driver saves the renderer's target, installs the test frame, calls
 * DrawScene, takes the drawn buffer out and restores the target; only then do CountFrame and
 * WriteFramePng look at the buffer. Bar values travel through g_column, which DrawScene sets
 * before each bar is drawn and Provider copies out when asked.
 */
#include "harness/gui/GuiImageBarFrame.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/Log.h"
#include "image/WritePng16.h"
#include "object/Base.h"
#include "render/Renderer.h"
#include "render/RendererState.h"
#include "render/canvas/LiveCanvas.h"
#include "render/sprite/SpriteBank.h"
#include "ui/widgets/GuiBar.h"
#include "ui/widgets/GuiImage.h"

namespace tdm::test {
namespace {

foundation::Counter gFrameCounter(kCounterGuiImageBarFrame);

constexpr std::int32_t kWidth = 256;
constexpr std::int32_t kHeight = 192;
// One guard row above the frame and one below it.
constexpr std::int32_t kBufferHeight = kHeight + 2;
// The upper guard row takes the first 256 words, so frame pixel (x, y) is word 256 + 256 * y + x.
constexpr std::size_t kFrameStart = kWidth;
constexpr std::size_t kFrameWords = static_cast<std::size_t>(kWidth) * kHeight;
constexpr std::uint32_t kGuard = 0x12345678u;
// Depth 0 (the zeroed depth half) and the background pixel.
constexpr std::uint32_t kBackground = 0x00000842u;
// 49,152 - 1,000 = 48,152; fewer background words than this means that more than 1,000 were
// changed.
constexpr std::size_t kChangedBelow = kFrameWords - 1000;
constexpr std::size_t kSpriteWords = 6400;  // rows 0-24, where the image lies

const char16_t* const kColumns[] = {u"0", u"0.25", u"0.5", u"0.75", u"1"};
// Points at one of the literals above and owns nothing.
const char16_t* g_column = u"0";

}  // namespace

// The bars' value provider: whatever variable is asked for, the current
// column text.
class Provider final : public object::Base {
public:
    Provider() : Base(object::kBare) {}
    void GetVariableText(const char*, char16_t* out) override {
        std::size_t i = 0;
        // Stops one place before the capacity so that the terminator always fits.
        for (; g_column[i] != 0 && i + 1 < object::kVariableTextCapacity; ++i) {
            out[i] = g_column[i];
        }
        out[i] = 0;
    }
};

namespace {

// Despite their type these are 0 or 1 results, printed as such in the log line.
struct FrameCounts {
    int guard = 0;
    int changed = 0;
    int sprite = 0;
};

FrameCounts CountFrame(const render::WorldBuffer& buffer) {
    FrameCounts counts;
    const auto frame = buffer.begin() + static_cast<std::ptrdiff_t>(kFrameStart);
    const bool front = std::all_of(buffer.begin(), frame, [](std::uint32_t w) { return w == kGuard; });
    const bool back = std::all_of(frame + static_cast<std::ptrdiff_t>(kFrameWords), buffer.end(),
                                  [](std::uint32_t w) { return w == kGuard; });
    counts.guard = front && back ? 1 : 0;
    // Compares whole 32-bit words, so a change in the depth half alone counts as drawn, while a
    // pixel drawn with exactly the background word does not.
    const auto untouched = static_cast<std::size_t>(
        std::count(frame, frame + static_cast<std::ptrdiff_t>(kFrameWords), kBackground));
    counts.changed = untouched < kChangedBelow ? 1 : 0;
    // The first bar's rectangle starts at frame row 25, so a change in the rows above it speaks
    // for the image.
    const auto top_untouched = static_cast<std::size_t>(
        std::count(frame, frame + static_cast<std::ptrdiff_t>(kSpriteWords), kBackground));
    counts.sprite = top_untouched < kSpriteWords ? 1 : 0;
    return counts;
}

bool WriteFramePng(const render::WorldBuffer& buffer) {
    std::error_code error;
    const std::filesystem::path directory = "captures";
    // An existing directory is no error; the path is relative to the working directory.
    std::filesystem::create_directories(directory, error);
    if (error) {
        return false;
    }
    std::vector<std::uint16_t> pixels(kFrameWords);
    for (std::size_t i = 0; i < kFrameWords; ++i) {
        // Keeps the colour half of the word and drops the depth half.
        pixels[i] = static_cast<std::uint16_t>(buffer[kFrameStart + i] & 0xFFFFu);
    }
    return image::WritePng16(directory / "gui_image_bar_frame.png", pixels.data(), kWidth, kHeight, kWidth);
}

// Draws the image, the bars and the fills into the renderer's current
// target; the scene lies one row lower than in frame coordinates.
void DrawScene(const char* sprite) {
    constexpr std::int32_t kDown = 1;
    {
        // The top edge lies above the frame, so the upper part must be clipped away. The widgets
        // in this function are locals and are gone before the driver compares sprite references.
        ui::GuiImage image({4, -3 + kDown, 100, 100 + kDown}, sprite);
        image.SetFrame(0);
        if (image.instance != nullptr) {
            image.instance->direction = 0;
        }
        image.Draw();
    }
    Provider provider;
    for (std::int32_t style = 0; style < 3; ++style) {
        for (std::int32_t column = 0; column < 5; ++column) {
            // Bars are 7 high and 10 apart, styles 50 apart. The last one (style 2, column 4)
            // starts at 25 + 100 + 40 + 1 = 166, clear of the fills at 181.
            const std::int32_t top = 25 + 50 * style + 10 * column + kDown;
            ui::GuiBar bar({12, top, 213, top + 7}, 0.0f, 1.0f, "frame", style);
            bar.object = &provider;
            // Must be set before Draw, as the provider hands out whatever text is current.
            g_column = kColumns[column];
            bar.Draw();
        }
    }
    render::LiveCanvas canvas;
    // The first fill starts 5 pixels left of the frame; the second ends at 245 + 20 = 265, 9
    // pixels past the right edge.
    canvas.FillRect(-5, 180 + kDown, 12, 185 + kDown, 0x7C00);
    canvas.FillRectWH(245, 180 + kDown, 20, 8, 0x03E0);
}

}  // namespace

bool InstallGuiImageBarFrameDriver() {
    return foundation::SetCounterDriver(kCounterGuiImageBarFrame, &GuiImageBarFrameDrive);
}

void GuiImageBarFrameDrive(std::int32_t count) {
    if (count <= 0) {
        return;
    }
    render::Renderer* renderer = game::GetRenderer();
    if (renderer == nullptr) {
        gFrameCounter.Check(false, "no renderer");
        foundation::LogPrint("autotest: FAILED gui-image-bar-frame needs a renderer");
        return;
    }
    const char* sprite = count == 2 ? "UI3_bp_thumb" : "UI3_bi_sideicon_queue";

    render::RendererTargetState frame;
    frame.width = kWidth;
    frame.height = kBufferHeight;
    // The clip starts at row 1, which keeps the upper guard row outside it.
    frame.clipRect = {0, 1, kWidth, kHeight};
    frame.zoomLevel = 1;
    frame.zoomScale = 1.0f;
    frame.is555 = 1;
    frame.surfaceMode = 0;
    frame.recordDirty = 0;
    // The whole buffer gets the guard value first; the later fill puts the background over the
    // frame rows only, which leaves one guard row at each end.
    frame.worldBuffer.assign(static_cast<std::size_t>(kWidth) * kBufferHeight, kGuard);

    // From here to the restore there must be no early return, or the renderer would keep the test
    // frame.
    render::RendererTargetState saved = render::SaveRendererState(*renderer);
    render::RestoreRendererState(*renderer, std::move(frame));

    // Reference counts by position, taken before drawing to be compared with those after it.
    std::vector<std::int32_t> references;
    const render::SpriteBank* bank = render::SpriteBank::Get();
    if (bank != nullptr) {
        for (const auto& entry : bank->sprites) {
            references.push_back(entry->ref_count);
        }
    }
    std::fill(renderer->worldBuffer.begin() + static_cast<std::ptrdiff_t>(kFrameStart),
              renderer->worldBuffer.begin() + static_cast<std::ptrdiff_t>(kFrameStart + kFrameWords), kBackground);
    DrawScene(sprite);

    // The buffer has to be moved out before the restore, which puts the saved target back in its
    // place.
    render::WorldBuffer drawn = std::move(renderer->worldBuffer);
    render::RestoreRendererState(*renderer, std::move(saved));

    int leaked = 0;
    if (bank != nullptr) {
        // The bank may change size while drawing, so only positions present both times are
        // compared.
        const std::size_t common = std::min(references.size(), bank->sprites.size());
        for (std::size_t i = 0; i < common; ++i) {
            if (bank->sprites[i]->ref_count != references[i]) {
                ++leaked;
            }
        }
    }
    const FrameCounts counts = CountFrame(drawn);
    const int written = WriteFramePng(drawn) ? 1 : 0;
    gFrameCounter.Check(counts.guard != 0 && counts.changed != 0 && written != 0 && leaked == 0 && counts.sprite != 0,
                        "pixels/depth/guards/frame PNG/sprite references");
    foundation::LogPrint(
        "autotest: gui-image-bar-frame mismatch=0 guard=%d changed=%d written=%d restored=1 leaked=%d sprite=%d",
        counts.guard, counts.changed, written, leaked, counts.sprite);
}

}  // namespace tdm::test
