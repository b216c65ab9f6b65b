// The command dispatcher: one script command at a time, inside the game
// core's update.
//
// The arguments' "$" references are expanded first; "call-drive",
// "convert-save" and "save-tdm" run with the hang limit raised to 120000 ms
// (when the watchdog has set foundation::HangLimitHook). The basic commands
// ("wait", "move", "down", "up", "shot", "res", "log", "step", "quit") are
// performed here; every other name goes through the 38 command handlers in
// their fixed order, and the first that knows the name performs it. A name no
// handler knows is "unrecognized". The dispatcher's own failure lines end
// " (<script> line <n>)".
//
// Hostile lines do nothing but log one such line: a basic command's number
// without digits or beyond 32 bits, a "wait" above 3600000 ms or frames, a
// "click" without x and y, a "shot" name that is not a safe relative path.
// A handler that throws gets "autotest: FAILED <name>: <what>"; the script
// goes on. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "harness/runner/ScriptCommand.h"

namespace tdm::game {
class Game;
}

namespace tdm::test {

// True when the name is the handler's own, whatever the outcome.
using CommandHandler = bool (*)(std::string_view name, const std::vector<std::string>& args);

struct HandlerRow {
    std::string_view owner;  // the handler's name
    CommandHandler handler;  // null: not built yet; the row is skipped
};

inline constexpr std::size_t kHandlerCount = 38;

// The chain in its order.
[[nodiscard]] std::span<const HandlerRow> CommandHandlers();

// Replaces the handler of row `order` (1-based, as the chain counts) and
// returns the one replaced.
CommandHandler ReplaceCommandHandler(std::size_t order, CommandHandler handler);

// The most game steps, or passes of a repeating command, one script line may
// ask for: each runs inside one frame, beating the watchdog, so nothing else
// would stop a huge count.
inline constexpr long long kMostRepeats = 1000000;

// The "step" command: runs the game `args[0]` times in this frame; false
// when the command could not run. StepCommand (Stepping.h) unless replaced;
// null makes "step" unrecognized. A count above kMostRepeats is a hostile line.
using StepRunner = bool (*)(game::Game* game, const std::vector<std::string>& args);
StepRunner SetStepRunner(StepRunner runner);
[[nodiscard]] StepRunner GetStepRunner();

// True: the run loop goes on with the next command in this pass; false: the
// command set a wait or ran the game itself.
[[nodiscard]] bool DispatchCommand(const ScriptCommand& command, std::int64_t now);

// Logs "autotest: FAILED <text> (<script> line <n>)".
void LogLocatedFailure(const ScriptCommand& command, const std::string& text);
// The same for the command whose handler is running; outside a dispatch
// (a handler called directly) "autotest: FAILED <text>".
void LogHandlerFailure(const std::string& text);

}  // namespace tdm::test
