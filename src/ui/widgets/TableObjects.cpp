// What the tables and the message list do with the objects of their rows.
#include "ui/widgets/TableObjects.h"

#include "building/Building.h"
#include "building/Scenery.h"
#include "guest/Guest.h"
#include "object/Base.h"
#include "staff/Staff.h"

namespace tdm::ui {

void SelectTableObject(object::Base& object) {
    if (auto* member = staff::AsStaff(&object)) {
        member->OnSelect(true, true);
    } else if (auto* guest = guest::AsGuest(&object)) {
        guest->OnSelect(true, true);
    } else if (auto* building = building::AsBuilding(&object)) {
        building->OnSelect(true, true);
    } else if (auto* scenery = dynamic_cast<building::Scenery*>(&object)) {
        scenery->OnSelect(true, true);
    } else {
        object.OnSelect();
    }
}

}  // namespace tdm::ui
