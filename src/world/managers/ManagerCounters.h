// The instrumentation counter labels of the world's managers.
#pragma once

namespace tdm::world::counters {

// The cleaning manager.
inline constexpr const char* kCleaningCreate = "cleaning.manager-create";
inline constexpr const char* kCleaningDestroy = "cleaning.manager-destroy";
inline constexpr const char* kCleaningAddJob = "cleaning.manager-add-job";
inline constexpr const char* kCleaningAddUrgentJob = "cleaning.manager-add-urgent-job";
inline constexpr const char* kCleaningClaimJob = "cleaning.manager-claim-job";
inline constexpr const char* kCleaningReleaseJob = "cleaning.manager-release-job";
inline constexpr const char* kCleaningCancelJob = "cleaning.manager-cancel-job";
inline constexpr const char* kCleaningRemoveJob = "cleaning.manager-remove-job";
inline constexpr const char* kCleaningGetJobStatus = "cleaning.manager-get-job-status";
inline constexpr const char* kCleaningStartedCleaning = "cleaning.manager-started-cleaning";
inline constexpr const char* kCleaningDidNotClean = "cleaning.manager-did-not-clean";
inline constexpr const char* kCleaningFindUrgentJob = "cleaning.manager-find-urgent-job";
inline constexpr const char* kCleaningFindBestScoredJob = "cleaning.manager-find-best-scored-job";
inline constexpr const char* kCleaningClaimObject = "cleaning.manager-claim-object";

// The repair manager.
inline constexpr const char* kRepairCreate = "repair.manager-create";
inline constexpr const char* kRepairDestroy = "repair.manager-destroy";
inline constexpr const char* kRepairAddJob = "repair.manager-add-job";
inline constexpr const char* kRepairAddUrgentJob = "repair.manager-add-urgent-job";
inline constexpr const char* kRepairClaimJob = "repair.manager-claim-job";
inline constexpr const char* kRepairClaimObject = "repair.manager-claim-object";
inline constexpr const char* kRepairFindJob = "repair.manager-find-job";
inline constexpr const char* kRepairFindWateringJob = "repair.manager-find-watering-job";
inline constexpr const char* kRepairFindPlantToWater = "repair.manager-find-plant-to-water";
inline constexpr const char* kRepairLookForBetterJob = "repair.manager-look-for-better-job";
inline constexpr const char* kRepairScanJobs = "repair.manager-scan-jobs";
inline constexpr const char* kRepairStartedJob = "repair.manager-started-job";
inline constexpr const char* kRepairReleaseJob = "repair.manager-release-job";
inline constexpr const char* kRepairReturnJob = "repair.manager-return-job";
inline constexpr const char* kRepairRemoveJob = "repair.manager-remove-job";
inline constexpr const char* kRepairGetJobStatus = "repair.manager-get-job-status";
inline constexpr const char* kRepairGetJobType = "repair.manager-get-job-type";
inline constexpr const char* kRepairCountUrgentJobs = "repair.manager-count-urgent-jobs";

// The ferry manager.
inline constexpr const char* kFerryConstruct = "ferry.manager-construct";
inline constexpr const char* kFerryDestruct = "ferry.manager-destruct";
inline constexpr const char* kFerryAddBoatEvent = "ferry.manager-add-boat-event";
inline constexpr const char* kFerryPopDueBoat = "ferry.manager-pop-due-boat";
inline constexpr const char* kFerryResetCursor = "ferry.manager-reset-cursor";
inline constexpr const char* kFerryGetNextBoatTime = "ferry.manager-get-next-boat-time";
inline constexpr const char* kFerryGetBoatTimeToday = "ferry.manager-get-boat-time-today";
inline constexpr const char* kFerryRecordGuestLeaving = "ferry.manager-record-guest-leaving";

// The events manager.
inline constexpr const char* kEventsConstruct = "events.manager-construct";
inline constexpr const char* kEventsDestruct = "events.manager-destruct";
inline constexpr const char* kEventsAddEvent = "events.manager-add-event";
inline constexpr const char* kEventsUpdate = "events.manager-update";
inline constexpr const char* kEventsLoad = "events.manager-load";
inline constexpr const char* kEventsLifecycleFixture = "events.manager-lifecycle-fixture";
// Registered the first time the burst driver runs.
inline constexpr const char* kEventsBurstRestored = "events.manager-burst-restored";

// The feedback manager.
inline constexpr const char* kFeedbackConstruct = "feedback.manager-construct";
inline constexpr const char* kFeedbackDestruct = "feedback.manager-destruct";
inline constexpr const char* kFeedbackAddKey = "feedback.manager-add-key";
inline constexpr const char* kFeedbackAddText = "feedback.manager-add-text";
inline constexpr const char* kFeedbackAppendHistoryKey = "feedback.manager-append-history-key";
inline constexpr const char* kFeedbackAppendHistoryText = "feedback.manager-append-history-text";
inline constexpr const char* kFeedbackUpdate = "feedback.manager-update";
inline constexpr const char* kFeedbackInvalidateObject = "feedback.manager-invalidate-object";
inline constexpr const char* kFeedbackRemoveByObject = "feedback.manager-remove-by-object";
inline constexpr const char* kFeedbackRemoveByText = "feedback.manager-remove-by-text";
inline constexpr const char* kFeedbackAddScenarioMessage = "feedback.manager-add-scenario-message";
inline constexpr const char* kFeedbackMarkStaffMessage = "feedback.manager-mark-staff-message";
inline constexpr const char* kFeedbackClearStaffMessages = "feedback.manager-clear-staff-messages";
inline constexpr const char* kFeedbackStaffMessages = "feedback.manager-staff-messages";
inline constexpr const char* kFeedbackCommodityMessageKey = "feedback.manager-commodity-message-key";
inline constexpr const char* kFeedbackBeginHistory = "feedback.manager-begin-history";
inline constexpr const char* kFeedbackNextHistory = "feedback.manager-next-history";

}  // namespace tdm::world::counters
