// The values a world script reads and writes: the conversions between the
// tags of a ScriptValue, the typed arithmetic of Add, Minus, Divide and
// Multiply, and the reading and writing of an operand by its value kind
// against the running world (WorldScriptWorld.h).
//
// A kind without a reader gives a pass-through value: the kind itself as the
// tag and payload 0, which no operation takes for a byte, text, integer or
// float. A kind without a write effect ignores writes. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "object/ScriptValue.h"

namespace tdm::world {

class WorldScriptWorld;

// Tag 0: the byte; 2: the integer; 3: the float truncated toward zero when it
// lies strictly between -2^63 and 2^63 (then its low 32 bits), else 0; any
// other tag 0.
std::int32_t ScriptValueAsInt(std::uint32_t tag, std::uint32_t payload);
// Tag 0: the byte; 2: the integer; 3: the float; any other tag 0.
float ScriptValueAsFloat(std::uint32_t tag, std::uint32_t payload);
double ScriptValueAsDouble(std::uint32_t tag, std::uint32_t payload);

enum ScriptArithmeticOperation : std::int32_t {
    kScriptAdd = 0,
    kScriptSubtract = 1,
    kScriptDivide = 2,
    kScriptMultiply = 3,
};

// An integer left side (tag 2) works in wrapping 32-bit arithmetic with the
// right side's integer view (a float right side converted, anything else its
// raw payload); division is unsigned, and a division by 0 gives the left side
// unchanged. Any other left side is read as a float and combined in double
// precision with the right float (tag 3) or the right raw payload taken as an
// unsigned number; the result is a float. An unknown operation gives the
// integer 0, respectively the float 0.
object::ScriptValue ScriptArithmetic(std::int32_t operation, object::ScriptValue left, object::ScriptValue right);

// The index of the first of `count` names equal to `name` (same length, same
// bytes); -1 when none or when `name` is null.
std::int32_t FindNameIndex(const std::string* names, std::int32_t count, const char* name);

// Reads the value that an operand of `kind` with `payload` (the operand's
// text, integer or float block; null for a plain value kind) names. Readers
// that compute a statistic also store it into the world.
object::ScriptValue ResolveScriptOperand(WorldScriptWorld& world, std::int32_t kind, const void* payload);
// Writes `value` into what the operand names; a kind without a write effect
// does nothing. Unknown beer, event or building keys end the program.
void AssignScriptValue(WorldScriptWorld& world, std::int32_t kind, const void* payload, object::ScriptValue value);

// The counted forms: "world.get-script-value" and "world.set-script-value".
object::ScriptValue GetScriptValue(WorldScriptWorld& world, std::int32_t kind, const void* payload);
void GetScriptValue(WorldScriptWorld& world, std::int32_t kind, const void* payload, object::ScriptValue& out);
void SetScriptValue(WorldScriptWorld& world, std::int32_t kind, const void* payload, object::ScriptValue value);
void SetScriptValue(WorldScriptWorld& world, std::int32_t kind, const void* payload, std::uint32_t tag,
                    std::uint32_t value_payload);

// Sets the clock from an hour of the day, only while the running world
// script's current state is the start-up state: game_time = h x (L x 1/24)
// and the three day times (24 / L) x game_time, L the day length; tells the
// music player it is night from 19:00.
void SetGameTimeFromScript(WorldScriptWorld& world, object::ScriptValue value);

}  // namespace tdm::world
