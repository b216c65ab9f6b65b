// What a building asks of the objects of the layers above it that it
// creates and keeps by id: its staff members (sacking, gender, a builder's
// number) and its tables (whether a guest sits at one). Each owner
// implements its interface and registers it while its classes are
// installed; a null slot means the service is absent and the building then
// skips the call (a table then counts as empty, a member as male with
// number 0). Main thread only.
#pragma once

#include <cstdint>

namespace tdm::object {
struct Base;
}

namespace tdm::building {

class BuildingStaff {
public:
    virtual ~BuildingStaff() = default;
    // Sacks the member (its severance and its leaving are the staff's).
    virtual void Sack(object::Base& member) = 0;
    // Whether the member's staff type is female.
    virtual bool IsFemale(const object::Base& member) const = 0;
    // A builder's number (its work slot); 0 for other members.
    virtual std::int32_t BuilderNumber(const object::Base& member) const = 0;
};

class BuildingTables {
public:
    virtual ~BuildingTables() = default;
    // Whether any chair of the table holds a guest.
    virtual bool AnyChairTaken(const object::Base& table) const = 0;
};

// The registered services, or null; each setter returns the one it replaced.
BuildingStaff* GetBuildingStaff();
BuildingStaff* SetBuildingStaff(BuildingStaff* services);
BuildingTables* GetBuildingTables();
BuildingTables* SetBuildingTables(BuildingTables* services);

}  // namespace tdm::building
