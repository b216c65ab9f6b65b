#include "foundation/JsonSchemaRegistry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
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

bool TypeMatches(std::string_view type, const Json& instance) {
    if (type == "null") {
        return instance.is_null();
    }
    if (type == "boolean") {
        return instance.is_boolean();
    }
    if (type == "object") {
        return instance.is_object();
    }
    if (type == "array") {
        return instance.is_array();
    }
    if (type == "number") {
        return instance.is_number();
    }
    if (type == "integer") {
        if (instance.is_number_integer()) {
            return true;
        }
        if (instance.is_number_float()) {
            const double value = instance.get<double>();
            return std::isfinite(value) && std::trunc(value) == value;
        }
        return false;
    }
    if (type == "string") {
        return instance.is_string();
    }
    return false;
}

bool AnyTypeMatches(const Json& type, const Json& instance) {
    if (type.is_string()) {
        return TypeMatches(type.get_ref<const std::string&>(), instance);
    }
    return std::any_of(type.begin(), type.end(),
                       [&](const Json& t) { return TypeMatches(t.get_ref<const std::string&>(), instance); });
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
    ValidateNode(it->second, it->first, instance, root, sink, 0);
    return out;
}

const Registry::Keywords& Registry::KeywordsOf(const Json& schema, const std::string& base) const {
    auto& slot = keyword_cache_[&schema];
    if (slot) {
        return *slot;
    }
    auto keywords = std::make_shared<Keywords>();
    for (auto it = schema.begin(); it != schema.end(); ++it) {
        for (const KeywordRow& row : kKeywordRows) {
            if (row.name == it.key()) {
                if (HasForm(it.value(), row.form)) {
                    keywords.get()->*row.member = &it.value();
                }
                break;
            }
        }
    }
    if (keywords->ref != nullptr) {
        keywords->ref_target =
            ResolveReference(keywords->ref->get_ref<const std::string&>(), base, keywords->ref_document_id);
    }
    slot = std::move(keywords);
    return *slot;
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

void Registry::ValidateNode(const Json& schema, const std::string& base, const Json& instance,
                            const InstancePath& path, ErrorSink& sink, int depth) const {
    if (depth > kMaxDepth) {
        sink.Add(path, "schema nesting too deep (reference cycle?)");
        return;
    }
    if (schema.is_boolean()) {
        if (!schema.get<bool>()) {
            sink.Add(path, "no value is allowed here");
        }
        return;
    }
    if (!schema.is_object()) {
        return;  // never reached: only schema values are handed down
    }
    const Keywords& keywords = KeywordsOf(schema, base);

    if (keywords.ref != nullptr) {
        if (keywords.ref_target != nullptr) {
            ValidateNode(*keywords.ref_target, keywords.ref_document_id, instance, path, sink, depth + 1);
        } else {
            sink.Add(path, "unresolved $ref " + keywords.ref->get<std::string>());
        }
    }
    if (keywords.type != nullptr && !AnyTypeMatches(*keywords.type, instance)) {
        const std::string type =
            keywords.type->is_string() ? keywords.type->get<std::string>() : keywords.type->dump();
        sink.Add(path, "expected type " + type + ", got " + AbbreviatedDump(instance));
        return;
    }
    if (keywords.const_value != nullptr && !JsonEqual(instance, *keywords.const_value)) {
        sink.Add(path, "expected " + AbbreviatedDump(*keywords.const_value) + ", got " + AbbreviatedDump(instance));
    }
    if (keywords.enum_values != nullptr &&
        std::none_of(keywords.enum_values->begin(), keywords.enum_values->end(),
                     [&](const Json& value) { return JsonEqual(instance, value); })) {
        sink.Add(path, "value " + AbbreviatedDump(instance) + " is not one of " +
                           AbbreviatedDump(*keywords.enum_values));
    }
    if (instance.is_number()) {
        ValidateNumber(keywords, instance, sink, path);
    } else if (instance.is_string()) {
        ValidateString(keywords, instance, sink, path);
    } else if (instance.is_array()) {
        ValidateArray(keywords, base, instance, path, sink, depth);
    } else if (instance.is_object()) {
        ValidateObject(keywords, base, instance, path, sink, depth);
    }
    if (keywords.all_of != nullptr) {
        for (const Json& branch : *keywords.all_of) {
            ValidateNode(branch, base, instance, path, sink, depth + 1);
        }
    }
    if (keywords.any_of != nullptr) {
        ValidateBranches(*keywords.any_of, false, base, instance, path, sink, depth);
    }
    if (keywords.one_of != nullptr) {
        ValidateBranches(*keywords.one_of, true, base, instance, path, sink, depth);
    }
}

void Registry::ValidateNumber(const Keywords& keywords, const Json& instance, ErrorSink& sink,
                              const InstancePath& path) const {
    const double value = instance.get<double>();
    if (keywords.minimum != nullptr && value < keywords.minimum->get<double>()) {
        sink.Add(path, "value " + AbbreviatedDump(instance) + " below minimum " + AbbreviatedDump(*keywords.minimum));
    }
    if (keywords.maximum != nullptr && value > keywords.maximum->get<double>()) {
        sink.Add(path, "value " + AbbreviatedDump(instance) + " above maximum " + AbbreviatedDump(*keywords.maximum));
    }
    if (keywords.exclusive_minimum != nullptr && value <= keywords.exclusive_minimum->get<double>()) {
        sink.Add(path, "value " + AbbreviatedDump(instance) + " not above " + AbbreviatedDump(*keywords.exclusive_minimum));
    }
    if (keywords.exclusive_maximum != nullptr && value >= keywords.exclusive_maximum->get<double>()) {
        sink.Add(path, "value " + AbbreviatedDump(instance) + " not below " + AbbreviatedDump(*keywords.exclusive_maximum));
    }
}

void Registry::ValidateString(const Keywords& keywords, const Json& instance, ErrorSink& sink,
                              const InstancePath& path) const {
    const std::string& text = instance.get_ref<const std::string&>();
    if (keywords.min_length != nullptr || keywords.max_length != nullptr) {
        const std::uint64_t length = CodePointCount(text);
        if (keywords.min_length != nullptr && length < SizeOf(*keywords.min_length)) {
            sink.Add(path, "string shorter than " + AbbreviatedDump(*keywords.min_length));
        }
        if (keywords.max_length != nullptr && length > SizeOf(*keywords.max_length)) {
            sink.Add(path, "string longer than " + AbbreviatedDump(*keywords.max_length));
        }
    }
    if (keywords.pattern != nullptr) {
        const std::string& pattern = keywords.pattern->get_ref<const std::string&>();
        if (!PatternFor(pattern).Search(text)) {
            sink.Add(path, "string " + AbbreviatedDump(instance) + " does not match " + pattern);
        }
    }
}

void Registry::ValidateArray(const Keywords& keywords, const std::string& base, const Json& instance,
                             const InstancePath& path, ErrorSink& sink, int depth) const {
    const std::uint64_t count = instance.size();
    if (keywords.min_items != nullptr && count < SizeOf(*keywords.min_items)) {
        sink.Add(path, "fewer than " + AbbreviatedDump(*keywords.min_items) + " items");
    }
    if (keywords.max_items != nullptr && count > SizeOf(*keywords.max_items)) {
        sink.Add(path, "more than " + AbbreviatedDump(*keywords.max_items) + " items");
    }
    if (keywords.unique_items != nullptr && keywords.unique_items->get<bool>()) {
        ReportEqualItems(instance, path, sink);
    }
    std::size_t first_item = 0;
    if (keywords.prefix_items != nullptr) {
        first_item = std::min<std::size_t>(keywords.prefix_items->size(), instance.size());
        for (std::size_t k = 0; k < first_item; ++k) {
            const InstancePath element{&path, nullptr, k};
            ValidateNode((*keywords.prefix_items)[k], base, instance[k], element, sink, depth + 1);
        }
    }
    if (keywords.items != nullptr) {
        for (std::size_t k = first_item; k < instance.size(); ++k) {
            const InstancePath element{&path, nullptr, k};
            ValidateNode(*keywords.items, base, instance[k], element, sink, depth + 1);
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

void Registry::ValidateObject(const Keywords& keywords, const std::string& base, const Json& instance,
                              const InstancePath& path, ErrorSink& sink, int depth) const {
    const std::uint64_t count = instance.size();
    if (keywords.min_properties != nullptr && count < SizeOf(*keywords.min_properties)) {
        sink.Add(path, "fewer than " + AbbreviatedDump(*keywords.min_properties) + " properties");
    }
    if (keywords.max_properties != nullptr && count > SizeOf(*keywords.max_properties)) {
        sink.Add(path, "more than " + AbbreviatedDump(*keywords.max_properties) + " properties");
    }
    if (keywords.required != nullptr) {
        for (const Json& name : *keywords.required) {
            const std::string& text = name.get_ref<const std::string&>();
            if (!instance.contains(text)) {
                sink.Add(path, "missing property \"" + text + "\"");
            }
        }
    }
    if (keywords.property_names == nullptr && keywords.properties == nullptr &&
        keywords.pattern_properties == nullptr && keywords.additional_properties == nullptr) {
        return;
    }
    for (auto it = instance.begin(); it != instance.end(); ++it) {
        const std::string& name = it.key();
        const InstancePath member{&path, &name, 0};
        if (keywords.property_names != nullptr) {
            ValidateNode(*keywords.property_names, base, Json(name), member, sink, depth + 1);
        }
        bool matched = false;
        if (keywords.properties != nullptr) {
            const auto sub = keywords.properties->find(name);
            if (sub != keywords.properties->end()) {
                ValidateNode(*sub, base, it.value(), member, sink, depth + 1);
                matched = true;
            }
        }
        if (keywords.pattern_properties != nullptr) {
            for (auto pp = keywords.pattern_properties->begin(); pp != keywords.pattern_properties->end(); ++pp) {
                if (PatternFor(pp.key()).Search(name)) {
                    ValidateNode(pp.value(), base, it.value(), member, sink, depth + 1);
                    matched = true;
                }
            }
        }
        if (!matched && keywords.additional_properties != nullptr) {
            if (keywords.additional_properties->is_boolean() && !keywords.additional_properties->get<bool>()) {
                sink.Add(member, "unrecognized property");
            } else {
                ValidateNode(*keywords.additional_properties, base, it.value(), member, sink, depth + 1);
            }
        }
    }
}

void Registry::ValidateBranches(const Json& branches, bool one_of, const std::string& base, const Json& instance,
                                const InstancePath& path, ErrorSink& sink, int depth) const {
    std::size_t matches = 0;
    std::string first_text;
    bool have_first = false;
    for (const Json& branch : branches) {
        std::vector<std::string> own;
        ErrorSink branch_sink(own);
        ValidateNode(branch, base, instance, path, branch_sink, depth + 1);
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
