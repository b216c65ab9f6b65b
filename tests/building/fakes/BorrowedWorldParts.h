// Lends the test world's object manager and message handler to the probe
// world record as its parts 2 and 3 for a scope, so that the world's posts to
// classes and to every building reach them; the record never frees them.
#pragma once

#include "building/fakes/BuildingTestWorld.h"
#include "world/World.h"

namespace tdm::building::fakes {

class BorrowedWorldParts {
public:
    explicit BorrowedWorldParts(BuildingTestWorld& world)
        : world_(world), previous_(world::World::SetPartDeleter(&KeepBorrowed)) {
        world_.record->ReplacePart(world::kPartObjects, world_.objects.manager.get());
        world_.record->ReplacePart(world::kPartMessages, world_.objects.handler.get());
    }
    ~BorrowedWorldParts() {
        world_.record->ReplacePart(world::kPartObjects, nullptr);
        world_.record->ReplacePart(world::kPartMessages, nullptr);
        world::World::SetPartDeleter(previous_);
    }
    BorrowedWorldParts(const BorrowedWorldParts&) = delete;
    BorrowedWorldParts& operator=(const BorrowedWorldParts&) = delete;

private:
    static void KeepBorrowed(std::int32_t part, void* pointer) {
        if (part != world::kPartObjects && part != world::kPartMessages) {
            world::World::DestroyPart(part, pointer);
        }
    }

    BuildingTestWorld& world_;
    world::PartDeleter previous_;
};

}  // namespace tdm::building::fakes
