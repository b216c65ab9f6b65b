// The "table" record of a table's save entry, which "static", "base" and
// "sprite" follow: one chair object per chair of the table (seated,
// occupier, dir, position, waiting_for_waiter and, when the table's chairs
// have sprites, the chair's sprite record), then draw_waiter,
// waiter_serving, waiter_pos, waiter, waiter_ready, rotation, owner,
// serve_table, guests_removed and guests_added, then, for a table with
// plates, one plate object per chair (its sprite record, then draw).
//
// The chair count and whether chairs have sprites and the table has plates
// come from the table's catalogue entry: the reader takes them from the
// table it reads into, made from the same entry, so a missing chair or
// plate reads as zeros and elements past the table's chairs are not read.
//
// Messages and value forms are those of the entry writer and reader; only
// the first error of an entry stays. Main thread only.
#pragma once

namespace tdm::object {
class ObjectStateWriter;
class ObjectStateReader;
}  // namespace tdm::object

namespace tdm::building {

struct Furniture;

void WriteTableState(const Furniture& table, object::ObjectStateWriter& writer);
void ReadTableState(Furniture& table, object::ObjectStateReader& reader);

// Fills the record row of class 5: "table", "static", "base", "sprite".
void InstallTableRecordRow();

}  // namespace tdm::building
