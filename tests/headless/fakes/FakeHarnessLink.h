// A harness link for the headless tests: counts the installer calls and
// answers them as told; the determinism and boot state is what the test
// sets, the harness commands and save loads it receives are recorded as
// text ("seed 7", "boot-gameplay scenario 6", "load-tdm-save a.json").
// Every other entry does nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "headless/HarnessLink.h"

namespace tdm::headless::fakes {

struct FakeHarness {
    int watchdogInstalls = 0;
    int randHookInstalls = 0;
    bool watchdogResult = true;
    bool randHookResult = true;

    std::uint64_t draws = 0;
    double fixedDt = 0.0;
    HarnessLink::HarnessSeed seed;
    std::int32_t bootedScenario = 0;
    bool saveIsJson = true;  // what looksLikeJsonFile answers
    bool loadResult = true;  // what loadTdmSave and convertAndLoadOldSave answer
    std::vector<std::string> calls;
};

// The process's one fake (its link's plain functions read it).
inline FakeHarness& Fake() {
    static FakeHarness fake;
    return fake;
}

inline std::string JoinCall(std::string_view name, const std::vector<std::string>& args) {
    std::string text(name);
    for (const std::string& arg : args) {
        text += " " + arg;
    }
    return text;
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
        l.randomDraws = [] { return Fake().draws; };
        l.getFixedDt = [] { return Fake().fixedDt; };
        l.getHarnessSeed = [] { return Fake().seed; };
        l.bootedScenarioNumber = [] { return Fake().bootedScenario; };
        l.bootCommand = [](std::string_view name, const std::vector<std::string>& args) {
            Fake().calls.push_back(JoinCall(name, args));
            return true;
        };
        l.determinismCommand = l.bootCommand;
        l.looksLikeJsonFile = [](const std::filesystem::path&) { return Fake().saveIsJson; };
        l.loadTdmSave = [](const std::string& path) {
            Fake().calls.push_back("load-tdm-save " + path);
            return Fake().loadResult;
        };
        l.convertAndLoadOldSave = [](const std::filesystem::path& path) {
            Fake().calls.push_back("convert-save " + path.string());
            return Fake().loadResult;
        };
        return l;
    }();
    return link;
}

}  // namespace tdm::headless::fakes
