// The slots of the services above the vehicles.
#include <utility>

#include "building/VehicleServices.h"

namespace tdm::building {

namespace {
VehicleSounds* g_sounds = nullptr;
VehicleGuests* g_guests = nullptr;
}  // namespace

VehicleSounds* GetVehicleSounds() { return g_sounds; }
VehicleSounds* SetVehicleSounds(VehicleSounds* services) { return std::exchange(g_sounds, services); }
VehicleGuests* GetVehicleGuests() { return g_guests; }
VehicleGuests* SetVehicleGuests(VehicleGuests* services) { return std::exchange(g_guests, services); }

}  // namespace tdm::building
