/*
 * Writes the island size, the open state of the beach and sea areas, and the flags and height of
 * the grid cells in storage order.
 */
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
        // The grid stores "closed" but the field says "open", so the value is turned round: closed
        // gives 0.
        c.U32("beach_areas_open[]", area.closed ? 0u : 1u);
    }
    for (const object::GridArea& area : grid->sea_areas()) {
        c.U32("sea_areas_open[]", area.closed ? 0u : 1u);
    }
    // The names are looked up once here, not again for each cell.
    const FieldName flags = c.Name("flags[]");
    const FieldName heights = c.Name("heights[]");
    for (const object::GridCell& cell : grid->cells()) {
        c.Record(flags, FieldKind::kFlagWord, &cell.flags, 4);
        // Record reads 2 bytes from an address, so the height needs a local variable of exactly
        // that size.
        const auto height = static_cast<std::int16_t>(cell.height);
        c.Record(heights, FieldKind::kInt16, &height, 2);
    }
}

}  // namespace tdm::headless::dump
