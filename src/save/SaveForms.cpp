#include "save/SaveForms.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <new>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "content/MapCellState.h"
#include "foundation/JsonPrefetch.h"
#include "foundation/JsonRelease.h"

namespace tdm::save {

namespace {

constexpr std::string_view kSaveSchemaId = "tdm.save";
constexpr std::string_view kLocalDefinitionPrefix = "#/$defs/";

// Deeper schema or value nesting than any save document has: completion
// stops there instead of recursing without bound on a hostile document.
constexpr int kMaxDefaultsDepth = 128;

// Calls `action` on every JSON object that `path` reaches from `node` (see
// NamedValueGroup); a missing member, or a value that is not an object (after
// "[]": not an array), reaches nothing.
template <class Json, class Action>
void ForEachNodeAtPath(Json& node, std::string_view path, const Action& action) {
    if (!node.is_object()) {
        return;
    }
    if (path.empty()) {
        action(node);
        return;
    }
    const std::size_t end = std::min(path.find('.'), path.find("[]"));
    const std::string_view name = path.substr(0, end);
    std::string_view rest = end == std::string_view::npos ? std::string_view() : path.substr(end);
    const auto member = node.find(name);
    if (member == node.end()) {
        return;
    }
    if (rest.starts_with("[]")) {
        rest.remove_prefix(2);
        if (rest.starts_with('.')) {
            rest.remove_prefix(1);
        }
        if (member->is_array()) {
            for (Json& element : *member) {
                ForEachNodeAtPath(element, rest, action);
            }
        }
        return;
    }
    if (rest.starts_with('.')) {
        rest.remove_prefix(1);
    }
    ForEachNodeAtPath(*member, rest, action);
}

template <class Json>
Json ColumnFillValue(ColumnFill fill) {
    switch (fill) {
    case ColumnFill::Zero:
        return 0;
    case ColumnFill::FloatZero:
        return 0.0;
    case ColumnFill::MinusOne:
        return -1;
    case ColumnFill::EmptyText:
        return "";
    }
    return nullptr;
}

// Whether the value's compact JSON text equals the fill's: the integer 0 is
// no 0.0 fill, and neither are -0.0 or a non-finite float (written as null).
bool IsColumnFill(const nlohmann::ordered_json& value, ColumnFill fill) {
    using Json = nlohmann::ordered_json;
    switch (fill) {
    case ColumnFill::Zero:
        if (value.is_number_unsigned()) {
            return *value.get_ptr<const Json::number_unsigned_t*>() == 0;
        }
        return value.is_number_integer() && *value.get_ptr<const Json::number_integer_t*>() == 0;
    case ColumnFill::FloatZero: {
        const Json::number_float_t* number = value.get_ptr<const Json::number_float_t*>();
        return number != nullptr && *number == 0.0 && !std::signbit(*number);
    }
    case ColumnFill::MinusOne:
        return value.type() == Json::value_t::number_integer &&
               *value.get_ptr<const Json::number_integer_t*>() == -1;
    case ColumnFill::EmptyText:
        return value.is_string() && value.get_ref<const std::string&>().empty();
    }
    return false;
}

// --- load direction --------------------------------------------------------

// A group's names in byte order with their array positions, so that the
// sorted members of a plain JSON object are matched in one walk.
using SortedNames = std::vector<std::pair<std::string_view, std::size_t>>;

const SortedNames& SortedNamesOf(const NamedValueGroup& group) {
    static const std::vector<SortedNames> tables = [] {
        std::vector<SortedNames> sorted;
        for (const NamedValueGroup& row : NamedValueGroups()) {
            SortedNames names;
            for (std::size_t i = 0; i < row.names.size(); ++i) {
                names.emplace_back(row.names[i], i);
            }
            std::sort(names.begin(), names.end());
            sorted.push_back(std::move(names));
        }
        return sorted;
    }();
    return tables[static_cast<std::size_t>(&group - NamedValueGroups().data())];
}

// One stored group on its way to an array: its members and the group's
// names, both in byte order, are stepped through together, one comparison
// per step.
struct GroupWalk {
    nlohmann::json* member = nullptr;
    nlohmann::json::object_t* object = nullptr;
    nlohmann::json::object_t::iterator value;
    SortedNames::const_iterator name;
    SortedNames::const_iterator names_end;
    std::size_t moved = 0;
    nlohmann::json::array_t values;
};

// One step of a walk; false once the members or the names are used up.
bool StepGroupWalk(GroupWalk& walk) {
    if (walk.value == walk.object->end() || walk.name == walk.names_end) {
        return false;
    }
    const int order = std::string_view(walk.value->first).compare(walk.name->first);
    if (order < 0) {
        ++walk.value;  // a name not in the group
        return true;
    }
    if (order == 0) {
        walk.values[walk.name->second] = std::move(walk.value->second);
        ++walk.moved;
        ++walk.value;
    }
    ++walk.name;
    return true;
}

void FinishGroupWalk(GroupWalk& walk) {
    if (walk.moved == walk.object->size()) {
        walk.object->clear();  // every value is moved out: only the nodes are left
    } else {
        foundation::ReleaseJsonTree(*walk.member);  // the names not in the group
    }
    *walk.member = nlohmann::json(std::move(walk.values));
}

// The room of a batch's walk list: a batch of objects (see ConvertForms)
// with four groups each.
constexpr std::size_t kBatchWalks = 64;

// The load direction's group step: the groups are gathered and converted
// together at each Flush. The stored groups of a document that was just read
// or copied are far from the cache, and a walk through one map waits for
// each node before it finds the next; so the walks of the gathered groups
// (first through their nodes to find the group members, then through the
// groups) are stepped in turn, and the waits of different walks overlap.
//
// Each Flush also takes its walk list afresh and frees it at the end, rather
// than keeping it: the group nodes it frees are small and wait in glibc's
// fast lists, which glibc merges before it serves a request of the list's
// size, here while the nodes are still in the cache. Left for the next large
// request (the cell words), the 90,000 nodes of a full document would be
// merged long after, a cache miss each.
class GroupsToArrays {
public:
    void operator()(nlohmann::json& node, const NamedValueGroup& group) {
        requests_.push_back({&node, &group});
    }

    // Converts the requested groups.
    void Flush() {
        FindMembers();
        bool stepped = true;
        while (stepped) {
            stepped = false;
            for (GroupWalk& walk : walks_) {
                stepped = StepGroupWalk(walk) || stepped;
            }
        }
        for (GroupWalk& walk : walks_) {
            FinishGroupWalk(walk);
        }
        requests_.clear();
        std::vector<GroupWalk>().swap(walks_);
    }

private:
    struct Request {
        nlohmann::json* node;
        const NamedValueGroup* group;
    };

    // A node's members walked beside the members its requests name.
    struct MemberWalk {
        nlohmann::json::object_t* object;
        nlohmann::json::object_t::iterator member;
        std::vector<Request>::iterator request;
        std::vector<Request>::iterator requests_end;
    };

    // Starts a group walk at every requested member that is an object; a
    // missing member becomes its group's zeros, any other value stays. The
    // requests of a node come together (ConvertForms asks record by record),
    // and the nodes' member walks are stepped in turn.
    void FindMembers() {
        std::vector<MemberWalk> nodes;
        for (auto first = requests_.begin(); first != requests_.end();) {
            const auto last = std::find_if(first, requests_.end(),
                                           [node = first->node](const Request& r) { return r.node != node; });
            std::sort(first, last,
                      [](const Request& a, const Request& b) { return a.group->member < b.group->member; });
            nlohmann::json::object_t& object = first->node->get_ref<nlohmann::json::object_t&>();
            nodes.push_back({&object, object.begin(), first, last});
            first = last;
        }
        walks_.reserve(std::max(kBatchWalks, requests_.size()));
        std::vector<const Request*> missing;
        bool stepped = true;
        while (stepped) {
            stepped = false;
            for (MemberWalk& walk : nodes) {
                if (walk.request == walk.requests_end) {
                    continue;
                }
                stepped = true;
                if (walk.member == walk.object->end()) {
                    missing.push_back(&*walk.request++);
                    continue;
                }
                const int order = std::string_view(walk.member->first).compare(walk.request->group->member);
                if (order < 0) {
                    ++walk.member;
                    continue;
                }
                if (order > 0) {
                    missing.push_back(&*walk.request++);
                    continue;
                }
                if (walk.member->second.is_object()) {
                    StartWalk(walk.member->second, *walk.request->group);
                }
                ++walk.request;
                ++walk.member;
            }
        }
        for (const Request* request : missing) {
            const NamedValueGroup& group = *request->group;
            request->node->emplace(std::string(group.member),
                                   nlohmann::json::array_t(group.names.size(), nlohmann::json(0.0)));
        }
    }

    void StartWalk(nlohmann::json& member, const NamedValueGroup& group) {
        const SortedNames& names = SortedNamesOf(group);
        GroupWalk& walk = walks_.emplace_back();
        walk.member = &member;
        walk.object = &member.get_ref<nlohmann::json::object_t&>();
        walk.value = walk.object->begin();
        walk.name = names.begin();
        walk.names_end = names.end();
        walk.values.assign(group.names.size(), nlohmann::json(0.0));
    }

    std::vector<Request> requests_;
    std::vector<GroupWalk> walks_;
};

// A plain row's member is its own column: an array is cut or padded to the
// row's length in place.
void ExpandPlainArray(nlohmann::json& node, const FixedArrayField& field) {
    const nlohmann::json fill = ColumnFillValue<nlohmann::json>(field.columns[0].fill);
    auto member = node.find(field.member);
    if (member == node.end()) {
        member = node.emplace(std::string(field.member), nullptr).first;
    }
    if (!member->is_array()) {
        *member = nlohmann::json::array();
    }
    nlohmann::json::array_t& values = member->get_ref<nlohmann::json::array_t&>();
    values.reserve(field.length);  // one exact allocation, not the vector's doubling
    values.resize(field.length, fill);
}

void ExpandFixedArray(nlohmann::json& node, const FixedArrayField& field) {
    if (field.IsPlain()) {
        ExpandPlainArray(node, field);
        return;
    }
    // The stored list's node is kept for the column of its name, if any.
    nlohmann::json::object_t& members = node.get_ref<nlohmann::json::object_t&>();
    const auto member = members.find(field.member);
    nlohmann::json taken;
    if (member != members.end()) {
        taken = std::move(member->second);
    }
    nlohmann::json::array_t* entries =
        taken.is_array() ? &taken.get_ref<nlohmann::json::array_t&>() : nullptr;
    const std::size_t available = entries != nullptr ? entries->size() : 0;
    bool member_kept = false;
    for (const FixedArrayColumn& column : field.columns) {
        const nlohmann::json fill = ColumnFillValue<nlohmann::json>(column.fill);
        nlohmann::json::array_t list;
        list.reserve(field.length);
        // The taken entries are dropped afterwards, so their values move.
        for (std::size_t i = 0; i < field.length; ++i) {
            if (i < available && (*entries)[i].is_object()) {
                nlohmann::json::object_t& entry = (*entries)[i].get_ref<nlohmann::json::object_t&>();
                const auto found = entry.find(column.element_key);
                if (found != entry.end()) {
                    list.push_back(std::move(found->second));
                    continue;
                }
            }
            list.push_back(fill);
        }
        if (member != members.end() && column.flat_member == field.member) {
            member->second = nlohmann::json(std::move(list));
            member_kept = true;
        } else {
            members.insert_or_assign(std::string(column.flat_member), nlohmann::json(std::move(list)));
        }
    }
    if (member != members.end() && !member_kept) {
        members.erase(member);
    }
    foundation::ReleaseJsonTree(taken);  // what was not moved into the columns
}

// "map.cell_state" as "map.flags".
void UnpackCellState(nlohmann::json& document) {
    if (!document.is_object()) {
        return;
    }
    const auto map = document.find("map");
    if (map == document.end() || !map->is_object()) {
        return;
    }
    const auto cell_state = map->find("cell_state");
    if (cell_state == map->end() || !cell_state->is_object()) {
        return;
    }
    nlohmann::json flags;
    try {
        flags = content::CellStateToFlags(*cell_state);
    } catch (const nlohmann::json::exception&) {
        return;  // a run that is not [count, value]
    } catch (const std::runtime_error&) {
        return;  // runs beyond the cell bound
    }
    foundation::ReleaseJsonTree(*cell_state);  // thousands of runs
    map->erase(cell_state);
    (*map)["flags"] = std::move(flags);
}

// --- save direction --------------------------------------------------------

void ArrayToNamedGroup(nlohmann::ordered_json& node, const NamedValueGroup& group) {
    const auto member = node.find(group.member);
    if (member == node.end() || !member->is_array()) {
        return;
    }
    nlohmann::ordered_json::array_t& values = member->get_ref<nlohmann::ordered_json::array_t&>();
    nlohmann::ordered_json named = nlohmann::ordered_json::object();
    const std::size_t count = std::min(group.names.size(), values.size());
    // The names are distinct, so they are appended without the map's
    // search for an existing key, each key made in its place.
    nlohmann::ordered_json::object_t& members = named.get_ref<nlohmann::ordered_json::object_t&>();
    members.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        members.emplace_back(std::piecewise_construct, std::forward_as_tuple(group.names[i]),
                             std::forward_as_tuple(std::move(values[i])));
    }
    values.clear();  // freed here, not moved element by element to the library's stack first
    *member = std::move(named);
}

// The save direction's group step: each group is converted as it comes.
struct ArraysToGroups {
    void operator()(nlohmann::ordered_json& node, const NamedValueGroup& group) const {
        ArrayToNamedGroup(node, group);
    }
    void Flush() const {}
};

using OrderedMembers = nlohmann::ordered_json::object_t;
using MemberSlots = OrderedMembers::Container;  // the member list by position
using MemberSlot = OrderedMembers::value_type;

// The position of the member named `name` that is not yet gone, or npos.
std::size_t MemberPosition(const MemberSlots& members, const std::vector<bool>& gone, std::string_view name) {
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (!gone[i] && members[i].first == name) {
            return i;
        }
    }
    return std::string_view::npos;
}

// A plain row's entries are the values themselves: the array is cut after
// its last value that is not the fill.
void CutPlainArray(nlohmann::ordered_json& values, const FixedArrayField& field) {
    nlohmann::ordered_json::array_t& list = values.get_ref<nlohmann::ordered_json::array_t&>();
    std::size_t kept = std::min(field.length, list.size());
    while (kept > 0 && IsColumnFill(list[kept - 1], field.columns[0].fill)) {
        --kept;
    }
    list.resize(kept);
}

// A keyed row's list of entries from its columns (each an array, or null
// where the node has none), without the trailing all-fill entries.
nlohmann::ordered_json EntriesOfColumns(std::vector<nlohmann::ordered_json>& columns,
                                        const FixedArrayField& field) {
    std::size_t longest = 0;
    for (const nlohmann::ordered_json& column : columns) {
        longest = std::max(longest, column.size());
    }
    // Entries past every column's end are all fill, so they are never kept;
    // nor is any entry after the last one holding a value that is not its
    // column's fill, so those are never built.
    std::size_t kept = std::min(field.length, longest);
    for (; kept > 0; --kept) {
        bool all_fill = true;
        for (std::size_t c = 0; c < field.columns.size() && all_fill; ++c) {
            all_fill = columns[c].size() < kept || IsColumnFill(columns[c][kept - 1], field.columns[c].fill);
        }
        if (!all_fill) {
            break;
        }
    }
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    nlohmann::ordered_json::array_t& entries = list.get_ref<nlohmann::ordered_json::array_t&>();
    entries.reserve(kept);
    for (std::size_t k = 0; k < kept; ++k) {
        nlohmann::ordered_json entry = nlohmann::ordered_json::object();
        OrderedMembers& members = entry.get_ref<OrderedMembers&>();
        members.reserve(field.columns.size());
        for (std::size_t c = 0; c < field.columns.size(); ++c) {
            if (columns[c].size() <= k) {
                continue;
            }
            // The element keys of a row are distinct: appended without a search.
            members.emplace_back(std::string(field.columns[c].element_key), std::move(columns[c][k]));
        }
        entries.push_back(std::move(entry));
    }
    return list;
}

// The packed lists of a node's fixed arrays, in field order.
using PackedLists = std::vector<std::pair<std::string_view, nlohmann::ordered_json>>;

// Lays out the members as erasing the gone ones and then appending the
// lists leaves them, with each member placed once: those before the first
// change stay where they are, and a slot already holding the key that comes
// to it keeps its key. Every list replaces at least one gone member, so the
// members never outgrow their allocation (which, growing, would copy them:
// their keys are const).
void LayOutMembers(MemberSlots& members, const std::vector<bool>& gone, PackedLists& lists) {
    std::size_t first = 0;
    while (first < members.size() && !gone[first]) {
        ++first;
    }
    if (first == members.size() && lists.empty()) {
        return;
    }
    std::size_t slot = first;
    const auto place = [&members, &slot](std::string_view name, nlohmann::ordered_json&& value) {
        if (slot == members.size()) {
            members.emplace_back(std::string(name), std::move(value));  // within the capacity
        } else if (members[slot].first == name) {
            members[slot].second = std::move(value);
        } else {
            // As the library's own erase does: the slot is rebuilt in place.
            MemberSlot& target = members[slot];
            std::string key(name);
            target.~MemberSlot();
            new (&target) MemberSlot(std::move(key), std::move(value));
        }
        ++slot;
    };
    for (std::size_t i = first; i < members.size(); ++i) {
        if (gone[i]) {
            continue;
        }
        if (i == slot) {
            ++slot;
        } else {
            place(members[i].first, std::move(members[i].second));
        }
    }
    for (auto& [name, list] : lists) {
        place(name, std::move(list));
    }
    while (members.size() > slot) {
        members.pop_back();
    }
}

// The save direction's fixed-array step: packs the fixed arrays of one node.
// Packing them one after another, each list appended after the node's other
// members, gives the same document, since no field takes a member another
// field of the node names (checked where the tables are grouped); here the
// node's members are laid out once instead of being erased and appended field
// by field. The step keeps its scratch lists from node to node.
class FixedArraysToLists {
public:
    void operator()(nlohmann::ordered_json& node, std::span<const FixedArrayField* const> fields) {
        MemberSlots& members = node.get_ref<OrderedMembers&>();
        gone_.assign(members.size(), false);
        lists_.clear();
        for (const FixedArrayField* field : fields) {
            if (field->IsPlain()) {
                nlohmann::ordered_json values;
                if (Take(members, field->member, values)) {
                    CutPlainArray(values, *field);
                    lists_.emplace_back(field->member, std::move(values));
                }
                continue;
            }
            columns_.clear();
            columns_.resize(field->columns.size());
            bool any_array = false;
            for (std::size_t c = 0; c < field->columns.size(); ++c) {
                any_array = Take(members, field->columns[c].flat_member, columns_[c]) || any_array;
            }
            if (!any_array) {
                continue;
            }
            nlohmann::ordered_json list = EntriesOfColumns(columns_, *field);
            for (nlohmann::ordered_json& column : columns_) {
                foundation::ReleaseJsonTree(column);  // what was not moved into the entries
            }
            nlohmann::ordered_json replaced;
            Take(members, field->member, replaced);
            foundation::ReleaseJsonTree(replaced);
            lists_.emplace_back(field->member, std::move(list));
        }
        LayOutMembers(members, gone_, lists_);
    }

private:
    // Takes the member of that name, if there is one and it is an array;
    // any other value of that name is dropped.
    bool Take(MemberSlots& members, std::string_view name, nlohmann::ordered_json& into) {
        const std::size_t position = MemberPosition(members, gone_, name);
        if (position == std::string_view::npos) {
            return false;
        }
        gone_[position] = true;
        nlohmann::ordered_json& value = members[position].second;
        if (value.is_array()) {
            into = std::move(value);
            return true;
        }
        foundation::ReleaseJsonTree(value);
        return false;
    }

    std::vector<bool> gone_;
    PackedLists lists_;
    std::vector<nlohmann::ordered_json> columns_;
};

// "map.flags" as "map.cell_state", after the map's other members.
void PackCellState(nlohmann::ordered_json& document) {
    if (!document.is_object()) {
        return;
    }
    const auto map = document.find("map");
    if (map == document.end() || !map->is_object()) {
        return;
    }
    const auto flags = map->find("flags");
    if (flags == map->end() || !flags->is_array()) {
        return;
    }
    nlohmann::ordered_json cell_state;
    try {
        cell_state = content::FlagsToCellState(*flags);
    } catch (const nlohmann::json::exception&) {
        return;  // a word that is not a number
    }
    map->erase(flags);
    (*map)["cell_state"] = std::move(cell_state);
}

// --- schema defaults -------------------------------------------------------

// The definition a "#/$defs/<name>" reference names, one step only; any other
// schema as it is. A reference to a missing definition gives null (nothing).
const nlohmann::json* ResolveLocalRef(const nlohmann::json* schema, const nlohmann::json& root) {
    if (schema == nullptr || !schema->is_object()) {
        return schema;
    }
    const auto ref = schema->find("$ref");
    if (ref == schema->end() || !ref->is_string()) {
        return schema;
    }
    const std::string& text = ref->get_ref<const std::string&>();
    if (!text.starts_with(kLocalDefinitionPrefix) || text.size() <= kLocalDefinitionPrefix.size()) {
        return schema;
    }
    const auto defs = root.find("$defs");
    if (defs == root.end() || !defs->is_object()) {
        return nullptr;
    }
    const auto definition = defs->find(text.substr(kLocalDefinitionPrefix.size()));
    return definition != defs->end() ? &*definition : nullptr;
}

// What the defaults step reads of one schema (an object), taken from it once
// per document: its properties in the order of an object's members, each
// with its default (null: none) and the plan of its schema with the local
// reference resolved (null: nothing below it gets defaults), and the plan of
// its resolved "items". The members of a value are then walked beside the
// properties instead of being looked up one by one.
struct DefaultsPlan;

struct PropertyPlan {
    const std::string* name = nullptr;
    const nlohmann::json* default_value = nullptr;
    const DefaultsPlan* child = nullptr;
};

struct DefaultsPlan {
    bool has_properties = false;
    std::vector<PropertyPlan> properties;
    bool has_items = false;
    const DefaultsPlan* items = nullptr;
};

class DefaultsPlans {
public:
    explicit DefaultsPlans(const nlohmann::json& root) : root_(root) {}

    // The plan of `schema` as it is; null for a schema that is not an object.
    const DefaultsPlan* Of(const nlohmann::json* schema) {
        if (schema == nullptr || !schema->is_object()) {
            return nullptr;
        }
        if (const auto known = plans_.find(schema); known != plans_.end()) {
            return known->second.get();
        }
        // Stored before its parts are planned: a definition may refer to itself.
        DefaultsPlan* plan = plans_.emplace(schema, std::make_unique<DefaultsPlan>()).first->second.get();
        const auto properties = schema->find("properties");
        if (properties != schema->end() && properties->is_object()) {
            plan->has_properties = true;
            plan->properties.reserve(properties->size());
            for (const auto& [name, property] : properties->get_ref<const nlohmann::json::object_t&>()) {
                PropertyPlan step;
                step.name = &name;
                if (property.is_object()) {
                    const auto default_value = property.find("default");
                    step.default_value = default_value != property.end() ? &*default_value : nullptr;
                }
                plan->properties.push_back(step);
            }
            std::size_t index = 0;
            for (const auto& [name, property] : properties->get_ref<const nlohmann::json::object_t&>()) {
                plan->properties[index++].child = Of(ResolveLocalRef(&property, root_));
            }
        }
        const auto items = schema->find("items");
        if (items != schema->end()) {
            plan->has_items = true;
            plan->items = Of(ResolveLocalRef(&*items, root_));
        }
        return plan;
    }

private:
    const nlohmann::json& root_;
    std::unordered_map<const nlohmann::json*, std::unique_ptr<DefaultsPlan>> plans_;
};

void ApplyDefaults(nlohmann::json& value, const DefaultsPlan* plan, int depth);

// Each property missing from `object` that has a default gets it; then each
// property's value (present or defaulted) gets the defaults of its schema.
void ApplyPropertyDefaults(nlohmann::json& object, const DefaultsPlan* plan, int depth) {
    if (plan == nullptr || depth > kMaxDefaultsDepth || !plan->has_properties) {
        return;
    }
    nlohmann::json::object_t& members = object.get_ref<nlohmann::json::object_t&>();
    auto member = members.begin();
    for (const PropertyPlan& property : plan->properties) {
        const std::string& name = *property.name;
        while (member != members.end() && member->first < name) {
            ++member;
        }
        if (member == members.end() || member->first != name) {
            if (property.default_value == nullptr) {
                continue;
            }
            member = members.emplace_hint(member, name, *property.default_value);
        }
        ApplyDefaults(member->second, property.child, depth + 1);
    }
}

void ApplyDefaults(nlohmann::json& value, const DefaultsPlan* plan, int depth) {
    if (plan == nullptr) {
        return;
    }
    if (value.is_object()) {
        ApplyPropertyDefaults(value, plan, depth);
    } else if (value.is_array()) {
        if (plan->has_items && depth <= kMaxDefaultsDepth) {
            for (nlohmann::json& element : value) {
                ApplyDefaults(element, plan->items, depth + 1);
            }
        }
    }
}

// Every kind but buildings keeps its facing in the sprite.
void DefaultSpriteDirection(nlohmann::json& object) {
    if (object.contains("dir")) {
        return;
    }
    nlohmann::json& sprite = object["sprite"];
    if (sprite.is_null()) {
        sprite = nlohmann::json::object();
    }
    if (sprite.is_object() && !sprite.contains("dir")) {
        sprite["dir"] = 0;
    }
}

// A building's queue and events left without an owner (-1) belong to it.
void DefaultBuildingOwners(nlohmann::json& object) {
    const auto kind = object.find("kind");
    const auto building = object.find("building");
    const auto id = object.find("id");
    if (kind == object.end() || *kind != "building" || building == object.end() || !building->is_object() ||
        id == object.end()) {
        return;
    }
    for (const char* part : {"queue", "events"}) {
        const auto record = building->find(part);
        if (record == building->end() || !record->is_object()) {
            continue;
        }
        const auto owner = record->find("owner");
        if (owner != record->end() && owner->is_number() && *owner == -1) {
            *owner = *id;
        }
    }
}

// --- both directions ------------------------------------------------------

constexpr std::string_view kObjectsPrefix = "objects[].";

// The objects whose records are converted together (see ConvertForms).
constexpr std::size_t kObjectBatch = 16;

// The object record a path of the "objects" list names ("guest" for
// "objects[].guest"), or empty for a path elsewhere in the document.
std::string_view ObjectRecordOf(std::string_view path) {
    if (!path.starts_with(kObjectsPrefix)) {
        return {};
    }
    const std::string_view rest = path.substr(kObjectsPrefix.size());
    return rest.find_first_of(".[") == std::string_view::npos ? rest : std::string_view();
}

// A record of the objects' state that some group or field converts, with
// those groups and fields in table order; the records in the order the
// tables first name them. `fields_apart`: no two of the fields name the same
// member (as a column or as their stored list), so they may be converted
// together.
struct ObjectRecordForms {
    std::string_view record;
    std::vector<const NamedValueGroup*> groups;
    std::vector<const FixedArrayField*> fields;
    bool fields_apart = true;
};

// The members a fixed array takes or writes.
std::vector<std::string_view> MemberNamesOf(const FixedArrayField& field) {
    std::vector<std::string_view> names = {field.member};
    for (const FixedArrayColumn& column : field.columns) {
        names.push_back(column.flat_member);
    }
    return names;
}

bool FieldsApart(const std::vector<const FixedArrayField*>& fields) {
    for (std::size_t a = 0; a < fields.size(); ++a) {
        for (std::size_t b = a + 1; b < fields.size(); ++b) {
            for (const std::string_view name : MemberNamesOf(*fields[a])) {
                const std::vector<std::string_view> others = MemberNamesOf(*fields[b]);
                if (std::find(others.begin(), others.end(), name) != others.end()) {
                    return false;
                }
            }
        }
    }
    return true;
}

const std::vector<ObjectRecordForms>& ConvertedObjectRecords() {
    static const std::vector<ObjectRecordForms> records = [] {
        std::vector<ObjectRecordForms> list;
        const auto entry = [&list](std::string_view path) -> ObjectRecordForms* {
            const std::string_view record = ObjectRecordOf(path);
            if (record.empty()) {
                return nullptr;
            }
            const auto found = std::find_if(list.begin(), list.end(),
                                            [record](const ObjectRecordForms& forms) { return forms.record == record; });
            return found != list.end() ? &*found : &list.emplace_back(ObjectRecordForms{record, {}, {}});
        };
        for (const NamedValueGroup& group : NamedValueGroups()) {
            if (ObjectRecordForms* forms = entry(group.path)) {
                forms->groups.push_back(&group);
            }
        }
        for (const FixedArrayField& field : FixedArrayFields()) {
            if (ObjectRecordForms* forms = entry(field.path)) {
                forms->fields.push_back(&field);
            }
        }
        for (ObjectRecordForms& forms : list) {
            forms.fields_apart = FieldsApart(forms.fields);
        }
        return list;
    }();
    return records;
}

// The converted records of each object of a batch (objects only), each with
// its forms: in an insertion-ordered object, one lookup per record.
void FindObjectRecords(const std::vector<nlohmann::ordered_json*>& batch,
                       std::vector<std::pair<nlohmann::ordered_json*, const ObjectRecordForms*>>& records) {
    for (nlohmann::ordered_json* object : batch) {
        for (const ObjectRecordForms& forms : ConvertedObjectRecords()) {
            const auto record = object->find(forms.record);
            if (record != object->end() && record->is_object()) {
                records.emplace_back(&*record, &forms);
            }
        }
    }
}

// The record names in byte order, with their forms.
const std::vector<std::pair<std::string_view, const ObjectRecordForms*>>& SortedRecordNames() {
    static const std::vector<std::pair<std::string_view, const ObjectRecordForms*>> names = [] {
        std::vector<std::pair<std::string_view, const ObjectRecordForms*>> sorted;
        for (const ObjectRecordForms& forms : ConvertedObjectRecords()) {
            sorted.emplace_back(forms.record, &forms);
        }
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }();
    return names;
}

// The same in plain objects, whose members are in byte order: each object's
// members are walked beside the sorted record names, and the walks of the
// batch are stepped in turn, as the group walks are (see GroupsToArrays).
void FindObjectRecords(const std::vector<nlohmann::json*>& batch,
                       std::vector<std::pair<nlohmann::json*, const ObjectRecordForms*>>& records) {
    struct RecordWalk {
        nlohmann::json::object_t* object;
        nlohmann::json::object_t::iterator member;
        std::size_t name;
    };
    const auto& names = SortedRecordNames();
    std::array<RecordWalk, kObjectBatch> walks;
    const std::size_t count = std::min(batch.size(), kObjectBatch);
    for (std::size_t i = 0; i < count; ++i) {
        nlohmann::json::object_t& object = batch[i]->get_ref<nlohmann::json::object_t&>();
        walks[i] = {&object, object.begin(), 0};
    }
    bool stepped = true;
    while (stepped) {
        stepped = false;
        for (std::size_t i = 0; i < count; ++i) {
            RecordWalk& walk = walks[i];
            if (walk.member == walk.object->end() || walk.name == names.size()) {
                continue;
            }
            stepped = true;
            const int order = std::string_view(walk.member->first).compare(names[walk.name].first);
            if (order < 0) {
                ++walk.member;
                continue;
            }
            if (order == 0) {
                if (walk.member->second.is_object()) {
                    records.emplace_back(&walk.member->second, names[walk.name].second);
                }
                ++walk.member;
            }
            ++walk.name;
        }
    }
}

// Runs `group_step` for every named value group and then `fields_step` for
// every fixed array, each at every node its path reaches; `fields_step`
// takes a node's fixed arrays in table order, all of an object record's at
// once where they are apart. `group_step` converts the groups handed to it
// at the latest when flushed: outside the objects after each table row, and
// in the objects per batch of kObjectBatch objects (one visit of the list),
// whose records are found, their groups handed over and flushed, and then
// their fixed arrays converted. The record subtrees are disjoint, a record's
// groups name distinct members of it, and every record's groups come before
// its fields, so the result is the one of converting table row by table row.
template <class Json, class GroupStep, class FieldsStep>
void ConvertForms(Json& document, GroupStep& group_step, FieldsStep& fields_step) {
    using Fields = std::span<const FixedArrayField* const>;
    for (const NamedValueGroup& group : NamedValueGroups()) {
        if (ObjectRecordOf(group.path).empty()) {
            // Row by row: a later row's path may pass through an earlier one's.
            ForEachNodeAtPath(document, group.path, [&](Json& node) { group_step(node, group); });
            group_step.Flush();
        }
    }
    for (const FixedArrayField& field : FixedArrayFields()) {
        if (ObjectRecordOf(field.path).empty()) {
            const FixedArrayField* const one = &field;
            ForEachNodeAtPath(document, field.path, [&](Json& node) { fields_step(node, Fields(&one, 1)); });
        }
    }
    if (!document.is_object()) {
        return;
    }
    const auto objects = document.find("objects");
    if (objects == document.end() || !objects->is_array()) {
        return;
    }
    // The objects go in batches: a batch is brought into the cache, the
    // records of a batch are found, their groups handed to the group step
    // and flushed, and then the records' fixed arrays follow.
    std::vector<Json*> batch;
    std::vector<std::pair<Json*, const ObjectRecordForms*>> records;
    foundation::JsonPrefetcher prefetcher;
    const auto convert_batch = [&batch, &records, &prefetcher, &group_step, &fields_step] {
        prefetcher.Prefetch(std::span<const Json* const>(batch.data(), batch.size()));
        FindObjectRecords(batch, records);
        for (const auto& [record, forms] : records) {
            for (const NamedValueGroup* group : forms->groups) {
                group_step(*record, *group);
            }
        }
        group_step.Flush();
        for (const auto& [record, forms] : records) {
            if (forms->fields_apart) {
                fields_step(*record, Fields(forms->fields));
            } else {
                for (const FixedArrayField* const& field : forms->fields) {
                    fields_step(*record, Fields(&field, 1));
                }
            }
        }
        records.clear();
        batch.clear();
    };
    batch.reserve(kObjectBatch);
    for (Json& object : *objects) {
        if (object.is_object()) {
            batch.push_back(&object);
        }
        if (batch.size() == kObjectBatch) {
            convert_batch();
        }
    }
    convert_batch();
}

void ExpandFixedArrays(nlohmann::json& node, std::span<const FixedArrayField* const> fields) {
    for (const FixedArrayField* field : fields) {
        ExpandFixedArray(node, *field);
    }
}

}  // namespace

void ApplySchemaDefaults(nlohmann::json& document, const json_schema::Registry& registry) {
    const nlohmann::json* schema = registry.Find(kSaveSchemaId);
    if (schema == nullptr || !document.is_object()) {
        return;
    }
    const nlohmann::json* object_definition = nullptr;
    const auto defs = schema->find("$defs");
    if (defs != schema->end() && defs->is_object()) {
        const auto definition = defs->find("object");
        object_definition = definition != defs->end() ? &*definition : nullptr;
    }
    const auto objects = document.find("objects");
    if (objects == document.end() || !objects->is_array()) {
        return;
    }
    DefaultsPlans plans(*schema);
    const DefaultsPlan* object_plan = plans.Of(object_definition);
    for (nlohmann::json& object : *objects) {
        if (!object.is_object() || !object.contains("kind")) {
            continue;
        }
        const std::vector<std::string> records = RecordsOfKind(object);
        if (records.empty()) {
            continue;  // a kind or class of the wrong type
        }
        for (const std::string& record : records) {
            if (!object.contains(record)) {
                object[record] = nlohmann::json::object();
            }
        }
        ApplyPropertyDefaults(object, object_plan, 0);
        DefaultSpriteDirection(object);
        DefaultBuildingOwners(object);
    }
}

void UnpackMapCellState(nlohmann::json& document) {
    GroupsToArrays groups;
    ConvertForms(document, groups, ExpandFixedArrays);
    UnpackCellState(document);
}

void PackMapCellState(nlohmann::ordered_json& document) {
    ArraysToGroups groups;
    FixedArraysToLists fields;
    ConvertForms(document, groups, fields);
    PackCellState(document);
}

}  // namespace tdm::save
