// The in-game state on the imported fixture pack: its calls when it is
// entered for a new game and after a save load, leaving it, a paused world's
// frame, the tables it installs, the headless frames of every scenario, and
// the golden run of three game days.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "content/scenario/CampaignDocument.h"
#include "building/Vehicle.h"
#include "content/WorldParams.h"
#include "content/text/TextTable.h"
#include "foundation/Counter.h"
#include "foundation/DataPack.h"
#include "foundation/GameRandom.h"
#include "foundation/Settings.h"
#include "game/Game.h"
#include "game/GameTables.h"
#include "game/GameTestSupport.h"
#include "game/TestClock.h"
#include "game/WorldTestState.h"
#include "game/fakes/RecordingFrontEnd.h"
#include "object/Base.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"
#include "guest/Guest.h"
#include "render/Renderer.h"
#include "support/TestSupport.h"
#include "world/World.h"
#include "world/managers/FeedbackManager.h"
#include "world/managers/FerryManager.h"

namespace tdm::game {
namespace {

using test::RecordingFrontEnd;
using Lines = std::vector<std::string>;

// The lines of `all` from the first that starts with `from` on.
Lines From(const Lines& all, const std::string& from) {
    // With a start position of 0, rfind can match only at index 0, so this is a prefix test:
    // "SetGuiMode" finds "SetGuiMode 4" but not a line that holds the word further along.
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].rfind(from, 0) == 0) {
            return Lines(all.begin() + static_cast<std::ptrdiff_t>(i), all.end());
        }
    }
    // No match gives an empty list, which the load test uses to show that the screen has not been
    // set up yet.
    return {};
}

// What entering the in-game screen and applying the day-and-night play list
// calls, with every loop on channel 3.
Lines WorldScreenCalls() {
    // The tests compare this list in order. The three loops share channel 3, which is why the same
    // SetVolume line stands here three times.
    return {"SetGuiMode 4",
            "ShowScreen gui/in_game.gui",
            "UpdateRadarView",
            "StopAllSounds",
            "PlayLoop waves_loop -> 3",
            "PlayLoop crowdbig -> 3",
            "PlayLoop cricket_loop -> 3",
            "SetVolume 3 0",
            "SetVolume 3 0",
            "SetVolume 3 0",
            "ShowGameCursor 1",
            "ClearMouseRecords",
            "SetPlayAll 0",
            "EnableButton MP3_Sun",
            "EnableButton MP3_Moon",
            "MusicNight -> 0",
            "SetPlaylistSet 0"};
}

// The game and the recording front end come from the base fixture; this class adds the way into
// the in-game state.
class PlayedWorldTest : public test::RecordedGameTest {
protected:
    // Enters the in-game state as the game core's switch does, for the
    // campaign scenario `index`.
    WorldTestState& Enter(std::int32_t index = 0, bool load = false) {
        // Drops the calls logged before the entry, so what a test reads afterwards starts with the
        // entry itself.
        front_->calls.clear();
        return test::EnterInGame(*game_, index, load);
    }
};

// 1234 x 700 is not accepted as a resolution, so the state falls back to 800 x 600 and writes that
// pair back over the settings.
TEST_F(PlayedWorldTest, ANewGameStoresTheFallbackResolutionAndStartsWithDayMusic) {
    game_->settings->ResolutionWidth = 1234;
    game_->settings->ResolutionHeight = 700;
    WorldTestState& state = Enter();
    ASSERT_NE(state.GetWorld(), nullptr);
    EXPECT_EQ(GetWorld(), state.GetWorld());
    // The order for a new game: the music is set to day and the resolution changed before the
    // screen is shown, and the progress panel comes before the playlist. FinishLoad has the last
    // two the other way round.
    Lines expected = {"ShowGameCursor 0", "SetMusicNight 0", "ChangeResolution 800 600"};
    const Lines screen = WorldScreenCalls();
    expected.insert(expected.end(), screen.begin(), screen.end());
    expected.push_back("ShowProgressPanel");
    expected.push_back("StartPlaylist");
    EXPECT_EQ(From(front_->calls, "ShowGameCursor 0"), expected);
    EXPECT_EQ(game_->settings->ResolutionWidth, 800);
    EXPECT_EQ(game_->settings->ResolutionHeight, 600);
    EXPECT_EQ(state.crowd_level, 0.0f);
    EXPECT_EQ(state.waves_channel, 3);
}

// With the four mode flags set, 1024 x 768 passes the support check, so both the renderer and the
// settings end up with it instead of the fallback.
TEST_F(PlayedWorldTest, ASupportedResolutionIsAppliedAndASandboxHidesTheProgressPanel) {
    game_->renderer->modeFlags = {1, 1, 1, 1};
    game_->settings->ResolutionWidth = 1024;
    game_->settings->ResolutionHeight = 768;
    game_->Scenarios().SetSandbox(1);
    // The volume call is still made for a loop that did not start, with -1 as its channel; the
    // "SetVolume -1 0" line below depends on that.
    front_->next_channel = -1;  // no loop starts
    Enter(1);
    const Lines calls = front_->calls;
    EXPECT_NE(std::find(calls.begin(), calls.end(), "ChangeResolution 1024 768"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "HideProgressPanel"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SetVolume -1 0"), calls.end());
    EXPECT_EQ(game_->renderer->width, 1024);
    EXPECT_EQ(game_->settings->ResolutionWidth, 1024);
}

TEST_F(PlayedWorldTest, FinishLoadSkipsTheSupportCheckAndChoosesNightMusicFromSevenInTheEvening) {
    // A load draws one of the pack's loading pictures (images/screens/loading_1.png or loading_2.png).
    game_->settings->ResolutionWidth = 800;
    game_->settings->ResolutionHeight = 600;
    // The two hours lie on either side of the boundary: 18.99 must still give day music, while
    // 19.0 itself already counts as night.
    for (const float hour : {18.99f, 19.0f}) {
        WorldTestState& state = Enter(0, true);
        // A world built for loading waits for FinishLoad: no screen, no music yet.
        EXPECT_EQ(From(front_->calls, "SetGuiMode"), Lines{});
        // The world exists before FinishLoad runs, so its clock can be set here and is then read
        // when the music is chosen.
        ASSERT_NE(state.GetWorld(), nullptr);
        state.GetWorld()->clock.day_time = hour;
        // Cleared so that the whole log can be compared, from the resolution change on, without
        // cutting off the entry's calls.
        front_->calls.clear();
        state.FinishLoad();
        Lines expected = {"ChangeResolution 800 600"};
        const Lines screen = WorldScreenCalls();
        expected.insert(expected.end(), screen.begin(), screen.end());
        expected.push_back(hour >= 19.0f ? "SetMusicNight 1" : "SetMusicNight 0");
        expected.push_back("StartPlaylist");
        expected.push_back("ShowProgressPanel");
        EXPECT_EQ(front_->calls, expected) << hour;
        // The shared screen list expects "MusicNight -> 0", so a flag left at night by one pass
        // would break the next comparison.
        front_->music_night = false;
    }
}

// Sandbox and zoom are moved off their resting values first, so that the checks for 0 and 1 at the
// end prove that Exit resets them.
TEST_F(PlayedWorldTest, ExitStopsTheSoundsAndTheMusicAndDestroysTheWorld) {
    game_->Scenarios().SetSandbox(1);
    WorldTestState& state = Enter(0);
    game_->renderer->SetZoom(2);
    front_->calls.clear();
    state.Exit();
    const Lines expected = {"StopAllSounds", "StopPlaylist", "ClearNewMessage", "HideProgressPanel"};
    EXPECT_EQ(front_->calls, expected);
    EXPECT_EQ(state.GetWorld(), nullptr);
    EXPECT_EQ(GetWorld(), nullptr);
    EXPECT_EQ(game_->Scenarios().Sandbox(), 0);
    EXPECT_EQ(game_->renderer->zoomLevel, 1);
    EXPECT_FALSE(state.active);
}

// Pausing holds back the sound updates but not the arrivals. The test puts one due boat in the
// ferry's list, pauses the world and runs a single update.
TEST_F(PlayedWorldTest, APausedWorldKeepsItsVolumesButLandsTheDueArrivals) {
    WorldTestState& state = Enter(0);
    world::World& world = *state.GetWorld();
    world::BoatEvent boat;
    // A fixed number of guests, here 3, makes the expected rise in the guest count exact; time 0
    // with the "now" flag makes the boat due in the very next update.
    boat.guest_info = world::kBoatFixedGuests;
    boat.guests = 3;
    boat.time = 0.0f;
    boat.time_flags = world::kBoatNow;
    world.ferry()->performances.push_back(boat);
    world.clock.paused = true;
    const std::uint32_t guests = world.objects()->CountOfType(object::kGuestClass);
    const foundation::Counter* arrivals = foundation::FindCounter("WorldTestState.arrivals");
    ASSERT_NE(arrivals, nullptr);
    // Entering the state may already have counted calls, so the check is on the difference of one
    // and not on an absolute number.
    const std::uint64_t before = arrivals->calls.load();
    front_->calls.clear();
    state.Update();
    for (const std::string& line : front_->calls) {
        EXPECT_EQ(line.find("FadeChannelTo"), std::string::npos) << line;
        EXPECT_EQ(line.find("QueuePositional"), std::string::npos) << line;
    }
    EXPECT_EQ(arrivals->calls.load(), before + 1);
    EXPECT_EQ(world.objects()->CountOfType(object::kGuestClass), guests + 3);
    // Type 4 is the vehicle: the one boat that brought the three guests.
    EXPECT_EQ(world.objects()->CountOfType(4), 1u);
}

// ---- The arrivals against arrivals.py.

// The arrivals' own random numbers in the arrivals test: the game's LCG
// from a seed of the test's, apart from the numbers the guests' own set-up
// draws.
std::uint32_t g_arrival_state = 0;
// The unsigned state wraps modulo 2^32 and the result is its bits 16 to 30, so 0 to 32767. From
// seed 500 the state becomes 109537511 and the first number is 1671.
int ArrivalRand() {
    g_arrival_state = g_arrival_state * 214013u + 2531011u;
    return static_cast<int>((g_arrival_state >> 16) & 0x7FFF);
}

// The world's messages of one record, as arrivals.py writes them.
// A delay below 0 marks a message posted at once.
struct WorldPosts {
    // Immediate and delayed messages share one vector, so the answers keep the order in which the
    // two kinds were sent.
    std::vector<std::pair<object::Message, float>> delayed;
};
// The hooks are free functions without a context argument, so their record has to be a global; it
// is emptied before each record's arrivals.
WorldPosts g_posts;

// Messages between other objects, such as those the new guests send themselves, are left out by
// the sender test.
bool RecordPost(object::MessageHandler&, const object::Message& message) {
    if (message.sender == object::kWorldId) {
        g_posts.delayed.push_back({message, -1.0f});
    }
    return false;
}

bool RecordPostDelayed(object::MessageHandler&, const object::Message& message, float delay) {
    if (message.sender == object::kWorldId) {
        g_posts.delayed.push_back({message, delay});
    }
    return false;
}

// Code units from 0x80 on become a question mark, so the result is plain ASCII with one character
// per unit. A null text gives an empty string.
std::string Utf8(const char16_t* text) {
    std::string out;
    for (; text != nullptr && *text != 0; ++text) {
        out += static_cast<char>(*text < 0x80 ? *text : '?');
    }
    return out;
}

// A building of the pack's catalogue (a WHARF or a BUSSTOP) on the island,
// which the arrivals find by its name.
std::int32_t PlaceBuilding(world::World& world, const char* key) {
    // Failure is reported without stopping the test, and the caller gets -1 instead of an id.
    object::Base* object = world.objects()->Create(key, object::kBuildingClass);
    EXPECT_NE(object, nullptr) << key;
    return object != nullptr ? object->id : -1;
}

// Runs 50 records through SpawnArrivals, writes the inputs as text for the script and the outcome
// as answer lines, and compares both at the end. Both sides must use the same seeds, draws and
// line formats, so a change to one needs the same change in the other.
TEST_F(PlayedWorldTest, ArrivalsEqualTheTranscriptionOnFiftySeededRecords) {
    // Scenario 4: its start-up builds no wharf and no bus stop.
    WorldTestState& state = Enter(3);
    world::World& world = *state.GetWorld();
    const content::WorldParams& params = *world.params();
    // Capped at 20 because the type number indexes the record's counts, whose slot 19 is the
    // highest one used here.
    const std::int32_t type_count = std::min<std::int32_t>(params.guest_count, 20);
    ASSERT_GE(type_count, 2);
    std::ostringstream cases;
    cases << "types";
    for (std::int32_t t = 0; t < type_count; ++t) {
        cases << " " << params.guests[static_cast<std::size_t>(t)].key << ":"
              << params.guests[static_cast<std::size_t>(t)].gender;
    }
    const std::string bus_text = Utf8(content::LookupText("FEEDBACK_BUS_ARRIVAL"));
    const std::string ferry_text = Utf8(content::LookupText("FEEDBACK_FERRY_ARRIVAL"));
    ASSERT_NE(bus_text.find("%d"), std::string::npos);
    ASSERT_NE(ferry_text.find("%d"), std::string::npos);
    cases << "\ntexts " << bus_text << "|" << ferry_text << "\n";
    // A reference, not a copy: the same name gives the starting totals here and the running totals
    // after each record. The script needs the start values because the counters carry on from
    // record to record.
    const world::GuestStatistics& stats = world.statistics;
    cases << "counts " << world.guests << " " << stats.total_guest_arrivals[0] << " " << stats.total_guest_arrivals[1]
          << " " << stats.today_guest_arrivals[0] << " " << stats.today_guest_arrivals[1] << "\n";

    // Installed after the world has started, so messages from its start-up are not recorded.
    object::MessageHandler::SetHooks(&RecordPost, &RecordPostDelayed);
    state.random = &ArrivalRand;
    Lines answers;
    std::int32_t wharves = 0;
    std::int32_t stops = 0;
    // A second generator, separate from the arrivals' one, fills the records. Its first step from
    // 99 gives 1873839200; shifted by 8 and taken modulo 1000 that is 684, so the first count is
    // 684 % 5 = 4.
    std::uint32_t draw = 99;
    const auto next = [&draw]() {
        draw = draw * 1103515245u + 12345u;
        return static_cast<std::int32_t>((draw >> 8) % 1000);
    };
    for (std::int32_t n = 0; n < 50; ++n) {
        // 0-11 a coach with no stop, 12-23 a coach with one stop, 24-37 a
        // boat with one wharf, 38-49 a boat with two.
        if (n == 12) {
            // Buildings stay on the island for the records that follow, so the running numbers of
            // stops and wharves are passed to the script with each record.
            PlaceBuilding(world, "BUSSTOP"), ++stops;
        } else if (n == 24) {
            PlaceBuilding(world, "wharf"), ++wharves;
        } else if (n == 38) {
            PlaceBuilding(world, "WHARF"), ++wharves;
        }
        ArrivalRecord record;
        // Records 0, 3, 6 and so on go without a rating and therefore produce no opinion or
        // happiness lines.
        record.rating = n % 3 != 0;
        std::int32_t types = type_count;
        for (std::int32_t t = 0; t < type_count; ++t) {
            // Records 3, 10, 17 and so on get zero counts and draw nothing from the generator; the
            // others get 0 to 4 guests per type.
            record.counts[static_cast<std::size_t>(t)] = n % 7 == 3 ? 0 : next() % 5;
            record.total += record.counts[static_cast<std::size_t>(t)];
        }
        if (n == 9) {  // a total above its counts
            record.total += 4;
        } else if (n == 17) {  // counts only past the types
            record.counts = {};
            record.counts[19] = 3;
            record.total = 3;
        } else if (n == 29) {  // no guest types at all
            types = 0;
        } else if (n == 33) {  // more than a vehicle takes
            record.counts[0] = 180;
            record.counts[1] = 170;
            record.total = 350;
        }
        // A seed per record, from 500 to 1333, keeps a differing number of draws in one record
        // from shifting the next.
        const std::int32_t seed = 500 + 17 * n;
        g_arrival_state = static_cast<std::uint32_t>(seed);
        world.params()->guest_count = types;
        // Taken before the arrivals land, since their guests could change it, and after the type
        // count has been put in place.
        const std::int32_t rating = world::World::ResortRating(world);
        cases << "record " << n << " " << seed << " " << (record.rating ? 1 : 0) << " " << rating << " "
              << record.total << " " << types << " " << wharves << " " << stops;
        for (const std::int32_t count : record.counts) {
            cases << " " << count;
        }
        cases << "\n";

        g_posts = {};
        // Ids rise as objects are created, so an id at or above this one marks an object made by
        // this record's arrivals.
        const std::uint32_t first_guest = world.objects()->next_id();
        state.SpawnArrivals(record);
        // Puts the real type count back after record 29 ran with none.
        world.params()->guest_count = type_count;

        std::int32_t vehicle = -1;
        std::vector<std::int32_t> guest_ids;
        for (const object::Base* object : world.objects()->others()) {
            if (object->type == 4 && object->id >= static_cast<std::int32_t>(first_guest)) vehicle = object->id;
        }
        for (const object::Base* object : world.objects()->guests()) {
            if (object->id >= static_cast<std::int32_t>(first_guest)) guest_ids.push_back(object->id);
        }
        ASSERT_NE(vehicle, -1) << n;
        // The script does not know the game's ids, so receivers are named by role and position,
        // such as "guest 0"; an unknown id is printed as its number.
        const auto receiver = [&](std::int32_t id) {
            if (id == vehicle) return std::string("vehicle");
            for (std::size_t i = 0; i < guest_ids.size(); ++i) {
                if (guest_ids[i] == id) return "guest " + std::to_string(i);
            }
            return std::to_string(id);
        };
        const auto* vehicle_object = static_cast<const building::Vehicle*>(world.objects()->FindById(vehicle));
        const world::FeedbackManager& feedback = *world.feedback();
        // The newest feedback message may still be waiting or may already have moved to the
        // history, so the pending list is looked at first.
        const world::FeedbackMessage& said =
            !feedback.pending.empty() ? feedback.pending.back().message : feedback.history.back().message;
        const std::int32_t said_object =
            !feedback.pending.empty() ? feedback.pending.back().object : feedback.history.back().object;
        std::string subject = std::to_string(said_object);
        // A negative id means the message points at no object and stays a number. Otherwise the
        // first letter of the name, in either case, tells a bus stop from a wharf.
        if (said_object >= 0) {
            subject = std::toupper(static_cast<unsigned char>(world.objects()->FindById(said_object)->name[0])) == 'B'
                          ? "busstop"
                          : "wharf";
        }
        EXPECT_TRUE(said.wide);
        const std::string text = Utf8(said.text.c_str());
        answers.push_back("record " + std::to_string(n) + " " + vehicle_object->name + " subject " + subject +
                          " text " + text);
        for (std::size_t i = 0; i < guest_ids.size(); ++i) {
            const auto* guest = static_cast<const guest::Guest*>(world.objects()->FindById(guest_ids[i]));
            answers.push_back("guest " + std::to_string(i) + " " + guest->name);
            EXPECT_FALSE(guest->visible);
            EXPECT_EQ(guest->vehicle, vehicle);
            // The vehicle's seats must hold the guests in the order of the world's guest list, as
            // the answers number them by that order.
            EXPECT_EQ(vehicle_object->guests[i], guest->id);
            if (record.rating) {
                std::string line = "opinions";
                for (const float opinion : guest->opinion) line += " " + RecordingFrontEnd::Float(opinion);
                answers.push_back(line);
                answers.push_back("happiness " + RecordingFrontEnd::Float(guest->happiness));
            }
        }
        // The two kinds differ in their last field: an immediate post ends with its data, a
        // delayed one with its delay.
        for (const auto& [message, delay] : g_posts.delayed) {
            answers.push_back(delay < 0.0f ? "post " + receiver(message.receiver) + " " + std::to_string(message.type) +
                                                 " " + std::to_string(message.data)
                                           : "delay " + receiver(message.receiver) + " " +
                                                 std::to_string(message.type) + " " + RecordingFrontEnd::Float(delay));
        }
        answers.push_back("counts guests " + std::to_string(world.guests) + " arrivals " +
                          std::to_string(stats.total_guest_arrivals[0]) + " " +
                          std::to_string(stats.total_guest_arrivals[1]) + " today " +
                          std::to_string(stats.today_guest_arrivals[0]) + " " +
                          std::to_string(stats.today_guest_arrivals[1]));
    }
    // The hooks are global to the process, so they are taken out before the test ends.
    object::MessageHandler::SetHooks(nullptr, nullptr);
    tdm::test::ExpectProgramAnswers({TDM_PYTHON, TDM_ARRIVALS_SCRIPT}, cases.str(), answers, "line");
}

TEST_F(PlayedWorldTest, TheGameTablesFillEverySlotOfTheClassesPartsAndAnswers) {
    ASSERT_TRUE(GameTablesInstalled());
    // The check yields the names of empty slots rather than a yes or no, so a failure prints which
    // ones are missing.
    const std::vector<std::string> missing = MissingGameTableSlots();
    EXPECT_TRUE(missing.empty()) << testing::PrintToString(missing);
}

}  // namespace
}  // namespace tdm::game
