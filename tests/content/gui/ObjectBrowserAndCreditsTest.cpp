/*
 * Checks the reader that turns the object browser and credits documents into one
 * GuiContentDocuments record. Two builders make a valid pair of documents; tests read the pair as
 * it is, or change one thing and compare the exact error text. Errors that begin with a document
 * path such as tdm.credits/version come from the schema check, while short ones such as "staff:
 * unsupported value" come from rules applied beyond it. The detail overload takes the schema texts
 * as an argument, so schema lookup can be tested apart from the embedded ones. The fixture at the
 * end goes through real files in a scratch pack with an optional overlay.
 */
#include "content/gui/ObjectBrowserAndCredits.h"

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/gui/ObjectBrowserAndCredits_internal.h"
#include "content/gui/ObjectBrowserFilter.h"
#include "foundation/EmbeddedSchemas.h"
#include "content/text/TextPackFixture.h"
#include "support/TestSupport.h"

namespace tdm::content {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json Separator() { return {{"separator", true}}; }
json Filter(const char* key, const char* filter) { return {{"key", key}, {"filter", filter}}; }
json Value(const char* key, int value) { return {{"key", key}, {"value", value}}; }

// The valid baseline sits on the edges of what is accepted: guest and building lists use filters
// from both ends of their kinds, cell holds the smallest and largest 32-bit values, staff has 0
// and 6, hire has 5. The refusal cases then step just past these edges. The one-item and empty
// lists call json::array explicitly, because a brace list with a single object might be read as
// that object and not as an array.
json ObjectBrowser() {
    return {{"format", "tdm.object_browser"},
            {"version", 2},
            {"provenance", "converted"},
            {"lists",
             {{"guest", {Separator(), Filter("happy", "guest_happiness"), Filter("rich", "guest_variety")}},
              {"building", {Filter("all", "building_all"), Separator(), Filter("old", "building_faults")}},
              {"cell", {Value("deep", -2147483648LL), Value("high", 2147483647)}},
              {"staff", {Value("s0", 0), Value("s6", 6)}},
              {"hire", json::array({Value("h5", 5)})},
              {"event", json::array()}}},
            {"headings", {Filter("Cash", "guest_cash"), Filter("Age", "building_age")}},
            {"buttons", {"b1", "b2", "b3", "b4", "b5", "b6", "b7", "b8"}}};
}

json CreditRowJson(int line, int kind) {
    return {{"font", 3}, {"line", line}, {"color", 16777215}, {"long_spacing", false}, {"kind", kind}};
}

// Two rows are the smallest document that shows the kind rule: the last row has kind 1 and the row
// before it has kind 0.
json Credits() {
    return {{"format", "tdm.credits"}, {"version", 2}, {"provenance", "own"}, {"rows", {CreditRowJson(7, 0), CreditRowJson(8, 1)}}};
}

TEST(ObjectBrowserFilterTest, NamesAndKindsMapBothWays) {
    // Kinds run from 1 to 28 without a gap. Going from number to name and back would catch a
    // duplicated or swapped name, but not a table shifted as a whole, so the ends are pinned by
    // literal names below.
    for (std::int32_t kind = 1; kind <= 28; ++kind) {
        EXPECT_EQ(ObjectBrowserFilterKind(ObjectBrowserFilterName(kind)), kind);
    }
    EXPECT_EQ(ObjectBrowserFilterKind("guest_happiness"), 1);
    EXPECT_EQ(ObjectBrowserFilterKind("guest_variety"), 16);
    EXPECT_EQ(ObjectBrowserFilterKind("building_all"), 17);
    EXPECT_EQ(ObjectBrowserFilterKind("building_faults"), 28);
    // Names compare with case, so a capital G makes a known name unknown. An unknown or empty name
    // answers -1, the number a separator also carries in the content.
    EXPECT_EQ(ObjectBrowserFilterKind("Guest_cash"), -1);
    EXPECT_EQ(ObjectBrowserFilterKind(""), -1);
    // Kinds outside 1 to 28 answer an empty string and not a null pointer, which EXPECT_STREQ
    // tells apart. Callers can use the result as text without a check.
    EXPECT_STREQ(ObjectBrowserFilterName(0), "");
    EXPECT_STREQ(ObjectBrowserFilterName(29), "");
    EXPECT_STREQ(ObjectBrowserFilterName(-1), "");
}

TEST(ObjectBrowserAndCreditsTest, DocumentsFillTheContent) {
    GuiContentDocuments content;
    // The preset text shows that a successful read clears the error and does not merely leave it
    // alone.
    std::string error = "stale";
    ASSERT_TRUE(ReadObjectBrowserAndCreditsDocuments(ObjectBrowser(), Credits(), content, error)) << error;
    EXPECT_EQ(error, "");
    using Entries = std::vector<BrowserEntry>;
    // A separator becomes an entry with an empty key and -1, and filter names become their kind
    // numbers, so guest_variety is stored as 16. The json type sorts its keys, which would put
    // building first; the fixed positions guest, building, cell, staff, hire, event therefore
    // can't come from iterating over the document.
    EXPECT_EQ(content.lists[0], (Entries{{"", -1}, {"happy", 1}, {"rich", 16}}));
    EXPECT_EQ(content.lists[1], (Entries{{"all", 17}, {"", -1}, {"old", 28}}));
    EXPECT_EQ(content.lists[2], (Entries{{"deep", -2147483647 - 1}, {"high", 2147483647}}));
    EXPECT_EQ(content.lists[3], (Entries{{"s0", 0}, {"s6", 6}}));
    EXPECT_EQ(content.lists[4], (Entries{{"h5", 5}}));
    EXPECT_EQ(content.lists[5], Entries{});
    // Headings may mix guest and building filters: guest_cash is 2 and building_age is 26. The two
    // filter lists above them don't allow such a mix.
    EXPECT_EQ(content.headings, (Entries{{"Cash", 2}, {"Age", 26}}));
    EXPECT_EQ(content.buttons[0], "b1");
    EXPECT_EQ(content.buttons[7], "b8");
    EXPECT_EQ(content.credit_rows, (std::vector<CreditRow>{{3, 7, 16777215, false, 0},
                                                                    {3, 8, 16777215, false, 1}}));
}

TEST(ObjectBrowserAndCreditsTest, ViolationsGiveTheirMessageAndLeaveTheContentAlone) {
    struct Case {
        const char* name;
        // Receives both documents so that a case can damage either one; the other stays valid, and
        // the error can then have just one source.
        std::function<void(json& browser, json& credits)> change;
        std::string expected;
    };
    // Most list cases append to a valid list, so the entries before the bad one are fine and the
    // reader has to get past them. A filter can be known and still be wrong for its list:
    // building_age is refused under guest with the same message as the unknown guest_mood. Erasing
    // button 7 removes the eighth item, because indices start at 0.
    const Case cases[] = {
        {"building filter in guest list",
         [](json& b, json&) { b["lists"]["guest"].push_back(Filter("x", "building_age")); },
         "guest: unrecognized or inappropriate filter kind"},
        {"unknown filter", [](json& b, json&) { b["lists"]["guest"].push_back(Filter("x", "guest_mood")); },
         "guest: unrecognized or inappropriate filter kind"},
        {"guest filter in building list",
         [](json& b, json&) { b["lists"]["building"].push_back(Filter("x", "guest_cash")); },
         "building: unrecognized or inappropriate filter kind"},
        {"value in guest list", [](json& b, json&) { b["lists"]["guest"].push_back(Value("x", 1)); },
         "guest: expected filter kind"},
        {"filter in cell list", [](json& b, json&) { b["lists"]["cell"].push_back(Filter("x", "guest_cash")); },
         "cell: expected value"},
        {"staff 7", [](json& b, json&) { b["lists"]["staff"].push_back(Value("x", 7)); }, "staff: unsupported value"},
        {"staff -1", [](json& b, json&) { b["lists"]["staff"].push_back(Value("x", -1)); },
         "staff: unsupported value"},
        {"hire 6", [](json& b, json&) { b["lists"]["hire"].push_back(Value("x", 6)); }, "hire: unsupported value"},
        {"event 6", [](json& b, json&) { b["lists"]["event"].push_back(Value("x", 6)); }, "event: unsupported value"},
        {"heading filter", [](json& b, json&) { b["headings"].push_back(Filter("x", "cash")); },
         "headings: unrecognized filter kind"},
        {"two final rows", [](json&, json& c) { c["rows"] = json::array({CreditRowJson(1, 1), CreditRowJson(2, 1)}); },
         "credits: only the final row must have kind 1"},
        {"last row ordinary", [](json&, json& c) { c["rows"] = json::array({CreditRowJson(1, 0)}); },
         "credits: only the final row must have kind 1"},
        {"seven buttons", [](json& b, json&) { b["buttons"].erase(7); },
         "tdm.object_browser/buttons: fewer than 8 items"},
        {"empty button", [](json& b, json&) { b["buttons"][3] = ""; },
         "tdm.object_browser/buttons/3: string shorter than 1"},
        {"list missing", [](json& b, json&) { b["lists"].erase("hire"); },
         "tdm.object_browser/lists: missing property \"hire\""},
        {"older credits", [](json&, json& c) { c["version"] = 1; }, "tdm.credits/version: expected 2, got 1"},
        {"no credit rows", [](json&, json& c) { c["rows"] = json::array(); }, "tdm.credits/rows: fewer than 1 items"},
        {"font 4", [](json&, json& c) { c["rows"][0]["font"] = 4; }, "tdm.credits/rows/0/font: value 4 above maximum 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json browser = ObjectBrowser();
        json credits = Credits();
        c.change(browser, credits);
        GuiContentDocuments content;
        // A marker in the record shows that a failed read writes nothing into it, not even the
        // parts that were valid. The empty guest list checked below shows the same for a list that
        // would otherwise have been filled.
        content.buttons[0] = "untouched";
        std::string error;
        EXPECT_FALSE(ReadObjectBrowserAndCreditsDocuments(browser, credits, content, error));
        EXPECT_EQ(error, c.expected);
        EXPECT_EQ(content.buttons[0], "untouched");
        EXPECT_TRUE(content.lists[0].empty());
    }
}

TEST(ObjectBrowserAndCreditsTest, MalformedListItemsAreRefusedByTheSchema) {
    // An item must be either a true separator alone or a non-empty key with exactly one of filter
    // and value. The values tried are 2147483648, one past the largest accepted by the baseline,
    // and 1.5, which is no integer.
    const json items[] = {
        {{"separator", false}},
        {{"separator", true}, {"key", "x"}},
        {{"key", "x"}},
        {{"key", "x"}, {"filter", "guest_cash"}, {"value", 1}},
        {{"key", ""}, {"value", 1}},
        {{"key", "x"}, {"value", 2147483648LL}},
        {{"key", "x"}, {"value", 1.5}},
    };
    for (const json& item : items) {
        SCOPED_TRACE(item.dump());
        json browser = ObjectBrowser();
        browser["lists"]["cell"].push_back(item);
        GuiContentDocuments content;
        std::string error;
        EXPECT_FALSE(ReadObjectBrowserAndCreditsDocuments(browser, Credits(), content, error));
        // The cell list already holds items 0 and 1, so the appended one is item 2. Calling rfind
        // with position 0 tests for a prefix, which leaves the rest of the schema's wording free.
        EXPECT_EQ(error.rfind("tdm.object_browser/lists/cell/2", 0), 0u) << error;
    }
}

// The schemas are found by their parsed "$id": the same documents read the
// same with the embedded texts compacted or reindented, and a schema whose text
// only holds another's id in an example is not taken for it.
TEST(ObjectBrowserAndCreditsTest, SchemaTextLayoutChangesNothingRead) {
    // The decoy requires a property that neither document has. If it were picked for either id,
    // the valid input would be refused and the comparison below would fail. It stands first in
    // both lists, so a plain text search would meet it before the real schemas.
    const std::string decoy =
        R"({"$id": "tdm.decoy", "examples": [{"$id": "tdm.credits"}, {"$id": "tdm.object_browser"}],)"
        R"( "type": "object", "required": ["never"]})";
    std::vector<std::string> compact{decoy};
    std::vector<std::string> reindented{decoy};
    for (const char* text : json_schema::EmbeddedSchemaTexts) {
        // The ordered type keeps the members in their written order, so the dumped copies differ
        // from the embedded text in layout and not in sequence.
        const nlohmann::ordered_json schema = nlohmann::ordered_json::parse(text);
        compact.push_back(schema.dump());
        reindented.push_back(schema.dump(7, '\t'));
    }
    // The pointers refer to the caller's strings, so those vectors must outlive the result and
    // must not grow afterwards. That is why the lists are made after the loop has finished adding
    // texts.
    const auto pointers = [](const std::vector<std::string>& texts) {
        std::vector<const char*> out;
        for (const std::string& text : texts) {
            out.push_back(text.c_str());
        }
        return out;
    };
    const std::vector<const char*> compact_texts = pointers(compact);
    const std::vector<const char*> reindented_texts = pointers(reindented);

    json older_credits = Credits();
    older_credits["version"] = 1;
    json bad_heading = ObjectBrowser();
    bad_heading["headings"].push_back(Filter("x", "cash"));
    // One input succeeds, one fails in the schema check and one passes the schema but fails on an
    // unknown filter name. The layout must not matter on any of these routes.
    const std::pair<json, json> inputs[] = {
        {ObjectBrowser(), Credits()}, {ObjectBrowser(), older_credits}, {bad_heading, Credits()}};
    for (const auto& [browser, credits] : inputs) {
        GuiContentDocuments expected;
        std::string expected_error;
        // The public reader supplies the reference result, so this test holds no expected texts of
        // its own.
        const bool expected_ok = ReadObjectBrowserAndCreditsDocuments(browser, credits, expected, expected_error);
        for (const std::vector<const char*>* texts : {&compact_texts, &reindented_texts}) {
            GuiContentDocuments content;
            std::string error;
            EXPECT_EQ(detail::ReadObjectBrowserAndCreditsDocuments(browser, credits, *texts, content, error),
                      expected_ok);
            EXPECT_EQ(error, expected_error);
            EXPECT_EQ(content.lists, expected.lists);
            EXPECT_EQ(content.headings, expected.headings);
            EXPECT_EQ(content.buttons, expected.buttons);
            EXPECT_EQ(content.credit_rows, expected.credit_rows);
        }
    }
}

TEST(ObjectBrowserAndCreditsTest, MissingSchemaIsNamed) {
    // Neither text has a wanted id. The one that isn't JSON does not surface as a parse error; the
    // answer still names the schema that was not found, with the object browser's reported first.
    const char* const only_decoy[] = {R"({"$id": "tdm.credits_old", "type": "object"})", "not json"};
    GuiContentDocuments content;
    std::string error;
    EXPECT_FALSE(detail::ReadObjectBrowserAndCreditsDocuments(ObjectBrowser(), Credits(), only_decoy, content, error));
    EXPECT_EQ(error, "no embedded schema tdm.object_browser");
}

// Provides a scratch pack for the tests that read from disk. Write takes the root as an argument
// so that the same helper can fill the pack or its overlay, while PathOf builds the pack path
// expected in error messages.
class GuiDocumentFilesTest : public ::testing::Test {
protected:
    void Write(const fs::path& root, const char* name, const std::string& bytes) {
        test::WritePackFile(root, std::string("gui/") + name, bytes);
    }
    std::string PathOf(const char* name) const { return (root_ / "gui" / name).string(); }

    // Must stay declared before root_, which is computed from its path; members are initialised in
    // declaration order.
    tdm::test::ScratchDirectory scratch_{"gui-documents"};
    const fs::path root_ = test::PackRootIn(scratch_.path());
};

TEST_F(GuiDocumentFilesTest, MissingOrBrokenFilesAreNamed) {
    GuiContentDocuments content;
    std::string error;
    EXPECT_FALSE(ReadObjectBrowserAndCredits(root_, content, error));
    EXPECT_EQ(error, "cannot open " + PathOf("object_browser.json"));

    // Thirty characters end well before the outer closing brace, so the text cannot be valid JSON.
    Write(root_, "object_browser.json", ObjectBrowser().dump().substr(0, 30));
    EXPECT_FALSE(ReadObjectBrowserAndCredits(root_, content, error));
    EXPECT_EQ(error, "invalid JSON in " + PathOf("object_browser.json"));

    // With the browser file whole, the error moves on to the credits, which shows the order in
    // which the two files are read.
    Write(root_, "object_browser.json", ObjectBrowser().dump());
    EXPECT_FALSE(ReadObjectBrowserAndCredits(root_, content, error));
    EXPECT_EQ(error, "cannot open " + PathOf("credits.json"));

    // A directory of that name exists but can't be read as a file. It must give the same message
    // as a missing file and not count as an empty or invalid document.
    fs::create_directories(root_ / "gui" / "credits.json");
    EXPECT_FALSE(ReadObjectBrowserAndCredits(root_, content, error));
    EXPECT_EQ(error, "cannot open " + PathOf("credits.json"));
}

TEST_F(GuiDocumentFilesTest, OverlayCopyIsReadInsteadOfThePacks) {
    Write(root_, "object_browser.json", ObjectBrowser().dump());
    Write(root_, "credits.json", Credits().dump());
    json credits = Credits();
    credits["rows"] = json::array({CreditRowJson(42, 1)});
    // The overlay holds the credits alone, so the object browser still has to come from the pack:
    // the choice is made file by file.
    Write(test::OverlayIn(scratch_.path()), "credits.json", credits.dump());
    GuiContentDocuments content;
    std::string error;
    ASSERT_TRUE(ReadObjectBrowserAndCredits(root_, content, error)) << error;
    ASSERT_EQ(content.credit_rows.size(), 1u);
    EXPECT_EQ(content.credit_rows[0].line, 42);
}

}  // namespace
}  // namespace tdm::content
