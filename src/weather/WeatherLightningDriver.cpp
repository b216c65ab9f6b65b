// The test harness's lightning commands.
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "context/GameContext.h"
#include "foundation/Log.h"
#include "object/Base.h"
#include "object/Manager.h"
#include "object/WorldServices.h"
#include "weather/Weather.h"
#include "weather/WeatherServices.h"

namespace tdm::weather {

namespace {

// Parses the harness's lightning commands and applies them to the registered weather.
// LightningDriver matches the command name, then requires a weather, world services and an object
// manager, then passes the arguments to one handler. The handlers turn text into checked values
// before they touch the weather, so refused arguments print a usage line and change nothing. The
// result tells only whether the command was recognised: a refused one still returns true.
constexpr const char* kLightningUsage =
    "autotest: FAILED lightning <level> (<left> <top> <right> <bottom> | building <index> <radius>)";
constexpr const char* kTargetUsage = "autotest: FAILED lightning-target <KEY> | building <index>";

// A whole decimal 32-bit number (optional minus sign), nothing else.
std::optional<std::int32_t> WholeNumber(const std::string& text) {
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    // Requiring the parse to stop at the very end refuses "12x"; "3000000000" fails as out of
    // range, and "+5" fails because from_chars takes no plus sign.
    if (text.empty() || ec != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

// The building at `index` of the manager's list, or null.
object::Base* BuildingAt(const std::string& index_text) {
    const object::Manager* objects = game::GetObjectManager();
    const std::optional<std::int32_t> index = WholeNumber(index_text);
    if (objects == nullptr || !index || *index < 0 ||
        static_cast<std::size_t>(*index) >= objects->buildings().size()) {
        return nullptr;
    }
    return objects->buildings()[static_cast<std::size_t>(*index)];
}

// The building's position plus and minus the radius, when every edge is a
// 32-bit number.
std::optional<StrikeArea> AreaAround(const object::Base& building, std::int32_t radius) {
    const object::WorldPoint at = building.GetPosition();
    // Written as a negated "inside" test so that NaN, for which every comparison is false, is
    // refused too. The bounds also keep the casts below defined.
    if (!(at.x > -2147483648.0f && at.x < 2147483648.0f && at.y > -2147483648.0f && at.y < 2147483648.0f)) {
        return std::nullopt;
    }
    const std::int64_t x = static_cast<std::int64_t>(at.x);
    const std::int64_t y = static_cast<std::int64_t>(at.y);
    // Summed in 64 bits so that an edge beyond the 32-bit range is seen and refused instead of
    // overflowing. A building at 100.7, 50.2 with radius 20 is cut to 100, 50 and gives 80, 30,
    // 120, 70.
    const std::int64_t edges[4] = {x - radius, y - radius, x + radius, y + radius};
    for (const std::int64_t edge : edges) {
        if (edge < std::numeric_limits<std::int32_t>::min() || edge > std::numeric_limits<std::int32_t>::max()) {
            return std::nullopt;
        }
    }
    return StrikeArea{static_cast<std::int32_t>(edges[0]), static_cast<std::int32_t>(edges[1]),
                      static_cast<std::int32_t>(edges[2]), static_cast<std::int32_t>(edges[3])};
}

bool Lightning(Weather& weather, const std::vector<std::string>& arguments) {
    const std::optional<std::int32_t> level = arguments.empty() ? std::nullopt : WholeNumber(arguments[0]);
    std::optional<StrikeArea> area;
    // The argument count tells the two forms apart: five for explicit edges, four for a building
    // and radius. A missing, malformed or negative level matches neither, leaving the area empty
    // so that the usage is printed.
    if (level && *level >= 0 && arguments.size() == 5) {
        const auto left = WholeNumber(arguments[1]);
        const auto top = WholeNumber(arguments[2]);
        const auto right = WholeNumber(arguments[3]);
        const auto bottom = WholeNumber(arguments[4]);
        if (left && top && right && bottom) {
            area = StrikeArea{*left, *top, *right, *bottom};
        }
    } else if (level && *level >= 0 && arguments.size() == 4 && arguments[1] == "building") {
        const object::Base* building = BuildingAt(arguments[2]);
        const std::optional<std::int32_t> radius = WholeNumber(arguments[3]);
        if (building != nullptr && radius) {
            area = AreaAround(*building, *radius);
        }
    }
    if (!area) {
        foundation::LogPrint("%s", kLightningUsage);
        return true;
    }
    weather.SetLightningArea(area->left, area->top, area->right, area->bottom);
    // SetThunderLevel stops the strikes whenever a level is already set, whatever the new one.
    // Going from level 2 to 3 therefore takes two calls, 0 and then 3; with the second alone the
    // command would end the thunder.
    if (weather.strike_level != 0) {
        weather.SetThunderLevel(0);
    }
    weather.SetThunderLevel(static_cast<std::uint32_t>(*level));
    return true;
}

bool LightningTarget(Weather& weather, const std::vector<std::string>& arguments) {
    std::string key;
    // A lone "building" is taken as the second form without its index, not as a key, and ends in
    // the usage line.
    if (arguments.size() == 1 && arguments[0] != "building") {
        key = arguments[0];
    } else if (arguments.size() == 2 && arguments[0] == "building") {
        const object::Base* building = BuildingAt(arguments[1]);
        const WeatherBuildings* buildings = GetWeatherBuildings();
        if (building != nullptr && buildings != nullptr) {
            // The building form is reduced to its definition key, and the aim is then by key. With
            // several buildings of that key the target may be another than the one indexed; the id
            // printed below shows which was taken.
            key = std::string(buildings->DefinitionKey(*building));
        }
    }
    // One test covers a wrong argument count, an unknown index, an absent buildings service and an
    // empty key.
    if (key.empty()) {
        foundation::LogPrint("%s", kTargetUsage);
        return true;
    }
    weather.SetLightningTargetByName(key);
    // The values are read back from the weather after the call. When no building matches the key
    // nothing has changed, so the line shows the earlier target, or -1 if none was set.
    foundation::LogPrint("autotest: lightning-target %s target=%d armed=%d", key.c_str(),
                         weather.striking_building ? weather.strike_building : -1, weather.strikes ? 1 : 0);
    return true;
}

void LightningState(const Weather& weather) {
    foundation::LogPrint(
        "autotest: lightning-state strikes=%d level=%d next=%.3f flash=%d target=%d point=%.1f,%.1f area=%d,%d,%d,%d",
        weather.strikes ? 1 : 0, weather.strike_level, static_cast<double>(weather.strike_time),
        weather.light_flash ? 1 : 0, weather.striking_building ? weather.strike_building : -1,
        static_cast<double>(weather.strike_point.x), static_cast<double>(weather.strike_point.y),
        weather.strike_area.left, weather.strike_area.top, weather.strike_area.right, weather.strike_area.bottom);
}

}  // namespace

bool Weather::LightningDriver(std::string_view command, const std::vector<std::string>& arguments) {
    // The name is tested before the world, so a command that belongs elsewhere gets false whether
    // or not a world exists.
    if (command != "lightning" && command != "lightning-target" && command != "lightning-state") {
        return false;
    }
    Weather* weather = game::GetWeather();
    if (weather == nullptr || object::GetWorldServices() == nullptr || game::GetObjectManager() == nullptr) {
        // A string_view need not end in a null byte, so its length is passed along with the
        // pointer.
        foundation::LogPrint("autotest: FAILED %.*s needs a world", static_cast<int>(command.size()), command.data());
        return true;
    }
    if (command == "lightning") {
        return Lightning(*weather, arguments);
    }
    if (command == "lightning-target") {
        return LightningTarget(*weather, arguments);
    }
    LightningState(*weather);
    return true;
}

}  // namespace tdm::weather
