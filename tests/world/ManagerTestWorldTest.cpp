#include "world/support/ManagerTestWorld.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "object/GridGeometry.h"

namespace tdm::world::testing {
namespace {

// The shared world is what every golden run of the managers meets: it must
// hold the described props, each listed in the grid cell under it, and the
// actors the managers count.
TEST(ManagerTestWorld, PopulatesTheDescribedPropsAndActors) {
    ManagerTestWorld world;
    world.Populate();
    ASSERT_EQ(world.props.size(), 40u);
    std::map<std::string, int> names;
    std::set<std::uint64_t> tiles;
    for (const std::int32_t id : world.props) {
        object::Prop* prop = world.PropOf(id);
        ASSERT_NE(prop, nullptr) << id;
        ++names[prop->name];
        const auto& cell = world.objects.grid->GetCellAtPoint(prop->pos.x, prop->pos.y).objects;
        EXPECT_EQ(std::count(cell.begin(), cell.end(), id), 1) << prop->name;
        tiles.insert(object::PackTile(prop->GetTile()));
    }
    EXPECT_EQ(tiles.size(), 40u);  // no two props share a tile
    EXPECT_EQ(names, (std::map<std::string, int>{{"Bench", 6},
                                                 {"Bin", 8},
                                                 {"IceStall", 4},
                                                 {"Lamp", 4},
                                                 {"Litter", 8},
                                                 {"Plant", 6},
                                                 {"Toilet", 4}}));
    EXPECT_EQ(world.fakes.scenery.plants.size(), 6u);
    const auto& m = *world.objects.manager;
    EXPECT_EQ(m.CountOfType(kCleanerClass), 2u);
    EXPECT_EQ(m.CountOfType(kMechanicClass), 2u);
    EXPECT_EQ(m.CountOfType(object::kGuestClass), 4u);
    EXPECT_EQ(m.GetBuildingsOfKind(kToiletBehaviour).size(), 4u);
}

// The fixture puts back what the game context held before it.
TEST(ManagerTestWorld, RestoresTheSlotsItReplaced) {
    fakes::FakeManagerWorld outer;
    ManagerWorld* const before = SetManagerWorld(&outer);
    {
        ManagerTestWorld world(false);
        EXPECT_EQ(GetManagerWorld(), &world.fakes.world);
        EXPECT_EQ(GetManagerGui(), nullptr);
    }
    EXPECT_EQ(GetManagerWorld(), &outer);
    EXPECT_EQ(GetManagerBuildings(), nullptr);
    SetManagerWorld(before);
}

}  // namespace
}  // namespace tdm::world::testing
