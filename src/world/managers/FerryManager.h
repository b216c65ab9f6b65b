// The ferry manager: the resort's boat timetable and the guests each boat
// brings.
//
// The world script adds boats ("BoatEvent"). Daily and one-day boats sit in
// one list ordered by their hour of the day, walked by a cursor during the
// day: the in-game state asks PopDueBoat once per frame for a boat that is
// due, and the world's day cycle puts the cursor back to the first boat at
// each new day (ResetCursor). Boats marked "Now" (performance boats) wait in
// a second list and arrive as soon as the cursor allows. The manager also
// keeps the happiness of the guests who left, per guest type, which shapes
// the mix of a performance boat.
//
// One manager exists per world; the world creates it, stores it in the game
// context's managerServices.ferry slot, and destroys it with its other parts.
// The clock, the resort rating, the buildings' intensities and the guests'
// moods come through the interfaces of ManagerWorld.h, ManagerBuildings.h and
// ManagerGuests.h; the guest types from the current world parameters. Main
// thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "object/BareTag.h"

namespace tdm::object {
struct Base;
}

namespace tdm::world_save {
struct ReadContext;
struct WriteContext;
}  // namespace tdm::world_save

namespace tdm::world {

// The most guest types a scenario has, and so the entries of a boat's guest list.
inline constexpr std::size_t kBoatGuestSlots = 20;
// A guest type key's room in a boat record, terminating zero included.
inline constexpr std::size_t kBoatGuestKeyBytes = 64;

// How a boat's guests are counted (`guest_info`).
inline constexpr std::int32_t kBoatRandomGuests = 0;   // "Random": a random number up to `guests`
inline constexpr std::int32_t kBoatFixedGuests = 1;    // a plain number: exactly `guests`
inline constexpr std::int32_t kBoatGuestList = 2;      // "Guests": the per-type list
inline constexpr std::int32_t kBoatPerformance = 3;    // "Performance"

// When a boat runs (`time_flags`).
inline constexpr std::int32_t kBoatOnDay = 0;       // "Day": only on `day`
inline constexpr std::int32_t kBoatDaily = 1;       // every day
inline constexpr std::int32_t kBoatFromDay = 2;     // "Day+": every day from `day` on
inline constexpr std::int32_t kBoatNow = 3;         // "Now": as soon as possible

struct BoatEvent {
    std::int32_t guest_info = kBoatFixedGuests;
    // Per list entry: not 0 when guest_counts holds the bound of a random count.
    std::array<std::int32_t, kBoatGuestSlots> guest_random{};
    // Per list entry: the guest type's key, NUL-terminated; empty entries are skipped.
    std::array<std::array<char, kBoatGuestKeyBytes>, kBoatGuestSlots> guest_keywords{};
    std::array<std::int32_t, kBoatGuestSlots> guest_counts{};
    std::int32_t guests = 0;
    float time = 0.0f;        // hour of the day, 0-24
    std::uint32_t day = 0;    // for kBoatOnDay and kBoatFromDay
    std::int32_t time_flags = kBoatDaily;
};

// A boat that arrived: guests per guest-type slot.
struct BoatArrival {
    bool performance = false;
    std::int32_t total = 0;
    std::array<std::int32_t, kBoatGuestSlots> counts{};
};

class FerryManager {
public:
    // A probe target: the declared member values only; no counter moves and
    // nothing registers it.
    explicit FerryManager(object::BareTag) {}
    using BoatList = std::list<BoatEvent>;

    // An empty timetable with the cursor unset. Counts "ferry.manager-construct".
    static std::unique_ptr<FerryManager> Construct();
    // Frees the manager; null is allowed. Counts "ferry.manager-destruct".
    static void Destruct(std::unique_ptr<FerryManager> manager);
    // The same empty manager for a test read of a save section: no counter,
    // registered nowhere; freed by its holder alone.
    static std::unique_ptr<FerryManager> Bare();

    // A "Now" boat is stamped with the world's day and hour and waits among
    // the performances; any other goes into the timetable before the first
    // boat of an equal or later hour (a boat whose hour is not a number at
    // the end). A boat that becomes the first of the timetable takes the
    // cursor.
    void AddBoatEvent(BoatEvent boat);

    // Takes the boat that is due at the world's day and hour: the first
    // waiting performance, else the boat at the cursor. True when one
    // arrived; `arrival` is then cleared and filled, else left alone. A guest
    // type key the world parameters lack ends the program (FatalError).
    bool PopDueBoat(BoatArrival& arrival);

    // The cursor to the first boat (the end when there is none).
    void ResetCursor();

    // The hour of the next arrival counted from the world's day and hour, or
    // -1 (an empty timetable, or no boat still to come). `day` gets the
    // arrival's day; it is left alone for an empty timetable and keeps the
    // winner's day when `today_only` refuses a boat of a later day.
    double GetNextBoatTime(bool today_only, std::uint32_t& day);

    // The hour of the n-th boat (from 0) of the timetable that runs today, or -1.
    double GetBoatTimeToday(std::int32_t n);

    // A guest who left the island: read through the guest services, then
    // RecordDeparture.
    void RecordGuestLeaving(const object::Base& guest);
    // The running average of the guest type's happiness and the content and
    // unhappy departures since the last arrival. A type outside 0-19 only
    // counts the departure. Counts "ferry.manager-record-guest-leaving".
    void RecordDeparture(std::int32_t guest_type, float happiness, bool left_unhappy);

    // Replaces the timetable, the performances, the cursor and the
    // departure statistics by those of the save section "FerryManager"
    // ("boats" and "performances" with every boat field, the keys through
    // the context's code page; "next_boat"; "departures.average_happiness",
    // "departures.happy", "departures.unhappy"). "next_boat" -1 (or missing)
    // puts the cursor past the last boat, another negative value on the
    // first, n >= 0 on the boat n mod (boats + 1) steps from the first. False
    // with `error` set ("FerryManager.<what>") on a bad section, which leaves
    // the manager as it was.
    [[nodiscard]] bool Load(const nlohmann::json& section, const world_save::ReadContext* context, std::string& error);

    // Installs the driver of "ferry.manager-pop-due-boat"; true.
    static bool InstallTestDrivers();

    // The cursor's index in `boats` (its size at the end), none while unset;
    // the save document's "next_boat" is this, -1 at the end.
    std::optional<std::size_t> CursorIndex() const;
    // Puts the cursor on boat `index` (the end for an index at or past it);
    // none unsets it. For a loaded game.
    void SetCursorIndex(std::optional<std::size_t> index);

    // The record, in its saved order.
    BoatList boats;
    BoatList performances;
    std::array<float, kBoatGuestSlots> average_happiness{};
    std::uint32_t happy = 0;
    std::uint32_t unhappy = 0;
    std::int32_t performance_guests = 0;         // not saved
    std::int32_t departures_at_performance = 0;  // not saved

private:
    FerryManager() = default;
    void FillArrival(const BoatEvent& boat, BoatArrival& arrival);
    void FillPerformance(const BoatEvent& boat, BoatArrival& arrival);

    std::optional<BoatList::iterator> cursor_;
};

// The save section "FerryManager" in its field order; "next_boat" is the
// cursor's position, -1 when unset or past the last boat. The guest keys are
// written through the context's converter.
[[nodiscard]] bool WriteFerryManagerSection(const FerryManager& manager, const world_save::WriteContext* context,
                                            nlohmann::ordered_json& target, std::string& error);
[[nodiscard]] bool ReadFerryManagerSection(const nlohmann::json& section, const world_save::ReadContext* context,
                                           FerryManager& manager, std::string& error);
// The position "next_boat" stands for among `count` boats: `count` is past
// the last one.
std::size_t NextBoatPosition(std::int32_t next_boat, std::size_t count);

// The world's ferry manager (managerServices.ferry), or null; the setter
// returns the one it replaced.
FerryManager* GetFerryManager();
FerryManager* SetFerryManager(FerryManager* manager);

}  // namespace tdm::world
