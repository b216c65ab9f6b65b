// Helpers the staff's script source files share.
#pragma once

#include <cstdint>

#include "object/Message.h"
#include "object/ScriptValue.h"
#include "object/WorldPoint.h"

namespace tdm::object {
struct Base;
}
namespace tdm::building {
struct Building;
}

namespace tdm::staff::script_detail {

// The object of an id through the game context's object manager, or null.
object::Base* FindObject(std::int32_t id);
// The building of an id (class 2), or null.
building::Building* FindBuilding(std::int32_t id);
// The world's hour of the day (0 without a world) and game time.
float HourOfDay();
float GameTime();
// A value written by a script as an integer: a byte's low byte, an
// integer's payload, a float truncated towards zero (0 outside the 64-bit
// range); 0 for a text and any other tag.
std::int32_t ValueToInt(std::uint32_t tag, std::uint32_t payload);
float ValueToFloat(std::uint32_t tag, std::uint32_t payload);
// A float field read as an integer: truncated towards zero, 0 outside the
// 64-bit range.
std::int32_t FloatAsInt(double value);
// A fixed text's handle in the script text table, as an integer value.
object::ScriptValue TextAsInt(const char* text);
// Whether the home building exists and is closed.
bool HomeClosed(std::int32_t home);
// Posts a message through the message handler (nothing without one).
void Post(const object::Message& message);
void PostDelayed(const object::Message& message, float delay);
// A message from the object to itself.
object::Message ToSelf(std::int32_t id, std::int32_t type);

}  // namespace tdm::staff::script_detail
