/*
 * Reads the objects of an old save from the record stream into record groups. ReadOldSaveObjects
 * takes three counts from the object manager's records, checks them against the input left, and
 * calls ReadObject for one object after another. ReadObject reads type and name, settles the class
 * and hands over to its body reader through kObjectClasses. Constant tables describe the fixed
 * runs of records, while code handles the optional, counted and repeated parts. Records are
 * consumed strictly in sequence, so the order of table rows and calls is the order of the stream,
 * and the first failure ends the reading.
 */
#include "save/oldsave/ObjectLayouts.h"

#include <algorithm>
#include <array>
#include <memory>
#include <span>

#include "save/oldsave/LayoutTags_internal.h"
#include "save/oldsave/MoverLayouts.h"
#include "save/oldsave/RecordReading.h"

namespace tdm::convert {
namespace {

using namespace layout;

// The same ten records serve the object's own sprite, a building's extra sprites, chairs and
// plates. The float at the front is what HasSpriteState probes for, so it has to stay first.
constexpr RecordSpec kSpriteState[] = {
    {"m_fStartTime", kFloat, 1}, {"m_eAnimType", kUint, 1}, {"m_iFPS", kUint, 1},
    {"m_iCurrAnim", kUint, 1},   {"m_iCurrFrame", kUint, 1}, {"m_iCurrDir", kUint, 1},
    {"m_iCurrPal", kUint, 1},    {"m_bLit", kBool, 1},       {"m_bKeyline", kBool, 1},
    {"m_bTriggeredSound", kBool, 1},
};

// The strings have count 0 because the table does not fix their length. The sprite state follows
// "Sprite name" directly, which is why the object base is split into a head and a tail.
constexpr RecordSpec kObjectBaseHead[] = {
    {"m_bWaitingForDeath", kBool, 1}, {"m_bRequiresAttention", kBool, 1}, {"m_Name", kString, 0},
    {"m_dwID", kInt, 1},              {"m_bType", kByte, 1},              {"m_bOwner", kByte, 1},
    {"m_WorldXYZ.x", kFloat, 1},      {"m_WorldXYZ.y", kFloat, 1},        {"m_WorldXYZ.z", kFloat, 1},
    {"m_dwState", kInt, 1},           {"m_bVisible", kBool, 1},           {"m_XDrawOffset", kUint, 1},
    {"m_YDrawOffset", kUint, 1},      {"Sprite name", kString, 0},
};
constexpr RecordSpec kObjectBaseTail[] = {{"m_bDebugBreak", kBool, 1}, {"m_SelectLevel", kUint, 1}};
// 14 head, 10 sprite and 2 tail records. The check catches a dropped or doubled row when
// compiling, but not two rows that changed places.
static_assert(std::size(kObjectBaseHead) + std::size(kSpriteState) + std::size(kObjectBaseTail) == 26);

// The original writes the two "called" flags twice; both pairs are kept.
constexpr RecordSpec kPropTail[] = {
    {"m_bGridW", kByte, 1},          {"m_bGridH", kByte, 1},           {"m_bCleaning", kBool, 1},
    {"m_bRepairing", kBool, 1},      {"m_bCalledCleaning", kBool, 1},  {"m_bCalledRepairing", kBool, 1},
    {"m_bCalledCleaning", kBool, 1}, {"m_bCalledRepairing", kBool, 1},
};

// The number in a row counts the values inside one record: m_AttachedGuest is a single record of
// two ints. The table therefore adds 22 records to the group.
constexpr RecordSpec kScenery[] = {
    {"m_AttachedGuest", kInts, 2},       {"m_NumItems", kInt, 1},          {"m_NumAttachedGuests", kInt, 1},
    {"m_MaxNumAttachedGuests", kInt, 1}, {"m_FreeSeat", kInt, 1},          {"m_bVandalised", kBool, 1},
    {"m_RepairState", kUint, 1},         {"m_bFlashLight", kBool, 1},      {"m_PreVandlismAnim", kUint, 1},
    {"m_ReburnRect.left", kUint, 1},     {"m_ReburnRect.top", kUint, 1},   {"m_ReburnRect.right", kUint, 1},
    {"m_ReburnRect.bottom", kUint, 1},   {"m_ScrXYRect.left", kUint, 1},   {"m_ScrXYRect.top", kUint, 1},
    {"m_ScrXYRect.right", kUint, 1},     {"m_ScrXYRect.bottom", kUint, 1}, {"m_fLightsOn", kFloat, 1},
    {"m_fLightsOff", kFloat, 1},         {"m_bSoundPlaying", kBool, 1},    {"m_OwnerBuildID", kInt, 1},
    {"m_bCanSelect", kBool, 1},
};

// The fixed opening run of a building. Arrays have a set size here whatever the counters beside
// them say: m_Vehicles holds six ints even when m_NumVehicles is 0.
constexpr RecordSpec kBuilding[] = {
    {"m_staff", kInts, 10},
    {"m_numMalestaff", kInt, 1},
    {"m_numFemalestaff", kInt, 1},
    {"m_NonServeStaff", kInts, 10},
    {"m_NumNonServestaff", kInt, 1},
    {"m_staff_busy", kBytes, 10},
    {"m_burn", kBool, 1},
    {"m_Entrance", kBool, 1},
    {"m_queue_point.x", kFloat, 1},
    {"m_queue_point.y", kFloat, 1},
    {"m_queue_point.z", kFloat, 1},
    {"m_serve_point.x", kFloat, 1},
    {"m_serve_point.y", kFloat, 1},
    {"m_serve_point.z", kFloat, 1},
    {"m_EntrancePoint.x", kFloat, 1},
    {"m_EntrancePoint.y", kFloat, 1},
    {"m_EntrancePoint.z", kFloat, 1},
    {"m_queue_direction.x", kFloat, 1},
    {"m_queue_direction.y", kFloat, 1},
    {"m_queue_direction.z", kFloat, 1},
    {"m_TopWorldPos.x", kFloat, 1},
    {"m_TopWorldPos.y", kFloat, 1},
    {"m_TopWorldPos.z", kFloat, 1},
    {"m_Placed", kFloat, 1},
    {"m_NumLilos", kInt, 1},
    {"m_NumBoards", kInt, 1},
    {"m_NumSnorkels", kInt, 1},
    {"m_CurCapacity", kInt, 1},
    {"m_NumVehicles", kInt, 1},
    {"m_Vehicles", kInts, 6},
    {"m_bVehicleInUse", kBytes, 6},
    {"m_LastMsgTime", kFloat, 1},
    {"m_fLightsOn", kFloat, 1},
    {"m_fLightsOff", kFloat, 1},
    {"m_bHasBall", kBool, 1},
    {"m_BallPosition.x", kFloat, 1},
    {"m_BallPosition.y", kFloat, 1},
    {"m_BallPosition.z", kFloat, 1},
    {"m_OpenStatus", kUint, 1},
    {"m_NumGuests", kInt, 1},
    {"m_SatisfactionPercentage", kFloat, 1},
    {"m_Commod_IntensityM", kFloats, 5},
    {"m_Commod_IntensityF", kFloats, 5},
    {"m_Commod_Price", kFloats, 5},
    {"m_Commod_PriceFactor", kFloats, 5},
    {"m_Commod_Cost", kFloats, 5},
    {"m_BeerStrength", kFloat, 1},
    {"m_BeerType", kInt, 1},
    {"m_fIncomeToday", kFloat, 1},
    {"m_fCostToday", kFloat, 1},
    {"m_fProfitToday", kFloat, 1},
    {"m_fAverageProfit", kFloat, 1},
    {"m_BuildingAge", kInt, 1},
    {"m_fProfitRecord", kFloats, 64},
    {"m_fLastFaultDayTime", kFloat, 1},
    {"m_LastFaultDay", kInt, 1},
    {"m_NumFaults", kInt, 1},
    {"m_UserRepairInterval", kInt, 1},
    {"m_RepairInterval", kInt, 1},
    {"m_RepairState", kUint, 1},
    {"m_bWasBroken", kBool, 1},
    {"m_LastRepairCall", kInt, 1},
    {"m_fLastRepairDayTime", kFloat, 1},
    {"m_LastRepairDay", kInt, 1},
    {"m_NumVisitsToday", kInt, 1},
    {"m_VisitsSinceCleaned", kInt, 1},
    {"m_LastFailTime", kInt, 1},
    {"m_PowerConsumption", kUint, 1},
    {"m_NumTimesCleanedToday", kInt, 1},
    {"m_bClosedForPower", kBool, 1},
    {"m_bUserClose", kBool, 1},
    {"m_bCalledForInspection", kBool, 1},
    {"m_bCalledForRepair", kBool, 1},
    {"m_bBuiltByUser", kBool, 1},
    {"m_iNumTables", kUint, 1},
    {"m_Tables", kInts, 10},
    {"m_bBurnLimbo", kBool, 1},
    {"m_rScrExtents.left", kUint, 1},
    {"m_rScrExtents.top", kUint, 1},
    {"m_rScrExtents.right", kUint, 1},
    {"m_rScrExtents.bottom", kUint, 1},
    {"m_rScrRect.left", kUint, 1},
    {"m_rScrRect.top", kUint, 1},
    {"m_rScrRect.right", kUint, 1},
    {"m_rScrRect.bottom", kUint, 1},
    {"m_fTimeInLimbo", kFloat, 1},
    {"m_iShadowOffset", kUint, 1},
    {"m_iPickOffset", kUint, 1},
    {"m_iLightMapOffset", kUint, 1},
    {"m_bSoundPlaying", kBool, 1},
    {"m_SoundID", kUint, 1},
};
// This counts records, not values: m_fProfitRecord counts once although it holds 64 floats. The
// minimum of 136 records for a building in kObjectClasses builds on this number.
static_assert(std::size(kBuilding) == 91);

// These flags come right after the extra sprites. They open with a bool where a sprite state opens
// with a float, which is how the sprite loop finds its end.
constexpr RecordSpec kBuildingWork[] = {{"bTempUnderConstruction", kBool, 1}, {"bTempUnderDemolishion", kBool, 1}};
// Read once ahead of the slots, and only when the building's "Events" record is not zero.
constexpr RecordSpec kEventHead[] = {{"events.m_OwnerID", kInt, 1}, {"events.m_bEventActive", kBool, 1}};
// The stream has no record for this number: a block that is present holds three slots, used or
// not.
constexpr std::uint32_t kEventSlots = 3;
constexpr RecordSpec kEventSlotHead[] = {{"Type", kUint, 1}, {"NumActors", kUint, 1}};
constexpr RecordSpec kEventSlotTail[] = {{"Start", kFloat, 1}, {"Duration", kFloat, 1}, {"Price", kFloat, 1}};
// pText has to follow TextLength directly, because the later length check in the conversion looks
// at the very next record.
constexpr RecordSpec kThought[] = {{"ID", kInt, 1}, {"TextLength", kUint, 1}, {"pText", kWString, 0}};
// Present only when m_QueueValue is not zero; two id lists follow it.
constexpr RecordSpec kQueueHead[] = {
    {"queue.m_dwOwner", kInt, 1},          {"queue.m_dwMaxLength", kInt, 1},
    {"queue.m_ServePoint.x", kFloat, 1},    {"queue.m_ServePoint.y", kFloat, 1},
    {"queue.m_QueueDirection.x", kFloat, 1}, {"queue.m_QueueDirection.y", kFloat, 1},
};
// m_dwLoungers is one record of twenty ints, whatever m_iNumLoungers says.
constexpr RecordSpec kLoungers[] = {
    {"m_iNumLoungers", kUint, 1}, {"m_dwLoungers", kInts, 20}, {"m_InfluenceArea", kInt, 1},
    {"m_fBuildingAnimTime", kFloat, 1}};

// Five tags tell a chair from the waiter block, which also opens with bool,
// int, uint but goes on with int.
constexpr RecordTag kChairTags[] = {kBool, kInt, kUint, kUint, kBool};
// The tags of these five rows must match kChairTags one by one, or the probe would no longer
// recognise a chair.
constexpr RecordSpec kChair[] = {
    {"ChairSeated", kBool, 1}, {"ChairOccupier", kInt, 1}, {"ChairDir", kUint, 1},
    {"iPosition", kUint, 1},   {"bWaitingForWaiter", kBool, 1}};
constexpr RecordSpec kWaiter[] = {
    {"m_bDrawWaiter", kBool, 1},  {"m_WaiterServing", kInt, 1}, {"m_WaiterPos", kUint, 1},
    {"m_WaiterID", kInt, 1},      {"m_bWaiterReady", kBool, 1}, {"m_iRotation", kUint, 1},
    {"m_dwOwner", kInt, 1},       {"m_bServeTable", kBool, 1},  {"m_GuestsRemoved", kUint, 1},
    {"m_GuestsAdded", kUint, 1}};
// The flag comes after the plate's sprite state, so a plate is recognised by its sprite.
constexpr RecordSpec kPlate[] = {{"m_bDrawPlate", kBool, 1}};

// An object takes at least this many bytes, which bounds the counts before
// any object is read.
constexpr std::uint64_t kSmallestObjectBytes = 60;
// The three object groups: the name an object carries while its type and name
// are read, and the class it is read as (0: the type byte decides).
struct ObjectGroupKind {
    std::string_view name;
    std::uint8_t forced_class;
    std::size_t count_record;  // index in ObjectManager's records
};
// The order of the rows is the order in the stream: buildings, guests, then everything else. Their
// counts are taken from records 2, 3 and 4 of the object manager.
constexpr ObjectGroupKind kObjectGroups[] = {
    {"BuildingObject", 2, 2},
    {"GuestObject", 3, 3},
    {"Object", 0, 4},
};

bool ReadPropTail(RecordSource& source, RecordGroup& object) {
    // The tail begins at the next record to be read, so the class's own records must all be in the
    // group by now. For scenery that gives 24: type, name and 22 class records.
    object.base_index = object.records.size();
    return ReadRecordTable(source, object, "", kPropTail) && ReadObjectBase(source, object);
}

// A list of ints under "<prefix><name>[k]" behind a uint size record.
bool ReadIdList(RecordSource& source, RecordGroup& object, const std::string& prefix, std::string_view size_label,
                std::string_view item_name) {
    std::uint32_t count = 0;
    // An id is a single record, hence the 1, where the thought list passes its three records per
    // item.
    if (!ReadCount(source, object, prefix + std::string(size_label), kUint, 1, count)) {
        return false;
    }
    // With a count of 0 the list consists of its size record alone, which is valid.
    for (std::uint32_t k = 0; k < count; ++k) {
        if (!ReadOneRecord(source, object, IndexedLabel(prefix, item_name, k), kInt, 1)) {
            return false;
        }
    }
    return true;
}

bool ReadEventBlock(RecordSource& source, RecordGroup& object) {
    if (!ReadRecordTable(source, object, "", kEventHead)) {
        return false;
    }
    for (std::uint32_t s = 0; s < kEventSlots; ++s) {
        const std::string slot = ItemPrefix("events.", "Slot", s);
        // The length of a list comes from ActorSize or GuestSize, not from NumActors or NumGuests,
        // which are read as plain values. NumGuests stands between the two lists, so a single
        // table cannot cover the slot.
        if (!ReadRecordTable(source, object, slot, kEventSlotHead) ||
            !ReadIdList(source, object, slot, "ActorSize", "ActorID") ||
            !ReadOneRecord(source, object, slot + "NumGuests", kUint, 1) ||
            !ReadIdList(source, object, slot, "GuestSize", "GuestID") ||
            !ReadRecordTable(source, object, slot, kEventSlotTail)) {
            return false;
        }
    }
    return true;
}

// Scenery has no optional parts: 2 opening records, 22 of its own, 8 of the prop tail and 26 of
// the object base make 58.
bool ReadSceneryBody(RecordSource& source, RecordGroup& object, std::uint8_t) {
    return ReadRecordTable(source, object, "", kScenery) && ReadPropTail(source, object);
}

// Five parts vary in length: extra sprites, events, thoughts, and the queue with its two lists. A
// building without any of them has 2 + 91 + 2 + 1 + 1 + 1 + 4 + 8 + 26 = 136 records.
bool ReadBuildingBody(RecordSource& source, RecordGroup& object, std::uint8_t) {
    if (!ReadRecordTable(source, object, "", kBuilding)) {
        return false;
    }
    // Extra sprites: as many as follow, no bound but the stream.
    for (std::uint32_t i = 0; HasSpriteState(source, object, ItemPrefix("", "sprites", i)); ++i) {
        if (!ReadSpriteState(source, object, ItemPrefix("", "sprites", i))) {
            return false;
        }
    }
    // Receives a copy of the record just read, so that its value can decide whether the event
    // block follows. Only zero or not zero matters; the value is not a number of events.
    StreamRecord events;
    if (!ReadRecordTable(source, object, "", kBuildingWork) ||
        !ReadOneRecord(source, object, "Events", kUint, 1, &events)) {
        return false;
    }
    if (events.Element(0) != 0 && !ReadEventBlock(source, object)) {
        return false;
    }
    std::uint32_t thoughts = 0;
    if (!ReadCount(source, object, "m_ThoughtList.size()", kUint, std::size(kThought), thoughts)) {
        return false;
    }
    for (std::uint32_t t = 0; t < thoughts; ++t) {
        if (!ReadRecordTable(source, object, ItemPrefix("", "m_ThoughtList", t), kThought)) {
            return false;
        }
    }
    StreamRecord queue;
    if (!ReadOneRecord(source, object, "m_QueueValue", kBool, 1, &queue)) {
        return false;
    }
    // Zero means that no queue records follow and the loungers come next. Otherwise the head and
    // both lists must be read, even when the lists are empty.
    if (queue.Element(0) != 0 &&
        !(ReadRecordTable(source, object, "", kQueueHead) &&
          ReadIdList(source, object, "", "queue.m_qlQueue.size()", "queue.m_qlQueue") &&
          ReadIdList(source, object, "", "queue.m_qlCommmod.size()", "queue.m_qlCommmod"))) {
        return false;
    }
    return ReadRecordTable(source, object, "", kLoungers) && ReadPropTail(source, object);
}

bool ReadFurnitureBody(RecordSource& source, RecordGroup& object, std::uint8_t) {
    std::uint32_t chairs = 0;
    // No record gives the number of chairs, so the loop goes on while the next five tags look like
    // a chair and stops at the waiter block. A table without chairs is valid.
    while (source.HasRecord(object, ItemPrefix("", "Chair", chairs) + "ChairSeated", kChairTags)) {
        const std::string chair = ItemPrefix("", "Chair", chairs);
        if (!ReadRecordTable(source, object, chair, kChair)) {
            return false;
        }
        // A chair's sprite is optional. Without one the next record is a bool, of another chair or
        // of the waiter block, and the float probe says no.
        if (HasSpriteState(source, object, chair + "sprite.") && !ReadSpriteState(source, object, chair + "sprite.")) {
            return false;
        }
        // Counted once the chair is complete; the number serves as the next chair's index and is
        // compared with the plates below.
        ++chairs;
    }
    if (!ReadRecordTable(source, object, "", kWaiter)) {
        return false;
    }
    std::uint32_t plates = 0;
    // Plates are not counted in the stream either. After the last one comes the prop tail, which
    // opens with a byte and so ends the loop.
    while (HasSpriteState(source, object, ItemPrefix("", "Plate", plates) + "sprite.")) {
        const std::string plate = ItemPrefix("", "Plate", plates);
        if (!ReadSpriteState(source, object, plate + "sprite.") || !ReadRecordTable(source, object, plate, kPlate)) {
            return false;
        }
        ++plates;
    }
    // A table lays one plate per chair, or none at all.
    if (plates != 0 && plates != chairs) {
        // With four chairs, four plates or none pass, while three end up here.
        return source.Describe(source.Offset(), object, "Plate", "plate count differs from the chair count");
    }
    return ReadPropTail(source, object);
}

using BodyReader = bool (*)(RecordSource&, RecordGroup&, std::uint8_t);
// The fewest records an object of the class has, type and name included:
// the room its group reserves, so that reading one grows it rarely.
struct ObjectClass {
    std::string_view name;
    BodyReader read;
    std::uint16_t fewest_records;
};
// Indexed by class id, so the order of the rows matters. Class 0 has no reader and must be turned
// away before a call. Several classes share ReadStaffBody or ReadPerformerBody, which tell them
// apart by the class id passed along.
constexpr std::array<ObjectClass, kLastObjectClass + 1> kObjectClasses = {{
    {"", nullptr, 0},
    {"Scenery", ReadSceneryBody, 58},
    {"BuildingObject", ReadBuildingBody, 136},
    {"GuestObject", ReadGuestBody, 152},
    {"Vehicle", ReadVehicleBody, 308},
    {"Furniture", ReadFurnitureBody, 46},
    {"ServiceStaffObject", ReadStaffBody, 100},
    {"LifeguardObject", ReadStaffBody, 128},
    {"MechanicObject", ReadStaffBody, 118},
    {"RepObject", ReadStaffBody, 127},
    {"BuilderObject", ReadStaffBody, 120},
    {"CleanerObject", ReadStaffBody, 121},
    {"SecurityGuardObject", ReadStaffBody, 131},
    {"Shark", ReadSharkBody, 80},
    {"Cabaret", ReadPerformerBody, 74},
    {"Singer", ReadPerformerBody, 78},
    {"WeightLifter", ReadPerformerBody, 78},
    {"Catwalk", ReadPerformerBody, 77},
    {"WetTShirt", ReadPerformerBody, 78},
    {"SnootyStaffObject", ReadStaffBody, 100},
    {"Aerobic", ReadPerformerBody, 77},
}};

// The most records an object of each class held so far in one reading: the
// room the next one of its class reserves, since objects of a class mostly
// hold about as many records (the store never reuses a list outgrown).
using RecordRoom = std::array<std::size_t, kLastObjectClass + 1>;

// The object is built locally and appended after its body has been read, so a failure adds no
// partial object. Its records go to the store it shares with the object manager's group.
bool ReadObject(RecordSource& source, const ObjectGroupKind& kind, const std::shared_ptr<RecordStore>& store,
                RecordRoom& room, std::vector<RecordGroup>& objects) {
    RecordGroup object(store);
    object.name = std::string(kind.name);
    // Taken before the first record, so the offset names the place where the object's type record
    // starts.
    object.offset = source.Offset();
    StreamRecord type;
    if (!ReadOneRecord(source, object, "Object type", kByte, 1, &type) ||
        !ReadOneRecord(source, object, "Object Name", kString, 0)) {
        return false;
    }
    // Keeps the stored byte even where the group forces another class, so that a building with
    // type 5 is read as a building but still shows 5 to later checks.
    object.class_id = static_cast<std::uint8_t>(type.Element(0));
    // Buildings and guests are read as such whatever the byte says; the
    // object checks report a mismatch later.
    std::uint8_t read_as = kind.forced_class;
    if (read_as == 0) {
        read_as = object.class_id;
        // Buildings and guests have groups of their own, so types 2 and 3 are refused in the mixed
        // group, as are 0 and ids past the table.
        if (read_as == 0 || read_as == 2 || read_as == 3 || read_as > kLastObjectClass) {
            return source.Describe(type.offset, object, "Object type",
                                   "unsupported type " + std::to_string(object.class_id));
        }
    }
    // From here on error texts carry the name of the class the object is read as, in place of the
    // group's name.
    object.name = std::string(kObjectClasses[read_as].name);
    // The first building reserves 136 records; after one that held 170, the next building reserves
    // 170. Type and name are already in the group and count towards this number.
    object.records.reserve(std::max<std::size_t>(kObjectClasses[read_as].fewest_records, room[read_as]));
    if (!ReadObjectBody(source, object, read_as)) {
        return false;
    }
    room[read_as] = std::max(room[read_as], object.records.size());
    objects.push_back(std::move(object));
    return true;
}

}  // namespace

// Class 0 and ids past the table both give an empty name.
std::string_view ObjectClassName(std::uint8_t class_id) {
    return class_id <= kLastObjectClass ? kObjectClasses[class_id].name : std::string_view();
}

// Expects the stream to stand at the first object and the object manager's records to have been
// read. New objects are appended; after a failure those read before it stay in the list.
bool ReadOldSaveObjects(RecordSource& source, const RecordGroup& object_manager, std::vector<RecordGroup>& objects) {
    std::int64_t counts[std::size(kObjectGroups)] = {};
    std::uint64_t total = 0;
    bool valid = true;
    for (std::size_t g = 0; g < std::size(kObjectGroups); ++g) {
        const std::size_t index = kObjectGroups[g].count_record;
        // The manager's group may hold too few records, so the index is checked before use.
        if (index >= object_manager.records.size()) {
            valid = false;
            break;
        }
        // Read as signed, so that 0xFFFFFFFF becomes -1 and is refused instead of passing as some
        // four billion objects.
        counts[g] = static_cast<std::int32_t>(object_manager.records[index].record.Element(0));
        if (counts[g] < 0) {
            valid = false;
            break;
        }
        total += static_cast<std::uint64_t>(counts[g]);
    }
    // 100 objects need at least 6000 bytes of input. Three counts below 2^31 times 60 stay far
    // inside 64 bits, so the product cannot wrap and slip under the limit.
    if (!valid || total * kSmallestObjectBytes > source.Remaining()) {
        return source.Describe(object_manager.offset, object_manager, "counts", "object counts exceed the input");
    }
    // Bounded by the input's size above.
    objects.reserve(objects.size() + total);
    // Starts at zero for each reading, so the first object of a class falls back to its
    // fewest_records.
    RecordRoom room{};
    // A second pass, because the sum of the three counts has to be checked before the first object
    // is read.
    for (std::size_t g = 0; g < std::size(kObjectGroups); ++g) {
        for (std::int64_t i = 0; i < counts[g]; ++i) {
            if (!ReadObject(source, kObjectGroups[g], object_manager.store, room, objects)) {
                return false;
            }
        }
    }
    return true;
}

bool ReadObjectBody(RecordSource& source, RecordGroup& object, std::uint8_t class_id) {
    // Repeats the range check because the function can be called with a class id that did not pass
    // through ReadObject; class 0 would call a null reader. Type and name should already be in the
    // group, since base_index counts them.
    if (class_id == 0 || class_id > kLastObjectClass) {
        return source.Describe(source.Offset(), object, "Object type",
                               "unsupported type " + std::to_string(class_id));
    }
    return kObjectClasses[class_id].read(source, object, class_id);
}

// Looks at the next record without consuming it, so ReadSpriteState can start at the same
// m_fStartTime. The single float tag suffices because what follows a sprite run here opens with a
// bool or a byte.
bool HasSpriteState(RecordSource& source, const RecordGroup& object, const std::string& prefix) {
    constexpr RecordTag kFirst[] = {kFloat};
    return source.HasRecord(object, prefix + "m_fStartTime", kFirst);
}

bool ReadSpriteState(RecordSource& source, RecordGroup& object, const std::string& prefix) {
    return ReadRecordTable(source, object, prefix, kSpriteState);
}

// The innermost layer, which ends an object. It leaves base_index alone, so the tail in front of
// it has to set that first, as ReadPropTail does.
bool ReadObjectBase(RecordSource& source, RecordGroup& object) {
    return ReadRecordTable(source, object, "", kObjectBaseHead) && ReadSpriteState(source, object, "sprite.") &&
           ReadRecordTable(source, object, "", kObjectBaseTail);
}

}  // namespace tdm::convert
