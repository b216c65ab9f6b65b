// Game time on the live game core of the imported fixture pack, headless:
// "step" moves the world's clock by its steps, draws only for a state change
// and reports the game step; the boot, state and speed commands act on the
// game core and the world; and every probe row, in the main menu and on
// island s1, reads the field it names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "HarnessLog.h"
#include "support/TestSupport.h"
#include "audio/AudioSuspension.h"
#include "audio/SoundSystem.h"
#include "building/Scenery.h"
#include "content/WorldParams.h"
#include "context/GameContext.h"
#include "foundation/Settings.h"
#include "game/Game.h"
#include "game/GameTestSupport.h"
#include "guest/Guest.h"
#include "harness/probes/LogWatch.h"
#include "harness/probes/ProbeRegistry.h"
#include "harness/probes/ProbeRows.h"
#include "harness/runner/Boot.h"
#include "harness/runner/Determinism.h"
#include "harness/runner/Dispatcher.h"
#include "harness/runner/RunState.h"
#include "harness/runner/Stepping.h"
#include "object/Manager.h"
#include "render/Renderer.h"
#include "render/map/MapBlockCache.h"
#include "render/map/MapView.h"
#include "weather/Weather.h"
#include "world/World.h"
#include "world/WorldCreation.h"
#include "world/managers/CleaningManager.h"
#include "world/script/WorldScript.h"

namespace tdm::test {
namespace {

using Lines = std::vector<std::string>;

// Each test gets its own game in its own directory, but the harness keeps its run state, counters
// and fixed time step outside the fixture. SetUp and TearDown therefore reset them, or one test
// would start with the leftovers of another. The members are built before SetUp and destroyed
// after TearDown, so the directory and the log capture outlive the game.
class HarnessGame : public ::testing::Test {
protected:
    void SetUp() override {
        // The static runs the installation once per process and keeps its result. Later tests
        // check the same stored result instead of installing the hook again.
        static const bool hooked = InstallScriptRandHook();
        ASSERT_TRUE(hooked) << "the clock slot is free in this binary";
        game_ = game::CreateGame(nullptr, nullptr);
        ASSERT_NE(game_, nullptr);
        // The harness commands find the game through the run state, so this must be set before a
        // command is dispatched.
        test::Run().game = game_;
        // This step also serves as the default of "step" when the command gives no dt, which is
        // why a later test sees 0.0333333 in a refused command.
        SetFixedDt(1.0 / 30.0);
        ResetAutotestCounters();
        ResetAwaitState();
        (void)log_.Take();
    }
    void TearDown() override {
        // The game goes first. Replacing the run state afterwards drops the harness's pointer to
        // it, so nothing keeps a dangling game between tests.
        game::DestroyGame();
        test::Run() = RunState{};
        ResetDeterminism();
        ResetAwaitState();
    }
    // One harness frame as the run loop makes it, without a script.
    void Frame() {
        // The tick comes before the update, so it judges the state that the previous update left,
        // including a change that is still pending. Nothing is drawn here: work that waits for a
        // draw stays pending until a test calls Draw itself.
        HarnessFrameTick();
        game_->Update();
    }
    void ToMainMenu() {
        game_->SetNextState(game::kStateMainMenu);
        // One update is enough to carry out the requested state change, and the assertion below
        // relies on that.
        Frame();
        ASSERT_EQ(game_->StateIndex(), game::kStateMainMenu);
    }
    // Boots campaign island 1 and runs frames until three settled updates.
    void BootIslandOne() {
        ToMainMenu();
        // A true result does not prove that a load began, since BootCommand also returns true for
        // a boot it reports as FAILED. The settled frames counted below are the real evidence.
        ASSERT_TRUE(BootCommand("boot-gameplay", {"scenario", "1"}));
        // The limit of 300 frames turns a load that never finishes into a failed assertion instead
        // of an endless loop.
        for (int i = 0; i < 300 && SettledFrames() < 3; ++i) {
            Frame();
        }
        ASSERT_GE(SettledFrames(), 3) << "the island never settled";
        ASSERT_NE(game::GetWorld(), nullptr);
        (void)log_.Take();
    }
    // The result holds every harness line since the log was last emptied, not just those of this
    // command. Tests that compare whole lists therefore need the log drained first, as
    // BootIslandOne does at its end.
    Lines Dispatch(std::string name, std::vector<std::string> args) {
        (void)DispatchCommand({std::move(name), std::move(args), 1}, 0);
        return Taken();
    }
    // The pack has no loading screens, which a load shows: the title stands in.
    void GiveLoadingScreens() {
        // The copies go into the test's own directory. Call this before the load that needs them;
        // overwriting makes a repeated call harmless.
        const std::filesystem::path screens = directory_.path() / "packs" / "base" / "images" / "screens";
        for (const char* name : {"loading_1.png", "loading_2.png"}) {
            std::filesystem::copy_file(screens / "title.png", screens / name,
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
    // The harness's own lines since the last look.
    Lines Taken() {
        // Taking the log empties it completely, so lines without the harness prefix are dropped
        // here and cannot be looked at later.
        Lines lines;
        for (std::string& line : log_.Take()) {
            if (line.starts_with("autotest: ")) {
                lines.push_back(std::move(line));
            }
        }
        return lines;
    }

    // Declared first so that it is destroyed last of the three members.
    game::test::GameDirectory directory_;
    game::Game* game_ = nullptr;
    CapturedLog log_;
};

TEST_F(HarnessGame, BootGameplaySelectsTheIslandAndRequestsTheLoad) {
    ToMainMenu();
    // Islands are numbered from 1 in the command and from 0 in the scenario list: "scenario 3"
    // selects index 2. The booted number stays 1-based for a scenario and is 0 for a sandbox.
    // Fractions are cut off, so "4.9" means island 4 and index 3, and a missing number means
    // island 1.
    const struct {
        std::vector<std::string> args;
        const char* line;
        bool sandbox;
        std::int32_t index;
        std::int32_t booted;
    } cases[] = {
        {{"scenario", "3"}, "autotest: boot-gameplay scenario island=3", false, 2, 3},
        {{}, "autotest: boot-gameplay sandbox island=1", true, 0, 0},
        {{"sandbox", "4.9"}, "autotest: boot-gameplay sandbox island=4", true, 3, 0},
        {{"scenario"}, "autotest: boot-gameplay scenario island=1", false, 0, 1},
    };
    for (const auto& c : cases) {
        // Asking for the main menu again replaces the load request of the previous case, so the
        // check on the next state cannot pass on a leftover. No frame runs in this loop, so no
        // load really starts.
        game_->SetNextState(game::kStateMainMenu);
        EXPECT_TRUE(BootCommand("boot-gameplay", c.args));
        EXPECT_EQ(Taken(), Lines{c.line});
        EXPECT_EQ(game_->Scenarios().Sandbox() != 0, c.sandbox) << c.line;
        EXPECT_EQ(game_->Scenarios().SelectedScenario(), c.index) << c.line;
        EXPECT_EQ(BootedScenarioNumber(), c.booted) << c.line;
        EXPECT_EQ(game_->NextState(), game_->State(game::kStateLoadGame)) << c.line;
        EXPECT_EQ(SettledFrames(), 0);
    }
    // The last case above left the booted number at 1, so the 0 expected below shows that a
    // refused boot clears it too.
    EXPECT_TRUE(BootCommand("boot-gameplay", {"last"}));
    EXPECT_EQ(Taken(), Lines{"autotest: FAILED no saved slot"});
    EXPECT_EQ(BootedScenarioNumber(), 0);
}

TEST_F(HarnessGame, NextStateTakesExactlyOneIndexOfTheSevenStates) {
    // An empty state marks a refusal: out of range, no argument or too many. Numbers are cut to
    // whole ones, so "1.9" gives 1, and text that is no number reads as 0, which is a valid index.
    const struct {
        std::vector<std::string> args;
        std::optional<std::int32_t> state;
    } cases[] = {
        {{"7"}, std::nullopt}, {{"-1"}, std::nullopt}, {{}, std::nullopt},   {{"1", "2"}, std::nullopt},
        {{"6"}, 6},            {{"1.9"}, 1},           {{"word"}, 0},       {{"5"}, 5},
    };
    for (const auto& c : cases) {
        // Making both states equal removes the request of the previous case without running a
        // frame. After a refusal the two must still be equal, which shows that nothing was
        // requested.
        game_->nextState = game_->currentState;
        EXPECT_TRUE(BootCommand("next-state", c.args));
        const Lines lines = Taken();
        if (c.state) {
            EXPECT_EQ(lines, Lines{"autotest: next-state " + std::to_string(*c.state)});
            EXPECT_EQ(game_->NextState(), game_->State(*c.state));
        } else {
            EXPECT_EQ(lines, Lines{"autotest: FAILED next-state (needs a game and one state index 0..6)"});
            EXPECT_EQ(game_->NextState(), game_->CurrentState());
        }
    }
}

TEST_F(HarnessGame, SettledGameplayNeedsTheInGameStateAWorldAndNoPendingChange) {
    BootIslandOne();
    const std::int32_t settled = SettledFrames();
    Frame();
    EXPECT_EQ(SettledFrames(), settled + 1);
    game_->SetNextState(game::kStateMainMenu);
    // Only the tick runs here, without the update. A full frame would carry out the change, and
    // the test wants the count while the change is still waiting.
    HarnessFrameTick();
    EXPECT_EQ(SettledFrames(), 0) << "a state change is pending";
}

TEST_F(HarnessGame, StepMovesTheGameClockByItsStepsWithoutDrawing) {
    BootIslandOne();
    // With no fixed step set, "step" falls back to 1/60 s, the 0.0166667 in the expected line. The
    // 0 is also what must be restored afterwards.
    SetFixedDt(0.0);
    world::World& world = *game::GetWorld();
    // The expected sum below has 1.0 as its speed factor, so another speed on arrival would make
    // it meaningless.
    ASSERT_EQ(world.clock.speed, 1.0f);
    float expected = world.clock.game_time;
    const std::uint64_t frames = AutotestFrameCount();
    const Lines lines = Dispatch("step", {"100"});
    // The sum is built the way the clock builds it, rounded to float after each of the 100 steps.
    // Adding 100/60 in one go could differ in the last bits, and the comparison is exact.
    for (int i = 0; i < 100; ++i) {
        expected = static_cast<float>(static_cast<double>(expected) + static_cast<double>(1.0f * (1.0f / 60.0f)));
    }
    EXPECT_EQ(world.clock.game_time, expected);
    EXPECT_EQ(AutotestFrameCount(), frames + 100);
    EXPECT_EQ(GetFixedDt(), 0.0) << "the step's dt is put back";
    EXPECT_TRUE(test::Run().stepped);
    // The timings at the end of both lines change from run to run, so the lines are compared only
    // up to the first measured value.
    ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
    EXPECT_TRUE(lines[0].starts_with("autotest: step steps=100 dt=0.0166667 game-dt=0.0166667 game-seconds=1.66667 "
                                     "renders=0 ms="))
        << lines[0];
    EXPECT_TRUE(lines[1].starts_with("autotest: step breakdown on-frame=")) << lines[1];
}

TEST_F(HarnessGame, LargeStepsWarnAndTheSpeedFactorScalesTheGameStep) {
    BootIslandOne();
    Lines lines = Dispatch("step", {"10", "0.5"});
    // The warning is a third line after the two normal ones. It depends on the game step per
    // frame, here 0.5 s, which is above the limit of 0.25 s.
    ASSERT_EQ(lines.size(), 3u) << ::testing::PrintToString(lines);
    EXPECT_TRUE(lines[0].starts_with("autotest: step steps=10 dt=0.5 game-dt=0.5 game-seconds=5 renders=0 ")) << lines[0];
    EXPECT_EQ(lines[2],
              "autotest: step WARNING game-dt 0.5 s per frame is above 0.25 s: guests and event timers no longer "
              "behave like play (docs/testing/determinism.md)");
    EXPECT_EQ(Dispatch("speed", {"2.5"}), Lines{"autotest: speed speed=2.5"});
    EXPECT_EQ(game::GetWorld()->clock.speed, 2.5f);
    // The game step is dt times the speed of 2.5, but it goes no higher than 4 s per frame. So
    // 0.05 gives 0.125 and two steps give 0.25 s; 1 gives 2.5 and 5 s; 2 would give 5 but is held
    // at 4, which makes 8 s.
    const struct {
        const char* dt;
        const char* head;
    } cases[] = {
        {"0.05", "autotest: step steps=2 dt=0.05 game-dt=0.125 game-seconds=0.25 "},
        {"1", "autotest: step steps=2 dt=1 game-dt=2.5 game-seconds=5 "},
        {"2", "autotest: step steps=2 dt=2 game-dt=4 game-seconds=8 "},
    };
    for (const auto& c : cases) {
        lines = Dispatch("step", {"2", c.dt});
        ASSERT_FALSE(lines.empty());
        EXPECT_TRUE(lines[0].starts_with(c.head)) << lines[0];
    }
    // A count of zero is refused, and the message shows the dt that would have been used: the
    // fixture's 1/30 s, as none was given. The next check refuses a dt of zero in the same way.
    EXPECT_EQ(Dispatch("step", {"0"}),
              Lines{"autotest: FAILED step 0 0.0333333 (needs a game state and positive count/dt)"});
    EXPECT_EQ(Dispatch("step", {"5", "0"}), Lines{"autotest: FAILED step 5 0 (needs a game state and positive count/dt)"});
}

TEST_F(HarnessGame, StepDrawsForAStateChange) {
    BootIslandOne();
    game_->SetNextState(game::kStateMainMenu);
    // Three steps but one render: the pending change accounts for the single draw, and the other
    // steps go without one.
    const Lines lines = Dispatch("step", {"3"});
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find(" renders=1 "), std::string::npos) << lines[0];
    EXPECT_EQ(game_->StateIndex(), game::kStateMainMenu);
}

TEST_F(HarnessGame, SpeedLevelsComeFromTheSpeedTable) {
    BootIslandOne();
    // A level outside the table and a wrong number of arguments get different messages. The level
    // must be 0, 1 or 2, and level 2 stands for a speed of 8.
    EXPECT_EQ(Dispatch("speed-level", {"3"}), Lines{"autotest: FAILED speed-level 3 (valid: 0..2)"});
    EXPECT_EQ(Dispatch("speed-level", {"-1"}), Lines{"autotest: FAILED speed-level -1 (valid: 0..2)"});
    EXPECT_EQ(Dispatch("speed-level", {"1", "2"}), Lines{"autotest: FAILED speed-level (needs a world and one argument)"});
    EXPECT_EQ(Dispatch("speed-level", {"2"}), Lines{"autotest: speed-level level=2 speed=8"});
    EXPECT_EQ(game::GetWorld()->clock.speed_level, 2);
    EXPECT_EQ(Dispatch("speed", {}), Lines{"autotest: FAILED speed (needs a world and one argument)"});
}

TEST_F(HarnessGame, WorldScriptChangeLooksTheStateUp) {
    BootIslandOne();
    world::World& world = *game::GetWorld();
    const world::WorldScript* script = world.script();
    ASSERT_NE(script, nullptr);
    ASSERT_GT(script->state_count, 0);
    // The last state has the highest valid index, so the name must be searched through the whole
    // list to find it.
    const std::int32_t last = script->state_count - 1;
    const std::string name = script->names[static_cast<std::size_t>(last)];
    EXPECT_EQ(Dispatch("world-script-change", {name}),
              Lines{"autotest: PASS world-script-change " + name + " state=" + std::to_string(last)});
    // The command posts a message and does not set the state itself, so the world needs frames to
    // receive it before the state is checked.
    for (int i = 0; i < 3; ++i) {
        Frame();
    }
    EXPECT_EQ(script->current_state, last) << "the change-state message reached the world";
    const std::int32_t before = script->current_state;
    // An unknown name is looked up as -1. The frame that follows would deliver a message if one
    // had been posted, so the unchanged state shows that none was.
    EXPECT_EQ(Dispatch("world-script-change", {"NO_SUCH_STATE"}),
              Lines{"autotest: FAILED world-script-change NO_SUCH_STATE state=-1"});
    Frame();
    EXPECT_EQ(script->current_state, before) << "nothing was posted for an unknown name";
    EXPECT_EQ(Dispatch("world-script-change", {}),
              Lines{"autotest: FAILED world-script-change (needs a world and one state name)"});
}

// ---- The probe rows against the fields they name.

using Expected = std::optional<double>;

// The counts are kept as a pair, and the row shows both together: {31, 1} reads as 32.
double PairSum(const world::GenderCounts& counts) { return static_cast<double>(counts[0] + counts[1]); }

// The value each row must read, from the owners' own accessors.
std::map<std::string, Expected> ExpectedRows() {
    std::map<std::string, Expected> rows;
    const world::World* world = game::GetWorld();
    // The reader runs only when there is a world; otherwise the row has no value. The helpers for
    // the manager, the view, the renderer and the settings follow the same pattern, each with its
    // own owner.
    const auto w = [world](auto read) -> Expected {
        return world != nullptr ? Expected(static_cast<double>(read(*world))) : std::nullopt;
    };
    rows["hour"] = w([](const world::World& x) { return x.clock.day_time; });
    rows["day"] = w([](const world::World& x) { return x.clock.game_day; });
    rows["game-seconds"] = w([](const world::World& x) { return x.clock.game_time; });
    rows["speed"] = w([](const world::World& x) { return x.clock.speed; });
    rows["speed-level"] = w([](const world::World& x) { return x.clock.speed_level; });
    rows["paused"] = w([](const world::World& x) { return x.clock.paused ? 1 : 0; });
    rows["forced-paused"] = w([](const world::World& x) { return x.clock.forced_paused ? 1 : 0; });
    rows["power-demand-all"] = w([](const world::World& x) { return x.power.power_use; });
    rows["power-capacity"] = w([](const world::World& x) { return x.power.max_power; });
    rows["power-output"] = w([](const world::World& x) { return x.power.current_power; });
    rows["power-demand"] = w([](const world::World& x) { return x.power.power_demand; });
    rows["income-today"] = w([](const world::World& x) { return x.finances.income_today; });
    rows["demolish-income-today"] = w([](const world::World& x) { return x.finances.demolition_income_today; });
    rows["costs-today"] = w([](const world::World& x) { return x.finances.costs_today; });
    rows["scenery-costs-today"] = w([](const world::World& x) { return x.finances.scenery_cost_today; });
    rows["cash"] = w([](const world::World& x) { return x.player()->cash; });
    rows["guests-arrived-total"] = w([](const world::World& x) { return PairSum(x.statistics.total_guest_arrivals); });
    rows["guests-departed-total"] =
        w([](const world::World& x) { return PairSum(x.statistics.total_guest_departures); });
    rows["guests-departed-today"] =
        w([](const world::World& x) { return PairSum(x.statistics.today_guest_departures); });
    rows["guests-unhappy-departed-total"] =
        w([](const world::World& x) { return PairSum(x.statistics.total_unhappy_departures); });
    for (int i = 0; i < 3; ++i) {
        rows["scenario-objective" + std::to_string(i)] =
            w([i](const world::World& x) { return static_cast<std::uint32_t>(x.objective_status[i]); });
    }
    rows["build-tree-missing"] = w([](const world::World& x) { return x.statistics.buildings_left_to_build; });
    // Two kinds of absence differ here: without a world the row has no value, while a world
    // without a script reads -1.
    rows["world-script-state"] = w([](const world::World& x) {
        return x.script() == nullptr ? -1.0 : static_cast<double>(x.script()->current_state);
    });
    const object::Manager* manager = game::GetObjectManager();
    const auto m = [manager](auto read) -> Expected {
        return manager != nullptr ? Expected(static_cast<double>(read(*manager))) : std::nullopt;
    };
    rows["buildings"] = m([](const object::Manager& x) { return x.buildings().size(); });
    rows["guests"] = m([](const object::Manager& x) { return x.guests().size(); });
    rows["guests-without-place"] = m([](const object::Manager& x) {
        int n = 0;
        for (const object::Base* guest : x.guests()) {
            // A guest counts as without a place when its current index is -1.
            n += guest::AsGuest(guest)->current == -1 ? 1 : 0;
        }
        return n;
    });
    render::MapView* view = game::GetMapView();
    const auto v = [view](auto read) -> Expected {
        return view != nullptr ? Expected(static_cast<double>(read(*view))) : std::nullopt;
    };
    rows["camera-x"] = v([](const render::MapView& x) { return x.camera.camera_x; });
    rows["camera-y"] = v([](const render::MapView& x) { return x.camera.camera_y; });
    rows["camera-fx"] = v([](const render::MapView& x) { return x.camera.exact_x; });
    rows["camera-fy"] = v([](const render::MapView& x) { return x.camera.exact_y; });
    rows["camera-locked"] = v([](const render::MapView& x) { return x.camera.locked != 0 ? 1 : 0; });
    rows["camera-moving"] = v([](const render::MapView& x) { return x.camera.moving != 0 ? 1 : 0; });
    rows["guests-drawn"] = v([](const render::MapView& x) { return x.guests_drawn; });
    const render::Renderer* renderer = game::GetRenderer();
    // The share can be worked out only with a view, a grid and a renderer together, so the row
    // stays empty if one of them is absent.
    rows["sea-share"] = view != nullptr && game::GameContext::Get().grid != nullptr && renderer != nullptr
                            ? Expected(view->VisibleSeaShare())
                            : std::nullopt;
    // The size checks matter as well as the built flag: the block lookup below divides by the
    // number of columns, and there is nothing to hash in a cache without blocks.
    const bool cache_up = view != nullptr && view->cache().built() && view->cache().columns() > 0 &&
                          view->cache().rows() > 0 && view->cache().block_size() > 0;
    if (cache_up) {
        const render::MapBlockCache& cache = view->cache();
        std::uint32_t built = 0;
        // Blocks are numbered row by row, and the callback turns a number back into column and
        // row. With 8 columns, block 19 is column 3 in row 2. The call also fills in how many
        // blocks it found built, which the "map-blocks" row needs afterwards.
        const std::uint32_t h = HashBlocks(
            cache.columns() * cache.rows(), cache.block_size(),
            [&cache](std::int32_t i) -> const std::uint32_t* {
                return cache.BlockCells(i % cache.columns(), i / cache.columns());
            },
            true, built);
        rows["map-hash"] = h;
        // The two halves come from the same 32-bit hash: 0x12345678 gives 0x5678 as the low half
        // and 0x1234 as the high half.
        rows["map-hash-lo"] = h & 0xFFFF;
        rows["map-hash-hi"] = h >> 16;
        rows["map-blocks"] = built;
    } else {
        rows["map-hash"] = rows["map-hash-lo"] = rows["map-hash-hi"] = rows["map-blocks"] = std::nullopt;
    }
    // The queue length needs only a built cache, without the size checks that the hash rows need.
    rows["rebuild-queue"] = view != nullptr && view->cache().built()
                                ? Expected(static_cast<double>(view->cache().RebuildQueueLength()))
                                : std::nullopt;
    const auto r = [renderer](auto read) -> Expected {
        return renderer != nullptr ? Expected(static_cast<double>(read(*renderer))) : std::nullopt;
    };
    rows["render-width"] = r([](const render::Renderer& x) { return x.width; });
    rows["render-height"] = r([](const render::Renderer& x) { return x.height; });
    rows["zoom-level"] = r([](const render::Renderer& x) { return x.zoomLevel; });
    std::uint32_t bytes = 0;
    const bool loaded = world::WorldScript::LastLoadResult(bytes);
    const render::WorldFadeSample fade = render::LastWorldFadeSample();
    // The row has a value only when a script was loaded and a valid fade sample exists, and that
    // value must then be exactly 0. The byte count below always has a value, with -1 for no load.
    rows["world-load-fade-error"] = loaded && fade.valid ? Expected(0.0) : std::nullopt;
    rows["world-script-bytes"] = loaded ? static_cast<double>(bytes) : -1.0;
    const game::Game* game = game::GameContext::Get().game;
    // Without a game this row still answers, with -1, while the other rows read from the game have
    // no value then.
    rows["state"] = game != nullptr ? game->StateIndex() : -1;
    rows["gui-pending"] = game != nullptr ? Expected(game->screenRebuildRequested != 0 ? 1 : 0) : std::nullopt;
    rows["sandbox"] = game != nullptr ? Expected(game->scenarios.Sandbox()) : std::nullopt;
    rows["frame-dt"] = game != nullptr ? Expected(game->clock.delta) : std::nullopt;
    const foundation::Settings* settings = game::GetSettings();
    const auto s = [settings](auto read) -> Expected {
        return settings != nullptr ? Expected(static_cast<double>(read(*settings))) : std::nullopt;
    };
    rows["settings-language"] = s([](const foundation::Settings& x) { return x.StoredLanguage; });
    rows["settings-shown-language"] = s([](const foundation::Settings& x) { return x.LanguageInUse; });
    rows["settings-music-volume"] = s([](const foundation::Settings& x) { return x.MusicVolume; });
    rows["settings-effects-volume"] = s([](const foundation::Settings& x) { return x.EffectsVolume; });
    rows["settings-video-flags"] = s([](const foundation::Settings& x) {
        // Four switches are packed into one number as 1, 2, 4 and 8. The first three on and the
        // last off give 7, and switching the last one on gives 15.
        return x.NudgeScroll + 2 * x.SeaEffects + 4 * x.LightEffects + 8 * x.Keyline;
    });
    const audio::SoundSystem* sound = game::GetSoundSystem();
    rows["sound-music-volume"] = sound != nullptr ? Expected(sound->GetMusicVolume()) : std::nullopt;
    rows["sound-effects-scale"] = sound != nullptr ? Expected(sound->GetEffectsVolume()) : std::nullopt;
    rows["sound-max-distance"] = sound != nullptr ? Expected(sound->MaximumDistance()) : std::nullopt;
    const weather::Weather* weather = game::GetWeather();
    rows["weather-manual"] = weather != nullptr ? Expected(weather->manual ? 1 : 0) : std::nullopt;
    rows["weather-manual-col"] = weather != nullptr ? Expected(weather->manual_colour) : std::nullopt;
    for (const char* movie : {"player", "complete", "skipped", "frames", "seconds", "duration", "audio", "audio-clock",
                              "audio-seconds", "audio-open", "destructed"}) {
        rows[std::string("intro-movie-") + movie] = 0.0;  // no movie runs headless
    }
    // The frame and draw counters are read as they stand now, so no frame may run between building
    // this map and reading the probes.
    rows["frames"] = static_cast<double>(AutotestFrameCount());
    rows["rand-calls"] = static_cast<double>(ScriptRandState().draws);
    rows["world-hash-checkpoints"] = rows["world-hash-deferred"] = rows["world-hash-pending"] = 0.0;
    return rows;
}

void ExpectEveryRowReadsItsField() {
    const std::map<std::string, Expected> expected = ExpectedRows();
    // Equal sizes together with the lookup of each name below catch a mismatch in both directions:
    // a row missing here and a row that exists only here.
    ASSERT_EQ(expected.size(), ProbeNames().size()) << "the test names every row";
    EXPECT_EQ(Probes().size(), ProbeNames().size()) << "every row has its reader";
    for (const std::string_view name : ProbeNames()) {
        const auto found = expected.find(std::string(name));
        ASSERT_NE(found, expected.end()) << name;
        // An unlikely start value shows up a reader that claims success without writing a result,
        // since the comparison below would then fail.
        double value = -12345.0;
        const bool has = ReadProbe(name, value);
        EXPECT_EQ(has, found->second.has_value()) << name;
        if (has && found->second) {
            // Exact equality is meant: both sides read the same stored number and widen it to
            // double, with no rounding in between.
            EXPECT_EQ(value, *found->second) << name;
        }
    }
}

// Distinct values in the fields that the world, view, weather and settings
// rows read, so that two rows swapped would show.
void MarkFields() {
    world::World& world = *game::GetWorld();
    // The two pause flags get opposite values, so that reading one in place of the other gives a
    // wrong result.
    world.clock.paused = true;
    world.clock.forced_paused = false;
    // The values are filled in by member order: use, maximum, current, demand. Changing the order
    // of the members would move them to other rows. The numbers chosen here are exact in binary,
    // so they survive the step from float to double unchanged.
    world.power = {11.5f, 12.5f, 13.5f, 14.5f};
    world.finances.income_today = 21.25f;
    world.finances.demolition_income_today = 22.25f;
    world.finances.costs_today = 23.25f;
    world.finances.scenery_cost_today = 24.25f;
    // The four pairs add up to 32, 34, 36 and 38, so the sums differ from each other and from
    // their single parts.
    world.statistics.total_guest_arrivals = {31, 1};
    world.statistics.total_guest_departures = {32, 2};
    world.statistics.today_guest_departures = {33, 3};
    world.statistics.total_unhappy_departures = {34, 4};
    // The -1 sits in the third place to test the unsigned reading of that row. The fourth value
    // belongs to no row, as only three objectives have one.
    world.objective_status = {41, 42, -1, 44};
    world.statistics.buildings_left_to_build = 51;
    world.player()->cash = 60061.5f;
    render::MapView& view = *game::GetMapView();
    view.camera.camera_x = 71;
    view.camera.camera_y = 72;
    view.camera.exact_x = 73.5f;
    view.camera.exact_y = 74.5f;
    view.camera.locked = 1;
    view.camera.moving = 0;
    view.guests_drawn = 75;
    game::GetWeather()->manual = true;
    game::GetWeather()->manual_colour = 0xFF102030u;
    game::GetSettings()->Keyline = 1;
    game::GetSettings()->MusicVolume = 0.25f;
}

TEST_F(HarnessGame, EveryRowInTheMainMenuReadsItsField) {
    ToMainMenu();
    ExpectEveryRowReadsItsField();
    double value = 0;
    ASSERT_TRUE(ReadProbe("state", value));
    // The literal pins the number that scripts see for the main menu, apart from the comparison
    // with the game's own index.
    EXPECT_EQ(value, 1);
    ASSERT_TRUE(ReadProbe("world-script-bytes", value));
    EXPECT_EQ(value, -1) << "no world script loaded yet in this process";
    // These rows have no value without a world, view or load, so the probe must return false and
    // not some default number.
    for (const char* name : {"hour", "cash", "world-script-state", "camera-x", "map-hash", "world-load-fade-error"}) {
        EXPECT_FALSE(ReadProbe(name, value)) << name;
    }
    ASSERT_TRUE(ReadProbe("settings-video-flags", value));
    EXPECT_EQ(value, 7) << "the settings' defaults";
}

TEST_F(HarnessGame, EveryRowOnIslandOneReadsItsField) {
    BootIslandOne();
    Frame();
    ExpectEveryRowReadsItsField();
    // No frame may come between marking and checking, because an update could overwrite the marked
    // fields. The check before this one has already compared the rows with the values of the
    // running island.
    MarkFields();
    ExpectEveryRowReadsItsField();
    // These are plain literals, not values from ExpectedRows, so an error made both there and in
    // the probe still shows. For example, arrivals are 31 + 1 = 32, the objective of -1 reads
    // 4294967295, and the colour 0xFF102030 reads 4279246896.
    const struct {
        const char* name;
        double value;
    } marked[] = {
        {"paused", 1},           {"power-demand-all", 11.5},   {"power-capacity", 12.5},
        {"power-output", 13.5},  {"power-demand", 14.5},       {"demolish-income-today", 22.25},
        {"cash", 60061.5},       {"guests-arrived-total", 32}, {"guests-unhappy-departed-total", 38},
        {"scenario-objective2", 4294967295.0},                  {"camera-fy", 74.5},
        {"settings-video-flags", 15}, {"weather-manual-col", 4279246896.0}, {"state", 0},
        {"world-load-fade-error", 0},
    };
    double bytes = 0;
    ASSERT_TRUE(ReadProbe("world-script-bytes", bytes));
    EXPECT_GT(bytes, 0) << "island s1 loaded its world script";
    double blocks = 0;
    ASSERT_TRUE(ReadProbe("map-blocks", blocks));
    EXPECT_GT(blocks, 0) << "the view around the camera is built";
    for (const auto& row : marked) {
        double value = 0;
        ASSERT_TRUE(ReadProbe(row.name, value)) << row.name;
        EXPECT_EQ(value, row.value) << row.name;
    }
}

// The platform probes of the camera and the audio output read their
// sources: the map view's scroll velocity, the world's right-drag flag and
// the audio layer's suspension mark; without a world the camera names are
// not answered.
TEST_F(HarnessGame, CameraAndAudioProbesReadTheirSources) {
    ToMainMenu();
    double value = 0;
    for (const char* name : {"camera-vx", "camera-vy", "camera-speed", "camera-drag"}) {
        EXPECT_FALSE(ReadProbe(name, value)) << name << " without a world";
    }
    BootIslandOne();
    render::MapView* view = game::GetMapView();
    ASSERT_NE(view, nullptr);
    // The two velocities have different signs and sizes. The speed row adds their absolute values,
    // 3.5 + 4.25 = 7.75; the length of the vector would be about 5.5.
    view->camera.velocity_x = 3.5f;
    view->camera.velocity_y = -4.25f;
    game::GetWorld()->view_controls.right_drag = true;
    const struct {
        const char* name;
        double value;
    } rows[] = {{"camera-vx", 3.5}, {"camera-vy", -4.25}, {"camera-speed", 7.75}, {"camera-drag", 1}};
    for (const auto& row : rows) {
        // Resetting the value keeps the result of the previous row from passing for this one.
        value = -1;
        ASSERT_TRUE(ReadProbe(row.name, value)) << row.name;
        EXPECT_EQ(value, row.value) << row.name;
    }
    // The flag is read in both positions, so a row that answers 1 all the time would fail.
    game::GetWorld()->view_controls.right_drag = false;
    ASSERT_TRUE(ReadProbe("camera-drag", value));
    EXPECT_EQ(value, 0);
    ASSERT_TRUE(ReadProbe("audio-suspended", value));
    EXPECT_EQ(value, 0);
    audio::NoteAudioSuspended();
    ASSERT_TRUE(ReadProbe("audio-suspended", value));
    EXPECT_EQ(value, 1) << "while a long frame is marked";
    // This also takes the mark away again, so it does not stay set after the test.
    audio::NoteAudioResumed();
    ASSERT_TRUE(ReadProbe("audio-suspended", value));
    EXPECT_EQ(value, 0);
}

// The serial save demands settled gameplay: a screen switch that waits for
// the next draw refuses it, and nothing is written.
TEST_F(HarnessGame, SerialSaveWaitsForAPendingScreenSwitch) {
    BootIslandOne();
    game_->RequestScreenRebuild();
    // The refusal must come from the pending rebuild alone, because the island has already
    // settled. The load that follows finds no save, which shows that the refused command left none
    // behind.
    EXPECT_EQ(Dispatch("serial-save", {}), Lines{"autotest: FAILED serial save-needs-settled-world"});
    EXPECT_EQ(Dispatch("serial-load", {}), Lines{"autotest: FAILED serial load-needs-save"})
        << "no serial slot was taken";
    // The draw carries out the rebuild and clears the request. The same command then succeeds,
    // with nothing else changed in between.
    game_->Draw();
    ASSERT_EQ(game_->screenRebuildRequested, 0);
    EXPECT_EQ(Dispatch("serial-save", {}), Lines{"autotest: PASS serial world-save-nonempty"});
    (void)Dispatch("serial-cleanup", {});
}

// The managers fixture ends where its stage cannot be placed (this pack has
// no "STAGE"): the report follows and the weather is left as it was.
TEST_F(HarnessGame, ManagersFixtureLeavesTheWeatherAloneWithoutItsStage) {
    BootIslandOne();
    const weather::Weather* w = game::GetWorld()->weather();
    ASSERT_NE(w, nullptr);
    // Both values are copied before the command, since the pointer shows the live weather and
    // could not reveal a change afterwards.
    const std::uint32_t state = w->state;
    const float strike_time = w->strike_time;
    // If the island already had a thunderstorm, an unchanged state would prove nothing about the
    // command.
    ASSERT_NE(state, weather::kThunderstorm) << "the island starts in other weather";
    const Lines lines = Dispatch("managers-fixture", {"job"});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "autotest: FAILED spawn-building no such name STAGE");
    EXPECT_EQ(lines[1].rfind("autotest: managers-state ", 0), 0u) << lines[1];
    EXPECT_EQ(w->state, state);
    EXPECT_EQ(w->strike_time, strike_time);
    EXPECT_FALSE(w->light_flash);
}

// The save and load commands on the live game core: "save-tdm" writes the
// same bytes twice with its object count, "load-slot" and the slot form of
// "boot-gameplay" mark the slot's list entry and ask for the main menu, from
// where the game comes back into the saved world; an unlisted slot marks
// nothing.
TEST_F(HarnessGame, SavedSlotsLoadBackThroughTheSlotCommands) {
    GiveLoadingScreens();
    BootIslandOne();
    const Lines first = Dispatch("save-tdm", {"savegames/save2.tdm.save"});
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].rfind("autotest: save-tdm savegames/save2.tdm.save objects=", 0), 0u) << first[0];
    const std::string bytes = ReadFileBytes("savegames/save2.tdm.save");
    // The same line means the same object count in both saves; the byte comparison then covers the
    // rest of the file. No frame runs between the two saves, so the world itself cannot have moved
    // on.
    EXPECT_EQ(Dispatch("save-tdm", {"savegames/save2.tdm.save"}), first);
    EXPECT_EQ(ReadFileBytes("savegames/save2.tdm.save"), bytes) << "the fixed save time";
    EXPECT_NE(bytes.find("\"saved_at\": 1790841600,"), std::string::npos);

    // The command is echoed before the slot is looked up, so a refused load logs two lines.
    // Afterwards no slot is marked and no state change is waiting.
    EXPECT_EQ(Dispatch("load-slot", {"7"}), (Lines{"autotest: load-slot 7", "autotest: FAILED save slot 7 not found"}));
    EXPECT_EQ(game_->loadSlot, -1);
    EXPECT_EQ(game_->NextState(), game_->CurrentState());

    for (const char* command : {"load-slot", "boot-gameplay"}) {
        EXPECT_EQ(Dispatch(command, {"2"}), Lines{"autotest: load-slot 2"}) << command;
        ASSERT_GE(game_->loadSlot, 0) << command;
        // The marked value is an index into the slot list, not the slot number, so the entry has
        // to be looked up to find number 2.
        EXPECT_EQ(game_->saveSlots.at(static_cast<std::size_t>(game_->loadSlot))->number, 2) << command;
        EXPECT_EQ(game_->NextState(), game_->State(game::kStateMainMenu)) << command;
        // The count must be back at 0 before the loop. Otherwise the frames of the old world would
        // satisfy it at once, and the loaded world would never be tested.
        EXPECT_EQ(SettledFrames(), 0) << command;
        for (int i = 0; i < 300 && SettledFrames() < 3; ++i) {
            Frame();
        }
        EXPECT_GE(SettledFrames(), 3) << command << ": the saved world never came back";
        // The mark is used up by the load. If it stayed, a later visit to the main menu could
        // start the load again.
        EXPECT_EQ(game_->loadSlot, -1) << command;
    }
}

// The object counts of "cleaning-report" and "repair-report" (which the
// object manager keeps) equal a walk of the objects on island 1: at first,
// after creations and deaths in the world's own pass, and in the world a
// save of it loads back into, before and after more creations.
class ServiceReports : public HarnessGame {
protected:
    // The counts of both reports, as a walk of the object lists finds them.
    static std::string Walked() {
        // The manager is fetched on each call and not kept, because the walk must read the objects
        // of the world that is current after a load.
        const object::Manager& manager = *game::GetObjectManager();
        std::int32_t kinds[3] = {};
        std::int32_t cleaners = 0;
        std::int32_t mechanics = 0;
        std::int32_t scenery = 0;
        std::int32_t waterable = 0;
        const auto count_kind = [&kinds](const object::Base& object) {
            const std::int32_t kind = world::CleaningJobKindOfObject(object);
            // A kind outside 0 to 2 adds nothing: kind 1 adds 1 to the second count, while kind -1
            // or 3 adds 0 to the first. This keeps the index inside the array without a separate
            // branch.
            kinds[kind >= 0 && kind < 3 ? kind : 0] += kind >= 0 && kind < 3 ? 1 : 0;
        };
        for (const object::Base* building : manager.buildings()) {
            count_kind(*building);
        }
        for (const object::Base* object : manager.others()) {
            if (object->type == object::kSceneryClass) {
                ++scenery;
                count_kind(*object);
                const building::Scenery* item = building::AsScenery(object);
                waterable += item != nullptr && item->definition->water != 0 ? 1 : 0;
            }
            cleaners += object->type == 11 ? 1 : 0;
            mechanics += object->type == 8 ? 1 : 0;
        }
        // The text must match the reports' own fields in name, order and spacing, as it is
        // compared as a whole with what Reported cuts out of the log.
        return "cleaners=" + std::to_string(cleaners) + " litter=" + std::to_string(kinds[0]) +
               " bins=" + std::to_string(kinds[1]) + " toilets=" + std::to_string(kinds[2]) +
               " | mechanics=" + std::to_string(mechanics) + " cleaners=" + std::to_string(cleaners) +
               " scenery=" + std::to_string(scenery) + " waterable=" + std::to_string(waterable);
    }

    // The same counts as the reports log them.
    std::string Reported() {
        // Cuts out the text between a known head and tail. From "autotest: cleaning-report t
        // cleaners=2 litter=1 bins=0 toilets=0 pending=..." it keeps "cleaners=2 litter=1 bins=0
        // toilets=0". The "t" in the head is the label passed to the command.
        const auto counts = [this](const char* name, const char* head, const char* tail) {
            const Lines lines = Dispatch(name, {"t"});
            if (lines.size() != 1 || lines[0].rfind(head, 0) != 0 ||
                lines[0].find(tail) == std::string::npos) {
                // A missing or odd report gives a text that no walk can produce, so the comparison
                // fails and prints the line that caused it.
                return std::string("no report: ") + (lines.empty() ? "" : lines[0]);
            }
            const std::size_t start = std::string_view(head).size();
            return lines[0].substr(start, lines[0].find(tail) - start);
        };
        return counts("cleaning-report", "autotest: cleaning-report t ", " pending=") + " | " +
               counts("repair-report", "autotest: repair-report t ", " pending_building=");
    }

    // Creates scenery named `name` of the first waterable kind at (column, 12).
    static void Create(const char* name, std::int32_t column) {
        world::World& world = *game::GetWorld();
        const std::vector<content::SceneryDefinition>& kinds = world.params()->scenery;
        // If no kind needs water, the first kind in the list is used, so the list must not be
        // empty.
        const auto waterable =
            std::find_if(kinds.begin(), kinds.end(), [](const auto& kind) { return kind.water != 0; });
        world::SceneryCreation payload;
        world::CopyCreationText(payload.type_key, sizeof payload.type_key,
                                (waterable != kinds.end() ? *waterable : kinds.front()).key);
        world::CopyCreationText(payload.name, sizeof payload.name, name);
        payload.column = column;
        payload.row = 12;
        ASSERT_NE(world.CreateObjectOfType(1, &payload), nullptr) << name;
    }

    // Marks the first `count` scenery objects named `name` for death; the
    // world's next pass removes them.
    static void Kill(const char* name, std::size_t count) {
        // Marking leaves the list as it is, so the loop can go on over it. The objects stay in
        // both counts until a frame runs.
        for (object::Base* object : game::GetObjectManager()->others()) {
            if (count > 0 && object->type == object::kSceneryClass &&
                std::string_view(object->name) == name) {
                object->waiting_for_death = true;
                --count;
            }
        }
        // The count has been reduced by one for each object marked, so anything above 0 means that
        // too few objects had this name.
        ASSERT_EQ(count, 0u) << name;
    }
};

TEST_F(ServiceReports, KeptCountsEqualAWalkThroughCreationsDeathsAndALoad) {
    GiveLoadingScreens();
    BootIslandOne();
    EXPECT_EQ(Reported(), Walked()) << "on arrival";
    // Litter goes to columns 20 and 22 and bins to 21 and 23, so each object stands on a tile of
    // its own and each name has two.
    for (std::int32_t i = 0; i < 4; ++i) {
        Create(i % 2 == 0 ? "Litter" : "Bin", 20 + i);
    }
    const std::string created = Walked();
    EXPECT_EQ(Reported(), created) << "after creations";
    Kill("Litter", 1);
    Kill("Bin", 1);
    Frame();
    // Without this check the next comparison could pass although the deaths had no effect at all.
    EXPECT_NE(Walked(), created) << "the world's pass removed them";
    EXPECT_EQ(Reported(), Walked()) << "after deaths";
    ASSERT_EQ(Dispatch("save-tdm", {"savegames/save2.tdm.save"}).size(), 1u);
    // This object is made after the save, so the loaded world must not contain it. A count carried
    // over from the old world would differ from the walk.
    Create("Litter", 30);
    ASSERT_EQ(Dispatch("load-slot", {"2"}), Lines{"autotest: load-slot 2"});
    for (int i = 0; i < 300 && SettledFrames() < 3; ++i) {
        Frame();
    }
    ASSERT_GE(SettledFrames(), 3) << "the saved world never came back";
    EXPECT_EQ(Reported(), Walked()) << "in the loaded world";
    // The counts must go on correctly from the loaded world, not just be right on arrival, so
    // creations and a death are repeated in it.
    Create("Bin", 31);
    Create("Litter", 32);
    Kill("Litter", 1);
    Frame();
    EXPECT_EQ(Reported(), Walked()) << "after creations and deaths in the loaded world";
}

}  // namespace
}  // namespace tdm::test
