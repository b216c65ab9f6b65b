// The guests' drawing beyond the persons' services (the renderer, camera,
// GUI and marker bracket of object/PersonDrawingServices.h): the skip switch
// of the draw primitives with its observer, the selection self-test's
// switch and the installers of the palette calls and the drawing drivers.
//
// While the guests' drawing drivers run, every draw primitive is skipped
// (SetGuestDrawSkip) and handed to the registered observer instead, so the
// test harness sees what would have been drawn. Main thread only.
#pragma once

#include <cstdint>

#include "object/WorldPoint.h"

namespace tdm::object {
class SpriteInstance;
}

namespace tdm::guest {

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
