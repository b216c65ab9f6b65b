// What the object core asks of the mouse cursor: where it is. The cursor
// stores itself in the game context's objectServices.cursor slot.
#pragma once

#include "object/WorldPoint.h"

namespace tdm::object {

class CursorServices {
public:
    virtual ~CursorServices() = default;
    // The mouse position in window pixels.
    virtual ScreenPoint MousePosition() const = 0;
};

// The registered cursor, or null; SetCursorServices(null) clears the slot.
CursorServices* GetCursorServices();
void SetCursorServices(CursorServices* services);

}  // namespace tdm::object
