// Which copy of the original game an installation holds.
//
// The build of the original executable is recognised by the SHA-256 of
// Lidoria.exe against a table of known executables, the revision of the game
// data by the build stamp at the start of the sprite archive header
// (Data/Sprites/LDSprite.hdr). Only an opaque reference made of the two file
// hashes reaches a pack (ImportReference in PackManifest.h); build names,
// paths and hashes stay in the importer.
//
// The built-in table (KnownExecutables, one small source file of its own)
// lists the four released executables, but their digests are not known to
// this project and stay empty, so they match nothing. A user registers the
// digest of their own copy's executable through the environment variable
// TDM_KNOWN_EXECUTABLES (RegisteredKnownExecutables), whose entries go in
// front of the built-in ones for identify, pack and import.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "convert/source/ByteSource.h"

namespace tdm::convert {

// One recognised executable: its SHA-256 (64 lower-case hexadecimal digits)
// and the build index it selects (0 the digital release, 1 the CD release).
struct KnownExecutable {
    std::string sha256;
    std::int32_t build = 0;
};

// The result of an identification. After a success file_hashes holds exactly
// two entries: the executable's installation path as the source spells it,
// and the literal key "Data/Sprites/LDSprite.hdr", each mapped to the SHA-256
// of that file's bytes.
struct InstallationIdentity {
    std::int32_t exe_build = 0;
    std::int32_t data_revision = 0;
    std::map<std::string, std::string> file_hashes;
};

// The name of the environment variable that registers executables.
inline constexpr const char* kKnownExecutablesVariable = "TDM_KNOWN_EXECUTABLES";

// The built-in table: the digital release (build 0), then three CD release
// executables (build 1). Lives as long as the program.
std::span<const KnownExecutable> KnownExecutables();

// Parses a comma-separated list of "<sha256>=<build>" entries: 64 hexadecimal
// digits (either case; stored in lower case), "=", and the build 0 or 1. An
// empty text is an empty list. False with one line naming the first malformed
// entry in `error`; `entries` is then unspecified.
[[nodiscard]] bool ParseKnownExecutableList(std::string_view text, std::vector<KnownExecutable>& entries,
                                            std::string& error);

// The table identify, pack and import use: the entries of TDM_KNOWN_EXECUTABLES
// (when set), then the built-in table. False with the parse error, prefixed
// by the variable's name, when the variable is malformed.
[[nodiscard]] bool RegisteredKnownExecutables(std::vector<KnownExecutable>& table, std::string& error);

// The build of the first entry whose digest equals `sha256` byte for byte.
std::optional<std::int32_t> FindKnownExecutable(std::string_view sha256, std::span<const KnownExecutable> table);

// The data revision of a sprite archive header: its first 19 bytes must be one
// of the two known build stamps and byte 19 must be 0.
std::optional<std::int32_t> FindDataRevision(std::span<const std::uint8_t> header);

// Report names: build 0 "digital-2002-10", any other "cd-2002-08"; revision 0
// "eu-2002-08", any other "uk-2002-08".
std::string_view ExeBuildName(std::int32_t build);
std::string_view DataRevisionName(std::int32_t revision);

// Identifies the installation behind `source`: resolves and hashes
// Lidoria.exe, looks it up in `table`, then reads the sprite archive header
// (installed, or out of a CD root's data1.hdr cabinet) and finds its stamp.
// On false `error` holds one message and `identity` is reset (indices 0, no
// hashes); it is filled only when everything succeeded.
[[nodiscard]] bool IdentifyInstallation(const ByteSource& source, InstallationIdentity& identity, std::string& error,
                                        std::span<const KnownExecutable> table);

}  // namespace tdm::convert
