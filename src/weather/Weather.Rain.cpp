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

// Where one drop of the frame being drawn lands: its top pixel and how many
// of its pixels lie inside the view.
struct DropPlace {
    std::uint32_t offset;
    std::uint32_t rows;
};
std::array<DropPlace, 64000> g_places{};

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

namespace detail {

void ScatterRainDrops() {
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

}  // namespace detail

void Weather::RandomizeRainDrops() {
    detail::g_randomize_rain_drops.Bump();
    detail::ScatterRainDrops();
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
    if (width <= 0 || height < 3 || pixels == nullptr || row_pixels < width ||
        static_cast<std::int64_t>(height) * row_pixels > static_cast<std::int64_t>(UINT32_MAX)) {
        return;
    }
    const bool heavy = state != kLightRain;
    const std::int32_t count = RainDropCount(state, width, height);
    const std::uint32_t half = frame->Is555() ? 0x3DEFu : 0x7BEFu;
    const std::int32_t fall_rows = height - 2;
    const std::int32_t pixels_down = heavy ? 3 : 2;
    const bool paused = detail::ClockPaused();
    const std::int32_t stored = std::min<std::int32_t>(count, kRainDropCount);
    const std::int32_t dx = heavy ? 2 : 1;
    const std::int32_t dy = heavy ? 14 : 8;

    // First the drops' places, then the pixels: the pixels lie all over a
    // large frame, so each is fetched ahead of its blend. Two drops on one
    // pixel blend it twice in either order, so the order changes nothing.
    const auto place = [&](std::int32_t i, std::int32_t x, std::int32_t y) {
        std::int32_t rows = std::min(pixels_down, height - y);
        if (y < 0 || x < 0 || x >= width) {
            rows = 0;  // only scattered drops not yet moved can lie outside the view
        }
        g_places[static_cast<std::size_t>(i)] = {static_cast<std::uint32_t>(y * row_pixels + x),
                                                 static_cast<std::uint32_t>(std::max(rows, 0))};
    };
    // Moving a drop in the view wraps it at most once, so the wrap is a
    // subtraction; a drop outside the view (the view changed size since the
    // scatter) takes the remainder as it is.
    const bool short_steps = width > dx && fall_rows > dy;
    for (std::int32_t i = 0; i < stored; ++i) {
        RainDrop& drop = g_drops[static_cast<std::size_t>(i)];
        if (!paused) {
            if (short_steps && drop.x >= 0 && drop.x < width && drop.y >= 0 && drop.y < fall_rows) {
                drop.x += dx;
                drop.x -= drop.x >= width ? width : 0;
                drop.y += dy;
                drop.y -= drop.y >= fall_rows ? fall_rows : 0;
            } else {
                drop.x = static_cast<std::int32_t>((static_cast<std::int64_t>(drop.x) + dx) % width);
                drop.y = static_cast<std::int32_t>((static_cast<std::int64_t>(drop.y) + dy) % fall_rows);
            }
        }
        place(i, drop.x, drop.y);
    }
    // Each further batch of stored drops is shifted by its own offsets,
    // again wrapped by one subtraction for drops inside the view.
    const std::uint32_t columns = static_cast<std::uint32_t>(width);
    const std::uint32_t rows = static_cast<std::uint32_t>(fall_rows);
    constexpr std::int32_t kBatch = static_cast<std::int32_t>(kRainDropCount);
    for (std::int32_t first = kBatch; first < count; first += kBatch) {
        const std::uint32_t batch = static_cast<std::uint32_t>(first / kBatch);
        const std::uint32_t shift_x = batch * 337u % columns;
        const std::uint32_t shift_y = batch * 211u % rows;
        const std::int32_t last = std::min(count, first + kBatch);
        for (std::int32_t i = first; i < last; ++i) {
            const RainDrop& drop = g_drops[static_cast<std::size_t>(i - first)];
            if (drop.x < 0 || drop.y < 0) {
                place(i, -1, 0);
                continue;
            }
            const std::uint32_t x = static_cast<std::uint32_t>(drop.x);
            const std::uint32_t y = static_cast<std::uint32_t>(drop.y);
            std::uint32_t column;
            std::uint32_t row;
            if (x < columns && y < rows) {
                column = x + shift_x;
                column -= column >= columns ? columns : 0;
                row = y + shift_y;
                row -= row >= rows ? rows : 0;
            } else {
                column = (batch * 337u + x) % columns;
                row = (batch * 211u + y) % rows;
            }
            place(i, static_cast<std::int32_t>(column), static_cast<std::int32_t>(row));
        }
    }
    constexpr std::int32_t kAhead = 24;
    for (std::int32_t i = 0; i < count; ++i) {
        if (i + kAhead < count) {
            const DropPlace& ahead = g_places[static_cast<std::size_t>(i + kAhead)];
            __builtin_prefetch(pixels + ahead.offset, 1);
            __builtin_prefetch(pixels + ahead.offset + row_pixels, 1);
            __builtin_prefetch(pixels + ahead.offset + 2 * row_pixels, 1);
        }
        const DropPlace& here = g_places[static_cast<std::size_t>(i)];
        std::uint32_t* word = pixels + here.offset;
        for (std::uint32_t k = 0; k < here.rows; ++k, word += row_pixels) {
            const std::uint32_t colour = (((*word & 0xFFFFu) >> 1) & half) + half;
            *word = (*word & 0xFFFF0000u) | colour;
        }
    }
}

}  // namespace tdm::weather
