// Spools: scratch stores of named byte streams.
//
// The CD view extracts a cabinet file that is too large for its memory cache
// once into a spool entry and serves every later read of that file from it.
// A directory spool keeps each entry as a file named "spool-<random>-<entry>"
// in its directory, so several spools may share one directory without touching
// each other's files; a memory spool keeps entries in memory.
//
// A spool has no lock of its own: its one user (a CD view) calls it only under
// its own mutex. Failures are answered with false and no message; the user
// decides what a failure means.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>

namespace tdm::convert {

class Spool {
public:
    virtual ~Spool() = default;

    // Makes an empty entry of that name, replacing an existing one (its bytes
    // and file are gone). False when its storage cannot be made; the entry then
    // stays registered and every append and read of it fails until removed.
    [[nodiscard]] virtual bool Create(std::string_view name) = 0;

    // Appends the bytes at the end of the entry; false for an unknown name or a
    // failed write.
    [[nodiscard]] virtual bool Append(std::string_view name, std::span<const std::uint8_t> bytes) = 0;

    // Fills `bytes` from `offset` of the entry; true only when the whole span
    // was filled. False for an unknown name.
    [[nodiscard]] virtual bool Read(std::string_view name, std::uint64_t offset, std::span<std::uint8_t> bytes) = 0;

    // Drops the entry and its storage at once; an unknown name is ignored.
    virtual void Remove(std::string_view name) = 0;

    // True when the spool keeps that entry's bytes in memory, so that they
    // outlive the user that wrote them; false unless a spool says otherwise.
    virtual bool HoldsInMemory(std::string_view name);
};

// A spool over the directory at `directory`, which is created (with its
// parents) only when the first entry is. Destroying the spool deletes the files
// of its remaining entries and leaves the directory in place.
std::unique_ptr<Spool> OpenDirectorySpool(const std::filesystem::path& directory);

// An empty spool that keeps its entries in memory.
std::unique_ptr<Spool> OpenMemorySpool();

}  // namespace tdm::convert
