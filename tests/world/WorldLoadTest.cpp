// Loading a saved game into a world built for it: the readers in their
// order, the hang limit raised and put back, the saved script state, and a
// saved state the script does not have.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "object/LoadingScreenServices.h"
#include "object/SaveLoadServices.h"
#include "object/fakes/FakeSaveLoad.h"
#include "support/TestSupport.h"
#include "world/World.h"
#include "world/WorldServices.h"
#include "world/fakes/FakeWorldPendingLoads.h"
#include "world/script/WorldScript.h"
#include "world/support/HeadlessWorld.h"

namespace tdm::world {
namespace {

using ::testing::ElementsAre;
using ::testing::ExitedWithCode;
using testing::CallLog;
using testing::HeadlessWorld;

class ProgressRecorder final : public object::LoadingScreenServices {
public:
    void ShowLoadingProgress(float fraction) override { testing::Record("progress " + std::to_string(fraction)); }
};

// The readers, an empty object list and a loading screen, registered.
struct ScopedLoad {
    ScopedLoad() {
        saved.list.ids_by_slot.assign(object::kSlotCount, -1);
        previous_loads = SetWorldPendingLoads(&loads);
        previous_save = object::GetSaveLoadServices();
        object::SetSaveLoadServices(&saved);
        previous_screen = object::GetLoadingScreenServices();
        object::SetLoadingScreenServices(&screen);
    }
    ~ScopedLoad() {
        SetWorldPendingLoads(previous_loads);
        object::SetSaveLoadServices(previous_save);
        object::SetLoadingScreenServices(previous_screen);
    }
    testing::FakeWorldPendingLoads loads;
    object::fakes::FakeSaveLoad saved;
    ProgressRecorder screen;
    WorldPendingLoads* previous_loads = nullptr;
    object::SaveLoadServices* previous_save = nullptr;
    object::LoadingScreenServices* previous_screen = nullptr;
};

TEST(WorldLoadTest, TheSectionsAreReadInOrderAndTheScriptTakesTheSavedState) {
    HeadlessWorld headless;
    World& world = headless.Build("s1", true);
    ScopedLoad load;
    load.loads.script_state = 2;
    CallLog().clear();
    world.Load();
    // The path tiles' redraw after the map shows its own progress; the load
    // ends with the full bar before the hang limit goes back.
    std::vector<std::string> readers;
    for (const std::string& line : CallLog()) {
        if (line.rfind("progress", 0) != 0) {
            readers.push_back(line);
        }
    }
    EXPECT_THAT(readers,
                ElementsAre("load hang-limit 120000", "load world", "load map", "load player",
                            "load manager FerryManager", "load manager EventManager", "load manager RepairManager",
                            "load manager FeedbackManager", "load manager MessageHandler", "load view",
                            "load manager CleaningManager", "load manager ConstructionManager",
                            "load manager Weather", "load hang-limit 30000"));
    ASSERT_GE(CallLog().size(), 2u);
    EXPECT_EQ(CallLog()[CallLog().size() - 2], "progress 1.000000");
    EXPECT_EQ(load.loads.hang_limit, 30000);
    EXPECT_EQ(world.script()->current_state, 2);
}

TEST(WorldLoadDeathTest, ASavedStateTheScriptLacksEndsTheLoad) {
    for (const std::int32_t state : {3, -1, 10}) {
        EXPECT_EXIT(
            {
                test::LogToStandardError();
                HeadlessWorld headless;
                World& world = headless.Build("s1", true);
                ScopedLoad load;
                load.loads.script_state = state;
                world.Load();
            },
            ExitedWithCode(5),
            test::LiteralPattern("FatalError: tdm.save load: world: script_state " + std::to_string(state) +
                                 " is not a state of the world script"))
            << state;
    }
}

}  // namespace
}  // namespace tdm::world
