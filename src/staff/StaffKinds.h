// The eight staff kinds: their own fields, their set-up after the staff part
// and their tear-down before it.
//
// Every kind's fields start at zero; the set-up sets the values its kind
// starts with, finds the kind's object script by name in the world-script
// host (none without a host or a script of that name), sets its steering
// limits, creates its sprite, counts it and draws its display name. The
// fields' meaning belongs to the kinds' behaviour, which builds on them.
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "foundation/Counter.h"
#include "object/WorldPoint.h"
#include "staff/Staff.h"

namespace tdm::object {
class SpriteInstance;
}

namespace tdm::staff {

// The lifeguard's and the rep's animation names: room for 40 characters and
// the terminator, of which the kinds keep at most 39.
using AnimationName = std::array<char, 41>;

struct Builder : Staff {
    explicit Builder(const char* key);
    // A bare object (kBare): the default member values only; no counter,
    // draw, lookup or registration. Its destructor frees its own members only.
    explicit Builder(object::BareTag tag);
    // Leaves the construction manager's roll and the count.
    ~Builder() override;

    // The frame of the working kinds (the kind's counters, then the shared steps).
    bool OnEnterState(std::uint32_t state) override;
    bool Update() override;
    bool ReceiveMessage(const object::Message& message) override;
    void Sack() override;
    bool DirectToObject(std::int32_t object_id) override;
    // --- Script states, values, functions and animations (StaffScript*.cpp) ---
    // The kind's states (Staff::KindHasState with kind number 5).
    bool HasState(std::uint32_t state) override;
    // The kind's own variables; every other number goes to Staff::GetValue.
    object::ScriptValue GetValue(std::uint32_t variable, object::ScriptOperand operand) override;
    void SetValue(std::uint32_t variable, object::ScriptOperand target, std::uint32_t tag,
                  std::uint32_t payload) override;
    // The kind's functions, then the shared and common ones (fatal past them).
    void CallFunction(std::uint32_t function) override;
    // The kind's own functions alone: false, changing nothing, for a number
    // it does not have.
    bool RunKindFunction(std::uint32_t function);
    float PlayAnimation(const char* name, const object::AnimationOptions& options) override;
    // Through the kind's object script (Staff::SendViaScript).
    void SendMessage(object::Message message) override;
    void SendMessageDelayed(object::Message message, float delay) override;
    // Function 96: every guest within two tiles that is a woman, while the
    // whistle count is below 2, raises the count and sends the builder
    // message 54; none sends it 60.
    void WhistleAtGuests();
    // Function 93: the first cell of the builder's column, from its own row
    // downwards (wrapping, one column at most), with free land and no
    // building gives nearest_valid_tile_x and _y; none keeps them.
    void FindNearestValidTile();
    const char* GetFeedbackText(std::uint32_t bits) override;
    FeedbackWords Feedback() override { return {&current_feedback, &feedback_status, &required_feedback}; }
    void UpdateFeedback() override;
    // --- Drawing, selection and dialog variables (StaffDrawing.cpp, StaffDialog.cpp) ---
    // Selection toggles "BuilderDialog" (Staff::SelectWithDialog).
    using Staff::OnSelect;
    void OnSelect(bool select, bool centre) override;
    void GetVariableText(const char* name, char16_t* out) override;
    void SetVariable(const char* name, const std::int32_t* value) override;
    void EnterFirstState() override;

    // The builder's work point at its building site.
    void SetWorkSlot(std::int32_t slot) { number = slot; }
    // Gives up its place in a job (states 97-100 and 103) and leaves (76).
    void LeaveJob();

    std::int32_t nearest_valid_tile_x = 0;
    std::int32_t nearest_valid_tile_y = 0;
    std::int32_t anim_repeats = 0;
    std::int32_t wait_till_morning = 0;
    float last_task_time = 0.0f;
    std::uint8_t check_for_jobs = 0;
    std::int32_t action_state = 0;
    std::int32_t night = 0;
    std::int32_t in_hut = 0;
    std::int32_t number = 0;
    object::WorldPoint home_point;  // where the builder was created
    std::int32_t location = 0;
    std::int32_t job_type = 0;
    std::int32_t last_start_time = 0;
    std::uint32_t current_feedback = 0;
    std::uint32_t feedback_status = 0;
    std::uint32_t required_feedback = 0;
};

struct Cleaner : Staff {
    explicit Cleaner(const char* key);
    // A bare object (kBare): the default member values only; no counter,
    // draw, lookup or registration. Its destructor frees its own members only.
    explicit Cleaner(object::BareTag tag);
    ~Cleaner() override;

    // The frame of the working kinds (the kind's counters, then the shared steps).
    bool OnEnterState(std::uint32_t state) override;
    bool Update() override;
    bool ReceiveMessage(const object::Message& message) override;
    void Sack() override;
    bool DirectToObject(std::int32_t object_id) override;
    // --- Script states, values, functions and animations (StaffScript*.cpp) ---
    // The kind's states (Staff::KindHasState with kind number 0).
    bool HasState(std::uint32_t state) override;
    // The kind's own variables; every other number goes to Staff::GetValue.
    object::ScriptValue GetValue(std::uint32_t variable, object::ScriptOperand operand) override;
    void SetValue(std::uint32_t variable, object::ScriptOperand target, std::uint32_t tag,
                  std::uint32_t payload) override;
    // The kind's functions, then the shared and common ones (fatal past them).
    void CallFunction(std::uint32_t function) override;
    // The kind's own functions alone: false, changing nothing, for a number
    // it does not have.
    bool RunKindFunction(std::uint32_t function);
    float PlayAnimation(const char* name, const object::AnimationOptions& options) override;
    // Through the kind's object script (Staff::SendViaScript).
    void SendMessage(object::Message message) override;
    void SendMessageDelayed(object::Message message, float delay) override;
    const char* GetFeedbackText(std::uint32_t bits) override;
    FeedbackWords Feedback() override { return {&current_feedback, &feedback_status, &required_feedback}; }
    void UpdateFeedback() override;
    // --- Drawing, selection and dialog variables (StaffDrawing.cpp, StaffDialog.cpp) ---
    // Selection toggles "CleanerDialog" (Staff::SelectWithDialog).
    using Staff::OnSelect;
    void OnSelect(bool select, bool centre) override;
    void GetVariableText(const char* name, char16_t* out) override;
    void SetVariable(const char* name, const std::int32_t* value) override;

    std::uint8_t litter_found = 0;
    std::uint8_t toilet_found = 0;
    std::uint8_t bin_found = 0;
    std::uint8_t clean_toilets = 0;
    std::uint8_t clean_litter = 0;
    std::uint8_t clean_bins = 0;
    float last_task_time = 0.0f;
    std::int32_t litter_distance = 0;
    std::int32_t toilets_today = 0;
    std::int32_t bins_today = 0;
    std::int32_t litter_today = 0;
    std::int32_t busy_toilet = 0;
    std::uint32_t feedback_status = 0;
    std::uint32_t required_feedback = 0;
    std::uint32_t current_feedback = 0;
    object::WorldPoint bin_pos;
    std::int32_t action_state = 0;
    std::int32_t urgent_type = 0;
    std::uint8_t urgent_clean = 0;
};

struct Lifeguard : Staff {
    explicit Lifeguard(const char* key);
    // A bare object (kBare): the default member values only; no counter,
    // draw, lookup or registration. Its destructor frees its own members only.
    explicit Lifeguard(object::BareTag tag);

    // Runs row `index` (0-6) of the lifeguard's action table: find a beach,
    // set the draw position at the tower (build) and back (serve), find a
    // beach point, move to the tower, to the sea entry and head for shore.
    // True; a declined row is counted ("objects.lifeguard-actions-declined")
    // and logged once per row, and the member keeps its state; a row past
    // the table ends the program through FatalInvariant.
    static bool PerformAction(std::int32_t index, Lifeguard& lifeguard);
    // The same without the counter and the fatal end: false past the table.
    static bool DispatchAction(std::int32_t index, Lifeguard& lifeguard);
    // Releases the attached sprite instance too.
    ~Lifeguard() override;

    // The frame of the working kinds (the kind's counters, then the shared steps).
    bool OnEnterState(std::uint32_t state) override;
    bool Update() override;
    bool ReceiveMessage(const object::Message& message) override;
    void Sack() override;
    bool DirectToObject(std::int32_t object_id) override;
    // --- Script states, values, functions and animations (StaffScript*.cpp) ---
    // The kind's states (Staff::KindHasState with kind number 1).
    bool HasState(std::uint32_t state) override;
    // The kind's own variables; every other number goes to Staff::GetValue.
    object::ScriptValue GetValue(std::uint32_t variable, object::ScriptOperand operand) override;
    void SetValue(std::uint32_t variable, object::ScriptOperand target, std::uint32_t tag,
                  std::uint32_t payload) override;
    // The kind's functions, then the shared and common ones (fatal past them).
    void CallFunction(std::uint32_t function) override;
    // The kind's own functions alone: false, changing nothing, for a number
    // it does not have.
    bool RunKindFunction(std::uint32_t function);
    float PlayAnimation(const char* name, const object::AnimationOptions& options) override;
    // Through the kind's object script (Staff::SendViaScript).
    void SendMessage(object::Message message) override;
    void SendMessageDelayed(object::Message message, float delay) override;
    const char* GetFeedbackText(std::uint32_t bits) override;
    FeedbackWords Feedback() override { return {&current_feedback, &feedback_status, &required_feedback}; }
    void UpdateFeedback() override;
    // --- Drawing, selection and dialog variables (StaffDrawing.cpp, StaffDialog.cpp) ---
    // Selection toggles "LifeguardDialog" (Staff::SelectWithDialog).
    using Staff::OnSelect;
    void OnSelect(bool select, bool centre) override;
    void GetVariableText(const char* name, char16_t* out) override;
    void SetVariable(const char* name, const std::int32_t* value) override;
    // The attached sprite, the rescued guest when drawn along and the own sprite; nothing inside a building.
    bool Draw() override;
    void EnterFirstState() override;

    // --- The kinds' behaviour: giving up work ---
    // Stops a rescue: without one the member leaves (state 76 and its entry)
    // at once; before it reached the guest (action_state below 2) the guest's
    // rescue state becomes 2 and the change to 76 is posted; later the
    // rescue ends first (rescue_then_death = 1).
    void AbandonRescue();

    std::uint8_t saving = 0;
    std::uint8_t rescue_then_death = 0;
    std::int32_t saving_guest = 0;
    const void* beach_area_record = nullptr;  // the chosen beach area, not owned, not saved
    std::int32_t beach_area = 0;
    object::WorldPoint exit_point;
    AnimationName return_animation{};
    AnimationName current_animation{};
    std::int32_t leave_state = 0;
    std::uint8_t stop_action = 0;
    std::int32_t action_state = 0;
    object::SpriteInstance* attached = nullptr;  // owned; released through the sprite bank
    std::int32_t attached_offset_x = 0;
    std::int32_t attached_offset_y = 0;
    std::uint32_t feedback_status = 0;
    std::uint32_t required_feedback = 0;
    std::uint32_t current_feedback = 0;
    std::int32_t saves = 0;
    std::int32_t drowned = 0;
    std::uint8_t guest_drowned = 0;
    std::int32_t times_called_out = 0;
    std::int32_t times_path_blocked = 0;
    std::int32_t influence_area = 0;
    std::uint8_t in_my_area = 0;
    std::uint8_t in_sea = 0;
    std::uint8_t entering_sea = 0;
    std::uint8_t at_hotel = 0;
    std::uint8_t draw_guest = 0;
};

// The mechanic's job bits: which jobs the player allows.
inline constexpr std::uint32_t kMechanicBreakdowns = 1;
inline constexpr std::uint32_t kMechanicVandalism = 2;
inline constexpr std::uint32_t kMechanicWatering = 4;

struct Mechanic : Staff {
    explicit Mechanic(const char* key);
    // A bare object (kBare): the default member values only; no counter,
    // draw, lookup or registration. Its destructor frees its own members only.
    explicit Mechanic(object::BareTag tag);
    // Also removes every waiting player message about the mechanic.
    ~Mechanic() override;

    // The frame of the working kinds (the kind's counters, then the shared steps).
    bool OnEnterState(std::uint32_t state) override;
    bool Update() override;
    bool ReceiveMessage(const object::Message& message) override;
    void Sack() override;
    bool DirectToObject(std::int32_t object_id) override;
    // --- Script states, values, functions and animations (StaffScript*.cpp) ---
    // The kind's states (Staff::KindHasState with kind number 2).
    bool HasState(std::uint32_t state) override;
    // The kind's own variables; every other number goes to Staff::GetValue.
    object::ScriptValue GetValue(std::uint32_t variable, object::ScriptOperand operand) override;
    void SetValue(std::uint32_t variable, object::ScriptOperand target, std::uint32_t tag,
                  std::uint32_t payload) override;
    // The kind's functions, then the shared and common ones (fatal past them).
    void CallFunction(std::uint32_t function) override;
    // The kind's own functions alone: false, changing nothing, for a number
    // it does not have.
    bool RunKindFunction(std::uint32_t function);
    float PlayAnimation(const char* name, const object::AnimationOptions& options) override;
    // Through the kind's object script (Staff::SendViaScript).
    void SendMessage(object::Message message) override;
    void SendMessageDelayed(object::Message message, float delay) override;
    const char* GetFeedbackText(std::uint32_t bits) override;
    FeedbackWords Feedback() override { return {&current_feedback, &feedback_status, &required_feedback}; }
    void UpdateFeedback() override;
    // --- Drawing, selection and dialog variables (StaffDrawing.cpp, StaffDialog.cpp) ---
    // Selection toggles "MechanicDialog" (Staff::SelectWithDialog).
    using Staff::OnSelect;
    void OnSelect(bool select, bool centre) override;
    void GetVariableText(const char* name, char16_t* out) override;
    void SetVariable(const char* name, const std::int32_t* value) override;

    // --- The kinds' behaviour: giving up work ---
    // Hands the destination's repair job back to the repair manager (types
    // 0-3) when repairing (88) or on the way (93), or choosing (91) or
    // directed (131, order not declined) while `holds_repair`; then leaves
    // (state 76 and its entry, without the old state's exit).
    void AbandonJob(bool holds_repair);

    std::uint32_t jobs = 0;
    std::uint8_t found_repair = 0;
    std::uint8_t found_better_job = 0;
    float last_task_time = 0.0f;
    std::uint32_t feedback_status = 0;
    std::uint32_t required_feedback = 0;
    std::uint32_t current_feedback = 0;
    std::int32_t action_state = 0;
    std::int32_t repair_type = 0;
    std::int32_t inspections_today = 0;
    std::int32_t repairs_today = 0;
    std::int32_t vandals_today = 0;
    std::int32_t watered_today = 0;
    object::WorldPoint watering_pos;
};

struct Rep : Staff {
    explicit Rep(const char* key);
    // A bare object (kBare): the default member values only; no counter,
    // draw, lookup or registration. Its destructor frees its own members only.
    explicit Rep(object::BareTag tag);
    // Releases the attached sprite instance too.
    ~Rep() override;

    // The frame of the working kinds (the kind's counters, then the shared steps).
    bool OnEnterState(std::uint32_t state) override;
    bool Update() override;
    bool ReceiveMessage(const object::Message& message) override;
    void Sack() override;
    bool DirectToObject(std::int32_t object_id) override;
    // --- Script states, values, functions and animations (StaffScript*.cpp) ---
    // The kind's states (Staff::KindHasState with kind number 3).
    bool HasState(std::uint32_t state) override;
    // The kind's own variables; every other number goes to Staff::GetValue.
    object::ScriptValue GetValue(std::uint32_t variable, object::ScriptOperand operand) override;
    void SetValue(std::uint32_t variable, object::ScriptOperand target, std::uint32_t tag,
                  std::uint32_t payload) override;
    // The kind's functions, then the shared and common ones (fatal past them).
    void CallFunction(std::uint32_t function) override;
    // The kind's own functions alone: false, changing nothing, for a number
    // it does not have.
    bool RunKindFunction(std::uint32_t function);
    float PlayAnimation(const char* name, const object::AnimationOptions& options) override;
    // Through the kind's object script (Staff::SendViaScript).
    void SendMessage(object::Message message) override;
    void SendMessageDelayed(object::Message message, float delay) override;
    const char* GetFeedbackText(std::uint32_t bits) override;
    FeedbackWords Feedback() override { return {&current_feedback, &feedback_status, &required_feedback}; }
    void UpdateFeedback() override;
    // --- Drawing, selection and dialog variables (StaffDrawing.cpp, StaffDialog.cpp) ---
    // Selection toggles "RepDialog" (Staff::SelectWithDialog).
    using Staff::OnSelect;
    void OnSelect(bool select, bool centre) override;
    void GetVariableText(const char* name, char16_t* out) override;
    void SetVariable(const char* name, const std::int32_t* value) override;
    // The attached sprite, then and the own sprite; nothing inside a building.
    bool Draw() override;

    // --- The kinds' behaviour: answers and giving up work ---
    // A guest's answer on a topic (0-6) with an opinion value (0-4): counted;
    // a value other than 2 is evaluated at once by UpdateFeedback. A topic or
    // value outside the table is ignored.
    void RecordAnswer(std::int32_t topic, std::int32_t value);
    // Lets go of the guest (back to its state 12 when it is a guest) when
    // talking (9), or patrolling (8) or directed (131) while `sent`; then
    // leaves (state 76 and its entry, without the old state's exit).
    void AbandonGuest(std::int32_t guest, bool sent);

    std::int32_t talking_guest = 0;
    std::array<std::array<std::int32_t, 5>, 7> counters{};
    AnimationName return_animation{};
    AnimationName current_animation{};
    std::int32_t leave_state = 0;
    std::uint8_t stop_action = 0;
    std::int32_t action_state = 0;
    object::SpriteInstance* attached = nullptr;  // owned; released through the sprite bank
    std::int32_t attached_offset_x = 0;
    std::int32_t attached_offset_y = 0;
    std::uint32_t feedback_status = 0;
    std::uint32_t required_feedback = 0;
    std::uint32_t current_feedback = 0;
    std::int32_t guests_talked_to_today = 0;
    std::int32_t min_talk_time = 0;
    std::int32_t max_talk_time = 0;
    float happiness_boost_today = 0.0f;  // not saved
    float time_with_guests = 0.0f;
    std::uint8_t sent_to_guest = 0;
    float guest_offset_x = 0.0f;
    float guest_offset_y = 0.0f;
    float guest_offset_z = 0.0f;  // not saved
    std::int32_t guest_opinion_value = 0;
};

struct SecurityGuard : Staff {
    explicit SecurityGuard(const char* key);
    // A bare object (kBare): the default member values only; no counter,
    // draw, lookup or registration. Its destructor frees its own members only.
    explicit SecurityGuard(object::BareTag tag);
    ~SecurityGuard() override;

    // The frame of the working kinds (the kind's counters, then the shared steps).
    bool OnEnterState(std::uint32_t state) override;
    bool Update() override;
    bool ReceiveMessage(const object::Message& message) override;
    void Sack() override;
    bool DirectToObject(std::int32_t object_id) override;
    // --- Script states, values, functions and animations (StaffScript*.cpp) ---
    // The kind's states (Staff::KindHasState with kind number 4).
    bool HasState(std::uint32_t state) override;
    // The kind's own variables; every other number goes to Staff::GetValue.
    object::ScriptValue GetValue(std::uint32_t variable, object::ScriptOperand operand) override;
    void SetValue(std::uint32_t variable, object::ScriptOperand target, std::uint32_t tag,
                  std::uint32_t payload) override;
    // The kind's functions, then the shared and common ones (fatal past them).
    void CallFunction(std::uint32_t function) override;
    // The kind's own functions alone: false, changing nothing, for a number
    // it does not have.
    bool RunKindFunction(std::uint32_t function);
    float PlayAnimation(const char* name, const object::AnimationOptions& options) override;
    // Through the kind's object script (Staff::SendViaScript).
    void SendMessage(object::Message message) override;
    void SendMessageDelayed(object::Message message, float delay) override;
    const char* GetFeedbackText(std::uint32_t bits) override;
    FeedbackWords Feedback() override { return {&current_feedback, &feedback_status, &required_feedback}; }
    void UpdateFeedback() override;
    // --- Drawing, selection and dialog variables (StaffDrawing.cpp, StaffDialog.cpp) ---
    // Selection toggles "SecurityDialog" (Staff::SelectWithDialog).
    using Staff::OnSelect;
    void OnSelect(bool select, bool centre) override;
    void GetVariableText(const char* name, char16_t* out) override;
    void SetVariable(const char* name, const std::int32_t* value) override;
    // tolerance_level from tolerance: (int)(tolerance x 5) 0 or 1 gives 0,
    // 2 gives 1, any other 2; a product outside the 64-bit range or not a
    // number gives 0.
    void ToleranceLevel();

    std::int32_t offender = 0;
    std::int32_t fight_with = 0;
    float tolerance = 0.0f;
    std::int32_t tolerance_level = 0;
    std::int32_t severity = 0;
    std::int32_t action = 0;
    std::uint8_t double_fine = 0;
    std::uint8_t misdemeanour_found = 0;
    std::uint8_t should_reprimand = 0;
    std::uint8_t should_detain = 0;
    std::uint8_t not_enough_bins = 0;
    object::WorldPoint misdemeanour_pos;
    std::int32_t minor_fines_today = 0;
    std::int32_t serious_fines_today = 0;
    std::int32_t vandals = 0;
    std::int32_t fights = 0;
    std::int32_t jailed = 0;
    std::int32_t cautioned = 0;
    std::uint32_t feedback_status = 0;
    std::uint32_t required_feedback = 0;
    std::uint32_t current_feedback = 0;
    std::int32_t action_state = 0;
    float minor_fine_amount = 0.0f;
    float serious_fine_amount = 0.0f;
    float fine_total_today = 0.0f;
    std::int32_t fine_level = 0;
    object::WorldPoint fine_offset;
};

// Bar, kitchen and DJ staff: no object script of their own and no display
// name; they keep the guests' "GuestLogic" script in a field of their own.
struct ServiceStaff : Staff {
    explicit ServiceStaff(const char* key);
    // A bare object (kBare): the default member values only; no counter,
    // draw, lookup or registration. Its destructor frees its own members only.
    explicit ServiceStaff(object::BareTag tag);
    ~ServiceStaff() override;

    // What a sprite name serves (without regard to case): 1 drinks
    // ("BARMAN", "BARWOMAN"), 2 food ("CHEF" and the female cook's
    // "CHEFFETTE" or "CHEFFFETTE"), 0 nothing.
    static std::int32_t ServeKind(std::string_view sprite_name);

    // --- Drawing (StaffDrawing.cpp) ---
    // The own sprite, unless the definition's sprite name is "NONE" (any case).
    bool Draw() override;
    // Service staff keep the object base's selection (which does nothing):
    // neither a pick nor the staff lists select them or move the camera.
    void OnSelect() override;
    void OnSelect(bool select, bool centre) override;

    // States 0, 1 and 75.
    bool HasState(std::uint32_t state) override;
    // State 0 moves on to 1; state 1 moves on to 75, tells the home (data 1
    // for a DJ) and starts a barman's glass round. True.
    bool OnEnterState(std::uint32_t state) override;
    // True (a default body).
    bool OnExitState() override;
    // The person's update ("objects.service-staff-update"); snooty staff too.
    bool Update() override;
    // Serving (36), the new day's wage (38), done (50), the dance (57), the
    // serving steps (60) and the glass round (84); the rest to the person.
    bool ReceiveMessage(const object::Message& message) override;
    // The home building: a DJ takes its place by the building's rotation and
    // layout and starts dancing, a cook stands at the counter, the others
    // face the serve position.
    void SetHome(std::int32_t building_id) override;
    // Plays the animation and sends itself {60, data `next`} after it.
    void PlayServeAnimation(std::string_view animation, std::int32_t next);
    // One serving step of message 60 by the serve kind.
    void ServeStep(std::int32_t data);
    // Posted through the message handler, as a plain object does.
    void SendMessage(object::Message message) override;
    void SendMessageDelayed(object::Message message, float delay) override;

    std::int32_t action_state = 0;
    const void* guest_logic = nullptr;  // the "GuestLogic" object script, not owned
};

// The figures of special scenes (and the waiters of tables): a sprite of
// their creation key playing "d_stand_snooty", no script, no name.
struct SnootyStaff : Staff {
    explicit SnootyStaff(const char* key);
    // A bare object (kBare): the default member values only; no counter,
    // draw, lookup or registration. Its destructor frees its own members only.
    explicit SnootyStaff(object::BareTag tag);
    ~SnootyStaff() override;

    // States 0 and 1.
    bool HasState(std::uint32_t state) override;
    // Every state is accepted; nothing else happens.
    bool OnEnterState(std::uint32_t state) override;
    // True (a default body).
    bool OnExitState() override;
    // The person's update, counted as service staff's.
    bool Update() override;
    // 22: tells the home; 60: plays the animation named by the text handle
    // in `data` once and, with `flags` 0, tells the home (83) after it; the
    // rest to the person.
    bool ReceiveMessage(const object::Message& message) override;
    // `home` = the id, and the object is told (30).
    void SetHome(std::int32_t object_id) override;

    // The test driver of "objects.snooty-staff": `repeat` times, a figure of
    // each staff type plays three animations (one no sprite has) and answers
    // its home; a state entry answering false logs an "autotest: FAILED" line.
    static void LifecycleFixture(std::int32_t repeat);

    // The action the figure is in, kept for saving as service staff keep theirs.
    std::int32_t action_state = 0;
};

// The one counter of the snooty figures.
foundation::Counter& snooty_counter();

// The person's update of service and snooty staff, counted under
// "objects.service-staff-update".
bool UpdateServiceFigure(Staff& staff);

}  // namespace tdm::staff
