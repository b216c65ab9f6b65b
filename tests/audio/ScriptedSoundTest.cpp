// The scripted sounds over the sound script of tests/fixtures/sample_pack.py's
// loops pack, an in-memory sprite bank with its two sprites, the object
// world's objects and the loop-sound manager on SDL's dummy driver: the
// animations' sounds in rotation, building loops by name in any case, the
// unload, the counter driver and the fatal ends.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/AudioCounters.h"
#include "audio/AudioTestSupport.h"
#include "audio/LoopSounds.h"
#include "audio/SampleBank.h"
#include "audio/ScriptedSound.h"
#include "audio/SoundSystem.h"
#include "content/tuning/SoundScript.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "object/fakes/ObjectWorld.h"
#include "render/SpriteSounds.h"
#include "render/sprite/SpriteAnim.h"
#include "render/sprite/SpriteBank.h"
#include "support/TestSupport.h"
#include "world/WorldParts.h"

namespace tdm::audio {
namespace {

// Connects ScriptedSound to a sprite bank built in memory, a small object world and a LoopSounds
// manager, then checks what ends up in the manager. Loading matches the pack's script against the
// sprites. After that, OnSpriteFrame puts one-shots into the manager's queue, and StartObjectLoop
// adds loops that start when the manager updates. The loaded engine, the sprite bank, the sample
// folder and the world part factories are set through global functions, so the fixture and the
// tests put back what they replace.
const std::filesystem::path kSamples = TDM_SAMPLE_FIXTURE_DIR;

// The order of the names fixes the animation numbers that OnSpriteFrame takes: for walker, 0 is
// "idle" and 1 is "walk". The bank owns the sprite and the sprite its animations. Both count
// fields are kept equal to the vector sizes, since they are stored separately.
void AddSprite(render::SpriteBank& bank, const char* name, std::vector<const char*> animations) {
    auto sprite = std::make_unique<render::Sprite>();
    sprite->name = name;
    for (const char* animation : animations) {
        auto entry = std::make_unique<render::SpriteAnim>();
        entry->name = animation;
        sprite->anims.push_back(std::move(entry));
    }
    sprite->anim_count = static_cast<std::int32_t>(animations.size());
    bank.sprites.push_back(std::move(sprite));
    bank.sprite_count = static_cast<std::int32_t>(bank.sprites.size());
}

// Members are built before the constructor body runs, so the LoopSounds manager already exists
// when the sound system is constructed.
class ScriptedSoundTest : public ::testing::Test {
protected:
    ScriptedSoundTest() {
        InitSampleBackend(kSamples / "loops");
        sound_.Construct(true);
        sound_.SetEffectsVolume(1.0f);
        AddSprite(bank_, "walker", {"idle", "walk"});
        AddSprite(bank_, "hut", {"smoke"});
        AddSprite(bank_, "dummy", {"still"});
        // The bank lives in this fixture, so the previous pointer is kept and put back before the
        // bank is destroyed.
        saved_bank_ = game::SetSpriteBank(&bank_);
        ScriptedSound::SetUp(kSamples / "loops");
    }
    ~ScriptedSoundTest() override {
        // A test may have unloaded the engine already, or left the loading to a world part, so it
        // is unloaded only while it is still the current one.
        if (ScriptedSound::GetEngine() == &engine_) {
            ScriptedSound::Unload(&engine_);
        }
        // Reset by hand so that the manager goes while the sound system is still up. Left to
        // member destruction, it would outlive the Shutdown below.
        loops_.reset();
        game::SetSpriteBank(saved_bank_);
        sound_.Shutdown();
        // The backend folder outlasts the fixture, so it is set back from the loops pack to the
        // usual one.
        InitSampleBackend(test::FixtureGame());
    }
    // Resets before loading, so the engine's tables start from a known state. The returned
    // reference is to the fixture's own engine_.
    content::SoundScript& Loaded() {
        ScriptedSound::ResetEngineState(&engine_);
        ScriptedSound::Load(&engine_);
        return engine_;
    }

    test::AudioEnvironment environment_;
    SoundSystem sound_;
    object::fakes::ObjectWorld objects_;
    std::unique_ptr<LoopSounds> loops_ = std::make_unique<LoopSounds>(true);
    render::SpriteBank bank_;
    render::SpriteBank* saved_bank_ = nullptr;
    content::SoundScript engine_;
};

TEST_F(ScriptedSoundTest, LoadingReadsTheScriptAndGivesTheSpritesBack) {
    foundation::Counter* load = foundation::FindCounter(kCounterScriptedSoundLoad);
    ASSERT_NE(load, nullptr);
    // The counter belongs to the process and earlier tests may have raised it, so only the
    // difference is checked.
    const std::uint64_t before = load->calls.load();
    content::SoundScript& engine = Loaded();
    EXPECT_EQ(load->calls.load(), before + 1);
    EXPECT_EQ(ScriptedSound::GetEngine(), &engine);
    // The bank holds three sprites, but the script names only two; "dummy" gets no entry.
    EXPECT_EQ(engine.sprite_count, 2);
    EXPECT_EQ(engine.building_count, 1);
    for (const auto& sprite : bank_.sprites) {
        // Loading borrows sprites to look up their animations. A count left above 0 would mean
        // that one was not given back.
        EXPECT_EQ(sprite->ref_count, 0) << sprite->name;
    }
    EXPECT_EQ(SpriteAnimationCounts(engine), (std::vector<std::int32_t>{2, 1}));
}

TEST_F(ScriptedSoundTest, EachAnimationQueuesItsSoundsInRotation) {
    content::SoundScript& engine = Loaded();
    // The samples follow the script's order from one call to the next, with "gull" coming up twice
    // in a row at the end.
    const std::vector<std::string> expected = {"gull", "bird01", "gull", "gull"};
    for (const std::string& sample : expected) {
        // The sprite is stored as "walker", so the lookup must ignore case. Animation 1 is "walk".
        ASSERT_TRUE(ScriptedSound::OnSpriteFrame(&engine, "WALKER", 1, 5.0f, 6.0f, 0.0f));
        ASSERT_EQ(loops_->Queue().size(), 1u);
        const QueuedSound& queued = loops_->Queue().back();
        EXPECT_EQ(std::string(queued.name.data()), sample);
        EXPECT_EQ(queued.limit, 2);
        EXPECT_EQ(queued.group, 0);
        EXPECT_EQ(queued.position.x, 5.0f);
        loops_->UpdateQueue(0.016f);  // plays it
        // Stops what this round played, so that no sound of the group, whose limit is 2, is left
        // over when the next one is queued.
        for (std::int32_t channel = 16; channel < 24; ++channel) {
            sound_.StopChannel(channel);
        }
    }
    // The sound of an animation without a group has no limit.
    ASSERT_TRUE(render::GetSpriteSounds()->OnSpriteFrame("hut", 0, {1.0f, 2.0f, 3.0f}));
    // A group of -1 stands for no group.
    EXPECT_EQ(loops_->Queue().back().group, -1);
    EXPECT_EQ(loops_->Queue().back().volume, 0.25f);
    // No sound for an animation without any, an unknown sprite or animation.
    EXPECT_FALSE(ScriptedSound::OnSpriteFrame(&engine, "walker", 0, 0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(ScriptedSound::OnSpriteFrame(&engine, "whale", 0, 0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(ScriptedSound::OnSpriteFrame(&engine, "hut", 4, 0.0f, 0.0f, 0.0f));
    // Without an engine the call reports that there is no sound, even though "hut" 0 has one.
    EXPECT_FALSE(ScriptedSound::OnSpriteFrame(nullptr, "hut", 0, 0.0f, 0.0f, 0.0f));
}

TEST_F(ScriptedSoundTest, BuildingLoopsGoByNameInAnyCaseAndStopFading) {
    content::SoundScript& engine = Loaded();
    // The spelling differs from the "Beach_Bar" used elsewhere on purpose, since the script's
    // building is found by the object's name in any case.
    object::Base& bar = objects_.Create(1, "beach_BAR");
    object::Base& hut = objects_.Create(1, "hut");
    ScriptedSound::StartObjectLoop(&engine, bar.id);
    ScriptedSound::StartObjectLoop(&engine, hut.id);
    ScriptedSound::StartObjectLoop(&engine, 9999);
    // Of the three calls only the first adds a loop: the script has no building loop for "hut",
    // and no object has the id 9999.
    ASSERT_EQ(loops_->Loops().size(), 1u);
    const LoopSound& loop = loops_->Loops().front();
    EXPECT_EQ(loop.owner, bar.id);
    EXPECT_STREQ(loop.name.data(), "coachloop");
    EXPECT_EQ(loop.volume, 0.8f);
    EXPECT_TRUE(loop.underMusic);
    // StartObjectLoop only registers the loop. This update gives it a channel and starts it.
    loops_->UpdateLoops();
    ASSERT_TRUE(loops_->Loops().front().started);
    // Copied now because stopping removes the entry from the list, after which neither it nor the
    // reference `loop` may be read.
    const std::int32_t channel = loops_->Loops().front().channel;
    ScriptedSound::StopObjectLoop(hut.id);  // no loop: nothing
    EXPECT_EQ(loops_->Loops().size(), 1u);
    ScriptedSound::StopObjectLoop(bar.id);
    EXPECT_TRUE(loops_->Loops().empty());
    ASSERT_NE(sound_.Channel(channel), nullptr);
    // The loop leaves the list at once, but its channel plays on through a 0.2 s fade and closes
    // at the end of it.
    EXPECT_EQ(sound_.Channel(channel)->fade, FadeState::OutThenClose);
    EXPECT_FLOAT_EQ(sound_.Channel(channel)->fadeDuration, 0.2f);
}

TEST_F(ScriptedSoundTest, UnloadingTwiceLeavesTheTablesEmptyAndTheSlotClear) {
    content::SoundScript& engine = Loaded();
    ScriptedSound::Unload(&engine);
    // The second call finds nothing loaded and must leave everything as it is.
    ScriptedSound::Unload(&engine);
    EXPECT_EQ(engine.sprite_count, 0);
    EXPECT_EQ(engine.building_count, 0);
    EXPECT_EQ(ScriptedSound::GetEngine(), nullptr);
    EXPECT_TRUE(StringEqualsNoCase("Beach_Bar", "bEACH_bAR"));
    // A name that is only the beginning of the other is not equal to it.
    EXPECT_FALSE(StringEqualsNoCase("Beach_Bar", "Beach_Ba"));
    EXPECT_FALSE(StringEqualsNoCase("\xc4", "\xe4"));  // only A-Z fold
}

TEST_F(ScriptedSoundTest, BothCounterDriversPass) {
    objects_.Create(1, "Beach_Bar");
    content::SoundScript& engine = Loaded();
    for (const char* label : {kCounterScriptedSoundChecks, kCounterLoopSounds}) {
        // The loop-sound counter gets its driver from this call. The other counter must already
        // have one by now.
        if (std::string(label) == kCounterLoopSounds) {
            InstallLoopSoundDriver();
        }
        foundation::Counter* counter = foundation::FindCounter(label);
        ASSERT_NE(counter, nullptr) << label;
        ASSERT_NE(counter->driver, nullptr) << label;
        const std::uint64_t calls = counter->calls.load();
        const std::uint64_t failures = counter->failures.load();
        // The driver runs its checks itself. More calls show that it did something, and an
        // unchanged failure count shows that its checks held.
        counter->driver(2);
        EXPECT_GT(counter->calls.load(), calls) << label;
        EXPECT_EQ(counter->failures.load(), failures) << label;
    }
    // The drivers may work with an engine or a manager of their own, but the ones current before
    // must be current again afterwards.
    EXPECT_EQ(ScriptedSound::GetEngine(), &engine);
    EXPECT_EQ(LoopSounds::Get(), loops_.get());
}

TEST_F(ScriptedSoundTest, TheWorldPartOwnsItsEngineFromLoadToUnload) {
    // Installing the part changes the process-wide factories, so they are saved here and restored
    // at the end.
    const world::WorldPartFactories saved = world::GetWorldPartFactories();
    ASSERT_TRUE(InstallScriptedSoundPart());
    ASSERT_NE(world::GetWorldPartFactories().scripted_sound, nullptr);
    std::unique_ptr<world::WorldScriptedSound> part = world::GetWorldPartFactories().scripted_sound();
    part->ResetEngineState();
    part->Load("");
    // This is the part's own engine, not the fixture's engine_, which stays unloaded in this test.
    content::SoundScript* engine = ScriptedSound::GetEngine();
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->sprite_count, 2);
    EXPECT_TRUE(ScriptedSound::OnSpriteFrame(engine, "hut", 0, 0.0f, 0.0f, 0.0f));
    part->Unload();
    EXPECT_EQ(ScriptedSound::GetEngine(), nullptr);
    // Destroyed before the factories are restored. Unload has already cleared the engine slot, so
    // nothing points into the part any more.
    part.reset();
    world::SetWorldPartFactories(saved);
}

using ScriptedSoundDeathTest = ScriptedSoundTest;

TEST_F(ScriptedSoundDeathTest, AMissingOrBrokenScriptEndsTheProgramWithFive) {
    struct Case {
        const char* pack;
        std::string message;
    };
    // The two packs fail at different stages: in the first the script cannot be read, in the
    // second it is read but names a sound that is not found. Each message carries the full path of
    // the script.
    const Case cases[] = {
        {"loops_none", "FatalError: sound script: cannot read " +
                           (kSamples / "loops_none/packs/base/sounds/sound_script.json").string()},
        {"loops_bad", "FatalError: sound script: " +
                          (kSamples / "loops_bad/packs/base/sounds/sound_script.json").string() + ": sound not found"},
    };
    for (const Case& c : cases) {
        // Setting up and loading happen in the child process, so in the parent the fixture's
        // engine is never loaded and its destructor has nothing to unload.
        EXPECT_EXIT(
            {
                tdm::test::LogToStandardError();
                ScriptedSound::SetUp(kSamples / c.pack);
                ScriptedSound::ResetEngineState(&engine_);
                ScriptedSound::Load(&engine_);
            },
            ::testing::ExitedWithCode(5), tdm::test::LiteralPattern(c.message))
            << c.pack;
    }
}

}  // namespace
}  // namespace tdm::audio
