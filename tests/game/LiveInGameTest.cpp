// The in-game state on the live front end, a real game core on the imported
// pack: its ambience in a windowed run with sound on (SDL's dummy audio
// driver), whose bird calls reach the loop-sound manager's queue around the
// sound system's listener and whose crowd loop follows the pack's sound
// script; and its arrivals, which stop at the object manager's guest limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

#include "audio/LoopSounds.h"
#include "audio/SoundSystem.h"
#include "foundation/LaunchOptions.h"
#include "game/Game.h"
#include "game/GameTestSupport.h"
#include "game/TestClock.h"
#include "game/WorldTestState.h"
#include "object/Manager.h"
#include "world/World.h"
#include "support/TestSupport.h"

namespace tdm::game {
namespace {

// The game random numbers the bird draws: a call (1999 % 2000 > 1985), the
// two offsets and the sample (3 % 3: "bird01").
constexpr std::array<int, 4> kBirdDraws = {1999, 1000, 250, 3};
std::size_t g_draw = 0;
int BirdDraw() { return kBirdDraws[g_draw++ % kBirdDraws.size()]; }

class LiveAmbienceTest : public ::testing::Test {
protected:
    void SetUp() override {
        audio_.Set("dummy");
        foundation::GetLaunchOptions().Headless = false;
        test::InstallTestClock();
        test::GetTestClock() = {0, nullptr};
        game_ = CreateGame(nullptr, nullptr);
    }
    void TearDown() override {
        DestroyGame();
        foundation::GetLaunchOptions().Headless = true;
        test::GetTestClock() = {};
    }

    test::GameDirectory directory_{"sound"};
    tdm::test::ScopedEnv audio_{"SDL_AUDIO_DRIVER"};
    Game* game_ = nullptr;
};

TEST_F(LiveAmbienceTest, ABirdCallIsQueuedAroundTheListenerUnderThePacksCrowd) {
    ASSERT_TRUE(game_->loopSounds && game_->loopSounds->Enabled()) << "the pack's sound_enabled";
    WorldTestState& state = test::EnterInGame(*game_, 0);
    game_->sound->SetListener({100.0f, 200.0f, 5.0f});

    // 20 guests drawn under the pack's crowd (40 guests give its 0.8).
    AmbienceView view;
    view.water_share = 0.0f;
    view.hour = 12.0f;
    view.guests_drawn = 20;
    state.UpdateCrowdAmbience(0.05f, view);
    EXPECT_FLOAT_EQ(state.crowd_level, 0.4f);

    g_draw = 0;
    state.random = &BirdDraw;
    const std::size_t queued = game_->loopSounds->Queue().size();
    state.MaybePlayBird(1.0f, 12.0f);
    ASSERT_EQ(game_->loopSounds->Queue().size(), queued + 1);
    const audio::QueuedSound& bird = game_->loopSounds->Queue().back();
    EXPECT_EQ(std::string(bird.name.data()), "bird01");
    // Within the range of 750 around the listener: x + 750 - 1000 % 1500,
    // y + 750 - 250 % 1500, the listener's height.
    EXPECT_FLOAT_EQ(bird.position.x, -150.0f);
    EXPECT_FLOAT_EQ(bird.position.y, 700.0f);
    EXPECT_FLOAT_EQ(bird.position.z, 5.0f);
    EXPECT_FLOAT_EQ(bird.volume, 0.75f - 0.4f);
    EXPECT_EQ(bird.limit, 1);
    EXPECT_EQ(bird.group, -1);

    // The next loop-sound update starts it and empties the queue.
    game_->loopSounds->Update(1.0f / 30.0f);
    EXPECT_TRUE(game_->loopSounds->Queue().empty());
}

// A busy resort: the arrivals fill the island up to the object manager's
// 1,500 guests, the rest of a ferry stays away, and the game goes on.
TEST(LiveArrivalsTest, ArrivalsStopAtTheGuestLimitAndTheGameGoesOn) {
    test::GameDirectory directory;
    Game* game = CreateGame(nullptr, nullptr);
    WorldTestState& state = test::EnterInGame(*game, 0);
    world::World& world = *state.GetWorld();
    const object::Manager& objects = *world.objects();
    const std::size_t before = objects.guests().size();
    ASSERT_LT(before, 1495u);
    const auto ferry = [](std::int32_t total) {
        ArrivalRecord record;
        record.total = total;
        record.counts[0] = total - total / 2;
        record.counts[1] = total / 2;
        return record;
    };
    test::LogCapture log;
    std::int32_t left = static_cast<std::int32_t>(1495 - before);
    while (left > 0) {
        const std::int32_t total = std::min(left, kMaxArrivalGuests);
        state.SpawnArrivals(ferry(total));
        left -= total;
    }
    ASSERT_EQ(objects.guests().size(), 1495u);
    EXPECT_TRUE(log.Contains("guests: 300 arrived by ferry")) << ::testing::PrintToString(log.lines());

    state.SpawnArrivals(ferry(10));
    EXPECT_EQ(objects.guests().size(), 1500u);
    EXPECT_TRUE(log.Contains("arrivals: 5 of 10 guests of a BOAT stay away: the island holds its 1500 guests"))
        << ::testing::PrintToString(log.lines());
    EXPECT_TRUE(log.Contains("guests: 5 arrived by ferry"));
    state.SpawnArrivals(ferry(10));
    EXPECT_EQ(objects.guests().size(), 1500u);
    EXPECT_TRUE(log.Contains("guests: 0 arrived by ferry"));
    state.Update();
    EXPECT_EQ(objects.guests().size(), 1500u);
    DestroyGame();
}

}  // namespace
}  // namespace tdm::game
