/*
 * Builds path strings by plain concatenation from map keys and scenario names, without touching
 * the disk or checking the inserted parts.
 */
#include "content/scenario/LegacyScenarioPaths.h"

#include <stdexcept>

namespace tdm::content {

namespace {

constexpr std::string_view kScenarioRoot = "data/Scenario/";
constexpr std::string_view kSandboxPrefix = "sandbox";
constexpr std::string_view kWaterPrefix = "water/";

// Adds no separators of its own; each caller passes its slashes.
std::string Joined(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (const std::string_view part : parts) {
        text += part;
    }
    return text;
}

}  // namespace

std::string LegacyMapFilePath(std::string_view map, std::string_view suffix) {
    return Joined({kScenarioRoot, map, "/", map, suffix});
}

std::string LegacyScenarioStem(std::string_view name) {
    // Tested before the general rule, which would turn "sandbox3" into "scenarioandbox3" instead
    // of "sandscenario3".
    if (name.starts_with(kSandboxPrefix)) {
        return Joined({"sandscenario", name.substr(kSandboxPrefix.size())});
    }
    // The empty name needs its own case because substr(1) on it throws std::out_of_range; it gives
    // plain "scenario".
    return Joined({"scenario", name.empty() ? name : name.substr(1)});
}

std::string LegacyScriptPath(std::string_view name) {
    const std::string stem = LegacyScenarioStem(name);
    return Joined({kScenarioRoot, stem, "/", stem, ".lgc"});
}

std::string LegacyWaterAnimPath(std::string_view water_anim) {
    if (!water_anim.starts_with(kWaterPrefix)) {
        throw std::runtime_error(Joined({"water_anim ", water_anim, " is not water/<n>"}));
    }
    return Joined({"data/wateranims/WaterAnim", water_anim.substr(kWaterPrefix.size()), ".bin"});
}

}  // namespace tdm::content
