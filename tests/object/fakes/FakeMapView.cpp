/*
 * Answers map-view questions from public fields that a test sets, and registers itself as the map
 * view service for its lifetime.
 */
#include "object/fakes/FakeMapView.h"

#include <cmath>

namespace tdm::object::fakes {

FakeMapView::FakeMapView() { SetMapViewServices(this); }

FakeMapView::~FakeMapView() {
    // Another view may have been registered since; that one must stay in place.
    if (GetMapViewServices() == this) {
        SetMapViewServices(nullptr);
    }
}

WorldPoint FakeMapView::ScreenToWorldPoint(ScreenPoint screen) const {
    return {scroll.x + static_cast<float>(screen.x - origin.x), scroll.y + 2.0f * static_cast<float>(screen.y - origin.y),
            0.0f};
}

ScreenPoint FakeMapView::WorldToScreen(WorldPoint point) const {
    // Rounds down, also below zero: -0.5 becomes -1, where a bare cast would give 0.
    return {static_cast<std::int32_t>(std::floor(point.x - scroll.x)),
            static_cast<std::int32_t>(std::floor((point.y - scroll.y) / 2.0f))};
}

float FakeMapView::TerrainHeightAtTile(std::int32_t x, std::int32_t y) const {
    return x < 0 || y < 0 ? 0.0f : terrain_height;
}

std::int32_t FakeMapView::GetDepth(WorldPoint point) const { return static_cast<std::int32_t>(point.y); }

bool FakeMapView::ObjectScreenBox(const Base&) const { return objects_on_screen; }

void FakeMapView::MarkWaterBlock(std::uint32_t index) {
    // Blocks past the end grow the list, and the new ones in between start unmarked.
    if (index >= water_blocks.size()) {
        water_blocks.resize(index + 1);
    }
    water_blocks[index] = 1;
}

}  // namespace tdm::object::fakes
