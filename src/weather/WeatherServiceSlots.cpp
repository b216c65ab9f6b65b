// The getters and setters of the weather's service slots in the game context.
#include <utility>

#include "context/GameContext.h"
#include "weather/WeatherServices.h"

namespace tdm::weather {

namespace {
// Gives the rest of the weather code access to seven service pointers kept in the shared game
// context. Each getter and setter looks its slot up again on every call, so a change shows at the
// next get, while a pointer a caller has kept does not follow it.
game::WeatherServiceSlots& Slots() { return game::GameContext::Get().weatherServices; }
}  // namespace

WeatherClock* GetWeatherClock() { return Slots().clock; }
WeatherFrame* GetWeatherFrame() { return Slots().frame; }
WeatherMapView* GetWeatherMapView() { return Slots().mapView; }
WeatherSound* GetWeatherSound() { return Slots().sound; }
WeatherGuests* GetWeatherGuests() { return Slots().guests; }
WeatherBuildings* GetWeatherBuildings() { return Slots().buildings; }
WeatherScenery* GetWeatherScenery() { return Slots().scenery; }
// std::exchange stores the new pointer and hands back the old one without deleting either, so
// ownership stays outside the slots and a caller can later put the previous service back.
WeatherClock* SetWeatherClock(WeatherClock* services) { return std::exchange(Slots().clock, services); }
WeatherFrame* SetWeatherFrame(WeatherFrame* services) { return std::exchange(Slots().frame, services); }
WeatherMapView* SetWeatherMapView(WeatherMapView* services) { return std::exchange(Slots().mapView, services); }
WeatherSound* SetWeatherSound(WeatherSound* services) { return std::exchange(Slots().sound, services); }
WeatherGuests* SetWeatherGuests(WeatherGuests* services) { return std::exchange(Slots().guests, services); }
WeatherBuildings* SetWeatherBuildings(WeatherBuildings* services) {
    return std::exchange(Slots().buildings, services);
}
WeatherScenery* SetWeatherScenery(WeatherScenery* services) { return std::exchange(Slots().scenery, services); }

}  // namespace tdm::weather
