// The twenty object classes by class id, as a type list for the tests of
// bare objects and of the object checks.
#pragma once

#include "building/Building.h"
#include "building/EnsembleShow.h"
#include "building/Performer.h"
#include "building/Scenery.h"
#include "building/Shark.h"
#include "building/Table.h"
#include "building/Vehicle.h"
#include "guest/Guest.h"
#include "staff/StaffKinds.h"

namespace tdm::savegame::test {

template <typename... T>
struct ClassList {};

using AllClasses = ClassList<building::Scenery, building::Building, guest::Guest, building::Vehicle,
                             building::Furniture, staff::ServiceStaff, staff::Lifeguard, staff::Mechanic,
                             staff::Rep, staff::Builder, staff::Cleaner, staff::SecurityGuard,
                             building::Shark, building::Cabaret, building::Singer, building::WeightLifter,
                             building::Catwalk, building::WetTShirt, staff::SnootyStaff, building::Aerobic>;

}  // namespace tdm::savegame::test
