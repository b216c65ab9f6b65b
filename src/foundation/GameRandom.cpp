#include "foundation/GameRandom.h"

#include <atomic>

namespace tdm::foundation {

namespace {

// Constant-initialised, so a thread's first use already sees 1 and a seed set
// before the first draw is never overwritten.
thread_local std::uint32_t t_state = 1u;
thread_local std::uint64_t t_calls = 0u;

std::atomic<GameRandGenerator> g_generator{&DefaultGameRand};

}  // namespace

GameRandThreadState DefaultGameRandState() {
    if (g_generator.load(std::memory_order_acquire) != &DefaultGameRand) {
        return {};
    }
    return {&t_state, &t_calls};
}

int DefaultGameRand() {
    return NextLcgRand(t_state);
}

int GameRand() {
    ++t_calls;
    return g_generator.load(std::memory_order_acquire)();
}

void GameSrand(std::uint32_t seed) {
    t_state = seed;
}

std::uint64_t GameRandCalls() {
    return t_calls;
}

void SetGameRandGenerator(GameRandGenerator generator) {
    g_generator.store(generator != nullptr ? generator : &DefaultGameRand, std::memory_order_release);
}

std::uint32_t AdvanceGameRandom(std::uint32_t state, std::uint64_t draws) {
    // Stepping twice by (m, c) is one step by (m * m, c * (m + 1)); the set
    // bits of `draws` pick which of these powers to apply.
    std::uint32_t multiplier = 214013u;
    std::uint32_t increment = 2531011u;
    while (draws != 0) {
        if ((draws & 1u) != 0) {
            state = state * multiplier + increment;
        }
        increment = increment * (multiplier + 1u);
        multiplier = multiplier * multiplier;
        draws >>= 1u;
    }
    return state;
}

}  // namespace tdm::foundation
