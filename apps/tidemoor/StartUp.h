// The standalone host's start-up: the log and the init sequence.
//
// OpenLogAndStart first registers the game core's draw-hook slot and the SDL
// message boxes (RegisterProgramServices), then opens tidemoor.log in the game directory, enters the log's
// "process exit" line in the C run-time's exit list, writes the banner and
// the process line, and runs the init sequence (InitRows.h), whose result it
// returns: 0 when every step passed ("init done" is then in the log), 4 when
// a gate step failed, 8 when the data pack is not usable.
//
// Main thread, once per process.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tdm::program {

// The banner: "==== Tidemoor started (built <date> <time>) ====" with the
// build's date and time in the compiler's form ("Nov  9 2026 13:21:46").
std::string StartBanner();

// The game core's draw-hook slot (the frame limiter installs into it) and
// the SDL message boxes owned by the game window. Before the init sequence;
// again changes nothing.
void RegisterProgramServices();

// `game_directory`: absolute, with '/' separators, ending with one '/'.
std::int32_t OpenLogAndStart(std::u16string_view game_directory);

// The full path of the running program, not shortened however long it is.
std::u16string ModuleFilePath();

// The text converted to UTF-8.
std::string ToUtf8(std::u16string_view text);

}  // namespace tdm::program
