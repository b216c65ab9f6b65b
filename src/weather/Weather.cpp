// The weather's life, its schedule and the manual lighting channels.
#include "weather/Weather.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/DataPack.h"
#include "foundation/Fatal.h"
#include "foundation/Log.h"
#include "object/Base.h"
#include "object/Manager.h"
#include "object/Message.h"
#include "object/MessageHandler.h"
#include "object/WorldServices.h"
#include "weather/WeatherCounters.h"
#include "weather/WeatherServices.h"
#include "weather/Weather_internal.h"

namespace tdm::weather {

namespace detail {

// Replays a sorted list of timed weather changes, applies each to the guests and the rain loop,
// and packs a manual colour one byte per channel. Tick runs UpdateSchedule unless a hook is
// installed. UpdateSchedule fires the due entries through FireEntry, refreshes the lighting, may
// shift the list for another round, and ends with KeepRainSound, which reads the state FireEntry
// has just set. next_event and event_count index the schedule, so a change to the list has to keep
// them in step. Clock readings fall back to zero or "not paused" when their service is absent.
float ClockHour() {
    const object::WorldServices* world = object::GetWorldServices();
    return world != nullptr ? world->DayTime() : 0.0f;
}
float ClockGameTime() {
    const object::WorldServices* world = object::GetWorldServices();
    return world != nullptr ? world->GameTime() : 0.0f;
}
bool ClockPaused() {
    const object::WorldServices* world = object::GetWorldServices();
    return world != nullptr && world->Paused();
}
// The day comes from the weather clock while the hour comes from the world services, so one can be
// absent without the other.
std::int32_t ClockDay() {
    const WeatherClock* clock = GetWeatherClock();
    return clock != nullptr ? clock->GameDay() : 0;
}

}  // namespace detail

namespace {

foundation::Counter g_construct{kCounterConstruct};
foundation::Counter g_destruct{kCounterDestruct};
foundation::Counter g_update_schedule{kCounterUpdateSchedule};
foundation::Counter g_insert_entry{kCounterInsertEntry};
foundation::Counter g_get_current_modifiers{kCounterGetCurrentModifiers};
foundation::Counter g_set_override_red{kCounterSetOverrideRed};
foundation::Counter g_set_override_green{kCounterSetOverrideGreen};
foundation::Counter g_set_override_blue{kCounterSetOverrideBlue};
foundation::Counter g_get_override_red{kCounterGetOverrideRed};
foundation::Counter g_get_override_green{kCounterGetOverrideGreen};
foundation::Counter g_get_override_blue{kCounterGetOverrideBlue};
foundation::Counter g_clear_global{kCounterClearGlobal};
foundation::Counter g_schedule_destruct{kCounterScheduleDestruct};
foundation::Counter g_light_key_construct{kCounterLightKeyConstruct};

// Shared by the whole process rather than held per weather, so an installed hook stays in force
// across Destruct and the next Construct.
Weather::TickHook g_tick_hook = nullptr;

// The message that tells a guest of rain.
constexpr std::int32_t kRainMessage = 72;
constexpr std::uint8_t kGuestClass = 3;

constexpr std::uint32_t kRedShift = 16;
constexpr std::uint32_t kGreenShift = 8;
constexpr std::uint32_t kBlueShift = 0;

constexpr float kRainVolume = 0.8f;
constexpr float kRainFadeOut = 2.0f;
constexpr float kRainFadeIn = 5.0f;
constexpr std::int32_t kLoopFlag = 2;

}  // namespace

Weather::Weather(const WeatherParameters& parameters)
    : light_keys(parameters.light_keys), state_colors(parameters.state_colors) {}

Weather::~Weather() {
    // Clears a registration only while it still points at this object. If a newer weather has been
    // registered meanwhile, destroying the old one leaves the newer one in place.
    if (game::GetWeather() == this) {
        game::SetWeather(nullptr);
    }
    if (object::GetWeatherServices() == this) {
        object::SetWeatherServices(nullptr);
    }
}

std::unique_ptr<Weather> Weather::Construct() { return Construct(foundation::ActivePackRoot()); }

std::unique_ptr<Weather> Weather::Construct(const std::filesystem::path& pack_root) {
    g_construct.Bump();
    WeatherParameters parameters;
    std::string error;
    if (!ReadWeatherParameters(foundation::ResolvePackPath(pack_root, kWeatherParametersFile), parameters, error)) {
        foundation::FatalError("Cannot load %s (%s). Import the game data again", kWeatherParametersFile,
                               error.c_str());
    }
    // The constructor is private, so std::make_unique could not reach it.
    std::unique_ptr<Weather> weather(new Weather(parameters));
    game::SetWeather(weather.get());
    object::SetWeatherServices(weather.get());
    detail::ScatterRainDrops();  // not counted: only the callers' scatters are
    weather->UpdateLighting();
    return weather;
}

void Weather::Destruct(std::unique_ptr<Weather> weather) {
    g_destruct.Bump();
    if (weather == nullptr) {
        return;
    }
    weather->ClearEntries();
    weather->lightning_lightmap.reset();
    weather.reset();
}

void Weather::SetTickHook(TickHook hook) { g_tick_hook = hook; }

void Weather::Tick() {
    if (g_tick_hook != nullptr) {
        g_tick_hook(*this);
    } else {
        UpdateSchedule();
    }
}

bool Weather::InsertEntry(const WeatherEntry& entry) {
    g_insert_entry.Bump();
    if (entry.state >= kStateCount) {
        foundation::LogPrint("weather: schedule entry with state %u refused", entry.state);
        return false;
    }
    std::size_t position = 0;
    while (position < schedule.size()) {
        const WeatherEntry& other = *schedule[position];
        // The >= puts a new entry ahead of equals. With entries at day 2 hour 6 and day 2 hour 12,
        // a new one for day 2 hour 12 stops at position 1 and pushes the older one to 2.
        if (other.day > entry.day || (other.day == entry.day && other.hour >= entry.hour)) {
            break;
        }
        ++position;
    }
    schedule.insert(schedule.begin() + static_cast<std::ptrdiff_t>(position), std::make_unique<WeatherEntry>(entry));
    event_count += 1;
    // An entry ahead of the next one shifts the fired entries; the index
    // follows them so that none fires twice.
    if (position < next_event) {
        // With next_event at 2, an insert at position 0 makes it 3: the same entry stays next and
        // the new one counts as passed for this round. An insert at position 2 leaves the index
        // alone, so the new entry is next.
        next_event += 1;
    }
    return true;
}

void Weather::ClearEntries() {
    schedule.clear();
    schedule.shrink_to_fit();
}

// The pointer refers to the member array itself: it is valid as long as the weather lives, and its
// values change when the next entry fires.
const float* Weather::GetCurrentModifiers() {
    g_get_current_modifiers.Bump();
    return desire_modifiers.data();
}

void Weather::FireEntry(const WeatherEntry& entry) {
    previous_state = state;
    state = entry.state;
    time = entry.hour;
    desire_modifiers = entry.modifiers;
    // Advanced before any guest is reached, so the entry counts as fired even on the early return
    // below and the loop in UpdateSchedule moves on.
    next_event += 1;
    const object::Manager* objects = game::GetObjectManager();
    if (objects == nullptr) {
        return;
    }
    WeatherGuests* guests = GetWeatherGuests();
    object::MessageHandler* messages = game::GetMessageHandler();
    // A copy: applying modifiers or delivering a message may change the list.
    const std::vector<std::int32_t> ids = objects->guest_ids();
    for (const std::int32_t id : ids) {
        object::Base* guest = objects->FindById(id);
        // Each id is looked up afresh because handling an earlier guest may have removed this one.
        if (guest == nullptr || guest->type != kGuestClass) {
            continue;
        }
        if (guests != nullptr) {
            guests->ApplyWeatherModifiers(*guest, desire_modifiers.data());
        }
        // Every fired entry hands out modifiers, but only states from 3 up also post a message:
        // kOvercast (2) posts none, kLightRain (3) posts one per guest found.
        if (state > kOvercast && messages != nullptr) {
            object::Message message;
            message.sender = object::kWorldId;
            message.receiver = id;
            message.type = kRainMessage;
            messages->Post(message);
        }
    }
}

void Weather::UpdateSchedule() {
    g_update_schedule.Bump();
    const std::int32_t day = detail::ClockDay();
    const float hour = detail::ClockHour();
    // ClearEntries empties the list without touching the counts, so event_count can exceed its
    // length; the size test keeps the index inside the deque.
    while (next_event < event_count && next_event < schedule.size()) {
        // A copy, since FireEntry calls guest and message code, and a list changed from there
        // could leave a reference dangling.
        const WeatherEntry entry = *schedule[next_event];
        // An entry is due only strictly after its hour: one for day 3 at 14.0 waits at exactly
        // 14.0 and fires at 14.1, or at any hour of day 4. After a jump in time several fire in
        // one call, in order, and the last one's state stands.
        if (entry.day > day || (entry.day == day && hour <= entry.hour)) {
            break;
        }
        FireEntry(entry);
    }
    UpdateLighting();
    // Once all entries have fired, a non-zero day_offset repeats the list: with 7, entries on days
    // 2 and 5 move to 9 and 12. current_day_offset sums these shifts. An offset of 0 plays the
    // list once.
    if (next_event == event_count && day_offset != 0 && !schedule.empty()) {
        // Day sums wrap in 32 bits.
        current_day_offset = static_cast<std::int32_t>(static_cast<std::uint32_t>(current_day_offset) +
                                                       static_cast<std::uint32_t>(day_offset));
        next_event = 0;
        for (const auto& entry : schedule) {
            entry->day = static_cast<std::int32_t>(static_cast<std::uint32_t>(entry->day) +
                                                   static_cast<std::uint32_t>(day_offset));
        }
    }
    KeepRainSound();
}

void Weather::KeepRainSound() {
    std::int32_t wanted = 0;
    const char* sample = nullptr;
    if (state == kLightRain) {
        wanted = 2;
        sample = "rain_loop";
    } else if (state == kHeavyRain || state == kThunderstorm) {
        // Both states share one loop number, so a change from heavy rain to a thunderstorm keeps
        // the loop running instead of restarting it.
        wanted = 3;
        sample = "rain_heavy";
    }
    WeatherSound* sound = GetWeatherSound();
    if (wanted != 0 && wanted == rain_sound) {
        if (sound != nullptr && rain_channel != -1) {
            sound->SetVolume(rain_channel, kRainVolume);
        }
    } else if (wanted != 0) {
        if (sound != nullptr && rain_channel != -1) {
            sound->FadeOut(rain_channel, kRainFadeOut);
        }
        rain_channel = sound != nullptr ? sound->Play(sample, kRainVolume, kLoopFlag, kRainFadeIn) : -1;
        // Set even when there was no sound service, so a start is tried once per change of loop
        // and not on every tick.
        rain_sound = wanted;
    } else if (rain_sound != 0) {
        if (sound != nullptr && rain_channel != -1) {
            sound->FadeOut(rain_channel, kRainFadeOut);
        }
        rain_sound = 0;
        rain_channel = -1;  // the faded channel is no longer ours
    }
}

void Weather::SetOverrideChannel(std::uint32_t shift, float value) {
    const std::int32_t whole = detail::TruncateChecked(static_cast<double>(value * 255.0f));
    // Keeping the low 8 bits stops a value outside 0..1 from spilling into the neighbouring
    // channels.
    const std::uint32_t byte = static_cast<std::uint32_t>(whole) & 0xFFu;
    // Clears the target byte and the unused top byte, then puts the new byte in. Setting green to
    // 0.5 gives 127.5, cut to 127 (0x7F), so 0x00112233 becomes 0x00117F33.
    manual_colour = (manual_colour & ~(0xFFu << shift) & 0x00FFFFFFu) | (byte << shift);
}

// Reading back gives the stored byte's value, not the one passed in: 0.5 is stored as 127 and
// returns about 0.498.
double Weather::GetOverrideChannel(std::uint32_t shift) const {
    const std::uint32_t byte = (manual_colour >> shift) & 0xFFu;
    return static_cast<double>(byte) * static_cast<double>(detail::kInverse255);
}

void Weather::SetOverrideRed(float value) {
    g_set_override_red.Bump();
    SetOverrideChannel(kRedShift, value);
}
void Weather::SetOverrideGreen(float value) {
    g_set_override_green.Bump();
    SetOverrideChannel(kGreenShift, value);
}
void Weather::SetOverrideBlue(float value) {
    g_set_override_blue.Bump();
    SetOverrideChannel(kBlueShift, value);
}
double Weather::GetOverrideRed() {
    g_get_override_red.Bump();
    return GetOverrideChannel(kRedShift);
}
double Weather::GetOverrideGreen() {
    g_get_override_green.Bump();
    return GetOverrideChannel(kGreenShift);
}
double Weather::GetOverrideBlue() {
    g_get_override_blue.Bump();
    return GetOverrideChannel(kBlueShift);
}

std::int32_t Weather::CurrentWeatherKind() const { return static_cast<std::int32_t>(state); }

}  // namespace tdm::weather
