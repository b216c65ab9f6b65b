/*
 * Exercises ReadFeedbackVocabulary, which turns JSON text into four lists, and the process-wide
 * vocabulary behind Install and Get. ValidDocument builds one good document; the tests dump it to
 * text, often after changing a copy, and read it into a local FeedbackVocabulary plus an error
 * string. A successful read fills the lists and clears the error, while a refused one empties the
 * lists and sets a fixed message. Reading touches the object passed in, so the shared vocabulary
 * stays as it was until Install replaces it.
 */
#include "content/tuning/FeedbackVocabulary.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tdm::content {
namespace {

using Json = nlohmann::ordered_json;

// Makes distinct, non-empty keys from FAMILY_0 up to FAMILY_(count-1). The reader wants exactly
// 26, so the refusal cases ask for 25 and 27.
Json CommodityKeys(std::size_t count) {
    Json keys = Json::array();
    for (std::size_t i = 0; i < count; ++i) {
        keys.push_back("FAMILY_" + std::to_string(i));
    }
    return keys;
}

// The rows carry the edge cases: "litter" appears twice with types 3 and 9, "hush" has an unusable
// type of -1 but a valid scope, and "both" has a type and a scope at once. Tests address rows by
// position, such as message_types[1] for "quiet", so inserting a row in the middle shifts what
// they change.
Json ValidDocument() {
    return Json{
        {"format", "tdm.feedback_vocabulary"},
        {"version", 1},
        {"commodity_keys", CommodityKeys(26)},
        {"message_types",
         {{{"word", "litter"}, {"type", 3}},
          {{"word", "quiet"}, {"silences", "world"}},
          {{"word", "hush"}, {"type", -1}, {"silences", "object"}},
          {{"word", "both"}, {"type", 3}, {"silences", "world"}},
          {{"word", "litter"}, {"type", 9}},
          {{"word", "staff"}, {"type", 12}}}},
        {"missing_staff",
         {{{"class", "Cleaner"}, {"key", "FEEDBACK_NO_CLEANERS"}, {"type", "litter"}},
          {{"class", "SecurityGuard"}, {"key", "FEEDBACK_NO_GUARDS"}, {"type", "staff"}}}},
        {"professions", {{{"name", "cleaner"}, {"hire_type", 0}}, {{"name", "guard"}, {"hire_type", 5}}}},
    };
}

TEST(FeedbackVocabularyTest, ReadsTheFourListsInDocumentOrder) {
    FeedbackVocabulary vocabulary;
    // Starts non-empty so that the check for "" proves a successful read clears the caller's old
    // error.
    std::string error = "stale";
    ASSERT_TRUE(ReadFeedbackVocabulary(ValidDocument().dump(), vocabulary, error)) << error;
    EXPECT_EQ(error, "");
    ASSERT_EQ(vocabulary.commodity_keys.size(), 26u);
    EXPECT_EQ(vocabulary.commodity_keys[25], "FAMILY_25");

    struct Type {
        const char* word;
        std::int32_t type;
        bool world, objects;
    };
    // A usable type number wins over a scope: "both" keeps type 3 and silences nothing. Without
    // one the scope decides and the stored type is 0, as with "hush", whose -1 is dropped. Both
    // "litter" rows stay, since duplicates are not merged here.
    const Type types[] = {{"litter", 3, false, false}, {"quiet", 0, true, false}, {"hush", 0, false, true},
                          {"both", 3, false, false},   {"litter", 9, false, false}, {"staff", 12, false, false}};
    ASSERT_EQ(vocabulary.message_types.size(), std::size(types));
    for (std::size_t i = 0; i < std::size(types); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(vocabulary.message_types[i].word, types[i].word);
        EXPECT_EQ(vocabulary.message_types[i].type, types[i].type);
        EXPECT_EQ(vocabulary.message_types[i].silences_world, types[i].world);
        EXPECT_EQ(vocabulary.message_types[i].silences_objects, types[i].objects);
    }

    // Each row's names are resolved to numbers: the class text becomes a staff class number, and
    // the type word is looked up among the message types read from the same document.
    ASSERT_EQ(vocabulary.missing_staff.size(), 2u);
    EXPECT_EQ(vocabulary.missing_staff[0].staff_class, 11);
    EXPECT_EQ(vocabulary.missing_staff[0].key, "FEEDBACK_NO_CLEANERS");
    EXPECT_EQ(vocabulary.missing_staff[0].message_type, 9);  // the later "litter" wins
    EXPECT_EQ(vocabulary.missing_staff[1].staff_class, 12);
    EXPECT_EQ(vocabulary.missing_staff[1].message_type, 12);

    ASSERT_EQ(vocabulary.professions.size(), 2u);
    EXPECT_EQ(vocabulary.professions[1].name, "guard");
    EXPECT_EQ(vocabulary.professions[1].hire_type, 5);
}

// An empty list still counts as present; the "missing" messages are for a key that is erased or
// holds another JSON type. commodity_keys keeps its 26 entries because its length is fixed.
TEST(FeedbackVocabularyTest, EmptyListsAreAccepted) {
    Json document = ValidDocument();
    document["message_types"] = Json::array();
    document["missing_staff"] = Json::array();
    document["professions"] = Json::array();
    FeedbackVocabulary vocabulary;
    std::string error;
    EXPECT_TRUE(ReadFeedbackVocabulary(document.dump(), vocabulary, error)) << error;
    EXPECT_EQ(vocabulary.commodity_keys.size(), 26u);
}

TEST(FeedbackVocabularyTest, EachProblemHasItsMessageAndLeavesTheVocabularyEmpty) {
    struct Case {
        const char* name;
        std::function<void(Json&)> change;
        const char* message;
    };
    const auto row = [](const char* staff_class, const char* key, const char* type) {
        return Json{{"class", staff_class}, {"key", key}, {"type", type}};
    };
    // A top-level list parses, yet gets the same message as broken text. Numbers must be JSON
    // integers: 2.0 is refused as a type and as a hire_type although its value is whole. Case
    // matters, so "cleaner", "World" and "LITTER" fail. "quiet" is a known word but has no type
    // number for a staff row to use.
    const Case cases[] = {
        {"top-level list", [](Json& d) { d = Json::array({1}); }, "not valid JSON"},
        {"format", [](Json& d) { d["format"] = "tdm.feedback"; }, "unsupported format/version"},
        {"format not text", [](Json& d) { d["format"] = 1; }, "unsupported format/version"},
        {"no version", [](Json& d) { d.erase("version"); }, "unsupported format/version"},
        {"version 2", [](Json& d) { d["version"] = 2; }, "unsupported format/version"},
        {"version text", [](Json& d) { d["version"] = "1"; }, "unsupported format/version"},
        {"25 keys", [](Json& d) { d["commodity_keys"] = CommodityKeys(25); },
         "commodity_keys must list one key per commodity family"},
        {"27 keys", [](Json& d) { d["commodity_keys"] = CommodityKeys(27); },
         "commodity_keys must list one key per commodity family"},
        {"no keys", [](Json& d) { d.erase("commodity_keys"); },
         "commodity_keys must list one key per commodity family"},
        {"empty key", [](Json& d) { d["commodity_keys"][4] = ""; }, "commodity_keys holds an empty or non-text key"},
        {"number key", [](Json& d) { d["commodity_keys"][0] = 7; }, "commodity_keys holds an empty or non-text key"},
        {"no types", [](Json& d) { d["message_types"] = Json::object(); }, "message_types missing"},
        {"empty word", [](Json& d) { d["message_types"][1]["word"] = ""; }, "a message type has no word"},
        {"type not object", [](Json& d) { d["message_types"][0] = "litter"; }, "a message type has no word"},
        {"negative type", [](Json& d) { d["message_types"][0] = {{"word", "x"}, {"type", -1}}; },
         "a message type needs a type number or a silences scope"},
        {"fractional type", [](Json& d) { d["message_types"][0] = {{"word", "x"}, {"type", 2.0}}; },
         "a message type needs a type number or a silences scope"},
        {"scope case", [](Json& d) { d["message_types"][1]["silences"] = "World"; },
         "a message type needs a type number or a silences scope"},
        {"no rows", [](Json& d) { d.erase("missing_staff"); }, "missing_staff missing"},
        {"row without key", [](Json& d) { d["missing_staff"][0].erase("key"); },
         "a missing_staff row needs class, key and type"},
        {"row empty type", [&](Json& d) { d["missing_staff"][0] = row("Cleaner", "K", ""); },
         "a missing_staff row needs class, key and type"},
        {"class case", [&](Json& d) { d["missing_staff"][0] = row("cleaner", "K", "litter"); },
         "a missing_staff row names no staff class"},
        {"silencing word only", [&](Json& d) { d["missing_staff"][0] = row("Cleaner", "K", "quiet"); },
         "a missing_staff row names no message type"},
        {"unknown word", [&](Json& d) { d["missing_staff"][0] = row("Rep", "K", "LITTER"); },
         "a missing_staff row names no message type"},
        {"no professions", [](Json& d) { d["professions"] = nullptr; }, "professions missing"},
        {"hire 6", [](Json& d) { d["professions"][0]["hire_type"] = 6; },
         "a profession needs a name and a hire_type of 0..5"},
        {"hire -1", [](Json& d) { d["professions"][0]["hire_type"] = -1; },
         "a profession needs a name and a hire_type of 0..5"},
        {"hire 2.0", [](Json& d) { d["professions"][0]["hire_type"] = 2.0; },
         "a profession needs a name and a hire_type of 0..5"},
        {"no name", [](Json& d) { d["professions"][1].erase("name"); },
         "a profession needs a name and a hire_type of 0..5"},
        // With several problems the earliest step speaks.
        {"keys and types", [](Json& d) { d["commodity_keys"] = 1; d.erase("message_types"); },
         "commodity_keys must list one key per commodity family"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json document = ValidDocument();
        c.change(document);
        FeedbackVocabulary vocabulary;
        std::string error;
        // This good read fills the lists first, so the emptiness check below shows that a failed
        // read clears old content.
        ASSERT_TRUE(ReadFeedbackVocabulary(ValidDocument().dump(), vocabulary, error));
        EXPECT_FALSE(ReadFeedbackVocabulary(document.dump(), vocabulary, error));
        EXPECT_EQ(error, c.message);
        EXPECT_TRUE(vocabulary.commodity_keys.empty() && vocabulary.message_types.empty() &&
                    vocabulary.missing_staff.empty() && vocabulary.professions.empty());
    }
}

TEST(FeedbackVocabularyTest, TruncatedOrCorruptTextIsNotValidJson) {
    const std::string text = ValidDocument().dump();
    // The inputs are a document cut in half, an empty text, and one with the byte 0xff, which
    // never occurs in UTF-8. The reader must turn each into a false result, as an escaping parse
    // exception would fail the test.
    for (const std::string& bad : {text.substr(0, text.size() / 2), std::string(), std::string("{\"format\": \xff}")}) {
        FeedbackVocabulary vocabulary;
        std::string error;
        EXPECT_FALSE(ReadFeedbackVocabulary(bad, vocabulary, error));
        EXPECT_EQ(error, "not valid JSON");
    }
}

TEST(FeedbackVocabularyTest, InstallReplacesTheProcessVocabularyAndReadsLeaveItAlone) {
    FeedbackVocabulary vocabulary;
    std::string error;
    ASSERT_TRUE(ReadFeedbackVocabulary(ValidDocument().dump(), vocabulary, error)) << error;
    // Install takes the lists out of its argument, so the local object is expected to be empty
    // afterwards.
    FeedbackVocabulary::Install(std::move(vocabulary));
    EXPECT_TRUE(vocabulary.commodity_keys.empty() && vocabulary.message_types.empty());
    ASSERT_EQ(FeedbackVocabulary::Get().professions.size(), 2u);

    FeedbackVocabulary other;
    EXPECT_FALSE(ReadFeedbackVocabulary("[]", other, error));
    EXPECT_EQ(FeedbackVocabulary::Get().commodity_keys.size(), 26u);

    // The installed vocabulary outlives this test, so an empty one replaces it to keep its
    // contents from later tests in the same process.
    FeedbackVocabulary::Install(FeedbackVocabulary{});
    EXPECT_TRUE(FeedbackVocabulary::Get().professions.empty());
}

}  // namespace
}  // namespace tdm::content
