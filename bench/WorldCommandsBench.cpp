// The staff probe family beside the world it reads: ReadStaffProbe over 300
// staff members beside one tick of that world with 1,500 guests (the
// resort's own and real guests made up to the guest list's limit).
// Target: under 1/50 of the tick.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "CompareWithReference.h"
#include "ResortGuests.h"
#include "harness/world/WorldCommand.h"
#include "object/Base.h"
#include "object/Manager.h"
#include "world/WorldCreation.h"

namespace {

void BM_StaffProbeBesideOneTick(benchmark::State& state) {
    tdm::world::testing::HeadlessWorld headless;
    tdm::world::World& world = ResortWithGuests(headless, 1500);
    if (world.objects()->guests().size() != 1500) {
        state.SkipWithError("the resort does not hold 1,500 guests");
        return;
    }
    // 300 cleaners (the fixture's recording objects) in states 0-5.
    tdm::world::StaffCreation payload;
    tdm::world::CopyCreationText(payload.key, sizeof payload.key, "cleaner");
    for (int i = 0; i < 300; ++i) {
        tdm::object::Base* member = world.CreateObjectOfType(11, &payload);
        if (member == nullptr) {
            std::fprintf(stderr, "cleaner %d was refused\n", i);
            std::abort();
        }
        member->SetState(static_cast<std::uint32_t>(i % 6));
    }
    double value = 0.0;
    if (!tdm::test::ReadStaffProbe("staff-cleaner-3", value) || value != 50.0) {
        state.SkipWithError("the probe does not count the 50 cleaners in state 3");
        return;
    }
    CompareWithReference(
        state,
        [&value] {
            benchmark::DoNotOptimize(tdm::test::ReadStaffProbe("staff-cleaner-3", value));
            return value;
        },
        [&world] {
            world.Update();
            return world.clock.game_time;
        },
        1.0 / 50.0, "the probe under 1/50 of one tick");
}
BENCHMARK(BM_StaffProbeBesideOneTick)->Unit(benchmark::kMicrosecond);

}  // namespace
