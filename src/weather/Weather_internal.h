// Helpers the weather's source files share; not for other subsystems.
#pragma once

#include <cmath>
#include <cstdint>

#include "foundation/Counter.h"

namespace tdm::weather::detail {

// The single-precision 1/255 every channel factor is built from.
inline constexpr float kInverse255 = 1.0f / 255.0f;

// The integer part of `value` (toward zero); 0 when it is not a finite
// number inside the 32-bit range.
inline std::int32_t TruncateChecked(double value) {
    if (!std::isfinite(value) || value <= -2147483649.0 || value >= 2147483648.0) {
        return 0;
    }
    return static_cast<std::int32_t>(value);
}

// The world's clock through the object core: hour, game seconds, pause.
float ClockHour();
float ClockGameTime();
bool ClockPaused();
std::int32_t ClockDay();

// Weather::RandomizeRainDrops without its counter.
void ScatterRainDrops();

extern foundation::Counter g_update_lighting;
extern foundation::Counter g_update_lighting_strike;
extern foundation::Counter g_randomize_rain_drops;
extern foundation::Counter g_create_lightning_bolt;
extern foundation::Counter g_set_thunder_level;
extern foundation::Counter g_set_lightning_area;
extern foundation::Counter g_set_lightning_target_by_name;
extern foundation::Counter g_draw_rain;

}  // namespace tdm::weather::detail
