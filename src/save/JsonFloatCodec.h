// The one encoding of a 32-bit float in a JSON document (the "f32" value of a
// save document), exact to the bit.
//
// A finite float (zeros and subnormals included) is a JSON number holding its
// shortest round-trip decimal, widened to double: the float nearest to 0.1 is
// written 0.1, not 0.10000000149011612. A float whose exponent bits are all
// ones (both infinities and every NaN, sign and payload kept) is the text
// "f32:" followed by its 32 bits as 8 lower-case hexadecimal digits.
//
// Writers fill the insertion-ordered values that document writers build;
// readers take the plain values that loaders parse. All functions are pure and
// may be called from any thread.
#pragma once

#include <optional>

#include <nlohmann/json.hpp>

namespace tdm::save {

// Replaces `target` by the f32 value of `value`; returns `target`.
nlohmann::ordered_json& FloatToJson(nlohmann::ordered_json& target, float value);

// The number branch of FloatToJson, meant for finite floats: the shortest
// decimal of the float, read back as a double. Returns `target`.
nlohmann::ordered_json& FloatToJsonNumber(nlohmann::ordered_json& target, float value);

// FloatToJson into a new value.
nlohmann::ordered_json FloatToJsonValue(float value);

// The strict reader: any JSON number (rounded to the nearest float; beyond the
// float range it becomes an infinity), or exactly "f32:" and 8 hexadecimal
// digits of either case. Anything else gives no value.
std::optional<float> FloatFromJson(const nlohmann::json& value);

// The reader of the record view, lenient about the text form: numbers as in
// FloatFromJson; a 12-byte text starting "f32:" has its other 8 bytes read the
// way std::stoul reads base 16 (leading blanks, a sign and a 0x prefix
// accepted, trailing bytes ignored, a minus sign negating modulo 2^32). A text
// without any digit there throws std::invalid_argument("invalid stoul
// argument"). Anything else gives no value.
std::optional<float> FloatFromJsonRecord(const nlohmann::json& value);

}  // namespace tdm::save
