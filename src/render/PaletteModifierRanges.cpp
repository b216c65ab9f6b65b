/*
 * Turns a sprite's type and variant into a list of palette ranges, and its tone and override
 * values into a pair of table rows and a blend weight. BuildPaletteModifierSpec settles the rows
 * and the weight, then hands its record to AddPaletteRanges, which looks the variant up in fixed
 * tables and appends what it finds. The tables are constant and no state is kept between calls.
 */
#include "render/PaletteModifierRanges.h"

namespace tdm::render {

namespace {

constexpr double kEpsilon = 1.1920928955078125e-7;  // the float epsilon, 2^-23

// One variant's ranges: up to four, each with whether it needs the extra flag.
struct RangeChoice {
    PaletteRange range;
    bool needs_extra = false;
};
struct VariantRanges {
    // Must match the number of entries listed beside it: unused entries stay {0, 0}, which reads
    // as a real range covering index 0.
    std::int32_t count = 0;
    RangeChoice choices[4];
};

constexpr VariantRanges kNone{};

// Types 1, 2 and 3-4 by variant 0-5.
constexpr VariantRanges kType1[6] = {
    {3, {{kPaletteRangeA}, {kPaletteRangeC}, {kPaletteRangeB}}},
    {2, {{kPaletteRangeA}, {kPaletteRangeB}}},
    {1, {{kPaletteRangeA}}},
    kNone,
    kNone,
    kNone,
};
constexpr VariantRanges kType2[6] = {
    {3, {{kPaletteRangeA}, {kPaletteRangeD}, {kPaletteRangeE}}},
    {2, {{kPaletteRangeA}, {kPaletteRangeE}}},
    {1, {{kPaletteRangeA}}},
    {3, {{kPaletteRangeA}, {kPaletteRangeD}, {kPaletteRangeE}}},
    {2, {{kPaletteRangeA}, {kPaletteRangeE}}},
    {1, {{kPaletteRangeA}}},
};
constexpr VariantRanges kType34[6] = {
    {4, {{kPaletteRangeA}, {kPaletteRangeB}, {kPaletteRangeD}, {kPaletteRangeE, true}}},
    {4, {{kPaletteRangeA}, {kPaletteRangeB}, {kPaletteRangeD, true}, {kPaletteRangeE, true}}},
    {3, {{kPaletteRangeA}, {kPaletteRangeD}, {kPaletteRangeE, true}}},
    {3, {{kPaletteRangeA}, {kPaletteRangeD, true}, {kPaletteRangeE, true}}},
    kNone,
    kNone,
};

const VariantRanges& RangesOf(std::int32_t type, std::int32_t variant) {
    // Checked before the switch because the variant indexes six-entry tables directly.
    if (variant < 0 || variant > 5) {
        return kNone;
    }
    switch (type) {
        case 1:
            return kType1[variant];
        case 2:
            return kType2[variant];
        case 3:
        case 4:
            return kType34[variant];
        default:
            return kNone;
    }
}

}  // namespace

void ClearPaletteModifierSpec(PaletteModifierSpec& spec) { spec = PaletteModifierSpec{}; }

void AddPaletteRanges(PaletteModifierSpec& spec, std::int32_t type, std::int32_t variant, bool extra) {
    const VariantRanges& ranges = RangesOf(type, variant);
    for (std::int32_t i = 0; i < ranges.count; ++i) {
        const RangeChoice& choice = ranges.choices[i];
        // Type 3, variant 1 gives A and B without the flag, and A, B, D and E with it. Counting
        // goes on from the record's present range_count, so a full record takes no more.
        if ((choice.needs_extra && !extra) || spec.range_count >= static_cast<std::int32_t>(spec.ranges.size())) {
            continue;
        }
        spec.ranges[static_cast<std::size_t>(spec.range_count++)] = choice.range;
    }
}

PaletteModifierSpec BuildPaletteModifierSpec(std::int32_t type, std::int32_t variant, float tone, float override_value,
                                             bool extra) {
    PaletteModifierSpec spec;
    if (type == 0) {
        return spec;
    }
    spec.active = 1;
    const bool over = static_cast<double>(tone) - 1.0 > kEpsilon;
    const bool overridden = static_cast<double>(override_value) > kEpsilon;
    const double blend = overridden ? static_cast<double>(override_value)
                                    : (over ? static_cast<double>(tone) - 1.0 : static_cast<double>(tone));
    // Type 2 with tone 1.25 and no override: blend 0.25, weight 0.75, rows 5 to 6. Type 3 with
    // tone 0.5 and override 0.25: weight 0.75, rows 8 to 11. Nothing is clamped here.
    spec.weight = static_cast<float>(1.0 - blend);
    const std::int32_t base = type == 1 ? 0 : (type == 2 ? 4 : 8);
    spec.from_row = base + (over ? 1 : 0);
    spec.to_row = overridden ? base + 3 : base + (over ? 2 : 1);
    if (type >= 1 && type <= 4) {
        AddPaletteRanges(spec, type, variant, extra);
    }
    return spec;
}

}  // namespace tdm::render
