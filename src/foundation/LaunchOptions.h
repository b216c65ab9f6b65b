// How the game program was launched: window and frame settings, and whether
// the run is headless.
//
// One process-wide record with static storage. LoadProgramConfig fills it once
// at start-up from tidemoor.ini and the environment variables the launcher
// sets; afterwards only StoreWindowedSetting writes it (Windowed), on the main
// thread. Everything else reads it through GetLaunchOptions without a lock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace tdm::foundation {

struct LaunchOptions {
    bool Windowed = true;         // 800x600 window (true) or borderless full screen
    bool ConfineMouse = true;     // keep the mouse inside the window during play
    bool PlayMovie = true;        // play the intro movie
    std::int32_t MaxFps = 60;     // frame-rate cap; below 1 means no cap
    double Scale = 1.0;           // window size multiplier, 1 to 4
    bool Headless = false;        // run without a window
    bool HeadlessScript = false;  // the headless run executes the TDM_SCRIPT test script
    std::u16string HeadlessFile;  // TDM_HEADLESS of a headless run that is not a script run
    std::filesystem::path SettingsPath;  // tidemoor.ini in the game directory
};

// The process's one record; never fails, valid to the end of the process.
LaunchOptions& GetLaunchOptions();

}  // namespace tdm::foundation
