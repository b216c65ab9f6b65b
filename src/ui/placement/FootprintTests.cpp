#include "ui/placement/FootprintTests.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

#include "context/GameContext.h"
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

// The flag part of a cell's test.
bool CellFlagsFit(std::uint32_t flags, std::uint32_t value, std::uint32_t placement) {
    if (value == kMarginCell) {
        return object::Grid::FlagsAllowPlacement(flags, placement);
    }
    if ((flags & kRefusingFlags) != 0) {
        return false;
    }
    return (flags & kValueMatchFlag) != 0 ? (value & kValueMatchBit) != 0 : (value & flags) != 0;
}

bool CellFits(const object::Grid& grid, const object::Manager& objects, object::TileCoord tile, std::uint32_t value,
              std::uint32_t placement) {
    const bool flags_fit = value == kMarginCell ? grid.TestTileFlags(tile.column, tile.row, placement)
                                                : CellFlagsFit(grid.CellAt(tile).flags, value, placement);
    return flags_fit && !AnyObjectNamed(grid, objects, tile, "Bin");
}

object::TileCoord Step(const object::Grid& grid, object::TileCoord tile, std::uint32_t direction) {
    return object::StepTileInDirection(grid.width(), grid.height(), tile.column, tile.row, direction);
}

bool RequestIsWalkable(const BuildingFootprintRequest& request) {
    if (request.rotation < 0 || request.rotation > 3 || request.footprint == nullptr || request.width < 0 ||
        request.height < 0) {
        return false;
    }
    const bool odd = (request.rotation & 1) != 0;
    const std::int64_t cells = static_cast<std::int64_t>(odd ? request.height : request.width) + 2;
    const std::int64_t lines = static_cast<std::int64_t>(odd ? request.width : request.height) + 2;
    constexpr auto kSide = static_cast<std::int64_t>(tables::kFootprintGridSize);
    return cells <= kSide && lines <= kSide;  // else the walk would read past the placement layer
}

// Walks the non-zero placement cells of a walkable request from `tile` in
// order, handing each tile and value to `visit` until it returns false.
template <typename Visit>
void WalkPlacementCells(const object::Grid& grid, const BuildingFootprintRequest& request, object::TileCoord tile,
                        Visit visit) {
    const bool odd = (request.rotation & 1) != 0;
    const std::int64_t cells = static_cast<std::int64_t>(odd ? request.height : request.width) + 2;
    const std::int64_t lines = static_cast<std::int64_t>(odd ? request.width : request.height) + 2;
    std::uint32_t along = 0;
    std::uint32_t across = 0;
    object::Grid::WalkFootprintCorner(tile, static_cast<std::uint32_t>(cells), static_cast<std::uint32_t>(lines),
                                      static_cast<std::uint32_t>(request.rotation), along, across);
    const auto& layer = request.footprint->cells[tables::kFootprintPlacement];
    object::TileCoord line_start = tile;
    for (std::int64_t i = 0; i < lines; ++i) {
        object::TileCoord at = line_start;
        for (std::int64_t j = 0; j < cells; ++j) {
            const std::uint32_t value = odd ? layer[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)]
                                            : layer[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            if (value != 0 && !visit(at, value)) {
                return;
            }
            at = Step(grid, at, along);
        }
        line_start = Step(grid, line_start, across);
    }
}

bool IsPowerOfTwo(std::uint32_t n) { return n != 0 && (n & (n - 1)) == 0; }

constexpr std::uint32_t kBitsPerWord = 64;
constexpr std::uint64_t kEvenColumns = 0x5555555555555555u;

// Bit v set when the flags refuse values[v] (at most 64 values).
std::uint64_t RefusedValues(const std::vector<std::uint32_t>& values, std::uint32_t flags, std::uint32_t placement) {
    std::uint64_t refused = 0;
    for (std::size_t v = 0; v < values.size(); ++v) {
        refused |= CellFlagsFit(flags, values[v], placement) ? 0 : std::uint64_t{1} << v;
    }
    return refused;
}

// ORs into `into` the bit row `source` (`words` words, a power of two; bit
// c for column c) turned so that bit x of the result is bit (x + turn) mod
// the row's width.
void OrTurnedRow(const std::uint64_t* source, std::size_t words, std::uint32_t turn, std::uint64_t* into) {
    const std::size_t whole = turn / kBitsPerWord;
    const std::uint32_t bits = turn % kBitsPerWord;
    const std::size_t last = words - 1;
    for (std::size_t w = 0; w < words; ++w) {
        const std::uint64_t low = source[(w + whole) & last];
        const std::uint64_t high = source[(w + whole + 1) & last];
        into[w] |= bits == 0 ? low : (low >> bits) | (high << (kBitsPerWord - bits));
    }
}

// One placement cell of the search: where it lies from an origin of each
// column parity, and which of the distinct values it holds.
struct SearchCell {
    std::uint32_t column[2];
    std::uint32_t row[2];
    std::size_t value;
};

}  // namespace

bool CheckBuildingFootprint(const object::Grid& grid, const object::Manager& objects,
                            const BuildingFootprintRequest& request, object::TileCoord tile) {
    if (!RequestIsWalkable(request)) {
        return false;
    }
    // Without a preview nothing needs the cells after the first refused one.
    const bool painting = request.preview && request.highlighter.highlight != nullptr;
    bool fits = true;
    WalkPlacementCells(grid, request, tile, [&](object::TileCoord at, std::uint32_t value) {
        const bool cell_fits = CellFits(grid, objects, at, value, request.placement);
        fits = fits && cell_fits;
        if (painting) {
            request.highlighter.highlight(request.highlighter.context, at,
                                          cell_fits ? request.fit_colour : request.refused_colour);
        }
        return painting || cell_fits;
    });
    return fits;
}

namespace {

// The search that walks the footprint from every tile, row by row.
bool SearchEveryTile(const object::Grid& grid, const object::Manager& objects, const BuildingFootprintRequest& quiet,
                     object::TileCoord& found) {
    for (std::uint32_t y = 0; y < grid.height(); ++y) {
        for (std::uint32_t x = 0; x < grid.width(); ++x) {
            if (CheckBuildingFootprint(grid, objects, quiet, {x, y})) {
                found = {x, y};
                return true;
            }
        }
    }
    return false;
}

}  // namespace

bool FindBuildingPlace(const object::Grid& grid, const object::Manager& objects,
                       const BuildingFootprintRequest& request, object::TileCoord& found) {
    if (!RequestIsWalkable(request)) {
        return false;
    }
    BuildingFootprintRequest quiet = request;
    quiet.preview = false;
    const std::uint32_t width = grid.width();
    const std::uint32_t height = grid.height();
    const object::Grid* walked = game::GameContext::Get().grid;
    // On a grid of power-of-two sides that the footprint walk also steps
    // over, every step adds the same amount modulo the sides from every
    // origin of the same column parity: each cell lies at a fixed offset.
    // Otherwise each origin is walked.
    if (!IsPowerOfTwo(width) || width < kBitsPerWord || !IsPowerOfTwo(height) || walked == nullptr ||
        walked->width() != width || walked->height() != height) {
        return SearchEveryTile(grid, objects, quiet, found);
    }
    std::vector<std::uint32_t> values;
    std::vector<SearchCell> cells;
    for (std::uint32_t parity = 0; parity < 2; ++parity) {
        std::size_t k = 0;
        WalkPlacementCells(grid, request, {parity, 0}, [&](object::TileCoord at, std::uint32_t value) {
            if (parity == 0) {
                std::size_t index = 0;
                while (index < values.size() && values[index] != value) {
                    ++index;
                }
                if (index == values.size()) {
                    values.push_back(value);
                }
                cells.push_back({{0, 0}, {0, 0}, index});
            }
            cells[k].column[parity] = (at.column - parity) & (width - 1);
            cells[k].row[parity] = at.row & (height - 1);
            ++k;
            return true;
        });
    }
    if (values.size() > kBitsPerWord) {
        return SearchEveryTile(grid, objects, quiet, found);
    }
    // Bit rows of the tiles whose flags refuse each distinct value (one pass
    // over the map), then per row of origins the union of the rows each cell
    // lands on, turned by the cell's column offset: an origin left clear has
    // flags that fit every cell, and only those are walked (bins included).
    const std::size_t words = width / kBitsPerWord;
    const std::vector<object::GridCell>& map = grid.cells();
    std::vector<std::uint64_t> refused(values.size() * height * words, 0);
    // The values a flag word refuses, one bit each; neighbouring tiles mostly
    // share their flags, so the last word's answer is kept, and a map holds
    // few distinct words, so answers are kept by word too.
    struct Remembered {
        std::uint32_t flags = 0;
        std::uint64_t refusals = 0;
        bool known = false;
    };
    std::array<Remembered, 256> remembered{};
    const auto refusals_of = [&](std::uint32_t flags) {
        Remembered& slot = remembered[(flags * 0x9E3779B1u) >> 24];
        if (!slot.known || slot.flags != flags) {
            slot = {flags, RefusedValues(values, flags, request.placement), true};
        }
        return slot.refusals;
    };
    std::uint32_t last_flags = 0;
    std::uint64_t last_refusals = refusals_of(last_flags);
    for (std::uint32_t row = 0; row < height; ++row) {
        const object::GridCell* tiles = &map[static_cast<std::size_t>(row) * width];
        std::uint64_t* rows = &refused[static_cast<std::size_t>(row) * words];
        const std::size_t value_stride = static_cast<std::size_t>(height) * words;
        for (std::size_t w = 0; w < words; ++w) {
            // Runs of tiles with the same refusals: each run's bits go to
            // the rows of the values it refuses.
            const auto flush = [&](std::uint32_t start, std::uint32_t end, std::uint64_t values_refused) {
                const std::uint64_t run =
                    (end - start == kBitsPerWord ? ~std::uint64_t{0} : (std::uint64_t{1} << (end - start)) - 1)
                    << start;
                for (std::uint64_t m = values_refused; m != 0; m &= m - 1) {
                    rows[static_cast<std::size_t>(std::countr_zero(m)) * value_stride + w] |= run;
                }
            };
            std::uint32_t start = 0;
            std::uint64_t run_refusals = 0;
            for (std::uint32_t b = 0; b < kBitsPerWord; ++b) {
                const std::uint32_t flags = tiles[w * kBitsPerWord + b].flags;
                if (flags != last_flags) {
                    last_flags = flags;
                    last_refusals = refusals_of(flags);
                }
                if (b == 0) {
                    run_refusals = last_refusals;
                } else if (last_refusals != run_refusals) {
                    flush(start, b, run_refusals);
                    start = b;
                    run_refusals = last_refusals;
                }
            }
            flush(start, kBitsPerWord, run_refusals);
        }
    }
    std::vector<std::uint64_t> blocked(2 * words);
    for (std::uint32_t y = 0; y < height; ++y) {
        std::fill(blocked.begin(), blocked.end(), 0);
        for (const SearchCell& cell : cells) {
            for (std::uint32_t parity = 0; parity < 2; ++parity) {
                const std::uint64_t* source =
                    &refused[(cell.value * height + ((y + cell.row[parity]) & (height - 1))) * words];
                OrTurnedRow(source, words, cell.column[parity], &blocked[parity * words]);
            }
        }
        for (std::size_t w = 0; w < words; ++w) {
            std::uint64_t clear = ~((blocked[w] & kEvenColumns) | (blocked[words + w] & ~kEvenColumns));
            while (clear != 0) {
                const auto x = static_cast<std::uint32_t>(w * kBitsPerWord) +
                               static_cast<std::uint32_t>(std::countr_zero(clear));
                if (CheckBuildingFootprint(grid, objects, quiet, {x, y})) {
                    found = {x, y};
                    return true;
                }
                clear &= clear - 1;
            }
        }
    }
    return false;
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
