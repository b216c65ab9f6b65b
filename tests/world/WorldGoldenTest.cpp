// The headless s1 world from seed 1, dumped after construction and after the
// script's messages and state changes, against tests/golden/world_s1.txt
// (TDM_UPDATE_GOLDEN=1 rewrites it); and the same scenario built for a saved
// game, whose start-up state creates and marks nothing.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "object/Grid.h"
#include "object/LoadingScreenServices.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"
#include "support/TestSupport.h"
#include "world/World.h"
#include "world/script/WorldScript.h"
#include "world/support/HeadlessWorld.h"
#include "world/support/WorldDump.h"

namespace tdm::world {
namespace {

using testing::HeadlessWorld;

class RecordingLoadingScreen final : public object::LoadingScreenServices {
public:
    RecordingLoadingScreen() : previous_(object::GetLoadingScreenServices()) { object::SetLoadingScreenServices(this); }
    ~RecordingLoadingScreen() override { object::SetLoadingScreenServices(previous_); }
    void ShowLoadingProgress(float fraction) override { fractions.push_back(fraction); }
    std::vector<float> fractions;

private:
    object::LoadingScreenServices* previous_;
};

// The flag words of the isle map before any script marks it: s2's script
// touches no cell.
std::vector<std::uint32_t> PristineCells() {
    HeadlessWorld headless;
    const object::Grid& grid = *headless.Build("s2").grid();
    std::vector<std::uint32_t> cells;
    for (std::uint32_t column = 0; column < grid.width(); ++column) {
        for (std::uint32_t row = 0; row < grid.height(); ++row) {
            cells.push_back(grid.CellAt(column, row).flags);
        }
    }
    return cells;
}

object::Message ToWorld(std::int32_t type, std::int32_t data) {
    object::Message message;
    message.sender = -1;
    message.receiver = -2;
    message.type = type;
    message.data = data;
    return message;
}

TEST(WorldGoldenTest, TheScenarioWorldFromSeedOneMatchesTheGoldenDump) {
    const std::vector<std::uint32_t> pristine = PristineCells();
    RecordingLoadingScreen screen;
    HeadlessWorld headless;
    World& world = headless.Build("s1");
    std::string dump = "== after construction\n" + testing::DumpWorld(world, pristine, screen.fractions);

    // The handler of WORLD_MSG_002 (id 17) in the start-up state.
    object::Message message = ToWorld(17, 0);
    world.messages()->Post(message);
    dump += "== after WORLD_MSG_002\n" + testing::DumpWorld(world, pristine, screen.fractions);

    // Five game seconds on, the delayed ChangeState enters STATE_RUNNING.
    world.clock.game_time += 5.0f;
    world.messages()->Update();
    dump += "== after the delayed ChangeState\n" + testing::DumpWorld(world, pristine, screen.fractions);

    // WORLD_MSG_003 (id 24) in STATE_RUNNING, then a change-state message to STATE_WON.
    message = ToWorld(24, 0);
    world.messages()->Post(message);
    message = ToWorld(object::kChangeState, world.script()->FindState("STATE_WON"));
    world.messages()->Post(message);
    dump += "== after WORLD_MSG_003 and STATE_WON\n" + testing::DumpWorld(world, pristine, screen.fractions);
    for (const std::string& line : testing::CallLog()) {
        if (line == "game complete-scenario") {
            dump += "game complete-scenario\n";
        }
    }

    const std::string golden = std::string(TDM_GOLDEN_DIR) + "/world_s1.txt";
    if (std::getenv("TDM_UPDATE_GOLDEN") != nullptr) {
        test::WriteFileBytes(golden, dump);
    }
    EXPECT_EQ(dump, test::ReadFileBytes(golden));
}

TEST(WorldGoldenTest, BuiltForASavedGameTheStartUpStateCreatesAndMarksNothing) {
    const std::vector<std::uint32_t> pristine = PristineCells();
    HeadlessWorld headless;
    World& world = headless.Build("s1", true);
    EXPECT_TRUE(world.objects()->buildings().empty());
    EXPECT_TRUE(world.objects()->guests().empty());
    EXPECT_TRUE(world.objects()->others().empty());
    EXPECT_EQ(world.litter, 0);
    const object::Grid& grid = *world.grid();
    std::size_t index = 0;
    std::size_t changed = 0;
    for (std::uint32_t column = 0; column < grid.width(); ++column) {
        for (std::uint32_t row = 0; row < grid.height(); ++row) {
            changed += grid.CellAt(column, row).flags != pristine[index++];
        }
    }
    EXPECT_EQ(changed, 0u);
    // No ChangeState was posted, so nothing waits in the queue.
    EXPECT_TRUE(world.messages()->delayed().empty());
    // The other commands still ran.
    EXPECT_EQ(world.script_variables[1], 14);
    EXPECT_EQ(world.circuit_point_counts[0] + world.circuit_point_counts[1], 2u);
}

}  // namespace
}  // namespace tdm::world
