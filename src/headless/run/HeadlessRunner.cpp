// The headless runner and the script run.
#include "headless/run/HeadlessRunner.h"

#include <SDL3/SDL_init.h>

#include <chrono>
#include <string>

#include "context/GameClock.h"
#include "context/GameContext.h"
#include "foundation/LaunchOptions.h"
#include "foundation/SimPrint.h"
#include "foundation/TextConversion.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "headless/HarnessLink.h"
#include "headless/bot/BotRun.h"
#include "headless/chaos/ChaosRun.h"
#include "headless/run/ReplayRun.h"
#include "render/blit/HeadlessRunner.h"

namespace tdm::headless {

namespace {

// The bot and chaos runs live in this library.
GameRunner g_bot = &bot::RunBot;
// Both slots can be replaced through the setters below; a null runner is accepted there and
// reported by RunSlot when the run is dispatched.
GameRunner g_chaos = &chaos::RunChaos;

// Only `text` is folded, and only A to Z, so `suffix` must be passed in lower case. For "Run.BOT"
// and ".bot" the tail ".BOT" folds to ".bot" and matches.
bool EndsWithFolded(std::u16string_view text, std::u16string_view suffix) {
    // Keeps the unsigned subtraction below from wrapping when the text is shorter than the suffix.
    if (text.size() < suffix.size()) {
        return false;
    }
    const std::u16string_view tail = text.substr(text.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        char16_t c = tail[i];
        if (c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c - u'A' + u'a');
        }
        if (c != suffix[i]) {
            return false;
        }
    }
    return true;
}

int RunSlot(GameRunner runner, const char* kind, game::Game& game) {
    if (runner == nullptr) {
        foundation::SimPrint("FAILED no %s runner", kind);
        return kHeadlessAborted;
    }
    return runner(game);
}

}  // namespace

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // Counting in nanoseconds keeps the fraction: 1,500,000 ns gives 1.5, where a cast to whole
    // milliseconds would give 1.
    return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count()) / 1e6;
}

// The script flag wins over the file name. Only the ending counts, so "a.bot.chaos" is a chaos
// run, and a name with neither ending, an empty one included, is a replay.
HeadlessRunKind HeadlessRunKindOf(bool script, std::u16string_view file) {
    if (script) {
        return HeadlessRunKind::kScript;
    }
    if (EndsWithFolded(file, u".chaos")) {
        return HeadlessRunKind::kChaos;
    }
    if (EndsWithFolded(file, u".bot")) {
        return HeadlessRunKind::kBot;
    }
    return HeadlessRunKind::kReplay;
}

void SetBotRunner(GameRunner runner) {
    g_bot = runner;
}
void SetChaosRunner(GameRunner runner) {
    g_chaos = runner;
}

// The dispatcher is registered whatever the launch options are. False comes back only for a
// headless run other than a script whose harness hooks are absent or refuse to install.
bool RegisterHeadlessRunner() {
    render::SetHeadlessRunner(&DispatchHeadlessRun);
    const foundation::LaunchOptions& options = foundation::GetLaunchOptions();
    if (!options.Headless || options.HeadlessScript) {
        return true;
    }
    const HarnessLink* link = GetHarnessLink();
    if (link == nullptr) {
        // The run reports the missing harness itself.
        return true;
    }
    // Chaos runs need the watchdog as well as the rand hook below; if the watchdog fails, the rand
    // hook is not attempted. Bot and replay runs skip straight to the rand hook.
    if (HeadlessRunKindOf(false, options.HeadlessFile) == HeadlessRunKind::kChaos &&
        (link->installCrashWatchdog == nullptr || !link->installCrashWatchdog())) {
        return false;
    }
    return link->installScriptRandHook != nullptr && link->installScriptRandHook();
}

// Tests the game and the harness link once for all kinds of run; the script functions below
// dereference the link without testing it again, so another caller has to make the same test
// first.
int DispatchHeadlessRun() {
    game::Game* game = game::GameContext::Get().game;
    if (game == nullptr) {
        foundation::SimPrint("FAILED no game core");
        return kHeadlessAborted;
    }
    if (GetHarnessLink() == nullptr) {
        foundation::SimPrint("FAILED no test harness");
        return kHeadlessAborted;
    }
    const foundation::LaunchOptions& options = foundation::GetLaunchOptions();
    switch (HeadlessRunKindOf(options.HeadlessScript, options.HeadlessFile)) {
        case HeadlessRunKind::kScript:
            return RunHeadlessScriptList(*game);
        case HeadlessRunKind::kChaos:
            return RunSlot(g_chaos, "chaos", *game);
        case HeadlessRunKind::kBot:
            return RunSlot(g_bot, "bot", *game);
        case HeadlessRunKind::kReplay:
            break;
    }
    return RunHeadlessReplay(*game);
}

void HeadlessTick(game::Game& game) {
    const HarnessLink* link = GetHarnessLink();
    // The heartbeat is optional and is sent before the update, so an update that hangs is preceded
    // by a fresh beat.
    if (link != nullptr && link->watchdogHeartbeat != nullptr) {
        link->watchdogHeartbeat();
    }
    game::Game::RunUpdate(&game);
}

void HeadlessDraw(game::Game& game) {
    game::Game::RunDraw(&game);
}

// Runs the current script until the harness reports it ended or exhausted, then turns its counters
// into an exit code. Frames are drawn only around state changes and GUI rebuilds: ten steady ticks
// of which one changes the state give frames=10 and renders=1.
int RunHeadlessScript(game::Game& game) {
    const auto start = std::chrono::steady_clock::now();
    const HarnessLink& link = *GetHarnessLink();
    const std::string path = link.currentScriptPath().string();
    foundation::SimPrint("script %s", path.c_str());
    const std::size_t refused = link.refuseInHeadless();
    std::int32_t frames = 0;
    std::int32_t renders = 0;
    while (!link.autotestEnded() && !link.autotestExhausted()) {
        if (game.NextState() == game.CurrentState() && game.loadSlot == -1) {
            // Taken before the tick, because the update may itself switch the state and the
            // comparison below has to notice that.
            const game::GameState* before = game.CurrentState();
            HeadlessTick(game);
            ++frames;
            if (game.CurrentState() != before || game.screenRebuildRequested != 0) {
                HeadlessDraw(game);
                ++renders;
            }
        } else {
            // With a state change or a load pending before the tick, the frame is drawn whatever
            // the tick does.
            HeadlessTick(game);
            ++frames;
            HeadlessDraw(game);
            ++renders;
        }
    }
    // The loop also stops on an exhausted script, so completion is asked for separately.
    const bool completed = link.autotestCompleted();
    const int passed = link.autotestPassedCount();
    const int failed = link.autotestFailedCount();
    // SDL_WasInit(0) returns the mask of all initialised SDL subsystems, so the line shows which
    // ones the run had up.
    foundation::SimPrint(
        "end frames=%d renders=%d passed=%d failed=%d refused=%d completed=%d ms=%.0f sdl-subsystems=%#x",
        frames, renders, passed, failed, static_cast<int>(refused), completed ? 1 : 0,
        MillisecondsSince(start), static_cast<unsigned>(SDL_WasInit(0)));
    foundation::SimPrint("%s", completed && failed == 0 ? "PASS" : "FAILED");
    // An incomplete script counts as aborted even when checks failed as well; with no failed check
    // it still prints FAILED above.
    if (!completed) {
        return kHeadlessAborted;
    }
    return failed > 0 ? kHeadlessFailed : kHeadlessPassed;
}

int RunHeadlessScriptList(game::Game& game) {
    const auto start = std::chrono::steady_clock::now();
    const HarnessLink& link = *GetHarnessLink();
    const std::size_t count = link.scriptListSize();
    // The first script runs without a reset or an advance of the list; the loop therefore starts
    // at 1 and does both before each further script.
    const int first = RunHeadlessScript(game);
    int passed = first == kHeadlessPassed ? 1 : 0;
    int failed = first == kHeadlessFailed ? 1 : 0;
    int aborted = first == kHeadlessAborted ? 1 : 0;
    if (count > 1) {
        for (std::size_t i = 1; i < count; ++i) {
            ResetForNextScript(game);
            (void)link.runNextListedScript();
            const int result = RunHeadlessScript(game);
            passed += result == kHeadlessPassed ? 1 : 0;
            failed += result == kHeadlessFailed ? 1 : 0;
            aborted += result == kHeadlessAborted ? 1 : 0;
        }
        foundation::SimPrint("scripts=%zu passed=%d failed=%d aborted=%d ms=%.0f", count, passed, failed,
                             aborted, MillisecondsSince(start));
    }
    // Aborted outranks failed: one passed, one failed and one aborted script give
    // kHeadlessAborted. With a single script the code is that script's own and no summary is
    // printed.
    if (aborted > 0) {
        return kHeadlessAborted;
    }
    return failed > 0 ? kHeadlessFailed : kHeadlessPassed;
}

// The request has to precede the tick and draw, which give the game one full frame to act on it.
// The clock is reset last, so that this frame's time is not carried into the next script.
void ResetForNextScript(game::Game& game) {
    game::RequestGameState(game::kStateIntro);
    HeadlessTick(game);
    HeadlessDraw(game);
    game::ResetGameClock();
}

}  // namespace tdm::headless
