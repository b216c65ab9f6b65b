/*
 * Converts script values to numbers by tag, and floats to integers with a range check before the
 * cast.
 */
#include "object/ScriptValue.h"

namespace tdm::object {

double ScriptValue::AsNumber() const {
    switch (Tag()) {
        case kTagByte:
            return static_cast<std::uint8_t>(Payload());
        case kTagInteger:
            // The payload stays unsigned here, so Integer(-1) reads as 4294967295.
            return static_cast<double>(Payload());
        case kTagFloat:
            return std::bit_cast<float>(Payload());
        default:
            return 0.0;
    }
}

std::int64_t TruncateToInt64(double value) {
    // -2^63 <= value < 2^63; NaN fails both comparisons.
    if (value >= -9223372036854775808.0 && value < 9223372036854775808.0) {
        return static_cast<std::int64_t>(value);
    }
    return 0;
}

std::int32_t TruncateFloatPayload(std::uint32_t payload) {
    // Going through 64 bits keeps the low 32 bits of large values: 3000000000.0 becomes
    // -1294967296.
    return static_cast<std::int32_t>(TruncateToInt64(std::bit_cast<float>(payload)));
}

}  // namespace tdm::object
