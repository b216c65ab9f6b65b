// The layouts of the objects that move: guests, vehicles, the eight staff
// classes, sharks and the six kinds of performer. All of them end with the
// mover tail (movement, an optional route, walking and the object base);
// staff put the staff tail in front of it. Each routine reads the class's
// records after the object's type and name and sets the group's base_index
// at the start of the mover tail. ReadObjectBody dispatches to them.
#pragma once

#include <cstdint>

#include "save/oldsave/RecordGroup.h"
#include "save/oldsave/RecordSource.h"

namespace tdm::convert {

[[nodiscard]] bool ReadGuestBody(RecordSource& source, RecordGroup& object, std::uint8_t class_id);
[[nodiscard]] bool ReadVehicleBody(RecordSource& source, RecordGroup& object, std::uint8_t class_id);
// Classes 6 to 12 and 19, by class id.
[[nodiscard]] bool ReadStaffBody(RecordSource& source, RecordGroup& object, std::uint8_t class_id);
[[nodiscard]] bool ReadSharkBody(RecordSource& source, RecordGroup& object, std::uint8_t class_id);
// Classes 14 to 18 and 20, by class id.
[[nodiscard]] bool ReadPerformerBody(RecordSource& source, RecordGroup& object, std::uint8_t class_id);

}  // namespace tdm::convert
