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

}  // namespace tdm::world::counters
