/*
 * Turns the "footprint" member of a building document into a grid of cells, four layers deep, and
 * attaches it to the building record. The size is read first because it fixes the shape each layer
 * must have. Everything is built in a separate object and handed to the record as the last step,
 * so an exception on the way leaves the record unchanged.
 */
#include "content/FootprintParser.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <utility>

#include "content/MapCellState.h"

namespace tdm::content {
namespace {

// The index is the layer number used in footprint.cells, so the order must agree with the
// kFootprint layer constants.
constexpr std::array<const char*, tables::kFootprintLayerCount> kLayerNames = {"placement", "work", "depth", "body"};

// One size of the footprint, 1 to 23; 0 for any other value. The size itself
// is tested, so that a negative size cannot wrap around into the range.
std::int32_t FootprintSize(const nlohmann::json& value) {
    double size = 0.0;
    switch (value.type()) {
    case nlohmann::json::value_t::number_integer:
        size = static_cast<double>(value.get<std::int64_t>());
        break;
    case nlohmann::json::value_t::number_unsigned:
        size = static_cast<double>(value.get<std::uint64_t>());
        break;
    case nlohmann::json::value_t::number_float:
        // Fractions are cut before the range test, so 23.9 counts as 23 and 0.9 becomes 0 and is
        // refused.
        size = std::trunc(value.get<double>());
        break;
    default:
        // Booleans count 0 or 1; anything else fails with the library's error.
        size = static_cast<double>(value.get<std::uint64_t>());
        break;
    }
    // The negated form also refuses NaN, so the cast below only sees whole values within the
    // range.
    if (!(size >= 1.0 && size <= tables::kFootprintMaxSize)) {
        return 0;
    }
    return static_cast<std::int32_t>(size);
}

// Fills one layer, whose width and height must already be set in the footprint. Rows and columns
// are checked before they are indexed.
void ReadLayer(tables::BuildingFootprint& footprint, std::size_t layer, const nlohmann::json& rows) {
    // The 2 extra cells are the border, one on each side: a building of width 3 and height 2 needs
    // 4 rows of 5 cells.
    const auto row_count = static_cast<std::size_t>(footprint.height) + 2;
    const auto column_count = static_cast<std::size_t>(footprint.width) + 2;
    if (!rows.is_array() || rows.size() != row_count) {
        throw std::runtime_error("footprint rows");
    }
    const bool cell_objects = layer == tables::kFootprintPlacement || layer == tables::kFootprintWork;
    for (std::size_t row = 0; row < row_count; ++row) {
        const nlohmann::json& cells = rows[row];
        if (!cells.is_array() || cells.size() != column_count) {
            throw std::runtime_error("footprint columns");
        }
        for (std::size_t column = 0; column < column_count; ++column) {
            const nlohmann::json& cell = cells[column];
            // Both forms end up as one cell word; only the layer decides which converter runs, not
            // the look of the cell.
            footprint.cells[layer][row][column] = cell_objects ? CellFlagsFromJson(cell) : CellWordFromJsonNumber(cell);
        }
    }
}

}  // namespace

void ParseBuildingFootprint(const CatalogReader&, BuildingDefinition& record, const nlohmann::json& footprint) {
    const nlohmann::json& size = footprint.at("size");
    const std::int32_t width = FootprintSize(size.at(0));
    const std::int32_t height = FootprintSize(size.at(1));
    // Zero is FootprintSize's mark for an unusable size. Stopping here keeps the row and column
    // counts of the layers within the permitted maximum plus border.
    if (width == 0 || height == 0) {
        throw std::runtime_error("footprint size");
    }
    auto built = std::make_shared<tables::BuildingFootprint>();
    built->width = width;
    built->height = height;
    const nlohmann::json& layers = footprint.at("layers");
    for (std::size_t layer = 0; layer < tables::kFootprintLayerCount; ++layer) {
        ReadLayer(*built, layer, layers.at(kLayerNames[layer]));
    }
    record.footprint = std::move(built);
}

}  // namespace tdm::content
