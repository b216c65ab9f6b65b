// The cleaning manager's test driver: its failure lines without a world, a
// seeded run against the shared test world compared with the golden lists,
// and a long run whose lists keep their rules at every step.
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "foundation/Counter.h"
#include "support/TestSupport.h"
#include "world/managers/CleaningManager.h"
#include "world/managers/CleaningManagerDriver.h"
#include "world/support/LogLines.h"
#include "world/support/ManagerTestWorld.h"

namespace tdm::world {
namespace {

using testing::LogLines;
using testing::ManagerTestWorld;

// A populated world with a registered cleaning manager, ready for the driver. The manager is
// destroyed in the destructor body, while the world it works on is still alive.
class DrivenCleaning {
public:
    DrivenCleaning() : manager(CleaningManager::Create()) {
        SetCleaningManager(manager.get());
        world.Populate();
    }
    ~DrivenCleaning() { CleaningManager::Destroy(std::move(manager)); }

    // Writes both lists as one line for the golden file. An urgent job for object 12 with 2 calls
    // at time 3.5, and object 9 being cleaned, give "jobs 12:2:3.500:u | active 9:c | count 1".
    // Times have three fixed decimals, and the list order is part of the text.
    std::string Lists() const {
        std::ostringstream out;
        char number[32];
        out << "jobs";
        for (const CleaningJob& job : manager->jobs) {
            std::snprintf(number, sizeof number, "%.3f", static_cast<double>(job.time_called));
            out << ' ' << job.object << ':' << job.calls << ':' << number << (job.urgent ? ":u" : "");
        }
        out << " | active";
        for (const ActiveCleaningJob& job : manager->active_jobs) {
            out << ' ' << job.object << (job.cleaning ? ":c" : "") << (job.urgent ? ":u" : "");
        }
        out << " | count " << manager->active_count;
        return out.str();
    }
    // Within each list an id stands once, and the count follows the list.
    ::testing::AssertionResult ListsKeepTheirRules() const {
        // Each list has its own set, so an id that stands in both lists is accepted; a repeat
        // within one list is not.
        std::set<std::int32_t> waiting;
        for (const CleaningJob& job : manager->jobs) {
            if (!waiting.insert(job.object).second) {
                return ::testing::AssertionFailure() << "waiting twice: " << job.object;
            }
        }
        std::set<std::int32_t> active;
        for (const ActiveCleaningJob& job : manager->active_jobs) {
            if (!active.insert(job.object).second) {
                return ::testing::AssertionFailure() << "active twice: " << job.object;
            }
        }
        if (manager->active_count != static_cast<std::int32_t>(manager->active_jobs.size())) {
            return ::testing::AssertionFailure() << "count " << manager->active_count << " for "
                                                 << manager->active_jobs.size();
        }
        return ::testing::AssertionSuccess();
    }

    ManagerTestWorld world;
    std::unique_ptr<CleaningManager> manager;
};

TEST(CleaningDriverTest, WithoutAWorldOrCleanableObjectsTheDriverSaysSo) {
    // This puts the drivers on the counters; the pointer checked below is the one the test then
    // calls.
    ASSERT_TRUE(CleaningManager::InstallTestDrivers());
    foundation::Counter* counter = foundation::FindCounter("cleaning.manager-add-job");
    ASSERT_NE(counter, nullptr);
    ASSERT_NE(counter->driver, nullptr);
    {
        LogLines log;
        counter->driver(10);
        // A single line means the driver gave up before its first step instead of failing ten
        // times.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("autotest: FAILED call-drive cleaning.manager-add-job: no world"),
                  std::string::npos)
            << log.lines[0];
    }
    {
        ManagerTestWorld world;  // a world without a cleaning manager
        LogLines log;
        counter->driver(10);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(": no world"), std::string::npos) << log.lines[0];
    }
    {
        ManagerTestWorld world;
        auto manager = CleaningManager::Create();
        SetCleaningManager(manager.get());
        // A bench and an ice stall are objects in the world, but nothing the driver can call a
        // cleaner for.
        world.AddScenery("Bench", 100, 100);
        world.AddBuilding("IceStall", testing::kIceStallBehaviour, 300, 300);
        LogLines log;
        counter->driver(10);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("autotest: FAILED call-drive cleaning.manager-add-job: no bins, litter or "
                                    "toilets in the world"),
                  std::string::npos)
            << log.lines[0];
        // The failed drive must leave no job behind.
        EXPECT_TRUE(manager->jobs.empty());
        CleaningManager::Destroy(std::move(manager));
    }
    // Destroy also has to clear the registered manager, or this would still point at the one freed
    // above.
    EXPECT_EQ(GetCleaningManager(), nullptr);
}

TEST(CleaningDriverTest, FiveThousandSeededStepsMatchTheGoldenLists) {
    DrivenCleaning run;
    std::ostringstream out;
    const bool ran = DriveCleaningManager(5000, [&](std::int32_t step) {
        // Steps count from 0, so the snapshots fall on steps 249, 499 and so on: 20 lines for 5000
        // steps.
        if ((step + 1) % 250 == 0) {
            char time[32];
            std::snprintf(time, sizeof time, "%.3f", static_cast<double>(run.world.fakes.world.game_time));
            out << "step " << step + 1 << " time " << time << ": " << run.Lists() << '\n';
        }
    });
    // Stops the test before the golden file can be rewritten from a run that did not complete.
    ASSERT_TRUE(ran);
    const std::string golden = std::string(TDM_GOLDEN_DIR) + "/cleaning_driver.txt";
    // Only the exact value "1" rewrites the file. The comparison below then reads back what was
    // just written, so such a run passes whatever the lists were.
    if (const char* update = std::getenv("TDM_UPDATE_GOLDEN"); update != nullptr && std::string(update) == "1") {
        test::WriteFileBytes(golden, out.str());
    }
    EXPECT_EQ(out.str(), test::ReadFileBytes(golden));
}

TEST(CleaningDriverTest, TwentyThousandStepsKeepTheListsSound) {
    DrivenCleaning run;
    int broken = 0;
    std::size_t most_waiting = 0;
    std::size_t most_active = 0;
    ASSERT_TRUE(DriveCleaningManager(20000, [&](std::int32_t step) {
        const auto sound = run.ListsKeepTheirRules();
        // Counts every broken step but reports the first three, so one early mistake does not
        // flood the output. The count goes up only when the check has failed, because && stops
        // before it otherwise.
        if (!sound && broken++ < 3) {
            ADD_FAILURE() << "step " << step << ": " << sound.message();
        }
        // Peak sizes are tracked because the lists may well be short again by the last step.
        most_waiting = std::max(most_waiting, run.manager->jobs.size());
        most_active = std::max(most_active, run.manager->active_jobs.size());
    }));
    EXPECT_EQ(broken, 0);
    // The run reaches both lists, not an idle board.
    EXPECT_GT(most_waiting, 5u);
    EXPECT_GT(most_active, 3u);
}

}  // namespace
}  // namespace tdm::world
