// What the managers ask of scenery (class id 1): its `vandalised` flag and
// the "water" flag of its scenery catalogue entry (a plant to water). The
// scenery code stores its implementation in the game context's
// managerServices.scenery slot; every call takes an object of class id 1.
#pragma once

namespace tdm::object {
struct Base;
}

namespace tdm::world {

class ManagerScenery {
public:
    virtual ~ManagerScenery() = default;

    virtual bool IsVandalised(const object::Base& scenery) const = 0;
    virtual void SetVandalised(object::Base& scenery, bool vandalised) = 0;
    // The scenery's catalogue entry has the "water" flag.
    virtual bool NeedsWatering(const object::Base& scenery) const = 0;
};

ManagerScenery* GetManagerScenery();
ManagerScenery* SetManagerScenery(ManagerScenery* services);

}  // namespace tdm::world
