// An installation source held in memory for the importer's tests.
//
// Files are kept in the order they were given (a later Put of the same path
// replaces the bytes in place), and each directory lists its entries in the
// order they first appear, so a test sets the listing order that
// case-insensitive lookup depends on. Directories are implied by the paths.
// The source counts its listings and its reads per path, so tests can see
// what a reader fetched. NativePath is "mem:" and the path.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "convert/source/ByteSource.h"

namespace tdm::test {

class MemorySource final : public convert::ByteSource {
public:
    using Bytes = std::vector<std::uint8_t>;

    struct File {
        File(std::string path, std::string_view text) : path(std::move(path)), bytes(text.begin(), text.end()) {}
        File(std::string path, Bytes bytes) : path(std::move(path)), bytes(std::move(bytes)) {}

        std::string path;
        Bytes bytes;
    };

    MemorySource() = default;
    explicit MemorySource(std::vector<File> files) : files_(std::move(files)) {}

    // Adds the file at the end, or replaces the bytes of the file at `path`.
    void Put(const std::string& path, Bytes bytes);
    void Erase(const std::string& path);
    // The bytes of the file at `path`, for a test to damage; throws
    // std::out_of_range when there is none.
    Bytes& At(const std::string& path);

    // The number of List calls so far, and of Read calls for one path.
    int ListCount() const { return lists_; }
    int Reads(const std::string& path) const;

    std::optional<std::vector<Entry>> List(std::string_view path) const override;
    std::optional<std::uint64_t> Stat(std::string_view path) const override;
    bool Read(std::string_view path, std::uint64_t offset, std::span<std::uint8_t> bytes) const override;
    std::string NativePath(std::string_view path) const override;

private:
    const File* Find(std::string_view path) const;

    std::vector<File> files_;
    mutable std::atomic<int> lists_{0};
    mutable std::mutex mutex_;
    mutable std::map<std::string, int, std::less<>> reads_;
};

// Puts every regular file below `root` into `source`, under its path relative
// to `root` ("/" separators), in ascending path order.
void PutDirectory(const std::filesystem::path& root, MemorySource& source);

}  // namespace tdm::test
