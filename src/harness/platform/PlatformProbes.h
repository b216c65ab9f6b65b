// The platform probes: the window, the SDL presenter and its event counts,
// the input state, the relative drag, the camera's scroll, the audio
// output's suspension and the launch options, as numbers for the
// expectation commands and "$" references.
//
// A name outside the set, or one whose source does not exist now (no input
// state for "key-…" and "mouse-…", no world and map view for "camera-vx",
// "camera-vy", "camera-speed" and "camera-drag", no game window for
// "window-…", "monitor-…", "client-…", "flag-renderer-windowed" and
// "flag-input-windowed"), is not answered, so the lookup goes on. Flags are
// 0 or 1. Names this system has no source for ("window-class-game",
// "window-proc-sdl", which only a Win32 window has) are not answered.
//
// Main thread.
#pragma once

#include <string_view>

namespace tdm::test {

// The probe family (ProbeRegistry.h) of these names.
bool ReadPlatformProbe(std::string_view name, double& value);

}  // namespace tdm::test
