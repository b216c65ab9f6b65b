#pragma once

// A map view for the object tests: a plain affine view (screen x is world x,
// screen y is half of world y, both shifted by the screen origin's opposite)
// that records what the simulation asks of it. Registered while it exists.

#include <cstdint>
#include <span>
#include <vector>

#include "object/MapViewServices.h"

namespace tdm::object::fakes {

class FakeMapView : public MapViewServices {
public:
    FakeMapView();
    ~FakeMapView() override;
    FakeMapView(const FakeMapView&) = delete;
    FakeMapView& operator=(const FakeMapView&) = delete;

    WorldPoint ScreenToWorldPoint(ScreenPoint screen) const override;
    ScreenPoint WorldToScreen(WorldPoint point) const override;
    ScreenPoint ScreenOrigin() const override { return origin; }
    float TerrainHeightAtTile(std::int32_t x, std::int32_t y) const override;
    std::int32_t GetDepth(WorldPoint point) const override;
    bool ObjectScreenBox(const Base& object) const override;
    std::uint32_t BlocksPerRow() const override { return blocks_per_row; }
    void MarkWaterBlock(std::uint32_t index) override;
    ScreenPoint ScrollOffset() const override { return scroll_offset; }
    void RestoreGround(std::int32_t x, std::int32_t y, std::span<const std::uint8_t> frame) override {
        restores.push_back({x, y, frame.data(), frame.size()});
    }

    ScreenPoint origin;
    // The world point shown at the view's screen point (0, 0).
    WorldPoint scroll;
    // Height answered for every non-negative point.
    float terrain_height = 0.0f;
    // Whether every object's sprite box counts as on screen.
    bool objects_on_screen = true;
    std::uint32_t blocks_per_row = 32;
    // One byte per block: 1 once marked as water.
    std::vector<std::uint8_t> water_blocks = std::vector<std::uint8_t>(32 * 32);
    ScreenPoint scroll_offset;
    struct Restore {
        std::int32_t x;
        std::int32_t y;
        const std::uint8_t* pixels;
        std::size_t size;
    };
    std::vector<Restore> restores;
};

}  // namespace tdm::object::fakes
