// The harness frame tick, "step" and "await".
#include "harness/runner/Stepping.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "context/GameContext.h"
#include "foundation/Log.h"
#include "game/Game.h"
#include "harness/probes/LogWatch.h"
#include "harness/probes/ProbeRegistry.h"
#include "harness/runner/Boot.h"
#include "harness/runner/Determinism.h"
#include "harness/runner/Dispatcher.h"
#include "harness/runner/HeadlessLinks.h"
#include "harness/runner/Heartbeat.h"
#include "harness/runner/RunState.h"
#include "harness/world/WorldCommand.h"
#include "world/World.h"

namespace tdm::test {

namespace {

constexpr double kDefaultStep = 1.0 / 60.0;
// Caps the game time per frame that "step" reports; it does not change the step that is set.
constexpr double kMostGameDt = 4.0;
constexpr double kPlayLikeGameDt = 0.25;
constexpr double kDefaultTimeoutMs = 60000.0;
// Keeps a timeout far below 4294967296 ms, the range of the 32-bit time that AwaitCommand takes.
constexpr double kLongestTimeoutMs = 3600000.0;

// Consecutive harness frames in settled gameplay; a single frame outside it starts the count again
// at 0.
std::int32_t settled_frames = 0;
// The one wait in progress, kept here because AwaitCommand returns between checks and is called
// again.
AwaitState await_state;

using SteadyClock = std::chrono::steady_clock;

double MillisSince(SteadyClock::time_point start) {
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

// A pending state change counts as unsettled, even while the in-game state is still the current
// one.
bool InSettledGameplay(const game::Game* game) {
    return game != nullptr && game->StateIndex() == game::kStateInGame && game::GetWorld() != nullptr &&
           game->nextState == game->currentState;
}

bool StateChangePending(const game::Game& game) { return game.nextState != game.currentState; }

// Hours on one running scale, so times on both sides of midnight compare directly: day 2 at 6.5 is
// 54.5. Empty while no world exists.
std::optional<double> GameHours() {
    const world::World* world = game::GetWorld();
    if (world == nullptr) {
        return std::nullopt;
    }
    return static_cast<double>(world->clock.game_day) * 24.0 + static_cast<double>(world->clock.day_time);
}

// The fallback applies only to a missing word; a word that is not a number reads as 0.
double NumberArg(const std::vector<std::string>& args, std::size_t index, double fallback) {
    return index < args.size() ? std::strtod(args[index].c_str(), nullptr) : fallback;
}

bool IsOperator(std::string_view word) {
    return word == ">=" || word == "<=" || word == "==" || word == ">" || word == "<";
}

// Any word not tested above is treated as "<", so the operator must have passed IsOperator first.
bool Compare(std::string_view op, double probe, double value) {
    if (op == ">=") {
        return probe >= value;
    }
    if (op == "<=") {
        return probe <= value;
    }
    if (op == "==") {
        return probe == value;
    }
    if (op == ">") {
        return probe > value;
    }
    return probe < value;
}

// Prefers the update hook that was in place before the harness, so a stepped frame takes the same
// way through the game as a normal one.
void RunGameUpdateOnce(game::Game* game) {
    if (Run().chained != nullptr) {
        Run().chained(game);
    } else {
        game->Update();
    }
}

}  // namespace

// Runs once for each stepped frame too, before that frame's update, so the settled count reflects
// the state the previous update left.
void HarnessFrameTick() {
    CountAutotestFrame();
    WatchdogHeartbeat();
    if (InSettledGameplay(game::GetGame())) {
        ++settled_frames;
    } else {
        settled_frames = 0;
    }
}

std::int32_t SettledFrames() { return settled_frames; }

void ResetSettledFrames() {
    settled_frames = 0;
    ResetRememberedIds();
}

// Unlike ResetSettledFrames, this also forgets a wait in progress with its start and its target
// hour.
void ResetAwaitState() {
    settled_frames = 0;
    ResetBootedScenarioNumber();
    await_state = {};
}

bool StepCommand(game::Game* game, const std::vector<std::string>& args) {
    const auto count = static_cast<std::int32_t>(args.empty() ? 0 : std::strtol(args[0].c_str(), nullptr, 10));
    // The step length comes from the second argument, else from a fixed step already in force,
    // else 1/60 s.
    const double dt = args.size() >= 2 ? std::strtod(args[1].c_str(), nullptr)
                                       : (GetFixedDt() > 0.0 ? GetFixedDt() : kDefaultStep);
    // A missing count was read as 0 and is refused here. The negated comparison also refuses a dt
    // that is not a number.
    if (count <= 0 || !(dt > 0.0) || game == nullptr || game->StateIndex() < 0) {
        foundation::LogPrint("autotest: FAILED step %d %g (needs a game state and positive count/dt)", count, dt);
        return false;
    }
    const SteadyClock::time_point start = SteadyClock::now();
    // Put back after the loop, also when a checkpoint ends it early; the failure return above
    // comes before the step is changed.
    const double kept_step = GetFixedDt();
    SetFixedDt(dt);
    std::int32_t renders = 0;
    // A rebuild already requested is drawn before the first update. Its time is part of the total
    // but not of the render figure.
    if (game->screenRebuildRequested != 0) {
        game::Game::RunDraw(game);
        renders = 1;
    }
    double on_frame = 0;
    double update = 0;
    double render = 0;
    double world_hash = 0;
    const auto checkpoint = GetHeadlessLinks().worldHashCheckpointTick;
    for (std::int32_t i = 0; i < count; ++i) {
        // Both values must be taken before the update, which may carry out the pending change and
        // make the two states equal again.
        const bool switching = StateChangePending(*game);
        const game::GameState* before = game->currentState;
        SteadyClock::time_point phase = SteadyClock::now();
        HarnessFrameTick();
        on_frame += MillisSince(phase);
        phase = SteadyClock::now();
        RunGameUpdateOnce(game);
        update += MillisSince(phase);
        // Drawing is left out of ordinary frames. It happens only around a state change or when a
        // screen rebuild is requested.
        if (switching || game->currentState != before || game->screenRebuildRequested != 0) {
            phase = SteadyClock::now();
            game::Game::RunDraw(game);
            ++renders;
            render += MillisSince(phase);
        }
        if (checkpoint != nullptr) {
            phase = SteadyClock::now();
            const bool go_on = checkpoint();
            world_hash += MillisSince(phase);
            // A false checkpoint stops further frames, but the fixed step is still restored and
            // the figures are still logged.
            if (!go_on) {
                break;
            }
        }
    }
    SetFixedDt(kept_step);
    const double ms = MillisSince(start);
    double game_dt = dt;
    if (const world::World* world = game::GetWorld()) {
        // For the log and the warning only: speed 10 with dt 0.5 would be 5 s and is reported as
        // 4. Without a world, the plain dt is used.
        game_dt = std::fmin(static_cast<double>(world->clock.speed) * dt, kMostGameDt);
    }
    const double steps_per_s = ms > 0 ? count * 1000.0 / ms : 0.0;
    foundation::LogPrint(
        "autotest: step steps=%d dt=%g game-dt=%g game-seconds=%g renders=%d ms=%.1f steps-per-s=%.0f", count, dt,
        game_dt, count * game_dt, renders, ms, steps_per_s);
    foundation::LogPrint("autotest: step breakdown on-frame=%.1f update=%.1f render=%.1f world-hash=%.1f ms", on_frame,
                         update, render, world_hash);
    if (game_dt > kPlayLikeGameDt) {
        foundation::LogPrint(
            "autotest: step WARNING game-dt %g s per frame is above %g s: guests and event timers no longer behave "
            "like play (docs/testing/determinism.md)",
            game_dt, kPlayLikeGameDt);
    }
    // Tells the run loop that the game has already been updated in this frame. A refused step
    // returns earlier and leaves the flag alone.
    Run().stepped = true;
    return true;
}

// Fractions are cut off, so 2.9 gives 2 and 0.5 gives 0, which is met at once. Negative values and
// values that are not numbers also give 0.
std::uint64_t FrameCountOf(double frames) {
    if (!(frames > 0.0)) {
        return 0;
    }
    // The limit is 2 to the 64th, the first value that no longer fits; casting it or anything
    // larger would be undefined.
    if (frames >= 18446744073709551616.0) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    return static_cast<std::uint64_t>(frames);
}

// The result is also the index of the optional timeout: "frames 10 5000" gives 2, and args[2] is
// 5000. It can exceed the number of words, as for a bare "hour", so callers must check the bounds.
std::size_t AwaitConditionWords(const std::vector<std::string>& args) {
    if (args.empty()) {
        return 1;
    }
    const std::string& first = args[0];
    if (first == "gameplay" || first == "world-loaded") {
        return 1;
    }
    if (first == "frames" || first == "hour" || first == "hours") {
        return 2;
    }
    return args.size() >= 3 && IsOperator(args[1]) ? 3 : 1;
}

// Needs at least one word, which AwaitCommand ensures. Only the hour conditions write to `state`.
AwaitEvaluation EvaluateAwaitCondition(const std::vector<std::string>& args, const AwaitView& view,
                                       AwaitState& state) {
    AwaitEvaluation result;
    result.words = AwaitConditionWords(args);
    const std::string& first = args[0];
    if (first == "gameplay" || first == "world-loaded") {
        result.recognised = true;
        result.met = view.settled >= (first == "gameplay" ? 1 : 3);
    } else if (first == "frames") {
        result.recognised = true;
        result.met = view.framesSinceStart >= FrameCountOf(NumberArg(args, 1, 1.0));
    } else if (first == "hour" || first == "hours") {
        result.recognised = true;
        // Without a world the condition is recognised but not met, and the target is not set until
        // a clock can be read.
        if (view.gameHours) {
            const double t = *view.gameHours;
            // The target is fixed on the first reading. Computed anew on each check, "hours 2"
            // would stay two hours ahead for ever.
            if (!state.targetSet) {
                const double h = NumberArg(args, 1, 0.0);
                if (first == "hours") {
                    state.targetHour = t + h;
                } else {
                    // Takes the start of the current day plus the hour, moved to the next day if
                    // that has passed. At 54.5, "hour 8" gives 48 + 8 = 56, while "hour 4" gives
                    // 52 and so becomes 76.
                    state.targetHour = t - std::fmod(t, 24.0) + h;
                    if (state.targetHour < t) {
                        state.targetHour += 24.0;
                    }
                }
                state.targetSet = true;
            }
            result.met = t >= state.targetHour;
        }
    } else if (result.words == 3) {
        result.recognised = true;
        double probe = 0;
        // A probe that cannot be read counts as not met yet, so the wait goes on until its
        // timeout.
        if (view.readProbe != nullptr && view.readProbe(first, probe)) {
            result.met = Compare(args[1], probe, std::strtod(args[2].c_str(), nullptr));
        }
    }
    return result;
}

// Returns 0 when met, 1 while still waiting and 2 on failure. After 1 the caller repeats the call
// with the same arguments; the other results end the wait.
std::int32_t AwaitCommand(const std::vector<std::string>& args, std::uint32_t now_ms) {
    if (args.empty()) {
        foundation::LogPrint("autotest: FAILED await (missing condition)");
        return 2;
    }
    if (!await_state.started) {
        // Clears the target hour of the previous wait, which would otherwise be taken for this
        // one's.
        await_state = {};
        await_state.started = true;
        await_state.startMs = now_ms;
        await_state.startFrame = AutotestFrameCount();
    }
    AwaitView view;
    view.settled = settled_frames;
    view.framesSinceStart = AutotestFrameCount() - await_state.startFrame;
    view.gameHours = GameHours();
    view.readProbe = &ReadProbe;
    const AwaitEvaluation result = EvaluateAwaitCondition(args, view, await_state);
    std::string text;
    for (std::size_t i = 0; i < result.words && i < args.size(); ++i) {
        text += (i == 0 ? "" : " ") + args[i];
    }
    const auto elapsed = static_cast<unsigned long>(now_ms - await_state.startMs);
    const auto frames = static_cast<unsigned long long>(view.framesSinceStart);
    if (!result.recognised) {
        await_state.started = false;
        foundation::LogPrint("autotest: FAILED await %s (unrecognized condition)", text.c_str());
        return 2;
    }
    if (result.met) {
        await_state.started = false;
        foundation::LogPrint("autotest: await %s met after %lu ms, %llu frames", text.c_str(), elapsed, frames);
        return 0;
    }
    // Tested after the condition, so one that is met just at the deadline still succeeds. A
    // timeout that is not a number reads as 0 and fails at the first unmet check.
    if (static_cast<double>(elapsed) >= NumberArg(args, result.words, kDefaultTimeoutMs)) {
        await_state.started = false;
        foundation::LogPrint("autotest: FAILED await %s (timeout after %lu ms, %llu frames)", text.c_str(), elapsed,
                             frames);
        return 2;
    }
    return 1;
}

std::int32_t AwaitScriptCommand(const ScriptCommand& command, std::int64_t now_ms) {
    const std::size_t words = AwaitConditionWords(command.args);
    if (!command.args.empty() && words < command.args.size()) {
        const double timeout = std::strtod(command.args[words].c_str(), nullptr);
        // Written as a negation so that a timeout that is not a number is refused too. The wait is
        // marked as not started, so the next "await" begins afresh.
        if (!(timeout <= kLongestTimeoutMs)) {
            LogLocatedFailure(command, "await: timeout '" + command.args[words] + "' is above 3600000 ms");
            await_state.started = false;
            return 2;
        }
    }
    return AwaitCommand(command.args, static_cast<std::uint32_t>(now_ms));
}

}  // namespace tdm::test
