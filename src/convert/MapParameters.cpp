/*
 * Turns the already split lines of a parameter file into texts, paths and numbers. A key that is
 * absent and one whose value is of the wrong kind look alike to callers: both give the empty text
 * or the fallback.
 */
#include "convert/MapParameters.h"

#include "convert/source/ScenarioPath.h"
#include "foundation/AsciiCase.h"

namespace tdm::convert::maps {

std::optional<std::string> ScenarioKeyOfFileName(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    // Only the last dot counts: "Map.01.PIS" gives "map.01", while ".pis" alone has its dot at 0
    // and gives none.
    if (dot == std::string_view::npos || dot == 0 || foundation::AsciiLowerText(name.substr(dot)) != ".pis") {
        return std::nullopt;
    }
    return foundation::AsciiLowerText(name.substr(0, dot));
}

std::string ParameterText(std::span<const KeyValueLine> lines, std::string_view name) {
    const KeyValueLine* line = FindKeyValue(lines, name);
    return line != nullptr && line->has_string ? line->string : std::string();
}

std::string ParameterPath(std::span<const KeyValueLine> lines, std::string_view name) {
    return NormalizeScenarioPath(ParameterText(lines, name));
}

float ParameterNumber(std::span<const KeyValueLine> lines, std::string_view name, float fallback) {
    const KeyValueLine* line = FindKeyValue(lines, name);
    return line != nullptr && line->has_number ? line->number : fallback;
}

std::string WorldScriptPath(std::span<const KeyValueLine> lines) {
    std::string path = ParameterPath(lines, "WORLD_SCRIPT");
    if (path.size() < 4) {
        return {};
    }
    // The four characters are cut unseen, so "data/a.txt" becomes "data/a.lde".
    path.resize(path.size() - 4);
    return path + ".lde";
}

}  // namespace tdm::convert::maps
