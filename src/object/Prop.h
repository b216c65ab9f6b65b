// The static-object base of buildings, scenery and furniture: objects that
// stand still on the island grid and occupy a rectangle of its cells.
//
// Prop adds to Base the footprint size in cells and the six job flags
// through which the cleaning and repair managers, the staff and the player's
// call-cleaner and call-repair commands coordinate the work on one object.
// State 4 of a prop counts as a taken cleaning and repair job whatever the
// flags say (the subclasses give state 4 its meaning: a scenery in use).
//
// The fields' names are the keys of the save document's `static` record. The
// classes above call Prop::Update and Prop::ReceiveMessage for what they do
// not handle themselves. Main thread only.
#pragma once

#include <cstdint>

#include "object/Base.h"

namespace tdm::object {

// A message type that props swallow.
inline constexpr std::int32_t kPropSwallowedMessage = 108;
// The object state that counts as a taken cleaning and repair job.
inline constexpr std::uint32_t kPropInUseState = 4;

struct Prop : Base {
    // Constructs the Base part with the name; all eight fields are 0.
    explicit Prop(const char* name);
    // A bare object (kBare): the default member values only; no counter,
    // draw, lookup or registration. Its destructor frees its own members only.
    explicit Prop(BareTag tag);

    // Clears debug_break and returns true.
    bool Update() override;
    // Type 108 is swallowed (false); everything else goes to ReceiveCommon,
    // whose answer is returned.
    bool ReceiveMessage(const Message& message) override;

    // The object is in state 4 or the flag is set.
    bool IsCleaningAssigned();
    bool IsRepairAssigned();

    void SetGridWidth(std::uint8_t value);
    void SetGridHeight(std::uint8_t value);
    void SetCleaningAssigned(bool flag);
    void SetRepairAssigned(bool flag);
    void SetRepairCalled(bool flag);
    void SetCleaningOrdered(bool flag);
    void SetRepairOrdered(bool flag);

    // Appends the id to the object-id list of every footprint cell but the
    // cell of its own tile (which SetPosition keeps): grid_w rows walked
    // towards direction 6, grid_h cells each towards direction 0, from the
    // own tile. Duplicates are not checked. Nothing without a grid.
    void RegisterFootprintCells();

    std::uint8_t grid_w = 0;  // rows of the footprint walk
    std::uint8_t grid_h = 0;  // cells in each row
    bool cleaner_claimed = false;
    bool mechanic_claimed = false;
    bool called_cleaning = false;  // no setter: the subclasses write it when they post a cleaning job
    bool called_repairing = false;
    bool urgent_cleaning = false;
    bool urgent_repairing = false;
};

// The prop behind an object: objects of class id 1 (scenery) and 2
// (building) are props; null for every other object, for an object of those
// classes that is not a prop, and for null.
Prop* AsProp(Base* object);

}  // namespace tdm::object
