/*
 * Maps the labelled records of twelve old-save sections onto members of the save document. A row
 * pairs a record label with a member path and the kind that says how the value is written; a null
 * path marks a record that is dropped or left to a handler. An empty index in a label stands for
 * the item being converted, so one row serves a whole list. The readers in SectionLayouts.cpp
 * build the labels matched here, and SectionHandlers.cpp takes the special rows of three sections.
 * The two arrays at the end tie tables and places to section names.
 */
#include "save/oldsave/SectionFieldTables.h"

#include <array>
#include <iterator>

#include "content/EnumeratedFields.h"

namespace tdm::convert {
namespace {

using K = FieldKind;

// Rows in the order of the section's records. "sizeof" opens every table
// except those of the event manager and the weather, the second groups of
// their pairs, which carry no size record.
constexpr FieldRow kWorldFields[] = {
    {"sizeof", nullptr, K::Dropped},
    {"m_MapName", nullptr, K::Special},
    {"m_fGameStartTime", "game_start_time", K::F32},
    {"m_fGameTime", "game_time", K::F32},
    {"m_GameDay", "game_day", K::I32},
    {"m_GameDayTime", "day_time", K::F32},
    {"m_LastGameDayTime", "last_day_time", K::F32},
    {"m_fLastGameDayTime", "previous_day_time", K::F32},
    {"m_fGameDeltaTime", "delta_time", K::F32},
    {"m_fGameSpeed", "speed", K::F32},
    {"m_GameSpeedLevel", "speed_level", K::I32},
    {"m_fNextStaffFeedbackTime", "next_staff_feedback_time", K::F32},
    {"m_bStartup", "startup", K::Bool},
    {"m_NumValidBuildings", nullptr, K::Special},
    {"m_ValidBuildingIDs", nullptr, K::Special},
    {"m_bBreakDownsAllowed", "breakdowns_allowed", K::Bool},
    {"m_bAllowLitter", "litter_allowed", K::Bool},
    {"m_BoatList", nullptr, K::Dropped},
    {"m_NumBoats", nullptr, K::Dropped},
    {"m_fPowerUse", "power_use", K::F32},
    {"m_fMaxPower", "max_power", K::F32},
    {"m_fCurrentPower", "current_power", K::F32},
    {"m_fPowerDemand", "power_demand", K::F32},
    {"m_ScriptFlags", "script_flags", K::I32},
    {"m_ScriptVars", "script_variables", K::I32List},
    {"m_bPaused", "paused", K::Bool},
    {"m_bForcedPaused", "forced_paused", K::Bool},
    {"m_NumGuests", "guests", K::I32},
    {"m_NumLitter", "litter", K::I32},
    {"m_NumBuildings", "buildings", K::I32},
    {"m_fScenicVal", "scenic_value", K::F32},
    {"m_fWaterContam", "water_contamination", K::F32},
    {"m_iObjectiveStatus[]", "objective_status", K::AppendU32},
    {"m_TotalGuestArrive", "total_guest_arrivals", K::I32List},
    {"m_TotalGuestDepart", "total_guest_departures", K::I32List},
    {"m_TodayGuestArrive", "today_guest_arrivals", K::I32List},
    {"m_TodayGuestDepart", "today_guest_departures", K::I32List},
    {"m_TotalGuestUnhappyDepart", "total_unhappy_departures", K::I32List},
    {"m_TodayGuestUnhappyDepart", "today_unhappy_departures", K::I32List},
    {"m_fIncomeToday", "income_today", K::F32},
    {"m_fDemolishIncomeToday", "demolition_income_today", K::F32},
    {"m_fFineIncomeToday", "fine_income_today", K::F32},
    {"m_fAccomIncomeToday", "accommodation_income_today", K::F32},
    {"m_fAttractIncomeToday", "attraction_income_today", K::F32},
    {"m_fRetailIncomeToday", "retail_income_today", K::F32},
    {"m_fTotalFines", "total_fines", K::F32},
    {"m_fCostsToday", "costs_today", K::F32},
    {"m_fConstructCostToday", "construction_cost_today", K::F32},
    {"m_fSceneryCostToday", "scenery_cost_today", K::F32},
    {"m_fWagesCostToday", "wages_cost_today", K::F32},
    {"m_fStockCostToday", "stock_cost_today", K::F32},
    {"m_fAverageProfit", "average_profit", K::F32},
    {"m_fAverageCost", "average_cost", K::F32},
    {"m_fAverageIncome", "average_income", K::F32},
    {"m_fProfitRecord", "profit_history", K::F32List},
    {"m_fIncomeRecord", "income_history", K::F32List},
    {"m_fCostRecord", "cost_history", K::F32List},
    {"m_BuildingsConstructed", "buildings_constructed", K::I32},
    {"m_DiffBuildingsConstructed", "different_buildings_constructed", K::I32},
    {"m_BarsConstructed", "bars_constructed", K::I32},
    {"m_BuildingsLeftToBuild", "buildings_left_to_build", K::I32},
    {"m_fAverageTotty", "average_attractiveness", K::F32},
    {"m_fAverageBeauty", "average_beauty", K::F32},
    {"m_fAverageSafety", "average_safety", K::F32},
    {"m_PartyCount", "party_count", K::I32},
    {"m_ShagCount", "romance_count", K::I32},
    {"m_PissedCount", "drunk_count", K::I32},
    {"m_GuestsDrowned", "guests_drowned", K::I32},
    {"m_GuestsEaten", "guests_eaten", K::I32},
    {"m_UnbuiltAfterStartup", "unbuilt_after_startup", K::I32},
    {"Worldscript state", "script_state", K::I32},
};
// The section's layout has 74 records but the table 71 rows, because m_iObjectiveStatus[0] to [3]
// share the single row m_iObjectiveStatus[]: 74 - 4 + 1 = 71. The check catches a row added or
// lost, but not two rows swapped or a label misspelt.
static_assert(std::size(kWorldFields) == 71);

// The counts are not written, yet three of them still matter: ObjectManagerSpecialField looks them
// up in the section to learn how many slots of m_dwObjectIDList to compare. That row has no path
// because the handler writes nothing, so of these eight records only "next_id" and "keyline" reach
// the document.
constexpr FieldRow kObjectManagerFields[] = {
    {"sizeof", nullptr, K::Dropped},
    {"m_dwNumActiveObjects", nullptr, K::Dropped},
    {"m_dwNumActiveBuildingObjects", nullptr, K::Dropped},
    {"m_dwNumActiveGuestObjects", nullptr, K::Dropped},
    {"m_dwNumActiveOtherObjects", nullptr, K::Dropped},
    {"m_dwObjectIDList", nullptr, K::Special},
    {"m_dwNextFreeObjectID", "next_id", K::U32},
    {"m_bGlobalKeyline", "keyline", K::Bool},
};
// One row for each record of kObjectManagerRecords. The whole id list is a single record, so its
// length has no bearing on this number.
static_assert(std::size(kObjectManagerFields) == 8);

// The name uses the wide-text kind because its layout row is a kWString record. The plain Text
// kind belongs to kString records, such as the narrow feedback texts.
constexpr FieldRow kPlayerFields[] = {
    {"sizeof", nullptr, K::Dropped},
    {"Name", "name", K::WideText},
    {"Cash", "cash", K::F32},
};
static_assert(std::size(kPlayerFields) == 3);

// The coordinate rows carry no path because ViewSpecialField joins two records into one pair and
// names the member itself. It recognises an X record by the last letter of the label and holds its
// value until the Y record comes, so each X row stands directly before its Y row, as in the
// stream. A new special row whose label ends in neither X nor a Y label known to that handler
// would be written as "move_destination".
constexpr FieldRow kDUzodevFields[] = {
    {"sizeof", nullptr, K::Dropped},
    {"m_MapX", nullptr, K::Special},
    {"m_MapY", nullptr, K::Special},
    {"m_MapPosition.x", nullptr, K::Special},
    {"m_MapPosition.y", nullptr, K::Special},
    {"m_MapVelocity.x", nullptr, K::Special},
    {"m_MapVelocity.y", nullptr, K::Special},
    {"burnqueue size", nullptr, K::Dropped},
    {"burnqueue entry[]", "burn_queue", K::AppendU32},
    {"m_bMapLocked", "locked", K::Bool},
    {"m_bMovingMap", "moving", K::Bool},
    {"m_fMoveMapDuration", "move_duration", K::F32},
    {"m_fMoveMapStartTime", "move_start_time", K::F32},
    {"m_iMoveMapStartX", nullptr, K::Special},
    {"m_iMoveMapStartY", nullptr, K::Special},
    {"m_iMoveMapDestX", nullptr, K::Special},
    {"m_iMoveMapDestY", nullptr, K::Special},
    {"m_fLastUnBurnTime", "last_unburn_time", K::F32},
    {"m_GuestObjectsDrawn", "guests_drawn", K::I32},
};
// Seven rows up to the velocity, two for the burn queue and ten after it: 7 + 2 + 10 = 19. The
// queue counts as two rows however many entries it has.
static_assert(std::size(kDUzodevFields) == 19);

// Each "list size" row makes the empty list that the item rows below it fill, so it has to come
// before them. The index carries over from label to path: "BuildingJob[3].RepairID" fills "object"
// of the item at index 3 in "building_jobs". The building and scenery rows mirror each other
// because both lists are read with the same record layout, so a change to one group normally needs
// the same change in the other.
constexpr FieldRow kRepairManagerFields[] = {
    {"sizeof", nullptr, K::Dropped},
    {"BuildingJob list size", "building_jobs", K::EmptyList},
    {"BuildingJob[].RepairID", "building_jobs[].object", K::I32},
    {"BuildingJob[].iCalls", "building_jobs[].calls", K::U32},
    {"BuildingJob[].fDistance", "building_jobs[].distance", K::F32},
    {"BuildingJob[].fTimeCalled", "building_jobs[].time_called", K::F32},
    {"BuildingJob[].bUrgent", "building_jobs[].urgent", K::Bool},
    {"BuildingJob[].Type", "building_jobs[].type", K::Enum, {}, content::kEnumRepairJobType},
    {"SceneryJob list size", "scenery_jobs", K::EmptyList},
    {"SceneryJob[].RepairID", "scenery_jobs[].object", K::I32},
    {"SceneryJob[].iCalls", "scenery_jobs[].calls", K::U32},
    {"SceneryJob[].fDistance", "scenery_jobs[].distance", K::F32},
    {"SceneryJob[].fTimeCalled", "scenery_jobs[].time_called", K::F32},
    {"SceneryJob[].bUrgent", "scenery_jobs[].urgent", K::Bool},
    {"SceneryJob[].Type", "scenery_jobs[].type", K::Enum, {}, content::kEnumRepairJobType},
    {"ActiveJob list size", "active_jobs", K::EmptyList},
    {"ActiveJob[].RepairID", "active_jobs[].object", K::I32},
    {"ActiveJob[].bRepairing", "active_jobs[].repairing", K::Bool},
    {"ActiveJob[].bUrgent", "active_jobs[].urgent", K::Bool},
    {"ActiveJob[].Type", "active_jobs[].type", K::Enum, {}, content::kEnumRepairJobType},
    {"m_BreakdownCount", "breakdowns", K::I32},
    {"m_VandalismCount", "vandalisms", K::I32},
    {"m_ActiveCount", "active_count", K::I32},
};
// The opening row, two lists of 1 + 6 rows, the active list of 1 + 4 and three counters: 1 + 7 + 7
// + 5 + 3 = 23.
static_assert(std::size(kRepairManagerFields) == 23);

// Built like the repair table, but with one list of open jobs instead of two and no distance or
// type. Each of the two size rows creates a list of its own, so "jobs" and "active_jobs" are both
// present when empty.
constexpr FieldRow kCleaningManagerFields[] = {
    {"sizeof", nullptr, K::Dropped},
    {"Job list size", "jobs", K::EmptyList},
    {"Job[].CleaningID", "jobs[].object", K::I32},
    {"Job[].iCalls", "jobs[].calls", K::U32},
    {"Job[].fTimeCalled", "jobs[].time_called", K::F32},
    {"Job[].bUrgent", "jobs[].urgent", K::Bool},
    {"ActiveJob list size", "active_jobs", K::EmptyList},
    {"ActiveJob[].CleaningID", "active_jobs[].object", K::I32},
    {"ActiveJob[].bCleaning", "active_jobs[].cleaning", K::Bool},
    {"ActiveJob[].bUrgent", "active_jobs[].urgent", K::Bool},
    {"m_CleaningCount", "cleanings", K::I32},
    {"m_ActiveCount", "active_count", K::I32},
};
static_assert(std::size(kCleaningManagerFields) == 12);

// Two numbers describe the current events: m_dwNumCurEvents is kept as a plain member, while
// m_CurEvents.size() only creates the list. The EventID records hold bare numbers, so their path
// ends in the index itself, "current_events[]", with no member name after it.
constexpr FieldRow kEventManagerFields[] = {
    {"m_dwNextEvent", "next_event", K::I32},
    {"m_dwNumEvents", "event_count", K::I32},
    {"m_dwNumCurEvents", "current_event_count", K::I32},
    {"m_CurEvents.size()", "current_events", K::EmptyList},
    {"EventID[]", "current_events[]", K::I32},
    {"m_dwDayOffset", "day_offset", K::I32},
    {"m_dwCurDayOffset", "current_day_offset", K::I32},
};
// Three leading values, the list size, the event row and two day offsets: 3 + 1 + 1 + 2 = 7.
static_assert(std::size(kEventManagerFields) == 7);

// Dotted paths gather several records into one nested object: the four sides of the strike area
// and the three coordinates of the strike point each become members of a shared parent. The two
// states are stored as numbers and converted through the same enumeration, so a value added there
// applies to both.
constexpr FieldRow kWeatherFields[] = {
    {"m_LightIndex", "light_index", K::U32},
    {"m_LightPrevIndex", "light_previous_index", K::U32},
    {"m_WeatherTime", "time", K::F32},
    {"m_DesireModifiers", "desire_modifiers", K::F32List},
    {"m_dwNextEvent", "next_event", K::I32},
    {"m_dwNumEvents", "event_count", K::I32},
    {"m_bLightFlash", "light_flash", K::Bool},
    {"m_dwLightCol", "light_colour", K::I32},
    {"m_fFlashTime", "flash_time", K::F32},
    {"m_bManual", "manual", K::Bool},
    {"m_ManualCol", "manual_colour", K::U32},
    {"m_fLightningStrikeTime", "strike_time", K::F32},
    {"m_dwStrikeLevel", "strike_level", K::I32},
    {"m_dwStrikeBuilding", "strike_building", K::I32},
    {"m_bStrikeBuilding", "striking_building", K::Bool},
    {"m_rStrikeArea.top", "strike_area.top", K::U32},
    {"m_rStrikeArea.bottom", "strike_area.bottom", K::U32},
    {"m_rStrikeArea.left", "strike_area.left", K::U32},
    {"m_rStrikeArea.right", "strike_area.right", K::U32},
    {"m_StrikePoint.x", "strike_point.x", K::F32},
    {"m_StrikePoint.y", "strike_point.y", K::F32},
    {"m_StrikePoint.z", "strike_point.z", K::F32},
    {"m_bStrikes", "strikes", K::Bool},
    {"m_LightningLightmap", "lightning_lightmap", K::Bool},
    {"PrevState", "previous_state", K::Enum, {}, content::kEnumWeatherState},
    {"CurState", "state", K::Enum, {}, content::kEnumWeatherState},
    {"m_LastCol", "last_colour", K::U32},
    {"m_dwDayOffset", "day_offset", K::I32},
    {"m_dwCurDayOffset", "current_day_offset", K::I32},
};
// No record of this section repeats, so rows and records match one to one with the 29 entries of
// kWeatherRecords.
static_assert(std::size(kWeatherFields) == 29);

// The Boat and NowBoat groups have the same eight rows because one routine reads both schedules.
// The keyword row covers twenty records per boat, which is why eight rows describe the 27 records
// of an entry. "Current It" is read as an unsigned record but written as a signed number, so the
// stored 4294967295, meaning no current entry, appears as -1.
constexpr FieldRow kFerryManagerFields[] = {
    {"sizeof", nullptr, K::Dropped},
    {"List size", "boats", K::EmptyList},
    {"Boat[].GuestInfo", "boats[].guest_info", K::I32},
    {"Boat[].GuestType", "boats[].guest_random", K::I32List},
    {"Boat[].GuestKeyword[]", "boats[].guest_keywords[]", K::Name},
    {"Boat[].GuestKeywordNumbers", "boats[].guest_counts", K::I32List},
    {"Boat[].NumGuests", "boats[].guests", K::I32},
    {"Boat[].Time", "boats[].time", K::F32},
    {"Boat[].Day", "boats[].day", K::I32},
    {"Boat[].TimeFlags", "boats[].time_flags", K::I32},
    {"Current It", "next_boat", K::I32},
    {"Now list size", "performances", K::EmptyList},
    {"NowBoat[].GuestInfo", "performances[].guest_info", K::I32},
    {"NowBoat[].GuestType", "performances[].guest_random", K::I32List},
    {"NowBoat[].GuestKeyword[]", "performances[].guest_keywords[]", K::Name},
    {"NowBoat[].GuestKeywordNumbers", "performances[].guest_counts", K::I32List},
    {"NowBoat[].NumGuests", "performances[].guests", K::I32},
    {"NowBoat[].Time", "performances[].time", K::F32},
    {"NowBoat[].Day", "performances[].day", K::I32},
    {"NowBoat[].TimeFlags", "performances[].time_flags", K::I32},
    {"m_GuestsLeft.fAvgHapp", "departures.average_happiness", K::F32List},
    {"m_GuestsLeft.iHappyLeavers", "departures.happy", K::U32},
    {"m_GuestsLeft.iUnhappyLeavers", "departures.unhappy", K::U32},
};
// Two lists of 1 + 8 rows, the opening row, the cursor and three departure values: 18 + 1 + 1 + 3
// = 23.
static_assert(std::size(kFerryManagerFields) == 23);

// The wide and the narrow text share the path "text". They cannot overwrite each other, because
// the reader takes just one of them per item, chosen by the "pwText set" record, and "wide" keeps
// which one it was. Both rows must stay, or messages of one sort would have no row to match.
constexpr FieldRow kFeedbackManagerFields[] = {
    {"sizeof", nullptr, K::Dropped},
    {"List size", "pending", K::EmptyList},
    {"Pending[].ID", "pending[].object", K::I32},
    {"Pending[].pwText set", "pending[].wide", K::Bool},
    {"Pending[].pwText", "pending[].text", K::WideText},
    {"Pending[].pText", "pending[].text", K::Text},
    {"Buffer size", "history", K::EmptyList},
    {"History[].ID", "history[].object", K::I32},
    {"History[].day", "history[].day", K::I32},
    {"History[].time", "history[].hour", K::F32},
    {"History[].pwText set", "history[].wide", K::Bool},
    {"History[].pwText", "history[].text", K::WideText},
    {"History[].pText", "history[].text", K::Text},
    {"m_CleanerMessages", "cleaner_messages", K::I32},
    {"m_LifeGuardMessages", "lifeguard_messages", K::I32},
    {"m_SecurityGuardMessages", "security_guard_messages", K::I32},
    {"m_MechanicMessages", "mechanic_messages", K::I32},
    {"m_RepMessages", "rep_messages", K::I32},
    {"m_BuilderMessages", "builder_messages", K::I32},
    {"m_StaffMessages", "staff_messages", K::I32},
    {"m_NumOfSuppressedMessages", "suppressed_count", K::I32},
    {"m_SuppressWorldMess", "suppress_world", K::Bool},
    {"m_SuppressObjectMess", "suppress_objects", K::Bool},
    {"m_SuppressedMessages", "suppressed", K::I32List},
    {"m_fLastCheckedMissedDesires", "last_missed_desires_check", K::F32},
};
static_assert(std::size(kFeedbackManagerFields) == 25);

// The labels repeat the layout's spelling exactly, "dwReciever" included; only the path on the
// right can be renamed without touching the reader, and doing so changes the document.
constexpr FieldRow kMessageHandlerFields[] = {
    {"sizeof", nullptr, K::Dropped},
    {"Delayed list size", "delayed", K::EmptyList},
    {"DelayedMessage[].dwSender", "delayed[].sender", K::I32},
    {"DelayedMessage[].dwReciever", "delayed[].receiver", K::I32},
    {"DelayedMessage[].dwType", "delayed[].type", K::I32},
    {"DelayedMessage[].dwFlags", "delayed[].flags", K::I32},
    {"DelayedMessage[].dwData", "delayed[].data", K::I32},
    {"DelayedMessage[].fData", "delayed[].float_data", K::F32},
    {"DelayedMessage[].fTime", "delayed[].time", K::F32},
    {"DelayedMessage[].member@0x14", "delayed[].extra", K::I32},
};
static_assert(std::size(kMessageHandlerFields) == 10);

// Two labels occur twice, m_fConstDone and m_BuildingReady, and fill different members: the first
// m_fConstDone is "construction_done", the second "construction_progress". The label alone cannot
// tell them apart, so these rows must keep the order of kJobProgress. The work points have no size
// row because their number is fixed in the layout. "builders" is a special row so that
// ConstructionSpecialField can refuse too large a count before it creates the list.
constexpr FieldRow kConstructionManagerFields[] = {
    {"sizeof", nullptr, K::Dropped},
    {"List size", "jobs", K::EmptyList},
    {"Job[].BuildID", "jobs[].building", K::I32},
    {"Job[].BuildersOnJob", "jobs[].builders", K::I32},
    {"Job[].m_NumHoardings", "jobs[].hoardings", K::EmptyList},
    {"Job[].Hoarding[].Direct", "jobs[].hoardings[].dir", K::I32},
    {"Job[].Hoarding[].x", "jobs[].hoardings[].x", K::I32},
    {"Job[].Hoarding[].y", "jobs[].hoardings[].y", K::I32},
    {"Job[].Hoarding[].member@0xc", "jobs[].hoardings[].extra", K::I32},
    {"Job[].m_fConstStart", "jobs[].construction_start", K::F32},
    {"Job[].m_fDemolishStart", "jobs[].demolition_start", K::F32},
    {"Job[].m_fConstDone", "jobs[].construction_done", K::F32},
    {"Job[].m_fDemolDone", "jobs[].demolition_done", K::F32},
    {"Job[].m_fConstDone", "jobs[].construction_progress", K::F32},
    {"Job[].m_fDemolishDone", "jobs[].demolition_progress", K::F32},
    {"Job[].m_bUnderConstruction", "jobs[].under_construction", K::Bool},
    {"Job[].m_bUnderDemolishion", "jobs[].under_demolition", K::Bool},
    {"Job[].m_BuildingReady", "jobs[].started", K::Bool},
    {"Job[].m_BuildingReady", "jobs[].finished", K::Bool},
    {"Job[].BuilderConstPoint[].X", "jobs[].work_points[].x", K::U32},
    {"Job[].BuilderConstPoint[].Y", "jobs[].work_points[].y", K::U32},
    {"Job[].BuilderConstPoint[].Dir", "jobs[].work_points[].dir", K::I32},
    {"m_ConstructionCount", "constructions", K::I32},
    {"m_NumberOfBuilders", "builders", K::Special},
    {"Builder[].ID", "builders[].staff", K::I32},
    {"Builder[].Status", "builders[].status", K::Enum, {}, content::kEnumBuilderStatus},
    {"Builder[].Location", "builders[].location", K::U32},
    {"Builder[].BuildID", "builders[].building", K::I32},
    {"Builder[].ManuallyAssigned", "builders[].manual", K::Bool},
};
// Both rows of a doubled label are counted, so merging them as apparent duplicates fails here.
static_assert(std::size(kConstructionManagerFields) == 29);

// A new section needs an entry here and one in kSectionPlaces. The array size is fixed at 12: a
// thirteenth entry does not compile, but a removed one would leave an empty element at the end
// without any error, so the number has to be changed with the list.
constexpr std::array<NamedFieldTable, 12> kSectionTables = {{
    {"World", kWorldFields},
    {"ObjectManager", kObjectManagerFields},
    {"Player", kPlayerFields},
    {"DUzodev", kDUzodevFields},
    {"RepairManager", kRepairManagerFields},
    {"CleaningManager", kCleaningManagerFields},
    {"EventManager", kEventManagerFields},
    {"Weather", kWeatherFields},
    {"FerryManager", kFerryManagerFields},
    {"FeedbackManager", kFeedbackManagerFields},
    {"MessageHandler", kMessageHandlerFields},
    {"ConstructionManager", kConstructionManagerFields},
}};

// Keeps the order of kSectionTables, though nothing here enforces it. "World", "Player" and
// "DUzodev" sit directly under the root; the other nine share the parent "managers".
constexpr std::array<SectionPlace, 12> kSectionPlaces = {{
    {"World", "world"},
    {"ObjectManager", "managers.objects"},
    {"Player", "player"},
    {"DUzodev", "view"},
    {"RepairManager", "managers.repair"},
    {"CleaningManager", "managers.cleaning"},
    {"EventManager", "managers.events"},
    {"Weather", "managers.weather"},
    {"FerryManager", "managers.ferry"},
    {"FeedbackManager", "managers.feedback"},
    {"MessageHandler", "managers.messages"},
    {"ConstructionManager", "managers.construction"},
}};

}  // namespace

// The span views an array with static storage, so it stays valid for the whole run and callers
// need not copy it.
std::span<const NamedFieldTable> SectionFieldTables() {
    return kSectionTables;
}

std::span<const SectionPlace> SectionPlaces() {
    return kSectionPlaces;
}

}  // namespace tdm::convert
