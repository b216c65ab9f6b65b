// How the map conversion reads the scenario parameter files: which files are
// parameter files, and the text, path and number values of their keys (the
// last line of a key wins, keys compared without letter case; only a
// double-quoted value is a text, only a number a number).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "convert/graphics/KeyValueLines.h"

namespace tdm::convert::maps {

// The folder of the scenario parameter files, and their read limit.
inline constexpr std::string_view kScenarioFolder = "Data/Scenario";
inline constexpr std::string_view kBuildingListPath = "Data/Script/BuildingList.lde";
inline constexpr std::uint64_t kParameterFileLimit = 1048576;

// The scenario key of a file name whose extension after its last "." is
// ".pis" in any letter case and that has a name before it: that name,
// lowered. Empty optional for any other name.
[[nodiscard]] std::optional<std::string> ScenarioKeyOfFileName(std::string_view name);

// The double-quoted text of the key's line, else empty.
[[nodiscard]] std::string ParameterText(std::span<const KeyValueLine> lines, std::string_view name);

// ParameterText with backslashes turned into "/" and A-Z lowered.
[[nodiscard]] std::string ParameterPath(std::span<const KeyValueLine> lines, std::string_view name);

// The number of the key's line, else `fallback`.
[[nodiscard]] float ParameterNumber(std::span<const KeyValueLine> lines, std::string_view name, float fallback);

// The world script's path: the "WORLD_SCRIPT" path with its last four
// characters replaced by ".lde"; empty when it has fewer than four.
[[nodiscard]] std::string WorldScriptPath(std::span<const KeyValueLine> lines);

}  // namespace tdm::convert::maps
