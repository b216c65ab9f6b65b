// An installation source whose files claim any size without holding it: the
// given first bytes, then zeros up to the size. It counts the bytes read, so
// a test sees whether a reader refused a huge file before reading it.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "convert/source/ByteSource.h"

namespace tdm::test {

class SparseSource final : public convert::ByteSource {
public:
    // Adds a file in the root (a flat source: no directories).
    void Put(const std::string& name, std::uint64_t size, std::vector<std::uint8_t> start = {});

    // Every byte handed out by Read so far.
    std::uint64_t BytesRead() const { return bytes_read_; }

    std::optional<std::vector<Entry>> List(std::string_view path) const override;
    std::optional<std::uint64_t> Stat(std::string_view path) const override;
    bool Read(std::string_view path, std::uint64_t offset, std::span<std::uint8_t> bytes) const override;
    std::string NativePath(std::string_view path) const override;

private:
    struct File {
        std::uint64_t size = 0;
        std::vector<std::uint8_t> start;
    };
    std::map<std::string, File, std::less<>> files_;
    mutable std::atomic<std::uint64_t> bytes_read_{0};
};

}  // namespace tdm::test
