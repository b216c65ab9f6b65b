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
// The record also carries what every working member does whatever its kind:
// the player's orders (Direct and the kinds' DirectToObject), the walkable
// point searches, the thoughts and their feedback texts (StaffFeedback.cpp),
// the per-tick frame with its happiness drift, the new-day and new-hour
// bookkeeping with the hourly pay, the hand-over of messages and states to
// the kind's object script, the common script values and the reporting of
// feedback to the player (StaffFrame.cpp). The kinds' own rules, script
// states, values and functions (StaffScript*.cpp), drawing and dialog texts
// build on it. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/DeterministicMath.h"
#include "object/Person.h"
#include "object/ScriptValue.h"
#include "object/WorldPoint.h"

namespace tdm::content {
struct StaffDefinition;
}
namespace tdm::object {
class SpriteInstance;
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

// Feedback bits common to every kind; the bits below 0x100000 and the
// stand-idle bit are each kind's own.
namespace feedback_bits {
inline constexpr std::uint32_t kUnhappyMessage = 0x00100000;  // the kind's unhappy player message
inline constexpr std::uint32_t kNextJob = 0x00200000;
inline constexpr std::uint32_t kCantDoJob = 0x00400000;
inline constexpr std::uint32_t kUnhappy = 0x00800000;  // the thought; in feedback_status it gates the report
inline constexpr std::uint32_t kStartWork = 0x01000000;
inline constexpr std::uint32_t kEndWork = 0x02000000;
inline constexpr std::uint32_t kPayRise = 0x04000000;
inline constexpr std::uint32_t kPayCut = 0x08000000;
inline constexpr std::uint32_t kSacked = 0x10000000;
inline constexpr std::uint32_t kStandIdle = 0x20000000;
inline constexpr std::uint32_t kDirected = 0x40000000;
inline constexpr std::uint32_t kOverworked = 0x80000000;
}  // namespace feedback_bits

// The feedback tables' kind numbers: 0 the common table alone (the staff
// base, service staff and snooty staff).
enum FeedbackKind : std::int32_t {
    kCommonFeedback = 0,
    kBuilderFeedback = 1,
    kCleanerFeedback = 2,
    kLifeguardFeedback = 3,
    kMechanicFeedback = 4,
    kRepFeedback = 5,
    kSecurityGuardFeedback = 6,
};

// The modes of Staff::Direct: the player's two plain orders and the six
// working kinds' orders to an object.
enum DirectMode : std::int32_t {
    kDirectToPoint = 0,
    kDirectToTarget = 1,
    kDirectBuilder = 2,
    kDirectCleaner = 3,
    kDirectLifeguard = 4,
    kDirectMechanic = 5,
    kDirectRep = 6,
    kDirectSecurityGuard = 7,
};

// The three feedback words of a working kind, or null pointers for a member
// without them.
struct FeedbackWords {
    std::uint32_t* current = nullptr;   // the bits of the last report
    std::uint32_t* status = nullptr;    // the bits already reported
    std::uint32_t* required = nullptr;  // bits waiting for the next report
    bool present() const { return status != nullptr; }
};

// The codes the frame sends and reads.
namespace staff_codes {
inline constexpr std::int32_t kPlayAnimation = 60;  // also the direction's answer (data 1 taken, 0 declined)
inline constexpr std::int32_t kDirectionAnswerExtra = 131;
inline constexpr std::int32_t kDirected = 86;
inline constexpr std::int32_t kNewDay = 38;
inline constexpr std::int32_t kNewHour = 85;
inline constexpr std::int32_t kTellHome = 37;
inline constexpr std::int32_t kWalkOverPavement = 8;
}  // namespace staff_codes

// The leaving state of the working kinds.
inline constexpr std::uint32_t kLeavingState = 76;

struct Staff : object::Person {
    // The person part with every staff field cleared, then Construct(key).
    explicit Staff(const char* key);
    // A bare object (kBare): the default member values only; no counter,
    // draw, lookup or registration. Its destructor frees its own members only.
    explicit Staff(object::BareTag tag);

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
    // The six working kinds run Direct with their mode and answer true
    // whether they took or declined the order.
    virtual bool DirectToObject(std::int32_t object_id);

    // --- Orders ---
    // The player sends the member to a point or to any object: `directed`
    // set, the point or the target kept, message 86 to itself. True.
    bool DirectToPoint(float x, float y);
    bool DirectToTarget(std::int32_t object_id);
    // An entry point of the orders: bumps "objects.staff-direct" and runs
    // Direct; when Direct cannot handle the mode it bumps
    // "objects.staff-direct-declined" and ends the program through
    // FatalInvariant(check, "the input cannot be handled").
    bool RunDirection(std::int32_t mode, const char* check, float x, float y, std::int32_t object_id);
    // One order by mode (DirectMode). Each answers the member's script with
    // message 60 (data 1 taken, 0 declined; extra 131) except the two plain
    // modes, which send 86 and are never declined. False for a mode outside
    // 0-7 or a mode that is not the member's kind.
    bool Direct(std::int32_t mode, float x, float y, std::int32_t object_id);

    // --- Points ---
    // The first of (x + dx, y - dy), (x - dx, y + dy), (x - dx, y - dy),
    // (x + dx, y + dy) whose grid cell is walkable (path and not blocked;
    // sand, not blocked and no building; around a building and not blocked)
    // replaces x and y; false, the point untouched, when none is.
    static bool FindWalkablePointNear(object::WorldPoint& point, std::int32_t dx, std::int32_t dy);
    // wander_pos x and y: up to 1001 random points within 300 units of the
    // position (an offset outside the map keeps the own coordinate) until one
    // lies on a path or sand tile without a building; the last one when none.
    void FindWanderPos();

    // --- Thoughts ---
    // The feedback text key of a set of feedback bits, or null: the common
    // table and the member's kind table (LookUpFeedbackText).
    virtual const char* GetFeedbackText(std::uint32_t bits);
    // The first entry of the common table sharing a bit with `bits`, then,
    // for kinds 1-6, of the kind's table; the kind's key wins. Entries of
    // one of three keys draw GameRand modulo 3; gendered entries use the
    // female half for a female member.
    const char* LookUpFeedbackText(std::int32_t kind, std::uint32_t bits) const;
    // Pushes the text of the bits' key (empty without one; at most 255
    // units, never cut inside a surrogate pair) as the newest thought unless
    // it equals the newest; three thoughts are kept.
    void PushThought(std::uint32_t bits);
    // A selected member (level 2) becomes hovered (1).
    void ReduceSelectionToHover() override;

    // --- The frame ---
    // Staff::Update for the staff base: "objects.staff-update", then UpdateFrame.
    bool Update() override;
    // The person's update, the pending reports and the happiness drift.
    void UpdateFrame();
    // Staff::ReceiveMessage for the staff base: "objects.staff-receive-message",
    // then ReceiveFrame.
    bool ReceiveMessage(const object::Message& message) override;
    // New day and new hour bookkeeping, then the message offered to the
    // kind's object script (with a quietened copy as the current message)
    // and else to the person. Whether either handled it.
    bool ReceiveFrame(const object::Message& message);
    // "objects.staff-on-exit-state": the script's exit list of the state. True.
    bool OnExitState() override;
    // The kinds' shared state entry: state 1 tells the home (message 37) and
    // runs EnterFirstState; then the entry list of the kind's script. True.
    bool EnterState(std::uint32_t state);
    // The kinds' shared reception of the new hour (the unhappiness re-armed
    // on hours divisible by 4 while unhappy) and of the new day (the kind's
    // staff-message word cleared), before ReceiveFrame.
    bool ReceiveKindFrame(const object::Message& message);
    // The kinds' shared update: the frame, the kind's feedback checks and
    // the script's update list. True.
    bool UpdateKindFrame();

    // The daily and hourly steps.
    void GrowSalaryExpectation();
    void HourlyUpdate();
    void PayHourlyWage();

    // --- Feedback reports ---
    void ReportFeedback(std::uint32_t bits, std::int32_t category);
    void ReportCommonFeedback(std::uint32_t bit);
    void ReportProfessionFeedback(std::uint32_t bit, std::int32_t class_id, std::int32_t category, const char* icon);
    bool ReportCantDoJob(std::int32_t category, const char* icon, bool clear);
    void ReportUnhappiness();
    void ReportPendingFeedback();
    void RearmUnhappiness();

    // --- Queries and small operations ---
    // Whether the truncated hour of the day lies in the working hours
    // (unsigned comparisons; start > end wraps past midnight).
    bool IsInShift() const;
    void SetShift(std::int32_t start, std::int32_t end) {
        start_time = start;
        end_time = end;
    }
    // In the working hours with a home that exists and is open.
    bool IsAtWork() const;
    // Within one unit of the home's serve position in x and y.
    bool IsAtHome() const;
    // Walks to the front of the target by its facing: `out` gets the point
    // (x then y) and message 8 is posted; false without the target.
    bool WalkToObjectFront(std::int32_t target_id, float out[2]);

    // The common script values.
    object::ScriptValue GetValue(std::uint32_t variable, object::ScriptOperand operand) override;
    void SetValue(std::uint32_t variable, object::ScriptOperand target, std::uint32_t tag,
                  std::uint32_t payload) override;

    // --- Action tables of the reps and security guards ---
    // Runs row `index` (0-4: look for guests, arrived at a guest, move to the
    // next building, look for an offender, choose an action) for the member;
    // the result of row 3 (an offender found), false for the others and for
    // a declined row, which is counted ("objects.rep-security-actions-declined")
    // and logged once per row. A row past the table ends the program through
    // FatalInvariant.
    static bool PerformRepSecurityAction(std::int32_t index, Staff& staff);
    // The same without the counter and the fatal end: false past the table.
    static bool DispatchRepSecurityAction(std::int32_t index, Staff& staff, bool& result);
    // A live building other than the member's destination and not a jetty,
    // drawn with GameRand until one qualifies; null when none does.
    static object::Base* PickRandomBuilding(const Staff& staff);

    // The kind's feedback words (none for the staff base, service and snooty staff).
    virtual FeedbackWords Feedback() { return {}; }
    // The kind's class id for its staff-message word, and its own steps.
    virtual void UpdateFeedback() {}
    virtual void EnterFirstState() {}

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

    // --- Script states, values and functions of the working kinds ---
    // (StaffScriptValues.cpp, StaffScriptFunctions.cpp)
    // Whether the kind (0 cleaner, 1 lifeguard, 2 mechanic, 3 rep, 4
    // security guard, 5 builder) has the state, read as an unsigned number;
    // false for any other kind.
    static bool KindHasState(std::int32_t kind, std::uint32_t state);
    // The common staff functions (FindWanderPos, the idle and directed
    // thoughts, the idle time, the player's order, facing the camera, the
    // shift's start and end); any other number ends the program with "A
    // script called a function staff members do not have". Also the
    // function of service and snooty staff.
    void CallFunction(std::uint32_t function) override;
    // The same without the counter and the fatal end: false, changing
    // nothing, for a number it does not have.
    bool RunCommonFunction(std::uint32_t function);
    // The functions the six working kinds share (visibility 11 and 12,
    // removal 174, the stroll thought 123 for all but the builder, and the
    // attention functions 175-177 of the five others): false for a number
    // the member's kind does not share.
    bool RunSharedKindFunction(std::uint32_t function);
    // The kinds' messages through their object script's send operation;
    // without a script nothing is sent. Counted as staff actions.
    void SendViaScript(const object::Message& message);
    void SendDelayedViaScript(const object::Message& message, float delay);
    // Variable 56: the sprite's direction = the value, at most the current
    // animation's direction count less 1.
    void SetSpriteDirection(std::uint32_t tag, std::uint32_t payload);
    // The attached sprite variables 57, 58, 59, 62 and 63 of the lifeguard
    // and the rep: true when the variable is one of them.
    bool SetAttachedValue(std::uint32_t variable, std::uint32_t tag, std::uint32_t payload,
                          object::SpriteInstance*& attached, std::int32_t& offset_x, std::int32_t& offset_y);
    // Plays an animation on the member's sprite at the world's game time and
    // position and gives its length (0 or not a number counts as 1); with
    // `play_mode` the instance's play mode is set first from the flags
    // (backwards once, loop, forwards once). With the loop flag clear and a
    // leave state other than -1, the change-state message to the leave
    // state follows after the length.
    float PlayStaffAnimation(const char* name, bool backwards, std::int32_t leave, bool loop, bool play_mode);
    // Sets the sprite's direction to `direction`, or to the last one when
    // the current animation has fewer directions.
    void FaceDirectionOrLast(std::int32_t direction);

    // --- Drawing, selection and dialog variables (StaffDrawing.cpp,
    // StaffDrawingDrivers.cpp, StaffDialog.cpp) ---
    // The happiness marker of a hovered (1) or selected (2) visible member,
    // at its figure's anchor: the projected position plus the frame's draw
    // offset, the animation's hot spot y and the frame's first marked pixel.
    // Nothing without a sprite, a map view or a renderer.
    void DrawOverlay() override;
    // The selection at a screen point: select set, centre clear.
    void OnSelect() override { OnSelect(true, false); }
    // The staff base's selection: with `centre`, the followed object becomes
    // none and the camera is centred on the member. The working kinds first
    // toggle their selection and dialog, then call this.
    virtual void OnSelect(bool select, bool centre);
    // The kinds' shared toggle: selecting a member at level 0 or 1 clears
    // every staff member's selection, selects it (2) and opens `dialog` for
    // it; selecting it at level 2 closes its dialogs and clears it; a plain
    // hover (select clear) of an unselected member makes it hovered (1).
    // Other levels are left alone. Then Staff::OnSelect.
    void SelectWithDialog(const char* dialog, bool select, bool centre);
    // Four corner brackets round the screen point (x, y) with a temporary
    // "UI3_hud_smile" smiley showing the happiness (frame trunc(5 h), 5
    // shown as 4). Nothing without a renderer; no smiley without a sprite bank.
    static void HappinessMarker(std::int32_t x, std::int32_t y, float happiness);
    // The sixteen bracket lines round (x, y) at the renderer's scale, the
    // smiley (when given) drawn after the fourth; the guests' selection
    // marker draws the same frame (object/PersonDrawingServices.h).
    static void DrawMarkerBracket(std::int32_t x, std::int32_t y, object::SpriteInstance* smiley);
    // The lifeguard's and the rep's attached sprite: facing as the member's
    // own sprite (clamped to its directions), drawn at the member's position
    // less the signed offsets. Nothing without an instance.
    void DrawAttachedSprite(object::SpriteInstance* attached, std::int32_t offset_x, std::int32_t offset_y);

    // The self-test drivers of the drawings (counter names as the draws'),
    // each over `count` steps of random odd states; they restore what they change.
    static void LifeguardDrawDriver(std::int32_t count);
    static void RepDrawDriver(std::int32_t count);
    static void ServiceDrawDriver(std::int32_t count);
    static void OverlayDriver(std::int32_t count);
    static void HappinessMarkerDriver(std::int32_t count);

    // The dialog texts of the staff base ("objects.staff-text.base"); every
    // kind hands the names it does not know to StaffVariableText, which is
    // the same without the counter. An unknown name ends the program. The
    // caller's buffer takes kVariableTextCapacity units with the terminator.
    void GetVariableText(const char* name, char16_t* out) override;
    void StaffVariableText(const char* name, char16_t* out);
    // The dialog settings of the staff base ("objects.staff-set-variable")
    // and the same without the counter; "STAFF_WAGES" is the only one.
    void SetVariable(const char* name, const std::int32_t* value) override;
    void StaffSetVariable(const char* name, const std::int32_t* value);
    // The activity text key of the state for the base's states (0: empty
    // text, null: "Not done yet"); the kinds answer their own first.
    static const char* BaseActivityKey(std::uint32_t state, bool& known);

    // PushThought without its counter.
    void StoreThought(std::uint32_t bits);
    // RecalculateHappinessTarget without its counter.
    void ApplyHappinessTarget();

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

// The units a dialog text may fill, its terminator included.
inline constexpr std::size_t kVariableTextCapacity = 256;

// The hour of the day truncated to an integer; 0 outside the 64-bit range.
std::uint32_t TruncatedHour(float day_time);
// Whether an hour lies in the working hours start..end (unsigned; wraps).
bool HourInShift(std::uint32_t hour, std::int32_t start, std::int32_t end);

// The staff member an object is, or null.
Staff* AsStaff(object::Base* object);
const Staff* AsStaff(const object::Base* object);

// Whether the key names a waiter: "Waiter" in any letter case, exactly 6
// characters long.
bool IsWaiterKey(std::string_view key);

}  // namespace tdm::staff
