// The `game-parameters` step: the original game's tuning values
// (Data/Script/GameParameters.pis, a plain settings list) become
// rules/game_parameters.json, and the fixed day-light and weather-state
// colours rules/weather_parameters.json.
//
// Each setting's key carries its type in its first letter: b bool (a quoted
// "true" is true, any other quoted text false), i integer, f float, s string.
// The document names a setting by the rest of its key in lower case, so
// fGRAVITY becomes gravity. Every value is checked against the engine's value
// store: keys and texts of at most 255 bytes, 32-bit integers, finite 32-bit
// floats, the float's exact value written (9.81 as 9.8100004196167). The first
// of several settings with the same key wins, as in the game.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "convert/PackSink.h"
#include "convert/source/ByteSource.h"
#include "foundation/JsonSchemaRegistry.h"

namespace tdm::convert {

// Bytes of the engine's name and value slots, without their terminating NUL.
inline constexpr std::size_t kParameterSlotLength = 255;

// Largest GameParameters.pis the step reads.
inline constexpr std::uint64_t kGameParametersLimit = 1048576;

// The weather document, one line of JSON, the same for every installation.
extern const std::string_view kWeatherParametersText;

// A non-empty text of a-z, 0-9 and "_" only.
[[nodiscard]] bool IsParameterName(std::string_view name);

// Sets `parameters` to the "parameters" object of the settings in `bytes`,
// in the order of their first appearance. False with one message, the key as
// written in the file: "key '<key>' does not start with a lowercase type
// letter (b, i, f or s)", "... does not fit the engine's name slot",
// "... has a lower-case letter after its type letter", "... is not a name the
// converter can write", "keys '<earlier>' and '<key>' both name <name>",
// "... is a bool and needs a quoted value", "... is an integer and needs a
// number", "... is a float and needs a number", "... is not a finite float",
// "... is a string and needs a quoted value", "string of '<key>' does not fit
// the engine's value slot".
[[nodiscard]] bool ParseGameParameters(std::span<const std::uint8_t> bytes, nlohmann::ordered_json& parameters,
                                       std::string& error);

// Runs the step and writes exactly two files. Messages: "missing installation
// Data/Script/GameParameters.pis", the reader's, "GameParameters.pis: " and
// one of ParseGameParameters, the validator's and the sink's (nothing is
// written unless the parse and the validation passed; the weather document
// is not attempted when the parameters cannot be written). A standard
// exception ends the step with its text.
[[nodiscard]] bool ConvertGameParameters(const ByteSource& source, PackSink& sink,
                                         const json_schema::Registry& registry, std::string& error);

}  // namespace tdm::convert
