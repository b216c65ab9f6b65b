#include "save/JsonFloatCodec.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

#include "foundation/NumberText.h"

namespace tdm::save {

namespace {

constexpr std::string_view kTextPrefix = "f32:";
constexpr std::size_t kTextLength = 12;
constexpr char kHexDigits[] = "0123456789abcdef";

// Infinities and NaNs: the only floats a JSON number cannot carry.
bool HasAllOnesExponent(std::uint32_t bits) {
    return ((bits >> 23) & 0xffu) == 0xffu;
}

// Rounds to the nearest float the way the hardware does, without the
// undefined behaviour of converting an out-of-range double: from the midpoint
// between the largest float and 2^128 on, the result is an infinity.
float NearestFloat(double value) {
    constexpr double kLargest = std::numeric_limits<float>::max();
    constexpr double kOverflowMidpoint = 0x1.ffffffp127;
    const double magnitude = std::fabs(value);
    if (std::isnan(value) || magnitude <= kLargest) {
        return static_cast<float>(value);
    }
    const float limit = magnitude >= kOverflowMidpoint ? std::numeric_limits<float>::infinity()
                                                       : std::numeric_limits<float>::max();
    return std::signbit(value) ? -limit : limit;
}

std::optional<float> FromNumber(const nlohmann::json& value) {
    return NearestFloat(value.get<double>());
}

bool HasTextPrefix(const std::string& text) {
    return text.size() == kTextLength && std::string_view(text).substr(0, kTextPrefix.size()) == kTextPrefix;
}

// The value's text when it is a string of the text form's length and prefix;
// null for anything else.
const std::string* PrefixedText(const nlohmann::json& value) {
    if (!value.is_string()) {
        return nullptr;
    }
    const auto& text = value.get_ref<const std::string&>();
    return HasTextPrefix(text) ? &text : nullptr;
}

}  // namespace

nlohmann::ordered_json& FloatToJson(nlohmann::ordered_json& target, float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    if (!HasAllOnesExponent(bits)) {
        return FloatToJsonNumber(target, value);
    }
    std::string text(kTextPrefix);
    for (int shift = 28; shift >= 0; shift -= 4) {
        text.push_back(kHexDigits[(bits >> shift) & 0xfu]);
    }
    target = std::move(text);
    return target;
}

nlohmann::ordered_json& FloatToJsonNumber(nlohmann::ordered_json& target, float value) {
    // The float's own shortest decimal, not the longer decimal of its exact
    // value widened to double, is what goes into the file.
    std::array<char, 31> buffer{};
    const std::to_chars_result printed = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    double widened = 0.0;
    std::from_chars(buffer.data(), printed.ptr, widened);
    target = widened;
    return target;
}

nlohmann::ordered_json FloatToJsonValue(float value) {
    nlohmann::ordered_json result;
    FloatToJson(result, value);
    return result;
}

std::optional<float> FloatFromJson(const nlohmann::json& value) {
    if (value.is_number()) {
        return FromNumber(value);
    }
    const std::string* prefixed = PrefixedText(value);
    if (prefixed == nullptr) {
        return std::nullopt;
    }
    const std::string& text = *prefixed;
    std::uint32_t bits = 0;
    for (std::size_t i = kTextPrefix.size(); i < kTextLength; ++i) {
        const int digit = foundation::HexDigitValue(text[i]);
        if (digit < 0) {
            return std::nullopt;
        }
        bits = (bits << 4) | static_cast<std::uint32_t>(digit);
    }
    return std::bit_cast<float>(bits);
}

std::optional<float> FloatFromJsonRecord(const nlohmann::json& value) {
    if (value.is_number()) {
        return FromNumber(value);
    }
    const std::string* prefixed = PrefixedText(value);
    if (prefixed == nullptr) {
        return std::nullopt;
    }
    const std::string& text = *prefixed;
    // A terminated copy of the 8 digit bytes, read as std::stoul reads base 16.
    const std::string digits = text.substr(kTextPrefix.size());
    char* end = nullptr;
    const unsigned long parsed = std::strtoul(digits.c_str(), &end, 16);
    if (end == digits.c_str()) {
        throw std::invalid_argument("invalid stoul argument");
    }
    return std::bit_cast<float>(static_cast<std::uint32_t>(parsed & 0xffffffffu));
}

}  // namespace tdm::save
