#include "ui/placement/FootprintTests.h"

#include "foundation/AsciiCase.h"
#include "object/Base.h"
#include "object/Grid.h"
#include "object/Manager.h"

namespace tdm::ui {

namespace {

constexpr std::uint32_t kMarginCell = 512;
constexpr std::uint32_t kRefusingFlags = 0x8050;
constexpr std::uint32_t kValueMatchFlag = 0x100;
constexpr std::uint32_t kValueMatchBit = 4;
constexpr std::uint32_t kLineDirection = 0;
constexpr std::uint32_t kNextLineDirection = 6;
constexpr std::uint8_t kSceneryClass = 1;

bool AnyObjectNamed(const object::Grid& grid, const object::Manager& objects, object::TileCoord tile,
                    const char* name) {
    for (const std::int32_t id : grid.CellAt(tile).objects) {
        const object::Base* object = objects.FindById(id);
        if (object != nullptr && foundation::EqualsIgnoringAsciiCase(object->name, name)) {
            return true;
        }
    }
    return false;
}

bool CellFits(const object::Grid& grid, const object::Manager& objects, object::TileCoord tile, std::uint32_t value,
              std::uint32_t placement) {
    if (value == kMarginCell) {
        if (!grid.TestTileFlags(tile.column, tile.row, placement)) {
            return false;
        }
    } else {
        const std::uint32_t flags = grid.CellAt(tile).flags;
        if ((flags & kRefusingFlags) != 0) {
            return false;
        }
        const bool matches = (flags & kValueMatchFlag) != 0 ? (value & kValueMatchBit) != 0 : (value & flags) != 0;
        if (!matches) {
            return false;
        }
    }
    return !AnyObjectNamed(grid, objects, tile, "Bin");
}

object::TileCoord Step(const object::Grid& grid, object::TileCoord tile, std::uint32_t direction) {
    return object::StepTileInDirection(grid.width(), grid.height(), tile.column, tile.row, direction);
}

}  // namespace

bool CheckBuildingFootprint(const object::Grid& grid, const object::Manager& objects,
                            const BuildingFootprintRequest& request, object::TileCoord tile) {
    if (request.rotation < 0 || request.rotation > 3 || request.footprint == nullptr || request.width < 0 ||
        request.height < 0) {
        return false;
    }
    const bool odd = (request.rotation & 1) != 0;
    const std::int64_t cells = static_cast<std::int64_t>(odd ? request.height : request.width) + 2;
    const std::int64_t lines = static_cast<std::int64_t>(odd ? request.width : request.height) + 2;
    constexpr auto kSide = static_cast<std::int64_t>(tables::kFootprintGridSize);
    if (cells > kSide || lines > kSide) {
        return false;  // the walk would read past the placement layer
    }
    std::uint32_t along = 0;
    std::uint32_t across = 0;
    object::Grid::WalkFootprintCorner(tile, static_cast<std::uint32_t>(cells), static_cast<std::uint32_t>(lines),
                                      static_cast<std::uint32_t>(request.rotation), along, across);
    const auto& layer = request.footprint->cells[tables::kFootprintPlacement];
    bool fits = true;
    object::TileCoord line_start = tile;
    for (std::int64_t i = 0; i < lines; ++i) {
        object::TileCoord at = line_start;
        for (std::int64_t j = 0; j < cells; ++j) {
            const std::uint32_t value = odd ? layer[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)]
                                            : layer[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            if (value != 0) {
                const bool cell_fits = CellFits(grid, objects, at, value, request.placement);
                fits = fits && cell_fits;
                if (request.preview && request.highlighter.highlight != nullptr) {
                    request.highlighter.highlight(request.highlighter.context, at,
                                                  cell_fits ? request.fit_colour : request.refused_colour);
                }
            }
            at = Step(grid, at, along);
        }
        line_start = Step(grid, line_start, across);
    }
    return fits;
}

bool CheckSceneryFootprint(const object::Grid& grid, const object::Manager& objects, std::int32_t width,
                           std::int32_t height, std::int32_t rotation, std::uint32_t placement,
                           object::TileCoord tile) {
    if (width < 0 || height < 0) {
        return false;
    }
    const auto w = static_cast<std::uint32_t>(width);
    const auto h = static_cast<std::uint32_t>(height);
    if (object::Grid::FootprintLeavesGrid(tile.column, tile.row, w, h)) {
        return false;
    }
    const bool odd = (rotation & 1) != 0;
    const std::uint32_t per_line = odd ? w : h;
    const std::uint32_t lines = odd ? h : w;
    object::TileCoord line_start = tile;
    for (std::uint32_t i = 0; i < lines; ++i) {
        object::TileCoord at = line_start;
        for (std::uint32_t j = 0; j < per_line; ++j) {
            if (!grid.TestTileForPlacement(at.column, at.row, placement)) {
                return false;
            }
            for (const std::int32_t id : grid.CellAt(at).objects) {
                const object::Base* object = objects.FindById(id);
                if (object == nullptr || object->type != kSceneryClass ||
                    !foundation::EqualsIgnoringAsciiCase(object->name, "Litter")) {
                    return false;
                }
            }
            at = Step(grid, at, kLineDirection);
        }
        line_start = Step(grid, line_start, kNextLineDirection);
    }
    return true;
}

}  // namespace tdm::ui
