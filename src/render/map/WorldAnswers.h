// The renderer's and the map view's answers to what the layers below ask of
// them: the world's renderer (world::WorldRenderer), the weather's frame and
// map view size (weather::WeatherFrame, weather::WeatherMapView), the tables'
// sprite placing and drawing (building::TableSprites) and the construction
// sites' redraw (staff::SiteRedraw).
//
// Each answer forwards to the game context's renderer or map view and their
// landed methods; without the renderer or the map view a call does nothing
// and a question answers as the null slot would (zoom 1, size 0, no buffer,
// nothing drawn, the screen origin). Main thread only.
#pragma once

namespace tdm::render {

// Puts the five answers in their slots (once at start-up; again is harmless).
// Returns true.
bool InstallWorldAnswers();

}  // namespace tdm::render
