// What the object core asks of the weather: the weather kind in force.
// The weather stores itself in the game context's objectServices.weather slot.
#pragma once

#include <cstdint>

namespace tdm::object {

class WeatherServices {
public:
    virtual ~WeatherServices() = default;
    // The current weather kind (the schedule entry in force; 3 is light rain).
    virtual std::int32_t CurrentWeatherKind() const = 0;
};

// The registered weather, or null; SetWeatherServices(null) clears the slot.
WeatherServices* GetWeatherServices();
void SetWeatherServices(WeatherServices* services);

}  // namespace tdm::object
