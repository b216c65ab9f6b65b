// A building's queries and setters: selectability, the lifeguard post's
// area access, its points, mean intensities, the beer settings, the sale of
// the building, the harness's setters and the answers to the object core.
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "building/Building.h"
#include "building/BuildingQueue.h"
#include "building/fakes/BorrowedWorldParts.h"
#include "building/fakes/BuildingTestWorld.h"
#include "building/fakes/FakeBuildingServices.h"
#include "building/BuildingSelectionServices.h"
#include "building/BuildingServices.h"
#include "building/fakes/PostedTrace.h"
#include "object/BuildingServices.h"
#include "object/Grid.h"

namespace tdm::building {
namespace {

using fakes::At;
using fakes::Posted;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// GoogleTest constructs the fixture anew for each test, so catalogue edits and objects made in one
// test start from a new BuildingTestWorld in the next. Tests edit a catalogue entry first and call
// Make afterwards.
class BuildingQueriesTest : public ::testing::Test {
protected:
    fakes::BuildingTestWorld world_;
};

// The whole menu name is compared without regard to case: "NONE" blocks selection, while "None2"
// and even an empty name do not.
TEST_F(BuildingQueriesTest, AMenuOfNoneCannotBeSelected) {
    for (const auto& [menu, selectable] : std::vector<std::pair<const char*, bool>>{
             {"None", false}, {"none", false}, {"NONE", false}, {"BarMenu", true}, {"None2", true}, {"", true}}) {
        world_.params->buildings[fakes::kBar].menu = menu;
        EXPECT_EQ(world_.Make("bar").IsSelectable(), selectable) << menu;
    }
}

TEST_F(BuildingQueriesTest, AreaAccessOpensAndClosesBothAreasAndTellsEveryone) {
    object::Grid& grid = *world_.objects.grid;
    // Both kinds get an area with index 0, so the post's single influence_area of 0 names the
    // beach and the sea area alike.
    grid.AddBeachArea({});
    grid.AddSeaArea({});
    fakes::BorrowedWorldParts parts(world_);
    Building& post = world_.Make("bar");
    Building& other = world_.Make("stall");
    const std::int32_t guest = world_.MakeObject(3, "guest").id;
    world_.MakeObject(7, "cleaner");
    post.influence_area = 0;
    struct Case {
        std::int32_t mode;
        bool beach_open;
        bool sea_open;
        std::int32_t flags;
    };
    // Mode 1 opens the beach alone, 2 closes both and 0 opens both. The unlisted mode 7 also opens
    // both, but its message to the guest carries flag 0 where mode 0 sends 1. Mode 0 comes after
    // 2, so it has to reopen areas that are closed.
    for (const Case& c : {Case{1, true, false, 0}, Case{2, false, false, 0}, Case{0, true, true, 1},
                          Case{7, true, true, 0}}) {
        SCOPED_TRACE(c.mode);
        // Drops what is already in the trace, so that the check below sees the messages of this
        // one call.
        fakes::TakeTrace();
        post.SetAreaAccess(c.mode);
        EXPECT_EQ(grid.IsAreaOpen(object::kBeachAreaKind, 0), c.beach_open);
        EXPECT_EQ(grid.IsAreaOpen(object::kSeaAreaKind, 0), c.sea_open);
        // Mode 3 matches no state of the two areas, so it is expected to be false in every case.
        for (std::int32_t mode = 0; mode <= 3; ++mode) {
            const bool in_mode = (mode == 0 && c.beach_open && c.sea_open) ||
                                 (mode == 1 && c.beach_open && !c.sea_open) ||
                                 (mode == 2 && !c.beach_open && !c.sea_open);
            EXPECT_EQ(post.IsAreaAccess(mode), in_mode) << "mode " << mode;
        }
        // The match is exact: the guest gets message 75, both buildings get 47, the sending post
        // included, and the cleaner gets nothing.
        EXPECT_THAT(fakes::TakeTrace(true),
                    ElementsAre(At(75, guest, c.flags, 0, -1.0f, 0.0f, post.id), At(47, post.id, 0, 0, -1.0f, 0.0f, post.id),
                                At(47, other.id, 0, 0, -1.0f, 0.0f, post.id)));
    }
    // The script's "STAFF_BEACH_OPEN" sets the access to the negation of its value.
    for (const auto& [value, beach_open, sea_open] : {std::tuple{1, true, true}, std::tuple{0, true, false},
                                                      std::tuple{5, true, true}}) {
        const std::int32_t word = value;
        // The negation is logical: 1 and 5 both become mode 0, which opens both areas, and 0
        // becomes mode 1, the beach alone. Mode 2 cannot be reached this way.
        post.SetVariable("STAFF_BEACH_OPEN", &word);
        EXPECT_EQ(grid.IsAreaOpen(object::kBeachAreaKind, 0), beach_open) << value;
        EXPECT_EQ(grid.IsAreaOpen(object::kSeaAreaKind, 0), sea_open) << value;
    }
    fakes::TakeTrace();
    // Without an area nothing is asked of the grid and nobody is told.
    other.influence_area = -1;
    // The value 5 above left both areas open, so mode 0 would hold if an area of -1 were taken for
    // area 0.
    for (std::int32_t mode = 0; mode <= 2; ++mode) {
        EXPECT_FALSE(other.IsAreaAccess(mode));
    }
    other.SetAreaAccess(2);
    EXPECT_TRUE(grid.IsAreaOpen(object::kBeachAreaKind, 0));
    EXPECT_TRUE(fakes::TakeTrace().empty());
}

TEST_F(BuildingQueriesTest, PointsWhereGuestsMeetTheBuilding) {
    // The length must be in the definition before CreateQueue lays out the points.
    world_.params->buildings[fakes::kBar].max_queue = 3;
    Building& bar = world_.Make("bar", 10, 12);
    bar.SetServePoint({100.0f, 200.0f, 3.0f});
    EXPECT_EQ(bar.GetServePosition(), (object::WorldPoint{100.0f, 200.0f, 3.0f}));
    EXPECT_EQ(bar.GetQueueTailPosition(), (object::WorldPoint{100.0f, 200.0f, 3.0f}));  // no queue yet
    bar.CreateQueue();
    // A queue of length 3 has 4 points, one more than the guests it holds.
    ASSERT_EQ(bar.queue->points().size(), 4u);
    const QueuePoint end = bar.queue->points().back();
    // Once a queue exists the answer is its last point even with nobody in it, and the height is 0
    // instead of the serve point's 3.
    EXPECT_EQ(bar.GetQueueTailPosition(), (object::WorldPoint{end.x, end.y, 0.0f}));

    ASSERT_EQ(bar.WalkPointCount(), 2);
    EXPECT_EQ(bar.GetWalkPoint(1), object::Grid::GetFootprintOffsetPoint(10, 12, 2, 3, 3.0f, 4.0f, 0));
    EXPECT_NE(bar.GetWalkPoint(0), bar.GetWalkPoint(1));
    // The two walk points have indices 0 and 1. Index 2, just past the end, and a negative one
    // fall back to the serve point.
    for (const std::int32_t outside : {2, -1, 100}) {
        EXPECT_EQ(bar.GetWalkPoint(outside), bar.serve_point) << outside;
    }
    bar.SetTopWorldPosition({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(bar.top_world_pos, (object::WorldPoint{1.0f, 2.0f, 3.0f}));
}

TEST_F(BuildingQueriesTest, TheObjectCoreAsksTheBuildings) {
    Building& bar = world_.Make("bar");
    bar.SetServePoint({5.0f, 6.0f, 0.0f});
    // The object core reaches buildings through this interface, so its answers must agree with the
    // building's own methods.
    const object::BuildingServices* answers = object::GetBuildingServices();
    ASSERT_NE(answers, nullptr);
    EXPECT_EQ(answers->Behaviour(bar), 22);
    EXPECT_EQ(answers->WalkPointCount(bar), 2);
    EXPECT_EQ(answers->GetWalkPoint(bar, 1), bar.GetWalkPoint(1));
    EXPECT_EQ(answers->GetServePosition(bar), bar.serve_point);
    // This bar has no queue, so the tail falls back to the serve point.
    EXPECT_EQ(answers->GetQueueTailPosition(bar), bar.serve_point);
    // The entrance is optional and stays empty until SetEntrancePoint is called.
    EXPECT_EQ(answers->EntrancePoint(bar), std::nullopt);
    bar.SetEntrancePoint({7.0f, 8.0f, 0.0f});
    EXPECT_EQ(answers->EntrancePoint(bar), (object::WorldPoint{7.0f, 8.0f, 0.0f}));
    // An object that is not a building gets an empty answer, not a default behaviour.
    EXPECT_EQ(answers->Behaviour(world_.MakeObject(5, "table")), std::nullopt);
}

TEST_F(BuildingQueriesTest, MeanIntensitiesOverTheSlots) {
    content::BuildingDefinition& stall = world_.params->buildings[fakes::kStall];
    stall.commodity_count = 3;
    // The first number of a pair is the male intensity and the second the female: 1 + 2 + 0.5 =
    // 3.5 and 1 + 2 + 4 = 7, each divided by the 3 slots.
    stall.commodity_intensities[0] = {1.0f, 1.0f};
    stall.commodity_intensities[1] = {2.0f, 2.0f};
    stall.commodity_intensities[2] = {0.5f, 4.0f};
    Building& three = world_.Make("stall");
    EXPECT_EQ(three.GetAverageFemaleIntensity(), 7.0 / 3.0);
    EXPECT_EQ(three.GetAverageMaleIntensity(), 3.5 / 3.0);
    Building& none = world_.Make("hire");
    // With nothing to average the mean is 0.0 and not the NaN that 0 / 0 would give.
    EXPECT_EQ(none.GetAverageMaleIntensity(), 0.0);
    EXPECT_EQ(none.GetAverageFemaleIntensity(), 0.0);
}

TEST_F(BuildingQueriesTest, BeerSettings) {
    Building& bar = world_.Make("bar");  // slot 1 sells "Beer"; catalogue beer 0 is served
    ASSERT_EQ(bar.beer, 0);
    // A price that SetBeerType would overwrite, so a needless change of beer shows up.
    bar.commodity_price[1] = 9.0f;
    bar.SetBeerType(0);  // the beer already served: nothing changes
    EXPECT_EQ(bar.commodity_price[1], 9.0f);
    bar.SetBeerType(1);
    EXPECT_EQ(bar.commodity_price[1], 5.0f);
    // The cost follows the strength, here 0.5: 2.5 + 0.5 * 0.25 = 2.625. At strength 0.75 it
    // becomes 2.6875, which SetBeerStrength both stores in the slot and returns.
    EXPECT_EQ(bar.commodity_cost[1], static_cast<float>(2.5 + 0.5 * 0.25));
    EXPECT_EQ(bar.SetBeerStrength(0.75f), static_cast<float>(2.5 + 0.75 * 0.25));
    EXPECT_EQ(bar.commodity_cost[1], static_cast<float>(2.5 + 0.75 * 0.25));

    // Alcohol without a beer slot: only the beer and the strength change.
    Building& wine = world_.Make("wine_bar");
    // Copies taken beforehand, to compare all slots after the two setters.
    const auto prices = wine.commodity_price;
    const auto costs = wine.commodity_cost;
    wine.SetBeerType(1);
    EXPECT_EQ(wine.beer, 1);
    // The cost of 2.5625 is still worked out and returned, though no slot takes it.
    EXPECT_EQ(wine.SetBeerStrength(0.25f), static_cast<float>(2.5 + 0.25 * 0.25));
    EXPECT_EQ(wine.beer_strength, 0.25f);
    EXPECT_EQ(wine.commodity_price, prices);
    EXPECT_EQ(wine.commodity_cost, costs);
}

TEST_F(BuildingQueriesTest, SellingTheBuildingEmptiesItsQueueAndStartsTheDemolition) {
    world_.params->buildings[fakes::kBar].max_queue = 3;
    Building& bar = world_.Make("bar");
    bar.open_status = kOpen;
    bar.CreateQueue();
    // Passing false queues the guest without messages.
    bar.queue->Enqueue(31, 0, false);
    bar.queue->Enqueue(32, 1, false);
    object::Base& server = world_.MakeObject(6, "barman");
    bar.staff[0] = server.id;
    bar.male_staff = 1;
    bar.staff_busy[0] = true;
    fakes::TakeTrace();
    bar.ShutDown();
    EXPECT_EQ(bar.open_status, kClosed);
    EXPECT_TRUE(bar.queue->guests().empty());
    EXPECT_FALSE(server.visible);
    EXPECT_FALSE(bar.staff_busy[0]);
    // The guests are told first, in queue order, and the building's own message 3 comes last. The
    // 6 is the value ClearForClosing sends, as against 7 for a breakdown.
    EXPECT_THAT(fakes::TakeTrace(), ElementsAre(At(73, 31, 0, 6), At(73, 32, 0, 6), At(3, bar.id, 0, 2)));
}

TEST_F(BuildingQueriesTest, TheHarnessSetters) {
    Building& bar = world_.Make("bar");
    // Both flags start true because SetVisits clears the first and must leave the second.
    bar.called_cleaning = true;
    bar.urgent_cleaning = true;
    bar.SetVisits(30);
    EXPECT_EQ(bar.visits_since_cleaned, 30);
    EXPECT_FALSE(bar.called_cleaning);
    EXPECT_TRUE(bar.urgent_cleaning);
    bar.SetAllSlotPrices(1.25f);
    EXPECT_THAT(bar.commodity_price, ::testing::Each(1.25f));
    bar.SetAge(12);
    EXPECT_EQ(bar.age, 12);
    bar.open_status = kClosed;
    EXPECT_FALSE(bar.IsOpen());
    bar.open_status = kOpen;
    EXPECT_TRUE(bar.IsOpen());
}

TEST_F(BuildingQueriesTest, SelectingOpensTheJobDialogOrTheBuildingsOwn) {
    fakes::FakeBuildingConstruction construction;
    // The fakes are locals of this test, so the old services are kept and put back at the end,
    // before the fakes are destroyed.
    BuildingConstruction* old_construction = SetBuildingConstruction(&construction);
    fakes::FakeBuildingSelection gui;
    BuildingSelection* old_gui = SetBuildingSelection(&gui);
    world_.params->buildings[fakes::kBar].menu = "BarMenu";
    Building& bar = world_.Make("bar");
    struct Case {
        bool building;
        bool demolishing;
        const char* dialog;
        std::int32_t level;
    };
    // A build job wins over a demolition job when the building has both. Either job's dialog sets
    // select level 1; the building's own menu sets level 2.
    for (const Case& c : {Case{true, false, "ConstructBuilding", 1}, Case{false, true, "DemolishBuilding", 1},
                          Case{true, true, "ConstructBuilding", 1}, Case{false, false, "BarMenu", 2}}) {
        SCOPED_TRACE(c.dialog);
        // One fake serves all cases, so the jobs of the case before have to go first.
        construction.build_jobs.clear();
        construction.demolish_jobs.clear();
        if (c.building) {
            construction.build_jobs.insert(bar.id);
        }
        if (c.demolishing) {
            construction.demolish_jobs.insert(bar.id);
        }
        // The first argument asks for the dialog and the second for centring the view. With the
        // second false the view stays put, as the checks after the loop confirm.
        bar.OnSelect(true, false);
        ASSERT_FALSE(gui.dialogs.empty());
        EXPECT_EQ(gui.dialogs.back(), (std::pair<std::string, std::int32_t>{c.dialog, bar.id}));
        EXPECT_EQ(bar.select_level, c.level);
    }
    EXPECT_TRUE(gui.targets.empty());
    EXPECT_EQ(gui.resets, 0);

    // Centring: (1000.6, 2000.4) rounds to (1001, 2000); half the screen at zoom 2 is (200, 150).
    bar.SetPositionXYZ(1000.6f, 2000.4f, 0.0f);
    const std::size_t dialogs = gui.dialogs.size();
    bar.OnSelect(false, true);
    EXPECT_EQ(gui.dialogs.size(), dialogs);
    // The target is the rounded position less half the screen: 1001 - 200 = 801 and 2000 - 150 =
    // 1850.
    EXPECT_THAT(gui.targets, ElementsAre(std::pair<std::int32_t, std::int32_t>{801, 1850}));
    EXPECT_EQ(gui.resets, 1);
    EXPECT_EQ(gui.stops, 1);

    SetBuildingSelection(old_gui);
    SetBuildingConstruction(old_construction);
}

}  // namespace
}  // namespace tdm::building
