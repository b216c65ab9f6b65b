// The process's show command: how the game window first appears.
//
// Windows hands a new process a show command in its start-up information;
// here no one does, so a process always starts with the default one (10,
// "show as usual"). ApplyShowCommand brings the hidden game window on screen
// by the command: 0 keeps it hidden, the minimised commands (2, 6, 7, 11)
// show it minimised, every other value shows it.
//
// Main thread.
#pragma once

#include <cstdint>

namespace tdm::platform {

inline constexpr std::int32_t kShowDefault = 10;

// The show command this process was started with.
std::int32_t StartupShowCommand();

// Applies `show` to the game window; nothing while there is none.
void ApplyShowCommand(std::int32_t show);

}  // namespace tdm::platform
