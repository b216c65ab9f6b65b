/*
 * Builds the pack's manifest from what the sink holds and stores it as pack.json.
 * BuildPackManifest lists and sorts the paths, settles the language, then has workers hash the
 * files while the calling thread enters the results in path order. WritePackManifest checks that
 * document against the schema and only then replaces the stored file. The sorted path list is the
 * shared base of it all: run numbers, progress counts and the order of the entries follow from
 * positions in it.
 */
#include "convert/PackManifest.h"

#include <algorithm>
#include <array>

#include "convert/ConversionUnits.h"
#include "foundation/SchemaSet.h"
#include "foundation/Sha256.h"

namespace tdm::convert {

namespace {

constexpr std::string_view kManifestPath = "pack.json";
constexpr std::int64_t kProgressInterval = 50;
// Files are hashed in runs of this many, one run a unit, so that handing
// results over costs little beside the hashing. Runs hashed but not yet
// entered hold only their digests, so every run may be in flight: a worker
// never waits for the entering thread to free room, which on a busy machine
// cost a wake-up per run once the large files at the middle of the pack were
// hashed.
constexpr std::size_t kFilesPerRun = 4;
// The languages a pack without a given language prefers, in this order.
constexpr std::array<std::string_view, 6> kPreferredLanguages = {"en", "fr", "it", "de", "es", "pl"};
constexpr std::array<std::string_view, 5> kMediaSuffixes = {".png", ".wav", ".mp3", ".mpg", ".ogg"};

// The size is compared first, since the subtraction would wrap around for a text shorter than the
// suffix.
bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool IsPackPathCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-';
}

// The language of a text table path: text/<language>.json directly in text/.
std::optional<std::string_view> TextTableLanguage(std::string_view path) {
    constexpr std::string_view kPrefix = "text/";
    constexpr std::string_view kSuffix = ".json";
    // The length test keeps the subtraction below from wrapping. "text/en.json" has 12 characters,
    // less 5 and 5 leaves the 2 of "en"; "text/old/en.json" is refused for its second "/".
    if (path.size() < kPrefix.size() + kSuffix.size() || !path.starts_with(kPrefix) || !EndsWith(path, kSuffix) ||
        path.find('/', kPrefix.size()) != std::string_view::npos) {
        return std::nullopt;
    }
    return path.substr(kPrefix.size(), path.size() - kPrefix.size() - kSuffix.size());
}

// A given language is only checked against the tables found; an absent one is filled in, so
// `language` holds a value whenever this returns true.
bool ChooseLanguage(const std::vector<std::string_view>& languages, std::optional<std::string>& language,
                    std::string& error) {
    if (language) {
        if (std::find(languages.begin(), languages.end(), *language) == languages.end()) {
            error = "language " + *language + ": the pack has no text/" + *language + ".json";
            return false;
        }
        return true;
    }
    if (languages.empty()) {
        error = "the pack has no text/<lang>.json; convert the texts first";
        return false;
    }
    // The fallback when no preferred language is present: the first in path order, as the caller
    // collects the tags from sorted paths. Tables "cs" and "ru" give "cs", while "de" and "fr"
    // give "fr", which stands earlier in the preferred list.
    std::string_view chosen = languages.front();
    for (const std::string_view preferred : kPreferredLanguages) {
        if (std::find(languages.begin(), languages.end(), preferred) != languages.end()) {
            chosen = preferred;
            break;
        }
    }
    language = std::string(chosen);
    return true;
}

}  // namespace

bool IsValidPackPath(std::string_view path) {
    // Components of [a-z0-9_.-]+ between single "/" (what the schema's path
    // rule says), checked by hand: a regular expression engine would recurse
    // per character on long paths.
    std::size_t start = 0;
    // Each round checks one component. An empty path, a doubled "/" and a leading or trailing "/"
    // all show up as an empty component: for "maps/" the second round starts at 5, the end of the
    // path, and fails.
    while (true) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        const std::string_view component = path.substr(start, end - start);
        if (component.empty() || component == "." || component == ".." ||
            !std::all_of(component.begin(), component.end(), IsPackPathCharacter)) {
            return false;
        }
        if (end == path.size()) {
            return true;
        }
        start = end + 1;
    }
}

int PackFileTier(std::string_view path) {
    // Tested before the suffixes, because ".png" alone would put these map images in tier 2.
    if (path.starts_with("maps/") && (EndsWith(path, "/terrain.png") || EndsWith(path, "/height.png"))) {
        return 1;
    }
    for (const std::string_view suffix : kMediaSuffixes) {
        if (EndsWith(path, suffix)) {
            return 2;
        }
    }
    return 1;
}

std::string ImportReference(const InstallationIdentity& identity) {
    std::vector<std::string> hashes;
    for (const auto& [path, hash] : identity.file_hashes) {
        hashes.push_back(hash);
    }
    // Sorting the hashes themselves keeps file names and their order out of the reference. Equal
    // hashes are kept, so the number of files with the same content still matters.
    std::sort(hashes.begin(), hashes.end());
    std::string text;
    for (const std::string& hash : hashes) {
        text += hash;
        text += '\n';
    }
    return foundation::Sha256Hex(text);
}

bool BuildPackManifest(PackSink& sink, const InstallationIdentity& identity, std::optional<std::string>& language,
                       nlohmann::ordered_json& document, std::string& error, const ManifestProgress& progress,
                       int jobs) {
    std::vector<std::string> listed;
    if (!sink.ListFiles(listed, error)) {
        return false;
    }
    std::vector<std::string> paths;
    for (std::string& path : listed) {
        // The manifest cannot carry its own hash. Only the one in the root is skipped; a
        // "maps/pack.json" is listed like other files.
        if (path == kManifestPath) {
            continue;
        }
        if (!IsValidPackPath(path)) {
            error = path + ": not a valid pack path (lowercase [a-z0-9_.-], '/' separators)";
            return false;
        }
        paths.push_back(std::move(path));
    }
    // The sink's listing order is not relied on; sorting makes the document and the first reported
    // failure repeatable.
    std::sort(paths.begin(), paths.end());

    // These views point into the strings of `paths`, which must not be changed or moved from here
    // on.
    std::vector<std::string_view> languages;
    for (const std::string& path : paths) {
        if (const std::optional<std::string_view> tag = TextTableLanguage(path)) {
            languages.push_back(*tag);
        }
    }
    // Settled before the hashing, so a missing text table fails without the long work.
    if (!ChooseLanguage(languages, language, error)) {
        return false;
    }

    // Hashed on workers, in pieces so that memory does not grow with the size
    // of a file; entered in path order on this thread.
    struct Hashed {
        std::string digest;
        std::string error;  // empty when the file was read
    };
    nlohmann::ordered_json files = nlohmann::ordered_json::object();
    const auto total = static_cast<std::int64_t>(paths.size());
    // Rounds up so that a short last run is counted: 9 files give (9 + 3) / 4 = 3 runs, of 4, 4
    // and 1 files.
    const std::uint64_t runs = (paths.size() + kFilesPerRun - 1) / kFilesPerRun;
    const std::function<std::uint64_t(std::uint64_t)> cost = [](std::uint64_t) -> std::uint64_t { return 1; };
    // Runs on worker threads. Each call has its own hash state and result, so the sink is the only
    // object shared here.
    const auto hash_file = [&sink](const std::string& path) {
        Hashed hashed;
        foundation::Sha256 hash;
        const bool read = sink.ReadPieces(
            path,
            [&hash](std::span<const std::uint8_t> piece) {
                hash.Update(piece);
                return true;
            },
            hashed.error);
        if (read) {
            // An empty error is what marks success for the code below, so text left by a
            // successful read must not remain.
            hashed.error.clear();
            hashed.digest = hash.FinishHex();
        } else if (hashed.error.empty()) {
            // Never left empty: the failure must stop the manifest.
            hashed.error = path + ": cannot read";
        }
        return hashed;
    };
    const std::function<std::vector<Hashed>(std::uint64_t)> produce = [&](std::uint64_t run) {
        std::vector<Hashed> run_hashes;
        const std::size_t first = static_cast<std::size_t>(run) * kFilesPerRun;
        // The last run may be short: with 9 files, run 2 starts at 8 and ends at min(9, 12) = 9.
        const std::size_t end = std::min(paths.size(), first + kFilesPerRun);
        for (std::size_t index = first; index < end; ++index) {
            run_hashes.push_back(hash_file(paths[index]));
            if (!run_hashes.back().error.empty()) {
                break;  // the files after the failure are never entered
            }
        }
        return run_hashes;
    };
    const std::function<bool(std::uint64_t, std::vector<Hashed>&)> consume = [&](std::uint64_t run,
                                                                                 std::vector<Hashed>& run_hashes) {
        for (std::size_t k = 0; k < run_hashes.size(); ++k) {
            // Turns run and place back into the position in `paths`: run 12, place 2 is file 50,
            // which also triggers a progress call.
            const std::size_t index = static_cast<std::size_t>(run) * kFilesPerRun + k;
            Hashed& hashed = run_hashes[k];
            if (progress && static_cast<std::int64_t>(index) % kProgressInterval == 0) {
                progress(static_cast<std::int64_t>(index), total);
            }
            if (!hashed.error.empty()) {
                error = std::move(hashed.error);
                return false;
            }
            const std::string& path = paths[index];
            nlohmann::ordered_json entry = nlohmann::ordered_json::object();
            entry["sha256"] = std::move(hashed.digest);
            entry["tier"] = PackFileTier(path);
            files[path] = std::move(entry);
        }
        return true;
    };
    // When a file failed, `consume` has already put its message in `error`.
    if (!RunConversionUnits<std::vector<Hashed>>(runs, jobs, runs, cost, produce, consume)) {
        return false;
    }
    if (progress) {
        // The loop's last index is total - 1, so this call never repeats one: 100 files report 0,
        // 50 and 100.
        progress(total, total);
    }

    // ordered_json keeps insertion order, so the order of these assignments is the order in the
    // written file. Moving one changes the bytes of every manifest.
    document = nlohmann::ordered_json::object();
    document["format"] = "tdm.pack";
    document["version"] = 2;
    document["id"] = "lidoria-2002";
    document["title"] = "Lidoria (converted)";
    document["content_version"] = "1.0.0";
    document["language"] = *language;
    document["provenance"] = "converted";
    document["import"] = nlohmann::ordered_json{{"reference", ImportReference(identity)}};
    document["converter"] = "tdm-convert 1";
    document["files"] = std::move(files);
    return true;
}

bool WritePackManifest(PackSink& sink, const InstallationIdentity& identity, std::optional<std::string> language,
                       const json_schema::Registry& registry, std::uint32_t& file_count, std::string& error,
                       const ManifestProgress& progress, int jobs) {
    nlohmann::ordered_json document;
    if (!BuildPackManifest(sink, identity, language, document, error, progress, jobs)) {
        return false;
    }
    std::string validation;
    // Validation comes before the store, so a document that breaks the schema never touches the
    // existing pack.json.
    if (!json_schema::ValidateAgainstSchema(registry, "tdm.pack", document, validation)) {
        error = "pack.json: " + validation;
        return false;
    }
    const std::string text = document.dump(2) + "\n";
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    // ReplaceFile and not Write, since a directory sink's plain write empties the target before it
    // fills it.
    if (!sink.ReplaceFile(kManifestPath, bytes, error)) {
        return false;
    }
    // Counts the listed files, so pack.json itself is not included. The caller's value is left
    // alone on failure.
    file_count = static_cast<std::uint32_t>(document["files"].size());
    return true;
}

}  // namespace tdm::convert
