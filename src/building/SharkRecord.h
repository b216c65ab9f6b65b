// The "shark" record of a shark's save entry (kind "animal"), which
// "moving", "base" and "sprite" follow: alert_range, sniff_range,
// swim_rect (its four bounds in their stored order, one element per
// write), action_state, victim (-1 for none), guests_eaten and owner.
//
// Messages and value forms are those of the entry writer and reader; only
// the first error of an entry stays. Main thread only.
#pragma once

namespace tdm::object {
class ObjectStateWriter;
class ObjectStateReader;
}  // namespace tdm::object

namespace tdm::building {

struct Shark;

void WriteSharkState(const Shark& shark, object::ObjectStateWriter& writer);
void ReadSharkState(Shark& shark, object::ObjectStateReader& reader);

// Fills the record row of class 13: "shark", "moving", "base", "sprite".
void InstallSharkRecordRow();

}  // namespace tdm::building
