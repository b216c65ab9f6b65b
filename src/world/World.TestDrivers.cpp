// The world's automatic-test drivers: the posts to many objects, the
// world-script functions, and the probes of the hour and the random walkable
// point, which the start-up sequence installs.
#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/Counter.h"
#include "foundation/Log.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "world/World.h"
#include "world/WorldCounters.h"
#include "world/WorldParts.h"
#include "world/WorldPostDrivers.h"

namespace tdm::world {

namespace {

// Registers functions that exercise parts of the world and logs a line with "autotest: FAILED"
// when one cannot run or finds a wrong result. Each driver is tied to a counter and takes a repeat
// count, of which zero or less still means one round. The post and script drivers act on the
// running world, so they first check that it has the parts they use. The hour driver works on a
// record of its own, and the walk point driver checks points drawn on the live grid.
foundation::Counter buildings_drive_counter(counters::kPostMessageToBuildingsDrive);
foundation::Counter class_alt_drive_counter(counters::kPostMessageToClassAltDrive);
foundation::Counter humans_drive_counter(counters::kPostMessageToHumansDrive);
foundation::Counter function_drive_counter(counters::kCallScriptFunctionDrive);

constexpr std::int32_t kDriveMessage = 103;
constexpr std::int32_t kLastClassId = 21;
// The script functions that are driven; 6 and 7 are left out of the range.
constexpr std::uint32_t kDrivenFunctions[] = {0, 1, 2, 3, 4, 5, 8};

object::Message DriveMessage() {
    object::Message message;
    message.sender = -2;
    message.type = kDriveMessage;
    return message;
}

// The world whose objects a driver addresses, or null after logging why not.
World* DrivenWorld(const char* driver) {
    World* world = CurrentWorld();
    // Tests all that the post drivers rely on, so a caller needs to check only the returned
    // pointer.
    if (world == nullptr || world->objects() == nullptr || world->messages() == nullptr) {
        foundation::LogPrint("autotest: FAILED call-drive %s: no world", driver);
        return nullptr;
    }
    return world;
}

void DriveBuildings(std::int32_t repeat) {
    if (World* world = DrivenWorld("world.post-message-to-buildings")) {
        for (std::int32_t i = 0; i < std::max(repeat, 1); ++i) {
            object::Message message = DriveMessage();
            world->PostMessageToBuildings(message);
        }
    }
}

void DriveClassAlt(std::int32_t repeat) {
    if (World* world = DrivenWorld("world.post-message-to-class-alt")) {
        for (std::int32_t i = 0; i < std::max(repeat, 1); ++i) {
            // Posts to each class id from 0 to 21, the last one included, which makes 22 posts a
            // round. The message is built anew for each post, so each starts from the same fields.
            for (std::int32_t class_id = 0; class_id <= kLastClassId; ++class_id) {
                object::Message message = DriveMessage();
                world->PostMessageToClassAlt(message, static_cast<std::uint8_t>(class_id));
            }
        }
    }
}

void DriveHumans(std::int32_t repeat) {
    if (World* world = DrivenWorld("world.post-message-to-humans")) {
        for (std::int32_t i = 0; i < std::max(repeat, 1); ++i) {
            object::Message message = DriveMessage();
            world->PostMessageToHumans(message);
        }
    }
}

void DriveScriptFunctions(std::int32_t repeat) {
    World* world = CurrentWorld();
    // This driver makes its own check because it needs the map view, which DrivenWorld does not
    // test.
    if (world == nullptr || world->map_view() == nullptr) {
        foundation::LogPrint("autotest: FAILED call-drive world.call-script-function: no world");
        return;
    }
    // The calls below act on the live world, so the state to put back is taken before the first of
    // them. Of the copied clock, only the two pause flags are restored.
    const Clock saved = world->clock;
    const bool breakdowns = world->breakdowns_allowed;
    const bool litter = world->litter_allowed;
    const bool locked = world->map_view()->CameraLocked();
    for (std::int32_t i = 0; i < std::max(repeat, 1); ++i) {
        // Runs each ordered pair, a function followed by itself included: 7 times 7 pairs of two
        // calls, or 98 calls a round.
        for (const std::uint32_t first : kDrivenFunctions) {
            for (const std::uint32_t second : kDrivenFunctions) {
                world->CallScriptFunction(first);
                world->CallScriptFunction(second);
            }
        }
    }
    world->clock.paused = saved.paused;
    world->clock.forced_paused = saved.forced_paused;
    world->breakdowns_allowed = breakdowns;
    world->litter_allowed = litter;
    // The camera lock is put back through the map view's own calls, in whichever direction the
    // saved state asks for.
    if (locked) {
        world->map_view()->LockCamera();
    } else {
        world->map_view()->UnlockCamera();
    }
}

// The hour of every quarter of a day, on a private record.
void DriveHour(std::int32_t repeat) {
    std::unique_ptr<World> probe = World::ProbeRecord();
    for (std::int32_t i = 0; i < std::max(repeat, 1); ++i) {
        for (std::int32_t quarter = 1; quarter <= 96; ++quarter) {
            // Quarters are exact in binary floating point, so the comparison with floor needs no
            // tolerance. The values run from 0.25 to 24.0: quarter 7 gives 1.75 and must read as
            // hour 1, and quarter 96 must read as 24.
            probe->clock.day_time = static_cast<float>(quarter) * 0.25f;
            const std::int32_t hour = World::Hour(*probe);
            if (hour != static_cast<std::int32_t>(std::floor(probe->clock.day_time))) {
                foundation::LogPrint("autotest: FAILED call-drive world.hour: day_time %g gave %d",
                                     static_cast<double>(probe->clock.day_time), hour);
            }
        }
    }
}

// Random walkable points on the running world's grid, each checked.
void DriveRandomWalkPoint(std::int32_t repeat) {
    World* world = CurrentWorld();
    if (world == nullptr || world->grid() == nullptr) {
        foundation::LogPrint("autotest: FAILED call-drive world.random-walk-point: no world");
        return;
    }
    const object::Grid& grid = *world->grid();
    for (std::int32_t i = 0; i < std::max(repeat, 1); ++i) {
        // Each call takes numbers from the game's random state, so running this driver changes the
        // draws that follow. On a map with no walkable cell the search gives up and returns its
        // last point, which is then logged as a failure.
        const object::WorldPoint point = World::RandomWalkPoint();
        const std::uint32_t word = grid.CellAt(grid.PointToTile(point.x, point.y)).flags;
        // These are the same two masks as in the search: at least one bit of the first must be set
        // and none of the second. They must be changed together.
        if ((word & 0x10000082u) == 0 || (word & 0x8010u) != 0) {
            foundation::LogPrint("autotest: FAILED call-drive world.random-walk-point: (%g, %g) is not walkable",
                                 static_cast<double>(point.x), static_cast<double>(point.y));
        }
    }
}

}  // namespace

bool InstallPostTestDrivers() {
    foundation::SetCounterDriver(counters::kPostMessageToBuildingsDrive, &DriveBuildings);
    foundation::SetCounterDriver(counters::kPostMessageToClassAltDrive, &DriveClassAlt);
    foundation::SetCounterDriver(counters::kPostMessageToHumansDrive, &DriveHumans);
    return true;
}

bool World::InstallTestDrivers() {
    // The post drivers are installed first and their result, which is always true, is not used;
    // the value returned is that of the tick drivers.
    InstallPostTestDrivers();
    foundation::SetCounterDriver(counters::kCallScriptFunctionDrive, &DriveScriptFunctions);
    return InstallTickTestDrivers();
}

bool World::RegisterProbeTests() {
    // These two drivers sit on the very counters that Hour and RandomWalkPoint bump, while the
    // post and script drivers have separate drive counters.
    foundation::SetCounterDriver(counters::kHour, &DriveHour);
    foundation::SetCounterDriver(counters::kRandomWalkPoint, &DriveRandomWalkPoint);
    return true;
}

}  // namespace tdm::world
