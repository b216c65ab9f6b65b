// The game's random numbers.
//
// Every random decision of the simulation draws from GameRand, which returns a
// number from 0 to 32767. The default generator is the classic linear
// congruential step on a per-thread 32-bit state, so a run is reproducible
// from its seed and threads never disturb each other's sequences. The
// generator behind GameRand can be replaced as a whole (the test harness plays
// back recorded numbers through it), and every GameRand call is counted per
// thread.
//
// Each thread's state starts at 1 and its call count at 0.
#pragma once

#include <cstdint>

namespace tdm::foundation {

// A generator returns the next number of its sequence, 0 to 32767.
using GameRandGenerator = int (*)();

// The next number from the installed generator; adds 1 to the calling
// thread's call count first. Any thread.
int GameRand();

// The default generator: one LCG step on the calling thread's state. Not counted.
int DefaultGameRand();

// One LCG step on a state the caller holds: state = state * 214013 + 2531011
// (mod 2^32), result bits 16-30 of the new state. Not counted.
inline int NextLcgRand(std::uint32_t& state) {
    // Unsigned arithmetic wraps modulo 2^32, which is the step's modulus.
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFFu);
}

// The state after `draws` LCG steps from `state` (modulo 2^32), found in
// about 64 squarings rather than `draws` steps: a chaos run knows the
// generator's state at a later tick from the seed and the draw count.
[[nodiscard]] std::uint32_t AdvanceGameRandom(std::uint32_t state, std::uint64_t draws);

// The calling thread's state and call count while DefaultGameRand is the
// installed generator, for a hot loop that draws many numbers on one thread:
// it may step a copy of the state with NextLcgRand and store the copy and the
// count (one per draw) back before anything else draws. Both null while
// another generator is installed (then call GameRand).
struct GameRandThreadState {
    std::uint32_t* state = nullptr;
    std::uint64_t* calls = nullptr;
};
GameRandThreadState DefaultGameRandState();

// Sets the calling thread's state; later draws on this thread follow the seed.
void GameSrand(std::uint32_t seed);

// How often the calling thread has called GameRand.
std::uint64_t GameRandCalls();

// Installs the generator behind GameRand for every thread; null restores
// DefaultGameRand. The generator must stay callable until it is replaced. The
// per-thread states are left as they are. Main thread (the test harness).
void SetGameRandGenerator(GameRandGenerator generator);

}  // namespace tdm::foundation
