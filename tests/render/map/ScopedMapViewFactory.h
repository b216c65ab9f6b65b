// The map view's factory in the world's part table for a test's life: the
// previous table comes back afterwards and the process's cache mapping is
// closed, so that the next test builds its cache afresh.
#pragma once

#include "render/map/MapBlockCache.h"
#include "render/map/MapView.h"
#include "world/WorldParts.h"

namespace tdm::render::test {

class ScopedMapViewFactory {
public:
    ScopedMapViewFactory() : previous_(world::GetWorldPartFactories()) { InstallWorldMapView(); }
    ~ScopedMapViewFactory() {
        world::SetWorldPartFactories(previous_);
        MapBlockCache::CloseProcessMapping();
    }
    ScopedMapViewFactory(const ScopedMapViewFactory&) = delete;
    ScopedMapViewFactory& operator=(const ScopedMapViewFactory&) = delete;

private:
    world::WorldPartFactories previous_;
};

}  // namespace tdm::render::test
