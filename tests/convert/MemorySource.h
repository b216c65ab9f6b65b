#pragma once

// An installation source held in memory for the importer's tests: files are
// given in order, and each directory lists its entries in the order they first
// appear, so tests can set the listing order that case-insensitive lookup
// depends on. Counts its listings.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "convert/source/ByteSource.h"

namespace tdm::test {

class MemorySource final : public convert::ByteSource {
public:
    struct File {
        std::string path;
        std::string bytes;
    };

    explicit MemorySource(std::vector<File> files) : files_(std::move(files)) {}

    std::optional<std::vector<Entry>> List(std::string_view path) const override {
        ++lists_;
        if (!path.empty() && !IsDirectory(path)) {
            return std::nullopt;
        }
        const std::string prefix = path.empty() ? std::string() : std::string(path) + "/";
        std::vector<Entry> entries;
        for (const File& file : files_) {
            if (file.path.compare(0, prefix.size(), prefix) != 0) {
                continue;
            }
            const std::string rest = file.path.substr(prefix.size());
            const std::size_t slash = rest.find('/');
            Entry entry{rest.substr(0, slash), slash != std::string::npos};
            const bool listed = std::any_of(entries.begin(), entries.end(),
                                            [&](const Entry& other) { return other.name == entry.name; });
            if (!listed) {
                entries.push_back(std::move(entry));
            }
        }
        return entries;
    }

    std::optional<std::uint64_t> Stat(std::string_view path) const override {
        const File* file = Find(path);
        return file ? std::optional<std::uint64_t>(file->bytes.size()) : std::nullopt;
    }

    bool Read(std::string_view path, std::uint64_t offset, std::span<std::uint8_t> bytes) const override {
        const File* file = Find(path);
        if (file == nullptr || offset > file->bytes.size() || bytes.size() > file->bytes.size() - offset) {
            return false;
        }
        std::copy_n(file->bytes.begin() + static_cast<std::ptrdiff_t>(offset), bytes.size(), bytes.begin());
        return true;
    }

    std::string NativePath(std::string_view path) const override { return "mem:/" + std::string(path); }

    int ListCount() const { return lists_; }

private:
    const File* Find(std::string_view path) const {
        for (const File& file : files_) {
            if (file.path == path) {
                return &file;
            }
        }
        return nullptr;
    }

    bool IsDirectory(std::string_view path) const {
        const std::string prefix = std::string(path) + "/";
        return std::any_of(files_.begin(), files_.end(),
                           [&](const File& file) { return file.path.compare(0, prefix.size(), prefix) == 0; });
    }

    std::vector<File> files_;
    mutable std::atomic<int> lists_{0};
};

}  // namespace tdm::test
