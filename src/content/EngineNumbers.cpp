/*
 * Converts JSON numbers into fixed-width engine fields, refusing what does not fit instead of
 * wrapping it. The integer readers are thin wrappers over one template that picks its range check
 * by how the JSON value is stored. The float reader has its own check, and the pair readers apply
 * the single readers to elements 0 and 1.
 */
#include "content/EngineNumbers.h"

#include <limits>
#include <stdexcept>
#include <string>

namespace tdm::content {

namespace {

// The largest finite float, written as the double it converts from exactly.
constexpr double kFloatLimit = 3.4028234663852886e38;

// The JSON library converts booleans to numbers silently; the engine refuses
// them with the library's own type error.
void RequireNumber(const nlohmann::json& value) {
    if (!value.is_number()) {
        throw nlohmann::json::type_error::create(
            302, std::string("type must be number, but is ") + value.type_name(), &value);
    }
}

[[noreturn]] void ThrowOutOfRange(const nlohmann::json& value) {
    throw std::runtime_error("number outside engine range: " + value.dump());
}

// Reads a value in one of three ways: unsigned integer, signed integer or floating point. The
// bounds come from the target type, so supporting another width up to 32 bits needs only a new
// wrapper. For these widths the double bounds are exact.
template <typename Integer>
Integer ReadInteger(const nlohmann::json& value) {
    RequireNumber(value);
    constexpr double low = static_cast<double>(std::numeric_limits<Integer>::min());
    constexpr double high = static_cast<double>(std::numeric_limits<Integer>::max());
    if (value.is_number_integer()) {
        // Compared as integers: a 64-bit value near a bound is not rounded.
        if (value.is_number_unsigned()) {
            const auto number = value.get<std::uint64_t>();
            // Unsigned values are handled first because is_number_integer is true for them too,
            // and reading one above the int64 maximum as int64 would change its value.
            if (number > static_cast<std::uint64_t>(std::numeric_limits<Integer>::max()))
                ThrowOutOfRange(value);
            return static_cast<Integer>(number);
        }
        const auto number = value.get<std::int64_t>();
        if (number < std::numeric_limits<Integer>::min() || number > std::numeric_limits<Integer>::max()) {
            ThrowOutOfRange(value);
        }
        return static_cast<Integer>(number);
    }
    const double number = value.get<double>();
    // Written as a negation so that NaN, which fails both comparisons, is refused. The test comes
    // before the cut toward zero: for a uint8, 254.9 gives 254, but 255.5 and -0.5 are out of
    // range.
    if (!(number >= low && number <= high)) ThrowOutOfRange(value);
    // In range, so the cast toward zero is defined.
    return static_cast<Integer>(number);
}

}  // namespace

void ReadEngineInt16(std::int16_t& out, const nlohmann::json& value) {
    // The assignment happens only once the reader has returned, so a throw leaves the output as it
    // was.
    out = ReadInteger<std::int16_t>(value);
}

void ReadEngineUint8(std::uint8_t& out, const nlohmann::json& value) {
    out = ReadInteger<std::uint8_t>(value);
}

void ReadEngineUint16(std::uint16_t& out, const nlohmann::json& value) {
    out = ReadInteger<std::uint16_t>(value);
}

void ReadEngineInt32(std::int32_t& out, const nlohmann::json& value) {
    out = ReadInteger<std::int32_t>(value);
}

void ReadEngineFloat(float& out, const nlohmann::json& value) {
    RequireNumber(value);
    const double number = value.get<double>();
    // Checked while still a double, because converting a double beyond the float range is
    // undefined. NaN fails here as well.
    if (!(number >= -kFloatLimit && number <= kFloatLimit)) ThrowOutOfRange(value);
    out = static_cast<float>(number);
}

void ReadEngineInt16Pair(std::int16_t& first, std::int16_t& second, const nlohmann::json& list) {
    ReadEngineInt16(first, list.at(0));
    ReadEngineInt16(second, list.at(1));
}

void ReadEngineInt32Pair(std::int32_t& first, std::int32_t& second, const nlohmann::json& list) {
    ReadEngineInt32(first, list.at(0));
    ReadEngineInt32(second, list.at(1));
}

void ReadEngineFloatPair(float& first, float& second, const nlohmann::json& list) {
    ReadEngineFloat(first, list.at(0));
    ReadEngineFloat(second, list.at(1));
}

}  // namespace tdm::content
