/*
 * Runs small schemas and instances, mostly written as JSON text, through a Registry and compares
 * the exact texts it returns. A schema goes in through Add, which refuses it with one error text
 * or stores it under its "$id"; Validate then looks a schema up by that id and returns a list of
 * problems, empty for a valid instance. References may be added before their targets, so the order
 * of the Add calls matters in the tests that look at UnresolvedReferences or at a dangling "$ref".
 * Expected lists are compared as whole vectors, so the order and number of the problems count as
 * much as their wording.
 */
#include "foundation/JsonSchemaRegistry.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace tdm::json_schema {
namespace {

using Json = nlohmann::json;
using Texts = std::vector<std::string>;

// Malformed text throws from json::parse, so a typo in a table row ends the test instead of
// passing as a null value.
Json Parse(const std::string& text) {
    return Json::parse(text);
}

// A registry holding one schema under the id "s".
Registry RegistryWith(const std::string& schema_text) {
    // The registry is returned by value, so a caller can go on adding further schemas to the one
    // already stored under "s".
    Registry registry;
    Json schema = Parse(schema_text);
    // The id is written into the parsed value, so the schema text must be a JSON object: indexing
    // a boolean or an array by name throws. An "$id" already in the text would be overwritten.
    schema["$id"] = "s";
    std::string error;
    // EXPECT is used because the ASSERT macros need a function returning void. After a refusal the
    // registry still comes back, without "s", and the caller's own checks fail as well.
    EXPECT_TRUE(registry.Add(std::move(schema), error)) << error;
    return registry;
}

// Repeats open, then inner, then close: Nested("[", "1", "]", 2) gives "[[1]]". With an empty
// inner and close it builds a repeated path, so Nested("/0", "", "", 3) gives "/0/0/0". It loops
// instead of recursing, so 100000 levels cost no stack here.
std::string Nested(const std::string& open, const std::string& inner, const std::string& close, int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) {
        text += open;
    }
    text += inner;
    for (int i = 0; i < levels; ++i) {
        text += close;
    }
    return text;
}

// One row of the table: two JSON texts and the problems in the order Validate must return them.
struct ValidationCase {
    std::string schema;
    std::string instance;
    Texts expected;  // empty: the instance is valid
};

// Each expected text is the JSON pointer of the offending value, then ": " and the message. The
// root's pointer is empty, so problems of the whole instance begin with ": ". Numbers compare by
// value, which is why 3.0 passes as an integer and 1.0 equals the constant 1, while messages keep
// the written form "1.0". String lengths count characters, not bytes: one two-byte character is
// shorter than 2.
TEST(JsonSchemaRegistryTest, ReportsEachProblemWithItsTextAndPath) {
    const ValidationCase cases[] = {
        {R"({"properties": {"a": false}})", R"({"a": 1})", {"/a: no value is allowed here"}},
        {R"({"$ref": "elsewhere#/$defs/x"})", "1", {": unresolved $ref elsewhere#/$defs/x"}},
        {R"({"type": "integer"})", "3.5", {": expected type integer, got 3.5"}},
        {R"({"type": ["string", "null"]})", "1", {R"(: expected type ["string","null"], got 1)"}},
        {R"({"type": "integer", "minimum": 1})", R"("x")", {R"(: expected type integer, got "x")"}},
        {R"({"const": "tdm.pack"})", R"("tdm.font")", {R"(: expected "tdm.pack", got "tdm.font")"}},
        {R"({"enum": [0, 1, 2]})", "3", {": value 3 is not one of [0,1,2]"}},
        {R"({"minimum": 1})", "0", {": value 0 below minimum 1"}},
        {R"({"maximum": 2.5})", "3", {": value 3 above maximum 2.5"}},
        {R"({"exclusiveMinimum": 0})", "0", {": value 0 not above 0"}},
        {R"({"exclusiveMaximum": 1})", "1.0", {": value 1.0 not below 1"}},
        {R"({"minLength": 2})", "\"\xc3\xa9\"", {": string shorter than 2"}},
        {R"({"maxLength": 1})", R"("ab")", {": string longer than 1"}},
        {R"({"pattern": "^[a-z]+$"})", R"("aB")", {R"(: string "aB" does not match ^[a-z]+$)"}},
        {R"({"minItems": 2})", "[1]", {": fewer than 2 items"}},
        {R"({"maxItems": 2})", "[1, 2, 3]", {": more than 2 items"}},
        {R"({"uniqueItems": true})", "[1, 1.0]", {": items 0 and 1 are equal"}},
        {R"({"uniqueItems": true})",
         "[7, 7, 7]",
         {": items 0 and 1 are equal", ": items 0 and 2 are equal", ": items 1 and 2 are equal"}},
        {R"({"uniqueItems": true})", R"([{"a": 1, "b": 2}, {"b": 2, "a": 1}])", {": items 0 and 1 are equal"}},
        {R"({"prefixItems": [{"type": "string"}], "items": {"type": "integer"}})",
         R"([1, "x", 2, "y"])",
         {"/0: expected type string, got 1", "/1: expected type integer, got \"x\"",
          "/3: expected type integer, got \"y\""}},
        {R"({"minProperties": 1})", "{}", {": fewer than 1 properties"}},
        {R"({"maxProperties": 1})", R"({"a": 1, "b": 2})", {": more than 1 properties"}},
        {R"({"required": ["b", "a"]})", "{}", {R"(: missing property "b")", R"(: missing property "a")"}},
        {R"({"properties": {"a": true}, "patternProperties": {"^x_": true}, "additionalProperties": false})",
         R"({"a": 1, "x_1": 2, "z": 3})",
         {"/z: unrecognized property"}},
        {R"({"patternProperties": {"o": {"type": "string"}}})", R"({"foo": 1, "bar": 2})",
         {"/foo: expected type string, got 1"}},
        {R"({"propertyNames": {"maxLength": 1}})", R"({"ab": 1})", {"/ab: string longer than 1"}},
        {R"({"allOf": [{"minimum": 5}, {"maximum": 1}]})", "3",
         {": value 3 below minimum 5", ": value 3 above maximum 1"}},
        {R"({"anyOf": [{"properties": {"a": {"type": "string"}}}, {"type": "null"}]})",
         R"({"a": 1})",
         {": matches none of anyOf (first branch: /a: expected type string, got 1)"}},
        {R"({"oneOf": [{"type": "string"}, {"type": "null"}]})", "1",
         {": matches none of oneOf (first branch: : expected type string, got 1)"}},
        {R"({"oneOf": [{"type": "number"}, {"minimum": 0}]})", "1", {": matches 2 branches of oneOf"}},
        // Members are visited in name order whatever their order in the text;
        // "/" and "~" in names are escaped in paths.
        {R"({"additionalProperties": {"type": "string"}})",
         R"({"b": 1, "a/x~y": 2})",
         {"/a~1x~0y: expected type string, got 2", "/b: expected type string, got 1"}},
        // A serialised form of 41 bytes is cut to 37 bytes and "..."; 40 bytes stay whole.
        {R"({"type": "number"})", R"("abcdefghijklmnopqrstuvwxyz0123456789ABC")",
         {R"(: expected type number, got "abcdefghijklmnopqrstuvwxyz0123456789...)"}},
        {R"({"type": "number"})", R"("abcdefghijklmnopqrstuvwxyz0123456789AB")",
         {R"(: expected type number, got "abcdefghijklmnopqrstuvwxyz0123456789AB")"}},
        {R"({"type": "number"})", Nested("[", "1", "]", 44),
         {": expected type number, got " + std::string(37, '[') + "..."}},
        // Members are matched to "properties" and "required" in name order:
        // names before, between and after the listed ones, prefixes of them,
        // bytes above 0x7F after ASCII; required texts in the array's order,
        // repeats included, before the members' own texts.
        {R"({"properties": {"b": {"type": "string"}, "d": {"type": "string"}}, "additionalProperties": false,
             "required": ["d", "b", "d"]})",
         R"({"e": 5, "c": 3, "a": 1})",
         {R"(: missing property "d")", R"(: missing property "b")", R"(: missing property "d")",
          "/a: unrecognized property", "/c: unrecognized property", "/e: unrecognized property"}},
        {R"({"properties": {"ab": {"type": "string"}, "abc": {"type": "string"}}, "additionalProperties": false})",
         R"({"abcd": 1, "abc": 1, "ab": 1, "a": 1})",
         {"/a: unrecognized property", "/ab: expected type string, got 1", "/abc: expected type string, got 1",
          "/abcd: unrecognized property"}},
        {"{\"properties\": {\"\xc3\xa9\": {\"type\": \"string\"}, \"z\": {\"type\": \"string\"}}}",
         "{\"\xc3\xa9\": 1, \"z\": 2}",
         {"/z: expected type string, got 2", "/\xc3\xa9: expected type string, got 1"}},
        {R"({"properties": {"a": {"type": "string"}}, "required": ["z", "a"]})", R"({"a": 1, "y": 2})",
         {R"(: missing property "z")", "/a: expected type string, got 1"}},
        {R"({"required": ["c", "a"]})", R"({"b": 1, "c": 2})", {R"(: missing property "a")"}},
        {R"({"enum": ["b", "a"]})", R"("c")", {R"(: value "c" is not one of ["b","a"])"}},
        {R"({"enum": ["b", "a"]})", "1", {R"(: value 1 is not one of ["b","a"])"}},
        // Valid instances.
        {R"({"enum": ["b", "a"]})", R"("a")", {}},
        {R"({"type": "integer"})", "3.0", {}},
        {R"({"const": 1})", "1.0", {}},
        {R"({"enum": [0, 1, 2]})", "1.0", {}},
        {R"({"minLength": 2, "maxLength": 2})", "\"\xc3\xa9\xc3\xa9\"", {}},
        {R"({"pattern": "b"})", R"("abc")", {}},
        {R"({"type": "object", "properties": {"a": {"type": "string"}}})", R"({"b": 1})", {}},
    };
    for (const ValidationCase& c : cases) {
        // The rows share the same assertion, so the trace is what tells which schema and instance
        // failed.
        SCOPED_TRACE(c.schema + " with " + c.instance);
        // A fresh registry for each row is needed because each schema gets the id "s", and a
        // second one under that id would be refused as a duplicate.
        Registry registry = RegistryWith(c.schema);
        EXPECT_EQ(registry.Validate("s", Parse(c.instance)), c.expected);
    }
}

// More required names than one word of bits holds, all of them properties.
TEST(JsonSchemaRegistryTest, ManyRequiredNamesAreEachReported) {
    // A braced list of pairs that begin with strings becomes a JSON object. "properties" and
    // "required" start out empty with their kinds fixed, so the loop can fill them.
    Json schema = {{"$id", "s"}, {"properties", Json::object()}, {"required", Json::array()}};
    Json instance = Json::object();
    for (int i = 0; i < 70; ++i) {
        const std::string name = "m" + std::to_string(i);
        schema["properties"][name] = {{"type", "integer"}};
        schema["required"].push_back(name);
        // The two missing names lie on either side of a 64-bit boundary, whichever order is used
        // to number them. In the array they stand at 3 and 68; sorted as strings ("m0", "m1",
        // "m10", ...) they stand at 23 and 65.
        if (i != 3 && i != 68) {
            instance[name] = i;
        }
    }
    // "m5" is present, so it counts as supplied for "required", but its value breaks its own type.
    // This shows the texts for missing names coming before the text for a member.
    instance["m5"] = "five";
    Registry registry;
    std::string error;
    ASSERT_TRUE(registry.Add(std::move(schema), error)) << error;
    EXPECT_EQ(registry.Validate("s", instance), (Texts{R"(: missing property "m3")", R"(: missing property "m68")",
                                                       R"(/m5: expected type integer, got "five")"}));
}

// An unknown id is reported as an ordinary problem at the root and not by an exception, so a
// caller that tests for an empty list also notices a mistyped id.
TEST(JsonSchemaRegistryTest, ValidatingAgainstAnUnknownIdGivesOneText) {
    Registry registry = RegistryWith("{}");
    EXPECT_EQ(registry.Validate("tdm.nothing", Parse("{}")), Texts{": no schema with $id tdm.nothing"});
}

TEST(JsonSchemaRegistryTest, AddRefusesBadSchemasWithTheFirstProblem) {
    struct AddCase {
        const char* schema;
        const char* error;  // null: accepted
    };
    const AddCase cases[] = {
        {R"({"$id": 5})", R"(schema without a string "$id")"},
        {R"([{"$id": "a"}])", R"(schema without a string "$id")"},
        {R"({"title": "no id"})", R"(schema without a string "$id")"},
        {R"({"$id": "a", "properties": {"p": {"format": "date"}}})",
         "a#/properties/p/format: keyword not supported by the validator"},
        {R"({"$id": "a", "$anchor": "x"})", "a#/$anchor: keyword not supported by the validator"},
        {R"({"$id": "a", "minItems": 2.0})", "a#/minItems: invalid value"},
        {R"({"$id": "a", "maxLength": -1})", "a#/maxLength: invalid value"},
        {R"({"$id": "a", "enum": []})", "a#/enum: invalid value"},
        {R"({"$id": "a", "type": []})", "a#/type: invalid value"},
        {R"({"$id": "a", "type": ["string", "text"]})", "a#/type: invalid value"},
        {R"({"$id": "a", "$ref": "tdm.common"})", "a#/$ref: invalid value"},
        {R"({"$id": "a", "required": ["x", 1]})", "a#/required: invalid value"},
        {R"({"$id": "a", "uniqueItems": 1})", "a#/uniqueItems: invalid value"},
        {R"({"$id": "a", "pattern": "("})", "a#/pattern: invalid value"},
        {R"({"$id": "a", "patternProperties": {"[": {}}})", "a#/patternProperties: invalid pattern '['"},
        {R"({"$id": "a", "allOf": []})", "a#/allOf: expected a non-empty array of schemas"},
        {R"({"$id": "a", "prefixItems": [true, 3]})", "a#/prefixItems/1: a schema must be an object or a boolean"},
        {R"({"$id": "a", "$defs": {"x/y~": 3}})", "a#/$defs/x~1y~0: a schema must be an object or a boolean"},
        {R"({"$id": "a", "$defs": {"rect": {"items": {"minimum": "0"}}}})", "a#/$defs/rect/items/minimum: invalid value"},
        {R"j({"$id": "a", "minimum": 2.5, "required": [], "$ref": "#", "title": [1], "pattern": "^(?!.*\\.\\.)"})j",
         nullptr},
    };
    for (const AddCase& c : cases) {
        SCOPED_TRACE(c.schema);
        // Rows reuse the id "a", so each needs its own registry to avoid the duplicate check.
        Registry registry;
        std::string error;
        const bool added = registry.Add(Parse(c.schema), error);
        if (c.error == nullptr) {
            EXPECT_TRUE(added) << error;
            // Add's result and the stored state are checked separately, so that neither a stored
            // schema reported as refused nor the reverse can go unnoticed.
            EXPECT_NE(registry.Find("a"), nullptr);
        } else {
            EXPECT_FALSE(added);
            EXPECT_EQ(error, c.error);
            EXPECT_EQ(registry.Find("a"), nullptr) << "a refused schema must not be stored";
        }
    }
}

// The titles differ only to tell the two schemas apart: after the refusal, Find must still lead to
// "first".
TEST(JsonSchemaRegistryTest, DuplicateIdIsRefusedAndTheFirstSchemaStays) {
    Registry registry;
    std::string error;
    ASSERT_TRUE(registry.Add(Parse(R"({"$id": "a", "title": "first"})"), error));
    EXPECT_FALSE(registry.Add(Parse(R"({"$id": "a", "title": "second"})"), error));
    EXPECT_EQ(error, R"(a: duplicate "$id")");
    // The pointer is asserted before it is dereferenced on the next line; a null there would crash
    // the whole test program.
    ASSERT_NE(registry.Find("a"), nullptr);
    EXPECT_EQ(registry.Find("a")->at("title"), "first");
    EXPECT_EQ(registry.Find("b"), nullptr);
}

TEST(JsonSchemaRegistryTest, ReferenceToALaterSchemaResolvesOnceItIsAdded) {
    Registry registry;
    std::string error;
    // A dangling reference does not make Add fail, which lets schemas that refer to each other be
    // added in any order.
    ASSERT_TRUE(registry.Add(Parse(R"({"$id": "a", "$ref": "b#/$defs/key"})"), error));
    // An entry is the id of the schema holding the reference, then ": " and the reference as
    // written.
    EXPECT_EQ(registry.UnresolvedReferences(), Texts{"a: b#/$defs/key"});
    // Validating before "b" exists is deliberate: the same call must give a different answer once
    // "b" has been added, so a failed lookup must not be remembered for good.
    EXPECT_EQ(registry.Validate("a", Parse(R"("X")")), Texts{": unresolved $ref b#/$defs/key"});

    // The target's own local reference resolves within b, not within a.
    ASSERT_TRUE(registry.Add(
        Parse(R"({"$id": "b", "$defs": {"key": {"$ref": "#/$defs/text"}, "text": {"pattern": "^[a-z]+$"}}})"),
        error));
    EXPECT_TRUE(registry.UnresolvedReferences().empty());
    // The lookup goes from "a" to "b#/$defs/key", from there to "#/$defs/text", and ends at the
    // pattern. Following a reference adds nothing to the path, so the problem still stands at the
    // root.
    EXPECT_EQ(registry.Validate("a", Parse(R"("X")")), Texts{R"(: string "X" does not match ^[a-z]+$)"});
    EXPECT_TRUE(registry.Validate("a", Parse(R"("x")")).empty());
}

// "z" is added before "m" but listed after it, which shows that the result follows the ids and not
// the order of the calls.
TEST(JsonSchemaRegistryTest, UnresolvedReferencesListsEveryBrokenReferenceInIdOrder) {
    Registry registry;
    std::string error;
    // The "$ref" members inside "const", "enum", "default" and "examples" are plain data and must
    // not be listed. In name order "$defs" comes before "$ref", and "$ref" before "properties",
    // which puts "gone" ahead of "also_gone".
    ASSERT_TRUE(registry.Add(Parse(R"({
        "$id": "z",
        "$defs": {"d": {"$ref": "#/$defs/gone"}}, "$ref": "#/$defs/also_gone",
        "properties": {"a": {"$ref": "#/$defs/missing"}, "b": {"$ref": "#name"}, "c": {"$ref": "#/title"}},
        "const": {"$ref": "data#"}, "enum": [{"$ref": "data#"}], "default": {"$ref": "data#"},
        "examples": [{"$ref": "data#"}], "title": "t"})"),
                             error));
    // Only "nowhere#" is broken here. "m#/items" names its own document by id, and in
    // "#/$defs/a~1b%25" the "%25" stands for "%" and "~1" for "/", which leads to the existing
    // definition "a/b%".
    ASSERT_TRUE(registry.Add(Parse(R"({"$id": "m", "items": {"$ref": "nowhere#"},
        "prefixItems": [{"$ref": "m#/items"}, {"$ref": "#/$defs/a~1b%25"}], "$defs": {"a/b%": true}})"),
                             error));
    // Depth first in member-name order; a plain name is no pointer, and a
    // pointer to a title is no schema.
    EXPECT_EQ(registry.UnresolvedReferences(),
              (Texts{"m: nowhere#", "z: #/$defs/gone", "z: #/$defs/also_gone", "z: #/$defs/missing", "z: #name",
                     "z: #/title"}));
}

// The schema refers to itself without moving on in the instance, so only the depth limit can end
// the walk. The result must be a single text, not one for each level passed on the way back.
TEST(JsonSchemaRegistryTest, SelfReferenceWithoutProgressEndsInOneNestingText) {
    Registry registry = RegistryWith(R"({"$ref": "#"})");
    EXPECT_EQ(registry.Validate("s", Parse("1")), Texts{": schema nesting too deep (reference cycle?)"});
}

TEST(JsonSchemaRegistryTest, DepthLimitAllows65LevelsAndReportsWhereItIsHit) {
    // Each "items" level is one schema level and one array level of the instance.
    const std::string schema = Nested(R"({"items": )", R"({"type": "string"})", "}", 64);
    // The 64 "items" wrappers and the innermost "type" schema make 65 levels, the deepest nesting
    // that must still be evaluated.
    Registry registry = RegistryWith(schema);
    EXPECT_TRUE(registry.Validate("s", Parse(Nested("[", R"("x")", "]", 64))).empty());
    const Texts too_deep = registry.Validate("s", Parse(Nested("[", "1", "]", 64)));
    ASSERT_EQ(too_deep.size(), 1u);
    // The text begins with a path of many "/0" steps, none of which holds a colon, so cutting at
    // the first colon leaves just the message to compare.
    EXPECT_EQ(too_deep.front().substr(too_deep.front().find(':')), ": expected type string, got 1");

    Registry recursive = RegistryWith(R"({"items": {"$ref": "#"}})");
    // 40 arrays are more than the 33 levels the walk gets through, so it meets the limit before
    // the instance runs out. A shallow enough instance would end the recursion by itself and be
    // valid.
    const Texts texts = recursive.Validate("s", Parse(Nested("[", "", "]", 40)));
    ASSERT_EQ(texts.size(), 1u);
    // Two schema levels (items, $ref) per array: "items" at depth 65 meets the
    // element at level 33.
    EXPECT_EQ(texts.front(), Nested("/0", "", "", 33) + ": schema nesting too deep (reference cycle?)");
}

// CheckSchema is static and needs no registry; its second argument is the prefix for the paths in
// its errors. The innermost "{}" is a level too, so 64 wrappers make 65 levels and pass, while 65
// wrappers make 66 and fail.
TEST(JsonSchemaRegistryTest, SchemaCheckRefusesNestingBeyondTheLimit) {
    std::string error;
    EXPECT_TRUE(Registry::CheckSchema(Parse(Nested(R"({"items": )", "{}", "}", 64)), "d#", error)) << error;
    EXPECT_FALSE(Registry::CheckSchema(Parse(Nested(R"({"items": )", "{}", "}", 65)), "d#", error));
    // The insert puts "d#" in front of the 65 "/items" steps, giving the position of the innermost
    // schema, the first one beyond the limit.
    EXPECT_EQ(error, Nested("/items", "", "", 65).insert(0, "d#") + ": schema nesting too deep");
}

TEST(JsonSchemaRegistryTest, DeeplyNestedValuesNeitherCrashNorCostTheirWholeSize) {
    // Copying such values would recurse, so each is parsed from its text.
    const std::string deep_text = Nested("[", "", "]", 100000);
    const Json deep = Parse(deep_text);

    Registry registry = RegistryWith(R"({"type": "string", "$defs": {"u": {"uniqueItems": true}, "c": {"const": 1}}})");
    // The whole value would serialise to 200000 brackets; the message must hold only the short cut
    // form.
    EXPECT_EQ(registry.Validate("s", deep), Texts{": expected type string, got [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[..."});

    // Both elements are parsed from the same text, so they are equal all the way down, and
    // "uniqueItems" has to compare them through 100000 levels.
    const Json pair = Parse("[" + deep_text + "," + deep_text + "]");
    Registry unique = RegistryWith(R"({"uniqueItems": true, "const": [1]})");
    const Texts texts = unique.Validate("s", pair);
    EXPECT_EQ(texts.size(), 2u);
    // The mismatch with "const" comes first and the equal pair second. Using at() makes a list
    // that is too short throw instead of reading past its end, since the size check above does not
    // stop the test.
    EXPECT_EQ(texts.at(1), ": items 0 and 1 are equal");

    // Annotations may hold any value; collecting references must not recurse on them.
    std::string error;
    // This goes into the registry that already holds "s", so the call below has to walk the deep
    // "title" of "t" as well.
    ASSERT_TRUE(registry.Add(Parse(R"({"$id": "t", "title": )" + deep_text + "}"), error)) << error;
    EXPECT_TRUE(registry.UnresolvedReferences().empty());
}

TEST(JsonSchemaRegistryTest, UniqueItemsReportsOnlyTheFirstPairsOfALargeArray) {
    Registry registry = RegistryWith(R"({"uniqueItems": true})");
    // 100000 equal items form 4999950000 equal pairs, so both the list of texts and the search for
    // pairs have to stop early.
    const Texts texts = registry.Validate("s", Json(std::vector<int>(100000, 7)));
    ASSERT_EQ(texts.size(), 16u);
    EXPECT_EQ(texts.front(), ": items 0 and 1 are equal");
    // Pairs are ordered by their first index, then their second, so the 16 reported ones are 0
    // with 1 up to 0 with 16.
    EXPECT_EQ(texts.back(), ": items 0 and 16 are equal");

    // Beyond a few items equal values are found by hash: numbers of both kinds
    // and objects whatever their member order, still ordered by i, then j.
    Json items = Json::array();
    // Each item starts out equal to its own index, so the array holds no equal pair until the
    // assignments below.
    for (int i = 0; i < 1000; ++i) {
        items.push_back(i);
    }
    // 3.0 equals the integer 3 still standing at index 3, which gives the pair 3 and 990.
    items[990] = 3.0;
    items[500] = Parse(R"({"a": [1, "x"], "b": null})");
    items[20] = Parse(R"({"b": null, "a": [1.0, "x"]})");
    // A near miss: it differs from the objects at 20 and 500 only in "y" for "x" and must not be
    // reported with them.
    items[999] = Parse(R"({"b": null, "a": [1, "y"]})");
    // Going through the array, the pair ending at 500 is complete before the one ending at 990,
    // yet the pair starting at 3 must come first.
    EXPECT_EQ(registry.Validate("s", items), (Texts{": items 3 and 990 are equal", ": items 20 and 500 are equal"}));
}

TEST(JsonSchemaRegistryTest, PatternsSearchLongStringsWithoutOverflow) {
    // The shared "key" and "path" patterns on strings of a megabyte.
    Registry registry = RegistryWith(R"({"$defs": {
        "key": {"pattern": "^[a-z0-9_]+$"},
        "path": {"pattern": "^(?!.*(^|/)\\.\\.?(/|$))[a-z0-9_.-]+(/[a-z0-9_.-]+)*$"},
        "alternation": {"pattern": "^(a|b)*$"}}})");
    std::string error;
    // Validate takes an id and not a pointer, so each definition gets a small schema of its own
    // that does nothing but refer to it.
    ASSERT_TRUE(registry.Add(Parse(R"({"$id": "key", "$ref": "s#/$defs/key"})"), error));
    ASSERT_TRUE(registry.Add(Parse(R"({"$id": "path", "$ref": "s#/$defs/path"})"), error));
    ASSERT_TRUE(registry.Add(Parse(R"({"$id": "alternation", "$ref": "s#/$defs/alternation"})"), error));

    const std::string key(1 << 20, 'k');
    EXPECT_TRUE(registry.Validate("key", Json(key)).empty());
    // The one bad character stands at the very end, so the search has to get through the whole
    // megabyte before it can fail.
    EXPECT_EQ(registry.Validate("key", Json(key + "-")).size(), 1u);

    std::string path;
    // 200000 segments of three bytes make 600000 bytes, and the group in the path pattern repeats
    // once for each segment, which is harder on an engine than one long run of a class.
    for (int i = 0; i < 200000; ++i) {
        path += "ab/";
    }
    EXPECT_TRUE(registry.Validate("path", Json(path + "c.d")).empty());
    // The final segment ".." is what the lookahead forbids, whereas "c.d" above has a dot inside a
    // name and is allowed.
    EXPECT_EQ(registry.Validate("path", Json(path + "..")).size(), 1u);
    EXPECT_TRUE(registry.Validate("alternation", Json(std::string(1 << 18, 'a'))).empty());
    // Only a value built in code can hold invalid UTF-8; the engine refuses it loudly.
    EXPECT_THROW(registry.Validate("key", Json("ab\xff")), std::runtime_error);
}

TEST(JsonSchemaRegistryTest, SharedDefinitionPatternsFollowTheirRules) {
    Registry registry = RegistryWith(R"({"$defs": {
        "key": {"pattern": "^[a-z0-9_]+$"},
        "pack_id": {"pattern": "^[a-z0-9][a-z0-9_-]*$"},
        "path": {"pattern": "^(?!.*(^|/)\\.\\.?(/|$))[a-z0-9_.-]+(/[a-z0-9_.-]+)*$"},
        "sha256": {"pattern": "^[0-9a-f]{64}$"}}})");
    std::string error;
    // The same names serve as the new ids and as the last step of the pointers, so the rows below
    // can pick a pattern by id.
    for (const char* name : {"key", "pack_id", "path", "sha256"}) {
        ASSERT_TRUE(registry.Add(Json{{"$id", name}, {"$ref", std::string("s#/$defs/") + name}}, error));
    }
    struct PatternCase {
        const char* id;
        std::string value;
        bool valid;
    };
    // Exactly 64 digits are required: the rows try one more, one fewer, and upper case, which the
    // class leaves out.
    const std::string hex64(64, 'a');
    // "..a" is a valid path because the two dots are followed by a letter, while the lookahead
    // wants "/" or the end after one or two dots. "a//b", "/a" and "a/" fail because each segment
    // needs at least one character. A "pack_id" may contain "_" and "-" but not begin with them.
    const PatternCase cases[] = {
        {"key", "beach_bar2", true},   {"key", "Beach", false},        {"key", "a b", false},
        {"key", "a-b", false},         {"key", "", false},             {"pack_id", "base-1_x", true},
        {"pack_id", "_base", false},   {"pack_id", "-base", false},    {"path", "a.b_c/d-e.json", true},
        {"path", "..a", true},         {"path", "a/../b", false},      {"path", "./a", false},
        {"path", "a/.", false},        {"path", "a//b", false},        {"path", "/a", false},
        {"path", "a/", false},         {"path", "A/b", false},         {"path", "..", false},
        {"sha256", hex64, true},       {"sha256", hex64 + "a", false}, {"sha256", hex64.substr(1), false},
        {"sha256", std::string(64, 'A'), false},
        // "$" matches only at the very end, never before a final line break.
        {"key", "abc\n", false},
    };
    for (const PatternCase& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " '" + c.value + "'");
        // Only validity is compared here, so a change in the wording of the pattern message does
        // not touch this table.
        EXPECT_EQ(registry.Validate(c.id, Json(c.value)).empty(), c.valid);
    }
}

TEST(JsonSchemaRegistryTest, RepeatedValidationGivesTheSameResults) {
    // The compiled views and patterns are cached on first use; later runs
    // must agree with the first, also across documents.
    Registry registry;
    std::string error;
    ASSERT_TRUE(registry.Add(Parse(R"({"$id": "c", "$defs": {"key": {"type": "string", "pattern": "^[a-z]+$"}}})"),
                             error));
    // "l" takes two steps to its rule: "#/properties/k" within "d", then "c#/$defs/key" in the
    // other document.
    ASSERT_TRUE(registry.Add(Parse(R"({"$id": "d", "type": "object",
        "properties": {"k": {"$ref": "c#/$defs/key"}, "l": {"$ref": "#/properties/k"}}})"),
                             error));
    const Json bad = Parse(R"({"k": "A", "l": 1})");
    // "l" holds a number, so it yields the type problem alone: "pattern" applies to strings and
    // adds no second text.
    const Texts expected{R"(/k: string "A" does not match ^[a-z]+$)", "/l: expected type string, got 1"};
    for (int run = 0; run < 3; ++run) {
        EXPECT_EQ(registry.Validate("d", bad), expected);
        // A valid instance follows the bad one in each run, so problems carried over from one call
        // to the next would show up here.
        EXPECT_TRUE(registry.Validate("d", Parse(R"({"k": "a", "l": "b"})")).empty());
    }
}

TEST(JsonSchemaRegistryTest, ReferenceIntoDataIgnoresIllFormedKeywords) {
    // Add checks schema positions only; a "$ref" may still name a "const" value.
    Registry registry = RegistryWith(R"({"$defs": {"x": {"const": {"minItems": "two", "items": 3, "type": 1,
        "maxItems": 0}}}, "$ref": "#/$defs/x/const"})");
    EXPECT_EQ(registry.Validate("s", Parse("[1]")), Texts{": more than 0 items"});
}

}  // namespace
}  // namespace tdm::json_schema
