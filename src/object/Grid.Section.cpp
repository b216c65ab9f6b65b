// The island grid's save section (GridSection.h).
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "object/Grid.h"
#include "object/GridSection.h"
#include "save/RecordReader.h"

namespace tdm::object {

namespace {

// A non-negative JSON integer (a float or a negative number is not one).
bool UnsignedOf(const nlohmann::json& value, std::uint64_t& out) {
    // Unsigned values are taken first because one of 2^63 or more would turn negative when read as
    // a signed integer. The second branch serves JSON built in memory from signed numbers, which
    // keeps the signed type even for 5. A refused value leaves `out` untouched.
    if (value.is_number_unsigned()) {
        out = value.get<std::uint64_t>();
        return true;
    }
    if (value.is_number_integer() && value.get<std::int64_t>() >= 0) {
        out = static_cast<std::uint64_t>(value.get<std::int64_t>());
        return true;
    }
    return false;
}

// The pointer leads into the section and is valid only while the section lives unchanged. A
// missing member gives null, and each caller decides whether that is an error.
const nlohmann::json* Member(const nlohmann::json& section, const char* name) {
    const auto it = section.find(name);
    return it == section.end() ? nullptr : &*it;
}

std::string Dimensions(std::uint64_t width, std::uint64_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

// "flags" or "heights": exactly `cells` unsigned members of at most `limit`.
template <typename T>
bool ParseCellList(const nlohmann::json& section, const char* label, std::uint64_t cells, std::uint64_t limit,
                   const char* kind, std::vector<T>& out, std::string& error) {
    const nlohmann::json* list = Member(section, label);
    // Comparing the length first means that the reserve below follows a list that is really there,
    // not merely a size the section claims.
    if (list == nullptr || !list->is_array() || list->size() != cells) {
        error = std::string("map.") + label + ": not a list of " + std::to_string(cells) + " cells";
        return false;
    }
    out.clear();
    out.reserve(list->size());
    for (const nlohmann::json& member : *list) {
        std::uint64_t value = 0;
        // The limit must fit in T, since the cast below would otherwise cut the value. A failure
        // here leaves the members read so far in `out`.
        if (!UnsignedOf(member, value) || value > limit) {
            error = std::string("map.") + label + ": " + member.dump() + " is not a " + kind;
            return false;
        }
        out.push_back(static_cast<T>(value));
    }
    return true;
}

}  // namespace

// Checks the grid before touching the target, so a refused grid leaves the target as it was. The
// order of areas and cells written here is the one ReadMapSection relies on, so the two must
// change together.
bool WriteMapSection(const Grid& grid, nlohmann::ordered_json& target, std::string& error) {
    error.clear();
    const std::uint32_t width = grid.width();
    const std::uint32_t height = grid.height();
    if (width == 0 || height != width || grid.cells().size() != std::size_t{width} * height) {
        error = "WorldMap: " + Dimensions(width, height) + " cells are not a square grid";
        return false;
    }
    target = nlohmann::ordered_json::object();
    target["cells"] = {width, height};
    target["island_size"] = grid.island_size();
    // An ordered_json object keeps its members in a vector, so adding another key can move them
    // and leave this reference dangling. The area loop therefore finishes before "flags" and
    // "heights" are added.
    nlohmann::ordered_json& open = target["areas_open"] = nlohmann::ordered_json::array();
    // Beach areas come first, then sea areas, in one list without a separator. Two beach areas,
    // open and closed, and one open sea area give [true, false, true].
    for (const auto* areas : {&grid.beach_areas(), &grid.sea_areas()}) {
        for (const GridArea& area : *areas) {
            open.push_back(!area.closed);
        }
    }
    // Two parallel lists in cell order: entry i of both belongs to cell i.
    nlohmann::ordered_json flags = nlohmann::ordered_json::array();
    nlohmann::ordered_json heights = nlohmann::ordered_json::array();
    flags.get_ref<nlohmann::ordered_json::array_t&>().reserve(grid.cells().size());
    heights.get_ref<nlohmann::ordered_json::array_t&>().reserve(grid.cells().size());
    for (const GridCell& cell : grid.cells()) {
        flags.push_back(cell.flags);
        heights.push_back(cell.height);
    }
    target["flags"] = std::move(flags);
    target["heights"] = std::move(heights);
    return true;
}

// Checks everything that can be judged without a grid and stops at the first error. After a
// failure `data` may be partly filled and must not be used.
bool ParseMapSection(const nlohmann::json& section, MapSectionData& data, std::string& error) {
    error.clear();
    if (!section.is_object()) {
        error = "map: not an object";
        return false;
    }
    const nlohmann::json* cells = Member(section, "cells");
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    // With both sides within 32 bits the casts below lose nothing, and the cell count cannot
    // overflow: (2^32 - 1) squared is still below 2^64.
    constexpr std::uint64_t kSizeLimit = std::numeric_limits<std::uint32_t>::max();
    // The size test must precede the two element reads, because indexing a const JSON array past
    // its end is undefined.
    if (cells == nullptr || !cells->is_array() || cells->size() != 2 || !UnsignedOf((*cells)[0], width) ||
        !UnsignedOf((*cells)[1], height) || width > kSizeLimit || height > kSizeLimit) {
        error = "map.cells: not a [width, height] pair";
        return false;
    }
    if (width == 0 || height != width) {
        error = "map.cells: " + Dimensions(width, height) + " is not a square grid";
        return false;
    }
    data.width = static_cast<std::uint32_t>(width);
    data.height = static_cast<std::uint32_t>(height);

    data.island_size = 0;
    // The member is optional, and a section without it gives 0. A boolean is refused before
    // IntegerLow32 is asked.
    if (const nlohmann::json* size = Member(section, "island_size")) {
        const std::optional<std::int32_t> number = size->is_boolean() ? std::nullopt : save::IntegerLow32(*size);
        if (!number) {
            error = "map.island_size: not an integer";
            return false;
        }
        data.island_size = *number;
    }

    // The length of this list is not checked here, since the number of areas is known only from a
    // grid; ReadMapSection compares it.
    const nlohmann::json* open = Member(section, "areas_open");
    if (open == nullptr || !open->is_array()) {
        error = "map.areas_open: not a list";
        return false;
    }
    data.areas_open.clear();
    for (const nlohmann::json& member : *open) {
        if (!member.is_boolean()) {
            error = "map.areas_open: " + member.dump() + " is not true or false";
            return false;
        }
        data.areas_open.push_back(member.get<bool>());
    }

    // 64 bits: a side of 65536 or more must not wrap the cell count.
    const std::uint64_t count = width * height;
    // Heights are read only once the flags have passed, so the error names the first list that
    // failed. A height of 65535 is accepted and 65536 refused.
    return ParseCellList(section, "flags", count, 0xFFFFFFFFu, "dword", data.flags, error) &&
           ParseCellList(section, "heights", count, 0xFFFFu, "word", data.heights, error);
}

// Tests a section's form and discards the values. Success does not mean that the section fits a
// particular island, which only ReadMapSection checks.
bool ReadMapSectionEntry(const nlohmann::json& section, std::string& error) {
    MapSectionData data;
    return ParseMapSection(section, data, error);
}

// Parses and compares everything before the first write. Nothing after set_island_size returns an
// error, so a refused section leaves the grid unchanged.
bool ReadMapSection(const nlohmann::json& section, Grid& grid, std::string& error) {
    MapSectionData data;
    if (!ParseMapSection(section, data, error)) {
        return false;
    }
    if (grid.width() != data.width || grid.height() != data.height ||
        grid.cells().size() != std::size_t{data.width} * data.height) {
        error = "map.cells: " + Dimensions(data.width, data.height) + ", the island's grid is " +
                Dimensions(grid.width(), grid.height());
        return false;
    }
    const std::size_t areas = grid.beach_areas().size() + grid.sea_areas().size();
    if (data.areas_open.size() != areas) {
        error = "map.areas_open: " + std::to_string(data.areas_open.size()) + " flags for the island's " +
                std::to_string(areas) + " areas";
        return false;
    }
    grid.set_island_size(data.island_size);
    // One index runs on through both kinds of area, matching the single list that WriteMapSection
    // makes. Starting it again for the sea areas would give them the beach flags.
    std::size_t next = 0;
    for (auto* areas_of_kind : {&grid.beach_areas(), &grid.sea_areas()}) {
        for (GridArea& area : *areas_of_kind) {
            area.closed = !data.areas_open[next++];
        }
    }
    std::vector<GridCell>& cells = grid.cells();
    // The checks above made both lists exactly as long as the cells, so one index serves all
    // three. Only flags and height are replaced; the rest of each cell, such as its object ids,
    // stays.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        cells[i].flags = data.flags[i];
        cells[i].height = data.heights[i];
    }
    return true;
}

}  // namespace tdm::object
