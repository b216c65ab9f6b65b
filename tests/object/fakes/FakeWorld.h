// A world clock and message sink for the object core's tests.
#pragma once

#include <vector>

#include "object/WeatherServices.h"
#include "object/WorldServices.h"

namespace tdm::object::fakes {

class FakeWorld : public WorldServices {
public:
    float GameTime() const override { return game_time; }
    float DeltaTime() const override { return delta_time; }
    float DayTime() const override { return day_time; }
    bool Paused() const override { return paused; }
    bool StartingUp() const override { return startup; }
    bool ReceiveMessage(const Message& message, const void*) override {
        received.push_back(message);
        return true;
    }

    float game_time = 0.0f;
    float delta_time = 0.0f;
    float day_time = 0.0f;
    bool paused = false;
    bool startup = false;
    std::vector<Message> received;  // messages addressed to the world, in delivery order
};

class FakeWeather : public WeatherServices {
public:
    std::int32_t CurrentWeatherKind() const override { return kind; }
    std::int32_t kind = 0;
};

}  // namespace tdm::object::fakes
