/*
 * Decodes the original game's script files into plain text in the pack, then has the vocabulary
 * documents built from tables found in the executable. ConvertScripts resets the count and turns
 * exceptions into messages around ConvertAll, which runs the object scripts, the world scripts and
 * the executable in that order. Both script passes go through a single WrittenScripts, which
 * remembers the pack paths already claimed and raises the caller's count after a successful write.
 * Failures travel upward as false with the text in `error`, and nothing written earlier is undone.
 */
#include "convert/ScriptConversion.h"

#include <algorithm>
#include <exception>
#include <map>
#include <optional>

#include "content/ConvertedScript.h"
#include "convert/ScriptVocabularies.h"
#include "convert/executable/EngineTables.h"
#include "convert/executable/OriginalExecutable.h"
#include "foundation/AsciiCase.h"

namespace tdm::convert {

namespace {

constexpr std::string_view kObjectFolder = "Data/Script/Object";
constexpr std::string_view kScenarioFolder = "Data/Scenario";

std::string_view FileName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The dot may not come first because ".lde" alone would leave no name to build a pack path from.
// "Bar.old.LDE" passes, since only the part from the last dot is compared, in lower case.
bool IsScriptName(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot != std::string_view::npos && dot != 0 && foundation::AsciiLowerText(name.substr(dot)) == ".lde";
}

// The name must have passed IsScriptName, so that a dot exists to cut at. Only the last extension
// goes: "Beach.Bar.LDE" becomes scripts/object/beach.bar.obs. Lowering the name is what lets two
// source files meet on one target.
std::string ObjectScriptPath(std::string_view name) {
    return "scripts/object/" + foundation::AsciiLowerText(name.substr(0, name.rfind('.'))) + ".obs";
}

// The pack paths written so far with the native path of their script, so
// that a second script of the same converted name is refused instead of
// silently replacing the first.
class WrittenScripts {
public:
    WrittenScripts(const ByteSource& source, PackSink& sink, std::int32_t& count)
        : source_(source), sink_(sink), count_(count) {}

    bool Convert(std::string_view original, const std::string& target, int kind, std::string& error) {
        const std::string native = source_.NativePath(original);
        // The target is claimed before the script is read. try_emplace leaves an existing entry
        // untouched, so on a clash `it->second` is still the native path of the first script,
        // which the message needs.
        const auto [it, inserted] = written_.try_emplace(target, native);
        if (!inserted) {
            error = "two scripts convert to " + target + ": " + it->second + " and " + native;
            return false;
        }
        std::string text;
        if (!ReadOriginalScript(source_, original, text, error) ||
            !WriteConvertedScript(sink_, target, kind, text, error)) {
            return false;
        }
        // Reached only after the sink accepted the file, so a script that fails to decode or write
        // is not counted.
        ++count_;
        return true;
    }

private:
    // The source, the sink and the count are borrowed from the caller and must outlive this
    // object.
    const ByteSource& source_;
    PackSink& sink_;
    std::int32_t& count_;
    std::map<std::string, std::string, std::less<>> written_;
};

// Takes one script from each folder directly under `scenarios`; loose files there are passed over.
// A folder whose name gives no id stops the step instead of being skipped.
bool ConvertWorldScripts(const ByteSource& source, const std::string& scenarios, WrittenScripts& written,
                         std::string& error) {
    const std::optional<std::vector<ByteSource::Entry>> entries = source.List(scenarios);
    if (!entries) {
        error = "cannot list " + source.NativePath(scenarios);
        return false;
    }
    std::vector<std::string> folders;
    for (const ByteSource::Entry& entry : *entries) {
        if (entry.is_directory) {
            folders.push_back(scenarios + "/" + entry.name);
        }
    }
    // Sorting makes the order of writes, and which failure is met first, independent of the order
    // the source lists entries in. The order is by text, so Scenario10 comes before Scenario2.
    std::sort(folders.begin(), folders.end());
    for (const std::string& folder : folders) {
        const std::string name(FileName(folder));
        const std::optional<std::string> id = content::ScenarioIdOfFolder(name);
        if (!id) {
            error = "scenario folder " + name + " has no id (expected Scenario<n> or SandScenario<n>)";
            return false;
        }
        std::vector<std::string> scripts;
        if (!ListOriginalScripts(source, folder, scripts, error)) {
            return false;
        }
        // This check also guards the front() call below, which is undefined on an empty list.
        if (scripts.size() != 1) {
            error = name + ": expected one .lde script, found " + std::to_string(scripts.size());
            return false;
        }
        if (!written.Convert(scripts.front(), "scenarios/" + *id + "/world.wsc", content::kWorldScript, error)) {
            return false;
        }
    }
    return true;
}

bool ConvertAll(const ByteSource& source, PackSink& sink, std::int32_t& count, std::string& error) {
    // Both folders are resolved before anything is written, so an installation lacking either one
    // leaves no output from this step.
    const std::optional<std::string> objects = ResolveInstallPath(source, kObjectFolder);
    const std::optional<std::string> scenarios = ResolveInstallPath(source, kScenarioFolder);
    if (!objects || !scenarios) {
        error = "no Data/Script/Object or Data/Scenario in the installation";
        return false;
    }
    std::vector<std::string> object_scripts;
    if (!ListOriginalScripts(source, *objects, object_scripts, error)) {
        return false;
    }
    if (object_scripts.empty()) {
        error = "no object scripts in " + source.NativePath(*objects);
        return false;
    }
    // One instance serves both passes. Object targets begin with scripts/object/ and world targets
    // with scenarios/, so a clash can arise only within a pass.
    WrittenScripts written(source, sink, count);
    for (const std::string& script : object_scripts) {
        if (!written.Convert(script, ObjectScriptPath(FileName(script)), content::kObjectScript, error)) {
            return false;
        }
    }
    if (!ConvertWorldScripts(source, *scenarios, written, error)) {
        return false;
    }

    const std::optional<PeImage> executable = ReadOriginalExecutable(source, error);
    if (!executable) {
        return false;
    }
    EngineTables tables;
    if (!FindEngineTables(*executable, tables, error)) {
        return false;
    }
    return WriteScriptVocabularies(sink, tables, error);
}

}  // namespace

// Subfolders are not searched, and a folder that happens to be named "x.lde" is left out. Finding
// no script is a success with an empty list; the callers set their own rule, at least one for
// objects and exactly one for a scenario folder.
bool ListOriginalScripts(const ByteSource& source, std::string_view directory, std::vector<std::string>& paths,
                         std::string& error) {
    paths.clear();
    const std::optional<std::vector<ByteSource::Entry>> entries = source.List(directory);
    if (!entries) {
        error = "cannot list " + source.NativePath(directory);
        return false;
    }
    for (const ByteSource::Entry& entry : *entries) {
        if (!entry.is_directory && IsScriptName(entry.name)) {
            paths.push_back(std::string(directory) + "/" + entry.name);
        }
    }
    std::sort(paths.begin(), paths.end());
    return true;
}

bool DecodeScript(std::span<const std::uint8_t> bytes, std::string& text, std::string& error) {
    text.clear();
    if (bytes.empty()) {
        error = "script is empty";
        return false;
    }
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The complement is computed as an int, so the cast is needed to drop the upper bits: a
        // stored 0x9E gives 0x61, "a". Stored bytes below 0x80 decode to 128 or more, so a file
        // that is already plain ASCII is refused at byte 0.
        const auto decoded = static_cast<std::uint8_t>(~bytes[i]);
        if (decoded >= 128) {
            // Drops the part decoded so far, so a caller never sees half a script after a failure.
            text.clear();
            error = "byte " + std::to_string(i) + " is not ASCII";
            return false;
        }
        text.push_back(static_cast<char>(decoded));
    }
    return true;
}

bool ReadOriginalScript(const ByteSource& source, std::string_view path, std::string& text, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!source.ReadFile(path, kOriginalScriptLimit, bytes, error)) {
        return false;
    }
    if (!DecodeScript(bytes, text, error)) {
        error = std::string(FileName(path)) + ": " + error;
        return false;
    }
    return true;
}

bool WriteConvertedScript(PackSink& sink, std::string_view path, int kind, std::string_view text,
                          std::string& error) {
    // The script text is appended directly, with no line break added here; any separator has to be
    // part of what ScriptFirstLine returns.
    std::string file(content::ScriptFirstLine(kind));
    file += text;
    const auto* data = reinterpret_cast<const std::uint8_t*>(file.data());
    return sink.Write(path, std::span<const std::uint8_t>(data, file.size()), error);
}

bool ConvertScripts(const ByteSource& source, PackSink& sink, std::int32_t& count, std::string& error) {
    count = 0;
    // Library exceptions, such as a failed allocation or a JSON error from the vocabularies,
    // become an ordinary failure here. The count then still holds the number of scripts written up
    // to that point.
    try {
        return ConvertAll(source, sink, count, error);
    } catch (const std::exception& failure) {
        error = failure.what();
        return false;
    }
}

}  // namespace tdm::convert
