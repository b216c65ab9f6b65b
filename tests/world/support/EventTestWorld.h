// The small world the events and ferry managers' tests share: the managers'
// test world, world tables with three guest types (A, B female, C) and
// three beers, a real weather read from the checked-in weather parameters,
// building keys for its lightning targets, and the events manager in the
// game context's events slot.
//
// The fake world keeps each shark placement command's record; SpawnSharks
// then creates the sharks at the placed positions.
#pragma once

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "support/TestSupport.h"
#include "weather/Weather.h"
#include "weather/WeatherServices.h"
#include "weather/fakes/FakeWeatherServices.h"
#include "world/managers/EventManager.h"
#include "world/support/ManagerTestWorld.h"
#include "world/support/ScenarioTables.h"

namespace tdm::world::testing {

class EventTestWorld {
public:
    EventTestWorld()
        : tables({{"A", false}, {"B", true}, {"C", false}}, {"LAGER", "ALE", "STOUT"}),
          previous_buildings_(weather::SetWeatherBuildings(&weather_buildings)) {
        std::filesystem::create_directories(pack_.path() / "rules");
        std::filesystem::copy_file(std::filesystem::path(TDM_GOLDEN_DIR) / "weather_parameters.json",
                                   pack_.path() / "rules" / "weather_parameters.json");
        weather = weather::Weather::Construct(pack_.path());
        events = EventManager::Construct();
        world.fakes.world.on_place = [this](const object::Message& message, const void* record) {
            if (message.data != kSharkClass) return;
            SharkPlacement placement;
            std::memcpy(&placement, record, sizeof placement);
            sharks.push_back({-1, placement});
        };
    }

    // Creates the sharks placed since the last call, as the world would
    // have at once (later here, so that the manager's draws stay apart from
    // the actors' own).
    void SpawnSharks() {
        for (Shark& shark : sharks) {
            if (shark.id != -1) continue;
            shark.id = world.AddActor(kSharkClass, shark.placement.name.data(), shark.placement.position[0],
                                      shark.placement.position[1])
                           .id;
        }
    }
    ~EventTestWorld() {
        EventManager::Destruct(std::move(events));
        weather::Weather::Destruct(std::move(weather));
        weather::SetWeatherBuildings(previous_buildings_);
    }
    EventTestWorld(const EventTestWorld&) = delete;
    EventTestWorld& operator=(const EventTestWorld&) = delete;

    // A bar (behaviour 22) serving `beer`, with the catalogue key `key`.
    object::Prop& AddBar(std::int32_t beer, float x, float y, const char* key = "BAR") {
        object::Prop& bar = world.AddBuilding("Bar", 22, x, y);
        world.fakes.buildings.records[bar.id].beer_type = beer;
        weather_buildings.keys[bar.id] = key;
        return bar;
    }

    ManagerTestWorld world;
    ScenarioTables tables;
    weather::fakes::FakeBuildings weather_buildings;
    std::unique_ptr<weather::Weather> weather;
    std::unique_ptr<EventManager> events;
    struct Shark {
        std::int32_t id;
        SharkPlacement placement;
    };
    std::vector<Shark> sharks;  // from the placement commands, in order; id -1 until spawned

private:
    test::ScratchDirectory pack_{"event-world"};
    weather::WeatherBuildings* previous_buildings_;
};

}  // namespace tdm::world::testing
