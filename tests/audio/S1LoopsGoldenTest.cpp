// The headless s1 world of the world's fixture pack with the real buildings,
// the real scripted-sound part and the loop-sound manager on SDL's dummy
// driver. A stand-in for the construction manager finishes the start-up
// buildings at once, as the real one does, so each of them enters its
// working state and asks the sound script for its loop. The lines: the loops
// the buildings started once the world is built; each loop after ten frames
// heard from far away and after ten more heard from its owner (started,
// channel, the channel's sample and target level); and the loops left after
// the world is torn down. They equal tests/golden/audio/s1_loops.txt
// (TDM_UPDATE_GOLDEN=1 rewrites it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "audio/LoopSounds.h"
#include "building/fakes/InstantBuilders.h"
#include "audio/SampleBank.h"
#include "audio/ScriptedSound.h"
#include "audio/SoundSystem.h"
#include "building/Building.h"
#include "building/BuildingServices.h"
#include "content/tuning/SoundScript.h"
#include "context/GameContext.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"
#include "object/WorldServices.h"
#include "support/TestSupport.h"
#include "world/World.h"
#include "world/WorldParts.h"
#include "world/support/HeadlessWorld.h"
#include "world/support/WorldDump.h"

namespace tdm::audio {
namespace {

using world::testing::Real;


std::string OwnerName(std::int32_t owner) {
    const object::Manager* objects = game::GameContext::Get().objects;
    const object::Base* object = objects != nullptr ? objects->FindById(owner) : nullptr;
    return object != nullptr ? object->name : "(none)";
}

std::string DescribeLoops(const std::string& stamp, const LoopSounds& loops, const SoundSystem& sound) {
    std::ostringstream out;
    out << stamp << " loops " << loops.Loops().size() << "\n";
    for (const LoopSound& loop : loops.Loops()) {
        out << stamp << " loop owner " << loop.owner << " " << OwnerName(loop.owner) << " sample "
            << loop.name.data() << " volume " << Real(loop.volume) << " under_music " << loop.underMusic
            << " started " << loop.started << " channel " << loop.channel;
        if (const SampleChannel* channel = loop.started ? sound.Channel(loop.channel) : nullptr) {
            out << " playing " << channel->name << " target " << Real(channel->targetLevel);
        }
        out << "\n";
    }
    return out.str();
}

TEST(S1LoopsGoldenTest, TheStartUpBuildingsStartTheScriptsLoops) {
    tdm::test::ScopedEnv driver("SDL_AUDIO_DRIVER");
    driver.Set("dummy");
    world::testing::HeadlessWorld headless;
    building::InstallBuildingClass();
    const world::WorldPartFactories saved_parts = world::GetWorldPartFactories();
    ASSERT_TRUE(InstallScriptedSoundPart());
    building::fakes::InstantBuilders builders(1);
    building::BuildingConstruction* saved_builders = building::SetBuildingConstruction(&builders);
    InitSampleBackend(world::testing::WorldGameDir());
    ScriptedSound::SetUp(world::testing::WorldGameDir());
    SoundSystem sound;
    sound.Construct(true);
    sound.SetEffectsVolume(1.0f);
    ASSERT_TRUE(sound.Enabled()) << "no dummy playback device";
    auto loops = std::make_unique<LoopSounds>(true);

    std::string lines;
    world::World& world = headless.Build("s1");
    ASSERT_NE(ScriptedSound::GetEngine(), nullptr);
    EXPECT_EQ(ScriptedSound::GetEngine()->building_count, 2);
    lines += DescribeLoops("built", *loops, sound);

    // Heard from a corner far from every building, then from each owner.
    sound.SetListener({-5000.0f, -5000.0f, 0.0f});
    for (int frame = 0; frame < 10; ++frame) {
        headless.Frame();
        loops->Update(1.0f / 60.0f);
    }
    lines += DescribeLoops("far", *loops, sound);
    std::set<std::int32_t> owners;
    for (const LoopSound& loop : loops->Loops()) {
        owners.insert(loop.owner);
    }
    for (const std::int32_t owner : owners) {
        const object::Base* object = world.objects()->FindById(owner);
        ASSERT_NE(object, nullptr);
        const object::WorldPoint at = object->GetPosition();
        sound.SetListener({at.x, at.y, 0.0f});
        for (int frame = 0; frame < 10; ++frame) {
            headless.Frame();
            loops->Update(1.0f / 60.0f);
        }
        lines += DescribeLoops("near " + std::to_string(owner), *loops, sound);
    }

    headless.Destroy();
    EXPECT_EQ(ScriptedSound::GetEngine(), nullptr);
    lines += DescribeLoops("torn down", *loops, sound);
    loops.reset();
    sound.Shutdown();
    building::SetBuildingConstruction(saved_builders);
    world::SetWorldPartFactories(saved_parts);

    const std::string golden = std::string(TDM_GOLDEN_DIR) + "/audio/s1_loops.txt";
    if (std::getenv("TDM_UPDATE_GOLDEN") != nullptr) {
        tdm::test::WriteFileBytes(golden, lines);
    }
    EXPECT_EQ(lines, tdm::test::ReadFileBytes(golden));
}

}  // namespace
}  // namespace tdm::audio
