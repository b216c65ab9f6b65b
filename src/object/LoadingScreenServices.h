// What the object core asks of the GUI's loading screen: the progress bar
// while a saved world's map is redrawn. The GUI stores itself in the game
// context's objectServices.loadingScreen slot; without it no progress shows.
#pragma once

namespace tdm::object {

class LoadingScreenServices {
public:
    virtual ~LoadingScreenServices() = default;
    // Draws the progress bar at `fraction` (0-1) and presents the frame.
    virtual void ShowLoadingProgress(float fraction) = 0;
};

// The registered loading screen, or null; SetLoadingScreenServices(null) clears the slot.
LoadingScreenServices* GetLoadingScreenServices();
void SetLoadingScreenServices(LoadingScreenServices* services);

}  // namespace tdm::object
