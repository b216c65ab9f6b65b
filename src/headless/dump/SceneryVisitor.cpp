#include "building/Scenery.h"
#include "headless/dump/Visitors_internal.h"
#include "headless/dump/WorldFieldCollector.h"

namespace tdm::headless::dump {

// Scenery shows its kind name (the catalogue key it was made from) rather
// than the placement's base name, which the base block shows.
void VisitSceneryObject(WorldFieldCollector& c, const object::Base& object) {
    const auto* scenery = dynamic_cast<const building::Scenery*>(&object);
    if (scenery == nullptr) {
        c.RecordFixedText("object.name", object.name, sizeof object.name);
        VisitBaseBlock(c, object);
        return;
    }
    c.RecordFixedText("object.name", scenery->kind_name, sizeof scenery->kind_name);
    c.U32("scenery.repair_state", static_cast<std::uint32_t>(scenery->repair_state));
    VisitStaticBlock(c, object);
    VisitBaseBlock(c, object);
}

}  // namespace tdm::headless::dump
