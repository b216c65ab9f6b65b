// What a table asks of the layers above it: the guests' table phase and
// their draw tint, and the renderer's screen placement and draws at a depth
// and with a tint (the table plays and turns its sprites through the
// instances themselves). Each owner implements its interface and registers
// it while it exists; a null slot means the service is absent and the table
// then skips the call (a guest's phase then reads 0, nothing is drawn and a
// sprite is placed at the screen origin). Main thread only.
#pragma once

#include <cstdint>

#include "object/WorldPoint.h"

namespace tdm::object {
struct Base;
class SpriteInstance;
}  // namespace tdm::object

namespace tdm::building {

class TableGuests {
public:
    virtual ~TableGuests() = default;
    // The guest's table phase (`action_state`: 0 walking to its chair, 2
    // seated, 3 getting up, 4 busy) and its setter.
    virtual std::int32_t ActionState(const object::Base& guest) const = 0;
    virtual void SetActionState(object::Base& guest, std::int32_t phase) = 0;
    // The guest's draw tint and its food illness (0-1).
    virtual float PaletteTone(object::Base& guest) = 0;
    virtual float FoodIllness(const object::Base& guest) const = 0;
};

// Where an instance standing at a world point is drawn: the screen position
// of its frame and its depth.
struct TableScreenPlacement {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t depth = 0;
};

class TableSprites {
public:
    virtual ~TableSprites() = default;
    // The screen placement of the instance at the point.
    virtual TableScreenPlacement Place(const object::SpriteInstance& instance, object::WorldPoint point) const = 0;
    // Draws at a world point; at a screen point and a depth; and both with
    // the palette of a tint and a food illness.
    virtual void DrawAtWorld(object::SpriteInstance& instance, object::WorldPoint point, float now) = 0;
    virtual void DrawAtScreen(object::SpriteInstance& instance, TableScreenPlacement at, float now) = 0;
    virtual void DrawAtWorldEx(object::SpriteInstance& instance, object::WorldPoint point, float now, float tone,
                               float illness) = 0;
    virtual void DrawAtScreenEx(object::SpriteInstance& instance, TableScreenPlacement at, float now, float tone,
                                float illness) = 0;
};

// The registered services, or null; each setter returns the one it replaced.
TableGuests* GetTableGuests();
TableGuests* SetTableGuests(TableGuests* services);
TableSprites* GetTableSprites();
TableSprites* SetTableSprites(TableSprites* services);

}  // namespace tdm::building
