// The "static" record of every prop's save entry (scenery, buildings,
// tables): grid_w and grid_h (bytes, written as numbers), then the flags
// cleaner_claimed, mechanic_claimed, called_cleaning, called_repairing,
// urgent_cleaning and urgent_repairing. It follows the class's own record
// and comes before "base".
//
// Messages and value forms are those of the entry writer and reader; only
// the first error of an entry stays. Main thread only.
#pragma once

namespace tdm::object {

struct Prop;
class ObjectStateWriter;
class ObjectStateReader;

void WriteStaticState(const Prop& prop, ObjectStateWriter& writer);
void ReadStaticState(Prop& prop, ObjectStateReader& reader);

// The static record followed by the base and sprite records, as the record
// rows of the prop classes end.
void WriteStaticAndBase(const Prop& prop, ObjectStateWriter& writer);
void ReadStaticAndBase(Prop& prop, ObjectStateReader& reader);

}  // namespace tdm::object
