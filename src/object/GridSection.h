// The island grid's member "map" of a save document: the grid size as
// "cells" [width, height], "island_size", "areas_open" (every beach area in
// list order, then every sea area, true when open), and one flag word per
// cell in "flags" and one height per cell in "heights", in cell order.
//
// This is the flat form; the document layer turns "flags" into the run-length
// "cell_state" lists after writing and back before reading. Reading stops at
// the first fault and touches the grid only after every check has passed, so
// a section that fails leaves the grid as it was. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tdm::object {

class Grid;

// A section as parsed, before it is applied.
struct MapSectionData {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::int32_t island_size = 0;
    std::vector<bool> areas_open;
    std::vector<std::uint32_t> flags;
    std::vector<std::uint16_t> heights;
};

// Replaces `target` by the grid's section. A grid that is not square, or whose
// cell count is not width x height, fails with "WorldMap: <w> x <h> cells are
// not a square grid" and leaves `target` untouched.
[[nodiscard]] bool WriteMapSection(const Grid& grid, nlohmann::ordered_json& target, std::string& error);

// Parses and checks the section (shape and ranges only, any square size).
[[nodiscard]] bool ParseMapSection(const nlohmann::json& section, MapSectionData& data, std::string& error);

// ParseMapSection into a record of its own, for a load's check without a grid.
[[nodiscard]] bool ReadMapSectionEntry(const nlohmann::json& section, std::string& error);

// Parses the section, checks it against the grid's size and area count and
// only then stores the island size, the areas' closed flags and every cell's
// flag word and height.
[[nodiscard]] bool ReadMapSection(const nlohmann::json& section, Grid& grid, std::string& error);

}  // namespace tdm::object
