/*
 * Maps menu names to outcomes and keeps the first decisive one in a single atomic value, which
 * stays fixed until ResetScenarioOutcome clears it.
 */
#include "world/script/ScenarioResult.h"

#include <atomic>
#include <cstring>

#include "foundation/Log.h"

namespace tdm::world {

namespace {

std::atomic<std::uint8_t> g_outcome{0};

}  // namespace

std::uint8_t MenuScenarioOutcome(const char* menu) {
    if (menu == nullptr) {
        return 0;
    }
    if (std::strcmp(menu, "ScenarioWon") == 0 || std::strcmp(menu, "GameWon") == 0) {
        return 1;
    }
    return std::strcmp(menu, "ScenarioLost") == 0 ? 2 : 0;
}

const char* BotResultText(std::uint8_t outcome) {
    return outcome == 1 ? "won" : outcome == 2 ? "lost" : "running";
}

void RecordScenarioResult(const char* menu) {
    const std::uint8_t outcome = MenuScenarioOutcome(menu);
    if (outcome == 0) {
        return;
    }
    std::uint8_t expected = 0;
    // Test and store are one step, succeeding only while the value is 0: after "GameWon" stored 1,
    // a later "ScenarioLost" changes and logs nothing.
    if (g_outcome.compare_exchange_strong(expected, outcome)) {
        foundation::LogPrint("scenario: %s (ShowMenu %s)", BotResultText(outcome), menu);
    }
}

std::uint8_t ScenarioOutcome() { return g_outcome.load(); }

void ResetScenarioOutcome() { g_outcome.store(0); }

}  // namespace tdm::world
