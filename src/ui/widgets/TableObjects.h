// What the tables and the message list do with the objects of their rows.
#pragma once

namespace tdm::object {
struct Base;
}  // namespace tdm::object

namespace tdm::ui {

// Selects the object as a GOTO button does: its own OnSelect with (1, 1),
// the dialog opened and the view centred (guests, buildings, scenery and
// staff); any other object gets its plain OnSelect.
void SelectTableObject(object::Base& object);

}  // namespace tdm::ui
