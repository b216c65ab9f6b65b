/*
 * Holds fixed tables of script ids and names, for the functions and values of object scripts and
 * of world scripts, and hands each out as a vector of ScriptNameEntry. An accessor runs its table
 * through Copy on the first call and keeps the result in a function-local static, so later calls
 * return the same list. Rows stay in table order, which is ascending by id, but the ids have gaps
 * and one repeats, so a position in a list is not in general an id. The accessors share no mutable
 * state and can be called in any order.
 */
#include "object/ScriptNameLists.h"

#include <cstddef>

namespace tdm::object {

namespace {

// One table row. It is a plain aggregate of a number and a pointer to a literal, which lets the
// tables be constexpr: they need no start-up code and are ready even when an accessor is called
// while other globals are still being initialised. The rows are written as {id, name}, so the
// order of the two members must match them.
struct ScriptName {
    // An id has a meaning only within its kind of list. Functions are numbered separately for
    // objects and for the world: 7 is RandomisePallete in kObjectFunctions but Debug in
    // kWorldFunctions, and the object scripts' Debug is 180. The two value tables agree where they
    // overlap, with 226 as Me and 234 as GameTime in both; a new row that gives one number two
    // names across them would end that agreement.
    std::int32_t id;
    // Points to a string literal, which lives as long as the program. The text is passed on
    // exactly as written, case included: `true` and `false` are lower case while NO_OBJECT is
    // upper case. A name does not identify its table, since Debug, Me and GameTime each stand in
    // two of them.
    const char* name;
};

// The object-script functions: the ids that an object's CallFunction receives.
// The ids 13, 132 and 156 are absent; 139 has two names.
constexpr ScriptName kObjectFunctions[] = {
    {0, "UpdateDesires"}, {1, "UpdateOpinions"}, {2, "UpdateDrowning"}, {3, "SearchDesire"},
    {4, "DecideSwimAction"}, {5, "AlterDesires"}, {6, "GetConsumePoint"}, {7, "RandomisePallete"},
    {8, "FaceSender"}, {9, "PlayToiletSound"}, {10, "AddRide"}, {11, "SetInvisible"}, {12, "SetVisible"},
    {14, "GotoDancePoint"}, {15, "FindFightPoint"}, {16, "FindFightPerson"}, {17, "CreateLitter"},
    {18, "SetSurfacePoint"}, {19, "ImproveOpinions"}, {20, "RandomiseAttachedPallete"}, {21, "LookForTotty"},
    {22, "DoIFancySender"}, {23, "WalkToBeach"}, {24, "MoveActionPerson"}, {25, "FaceEachOther"},
    {26, "HeadForBin"}, {27, "FindSomeWhereToStay"}, {28, "FindWalkPoint"}, {29, "UnLit"}, {30, "Lit"},
    {31, "MissedDesire"}, {32, "WakeUpTime"}, {33, "LeaveHotel"}, {34, "AlterPriceOpinion"},
    {35, "AlterQueueOpinion"}, {36, "AlterSafetyOpinion"}, {37, "SurfPaddlePoint"}, {38, "SurfToBeach"},
    {39, "GiveBackBoard"}, {40, "GiveBackLilo"}, {41, "GetNextPoolPoint"}, {42, "LookForVandalItem"},
    {43, "VandaliseBin"}, {44, "Sunburn"}, {45, "ReleaseBin"}, {46, "LookForBench"}, {47, "HeadForShore"},
    {48, "BadSafetyOpinion"}, {49, "LookForIllPoint"}, {50, "WalkAlongPath"}, {51, "WanderBeach"},
    {52, "ShowThumbsOverlay"}, {53, "HuddleComplaintsOffice"}, {54, "ChooseFunSlideAction"},
    {55, "SetupFunPoolSwim"}, {56, "IncrementOpinions"}, {57, "DecrementOpinions"}, {58, "CheckToiletStench"},
    {59, "DoSpotOpinion"}, {60, "SendOutFightingMsgs"}, {61, "GenerateBlockedMessage"}, {62, "GetSeaEntry"},
    {63, "SendOutToplessMessages"}, {64, "GetonPath"}, {65, "WindSurfStraight"},
    {66, "UpdatePurchaseOpinion"}, {67, "UpdatePriceScore"}, {68, "RandomCrowdAnim"}, {69, "WalkToWindSurf"},
    {70, "ReleaseHotel"}, {71, "SendOutDeathMessage"}, {72, "AddPulledThought"}, {73, "AddSexThought"},
    {74, "AddDumpedThought"}, {75, "AddOffThought"}, {76, "SetupStartValues"}, {77, "DemolishedAsleep"},
    {78, "HuddleWharf"}, {79, "AddDrowningThought"}, {80, "NoPathToAccomadation"}, {81, "AddBadLeaveThought"},
    {82, "AddBuildingFullThought"}, {83, "SetupSnogOffset"}, {84, "SetupFightTime"}, {85, "AddThoughtIDidnt"},
    {86, "AddThoughtIDidIt"}, {87, "AddCommodBeachClosed"}, {88, "HeadForEntryPoint"},
    {89, "GotoWorldUnloadPoint"}, {90, "ShowThumbsDown"}, {91, "AddIllPurchaseThought"},
    {92, "ResetBuilderIdle"}, {93, "FindNearestValidTile"}, {94, "MakeStartEndCellValid"},
    {95, "MakeStartEndCellBuilding"}, {96, "CheckForFemaleGuests"}, {97, "ResetNumBuildersWhistling"},
    {98, "FaceGuestWhistling"}, {99, "RemoveBuilding"}, {100, "RemoveCostPoint"}, {101, "FreeBuilderOfJob"},
    {102, "FreeBuilderOfJobNoBuildCallCheck"}, {103, "ReallocateBuilders"}, {104, "DeterminWhenToGoOnBreak"},
    {105, "BuilderWasASleep"}, {106, "CheckForJobs"}, {107, "FindLitter"}, {108, "FindBinToClean"},
    {109, "FindToiletToClean"}, {110, "FindUrgentClean"}, {111, "RemoveLitter"}, {112, "GoToBinFront"},
    {113, "FaceBin"}, {114, "CleanBin"}, {115, "CleanToilet"}, {116, "ResetIdle"}, {117, "FaceLitter"},
    {118, "FindWanderPos"}, {119, "DidNotClean"}, {120, "StartedCleaning"}, {121, "IdleThought"},
    {122, "DirectedThought"}, {123, "StrollThought"}, {124, "CleanToiletTime"}, {125, "FindBestScoredJob"},
    {126, "FindMisdemeanour"}, {127, "IncNumSeriousFines"}, {128, "IncNumMinorFines"}, {129, "IncNumJailed"},
    {130, "IncNumCautioned"}, {131, "GoToFineOffsetAtHut"}, {133, "SetFacingDir"}, {134, "ChooseAction"},
    {135, "SendDetainTickerMsg"}, {136, "Move2Hotel"}, {137, "Move2Tower"}, {138, "FindBeachPoint"},
    {139, "FnMove2SeaEntry"}, {139, "Move2SeaEntryPoint"}, {140, "SearchForGuests"}, {141, "PullGuest"},
    {142, "FaceLadder"}, {143, "SetDrawPosBuild"}, {144, "SetDrawPosServe"}, {145, "FindBeach"},
    {146, "GuestDrowned"}, {147, "GuestSaved"}, {148, "IsInMyArea"}, {149, "OffsetAfterRescue"},
    {150, "SetGuestInvisible"}, {151, "SetGuestVisible"}, {152, "CheckGuestStillAlive"}, {153, "FindJob"},
    {154, "LookForBetterJob"}, {155, "LookWatering"}, {157, "DidNotRepair"}, {158, "FinishedRepairs"},
    {159, "Repairing"}, {160, "GetWateringPos"}, {161, "FacePlant"}, {162, "MoveToNextBuilding"},
    {163, "LookForGuests"}, {164, "ArrivedAtGuest"}, {165, "AddToBoostTotal"}, {166, "PatrollingThought"},
    {167, "AddOpinionData"}, {168, "DecIdleTime"}, {169, "ResetDirectingStaff"}, {170, "FaceCamera"},
    {171, "SendToJob"}, {172, "StartShift"}, {173, "EndShift"}, {174, "KillMe"}, {175, "DrawAttention"},
    {176, "GotAttention"}, {177, "ForgetAttention"}, {178, "ClearMyDelayedMsgs"}, {179, "AlertGuests"},
    {180, "Debug"},
};

// The object-script values: the variable numbers of GetValue and SetValue.
constexpr ScriptName kObjectValues[] = {
    {0, "Sender"}, {1, "Vehicle"}, {2, "OpinionBeauty"}, {3, "Walkpoint"}, {4, "Walkanimation"},
    {5, "MessData"}, {6, "MessFloatData"}, {7, "Fidget"}, {8, "DesireCommodFam"}, {9, "Drunk"}, {10, "Cash"},
    {11, "DesireStroll"}, {12, "DesireSunbathing"}, {13, "DesireSwimming"}, {14, "DesireAccomodation"},
    {15, "DesireAlcohol"}, {16, "DesireAmusement"}, {17, "DesireFirstAid"}, {18, "DesireHeadAche"},
    {19, "DesireMeals"}, {20, "DesirePartyFun"}, {21, "DesireShower"}, {22, "DesireSnacks"},
    {23, "DesireSoftDrinks"}, {24, "DesireSouvenirs"}, {25, "DesireSportsFun"}, {26, "DesireToilet"},
    {27, "DesireWaterSportsFun"}, {28, "DesireLeaveResort"}, {29, "DesireVandalise"}, {30, "DesireFight"},
    {31, "DesireFlirt"}, {32, "DesireUmbrellas"}, {33, "DesireSunTanLotion"}, {34, "DesireHardSex"},
    {35, "DesireSleep"}, {36, "DesireScared"}, {37, "CommodPrice"}, {38, "Oxygen"}, {39, "DesiredCommodText"},
    {40, "DesiredCommod"}, {41, "OpinionCost"}, {43, "MessFlags"}, {44, "Happiness"}, {45, "MaxPrice"},
    {46, "Activity"}, {47, "OnBack"}, {48, "OnFront"}, {49, "OnSide"}, {50, "StopAction"}, {51, "WalkpointX"},
    {52, "WalkpointY"}, {53, "EventID"}, {55, "StandAnimation"}, {56, "MyDir"}, {57, "AttachedSprite"},
    {58, "AttachedAnimation"}, {59, "AttachedDirection"}, {60, "RepeatAction"}, {61, "CurrentAnimation"},
    {62, "AttachedOffsetX"}, {63, "AttachedOffsetY"}, {64, "ActionState"}, {65, "FightPerson"},
    {66, "WorstOpinion"}, {67, "WorstOpinionVal"}, {68, "BestOpinion"}, {69, "BestOpinionVal"},
    {70, "ActionPerson"}, {71, "WalkSpeed"}, {72, "JustLittered"}, {73, "ActionFat"}, {74, "WaitingForDeath"},
    {75, "WharfID"}, {76, "IceDropScore"}, {77, "HotelID"}, {78, "StayingAt"}, {79, "MsgChar"},
    {80, "ImMale"}, {81, "LitterInBin"}, {82, "ApplyLotion"}, {83, "AppliedLotion"}, {84, "DestDir"},
    {85, "FoodIll"}, {86, "ImIll"}, {87, "FoodIllDecay"}, {88, "CurWeather"}, {89, "WthrLightRain"},
    {90, "LeavingEarly"}, {91, "ComplaintsHut"}, {92, "Topless"}, {93, "MessState"}, {94, "AmountLotion"},
    {95, "NumTimesBlocked"}, {96, "NotOnPath"}, {97, "CurEvent"}, {98, "StageDirection"}, {99, "MySeaArea"},
    {100, "MissedPurchase"}, {101, "MyOffence"}, {102, "NoOffence"}, {103, "DesiredCommodSeaClosed"},
    {104, "IsEntryPointClear"}, {105, "SunburnLevel"}, {106, "FoundLitter"}, {107, "FoundBin"},
    {108, "BinFull"}, {109, "ToiletDirty"}, {110, "FoundToilet"}, {111, "IdleTime"}, {112, "Home"},
    {113, "LitterDistance"}, {114, "EmptyBinAnimation"}, {115, "StaticBinAnimation"}, {116, "WanderPosX"},
    {117, "WanderPosY"}, {118, "BinPosX"}, {119, "BinPosY"}, {120, "UrgentClean"}, {121, "UrgentType"},
    {122, "StaffWalkpoint"}, {123, "StartTime"}, {124, "EndTime"}, {125, "AtWork"}, {126, "DirectingStaff"},
    {127, "DirectToObject"}, {128, "FoundDirecting"}, {129, "DirectingPosX"}, {130, "DirectingPosY"},
    {131, "IdleTimePerHour"}, {132, "LastAction"}, {133, "FoundMisdemeanour"}, {138, "Tolerance"},
    {139, "ActionToTake"}, {140, "Offender"}, {141, "FightWithID"}, {142, "NumMinorFines"},
    {143, "NumSeriousFines"}, {144, "MinorFineCost"}, {145, "SeriousFineCost"}, {146, "PatrolVelocity"},
    {147, "DoubleFine"}, {148, "FineOffsetX"}, {149, "FineOffsetY"}, {150, "FineLevel"}, {151, "ExitPointX"},
    {152, "ExitPointY"}, {153, "Saving"}, {154, "SavingID"}, {155, "InSea"}, {156, "EnteringSea"},
    {157, "TimesPathBlocked"}, {158, "SavingX"}, {159, "SavingY"}, {160, "DistanceToSender"}, {161, "Rescue"},
    {162, "RescueSwim"}, {163, "InMyArea"}, {164, "AtHotel"}, {165, "DrawingGuest"}, {166, "SavingDistance"},
    {167, "RescueThenDeath"}, {168, "GuestAlreadyBeingSaved"}, {169, "FoundRepair"}, {170, "FoundBetterJob"},
    {171, "IsBuilding"}, {172, "AtHome"}, {173, "RepairType"}, {174, "WateringPosX"}, {175, "WateringPosY"},
    {176, "LookForNearestJob"}, {177, "JobType"}, {178, "BuildEntPointX"}, {179, "BuildEntPointY"},
    {180, "BuildFacing"}, {181, "RestFacing"}, {182, "BuilderNumber"}, {183, "StaffWage"},
    {184, "NeedsAttention"}, {195, "WorldX"}, {196, "WorldY"}, {224, "TellOff"}, {225, "WorldStarted"},
    {226, "Me"}, {229, "NO_OBJECT"}, {230, "true"}, {231, "false"}, {233, "State"}, {234, "GameTime"},
    {235, "Default"}, {239, "Moving"}, {240, "DestObject"}, {241, "DestObjectEntranceX"},
    {242, "DestObjectEntranceY"}, {243, "DrawOffsetX"}, {244, "DrawOffsetY"}, {245, "MyVictim"},
    {246, "MyVictimOffsetX"}, {247, "MyVictimOffsetY"}, {248, "VictimDir"}, {249, "HomeEntranceX"},
    {250, "HomeEntranceY"}, {251, "SecurityOffice"}, {252, "HomeClosed"}, {253, "NearestValidTileX"},
    {254, "NearestValidTileY"}, {255, "NumTimesPlayedAnimInRow"}, {256, "WaitTillMorning"},
    {257, "NumBuildersWhistling"}, {258, "AmIDemolishing"}, {259, "IsJobStillValid"},
    {260, "BuilderLocation"}, {261, "DebugInfo"}, {262, "Night"}, {263, "InHut"}, {264, "TalkingID"},
    {265, "TimetalkingToGuest"}, {266, "TimetalkingToGuestFloat"}, {267, "PerCentToBoostGuest"},
    {268, "SentToGuest"}, {269, "GuestOffSetPosX"}, {270, "GuestOffSetPosY"}, {271, "Owner"},
};

// The world-script functions.
constexpr ScriptName kWorldFunctions[] = {
    {0, "PauseGame"}, {1, "ResumeGame"}, {2, "LockMap"}, {3, "UnlockMap"}, {4, "NoBreakDowns"},
    {5, "AllowBreakDowns"}, {6, "UnlockNextScenario"}, {7, "Debug"}, {8, "NoLitter"},
};

// The world-script values named by a bare word.
constexpr ScriptName kWorldValues[] = {
    {185, "GuestCount"}, {186, "BreakdownCount"}, {187, "VandalismCount"}, {189, "CleanerCount"},
    {190, "MechanicCount"}, {191, "SecurityCount"}, {192, "LifeGuardCount"}, {193, "RepCount"},
    {197, "DemoTime"}, {199, "SandBox"}, {200, "LitterCount"}, {201, "UnHappyLeavers"}, {202, "ProfitToday"},
    {203, "ConstructCount"}, {204, "AllBuildingsOperating"}, {205, "GuestPartyCount"},
    {206, "GuestTottyLevel"}, {207, "GuestBeautyLevel"}, {208, "DiffConstructCount"}, {209, "BuildTreeExist"},
    {214, "GuestsEaten"}, {215, "GuestsDrowned"}, {216, "FinesCollected"}, {217, "GuestShagCount"},
    {218, "GuestPissedCount"}, {219, "WeatherDayOffset"}, {220, "IncomeToday"}, {221, "GuestSafetyLevel"},
    {222, "BarsBuilt"}, {223, "DisasterDayOffset"}, {226, "Me"}, {234, "GameTime"}, {236, "ResortRating"},
    {237, "GameDay"}, {238, "PlayerCash"},
};

// Takes the table as a reference to an array so that the compiler deduces N from the rows; a row
// added to a table needs no count changed elsewhere. A plain pointer parameter would lose the
// length, and the range loop below would not compile. For kWorldFunctions, with the ids 0 to 8, N
// is 9.
template <std::size_t N>
std::vector<ScriptNameEntry> Copy(const ScriptName (&table)[N]) {
    std::vector<ScriptNameEntry> list;
    // The final size is known, so one allocation serves the whole loop and the vector does not
    // grow while it is filled.
    list.reserve(N);
    // Nothing is sorted, merged or dropped, so both rows of id 139 arrive, next to each other.
    // Gaps are not filled either: in the object functions id 12 sits at position 12, but id 14 at
    // position 13.
    for (const ScriptName& row : table) {
        // The braces pass the values by position, so ScriptNameEntry must go on taking the id
        // first and the name second.
        list.push_back({row.id, row.name});
    }
    return list;
}

}  // namespace

// Find an entry by comparing its `id`, not by indexing: the last id is 180, but the last position
// is 178. The double id matters to a lookup as well. A forward search for 139 stops at
// FnMove2SeaEntry, while a map filled row by row with overwriting would end up with
// Move2SeaEntryPoint.
const std::vector<ScriptNameEntry>& ObjectScriptFunctionNames() {
    // C++ initialises this static once, on the first call, and makes other threads that arrive
    // meanwhile wait. If the copy throws for lack of memory, the static stays uninitialised and
    // the next call tries again. The list is const and does not change afterwards, so references
    // to its entries hold until statics are destroyed at program exit.
    static const std::vector<ScriptNameEntry> list = Copy(kObjectFunctions);
    return list;
}

// The ids have holes: 43 follows 41, 138 follows 133 and 195 follows 184, so position 42 holds id
// 43. An id absent here is not necessarily free. Numbers such as 185 and 237 belong to the world
// values, while 42 and 54 stand in neither table. Check both value tables before giving a number
// to a new name.
const std::vector<ScriptNameEntry>& ObjectScriptValueNames() {
    static const std::vector<ScriptNameEntry> list = Copy(kObjectValues);
    return list;
}

// Here the ids 0 to 8 equal the positions, which holds for none of the other lists, so code that
// indexes by id would work with this one and go wrong elsewhere. An object function id must not be
// looked up here: 3 would find UnlockMap instead of SearchDesire.
const std::vector<ScriptNameEntry>& WorldScriptFunctionNames() {
    static const std::vector<ScriptNameEntry> list = Copy(kWorldFunctions);
    return list;
}

// The ids start at 185, so position 0 is GuestCount. The list interleaves with the object values
// instead of following them: 223 and 226 are here, while 224 and 225 are found only among the
// object values. Code that joins the two lists gets Me (226) and GameTime (234) twice.
const std::vector<ScriptNameEntry>& WorldScriptValueNames() {
    static const std::vector<ScriptNameEntry> list = Copy(kWorldValues);
    return list;
}

}  // namespace tdm::object
