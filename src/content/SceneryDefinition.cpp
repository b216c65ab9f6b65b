/*
 * Turns one scenery document into a SceneryDefinition, member by member, through the shared field
 * readers. The work stops at the first member that throws, so a failed record keeps the members
 * read before it and the defaults after it.
 */
#include "content/SceneryDefinition.h"

#include <array>
#include <string_view>

#include "content/CatalogFieldReaders.h"
#include "content/EngineNumbers.h"

namespace tdm::content {

namespace {

// The order is the contract: a name's position here is its SceneryCategory value, so "trees" at
// position 4 gives Trees = 4. A name moved or inserted here needs the same change in the enum.
constexpr std::array<std::string_view, 8> kSceneryCategoryNames = {
    "furniture", "paths", "plants", "ornaments", "trees", "shrubs", "billboard", "other"};

// A byte flag from a JSON boolean; any other type fails with the JSON
// library's "type must be boolean" error.
std::uint8_t ReadFlag(const nlohmann::json& entry, const char* member) {
    // at() throws on a missing member, so a flag cannot be left out to mean false.
    return entry.at(member).get<bool>() ? 1 : 0;
}

}  // namespace

void ParseSceneryRecord(SceneryDefinition& record, const nlohmann::json& entry) {
    ReadEngineText(record.name, entry, "/name");
    ReadEngineText(record.sprite, entry, "/sprite");
    ReadEngineText(record.anim, entry, "/anim");
    ReadEngineText(record.menu, entry, "/menu");
    record.category = ParseEnumIndex(entry.at("category"), kSceneryCategoryNames);
    ReadEngineInt32Pair(record.width, record.height, entry.at("size"));
    ReadEngineInt32(record.cost, entry.at("cost"));
    ReadEngineInt32(record.icon, entry.at("icon"));
    ReadEngineInt32(record.capacity, entry.at("capacity"));
    ReadEngineFloat(record.rating, entry.at("rating"));
    ReadEngineInt32(record.path_flag, entry.at("path_flag"));
    record.build_on = ParseTerrainMask(entry.at("build_on"));
    record.collide = ReadFlag(entry, "collide");
    record.clean = ReadFlag(entry, "clean");
    record.repair = ReadFlag(entry, "repair");
    record.burn = ReadFlag(entry, "burn");
    record.user_remove = ReadFlag(entry, "user_remove");
    record.vegetation = ReadFlag(entry, "vegetation");
    record.water = ReadFlag(entry, "water");
}

}  // namespace tdm::content
