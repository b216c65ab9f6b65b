// What the staff's drawing and selection ask of the layers above them: the
// renderer's scale, size, colours and lines with the map view's camera
// (StaffDrawing), and the GUI manager's dialogs and followed object
// (StaffDialogs). The projection and the sprites are the object core's
// (object/MapViewServices.h, object/SpriteInstance.h, the sprite bank).
//
// Each owner implements its interface and registers it while it exists; a
// null slot means the service is absent: without a renderer no marker is
// drawn and the camera is not moved, without a GUI manager no dialog opens
// or closes. Shared fakes for tests: tests/staff/fakes/. Main thread only.
#pragma once

#include <cstdint>

namespace tdm::staff {

class StaffDrawing {
public:
    virtual ~StaffDrawing() = default;
    // The renderer's zoom scale (2.0, 1.0 or 0.5) and a new one (the
    // self-test drivers vary it and put it back).
    virtual float Scale() const = 0;
    virtual void SetScale(float scale) = 0;
    // The renderer's size in pixels.
    virtual std::uint32_t Width() const = 0;
    virtual std::uint32_t Height() const = 0;
    // A colour in the renderer's 16-bit pixel format.
    virtual std::uint16_t PackRgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const = 0;
    // A one-pixel line from (x0, y0) to (x1, y1) in screen pixels.
    virtual void DrawLine(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                          std::uint16_t colour) = 0;
    // Points the map view's camera at a world pixel pair and stops its scrolling.
    virtual void SetCameraTarget(std::int32_t x, std::int32_t y) = 0;
    virtual void StopScroll() = 0;
};

class StaffDialogs {
public:
    virtual ~StaffDialogs() = default;
    // Opens the named dialog with the object as its owner.
    virtual void OpenDialog(const char* dialog, std::int32_t owner) = 0;
    // Closes every dialog the object owns.
    virtual void CloseDialogsOfOwner(std::int32_t owner) = 0;
    // The object the view follows; -1 for none.
    virtual void SetFollowedObject(std::int32_t object_id) = 0;
};

// The registered services, or null; each setter returns the one it replaced.
StaffDrawing* GetStaffDrawing();
StaffDrawing* SetStaffDrawing(StaffDrawing* services);
StaffDialogs* GetStaffDialogs();
StaffDialogs* SetStaffDialogs(StaffDialogs* services);

}  // namespace tdm::staff
