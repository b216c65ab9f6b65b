// The world's own members of a save document: "world" (the clock, the
// scenario's building kinds, the switches, the power figures, the script's
// flags, variables and state, the counters, today's money, the histories and
// the construction counters) and "player" (the name and the cash).
//
// "world" is a flat object whose members follow one field list, so the writer
// and the reader walk the same labels in the same order. Neither stops at a
// fault: every field is written or read, the first failure stays in the
// error text as "World.<label>: <reason>", and a field that failed reads as 0.
// The boats are never saved (they read as none), and the building-kind count
// is the length of "available_buildings". A failed read leaves a partly filled
// record: the caller throws a scratch record away and treats a failed live
// read as fatal.
//
// "player" is read through the flat record reader under the name "Player".
// Main thread only; nothing is kept between calls.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "save/SaveContexts.h"

namespace tdm::world {

struct Player;
struct WorldRecord;

// Replaces `target` by the world section; `script_state` (the world script's
// current state) is its last member. False with the first failure in `error`.
[[nodiscard]] bool WriteWorld(const WorldRecord& world, std::int32_t script_state,
                              const world_save::WriteContext& context, nlohmann::ordered_json& target,
                              std::string& error);

// Reads the section into `world` and the saved script state into
// `script_state`; "World: not an object" for another value. True when no
// field failed.
[[nodiscard]] bool ReadWorld(const nlohmann::json& section, const world_save::ReadContext& context,
                             WorldRecord& world, std::uint32_t& script_state, std::string& error);

// Replaces `target` by {"name", "cash"}: the name up to its first NUL unit as
// UTF-8, the cash as an f32 value.
void WritePlayerSection(const Player& player, nlohmann::ordered_json& target);

// The name (at most 64 UTF-16 units, cut at a NUL unit) and the cash; a
// section that is not an object reads as an empty name and no cash. True
// when nothing failed ("Player.name: not a text", "Player.cash: not a float").
[[nodiscard]] bool ReadPlayerSection(const nlohmann::json& section, Player& player, std::string& error);

}  // namespace tdm::world
