/*
 * Fills a SaveOrigin from a pack directory and reads JSON files under a size limit.
 * ReadPackIdentity works in a fixed order, manifest, language check, text table, object states,
 * because the language read from the manifest forms the text table's file name. All three files go
 * through ReadJsonObjectFile, which drops the reason for a failure, so the caller words its own
 * error or, for the vocabulary, carries on without one. ReadJsonFile beneath it keeps the reason
 * for callers that report it.
 */
#include "save/SaveOrigin.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <system_error>

#include "foundation/DataPack.h"
#include "foundation/FileRead.h"
#include "foundation/Sha256.h"

namespace tdm::save {

namespace {

constexpr std::string_view kManifestName = "pack.json";
constexpr std::string_view kVocabularyPath = "scripts/object_vocabulary.json";

// For messages only: it turns every backslash into a slash, so the result need not name the same
// file where a backslash is an ordinary character.
std::string PathText(const std::filesystem::path& path) {
    std::string text = path.string();
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

// A manifest member's text; empty when it is missing or not a text.
std::string ManifestText(const nlohmann::json& manifest, std::string_view name) {
    const auto member = manifest.find(name);
    return member != manifest.end() && member->is_string() ? member->get<std::string>() : std::string();
}

// The language becomes part of a file name, so it must be exactly one safe
// path component: no separator, no "." or "..", nothing absolute.
bool IsPlainName(const std::string& language) {
    std::string ignored;
    // A name such as "a/b" fails on the separator before the path check is asked; the check's own
    // message is dropped because the caller words the error.
    return language.find_first_of("/\\") == std::string::npos && foundation::CheckPackRelativePath(language, ignored);
}

// The [key, text] pairs of "entries"; the first text of a key stays, any
// other element is skipped without a word.
void FillTexts(const nlohmann::json& entries, SaveOrigin& origin) {
    // Without this, a reused origin would keep its old texts, since emplace below never
    // overwrites.
    origin.texts.clear();
    for (const nlohmann::json& entry : entries) {
        if (entry.is_array() && entry.size() == 2 && entry[0].is_string() && entry[1].is_string()) {
            // With ["a", "x"] followed by ["a", "y"], the second emplace does nothing and "a"
            // stays "x".
            origin.texts.emplace(entry[0].get<std::string>(), entry[1].get<std::string>());
        }
    }
}

// A state's number: an integer within 32 bits.
bool StateNumber(const nlohmann::json& id, std::int32_t& number) {
    // Tested first because is_number_integer is also true for unsigned values:
    // 18446744073709551615 read as a signed 64-bit number would become -1 and pass the range test
    // below.
    if (id.is_number_unsigned()) {
        if (id.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
            return false;
        }
    } else if (id.is_number_integer()) {
        const std::int64_t value = id.get<std::int64_t>();
        if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
            return false;
        }
    } else {
        // A number written as 3.0 ends here too, as the parser stores it as floating point.
        return false;
    }
    number = id.get<std::int32_t>();
    return true;
}

// The state names of "states"; a pack without a usable vocabulary has none.
bool FillObjectStates(const std::filesystem::path& pack_directory, SaveOrigin& origin, std::string& error) {
    origin.object_states.clear();
    const std::filesystem::path path = foundation::ResolvePackPath(pack_directory, std::string(kVocabularyPath));
    const std::optional<nlohmann::json> vocabulary = ReadJsonObjectFile(path);
    // A missing, unparsable or non-object vocabulary counts as success with an empty map; only a
    // bad element inside an existing "states" list fails the pack.
    if (!vocabulary) {
        return true;
    }
    const auto states = vocabulary->find("states");
    if (states == vocabulary->end() || !states->is_array()) {
        return true;
    }
    for (std::size_t i = 0; i < states->size(); ++i) {
        const nlohmann::json& state = (*states)[i];
        std::string name;
        std::int32_t number = -1;
        bool usable = state.is_object();
        if (usable) {
            const auto name_member = state.find("name");
            const auto id_member = state.find("id");
            if (name_member != state.end()) {
                usable = name_member->is_string();
                if (usable) {
                    name = name_member->get<std::string>();
                }
            }
            // Testing usable first keeps a valid id from hiding a name of the wrong type.
            if (usable && id_member != state.end()) {
                usable = StateNumber(*id_member, number);
            }
        }
        if (!usable) {
            error = PathText(path) + ": states[" + std::to_string(i) +
                    "] is not an object with a text \"name\" and a 32-bit integer \"id\"";
            return false;
        }
        // Two states without an id both carry -1, so only the first of them is kept.
        origin.object_states.emplace(number, std::move(name));
    }
    return true;
}

}  // namespace

bool ReadPackIdentity(const std::filesystem::path& pack_directory, SaveOrigin& origin, std::string& error) {
    const std::filesystem::path manifest_path = pack_directory / std::string(kManifestName);
    const std::optional<nlohmann::json> manifest = ReadJsonObjectFile(manifest_path);
    // The hash comes from the file's bytes, not the parsed value, so even a change of white space
    // in the manifest gives another hash.
    const std::optional<std::string> hash = manifest ? foundation::Sha256File(manifest_path) : std::nullopt;
    if (!manifest || !hash) {
        error = "cannot read " + PathText(manifest_path) + " (run tdm-convert pack first)";
        return false;
    }
    origin.id = ManifestText(*manifest, "id");
    origin.content_version = ManifestText(*manifest, "content_version");
    origin.language = ManifestText(*manifest, "language");
    // ManifestText gives an empty string for a missing member and for one of the wrong type, so
    // this one test covers both.
    if (origin.id.empty() || origin.content_version.empty() || origin.language.empty()) {
        error = PathText(manifest_path) + ": no id, content_version or language";
        return false;
    }
    // Must stay ahead of the text path below, which puts the language into a file name.
    if (!IsPlainName(origin.language)) {
        error = PathText(manifest_path) + ": language \"" + origin.language + "\" is not a name";
        return false;
    }
    origin.pack_hash = *hash;

    const std::filesystem::path text_path =
        foundation::ResolvePackPath(pack_directory, "text/" + origin.language + ".json");
    const std::optional<nlohmann::json> text_table = ReadJsonObjectFile(text_path);
    const nlohmann::json* entries = nullptr;
    if (text_table) {
        const auto member = text_table->find("entries");
        // Points into text_table, which therefore has to live until FillTexts has run.
        entries = member != text_table->end() && member->is_array() ? &*member : nullptr;
    }
    if (entries == nullptr) {
        error = "cannot read " + PathText(text_path) + " (the text table of the pack's language)";
        return false;
    }
    FillTexts(*entries, origin);
    return FillObjectStates(pack_directory, origin, error);
}

std::optional<nlohmann::json> ReadJsonObjectFile(const std::filesystem::path& path) {
    nlohmann::json value;
    std::string ignored;
    if (!ReadJsonFile(path, value, ignored) || !value.is_object()) {
        return std::nullopt;
    }
    return value;
}

bool ReadJsonFile(const std::filesystem::path& path, nlohmann::json& value, std::string& error) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // A failed size query is not an error here; the read below then decides, and reports a file it
    // cannot read. Exactly 268435456 bytes still pass.
    if (!ec && size > kMaxJsonFileBytes) {
        error = PathText(path) + ": " + std::to_string(size) + " bytes, above 256 MiB";
        return false;
    }
    const std::optional<std::string> text = foundation::ReadTextFile(path);
    if (!text) {
        error = "cannot open " + PathText(path);
        return false;
    }
    // This is also the only limit that applies when the size query failed.
    if (text->size() > kMaxJsonFileBytes) {
        // The file grew between the size query and the read.
        error = PathText(path) + ": " + std::to_string(text->size()) + " bytes, above 256 MiB";
        return false;
    }
    // The last argument turns exceptions off, so malformed text yields a discarded value, tested
    // next, instead of a throw.
    value = nlohmann::json::parse(*text, nullptr, false);
    if (value.is_discarded()) {
        error = "invalid JSON in " + PathText(path);
        return false;
    }
    return true;
}

}  // namespace tdm::save
