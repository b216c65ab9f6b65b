#include "foundation/JsonSchemaRegistry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "foundation/JsonSchemaEquality.h"
#include "foundation/JsonSchemaPattern.h"
#include "foundation/JsonSchemaValueText.h"
#include "foundation/NumberText.h"

namespace tdm::json_schema {

using Json = nlohmann::json;

namespace {

// Depths 0 to 64 (65 levels) are allowed, for validation and schema checks.
constexpr int kMaxDepth = 64;
// "uniqueItems" reports only the first pairs of equal items, so that a hostile
// array of many equal items costs neither quadratic time nor memory.
constexpr std::size_t kMaxEqualItemPairs = 16;
// Below this many items, comparing every pair is cheaper than hashing.
constexpr std::size_t kPairwiseUniqueLimit = 16;

// ---------------------------------------------------------------------------
// Keyword table of the compiled view.

// The form a keyword value must have for the validator to apply it. Add has
// checked every schema position; a "$ref" may still point into data that is
// no schema (a "const" value, say), where ill-formed keywords count as absent.
enum class Form { Any, String, Type, NonEmptyArray, Number, Size, Boolean, Schema, SchemaList, SchemaMap, StringList };

struct KeywordRow {
    std::string_view name;
    const Json* Registry::Keywords::*member;
    Form form;
};

using K = Registry::Keywords;
constexpr KeywordRow kKeywordRows[] = {
    {"$ref", &K::ref, Form::String},
    {"type", &K::type, Form::Type},
    {"const", &K::const_value, Form::Any},
    {"enum", &K::enum_values, Form::NonEmptyArray},
    {"minimum", &K::minimum, Form::Number},
    {"maximum", &K::maximum, Form::Number},
    {"exclusiveMinimum", &K::exclusive_minimum, Form::Number},
    {"exclusiveMaximum", &K::exclusive_maximum, Form::Number},
    {"minLength", &K::min_length, Form::Size},
    {"maxLength", &K::max_length, Form::Size},
    {"pattern", &K::pattern, Form::String},
    {"minItems", &K::min_items, Form::Size},
    {"maxItems", &K::max_items, Form::Size},
    {"uniqueItems", &K::unique_items, Form::Boolean},
    {"prefixItems", &K::prefix_items, Form::SchemaList},
    {"items", &K::items, Form::Schema},
    {"minProperties", &K::min_properties, Form::Size},
    {"maxProperties", &K::max_properties, Form::Size},
    {"required", &K::required, Form::StringList},
    {"properties", &K::properties, Form::SchemaMap},
    {"patternProperties", &K::pattern_properties, Form::SchemaMap},
    {"additionalProperties", &K::additional_properties, Form::Schema},
    {"propertyNames", &K::property_names, Form::Schema},
    {"allOf", &K::all_of, Form::SchemaList},
    {"anyOf", &K::any_of, Form::SchemaList},
    {"oneOf", &K::one_of, Form::SchemaList},
};
static_assert(std::size(kKeywordRows) == 26);

constexpr std::array<std::string_view, 7> kTypeNames{"null", "boolean", "object", "array",
                                                      "number", "integer", "string"};

bool IsTypeName(const Json& value) {
    return value.is_string() &&
           std::find(kTypeNames.begin(), kTypeNames.end(), value.get_ref<const std::string&>()) != kTypeNames.end();
}

bool IsSchemaValue(const Json& value) {
    return value.is_object() || value.is_boolean();
}

bool IsSize(const Json& value) {
    return value.is_number_unsigned() || (value.is_number_integer() && value.get<std::int64_t>() >= 0);
}

bool HasForm(const Json& value, Form form) {
    switch (form) {
    case Form::Any:
        return true;
    case Form::String:
        return value.is_string();
    case Form::Type:
        return IsTypeName(value) || (value.is_array() && !value.empty() &&
                                     std::all_of(value.begin(), value.end(), IsTypeName));
    case Form::NonEmptyArray:
        return value.is_array() && !value.empty();
    case Form::Number:
        return value.is_number();
    case Form::Size:
        return IsSize(value);
    case Form::Boolean:
        return value.is_boolean();
    case Form::Schema:
        return IsSchemaValue(value);
    case Form::SchemaList:
        return value.is_array() && !value.empty() && std::all_of(value.begin(), value.end(), IsSchemaValue);
    case Form::SchemaMap:
        return value.is_object() &&
               std::all_of(value.begin(), value.end(), [](const Json& v) { return IsSchemaValue(v); });
    case Form::StringList:
        return value.is_array() &&
               std::all_of(value.begin(), value.end(), [](const Json& v) { return v.is_string(); });
    }
    return false;
}

// ---------------------------------------------------------------------------
// Schema check.

enum class Rule {
    String,
    Anything,
    SchemaMap,
    Schema,
    SchemaList,
    Reference,
    Type,
    NonEmptyArray,
    StringList,
    Size,
    Number,
    Pattern,
    Boolean,
};

struct CheckRow {
    std::string_view name;
    Rule rule;
};

constexpr CheckRow kCheckRows[] = {
    {"$id", Rule::String},
    {"$schema", Rule::String},
    {"$comment", Rule::String},
    {"title", Rule::Anything},
    {"description", Rule::Anything},
    {"examples", Rule::Anything},
    {"default", Rule::Anything},
    {"$defs", Rule::SchemaMap},
    {"properties", Rule::SchemaMap},
    {"patternProperties", Rule::SchemaMap},
    {"additionalProperties", Rule::Schema},
    {"propertyNames", Rule::Schema},
    {"items", Rule::Schema},
    {"prefixItems", Rule::SchemaList},
    {"oneOf", Rule::SchemaList},
    {"anyOf", Rule::SchemaList},
    {"allOf", Rule::SchemaList},
    {"$ref", Rule::Reference},
    {"type", Rule::Type},
    {"enum", Rule::NonEmptyArray},
    {"const", Rule::Anything},
    {"required", Rule::StringList},
    {"minItems", Rule::Size},
    {"maxItems", Rule::Size},
    {"minLength", Rule::Size},
    {"maxLength", Rule::Size},
    {"minProperties", Rule::Size},
    {"maxProperties", Rule::Size},
    {"minimum", Rule::Number},
    {"maximum", Rule::Number},
    {"exclusiveMinimum", Rule::Number},
    {"exclusiveMaximum", Rule::Number},
    {"pattern", Rule::Pattern},
    {"uniqueItems", Rule::Boolean},
};
// 26 keywords, "$defs" and 7 annotations.
static_assert(std::size(kCheckRows) == 34);

const CheckRow* FindCheckRow(std::string_view name) {
    for (const CheckRow& row : kCheckRows) {
        if (row.name == name) {
            return &row;
        }
    }
    return nullptr;
}

bool Fail(std::string& error, const std::string& location, std::string_view message) {
    error = location;
    error += ": ";
    error += message;
    return false;
}

bool CheckNode(const Json& schema, const std::string& location, std::string& error, int depth);

bool CheckMember(const CheckRow& row, const Json& value, const std::string& location, std::string& error,
                 int depth) {
    switch (row.rule) {
    case Rule::Anything:
        return true;
    case Rule::String:
        return value.is_string() || Fail(error, location, "invalid value");
    case Rule::Schema:
        return CheckNode(value, location, error, depth + 1);
    case Rule::SchemaMap:
        if (!value.is_object()) {
            return Fail(error, location, "invalid value");
        }
        for (const auto& [name, member] : value.items()) {
            if (row.name == "patternProperties" && !CompiledPattern::IsValid(name)) {
                return Fail(error, location, "invalid pattern '" + name + "'");
            }
            if (!CheckNode(member, location + "/" + EscapePointerToken(name), error, depth + 1)) {
                return false;
            }
        }
        return true;
    case Rule::SchemaList:
        if (!value.is_array() || value.empty()) {
            return Fail(error, location, "expected a non-empty array of schemas");
        }
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!CheckNode(value[i], location + "/" + std::to_string(i), error, depth + 1)) {
                return false;
            }
        }
        return true;
    case Rule::Reference:
        return (value.is_string() && value.get_ref<const std::string&>().find('#') != std::string::npos) ||
               Fail(error, location, "invalid value");
    case Rule::Type:
        return HasForm(value, Form::Type) || Fail(error, location, "invalid value");
    case Rule::NonEmptyArray:
        return HasForm(value, Form::NonEmptyArray) || Fail(error, location, "invalid value");
    case Rule::StringList:
        return HasForm(value, Form::StringList) || Fail(error, location, "invalid value");
    case Rule::Size:
        return IsSize(value) || Fail(error, location, "invalid value");
    case Rule::Number:
        return value.is_number() || Fail(error, location, "invalid value");
    case Rule::Pattern:
        return (value.is_string() && CompiledPattern::IsValid(value.get_ref<const std::string&>())) ||
               Fail(error, location, "invalid value");
    case Rule::Boolean:
        return value.is_boolean() || Fail(error, location, "invalid value");
    }
    return Fail(error, location, "invalid value");
}

bool CheckNode(const Json& schema, const std::string& location, std::string& error, int depth) {
    if (schema.is_boolean()) {
        return true;
    }
    if (!schema.is_object()) {
        return Fail(error, location, "a schema must be an object or a boolean");
    }
    // Schema files from a directory are outside data: a hostile nesting must
    // end in a message, not in a stack overflow.
    if (depth > kMaxDepth) {
        return Fail(error, location, "schema nesting too deep");
    }
    for (const auto& [name, value] : schema.items()) {
        const std::string member_location = location + "/" + EscapePointerToken(name);
        const CheckRow* row = FindCheckRow(name);
        if (row == nullptr) {
            return Fail(error, member_location, "keyword not supported by the validator");
        }
        if (!CheckMember(*row, value, member_location, error, depth)) {
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Reference collection, without recursion: annotation values may nest deeply.

bool IsDataMember(std::string_view name) {
    return name == "const" || name == "enum" || name == "examples" || name == "default";
}

void CollectReferences(const Json& document, std::vector<std::string>& references) {
    // A pending entry is a value to walk, or (is_reference) a "$ref" text to
    // collect when it comes up, so that it keeps its place among its siblings.
    struct Pending {
        const Json* value;
        bool is_reference;
    };
    std::vector<Pending> pending{{&document, false}};
    std::vector<Pending> children;
    while (!pending.empty()) {
        const Pending entry = pending.back();
        pending.pop_back();
        if (entry.is_reference) {
            references.push_back(entry.value->get<std::string>());
            continue;
        }
        children.clear();
        if (entry.value->is_object()) {
            for (auto it = entry.value->begin(); it != entry.value->end(); ++it) {
                if (it.key() == "$ref" && it.value().is_string()) {
                    children.push_back({&it.value(), true});
                } else if (!IsDataMember(it.key())) {
                    children.push_back({&it.value(), false});
                }
            }
        } else if (entry.value->is_array()) {
            for (const Json& element : *entry.value) {
                children.push_back({&element, false});
            }
        }
        // Later siblings wait below earlier ones, so the walk stays depth first.
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
}

// ---------------------------------------------------------------------------
// Validation helpers.

// The seven type names as bits, in the order of kTypeNames.
enum TypeBit : std::uint8_t {
    kNullBit = 1 << 0,
    kBooleanBit = 1 << 1,
    kObjectBit = 1 << 2,
    kArrayBit = 1 << 3,
    kNumberBit = 1 << 4,
    kIntegerBit = 1 << 5,
    kStringBit = 1 << 6,
};

std::uint8_t TypeBitOf(const Json& name) {
    const std::string& text = name.get_ref<const std::string&>();
    for (std::size_t i = 0; i < kTypeNames.size(); ++i) {
        if (kTypeNames[i] == text) {
            return static_cast<std::uint8_t>(1u << i);
        }
    }
    return 0;
}

// The set of type names a "type" value (a name or a list of names) allows.
std::uint8_t AllowedTypes(const Json& type) {
    if (type.is_string()) {
        return TypeBitOf(type);
    }
    std::uint8_t bits = 0;
    for (const Json& name : type) {
        bits |= TypeBitOf(name);
    }
    return bits;
}

// The type names the instance matches: "integer" also takes a finite
// floating-point value without fraction (2.0, not 2.5).
std::uint8_t InstanceTypes(const Json& instance) {
    switch (instance.type()) {
    case Json::value_t::null:
        return kNullBit;
    case Json::value_t::boolean:
        return kBooleanBit;
    case Json::value_t::object:
        return kObjectBit;
    case Json::value_t::array:
        return kArrayBit;
    case Json::value_t::string:
        return kStringBit;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return kNumberBit | kIntegerBit;
    case Json::value_t::number_float: {
        const double value = instance.get<double>();
        return std::isfinite(value) && std::trunc(value) == value ? kNumberBit | kIntegerBit : kNumberBit;
    }
    default:
        return 0;  // binary and discarded values match no type
    }
}

// A fragment is a URI component, so a pointer token may carry percent escapes
// ("%25" for "%", "%22" for a quotation mark). A "%" not followed by two hex
// digits stands for itself.
std::string PercentDecoded(std::string_view fragment) {
    std::string out;
    out.reserve(fragment.size());
    for (std::size_t i = 0; i < fragment.size(); ++i) {
        if (fragment[i] == '%' && i + 2 < fragment.size() && foundation::HexDigitValue(fragment[i + 1]) >= 0 &&
            foundation::HexDigitValue(fragment[i + 2]) >= 0) {
            out += static_cast<char>(foundation::HexDigitValue(fragment[i + 1]) * 16 + foundation::HexDigitValue(fragment[i + 2]));
            i += 2;
        } else {
            out += fragment[i];
        }
    }
    return out;
}

std::uint64_t SizeOf(const Json& bound) {
    return bound.is_number_unsigned() ? bound.get<std::uint64_t>()
                                      : static_cast<std::uint64_t>(bound.get<std::int64_t>());
}

}  // namespace

// ---------------------------------------------------------------------------
// The place in the instance and the output list.

struct Registry::InstancePath {
    const InstancePath* parent = nullptr;
    const std::string* name = nullptr;  // null for an array element
    std::size_t index = 0;

    std::string Text() const {
        std::vector<const InstancePath*> chain;
        for (const InstancePath* level = this; level->parent != nullptr; level = level->parent) {
            chain.push_back(level);
        }
        std::string text;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            text += '/';
            text += (*it)->name != nullptr ? EscapePointerToken(*(*it)->name) : std::to_string((*it)->index);
        }
        return text;
    }
};

class Registry::ErrorSink {
public:
    explicit ErrorSink(std::vector<std::string>& out) : out_(out) {}

    void Add(const InstancePath& path, std::string_view message) {
        std::string text = path.Text();
        text += ": ";
        text += message;
        out_.push_back(std::move(text));
    }

private:
    std::vector<std::string>& out_;
};

// ---------------------------------------------------------------------------
// The compiled view of a schema object.

namespace {

enum CheckBit : std::uint8_t {
    kTypeChecks = 1 << 0,    // "type"
    kValueChecks = 1 << 1,   // "const", "enum"
    kNumberChecks = 1 << 2,  // the numeric bounds
    kStringChecks = 1 << 3,  // the length bounds, "pattern"
    kArrayChecks = 1 << 4,   // the item bounds and subschemas, "uniqueItems"
    kObjectChecks = 1 << 5,  // the member bounds and subschemas, "required"
    kBranches = 1 << 6,      // "allOf", "anyOf", "oneOf"
};

// The order of two member names in an object (byte-wise, as std::string
// compares), without a library call: names are short.
int CompareNames(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (a[i] != b[i]) {
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
        }
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// One member of an object as the walk meets it: its name, its value and the
// "properties" entry of its name (null when there is none).
template <typename Property>
struct Member {
    const std::string* name;
    const Json* value;
    Property* property;
};

// The members of one object: on the stack for small objects, which most are.
template <typename Property>
class MemberList {
public:
    explicit MemberList(std::size_t count) {
        if (count > inline_.size()) {
            heap_.resize(count);
            data_ = heap_.data();
        }
    }
    MemberList(const MemberList&) = delete;
    MemberList& operator=(const MemberList&) = delete;

    Member<Property>& operator[](std::size_t index) { return data_[index]; }

private:
    std::array<Member<Property>, 16> inline_;
    std::vector<Member<Property>> heap_;
    Member<Property>* data_ = inline_.data();
};

}  // namespace

// A subschema as its parent holds it: the value, and the compiled view of it
// once it has been visited (a boolean schema has none).
struct Registry::Child {
    const Json* schema = nullptr;
    Node* node = nullptr;
};

// Everything about one schema object that does not depend on the instance,
// worked out on its first visit: the keyword pointers and the resolved
// reference, the allowed types as bits, the bounds as numbers, the compiled
// patterns, the subschemas with their own compiled views, and the names of
// "properties" and "required" in the order in which object members come.
struct Registry::Node {
    Keywords keywords;
    // The "$id" of the document that holds this object: the base of its
    // subschemas' references. Both point at keys of the schemas map.
    const std::string* base = nullptr;
    const std::string* ref_base = nullptr;
    Child ref;

    std::uint8_t types = 0;
    std::string type_text;  // as the "type" message shows it

    double minimum = 0, maximum = 0, exclusive_minimum = 0, exclusive_maximum = 0;
    std::uint64_t min_length = 0, max_length = 0, min_items = 0, max_items = 0;
    std::uint64_t min_properties = 0, max_properties = 0;
    CompiledPattern* pattern = nullptr;  // compiled on the first string

    // An "enum" of strings only, sorted, for a binary search.
    bool enum_of_strings = false;
    std::vector<std::string_view> enum_strings;

    std::vector<Child> prefix_items;
    Child items;

    struct Property {
        std::string_view name;
        Child schema;
        // The bit of this name in "required" (its place in required_sorted),
        // or 0 when it is not required.
        std::uint64_t required_bit = 0;
    };
    std::vector<Property> properties;  // in member-name order

    struct PatternProperty {
        const std::string* text;
        CompiledPattern* pattern = nullptr;  // compiled on the first member
        Child schema;
    };
    std::vector<PatternProperty> pattern_properties;

    // "required" as sorted distinct names, and for each entry of the array
    // (in its order) the place of its name there.
    std::vector<std::string_view> required_sorted;
    std::vector<std::uint32_t> required_rank;
    // Whether every required name is one of "properties" (at most 64 names),
    // so that matching the members to "properties" also finds the missing ones.
    bool required_among_properties = false;

    Child additional;
    bool additional_false = false;
    Child property_names;
    // Whether any keyword looks at the members one by one.
    bool walks_members = false;
    // Which groups of keywords the object has (CheckBit), so that a visit
    // looks only at those.
    std::uint8_t checks = 0;

    std::vector<Child> all_of, any_of, one_of;
};

// ---------------------------------------------------------------------------
// Registry.

Registry::Registry() = default;
Registry::~Registry() = default;
Registry::Registry(Registry&&) noexcept = default;
Registry& Registry::operator=(Registry&&) noexcept = default;

bool Registry::Add(Json schema, std::string& error) {
    const auto id_member = schema.is_object() ? schema.find("$id") : schema.end();
    if (!schema.is_object() || id_member == schema.end() || !id_member->is_string()) {
        error = "schema without a string \"$id\"";
        return false;
    }
    std::string id = id_member->get<std::string>();
    if (schemas_.find(id) != schemas_.end()) {
        error = id + ": duplicate \"$id\"";
        return false;
    }
    if (!CheckSchema(schema, id + "#", error)) {
        return false;
    }
    schemas_.emplace(std::move(id), std::move(schema));
    // Compiled views hold resolved targets: one that resolved to nothing may
    // resolve now.
    keyword_cache_.clear();
    return true;
}

std::vector<std::string> Registry::UnresolvedReferences() const {
    std::vector<std::string> unresolved;
    for (const auto& [id, document] : schemas_) {
        std::vector<std::string> references;
        CollectReferences(document, references);
        for (const std::string& reference : references) {
            std::string document_id;
            if (ResolveReference(reference, id, document_id) == nullptr) {
                unresolved.push_back(id + ": " + reference);
            }
        }
    }
    return unresolved;
}

const Json* Registry::Find(std::string_view id) const {
    const auto it = schemas_.find(id);
    return it == schemas_.end() ? nullptr : &it->second;
}

bool Registry::CheckSchema(const Json& schema, const std::string& location, std::string& error) {
    return CheckNode(schema, location, error, 0);
}

const Json* Registry::ResolveReference(std::string_view reference, const std::string& base,
                                       std::string& document_id) const {
    const std::size_t hash = reference.find('#');
    if (reference.empty() || hash == std::string_view::npos) {
        return nullptr;
    }
    document_id = hash == 0 ? base : std::string(reference.substr(0, hash));
    const Json* document = Find(document_id);
    if (document == nullptr) {
        return nullptr;
    }
    const std::string_view fragment = reference.substr(hash + 1);
    if (fragment.empty()) {
        return document;
    }
    try {
        const Json& target = document->at(Json::json_pointer(PercentDecoded(fragment)));
        return IsSchemaValue(target) ? &target : nullptr;
    } catch (const Json::exception&) {
        return nullptr;
    }
}

std::vector<std::string> Registry::Validate(std::string_view id, const Json& instance) const {
    std::vector<std::string> out;
    const auto it = schemas_.find(id);
    if (it == schemas_.end()) {
        out.push_back(": no schema with $id " + std::string(id));
        return out;
    }
    ErrorSink sink(out);
    const InstancePath root;
    Child schema{&it->second, nullptr};
    ValidateChild(schema, it->first, instance, root, sink, 0);
    return out;
}

Registry::Node& Registry::NodeOf(const Json& schema, const std::string& base) const {
    auto& slot = keyword_cache_[&schema];
    if (!slot) {
        slot = Compile(schema, base);
    }
    return *slot;
}

std::unique_ptr<Registry::Node> Registry::Compile(const Json& schema, const std::string& base) const {
    const auto child_of = [](const Json* value) { return Child{value, nullptr}; };
    const auto children_of = [](const Json* list) {
        std::vector<Child> children;
        if (list != nullptr) {
            children.reserve(list->size());
            for (const Json& value : *list) {
                children.push_back({&value, nullptr});
            }
        }
        return children;
    };
    auto node = std::make_unique<Node>();
    Keywords& keywords = node->keywords;
    for (auto it = schema.begin(); it != schema.end(); ++it) {
        for (const KeywordRow& row : kKeywordRows) {
            if (row.name == it.key()) {
                if (HasForm(it.value(), row.form)) {
                    keywords.*row.member = &it.value();
                }
                break;
            }
        }
    }
    node->base = &base;
    if (keywords.ref != nullptr) {
        keywords.ref_target =
            ResolveReference(keywords.ref->get_ref<const std::string&>(), base, keywords.ref_document_id);
        if (keywords.ref_target != nullptr) {
            node->ref = child_of(keywords.ref_target);
            node->ref_base = &schemas_.find(keywords.ref_document_id)->first;
        }
    }
    if (keywords.type != nullptr) {
        node->types = AllowedTypes(*keywords.type);
        node->type_text = keywords.type->is_string() ? keywords.type->get<std::string>() : keywords.type->dump();
    }
    if (keywords.enum_values != nullptr &&
        std::all_of(keywords.enum_values->begin(), keywords.enum_values->end(),
                    [](const Json& value) { return value.is_string(); })) {
        node->enum_of_strings = true;
        for (const Json& value : *keywords.enum_values) {
            node->enum_strings.push_back(value.get_ref<const std::string&>());
        }
        std::sort(node->enum_strings.begin(), node->enum_strings.end());
    }
    const auto number = [](const Json* bound) { return bound != nullptr ? bound->get<double>() : 0.0; };
    node->minimum = number(keywords.minimum);
    node->maximum = number(keywords.maximum);
    node->exclusive_minimum = number(keywords.exclusive_minimum);
    node->exclusive_maximum = number(keywords.exclusive_maximum);
    const auto size = [](const Json* bound) { return bound != nullptr ? SizeOf(*bound) : 0; };
    node->min_length = size(keywords.min_length);
    node->max_length = size(keywords.max_length);
    node->min_items = size(keywords.min_items);
    node->max_items = size(keywords.max_items);
    node->min_properties = size(keywords.min_properties);
    node->max_properties = size(keywords.max_properties);

    node->prefix_items = children_of(keywords.prefix_items);
    node->items = child_of(keywords.items);
    if (keywords.properties != nullptr) {
        for (auto it = keywords.properties->begin(); it != keywords.properties->end(); ++it) {
            node->properties.push_back({it.key(), child_of(&it.value())});
        }
    }
    if (keywords.pattern_properties != nullptr) {
        for (auto it = keywords.pattern_properties->begin(); it != keywords.pattern_properties->end(); ++it) {
            node->pattern_properties.push_back({&it.key(), nullptr, child_of(&it.value())});
        }
    }
    if (keywords.required != nullptr) {
        for (const Json& name : *keywords.required) {
            node->required_sorted.push_back(name.get_ref<const std::string&>());
        }
        std::sort(node->required_sorted.begin(), node->required_sorted.end());
        node->required_sorted.erase(std::unique(node->required_sorted.begin(), node->required_sorted.end()),
                                    node->required_sorted.end());
        for (const Json& name : *keywords.required) {
            const auto place = std::lower_bound(node->required_sorted.begin(), node->required_sorted.end(),
                                                std::string_view(name.get_ref<const std::string&>()));
            node->required_rank.push_back(static_cast<std::uint32_t>(place - node->required_sorted.begin()));
        }
    }
    if (!node->required_sorted.empty() && node->required_sorted.size() <= 64) {
        std::size_t found = 0;
        for (Node::Property& property : node->properties) {
            const auto place =
                std::lower_bound(node->required_sorted.begin(), node->required_sorted.end(), property.name);
            if (place != node->required_sorted.end() && *place == property.name) {
                property.required_bit = std::uint64_t{1} << (place - node->required_sorted.begin());
                ++found;
            }
        }
        node->required_among_properties = found == node->required_sorted.size();
    }
    node->additional = child_of(keywords.additional_properties);
    node->additional_false = keywords.additional_properties != nullptr &&
                             keywords.additional_properties->is_boolean() &&
                             !keywords.additional_properties->get<bool>();
    node->property_names = child_of(keywords.property_names);
    node->walks_members = keywords.property_names != nullptr || keywords.properties != nullptr ||
                          keywords.pattern_properties != nullptr || keywords.additional_properties != nullptr;
    node->all_of = children_of(keywords.all_of);
    node->any_of = children_of(keywords.any_of);
    node->one_of = children_of(keywords.one_of);

    const auto any = [](std::initializer_list<const Json*> members) {
        return std::any_of(members.begin(), members.end(), [](const Json* member) { return member != nullptr; });
    };
    const auto bit = [](bool present, CheckBit check) { return present ? check : 0; };
    node->checks = static_cast<std::uint8_t>(
        bit(keywords.type != nullptr, kTypeChecks) |
        bit(any({keywords.const_value, keywords.enum_values}), kValueChecks) |
        bit(any({keywords.minimum, keywords.maximum, keywords.exclusive_minimum, keywords.exclusive_maximum}),
            kNumberChecks) |
        bit(any({keywords.min_length, keywords.max_length, keywords.pattern}), kStringChecks) |
        bit(any({keywords.min_items, keywords.max_items, keywords.unique_items, keywords.prefix_items,
                 keywords.items}),
            kArrayChecks) |
        bit(any({keywords.min_properties, keywords.max_properties, keywords.required}) || node->walks_members,
            kObjectChecks) |
        bit(any({keywords.all_of, keywords.any_of, keywords.one_of}), kBranches));
    return node;
}

CompiledPattern& Registry::PatternFor(const std::string& text) const {
    auto it = pattern_cache_.find(text);
    if (it == pattern_cache_.end()) {
        std::string error;
        auto compiled = CompiledPattern::Compile(text, error);
        if (!compiled) {
            // Only reachable through a "$ref" into data that Add did not check
            // as a schema.
            throw std::runtime_error("pattern '" + text + "': " + error);
        }
        it = pattern_cache_.emplace(text, std::move(compiled)).first;
    }
    return *it->second;
}

void Registry::ValidateChild(Child& child, const std::string& base, const Json& instance, const InstancePath& path,
                             ErrorSink& sink, int depth) const {
    if (depth > kMaxDepth) {
        sink.Add(path, "schema nesting too deep (reference cycle?)");
        return;
    }
    const Json& schema = *child.schema;
    if (schema.is_boolean()) {
        if (!schema.get<bool>()) {
            sink.Add(path, "no value is allowed here");
        }
        return;
    }
    if (!schema.is_object()) {
        return;  // never reached: only schema values are handed down
    }
    if (child.node == nullptr) {
        child.node = &NodeOf(schema, base);
    }
    ValidateNode(*child.node, instance, path, sink, depth);
}

void Registry::ValidateNode(Node& node, const Json& instance, const InstancePath& path, ErrorSink& sink,
                            int depth) const {
    const Keywords& keywords = node.keywords;
    if (keywords.ref != nullptr) {
        if (node.ref.schema != nullptr) {
            ValidateChild(node.ref, *node.ref_base, instance, path, sink, depth + 1);
        } else {
            sink.Add(path, "unresolved $ref " + keywords.ref->get<std::string>());
        }
    }
    const std::uint8_t checks = node.checks;
    if ((checks & kTypeChecks) != 0 && (node.types & InstanceTypes(instance)) == 0) {
        sink.Add(path, "expected type " + node.type_text + ", got " + AbbreviatedDump(instance));
        return;
    }
    if ((checks & kValueChecks) != 0) {
        ValidateValue(node, instance, sink, path);
    }
    switch (instance.type()) {
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        if ((checks & kNumberChecks) != 0) {
            ValidateNumber(node, instance, sink, path);
        }
        break;
    case Json::value_t::string:
        if ((checks & kStringChecks) != 0) {
            ValidateString(node, instance, sink, path);
        }
        break;
    case Json::value_t::array:
        if ((checks & kArrayChecks) != 0) {
            ValidateArray(node, instance, path, sink, depth);
        }
        break;
    case Json::value_t::object:
        if ((checks & kObjectChecks) != 0) {
            ValidateObject(node, instance, path, sink, depth);
        }
        break;
    default:
        break;
    }
    if ((checks & kBranches) == 0) {
        return;
    }
    for (Child& branch : node.all_of) {
        ValidateChild(branch, *node.base, instance, path, sink, depth + 1);
    }
    if (!node.any_of.empty()) {
        ValidateBranches(node.any_of, false, *node.base, instance, path, sink, depth);
    }
    if (!node.one_of.empty()) {
        ValidateBranches(node.one_of, true, *node.base, instance, path, sink, depth);
    }
}

void Registry::ValidateValue(const Node& node, const Json& instance, ErrorSink& sink, const InstancePath& path) const {
    const Keywords& keywords = node.keywords;
    if (keywords.const_value != nullptr && !JsonEqual(instance, *keywords.const_value)) {
        sink.Add(path, "expected " + AbbreviatedDump(*keywords.const_value) + ", got " + AbbreviatedDump(instance));
    }
    if (keywords.enum_values != nullptr) {
        const bool found =
            node.enum_of_strings
                ? instance.is_string() && std::binary_search(node.enum_strings.begin(), node.enum_strings.end(),
                                                             std::string_view(instance.get_ref<const std::string&>()))
                : std::any_of(keywords.enum_values->begin(), keywords.enum_values->end(),
                              [&](const Json& value) { return JsonEqual(instance, value); });
        if (!found) {
            sink.Add(path, "value " + AbbreviatedDump(instance) + " is not one of " +
                               AbbreviatedDump(*keywords.enum_values));
        }
    }
}

void Registry::ValidateNumber(const Node& node, const Json& instance, ErrorSink& sink,
                              const InstancePath& path) const {
    const Keywords& keywords = node.keywords;
    const double value = instance.get<double>();
    if (keywords.minimum != nullptr && value < node.minimum) {
        sink.Add(path, "value " + AbbreviatedDump(instance) + " below minimum " + AbbreviatedDump(*keywords.minimum));
    }
    if (keywords.maximum != nullptr && value > node.maximum) {
        sink.Add(path, "value " + AbbreviatedDump(instance) + " above maximum " + AbbreviatedDump(*keywords.maximum));
    }
    if (keywords.exclusive_minimum != nullptr && value <= node.exclusive_minimum) {
        sink.Add(path, "value " + AbbreviatedDump(instance) + " not above " + AbbreviatedDump(*keywords.exclusive_minimum));
    }
    if (keywords.exclusive_maximum != nullptr && value >= node.exclusive_maximum) {
        sink.Add(path, "value " + AbbreviatedDump(instance) + " not below " + AbbreviatedDump(*keywords.exclusive_maximum));
    }
}

void Registry::ValidateString(Node& node, const Json& instance, ErrorSink& sink, const InstancePath& path) const {
    const Keywords& keywords = node.keywords;
    const std::string& text = instance.get_ref<const std::string&>();
    if (keywords.min_length != nullptr || keywords.max_length != nullptr) {
        const std::uint64_t length = CodePointCount(text);
        if (keywords.min_length != nullptr && length < node.min_length) {
            sink.Add(path, "string shorter than " + AbbreviatedDump(*keywords.min_length));
        }
        if (keywords.max_length != nullptr && length > node.max_length) {
            sink.Add(path, "string longer than " + AbbreviatedDump(*keywords.max_length));
        }
    }
    if (keywords.pattern != nullptr) {
        const std::string& pattern = keywords.pattern->get_ref<const std::string&>();
        if (node.pattern == nullptr) {
            node.pattern = &PatternFor(pattern);
        }
        if (!node.pattern->Search(text)) {
            sink.Add(path, "string " + AbbreviatedDump(instance) + " does not match " + pattern);
        }
    }
}

void Registry::ValidateArray(Node& node, const Json& instance, const InstancePath& path, ErrorSink& sink,
                             int depth) const {
    const Keywords& keywords = node.keywords;
    const std::uint64_t count = instance.size();
    if (keywords.min_items != nullptr && count < node.min_items) {
        sink.Add(path, "fewer than " + AbbreviatedDump(*keywords.min_items) + " items");
    }
    if (keywords.max_items != nullptr && count > node.max_items) {
        sink.Add(path, "more than " + AbbreviatedDump(*keywords.max_items) + " items");
    }
    if (keywords.unique_items != nullptr && keywords.unique_items->get<bool>()) {
        ReportEqualItems(instance, path, sink);
    }
    const std::size_t first_item = std::min<std::size_t>(node.prefix_items.size(), instance.size());
    for (std::size_t k = 0; k < first_item; ++k) {
        const InstancePath element{&path, nullptr, k};
        ValidateChild(node.prefix_items[k], *node.base, instance[k], element, sink, depth + 1);
    }
    if (node.items.schema != nullptr) {
        for (std::size_t k = first_item; k < instance.size(); ++k) {
            const InstancePath element{&path, nullptr, k};
            ValidateChild(node.items, *node.base, instance[k], element, sink, depth + 1);
        }
    }
}

void Registry::ReportEqualItems(const Json& instance, const InstancePath& path, ErrorSink& sink) const {
    const std::size_t n = instance.size();
    std::size_t reported = 0;
    const auto report = [&](std::size_t i, std::size_t j) {
        sink.Add(path, "items " + std::to_string(i) + " and " + std::to_string(j) + " are equal");
        return ++reported < kMaxEqualItemPairs;
    };
    if (n <= kPairwiseUniqueLimit) {
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = i + 1; j < n; ++j) {
                if (JsonEqual(instance[i], instance[j]) && !report(i, j)) {
                    return;
                }
            }
        }
        return;
    }
    // Only items of equal hash can be equal; each bucket lists its items in
    // ascending order, so the pairs still come ordered by i, then j.
    std::unordered_map<std::size_t, std::vector<std::size_t>> buckets;
    std::vector<std::pair<std::vector<std::size_t>*, std::size_t>> place(n);
    for (std::size_t i = 0; i < n; ++i) {
        auto& bucket = buckets[JsonHash(instance[i])];
        bucket.push_back(i);
        place[i] = {&bucket, bucket.size() - 1};
    }
    for (std::size_t i = 0; i < n; ++i) {
        const auto& [bucket, position] = place[i];
        for (std::size_t k = position + 1; k < bucket->size(); ++k) {
            const std::size_t j = (*bucket)[k];
            if (JsonEqual(instance[i], instance[j]) && !report(i, j)) {
                return;
            }
        }
    }
}

void Registry::ReportMissingMembers(const Node& node, const Json& instance, const InstancePath& path,
                                    ErrorSink& sink) const {
    const auto report = [&](std::string_view name) {
        sink.Add(path, "missing property \"" + std::string(name) + "\"");
    };
    const std::vector<std::string_view>& names = node.required_sorted;
    if (names.size() > 64) {
        for (const std::uint32_t rank : node.required_rank) {
            if (instance.find(names[rank]) == instance.end()) {
                report(names[rank]);
            }
        }
        return;
    }
    // Members and required names both come in name order: one merge finds
    // which names are present.
    std::uint64_t present = 0;
    std::size_t next = 0;
    for (auto it = instance.begin(); it != instance.end() && next < names.size(); ++it) {
        const std::string& member = it.key();
        int order = 0;
        while (next < names.size() && (order = CompareNames(names[next], member)) < 0) {
            ++next;
        }
        if (next < names.size() && order == 0) {
            present |= std::uint64_t{1} << next;
            ++next;
        }
    }
    for (const std::uint32_t rank : node.required_rank) {
        if ((present >> rank & 1) == 0) {
            report(names[rank]);
        }
    }
}

void Registry::ValidateObject(Node& node, const Json& instance, const InstancePath& path, ErrorSink& sink,
                              int depth) const {
    const Keywords& keywords = node.keywords;
    const std::uint64_t count = instance.size();
    if (keywords.min_properties != nullptr && count < node.min_properties) {
        sink.Add(path, "fewer than " + AbbreviatedDump(*keywords.min_properties) + " properties");
    }
    if (keywords.max_properties != nullptr && count > node.max_properties) {
        sink.Add(path, "more than " + AbbreviatedDump(*keywords.max_properties) + " properties");
    }
    if (!node.walks_members) {
        if (!node.required_rank.empty()) {
            ReportMissingMembers(node, instance, path, sink);
        }
        return;
    }
    // First the members are matched to the "properties" entries of their
    // names: both come in name order, so one pointer walks along with the
    // members. The matched entries tell which required names are present.
    MemberList<Node::Property> members(instance.size());
    std::uint64_t present = 0;
    auto property = node.properties.begin();
    std::size_t at = 0;
    for (auto it = instance.begin(); it != instance.end(); ++it, ++at) {
        const std::string& name = it.key();
        Member<Node::Property>& member = members[at];
        member = {&name, &it.value(), nullptr};
        int order = 1;
        while (property != node.properties.end() && (order = CompareNames(property->name, name)) < 0) {
            ++property;
        }
        if (property != node.properties.end() && order == 0) {
            member.property = &*property;
            present |= property->required_bit;
            ++property;
        }
    }
    if (node.required_among_properties) {
        for (const std::uint32_t rank : node.required_rank) {
            if ((present >> rank & 1) == 0) {
                sink.Add(path, "missing property \"" + std::string(node.required_sorted[rank]) + "\"");
            }
        }
    } else if (!node.required_rank.empty()) {
        ReportMissingMembers(node, instance, path, sink);
    }

    const std::string& base = *node.base;
    for (std::size_t k = 0; k < at; ++k) {
        const Member<Node::Property>& entry = members[k];
        const std::string& name = *entry.name;
        const InstancePath member{&path, &name, 0};
        if (node.property_names.schema != nullptr) {
            ValidateChild(node.property_names, base, Json(name), member, sink, depth + 1);
        }
        bool matched = false;
        if (entry.property != nullptr) {
            ValidateChild(entry.property->schema, base, *entry.value, member, sink, depth + 1);
            matched = true;
        }
        for (Node::PatternProperty& pattern : node.pattern_properties) {
            if (pattern.pattern == nullptr) {
                pattern.pattern = &PatternFor(*pattern.text);
            }
            if (pattern.pattern->Search(name)) {
                ValidateChild(pattern.schema, base, *entry.value, member, sink, depth + 1);
                matched = true;
            }
        }
        if (!matched && node.additional.schema != nullptr) {
            if (node.additional_false) {
                sink.Add(member, "unrecognized property");
            } else {
                ValidateChild(node.additional, base, *entry.value, member, sink, depth + 1);
            }
        }
    }
}

void Registry::ValidateBranches(std::vector<Child>& branches, bool one_of, const std::string& base,
                                const Json& instance, const InstancePath& path, ErrorSink& sink, int depth) const {
    std::size_t matches = 0;
    std::string first_text;
    bool have_first = false;
    for (Child& branch : branches) {
        std::vector<std::string> own;
        ErrorSink branch_sink(own);
        ValidateChild(branch, base, instance, path, branch_sink, depth + 1);
        if (own.empty()) {
            ++matches;
        } else if (!have_first) {
            first_text = std::move(own.front());
            have_first = true;
        }
    }
    const char* keyword = one_of ? "oneOf" : "anyOf";
    if (matches == 0) {
        sink.Add(path, std::string("matches none of ") + keyword + " (first branch: " + first_text + ")");
    } else if (one_of && matches > 1) {
        sink.Add(path, "matches " + std::to_string(matches) + " branches of oneOf");
    }
}

}  // namespace tdm::json_schema
