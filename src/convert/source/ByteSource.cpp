/*
 * Builds the shared reading and lookup helpers on top of a source's virtual calls. ReadFile goes
 * through CheckSourceFile, which asks Check for the size and words a refusal, and only then
 * allocates and calls Read. ReadSourceFile is the plain variant, with Stat and without limit or
 * message. ResolveInstallPath uses List alone, and its result is the spelling to hand to the
 * readers.
 */
#include "convert/source/ByteSource.h"

#include <new>

#include "foundation/AsciiCase.h"

namespace tdm::convert {

std::string ByteSource::NativePath(std::string_view path) const {
    return std::string(path);
}

std::optional<std::uint64_t> ByteSource::Check(std::string_view path, std::string& reason) const {
    reason.clear();
    return Stat(path);
}

bool ByteSource::ReadFile(std::string_view path, std::uint64_t limit, std::vector<std::uint8_t>& bytes,
                          std::string& error) const {
    bytes.clear();
    const std::optional<std::uint64_t> size = CheckSourceFile(*this, path, limit, error);
    if (!size) {
        return false;
    }
    if (*size == 0) {
        return true;
    }
    try {
        bytes.resize(static_cast<std::size_t>(*size));
    } catch (const std::bad_alloc&) {
        error = NativePath(path) + ": not enough memory for " + std::to_string(*size) + " bytes";
        return false;
    }
    if (!Read(path, 0, bytes)) {
        // The vector already has its full size and may be partly filled; clearing it keeps a
        // failed read from looking like data.
        bytes.clear();
        error = "cannot read " + NativePath(path);
        return false;
    }
    return true;
}

std::optional<std::string> ResolveInstallPath(const ByteSource& source, std::string_view path) {
    std::string resolved;
    std::string_view remainder = path;
    while (!remainder.empty()) {
        const std::size_t slash = remainder.find('/');
        const std::string_view component = remainder.substr(0, slash);
        // "Data/Maps/" gives "Data", then "Maps" with nothing left, which ends the loop. "Data//x"
        // leaves "/x", whose empty component fails below.
        remainder = slash == std::string_view::npos ? std::string_view() : remainder.substr(slash + 1);

        // The first pass lists the root, as `resolved` is still empty. Later passes list by the
        // source's own spelling, which a case-sensitive source needs.
        const std::optional<std::vector<ByteSource::Entry>> listing = source.List(resolved);
        // "." and ".." never name an entry, whatever a listing holds: a path
        // read from the installation's own files cannot climb out of it.
        if (!listing || component.empty() || component == "." || component == "..") {
            return std::nullopt;
        }
        const ByteSource::Entry* match = nullptr;
        for (const ByteSource::Entry& entry : *listing) {
            if (entry.name == component) {
                match = &entry;
                break;
            }
            // Keeps the first folded match but scans on, since an exact one may follow: for
            // "a.map", the listing "A.MAP", "a.map" yields the second.
            if (match == nullptr && foundation::EqualsIgnoringAsciiCase(entry.name, component)) {
                match = &entry;
            }
        }
        if (match == nullptr) {
            return std::nullopt;
        }
        if (!resolved.empty()) {
            resolved += '/';
        }
        resolved += match->name;
    }
    return resolved;
}

std::optional<std::vector<std::uint8_t>> ReadSourceFile(const ByteSource& source, std::string_view path) {
    const std::optional<std::uint64_t> size = source.Stat(path);
    if (!size) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(static_cast<std::size_t>(*size));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    if (!source.Read(path, 0, bytes)) {
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::uint64_t> CheckSourceFile(const ByteSource& source, std::string_view path, std::uint64_t limit,
                                             std::string& error) {
    std::string reason;
    const std::optional<std::uint64_t> size = source.Check(path, reason);
    if (!size) {
        // The reason is compared as exact text. Any other one, such as a system refusal, is
        // dropped in favour of the general message.
        error = reason == "not a regular file" ? source.NativePath(path) + ": " + reason
                                               : "cannot read " + source.NativePath(path);
        return std::nullopt;
    }
    if (*size > limit) {
        error = source.NativePath(path) + ": larger than " +
                (limit == kWholeFileLimit ? std::string("256 MiB") : std::to_string(limit) + " bytes");
        return std::nullopt;
    }
    return size;
}

}  // namespace tdm::convert
