// Every fake of the managers' services, installed in the game context for
// the fixture's life; the pointers found there before are put back after.
// Use `without_gui` to leave the GUI slot empty (no GUI manager).
#pragma once

#include "world/fakes/FakeManagerBuildings.h"
#include "world/fakes/FakeManagerGui.h"
#include "world/fakes/FakeManagerGuests.h"
#include "world/fakes/FakeManagerProviders.h"
#include "world/fakes/FakeManagerScenery.h"
#include "world/fakes/FakeManagerWorld.h"

namespace tdm::world::fakes {

class ManagerFakes {
public:
    explicit ManagerFakes(bool with_gui = true)
        : previous_world_(SetManagerWorld(&world)),
          previous_gui_(SetManagerGui(with_gui ? &gui : nullptr)),
          previous_buildings_(SetManagerBuildings(&buildings)),
          previous_scenery_(SetManagerScenery(&scenery)),
          previous_guests_(SetManagerGuests(&guests)),
          previous_providers_(SetManagerProviders(&providers)) {}
    ~ManagerFakes() {
        SetManagerWorld(previous_world_);
        SetManagerGui(previous_gui_);
        SetManagerBuildings(previous_buildings_);
        SetManagerScenery(previous_scenery_);
        SetManagerGuests(previous_guests_);
        SetManagerProviders(previous_providers_);
    }
    ManagerFakes(const ManagerFakes&) = delete;
    ManagerFakes& operator=(const ManagerFakes&) = delete;

    FakeManagerWorld world;
    FakeManagerGui gui;
    FakeManagerBuildings buildings;
    FakeManagerScenery scenery;
    FakeManagerGuests guests;
    FakeManagerProviders providers;

private:
    ManagerWorld* previous_world_;
    ManagerGui* previous_gui_;
    ManagerBuildings* previous_buildings_;
    ManagerScenery* previous_scenery_;
    ManagerGuests* previous_guests_;
    ManagerProviders* previous_providers_;
};

}  // namespace tdm::world::fakes
