// What a selected building asks of the GUI, the renderer and the map view:
// opening its dialog, and centring the view on it. The game's GUI side
// implements it and registers it while it exists; a null slot means there is
// no GUI (headless), and selecting then does nothing. Main thread only.
#pragma once

#include <cstdint>

namespace tdm::building {

class BuildingSelection {
public:
    virtual ~BuildingSelection() = default;
    // Opens the dialog for the building as its owner.
    virtual void OpenDialog(const char* dialog, std::int32_t owner) = 0;
    // The item the GUI tracks goes back to none (-1).
    virtual void ResetTrackedItem() = 0;
    // The renderer's size in pixels and its zoom scale (2.0, 1.0 or 0.5).
    virtual std::uint32_t ScreenWidth() const = 0;
    virtual std::uint32_t ScreenHeight() const = 0;
    virtual float ZoomScale() const = 0;
    // Moves the map view's camera to a world point and stops its scrolling.
    virtual void SetCameraTarget(std::int32_t x, std::int32_t y) = 0;
    virtual void StopScroll() = 0;
};

// The registered service, or null; the setter returns the one it replaced.
BuildingSelection* GetBuildingSelection();
BuildingSelection* SetBuildingSelection(BuildingSelection* services);

}  // namespace tdm::building
