/*
 * Checks how GuiContent turns a pack's object browser and credits documents into row tables, and
 * what callers get when loading fails. Two builder functions make small documents, the fixture
 * writes them under a scratch game directory, and the tests call Load on that directory and
 * inspect the returned spans. Log lines are collected too, so a test can tell a real load from one
 * that did nothing. The getters need a successful Load first, while GetCreditRowsWithFallback also
 * works without one.
 */
#include "content/gui/GuiContent.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/text/TextPackFixture.h"
#include "foundation/Log.h"
#include "support/TestSupport.h"

namespace tdm::content {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using ::testing::ExitedWithCode;

json ObjectBrowser() {
    // A bare {} would turn into JSON null, so the empty lists need an explicit array.
    const json empty = json::array();
    // The event list has one element and is wrapped in json::array, because nested braces around a
    // single element are ambiguous to the JSON library. Lists are later fetched by number: guest
    // is 0, building 1 and event 5.
    return {{"format", "tdm.object_browser"},
            {"version", 2},
            {"provenance", "converted"},
            {"lists",
             {{"guest", {{{"separator", true}}, {{"key", "a"}, {"filter", "guest_cash"}}}},
              {"building", empty},
              {"cell", empty},
              {"staff", empty},
              {"hire", empty},
              {"event", json::array({{{"key", "show"}, {"value", 4}}})}}},
            {"headings", {{{"key", "Cash"}, {"filter", "guest_cash"}}, {{"key", "Age"}, {"filter", "building_age"}}}},
            {"buttons", {"b0", "b1", "b2", "b3", "b4", "b5", "b6", "b7"}}};
}

json Credits(int rows) {
    json list = json::array();
    for (int i = 0; i < rows; ++i) {
        // Kind 1 marks the last row only: with 40 rows that is i = 39. No row asks for long
        // spacing, so a true seen after loading was set by the loader.
        list.push_back({{"font", 1}, {"line", i}, {"color", 0}, {"long_spacing", false}, {"kind", i + 1 == rows ? 1 : 0}});
    }
    return {{"format", "tdm.credits"}, {"version", 2}, {"provenance", "converted"}, {"rows", list}};
}

class GuiContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A TDM_PACK inherited from the shell would otherwise choose the pack.
        pack_env_.Unset();
        foundation::SetLogRawHook([this](const char* message) { log_.emplace_back(message); });
    }
    // The hook captures this, so it must be gone before the fixture and its log_ are destroyed.
    void TearDown() override { foundation::SetLogRawHook(nullptr); }

    void WriteDocuments(int credit_rows) {
        test::WritePackFile(root_, "gui/object_browser.json", ObjectBrowser().dump());
        test::WritePackFile(root_, "gui/credits.json", Credits(credit_rows).dump());
    }

    tdm::test::ScopedEnv pack_env_{"TDM_PACK"};
    tdm::test::ScratchDirectory scratch_{"gui-content"};
    // Members are initialized in declaration order: scratch_ has to come before game_, and game_
    // before root_.
    const fs::path game_ = scratch_.path();
    const fs::path root_ = test::PackRootIn(game_);
    std::vector<std::string> log_;
};

TEST_F(GuiContentTest, LoadBuildsTheRowsOnce) {
    WriteDocuments(40);
    GuiContent content;
    ASSERT_TRUE(content.Load(game_)) << content.Error();
    EXPECT_EQ(log_, std::vector<std::string>{"gui content: 2 headings, 46 credit rows"});
    EXPECT_TRUE(content.Loaded());
    EXPECT_EQ(content.Error(), "");

    const std::span<const BrowserRow> guest = content.GetBrowserList(0);
    ASSERT_EQ(guest.size(), 2u);
    // A separator row has null text and value -1; in the next row the filter name guest_cash has
    // become the number 2.
    EXPECT_EQ(guest[0].key_text, nullptr);
    EXPECT_EQ(guest[0].value, -1);
    EXPECT_STREQ(guest[1].key_text, "a");
    EXPECT_EQ(guest[1].value, 2);
    EXPECT_TRUE(content.GetBrowserList(1).empty());
    ASSERT_EQ(content.GetBrowserList(5).size(), 1u);
    EXPECT_STREQ(content.GetBrowserList(5)[0].key_text, "show");
    EXPECT_EQ(content.GetBrowserList(5)[0].value, 4);

    const std::span<const HeadingRow> headings = content.GetHeadings();
    ASSERT_EQ(headings.size(), 2u);
    EXPECT_STREQ(headings[1].text, "Age");
    EXPECT_EQ(headings[1].filter_kind, 26);
    EXPECT_STREQ(content.GetButton(7), "b7");

    const std::span<const CreditRow> rows = content.GetCreditRows();
    ASSERT_EQ(rows.size(), 46u);
    // Six fixed rows follow the 40 from the document, so row 39 is no longer the end: its kind
    // drops from 1 to 0, it gains long spacing, and the end mark sits on row 45.
    EXPECT_EQ(rows[39], (CreditRow{1, 39, 0, true, 0}));
    EXPECT_EQ(rows[40].line, 9000);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].kind, i == 45 ? 1 : 0) << i;
    }
    // Same address, not just equal rows: once content is loaded, the fallback function hands out
    // the loaded table itself.
    EXPECT_EQ(GetCreditRowsWithFallback(content).data(), rows.data());

    // Loaded content is never read again.
    fs::remove_all(root_);
    log_.clear();
    EXPECT_TRUE(content.Load(game_));
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(content.GetHeadings().size(), 2u);
}

TEST_F(GuiContentTest, TheActivePackIsRead) {
    pack_env_.Set("spring");
    // Documents exist only under packs/spring, so a load that ignored TDM_PACK would find none
    // there. One credit row plus the six fixed ones gives 7.
    test::WritePackFile(game_ / "packs" / "spring", "gui/object_browser.json", ObjectBrowser().dump());
    test::WritePackFile(game_ / "packs" / "spring", "gui/credits.json", Credits(1).dump());
    GuiContent content;
    ASSERT_TRUE(content.Load(game_)) << content.Error();
    EXPECT_EQ(content.GetCreditRows().size(), 7u);
}

TEST_F(GuiContentTest, FailedLoadIsLoggedAndRetriedAndFallbackRowsRemain) {
    GuiContent content;
    EXPECT_EQ(content.Error(), "not loaded");
    EXPECT_FALSE(content.Load(game_));
    // Both documents are absent; the object browser is the one reported.
    const std::string error = "cannot open " + (root_ / "gui" / "object_browser.json").string();
    EXPECT_EQ(content.Error(), error);
    EXPECT_EQ(log_, std::vector<std::string>{"gui content: " + error});
    EXPECT_FALSE(content.Loaded());

    const std::span<const CreditRow> fallback = GetCreditRowsWithFallback(content);
    ASSERT_EQ(fallback.size(), 6u);
    EXPECT_EQ(fallback.front().line, 9000);
    EXPECT_EQ(fallback.back().kind, 1);
    // Repeated calls return the same storage, not a new table each time.
    EXPECT_EQ(GetCreditRowsWithFallback(content).data(), fallback.data());

    // A failed Load does not stick: the same object succeeds once the documents exist.
    WriteDocuments(1);
    EXPECT_TRUE(content.Load(game_));
    EXPECT_EQ(content.GetCreditRows().size(), 7u);
}

TEST_F(GuiContentTest, UsingUnloadedContentEndsTheProgramWithTheReason) {
    GuiContent content;
    // The statement runs in a child process, so the exit does not end the test run. The matcher
    // looks at standard error, which is why the log is sent there first.
    EXPECT_EXIT(
        {
            test::LogToStandardError();
            (void)content.GetButton(0);
        },
        ExitedWithCode(5),
        test::LiteralPattern("FatalError: Cannot load remaster GUI data (not loaded).\r\nImport the game data again"));

    // After a failed load, the fatal message carries that load's error in place of "not loaded".
    EXPECT_FALSE(content.Load(game_));
    EXPECT_EXIT(
        {
            test::LogToStandardError();
            (void)content.GetHeadings();
        },
        ExitedWithCode(5), test::LiteralPattern("Cannot load remaster GUI data (" + content.Error() + ")"));
}

}  // namespace
}  // namespace tdm::content
