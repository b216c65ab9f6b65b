// The building's rotation and a stage's show slots.
#include <memory>

#include "building/Building.h"
#include "building/BuildingDrawServices.h"
#include "building/BuildingEvents.h"

namespace tdm::building {

std::int32_t Building::Rotation() const {
    const BuildingDrawing* drawing = GetBuildingDrawing();
    if (drawing == nullptr || sprite == nullptr) {
        return 0;
    }
    // The mask keeps the result within 0 to 3, so a drawing direction of 5 comes back as 1.
    return drawing->Direction(*sprite) & 3;
}

void Building::CreateEvents() {
    if (definition->behavior != behaviours::kStage) {
        return;
    }
    // A repeated call drops the earlier slots and starts with fresh ones.
    events.reset(new BuildingEvents());
    events->Init(id);
}

}  // namespace tdm::building
