// The labels of the staff's instrumentation counters.
#pragma once

namespace tdm::staff::counters {

// StaffDialog.cpp builds its foundation::Counter objects from these constants, so a label's
// spelling is kept here rather than at the place that counts. Being inline constexpr, each has one
// definition however many source files include the header.
inline constexpr const char* kStaffConstruct = "objects.staff-construct";
inline constexpr const char* kStaffSack = "objects.staff-sack";
inline constexpr const char* kStaffRecalculateHappinessTarget = "objects.staff-recalculate-happiness-target";
// Also the name on which InstallStaffTestDrivers installs Staff::AttachedFixtureDriver, so a new
// spelling has to match there.
inline constexpr const char* kStaffAttachedFixture = "objects.staff-attached-fixture";
inline constexpr const char* kStaffSetHome = "objects.staff-set-home";
inline constexpr const char* kStaffDirect = "objects.staff-direct";
// The "-declined" suffix marks a label that pairs with the plain one before it, which keeps the
// two outcomes apart in the totals.
inline constexpr const char* kStaffDirectDeclined = "objects.staff-direct-declined";
inline constexpr const char* kStaffDirectToPoint = "objects.staff-direct-to-point";
inline constexpr const char* kStaffDirectToTarget = "objects.staff-direct-to-target";
inline constexpr const char* kStaffFindWalkablePointNear = "objects.staff-find-walkable-point-near";
inline constexpr const char* kStaffFindWanderPos = "objects.staff-find-wander-pos";
inline constexpr const char* kStaffGetFeedbackText = "objects.staff-get-feedback-text";
inline constexpr const char* kStaffPushThought = "objects.staff-push-thought";
inline constexpr const char* kStaffReduceSelectionToHover = "objects.staff-reduce-selection-to-hover";
inline constexpr const char* kStaffUpdate = "objects.staff-update";
inline constexpr const char* kStaffReceiveMessage = "objects.staff-receive-message";
inline constexpr const char* kStaffOnExitState = "objects.staff-on-exit-state";
// The base's own value labels. The working kinds have theirs in the ScriptCounters tables below,
// so a kind's reads can be told from the base's.
inline constexpr const char* kStaffGetValue = "objects.staff-get-value";
inline constexpr const char* kStaffSetValue = "objects.staff-set-value";

// One construction label for each of seven kinds. The snooty staff member is not among them,
// because it shares a single label for its whole life.
inline constexpr const char* kBuilderConstruct = "objects.builder-construct";
inline constexpr const char* kCleanerConstruct = "objects.cleaner-construct";
inline constexpr const char* kLifeguardConstruct = "objects.lifeguard-construct";
inline constexpr const char* kMechanicConstruct = "objects.mechanic-construct";
inline constexpr const char* kRepConstruct = "objects.rep-construct";
inline constexpr const char* kSecurityGuardConstruct = "objects.security-guard-construct";
inline constexpr const char* kServiceStaffConstruct = "objects.service-staff-construct";

// The same seven kinds in the same order as the construction labels, so the two totals of a kind
// can be compared. The base has a construction label but no matching one here.
inline constexpr const char* kBuilderDestroy = "objects.builder-destroy";
inline constexpr const char* kCleanerDestroy = "objects.cleaner-destroy";
inline constexpr const char* kLifeguardDestroy = "objects.lifeguard-destroy";
inline constexpr const char* kMechanicDestroy = "objects.mechanic-destroy";
inline constexpr const char* kRepDestroy = "objects.rep-destroy";
inline constexpr const char* kSecurityGuardDestroy = "objects.security-guard-destroy";
inline constexpr const char* kServiceStaffDestroy = "objects.service-staff-destroy";

// The working kinds' frame counters, by kind.
struct KindCounters {
    // The tables below fill these fields by position. All of them are plain string pointers, so
    // two swapped entries, or a field inserted in the middle, would still compile and count under
    // the wrong label. Add new fields at the end and extend every table with them. The pointers
    // refer to string literals, which live for the whole program, so nothing here owns or frees
    // memory.
    const char* on_enter_state;
    const char* update;
    const char* receive_message;
    const char* sack;
    const char* update_feedback;
    const char* get_feedback_text;
    const char* direct_to_object;
};

// Read the entries in field order, across and then down: enter state, update and receive message,
// then sack, update feedback and feedback text, and last the direction to an object. So
// kBuilderFrame.sack is "objects.builder-sack", the fourth entry.
inline constexpr KindCounters kBuilderFrame = {
    "objects.builder-on-enter-state", "objects.builder-update",          "objects.builder-receive-message",
    "objects.builder-sack",           "objects.builder-update-feedback", "objects.builder-get-feedback-text",
    "objects.builder-direct-to-object"};
inline constexpr KindCounters kCleanerFrame = {
    "objects.cleaner-on-enter-state", "objects.cleaner-update",          "objects.cleaner-receive-message",
    "objects.cleaner-sack",           "objects.cleaner-update-feedback", "objects.cleaner-get-feedback-text",
    "objects.cleaner-direct-to-object"};
inline constexpr KindCounters kLifeguardFrame = {
    "objects.lifeguard-on-enter-state", "objects.lifeguard-update",          "objects.lifeguard-receive-message",
    "objects.lifeguard-sack",           "objects.lifeguard-update-feedback", "objects.lifeguard-get-feedback-text",
    "objects.lifeguard-direct-to-object"};
// Every entry of a table carries its own kind's prefix. When a table is copied for a new kind,
// each of the seven strings has to change, since a leftover prefix would mix two kinds' totals
// without an error.
inline constexpr KindCounters kMechanicFrame = {
    "objects.mechanic-on-enter-state", "objects.mechanic-update",          "objects.mechanic-receive-message",
    "objects.mechanic-sack",           "objects.mechanic-update-feedback", "objects.mechanic-get-feedback-text",
    "objects.mechanic-direct-to-object"};
inline constexpr KindCounters kRepFrame = {
    "objects.rep-on-enter-state", "objects.rep-update",          "objects.rep-receive-message",
    "objects.rep-sack",           "objects.rep-update-feedback", "objects.rep-get-feedback-text",
    "objects.rep-direct-to-object"};
// The label spells the kind with a hyphen, "security-guard", while the constant's name joins the
// words. A search for one does not find the other.
inline constexpr KindCounters kSecurityGuardFrame = {"objects.security-guard-on-enter-state",
                                                     "objects.security-guard-update",
                                                     "objects.security-guard-receive-message",
                                                     "objects.security-guard-sack",
                                                     "objects.security-guard-update-feedback",
                                                     "objects.security-guard-get-feedback-text",
                                                     "objects.security-guard-direct-to-object"};

// The working kinds' script counters, by kind: states, values and functions.
struct ScriptCounters {
    // Filled by position like KindCounters, so the order has to stay state test, value read, value
    // write, function call.
    const char* has_state;
    const char* get_value;
    const char* set_value;
    const char* call_function;
};

// The labels carry no mark of being script counters: kBuilderScript.get_value is
// "objects.builder-get-value", in the same flat "objects." group as the frame labels. A new label
// must therefore differ from those of both tables.
inline constexpr ScriptCounters kBuilderScript = {"objects.builder-has-state", "objects.builder-get-value",
                                                  "objects.builder-set-value", "objects.builder-call-function"};
inline constexpr ScriptCounters kCleanerScript = {"objects.cleaner-has-state", "objects.cleaner-get-value",
                                                  "objects.cleaner-set-value", "objects.cleaner-call-function"};
inline constexpr ScriptCounters kLifeguardScript = {"objects.lifeguard-has-state", "objects.lifeguard-get-value",
                                                    "objects.lifeguard-set-value",
                                                    "objects.lifeguard-call-function"};
inline constexpr ScriptCounters kMechanicScript = {"objects.mechanic-has-state", "objects.mechanic-get-value",
                                                   "objects.mechanic-set-value", "objects.mechanic-call-function"};
inline constexpr ScriptCounters kRepScript = {"objects.rep-has-state", "objects.rep-get-value",
                                              "objects.rep-set-value", "objects.rep-call-function"};
inline constexpr ScriptCounters kSecurityGuardScript = {
    "objects.security-guard-has-state", "objects.security-guard-get-value", "objects.security-guard-set-value",
    "objects.security-guard-call-function"};
// The base's counterpart to call_function. It stands alone because the base has no ScriptCounters
// table, and its value labels are further up.
inline constexpr const char* kStaffCallFunction = "objects.staff-call-function";

// Service staff have single constants instead of a KindCounters table, since their set is
// different: it has a label for setting the home, but none for sacking, feedback or direction to
// an object.
inline constexpr const char* kServiceStaffUpdate = "objects.service-staff-update";
inline constexpr const char* kServiceStaffHasState = "objects.service-staff-has-state";
inline constexpr const char* kServiceStaffOnEnterState = "objects.service-staff-on-enter-state";
inline constexpr const char* kServiceStaffReceiveMessage = "objects.service-staff-receive-message";
inline constexpr const char* kServiceStaffSetHome = "objects.service-staff-set-home";

// One label for the whole group of lifeguard actions, with a second for the declined ones, so the
// total does not tell which action ran.
inline constexpr const char* kLifeguardActions = "objects.lifeguard-actions";
inline constexpr const char* kLifeguardActionsDeclined = "objects.lifeguard-actions-declined";
// Reps and security guards share this pair, so their actions cannot be told apart by these totals.
inline constexpr const char* kRepSecurityActions = "objects.rep-security-actions";
inline constexpr const char* kRepSecurityActionsDeclined = "objects.rep-security-actions-declined";
// The kinds' job abandonments, animations and script sends.
inline constexpr const char* kStaffActions = "objects.staff-actions";

// The construction manager's counters.
inline constexpr const char* kConstructionManager = "construction.manager";
// Construction labels start with "construction." instead of "objects.", which keeps them out of
// any selection made by the staff prefix.
inline constexpr const char* kConstructionQueries = "construction.queries";
// The ".calls" ending is part of the label and must be given in full when the counter is looked up
// by name.
inline constexpr const char* kConstructionAddBuilderCalls = "construction.add-builder.calls";
inline constexpr const char* kConstructionRemoveBuilderCalls = "construction.remove-builder.calls";
inline constexpr const char* kConstructionAssign = "construction.assign";
inline constexpr const char* kConstructionBuilderFreeBuilderOfJobCalls =
    "construction.builder-free-builder-of-job.calls";
inline constexpr const char* kConstructionWorkPoints = "construction.work-points";

// The snooty staff member's one counter: construction, tear-down and its
// state entry all bump it.
inline constexpr const char* kSnootyStaff = "objects.snooty-staff";

// --- Drawing, selection marker and dialog variables ---
inline constexpr const char* kLifeguardDraw = "objects.staff-draw.lifeguard";
// The three draw labels, the overlay and the happiness marker are also the names under which
// InstallStaffDrawingDrivers installs its five drivers. Changing one here without the other would
// separate a driver from its counter.
inline constexpr const char* kRepDraw = "objects.staff-draw.rep";
inline constexpr const char* kServiceDraw = "objects.staff-draw.service";
inline constexpr const char* kStaffOverlay = "objects.staff-overlay";
inline constexpr const char* kStaffHappinessMarker = "objects.staff-happiness-marker";
// Bumped in Staff::GetVariableText, not in the StaffVariableText it calls. The working kinds bump
// their own label and go straight to StaffVariableText, so a builder asked for STAFF_WAGES adds
// one to the builder's label and none to this one.
inline constexpr const char* kStaffTextBase = "objects.staff-text.base";
inline constexpr const char* kBuilderText = "objects.staff-text.builder";
inline constexpr const char* kCleanerText = "objects.staff-text.cleaner";
inline constexpr const char* kLifeguardText = "objects.staff-text.lifeguard";
inline constexpr const char* kMechanicText = "objects.staff-text.mechanic";
inline constexpr const char* kRepText = "objects.staff-text.rep";
inline constexpr const char* kSecurityGuardText = "objects.staff-text.security-guard";
// Follows the same rule as the text labels: a wage set on a cleaner counts under the cleaner's
// label alone, although the base's code stores it.
inline constexpr const char* kStaffSetVariable = "objects.staff-set-variable";
inline constexpr const char* kBuilderSetVariable = "objects.builder-set-variable";
inline constexpr const char* kCleanerSetVariable = "objects.cleaner-set-variable";
inline constexpr const char* kLifeguardSetVariable = "objects.lifeguard-set-variable";
inline constexpr const char* kMechanicSetVariable = "objects.mechanic-set-variable";
inline constexpr const char* kRepSetVariable = "objects.rep-set-variable";
inline constexpr const char* kSecurityGuardSetVariable = "objects.security-guard-set-variable";

}  // namespace tdm::staff::counters
