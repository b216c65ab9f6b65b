// The start-up step that builds the list of display resolutions the player
// can pick, from the primary monitor's size.
#pragma once

namespace tdm::program {

// Scans the display resolutions for the primary monitor's size (logging
// "resolutions: ..."); true.
bool InitDisplayResolutions();

}  // namespace tdm::program
