// Object creation from creation messages: the shared steps of every class,
// the litter cap and scenic value, the counts, the reply and the pause
// suspension; the class creators' table.
#include <algorithm>
#include <cstring>
#include <string>

#include "content/WorldParams.h"
#include "foundation/AsciiCase.h"
#include "foundation/Counter.h"
#include "foundation/GameRandom.h"
#include "object/Base.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"
#include "world/World.h"
#include "world/WorldCounters.h"
#include "world/WorldCreation.h"
#include "world/WorldCreation_internal.h"

namespace tdm::world {

namespace {

// Turns creation messages into live objects. CreateObjectFromMessage checks the class id, hands
// the payload to the creator for that class and answers the sender with the new object's id. The
// creators mostly share one path: read the key from the payload, have the object manager create
// the object, set its type, run the class's set_up hook and post a change of state. The hooks come
// from a table filled through SetClassCreator, and a class without one is still created. The
// litter, building and guest counts and the scenic value raised here are lowered again in
// OnObjectDeleting.
foundation::Counter from_message_counter(counters::kCreateObjectFromMessage);
foundation::Counter scenery_counter(counters::kCreateScenery);
foundation::Counter building_counter(counters::kCreateBuilding);
foundation::Counter guest_counter(counters::kCreateGuest);
foundation::Counter vehicle_counter(counters::kCreateVehicle);
foundation::Counter table_counter(counters::kCreateTable);
foundation::Counter builder_counter(counters::kCreateBuilder);
foundation::Counter shark_counter(counters::kCreateShark);
// Indexed by staff kind, as are kStaffKindStates and kStaffKindClasses, so the three must keep the
// same order.
foundation::Counter staff_counters[] = {
    foundation::Counter(counters::kCreateServiceStaff), foundation::Counter(counters::kCreateLifeguard),
    foundation::Counter(counters::kCreateMechanic),     foundation::Counter(counters::kCreateCleaner),
    foundation::Counter(counters::kCreateSecurityGuard), foundation::Counter(counters::kCreateRep),
};
foundation::Counter performer_counters[] = {
    foundation::Counter(counters::kCreateWeightLifter), foundation::Counter(counters::kCreateSinger),
    foundation::Counter(counters::kCreateAerobic),      foundation::Counter(counters::kCreateCabaret),
    foundation::Counter(counters::kCreateCatwalk),      foundation::Counter(counters::kCreateWetTShirt),
};

// The state each staff kind starts in, and the performers' object names.
constexpr std::uint32_t kStaffKindStates[] = {0, 1, 0, 0, 0, 0};
// Indexed by performer kind, in step with performer_counters and kPerformerKindClasses. The name
// takes the place of the payload key the other creators use.
constexpr const char* kPerformerNames[] = {"WeightLifter", "Singer", "Aerobic", "Cabaret", "Catwalk", "WetTShirt"};

// Class 19 has no case in CreateObjectOfType; CreateObjectFromMessage sends it to
// CreateSnootyStaff before that switch is reached.
constexpr std::uint8_t kSnootyStaffClass = 19;
constexpr std::uint8_t kVehicleClass = 4;
constexpr std::uint8_t kTableClass = 5;
constexpr std::uint8_t kBuilderClass = 10;
constexpr std::uint8_t kSharkClass = 13;
constexpr std::int32_t kFirstGuestMessage = 63;
// World::ReceiveMessage consumes a message of this type without passing it to the script, so its
// constant of the same name must stay equal to this one.
constexpr std::int32_t kCreationReply = 1;

// The table has one slot more than the highest id so that a class id indexes it directly; slot 0
// stays empty because both accessors reject 0. The static is built on the first call, so a creator
// can be registered even during the start-up initialisation of another source file.
std::array<ClassCreator, object::kMaxClassId + 1>& Creators() {
    static std::array<ClassCreator, object::kMaxClassId + 1> creators{};
    return creators;
}

// The zero-terminated text of a payload area (at most size - 1 characters).
std::string AreaText(const char* area, std::size_t size) {
    // The area needs no zero byte, as strnlen stops at the bound. The size must be at least 1,
    // because 0 would wrap in the subtraction.
    return std::string(area, strnlen(area, size - 1));
}

// The hook receives the payload untyped, so it must cast it to the same structure the creator was
// given.
void SetUp(World& world, object::Base& object, std::uint8_t class_id, const void* payload) {
    if (const auto hook = GetClassCreator(class_id).set_up; hook != nullptr) {
        hook(world, object, payload);
    }
}

}  // namespace

// Clears the whole area first and copies at most size - 1 bytes, so the text ends in a zero and no
// old bytes follow it: "abcdef" put into an area of 4 leaves "abc" and a zero. The size must be at
// least 1.
void CopyCreationText(char* area, std::size_t size, std::string_view text) {
    std::memset(area, 0, size);
    std::memcpy(area, text.data(), std::min(text.size(), size - 1));
}

// Hands back the creator that was set before, so a caller can restore it later. An id outside 1 to
// kMaxClassId stores nothing and gives an empty creator, the same answer as for a slot not yet
// filled.
ClassCreator SetClassCreator(std::uint8_t class_id, ClassCreator creator) {
    if (class_id < 1 || class_id > object::kMaxClassId) {
        return {};
    }
    return std::exchange(Creators()[class_id], creator);
}

// Gives a copy, so a later SetClassCreator does not alter a creator already fetched. Any hook in
// it may be null and has to be tested before use.
ClassCreator GetClassCreator(std::uint8_t class_id) {
    if (class_id < 1 || class_id > object::kMaxClassId) {
        return {};
    }
    return Creators()[class_id];
}

// Matches the word anywhere and in any case, so "OldLitter2" counts. Creation and deletion both
// use this test to choose between the litter count and the scenic value.
bool IsLitterName(std::string_view name) {
    const std::string lower = foundation::AsciiLowerText(name);
    return lower.find("litter") != std::string::npos;
}

void PostChangeState(World& world, std::int32_t receiver, std::int32_t state) {
    object::Message message;
    message.sender = -2;
    message.receiver = receiver;
    message.type = object::kChangeState;
    message.data = state;
    world.messages()->Post(message);
}

// The payload must be the structure that belongs to the class id in message.data, since it is cast
// without a check. A false result means that no object was made and no reply was posted.
bool World::CreateObjectFromMessage(const object::Message& message, const void* payload) {
    from_message_counter.Bump();
    if (message.data < 1 || message.data > object::kMaxClassId) {
        return false;
    }
    // The clock counts as running while the object is made. The earlier value is put back before
    // the result is tested, so a refused creation also leaves the pause as it was.
    const bool was_paused = std::exchange(clock.paused, false);
    object::Base* created = message.data == kSnootyStaffClass ? CreateSnootyStaff(payload)
                                                               : CreateObjectOfType(message.data, payload);
    clock.paused = was_paused;
    if (created == nullptr) {
        return false;
    }
    object::Message reply;
    reply.sender = -2;
    reply.receiver = message.sender;
    reply.type = kCreationReply;
    reply.data = created->id;
    messages()->Post(reply);
    return true;
}

// Class ids do not follow the order of the kinds, so the last argument gives the index into the
// kind tables: class 9 is staff kind 5, class 14 is performer kind 3. An id without a case gives
// null.
object::Base* World::CreateObjectOfType(std::int32_t class_id, const void* payload) {
    switch (class_id) {
    case 1: return CreateScenery(*static_cast<const SceneryCreation*>(payload));
    case 2: return CreateBuilding(*static_cast<const BuildingCreation*>(payload));
    case 3: return CreateGuest(*static_cast<const GuestCreation*>(payload));
    case 4: return CreateVehicle(*static_cast<const VehicleCreation*>(payload));
    case 5: return CreateTable(*static_cast<const TableCreation*>(payload));
    case 6: return CreateStaff(*static_cast<const StaffCreation*>(payload), 0);
    case 7: return CreateStaff(*static_cast<const StaffCreation*>(payload), 1);
    case 8: return CreateStaff(*static_cast<const StaffCreation*>(payload), 2);
    case 9: return CreateStaff(*static_cast<const StaffCreation*>(payload), 5);
    case 10: return CreateBuilder(*static_cast<const BuilderCreation*>(payload));
    case 11: return CreateStaff(*static_cast<const StaffCreation*>(payload), 3);
    case 12: return CreateStaff(*static_cast<const StaffCreation*>(payload), 4);
    case 13: return CreateShark(*static_cast<const SharkCreation*>(payload));
    case 14: return CreatePerformer(*static_cast<const PerformerCreation*>(payload), 3);
    case 15: return CreatePerformer(*static_cast<const PerformerCreation*>(payload), 1);
    case 16: return CreatePerformer(*static_cast<const PerformerCreation*>(payload), 0);
    case 17: return CreatePerformer(*static_cast<const PerformerCreation*>(payload), 4);
    case 18: return CreatePerformer(*static_cast<const PerformerCreation*>(payload), 5);
    case 20: return CreatePerformer(*static_cast<const PerformerCreation*>(payload), 2);
    default: return nullptr;
    }
}

object::Base* World::CreateScenery(const SceneryCreation& payload) {
    scenery_counter.Bump();
    const std::string key = AreaText(payload.type_key, kSceneryTextBytes);
    const std::string name = AreaText(payload.name, kSceneryTextBytes);
    if (IsLitterName(name)) {
        // The limit is tested before anything is created or counted, so a refusal leaves the
        // litter count alone and the sender gets no reply.
        if (litter >= kLitterLimit) {
            return nullptr;
        }
        ++litter;
    } else {
        const content::WorldParams& table = *params();
        // The rating is found by the type key, while the choice between litter and scenery above
        // went by the name.
        scenic_value += table.GetSceneryDef(table.GetSceneryId(key)).rating;
    }
    object::Base* scenery = objects()->Create(key.c_str(), object::kSceneryClass);
    scenery->SetType(object::kSceneryClass);
    scenery->SetState(0);
    SetUp(*this, *scenery, object::kSceneryClass, &payload);
    const object::WorldPoint top = grid()->TileTopPoint(static_cast<std::uint32_t>(payload.column),
                                                         static_cast<std::uint32_t>(payload.row));
    // The casts through int32 drop the fraction toward zero, so a coordinate of 10.75 becomes
    // 10.0. The hook has already run and did not see this position.
    scenery->SetPosition(static_cast<float>(static_cast<std::int32_t>(top.x)),
                         static_cast<float>(static_cast<std::int32_t>(top.y)),
                         static_cast<float>(static_cast<std::int32_t>(top.z)));
    PostChangeState(*this, scenery->id, 1);
    return scenery;
}

object::Base* World::CreateBuilding(const BuildingCreation& payload) {
    building_counter.Bump();
    const std::string key = AreaText(payload.key, kCreationKeyBytes);
    (void)params()->GetBuildingId(key);
    object::Base* building = objects()->Create(key.c_str(), object::kBuildingClass);
    building->SetType(object::kBuildingClass);
    building->SetState(0);
    const object::WorldPoint corner = grid()->TileToWorld(static_cast<std::uint32_t>(payload.column),
                                                           static_cast<std::uint32_t>(payload.row), 1);
    // The building is placed before its hook runs, unlike scenery and tables, so the hook can rely
    // on the final position.
    building->SetPosition(corner.x, corner.y, corner.z);
    SetUp(*this, *building, object::kBuildingClass, &payload);
    PostChangeState(*this, building->id, 1);
    ++buildings;
    objects()->SortNewestBuilding();
    return building;
}

object::Base* World::CreateGuest(const GuestCreation& payload) {
    guest_counter.Bump();
    const std::string key = AreaText(payload.key, kCreationKeyBytes);
    (void)params()->GetGuestId(key);
    object::Base* guest = objects()->Create(key.c_str(), object::kGuestClass);
    guest->SetType(object::kGuestClass);
    SetUp(*this, *guest, object::kGuestClass, &payload);
    PostChangeState(*this, guest->id, 0);
    object::Message first;
    first.sender = -2;
    first.receiver = guest->id;
    first.type = kFirstGuestMessage;
    // Scales the draw so that 0 gives no delay and 32767 gives 2.0, which spreads this first
    // message over guests created together.
    const float delay = static_cast<float>(static_cast<double>(foundation::GameRand()) / 32767.0 * 2.0);
    messages()->PostDelayed(first, delay);
    ++guests;
    return guest;
}

object::Base* World::CreateVehicle(const VehicleCreation& payload) {
    vehicle_counter.Bump();
    const std::string key = AreaText(payload.key, kCreationKeyBytes);
    (void)params()->GetVehicleId(key);
    object::Base* vehicle = objects()->Create(key.c_str(), kVehicleClass);
    vehicle->SetType(kVehicleClass);
    // A vehicle is put in state 1 directly and is then also sent a change to state 1; scenery and
    // buildings start in 0 and reach 1 by the message.
    vehicle->SetState(1);
    SetUp(*this, *vehicle, kVehicleClass, &payload);
    PostChangeState(*this, vehicle->id, 1);
    return vehicle;
}

object::Base* World::CreateTable(const TableCreation& payload) {
    table_counter.Bump();
    const std::string key = AreaText(payload.key, kCreationKeyBytes);
    (void)params()->GetTableId(key);
    object::Base* table = objects()->Create(key.c_str(), kTableClass);
    table->SetType(kTableClass);
    SetUp(*this, *table, kTableClass, &payload);
    // The payload's coordinates are applied after the hook, so they are the ones that stand.
    table->SetPositionXYZ(payload.x, payload.y, payload.z);
    PostChangeState(*this, table->id, 1);
    return table;
}

object::Base* World::CreateStaff(const StaffCreation& payload, std::int32_t kind) {
    const auto index = static_cast<std::size_t>(kind);
    staff_counters[index].Bump();
    const std::string key = AreaText(payload.key, kCreationKeyBytes);
    (void)params()->GetStaffId(key);
    const std::uint8_t class_id = kStaffKindClasses[index];
    object::Base* staff = objects()->Create(key.c_str(), class_id);
    staff->SetType(class_id);
    // Kind 1 starts in state 1 and the other kinds in 0, yet the message posted below asks for
    // state 1 whatever the kind.
    staff->SetState(kStaffKindStates[index]);
    SetUp(*this, *staff, class_id, &payload);
    PostChangeState(*this, staff->id, 1);
    return staff;
}

object::Base* World::CreateBuilder(const BuilderCreation& payload) {
    builder_counter.Bump();
    const std::string key = AreaText(payload.key, kCreationKeyBytes);
    (void)params()->GetStaffId(key);
    object::Base* builder = objects()->Create(key.c_str(), kBuilderClass);
    builder->SetType(kBuilderClass);
    builder->SetState(0);
    SetUp(*this, *builder, kBuilderClass, &payload);
    PostChangeState(*this, builder->id, 1);
    return builder;
}

// Reads the same payload structure as the other staff, but bumps no counter and posts no change of
// state, so the object stays in state 0 unless its hook changes that.
object::Base* World::CreateSnootyStaff(const void* payload) {
    const auto& staff_payload = *static_cast<const StaffCreation*>(payload);
    const std::string key = AreaText(staff_payload.key, kCreationKeyBytes);
    object::Base* staff = objects()->Create(key.c_str(), kSnootyStaffClass);
    staff->SetType(kSnootyStaffClass);
    staff->SetState(0);
    SetUp(*this, *staff, kSnootyStaffClass, payload);
    return staff;
}

object::Base* World::CreateShark(const SharkCreation& payload) {
    shark_counter.Bump();
    const std::string key = AreaText(payload.key, kCreationKeyBytes);
    object::Base* shark = objects()->Create(key.c_str(), kSharkClass);
    shark->SetType(kSharkClass);
    shark->SetState(0);
    SetUp(*this, *shark, kSharkClass, &payload);
    PostChangeState(*this, shark->id, 1);
    return shark;
}

// The kind must be 0 to 5, as it indexes three tables unchecked. The payload is used by the hook
// alone.
object::Base* World::CreatePerformer(const PerformerCreation& payload, std::int32_t kind) {
    const auto index = static_cast<std::size_t>(kind);
    performer_counters[index].Bump();
    const std::uint8_t class_id = kPerformerKindClasses[index];
    object::Base* performer = objects()->Create(kPerformerNames[index], class_id);
    performer->SetType(class_id);
    performer->SetState(0);
    SetUp(*this, *performer, class_id, &payload);
    PostChangeState(*this, performer->id, 1);
    return performer;
}

}  // namespace tdm::world
