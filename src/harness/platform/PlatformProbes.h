// The platform probes: the window, the SDL presenter and its event counts,
// the input state, the relative drag and the launch options, as numbers for
// the expectation commands and "$" references.
//
// A name outside the set, or one whose source does not exist now (no input
// state for "key-…" and "mouse-…", no game window for "window-…",
// "monitor-…" and "client-…"), is not answered, so the lookup goes on.
// Flags are 0 or 1. Names this system has no source for ("camera-…",
// "audio-suspended", "window-class-game", "window-proc-sdl",
// "flag-renderer-windowed", "flag-input-windowed") are not answered.
//
// Main thread.
#pragma once

#include <string_view>

namespace tdm::test {

// The probe family (ProbeRegistry.h) of these names.
bool ReadPlatformProbe(std::string_view name, double& value);

}  // namespace tdm::test
