// The hired people of the resort: the staff record common to every kind.
//
// A staff member is a person (object/Person.h) with a wage, a happiness that
// drifts towards a target set by pay and overwork, working hours, a home,
// three remembered thoughts and a display name. Eight kinds derive from it
// (StaffKinds.h), each made by the object manager's factory from its class id
// with the staff type key of the catalogue as its creation name:
//
//   6 ServiceStaff (bar, kitchen and DJ staff inside a building)
//   7 Lifeguard, 8 Mechanic, 9 Rep, 10 Builder, 11 Cleaner, 12 SecurityGuard
//   19 SnootyStaff (figures the world places for special scenes)
//
// Construction runs the staff part (Construct) and then the kind's set-up,
// which finds the kind's object script, sets its steering limits, creates its
// sprite, counts the member in the game context's hiredStaffCount (switching
// the kind's staff browser to its list for the first one) and draws its
// display name; destruction runs the kind's tear-down, which counts the member
// out again. The key "Waiter" makes a member without a catalogue definition
// (the waiters of tables are snooty staff of that name).
//
// The kinds' behaviour, script values, functions, drawing and dialog texts
// build on this record; until they exist the slots they fill answer as the
// person, the mover and the base do, and the three state slots that every
// kind must give stay abstract (Base's bodies end the program). Main thread
// only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/DeterministicMath.h"
#include "object/Person.h"
#include "object/WorldPoint.h"

namespace tdm::content {
struct StaffDefinition;
}

namespace tdm::staff {

// The class ids of the kinds.
inline constexpr std::uint8_t kServiceStaffClass = 6;
inline constexpr std::uint8_t kLifeguardClass = 7;
inline constexpr std::uint8_t kMechanicClass = 8;
inline constexpr std::uint8_t kRepClass = 9;
inline constexpr std::uint8_t kBuilderClass = 10;
inline constexpr std::uint8_t kCleanerClass = 11;
inline constexpr std::uint8_t kSecurityGuardClass = 12;
inline constexpr std::uint8_t kSnootyStaffClass = 19;

// The working kinds that are counted, as indexes of the game context's
// hiredStaffCount.
enum class CountedKind : std::size_t {
    kBuilders = 0,
    kCleaners = 1,
    kMechanics = 2,
    kLifeguards = 3,
    kReps = 4,
    kSecurityGuards = 5,
};

// One remembered thought: 255 UTF-16 units and a terminator.
inline constexpr std::size_t kThoughtUnits = 256;
inline constexpr std::size_t kThoughtCount = 3;
using Thought = std::array<char16_t, kThoughtUnits>;

// The creation key of the members that have no catalogue definition.
inline constexpr std::string_view kWaiterKey = "Waiter";

struct Staff : object::Person {
    // The person part with every staff field cleared, then Construct(key).
    explicit Staff(const char* key);

    // Slot: the selection level becomes 0.
    void ClearSelection() override;

    // The home object (a service staff member's building; for the other
    // kinds what the player or the scripts assign): `home` = the id.
    virtual void SetHome(std::int32_t object_id);
    // Marks the member as sacked and pays the severance: 10 x the
    // definition's recommended wage (32-bit integer arithmetic) leaves the
    // player's cash and joins the world's costs_today and wages_cost_today.
    // A member without a definition (a waiter) costs nothing. Without a world
    // only the mark is set. The kinds' own sack behaviour calls it first.
    virtual void Sack();
    // An order to go to an object; a plain staff member takes none (false).
    virtual bool DirectToObject(std::int32_t object_id);

    // Resets the record from the key: the definition's wage, happiness,
    // hours, expectation, growth and scale (all 0 for "Waiter", which is
    // looked up nowhere), the rest of the fields to their start, hired_on =
    // the world's game day + 1, then RecalculateHappinessTarget. A key the
    // catalogue lacks ends the program in the lookup; so does a missing
    // world parameter block.
    void Construct(const char* key);
    // target_happiness from wage / salary_expectation x 0.75, lowered by 0.1
    // per hour worked in a row beyond 10, clamped to 0..1 before and after
    // (not-a-number reads 0); happiness_rate = (target - happiness) / 2;
    // happiness_changing = 1. Double precision, stored as floats.
    void RecalculateHappinessTarget();
    // display_name = a first name of the male or female half of the world
    // parameters' name table (GameRand modulo the half's size), a space, and
    // the text of `prefix` followed by GameRand modulo `count` plus 1; both
    // texts through the text table (a missing key reads ""). The two draws
    // happen in that order even when the half is empty, whose first word is
    // then empty.
    void GenerateDisplayName(bool female, std::string_view prefix, std::int32_t count);
    // The sprite instance of the definition's sprite name from the sprite
    // bank (none without a bank); `copy_keyline` copies the object manager's
    // keyline switch into it.
    void CreateSprite(bool copy_keyline);

    // The per-kind bookkeeping of the game context's counts. CountHired,
    // before the caller adds the member: when none of the kind is counted,
    // the staff browser of `browser_kind` shows its list and every waiting
    // player message with `feedback_key` (none when null) is removed.
    // CountReleased takes one away and, when it was the last, switches the
    // browser back.
    static void CountHired(CountedKind kind, std::int32_t browser_kind, const char* feedback_key);
    static void CountReleased(CountedKind kind, std::int32_t browser_kind);

    // The first object of each class 7, 8, 9, 10, 11, 12, 19 and 6, in that
    // order, skipping classes without one; empty without an object manager.
    static std::vector<object::Base*> CollectOnePerKind();
    // The first object of the first class with one, in the order 8, 11, 7, 9,
    // 12, 10, 6, 19; null when there is none.
    static object::Base* FirstOfAnyKind();

    // The test driver of "objects.staff-attached-fixture": for the first
    // member of each class (CollectOnePerKind) it empties the first thought,
    // fills the second with 255 characters (U+0100 to U+01FE) and the third
    // with 17 (U+0100 to U+0110); a lifeguard's or a rep's attached sprite
    // instance is released and, for an odd `argument`, replaced by a new
    // instance of the member's own sprite name, each one bumping the counter.
    // It gives saving and loading long wide thoughts and attached sprites.
    static void AttachedFixtureDriver(std::int32_t argument);

    // The sprite-bearing kinds need a definition: a waiter of such a class
    // ends the program through FatalError. A snooty staff member takes its
    // sprite from its key and may be a waiter.
    void RequireDefinition(std::uint8_t class_id) const;

    std::int32_t home = 0;
    const content::StaffDefinition* definition = nullptr;  // catalogue data, not owned; null for a waiter
    std::int32_t wage = 0;
    float happiness = 0.0f;
    float salary_expectation = 0.0f;
    std::int32_t start_time = 0;
    std::int32_t end_time = 0;
    std::uint32_t hours_in_row = 0;  // compared as a signed number
    std::uint32_t overwork_reduction = 0;
    std::uint8_t found_directing = 0;
    std::int32_t last_action = 0;
    float scale = 0.0f;
    float expectation_growth = 0.0f;
    std::int32_t walk_point = 0;
    std::uint8_t directed = 0;
    std::int32_t goto_object = -1;
    foundation::Vector2f direct_pos;
    std::int32_t idle_time_per_hour = 0;
    std::int32_t hired_on = 0;
    std::int32_t feedback_messages = 0;  // thoughts held, 0-3
    std::array<Thought, kThoughtCount> thoughts{};  // the newest first
    std::uint8_t sacked = 0;
    std::uint8_t ended_shift = 0;
    std::uint8_t gone_past_shift = 0;
    float target_happiness = 0.0f;
    float happiness_rate = 0.0f;
    std::uint8_t happiness_changing = 0;
    std::uint8_t directed_feedback_pending = 0;
    std::uint8_t cant_do_job = 0;
    object::WorldPoint wander_pos;
    std::int32_t debug_info = 0;
    // The name the player sees, such as "Ann Cleaner 7"; empty for service
    // and snooty staff. Owned here rather than in the person's link field.
    std::u16string display_name;
};

// The staff member an object is, or null.
Staff* AsStaff(object::Base* object);
const Staff* AsStaff(const object::Base* object);

// Whether the key names a waiter: "Waiter" in any letter case, exactly 6
// characters long.
bool IsWaiterKey(std::string_view key);

}  // namespace tdm::staff
