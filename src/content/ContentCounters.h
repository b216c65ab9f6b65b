// The labels of the content subsystem's instrumentation counters.
#pragma once

namespace tdm::content::counters {

// These constants are the text labels under which the world parameter operations are counted. Each
// string spells out its constant's name in lower case with hyphens, behind the shared
// "world.params-" prefix. Being inline constexpr, the constants can be included by many source
// files without duplicate definitions.
inline constexpr const char* kWorldParamsConstruct = "world.params-construct";
inline constexpr const char* kWorldParamsDestruct = "world.params-destruct";

// Labels for the id getters, one per kind: kGetBeerId becomes "world.params-get-beer-id". Keep
// every string distinct, since two operations with the same label could not be told apart by it.
inline constexpr const char* kGetBeerId = "world.params-get-beer-id";
inline constexpr const char* kGetBuildingId = "world.params-get-building-id";
inline constexpr const char* kGetCommodityFamilyId = "world.params-get-commodity-family-id";
inline constexpr const char* kGetCommodityId = "world.params-get-commodity-id";
inline constexpr const char* kGetEventId = "world.params-get-event-id";
inline constexpr const char* kGetFineId = "world.params-get-fine-id";
inline constexpr const char* kGetGuestId = "world.params-get-guest-id";
inline constexpr const char* kGetSceneryId = "world.params-get-scenery-id";
inline constexpr const char* kGetStaffId = "world.params-get-staff-id";
inline constexpr const char* kGetTableId = "world.params-get-table-id";
inline constexpr const char* kGetVehicleId = "world.params-get-vehicle-id";

// Labels for the getters of records and single fields. The ending follows the constant exactly, so
// buildings and scenery end in "-def" and beers or guests in "-definition"; a search for one
// spelling misses the other.
inline constexpr const char* kGetBeerDefinition = "world.params-get-beer-definition";
inline constexpr const char* kGetBuildingDef = "world.params-get-building-def";
inline constexpr const char* kGetBuildingKey = "world.params-get-building-key";
inline constexpr const char* kGetCommodityName = "world.params-get-commodity-name";
inline constexpr const char* kGetCommodityDisplayName = "world.params-get-commodity-display-name";
inline constexpr const char* kGetCommodityFamilyOf = "world.params-get-commodity-family-of";
inline constexpr const char* kGetEventDefinition = "world.params-get-event-definition";
inline constexpr const char* kGetFineRecord = "world.params-get-fine-record";
inline constexpr const char* kGetGuestDefinition = "world.params-get-guest-definition";
inline constexpr const char* kGetSceneryDef = "world.params-get-scenery-def";
inline constexpr const char* kGetStaffDefinition = "world.params-get-staff-definition";
inline constexpr const char* kGetTableDefinition = "world.params-get-table-definition";
inline constexpr const char* kGetVehicleDefinition = "world.params-get-vehicle-definition";

}  // namespace tdm::content::counters
