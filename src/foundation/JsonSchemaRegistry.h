// The JSON-Schema registry and validator.
//
// A Registry keeps JSON Schemas (a fixed subset of draft 2020-12) by their
// "$id", checks the keywords of each schema when it is added, resolves "$ref"
// references between the schemas it holds and validates JSON values against
// the schema of a given "$id". Every problem is reported as one line of text:
// the place in the value as a JSON Pointer, ": ", then what is wrong.
//
// Supported keywords: "$ref", "type", "const", "enum", "minimum", "maximum",
// "exclusiveMinimum", "exclusiveMaximum", "minLength", "maxLength", "pattern",
// "minItems", "maxItems", "uniqueItems", "prefixItems", "items",
// "minProperties", "maxProperties", "required", "properties",
// "patternProperties", "additionalProperties", "propertyNames", "allOf",
// "anyOf", "oneOf"; the container "$defs"; the annotations "$schema", "$id",
// "$comment", "title", "description", "examples", "default". A schema using
// any other keyword is refused by Add.
//
// References are "<document id>#<JSON Pointer>" (an empty id means the
// referring document). They are compared with the stored ids as they stand
// (no URI resolution) and resolved only while validating, so schemas may be
// added in any order. Patterns use an ECMAScript-like syntax (PCRE2), are
// searched for anywhere in the string and are compiled once per registry.
// Validation follows the compiled views from node to node, so a subschema
// visited once is found again without a lookup.
//
// Lifetime and threads: add every schema first, optionally prove with
// UnresolvedReferences that all references resolve, then validate. Validate
// fills caches without a lock, so one registry serves one thread at a time.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace tdm::json_schema {

class CompiledPattern;

class Registry {
public:
    // The keywords of one schema object: direct pointers to the values of its
    // keywords (null where absent) and its resolved reference. The pointers
    // point into a document stored in the registry. Each schema object is
    // compiled once per registry, on its first visit, into a view holding
    // these and all other work that does not depend on the instance (linked
    // subschemas, bounds, type sets, compiled patterns, name tables).
    struct Keywords {
        const nlohmann::json* ref = nullptr;
        const nlohmann::json* type = nullptr;
        const nlohmann::json* const_value = nullptr;
        const nlohmann::json* enum_values = nullptr;
        const nlohmann::json* minimum = nullptr;
        const nlohmann::json* maximum = nullptr;
        const nlohmann::json* exclusive_minimum = nullptr;
        const nlohmann::json* exclusive_maximum = nullptr;
        const nlohmann::json* min_length = nullptr;
        const nlohmann::json* max_length = nullptr;
        const nlohmann::json* pattern = nullptr;
        const nlohmann::json* min_items = nullptr;
        const nlohmann::json* max_items = nullptr;
        const nlohmann::json* unique_items = nullptr;
        const nlohmann::json* prefix_items = nullptr;
        const nlohmann::json* items = nullptr;
        const nlohmann::json* min_properties = nullptr;
        const nlohmann::json* max_properties = nullptr;
        const nlohmann::json* required = nullptr;
        const nlohmann::json* properties = nullptr;
        const nlohmann::json* pattern_properties = nullptr;
        const nlohmann::json* additional_properties = nullptr;
        const nlohmann::json* property_names = nullptr;
        const nlohmann::json* all_of = nullptr;
        const nlohmann::json* any_of = nullptr;
        const nlohmann::json* one_of = nullptr;
        // The "$ref" target inside a stored document; null when the object has
        // no "$ref" or it does not resolve.
        const nlohmann::json* ref_target = nullptr;
        // The "$id" of the document holding ref_target: the base for the
        // target's own local references.
        std::string ref_document_id;
    };

    // An empty registry.
    Registry();
    ~Registry();
    Registry(Registry&&) noexcept;
    Registry& operator=(Registry&&) noexcept;
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // Checks the schema and stores it under its "$id". On refusal returns false
    // with one line in `error` and stores nothing: "schema without a string
    // \"$id\"", "<id>: duplicate \"$id\"", or the first problem CheckSchema
    // finds. A success forgets every compiled reference, so references that
    // did not resolve before may resolve now.
    [[nodiscard]] bool Add(nlohmann::json schema, std::string& error);

    // One entry "<id>: <reference>" per "$ref" of a stored schema that resolves
    // to nothing, schemas in id order; empty when every reference resolves.
    std::vector<std::string> UnresolvedReferences() const;

    // The stored schema document with exactly this "$id"; null when absent.
    // The pointer stays valid for the registry's lifetime.
    const nlohmann::json* Find(std::string_view id) const;

    // Every problem of the instance against the schema with this "$id", in the
    // order found; empty means valid. An id that is not stored gives the single
    // text ": no schema with $id <id>". Throws std::runtime_error only when the
    // pattern engine itself fails on a string (it never overflows the stack).
    // Not thread-safe: it fills the registry's caches.
    std::vector<std::string> Validate(std::string_view id, const nlohmann::json& instance) const;

    // Checks that a value uses only the supported keywords with values of the
    // right form, recursively, stopping at the first problem. `location` names
    // the value in messages ("<id>#"); on failure `error` is set to
    // "<location>: <problem>". Nesting deeper than 64 schema levels is refused.
    static bool CheckSchema(const nlohmann::json& schema, const std::string& location, std::string& error);

    // The stored schema value that the reference names, or null. `document_id`
    // receives the id the reference is looked up in (its text before "#", or
    // `base` when that is empty), also when the lookup fails. Only objects and
    // booleans are schema values; a reference to anything else resolves to
    // nothing.
    const nlohmann::json* ResolveReference(std::string_view reference, const std::string& base,
                                           std::string& document_id) const;

    // Adds the 34 embedded schema texts and proves that every reference
    // resolves; false with one line in `error` otherwise (schemas added before
    // a failure stay). Defined with the embedded schema set (SchemaSet.cpp).
    [[nodiscard]] bool AddEmbeddedSchemas(std::string& error);

private:
    struct InstancePath;
    class ErrorSink;
    struct Node;
    struct Child;

    Node& NodeOf(const nlohmann::json& schema, const std::string& base) const;
    std::unique_ptr<Node> Compile(const nlohmann::json& schema, const std::string& base) const;
    CompiledPattern& PatternFor(const std::string& text) const;
    void ValidateChild(Child& child, const std::string& base, const nlohmann::json& instance,
                       const InstancePath& path, ErrorSink& sink, int depth) const;
    void ValidateNode(Node& node, const nlohmann::json& instance, const InstancePath& path, ErrorSink& sink,
                      int depth) const;
    void ValidateValue(const Node& node, const nlohmann::json& instance, ErrorSink& sink,
                       const InstancePath& path) const;
    void ValidateNumber(const Node& node, const nlohmann::json& instance, ErrorSink& sink,
                        const InstancePath& path) const;
    void ValidateString(Node& node, const nlohmann::json& instance, ErrorSink& sink, const InstancePath& path) const;
    void ValidateArray(Node& node, const nlohmann::json& instance, const InstancePath& path, ErrorSink& sink,
                       int depth) const;
    void ReportEqualItems(const nlohmann::json& instance, const InstancePath& path, ErrorSink& sink) const;
    void ReportMissingMembers(const Node& node, const nlohmann::json& instance, const InstancePath& path,
                              ErrorSink& sink) const;
    void ValidateObject(Node& node, const nlohmann::json& instance, const InstancePath& path, ErrorSink& sink,
                        int depth) const;
    void ValidateBranches(std::vector<Child>& branches, bool one_of, const std::string& base,
                          const nlohmann::json& instance, const InstancePath& path, ErrorSink& sink,
                          int depth) const;

    std::map<std::string, nlohmann::json, std::less<>> schemas_;
    mutable std::map<std::string, std::unique_ptr<CompiledPattern>, std::less<>> pattern_cache_;
    // The compiled view of every schema object visited so far, by address.
    mutable std::unordered_map<const nlohmann::json*, std::unique_ptr<Node>> keyword_cache_;
};

}  // namespace tdm::json_schema
