// The interfaces the world fills for the libraries below it: the object
// core's WorldServices, the managers' ManagerWorld and the weather's
// WeatherClock. Construction registers each in its game-context slot and
// destruction puts back what it replaced. Internal to the world library.
#pragma once

#include <memory>

namespace tdm::world {

class World;

class WorldServiceViews {
public:
    explicit WorldServiceViews(World& world);
    ~WorldServiceViews();
    WorldServiceViews(const WorldServiceViews&) = delete;
    WorldServiceViews& operator=(const WorldServiceViews&) = delete;

private:
    struct Views;
    std::unique_ptr<Views> views_;
};

}  // namespace tdm::world
