// The command dispatcher and the basic commands.
#include "harness/runner/Dispatcher.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <exception>
#include <limits>
#include <optional>
#include <utility>

#include "audio/SampleTestCommands.h"
#include "foundation/Counter.h"
#include "foundation/HangLimit.h"
#include "foundation/Log.h"
#include "foundation/SafeRelativePath.h"
#include "harness/drives/BuildingCommands.h"
#include "harness/drives/EventCommand.h"
#include "harness/drives/FailureDrives.h"
#include "harness/drives/ManagersCommand.h"
#include "harness/drives/SerialDrives.h"
#include "harness/gui/GuiCanvasCheck.h"
#include "harness/gui/GuiDialogCommand.h"
#include "harness/gui/GuiDump.h"
#include "harness/media/MediaChecks.h"
#include "harness/media/MediaGameDirectory.h"
#include "harness/media/MusicCommand.h"
#include "harness/probes/Expect.h"
#include "harness/platform/CursorContracts.h"
#include "harness/platform/DisplayCommand.h"
#include "harness/platform/InputCommand.h"
#include "harness/probes/LogWatch.h"
#include "harness/runner/Boot.h"
#include "harness/runner/Determinism.h"
#include "harness/runner/ExpandArgument.h"
#include "harness/runner/HeadlessLinks.h"
#include "harness/runner/Profiler.h"
#include "harness/runner/RunState.h"
#include "harness/runner/ScriptInput.h"
#include "harness/runner/Stepping.h"
#include "harness/runner/Watchdog.h"
#include "harness/model/GuestModelCommand.h"
#include "harness/model/ProviderChecks.h"
#include "harness/world/ScriptsDump.h"
#include "harness/world/WorldCommand.h"
#include "harness/world/WorldParamsDump.h"
#include "harness/world/CreationChecks.h"
#include "harness/world/GameplayQueries.h"
#include "harness/world/ManagerReports.h"

#include "context/GameContext.h"
#include "render/map/MapView.h"
#include "weather/Weather.h"

namespace tdm::test {

namespace {

// Runs one parsed script command from expansion to outcome. DispatchCommand expands the arguments,
// raises the hang limit for long commands, tries RunBasic and, if that does not claim the name,
// walks the handler table through RunHandlers. The returned bool only tells the run loop whether
// to go on in this pass; failures are reported through the log. Waits, pending shots and
// completion are left in the shared RunState for other code to act on. The input object, the step
// runner and the table rows can be swapped at run time through the setters, which hand back the
// previous value.
constexpr std::uint32_t kLongCommandLimitMs = 120000;
constexpr std::int64_t kLongestWait = 3600000;

// Null until SetScriptInput is called; the mouse and resolution commands test it and log a line
// instead of acting.
ScriptInput* script_input = nullptr;
// The command whose handlers run, for their located failure lines.
const ScriptCommand* dispatching = nullptr;
StepRunner step_runner = &StepCommand;

bool CallCommandRow(std::string_view name, const std::vector<std::string>& args) {
    return foundation::HandleCallCommand(name, args);
}

bool SamplesRow(std::string_view name, const std::vector<std::string>& args) {
    return audio::RunSamplesTestCommand(name, args);
}

bool LightningRow(std::string_view name, const std::vector<std::string>& args) {
    return weather::Weather::LightningDriver(name, args);
}

bool MapViewRow(std::string_view name, const std::vector<std::string>& args) {
    // The views point into the strings of args, so they are good only for the length of this call.
    const std::vector<std::string_view> views(args.begin(), args.end());
    render::MapView* view = game::GetMapView();
    return render::MapViewTestCommand(view != nullptr ? &view->cache() : nullptr, nullptr, name, views);
}

bool WorldHashRow(std::string_view name, const std::vector<std::string>& args) {
    // The link is looked up on each call, so one set later still takes effect. Without a link the
    // row answers false and the name passes on to the rows after it.
    const HeadlessCommand command = GetHeadlessLinks().worldHashCommand;
    return command != nullptr && command(name, args);
}

bool RecordRow(std::string_view name, const std::vector<std::string>& args) {
    const HeadlessCommand command = GetHeadlessLinks().recordCommand;
    return command != nullptr && command(name, args);
}

// Counted from 1, like the order of ReplaceCommandHandler. It must follow the "BuildingCommand"
// row: adding or removing a row above that one means changing this number too, or building
// commands reach the wrong handler.
constexpr std::size_t kBuildingCommandRow = 28;

// Declared ahead because the table contains WorldCommandRow, which hands out BuildingCommandRow,
// which in turn reads the table.
std::array<HandlerRow, kHandlerCount>& Rows();

// "building-demolish" of "staff-demolish-target", through the chain's
// building command row.
bool BuildingCommandRow(std::string_view name, const std::vector<std::string>& args) {
    // Reads the row at call time rather than naming BuildingCommand, so a handler put there by
    // ReplaceCommandHandler is used here as well.
    const CommandHandler handler = Rows()[kBuildingCommandRow - 1].handler;
    return handler != nullptr && handler(name, args);
}

// The media families resolve path words below the run's game directory.
template <bool (*Command)(std::string_view, const std::vector<std::string>&)>
bool MediaRow(std::string_view name, const std::vector<std::string>& args) {
    // Set before each media command, so the command works with the directory the run has at that
    // moment. Passing the command as a template argument gives each one a plain function that fits
    // the table.
    SetMediaGameDirectory(Run().gameDirectory);
    return Command(name, args);
}

bool WorldCommandRow(std::string_view name, const std::vector<std::string>& args) {
    // Set ahead of WorldCommand so that the runner is in place by the time a world command needs
    // to start a building command.
    SetBuildingCommandRunner(&BuildingCommandRow);
    return WorldCommand(name, args);
}

std::array<HandlerRow, kHandlerCount>& Rows() {
    // The order decides who gets a name, since RunHandlers stops at the first row that answers
    // true. The table is built on first use and returned by reference, so replaced handlers last
    // for the rest of the process.
    static std::array<HandlerRow, kHandlerCount> rows{{
        {"DeterminismCommand", &DeterminismCommand},
        {"BootCommand", &BootCommand},
        {"ExpectCommand", &ExpectCommand},
        {"GameplayCommandCommands", &GameplayCommandCommands},
        {"WorldCommand", &WorldCommandRow},
        {"WorldCreatePropsCheck", &WorldCreatePropsCheck},
        {"WorldCreateBuildingCheck", &WorldCreateBuildingCheck},
        {"ProfileCommand", &ProfileCommand},
        {"WorldHashCommand", &WorldHashRow},
        {"RecordCommand", &RecordRow},
        {"WorldParamsDumpCommand", &WorldParamsDumpCommand},
        {"GuiDumpCommand", &GuiDumpCommand},
        {"GuiDialogCommand", &GuiDialogCommand},
        {"GuiCanvasCheckCommand", &GuiCanvasCheckCommand},
        {"ScriptsDumpCommand", &ScriptsDumpCommand},
        {"SerialCommand", &SerialCommand},
        {"ManagersCommand", &ManagersCommand},
        {"EventCommand", &EventCommand},
        {"GuestModelCommand", &model::GuestModelCommand},
        {"ProviderCommand", &model::ProviderCommand},
        {"Mp3CheckCommand", &MediaRow<&Mp3CheckCommand>},
        {"ImageLoadCommand", &MediaRow<&ImageLoadCommand>},
        {"MusicCommand", &MediaRow<&MusicCommand>},
        {"RunSamplesTestCommand", &SamplesRow},
        {"HandleCallCommand", &CallCommandRow},
        {"StartupPowerCommand", &StartupPowerCommand},
        {"FailureInjectionCommand", &FailureInjectionCommand},
        {"BuildingCommand", &BuildingCommand},
        {"RepairReportCommand", &RepairReportCommand},
        {"CleaningReportCommand", &CleaningReportCommand},
        {"FeedbackReportCommand", &FeedbackReportCommand},
        {"InputCommand", &InputCommand},
        {"DisplayCommand", &DisplayCommand},
        {"CursorContractCommand", &CursorContractCommand},
        {"CrashTestCommand", &CrashTestCommand},
        {"EndGameCommand", &EndGameCommand},
        {"Weather::LightningDriver", &LightningRow},
        {"MapViewTestCommand", &MapViewRow},
    }};
    return rows;
}

// A basic command's whole-number argument, read as the C library reads an
// integer (leading blanks, a sign, decimal digits up to the first other
// byte). Absent: the default. Nothing when it has no digits or leaves the
// 32-bit range; the hostile line is then logged.
std::optional<std::int64_t> IntArg(const ScriptCommand& command, const std::vector<std::string>& args,
                                   std::size_t index, std::int64_t fallback) {
    if (index >= args.size()) {
        return fallback;
    }
    const std::string& text = args[index];
    std::size_t i = 0;
    // The cast matters: isspace is undefined for negative values, which a plain char above 127 can
    // have.
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::int64_t value = 0;
    const std::size_t first_digit = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        value = value * 10 + (text[i] - '0');
        // Tested after each digit, so value is at most 4294967295 before the next multiplication
        // and the 64-bit sum cannot overflow, however long the text is. The limit applies to the
        // magnitude, so "-4294967295" is accepted.
        if (value > std::int64_t{std::numeric_limits<std::uint32_t>::max()}) {
            LogLocatedFailure(command, command.name + ": number '" + text + "' is past 32 bits");
            return std::nullopt;
        }
        ++i;
    }
    // No digit was consumed, as with "", "-" or "abc". Text after the digits is ignored: "12abc"
    // gives 12.
    if (i == first_digit) {
        LogLocatedFailure(command, command.name + ": '" + text + "' is not a number");
        return std::nullopt;
    }
    return negative ? -value : value;
}

bool Wait(const ScriptCommand& command, const std::vector<std::string>& args, std::int64_t now) {
    const std::optional<std::int64_t> ms = IntArg(command, args, 0, 0);
    const std::optional<std::int64_t> frames = IntArg(command, args, 1, 0);
    // Both numbers are parsed before this test, so two bad ones log two lines. Returning true
    // skips the wait and lets the script go on.
    if (!ms || !frames) {
        return true;
    }
    if (*ms > kLongestWait || *frames > kLongestWait) {
        LogLocatedFailure(command, "wait: longer than 3600000");
        return true;
    }
    RunState& run = Run();
    // At time 5000, "wait 250" sets the deadline to 5250 and the frame deadline to 0. "wait 0 10"
    // at frame 200 sets 5000 and 210.
    run.waitDeadline = now + *ms;
    run.frameDeadline = args.size() >= 2 ? static_cast<std::int64_t>(AutotestFrameCount()) + *frames : 0;
    return false;
}

void MouseButton(const ScriptCommand& command, const std::vector<std::string>& args, bool down) {
    const std::optional<std::int64_t> button = IntArg(command, args, 0, 0);
    if (!button) {
        return;
    }
    if (script_input == nullptr) {
        foundation::LogPrint("autotest: %s - no input yet", command.name.c_str());
        return;
    }
    // The button number is reduced to zero or nonzero, so "down 1" and "down 2" post the same
    // event; without an argument it is 0.
    script_input->PostMouseButton(*button != 0, down);
}

void Move(const ScriptCommand& command, const std::vector<std::string>& args) {
    const std::optional<std::int64_t> x = IntArg(command, args, 0, 0);
    const std::optional<std::int64_t> y = IntArg(command, args, 1, 0);
    if (!x || !y) {
        return;
    }
    if (script_input == nullptr) {
        foundation::LogPrint("autotest: move - no input yet");
        return;
    }
    script_input->SetMouseOverride(static_cast<std::int32_t>(*x), static_cast<std::int32_t>(*y));
}

void Res(const ScriptCommand& command, const std::vector<std::string>& args) {
    const std::optional<std::int64_t> width = IntArg(command, args, 0, 0);
    const std::optional<std::int64_t> height = IntArg(command, args, 1, 0);
    if (!width || !height) {
        return;
    }
    // The null test comes first and guards the call; a missing input object and a refused request
    // end in the same log line.
    if (script_input == nullptr ||
        !script_input->RequestScreenSize(static_cast<std::int32_t>(*width), static_cast<std::int32_t>(*height))) {
        foundation::LogPrint("autotest: res - no GUI manager yet");
    }
}

void Shot(const ScriptCommand& command, const std::vector<std::string>& args) {
    const std::string name = args.empty() ? std::string("shot") : args[0];
    if (!foundation::IsSafeRelativePath(name)) {
        LogLocatedFailure(command, "shot: '" + name + "' is not a name below the captures folder");
        return;
    }
    // Only the name is stored here. OnFramePresented writes the picture at the next presented
    // frame and clears the name, so a second "shot" before that frame replaces the first.
    Run().pendingShot = name;
}

void Log(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& arg : args) {
        text += arg;
        text += ' ';
    }
    // The script's text goes in as an argument of "%s", never as the format, so a percent sign in
    // it is printed as it stands. The loop leaves one blank after the last word.
    foundation::LogPrint("autotest: %s", text.c_str());
}

void Quit() {
    foundation::LogPrint("autotest: summary passed=%d failed=%d", AutotestPassedCount(), AutotestFailedCount());
    foundation::LogPrint("autotest: completed");
    // Marked completed before EndAutotestRun, so that code reading the run state from there on
    // sees a finished script rather than one that was cut off.
    Run().completed = true;
    EndAutotestRun();
}

// Basic commands: nothing when the name is not one of them, else whether
// the pass goes on.
std::optional<bool> RunBasic(const ScriptCommand& command, const std::vector<std::string>& args, std::int64_t now) {
    const std::string& name = command.name;
    if (name == "wait") {
        return Wait(command, args, now);
    }
    if (name == "move") {
        Move(command, args);
    } else if (name == "down" || name == "up") {
        MouseButton(command, args, name == "down");
    } else if (name == "shot") {
        Shot(command, args);
    } else if (name == "res") {
        Res(command, args);
    } else if (name == "log") {
        Log(args);
    } else if (name == "quit") {
        Quit();
    } else if ((name == "click" || name == "click-client") && args.size() < 2) {
        // Only the incomplete forms are caught here. With both coordinates the name falls through
        // to the last branch and goes to the handler table.
        LogLocatedFailure(command, name + ": needs x and y");
    } else if (name == "step" && step_runner != nullptr) {
        // Checked before anything runs. On overflow strtoll returns the largest long long, so a
        // count with too many digits is refused as well.
        if (!args.empty() && std::strtoll(args[0].c_str(), nullptr, 10) > kMostRepeats) {
            LogLocatedFailure(command, "step: count '" + args[0] + "' is above 1000000");
            return true;
        }
        (void)step_runner(Run().game, args);
        // Clears any earlier wait, then ends the pass, because the frames were already run inside
        // this command. The runner's result is dropped, so a step that could not run ends the pass
        // too.
        Run().waitDeadline = 0;
        return false;
    } else {
        return std::nullopt;
    }
    return true;
}

bool RunHandlers(const ScriptCommand& command, const std::vector<std::string>& args) {
    // Names the current command for LogHandlerFailure while handlers run. The destructor puts the
    // previous one back on every way out, including an exception, so a command dispatched from
    // inside a handler does not lose the outer command's line.
    struct Dispatching {
        explicit Dispatching(const ScriptCommand& command) : previous(std::exchange(dispatching, &command)) {}
        ~Dispatching() { dispatching = previous; }
        const ScriptCommand* previous;
    } const current(command);
    for (const HandlerRow& row : Rows()) {
        if (row.handler == nullptr) {
            continue;
        }
        try {
            if (row.handler(command.name, args)) {
                return true;
            }
        } catch (const std::exception& error) {
            // A throwing handler counts as having known the name: later rows are not tried and no
            // "unrecognized" line follows. Only exceptions derived from std::exception are caught.
            foundation::LogPrint("autotest: FAILED %s: %s", command.name.c_str(), error.what());
            return true;
        }
    }
    return false;
}

// Names listed here get the raised limit of kLongCommandLimitMs; other commands run under the
// limit already in force.
bool IsLongCommand(std::string_view name) { return name == "call-drive" || name == "convert-save" || name == "save-tdm"; }

// Raises the hang limit for its lifetime.
class HangLimitBracket {
public:
    explicit HangLimitBracket(bool on) {
        if (on && foundation::HangLimitHook != nullptr) {
            // The hook is copied so that the destructor restores through the same function, even
            // if the global pointer changes meanwhile. A null hook_ means nothing was raised and
            // nothing is restored.
            hook_ = foundation::HangLimitHook;
            previous_ = hook_(kLongCommandLimitMs);
        }
    }
    ~HangLimitBracket() {
        if (hook_ != nullptr) {
            hook_(previous_);
        }
    }
    // A copy would put the old limit back a second time, possibly while another bracket still
    // needs its own.
    HangLimitBracket(const HangLimitBracket&) = delete;
    HangLimitBracket& operator=(const HangLimitBracket&) = delete;

private:
    foundation::HangLimitFunction hook_ = nullptr;
    std::uint32_t previous_ = 0;
};

}  // namespace

std::span<const HandlerRow> CommandHandlers() { return Rows(); }

CommandHandler ReplaceCommandHandler(std::size_t order, CommandHandler handler) {
    // at() checks the range: order 39 throws std::out_of_range, and so does order 0, because the
    // unsigned subtraction wraps to the largest index.
    HandlerRow& row = Rows().at(order - 1);
    const CommandHandler previous = row.handler;
    row.handler = handler;
    return previous;
}

StepRunner SetStepRunner(StepRunner runner) {
    const StepRunner previous = step_runner;
    // Null is accepted; RunBasic then passes "step" on to the handlers.
    step_runner = runner;
    return previous;
}

StepRunner GetStepRunner() { return step_runner; }

ScriptInput* GetScriptInput() { return script_input; }

// Ownership does not move: the earlier object is returned, not deleted, and the new one must stay
// alive until it is replaced or set to null.
ScriptInput* SetScriptInput(ScriptInput* input) {
    ScriptInput* previous = script_input;
    script_input = input;
    return previous;
}

void LogLocatedFailure(const ScriptCommand& command, const std::string& text) {
    foundation::LogPrint("autotest: FAILED %s (%s line %u)", text.c_str(), Run().scriptName.c_str(), command.line);
}

void LogHandlerFailure(const std::string& text) {
    if (dispatching != nullptr) {
        LogLocatedFailure(*dispatching, text);
    } else {
        foundation::LogPrint("autotest: FAILED %s", text.c_str());
    }
}

bool DispatchCommand(const ScriptCommand& command, std::int64_t now) {
    std::vector<std::string> args(command.args.size());
    // All arguments are expanded before anything runs, so a bad reference in the last one leaves
    // the command without any effect.
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string failing;
        if (!ExpandArgument(command.args[i], args[i], failing)) {
            LogLocatedFailure(command, command.name + ": no value for $" + failing);
            return true;
        }
    }
    // Lives until the function returns, so the raised limit covers the basic commands and the
    // handlers alike.
    const HangLimitBracket bracket(IsLongCommand(command.name));
    // The condition asks whether a basic command took the name, not what it answered. A "wait"
    // yields a present false, which must be returned here instead of falling through to the
    // handlers.
    if (const std::optional<bool> basic = RunBasic(command, args, now)) {
        return *basic;
    }
    if (!RunHandlers(command, args)) {
        LogLocatedFailure(command, "unrecognized command '" + command.name + "'");
    }
    return true;
}

}  // namespace tdm::test
