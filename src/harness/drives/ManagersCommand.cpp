// The manager state and fixture drives.
#include "harness/drives/ManagersCommand.h"

#include <cstring>

#include "building/Building.h"
#include "context/GameContext.h"
#include "foundation/Log.h"
#include "harness/world/WorldCommand.h"
#include "staff/ConstructionManager.h"
#include "weather/Weather.h"
#include "world/World.h"
#include "world/managers/EventManager.h"
#include "world/managers/FerryManager.h"

namespace tdm::test {

namespace {

// The "fence" kind puts its two panels on this tile and on the one a step further in x, so (80,
// 45) and (81, 45).
constexpr std::int32_t kStageTileX = 80;
constexpr std::int32_t kStageTileY = 45;

void AddPerformanceBoat(world::FerryManager& ferry) {
    world::BoatEvent boat;
    boat.guest_info = 3;
    boat.guest_random[0] = 7;
    // The copy stops one byte short of the buffer. strncpy writes no terminator when the text
    // fills the count, so a longer keyword would depend on the last byte already being zero.
    std::strncpy(boat.guest_keywords[0].data(), "SAVEGAME_FIXTURE", boat.guest_keywords[0].size() - 1);
    boat.guest_counts[0] = 11;
    boat.guests = 17;
    boat.time = 0.0f;
    boat.day = 0;
    boat.time_flags = 3;
    ferry.AddBoatEvent(boat);
    // back() needs a non-empty list, so the list is tested even straight after the add. The shift
    // applies to whatever entry is last at that point.
    if (!ferry.performances.empty()) {
        ferry.performances.back().time += 1.0f;
    }
}

// False when the fixture ends here, without its weather part: no stage
// could be placed, or its construction job is not a new one.
bool PlaceStageJob(std::string_view kind) {
    building::Building* stage = building::AsBuilding(SpawnBuilding("STAGE", kStageTileX, kStageTileY, 0));
    if (stage == nullptr) {
        return false;
    }
    staff::ConstructionManager* construction = staff::ConstructionManager::Get();
    // A missing manager and a missing job both end as a null job, so one failure line serves both.
    // The job is found by the id of the stage just spawned.
    staff::ConstructionJob* job = construction != nullptr ? construction->FindJob(stage->id) : nullptr;
    if (job == nullptr || !job->hoardings.empty()) {
        foundation::LogPrint(
            "autotest: FAILED managers-fixture expected new construction job without hoardings");
        return false;
    }
    // The kind "job" leaves the list empty. The two panels differ in their first and last numbers,
    // so the report can tell them apart and show a lost or swapped one.
    if (kind == "fence") {
        job->hoardings = {{1, kStageTileX, kStageTileY, 101}, {3, kStageTileX + 1, kStageTileY, 202}};
    }
    // Runs for "fence" and "job" alike. Work points with dir 0 move to (0, 0); those with another
    // dir keep their place.
    for (staff::WorkPoint& point : job->work_points) {
        if (point.dir == 0) {
            point.x = 0;
            point.y = 0;
        }
    }
    return true;
}

void StirWeather(world::World& world, weather::Weather& w) {
    // Both states are set to the storm, so the weather shows no change from one state to another.
    w.previous_state = weather::kThunderstorm;
    w.state = weather::kThunderstorm;
    w.strike_building = -1;
    w.striking_building = false;
    w.strike_point.z = 0.0f;
    w.SetLightningArea(2000, 3000, 2100, 3100);
    w.SetThunderLevel(7);
    // The strike time lies just behind the clock, so a game time of 500 gives 499 and the strike
    // is already due when the lighting is updated.
    w.strike_time = world.clock.game_time - 1.0f;
    // Has to stay last: the update works on the state, lightning area, thunder level and strike
    // time set above.
    w.UpdateLighting();
}

// Declared here because LogManagersState sits between the two unnamed namespace blocks. Both
// blocks are one namespace within this source, so this names the same function that is defined
// below.
void Report(const world::World& world);

}  // namespace

void LogManagersState() {
    if (const world::World* world = game::GetWorld(); world != nullptr) {
        Report(*world);
    }
}

namespace {

// Only reads. A manager that is absent gives zeros in its fields instead of stopping the line, so
// the line has the same fields every time.
void Report(const world::World& world) {
    const world::EventManager* events = world.events();
    const world::FerryManager* ferry = world.ferry();
    const weather::Weather* w = world.weather();
    const staff::ConstructionManager* construction = staff::ConstructionManager::Get();
    std::size_t jobs = 0;
    int hoardings = 0;
    // Stays at -1 where there is no panel to show: all four without a fenced job, the last two
    // when the first fenced job has a single panel.
    int fence[4] = {-1, -1, -1, -1};
    if (construction != nullptr) {
        // Counts null entries too, while the loop below skips them.
        jobs = construction->jobs.size();
        bool found = false;
        for (const std::unique_ptr<staff::ConstructionJob>& job : construction->jobs) {
            if (job == nullptr) {
                continue;
            }
            hoardings += static_cast<int>(job->hoardings.size());
            // The total runs over all jobs, but the fence values come from the first job that has
            // panels. Jobs with 0, 2 and 3 panels give hoardings=5 and the two panels of the
            // second job.
            if (!found && !job->hoardings.empty()) {
                found = true;
                fence[0] = job->hoardings[0].dir;
                fence[1] = job->hoardings[0].extra;
                if (job->hoardings.size() > 1) {
                    fence[2] = job->hoardings[1].dir;
                    fence[3] = job->hoardings[1].extra;
                }
            }
        }
    }
    const staff::LoadedHoardingsProbe& loaded = staff::ConstructionManager::LoadedHoardings();
    foundation::LogPrint(
        "autotest: managers-state active=%d performance=%zu jobs=%zu hoardings=%d flash=%d lightmap=%d "
        "contamination=%g fence0d=%d fence0u=%d fence1d=%d fence1u=%d loadedTotal=%d loaded0u=%d loaded1d=%d "
        "loaded1u=%d",
        events != nullptr ? static_cast<int>(events->current_event_count) : 0,
        ferry != nullptr ? ferry->performances.size() : std::size_t{0}, jobs, hoardings,
        w != nullptr && w->light_flash ? 1 : 0, w != nullptr && w->lightning_lightmap != nullptr ? 1 : 0,
        static_cast<double>(world.water_contamination), fence[0], fence[1], fence[2], fence[3], loaded.count,
        loaded.hoardings[0].extra, loaded.hoardings[1].dir, loaded.hoardings[1].extra);
}

}  // namespace

void ManagersFixture(std::string_view kind) {
    world::World* world = game::GetWorld();
    if (world == nullptr) {
        return;
    }
    if (world::EventManager* events = world->events(); events != nullptr) {
        events->Update();
    }
    if (world::FerryManager* ferry = world->ferry(); ferry != nullptr) {
        AddPerformanceBoat(*ferry);
    }
    // "no-build" never calls PlaceStageJob and goes straight on to the weather. When the stage
    // part fails, the changes to the events and the ferry remain.
    if (kind != "no-build" && !PlaceStageJob(kind)) {
        return;
    }
    if (weather::Weather* w = world->weather(); w != nullptr) {
        StirWeather(*world, *w);
    }
}

bool ManagersCommand(std::string_view name, const std::vector<std::string>& args) {
    if (name != "managers-state" && name != "managers-fixture") {
        return false;
    }
    // The log takes a C string for %s, and a string_view need not end in a zero, so the name is
    // copied.
    const std::string text(name);
    if (!IsSettledGameplay()) {
        foundation::LogPrint("autotest: FAILED %s needs settled gameplay", text.c_str());
        return true;
    }
    // The kind is checked here because PlaceStageJob tests for "fence" alone and would treat any
    // other word as "job".
    const bool fixture = name == "managers-fixture" && args.size() == 1 &&
                         (args[0] == "fence" || args[0] == "job" || args[0] == "no-build");
    if (!fixture && !(name == "managers-state" && args.empty())) {
        foundation::LogPrint("autotest: FAILED %s invalid arguments", text.c_str());
        return true;
    }
    if (fixture) {
        ManagersFixture(args[0]);
    }
    // Logged for both commands, also after a fixture that ended early, so the line shows whatever
    // state was reached.
    Report(*game::GetWorld());
    return true;
}

}  // namespace tdm::test
