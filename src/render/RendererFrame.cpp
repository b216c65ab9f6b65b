// The renderer's frame: the world present into the back buffer, the frame's
// hand-over with the screen fade, the loading bar, and the JPEG files of
// surfaces, screenshots and album photos.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/LaunchOptions.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "object/WorldServices.h"
#include "render/DayNightPresent.h"
#include "render/FramePresenter.h"
#include "render/RenderCounters.h"
#include "render/Renderer.h"
#include "render/RleKernels.h"
#include "render/Snapshots.h"
#include "weather/Weather.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace tdm::render {

namespace {

// Each of these counters is bumped on entry, ahead of the early returns, so it counts calls and
// not frames that were really drawn.
foundation::Counter g_presentWorld{kCounterRendererPresentWorld};
foundation::Counter g_present{kCounterRendererPresent};
foundation::Counter g_loadingBar{kCounterRendererDrawLoadingBar};
foundation::Counter g_dayNight{kCounterDayNightPresent};

constexpr int kSurfaceJpegQuality = 80;
constexpr int kScreenshotJpegQuality = 100;

// The loading bar: up to 697 columns from x 51, rows 551 to 570, running
// from (11, 105, 150) towards (244, 255, 255).
constexpr std::int32_t kBarColumns = 697;
// One less than the first painted column because the drawing loop counts from 1; a full bar ends
// at column 50 + 697 = 747.
constexpr std::int32_t kBarLeft = 50;
constexpr std::int32_t kBarTop = 551;
constexpr std::int32_t kBarRows = 20;

#if defined(__SSE2__)
// The colour halves of eight world entries as eight 16-bit pixels: each entry
// is sign-extended from its low half, which the saturating pack keeps as it is.
inline __m128i ColourHalves8(const std::uint32_t* from) {
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 4));
    // The shifts drop the depth and make the value fit a signed 16-bit lane: 0x1234F81F becomes
    // 0xFFFFF81F (-2017), which packs to 0xF81F. Merely masking would leave 63519, which the pack
    // would saturate to 0x7FFF.
    a = _mm_srai_epi32(_mm_slli_epi32(a, 16), 16);
    b = _mm_srai_epi32(_mm_slli_epi32(b, 16), 16);
    return _mm_packs_epi32(a, b);
}
#endif

#if defined(__x86_64__)
// g++ 12's AVX-512 headers start some results from a self-initialised
// "undefined" register, which -Wmaybe-uninitialized reports once inlined.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// The colour halves of `count` world entries, sixteen at a time with the
// wide vectors.
__attribute__((target("avx512f,avx512bw"))) void CopyColourHalvesWide(const std::uint32_t* from, std::uint16_t* to,
                                                                      std::int32_t count) {
    std::int32_t c = 0;
    for (; c + 16 <= count; c += 16) {
        // This conversion truncates instead of saturating, so the depth half falls away without
        // the sign extension ColourHalves8 needs.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + c), _mm512_cvtepi32_epi16(_mm512_loadu_si512(from + c)));
    }
    for (; c < count; ++c) {
        to[c] = static_cast<std::uint16_t>(from[c]);
    }
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif

// The colour halves of `count` world entries.
void CopyColourHalves(const std::uint32_t* from, std::uint16_t* to, std::int32_t count) {
#if defined(__x86_64__)
    // The wide copy is built with AVX-512 instructions, which not every x86-64 processor has, so
    // it must be reached only through this test.
    if (CurrentKernelWidth() == KernelWidth::kWide) {
        CopyColourHalvesWide(from, to, count);
        return;
    }
#endif
    std::int32_t c = 0;
#if defined(__SSE2__)
    for (; c + 8 <= count; c += 8) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + c), ColourHalves8(from + c));
    }
#endif
    // Finishes what the vector loop left, or does the whole row without SSE2: of 20 entries, 16 go
    // in two vectors and 4 here.
    for (; c < count; ++c) {
        to[c] = static_cast<std::uint16_t>(from[c]);
    }
}

// `pairs` world entries as 2 x 2 blocks in two rows: the left column masked
// with `left_mask`, the right one as it is.
void DoubleColourHalves(const std::uint32_t* from, std::uint16_t* top, std::uint16_t* bottom, std::int32_t pairs,
                        std::uint16_t left_mask) {
    std::int32_t j = 0;
#if defined(__SSE2__)
    const __m128i mask = _mm_set1_epi16(static_cast<short>(left_mask));
    for (; j + 8 <= pairs; j += 8) {
        const __m128i v = ColourHalves8(from + j);
        const __m128i left = _mm_and_si128(v, mask);
        // Interleaving gives left0, v0, left1, v1 and so on, so eight entries fill sixteen pixels
        // of a row; both rows of a block are equal, hence the same two vectors are stored twice.
        const __m128i low = _mm_unpacklo_epi16(left, v);
        const __m128i high = _mm_unpackhi_epi16(left, v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(top + 2 * j), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(top + 2 * j + 8), high);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bottom + 2 * j), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bottom + 2 * j + 8), high);
    }
#endif
    for (; j < pairs; ++j) {
        const std::uint16_t v = static_cast<std::uint16_t>(from[j]);
        const std::uint16_t left = v & left_mask;
        top[2 * j] = left;
        bottom[2 * j] = left;
        top[2 * j + 1] = v;
        bottom[2 * j + 1] = v;
    }
}

// The haze image of a game time: trunc(time x 14.999999) mod 6, the haze
// changing 15 times a game second.
std::size_t HazeIndex(float game_time) {
    // A time of 1.0 gives 14.999999, truncated to 14, and 14 mod 6 picks image 2.
    const double steps = std::trunc(static_cast<double>(game_time) * 14.999999);
    // An infinite or NaN time has no remainder, and converting the resulting NaN to an integer
    // would be undefined.
    if (!std::isfinite(steps)) {
        return 0;
    }
    // The remainder is taken in floating point so that a huge time cannot overflow an integer.
    // fmod keeps the sign, so time -1.0 gives -14, then -2, and adding 6 yields 4; the result
    // stays within the six haze images.
    const double index = std::fmod(steps, 6.0);
    return static_cast<std::size_t>(index < 0 ? index + 6.0 : index);
}

}  // namespace

void Renderer::PresentWorld() {
    g_presentWorld.Bump();
    if (systemDisplayOk == 0 || worldBuffer.empty()) {
        return;
    }
    // LockTarget returns the pixels of the current target, so surface 0 must be selected first; it
    // stays the target after the call.
    SetTarget(0);
    std::uint16_t* back = LockTarget();
    if (back == nullptr) {
        return;
    }
    const RenderSurface& surface = *Surface(0);
    // The pitch is in bytes while `back` advances in 16-bit pixels: a width of 800 has a pitch of
    // 1600 and a step of 800.
    const std::ptrdiff_t step = (surface.pitch & ~3) / 2;
    // The smaller of both sizes keeps the copy inside the world buffer and the surface alike. A
    // panel as tall as the screen leaves no rows, and the loops below then do nothing.
    const std::int32_t rows = std::min(height, surface.height) - panelHeight;
    const std::int32_t columns = std::min(width, surface.width);
    const std::uint32_t* world = worldBuffer.data();
    if (zoomLevel == 0) {
        // The world was drawn into the top-left quarter: every entry becomes a
        // 2 x 2 block whose left column is halved and has its low bit cleared.
        const std::uint16_t half = game::GameContext::Get().pixelFormat.halfMask & 0xFFFE;
        // For 600 rows and 800 columns, 300 x 400 entries are read. The source still advances by
        // the full `width` per row, since the quarter lies inside the full-size buffer.
        for (std::int32_t i = 0; i < rows / 2; ++i) {
            std::uint16_t* top = back + 2 * i * step;
            DoubleColourHalves(world + static_cast<std::ptrdiff_t>(i) * width, top, top + step, columns / 2, half);
        }
    } else if (zoomLevel == 1 || zoomLevel == 2) {
        for (std::int32_t r = 0; r < rows; ++r) {
            CopyColourHalves(world + static_cast<std::ptrdiff_t>(r) * width, back + r * step, columns);
        }
    }
    // Drops the flag that LockTarget raised, now that writing to the surface is over.
    dirty = 0;
}

void Renderer::PresentDayNight() {
    g_dayNight.Bump();
    const weather::Weather* weather = game::GetWeather();
    if (weather == nullptr || systemDisplayOk == 0 || worldBuffer.empty()) {
        return;
    }
    const foundation::Settings* settings = game::GetSettings();
    DayNightFrame frame;
    // Missing settings count as light effects switched on.
    frame.mode = DayNightMode(static_cast<std::int32_t>(weather->state),
                              settings == nullptr || settings->LightEffects != 0);
    frame.width = width;
    frame.height = height;
    frame.panel_height = panelHeight;
    frame.rgb555 = is555 != 0 ? 1 : 0;
    frame.doubled = zoomLevel == 0 ? 1 : 0;
    // The frame only borrows these buffers, so it must not outlive this call or a resize of them.
    frame.world = worldBuffer.data();
    frame.light = lightBuffer.data();
    frame.lighting = weather->light_tables.front().data();
    if (frame.mode == 0) {
        // Only mode 0 looks up a haze image; without world services the time counts as 0, which
        // selects the first one.
        const object::WorldServices* world = object::GetWorldServices();
        const Image* haze = hazeImages[HazeIndex(world != nullptr ? world->GameTime() : 0.0f)].get();
        // A haze frame too small for the table shifts nothing.
        if (haze != nullptr && haze->PixelByteCount() >= kHazeTableSize) {
            frame.haze = haze->Pixels();
        }
    }
    SetTarget(0);
    std::uint16_t* back = LockTarget();
    const RenderSurface& surface = *Surface(0);
    // The frame carries a single size for world, light and target, so a back buffer of another
    // size is left untouched rather than partly filled as in PresentWorld.
    if (back != nullptr && surface.width == width && surface.height == height) {
        // The qualifier is needed: inside this method the plain name finds the member function,
        // which hides the free one.
        render::PresentDayNight(frame, back, surface.pitch);
    }
    dirty = 0;
    // Must come after the present, which reads the light levels that this clears.
    if (ClearLightAfterPresent(frame.mode, frame.doubled != 0)) {
        ClearLightBuffer();
    }
}

void Renderer::Present() {
    g_present.Bump();
    if (systemDisplayOk == 0) {
        return;
    }
    // The screenshot is taken before the fade below tints the back buffer in place, so this
    // frame's tint is not in the picture.
    if (pendingShot != 0) {
        SavePendingShot({0, 0, width, height});
    }
    SetTarget(0);
    std::uint16_t* back = LockTarget();
    game::GameContext& context = game::GameContext::Get();
    // The fade advances once per call that gets this far, headless runs included, so its progress
    // follows the number of presents. A negative level means no tint.
    const std::int32_t level = context.screenFade.Step();
    const RenderSurface& surface = *Surface(0);
    if (level >= 0 && back != nullptr) {
        const game::PixelFormat& format = context.pixelFormat;
        const std::uint32_t masks = (std::uint32_t{format.quarterMask} << 16) | format.halfMask;
        const std::uint16_t greys[3] = {format.grey25, format.grey50, format.grey75};
        foundation::TintPixels16(back, surface.width, surface.height, level, masks, greys);
    }
    if (back == nullptr) {
        return;
    }
    // The screenshot, fade step and tint have already happened, so a headless run skips nothing
    // but the hand-over.
    if (foundation::GetLaunchOptions().Headless) {
        dirty = 0;
        return;
    }
    if (FramePresenter* presenter = GetFramePresenter()) {
        presenter->UploadFrame16(back, surface.pitch, surface.width, surface.height, is555);
    }
    dirty = 0;
}

void Renderer::DrawLoadingBar(float fraction) {
    g_loadingBar.Bump();
    const double scaled = static_cast<double>(fraction) * kBarColumns;
    // Fractions outside 0..1 are clamped and non-finite ones draw no bar; 0.5 gives 348.5, hence
    // 348 columns.
    const std::int32_t n =
        std::isfinite(scaled) ? static_cast<std::int32_t>(std::clamp(scaled, 0.0, double{kBarColumns})) : 0;
    if (n >= 1) {
        // The steps are single-precision; their sums are double, column by column.
        const float steps[3] = {233.0f / 697.0f, 150.0f / 697.0f, 105.0f / 697.0f};
        double sums[3] = {11.0, 105.0, 150.0};
        std::vector<std::uint16_t> colours(static_cast<std::size_t>(n));
        for (std::uint16_t& colour : colours) {
            for (int channel = 0; channel < 3; ++channel) {
                // The step is added before packing, so the first column is already one step past
                // the start colour: red 11 + 0.334, truncated to 11.
                sums[channel] += steps[channel];
            }
            colour = PackRgb(static_cast<std::uint8_t>(sums[0]), static_cast<std::uint8_t>(sums[1]),
                             static_cast<std::uint8_t>(sums[2]));
        }
        // Only what lies inside the world buffer is written: at 640 x 480
        // the bar's rows are below it.
        for (std::int32_t row = kBarTop; row < kBarTop + kBarRows && row < height; ++row) {
            for (std::int32_t k = 1; k <= n && kBarLeft + k < width; ++k) {
                // Assigning a 16-bit colour to the whole entry also sets its depth half to 0, the
                // farthest value.
                worldBuffer[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                            static_cast<std::size_t>(kBarLeft + k)] = colours[static_cast<std::size_t>(k - 1)];
            }
        }
    }
    // The bar exists only in the world buffer until this copies it to the back buffer, which
    // Present then hands over. Both run even when no column was drawn.
    PresentWorld();
    Present();
}

void Renderer::SaveSurfaceJpeg(std::int32_t index, std::string_view path) {
    const RenderSurface* surface = Surface(index);
    if (surface == nullptr) {
        return;
    }
    SaveSurfaceRectJpeg(index, {0, 0, surface->width, surface->height}, path, kSurfaceJpegQuality);
}

void Renderer::SavePendingShot(const foundation::Rect& rect) {
    // The path is read up to its first zero character, so the array must contain one.
    const std::string path(pendingShotPath.data());
    SaveSurfaceRectJpeg(0, rect, path, kScreenshotJpegQuality);
    // Cleared whether or not the file was written, so a failed screenshot is not tried again on
    // the next frame.
    pendingShot = 0;
}

void Renderer::SaveSurfaceRectJpeg(std::int32_t index, const foundation::Rect& rect, std::string_view path,
                                   int quality) {
    // The saved surface remains the target afterwards; callers that draw into another one must
    // select it again.
    SetTarget(index);
    // Locking resets the surface's `clear` mark even though the pixels are only read, so the next
    // ClearSurface fills it again.
    const std::uint16_t* pixels = LockTarget();
    const RenderSurface* surface = Surface(index);
    // The null test comes first because `surface` may be dereferenced only when there are pixels.
    if (pixels != nullptr && rect.right > rect.left && rect.bottom > rect.top && rect.left >= 0 &&
        rect.top >= 0 && rect.right <= surface->width && rect.bottom <= surface->height) {
        // Rows are a surface width apart, not a rectangle width: left 10, top 2 on an 800-wide
        // surface starts at pixel 1610.
        const std::uint16_t* start =
            pixels + static_cast<std::ptrdiff_t>(rect.top) * surface->width + rect.left;
        if (!WriteSnapshotJpeg(path, start, surface->width, rect.right - rect.left, rect.bottom - rect.top,
                               is555 != 0, quality)) {
            // A string_view need not end in a zero character, which %s requires, hence the copy.
            const std::string text(path);
            foundation::LogPrint("JPEG write failed: %s", text.c_str());
        }
    }
    ClearDirty();
}

void CapturePhoto(std::int32_t surface_index) {
    std::vector<std::string> names;
    std::error_code error;
    // With the error code, a missing or unreadable folder does not throw: the loop ends and the
    // names gathered so far are used, possibly none.
    std::filesystem::directory_iterator entry(std::filesystem::path("photos"), error);
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        names.push_back(entry->path().filename().string());
    }
    const std::string name = NextSnapshotPath(names);
    if (name.empty()) {
        foundation::LogPrint("photos: no snapshot number left");
        return;
    }
    if (Renderer* renderer = game::GetRenderer()) {
        renderer->SaveSurfaceJpeg(surface_index, "photos/" + name);
    }
}

void WatchScreenHeight(std::int32_t screen_surface) {
    // The height of the last call; 0 until the first.
    static std::int32_t remembered_height = 0;
    Renderer* renderer = game::GetRenderer();
    if (renderer == nullptr) {
        return;
    }
    const std::int32_t h = renderer->height;
    // With heights 600, 600 and 768 in successive calls, only the third resets the surface.
    if (remembered_height != 0 && remembered_height != h) {
        if (RenderSurface* surface = renderer->Surface(screen_surface)) {
            // ResizeSurface leaves a surface alone when it already has the requested size; a width
            // of 0 makes the sizes differ. The pixels are not touched here.
            surface->width = 0;
        }
    }
    remembered_height = h;
}

}  // namespace tdm::render
