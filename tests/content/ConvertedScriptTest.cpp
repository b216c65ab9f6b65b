// The first lines of converted scripts and the scenario ids of folder names.
#include "content/ConvertedScript.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tdm::content {
namespace {

TEST(ScriptFirstLineTest, NamesTheKindAndEndsWithOneLineFeed) {
    EXPECT_EQ(ScriptFirstLine(kObjectScript), "#tdm-script 1 object\n");
    EXPECT_EQ(ScriptFirstLine(kObjectScript).size(), 21u);
    EXPECT_EQ(ScriptFirstLine(kWorldScript), "#tdm-script 1 world\n");
    EXPECT_EQ(ScriptFirstLine(kWorldScript).size(), 20u);
    // Every kind but the object kind is a world script.
    EXPECT_EQ(ScriptFirstLine(7), ScriptFirstLine(kWorldScript));
}

TEST(ScenarioIdOfFolderTest, TakesBothPrefixesWithDigitsOnly) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"Scenario12", "s12"},
        {"SCENARIO1", "s1"},
        {"scenario007", "s007"},  // leading zeros stay
        {"SandScenario3", "sandbox3"},
        {"sandscenario01", "sandbox01"},
        {"Scenario", std::nullopt},
        {"SandScenario", std::nullopt},
        {"ScenarioA", std::nullopt},
        {"Scenario1a", std::nullopt},
        {"Scenario 1", std::nullopt},
        {"Scenario-1", std::nullopt},
        {"XScenario1", std::nullopt},
        {"Sand1", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [folder, id] : cases) {
        EXPECT_EQ(ScenarioIdOfFolder(folder), id) << folder;
    }
}

}  // namespace
}  // namespace tdm::content
