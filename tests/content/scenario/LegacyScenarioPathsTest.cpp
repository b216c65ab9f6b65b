/*
 * Checks how scenario names, map keys and water references turn into paths of the old data layout.
 * The tests compare strings and touch no files; a water reference of another form must raise
 * std::runtime_error.
 */
#include "content/scenario/LegacyScenarioPaths.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace tdm::content {
namespace {

TEST(LegacyScenarioPathsTest, StemsOfCampaignAndSandboxNames) {
    // A name that starts with sandbox keeps its tail after sandscenario; otherwise the first
    // character, whatever it is, gives way to scenario. So sandbo misses the prefix, loses its s
    // and becomes scenarioandbo, and an empty name gives plain scenario.
    const struct {
        const char* name;
        const char* stem;
    } cases[] = {
        {"s1", "scenario1"},          {"s12", "scenario12"}, {"sandbox", "sandscenario"},
        {"sandbox12", "sandscenario12"}, {"sandbo", "scenarioandbo"}, {"x", "scenario"},
        {"", "scenario"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LegacyScenarioStem(c.name), c.stem) << c.name;
    }
    EXPECT_EQ(LegacyScriptPath("sandbox3"), "data/Scenario/sandscenario3/sandscenario3.lgc");
}

TEST(LegacyScenarioPathsTest, MapFileSuffixFollowsTheKeyWithoutSeparator) {
    EXPECT_EQ(LegacyMapFilePath("island2", "height.tga"), "data/Scenario/island2/island2height.tga");
    EXPECT_EQ(LegacyMapFilePath("island2", "grid.dat"), "data/Scenario/island2/island2grid.dat");
    EXPECT_EQ(LegacyMapFilePath("island2", ".biz"), "data/Scenario/island2/island2.biz");
}

TEST(LegacyScenarioPathsTest, WaterAnimationsMustLieUnderWater) {
    EXPECT_EQ(LegacyWaterAnimPath("water/3"), "data/wateranims/WaterAnim3.bin");
    EXPECT_EQ(LegacyWaterAnimPath("water/"), "data/wateranims/WaterAnim.bin");
    // The prefix is matched with its slash and its case, though nothing need follow it.
    for (const char* bad : {"waves/1", "water", "Water/1", ""}) {
        try {
            (void)LegacyWaterAnimPath(bad);
            ADD_FAILURE() << bad << ": no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), std::string("water_anim ") + bad + " is not water/<n>");
        }
    }
}

}  // namespace
}  // namespace tdm::content
