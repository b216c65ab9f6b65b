// What the object core asks of the scenery (class id 1): the scenery burned
// into the island cache, so that a redrawn path tile can burn it again on
// top, and the point where a mover uses a scenery object.
// The scenery code walks the object manager's scenery objects and stores
// itself in the game context's objectServices.scenery slot; without it no
// scenery is re-burned.
#pragma once

#include <functional>

#include "object/WorldPoint.h"

namespace tdm::object {

struct Base;
class SpriteInstance;

// One scenery object as the path tiles see it.
struct BurnedScenery {
    ScreenRect screen_rect;  // the cache rectangle its sprite was burned into
    SpriteInstance* sprite = nullptr;
    WorldPoint position;
};

class SceneryServices {
public:
    virtual ~SceneryServices() = default;
    // Calls `visit` for every scenery object that has not been removed
    // (state 3), in the object manager's order.
    virtual void ForEachStandingScenery(const std::function<void(const BurnedScenery&)>& visit) = 0;
    // The world point where a mover uses the scenery object (class id 1).
    virtual WorldPoint GetUsePoint(const Base& scenery) const = 0;
};

// The registered scenery, or null; SetSceneryServices(null) clears the slot.
SceneryServices* GetSceneryServices();
void SetSceneryServices(SceneryServices* services);

}  // namespace tdm::object
