#include "headless/dump/WorldHash.h"

#include <cstdio>

namespace tdm::headless {
namespace {

std::uint64_t Fnv64(std::uint64_t value, std::string_view bytes) {
    for (const char c : bytes) {
        value = (value ^ static_cast<std::uint8_t>(c)) * kFnv1a64Prime;
    }
    return value;
}

// The part of a record line that enters the hashes: after the second tab,
// or the whole line when it has fewer than two tabs (or its first tab ends it).
std::string_view HashedPart(std::string_view line) {
    const std::size_t first = line.find('\t');
    if (first == std::string_view::npos || first + 1 == line.size()) {
        return line;
    }
    const std::size_t second = line.find('\t', first + 1);
    return second == std::string_view::npos ? line : line.substr(second + 1);
}

}  // namespace

std::string HashDumpText(std::string_view dump) {
    std::uint64_t value = kFnv1a64Basis;
    std::size_t start = 0;
    bool header = true;
    while (start < dump.size()) {
        const std::size_t lf = dump.find('\n', start);
        const std::size_t end = lf == std::string_view::npos ? dump.size() : lf + 1;
        const std::string_view line = dump.substr(start, end - start);
        value = Fnv64(value, header ? line : HashedPart(line));
        header = false;
        start = end;
    }
    return FormatHash64(value);
}

std::string FormatHash64(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

}  // namespace tdm::headless
