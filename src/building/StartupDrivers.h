// The building unit's start-up steps that only install self-test drivers on
// named counters.
#pragma once

namespace tdm::building {

// The driver of "objects.building-serial-thought-fixture", which fills every
// building with numbered thoughts; true when the counter exists.
bool RegisterSerialThoughtFixture();

// The drivers of "objects.providers-rebuild", "objects.providers-is-slot-usable"
// and "objects.building-get-slot-price" (Providers::Install installs them
// with the providers' world part); true.
bool RegisterProviderTestDrives();

// The drive of "objects.table-draw.calls", which draws every table of the
// object manager a given number of times; true when the counter exists.
bool InstallTableDrawDrive();

// The drives of "objects.shark-spawn" (sharks asked of the world inside the
// map's event area) and "objects.shark-values" (the victim values and the
// eaten-guests text of the first shark against the first guest); true when
// both counters exist. InstallSharkClass installs them too.
bool InstallSharkTestDrivers();

}  // namespace tdm::building
