/*
 * Serves named files from a map: Put fills it, replacing a file of the same name, and Stat and
 * Read look names up by exact match. Read is the one method that changes state through a const
 * object, adding to a mutable counter.
 */
#include "convert/SparseSource.h"

#include <algorithm>

namespace tdm::test {

void SparseSource::Put(const std::string& name, std::uint64_t size, std::vector<std::uint8_t> start) {
    files_[name] = File{size, std::move(start)};
}

std::optional<std::vector<convert::ByteSource::Entry>> SparseSource::List(std::string_view path) const {
    if (!path.empty()) {
        return std::nullopt;
    }
    std::vector<Entry> entries;
    for (const auto& [name, file] : files_) {
        entries.push_back(Entry{name, false});
    }
    return entries;
}

std::optional<std::uint64_t> SparseSource::Stat(std::string_view path) const {
    const auto file = files_.find(path);
    if (file == files_.end()) {
        return std::nullopt;
    }
    return file->second.size;
}

bool SparseSource::Read(std::string_view path, std::uint64_t offset, std::span<std::uint8_t> bytes) const {
    const auto found = files_.find(path);
    // The offset is tested first so the unsigned subtraction can't wrap. With size 10, offset 8
    // and 3 bytes wanted, 10 - 8 = 2 < 3: refused, nothing copied or counted.
    if (found == files_.end() || offset > found->second.size || found->second.size - offset < bytes.size()) {
        return false;
    }
    const File& file = found->second;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::uint64_t at = offset + i;
        bytes[i] = at < file.start.size() ? file.start[static_cast<std::size_t>(at)] : 0;
    }
    bytes_read_ += bytes.size();
    return true;
}

std::string SparseSource::NativePath(std::string_view path) const {
    return "sparse:" + std::string(path);
}

}  // namespace tdm::test
