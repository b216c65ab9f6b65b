#include "headless/dump/WorldDump.h"

#include "headless/dump/Visitors_internal.h"
#include "headless/dump/WorldFieldCollector.h"
#include "object/MessageHandler.h"
#include "world/World.h"

namespace tdm::headless {
namespace {

std::uint64_t g_record_count_hint = 0;
// What the last dump collected before the normalisation dropped records:
// the reservation of the next collector, so that it never grows midway.
std::size_t g_collected_records = 0;
std::size_t g_collected_bytes = 0;

}  // namespace

void VisitWorldParts(WorldFieldCollector& collector, const world::World& world) {
    dump::VisitWorld(collector, world, world.state);
    dump::VisitWorldMap(collector, world.grid());
    collector.BeginSection("Path");
    dump::VisitObjectManager(collector, world.objects());
    dump::VisitPlayer(collector, world.player());
    dump::VisitFerry(collector, world.ferry());
    dump::VisitEvents(collector, world.events());
    dump::VisitRepair(collector, world.repair());
    dump::VisitFeedback(collector, world.feedback());
    dump::VisitMessages(collector, world.messages());
    dump::VisitCleaning(collector, world.cleaning());
    dump::VisitConstruction(collector, world.construction());
    dump::VisitWeather(collector, world.weather());
}

void FinishWorldDump(WorldFieldCollector& collector, std::uint64_t draws) {
    collector.NormaliseForHash();
    collector.BeginSection("RNG");
    collector.U64("rand-calls", draws);
}

bool BuildWorldDump(const world::World& world, std::uint64_t draws, WorldDump& dump, std::string& error) {
    const object::MessageHandler* messages = world.messages();
    if (messages != nullptr && !messages->due().empty()) {
        error = "messages in the working list are not part of the hash";
        return false;
    }
    WorldFieldCollector collector(g_collected_records, g_collected_bytes);
    VisitWorldParts(collector, world);
    g_collected_records = collector.records().size() + 2;  // and the "RNG" records
    g_collected_bytes = collector.arena().size() + 16;
    FinishWorldDump(collector, draws);
    g_record_count_hint = collector.records().size();
    collector.WriteText(dump.text, &dump.hashes);
    dump.fields = collector.records().size();
    return true;
}

std::uint64_t RecordCountHint() { return g_record_count_hint; }

}  // namespace tdm::headless
