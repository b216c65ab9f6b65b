// Converted script files: maps a script reference of the original
// installation (such as Data\Script\Object\GuestLogic.lgc) to the converted
// file in the pack, checks its first line and hands back the script text.
//
// Object scripts live in scripts/object/<name>.obs, world scripts in
// scenarios/<id>/world.wsc; each file opens with "#tdm-script 1 object\n" or
// "#tdm-script 1 world\n". No state; failures come back as one-line texts.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/ConvertedScript.h"

namespace tdm::object {

inline constexpr int kObjectScriptKind = content::kObjectScript;
inline constexpr int kWorldScriptKind = content::kWorldScript;
using content::ScenarioIdOfFolder;
using content::ScriptFirstLine;

// The parts of a reference between '/' and '\\', empty parts dropped.
std::vector<std::string> SplitScriptPath(std::string_view reference);

// The part lower-cased without its ".lgc" ending; empty unless the part has at
// least five characters and ends with ".lgc" (any case).
std::string ObjectScriptName(std::string_view part);

// The pack-relative path of the converted script, or empty when the reference
// is no script reference of that kind.
std::string ScriptPathOfKind(std::string_view reference, int kind);

// Opens `path`, checks the kind's first line and returns the rest in `text`.
bool CheckScriptFile(const std::filesystem::path& path, int kind, std::string& text, std::string& error);

// Maps the reference, resolves it in the pack (mod overlay first) and checks
// and reads the file.
bool ReadScriptText(const std::filesystem::path& pack_root, std::string_view reference, int kind, std::string& text,
                    std::string& error);

}  // namespace tdm::object
