// The checks of a loaded save document that its schema cannot express, and
// the complete check of a loaded document: schema, then these.
//
// CheckSaveDocument reads a stored document (before its defaults are filled
// in and its cell state is unpacked) and tests that it names the installed
// pack and no other, that its map is square, matches the game's grid and is
// covered exactly by its heights and its seventeen cell-state layers, that its
// objects come buildings first, then guests, then the rest, within the object
// manager's capacities, with unique ids below the saved next free id, and
// that every object id a record names exists and is of the kind the record
// needs. Every problem becomes one line that begins with the document path of
// the member at fault; errors refuse the document, warnings are passed on
// while the load goes on. The order of the checks decides which problem the
// user sees first.
//
// The checks take the shapes the schema guarantees for granted only in their
// wording: a member of another shape is reported as "<path>: not <what>" and
// never throws. Ids are signed 64-bit. Nothing is kept between runs; a run
// reads only its inputs and may happen on any thread.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/JsonSchemaRegistry.h"
#include "save/SaveOrigin.h"

namespace tdm::save {

// What a run found, each list in the order found.
struct SaveCheckResult {
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};

// The working state of one run. It owns nothing but the id index.
struct SaveCheckContext {
    const nlohmann::json& document;
    const SaveOrigin& installed;
    // Cells along one side of the game's island; 0 skips that comparison.
    std::uint32_t grid_size = 0;
    SaveCheckResult& result;
    // Object id to its record in the document; a repeated id keeps its first
    // record. Filled by CheckObjectsAndManagers, read by CheckObjectReferences.
    std::map<std::int64_t, const nlohmann::json*> objects_by_id;
};

// A test of an object record's kind.
using ObjectKindTest = bool (*)(const nlohmann::json& object);

// The four checks, in the order CheckSaveDocument runs them; each appends its
// messages to the context's result.
void CheckHeaderPacks(SaveCheckContext& context);
void CheckMapSection(SaveCheckContext& context);
void CheckObjectsAndManagers(SaveCheckContext& context);
void CheckObjectReferences(SaveCheckContext& context);

// Runs the four checks on one fresh context, each of them always.
SaveCheckResult CheckSaveDocument(const nlohmann::json& document, const SaveOrigin& installed,
                                  std::uint32_t grid_size);

// One object reference: -1 names no object; another id must be in the index
// (unless `missing_allowed`), and an indexed object must pass `kind_test` when
// one is given. Errors "<label>: no object <id>", "<label>: object <id> is a
// <kind>, not a <expected>", or "<label>: not an object id" for a value that
// is not an integer.
void CheckIdReference(SaveCheckContext& context, const std::string& label, const nlohmann::json& value,
                      ObjectKindTest kind_test, std::string_view expected, bool missing_allowed);

// CheckIdReference on `field` of every element of managers.<manager>.<list>,
// labelled "managers.<manager>.<list>[].<field>"; nothing when the list is
// absent.
void CheckManagerReferences(SaveCheckContext& context, std::string_view manager, std::string_view list,
                            std::string_view field, ObjectKindTest kind_test, std::string_view expected,
                            bool missing_allowed);

// The value reached by following the member names through nested objects;
// null when a name is missing or a value on the way is not an object.
const nlohmann::json* FindMemberPath(const nlohmann::json& value, std::initializer_list<std::string_view> names);

// 0 for a "building", 1 for a "guest", 2 for any other kind.
int ObjectCategoryOf(const nlohmann::json& object);
bool IsBuildingObject(const nlohmann::json& object);
bool IsGuestObject(const nlohmann::json& object);
// A "staff" object whose "class" is "builder" (a missing class is "").
bool IsBuilderStaff(const nlohmann::json& object);

// The side of the game's island grid in cells: a save whose map has another
// size cannot be loaded.
inline constexpr std::uint32_t kGameGridSide = 128;

// For a square map of `side` cells a side and a grid of `grid_size` (0: any
// size): "map.cells: <side> x <side>, the game's grid is <g> x <g>" when they
// differ, else empty.
std::string GridSideMismatch(std::int64_t side, std::uint32_t grid_size);

// The complete check of a loaded save document. First the "tdm.save" schema
// of the registry: when it reports anything, false with "tdm.save schema: "
// and the first message, plus " (and <n> more)" for n further ones, and
// `warnings` untouched. Then CheckSaveDocument with the origin and the grid
// size (the load passes 128): its warnings are appended to `warnings` in
// order, errors or not; with errors, false with the first one, plus " (and
// <n> more)". `error` is left alone on success. Not thread-safe for the same
// registry (validation fills its caches).
[[nodiscard]] bool ValidateSaveDocument(const nlohmann::json& document, const SaveOrigin& installed,
                                        const json_schema::Registry& registry, std::vector<std::string>& warnings,
                                        std::string& error, std::uint32_t grid_size);

}  // namespace tdm::save
