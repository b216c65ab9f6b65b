// The spawning and removal commands: buildings, builders, staff members,
// performers and guests put into the running world and taken out again.
#include <algorithm>
#include <array>
#include <cstring>

#include "building/Building.h"
#include "content/WorldParams.h"
#include "context/GameContext.h"
#include "foundation/AsciiCase.h"
#include "foundation/Log.h"
#include "harness/world/ArgumentReaders.h"
#include "harness/world/WorldCommand.h"
#include "harness/world/WorldCommands_internal.h"
#include "object/Manager.h"
#include "staff/ConstructionManager.h"
#include "staff/Staff.h"
#include "staff/StaffKinds.h"
#include "world/World.h"
#include "world/WorldCreation.h"

namespace tdm::test::world_commands {

namespace {

// Bounds the guests already present plus those asked for: with 1400 in the world, 100 more are
// accepted and 101 are refused.
constexpr std::size_t kGuestLimit = 1500;
// The length of "builder": a shorter key cannot contain that word, so it is passed over before the
// text search.
constexpr std::size_t kBuilderKeyShortest = 7;

// `name` is what the command's argument must match, `key` picks the staff definition, and
// `class_id` is the object type handed to the world and checked on the result.
struct SpawnStaffRow {
    std::string_view name;
    std::string_view key;
    std::uint8_t class_id;
};

// Names are matched byte for byte, while keys are compared with the definitions ignoring ASCII
// case.
constexpr std::array<SpawnStaffRow, 6> kSpawnStaff{{
    {"ServiceStaff", "BAR_M", 6},
    {"Lifeguard", "LIFEG_M", 7},
    {"Mechanic", "MECHANIC", 8},
    {"Cleaner", "CLEANER", 11},
    {"SecurityGuard", "SECURITYGUARD", 12},
    {"Rep", "REP_M", 9},
}};

// Performers need no definition key; the class id alone selects what is created.
struct PerformerRow {
    std::string_view name;
    std::uint8_t class_id;
};

constexpr std::array<PerformerRow, 6> kPerformers{{
    {"WeightLifter", 16},
    {"Singer", 15},
    {"Aerobic", 20},
    {"Cabaret", 14},
    {"Catwalk", 17},
    {"WetTShirt", 18},
}};

// The last row of a table whose name is `name`, byte for byte.
template <typename Row, std::size_t N>
const Row* LastRowNamed(const std::array<Row, N>& rows, std::string_view name) {
    // The scan runs to the end, so a later duplicate would win. The result points into the
    // caller's table, which must outlive it, and is null when no name matches.
    const Row* found = nullptr;
    for (const Row& row : rows) {
        if (row.name == name) {
            found = &row;
        }
    }
    return found;
}

// A template because the creation payloads are separate types; it needs only their x, y and z.
// Each call asks for a new random point.
template <typename Payload>
void TakeWalkPoint(Payload& payload) {
    const object::WorldPoint point = world::World::RandomWalkPoint();
    payload.x = point.x;
    payload.y = point.y;
    payload.z = point.z;
}

// Reads x and y as world positions into the payload (z 0).
template <typename Payload>
bool TakePoint(Payload& payload, const std::string& x, const std::string& y) {
    // If y does not read, x may already be stored, so a caller must drop the payload when this
    // returns false.
    payload.z = 0.0f;
    return ParseFloatToken(x, payload.x) && ParseFloatToken(y, payload.y);
}

// The optional id argument of the removals, read straight into the
// remembered id; false for more than one argument or an id that does not read.
bool TakeRememberedId(const Args& args, void (*remember)(std::int32_t id)) {
    // With no argument `remember` is not called and the earlier id stays in force. An id that
    // reads is remembered at once, before anyone knows whether such an object exists.
    std::int32_t id = 0;
    if (args.size() > 1 || (args.size() == 1 && !ParseIntToken(args[0], id))) {
        return false;
    }
    if (args.size() == 1) {
        remember(id);
    }
    return true;
}

}  // namespace

// Takes a name, x, y and an optional fourth word that must be "user". As in the other commands
// here, false means the arguments were not accepted, while true means the command was handled,
// even if nothing was created.
bool SpawnBuildingCommand(const Args& args) {
    std::int32_t x = 0;
    std::int32_t y = 0;
    if ((args.size() != 3 && args.size() != 4) || (args.size() == 4 && args[3] != "user") ||
        !ParseIntToken(args[1], x) || !ParseIntToken(args[2], y)) {
        return false;
    }
    object::Base* object = SpawnBuilding(args[0], x, y, 0);
    if (object == nullptr) {
        return true;
    }
    // The flag is set on the finished building, so the creation itself runs without it.
    if (args.size() == 4) {
        static_cast<building::Building*>(object)->built_by_user = true;
    }
    foundation::LogPrint("autotest: spawn-building %s id=%d", args[0].c_str(), object->id);
    return true;
}

// Works in a fixed order: construction jobs, then the building, then the totals, then the
// remembered id. Jobs are looked up by the building's id, so they are cleared while the building
// still exists.
bool RemoveBuilding(const Args& args) {
    if (!TakeRememberedId(args, &SetLastBuildingId)) {
        return false;
    }
    const std::int32_t id = LastBuildingId();
    object::Base* building = BuildingWithId(id);
    if (building == nullptr) {
        foundation::LogPrint("autotest: FAILED remove-building id=%d not found", id);
        return true;
    }
    std::int32_t jobs = 0;
    if (staff::ConstructionManager* construction = staff::ConstructionManager::Get()) {
        // One building can have several jobs, so removal repeats until none is found; the number
        // removed goes into the log.
        while (construction->FindJob(id) != nullptr) {
            construction->RemoveJob(id);
            ++jobs;
        }
        // Builders are assigned again only if a job was removed, as otherwise nothing about the
        // jobs has changed.
        if (jobs > 0) {
            (void)construction->AssignBuilders();
        }
    }
    // The totals are updated after the deletion so that they are worked out from the world without
    // this building. From here on only the saved `id` may be used, not the `building` pointer.
    DeleteNow(*building);
    TheWorld().UpdateBuildingTotals();
    // Forgetting the id means a later removal without an argument, or a spawned performer, does
    // not refer to the deleted building.
    SetLastBuildingId(-1);
    foundation::LogPrint("autotest: remove-building id=%d constructionJobsDeleted=%d", id, jobs);
    return true;
}

// Takes either no arguments, for a random walk point, or an x and y pair. The definition is found
// by searching the staff keys for "builder" in any letter case.
bool SpawnBuilder(const Args& args) {
    if (!args.empty() && args.size() != 2) {
        return false;
    }
    const content::WorldParams* params = content::WorldParams::Get();
    const std::string* key = nullptr;
    if (params != nullptr) {
        for (const content::StaffDefinition& definition : params->staff) {
            if (definition.key.size() >= kBuilderKeyShortest &&
                foundation::AsciiLowerText(definition.key).find("builder") != std::string::npos) {
                // There is no early exit, so the last matching definition is used. The pointer
                // refers to the key inside the world parameters, not to a copy.
                key = &definition.key;
            }
        }
    }
    if (key == nullptr) {
        foundation::LogPrint("autotest: FAILED spawn-builder no builder staff definition");
        return true;
    }
    world::BuilderCreation payload;
    world::CopyCreationText(payload.key, sizeof payload.key, *key);
    if (args.empty()) {
        TakeWalkPoint(payload);
    } else if (!TakePoint(payload, args[0], args[1])) {
        foundation::LogPrint("autotest: FAILED spawn-builder invalid arguments");
        return true;
    }
    // The new number is one above the highest in use, and gaps are not filled: builders 0 and 3
    // give 4, and a world without builders gives 0.
    std::int32_t number = 0;
    for (object::Base* object : game::GetObjectManager()->GetObjectsOfType(kBuilderClass)) {
        number = std::max(number, static_cast<staff::Builder*>(object)->number + 1);
    }
    payload.work_slot = number;
    object::Base* builder = TheWorld().CreateObjectOfType(kBuilderClass, &payload);
    // If creation returns null the log shows id=-1, and the previously remembered builder is kept.
    const std::int32_t id = builder != nullptr ? builder->id : -1;
    if (builder != nullptr) {
        SetLastBuilderId(id);
    }
    foundation::LogPrint("autotest: spawn-builder id=%d number=%d", id, number);
    return true;
}

bool RemoveBuilder(const Args& args) {
    if (!TakeRememberedId(args, &SetLastBuilderId)) {
        return false;
    }
    const std::int32_t wanted = LastBuilderId();
    // Picking any builder needs both no argument and no remembered id. An explicit -1 does not
    // count as that, and is searched for like any other id.
    const bool any = args.empty() && wanted < 0;
    object::Base* chosen = nullptr;
    // The loop does not stop at a match, so when any builder will do, the last one in the list is
    // taken.
    for (object::Base* builder : game::GetObjectManager()->GetObjectsOfType(kBuilderClass)) {
        if (any || builder->id == wanted) {
            chosen = builder;
        }
    }
    if (chosen == nullptr) {
        foundation::LogPrint("autotest: FAILED remove-builder id=%d not found", wanted);
        return true;
    }
    // The id is copied out first because the object must not be read after DeleteNow.
    const std::int32_t id = chosen->id;
    DeleteNow(*chosen);
    SetLastBuilderId(-1);
    foundation::LogPrint("autotest: remove-builder id=%d", id);
    return true;
}

// Takes a class name, optionally followed by x and y. The class must be in the table and its key
// must also exist among the loaded staff definitions.
bool SpawnStaff(const Args& args) {
    if (args.size() != 1 && args.size() != 3) {
        return false;
    }
    const SpawnStaffRow* row = LastRowNamed(kSpawnStaff, args[0]);
    const content::WorldParams* params = content::WorldParams::Get();
    // `known` stays false when the row or the parameters are null, so the single test after the
    // loop also guards every later use of `row`.
    bool known = false;
    if (row != nullptr && params != nullptr) {
        for (const content::StaffDefinition& definition : params->staff) {
            known = known || foundation::EqualsIgnoringAsciiCase(definition.key, row->key);
        }
    }
    if (!known) {
        foundation::LogPrint("autotest: FAILED spawn-staff no such class %s or staff definition", args[0].c_str());
        return true;
    }
    world::StaffCreation payload;
    world::CopyCreationText(payload.key, sizeof payload.key, row->key);
    if (args.size() == 1) {
        TakeWalkPoint(payload);
    } else if (!TakePoint(payload, args[1], args[2])) {
        foundation::LogPrint("autotest: FAILED spawn-staff invalid arguments");
        return true;
    }
    // Home 0 is requested here and compared with the created member's home below, as part of the
    // success test.
    payload.home_building = 0;
    object::Base* object = TheWorld().CreateObjectOfType(row->class_id, &payload);
    // A string_view need not end in a null character, which %s relies on, so the name is copied
    // into a string for the log.
    const std::string name(row->name);
    // Success needs an object of the requested type whose home is the one asked for; the type is
    // tested before the cast that reads the home.
    if (object != nullptr && object->type == row->class_id &&
        static_cast<staff::Staff*>(object)->home == payload.home_building) {
        foundation::LogPrint("autotest: spawn-staff %s id=%u type=%d state=%d", name.c_str(),
                             static_cast<unsigned>(object->id), row->class_id, static_cast<int>(object->state));
        return true;
    }
    // The failure log may be given an object of another type, so its home is read only for types 6
    // to 12, the range that covers the table's classes; otherwise -1 is printed.
    const bool is_staff = object != nullptr && object->type >= 6 && object->type <= 12;
    foundation::LogPrint("autotest: FAILED spawn-staff %s: object %p type %d home %d", name.c_str(),
                         static_cast<void*>(object), object != nullptr ? object->type : -1,
                         is_staff ? static_cast<staff::Staff*>(object)->home : -1);
    return true;
}

// Takes a class name and an optional id. Without an id the last member of the class is removed;
// with one, the member must belong to that class as well as match the id.
bool RemoveStaff(const Args& args) {
    std::int32_t id = 0;
    if ((args.size() != 1 && args.size() != 2) || (args.size() == 2 && !ParseIntToken(args[1], id))) {
        return false;
    }
    object::Base* chosen = nullptr;
    // An unknown class leaves `chosen` null, so it ends in the same failure message as a class
    // without a matching member.
    if (const StaffClassRow* row = FindStaffClass(args[0], false)) {
        for (object::Base* member : StaffOfClass(*row)) {
            if (args.size() == 1 || member->id == id) {
                chosen = member;
            }
        }
    }
    if (chosen == nullptr) {
        foundation::LogPrint("autotest: FAILED remove-staff %s: no such member", args[0].c_str());
        return true;
    }
    const std::int32_t removed = chosen->id;
    DeleteNow(*chosen);
    foundation::LogPrint("autotest: remove-staff %s id=%d", args[0].c_str(), removed);
    return true;
}

// Depends on an earlier step: the performer is tied to the remembered building, which must still
// exist and have events.
bool SpawnPerformer(const Args& args) {
    if (args.empty() || args.size() > 2) {
        return false;
    }
    const PerformerRow* row = LastRowNamed(kPerformers, args[0]);
    const std::int32_t building_id = LastBuildingId();
    // Casting a null pointer gives null, so a missing building is still caught by the test below.
    const auto* building = static_cast<building::Building*>(BuildingWithId(building_id));
    std::int32_t variant = 0;
    // A missing variant counts as read and stays 0; one that is given but does not read makes the
    // command fail.
    const bool variant_read = args.size() == 1 || ParseIntToken(args[1], variant);
    if (row == nullptr || !variant_read || building == nullptr || !building->events) {
        foundation::LogPrint(
            "autotest: FAILED spawn-performer no such class, bad variant or no building with events (id %d)",
            building_id);
        return true;
    }
    world::PerformerCreation payload;
    payload.variant = variant;
    TakeWalkPoint(payload);
    payload.building = building_id;
    object::Base* object = TheWorld().CreateObjectOfType(row->class_id, &payload);
    const std::string name(row->name);
    // A null object or one of another type goes to the failure branch, which prints type -1 for
    // null.
    if (object != nullptr && object->type == row->class_id) {
        foundation::LogPrint("autotest: spawn-performer %s id=%u type=%d variant=%d building=%d", name.c_str(),
                             static_cast<unsigned>(object->id), row->class_id, variant, building_id);
    } else {
        foundation::LogPrint("autotest: FAILED spawn-performer %s: object %p type %d", name.c_str(),
                             static_cast<void*>(object), object != nullptr ? object->type : -1);
    }
    return true;
}

// Takes one count, and 0 is valid: it adds nobody but still logs the current total.
bool SpawnGuests(const Args& args) {
    std::int32_t count = 0;
    const object::Manager* manager = game::GetObjectManager();
    // The sign is tested before the cast, since a negative count would become a huge unsigned
    // number. Reading the argument comes first, so `count` is set by the time it is added to the
    // present guests.
    if (args.size() != 1 || !ParseIntToken(args[0], count) || count < 0 ||
        static_cast<std::size_t>(count) + manager->guests().size() > kGuestLimit) {
        return false;
    }
    const content::WorldParams* params = content::WorldParams::Get();
    if (params == nullptr || params->guests.empty()) {
        foundation::LogPrint("autotest: FAILED spawn-guests no guest definitions");
        return true;
    }
    world::GuestCreation payload;
    // The first guest definition supplies the key for every guest spawned here.
    const std::string& key = params->guests.front().key;
    std::memcpy(payload.key, key.data(), std::min(key.size(), sizeof payload.key));
    // One payload is reused, and only its position is renewed, so each guest gets its own random
    // point.
    for (std::int32_t i = 0; i < count; ++i) {
        TakeWalkPoint(payload);
        (void)TheWorld().CreateObjectOfType(kGuestClass, &payload);
    }
    // `added` repeats the number asked for, while `guests` is read from the manager after the
    // loop, so a test can compare the two.
    foundation::LogPrint("autotest: spawn-guests added=%d guests=%d", count,
                         static_cast<int>(game::GetObjectManager()->guests().size()));
    return true;
}

}  // namespace tdm::test::world_commands
