// The provider choice observers: the 1,000 transcribed searches of
// tests/fixtures/provider_models.py through the real providers with both
// observers installed, and made-up search and score results that a faulty
// search would report.
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "building/Building.h"
#include "building/Providers.h"
#include "building/fakes/BuildingTestWorld.h"
#include "content/text/TextTable.h"
#include "foundation/GameRandom.h"
#include "harness/HarnessLog.h"
#include "harness/model/ProviderChecks.h"
#include "object/Grid.h"

namespace tdm::test::model {
namespace {

using building::Building;
using building::ProviderSearchRecord;
using building::Providers;

// The case file's first line holds this many column and row pairs, and each later line as many
// shop states.
constexpr std::size_t kPool = 12;
// Equal to kPool only by coincidence: this one is an index into the providers' lists, also used as
// the family of a search.
constexpr std::int32_t kSunbatheList = 12;

float FromBits(const std::string& hex) {
    // The file gives floats as the hex of their bits, so no decimal rounding gets in: "3f000000"
    // becomes exactly 0.5. memcpy reinterprets the bits without breaking aliasing rules.
    const auto value = static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16));
    float f = 0.0f;
    std::memcpy(&f, &value, sizeof f);
    return f;
}

// Lilo hires of family SUNBATHE in beach areas of their own, with the
// observers installed; the records are cleared before and after.
class ProviderChecksTest : public ::testing::Test {
protected:
    ProviderChecksTest() {
        content::WorldParams& params = *world.params;
        params.commodity_families.push_back({2, "SUNBATHE", "Sun"});
        // Every family the providers list (an unknown one is fatal there).
        for (const char* key : {"ACCOMDTN", "AMUSEMNT", "FIRSTAID", "PILLS", "PARTYFUN", "SHOWER", "SNACKS",
                                "SOFTDRNK", "SOUVENIR", "SPORTFUN", "SWIMFUN", "RELIEF", "WATERFUN", "STROLL",
                                "LEAVE", "VANDAL", "FIGHT", "FLIRT", "NONE", "LOTION"}) {
            // Each family's number is the vector's size at that moment, so it equals the index
            // where the family lands.
            params.commodity_families.push_back(
                {static_cast<std::int32_t>(params.commodity_families.size()), key, key});
        }
        // The counts are kept beside the vectors and do not follow push_back, so they are brought
        // up to date by hand.
        params.commodity_family_count = static_cast<std::int32_t>(params.commodity_families.size());
        params.commodities.push_back({4, "Lilos", "Lilo", 2});
        params.commodity_count = 5;
        content::BuildingDefinition& hire = params.buildings[building::fakes::kStall];
        hire.key = "lilo_hire";
        // Commodity 4, added above, goes into slot 0, which is why the tests set
        // commodity_intensity[0] to steer a shop's score.
        hire.commodity_ids[0] = 4;
        hire.opening_hours = building::fakes::kAllDay;
        Reset();
        InstallProviderChecks();
    }
    ~ProviderChecksTest() override {
        // The hooks are set through static or free functions, not on this fixture, so they would
        // stay installed for later tests if they were not taken out here.
        Providers::SetFindProviderHook(nullptr);
        building::SetProviderScoreHook(nullptr);
        Reset();
    }
    static void Reset() {
        // Both calls return references to shared statistics, so assigning an empty value clears
        // them for every reader.
        ProviderSearchStats() = {};
        ProviderScoreStats() = {};
    }

    // An open building in a beach area of its own.
    Building& Shop(std::uint32_t column, std::uint32_t row, const char* key = "lilo_hire") {
        Building& shop = world.Make(key, column, row);
        shop.open_status = building::kOpen;
        object::GridArea area;
        // The area is a single tile, so closing it affects this shop alone. The transcribed
        // searches address areas by index and therefore need them in the order of the Shop calls.
        area.x0 = area.x1 = static_cast<std::int32_t>(column);
        area.y0 = area.y1 = static_cast<std::int32_t>(row);
        area.tiles = {{column, row}};
        world.objects.grid->AddBeachArea(area);
        ++world.record->buildings;
        return shop;
    }

    building::fakes::BuildingTestWorld world;
    CapturedLog log;
};

TEST_F(ProviderChecksTest, TheTranscribedSearchesPassBothObservers) {
    std::ifstream in(std::string(TDM_PROVIDER_MODEL_DIR) + "/search_cases.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    // One pool line and 1,000 cases. A file that can't be opened leaves `lines` empty and ends the
    // test here, before lines[0] is read.
    ASSERT_EQ(lines.size(), 1001u);
    std::istringstream pool(lines[0]);
    std::string word;
    // The line starts with a label, which has to be consumed before the numbers.
    pool >> word;
    std::vector<Building*> shops;
    for (std::size_t i = 0; i < kPool; ++i) {
        std::uint32_t column = 0;
        std::uint32_t row = 0;
        pool >> column >> row;
        shops.push_back(&Shop(column, row));
    }
    Providers providers;
    // The lists are rebuilt once all shops stand, and the size check below confirms that each of
    // the twelve was listed.
    providers.Rebuild();
    ASSERT_EQ(providers.List(kSunbatheList).size(), kPool);
    std::uint32_t found = 0;
    for (std::size_t n = 1; n < lines.size(); ++n) {
        std::istringstream line(lines[n]);
        std::uint32_t seed = 0;
        building::ProviderSearch search;
        std::int32_t pass = 0;
        // A case line holds seed, sex, column, row, passed-over index and a label that is dropped,
        // followed by twelve groups of state, male bits and female bits.
        line >> seed >> search.sex >> search.column >> search.row >> pass >> word;
        search.family = kSunbatheList;
        search.guest = 4242;
        // A negative index means that no shop is passed over, and -7 is given as the id instead.
        // Otherwise the index picks from `shops`, whose order is that of the pool line.
        search.pass_over = pass >= 0 ? shops[static_cast<std::size_t>(pass)]->id : -7;
        for (std::size_t i = 0; i < kPool; ++i) {
            std::int32_t state = 0;
            std::string male;
            std::string female;
            line >> state >> male >> female;
            Building& shop = *shops[i];
            // The state packs three facts. 0 and 1 are open, 2 and 3 are shut by the player, and
            // higher values are shut for another reason; odd values also close the beach area.
            // State 3, for instance, is a shop shut by the player in a closed area.
            shop.open_status = state <= 1 ? building::kOpen : building::kClosed;
            shop.user_closed = state == 2 || state == 3;
            world.objects.grid->beach_areas()[i].closed = state % 2 == 1;
            shop.commodity_intensity[0] = {FromBits(male), FromBits(female)};
        }
        // Seeding right before the search makes its random draws depend on this case's seed alone,
        // not on how many draws earlier cases used.
        foundation::GameSrand(seed);
        building::ProviderResult result;
        providers.FindProvider(search, result);
        found += result.found ? 1 : 0;
    }
    const ProviderStats& searches = ProviderSearchStats();
    EXPECT_EQ(searches.calls, 1000u);
    EXPECT_EQ(searches.bad, 0u) << searches.first_failure;
    // The cases reach both outcomes, so both halves of the checks ran.
    EXPECT_EQ(searches.branches[1], found);
    EXPECT_GT(found, 0u);
    EXPECT_GT(searches.branches[2], 0u);
    const ProviderStats& scores = ProviderScoreStats();
    // More score calls than searches shows that the score observer ran for several shops and not
    // just once per search.
    EXPECT_GT(scores.calls, 1000u);
    EXPECT_EQ(scores.bad, 0u) << scores.first_failure;
    // For scores, branch 0 counts lookups for sex 0 (male) and branch 1 those for sex 1 (female),
    // so both intensities were read.
    EXPECT_GT(scores.branches[0], 0u);
    EXPECT_GT(scores.branches[1], 0u);
}

// Faulty searches: the outputs a live search would report, against two
// shops; the labels that fail are read from the mismatch lines.
TEST_F(ProviderChecksTest, FaultySearchResultsFailTheirCheck) {
    Building& near = Shop(20, 20);
    Building& far = Shop(21, 20);  // one tile further from a guest at (20, 20)
    near.commodity_intensity[0] = {0.5f, 0.5f};
    Providers providers;
    providers.Rebuild();
    struct Case {
        const char* name;
        float far_bonus;    // far's reference score minus near's
        bool exclude_near;  // near is the building passed over; far is then shut by the player
        std::int32_t chosen;  // 0 none, 1 near
        bool retry;
        std::int32_t closed;
        std::vector<std::string> failures;
    };
    // In the rows that exclude near, far is shut, so the right answer is no shop, the retry flag
    // set and one closed shop counted. The last row reports exactly that and passes. Choosing near
    // instead fails twice, at the filter and at the threshold.
    const Case cases[] = {
        {"the best choice", -0.004f, false, 1, false, 0, {}},
        {"a choice within the jitter below the best", 0.0005f, false, 1, false, 0, {}},
        {"a choice 0.002 below the best", 0.002f, false, 1, false, 0, {"provider score/filter"}},
        {"the exclusion ignored by serving", 0.0f, true, 1, false, 1,
         {"provider score/filter", "provider success threshold"}},
        {"the exclusion ignored by refusing", 0.0f, true, 0, false, 1, {"provider retry flag"}},
        {"a retry flag beside a choice", -0.004f, false, 1, true, 0, {"provider retry flag"}},
        {"the closed shop not counted", 0.0f, true, 0, true, 0, {"provider refusal counters"}},
        {"the excluded shop refused", 0.0f, true, 0, true, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        // 0.00390625 (1/256) makes up for far's extra tile of distance, so the scores differ by
        // far_bonus alone. A bonus of 0.0005 gives far 0.50440625 and still lets near be chosen,
        // while 0.002 is more than the jitter can explain.
        const float intensity = 0.5f + 0.00390625f + c.far_bonus;
        far.commodity_intensity[0] = {intensity, intensity};
        far.open_status = c.exclude_near ? building::kClosed : building::kOpen;
        far.user_closed = c.exclude_near;
        ProviderSearchRecord record;
        record.family = kSunbatheList;
        record.column = 20;
        record.row = 20;
        record.pass_over = c.exclude_near ? near.id : -1;
        record.id = c.chosen == 1 ? near.id : 0;
        record.found = c.chosen != 0;
        record.passed_over = c.retry;
        record.closed = c.closed;
        record.providers = &providers;
        // Lines logged before the observer call are dropped, so what is read next comes from this
        // case alone.
        log.Take();
        ObserveFindProvider(record);
        std::vector<std::string> failures;
        for (const std::string& line : log.Take()) {
            const std::string prefix = "autotest: helper mismatch (";
            if (line.rfind(prefix, 0) == 0) {
                // Cuts the prefix and the closing parenthesis: "autotest: helper mismatch
                // (provider retry flag)" leaves "provider retry flag".
                failures.push_back(line.substr(prefix.size(), line.size() - prefix.size() - 1));
            }
        }
        EXPECT_EQ(ProviderSearchStats().calls, 1u);
        EXPECT_EQ(failures, c.failures);
        // `bad` counts failed checks, not searches: the case with two labels expects 2 although
        // `calls` is 1.
        EXPECT_EQ(ProviderSearchStats().bad, c.failures.size());
    }
}

TEST_F(ProviderChecksTest, AScoreOtherThanTheSlotsIntensityFails) {
    Building& shop = Shop(5, 5);
    shop.commodity_intensity[0] = {0.25f, 0.75f};
    // The observer is called directly here. With the hook out, no hooked lookup can add to the
    // exact counts below.
    building::SetProviderScoreHook(nullptr);
    ObserveProviderScore(shop, 0, 0, 0.25);
    ObserveProviderScore(shop, 0, 1, 0.75);
    ObserveProviderScore(shop, 0, 1, 0.25);  // the male value for a female guest
    EXPECT_EQ(ProviderScoreStats().calls, 3u);
    EXPECT_EQ(ProviderScoreStats().bad, 1u);
    EXPECT_EQ(ProviderScoreStats().branches[0], 1u);
    EXPECT_EQ(ProviderScoreStats().branches[1], 2u);
}

TEST_F(ProviderChecksTest, TheReportResetsTheStatsButNotTheCaseCounters) {
    Building& shop = Shop(5, 5);
    // A score that fails its check, giving the first report a failure to show and the second one
    // something to have forgotten.
    ObserveProviderScore(shop, 0, 0, 9.0);
    log.Take();
    ASSERT_TRUE(ProviderCommand("provider-report", {}));
    // The extra argument changes nothing, and the command runs again only to show what the first
    // report cleared.
    ASSERT_TRUE(ProviderCommand("provider-report", {"ignored"}));
    EXPECT_FALSE(ProviderCommand("provider-forced", {}));
    const std::vector<std::string> lines = log.Take();
    // Each report is six lines, so line n of the second is lines[n + 6]: the score totals are at 2
    // and 8, their verdicts at 3 and 9.
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[2], "autotest: provider-score calls=1 skipped=0 bad=1 branches(first/second/event)=1/0/0 "
                        "first bad (provider slot score)");
    EXPECT_EQ(lines[3], "autotest: FAILED provider-score");
    // The last verdict passes although the score verdict failed, so the two are judged separately.
    EXPECT_EQ(lines[5], "autotest: PASS provider");
    EXPECT_EQ(lines[6], lines[0]);
    EXPECT_EQ(lines[8], "autotest: provider-score calls=0 skipped=0 bad=0 branches(first/second/event)=0/0/0 ");
    EXPECT_EQ(lines[9], "autotest: PASS provider-score");
}

// The forced cases on a bar (burgers, lager) of a catalogue with every
// rental and the show: every check passes, each case counter grows by its
// two searches, and the bar, its definition, the hours, the areas, the
// table's lists and its complaint counter are as before.
TEST_F(ProviderChecksTest, TheForcedCasesPassAndPutEverythingBack) {
    content::WorldParams& params = *world.params;
    for (const char* key : {"LILOS", "SURFHIRE", "SURFBOARD", "BOATHIRE", "SNORKEL", "PEDHIRE"}) {
        // The running count serves as the new commodity's id, continuing after the Lilos' 4, and
        // must grow with each push to keep the ids unique.
        params.commodities.push_back({params.commodity_count, key, key, 2});
        ++params.commodity_count;
    }
    content::BuildingDefinition& definition = params.buildings[building::fakes::kBar];
    // This is an index into params.opening_hours, so the hours saved and compared below are those
    // of entry 0.
    definition.opening_hours = 0;  // 9 to 17
    Building& bar = Shop(10, 10, "bar");
    bar.commodity_intensity[1] = {0.3f, 0.6f};
    bar.commodity_price_factor = {1.0f, 1.25f, 1.0f, 1.0f};
    bar.beer = 1;
    // A second shop in the same list, which gives the forced searches an alternative to the bar.
    Shop(14, 10, "wine_bar");
    Providers providers;
    providers.Rebuild();
    constexpr std::size_t kAlcohol = 1;
    ASSERT_EQ(providers.List(kAlcohol).size(), 2u);
    // A value other than zero, so that a counter merely cleared after the forced cases would be
    // noticed.
    providers.SetMissedDesires(static_cast<std::int32_t>(kAlcohol), 5);
    // These are copies, not references. They have to be taken before the forced cases run, or the
    // comparisons at the end would compare the objects with themselves.
    const auto commodities = definition.commodity_ids;
    const auto intensity = bar.commodity_intensity;
    const content::OpeningHours hours = params.opening_hours[0];
    std::vector<std::vector<building::ProviderEntry>> lists;
    for (std::size_t family = 0; family < building::kProviderFamilies; ++family) {
        lists.push_back(providers.List(family));
    }
    // Area 0 belongs to the bar, the first shop made in this test.
    world.objects.grid->beach_areas()[0].closed = false;
    // Copied by value, since `after` below refers to the live counters. Only the growth is
    // compared because the fixture's Reset does not clear these counters.
    const ProviderCaseCounters before = ProviderCases();
    log.Take();

    RunProviderCases(providers, 4242);

    std::vector<std::string> failures;
    for (const std::string& line : log.Take()) {
        if (line.find("FAILED") != std::string::npos || line.find("mismatch") != std::string::npos) {
            failures.push_back(line);
        }
    }
    // Comparing with an empty list, rather than checking a count, prints the offending lines when
    // the test fails.
    EXPECT_EQ(failures, std::vector<std::string>{});
    EXPECT_EQ(ProviderSearchStats().bad, 0u) << ProviderSearchStats().first_failure;
    EXPECT_EQ(ProviderScoreStats().bad, 0u) << ProviderScoreStats().first_failure;
    EXPECT_EQ(ProviderSearchStats().calls, 14u);  // six cases and the shut area, twice each
    EXPECT_EQ(ProviderScoreStats().branches[2], 6u);  // the show's three slots by two sexes
    const ProviderCaseCounters& after = ProviderCases();
    // Spelling out std::pair once fixes the element type, and the other braced pairs are converted
    // to it.
    for (const auto& [grown, was] : {std::pair{after.empty, before.empty}, {after.excluded, before.excluded},
                                     {after.distant, before.distant}, {after.user_closed, before.user_closed},
                                     {after.broken, before.broken}, {after.ranking, before.ranking},
                                     {after.beach_closed, before.beach_closed}}) {
        EXPECT_EQ(grown, was + 2);
    }
    // The rental checks grow by the number of searches, 14, and the event checks by the show's 6
    // slot and sex pairs.
    EXPECT_EQ(after.rental_checks, before.rental_checks + 14);
    EXPECT_EQ(after.event_checks, before.event_checks + 6);

    EXPECT_EQ(definition.commodity_ids, commodities);
    EXPECT_EQ(bar.commodity_intensity[0][0], intensity[0][0]);
    EXPECT_EQ(bar.commodity_intensity[1][1], intensity[1][1]);
    EXPECT_EQ(bar.commodity_price_factor[0], 1.0f);
    EXPECT_EQ(bar.beer, 1);
    EXPECT_EQ(bar.open_status, building::kOpen);
    EXPECT_EQ(bar.repair_state, 0);
    EXPECT_FALSE(bar.user_closed);
    EXPECT_FALSE(bar.closed_for_power);
    EXPECT_EQ(params.opening_hours[0].open, hours.open);
    EXPECT_EQ(params.opening_hours[0].close, hours.close);
    EXPECT_FALSE(world.objects.grid->beach_areas()[0].closed);
    EXPECT_EQ(providers.MissedDesires(static_cast<std::int32_t>(kAlcohol)), 5);
    for (std::size_t family = 0; family < building::kProviderFamilies; ++family) {
        // Equal sizes are asserted first, as the loop below indexes both lists by the same i.
        ASSERT_EQ(providers.List(family).size(), lists[family].size()) << family;
        for (std::size_t i = 0; i < lists[family].size(); ++i) {
            // The two bars stand in columns 10 and 14, so comparing columns shows a swapped order
            // as well as a replaced entry.
            EXPECT_EQ(providers.List(family)[i].column, lists[family][i].column);
        }
    }
}

TEST_F(ProviderChecksTest, ForcingWithoutAGuestSaysSo) {
    log.Take();
    // The command is recognised and so returns true; that it could not run is told only by the log
    // line.
    ASSERT_TRUE(ProviderCommand("provider-force", {}));
    const std::vector<std::string> lines = log.Take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "autotest: FAILED provider-force needs a guest");
}

}  // namespace
}  // namespace tdm::test::model
