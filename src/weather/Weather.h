// The world's weather: the schedule of timed state changes with the guests'
// desire modifiers, the day-night lighting colour and the 18 light tables the
// renderer shades each frame with, the rain loop and the rain drops, the
// lightning of thunderstorms, and the weather's save section.
//
// One weather exists while a world exists: the world constructs it (which
// reads "rules/weather_parameters.json" of the active pack and ends the
// program when that fails), ticks it after advancing its clock, has it draw
// the rain once per frame and destructs it at teardown. While it lives it is
// registered in the game context as the weather and as the object core's
// weather services. It owns its schedule entries and the bolt mask; the rain
// drops are one process-wide array that outlives it.
//
// Everything above the weather (the world's clock, the renderer's frame, the
// map view, sound, guests, buildings and scenery) is reached through the
// interfaces of WeatherServices.h and the object core; an absent service is
// simply not used. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "object/WeatherServices.h"
#include "object/WorldPoint.h"

namespace tdm::save {
class SectionReader;
}  // namespace tdm::save

namespace tdm::weather {

// The weather states (`WeatherState`); 6 to 13 only index state colours.
inline constexpr std::uint32_t kHeatWave = 0;
inline constexpr std::uint32_t kNormal = 1;
inline constexpr std::uint32_t kOvercast = 2;
inline constexpr std::uint32_t kLightRain = 3;
inline constexpr std::uint32_t kHeavyRain = 4;
inline constexpr std::uint32_t kThunderstorm = 5;
inline constexpr std::uint32_t kStateCount = 14;

inline constexpr std::size_t kLightKeyCount = 24;
inline constexpr std::size_t kDesireModifierCount = 26;
inline constexpr std::size_t kLightTableCount = 18;
inline constexpr std::size_t kLightTableEntries = 128;
inline constexpr std::size_t kRainDropCount = 8000;
inline constexpr std::int32_t kBoltWidth = 200;
// The byte the bolt writes into the light mask: the all-white table.
inline constexpr std::uint8_t kBoltLight = 17;

// The parameters document's path inside the pack.
inline constexpr const char* kWeatherParametersFile = "rules/weather_parameters.json";

struct LightKey {
    float hour = 0.0f;          // 0 to 23, the hour the key applies at
    std::uint32_t colour = 0;   // 0x00RRGGBB
};

struct WeatherParameters {
    std::array<LightKey, kLightKeyCount> light_keys{};
    std::array<std::uint32_t, kStateCount> state_colors{};
};

// One timed state change of the schedule.
struct WeatherEntry {
    std::uint32_t state = 0;
    float hour = 0.0f;     // 0 to 24
    std::int32_t day = 0;  // the world day it begins on
    std::array<float, kDesireModifierCount> modifiers{};
};

struct StrikeArea {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// An 8-bit image, rows top to bottom.
struct BoltMask {
    std::int32_t width = kBoltWidth;
    std::int32_t height = 0;
    std::vector<std::uint8_t> pixels;  // width * height bytes
};

struct RainDrop {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

using LightTable = std::array<std::uint16_t, kLightTableEntries>;

// Reads and checks the parameters document at `path`. False with
// "invalid weather parameters JSON" (unreadable or not JSON), the schema
// validator's text, "weather light keys must contain each hour in order", or
// "type must be number, but is <type>"; `out` is then partly filled.
[[nodiscard]] bool ReadWeatherParameters(const std::filesystem::path& path, WeatherParameters& out,
                                         std::string& error);

// The bolt mask for a screen `height` rows high, drawing from GameRand and
// carrying the sideways `drift` (kept in -15..15) on. A height of 0 or less
// gives a mask of 0 rows.
BoltMask GenerateBolt(std::int32_t height, std::int32_t& drift);

// The process-wide rain drops.
std::span<RainDrop, kRainDropCount> RainDrops();

// How many drops a frame of `width` x `height` pixels draws in `state`.
std::int32_t RainDropCount(std::uint32_t state, std::int32_t width, std::int32_t height);

class Weather : public object::WeatherServices {
public:
    // Reads the parameters from the active pack (or from `pack_root`),
    // builds and registers the weather, scatters the rain drops when a map
    // view exists and computes the lighting once. A parameters document that
    // cannot be used ends the program: "Cannot load rules/weather_parameters.json
    // (<reason>). Import the game data again".
    static std::unique_ptr<Weather> Construct();
    static std::unique_ptr<Weather> Construct(const std::filesystem::path& pack_root);
    // Unregisters and frees the weather with its entries and bolt mask.
    static void Destruct(std::unique_ptr<Weather> weather);
    ~Weather() override;
    Weather(const Weather&) = delete;
    Weather& operator=(const Weather&) = delete;

    // Once per world tick: the installed hook, else UpdateSchedule.
    void Tick();
    using TickHook = void (*)(Weather& weather);
    // Replaces the tick (null restores UpdateSchedule). For the test harness.
    static void SetTickHook(TickHook hook);
    // Installs the automatic-test drivers on the counters
    // "weather.<operation>-driver". Main thread, at start-up.
    static void InstallTestDrivers();
    // The test harness's lightning commands; false for any other command.
    //   lightning <level> (<left> <top> <right> <bottom> | building <index> <radius>)
    //     sets the strike area (the building's position plus and minus the
    //     radius), ends a running thunder, then sets the level;
    //   lightning-target <KEY> | building <index>
    //     aims the next strike (SetLightningTargetByName) and prints
    //     "autotest: lightning-target <key> target=<id> armed=<0|1>";
    //   lightning-state
    //     prints the strike state on one "autotest: lightning-state" line.
    // Buildings are counted in the object manager's building list. Without
    // a weather or a world: "autotest: FAILED <command> needs a world"; bad
    // arguments print the command's usage after "autotest: FAILED ".
    static bool LightningDriver(std::string_view command, const std::vector<std::string>& arguments);

    // Fires due entries, updates the lighting, repeats the schedule and keeps
    // the rain loop playing.
    void UpdateSchedule();
    // Inserts a copy in day and hour order, ahead of entries of the same day
    // and hour. A state above 13 is refused (logged, false).
    bool InsertEntry(const WeatherEntry& entry);
    // Frees every entry.
    void ClearEntries();
    const float* GetCurrentModifiers();

    // The manual lighting colour's channels, set from 0..1 and read back as
    // the channel byte times float(1/255).
    void SetOverrideRed(float value);
    void SetOverrideGreen(float value);
    void SetOverrideBlue(float value);
    double GetOverrideRed();
    double GetOverrideGreen();
    double GetOverrideBlue();

    // The lighting update of one tick: the clock's hour and game time, the
    // frame's pixel format, then ComputeLighting when the record is
    // consistent. A due strike with no place to go lapses (strikes cleared).
    void UpdateLighting();
    // The record's indexes and states are in range, and a due strike has a
    // live target building or a non-empty area.
    bool CheckInvariants(float hour, float game_time) const;
    bool StrikeDue(float hour, float game_time) const;
    void ComputeLighting(float hour, float game_time, bool is555);
    void FillAmbientTable(float red, float green, float blue, bool is555);

    // Thunder and lightning. A level of 0 ends the thunder; a call while a
    // level is set stops the strikes whatever the new level.
    void SetThunderLevel(std::uint32_t level);
    void SetLightningArea(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
    // Aims the next strike at a building whose definition key equals `key`
    // in ASCII letters of either case; nothing changes when none does.
    void SetLightningTargetByName(std::string_view key);
    void StrikeLightning(float strike_time_now);
    void CreateLightningBolt();
    void DrawLightningBolt();

    // Scatters the drops over the map view (nothing without one or when it is empty).
    static void RandomizeRainDrops();
    // Moves (unless the world is paused) and draws the drops into the frame.
    void DrawRain();

    // Restores the running state from the save document's weather object:
    // a set "lightning_lightmap" makes a bolt mask and the first event_count
    // schedule entries move on by current_day_offset days. False with the
    // first error in `error`; the weather is then exactly as it was.
    [[nodiscard]] bool ReadSection(const nlohmann::json& section, std::string& error);
    // Reads the section into a weather made for the call (no parameters, an
    // empty schedule) and drops it; "lightning_lightmap" is read and dropped,
    // so no bolt mask is made and no renderer is touched.
    [[nodiscard]] static bool ProbeSection(const nlohmann::json& section, std::string& error);

    // object::WeatherServices
    std::int32_t CurrentWeatherKind() const override;

    // The record, in its saved order.
    std::array<LightTable, kLightTableCount> light_tables{};
    std::array<LightKey, kLightKeyCount> light_keys{};
    std::uint32_t light_index = 0;
    std::uint32_t light_previous_index = 23;
    float time = 0.0f;
    float strike_time = 0.0f;
    std::int32_t strike_level = 0;
    std::int32_t strike_building = -1;
    std::int32_t day_offset = 0;
    std::int32_t current_day_offset = 0;
    bool striking_building = false;
    StrikeArea strike_area;
    object::WorldPoint strike_point;
    std::array<float, kDesireModifierCount> desire_modifiers{};
    std::unique_ptr<BoltMask> lightning_lightmap;
    std::deque<std::unique_ptr<WeatherEntry>> schedule;
    std::uint32_t next_event = 0;
    std::uint32_t event_count = 0;
    std::int32_t rain_channel = -1;
    std::int32_t rain_sound = 0;
    bool light_flash = false;
    bool strikes = false;
    std::int32_t light_colour = 0;
    float flash_time = 0.0f;
    bool manual = false;
    std::uint32_t manual_colour = 0;
    std::uint32_t previous_state = kNormal;
    std::uint32_t state = kNormal;
    std::array<std::uint32_t, kStateCount> state_colors{};
    std::uint32_t last_colour = 0;

private:
    explicit Weather(const WeatherParameters& parameters);
    void SetOverrideChannel(std::uint32_t shift, float value);
    double GetOverrideChannel(std::uint32_t shift) const;
    void FireEntry(const WeatherEntry& entry);
    void KeepRainSound();
    bool StrikeHasPlace() const;
    // The section's reads into this weather's saved members; true when a set
    // "lightning_lightmap" asks for a bolt mask (none is made here).
    bool ReadFields(save::SectionReader& reader);
    // Copies the saved members (no schedule, parameters or bolt mask) from a
    // weather the section was read into.
    void TakeSavedFields(const Weather& read);
};

// The save section "Weather" in its field order (the two weather kinds by
// name); false with `error` set only for a value the writer refuses.
[[nodiscard]] bool WriteWeatherSection(const Weather& weather, nlohmann::ordered_json& target, std::string& error);
// The document check's reading: Weather::ProbeSection.
[[nodiscard]] bool ReadWeatherSection(const nlohmann::json& section, std::string& error);

}  // namespace tdm::weather
