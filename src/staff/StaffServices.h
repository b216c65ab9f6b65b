// What the staff ask of the layers above them and of the construction
// manager: the GUI manager's staff browsers and buttons and the builders'
// roll of the construction manager (the staff play and turn their sprites
// through the sprite instances themselves). Each owner implements its
// interface and registers it here while it exists; a null slot means the
// service is absent and the staff member skips the call (a headless run has
// no GUI manager). Shared fakes for
// tests: tests/staff/fakes/. Main thread only.
#pragma once

#include <cstdint>
#include <string_view>

#include "object/WorldPoint.h"

namespace tdm::staff {

// The staff browsers of the GUI manager, one per working kind, named by the
// kind's class id: 7 lifeguards, 8 mechanics, 9 reps, 10 builders, 11
// cleaners, 12 security guards.
class StaffGui {
public:
    virtual ~StaffGui() = default;
    // Switches the browser of `browser_kind` to its list tab (`list` 1) or
    // back to its hire tab (0), and updates its hire buttons.
    virtual void SelectStaffTab(std::int32_t browser_kind, std::int32_t list) = 0;
    // Sets the value of the buttons bound to a GUI action name (a staff
    // icon's flashing: 0 stops it).
    virtual void SetButtonValue(const char* action, std::int32_t value) = 0;
    // Sends a value to the dialog of that name (a kind's dialog: 2 opens it
    // on the selected member).
    virtual void SendToDialog(const char* dialog, std::int32_t value) = 0;
};

// The construction manager's roll of the builders that work its sites.
class BuilderRoll {
public:
    virtual ~BuilderRoll() = default;
    // Forgets the builder: it leaves its site and is assigned no more work.
    virtual void RemoveBuilder(std::int32_t builder_id) = 0;
    // Puts the builder on the roll when it starts working.
    virtual void AddBuilder(std::int32_t builder_id) = 0;
    // The player sends the builder to a building: -1 when the building takes
    // no more builders, 0 or another job value otherwise.
    virtual std::int32_t AssignBuilderManually(std::int32_t builder_id, std::int32_t building_id) = 0;
    // Shares the available builders out over the open sites again; false on
    // a broken roll or job.
    virtual bool AssignBuilders() = 0;
    // Frees the builder's place in its job (its count and work points);
    // false on a broken roll.
    virtual bool BuilderFreeBuilderOfJob(std::int32_t builder_id) = 0;
};

// The registered services, or null; each setter returns the one it replaced.
StaffGui* GetStaffGui();
StaffGui* SetStaffGui(StaffGui* services);
BuilderRoll* GetBuilderRoll();
BuilderRoll* SetBuilderRoll(BuilderRoll* services);

}  // namespace tdm::staff
