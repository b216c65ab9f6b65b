// Opening and closing: the hours' decision at the edges of each fixture's
// hours, the closed-during-hours question, and what opening and closing do
// to the staff and the people.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "building/Building.h"
#include "building/fakes/BuildingCatalog.h"
#include "content/WorldParams.h"
#include "object/fakes/ObjectWorld.h"

namespace tdm::building {
namespace {

using ::testing::ElementsAre;

// Every building here reads the catalogue the fixture installs as the current WorldParams. A test
// makes a bar with Make, sets world_.world.day_time and the bar's flags by hand, then asks for the
// decision, so the clock must be set before each question.
class BuildingOpenStateTest : public ::testing::Test {
protected:
    // params_ is declared before previous_, so the catalogue already exists when SetCurrent takes
    // its address and hands back the pointer it replaced.
    BuildingOpenStateTest()
        : params_(fakes::MakeBuildingCatalog()), previous_(content::WorldParams::SetCurrent(params_.get())) {}
    // The body runs before params_ is destroyed, so the current pointer goes back to its old value
    // while the catalogue still exists.
    ~BuildingOpenStateTest() override { content::WorldParams::SetCurrent(previous_); }

    // Writes the hours into the one shared kBar entry before making the building. A second call
    // with other hours overwrites that entry, so a test that keeps several bars at once must give
    // each its own definition. The id 900 is the sender expected in the closing messages.
    std::unique_ptr<Building> Make(std::int32_t hours) {
        params_->buildings[fakes::kBar].opening_hours = hours;
        auto building = std::make_unique<Building>("bar");
        building->SetType(object::kBuildingClass);
        building->id = 900;
        return building;
    }

    std::unique_ptr<content::WorldParams> params_;
    content::WorldParams* previous_;
    object::fakes::ObjectWorld world_;
};

// Each case makes a new bar, so no status or flag carries over from the case before.
TEST_F(BuildingOpenStateTest, TheHoursDecideOpeningAndClosing) {
    struct Case {
        std::int32_t hours;
        float time;
        std::int32_t status;
        bool user_closed;
        std::int32_t repair_state;
        std::int32_t decision;
    };
    // The opening bound counts in and the closing bound out: at 9.0 a closed nine-to-five bar
    // opens, at 17.0 an open one closes. Within the hours the decision is kOpenNow even for a bar
    // already open; outside them a closed bar gets kKeepOpenState. The nightly hours run past
    // midnight, so both 23.5 and 5.5 fall inside. A close by the player or repair state 3 suspends
    // the hours, while repair state 2 does not.
    const Case cases[] = {
        {fakes::kNineToFive, 16.99f, kClosed, false, 0, Building::kOpenNow},
        {fakes::kNineToFive, 16.99f, kOpen, false, 0, Building::kOpenNow},
        {fakes::kNineToFive, 17.0f, kOpen, false, 0, Building::kCloseNow},
        {fakes::kNineToFive, 8.99f, kClosed, false, 0, Building::kKeepOpenState},
        {fakes::kNineToFive, 8.99f, kOpen, false, 0, Building::kCloseNow},
        {fakes::kNineToFive, 9.0f, kClosed, false, 0, Building::kOpenNow},
        {fakes::kNightly, 23.5f, kClosed, false, 0, Building::kOpenNow},
        {fakes::kNightly, 5.5f, kClosed, false, 0, Building::kOpenNow},
        {fakes::kNightly, 6.0f, kOpen, false, 0, Building::kCloseNow},
        {fakes::kNightly, 21.99f, kClosed, false, 0, Building::kKeepOpenState},
        {fakes::kAllDay, 0.0f, kClosed, false, 0, Building::kOpenNow},
        {fakes::kAllDay, 23.99f, kClosed, false, 0, Building::kOpenNow},
        {fakes::kNineToFive, 12.0f, kClosed, true, 0, Building::kKeepOpenState},
        {fakes::kNineToFive, 12.0f, kOpen, false, 3, Building::kKeepOpenState},
        {fakes::kNineToFive, 12.0f, kClosed, false, 2, Building::kOpenNow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "hours " << c.hours << " at " << c.time << " status " << c.status);
        const auto bar = Make(c.hours);
        world_.world.day_time = c.time;
        bar->open_status = c.status;
        bar->user_closed = c.user_closed;
        bar->repair_state = c.repair_state;
        EXPECT_EQ(bar->UpdateOpenState(), c.decision);
        // The decision must also be carried out: kOpenNow leaves kOpen, kCloseNow leaves kClosed,
        // and kKeepOpenState leaves the status the case started with.
        const std::int32_t after = c.decision == Building::kOpenNow    ? kOpen
                                   : c.decision == Building::kCloseNow ? kClosed
                                                                       : c.status;
        EXPECT_EQ(bar->open_status, after);
    }
}

// Every 0.01 h of a day, for each fixture's hours, open or closed, closed by
// the player or not: the decision and the closed-during-hours question
// against the python transcription (tests/fixtures/building_hours.py).
TEST_F(BuildingOpenStateTest, TheDecisionsOverADayMatchTheTranscription) {
    std::ifstream in(std::string(TDM_BUILDING_MODEL_DIR) + "/hours_decisions.txt");
    ASSERT_TRUE(in.good());
    std::vector<std::unique_ptr<Building>> bars;
    for (const std::int32_t hours : {fakes::kNineToFive, fakes::kNightly, fakes::kAllDay}) {
        bars.push_back(Make(hours));
    }
    // One definition per hours entry, so that the buildings keep their own.
    std::vector<content::BuildingDefinition> definitions(3, params_->buildings[fakes::kBar]);
    // The vector has its full size before any address is taken and never grows, so the pointers
    // stay valid. Entry i gets hours i, which makes the first field of a line the index of the
    // matching bar.
    for (std::size_t i = 0; i < definitions.size(); ++i) {
        definitions[i].opening_hours = static_cast<std::int32_t>(i);
        bars[i]->definition = &definitions[i];
    }
    std::string line;
    std::size_t cases = 0;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::size_t hours = 0;
        std::uint32_t bits = 0;
        std::int32_t status = 0;
        int user_closed = 0;
        std::int32_t decision = 0;
        int during = 0;
        // The time is written as the hexadecimal bits of a float. std::hex stays in force until
        // std::dec, without which the later fields would be read as hexadecimal too.
        fields >> hours >> std::hex >> bits >> std::dec >> status >> user_closed >> decision >> during;
        ASSERT_FALSE(fields.fail()) << line;
        ASSERT_LT(hours, bars.size());
        float time = 0.0f;
        // Copying the bits gives exactly the float of the model, with no decimal rounding at the
        // bounds; 41100000, for instance, is 9.0f.
        std::memcpy(&time, &bits, sizeof time);
        Building& bar = *bars[hours];
        world_.world.day_time = time;
        bar.open_status = status;
        bar.user_closed = user_closed != 0;
        // Asked before UpdateOpenState, which may change the status the line set up.
        EXPECT_EQ(bar.IsUserOrPowerClosedDuringHours(), during != 0) << line;
        EXPECT_EQ(bar.UpdateOpenState(), decision) << line;
        ++cases;
    }
    // 3 hours entries, 2401 instants from 0.00 to 24.00 with both ends, and 4 pairs of status and
    // player's close make 28812 lines. A short or empty file fails here.
    EXPECT_EQ(cases, 3u * 2401u * 4u);
}

TEST_F(BuildingOpenStateTest, AShedBuildingWithoutAWorldStaysClosed) {
    const auto bar = Make(fakes::kAllDay);
    bar->closed_for_power = true;
    // The bar is open all day, so the hours cannot be what keeps it closed; the power flag does,
    // and the update leaves it set.
    EXPECT_EQ(bar->UpdateOpenState(), Building::kKeepOpenState);
    EXPECT_EQ(bar->open_status, kClosed);
    EXPECT_TRUE(bar->closed_for_power);
}

TEST_F(BuildingOpenStateTest, ClosedDuringHoursCountsTheBoundsIn) {
    struct Case {
        std::int32_t hours;
        float time;
        bool user_closed;
        bool power_closed;
        bool expected;
    };
    // Unlike the opening decision, this question counts the closing bound in: 17.0 is still during
    // the hours and 17.01 is not. Either flag is enough within the hours, and with neither the
    // answer is false.
    const Case cases[] = {
        {fakes::kNineToFive, 9.0f, true, false, true},   {fakes::kNineToFive, 17.0f, true, false, true},
        {fakes::kNineToFive, 17.01f, true, false, false}, {fakes::kNineToFive, 8.99f, false, true, false},
        {fakes::kNineToFive, 12.0f, false, true, true},   {fakes::kNineToFive, 12.0f, false, false, false},
        {fakes::kNightly, 6.0f, true, false, true},       {fakes::kNightly, 22.0f, true, false, true},
        {fakes::kNightly, 21.99f, true, false, false},    {fakes::kAllDay, 3.0f, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "hours " << c.hours << " at " << c.time);
        const auto bar = Make(c.hours);
        world_.world.day_time = c.time;
        bar->user_closed = c.user_closed;
        bar->closed_for_power = c.power_closed;
        EXPECT_EQ(bar->IsUserOrPowerClosedDuringHours(), c.expected);
    }
}

// Closing tells every person, class by class (staff kinds, then guests),
// and hides the serving staff clearing their busy flags; opening shows them
// and leaves the flags.
TEST_F(BuildingOpenStateTest, CloseTellsThePeopleAndHidesTheStaffOpenShowsThem) {
    const auto bar = Make(fakes::kNineToFive);
    auto& guest = world_.Create<object::fakes::FakeMover>(3, "guest");
    auto& server = world_.Create<object::fakes::FakeMover>(6, "server");
    auto& cleaner = world_.Create<object::fakes::FakeMover>(11, "cleaner");
    auto& singer = world_.Create<object::fakes::FakeObject>(15, "singer");
    // staff and staff_busy run in parallel: index 0 is the server and index 1 the cleaner. Both
    // flags start true, so the check below can tell whose flag closing clears.
    bar->staff = {server.id, cleaner.id};
    bar->male_staff = 2;
    bar->staff_busy = {true, true};
    bar->non_serve_staff = {singer.id};
    bar->non_serve_staff_count = 1;

    // The value is the reverse of the variable's name: 1 closes the building and 0 opens it.
    const std::int32_t close = 1;
    bar->SetVariable("BI_BUILDING_OPEN", &close);
    EXPECT_EQ(bar->open_status, kClosed);
    EXPECT_TRUE(bar->user_closed);
    EXPECT_FALSE(server.visible);
    EXPECT_TRUE(cleaner.visible);  // not a server
    EXPECT_FALSE(singer.visible);
    EXPECT_THAT(std::vector<bool>(bar->staff_busy.begin(), bar->staff_busy.begin() + 2), ElementsAre(false, true));
    for (object::fakes::FakeMover* person : {&guest, &server, &cleaner}) {
        ASSERT_EQ(person->received.size(), 1u) << person->name;
        EXPECT_EQ(person->received[0].type, 45);
        EXPECT_EQ(person->received[0].sender, 900);
    }

    // Noon is within nine to five, so the hours alone would reopen the bar.
    world_.world.day_time = 12.0f;
    EXPECT_EQ(bar->UpdateOpenState(), Building::kKeepOpenState);  // the player's close holds
    // Closing cleared this flag; it is set again so that the last check can show that opening
    // leaves it alone.
    bar->staff_busy[0] = true;
    const std::int32_t open = 0;
    bar->SetVariable("BI_BUILDING_OPEN", &open);
    EXPECT_EQ(bar->open_status, kOpen);
    EXPECT_FALSE(bar->user_closed);
    EXPECT_TRUE(server.visible);
    EXPECT_TRUE(singer.visible);
    EXPECT_TRUE(bar->staff_busy[0]);
}

}  // namespace
}  // namespace tdm::building
