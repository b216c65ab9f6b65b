// The construction manager: the world's bookkeeper of building sites and of
// the builders that work them.
//
// The manager keeps one ConstructionJob per site (a construction or a
// demolition), in the order the sites were opened, a roster of at most 50
// registered builders and `constructions`, the number of open sites the
// builders are shared among. Buildings open and close jobs as they change
// state (through building::BuildingConstruction); builders join the roster
// when they start working and leave it when they are destroyed (through
// staff::BuilderRoll); the assignment engine (AssignBuilders) shares the
// available builders out over the jobs and tells each one its site by
// message 40 (construction) or 46 (demolition). Builders stand at the work
// points around a footprint and count a job's work down with AdvanceWork;
// when it is done the manager posts 95 to the job's builders and 98 to the
// building, whose next state runs the site's finishing step.
//
// Every lookup by building id takes the first job of that building in list
// order: a demolition opened while a construction job is still open is a
// second job, and the older one answers. A builder holds one job at a time:
// the direct assignments free it from its earlier job first.
//
// The world owns one manager as its part 15 (Install puts the factory in the
// world's part table); every other component reaches it through the world
// (Get). Jobs are owned by the manager and live until RemoveJob or the
// manager's end, so a job reference stays valid while no job is removed.
// Main thread only, inside the world's tick and the message deliveries it
// triggers.
//
// The operations are spread over files by aspect: the jobs and the roster
// (ConstructionManager.cpp), the assignment engine
// (ConstructionManager.Assignment.cpp), the site steps
// (ConstructionManager.Sites.cpp), the save section
// (ConstructionManager.Section.cpp), the registrations
// (ConstructionManager.Services.cpp); the work points and hoardings and the
// marking of sites on the grid are the builders' code's (ConstructionSites*).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "object/GridGeometry.h"
#include "object/Message.h"
#include "object/WorldPoint.h"
#include "world/WorldParts.h"

namespace tdm::building {
struct Building;
}
namespace tdm::foundation {
struct Counter;
}
namespace tdm::content {
struct BuildingDefinition;
}
namespace tdm::save {
class SectionReader;
}
namespace tdm::staff {

inline constexpr std::size_t kWorkPointCount = 10;
inline constexpr std::int32_t kRosterSize = 50;
inline constexpr std::size_t kProbeHoardings = 4;
// A free work point's owner, and a roster entry without a job.
inline constexpr std::int32_t kNoOwner = -1;
inline constexpr std::int32_t kNoBuilding = -1;

// The manager's shared counters, "construction.manager" and
// "construction.queries": one object each (a label registers once), for
// every file of the manager and the site code that bumps them.
foundation::Counter& ConstructionManagerCounter();
foundation::Counter& ConstructionQueriesCounter();

// The messages of the manager.
namespace construction_codes {
inline constexpr std::int32_t kConstruct = 40;     // to a builder: go and build building `data`
inline constexpr std::int32_t kLetGo = 44;         // to everybody: let go of building `sender`
inline constexpr std::int32_t kDemolish = 46;      // to a builder: go and pull down building `data`
inline constexpr std::int32_t kSiteDone = 95;      // to a builder: its site is complete
inline constexpr std::int32_t kBuildersLeft = 98;  // to the building: data 40 built, 46 pulled down
}  // namespace construction_codes

// The builder state the assignment engine never hands a job to.
inline constexpr std::uint32_t kBuilderUnassignableState = 131;
// A demolition of a building allowed on shallow water or deep sea reports
// its completion this many game seconds late.
inline constexpr float kWaterDemolitionDelay = 11.0f;
inline constexpr std::uint32_t kWaterTerrainMask = 0xC;

struct WorkPoint {
    std::int32_t x = 0;  // world coordinates, truncated toward zero
    std::int32_t y = 0;
    std::int32_t dir = 0;  // grid direction 0-7 for rotation 0

    friend bool operator==(const WorkPoint&, const WorkPoint&) = default;
};

// A pending hoarding piece at tile (x, y) facing `dir` (low byte used);
// `extra` is carried and never read.
struct Hoarding {
    std::int32_t dir = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t extra = 0;

    friend bool operator==(const Hoarding&, const Hoarding&) = default;
};

// One site. Field order and names as in the save section.
struct ConstructionJob {
    ConstructionJob() { work_point_owners.fill(kNoOwner); }

    std::int32_t building = 0;
    std::uint32_t builders = 0;       // builders currently assigned
    std::vector<Hoarding> hoardings;  // pieces still to place; only a loaded save fills it
    float construction_start = 0.0f;  // carried through save and load only
    float demolition_start = 0.0f;
    float construction_done = 0.0f;  // work still to do
    float demolition_done = 0.0f;
    float construction_progress = 0.0f;  // 1 - done / total
    float demolition_progress = 0.0f;
    bool under_construction = false;
    bool under_demolition = false;
    bool started = false;  // builders may advance the work
    bool finished = false;
    bool has_footprint = false;
    std::array<WorkPoint, kWorkPointCount> work_points{};
    std::array<std::int32_t, kWorkPointCount> work_point_owners{};  // builder numbers; kNoOwner free
};

enum BuilderStatus : std::int32_t {
    kBuilderAvailable = 0,
    kBuilderUnavailable = 1,
};

// One registered builder.
struct BuilderEntry {
    std::int32_t staff = 0;     // object id of the builder
    std::int32_t status = 0;    // BuilderStatus of the last assignment run
    std::int32_t location = 0;  // the builder script's own value; never interpreted
    std::int32_t building = 0;  // the job's building; kNoBuilding none
    bool manual = false;        // the player sent it; the engine leaves it alone

    friend bool operator==(const BuilderEntry&, const BuilderEntry&) = default;
};

// What a job takes from the building's catalogue definition when it opens.
struct JobParameters {
    std::uint32_t build_time = 0;
    std::uint32_t demolish_time = 0;
    bool has_footprint = false;
};
JobParameters JobParametersOf(const content::BuildingDefinition& definition);

// The site steps of RunSiteStep.
enum class SiteStep : std::int32_t {
    kFinishConstruction = 0,
    kFinishDemolition = 1,
    kPlaceNextHoarding = 2,
};

// What a site step may change, taken before the step and written back after
// it: the player's cash, the world's day incomes, the building's last
// hoarding time and waiting_for_death flag, and the job's hoarding count (0
// without a job; read only).
struct SiteSnapshot {
    float cash = 0.0f;
    float income_today = 0.0f;
    float demolition_income_today = 0.0f;
    float last_hoarding_time = 0.0f;
    std::int32_t hoarding_count = 0;
    bool waiting_for_death = false;
};

// The live objects a site step works on.
struct SiteContext {
    building::Building& building;
    const content::BuildingDefinition& definition;
    SiteSnapshot& snapshot;
};

// The hoardings of the last loaded job that had any (for the test harness).
struct LoadedHoardingsProbe {
    std::int32_t building = -1;
    std::int32_t count = 0;
    std::array<Hoarding, kProbeHoardings> hoardings{};
};

// The (x, y) of a claimed work point.
struct WorkPosition {
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend bool operator==(const WorkPosition&, const WorkPosition&) = default;
};

// What the assignment engine asks of the world about builders and sites.
// The manager's own operations answer from the live world; tests and
// benchmarks give tables.
class AssignmentFacts {
public:
    virtual ~AssignmentFacts() = default;
    virtual bool BuilderExists(std::int32_t staff) const = 0;
    // Whether the builder's home building exists.
    virtual bool HomeExists(std::int32_t staff) const = 0;
    // On shift, home open, not in its hut and not in the state the engine
    // never assigns (the entry's manual flag is the engine's own test).
    virtual bool FitForWork(std::int32_t staff) const = 0;
    // The builder's work point number; false when it has none (no object,
    // or not a builder).
    virtual bool BuilderNumber(std::int32_t staff, std::int32_t& number) const = 0;
    // Whether the building object and its definition exist.
    virtual bool SiteExists(std::int32_t building) const = 0;
    // The definition's max_builders (the site exists).
    virtual float BuilderCap(std::int32_t building) const = 0;
    // The building's tile (the site exists), and the tile under a point.
    virtual object::TileCoord SiteTile(std::int32_t building) const = 0;
    virtual object::TileCoord PointTile(object::WorldPoint point) const = 0;
    // Posts a message through the message handler.
    virtual void Post(object::Message& message) = 0;
};

// The map view's redraw of a screen rectangle (left, top, right, bottom),
// which a demolition start asks for; registered by the map view's owner, a
// null slot skips it.
class SiteRedraw {
public:
    virtual ~SiteRedraw() = default;
    virtual void QueueRebuildRect(const std::array<std::int32_t, 4>& rect) = 0;
};
SiteRedraw* GetSiteRedraw();
SiteRedraw* SetSiteRedraw(SiteRedraw* redraw);

class ConstructionManager final : public world::WorldConstructionManager {
public:
    // An empty manager: no jobs, constructions 0, an empty zeroed roster.
    // Bumps "construction.manager".
    ConstructionManager();
    ~ConstructionManager() override;
    ConstructionManager(const ConstructionManager&) = delete;
    ConstructionManager& operator=(const ConstructionManager&) = delete;

    // Frees every job, then the manager; null does nothing. Bumps
    // "construction.manager".
    static void Destroy(std::unique_ptr<ConstructionManager> manager);
    // The manager of the game context's world; null without a world or when
    // its part 15 is not a ConstructionManager.
    static ConstructionManager* Get();
    // Puts the manager's factory in the world's part table and registers the
    // buildings' construction interface and the builders' roll (both forward
    // to Get()). Called once at start-up; true.
    static bool Install();
    // Takes the registrations of Install back (tests).
    static void Uninstall();

    // --- Jobs ---
    // A job with every field zero or false, zero work points, ten free owners.
    static std::unique_ptr<ConstructionJob> NewJob();
    // Appends a new job for the building with the definition's times and
    // footprint flag; returns it.
    ConstructionJob& OpenJob(std::int32_t building, const JobParameters& parameters);
    // The first job of the building, or null. Bumps "construction.queries".
    // A job found in an index of the jobs by building (made again after
    // OpenJob, RemoveJob, a section read, ForgetJobIndex, and whenever `jobs`
    // has another buffer or length) is checked against the list; a building
    // the index lacks is looked for by a walk of the jobs. Whoever reorders
    // `jobs` or changes a job's building in place calls ForgetJobIndex.
    ConstructionJob* FindJob(std::int32_t building);
    const ConstructionJob* FindJob(std::int32_t building) const;
    void ForgetJobIndex() const { job_index_fresh_ = false; }
    // Unlinks and frees the first job of the building; nothing without one.
    // `constructions` becomes at most the number of jobs not finished.
    // Bumps "construction.manager".
    void RemoveJob(std::int32_t building);

    // The building's state changes. False, changing nothing, when the
    // building object or its definition is missing.
    bool StartConstruction(std::int32_t building);
    bool StartDemolition(std::int32_t building);
    // The building's finishing steps (site steps 0 and 1).
    void FinishConstruction(std::int32_t building);
    void FinishDemolition(std::int32_t building);
    // One world time step of work by one builder (builder script function
    // 100): true, changing nothing, for an id without an object, a building
    // without a job or a job not started; false when a started job's
    // building has no definition or the roster count is broken.
    bool AdvanceWork(std::int32_t building);

    void SetJobStarted(std::int32_t building, bool started);
    bool IsJobStarted(std::int32_t building) const;
    // 1.0 when the first job has the flag, else 0.0 (also without an object
    // or a job).
    float IsUnderConstruction(std::int32_t building) const;
    float IsUnderDemolition(std::int32_t building) const;
    // The stored progress clamped to 0-1 (NaN reads 0); 1.0 without a job.
    float GetConstructionProgress(std::int32_t building) const;
    float GetDemolitionProgress(std::int32_t building) const;
    // Jobs under construction (kind 0), under demolition (1), all (2); any
    // other kind counts none.
    std::int32_t CountJobs(std::int32_t kind) const;

    // --- Roster ---
    // Registers a builder and runs the assignment. False when 50 are
    // registered; an id already registered adds no second entry (true, and
    // the assignment still runs).
    bool AddBuilder(std::int32_t staff);
    // Frees the builder from its job, drops its entry and runs the
    // assignment; an id not registered leaves the roster as it is. False
    // when the count is outside 1-50.
    bool RemoveBuilder(std::int32_t staff);
    // Entries whose builder and home exist, on shift, home open.
    std::int32_t CountAvailableBuilders() const;
    // The entry's location; -1 when the id is not registered.
    std::int32_t GetBuilderLocation(std::int32_t staff) const;
    void SetBuilderLocation(std::int32_t staff, std::int32_t location);
    // The first entry of the staff id among the first min(count, 50), or null.
    BuilderEntry* FindBuilderEntry(std::int32_t staff);
    const BuilderEntry* FindBuilderEntry(std::int32_t staff) const;

    // --- Assignment ---
    // Shares the available builders out over the open jobs. False (keeping
    // what changed) when the roster count is above 50, a roster builder's
    // object is gone, or a job about to be filled has lost its building or
    // definition; true, before moving anybody, when a builder's home is gone.
    bool AssignBuilders();
    bool AssignBuilders(AssignmentFacts& facts);
    // The player's order: -1 refused, 0 a construction job, 1 another job.
    // The builder is freed from its earlier job first.
    std::int32_t AssignBuilderManually(std::int32_t staff, std::int32_t building);
    std::int32_t AssignBuilderManually(std::int32_t staff, std::int32_t building, AssignmentFacts& facts);
    // The nearest job of a kind (0 construction, 1 demolition, 2 any) below
    // its cap, by tile distance from `position`; ties go to the earlier job.
    // The builder's own place in a job does not count against its cap.
    // Assigns the builder to it (freed from its earlier job first) and
    // writes 0 (construction) or 1 to `job_kind`; the building id, or -1
    // with nothing changed.
    std::int32_t FindJobForBuilder(std::int32_t staff, object::WorldPoint position, std::int32_t kind,
                                   std::int32_t& job_kind);
    std::int32_t FindJobForBuilder(std::int32_t staff, object::WorldPoint position, std::int32_t kind,
                                   std::int32_t& job_kind, AssignmentFacts& facts);
    // FreeBuilderFromJob; false when the roster count is above 50.
    bool BuilderFreeBuilderOfJob(std::int32_t staff);
    // For each entry of the staff id: its job loses one builder and every
    // work point the builder's number owns is freed; then its entries are
    // idle and not manual.
    void FreeBuilderFromJob(std::int32_t staff);
    void FreeBuilderFromJob(std::int32_t staff, const AssignmentFacts& facts);
    // Frees the builder from its job (FreeBuilderFromJob); nothing when the
    // roster count is above 50.
    void ReleaseBuilder(std::int32_t staff);

    // --- Site steps ---
    // Runs a site step on a snapshot of the cash, the day incomes, the
    // building's hoarding time and death flag, and writes back what the
    // step changed. Nothing when the building object or its definition is
    // missing.
    void RunSiteStep(std::int32_t building, SiteStep step);

    // --- Work points and hoardings (the builders' code) ---
    // Fills the work points of the building's first job from the work layer
    // of its footprint. Bumps "construction.work-points".
    void LayOutWorkPoints(std::int32_t building);
    // Claims the first work point slot the number owns or that is free,
    // below the cap; the slot's (x, y), (0, 0) when none.
    static WorkPosition ClaimWorkPoint(ConstructionJob& job, std::int32_t number);
    // Where the builder of a number works; the fallback when the slot's
    // point is (0, 0). Bumps "construction.work-points".
    object::WorldPoint GetWorkPoint(std::int32_t building, std::int32_t number, object::WorldPoint fallback);
    // The direction the builder faces at its slot, turned by the rotation.
    // Bumps "construction.queries".
    std::int32_t GetWorkPointDirection(std::int32_t building, std::int32_t number) const;
    // Site step 2: at most one pending hoarding piece per 0.1 game seconds.
    // Bumps "construction.manager".
    void PlaceNextHoarding(std::int32_t building);
    // The body of site step 2 on the snapshot.
    void PlaceNextHoardingStep(const SiteContext& site);

    // --- Site marking on the grid (the builders' code) ---
    void MarkSite(std::int32_t building);
    // Phase 0 or 1, kind 2 (construction) or 3 (demolition), at the anchor tile.
    void StampFootprint(object::TileCoord anchor, std::int32_t phase, std::int32_t kind,
                        std::int32_t building);
    void ClearSite(std::int32_t building);
    static void RemoveLitterOnTile(std::uint32_t column, std::uint32_t row);

    // --- Save section "managers.construction" ---
    // Reads the section into a scratch manager and, only when no failure
    // was recorded, moves it into this one; false with the first failure's
    // text otherwise, this manager untouched. Fills the loaded-hoardings
    // probe from what was read either way.
    [[nodiscard]] bool LoadSection(const nlohmann::json& section, std::string& error);
    // The reading steps: jobs, constructions, builders.
    void ReadFields(save::SectionReader& reader);
    // Fills the probe from this manager's jobs.
    void RecordLoadedHoardings() const;
    static const LoadedHoardingsProbe& LoadedHoardings();

    // A text dump of every field, one line a record (tests compare it).
    std::string Dump() const;

    std::vector<std::unique_ptr<ConstructionJob>> jobs;  // in opening order
    std::int32_t constructions = 0;
    std::array<BuilderEntry, kRosterSize> builders{};
    std::int32_t builder_count = 0;

private:
    // The position in `jobs` of each building's first job, made for the
    // buffer and length recorded beside it.
    mutable std::unordered_map<std::int32_t, std::size_t> job_index_;
    mutable const std::unique_ptr<ConstructionJob>* job_index_data_ = nullptr;
    mutable std::size_t job_index_size_ = 0;
    mutable bool job_index_fresh_ = false;

    // The site steps' bodies.
    void FinishConstructionStep(const SiteContext& site);
    void FinishDemolitionStep(const SiteContext& site);
    void ReadJob(save::SectionReader& reader, ConstructionJob& job);
    // Entries among the first min(count, 50).
    std::int32_t ListedBuilders() const;
    // The places the builder's entries hold in the job, which
    // FreeBuilderFromJob would give back (0 unless it is the first job of
    // its building).
    std::uint32_t OwnPlaces(std::int32_t staff, const ConstructionJob& job) const;
    // Gives the entry the job, counts it and tells the builder.
    static void GiveJob(BuilderEntry& entry, ConstructionJob& job, AssignmentFacts& facts);
};

}  // namespace tdm::staff
