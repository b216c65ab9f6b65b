// pack.json: the manifest that every data pack carries in its root.
//
// The manifest names the pack (a fixed identity), an opaque reference to the
// imported copy, the default text language, and the SHA-256 and data tier of
// every other file of the pack, listed from what the pack directory actually
// holds. It is written last, so a pack directory holds a pack.json only when
// everything before it succeeded, and it replaces an older pack.json whole or
// not at all: a failure leaves the old manifest as it was.
//
// The document depends only on the pack's files, their bytes, the language
// and the identity; two runs over the same pack give the same bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "convert/InstallationIdentity.h"
#include "convert/PackSink.h"
#include "foundation/JsonSchemaRegistry.h"

namespace tdm::convert {

// Called with (files hashed so far, files to hash) every 50 files and once at
// the end, on the calling thread.
using ManifestProgress = std::function<void(std::int64_t done, std::int64_t total)>;

// Builds the complete manifest document from the sink's files (not validated,
// not written). With a language it must have its text/<language>.json;
// without one the preferred of the pack's text tables is chosen and stored in
// `language`. False with one message: a path breaking IsValidPackPath, a
// missing text table, a file that cannot be read (the first in path order),
// or a listing that failed. The files are hashed on `jobs` worker threads (0
// or less: one per hardware thread), which the sink must allow; the document
// and the progress calls are the same for every job count.
[[nodiscard]] bool BuildPackManifest(PackSink& sink, const InstallationIdentity& identity,
                                     std::optional<std::string>& language, nlohmann::ordered_json& document,
                                     std::string& error, const ManifestProgress& progress, int jobs = 1);

// Builds the manifest, validates it against the "tdm.pack" schema of
// `registry` and replaces pack.json with it. On true `file_count` holds the
// number of files listed. On false `error` holds one message and pack.json is
// unchanged.
[[nodiscard]] bool WritePackManifest(PackSink& sink, const InstallationIdentity& identity,
                                     std::optional<std::string> language, const json_schema::Registry& registry,
                                     std::uint32_t& file_count, std::string& error,
                                     const ManifestProgress& progress, int jobs = 1);

// The SHA-256 of the identity's file hashes, sorted, each followed by a line
// feed: equal references mean the same imported copy.
std::string ImportReference(const InstallationIdentity& identity);

// The data tier of a pack file: 1 simulation data (maps/.../terrain.png and
// maps/.../height.png among the images), 2 media (.png, .wav, .mp3, .mpg,
// .ogg), 1 everything else. Case-sensitive.
int PackFileTier(std::string_view path);

// The rule every stored pack path obeys: "/"-separated components of
// lower-case letters, digits, "_", "." and "-", none of them empty, "." or "..".
bool IsValidPackPath(std::string_view path);

}  // namespace tdm::convert
