// The "building" record of a building's save entry, which "static", "base"
// and "sprite" follow (the entry's "dir" holds the rotation): staff and
// non-serving staff, its points, counts, vehicles, lights, ball, opening,
// commodities, finances, wear and repair, power, flags, tables, burn limbo,
// screen geometry, sound, the sprite records of its animation sprites and
// of its construction sprite when it has one, the construction flags, its
// event slots, thoughts and queue, its loungers, influence area and
// animation time. Enumerated members ("open_status", "repair_state") are
// written by name, "beer" as the beers catalogue key (null for none).
//
// The construction flags are the write context's answers for the
// building's id (false without a predicate); reading, they only decide the
// burn flag: neither flag and no burn limbo burns the building in.
//
// The event slots, thoughts and queue are written and restored by the
// building's own saved-record code (Building::WriteSavedRecords,
// Building::RestoreSavedRecords), and only while no error stands; its
// messages keep their own labels.
//
// Messages and value forms are those of the entry writer and reader; only
// the first error of an entry stays. Main thread only.
#pragma once

namespace tdm::object {
class ObjectStateWriter;
class ObjectStateReader;
}  // namespace tdm::object

namespace tdm::building {

struct Building;

void WriteBuildingState(const Building& building, object::ObjectStateWriter& writer);
void ReadBuildingState(Building& building, object::ObjectStateReader& reader);

// Fills the record row of class 2: "building", "static", "base", "sprite".
void InstallBuildingRecordRow();

}  // namespace tdm::building
