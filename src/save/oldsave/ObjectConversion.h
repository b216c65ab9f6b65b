// The objects of an old save as elements of the save document's "objects"
// list: one element per object record group, in group order, with the
// members that identify it (id, kind, type, class, pos), the members its
// records fill through the object field tables, and its references to
// objects that no longer exist reset to -1.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "save/oldsave/ConversionContext.h"
#include "save/oldsave/FieldTable.h"
#include "save/oldsave/RecordGroup.h"

namespace tdm::convert {

// What a class id is written as: the document's "kind", and the catalogue
// list its names must come from (empty for a class without one).
struct ObjectKind {
    std::string_view kind;
    std::string_view catalog;
};

// By class id 0 to 20; class 0 is no object.
inline constexpr std::array<ObjectKind, 21> ObjectKinds = {{
    {"", ""},
    {"scenery", ""},
    {"building", "buildings"},
    {"guest", ""},
    {"vehicle", "vehicles"},
    {"table", "tables"},
    {"staff", "staff"},
    {"staff", "staff"},
    {"staff", "staff"},
    {"staff", "staff"},
    {"staff", "staff"},
    {"staff", "staff"},
    {"staff", "staff"},
    {"animal", ""},
    {"performer", ""},
    {"performer", ""},
    {"performer", ""},
    {"performer", ""},
    {"performer", ""},
    {"staff", "staff"},
    {"performer", ""},
}};

// The "class" member of staff and performers.
struct ObjectClassName {
    std::string_view name;
    std::uint8_t class_id;
};

inline constexpr std::array<ObjectClassName, 14> ObjectClassNames = {{
    {"service", 6},
    {"lifeguard", 7},
    {"mechanic", 8},
    {"rep", 9},
    {"builder", 10},
    {"cleaner", 11},
    {"security", 12},
    {"cabaret", 14},
    {"singer", 15},
    {"weightlifter", 16},
    {"catwalk", 17},
    {"wettshirt", 18},
    {"waiter", 19},
    {"aerobic", 20},
}};

// The eight directions; a building's rotation r (0 to 3) is entry 2r.
inline constexpr std::array<std::string_view, 8> CompassNames = {"n", "ne", "e", "se", "s", "sw", "w", "nw"};

// The ids of the objects of one save.
using ObjectIdSet = std::unordered_set<std::uint32_t>;

// The state of one object's special rows.
struct ObjectHandlerContext {
    const RecordGroup& group;
    ConversionContext& conversion;
    // "<group name> at <offset>", the start of the object's error texts.
    std::string prefix;
    // The object's content key, from its m_Name.
    std::string key;
    nlohmann::ordered_json& object;
};

// Appends one object per object record group of the context's save. False
// with the first failing object's error text ("<group> at <offset>: ...").
[[nodiscard]] bool ConvertObjects(ConversionContext& context, nlohmann::ordered_json& objects);

// Converts the group's records into `object` in three runs: the two opening
// records, the class's records, then the shared layers (props or movers).
[[nodiscard]] bool ConvertObjectRecords(ConversionContext& context, const RecordGroup& group,
                                        const std::string& key, nlohmann::ordered_json& object);

// The special rows of the object tables: m_bType must be the class id, a
// thought's TextLength must count its text and terminator, a second
// m_DayArrived must repeat the first, and an "Object Name" other than the
// object's key becomes "created_as".
[[nodiscard]] bool ObjectSpecialField(ObjectHandlerContext& handler, const LabelledRecord& record,
                                      const FieldRow& row);

// When `value` is an object whose `member` holds a number that is no id of
// `ids`, the member becomes -1.
void ResetDanglingReference(nlohmann::ordered_json& value, std::string_view member, const ObjectIdSet& ids);

// The "class" name of a class id; empty when it has none.
[[nodiscard]] std::string_view ClassNameOf(std::uint32_t class_id);

// The class id of a document object by its "kind" and, for staff and
// performers, its "class"; 0 when nothing matches.
[[nodiscard]] std::uint32_t ClassIdOfObject(const nlohmann::json& object);
[[nodiscard]] std::uint32_t ClassIdOfObject(const nlohmann::ordered_json& object);

}  // namespace tdm::convert
