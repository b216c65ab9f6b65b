// The logs that tests/fixtures/old_saves.py writes beside each blob: what
// the blob holds (its kind), its record groups with every record, and the one
// error a reader must give.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tdm::convert::testing {

struct LoggedRecord {
    std::uint64_t offset = 0;
    int tag = 0;
    std::uint32_t count = 0;
    std::string payload;  // lowercase hex, "-" for none
    std::string label;
};

struct LoggedGroup {
    std::string what;  // "section" or "object"
    std::uint64_t offset = 0;
    int class_id = 0;
    std::uint64_t base_index = 0;
    std::string name;
    std::vector<LoggedRecord> records;
};

struct BlobLog {
    std::string kind;
    std::vector<LoggedGroup> sections;
    std::vector<LoggedGroup> objects;
    std::string error;  // empty for a well-formed blob
};

// The log at `path`; an unreadable file gives an empty log.
BlobLog ReadBlobLog(const std::filesystem::path& path);

// The names (without extension) of the logged blobs in `directory`, sorted.
std::vector<std::string> BlobNames(const std::filesystem::path& directory);

}  // namespace tdm::convert::testing
