// The primary monitor's size, from which start-up builds the display list.
//
// In a headless run no display is opened: the size is the game's own
// 800 x 600 buffer. Otherwise SDL's video subsystem is started (EnsureVideo)
// and the primary display's bounds give the size; when video or the display
// cannot be had, "display: no primary monitor (%s), using 800x600" is logged
// and 800 x 600 is used.
//
// Main thread.
#pragma once

#include <cstdint>

namespace tdm::platform {

struct MonitorSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

inline constexpr MonitorSize kGameBufferSize{800, 600};

MonitorSize GetPrimaryMonitorSize();

}  // namespace tdm::platform
