// The resort with real guests.
#include "ResortGuests.h"

#include <cstdio>
#include <cstdlib>

#include "guest/Guest.h"
#include "object/Manager.h"
#include "object/script/WorldScriptHost.h"
#include "world/WorldCreation.h"

tdm::world::World& ResortWithGuests(tdm::world::testing::HeadlessWorld& headless, int count) {
    constexpr int kColumns = 20;
    tdm::guest::InstallGuestClass();
    tdm::world::World& world = headless.Build("s1");
    // The guests' object script, loaded as a resort's world script loads it.
    world.script_host()->AddObjectScript("GuestLogic", "Data\\Script\\Object\\GuestLogic.lgc");
    const char* const keys[] = {"guest_00", "guest_01"};
    int made = 0;
    for (int i = 0; i < count && world.objects()->guests().size() < tdm::object::kGuestLimit; ++i, ++made) {
        tdm::world::GuestCreation creation;
        tdm::world::CopyCreationText(creation.key, sizeof creation.key, keys[i % 2]);
        creation.x = 800.0f + 32.0f * static_cast<float>(i % kColumns);
        creation.y = 800.0f + 32.0f * static_cast<float>(i / kColumns);
        tdm::object::Message message;
        message.sender = -2;
        message.receiver = -2;
        message.data = tdm::object::kGuestClass;
        world.ReceiveMessage(message, &creation);
    }
    int guests = 0;
    for (tdm::object::Base* object : world.objects()->guests()) {
        guests += tdm::guest::AsGuest(object) != nullptr ? 1 : 0;
    }
    if (guests < made) {
        std::fprintf(stderr, "the resort has %d real guests, not %d\n", guests, made);
        std::abort();
    }
    world.SetGameSpeedLevel(2);
    for (int i = 0; i < 180; ++i) {
        world.Update();
    }
    return world;
}
