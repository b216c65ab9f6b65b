// The instrumentation counter labels of the weather.
#pragma once

namespace tdm::weather {

// Names the instrumentation counters of the weather's operations, each label being "weather."
// followed by the operation in lower case with hyphens. Weather.cpp builds its file-local counters
// from some of these constants and bumps them on entry to the matching operation. The harness
// finds counters by this text, so changing a label changes what it must ask for.
inline constexpr const char* kCounterConstruct = "weather.construct";
inline constexpr const char* kCounterDestruct = "weather.destruct";
// Tick reaches this count only through UpdateSchedule, so a hook that does not call that method
// leaves it unchanged.
inline constexpr const char* kCounterUpdateSchedule = "weather.update-schedule";
inline constexpr const char* kCounterInsertEntry = "weather.insert-entry";
inline constexpr const char* kCounterGetCurrentModifiers = "weather.get-current-modifiers";
inline constexpr const char* kCounterSetOverrideRed = "weather.set-override-red";
inline constexpr const char* kCounterSetOverrideGreen = "weather.set-override-green";
inline constexpr const char* kCounterSetOverrideBlue = "weather.set-override-blue";
inline constexpr const char* kCounterGetOverrideRed = "weather.get-override-red";
inline constexpr const char* kCounterGetOverrideGreen = "weather.get-override-green";
inline constexpr const char* kCounterGetOverrideBlue = "weather.get-override-blue";
inline constexpr const char* kCounterUpdateLighting = "weather.update-lighting";
inline constexpr const char* kCounterUpdateLightingStrike = "weather.update-lighting-strike";
// Weather::Construct scatters the drops through detail::ScatterRainDrops, so creating a weather
// does not raise this count through that scatter.
inline constexpr const char* kCounterRandomizeRainDrops = "weather.randomize-rain-drops";
inline constexpr const char* kCounterCreateLightningBolt = "weather.create-lightning-bolt";
inline constexpr const char* kCounterSetThunderLevel = "weather.set-thunder-level";
inline constexpr const char* kCounterSetLightningArea = "weather.set-lightning-area";
inline constexpr const char* kCounterSetLightningTargetByName = "weather.set-lightning-target-by-name";
inline constexpr const char* kCounterDrawRain = "weather.draw-rain";
// Registered for the harness; nothing bumps them.
inline constexpr const char* kCounterClearGlobal = "weather.clear-global";
inline constexpr const char* kCounterScheduleDestruct = "weather.schedule-destruct";
inline constexpr const char* kCounterLightKeyConstruct = "weather.light-key-construct";

}  // namespace tdm::weather
