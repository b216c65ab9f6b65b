// Path texts written in the original game's scenario parameter files.
//
// The parameter files spell their paths Windows-style and in any case
// ("Data\Maps\Island1.map", "DATA\SCRIPT\BuildingList.pis"). Every step that
// reads them (maps, scenarios) compares and looks them up in one normal form,
// so a scenario document and the map it names agree on the map's key.
#pragma once

#include <string>
#include <string_view>

namespace tdm::convert {

// `text` with every backslash turned into "/" and A-Z lowered; nothing else
// changes (no "." or ".." is folded, no doubled "/" removed: looking such a
// path up with ResolveInstallPath finds nothing). Pure; any thread.
std::string NormalizeScenarioPath(std::string_view text);

}  // namespace tdm::convert
