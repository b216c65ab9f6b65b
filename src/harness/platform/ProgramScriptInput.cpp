/*
 * Forwards scripted pointer moves and button records to the current SDL input backend, and screen
 * size requests to the GUI manager; both are looked up again on each call, so the object holds no
 * state.
 */
#include "harness/platform/ProgramScriptInput.h"

#include <cstdint>

#include "context/GameContext.h"
#include "harness/platform/InputCommand.h"
#include "harness/runner/ScriptInput.h"
#include "ui/manager/GUIManager.h"
#include "ui/sdl/SdlInputBackend.h"

namespace tdm::test {
namespace {

class ProgramScriptInput final : public ScriptInput {
public:
    void SetMouseOverride(std::int32_t x, std::int32_t y) override { CurrentSdlBackend().SetMouseOverride(x, y); }
    void PostMouseButton(bool right, bool down) override { CurrentSdlBackend().InjectMouseButton(right, down); }
    bool RequestScreenSize(std::int32_t width, std::int32_t height) override {
        ui::GUIManager* gui = game::GetGuiManager();
        if (gui == nullptr) {
            return false;
        }
        gui->RequestScreenSize(width, height);
        return true;
    }
};

}  // namespace

bool InstallProgramScriptInput() {
    // Static because SetScriptInput gets its address, which must stay valid after this function
    // returns.
    static ProgramScriptInput input;
    SetScriptInput(&input);
    return true;
}

}  // namespace tdm::test
