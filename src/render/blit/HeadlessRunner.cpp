/*
 * Keeps one replaceable function pointer for the windowless run and calls it on request, and
 * writes the windowed flag into the shared game context.
 */
#include "render/blit/HeadlessRunner.h"

namespace tdm::render {

namespace {

constexpr int kNoRunnerResult = 5;

HeadlessRunner g_runner = nullptr;

}  // namespace

void SetHeadlessRunner(HeadlessRunner runner) { g_runner = runner; }

int RunHeadlessRunner() { return g_runner != nullptr ? g_runner() : kNoRunnerResult; }

game::GameContext& SetWindowedFlag(std::uint8_t windowed) {
    game::GameContext& context = game::GameContext::Get();
    context.windowed = windowed;
    return context;
}

}  // namespace tdm::render
