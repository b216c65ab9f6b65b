// The clock of the game core's tests: the clock hook, installed once per
// process, steps the game clock at the milliseconds the test gives instead
// of the steady clock's, and writes "Clock" into a recording front end when
// one is attached.
#pragma once

#include <cstdint>

#include "context/GameClock.h"
#include "game/FrameHooks.h"
#include "game/fakes/RecordingFrontEnd.h"

namespace tdm::game::test {

struct TestClock {
    std::uint32_t now_ms = 0;
    RecordingFrontEnd* recorder = nullptr;
};

inline TestClock& GetTestClock() {
    static TestClock clock;
    return clock;
}

inline GameClockHook& DefaultClockStep() {
    static GameClockHook step = nullptr;
    return step;
}

inline void TestClockStep(GameClock& clock, std::uint32_t) {
    TestClock& test = GetTestClock();
    if (test.recorder != nullptr) {
        test.recorder->Record("Clock");
    }
    DefaultClockStep()(clock, test.now_ms);
}

// Installs the hook the first time; later calls change nothing.
inline void InstallTestClock() {
    if (DefaultClockStep() == nullptr) {
        InstallGameClockHook(&TestClockStep, &DefaultClockStep());
    }
}

}  // namespace tdm::game::test
