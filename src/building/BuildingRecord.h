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
// The event slots ("events", only when the building has them), the thoughts
// (always, [] for none) and the queue ("queue", only with a queue; its tail
// and, for a laid-out queue, its QueuePointCount standing points) are
// written from the live structures. Reading parses each into its transfer
// record (BuildingTransferRecords.h) and hands it to the load callback of
// the entry (restore_building_events, _thoughts, _queue), only while no
// error stands; a missing or null "events" or "queue" hands on nothing, a
// missing or null "thoughts" an empty list. Event keys go through the
// contexts' event_key and event_index. A queue whose guests and commodities
// differ in length or outnumber its max_length is refused ("<n> guests, <m>
// commodities for max_length <l>"), as the queue indexes them together.
//
// Messages and value forms are those of the entry writer and reader; only
// the first error of an entry stays. Main thread only.
#pragma once

#include <string_view>

namespace tdm::object {
class ObjectStateWriter;
class ObjectStateReader;
}  // namespace tdm::object

namespace tdm::building {

struct Building;

void WriteBuildingState(const Building& building, object::ObjectStateWriter& writer);
void ReadBuildingState(Building& building, object::ObjectStateReader& reader);

// The three sub-records at their labels ("building.events",
// "building.thoughts", "building.queue"); the building record's table calls
// them in that order after the construction flags.
void WriteBuildingEvents(object::ObjectStateWriter& writer, std::string_view label, const Building& building);
void WriteBuildingThoughts(object::ObjectStateWriter& writer, std::string_view label, const Building& building);
void WriteBuildingQueue(object::ObjectStateWriter& writer, std::string_view label, const Building& building);
void ReadBuildingEvents(object::ObjectStateReader& reader, std::string_view label, Building& building);
void ReadBuildingThoughts(object::ObjectStateReader& reader, std::string_view label, Building& building);
void ReadBuildingQueue(object::ObjectStateReader& reader, std::string_view label, Building& building);

// Fills the record row of class 2: "building", "static", "base", "sprite".
void InstallBuildingRecordRow();

}  // namespace tdm::building
