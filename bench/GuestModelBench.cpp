// The guest model checks' cost per world tick on the s1 resort with 1,500
// real guests: the tick with every checking wrapper, the message capture and
// the weather activation report installed, with the checks off and on,
// each beside the same tick with the game's routines alone in the same run.
#include <benchmark/benchmark.h>

#include "CompareWithReference.h"
#include "ResortGuests.h"
#include "guest/GuestHooks.h"
#include "harness/model/GuestChecks.h"
#include "harness/model/MessageCapture.h"
#include "harness/model/ModelChecks.h"
#include "object/MessageHandler.h"
#include "weather/Weather.h"
#include "world/World.h"
#include "world/support/HeadlessWorld.h"

namespace {

namespace model = tdm::test::model;

// The tables of the two sides, and a switch between them.
struct Sides {
    tdm::guest::GuestHooks game;
    tdm::guest::GuestHooks wrapped;

    void Game() const {
        tdm::guest::Hooks() = game;
        tdm::object::MessageHandler::SetHooks(nullptr, nullptr);
        tdm::weather::Weather::SetTickHook(nullptr);
    }
    void Wrapped() const {
        tdm::guest::Hooks() = wrapped;
        tdm::object::MessageHandler::SetHooks(&model::CaptureGuestPost, &model::CaptureGuestPostDelayed);
        tdm::weather::Weather::SetTickHook(&model::ReportWeatherActivation);
    }
};

void TickRatio(benchmark::State& state, bool checks, double target, const char* text) {
    const tdm::guest::ScopedGuestHooks kept;
    tdm::world::testing::HeadlessWorld headless;
    tdm::world::World& world = ResortWithGuests(headless, 1500);
    Sides sides;
    sides.game = tdm::guest::Hooks();
    model::InstallAutotestHooks();
    sides.wrapped = tdm::guest::Hooks();
    model::SetModelChecksEnabled(checks);
    CompareWithReference(
        state,
        [&] {
            sides.Wrapped();
            world.Update();
            return world.clock.game_time;
        },
        [&] {
            sides.Game();
            world.Update();
            return world.clock.game_time;
        },
        target, text);
    model::SetModelChecksEnabled(false);
    sides.Game();
}

void BM_GuestModelHookedTickChecksOff(benchmark::State& state) {
    TickRatio(state, false, 1.05, "hooked tick, checks off, within 1.05 x the tick with the game's routines");
}
BENCHMARK(BM_GuestModelHookedTickChecksOff)->Unit(benchmark::kMillisecond);

void BM_GuestModelHookedTickChecksOn(benchmark::State& state) {
    TickRatio(state, true, 3.0, "hooked tick, checks on, within 3 x the tick with the game's routines");
}
BENCHMARK(BM_GuestModelHookedTickChecksOn)->Unit(benchmark::kMillisecond);

}  // namespace
