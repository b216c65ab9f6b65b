// The performer classes' place in the object manager and in the world's
// creation: the object factories of classes 14-18 and 20, the set-up of a
// performer from its creation payload (variant, creation point, building),
// and the test fixture that swaps the weight lifters' barbells.
#include <memory>

#include "building/EnsembleShow.h"
#include "building/Performer.h"
#include "building/PerformerClasses.h"
#include "building/PerformerRecord.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "object/Manager.h"
#include "world/WorldCreation.h"

namespace tdm::building {

namespace {

foundation::Counter lifecycle_fixture_counter("PerformerLifecycleAttachedFixture");

template <typename Performer>
std::unique_ptr<object::Base> Make(const char* name) {
    return std::make_unique<Performer>(name);
}

// The world has created the object, set its class and state 0; the class
// takes its variant, stands at the creation point and joins its building's
// show. The world then sends it to state 1.
template <typename Performer>
void SetUp(world::World&, object::Base& object, const void* payload) {
    auto* performer = dynamic_cast<Performer*>(&object);
    if (performer == nullptr || payload == nullptr) {
        return;
    }
    const auto& creation = *static_cast<const world::PerformerCreation*>(payload);
    performer->SetVariant(creation.variant);
    performer->Teleport(creation.x, creation.y, creation.z);
    performer->AttachToBuilding(creation.building);
}

template <typename Performer>
void Install(std::uint8_t class_id) {
    object::SetObjectFactory(class_id, &Make<Performer>);
    world::ClassCreator creator = world::GetClassCreator(class_id);
    creator.set_up = &SetUp<Performer>;
    world::SetClassCreator(class_id, creator);
}

}  // namespace

void InstallPerformerClasses() {
    Install<Cabaret>(kCabaretClass);
    Install<Singer>(kSingerClass);
    Install<WeightLifter>(kWeightLifterClass);
    Install<Catwalk>(kCatwalkClass);
    Install<WetTShirt>(kWetTShirtClass);
    Install<Aerobic>(kAerobicClass);
    RegisterPerformerLifecycleFixture();
    InstallPerformerRecordRows();
}

void DrivePerformerLifecycleFixture(std::int32_t argument) {
    lifecycle_fixture_counter.Bump();
    const object::Manager* objects = game::GameContext::Get().objects;
    if (objects == nullptr) {
        return;
    }
    for (object::Base* object : objects->GetObjectsOfType(kWeightLifterClass)) {
        auto* lifter = dynamic_cast<WeightLifter*>(object);
        if (lifter == nullptr) {
            continue;
        }
        performer::ReleaseSprite(lifter->attached);
        if ((argument & 1) != 0) {
            lifter->attached = performer::NewSprite("STAGE_EVENTS");
        }
    }
}

void RegisterPerformerLifecycleFixture() {
    foundation::SetCounterDriver("PerformerLifecycleAttachedFixture", &DrivePerformerLifecycleFixture);
}

}  // namespace tdm::building
