// The rain drops: scattered over the map view, moved once per drawn frame
// while the world runs, and blended halfway toward white into the back
// buffer. 8000 positions are stored; larger screens reuse them with fixed
// offsets of 337 columns and 211 rows per further batch of 8000.
#include <algorithm>

#include "foundation/Counter.h"
#include "foundation/GameRandom.h"
#include "weather/Weather.h"
#include "weather/WeatherCounters.h"
#include "weather/WeatherServices.h"
#include "weather/Weather_internal.h"

namespace tdm::weather {

namespace detail {
foundation::Counter g_randomize_rain_drops{kCounterRandomizeRainDrops};
foundation::Counter g_draw_rain{kCounterDrawRain};
}  // namespace detail

namespace {

std::array<RainDrop, kRainDropCount> g_drops{};

constexpr std::int32_t kMaxDrops = 64000;

bool IsRaining(std::uint32_t state) {
    return state == kLightRain || state == kHeavyRain || state == kThunderstorm;
}

}  // namespace

std::span<RainDrop, kRainDropCount> RainDrops() { return g_drops; }

std::int32_t RainDropCount(std::uint32_t state, std::int32_t width, std::int32_t height) {
    const std::int64_t light = state == kLightRain ? 1 : 2;
    const std::int64_t base = (height <= 600 ? 2000 : 4000) * light;
    std::int64_t count = base;
    if (width > 0 && height > 0) {
        count = std::max(base, 2000 * light * width * height / 480000);
    }
    return static_cast<std::int32_t>(std::min<std::int64_t>(count, kMaxDrops));
}

void Weather::RandomizeRainDrops() {
    detail::g_randomize_rain_drops.Bump();
    const WeatherMapView* view = GetWeatherMapView();
    if (view == nullptr) {
        return;
    }
    const std::int32_t width = view->Width();
    const std::int32_t height = view->Height();
    if (width <= 0 || height <= 0) {
        return;
    }
    for (RainDrop& drop : g_drops) {
        drop.y = foundation::GameRand() % height;
        drop.x = foundation::GameRand() % width;
    }
}

void Weather::DrawRain() {
    detail::g_draw_rain.Bump();
    WeatherFrame* frame = GetWeatherFrame();
    const WeatherMapView* view = GetWeatherMapView();
    if (!IsRaining(state) || frame == nullptr || view == nullptr) {
        return;
    }
    const std::int32_t width = view->Width();
    const std::int32_t height = view->Height();
    std::uint32_t* pixels = frame->BackBuffer();
    const std::int64_t row_pixels = frame->RowPixels();
    if (width <= 0 || height < 3 || pixels == nullptr || row_pixels < width) {
        return;
    }
    const bool heavy = state != kLightRain;
    const std::int32_t count = RainDropCount(state, width, height);
    const std::uint32_t half = frame->Is555() ? 0x3DEFu : 0x7BEFu;
    const std::int32_t fall_rows = height - 2;
    const std::int32_t pixels_down = heavy ? 3 : 2;
    const auto draw = [&](std::int32_t x, std::int32_t y) {
        for (std::int32_t k = 0; k < pixels_down; ++k) {
            const std::int32_t row = y + k;
            if (row < 0 || row >= height || x < 0 || x >= width) {
                continue;
            }
            std::uint32_t& word = pixels[row * row_pixels + x];
            const std::uint32_t colour = ((word & 0xFFFFu) >> 1 & half) + half;
            word = (word & 0xFFFF0000u) | (colour & 0xFFFFu);
        }
    };
    const bool paused = detail::ClockPaused();
    const std::int32_t stored = std::min<std::int32_t>(count, kRainDropCount);
    const std::int32_t dx = heavy ? 2 : 1;
    const std::int32_t dy = heavy ? 14 : 8;
    for (std::int32_t i = 0; i < stored; ++i) {
        RainDrop& drop = g_drops[static_cast<std::size_t>(i)];
        if (!paused) {
            drop.x = static_cast<std::int32_t>((static_cast<std::int64_t>(drop.x) + dx) % width);
            drop.y = static_cast<std::int32_t>((static_cast<std::int64_t>(drop.y) + dy) % fall_rows);
        }
        draw(drop.x, drop.y);
    }
    for (std::int32_t i = static_cast<std::int32_t>(kRainDropCount); i < count; ++i) {
        const std::int64_t batch = i / static_cast<std::int32_t>(kRainDropCount);
        const RainDrop& drop = g_drops[static_cast<std::size_t>(i) % kRainDropCount];
        draw(static_cast<std::int32_t>((batch * 337 + drop.x) % width),
             static_cast<std::int32_t>((batch * 211 + drop.y) % fall_rows));
    }
}

}  // namespace tdm::weather
