/*
 * Binds each staff kind's class id to a factory and a set-up function through one table, which
 * InstallStaffClasses walks to fill the object and world registries. A member is thus built from
 * its key alone, and its place and home come later, when the set-up function reads the creation
 * payload. The same install call hands the buildings one shared adapter that turns their generic
 * object references back into staff.
 */
#include "staff/StaffClasses.h"

#include <memory>

#include "building/BuildingStaffServices.h"
#include "content/StaffDefinition.h"
#include "object/Manager.h"
#include "staff/Staff.h"
#include "staff/StaffKinds.h"
#include "staff/StaffRecords.h"
#include "world/World.h"
#include "world/WorldCreation.h"

namespace tdm::staff {

namespace {

// Gives every kind's constructor the same plain function signature, so its address can stand in
// the table as an ObjectFactory.
template <typename Kind>
std::unique_ptr<object::Base> Make(const char* key) {
    return std::make_unique<Kind>(key);
}

// Service staff, lifeguards, mechanics, reps, cleaners, security guards and
// snooty staff.
void SetUpMember(world::World&, object::Base& object, const void* payload) {
    Staff* staff = AsStaff(&object);
    if (staff == nullptr || payload == nullptr) {
        return;
    }
    // The cast is unchecked: the payload's real type must be the one this class id's set-up
    // function expects, StaffCreation here and BuilderCreation for builders.
    const auto& creation = *static_cast<const world::StaffCreation*>(payload);
    staff->Teleport(creation.x, creation.y, creation.z);
    staff->SetHome(creation.home_building);
}

void SetUpBuilder(world::World&, object::Base& object, const void* payload) {
    auto* builder = dynamic_cast<Builder*>(&object);
    if (builder == nullptr || payload == nullptr) {
        return;
    }
    const auto& creation = *static_cast<const world::BuilderCreation*>(payload);
    builder->Teleport(creation.x, creation.y, creation.z);
    builder->home_point = {creation.x, creation.y, creation.z};
    builder->SetHome(creation.home_building);
    builder->SetWorkSlot(creation.work_slot);
}

// What the buildings ask of the members they keep by id.
class StaffForBuildings final : public building::BuildingStaff {
public:
    void Sack(object::Base& member) override {
        if (Staff* staff = AsStaff(&member); staff != nullptr) {
            staff->Sack();
        }
    }
    bool IsFemale(const object::Base& member) const override {
        // A member that is no staff, or has no definition yet, counts as not female.
        const Staff* staff = AsStaff(&member);
        return staff != nullptr && staff->definition != nullptr && staff->definition->female != 0;
    }
    std::int32_t BuilderNumber(const object::Base& member) const override {
        const auto* builder = dynamic_cast<const Builder*>(&member);
        return builder != nullptr ? builder->number : 0;
    }
};

// The buildings receive this object's address, so it needs static storage.
StaffForBuildings g_for_buildings;

struct ClassRow {
    std::uint8_t class_id;
    object::ObjectFactory factory;
    void (*set_up)(world::World&, object::Base&, const void*);
};

constexpr ClassRow kClasses[] = {
    {kServiceStaffClass, &Make<ServiceStaff>, &SetUpMember},
    {kLifeguardClass, &Make<Lifeguard>, &SetUpMember},
    {kMechanicClass, &Make<Mechanic>, &SetUpMember},
    {kRepClass, &Make<Rep>, &SetUpMember},
    {kBuilderClass, &Make<Builder>, &SetUpBuilder},
    {kCleanerClass, &Make<Cleaner>, &SetUpMember},
    {kSecurityGuardClass, &Make<SecurityGuard>, &SetUpMember},
    {kSnootyStaffClass, &Make<SnootyStaff>, &SetUpMember},
};

}  // namespace

void InstallStaffClasses() {
    for (const ClassRow& row : kClasses) {
        object::SetObjectFactory(row.class_id, row.factory);
        // The creator is fetched, changed and stored back, so that its other fields keep what was
        // set before.
        world::ClassCreator creator = world::GetClassCreator(row.class_id);
        creator.set_up = row.set_up;
        world::SetClassCreator(row.class_id, creator);
    }
    building::SetBuildingStaff(&g_for_buildings);
    InstallStaffRecordRows();
    InstallMarkerBracket();
}

}  // namespace tdm::staff
