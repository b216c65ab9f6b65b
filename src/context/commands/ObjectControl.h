// Object controls built from the keyword a GUI value control is bound to.
//
// ObjectControlCommand holds one of the 13 object-control kinds, alternative i
// being the record of command kind 23 + i (object id and value), so a control
// becomes a queued command through ToGameCommand without any conversion of
// its bits. Keywords, compared byte for byte:
//     BUILDING_REPAIRINTERVAL  BEER_STRENGTH  BUILDING_BEERPRICE  BI_BUILDING_OPEN
//     STAFF_BEACH_OPEN  CLEANER_TOILETS  CLEANER_BINS  CLEANER_LITTER
//     MECHANIC_REPAIR  MECHANIC_VANDALS  MECHANIC_WATER  REP_GUEST_TIME
//     SECURITY_HARSHNESS
// Pure functions; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include "context/commands/GameCommand.h"

namespace tdm::game {

using ObjectControlCommand =
    std::variant<commands::SetRepairInterval, commands::SetBeerStrength, commands::SetBeerPrice,
                 commands::SetBuildingOpenPolicy, commands::SetBeachOpenPolicy, commands::SetCleanerToilets,
                 commands::SetCleanerBins, commands::SetCleanerLitter, commands::SetMechanicRepair,
                 commands::SetMechanicVandals, commands::SetMechanicWater, commands::SetRepGuestTime,
                 commands::SetSecurityHarshness>;

// The first command kind of the object controls.
inline constexpr std::size_t kFirstObjectControlKind = 23;

// The control of `keyword` for object `object` with `value`. Float controls
// take any value unchanged (also infinite or NaN). Integer controls need a
// whole number ("keyword takes a whole number") within the signed 32-bit range
// ("value outside int32"); the cleaner and mechanic controls also 0..255
// ("keyword takes 0..255"). An unknown keyword fails with "no such object
// control". On failure the result is empty and *error, when given, points to
// the constant message.
[[nodiscard]] std::optional<ObjectControlCommand> MakeControlCommand(std::int32_t object, std::string_view keyword,
                                                                     float value, const char** error = nullptr);

// The gameplay command of a control (kind 23 + its alternative).
GameCommand ToGameCommand(const ObjectControlCommand& control);

}  // namespace tdm::game
