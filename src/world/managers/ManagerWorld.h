// What the managers ask of the world itself: its clock (game seconds, day
// number, hour of the day; the test drivers move it), the resort rating, the
// creation of objects through a placement command, and the water
// contamination level that contamination events set.
//
// The world implements this interface and stores itself in the game
// context's managerServices.world slot while it exists; a null slot means no
// world, and the managers' test drivers then report that they need one.
#pragma once

#include <cstdint>
#include <string>

#include "object/Message.h"

namespace tdm::world {

class ManagerWorld {
public:
    virtual ~ManagerWorld() = default;

    // Game seconds since the game began (`game_time`).
    virtual float GameTime() const = 0;
    virtual void SetGameTime(float seconds) = 0;
    // Whole days since the world began (`game_day`).
    virtual std::uint32_t GameDay() const = 0;
    virtual void SetGameDay(std::uint32_t day) = 0;
    // Hour of the day, 0 to under 24 (`day_time`).
    virtual float DayTime() const = 0;
    virtual void SetDayTime(float hour) = 0;
    // The resort rating, 0 to 100.
    virtual std::uint32_t ResortRating() const = 0;
    // Stamps the message with the game time and delivers it with its
    // creation record to the world at once; the world creates the object.
    virtual void PostPlaceCommand(const object::Message& message, const void* creation_record) = 0;
    // The world's water contamination level (`water_contamination`).
    virtual float WaterContamination() const = 0;
    virtual void SetWaterContamination(float level) = 0;
    // The game-data grid path of the scenario's map ("data/Scenario/<name>/<name>grid.dat").
    virtual std::string MapGridPath() const = 0;
};

// The registered world, or null; each setter returns the pointer it replaced.
ManagerWorld* GetManagerWorld();
ManagerWorld* SetManagerWorld(ManagerWorld* services);

}  // namespace tdm::world
