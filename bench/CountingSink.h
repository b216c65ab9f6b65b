// A pack sink for benchmarks of whole conversion steps: it keeps only the
// count of bytes written, reads nothing back and lists nothing, so no stamp is
// ever current and every iteration converts everything.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "convert/PackSink.h"

namespace tdm::bench {

class CountingSink final : public convert::PackSink {
public:
    bool WriteFile(std::string_view, std::span<const std::uint8_t> bytes, std::string&) override {
        bytes_ += bytes.size();
        return true;
    }
    std::optional<std::vector<std::uint8_t>> ReadFile(std::string_view) override { return std::nullopt; }
    bool RemoveFile(std::string_view) override { return true; }
    bool ListFiles(std::vector<std::string>& paths, std::string&) override {
        paths.clear();
        return true;
    }
    std::uint64_t bytes_ = 0;
};

}  // namespace tdm::bench
