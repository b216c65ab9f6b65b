// The standalone host's start-up.
#include "tidemoor/StartUp.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "foundation/InitSequence.h"
#include "foundation/Log.h"
#include "foundation/TextConversion.h"
#include "platform/DebuggerEcho.h"
#include "platform/LogSink.h"
#include "platform/SdlMessageBox.h"
#include "platform/SdlWindow.h"
#include "platform/ProgramPath.h"
#include "tidemoor/GameCore.h"
#include "tidemoor/InitRows.h"
#include "tidemoor/ProgramIcon.h"
#include "ui/input/InputBackend.h"
#include "ui/sdl/SdlInputBackend.h"

namespace tdm::program {

namespace {

// Message boxes belong to the game window when there is one.
SDL_Window* BoxOwner(void* window) { return platform::IfGameWindow(static_cast<SDL_Window*>(window)); }

}  // namespace

void RegisterProgramServices() {
    RegisterGameDrawHookSlot();
    // Hands over the function rather than a window, since this runs ahead of the init sequence.
    platform::InstallSdlMessageBoxes(&BoxOwner);
    // A windowed run reads SDL's keyboard and mouse (SelectInputBackend).
    ui::SetWindowedInputBackendFactory(&ui::sdl::MakeSdlInputBackend);
    InstallProgramIcon();
}

std::string StartBanner() { return std::string("==== Tidemoor started (built ") + __DATE__ + " " + __TIME__ + ") ===="; }

std::u16string ModuleFilePath() { return foundation::Utf8ToWide(platform::OwnExecutablePath().string()); }

std::string ToUtf8(std::u16string_view text) { return foundation::WideToUtf8(text); }

std::int32_t OpenLogAndStart(std::u16string_view game_directory) {
    RegisterProgramServices();
    platform::InstallLogSink();
    const std::string directory = ToUtf8(game_directory);
    // Plain concatenation, so the directory must already end in '/': "/games/t/" gives
    // "/games/t/tidemoor.log", while "/games/t" would give "/games/ttidemoor.log".
    foundation::OpenLogFile(std::filesystem::path(directory + "tidemoor.log"));
    // Exit handlers run when main returns or exit is called, not after abort or _exit, so such an
    // end gets no closing line from here.
    std::atexit(&foundation::LogProcessExit);
    foundation::LogPrint("%s", StartBanner().c_str());
    // Installed after the banner, so the banner does not pass through this hook and the pid line
    // is the first one printed here that can.
    foundation::SetLogLineHook(&platform::EchoToDebugger);
    // The cast makes the process id match %lu, as a variadic call converts nothing to fit its
    // format.
    foundation::LogPrint("pid %lu, game directory %s, host %s", static_cast<unsigned long>(::getpid()),
                         directory.c_str(), ToUtf8(ModuleFilePath()).c_str());
    return RunInitSequence(foundation::MakeInitDirectory(std::u16string(game_directory)));
}

}  // namespace tdm::program
