// What the guests' drawing and selection ask of the layers above them: the
// renderer's scale, size, colours and rectangles with the map view's camera
// (GuestDrawing), and the GUI manager's stat-bar settings, dialogs and
// followed object (GuestGui). The projection, the picking box and the sprites
// are the object core's (object/MapViewServices.h, object/PickTests.h,
// object/SpriteInstance.h); the selection marker's bracket is the staff's
// (guest/GuestMarker.h).
//
// Each owner implements its interface and registers it while it exists; a
// null slot means the service is absent: headless, nothing is drawn and the
// camera does not move; without a GUI manager no bar is shown and no dialog
// opens or closes.
//
// While the guests' drawing drivers run, every draw primitive is skipped
// (SetGuestDrawSkip) and handed to the registered observer instead, so the
// test harness sees what would have been drawn. Shared fakes for tests:
// tests/guest/fakes/FakeGuestDrawing.h. Main thread only.
#pragma once

#include <cstdint>

#include "object/WorldPoint.h"

namespace tdm::object {
class SpriteInstance;
}

namespace tdm::guest {

class GuestDrawing {
public:
    virtual ~GuestDrawing() = default;
    // The renderer's zoom scale z and a new one (the drawing drivers vary it
    // and put it back).
    virtual float Scale() const = 0;
    virtual void SetScale(float scale) = 0;
    // The renderer's size in pixels.
    virtual std::uint32_t Width() const = 0;
    virtual std::uint32_t Height() const = 0;
    // A colour in the renderer's 16-bit pixel format.
    virtual std::uint16_t PackRgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const = 0;
    // Fills the rectangle at (x, y) of the size in screen pixels.
    virtual void FillRectWH(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                            std::uint16_t colour) = 0;
    // Points the map view's camera at a world pixel pair and stops its scrolling.
    virtual void SetCameraTarget(std::int32_t x, std::int32_t y) = 0;
    virtual void StopScroll() = 0;
};

class GuestGui {
public:
    virtual ~GuestGui() = default;
    // The guest bar mode (what the stat bar shows) and the bar switch
    // (stat bars shown); the drawing drivers vary both and put them back.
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

// The registered services, or null; each setter returns the one it replaced.
GuestDrawing* GetGuestDrawing();
GuestDrawing* SetGuestDrawing(GuestDrawing* services);
GuestGui* GetGuestGui();
GuestGui* SetGuestGui(GuestGui* services);

// One draw primitive of the guests' drawing.
struct GuestDrawCall {
    enum Kind {
        kWorld,        // instance at world point `point`, clock `now`
        kWorldExFlag,  // the same with tone s, illness t and the topless flag
        kScreen,       // instance at screen (x, y), depth, clock `now`
        kFillRect,     // rectangle (x, y, width, height) in `colour`
        kBracket,      // the marker bracket round the anchor (x, y) with the smiley `instance`
    };
    Kind kind = kWorld;
    const object::SpriteInstance* instance = nullptr;
    object::WorldPoint point;
    float now = 0.0f;
    float s = 0.0f;
    float t = 0.0f;
    std::int32_t flag = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t depth = 0;
    std::uint16_t colour = 0;
};

// Told of every primitive skipped while the skip switch is on.
class GuestDrawObserver {
public:
    virtual ~GuestDrawObserver() = default;
    virtual void Skipped(const GuestDrawCall& call) = 0;
};

// The process-wide skip switch of the guests' draw primitives (every
// computation still runs), and its observer; the setters return the old ones.
bool GuestDrawSkipped();
bool SetGuestDrawSkip(bool skip);
GuestDrawObserver* SetGuestDrawObserver(GuestDrawObserver* observer);

// The switch of the selection self-test: while on, the selection opens and
// closes no dialog and moves no camera, and the object manager's
// clear-selection hook answers true (ClearSelectionOfType does nothing).
bool GuestSelectionSelfTestRunning();

// Puts the two colour operations into the script's palette calls
// (GuestScript.h); part of installing the guest class.
void InstallGuestPaletteCalls();

// Installs the four drawing drivers on their counters and the object
// manager's clear-selection hook; true when every counter exists. Part of
// the guests' start-up drivers (InstallGuestDrivers).
bool InstallGuestDrawingDrivers();
// The clear-selection hook alone (answers GuestSelectionSelfTestRunning).
void InstallGuestSelectionHook();

}  // namespace tdm::guest
