/*
 * Turns a world into one list of records, and that list into hashes and, on request, text.
 * BuildWorldDump fills the list through VisitWorldParts and FinishWorldDump, using the single
 * collector held in KeptCollector, so each successful build replaces the records of the one
 * before.
 */
#include "headless/dump/WorldDump.h"

#include "headless/dump/Visitors_internal.h"
#include "headless/dump/WorldFieldCollector.h"
#include "object/MessageHandler.h"
#include "world/World.h"

namespace tdm::headless {
namespace {

std::uint64_t g_record_count_hint = 0;

// The collector kept from one dump to the next: its record list and arena
// keep the size of the largest dump so far, and its names stay interned.
WorldFieldCollector& KeptCollector() {
    static WorldFieldCollector collector;
    return collector;
}

}  // namespace

void VisitWorldParts(WorldFieldCollector& collector, const world::World& world) {
    dump::VisitWorld(collector, world, world.state);
    dump::VisitWorldMap(collector, world.grid());
    collector.BeginSection("Path");
    dump::VisitObjectManager(collector, world.objects());
    dump::VisitPlayer(collector, world.player());
    dump::VisitFerry(collector, world.ferry());
    // Events open no section, so their records land in the ferry's; the two calls have to stay
    // adjacent.
    dump::VisitEvents(collector, world.events());
    dump::VisitRepair(collector, world.repair());
    dump::VisitFeedback(collector, world.feedback());
    dump::VisitMessages(collector, world.messages());
    dump::VisitCleaning(collector, world.cleaning());
    dump::VisitConstruction(collector, world.construction());
    dump::VisitWeather(collector, world.weather());
}

void FinishWorldDump(WorldFieldCollector& collector, std::uint64_t draws) {
    // Runs once the whole world is in, because a guest's vehicle id is checked against the
    // vehicles of the entire object list.
    collector.NormaliseForHash();
    collector.BeginSection("RNG");
    collector.U64("rand-calls", draws);
}

bool BuildWorldDump(const world::World& world, std::uint64_t draws, WorldDump& dump, std::string& error,
                    DumpText text) {
    const object::MessageHandler* messages = world.messages();
    // Checked before Clear, so a refusal leaves the kept records, the hint and `dump` as they
    // were.
    if (messages != nullptr && !messages->due().empty()) {
        error = "messages in the working list are not part of the hash";
        return false;
    }
    WorldFieldCollector& collector = KeptCollector();
    collector.Clear();
    VisitWorldParts(collector, world);
    FinishWorldDump(collector, draws);
    g_record_count_hint = collector.records().size();
    if (text == DumpText::kWritten) {
        collector.WriteText(dump.text, &dump.hashes);
    } else {
        dump.text.clear();
        collector.HashRecords(dump.hashes);
    }
    // Taken after normalisation, so dropped last_colour records don't count, while the RNG
    // section's records do.
    dump.fields = collector.records().size();
    return true;
}

std::uint64_t RecordCountHint() { return g_record_count_hint; }

}  // namespace tdm::headless
