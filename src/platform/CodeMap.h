// The process's memory map as the crash and hang reports read it: which
// addresses are code, and an address as "%08x <file>+0x<offset>" (the low 32
// bits of the address, the file name without directory and the distance from
// the file's first mapping) or "%08x" outside every file.
//
// Load reads /proc/self/maps with open and read(2) into the map's own fixed
// storage and parses it without allocating, so it is async-signal-safe: the
// crash filter calls it from its handler. Each user keeps its own map; one
// map is for one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tdm::platform {

class CodeMap {
public:
    // Longest text Describe writes.
    static constexpr std::size_t kTextSize = 324;

    // Reads the current map; false when it cannot be read (everything is then
    // "%08x" and no address is code). A map past the storage is cut.
    bool Load();

    // An address of at least 0x10000 in an executable mapping.
    [[nodiscard]] bool IsCode(std::uintptr_t address) const;

    // Writes the address's text (at most kTextSize - 1 bytes and a NUL).
    void Describe(std::uintptr_t address, char* text, std::size_t size) const;

private:
    struct Region {
        std::uintptr_t start = 0;
        std::uintptr_t end = 0;
        std::uintptr_t base = 0;     // start of the file's first mapping
        const char* name = nullptr;  // file name without directory; null: no file
        bool executable = false;
    };
    const Region* Find(std::uintptr_t address) const;

    static constexpr std::size_t kMostRegions = 4096;
    static constexpr std::size_t kTextBytes = 512 * 1024;
    char text_[kTextBytes]{};
    Region regions_[kMostRegions]{};
    std::size_t count_ = 0;
};

}  // namespace tdm::platform
