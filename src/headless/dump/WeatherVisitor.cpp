/*
 * Appends the weather's values to whatever section is open, so it has to run straight after
 * VisitConstruction. WorldFieldCollector::NormaliseForHash later finds these records by name and
 * zeroes dormant ones, such as flash_time while light_flash is 0, so that leftovers don't affect
 * the hash.
 */
#include <span>

#include "headless/dump/Visitors_internal.h"
#include "headless/dump/WorldFieldCollector.h"
#include "weather/Weather.h"

namespace tdm::headless::dump {

// No class line: the records stay in the construction manager's section,
// from "light_index" on.
void VisitWeather(WorldFieldCollector& c, const weather::Weather* weather) {
    if (weather == nullptr) {
        return;
    }
    const weather::Weather& w = *weather;
    // Has to come first: normalisation takes the weather group from this name on, and a record put
    // before it would fall outside.
    c.U32("light_index", w.light_index);
    c.U32("light_previous_index", w.light_previous_index);
    c.F32("time", w.time);
    c.Floats("desire_modifiers", std::span<const float>(w.desire_modifiers));
    c.I32("next_event", static_cast<std::int32_t>(w.next_event));
    c.I32("event_count", static_cast<std::int32_t>(w.event_count));
    c.Flag("light_flash", w.light_flash);
    c.I32("light_colour", w.light_colour);
    c.F32("flash_time", w.flash_time);
    c.Flag("manual", w.manual);
    c.U32("manual_colour", w.manual_colour);
    c.F32("strike_time", w.strike_time);
    c.I32("strike_level", w.strike_level);
    c.I32("strike_building", w.strike_building);
    c.Flag("striking_building", w.striking_building);
    c.U32("strike_area.top", static_cast<std::uint32_t>(w.strike_area.top));
    c.U32("strike_area.bottom", static_cast<std::uint32_t>(w.strike_area.bottom));
    c.U32("strike_area.left", static_cast<std::uint32_t>(w.strike_area.left));
    c.U32("strike_area.right", static_cast<std::uint32_t>(w.strike_area.right));
    // Normalisation keeps x and y if strike_time has a nonzero byte; z is zeroed regardless.
    c.F32("strike_point.x", w.strike_point.x);
    c.F32("strike_point.y", w.strike_point.y);
    c.F32("strike_point.z", w.strike_point.z);
    c.Flag("strikes", w.strikes);
    // Presence alone is recorded, since an address can differ between runs with equal state.
    c.Flag("lightning_lightmap", w.lightning_lightmap != nullptr);
    c.U32("previous_state", w.previous_state);
    c.U32("state", w.state);
    c.I32("day_offset", w.day_offset);
    c.I32("current_day_offset", w.current_day_offset);
}

}  // namespace tdm::headless::dump
