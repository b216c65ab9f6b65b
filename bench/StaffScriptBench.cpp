// The working staff on their object scripts: one tick of 300 members (50 of
// each working kind) on the fixture scripts of the pack, their messages
// delivered: the message handler's due messages (the scripts' timed state
// changes and animation ends), every member's update with its script's
// update list, and one member in ten sent back to its first state, whose
// entry list calls the kind's script functions and plays its animations.
// Target: under 2 ms per tick.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "building/Building.h"
#include "context/GameContext.h"
#include "object/Message.h"
#include "object/MessageHandler.h"
#include "object/script/WorldScriptHost.h"
#include "staff/StaffKinds.h"
#include "staff/fakes/FakeStaffServices.h"
#include "staff/support/StaffWorld.h"
#include "world/World.h"

namespace {

void BM_ScriptsOf300Staff(benchmark::State& state) {
    using namespace tdm;
    staff::testing::StaffWorld world("s1");
    staff::fakes::FakeStaffSprites sprites;
    for (const char* name :
         {"BuilderLogic", "CleanerLogic", "LifeGuardLogic", "MechanicLogic", "RepresentiveLogic", "SecurityLogic"}) {
        const std::string reference = std::string("Data\\Script\\Object\\") + name + ".lgc";
        world.world().script_host()->AddObjectScript(name, reference.c_str());
    }
    building::Building& home = world.MakeBuilding("bar");
    home.open_status = building::kOpen;
    const struct {
        std::uint8_t class_id;
        const char* key;
    } kinds[] = {{staff::kBuilderClass, "builder"},   {staff::kCleanerClass, "cleaner"},
                 {staff::kLifeguardClass, "lifeguard"}, {staff::kMechanicClass, "mechanic"},
                 {staff::kRepClass, "rep"},           {staff::kSecurityGuardClass, "security"}};
    std::vector<staff::Staff*> members;
    for (int i = 0; i < 300; ++i) {
        const auto& kind = kinds[i % 6];
        staff::Staff* member =
            world.Hire(kind.class_id, kind.key, 1000.0f + 3.0f * i, 2000.0f + 2.0f * i, 0.0f, home.id);
        member->SetShift(0, 23);
        members.push_back(member);
    }
    staff::testing::HeldMessages().clear();
    object::MessageHandler::SetHooks(nullptr, nullptr);
    object::Message start;
    start.type = object::kChangeState;
    start.data = 1;
    for (staff::Staff* member : members) {
        start.sender = start.receiver = member->id;
        member->ReceiveMessage(start);
    }
    world::World& running = world.world();
    running.clock.delta_time = 0.05f;
    object::MessageHandler& messages = *game::GetMessageHandler();
    std::size_t tick = 0;
    for (auto _ : state) {
        ++tick;
        running.clock.game_time += 0.05f;
        messages.Update();
        for (std::size_t i = 0; i < members.size(); ++i) {
            staff::Staff& member = *members[i];
            if ((i + tick) % 10 == 0) {
                start.sender = start.receiver = member.id;
                member.ReceiveMessage(start);
            }
            member.Update();
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 300);
}
BENCHMARK(BM_ScriptsOf300Staff)->Unit(benchmark::kMicrosecond);

}  // namespace
