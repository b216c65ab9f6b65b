// Every campaign and sandbox scenario of the imported fixture pack entered
// through the state table on the live front end and played for 300 frames of
// 1/30 s, headless: no FAILED line in the log, a world in every frame, the
// game's tables whole after each run; and the golden run of scenario s1 from
// seed 1 over three game days at the fastest game speed, entered through the
// main menu and the load-game state: the arrivals, the guests on the island
// and walking every game hour, and a world dump at the end of every day.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "content/scenario/CampaignDocument.h"
#include "foundation/Counter.h"
#include "foundation/DataPack.h"
#include "foundation/GameRandom.h"
#include "game/Game.h"
#include "game/GameTables.h"
#include "game/GameTestSupport.h"
#include "game/TestClock.h"
#include "game/WorldTestState.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/Mover.h"
#include "support/TestSupport.h"
#include "world/World.h"
#include "world/script/WorldScript.h"
#include "world/support/WorldDump.h"

namespace tdm::game {
namespace {

class LiveGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::InstallTestClock();
        game_ = CreateGame(nullptr, nullptr);
        game_->clock.Reset(0);
        test::GetTestClock() = {0, nullptr};
    }
    void TearDown() override {
        test::GetTestClock() = {};
        DestroyGame();
    }

    // One update on the fixed 1/30 s clock, and its draw unless `draw` is false.
    void Frame(bool draw = true) {
        ++frame_;
        test::GetTestClock().now_ms = static_cast<std::uint32_t>(frame_ * 1000 / 30);
        game_->Update();
        if (draw) {
            game_->Draw();
        }
    }

    test::GameDirectory directory_;
    Game* game_ = nullptr;
    std::uint64_t frame_ = 0;
};

bool HasFailedLine(const test::LogCapture& log, std::string& line) {
    for (const std::string& text : log.lines()) {
        if (text.find("FAILED") != std::string::npos) {
            line = text;
            return true;
        }
    }
    return false;
}

// One scenario of either list: (sandbox, index).
class ScenarioRunTest : public LiveGameTest, public ::testing::WithParamInterface<std::pair<bool, std::int32_t>> {};

TEST_P(ScenarioRunTest, PlaysThreeHundredFramesHeadless) {
    const auto [sandbox, index] = GetParam();
    content::CampaignData campaign;
    std::string error;
    ASSERT_TRUE(content::ReadCampaign(foundation::ActivePackRoot(), campaign, error)) << error;
    const std::vector<std::string>& list = sandbox ? campaign.sandbox_order : campaign.campaign_order;
    ASSERT_LT(static_cast<std::size_t>(index), list.size()) << "the pack lists every scenario the run plays";
    SCOPED_TRACE(list[static_cast<std::size_t>(index)]);
    test::LogCapture log;
    game_->Scenarios().SetSelectedScenario(index);
    game_->Scenarios().SetSandbox(sandbox ? 1 : 0);
    RequestGameState(kStateInGame);
    // The first 30 frames are drawn, then every tenth.
    for (std::int32_t n = 0; n < 300; ++n) {
        Frame(n < 30 || n % 10 == 0);
        ASSERT_NE(GetWorld(), nullptr) << "frame " << n;
    }
    EXPECT_GT(GetWorld()->clock.game_time, 0.0f);
    RequestGameState(kStateMainMenu);
    Frame();
    EXPECT_EQ(GetWorld(), nullptr);
    std::string failed;
    EXPECT_FALSE(HasFailedLine(log, failed)) << failed;
    const std::vector<std::string> missing = MissingGameTableSlots();
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

std::vector<std::pair<bool, std::int32_t>> EveryScenario() {
    std::vector<std::pair<bool, std::int32_t>> all;
    for (const bool sandbox : {false, true}) {
        for (std::int32_t index = 0; index < 12; ++index) {
            all.emplace_back(sandbox, index);
        }
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(EveryScenario, ScenarioRunTest, ::testing::ValuesIn(EveryScenario()),
                         [](const ::testing::TestParamInfo<std::pair<bool, std::int32_t>>& info) {
                             return std::string(info.param.first ? "sandbox" : "s") +
                                    std::to_string(info.param.second + 1);
                         });

std::vector<std::uint32_t> CellFlags(const object::Grid& grid) {
    std::vector<std::uint32_t> cells;
    for (std::uint32_t column = 0; column < grid.width(); ++column) {
        for (std::uint32_t row = 0; row < grid.height(); ++row) {
            cells.push_back(grid.CellAt(column, row).flags);
        }
    }
    return cells;
}

TEST_F(LiveGameTest, ScenarioOneFromSeedOnePlaysThreeDaysAsTheGoldenFileSays) {
    foundation::GameSrand(1);
    game_->Scenarios().SetSelectedScenario(0);
    RequestGameState(kStateMainMenu);
    Frame();
    RequestGameState(kStateLoadGame);
    while (GetWorld() == nullptr && frame_ < 1000) {
        Frame();
    }
    ASSERT_NE(GetWorld(), nullptr);
    // The fastest game speed (the world's level 2, eight game seconds a
    // second), which keeps the three days to some 6,000 frames.
    GetWorld()->SetGameSpeedLevel(2);
    const std::vector<std::uint32_t> pristine = CellFlags(*GetWorld()->grid());
    const foundation::Counter* arrivals = foundation::FindCounter("WorldTestState.arrivals");
    ASSERT_NE(arrivals, nullptr);
    std::uint64_t seen = arrivals->calls.load();
    std::ostringstream out;
    const std::int32_t first_day = GetWorld()->clock.game_day;
    std::int32_t day = first_day;
    std::int32_t hour = -1;
    while (day < first_day + 3) {
        // Every frame is updated, every tenth drawn: the drawing changes
        // nothing of the world, and the three days stay cheap under the
        // sanitizers.
        Frame(frame_ % 10 == 0);
        const world::World& world = *GetWorld();
        if (arrivals->calls.load() != seen) {
            seen = arrivals->calls.load();
            out << "arrival day " << world.clock.game_day << " hour " << world::testing::Real(world.clock.day_time)
                << " guests " << world.guests << " objects " << world.objects()->guests().size() << " "
                << world.objects()->others().size() << "\n";
        }
        // Every game hour with guests: how many are on the island (off their
        // coach) and how many of those walk.
        const auto now = static_cast<std::int32_t>(world.clock.day_time);
        if (now != hour && !world.objects()->guests().empty()) {
            std::int32_t visible = 0;
            std::int32_t walking = 0;
            for (const object::Base* guest : world.objects()->guests()) {
                visible += guest->visible ? 1 : 0;
                walking += guest->visible && static_cast<const object::Mover*>(guest)->moving ? 1 : 0;
            }
            out << "hour " << now << " guests " << world.objects()->guests().size() << " on the island " << visible
                << " walking " << walking << "\n";
        }
        hour = now;
        if (world.clock.game_day != day) {
            out << "== end of day " << day << " (frame " << frame_ << ")\n"
                << world::testing::DumpWorld(world, pristine, {});
            day = world.clock.game_day;
        }
    }
    const std::filesystem::path golden = std::filesystem::path(TDM_GOLDEN_DIR) / "game_s1_three_days.txt";
    if (const char* update = std::getenv("TDM_UPDATE_GOLDEN"); update != nullptr && std::string(update) == "1") {
        tdm::test::WriteFileBytes(golden, out.str());
    }
    EXPECT_EQ(out.str(), tdm::test::ReadFileBytes(golden));
}

}  // namespace
}  // namespace tdm::game
