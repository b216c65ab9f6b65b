// Two of the buildings' random draws from seed 1 against their python3
// transcription (tests/fixtures/building_draws.py): a beach hut's lounger
// tiles on a patterned beach, and the delays of a message to an audience.
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "building/Building.h"
#include "building/BuildingEvents.h"
#include "building/fakes/BuildingStaffCatalog.h"
#include "building/fakes/BuildingTestWorld.h"
#include "foundation/GameRandom.h"
#include "object/Grid.h"

namespace tdm::building {
namespace {

std::ifstream Open(const char* name) { return std::ifstream(std::string(TDM_BUILDING_DRAWS_DIR) + "/" + name); }

TEST(BuildingDrawsModelTest, LoungerTilesFromSeedOne) {
    fakes::BuildingTestWorld world;
    fakes::AddStaffCatalog(*world.params);
    object::Grid& grid = *world.objects.grid;
    for (std::uint32_t c = 0; c < grid.width(); ++c) {
        for (std::uint32_t r = 0; r < grid.height(); ++r) {
            grid.CellAt(c, r).flags = (31 * c + 17 * r) % 13 != 0 ? 0x2u : 0x0u;
        }
    }
    Building& hut = world.Make("lounger_hut", 40, 40);
    foundation::GameSrand(1);
    const std::uint64_t before = foundation::GameRandCalls();
    hut.PlaceLoungers();
    std::ifstream in = Open("loungers.txt");
    std::string word;
    std::uint64_t draws = 0;
    in >> word >> draws;
    EXPECT_EQ(foundation::GameRandCalls() - before, draws);
    std::vector<std::pair<std::int32_t, std::int32_t>> expected;
    for (std::int32_t column = 0, row = 0; in >> column >> row;) {
        expected.emplace_back(column, row);
    }
    ASSERT_EQ(world.clock.creations.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto lounger = world.clock.creations[i].As<world::SceneryCreation>();
        EXPECT_EQ(lounger.column, expected[i].first) << i;
        EXPECT_EQ(lounger.row, expected[i].second) << i;
    }
}

TEST(BuildingDrawsModelTest, AudienceDelaysFromSeedOne) {
    fakes::BuildingTestWorld world;
    BuildingEvents events;
    events.Init(7);
    for (std::int32_t guest = 0; guest < 12; ++guest) {
        events.AddAudience(100 + guest);
    }
    object::Message message;
    message.type = 90;
    foundation::GameSrand(1);
    events.MessageAudience(message, 2.0f);
    const std::vector<fakes::PostedMessage> posted = fakes::BuildingTestWorld::TakePosted();
    std::ifstream in = Open("audience.txt");
    std::size_t i = 0;
    for (std::string hex; in >> hex; ++i) {
        ASSERT_LT(i, posted.size());
        const auto value = static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16));
        float expected = 0.0f;
        std::memcpy(&expected, &value, sizeof expected);
        EXPECT_EQ(posted[i].delay, expected) << i;
        EXPECT_EQ(posted[i].message.receiver, 100 + static_cast<std::int32_t>(i));
    }
    EXPECT_EQ(i, 12u);
}

}  // namespace
}  // namespace tdm::building
