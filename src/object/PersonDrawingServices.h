// What the drawing and selection of persons (guests and staff members) ask
// of the layers above the object core: the renderer's scale, size, colours,
// rectangles and lines with the map view's camera (PersonDrawing), the GUI
// manager's stat-bar settings, dialogs and followed object (PersonGui), and
// the bracket frame of the selection marker (MarkerBracket). The projection
// and the sprites are the object core's own (object/MapViewServices.h,
// object/SpriteInstance.h).
//
// Each owner implements its interface and registers it while it exists: the
// map view registers the renderer's side while it has a renderer
// (render/map/PersonDrawingService.h), the staff register the bracket while
// their classes are installed. A null slot means the service is absent:
// without a renderer no bar, marker or line is drawn and the camera does not
// move; without a GUI manager no bar is shown and no dialog opens or closes;
// without a bracket the guests draw no selection marker. Shared fakes for
// tests: tests/object/fakes/FakePersonDrawing.h. Main thread only.
#pragma once

#include <cstdint>

namespace tdm::object {

class SpriteInstance;

class PersonDrawing {
public:
    virtual ~PersonDrawing() = default;
    // The renderer's zoom scale (2.0, 1.0 or 0.5) and a new one (the
    // self-test drivers vary it and put it back).
    virtual float Scale() const = 0;
    virtual void SetScale(float scale) = 0;
    // The renderer's size in pixels.
    virtual std::uint32_t Width() const = 0;
    virtual std::uint32_t Height() const = 0;
    // A colour in the renderer's 16-bit pixel format.
    virtual std::uint16_t PackRgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const = 0;
    // Fills the rectangle at (x, y) of the size in screen pixels (a guest's
    // stat bar).
    virtual void FillRectWH(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                            std::uint16_t colour) = 0;
    // A one-pixel line from (x0, y0) to (x1, y1) in screen pixels (the
    // marker's bracket).
    virtual void DrawLine(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                          std::uint16_t colour) = 0;
    // Points the map view's camera at a world pixel pair and stops its scrolling.
    virtual void SetCameraTarget(std::int32_t x, std::int32_t y) = 0;
    virtual void StopScroll() = 0;
};

class PersonGui {
public:
    virtual ~PersonGui() = default;
    // The guest bar mode (what a guest's stat bar shows) and the bar switch
    // (stat bars shown); the guests' drawing drivers vary both and put them
    // back.
    virtual std::int32_t BarMode() const = 0;
    virtual void SetBarMode(std::int32_t mode) = 0;
    virtual bool BarSwitch() const = 0;
    virtual void SetBarSwitch(bool on) = 0;
    // Opens the named dialog with the object as its owner.
    virtual void OpenDialog(const char* dialog, std::int32_t owner) = 0;
    // Closes every dialog the object owns.
    virtual void CloseDialogsOfOwner(std::int32_t owner) = 0;
    // The object the view follows; -1 for none.
    virtual void SetFollowedObject(std::int32_t object_id) = 0;
};

// The bracket frame of a person's selection marker: four yellow corner
// brackets round a screen anchor with a smiley inside. The staff's
// happiness marker and the guests' selection marker draw the same frame;
// the staff own its drawing and register it here.
class MarkerBracket {
public:
    virtual ~MarkerBracket() = default;
    // Draws the sixteen bracket lines round the screen anchor (x, y) at the
    // renderer's scale, and the smiley's current frame after the fourth one
    // inside the top-left corner. The smiley stays the caller's.
    virtual void DrawMarkerBracket(std::int32_t x, std::int32_t y, SpriteInstance& smiley) = 0;
};

// The registered services, or null; each setter returns the one it replaced.
PersonDrawing* GetPersonDrawing();
PersonDrawing* SetPersonDrawing(PersonDrawing* services);
PersonGui* GetPersonGui();
PersonGui* SetPersonGui(PersonGui* services);
MarkerBracket* GetMarkerBracket();
MarkerBracket* SetMarkerBracket(MarkerBracket* bracket);

}  // namespace tdm::object
