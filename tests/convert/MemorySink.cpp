/*
 * Stores written files in a map and fails on request, so that tests can check both results and
 * error paths. WriteFile fills the map that the other methods read, list or erase from.
 */
#include "convert/MemorySink.h"

namespace tdm::test {

bool MemorySink::WriteFile(std::string_view path, std::span<const std::uint8_t> bytes, std::string& error) {
    if (path == failing_write) {
        error = "mem:" + std::string(path) + ": cannot write";
        return false;
    }
    // A second write to a path replaces its bytes, yet is added to order and writes again.
    files[std::string(path)] = std::string(bytes.begin(), bytes.end());
    order.emplace_back(path);
    ++writes;
    return true;
}

std::optional<std::vector<std::uint8_t>> MemorySink::ReadFile(std::string_view path) {
    const auto it = files.find(std::string(path));
    if (it == files.end() || path == unreadable) {
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(it->second.begin(), it->second.end());
}

// Succeeds for an absent path too, and leaves order and writes alone.
bool MemorySink::RemoveFile(std::string_view path) {
    files.erase(std::string(path));
    return true;
}

bool MemorySink::ListFiles(std::vector<std::string>& paths, std::string& error) {
    if (listing_fails) {
        error = "pack: cannot list";
        return false;
    }
    paths.clear();
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
        paths.push_back(it->first);
    }
    return true;
}

}  // namespace tdm::test
