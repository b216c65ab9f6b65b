// What a building asks of the renderer and the map view: the direction its
// own sprite shows (the building's rotation). The renderer implements the
// interface and registers it while it exists; without it a building reads
// rotation 0. Main thread only.
#pragma once

#include <cstdint>

namespace tdm::object {
class SpriteInstance;
}

namespace tdm::building {

class BuildingDrawing {
public:
    virtual ~BuildingDrawing() = default;
    // The direction (frame set) the instance shows.
    virtual std::int32_t Direction(const object::SpriteInstance& instance) const = 0;
};

// The registered service, or null; the setter returns the one it replaced.
BuildingDrawing* GetBuildingDrawing();
BuildingDrawing* SetBuildingDrawing(BuildingDrawing* services);

}  // namespace tdm::building
