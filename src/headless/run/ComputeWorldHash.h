// The world state hash of the running game, and the test that the game is in
// settled gameplay.
//
// Hashing is refused outside settled gameplay with a built GUI ("needs
// gameplay with a built GUI") and while the message handler is dispatching
// ("messages in the working list are not part of the hash"). Main thread,
// between frames.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "headless/dump/WorldDump.h"
#include "headless/dump/WorldHash.h"

namespace tdm::headless {

// The game context holds a world and a game core; the in-game state is
// current and requested, no GUI screen switch is pending and no save slot is
// marked for loading.
[[nodiscard]] bool GameplaySettled();

// Builds the world dump with its hash (16 lower-case hex digits) and its
// record count; on failure only `error` is set.
[[nodiscard]] bool ComputeWorldHash(std::string& dump, std::string& hash, std::uint64_t& fields,
                                    std::string& error);

struct WorldHashResult {
    std::string hash;
    std::string dump;  // empty when computed without the text
    std::uint64_t fields = 0;
    // The section hashes of the dump when they were taken with the hash.
    std::optional<SectionHashes> sections;

    // ComputeWorldHash into the members, the section hashes with them; with
    // DumpText::kLeftOut the dump's text is not written (`dump` stays empty)
    // and the hashes are the same.
    [[nodiscard]] bool Compute(std::string& error, DumpText text = DumpText::kWritten);
    // The section hashes: those taken with the hash, else HashDumpBySection
    // of the dump.
    [[nodiscard]] SectionHashes Sections() const;
};

}  // namespace tdm::headless
