#include "headless/dump/Visitors_internal.h"
#include "headless/dump/WorldFieldCollector.h"
#include "object/Grid.h"

namespace tdm::headless::dump {

void VisitWorldMap(WorldFieldCollector& c, const object::Grid* grid) {
    c.BeginSection("WorldMap");
    if (grid == nullptr) {
        return;
    }
    c.I32("island_size", grid->island_size());
    for (const object::GridArea& area : grid->beach_areas()) {
        c.U32("beach_areas_open[]", area.closed ? 0u : 1u);
    }
    for (const object::GridArea& area : grid->sea_areas()) {
        c.U32("sea_areas_open[]", area.closed ? 0u : 1u);
    }
    for (const object::GridCell& cell : grid->cells()) {
        c.FlagWord("flags[]", cell.flags);
        c.I16("heights[]", static_cast<std::int16_t>(cell.height));
    }
}

}  // namespace tdm::headless::dump
