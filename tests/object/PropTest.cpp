/*
 * Checks a Prop's footprint in the grid, its message handling, its job flags, its operation count
 * and the AsProp cast. Props are made through the object factories of a fake world, which the
 * fixture points at StateProp before any test body creates one. Positioning a prop lists it in its
 * own tile, and registering its footprint adds the other tiles; the tests read the result back
 * from the grid cells.
 */
#include "object/Prop.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "foundation/Counter.h"
#include "object/GridGeometry.h"
#include "object/ObjectCounters.h"
#include "object/fakes/ObjectWorld.h"

namespace tdm::object {
namespace {

// Accepts every state and records each one entered, so a test can tell a message that changed the
// state from one that was dropped.
class StateProp : public Prop {
public:
    explicit StateProp(const char* name) : Prop(name) {}
    bool HasState(std::uint32_t) override { return true; }
    bool OnEnterState(std::uint32_t s) override {
        entered.push_back(s);
        return true;
    }
    bool OnExitState() override { return true; }
    std::vector<std::uint32_t> entered;
    static std::unique_ptr<Base> Make(const char* name) { return std::make_unique<StateProp>(name); }
};

class PropTest : public ::testing::Test {
protected:
    PropTest() {
        // Runs again for each test, so the last test's swap of the scenery factory does not reach
        // another one.
        SetObjectFactory(kSceneryClass, &StateProp::Make);
        SetObjectFactory(kBuildingClass, &StateProp::Make);
    }
    StateProp& NewProp(std::uint8_t class_id = kSceneryClass) { return world_.Create<StateProp>(class_id, "Bench"); }
    // Every cell of the grid that lists the id, with how often it does.
    std::map<std::uint64_t, int> CellsListing(std::int32_t id) const {
        std::map<std::uint64_t, int> found;
        for (std::uint32_t row = 0; row < world_.grid->height(); ++row) {
            for (std::uint32_t column = 0; column < world_.grid->width(); ++column) {
                const auto& ids = world_.grid->CellAt(column, row).objects;
                const auto n = std::count(ids.begin(), ids.end(), id);
                // Cells that do not list the id are left out, so comparing the whole map also
                // catches a listing in a cell where none belongs.
                if (n > 0) {
                    found[PackTile({column, row})] = static_cast<int>(n);
                }
            }
        }
        return found;
    }

    fakes::ObjectWorld world_;
};

TEST_F(PropTest, FootprintCellsAreWalkedRowByRowWithoutTheOwnTile) {
    const struct {
        std::uint8_t w, h;
        TileCoord own;
        int calls;
    } cases[] = {
        {0, 5, {40, 40}, 1},   // no rows: nothing
        {3, 0, {40, 40}, 1},   // rows without cells: nothing
        {1, 1, {40, 40}, 1},   // only the own tile, which SetPosition keeps
        {2, 3, {40, 40}, 1},
        {3, 2, {41, 41}, 1},   // an odd row of the staggered grid
        {2, 2, {0, 0}, 1},     // walks off the grid's corner and wraps
        {2, 2, {127, 1}, 1},
        {2, 3, {40, 40}, 2},   // a second call lists every cell twice
    };
    const std::uint32_t width = world_.grid->width();
    const std::uint32_t height = world_.grid->height();
    for (const auto& c : cases) {
        StateProp& prop = NewProp();
        const WorldPoint centre = world_.grid->TileCentrePoint(c.own.column, c.own.row);
        prop.SetPosition(centre.x, centre.y, 0.0f);
        // The expected map starts from this tile, so the centre point must lead back to it before
        // the rest means anything.
        ASSERT_EQ(prop.GetTile(), c.own);
        prop.SetGridWidth(c.w);
        prop.SetGridHeight(c.h);
        for (int i = 0; i < c.calls; ++i) {
            prop.RegisterFootprintCells();
        }

        std::map<std::uint64_t, int> expected{{PackTile(c.own), 1}};  // from SetPosition
        TileCoord row_start = c.own;
        // The width counts rows, each starting one step up-left of the last, and the height counts
        // the cells along a row, going up-right. For 2 by 3 that is two rows of three cells, and
        // the first cell of the first row is the own tile.
        for (int r = 0; r < c.w; ++r) {
            TileCoord tile = row_start;
            for (int k = 0; k < c.h; ++k) {
                if (!(tile == c.own)) {
                    expected[PackTile(tile)] += c.calls;
                }
                tile = StepUpRight(width, height, tile);
            }
            row_start = StepUpLeft(width, height, row_start);
        }
        // The casts matter for the message: a std::uint8_t would print as a character, not a
        // number.
        EXPECT_EQ(CellsListing(prop.id), expected) << int(c.w) << "x" << int(c.h) << " at " << c.own.column << ","
                                                   << c.own.row;
        // Checks the expected map itself by plain arithmetic. For 2 by 3 there are 6 - 1 = 5 other
        // cells, so one call gives 1 + 5 = 6 listings and two calls give 1 + 10 = 11. Had the walk
        // wrapped back onto the own tile, the sum would fall short.
        const int others = c.w > 0 && c.h > 0 ? c.w * c.h - 1 : 0;
        int listed = 0;
        for (const auto& [tile, n] : expected) {
            listed += n;
        }
        EXPECT_EQ(listed, 1 + others * c.calls);
        world_.manager->DestroyObject(prop.id);
    }
}

TEST_F(PropTest, MessagesAndUpdate) {
    StateProp& prop = NewProp();
    Message swallowed;
    swallowed.type = kPropSwallowedMessage;
    // The same data as in the state change below, so an empty list shows that the type alone
    // stopped it.
    swallowed.data = 2;
    EXPECT_FALSE(prop.ReceiveMessage(swallowed));
    EXPECT_TRUE(prop.entered.empty());

    Message change;
    change.type = kChangeState;
    change.data = 2;
    EXPECT_TRUE(prop.ReceiveMessage(change));
    EXPECT_EQ(prop.state, 2u);
    EXPECT_EQ(prop.entered, std::vector<std::uint32_t>{2});

    Message owner;
    owner.type = kChangeOwner;
    owner.data = 7;
    EXPECT_TRUE(prop.ReceiveMessage(owner));
    EXPECT_EQ(prop.owner, 7);

    Message other;
    other.type = 50;
    EXPECT_FALSE(prop.ReceiveMessage(other));

    prop.debug_break = true;
    EXPECT_TRUE(prop.Update());
    // Update clears the flag and still returns true.
    EXPECT_FALSE(prop.debug_break);
}

TEST_F(PropTest, StateFourCountsAsBothJobsTaken) {
    const struct {
        std::uint32_t state;
        bool cleaner, mechanic;
        bool cleaning_assigned, repair_assigned;
    } cases[] = {
        {0, false, false, false, false}, {4, false, false, true, true}, {0, true, false, true, false},
        {0, false, true, false, true},   {3, true, true, true, true},   {5, false, false, false, false},
    };
    // A job counts as taken when its own flag is set or the state is 4. States 3 and 5 on either
    // side add nothing: 5 with both flags off gives false twice.
    for (const auto& c : cases) {
        StateProp& prop = NewProp();
        prop.SetState(c.state);
        prop.SetCleaningAssigned(c.cleaner);
        prop.SetRepairAssigned(c.mechanic);
        EXPECT_EQ(prop.IsCleaningAssigned(), c.cleaning_assigned) << c.state << c.cleaner << c.mechanic;
        EXPECT_EQ(prop.IsRepairAssigned(), c.repair_assigned) << c.state << c.cleaner << c.mechanic;
    }
}

TEST_F(PropTest, ANewPropHasEveryFieldClearAndCountsItsOperations) {
    foundation::Counter* counter = foundation::FindCounter(counters::kStaticObject);
    ASSERT_NE(counter, nullptr);
    // Read before the prop is made, because creation counts too. Only the difference is compared,
    // as other tests may already have raised the counter.
    const auto before = counter->calls.load();
    StateProp& prop = NewProp(kBuildingClass);
    EXPECT_EQ(prop.grid_w + prop.grid_h, 0);
    EXPECT_FALSE(prop.cleaner_claimed || prop.mechanic_claimed || prop.called_cleaning || prop.called_repairing ||
                 prop.urgent_cleaning || prop.urgent_repairing);
    prop.Update();
    prop.IsRepairAssigned();
    prop.SetRepairOrdered(true);
    prop.RegisterFootprintCells();  // counts nothing
    // The four are the creation, Update, IsRepairAssigned and SetRepairOrdered.
    EXPECT_EQ(counter->calls.load() - before, 4u);
    EXPECT_TRUE(prop.urgent_repairing);
}

TEST_F(PropTest, OnlySceneryAndBuildingPropsAreProps) {
    StateProp& scenery = NewProp(kSceneryClass);
    StateProp& building = NewProp(kBuildingClass);
    Base& guest = world_.Create(kGuestClass);
    // This object has the type of a prop but the wrong class id. The plain object at the end is
    // the opposite case, so AsProp must check both the class id and the real type.
    SetObjectFactory(5, &StateProp::Make);
    Base& furniture_class_five = world_.Create(5);
    EXPECT_EQ(AsProp(&scenery), &scenery);
    EXPECT_EQ(AsProp(&building), &building);
    EXPECT_EQ(AsProp(&guest), nullptr);
    EXPECT_EQ(AsProp(&furniture_class_five), nullptr);
    EXPECT_EQ(AsProp(nullptr), nullptr);
    // An object of class 1 that is not a prop.
    SetObjectFactory(kSceneryClass, &fakes::FakeObject::Make);
    Base& plain = world_.Create(kSceneryClass);
    EXPECT_EQ(AsProp(&plain), nullptr);
}

}  // namespace
}  // namespace tdm::object
