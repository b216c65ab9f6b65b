/*
 * Tests the layer that fills a schema registry, from texts or from a directory, and turns its
 * verdict on a document into one report text. Some tests use the shared registry of embedded
 * schemas; others build a small one so that a few keywords decide the outcome. Reports are mostly
 * compared as whole texts, so a change in the wording or order of the validator's messages shows
 * up here. Where a test sets the error to "untouched" first, it checks that success does not write
 * to it.
 */
#include "foundation/SchemaSet.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/EmbeddedSchemas.h"
#include "support/JsonEdit.h"
#include "support/TestSupport.h"

namespace tdm::json_schema {
namespace {

namespace fs = std::filesystem;

class SchemaSetTest : public ::testing::Test {
protected:
    // Creates missing parents, and the root as well if a test has removed it.
    void Write(const fs::path& relative, const std::string& content) {
        fs::create_directories((root_ / relative).parent_path());
        test::WriteFileBytes(root_ / relative, content);
    }

    // Must stay declared before root_, which is initialized from it.
    test::ScratchDirectory scratch_{"schemaset"};
    const fs::path root_ = scratch_.path();
};

// A manifest as the importer writes it: members in writing order.
nlohmann::ordered_json ValidManifest() {
    // Parsed afresh on each call, so a test can edit its manifest without affecting another.
    return nlohmann::ordered_json::parse(R"json({
  "format": "tdm.pack",
  "version": 2,
  "id": "lidoria-2002",
  "title": "Lidoria (converted)",
  "content_version": "1.0.0",
  "language": "en",
  "provenance": "converted",
  "import": {"reference": "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef"},
  "converter": "tdm-convert 1",
  "files": {
    "maps/beach/terrain.png": {"sha256": "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "tier": 1},
    "text/en.json": {"sha256": "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", "tier": 2}
  }
})json");
}

// The shared registry; the process's one instance, filled by the first call.
const Registry& Embedded() {
    const Registry* registry = nullptr;
    std::string error;
    // Throws because the ASSERT macros need a function that returns void; GoogleTest reports the
    // exception as a failure of the calling test.
    if (!EmbeddedSchemaRegistry(registry, error)) {
        throw std::runtime_error(error);
    }
    return *registry;
}

TEST_F(SchemaSetTest, PackManifestFixturesValidateOrFailWithExactTexts) {
    std::string error = "untouched";
    EXPECT_TRUE(ValidateAgainstSchema(Embedded(), "tdm.pack", ValidManifest(), error));
    EXPECT_EQ(error, "untouched");

    // Repeats the pattern that the messages quote. Its lookahead refuses "." and ".." as
    // components, which stops "../secret"; the rest has no upper-case letters, which stops
    // "Text/EN.json".
    const std::string path_pattern = "^(?!.*(^|/)\\.\\.?(/|$))[a-z0-9_.-]+(/[a-z0-9_.-]+)*$";
    // Gives the added file entries a well-formed digest, so that the path is the only thing wrong
    // with them.
    const std::string digest(64, 'c');
    // Each case breaks one rule, so one message is expected. The pointers are JSON Pointers, in
    // which "~1" stands for a '/' inside a name: "/files/text~1en.json/tier" is the tier of the
    // file "text/en.json".
    struct Case {
        const char* pointer;  // member to change; the value null removes it
        nlohmann::ordered_json value;
        std::string message;
    };
    const Case cases[] = {
        {"/format", "tdm.text", "/format: expected \"tdm.pack\", got \"tdm.text\""},
        {"/version", 1, "/version: expected 2, got 1"},
        {"/id", "_lidoria", "/id: string \"_lidoria\" does not match ^[a-z0-9][a-z0-9_-]*$"},
        {"/title", "", "/title: string shorter than 1"},
        {"/content_version", "1.0",
         "/content_version: string \"1.0\" does not match ^[0-9]+\\.[0-9]+\\.[0-9]+$"},
        {"/language", "EN", "/language: string \"EN\" does not match ^[a-z]{2,3}(-[A-Za-z0-9]{2,8})*$"},
        {"/provenance", "copied", "/provenance: value \"copied\" is not one of [\"converted\",\"own\"]"},
        {"/import/reference", "abc", "/import/reference: string \"abc\" does not match ^[0-9a-f]{64}$"},
        {"/import/extra", 1, "/import/extra: unrecognized property"},
        {"/converter", "tdm-convert",
         "/converter: string \"tdm-convert\" does not match ^tdm-convert [0-9]+$"},
        {"/files/text~1en.json/tier", 3, "/files/text~1en.json/tier: value 3 is not one of [0,1,2]"},
        {"/files/text~1en.json/tier", nullptr, "/files/text~1en.json: missing property \"tier\""},
        {"/files/text~1en.json/size", 10, "/files/text~1en.json/size: unrecognized property"},
        {"/files/Text~1EN.json",
         {{"sha256", digest}, {"tier", 1}},
         "/files/Text~1EN.json: string \"Text/EN.json\" does not match " + path_pattern},
        {"/files/..~1secret",
         {{"sha256", digest}, {"tier", 1}},
         "/files/..~1secret: string \"../secret\" does not match " + path_pattern},
        {"/files", nullptr, ": missing property \"files\""},
        {"/notes", "hand-made", "/notes: unrecognized property"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer);
        // A new manifest for each case keeps earlier edits from adding messages of their own.
        nlohmann::ordered_json manifest = ValidManifest();
        test::SetOrErase(manifest, c.pointer, c.value);
        error.clear();
        EXPECT_FALSE(ValidateAgainstSchema(Embedded(), "tdm.pack", manifest, error));
        // Each message goes on its own line, indented by two spaces. A missing property is
        // reported at the object that lacks it; for the root that pointer is empty, so the line
        // starts with the colon.
        EXPECT_EQ(error, "tdm.pack schema:\n  " + c.message);
    }
}

TEST_F(SchemaSetTest, ReportShowsTenMessagesThenCountsTheRest) {
    Registry registry;
    std::string error;
    ASSERT_TRUE(
        registry.Add(nlohmann::json::parse(R"({"$id": "strings", "items": {"type": "string"}})"), error));
    // The counts lie on both sides of the limit: 10 shows every message without a closing line, 11
    // ends with "(1 more)" and 12 with "(2 more)".
    for (int count : {1, 10, 11, 12}) {
        SCOPED_TRACE(count);
        nlohmann::ordered_json numbers = nlohmann::ordered_json::array();
        std::string expected = "strings schema:";
        for (int i = 0; i < count; ++i) {
            // No number is a string, so element i fails at its own index and yields exactly one
            // message.
            numbers.push_back(i);
            if (i < 10) {
                expected += "\n  /" + std::to_string(i) + ": expected type string, got " + std::to_string(i);
            }
        }
        if (count > 10) {
            expected += "\n  (" + std::to_string(count - 10) + " more)";
        }
        EXPECT_FALSE(ValidateAgainstSchema(registry, "strings", numbers, error));
        EXPECT_EQ(error, expected);
    }
}

TEST_F(SchemaSetTest, ReportReadsMembersInNameOrderAndNamesAbsentIds) {
    Registry registry;
    std::string error;
    ASSERT_TRUE(registry.Add(
        nlohmann::json::parse(R"({"$id": "pair", "additionalProperties": {"type": "string"}})"), error));
    // The members go in as b, then a, but the report lists /a first: an ordered document's own
    // order does not reach the report.
    nlohmann::ordered_json document;
    document["b"] = 1;
    document["a"] = 2;
    EXPECT_FALSE(ValidateAgainstSchema(registry, "pair", document, error));
    EXPECT_EQ(error, "pair schema:\n  /a: expected type string, got 2\n  /b: expected type string, got 1");

    // An unknown id is an ordinary failure with a report, not an exception, and the heading uses
    // the id asked for.
    EXPECT_FALSE(ValidateAgainstSchema(registry, "absent", document, error));
    EXPECT_EQ(error, "absent schema:\n  : no schema with $id absent");
}

TEST_F(SchemaSetTest, ReportRefusesInvalidUtf8ByThrowing) {
    Registry registry;
    std::string error;
    // A schema without keywords accepts any value, so only the texts themselves can cause a
    // refusal.
    ASSERT_TRUE(registry.Add(nlohmann::json::parse(R"({"$id": "any"})"), error));
    // The bad bytes sit in a member's value, deep inside an array, in a member's name and in a
    // root array, so names and nested values have to be checked too. The first text ends in the
    // middle of a two-byte sequence.
    const nlohmann::ordered_json documents[] = {
        {{"name", "caf\xC3"}},
        {{"list", {1, {{"deep", "\xED\xA0\x80"}}}}},  // a UTF-16 surrogate
        {{"caf\xE9", 1}},
        nlohmann::ordered_json::array({"ok", "\xF4\x90\x80\x80"}),  // past U+10FFFF
    };
    for (const nlohmann::ordered_json& document : documents) {
        // Bad text does not come back as false with a report, so a caller with unchecked documents
        // must be ready for this exception.
        EXPECT_THROW((void)ValidateAgainstSchema(registry, "any", document, error),
                     nlohmann::json::type_error);
    }
    // Well-formed sequences of two, four and three bytes pass, in the name as well as in the
    // value.
    const nlohmann::ordered_json fine = {{"caf\xC3\xA9", "\xF0\x9F\x8C\x8A \xE2\x82\xAC"}};
    EXPECT_TRUE(ValidateAgainstSchema(registry, "any", fine, error));
}

// A document whose texts a strict dump has proved gets the verdict and the
// report it gets with the check, open root members included.
TEST_F(SchemaSetTest, TextsProvedByAStrictDumpKeepTheirVerdicts) {
    Registry registry;
    std::string error;
    ASSERT_TRUE(registry.Add(nlohmann::json::parse(R"({"$id": "mixed", "type": "object",
        "properties": {"any": true, "n": {"type": "integer", "minimum": 0},
                       "names": {"type": "array", "items": {"type": "string", "maxLength": 3}}},
        "required": ["any", "n"], "additionalProperties": false})"),
                             error));
    // The first document keeps every rule. The second is below the minimum, the third lacks "any"
    // and has one name too long and one of the wrong type, the fourth has a fraction for an
    // integer and an extra member, and the last holds NaN, which a dump writes as null. The euro
    // sign takes three bytes but counts as one character.
    const nlohmann::ordered_json documents[] = {
        {{"n", 1}, {"any", {{"deep", {1.5, "caf\xC3\xA9", nullptr}}}}, {"names", {"ab", "\xE2\x82\xAC"}}},
        {{"n", -1}, {"any", 0}},
        {{"n", 2}, {"names", {"abcd", 5}}},
        {{"n", 1.5}, {"any", nullptr}, {"extra", "x"}},
        {{"n", std::numeric_limits<double>::quiet_NaN()}, {"any", 1}},
    };
    for (const nlohmann::ordered_json& document : documents) {
        SCOPED_TRACE(document.dump());
        (void)document.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::strict);
        // Both texts start alike, so the comparison at the end also holds when validation succeeds
        // and writes nothing.
        std::string checked = "untouched";
        std::string proved = "untouched";
        const bool checked_valid = ValidateAgainstSchema(registry, "mixed", document, checked);
        // kStrictDumped is the caller's word that a strict dump of this same document has
        // succeeded. The dump above earns it: it throws on invalid UTF-8, so the test would not
        // get here with bad text.
        const bool proved_valid =
            ValidateAgainstSchema(registry, "mixed", document, proved, DocumentTexts::kStrictDumped);
        EXPECT_EQ(proved_valid, checked_valid);
        EXPECT_EQ(proved, checked);
    }
}

// A root member that the schema accepts whatever it holds is still there for
// "required", still refused when its texts are not UTF-8, and still read in
// full where another root keyword looks into it.
TEST_F(SchemaSetTest, OpenRootMembersKeepTheirVerdicts) {
    Registry registry;
    std::string error;
    ASSERT_TRUE(registry.Add(nlohmann::json::parse(R"({"$id": "open", "type": "object",
        "properties": {"any": true, "n": {"type": "integer"}}, "required": ["any", "n"],
        "additionalProperties": false})"),
                             error));
    // Here "properties" alone would accept "any" unseen, but the "allOf" branch demands a string,
    // so the value must reach the validator in full.
    ASSERT_TRUE(registry.Add(nlohmann::json::parse(R"({"$id": "looked_into", "type": "object",
        "properties": {"any": true}, "allOf": [{"properties": {"any": {"type": "string"}}}]})"),
                             error));
    // One document passes through all the steps, so their order matters: each change is undone or
    // replaced before the next expectation that it would disturb.
    nlohmann::ordered_json document;
    document["n"] = 1;
    document["any"] = {{"deep", nlohmann::ordered_json::array({1.5, "x", nullptr})}};
    EXPECT_TRUE(ValidateAgainstSchema(registry, "open", document, error)) << error;
    document["extra"] = 2;
    EXPECT_FALSE(ValidateAgainstSchema(registry, "open", document, error));
    EXPECT_EQ(error, "open schema:\n  /extra: unrecognized property");
    // Taken out again so that the next report is about "any" alone.
    document.erase("extra");
    EXPECT_FALSE(ValidateAgainstSchema(registry, "looked_into", document, error));
    // Looks for part of the message only, which leaves the rest of the "allOf" report open.
    EXPECT_NE(error.find("/any: expected type string"), std::string::npos) << error;
    // The schema accepts any value here, yet the cut-off sequence still makes validation throw.
    document["any"] = {{"name", "caf\xC3"}};
    EXPECT_THROW((void)ValidateAgainstSchema(registry, "open", document, error), nlohmann::json::type_error);
    // This removes the bad text along with the member, so the last call gives a normal verdict
    // instead of throwing.
    document.erase("any");
    EXPECT_FALSE(ValidateAgainstSchema(registry, "open", document, error));
    EXPECT_EQ(error, "open schema:\n  : missing property \"any\"");
}

// The registry sees exactly what the document's compact text would parse
// into: every value below is reported as that parse shows it.
TEST_F(SchemaSetTest, ValidationReadsTheDocumentAsItsTextParses) {
    Registry registry;
    std::string error;
    ASSERT_TRUE(
        registry.Add(nlohmann::json::parse(R"({"$id": "strings", "items": {"type": "string"}})"), error));
    // No value is a string, so each one yields a message that shows how it was read. NaN and
    // infinity are written as null, 2.0 keeps its fraction and stays a floating-point number, and
    // the largest unsigned value must not turn negative or lose digits.
    nlohmann::ordered_json values = nlohmann::ordered_json::array();
    values.push_back(std::numeric_limits<double>::quiet_NaN());
    values.push_back(-std::numeric_limits<double>::infinity());
    values.push_back(-0.0);
    values.push_back(2.0);
    values.push_back(0.1);
    values.push_back(std::int64_t{5});
    values.push_back(std::int64_t{-3});
    values.push_back(std::numeric_limits<std::uint64_t>::max());
    values.push_back(true);
    // The members are added as b, then a; parsing into the plain json type sorts them by name, and
    // the message has to show them that way.
    nlohmann::ordered_json nested;
    nested["b"] = nlohmann::ordered_json::array({1.5, nullptr});
    nested["a"] = "text";
    values.push_back(nested);
    // Ten is the most messages a report shows. An eleventh failing value would add a "more" line
    // that the expected text below does not build.
    ASSERT_EQ(values.size(), 10u);
    // The reference comes from the registry itself, run on the dumped and reparsed text, so the
    // test ties the two ways together without fixing the wording.
    const std::vector<std::string> parsed =
        registry.Validate("strings", nlohmann::json::parse(values.dump()));
    std::string expected = "strings schema:";
    for (const std::string& message : parsed) {
        expected += "\n  " + message;
    }
    EXPECT_FALSE(ValidateAgainstSchema(registry, "strings", values, error));
    EXPECT_EQ(error, expected);
    // Anchors one message literally, so the test does not rest only on two computed texts being
    // equal.
    EXPECT_NE(error.find("/0: expected type string, got null"), std::string::npos) << error;
}

TEST_F(SchemaSetTest, SchemaTextsFailWithTheFirstProblem) {
    const char* const common = R"({"$id": "tdm.common", "$defs": {"key": {"type": "string"}}})";
    const char* const user = R"({"$id": "user", "$ref": "tdm.common#/$defs/key"})";
    const char* const later = R"({"$id": "later"})";
    // A null error means that adding succeeds. The stored ids show how far it got, because texts
    // added before a failure stay in the registry.
    struct Case {
        std::vector<const char*> texts;
        const char* error;
        std::vector<const char*> stored;  // ids present afterwards
    };
    // Texts are added in order up to the first bad one, so "later" is missing after a parse or id
    // error. References are checked only after the last text: "user" may come before the
    // "tdm.common" it refers to, and when a reference stays open, both "user" and "later" are
    // already stored. Comments do not count as valid JSON.
    const Case cases[] = {
        {{common, "{\"$id\": ", later}, "embedded schema: not valid JSON", {"tdm.common"}},
        {{"/* note */ {\"$id\": \"x\"}"}, "embedded schema: not valid JSON", {}},
        {{common, R"({"$id": 7})", later}, "schema without a string \"$id\"", {"tdm.common"}},
        {{common, common}, "tdm.common: duplicate \"$id\"", {"tdm.common"}},
        {{R"({"$id": "x", "format": "uri"})"}, "x#/format: keyword not supported by the validator", {}},
        {{user, later},
         "unresolved embedded schema reference user: tdm.common#/$defs/key",
         {"user", "later"}},
        {{user, common}, nullptr, {"user", "tdm.common"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.front());
        Registry registry;
        std::string error = "untouched";
        const bool added = AddSchemaTexts(registry, c.texts, error);
        EXPECT_EQ(added, c.error == nullptr);
        EXPECT_EQ(error, c.error ? c.error : "untouched");
        for (const char* id : c.stored) {
            EXPECT_NE(registry.Find(id), nullptr) << id;
        }
        // Checks "later" in both directions, so a run that carries on after a failure is caught as
        // well as one that stops too early.
        EXPECT_EQ(registry.Find("later") != nullptr,
                  std::find(c.stored.begin(), c.stored.end(), std::string_view("later")) != c.stored.end());
    }
}

TEST_F(SchemaSetTest, SharedRegistryIsFilledOnceAndHandedOutAgain) {
    const Registry* first = nullptr;
    const Registry* second = nullptr;
    std::string error = "untouched";
    ASSERT_TRUE(EmbeddedSchemaRegistry(first, error));
    ASSERT_TRUE(EmbeddedSchemaRegistry(second, error));
    EXPECT_EQ(error, "untouched");
    // The same address shows that the second call hands out the existing registry instead of
    // building another.
    EXPECT_EQ(first, second);
    for (const char* text : EmbeddedSchemaTexts) {
        // Reads each id from the text itself, so a newly embedded schema is covered without a
        // change here.
        EXPECT_NE(first->Find(nlohmann::json::parse(text).at("$id").get<std::string>()), nullptr);
    }
}

TEST_F(SchemaSetTest, DirectoryOfTheEmbeddedTextsGivesTheSameSet) {
    for (const char* text : EmbeddedSchemaTexts) {
        // The ending ".schema.json" is what makes a file count, so it is added to the id to form
        // the file name.
        Write(nlohmann::json::parse(text).at("$id").get<std::string>() + ".schema.json", text);
    }
    Registry registry;
    std::string error = "untouched";
    ASSERT_TRUE(AddSchemaDirectory(root_, registry, error)) << error;
    EXPECT_EQ(error, "untouched");
    // A second error text, so that validation does not write to the one just checked.
    std::string check;
    EXPECT_TRUE(ValidateAgainstSchema(registry, "tdm.pack", ValidManifest(), check)) << check;
}

TEST_F(SchemaSetTest, DirectoryProblemsNameTheDirectoryOrFile) {
    Registry registry;
    std::string error;
    EXPECT_FALSE(AddSchemaDirectory(root_ / "missing", registry, error));
    EXPECT_EQ(error, "no schemas in " + (root_ / "missing").string());

    // Neither a plain .json file, nor a bare ending, an upper-case ending or a
    // file in a subdirectory counts.
    Write("x.json", R"({"$id": "x"})");
    Write(".schema.json", R"({"$id": "y"})");
    Write("z.SCHEMA.JSON", R"({"$id": "z"})");
    Write("sub/w.schema.json", R"({"$id": "w"})");
    // The directory exists now, but with no file that counts it gets the same message as a missing
    // one.
    EXPECT_FALSE(AddSchemaDirectory(root_, registry, error));
    EXPECT_EQ(error, "no schemas in " + root_.string());
    EXPECT_EQ(registry.Find("x"), nullptr);
}

TEST_F(SchemaSetTest, DirectoryFilesAreAddedInNameOrderAndStopAtTheFirstFailure) {
    // The files are written in the order listed, which need not be the order in which they are
    // added.
    struct Case {
        std::vector<std::pair<const char*, const char*>> files;
        std::string error;  // after the directory and '/'
    };
    // In the first case b is written before a, yet b gets the blame: a.schema.json comes first by
    // name and takes the id. Text after the first value, an empty file and a comment all count as
    // invalid JSON, and "minItems" must be an integer, so 2.0 is refused.
    const Case cases[] = {
        {{{"b.schema.json", R"({"$id": "same"})"}, {"a.schema.json", R"({"$id": "same"})"}},
         "b.schema.json: same: duplicate \"$id\""},
        {{{"a.schema.json", R"({"$id": "a", "$ref": "tdm.common#/$defs/key"})"}},
         "unresolved schema reference a: tdm.common#/$defs/key"},
        {{{"a.schema.json", R"({"$id": "a"})"}, {"b.schema.json", R"({"$id": "b",)"}},
         "b.schema.json: not valid JSON"},
        {{{"a.schema.json", "// note\n{\"$id\": \"a\"}"}}, "a.schema.json: not valid JSON"},
        {{{"a.schema.json", "{\"$id\": \"a\"} {}"}}, "a.schema.json: not valid JSON"},
        {{{"a.schema.json", ""}}, "a.schema.json: not valid JSON"},
        {{{"a.schema.json", R"({"$id": "a", "minItems": 2.0})"}},
         "a.schema.json: a#/minItems: invalid value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Each case starts without the files of the one before; Write makes the directory again.
        fs::remove_all(root_);
        for (const auto& [name, content] : c.files) {
            Write(name, content);
        }
        Registry registry;
        std::string error;
        EXPECT_FALSE(AddSchemaDirectory(root_, registry, error));
        // An open reference is found only once the files are in, so its message names the schema
        // but no path. The other messages begin with the path of the file at fault.
        const std::string shown = c.error.starts_with("unresolved") ? c.error : (root_ / c.error).string();
        EXPECT_EQ(error, shown);
    }
}

TEST_F(SchemaSetTest, DeeplyNestedSchemaFileFailsWithAMessage) {
    // Built from the inside out: two rounds give {"items": {"items": true}}. At 5000 levels the
    // file must be refused with a message instead of exhausting the stack.
    std::string nested = "true";
    for (int i = 0; i < 5000; ++i) {
        nested = "{\"items\": " + nested + "}";
    }
    Write("deep.schema.json", "{\"$id\": \"deep\", \"items\": " + nested + "}");
    Registry registry;
    std::string error;
    EXPECT_FALSE(AddSchemaDirectory(root_, registry, error));
    // Compares only the start of the pointer, so the depth at which the schema is refused is not
    // fixed here.
    EXPECT_TRUE(error.starts_with((root_ / "deep.schema.json").string() + ": deep#/items/items")) << error;
    // The refused schema leaves nothing behind under its id.
    EXPECT_EQ(registry.Find("deep"), nullptr);
}

TEST_F(SchemaSetTest, FindSchemaDirectoryTakesTheNearestAncestorWithPackSchema) {
    // An empty object is enough, since these searches go by the presence of the file and not by
    // its content.
    Write("data/schemas/pack.schema.json", "{}");
    Write("a/data/schemas/other.schema.json", "{}");  // no pack.schema.json: not a schema directory
    fs::create_directories(root_ / "a/b/c");
    // The search climbs from a/b/c through a/b to a, passes over a/data/schemas because it lacks
    // pack.schema.json, and ends at the root's own directory.
    EXPECT_EQ(FindSchemaDirectory(root_ / "a/b/c"), root_ / "data" / "schemas");
    // The starting directory itself is searched too, not just its parents.
    EXPECT_EQ(FindSchemaDirectory(root_), root_ / "data" / "schemas");

    // Now a nearer match exists and must win, which also shows that the earlier answer was not
    // remembered.
    Write("a/b/data/schemas/pack.schema.json", "{}");
    EXPECT_EQ(FindSchemaDirectory(root_ / "a/b/c"), root_ / "a/b/data/schemas");
}

TEST_F(SchemaSetTest, FindSchemaDirectoryGivesNoneWhenNoAncestorHasOne) {
    fs::create_directories(root_ / "x/y");
    // Assumes no ancestor of the temporary directory holds data/schemas/pack.schema.json.
    EXPECT_EQ(FindSchemaDirectory(root_ / "x/y"), std::nullopt);
    // The parent of "/" is "/" itself, so the climb has to end there instead of repeating forever.
    EXPECT_EQ(FindSchemaDirectory("/"), std::nullopt);
}

}  // namespace
}  // namespace tdm::json_schema
