// The passage of game time in a script run: the harness frame tick, the
// "step" command (the game's update run a given number of times in one frame
// with a fixed simulated step, each phase timed) and the "await" command
// (the script held until a condition on the game holds, with a timeout).
//
// The frame tick counts harness frames, beats the watchdog and counts the
// consecutive updates in settled gameplay: the game core in its in-game
// state, a world, no state change pending. Main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tdm::game {
class Game;
}

namespace tdm::test {

struct ScriptCommand;

void HarnessFrameTick();
[[nodiscard]] std::int32_t SettledFrames();
// The settled count to 0 (a boot, a load), forgetting the world commands'
// remembered ids.
void ResetSettledFrames();
// The settled count and the booted scenario number to 0, no await started
// (a listed script starts).
void ResetAwaitState();

// "step" count [dt]; false when it could not run (the FAILED line logged).
bool StepCommand(game::Game* game, const std::vector<std::string>& args);

// 0 met, 1 waiting, 2 aborted.
[[nodiscard]] std::int32_t AwaitCommand(const std::vector<std::string>& args, std::uint32_t now_ms);

// The run loop's form: a timeout above 3600000 ms (or not a number) is a
// hostile line, logged with its place; the await then aborts.
[[nodiscard]] std::int32_t AwaitScriptCommand(const ScriptCommand& command, std::int64_t now_ms);

// ---- The condition itself, apart from the game (also the model tests').
struct AwaitState {
    bool started = false;
    std::uint32_t startMs = 0;
    std::uint64_t startFrame = 0;
    bool targetSet = false;
    double targetHour = 0.0;
};

// What a condition looks at.
struct AwaitView {
    std::int32_t settled = 0;
    std::uint64_t framesSinceStart = 0;
    std::optional<double> gameHours;  // day x 24 + hour; none without a world
    bool (*readProbe)(std::string_view name, double& value) = nullptr;
};

struct AwaitEvaluation {
    bool recognised = false;
    std::size_t words = 1;
    bool met = false;
};

// The number of words the condition takes (1, 2 or 3), from its words alone.
[[nodiscard]] std::size_t AwaitConditionWords(const std::vector<std::string>& args);
// `args` is not empty. The target hour is fixed the first time the game
// time is seen.
[[nodiscard]] AwaitEvaluation EvaluateAwaitCondition(const std::vector<std::string>& args, const AwaitView& view,
                                                     AwaitState& state);
// A frame count from a double: NaN and negative give 0, values past 2^64
// the largest count.
[[nodiscard]] std::uint64_t FrameCountOf(double frames);

}  // namespace tdm::test
