// What makes a script run reproducible: a fixed simulated time step that
// replaces the real frame time in the game clock, the harness seed of the
// game's random numbers, a per-thread count of random draws and a per-thread
// stack of random tapes that record a stretch of numbers and play it back.
//
// InstallScriptRandHook puts ScriptRandHook behind GameRand and
// FixedStepClockHook in the game core's clock slot; both stay for the
// process. The fixed step and the seed are plain main-thread values; the
// draw counts and tapes are thread-local, so no lock is taken.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tdm::game {
struct GameClock;
}

namespace tdm::test {

struct RandTape {
    std::int32_t mode = 0;  // 0 recording, 1 playback
    std::uint64_t startDraws = 0;
    std::uint64_t endDraws = 0;
    std::uint64_t playbackIndex = 0;
    std::vector<std::uint32_t> values;
};

struct ScriptRandRecord {
    std::uint64_t draws = 0;
    std::vector<RandTape> tapes;  // top last
};

// The calling thread's record.
[[nodiscard]] ScriptRandRecord& ScriptRandState();

// The generator behind GameRand while the hook is installed: counts the
// draw, serves the top tape in playback (0 past its end, the generator left
// alone), else draws from the kept default and appends the value to every
// tape of the thread.
int ScriptRandHook();

// Tape operations on the calling thread's stack. Begin is refused (false)
// while the top tape plays back; start needs a recording top tape; end
// needs one in playback and is true when every recorded value was played.
[[nodiscard]] bool BeginRandTape();
[[nodiscard]] bool StartRandTapePlayback();
[[nodiscard]] bool EndRandTapePlayback();

// False (nothing changed) while the thread holds a tape; else the thread's
// draws to 0 and its generator seeded.
[[nodiscard]] bool SeedGameRandom(std::uint32_t seed);

void SetFixedDt(double seconds);
[[nodiscard]] double GetFixedDt();
[[nodiscard]] std::optional<std::uint32_t> GetHarnessSeed();

// The clock hook: the kept default update, then, with a positive fixed
// step, delta = the step (as a float) and seconds = previous seconds + delta.
void FixedStepClockHook(game::GameClock& clock, std::uint32_t now_ms);
// Sets the default the clock hook chains to (tests; InstallScriptRandHook
// keeps the one the slot hands back).
void SetChainedClockUpdate(void (*update)(game::GameClock& clock, std::uint32_t now_ms));

// Installs both hooks; false when another clock hook is installed. Logs
// "script rand: counter/tape enabled on GameRng". Once per process.
[[nodiscard]] bool InstallScriptRandHook();

// The fixed step off and no harness seed (a listed script starts).
void ResetDeterminism();

// "seed", "fixed-dt", "fp-report" and "rand-test"; false for other names
// (and for "rand-test" with arguments).
bool DeterminismCommand(std::string_view name, const std::vector<std::string>& args);

// The floating-point control words as the processor holds them now (the
// SSE word without its exception status flags).
struct FpControlWords {
    std::uint32_t x87 = 0;
    std::uint32_t sse = 0;
};
[[nodiscard]] FpControlWords ReadFpControlWords();

}  // namespace tdm::test
