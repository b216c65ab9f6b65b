/*
 * Writes a shark's records: its name first, then the owner and the moving block if the cast finds
 * a building::Shark, and the base block either way.
 */
#include "building/Shark.h"
#include "headless/dump/Visitors_internal.h"
#include "headless/dump/WorldFieldCollector.h"

namespace tdm::headless::dump {

void VisitSharkObject(WorldFieldCollector& c, const object::Base& object) {
    c.RecordFixedText("object.name", object.name, sizeof object.name);
    if (const auto* shark = dynamic_cast<const building::Shark*>(&object)) {
        c.I32("shark.owner", shark->owner_number);
        VisitMovingBlock(c, object);
    }
    VisitBaseBlock(c, object);
}

}  // namespace tdm::headless::dump
