// The repair manager's test drivers: their failure lines without a world,
// a seeded run against the shared test world compared with the golden
// lists, and a long run whose lists keep their rules at every step.
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "foundation/Counter.h"
#include "foundation/GameRandom.h"
#include "support/TestSupport.h"
#include "world/managers/RepairManager.h"
#include "world/managers/RepairManagerDrivers.h"
#include "world/support/LogLines.h"
#include "world/support/ManagerTestWorld.h"

namespace tdm::world {
namespace {

using testing::LogLines;
using testing::ManagerTestWorld;

// Runs the repair manager's test drivers against a test world and judges them by their log lines,
// by a golden text of the job lists and by rules those lists have to keep. DrivenRepair prepares a
// run: it installs a manager, populates the world and seeds the game's random numbers, so the same
// steps give the same text. Its Lists renders the queues for the golden comparison, and
// ListsKeepTheirRules reports the first broken rule. Drive and OneLine reach a driver through its
// counter label, while the longer tests call the driver functions directly and look at the lists
// from a callback.
class DrivenRepair {
public:
    // Members are built in the order they are declared, so the world exists before the manager,
    // and it outlasts the manager on the way out. The seed is set last, so random numbers drawn
    // while populating would not shift the run.
    DrivenRepair() : manager(RepairManager::Create()) {
        SetRepairManager(manager.get());
        world.Populate();
        foundation::GameSrand(1);
    }
    ~DrivenRepair() { RepairManager::Destroy(std::move(manager)); }

    // Writes a job as object:type:calls:time:distance, with :u added when it is urgent. Object 31
    // of type 2, called once at 4.25 and 7 away, gives 31:2:1:4.250:7.0. The fixed number of
    // decimals keeps the text comparable between runs.
    static void Queue(std::ostringstream& out, const char* name, const RepairQueue& queue) {
        char number[48];
        out << name;
        for (const RepairJob& job : queue) {
            std::snprintf(number, sizeof number, "%.3f:%.1f", static_cast<double>(job.time_called),
                          static_cast<double>(job.distance));
            out << ' ' << job.object << ':' << job.type << ':' << job.calls << ':' << number
                << (job.urgent ? ":u" : "");
        }
    }
    std::string Lists() const {
        std::ostringstream out;
        Queue(out, "buildings", manager->building_jobs);
        Queue(out, " | scenery", manager->scenery_jobs);
        out << " | taken";
        for (const ActiveRepairJob& job : manager->active_jobs) {
            out << ' ' << job.object << ':' << job.type << (job.repairing ? ":r" : "") << (job.urgent ? ":u" : "");
        }
        out << " | count " << manager->active_count;
        return out.str();
    }
    // Each queue holds an id once and only its own types; a taken job stands once.
    ::testing::AssertionResult ListsKeepTheirRules() const {
        const auto check = [](const RepairQueue& queue, bool scenery) -> ::testing::AssertionResult {
            std::set<std::int32_t> seen;
            for (const RepairJob& job : queue) {
                if (!seen.insert(job.object).second) {
                    return ::testing::AssertionFailure() << "queued twice: " << job.object;
                }
                // These two types belong to the scenery queue; a job of another type has to stand
                // in the building queue.
                const bool scenery_type = job.type == repair_type::kScenery || job.type == repair_type::kWatering;
                if (scenery_type != scenery) {
                    return ::testing::AssertionFailure() << "type " << job.type << " in the wrong queue";
                }
            }
            return ::testing::AssertionSuccess();
        };
        if (auto result = check(manager->building_jobs, false); !result) return result;
        if (auto result = check(manager->scenery_jobs, true); !result) return result;
        std::set<std::int32_t> taken;
        for (const ActiveRepairJob& job : manager->active_jobs) {
            if (!taken.insert(job.object).second) {
                return ::testing::AssertionFailure() << "taken twice: " << job.object;
            }
        }
        // The count may be above the length of the list but not below it. The cast keeps the
        // comparison signed; in an unsigned one a negative count would look huge and pass.
        if (manager->active_count < static_cast<std::int32_t>(manager->active_jobs.size())) {
            return ::testing::AssertionFailure() << "count " << manager->active_count << " below the list";
        }
        return ::testing::AssertionSuccess();
    }

    ManagerTestWorld world;
    std::unique_ptr<RepairManager> manager;
};

// A failed ASSERT leaves just this helper, not the test that called it. OneLine would then find no
// log line and return a text that its caller does not accept.
void Drive(const char* label, std::int32_t n) {
    foundation::Counter* counter = foundation::FindCounter(label);
    ASSERT_NE(counter, nullptr) << label;
    ASSERT_NE(counter->driver, nullptr) << label;
    counter->driver(n);
}

// With any number of log lines other than one the result is a text such as lines: 0, which does
// not contain the expected message, so the caller's search fails.
std::string OneLine(const char* label, std::int32_t n) {
    LogLines log;
    Drive(label, n);
    return log.lines.size() == 1 ? log.lines[0] : "lines: " + std::to_string(log.lines.size());
}

TEST(RepairDriversTest, WithoutAWorldOrSceneryEachDriverSaysSo) {
    // Has to come first, since Drive looks up a counter by label and needs its driver. The labels
    // are then driven before a world is built, which is what makes them answer with no world.
    ASSERT_TRUE(RepairManager::InstallTestDrivers());
    const char* const labels[] = {"repair.manager-find-job", "repair.manager-find-plant-to-water",
                                  "repair.manager-remove-job", "repair.manager-scan-jobs"};
    for (const char* label : labels) {
        EXPECT_NE(OneLine(label, 5).find(std::string("autotest: FAILED call-drive ") + label + ": no world"),
                  std::string::npos)
            << label;
    }
    ManagerTestWorld world;
    auto manager = RepairManager::Create();
    SetRepairManager(manager.get());
    // An ice stall is a building, so the plant search still finds no scenery, while the other
    // three drivers have something to work with and stay silent.
    world.AddBuilding("IceStall", testing::kIceStallBehaviour, 300, 300);
    EXPECT_NE(OneLine("repair.manager-find-plant-to-water", 5)
                  .find("autotest: FAILED call-drive repair.manager-find-plant-to-water: no scenery objects"),
              std::string::npos);
    for (const char* label : {"repair.manager-find-job", "repair.manager-remove-job", "repair.manager-scan-jobs"}) {
        LogLines log;
        Drive(label, 50);
        EXPECT_TRUE(log.lines.empty()) << label;
    }
    RepairManager::Destroy(std::move(manager));
}

TEST(RepairDriversTest, FiveThousandSeededStepsMatchTheGoldenLists) {
    DrivenRepair run;
    std::ostringstream out;
    ASSERT_TRUE(DriveRepairFindJob(5000, [&](std::int32_t step) {
        // Steps count from 0, so step 249 writes the line for 250, and 5000 steps give 20 lines.
        if ((step + 1) % 250 == 0) {
            char time[32];
            std::snprintf(time, sizeof time, "%.3f", static_cast<double>(run.world.fakes.world.game_time));
            out << "step " << step + 1 << " time " << time << ": " << run.Lists() << '\n';
        }
    }));
    // The other drivers on the lists the run left: scans store distances,
    // removals empty the queues from both ends.
    ASSERT_TRUE(DriveRepairScanJobs(200));
    out << "after 200 scans: " << run.Lists() << '\n';
    ASSERT_TRUE(DriveRepairRemoveJob(10));
    out << "after 10 removals: " << run.Lists() << '\n';
    ASSERT_TRUE(DriveRepairFindPlantToWater(100));
    const std::string golden = std::string(TDM_GOLDEN_DIR) + "/repair_driver.txt";
    // With the variable set to 1 the file is rewritten before the comparison, which then reads
    // back what was just written.
    if (const char* update = std::getenv("TDM_UPDATE_GOLDEN"); update != nullptr && std::string(update) == "1") {
        test::WriteFileBytes(golden, out.str());
    }
    EXPECT_EQ(out.str(), test::ReadFileBytes(golden));
}

TEST(RepairDriversTest, TwentyThousandStepsKeepTheListsSound) {
    DrivenRepair run;
    int broken = 0;
    std::size_t most_waiting = 0;
    std::size_t most_taken = 0;
    ASSERT_TRUE(DriveRepairFindJob(20000, [&](std::int32_t step) {
        const auto sound = run.ListsKeepTheirRules();
        // The counter grows with each unsound step, but just the first three are reported, so a
        // lasting fault does not flood the output.
        if (!sound && broken++ < 3) {
            ADD_FAILURE() << "step " << step << ": " << sound.message();
        }
        most_waiting = std::max(most_waiting, run.manager->building_jobs.size() + run.manager->scenery_jobs.size());
        most_taken = std::max(most_taken, run.manager->active_jobs.size());
    }));
    EXPECT_EQ(broken, 0);
    // Empty lists would keep the rules too; these bounds show that the run really had jobs waiting
    // and taken.
    EXPECT_GT(most_waiting, 5u);
    EXPECT_GT(most_taken, 3u);
    ASSERT_TRUE(DriveRepairScanJobs(20000));
    // Removal follows the scans because it empties both queues. The plant search runs after it, so
    // the checks below also show that the search puts nothing back.
    ASSERT_TRUE(DriveRepairRemoveJob(20000));
    ASSERT_TRUE(DriveRepairFindPlantToWater(20000));
    EXPECT_TRUE(run.manager->building_jobs.empty());
    EXPECT_TRUE(run.manager->scenery_jobs.empty());
    EXPECT_TRUE(run.ListsKeepTheirRules());
}

}  // namespace
}  // namespace tdm::world
