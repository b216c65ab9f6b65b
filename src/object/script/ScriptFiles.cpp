/*
 * Turns a script reference into a pack-relative path and reads the converted script behind it.
 * ReadScriptText is the whole route: ScriptPathOfKind maps the reference, ResolvePackPath finds
 * the file in the pack, and CheckScriptFile tests its first line and cuts it off. An empty string
 * from the mapping helpers means "no match", and ReadScriptText turns it into an error text. The
 * caller's `text` is written only on success.
 */
#include "object/script/ScriptFiles.h"

#include <fstream>
#include <iterator>

#include "foundation/AsciiCase.h"
#include "foundation/DataPack.h"

namespace tdm::object {

namespace {

constexpr std::string_view kImportAgain = " (Import the game data again)";

}  // namespace

std::vector<std::string> SplitScriptPath(std::string_view reference) {
    std::vector<std::string> parts;
    std::string part;
    for (const char c : reference) {
        if (c == '/' || c == '\\') {
            if (!part.empty()) {
                parts.push_back(std::move(part));
                // A moved-from string has an unspecified value, so it is cleared before the next
                // part is collected.
                part.clear();
            }
        } else {
            part.push_back(c);
        }
    }
    // The last part has no separator after it and is added here; a reference ending in a separator
    // adds nothing.
    if (!part.empty()) {
        parts.push_back(std::move(part));
    }
    return parts;
}

std::string ObjectScriptName(std::string_view part) {
    std::string lower = foundation::AsciiLowerText(part);
    if (lower.size() < 5 || !lower.ends_with(".lgc")) {
        return {};
    }
    lower.resize(lower.size() - 4);
    return lower;
}

// Data\Script\Object\GuestLogic.lgc as an object script gives scripts/object/guestlogic.obs. The
// comparisons ignore ASCII case, and exactly four parts are required.
std::string ScriptPathOfKind(std::string_view reference, int kind) {
    const std::vector<std::string> parts = SplitScriptPath(reference);
    if (parts.size() != 4) {
        return {};
    }
    const std::string first = foundation::AsciiLowerText(parts[0]);
    const std::string second = foundation::AsciiLowerText(parts[1]);
    if (kind == kObjectScriptKind) {
        if (first != "data" || second != "script" || foundation::AsciiLowerText(parts[2]) != "object") {
            return {};
        }
        const std::string name = ObjectScriptName(parts[3]);
        return name.empty() ? std::string() : "scripts/object/" + name + ".obs";
    }
    if (kind != kWorldScriptKind || first != "data" || second != "scenario") {
        return {};
    }
    const std::optional<std::string> id = ScenarioIdOfFolder(parts[2]);
    // A world script must bear the name of its own folder: folder Abc accepts abc.lgc but not
    // other.lgc.
    if (!id || ObjectScriptName(parts[3]) != foundation::AsciiLowerText(parts[2])) {
        return {};
    }
    return "scenarios/" + *id + "/world.wsc";
}

bool CheckScriptFile(const std::filesystem::path& path, int kind, std::string& text, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path.string() + ": cannot open" + std::string(kImportAgain);
        return false;
    }
    std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::string_view first = ScriptFirstLine(kind);
    if (!std::string_view(content).starts_with(first)) {
        // The last character of the expected line, its newline, is left out so that the error
        // stays on one line.
        error = path.string() + ": first line is not " + std::string(first.substr(0, first.size() - 1)) +
                std::string(kImportAgain);
        return false;
    }
    if (content.size() == first.size()) {
        error = path.string() + ": script is empty" + std::string(kImportAgain);
        return false;
    }
    text = content.substr(first.size());
    return true;
}

bool ReadScriptText(const std::filesystem::path& pack_root, std::string_view reference, int kind, std::string& text,
                    std::string& error) {
    const std::string converted = ScriptPathOfKind(reference, kind);
    if (converted.empty()) {
        error = std::string(reference) + ": not a script path of this kind";
        return false;
    }
    return CheckScriptFile(foundation::ResolvePackPath(pack_root, converted), kind, text, error);
}

}  // namespace tdm::object
