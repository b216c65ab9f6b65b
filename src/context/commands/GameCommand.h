// Gameplay commands: every change that a player, a bot, a replay or a test
// makes to a running game is one GameCommand value.
//
// A command holds values only: objects are named by their id and catalogue
// entries by their key text, never by a pointer, so a command can wait in the
// queue, be written out as text and read back, and be applied in a later
// frame. Whether its ids and keys still mean anything, and whether its values
// lie in their allowed ranges, is decided only when it is applied; a record
// never clamps or checks a value, and out-of-range values (a direction of 4, a
// NaN price, an empty key) are storable.
//
// GameCommand is a variant over 36 plain records in a fixed kind order; the
// kind index of a command is the index of its alternative (0 to 35), and that
// order is also the order of the kind table (CommandKinds.h) and of the text
// names (CommandText.h). Every field is always present: there are no optional
// fields and no defaults. Kinds 23 to 35 are the object controls, one named
// control variable of one building or staff member each.
//
// The records are plain values: copyable, movable, owning their texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

namespace tdm::game {

// The id of a world object as a command carries it: 32 bits, written as an
// unsigned decimal. All bits set is the object id -1, which names no object.
struct CommandObjectId {
    std::uint32_t bits = 0;

    // The command form of a world object id (same bits).
    static constexpr CommandObjectId FromObject(std::int32_t id) {
        return CommandObjectId{static_cast<std::uint32_t>(id)};
    }
    // The world object id that these bits name (-1 for all bits set).
    constexpr std::int32_t Object() const { return static_cast<std::int32_t>(bits); }

    friend constexpr bool operator==(CommandObjectId, CommandObjectId) = default;
};

// The id that names no object.
inline constexpr CommandObjectId kNoCommandObject{0xFFFFFFFFu};

namespace commands {

// Placing and clearing. Tile coordinates are grid tiles: x the column, y the row.

// Kind 0: places a building of the catalogue key (any letter case) with its
// origin at tile (x, y), rotated by dir (0..3).
struct PlaceBuilding {
    std::string key;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t dir = 0;
};
// Kind 1: places scenery (not of category "paths"), direction dir 0..7.
struct PlaceScenery {
    std::string key;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t dir = 0;
};
// Kind 2: paints one tile with a path or grass surface (scenery of category "paths").
struct PaintSurface {
    std::string key;
    std::int32_t x = 0;
    std::int32_t y = 0;
};
// Kind 3: clears one tile.
struct Dozer {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// Buildings.

// Kind 4: sells a building.
struct Demolish {
    CommandObjectId object;
};

// Staff.

// Kind 5: hires a member of the named profession (matched byte for byte:
// "Cleaner", "Builder", "Mechanic", "Rep", "Lifeguard", "SecurityGuard").
struct HireStaff {
    std::string profession;
};
// Kind 6.
struct DismissStaff {
    CommandObjectId staff;
};
// Kind 7: a wage change that the staff member notices (0..999).
struct SetStaffWage {
    CommandObjectId staff;
    std::int32_t wage = 0;
};
// Kind 8: a wage set without the staff member noticing (5..999).
struct CopyStaffWage {
    CommandObjectId staff;
    std::int32_t wage = 0;
};
// Kind 9: shift hours 0..23.
struct SetStaffShift {
    CommandObjectId staff;
    std::int32_t start = 0;
    std::int32_t end = 0;
};
// Kind 10: sends a staff member to a world point (world units).
struct SendStaff {
    CommandObjectId staff;
    float x = 0;
    float y = 0;
    float z = 0;
};
// Kind 11: sends a staff member to a live object.
struct SendStaffTo {
    CommandObjectId staff;
    CommandObjectId target;
};

// Buildings, continued.

// Kind 12: true opens the building, false closes it.
struct SetBuildingOpen {
    CommandObjectId building;
    bool open = false;
};
// Kind 13: an urgent repair.
struct CallRepair {
    CommandObjectId building;
};
// Kind 14: an urgent cleaning.
struct CallCleaner {
    CommandObjectId building;
};
// Kind 15: the price of one commodity slot.
struct SetPrice {
    CommandObjectId building;
    std::int32_t slot = 0;
    float price = 0;
};
// Kind 16: the price of one event slot (0..2).
struct SetEventPrice {
    CommandObjectId building;
    std::int32_t slot = 0;
    float price = 0;
};
// Kind 17: the beer on offer, by the name of its definition.
struct SetBeer {
    CommandObjectId building;
    std::string key;
};
// Kind 18: the event of one event slot, by the name of its definition.
struct SetShow {
    CommandObjectId building;
    std::int32_t slot = 0;
    std::string key;
};

// Game.

// Kind 19: clears both pause flags of the world.
struct ResumeGame {};
// Kind 20: sets the debug-break flag of a live object.
struct BreakObject {
    CommandObjectId object;
};
// Kind 21: speed level 0..2.
struct SetGameSpeed {
    std::int32_t level = 0;
};
// Kind 22: true pauses the world, false lets it run.
struct SetPaused {
    bool paused = false;
};

// Object controls: one control variable of one building or staff member.

// Kind 23.
struct SetRepairInterval {
    CommandObjectId object;
    std::int32_t value = 0;
};
// Kind 24.
struct SetBeerStrength {
    CommandObjectId object;
    float value = 0;
};
// Kind 25.
struct SetBeerPrice {
    CommandObjectId object;
    float value = 0;
};
// Kind 26: 0 opens the building, any other value closes it.
struct SetBuildingOpenPolicy {
    CommandObjectId object;
    std::int32_t value = 0;
};
// Kind 27: 0 keeps the beach open and the sea closed, any other value opens both.
struct SetBeachOpenPolicy {
    CommandObjectId object;
    std::int32_t value = 0;
};
// Kinds 28 to 30: a cleaner's duties, 0..255.
struct SetCleanerToilets {
    CommandObjectId object;
    std::int32_t value = 0;
};
struct SetCleanerBins {
    CommandObjectId object;
    std::int32_t value = 0;
};
struct SetCleanerLitter {
    CommandObjectId object;
    std::int32_t value = 0;
};
// Kinds 31 to 33: a mechanic's duties, 0..255, odd switches the duty on.
struct SetMechanicRepair {
    CommandObjectId object;
    std::int32_t value = 0;
};
struct SetMechanicVandals {
    CommandObjectId object;
    std::int32_t value = 0;
};
struct SetMechanicWater {
    CommandObjectId object;
    std::int32_t value = 0;
};
// Kind 34: a rep's guest time, 0..1.
struct SetRepGuestTime {
    CommandObjectId object;
    float value = 0;
};
// Kind 35: a security guard's harshness, 0..1.
struct SetSecurityHarshness {
    CommandObjectId object;
    float value = 0;
};

}  // namespace commands

// One gameplay command; the alternative's index is the kind index.
using GameCommand = std::variant<
    commands::PlaceBuilding, commands::PlaceScenery, commands::PaintSurface, commands::Dozer,
    commands::Demolish, commands::HireStaff, commands::DismissStaff, commands::SetStaffWage,
    commands::CopyStaffWage, commands::SetStaffShift, commands::SendStaff, commands::SendStaffTo,
    commands::SetBuildingOpen, commands::CallRepair, commands::CallCleaner, commands::SetPrice,
    commands::SetEventPrice, commands::SetBeer, commands::SetShow, commands::ResumeGame,
    commands::BreakObject, commands::SetGameSpeed, commands::SetPaused, commands::SetRepairInterval,
    commands::SetBeerStrength, commands::SetBeerPrice, commands::SetBuildingOpenPolicy,
    commands::SetBeachOpenPolicy, commands::SetCleanerToilets, commands::SetCleanerBins,
    commands::SetCleanerLitter, commands::SetMechanicRepair, commands::SetMechanicVandals,
    commands::SetMechanicWater, commands::SetRepGuestTime, commands::SetSecurityHarshness>;

inline constexpr std::size_t kCommandKindCount = std::variant_size_v<GameCommand>;
static_assert(kCommandKindCount == 36);

// The kind index of a command, 0 to 35.
constexpr std::size_t CommandKindIndex(const GameCommand& command) { return command.index(); }

}  // namespace tdm::game
