// The labels of the staff's instrumentation counters.
#pragma once

namespace tdm::staff::counters {

inline constexpr const char* kStaffConstruct = "objects.staff-construct";
inline constexpr const char* kStaffSack = "objects.staff-sack";
inline constexpr const char* kStaffRecalculateHappinessTarget = "objects.staff-recalculate-happiness-target";
inline constexpr const char* kStaffAttachedFixture = "objects.staff-attached-fixture";
inline constexpr const char* kStaffSetHome = "objects.staff-set-home";

inline constexpr const char* kBuilderConstruct = "objects.builder-construct";
inline constexpr const char* kCleanerConstruct = "objects.cleaner-construct";
inline constexpr const char* kLifeguardConstruct = "objects.lifeguard-construct";
inline constexpr const char* kMechanicConstruct = "objects.mechanic-construct";
inline constexpr const char* kRepConstruct = "objects.rep-construct";
inline constexpr const char* kSecurityGuardConstruct = "objects.security-guard-construct";
inline constexpr const char* kServiceStaffConstruct = "objects.service-staff-construct";

inline constexpr const char* kBuilderDestroy = "objects.builder-destroy";
inline constexpr const char* kCleanerDestroy = "objects.cleaner-destroy";
inline constexpr const char* kLifeguardDestroy = "objects.lifeguard-destroy";
inline constexpr const char* kMechanicDestroy = "objects.mechanic-destroy";
inline constexpr const char* kRepDestroy = "objects.rep-destroy";
inline constexpr const char* kSecurityGuardDestroy = "objects.security-guard-destroy";
inline constexpr const char* kServiceStaffDestroy = "objects.service-staff-destroy";

// The snooty staff member's one counter: construction, tear-down and its
// state entry all bump it.
inline constexpr const char* kSnootyStaff = "objects.snooty-staff";

}  // namespace tdm::staff::counters
