/*
 * Checks a loaded save document for consistency between its parts and gathers readable messages.
 * ValidateSaveDocument runs the schema first and, if that passes, CheckSaveDocument, which sends
 * one shared context through the pack, map, object and reference checks. The object check must
 * come before the reference check, because it fills the id index in which references are looked
 * up. The JSON helpers answer null, none or an empty text for a value of the wrong shape, so the
 * checks can turn it into a message and go on.
 */
#include "save/SaveChecks.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "content/MapCellState.h"

namespace tdm::save {

namespace {

// The object manager's three lists, which an object's kind alone selects.
struct ObjectCategory {
    std::string_view name;
    // The largest number of objects accepted; the one after it is reported.
    std::size_t capacity = 0;
};

// Indexed by the result of ObjectCategoryOf, and its order is also the order objects must have in
// the document, so the two have to change together.
constexpr std::array<ObjectCategory, 3> kCategories = {{
    {"buildings", 500},
    {"guests", 1500},
    {"other objects", 16500},
}};

// A manager list whose elements name objects.
struct ManagerReference {
    std::string_view manager;
    std::string_view list;
    std::string_view field;
    // Null accepts an object of any kind.
    ObjectKindTest kind_test;
    // Used only in the message for an object that fails the kind test, hence empty where there is
    // no test.
    std::string_view expected;
    bool missing_allowed;
};

// Repair and cleaning jobs may name objects that are gone: with no kind test
// and missing objects allowed, their rows only check that the field is an id.
const std::array<ManagerReference, 7> kManagerReferences = {{
    {"repair", "building_jobs", "object", nullptr, "", true},
    {"repair", "scenery_jobs", "object", nullptr, "", true},
    {"repair", "active_jobs", "object", nullptr, "", true},
    {"cleaning", "jobs", "object", nullptr, "", true},
    {"cleaning", "active_jobs", "object", nullptr, "", true},
    {"construction", "jobs", "building", &IsBuildingObject, "building", false},
    {"construction", "builders", "staff", &IsBuilderStaff, "builder", false},
}};

template <class Integer>
std::string Decimal(Integer value) {
    // 24 characters hold any 64-bit value: at most 20 digits unsigned, or a sign and 19 digits. So
    // to_chars cannot run out of room here, and its error code is not read.
    std::array<char, 24> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    return std::string(digits.data(), end);
}

// " (and <n> more)" for n further messages; nothing for none.
std::string MoreSuffix(std::size_t further) {
    return further == 0 ? std::string() : " (and " + Decimal(further) + " more)";
}

// A JSON integer (or a float with an integral value) as a signed 64-bit
// number; none for anything else or a value outside that range.
std::optional<std::int64_t> IntegerOf(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        const std::uint64_t number = value.get<std::uint64_t>();
        // Larger numbers would turn negative in the cast: 18446744073709551615 would come out as
        // -1, which the reference check takes as "no object".
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(number);
    }
    if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // NaN fails the first comparison and the infinities fail the range. The upper bound is
        // exclusive because 2^63 does not fit a signed 64-bit number, and casting a double outside
        // the range is undefined. So 12.0 gives 12, and 12.5 gives none.
        if (std::trunc(number) == number && number >= -0x1p63 && number < 0x1p63) {
            return static_cast<std::int64_t>(number);
        }
    }
    return std::nullopt;
}

// The member's text; empty when the value is not an object or the member is
// missing or not a text.
std::string TextMember(const nlohmann::json& object, std::string_view name) {
    if (!object.is_object()) {
        return {};
    }
    const auto member = object.find(name);
    return member != object.end() && member->is_string() ? member->get<std::string>() : std::string();
}

// The pointer refers into the given object, so it holds only while that document lives unchanged.
// A member that is present but null gives a non-null pointer, which lets callers tell it from a
// missing one.
const nlohmann::json* Member(const nlohmann::json& object, std::string_view name) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto member = object.find(name);
    return member != object.end() ? &*member : nullptr;
}

void Error(SaveCheckContext& context, std::string message) {
    context.result.errors.push_back(std::move(message));
}

// w * h for a square map of side w > 0, saturated instead of wrapping.
std::uint64_t CellCount(std::int64_t side) {
    // 2^32 is the first side whose square, 2^64, no longer fits and would wrap to 0; the square of
    // 2^32 - 1 still fits.
    constexpr std::int64_t kNoOverflow = std::int64_t{1} << 32;
    const auto unsigned_side = static_cast<std::uint64_t>(side);
    return side >= kNoOverflow ? std::numeric_limits<std::uint64_t>::max() : unsigned_side * unsigned_side;
}

// The sum of a layer's run counts (saturated); none when the layer is not a
// list of runs that each begin with a non-negative integer count.
std::optional<std::uint64_t> LayerCoverage(const nlohmann::json& runs) {
    if (!runs.is_array()) {
        return std::nullopt;
    }
    std::uint64_t sum = 0;
    for (const nlohmann::json& run : runs) {
        if (!run.is_array() || run.empty()) {
            return std::nullopt;
        }
        std::uint64_t count = 0;
        // Unsigned counts are read directly, since IntegerOf would refuse those above the signed
        // range; they are left to the saturating sum instead.
        if (run[0].is_number_unsigned()) {
            count = run[0].get<std::uint64_t>();
        } else {
            const std::optional<std::int64_t> signed_count = IntegerOf(run[0]);
            if (!signed_count || *signed_count < 0) {
                return std::nullopt;
            }
            count = static_cast<std::uint64_t>(*signed_count);
        }
        // The test subtracts from the maximum, so it cannot overflow itself. With wrapping, runs
        // of 18446744073709551615 and 16385 would add up to 16384 and pass as the exact cover of a
        // 128 x 128 map; saturated, they stay at the maximum.
        sum = count > std::numeric_limits<std::uint64_t>::max() - sum ? std::numeric_limits<std::uint64_t>::max()
                                                                      : sum + count;
    }
    return sum;
}

// The integer id and text kind of an element of "objects"; false for an
// element of another shape.
bool ObjectIdentity(const nlohmann::json& object, std::int64_t& id, std::string& kind) {
    // Both outputs are written only after every test has passed, so a false result leaves them as
    // the caller set them.
    const nlohmann::json* id_member = Member(object, "id");
    const nlohmann::json* kind_member = Member(object, "kind");
    if (id_member == nullptr || kind_member == nullptr || !kind_member->is_string()) {
        return false;
    }
    const std::optional<std::int64_t> number = IntegerOf(*id_member);
    if (!number) {
        return false;
    }
    id = *number;
    kind = kind_member->get<std::string>();
    return true;
}

// CheckIdReference on every element of a list of ids.
void CheckIdList(SaveCheckContext& context, const std::string& label, const nlohmann::json& list,
                 ObjectKindTest kind_test, std::string_view expected) {
    if (!list.is_array()) {
        Error(context, label + ": not a list");
        return;
    }
    for (const nlohmann::json& element : list) {
        // Ids in a list must exist, apart from -1, which CheckIdReference lets through. Each bad
        // element gets its own message under the same label.
        CheckIdReference(context, label, element, kind_test, expected, false);
    }
}

void CheckBuildingReferences(SaveCheckContext& context, const nlohmann::json& object, const std::string& prefix) {
    // at throws when "id" is missing, so the caller must have accepted the object with
    // ObjectIdentity first.
    const nlohmann::json& id = object.at("id");
    for (const std::string_view part : {"queue", "events"}) {
        const nlohmann::json* owner = FindMemberPath(object, {"building", part, "owner"});
        // Compared as JSON values, so numbers match by value (7 equals 7.0), while an owner of
        // another type, or -1, counts as a mismatch. An absent owner is accepted.
        if (owner != nullptr && *owner != id) {
            Error(context, prefix + "building." + std::string(part) + ".owner: " + owner->dump() +
                               " is not the building's own id");
        }
    }
    if (const nlohmann::json* guests = FindMemberPath(object, {"building", "queue", "guests"})) {
        CheckIdList(context, prefix + "building.queue.guests", *guests, &IsGuestObject, "guest");
    }
    const nlohmann::json* slots = FindMemberPath(object, {"building", "events", "slots"});
    if (slots == nullptr) {
        return;
    }
    if (!slots->is_array()) {
        Error(context, prefix + "building.events.slots: not a list");
        return;
    }
    for (const nlohmann::json& slot : *slots) {
        for (const std::string_view member : {"actors", "guests"}) {
            // The null kind test lets a slot name objects of any kind as long as they exist. A
            // slot without the member, or one that is not an object, is passed over.
            if (const nlohmann::json* ids = Member(slot, member)) {
                CheckIdList(context, prefix + "building.events.slots[]." + std::string(member), *ids, nullptr, "");
            }
        }
    }
}

}  // namespace

// The result points into the given value and is valid as long as that value is. An empty name list
// returns the value itself.
const nlohmann::json* FindMemberPath(const nlohmann::json& value, std::initializer_list<std::string_view> names) {
    const nlohmann::json* current = &value;
    for (const std::string_view name : names) {
        current = Member(*current, name);
        if (current == nullptr) {
            return nullptr;
        }
    }
    return current;
}

int ObjectCategoryOf(const nlohmann::json& object) {
    const std::string kind = TextMember(object, "kind");
    // The result indexes kCategories. A value without a text "kind" also falls into the last
    // category.
    return kind == "building" ? 0 : kind == "guest" ? 1 : 2;
}

bool IsBuildingObject(const nlohmann::json& object) {
    return TextMember(object, "kind") == "building";
}

bool IsGuestObject(const nlohmann::json& object) {
    return TextMember(object, "kind") == "guest";
}

bool IsBuilderStaff(const nlohmann::json& object) {
    return TextMember(object, "kind") == "staff" && TextMember(object, "class") == "builder";
}

void CheckHeaderPacks(SaveCheckContext& context) {
    const nlohmann::json* packs = FindMemberPath(context.document, {"header", "packs"});
    if (packs == nullptr || !packs->is_array()) {
        Error(context, "header.packs: not a list");
        return;
    }
    const SaveOrigin& installed = context.installed;
    // Set by the first entry with the installed id; other packs in the list do not clear it, so
    // both kinds of problem can be reported in one run.
    bool names_installed = false;
    for (const nlohmann::json& pack : *packs) {
        const std::string id = TextMember(pack, "id");
        if (id != installed.id) {
            Error(context, "header.packs: the save needs pack " + id + ", which is not installed");
            continue;
        }
        names_installed = true;
        const std::string content_version = TextMember(pack, "content_version");
        const std::string pack_hash = TextMember(pack, "pack_hash");
        // A differing pack does not refuse the save, it only warns. The hash is compared only when
        // the versions agree, so a version change gives one warning instead of two.
        if (content_version != installed.content_version) {
            context.result.warnings.push_back("header.packs: saved with " + id + " " + content_version +
                                              ", the installed pack is " + installed.content_version);
        } else if (pack_hash != installed.pack_hash) {
            context.result.warnings.push_back("header.packs: " + id + " was saved with another pack.json (" +
                                              pack_hash + ")");
        }
    }
    // Also reached for an empty list, which the loop passes without a message.
    if (!names_installed) {
        Error(context, "header.packs: does not name the installed pack " + installed.id);
    }
}

// The shape and size tests return early because everything after them is measured against the cell
// count. From the heights on, the problems are independent, and each is reported in the same run.
void CheckMapSection(SaveCheckContext& context) {
    const nlohmann::json* map = Member(context.document, "map");
    if (map == nullptr || !map->is_object()) {
        Error(context, "map: not an object");
        return;
    }
    const nlohmann::json* cells = Member(*map, "cells");
    std::optional<std::int64_t> width;
    std::optional<std::int64_t> height;
    // Entries after the first two are ignored. A missing or short list leaves both sides unset and
    // ends in the same message as a non-integer side.
    if (cells != nullptr && cells->is_array() && cells->size() >= 2) {
        width = IntegerOf((*cells)[0]);
        height = IntegerOf((*cells)[1]);
    }
    if (!width || !height) {
        Error(context, "map.cells: not a [width, height] pair of integers");
        return;
    }
    const std::int64_t w = *width;
    const std::string dims = Decimal(w) + " x " + Decimal(*height);
    // Rejecting zero and negative sides here gives CellCount the positive side it needs.
    if (w <= 0 || w != *height) {
        Error(context, "map.cells: " + dims + " is not a square grid");
        return;
    }
    if (const std::string mismatch = GridSideMismatch(w, context.grid_size); !mismatch.empty()) {
        Error(context, mismatch);
        return;
    }
    // For a side of 128 this is 16384, the number that the heights and every layer must reach
    // exactly.
    const std::uint64_t cell_count = CellCount(w);

    const nlohmann::json* heights = Member(*map, "heights");
    if (heights == nullptr || !heights->is_array()) {
        Error(context, "map.heights: not a list");
    } else if (heights->size() != cell_count) {
        Error(context, "map.heights: " + Decimal(heights->size()) + " entries for " + dims + " cells");
    }

    const nlohmann::json* cell_state = Member(*map, "cell_state");
    if (cell_state == nullptr || !cell_state->is_object()) {
        Error(context, "map.cell_state: not an object");
    } else {
        for (const content::CellStateLayer& layer : content::CellStateLayerNames()) {
            const std::string path = "map.cell_state." + std::string(layer.name);
            const nlohmann::json* runs = Member(*cell_state, layer.name);
            // An absent layer counts as covering 0 cells, so it is reported as a wrong count ("0
            // cells for 128 x 128 cells") rather than as a malformed list.
            const std::optional<std::uint64_t> sum = runs != nullptr ? LayerCoverage(*runs) : std::uint64_t{0};
            if (!sum) {
                Error(context, path + ": not a list of [count, value] runs");
            } else if (*sum != cell_count) {
                Error(context, path + ": " + Decimal(*sum) + " cells for " + dims + " cells");
            }
        }
    }

    if (Member(*map, "areas_open") == nullptr) {
        Error(context, "map.areas_open: missing (one open flag per area of the island)");
    }
}

void CheckObjectsAndManagers(SaveCheckContext& context) {
    // Stays unset without a message when the member is absent.
    std::optional<std::int64_t> next_id;
    if (const nlohmann::json* next = FindMemberPath(context.document, {"managers", "objects", "next_id"})) {
        next_id = IntegerOf(*next);
        if (!next_id) {
            Error(context, "managers.objects.next_id: not an integer");
        }
    }
    const nlohmann::json* objects = Member(context.document, "objects");
    if (objects == nullptr || !objects->is_array()) {
        Error(context, "objects: not a list");
        return;
    }
    // The highest category seen so far. It never goes down, so after building, staff, guest the
    // guest is reported (1 is below 2), and so is every further guest or building.
    int highest = 0;
    std::array<std::size_t, kCategories.size()> counts{};
    for (std::size_t index = 0; index < objects->size(); ++index) {
        const nlohmann::json& object = (*objects)[index];
        std::int64_t id = 0;
        std::string kind;
        if (!ObjectIdentity(object, id, kind)) {
            Error(context, "objects[" + Decimal(index) + "]: not an object with an integer \"id\" and a text \"kind\"");
            // A malformed element is neither counted nor indexed, so a reference meant for it is
            // later treated as naming a missing object.
            continue;
        }
        const std::string label = "objects: " + kind + " " + Decimal(id);
        const int category = ObjectCategoryOf(object);
        if (category < highest) {
            Error(context, label + " after the " + std::string(kCategories[highest].name) +
                               " (buildings, guests, then the rest)");
        }
        highest = std::max(highest, category);
        // The count is compared before it is raised, so the message appears once per category:
        // building 501 finds 500 and is reported, building 502 finds 501 and is not.
        if (counts[category]++ == kCategories[category].capacity) {
            Error(context, "objects: more than " + Decimal(kCategories[category].capacity) + " " +
                               std::string(kCategories[category].name));
        }
        // The next free id is itself excluded: with 10 saved, 9 passes and 10 does not.
        const bool in_range = id >= 0 && (!next_id || id < *next_id);
        if (!in_range) {
            Error(context, label + ": id outside 0.." + (next_id ? Decimal(*next_id) : std::string("2^31")));
        }
        // emplace leaves an existing entry alone and returns false in second, which is how
        // duplicates are found. The index stores addresses of elements in the document, so the
        // document must not change while the context is in use. Objects with order or range errors
        // are indexed too, which spares their references a follow-up error.
        if (!context.objects_by_id.emplace(id, &object).second) {
            Error(context, "objects: duplicate id " + Decimal(id));
        }
    }
}

void CheckObjectReferences(SaveCheckContext& context) {
    if (const nlohmann::json* objects = Member(context.document, "objects"); objects != nullptr && objects->is_array()) {
        for (const nlohmann::json& object : *objects) {
            std::int64_t id = 0;
            std::string kind;
            if (!ObjectIdentity(object, id, kind)) {
                continue;  // reported by CheckObjectsAndManagers
            }
            const std::string prefix = "objects[id " + Decimal(id) + "].";
            // The presence of the member decides, not the object's kind.
            if (Member(object, "building") != nullptr) {
                CheckBuildingReferences(context, object, prefix);
            }
            if (const nlohmann::json* owner = FindMemberPath(object, {"table", "owner"})) {
                // A table may name an owner that is gone, but an owner that still exists must be a
                // building.
                CheckIdReference(context, prefix + "table.owner", *owner, &IsBuildingObject, "building", true);
            }
        }
    }
    // Runs even when "objects" is not a list. The index is then empty, and references that must
    // exist are reported as naming no object.
    for (const ManagerReference& row : kManagerReferences) {
        CheckManagerReferences(context, row.manager, row.list, row.field, row.kind_test, row.expected,
                               row.missing_allowed);
    }
}

void CheckIdReference(SaveCheckContext& context, const std::string& label, const nlohmann::json& value,
                      ObjectKindTest kind_test, std::string_view expected, bool missing_allowed) {
    const std::optional<std::int64_t> reference = IntegerOf(value);
    if (!reference) {
        Error(context, label + ": not an object id");
        return;
    }
    // Comes before the lookup, so -1 passes even where missing objects are not allowed.
    if (*reference == -1) {
        return;
    }
    const auto found = context.objects_by_id.find(*reference);
    if (found == context.objects_by_id.end()) {
        if (!missing_allowed) {
            Error(context, label + ": no object " + Decimal(*reference));
        }
        return;
    }
    // The kind is tested even when missing objects are allowed; that flag excuses only an id
    // absent from the index.
    if (kind_test != nullptr && !kind_test(*found->second)) {
        Error(context, label + ": object " + Decimal(*reference) + " is a " + TextMember(*found->second, "kind") +
                           ", not a " + std::string(expected));
    }
}

void CheckManagerReferences(SaveCheckContext& context, std::string_view manager, std::string_view list,
                            std::string_view field, ObjectKindTest kind_test, std::string_view expected,
                            bool missing_allowed) {
    const nlohmann::json* elements = FindMemberPath(context.document, {"managers", manager, list});
    if (elements == nullptr) {
        return;
    }
    const std::string label =
        "managers." + std::string(manager) + "." + std::string(list) + "[]." + std::string(field);
    if (!elements->is_array()) {
        Error(context, "managers." + std::string(manager) + "." + std::string(list) + ": not a list");
        return;
    }
    // A JSON null standing in for an absent field. CheckIdReference finds no integer in it and
    // reports "not an object id", so a missing field, or an element that is not an object, is an
    // error even in rows that allow missing objects.
    static const nlohmann::json kMissing;
    for (const nlohmann::json& element : *elements) {
        const nlohmann::json* value = Member(element, field);
        CheckIdReference(context, label, value != nullptr ? *value : kMissing, kind_test, expected, missing_allowed);
    }
}

SaveCheckResult CheckSaveDocument(const nlohmann::json& document, const SaveOrigin& installed,
                                  std::uint32_t grid_size) {
    SaveCheckResult result;
    // The context refers to the local result, so the result must be declared first. The braces
    // follow the field order of SaveCheckContext, and the last pair starts the id index empty.
    SaveCheckContext context{document, installed, grid_size, result, {}};
    CheckHeaderPacks(context);
    CheckMapSection(context);
    CheckObjectsAndManagers(context);
    CheckObjectReferences(context);
    return result;
}

std::string GridSideMismatch(std::int64_t side, std::uint32_t grid_size) {
    // Compared as signed 64-bit numbers: narrowing the side to 32 bits would let 4294967424 pass
    // for 128.
    if (grid_size == 0 || side == static_cast<std::int64_t>(grid_size)) {
        return {};
    }
    const std::string grid = Decimal(grid_size);
    return "map.cells: " + Decimal(side) + " x " + Decimal(side) + ", the game's grid is " + grid + " x " + grid;
}

bool ValidateSaveDocument(const nlohmann::json& document, const SaveOrigin& installed,
                          const json_schema::Registry& registry, std::vector<std::string>& warnings,
                          std::string& error, std::uint32_t grid_size) {
    const std::vector<std::string> messages = registry.Validate("tdm.save", document);
    if (!messages.empty()) {
        // Three messages give the first one followed by " (and 2 more)". Returning here keeps the
        // later checks from adding messages about a document whose shape is already refused.
        error = "tdm.save schema: " + messages.front() + MoreSuffix(messages.size() - 1);
        return false;
    }
    SaveCheckResult result = CheckSaveDocument(document, installed, grid_size);
    // Done before the errors are looked at, so the caller gets the warnings of a refused save as
    // well. The texts are moved, which is fine because only the error list of the result is used
    // afterwards.
    warnings.insert(warnings.end(), std::make_move_iterator(result.warnings.begin()),
                    std::make_move_iterator(result.warnings.end()));
    if (result.errors.empty()) {
        return true;
    }
    error = result.errors.front() + MoreSuffix(result.errors.size() - 1);
    return false;
}

}  // namespace tdm::save
