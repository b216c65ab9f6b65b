// The names and first lines of converted script files.
//
// The importer writes the original game's object scripts into the pack as
// scripts/object/<name>.obs and each scenario's world script as
// scenarios/<id>/world.wsc; every such file begins with a one-line header that
// names its kind. The game's script reader requires the same line, and the
// scenario ids are the ones the pack's scenario documents use. Pure
// functions, callable from any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tdm::content {

// Script kinds: 0 object script, 1 world script.
inline constexpr int kObjectScript = 0;
inline constexpr int kWorldScript = 1;

// The required first line of a converted script, line feed included:
// "#tdm-script 1 object\n" (21 bytes) for kind 0, "#tdm-script 1 world\n"
// (20 bytes) for any other kind.
std::string_view ScriptFirstLine(int kind);

// The scenario id of an original scenario folder or scenario reference name,
// compared with A-Z folded to a-z: "sandscenario" followed by one or more
// digits 0-9 gives "sandbox" + those digits, "scenario" followed by one or
// more digits gives "s" + the digits (leading zeros kept as written). Any
// other name, the bare prefixes and a prefix followed by anything but digits
// give no id; the caller words the failure.
std::optional<std::string> ScenarioIdOfFolder(std::string_view folder);

}  // namespace tdm::content
