// The table class's place in the object manager and in the world's
// creation: the object factory of class 5 and the set-up of a created table
// from its creation payload.
#include <memory>

#include "building/Table.h"
#include "building/TableRecord.h"
#include "building/Table_internal.h"
#include "object/Manager.h"
#include "world/World.h"
#include "world/WorldCreation.h"

namespace tdm::building {

namespace {

std::unique_ptr<object::Base> MakeTable(const char* name) { return std::make_unique<Furniture>(name); }

void SetUpTable(world::World&, object::Base& object, const void* data) {
    if (Furniture* table = AsFurniture(&object); table != nullptr && data != nullptr) {
        const auto& payload = *static_cast<const world::TableCreation*>(data);
        table->AttachToBuilding(payload.building);
        table->SetOrientation(payload.orientation);
    }
}

}  // namespace

void InstallTableClass() {
    object::SetObjectFactory(kTableClass, &MakeTable);
    world::ClassCreator creator = world::GetClassCreator(kTableClass);
    creator.set_up = &SetUpTable;
    world::SetClassCreator(kTableClass, creator);
    table_detail::InstallTableAnswers();
    InstallTableRecordRow();
}

}  // namespace tdm::building
