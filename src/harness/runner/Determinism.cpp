// The fixed step, the seed, the counted and taped random numbers, and the
// commands that set and check them.
#include "harness/runner/Determinism.h"

#include <array>
#include <cstdlib>
#include <utility>

#include "context/GameClock.h"
#include "foundation/GameRandom.h"
#include "foundation/Log.h"
#include "game/FrameHooks.h"

namespace tdm::test {

namespace {

// Serves the determinism commands and the two hooks behind them. DeterminismCommand picks a
// handler by name, and random draws and clock updates come in separately through ScriptRandHook
// and FixedStepClockHook once InstallScriptRandHook has put them in place. The draw hook works on
// the calling thread's record, where a tape goes through BeginRandTape, StartRandTapePlayback and
// EndRandTapePlayback in that order. The clock hook reads the step that the "fixed-dt" command
// stores.
double fixed_dt = 0.0;
std::optional<std::uint32_t> harness_seed;
void (*chained_clock)(game::GameClock&, std::uint32_t) = nullptr;

thread_local ScriptRandRecord rand_record;

constexpr std::uint32_t kRandTestSeed = 12345;

// An empty stack answers false for either mode, so a caller that gets true may use tapes.back().
bool TopIs(const ScriptRandRecord& record, std::int32_t mode) {
    return !record.tapes.empty() && record.tapes.back().mode == mode;
}

void Seed(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        foundation::LogPrint("autotest: FAILED seed (needs one number)");
        return;
    }
    // Base 0 lets the script choose the notation: "16", "0x10" and "020" all give 16.
    const auto seed = static_cast<std::uint32_t>(std::strtoul(args[0].c_str(), nullptr, 0));
    if (!SeedGameRandom(seed)) {
        foundation::LogPrint("autotest: FAILED seed (RNG tape active)");
        return;
    }
    // Stored only after the generator took the seed, so a refused command leaves the earlier value
    // reported.
    harness_seed = seed;
    foundation::LogPrint("autotest: seed seed=%u", seed);
}

void FixedDt(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        foundation::LogPrint("autotest: FAILED fixed-dt (needs seconds or off)");
        return;
    }
    SetFixedDt(args[0] == "off" ? 0.0 : std::strtod(args[0].c_str(), nullptr));
    foundation::LogPrint("autotest: fixed-dt fixed-dt=%g", fixed_dt);
}

void FpReport(const std::vector<std::string>& args) {
    if (!args.empty()) {
        foundation::LogPrint("autotest: FAILED fp-report (takes no arguments)");
        return;
    }
    const FpControlWords words = ReadFpControlWords();
    // The shifts pick bit fields out of the words. An x87 word of 0x37F gives masks 63, precision
    // 3 and rounding 0; an SSE word of 0x1F80 gives masks 63 and zeros for the rest.
    foundation::LogPrint(
        "autotest: fp-report x87-control=%u x87-masks=%u x87-precision=%u x87-rounding=%u sse-control=%u "
        "sse-masks=%u sse-rounding=%u sse-ftz=%u sse-daz=%u",
        words.x87, words.x87 & 0x3Fu, (words.x87 >> 8) & 3u, (words.x87 >> 10) & 3u, words.sse,
        (words.sse >> 7) & 0x3Fu, (words.sse >> 13) & 3u, (words.sse >> 15) & 1u, (words.sse >> 6) & 1u);
}

// Four draws through GameRand, each equal to its reference.
bool DrawsMatch(const std::array<int, 5>& reference) {
    bool same = true;
    for (std::size_t i = 0; i < 4; ++i) {
        // The draw stands left of "&& same" so that it happens even after a mismatch; the count
        // and the tape position then still advance by four.
        same = foundation::GameRand() == reference[i] && same;
    }
    return same;
}

// Takes five reference numbers straight from the default generator, which bypasses the counter,
// then reseeds and draws four while recording and four in playback. The fifth reference must come
// next, which shows that playback did not advance the real generator.
void RandTest() {
    foundation::GameSrand(kRandTestSeed);
    std::array<int, 5> reference{};
    for (int& value : reference) {
        value = foundation::DefaultGameRand();
    }
    foundation::GameSrand(kRandTestSeed);
    ScriptRandRecord& record = ScriptRandState();
    if (record.tapes.empty()) {
        record.draws = 0;
    }
    bool ok = BeginRandTape();
    ok = DrawsMatch(reference) && ok;
    ok = StartRandTapePlayback() && ok;
    ok = DrawsMatch(reference) && ok;
    ok = TopIs(record, 1) && EndRandTapePlayback() && ok;
    // Four recorded draws take the count from 0 to 4, playback rewinds it to 0 and counts to 4
    // again, and ending the tape sets 4.
    if (record.draws == 4) {
        ok = foundation::GameRand() == reference[4] && ok;
    } else {
        ok = false;
    }
    foundation::LogPrint("autotest: %s rand-test values/count/next-CRT rand-calls=%llu", ok ? "PASS" : "FAILED",
                         static_cast<unsigned long long>(record.draws));
}

}  // namespace

ScriptRandRecord& ScriptRandState() { return rand_record; }

int ScriptRandHook() {
    ScriptRandRecord& record = rand_record;
    ++record.draws;
    if (TopIs(record, 1)) {
        RandTape& tape = record.tapes.back();
        // The index advances past the end too, so EndRandTapePlayback notices overreading: five
        // draws from a tape of four leave 5, which differs from the size.
        const std::uint64_t index = tape.playbackIndex++;
        return index < tape.values.size() ? static_cast<int>(tape.values[index]) : 0;
    }
    const int value = foundation::DefaultGameRand();
    for (auto tape = record.tapes.rbegin(); tape != record.tapes.rend(); ++tape) {
        tape->values.push_back(static_cast<std::uint32_t>(value));
    }
    return value;
}

bool BeginRandTape() {
    ScriptRandRecord& record = rand_record;
    if (TopIs(record, 1)) {
        return false;
    }
    RandTape tape;
    tape.startDraws = record.draws;
    record.tapes.push_back(std::move(tape));
    return true;
}

bool StartRandTapePlayback() {
    ScriptRandRecord& record = rand_record;
    if (!TopIs(record, 0)) {
        return false;
    }
    RandTape& tape = record.tapes.back();
    tape.endDraws = record.draws;
    // Rewinding makes playback count like the recording did. A tape begun at draw 10 with three
    // values has endDraws 13, goes back to 10 and reaches 13 again when played whole.
    record.draws = tape.startDraws;
    tape.playbackIndex = 0;
    tape.mode = 1;
    return true;
}

bool EndRandTapePlayback() {
    ScriptRandRecord& record = rand_record;
    if (!TopIs(record, 1)) {
        return false;
    }
    const RandTape& tape = record.tapes.back();
    const bool whole = tape.playbackIndex == tape.values.size();
    // The count returns to where recording stopped, even if playback drew fewer or more numbers.
    // The tape is a reference into the vector, so it is read before pop_back destroys it.
    record.draws = tape.endDraws;
    record.tapes.pop_back();
    return whole;
}

bool SeedGameRandom(std::uint32_t seed) {
    ScriptRandRecord& record = rand_record;
    // Open tapes hold draw counts taken from the current numbering, which a reset to 0 would
    // break.
    if (!record.tapes.empty()) {
        return false;
    }
    record.draws = 0;
    foundation::GameSrand(seed);
    return true;
}

void SetFixedDt(double seconds) { fixed_dt = seconds; }
double GetFixedDt() { return fixed_dt; }
std::optional<std::uint32_t> GetHarnessSeed() { return harness_seed; }

void SetChainedClockUpdate(void (*update)(game::GameClock& clock, std::uint32_t now_ms)) { chained_clock = update; }

void FixedStepClockHook(game::GameClock& clock, std::uint32_t now_ms) {
    if (chained_clock != nullptr) {
        chained_clock(clock, now_ms);
    } else {
        clock.Update(now_ms);
    }
    // Applied after the update so that the fixed values are the ones left in the clock. With a
    // step of 0.5 and previousSeconds 2.0, seconds becomes 2.5.
    if (fixed_dt > 0.0) {
        clock.delta = static_cast<float>(fixed_dt);
        clock.seconds = clock.previousSeconds + clock.delta;
    }
}

bool InstallScriptRandHook() {
    foundation::SetGameRandGenerator(&ScriptRandHook);
    foundation::LogPrint("script rand: counter/tape enabled on GameRng");
    game::GameClockHook previous = nullptr;
    const bool installed = game::InstallGameClockHook(&FixedStepClockHook, &previous);
    // The old hook is kept only on success. The random generator was set before this, so it stays
    // in place even when false is returned.
    if (installed) {
        chained_clock = previous;
    }
    return installed;
}

// Draw counts, tapes and the chained clock update are left as they are.
void ResetDeterminism() {
    fixed_dt = 0.0;
    harness_seed.reset();
}

bool DeterminismCommand(std::string_view name, const std::vector<std::string>& args) {
    if (name == "seed") {
        Seed(args);
    } else if (name == "fixed-dt") {
        FixedDt(args);
    } else if (name == "fp-report") {
        FpReport(args);
    } else if (name == "rand-test" && args.empty()) {
        RandTest();
    } else {
        return false;
    }
    return true;
}

FpControlWords ReadFpControlWords() {
    // Both words stay 0 on processors other than x86.
    FpControlWords words;
#if defined(__x86_64__) || defined(__i386__)
    std::uint16_t x87 = 0;
    std::uint32_t sse = 0;
    __asm__ volatile("fnstcw %0" : "=m"(x87));
    __asm__ volatile("stmxcsr %0" : "=m"(sse));
    words.x87 = x87;
    // Without the six sticky exception flags, which are status, not control.
    words.sse = sse & ~0x3Fu;
#endif
    return words;
}

}  // namespace tdm::test
