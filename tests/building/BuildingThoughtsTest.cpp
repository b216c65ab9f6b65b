// A building's thoughts: newest first, at most eight, removed by thinker,
// looked up by position, and the harness's fixture that fills them.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "building/Building.h"
#include "building/fakes/BuildingTestWorld.h"
#include "foundation/Counter.h"

namespace tdm::building {
namespace {

// Fills buildings with thoughts and compares the thinkers' ids in list order, which shows in one
// check what was added, dropped or removed. Thoughts arrive through AddThought, which puts them at
// the front and drops the oldest past eight, or through the counter's driver, which can go around
// that limit.
std::vector<std::int32_t> Thinkers(const Building& building) {
    std::vector<std::int32_t> ids;
    for (const auto& thought : building.thoughts) {
        ids.push_back(thought->guest);
    }
    return ids;
}

TEST(BuildingThoughtsTest, NewestFirstAtMostEight) {
    fakes::BuildingTestWorld world;
    Building& bar = world.Make("bar");
    for (std::int32_t i = 1; i <= 9; ++i) {
        // The ninth thought pushes out thinker 1 and has an empty text, which must be stored like
        // any other.
        bar.AddThought(i == 9 ? u"" : u"closed again", i);
    }
    EXPECT_THAT(Thinkers(bar), ::testing::ElementsAre(9, 8, 7, 6, 5, 4, 3, 2));
    EXPECT_EQ(bar.thoughts.front()->text, u"");
    EXPECT_EQ(bar.thoughts.back()->text, u"closed again");

    struct Case {
        std::int32_t index;
        std::int32_t thinker;
    };
    // Index 8 is the first past the end. An index outside the list gives 0 instead of failing.
    for (const Case& c : {Case{0, 9}, Case{7, 2}, Case{8, 0}, Case{-1, 0}, Case{1000, 0}}) {
        EXPECT_EQ(bar.GetThoughtObjectId(c.index), c.thinker) << "index " << c.index;
    }
}

TEST(BuildingThoughtsTest, RemovingAThinkerKeepsTheOthersInOrder) {
    fakes::BuildingTestWorld world;
    Building& bar = world.Make("bar");
    // Thinker 5 appears at the oldest end and between others, so removal has to handle separate
    // matches. With the thought added below there are seven, so the limit drops none.
    for (const std::int32_t thinker : {5, 6, 5, 7, 5, 8}) {
        bar.AddThought(u"the beach is closed", thinker);
    }
    const std::u16string text = u"a copy";
    bar.AddThought(text, 9);
    bar.RemoveThoughtsOf(5);
    EXPECT_THAT(Thinkers(bar), ::testing::ElementsAre(9, 8, 7, 6));
    EXPECT_EQ(bar.thoughts.front()->text, u"a copy");
    bar.RemoveThoughtsOf(42);
    EXPECT_EQ(bar.thoughts.size(), 4u);
}

TEST(BuildingThoughtsTest, TheFixtureFillsEveryBuilding) {
    fakes::BuildingTestWorld world;
    Building& bar = world.Make("bar");
    Building& stall = world.Make("stall");
    InstallBuildingClass();
    foundation::Counter* fixture = foundation::FindCounter("objects.building-serial-thought-fixture");
    ASSERT_NE(fixture, nullptr);
    ASSERT_NE(fixture->driver, nullptr);

    // The tenth thought ends in j and has guest 109, so the eight that remain run from c to j. The
    // stall's letters are one ahead.
    fixture->driver(10);  // through AddThought: the last eight remain
    ASSERT_EQ(bar.thoughts.size(), 8u);
    EXPECT_EQ(bar.thoughts.front()->text, u"fixture thoughtj");
    EXPECT_EQ(bar.thoughts.front()->guest, 109);
    EXPECT_EQ(bar.thoughts.back()->text, u"fixture thoughtc");
    EXPECT_EQ(stall.thoughts.front()->text, u"fixture thoughtk");
    EXPECT_EQ(stall.thoughts[4]->text, u"fixture thoughtg!");

    // The 16 new thoughts join the 8 already there.
    fixture->driver(16);  // straight to the front, past the limit
    EXPECT_EQ(bar.thoughts.size(), 24u);
    EXPECT_EQ(bar.thoughts.front()->text, u"fixture thoughtp!");
    EXPECT_EQ(bar.thoughts.front()->guest, 115);
}

}  // namespace
}  // namespace tdm::building
