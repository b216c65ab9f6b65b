// The world as the managers see it: a settable clock, a resort rating, the
// placement commands it was given and its water contamination level.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "object/Message.h"
#include "world/managers/ManagerWorld.h"

namespace tdm::world::fakes {

class FakeManagerWorld : public ManagerWorld {
public:
    float GameTime() const override { return game_time; }
    void SetGameTime(float seconds) override { game_time = seconds; }
    std::uint32_t GameDay() const override { return game_day; }
    void SetGameDay(std::uint32_t day) override { game_day = day; }
    float DayTime() const override { return day_time; }
    void SetDayTime(float hour) override { day_time = hour; }
    std::uint32_t ResortRating() const override { return rating; }
    void PostPlaceCommand(const object::Message& message, const void* creation_record) override {
        object::Message stamped = message;
        stamped.time = game_time;
        placed.push_back({stamped, creation_record});
        if (on_place) on_place(stamped, creation_record);
    }
    float WaterContamination() const override { return water_contamination; }
    void SetWaterContamination(float level) override { water_contamination = level; }
    std::string MapGridPath() const override { return grid_path; }

    struct Placed {
        object::Message message;
        const void* creation_record = nullptr;  // valid only during the call
    };

    float game_time = 0.0f;
    std::uint32_t game_day = 0;
    float day_time = 9.0f;
    std::uint32_t rating = 0;
    float water_contamination = 0.0f;
    std::string grid_path = "data/Scenario/test/testgrid.dat";
    std::vector<Placed> placed;  // in the order posted
    // Plays the world's part (creating the object) while the record is valid.
    std::function<void(const object::Message& message, const void* creation_record)> on_place;
};

}  // namespace tdm::world::fakes
