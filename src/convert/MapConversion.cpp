/*
 * Runs the map conversion and decides whether it can be skipped. ConvertMaps compares the stamp
 * left in the pack with a header built from MapInputsManifest, and IsMapStampCurrent also checks
 * that the listed outputs are still present. If either differs, Writer does the conversion and its
 * written paths go into a new stamp. The header may be computed on another thread while Writer
 * runs, so both read the same source at the same time.
 */
#include "convert/MapConversion.h"

#include <exception>
#include <future>
#include <limits>
#include <map>
#include <set>
#include <system_error>
#include <thread>
#include <vector>

#include "convert/ConversionUnits.h"
#include "convert/MapLayers.h"
#include "convert/MapParameters.h"
#include "foundation/AsciiCase.h"
#include "foundation/Sha256.h"

namespace tdm::convert::maps {
namespace {

constexpr std::string_view kStampPath = "maps/conversion.stamp";
// This line opens the header, so changing it makes existing stamps fail the prefix check and
// forces a new conversion.
constexpr std::string_view kStampFormat = "tdm.map output 1\n";

using Manifest = std::map<std::string, std::string>;

// An input named by a parameter file: a required one must resolve; one that
// may be missing is recorded as absent.
bool AddMapInput(Manifest& manifest, const ByteSource& source, const std::string& path, bool mayBeMissing) {
    // An optional input that isn't named adds no line at all, unlike one that is named but not
    // installed. A required input must be named.
    if (path.empty()) {
        return mayBeMissing;
    }
    const std::optional<std::string> resolved = ResolveInstallPath(source, path);
    if (!resolved && !mayBeMissing) {
        return false;
    }
    // An empty value marks the input as absent. emplace keeps the first entry for a key, so an
    // input named by several parameter files is listed and hashed once.
    manifest.emplace(path, resolved.value_or(std::string()));
    return true;
}

// The stamp's first two lines; empty when the inputs manifest cannot be made.
std::string StampHeader(const ByteSource& source) {
    const std::optional<std::string> manifest = MapInputsManifest(source);
    if (!manifest) {
        return {};
    }
    return std::string(kStampFormat) + "inputs " + foundation::Sha256Hex(*manifest) + "\n";
}

// Whether the step runs its units on worker threads (a one-job run stays on
// the calling thread).
bool MayUseThreads(int jobs) {
    // The largest possible unit count is passed so that the number of maps, unknown at this point,
    // does not limit the answer.
    return ConversionThreadCount(std::numeric_limits<std::uint64_t>::max(), jobs,
                                 std::thread::hardware_concurrency()) > 1;
}

}  // namespace

// Gathers the inputs into a sorted map first and hashes them afterwards. Any folder that can't be
// listed, file that can't be read or required input that doesn't resolve gives an empty optional,
// never a partial manifest.
std::optional<std::string> MapInputsManifest(const ByteSource& source) {
    const std::optional<std::string> buildingList = ResolveInstallPath(source, kBuildingListPath);
    const std::optional<std::string> folder = ResolveInstallPath(source, kScenarioFolder);
    const std::optional<std::vector<ByteSource::Entry>> folders = folder ? source.List(*folder) : std::nullopt;
    if (!buildingList || !folders) {
        return std::nullopt;
    }
    Manifest manifest;
    // The lowered path is the key, which fixes the sort order and the text whatever case the
    // installation uses. The value keeps the listed spelling for reading.
    manifest.emplace(foundation::AsciiLowerText(*buildingList), *buildingList);
    std::string error;
    for (const ByteSource::Entry& entry : *folders) {
        if (!entry.is_directory) {
            continue;
        }
        const std::string subfolder = *folder + "/" + entry.name;
        const std::optional<std::vector<ByteSource::Entry>> files = source.List(subfolder);
        if (!files) {
            return std::nullopt;
        }
        for (const ByteSource::Entry& file : *files) {
            // Other files in a scenario folder are passed over and can change without affecting
            // the stamp.
            if (!ScenarioKeyOfFileName(file.name)) {
                continue;
            }
            const std::string listed = subfolder + "/" + file.name;
            std::vector<std::uint8_t> bytes;
            if (!source.ReadFile(listed, kParameterFileLimit, bytes, error)) {
                return std::nullopt;
            }
            manifest.emplace(foundation::AsciiLowerText(listed), listed);
            const std::vector<KeyValueLine> lines = ReadKeyValueLines(bytes);
            const std::string script = WorldScriptPath(lines);
            if (script.empty() ||
                !AddMapInput(manifest, source, ParameterPath(lines, "WORLD_MAPFILENAME"), false) ||
                !AddMapInput(manifest, source, ParameterPath(lines, "WORLD_MAPGRID"), false) ||
                !AddMapInput(manifest, source, ParameterPath(lines, "WORLD_MAPHEIGHTMAP"), true) ||
                !AddMapInput(manifest, source, ParameterPath(lines, "WORLD_WATERANIM"), true) ||
                !AddMapInput(manifest, source, script, false)) {
                return std::nullopt;
            }
        }
    }
    std::string text;
    // The map iterates in key order, so the text, and with it the hash, doesn't depend on the
    // order in which folders were listed.
    for (const auto& [key, path] : manifest) {
        if (path.empty()) {
            text += key + " absent\n";
            continue;
        }
        std::vector<std::uint8_t> bytes;
        if (!source.ReadFile(path, kMapSourceLimit, bytes, error)) {
            return std::nullopt;
        }
        text += key + " " + std::to_string(bytes.size()) + " " + foundation::Sha256Hex(bytes) + "\n";
    }
    return text;
}

bool IsMapStampCurrent(std::string_view stamp, std::string_view header, PackSink& sink) {
    constexpr std::string_view kEnd = "\nend\n";
    // The newline that opens kEnd is also the last character of the line before it, hence the "-
    // 1" here and below. A stamp without file lines is the header plus "end\n", four characters
    // more, and passes with an empty body. The length test also keeps the substr count below from
    // wrapping.
    if (!stamp.starts_with(header) || stamp.size() <= 4 || !stamp.ends_with(kEnd) ||
        stamp.size() < header.size() + kEnd.size() - 1) {
        return false;
    }
    std::vector<std::string> paths;
    std::string error;
    if (!sink.ListFiles(paths, error)) {
        return false;
    }
    const std::set<std::string> present(paths.begin(), paths.end());
    // The lines between the header and the final "end".
    std::string_view body = stamp.substr(header.size(), stamp.size() - header.size() - (kEnd.size() - 1));
    while (!body.empty()) {
        const std::size_t end = body.find('\n');
        const std::string_view line = body.substr(0, end);
        body = end == std::string_view::npos ? std::string_view() : body.substr(end + 1);
        // "file " is five characters, so the path starts at index 5. A blank or unknown line makes
        // the stamp stale. Only presence is tested; the bytes of the outputs are not compared.
        if (line.size() < 5 || !line.starts_with("file ") || !present.contains(std::string(line.substr(5)))) {
            return false;
        }
    }
    return true;
}

bool ConvertMaps(const ByteSource& source, PackSink& sink, const json_schema::Registry& registry, int& count,
                 std::string& error, const MapProgress& progress, bool* skipped, int jobs,
                 const UnitExchange* exchange) {
    count = 0;
    if (skipped != nullptr) {
        *skipped = false;
    }
    try {
        if (exchange != nullptr && exchange->shard) {
            Writer writer(source, sink, registry, count, error, progress, jobs, exchange);
            return writer.Run();
        }
        std::string header;
        std::future<std::string> headerLater;
        const std::optional<std::vector<std::uint8_t>> oldStamp = sink.ReadFile(kStampPath);
        if (oldStamp || !MayUseThreads(jobs)) {
            header = StampHeader(source);
            if (oldStamp && !header.empty()) {
                const std::string_view text(reinterpret_cast<const char*>(oldStamp->data()), oldStamp->size());
                if (IsMapStampCurrent(text, header, sink)) {
                    if (skipped != nullptr) {
                        *skipped = true;
                    }
                    // count stays 0 here, because a skipped run writes nothing.
                    return true;
                }
            }
        } else {
            // With no stamp to check the header only goes into the new one:
            // it is made beside the conversion rather than before it.
            try {
                // launch::async demands a real thread and throws system_error when none can be
                // started; the header is then made here instead. The future's destructor waits for
                // the task, so the captured source reference stays valid even when the conversion
                // fails and returns early.
                headerLater = std::async(std::launch::async, [&source] { return StampHeader(source); });
            } catch (const std::system_error&) {
                header = StampHeader(source);
            }
        }
        (void)sink.RemoveFile(kStampPath);
        Writer writer(source, sink, registry, count, error, progress, jobs, exchange);
        if (!writer.Run()) {
            return false;
        }
        if (headerLater.valid()) {
            // get() rethrows whatever the task threw, and the outer catch then fails the step
            // although the maps are already written.
            header = headerLater.get();
        }
        // No manifest means nothing to compare next time, so the run succeeds without a stamp and
        // the next one converts again.
        if (header.empty()) {
            return true;
        }
        std::string stamp = header;
        for (const std::string& path : writer.WrittenPaths()) {
            stamp += "file " + path + "\n";
        }
        stamp += "end\n";
        // A stamp that can't be written fails the whole step.
        return sink.Write(kStampPath, std::span(reinterpret_cast<const std::uint8_t*>(stamp.data()), stamp.size()),
                          error);
    } catch (const std::exception& caught) {
        error = caught.what();
        return false;
    }
}

}  // namespace tdm::convert::maps
