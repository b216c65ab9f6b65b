// The vehicle class's place in the object manager and in the world's
// creation (the object factory of class 4 and the set-up of a created
// vehicle from its payload), and the buildings' view of their vehicles.
#include <memory>

#include "building/BuildingSaleServices.h"
#include "building/Vehicle.h"
#include "building/VehicleRecord.h"
#include "object/Manager.h"
#include "world/WorldCreation.h"

namespace tdm::building {

namespace {

constexpr std::uint8_t kVehicleClass = 4;

std::unique_ptr<object::Base> MakeVehicle(const char* name) { return std::make_unique<Vehicle>(name); }

void SetUpVehicle(world::World&, object::Base& object, const void* data) {
    if (Vehicle* vehicle = AsVehicle(&object); vehicle != nullptr && data != nullptr) {
        vehicle->SetUpCreated(*static_cast<const world::VehicleCreation*>(data));
    }
}

// What a building asks of its vehicles: the definition's capacity, and a
// route stop at the vehicle's own position.
class VehiclesOfBuildings : public BuildingVehicles {
public:
    std::int32_t Capacity(const object::Base& object) override {
        const Vehicle* vehicle = AsVehicle(&object);
        return vehicle != nullptr ? vehicle->definition->capacity : 1;
    }
    void RouteStop(object::Base& object) override {
        if (Vehicle* vehicle = AsVehicle(&object); vehicle != nullptr) {
            vehicle->RouteStop(vehicle->pos.x, vehicle->pos.y, vehicle->pos.z);
        }
    }
};

}  // namespace

void InstallVehicleClass() {
    static VehiclesOfBuildings view;
    object::SetObjectFactory(kVehicleClass, &MakeVehicle);
    world::ClassCreator creator = world::GetClassCreator(kVehicleClass);
    creator.set_up = &SetUpVehicle;
    world::SetClassCreator(kVehicleClass, creator);
    SetBuildingVehicles(&view);
    InstallVehicleRecordRow();
}

}  // namespace tdm::building
