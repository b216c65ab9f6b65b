// The weather's save section "Weather": the running state written from the
// weather and read back into the weather the rebuilt world holds. The
// schedule entries themselves are re-inserted by the world script; only the
// progress through them is saved.
#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "save/SectionReader.h"
#include "save/SectionWriter.h"
#include "weather/Weather.h"

namespace tdm::weather {

namespace {

// Saves the weather's running state as one record and restores it by the same keys.
// WriteWeatherSection, ReadFields and TakeSavedFields each list the fields, so a new field has to
// go into all three. ReadSection reads into a temporary weather, copies it over on success, then
// rebuilds the bolt and shifts the schedule days. The schedule must therefore be in place before
// ReadSection runs. ProbeSection makes the same read but throws the values away.
constexpr const char* kRecord = "Weather";

// Flags are judged by their low byte alone: 256 reads as false, 257 as true.
bool LowByteSet(std::int32_t value) { return (static_cast<std::uint32_t>(value) & 0xFFu) != 0; }

// An integer that must stay below `limit`: a larger one fails with
// "<key>: out of range" and leaves `target` as it was.
void ReadBounded(save::SectionReader& reader, std::string_view key, std::uint32_t limit, std::uint32_t& target) {
    // A negative number becomes a huge unsigned one and so fails the limit as well: -1 turns into
    // 4294967295.
    const std::uint32_t value = static_cast<std::uint32_t>(reader.ReadIntOrState(key));
    if (value >= limit) {
        reader.Fail(std::string(key) + ": out of range");
        return;
    }
    target = value;
}

}  // namespace

bool WriteWeatherSection(const Weather& weather, nlohmann::ordered_json& target, std::string& error) {
    return save::WriteSectionRecord(kRecord, nullptr, target, error, [&](save::SectionWriter& writer) {
        writer.WriteUnsigned("light_index", weather.light_index);
        writer.WriteUnsigned("light_previous_index", weather.light_previous_index);
        writer.WriteFloat("time", weather.time);
        writer.WriteFloatArray("desire_modifiers", weather.desire_modifiers.data(), weather.desire_modifiers.size());
        writer.WriteInt("next_event", static_cast<std::int32_t>(weather.next_event));
        writer.WriteInt("event_count", static_cast<std::int32_t>(weather.event_count));
        writer.WriteBool("light_flash", weather.light_flash ? 1 : 0);
        writer.WriteInt("light_colour", weather.light_colour);
        writer.WriteFloat("flash_time", weather.flash_time);
        writer.WriteBool("manual", weather.manual ? 1 : 0);
        writer.WriteUnsigned("manual_colour", weather.manual_colour);
        writer.WriteFloat("strike_time", weather.strike_time);
        writer.WriteInt("strike_level", weather.strike_level);
        writer.WriteInt("strike_building", weather.strike_building);
        writer.WriteBool("striking_building", weather.striking_building ? 1 : 0);
        // The sides are written as unsigned numbers, so a side of -5 is stored as 4294967291;
        // ReadFields takes them back as signed values.
        writer.Child("strike_area.top") = static_cast<std::uint32_t>(weather.strike_area.top);
        writer.Child("strike_area.bottom") = static_cast<std::uint32_t>(weather.strike_area.bottom);
        writer.Child("strike_area.left") = static_cast<std::uint32_t>(weather.strike_area.left);
        writer.Child("strike_area.right") = static_cast<std::uint32_t>(weather.strike_area.right);
        writer.WriteFloat("strike_point.x", weather.strike_point.x);
        writer.WriteFloat("strike_point.y", weather.strike_point.y);
        writer.WriteFloat("strike_point.z", weather.strike_point.z);
        writer.WriteBool("strikes", weather.strikes ? 1 : 0);
        // Only whether a bolt exists is saved, not its pixels; ReadSection makes a new one from
        // this flag.
        writer.Child("lightning_lightmap") = weather.lightning_lightmap != nullptr;
        writer.WriteUnsigned("previous_state", weather.previous_state);
        writer.WriteUnsigned("state", weather.state);
        writer.Child("last_colour") = weather.last_colour;
        writer.WriteInt("day_offset", weather.day_offset);
        writer.WriteInt("current_day_offset", weather.current_day_offset);
    });
}

// Fills this weather field by field and returns whether the saved weather had a bolt. It does not
// build the mask, so that a read that fails or is only a probe creates none. Fields read before a
// failure keep their new values, which is why the callers pass a temporary weather.
bool Weather::ReadFields(save::SectionReader& reader) {
    const auto read_float = [&reader](std::string_view key) { return reader.ReadFloat(key, reader.Find(key)); };
    const auto read_int = [&reader](std::string_view key) { return reader.ReadIntOrState(key); };

    // Bounded because ComputeLighting uses both as indices into light_keys; the two states below
    // index state_colors in the same way.
    ReadBounded(reader, "light_index", kLightKeyCount, light_index);
    ReadBounded(reader, "light_previous_index", kLightKeyCount, light_previous_index);
    time = read_float("time");
    reader.ReadFloatArray("desire_modifiers", desire_modifiers);
    next_event = static_cast<std::uint32_t>(read_int("next_event"));
    event_count = static_cast<std::uint32_t>(read_int("event_count"));
    light_flash = LowByteSet(read_int("light_flash"));
    light_colour = read_int("light_colour");
    flash_time = read_float("flash_time");
    manual = LowByteSet(read_int("manual"));
    manual_colour = static_cast<std::uint32_t>(read_int("manual_colour"));
    strike_time = read_float("strike_time");
    strike_level = read_int("strike_level");
    strike_building = read_int("strike_building");
    striking_building = LowByteSet(read_int("striking_building"));
    strike_area.top = read_int("strike_area.top");
    strike_area.bottom = read_int("strike_area.bottom");
    strike_area.left = read_int("strike_area.left");
    strike_area.right = read_int("strike_area.right");
    strike_point.x = read_float("strike_point.x");
    strike_point.y = read_float("strike_point.y");
    strike_point.z = read_float("strike_point.z");
    strikes = LowByteSet(read_int("strikes"));
    const bool bolt = LowByteSet(read_int("lightning_lightmap"));
    ReadBounded(reader, "previous_state", kStateCount, previous_state);
    ReadBounded(reader, "state", kStateCount, state);
    last_colour = static_cast<std::uint32_t>(read_int("last_colour"));
    day_offset = read_int("day_offset");
    current_day_offset = read_int("current_day_offset");
    return bolt;
}

// Copies just the saved fields. The schedule, the bolt mask and the light tables stay those of
// this weather; the tables are filled again by the next UpdateLighting that passes its checks. A
// field read by ReadFields but left out here would be lost without an error.
void Weather::TakeSavedFields(const Weather& read) {
    light_index = read.light_index;
    light_previous_index = read.light_previous_index;
    time = read.time;
    desire_modifiers = read.desire_modifiers;
    next_event = read.next_event;
    event_count = read.event_count;
    light_flash = read.light_flash;
    light_colour = read.light_colour;
    flash_time = read.flash_time;
    manual = read.manual;
    manual_colour = read.manual_colour;
    strike_time = read.strike_time;
    strike_level = read.strike_level;
    strike_building = read.strike_building;
    striking_building = read.striking_building;
    strike_area = read.strike_area;
    strike_point = read.strike_point;
    strikes = read.strikes;
    previous_state = read.previous_state;
    state = read.state;
    last_colour = read.last_colour;
    day_offset = read.day_offset;
    current_day_offset = read.current_day_offset;
}

bool Weather::ReadSection(const nlohmann::json& section, std::string& error) {
    // Read into a weather made for the call, so that a section failing
    // anywhere leaves this weather, its bolt mask and its schedule untouched.
    Weather loaded{WeatherParameters{}};
    bool bolt = false;
    const bool read = save::ReadSectionRecord(kRecord, nullptr, section, error,
                                              [&](save::SectionReader& reader) { bolt = loaded.ReadFields(reader); });
    if (!read) {
        return false;
    }
    TakeSavedFields(loaded);
    // Comes after the copy and draws new random numbers, so the bolt's shape differs from the one
    // on screen at the time of saving.
    if (bolt) {
        CreateLightningBolt();
    }
    // The saved count is not bounded when read, so it is held to the entries that exist.
    const std::size_t shifted = std::min<std::size_t>(event_count, schedule.size());
    for (std::size_t i = 0; i < shifted; ++i) {
        // Moves the entries already passed by the saved day offset: with event_count 2 and an
        // offset of 30, a day 5 in entry 0 or 1 becomes 35. The sum is unsigned so that an
        // overflow wraps instead of being undefined. Each successful call adds the offset again,
        // so the schedule must be freshly inserted.
        schedule[i]->day = static_cast<std::int32_t>(static_cast<std::uint32_t>(schedule[i]->day) +
                                                     static_cast<std::uint32_t>(current_day_offset));
    }
    return true;
}

// Tells whether a section would load, with the reason in `error`, without needing or touching a
// live weather.
bool Weather::ProbeSection(const nlohmann::json& section, std::string& error) {
    Weather scratch{WeatherParameters{}};
    scratch.light_previous_index = 0;
    scratch.previous_state = 0;
    scratch.state = 0;
    scratch.strike_building = 0;
    return save::ReadSectionRecord(kRecord, nullptr, section, error,
                                   [&](save::SectionReader& reader) { (void)scratch.ReadFields(reader); });
}

// Despite its name this loads nothing: it only checks the section. Weather::ReadSection does the
// loading.
bool ReadWeatherSection(const nlohmann::json& section, std::string& error) { return Weather::ProbeSection(section, error); }

}  // namespace tdm::weather
