// The commodity providers: the family lists and when they are rebuilt, the
// search's scores, jitter, closed and beach-closed providers with their
// thoughts, the unserved counts, the usable-slot test, the slot prices and
// the fatal content errors.
#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "building/Building.h"
#include "building/Providers.h"
#include "building/fakes/BuildingTestWorld.h"
#include "building/fakes/ProviderCatalog.h"
#include "foundation/AsciiCase.h"
#include "foundation/Counter.h"
#include "foundation/GameRandom.h"
#include "object/FatalExpectations.h"
#include "object/Grid.h"

namespace tdm::building {
namespace {

using ::testing::ElementsAre;

constexpr std::int32_t kMeals = 5;     // family index of "MEALS"
constexpr std::int32_t kSunbathe = 12; // "SUNBATHE"
constexpr std::int32_t kNone = 21;     // "NONE" (also 23-25)

class ProvidersTest : public ::testing::Test {
protected:
    ProvidersTest() { fakes::AddProviderFamilies(*world_.params); }
    ~ProvidersTest() override { foundation::SetGameRandGenerator(nullptr); }

    Building& Add(const char* key, std::uint32_t column, std::uint32_t row) {
        Building& building = world_.Make(key, column, row);
        building.open_status = kOpen;
        ++world_.record->buildings;
        return building;
    }
    static void DrawConstant(std::int32_t value) {
        static std::int32_t draw = 0;
        draw = value;
        foundation::SetGameRandGenerator([] { return draw; });
    }
    ProviderResult Search(std::int32_t family, std::int32_t column, std::int32_t row, std::int32_t pass_over = -5,
                          std::int32_t sex = 0) {
        ProviderResult result;
        providers_.FindProvider({sex, family, column, row, pass_over, 777}, result);
        return result;
    }

    fakes::BuildingTestWorld world_;
    Providers providers_;
};

TEST_F(ProvidersTest, RebuildListsEverySlotByFamilyOnlyWhenTheBuildingsChanged) {
    Building& kiosk = Add("kiosk", 10, 10);
    Building& bar = Add("bar", 20, 12);
    providers_.Rebuild();
    ASSERT_TRUE(providers_.built());
    const std::vector<ProviderEntry>& meals = providers_.List(kMeals);
    ASSERT_EQ(meals.size(), 3u);  // kiosk slots 0 and 2, bar slot 0, in building-list order
    std::vector<std::pair<std::int32_t, std::int32_t>> slots;
    for (const ProviderEntry& entry : meals) {
        slots.emplace_back(entry.building, entry.slot);
    }
    EXPECT_THAT(slots, ElementsAre(std::pair{kiosk.id, 0}, std::pair{kiosk.id, 2}, std::pair{bar.id, 0}) );
    EXPECT_EQ(meals[0].column, 10);
    EXPECT_EQ(meals[0].row, 10);
    for (const std::size_t none : {21u, 23u, 24u, 25u}) {
        ASSERT_EQ(providers_.List(none).size(), 1u) << none;
        EXPECT_EQ(providers_.List(none)[0].slot, 1);
    }
    EXPECT_EQ(providers_.List(1).size(), 1u);  // the bar's beer
    EXPECT_EQ(providers_.building_count_stamp(), 2);
    EXPECT_EQ(providers_.building_list_hash(),
              Providers::HashBuildingList(world_.objects.manager->buildings()));

    // The same buildings: the lists stay, even with a changed commodity.
    world_.params->buildings[fakes::kKiosk].commodity_ids[1] = 0;
    providers_.Rebuild();
    EXPECT_EQ(providers_.List(kNone).size(), 1u);
    // Another building: rebuilt.
    Add("stall", 30, 30);
    providers_.Rebuild();
    EXPECT_TRUE(providers_.List(kNone).empty());
    EXPECT_EQ(providers_.List(kMeals).size(), 5u);  // the kiosk's changed slot now counts
}

TEST_F(ProvidersTest, TheHashIsFnv1aOverTheIds) {
    EXPECT_EQ(Providers::HashBuildingList({}), 0xcbf29ce484222325ull);
    object::Base& a = world_.MakeObject(1);
    object::Base& b = world_.MakeObject(1);
    a.id = 1;
    b.id = -1;  // an id's 32 bits are widened without sign
    std::uint64_t expected = 0xcbf29ce484222325ull;
    expected = (expected ^ 1u) * 0x100000001b3ull;
    expected = (expected ^ 0xffffffffull) * 0x100000001b3ull;
    EXPECT_EQ(Providers::HashBuildingList({&a, &b}), expected);
    EXPECT_NE(Providers::HashBuildingList({&b, &a}), expected);
}

TEST_F(ProvidersTest, TheSearchScoresDistanceAttractionAndJitter) {
    Building& near = Add("stall", 10, 10);
    Building& far = Add("stall", 10, 11);
    providers_.Rebuild();
    DrawConstant(0);
    // Equal jitter: one tile nearer wins, whichever comes first.
    EXPECT_EQ(Search(kMeals, 10, 12).id, far.id);
    EXPECT_EQ(Search(kMeals, 10, 9).id, near.id);
    // Entries keep the tile of the last rebuild.
    far.SetPositionXYZ(near.pos.x, near.pos.y, 0.0f);
    EXPECT_EQ(Search(kMeals, 10, 12).id, far.id);
    // The attraction counts more than a tile; women read the second value.
    far.commodity_intensity[0] = {1.5f, 0.0f};
    EXPECT_EQ(Search(kMeals, 10, 9, -5, 0).id, far.id);
    EXPECT_EQ(Search(kMeals, 10, 9, -5, 1).id, near.id);
    EXPECT_TRUE(Search(kMeals, 10, 9).found);
}

TEST_F(ProvidersTest, ASearchBetweenRebuildsSkipsGoneBuildingsAndKnowsNoNewOnes) {
    const std::int32_t near = Add("stall", 10, 10).id;
    const std::int32_t far = Add("stall", 10, 14).id;
    providers_.Rebuild();
    DrawConstant(0);
    EXPECT_EQ(Search(kMeals, 10, 9).id, near);
    ASSERT_TRUE(world_.objects.manager->DestroyObject(near));
    EXPECT_EQ(Search(kMeals, 10, 9).id, far);
    // A building made after the rebuild, even one that takes the gone one's
    // place in the building list, is not listed until the next rebuild.
    const std::int32_t nearer = Add("stall", 10, 9).id;
    EXPECT_EQ(Search(kMeals, 10, 9).id, far);
    providers_.Rebuild();
    EXPECT_EQ(Search(kMeals, 10, 9).id, nearer);
    // What a listed building is now counts: a closed one is passed.
    AsBuilding(world_.objects.manager->FindById(nearer))->open_status = kClosed;
    EXPECT_EQ(Search(kMeals, 10, 9).id, far);
}

TEST_F(ProvidersTest, TheJitterDecidesBetweenEqualProvidersTiesKeepTheEarlier) {
    std::vector<std::int32_t> ids;
    for (int i = 0; i < 3; ++i) {
        ids.push_back(Add("stall", 10, 10).id);
    }
    providers_.Rebuild();
    static std::vector<std::int32_t> draws;
    static std::size_t next = 0;
    foundation::SetGameRandGenerator([] { return draws[next++ % draws.size()]; });
    const struct {
        std::vector<std::int32_t> draws;
        std::size_t winner;
    } cases[] = {{{0, 0, 0}, 0}, {{32767, 0, 0}, 1}, {{32767, 32767, 1}, 2}, {{5, 4, 4}, 1}, {{7, 7, 7}, 0}};
    for (const auto& c : cases) {
        draws = c.draws;
        next = 0;
        EXPECT_EQ(Search(kMeals, 10, 10).id, ids[c.winner]) << c.winner;
        EXPECT_EQ(next, 3u);  // one draw per open provider
    }
}

TEST_F(ProvidersTest, ClosedProvidersNameTheResultUntilAnOpenOneIsFoundAndThink) {
    Building& shut = Add("stall", 10, 10);
    Building& open = Add("stall", 20, 20);
    providers_.Rebuild();
    DrawConstant(1);  // thought digit '1' + 1 % 3 = '2'
    world_.params->buildings[fakes::kStall].opening_hours = fakes::kAllDay;
    shut.open_status = kClosed;
    shut.user_closed = true;
    ProviderResult result = Search(kMeals, 10, 10);
    EXPECT_EQ(result.id, open.id);
    EXPECT_TRUE(result.found);
    EXPECT_EQ(result.closed, 1);
    ASSERT_EQ(shut.thoughts.size(), 1u);
    EXPECT_EQ(shut.thoughts.front()->guest, 777);

    open.open_status = kClosed;  // closed outside its hours: passed over, no thought
    result = Search(kMeals, 10, 10);
    EXPECT_EQ(result.id, shut.id);
    EXPECT_FALSE(result.found);
    EXPECT_TRUE(result.passed_over);
    EXPECT_EQ(result.closed, 1);
    EXPECT_TRUE(open.thoughts.empty());

    // The building passed over only counts before anything is found.
    open.open_status = kOpen;
    result = Search(kMeals, 10, 10, shut.id);
    EXPECT_EQ(result.id, open.id);
    EXPECT_FALSE(result.passed_over);
}

TEST_F(ProvidersTest, RentalsServeOnlyInsideAnOpenBeachArea) {
    Building& hire = Add("lilo_hire", 40, 40);
    providers_.Rebuild();
    DrawConstant(0);
    // No beach area at all: never usable, a beach-closed thought for each search.
    EXPECT_FALSE(Providers::IsSlotUsable(hire.id, 0));
    ProviderResult result = Search(kSunbathe, 40, 40);
    EXPECT_EQ(result.id, hire.id);
    EXPECT_FALSE(result.found);
    EXPECT_EQ(result.beach_closed, 1);
    Search(kSunbathe, 40, 40);
    EXPECT_EQ(hire.thoughts.size(), 2u);

    object::GridArea area;
    area.x0 = area.y0 = 30;
    area.x1 = area.y1 = 50;
    area.tiles = {{40, 40}};
    world_.objects.grid->AddBeachArea(area);
    EXPECT_TRUE(Providers::IsSlotUsable(hire.id, 0));
    world_.objects.grid->beach_areas()[0].closed = true;
    EXPECT_FALSE(Providers::IsSlotUsable(hire.id, 0));
    EXPECT_FALSE(Providers::IsSlotUsable(hire.id + 1000, 0));  // gone
    Building& stall = Add("stall", 5, 5);
    EXPECT_TRUE(Providers::IsSlotUsable(stall.id, 0));
}

TEST_F(ProvidersTest, EmptyFamiliesCountAsUnservedExceptAnUnbuildableSouvenirShop) {
    world_.params->buildings[fakes::kStall].key = "SOUVSHOP";
    ProviderResult result;
    result.slot = 3;
    providers_.FindProvider({0, kMeals, 1, 1, -5, 777}, result);
    EXPECT_EQ(result.id, 0);
    EXPECT_EQ(result.slot, 3);  // left as the caller set it
    EXPECT_FALSE(result.found);
    EXPECT_EQ(providers_.MissedDesires(kMeals), 1);
    Search(10, 1, 1);  // SOUVENIR while the souvenir shop is not allowed
    EXPECT_EQ(providers_.MissedDesires(10), 0);
    providers_.SetMissedDesires(kMeals, 0);
    EXPECT_EQ(providers_.MissedDesires(kMeals), 0);
    EXPECT_EQ(world::GetManagerProviders(), &providers_);
}

TEST_F(ProvidersTest, SlotPricesAndReferencePrices) {
    Building& bar = Add("bar", 1, 1);
    Building& stage = Add("stage", 2, 2);
    bar.commodity_price[0] = 3.5f;
    bar.commodity_price_factor[0] = 2.0f;
    bar.commodity_price_factor[1] = 0.5f;
    EXPECT_DOUBLE_EQ(bar.GetSlotPrice(0), 3.5);
    EXPECT_DOUBLE_EQ(bar.GetSlotReferencePrice(0), 4.0);           // 2 x the catalogue's 2.0
    EXPECT_DOUBLE_EQ(bar.GetSlotReferencePrice(1), 0.5 * 4.0);     // alcohol: the beer's price
    bar.SetBeerType(-1);
    EXPECT_DOUBLE_EQ(bar.ComputeSlotReferencePrice(1), 0.0);       // no beer: the empty record
    // A show: nothing without slots, then the current slot's price and the event's.
    EXPECT_DOUBLE_EQ(stage.GetSlotPrice(0), 0.0);
    EXPECT_DOUBLE_EQ(stage.GetSlotReferencePrice(0), 0.0);
    EXPECT_DOUBLE_EQ(stage.GetProviderScore(0, 1), 0.0);
    world_.clock.day_time = 8.0f;
    stage.CreateEvents();
    stage.events->slots[0].price = 6.0f;
    EXPECT_DOUBLE_EQ(stage.GetSlotPrice(0), 6.0);
    EXPECT_DOUBLE_EQ(stage.GetSlotReferencePrice(0), 5.0);  // the cabaret's catalogue price
    EXPECT_DOUBLE_EQ(stage.GetProviderScore(0, 0), 1.5);
    EXPECT_DOUBLE_EQ(stage.GetProviderScore(0, 1), 1.25);
}

TEST_F(ProvidersTest, MissingFamiliesAndBuildingTypesAreFatal) {
    object::testing::FatalLog log;
    log.ExpectFatal(
        [&] {
            for (content::CommodityFamily& family : world_.params->commodity_families) {
                if (family.key == "NONE") {
                    family.key = "NOTHING";
                }
            }
            providers_.Rebuild();
        },
        "Unrecognized commodity family \"NONE\" in the gameplay data");
    log.ExpectFatal([&] { Search(10, 1, 1); }, "Unrecognized building type \"SOUVSHOP\" in the gameplay data");
}

// The search scores its common entries in the loop itself while the default
// generator draws; with any other generator every entry goes through the
// building's calls. Both must give the same results, thoughts, draws, counts
// and generator state over a list that mixes open, closed, show, rental and
// passed-over providers.
TEST_F(ProvidersTest, TheInlineScoresAgreeWithTheBuildingsCalls) {
    content::WorldParams& params = *world_.params;
    params.commodities.push_back({6, "SurfHire", "Surf", params.GetCommodityFamilyId("MEALS")});
    params.commodity_count = 7;
    content::BuildingDefinition surf = params.buildings[fakes::kStall];
    surf.id = params.building_count;
    surf.key = "surf_stall";
    surf.commodity_ids = {6};
    params.buildings.push_back(surf);
    params.building_count = static_cast<std::int32_t>(params.buildings.size());
    object::GridArea area;
    area.x0 = area.y0 = 0;
    area.x1 = area.y1 = 20;
    for (std::uint32_t c = 0; c <= 20; ++c) {
        for (std::uint32_t r = 0; r <= 20; ++r) {
            area.tiles.push_back({c, r});
        }
    }
    world_.objects.grid->AddBeachArea(area);
    std::vector<Building*> shops;
    const char* kinds[] = {"kiosk", "stall", "stall", "stage", "surf_stall", "kiosk", "stall", "surf_stall"};
    for (std::uint32_t i = 0; i < 24; ++i) {
        shops.push_back(&Add(kinds[i % 8], (i * 7) % 40, (i * 11) % 30));
    }
    world_.clock.day_time = 8.0f;
    shops[3]->CreateEvents();
    providers_.Rebuild();
    ASSERT_EQ(providers_.List(kMeals).size(), 30u);  // the six kiosks twice

    foundation::Counter* scores = foundation::FindCounter("objects.building-get-provider-score");
    foundation::Counter* usable = foundation::FindCounter("objects.providers-is-slot-usable");
    ASSERT_NE(scores, nullptr);
    ASSERT_NE(usable, nullptr);
    using Record = std::tuple<std::int32_t, std::int32_t, bool, bool, std::int32_t, std::int32_t, std::uint64_t,
                              int, std::uint64_t, std::uint64_t, std::vector<std::size_t>>;
    const auto run = [&](bool calls) {
        const foundation::GameRandGenerator copy = [] { return foundation::DefaultGameRand(); };
        foundation::SetGameRandGenerator(calls ? copy : nullptr);
        foundation::GameSrand(5);
        std::mt19937 rng(33);
        std::vector<Record> records;
        for (int n = 0; n < 400; ++n) {
            for (Building* shop : shops) {
                const std::uint32_t state = rng() % 10;
                shop->open_status = state < 7 ? kOpen : kClosed;
                shop->user_closed = state == 8;
                for (content::FloatPair& intensity : shop->commodity_intensity) {
                    intensity = {static_cast<float>(rng() % 1000) / 500.0f, static_cast<float>(rng() % 1000) / 500.0f};
                }
                shop->thoughts.clear();
            }
            world_.objects.grid->beach_areas()[0].closed = rng() % 3 == 0;
            const std::int32_t pass_over = rng() % 4 == 0 ? shops[rng() % shops.size()]->id : -5;
            const std::uint64_t draws = foundation::GameRandCalls();
            const std::uint64_t scored = scores->calls.load();
            const std::uint64_t tested = usable->calls.load();
            ProviderResult result;
            providers_.FindProvider({static_cast<std::int32_t>(rng() % 2), kMeals, static_cast<std::int32_t>(rng() % 40),
                                     static_cast<std::int32_t>(rng() % 30), pass_over, 900 + n},
                                    result);
            std::vector<std::size_t> thoughts;
            for (const Building* shop : shops) {
                thoughts.push_back(shop->thoughts.size());
            }
            const std::uint64_t drawn = foundation::GameRandCalls() - draws;
            records.emplace_back(result.id, result.slot, result.found, result.passed_over, result.closed,
                                 result.beach_closed, drawn, foundation::GameRand(), scores->calls.load() - scored,
                                 usable->calls.load() - tested, thoughts);
        }
        return records;
    };
    const std::vector<Record> inline_scores = run(false);
    const std::vector<Record> through_calls = run(true);
    ASSERT_EQ(inline_scores.size(), through_calls.size());
    std::size_t found = 0;
    std::size_t thoughtful = 0;
    for (std::size_t n = 0; n < inline_scores.size(); ++n) {
        EXPECT_EQ(inline_scores[n], through_calls[n]) << "search " << n;
        found += std::get<2>(inline_scores[n]) ? 1 : 0;
        thoughtful += std::get<4>(inline_scores[n]) + std::get<5>(inline_scores[n]) > 0 ? 1 : 0;
    }
    // The mix reaches every way through the search.
    EXPECT_GT(found, 300u);
    EXPECT_GT(thoughtful, 100u);
}

// The search keeps what it worked out about each listed slot between
// searches. A slot made a rental since the last search, by its building's
// definition, the definition's commodities or the commodity catalogue, is
// seen by the next one exactly as the building's own calls see it.
TEST_F(ProvidersTest, ASearchSeesSlotKindsChangedSinceTheLastOne) {
    content::WorldParams& params = *world_.params;
    // The kinds of this catalogue, not of an earlier test's at the same
    // address: the table is made again when the commodity count changes.
    params.commodity_count = 0;
    CommodityKindTable(params);
    params.commodities.push_back({6, "Towels", "Towel", params.GetCommodityFamilyId("MEALS")});
    params.commodity_count = 7;
    std::vector<Building*> stalls;
    for (std::uint32_t i = 0; i < 3; ++i) {
        stalls.push_back(&Add("stall", 10 + i, 10));
    }
    providers_.Rebuild();
    ASSERT_EQ(providers_.List(kMeals).size(), 3u);
    content::BuildingDefinition& stall = params.buildings[fakes::kStall];
    content::BuildingDefinition& hire = params.buildings[fakes::kLiloHire];  // slot 0: lilos, a rental
    const struct {
        const char* change;
        std::function<void()> apply;
        std::int32_t beach_closed;  // no beach area: every rental is beach closed
    } steps[] = {
        {"none", [] {}, 0},
        {"the second stall hires lilos", [&] { stalls[1]->definition = &hire; }, 1},
        {"the second stall sells burgers", [&] { stalls[1]->definition = &stall; }, 0},
        {"the first stall hires lilos", [&] { stalls[0]->definition = &hire; }, 1},
        {"the first stall sells burgers", [&] { stalls[0]->definition = &stall; }, 0},
        {"the stalls hire lilos", [&] { stall.commodity_ids[0] = 4; }, 3},
        {"the stalls sell burgers", [&] { stall.commodity_ids[0] = 0; }, 0},
        {"the stalls sell towels", [&] { stall.commodity_ids[0] = 6; }, 0},
        {"towels are hired",
         [&] {
             params.commodities[6].key = "SurfHire";
             params.commodities.push_back({7, "Spare", "Spare", params.GetCommodityFamilyId("NONE")});
             params.commodity_count = 8;
         },
         3},
    };
    const auto search = [&](bool calls) {
        const foundation::GameRandGenerator copy = [] { return foundation::DefaultGameRand(); };
        foundation::SetGameRandGenerator(calls ? copy : nullptr);
        foundation::GameSrand(9);
        const std::uint64_t draws = foundation::GameRandCalls();
        const ProviderResult result = Search(kMeals, 11, 12);
        return std::tuple{result.id,
                          result.slot,
                          result.found,
                          result.passed_over,
                          result.beach_closed,
                          foundation::GameRandCalls() - draws,
                          foundation::GameRand()};
    };
    for (const auto& step : steps) {
        step.apply();
        const auto inline_scores = search(false);
        EXPECT_EQ(inline_scores, search(true)) << step.change;
        EXPECT_EQ(std::get<4>(inline_scores), step.beach_closed) << step.change;
        EXPECT_EQ(std::get<2>(inline_scores), step.beach_closed < 3) << step.change;
    }
}

}  // namespace
}  // namespace tdm::building
