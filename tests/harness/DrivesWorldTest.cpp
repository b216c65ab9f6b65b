// The failure injection, building, event and manager drives on the headless
// s1 world of the world's fixture pack with the drives' fixtures
// (world_pack_shows.py: 18 catalogue events and the failing 1 x 1 kiosk
// "failhut", failure percent 30, age 2, average time 100 hours), through
// the handlers the dispatcher calls.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "HarnessLog.h"
#include "building/Building.h"
#include "building/BuildingEvents.h"
#include "building/BuildingServices.h"
#include "building/PerformerClasses.h"
#include "building/fakes/FakeBuildingUpper.h"
#include "building/fakes/InstantBuilders.h"
#include "building/fakes/FakePerformerSprites.h"
#include "content/WorldParams.h"
#include "harness/drives/BuildingCommands.h"
#include "harness/drives/EventCommand.h"
#include "harness/drives/EventState.h"
#include "harness/drives/FailureDrives.h"
#include "harness/drives/ManagersCommand.h"
#include "object/GridGeometry.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"
#include "weather/Weather.h"
#include "world/World.h"
#include "world/managers/FerryManager.h"
#include "world/support/HeadlessWorld.h"

namespace tdm::test {
namespace {

using Lines = std::vector<std::string>;
using Args = std::vector<std::string>;


// Runs drive commands against a real headless world without a script or a dispatcher. Run picks
// the handler and returns its lines, One does so for commands that log a single line, and Field
// reads one value out of such a line. The list of armed buildings lives outside the world and
// holds pointers into it, so it is emptied before the world is built on and again before it is
// destroyed.
class DrivesWorld : public ::testing::Test {
protected:
    void SetUp() override {
        // The classes and the builders have to be in place before Build, which creates the world's
        // objects through them.
        building::InstallBuildingClass();
        building::InstallPerformerClasses();
        previous_builders_ = building::SetBuildingConstruction(&builders_);
        world_ = &headless_.Build("s1");
        ClearArmedBuildings();
        (void)log_.Take();
    }
    void TearDown() override {
        // Cleared before Destroy, while the buildings the list points to still exist.
        ClearArmedBuildings();
        // The world goes while the performers' sprite bank that made its
        // sprites is still the current one.
        headless_.Destroy();
        building::SetBuildingConstruction(previous_builders_);
    }
    // Runs a command through the handler that owns it; the lines it logged
    // that begin with "autotest: ".
    Lines Run(const std::string& name, const Args& args = {}) {
        // The handlers are asked in turn and the first to return true ends the search, so a
        // command runs once. False from all four means an unknown name or, for some commands, a
        // wrong number of arguments.
        const bool handled = FailureInjectionCommand(name, args) || BuildingCommand(name, args) ||
                             EventCommand(name, args) || ManagersCommand(name, args);
        EXPECT_TRUE(handled) << name;
        Lines kept;
        // Take empties the log, so lines logged by direct calls since the last Take are returned
        // here too; the managers test relies on that.
        for (const std::string& line : log_.Take()) {
            if (line.rfind("autotest: ", 0) == 0) {
                kept.push_back(line);
            }
        }
        return kept;
    }
    std::string One(const std::string& name, const Args& args = {}) {
        const Lines lines = Run(name, args);
        EXPECT_EQ(lines.size(), 1u) << name;
        // A wrong count is reported without stopping the test, and an empty log yields an empty
        // string instead of a read past the end.
        return lines.empty() ? std::string() : lines.back();
    }
    // One game hour for the armed buildings: each rolls once in its wear step.
    void PassAnHour() {
        // Only the hour of day moves; game_time stays as it was. Buildings that are not armed take
        // no wear step.
        world_->clock.day_time += 1.0f;
        for (building::Building* b : ArmedBuildings()) {
            (void)b->WearStep();
        }
    }
    static std::string Field(const std::string& line, const std::string& key) {
        // The leading space keeps a short key from matching the tail of a longer one: "n" finds "
        // n=12" but not the end of "open=1".
        const std::size_t at = line.find(" " + key + "=");
        if (at == std::string::npos) {
            return "<none>";
        }
        // The 2 covers the space and the equals sign. For " n=12 eligible" found at 20, the value
        // starts at 23 and runs to the next space. For the last field find gives npos, and substr
        // then stops at the end of the line.
        const std::size_t start = at + key.size() + 2;
        return line.substr(start, line.find(' ', start) - start);
    }

    // Members are destroyed in reverse order, so the sprites, services and builders below would go
    // before the world that uses them. That is why TearDown destroys the world explicitly instead
    // of leaving it to the destructor.
    world::testing::HeadlessWorld headless_;
    building::fakes::FakePerformerSprites sprites_;
    building::fakes::UpperServicesScope upper_;
    building::fakes::InstantBuilders builders_{2, false};
    building::BuildingConstruction* previous_builders_ = nullptr;
    world::World* world_ = nullptr;
    CapturedLog log_;
};

TEST_F(DrivesWorld, CreatedBuildingsFillRowsOfTenAndBreakDownAtTheModelsOdds) {
    // The words are model, column, row, count and age. The check stops at "allowed=" because its
    // value comes from the world and is not fixed at this point.
    const std::string created = One("fail-create", {"failhut", "10", "20", "12", "0"});
    EXPECT_EQ(created.rfind("autotest: fail-create failhut x12 age=0 chance=0.30 allowed=", 0), 0u)
        << created;
    const std::vector<building::Building*> armed = ArmedBuildings();
    ASSERT_EQ(armed.size(), 12u);
    for (std::size_t k = 0; k < armed.size(); ++k) {
        const object::TileCoord tile = armed[k]->GetTile();
        // Ten to a row from column 10, row 20: building 9 stands at 19,20, building 10 at 10,21
        // and building 11 at 11,21.
        EXPECT_EQ(tile.column, static_cast<std::uint32_t>(10 + k % 10)) << k;
        EXPECT_EQ(tile.row, static_cast<std::uint32_t>(20 + k / 10)) << k;
    }

    EXPECT_EQ(One("fail-allowed", {"1"}), "autotest: fail-allowed 1");
    // Arming comes before the hour passes, since the report compares the buildings with their
    // state at arming.
    EXPECT_EQ(One("fail-arm").rfind("autotest: fail-arm hours=", 0), 0u);
    PassAnHour();
    const std::string report = One("fail-report");
    EXPECT_EQ(report.rfind("autotest: PASS fail-report  n=12 eligible=12 allowed=1 ", 0), 0u) << report;
    EXPECT_EQ(Field(report, "stamped"), "12") << report;
    // Twelve rolls at 0.30 give a mean of 12 * 0.3 = 3.6 and a deviation of sqrt(12 * 0.3 * 0.7) =
    // 1.59, shown as 1.6.
    EXPECT_EQ(Field(report, "expected"), "3.6+-1.6") << report;
    // The rolls are random, so the number is only bounded. A missing field would make stoi throw
    // and fail the test.
    const int advanced = std::stoi(Field(report, "advanced"));
    EXPECT_LE(advanced, 12);
    // Every roll that succeeded shows as exactly one level up.
    EXPECT_EQ(Field(report, "badInvariant"), "0");
    // Starts at a value no count can have, so a probe that returns true without writing is
    // noticed.
    double stamped = -1.0;
    ASSERT_TRUE(ReadFailureProbe("fail-stamped", stamped));
    EXPECT_EQ(stamped, 12.0);

    EXPECT_EQ(Run("fail-hold"), Lines{});
    EXPECT_EQ(One("fail-allowed", {"0"}), "autotest: fail-allowed 0");
    (void)Run("fail-arm");
    PassAnHour();
    // With breakdowns forbidden the report still passes, provided nothing advanced.
    const std::string forbidden = One("fail-report");
    EXPECT_EQ(forbidden.rfind("autotest: PASS fail-report ", 0), 0u) << forbidden;
    EXPECT_EQ(Field(forbidden, "advanced"), "0");

    // Counts of zero and below are echoed in the line but strike nothing. All 12 in s0 also shows
    // that breakdowns from the first round were put back by then.
    for (const char* passes : {"0", "-3"}) {
        EXPECT_EQ(One("fail-lightning", {passes}),
                  std::string("autotest: fail-lightning x") + passes + " on 12 buildings");
        EXPECT_EQ(Field(One("fail-state"), "s0"), "12") << passes;
    }
    // "all" goes beyond the armed buildings: the number in the line is that of every building
    // collected from the world, while the state line below still counts the 12 armed ones.
    const std::string broken = One("fail-setbroken", {"all"});
    EXPECT_EQ(broken,
              "autotest: fail-setbroken on " + std::to_string(CollectBuildings().size()) + " buildings");
    EXPECT_EQ(Field(One("fail-state", {"after"}), "s3"), "12");
    // Forbidden breakdowns roll nothing: no check within the last hour.
    ASSERT_TRUE(ReadFailureProbe("fail-stamped", stamped));
    EXPECT_EQ(stamped, 0.0);

    // A demolished armed building drops out of every count.
    armed.back()->waiting_for_death = true;
    ClearArmedBuildings();
    EXPECT_EQ(Field(One("fail-state"), "n"), "0");
}

// Two kinds of refusal: a wrong number of words returns false, so the caller can try other
// handlers, while a word that is no number throws. The dispatcher turns a handler's exception into
// one FAILED line.
TEST_F(DrivesWorld, FailCommandsFallThroughOnArgumentCountsAndThrowOnBadNumbers) {
    EXPECT_FALSE(FailureInjectionCommand("fail-allowed", {}));
    EXPECT_FALSE(FailureInjectionCommand("fail-nothing", {}));
    EXPECT_FALSE(FailureInjectionCommand("fail-state", {"a", "b"}));
    EXPECT_THROW((void)FailureInjectionCommand("fail-allowed", {"yes"}), std::invalid_argument);
    // 99999999999 is above 2147483647, the largest 32-bit signed value, so it is out of range and
    // not merely malformed.
    EXPECT_THROW((void)FailureInjectionCommand("fail-arm", {"99999999999"}), std::out_of_range);
    // Nothing is armed, and the report must cope with n=0: it passes with zero expected and zero
    // deviation.
    const std::string empty = One("fail-report");
    EXPECT_EQ(empty,
              "autotest: PASS fail-report  n=0 eligible=0 allowed=" +
                  std::to_string(world_->breakdowns_allowed ? 1 : 0) +
                  " states=[0 0 0 0] advanced=0 expected=0.0+-0.0 stamped=0 inspection=0 badInvariant=0");
}

TEST_F(DrivesWorld, BuildingCommandsFindByIdOrExactNameAndFilterFoldingAZOnly) {
    (void)Run("fail-create", {"failhut", "30", "30", "3", "4"});
    const std::vector<building::Building*> huts = ArmedBuildings();
    ASSERT_EQ(huts.size(), 3u);
    // An id above the signed 32-bit range is looked up, not rejected. Not finding it gives -1 in
    // every field and no FAILED line.
    EXPECT_EQ(One("building-state", {"4000000000"}),
              "autotest: building-state id=-1 state=-1 open=-1 parts=-1");
    const std::string id = std::to_string(huts[1]->id);
    EXPECT_EQ(One("building-state", {id}).rfind("autotest: building-state id=" + id + " state=0 ", 0), 0u);
    // Three buildings share this name; the first one created is returned.
    EXPECT_EQ(FindBuilding("failhut"), huts[0]);
    EXPECT_EQ(FindBuilding("FAILHUT"), nullptr);  // single buildings: the exact name
    EXPECT_EQ(FindBuilding(""), nullptr);
    EXPECT_EQ(One("building-state", {"a", "b"}), "autotest: FAILED building-state: wrong arguments");

    struct Case {
        const char* filter;
        const char* changed;
    };
    // Filters compare the whole name, so a missing letter or a trailing space matches nothing.
    // Only A to Z are folded: the dotless i, the bytes C4 B1, does not become a plain i. The
    // second case sets an age the huts already have and still reports 3, so "changed" counts
    // matches, not differences.
    for (const Case& c : {Case{"FAILHUT", "3"}, Case{"FailHut", "3"}, Case{"failhu", "0"},
                          Case{"failhut ", "0"}, Case{"fa\xC4\xB1lhut", "0"}}) {
        EXPECT_EQ(Field(One("building-age", {"9", c.filter}), "changed"), c.changed) << c.filter;
    }
    EXPECT_EQ(huts[2]->age, 9);
    // Staff commands act on one building, found by exact name, so the id is that of the first hut.
    // It has no staff, and dismissing from none is no failure.
    EXPECT_EQ(One("building-dismiss-staff", {"failhut"}),
              "autotest: building-dismiss-staff id=" + std::to_string(huts[0]->id) +
                  " staff=0 before=0 after=0 males=0 females=0");
    EXPECT_EQ(One("building-hire-staff", {"nothing"}),
              "autotest: FAILED building-hire-staff: no building nothing");
    EXPECT_EQ(One("building-price", {"2.5", "failhut"}), "autotest: building-price price=2.5 changed=3");
    // 2.5 has an exact float representation, so plain equality holds.
    EXPECT_EQ(huts[1]->commodity_price[4], 2.5f);
    EXPECT_EQ(One("building-visits"), "autotest: FAILED building-visits: wrong arguments");

    const Lines list = Run("building-list", {"FAILHUT"});
    // One line for each of the three huts and the closing count.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(
        list[0].rfind(
            "autotest: building id=" + std::to_string(huts[0]->id) +
                " name=failhut state=0 open=1 visits=0 wear=0 age=9 failpercent=30 failage=2 avfail=100",
            0),
        0u)
        << list[0];
    EXPECT_EQ(list[3], "autotest: building-list buildings=3");

    double working = -1.0;
    ASSERT_TRUE(ReadBuildingStateProbe("building-state-0", working));
    // A lower bound, because the probe covers the whole world and its own buildings may be in
    // state 0 as well.
    EXPECT_GE(working, 3.0);
    // The state in a probe's name has one spelling; "00" is not taken as 0.
    EXPECT_FALSE(ReadBuildingStateProbe("building-state-00", working));
    // An unknown name returns false, whereas a known one with wrong arguments, like
    // building-visits above, is handled and logs a failure.
    EXPECT_FALSE(BuildingCommand("building-lost", {}));
}

// The steps build on each other: the slots, audience and event table left by one command are what
// the next one starts from, so their order matters.
TEST_F(DrivesWorld, StageIsBuiltOnceAndItsSlotsAreDriven) {
    EXPECT_EQ(One("event-state"), "autotest: FAILED event-state requires a stage");
    const Lines built = Run("event-build", {"80", "45"});
    ASSERT_EQ(built.size(), 1u);
    building::Building* stage = FindStage();
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(stage->events, nullptr);
    EXPECT_EQ(built[0], "autotest: event-build id=" + std::to_string(stage->id));
    EXPECT_EQ(stage->open_status, building::kOpen);
    // Formats the stage as it is at the time of the call. It gives the expected line only when
    // called after the command and before anything else changes the stage.
    const auto state_line = [&](const char* label) {
        return std::string("autotest: events ") + label + " " + FormatEventState(*stage->events, true);
    };
    // With a stage present the position 10, 10 is ignored: nothing is built and the state of the
    // existing stage is logged.
    const Lines again = Run("event-build", {"10", "10"});
    EXPECT_EQ(again, Lines{state_line("event-build")});

    content::WorldParams& params = *content::WorldParams::Get();
    ASSERT_EQ(params.event_count, 18);
    // The key is given in capitals to show that event-select ignores letter case. The loop changes
    // ASCII letters and leaves other bytes alone.
    std::string upper = params.events[2].key;
    for (char& c : upper) {
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    const Lines selected = Run("event-select", {"1", upper});
    EXPECT_EQ(selected, Lines{state_line("event-select")});
    // Selecting an event also makes its slot the current one.
    EXPECT_EQ(stage->events->current_slot, 1);
    EXPECT_EQ(stage->events->slots[1].event_id, 2);
    // Slots run from 0 to 2, so 3 is refused. The failure is followed by the state line, which
    // still carries the unchanged stage.
    const Lines refused = Run("event-select", {"3", params.events[0].key});
    EXPECT_EQ(refused,
              (Lines{"autotest: FAILED events contract event-select arguments", state_line("event-select")}));
    // Both words are bad, but parsing stops at the first, and no state line follows.
    EXPECT_EQ(One("event-select", {"x", "y"}), "autotest: FAILED event-select: bad number 'x'");

    stage->user_closed = false;
    (void)Run("event-cancel", {"1"});
    // Cancelling a slot must not close the stage to visitors.
    EXPECT_FALSE(stage->user_closed);

    // The audience: three members, messaged with the third last.
    stage->events->current_slot = 0;
    for (std::int32_t id : {501, 502, 503}) {
        stage->events->AddAudience(id);
    }
    EXPECT_EQ(Run("event-delay", {"0.5"})[0],
              "autotest: PASS events contract delayed-message-receiver-mutation");
    // The same check on slot 2, to which the test has added no audience of its own.
    stage->events->current_slot = 2;
    EXPECT_EQ(Run("event-delay", {"0.5"})[0],
              "autotest: PASS events contract delayed-message-receiver-mutation");

    const std::size_t guests = world_->objects()->guests().size();
    const std::size_t before = stage->events->slots[2].audience.size();
    (void)Run("event-guests", {"5"});
    // At most five are added, and fewer if the world has fewer guests: with 3 guests the audience
    // grows by 3. Slot 2 is meant because it was made current above.
    EXPECT_EQ(stage->events->slots[2].audience.size(), before + std::min<std::size_t>(guests, 5));

    const std::int32_t dir = stage->Rotation();
    EXPECT_EQ(
        Run("event-rotate", {"400"})[0].rfind("autotest: FAILED event-rotate: direction 400 outside", 0), 0u);
    // A direction out of range is refused, not wrapped round to a valid one.
    EXPECT_EQ(stage->Rotation(), dir);

    // The synthetic event: definition 19, a copy of 0 under the new name.
    (void)Run("event-synthetic", {"0", "Fireworks"});
    EXPECT_EQ(stage->events->slots[0].event_id, 19);
    EXPECT_EQ(params.events[19].key, "Fireworks");
    EXPECT_EQ(params.events[19].price, params.events[0].price);
    // The count takes the synthetic entry in, so that every later lookup
    // reaches it; a second synthetic event finds the table full.
    EXPECT_EQ(params.event_count, 20);
    EXPECT_EQ(Run("event-synthetic", {"0", "Fireworks"}),
              Lines{"autotest: FAILED events contract synthetic event capacity"});
    // Now entry 19 does not exist at all: valid indexes end at 18. The command must refuse instead
    // of growing the table, and slot 1 keeps the event 2 selected earlier.
    params.events.resize(19);
    params.event_count = 19;
    EXPECT_EQ(Run("event-synthetic", {"1", "aerobics"}),
              Lines{"autotest: FAILED events contract synthetic event capacity"});
    EXPECT_EQ(stage->events->slots[1].event_id, 2);
}

TEST_F(DrivesWorld, SlotTimesOpeningExpectationsAndPerformerChecks) {
    (void)Run("event-build", {"80", "45"});
    building::Building* stage = FindStage();
    ASSERT_NE(stage, nullptr);
    building::BuildingEvents& events = *stage->events;
    (void)Run("event-slot", {"1", "10.5", "3"});
    EXPECT_EQ(events.slots[1].start, 10.5f);
    EXPECT_EQ(events.slots[1].duration, 3.0f);
    // Taken before the command, so the comparison proves that slot 3 left the stage untouched.
    // Unlike event-select, event-slot logs no failure for a slot out of range.
    const std::string before = FormatEventState(events, true);
    EXPECT_EQ(Run("event-slot", {"3", "1", "1"}), Lines{"autotest: events event-slot " + before});

    (void)Run("event-open", {"0"});
    // The flag is the reverse of the argument: 0 closes the stage, 1 opens it.
    EXPECT_TRUE(stage->user_closed);
    (void)Run("event-open", {"1"});
    EXPECT_FALSE(stage->user_closed);

    events.current_slot = 0;
    events.AddAudience(901);
    events.AddAudience(902);
    struct Case {
        Args words;
        const char* verdict;
    };
    // The words are slot, running, performers and audience. The first case matches the stage; each
    // of the others changes one word of it: the audience, the slot, then running.
    for (const Case& c : {Case{{"0", "0", "0", "2"}, "PASS"}, Case{{"0", "0", "0", "1"}, "FAILED"},
                          Case{{"1", "0", "0", "2"}, "FAILED"}, Case{{"0", "1", "0", "2"}, "FAILED"}}) {
        EXPECT_EQ(Run("event-expect", c.words).at(0), std::string("autotest: ") + c.verdict + " event-expect")
            << c.words[3];
    }
    // No performers: a count of 0 holds whatever the class, 1 does not.
    EXPECT_EQ(Run("event-check-actors", {"0", "16", "1"}).at(0),
              "autotest: PASS events contract actors-count-type-visibility");
    EXPECT_EQ(Run("event-check-actors", {"1", "16", "1"}).at(0),
              "autotest: FAILED events contract actors-count-type-visibility");
    // event-normalize zeroes the counts and keeps the ids.
    (void)Run("event-normalize");
    EXPECT_EQ(events.slots[0].audience_count, 0);
    // The count is a field of its own and not the size of the list, so 0 can stand beside two ids.
    EXPECT_EQ(events.slots[0].audience.size(), 2u);
}

// EventAwait returns true when the command is over, whether it passed or failed, and false while
// it should be asked again in the next frame.
TEST_F(DrivesWorld, AwaitFailsInItsFrameOrAfterItsTimeOut) {
    (void)Run("event-build", {"80", "45"});
    building::Building* stage = FindStage();
    ASSERT_NE(stage, nullptr);
    // Asks for a running show with seven performers and an audience of seven, which a newly built
    // stage does not have. Without a fifth word there is no time-out, so the first look decides.
    const Args never{"0", "1", "7", "7"};
    EXPECT_TRUE(EventAwait(never));
    EXPECT_EQ(log_.Take().at(0).find("autotest: FAILED event-await"), 0u);
    Args later = never;
    later.push_back("300");
    // The first call starts the 300 ms and the later one measures against it.
    EXPECT_FALSE(EventAwait(later));
    // This wait runs on real time, not on a fake clock, so the test has to sleep past the limit:
    // 320 is over 300.
    std::this_thread::sleep_for(std::chrono::milliseconds(320));
    EXPECT_TRUE(EventAwait(later));
    const Lines failed = log_.Take();
    // Two lines since the last Take also means that the call which returned false logged nothing.
    ASSERT_EQ(failed.size(), 2u);
    EXPECT_EQ(failed[0], "autotest: FAILED event-await");
    EXPECT_EQ(failed[1], "autotest: events await " + FormatEventState(*stage->events, true));
    const building::BuildingEvents::EventSlot& current = stage->events->Current();
    // Built from the stage itself, so it matches whatever slot is current. A time-out is given,
    // yet the await passes at once, which also shows that the expired wait left nothing behind.
    const Args now{std::to_string(stage->events->current_slot), stage->events->running ? "1" : "0",
                   std::to_string(current.performers.size()), std::to_string(current.audience.size()), "300"};
    EXPECT_TRUE(EventAwait(now));
    EXPECT_EQ(log_.Take().at(0), "autotest: PASS event-await");
}

// An expected value that is no number fails the await at once, with one
// failure, however long its time-out.
TEST_F(DrivesWorld, AnAwaitWithAWordThatIsNoNumberFailsOnce) {
    (void)Run("event-build", {"80", "45"});
    ASSERT_NE(FindStage(), nullptr);
    // The bad word is tried as the slot, the audience and the time-out. The first two carry a
    // limit of 5000 ms and must still return true on the first call.
    for (const Args& bad : {Args{"x", "1", "0", "0", "5000"}, Args{"0", "1", "0", "zero", "5000"},
                            Args{"0", "1", "0", "0", "soon"}}) {
        EXPECT_TRUE(EventAwait(bad)) << bad[0] << " " << bad[3] << " " << bad[4];
        const Lines lines = log_.Take();
        std::size_t failed = 0;
        for (const std::string& line : lines) {
            failed += line.rfind("autotest: FAILED ", 0) == 0 ? 1 : 0;
        }
        EXPECT_EQ(failed, 1u) << ::testing::PrintToString(lines);
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines[0].find("event-await: bad number '"), std::string::npos) << lines[0];
    }
}

// The lightning passes are capped as "step" caps its count: a count above
// a million strikes nothing.
TEST_F(DrivesWorld, LightningPassesAboveAMillionAreRefused) {
    (void)Run("fail-create", {"failhut", "10", "10", "3", "5"});
    const std::string before = One("fail-state");
    for (const char* name : {"fail-lightning", "fail-lightning-all"}) {
        // One above the limit, the smallest count that is refused.
        EXPECT_EQ(One(name, {"1000001"}),
                  std::string("autotest: FAILED ") + name + ": count '1000001' is above 1000000") << name;
    }
    // The whole state line is compared, so a change in any count it carries would show.
    EXPECT_EQ(One("fail-state"), before);
    EXPECT_EQ(One("fail-lightning", {"2"}), "autotest: fail-lightning x2 on 3 buildings");
}

TEST_F(DrivesWorld, HourAndManagersOutsideGameplay) {
    world_->clock.game_day = 2;
    world_->clock.day_time = 6.0f;
    world_->clock.game_time = 900.0f;
    // A day is 400 long. At hour 6 of 24, 100 of it have passed, so the day began at 900 - 100 =
    // 800. Hour 12 is 200 into it, which gives 1000.
    EXPECT_EQ(One("hour", {"12"}), "autotest: hour 12.000 dayLength=400.000");
    EXPECT_EQ(world_->clock.game_time, 1000.0f);
    EXPECT_EQ(world_->clock.day_time, 12.0f);
    // Hour 24 lies outside the day: the command is handled but logs nothing.
    EXPECT_EQ(Run("hour", {"24"}), Lines{});

    EXPECT_EQ(One("managers-state"), "autotest: FAILED managers-state needs settled gameplay");
    EXPECT_EQ(One("managers-fixture", {"fence"}), "autotest: FAILED managers-fixture needs settled gameplay");

    // Without a construction manager the stage gets no job: the counted
    // failure, the report still follows, the weather is left alone.
    const std::size_t performances = world_->ferry()->performances.size();
    const std::uint32_t weather_state = world_->weather()->state;
    // Called directly, because the command itself refuses outside settled gameplay, as just shown.
    ManagersFixture("fence");
    LogManagersState();
    // Collects the lines of the two direct calls along with its own refusal, hence three.
    const Lines lines = Run("managers-state");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "autotest: FAILED managers-fixture expected new construction job without hoardings");
    // The ferry's performance is added even though the construction job is not, so the fixture
    // does not stop at its first failure.
    EXPECT_EQ(Field(lines[1], "performance"), std::to_string(performances + 1)) << lines[1];
    EXPECT_EQ(Field(lines[1], "fence0d"), "-1");
    EXPECT_EQ(world_->ferry()->performances.back().guests, 17);
    EXPECT_EQ(world_->weather()->state, weather_state);
    EXPECT_EQ(lines[2], "autotest: FAILED managers-state needs settled gameplay");
}

}  // namespace
}  // namespace tdm::test
