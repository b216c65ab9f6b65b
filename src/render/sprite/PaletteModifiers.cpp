/*
 * Builds re-coloured 64-entry sprite palettes from a table of 16-bit colours, and loads that
 * table. Load installs the table and fills its colour rows. Build and BuildWithFlag then go
 * through BuildSteps, which gets two rows, a weight and entry ranges from
 * BuildPaletteModifierSpec, copies the sprite's palette into the scratch area at the table's end
 * and blends the chosen entries there with Color16Mix. The scratch area is shared, so a result
 * must be used before the next build on the same table. Channel layout comes from the game
 * context's pixel format, which must be set before loading or mixing.
 */
#include "render/sprite/PaletteModifiers.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <string>

#include "content/sprites/PaletteModifiers.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/DataPack.h"
#include "foundation/Fatal.h"
#include "foundation/Log.h"
#include "render/PaletteModifierRanges.h"
#include "render/RenderCounters.h"
#include "render/ViewProjection.h"

namespace tdm::render {
namespace {

// The first counter goes up once per Build or BuildWithFlag call, even when the result is null;
// the second goes up once per blended entry.
foundation::Counter g_paletteModifiers{kCounterPaletteModifiers};
foundation::Counter g_color16Mix{kCounterColor16Mix};

// Null until SetTable or Load runs. Only the pointer is kept, so the table's owner must keep it
// alive while it is installed.
PaletteModifierTable*& InstalledTable() {
    static PaletteModifierTable* table = nullptr;
    return table;
}

const std::uint16_t* BuildSteps(PaletteModifierTable& table, const SpriteInstance& instance, float s, float t,
                                bool flag) {
    // The palette number's tens pick the entry ranges: palette 37 gives 37 / 10 = 3. The sprite
    // pointer is followed without a check, so the instance must have one.
    const PaletteModifierSpec selection =
        BuildPaletteModifierSpec(instance.sprite->tone_group, instance.palette / 10, s, t, flag);
    if (!selection.active) {
        return nullptr;
    }
    std::uint16_t* scratch = PaletteModifiers::ScratchPalette(table);
    // Clears what the previous build left, so a short palette or a palette number outside the
    // sprite's list yields zeros instead of another sprite's colours.
    std::fill(scratch, scratch + 64, 0);
    if (const std::vector<std::uint16_t>* palette =
            instance.palette >= 0 && static_cast<std::size_t>(instance.palette) < instance.sprite->palettes.size()
                ? &instance.sprite->palettes[static_cast<std::size_t>(instance.palette)]
                : nullptr) {
        std::copy_n(palette->begin(), std::min<std::size_t>(palette->size(), 64), scratch);
    }
    // The rows count from the start of the table, not from the tone group, so no group offset is
    // added here: row 5 starts at 5 x 64 = 320.
    const std::size_t first = static_cast<std::size_t>(selection.from_row) * 64;
    const std::size_t second = static_cast<std::size_t>(selection.to_row) * 64;
    for (std::int32_t r = 0; r < selection.range_count; ++r) {
        const PaletteRange& range = selection.ranges[static_cast<std::size_t>(r)];
        // The range includes its last entry, and j is both the palette entry and the column in the
        // two rows. For entry 10 with rows 4 and 5, table[266] and table[330] are mixed.
        for (std::int32_t j = range.first; j <= range.last; ++j) {
            const auto at = static_cast<std::size_t>(j);
            // The sprite's own colour is replaced, not blended in. The weight belongs to the first
            // row: 1 gives that row alone, 0 the second.
            scratch[at] = Color16Mix(table[at + first], table[at + second], selection.weight);
        }
    }
    return scratch;
}

// The robustness drive of "ui.palette-modifiers": random tables, palettes,
// tone groups, palette numbers, tone values and flags, edge values among
// them; it checks nothing but that every build runs.
void PaletteModifierDrive(std::int32_t cases) {
    PaletteModifierTable* table = PaletteModifiers::Table();
    if (table == nullptr || game::GetRenderer() == nullptr) {
        return;
    }
    // The loop overwrites the installed table in place, so a full copy is kept and put back when
    // the drive ends.
    const PaletteModifierTable saved = *table;
    Sprite sprite;
    sprite.kind = content::kSpriteKindCharacter;
    sprite.palette_count = 100;
    sprite.palettes.assign(100, std::vector<std::uint16_t>(64, 0));
    SpriteInstance instance(sprite, "palette-modifier-drive");

    // The fixed seed makes each run draw the same sequence, so a failing case can be repeated.
    std::uint32_t state = 23;
    const auto next = [&state]() {
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short cycles, so they are dropped.
        return state >> 8;
    };
    // True for remainders 70 to 99, about three draws in ten.
    const auto above69 = [&next]() { return next() % 100 > 69; };
    const float one_step = std::nextafter(1.0f, 2.0f);
    const float s_values[15] = {0.0f,
                                0.25f,
                                0.5f,
                                0.999f,
                                1.0f,
                                one_step,
                                std::nextafter(one_step, 2.0f),
                                1.0001f,
                                1.3f,
                                1.5f,
                                2.0f,
                                10.0f,
                                std::bit_cast<float>(0xFFFFFFFFu),
                                1e-30f,
                                std::numeric_limits<float>::quiet_NaN()};
    const float epsilon = std::numeric_limits<float>::epsilon();
    const float t_values[11] = {0.0f, 1e-8f, epsilon, 2 * epsilon, 0.1f, 0.25f, 0.5f, 0.75f, 1.0f, 2.0f, -0.5f};
    // BuildWithFlag looks at the low byte alone, so 256, -256 and the value with just the top bit
    // set count as off although they are not zero, while 255 and 4660 count as on.
    const std::int32_t flags[7] = {0, 1, 255, 256, 4660, std::bit_cast<std::int32_t>(0x80000000u), -256};

    for (std::int32_t i = 0; i < cases; ++i) {
        if (next() % 100 > 49) {
            *table = saved;
        } else {
            for (std::uint16_t& entry : *table) {
                entry = static_cast<std::uint16_t>(next());
            }
        }
        for (std::vector<std::uint16_t>& palette : sprite.palettes) {
            for (std::uint16_t& entry : palette) {
                entry = static_cast<std::uint16_t>(next());
            }
        }
        // About three times in ten the group is drawn from -2 to 6, which goes past both ends of
        // the usual 1 to 4.
        sprite.tone_group = above69() ? static_cast<std::int32_t>(next() % 9) - 2
                                      : static_cast<std::int32_t>(next() % 4) + 1;
        instance.palette = static_cast<std::int32_t>(next() % 100);
        const float s = above69() ? static_cast<float>(next() % 3001) / 1000.0f : s_values[next() % 15];
        // About six cases in ten keep t at 0, so that s is also tried alone.
        float t = 0.0f;
        if (next() % 100 > 59) {
            t = above69() ? static_cast<float>(next() % 1001) / 1000.0f : t_values[next() % 11];
        }
        if ((i & 1) != 0) {
            (void)PaletteModifiers::BuildWithFlag(*table, instance, s, t, flags[next() % 7]);
        } else {
            (void)PaletteModifiers::Build(*table, instance, s, t);
        }
    }
    *table = saved;
    foundation::LogPrint("autotest: palette-modifiers-build-drive cases=%d", cases);
}

}  // namespace

// "s is not exactly 1": a NaN tone needs its modifier too (and builds entries of 0).
bool NeedsPaletteModifier(float s, float t) { return !(s == 1.0f) || t > 0.0f; }

// Splits both colours into channels, blends them one by one and packs the results again.
std::uint16_t Color16Mix(std::uint16_t a, std::uint16_t b, float x) {
    g_color16Mix.Bump();
    const game::PixelFormat& format = game::GameContext::Get().pixelFormat;
    const unsigned middle_shift = format.greenShift;
    const unsigned high_shift = format.redShift;
    const double wa = static_cast<double>(x);
    const double wb = 1.0 - static_cast<double>(x);
    const auto mix = [&](std::uint32_t ca, std::uint32_t cb, std::uint32_t largest) {
        const double value = static_cast<double>(ca) * wa + static_cast<double>(cb) * wb;
        // The low 8 bits are taken before the clamp, so an x outside 0 to 1 can wrap. With
        // channels 0 and 31 and x = 2 the value is -31, whose low byte is 225, and the clamp makes
        // it 31, not 0. Within 0 to 1 the fraction is just cut off: 10 and 21 at x = 0.5 give
        // 15.5, stored as 15.
        const auto low8 = static_cast<std::uint32_t>(static_cast<std::uint64_t>(DoubleToInt64OrZero(value)) & 0xFFu);
        return std::min(low8, largest);
    };
    const std::uint32_t low = mix(a & format.blueMask & 0xFFu, b & format.blueMask & 0xFFu, 31u);
    const std::uint32_t middle = mix(((a & format.greenMask) >> middle_shift) & 0xFFu,
                                     ((b & format.greenMask) >> middle_shift) & 0xFFu, format.greenMax);
    const std::uint32_t high =
        mix(((a & format.redMask) >> high_shift) & 0xFFu, ((b & format.redMask) >> high_shift) & 0xFFu, 31u);
    // The sum works like a bitwise OR as long as each clamped value fits its own field; for the
    // middle channel that depends on greenMax agreeing with the mask and shift.
    return static_cast<std::uint16_t>((high << high_shift) + (middle << middle_shift) + low);
}

// These accessors return the live fields, not copies: a write through one changes what the next
// Color16Mix reads. The two shifts differ in width, 8 bits for the middle and 16 for the high one.
std::uint16_t* PixelFormatLowMask() { return &game::GameContext::Get().pixelFormat.blueMask; }
std::uint16_t* PixelFormatMiddleMask() { return &game::GameContext::Get().pixelFormat.greenMask; }
std::uint16_t* PixelFormatHighMask() { return &game::GameContext::Get().pixelFormat.redMask; }
std::uint8_t* PixelFormatMiddleShift() { return &game::GameContext::Get().pixelFormat.greenShift; }
std::uint16_t* PixelFormatHighShift() { return &game::GameContext::Get().pixelFormat.redShift; }
std::uint8_t* PixelFormatMiddleMax() { return &game::GameContext::Get().pixelFormat.greenMax; }

PaletteModifierTable* PaletteModifiers::Load(PaletteModifierTable* table) {
    // The table is installed before anything is read, and a null table uninstalls the current one.
    SetTable(table);
    const std::filesystem::path& sprites = SpriteBank::Directory();
    // The sprite directory lies directly inside the pack, so its parent is the pack root; the
    // active pack root serves while no directory is set.
    const std::filesystem::path root = sprites.empty() ? foundation::ActivePackRoot() : sprites.parent_path();
    const bool rgb555 = game::GameContext::Get().pixelFormat.is555 != 0;
    // The colours are read into a local array first, so the table is written only after the read
    // has succeeded.
    std::array<std::uint16_t, content::kPaletteModifierEntries> colours{};
    std::string error;
    if (!content::ReadPaletteModifiers(root, !rgb555, colours, error)) {
        const std::string message = "Palette modifiers: " + error + ". Import the game data again";
        foundation::FatalError("%s", message.c_str());
    }
    // With a null table the pack's data is still read and checked, just not stored.
    if (table != nullptr) {
        std::copy(colours.begin(), colours.end(), table->begin());
    }
    return table;
}

void PaletteModifiers::SetTable(PaletteModifierTable* table) { InstalledTable() = table; }

PaletteModifierTable* PaletteModifiers::Table() { return InstalledTable(); }

// The table must have 64 entries from this position on, 768 to 831, because BuildSteps clears that
// many.
std::uint16_t* PaletteModifiers::ScratchPalette(PaletteModifierTable& table) {
    return table.data() + kPaletteModifierScratch;
}

const std::uint16_t* PaletteModifiers::Build(PaletteModifierTable& table, const SpriteInstance& instance, float s,
                                             float t) {
    g_paletteModifiers.Bump();
    return BuildSteps(table, instance, s, t, false);
}

const std::uint16_t* PaletteModifiers::BuildWithFlag(PaletteModifierTable& table, const SpriteInstance& instance,
                                                     float s, float t, std::int32_t flag) {
    g_paletteModifiers.Bump();
    return BuildSteps(table, instance, s, t, (flag & 0xFF) != 0);
}

// The table need not be loaded yet: the drive fetches it when it runs and returns at once if there
// is none.
bool PaletteModifiers::InstallDriver() {
    foundation::SetCounterDriver(kCounterPaletteModifiers, &PaletteModifierDrive);
    return true;
}

}  // namespace tdm::render
