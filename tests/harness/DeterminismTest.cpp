// The determinism controls: the counted and taped random numbers on their
// threads, the seed, the fixed step in the game clock and the commands.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "HarnessLog.h"
#include "context/GameClock.h"
#include "foundation/GameRandom.h"
#include "harness/runner/Determinism.h"

namespace tdm::test {
namespace {

using Lines = std::vector<std::string>;

// Fixture that routes the game's random numbers through the harness hook for the length of one
// test. Draw counts and tapes belong to the calling thread, while the harness seed is shared by
// all threads, so tests that count draws run their body through OnFreshThread and start from zero.
class Determinism : public ::testing::Test {
protected:
    // The log is drained last, so the first Command of a test returns only its own lines.
    void SetUp() override {
        foundation::SetGameRandGenerator(&ScriptRandHook);
        ResetDeterminism();
        (void)log_.Take();
    }
    // Runs even after a fatal assertion, so the generator and the chained clock update don't stay
    // installed for the next test.
    void TearDown() override {
        foundation::SetGameRandGenerator(nullptr);
        ResetDeterminism();
        SetChainedClockUpdate(nullptr);
    }
    Lines Command(std::string_view name, std::vector<std::string> args = {}) {
        // A true result means only that the name and arguments were taken as a command; a refused
        // seed also returns true and reports FAILED in its log line.
        EXPECT_TRUE(DeterminismCommand(name, args)) << name;
        return log_.Take();
    }

    CapturedLog log_;
};

// Runs `body` on a thread of its own, whose random record starts fresh.
template <typename Body>
void OnFreshThread(Body body) {
    std::thread thread(body);
    // Joining before the return keeps the caller's captured references valid and lets just one
    // thread at a time use the log. A failed ASSERT inside the body leaves the body alone, not the
    // test.
    thread.join();
}

TEST_F(Determinism, RandTestPassesOnAFreshThreadWithFiveDraws) {
    Lines lines;
    OnFreshThread([this, &lines] {
        EXPECT_EQ(ScriptRandState().draws, 0u);
        lines = Command("rand-test");
        EXPECT_EQ(ScriptRandState().draws, 5u);
        EXPECT_TRUE(ScriptRandState().tapes.empty());
    });
    EXPECT_EQ(lines, Lines{"autotest: PASS rand-test values/count/next-CRT rand-calls=5"});
}

TEST_F(Determinism, RandTestFailsWhileATapePlaysBackAndWithArgumentsIsNotItsOwn) {
    OnFreshThread([this] {
        ASSERT_TRUE(BeginRandTape());
        ASSERT_TRUE(StartRandTapePlayback());
        const Lines lines = Command("rand-test");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(lines[0].starts_with("autotest: FAILED rand-test")) << lines[0];
        // Playback was never ended here, so the tape is dropped by hand.
        ScriptRandState().tapes.clear();
    });
    // Called directly because Command would expect true; with an argument these names are not
    // handled at all.
    EXPECT_FALSE(DeterminismCommand("rand-test", {"1"}));
    EXPECT_FALSE(DeterminismCommand("seeds", {"1"}));
}

TEST_F(Determinism, TapeOperationsKeepTheirOrder) {
    OnFreshThread([] {
        // The known seed lets the end of the test work out the seventh value independently.
        foundation::GameSrand(77);
        EXPECT_FALSE(StartRandTapePlayback()) << "no tape";
        EXPECT_FALSE(EndRandTapePlayback()) << "no tape";
        ASSERT_TRUE(BeginRandTape());
        EXPECT_FALSE(EndRandTapePlayback()) << "recording, not playing";
        std::vector<int> recorded;
        for (int i = 0; i < 6; ++i) {
            recorded.push_back(foundation::GameRand());
        }
        ASSERT_TRUE(StartRandTapePlayback());
        // Recording began at 0 draws and reached 6; starting playback rewinds the count to 0.
        EXPECT_EQ(ScriptRandState().draws, 0u) << "playback starts at the recording's draw count";
        EXPECT_FALSE(BeginRandTape()) << "refused during playback";
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(foundation::GameRand(), recorded[static_cast<std::size_t>(i)]);
        }
        // Four of six values were played, so the result is false, yet the tape is still removed
        // and the count jumps from 4 to 6.
        EXPECT_FALSE(EndRandTapePlayback()) << "two values were never played";
        EXPECT_EQ(ScriptRandState().draws, 6u) << "back to the count at the end of the recording";
        EXPECT_TRUE(ScriptRandState().tapes.empty());
        // The generator did not move during playback: the next value is the
        // seventh of the seeded sequence.
        std::uint32_t state = 77;
        int seventh = 0;
        for (int i = 0; i < 7; ++i) {
            // Each call advances state, so the seventh pass gives the value that follows the six
            // recorded ones. Had the four playback draws moved the generator, the next draw would
            // be the eleventh instead.
            seventh = foundation::NextLcgRand(state);
        }
        EXPECT_EQ(foundation::GameRand(), seventh);
    });
}

TEST_F(Determinism, PlaybackPastTheEndGivesZeroAndNestedTapesAllRecord) {
    OnFreshThread([] {
        ASSERT_TRUE(BeginRandTape());
        const int first = foundation::GameRand();
        ASSERT_TRUE(BeginRandTape());
        const int second = foundation::GameRand();
        ASSERT_EQ(ScriptRandState().tapes.size(), 2u);
        // The outer tape holds both values and the inner one only the second, because a draw is
        // written to every open tape.
        EXPECT_EQ(ScriptRandState().tapes[0].values,
                  (std::vector<std::uint32_t>{static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(second)}));
        EXPECT_EQ(ScriptRandState().tapes[1].values, std::vector<std::uint32_t>{static_cast<std::uint32_t>(second)});
        ASSERT_TRUE(StartRandTapePlayback());
        // Playback uses the innermost tape, so the second value comes first.
        EXPECT_EQ(foundation::GameRand(), second);
        EXPECT_EQ(foundation::GameRand(), 0) << "past the end";
        EXPECT_FALSE(EndRandTapePlayback()) << "one more value asked than recorded";
        ScriptRandState().tapes.clear();
    });
}

TEST_F(Determinism, ATapeOnOneThreadIsUnseenByAnother) {
    OnFreshThread([this] {
        ASSERT_TRUE(BeginRandTape());
        (void)foundation::GameRand();
        // The outer thread waits in join with its tape still open while this one draws twice and
        // seeds.
        OnFreshThread([this] {
            EXPECT_TRUE(ScriptRandState().tapes.empty());
            (void)foundation::GameRand();
            (void)foundation::GameRand();
            EXPECT_EQ(ScriptRandState().draws, 2u);
            EXPECT_EQ(Command("seed", {"5"}), Lines{"autotest: seed seed=5"}) << "no tape on this thread";
        });
        EXPECT_EQ(ScriptRandState().draws, 1u);
        EXPECT_EQ(ScriptRandState().tapes.back().values.size(), 1u) << "the other thread's draws stayed there";
        EXPECT_EQ(Command("seed", {"6"}), Lines{"autotest: FAILED seed (RNG tape active)"});
        // The 5 was set on the inner thread, which shows that the seed is shared although tapes
        // are not.
        EXPECT_EQ(GetHarnessSeed(), 5u) << "the refused seed changed nothing";
        ScriptRandState().tapes.clear();
    });
}

TEST_F(Determinism, SeedReadsCNumbersAndNeedsExactlyOne) {
    const struct {
        std::vector<std::string> args;
        const char* line;
        std::optional<std::uint32_t> seed;
    } cases[] = {
        {{"0x10"}, "autotest: seed seed=16", 16},
        {{"010"}, "autotest: seed seed=8", 8},
        {{"4294967295"}, "autotest: seed seed=4294967295", 4294967295u},
        {{"12abc"}, "autotest: seed seed=12", 12},
        {{}, "autotest: FAILED seed (needs one number)", std::nullopt},
        {{"1", "2"}, "autotest: FAILED seed (needs one number)", std::nullopt},
    };
    for (const auto& c : cases) {
        OnFreshThread([this, &c] {
            // Clears the seed of the previous case; otherwise the refused cases would still find
            // 12 instead of no seed.
            ResetDeterminism();
            (void)foundation::GameRand();
            EXPECT_EQ(Command("seed", c.args), Lines{c.line});
            EXPECT_EQ(GetHarnessSeed(), c.seed) << c.line;
            if (c.seed) {
                // One draw was made before the command, so zero shows that seeding restarts the
                // count.
                EXPECT_EQ(ScriptRandState().draws, 0u);
                std::uint32_t state = *c.seed;
                EXPECT_EQ(foundation::GameRand(), foundation::NextLcgRand(state)) << "seeded";
            }
        });
    }
}

// A default clock update at the milliseconds given.
void RealClockUpdate(game::GameClock& clock, std::uint32_t now_ms) { clock.Update(now_ms); }

TEST_F(Determinism, TheFixedStepAdvancesTheClockByExactlyItsValue) {
    SetChainedClockUpdate(&RealClockUpdate);
    EXPECT_EQ(Command("fixed-dt", {"0.02"}), Lines{"autotest: fixed-dt fixed-dt=0.02"});
    game::GameClock clock;
    clock.Reset(1000);
    // Summed in float step by step, as the clock does, since 6 * 0.02f could round differently
    // from six additions.
    float expected = 0.0f;
    // Frames of any real length, even backwards.
    for (const std::uint32_t now : {1003u, 1500u, 1501u, 9000u, 2000u, 2000u}) {
        FixedStepClockHook(clock, now);
        expected = expected + 0.02f;
        EXPECT_EQ(clock.delta, 0.02f);
        EXPECT_EQ(clock.seconds, expected);
    }
    EXPECT_EQ(clock.frameCount, 6);
}

TEST_F(Determinism, WithoutAFixedStepTheClockKeepsTheDefaultValues) {
    SetChainedClockUpdate(&RealClockUpdate);
    for (const std::vector<std::string>& off : {std::vector<std::string>{"off"}, {"0"}, {"-1"}}) {
        // A step is set first, so a command that failed to switch it off would show up as a delta
        // of 0.5.
        SetFixedDt(0.5);
        const Lines lines = Command("fixed-dt", off);
        ASSERT_EQ(lines.size(), 1u);
        // A negative value switches the step off too, but is reported as given rather than as 0.
        EXPECT_EQ(lines[0], off[0] == "-1" ? "autotest: fixed-dt fixed-dt=-1" : "autotest: fixed-dt fixed-dt=0");
        game::GameClock hooked;
        game::GameClock plain;
        hooked.Reset(100);
        plain.Reset(100);
        for (const std::uint32_t now : {150u, 1400u, 1401u}) {
            // With no step the hook passes the time on to the chained update, so both clocks must
            // agree after 50, 1250 and 1 ms.
            FixedStepClockHook(hooked, now);
            plain.Update(now);
            EXPECT_EQ(hooked.seconds, plain.seconds);
            EXPECT_EQ(hooked.delta, plain.delta);
            EXPECT_EQ(hooked.fps, plain.fps);
        }
    }
    EXPECT_EQ(Command("fixed-dt"), Lines{"autotest: FAILED fixed-dt (needs seconds or off)"});
    EXPECT_EQ(Command("fixed-dt", {"1", "2"}), Lines{"autotest: FAILED fixed-dt (needs seconds or off)"});
}

// The fields are cut from the two control words: 895 is 0x37F, whose low six bits give masks 63
// and bits 8-9 precision 3; 8064 is 0x1F80, whose bits 7-12 give masks 63. The values hold only
// while nothing in the process has changed the floating-point state, and they are checked only on
// x86-64, while the refusal of arguments is checked everywhere.
TEST_F(Determinism, FpReportDescribesTheControlWords) {
#if defined(__x86_64__)
    // The process's start-up state on Linux x86-64.
    EXPECT_EQ(Command("fp-report"),
              Lines{"autotest: fp-report x87-control=895 x87-masks=63 x87-precision=3 x87-rounding=0 "
                    "sse-control=8064 sse-masks=63 sse-rounding=0 sse-ftz=0 sse-daz=0"});
#endif
    EXPECT_EQ(Command("fp-report", {"x"}), Lines{"autotest: FAILED fp-report (takes no arguments)"});
}

}  // namespace
}  // namespace tdm::test
