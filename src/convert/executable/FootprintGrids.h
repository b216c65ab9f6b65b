// The building footprint grids compiled into the original executable.
//
// The grids are fixed-size records lying back to back; the code stores each
// grid's address with one `mov dword [esi + index*4 + disp32], imm32`, and
// the call just before that store pushes the building key. The search is
// strict: every count must come out exactly, and any ambiguity is an error.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "convert/executable/PeImage.h"

namespace tdm::convert {

inline constexpr std::uint32_t kFootprintGridRecordSize = 10008;
inline constexpr std::uint32_t kFootprintGridCellCount = 2500;  // 4 layers of 25 x 25
inline constexpr std::size_t kExpectedFootprintGrids = 48;

struct FootprintGrid {
    std::string key;
    std::uint32_t address = 0;  // virtual address of the record
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint32_t> cells;  // kFootprintGridCellCount values in stored order
};

// Finds the 48 grids, in the order of their store instructions in the file.
// `keys` are the building keys of the installation's building list (exact
// text). On failure `grids` is empty and `error` holds one message.
[[nodiscard]] bool FindFootprintGrids(const PeImage& image, const std::set<std::string>& keys,
                                      std::vector<FootprintGrid>& grids, std::string& error);

// The grid's line of the `footprints` listing: the key padded to 16
// columns, the address as 0x and eight hex digits, width x height and a line
// feed ("hut              0x00401a2c 3x2\n"). A key of any length is written
// whole.
std::string FootprintLine(const FootprintGrid& grid);

}  // namespace tdm::convert
