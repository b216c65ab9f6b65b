/*
 * Checks how a pack's campaign document becomes campaign and sandbox orders plus two lists of
 * indices into the campaign order. Tests start from one valid document, change it, write it to a
 * scratch pack and read it back through ReadCampaign. Refusals come from the schema or from
 * narrower engine rules, and both must name the document and leave the caller's record as it was.
 * The last test calls ResolveCampaignKeys directly, the step that turns keys into indices.
 */
#include "content/scenario/CampaignDocument.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/TestSupport.h"

namespace tdm::content {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Numbers the keys from 1, so prefix "s" and count 2 give s1 and s2. Starting from Json::array()
// makes a count of 0 an empty array and not null.
Json Entries(const std::string& prefix, int count) {
    Json entries = Json::array();
    for (int i = 1; i <= count; ++i) {
        entries.push_back({{"scenario", prefix + std::to_string(i)}});
    }
    return entries;
}

// The campaign as the importer writes it.
Json ImporterCampaign() {
    // Twelve entries is the largest accepted count, and both orders have to be equally long. A
    // test that shortens the campaign must therefore change the sandboxes too, and replace any
    // listed key that drops out.
    return Json{{"format", "tdm.campaign"},
                {"version", 1},
                {"campaign", Entries("s", 12)},
                {"unlock", "sequential"},
                {"initially_available", {"s1", "s2", "s3"}},
                {"always_available", {"s1", "s2"}},
                {"sandbox_unlock", "campaign_completed_or_always"},
                {"sandboxes", Entries("sandbox", 12)},
                {"scenario_screen", "images/screens/scenarioscreen.png"}};
}

// Keeps a pack and its document path inside a scratch directory. The members are built from one
// another in declaration order, so scratch must stay first and pack_root must come before
// document_path.
class CampaignDocumentTest : public ::testing::Test {
protected:
    // Takes raw text and not a Json value, so that broken documents can be written as well. The
    // root is an argument because the overlay uses the same layout, and an existing document is
    // replaced.
    void Write(const fs::path& root, const std::string& text) {
        fs::create_directories(root / "scenarios");
        test::WriteFileBytes(root / "scenarios" / "campaign.json", text);
    }

    test::ScratchDirectory scratch{"campaign"};
    const fs::path pack_root = scratch.path() / "packs" / "base";
    const fs::path document_path = pack_root / "scenarios" / "campaign.json";
};

TEST_F(CampaignDocumentTest, ImporterCampaignGivesOrdersAndIndices) {
    Write(pack_root, ImporterCampaign().dump(2));
    CampaignData campaign;
    std::string error = "stale";
    ASSERT_TRUE(ReadCampaign(pack_root, campaign, error)) << error;
    EXPECT_EQ(error, "");
    ASSERT_EQ(campaign.campaign_order.size(), 12u);
    EXPECT_EQ(campaign.campaign_order.front(), "s1");
    EXPECT_EQ(campaign.campaign_order.back(), "s12");
    ASSERT_EQ(campaign.sandbox_order.size(), 12u);
    EXPECT_EQ(campaign.sandbox_order[4], "sandbox5");
    // Indices are positions in campaign_order counted from 0, so s1, s2 and s3 become 0, 1 and 2.
    EXPECT_EQ(campaign.initially_available, (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(campaign.always_available, (std::vector<std::int32_t>{0, 1}));
}

TEST_F(CampaignDocumentTest, AcceptedVariants) {
    struct Case {
        const char* name;
        std::function<void(Json&)> change;
        std::vector<std::int32_t> initially;
        std::vector<std::int32_t> always;
    };
    // Leaving out sandbox_unlock or either list is accepted, and a missing list reads as empty.
    // One entry is the lower limit of the count. Keys keep their listed order and their
    // duplicates: s2, s12, s2 gives 1, 11, 1, so code using the indices can't assume they are
    // sorted or unique.
    const Case cases[] = {
        {"no sandbox_unlock, no lists",
         [](Json& d) {
             d.erase("sandbox_unlock");
             d.erase("initially_available");
             d.erase("always_available");
         },
         {},
         {}},
        {"one and one",
         [](Json& d) {
             d["campaign"] = Entries("s", 1);
             d["sandboxes"] = Entries("sandbox", 1);
             d["initially_available"] = {"s1"};
             d["always_available"] = Json::array();
         },
         {0},
         {}},
        {"duplicates and later keys", [](Json& d) { d["initially_available"] = {"s2", "s12", "s2"}; }, {1, 11, 1}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json document = ImporterCampaign();
        c.change(document);
        Write(pack_root, document.dump());
        CampaignData campaign;
        std::string error;
        ASSERT_TRUE(ReadCampaign(pack_root, campaign, error)) << error;
        EXPECT_EQ(campaign.initially_available, c.initially);
        EXPECT_EQ(campaign.always_available, c.always);
    }
}

TEST_F(CampaignDocumentTest, RefusedCampaignsKeepTheRecordAndNameTheDocument) {
    const std::string path = document_path.string();
    struct Case {
        const char* name;
        std::function<void(Json&)> change;
        // The part after the path and colon that the loop puts in front. Schema refusals carry the
        // path themselves, so in the full error it appears twice.
        std::string message;
    };
    const std::string same_count = "the campaign and the sandboxes need the same number of entries, 1 to 12";
    // The value "all" is valid for the schema's unlock but refused by the engine rule, while
    // "never" already fails in the schema; the two messages show which check answered. Thirteen of
    // both keeps the counts equal, so it is the upper limit that refuses them. The key sandbox2
    // exists among the sandboxes, yet the lists are looked up in the campaign order alone.
    const Case cases[] = {
        {"unlock all", [](Json& d) { d["unlock"] = "all"; }, "the engine supports unlock sequential only"},
        {"sandbox_unlock all", [](Json& d) { d["sandbox_unlock"] = "all"; },
         "the engine supports sandbox_unlock campaign_completed_or_always only"},
        {"thirteen", [](Json& d) { d["campaign"] = Entries("s", 13); d["sandboxes"] = Entries("sandbox", 13); },
         same_count},
        {"sandboxes one short", [](Json& d) { d["sandboxes"] = Entries("sandbox", 11); }, same_count},
        {"no sandboxes", [](Json& d) { d.erase("sandboxes"); }, same_count},
        {"always names a sandbox", [](Json& d) { d["always_available"] = {"s1", "sandbox2"}; },
         "always_available sandbox2 is not in the campaign order"},
        {"initially names a stranger", [](Json& d) { d["initially_available"] = {"s99"}; },
         "initially_available s99 is not in the campaign order"},
        // The schema's own refusals name the document once more.
        {"empty campaign", [](Json& d) { d["campaign"] = Json::array(); }, path + ": /campaign: fewer than 1 items"},
        {"unknown unlock", [](Json& d) { d["unlock"] = "never"; },
         path + ": /unlock: value \"never\" is not one of [\"sequential\",\"all\"]"},
        {"version", [](Json& d) { d["version"] = 2; }, path + ": /version: expected 1, got 2"},
        {"key case", [](Json& d) { d["always_available"] = {"S2"}; },
         path + ": /always_available/0: string \"S2\" does not match ^[a-z0-9_]+$"},
        {"extra member", [](Json& d) { d["order"] = 1; }, path + ": /order: unrecognized property"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json document = ImporterCampaign();
        c.change(document);
        Write(pack_root, document.dump());
        CampaignData campaign;
        // A marker that a partial write before the refusal would replace.
        campaign.campaign_order = {"kept"};
        std::string error;
        EXPECT_FALSE(ReadCampaign(pack_root, campaign, error));
        EXPECT_EQ(error, path + ": " + c.message);
        EXPECT_EQ(campaign.campaign_order, std::vector<std::string>{"kept"});
    }
}

TEST_F(CampaignDocumentTest, MissingTruncatedAndCorruptFilesAreCleanErrors) {
    const std::string path = document_path.string();
    CampaignData campaign;
    std::string error;
    EXPECT_FALSE(ReadCampaign(pack_root, campaign, error));
    // The path appears twice: once as the prefix for the document and once inside the message
    // about opening it.
    EXPECT_EQ(error, path + ": cannot open " + path);

    const std::string text = ImporterCampaign().dump();
    // Four ways to be invalid: the final brace cut off, an empty file, a comment inside the JSON,
    // and a byte order mark followed by mismatched brackets. The empty file counts as invalid JSON
    // and not as one that can't be opened.
    for (const std::string& bad : {text.substr(0, text.size() - 1), std::string(), std::string("{\"format\": // x\n}"),
                                   std::string("\xef\xbb\xbf{]")}) {
        Write(pack_root, bad);
        EXPECT_FALSE(ReadCampaign(pack_root, campaign, error));
        EXPECT_EQ(error, path + ": " + path + ": invalid JSON");
    }
}

TEST_F(CampaignDocumentTest, ModOverlayCopyWins) {
    Write(pack_root, ImporterCampaign().dump());
    Json overlay = ImporterCampaign();
    // The overlay has two entries against the pack's twelve, and other keys. A merge of the two
    // documents would show in the order checked below.
    overlay["campaign"] = Entries("m", 2);
    overlay["sandboxes"] = Entries("sandbox", 2);
    overlay["initially_available"] = {"m2"};
    overlay["always_available"] = Json::array();
    // The overlay root is the "mod" directory beside "packs", two levels above the pack root;
    // ReadCampaign is given the pack root and nothing else.
    Write(scratch.path() / "mod", overlay.dump());
    CampaignData campaign;
    std::string error;
    ASSERT_TRUE(ReadCampaign(pack_root, campaign, error)) << error;
    EXPECT_EQ(campaign.campaign_order, (std::vector<std::string>{"m1", "m2"}));
    // The index 1 for m2 is counted in the overlay's own order.
    EXPECT_EQ(campaign.initially_available, std::vector<std::int32_t>{1});
}

TEST(CampaignKeysTest, KeysCompareExactlyAndMustBeTexts) {
    const std::vector<std::string> order = {"s1", "s2"};
    EXPECT_EQ(ResolveCampaignKeys(nlohmann::json{"s2", "s1", "s2"}, order, "x"), (std::vector<std::int32_t>{1, 0, 1}));
    // Written as try and catch because EXPECT_THROW checks the type but not the message. The
    // message names the list given as the third argument and the key that failed, here the second
    // one after s1 was found.
    try {
        (void)ResolveCampaignKeys(nlohmann::json{"s1", "S2"}, order, "always_available");
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "always_available S2 is not in the campaign order");
    }
    // Braces around 1 make an array holding a number. It is not converted to a text, and the JSON
    // library's own type_error comes through, a different type from the runtime_error for an
    // unknown key.
    EXPECT_THROW((void)ResolveCampaignKeys(nlohmann::json{1}, order, "x"), nlohmann::json::type_error);
}

}  // namespace
}  // namespace tdm::content
