// Buildings for guest tests: the building class installed in the object
// manager's factory for as long as the scope lives (the previous factory and
// creator put back), and buildings of the catalogue's keys made through it.
#pragma once

#include "building/Building.h"
#include "object/Manager.h"
#include "world/WorldCreation.h"

namespace tdm::guest::fakes {

class BuildingScope {
public:
    BuildingScope()
        : factory_(object::GetObjectFactory(object::kBuildingClass)),
          creator_(world::GetClassCreator(object::kBuildingClass)) {
        building::InstallBuildingClass();
    }
    ~BuildingScope() {
        object::SetObjectFactory(object::kBuildingClass, factory_);
        world::SetClassCreator(object::kBuildingClass, creator_);
    }
    BuildingScope(const BuildingScope&) = delete;
    BuildingScope& operator=(const BuildingScope&) = delete;

    // A building of the catalogue key, class 2, in state 0.
    static building::Building& Add(object::Manager& objects, const char* key) {
        object::Base* object = objects.Create(key, object::kBuildingClass);
        object->SetType(object::kBuildingClass);
        object->SetState(0);
        return *building::AsBuilding(object);
    }

private:
    object::ObjectFactory factory_;
    world::ClassCreator creator_;
};

}  // namespace tdm::guest::fakes
