// The standalone host: the child process in which the game runs.
//
// The host converts the original game's old saves, opens the log and runs the
// start-up init sequence, then proves the start-up by reading back what the
// start-up logged: it counts as good only when the sequence returned 0 and the
// log text written since the host started holds a line with "init done" and
// none with "FAILED". A failed start-up ends the host with exit code 4. A good
// one prints the ready line and, unless --no-entry was given, enters the
// platform main, whose result is the host's exit code.
//
// The start-up, the platform main and the save conversion belong to the
// program and the save games above this layer; the host takes them as calls.
// Before the log exists the host reports on the console only.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/CommandLine.h"

namespace tdm::platform {

// Exit code of a host whose start-up failed.
inline constexpr int kStartupFailedExitCode = 4;
// Time one old save may take to convert.
inline constexpr std::chrono::milliseconds kLegacySaveTimeout{300000};
// The importer, looked for beside the program only.
inline constexpr const char* kConverterFileName = "tdm-convert";

// Converts the old saves in `save_directory` into save documents of the pack
// in `pack_directory` by running `converter` on each, reporting one line per
// file through `report`; each conversion may take at most `timeout`.
using LegacySaveConverter = std::function<void(
    const std::filesystem::path& save_directory, const std::filesystem::path& pack_directory,
    const std::filesystem::path& converter, const std::function<void(std::string_view line)>& report,
    std::chrono::milliseconds timeout)>;

struct HostCalls {
    // Opens the log in the game directory (absolute, ending with '/') and
    // runs the init sequence: 0 success, 4 a step failed, 8 the pack failed.
    std::function<int(const std::string& game_directory)> open_log_and_start;
    // Opens the window and runs the game; its result is the exit code.
    std::function<int()> platform_main;
    // The save games' conversion; empty while no build provides it.
    LegacySaveConverter convert_legacy_saves;
    // Where the importer is looked for; empty means ProgramDirectory().
    std::filesystem::path program_directory;
    ConsoleStreams console;
};

// The host's whole life: ConvertStartupSaves, StandaloneStartup (4 when it
// fails), the ready line "standalone host: ready, game arguments [<game
// args>]" (with " (--no-entry)" and result 0 without entry), then the
// platform main's result, with the console's output flushed first.
int RunStandaloneHost(const CommandLineOptions& options, const HostCalls& calls);

// Notes the log's size, runs the start-up, writes "standalone host: start-up
// returned <result>" and checks the log with RequireInitDone (also after a
// failing result). True when the result was 0 and the check passed.
bool StandaloneStartup(const CommandLineOptions& options, const HostCalls& calls);

// The check over the log at `log_path` from byte `offset` on: every line
// holding "FAILED" or "init done" is echoed as "standalone host: log: <line>"
// on the output. Without an "init done" line (a log that cannot be read has
// none) it writes "error: standalone host: no "init done" in <path>" on the
// error stream and gives false; else true when no line held "FAILED".
bool RequireInitDone(const std::filesystem::path& log_path, std::uintmax_t offset, const ConsoleStreams& console);

// Starts the conversion of old saves unless the run is scripted or headless
// (TDM_SCRIPT or TDM_HEADLESS set, even empty) or --keep-saves asked to keep
// them, and unless the pack or the importer is missing; writes the reason,
// and each line of the conversion, as "old saves: <text>" on the error
// stream. Never fails the start-up.
void ConvertStartupSaves(const CommandLineOptions& options, const HostCalls& calls);

}  // namespace tdm::platform
