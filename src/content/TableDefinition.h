// The table definition: the catalogue record of one kind of table with chairs
// that stands inside a building, read from catalog/tables/<key>.json by
// ParseTableRecord (TableParser.h).
//
// A table has points guests walk to; each chair has a position, a direction
// and an approach path given as indices into those walk points; the first
// chairs may have serve points where a waiter stands. Texts are engine text
// without a length limit. The chair count is kept beside each per-chair list
// as that list's own count; all of them are equal.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tdm::content {

// Chair directions by value: n 0, ne 1 ... nw 7, clockwise.
inline constexpr std::array<std::string_view, 8> kChairDirectionNames = {"n", "ne", "e", "se", "s", "sw", "w", "nw"};

struct TableDefinition {
    std::int32_t id = 0;  // position in the index's tables list
    std::string key;
    std::string name;  // display name or text key
    std::string table_sprite;
    std::string chair_sprite;
    std::string sit_down_anim;
    std::vector<std::string> sat_down_anims;
    std::string get_up_anim;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t chair_count = 0;
    std::int32_t sat_down_anim_count = 0;
    // The chairs 0 .. serve_point_count - 1 have serve points.
    std::int32_t serve_point_count = 0;
    std::int32_t walk_point_count = 0;
    std::vector<std::array<float, 2>> walk_points;
    std::int32_t chair_position_count = 0;
    std::vector<std::array<float, 2>> chair_positions;
    std::int32_t chair_direction_count = 0;
    std::vector<std::int32_t> chair_directions;  // kChairDirectionNames
    // Per chair: element 0 the number n of its walk points, elements 1 to n
    // indices into walk_points, each below walk_point_count.
    std::vector<std::vector<std::int32_t>> chair_walk_lists;
    // n + 1 of the chair read last; 0 without chairs.
    std::int32_t chair_walk_list_length = 0;
    std::int32_t chair_walk_list_count = 0;
    bool has_waiter = false;
    std::string waiter_call_anim;
    std::string waiter_wait_anim;
    std::string waiter_walk_anim;
    std::string waiter_serve_anim;
    std::string waiter_sprite;
    // Empty without serve points, else one per chair; slots past the serve
    // prefix are (0, 0).
    std::vector<std::array<float, 2>> serve_points;
    std::array<std::int32_t, 2> table_offset{};
    bool serve_table = false;
};

}  // namespace tdm::content
