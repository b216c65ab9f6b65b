// The input and screen services the basic script commands need of the
// program: a fixed mouse position, queued mouse buttons and a screen-size
// request to the GUI manager. The program installs its implementation at
// start-up; without one "move", "down" and "up" log that no input is there
// yet and "res" that there is no GUI manager yet. Shared fake:
// tests/harness/fakes/. Main thread.
#pragma once

#include <cstdint>

namespace tdm::test {

class ScriptInput {
public:
    virtual ~ScriptInput() = default;
    // Reports (x, y) in game pixels as the mouse position until cleared.
    virtual void SetMouseOverride(std::int32_t x, std::int32_t y) = 0;
    // Queues a press (down) or release of the left or right button.
    virtual void PostMouseButton(bool right, bool down) = 0;
    // False when no game core with a GUI manager exists yet.
    virtual bool RequestScreenSize(std::int32_t width, std::int32_t height) = 0;
};

// Not owned; null removes it. Returns the one replaced.
ScriptInput* SetScriptInput(ScriptInput* input);
// The installed input, or null.
ScriptInput* GetScriptInput();

}  // namespace tdm::test
