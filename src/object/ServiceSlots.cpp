// The getters of the object core's service slots in the game context.
#include "context/GameContext.h"
#include "object/BuildingServices.h"
#include "object/CursorServices.h"
#include "object/LoadingScreenServices.h"
#include "object/MapViewServices.h"
#include "object/RendererServices.h"
#include "object/SaveLoadServices.h"
#include "object/SceneryServices.h"
#include "object/SpriteBankServices.h"
#include "object/WeatherServices.h"
#include "object/WorldServices.h"

namespace tdm::object {

namespace {
// Returns a reference, so the setters below write straight into the game context. The context is
// looked up on every call and no pointer is cached here.
game::ObjectServices& Slots() { return game::GameContext::Get().objectServices; }
}  // namespace

WorldServices* GetWorldServices() { return Slots().world; }
// Replaces the stored pointer only: the previous service is neither deleted nor told, and the last
// one registered wins. The slot does not own the service, so whoever registers one must keep it
// alive while it can still be fetched. The other setters work the same way.
void SetWorldServices(WorldServices* services) { Slots().world = services; }
WeatherServices* GetWeatherServices() { return Slots().weather; }
void SetWeatherServices(WeatherServices* services) { Slots().weather = services; }
MapViewServices* GetMapViewServices() { return Slots().mapView; }
void SetMapViewServices(MapViewServices* services) { Slots().mapView = services; }
SpriteBankServices* GetSpriteBankServices() { return Slots().spriteBank; }
// Instances are handed back through this slot too, so clearing it while objects still hold sprites
// leaves them no bank to fetch for the release.
void SetSpriteBankServices(SpriteBankServices* services) { Slots().spriteBank = services; }
RendererServices* GetRendererServices() { return Slots().renderer; }
void SetRendererServices(RendererServices* services) { Slots().renderer = services; }
CursorServices* GetCursorServices() { return Slots().cursor; }
void SetCursorServices(CursorServices* services) { Slots().cursor = services; }
BuildingServices* GetBuildingServices() { return Slots().buildings; }
void SetBuildingServices(BuildingServices* services) { Slots().buildings = services; }
SaveLoadServices* GetSaveLoadServices() { return Slots().saveLoad; }
void SetSaveLoadServices(SaveLoadServices* services) { Slots().saveLoad = services; }

LoadingScreenServices* GetLoadingScreenServices() { return Slots().loadingScreen; }
// Each slot is independent: setting or clearing this one leaves the others as they were.
void SetLoadingScreenServices(LoadingScreenServices* services) { Slots().loadingScreen = services; }
SceneryServices* GetSceneryServices() { return Slots().scenery; }
void SetSceneryServices(SceneryServices* services) { Slots().scenery = services; }

}  // namespace tdm::object
