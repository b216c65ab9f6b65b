// The pack a save document belongs to, and the two readers of JSON files that
// the save and load paths share.
//
// A save document names the content pack that was active when it was written
// (the header's "packs" list), and loading compares that name with the
// installed pack. SaveOrigin carries the pack's identity through a save, a
// load or an old-save conversion, together with two tables the document's
// writers and readers take from the same pack: the text table of the pack's
// language and the names of the object states. ReadPackIdentity fills it from
// a pack directory.
//
// An origin is a local of the operation that needs it; it owns its texts and
// maps. Nothing here keeps state between calls; every function may be called
// from any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace tdm::save {

// The identity of a content pack and its tables. The defaults describe the
// content converted from the original game; ReadPackIdentity replaces the
// identity and refills both maps.
struct SaveOrigin {
    // The original binary save a converted document comes from, without
    // directories; set only by the old-save conversion ("converted_from").
    std::string source_file;
    // pack.json "id".
    std::string id = "lidoria-2002";
    // pack.json "content_version".
    std::string content_version = "1.0.0";
    // SHA-256 of the whole pack.json as 64 lower-case hexadecimal digits.
    std::string pack_hash;
    // pack.json "language": one plain name such as "en".
    std::string language;
    // The text table of the language: key to UTF-8 text (first entry of a key).
    std::map<std::string, std::string, std::less<>> texts;
    // Object-state number to state name, from the object-script vocabulary.
    std::map<std::int32_t, std::string> object_states;
};

// The largest JSON file ReadJsonFile parses: 256 MiB, far beyond any save
// document or catalogue index, so that a stray huge file is refused before it
// is read into memory.
inline constexpr std::uintmax_t kMaxJsonFileBytes = std::uintmax_t{256} << 20;

// Fills `origin` from the pack directory (the active pack's root when saving
// or loading). Reads "pack.json" directly under the directory (never through
// the mod overlay) for "id", "content_version", "language" and its SHA-256;
// "text/<language>.json" through the overlay for the text table ("entries":
// [key, text] pairs, the first pair of a key kept, malformed elements skipped);
// "scripts/object_vocabulary.json" through the overlay for the state names
// ("states": {"name", "id"} objects, a missing name "" and a missing id -1,
// the first of a number kept; a pack without a usable vocabulary has none).
//
// False with one line in `error`, the origin then partly filled and not to be
// used:
//   "cannot read <pack.json> (run tdm-convert pack first)"
//   "<pack.json>: no id, content_version or language"
//   "<pack.json>: language "<x>" is not a name" (it must be one plain path
//       component, since it forms the text table's file name)
//   "cannot read <text table> (the text table of the pack's language)"
//   "<vocabulary>: states[<i>] is not an object with a text "name" and a
//       32-bit integer "id""
// Paths are written with forward slashes.
[[nodiscard]] bool ReadPackIdentity(const std::filesystem::path& pack_directory, SaveOrigin& origin,
                                    std::string& error);

// The file parsed as JSON when it can be read (ReadJsonFile) and holds a JSON
// object; nothing otherwise. Never throws for bad data.
std::optional<nlohmann::json> ReadJsonObjectFile(const std::filesystem::path& path);

// Reads and parses a whole JSON file (no comments; nothing but white space
// after the value). True with the document in `value`; false with one line in
// `error`, `value` then unspecified:
//   "cannot open <path>"               (missing, a directory, unreadable)
//   "<path>: <n> bytes, above 256 MiB" (checked before the file is read)
//   "invalid JSON in <path>"
// Paths are written with forward slashes. Never throws for bad data.
[[nodiscard]] bool ReadJsonFile(const std::filesystem::path& path, nlohmann::json& value, std::string& error);

}  // namespace tdm::save
