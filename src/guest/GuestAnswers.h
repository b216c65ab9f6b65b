// The guests' answers to what the layers below them ask of a guest: the
// managers (ManagerGuests), the world script (WorldScriptObjects, which also
// reads buildings), the tables (TableGuests), the vehicles (VehicleGuests)
// and the benches and loungers (SceneryPeople).
//
// Each answer forwards to the guest's (or the building's) own members and
// methods; an object of another class answers as the interface's null slot
// would (0, false, null). Main thread only.
#pragma once

namespace tdm::guest {

// Puts the five answers in their slots (once at start-up; again is harmless).
void InstallGuestAnswers();

}  // namespace tdm::guest
