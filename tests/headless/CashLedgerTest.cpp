// The cash ledger: pairs of samples and the exact finding each gives (as a
// table), the first sample, the day reset, the loss of the player record,
// and the live world's values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "headless/chaos/CashLedger.h"
#include "headless/support/DumpWorld.h"

namespace tdm::chaos {
namespace {

TEST(CashLedgerTest, PairsOfSamples) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The sample values are, in order, day, cash, income, refunds, total costs, construction costs
    // and scenery costs; those left out of a row count as 0.
    struct Case {
        const char* what;
        CashSample before;
        CashSample after;
        std::vector<std::string> findings;
    };
    // The residual is the change in cash, minus the changes in income and refunds, plus the change
    // in total costs. In the refund row that is -50 - 0 - 50 + 0 = -100. The larger-balance row
    // leaves 1999000 - 1998997.5 = 2.5, which passes only under the 2.907349 allowed for
    // 2,000,000. A nan residual has to be reported although comparing it with the tolerance is
    // false either way.
    const std::vector<Case> cases{
        {"income explains a rise", {3, 1000, 50}, {3, 1100, 150}, {}},
        {"costs explain a fall", {3, 1000, 0, 0, 10}, {3, 950, 0, 0, 60}, {}},
        {"a refund does not explain a fall",
         {3, 1000},
         {3, 950, 0, 50},
         {"cash-ledger cash=-50.000000 income=0.000000 refunds=50.000000 costs=0.000000 "
          "construction-costs=0.000000 scenery-costs=0.000000 residual=-100.000000 tolerance=1.000954"}},
        {"construction and scenery costs are shown, the total costs explain",
         {3, 500, 0, 0, 0, 0, 0},
         {3, 400, 0, 0, 100, 70, 30},
         {}},
        // 2,000,000 on both sides: a tolerance of 2,000,000 x 2^-20 + 1.
        {"a residual within the tolerance of a large balance passes", {3, 2000000, 10}, {3, 2000000, 7.5}, {}},
        {"one beyond it is reported",
         {3, 2000000, 10},
         {3, 2000000, 7},
         {"cash-ledger cash=0.000000 income=-3.000000 refunds=0.000000 costs=0.000000 construction-costs=0.000000 "
          "scenery-costs=0.000000 residual=3.000000 tolerance=2.907349"}},
        {"the larger balance sets the tolerance", {3, 1000, 0}, {3, 2000000, 1998997.5}, {}},
        {"a new day restarts the totals, even when the money agrees",
         {3, 1000, 500},
         {4, 1000, 0},
         {"cash-ledger-reset day=4"}},
        {"a negative day", {0, 1000}, {-2, 1000}, {"cash-ledger-reset day=-2"}},
        {"a not-a-number residual",
         {3, 1000},
         {3, nan},
         {"cash-ledger cash=nan income=0.000000 refunds=0.000000 costs=0.000000 construction-costs=0.000000 "
          "scenery-costs=0.000000 residual=nan tolerance=1.000954"}},
        {"an infinite residual",
         {3, 0},
         {3, 0, inf},
         {"cash-ledger cash=0.000000 income=inf refunds=0.000000 costs=0.000000 construction-costs=0.000000 "
          "scenery-costs=0.000000 residual=-inf tolerance=1.000000"}},
    };
    // Each row gets its own ledger, so the pair is compared with nothing but itself.
    for (const Case& c : cases) {
        CashLedger ledger;
        EXPECT_TRUE(ledger.Check(&c.before).empty()) << c.what << ": the first sample only initialises";
        EXPECT_EQ(ledger.Check(&c.after), c.findings) << c.what;
        // A finding or a day reset does not invalidate the ledger; only the loss of the player
        // does.
        EXPECT_TRUE(ledger.Valid());
    }
}

// From 100 to 900 without income would be a finding, so the empty result after the gap proves that
// the old sample was dropped. Going back to 100 is then measured against 900 and reported once.
TEST(CashLedgerTest, WithoutAPlayerTheLedgerStartsAgain) {
    CashLedger ledger;
    const CashSample a{1, 100};
    const CashSample b{1, 900};
    (void)ledger.Check(&a);
    EXPECT_TRUE(ledger.Check(nullptr).empty());
    EXPECT_FALSE(ledger.Valid());
    EXPECT_TRUE(ledger.Check(&b).empty()) << "the sample after the gap only initialises";
    EXPECT_EQ(ledger.Check(&a).size(), 1u) << "consecutive samples are compared pairwise";
}

TEST(CashLedgerTest, ReadsTheLiveWorldsMoney) {
    headless::testing::DumpWorld world;
    world::World& w = world.world();
    CashLedger ledger;
    EXPECT_TRUE(ledger.Check(w).empty());
    // Cash and income move together, so the residual stays 0 and the ledger takes the new values
    // as its base.
    w.player()->cash += 40.0f;
    w.finances.income_today += 40.0f;
    EXPECT_TRUE(ledger.Check(w).empty());
    w.player()->cash -= 25.0f;
    w.finances.demolition_income_today += 25.0f;
    const auto findings = ledger.Check(w);
    ASSERT_EQ(findings.size(), 1u);
    // Income reads 0 because the earlier 40 was already in the previous sample. Only parts of the
    // text are matched, as the tolerance depends on the balance of the dumped world.
    EXPECT_NE(findings[0].find("cash=-25.000000 income=0.000000 refunds=25.000000 "), std::string::npos)
        << findings[0];
    EXPECT_NE(findings[0].find(" residual=-50.000000 "), std::string::npos) << findings[0];
    // The shortfall of the previous check does not return: that check already stored its sample.
    w.clock.game_day += 1;
    EXPECT_EQ(ledger.Check(w), (std::vector<std::string>{"cash-ledger-reset day=" + std::to_string(w.clock.game_day)}));
}

}  // namespace
}  // namespace tdm::chaos
