// Reading "rules/weather_parameters.json": JSON, then the schema, then the
// hour order of the light keys and the numbers themselves.
#include <string>

#include "foundation/FileRead.h"
#include "foundation/JsonSchemaRegistry.h"
#include "foundation/SchemaSet.h"
#include "weather/Weather.h"

namespace tdm::weather {

namespace {

using ordered_json = nlohmann::ordered_json;

// A JSON number, or a boolean as 0 or 1; else the library's type error text.
bool NumberOf(const ordered_json& value, double& out, std::string& error) {
    // Booleans are tested first because the library's is_number() is false for them, so without
    // this branch a true or false would end in the type error below.
    if (value.is_boolean()) {
        out = value.get<bool>() ? 1.0 : 0.0;
        return true;
    }
    if (!value.is_number()) {
        error = std::string("type must be number, but is ") + value.type_name();
        return false;
    }
    out = value.get<double>();
    return true;
}

// An integer read: the value's integer part, kept in 32 bits.
bool IntegerOf(const ordered_json& value, std::uint32_t& out, std::string& error) {
    if (value.is_number_unsigned()) {
        // The narrowing keeps the low 32 bits: 4294967297 is stored as 1.
        out = static_cast<std::uint32_t>(value.get<std::uint64_t>());
        return true;
    }
    if (value.is_number_integer()) {
        // Negative integers arrive here and wrap modulo 2^32, so -1 is stored as 4294967295.
        out = static_cast<std::uint32_t>(value.get<std::int64_t>());
        return true;
    }
    double number = 0.0;
    if (!NumberOf(value, number, error)) {
        return false;
    }
    // The signed 64-bit step gives negative fractions the same wrap as negative integers: -1.5
    // becomes -1, then 4294967295.
    out = static_cast<std::uint32_t>(static_cast<std::int64_t>(number));
    return true;
}

}  // namespace

bool ReadWeatherParameters(const std::filesystem::path& path, WeatherParameters& out, std::string& error) {
    const std::optional<std::string> text = foundation::ReadTextFile(path);
    // With exceptions turned off, malformed text gives a discarded value instead of a throw. An
    // unreadable file and bad JSON therefore end in the same message.
    ordered_json document = ordered_json::parse(text.value_or(std::string()), nullptr, false);
    if (!text.has_value() || document.is_discarded()) {
        error = "invalid weather parameters JSON";
        return false;
    }
    json_schema::Registry registry;
    if (!registry.AddEmbeddedSchemas(error)) {
        return false;
    }
    try {
        // Must come before the reads below, which index by key and position with no checks of
        // their own.
        if (!json_schema::ValidateAgainstSchema(registry, "tdm.weather_parameters", document, error)) {
            return false;
        }
    } catch (const nlohmann::json::exception& failure) {
        error = failure.what();
        return false;
    }
    const ordered_json& keys = document["light_keys"];
    for (std::size_t i = 0; i < kLightKeyCount; ++i) {
        double hour = 0.0;
        if (!NumberOf(keys[i][0], hour, error)) {
            return false;
        }
        // Entry i must carry hour i, so 5 or 5.0 passes at index 5, while 5.5 or two swapped
        // entries fail.
        if (static_cast<float>(hour) != static_cast<float>(i)) {
            error = "weather light keys must contain each hour in order";
            return false;
        }
        // Entries go straight into the caller's object, so after a failure at entry 5 entries 0 to
        // 4 are already overwritten.
        out.light_keys[i].hour = static_cast<float>(hour);
        if (!IntegerOf(keys[i][1], out.light_keys[i].colour, error)) {
            return false;
        }
    }
    const ordered_json& colours = document["state_colors"];
    for (std::size_t i = 0; i < kStateCount; ++i) {
        if (!IntegerOf(colours[i], out.state_colors[i], error)) {
            return false;
        }
    }
    return true;
}

}  // namespace tdm::weather
