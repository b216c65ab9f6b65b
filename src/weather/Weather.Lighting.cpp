// The lighting colour and the 18 light tables.
//
// Every tick the hour of the day walks the light keys, the weather state
// subtracts its colour (blended over the quarter hour after a change), a
// flash brightens the ambient light, and the tables are rebuilt: table 0 the
// ambient light, tables 1-7 steps from the light colour toward white, 8-16
// fixed brightening factors and 17 all white. The float operations follow
// the original's single-precision order so that the tables match it.
#include <algorithm>
#include <cmath>

#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "object/Base.h"
#include "object/Manager.h"
#include "weather/Weather.h"
#include "weather/WeatherCounters.h"
#include "weather/WeatherServices.h"
#include "weather/Weather_internal.h"

namespace tdm::weather {

namespace detail {
// Turns the hour, the weather state and a lightning flash into 16-bit colour lookup tables.
// UpdateLighting drops a strike that has no place, checks the ranges and hands over to
// ComputeLighting, which picks the colour, may fire StrikeLightning on the way and fills the
// tables through FillTable. The light indices, previous_state and the strike and flash fields
// carry over between calls. The strike test comes before the flash test, so a strike already
// brightens the ambient table of the call that fires it.
foundation::Counter g_update_lighting{kCounterUpdateLighting};
foundation::Counter g_update_lighting_strike{kCounterUpdateLightingStrike};
}  // namespace detail

namespace {

std::uint32_t Channel(std::uint32_t colour, std::uint32_t shift) { return (colour >> shift) & 0xFFu; }


// a x (1 - t) + b x t for each channel, truncated and cut to 8 bits.
std::uint32_t MixColours(std::uint32_t a, std::uint32_t b, float t) {
    // The top byte of the result stays 0. For example, channels 100 and 200 mixed with t = 0.25
    // give 75 + 50 = 125.
    std::uint32_t out = 0;
    for (const std::uint32_t shift : {16u, 8u, 0u}) {
        const float value = static_cast<float>(Channel(a, shift)) * (1.0f - t) + static_cast<float>(Channel(b, shift)) * t;
        out |= (static_cast<std::uint32_t>(detail::TruncateChecked(value)) & 0xFFu) << shift;
    }
    return out;
}

// The factor of tables 1 to 17 for a channel value 0-255.
float LightTableFactor(std::size_t table, std::uint32_t channel) {
    // Valid for tables 1 to 17 only: 0 or anything above 17 would index outside kFixed. Cases 1 to
    // 7 fade the channel toward 255, so in case 1 the bracket runs from 31.875 for channel 0 to
    // 255 for channel 255. Tables from 8 up ignore the channel.
    static constexpr float kFixed[] = {1.0f, 1.125f, 1.25f, 1.375f, 1.5f, 1.675f, 1.75f, 1.875f, 2.0f};
    const float c = static_cast<float>(channel);
    switch (table) {
        case 1: return (c * 0.875f + 31.875f) * detail::kInverse255;
        case 2: return (c * 0.75f + 63.75f) * detail::kInverse255;
        case 3: return (c * 0.625f + 95.625f) * detail::kInverse255;
        case 4: return (c + 255.0f) * 0.5f * detail::kInverse255;
        case 5: return (c * 0.375f + 159.375f) * detail::kInverse255;
        case 6: return (c * 0.25f + 191.25f) * detail::kInverse255;
        case 7: return (c * 0.125f + 223.125f) * detail::kInverse255;
        // A factor this large pushes every entry but index 0 to the channel maximum; index 0 stays
        // black because FillTable multiplies it by 0.
        case 17: return 255.0f;
        default: return kFixed[table - 8] * (255.0f * detail::kInverse255);
    }
}

// The table holds three runs of ready-shifted values, so a pixel's parts can be looked up and
// combined: red at 0, green at 32, and blue at 64 for 555 or 96 for 565, where green needs 64
// entries. Factors above 1 are fine because the results are capped. For example, j = 31 with a red
// factor of 0.5 gives 15.5, cut to 15.
void FillTable(LightTable& table, float red, float green, float blue, bool is555) {
    const float green_max = is555 ? 31.0f : 63.0f;
    const std::uint32_t red_shift = is555 ? 10 : 11;
    const std::size_t blue_base = is555 ? 64 : 96;
    for (std::uint32_t j = 0; j < 32; ++j) {
        const float r = std::min(31.0f, static_cast<float>(j) * red);
        const float g = std::min(green_max, static_cast<float>(j) * green);
        const double b = std::min(31.0, static_cast<double>(j) * static_cast<double>(blue));
        table[j] = static_cast<std::uint16_t>(static_cast<std::uint32_t>(detail::TruncateChecked(r)) << red_shift);
        table[32 + j] = static_cast<std::uint16_t>(static_cast<std::uint32_t>(detail::TruncateChecked(g)) << 5);
        table[blue_base + j] = static_cast<std::uint16_t>(detail::TruncateChecked(b));
    }
    if (!is555) {
        for (std::uint32_t j = 32; j < 64; ++j) {
            const float g = std::min(63.0f, static_cast<float>(j) * green);
            table[32 + j] = static_cast<std::uint16_t>(static_cast<std::uint32_t>(detail::TruncateChecked(g)) << 5);
        }
    }
}

}  // namespace

// A building target counts only while its id still resolves. Otherwise the area decides, and it
// must have both a width and a height. StrikeLightning falls back in the same order.
bool Weather::StrikeHasPlace() const {
    if (striking_building) {
        const object::Manager* objects = game::GetObjectManager();
        if (objects != nullptr && objects->FindById(strike_building) != nullptr) {
            return true;
        }
    }
    return strike_area.left != strike_area.right && strike_area.top != strike_area.bottom;
}

// Must agree with the branches around strike_test in ComputeLighting, since UpdateLighting relies
// on this answer to refuse a strike with no place. While another state is still blending into the
// thunderstorm, no strike is due.
bool Weather::StrikeDue(float hour, float game_time) const {
    if (manual || state != kThunderstorm || !strikes || !(game_time > strike_time)) {
        return false;
    }
    // A change before midnight is moved back a day: with time 23.9 and hour 0.1 this gives 0.1 -
    // (-0.1) = 0.2 hours.
    const float since = hour >= time ? hour - time : hour - (time - 24.0f);
    return previous_state == kThunderstorm || since > 0.25f;
}

bool Weather::CheckInvariants(float hour, float game_time) const {
    // These four values index light_keys and state_colors in ComputeLighting.
    if (light_index >= kLightKeyCount || light_previous_index >= kLightKeyCount || state >= kStateCount ||
        previous_state >= kStateCount) {
        return false;
    }
    return !StrikeDue(hour, game_time) || StrikeHasPlace();
}

void Weather::UpdateLighting() {
    const float hour = detail::ClockHour();
    const float game_time = detail::ClockGameTime();
    const WeatherFrame* frame = GetWeatherFrame();
    const bool is555 = frame != nullptr && frame->Is555();
    // Has to come before CheckInvariants, which would otherwise refuse the whole update for the
    // same reason and leave the lighting frozen.
    if (StrikeDue(hour, game_time) && !StrikeHasPlace()) {
        strikes = false;  // nowhere to strike: the strike lapses
    }
    if (!CheckInvariants(hour, game_time)) {
        return;  // out-of-range values are refused where they enter; keep the tables
    }
    detail::g_update_lighting.Bump();
    // Asked before ComputeLighting, because StrikeLightning clears or re-arms the strike.
    if (StrikeDue(hour, game_time)) {
        detail::g_update_lighting_strike.Bump();
    }
    ComputeLighting(hour, game_time, is555);
}

void Weather::FillAmbientTable(float red, float green, float blue, bool is555) {
    FillTable(light_tables[0], red, green, blue, is555);
}

// In manual mode the clock, the state colour and the strikes are bypassed and the light indices
// stand still; the loop below catches up once manual ends.
void Weather::ComputeLighting(float hour, float game_time, bool is555) {
    std::uint32_t colour = manual_colour;
    if (!manual) {
        // light_index is the key being approached and light_previous_index the one being left;
        // both move together. The step limit ends the loop even if the hour lies past all the
        // keys.
        for (std::size_t step = 0; step < kLightKeyCount && hour >= light_keys[light_index].hour; ++step) {
            if (light_index == 0 && hour >= 12.0f) {
                break;  // the next key is the coming midnight
            }
            light_index = (light_index + 1) % kLightKeyCount;
            light_previous_index = (light_previous_index + 1) % kLightKeyCount;
        }

        const float since = hour >= time ? hour - time : hour - (time - 24.0f);
        std::uint32_t state_colour = 0;
        const auto strike_test = [&] {
            if (state == kThunderstorm && game_time > strike_time && strikes) {
                StrikeLightning(game_time);
            }
        };
        if (state == kNormal && previous_state == kNormal) {
            state_colour = state_colors[kNormal];
        } else if (since > 0.25f) {
            previous_state = state;
            strike_test();
            state_colour = state_colors[state];
        } else if (state != previous_state) {
            // 4 x since maps the quarter hour to 0-1: 0.125 hours after the change both colours
            // count half.
            state_colour = MixColours(state_colors[previous_state], state_colors[state], 4.0f * since);
        } else {
            strike_test();
            state_colour = state_colors[state];
        }

        const LightKey& previous = light_keys[light_previous_index];
        const LightKey& next = light_keys[light_index];
        float start = previous.hour;
        float span = 0.0f;
        if (light_index != 0) {
            span = next.hour - start;
        } else {
            // The span crosses midnight. With the previous key at 20 and key 0 at 4 it is 8 hours;
            // at hour 2 the start becomes -4 and the weight 6 / 8 = 0.75.
            span = 24.0f - start + light_keys[0].hour;
            if (hour < start) {
                start -= 24.0f;
            }
        }
        const float weight = (hour - start) / span;
        const std::uint32_t light = MixColours(previous.colour, next.colour, weight);
        if (state == kHeatWave) {
            colour = light;
        } else {
            colour = light & 0xFF000000u;
            for (const std::uint32_t shift : {16u, 8u, 0u}) {
                const std::int32_t value = static_cast<std::int32_t>(Channel(light, shift)) -
                                           static_cast<std::int32_t>(Channel(state_colour, shift));
                // Floored at 0, so a light of 100 less a state colour of 130 gives 0 and does not
                // wrap round to a bright value.
                colour |= static_cast<std::uint32_t>(std::max(value, 0)) << shift;
            }
        }
    }

    float red = static_cast<float>(Channel(colour, 16)) * detail::kInverse255;
    float green = static_cast<float>(Channel(colour, 8)) * detail::kInverse255;
    float blue = static_cast<float>(Channel(colour, 0)) * detail::kInverse255;
    if (light_flash) {
        const float since_flash = game_time - flash_time;
        // Two bright pulses with a gap between them, then the bolt, then the end of the flash.
        // These boosts, like the heat wave and manual ones below, reach table 0 alone.
        if (since_flash < 0.15f || (since_flash >= 0.3f && since_flash < 0.45f)) {
            red *= 2.0f;
            green *= 2.0f;
            blue *= 4.0f;
        } else if (since_flash >= 0.45f && since_flash < 0.6f) {
            DrawLightningBolt();
        } else if (since_flash >= 0.6f) {
            lightning_lightmap.reset();
            light_flash = false;
        }
    }
    if (state == kHeatWave) {
        red *= 1.3f;
        green *= 1.3f;
        blue *= 1.3f;
    }
    if (manual) {
        red *= 3.0f;
        green *= 3.0f;
        blue *= 3.0f;
    }
    FillAmbientTable(red, green, blue, is555);
    // Outside manual mode the old top byte is kept and the colour is stored without the boosts.
    last_colour = manual ? manual_colour : (last_colour & 0xFF000000u) | (colour & 0x00FFFFFFu);

    // Tables 8 to 17 do not depend on the colour but do depend on the pixel format, so they are
    // refilled too.
    for (std::size_t table = 1; table < kLightTableCount; ++table) {
        FillTable(light_tables[table], LightTableFactor(table, Channel(colour, 16)),
                  LightTableFactor(table, Channel(colour, 8)), LightTableFactor(table, Channel(colour, 0)), is555);
    }
}

}  // namespace tdm::weather
