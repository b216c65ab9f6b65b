// How the controls (buttons, check boxes, radio groups, adjusters, sliders)
// read and write the value they are bound to. A control inside a dialog
// edits the dialog's owner object; without one it edits a game variable.
// Writes never change the world directly: with an object they become
// gameplay commands on the queue; game variables go to the game core.
// Everything goes through the registered GUI host's game core; without one
// game-variable reads give empty texts and writes change nothing, and
// commands go straight onto the command queue.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tdm::foundation {
class Settings;
}  // namespace tdm::foundation
namespace tdm::object {
struct Base;
}  // namespace tdm::object

namespace tdm::ui {

// The object's variable text, or without an object the game variable's;
// empty when nothing writes a text.
std::u16string GetControlText(object::Base* object, std::string_view name);
// GetControlText (at most 31 units) read as a signed decimal after optional
// blanks; 0 without digits, saturated to the 32-bit range.
std::int32_t GetControlInt(object::Base* object, std::string_view name);
// Without an object the game variable; with one the object control of that
// name (nothing when the name is no object control or the value does not
// suit it).
void SetControlInt(object::Base* object, std::string_view name, std::int32_t value);
// The value controls: "STAFF_WAGES..." a wage, "COMMOD_PRICE_n" a commodity
// price, "EVENTd_PRICE" an event price, anything else as SetControlInt with
// an object (the object id being -1 without one).
void ApplyControlValue(object::Base* object, std::string_view name, float value);
// The sample "ButtonClick" at full volume.
void PlayButtonClick();
// A number cut toward zero to 32 bits: 0 for NaN, saturated beyond the range
// (the controls' positions, fractions and whole parts).
std::int32_t TruncateToInt32(double value);
// The object's variable text read as a decimal number; none without an
// object (the read is skipped) and 0 for a text without one.
std::optional<float> ReadObjectNumber(object::Base* object, std::string_view name);
// The game's options: the game core's, else the game context's; null for none.
foundation::Settings* ControlSettings();
// The registered host's current owner, or null.
object::Base* CurrentControlOwner();
// The game clock's seconds through the host; 0 without one.
float ControlClockSeconds();

}  // namespace tdm::ui
