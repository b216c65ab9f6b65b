// The buildings' random draws from seed 1 and their day rolls against their
// python3 transcription (tests/fixtures/building_draws.py): a beach hut's
// lounger tiles on a patterned beach, the delays of a message to an
// audience, the draws of buildings constructed one after another, and a
// hundred new days of a working building.
#include <bit>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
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

// The tests run building code and compare what it did with a text file read through Open, floats
// bit for bit. Where random draws matter, the generator is seeded after the set-up, so the first
// draw of the code under test is the first after the seed. Draws are then taken in a fixed order,
// and one too many or too few shifts those behind it. A file that cannot be opened yields no
// lines, which is why three of the tests also check how many entries they read.
std::ifstream Open(const char* name) { return std::ifstream(std::string(TDM_BUILDING_DRAWS_DIR) + "/" + name); }

// Writes the float's bit pattern as eight hex digits, so two values match only if they are
// identical: 1.0f gives 3f800000, and 0.0f and -0.0f differ.
std::string Hex(float value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", std::bit_cast<std::uint32_t>(value));
    return text;
}

// The inverse of Hex, 3f800000 giving 1.0f. Inputs reach the building without any decimal
// rounding.
float FromHex(const std::string& hex) {
    return std::bit_cast<float>(static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16)));
}

TEST(BuildingDrawsModelTest, LoungerTilesFromSeedOne) {
    fakes::BuildingTestWorld world;
    fakes::AddStaffCatalog(*world.params);
    object::Grid& grid = *world.objects.grid;
    for (std::uint32_t c = 0; c < grid.width(); ++c) {
        for (std::uint32_t r = 0; r < grid.height(); ++r) {
            // Clears the flag where the sum is a multiple of 13: tile (1, 2) gives 31 + 34 = 65
            // and stays 0x0, tile (1, 0) gives 31 and gets 0x2. The expected tiles hold only for
            // this pattern.
            grid.CellAt(c, r).flags = (31 * c + 17 * r) % 13 != 0 ? 0x2u : 0x0u;
        }
    }
    Building& hut = world.Make("lounger_hut", 40, 40);
    // Seeded after Make, because constructing a building draws too.
    foundation::GameSrand(1);
    const std::uint64_t before = foundation::GameRandCalls();
    hut.PlaceLoungers();
    std::ifstream in = Open("loungers.txt");
    std::string word;
    std::uint64_t draws = 0;
    in >> word >> draws;
    // The number of draws is compared as well as the tiles, which catches a surplus draw that
    // happens to leave the tiles unchanged.
    EXPECT_EQ(foundation::GameRandCalls() - before, draws);
    std::vector<std::pair<std::int32_t, std::int32_t>> expected;
    for (std::int32_t column = 0, row = 0; in >> column >> row;) {
        expected.emplace_back(column, row);
    }
    // Has to stop the test on a mismatch, since the loop below indexes creations by the expected
    // count.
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
    // Ids 100 to 111, so the receiver check below also proves that the messages go out in the
    // order the guests were added.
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
        // Exact equality on purpose: the file holds the float's bits, so the delay must be rounded
        // in the same way too.
        EXPECT_EQ(posted[i].delay, expected) << i;
        EXPECT_EQ(posted[i].message.receiver, 100 + static_cast<std::int32_t>(i));
    }
    EXPECT_EQ(i, 12u);
}

TEST(BuildingDrawsModelTest, ConstructionDrawsFromSeedOne) {
    fakes::BuildingTestWorld world;
    // Seeded once for the whole loop. Each building continues where the draws of the one before it
    // stopped.
    foundation::GameSrand(1);
    std::ifstream in = Open("construction.txt");
    std::size_t count = 0;
    for (std::string line; std::getline(in, line); ++count) {
        const auto bar = std::make_unique<Building>("bar");
        const std::string drawn = std::to_string(bar->repair_interval) + " " + Hex(bar->lights_on) + " " +
                                  Hex(bar->lights_off);
        EXPECT_EQ(drawn, line) << "building " << count;
    }
    EXPECT_EQ(count, 12u);
}

// The profit history, its average over min(age, 64) days and the slots'
// daily factors after the rolls of ages 1, 64 and 100.
TEST(BuildingDrawsModelTest, DayRollsAtAgesOneSixtyFourAndAHundred) {
    fakes::BuildingTestWorld world;
    content::BuildingDefinition& def = world.params->buildings[world.params->GetBuildingId("bar")];
    def.commodity_count = 0;  // the slots come from the file
    std::ifstream in = Open("days.txt");
    std::unique_ptr<Building> bar;
    std::size_t ages = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string word;
        fields >> word;
        if (word == "slot") {
            ASSERT_EQ(bar, nullptr) << "slot lines come first";
            // The count doubles as the next free index: the first slot line fills slot 0 and
            // leaves the count at 1.
            const auto slot = static_cast<std::size_t>(def.commodity_count++);
            std::string male, female, intensity_factor, price_factor;
            fields >> male >> female >> intensity_factor >> price_factor;
            def.commodity_ids[slot] = 0;
            def.commodity_intensities[slot] = {FromHex(male), FromHex(female)};
            def.daily_intensity_factors[slot] = FromHex(intensity_factor);
            def.daily_price_factors[slot] = FromHex(price_factor);
            continue;
        }
        // Constructed at the first line that is not a slot, when the definition already holds its
        // slots.
        if (bar == nullptr) {
            bar = std::make_unique<Building>("bar");
            bar->SetState(states::kWorking);
        }
        if (word == "day") {
            std::string day, profit;
            fields >> day >> profit;
            // The day's profit must be in place before RollDay, which moves it into the history.
            bar->profit_today = FromHex(profit);
            ASSERT_TRUE(bar->RollDay());
        } else if (word == "age") {
            // Rebuilds the file's line from the building itself, its age included, so a wrong
            // number of rolls shows up as well.
            std::string answer = "age " + std::to_string(bar->age) + " " + Hex(bar->average_profit);
            for (const float profit : bar->profit_history) {
                answer += " " + Hex(profit);
            }
            for (std::int32_t slot = 0; slot < def.commodity_count; ++slot) {
                const auto i = static_cast<std::size_t>(slot);
                answer += " " + Hex(bar->commodity_intensity[i][0]) + " " + Hex(bar->commodity_intensity[i][1]) +
                          " " + Hex(bar->commodity_price_factor[i]);
            }
            EXPECT_EQ(answer, line);
            ++ages;
        }
    }
    EXPECT_EQ(ages, 3u);
}

}  // namespace
}  // namespace tdm::building
