// The weather's parameters, schedule, rain loop, manual channels and save section.
#include "weather/Weather.h"

#include <cstring>
#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/Log.h"
#include "object/FatalExpectations.h"
#include "support/TestSupport.h"
#include "weather/fakes/FakeWeatherServices.h"

namespace tdm::weather {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Each folder under this path is a whole data pack that Weather::Construct can be pointed at,
// except "sections", which holds single save sections as JSON.
const std::filesystem::path kFixtures = TDM_WEATHER_FIXTURE_DIR;

nlohmann::json ReadJson(const std::filesystem::path& path) {
    return nlohmann::json::parse(test::ReadFileBytes(path));
}

// Gives each test a fresh set of fakes and a weather built from the "good" pack. The world is
// declared before the weather, so the fakes outlive the weather even when members are destroyed in
// reverse order.
class WeatherTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.view.width = 800;
        world.view.height = 600;
        weather = Weather::Construct(kFixtures / "good");
    }
    // Runs after every fixture test, including the construction test that has already handed its
    // weather over, so Destruct has to accept a pointer that was moved from.
    void TearDown() override { Weather::Destruct(std::move(weather)); }

    // Sets just the first modifier, which is enough to tell entries apart; the other modifiers
    // keep whatever a new WeatherEntry starts with.
    WeatherEntry Entry(std::uint32_t state, std::int32_t day, float hour, float first_modifier = 0.0f) {
        WeatherEntry entry;
        entry.state = state;
        entry.day = day;
        entry.hour = hour;
        entry.modifiers[0] = first_modifier;
        return entry;
    }
    // Day and hour come from two different fakes: the day from the weather clock, the hour from
    // the object world's day_time. Setting one without the other would leave a mixed moment
    // behind.
    void At(std::int32_t day, float hour) {
        world.clock.day = day;
        world.world.day_time = hour;
    }

    fakes::WeatherWorld world;
    std::unique_ptr<Weather> weather;
};

// The light keys are indexed by hour, so key 5 is the colour at 05:00 and the last key, 23,
// carries hour 23.
TEST(WeatherParametersTest, ConvertedDocumentGivesTheStandardKeysAndColours) {
    WeatherParameters parameters;
    std::string error;
    ASSERT_TRUE(ReadWeatherParameters(kFixtures / "good/rules/weather_parameters.json", parameters, error)) << error;
    EXPECT_EQ(parameters.light_keys[5].colour, 0x746464u);
    EXPECT_EQ(parameters.light_keys[12].colour, 0xFFFFFFu);
    EXPECT_EQ(parameters.light_keys[23].hour, 23.0f);
    EXPECT_EQ(parameters.state_colors[4], 0x505040u);
    EXPECT_EQ(parameters.state_colors[13], 0xFFFFFFu);
}

// Each broken pack is tried twice: once through the reader, to see the reason itself, and once
// through Construct, to see that the same reason ends the program.
TEST(WeatherParametersTest, BrokenDocumentsEndTheProgramWithTheirReason) {
    struct Case {
        const char* pack;
        const char* reason;  // exact, or the start of the validator's text
        bool exact;
    };
    const Case cases[] = {
        {"not_json", "invalid weather parameters JSON", true},
        {"missing", "invalid weather parameters JSON", true},
        {"hour5_5", "weather light keys must contain each hour in order", true},
        {"keys23", "tdm.weather_parameters schema:", false},
        {"bool_colour", "tdm.weather_parameters schema:", false},
        {"extra_member", "tdm.weather_parameters schema:", false},
    };
    object::testing::FatalLog log;
    for (const Case& c : cases) {
        WeatherParameters parameters;
        // Declared inside the loop so that a reason left by one pack cannot pass for the next
        // one's.
        std::string error;
        EXPECT_FALSE(ReadWeatherParameters(kFixtures / c.pack / "rules/weather_parameters.json", parameters, error));
        if (c.exact) {
            EXPECT_EQ(error, c.reason) << c.pack;
        } else {
            EXPECT_THAT(error, StartsWith(c.reason)) << c.pack;
        }
        // The expected message is put together from the error just read, so Construct has to pass
        // the reader's text on word for word, even where only its start was checked above.
        log.ExpectFatal([&] { (void)Weather::Construct(kFixtures / c.pack); },
                        "Cannot load rules/weather_parameters.json (" + error + "). Import the game data again");
    }
}

TEST_F(WeatherTest, ConstructionRegistersAndComputesTheFirstLight) {
    EXPECT_EQ(game::GetWeather(), weather.get());
    EXPECT_EQ(object::GetWeatherServices(), weather.get());
    EXPECT_EQ(weather->state, kNormal);
    EXPECT_EQ(weather->strike_building, -1);
    EXPECT_EQ(weather->rain_channel, -1);
    // Midnight with the standard keys: the night colour 0x4B4B64.
    EXPECT_EQ(weather->last_colour, 0x4B4B64u);
    // Destroyed here rather than in TearDown so that both registrations can be seen to go back to
    // null.
    Weather::Destruct(std::move(weather));
    EXPECT_EQ(game::GetWeather(), nullptr);
    EXPECT_EQ(object::GetWeatherServices(), nullptr);
}

// The counters are found by name and outlive a weather, so the test compares against values taken
// beforehand instead of expecting absolute counts.
TEST_F(WeatherTest, CountersCountCallersAndOnlyConsistentLightingUpdates) {
    foundation::Counter* scatter = foundation::FindCounter("weather.randomize-rain-drops");
    foundation::Counter* lighting = foundation::FindCounter("weather.update-lighting");
    ASSERT_NE(scatter, nullptr);
    ASSERT_NE(lighting, nullptr);
    const std::uint64_t scatters = scatter->calls;
    const std::uint64_t updates = lighting->calls;
    // The fixture's own weather was counted before the baselines were taken; building a second one
    // puts exactly one construction between baseline and check.
    Weather::Destruct(std::move(weather));
    weather = Weather::Construct(kFixtures / "good");  // scatters and lights, counting only the light
    EXPECT_EQ(scatter->calls, scatters);
    EXPECT_EQ(lighting->calls, updates + 1);
    Weather::RandomizeRainDrops();
    EXPECT_EQ(scatter->calls, scatters + 1);
    // The keys run from 0 to 23, so 24 is one past the end. UpdateLighting must turn away before
    // it counts, and the total stays at updates + 1.
    weather->light_index = 24;
    weather->UpdateLighting();
    EXPECT_EQ(lighting->calls, updates + 1);
}

TEST_F(WeatherTest, EntriesFireInDayAndHourOrderOnceTheirHourHasPassed) {
    ASSERT_TRUE(weather->InsertEntry(Entry(kOvercast, 3, 8.0f, 1.0f)));
    ASSERT_TRUE(weather->InsertEntry(Entry(kLightRain, 3, 8.0f, 2.0f)));  // same day and hour: goes ahead
    // Inserted last but due first: day 2 at 20:00 sorts ahead of day 3 at 08:00, because the day
    // is compared before the hour.
    ASSERT_TRUE(weather->InsertEntry(Entry(kHeavyRain, 2, 20.0f, 3.0f)));
    ASSERT_EQ(weather->schedule.size(), 3u);
    EXPECT_EQ(weather->schedule[0]->state, kHeavyRain);
    EXPECT_EQ(weather->schedule[1]->state, kLightRain);
    EXPECT_EQ(weather->schedule[2]->state, kOvercast);

    At(3, 8.0f);  // entry 0 is days back and fires; day 3 at 8.0 exactly does not
    weather->UpdateSchedule();
    EXPECT_EQ(weather->next_event, 1u);
    EXPECT_EQ(weather->state, kHeavyRain);
    At(3, 8.05f);  // both remaining fire in the same tick, in order
    weather->UpdateSchedule();
    EXPECT_EQ(weather->next_event, 3u);
    EXPECT_EQ(weather->state, kOvercast);
    // Shows that both entries really fired and none was skipped: the state went from heavy rain to
    // light rain to overcast, so light rain is left as the previous one.
    EXPECT_EQ(weather->previous_state, kLightRain);
    // The time taken over is the entry's own hour, 8.0, not the clock's 8.05 at which it fired.
    EXPECT_EQ(weather->time, 8.0f);
    // Entries overwrite the modifiers rather than add to them: 3.0, then 2.0, then 1.0 from the
    // overcast entry, which fired last.
    EXPECT_EQ(weather->desire_modifiers[0], 1.0f);
}

// next_event is an index into the sorted schedule, so an insert in front of it has to move it
// along with the entry it points at.
TEST_F(WeatherTest, AnInsertAheadOfTheNextEntryDoesNotFireAnEntryTwice) {
    ASSERT_TRUE(weather->InsertEntry(Entry(kOvercast, 1, 10.0f)));
    ASSERT_TRUE(weather->InsertEntry(Entry(kLightRain, 5, 10.0f)));
    At(2, 0.0f);
    weather->UpdateSchedule();
    ASSERT_EQ(weather->next_event, 1u);
    // Day 0 at 01:00 lands at index 0 and pushes overcast to 1 and light rain to 2. With
    // next_event left at 1, overcast would be due again on the next update.
    ASSERT_TRUE(weather->InsertEntry(Entry(kHeatWave, 0, 1.0f)));
    EXPECT_EQ(weather->next_event, 2u);
    EXPECT_EQ(weather->event_count, 3u);
    weather->UpdateSchedule();
    EXPECT_EQ(weather->state, kOvercast);  // neither the overcast entry again nor the inserted one
    // Index 2 is the light rain of day 5, which is not yet due on day 2. The inserted entry lies
    // behind the index and is passed over although its hour has gone by.
    EXPECT_EQ(weather->next_event, 2u);
}

TEST_F(WeatherTest, StatesAboveThirteenAreRefused) {
    std::vector<std::string> lines;
    // The hook is a lambda without captures, so it can reach the test's list only through a static
    // pointer.
    static std::vector<std::string>* sink = nullptr;
    sink = &lines;
    foundation::SetLogLineHook([](const char* line) { sink->push_back(line); });
    // 13 is the highest state accepted and 14 the first one refused, so the pair pins the exact
    // limit.
    EXPECT_TRUE(weather->InsertEntry(Entry(13, 0, 1.0f)));
    EXPECT_FALSE(weather->InsertEntry(Entry(14, 0, 1.0f)));
    // Unhooked before the list goes out of scope; a later log line would otherwise be pushed into
    // a destroyed vector.
    foundation::SetLogLineHook(nullptr);
    EXPECT_EQ(weather->event_count, 1u);
    EXPECT_THAT(lines, ElementsAre(HasSubstr("weather: schedule entry with state 14 refused")));
}

// Once the last entry has fired, the whole schedule moves on by day_offset and starts again at
// index 0: days 1 and 2 become 8 and 9, and current_day_offset adds up the shift, here 0 + 7.
TEST_F(WeatherTest, TheScheduleRepeatsEveryDayOffset) {
    weather->day_offset = 7;
    ASSERT_TRUE(weather->InsertEntry(Entry(kOvercast, 1, 10.0f)));
    ASSERT_TRUE(weather->InsertEntry(Entry(kNormal, 2, 10.0f)));
    At(2, 11.0f);
    weather->UpdateSchedule();
    EXPECT_EQ(weather->schedule[0]->day, 8);
    EXPECT_EQ(weather->schedule[1]->day, 9);
    EXPECT_EQ(weather->current_day_offset, 7);
    EXPECT_EQ(weather->next_event, 0u);
}

// With no entries, next_event equals the schedule's size from the start, which looks like a
// finished schedule. If that counted as a repeat, the two updates would leave the offset at 14.
TEST_F(WeatherTest, AnEmptyScheduleDoesNotRepeat) {
    weather->day_offset = 7;
    weather->UpdateSchedule();
    weather->UpdateSchedule();
    EXPECT_EQ(weather->current_day_offset, 0);
}

TEST_F(WeatherTest, GuestsGetTheModifiersAndRainStatesTellThemOfRain) {
    object::Base& first = world.Create(3, "guest");
    object::Base& second = world.Create(3, "guest");
    ASSERT_TRUE(weather->InsertEntry(Entry(kOvercast, 0, 1.0f, 0.5f)));
    ASSERT_TRUE(weather->InsertEntry(Entry(kLightRain, 0, 2.0f, 0.25f)));
    At(0, 1.5f);
    weather->UpdateSchedule();
    // One call for each guest when the overcast entry fires, in the order the guests were created.
    EXPECT_THAT(world.guests.applied, ElementsAre(std::pair{first.id, 0.5f}, std::pair{second.id, 0.5f}));
    // The cast holds only as long as ObjectWorld::Create makes FakeMover objects; received is the
    // list of messages that reached the guest.
    const auto& first_messages = static_cast<object::fakes::FakeMover&>(first).received;
    EXPECT_TRUE(first_messages.empty());
    At(0, 2.5f);
    weather->UpdateSchedule();
    // The list is not cleared between the ticks: two calls from overcast plus two from light rain.
    EXPECT_EQ(world.guests.applied.size(), 4u);
    for (object::Base* guest : {&first, &second}) {
        const auto& received = static_cast<object::fakes::FakeMover&>(*guest).received;
        // Exactly one message in total, so it came with the light rain entry and not with the
        // overcast one before it.
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].type, 72);
        EXPECT_EQ(received[0].sender, -2);
        EXPECT_EQ(received[0].receiver, guest->id);
    }
}

// The steps run on one weather and build on each other: the channel and sound left by one step are
// the starting point of the next. The schedule is empty, so UpdateSchedule leaves the state set
// here alone.
TEST_F(WeatherTest, TheRainLoopFollowsTheState) {
    struct Step {
        std::uint32_t state;
        std::vector<std::string> calls;
        std::int32_t channel;
        std::int32_t sound;
    };
    // Light rain starts a loop, and a repeat just sets the volume on the same channel. Heavy rain
    // fades channel 1 out before it starts its own sample on channel 2. A thunderstorm shares that
    // sample, so nothing restarts. Overcast ends the loop, and normal finds nothing left to stop.
    const Step steps[] = {
        {kLightRain, {"play rain_loop volume 0.8 flags 2 fade 5 -> 1"}, 1, 2},
        {kLightRain, {"volume 1 0.8"}, 1, 2},
        {kHeavyRain, {"fade-out 1 2", "play rain_heavy volume 0.8 flags 2 fade 5 -> 2"}, 2, 3},
        {kThunderstorm, {"volume 2 0.8"}, 2, 3},
        {kOvercast, {"fade-out 2 2"}, -1, 0},
        {kNormal, {}, -1, 0},
    };
    for (const Step& step : steps) {
        // Cleared for each step so that the comparison covers this update's calls exactly, order
        // included.
        world.sound.calls.clear();
        weather->state = step.state;
        weather->previous_state = step.state;
        weather->UpdateSchedule();
        EXPECT_EQ(world.sound.calls, step.calls) << step.state;
        EXPECT_EQ(weather->rain_channel, step.channel) << step.state;
        EXPECT_EQ(weather->rain_sound, step.sound) << step.state;
    }
}

TEST_F(WeatherTest, WithoutASoundDeviceTheRainLoopIsAbsent) {
    world.sound.available = false;
    weather->state = kHeavyRain;
    weather->UpdateSchedule();
    // The second update must neither try to play again nor set a volume on channel -1; the single
    // expected line below covers both.
    weather->UpdateSchedule();
    EXPECT_EQ(weather->rain_channel, -1);
    EXPECT_THAT(world.sound.calls, ElementsAre(StartsWith("play rain_heavy")));
}

TEST_F(WeatherTest, OverrideChannelsKeepOneByteEach) {
    // Green becomes FF while red 12 and blue 56 stay, and the unused top byte AB is dropped.
    weather->manual_colour = 0xAB123456u;
    weather->SetOverrideGreen(1.0f);
    EXPECT_EQ(weather->manual_colour, 0x0012FF56u);
    // The getter multiplies the stored byte by 1/255 rounded to a float and widened to double, so
    // a full channel reads back as nearly, but not exactly, 1.
    EXPECT_EQ(weather->GetOverrideGreen(), 255.0 * static_cast<double>(1.0f / 255.0f));
    EXPECT_NE(weather->GetOverrideGreen(), 1.0);
    struct Case {
        float value;
        std::uint32_t red;
    };
    // The value is scaled by 255, cut to an integer and reduced to its low byte, with no clamping:
    // 0.5 gives 127.5 and so 127, 2.0 gives 510 or 0x1FE and so 254, and -1.0 gives -255, whose
    // low byte is 1. A value far too large for an integer comes out as 0.
    const Case cases[] = {{1.0f, 255}, {0.5f, 127}, {2.0f, 254}, {0.0f, 0}, {1e30f, 0}, {-1.0f, 1}};
    for (const Case& c : cases) {
        weather->SetOverrideRed(c.value);
        EXPECT_EQ((weather->manual_colour >> 16) & 0xFFu, c.red) << c.value;
        // Green and blue must survive every write to red, whatever its value.
        EXPECT_EQ(weather->manual_colour & 0xFFFFu, 0xFF56u);
    }
    // Setting the channels does not switch the override on; that is a separate flag.
    EXPECT_FALSE(weather->manual);
}

TEST_F(WeatherTest, AFullSectionRestoresEveryMember) {
    // Sized before the section is read because the bolt mask made during the read takes its height
    // from the frame.
    world.frame.Resize(320, 240);
    ASSERT_TRUE(weather->InsertEntry(Entry(kOvercast, 1, 1.0f)));
    ASSERT_TRUE(weather->InsertEntry(Entry(kLightRain, 2, 1.0f)));
    ASSERT_TRUE(weather->InsertEntry(Entry(kNormal, 3, 1.0f)));
    // A fourth entry, one more than the section's event_count of 3, to show which entries the
    // restored offset moves.
    ASSERT_TRUE(weather->InsertEntry(Entry(kNormal, 4, 1.0f)));
    std::string error;
    ASSERT_TRUE(weather->ReadSection(ReadJson(kFixtures / "sections/all_keys.json"), error)) << error;
    EXPECT_EQ(weather->light_index, 9u);
    EXPECT_EQ(weather->light_previous_index, 8u);
    EXPECT_EQ(weather->time, 1.0f);
    EXPECT_EQ(weather->desire_modifiers[25], 12.5f);
    // The section sets the position and the count but brings no entries of its own; the schedule
    // stays the one inserted above.
    EXPECT_EQ(weather->next_event, 2u);
    EXPECT_EQ(weather->event_count, 3u);
    EXPECT_TRUE(weather->light_flash);
    EXPECT_EQ(weather->light_colour, 77);
    EXPECT_EQ(weather->flash_time, 12.25f);
    EXPECT_TRUE(weather->manual);
    EXPECT_EQ(weather->manual_colour, 0x555555u);
    EXPECT_EQ(weather->strike_time, 40.5f);
    EXPECT_EQ(weather->strike_level, 7);
    EXPECT_EQ(weather->strike_building, 12);
    EXPECT_FALSE(weather->striking_building);
    EXPECT_EQ(weather->strike_area.left, 20);
    EXPECT_EQ(weather->strike_area.top, 10);
    EXPECT_EQ(weather->strike_area.right, 1000);
    EXPECT_EQ(weather->strike_area.bottom, 900);
    EXPECT_EQ(weather->strike_point, (object::WorldPoint{1.5f, 2.5f, 3.5f}));
    EXPECT_TRUE(weather->strikes);
    ASSERT_NE(weather->lightning_lightmap, nullptr);
    EXPECT_EQ(weather->lightning_lightmap->height, 240);
    EXPECT_EQ(weather->previous_state, kHeavyRain);
    EXPECT_EQ(weather->state, kThunderstorm);
    EXPECT_EQ(weather->last_colour, 0x123456u);
    EXPECT_EQ(weather->day_offset, 7);
    EXPECT_EQ(weather->current_day_offset, 14);
    // The first event_count entries move by current_day_offset; the fourth stays.
    EXPECT_EQ(weather->schedule[0]->day, 15);
    EXPECT_EQ(weather->schedule[1]->day, 16);
    EXPECT_EQ(weather->schedule[2]->day, 17);
    EXPECT_EQ(weather->schedule[3]->day, 4);
}

TEST_F(WeatherTest, SectionFailuresKeepTheFirstErrorAndLeaveTheWeatherAsItWas) {
    struct Case {
        const char* name;
        nlohmann::json section;
        const char* error;
    };
    const nlohmann::json only_state = ReadJson(kFixtures / "sections/only_state.json");
    const nlohmann::json bad_names = ReadJson(kFixtures / "sections/bad_names.json");
    const nlohmann::json modifiers25 = ReadJson(kFixtures / "sections/modifiers25.json");
    // An empty error marks a section that must be accepted. The sections with a second, valid
    // member show that the member at fault is the one named.
    const Case cases[] = {
        {"only state", only_state, ""},
        {"bad names", bad_names, "Weather.previous_state: no state drizzle"},
        {"25 modifiers", modifiers25, "Weather.desire_modifiers: not a list of 26"},
        {"array", nlohmann::json::array(), "Weather.section is not an object"},
        {"float integer", {{"strike_level", 2.5}, {"state", 3}}, "Weather.strike_level: not an integer"},
        {"text float", {{"time", "soon"}}, "Weather.time: not a float"},
        {"state 14", {{"state", 14}, {"light_index", 3}}, "Weather.state: out of range"},
        {"index 24", {{"light_previous_index", 24}}, "Weather.light_previous_index: out of range"},
    };
    for (const Case& c : cases) {
        // Set again for every case, since a successful read such as the first one overwrites these
        // members.
        weather->desire_modifiers.fill(9.0f);
        weather->state = kNormal;
        weather->light_previous_index = 23;
        // A successful read has to clear the error text, not just leave it untouched, or "stale"
        // would show up here.
        std::string error = "stale";
        const bool read = weather->ReadSection(c.section, error);
        EXPECT_EQ(read, error.empty()) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
    // Only `state`: every other member reads 0, strike_building included.
    std::string error;
    // The loop's last round left the modifiers at 9 and the previous index at 23, so the zeros
    // below were written by this read and are not starting values.
    ASSERT_TRUE(weather->ReadSection(only_state, error));
    EXPECT_EQ(weather->state, kThunderstorm);
    EXPECT_EQ(weather->strike_building, 0);
    EXPECT_EQ(weather->light_previous_index, 0u);
    EXPECT_EQ(weather->desire_modifiers, (std::array<float, kDesireModifierCount>{}));
    // A failed read leaves the weather exactly as it was: every saved
    // member, the schedule's days and the bolt mask (none is made).
    ASSERT_TRUE(weather->InsertEntry(Entry(kOvercast, 1, 1.0f)));
    ASSERT_TRUE(weather->InsertEntry(Entry(kLightRain, 2, 1.0f)));
    weather->desire_modifiers.fill(9.0f);
    weather->state = kOvercast;
    // Nonzero values, so that a failed read which zeroed absent members would show in the written
    // section.
    weather->current_day_offset = 3;
    weather->event_count = 2;
    // Removed first so that a mask made by a failing read can be told from one that was already
    // there.
    weather->lightning_lightmap.reset();
    nlohmann::ordered_json before;
    ASSERT_TRUE(WriteWeatherSection(*weather, before, error)) << error;
    // The keys are kept sorted, so the offset, the count and the bolt mask come before the bad
    // state. A reader that applied members as it went would already have moved day 1 to 11 and
    // made a mask.
    nlohmann::json bolt_then_fault = {{"event_count", 2}, {"current_day_offset", 10}, {"lightning_lightmap", true},
                                      {"state", 14}};
    const nlohmann::json failing[] = {bad_names, modifiers25, bolt_then_fault,
                                      {{"state", 14}, {"current_day_offset", 5}},
                                      {{"current_day_offset", 6}, {"event_count", 2}, {"day_offset", "x"}}};
    for (const nlohmann::json& section : failing) {
        EXPECT_FALSE(weather->ReadSection(section, error)) << section.dump();
        nlohmann::ordered_json after;
        ASSERT_TRUE(WriteWeatherSection(*weather, after, error)) << error;
        // Comparing the written text covers all saved members at once; the schedule's days are
        // checked separately below.
        EXPECT_EQ(after.dump(), before.dump()) << section.dump();
        EXPECT_EQ(weather->schedule[0]->day, 1) << section.dump();
        EXPECT_EQ(weather->schedule[1]->day, 2) << section.dump();
        EXPECT_EQ(weather->lightning_lightmap, nullptr) << section.dump();
    }
}

}  // namespace
}  // namespace tdm::weather

namespace tdm::weather {
namespace {

// The weather section written from a full section's state, read into a
// second weather and by the probe, written again unchanged; the probe makes
// no bolt mask.
TEST_F(WeatherTest, AWrittenSectionReadsBackAndWritesTheSame) {
    world.frame.Resize(320, 240);
    std::string error;
    ASSERT_TRUE(weather->ReadSection(ReadJson(kFixtures / "sections/all_keys.json"), error)) << error;
    // All 32 bits set, so a colour passing through a signed integer would come back as -1 instead
    // of 4294967295.
    weather->manual_colour = 0xFFFFFFFFu;
    weather->state = 5;
    // State 5 has a name and is written as text; 7 has none and is written as its number. The
    // reader must take both forms.
    weather->previous_state = 7;
    nlohmann::ordered_json first;
    ASSERT_TRUE(WriteWeatherSection(*weather, first, error)) << error;
    EXPECT_EQ(first["state"], "thunderstorm");
    EXPECT_EQ(first["previous_state"], 7);
    EXPECT_EQ(first["manual_colour"], 4294967295u);
    EXPECT_EQ(first["lightning_lightmap"], true);
    // Compared as text to pin the member order as well as the values.
    EXPECT_EQ(first["strike_area"].dump(), R"({"top":10,"bottom":900,"left":20,"right":1000})");
    // Parsing into the plain json type sorts the keys, so the reads below also show that a
    // section's order does not matter to the reader.
    const nlohmann::json section = nlohmann::json::parse(first.dump());
    // The probe takes no weather: it checks a section and reports the same errors as the live
    // read.
    EXPECT_TRUE(ReadWeatherSection(section, error)) << error;
    nlohmann::json bad = section;
    bad["state"] = "asleep";
    EXPECT_FALSE(ReadWeatherSection(bad, error));
    EXPECT_EQ(error, "Weather.state: no state asleep");
    bad = section;
    bad["desire_modifiers"] = nlohmann::json::array({1, 2});
    EXPECT_FALSE(ReadWeatherSection(bad, error));
    EXPECT_EQ(error, "Weather.desire_modifiers: not a list of 26");

    // The mask and the state are cleared so that the read has to bring both back; the other
    // members are checked by the rewrite.
    weather->lightning_lightmap.reset();
    weather->state = 0;
    ASSERT_TRUE(weather->ReadSection(section, error)) << error;
    EXPECT_EQ(weather->state, 5u) << "the name reads as its number";
    EXPECT_EQ(weather->manual_colour, 0xFFFFFFFFu);
    EXPECT_NE(weather->lightning_lightmap, nullptr) << "the live weather makes its bolt mask";
    nlohmann::ordered_json second;
    ASSERT_TRUE(WriteWeatherSection(*weather, second, error)) << error;
    // Equal text means that reading lost nothing the writer puts out, member order included.
    EXPECT_EQ(second.dump(1), first.dump(1));
    nlohmann::json golden = nlohmann::json::parse(
        test::ReadFileBytes(std::filesystem::path(TDM_GOLDEN_DIR) / "save" / "managers.json"))["weather"];
    // Both sides are parsed into the sorting json type, so the golden comparison depends on values
    // and not on order or spacing.
    EXPECT_EQ(nlohmann::json::parse(second.dump()), golden) << second.dump();
}

}  // namespace
}  // namespace tdm::weather
