// The weather's save section: the running state read back into the weather
// the rebuilt world holds. The schedule entries themselves are re-inserted
// by the world script; only the progress through them is read here.
#include <string>

#include "save/SectionReader.h"
#include "weather/Weather.h"

namespace tdm::weather {

namespace {

bool LowByteSet(std::int32_t value) { return (static_cast<std::uint32_t>(value) & 0xFFu) != 0; }

// An integer that must stay below `limit`: a larger one fails with
// "<key>: out of range" and leaves `target` as it was.
void ReadBounded(save::SectionReader& reader, std::string_view key, std::uint32_t limit, std::uint32_t& target) {
    const std::uint32_t value = static_cast<std::uint32_t>(reader.ReadIntOrState(key));
    if (value >= limit) {
        reader.Fail(std::string(key) + ": out of range");
        return;
    }
    target = value;
}

}  // namespace

bool Weather::ReadSection(const nlohmann::json& section, std::string& error) {
    save::SectionReader reader = save::SectionReader::Open("Weather", nullptr, section, error);
    if (!section.is_object()) {
        reader.Close();
        return false;
    }
    const auto read_float = [&reader](std::string_view key) { return reader.ReadFloat(key, reader.Find(key)); };
    const auto read_int = [&reader](std::string_view key) { return reader.ReadIntOrState(key); };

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
    if (LowByteSet(read_int("lightning_lightmap"))) {
        CreateLightningBolt();
    }
    ReadBounded(reader, "previous_state", kStateCount, previous_state);
    ReadBounded(reader, "state", kStateCount, state);
    last_colour = static_cast<std::uint32_t>(read_int("last_colour"));
    day_offset = read_int("day_offset");
    current_day_offset = read_int("current_day_offset");

    const std::size_t shifted = std::min<std::size_t>(event_count, schedule.size());
    for (std::size_t i = 0; i < shifted; ++i) {
        schedule[i]->day = static_cast<std::int32_t>(static_cast<std::uint32_t>(schedule[i]->day) +
                                                     static_cast<std::uint32_t>(current_day_offset));
    }
    reader.Close();
    return error.empty();
}

}  // namespace tdm::weather
