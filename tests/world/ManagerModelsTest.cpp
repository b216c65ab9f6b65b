// The ferry timetable and the disaster end time against their independent
// transcriptions (tests/fixtures/manager_models.py): 10,000 random
// timetables walked through random clocks and calls, and 10,000 random
// events with a clock each, every result equal to the transcription's.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/GameRandom.h"
#include "world/managers/EventManager.h"
#include "world/managers/FerryManager.h"
#include "world/support/ManagerTestWorld.h"
#include "world/support/ScenarioTables.h"

namespace tdm::world {
namespace {

// A file that cannot be opened gives an empty list and no error, so the tests check the number of
// lines before relying on them.
std::vector<std::string> Lines(const std::string& name) {
    std::ifstream in(std::string(TDM_WORLD_FIXTURE_DIR) + "/" + name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The fixtures store floats as the hexadecimal of their bits, which avoids any rounding through
// decimal text: 41200000 becomes exactly 10.0. The copy through memcpy reinterprets the word
// without breaking aliasing rules.
float FloatBits(const std::string& hex) {
    const std::uint32_t word = static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16));
    float value = 0.0f;
    std::memcpy(&value, &word, sizeof value);
    return value;
}

// Seventeen significant digits tell any two different doubles apart, so comparing the texts is as
// strict as comparing the values. NaN is spelled out by hand because printf may add a sign or
// other text to it.
std::string Format(double value) {
    if (std::isnan(value)) return "nan";
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Plays the script line by line. The case, end, add, clock, reset and leave lines change state and
// skip to the next line; pop, next and today each produce one result, matched in order with the
// next expected line.
TEST(ManagerModelsTest, FerryAgreesWithItsTranscriptionOnRandomTimetables) {
    const std::vector<std::string> script = Lines("ferry_cases.txt");
    const std::vector<std::string> expected = Lines("ferry_expected.txt");
    ASSERT_GT(script.size(), 10000u);
    testing::ManagerTestWorld world;
    testing::ScenarioTables tables;
    std::vector<std::int32_t> buildings;
    for (int i = 0; i < 3; ++i) buildings.push_back(world.AddBuilding("Stage", 11, 100.0f + 300.0f * i, 100.0f).id);
    auto& clock = world.fakes.world;

    std::unique_ptr<FerryManager> ferry;
    std::size_t result = 0;
    std::size_t cases = 0;
    std::string case_line;
    for (const std::string& line : script) {
        std::istringstream in(line);
        std::string op;
        in >> op;
        std::string got;
        if (op == "case") {
            ++cases;
            case_line = line;
            std::uint32_t seed = 0;
            int types = 0;
            std::string genders;
            in >> seed >> types;
            // The gender word is present only when there are guest types. Reading it regardless
            // would swallow the rating that follows and shift every later field.
            if (types > 0) in >> genders;
            std::vector<testing::GuestTypeSpec> specs;
            for (int i = 0; i < types; ++i) specs.push_back({"G" + std::to_string(i), genders[static_cast<std::size_t>(i)] == 'F'});
            tables.SetGuestTypes(specs);
            in >> clock.rating;
            for (std::int32_t id : buildings) {
                std::string male;
                std::string female;
                in >> male >> female;
                world.fakes.buildings.records[id].male_intensity = std::strtod(male.c_str(), nullptr);
                world.fakes.buildings.records[id].female_intensity = std::strtod(female.c_str(), nullptr);
            }
            // Each case starts from its own seed, a zeroed clock and a new manager, so one case's
            // draws cannot carry over into the next. The world and its three buildings are shared,
            // with their intensities overwritten above.
            foundation::GameSrand(seed);
            clock.game_day = 0;
            clock.day_time = 0.0f;
            ferry = FerryManager::Construct();
            continue;
        }
        if (op == "end") {
            FerryManager::Destruct(std::move(ferry));
            continue;
        }
        if (op == "add") {
            // A new event for each line, so guest entries the line does not list keep their
            // defaults.
            BoatEvent boat;
            std::string time;
            int entries = 0;
            in >> boat.time_flags >> boat.guest_info >> boat.day >> time >> boat.guests >> entries;
            boat.time = FloatBits(time);
            for (int i = 0; i < entries; ++i) {
                std::string key;
                in >> key >> boat.guest_counts[static_cast<std::size_t>(i)] >> boat.guest_random[static_cast<std::size_t>(i)];
                // A dash stands for an entry without a keyword, since an empty word could not be
                // read from a line split at spaces.
                if (key != "-") std::strncpy(boat.guest_keywords[static_cast<std::size_t>(i)].data(), key.c_str(), 63);
            }
            ferry->AddBoatEvent(boat);
            continue;
        }
        if (op == "clock") {
            std::string hour;
            in >> clock.game_day >> hour;
            clock.day_time = FloatBits(hour);
            continue;
        }
        if (op == "reset") {
            ferry->ResetCursor();
            continue;
        }
        if (op == "leave") {
            int type = 0;
            std::string happiness;
            int unhappy = 0;
            in >> type >> happiness >> unhappy;
            ferry->RecordDeparture(type, FloatBits(happiness), unhappy != 0);
            continue;
        }
        if (op == "pop") {
            BoatArrival arrival;
            if (!ferry->PopDueBoat(arrival)) {
                got = "pop 0";
            } else {
                got = "pop 1 " + std::to_string(arrival.performance ? 1 : 0) + " " + std::to_string(arrival.total);
                for (const std::int32_t count : arrival.counts) got += " " + std::to_string(count);
            }
        } else if (op == "next") {
            int today_only = 0;
            in >> today_only;
            // A marker value: if the call leaves the day untouched, 12345 shows up in the result
            // and is compared like any other day.
            std::uint32_t day = 12345;
            const double hour = ferry->GetNextBoatTime(today_only != 0, day);
            got = "next " + Format(hour) + " " + std::to_string(day);
        } else if (op == "today") {
            int n = 0;
            in >> n;
            got = "today " + Format(ferry->GetBoatTimeToday(n));
        }
        // Guards the index below, in case the script makes more calls than there are expected
        // results.
        ASSERT_LT(result, expected.size());
        ASSERT_EQ(got, expected[result]) << "call " << result << " (" << line << ") of " << case_line;
        ++result;
    }
    // Catches the opposite case, a script that stops early and leaves expected results unused.
    EXPECT_EQ(result, expected.size());
    EXPECT_EQ(cases, 10000u);
}

TEST(ManagerModelsTest, DisasterEndsAgreeWithTheirTranscription) {
    const std::vector<std::string> lines = Lines("event_ends.txt");
    ASSERT_EQ(lines.size(), 10000u);
    for (const std::string& line : lines) {
        std::istringstream in(line);
        std::string hour;
        std::string duration;
        std::string clock_hour;
        std::string end_hour;
        DisasterEvent event;
        std::uint32_t clock_day = 0;
        std::uint32_t end_day = 0;
        int ended = 0;
        in >> hour >> duration >> event.day >> clock_day >> clock_hour >> end_day >> end_hour >> ended;
        event.hour = FloatBits(hour);
        event.duration = FloatBits(duration);
        // The end is checked by itself first, day and hour, so a wrong end time is reported as
        // such before the yes or no answer for the line's clock is tested.
        const DisasterEnd end = EndOfDisaster(event);
        ASSERT_EQ(end.day, end_day) << line;
        // The inputs are stored as bits, but the expected hour is stored as text in the form
        // Format prints, so it is compared as a string.
        ASSERT_EQ(Format(end.hour), end_hour) << line;
        ASSERT_EQ(DisasterHasEnded(event, clock_day, FloatBits(clock_hour)), ended != 0) << line;
    }
}

}  // namespace
}  // namespace tdm::world
