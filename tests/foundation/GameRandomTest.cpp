/*
 * Checks a 32-bit linear congruential generator that steps its state by state * 214013 + 2531011
 * and hands out numbers from 0 to 32767. The tests reach the same sequence through GameRand,
 * through a state the caller holds, and by jumping ahead without drawing. State and call count
 * belong to the calling thread, so draws elsewhere do not shift them.
 */
#include "foundation/GameRandom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

namespace tdm::foundation {
namespace {

// Restores the default generator and a known seed whatever a test installed.
class GameRandomTest : public ::testing::Test {
protected:
    void TearDown() override {
        SetGameRandGenerator(nullptr);
        GameSrand(1);
    }
};

int FixedSeven() {
    return 7;
}

TEST_F(GameRandomTest, SeedOneGivesTheClassicSequence) {
    GameSrand(1);
    // Seed 1 steps to 214013 + 2531011 = 2745024, and 2745024 / 65536 rounded down is 41, the
    // first number.
    const std::vector<int> expected{41, 18467, 6334, 26500, 19169};
    std::vector<int> drawn;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        drawn.push_back(GameRand());
    }
    EXPECT_EQ(drawn, expected);
}

TEST_F(GameRandomTest, CallerHeldStateStepsLikeTheDefaultGeneratorAndStaysInRange) {
    // Seed 12345 is the harness's fixed seed; the state must wrap at 32 bits.
    GameSrand(12345);
    std::uint32_t held = 12345;
    for (int i = 0; i < 1000; ++i) {
        // NextLcgRand moves held forward in place, so both sequences advance one step per turn.
        const int value = NextLcgRand(held);
        ASSERT_EQ(value, DefaultGameRand()) << "draw " << i;
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 32767);
    }
}

TEST_F(GameRandomTest, OnlyGameRandCallsAreCounted) {
    const std::uint64_t before = GameRandCalls();
    GameRand();
    GameRand();
    DefaultGameRand();
    std::uint32_t held = 5;
    NextLcgRand(held);
    // Four numbers were drawn, but only the two that went through GameRand count.
    EXPECT_EQ(GameRandCalls() - before, 2u);
}

TEST_F(GameRandomTest, EachThreadStartsAtSeedOneWithItsOwnCount) {
    GameSrand(999);
    GameRand();
    // The starting values differ from the expected ones, so a result that a thread never wrote
    // fails the checks.
    struct Seen {
        int first = -1;
        std::uint64_t calls_before = 99;
        std::uint64_t calls_after = 0;
        int seeded_first = -1;
    } fresh, seeded;
    std::thread([&] {
        fresh.calls_before = GameRandCalls();
        fresh.first = GameRand();
        fresh.calls_after = GameRandCalls();
    }).join();
    std::thread([&] {
        GameSrand(1);
        GameRand();
        GameSrand(1);  // a seed after the first draw must take effect as well
        seeded.seeded_first = GameRand();
    }).join();
    EXPECT_EQ(fresh.first, 41);
    EXPECT_EQ(fresh.calls_before, 0u);
    EXPECT_EQ(fresh.calls_after, 1u);
    EXPECT_EQ(seeded.seeded_first, 41);

    // The other threads left this thread's sequence alone.
    std::uint32_t expected_state = 999;
    // The first step stands for the GameRand call made before the threads ran, the second for the
    // one checked below.
    NextLcgRand(expected_state);
    const int expected_next = NextLcgRand(expected_state);
    EXPECT_EQ(GameRand(), expected_next);
}

TEST_F(GameRandomTest, ReplacedGeneratorIsUsedAndNullRestoresTheDefaultWithStateUntouched) {
    GameSrand(1);
    EXPECT_EQ(GameRand(), 41);
    const std::uint64_t before = GameRandCalls();
    SetGameRandGenerator(&FixedSeven);
    EXPECT_EQ(GameRand(), 7);
    EXPECT_EQ(GameRand(), 7);
    EXPECT_EQ(GameRandCalls() - before, 2u) << "replayed numbers are counted too";
    SetGameRandGenerator(nullptr);
    // 18467 is the second number for seed 1: the two sevens in between did not move the default's
    // state.
    EXPECT_EQ(GameRand(), 18467) << "the default resumes where it stopped";
}

}  // namespace
}  // namespace tdm::foundation

namespace tdm::foundation {
namespace {

// Plain stepping, as the generator would.
std::uint32_t Stepped(std::uint32_t state, std::uint64_t draws) {
    for (std::uint64_t i = 0; i < draws; ++i) {
        (void)NextLcgRand(state);
    }
    return state;
}

TEST(AdvanceGameRandomTest, JumpsEqualSteppingAndCompose) {
    EXPECT_EQ(AdvanceGameRandom(12345u, 0), 12345u);
    EXPECT_EQ(AdvanceGameRandom(12345u, 1), 12345u * 214013u + 2531011u);
    EXPECT_EQ(AdvanceGameRandom(0xFFFFFFFFu, 1), 0xFFFFFFFFu * 214013u + 2531011u);
    // 1,000 (state, draws) pairs, draws spread over the magnitudes up to 10^6.
    std::uint32_t pick = 2024;
    for (int i = 0; i < 1000; ++i) {
        const std::uint32_t state = pick = pick * 1664525u + 1013904223u;
        pick = pick * 1664525u + 1013904223u;
        const int magnitude = static_cast<int>(pick >> 29);  // 0..7
        std::uint64_t draws = pick % 1000001u;
        // Magnitude 0 divides by ten six times and leaves 0 or 1 draws; 6 and 7 leave the number
        // as it is. This keeps short jumps in the mix.
        for (int m = magnitude; m < 6; ++m) draws /= 10;
        ASSERT_EQ(AdvanceGameRandom(state, draws), Stepped(state, draws)) << state << " " << draws;
    }
    // Advancing by a, then by b, equals advancing by a + b, up to 2^40.
    for (int i = 0; i < 200; ++i) {
        pick = pick * 1664525u + 1013904223u;
        // Both a and b stay below 2^40: a 32-bit number is shifted left by at most 8, and the XOR
        // touches only the low 32 bits. Their sum is therefore below 2^41 and cannot overflow.
        const std::uint64_t a = (static_cast<std::uint64_t>(pick) << 8) ^ pick;
        pick = pick * 1664525u + 1013904223u;
        const std::uint64_t b = static_cast<std::uint64_t>(pick) << (pick % 9);
        ASSERT_LE(a + b, std::uint64_t{1} << 41);
        EXPECT_EQ(AdvanceGameRandom(AdvanceGameRandom(pick, a), b), AdvanceGameRandom(pick, a + b)) << a << " " << b;
    }
    EXPECT_EQ(AdvanceGameRandom(AdvanceGameRandom(7u, std::uint64_t{1} << 40), 1),
              AdvanceGameRandom(7u, (std::uint64_t{1} << 40) + 1));
}

}  // namespace
}  // namespace tdm::foundation
