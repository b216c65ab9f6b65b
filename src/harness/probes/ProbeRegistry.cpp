// Probes: the table, the families and the lookup.
#include "harness/probes/ProbeRegistry.h"

#include <array>

#include "audio/SampleTestCommands.h"
#include "harness/drives/BuildingCommands.h"
#include "harness/drives/FailureDrives.h"
#include "harness/gui/GuiDialogCommand.h"
#include "harness/media/MusicCommand.h"
#include "harness/platform/PlatformProbes.h"
#include "harness/probes/LogWatch.h"
#include "harness/probes/ProbeRows.h"
#include "harness/world/WorldCommand.h"

namespace tdm::test {

namespace {

// Turns a probe name into a number in two stages: an exact match in a table built once, then a
// walk over function pointers. TableRows fixes the names and their order but holds no readers;
// Probes fills them in by name from the world, view and core lists and keeps the result for the
// rest of the run. ProbeNames draws on the same rows, so it also lists a name whose reader is
// missing. Families owns the one changeable piece of state, an array that ReplaceProbeFamily
// writes and ReadProbe walks.
struct ProbeRow {
    std::string_view name;
    ProbeReader reader;  // empty: the owner has not filled the row
};

// The rows in their order; the world, view and game-core readers
// (ProbeRows.h) are put in by name when the table is built.
std::array<ProbeRow, 76> TableRows() {
    // The outer braces are the std::array, the inner ones its elements. A row too many does not
    // compile, but a row too few leaves a last row with an empty name, which ProbeNames would then
    // list; the size therefore has to change here and in ProbeNames together with the rows.
    return {{
    {"hour", {}},
    {"day", {}},
    {"game-seconds", {}},
    {"speed", {}},
    {"speed-level", {}},
    {"paused", {}},
    {"forced-paused", {}},
    {"weather-manual", {}},
    {"weather-manual-col", {}},
    {"power-demand-all", {}},
    {"power-capacity", {}},
    {"power-output", {}},
    {"power-demand", {}},
    {"cash", {}},
    {"income-today", {}},
    {"demolish-income-today", {}},
    {"costs-today", {}},
    {"scenery-costs-today", {}},
    {"buildings", {}},
    {"guests", {}},
    {"guests-arrived-total", {}},
    {"guests-departed-total", {}},
    {"guests-departed-today", {}},
    {"guests-unhappy-departed-total", {}},
    {"render-width", {}},
    {"zoom-level", {}},
    {"sound-music-volume", {}},
    {"sound-max-distance", {}},
    {"settings-language", {}},
    {"settings-shown-language", {}},
    {"settings-music-volume", {}},
    {"settings-effects-volume", {}},
    {"sound-effects-scale", {}},
    {"settings-video-flags", {}},
    {"camera-x", {}},
    {"camera-y", {}},
    {"camera-fx", {}},
    {"camera-fy", {}},
    {"camera-locked", {}},
    {"camera-moving", {}},
    {"guests-without-place", {}},
    {"guests-drawn", {}},
    {"sea-share", {}},
    {"map-hash", {}},
    {"map-hash-lo", {}},
    {"map-hash-hi", {}},
    {"map-blocks", {}},
    {"rebuild-queue", {}},
    {"render-height", {}},
    {"state", {}},
    {"scenario-objective0", {}},
    {"scenario-objective1", {}},
    {"scenario-objective2", {}},
    {"build-tree-missing", {}},
    {"world-script-state", {}},
    {"gui-pending", {}},
    {"sandbox", {}},
    {"frame-dt", {}},
    {"frames", {}},
    {"world-hash-checkpoints", {}},
    {"rand-calls", {}},
    {"world-hash-deferred", {}},
    {"world-hash-pending", {}},
    {"intro-movie-complete", {}},
    {"intro-movie-skipped", {}},
    {"intro-movie-player", {}},
    {"intro-movie-frames", {}},
    {"intro-movie-seconds", {}},
    {"intro-movie-duration", {}},
    {"intro-movie-audio", {}},
    {"intro-movie-audio-clock", {}},
    {"intro-movie-audio-seconds", {}},
    {"intro-movie-audio-open", {}},
    {"intro-movie-destructed", {}},
    {"world-load-fade-error", {}},
    {"world-script-bytes", {}},
    }};
}

// Answers for whatever key a harness line has logged, with the number as it was when logged, not
// read live. It comes last among the families, so an earlier owner of the same name wins.
bool LastLoggedFamily(std::string_view name, double& value) { return LastLoggedValue(name, value); }

// Failure, building-state, staff, platform, music, sample and GUI probes,
// then the logged numbers.
std::array<ProbeFamily, 8>& Families() {
    // The position is both the lookup order and the index that ReplaceProbeFamily takes: 0 is the
    // failure probe, 7 the logged numbers. The array is static and handed out by reference so that
    // a replacement lasts.
    static std::array<ProbeFamily, 8> families{
        &ReadFailureProbe, &ReadBuildingStateProbe,   &ReadStaffProbe, &ReadPlatformProbe,
        &ReadMusicProbe,   &audio::RunSamplesCommand, &ReadGuiProbe,   &LastLoggedFamily};
    return families;
}

}  // namespace

const std::map<std::string, ProbeReader, std::less<>>& Probes() {
    // Built on the first call and not refreshed afterwards. The std::less<> comparison lets
    // ReadProbe search with a string_view without making a string.
    static const std::map<std::string, ProbeReader, std::less<>> table = [] {
        std::map<std::string_view, ProbeReader> owned;
        for (ProbeRowReaders (*rows)() : {&WorldProbeRows, &ViewProbeRows, &CoreProbeRows}) {
            for (auto& [name, reader] : rows()) {
                // emplace keeps the first entry for a name, so if two lists gave the same one, the
                // world list would win over the view list and the view list over the core list.
                owned.emplace(name, std::move(reader));
            }
        }
        std::map<std::string, ProbeReader, std::less<>> built;
        for (ProbeRow& row : TableRows()) {
            if (!row.reader) {
                // Only names that have a row are looked up. A reader whose name is not spelled
                // exactly as in TableRows is dropped without a message, so a new probe needs an
                // entry in both places.
                if (const auto found = owned.find(row.name); found != owned.end()) {
                    row.reader = std::move(found->second);
                }
            }
            // An empty std::function throws when called, so rows without a reader stay out and
            // ReadProbe passes their names on to the families.
            if (row.reader) {
                built.emplace(std::string(row.name), std::move(row.reader));
            }
        }
        return built;
    }();
    return table;
}

std::span<const std::string_view> ProbeNames() {
    static const std::array<std::string_view, 76> names = [] {
        std::array<std::string_view, 76> out{};
        const std::array<ProbeRow, 76> rows = TableRows();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            out[i] = rows[i].name;
        }
        return out;
    }();
    return names;
}

// The span views the live array, so a later replacement shows through a span taken earlier.
std::span<const ProbeFamily> ProbeFamilies() { return Families(); }

ProbeFamily ReplaceProbeFamily(std::size_t order, ProbeFamily family) {
    // at() throws std::out_of_range for an order of 8 or more, before anything is changed. A null
    // family is accepted and switches its place off, since ReadProbe steps over it.
    ProbeFamily previous = Families().at(order);
    Families().at(order) = family;
    return previous;
}

bool ReadProbe(std::string_view name, double& value) {
    const auto& table = Probes();
    if (const auto found = table.find(name); found != table.end()) {
        // A false from the reader is final: the families are not asked, so an old logged number
        // cannot stand in for a live object that is gone.
        return found->second(value);
    }
    for (ProbeFamily family : Families()) {
        if (family != nullptr && family(name, value)) {
            return true;
        }
    }
    return false;
}

}  // namespace tdm::test
