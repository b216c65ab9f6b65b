// The world commands: the number readers and set-hour's game time against
// the python3 transcription of tests/fixtures/world_command_models.py; the
// building placer, the remembered ids, the staff probe family and the
// commands themselves on the headless fixture world (harness_pack.py), with
// the real staff and scenery classes where a command reads their fields.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "building/Scenery.h"
#include "harness/HarnessLog.h"
#include "harness/probes/ProbeRegistry.h"
#include "harness/runner/Dispatcher.h"
#include "harness/runner/Stepping.h"
#include "harness/world/ArgumentReaders.h"
#include "harness/world/WorldCommand.h"
#include "harness/world/WorldCommands_internal.h"
#include "content/WorldParams.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "render/Renderer.h"
#include "render/map/MapView.h"
#include "staff/StaffKinds.h"
#include "staff/support/StaffWorld.h"
#include "support/TestScale.h"
#include "ui/modes/PreviewGeometry.h"
#include "world/World.h"
#include "world/WorldCreation.h"
#include "world/support/HeadlessWorld.h"

namespace tdm::test {
namespace {

namespace wc = world_commands;

// Reads one model file from the directory the build names in TDM_WORLD_COMMAND_MODELS. parse
// throws on an unopened or malformed stream, so a lost model stops the test with an exception
// instead of giving it an empty case list.
nlohmann::json Model(const char* name) {
    std::ifstream in(std::string(TDM_WORLD_COMMAND_MODELS) + "/" + name);
    return nlohmann::json::parse(in);
}

// Keeps the refusal lines and their order. A test compares the result with an empty vector, so
// that gtest prints the refusals themselves when there are some.
std::vector<std::string> Failures(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        if (line.starts_with("autotest: FAILED")) {
            out.push_back(line);
        }
    }
    return out;
}

// ---- The readers.

TEST(WorldCommandReaders, IntAndFloatReadersMatchTheTranscription) {
    const nlohmann::json cases = Model("readers.json");
    // The number of cases is pinned, because a model file cut short would otherwise pass by
    // testing less.
    ASSERT_EQ(cases.size(), 30u);
    for (const nlohmann::json& c : cases) {
        const std::string text = c["text"];
        std::int32_t integer = 0;
        const bool int_ok = ParseIntToken(text, integer);
        EXPECT_EQ(int_ok, c["int_ok"].get<bool>()) << "int '" << text << "'";
        // The integer is compared only for accepted words; for a refused one the test asks nothing
        // of what is left in it.
        if (int_ok) {
            EXPECT_EQ(integer, c["int"].get<std::int32_t>()) << "int '" << text << "'";
        }
        float value = 0.0f;
        const bool float_ok = ParseFloatToken(text, value);
        EXPECT_EQ(float_ok, c["float_ok"].get<bool>()) << "float '" << text << "'";
        if (std::isfinite(value)) {  // the value is written even when the word fails
            // The comparison is on the bits, so one step of rounding fails it and -0.0 does not
            // pass for 0.0. Infinities and NaNs are left out by the test above.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(value), c["float_bits"].get<std::uint32_t>())
                << "float '" << text << "'";
        }
    }
}

// One 32-bit word carries either kind of value, and the dot in the text decides which. "3" gives
// the integer 3, while "1.5" gives the bits 0x3FC00000, which read as an integer are 1069547520.
TEST(WorldCommandReaders, SetvarWordsAreFloatBitsWithADotElseIntegers) {
    struct Case {
        const char* text;
        bool ok;
        std::int32_t word;
    };
    const Case cases[] = {
        {"1.5", true, std::bit_cast<std::int32_t>(1.5f)}, {"3", true, 3},
        {"1e3", false, 0},  // no ".", and not an integer
        {"-2", true, -2},   {"2.", true, std::bit_cast<std::int32_t>(2.0f)},
        {"1.5x", false, 0}, {"x", false, 0}, {"", false, 0},
    };
    for (const Case& c : cases) {
        const std::optional<std::int32_t> word = SetvarWord(c.text);
        EXPECT_EQ(word.has_value(), c.ok) << c.text;
        // A wrongly accepted or refused word has already failed above; asking for both here keeps
        // an empty optional from being read.
        if (word && c.ok) {
            EXPECT_EQ(*word, c.word) << c.text;
        }
    }
}

TEST(WorldCommandReaders, SetHourGameTimeMatchesTheFloat32Transcription) {
    const nlohmann::json cases = Model("set_hour.json");
    ASSERT_EQ(cases.size(), 40u);
    for (const nlohmann::json& c : cases) {
        // The hour is stored as bits in the model, so the function gets exactly the float that the
        // transcription used, with no decimal text in between.
        const float hour = std::bit_cast<float>(c["hour_bits"].get<std::uint32_t>());
        const float time = GameTimeOfHour(hour, c["day"].get<std::int32_t>(), c["length"].get<std::int32_t>());
        EXPECT_EQ(std::bit_cast<std::uint32_t>(time), c["time_bits"].get<std::uint32_t>())
            << "hour " << hour << " day " << c["day"] << " length " << c["length"];
    }
    // Day 3 of 600 units starts at 3 * 600 = 1800, and midnight must come out one float step above
    // it. Between 1024 and 2048 that step is 2^-13, about 0.000122. On day 0 the start is 0 and
    // the result stays exactly 0, without the step.
    const float midnight = GameTimeOfHour(0.0f, 3, 600);
    EXPECT_GT(midnight, 1800.0f);
    EXPECT_EQ(midnight, std::nextafter(1800.0f, 2000.0f));
    EXPECT_EQ(GameTimeOfHour(0.0f, 0, 600), 0.0f);
}

// ---- On the headless fixture world (recording objects of every class).

class HeadlessCommands : public ::testing::Test {
protected:
    // The remembered ids live outside the fixture and would survive from an earlier test, so they
    // are cleared before the world is built.
    void SetUp() override {
        ResetRememberedIds();
        world_ = &headless_.Build("sandbox1");
    }
    // Clears the ids again, since they name objects of a world that goes away with the fixture.
    void TearDown() override { ResetRememberedIds(); }

    world::testing::HeadlessWorld headless_;
    // Points into headless_, which owns the world; it is null until SetUp has built it.
    world::World* world_ = nullptr;
    // Constructed before SetUp runs, so it may already hold lines when a test body starts. The
    // tests drop them with a Take before they compare whole logs.
    CapturedLog log_;
};

TEST_F(HeadlessCommands, SpawnBuildingFoldsCaseChecksTheTileAndTheCapacity) {
    // The upper-case name must find the same building that "bar" finds further down; only the
    // lookup folds case.
    object::Base* bar = SpawnBuilding("BAR", 3, 4, 0);
    ASSERT_NE(bar, nullptr);
    EXPECT_STREQ(bar->name, "BAR") << "the payload keeps the name as written";
    EXPECT_EQ(LastBuildingId(), bar->id);
    const std::int32_t width = static_cast<std::int32_t>(world_->grid()->width());
    const std::int32_t height = static_cast<std::int32_t>(world_->grid()->height());
    struct Refused {
        const char* name;
        std::int32_t x;
        std::int32_t y;
        const char* line;
    };
    // A named string, because the table keeps only its c_str pointer, which must stay valid
    // through the loop. A name of 64 characters is refused as a bad argument, not as an unknown
    // building.
    const std::string long_name(64, 'b');
    // Width and height are the first column and row outside the grid. Five of the rows share one
    // message for bad arguments; the last passes those checks and fails in the lookup, so its line
    // carries the name.
    const Refused refused[] = {
        {"bar", width, 0, "autotest: FAILED spawn-building (world, name, coordinates or capacity)"},
        {"bar", 0, height, "autotest: FAILED spawn-building (world, name, coordinates or capacity)"},
        {"bar", -1, 0, "autotest: FAILED spawn-building (world, name, coordinates or capacity)"},
        {"", 0, 0, "autotest: FAILED spawn-building (world, name, coordinates or capacity)"},
        {long_name.c_str(), 0, 0, "autotest: FAILED spawn-building (world, name, coordinates or capacity)"},
        {"no_such_hut", 0, 0, "autotest: FAILED spawn-building no such name no_such_hut"},
    };
    (void)log_.Take();
    for (const Refused& r : refused) {
        EXPECT_EQ(SpawnBuilding(r.name, r.x, r.y, 0), nullptr) << r.name << " " << r.x;
        // Take also empties the log, so the comparison covers this refusal alone and shows that it
        // logged exactly one line.
        EXPECT_EQ(log_.Take(), std::vector<std::string>{r.line}) << r.name << " " << r.x;
        EXPECT_EQ(LastBuildingId(), bar->id) << "a refusal keeps the remembered id";
    }
    // The last column and row are still valid, which together with the refusals at width and
    // height fixes the bounds as 0 to size - 1.
    EXPECT_NE(SpawnBuilding("bar", width - 1, height - 1, 0), nullptr);
}

TEST_F(HeadlessCommands, FiveHundredBuildingsAreTheLimit) {
    // Fills up from whatever the world already holds. The bars share tile 1,1, so an occupied tile
    // is no ground for refusal here. The ASSERT matters: with an early refusal the count would
    // stop growing and the loop would not end.
    while (world_->objects()->buildings().size() < 500) {
        ASSERT_NE(SpawnBuilding("bar", 1, 1, 0), nullptr);
    }
    const std::int32_t last = LastBuildingId();
    (void)log_.Take();
    // With 500 buildings in the list the next one is refused, through the same line as a bad
    // coordinate, and the remembered id stays that of the last building made.
    EXPECT_EQ(SpawnBuilding("bar", 1, 1, 0), nullptr);
    EXPECT_EQ(log_.Take(),
              std::vector<std::string>{"autotest: FAILED spawn-building (world, name, coordinates or capacity)"});
    EXPECT_EQ(LastBuildingId(), last);
}

TEST_F(HeadlessCommands, RememberedIdsGoBackWithTheSettledCount) {
    ASSERT_NE(SpawnBuilding("bar", 2, 2, 0), nullptr);
    // No builder with id 7 is needed, since the setter just stores the number.
    wc::SetLastBuilderId(7);
    // Only the settled-frame count is reset here, and both ids must drop to -1 with it. Ids
    // remembered from one world would otherwise be used on the objects of the next.
    ResetSettledFrames();
    EXPECT_EQ(LastBuildingId(), -1);
    EXPECT_EQ(LastBuilderId(), -1);
}

TEST_F(HeadlessCommands, RemoveBuildingForgetsTheIdAndASecondCallFindsNothing) {
    object::Base* bar = SpawnBuilding("bar", 2, 2, 0);
    ASSERT_NE(bar, nullptr);
    const std::int32_t id = bar->id;
    (void)log_.Take();
    // Without arguments the command takes the remembered building id. Success clears that id,
    // which is why the second call looks for -1.
    EXPECT_TRUE(wc::RemoveBuilding({}));
    EXPECT_EQ(world_->objects()->FindById(id), nullptr);
    // Still true: the return value says that the arguments fit a form, and the failure itself is
    // told in the log. False is kept for arguments such as "12x" below.
    EXPECT_TRUE(wc::RemoveBuilding({}));
    EXPECT_EQ(log_.Take(), (std::vector<std::string>{
                               "autotest: remove-building id=" + std::to_string(id) + " constructionJobsDeleted=0",
                               "autotest: FAILED remove-building id=-1 not found"}));
    EXPECT_FALSE(wc::RemoveBuilding({"12x"})) << "12x is invalid arguments";
}

TEST_F(HeadlessCommands, StaffProbeNamesCountMembersInAState) {
    world::StaffCreation payload;
    world::CopyCreationText(payload.key, sizeof payload.key, "cleaner");
    // Two members end in state 2 and one in state 5, so the probes below can tell a count by state
    // from a count of the whole kind, which would be 3.
    for (std::uint32_t state : {2u, 2u, 5u}) {
        object::Base* member = world_->CreateObjectOfType(11, &payload);
        ASSERT_NE(member, nullptr);
        member->SetState(state);
    }
    struct Case {
        const char* name;
        bool answered;
        double value;
    };
    // A known kind with nobody in the state is answered with 0, as for staff-cleaner-3 and
    // staff-mechanic-2. A name that does not parse is not answered at all: no state, an empty
    // kind, or a state that is not plain digits, so "+2" is refused too.
    const Case cases[] = {
        {"staff-cleaner-2", true, 2.0}, {"staff-CLEANER-2", true, 2.0}, {"staff-Cleaner-5", true, 1.0},
        {"staff-cleaner-3", true, 0.0}, {"staff-mechanic-2", true, 0.0}, {"staff-cleaner", false, 0},
        {"staff--2", false, 0},         {"staff-cleaner-x", false, 0},   {"staff-janitor-2", false, 0},
        {"staff-cleaner-+2", false, 0}, {"staff-snootystaff-0", false, 0},
    };
    for (const Case& c : cases) {
        // Starts at -1, which no count can be, so a probe that claims an answer without writing
        // one is noticed.
        double value = -1.0;
        EXPECT_EQ(ReadStaffProbe(c.name, value), c.answered) << c.name;
        if (c.answered) {
            EXPECT_EQ(value, c.value) << c.name;
            // The same name must give the same value through the general probe lookup, which shows
            // that the staff family is registered there.
            double through_registry = -1.0;
            EXPECT_TRUE(ReadProbe(c.name, through_registry)) << c.name;
            EXPECT_EQ(through_registry, c.value) << c.name;
        }
    }
}

TEST_F(HeadlessCommands, ClockAndViewCommandsCheckTheirForms) {
    struct Case {
        // A plain function pointer, so that commands with the same signature can be driven from
        // one table.
        bool (*run)(const wc::Args&);
        wc::Args args;
        bool fits;
    };
    // These calls must return false, the answer for arguments that fit no form. For set-hour the
    // range is half open: 24 is refused, while 0 and 19.5 are accepted below.
    const Case cases[] = {
        {&wc::SetHour, {"24"}, false},  {&wc::SetHour, {"-1"}, false},  {&wc::SetHour, {"x"}, false},
        {&wc::SetHour, {}, false},      {&wc::Zoom, {"3"}, false},      {&wc::Zoom, {"+1"}, false},
        {&wc::WorldDarken, {"2"}, false}, {&wc::SetCash, {"inf"}, false}, {&wc::ForcePause, {}, false},
        {&wc::QueueBlocks, {"1", "2", "3"}, false}, {&wc::Camera, {"1"}, false},
        {&wc::LoungerStaleSeat, {"later"}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.run(c.args), c.fits) << (c.args.empty() ? std::string("()") : c.args[0]);
    }
    (void)log_.Take();
    // A day other than 0 is needed, as only then does midnight land above the start of the day and
    // not exactly on it.
    world_->clock.game_day = 3;
    ASSERT_TRUE(wc::SetHour({"0"}));
    EXPECT_EQ(world_->clock.game_time, GameTimeOfHour(0.0f, 3, world_->day_length));
    EXPECT_GT(world_->clock.game_time, 3.0f * static_cast<float>(world_->day_length));
    ASSERT_TRUE(wc::SetHour({"19.5"}));
    // The present, last and previous day time must move together. If one kept the old hour, code
    // that compares them would see the jump as time passing.
    EXPECT_EQ(world_->clock.day_time, 19.5f);
    EXPECT_EQ(world_->clock.last_day_time, 19.5f);
    EXPECT_EQ(world_->clock.previous_day_time, 19.5f);
    // A number other than 0 pauses. The word "x" is no number, yet it is not refused: it counts as
    // pause off and clears both flags.
    ASSERT_TRUE(wc::ForcePause({"2"}));
    EXPECT_TRUE(world_->clock.paused && world_->clock.forced_paused);
    ASSERT_TRUE(wc::ForcePause({"x"}));
    EXPECT_FALSE(world_->clock.paused || world_->clock.forced_paused);
    // Three arguments fit no form and gave false above. Four do fit, so the word "a" among them is
    // reported in the log and the call returns true.
    EXPECT_TRUE(wc::QueueBlocks({"1", "2", "3", "a"}));
    EXPECT_TRUE(wc::LoungerStaleSeat({"check"}));
    const std::vector<std::string> lines = log_.Take();
    const std::string length = std::to_string(world_->day_length);
    // The whole log is compared, so a command that logs twice or in another order fails as well.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "autotest: set-hour hour=0 dayLength=" + length,
                         "autotest: set-hour hour=19.5 dayLength=" + length,
                         "autotest: force-pause paused=1",
                         "autotest: force-pause paused=0",
                         "autotest: FAILED queue-blocks needs four integers",
                         "autotest: FAILED lounger-stale-seat check without setup",
                     }));
}

TEST_F(HeadlessCommands, EveryNameNeedsSettledGameplay) {
    // The order matters, since the log lines are matched to these names by index further down.
    const char* names[] = {"spawn-building", "remove-building", "set-cash", "set-hour", "spawn-guests",
                           "zoom", "camera", "spawn-builder", "spawn-staff", "spawn-performer",
                           "remove-staff", "remove-builder", "world-darken", "queue-blocks", "staff-list",
                           "staff-direct", "staff-direct-object", "staff-demolish-target", "staff-sack",
                           "staff-setvar", "building-setvar", "staff-gettext", "object-select", "force-pause",
                           "lounger-stale-seat"};
    (void)log_.Take();
    for (const char* name : names) {
        // The same two arguments go to commands of very different forms, and true comes back for
        // them all: the gameplay check runs before the arguments are looked at. A built headless
        // world does not count as settled gameplay.
        EXPECT_TRUE(WorldCommand(name, {"1", "2"})) << name;
    }
    const std::vector<std::string> lines = log_.Take();
    ASSERT_EQ(lines.size(), 25u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i], std::string("autotest: FAILED ") + names[i] + " requires settled gameplay (await gameplay)");
    }
    // Names match exactly and with case. A longer name or another capital gives false, the answer
    // for a name that is not a world command.
    EXPECT_FALSE(WorldCommand("spawn-buildings", {}));
    EXPECT_FALSE(WorldCommand("Spawn-building", {}));
    // Pins the place of the world commands in the handler table. Inserting a handler before index
    // 4 fails here.
    EXPECT_EQ(CommandHandlers()[4].owner, "WorldCommand");
    EXPECT_NE(CommandHandlers()[4].handler, nullptr);
}

// An object in the building list that is not a Building (a class table
// whose building factory makes something else) is never chosen, under every
// selector, and the command reports that no building matched.
TEST(BuildingSetvar, AnObjectOfTheBuildingListThatIsNoBuildingIsNeverSet) {
    ResetRememberedIds();
    world::testing::HeadlessWorld headless;
    world::World& world = headless.Build("sandbox1");
    CapturedLog log;
    object::Base* stand_in = world.objects()->Create("CAFE1", object::kBuildingClass);
    ASSERT_NE(stand_in, nullptr);
    ASSERT_EQ(world.objects()->buildings().size(), 1u);
    // Covers the choice by id and the three selector words, so a type check left out on one of
    // these paths is caught.
    const std::string selectors[] = {std::to_string(stand_in->id), "queue", "events", "beer"};
    for (const std::string& selector : selectors) {
        EXPECT_TRUE(wc::BuildingSetvar({"USER_REPAIR", "5", selector})) << selector;
    }
    const std::vector<std::string> lines = log.Take();
    // One line for each selector: no path may stay silent or report twice.
    ASSERT_EQ(lines.size(), std::size(selectors));
    for (const std::string& line : lines) {
        EXPECT_EQ(line, "autotest: FAILED building-setvar USER_REPAIR: no such building or bad value");
    }
}

// The lounger scenario on a real lounger: setup delivers the seat message
// from a walking guest, check reads the lounger again, and once the lounger
// is gone check says so instead of reading freed memory.
TEST(LoungerScenario, CheckFindsTheLoungerAgainAndReportsItGone) {
    ResetRememberedIds();
    world::testing::HeadlessWorld headless;
    building::InstallSceneryClass();  // in place of the recording scenery
    world::World& world = headless.Build("sandbox1");
    CapturedLog log;
    world::SceneryCreation lounger_payload;
    world::CopyCreationText(lounger_payload.type_key, sizeof lounger_payload.type_key, "lounger");
    world::CopyCreationText(lounger_payload.name, sizeof lounger_payload.name, "Lounger");
    lounger_payload.column = 20;
    lounger_payload.row = 20;
    object::Base* lounger = world.CreateObjectOfType(1, &lounger_payload);
    ASSERT_NE(lounger, nullptr);
    lounger->SetState(0);
    // The id is copied now, because the pointer must not be used once the lounger has been deleted
    // below.
    const std::int32_t lounger_id = lounger->id;
    // There is a lounger but no guest yet, so this first setup is refused; it accounts for the
    // first expected log line.
    EXPECT_TRUE(wc::LoungerStaleSeat({"setup"}));
    world::GuestCreation guest_payload;
    // The key comes from the loaded tables, so the guest type is sure to exist in them whatever
    // the pack calls it.
    world::CopyCreationText(guest_payload.key, sizeof guest_payload.key, content::WorldParams::Get()->guests[0].key);
    object::Base* guest = world.CreateObjectOfType(3, &guest_payload);
    ASSERT_NE(guest, nullptr);
    // Puts the guest into the walking state that setup looks for; the same call that failed before
    // succeeds after this.
    guest->SetState(13);
    EXPECT_TRUE(wc::LoungerStaleSeat({"setup"}));
    EXPECT_TRUE(wc::LoungerStaleSeat({"check"}));
    // Deletion takes two steps: the flag marks the lounger, and ProcessDeletedObjects removes it.
    // The lookup by id then confirms that it is gone before check runs again.
    lounger->waiting_for_death = true;
    world.ProcessDeletedObjects();
    ASSERT_EQ(world.objects()->FindById(lounger_id), nullptr);
    EXPECT_TRUE(wc::LoungerStaleSeat({"check"}));
    const std::vector<std::string> lines = log.Take();
    const std::string ids = "lounger=" + std::to_string(lounger_id) + " guest=" + std::to_string(guest->id);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "autotest: FAILED lounger-stale-seat setup: no free lounger or walking guest");
    // Setup and check must print the same seat data, so one string serves both lines; a difference
    // would mean that check read something else than setup left behind.
    const std::string seated = " seated=1 seat0=" + std::to_string(guest->id) + " state=4";
    EXPECT_EQ(lines[1], "autotest: lounger-stale-seat setup " + ids + seated);
    EXPECT_EQ(lines[2], "autotest: lounger-stale-seat check " + ids + seated);
    EXPECT_EQ(lines[3], "autotest: FAILED lounger-stale-seat check: lounger " + std::to_string(lounger_id) + " gone");
}

// The dozer's target on real scenery: the first item the player may remove
// that stands on its tile, and a window point that the modes' pointer rule
// turns into that tile; gone items no longer count.
TEST(SceneryTargetCommand, LogsTheFirstRemovableItemAndAWindowPointOnItsTile) {
    world::testing::HeadlessWorld headless;
    building::InstallSceneryClass();
    world::World& world = headless.Build("sandbox1");
    CapturedLog log;
    // The world exists but no map view has been constructed, and the command needs both.
    EXPECT_TRUE(wc::SceneryTarget({}));
    EXPECT_EQ(log.Take(), std::vector<std::string>{"autotest: FAILED scenery-target needs a world and a map view"});

    render::Renderer renderer;
    renderer.Construct(nullptr, 800, 600, 1);
    render::MapView view;
    view.Construct(&renderer, "");
    // Moves the camera so that tile 30,30 falls at window point 400,250, inside the 800 by 600
    // window. The items placed around it are then on screen, and a window point can be found for
    // them.
    const render::IntPair centre = view.TileToScreen(30, 30);
    view.camera.camera_x = centre.x - 400;
    view.camera.camera_y = centre.y - 250;
    // The first item may not be removed and the other two may. The expected answer is therefore
    // the second item with a count of 2, which an implementation that just takes the first item or
    // counts all three would miss.
    const struct {
        std::uint32_t column;
        std::uint32_t row;
        bool removable;
    } placed[] = {{28, 31, false}, {31, 29, true}, {29, 30, true}};
    std::vector<object::Base*> items;
    for (const auto& p : placed) {
        world::SceneryCreation payload;
        world::CopyCreationText(payload.type_key, sizeof payload.type_key, "lounger");
        payload.column = static_cast<std::int32_t>(p.column);
        payload.row = static_cast<std::int32_t>(p.row);
        object::Base* item = world.CreateObjectOfType(1, &payload);
        ASSERT_NE(item, nullptr);
        items.push_back(item);
    }
    // One entry for all three, which the player may remove; the first item
    // keeps a copy that does not allow it.
    content::SceneryDefinition* entry = nullptr;
    // The entry is found by its address in the table, which gives a reference that can be changed;
    // the items created from the same type key share it.
    for (content::SceneryDefinition& kind : world.params()->scenery) {
        if (&kind == static_cast<building::Scenery*>(items[0])->definition) {
            entry = &kind;
        }
    }
    ASSERT_NE(entry, nullptr);
    entry->user_remove = 1;
    auto& first = static_cast<building::Scenery&>(*items[0]);
    content::SceneryDefinition fixed = *entry;
    fixed.user_remove = 0;
    // Only this item looks at the copy, so changing the flag there leaves the other two removable
    // through the shared entry.
    first.definition = &fixed;
    // The expected tile comes from the item's position, not from the column and row it was placed
    // with.
    const object::TileCoord target = world.grid()->PointToTile(items[1]->pos.x, items[1]->pos.y);

    (void)log.Take();
    EXPECT_TRUE(wc::SceneryTarget({}));
    const std::vector<std::string> lines = log.Take();
    ASSERT_EQ(lines.size(), 1u);
    const std::string prefix = "autotest: scenery-target target-count=2 target-column=" +
                               std::to_string(target.column) + " target-row=" + std::to_string(target.row) +
                               " target-x=";
    ASSERT_TRUE(lines[0].starts_with(prefix)) << lines[0];
    std::int32_t x = 0;
    std::int32_t y = 0;
    // Reading starts just behind the prefix, which ends in "target-x=". Both numbers must be read,
    // so the result has to be 2.
    ASSERT_EQ(std::sscanf(lines[0].c_str() + prefix.size(), "%d target-y=%d", &x, &y), 2) << lines[0];
    // Sends the logged point back through the rule that the modes use for the pointer. The exact
    // pixel is left open; what counts is that a click there hits the target's tile.
    const std::optional<object::TileCoord> clicked = ui::WindowPointToTile(x, y);
    ASSERT_TRUE(clicked.has_value());
    EXPECT_EQ(clicked->column, target.column);
    EXPECT_EQ(clicked->row, target.row);

    EXPECT_TRUE(wc::SceneryTarget({"centre"}));
    EXPECT_EQ(log.Take(), std::vector<std::string>{"autotest: scenery-target centred target-count=2 target-column=" +
                                                   std::to_string(target.column) + " target-row=" +
                                                   std::to_string(target.row)});
    EXPECT_FALSE(wc::SceneryTarget({"middle"})) << "an unknown form";
    // Two separate grounds for leaving an item out are tried at once: a leaving state on one, the
    // deletion mark on the other. With the first item still not removable, the count falls to 0,
    // which is no failure.
    items[1]->state = 4;  // on its way out
    items[2]->waiting_for_death = true;
    EXPECT_TRUE(wc::SceneryTarget({}));
    EXPECT_EQ(log.Take(), std::vector<std::string>{"autotest: scenery-target target-count=0"});
    // The item gets its table entry back before the world is torn down, so that teardown does not
    // work on the local copy.
    first.definition = entry;
    headless.Destroy();
    view.Destroy();
}

// ---- With the real staff classes.

TEST(StaffCommands, SpawnBuilderTwiceNumbersThemInTurnAndRemoveBuilderTakesTheLast) {
    ResetRememberedIds();
    staff::testing::StaffWorld world;
    CapturedLog log;
    // Covers both accepted forms: a position, and no arguments at all.
    ASSERT_TRUE(wc::SpawnBuilder({"100", "100"}));
    ASSERT_TRUE(wc::SpawnBuilder({}));
    std::vector<std::string> lines = log.Take();
    // A refused spawn would make the numbers below meaningless, so the test stops here and prints
    // the refusals.
    ASSERT_EQ(Failures(lines), std::vector<std::string>{});
    std::vector<std::int32_t> numbers;
    for (object::Base* builder : world.objects().GetObjectsOfType(10)) {
        // The cast is valid because the StaffWorld makes real staff objects and type 10 are the
        // builders. The numbers are compared with one another, not with a fixed start.
        numbers.push_back(static_cast<staff::Builder*>(builder)->number);
    }
    ASSERT_EQ(numbers.size(), 2u);
    EXPECT_EQ(numbers[1], numbers[0] + 1);
    const std::int32_t first = world.objects().GetObjectsOfType(10).front()->id;
    const std::int32_t second = world.objects().GetObjectsOfType(10).back()->id;
    EXPECT_EQ(LastBuilderId(), second);
    EXPECT_FALSE(wc::SpawnBuilder({"1"})) << "one argument fits no form";
    EXPECT_TRUE(wc::SpawnBuilder({"1", "y"}));
    // The first removal takes the remembered builder and forgets it, the second falls back to the
    // last in the list, and the third finds the list empty and reports id -1.
    EXPECT_TRUE(wc::RemoveBuilder({}));
    EXPECT_TRUE(wc::RemoveBuilder({}));  // no remembered builder: the last of the list
    EXPECT_TRUE(wc::RemoveBuilder({}));
    // Arguments that fit no form return false and log nothing, which is why this call has no line
    // in the list below.
    EXPECT_FALSE(wc::RemoveBuilder({"12x"}));
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"autotest: FAILED spawn-builder invalid arguments",
                                                    "autotest: remove-builder id=" + std::to_string(second),
                                                    "autotest: remove-builder id=" + std::to_string(first),
                                                    "autotest: FAILED remove-builder id=-1 not found"}));
    EXPECT_TRUE(world.objects().GetObjectsOfType(10).empty());
    ResetRememberedIds();
}

}  // namespace
}  // namespace tdm::test
