// The weather's automatic-test drivers: each drives one operation a given
// number of times with generated inputs, then puts back the members it
// touched, so a test script can exercise the weather of a running game.
#include <string>

#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/GameRandom.h"
#include "foundation/Log.h"
#include "object/Manager.h"
#include "object/WorldServices.h"
#include "weather/Weather.h"
#include "weather/WeatherServices.h"

namespace tdm::weather {

namespace {

using foundation::Counter;

// Repeats weather operations on the live game objects under names that a test run can call.
// InstallTestDrivers ties each name to a function taking a repeat count. Such a function first
// checks the services it needs and logs a failure if one is absent. Drivers that change lighting,
// strike or override colour members take a snapshot before the loop and write it back after it.
// Inputs come from the game's random source, so a run also advances that sequence.
Counter g_update_lighting_driver{"weather.update-lighting-driver"};
Counter g_randomize_rain_drops_driver{"weather.randomize-rain-drops-driver"};
Counter g_set_override_red_driver{"weather.set-override-red-driver"};
Counter g_set_override_green_driver{"weather.set-override-green-driver"};
Counter g_set_override_blue_driver{"weather.set-override-blue-driver"};
Counter g_get_override_red_driver{"weather.get-override-red-driver"};
Counter g_get_override_green_driver{"weather.get-override-green-driver"};
Counter g_get_override_blue_driver{"weather.get-override-blue-driver"};
Counter g_set_thunder_level_driver{"weather.set-thunder-level-driver"};
Counter g_set_lightning_area_driver{"weather.set-lightning-area-driver"};
Counter g_set_lightning_target_by_name_driver{"weather.set-lightning-target-by-name-driver"};
Counter g_get_current_modifiers_driver{"weather.get-current-modifiers-driver"};

// Just logs; the calling driver must return by itself, before it touches the null pointer it
// found.
void Missing(const char* driver, const char* what) {
    foundation::LogPrint("autotest: FAILED call-drive %s: %s", driver, what);
}

// The division is done in floating point to keep the fraction: a draw of 0 gives 0.0, 16384 about
// 0.5 and 32767 exactly 1.0.
float GeneratedUnit() { return static_cast<float>(foundation::GameRand()) / 32767.0f; }

// The members a driven operation may change, saved and put back whole.
struct SavedLighting {
    // Must be built before the first driven call, since it records whatever the weather holds at
    // that moment. A member added here also needs its line in Restore, or the driven value stays
    // in the running game.
    explicit SavedLighting(const Weather& weather)
        : tables(weather.light_tables), light_index(weather.light_index),
          light_previous_index(weather.light_previous_index), previous_state(weather.previous_state),
          last_colour(weather.last_colour), light_flash(weather.light_flash) {}
    void Restore(Weather& weather) const {
        weather.light_tables = tables;
        weather.light_index = light_index;
        weather.light_previous_index = light_previous_index;
        weather.previous_state = previous_state;
        weather.last_colour = last_colour;
        weather.light_flash = light_flash;
    }
    std::array<LightTable, kLightTableCount> tables;
    std::uint32_t light_index, light_previous_index, previous_state, last_colour;
    bool light_flash;
};

// Shared by the thunder level, lightning area and lightning target drivers, so it covers the
// strike members of all three together, whichever operation runs.
struct SavedStrikes {
    explicit SavedStrikes(const Weather& weather)
        : level(weather.strike_level), building(weather.strike_building), striking(weather.striking_building),
          strikes(weather.strikes), time(weather.strike_time), area(weather.strike_area) {}
    void Restore(Weather& weather) const {
        weather.strike_level = level;
        weather.strike_building = building;
        weather.striking_building = striking;
        weather.strikes = strikes;
        weather.strike_time = time;
        weather.strike_area = area;
    }
    std::int32_t level, building;
    bool striking, strikes;
    float time;
    StrikeArea area;
};

void DriveUpdateLighting(std::int32_t repeat) {
    Weather* weather = game::GetWeather();
    if (weather == nullptr || object::GetWorldServices() == nullptr || GetWeatherFrame() == nullptr) {
        Missing("weather.update-lighting-driver", "no weather, world or renderer");
        return;
    }
    // Taken after the null checks, because the constructor reads through the reference at once.
    // One snapshot serves the whole run: the repeats build on each other's results, and the state
    // is put back once at the end.
    const SavedLighting saved(*weather);
    for (std::int32_t i = 0; i < repeat; ++i) weather->UpdateLighting();
    saved.Restore(*weather);
}

// The operation is static, so the map view is the one thing checked here and no weather object is
// fetched.
void DriveRandomizeRainDrops(std::int32_t repeat) {
    if (GetWeatherMapView() == nullptr) {
        Missing("weather.randomize-rain-drops-driver", "no map view");
        return;
    }
    for (std::int32_t i = 0; i < repeat; ++i) Weather::RandomizeRainDrops();
}

// The setter is a template argument, so one body serves red, green and blue. The name is passed
// separately because it is needed for the failure message.
template <void (Weather::*Set)(float)>
void DriveSetOverride(const char* name, std::int32_t repeat) {
    Weather* weather = game::GetWeather();
    if (weather == nullptr) {
        Missing(name, "no weather");
        return;
    }
    // This one word is all that is put back, whichever of the three setters ran.
    const std::uint32_t saved = weather->manual_colour;
    // A fresh value is drawn on each pass, so the setter does not see one constant input.
    for (std::int32_t i = 0; i < repeat; ++i) (weather->*Set)(GeneratedUnit());
    weather->manual_colour = saved;
}

// The parameter type is a non-const member returning double. If a getter becomes const or changes
// its return type, this line must change with it.
template <double (Weather::*Get)()>
void DriveGetOverride(const char* name, std::int32_t repeat) {
    Weather* weather = game::GetWeather();
    if (weather == nullptr) {
        Missing(name, "no weather");
        return;
    }
    // Results are dropped on purpose, and the cast to void says so. No snapshot is taken around
    // the reads.
    for (std::int32_t i = 0; i < repeat; ++i) (void)(weather->*Get)();
}

void DriveSetThunderLevel(std::int32_t repeat) {
    Weather* weather = game::GetWeather();
    if (weather == nullptr || object::GetWorldServices() == nullptr) {
        Missing("weather.set-thunder-level-driver", "no weather or world");
        return;
    }
    const SavedStrikes saved(*weather);
    for (std::int32_t i = 0; i < repeat; ++i) {
        // The remainder turns a draw into a level from 0 to 10: a draw of 25 gives 3, a draw of 10
        // stays 10.
        weather->SetThunderLevel(static_cast<std::uint32_t>(foundation::GameRand() % 11));
    }
    saved.Restore(*weather);
}

void DriveSetLightningArea(std::int32_t repeat) {
    Weather* weather = game::GetWeather();
    if (weather == nullptr) {
        Missing("weather.set-lightning-area-driver", "no weather");
        return;
    }
    const SavedStrikes saved(*weather);
    for (std::int32_t i = 0; i < repeat; ++i) {
        // The corner is kept in locals because each value is used twice, as the corner itself and
        // as the base of the opposite edge. With left at 4000 and a further draw of 812, the right
        // edge is 4000 + 300 = 4300. The offsets run from 0 to 511, so right and bottom are never
        // smaller than left and top, though they may be equal.
        const std::int32_t left = foundation::GameRand() % 4096;
        const std::int32_t top = foundation::GameRand() % 8192;
        weather->SetLightningArea(left, top, left + foundation::GameRand() % 512, top + foundation::GameRand() % 512);
    }
    saved.Restore(*weather);
}

void DriveSetLightningTargetByName(std::int32_t repeat) {
    Weather* weather = game::GetWeather();
    const object::Manager* objects = game::GetObjectManager();
    const WeatherBuildings* buildings = GetWeatherBuildings();
    if (weather == nullptr || objects == nullptr || buildings == nullptr) {
        Missing("weather.set-lightning-target-by-name-driver", "no weather or objects");
        return;
    }
    const SavedStrikes saved(*weather);
    // A reference, not a copy, so each pass uses the manager's list as it stands then.
    const std::vector<object::Base*>& list = objects->buildings();
    for (std::int32_t i = 0; i < repeat; ++i) {
        // The empty test comes first because a remainder by a size of zero is undefined; a world
        // without buildings uses the key "none" instead. Otherwise a draw of 7 with three
        // buildings picks index 1. DefinitionKey returns a view, which is copied into a string so
        // that the key owns its text during the call.
        const std::string key = list.empty() ? std::string("none")
                                             : std::string(buildings->DefinitionKey(
                                                   *list[static_cast<std::size_t>(foundation::GameRand()) % list.size()]));
        weather->SetLightningTargetByName(key);
    }
    saved.Restore(*weather);
}

void DriveGetCurrentModifiers(std::int32_t repeat) {
    Weather* weather = game::GetWeather();
    if (weather == nullptr) {
        Missing("weather.get-current-modifiers-driver", "no weather");
        return;
    }
    for (std::int32_t i = 0; i < repeat; ++i) (void)weather->GetCurrentModifiers();
}

}  // namespace

// The strings must match the counter names at the top of the file character for character, since
// the name is what links a driver to its counter.
void Weather::InstallTestDrivers() {
    foundation::SetCounterDriver("weather.update-lighting-driver", &DriveUpdateLighting);
    foundation::SetCounterDriver("weather.randomize-rain-drops-driver", &DriveRandomizeRainDrops);
    // The templated drivers take a name as well as a count. The lambda fixes the setter and the
    // name, leaving the same one-argument form as the drivers passed by address. The name appears
    // twice in each such entry, and both must agree or a failure is logged under the wrong driver.
    foundation::SetCounterDriver("weather.set-override-red-driver", [](std::int32_t repeat) {
        DriveSetOverride<&Weather::SetOverrideRed>("weather.set-override-red-driver", repeat);
    });
    foundation::SetCounterDriver("weather.set-override-green-driver", [](std::int32_t repeat) {
        DriveSetOverride<&Weather::SetOverrideGreen>("weather.set-override-green-driver", repeat);
    });
    foundation::SetCounterDriver("weather.set-override-blue-driver", [](std::int32_t repeat) {
        DriveSetOverride<&Weather::SetOverrideBlue>("weather.set-override-blue-driver", repeat);
    });
    foundation::SetCounterDriver("weather.get-override-red-driver", [](std::int32_t repeat) {
        DriveGetOverride<&Weather::GetOverrideRed>("weather.get-override-red-driver", repeat);
    });
    foundation::SetCounterDriver("weather.get-override-green-driver", [](std::int32_t repeat) {
        DriveGetOverride<&Weather::GetOverrideGreen>("weather.get-override-green-driver", repeat);
    });
    foundation::SetCounterDriver("weather.get-override-blue-driver", [](std::int32_t repeat) {
        DriveGetOverride<&Weather::GetOverrideBlue>("weather.get-override-blue-driver", repeat);
    });
    foundation::SetCounterDriver("weather.set-thunder-level-driver", &DriveSetThunderLevel);
    foundation::SetCounterDriver("weather.set-lightning-area-driver", &DriveSetLightningArea);
    foundation::SetCounterDriver("weather.set-lightning-target-by-name-driver", &DriveSetLightningTargetByName);
    foundation::SetCounterDriver("weather.get-current-modifiers-driver", &DriveGetCurrentModifiers);
}

}  // namespace tdm::weather
