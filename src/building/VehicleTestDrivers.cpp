// The vehicles' automatic-test drives: fresh vehicles filled with route
// stops, the states a vehicle has, and every live vehicle drawn and named.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "building/Vehicle.h"
#include "content/WorldParams.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/Log.h"
#include "object/Manager.h"

namespace tdm::building {

namespace {

using foundation::Counter;

constexpr std::uint8_t kVehicleClass = 4;
constexpr std::size_t kTextRoom = 256;

Counter route_driver_counter("objects.vehicle-route-driver");
Counter state_driver_counter("objects.vehicle-state-driver");
Counter presentation_counter("objects.vehicle-presentation-live");

// The keys of the catalogue's vehicles; none without a catalogue.
std::vector<std::string> VehicleKeys() {
    std::vector<std::string> keys;
    if (const content::WorldParams* params = content::WorldParams::Get(); params != nullptr) {
        for (const content::VehicleDefinition& definition : params->vehicles) {
            keys.push_back(definition.key);
        }
    }
    return keys;
}

// A fresh vehicle of every kind of the catalogue, `repeat` times over (at
// least once), takes 64 route stops in order and refuses a 65th.
void DriveRouteStops(std::int32_t repeat) {
    const std::vector<std::string> keys = VehicleKeys();
    if (keys.empty()) {
        foundation::LogPrint("autotest: FAILED vehicle route driver needs vehicle definitions");
        return;
    }
    for (std::int32_t pass = 0; pass < std::max(repeat, 1); ++pass) {
        for (const std::string& key : keys) {
            Vehicle fresh(key.c_str());
            bool taken = true;
            for (std::size_t i = 0; i < kWayPointRoom; ++i) {
                const float step = static_cast<float>(i);
                taken = fresh.RouteStop(100.0f + step, 200.0f + 2.0f * step, step) && taken;
            }
            const bool in_order = fresh.way_points[kWayPointRoom - 1].x == 100.0f + 63.0f &&
                                  fresh.way_points[0].y == 200.0f;
            route_driver_counter.Check(taken && in_order && fresh.way_point_count == 64 &&
                                           !fresh.RouteStop(0.0f, 0.0f, 0.0f) && fresh.way_point_count == 64,
                                       "fresh vehicle route stops");
        }
    }
}

// Every vehicle kind has exactly the states 1 and 65-74 among 0-256 and -1.
void DriveStates(std::int32_t repeat) {
    const std::vector<std::string> keys = VehicleKeys();
    if (keys.empty()) {
        foundation::LogPrint("autotest: FAILED vehicle state driver needs vehicle definitions");
        return;
    }
    for (std::int32_t pass = 0; pass < std::max(repeat, 1); ++pass) {
        for (const std::string& key : keys) {
            Vehicle fresh(key.c_str());
            bool right = !fresh.HasState(static_cast<std::uint32_t>(-1));
            for (std::uint32_t value = 0; value <= 256; ++value) {
                right = fresh.HasState(value) == (value == vehicle_states::kSetup ||
                                                  (value >= vehicle_states::kIdle && value <= vehicle_states::kRemount)) &&
                        right;
            }
            state_driver_counter.Check(right, "vehicle states");
        }
    }
}

// Draws every live vehicle of the object manager and reads its name and
// state texts, which must not be empty.
void DrivePresentation(std::int32_t repeat) {
    const object::Manager* objects = game::GameContext::Get().objects;
    if (objects == nullptr) {
        foundation::LogPrint("autotest: FAILED vehicle presentation driver needs a world");
        return;
    }
    for (std::int32_t pass = 0; pass < std::max(repeat, 1); ++pass) {
        for (object::Base* object : objects->GetObjectsOfType(kVehicleClass)) {
            Vehicle* vehicle = AsVehicle(object);
            if (vehicle == nullptr) {
                continue;
            }
            vehicle->Draw();
            char16_t text[kTextRoom] = {};
            vehicle->GetVariableText("VEHICLE_NAME", text);
            presentation_counter.Check(text[0] != u'\0', "live vehicle name");
            text[0] = u'\0';
            vehicle->GetVariableText("VEHICLE_STATE", text);
            presentation_counter.Check(text[0] != u'\0', "live vehicle state");
        }
    }
}

}  // namespace

bool InstallVehicleTestDrivers() {
    const bool route = foundation::SetCounterDriver("objects.vehicle-route-driver", &DriveRouteStops);
    const bool state = foundation::SetCounterDriver("objects.vehicle-state-driver", &DriveStates);
    const bool presentation = foundation::SetCounterDriver("objects.vehicle-presentation-live", &DrivePresentation);
    return route && state && presentation;
}

}  // namespace tdm::building
