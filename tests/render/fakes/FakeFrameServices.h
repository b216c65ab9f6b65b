// Fakes of what the renderer's frame pacing calls: a clock that only moves
// when told (or when slept on), and the game core's draw hook slot.
#pragma once

#include <cstdint>
#include <vector>

#include "render/FrameHooks.h"
#include "render/FrameLimiter.h"

namespace tdm::render::fakes {

class FakeLimiterClock : public LimiterClock {
public:
    std::uint64_t NowNs() override { return now; }
    void DelayNs(std::uint64_t nanoseconds) override {
        sleeps.push_back(nanoseconds);
        now += nanoseconds;
    }
    std::uint64_t now = 1;
    std::vector<std::uint64_t> sleeps;
};

// Holds one draw hook, as the game core's slot does; the default it hands
// out counts its calls.
class FakeDrawHookSlot : public DrawHookSlot {
public:
    bool InstallDrawHook(GameDrawFunction installed, GameDrawFunction* default_draw) override {
        ++installs;
        if (hook != nullptr) {
            return false;
        }
        hook = installed;
        *default_draw = &CountDraw;
        return true;
    }
    static void CountDraw(void* game) { ++*static_cast<int*>(game); }

    GameDrawFunction hook = nullptr;
    int installs = 0;
};

}  // namespace tdm::render::fakes
