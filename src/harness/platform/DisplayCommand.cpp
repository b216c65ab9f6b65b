/*
 * Checks the renderer's set-up and its picture output from script commands, one log line per
 * command. The JPEG command follows a file through each way of saving: it removes any old output,
 * saves, then decodes the result and compares its size or pixels with what was drawn. The steps
 * share the live renderer, so its pending shot and target are put back as they go. The destruction
 * check is separate: a hook reports after the renderer is gone, provided the display contract ran
 * earlier.
 */
#include "harness/platform/DisplayCommand.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <vector>

#include "context/GameContext.h"
#include "foundation/Log.h"
#include "foundation/PlatformServices.h"
#include "harness/platform/ContractVerdict.h"
#include "harness/platform/JpegCheck.h"
#include "platform/SdlWindow.h"
#include "platform/SystemServices.h"
#include "render/Renderer.h"
#include "render/Snapshots.h"

namespace tdm::test {

namespace {

// In 555 format each channel has five bits: red in bits 10 to 14, green in 5 to 9, blue in 0 to 4.
constexpr std::uint16_t kGreenMask555 = 0x03E0;
constexpr std::uint16_t kRed555 = 0x7C00;
constexpr std::uint16_t kBlue555 = 0x001F;
constexpr std::int32_t kBandWidth = 35;
constexpr std::int32_t kBandHeight = 49;
// Rows 0 to 23 are red and rows 24 to 48 blue.
constexpr std::int32_t kRedRows = 24;
// Right and bottom are exclusive, so the crop is 333 - 13 = 320 wide and 257 - 17 = 240 high, the
// size expected of the saved file.
constexpr foundation::Rect kCrop{13, 17, 333, 257};

// Set once the display contract has got as far as its verdict, pass or fail, and read when the
// renderer is destroyed.
bool display_contract_ran = false;

void DisplayContract() {
    const render::Renderer* renderer = game::GetRenderer();
    // The renderer of a windowed game draws into a window; a headless one has none.
    if (renderer == nullptr || renderer->window == nullptr) {
        foundation::LogPrint("autotest: FAILED display-contract needs windowed renderer");
        return;
    }
    const bool modes = std::all_of(renderer->modeFlags.begin(), renderer->modeFlags.end(),
                                   [](std::uint8_t flag) { return flag == 1; });
    const render::RenderSurface* back = renderer->Surface(0);
    // The null test on the back surface has to come before its fields are read. The pitch is in
    // bytes at two per pixel: a width of 800 needs 1600.
    const bool surface = !renderer->surfaces.empty() && back != nullptr && back->inUse != 0 &&
                         !back->pixels.empty() && back->width == renderer->width &&
                         back->height == renderer->height && back->pitch == 2 * renderer->width && back->x == 0 &&
                         back->y == 0;
    const bool format = renderer->is555 == 1 && game::GameContext::Get().pixelFormat.greenMask == kGreenMask555;
    const bool window = platform::IfGameWindow(renderer->window) != nullptr;
    const bool buffers = !renderer->worldBuffer.empty() && !renderer->lightBuffer.empty();
    foundation::LogPrint("autotest: %s display-contract modes=%d surface=%d format=%d window=%d buffers=%d",
                         ContractVerdict(modes && surface && format && window && buffers), modes, surface, format,
                         window, buffers);
    display_contract_ran = true;
}

void OnRendererDestroyed() {
    if (display_contract_ran) {
        // The context's renderer slot must already be empty by the time the hook is called.
        foundation::LogPrint("autotest: %s display-destroyed", ContractVerdict(game::GetRenderer() == nullptr));
    }
}

void GraphicsModules() {
    constexpr std::array<std::u16string_view, 4> kModules{u"ddraw.dll", u"d3d8.dll", u"d3d9.dll", u"d3dimm.dll"};
    int loaded = 0;
    for (std::u16string_view module : kModules) {
        if (platform::IsModuleLoaded(module)) {
            ++loaded;
            std::string name;
            for (char16_t c : module) {
                // Narrowing each character is lossless here because the module names are plain
                // ASCII.
                name += static_cast<char>(c);
            }
            foundation::LogPrint("graphics module %s: loaded", name.c_str());
        }
    }
    // A library of this system is never one of the game directory's.
    foundation::LogPrint("autotest: graphics-modules loaded=%d game-dir=%d", loaded, 0);
}

// Neither dots nor path separators get through, so an output name cannot lead out of the captures
// directory.
bool SimpleName(const std::string& name) {
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// Called before each save so that a file from an earlier run cannot pass the check. A file that is
// not there is no error.
void Remove(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// Step 1: the pending-shot crop and the whole back buffer.
bool CropAndSurface(render::Renderer& renderer, const std::string& rect_path, const std::string& surface_path) {
    Remove(rect_path);
    Remove(surface_path);
    // A shot the game may have pending is set aside here and put back once the test's own has been
    // taken.
    const std::uint8_t saved_pending = renderer.pendingShot;
    const std::array<char, 131> saved_path = renderer.pendingShotPath;
    renderer.pendingShotPath.fill(0);
    // Copies at most 130 of the 131 characters; the array was zeroed first, so the path stays
    // terminated even when it is cut.
    std::memcpy(renderer.pendingShotPath.data(), rect_path.data(),
                std::min(rect_path.size(), renderer.pendingShotPath.size() - 1));
    renderer.pendingShot = 1;
    renderer.SavePendingShot(kCrop);
    // Has to be read before the saved shot is restored, because that overwrites the pending flag
    // being checked.
    const bool ok1 = renderer.target == 0 && renderer.dirty == 0 && renderer.pendingShot == 0;
    renderer.pendingShot = saved_pending;
    renderer.pendingShotPath = saved_path;
    renderer.SaveSurfaceJpeg(0, surface_path);
    const render::RenderSurface* back = renderer.Surface(0);
    const bool is555 = renderer.is555 != 0;
    return ok1 && back != nullptr && JpegFileMatches(rect_path, 320, 240, false) &&
           JpegFileMatches(surface_path, renderer.width, renderer.height, false) &&
           JpegMatchesSurface(rect_path, *back, kCrop, is555) &&
           JpegMatchesSurface(surface_path, *back, {0, 0, renderer.width, renderer.height}, is555);
}

// Step 4: a photo of the bands surface under the next free name.
bool Photo(std::int32_t bands) {
    std::filesystem::create_directories("photos");
    const std::optional<std::vector<foundation::DirEntry>> entries = foundation::ListDirectoryChecked("photos");
    if (!entries) {
        return false;
    }
    std::vector<std::string> names;
    for (const foundation::DirEntry& entry : *entries) {
        names.push_back(entry.name);
    }
    const std::string next = render::NextSnapshotPath(names);
    if (next.empty()) {
        return false;
    }
    const std::string path = "photos/" + next;
    std::error_code error;
    // The file at this path is deleted further down, so one that already exists, or whose state
    // cannot be told, ends the step before a real photo could be lost.
    if (std::filesystem::exists(path, error) || error) {
        return false;
    }
    // CapturePhoto is not given a name. The test works out the next free one beforehand and
    // expects the photo to appear there.
    render::CapturePhoto(bands);
    const bool ok = JpegFileMatches(path, kBandWidth, kBandHeight, true);
    Remove(path);
    return ok;
}

void DisplayJpeg(const std::vector<std::string>& args) {
    render::Renderer* renderer = game::GetRenderer();
    if (renderer == nullptr || args.size() != 1 || !SimpleName(args[0])) {
        foundation::LogPrint("autotest: FAILED display-jpeg needs renderer and a simple output name");
        return;
    }
    const std::string base = "captures/" + args[0];
    const std::string rect_path = base + "_rect.jpg";
    const std::string surface_path = base + "_surface.jpg";
    const std::string bands_path = base + "_bands.jpg";
    const std::string bgr_path = base + "_bgr.jpg";
    // Each stage runs and keeps its own result, so a failure here does not skip the later ones;
    // they are combined only in the verdict.
    const bool crop = CropAndSurface(*renderer, rect_path, surface_path);

    const std::int32_t b = renderer->CreateSurface(kBandWidth, kBandHeight);
    if (render::RenderSurface* surface = renderer->Surface(b); surface != nullptr) {
        for (std::int32_t y = 0; y < kBandHeight && !surface->pixels.empty(); ++y) {
            // Rows lie one after another without padding, so row y starts at element y * 35: row 2
            // at 70.
            std::fill_n(surface->pixels.begin() + static_cast<std::ptrdiff_t>(y) * kBandWidth, kBandWidth,
                        y < kRedRows ? kRed555 : kBlue555);
        }
    }
    Remove(bands_path);
    renderer->SaveSurfaceJpeg(b, bands_path);
    // Saving a surface is expected to leave it as the current target, which is why the target is
    // set back to 0 at the end.
    const bool bands = JpegFileMatches(bands_path, kBandWidth, kBandHeight, true) && renderer->target == b &&
                       renderer->dirty == 0;

    std::vector<std::uint8_t> bgr(static_cast<std::size_t>(kBandWidth) * kBandHeight * 3, 0);
    for (std::int32_t y = 0; y < kBandHeight; ++y) {
        for (std::int32_t x = 0; x < kBandWidth; ++x) {
            // Bytes run blue, green, red, so red goes to offset 2 and blue to offset 0. The first
            // pixel of row 1 starts at 35 * 3 = 105 and has its red byte at 107.
            bgr[(static_cast<std::size_t>(y) * kBandWidth + x) * 3 + (y < kRedRows ? 2 : 0)] = 255;
        }
    }
    Remove(bgr_path);
    const bool bgr_ok =
        render::WriteBgrJpeg(bgr_path, bgr.data(), kBandWidth, kBandHeight, 95) &&
        JpegFileMatches(bgr_path, kBandWidth, kBandHeight, true);

    const bool photo = Photo(b);
    // Freed only after the photo step, which still draws on it; the target then moves off the
    // freed surface to the back buffer.
    renderer->FreeSurface(b);
    renderer->SetTarget(0);
    foundation::LogPrint("autotest: %s display-jpeg %s %s decoded crop/surface/bands/photo/BGR",
                         ContractVerdict(crop && bands && bgr_ok && photo), rect_path.c_str(), surface_path.c_str());
}

}  // namespace

// The result says whether the name was known, not whether the check passed; verdicts go to the log
// alone.
bool DisplayCommand(std::string_view name, const std::vector<std::string>& args) {
    if (name == "display-contract") {
        DisplayContract();
    } else if (name == "graphics-modules") {
        GraphicsModules();
    } else if (name == "display-jpeg") {
        DisplayJpeg(args);
    } else {
        return false;
    }
    return true;
}

bool InstallDisplayDestroyedCheck() {
    render::SetRendererDestructHook(&OnRendererDestroyed);
    return true;
}

}  // namespace tdm::test
