/*
 * Reads the class-specific part of guests, vehicles, staff, sharks and performers, followed by the
 * movement, route and walking records they share. Constant tables list label, tag and item count
 * in stream order, and the Read...Body functions run them one after another through a
 * RecordSource, so the same code serves the binary stream and a save document. Every body ends in
 * ReadMoverTail, which marks where the shared part starts and finishes with ReadObjectBase. Steps
 * are chained with &&, so the first failed read ends the object. Since a stream hands out records
 * in order, moving a row or a call breaks the reading of original saves.
 */
#include "save/oldsave/MoverLayouts.h"

#include <span>
#include <string>
#include <string_view>

#include "save/oldsave/LayoutTags_internal.h"
#include "save/oldsave/ObjectLayouts.h"
#include "save/oldsave/RecordReading.h"

namespace tdm::convert {
namespace {

using namespace layout;

// Text rows in these tables have count 0, because a text sets its own length; every other row
// gives its number of items. A vector is not one record but a separate float record for each
// component.
constexpr RecordSpec kMovement[] = {
    {"m_fLastTimeRemaining", kFloat, 1}, {"m_bMoving", kBool, 1},          {"m_fMass", kFloat, 1},
    {"m_vPosition.x", kFloat, 1},        {"m_vPosition.y", kFloat, 1},     {"m_vVelocity.x", kFloat, 1},
    {"m_vVelocity.y", kFloat, 1},        {"m_vSteerForce.x", kFloat, 1},   {"m_vSteerForce.y", kFloat, 1},
    {"m_fMaxForce", kFloat, 1},          {"m_fMaxVel", kFloat, 1},         {"m_vTarget.x", kFloat, 1},
    {"m_vTarget.y", kFloat, 1},          {"m_DestXYZ.x", kFloat, 1},       {"m_DestXYZ.y", kFloat, 1},
    {"m_DestXYZ.z", kFloat, 1},          {"m_DestObjectID", kInt, 1},      {"m_BuildingLeavingID", kInt, 1},
    {"m_eBehaviourState", kUint, 1},     {"m_GroupID", kInt, 1},           {"m_bFollowObject", kBool, 1},
    {"m_dwFollowID", kInt, 1},           {"m_iFollowDistance", kUint, 1},  {"m_bReachedFollowDistance", kBool, 1},
};
// Pins the number of rows, so a dropped or doubled row stops the build. It does not notice two
// rows that have changed places or a wrong tag.
static_assert(std::size(kMovement) == 24);

// These labels carry "path." themselves because the table is read with an empty prefix. The tail
// table below leaves it out and gets it from the caller, so "m_Start.x" there is read as
// "path.m_Start.x".
constexpr RecordSpec kRouteHead[] = {{"path.m_fTimeStamp", kFloat, 1}, {"path.m_iRefCount", kUint, 1}};
constexpr RecordSpec kRouteStep[] = {{"x", kUint, 1}, {"y", kUint, 1}};
constexpr RecordSpec kRouteTail[] = {
    {"m_Start.x", kUint, 1},   {"m_Start.y", kUint, 1}, {"m_Stop.x", kUint, 1},   {"m_Stop.y", kUint, 1},
    {"m_ePathType", kUint, 1}, {"m_bValid", kBool, 1},  {"m_bReverse", kBool, 1}, {"m_iCurrStep", kUint, 1},
};

// Follows the optional route in every mover. With no route, these records come straight after the
// "on path" flag.
constexpr RecordSpec kWalking[] = {
    {"m_bWalkInBuilding", kBool, 1},   {"m_dwBuildingID", kInt, 1},       {"m_bBuildingTraversal", kBool, 1},
    {"m_iNumWalkPts", kUint, 1},       {"m_iCurrWalkPt", kUint, 1},       {"m_bEnteredTheSea", kBool, 1},
    {"m_bInsideBuilding", kBool, 1},   {"m_bMoveToEntrance", kBool, 1},   {"m_bControlDirection", kBool, 1},
    {"m_bVehiclePath", kBool, 1},      {"m_iPosOffset", kUint, 1},        {"m_iLastDir", kUint, 1},
    {"m_fAnimTimeDiv2", kFloat, 1},    {"m_bWaitingForMoveImHere", kBool, 1}, {"m_fMessageReceived", kFloat, 1},
    {"m_eTurnType", kUint, 1},         {"m_fTargetTolerance", kFloat, 1},
};
static_assert(std::size(kWalking) == 17);

// Shared by all staff classes and read after their own tables, just before the mover tail. The
// three thoughts are separate text records with the index written into the label, unlike the
// guest's m_Thoughts, which is one record of three ints.
constexpr RecordSpec kStaffTail[] = {
    {"m_HomeID", kInt, 1},          {"m_Wage", kInt, 1},               {"m_walkpoint", kInt, 1},
    {"m_happiness", kFloat, 1},     {"m_SalaryExpectation", kFloat, 1}, {"m_StartTime", kInt, 1},
    {"m_EndTime", kInt, 1},         {"m_hoursWorkedInRow", kUint, 1},  {"m_OverWorkReduct", kUint, 1},
    {"m_IdleTimePerHour", kInt, 1}, {"m_HiredOn", kInt, 1},            {"m_DirectStaff", kBool, 1},
    {"m_GotoObject", kInt, 1},      {"m_LastAction", kInt, 1},         {"m_DirectPos.x", kFloat, 1},
    {"m_DirectPos.y", kFloat, 1},   {"m_bFoundDirecting", kBool, 1},   {"m_NumFeedBackMesslog", kInt, 1},
    {"m_bCantDoJob", kBool, 1},     {"m_WanderPos.x", kFloat, 1},      {"m_WanderPos.y", kFloat, 1},
    {"m_WanderPos.z", kFloat, 1},   {"m_DebugInfo", kInt, 1},          {"m_Thoughts[0]", kWString, 0},
    {"m_Thoughts[1]", kWString, 0}, {"m_Thoughts[2]", kWString, 0},    {"m_bGotTheSack", kBool, 1},
    {"m_bEndedShift", kBool, 1},    {"m_bGonePastShift", kBool, 1},
};
static_assert(std::size(kStaffTail) == 29);

// Two labels for the same kind of flag: guests and staff use the first, performers the second. The
// records behind the flag are labelled alike in both cases.
constexpr std::string_view kPersonSprite = "attached sprite";
constexpr std::string_view kPerformerSprite = "m_pAttachedSprite";

// Everything a guest stores before the attached sprite flag. The arrays are single records with a
// fixed item count, such as 26 floats for m_desires, while the three walk points are nine separate
// float records.
constexpr RecordSpec kGuestHead[] = {
    {"m_Tolerance", kFloats, 14},   {"m_person", kFloats, 13},         {"m_desires", kFloats, 26},
    {"m_opinion", kFloats, 7},      {"m_rides.last", kInts, 5},        {"m_rides.start", kInt, 1},
    {"m_rides.end", kInt, 1},       {"m_invent.slot", kInts, 5},       {"m_desired_commod", kInt, 1},
    {"m_VehicleID", kInt, 1},       {"m_activity", kBool, 1},          {"m_StopAction", kBool, 1},
    {"m_walkpoints[0].x", kFloat, 1}, {"m_walkpoints[0].y", kFloat, 1}, {"m_walkpoints[0].z", kFloat, 1},
    {"m_walkpoints[1].x", kFloat, 1}, {"m_walkpoints[1].y", kFloat, 1}, {"m_walkpoints[1].z", kFloat, 1},
    {"m_walkpoints[2].x", kFloat, 1}, {"m_walkpoints[2].y", kFloat, 1}, {"m_walkpoints[2].z", kFloat, 1},
    {"m_walkpoint", kInt, 1},       {"m_drunk", kFloat, 1},            {"m_oxygen", kInt, 1},
    {"m_cash", kFloat, 1},          {"m_name", kWString, 0},           {"m_happiness", kFloat, 1},
    {"m_WalkAnimation", kString, 0}, {"m_StandAnimation", kString, 0}, {"m_Fidget", kBool, 1},
    {"m_CurrAnimation", kString, 0}, {"m_ReturnAnimation", kString, 0}, {"m_LeaveState", kInt, 1},
};
static_assert(std::size(kGuestHead) == 33);

// The original writes m_DayArrived twice; both records are kept.
constexpr RecordSpec kGuestTail[] = {
    {"m_EventID", kInt, 1},           {"m_ActionState", kInt, 1},       {"m_RepeatAction", kInt, 1},
    {"m_AttachedOffsetX", kInt, 1},   {"m_AttachedOffsetY", kInt, 1},   {"m_FightPerson", kInt, 1},
    {"m_ActivityPerson", kInt, 1},    {"m_bJustLittered", kBool, 1},    {"m_fTimeLittered", kFloat, 1},
    {"m_StayingAt", kInt, 1},         {"m_WakeTime", kFloat, 1},        {"m_BedTime", kFloat, 1},
    {"m_NightsToStay", kInt, 1},      {"m_DayArrived", kInt, 1},        {"m_fTimeArrived", kFloat, 1},
    {"m_TimeToLeave", kFloat, 1},     {"m_LastID", kInts, 2},           {"m_bLastActivity", kBytes, 2},
    {"m_ArrayPos", kInt, 1},          {"m_fSunBurnLevel", kFloat, 1},   {"m_AmountLoition", kInt, 1},
    {"m_DayArrived", kInt, 1},        {"m_AppliedLotion", kBool, 1},    {"m_BestSpotOpinion", kBool, 1},
    {"m_Best", kInt, 1},              {"m_BestType", kInt, 1},          {"m_fBestScore", kFloat, 1},
    {"m_WorstSpotOpinion", kBool, 1}, {"m_WorstType", kInt, 1},         {"m_fWorstScore", kFloat, 1},
    {"m_CurID", kInt, 1},             {"m_CurTypeID", kInt, 1},         {"m_fCurScore", kFloat, 1},
    {"m_fPriceScore", kFloat, 1},     {"m_fQueueScore", kFloat, 1},     {"m_fSafetyScore", kFloat, 1},
    {"m_fCleanScore", kFloat, 1},     {"m_bMissedPurchase", kBool, 1},  {"m_fFoodIll", kFloat, 1},
    {"m_bImIll", kBool, 1},           {"m_bLastGood", kBool, 1},        {"m_bLastBad", kBool, 1},
    {"m_HasSatDown", kBool, 1},       {"m_bLeavingEarly", kBool, 1},    {"m_Thoughts", kInts, 3},
    {"m_OffenceState", kUint, 1},     {"m_fTimeOfOffence", kFloat, 1},  {"m_fLastUpdateHappened", kFloat, 1},
};
// The 48 rows include both m_DayArrived records, the 14th and the 22nd. They share one label, so a
// source that answers by label has to tell them apart by occurrence; removing one would shift
// every later record of the stream.
static_assert(std::size(kGuestTail) == 48);

// m_Guests is one record of 300 ints whatever the other counts say, so a vehicle with few guests
// still carries the full array.
constexpr RecordSpec kVehicleHead[] = {
    {"m_Guests", kInts, 300},      {"m_dwGuestsToWaitFor", kInt, 1}, {"m_dwCurrCap", kInt, 1},
    {"m_fRideTime", kFloat, 1},    {"m_dwOwner", kInt, 1},           {"m_DestroyPoint", kByte, 1},
    {"m_UnloadPoint", kByte, 1},   {"m_iUnloadDir", kUint, 1},       {"m_TurnArea.x", kUint, 1},
    {"m_TurnArea.y", kUint, 1},
};
// Always 64 way points, whatever m_iNumWayPts says.
constexpr std::uint32_t kWayPoints = 64;
// One way point is three records, so the 64 of them take 192 records between the head and the
// circuit table.
constexpr RecordSpec kWayPoint[] = {{"x", kFloat, 1}, {"y", kFloat, 1}, {"z", kFloat, 1}};
// Last table before the optional sprites. No count of those sprites is read, so the reader has to
// probe for each one once these 18 records are done.
constexpr RecordSpec kVehicleCircuit[] = {
    {"m_iNumWayPts", kUint, 1},          {"m_iCurrentWayPoint", kUint, 1},   {"m_CurrentRoamPoint.x", kFloat, 1},
    {"m_CurrentRoamPoint.y", kFloat, 1}, {"m_CurrentRoamPoint.z", kFloat, 1}, {"m_CurrentFishPoint.x", kFloat, 1},
    {"m_CurrentFishPoint.y", kFloat, 1}, {"m_CurrentFishPoint.z", kFloat, 1}, {"m_bMoveToTurnPoint", kBool, 1},
    {"m_bFishing", kBool, 1},            {"m_bTurnAnim", kBool, 1},          {"m_bTurnCW", kBool, 1},
    {"m_iNumTurns", kUint, 1},           {"m_fTurnAnimStartTime", kFloat, 1}, {"m_fTurnAnimLength", kFloat, 1},
    {"m_iStartCircuitPoint", kUint, 1},  {"m_iStopCircuitPoint", kUint, 1},  {"m_iCurrCircuitPoint", kUint, 1},
};
// The original looks for at most five extra sprites.
constexpr std::uint32_t kMaxVehicleSprites = 5;
// Comes after however many sprite states were found. Its first label, m_eVehicleType, is what the
// stream must hold once the sprites end.
constexpr RecordSpec kVehicleFerry[] = {
    {"m_eVehicleType", kUint, 1},        {"m_bWaitForGuestToBoard", kBool, 1}, {"m_bPlayingDoorAnim", kBool, 1},
    {"m_FerryEntryPoint.x", kFloat, 1},  {"m_FerryEntryPoint.y", kFloat, 1},   {"m_FerryEntryPoint.z", kFloat, 1},
    {"m_FerryExitPoint.x", kFloat, 1},   {"m_FerryExitPoint.y", kFloat, 1},    {"m_FerryExitPoint.z", kFloat, 1},
    {"m_FerryEntryOffset.x", kFloat, 1}, {"m_FerryEntryOffset.y", kFloat, 1},  {"m_FerryExitOffset.x", kFloat, 1},
    {"m_FerryExitOffset.y", kFloat, 1},  {"m_iFerryEntryDir", kUint, 1},       {"m_iFerryExitDir", kUint, 1},
    {"m_bGotGrid", kBool, 1},            {"m_CurrGridXY.x", kUint, 1},         {"m_CurrGridXY.y", kUint, 1},
};

// Used for two class ids, 6 and 19. The label is m_dwActionState here, while the other staff
// tables use m_ActionState; labels are matched as text, so the two are not interchangeable.
constexpr RecordSpec kServiceStaff[] = {{"m_dwActionState", kInt, 1}};
// Head and tail are split at the point where the attached sprite flag sits in the record order. A
// row moved across the split would be read on the wrong side of the sprite.
constexpr RecordSpec kLifeguardHead[] = {
    {"m_saving", kBool, 1},      {"m_RescueThenDeath", kBool, 1}, {"m_saving_id", kInt, 1},
    {"m_BeachArea", kInt, 1},    {"m_ExitPoint.x", kFloat, 1},    {"m_ExitPoint.y", kFloat, 1},
    {"m_ExitPoint.z", kFloat, 1}, {"m_ReturnAnimation", kString, 0}, {"m_CurrAnimation", kString, 0},
    {"m_LeaveState", kInt, 1},   {"m_StopAction", kBool, 1},      {"m_ActionState", kInt, 1},
};
constexpr RecordSpec kLifeguardTail[] = {
    {"m_AttachedOffsetX", kInt, 1}, {"m_AttachedOffsetY", kInt, 1}, {"m_FeedbackStatus", kInt, 1},
    {"m_RequiredFeedback", kInt, 1}, {"m_CurrentFeedback", kInt, 1}, {"m_NumSaves", kInt, 1},
    {"m_NumDrowned", kInt, 1},      {"m_GuestDrowned", kBool, 1},   {"m_timesCalledOut", kInt, 1},
    {"m_dwTimesPathBlocked", kInt, 1}, {"m_InfluenceArea", kInt, 1}, {"m_bInMyArea", kBool, 1},
    {"m_bInSea", kBool, 1},         {"m_bEnteringSea", kBool, 1},   {"m_AtHotel", kBool, 1},
    {"m_DrawGuest", kBool, 1},
};
// The labels "vandalism", "breakdown" and "watering" have no m_ prefix; they are looked up exactly
// as written.
constexpr RecordSpec kMechanic[] = {
    {"m_sMechanicCount", kInt, 1},   {"vandalism", kBool, 1},          {"breakdown", kBool, 1},
    {"watering", kBool, 1},          {"m_bFoundRepair", kBool, 1},     {"m_bFoundBetterJob", kBool, 1},
    {"m_fLastTaskTime", kFloat, 1},  {"m_FeedbackStatus", kInt, 1},    {"m_RequiredFeedback", kInt, 1},
    {"m_CurrentFeedback", kInt, 1},  {"m_dwRepairType", kInt, 1},      {"m_WateringPos.x", kFloat, 1},
    {"m_WateringPos.y", kFloat, 1},  {"m_WateringPos.z", kFloat, 1},   {"m_dwInspectionsToday", kInt, 1},
    {"m_dwRepairsToday", kInt, 1},   {"m_dwVandalsToday", kInt, 1},    {"m_dwWateredToday", kInt, 1},
    {"m_ActionState", kInt, 1},
};
// The counters are seven records of five ints, 35 values in all. Their index is part of the
// literal label, so they need no loop with ItemPrefix, unlike the way points.
constexpr RecordSpec kRepHead[] = {
    {"m_sRepCount", kInt, 1},   {"m_talking_id", kInt, 1},       {"counters[0]", kInts, 5},
    {"counters[1]", kInts, 5},  {"counters[2]", kInts, 5},       {"counters[3]", kInts, 5},
    {"counters[4]", kInts, 5},  {"counters[5]", kInts, 5},       {"counters[6]", kInts, 5},
    {"m_ReturnAnimation", kString, 0}, {"m_CurrAnimation", kString, 0}, {"m_LeaveState", kInt, 1},
    {"m_StopAction", kBool, 1}, {"m_ActionState", kInt, 1},
};
constexpr RecordSpec kRepTail[] = {
    {"m_AttachedOffsetX", kInt, 1},    {"m_AttachedOffsetY", kInt, 1},  {"m_FeedbackStatus", kInt, 1},
    {"m_RequiredFeedback", kInt, 1},   {"m_CurrentFeedback", kInt, 1},  {"m_GuestsTalkedToToday", kInt, 1},
    {"m_MinTalkTime", kInt, 1},        {"m_MaxTalkTime", kInt, 1},      {"m_fTimeWithGuests", kFloat, 1},
    {"m_bSentToGuest", kBool, 1},      {"m_GuestOffSetPosY", kFloat, 1}, {"m_GuestOffSetPosX", kFloat, 1},
    {"m_GuestOpinionValue", kInt, 1},
};
// m_Night, m_InHut and m_WaitTillMorning are int records, whereas m_bCheckForJobs is a bool
// record. The tag belongs to the stored format and cannot be chosen by what a label suggests.
constexpr RecordSpec kBuilder[] = {
    {"m_sBuilderCount", kInt, 1},         {"m_NearestValidTileX", kInt, 1}, {"m_NearestValidTileY", kInt, 1},
    {"m_NumBuildersWhistling", kInt, 1},  {"m_NumTimesPlayedAnimInRow", kInt, 1}, {"m_fLastTaskTime", kFloat, 1},
    {"m_BuilderNumber", kInt, 1},         {"m_HomePoint.x", kFloat, 1},     {"m_HomePoint.y", kFloat, 1},
    {"m_HomePoint.z", kFloat, 1},         {"m_ActionState", kInt, 1},       {"m_Night", kInt, 1},
    {"m_InHut", kInt, 1},                 {"m_CurrentFeedback", kInt, 1},   {"m_FeedbackStatus", kInt, 1},
    {"m_RequiredFeedback", kInt, 1},      {"m_BuilderLocation", kInt, 1},   {"m_JobType", kInt, 1},
    {"m_LastStartTime", kInt, 1},         {"m_bCheckForJobs", kBool, 1},    {"m_WaitTillMorning", kInt, 1},
};
// These 22 records are the whole class part of a cleaner: no sprite flag and no second table
// follow, so the staff tail comes next.
constexpr RecordSpec kCleaner[] = {
    {"m_sCleanerCount", kInt, 1},   {"m_bLitterFound", kBool, 1},   {"m_bToiletFound", kBool, 1},
    {"m_bBinFound", kBool, 1},      {"m_bCleanToilets", kBool, 1},  {"m_bCleanLitter", kBool, 1},
    {"m_bCleanBins", kBool, 1},     {"m_fLastTaskTime", kFloat, 1}, {"m_LitterDistance", kInt, 1},
    {"m_ToiletsToday", kInt, 1},    {"m_BinsToday", kInt, 1},       {"m_LitterToday", kInt, 1},
    {"m_BusyToilet", kInt, 1},      {"m_FeedbackStatus", kInt, 1},  {"m_RequiredFeedback", kInt, 1},
    {"m_CurrentFeedback", kInt, 1}, {"m_BinPos.x", kFloat, 1},      {"m_BinPos.y", kFloat, 1},
    {"m_BinPos.z", kFloat, 1},      {"m_ActionState", kInt, 1},     {"m_UrgentType", kInt, 1},
    {"m_bUrgentClean", kBool, 1},
};
// The original writes m_FineOffsetY twice; both records are kept.
constexpr RecordSpec kSecurityGuard[] = {
    {"m_sGuardCount", kInt, 1},           {"m_dwOffenderID", kInt, 1},           {"m_dwFightWithID", kInt, 1},
    {"m_fTolerance", kFloat, 1},          {"m_eTolerance", kUint, 1},            {"m_eSeverity", kUint, 1},
    {"m_eAction", kUint, 1},              {"m_bDoubleFine", kBool, 1},           {"m_bMisdemeanourFound", kBool, 1},
    {"m_bShouldReprimand", kBool, 1},     {"m_bShouldDetain", kBool, 1},         {"m_NotEnoughBins", kBool, 1},
    {"m_MisdemeanourPos.x", kFloat, 1},   {"m_MisdemeanourPos.y", kFloat, 1},    {"m_MisdemeanourPos.z", kFloat, 1},
    {"m_iNumMinorFinesToday", kUint, 1},  {"m_iNumSeriousFinesToday", kUint, 1}, {"m_iNumVandals", kUint, 1},
    {"m_iNumFights", kUint, 1},           {"m_iNumJailed", kUint, 1},            {"m_FeedbackStatus", kInt, 1},
    {"m_RequiredFeedback", kInt, 1},      {"m_CurrentFeedback", kInt, 1},        {"m_ActionState", kInt, 1},
    {"m_fMinorFineAmount", kFloat, 1},    {"m_fSeriousFineAmount", kFloat, 1},   {"m_fFineTotalToday", kFloat, 1},
    {"m_FineOffsetX", kFloat, 1},         {"m_FineOffsetY", kFloat, 1},          {"m_FineOffsetY", kFloat, 1},
    {"m_FineLevel", kInt, 1},             {"m_iNumCautioned", kUint, 1},
};

// A staff class: its records, an attached sprite after them for some, more
// records after that, then the staff tail.
struct StaffLayout {
    // Key of the lookup in ReadStaffBody, which takes the first row that matches; ids must
    // therefore be unique in the table.
    std::uint8_t class_id;
    // A view of one of the constant tables above. They have static storage, so the span stays
    // valid for the whole run.
    std::span<const RecordSpec> head;
    // When true, a flag record is expected between head and tail even for an object without a
    // sprite; the flag is then 0.
    bool attached_sprite;
    // Read whether or not the class has a sprite. An empty span adds no records, which is how the
    // classes with a single table are described.
    std::span<const RecordSpec> tail;
};
// Example: class 7 without a sprite takes 12 head records, the flag, 16 tail records and the 29 of
// the staff tail, 58 before the mover tail starts. Class 6 takes 1 and 29, so 30. A new staff
// class needs a row here, or ReadStaffBody reports its id as unsupported.
constexpr StaffLayout kStaffLayouts[] = {
    {6, kServiceStaff, false, {}},
    {7, kLifeguardHead, true, kLifeguardTail},
    {8, kMechanic, false, {}},
    {9, kRepHead, true, kRepTail},
    {10, kBuilder, false, {}},
    {11, kCleaner, false, {}},
    {12, kSecurityGuard, false, {}},
    {19, kServiceStaff, false, {}},
};

// The rectangle is four separate uint records with the index in the label, not one array record.
constexpr RecordSpec kShark[] = {
    {"m_dwAlertRange", kInt, 1},      {"m_dwSniffRange", kInt, 1},      {"m_SwimCircleRect[0]", kUint, 1},
    {"m_SwimCircleRect[1]", kUint, 1}, {"m_SwimCircleRect[2]", kUint, 1}, {"m_SwimCircleRect[3]", kUint, 1},
    {"m_dwActionState", kInt, 1},     {"m_dwMyVictim", kInt, 1},        {"m_dwGuestsEaten", kInt, 1},
    {"m_dwOwner", kInt, 1},
};

// Common to all performer classes; the rows of the class follow directly.
constexpr RecordSpec kPerformerHead[] = {{"m_dwActionState", kInt, 1}, {"m_iType", kUint, 1}, {"m_OwnerID", kInt, 1}};
// The label differs by class: m_bFinish for 14, 15 and 20, m_bFinished for 16, 17 and 18. Merging
// the tables would make the label lookup fail for one of the groups.
constexpr RecordSpec kFinish[] = {{"m_bFinish", kBool, 1}};
constexpr RecordSpec kFinished[] = {{"m_bFinished", kBool, 1}};
constexpr RecordSpec kContest[] = {{"m_bFinished", kBool, 1}, {"m_Contestent", kInt, 1}};
constexpr RecordSpec kActionPoint[] = {
    {"m_ActionPoint.x", kFloat, 1}, {"m_ActionPoint.y", kFloat, 1}, {"m_ActionPoint.z", kFloat, 1}};
struct PerformerLayout {
    std::uint8_t class_id;
    std::span<const RecordSpec> rows;  // after the three shared records
    // Adds the three m_ActionPoint records after `rows` and before any sprite flag.
    bool action_point;
    // Adds the m_pAttachedSprite flag, with the sprite behind it when the flag is not 0. This is
    // the last thing before the mover tail.
    bool attached_sprite;
};
// Example: class 18 takes 3 shared records, 2 contest records and 3 for the action point, so its
// mover tail starts after 8. Class 14 has neither option and needs only 4.
constexpr PerformerLayout kPerformerLayouts[] = {
    {14, kFinish, false, false},  {15, kFinish, true, true}, {16, kFinished, true, true},
    {17, kFinished, true, false}, {18, kContest, true, false}, {20, kFinish, true, false},
};

// Reads the route of a mover whose "on path" flag is set. A route of 3 steps is 2 head records,
// the step count, 3 times 2 step records and 8 tail records, 17 in all. With 0 steps the loop is
// skipped, but the tail is still read.
bool ReadRoute(RecordSource& source, RecordGroup& object) {
    std::uint32_t steps = 0;
    if (!ReadRecordTable(source, object, "", kRouteHead) ||
        !ReadCount(source, object, "path.m_iNumSteps", kUint, std::size(kRouteStep), steps)) {
        return false;
    }
    for (std::uint32_t s = 0; s < steps; ++s) {
        // The prefix is built anew for each step, so the short labels "x" and "y" become distinct
        // for every index.
        if (!ReadRecordTable(source, object, ItemPrefix("path.", "m_pDirections", s), kRouteStep)) {
            return false;
        }
    }
    return ReadRecordTable(source, object, "path.", kRouteTail);
}

// Reads what all movers share: movement, an optional route, walking and the object base. Each body
// calls it last, once its class records are complete.
bool ReadMoverTail(RecordSource& source, RecordGroup& object) {
    // Has to be set before the first movement record is read: it is the index at which the class
    // records end and the shared ones begin. Set any later, it would count shared records as part
    // of the class.
    object.base_index = object.records.size();
    StreamRecord on_path;
    if (!ReadRecordTable(source, object, "", kMovement) ||
        !ReadOneRecord(source, object, "on path", kUint, 1, &on_path)) {
        return false;
    }
    // The flag decides whether route records exist at all. Reading a route on 0 would take the
    // walking records for it, and skipping one on a nonzero flag would leave its records in the
    // way of the walking table.
    if (on_path.Element(0) != 0 && !ReadRoute(source, object)) {
        return false;
    }
    return ReadRecordTable(source, object, "", kWalking) && ReadObjectBase(source, object);
}

// The flag record is labelled `flag` exactly; the sprite follows when it is
// not 0.
bool ReadAttachedSprite(RecordSource& source, RecordGroup& object, std::string_view flag) {
    // Filled by the read below; its element is looked at only after that read has succeeded.
    StreamRecord present;
    if (!ReadOneRecord(source, object, std::string(flag), kUint, 1, &present)) {
        return false;
    }
    // Success without a sprite: only the flag record was taken, and the caller goes on with the
    // record right after it.
    if (present.Element(0) == 0) {
        return true;
    }
    // The sprite's name precedes its state. Both use the fixed prefix "attached.", whichever label
    // the flag had.
    return ReadOneRecord(source, object, "attached.Sprite name", kString, 0) &&
           ReadSpriteState(source, object, "attached.");
}

}  // namespace

// Without a sprite, a guest has 33 head records, the flag and 48 tail records, 82 ahead of the
// mover tail. The class id is not used, since one layout covers every call; the parameter keeps
// the signature equal to that of ReadStaffBody.
bool ReadGuestBody(RecordSource& source, RecordGroup& object, std::uint8_t) {
    return ReadRecordTable(source, object, "", kGuestHead) && ReadAttachedSprite(source, object, kPersonSprite) &&
           ReadRecordTable(source, object, "", kGuestTail) && ReadMoverTail(source, object);
}

// The fixed part before the sprites is 10 head records, 192 for the way points and 18 for the
// circuit, 220 in all. After that come zero to five sprite states, the ferry records and the mover
// tail.
bool ReadVehicleBody(RecordSource& source, RecordGroup& object, std::uint8_t) {
    if (!ReadRecordTable(source, object, "", kVehicleHead)) {
        return false;
    }
    for (std::uint32_t w = 0; w < kWayPoints; ++w) {
        // All 64 are read even when few are in use; stopping at m_iNumWayPts is not possible here,
        // as that record comes only after the way points.
        if (!ReadRecordTable(source, object, ItemPrefix("", "m_WayPoints", w), kWayPoint)) {
            return false;
        }
    }
    if (!ReadRecordTable(source, object, "", kVehicleCircuit)) {
        return false;
    }
    // A sixth sprite state is not looked for: the next read fails on it.
    for (std::uint32_t i = 0; i < kMaxVehicleSprites && HasSpriteState(source, object, ItemPrefix("", "sprites", i));
         ++i) {
        // Reached only when the probe in the loop condition found a state for this index. The
        // first index without one ends the loop as a normal end of the list, while a state that is
        // found but cannot be read fails the whole vehicle.
        if (!ReadSpriteState(source, object, ItemPrefix("", "sprites", i))) {
            return false;
        }
    }
    return ReadRecordTable(source, object, "", kVehicleFerry) && ReadMoverTail(source, object);
}

// Picks the layout by class id and reads head, optional sprite, tail, staff tail and mover tail in
// that order.
bool ReadStaffBody(RecordSource& source, RecordGroup& object, std::uint8_t class_id) {
    for (const StaffLayout& layout : kStaffLayouts) {
        if (layout.class_id != class_id) {
            continue;
        }
        // The sprite term is true at once for a class without one, so no flag record is looked for
        // and the chain goes on to the tail.
        return ReadRecordTable(source, object, "", layout.head) &&
               (!layout.attached_sprite || ReadAttachedSprite(source, object, kPersonSprite)) &&
               ReadRecordTable(source, object, "", layout.tail) && ReadRecordTable(source, object, "", kStaffTail) &&
               ReadMoverTail(source, object);
    }
    // Reached when no row has the id, before any record of the body is read. The message is filed
    // under "Object type", the record that holds the id, and the result of Describe becomes the
    // result of the body.
    return source.Describe(source.Offset(), object, "Object type", "unsupported type " + std::to_string(class_id));
}

// The plainest body: ten fixed records and the mover tail, with no sprite and no choice by class
// id.
bool ReadSharkBody(RecordSource& source, RecordGroup& object, std::uint8_t) {
    return ReadRecordTable(source, object, "", kShark) && ReadMoverTail(source, object);
}

// Works like ReadStaffBody with its own table, but without a staff tail: the class records lead
// straight into the mover tail.
bool ReadPerformerBody(RecordSource& source, RecordGroup& object, std::uint8_t class_id) {
    for (const PerformerLayout& layout : kPerformerLayouts) {
        if (layout.class_id != class_id) {
            continue;
        }
        // The two optional parts have a fixed order. Class 15, which has both, reads the shared
        // records, m_bFinish, the action point and then the sprite flag; class 17 stops after the
        // action point.
        return ReadRecordTable(source, object, "", kPerformerHead) && ReadRecordTable(source, object, "", layout.rows) &&
               (!layout.action_point || ReadRecordTable(source, object, "", kActionPoint)) &&
               (!layout.attached_sprite || ReadAttachedSprite(source, object, kPerformerSprite)) &&
               ReadMoverTail(source, object);
    }
    return source.Describe(source.Offset(), object, "Object type", "unsupported type " + std::to_string(class_id));
}

}  // namespace tdm::convert
