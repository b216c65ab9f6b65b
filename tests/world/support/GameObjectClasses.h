#pragma once
// For headless worlds that hold the game's real objects: the object classes
// in place of the headless world's stand-ins, and the pack's sprites as their
// sprite bank.
#include "building/Building.h"
#include "building/PerformerClasses.h"
#include "building/Providers.h"
#include "building/Scenery.h"
#include "building/Shark.h"
#include "building/Table.h"
#include "building/Vehicle.h"
#include "guest/Guest.h"
#include "render/sprite/SpriteAnim.h"
#include "render/sprite/SpriteBank.h"
#include "staff/ConstructionManager.h"
#include "staff/StaffClasses.h"
#include "world/support/HeadlessWorld.h"

namespace tdm::world::testing {

// The game's object classes in place of the headless world's stand-ins, and
// the world's parts the sections load into beside the map view.
inline void InstallGameObjectClasses() {
    building::InstallSceneryClass();
    building::InstallBuildingClass();
    guest::InstallGuestClass();
    building::InstallVehicleClass();
    building::InstallTableClass();
    staff::InstallStaffClasses();
    building::InstallSharkClass();
    building::InstallPerformerClasses();
    (void)staff::ConstructionManager::Install();
    (void)building::Providers::Install();
}

// The pack's sprites, read headless (no frames), as the objects' sprite bank.
class ScopedPackSprites {
public:
    ScopedPackSprites() {
        render::SpriteAnim::InitDirectory(WorldGameDir());
        render::SpriteBank::InitDirectory(WorldGameDir());
        bank_.LoadFromDirectory(true);
        render::SpriteBank::Register(&bank_);
    }
    ~ScopedPackSprites() { render::SpriteBank::Register(nullptr); }
    ScopedPackSprites(const ScopedPackSprites&) = delete;
    ScopedPackSprites& operator=(const ScopedPackSprites&) = delete;

private:
    render::SpriteBank bank_;
};

}  // namespace tdm::world::testing
