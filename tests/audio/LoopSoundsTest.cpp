// The loop sounds on SDL's dummy driver with the samples of
// tests/fixtures/sample_pack.py's loops pack: loop volumes by distance
// against a float32 transcription, the music's silencing, the queued
// one-shots' group limits, retries and distance drops, the lifecycle and the
// counter driver.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <sstream>
#include <utility>
#include <random>
#include <string>
#include <vector>

#include "audio/AudioCounters.h"
#include "audio/AudioTestSupport.h"
#include "audio/LoopSounds.h"
#include "audio/SampleBank.h"
#include "audio/SoundSystem.h"
#include "building/BuildingServices.h"
#include "building/VehicleServices.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "guest/GuestServices.h"
#include "render/SpriteSounds.h"
#include "support/TestSupport.h"

namespace tdm::audio {
namespace {

// The float's bit pattern as eight hex digits, so that values compare exactly and pass through the
// script's text files without rounding; 1.0f gives 3f800000.
std::string Bits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    char text[16];
    std::snprintf(text, sizeof text, "%08x", bits);
    return text;
}

// Holds a sound system at full effects volume and, once Make is called, a loop manager that finds
// its owners in owners_. A test moves an owner by writing the map and then runs an update.
class LoopSoundsTest : public ::testing::Test {
protected:
    LoopSoundsTest() {
        // environment_ has already set the game folder as the search folder; the loops folder has
        // to replace it before any sample is played.
        InitSampleBackend(std::filesystem::path(TDM_SAMPLE_FIXTURE_DIR) / "loops");
        sound_.Construct(true);
        sound_.SetEffectsVolume(1.0f);
        sound_.SetMusicVolume(0.5f);
    }
    ~LoopSoundsTest() override {
        // The manager goes first, while the sound system it plays through is still up. The last
        // step gives the game folder back to whatever test runs next in this process.
        loops_.reset();
        sound_.Shutdown();
        InitSampleBackend(test::FixtureGame());
    }
    LoopSounds& Make(bool enabled = true) {
        // The lookup reads owners_ at each call, so later changes to the map are seen at the next
        // update. An owner missing from the map has no position.
        loops_ = std::make_unique<LoopSounds>(enabled, [this](std::int32_t owner) -> std::optional<SoundPosition> {
            const auto found = owners_.find(owner);
            if (found == owners_.end()) {
                return std::nullopt;
            }
            return found->second;
        });
        return *loops_;
    }
    // The result refers into the manager's own list, so the tests fetch it again after each step
    // that may change that list. An unknown owner gives a shared default record instead of a null.
    const LoopSound& Loop(std::int32_t owner) const {
        for (const LoopSound& loop : loops_->Loops()) {
            if (loop.owner == owner) {
                return loop;
            }
        }
        static const LoopSound none;
        return none;
    }
    // The channel record of a started loop.
    const SampleChannel* Record(std::int32_t owner) const {
        // Null also for a loop that is fading out: its started flag is already clear although its
        // channel still plays. Tests of the fade-out therefore ask sound_ for the channel by
        // number.
        const LoopSound& loop = Loop(owner);
        return loop.started ? sound_.Channel(loop.channel) : nullptr;
    }

    // Declared before sound_, so the dummy driver is chosen before the sound system exists and is
    // put back only after it is gone.
    test::AudioEnvironment environment_;
    SoundSystem sound_;
    std::map<std::int32_t, SoundPosition> owners_;
    std::unique_ptr<LoopSounds> loops_;
};

// Runs sixteen loops through two updates, one with the listener at its starting place and one
// after it has moved, and compares the start volumes and the fades bit for bit with the script's
// answers.
TEST_F(LoopSoundsTest, LoopVolumesFollowTheDistanceAsTheTranscriptionSays) {
    std::vector<float> xs = {100.0f, 500.0f, 750.0f, 800.0f, 0.0f, 249.9f, 250.0f};
    // A fixed seed, so that a failing case comes back on the next run.
    std::mt19937 random(3011);
    std::uniform_real_distribution<float> spread(-900.0f, 900.0f);
    for (int i = 0; i < 9; ++i) {
        xs.push_back(spread(random));
    }
    std::vector<float> ys(xs.size(), 0.0f);
    std::vector<float> volumes(xs.size(), 1.0f);
    // The first seven cases stay on the x axis at volume 1; the nine random ones also get a y and
    // a volume from 0.01 to 1.00.
    for (std::size_t i = 7; i < xs.size(); ++i) {
        ys[i] = spread(random);
        volumes[i] = static_cast<float>(random() % 100) / 100.0f + 0.01f;
    }
    LoopSounds& loops = Make();
    for (std::size_t i = 0; i < xs.size(); ++i) {
        owners_[static_cast<std::int32_t>(i)] = {xs[i], ys[i], 0.0f};
        loops.StartLoop("flies", static_cast<std::int32_t>(i), volumes[i], true);
    }
    loops.UpdateLoops();
    // Then the listener moves and the started loops fade.
    const SoundPosition moved{130.0f, -40.0f, 0.0f};
    std::vector<bool> was_started;
    std::vector<std::string> answers;
    std::string cases;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const LoopSound& loop = Loop(static_cast<std::int32_t>(i));
        // Taken before the listener moves, because the second update changes both the started
        // flags and the channels' volumes.
        was_started.push_back(loop.started);
        std::string answer = loop.started ? "start " + Bits(sound_.Channel(loop.channel)->relativeVolume) : "none";
        answers.push_back(answer);
        // One case a line: the source's x and y, the listener's x and y, the loop's volume, then
        // the reference and maximum distances. The two zero words are the listener before its
        // move.
        cases += Bits(xs[i]) + " " + Bits(ys[i]) + " 00000000 00000000 " + Bits(volumes[i]) + " " +
                 Bits(sound_.ReferenceDistance()) + " " + Bits(sound_.MaximumDistance()) + "\n";
    }
    sound_.SetListener(moved);
    loops.UpdateLoops();
    std::string moved_cases;
    std::vector<std::string> fades;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const LoopSound& loop = Loop(static_cast<std::int32_t>(i));
        // Only a loop that was already playing can fade. Skipping the others keeps fades and
        // moved_cases at the same length and in the same order, which the reading loop below
        // relies on.
        if (!was_started[i]) {
            continue;
        }
        const SampleChannel* record = sound_.Channel(loop.channel);
        ASSERT_NE(record, nullptr);
        fades.push_back(record->fade == FadeState::OutThenClose ? "out" : "fade " + Bits(record->relativeVolume));
        // The flag must be clear exactly when the channel is on its way out, and still set when it
        // only fades to a new volume.
        EXPECT_EQ(loop.started, record->fade != FadeState::OutThenClose) << i;
        moved_cases += Bits(xs[i]) + " " + Bits(ys[i]) + " " + Bits(moved.x) + " " + Bits(moved.y) + " " +
                       Bits(volumes[i]) + " " + Bits(sound_.ReferenceDistance()) + " " +
                       Bits(sound_.MaximumDistance()) + "\n";
    }
    // Keeps the fade half of the test from passing on too few cases.
    ASSERT_GE(fades.size(), 6u);
    tdm::test::ScratchDirectory scratch("loop-distance");
    // One run of the transcription over both sets of cases.
    tdm::test::WriteFileBytes(scratch.path() / "cases.txt", cases + moved_cases);
    ASSERT_EQ(tdm::test::RunProgram({TDM_PYTHON, TDM_LOOP_DISTANCE_SCRIPT, (scratch.path() / "cases.txt").string(),
                                     (scratch.path() / "answers.txt").string()}),
              0);
    // Each answer line: the start half ("start V" or "none"), then the fade half.
    const auto halves = [](const std::string& line) {
        // For "start 3f800000 out" the search begins after "start ", so the cut falls behind the
        // number and gives "start 3f800000" and "out". A line that begins with "none" is cut at
        // its first space.
        const std::size_t split = line.starts_with("start ") ? line.find(' ', 6) : line.find(' ');
        return std::pair<std::string, std::string>(line.substr(0, split), line.substr(split + 1));
    };
    std::istringstream lines(tdm::test::ReadFileBytes(scratch.path() / "answers.txt"));
    std::string line;
    for (std::size_t i = 0; i < answers.size(); ++i) {
        ASSERT_TRUE(std::getline(lines, line));
        EXPECT_EQ(halves(line).first, answers[i]) << "loop " << i << " at " << xs[i] << ", " << ys[i];
    }
    // Reading goes on where the first loop stopped: the moved cases were written behind the
    // sixteen others. Here only the fade half of each line counts.
    for (const std::string& fade : fades) {
        ASSERT_TRUE(std::getline(lines, line));
        EXPECT_EQ(halves(line).second, fade);
    }
    // The listed distances: full, half, not started at 750 and beyond.
    EXPECT_EQ(answers[0], "start " + Bits(1.0f));
    EXPECT_EQ(answers[1], "start " + Bits(0.5f));
    EXPECT_EQ(answers[2], "none");
    EXPECT_EQ(answers[3], "none");
}

// The maximum distance, 750, is treated differently by state: a loop that is not playing does not
// start there, but a playing one keeps its channel and fades to level 0. Only beyond it, at 751,
// is the loop released.
TEST_F(LoopSoundsTest, AStartedLoopAtTheMaximumFadesToZeroAndBeyondItFadesOut) {
    LoopSounds& loops = Make();
    owners_[1] = {500.0f, 0.0f, 0.0f};
    loops.StartLoop("flies", 1, 1.0f, true);
    loops.UpdateLoops();
    ASSERT_NE(Record(1), nullptr);
    owners_[1] = {750.0f, 0.0f, 0.0f};
    loops.UpdateLoops();
    ASSERT_NE(Record(1), nullptr);
    EXPECT_EQ(Record(1)->fade, FadeState::ToTarget);
    EXPECT_EQ(Record(1)->targetLevel, 0.0f);
    EXPECT_FLOAT_EQ(Record(1)->fadeDuration, 0.1f);
    // Kept for the checks below, since Record returns null once the loop is released.
    const std::int32_t channel = Loop(1).channel;
    owners_[1] = {751.0f, 0.0f, 0.0f};
    loops.UpdateLoops();
    EXPECT_FALSE(Loop(1).started);
    EXPECT_EQ(Loop(1).channel, channel);  // the number stays
    EXPECT_EQ(sound_.Channel(channel)->fade, FadeState::OutThenClose);
    EXPECT_FLOAT_EQ(sound_.Channel(channel)->fadeDuration, 0.2f);
    // A vanished owner leaves its loop alone.
    owners_.erase(1);
    // The lookup now finds no position. The entry stays in the list, as losing the owner does not
    // stand in for StopLoop.
    loops.UpdateLoops();
    EXPECT_EQ(loops.Loops().size(), 1u);
}

// The two loops differ in the last StartLoop argument: owner 1 must give way to loud music and
// owner 2 may play under it. The fixture's music volume of 0.5 counts as loud, 0.05 does not.
TEST_F(LoopSoundsTest, LoudMusicSilencesTheLoopsThatDoNotPlayUnderIt) {
    LoopSounds& loops = Make();
    owners_[1] = {100.0f, 0.0f, 0.0f};
    owners_[2] = {100.0f, 0.0f, 0.0f};
    loops.StartLoop("flies", 1, 1.0f, false);
    loops.StartLoop("coachloop", 2, 1.0f, true);
    loops.UpdateLoops();
    ASSERT_TRUE(Loop(1).started);
    ASSERT_TRUE(sound_.PlayMusic((std::filesystem::path(TDM_MUSIC_FIXTURE_DIR) / "stereo44100.mp3").string().c_str()));
    loops.UpdateLoops();
    EXPECT_FALSE(Loop(1).started);
    EXPECT_EQ(sound_.Channel(Loop(1).channel)->fade, FadeState::OutThenClose);
    EXPECT_TRUE(Loop(2).started);
    // The loop that plays under music goes on getting its distance fades.
    EXPECT_EQ(Record(2)->fade, FadeState::ToTarget);
    loops.UpdateLoops();
    EXPECT_FALSE(Loop(1).started);  // not restarted while the music is loud
    // Turning the music down is enough to bring the loop back at the next update; the music itself
    // is still playing.
    sound_.SetMusicVolume(0.05f);
    loops.UpdateLoops();
    EXPECT_TRUE(Loop(1).started);
    sound_.StopMusic();
}

// The last two arguments of QueuePositional are the limit and the group, and the group becomes the
// owner of the channel. With limit 1, four requests for group 77 end as one channel, and the other
// three are dropped at once rather than kept for a retry.
TEST_F(LoopSoundsTest, QueuedSoundsKeepTheirGroupLimit) {
    LoopSounds& loops = Make();
    for (int i = 0; i < 4; ++i) {
        loops.QueuePositional("gull", 10.0f * i, 0.0f, 0.0f, 1.0f, 1, 77);
    }
    loops.UpdateQueue(0.016f);
    EXPECT_EQ(sound_.CountChannelsOfOwner(77), 1);
    EXPECT_TRUE(loops.Queue().empty());
    loops.QueuePositional("gull", 0.0f, 0.0f, 0.0f, 1.0f, 1, 77);
    loops.UpdateQueue(0.016f);
    EXPECT_EQ(sound_.CountChannelsOfOwner(77), 1);  // dropped while the first plays
    EXPECT_TRUE(loops.Queue().empty());
    // Without a group there is no limit.
    loops.QueuePositional("bird01", 0.0f, 0.0f, 0.0f, 1.0f, 1, -1);
    loops.QueuePositional("bird01", 0.0f, 0.0f, 0.0f, 1.0f, 1, -1);
    loops.UpdateQueue(0.016f);
    // The one gull and both bird01 sounds: group -1 ignores the limit of 1 that came with each
    // request.
    EXPECT_EQ(sound_.CountBusySpatialChannels(), 3);
}

TEST_F(LoopSoundsTest, AQueuedSoundRetriesAQuarterSecondAndANewRequestDropsIt) {
    LoopSounds& loops = Make();
    const SoundPosition here{};
    for (int i = 0; i < 8; ++i) {
        // Eight endless loops take up the positional channels, so the queued sound finds none
        // free. They belong to owner 5, so group 3 is still below its limit of 9 and the limit is
        // not what holds the sound back.
        ASSERT_NE(sound_.PlaySample3D("flies", &here, kPlayLoop, 5), -1);
    }
    loops.QueuePositional("gull", 0.0f, 0.0f, 0.0f, 1.0f, 9, 3);
    loops.UpdateQueue(0.1f);
    ASSERT_EQ(loops.Queue().size(), 1u);
    EXPECT_TRUE(loops.Queue().front().retrying);
    // The update that fails to play the sound starts the wait at the full 0.25 s. The next two
    // steps of 0.1 leave 0.15 and 0.05, and the third uses up the rest, so the sound is dropped.
    EXPECT_FLOAT_EQ(loops.Queue().front().retryTime, 0.25f);
    loops.UpdateQueue(0.1f);
    loops.UpdateQueue(0.1f);
    ASSERT_EQ(loops.Queue().size(), 1u);
    loops.UpdateQueue(0.1f);
    EXPECT_TRUE(loops.Queue().empty());

    loops.QueuePositional("gull", 0.0f, 0.0f, 0.0f, 1.0f, 9, 3);
    loops.UpdateQueue(0.1f);
    loops.QueuePositional("bird01", 0.0f, 0.0f, 0.0f, 1.0f, 9, 3);
    // The waiting gull is gone as soon as the new request arrives, before another UpdateQueue.
    ASSERT_EQ(loops.Queue().size(), 1u);
    EXPECT_STREQ(loops.Queue().front().name.data(), "bird01");
}

TEST_F(LoopSoundsTest, FarSoundsAreDroppedAndMissingSamplesLeaveLoopsUnstarted) {
    LoopSounds& loops = Make();
    loops.QueuePositional("gull", 3000.0f, 0.0f, 0.0f, 1.0f, 1, -1);
    loops.UpdateQueue(0.016f);
    // A sound out of range leaves the queue without a retry and without taking a channel.
    EXPECT_TRUE(loops.Queue().empty());
    EXPECT_EQ(sound_.CountBusySpatialChannels(), 0);

    owners_[4] = {0.0f, 0.0f, 0.0f};
    loops.StartLoop("no_such_sample", 4, 1.0f, true);
    loops.UpdateLoops();
    EXPECT_FALSE(Loop(4).started);
    EXPECT_EQ(sound_.CountBusyPlainChannels(), 0);
    // Names are cut to 31 characters.
    loops.StartLoop("a_very_long_sample_name_beyond_thirty_one", 5, 1.0f, true);
    // The name kept is "a_very_long_sample_name_beyond_". Owner 5 has no position, yet StartLoop
    // records the loop, as positions are looked up only in an update.
    EXPECT_EQ(std::string(Loop(5).name.data()), std::string("a_very_long_sample_name_beyond_thirty_one").substr(0, 31));
}

TEST_F(LoopSoundsTest, LoopsAreOnePerOwnerAndStopFadesOut) {
    LoopSounds& loops = Make();
    owners_[7] = {0.0f, 0.0f, 0.0f};
    loops.StartLoop("flies", 7, 0.8f, false);
    // The owner already has a loop, so this request changes nothing: the name, the volume and the
    // music setting of the first one stay.
    loops.StartLoop("coachloop", 7, 0.3f, true);
    ASSERT_EQ(loops.Loops().size(), 1u);
    EXPECT_STREQ(Loop(7).name.data(), "flies");
    EXPECT_EQ(Loop(7).volume, 0.8f);
    loops.Update(0.016f);
    // Read before StopLoop, which removes the entry at once while the channel still plays through
    // its 0.2 s fade.
    const std::int32_t channel = Loop(7).channel;
    ASSERT_NE(Record(7), nullptr);
    loops.StopLoop(7);
    EXPECT_TRUE(loops.Loops().empty());
    EXPECT_EQ(sound_.Channel(channel)->fade, FadeState::OutThenClose);
    EXPECT_FLOAT_EQ(sound_.Channel(channel)->fadeDuration, 0.2f);
    loops.StopLoop(7);  // nothing left to stop
}

TEST_F(LoopSoundsTest, ADisabledManagerDoesNothingAndTheSlotsFollowTheManager) {
    foundation::Counter* counter = foundation::FindCounter(kCounterLoopSounds);
    ASSERT_NE(counter, nullptr);
    // The counter belongs to the whole process and may already hold counts from earlier tests, so
    // only differences are checked.
    const std::uint64_t calls = counter->calls.load();
    const std::uint64_t failures = counter->failures.load();
    LoopSounds& loops = Make(false);
    EXPECT_EQ(counter->calls.load(), calls + 1);  // the construction check
    EXPECT_EQ(counter->failures.load(), failures);
    // A disabled manager still registers itself and fills the sound slots, so callers find a
    // manager that ignores their requests.
    EXPECT_EQ(LoopSounds::Get(), &loops);
    EXPECT_NE(building::GetBuildingSound(), nullptr);
    EXPECT_NE(building::GetVehicleSounds(), nullptr);
    EXPECT_NE(guest::GetGuestSounds(), nullptr);
    EXPECT_NE(render::GetSpriteSounds(), nullptr);
    owners_[1] = {};
    loops.StartLoop("flies", 1, 1.0f, true);
    loops.QueuePositional("gull", 0.0f, 0.0f, 0.0f, 1.0f, 1, -1);
    const std::uint64_t before_update = counter->calls.load();
    loops.Update(0.016f);
    // Even when disabled, one Update adds exactly three checks to the counter.
    EXPECT_EQ(counter->calls.load(), before_update + 3);
    EXPECT_TRUE(loops.Loops().empty());
    EXPECT_TRUE(loops.Queue().empty());
    EXPECT_EQ(sound_.CountBusyPlainChannels(), 0);

    // The adapters reach the manager.
    loops_.reset();
    LoopSounds& live = Make();
    // The final 1 arrives as underMusic, and the 4 in the next call as the group.
    building::GetVehicleSounds()->StartLoop("coachloop", 9, 1.0f, 1);
    guest::GetGuestSounds()->QueuePositional("gull", {1.0f, 2.0f, 0.0f}, 0.5f, 2, 4);
    ASSERT_EQ(live.Loops().size(), 1u);
    EXPECT_TRUE(live.Loops().front().underMusic);
    ASSERT_EQ(live.Queue().size(), 1u);
    EXPECT_EQ(live.Queue().front().group, 4);
    render::GetSpriteSounds()->SetListener({3.0f, 4.0f, 5.0f});
    EXPECT_EQ(sound_.Listener().y, 4.0f);
    loops_.reset();
    EXPECT_EQ(LoopSounds::Get(), nullptr);
    EXPECT_EQ(building::GetBuildingSound(), nullptr);
    EXPECT_EQ(render::GetSpriteSounds(), nullptr);
}

// The driver runs while the test's own manager is registered. Afterwards that same manager must be
// the registered one again, with the guest slot filled and no new failures counted.
TEST_F(LoopSoundsTest, TheCounterDriverPassesAndGivesTheManagerBack) {
    InstallLoopSoundDriver();
    LoopSounds& loops = Make();
    foundation::Counter* counter = foundation::FindCounter(kCounterLoopSounds);
    ASSERT_NE(counter->driver, nullptr);
    const std::uint64_t failures = counter->failures.load();
    counter->driver(3);
    EXPECT_EQ(counter->failures.load(), failures);
    EXPECT_EQ(LoopSounds::Get(), &loops);
    EXPECT_NE(guest::GetGuestSounds(), nullptr);
}

}  // namespace
}  // namespace tdm::audio
