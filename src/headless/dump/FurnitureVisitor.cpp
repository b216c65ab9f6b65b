/*
 * Writes a furniture object: its name, then the owner and static block if it really is Furniture,
 * then the base block.
 */
#include "building/Table.h"
#include "headless/dump/Visitors_internal.h"
#include "headless/dump/WorldFieldCollector.h"

namespace tdm::headless::dump {

void VisitFurnitureObject(WorldFieldCollector& c, const object::Base& object) {
    c.RecordFixedText("object.name", object.name, sizeof object.name);
    if (const auto* table = dynamic_cast<const building::Furniture*>(&object)) {
        c.I32("table.owner", table->owner_building);
        VisitStaticBlock(c, object);
    }
    // Outside the branch, so an object of another class still gets this block.
    VisitBaseBlock(c, object);
}

}  // namespace tdm::headless::dump
