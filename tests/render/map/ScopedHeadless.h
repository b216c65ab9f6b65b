// The launch options' headless flag set for a test's life (no window, no
// mapping of the block cache), then put back.
#pragma once

#include "foundation/LaunchOptions.h"

namespace tdm::render::test {

class ScopedHeadless {
public:
    ScopedHeadless() : previous_(foundation::GetLaunchOptions().Headless) {
        foundation::GetLaunchOptions().Headless = true;
    }
    ~ScopedHeadless() { foundation::GetLaunchOptions().Headless = previous_; }
    ScopedHeadless(const ScopedHeadless&) = delete;
    ScopedHeadless& operator=(const ScopedHeadless&) = delete;

private:
    bool previous_;
};

}  // namespace tdm::render::test
