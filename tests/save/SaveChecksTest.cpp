/*
 * Runs the save checks at two levels. CheckSaveDocument returns lists of errors and warnings,
 * while ValidateSaveDocument applies the schema first and folds the errors into one string with a
 * count of the rest. The inputs are the stored document.json, changed in memory, and the
 * ready-made cases of checks.json, which also describes the installed pack they are compared with.
 * One test also holds the schema verdicts against those of a Python script.
 */
#include "save/SaveChecks.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/SchemaSet.h"
#include "support/TestSupport.h"

namespace tdm::save {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kDocumentsDir = TDM_SAVE_DOCUMENTS_DIR;

// A file that cannot be opened reads as empty input, which makes the parser throw, so a missing
// fixture fails the test instead of passing as an empty document.
json ReadJson(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return json::parse(in);
}

// Parsed once on first use and kept until the program ends, so references into it, such as those
// CheckCase returns, stay valid.
const json& Checks() {
    static const json checks = ReadJson(kDocumentsDir / "checks.json");
    return checks;
}

SaveOrigin InstalledPack() {
    const json& installed = Checks().at("installed");
    SaveOrigin origin;
    origin.id = installed.at("id");
    origin.content_version = installed.at("content_version");
    origin.pack_hash = installed.at("pack_hash");
    return origin;
}

const json& CheckCase(std::string_view name) {
    for (const json& c : Checks().at("cases")) {
        if (c.at("name") == name) {
            return c;
        }
    }
    // ADD_FAILURE records the failure but does not leave the function, so the first case is
    // returned to give the caller a valid reference.
    ADD_FAILURE() << "no check case " << name;
    return Checks().at("cases").at(0);
}

const json_schema::Registry& Embedded() {
    const json_schema::Registry* registry = nullptr;
    std::string error;
    EXPECT_TRUE(json_schema::EmbeddedSchemaRegistry(registry, error)) << error;
    return *registry;
}

// Every case of the fixture: the document and its changed copies, each with
// the errors and warnings the checks must find, in their order.
TEST(SaveChecksTest, FixtureCasesGiveTheirMessagesInOrder) {
    const SaveOrigin installed = InstalledPack();
    const json& cases = Checks().at("cases");
    // A shortened or empty case list would let the loop below pass without checking much.
    ASSERT_GE(cases.size(), 25u);
    for (const json& c : cases) {
        SCOPED_TRACE(c.at("name").get<std::string>());
        const SaveCheckResult result = CheckSaveDocument(c.at("document"), installed, c.at("grid").get<std::uint32_t>());
        // Converting the vector to a JSON array compares count, order and text at once; a case
        // without errors needs [] in the fixture, not null.
        EXPECT_EQ(json(result.errors), c.at("errors"));
        EXPECT_EQ(json(result.warnings), c.at("warnings"));
    }
}

TEST(SaveChecksTest, ValidateSaveDocumentAcceptsTheFixtureAndLeavesTheErrorAlone) {
    std::vector<std::string> warnings = {"earlier"};
    std::string error = "untouched";
    EXPECT_TRUE(ValidateSaveDocument(ReadJson(kDocumentsDir / "document.json"), InstalledPack(), Embedded(), warnings,
                                     error, 4));
    EXPECT_EQ(error, "untouched");
    // The caller's own entry is still there: warnings are added to the list, which is not cleared
    // first.
    EXPECT_EQ(warnings, std::vector<std::string>{"earlier"});
}

TEST(SaveChecksTest, ValidateSaveDocumentReportsTheFirstSchemaMessageAndHowManyMore) {
    const json valid = ReadJson(kDocumentsDir / "document.json");
    const struct {
        const char* what;
        std::vector<std::pair<const char*, json>> changes;  // header members
        const char* begins;
        const char* ends;
    } cases[] = {
        {"one violation", {{"guests", -1}}, "tdm.save schema: /header/guests", ""},
        {"three violations", {{"guests", -1}, {"sandbox", "yes"}, {"scenario", "S1"}}, "tdm.save schema: /header/",
         " (and 2 more)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        json document = valid;
        // Each pair overwrites one header member, so the number of pairs is the number of schema
        // violations. With three, the message shows one and ends in " (and 2 more)"; its expected
        // start stops at "/header/", which leaves open which of the three comes first.
        for (const auto& [member, value] : c.changes) {
            document["header"][member] = value;
            document["header"]["packs"][0]["content_version"] = "0.9.0";  // a warning, were it checked
        }
        std::vector<std::string> warnings = {"earlier"};
        std::string error;
        ASSERT_FALSE(ValidateSaveDocument(document, InstalledPack(), Embedded(), warnings, error, 4));
        EXPECT_TRUE(error.starts_with(c.begins)) << error;
        EXPECT_TRUE(error.ends_with(c.ends)) << error;
        // "more)" has five characters, so its first occurrence must lie at size - 5, the very end.
        // With a single violation it must not occur at all.
        EXPECT_EQ(error.find("more)"), *c.ends == '\0' ? std::string::npos : error.size() - 5) << error;
        // The changed content_version would have added a warning, so an unchanged list shows that
        // a schema failure ends validation before the semantic checks.
        EXPECT_EQ(warnings, std::vector<std::string>{"earlier"});
    }
}

TEST(SaveChecksTest, ValidateSaveDocumentReportsSemanticErrorsAndKeepsTheirWarnings) {
    json document = ReadJson(kDocumentsDir / "document.json");
    // These three changes must all pass the schema, or the semantic checks would not be reached.
    // The hash gives only a warning; the queue owner and the unknown staff id 404 give one error
    // each, hence the first error followed by "(and 1 more)".
    document["header"]["packs"][0]["pack_hash"] = std::string(64, 'c');
    document["objects"][0]["building"]["queue"]["owner"] = -1;
    document["managers"]["construction"]["builders"].push_back({{"staff", 404}});
    std::vector<std::string> warnings = {"earlier"};
    std::string error;
    ASSERT_FALSE(ValidateSaveDocument(document, InstalledPack(), Embedded(), warnings, error, 4));
    EXPECT_EQ(error, "objects[id 0].building.queue.owner: -1 is not the building's own id (and 1 more)");
    // The warning found alongside the errors is kept even though validation fails, and it goes
    // after the entry already there.
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "earlier", "header.packs: base was saved with another pack.json (" + std::string(64, 'c') +
                                           ")"}));

    const json& several = CheckCase("several problems");
    warnings.clear();
    ASSERT_FALSE(ValidateSaveDocument(several.at("document"), InstalledPack(), Embedded(), warnings, error, 4));
    // The string still holds the previous message here, so equality also shows that it is
    // overwritten, not extended. The fixture case has four errors: the first is quoted and three
    // are counted.
    EXPECT_EQ(error, several.at("errors").at(0).get<std::string>() + " (and 3 more)");
    EXPECT_TRUE(warnings.empty());
}

// Our registry and python3-jsonschema (draft 2020-12, a store holding
// tdm.common) say the same of the fixture and of 40 seeded mutations of its
// header and top level.
TEST(SaveChecksTest, SchemaVerdictsAgreeWithPythonJsonschema) {
    std::ifstream in(kDocumentsDir / "schema_cases.jsonl", std::ios::binary);
    std::ostringstream cases;
    // The whole text is kept because it is used twice: split into lines for our registry here, and
    // passed on unchanged to the script below.
    cases << in.rdbuf();
    std::istringstream lines(cases.str());
    std::vector<std::string> answers;
    std::string line;
    while (std::getline(lines, line)) {
        answers.push_back(Embedded().Validate("tdm.save", json::parse(line)).empty() ? "valid" : "invalid");
    }
    ASSERT_EQ(answers.size(), 41u);
    EXPECT_EQ(answers.front(), "valid");
    // These floors keep the comparison meaningful: if nearly all documents got the same verdict,
    // two validators could agree without being told apart.
    EXPECT_GE(std::count(answers.begin(), answers.end(), "valid"), 5);
    EXPECT_GE(std::count(answers.begin(), answers.end(), "invalid"), 20);
    test::ExpectProgramAnswers({TDM_PYTHON, TDM_SAVE_VERDICTS_SCRIPT, TDM_SCHEMA_DIR}, cases.str(), answers,
                               "verdict");
}

// The checks trust the schema's shapes only in their wording: a member of
// another shape is one clear message, never an exception.
TEST(SaveChecksTest, MembersOfTheWrongShapeAreReportedNotThrown) {
    const SaveOrigin installed = InstalledPack();
    const json valid = ReadJson(kDocumentsDir / "document.json");
    const struct {
        const char* pointer;
        json value;
        const char* error;
    } cases[] = {
        {"/header/packs", json::object(), "header.packs: not a list"},
        {"/map", json::array(), "map: not an object"},
        {"/map/cells", {4, "4"}, "map.cells: not a [width, height] pair of integers"},
        {"/map/heights", json::object(), "map.heights: not a list"},
        {"/map/cell_state", json::array(), "map.cell_state: not an object"},
        {"/map/cell_state/border", {{-1, 0}}, "map.cell_state.border: not a list of [count, value] runs"},
        {"/objects/4", 5, "objects[4]: not an object with an integer \"id\" and a text \"kind\""},
        {"/objects/4/id", "4", "objects[4]: not an object with an integer \"id\" and a text \"kind\""},
        {"/managers/objects/next_id", 9.5, "managers.objects.next_id: not an integer"},
        {"/objects/0/building/queue/guests", 2, "objects[id 0].building.queue.guests: not a list"},
        {"/objects/0/building/events/slots", 2, "objects[id 0].building.events.slots: not a list"},
        {"/objects/4/table/owner", "0", "objects[id 4].table.owner: not an object id"},
        {"/managers/construction/builders", json::object(), "managers.construction.builders: not a list"},
        {"/managers/construction/builders/0", json::object(), "managers.construction.builders[].staff: not an object id"},
    };
    // Each case replaces one value in a fresh copy of the valid document and expects exactly one
    // message, so a wrong shape must not set off further errors. For example, /map/cells becomes
    // [4, "4"], and the text in second place yields only the message about the pair of integers.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointer);
        json document = valid;
        document[json::json_pointer(c.pointer)] = c.value;
        SaveCheckResult result;
        // The result is declared outside because the macro wraps the assignment in a block of its
        // own. A throw ends the test here, before an empty result could be compared.
        ASSERT_NO_THROW(result = CheckSaveDocument(document, installed, 4));
        EXPECT_EQ(json(result.errors), json::array({c.error}));
    }
    // A null, a list and a number as the whole document read like an object with nothing in it:
    // one message for each of three required members, and none for the absent "managers".
    for (const json& nothing : {json(), json::array(), json(7)}) {
        const SaveCheckResult result = CheckSaveDocument(nothing, installed, 128);
        EXPECT_EQ(json(result.errors), json({"header.packs: not a list", "map: not an object", "objects: not a list"}));
    }
}

// Integral floats are integers as the schema's "integer" counts them.
TEST(SaveChecksTest, IdsWrittenAsIntegralFloatsAreIds) {
    json document = ReadJson(kDocumentsDir / "document.json");
    // The JSON library stores 2.0 as a float, so a test of the stored type alone would refuse it.
    // What counts is that the value is whole: 9.5 as next_id is refused above, while 2.0 and a 4.0
    // by 4.0 map on grid 4 give no error.
    document["objects"][2]["id"] = 2.0;
    document["map"]["cells"] = {4.0, 4.0};
    const SaveCheckResult result = CheckSaveDocument(document, InstalledPack(), 4);
    EXPECT_TRUE(result.errors.empty()) << json(result.errors).dump();
}

}  // namespace
}  // namespace tdm::save
