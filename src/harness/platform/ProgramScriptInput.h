// The program's implementation of the basic script commands' input
// (harness/runner/ScriptInput.h) over the SDL input backend: "move" imposes
// the pointer at a game pixel, whatever the window's scale, letterbox or
// full screen ("move-client" is the command for window pixels); "down" and
// "up" queue button records; "res" asks the GUI manager for a screen size.
// Main thread.
#pragma once

namespace tdm::test {

// Makes the process's script input current; true.
bool InstallProgramScriptInput();

}  // namespace tdm::test
