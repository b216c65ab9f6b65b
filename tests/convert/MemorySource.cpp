/*
 * Serves a flat list of files as if it were a directory tree. Tests fill it through Put or
 * PutDirectory, and converters then read it through List, Stat and Read. Folders are not stored
 * but derived from path prefixes, and paths match exactly, including letter case. Reads are
 * counted per path under a mutex.
 */
#include "convert/MemorySource.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tdm::test {

void MemorySource::Put(const std::string& path, Bytes bytes) {
    for (File& file : files_) {
        if (file.path == path) {
            file.bytes = std::move(bytes);
            return;
        }
    }
    files_.emplace_back(path, std::move(bytes));
}

void MemorySource::Erase(const std::string& path) {
    std::erase_if(files_, [&](const File& file) { return file.path == path; });
}

// The reference points into files_, so a later Put of a new path or an Erase can invalidate it.
MemorySource::Bytes& MemorySource::At(const std::string& path) {
    for (File& file : files_) {
        if (file.path == path) {
            return file.bytes;
        }
    }
    throw std::out_of_range("no file " + path + " in the memory source");
}

int MemorySource::Reads(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto found = reads_.find(path);
    return found == reads_.end() ? 0 : found->second;
}

std::optional<std::vector<convert::ByteSource::Entry>> MemorySource::List(std::string_view path) const {
    ++lists_;
    // The added slash keeps a sibling with a longer name out: "data/SOUND" does not match
    // "data/SOUNDTRACK/readme.txt".
    const std::string prefix = path.empty() ? std::string() : std::string(path) + "/";
    std::vector<Entry> entries;
    bool exists = path.empty();
    for (const File& file : files_) {
        if (file.path.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        exists = true;
        const std::string rest = file.path.substr(prefix.size());
        const std::size_t slash = rest.find('/');
        // Just the first segment after the prefix is kept, and a slash behind it marks a folder.
        // Listing "data/SOUNDTRACK" turns "extra.mp3/inner.txt" into the folder extra.mp3; further
        // files below it would be dropped as duplicates.
        Entry entry{rest.substr(0, slash), slash != std::string::npos};
        const bool listed = std::any_of(entries.begin(), entries.end(),
                                        [&](const Entry& other) { return other.name == entry.name; });
        if (!listed) {
            entries.push_back(std::move(entry));
        }
    }
    if (!exists) {
        return std::nullopt;
    }
    return entries;
}

std::optional<std::uint64_t> MemorySource::Stat(std::string_view path) const {
    const File* file = Find(path);
    return file ? std::optional<std::uint64_t>(file->bytes.size()) : std::nullopt;
}

bool MemorySource::Read(std::string_view path, std::uint64_t offset, std::span<std::uint8_t> bytes) const {
    {
        std::lock_guard lock(mutex_);
        // Counted before the checks, so failed reads show up in Reads() as well.
        ++reads_[std::string(path)];
    }
    const File* file = Find(path);
    // Subtracting after the offset check avoids the overflow that offset plus length could have.
    // With 10 bytes, offset 8 and length 3 fail because 3 > 2, while an empty read at offset 10
    // succeeds.
    if (file == nullptr || offset > file->bytes.size() || bytes.size() > file->bytes.size() - offset) {
        return false;
    }
    std::copy_n(file->bytes.begin() + static_cast<std::ptrdiff_t>(offset), bytes.size(), bytes.begin());
    return true;
}

std::string MemorySource::NativePath(std::string_view path) const {
    return "mem:" + std::string(path);
}

const MemorySource::File* MemorySource::Find(std::string_view path) const {
    for (const File& file : files_) {
        if (file.path == path) {
            return &file;
        }
    }
    return nullptr;
}

void PutDirectory(const std::filesystem::path& root, MemorySource& source) {
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            paths.push_back(entry.path());
        }
    }
    // Directory iteration has no specified order; sorting makes the listing order repeatable.
    std::sort(paths.begin(), paths.end());
    for (const auto& path : paths) {
        std::ifstream in(path, std::ios::binary);
        // The generic form uses forward slashes on every platform, which List needs to split
        // paths.
        source.Put(std::filesystem::relative(path, root).generic_string(),
                   MemorySource::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
}

}  // namespace tdm::test
