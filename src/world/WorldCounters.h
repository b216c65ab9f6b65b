// The instrumentation counter labels of the world record, its messages and
// object creation, and its queries.
#pragma once

namespace tdm::world::counters {

// Construction, teardown and loading.
inline constexpr const char* kConstruct = "world.construct";
// Each label is an inline constant, so every source file that includes this header shares one
// pointer per name instead of getting its own copy. The text is a string literal that lives for
// the whole run, so it can be kept by pointer and must not be freed.
inline constexpr const char* kDestruct = "world.destruct";
inline constexpr const char* kLoad = "world.load";

// Messages to the world and object creation.
inline constexpr const char* kReceiveMessage = "world.receive-message";
inline constexpr const char* kPostPlaceCommand = "world.post-place-command";
// This label names the message route as a whole; the labels after it split creation by class.
inline constexpr const char* kCreateObjectFromMessage = "world.create-object-from-message";
inline constexpr const char* kCreateScenery = "world.create-scenery";
inline constexpr const char* kCreateBuilding = "world.create-building";
inline constexpr const char* kCreateGuest = "world.create-guest";
inline constexpr const char* kCreateVehicle = "world.create-vehicle";
inline constexpr const char* kCreateTable = "world.create-table";
inline constexpr const char* kCreateBuilder = "world.create-builder";
inline constexpr const char* kCreateShark = "world.create-shark";
// From here to kCreateRep the order is that of kStaffKindClasses, 6, 7, 8, 11, 12, 9, not
// ascending class id: Rep is class 9 yet comes last. A label's position therefore can't be used to
// work out a class id. SnootyStaff (19) uses the same payload type but is neither in that array
// nor in this list.
inline constexpr const char* kCreateServiceStaff = "world.create-service-staff";
inline constexpr const char* kCreateLifeguard = "world.create-lifeguard";
inline constexpr const char* kCreateMechanic = "world.create-mechanic";
inline constexpr const char* kCreateCleaner = "world.create-cleaner";
inline constexpr const char* kCreateSecurityGuard = "world.create-security-guard";
inline constexpr const char* kCreateRep = "world.create-rep";
// The performers likewise follow kPerformerKindClasses: 16, 15, 20, 14, 17, 18, so WeightLifter
// (16) comes before Singer (15).
inline constexpr const char* kCreateWeightLifter = "world.create-weight-lifter";
inline constexpr const char* kCreateSinger = "world.create-singer";
inline constexpr const char* kCreateAerobic = "world.create-aerobic";
inline constexpr const char* kCreateCabaret = "world.create-cabaret";
inline constexpr const char* kCreateCatwalk = "world.create-catwalk";
inline constexpr const char* kCreateWetTShirt = "world.create-wet-t-shirt";
inline constexpr const char* kOnObjectDeleting = "world.on-object-deleting";
inline constexpr const char* kPostMessageToBuildings = "world.post-message-to-buildings";
// This text is also the beginning of the alt label and of the alt drive label. Only a comparison
// of the whole string tells them apart; a search by prefix would find all three.
inline constexpr const char* kPostMessageToClass = "world.post-message-to-class";
inline constexpr const char* kPostMessageToClassAlt = "world.post-message-to-class-alt";
inline constexpr const char* kPostMessageToHumans = "world.post-message-to-humans";
inline constexpr const char* kCallScriptFunction = "world.call-script-function";
// The self-test drives of the posts and of the script functions.
inline constexpr const char* kPostMessageToBuildingsDrive = "world.post-message-to-buildings.drive";
// A drive label is the label of the post it exercises with ".drive" added, which keeps the two
// texts distinct while they sort together. The buildings, alt class and humans posts have one, the
// plain class post does not.
inline constexpr const char* kPostMessageToClassAltDrive = "world.post-message-to-class-alt.drive";
inline constexpr const char* kPostMessageToHumansDrive = "world.post-message-to-humans.drive";
inline constexpr const char* kCallScriptFunctionDrive = "world.call-script-function.drive";

// The tick.
inline constexpr const char* kUpdate = "world.update";
inline constexpr const char* kSetGameSpeedLevel = "world.set-game-speed-level";
inline constexpr const char* kUpdateObjects = "world.update-objects";
inline constexpr const char* kProcessDeletedObjects = "world.process-deleted-objects";
// The suffix sets this apart from the label of the pass itself, so the two can carry different
// numbers.
inline constexpr const char* kProcessDeletedObjectsDeleted = "world.process-deleted-objects.deleted";
inline constexpr const char* kUpdateDayCycle = "world.update-day-cycle";
inline constexpr const char* kCheckMissingStaffFeedback = "world.check-missing-staff-feedback";
inline constexpr const char* kCheckMissingStaffFeedbackDrive = "world.check-missing-staff-feedback.drive";

// Power and daily statistics.
inline constexpr const char* kUpdateBuildingTotals = "world.update-building-totals";
// The buildings' side of load shedding is reached through the ClassCreator hooks power_output,
// closed_for_power and shed_power, where a null hook reads as 0 or false.
inline constexpr const char* kShedPowerLoad = "world.shed-power-load";
inline constexpr const char* kRollDailyStats = "world.roll-daily-stats";

// Camera, zoom, hotkeys and drawing.
inline constexpr const char* kApplyZoomRequest = "world.apply-zoom-request";
inline constexpr const char* kUpdateCameraInput = "world.update-camera-input";
inline constexpr const char* kUpdateHotkeys = "world.update-hotkeys";
inline constexpr const char* kDraw = "world.draw";
// Overlays have a label apart from kDraw, just as WorldMapView draws them through a call separate
// from DrawObjects.
inline constexpr const char* kDrawObjectOverlays = "world.draw-object-overlays";

// Queries.
inline constexpr const char* kBuildingInScenario = "world.building-in-scenario";
inline constexpr const char* kBuildingAllowed = "world.building-allowed";
inline constexpr const char* kBuildingLockedByTree = "world.building-locked-by-tree";
inline constexpr const char* kCountBuildings = "world.count-buildings";
inline constexpr const char* kCountFinishedBuildings = "world.count-finished-buildings";
inline constexpr const char* kResortRating = "world.resort-rating";
inline constexpr const char* kHour = "world.hour";
inline constexpr const char* kRandomWalkPoint = "world.random-walk-point";
inline constexpr const char* kAdjacentBuilding = "world.adjacent-building";
inline constexpr const char* kAdjacentStaff = "world.adjacent-staff";
inline constexpr const char* kAddCircuitPoint = "world.add-circuit-point";
// The singular "point" matters here: "world.circuit-point-count" and "world.circuit-points" differ
// only after their shared first 19 characters.
inline constexpr const char* kCircuitPointCount = "world.circuit-point-count";
inline constexpr const char* kCircuitPoints = "world.circuit-points";

}  // namespace tdm::world::counters
