// The guest's side of its object script ("GuestLogic"): the script function
// table and the two small seams beside it.
//
// The script reaches the guest through GetValue and SetValue by variable
// number and CallFunction by function number, the numbers of the
// object-script vocabulary. Variables 0-105 that the guest knows are its own
// (Guest.ScriptValues.cpp); every other variable, in either direction, is the
// person's, passed on through PersonValues(). Functions 0-91 and 178 are the
// guest's (Guest.ScriptFunctions.cpp): 58 of them run an operation of the
// script function table, the others are carried out in CallFunction, and any
// other number is a script error that stops the program.
//
// The table is filled once at start-up (Guest::RegisterScriptFunctions);
// its hook entries call through the hook table (GuestHooks.h), so a replaced
// hook takes effect for the script too. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "guest/GuestHooks.h"
#include "object/Base.h"

namespace tdm::guest {

struct Guest;

// The numbers of the script function table, 0-91.
inline constexpr std::size_t kScriptFunctionTableSize = 92;
// The 58 numbers that have an operation in the table, in registration order.
inline constexpr std::array<std::uint32_t, 58> kTableFunctionNumbers = {
    0,  1,  2,  3,  4,  5,  6,  7,  14, 15, 16, 17, 18, 20, 21, 24, 25, 26, 27, 31, 34, 35, 36, 38, 41, 42, 43, 46, 49,
    50, 51, 53, 54, 55, 59, 60, 61, 62, 63, 64, 65, 66, 67, 69, 71, 76, 77, 78, 79, 80, 82, 83, 85, 86, 87, 88, 89, 91};
// ClearMyDelayedMsgs, the one guest function above the table.
inline constexpr std::uint32_t kClearMyDelayedMsgs = 178;

// The operation behind a number of the table; null for a number carried out
// in CallFunction, one above 91, or before RegisterScriptFunctions.
GuestOperation ScriptFunctionEntry(std::uint32_t number);

// The person's GetValue and SetValue (object::Person), through which the
// guest passes on every variable it does not answer itself. The defaults
// call the person's operations; tests replace them to see what is passed on
// (restore them with ScopedPersonValues).
struct PersonValueCalls {
    object::ScriptValue (*get)(Guest& guest, std::uint32_t variable, object::ScriptOperand operand) = nullptr;
    void (*set)(Guest& guest, std::uint32_t variable, object::ScriptOperand target, std::uint32_t tag,
                std::uint32_t payload) = nullptr;
};
PersonValueCalls& PersonValues();

class ScopedPersonValues {
public:
    ScopedPersonValues() : saved_(PersonValues()) {}
    ~ScopedPersonValues() { PersonValues() = saved_; }
    ScopedPersonValues(const ScopedPersonValues&) = delete;
    ScopedPersonValues& operator=(const ScopedPersonValues&) = delete;

private:
    PersonValueCalls saved_;
};

// The colour operations of the guest drawing behind the script functions
// RandomisePallete and RandomiseAttachedPallete. The drawing code installs
// them; until it does both are null and the two functions change nothing.
struct GuestPaletteCalls {
    GuestOperation randomise_pallete = nullptr;
    GuestOperation randomise_attached_pallete = nullptr;
};
GuestPaletteCalls& PaletteCalls();

// The script handle of a text, 0 for none (ScriptStrings::Intern).
std::uint32_t InternScriptText(const char* text);

}  // namespace tdm::guest
