#include "context/GameContext.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace tdm::game {
namespace {

TEST(GameContextTest, ConcurrentFirstCallsShareOneRecord) {
    constexpr int kThreads = 8;
    std::vector<GameContext*> seen(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&seen, i] { seen[i] = &GameContext::Get(); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (GameContext* context : seen) {
        EXPECT_EQ(context, &GameContext::Get());
    }
}

TEST(GameContextTest, ServicesAreAbsentBeforeAnyRegisters) {
    const GameContext& context = GameContext::Get();
    EXPECT_EQ(GetWorld(), nullptr);
    EXPECT_EQ(GetGame(), nullptr);
    EXPECT_EQ(GetRenderer(), nullptr);
    EXPECT_EQ(GetInput(), nullptr);
    EXPECT_EQ(GetSettings(), nullptr);
    EXPECT_FALSE(IsGameReady());
    EXPECT_EQ(context.windowed, 0);
    EXPECT_EQ(context.pixelFormat.frameBuffer, nullptr);
    EXPECT_EQ(context.liveGuests, 0);
    for (const std::int32_t serial : context.staffSerials) {
        EXPECT_EQ(serial, 0);
    }
    EXPECT_TRUE(context.mapName.empty());
}

// The options object is the game core's: a pointer left in the slot after the
// core is gone is never handed out.
TEST(GameContextTest, SettingsAreReachedOnlyWhileAGameCoreIsRegistered) {
    GameContext& context = GameContext::Get();
    Game* const previous_game = context.game;
    foundation::Settings* const previous_settings = context.settings;
    int game_stand_in = 0;
    int settings_stand_in = 0;
    auto* const settings = reinterpret_cast<foundation::Settings*>(&settings_stand_in);

    context.settings = settings;
    context.game = nullptr;
    EXPECT_EQ(GetSettings(), nullptr);

    context.game = reinterpret_cast<Game*>(&game_stand_in);
    EXPECT_EQ(GetSettings(), settings);
    EXPECT_EQ(GetGame(), context.game);

    context.game = previous_game;
    context.settings = previous_settings;
}

// The blend masks must drop exactly the low bits of every channel, so that a
// halved or quartered colour never borrows a bit from its neighbour.
TEST(GameContextTest, PixelFormatConstantsAgreeWithTheirChannelLayout) {
    struct LayoutCase {
        bool is555;
        int red_bits;
        int green_bits;
    };
    for (const LayoutCase c : {LayoutCase{false, 5, 6}, LayoutCase{true, 5, 5}}) {
        SCOPED_TRACE(c.is555 ? "555" : "565");
        const PixelFormat saved = GameContext::Get().pixelFormat;
        std::uint32_t buffer[4] = {};
        SetPixelFormat(c.is555, buffer, 4);
        const PixelFormat f = GameContext::Get().pixelFormat;
        GameContext::Get().pixelFormat = saved;

        const int blue_bits = 5;
        const std::uint32_t blue = (1u << blue_bits) - 1u;
        const std::uint32_t green = ((1u << c.green_bits) - 1u) << blue_bits;
        const std::uint32_t red = ((1u << c.red_bits) - 1u) << (blue_bits + c.green_bits);
        EXPECT_EQ(f.blueMask, blue);
        EXPECT_EQ(f.greenMask, green);
        EXPECT_EQ(f.redMask, red);
        EXPECT_EQ(f.white, red | green | blue);
        EXPECT_EQ(f.redShift, blue_bits + c.green_bits);
        EXPECT_EQ(f.greenBits, c.green_bits);
        EXPECT_EQ(f.greenMax, (1u << c.green_bits) - 1u);
        EXPECT_EQ(f.is555, c.is555 ? 1u : 0u);

        const std::uint32_t low_bit = 1u | (1u << blue_bits) | (1u << (blue_bits + c.green_bits));
        EXPECT_EQ(f.halfMask, f.white & ~low_bit);
        EXPECT_EQ(f.quarterMask, f.white & ~(low_bit | (low_bit << 1)));
        EXPECT_EQ((f.white & f.halfMask) >> 1, f.grey50);
        EXPECT_EQ((f.white & f.quarterMask) >> 2, f.grey25);
        EXPECT_EQ(f.grey50 + f.grey25, f.grey75);
        EXPECT_EQ(f.frameBuffer, buffer);
        EXPECT_EQ(f.frameWidth, 4u);
    }
}

}  // namespace
}  // namespace tdm::game
