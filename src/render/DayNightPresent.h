// The day-night present: the world buffer's colour halves lit into the 16-bit
// back buffer, with light levels at night and heat haze in the heat of the day.
//
// The weather's lighting table holds, for each of 18 light levels, 128
// pre-shifted channel values: a lit colour is the sum of its red, green and
// blue entries. In haze mode (mode 0) every pixel takes its colour from a
// column shifted by the haze table (768 byte offsets, 24 rows of 32); in mode
// 1 each pixel's light level comes from the 8-bit light buffer; in mode 2
// every pixel is lit at level 0. At zoom level 0 the world buffer holds a
// half-resolution world that the present doubles, interpolating every even
// output column.
//
// The present reads only inside its buffers: haze offsets that reach past a
// row read the row's last meaningful entry, the last haze entry's neighbour
// reads 0, and light levels above 17 are lit as level 17. Buffers are the
// caller's; main thread (any thread for separate buffers).
#pragma once

#include <cstdint>

namespace tdm::render {

// The light levels of the lighting table, 128 entries each.
inline constexpr std::int32_t kLightLevels = 18;
inline constexpr std::int32_t kLightingTableSize = kLightLevels * 128;
// The haze table: 24 rows of 32 byte offsets.
inline constexpr std::int32_t kHazeTableSize = 768;

struct DayNightFrame {
    std::int32_t mode = 0;  // 0 haze, 1 light levels, 2 level 0 throughout
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t panel_height = 0;
    std::uint8_t rgb555 = 0;
    std::uint8_t doubled = 0;  // zoom level 0
    // Row step width (rounded down to even when doubled); height rows.
    const std::uint32_t* world = nullptr;
    // Light levels 0-17, same row step; read in mode 1 only.
    const std::uint8_t* light = nullptr;
    const std::uint16_t* lighting = nullptr;  // kLightingTableSize entries
    const std::uint8_t* haze = nullptr;       // kHazeTableSize entries or null; read in mode 0 only
};

// The three table entries of a colour, each already in its output position.
struct LitChannels {
    std::uint16_t red = 0;
    std::uint16_t green = 0;
    std::uint16_t blue = 0;

    std::uint16_t Sum() const { return static_cast<std::uint16_t>(red + green + blue); }
};

// 0 for weather state 0; otherwise 1 with the lights setting on, else 2.
std::int32_t DayNightMode(std::int32_t weather_state, bool lights_on);
// Whether the light buffer is cleared (and the world redrawn) after a
// present: mode 0 when doubled, mode 1 always, mode 2 never.
bool ClearLightAfterPresent(std::int32_t mode, bool doubled);
// Rows to present: height less the panel, halved when doubled; 0 when that
// or the width is not positive.
std::int32_t PresentRowCount(const DayNightFrame& frame);

// The channel entries of colour c at light offset (level x 128).
LitChannels LightChannels555(const std::uint16_t* table, std::uint16_t c, std::uint32_t offset);
LitChannels LightChannels565(const std::uint16_t* table, std::uint16_t c, std::uint32_t offset);
// The channel-wise average of two lit colours.
std::uint16_t AverageLit555(const LitChannels& a, const LitChannels& b);
std::uint16_t AverageLit565(const LitChannels& a, const LitChannels& b);

// Lights the world into the back buffer (pitch in bytes) through the variant
// of the frame's doubled flag and pixel format; nothing when no row is to be
// presented, or when doubled and narrower than 2 pixels.
void PresentDayNight(const DayNightFrame& frame, std::uint16_t* back_buffer, std::int32_t pitch_bytes);
void PresentRows555(const DayNightFrame& frame, std::uint16_t* back_buffer, std::int32_t pitch_bytes);
void PresentRows565(const DayNightFrame& frame, std::uint16_t* back_buffer, std::int32_t pitch_bytes);
void PresentDoubled555(const DayNightFrame& frame, std::uint16_t* back_buffer, std::int32_t pitch_bytes);
void PresentDoubled565(const DayNightFrame& frame, std::uint16_t* back_buffer, std::int32_t pitch_bytes);

}  // namespace tdm::render
