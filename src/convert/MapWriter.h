// The map writer: plans the conversion of every map the scenario parameter
// files of an installation name, runs the plan's units and stores their
// files in plan order.
//
// Planning (on the calling thread) reads every "Data/Scenario/<folder>/*.pis"
// in scenario-key order and appends, per map not planned before, a terrain,
// an optional height and a colour/depth work unit and a task writing
// maps/<map>/map.json; per water key not planned before, a sheet work unit
// and a task writing maps/water/<k>.json; the scenario's world script is
// checked against the catalogue's scenery. After the last scenario a task
// writes maps/props.json, the lookup from the names scripts and the
// catalogue give scenery to the scenery keys they may stand for.
//
// A planning failure becomes a failing task after the units planned before
// it, so the files of earlier scenarios are written and the error reported is
// the first one in plan order, whatever the number of worker threads. Work
// units run on worker threads through RunConversionUnits within a 1 GiB
// budget of estimated working memory; every write, count, progress call and
// error happens when a unit is committed, on the calling thread, in order.
//
// With a work exchange the writer cooperates with other executions: a shard
// converts only its share of the work units and emits their results (it
// writes nothing and runs no task); a gatherer fetches every work unit's
// result instead of converting it, and refuses a result that names a file
// its unit does not produce.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "convert/MapLayers.h"
#include "convert/PackSink.h"
#include "convert/UnitExchange.h"
#include "convert/source/ByteSource.h"
#include "foundation/JsonSchemaRegistry.h"

namespace tdm::convert::maps {

// The budget of the map writer's units in flight, and their estimated costs.
inline constexpr std::uint64_t kTerrainUnitCost = 4194304;
inline constexpr std::uint64_t kHeightUnitCost = 100663296;
inline constexpr std::uint64_t kColorDepthUnitCost = 268435456;
inline constexpr std::uint64_t kWaterUnitCost = 16777216;

// Progress of the step: units of work done, and their total.
using MapProgress = std::function<void(int done, int total)>;

class Writer {
public:
    using Outputs = ConversionUnitResult;

    // All references must outlive the writer; `progress` may be empty and
    // `exchange` null.
    Writer(const ByteSource& source, PackSink& sink, const json_schema::Registry& registry, int& count,
           std::string& error, MapProgress progress, int jobs, const UnitExchange* exchange);

    // Reads the building list, lists the parameter files, plans and runs.
    [[nodiscard]] bool Run();

    // The pack path of every file this run stored.
    [[nodiscard]] const std::set<std::string>& WrittenPaths() const { return written_; }

    // A scenery record of the catalogue: its key (lowered) joins the known
    // scenery keys, and (name, key) the prop candidates.
    [[nodiscard]] bool AddCatalogScenery(std::string_view name, std::string_view key);

    // Adds the scenery key (lowered) to the candidates of the name's key.
    // False with "empty prop key" when either key is empty.
    [[nodiscard]] bool AddProp(std::string_view name, std::string_view sceneryKey);

    // Every Create Scenery statement of a world script (already inverted back)
    // must place known scenery ("script names unrecognized scenery: <key as
    // written>"); each adds its name and key to the prop candidates.
    [[nodiscard]] bool CheckScriptScenery(std::span<const std::uint8_t> text);

    // The prop candidates (prop key -> scenery keys, in the order first added).
    [[nodiscard]] const std::map<std::string, std::vector<std::string>>& PropCandidates() const { return props_; }

    // maps/props.json, maps/water/<key>.json.
    [[nodiscard]] bool WritePropsDocument();
    [[nodiscard]] bool WriteWaterAnimDocument(std::string_view waterKey);

    // Validates the document against the schema its "format" names (a
    // "format" that is no string throws the JSON library's type error) and
    // stores its text; the one writer of the step's documents.
    [[nodiscard]] bool WriteMapDocument(std::string_view path, const nlohmann::ordered_json& document);

    // Stores one file, counts it and records its path. "empty map output:
    // <path>" for no bytes; the sink's message when it fails.
    [[nodiscard]] bool WriteOutput(std::string_view path, std::span<const std::uint8_t> bytes);

private:
    struct MapUnit {
        std::uint64_t cost = 0;
        std::int32_t workNumber = -1;           // -1: a task
        std::function<Outputs()> work;          // work units
        std::function<bool()> task;             // task units
        std::vector<std::string> paths;         // the files a work unit produces, under "maps/"
    };

    void Plan(const std::map<std::string, std::string>& scenarioFiles);
    // One scenario's units; false once planning is to stop.
    bool PlanScenario(const std::string& scenarioKey, const std::string& listedPath);
    [[nodiscard]] bool Execute();
    [[nodiscard]] bool ExecuteShard();
    void AddWork(std::uint64_t cost, std::vector<std::string> paths, std::function<Outputs()> work);
    void AddTask(std::function<bool()> task);
    void AddFailure(std::string message);
    bool Fail(std::string message);
    [[nodiscard]] Outputs ConvertUnit(std::uint64_t index) const;
    [[nodiscard]] bool CommitUnit(std::uint64_t index, Outputs& outputs);
    [[nodiscard]] bool DeliverShardUnit(std::uint64_t selected, const std::vector<std::uint64_t>& units,
                                        const Outputs& outputs, int& done);

    const ByteSource& source_;
    PackSink& sink_;
    const json_schema::Registry& registry_;
    int& count_;
    std::string& error_;
    MapProgress progress_;
    int jobs_;
    // The threads each colour/depth unit gives its bands: the run's, all
    // drawing on one set of band buffers (bandBuffers_), so that the bands of
    // every unit together run on as many threads as the run has.
    int bandJobs_ = 1;
    const UnitExchange* exchange_;
    std::int32_t nextWorkNumber_ = 0;
    std::vector<MapUnit> units_;
    std::map<std::string, std::string> plannedMaps_;  // map name -> reference signature
    std::set<std::string> waterKeys_;
    std::set<std::string> sceneryKeys_;
    std::set<std::string> written_;
    std::map<std::string, std::vector<std::string>> props_;
    LayerBandBuffers bandBuffers_;  // lent to the colour/depth units' bands, at most two per thread at once
};

}  // namespace tdm::convert::maps
