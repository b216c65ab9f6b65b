// The engine number readers: moving a JSON number into an 8-, 16- or 32-bit
// integer or a 32-bit float of an engine record.
//
// Every catalogue parser and the sprite document reader take their numbers
// through these functions, so one rule holds for every field: the value must
// be a JSON number (a boolean is not one), it must lie in the field's range
// with both bounds included, and it is then converted: integers are cast,
// fractions are cut toward zero for the integer fields (2.9 gives 2, -2.9
// gives -2) and rounded to the nearest float for the float fields.
//
// Failures throw: a value that is not a number gives the JSON library's type
// error "type must be number, but is <type>"; a value outside the range gives
// std::runtime_error "number outside engine range: <value as compact JSON>".
// The message names neither the member nor the entry; the catalogue read
// puts the entry's path in front of it. The output is untouched on failure.
#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

namespace tdm::content {

// The value as an int16 (-32768 to 32767).
void ReadEngineInt16(std::int16_t& out, const nlohmann::json& value);
// The value as a uint8 (0 to 255) and as a uint16 (0 to 65535).
void ReadEngineUint8(std::uint8_t& out, const nlohmann::json& value);
void ReadEngineUint16(std::uint16_t& out, const nlohmann::json& value);
// The value as an int32 (-2147483648 to 2147483647).
void ReadEngineInt32(std::int32_t& out, const nlohmann::json& value);
// The value as a float (within plus or minus the largest finite float).
void ReadEngineFloat(float& out, const nlohmann::json& value);

// Elements 0 and 1 of a JSON list through the reader of the field's type;
// further elements are ignored. A value that is not a list, or a list with
// fewer than two elements, fails with the JSON library's checked element
// access error. `first` may have been set when the second element fails.
void ReadEngineInt16Pair(std::int16_t& first, std::int16_t& second, const nlohmann::json& list);
void ReadEngineInt32Pair(std::int32_t& first, std::int32_t& second, const nlohmann::json& list);
void ReadEngineFloatPair(float& first, float& second, const nlohmann::json& list);

}  // namespace tdm::content
