// A harness link for the headless tests: counts the installer calls and
// answers them as told; every other entry does nothing.
#pragma once

#include "headless/HarnessLink.h"

namespace tdm::headless::fakes {

struct FakeHarness {
    int watchdogInstalls = 0;
    int randHookInstalls = 0;
    bool watchdogResult = true;
    bool randHookResult = true;
};

// The process's one fake (its link's plain functions read it).
inline FakeHarness& Fake() {
    static FakeHarness fake;
    return fake;
}

inline const HarnessLink& FakeHarnessLink() {
    static const HarnessLink link = [] {
        HarnessLink l;
        l.installCrashWatchdog = [] {
            ++Fake().watchdogInstalls;
            return Fake().watchdogResult;
        };
        l.installScriptRandHook = [] {
            ++Fake().randHookInstalls;
            return Fake().randHookResult;
        };
        l.randomDraws = [] { return std::uint64_t{0}; };
        return l;
    }();
    return link;
}

}  // namespace tdm::headless::fakes
