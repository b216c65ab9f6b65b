// The staff's share of a tick: the frame of 500 working staff members (their
// person update, pending reports, happiness drift, feedback checks and script
// update) in the staff's test world, one member in ten on a new hour. Target:
// under 1 ms per tick.
#include <benchmark/benchmark.h>

#include <vector>

#include "building/Building.h"
#include "object/Message.h"
#include "staff/StaffKinds.h"
#include "staff/support/StaffWorld.h"
#include "world/World.h"

namespace {

void BM_FrameOf500Staff(benchmark::State& state) {
    using namespace tdm;
    staff::testing::StaffWorld world("s1");
    building::Building& home = world.MakeBuilding("bar");
    home.open_status = building::kOpen;
    const struct {
        std::uint8_t class_id;
        const char* key;
    } kinds[] = {{staff::kBuilderClass, "builder"},   {staff::kCleanerClass, "cleaner"},
                 {staff::kLifeguardClass, "lifeguard"}, {staff::kMechanicClass, "mechanic"},
                 {staff::kRepClass, "rep"},           {staff::kSecurityGuardClass, "security"}};
    std::vector<staff::Staff*> members;
    for (int i = 0; i < 500; ++i) {
        const auto& kind = kinds[i % 6];
        staff::Staff* member = world.Hire(kind.class_id, kind.key, 1000.0f + i, 2000.0f + i, 0.0f, home.id);
        member->happiness = 0.3f + 0.001f * static_cast<float>(i);
        member->RecalculateHappinessTarget();
        members.push_back(member);
    }
    world.world().clock.delta_time = 0.02f;
    object::Message hour;
    hour.sender = object::kWorldId;
    hour.type = staff::staff_codes::kNewHour;
    std::size_t tick = 0;
    for (auto _ : state) {
        ++tick;
        for (std::size_t i = 0; i < members.size(); ++i) {
            staff::Staff& member = *members[i];
            if ((i + tick) % 10 == 0) {
                hour.receiver = member.id;
                member.ReceiveMessage(hour);
            }
            member.Update();
        }
        staff::testing::HeldMessages().clear();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 500);
}
BENCHMARK(BM_FrameOf500Staff)->Unit(benchmark::kMicrosecond);

}  // namespace
