/*
 * Loads one file whole into memory, checking its size against the limit before any buffer is
 * allocated, and empties the buffer again on each failure.
 */
#include "save/oldsave/OldSaveFile.h"

#include <new>
#include <optional>

#include "os/ReadOnlyFile.h"

namespace tdm::convert {

bool ReadFileBytes(const std::string& path, std::uint64_t limit, std::vector<std::uint8_t>& bytes,
                   std::string& error) {
    bytes.clear();
    std::string reason;
    const std::optional<os::ReadOnlyFile> file = os::ReadOnlyFile::Open(path, reason);
    if (!file) {
        // The reason is matched by its exact text; with any other wording the error becomes
        // "cannot read".
        error = reason == "not a regular file" ? path + ": not a regular file" : "cannot read " + path;
        return false;
    }
    const std::uint64_t size = file->Size();
    if (size > limit) {
        error = path + ": larger than " + std::to_string(limit) + " bytes";
        return false;
    }
    if (size == 0) {
        return true;
    }
    try {
        bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        bytes.clear();
        error = "cannot read " + path;
        return false;
    }
    // The resized vector already holds zeros, so a failed read must clear it.
    if (!file->ReadAt(0, bytes)) {
        bytes.clear();
        error = "cannot read " + path;
        return false;
    }
    return true;
}

}  // namespace tdm::convert
