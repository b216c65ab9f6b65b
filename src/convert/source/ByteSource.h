// The read-only view of an original installation that every conversion step
// reads through.
//
// A source addresses files and directories by installation paths: UTF-8 byte
// strings relative to the installation's root, components separated by "/",
// no leading "/"; the empty path names the root. Paths are never normalised.
// The original installation mixes the case of its names freely, so steps look
// their files up with ResolveInstallPath (exact spelling first, else the first
// entry equal after folding A-Z) and then read with the spelling it returns.
//
// Two implementations exist: DirectorySource over an installed game
// (DirectorySource.h) and the CD view over the InstallShield cabinet of the
// original CDs (cabinet/). A source is shared by const reference, also across
// worker threads: every operation is const and thread-safe, and a source that
// caches does so under its own lock.
//
// Sources report failure only as an empty optional or false; the caller words
// the message and names the file with NativePath.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tdm::convert {

class ByteSource {
public:
    // One element of a directory listing.
    struct Entry {
        std::string name;  // one path component, no separator
        bool is_directory = false;
    };

    virtual ~ByteSource() = default;

    // The entries of the directory at `path`, in the source's own order (never
    // "." or ".."); empty optional when it does not exist or cannot be listed,
    // an engaged empty list for an empty directory.
    virtual std::optional<std::vector<Entry>> List(std::string_view path) const = 0;

    // The size in bytes of the regular file at `path`; empty optional for
    // anything else (a directory, nothing, an unreadable entry).
    virtual std::optional<std::uint64_t> Stat(std::string_view path) const = 0;

    // Fills `bytes` from `offset` of the file at `path`. True only when exactly
    // bytes.size() bytes were read; a range reaching past the end fails. An
    // empty span at or before the end succeeds.
    [[nodiscard]] virtual bool Read(std::string_view path, std::uint64_t offset,
                                    std::span<std::uint8_t> bytes) const = 0;

    // The text that names the file at `path` in messages. The default is the
    // installation path itself.
    virtual std::string NativePath(std::string_view path) const;

    // Like Stat, for a file about to be read, but on failure `reason` may say
    // why: "not a regular file" for a FIFO, socket, device or directory (never
    // waited on), "cannot open (<system reason>)" when the system refuses it;
    // an empty reason when there is nothing more to say than that the file
    // cannot be read. The default answers Stat with an empty reason;
    // DirectorySource opens the file without blocking and keeps it open for
    // the Read that follows.
    virtual std::optional<std::uint64_t> Check(std::string_view path, std::string& reason) const;

    // The whole file at `path` in `bytes` (emptied first), read with one Check
    // and one Read from offset 0; an empty file gives true and no bytes. On
    // false `bytes` is empty and `error` holds the message of CheckSourceFile
    // (a file of exactly `limit` bytes is read),
    // "<NativePath>: not enough memory for <n> bytes" when the bytes cannot be
    // allocated, or "cannot read " + NativePath when the read fails.
    [[nodiscard]] bool ReadFile(std::string_view path, std::uint64_t limit, std::vector<std::uint8_t>& bytes,
                                std::string& error) const;
};

// The path as the source spells it, resolving `path` one component at a time:
// in each listing an entry equal byte for byte wins wherever it stands, else
// the first entry (in listing order) equal after folding A-Z to a-z. Empty
// optional when a component has no match (an empty component never matches,
// so a leading or doubled "/" fails; one trailing "/" is ignored; "." and ".."
// never match, even when a listing holds such a name) or a listing fails. The empty path resolves to itself without listing anything.
std::optional<std::string> ResolveInstallPath(const ByteSource& source, std::string_view path);

// The whole file (Stat, then one Read from offset 0); empty optional when the
// size is unknown or the read fails. An empty file gives an engaged empty
// vector. No size limit.
std::optional<std::vector<std::uint8_t>> ReadSourceFile(const ByteSource& source, std::string_view path);

// The largest executable or header the importer reads: the originals are a
// few MB.
inline constexpr std::uint64_t kWholeFileLimit = 256ull * 1024 * 1024;

// The size of a file about to be read (ByteSource::Check) when it is at most
// `limit` bytes. Otherwise empty with `error` set, naming the file by its
// native path: "<path>: not a regular file", "<path>: larger than <limit>
// bytes" ("<path>: larger than 256 MiB" for kWholeFileLimit, the bound of
// headers and executables), or "cannot read <path>".
std::optional<std::uint64_t> CheckSourceFile(const ByteSource& source, std::string_view path, std::uint64_t limit,
                                             std::string& error);

}  // namespace tdm::convert
