/*
 * Turns world colours into 16-bit output by replacing each colour with the sum of three
 * pre-shifted entries from a lighting table. PresentDayNight chooses an entry point by zoom and
 * pixel format, and Dispatch then chooses light, haze or neither from the frame's mode, so that
 * the pixel loops are compiled without those tests. The row loops write one pixel per world entry,
 * while the doubled loops write a block of 2 x 2 whose left half is averaged with the entry
 * before. Nothing is kept between calls, and only the back buffer is written.
 */
#include "render/DayNightPresent.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace tdm::render {

namespace {

constexpr std::uint32_t kTopLightLevel = kLightLevels - 1;

// The light offset of every light byte; levels above the table's last are lit
// as the last, so that a damaged light frame cannot read past the table.
struct LightOffsets {
    std::uint16_t of[256];
    constexpr LightOffsets() : of() {
        for (std::uint32_t level = 0; level < 256; ++level) {
            // Level 5 gives offset 640; level 17 gives 2,176, and so does a damaged level such as
            // 200.
            of[level] = static_cast<std::uint16_t>((level < kTopLightLevel ? level : kTopLightLevel) * 128u);
        }
    }
};
constexpr LightOffsets kLightOffsets;

// With the light offset at most 17 x 128 and channel values below 64, every
// index stays below the 2,304 entries of the table, so the 16-bit wrap of the
// index never takes effect and the lookups read the level's entries directly.
struct Format555 {
    // Red entries start at 0, green at 32 and blue at 64 within a level. Colour 0x1234 splits into
    // 4, 17 and 20 and so reads entries 4, 49 and 84.
    static LitChannels Channels(const std::uint16_t* t, std::uint32_t c) {
        return LitChannels{t[c >> 10], t[32 + ((c >> 5) & 31u)], t[64 + (c & 31u)]};
    }
    static std::uint16_t Sum(const std::uint16_t* t, std::uint32_t c) {
        // The same value as Channels(t, c).Sum(), for the row loops, which need no separate
        // channels.
        return static_cast<std::uint16_t>(t[c >> 10] + t[32 + ((c >> 5) & 31u)] + t[64 + (c & 31u)]);
    }
    static std::uint16_t Average(const LitChannels& a, const LitChannels& b) { return AverageLit555(a, b); }
    static constexpr bool kIs565 = false;
};

struct Format565 {
    // Green has 64 values here, which moves blue up to 96. Colour 0x1234 splits into 2, 17 and 20
    // and so reads entries 2, 49 and 116.
    static LitChannels Channels(const std::uint16_t* t, std::uint32_t c) {
        return LitChannels{t[c >> 11], t[32 + ((c >> 5) & 63u)], t[96 + (c & 31u)]};
    }
    static std::uint16_t Sum(const std::uint16_t* t, std::uint32_t c) {
        return static_cast<std::uint16_t>(t[c >> 11] + t[32 + ((c >> 5) & 63u)] + t[96 + (c & 31u)]);
    }
    static std::uint16_t Average(const LitChannels& a, const LitChannels& b) { return AverageLit565(a, b); }
    static constexpr bool kIs565 = true;
};

// The haze entry at pos; the entry after the table's last reads 0.
inline std::uint32_t HazeAt(const std::uint8_t* haze, std::int32_t pos) {
    return pos < kHazeTableSize ? haze[pos] : 0u;
}

inline std::uint16_t* OutputRow(std::uint16_t* back_buffer, std::int32_t row, std::int32_t pitch_bytes) {
    // The pitch counts bytes, not pixels, so the step is made on a byte pointer before casting
    // back.
    return reinterpret_cast<std::uint16_t*>(reinterpret_cast<std::uint8_t*>(back_buffer) +
                                            static_cast<std::ptrdiff_t>(row) * pitch_bytes);
}

// The table entries of light byte i of the row (level 0 without light).
template <bool kLight>
inline const std::uint16_t* LevelTable(const std::uint16_t* table, const std::uint8_t* levels, std::int32_t i) {
    if constexpr (kLight) {
        return table + kLightOffsets.of[levels[i]];
    } else {
        (void)levels;
        (void)i;
        return table;
    }
}

template <typename Format, bool kLight, bool kHaze>
void PresentRowsOf(const DayNightFrame& frame, std::uint16_t* back_buffer, std::int32_t pitch_bytes) {
    const std::int32_t rows = PresentRowCount(frame);
    const std::int32_t width = frame.width;
    const std::uint16_t* table = frame.lighting;
    const std::uint32_t last = static_cast<std::uint32_t>(width - 1);
    for (std::int32_t d = 0; d < rows; ++d) {
        // Rows step by the full width here, odd or not, unlike in the doubled present.
        const std::size_t base = static_cast<std::size_t>(d) * static_cast<std::size_t>(width);
        const std::uint32_t* source = frame.world + base;
        const std::uint8_t* levels = kLight ? frame.light + base : nullptr;
        std::uint16_t* out = OutputRow(back_buffer, d, pitch_bytes);
        std::int32_t i = 0;
        if constexpr (kHaze) {
            // The row's 32 offsets and the one after them (the next row's
            // first, or 0 after the table's last entry).
            const std::int32_t e = 32 * (d % 24);
            std::uint8_t haze[33];
            std::memcpy(haze, frame.haze + e, 32);
            // Needed because k + 1 below reaches 32 when k is 31. In the table's last row e is
            // 736, so the index is 768 and the value 0.
            haze[32] = static_cast<std::uint8_t>(HazeAt(frame.haze, e + 32));
            // Aligns the pattern to the row's right end: as 256 is a multiple of 32, k is (i -
            // width) modulo 32. At width 1000 the shift is 232 and column 0 starts at k = 24.
            const std::int32_t shift = width % 256;
            // Offsets reach at most 256 columns: up to `safe` no column needs
            // holding to the row's end.
            const std::int32_t safe = width - 257;
            // Runs without the min while even the largest offset stays in the row. At width 640
            // safe is 383, so the last pair starts at 380 and reads column 380 + 255 + 1 = 636 at
            // most. Below a width of 259 the loop does not run at all.
            for (; i + 1 < safe; i += 2) {
                const std::int32_t k = (i - shift) & 31;
                // The two offsets of a pair are swapped: the first pixel takes the later entry and
                // the second the earlier. With k = 0, output column 0 reads column haze[1] and
                // column 1 reads 1 + haze[0].
                const std::uint32_t a = static_cast<std::uint32_t>(i) + haze[k + 1];
                const std::uint32_t b = static_cast<std::uint32_t>(i) + haze[k] + 1u;
                out[i] = Format::Sum(LevelTable<kLight>(table, levels, i), source[a] & 0xFFFFu);
                out[i + 1] = Format::Sum(LevelTable<kLight>(table, levels, i + 1), source[b] & 0xFFFFu);
            }
            // Goes on from the same i with every source column held to the row. At width 640,
            // column 638 with an offset of 5 would read 643, in the next row, and reads 639
            // instead.
            for (; i + 1 < width; i += 2) {
                const std::int32_t k = (i - shift) & 31;
                const std::uint32_t a = std::min(static_cast<std::uint32_t>(i) + haze[k + 1], last);
                const std::uint32_t b = std::min(static_cast<std::uint32_t>(i) + haze[k] + 1u, last);
                out[i] = Format::Sum(LevelTable<kLight>(table, levels, i), source[a] & 0xFFFFu);
                out[i + 1] = Format::Sum(LevelTable<kLight>(table, levels, i + 1), source[b] & 0xFFFFu);
            }
        } else {
            for (; i + 1 < width; i += 2) {
                out[i] = Format::Sum(LevelTable<kLight>(table, levels, i), source[i] & 0xFFFFu);
                out[i + 1] = Format::Sum(LevelTable<kLight>(table, levels, i + 1), source[i + 1] & 0xFFFFu);
            }
        }
        if (i < width) {  // an odd width's last pixel, unshifted
            out[i] = Format::Sum(LevelTable<kLight>(table, levels, i), source[i] & 0xFFFFu);
        }
    }
}

template <typename Format, bool kLight, bool kHaze>
void PresentDoubledOf(const DayNightFrame& frame, std::uint16_t* back_buffer, std::int32_t pitch_bytes) {
    const std::int32_t rows = PresentRowCount(frame);
    const std::int32_t columns = frame.width / 2;
    // Twice the column count: a width of 641 gives 320 columns and a step of 640. Only the first
    // half of each world row is shown.
    const std::size_t step = static_cast<std::size_t>(frame.width & ~1);
    const std::uint16_t* table = frame.lighting;
    const std::uint32_t last = static_cast<std::uint32_t>(columns - 1);
    for (std::int32_t e = 0; e < rows; ++e) {
        const std::size_t row = static_cast<std::size_t>(e) * step;
        const std::uint8_t* levels = kLight ? frame.light + row : nullptr;
        std::uint16_t* out0 = OutputRow(back_buffer, 2 * e, pitch_bytes);
        std::uint16_t* out1 = OutputRow(back_buffer, 2 * e + 1, pitch_bytes);
        const std::int32_t haze_row = 32 * (e % 24);
        // Declared outside the column loop because the row's last average is used again after it.
        std::uint16_t interpolated = 0;
        for (std::int32_t i = 0; i < columns; ++i) {
            std::uint32_t column = static_cast<std::uint32_t>(i);
            if constexpr (kHaze) {
                // Holds the column to the shown half of the row, as the entries beyond it are not
                // part of the picture.
                column = std::min(column + frame.haze[((i - columns) & 31) + haze_row], last);
            }
            const std::size_t at = row + column;
            // The entry just before s in memory (s itself at the buffer's start).
            const std::uint32_t s = frame.world[at];
            // For column 0 this is the end of the row before: with a step of 640, row 1 reads
            // entry 639. Only the very first entry has none before it.
            const std::uint32_t p = at > 0 ? frame.world[at - 1] : s;
            // The two colours are lit by neighbouring light bytes, i + 1 for the current one and i
            // for the previous. In the last column i + 1 equals columns, which is still inside the
            // row's step of 2 x columns.
            const LitChannels cur = Format::Channels(LevelTable<kLight>(table, levels, i + 1), s & 0xFFFFu);
            const LitChannels prev = Format::Channels(LevelTable<kLight>(table, levels, i), p & 0xFFFFu);
            interpolated = Format::Average(cur, prev);
            const std::uint16_t whole = cur.Sum();
            out0[2 * i] = interpolated;
            out0[2 * i + 1] = whole;
            out1[2 * i] = interpolated;
            out1[2 * i + 1] = whole;
        }
        // Only the upper output row is touched. At width 640 this replaces the unaveraged colour
        // in column 639; at width 641 it fills column 640, which the loop does not reach.
        if (Format::kIs565 && kLight && columns > 0) {
            out0[frame.width - 1] = interpolated;
        }
    }
}

// The variant of the frame's mode: the haze table only in mode 0, the light
// buffer only in mode 1.
template <typename Format, template <typename, bool, bool> class Kernel>
void Dispatch(const DayNightFrame& frame, std::uint16_t* back_buffer, std::int32_t pitch_bytes) {
    // A mode whose buffer is null falls through to the last variant, which lights every pixel at
    // level 0 and shifts nothing.
    if (frame.mode == 1 && frame.light != nullptr) {
        Kernel<Format, true, false>::Run(frame, back_buffer, pitch_bytes);
    } else if (frame.mode == 0 && frame.haze != nullptr) {
        Kernel<Format, false, true>::Run(frame, back_buffer, pitch_bytes);
    } else {
        Kernel<Format, false, false>::Run(frame, back_buffer, pitch_bytes);
    }
}

// Wraps the function template in a struct, since Dispatch takes its kernel as a template template
// parameter and a function template cannot be passed as one.
template <typename Format, bool kLight, bool kHaze>
struct RowsKernel {
    static void Run(const DayNightFrame& f, std::uint16_t* b, std::int32_t p) { PresentRowsOf<Format, kLight, kHaze>(f, b, p); }
};
template <typename Format, bool kLight, bool kHaze>
struct DoubledKernel {
    static void Run(const DayNightFrame& f, std::uint16_t* b, std::int32_t p) {
        PresentDoubledOf<Format, kLight, kHaze>(f, b, p);
    }
};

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
    // Rounds down: 381 rows above the panel give 190 doubled rows, and the last output row is not
    // written.
    return frame.doubled != 0 ? rows / 2 : rows;
}

// The general form of Format555::Channels, with the offset added and wrapped to 16 bits before the
// channel's base is added. The offset is not held to level 17 here, so the caller must pass one
// inside the table.
LitChannels LightChannels555(const std::uint16_t* table, std::uint16_t c, std::uint32_t offset) {
    return LitChannels{table[(offset + (c >> 10)) & 0xFFFFu], table[((offset + ((c >> 5) & 31u)) & 0xFFFFu) + 32],
                       table[((offset + (c & 31u)) & 0xFFFFu) + 64]};
}

LitChannels LightChannels565(const std::uint16_t* table, std::uint16_t c, std::uint32_t offset) {
    return LitChannels{table[(offset + (c >> 11)) & 0xFFFFu], table[((offset + ((c >> 5) & 63u)) & 0xFFFFu) + 32],
                       table[((offset + (c & 31u)) & 0xFFFFu) + 96]};
}

std::uint16_t AverageLit555(const LitChannels& a, const LitChannels& b) {
    // Shifting down by 6 and back up by 5 halves the sum and drops the half bit, which would
    // otherwise land in blue. Greens 1 and 2, stored as 0x20 and 0x40, add up to 0x60 and give
    // 0x20, that is 1.
    const std::uint32_t green = (((static_cast<std::uint32_t>(a.green) + b.green) >> 6) << 5) & 0x3FFu;
    const std::uint32_t blue = ((static_cast<std::uint32_t>(a.blue) + b.blue) >> 1) & 0x1Fu;
    const std::uint32_t red = (((static_cast<std::uint32_t>(a.red) + b.red) >> 11) << 10) & 0x7FFFu;
    return static_cast<std::uint16_t>(green | blue | red);
}

std::uint16_t AverageLit565(const LitChannels& a, const LitChannels& b) {
    const std::uint32_t green = (((static_cast<std::uint32_t>(a.green) + b.green) >> 6) << 5) & 0x7FFu;
    const std::uint32_t blue = ((static_cast<std::uint32_t>(a.blue) + b.blue) >> 1) & 0x1Fu;
    // Each red is halved before adding, and its half bit survives in bit 10 until the mask. Reds 1
    // and 1 give 0x400 + 0x400 = 0x800, still 1; reds 1 and 2 give 0xC00, which the mask cuts to
    // 1.
    const std::uint32_t red = ((a.red >> 1) + (b.red >> 1)) & 0xF800u;
    return static_cast<std::uint16_t>(green | blue | red);
}

// When this or its three siblings are called directly, frame.doubled must agree with the variant,
// because the row count is halved by that flag and not by the function chosen.
void PresentRows555(const DayNightFrame& frame, std::uint16_t* back_buffer, std::int32_t pitch_bytes) {
    Dispatch<Format555, RowsKernel>(frame, back_buffer, pitch_bytes);
}

void PresentRows565(const DayNightFrame& frame, std::uint16_t* back_buffer, std::int32_t pitch_bytes) {
    Dispatch<Format565, RowsKernel>(frame, back_buffer, pitch_bytes);
}

void PresentDoubled555(const DayNightFrame& frame, std::uint16_t* back_buffer, std::int32_t pitch_bytes) {
    Dispatch<Format555, DoubledKernel>(frame, back_buffer, pitch_bytes);
}

void PresentDoubled565(const DayNightFrame& frame, std::uint16_t* back_buffer, std::int32_t pitch_bytes) {
    Dispatch<Format565, DoubledKernel>(frame, back_buffer, pitch_bytes);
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
