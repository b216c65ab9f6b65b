// The world dump: every field of the world, its managers and its objects,
// one named value per line in a fixed order, so that two worlds in the same
// state give byte-identical texts. The dump is the input of the world hash.
//
// Order of the parts: "World", "WorldMap", "Path" (class line only),
// "ObjectManager" (its counts and id table, then every building, guest and
// other object in list order), "Player", "FerryManager" and the events
// manager (no class line of its own), "RepairManager", "FeedbackManager",
// "MessageHandler", "CleaningManager", "ConstructionManager" and the
// weather (no class line of its own, starting at "light_index"); after the
// normalisation, "RNG" with the count of game random draws.
//
// BuildWorldDump is the one builder: it refuses while the message handler is
// dispatching (its due list is not part of the dump), collects into one
// collector kept between dumps (its storage the largest dump's so far), takes
// both hashes while it writes the text and stores the new record count. Main
// thread, between frames.
#pragma once

#include <cstdint>
#include <string>

#include "headless/dump/WorldHash.h"

namespace tdm::world {
class World;
}

namespace tdm::headless {

class WorldFieldCollector;

struct WorldDump {
    std::string text;
    std::uint64_t fields = 0;  // records, the lines after the header
    // Both fingerprints of the text (HashDump's values), taken while it was
    // written.
    DumpHashes hashes;
};

// Appends the sections of the world in dump order.
void VisitWorldParts(WorldFieldCollector& collector, const world::World& world);
// Normalises the records, then appends "RNG" with `draws`.
void FinishWorldDump(WorldFieldCollector& collector, std::uint64_t draws);

// Whether BuildWorldDump writes the text or only takes its hashes.
enum class DumpText { kWritten, kLeftOut };

// The dump of the world with `draws` game random draws so far, with its
// hashes (the text's storage is reused when `dump` is; with kLeftOut the
// text is left empty and the hashes are still those of the text it would
// be); false with "messages in the working list are not part of the hash"
// while the message handler has due messages (nothing is built and the hint
// stays).
[[nodiscard]] bool BuildWorldDump(const world::World& world, std::uint64_t draws, WorldDump& dump,
                                  std::string& error, DumpText text = DumpText::kWritten);

// The record count of the last dump built, 0 before the first.
std::uint64_t RecordCountHint();

}  // namespace tdm::headless
