// Frame shots and golden-image comparison.
#include "harness/runner/GoldenImages.h"

#include <cstdlib>
#include <system_error>

#include "foundation/FileRead.h"
#include "foundation/Log.h"
#include "foundation/PlatformServices.h"
#include "foundation/SafeRelativePath.h"
#include "harness/probes/LogWatch.h"
#include "harness/runner/RunState.h"
#include "harness/runner/ScriptParser.h"
#include "image/ImageStats.h"
#include "image/PngReader.h"
#include "image/WritePng16.h"
#include "render/Renderer.h"
#include "render/Snapshots.h"


namespace tdm::test {

namespace {

// Saves presented frames as PNG files and compares them with stored golden images. A named check
// is armed by ExpectShotCommand, captured and judged by OnFramePresented, and collected by a later
// ExpectShotCommand call, so the command has to be repeated until it returns true. One static
// GoldenState carries the name, limits and progress between those calls, which allows one check at
// a time. Plain shots share the frame callback but take their name from the RunState.
// InitGoldenImages must set the folders before the first check.
enum class ShotState : std::uint8_t { Idle, Armed, Captured };

// The name, tolerance, maxPercent and armedAt describe the current check and are written together
// when it is armed; the folders and the update flag last across checks.
struct GoldenState {
    std::filesystem::path golden;
    std::filesystem::path captures;
    bool update = false;
    ShotState state = ShotState::Idle;
    std::string name;
    std::int32_t tolerance = 0;
    double maxPercent = 0.0;
    std::uint64_t armedAt = 0;
};

GoldenState& Golden() {
    static GoldenState state;
    return state;
}

std::filesystem::path Below(const std::filesystem::path& folder, const std::string& name, const char* suffix) {
    // The suffix is appended to the name, so "a.b" becomes "a.b.png" and keeps its own dot. Going
    // through u8string makes the path read the bytes as UTF-8 on any platform.
    const std::string file = name + suffix;
    return folder / std::filesystem::path(std::u8string(file.begin(), file.end()));
}

// A folder for the file; a failure shows when the file is written.
void MakeParent(const std::filesystem::path& file) {
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
}

bool WriteFrame(const std::filesystem::path& path, const std::uint16_t* pixels, std::int32_t width,
                std::int32_t height) {
    MakeParent(path);
    return image::WritePng16(path, pixels, width, height, width);
}

void WriteDiff(const std::string& name, const std::vector<std::uint32_t>& diff, std::int32_t width,
               std::int32_t height, const std::filesystem::path& path) {
    std::vector<std::uint8_t> rgb(diff.size() * 3);
    for (std::size_t i = 0; i < diff.size(); ++i) {
        // The red byte is the highest of the three: 0x123456 is written as 0x12, 0x34, 0x56. The
        // top eight bits are dropped.
        rgb[i * 3] = static_cast<std::uint8_t>(diff[i] >> 16);
        rgb[i * 3 + 1] = static_cast<std::uint8_t>(diff[i] >> 8);
        rgb[i * 3 + 2] = static_cast<std::uint8_t>(diff[i]);
    }
    MakeParent(path);
    const std::string file = PathToUtf8(path);
    if (!render::WriteRgbPng(file, rgb.data(), width, height)) {
        foundation::LogPrint("autotest: expect-shot %s cannot write the diff image: %s", name.c_str(),
                             "the PNG file could not be written");
    }
}

void CheckAgainstGolden(const std::uint16_t* pixels, std::int32_t width, std::int32_t height) {
    GoldenState& g = Golden();
    const std::filesystem::path golden = Below(g.golden, g.name, ".png");
    // Update mode writes the frame over any existing golden image and compares nothing, so it logs
    // "recorded" rather than a pass.
    if (g.update) {
        const bool written = WriteFrame(golden, pixels, width, height);
        foundation::LogPrint("autotest: expect-shot %s recorded %dx%d %s", g.name.c_str(), width, height,
                             written ? "golden/" : "FAILED");
        return;
    }
    std::error_code error;
    // The error_code overload does not throw; a failed query answers false and is treated like a
    // missing file. That is a skip, not a failure.
    if (!std::filesystem::exists(golden, error)) {
        foundation::LogPrint(
            "autotest: SKIP expect-shot %s - no golden/%s.png; record it from this build: ./tools/autotest "
            "<script> -UpdateGolden",
            g.name.c_str(), g.name.c_str());
        return;
    }
    std::vector<std::uint32_t> golden_pixels;
    std::int32_t golden_width = 0;
    std::int32_t golden_height = 0;
    std::string why;
    if (!ReadGoldenPng(golden, golden_pixels, golden_width, golden_height, why)) {
        foundation::LogPrint("autotest: FAILED expect-shot %s cannot read golden/%s.png: %s", g.name.c_str(),
                             g.name.c_str(), why.c_str());
        return;
    }
    CompareWithGolden(g.name, pixels, width, height, width, golden_pixels, golden_width, golden_height, g.tolerance,
                      g.maxPercent, Below(g.captures, g.name, "_diff.png"));
}

}  // namespace

void InitGoldenImages(const std::filesystem::path& game_directory, const std::filesystem::path& captures) {
    GoldenState& g = Golden();
    g.golden = game_directory / "golden" / "";
    g.captures = captures;
    const std::optional<std::string> update = foundation::GetEnvUtf8("TDM_UPDATE_GOLDEN");
    // Only the first character counts: "1" and "10" turn the mode on, "true" and "0" do not.
    g.update = update && !update->empty() && (*update)[0] == '1';
    // Drops a check that an earlier run may have left armed.
    g.state = ShotState::Idle;
    if (g.update) {
        foundation::LogPrint("autotest: golden update mode - expect-shot records golden/<name>.png");
    }
}

bool ExpectShotArmed() { return Golden().state == ShotState::Armed; }

// False means the check is still waiting and the command must be called again. The usual path is
// Idle to Armed (false), Armed (false) until a frame is presented, then Captured back to Idle
// (true). In the later calls the arguments are not read.
bool ExpectShotCommand(const std::vector<std::string>& args) {
    GoldenState& g = Golden();
    switch (g.state) {
        case ShotState::Idle:
            if (args.empty()) {
                foundation::LogPrint("autotest: FAILED expect-shot needs a name");
                return true;
            }
            if (!foundation::IsSafeRelativePath(args[0])) {
                foundation::LogPrint("autotest: FAILED expect-shot '%s' is not a name below the golden folder",
                                     args[0].c_str());
                return true;
            }
            g.name = args[0];
            // Without the optional numbers both limits are 0, so a single differing pixel fails
            // the check.
            g.tolerance = args.size() >= 2 ? std::atoi(args[1].c_str()) : 0;
            g.maxPercent = args.size() >= 3 ? std::atof(args[2].c_str()) : 0.0;
            g.armedAt = AutotestFrameCount();
            g.state = ShotState::Armed;
            return false;
        case ShotState::Armed:
            // Exactly kExpectShotFrames frames still count as waiting; one more gives up. Going
            // back to Idle lets the next check start.
            if (AutotestFrameCount() - g.armedAt > kExpectShotFrames) {
                foundation::LogPrint("autotest: FAILED expect-shot %s - no frame presented within %llu frames",
                                     g.name.c_str(), static_cast<unsigned long long>(kExpectShotFrames));
                g.state = ShotState::Idle;
                return true;
            }
            return false;
        case ShotState::Captured:
            g.state = ShotState::Idle;
            // True whether the comparison passed or failed, since the verdict was logged when the
            // frame was captured.
            return true;
    }
    return true;
}

void OnFramePresented(render::Renderer* renderer) {
    GoldenState& g = Golden();
    RunState& run = Run();
    // Most frames leave here, before the render target is locked.
    if (run.pendingShot.empty() && g.state != ShotState::Armed) {
        return;
    }
    std::int32_t width = 0;
    std::int32_t height = 0;
    const std::uint16_t* pixels = nullptr;
    if (renderer != nullptr) {
        width = renderer->width;
        height = renderer->height;
        if (renderer->initialised != 0 && width > 0 && height > 0) {
            const render::RenderSurface* target = renderer->Surface(renderer->target);
            // The target must hold the whole frame, or its pixels are not read.
            if (target != nullptr && target->width == width && target->height >= height) {
                pixels = renderer->LockTarget();
            }
        }
    }
    if (g.state == ShotState::Armed) {
        // Set before the pixels are looked at, so a missing back buffer also ends the wait instead
        // of holding the script until the timeout.
        g.state = ShotState::Captured;
        if (pixels == nullptr) {
            foundation::LogPrint("autotest: FAILED expect-shot %s - no back buffer", g.name.c_str());
        } else {
            (void)WriteFrame(Below(g.captures, g.name, ".png"), pixels, width, height);
            CheckAgainstGolden(pixels, width, height);
        }
    }
    // A check and a plain shot can be served by the same frame, both from the one lock above.
    if (!run.pendingShot.empty()) {
        const bool saved =
            pixels != nullptr && WriteFrame(Below(g.captures, run.pendingShot, ".png"), pixels, width, height);
        foundation::LogPrint("autotest: shot %s %dx%d %s", run.pendingShot.c_str(), width, height,
                             saved ? "saved" : "FAILED");
        // Cleared even when saving failed, so the shot is not tried again on the next frame.
        run.pendingShot.clear();
    }
}

void CompareWithGolden(const std::string& name, const std::uint16_t* frame, std::int32_t width,
                       std::int32_t height, std::int32_t stride, const std::vector<std::uint32_t>& golden,
                       std::int32_t golden_width, std::int32_t golden_height, std::int32_t tolerance,
                       double max_percent, const std::filesystem::path& diff_path) {
    // The view wants its stride in bytes: two per pixel for the 16-bit frame, four for the golden
    // image.
    const render::ImageView a{reinterpret_cast<const std::uint8_t*>(frame), width, height, stride * 2,
                              render::kImageView555};
    const render::ImageView b{reinterpret_cast<const std::uint8_t*>(golden.data()), golden_width, golden_height,
                              golden_width * 4, render::kImageView32};
    render::ImageStats stats;
    std::vector<std::uint32_t> diff;
    render::CompareImageStats(stats, a, b, tolerance, &diff);
    // Different sizes fail at once, without a percentage or a diff image.
    if (width != golden_width || height != golden_height) {
        foundation::LogPrint("autotest: FAILED expect-shot %s size %dx%d, golden %dx%d", name.c_str(), width, height,
                             golden_width, golden_height);
        return;
    }
    // For 640x480, 3072 differing pixels of 307200 are 1.0 percent, which passes a limit of 1
    // because equality is allowed. The test for zero pixels avoids a division by zero.
    const double percent =
        stats.pixels > 0 ? static_cast<double>(stats.differingPixels) * 100.0 / static_cast<double>(stats.pixels)
                         : 0.0;
    const bool pass = percent <= max_percent;
    foundation::LogPrint(
        "autotest: %s expect-shot %s max_err=%d mean_err=%.4f diff_pixels=%llu diff_percent=%.4f tol=%d "
        "max_percent=%g",
        pass ? "PASS" : "FAILED", name.c_str(), stats.maxError, stats.meanError,
        static_cast<unsigned long long>(stats.differingPixels), percent, tolerance, max_percent);
    if (!pass) {
        WriteDiff(name, diff, width, height, diff_path);
    }
}

bool ReadGoldenPng(const std::filesystem::path& path, std::vector<std::uint32_t>& pixels, std::int32_t& width,
                   std::int32_t& height, std::string& error) {
    const std::optional<std::vector<std::uint8_t>> bytes = foundation::ReadBinaryFile(path);
    if (!bytes) {
        error = "cannot read the file";
        return false;
    }
    render::PngImage png;
    if (!render::ReadPng(*bytes, png, error)) {
        return false;
    }
    const std::size_t count = static_cast<std::size_t>(png.width) * static_cast<std::size_t>(png.height);
    const std::size_t sample = png.bitDepth == 16 ? 2 : 1;
    const auto channels = static_cast<std::size_t>(png.channels);
    pixels.assign(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = png.pixels.data() + i * channels * sample;
        std::uint32_t r = p[0];
        std::uint32_t g = p[0];
        std::uint32_t b = p[0];
        // A palette of 768 bytes holds 256 colours of three bytes, so any index byte stays inside
        // it: 255 reaches bytes 765 to 767.
        if (png.indexed && png.palette.size() == 768) {
            r = png.palette[p[0] * 3u];
            g = png.palette[p[0] * 3u + 1];
            b = png.palette[p[0] * 3u + 2];
        } else if (channels >= 3) {
            g = p[1];
            b = p[2];
        }
        // Red goes highest and the top byte stays 0, the same layout WriteDiff unpacks.
        pixels[i] = r << 16 | g << 8 | b;
    }
    // The size is set only on success; after a failed read the caller's values are unchanged.
    width = png.width;
    height = png.height;
    return true;
}

}  // namespace tdm::test
