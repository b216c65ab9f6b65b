// The bracket frame of a person's selection marker: four yellow corner
// brackets round a screen anchor with a smiley inside.
//
// The guests' selection marker and the staff's happiness marker draw the same
// frame. The staff own its drawing (their happiness marker draws it with a
// smiley of their own) and register it here while the staff classes are
// installed; the guests draw it with their own smiley instance through this
// slot. A null slot means no marker is drawn (a headless run without the
// staff). Main thread only.
#pragma once

#include <cstdint>

namespace tdm::object {
class SpriteInstance;
}

namespace tdm::guest {

class MarkerBracket {
public:
    virtual ~MarkerBracket() = default;
    // Draws the sixteen bracket lines round the screen anchor (x, y) at the
    // renderer's scale, and the smiley's current frame after the fourth one
    // inside the top-left corner. The smiley stays the caller's.
    virtual void DrawMarkerBracket(std::int32_t x, std::int32_t y, object::SpriteInstance& smiley) = 0;
};

// The registered bracket, or null; the setter returns the one it replaced.
MarkerBracket* GetMarkerBracket();
MarkerBracket* SetMarkerBracket(MarkerBracket* bracket);

}  // namespace tdm::guest
