/*
 * Reads the sections of an old save record by record into labelled groups and stops at the first
 * record that does not fit. Tables of label, type tag and element count describe the fixed runs,
 * and helpers repeat such runs for lists whose length is stored ahead of them. The stream is
 * sequential, so the order of rows and calls is the format itself: a step skipped or moved would
 * shift everything after it. The labels built here, such as "Job[2].Hoarding[0].x", are the ones
 * the field tables describe.
 */
#include "save/oldsave/SectionLayouts.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "save/oldsave/LayoutTags_internal.h"
#include "save/oldsave/RecordReading.h"

namespace tdm::convert {
namespace {

using namespace layout;

// String rows have the element count 0, as the layout does not fix their length. Elsewhere the
// number is the size of one record: m_ValidBuildingIDs is a single record of 128 ints. The
// objective states are the opposite case, four records of one value each, told apart by the index
// in the label.
constexpr RecordSpec kWorldRecords[] = {
    {"sizeof", kUint, 1},
    {"m_MapName", kString, 0},
    {"m_fGameStartTime", kFloat, 1},
    {"m_fGameTime", kFloat, 1},
    {"m_GameDay", kInt, 1},
    {"m_GameDayTime", kFloat, 1},
    {"m_LastGameDayTime", kFloat, 1},
    {"m_fLastGameDayTime", kFloat, 1},
    {"m_fGameDeltaTime", kFloat, 1},
    {"m_fGameSpeed", kFloat, 1},
    {"m_GameSpeedLevel", kInt, 1},
    {"m_fNextStaffFeedbackTime", kFloat, 1},
    {"m_bStartup", kBool, 1},
    {"m_NumValidBuildings", kInt, 1},
    {"m_ValidBuildingIDs", kInts, 128},
    {"m_bBreakDownsAllowed", kBool, 1},
    {"m_bAllowLitter", kBool, 1},
    {"m_BoatList", kInts, 5},
    {"m_NumBoats", kInt, 1},
    {"m_fPowerUse", kFloat, 1},
    {"m_fMaxPower", kFloat, 1},
    {"m_fCurrentPower", kFloat, 1},
    {"m_fPowerDemand", kFloat, 1},
    {"m_ScriptFlags", kInt, 1},
    {"m_ScriptVars", kInts, 32},
    {"m_bPaused", kBool, 1},
    {"m_bForcedPaused", kBool, 1},
    {"m_NumGuests", kInt, 1},
    {"m_NumLitter", kInt, 1},
    {"m_NumBuildings", kInt, 1},
    {"m_fScenicVal", kFloat, 1},
    {"m_fWaterContam", kFloat, 1},
    {"m_iObjectiveStatus[0]", kUint, 1},
    {"m_iObjectiveStatus[1]", kUint, 1},
    {"m_iObjectiveStatus[2]", kUint, 1},
    {"m_iObjectiveStatus[3]", kUint, 1},
    {"m_TotalGuestArrive", kInts, 2},
    {"m_TotalGuestDepart", kInts, 2},
    {"m_TodayGuestArrive", kInts, 2},
    {"m_TodayGuestDepart", kInts, 2},
    {"m_TotalGuestUnhappyDepart", kInts, 2},
    {"m_TodayGuestUnhappyDepart", kInts, 2},
    {"m_fIncomeToday", kFloat, 1},
    {"m_fDemolishIncomeToday", kFloat, 1},
    {"m_fFineIncomeToday", kFloat, 1},
    {"m_fAccomIncomeToday", kFloat, 1},
    {"m_fAttractIncomeToday", kFloat, 1},
    {"m_fRetailIncomeToday", kFloat, 1},
    {"m_fTotalFines", kFloat, 1},
    {"m_fCostsToday", kFloat, 1},
    {"m_fConstructCostToday", kFloat, 1},
    {"m_fSceneryCostToday", kFloat, 1},
    {"m_fWagesCostToday", kFloat, 1},
    {"m_fStockCostToday", kFloat, 1},
    {"m_fAverageProfit", kFloat, 1},
    {"m_fAverageCost", kFloat, 1},
    {"m_fAverageIncome", kFloat, 1},
    {"m_fProfitRecord", kFloats, 128},
    {"m_fIncomeRecord", kFloats, 128},
    {"m_fCostRecord", kFloats, 128},
    {"m_BuildingsConstructed", kInt, 1},
    {"m_DiffBuildingsConstructed", kInt, 1},
    {"m_BarsConstructed", kInt, 1},
    {"m_BuildingsLeftToBuild", kInt, 1},
    {"m_fAverageTotty", kFloat, 1},
    {"m_fAverageBeauty", kFloat, 1},
    {"m_fAverageSafety", kFloat, 1},
    {"m_PartyCount", kInt, 1},
    {"m_ShagCount", kInt, 1},
    {"m_PissedCount", kInt, 1},
    {"m_GuestsDrowned", kInt, 1},
    {"m_GuestsEaten", kInt, 1},
    {"m_UnbuiltAfterStartup", kInt, 1},
    {"Worldscript state", kInt, 1},
};
// A lost row would set each later row against the wrong record, so the length is pinned here.
static_assert(std::size(kWorldRecords) == 74);

// The opening row for sections whose next record is a list size. Path uses it too, and its reader
// stops there.
constexpr RecordSpec kSizeof[] = {{"sizeof", kUint, 1}};

constexpr RecordSpec kWorldMapHead[] = {{"sizeof", kUint, 1}, {"m_IslandSize", kInt, 1}};

// The id list is one record of 18500 elements with fixed ranges: buildings from slot 0, guests
// from 500, others from 2000, which leaves 16500 slots for the last group.
// ObjectManagerSpecialField later checks as many slots of each range as the counts stored before
// it say.
constexpr RecordSpec kObjectManagerRecords[] = {
    {"sizeof", kUint, 1},
    {"m_dwNumActiveObjects", kInt, 1},
    {"m_dwNumActiveBuildingObjects", kInt, 1},
    {"m_dwNumActiveGuestObjects", kInt, 1},
    {"m_dwNumActiveOtherObjects", kInt, 1},
    {"m_dwObjectIDList", kInts, 18500},
    {"m_dwNextFreeObjectID", kInt, 1},
    {"m_bGlobalKeyline", kBool, 1},
};

constexpr RecordSpec kPlayerRecords[] = {{"sizeof", kUint, 1}, {"Name", kWString, 0}, {"Cash", kFloat, 1}};

// A ferry schedule entry: 27 records, the twenty keywords between the two
// runs.
constexpr std::uint32_t kScheduleEntryRecords = 27;
// With two head rows and five tail rows this makes the 27 records of an entry: 2 + 20 + 5. If one
// part changes, kScheduleEntryRecords must change too, because ReadSchedule hands it to ReadCount
// as the size of an entry.
constexpr std::uint32_t kScheduleKeywords = 20;
// GuestType packs its twenty ints into one record, while the keywords after it are strings and
// take a record each. That is why they are read by a loop and not by a row.
constexpr RecordSpec kScheduleHead[] = {{"GuestInfo", kInt, 1}, {"GuestType", kInts, 20}};
constexpr RecordSpec kScheduleTail[] = {
    {"GuestKeywordNumbers", kInts, 20}, {"NumGuests", kInt, 1}, {"Time", kFloat, 1},
    {"Day", kInt, 1},                   {"TimeFlags", kInt, 1},
};

// Stored once after both schedules, not per boat.
constexpr RecordSpec kGuestsLeft[] = {
    {"m_GuestsLeft.fAvgHapp", kFloats, 20},
    {"m_GuestsLeft.iHappyLeavers", kUint, 1},
    {"m_GuestsLeft.iUnhappyLeavers", kUint, 1},
};

// m_dwNumCurEvents is stored like the other values. The number of EventID records comes from the
// list size read after this run, so the two need not agree for the section to be read.
constexpr RecordSpec kEventManagerHead[] = {
    {"m_dwNextEvent", kInt, 1}, {"m_dwNumEvents", kInt, 1}, {"m_dwNumCurEvents", kInt, 1}};
constexpr RecordSpec kEventManagerTail[] = {{"m_dwDayOffset", kInt, 1}, {"m_dwCurDayOffset", kInt, 1}};

// Serves the building and the scenery list, which differ only in the item name put before these
// labels. Type is a plain int at this stage; the field table turns it into an enumeration value.
constexpr RecordSpec kRepairJob[] = {
    {"RepairID", kInt, 1},    {"iCalls", kUint, 1}, {"fDistance", kFloat, 1},
    {"fTimeCalled", kFloat, 1}, {"bUrgent", kBool, 1}, {"Type", kInt, 1},
};
// Four records where the other repair lists have six. ReadTableList takes the item size from the
// table, so the difference needs no constant.
constexpr RecordSpec kActiveRepairJob[] = {
    {"RepairID", kInt, 1}, {"bRepairing", kBool, 1}, {"bUrgent", kBool, 1}, {"Type", kInt, 1}};
constexpr RecordSpec kRepairCounters[] = {
    {"m_BreakdownCount", kInt, 1}, {"m_VandalismCount", kInt, 1}, {"m_ActiveCount", kInt, 1}};

constexpr RecordSpec kFeedbackId[] = {{"ID", kInt, 1}};
// Three records, then the flag and one text, make the five that the history list gives as its
// smallest item.
constexpr RecordSpec kFeedbackHistoryHead[] = {{"ID", kInt, 1}, {"day", kInt, 1}, {"time", kFloat, 1}};
// m_SuppressedMessages has 100 elements whatever m_NumOfSuppressedMessages says, so that count
// does not steer the reading.
constexpr RecordSpec kFeedbackTail[] = {
    {"m_CleanerMessages", kInt, 1},
    {"m_LifeGuardMessages", kInt, 1},
    {"m_SecurityGuardMessages", kInt, 1},
    {"m_MechanicMessages", kInt, 1},
    {"m_RepMessages", kInt, 1},
    {"m_BuilderMessages", kInt, 1},
    {"m_StaffMessages", kInt, 1},
    {"m_NumOfSuppressedMessages", kInt, 1},
    {"m_SuppressWorldMess", kBool, 1},
    {"m_SuppressObjectMess", kBool, 1},
    {"m_SuppressedMessages", kInts, 100},
    {"m_fLastCheckedMissedDesires", kFloat, 1},
};

// The spelling "dwReciever" is part of the label and appears again in the field table; correcting
// it in one place only would break the match.
constexpr RecordSpec kDelayedMessage[] = {
    {"dwSender", kInt, 1}, {"dwReciever", kInt, 1}, {"dwType", kInt, 1},  {"dwFlags", kInt, 1},
    {"dwData", kInt, 1},   {"fData", kFloat, 1},    {"fTime", kFloat, 1}, {"member@0x14", kInt, 1},
};

// The map coordinates are stored with the unsigned tag, but the view handler takes them as signed,
// so the tag describes the record and not the meaning of its value. The section is split into a
// head and a tail because the burn queue between them varies in length.
constexpr RecordSpec kViewHead[] = {
    {"sizeof", kUint, 1},           {"m_MapX", kUint, 1},           {"m_MapY", kUint, 1},
    {"m_MapPosition.x", kFloat, 1}, {"m_MapPosition.y", kFloat, 1}, {"m_MapVelocity.x", kFloat, 1},
    {"m_MapVelocity.y", kFloat, 1},
};
constexpr RecordSpec kViewTail[] = {
    {"m_bMapLocked", kBool, 1},         {"m_bMovingMap", kBool, 1},       {"m_fMoveMapDuration", kFloat, 1},
    {"m_fMoveMapStartTime", kFloat, 1}, {"m_iMoveMapStartX", kUint, 1},   {"m_iMoveMapStartY", kUint, 1},
    {"m_iMoveMapDestX", kUint, 1},      {"m_iMoveMapDestY", kUint, 1},    {"m_fLastUnBurnTime", kFloat, 1},
    {"m_GuestObjectsDrawn", kInt, 1},
};

constexpr RecordSpec kCleaningJob[] = {
    {"CleaningID", kInt, 1}, {"iCalls", kUint, 1}, {"fTimeCalled", kFloat, 1}, {"bUrgent", kBool, 1}};
constexpr RecordSpec kActiveCleaningJob[] = {{"CleaningID", kInt, 1}, {"bCleaning", kBool, 1}, {"bUrgent", kBool, 1}};
constexpr RecordSpec kCleaningCounters[] = {{"m_CleaningCount", kInt, 1}, {"m_ActiveCount", kInt, 1}};

// A construction job without hoardings is 43 records.
constexpr std::uint32_t kConstructionJobRecords = 43;
constexpr RecordSpec kJobHead[] = {{"BuildID", kInt, 1}, {"BuildersOnJob", kInt, 1}};
// Four records for each hoarding; the size of this table is also the bound given for their count.
constexpr RecordSpec kHoarding[] = {{"Direct", kInt, 1}, {"x", kInt, 1}, {"y", kInt, 1}, {"member@0xc", kInt, 1}};
// The original writes two of these members twice; both records are kept.
constexpr RecordSpec kJobProgress[] = {
    {"m_fConstStart", kFloat, 1},      {"m_fDemolishStart", kFloat, 1},     {"m_fConstDone", kFloat, 1},
    {"m_fDemolDone", kFloat, 1},       {"m_fConstDone", kFloat, 1},         {"m_fDemolishDone", kFloat, 1},
    {"m_bUnderConstruction", kBool, 1}, {"m_bUnderDemolishion", kBool, 1}, {"m_BuildingReady", kBool, 1},
    {"m_BuildingReady", kBool, 1},
};
// Fixed by the format: the stream holds no count record for the points, so unused ones are read as
// well.
constexpr std::uint32_t kConstructionPoints = 10;
constexpr RecordSpec kConstructionPoint[] = {{"X", kUint, 1}, {"Y", kUint, 1}, {"Dir", kInt, 1}};
// The 1 stands for the m_NumHoardings record: 2 + 1 + 10 + 10 * 3 = 43. The hoardings are left
// out, which makes this the smallest job; one with two hoardings takes 43 + 2 * 4 = 51 records.
static_assert(std::size(kJobHead) + 1 + std::size(kJobProgress) + kConstructionPoints * std::size(kConstructionPoint) ==
              kConstructionJobRecords);
// The original reads at most 50 builders, whatever the count says.
constexpr std::uint32_t kMaxBuilders = 50;
constexpr RecordSpec kBuilder[] = {
    {"ID", kInt, 1}, {"Status", kInt, 1}, {"Location", kUint, 1}, {"BuildID", kInt, 1}, {"ManuallyAssigned", kBool, 1}};

// The tags follow the stream, not the use of a value: both states are kUint, while the repair type
// and the builder status, also enumerated, are kInt. m_LastCol is the only kDword row here.
constexpr RecordSpec kWeatherRecords[] = {
    {"m_LightIndex", kUint, 1},
    {"m_LightPrevIndex", kUint, 1},
    {"m_WeatherTime", kFloat, 1},
    {"m_DesireModifiers", kFloats, 26},
    {"m_dwNextEvent", kInt, 1},
    {"m_dwNumEvents", kInt, 1},
    {"m_bLightFlash", kBool, 1},
    {"m_dwLightCol", kInt, 1},
    {"m_fFlashTime", kFloat, 1},
    {"m_bManual", kBool, 1},
    {"m_ManualCol", kUint, 1},
    {"m_fLightningStrikeTime", kFloat, 1},
    {"m_dwStrikeLevel", kInt, 1},
    {"m_dwStrikeBuilding", kInt, 1},
    {"m_bStrikeBuilding", kBool, 1},
    {"m_rStrikeArea.top", kUint, 1},
    {"m_rStrikeArea.bottom", kUint, 1},
    {"m_rStrikeArea.left", kUint, 1},
    {"m_rStrikeArea.right", kUint, 1},
    {"m_StrikePoint.x", kFloat, 1},
    {"m_StrikePoint.y", kFloat, 1},
    {"m_StrikePoint.z", kFloat, 1},
    {"m_bStrikes", kBool, 1},
    {"m_LightningLightmap", kBool, 1},
    {"PrevState", kUint, 1},
    {"CurState", kUint, 1},
    {"m_LastCol", kDword, 1},
    {"m_dwDayOffset", kInt, 1},
    {"m_dwCurDayOffset", kInt, 1},
};
static_assert(std::size(kWeatherRecords) == 29);

// A list: its size record, then `read_item` for each index.
template <typename ReadItem>
bool ReadList(RecordSource& source, RecordGroup& group, std::string size_label, RecordTag size_tag,
              std::uint32_t records_per_item, ReadItem read_item) {
    std::uint32_t count = 0;
    // The records per item let ReadCount judge the count before any item is read, so the figure
    // must be the fewest records an item can take. A larger one could turn down a valid list of
    // short items.
    if (!ReadCount(source, group, std::move(size_label), size_tag, records_per_item, count)) {
        return false;
    }
    // An empty list succeeds without reading further. The first failing item ends the list,
    // because the position is then no longer known to be the start of an item.
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!read_item(i)) {
            return false;
        }
    }
    return true;
}

// A list whose items are each one run of rows under "<name>[i].".
bool ReadTableList(RecordSource& source, RecordGroup& group, std::string size_label, std::string_view item_name,
                   std::span<const RecordSpec> rows) {
    // The table's length is the item size, so a row added to a table needs no change here. Item 2
    // of "Job" gets labels such as "Job[2].CleaningID".
    return ReadList(source, group, std::move(size_label), kUint, static_cast<std::uint32_t>(rows.size()),
                    [&](std::uint32_t i) { return ReadRecordTable(source, group, ItemPrefix("", item_name, i), rows); });
}

// A list of single records labelled "<name>[i]".
bool ReadValueList(RecordSource& source, RecordGroup& group, std::string size_label, std::string_view prefix,
                   std::string_view item_name, RecordTag item_tag) {
    // The third event, for instance, is labelled "EventID[2]".
    return ReadList(source, group, std::move(size_label), kUint, 1, [&](std::uint32_t i) {
        return ReadOneRecord(source, group, IndexedLabel(prefix, item_name, i), item_tag, 1);
    });
}

bool ReadScheduleEntry(RecordSource& source, RecordGroup& group, const std::string& prefix) {
    if (!ReadRecordTable(source, group, prefix, kScheduleHead)) {
        return false;
    }
    // The index is added to the boat's own prefix, giving labels such as
    // "Boat[0].GuestKeyword[3]".
    for (std::uint32_t k = 0; k < kScheduleKeywords; ++k) {
        if (!ReadOneRecord(source, group, IndexedLabel(prefix, "GuestKeyword", k), kString, 0)) {
            return false;
        }
    }
    return ReadRecordTable(source, group, prefix, kScheduleTail);
}

bool ReadSchedule(RecordSource& source, RecordGroup& group, std::string size_label, std::string_view item_name,
                  std::uint32_t& count) {
    // Repeats the steps of ReadList but leaves the count with the caller, because the ferry reader
    // has to check its cursor against it.
    if (!ReadCount(source, group, std::move(size_label), kUint, kScheduleEntryRecords, count)) {
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!ReadScheduleEntry(source, group, ItemPrefix("", item_name, i))) {
            return false;
        }
    }
    return true;
}

// "pwText set", then the wide text when its byte is not 0, else the narrow one.
bool ReadFeedbackText(RecordSource& source, RecordGroup& group, const std::string& prefix) {
    // The flag is stored in the group like any record and also copied here, as its value decides
    // which record comes next.
    StreamRecord set;
    if (!ReadOneRecord(source, group, prefix + "pwText set", kBool, 1, &set)) {
        return false;
    }
    // One text record follows in either case, so the flag and the text always add two records to
    // an item.
    return set.Element(0) != 0 ? ReadOneRecord(source, group, prefix + "pwText", kWString, 0)
                               : ReadOneRecord(source, group, prefix + "pText", kString, 0);
}

// Reads one job in stream order: head, hoardings, progress values, work points. The job argument
// is a finished prefix with its dot, such as "Job[2].", and nested items extend it to
// "Job[2].Hoarding[0].". Only the hoardings vary in number, so a wrong count there would put the
// progress values out of step.
bool ReadConstructionJob(RecordSource& source, RecordGroup& group, const std::string& job) {
    if (!ReadRecordTable(source, group, job, kJobHead)) {
        return false;
    }
    // An int size: a negative hoarding count is refused.
    std::uint32_t hoardings = 0;
    if (!ReadCount(source, group, job + "m_NumHoardings", kInt, std::size(kHoarding), hoardings)) {
        return false;
    }
    for (std::uint32_t h = 0; h < hoardings; ++h) {
        if (!ReadRecordTable(source, group, ItemPrefix(job, "Hoarding", h), kHoarding)) {
            return false;
        }
    }
    if (!ReadRecordTable(source, group, job, kJobProgress)) {
        return false;
    }
    for (std::uint32_t p = 0; p < kConstructionPoints; ++p) {
        if (!ReadRecordTable(source, group, ItemPrefix(job, "BuilderConstPoint", p), kConstructionPoint)) {
            return false;
        }
    }
    return true;
}

}  // namespace

// The world's records start without a class entry. Unlike the event manager and the weather, its
// group also gets no name or offset here.
bool ReadWorldSection(RecordSource& source, RecordGroup& world) {
    return ReadRecordTable(source, world, "", kWorldRecords);
}

bool ReadWorldMapSection(RecordSource& source, RecordGroup& map) {
    if (!source.EnterClass(map, "WorldMap") || !ReadRecordTable(source, map, "", kWorldMapHead)) {
        return false;
    }
    // The runs are not checked against m_IslandSize: each ends at the first
    // record of another type, and the read after it reports what stands there.
    constexpr RecordTag kPoint[] = {kUint};
    // The index only builds the labels. The type of the next record decides whether the loop goes
    // on, so there may be no points at all.
    for (std::uint32_t i = 0; source.HasRecord(map, IndexedLabel("", "m_Points->Closed", i), kPoint); ++i) {
        if (!ReadOneRecord(source, map, IndexedLabel("", "m_Points->Closed", i), kUint, 1)) {
            return false;
        }
    }
    constexpr RecordTag kCell[] = {kDword};
    // A cell is two records, flags and then height offset. Only the flags are looked for; once
    // they are there the offset is required, so half a cell fails the section. The labels have no
    // index, which leaves the order of the records as the only way to tell which cell they belong
    // to.
    while (source.HasRecord(map, "m_uiFlags", kCell)) {
        if (!ReadOneRecord(source, map, "m_uiFlags", kDword, 1) ||
            !ReadOneRecord(source, map, "m_usZOffset", kWord, 1)) {
            return false;
        }
    }
    return true;
}

bool ReadPathSection(RecordSource& source, RecordGroup& path) {
    return source.EnterClass(path, "Path") && ReadRecordTable(source, path, "", kSizeof);
}

bool ReadObjectManagerSection(RecordSource& source, RecordGroup& manager) {
    return source.EnterClass(manager, "ObjectManager") && ReadRecordTable(source, manager, "", kObjectManagerRecords);
}

bool ReadPlayerSection(RecordSource& source, RecordGroup& player) {
    return source.EnterClass(player, "Player") && ReadRecordTable(source, player, "", kPlayerRecords);
}

// Reads two sections in one call because the events follow the ferries directly, with no class
// entry between them. The entry count of the first schedule is kept until the cursor has been
// read.
bool ReadFerryAndEventManagers(RecordSource& source, RecordGroup& ferries, RecordGroup& events) {
    if (!source.EnterClass(ferries, "FerryManager") || !ReadRecordTable(source, ferries, "", kSizeof)) {
        return false;
    }
    std::uint32_t entries = 0;
    if (!ReadSchedule(source, ferries, "List size", "Boat", entries)) {
        return false;
    }
    // 4294967295 (a stored -1) means that no entry is current.
    StreamRecord cursor;
    if (!ReadOneRecord(source, ferries, "Current It", kUint, 1, &cursor)) {
        return false;
    }
    // With three entries the cursor may be 0, 1 or 2; 3 is refused. With an empty schedule only
    // the stored -1 passes. The special value needs its own test, since as an unsigned number it
    // is larger than any entry count.
    if (cursor.Element(0) != 0xFFFFFFFFu && cursor.Element(0) >= entries) {
        return source.Describe(cursor.offset, ferries, "Current It", "cursor past the schedule");
    }
    std::uint32_t now_entries = 0;
    if (!ReadSchedule(source, ferries, "Now list size", "NowBoat", now_entries) ||
        !ReadRecordTable(source, ferries, "", kGuestsLeft)) {
        return false;
    }

    // EnterClass is not called for this group, so its name and offset are set by hand. The offset
    // must be taken before the first read, or it would not mark the start of the section.
    events.name = "EventManager";
    events.offset = source.Offset();
    return ReadRecordTable(source, events, "", kEventManagerHead) &&
           ReadValueList(source, events, "m_CurEvents.size()", "", "EventID", kInt) &&
           ReadRecordTable(source, events, "", kEventManagerTail);
}

bool ReadRepairManagerSection(RecordSource& source, RecordGroup& repairs) {
    if (!source.EnterClass(repairs, "RepairManager") || !ReadRecordTable(source, repairs, "", kSizeof)) {
        return false;
    }
    // The list name serves twice, in the size label "BuildingJob list size" and as the item name
    // before each row, so the two labels cannot drift apart.
    for (const std::string_view list : {std::string_view("BuildingJob"), std::string_view("SceneryJob")}) {
        if (!ReadTableList(source, repairs, std::string(list) + " list size", list, kRepairJob)) {
            return false;
        }
    }
    return ReadTableList(source, repairs, "ActiveJob list size", "ActiveJob", kActiveRepairJob) &&
           ReadRecordTable(source, repairs, "", kRepairCounters);
}

bool ReadFeedbackManagerSection(RecordSource& source, RecordGroup& feedback) {
    if (!source.EnterClass(feedback, "FeedbackManager") || !ReadRecordTable(source, feedback, "", kSizeof)) {
        return false;
    }
    // The item bounds count the fewest records an item can have.
    const bool lists =
        ReadList(source, feedback, "List size", kUint, 3,
                 [&](std::uint32_t i) {
                     // Built once per item and shared by the ID and the text, so both carry the
                     // same index.
                     const std::string prefix = ItemPrefix("", "Pending", i);
                     return ReadRecordTable(source, feedback, prefix, kFeedbackId) &&
                            ReadFeedbackText(source, feedback, prefix);
                 }) &&
        ReadList(source, feedback, "Buffer size", kUint, 5, [&](std::uint32_t i) {
            const std::string prefix = ItemPrefix("", "History", i);
            return ReadRecordTable(source, feedback, prefix, kFeedbackHistoryHead) &&
                   ReadFeedbackText(source, feedback, prefix);
        });
    // The counters are read only when both lists succeeded; otherwise they would be looked for in
    // the middle of an item.
    return lists && ReadRecordTable(source, feedback, "", kFeedbackTail);
}

bool ReadMessageHandlerSection(RecordSource& source, RecordGroup& messages) {
    return source.EnterClass(messages, "MessageHandler") && ReadRecordTable(source, messages, "", kSizeof) &&
           ReadTableList(source, messages, "Delayed list size", "DelayedMessage", kDelayedMessage);
}

bool ReadDUzodevSection(RecordSource& source, RecordGroup& view) {
    // The burn queue holds bare numbers, so it is read as a value list between the two fixed runs.
    // Its labels "burnqueue entry[0]" and onward all fall to one row of the field table.
    return source.EnterClass(view, "DUzodev") && ReadRecordTable(source, view, "", kViewHead) &&
           ReadValueList(source, view, "burnqueue size", "", "burnqueue entry", kUint) &&
           ReadRecordTable(source, view, "", kViewTail);
}

bool ReadCleaningManagerSection(RecordSource& source, RecordGroup& cleaning) {
    return source.EnterClass(cleaning, "CleaningManager") && ReadRecordTable(source, cleaning, "", kSizeof) &&
           ReadTableList(source, cleaning, "Job list size", "Job", kCleaningJob) &&
           ReadTableList(source, cleaning, "ActiveJob list size", "ActiveJob", kActiveCleaningJob) &&
           ReadRecordTable(source, cleaning, "", kCleaningCounters);
}

// Reads the weather along with the construction manager, as it follows the last builder without a
// class entry. The start of the weather thus depends on reading exactly the right number of
// builders.
bool ReadConstructionAndWeather(RecordSource& source, RecordGroup& construction, RecordGroup& weather) {
    if (!source.EnterClass(construction, "ConstructionManager") ||
        !ReadRecordTable(source, construction, "", kSizeof)) {
        return false;
    }
    // The item size is the 43 records of a job without hoardings, since the hoardings are not
    // known until the job itself is read.
    const bool jobs = ReadList(source, construction, "List size", kUint, kConstructionJobRecords, [&](std::uint32_t a) {
        return ReadConstructionJob(source, construction, ItemPrefix("", "Job", a));
    });
    if (!jobs || !ReadOneRecord(source, construction, "m_ConstructionCount", kInt, 1)) {
        return false;
    }
    // Every count above 50, negative ones included, reads 50 entries.
    StreamRecord builders;
    if (!ReadOneRecord(source, construction, "m_NumberOfBuilders", kInt, 1, &builders)) {
        return false;
    }
    // A stored 7 reads 7 entries, a stored -1 (4294967295) reads 50. The record in the group keeps
    // the original number, so ConstructionSpecialField can still refuse it during conversion.
    const std::uint32_t builder_count = std::min(builders.Element(0), kMaxBuilders);
    for (std::uint32_t b = 0; b < builder_count; ++b) {
        if (!ReadRecordTable(source, construction, ItemPrefix("", "Builder", b), kBuilder)) {
            return false;
        }
    }

    // Set by hand before the first read, as for the event manager.
    weather.name = "Weather";
    weather.offset = source.Offset();
    return ReadRecordTable(source, weather, "", kWeatherRecords);
}

}  // namespace tdm::convert
