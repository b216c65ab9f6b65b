// The "performer" record of a performer's save entry, which "moving",
// "base" and "sprite" follow. The six classes share its form: the common
// part (action_state, performer_type, owner), then finished, then the
// members their class has, in this order:
//
//   class         id  contestant  action_point  attached
//   cabaret       14  -           -             -
//   singer        15  -           x, y, z       its own sprite (kept)
//   weightlifter  16  -           x, y, z       a sprite made by its name
//   catwalk       17  -           x, y, z       -
//   wettshirt     18  yes         x, y, z       -
//   aerobic       20  -           x, y, z       -
//
// "attached" is written only while the performer has an attached sprite;
// reading it when missing keeps the sprite the performer was made with. A
// singer without a sprite of its own fails with "performer.attached: no
// sprite <name>".
//
// Messages and value forms are those of the entry writer and reader; only
// the first error of an entry stays. Main thread only.
#pragma once

namespace tdm::object {
struct Base;
class ObjectStateWriter;
class ObjectStateReader;
}  // namespace tdm::object

namespace tdm::building {

// The record of a performer of any of the six classes (its class id picks
// the members); another object ends the program (FatalInvariant
// "building.performer-record").
void WritePerformerState(const object::Base& performer, object::ObjectStateWriter& writer);
void ReadPerformerState(object::Base& performer, object::ObjectStateReader& reader);

// Fills the record rows of classes 14-18 and 20: "performer", "moving",
// "base", "sprite".
void InstallPerformerRecordRows();

}  // namespace tdm::building
