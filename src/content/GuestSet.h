// Guest sets: the pack document "guests/<key>.json" (kind "tdm.guest_set")
// with the guest types that visit a scenario's resort and the pools of first
// names and surnames guests are named from.
//
// ReadGuestSet reads one set into the world parameter tables while a world is
// built, all or nothing: the document is read into a separate staging block
// and only its guest types, its name table and its pool counts are copied
// into the target when every part passed. The pools hold text-table keys, not
// names: male first names in slots 0-139, female first names in slots 140-279,
// surnames in slots 280-879. Main thread only; nothing is kept between calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "content/GuestDefinition.h"
#include "content/WorldParams.h"
#include "foundation/JsonSchemaRegistry.h"

namespace tdm::content {

// Most guest types of one set.
inline constexpr std::size_t kMaxGuestTypes = 20;

// Reads "guests/" + key + ".json" below `pack_root` (a file of the mod overlay
// wins) into `block`. Clears `error` first. True on success. On failure false,
// `block` unchanged and `error` = the resolved path, ": " and the message; the
// messages of opening, parsing and validating already start with the path, so
// the path then appears twice. A key that would not give a relative path
// inside the pack is refused before anything is opened.
[[nodiscard]] bool ReadGuestSet(const std::filesystem::path& pack_root, std::string_view key, WorldParams& block,
                                std::string& error);

// Fills the guest type list, the guest type count, the name table and the
// pool counts of `block` from a validated document. Throws "more than 20 guest
// types", "guest key appears twice", the pools' and types' capacity errors and
// the JSON library's type errors. On failure `block` is partly filled.
void ParseGuestSet(WorldParams& block, const nlohmann::json& document);

// Fills one guest type from its entry with id `index`. Throws "guest key",
// "guest name" or "guest sprite" followed by ": engine string capacity
// exceeded" for texts that do not fit, "number outside engine range: <value>"
// for a number its field cannot hold, and the JSON library's type errors.
void ParseGuestType(GuestDefinition& record, std::int32_t index, const nlohmann::json& entry);

// Copies the array of name keys into `capacity` consecutive slots of the name
// table from `first_slot` and stores their number in `count`. Throws the
// context followed by ": engine name pool capacity exceeded" when the array
// has more elements than `capacity`, or by ": engine string capacity exceeded"
// for a key of 64 bytes or more. Slots past the count are left as they were.
void FillNamePool(WorldParams& block, std::size_t first_slot, std::size_t capacity, const nlohmann::json& names,
                  std::int32_t& count, std::string_view context);

}  // namespace tdm::content
