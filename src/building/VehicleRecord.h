// The "vehicle" record of a vehicle's save entry, which "moving", "base" and
// "sprite" follow: the guests aboard (300 ids), the ride's timing, owner,
// destroy and unload points, turning area, the 64 way points, roaming and
// fishing points, the turn animation, the ride's circuit points, the
// sprites of the five extra slots that hold one (in the slot order wake,
// coach, rod 1, rod 2, driver), the vehicle type (by name), the door
// animation, the ferry's entry and exit geometry and the grid position.
//
// A jet ski's or speedboat's circuit is not saved: after the record is
// read, RestoreVehicleCircuit takes its point count and points from the
// load callbacks (circuit = vehicle type).
//
// Messages and value forms are those of the entry writer and reader; only
// the first error of an entry stays. Main thread only.
#pragma once

namespace tdm::object {
class ObjectStateWriter;
class ObjectStateReader;
}  // namespace tdm::object

namespace tdm::building {

struct Vehicle;

void WriteVehicleState(const Vehicle& vehicle, object::ObjectStateWriter& writer);
void ReadVehicleState(Vehicle& vehicle, object::ObjectStateReader& reader);
// For types 0 and 1: the circuit of that number through callbacks 3 and 4;
// other types keep theirs.
void RestoreVehicleCircuit(Vehicle& vehicle, object::ObjectStateReader& reader);

// Fills the record row of class 4: "vehicle", "moving", "base", "sprite".
void InstallVehicleRecordRow();

}  // namespace tdm::building
