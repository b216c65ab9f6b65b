/*
 * Turns a list of typed settings into one validated JSON document and stores a second, fixed
 * document beside it. ConvertGameParameters finds and reads the settings file and hands its bytes
 * to ParseGameParameters, which checks each key, derives the written name from it and lets
 * SettingValue convert the value by the key's type letter. The first error ends the parse, so a
 * document is built only from a list that passed completely. Both documents go through the same
 * validation and the same writer, the parameters first.
 */
#include "convert/GameParameterConversion.h"

#include <cmath>
#include <exception>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "convert/StepDocuments.h"
#include "convert/graphics/KeyValueLines.h"
#include "foundation/AsciiCase.h"

namespace tdm::convert {

// The adjacent raw literals join into one text without line breaks, so a comma between two
// elements has to stay inside one of the pieces. The light keys are 24 pairs whose first numbers
// run from 0 to 23 in order. The extern declaration in the header gives this constant external
// linkage, which a const at namespace scope would otherwise lack.
const std::string_view kWeatherParametersText =
    R"({"format":"tdm.weather_parameters","version":2,"light_keys":[[0,4934500],[1,4934500],[2,4934500],)"
    R"([3,4934500],[4,4934500],[5,7627876],[6,10386788],[7,13145700],[8,14334359],[9,15523019],[10,16777215],)"
    R"([11,16777215],[12,16777215],[13,16777215],[14,16777215],[15,16777215],[16,16777215],[17,15523019],)"
    R"([18,14334359],[19,13145700],[20,10386788],[21,7627876],[22,4934500],[23,4934500]],)"
    R"("state_colors":[0,0,1579024,3158048,5263424,0,16777215,16777215,16777215,16777215,16777215,16777215,)"
    R"(16777215,16777215]})";

namespace {

constexpr std::string_view kParametersPath = "Data/Script/GameParameters.pis";

bool IsTypeLetter(char c) {
    return c == 'b' || c == 'i' || c == 'f' || c == 's';
}

bool HasLowerCaseLetter(std::string_view text) {
    for (const char c : text) {
        if (c >= 'a' && c <= 'z') {
            return true;
        }
    }
    return false;
}

// The engine's integer store takes the float truncated toward zero to 64 bits
// and keeps the low 32 bits. Outside +-2^63 the conversion is checked first
// and gives 0 (what the game's conversion leaves in the low half).
std::int32_t EngineInteger(float value) {
    constexpr float kTwoTo63 = 9223372036854775808.0f;
    // The test is written as a negation so that NaN, which fails both comparisons, also ends here.
    // Converting a float outside the range of the 64-bit type would be undefined behaviour.
    if (!(value > -kTwoTo63 && value < kTwoTo63)) {
        return 0;
    }
    const auto wide = static_cast<std::int64_t>(value);
    // Going through unsigned types keeps exactly the low 32 bits: 3000000000 becomes -1294967296,
    // and 4294967808 becomes 512. Small values only lose their fraction, so -2.9 gives -2.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide)));
}

// The value of one accepted setting, or nullopt with `error` set.
std::optional<nlohmann::ordered_json> SettingValue(const KeyValueLine& line, std::string& error) {
    const std::string quoted = "key '" + line.key + "'";
    switch (line.key.front()) {
    case 'b':
        if (line.type != kKeyValueString) {
            error = quoted + " is a bool and needs a quoted value";
            return std::nullopt;
        }
        // The comparison is case-sensitive, so "TRUE" is false. A string line without a string
        // also reads as false here, while the string case below rejects it.
        return nlohmann::ordered_json(line.has_string && line.string == "true");
    case 'i':
        if (line.type != kKeyValueNumber) {
            error = quoted + " is an integer and needs a number";
            return std::nullopt;
        }
        return nlohmann::ordered_json(EngineInteger(line.number));
    case 'f':
        if (line.type != kKeyValueNumber) {
            error = quoted + " is a float and needs a number";
            return std::nullopt;
        }
        // JSON has no notation for infinity or NaN. The integer case needs no such test, because
        // EngineInteger maps both to 0.
        if (!std::isfinite(line.number)) {
            error = quoted + " is not a finite float";
            return std::nullopt;
        }
        return nlohmann::ordered_json(static_cast<double>(line.number));
    // This is the 's' case: ParseGameParameters has already refused other letters, and also the
    // empty key for which front() would be undefined.
    default:
        if (line.type != kKeyValueString || !line.has_string) {
            error = quoted + " is a string and needs a quoted value";
            return std::nullopt;
        }
        if (line.string.size() > kParameterSlotLength) {
            error = "string of '" + line.key + "' does not fit the engine's value slot";
            return std::nullopt;
        }
        return nlohmann::ordered_json(line.string);
    }
}

}  // namespace

bool IsParameterName(std::string_view name) {
    if (name.empty()) {
        return false;
    }
    for (const char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) {
            return false;
        }
    }
    return true;
}

// `parameters` is emptied first and filled as the lines pass, so after a failure it holds the
// settings accepted so far and is not a usable result.
bool ParseGameParameters(std::span<const std::uint8_t> bytes, nlohmann::ordered_json& parameters,
                         std::string& error) {
    parameters = nlohmann::ordered_json::object();
    std::set<std::string, std::less<>> keys_seen;
    std::map<std::string, std::string, std::less<>> names_seen;  // name -> the key that gave it
    for (const KeyValueLine& line : ReadKeyValueLines(bytes)) {
        const std::string quoted = "key '" + line.key + "'";
        // A key needs its type letter and at least one more character. The length is tested first,
        // so front() is not called on an empty key.
        if (line.key.size() < 2 || !IsTypeLetter(line.key.front())) {
            error = quoted + " does not start with a lowercase type letter (b, i, f or s)";
            return false;
        }
        if (line.key.size() > kParameterSlotLength) {
            error = quoted + " does not fit the engine's name slot";
            return false;
        }
        // A repeated key is dropped before its value is looked at, so a malformed value in the
        // repeat is no error.
        if (keys_seen.contains(line.key)) {
            continue;
        }
        const std::string_view rest = std::string_view(line.key).substr(1);
        // Lower-casing would hide this difference: without the test, fGravity would be accepted
        // and written as gravity, just like fGRAVITY.
        if (HasLowerCaseLetter(rest)) {
            error = quoted + " has a lower-case letter after its type letter";
            return false;
        }
        const std::string name = foundation::AsciiLowerText(rest);
        if (!IsParameterName(name)) {
            error = quoted + " is not a name the converter can write";
            return false;
        }
        // Identical keys were skipped above, so a match here means two different type letters, as
        // with iGRAVITY and fGRAVITY. Writing both would let the later value replace the earlier
        // one in the object.
        if (const auto earlier = names_seen.find(name); earlier != names_seen.end()) {
            error = "keys '" + earlier->second + "' and '" + line.key + "' both name " + name;
            return false;
        }
        std::optional<nlohmann::ordered_json> value = SettingValue(line, error);
        if (!value) {
            return false;
        }
        keys_seen.insert(line.key);
        names_seen.emplace(name, line.key);
        parameters[name] = std::move(*value);
    }
    return true;
}

bool ConvertGameParameters(const ByteSource& source, PackSink& sink, const json_schema::Registry& registry,
                           std::string& error) {
    try {
        const std::optional<std::string> path = ResolveInstallPath(source, kParametersPath);
        if (!path) {
            error = "missing installation " + std::string(kParametersPath);
            return false;
        }
        std::vector<std::uint8_t> bytes;
        if (!source.ReadFile(*path, kGameParametersLimit, bytes, error)) {
            return false;
        }
        nlohmann::ordered_json parameters;
        // The parser reports into its own string so that the file name can be put in front; the
        // reader's message is passed on as it is.
        std::string message;
        if (!ParseGameParameters(bytes, parameters, message)) {
            error = "GameParameters.pis: " + message;
            return false;
        }
        nlohmann::ordered_json document;
        document["format"] = "tdm.game_parameters";
        document["version"] = 1;
        document["parameters"] = std::move(parameters);
        const FileWriter write = [&sink](std::string_view target, std::span<const std::uint8_t> data,
                                         std::string& write_error) { return sink.Write(target, data, write_error); };
        if (!StoreValidatedDocument(registry, document, "rules/game_parameters.json", write, error)) {
            return false;
        }
        const nlohmann::ordered_json weather = nlohmann::ordered_json::parse(kWeatherParametersText);
        return StoreValidatedDocument(registry, weather, "rules/weather_parameters.json", write, error);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

}  // namespace tdm::convert
