/*
 * Builds a TableDefinition from a table document: texts and size first, then walk points, chairs,
 * animations and the optional members. ParseTableRecord runs the helpers in a fixed order, because
 * the chairs are checked against the walk point count and their serve points are sized by the
 * chair count. The helpers share no state but the record, which must come in with its default
 * counts and lists.
 */
#include "content/TableParser.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/EngineNumbers.h"

namespace tdm::content {
namespace {

void ReadTexts(TableDefinition& record, const nlohmann::json& entry) {
    ReadEngineText(record.name, entry, "/name");
    ReadEngineText(record.table_sprite, entry, "/table_sprite");
    ReadEngineText(record.chair_sprite, entry, "/chair_sprite");
    ReadEngineText(record.sit_down_anim, entry, "/sit_down_anim");
    ReadEngineText(record.get_up_anim, entry, "/get_up_anim");
}

void ReadWalkPoints(TableDefinition& record, const nlohmann::json& entry) {
    const nlohmann::json& walk_points = entry.at("walk_points");
    record.walk_point_count = static_cast<std::int32_t>(walk_points.size());
    // Sized up front to (0, 0) pairs, so that the loop can read straight into the elements.
    record.walk_points.assign(walk_points.size(), {});
    for (std::size_t i = 0; i < walk_points.size(); ++i) {
        ReadEngineFloatPair(record.walk_points[i][0], record.walk_points[i][1], walk_points.at(i));
    }
}

// Chair b's approach path: its walk point count, then the indices. Every index
// must name one of the table's walk points, so that no user of the lists can
// read past them.
void ReadChairWalkList(TableDefinition& record, std::size_t b, const nlohmann::json& indices) {
    std::vector<std::int32_t>& list = record.chair_walk_lists[b];
    // One slot more than the indices, for the leading count: indices [4, 0, 2] become the list {3,
    // 4, 0, 2}.
    list.assign(indices.size() + 1, 0);
    list[0] = static_cast<std::int32_t>(indices.size());
    for (std::size_t i = 0; i < indices.size(); ++i) {
        std::int32_t& index = list[i + 1];
        ReadEngineInt32(index, indices.at(i));
        // Valid indices run from 0 to walk_point_count - 1: with 4 walk points, 3 is accepted and
        // 4 throws. The count must therefore be set before any chair is read.
        if (index < 0 || index >= record.walk_point_count) {
            throw std::runtime_error("chair " + std::to_string(b) + ": walk point index " + std::to_string(index) +
                                     " not among the table's " + std::to_string(record.walk_point_count) +
                                     " walk points");
        }
    }
    // Overwritten by each chair, so the last one's length remains; a list of 3 indices leaves 4.
    record.chair_walk_list_length = static_cast<std::int32_t>(list.size());
}

void ReadServePoint(TableDefinition& record, std::size_t b, const nlohmann::json& serve_point) {
    // The count so far equals b only while no earlier chair lacked a serve point. With points on
    // chairs 0 and 1 and none on 2, the count stays 2, so a point on chair 3 throws.
    if (static_cast<std::int32_t>(b) != record.serve_point_count) {
        throw std::runtime_error("chair serve points must form a prefix");
    }
    // The first serve point makes slots for all chairs, not only the served ones; a table without
    // serve points keeps the list empty.
    if (record.serve_points.empty()) {
        record.serve_points.assign(static_cast<std::size_t>(record.chair_count), {});
    }
    ReadEngineFloatPair(record.serve_points[b][0], record.serve_points[b][1], serve_point);
    ++record.serve_point_count;
}

void ReadChairs(TableDefinition& record, const nlohmann::json& entry) {
    const nlohmann::json& chairs = entry.at("chairs");
    const auto count = static_cast<std::int32_t>(chairs.size());
    // Set before the loop, since ReadServePoint sizes its list by chair_count.
    record.chair_count = count;
    record.chair_position_count = count;
    record.chair_direction_count = count;
    record.chair_walk_list_count = count;
    record.chair_positions.assign(chairs.size(), {});
    record.chair_directions.assign(chairs.size(), 0);
    record.chair_walk_lists.assign(chairs.size(), {});
    for (std::size_t b = 0; b < chairs.size(); ++b) {
        const nlohmann::json& chair = chairs.at(b);
        ReadEngineFloatPair(record.chair_positions[b][0], record.chair_positions[b][1], chair.at("pos"));
        // The stored value is the name's position in kChairDirectionNames, for example 2 for "e".
        record.chair_directions[b] = ParseEnumIndex(chair.at("dir"), kChairDirectionNames);
        ReadChairWalkList(record, b, chair.at("walk_points"));
        const auto serve_point = chair.find("serve_point");
        if (serve_point != chair.end()) {
            ReadServePoint(record, b, *serve_point);
        }
    }
}

void ReadSatDownAnims(TableDefinition& record, const nlohmann::json& entry) {
    const auto anims = entry.find("sat_down_anims");
    // The list is optional: an absent member gives count 0 and an empty list.
    const std::size_t count = anims == entry.end() ? 0 : anims->size();
    record.sat_down_anim_count = static_cast<std::int32_t>(count);
    record.sat_down_anims.assign(count, std::string());
    for (std::size_t i = 0; i < count; ++i) {
        // Each text is addressed by its path from the entry, so the second one is
        // "/sat_down_anims/1".
        ReadEngineText(record.sat_down_anims[i], entry, "/sat_down_anims/" + std::to_string(i));
    }
}

bool OptionalFlag(const nlohmann::json& entry, const char* name) {
    const auto member = entry.find(name);
    // Absent means false, but a member that is present must be a boolean, or get throws.
    return member != entry.end() && member->get<bool>();
}

}  // namespace

// The reader parameter is unnamed because a table refers to no other catalogue record; its indices
// point within the same document.
void ParseTableRecord(const CatalogReader&, TableDefinition& record, const nlohmann::json& entry) {
    ReadTexts(record, entry);
    const nlohmann::json& size = entry.at("size");
    ReadEngineInt32(record.width, size.at(0));
    ReadEngineInt32(record.height, size.at(1));
    // Must come before ReadChairs: with walk_point_count still 0, the first index of any chair
    // would be rejected.
    ReadWalkPoints(record, entry);
    ReadChairs(record, entry);
    ReadSatDownAnims(record, entry);
    record.serve_table = OptionalFlag(entry, "serve_table");
    record.has_waiter = OptionalFlag(entry, "has_waiter");
    const auto offset = entry.find("table_offset");
    // Without the member the offset keeps its default of (0, 0).
    if (offset != entry.end()) {
        ReadEngineInt32Pair(record.table_offset[0], record.table_offset[1], *offset);
    }
    // The waiter texts are read whatever has_waiter says.
    ReadEngineText(record.waiter_sprite, entry, "/waiter/sprite");
    ReadEngineText(record.waiter_walk_anim, entry, "/waiter/walk_anim");
    ReadEngineText(record.waiter_serve_anim, entry, "/waiter/serve_anim");
    ReadEngineText(record.waiter_call_anim, entry, "/waiter/call_anim");
    ReadEngineText(record.waiter_wait_anim, entry, "/waiter/wait_anim");
}

}  // namespace tdm::content
