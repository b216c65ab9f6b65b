/*
 * Builds one ordered list of units from the scenario files, then runs it. Work units carry a
 * number and convert images on worker threads; tasks carry none and run when their turn to commit
 * comes. Planning has to finish before execution starts, because it fills the prop candidates that
 * the last task writes, and the worker threads read the unit list without a lock. Failures met
 * while planning are queued as tasks, so they surface only after the output of the units before
 * them. A shard takes another path through the same list: it hands results to the exchange and
 * leaves the tasks alone.
 */
#include "convert/MapWriter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <utility>

#include "convert/BuildingList.h"
#include "convert/ConversionUnits.h"
#include "convert/MapLayers.h"
#include "convert/MapParameters.h"
#include "convert/StepDocuments.h"
#include "convert/maps/SceneryScript.h"
#include "foundation/AsciiCase.h"
#include "foundation/ContentKey.h"
#include "save/ContentKey.h"

namespace tdm::convert::maps {
namespace {

constexpr std::string_view kStage = "maps";
constexpr std::string_view kMapsFolder = "maps/";

// The last path component without its last extension.
std::string BaseName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // The dot is looked for only behind the last slash, so a dotted folder does no harm: "a.b/map"
    // gives "map", and "a/map.x.biz" gives "map.x".
    const std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos) {
        name = name.substr(0, dot);
    }
    return std::string(name);
}

// NaN and the infinities fail the first test, and both ends of the range are accepted. Callers
// check with this before they truncate a value to an integer.
bool FitsInt32(double value) {
    return std::isfinite(value) && value >= -2147483648.0 && value <= 2147483647.0;
}

// The part of map.json that is the same for every map. The numbers hang together: 128 cells of 32
// pixels make the 4096 of size_px, and each terrain type's index is the palette index used in
// terrain.png. The ordered JSON type keeps the keys as inserted, which also keeps the signature
// built from this document stable.
nlohmann::ordered_json MapDocumentHead() {
    nlohmann::ordered_json document;
    document["format"] = "tdm.map";
    document["version"] = 2;
    document["size_px"] = {4096, 4096};
    document["cell_px"] = 32;
    document["cells"] = {128, 128};
    document["event_area"] = {2884, 5054, 3951, 6962};
    document["terrain"] = "terrain.png";
    nlohmann::ordered_json types = nlohmann::ordered_json::array();
    for (std::size_t index = 0; index < kTerrainTypeNames.size(); ++index) {
        nlohmann::ordered_json entry;
        entry["index"] = index;
        entry["type"] = kTerrainTypeNames[index];
        types.push_back(std::move(entry));
    }
    document["terrain_types"] = std::move(types);
    document["color"] = "color.png";
    document["depth"] = "depth.png";
    return document;
}

// The threads each colour/depth unit gives its bands: all of the run's. The
// band buffer sets, the earliest map's bands first, share the threads among
// the units that run at once, so that a map whose units are the last to run
// still keeps every thread busy.
int BandJobs(int threads) { return std::max(1, threads); }

// The band buffer sets lent at once: two per thread. With no more bands
// converting than processors, a processor stood idle whenever the band next
// in turn was still to be woken, or had lost its processor to another
// program; a second band ready per thread keeps every processor busy. The
// bytes are the same for any number.
int BandSets(int threads) { return 2 * std::max(1, threads); }

}  // namespace

// Keeps references to the caller's objects and reads nothing yet. The limit of the band buffers is
// worked out here because it is constant for their lifetime; Execute repeats the same thread
// calculation for the bands themselves.
Writer::Writer(const ByteSource& source, PackSink& sink, const json_schema::Registry& registry, int& count,
               std::string& error, MapProgress progress, int jobs, const UnitExchange* exchange)
    : source_(source),
      sink_(sink),
      registry_(registry),
      count_(count),
      error_(error),
      progress_(std::move(progress)),
      jobs_(jobs),
      exchange_(exchange),
      bandBuffers_(BandSets(ConversionThreadCount(std::numeric_limits<std::uint64_t>::max(), jobs,
                                                  std::thread::hardware_concurrency()))) {}

bool Writer::Run() {
    BuildingList catalog;
    if (!ReadBuildingList(source_, catalog, error_)) {
        return false;
    }
    // The catalogue goes in before any scenario is planned, since CheckScriptScenery accepts only
    // scenery keys already known. It also puts the catalogue's candidates ahead of the scripts' in
    // each prop list.
    for (const SceneryEntry& scenery : catalog.scenery) {
        if (!AddCatalogScenery(scenery.name, scenery.key)) {
            return false;
        }
    }

    const std::optional<std::string> folder = ResolveInstallPath(source_, kScenarioFolder);
    const std::optional<std::vector<ByteSource::Entry>> folders =
        folder ? source_.List(*folder) : std::nullopt;
    if (!folders) {
        return Fail("missing Data/Scenario");
    }
    // The sorted map makes the plan follow the scenario keys rather than the order in which the
    // folders were listed, so work numbers do not depend on that order.
    std::map<std::string, std::string> scenarioFiles;
    for (const ByteSource::Entry& entry : *folders) {
        if (!entry.is_directory) {
            continue;
        }
        const std::string subfolder = *folder + "/" + entry.name;
        const std::optional<std::vector<ByteSource::Entry>> files = source_.List(subfolder);
        if (!files) {
            return Fail("cannot list " + source_.NativePath(subfolder));
        }
        for (const ByteSource::Entry& file : *files) {
            const std::optional<std::string> key = ScenarioKeyOfFileName(file.name);
            if (!key) {
                continue;
            }
            // Keys are lowered and shared by all folders, so "one/A.pis" and "two/a.PIS" both
            // claim "a" and end the run before anything is planned or written.
            if (!scenarioFiles.emplace(*key, subfolder + "/" + file.name).second) {
                return Fail("duplicate scenario file: " + *key);
            }
        }
    }
    if (scenarioFiles.empty()) {
        return Fail("no scenario PIS files found");
    }
    Plan(scenarioFiles);
    return Execute();
}

// The key is lowered on its way into the set, and CheckScriptScenery lowers the script's spelling
// before it looks there; the two must stay alike.
bool Writer::AddCatalogScenery(std::string_view name, std::string_view key) {
    sceneryKeys_.insert(foundation::AsciiLowerText(key));
    return AddProp(name, key);
}

bool Writer::AddProp(std::string_view name, std::string_view sceneryKey) {
    const std::string propKey = save::MakeKey(name);
    const std::string scenery = foundation::AsciiLowerText(sceneryKey);
    if (propKey.empty() || scenery.empty()) {
        error_ = "empty prop key";
        return false;
    }
    // The entry is created only after both keys passed the check, so no prop is left with an empty
    // list. A scenery key already listed is not added twice and keeps its first place.
    std::vector<std::string>& list = props_[propKey];
    if (std::find(list.begin(), list.end(), scenery) == list.end()) {
        list.push_back(scenery);
    }
    return true;
}

// Runs while planning, on the calling thread, and stops at the first unknown scenery. Entries
// before that one have already joined the prop candidates, but the failure also keeps the props
// task from being planned.
bool Writer::CheckScriptScenery(std::span<const std::uint8_t> text) {
    std::vector<SceneryScriptEntry> entries;
    if (!ParseSceneryScript(text, entries, error_)) {
        return false;
    }
    for (const SceneryScriptEntry& entry : entries) {
        if (!sceneryKeys_.contains(foundation::AsciiLowerText(entry.scenery))) {
            error_ = "script names unrecognized scenery: " + entry.scenery;
            return false;
        }
        if (!AddProp(entry.name, entry.scenery)) {
            return false;
        }
    }
    return true;
}

// Lays out the units scenario by scenario. Progress calls are tasks too, each holding its own copy
// of the count, so they fire when the units before them have been committed: three scenarios
// report 0, 1, 2 and finally 3 of 3.
void Writer::Plan(const std::map<std::string, std::string>& scenarioFiles) {
    const int total = static_cast<int>(scenarioFiles.size());
    int done = 0;
    for (const auto& [key, path] : scenarioFiles) {
        if (progress_) {
            AddTask([this, done, total] {
                progress_(done, total);
                return true;
            });
        }
        // PlanScenario has queued its failure by now. Returning here leaves that task last in the
        // list, with neither the final progress call nor props.json behind it.
        if (!PlanScenario(key, path)) {
            return;
        }
        ++done;
    }
    if (progress_) {
        AddTask([this, total] {
            progress_(total, total);
            return true;
        });
    }
    AddTask([this] { return WritePropsDocument(); });
}

// Reads one scenario's parameters and appends the units they call for. Order matters: parameters
// are checked before the map's units are queued, but the script is checked after them, so a bad
// script still leaves this map's units in the plan ahead of the failure.
bool Writer::PlanScenario(const std::string& scenarioKey, const std::string& listedPath) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    // The path was put together from a resolved folder and listed names, so it is read directly.
    // Paths written inside parameter files go through resolution first.
    if (!source_.ReadFile(listedPath, kParameterFileLimit, bytes, error)) {
        AddFailure(error);
        return false;
    }
    const std::vector<KeyValueLine> lines = ReadKeyValueLines(bytes);

    const std::string mapPath = ParameterPath(lines, "WORLD_MAPFILENAME");
    const std::string mapName = foundation::AsciiLowerText(BaseName(mapPath));
    if (!foundation::IsContentKey(mapName)) {
        AddFailure("invalid map key in " + scenarioKey);
        return false;
    }
    nlohmann::ordered_json document = MapDocumentHead();

    const std::string heightPath = ParameterPath(lines, "WORLD_MAPHEIGHTMAP");
    // A height picture that is named but does not resolve counts as none: the map gets scale 0 and
    // no height entry instead of an error.
    const bool hasHeight = !heightPath.empty() && ResolveInstallPath(source_, heightPath).has_value();
    // NaN as the fallback makes a missing scale fail the finite check below, so a map with a
    // height picture must state its scale, while a map without one need not.
    const float heightScale =
        hasHeight ? ParameterNumber(lines, "WORLD_HEIGHTMAPSCALE", std::numeric_limits<float>::quiet_NaN()) : 0.0f;
    const double planeOffset = ParameterNumber(lines, "WORLD_DEPTH_PLANE_OFFSET", 0.0f);
    const double slantOffset = ParameterNumber(lines, "WORLD_DEPTH_SLANT_OFFSET", 16.0f);
    if (!std::isfinite(heightScale) || !FitsInt32(planeOffset) || !FitsInt32(slantOffset)) {
        AddFailure("invalid map scale or depth offset in " + scenarioKey);
        return false;
    }
    document["height_scale"] = static_cast<double>(heightScale);
    if (hasHeight) {
        document["height"] = "height.png";
    }
    // Truncation goes towards zero, so -3.7 is stored as -3 and 16.9 as 16.
    document["depth_plane_offset"] = static_cast<std::int64_t>(std::trunc(planeOffset));
    document["depth_slant_offset"] = static_cast<std::int64_t>(std::trunc(slantOffset));

    const std::string gridPath = ParameterPath(lines, "WORLD_MAPGRID");
    const std::string waterPath = ParameterPath(lines, "WORLD_WATERANIM");
    std::string waterKey;
    if (!waterPath.empty()) {
        const std::string name = BaseName(waterPath);
        constexpr std::string_view kPrefix = "wateranim";
        // At least one digit must follow the prefix and nothing else may: "wateranim03" gives the
        // key "03", while "wateranim" and "wateranim3b" are refused. The digits stay text, so "3"
        // and "03" are different keys. The path is already lowered, so the prefix test needs no
        // case handling.
        if (name.size() < kPrefix.size() + 1 || !name.starts_with(kPrefix) ||
            name.find_first_not_of("0123456789", kPrefix.size()) != std::string::npos) {
            AddFailure("invalid water animation name");
            return false;
        }
        waterKey = name.substr(kPrefix.size());
        document["water_anim"] = "water/" + waterKey;
    }

    // Everything that decides a map's output, as one string. Scenarios sharing a map name must
    // agree on all of it: an equal signature reuses the planned units, a different one is a
    // conflict. It has to be taken before the document is moved into its task below.
    const std::string signature =
        nlohmann::ordered_json::array({document, mapPath, gridPath, hasHeight ? heightPath : "", waterPath}).dump();
    const auto planned = plannedMaps_.find(mapName);
    if (planned == plannedMaps_.end()) {
        plannedMaps_.emplace(mapName, signature);
        const std::string directory = mapName + "/";
        // The closures run long after this function has returned, so they copy its local strings;
        // only the writer itself is captured by pointer and must stay in place until the run ends.
        AddWork(kTerrainUnitCost, {directory + "terrain.png"},
                [this, gridPath, directory] { return ConvertTerrainLayer(source_, gridPath, directory); });
        if (hasHeight) {
            AddWork(kHeightUnitCost, {directory + "height.png"},
                    [this, heightPath, directory] { return ConvertHeightLayer(source_, heightPath, directory); });
        }
        // The bands of the earlier maps go first (LayerBandBuffers).
        const std::uint64_t turn = static_cast<std::uint64_t>(nextWorkNumber_) * kColorDepthBands;
        // The turn is computed ahead of this call because AddWork advances the work number. Work
        // number 2 gives its bands turns 64 to 95 and number 3 would start at 96, so the turns of
        // two units never overlap.
        AddWork(kColorDepthUnitCost, {directory + "color.png", directory + "depth.png"},
                [this, mapPath, directory, turn] {
                    return ConvertColorDepthLayers(source_, mapPath, directory, bandJobs_, &bandBuffers_, turn);
                });
        // Queued behind the map's image units, so map.json is stored after the images it names.
        AddTask([this, directory, document = std::move(document)] {
            return WriteMapDocument(std::string(kMapsFolder) + directory + "map.json", document);
        });
    } else if (planned->second != signature) {
        AddFailure("conflicting map references: " + mapName);
        return false;
    }

    // The insertion doubles as the test for a new key, so scenarios sharing a water key add one
    // sheet and one document between them. This stands outside the map branch, but a repeated map
    // has the same water path by its signature and adds nothing here.
    if (!waterKey.empty() && waterKeys_.insert(waterKey).second) {
        AddWork(kWaterUnitCost, {"water/" + waterKey + ".png"},
                [this, waterPath, waterKey] { return ConvertWaterSheet(source_, waterPath, waterKey); });
        AddTask([this, waterKey] { return WriteWaterAnimDocument(waterKey); });
    }

    const std::string scriptPath = WorldScriptPath(lines);
    if (scriptPath.empty()) {
        AddFailure("missing WORLD_SCRIPT in " + scenarioKey);
        return false;
    }
    std::vector<std::uint8_t> script;
    if (!ReadMapSource(source_, scriptPath, script, error)) {
        AddFailure(error);
        return false;
    }
    // World scripts are stored with each byte inverted; 220 becomes 35, the character "#". The
    // parser needs the plain text, so this comes first.
    for (std::uint8_t& byte : script) {
        byte = static_cast<std::uint8_t>(255 - byte);
    }
    if (!CheckScriptScenery(script)) {
        // The check left its message in error_, which earlier units may overwrite when they run.
        // The task keeps a copy and sets it again when its turn comes.
        AddFailure(error_);
        return false;
    }
    return true;
}

bool Writer::Execute() {
    const int threads =
        ConversionThreadCount(std::numeric_limits<std::uint64_t>::max(), jobs_, std::thread::hardware_concurrency());
    // The colour/depth closures read bandJobs_ when they run, not when they are planned, so it
    // must be set before any unit starts.
    bandJobs_ = BandJobs(threads);
    if (exchange_ != nullptr && exchange_->shard) {
        return ExecuteShard();
    }
    return RunConversionUnits<Outputs>(
        units_.size(), jobs_, kMapImageUnitBudget, [this](std::uint64_t i) { return units_[i].cost; },
        [this](std::uint64_t i) { return ConvertUnit(i); },
        [this](std::uint64_t i, Outputs& outputs) { return CommitUnit(i, outputs); });
}

bool Writer::ExecuteShard() {
    std::vector<std::uint64_t> work;
    std::vector<std::uint64_t> costs;
    for (std::uint64_t i = 0; i < units_.size(); ++i) {
        // Tasks are left out, so positions in this list differ from those in units_. The costs
        // list runs parallel to it, which lets shards[k] speak for work[k].
        if (units_[i].workNumber >= 0) {
            work.push_back(i);
            costs.push_back(units_[i].cost);
        }
    }
    const std::vector<int> shards = AssignUnitsToShards(costs, exchange_->shard->count);
    // Filled in plan order, so the share's results are also emitted by rising work number.
    std::vector<std::uint64_t> selected;
    for (std::size_t k = 0; k < work.size(); ++k) {
        if (shards[k] == exchange_->shard->index) {
            selected.push_back(work[k]);
        }
    }
    // A shard's colour/depth units share its threads the same way.
    const int threads =
        ConversionThreadCount(std::numeric_limits<std::uint64_t>::max(), jobs_, std::thread::hardware_concurrency());
    bandJobs_ = BandJobs(threads);
    if (progress_) {
        progress_(0, static_cast<int>(selected.size()));
    }
    int done = 0;
    (void)RunConversionUnits<Outputs>(
        selected.size(), jobs_, kMapImageUnitBudget, [&](std::uint64_t k) { return units_[selected[k]].cost; },
        [&](std::uint64_t k) { return units_[selected[k]].work(); },
        [&](std::uint64_t k, Outputs& outputs) { return DeliverShardUnit(k, selected, outputs, done); });
    // Conversion errors travel inside the emitted results, so the outcome of the run is dropped
    // and the shard itself reports success.
    return true;
}

// Here `selected` is a position in `units`, which in turn holds positions in units_. The result is
// emitted before its error is looked at, so the gatherer receives the failure as well; returning
// false then keeps it out of the progress count.
bool Writer::DeliverShardUnit(std::uint64_t selected, const std::vector<std::uint64_t>& units,
                              const Outputs& outputs, int& done) {
    exchange_->emit(kStage, static_cast<std::uint64_t>(units_[units[selected]].workNumber), outputs);
    if (!outputs.error.empty()) {
        return false;
    }
    ++done;
    if (progress_) {
        progress_(done, static_cast<int>(units.size()));
    }
    return true;
}

void Writer::AddWork(std::uint64_t cost, std::vector<std::string> paths, std::function<Outputs()> work) {
    MapUnit unit;
    unit.cost = cost;
    // Only work units use up numbers. The number is what a shard emits under and a gatherer
    // fetches by, so both must plan the same work in the same order; extra tasks, such as progress
    // calls, do not shift it.
    unit.workNumber = nextWorkNumber_++;
    unit.work = std::move(work);
    unit.paths = std::move(paths);
    units_.push_back(std::move(unit));
}

void Writer::AddTask(std::function<bool()> task) {
    MapUnit unit;
    unit.task = std::move(task);
    units_.push_back(std::move(unit));
}

void Writer::AddFailure(std::string message) {
    AddTask([this, message = std::move(message)] { return Fail(message); });
}

bool Writer::Fail(std::string message) {
    error_ = std::move(message);
    return false;
}

// Runs on worker threads, hence const: it must not touch the shared count, error or sink. For a
// task it returns an empty result, and the task itself waits for CommitUnit.
Writer::Outputs Writer::ConvertUnit(std::uint64_t index) const {
    const MapUnit& unit = units_[index];
    if (unit.workNumber < 0) {
        return {};
    }
    if (exchange_ == nullptr || !exchange_->fetch) {
        return unit.work();
    }
    Outputs outputs;
    const std::string number = std::to_string(unit.workNumber);
    if (!exchange_->fetch(kStage, static_cast<std::uint64_t>(unit.workNumber), outputs)) {
        Outputs missing;
        missing.error = "no result from the worker that converted map image " + number;
        return missing;
    }
    // The paths planned with the unit are the only ones accepted, so a fetched result cannot write
    // over another unit's file. A result that carries just an error has no files and passes
    // through to CommitUnit.
    for (const ConversionFile& file : outputs.files) {
        if (std::find(unit.paths.begin(), unit.paths.end(), file.path) == unit.paths.end()) {
            Outputs refused;
            refused.error = "map image " + number + ": the worker's result names the file " + file.path;
            return refused;
        }
    }
    return outputs;
}

// The one place where a unit changes the writer's state or the pack. Tasks run here, and converted
// files get their "maps/" prefix, which converters leave off.
bool Writer::CommitUnit(std::uint64_t index, Outputs& outputs) {
    const MapUnit& unit = units_[index];
    if (unit.workNumber < 0) {
        return unit.task();
    }
    for (const ConversionFile& file : outputs.files) {
        if (!WriteOutput(std::string(kMapsFolder) + file.path, file.bytes)) {
            return false;
        }
    }
    if (!outputs.error.empty()) {
        error_ = std::move(outputs.error);
        return false;
    }
    return true;
}

bool Writer::WriteMapDocument(std::string_view path, const nlohmann::ordered_json& document) {
    // The callback ignores its error parameter because WriteOutput reports through error_.
    const FileWriter write = [this](std::string_view target, std::span<const std::uint8_t> bytes, std::string&) {
        return WriteOutput(target, bytes);
    };
    std::string error;
    // Validation comes before storing, so a document that does not fit its schema never reaches
    // the sink.
    if (!ValidateDocument(registry_, document, error)) {
        return Fail(std::move(error));
    }
    return StoreDocument(document, path, write, error);
}

bool Writer::WriteOutput(std::string_view path, std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        return Fail("empty map output: " + std::string(path));
    }
    if (!sink_.Write(path, bytes, error_)) {
        return false;
    }
    // Counted and recorded only after the sink accepted the file, so the count and the written
    // paths leave out failed writes.
    ++count_;
    written_.insert(std::string(path));
    return true;
}

// The values describe the sheet's layout: 15 frames of 128 pixels make its width of 1920, and 4
// masks of 128 its height of 512. The sheet is named without a folder because it lies beside this
// document.
bool Writer::WriteWaterAnimDocument(std::string_view waterKey) {
    nlohmann::ordered_json document;
    document["format"] = "tdm.water_anim";
    document["version"] = 1;
    document["sheet"] = std::string(waterKey) + ".png";
    document["mask_size"] = {128, 128};
    document["frames"] = 15;
    document["masks_per_frame"] = 4;
    document["rate"] = 7.5;
    return WriteMapDocument("maps/water/" + std::string(waterKey) + ".json", document);
}

// Planned as the last task, when every catalogue entry and script has added its candidates. The
// sorted map gives the props in key order, while each list keeps the order of discovery.
bool Writer::WritePropsDocument() {
    nlohmann::ordered_json props = nlohmann::ordered_json::object();
    for (const auto& [key, scenery] : props_) {
        props[key] = scenery;
    }
    nlohmann::ordered_json document;
    document["format"] = "tdm.map_props";
    document["version"] = 1;
    document["props"] = std::move(props);
    return WriteMapDocument("maps/props.json", document);
}

}  // namespace tdm::convert::maps
