// The game window's two hot paths beside SDL doing the same work by hand, on
// SDL's offscreen video driver, in the same run:
// - presenting an 800 x 600 RGB565 frame (UploadFrame16) beside the texture
//   update, clear, copy into the letterboxed rectangle and present written
//   inline on the same renderer (target: within 1.1x);
// - draining 1,000 queued mouse events into mouse records beside taking the
//   same events out of SDL's queue with SDL_PeepEvents (target: within 1.5x).
#include <SDL3/SDL.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "CompareWithReference.h"
#include "context/GameContext.h"
#include "platform/SdlWindow.h"
#include "render/Renderer.h"
#include "ui/sdl/SdlInputBackend.h"

namespace {

using namespace tdm;

// Keeps the window and the registered renderer alive for one benchmark. Each benchmark declares it
// first, so it is destroyed last, after the locals that use the window.
struct Window {
    Window() {
        // The driver hint has to come before EnsureVideo, because SDL reads it when the video
        // subsystem starts. Set later, it would not change a driver that is already running.
        SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "offscreen");
        platform::EnsureVideo();
        window = platform::CreateGameWindow(800, 600, "Lidoria");
        renderer.width = 800;
        renderer.height = 600;
        renderer.window = window;
        game::SetRenderer(&renderer);
    }
    ~Window() {
        // The renderer is a member of this object, so it is unregistered before it goes away.
        // Otherwise the game would keep a pointer to a destroyed renderer.
        game::SetRenderer(nullptr);
        platform::DestroyGameWindow();
    }
    SDL_Window* window = nullptr;
    render::Renderer renderer;
};

std::vector<std::uint16_t> Frame() {
    std::vector<std::uint16_t> pixels(800 * 600);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // The multiplication scatters neighbouring indices, and the cast keeps bits 7 to 22 of the
        // product, so the frame is varied but the same on every run. Pixel 0 is 0; for pixel 1,
        // 2654435761 >> 7 is 20737779, whose low 16 bits are 28403.
        pixels[i] = static_cast<std::uint16_t>(i * 2654435761u >> 7);
    }
    return pixels;
}

void UploadFrame16Beside(benchmark::State& state) {
    Window window;
    const std::vector<std::uint16_t> pixels = Frame();
    SDL_Renderer* renderer = platform::GetPresenterRenderer(window.window);
    if (renderer == nullptr) {
        state.SkipWithError("no presenter renderer");
        return;
    }
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, 800, 600);
    // With no blending and nearest scaling, the reference is a plain copy without alpha work or
    // filtering.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture, SDL_SCALEMODE_NEAREST);
    // 1600 is the pitch in bytes: 800 pixels of 2 bytes each. Both sides read the same pixel
    // buffer.
    CompareWithReference(
        state, [&] { return platform::UploadFrame16(pixels.data(), 1600, 800, 600, 0); },
        [&] {
            SDL_UpdateTexture(texture, nullptr, pixels.data(), 1600);
            int w = 0, h = 0;
            SDL_GetCurrentRenderOutputSize(renderer, &w, &h);
            const SDL_FRect rect = platform::FitPresentRect(800, 600, w, h);
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            // The clear paints the whole output black first, because the fitted rectangle may
            // leave bars that the texture does not cover.
            SDL_RenderClear(renderer);
            SDL_RenderTexture(renderer, texture, nullptr, &rect);
            return SDL_RenderPresent(renderer);
        },
        1.1, "UploadFrame16 within 1.1x of SDL's update, render and present");
    // Freed here, while the window still exists; the Window destructor runs only when the function
    // returns.
    SDL_DestroyTexture(texture);
}
BENCHMARK(UploadFrame16Beside)->Unit(benchmark::kMicrosecond);

// 1,000 mouse events of the game window: motions, left and right presses and
// releases and wheel notches.
void PushMouseEvents(std::uint32_t window_id) {
    for (int i = 0; i < 1000; ++i) {
        SDL_Event event{};
        // The remainder gives 250 events of each kind: motion, press, release and wheel.
        switch (i % 4) {
            case 0:
                event.type = SDL_EVENT_MOUSE_MOTION;
                event.motion.windowID = window_id;
                event.motion.x = static_cast<float>(i % 800);
                event.motion.y = static_cast<float>(i % 600);
                break;
            case 1:
            case 2:
                event.type = i % 4 == 1 ? SDL_EVENT_MOUSE_BUTTON_DOWN : SDL_EVENT_MOUSE_BUTTON_UP;
                event.button.windowID = window_id;
                // The index is divided by 4 so that a press and the release after it name the same
                // button: events 1 and 2 are left, 5 and 6 right, 9 and 10 left again.
                event.button.button = (i / 4) % 2 == 0 ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT;
                event.button.x = 100;
                event.button.y = 100;
                break;
            default:
                event.type = SDL_EVENT_MOUSE_WHEEL;
                event.wheel.windowID = window_id;
                event.wheel.y = 1.0f;
                break;
        }
        SDL_PushEvent(&event);
    }
}

void DrainMouseEventsBeside(benchmark::State& state) {
    Window window;
    ui::sdl::SdlInputBackend backend;
    backend.Init();
    const std::uint32_t id = platform::GameWindowId();
    std::vector<SDL_Event> events(1000);
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{};
    Clock::duration reference{};
    // Only the two drains are timed by hand. Filling the queue and flushing the backend fall
    // outside both spans, so the result is in the counters; the benchmark's own time per iteration
    // includes that extra work.
    for (auto _ : state) {
        PushMouseEvents(id);
        const Clock::time_point start = Clock::now();
        backend.DrainInputEvents();
        ours += Clock::now() - start;
        benchmark::DoNotOptimize(backend.MouseQueue().size());
        backend.Flush(false);
        PushMouseEvents(id);
        const Clock::time_point middle = Clock::now();
        // The type range spans all four kinds that PushMouseEvents queues, and SDL_GETEVENT
        // removes the events it returns, so they do not stay behind for the next iteration's
        // drain.
        const int got = SDL_PeepEvents(events.data(), 1000, SDL_GETEVENT, SDL_EVENT_WINDOW_MOUSE_LEAVE,
                                       SDL_EVENT_MOUSE_WHEEL);
        reference += Clock::now() - middle;
        benchmark::DoNotOptimize(got);
    }
    const double calls = static_cast<double>(state.iterations());
    const double ours_us = std::chrono::duration<double, std::micro>(ours).count() / calls;
    const double reference_us = std::chrono::duration<double, std::micro>(reference).count() / calls;
    // A reference time of zero gives a ratio of 0 instead of a division by zero. As an example, 30
    // us against 24 us gives 1.25, which meets the 1.5 target.
    const double ratio = reference_us > 0.0 ? ours_us / reference_us : 0.0;
    state.counters["ours_us"] = ours_us;
    state.counters["reference_us"] = reference_us;
    state.counters["ratio"] = ratio;
    state.counters["target_ratio"] = 1.5;
    state.SetLabel(std::string(ratio <= 1.5 ? "meets" : "MISSES") +
                   " target: draining 1,000 mouse events within 1.5x of SDL_PeepEvents of them");
}
BENCHMARK(DrainMouseEventsBeside)->Unit(benchmark::kMicrosecond);

}  // namespace
