// The one 64-bit word in which object scripts, world scripts and the objects'
// GetValue and SetValue slots exchange values.
//
// The tag is the whole low 32-bit half: 0 a byte or boolean (only the low 8
// bits of the payload count), 1 a text handle of ScriptStrings, 2 a 32-bit
// integer, 3 a 32-bit float. The payload is the high half. Readers compare all
// 32 bits of the tag; any other tag is not a value and reads as zero, false or
// no text everywhere (a class returns such a value, tagged with the variable
// number itself, for a variable it does not handle).
#pragma once

#include <bit>
#include <cstdint>

namespace tdm::object {

enum ScriptTag : std::uint32_t {
    kTagByte = 0,
    kTagText = 1,
    kTagInteger = 2,
    kTagFloat = 3,
};

struct ScriptValue {
    std::uint64_t word = 0;

    std::uint32_t Tag() const { return static_cast<std::uint32_t>(word); }
    std::uint32_t Payload() const { return static_cast<std::uint32_t>(word >> 32); }

    static ScriptValue Make(std::uint32_t tag, std::uint32_t payload) {
        return {(static_cast<std::uint64_t>(payload) << 32) | tag};
    }
    static ScriptValue Byte(std::uint8_t value) { return Make(kTagByte, value); }
    static ScriptValue Bool(bool value) { return Make(kTagByte, value ? 1u : 0u); }
    static ScriptValue Text(std::uint32_t handle) { return Make(kTagText, handle); }
    static ScriptValue Integer(std::int32_t value) { return Make(kTagInteger, static_cast<std::uint32_t>(value)); }
    static ScriptValue Float(float value) { return Make(kTagFloat, std::bit_cast<std::uint32_t>(value)); }

    // The value as a number: the byte (tag 0), the payload as an unsigned
    // 32-bit number (tag 2), the float (tag 3); 0 for texts and non-values.
    double AsNumber() const;
    // Nonzero of AsNumber.
    bool AsTruth() const { return AsNumber() != 0.0; }
};

// The payload read as a float, truncated toward zero; 0 when the float is
// NaN or outside the 64-bit integer range, then cut to 32 bits.
std::int32_t TruncateFloatPayload(std::uint32_t payload);
// A float truncated toward zero; 0 when NaN or outside the 64-bit range.
std::int64_t TruncateToInt64(double value);

}  // namespace tdm::object
