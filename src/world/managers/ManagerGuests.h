// What the managers ask of a guest (class id 3): its guest type and how
// happy it is. The guest code stores its implementation in the game context's
// managerServices.guests slot; every call takes an object of class id 3.
#pragma once

#include <cstdint>

namespace tdm::object {
struct Base;
}

namespace tdm::world {

class ManagerGuests {
public:
    virtual ~ManagerGuests() = default;

    // The id (slot) of the guest's guest type.
    virtual std::int32_t GuestTypeId(const object::Base& guest) const = 0;
    virtual float Happiness(const object::Base& guest) const = 0;
    // The guest left the island unhappy.
    virtual bool LeftUnhappy(const object::Base& guest) const = 0;
};

ManagerGuests* GetManagerGuests();
ManagerGuests* SetManagerGuests(ManagerGuests* services);

}  // namespace tdm::world
