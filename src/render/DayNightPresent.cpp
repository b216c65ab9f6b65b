#include "render/DayNightPresent.h"

#include <algorithm>
#include <cstddef>

namespace tdm::render {

namespace {

constexpr std::uint32_t kTopLightLevel = kLightLevels - 1;

// The light offset of a light byte; levels above the table's last are lit as
// the last, so that a damaged light frame cannot read past the table.
inline std::uint32_t LightOffset(std::uint8_t level) {
    return std::min<std::uint32_t>(level, kTopLightLevel) * 128u;
}

struct Format555 {
    static LitChannels Light(const std::uint16_t* table, std::uint16_t c, std::uint32_t offset) {
        return LightChannels555(table, c, offset);
    }
    static std::uint16_t Average(const LitChannels& a, const LitChannels& b) { return AverageLit555(a, b); }
    static constexpr bool kIs565 = false;
};

struct Format565 {
    static LitChannels Light(const std::uint16_t* table, std::uint16_t c, std::uint32_t offset) {
        return LightChannels565(table, c, offset);
    }
    static std::uint16_t Average(const LitChannels& a, const LitChannels& b) { return AverageLit565(a, b); }
    static constexpr bool kIs565 = true;
};

// The haze entry at pos; the entry after the table's last reads 0.
inline std::uint32_t HazeAt(const std::uint8_t* haze, std::int32_t pos) {
    return pos < kHazeTableSize ? haze[pos] : 0u;
}

template <typename Format>
void PresentRows(const DayNightFrame& frame, std::uint16_t* back_buffer, std::int32_t pitch_bytes) {
    const std::int32_t rows = PresentRowCount(frame);
    const std::int32_t width = frame.width;
    const std::uint16_t* table = frame.lighting;
    const std::uint8_t* haze = frame.mode == 0 ? frame.haze : nullptr;
    const std::uint8_t* light = frame.mode == 1 ? frame.light : nullptr;
    const std::uint32_t last = static_cast<std::uint32_t>(width - 1);
    for (std::int32_t d = 0; d < rows; ++d) {
        const std::uint32_t* source = frame.world + static_cast<std::size_t>(d) * static_cast<std::size_t>(width);
        const std::uint8_t* levels =
            light != nullptr ? light + static_cast<std::size_t>(d) * static_cast<std::size_t>(width) : nullptr;
        auto* out = reinterpret_cast<std::uint16_t*>(reinterpret_cast<std::uint8_t*>(back_buffer) +
                                                     static_cast<std::ptrdiff_t>(d) * pitch_bytes);
        const auto lit = [&](std::uint32_t column, std::int32_t i) {
            const auto c = static_cast<std::uint16_t>(source[column]);
            return Format::Light(table, c, levels != nullptr ? LightOffset(levels[i]) : 0u).Sum();
        };
        std::int32_t i = 0;
        if (haze == nullptr) {
            for (; i + 1 < width; i += 2) {
                out[i] = lit(static_cast<std::uint32_t>(i), i);
                out[i + 1] = lit(static_cast<std::uint32_t>(i + 1), i + 1);
            }
        } else {
            const std::int32_t e = 32 * (d % 24);
            const std::int32_t shift = width % 256;
            for (; i + 1 < width; i += 2) {
                const std::int32_t pos = ((i - shift) & 31) + e;
                const std::uint32_t a = std::min(static_cast<std::uint32_t>(i) + HazeAt(haze, pos + 1), last);
                const std::uint32_t b = std::min(static_cast<std::uint32_t>(i) + haze[pos] + 1u, last);
                out[i] = lit(a, i);
                out[i + 1] = lit(b, i + 1);
            }
        }
        if (i < width) {  // an odd width's last pixel, unshifted
            out[i] = lit(static_cast<std::uint32_t>(i), i);
        }
    }
}

template <typename Format>
void PresentDoubled(const DayNightFrame& frame, std::uint16_t* back_buffer, std::int32_t pitch_bytes) {
    const std::int32_t rows = PresentRowCount(frame);
    const std::int32_t columns = frame.width / 2;
    const std::size_t step = static_cast<std::size_t>(frame.width & ~1);
    const std::uint16_t* table = frame.lighting;
    const std::uint8_t* haze = frame.mode == 0 ? frame.haze : nullptr;
    const std::uint8_t* light = frame.mode == 1 ? frame.light : nullptr;
    const std::uint32_t last = static_cast<std::uint32_t>(columns - 1);
    for (std::int32_t e = 0; e < rows; ++e) {
        const std::size_t row = static_cast<std::size_t>(e) * step;
        const std::uint8_t* levels = light != nullptr ? light + row : nullptr;
        auto* out0 = reinterpret_cast<std::uint16_t*>(reinterpret_cast<std::uint8_t*>(back_buffer) +
                                                      static_cast<std::ptrdiff_t>(2 * e) * pitch_bytes);
        auto* out1 = reinterpret_cast<std::uint16_t*>(reinterpret_cast<std::uint8_t*>(out0) + pitch_bytes);
        const std::int32_t haze_row = 32 * (e % 24);
        std::uint16_t interpolated = 0;
        for (std::int32_t i = 0; i < columns; ++i) {
            std::uint32_t column = static_cast<std::uint32_t>(i);
            if (haze != nullptr) {
                column = std::min(column + haze[((i - columns) & 31) + haze_row], last);
            }
            const std::size_t at = row + column;
            // The entry just before s in memory (s itself at the buffer's start).
            const std::uint32_t s = frame.world[at];
            const std::uint32_t p = at > 0 ? frame.world[at - 1] : s;
            const LitChannels cur = Format::Light(table, static_cast<std::uint16_t>(s),
                                                  levels != nullptr ? LightOffset(levels[i + 1]) : 0u);
            const LitChannels prev = Format::Light(table, static_cast<std::uint16_t>(p),
                                                   levels != nullptr ? LightOffset(levels[i]) : 0u);
            interpolated = Format::Average(cur, prev);
            const std::uint16_t whole = cur.Sum();
            out0[2 * i] = interpolated;
            out0[2 * i + 1] = whole;
            out1[2 * i] = interpolated;
            out1[2 * i + 1] = whole;
        }
        if (Format::kIs565 && light != nullptr && columns > 0) {
            out0[frame.width - 1] = interpolated;
        }
    }
}

}  // namespace

std::int32_t DayNightMode(std::int32_t weather_state, bool lights_on) {
    if (weather_state == 0) {
        return 0;
    }
    return lights_on ? 1 : 2;
}

bool ClearLightAfterPresent(std::int32_t mode, bool doubled) {
    switch (mode) {
        case 0:
            return doubled;
        case 1:
            return true;
        default:
            return false;
    }
}

std::int32_t PresentRowCount(const DayNightFrame& frame) {
    const std::int32_t rows = frame.height - frame.panel_height;
    if (rows <= 0 || frame.width <= 0) {
        return 0;
    }
    return frame.doubled != 0 ? rows / 2 : rows;
}

LitChannels LightChannels555(const std::uint16_t* table, std::uint16_t c, std::uint32_t offset) {
    return LitChannels{table[(offset + (c >> 10)) & 0xFFFFu], table[((offset + ((c >> 5) & 31u)) & 0xFFFFu) + 32],
                       table[((offset + (c & 31u)) & 0xFFFFu) + 64]};
}

LitChannels LightChannels565(const std::uint16_t* table, std::uint16_t c, std::uint32_t offset) {
    return LitChannels{table[(offset + (c >> 11)) & 0xFFFFu], table[((offset + ((c >> 5) & 63u)) & 0xFFFFu) + 32],
                       table[((offset + (c & 31u)) & 0xFFFFu) + 96]};
}

std::uint16_t AverageLit555(const LitChannels& a, const LitChannels& b) {
    const std::uint32_t green = (((static_cast<std::uint32_t>(a.green) + b.green) >> 6) << 5) & 0x3FFu;
    const std::uint32_t blue = ((static_cast<std::uint32_t>(a.blue) + b.blue) >> 1) & 0x1Fu;
    const std::uint32_t red = (((static_cast<std::uint32_t>(a.red) + b.red) >> 11) << 10) & 0x7FFFu;
    return static_cast<std::uint16_t>(green | blue | red);
}

std::uint16_t AverageLit565(const LitChannels& a, const LitChannels& b) {
    const std::uint32_t green = (((static_cast<std::uint32_t>(a.green) + b.green) >> 6) << 5) & 0x7FFu;
    const std::uint32_t blue = ((static_cast<std::uint32_t>(a.blue) + b.blue) >> 1) & 0x1Fu;
    const std::uint32_t red = ((a.red >> 1) + (b.red >> 1)) & 0xF800u;
    return static_cast<std::uint16_t>(green | blue | red);
}

void PresentRows555(const DayNightFrame& frame, std::uint16_t* back_buffer, std::int32_t pitch_bytes) {
    PresentRows<Format555>(frame, back_buffer, pitch_bytes);
}

void PresentRows565(const DayNightFrame& frame, std::uint16_t* back_buffer, std::int32_t pitch_bytes) {
    PresentRows<Format565>(frame, back_buffer, pitch_bytes);
}

void PresentDoubled555(const DayNightFrame& frame, std::uint16_t* back_buffer, std::int32_t pitch_bytes) {
    PresentDoubled<Format555>(frame, back_buffer, pitch_bytes);
}

void PresentDoubled565(const DayNightFrame& frame, std::uint16_t* back_buffer, std::int32_t pitch_bytes) {
    PresentDoubled<Format565>(frame, back_buffer, pitch_bytes);
}

void PresentDayNight(const DayNightFrame& frame, std::uint16_t* back_buffer, std::int32_t pitch_bytes) {
    if (PresentRowCount(frame) == 0 || (frame.doubled != 0 && frame.width < 2)) {
        return;
    }
    if (frame.doubled != 0) {
        (frame.rgb555 != 0 ? PresentDoubled555 : PresentDoubled565)(frame, back_buffer, pitch_bytes);
    } else {
        (frame.rgb555 != 0 ? PresentRows555 : PresentRows565)(frame, back_buffer, pitch_bytes);
    }
}

}  // namespace tdm::render
