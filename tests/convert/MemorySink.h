// A pack sink held in memory for the importer's tests: files by pack path in
// path order. Listing or reading can be made to fail, and so can the write of
// one path ("mem:<path>: cannot write").
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "convert/PackSink.h"

namespace tdm::test {

class MemorySink final : public convert::PackSink {
public:
    bool WriteFile(std::string_view path, std::span<const std::uint8_t> bytes, std::string& error) override;
    std::optional<std::vector<std::uint8_t>> ReadFile(std::string_view path) override;
    bool RemoveFile(std::string_view path) override;
    // Lists in reverse path order, so callers must sort for themselves.
    bool ListFiles(std::vector<std::string>& paths, std::string& error) override;

    std::map<std::string, std::string> files;
    std::vector<std::string> order;  // the paths in the order they were written
    std::string unreadable;     // ReadFile of this path fails
    std::string failing_write;  // WriteFile of this path fails
    bool listing_fails = false;
    int writes = 0;
};

}  // namespace tdm::test
