// The "scenery" record of a scenery object's save entry, which "static",
// "base" and "sprite" follow: attached_guests (the ids on its two places,
// -1 for none), items, attached_count, max_attached, free_seat,
// vandalised, repair_state, flash_light, pre_vandalism_anim, reburn_rect
// and screen_rect (rectangles of four 32-bit values), lights_on,
// lights_off, sound_playing, owner_building and can_select. The entry
// writes "created_as" when the kind name the scenery was made from differs
// from its own name.
//
// Reading a scenery entry: its record; after an error nothing more is read.
// Then the behaviour callback, "static", "base" and "sprite", and, while no
// error stands, the footprint callback.
//
// Messages and value forms are those of the entry writer and reader; only
// the first error of an entry stays. Main thread only.
#pragma once

namespace tdm::object {
class ObjectStateWriter;
class ObjectStateReader;
}  // namespace tdm::object

namespace tdm::building {

struct Scenery;

void WriteSceneryState(const Scenery& scenery, object::ObjectStateWriter& writer);
void ReadSceneryState(Scenery& scenery, object::ObjectStateReader& reader);

// Fills the scenery class's record row; called beside its factory row.
void InstallSceneryRecordRow();

}  // namespace tdm::building
