// The program's implementation of the basic script commands' input
// (harness/runner/ScriptInput.h) over the SDL input backend: "move" imposes
// the pointer at a window pixel, mapped like the real pointer; "down" and
// "up" queue button records; "res" asks the GUI manager for a screen size.
// Main thread.
#pragma once

namespace tdm::test {

// Makes the process's script input current; true.
bool InstallProgramScriptInput();

}  // namespace tdm::test
