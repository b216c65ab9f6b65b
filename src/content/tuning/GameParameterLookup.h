// Looking game parameters up by engine name.
//
// The table is the chain ReadGameParameters builds; these functions walk it
// from the head and compare engine names exactly, byte for byte, so the first
// slot of a name wins and the type letter keeps "bNAME" and "iNAME" apart. A
// name without a slot is simply not found: the getters leave the caller's
// value alone, so callers put their default there before the call. There is
// no float getter: the engine asks for no float parameter.
//
// Every getter counts one call on the counter "GameParameters.calls", which the
// game's loading and release share; FindGameParameter counts nothing. Main
// thread, like the table.
#pragma once

#include <cstdint>
#include <string_view>

#include "content/tuning/GameParameters.h"

namespace tdm::foundation {
struct Counter;
}

namespace tdm::content {

// The first slot of `table` whose engine name equals `name`: true and the slot
// in `slot`; false and null in `slot` when there is none (a null table has
// none).
[[nodiscard]] bool FindGameParameter(const GameParameterSlot* table, std::string_view name,
                                     const GameParameterSlot*& slot);

// When `name` is found: its flag, integer or text (null for a slot without
// one) in `value`, and true. Otherwise false, and `value` keeps what it held.
bool GetBool(const GameParameterSlot* table, bool& value, std::string_view name);
bool GetInt(const GameParameterSlot* table, std::int32_t& value, std::string_view name);
bool GetString(const GameParameterSlot* table, const char*& value, std::string_view name);

// The counter "GameParameters.calls" (static storage, registered once).
foundation::Counter& GameParameterCalls();

}  // namespace tdm::content
